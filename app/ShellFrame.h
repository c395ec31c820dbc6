#pragma once
// The base of the main frame: an MDI
// frame with the menu of resource 751 that runs the 100 ms timer (auto-save
// and housekeeping), the format-folder watcher and its collections
// (commands 33176, 33177) and answers the relay messages 0xB000-0xB003
// and 0x8386.

#include "app/AutoSaveTimer.h"
#include "app/FormatFolderWatch.h"
#include "platform/afx/MRCMDIFrameWndSizeDock.h"

class CProgramRelay;

class CShellFrame : public CMRCMDIFrameWndSizeDock {
    DECLARE_DYNCREATE(CShellFrame)
public:
    CShellFrame();
    ~CShellFrame() override;

    // The relay whose handlers the messages reach (the application's).
    void SetRelay(CProgramRelay* relay) { m_relay = relay; }
    CFormatFolderWatch& FolderWatch() { return m_watch; }
    CAutoSaveTimer& AutoSaveTimer() { return m_timer; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnFormatFolderChanged();
    afx_msg void OnRestartFolderWatch();
    afx_msg LRESULT OnRelayQuery(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRelayOpen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRelayRewrittenLocal(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRelayRewrittenPeer(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRelayToPeers(WPARAM wParam, LPARAM lParam);

private:
    CProgramRelay* m_relay = nullptr;
    CAutoSaveTimer m_timer;
    CFormatFolderWatch m_watch;

    DECLARE_MESSAGE_MAP()
};
