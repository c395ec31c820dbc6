// OLE items on the view's page: drops, the selected item and its tracker,
// the items' drawing, and the Edit commands that insert, delete and reorder
// them and switch their frames.

#include "view/LentraxView.h"

#include "common/AppShell.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "platform/afx/RectTracker.h"
#include "platform/core/system/AppProfile.h"
#include "settings/MarkSettingCommands.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/OleDropTarget.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/OleItemGeometry.h"
#include "view/ViewDialogHost.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"

namespace {

// The view's drop target hands the drag to the view.
class COleViewDropTarget : public COleDropTarget {
public:
    explicit COleViewDropTarget(CLentraxView* view) : m_view(view) {}
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override
    {
        return m_view->OnDragEnter(data, keys, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override
    {
        return m_view->OnDragOver(data, keys, point);
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        return m_view->OnDrop(data, effect, point);
    }
    void OnDragLeave(CWnd*) override { m_view->OnDragLeave(); }

private:
    // Not owned. The view holds this target in its own smart pointer and therefore outlives it.
    CLentraxView* m_view;
};

// The corners come in stored order and may be swapped, so the result has to be normalized before
// it is used as an area.
CDoubleRect OleItemWorldRect(const CRectItem* item)
{
    return CDoubleRect(item->m_ptFirst, item->m_ptSecond);
}

// Every view of the document that shows the page repaints the area.
void OleInvalidatePageViews(CLentraxDoc* doc, int page, const CDoubleRect& area)
{
    if (doc == nullptr)
        return;
    // World y runs against device y, so a rectangle taken from device corners arrives upside down;
    // the copy is normalized for the views.
    CDoubleRect r = area;
    r.NormalizeRect();
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
        auto* view = dynamic_cast<CPageView*>(doc->GetNextView(pos));
        if (view != nullptr && view->GetViewPageNo() == page)
            view->InvalidateViewArea(r);
    }
}

} // namespace

// ---- drop target ----

void CLentraxView::RegisterOleDropTarget()
{
    // The target is created only once, while Register runs on each call.
    if (m_pOleDropTarget == nullptr)
        m_pOleDropTarget = std::make_unique<COleViewDropTarget>(this);
    m_pOleDropTarget->Register(this);
}

DROPEFFECT CLentraxView::OnDragEnter(COleDataObject*, DWORD, CPoint)
{
    // Only document kind 1 accepts objects; elsewhere the pointer shows that a drop is refused.
    return SendMessage(VM_DOCUMENT_KIND) == 1 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

DROPEFFECT CLentraxView::OnDragOver(COleDataObject*, DWORD, CPoint)
{
    // Asked again at each move, because no answer is remembered from the entry.
    return SendMessage(VM_DOCUMENT_KIND) == 1 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void CLentraxView::OnDragLeave()
{
    // Nothing of a drag is kept between enter and leave.
}

BOOL CLentraxView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint point)
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return FALSE;
    {
        CWaitCursor wait;
        CRectItem* item = doc->CreateRectItem();
        // Three outcomes: a filled item is placed on the page, one that could not be filled is
        // deleted below, and with no item at all neither branch runs.
        if (item != nullptr && item->CreateFromData(data, OLERENDER_DRAW, 0)) {
            item->AttachOleObject();
            SIZE picture{0, 0};
            const BOOL hasPicture = OleTakePicture(item, picture);
            // From here the page's list holds the item, so the steps that follow work on an item
            // that already belongs to the page.
            AttachOleItemsToPage();
            // The drop point is in client coordinates; with the scroll origin added it matches
            // what WorldToDevice and DeviceToWorld use.
            point += GetScrollOrigin();
            item->UpdateLink();
            item->UpdateExtent();
            const CSize size = KvOleItemSize(item->m_rect, hasPicture ? &picture : nullptr);
            // Mapping two world points and taking their difference gives the device size without
            // the origin. Height is a.y - b.y because device y grows downwards: a = (100, 500) and
            // b = (160, 460) give 60 by 40.
            const CPoint a = WorldToDevice(CDoublePoint(0.0, 0.0));
            const CPoint b = WorldToDevice(
                CDoublePoint(size.cx * kOleDropWorldFactor, size.cy * kOleDropWorldFactor));
            const CRect r = KvCentredRect(point, b.x - a.x, a.y - b.y);
            item->m_rect = r;
            // The world corners are what lasts; DrawOleItems works out m_rect from them again at
            // each drawing, so an item placed without them would jump.
            item->m_ptFirst = DeviceToWorld(r.TopLeft());
            item->m_ptSecond = DeviceToWorld(r.BottomRight());
            // Selecting comes after m_rect is set, because it invalidates the item through that
            // rectangle.
            SetSelection(item);
            if (m_pPage != nullptr)
                m_pPage->SetModified(TRUE);
            OleInvalidatePageViews(doc, m_nPage, OleItemWorldRect(item));
        } else if (item != nullptr) {
            item->Delete();
        }
    }
    // The page's own modified state carries the change.
    doc->SetModifiedFlag(FALSE);
    return FALSE;
}

// Returns TRUE only when the setting allows pictures, the item yields one and its size can be
// read. On FALSE the callers size the item without himetric.
BOOL CLentraxView::OleTakePicture(CRectItem* item, SIZE& himetric)
{
    // The picture comes from the object's own data: the newest file of the
    // temporary folder may belong to anything else that ran meanwhile.
    if (!TheProgramSettings().disp.pictureObject2 || !item->TakePictureFromData())
        return FALSE;
    const std::vector<BYTE>& bytes = item->GetPicture();
    return KvGetPictureExtent(bytes.data(), bytes.size(), himetric);
}

void CLentraxView::AttachOleItemsToPage()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr)
        return;
    // The document's new items go into the page's own list (the list holds
    // the creator's reference from now on).
    for (POSITION pos = doc->GetStartPosition(); pos != nullptr;) {
        auto* item = dynamic_cast<CRectItem*>(doc->GetNextItem(pos));
        // The walk covers all items of the document, so those already in one of the page's three
        // lists are skipped; repeated calls therefore add nothing twice.
        if (item != nullptr && m_pPage->m_OleItems.Find(item) == nullptr &&
            m_pPage->m_LoadedOleItems.Find(item) == nullptr && m_pPage->m_FormatOleItems.Find(item) == nullptr)
            m_pPage->m_OleItems.AddTail(item);
    }
    doc->SetModifiedFlag(FALSE);
}

// ---- conversions and trackers ----

void CLentraxView::ClientToDoc(CRect& rect) const
{
    // Adds the scroll origin: with an origin of (0, 300) a client top of 20 becomes 320.
    // DocToClient goes the other way.
    rect.OffsetRect(GetScrollOrigin());
}

void CLentraxView::DocToClient(CRect& rect) const
{
    rect.OffsetRect(-GetScrollOrigin());
    // m_rect may have swapped corners, so the client rectangle is put in order; going there and
    // back therefore does not restore a swapped one.
    rect.NormalizeRect();
}

// Fills the tracker in client coordinates from the item's current m_rect and state. A caller
// drawing into a scrolled DC must shift the result back, as DrawOleItems does.
void CLentraxView::SetupTracker(CRectTracker* tracker, CRectItem* item, CRect* trueRect) const
{
    tracker->m_rect = item->m_rect;
    DocToClient(tracker->m_rect);
    tracker->m_sizeMin = CSize(8, 8);
    tracker->m_nStyle = 0;
    // Depends on m_pSelection at the moment of the call, which is why SetSelection has to keep its
    // order of steps.
    if (item == m_pSelection)
        tracker->m_nStyle |= CRectTracker::resizeInside;
    tracker->m_nStyle |= item->GetType() == OT_LINK ? CRectTracker::dottedLine : CRectTracker::solidLine;
    const int state = item->GetItemState();
    if (state == 2 || state == 4)
        tracker->m_nStyle |= CRectTracker::hatchInside;
    if (trueRect != nullptr)
        tracker->GetTrueRect(trueRect);
}

void CLentraxView::InvalidateItem(CRectItem* item)
{
    if (item == nullptr || GetSafeHwnd() == nullptr)
        return;
    CRectTracker tracker;
    CRect r;
    // The tracker's true rectangle is invalidated rather than the bare item rectangle, so that
    // what the tracker draws is covered too.
    SetupTracker(&tracker, item, &r);
    InvalidateRect(&r, TRUE);
}

void CLentraxView::SetSelection(CRectItem* item, BOOL safe)
{
    // Choosing the same item again does nothing, but null goes on, so that clearing still closes
    // an object being edited.
    if (item != nullptr && item == m_pSelection)
        return;
    CLentraxDoc* doc = GetDocument();
    if (doc != nullptr) {
        COleClientItem* active = doc->GetInPlaceActiveItem(this);
        if (active != nullptr && active != item) {
            // With safe set, another item active in place wins and the selection stays as it was;
            // without it that item is closed first.
            if (safe)
                return;
            active->Close();
        }
    }
    // The old item is invalidated while it still counts as selected, so its resize handles are
    // part of the area; the new one follows after the change for the same reason.
    if (auto* old = dynamic_cast<CRectItem*>(m_pSelection))
        InvalidateItem(old);
    m_pSelection = item;
    if (item != nullptr)
        InvalidateItem(item);
}

void CLentraxView::DrawOleItems(CDC* pDC, CRectItemList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* item = dynamic_cast<CRectItem*>(static_cast<CObject*>(list.GetNext(pos)));
        if (item == nullptr)
            continue;
        CRect r(WorldToDevice(item->m_ptFirst), WorldToDevice(item->m_ptSecond));
        // Refreshed at each drawing, so the trackers and InvalidateItem follow the present zoom.
        // It is stored before r is normalized and so keeps the corner order.
        item->m_rect = r;
        r.NormalizeRect();
        if (item->HasPicture()) {
            // The picture upright in the item's rectangle.
            COleClientItem picture;
            picture.SetItemData(item->GetPicture().data(), item->GetPicture().size());
            picture.Draw(pDC, &r);
        } else {
            item->Draw(pDC, &r, -1);
        }
        CRectTracker tracker;
        CRect trueRect;
        SetupTracker(&tracker, item, &trueRect);
        // SetupTracker works in client coordinates but this DC is scrolled, so both rectangles are
        // moved back: with an origin of 300, a top of 320 became 20 and is 320 again here.
        ClientToDoc(trueRect);
        tracker.m_rect.OffsetRect(GetScrollOrigin());
        const BOOL frames = TheProgramSettings().disp.objectFrame;
        // With frames on, each visible item gets its tracker; with frames off only the selected
        // one does.
        if ((frames && pDC->RectVisible(&trueRect)) || (!frames && item == m_pSelection))
            tracker.Draw(pDC);
    }
}

// ---- Edit commands ----

int CLentraxView::InsertNewObject()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    int result = 0;
    {
        CWaitCursor wait;
        CRectItem* item = doc->CreateRectItem();
        int selectionType = 0;
        const int made = ViewDialogHost().InsertObject(this, *item, selectionType);
        // Any result but 1 discards the item made beforehand; only a negative one also brings a
        // message.
        if (made != 1) {
            item->Delete();
            if (made < 0)
                AfxMessageBox(24449);
        } else {
            item->AttachOleObject();
            SIZE picture{0, 0};
            const BOOL hasPicture = OleTakePicture(item, picture);
            AttachOleItemsToPage();
            item->UpdateLink();
            item->UpdateExtent();
            const CSize size = KvOleItemSize(item->m_rect, hasPicture ? &picture : nullptr);
            // The object is put 5 units in from the corner of the visible part, not of the page: a
            // size of 100 by 50 with a scroll origin of (0, 300) gives (5, 305) to (105, 355).
            CRect r(5, 5, 5 + size.cx, 5 + size.cy);
            r.OffsetRect(GetScrollOrigin());
            item->m_rect = r;
            item->m_ptFirst = DeviceToWorld(r.TopLeft());
            item->m_ptSecond = DeviceToWorld(r.BottomRight());
            SetSelection(item);
            // Only selection type 0 opens the object at once; by then it has its place and is
            // selected.
            if (selectionType == 0)
                item->DoVerb(OLEIVERB_SHOW, this, nullptr);
            if (m_pPage != nullptr)
                m_pPage->SetModified(TRUE);
            OleInvalidatePageViews(doc, m_nPage, OleItemWorldRect(item));
            result = 1;
        }
    }
    doc->SetModifiedFlag(FALSE);
    return result;
}

void CLentraxView::OnCancelEditCntr()
{
    // An object edited in place closes, keeping what was changed in it.
    if (CLentraxDoc* doc = GetDocument())
        if (COleClientItem* item = doc->GetInPlaceActiveItem(this))
            item->Close();
}

void CLentraxView::OnInsertObject()
{
    InsertNewObject();
}

void CLentraxView::OnUpdateInsertObject(CCmdUI* cmdUI)
{
    const int kind = static_cast<int>(SendMessage(VM_DOCUMENT_KIND));
    cmdUI->Enable(kind != 4 && kind != 5 && kind != 6);
}

void CLentraxView::OnDeleteObject()
{
    auto* item = dynamic_cast<CRectItem*>(m_pSelection);
    if (item == nullptr || m_pPage == nullptr)
        return;
    // Read before the removal, as the item may no longer exist afterwards.
    const CDoubleRect area = OleItemWorldRect(item);
    if (m_pPage->RemoveOleItem(item)) {
        OleInvalidatePageViews(GetDocument(), m_nPage, area);
        // Cleared directly instead of through SetSelection, which would still use the removed item
        // to invalidate its area.
        m_pSelection = nullptr;
        m_pPage->SetModified(TRUE);
    }
}

void CLentraxView::OnUpdateObjectSelected(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_pSelection != nullptr);
}

void CLentraxView::MoveSelectedObject(BOOL front)
{
    auto* item = dynamic_cast<CRectItem*>(m_pSelection);
    if (item == nullptr || m_pPage == nullptr)
        return;
    const BOOL found = front ? m_pPage->BringOleItemToFront(item) : m_pPage->SendOleItemToBack(item);
    // An item the page does not find in its order leaves the page unmodified and unpainted.
    if (found) {
        OleInvalidatePageViews(GetDocument(), m_nPage, OleItemWorldRect(item));
        m_pPage->SetModified(TRUE);
    }
}

void CLentraxView::OnMoveObjectToFront()
{
    MoveSelectedObject(TRUE);
}

void CLentraxView::OnMoveObjectToBack()
{
    MoveSelectedObject(FALSE);
}

void CLentraxView::OnObjectFrame()
{
    // A reference, so the switch changes the shared setting at once; the posted redraw then finds
    // the new value, and the profile entry stores it.
    int& frames = TheProgramSettings().disp.objectFrame;
    frames = frames ? 0 : 1;
    KvPostViewFrameCommand(ID_REDRAW_ALL_WINDOWS);
    KvAppShell().GetProfile().WriteProfileInt(L"DISP", L"OBJECT_FRAME", frames);
}

void CLentraxView::OnUpdateObjectFrame(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(TheProgramSettings().disp.objectFrame ? 1 : 0);
}
