/*
 * Holds the list box parts that need more than one message call: window creation, reading text
 * into a string, hit testing, and handing owner-draw messages to the virtual hooks.
 */
#include "platform/win/ListBox.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"ListBox", L"", style | WS_CHILD, r, parent, id);
}

void CListBox::GetText(int i, CString& s) const
{
    const int n = GetTextLen(i);
    // LB_ERR is negative, so a bad index gives an empty string and never sizes the buffer.
    if (n < 0) {
        s.Empty();
        return;
    }
    // One extra place takes the terminator: a 5-character item needs 6, and the later resize to 5
    // drops it again.
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    GetText(i, buf.data());
    buf.resize(static_cast<size_t>(n));
    s = CString(buf);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
        return TRUE;
    case WM_COMPAREITEM:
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

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const
{
    const DWORD r = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    // A result of 0x00010004 means outside, with item 4 the nearest.
    outside = HIWORD(r);
    return LOWORD(r);
}
