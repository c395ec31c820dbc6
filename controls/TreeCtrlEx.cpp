/*
 * Builds a selection of several items on top of the tree control's single caret by setting
 * TVIS_SELECTED on items directly, and runs a drag with its own picture and insertion line. The
 * mouse and key handlers adjust the selected states around the base control's caret; a press on an
 * already selected item is held in m_hPending until release, so a drag can still take the whole
 * selection. A drag starts with BeginDrag, after which OnMouseMove picks the target and
 * OnLButtonUp calls OnDropItem, unless Escape cancels it first.
 */
#include "controls/TreeCtrlEx.h"

#include "platform/core/ResourceTable.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "resources/ids/controls.h"

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrlEx, CTreeCtrl)

BEGIN_MESSAGE_MAP(CTreeCtrlEx, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

static_assert(CTreeCtrlEx::kCursorMove == IDC_TREE_DRAG_MOVE && CTreeCtrlEx::kCursorCopy == IDC_TREE_DRAG_COPY &&
              CTreeCtrlEx::kCursorNoDrop == IDC_TREE_DRAG_NODROP);

namespace {
// Serves both as the exclusive-or colour of the insertion line and as the background that the drag
// picture's mask makes transparent.
constexpr COLORREF kSilver = RGB(192, 192, 192);
// Pixels kept left of the text in the drag picture for an item's image.
constexpr int kPictureWidth = 20;
}  // namespace

CTreeCtrlEx::CTreeCtrlEx() = default;

// Destroying the tree in the middle of a drag must still end the image list's drag before its
// picture is deleted.
CTreeCtrlEx::~CTreeCtrlEx()
{
    if (m_nDragging != 0)
        CImageList::EndDrag();
    delete m_pDragImage;
}

// ---- selection ----

HTREEITEM CTreeCtrlEx::GetFirstSelectedItem() const
{
    // The walk follows expanded branches only, so a selected item under a collapsed parent is not
    // found.
    for (HTREEITEM it = GetRootItem(); it != nullptr; it = GetNextVisibleItem(it))
        if ((GetItemState(it, TVIS_SELECTED) & TVIS_SELECTED) != 0)
            return it;
    return nullptr;
}

// Looks only at later siblings, never at children or other branches. Together with
// GetFirstSelectedItem it therefore lists one sibling group, which is what the click and key
// handlers keep selected.
HTREEITEM CTreeCtrlEx::GetNextSelectedItem(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return nullptr;
    for (HTREEITEM it = GetNextSiblingItem(hItem); it != nullptr; it = GetNextSiblingItem(it))
        if ((GetItemState(it, TVIS_SELECTED) & TVIS_SELECTED) != 0)
            return it;
    return nullptr;
}

UINT CTreeCtrlEx::GetSelectedCount() const
{
    UINT n = 0;
    for (HTREEITEM it = GetFirstSelectedItem(); it != nullptr; it = GetNextSelectedItem(it))
        ++n;
    return n;
}

// Walks the selection twice, once to size the array and once to fill it. The index check keeps the
// second walk inside the array.
HTREEITEM* CTreeCtrlEx::GetSelectedItems(int& nCount) const
{
    nCount = static_cast<int>(GetSelectedCount());
    if (nCount == 0)
        return nullptr;
    auto* items = new HTREEITEM[static_cast<size_t>(nCount)];
    int i = 0;
    for (HTREEITEM it = GetFirstSelectedItem(); it != nullptr && i < nCount; it = GetNextSelectedItem(it))
        items[i++] = it;
    return items;
}

// Searches the same walk as the count, so an item selected outside the first selected item's
// sibling group gives FALSE.
BOOL CTreeCtrlEx::IsSelected(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return FALSE;
    for (HTREEITEM it = GetFirstSelectedItem(); it != nullptr; it = GetNextSelectedItem(it))
        if (it == hItem)
            return TRUE;
    return FALSE;
}

BOOL CTreeCtrlEx::HaveSameParent(HTREEITEM hItem1, HTREEITEM hItem2) const
{
    // Two root items both have a null parent and so count as siblings; a null item never matches.
    return hItem1 != nullptr && hItem2 != nullptr && GetParentItem(hItem1) == GetParentItem(hItem2);
}

void CTreeCtrlEx::ClearSelection(HTREEITEM hKeep)
{
    for (HTREEITEM it = GetRootItem(); it != nullptr; it = GetNextVisibleItem(it))
        if (it != hKeep && (GetItemState(it, TVIS_SELECTED) & TVIS_SELECTED) != 0)
            SetItemState(it, 0, TVIS_SELECTED);
}

// Selects the siblings from hFrom to hTo in either order and moves the caret to hTo. With siblings
// A to E, hFrom D and hTo B, the walk meets B first, so B, C and D are selected and A and E
// cleared. When neither end is visible it returns FALSE, with the visible items already
// deselected.
BOOL CTreeCtrlEx::SelectItems(HTREEITEM hFrom, HTREEITEM hTo)
{
    HTREEITEM first = nullptr;
    for (HTREEITEM it = GetRootItem(); it != nullptr; it = GetNextVisibleItem(it)) {
        if (it == hFrom || it == hTo) {
            first = it;
            break;
        }
        SetItemState(it, 0, TVIS_SELECTED);
    }
    if (first == nullptr)
        return FALSE;
    // Moving the caret changes selected states itself, so it comes before the loop that sets the
    // final ones.
    SelectItem(hTo);
    const HTREEITEM last = first == hFrom ? hTo : hFrom;
    bool inRange = true;
    for (HTREEITEM it = first; it != nullptr; it = GetNextSiblingItem(it)) {
        SetItemState(it, inRange ? TVIS_SELECTED : 0, TVIS_SELECTED);
        // The flag drops after the last item has been selected, so both ends belong to the range
        // and later siblings are cleared.
        if (it == last)
            inRange = false;
    }
    return TRUE;
}

BOOL CTreeCtrlEx::SelectItemList(const HTREEITEM* pItems, int nCount)
{
    // Replaces the selection without moving the caret; a null array just clears it.
    ClearSelection();
    for (int i = 0; pItems != nullptr && i < nCount; ++i)
        SetItemState(pItems[i], TVIS_SELECTED, TVIS_SELECTED);
    return TRUE;
}

// Copies the item first and then its children recursively, each appended with TVI_LAST to keep
// their order. Returns the new item, or null when the source can't be read or the insertion fails.
HTREEITEM CTreeCtrlEx::CopyBranch(HTREEITEM hItem, HTREEITEM hNewParent, HTREEITEM hAfter)
{
    wchar_t text[260] = {};
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    item.stateMask = static_cast<UINT>(-1);
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    if (!GetItem(&item))
        return nullptr;
    // The full text, however long.
    const CString label = GetItemText(hItem);
    TVINSERTSTRUCT ins{};
    ins.hParent = hNewParent;
    ins.hInsertAfter = hAfter;
    ins.item = item;
    // The child flag is left out so that the control works it out from the children inserted
    // below.
    ins.item.mask &= ~TVIF_CHILDREN;
    ins.item.pszText = const_cast<LPWSTR>(label.GetString());
    // The copy starts collapsed because it has no children yet; it is expanded at the end if the
    // source was.
    ins.item.state &= ~(TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    HTREEITEM copy = InsertItem(&ins);
    if (copy == nullptr)
        return nullptr;
    for (HTREEITEM child = GetChildItem(hItem); child != nullptr; child = GetNextSiblingItem(child))
        CopyBranch(child, copy, TVI_LAST);
    if ((GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0)
        Expand(copy, TVE_EXPAND);
    return copy;
}

// SelectItem(nullptr) takes the selected state from the old caret item, so the state is read
// before and put back after.
void CTreeCtrlEx::DropCaret()
{
    HTREEITEM caret = GetSelectedItem();
    if (caret == nullptr)
        return;
    const UINT state = GetItemState(caret, TVIS_SELECTED);
    SelectItem(nullptr);
    SetItemState(caret, state, TVIS_SELECTED);
}

void CTreeCtrlEx::ForgetPending()
{
    m_hPending = nullptr;
    if (m_hWnd != nullptr)
        KillTimer(kPendingTimer);
}

// ---- clicks and keys ----

void CTreeCtrlEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT where = 0;
    HTREEITEM item = HitTest(point, &where);
    if ((where & TVHT_ONITEM) == 0)
        item = nullptr;
    // Ctrl toggles one item as long as it is a sibling of the caret. Otherwise, or with no caret,
    // the selection starts anew with a plain click.
    if (item != nullptr && (nFlags & MK_CONTROL) != 0) {
        HTREEITEM caret = GetSelectedItem();
        if (HaveSameParent(item, caret)) {
            // Read before DropCaret, so the exclusive-or below flips the state the user saw. A
            // selected caret item ends up deselected and without the caret.
            const UINT state = GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED;
            if (item == caret)
                DropCaret();
            SetItemState(item, state ^ TVIS_SELECTED, TVIS_SELECTED);
            m_hAnchor = nullptr;
            return;
        }
        ClearSelection();
        m_hAnchor = nullptr;
        CTreeCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    // The anchor is the fixed end of the range: it is taken from the caret on the first Shift
    // click and kept for later ones, until another kind of click clears it.
    if (item != nullptr && (nFlags & MK_SHIFT) != 0) {
        if (m_hAnchor == nullptr)
            m_hAnchor = GetSelectedItem();
        if (HaveSameParent(item, m_hAnchor)) {
            // Without a caret the base handler sees a new selection even when the clicked item
            // already had it.
            if (item == GetSelectedItem())
                SelectItem(nullptr);
            CTreeCtrl::OnLButtonDown(nFlags, point);
            // Runs after the base click, which would otherwise leave only its own changes to the
            // selected states.
            SelectItems(m_hAnchor, item);
        } else {
            ClearSelection();
            m_hAnchor = nullptr;
            CTreeCtrl::OnLButtonDown(nFlags, point);
        }
        return;
    }
    if (item != nullptr && (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0) {
        // Keep the whole selection while the button is down: a drag from
        // here takes all of it. The caret moves without taking it along.
        m_hPending = item;
        SetTimer(kPendingTimer, kPendingDelay, nullptr);
        if (GetSelectedItem() != item)
            DropCaret();
    } else {
        // A click beside the items passes null here and so clears every visible selected item.
        ClearSelection(item);
    }
    m_hAnchor = nullptr;
    CTreeCtrl::OnLButtonDown(nFlags, point);
    // The clicked item is selected even when it already was the caret.
    if (item != nullptr && m_hWnd != nullptr && GetSelectedItem() == item)
        SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
}

// Finishes a plain click on a selected item when the release did not reach OnLButtonUp. While the
// button is still down the timer keeps ticking; once it is up, only the pending item stays
// selected.
void CTreeCtrlEx::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kPendingTimer) {
        CTreeCtrl::OnTimer(nIDEvent);
        return;
    }
    if (m_hPending == nullptr) {
        KillTimer(kPendingTimer);
        return;
    }
    if ((::GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
        ClearSelection(m_hPending);
        ForgetPending();
    }
}

void CTreeCtrlEx::OnRButtonDown(UINT nFlags, CPoint point) { CTreeCtrl::OnRButtonDown(nFlags, point); }

void CTreeCtrlEx::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar != VK_UP && nChar != VK_DOWN) {
        CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    HTREEITEM caret = GetSelectedItem();
    if (caret == nullptr) {
        CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // The first Shift+arrow fixes the anchor at the caret and drops other selected items, so the
    // range grows from one item.
    if (shift && m_hAnchor == nullptr) {
        m_hAnchor = caret;
        ClearSelection();
    }
    HTREEITEM next = nChar == VK_UP ? GetPrevVisibleItem(caret) : GetNextVisibleItem(caret);
    if (next == nullptr) {
        // At either end the caret stays, still selected.
        SetItemState(caret, TVIS_SELECTED, TVIS_SELECTED);
        return;
    }
    // A Shift range stays among siblings. When the next visible item lies on another level, the
    // code below selects it alone and forgets the anchor.
    if (shift && HaveSameParent(next, caret)) {
        SelectItems(m_hAnchor, next);
        return;
    }
    ClearSelection();
    m_hAnchor = nullptr;
    SelectItem(next);
}

// ---- dragging ----

int CTreeCtrlEx::OnDropItem(HTREEITEM, HTREEITEM, BOOL, int) { return 1; }

BOOL CTreeCtrlEx::CanDragItem(HTREEITEM) { return TRUE; }

// Refuses the dragged item itself and its present parent; a null result shows the no-drop cursor
// and allows no drop.
HTREEITEM CTreeCtrlEx::GetDropTarget(HTREEITEM hItem)
{
    if (hItem == nullptr || hItem == m_hDragItem || hItem == GetParentItem(m_hDragItem))
        return nullptr;
    return hItem;
}

// Draws the selected items as rows of equal height, taken from the first item. Three items 18
// pixels high with a widest text of 90 give a picture of 110 by 54. The caller owns the result;
// null means nothing is selected or a GDI step failed.
CImageList* CTreeCtrlEx::CreateDragImage()
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM it = GetFirstSelectedItem(); it != nullptr; it = GetNextSelectedItem(it))
        items.push_back(it);
    if (items.empty())
        return nullptr;
    CRect first;
    GetItemRect(items.front(), &first, TRUE);
    const int row = std::max<int>(first.Height(), 1);
    int widest = 0;
    for (HTREEITEM it : items) {
        CRect r;
        GetItemRect(it, &r, TRUE);
        widest = std::max<int>(widest, r.Width());
    }
    const int width = kPictureWidth + widest;
    const int height = row * static_cast<int>(items.size());

    CClientDC dc(this);
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, width, height))
        return nullptr;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    CFont* oldFont = m_fontDrag.GetSafeHandle() != nullptr ? mem.SelectObject(&m_fontDrag) : nullptr;
    mem.FillSolidRect(0, 0, width, height, kSilver);
    mem.SetTextColor(RGB(0, 0, 0));
    mem.SetBkMode(TRANSPARENT);
    CImageList* pictures = GetImageList(TVSIL_NORMAL);
    int y = 0;
    for (HTREEITEM it : items) {
        int image = -1, selectedImage = -1;
        const bool picture = pictures != nullptr && GetItemImage(it, image, selectedImage) && image >= 0;
        if (picture)
            pictures->Draw(&mem, image, CPoint(0, y), ILD_TRANSPARENT);
        CRect text(picture ? kPictureWidth : 0, y, width, y + row);
        mem.DrawText(GetItemText(it), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        y += row;
    }
    if (oldFont != nullptr)
        mem.SelectObject(oldFont);
    // The bitmap must be out of the memory DC before the image list can read it in Add.
    mem.SelectObject(oldBitmap);

    auto image = std::make_unique<CImageList>();
    if (!image->Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0) || image->Add(&bitmap, kSilver) < 0)
        return nullptr;
    return image.release();
}

// Sets m_nDragging only once the picture exists, so a refused or failed start leaves the mouse
// handlers in their normal mode.
void CTreeCtrlEx::BeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult != nullptr)
        *pResult = 0;
    // The pending click must not shrink the selection now that it is being dragged.
    ForgetPending();
    const auto* nm = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    if (nm == nullptr)
        return;
    m_hDragItem = nm->itemNew.hItem;
    m_hDropTarget = nullptr;
    if (!CanDragItem(m_hDragItem))
        return;
    delete m_pDragImage;
    m_pDragImage = CreateDragImage();
    if (m_pDragImage == nullptr)
        return;
    m_nDragging = 1;
    m_pDragImage->BeginDrag(0, CPoint(15, 15));
    CPoint screen(nm->ptDrag);
    ClientToScreen(&screen);
    // With a null window the drag image works in screen coordinates, hence the conversion above
    // and in OnMouseMove.
    CImageList::DragEnter(nullptr, screen);
    // Capture brings the moves and the button release here even when the mouse is outside the
    // tree.
    SetCapture();
}

// The line is drawn in exclusive-or: drawing it again removes it.
void CTreeCtrlEx::DrawInsertMark(HTREEITEM hItem, BOOL bAbove)
{
    CRect r;
    if (hItem == nullptr || !GetItemRect(hItem, &r, TRUE))
        return;
    // The drag picture is hidden while the line is drawn, or the exclusive-or would mix with its
    // pixels. On white, 255 becomes 63, and a second pass gives 255 again.
    CImageList::DragShowNolock(FALSE);
    {
        CClientDC dc(this);
        CPen pen(PS_SOLID, 1, kSilver);
        CPen* old = dc.SelectObject(&pen);
        const int oldRop = dc.SetROP2(R2_XORPEN);
        const int y = bAbove ? r.top : r.bottom;
        dc.MoveTo(r.left - 20, y);
        dc.LineTo(r.right, y);
        dc.SetROP2(oldRop);
        dc.SelectObject(old);
    }
    CImageList::DragShowNolock(TRUE);
}

void CTreeCtrlEx::SetDragCursor(UINT nId)
{
    if (HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nId)))
        ::SetCursor(cursor);
}

void CTreeCtrlEx::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nDragging == 0) {
        CTreeCtrl::OnMouseMove(nFlags, point);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    CImageList::DragMove(screen);
    UINT where = 0;
    HTREEITEM under = HitTest(point, &where);
    HTREEITEM target = under != nullptr ? GetDropTarget(under) : nullptr;
    if (target != nullptr) {
        CRect r;
        GetItemRect(target, &r, TRUE);
        // The upper half of a row inserts above it: with top 40 and height 18, y 48 is above and y
        // 49 below.
        const int above = point.y < r.top + r.Height() / 2 ? 1 : 0;
        if (target != m_hDropTarget || above != m_nInsertAbove) {
            // The old line is erased with the old target and side, so this must come before both
            // fields change.
            if (m_hDropTarget != nullptr)
                DrawInsertMark(m_hDropTarget, m_nInsertAbove);
            m_hDropTarget = target;
            m_nInsertAbove = above;
            DrawInsertMark(m_hDropTarget, m_nInsertAbove);
        }
        SetDragCursor(m_nCopyMode != 0 ? kCursorCopy : kCursorMove);
    } else {
        if (m_hDropTarget != nullptr)
            DrawInsertMark(m_hDropTarget, m_nInsertAbove);
        m_hDropTarget = nullptr;
        SetDragCursor(kCursorNoDrop);
    }
}

void CTreeCtrlEx::EndDragImage()
{
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    delete m_pDragImage;
    m_pDragImage = nullptr;
    SelectDropTarget(nullptr);
}

void CTreeCtrlEx::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nDragging == 0) {
        if (m_hPending != nullptr) {
            ClearSelection(m_hPending);
            ForgetPending();
        }
        CTreeCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    // Erased while the target and side still match the drawn line, and before OnDropItem can
    // change the tree.
    if (m_hDropTarget != nullptr)
        DrawInsertMark(m_hDropTarget, m_nInsertAbove);
    // The drag is fully ended before OnDropItem runs, so messages handled during the drop no
    // longer count as dragging.
    m_nDragging = 0;
    m_nCopyAllowed = 0;
    EndDragImage();
    if (m_hDropTarget == nullptr || m_hDropTarget == m_hDragItem) {
        m_hDropTarget = nullptr;
        return;
    }
    OnDropItem(m_hDragItem, m_hDropTarget, m_nInsertAbove, m_nCopyMode);
    m_hDropTarget = nullptr;
    m_hDragItem = nullptr;
    m_nInsertAbove = 0;
    m_nCopyMode = 0;
    // The drop may have destroyed the window.
    if (m_hWnd != nullptr)
        CTreeCtrl::OnLButtonUp(nFlags, point);
}

// Erases the line and ends the drag without calling OnDropItem.
void CTreeCtrlEx::CancelDrag()
{
    m_nDragging = 0;
    m_nCopyAllowed = 0;
    if (m_hDropTarget != nullptr)
        DrawInsertMark(m_hDropTarget, m_nInsertAbove);
    m_hDropTarget = nullptr;
    EndDragImage();
}

BOOL CTreeCtrlEx::PreTranslateMessage(MSG* pMsg)
{
    if (m_nDragging != 0 && pMsg != nullptr) {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            CancelDrag();
            // Escape is consumed here, so it does not also reach a dialog or the tree.
            return TRUE;
        }
        const bool ctrl = pMsg->wParam == VK_CONTROL;
        // Ctrl switches between move and copy only where copying is allowed and not forced. The
        // cursor changes at once, without waiting for a mouse move, and the key still goes on to
        // the base class.
        if (ctrl && m_nCopyAllowed != 0 && m_nCopyForced == 0) {
            if (pMsg->message == WM_KEYDOWN) {
                m_nCopyMode = 1;
                SetDragCursor(m_hDropTarget != nullptr ? kCursorCopy : kCursorNoDrop);
            } else if (pMsg->message == WM_KEYUP) {
                m_nCopyMode = 0;
                SetDragCursor(m_hDropTarget != nullptr ? kCursorMove : kCursorNoDrop);
            }
        }
    }
    return CTreeCtrl::PreTranslateMessage(pMsg);
}
