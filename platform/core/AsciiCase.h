#pragma once
// ASCII letters only, whatever the locale: the case rules of names, keys,
// tags and markers that the program and its files compare.

#include <string>
#include <string_view>

wchar_t KvAsciiLower(wchar_t c);
wchar_t KvAsciiUpper(wchar_t c);
std::wstring KvAsciiUpper(std::wstring text);
// Equal when they differ at most in the case of ASCII letters.
bool KvEqualAsciiNoCase(std::wstring_view a, std::wstring_view b);
