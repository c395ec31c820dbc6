/*
 * Wraps a floating dock bar in a small popup window. Create builds the popup and then the dock bar
 * inside it, RecalcLayout sizes the popup around the laid-out bars, and OnClose hides them through
 * the frame recorded as the dock site.
 */
#include "platform/afx/MiniDockFrameWnd.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}
CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

BOOL CMiniDockFrameWnd::Create(CWnd* parent, DWORD)
{
    // A tool window owned by the frame: it stays with it and out of the task list.
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 40,
                  parent != nullptr ? parent->GetSafeHwnd() : nullptr, nullptr))
        return FALSE;
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT)) {
        DestroyWindow();
        return FALSE;
    }
    // OnClose needs this frame to hide the bars; it stays null when the parent is not a CFrameWnd,
    // and then only the popup is hidden.
    m_wndDockBar.m_pDockSite = dynamic_cast<CFrameWnd*>(parent);
    return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr || m_wndDockBar.GetSafeHwnd() == nullptr)
        return;
    const CSize inside = m_wndDockBar.Layout(0);
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Window size minus client size is the caption and border share: 200 inside, with a window of
    // 216 and a client of 200, gives 216.
    const int cx = inside.cx + window.Width() - client.Width();
    const int cy = inside.cy + window.Height() - client.Height();
    if (cx != window.Width() || cy != window.Height())
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndDockBar.MoveWindow(0, 0, inside.cx, inside.cy);
}

void CMiniDockFrameWnd::OnClose()
{
    // Closing hides the bars; the frame they dock in shows them again.
    CFrameWnd* site = m_wndDockBar.m_pDockSite;
    // The loop walks a copy, so hiding a bar may change m_arrBars without disturbing it.
    for (CControlBar* bar : std::vector<CControlBar*>(m_wndDockBar.m_arrBars))
        if (bar != nullptr && site != nullptr)
            site->ShowControlBar(bar, FALSE, FALSE);
    ShowWindow(SW_HIDE);
}
