#include "files/ProjectBarHost.h"

#include "platform/afx/WinApp.h"
#include "platform/core/system/Process.h"

CWnd* CProjectBarHost::GetFrameWindow() { return AfxGetMainWnd(); }

BOOL CProjectBarHost::OpenDrawingAtPage(const CString&, int, BOOL) { return FALSE; }

BOOL CProjectBarHost::IsReplaceContents()
{
    CWinApp* app = AfxGetApp();
    return app == nullptr || app->GetProfileInt(L"CONFIG", L"REPLACECONTENTS", 1) != 0;
}

INT_PTR CProjectBarHost::ShellOpen(const CString& path)
{
    return reinterpret_cast<INT_PTR>(ShellExecute(nullptr, L"open", path, nullptr, nullptr, SW_SHOWNORMAL));
}

BOOL CProjectBarHost::OpenWith(const CString& path)
{
    // The path goes as one argument of the list, never through a shell.
    CString parameter;
    parameter.Format(L"shell32.dll,OpenAs_RunDLL %s", path.GetString());
    return KvStartProgram(L"rundll32.exe", {parameter});
}
