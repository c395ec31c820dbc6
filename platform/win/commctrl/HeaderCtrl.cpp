/*
 * Creates the SysHeader32 control as a child window by way of CWnd::CreateEx.
 */
#include "platform/win/HeaderCtrl.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"SysHeader32", L"", style | WS_CHILD, r, parent, id);
}
