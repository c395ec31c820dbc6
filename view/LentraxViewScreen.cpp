// The Screen menu, the page's grid and origin settings, the page-jump
// commands, the display switches, the wheel, the timer and the key release.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/PDFunc.h"
#include "commands/RubberBand.h"
#include "common/NumberText.h"
#include "common/ShortcutText.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"
#include "view/GridDialog.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewInputMessages.h"
#include "view/ViewScreenCommands.h"

namespace {

// OnTimer runs TimerTick for this id alone; a timer with another id reaches only the base class.
constexpr UINT_PTR kScreenTimerId = 12;
// While an interrupt tool of this type runs, TimerTick does not pull the keyboard focus back to
// the view.
constexpr int kSymbolNumberInterrupt = 24;
// Added on all four sides by OnFiguresGeneralView: an extent from 0 to 100 is shown as -20 to 120.
constexpr double kFiguresMargin = 20.0;

// The renderer's origin mark, asked for before and after a grid or origin change.
void ScreenOriginMark(CLentraxView* view)
{
    // Without a window there is no client area to draw on, so a grid or origin change goes on
    // without the mark.
    if (view->GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(view);
    CEntityRenderer(view).DrawOriginMark(&dc, 1, 1);
}

}  // namespace

// A beep function set in the feedback sources takes the place of the system sound; MessageBeep is
// called only when none is set.
void KvViewBeep(UINT type)
{
    KvFeedbackSources& s = TheFeedbackSources();
    if (s.beep)
        s.beep(type);
    else
        ::MessageBeep(type);
}

// The text command (type 4, kinds 0 and 1) keeps a band on the page; it is
// ended and erased before a zoom or the scroll mode takes the pointer.
void CLentraxView::EndTextCommandBand()
{
    // The message is sent, not posted, so the band has been dealt with before the caller starts
    // its own tool or mode.
    const int kind = CPDFuncManager::GetFuncKind();
    if (CPDFuncManager::GetFuncType() == 4 && (kind == 0 || kind == 1))
        SendMessage(VM_BAND_DROP, 1, 0);
}

void CLentraxView::OnRangeMagnify()
{
    EndTextCommandBand();
    // Type 2 is the value OnUpdateRangeMagnify compares with, so the menu check lasts as long as
    // this interrupt tool runs. The point zoom does the same with type 3.
    CPDFuncManager::StartInterruptTool(this, nullptr, 2, 0, 0, 0, 1.0);
}

void CLentraxView::OnUpdateRangeMagnify(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->SetCheck(CPDFuncManager::GetInterruptType() == 2 ? 1 : 0);
}

void CLentraxView::OnPointZoom()
{
    EndTextCommandBand();
    CPDFuncManager::StartInterruptTool(this, nullptr, 3, 0, 0, 0, 1.0);
}

void CLentraxView::OnUpdatePointZoom(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->SetCheck(CPDFuncManager::GetInterruptType() == 3 ? 1 : 0);
}

void CLentraxView::OnScrollMode()
{
    // Switched before WM_SETCURSOR is sent, because the cursor has to be chosen by the new mode.
    m_bPanMode = m_bPanMode ? 0 : 1;
    // The pointer takes the mode's shape now, not at the next move.
    if (GetSafeHwnd() != nullptr)
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Entering the mode ends the text command's band and stops here; the code below runs only when
    // the mode is left.
    if (m_bPanMode) {
        EndTextCommandBand();
        return;
    }
    // Leaving the mode sets a text command that is still current going again: the tool is
    // activated, started and given its input bar before its band is asked for anew.
    const int kind = CPDFuncManager::GetFuncKind();
    CPDFunc* tool = CPDFuncManager::GetActiveTool();
    if (CPDFuncManager::GetFuncType() == 4 && (kind == 0 || kind == 1) && tool != nullptr) {
        tool->Activate();
        tool->Start();
        tool->ShowInputBar();
        // The tool keeps its own view pointer, which need not be this view, so the message goes to
        // that one and only if it still has a window.
        if (CView* view = tool->m_pView; view != nullptr && view->GetSafeHwnd() != nullptr)
            view->SendMessage(WM_COMMAND, VC_BAND_REPROJECT, 0);
    }
}

void CLentraxView::OnUpdateScrollMode(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->SetCheck(m_bPanMode ? 1 : 0);
}

void CLentraxView::OnPreviousScreen()
{
    ZoomPrevious();
}

void CLentraxView::OnUpdatePreviousScreen(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nPrevWindowCount != 0);
}

void CLentraxView::OnPageGeneralView()
{
    if (m_pPage != nullptr)
        InitPageWindow(m_pPage, FALSE);
}

void CLentraxView::OnFiguresGeneralView()
{
    if (m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return;
    // A null extent is tested before the margin is added; afterwards it would look like a real
    // rectangle 40 units wide.
    CDoubleRect r = GetEntitiesExtent(m_pPage->m_pList);
    if (r.IsRectNULL())
        return;
    // The margin widens the rectangle only if x1 and y1 are the smaller corner values.
    r.NormalizeRect();
    CDoublePoint low(r.x1 - kFiguresMargin, r.y1 - kFiguresMargin);
    CDoublePoint high(r.x2 + kFiguresMargin, r.y2 + kFiguresMargin);
    // Both corners are locals passed by address, so this must stay a SendMessage: a posted message
    // would be handled after they are gone.
    SendMessage(VM_ZOOM_RECT, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
}

void CLentraxView::OnRedraw()
{
    Invalidate(TRUE);
}

// Common end of the grid and origin commands. The caption is refreshed even when there is no page
// to mark.
void CLentraxView::MarkPageChanged()
{
    if (m_pPage != nullptr)
        m_pPage->SetModified(1);
    UpdateCaption();
}

void CLentraxView::OnGridDisplay()
{
    // The mark is drawn once under the old grid state and once under the new one, so the switch
    // has to stay between the two calls.
    ScreenOriginMark(this);
    m_bGrid = m_bGrid ? 0 : 1;
    TheProgramSettings().grid.disp = m_bGrid;
    ScreenOriginMark(this);
    EraseCursorTip(nullptr);
    Invalidate(TRUE);
    MarkPageChanged();
}

void CLentraxView::OnUpdateGridDisplay(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->SetCheck(m_bGrid ? 1 : 0);
}

// Works in two halves after OK. Pitches, margin and grid display belong to the page, so a change
// marks it modified; colours and line style belong to the program settings and only cause a
// repaint.
void CLentraxView::OnGridSetting()
{
    CProgramSettings& settings = TheProgramSettings();
    CGridDialog dlg(this);
    // The dialog edits these numbers as text; TextValue turns them back into doubles after OK.
    FormatDecimalMinDigits(m_dGridPitchX, dlg.m_strPitchX, 0);
    FormatDecimalMinDigits(m_dGridPitchY, dlg.m_strPitchY, 0);
    FormatDecimalMinDigits(m_dGridOriginOffset, dlg.m_strMargin, 0);
    dlg.m_bGridDisplay = m_bGrid ? 1 : 0;
    dlg.m_dottedColor = static_cast<COLORREF>(settings.color.gridline);
    dlg.m_solidColor = static_cast<COLORREF>(settings.color.solidGridLine);
    dlg.m_frameColor = static_cast<COLORREF>(settings.color.gridFrame);
    dlg.m_axisColor = static_cast<COLORREF>(settings.color.gridAxis);
    dlg.m_nLineStyle = settings.color.gridMethod ? 1 : 0;
    // Up to here only the dialog's own members were written, so a cancel leaves view and settings
    // as they were.
    if (dlg.DoModal() != IDOK)
        return;
    const double pitchX = CGridDialog::TextValue(dlg.m_strPitchX);
    const double pitchY = CGridDialog::TextValue(dlg.m_strPitchY);
    const double margin = CGridDialog::TextValue(dlg.m_strMargin);
    const int shown = dlg.m_bGridDisplay ? 1 : 0;
    // The page is marked changed only if at least one value differs; pressing OK without an edit
    // should not make it modified.
    if (pitchX != m_dGridPitchX || pitchY != m_dGridPitchY || margin != m_dGridOriginOffset || shown != m_bGrid) {
        ScreenOriginMark(this);
        m_dGridPitchX = pitchX;
        m_dGridPitchY = pitchY;
        m_dGridOriginOffset = margin;
        m_bGrid = shown;
        // The program settings follow the view's values, so both have to be written together.
        settings.grid.pitchx = pitchX;
        settings.grid.pitchy = pitchY;
        settings.grid.binding = margin;
        settings.grid.disp = shown;
        ScreenOriginMark(this);
        Invalidate(TRUE);
        MarkPageChanged();
    }
    // The reference member points into the program settings, so assigning to value changes the
    // setting itself; key is its entry in the profile section COLOR.
    struct ColorKey {
        int& value;
        COLORREF chosen;
        const wchar_t* key;
    };
    ColorKey keys[] = {{settings.color.gridline, dlg.m_dottedColor, L"GRIDLINE"},
                       {settings.color.solidGridLine, dlg.m_solidColor, L"SOLIDGRIDLINE"},
                       {settings.color.gridFrame, dlg.m_frameColor, L"GRIDFRAME"},
                       {settings.color.gridAxis, dlg.m_axisColor, L"GRIDAXIS"}};
    bool looksChanged = false;
    CWinApp* app = AfxGetApp();
    for (ColorKey& k : keys) {
        // Unchanged colours are skipped, which spares both the profile write and the repaint.
        if (static_cast<COLORREF>(k.value) == k.chosen)
            continue;
        k.value = static_cast<int>(k.chosen);
        if (app != nullptr)
            app->WriteProfileInt(L"COLOR", k.key, k.value);
        looksChanged = true;
    }
    const int method = dlg.m_nLineStyle ? 1 : 0;
    if (method != settings.color.gridMethod) {
        settings.color.gridMethod = method;
        looksChanged = true;
    }
    // May follow the Invalidate above; Windows merges both into the same pending paint.
    if (looksChanged)
        Invalidate(TRUE);
}

void CLentraxView::OnUpdateGridSetting(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
}

// Choosing the mode already in force returns early, so the page is not marked changed. Mode 0 is
// the centre, 1 the lower left; 2 is the one OnUpdateOriginOptional checks.
void CLentraxView::SetGridOriginMode(int mode)
{
    if (m_nGridOriginMode == mode)
        return;
    ScreenOriginMark(this);
    m_nGridOriginMode = mode;
    ScreenOriginMark(this);
    MarkPageChanged();
}

void CLentraxView::OnOriginCenter()
{
    SetGridOriginMode(0);
}

void CLentraxView::OnOriginLowerLeft()
{
    SetGridOriginMode(1);
}

void CLentraxView::OnUpdateOriginCenter(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_nGridOriginMode == 0 ? 1 : 0);
}

void CLentraxView::OnUpdateOriginLowerLeft(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_nGridOriginMode == 1 ? 1 : 0);
}

void CLentraxView::OnOriginOptional()
{
    // The mode is not changed here; the command only starts interrupt tool 4.
    CPDFuncManager::StartInterruptTool(this, nullptr, 4, 0, 0, 0, 1.0);
}

void CLentraxView::OnUpdateOriginOptional(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    // A tool-bar button shows the running command, a menu item the mode.
    if (cmdUI->m_pMenu == nullptr && cmdUI->m_pOther != nullptr)
        cmdUI->SetCheck(CPDFuncManager::GetInterruptType() == 4 ? 1 : 0);
    else
        cmdUI->SetCheck(m_nGridOriginMode == 2 ? 1 : 0);
}

// ---- page jumps ----

int CLentraxView::GetDrawingPageCount() const
{
    // Read from the document header; without a document the count is 0, which also keeps the
    // next-page command disabled.
    const CLentraxDoc* doc = GetDocument();
    return doc != nullptr ? static_cast<int>(doc->m_ZbnHeader.pageCount) : 0;
}

void CLentraxView::OnTopPage()
{
    GoToPage(1);
}

void CLentraxView::OnLastPage()
{
    GoToPage(GetDrawingPageCount());
}

void CLentraxView::OnNextPage()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    // A result below 1 means no following page was found. Then the view goes to the next number:
    // from page 3 with a maximum of 10 it goes to page 4, while on page 10 it only beeps.
    const int next = FindNextPage(*doc, m_nPage, FALSE);
    if (next >= 1)
        GoToPage(next);
    else if (m_nPage == GetMaxPageCount())
        KvViewBeep(0xFFFFFFFF);
    else
        GoToPage(m_nPage + 1);
}

void CLentraxView::OnPreviousPage()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    // Unlike OnNextPage there is no fallback: with no earlier page found the view stays where it
    // is, without a beep.
    const int previous = FindNextPage(*doc, m_nPage, TRUE);
    if (previous >= 1)
        GoToPage(previous);
}

void CLentraxView::OnUpdateTopPage(CCmdUI* cmdUI)
{
    cmdUI->Enable(GetDocKind() == 1 && m_nPage > 1);
}

void CLentraxView::OnUpdateNextPage(CCmdUI* cmdUI)
{
    cmdUI->Enable(GetDocKind() == 1 && m_nPage < GetDrawingPageCount());
}

// ---- display switches ----

void CLentraxView::OnRectDisplay()
{
    // A reference into the settings, so the toggles below take effect at once for everything that
    // reads them.
    int& rect = TheProgramSettings().params.expressionrect;
    CRubberBand* band = CPDFuncManager::GetRubberBand();
    const int type = CPDFuncManager::GetInterruptType();
    // Only a band that may be on the page needs the erase and redraw: a drag or interrupt type 0
    // or 5, and a band whose mode is not 0. Otherwise switching the setting is enough.
    if ((CPDFuncManager::IsDragging() != 0 || type == 0 || type == 5) && band != nullptr && band->m_nMode != 0) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        EraseCursorTip(&dc);
        // The band is erased before the setting changes, so that it goes in the form it was drawn
        // in; the pointer move sent afterwards brings it back in the new form.
        band->Erase(&dc);
        rect = rect ? 0 : 1;
        SendMessage(WM_COMMAND, VC_POINTER_MOVE, 0);
        return;
    }
    rect = rect ? 0 : 1;
}

void CLentraxView::OnUpdateRectDisplay(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->SetCheck(TheProgramSettings().params.expressionrect ? 1 : 0);
}

void CLentraxView::OnFormatAssist()
{
    int& on = TheProgramSettings().config.dispFormatAssistdata;
    on = on ? 0 : 1;
    // Posted to the main frame, so the redraw runs after this command has returned.
    if (CWnd* frame = AfxGetMainWnd())
        frame->PostMessage(WM_COMMAND, ID_FRAME_REDRAW_ALL, 0);
}

void CLentraxView::OnUpdateFormatAssist(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(TheProgramSettings().config.dispFormatAssistdata ? 1 : 0);
    cmdUI->Enable(GetDocKind() == 1 && m_pFormat != nullptr);
}

// ---- window messages ----

int CLentraxView::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base class has to succeed first; -1 makes the window creation fail.
    if (CScrollView::OnCreate(lpcs) == -1)
        return -1;
    // Dropped data becomes an item of the page; a view that only prints
    // takes no drop.
    if (!m_bOutputOnly)
        RegisterOleDropTarget();
    return 0;
}

void CLentraxView::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    // Posted, so the release commands run after the base class has seen the key.
    if (key == VK_CONTROL)
        PostMessage(WM_COMMAND, ID_VIEW_CTRL_UP, 0);
    else if (key == VK_SHIFT)
        PostMessage(WM_COMMAND, ID_VIEW_SHIFT_UP, 0);
    CScrollView::OnKeyUp(key, repeat, flags);
}

BOOL CLentraxView::OnMouseWheel(UINT, short delta, CPoint)
{
    // Every path returns 1, which reports the wheel message as handled.
    if (!IsCursorInWindow())
        return 1;
    CProgramSettings& settings = TheProgramSettings();
    if (settings.mouse.wheelZoom) {
        // Only the sign of delta counts: one message gives one zoom step however large the turn.
        PostMessage(WM_COMMAND, delta < 0 ? ID_VIEW_WHEEL_ZOOM_OUT : ID_VIEW_WHEEL_ZOOM_IN, 0);
        return 1;
    }
    // The setting is overwritten with the same fixed step of 5 that the scroll calls below use.
    settings.mouse.wheelPitch = 5;
    if (delta < 0)
        ScrollDownBy(5);
    else
        ScrollUpBy(5);
    return 1;
}

void CLentraxView::OnTimer(UINT_PTR id)
{
    if (id == kScreenTimerId)
        TimerTick();
    CScrollView::OnTimer(id);
}

void CLentraxView::TimerTick()
{
    KvTrackingState& tracking = TheTrackingState();
    // The zero test keeps the counter from running below 0. Started at 2, it is 1 after the first
    // tick; the second brings it to 0 and allows the tips again.
    if (tracking.tipCountdown != 0 && --tracking.tipCountdown == 0)
        tracking.tipsSuppressed = FALSE;
    if (m_bLocationMark) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        DrawLocationMark(&dc, 0);
    }
    // While m_bOnLineNumber is set, each tick takes the keyboard focus back if another window
    // holds it.
    if (CPDFuncManager::GetInterruptType() != kSymbolNumberInterrupt && m_bOnLineNumber &&
        ::GetFocus() != GetSafeHwnd())
        SetFocus();
}
