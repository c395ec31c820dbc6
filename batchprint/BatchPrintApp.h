#pragma once
// CBatchPrintApp: the application object of KVPTR. It runs one CBatchRun:
// the start-up in InitInstance, the job (the print run of the view once it
// exists), the close with the temporary copy's deletion, and the log at
// exit.

#include "batchprint/BatchRun.h"
#include "platform/afx/WinApp.h"

class CBatchPrintApp : public CWinApp {
public:
    CBatchPrintApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;

    static CBatchPrintApp* Get();

private:
    CBatchRun m_run;
    bool m_bViewOpened = false;
    // The start-up ended the program before the drawing was handed over.
    bool m_bStartFailed = false;
};

// The command line of the process: every argument quoted, so that an empty
// one keeps its place among the tokens.
CString KvBatchCommandLineOfArguments(int argc, char** argv);
