#include "batchprint/BatchMainFrame.h"

#include "batchprint/BatchRun.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/MDIChildWnd.h"
#include "tools/TextInputAnswers.h"
#include "tools/TextToolSupport.h"
#include "view/ViewHost.h"
#include "view/ViewInputMessages.h"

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
END_MESSAGE_MAP()

int CBatchMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, 1))
        return -1;
    m_wndStatusBar.m_wndInput.SetTimer(CInputBase::kFocusTimer, 50, nullptr);

    if (!m_wndSnapBar.Create(this, IDD_SNAPBAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, kSnapBarId))
        return -1;
    ShowControlBar(&m_wndSnapBar, FALSE, FALSE);
    if (m_snapControls.Create(this, KvAppShell().GetScreenScale() > 1.0) == -1)
        return -1;
    m_wndStatusBar.m_pSnapControls = &m_snapControls;
    if (CBatchSnapControls::s_nSnapBarShown != 0) {
        m_snapControls.MoveTo(&m_wndSnapBar);
        m_wndSnapBar.LayoutButtons();
    } else {
        m_snapControls.MoveTo(&m_wndStatusBar);
    }
    // The snap bar floats where the user first finds it, hidden.
    m_wndSnapBar.EnableDocking(0);
    FloatControlBar(&m_wndSnapBar, CPoint(300, 300), CBRS_ALIGN_TOP);
    ShowControlBar(&m_wndSnapBar, FALSE, FALSE);
    if (CBatchSnapControls::s_nSnapBarShown != 0)
        m_wndSnapBar.LayoutButtons();
    SetTimer(kFrameTimer, kFrameTimerMs, nullptr);
    return 0;
}

void CBatchMainFrame::PlaceSnapControls(BOOL onSnapBar)
{
    if (onSnapBar) {
        CBatchSnapControls::s_nSnapBarShown = 1;
        m_snapControls.MoveTo(&m_wndSnapBar);
        m_wndSnapBar.LayoutButtons();
    } else {
        CBatchSnapControls::s_nSnapBarShown = 0;
        m_snapControls.MoveTo(&m_wndStatusBar);
    }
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
    if (id != kFrameTimer) {
        CMDIFrameWnd::OnTimer(id);
        return;
    }
    if (m_wndSnapBar.GetSafeHwnd() == nullptr)
        return;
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
    m_wndStatusBar.m_pSnapControls = nullptr;
    CMDIFrameWnd::OnDestroy();
}

void CBatchMainFrame::OnSnapButton(UINT id)
{
    const int mode = CSnapModes::ModeOfCommand(id);
    CSnapModes& modes = CSnapModes::Get();
    if (CSnapModes::IsTransient(mode)) {
        modes.ClickTransient(mode, CSnapModes::Ticks());
        modes.PublishToView();
    } else {
        modes.Toggle(mode);
    }
    m_snapControls.Refresh();
    SetFocus();
    // The running command closes or opens its line at once.
    if (mode == kSnapCloseLine)
        CPDFuncManager::OnCloseLine();
}

BOOL CBatchMainFrame::PreTranslateMessage(MSG* msg)
{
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
    return reinterpret_cast<LRESULT>(&m_wndStatusBar.m_wndInput);
}

LRESULT CBatchMainFrame::OnGetActiveView(WPARAM, LPARAM)
{
    CMDIChildWnd* child = MDIGetActive();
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
    if (HIWORD(wParam) == BN_CLICKED) {
        const int mode = CSnapModes::ModeOfCommand(id);
        if (mode >= 0 && CSnapModes::kSpecs[mode].button == id) {
            OnSnapButton(id);
            return TRUE;
        }
    }
    if (lParam == 0 && (id == FC_MARK_TEXT_POSITION || id == FC_CLEAR_TEXT_POSITION)) {
        KvRelayTextPositionCommand(id);
        return TRUE;
    }
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

void CBatchMainFrame::PostNcDestroy()
{
    if (m_run.m_pMainFrame == this)
        m_run.m_pMainFrame = nullptr;
    CMDIFrameWnd::PostNcDestroy();
}
