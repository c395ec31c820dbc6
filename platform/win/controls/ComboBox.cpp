/*
 * Wraps the combo box window class; item text is fetched through KvFetchItemText, and reflected
 * messages are offered to KvReflectOwnerDraw first and reach CWnd only if it declines them.
 */
#include "platform/win/ComboBox.h"

#include "platform/win/OwnerDrawItems.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"ComboBox", L"", style | WS_CHILD, r, parent, id);
}

void CComboBox::GetLBText(int i, CString& s) const
{
    KvFetchItemText(GetLBTextLen(i), s, [&](wchar_t* buffer) { GetLBText(i, buffer); });
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    return KvReflectOwnerDraw(*this, message, l, pResult) || CWnd::OnChildNotify(message, w, l, pResult);
}
