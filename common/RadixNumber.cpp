/*
 * Converts between integers and text in the radix that a number kind selects, using the C
 * library's scan and print formats.
 */
#include "common/RadixNumber.h"

#include <cwchar>

int ParseNumberByRadix(const wchar_t* text, int kind)
{
    if (text == nullptr)
        return 0;
    const wchar_t* format = nullptr;
    switch (kind) {
    case 1: format = L"%o"; break;
    case 2:
    case 4: format = L"%d"; break;
    case 3: format = L"%x"; break;
    default: return 0;
    }
    // %o and %x store an unsigned value; read it as such and keep the bits.
    unsigned int u = 0;
    int d = 0;
    if (kind == 2 || kind == 4)
        return std::swscanf(text, format, &d) == 1 ? d : 0;
    // "FFFFFFFF" of kind 3 therefore comes back as -1.
    return std::swscanf(text, format, &u) == 1 ? static_cast<int>(u) : 0;
}

CString FormatNumberByRadix(int value, int kind, int width)
{
    CString text;
    switch (kind) {
    case 1: text.Format(L"0000000000000000000%o", value); break;
    case 2:
    case 4: text.Format(L"0000000000000000000%d", value); break;
    case 3: text.Format(L"0000000000000000000%X", value); break;
    default: return CString();
    }
    // Right then yields an empty text. Otherwise the long run of zeros is cut from the left: 10 in
    // kind 3 with width 4 gives "000A", and 300 in kind 2 with width 2 gives "00".
    if (width < 0)
        width = 0;
    return text.Right(width);
}
