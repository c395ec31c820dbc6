/*
 * Runs the main window of the batch printer: it builds and docks the bars, moves the snap controls
 * between the snap bar and the status bar, and passes text, font and page messages to the shared
 * bar controls or the active view. OnCreate works in a fixed order, since docking and row
 * placement need finished windows; afterwards a timer keeps the snap state in step. WindowProc and
 * OnCommand catch some messages before the normal routing. On the way out OnClose ends the run,
 * OnDestroy stops the timer, and PostNcDestroy clears the run's pointer to the frame.
 */
#include "batchprint/BatchMainFrame.h"
#include "commands/ScreenScale.h"
#include "controls/ToolBarEx.h"

#include "batchprint/BatchRun.h"
#include "batchprint/BatchView.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "document/DocumentMessages.h"
#include "document/LentraxDoc.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/View.h"
#include "tools/TextInputAnswers.h"
#include "tools/TextToolSupport.h"
#include "settings/DssTextPage.h"
#include "view/ViewHost.h"
#include "view/ViewInputMessages.h"
#include "view/ViewQueryMessages.h"

#include <vector>

// Messages from WM_USER upwards reach this map only when m_controls has declined them in
// WindowProc.
BEGIN_MESSAGE_MAP(CBatchMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_MESSAGE(FM_CHAR_INPUT_BOX, OnTextInputMessage)
    ON_MESSAGE(FM_CHAR_INPUT_BOX_SHOWN, OnTextInputMessage)
    ON_MESSAGE(FM_GET_INPUT_TEXT, OnTextInputMessage)
    ON_MESSAGE(FM_ADD_TEXT_HISTORY, OnTextInputMessage)
    ON_COMMAND(ID_REFRESH_DICTIONARY_LISTS_BATCH, OnDictionaryReady)
    ON_MESSAGE(FM_APP_IN_FRONT, OnAppInFront)
    ON_MESSAGE(FM_INPUT_BAR, OnGetInputStrip)
    ON_MESSAGE(CInputBase::kMsgActiveView, OnGetActiveView)
    ON_MESSAGE(FM_SNAPBARSHOWN, OnSnapBarShown)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(ID_FONT_PICKED, OnTextFontSelected)
    ON_COMMAND_RANGE(ID_SIZE_PICKED, ID_ANGLE_PICKED, OnTextAttributeSelected)
    ON_COMMAND_RANGE(ID_ORIGIN_PICKED, ID_ORIGIN_PICKED, OnTextAttributeSelected)
    ON_COMMAND_RANGE(ID_TEXT_FONT_CHANGED, ID_TEXT_ORIGIN_CHANGED, OnTextSettingChanged)
    ON_CBN_SELCHANGE(IDC_PHASE_COMBO, OnPhaseSelChange)
    ON_MESSAGE(FM_PAGE_BAR_SELECT, OnShowPageNumber)
    ON_MESSAGE(FM_PAGE_BAR_ENABLE, OnEnablePageSelector)
    ON_MESSAGE(FM_SHOWPAGE, OnShowPage)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kTopOrBottom = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr UINT kProjectBarCaption = 24308;
constexpr UINT kSymbolBarCaption = 24309;
constexpr UINT kFormatCommandBarId = 33155, kPageBarId = 33098, kFontBarId = 33073, kCircuitBarId = 33085,
               kCommandBarId = 33070, kMainBarId = 33069;
// The symbol list clears its cells for the empty library on this command.
constexpr UINT kSymbolListRefresh = 33280;
}  // namespace

// The rows must stand in the same order as the bars in ToolBarAt, because one index is used for
// both.
const CBatchMainFrame::ToolBarSpec CBatchMainFrame::kToolBars[kToolBarCount] = {
    {kFormatCommandBarId, 763, 764, 24380, FALSE, CBRS_ALIGN_ANY},
    {kPageBarId, 293, 717, 24333, TRUE, kTopOrBottom},
    {kFontBarId, 766, 767, 24303, FALSE, kTopOrBottom},
    {kCircuitBarId, 739, 757, 24315, FALSE, kTopOrBottom},
    {kCommandBarId, 738, 755, 24306, FALSE, CBRS_ALIGN_ANY},
    {kMainBarId, 777, 778, 24307, TRUE, CBRS_ALIGN_ANY},
};

CToolBarEx* CBatchMainFrame::ToolBarAt(int index)
{
    CToolBarEx* bars[kToolBarCount] = {&m_wndFormatCommandBar, &m_wndPageBar,    &m_wndFontBar,
                                       &m_wndCircuitBar,       &m_wndCommandBar, &m_wndMainBar};
    // CreateToolBar and OnCreate use the result without a null check, so they must pass an index
    // from 0 to kToolBarCount - 1.
    return index >= 0 && index < kToolBarCount ? bars[index] : nullptr;
}

BOOL CBatchMainFrame::CreateToolBar(int index, double scale)
{
    const ToolBarSpec& spec = kToolBars[index];
    CToolBarEx& bar = *ToolBarAt(index);
    DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP;
    if (spec.id == kCommandBarId)
        style |= CBRS_GRIPPER;
    // Any scale other than exactly 1.0 takes the large resource.
    if (!bar.Create(this, style, spec.id) || !bar.LoadToolBar(scale == 1.0 ? spec.resource : spec.resourceLarge))
        return FALSE;
    CString caption;
    caption.LoadString(spec.caption);
    bar.SetWindowText(caption);
    // The bar was created with WS_VISIBLE, so one that is to start hidden is switched off here.
    if (!spec.shown)
        ShowControlBar(&bar, FALSE, FALSE);
    return TRUE;
}

void CBatchMainFrame::DockBarBeside(CControlBar* bar, CControlBar* neighbour)
{
    KvDockBarBeside(*this, bar, neighbour);
}

int CBatchMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The screen is measured before the first bar is made, because the scale decides which toolbar
    // resource is loaded.
    KvMeasureScreenScale(this);
    const double scale = KvAppShell().GetScreenScale();
    for (int i = 0; i < kToolBarCount; ++i)
        if (!CreateToolBar(i, scale))
            return -1;

    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, 1))
        return -1;
    // The timer belongs to the input strip's window, so its ticks go there and not to OnTimer of
    // this frame.
    m_wndStatusBar.m_wndInput.SetTimer(CInputBase::kFocusTimer, 50, nullptr);

    // The project bar shows the tree's root only: KVPTR opens no workspace.
    CString caption;
    caption.LoadString(kProjectBarCaption);
    if (!m_wndProjectBar.Create(this, caption, kProjectBarId, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(0, 0, 250, 400)))
        return -1;
    caption.LoadString(kSymbolBarCaption);
    if (!m_wndSymbolBar.Create(this, caption, kSymbolBarId, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, CRect(0, 0, 50, 202)))
        return -1;
    // Shown as the main program's frame shows it.
    ShowControlBar(&m_wndSymbolBar, TRUE, FALSE);

    if (!m_wndSnapBar.Create(this, IDD_SNAPBAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, kSnapBarId))
        return -1;
    ShowControlBar(&m_wndSnapBar, FALSE, FALSE);
    if (m_snapControls.Create(this, KvAppShell().GetScreenScale() > 1.0) == -1)
        return -1;
    // The status bar only borrows the snap controls, which belong to the frame; OnDestroy takes
    // the pointer away again.
    m_wndStatusBar.m_pSnapControls = &m_snapControls;
    // The flag is static, so it can already be set when the frame is created; the controls start
    // on the bar it names.
    if (CBatchSnapControls::s_nSnapBarShown != 0) {
        m_snapControls.MoveTo(&m_wndSnapBar);
        m_wndSnapBar.LayoutButtons();
    } else {
        m_snapControls.MoveTo(&m_wndStatusBar);
    }

    for (int i = 0; i < kToolBarCount; ++i) {
        CToolBarEx& bar = *ToolBarAt(i);
        bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    }
    // Docking, in the order the rows are to fill.
    m_wndMainBar.EnableDocking(CBRS_ALIGN_ANY);
    // The frame's own docking must be enabled before the first DockControlBar, as this creates the
    // dock areas the bars go into.
    EnableDocking(CBRS_ALIGN_ANY);
    // The docking order differs from the order of kToolBars, so each id is looked up in the table.
    // The format command bar is not in this list; it is docked last, after the project and symbol
    // bars.
    for (UINT id : {kMainBarId, kCommandBarId, kCircuitBarId, kFontBarId, kPageBarId}) {
        for (int i = 0; i < kToolBarCount; ++i) {
            if (kToolBars[i].id != id)
                continue;
            ToolBarAt(i)->EnableDocking(kToolBars[i].docking);
            DockControlBar(ToolBarAt(i));
        }
    }
    m_wndProjectBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndProjectBar, AFX_IDW_DOCKBAR_LEFT);
    m_wndSymbolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndSymbolBar, AFX_IDW_DOCKBAR_BOTTOM);
    m_wndFormatCommandBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndFormatCommandBar);

    // The bars' own controls, as the main program's frame places them; the
    // page combo starts disabled until a view names a drawing's page.
    m_controls.CreateCircuitBarControls(m_wndCircuitBar);
    m_controls.CreateFontBarControls(m_wndFontBar);
    if (m_controls.CreatePageBarControls(m_wndPageBar) && m_controls.m_wndPageCombo.GetSafeHwnd() != nullptr)
        m_controls.m_wndPageCombo.EnableWindow(FALSE);

    // The snap bar floats where the user first finds it, hidden.
    m_wndSnapBar.EnableDocking(0);
    FloatControlBar(&m_wndSnapBar, CPoint(300, 300), CBRS_ALIGN_TOP);
    ShowControlBar(&m_wndSnapBar, FALSE, FALSE);
    if (CBatchSnapControls::s_nSnapBarShown != 0)
        m_wndSnapBar.LayoutButtons();
    SetTimer(kFrameTimer, kFrameTimerMs, nullptr);

    // Rows are found by the bars' places, which hidden bars do not have:
    // the bars to arrange are laid out shown and hidden again afterwards.
    std::vector<CToolBarEx*> wereHidden;
    // Only bars found hidden are remembered, so those already visible are not hidden afterwards.
    for (CToolBarEx* bar : {&m_wndCommandBar, &m_wndCircuitBar, &m_wndPageBar})
        if ((bar->GetStyle() & WS_VISIBLE) == 0) {
            wereHidden.push_back(bar);
            bar->ShowWindow(SW_SHOWNOACTIVATE);
        }
    // The order matters: the page bar is placed by the circuit bar, whose own place is settled by
    // the first call.
    DockBarBeside(&m_wndCircuitBar, &m_wndCommandBar);
    DockBarBeside(&m_wndPageBar, &m_wndCircuitBar);
    for (CToolBarEx* bar : wereHidden)
        bar->ShowWindow(SW_HIDE);
    // The layout is worked out again once the bars are hidden, so that it reflects what is really
    // shown.
    RecalcLayout();
    return 0;
}

void CBatchMainFrame::PlaceSnapControls(BOOL onSnapBar)
{
    // The flag is set together with the move, so the next timer tick finds flag and bar in
    // agreement and does not move the controls again.
    if (onSnapBar) {
        CBatchSnapControls::s_nSnapBarShown = 1;
        m_snapControls.MoveTo(&m_wndSnapBar);
        m_wndSnapBar.LayoutButtons();
    } else {
        CBatchSnapControls::s_nSnapBarShown = 0;
        m_snapControls.MoveTo(&m_wndStatusBar);
    }
    // The status bar gains or loses the controls in either case, so it arranges its children anew
    // and is redrawn.
    if (m_wndStatusBar.GetSafeHwnd() != nullptr) {
        m_wndStatusBar.SendMessage(WM_COMMAND, MAKEWPARAM(CTextInputStatusBar::kCmdPlaceChildren, 0), 0);
        m_wndStatusBar.Invalidate(TRUE);
    }
}

LRESULT CBatchMainFrame::OnSnapBarShown(WPARAM wParam, LPARAM)
{
    PlaceSnapControls(wParam != 0);
    return 0;
}

void CBatchMainFrame::OnTimer(UINT_PTR id)
{
    // Timers of other ids may belong to the base class and are passed on.
    if (id != kFrameTimer) {
        CMDIFrameWnd::OnTimer(id);
        return;
    }
    // With no drawing open the symbol list shows no library.
    if (MDIGetActive() == nullptr && m_wndSymbolBar.GetSafeHwnd() != nullptr &&
        !m_wndSymbolBar.GetLibraryName().IsEmpty()) {
        // The test for an empty library name above keeps the list from being cleared again on
        // every tick.
        m_wndSymbolBar.SetSymbolFile(CString(), FALSE);
        m_wndSymbolBar.SendMessage(WM_COMMAND, kSymbolListRefresh, 0);
    }
    if (m_wndSnapBar.GetSafeHwnd() == nullptr)
        return;
    // Compares what is on the screen with the flag, which catches a snap bar shown or closed
    // without a message to the frame. If the flag is set but the bar is still hidden, as OnCreate
    // leaves it, the tick moves the controls to the status bar and clears the flag.
    const BOOL visible = m_wndSnapBar.IsVisible();
    if (visible && CBatchSnapControls::s_nSnapBarShown == 0)
        PlaceSnapControls(TRUE);
    else if (!visible && CBatchSnapControls::s_nSnapBarShown != 0)
        PlaceSnapControls(FALSE);
    m_snapControls.Refresh();
}

void CBatchMainFrame::OnDestroy()
{
    KillTimer(kFrameTimer);
    // Cleared before the base class goes on, so that the status bar no longer reaches the snap
    // controls while the windows are taken down.
    m_wndStatusBar.m_pSnapControls = nullptr;
    KvDeleteNoteFont();
    CMDIFrameWnd::OnDestroy();
}

void CBatchMainFrame::OnSnapButton(UINT id)
{
    const int mode = CSnapModes::ModeOfCommand(id);
    CSnapModes& modes = CSnapModes::Get();
    // A transient mode is clicked with the current tick count and published to the view at once;
    // any other mode is simply switched over.
    if (CSnapModes::IsTransient(mode)) {
        modes.ClickTransient(mode, CSnapModes::Ticks());
        modes.PublishToView();
    } else {
        modes.Toggle(mode);
    }
    m_snapControls.Refresh();
    // The click may have left the focus on the button, so the frame takes it back.
    SetFocus();
    // The running command closes or opens its line at once.
    if (mode == kSnapCloseLine)
        CPDFuncManager::OnCloseLine();
}

BOOL CBatchMainFrame::PreTranslateMessage(MSG* msg)
{
    // The snap controls see each message first, since the base class may consume it and end its
    // handling.
    m_snapControls.RelayEvent(msg);
    return CMDIFrameWnd::PreTranslateMessage(msg);
}

LRESULT CBatchMainFrame::OnTextInputMessage(WPARAM wParam, LPARAM lParam)
{
    return KvAnswerCurrentTextInput(m_wndStatusBar.m_wndMainText, wParam, lParam);
}

void CBatchMainFrame::OnClose()
{
    // The copy and its side files go before the window: the run may end
    // with the window's destruction.
    m_run.Close();
    CMDIFrameWnd::OnClose();
}

void CBatchMainFrame::OnDictionaryReady()
{
    // KVPTR offers no input with dictionary lists to refill; the notice only
    // tells the frame that FindDictionarySubText now answers.
    ++m_nDictionaryNotices;
}

LRESULT CBatchMainFrame::OnGetInputStrip(WPARAM, LPARAM)
{
    // The strip is a member of the frame: the receiver may use the pointer while the frame lives
    // but must not delete it.
    return reinterpret_cast<LRESULT>(&m_wndStatusBar.m_wndInput);
}

LRESULT CBatchMainFrame::OnGetActiveView(WPARAM, LPARAM)
{
    CMDIChildWnd* child = MDIGetActive();
    // The answer is 0 when no child window is open, so the sender has to test it.
    return reinterpret_cast<LRESULT>(child != nullptr ? child->GetActiveView() : nullptr);
}

LRESULT CBatchMainFrame::OnAppInFront(WPARAM, LPARAM)
{
    return KvFrameInFrontAnswer(m_hWnd);
}

BOOL CBatchMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Taken before the command route: the window in front would keep the
    // mark to itself, and every window of the page is to show it.
    const UINT id = LOWORD(wParam);
    // BN_CLICKED is 0, a value menu commands carry as well. The id must therefore equal the button
    // of its mode to count as a snap click; any other id goes on to the normal route. The test for
    // mode >= 0 also guards the table index.
    if (HIWORD(wParam) == BN_CLICKED) {
        const int mode = CSnapModes::ModeOfCommand(id);
        if (mode >= 0 && CSnapModes::kSpecs[mode].button == id) {
            OnSnapButton(id);
            return TRUE;
        }
    }
    // A zero lParam means the command came from a menu or an accelerator, not from a control.
    if (lParam == 0 && (id == FC_MARK_TEXT_POSITION || id == FC_CLEAR_TEXT_POSITION)) {
        KvRelayTextPositionCommand(id);
        return TRUE;
    }
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

CView* CBatchMainFrame::ActiveView()
{
    CMDIChildWnd* child = MDIGetActive();
    return child != nullptr ? child->GetActiveView() : nullptr;
}

void CBatchMainFrame::OnTextFontSelected()
{
    // The bar controls do not look for the view themselves; this handler and the attribute and
    // phase handlers tell them whether one is active.
    m_controls.OnTextFontPicked(ActiveView() != nullptr ? TRUE : FALSE, &m_wndStatusBar.m_wndMainText);
}

void CBatchMainFrame::OnTextAttributeSelected(UINT id)
{
    m_controls.OnTextAttributePicked(id, ActiveView() != nullptr ? TRUE : FALSE);
}

void CBatchMainFrame::OnTextSettingChanged(UINT id)
{
    m_controls.OnTextSettingChanged(id, &m_wndStatusBar.m_wndMainText);
}

void CBatchMainFrame::OnPhaseSelChange() { m_controls.OnPhasePicked(ActiveView() != nullptr ? TRUE : FALSE); }

LRESULT CBatchMainFrame::OnShowPageNumber(WPARAM wParam, LPARAM)
{
    CPageComboBox& combo = m_controls.m_wndPageCombo;
    if (combo.GetSafeHwnd() == nullptr)
        return 0;
    CView* view = ActiveView();
    // Stays null without an active view or when its document is of another class; the page list is
    // then left as it is.
    auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    // The list is filled before the selection is set, because the row to select must already
    // exist.
    if (doc != nullptr && doc->m_nDocKind == 1)
        combo.FillPages(doc->GetPathName(), &doc->m_PageTable, FALSE);
    // Pages count from 1 and rows from 0, so page 3 selects row 2; page 0 gives -1, which clears
    // the selection.
    combo.SetCurSel(static_cast<int>(wParam) - 1);
    return 0;
}

LRESULT CBatchMainFrame::OnEnablePageSelector(WPARAM wParam, LPARAM)
{
    if (m_controls.m_wndPageCombo.GetSafeHwnd() != nullptr)
        m_controls.m_wndPageCombo.EnableWindow(wParam != 0 ? TRUE : FALSE);
    return 0;
}

LRESULT CBatchMainFrame::OnShowPage(WPARAM wParam, LPARAM)
{
    // The batch view's own page change: it reads the page from the run's drawing.
    if (auto* view = dynamic_cast<CBatchView*>(ActiveView()))
        view->GoToPage(static_cast<int>(wParam));
    return 0;
}

LRESULT CBatchMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Ordinary window messages lie below WM_USER and skip this call. When the controls take a
    // message, their result is returned and the message map never sees it.
    if (message >= WM_USER && m_controls.OnFrameMessage(message, wParam, lParam, result))
        return result;
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

void CBatchMainFrame::PostNcDestroy()
{
    // The run may already point to another frame, so only a pointer to this one is cleared. It has
    // to happen before the base call, because the MFC frame class deletes the object there and no
    // member may be used afterwards.
    if (m_run.m_pMainFrame == this)
        m_run.m_pMainFrame = nullptr;
    CMDIFrameWnd::PostNcDestroy();
}
