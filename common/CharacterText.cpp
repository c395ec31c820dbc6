/*
 * Tests and converts text that holds Shift-JIS one byte per code unit, beside small lookups for
 * contact names and device letters. The functions share no state. Those that walk a text treat a
 * lead byte and its successor as one pair.
 */
#include "common/CharacterText.h"

#include "platform/core/CharWidth.h"

#include <cstdarg>
#include <cwchar>

// The argument list must end in a null wchar_t pointer, since nothing else stops the loop.
int IsOneOfStrings(const wchar_t* text, ...)
{
    if (text == nullptr)
        return 0;
    va_list args;
    va_start(args, text);
    int found = 0;
    for (const wchar_t* s = va_arg(args, const wchar_t*); s != nullptr; s = va_arg(args, const wchar_t*)) {
        if (std::wcscmp(text, s) == 0) {
            found = 1;
            break;
        }
    }
    va_end(args);
    return found;
}

CString PhaseContactName(int kind)
{
    CString text;
    if (kind >= 1 && kind <= 4)
        text.LoadString(24414 + kind);
    return text;
}

int TakesCpuPrefix(wchar_t ch)
{
    switch (ch) {
    case L'B':
    case L'E':
    case L'G':
    case L'H':
    case L'U':
    case L'X':
    case L'Y':
        return 0;
    default:
        return 1;
    }
}

int IsSjisLeadByte(unsigned int byte)
{
    return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFE) ? 1 : 0;
}

int IsSjisLeadByteAt(const wchar_t* units, int n)
{
    if (units == nullptr || n < 0)
        return 0;
    int i = 0;
    while (units[i] != 0 && i <= n) {
        const bool lead = IsSjisLeadByte(static_cast<unsigned int>(units[i])) != 0;
        if (i == n)
            return lead ? 1 : 0;
        // Stepping two units here would jump over the terminator and read past the text.
        if (lead && units[i + 1] == 0)
            break;
        i += lead ? 2 : 1;
    }
    return 0;
}

// This range lies between the two lead-byte ranges, so a byte is never both.
int IsHalfWidthKana(unsigned int byte)
{
    return byte >= 0xA1 && byte <= 0xDF ? 1 : 0;
}

CString ToFullWidthText(const wchar_t* units)
{
    CString out;
    if (units == nullptr)
        return out;
    for (int i = 0; units[i] != 0; ++i) {
        const auto b = static_cast<unsigned int>(units[i]);
        if (_ismbblead(b) && units[i + 1] != 0) {
            out += units[i];
            out += units[++i];
            continue;
        }
        const unsigned int full = _mbbtombc(b);
        // _mbbtombc returns the byte unchanged when it has no wide form. In code page 932, 0x41
        // becomes 0x8260, stored as the units 0x82 and 0x60.
        if (full != b && b <= 0xFF) {
            out += static_cast<wchar_t>(full >> 8);
            out += static_cast<wchar_t>(full & 0xFF);
        } else {
            out += units[i];
        }
    }
    return out;
}

int GetFontGlyphIndex(unsigned int byte)
{
    if (byte >= 32 && byte <= 126)
        return static_cast<int>(byte) - 32;
    // Subtracting 66 makes 161 follow straight on from 126: 94, then 95.
    if (byte >= 161 && byte <= 224)
        return static_cast<int>(byte) - 66;
    return -1;
}
