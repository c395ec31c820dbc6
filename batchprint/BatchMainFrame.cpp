#include "batchprint/BatchMainFrame.h"

#include "batchprint/BatchRun.h"

BEGIN_MESSAGE_MAP(CBatchMainFrame, CMDIFrameWnd)
    ON_WM_CLOSE()
    ON_COMMAND(ID_REFRESH_DICTIONARY_LISTS_BATCH, OnDictionaryReady)
END_MESSAGE_MAP()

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

void CBatchMainFrame::PostNcDestroy()
{
    if (m_run.m_pMainFrame == this)
        m_run.m_pMainFrame = nullptr;
    CMDIFrameWnd::PostNcDestroy();
}
