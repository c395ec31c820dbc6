/*
 * Creates the native up-down control and pairs it with a buddy window through a message.
 */
#include "platform/win/SpinButtonCtrl.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"msctls_updown32", L"", style | WS_CHILD, r, parent, id);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    // A null buddy sends a null handle; the previous buddy comes back.
    return CWnd::FromHandle(reinterpret_cast<HWND>(
        SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy != nullptr ? buddy->m_hWnd : nullptr))));
}
