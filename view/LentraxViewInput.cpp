// The view's raw mouse input: the gestures the view keeps for itself (zoom
// window drag, panning, the right-button repaint and context menu) and the
// point input that reaches the running command.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "commands/SelectContextMenu.h"
#include "controls/PopupCloseStamp.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/WinApp.h"
#include "render/EntitySearch.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Menu.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewHost.h"
#include "view/ViewInputMessages.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

#include <cmath>

namespace {

constexpr int kZoomDragStart = 40;  // pixels, strictly more
constexpr int kRightDragStart = 20;
constexpr int kStickyTipLeave = 10;  // screen pixels, strictly more
constexpr DWORD kHoverTipDelay = 300;  // ms the pointer rests before the hover tip
constexpr int kDoubleClickPick = 30;
constexpr UINT kViewContextMenu = 627;  // "OnTheView"

// The prompt each detection of the view's snap shows, by its code; 0: none
// (a point on one page-grid line says nothing).
UINT InputSnapMessage(int code)
{
    switch (code) {
    case 1:
        return 24113;
    case 3:
    case 5:
        return 24122;
    case 4:
        return 24123;
    case 6:
        return 24125;
    case 7:
        return 24124;
    case 8:
        return 24127;
    case 9:
        return 24228;
    case 10:
        return 24350;
    default:
        return 0;
    }
}

double InputDistance(CPoint a, CPoint b)
{
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

// A click that comes right after a pop-up menu (the view's or the select
// command's) or a control's popup list (the layer list) closed belongs to
// the menu or the list.
bool InputClickGuarded(CLentraxView* view)
{
    // Asked first and always: each question clears its own stamp, so only
    // the first click after the list or the menu closed is taken from the
    // drawing.
    const bool afterList = IsClickAfterPopupClose() != FALSE;
    const bool afterMenu = view->IsActivationClick() != FALSE;
    return afterList || afterMenu || IsClickAfterSelectMenu(GetTickCount());
}

// A press or release takes the cursor tip away. The tip saved its pixels with
// the XOR cursor mark drawn, so the mark is up while they go back, then hidden.
void EraseTipUnderCursorMark(CLentraxView* view)
{
    view->ShowCrosshair(TRUE);
    view->EraseCursorTip(nullptr);
    view->ShowCrosshair(FALSE);
}

// The active command's rubber band slot, null without a command.
CRubberBand** InputBandSlot()
{
    CPDFunc* tool = CPDFuncManager::GetActiveTool();
    return tool != nullptr ? &tool->m_pRubberBand : nullptr;
}

void InputSetCursor(UINT resource)
{
    HCURSOR cursor = resource == 0 ? ::LoadCursor(nullptr, IDC_ARROW) : AfxGetApp()->LoadCursor(resource);
    if (cursor == nullptr)
        cursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(cursor);
}

} // namespace

// ---- left button ----

void CLentraxView::OnLButtonDown(UINT flags, CPoint point)
{
    // Drawn in XOR: dropping the flag alone would leave the square behind.
    EraseSnapPreviewMarkNow();
    if (KvSendToViewFrame(FM_CLOSE_POPUP_FIRST) != 0 || KvSendToViewFrame(FM_CLOSE_POPUP_SECOND) != 0)
        return;
    // A press that closes a reference window is spent on that: its release
    // does nothing more.
    if (CloseReferencePopup()) {
        if (::GetCapture() == GetSafeHwnd())
            ::ReleaseCapture();
        m_bLButtonArmed = 1;
    }
    if (InputClickGuarded(this)) {
        m_bLButtonArmed = 1;
        m_bLButtonDown = 0;
        return;
    }
    if (m_bPanMode) {
        if (CRubberBand* band = CPDFuncManager::GetRubberBand()) {
            SendMessage(VM_BAND_ERASE, 0, 0);
            band->m_bSuspended = 1;
        }
    }
    m_ptLast = point;
    m_bLButtonDown = 1;
    EraseTipUnderCursorMark(this);
    CScrollView::OnLButtonDown(flags, point);
}

void CLentraxView::OnMouseMove(UINT flags, CPoint point)
{
    // Asked again on every move: the hover tip waits for the pointer to rest,
    // and the leave resets the pointer feedback.
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = GetSafeHwnd();
    track.dwHoverTime = kHoverTipDelay;
    if (::_TrackMouseEvent(&track))
        TheTrackingState().pointerTracking = TRUE;
    if (m_bSkipMoveAfterLeave) {
        m_bSkipMoveAfterLeave = 0;
        return;
    }
    if (m_bLButtonArmed)
        return;
    if (KvSendToViewFrame(FM_APP_IN_FRONT) == 0 || TheViewState().activeView != this)
        return;
    // The frame's modeless tools keep the pointer's moves away from the view
    // while they hold the keys: no focus taking, no zoom drag, no redraw.
    if (KvSendToViewFrame(FM_TOOL_HAS_FOCUS) != 0)
        return;
    // Focus follows the pointer from view to view, never away from an input
    // field of the frame's bars or windows, nor from the layer list the user
    // has dropped down.
    if (HWND focus = ::GetFocus(); focus != GetSafeHwnd() && KvSendToViewFrame(FM_CHAR_INPUT_BOX_SHOWN) == 0 &&
                                   KvSendToViewFrame(FM_ISLAYERLISTOPEN) == 0) {
        CWnd* owner = focus != nullptr ? CWnd::FromHandlePermanent(focus) : nullptr;
        if (focus == nullptr || dynamic_cast<CView*>(owner) != nullptr || focus == KvViewFrameWindow())
            SetFocus();
    }
    if (m_bJumpMode && (flags & MK_SHIFT) == 0)
        m_bJumpMode = 0;

    if ((flags & MK_RBUTTON) != 0) {
        if (!m_bMoveSeen && !m_bRButtonArmed && InputDistance(point, m_ptRButtonDown) > kRightDragStart) {
            m_bMoveSeen = 1;
            m_bRButtonArmed = 1;
            CWaitCursor wait;
            ++m_nRightDragRedraws;
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    } else if ((flags & MK_LBUTTON) != 0) {
        if (m_bPanMode) {
            const CPoint pos = GetScrollPosition();
            ScrollToPosition(CPoint(pos.x + m_ptLast.x - point.x, pos.y + m_ptLast.y - point.y));
            m_ptLast = point;
            ReportVisibleArea();
            ViewHost().SyncViewScroll(this);
        } else if (m_bLButtonDown) {
            CRubberBand** slot = InputBandSlot();
            if (m_nZoomDrag == 0 && InputDistance(point, m_ptLast) > kZoomDragStart) {
                EndSymbolNumberInput();
                if (slot != nullptr) {
                    if (*slot != nullptr) {
                        CClientDC dc(this);
                        (*slot)->Erase(&dc);
                        m_pSavedRubberBand = *slot;
                    }
                    *slot = new CRubberBand(15, m_ptLast, nullptr, this);
                }
                m_nZoomDrag = point.x > m_ptLast.x ? 1 : 2;
                InputSetCursor(IDC_KV_ZOOM_DRAG);
            } else if (m_nZoomDrag == 1 && point.x < m_ptLast.x) {
                // Back across the anchor: the whole page.
                InputSetCursor(0);
                CRubberBand* band = slot != nullptr ? *slot : nullptr;
                if (slot != nullptr)
                    *slot = nullptr;
                SendMessage(WM_COMMAND, ID_VIEW_FIT_WHOLE_PAGE, 0);
                m_nZoomDrag = 0;
                m_bLButtonDown = 0;
                delete band;
                ReportVisibleArea();
                return;
            } else if (m_nZoomDrag == 2 && point.x > m_ptLast.x) {
                // Back across the anchor the other way: the previous zoom.
                if (slot != nullptr && *slot != nullptr) {
                    CClientDC dc(this);
                    (*slot)->Erase(&dc);
                    delete *slot;
                    *slot = nullptr;
                }
                ZoomPrevious();
                m_nZoomDrag = 0;
                m_bLButtonDown = 0;
                m_nTipCountdown = 1;
                InputSetCursor(0);
                ViewHost().SyncViewZoom();
                ReportVisibleArea();
                return;
            }
        }
    }
    // A prompt stays up while the pointer stays near where it was shown.
    if (m_bStickyTip) {
        POINT screen{};
        TheFeedbackSources().cursorPos(&screen);
        if (InputDistance(CPoint(screen), m_ptStickyTipCursor) > kStickyTipLeave)
            m_bStickyTip = 0;
    }
    TrackMouse(point);
    CScrollView::OnMouseMove(flags, point);
}

void CLentraxView::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bPanMode) {
        if (CRubberBand* band = CPDFuncManager::GetRubberBand()) {
            band->m_bSuspended = 0;
            RefreshRubberBandPoints();
            SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
        }
        return;
    }
    if (m_bLButtonArmed) {
        m_bLButtonArmed = 0;
        CScrollView::OnLButtonUp(flags, point);
        return;
    }
    if (m_bDblClk) {
        m_bDblClk = 0;
        return;
    }
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    EraseTipUnderCursorMark(this);

    if (m_nZoomDrag != 0) {
        if (CRubberBand** slot = InputBandSlot(); slot != nullptr && *slot != nullptr) {
            CClientDC dc(this);
            (*slot)->Erase(&dc);
            delete *slot;
            *slot = nullptr;
        }
        const CPoint anchor = ClientToScrolled(m_ptLast);
        const CPoint release = ClientToScrolled(point);
        m_nTipCountdown = 1;
        if (ZoomToDeviceRect(anchor, release, TRUE, TRUE) == 0) {
            SendMessage(VM_WARNING_TEXT, 24435, 0);
        } else if ((flags & MK_CONTROL) != 0) {
            // A second window on the dragged area; this one keeps its zoom.
            const CDoublePoint a = DeviceToWorld(anchor);
            const CDoublePoint b = DeviceToWorld(release);
            m_ctrlZoomWindow = CDoubleRect(std::trunc(a.x), std::trunc(b.y), std::trunc(b.x), std::trunc(a.y));
            ViewHost().SetPendingWindow(m_ctrlZoomWindow, TheProgramSettings().config.zoomwintopmost);
            KvSendToViewFrame(WM_COMMAND, ID_FRAME_NEW_WINDOW);
            ViewHost().ClearPendingWindowRect();
        } else {
            ZoomToDeviceRect(anchor, release, FALSE, TRUE);
            ViewHost().SyncViewZoom();
        }
        m_nZoomDrag = 0;
        m_ptLast = CPoint(-1, -1);
    } else if (m_bLButtonDown) {
        if (m_bJumpMode) {
            ShowDeviceReferencePopup();
        } else if (CPDFuncManager::GetActiveTool() != nullptr) {
            PointInput(point, TRUE);
        }
    }
    if (m_pSavedRubberBand != nullptr) {
        if (CRubberBand** slot = InputBandSlot(); slot != nullptr && *slot == nullptr)
            *slot = m_pSavedRubberBand;
        else
            delete m_pSavedRubberBand;
        m_pSavedRubberBand = nullptr;
        RefreshRubberBandPoints();
    }
    CPoint at = point;
    CPDFuncManager::SetCursor(&at);
    CScrollView::OnLButtonUp(flags, point);
}

void CLentraxView::PointInput(CPoint client, BOOL lineNumberRule)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CDoublePoint world = DeviceToWorld(ClientToScrolled(client));
    if (lineNumberRule && m_bOnLineNumber) {
        world = m_lineNumberPoint;
    } else {
        CDoublePoint snapped = world;
        const int code = SnapAtPoint(&dc, client, world, snapped, nullptr);
        if (code != 0) {
            KvViewState& state = TheViewState();
            BOOL changed = FALSE;
            if (state.snapCentre && !state.snapCentreLocked) {
                state.snapCentre = FALSE;
                changed = TRUE;
            }
            if (state.snapDivision && !state.snapDivisionLocked) {
                state.snapDivision = FALSE;
                changed = TRUE;
            }
            if (changed)
                ViewHost().UpdateDetectButtons(0, 0);
            // The squares close in from where the button went up on the
            // point the input takes instead.
            FlashPoint(&dc, ClientToScrolled(client), WorldToDevice(snapped));
            world = snapped;
        }
        m_nLastSnapCode = code;
        if (code != 0 && CPDFuncManager::ShowsSnapMessage() != 0) {
            if (const UINT id = InputSnapMessage(code); id != 0) {
                CString text;
                text.LoadString(id);
                ShowCrosshair(TRUE);
                EraseCursorTip(nullptr);
                ShowCrosshair(FALSE);
                ShowCursorTip(text.GetString(), 2, TRUE);
            }
        }
    }
    ShowCrosshair(FALSE);
    {
        CWaitCursor wait;
        CPDFuncManager::OnPoint(&world, &dc, 0);
    }
    if (GetSafeHwnd() != nullptr)
        PostMessage(WM_COMMAND, ID_VIEW_SYMBOL_NUMBER_INPUT, 0);
    KvSendToViewFrame(WM_COMMAND, ID_FRAME_POINT_TAKEN);
}

void CLentraxView::OnPointAtCursor()
{
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    PointInput(p, FALSE);
    SendMessage(WM_COMMAND, ID_VIEW_HIDE_TEXT_INPUT, 0);
}

void CLentraxView::OnLButtonDblClk(UINT flags, CPoint point)
{
    m_bDblClk = 1;
    if (m_pSelection == nullptr && m_bLButtonDown && CPDFuncManager::GetActiveTool() != nullptr &&
        CPDFuncManager::OnDoubleClick() != 0) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        CDoublePoint world = DeviceToWorld(ClientToScrolled(point));
        if (m_pPage != nullptr) {
            // Intersections and end points within a wide box.
            CEntitySearch search(m_pPage, &m_wofp, &dc);
            CDoublePoint snapped = world;
            CDoubleRect box = MakePickRect(world, kDoubleClickPick);
            if (search.SnapPoint(box, snapped, SNAP_CROSS | SNAP_EDGE, 0x700F7FFFu))
                world = snapped;
        }
        CPDFuncManager::OnPoint(&world, &dc, 1);
        TrackMouse(point);
    }
    CScrollView::OnLButtonDblClk(flags, point);
}

// ---- right and middle buttons ----

void CLentraxView::OnRButtonDown(UINT flags, CPoint point)
{
    EraseSnapPreviewMarkNow();
    if ((flags & MK_LBUTTON) != 0 && m_nZoomDrag == 0 && CPDFuncManager::CanDecide() != 0) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        CDoublePoint origin(0, 0);
        CPDFuncManager::OnPoint(&origin, &dc, 1);
        if (!(CPDFuncManager::GetFuncType() == 11 && CPDFuncManager::GetFuncKind() == 6)) {
            m_bLButtonArmed = 1;
            m_bRButtonArmed = 1;
        }
        if (::GetCapture() == GetSafeHwnd())
            ::ReleaseCapture();
        TrackMouse(point);
        CScrollView::OnRButtonDown(flags, point);
        return;
    }
    if (CloseReferencePopup() || InputClickGuarded(this)) {
        m_bRButtonArmed = 1;
    } else {
        m_bMoveSeen = 0;
        m_ptRButtonDown = point;
    }
    CScrollView::OnRButtonDown(flags, point);
}

void CLentraxView::OnRButtonUp(UINT flags, CPoint point)
{
    if (m_bPanMode) {
        m_bPanMode = 0;
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        m_ptCursorMark = ClientToScrolled(point);
        CPDFunc* tool = CPDFuncManager::GetActiveTool();
        const int kind = CPDFuncManager::GetFuncKind();
        if (CPDFuncManager::GetFuncType() == 4 && (kind == 0 || kind == 1) && tool != nullptr) {
            tool->Activate();
            tool->Start();
            tool->ShowInputBar();
            SendMessage(WM_COMMAND, ID_VIEW_REACTIVATE_SAME, 0);
        }
        CScrollView::OnRButtonUp(flags, point);
        return;
    }
    m_bMoveSeen = 0;
    if (m_bRButtonArmed) {
        m_bRButtonArmed = 0;
        CScrollView::OnRButtonUp(flags, point);
        return;
    }
    if (m_nZoomDrag != 0) {
        CScrollView::OnRButtonUp(flags, point);
        return;
    }
    if (CPDFuncManager::HasInput() != 0) {
        const CPoint scrolled = ClientToScrolled(point);
        CDoublePoint world = DeviceToWorld(scrolled);
        if (CPDFuncManager::OnContextMenu(flags, scrolled.x, scrolled.y, &world) == 0) {
            KvViewState& state = TheViewState();
            const BOOL table = state.createTableRunning;
            const BOOL escCancels = TheProgramSettings().config.dsEsc != 0;
            if (table || !escCancels ||
                (CPDFuncManager::GetFuncType() != 0 && CPDFuncManager::GetInterruptType() != 1)) {
                const int back = CPDFuncManager::Back();
                if (table)
                    PostMessage(WM_COMMAND, ID_VIEW_CREATE_TABLE, 0);
                if (back != 0) {
                    CScrollView::OnRButtonUp(flags, point);
                    return;
                }
            } else if (CPDFuncManager::Cancel() != 0) {
                CScrollView::OnRButtonUp(flags, point);
                return;
            }
        }
        CPoint at = point;
        CPDFuncManager::SetCursor(&at);
        StartSymbolNumberInput();
    } else {
        const int kind = CPDFuncManager::GetFuncKind();
        if (CPDFuncManager::GetFuncType() == 4 && (kind == 0 || kind == 1))
            SendMessage(VM_BAND_ERASE, 0, 0);
        ShowContextMenu();
    }
    SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
    CScrollView::OnRButtonUp(flags, point);
}

void CLentraxView::ShowContextMenu()
{
    CMenu menu;
    CMenu* popup = menu.LoadMenu(kViewContextMenu) ? menu.GetSubMenu(0) : nullptr;
    if (popup == nullptr)
        return;
    CPoint at;
    ::GetCursorPos(&at);
    ++m_nContextMenus;
    CWnd* owner = CWnd::FromHandle(KvViewFrameWindow());
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, owner != nullptr ? owner : this);
    KvViewState& state = TheViewState();
    state.clickGuardArmed = TRUE;
    state.clickGuardTick = GetTickCount();
}

// The middle press has no handler of its own: were it to close an open
// reference list, its release would open the list again at once (the popup
// step opens one whenever none is open), so a middle click could never close
// it. The release's popup step closes an open list instead.
void CLentraxView::OnMButtonUp(UINT flags, CPoint point)
{
    const CPoint scrolled = ClientToScrolled(point);
    CDoublePoint world = DeviceToWorld(scrolled);
    if (CPDFuncManager::OnMiddleButtonUp(flags, scrolled.x, scrolled.y, &world) == 0)
        ShowDeviceReferencePopup();
    CScrollView::OnMButtonUp(flags, point);
}

// ---- cursor ----

BOOL CLentraxView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (KvSendToViewFrame(FM_APP_IN_FRONT) == 0 || TheViewState().activeView != this) {
        InputSetCursor(0);
        return TRUE;
    }
    if (m_bJumpMode) {
        InputSetCursor(IDC_KV_JUMP_MODE);
    } else if (m_bPanMode) {
        InputSetCursor(IDC_KV_SCROLL_MODE);
    } else if (KvSendToViewFrame(FM_GET_ACTIVE_VIEW) != 0 &&
               KvSendToViewFrame(FM_GET_ACTIVE_VIEW) != reinterpret_cast<LRESULT>(this)) {
        InputSetCursor(0);
    } else if (m_nZoomDrag != 0) {
        InputSetCursor(IDC_KV_ZOOM_DRAG);
    } else if (m_bOnLineNumber) {
        InputSetCursor(IDC_KV_GRID_POINT);
    } else {
        CPoint p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        p = ClientToScrolled(p);
        CPDFuncManager::SetCursor(&p);
    }
    (void)wnd;
    (void)hitTest;
    (void)message;
    return TRUE;
}

// ---- tracking ----

// TrackMouse: LentraxViewTracking.cpp.

void CLentraxView::RefreshRubberBandPoints()
{
    CRubberBand* band = CPDFuncManager::GetRubberBand();
    if (band == nullptr)
        return;
    const CPoint scroll = GetScrollPosition();
    const int count = band->m_nCount < kRubberBandPointCapacity ? band->m_nCount : kRubberBandPointCapacity;
    for (int i = 0; i < count; ++i) {
        const CPoint p = WorldToDevice(band->m_ptWorld[i]);
        band->m_ptClient[i] = CPoint(p.x - scroll.x, p.y - scroll.y);
    }
}
