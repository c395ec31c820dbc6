// The private messages by which commands show their work through the view:
// rubber bands, prompts in the cursor tip, flashes of entities, point
// markers, the floating text input box, zooming about a point and the
// command-group pop-up menus.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "common/SymConnect.h"
#include "controls/ComboBoxAc.h"
#include "document/DataContainer.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Line.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewHost.h"
#include "view/ViewState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kBandZoomOutCommand = 33770;
constexpr UINT kBandTrackAtCursor = 32894;
constexpr UINT kBandDocumentMenu = 752;
constexpr DWORD kBandFlashDefaultMs = 100;
// The colour of the first flash pass. BandFlash also tests the loop value against it to know when
// to wait, so it must stay different from the -1 of the second pass.
constexpr int kBandSelectedColour = 11;
// Compared with half the new window width, so a zoom out is refused once the full width would pass
// 120000.
constexpr double kBandZoomOutLimit = 60000.0;
constexpr int kBandCircuitGroupIndex = 12;
constexpr UINT kBandCircuitGroupId = 33055;

// Gives the address of the active tool's band pointer and not the band itself, so that a handler
// can put a new band in place as well as read the old one. Null means that no tool is active; a
// valid slot may still hold a null band.
CRubberBand** BandSlot()
{
    CPDFunc* tool = CPDFuncManager::GetActiveTool();
    return tool != nullptr ? &tool->m_pRubberBand : nullptr;
}

// Leaves the slot null whatever it held. The band is erased while the object still exists, and
// without a window it is just deleted.
void BandDiscard(CLentraxView* view, CRubberBand** slot)
{
    if (*slot == nullptr)
        return;
    if (view->GetSafeHwnd() != nullptr) {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        (*slot)->Erase(&dc);
    }
    delete *slot;
    *slot = nullptr;
}

} // namespace

// ---- rubber bands ----

LRESULT CLentraxView::OnBandCreate(WPARAM wParam, LPARAM lParam)
{
    const int mode = static_cast<int>(wParam);
    const auto* start = reinterpret_cast<const CDoublePoint*>(lParam);
    CRubberBand** slot = BandSlot();
    // All refusals come before BandDiscard, so a bad mode, a null start or no active tool leaves a
    // running band untouched.
    if (!CRubberBand::IsModeCreatableByView(mode) || start == nullptr || slot == nullptr)
        return 0;
    const CPoint client = ScrolledToClient(WorldToDevice(*start));
    // A sender that did not end the running band first: it goes, not leaks.
    BandDiscard(this, slot);
    *slot = new CRubberBand(mode, client, start, this);
    return 1;
}

// Answers 0 when there was no band to drop. A nonzero wParam asks for the band to be taken off the
// screen first; SendMessage returns after OnBandErase has finished, so the band is still there to
// be erased when DeleteRubberBand has not yet run.
LRESULT CLentraxView::OnBandDrop(WPARAM wParam, LPARAM lParam)
{
    CRubberBand** slot = BandSlot();
    if (slot == nullptr || *slot == nullptr)
        return 0;
    if (wParam != 0)
        SendMessage(VM_BAND_ERASE, wParam, lParam);
    DeleteRubberBand();
    return 1;
}

// Takes tip, band and cursor mark off the screen in one go, but keeps the band object, so that
// OnBandRedraw can track it again. Having no window counts as done.
LRESULT CLentraxView::OnBandErase(WPARAM, LPARAM)
{
    if (GetSafeHwnd() == nullptr)
        return 1;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    EraseCursorTip(&dc);
    if (CRubberBand* band = CPDFuncManager::GetRubberBand())
        band->Erase(&dc);
    if (m_bCursorMarkShown) {
        // Drawing the mark once more at the same point is what removes it, so the flag must go
        // down with it; otherwise the next erase would put the mark back.
        DrawCrosshair(&dc, m_ptCursorMark);
        m_bCursorMarkShown = 0;
    }
    return 1;
}

LRESULT CLentraxView::OnBandRedraw(WPARAM, LPARAM)
{
    // Tracks the band again at its latest client point. The world point is worked out anew from
    // that pixel, so it agrees with the scroll position and zoom of this moment.
    CRubberBand* band = CPDFuncManager::GetRubberBand();
    if (band == nullptr)
        return 0;
    // m_nCount is used as an index into m_ptClient just below, so it must lie between 0 and the
    // capacity less one. Outside that range nothing is drawn, yet the sender still gets 1.
    if (band->m_nCount < 0 || band->m_nCount >= kRubberBandPointCapacity)
        return 1;
    const CPoint client = band->m_ptClient[band->m_nCount];
    CClientDC dc(this);
    OnPrepareDC(&dc);
    band->Track(&dc, client, DeviceToWorld(ClientToScrolled(client)));
    return 1;
}

LRESULT CLentraxView::OnBandMoved(WPARAM wParam, LPARAM lParam)
{
    CRubberBand** slot = BandSlot();
    if (slot == nullptr)
        return 0;
    // The slot is null after this call, so the old band is gone before the new one is built and
    // the two are not on the screen together.
    BandDiscard(this, slot);
    auto* band = new CRubberBand(46, this, reinterpret_cast<CObList*>(wParam),
                                 reinterpret_cast<const CDoublePoint*>(lParam));
    // The band carries ten times the current entity scale: a scale of 0.5 gives 5.0. The rotation
    // is taken over as it is.
    band->m_dScale = 10.0 * CEntity::GetCurrentScale();
    band->m_dRotation = CEntity::GetCurrentSymAngle();
    *slot = band;
    return 1;
}

// ---- flashes and markers ----

namespace {

// Draws the list in the flash colour, waits, then draws it again with -1. The wait blocks the
// calling thread, so a long ms value holds up the window for that time; 0 stands for the default
// of 100 ms.
void BandFlash(CLentraxView* view, CObList* list, LPARAM ms)
{
    if (view->GetSafeHwnd() == nullptr)
        return;
    view->EraseCursorTip(nullptr);
    // Remembered before hiding, so that a crosshair which was off before the flash is not switched
    // on by it.
    const BOOL crosshair = view->m_bCursorMarkShown;
    view->ShowCrosshair(FALSE);
    for (int colour : {kBandSelectedColour, -1}) {
        view->DrawEntityListNow(list, static_cast<COLORREF>(colour));
        if (colour == kBandSelectedColour)
            TheFeedbackSources().sleep(ms != 0 ? static_cast<DWORD>(ms) : kBandFlashDefaultMs);
    }
    if (crosshair)
        view->ShowCrosshair(TRUE);
}

} // namespace

LRESULT CLentraxView::OnFlashEntity(WPARAM wParam, LPARAM lParam)
{
    if (auto* entity = reinterpret_cast<CEntity*>(wParam)) {
        // The list on the stack holds just the pointer, and CObList does not delete its elements,
        // so the entity still belongs to the sender afterwards.
        CObList one;
        one.AddTail(entity);
        BandFlash(this, &one, lParam);
    }
    return 1;
}

LRESULT CLentraxView::OnFlashEntityList(WPARAM wParam, LPARAM lParam)
{
    if (auto* list = reinterpret_cast<CObList*>(wParam))
        BandFlash(this, list, lParam);
    return 1;
}

// wParam points to the world position and lParam is passed on as an on/off flag. The answer is 0
// whether or not a mark was drawn.
LRESULT CLentraxView::OnPointMarker(WPARAM wParam, LPARAM lParam)
{
    if (const auto* p = reinterpret_cast<const CDoublePoint*>(wParam); p != nullptr && GetSafeHwnd() != nullptr)
        DrawXMark(nullptr, *p, lParam != 0);
    return 0;
}

LRESULT CLentraxView::OnInvalidateCrossLines(WPARAM wParam, LPARAM)
{
    // Marks for repainting a horizontal and a vertical line through each connection point in the
    // list, both running across the whole visible window.
    auto* list = reinterpret_cast<CObList*>(wParam);
    if (list == nullptr || list->IsEmpty() || GetSafeHwnd() == nullptr)
        return 0;
    CRect client;
    GetClientRect(&client);
    const CPoint scroll = GetScrollOrigin();
    // World y grows upwards while device y grows downwards, so the lower client edge gives the
    // bottom. With a scroll origin of (100, 50) and a client area of 800 by 600 the two corners
    // are device points (100, 650) and (900, 50).
    const CDoublePoint leftBottom = DeviceToWorld(CPoint(scroll.x, scroll.y + client.Height()));
    const CDoublePoint rightTop = DeviceToWorld(CPoint(scroll.x + client.Width(), scroll.y));
    CEntityRenderer renderer(this);
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // The list may hold other objects; the cast gives null for them and they are passed over.
        const auto* point = dynamic_cast<const CSymConnect*>(list->GetNext(pos));
        if (point == nullptr)
            continue;
        const CDoublePoint& p = point->m_Point;
        renderer.InvalidateWorldLine(CDoublePoint(leftBottom.x, p.y), CDoublePoint(rightTop.x, p.y), 1);
        renderer.InvalidateWorldLine(CDoublePoint(p.x, leftBottom.y), CDoublePoint(p.x, rightTop.y), 1);
    }
    return 0;
}

// ---- prompts ----

namespace {

// wParam is read in two ways: as a pointer to wide text when lParam is nonzero, otherwise as the
// id of a string resource. A sender that mixes them up makes an id be used as an address. With
// wParam 0 the tip on the screen is left alone.
LRESULT BandPrompt(CLentraxView* view, WPARAM wParam, LPARAM lParam, int colourKind)
{
    if (wParam == 0)
        return 1;
    // The old tip goes before the new text is shown, as the new one may be shorter and would not
    // cover it.
    view->EraseCursorTip(nullptr);
    CString text;
    if (lParam != 0)
        text = reinterpret_cast<const wchar_t*>(wParam);
    else
        text.LoadString(static_cast<UINT>(wParam));
    view->ShowCursorTip(text.GetString(), colourKind, TRUE);
    return 1;
}

} // namespace

LRESULT CLentraxView::OnPromptFirst(WPARAM wParam, LPARAM lParam)
{
    return BandPrompt(this, wParam, lParam, 1);
}

LRESULT CLentraxView::OnPromptSecond(WPARAM wParam, LPARAM lParam)
{
    return BandPrompt(this, wParam, lParam, 2);
}

// ---- the text input box ----

LRESULT CLentraxView::OnShowTextInputBox(WPARAM wParam, LPARAM)
{
    CComboBoxAc* box = ViewHost().GetTextInputBox();
    const auto* at = reinterpret_cast<const CDoublePoint*>(wParam);
    if (box == nullptr || box->GetSafeHwnd() == nullptr || at == nullptr || GetSafeHwnd() == nullptr)
        return 0;
    // The box lives in its parent's client area; the point is this view's.
    POINT p = ScrolledToClient(WorldToDevice(*at));
    // Screen coordinates are the common ground between the two windows: from this view's client
    // area to the screen, then into the client area of the box's parent, which is what MoveWindow
    // expects of a child.
    ClientToScreen(&p);
    if (CWnd* parent = box->GetParent())
        parent->ScreenToClient(&p);
    CRect r;
    box->GetWindowRect(&r);
    // Puts the lower right corner of the box 10 pixels right of and below the point, keeping its
    // size. For a point at (300, 200) and a box of 120 by 24 the box runs from (190, 186) to (310,
    // 210).
    box->MoveWindow(p.x - r.Width() + 10, p.y - r.Height() + 10, r.Width(), r.Height());
    // The font is set on each showing, since the current text font and character set may have
    // changed since the last one.
    box->SetControlFont(CEntity::GetCurrentTextFontName().GetString(), CEntity::GetCurrentTextCharSet());
    box->ShowWindow(SW_SHOW);
    box->SetFocus();
    return 1;
}

void CLentraxView::OnHideTextInputBox()
{
    // IsWindow also covers a box object whose window has already been destroyed.
    if (CComboBoxAc* box = ViewHost().GetTextInputBox(); box != nullptr && ::IsWindow(box->GetSafeHwnd()))
        box->ShowWindow(SW_HIDE);
}

LRESULT CLentraxView::OnReadTextInputBox(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<wchar_t*>(wParam);
    if (buffer == nullptr)
        return 0;
    // With no room even for the terminator the buffer is not touched, though the answer is still
    // 1.
    if (lParam <= 0)
        return 1;
    // Stays empty when there is no box or its window is gone, so the sender then reads an empty
    // string and not old buffer contents.
    CString text;
    if (CComboBoxAc* box = ViewHost().GetTextInputBox(); box != nullptr && box->GetSafeHwnd() != nullptr)
        box->GetWindowText(text);
    const int room = static_cast<int>(lParam);
    // lParam counts characters including the terminator. With lParam 8 and a text of 10
    // characters, 7 are copied and the terminator goes to buffer[7]; a longer text is cut without
    // notice.
    const int n = std::min(text.GetLength(), room - 1);
    std::copy(text.GetString(), text.GetString() + n, buffer);
    buffer[n] = L'\0';
    return 1;
}

LRESULT CLentraxView::OnGetTextInputBox(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(ViewHost().GetTextInputBox());
}

// ---- zoom about a point ----

namespace {

// Must run before the zoom changes the mapping, because the band and the tip have to be erased
// where they were drawn. The band object is kept for OnReprojectRubberBand after the zoom.
void BandEraseBeforeZoom(CLentraxView* view)
{
    if (view->GetSafeHwnd() == nullptr)
        return;
    if (CRubberBand* band = CPDFuncManager::GetRubberBand()) {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        band->Erase(&dc);
    }
    view->EraseCursorTip(nullptr);
}

double BandZoomFactor()
{
    return KvWheelZoomFactor(TheProgramSettings().mouse.wheelZoomRatio);
}

} // namespace

int CLentraxView::ZoomAboutPoint(const CDoublePoint& centre, double halfWidth, double halfHeight)
{
    // The first corner is the upper left and the second the lower right, with y growing upwards,
    // hence plus for the top and minus for the bottom.
    const CDoubleRect rect(CDoublePoint(centre.x - halfWidth, centre.y + halfHeight),
                           CDoublePoint(centre.x + halfWidth, centre.y - halfHeight));
    // A zero result means the zoom was refused; the frame, the posted command and the band are
    // then left as they are.
    if (ZoomToWorldRect(&rect, FALSE, TRUE, TRUE, &centre) == 0)
        return 0;
    ViewHost().SyncViewZoom();
    // Posted and not sent, so the command is handled after the current message has run to its end
    // and the zoom is complete.
    if (GetSafeHwnd() != nullptr)
        PostMessage(WM_COMMAND, kBandTrackAtCursor, 0);
    OnReprojectRubberBand();
    return 1;
}

LRESULT CLentraxView::OnZoomInAtPoint(WPARAM wParam, LPARAM lParam)
{
    // A nonzero lParam turns the message into a plain zoom-out command, and wParam is then not
    // looked at.
    if (lParam != 0) {
        if (GetSafeHwnd() != nullptr)
            PostMessage(WM_COMMAND, kBandZoomOutCommand, 0);
        return 1;
    }
    const auto* centre = reinterpret_cast<const CDoublePoint*>(wParam);
    if (centre == nullptr)
        return 0;
    BandEraseBeforeZoom(this);
    const double f = BandZoomFactor();
    // The new half sizes come from the present window: with a width of 400 and a factor of 2 the
    // half width is 100, so 200 units are shown.
    const double w = m_wofp.right - m_wofp.left;
    const double h = m_wofp.top - m_wofp.bottom;
    // A refused zoom has beeped already; the sender is told 1 all the same.
    ZoomAboutPoint(*centre, w / (2.0 * f), h / (2.0 * f));
    return 1;
}

LRESULT CLentraxView::OnZoomOutAtPoint(WPARAM wParam, LPARAM)
{
    const auto* centre = reinterpret_cast<const CDoublePoint*>(wParam);
    if (centre == nullptr)
        return 0;
    BandEraseBeforeZoom(this);
    const BOOL minimum = TheProgramSettings().disp.drawingMinimum != 0;
    const double w = m_wofp.right - m_wofp.left;
    const double h = m_wofp.top - m_wofp.bottom;
    // With the drawing minimum switched on, a window already as wide as the paper has nowhere
    // further to go.
    if (minimum && w >= m_paperWidth)
        return 0;
    const double f = BandZoomFactor();
    // The reverse of the zoom in: a width of 400 and a factor of 2 give a half width of 400, so
    // 800 units are shown.
    double halfWidth = f / 2.0 * w;
    if (halfWidth > kBandZoomOutLimit)
        return 0;
    double halfHeight = f / 2.0 * h;
    // If either side would pass the paper, both are set to the paper's size. On paper 420 by 297,
    // a planned width of 600 becomes half sizes of 210 and 148.5 about the same centre.
    if (minimum && (2.0 * halfWidth > m_paperWidth || 2.0 * halfHeight > m_paperHeight)) {
        halfWidth = m_paperWidth / 2.0;
        halfHeight = m_paperHeight / 2.0;
    }
    ZoomAboutPoint(*centre, halfWidth, halfHeight);
    return 0;
}

// ---- command-group pop-ups ----

namespace {

void BandTrackGroupPopup(CLentraxView* view, int index, const RECT& button)
{
    // The pop-up belongs to this menu and is destroyed with it on return. As the menu is loaded
    // afresh for each call, no check mark from an earlier call remains.
    CMenu menu;
    if (!menu.LoadMenu(kBandDocumentMenu))
        return;
    CMenu* third = menu.GetSubMenu(2);
    CMenu* popup = third != nullptr ? third->GetSubMenu(index) : nullptr;
    if (popup == nullptr)
        return;
    // MF_BYPOSITION makes the function kind count as the item's zero-based place in the pop-up, so
    // the order of the items in the resource matters.
    popup->CheckMenuItem(static_cast<UINT>(CPDFuncManager::GetFuncKind()), MF_BYPOSITION | MF_CHECKED);
    CWnd* owner = CWnd::FromHandle(KvViewFrameWindow());
    popup->TrackPopupMenu(TPM_LEFTALIGN, button.left, button.bottom, owner != nullptr ? owner : view);
    KvViewState& state = TheViewState();
    // TrackPopupMenu returns when the menu has closed, so the guard's tick is the moment of
    // closing and not of opening.
    state.clickGuardArmed = TRUE;
    state.clickGuardTick = TheFeedbackSources().tick();
}

} // namespace

LRESULT CLentraxView::OnCommandGroupPopup(WPARAM wParam, LPARAM)
{
    const int index = KvCommandGroupPopupIndex(static_cast<UINT>(wParam));
    RECT button{};
    // Index 0 stands for an id without a pop-up. The command bar must also be able to give the
    // button's rectangle, since the menu opens at its lower left corner.
    if (index != 0 && ViewHost().GetCommandBarButtonRect(index, button))
        BandTrackGroupPopup(this, index, button);
    return 0;
}

LRESULT CLentraxView::OnCircuitGroupPopup(WPARAM wParam, LPARAM)
{
    RECT button{};
    // One fixed id is accepted here, and its button is asked for as number 0 of the circuit bar,
    // while the pop-up has its own index in the menu.
    if (static_cast<UINT>(wParam) == kBandCircuitGroupId && ViewHost().GetCircuitBarButtonRect(0, button))
        BandTrackGroupPopup(this, kBandCircuitGroupIndex, button);
    return 0;
}
