/*
 * Connects the main window's messages to three helpers: the folder watch, the timer and the relay
 * between programs. The watch and the timer start once the window exists, and the watch is shut
 * down before the window goes. Relay work goes to m_relay and is answered with 0 while that is
 * null; the query alone needs no relay.
 */
#include "app/ShellFrame.h"

#include "app/AppFrameLink.h"
#include "app/FormatList.h"
#include "app/ProgramRelay.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

IMPLEMENT_DYNCREATE(CShellFrame, CMRCMDIFrameWndSizeDock)

BEGIN_MESSAGE_MAP(CShellFrame, CMRCMDIFrameWndSizeDock)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_COMMAND(ID_FORMAT_FOLDER_CHANGED, OnFormatFolderChanged)
    ON_COMMAND(ID_FORMAT_WATCH_RESTART, OnRestartFolderWatch)
    ON_MESSAGE(KV_RELAY_QUERY, OnRelayQuery)
    ON_MESSAGE(KV_RELAY_OPEN, OnRelayOpen)
    ON_MESSAGE(KV_RELAY_REWRITTEN_LOCAL, OnRelayRewrittenLocal)
    ON_MESSAGE(KV_RELAY_REWRITTEN_PEER, OnRelayRewrittenPeer)
    ON_MESSAGE(KV_RELAY_TO_PEERS, OnRelayToPeers)
END_MESSAGE_MAP()

CShellFrame::CShellFrame() : m_watch([] { return TheAppSettingValues().pathFormat; }) {}

CShellFrame::~CShellFrame()
{
    // Covers a frame that goes without OnDestroy, and runs before the list is cleared because a
    // worker could still touch it.
    m_watch.Shutdown();
    ClearFormatList();
}

int CShellFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class comes first, as the timer and the watch need the window it creates.
    if (CMRCMDIFrameWndSizeDock::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetTimer(ID_FRAME_TIMER, FRAME_TIMER_PERIOD_MS);
    m_timer.Reset();
    m_watch.StartAtCreation(GetSafeHwnd());
    return 0;
}

void CShellFrame::OnDestroy()
{
    KillTimer(ID_FRAME_TIMER);
    // No worker may post to this window or touch the list after it goes.
    m_watch.Shutdown();
    CMRCMDIFrameWndSizeDock::OnDestroy();
}

void CShellFrame::OnTimer(UINT_PTR nIDEvent)
{
    // Read at each tick, so a changed setting counts from the next tick without restarting the
    // timer.
    const CProgramSettings::AutoSave& autoSave = TheProgramSettings().autoSave;
    m_timer.OnTimer(
        autoSave.enable, autoSave.span,
        [this] { SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE_ALL_PAGES, 0), 0); },
        [this] {
            KvAppFrameLink().TimerHousekeeping(this);
            Default();
        });
}

void CShellFrame::OnFormatFolderChanged() { m_watch.OnFormatFolderChanged(GetSafeHwnd()); }

void CShellFrame::OnRestartFolderWatch() { m_watch.RestartFolderWatch(GetSafeHwnd()); }

LRESULT CShellFrame::OnRelayQuery(WPARAM, LPARAM) { return kRelayOwnId; }

LRESULT CShellFrame::OnRelayOpen(WPARAM, LPARAM) { return m_relay != nullptr ? m_relay->OnOpenRequest() : 0; }

LRESULT CShellFrame::OnRelayRewrittenLocal(WPARAM wParam, LPARAM)
{
    // wParam carries the address of a zero-terminated path, which is copied into a CString here;
    // the sender must keep it valid until the handler has run.
    if (m_relay == nullptr || wParam == 0)
        return 0;
    return m_relay->OnLocalRewrite(CString(reinterpret_cast<const wchar_t*>(wParam)), GetSafeHwnd());
}

LRESULT CShellFrame::OnRelayRewrittenPeer(WPARAM, LPARAM)
{
    return m_relay != nullptr ? m_relay->OnPeerRewrite() : 0;
}

LRESULT CShellFrame::OnRelayToPeers(WPARAM wParam, LPARAM)
{
    if (m_relay != nullptr && wParam != 0)
        m_relay->RelayToPeers(CString(reinterpret_cast<const wchar_t*>(wParam)));
    return 0;
}
