#include "batchprint/BatchPrintApp.h"

#include "batchprint/BatchView.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"

// The main program starts KVPTR hidden; a process here gets no show code,
// so every run starts that way.
CBatchPrintApp::CBatchPrintApp() : CWinApp(L"KVPTR") { m_nCmdShow = SW_HIDE; }

CBatchPrintApp* CBatchPrintApp::Get() { return dynamic_cast<CBatchPrintApp*>(AfxGetApp()); }

BOOL CBatchPrintApp::InitInstance()
{
    KvSetApplicationModule(L"KVPTR");
    m_run.m_nCmdShow = m_nCmdShow;
    if (!m_run.Start(m_lpCmdLine != nullptr ? CString(m_lpCmdLine) : CString())) {
        m_bStartFailed = true;
        return FALSE;
    }
    // The drawing's view: its initial update posts the batch print command.
    CBatchDoc::s_pRun = &m_run;
    auto* drawings = new CMultiDocTemplate(IDR_KVPTR_DRAWING, RUNTIME_CLASS(CBatchDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CBatchView));
    AddDocTemplate(drawings);
    m_bViewOpened = drawings->OpenDocumentFile(m_run.m_tokens.drawingPath) != nullptr;
    return TRUE;
}

int CBatchPrintApp::Run()
{
    // The view prints the job from its batch print command and closes the
    // program. Without a view the pages go to the printer from here.
    if (!m_bViewOpened) {
        m_run.PrintPages();
        if (m_pMainWnd != nullptr)
            m_pMainWnd->PostMessage(WM_CLOSE);
        else
            m_run.Close();
    }
    return CWinApp::Run();
}

int CBatchPrintApp::ExitInstance()
{
    CBatchDoc::s_pRun = nullptr;
    m_run.Shutdown();
    const int code = CWinApp::ExitInstance();
    // Whoever started the run learns that it printed nothing, or less than
    // asked (the log says why).
    return m_run.HasFailed() || m_bStartFailed ? 1 : code;
}

CString KvBatchCommandLineOfArguments(int argc, char** argv)
{
    CString line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += L" ";
        line += L"\"";
        line += CString(Utf8ToWide(argv[i]).c_str());
        line += L"\"";
    }
    return line;
}
