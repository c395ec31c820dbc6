/*
 * Case mapping works one character at a time, so the string forms keep their length and the
 * comparison needs no folded copies.
 */
#include "platform/core/AsciiCase.h"

wchar_t KvAsciiLower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

wchar_t KvAsciiUpper(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - (L'a' - L'A')) : c;
}

std::wstring KvAsciiUpper(std::wstring text)
{
    for (wchar_t& c : text)
        c = KvAsciiUpper(c);
    return text;
}

bool KvEqualAsciiNoCase(std::wstring_view a, std::wstring_view b)
{
    // Unequal lengths can never match, and equal ones keep b[i] in range.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (KvAsciiLower(a[i]) != KvAsciiLower(b[i]))
            return false;
    return true;
}
