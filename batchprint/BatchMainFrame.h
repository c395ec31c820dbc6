#pragma once
// CBatchMainFrame: the main window of KVPTR. A batch run keeps it hidden (the
// main program starts KVPTR with the hidden show code); it receives the
// dictionary worker's notice, and its close is the end of the job: the
// temporary copy goes, then the window, and with it the program.

#include "platform/afx/MDIFrameWnd.h"

class CBatchRun;

enum : UINT {
    IDR_KVPTR_MAINFRAME = 128,
};

class CBatchMainFrame : public CMDIFrameWnd {
public:
    explicit CBatchMainFrame(CBatchRun& run) : m_run(run) {}

    // Times the comment dictionary said it is ready (command 33120).
    int DictionaryNotices() const { return m_nDictionaryNotices; }

protected:
    void PostNcDestroy() override;
    afx_msg void OnClose();
    afx_msg void OnDictionaryReady();

private:
    CBatchRun& m_run;
    int m_nDictionaryNotices = 0;

    DECLARE_MESSAGE_MAP()
};
