#pragma once
// Numbers written in the radix of a number kind: 1 octal, 2 decimal,
// 3 hexadecimal (capital letters), 4 word-and-bit (decimal).

#include "platform/core/String.h"

// The number at the start of the text (leading blanks and a sign allowed);
// reading stops at the first character outside the radix. 0 for other
// kinds and for a text without a digit.
int ParseNumberByRadix(const wchar_t* text, int kind);
// The value zero-padded to width digits in the kind's radix, keeping the
// rightmost width characters; empty for other kinds.
CString FormatNumberByRadix(int value, int kind, int width);
