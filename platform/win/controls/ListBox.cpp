/*
 * Creates the system's ListBox control and turns its item text, owner-draw and hit-test messages
 * into class calls.
 */
#include "platform/win/ListBox.h"

#include "platform/win/OwnerDrawItems.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"ListBox", L"", style | WS_CHILD, r, parent, id);
}

void CListBox::GetText(int i, CString& s) const
{
    KvFetchItemText(GetTextLen(i), s, [&](wchar_t* buffer) { GetText(i, buffer); });
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    // Owner-draw messages are tried first; the base class sees only what that step leaves
    // unhandled.
    return KvReflectOwnerDraw(*this, message, l, pResult) || CWnd::OnChildNotify(message, w, l, pResult);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const
{
    const DWORD r = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    // The high word is nonzero when the point hits no item; the low word is the index.
    outside = HIWORD(r);
    return LOWORD(r);
}
