#include "batchprint/BatchPrintApp.h"

#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"

CBatchPrintApp::CBatchPrintApp() : CWinApp(L"KVPTR") {}

CBatchPrintApp* CBatchPrintApp::Get() { return dynamic_cast<CBatchPrintApp*>(AfxGetApp()); }

BOOL CBatchPrintApp::InitInstance()
{
    KvSetApplicationModule(L"KVPTR");
    return m_run.Start(m_lpCmdLine != nullptr ? CString(m_lpCmdLine) : CString());
}

int CBatchPrintApp::Run()
{
    // The pages are printed by the view's print run; until it is built the
    // job ends as after a run, with the drawing closed.
    m_run.Close();
    return ExitInstance();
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
