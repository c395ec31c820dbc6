#pragma once
// What list and combo boxes share: the owner-draw messages their parent
// reflects reach the box's own item members, and an item's text is fetched
// by its length.

#include "platform/core/String.h"
#include "platform/win/WinDefs.h"
#include "platform/win/WinStructs.h"

#include <string>

// True when the message was one of the four owner-draw messages and went to
// the box's member.
template <class Box>
bool KvReflectOwnerDraw(Box& box, UINT message, LPARAM l, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        box.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
        return true;
    case WM_MEASUREITEM:
        box.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
        return true;
    case WM_COMPAREITEM:
        if (pResult != nullptr)
            *pResult = box.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(l));
        return true;
    case WM_DELETEITEM:
        box.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(l));
        return true;
    default:
        return false;
    }
}

// The text of an item of the given length (negative: no such item); copy
// fills a buffer of length + 1 characters.
template <class Copy>
void KvFetchItemText(int length, CString& s, Copy copy)
{
    if (length < 0) {
        s.Empty();
        return;
    }
    std::wstring buf(static_cast<size_t>(length) + 1, L'\0');
    copy(buf.data());
    buf.resize(static_cast<size_t>(length));
    s = CString(buf);
}
