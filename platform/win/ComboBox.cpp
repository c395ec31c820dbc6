/*
 * Creates the system combo box window, reads item text of any length into a CString, and turns
 * reflected owner-draw messages into calls of the class's virtuals.
 */
#include "platform/win/ComboBox.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"ComboBox", L"", style | WS_CHILD, r, parent, id);
}

void CComboBox::GetLBText(int i, CString& s) const
{
    const int n = GetLBTextLen(i);
    if (n < 0) {
        s.Empty();
        return;
    }
    // One character more than the text leaves room for the NUL: a 5-character item needs 6. The
    // resize below drops it again.
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    GetLBText(i, buf.data());
    buf.resize(static_cast<size_t>(n));
    s = CString(buf);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
        return TRUE;
    case WM_COMPAREITEM:
        // The sort order reaches the sender only through pResult.
        if (pResult != nullptr)
            *pResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(l));
        return TRUE;
    case WM_DELETEITEM:
        DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(l));
        return TRUE;
    default:
        return CWnd::OnChildNotify(message, w, l, pResult);
    }
}
