#include "view/ViewHost.h"

#include "common/AppShell.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

void CViewHost::GetScreenSize(int& cx, int& cy)
{
    cx = GetSystemMetrics(SM_CXSCREEN);
    cy = GetSystemMetrics(SM_CYSCREEN);
}

namespace {

CViewHost& DefaultViewHost()
{
    static CViewHost host;
    return host;
}

CViewHost* g_viewHost = nullptr;

} // namespace

CViewHost& ViewHost()
{
    return g_viewHost != nullptr ? *g_viewHost : DefaultViewHost();
}

void SetViewHost(CViewHost* host)
{
    g_viewHost = host;
}

HWND KvViewFrameWindow()
{
    if (HWND frame = KvAppShell().GetMainFrameWindow())
        return frame;
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

LRESULT KvSendToViewFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND frame = KvViewFrameWindow();
    return frame != nullptr ? ::SendMessage(frame, message, wParam, lParam) : 0;
}

void KvPostViewFrameCommand(UINT commandId)
{
    if (HWND frame = KvViewFrameWindow())
        ::PostMessage(frame, WM_COMMAND, commandId, 0);
}
