/*
 * Creates the system's ScrollBar control as a child window of the given parent.
 */
#include "platform/win/ScrollBar.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"ScrollBar", L"", style | WS_CHILD, r, parent, id);
}
