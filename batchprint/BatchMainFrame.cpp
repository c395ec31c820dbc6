#include "batchprint/BatchMainFrame.h"

#include "batchprint/BatchRun.h"
#include "commands/CommandMessages.h"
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
    return 0;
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
