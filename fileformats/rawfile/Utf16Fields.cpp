/*
 * Converts between wchar_t text and fixed little-endian UTF-16 fields, one byte at a time, so
 * neither the host's byte order nor the width of its wchar_t matters.
 */
#include "fileformats/rawfile/Utf16Fields.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

void WriteUtf16Field(BYTE* field, int width, const wchar_t* text, std::size_t capacity)
{
    std::memset(field, 0, static_cast<std::size_t>(width));
    std::size_t n = 0;
    while (text && n < capacity && text[n] != 0)
        ++n;
    std::u16string units = WideToUtf16(std::wstring_view(text ? text : L"", n));
    std::size_t keep = std::min<std::size_t>(units.size(), static_cast<std::size_t>(width / 2));
    // A 10-byte field keeps 5 units; if the fifth is a high surrogate and more text follows, only
    // 4 are kept. A high surrogate that ends the text is left alone.
    if (keep > 0 && keep < units.size() && units[keep - 1] >= 0xD800 && units[keep - 1] < 0xDC00)
        --keep;
    for (std::size_t i = 0; i < keep; ++i) {
        field[2 * i] = static_cast<BYTE>(units[i]);
        field[2 * i + 1] = static_cast<BYTE>(units[i] >> 8);
    }
}

void ReadUtf16Field(const BYTE* field, int width, wchar_t* dst, std::size_t capacity)
{
    if (capacity == 0)
        return;
    std::u16string units;
    for (int i = 0; i + 1 < width; i += 2) {
        const char16_t u = static_cast<char16_t>(field[i] | (field[i + 1] << 8));
        if (u == 0)
            break;
        units.push_back(u);
    }
    // Conversion comes before the cut, so capacity counts wchar_t characters, not stored units.
    const std::wstring text = Utf16ToWide(units);
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::wmemcpy(dst, text.data(), n);
    dst[n] = 0;
}
