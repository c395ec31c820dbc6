#pragma once
// A window of our own in place of a dialog's placeholder control: a native
// control cannot take a window class of ours, so the placeholder gives up its
// place, number, frame and tab position and is destroyed.

#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

// keepStyles: the placeholder's styles the window takes over (it is always a
// child); windowClass: nullptr for the standard one. FALSE, with the
// placeholder left alone, when there is none or the window already exists.
inline BOOL KvReplaceDlgItem(CWnd& window, UINT id, CWnd* parent, DWORD keepStyles, LPCTSTR windowClass)
{
    if (parent == nullptr || window.m_hWnd != nullptr)
        return FALSE;
    const HWND control = ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id));
    if (control == nullptr)
        return FALSE;
    CRect rc;
    ::GetWindowRect(control, &rc);
    parent->ScreenToClient(&rc);
    const DWORD style = (static_cast<DWORD>(::GetWindowLongPtr(control, GWL_STYLE)) & keepStyles) | WS_CHILD;
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtr(control, GWL_EXSTYLE));
    const HWND before = ::GetWindow(control, GW_HWNDPREV);
    ::DestroyWindow(control);
    if (!window.CreateEx(exStyle, windowClass, nullptr, style, rc, parent, id, nullptr))
        return FALSE;
    ::SetWindowPos(window.m_hWnd, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}
