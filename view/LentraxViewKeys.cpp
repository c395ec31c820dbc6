// The view's keys, scroll bars, size and background; the drawing-command
// launchers; and the internal commands by which the input controls report
// Ctrl, Shift, Alt and Escape.

#include "view/LentraxView.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "common/ShortcutText.h"
#include "view/ViewEditHost.h"
#include "view/ViewFeedbackSources.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "view/FollowMouseWnd.h"
#include "view/ViewHost.h"
#include "view/ViewInputMessages.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"
#include "settings/ProgramSettings.h"

namespace {

// A row takes a command id to its group and tool. A negative kind stands for a launcher that
// selects its group without choosing a tool; 33083 is the one such row.
struct KvLauncher {
    UINT id;
    int type;
    int kind;
};

// Every launcher of a drawing command: its group (type) and tool (kind).
constexpr KvLauncher kKeyLaunchers[] = {
    {32822, 1, 0}, {32823, 1, 1}, {32904, 1, 2}, {32824, 1, 3}, {32825, 1, 4}, {32832, 1, 5}, {32836, 1, 6},
    {32880, 1, 7}, {32838, 1, 8}, {32841, 1, 9}, {32842, 1, 10},
    {32827, 2, 0}, {32828, 2, 1}, {32830, 2, 2},
    {32826, 3, 0}, {32831, 3, 1}, {32888, 3, 2}, {32833, 3, 3}, {32834, 3, 4}, {32835, 3, 5}, {32839, 3, 6},
    {32911, 3, 7}, {32912, 3, 8}, {32913, 3, 9},
    {33059, 4, 0}, {33060, 4, 1}, {33061, 4, 2}, {33338, 4, 3}, {33339, 4, 4}, {33063, 4, 5}, {33232, 4, 6},
    {32843, 5, 0}, {32846, 5, 1}, {32849, 5, 4}, {32879, 5, 5}, {33228, 5, 6}, {33230, 5, 7}, {33643, 5, 8},
    {33715, 5, 0}, {33716, 5, 0},
    {32881, 6, 0}, {32897, 6, 1}, {32898, 6, 2}, {32882, 6, 3},
    {33080, 7, 0}, {33082, 7, 1}, {33336, 7, 2}, {33083, 7, -1},
    {33129, 9, 0}, {32883, 10, 0},
    {33114, 8, 0}, {33371, 8, 1}, {33372, 8, 2}, {33373, 8, 3}, {33116, 8, 4}, {33335, 8, 5},
    {33352, 11, 0}, {33353, 11, 1}, {33393, 11, 2}, {33593, 11, 3}, {33596, 11, 4}, {33607, 11, 5},
    {33619, 11, 6}, {33628, 11, 7}, {33664, 11, 8}, {33885, 11, 9},
    {33056, 12, 0}, {33057, 12, 1}, {33090, 12, 2}, {33091, 12, 3}, {33903, 12, 4}, {33904, 12, 5},
    {33580, 12, 6}, {33576, 12, 7},
};

// The command id each group reports to the main frame.
constexpr UINT kKeyGroupIds[] = {0, 32799, 32829, 32800, 32815, 32816, 32885, 33084, 33115, 33128, 32817, 33351, 33055};

// Looks up from id to tool only. The reverse is not unique: 32843, 33715 and 33716 all give group
// 5, tool 0. The result points into the constant table, so callers need not free it, and it is
// null for an id that is no launcher.
const KvLauncher* KeyFindLauncher(UINT id)
{
    for (const KvLauncher& l : kKeyLaunchers)
        if (l.id == id)
            return &l;
    return nullptr;
}

// The result is the interrupt type handed to StartInterruptTool. Callers rely on -1 for an id
// outside this list.
int KeyInterruptTypeOf(UINT id)
{
    switch (id) {
    case 33066: return 7;
    case 33067: return 8;
    case 33068: return 9;
    case 33590: return 10;
    case 33159: return 11;
    default: return -1;
    }
}

// The previous-state bit of a key message's flags (bit 30 of lParam).
constexpr UINT kKeyWasDown = 0x4000;

// Edit modes of the select command whose drag the modifier keys change:
// Mirror and Mirror Copy pick their axis from an element while Ctrl is
// held; the dimension value and end-point diameter moves keep to one axis.
bool KeyIsMirrorMode(int mode)
{
    return mode == 4 || mode == 5;
}

bool KeyIsAxisMoveMode(int mode)
{
    return mode == 20 || mode == 30;
}

// Sends the message Windows would send for a mouse move over the client area, so the cursor shape
// is chosen again after a key changes the mode, without waiting for the mouse to move.
void KeySendSetCursor(CWnd* view)
{
    view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

} // namespace

// ---- keys ----

void CLentraxView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The frame sees the key first. A nonzero answer ends the handling here, so neither the tool
    // manager, the switch below nor the base class gets the key. During a zoom drag the frame is
    // not asked.
    if (m_nZoomDrag == 0 && KvSendToViewFrame(FM_USER_SHORTCUT, key) != 0)
        return;
    CPDFuncManager::OnKeyDown(key, flags);
    switch (key) {
    // The commands in this group are posted and run after this handler has returned, whereas the
    // arrows and modifiers below are sent and finish before the base class gets the key.
    case VK_RETURN: PostMessage(WM_COMMAND, ID_VIEW_ENTER_GRID_POINT, 0); break;
    case VK_PAUSE: PostMessage(WM_COMMAND, ID_VIEW_DECIDE, 0); break;
    case VK_PRIOR: PostMessage(WM_COMMAND, ID_VIEW_PAGE_UP, 0); break;
    case VK_NEXT: PostMessage(WM_COMMAND, ID_VIEW_PAGE_DOWN, 0); break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: SendMessage(VM_CIRCUIT_ARROW, key, 0); break;
    // The releases come through WM_KEYUP; a held key's repeats are no new press.
    case VK_CONTROL:
        // The flags are the high word of lParam, so bit 30 shows up here as bit 14, which is
        // 0x4000. Only the first key-down of a held Ctrl passes this test.
        if ((flags & kKeyWasDown) == 0)
            SendMessage(WM_COMMAND, ID_VIEW_CTRL_DOWN, 0);
        break;
    case VK_SHIFT:
        if ((flags & kKeyWasDown) == 0)
            SendMessage(WM_COMMAND, ID_VIEW_SHIFT_DOWN, 0);
        break;
    default: break;
    }
    CScrollView::OnKeyDown(key, repeat, flags);
}

void CLentraxView::OnSysKeyDown(UINT key, UINT repeat, UINT flags)
{
    // F10 also arrives as a system key without Alt held; the high bit of the key state keeps it
    // away from OnAltKey.
    if ((::GetKeyState(VK_MENU) & 0x8000) != 0)
        OnAltKey(key);
    // With Alt held, Windows delivers the arrows here and not to OnKeyDown, so they have to be
    // forwarded from both handlers.
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)
        SendMessage(VM_CIRCUIT_ARROW, key, 0);
    CScrollView::OnSysKeyDown(key, repeat, flags);
}

// ---- scrolling, size, background ----

void CLentraxView::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // The band must be erased before the base class moves the content, while it is still where it
    // was drawn. Its points are refreshed only after the move, when the new scroll position is
    // known.
    SendMessage(VM_BAND_ERASE, 0, 0);
    CScrollView::OnHScroll(code, pos, bar);
    RefreshRubberBandPoints();
    SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
    ViewHost().SyncViewScroll(this);
    ReportVisibleArea();
}

void CLentraxView::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // Same order as in OnHScroll: erase, scroll, refresh the points, then the follow-up and the
    // reports of the new position.
    SendMessage(VM_BAND_ERASE, 0, 0);
    CScrollView::OnVScroll(code, pos, bar);
    RefreshRubberBandPoints();
    SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
    ViewHost().SyncViewScroll(this);
    ReportVisibleArea();
}

// Moves by tenths of a page; a negative count moves up. The tenth is a whole-number division done
// first, so with a page of 605 and a count of 3 the step is 3 * 60 = 180, and a page below 10
// gives no movement.
LRESULT CLentraxView::ScrollDownBy(int tenths)
{
    SendMessage(VM_BAND_ERASE, 0, 0);
    int mode = 0;
    SIZE total{};
    SIZE page{};
    SIZE line{};
    GetDeviceScrollSizes(mode, total, page, line);
    const CPoint pos = GetScrollPosition();
    ScrollToPosition(CPoint(pos.x, pos.y + tenths * (page.cy / 10)));
    Invalidate(TRUE);
    RefreshRubberBandPoints();
    return SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
}

LRESULT CLentraxView::ScrollUpBy(int tenths)
{
    return ScrollDownBy(-tenths);
}

// Compares in screen coordinates against the whole window, scroll bars and borders included. An
// unavailable cursor position counts as outside.
int CLentraxView::IsCursorInWindow()
{
    CPoint p;
    if (!TheFeedbackSources().cursorPos(&p))
        return 0;
    CRect r;
    GetWindowRect(&r);
    return r.PtInRect(p) ? 1 : 0;
}

void CLentraxView::OnSize(UINT type, int cx, int cy)
{
    CScrollView::OnSize(type, cx, cy);
    // Scroll bars coming and going change the client but not the window;
    // the fit that showed them has already allowed for them.
    CRect outer;
    GetWindowRect(&outer);
    const bool windowResized = outer.Size() != m_sizeOuter;
    // Stored even when the block below is skipped, so the next size message is compared with the
    // size the window really had last. After a minimise, the restore therefore counts as a resize.
    m_sizeOuter = outer.Size();
    // A minimised window reports a client of 0 by 0 and must not overwrite the extents. Zero
    // extents in m_wofp mean there is nothing to adjust yet.
    if (windowResized && m_pPage != nullptr && cx > 0 && cy > 0 && m_wofp.cx != 0 && m_wofp.cy != 0) {
        m_wofp.right = DeviceLengthToWorld(cx);
        m_wofp.top = DeviceLengthToWorld(cy, TRUE);
        m_wofp.cx = m_wofp.vx = static_cast<DWORD>(cx);
        m_wofp.cy = m_wofp.vy = static_cast<DWORD>(cy);
        ReportVisibleArea();
    }
}

BOOL CLentraxView::OnEraseBkgnd(CDC* pDC)
{
    // The paint draws the background; the cursor mark is drawn again after it.
    if (m_bCursorMarkShown) {
        m_bCursorMarkShown = 0;
        m_bRedrawCursorMark = 1;
    }
    // A preview with nothing to show takes the face of the dialog it sits in;
    // the paint draws nothing for it.
    if (m_bPreview && !m_bPreviewContent && pDC != nullptr) {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
        // TRUE tells Windows the background is done; the FALSE below leaves it marked as still to
        // be erased.
        return TRUE;
    }
    return FALSE;
}

// ---- symbol-number input ----

void CLentraxView::StartSymbolNumberInput()
{
    // Only a chosen electric-circuit command asks for symbol numbers, and
    // the main program never chooses one (its type stays 0).
    if (TheProgramSettings().circuit.symbolnbInput == 0 || CPDFuncManager::IsInterruptActive() ||
        CPDFuncManager::GetFuncType() != 12 || CPDFuncManager::HasInput() != 0 || !m_bOnLineNumber)
        return;
    // Type 24 is how EndSymbolNumberInput and OnCtrlPressed recognise this input. It is started
    // without a page, unlike the other interrupts this view launches here.
    CPDFuncManager::StartInterruptTool(this, nullptr, 24, 0, 0, 0, 1.0);
}

void CLentraxView::EndSymbolNumberInput()
{
    // Ends the request only while it has no input; once input has begun, it stays until something
    // else ends it.
    if (CPDFuncManager::GetInterruptType() == 24 && CPDFuncManager::HasInput() == 0) {
        CPDFuncManager::Cancel();
        SetFocus();
    }
}

void CLentraxView::OnSymbolNumberInput()
{
    StartSymbolNumberInput();
}

// ---- launchers ----

void CLentraxView::OnDataSelection()
{
    m_bCursorMarkShown = 0;
    // Type 0 is data selection, the state OnUpdateDataSelection checks for.
    CPDFuncManager::SetFuncType(this, m_pPage, 0);
    PostMessage(VM_COMMAND_GROUP_MENU, ID_VIEW_DATA_SELECTION, 0);
}

void CLentraxView::OnUpdateDataSelection(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(CPDFuncManager::GetFuncType() == 0 ? 1 : 0);
    cmdUI->Enable(TRUE);
}

// Returns FALSE only for an id that is neither a group command nor in the launcher table. Example:
// 32849 selects group 5, then tool 4, and reports 32816, the entry at index 5 of the group ids.
BOOL CLentraxView::OnLaunchDrawCommand(UINT id)
{
    if (id == ID_VIEW_LINE_GROUP || id == ID_VIEW_ARC_GROUP || id == ID_VIEW_TEXT_GROUP) {
        const int type = id == ID_VIEW_LINE_GROUP ? 1 : id == ID_VIEW_ARC_GROUP ? 3 : 4;
        CPDFuncManager::SetFuncType(this, m_pPage, type);
        // The first idle step refreshes the command states, so bars already show the new group
        // when the posted menu message is handled.
        if (CWinApp* app = AfxGetApp())
            app->OnIdle(0);
        PostMessage(VM_COMMAND_GROUP_MENU, id, 0);
        return TRUE;
    }
    const KvLauncher* l = KeyFindLauncher(id);
    if (l == nullptr)
        return FALSE;
    // The group has to be set before the tool, because tool numbers restart in each group: kind 0
    // alone does not say which tool is meant.
    CPDFuncManager::SetFuncType(this, m_pPage, l->type);
    // Hatching Setting selects the group and edits the hatching settings.
    if (l->kind < 0) {
        if (id == ID_VIEW_HATCH_SETTINGS)
            ViewEditHost().EditHatchSettings();
        return TRUE;
    }
    CPDFuncManager::SetFuncKind(this, m_pPage, l->kind);
    // The circuit commands start from the cross-point shapes kept for them.
    if (l->type == 12)
        KvCommandHost().RestoreBarComboSelections();
    // The type indexes the group ids directly, so a new type in the launcher table needs its own
    // entry at that position.
    KvSendToViewFrame(FM_COMMAND_GROUP, kKeyGroupIds[l->type]);
    return TRUE;
}

void CLentraxView::OnUpdateLaunchDrawCommand(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    const UINT id = cmdUI->m_nID;
    int type = 0;
    // -2 marks a group command, which is checked for any tool of its group. It must differ from
    // the -1 in the table, which is compared with the current tool like any other kind.
    int kind = -2;
    if (id == ID_VIEW_LINE_GROUP || id == ID_VIEW_ARC_GROUP || id == ID_VIEW_TEXT_GROUP) {
        type = id == ID_VIEW_LINE_GROUP ? 1 : id == ID_VIEW_ARC_GROUP ? 3 : 4;
    } else if (const KvLauncher* l = KeyFindLauncher(id)) {
        type = l->type;
        kind = l->kind;
    }
    const BOOL inGroup = CPDFuncManager::GetFuncType() == type;
    cmdUI->SetCheck(inGroup && (kind == -2 || CPDFuncManager::GetFuncKind() == kind) ? 1 : 0);
    // Only the ids and the group tested from here on get an explicit enable state; the other
    // launchers have just their check mark set.
    if (type == 6 && id == 32882)
        cmdUI->Enable(KvSendToViewFrame(FM_BALLOON_BLOCKED) == 0);
    else if (type == 11 && id == 33628)
        cmdUI->Enable(GetDocKind() == 1 && !IsOldVersionDocument() && m_pPage != nullptr &&
                      m_pPage->m_PageInfo.pageKind != 1);
    else if (type == 11 && id == 33664)
        cmdUI->Enable(GetDocKind() == 1);
    else if (type == 12)
        cmdUI->Enable(GetDocKind() == 1);
}

void CLentraxView::OnLaunchInterrupt(UINT id)
{
    const int type = KeyInterruptTypeOf(id);
    if (type < 0)
        return;
    // A selection held by data selection is dropped before the interrupt starts. Type 11 keeps it,
    // and so does a launch while another interrupt is active.
    if (type != 11 && CPDFuncManager::GetFuncType() == 0 && CPDFuncManager::HasSelection() != 0 &&
        !CPDFuncManager::IsInterruptActive())
        CPDFuncManager::Cancel();
    CPDFuncManager::StartInterruptTool(this, m_pPage, type, 0, 0, 0, 1);
}

void CLentraxView::OnUpdateLaunchInterrupt(CCmdUI* cmdUI)
{
    const int type = KeyInterruptTypeOf(cmdUI->m_nID);
    cmdUI->SetCheck(CPDFuncManager::GetInterruptType() == type ? 1 : 0);
    // Type 11 needs a page whose reference area has columns or rows switched on.
    if (type == 11)
        cmdUI->Enable(m_pPage != nullptr && (m_pPage->m_RefArea.columnsOn != 0 || m_pPage->m_RefArea.rowsOn != 0));
}

void CLentraxView::OnDecide()
{
    if (CPDFuncManager::CanDecide() == 0)
        return;
    CClientDC dc(this);
    // Gives the device context the view's mapping and scroll origin before the tool uses it.
    OnPrepareDC(&dc);
    CDoublePoint origin(0, 0);
    // The point passed is a fixed 0,0, not the cursor position; CanDecide has already confirmed
    // that the command can be decided.
    CPDFuncManager::OnPoint(&origin, &dc, 1);
    SetFocus();
}

void CLentraxView::OnUpdateDecide(CCmdUI* cmdUI)
{
    cmdUI->Enable(CPDFuncManager::CanDecide() != 0);
}

// ---- modifier keys and Escape ----

void CLentraxView::OnCtrlPressed()
{
    // Covers a drawing command that is not interrupted, and the symbol-number interrupt. With
    // input under way the tool gets the key; without input, Ctrl switches to interrupt 1 for as
    // long as it is held.
    if ((!CPDFuncManager::IsInterruptActive() && CPDFuncManager::GetFuncType() != 0) ||
        CPDFuncManager::GetInterruptType() == 24) {
        if (CPDFuncManager::HasInput() != 0) {
            CPDFuncManager::OnCtrlDown();
        } else {
            CPDFuncManager::Cancel();
            ShowCrosshair(FALSE);
            // OnCtrlReleased ends this interrupt by its type, and only if it has received no input
            // by then.
            CPDFuncManager::StartInterruptTool(this, m_pPage, 1);
            KeySendSetCursor(this);
        }
        return;
    }
    if (CPDFuncManager::IsDragging() != 0) {
        const int mode = CPDFuncManager::GetEditMode();
        CRubberBand* band = CPDFuncManager::GetRubberBand();
        // Once the flag is set, another press in the same mode matches none of these branches and
        // changes nothing.
        if (!m_bCrosshairPlus && mode <= 0) {
            m_bCrosshairPlus = 1;
            Invalidate(FALSE);
        } else if (KeyIsMirrorMode(mode) && band != nullptr) {
            SendMessage(VM_BAND_ERASE, 1, 0);
            // OnCtrlReleased restores the band only if it finds this flag set, so a release
            // without a matching press does nothing in the mirror modes.
            band->m_bHidden = 1;
            KeySendSetCursor(this);
            if (CPDFunc* tool = CPDFuncManager::GetActiveTool())
                tool->Start();
        } else if (KeyIsAxisMoveMode(mode) && band != nullptr) {
            // The erase comes before the flag changes, so it meets the band as it was drawn; the
            // follow-up then works with the new restriction.
            SendMessage(VM_BAND_ERASE, 0, 0);
            band->m_bAcross = 1;
            SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
        }
        // While something is dragged, the key stops here and does not reach the manager's own Ctrl
        // handling.
        return;
    }
    CPDFuncManager::OnCtrlDown();
}

void CLentraxView::OnCtrlReleased()
{
    // The branches that do not return share the follow-up at the end: ending interrupt 1 and
    // lifting the axis restriction.
    if (CPDFuncManager::GetInterruptType() == 1 && CPDFuncManager::HasInput() == 0) {
        CPDFuncManager::EndInterruptTool();
        KeySendSetCursor(this);
    } else if (m_bCrosshairPlus) {
        // Tested before IsDragging, so the flag is also cleared when the drag ended while Ctrl was
        // still held.
        m_bCrosshairPlus = 0;
        Invalidate(FALSE);
        return;
    } else if (CPDFuncManager::IsDragging() == 0) {
        CPDFuncManager::OnCtrlUp();
        return;
    } else {
        const int mode = CPDFuncManager::GetEditMode();
        CRubberBand* band = CPDFuncManager::GetRubberBand();
        if (KeyIsMirrorMode(mode)) {
            if (band == nullptr || band->m_bHidden == 0)
                return;
            // The flag is cleared before the follow-up so that it finds the band visible again.
            // The active tool is started anew on release just as on press.
            band->m_bHidden = 0;
            KeySendSetCursor(this);
            SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
            if (CPDFunc* tool = CPDFuncManager::GetActiveTool())
                tool->Start();
            return;
        }
        if (!KeyIsAxisMoveMode(mode) || band == nullptr)
            return;
        SendMessage(VM_BAND_ERASE, 0, 0);
        band->m_bAcross = 0;
    }
    SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
}

void CLentraxView::OnShiftPressed()
{
    // Only the press depends on the cursor's place. OnShiftReleased has no such test, so a mode
    // entered here can be left with the cursor outside the window.
    if (!IsCursorInWindow())
        return;
    if (SendMessage(VM_CIRCUIT_SNAP_ALLOWED, 0, 0) != 0) {
        SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
        KeySendSetCursor(this);
        return;
    }
    const int type = CPDFuncManager::GetFuncType();
    const int kind = CPDFuncManager::GetFuncKind();
    const int interrupt = CPDFuncManager::GetInterruptType();
    // These two tools ignore a Shift press unless interrupt 1 is running.
    if (type == 5 && (kind == 6 || kind == 7) && interrupt != 1)
        return;
    // Before its first point this tool only needs its cursor refreshed; on release the manager is
    // told as well.
    if (type == 8 && kind == 4 && CPDFuncManager::GetPointCount() == 0) {
        KeySendSetCursor(this);
        return;
    }
    if (CPDFuncManager::HasInput() == 0) {
        // Jump mode is entered only without input and hides the crosshair; the matching branch in
        // OnShiftReleased clears it and shows the crosshair again.
        m_bJumpMode = 1;
        ShowCrosshair(FALSE);
        KeySendSetCursor(this);
    } else if (interrupt == 0) {
        // Shift during a placement moves the symbol's origin meanwhile.
        m_bOriginByShift = 1;
        SendMessage(VM_BAND_ERASE, 0, 0);
        // m_bOriginByShift records that Shift began this interrupt. OnShiftReleased cancels
        // interrupt 4 only with that flag set, so one launched in another way survives a Shift
        // release.
        CPDFuncManager::StartInterruptTool(this, m_pPage, 4);
        // The frame answers with the bar's pointer as the message result. A missing bar, or one
        // without a window, is skipped.
        if (auto* bar = reinterpret_cast<CWnd*>(KvSendToViewFrame(FM_NUMERIC_INPUT_BAR));
            bar != nullptr && bar->GetSafeHwnd() != nullptr)
            KvCommandHost().ShowInput(bar, 0);
        KeySendSetCursor(this);
    } else if (interrupt == 3) {
        KeySendSetCursor(this);
    } else if (CPDFuncManager::IsDragging() != 0 && CPDFuncManager::GetRubberBand() != nullptr) {
        if (KeyIsAxisMoveMode(CPDFuncManager::GetEditMode())) {
            SendMessage(VM_BAND_ERASE, 0, 0);
            // Shift and Ctrl keep separate flags, m_bAlong and m_bAcross, so releasing one key
            // leaves the other's restriction in place.
            CPDFuncManager::GetRubberBand()->m_bAlong = 1;
            SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
        } else if (CPDFunc* tool = CPDFuncManager::GetActiveTool()) {
            tool->OnShiftDown();
        }
    } else {
        CPDFuncManager::OnShiftDown();
    }
}

void CLentraxView::OnShiftReleased()
{
    // The branch is chosen from the state at release, in nearly the same order as in
    // OnShiftPressed.
    if (SendMessage(VM_CIRCUIT_SNAP_ALLOWED, 0, 0) != 0) {
        SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
        KeySendSetCursor(this);
    } else if (CPDFuncManager::GetFuncType() == 8 && CPDFuncManager::GetFuncKind() == 4 &&
               CPDFuncManager::GetPointCount() == 0) {
        KeySendSetCursor(this);
        CPDFuncManager::OnShiftUp();
    } else if (CPDFuncManager::HasInput() == 0) {
        m_bJumpMode = 0;
        KeySendSetCursor(this);
        ShowCrosshair(TRUE);
    } else if (CPDFuncManager::GetInterruptType() == 4 && m_bOriginByShift) {
        // Cleared before the cancel, so the flag no longer claims an interrupt that is being
        // ended.
        m_bOriginByShift = 0;
        CPDFuncManager::Cancel();
    } else if (CPDFuncManager::GetInterruptType() == 3) {
        KeySendSetCursor(this);
    } else if (CPDFuncManager::IsDragging() != 0 && CPDFuncManager::GetRubberBand() != nullptr) {
        if (KeyIsAxisMoveMode(CPDFuncManager::GetEditMode())) {
            SendMessage(VM_BAND_ERASE, 0, 0);
            CPDFuncManager::GetRubberBand()->m_bAlong = 0;
            SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
        } else if (CPDFunc* tool = CPDFuncManager::GetActiveTool()) {
            tool->OnShiftUp();
        }
    } else {
        CPDFuncManager::OnShiftUp();
    }
}

void CLentraxView::OnAltPressed()
{
    // The tool learns of Alt first; the cursor is then chosen for the new state without waiting
    // for a mouse move.
    CPDFuncManager::OnAltDown();
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    // GetCursorPos gives screen coordinates. The manager is given the position with the scroll
    // offset added, after the conversion to client coordinates.
    p = ClientToScrolled(p);
    CPDFuncManager::SetCursor(&p);
}

void CLentraxView::OnAltReleased()
{
    CPDFuncManager::OnAltUp();
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    p = ClientToScrolled(p);
    CPDFuncManager::SetCursor(&p);
}

void CLentraxView::OnEscapeKey()
{
    // Each press undoes one layer, tried in this order: zoom drag, pan mode, command input, marks,
    // full screen.
    if (m_nZoomDrag != 0) {
        m_nZoomDrag = 0;
        m_bLButtonDown = 0;
        // The drag's own band goes; the command's band set aside comes back
        // at the release.
        SendMessage(VM_BAND_DROP, 1, 0);
        KeySendSetCursor(this);
        return;
    }
    if (m_bPanMode) {
        m_bPanMode = 0;
        return;
    }
    if (CPDFuncManager::HasInput() != 0) {
        ShowCrosshair(FALSE);
        EraseCursorTip(nullptr);
        KvViewState& state = TheViewState();
        if (CPDFuncManager::EscapeCancels() == 0) {
            // Read before Back, which may change the state; whether to post the table command
            // depends on how things stood when Escape was pressed.
            const BOOL table = state.createTableRunning;
            const int back = CPDFuncManager::Back();
            if (back != 0)
                ShowCrosshair(TRUE);
            if (table)
                PostMessage(WM_COMMAND, ID_VIEW_CREATE_TABLE, 0);
            // Nonzero from Back ends the handling with the crosshair shown, and so does nonzero
            // from Cancel below. Zero from either goes on to StartSymbolNumberInput, which makes
            // its own tests.
            if (back != 0)
                return;
        } else if (CPDFuncManager::Cancel() != 0) {
            ShowCrosshair(TRUE);
            return;
        }
        StartSymbolNumberInput();
        return;
    }
    if (m_nMarkers > 0) {
        SendMessage(WM_COMMAND, ID_VIEW_CLEAR_MARKS, 0);
        return;
    }
    // The test keeps Escape from sending the full-screen command when the window is in its normal
    // state.
    if (ViewHost().IsFullScreen())
        KvSendToViewFrame(WM_COMMAND, ID_FRAME_FULL_SCREEN);
}

// ---- rubber band and tracking commands ----

void CLentraxView::OnReprojectRubberBand()
{
    RefreshRubberBandPoints();
}

void CLentraxView::OnTrackAtCursor()
{
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    // TrackMouse gets plain client coordinates; the scroll offset is not added as it is in the Alt
    // handlers.
    TrackMouse(p);
}

void CLentraxView::OnEraseCursorTipCommand()
{
    EraseCursorTip(nullptr);
    // The window is hidden, not destroyed, so m_pFollowWnd remains usable. The object may exist
    // without a window, hence the second test.
    if (m_pFollowWnd != nullptr && m_pFollowWnd->GetSafeHwnd() != nullptr)
        m_pFollowWnd->ShowWindow(SW_HIDE);
}
