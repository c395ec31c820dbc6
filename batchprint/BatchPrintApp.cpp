#include "batchprint/BatchPrintApp.h"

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
    return m_run.Start(m_lpCmdLine != nullptr ? CString(m_lpCmdLine) : CString());
}

int CBatchPrintApp::Run()
{
    // The pages go to the printer, then the close deletes the copy and ends
    // the loop.
    m_run.PrintPages();
    if (m_pMainWnd != nullptr)
        m_pMainWnd->PostMessage(WM_CLOSE);
    else
        m_run.Close();
    return CWinApp::Run();
}

int CBatchPrintApp::ExitInstance()
{
    m_run.Shutdown();
    return CWinApp::ExitInstance();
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
