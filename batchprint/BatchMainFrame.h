#pragma once
// CBatchMainFrame: the main window of KVPTR. A batch run keeps it hidden (the
// main program starts KVPTR with the hidden show code); it receives the
// dictionary worker's notice, and its close is the end of the job: the
// temporary copy goes, then the window, and with it the program. Its status
// bar holds the text input combo that the view's text commands read; it
// answers the view's question whether it is in front and relays the text
// command's position mark, so the drawing commands show their feedback.

#include "batchprint/BatchStatusBar.h"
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
    CBatchStatusBar& TextStatusBar() { return m_wndStatusBar; }

protected:
    void PostNcDestroy() override;
    // The text command's position mark (33671) and its removal (33672) go
    // to every view of the command's page.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    // The text commands' messages about the text input combo.
    afx_msg LRESULT OnTextInputMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDictionaryReady();
    // Whether the frame is in front (32988), as the main program's frame
    // answers it.
    afx_msg LRESULT OnAppInFront(WPARAM wParam, LPARAM lParam);
    // The drawing commands' value input strip, the status bar's own, and
    // the active drawing view it gives the focus back to.
    afx_msg LRESULT OnGetInputStrip(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetActiveView(WPARAM wParam, LPARAM lParam);

private:
    CBatchRun& m_run;
    CBatchStatusBar m_wndStatusBar;
    int m_nDictionaryNotices = 0;

    DECLARE_MESSAGE_MAP()
};
