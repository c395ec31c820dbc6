/*
 * Creates the native progress bar window, adding WS_CHILD to whatever style the caller passes.
 */
#include "platform/win/ProgressCtrl.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"msctls_progress32", L"", style | WS_CHILD, r, parent, id);
}
