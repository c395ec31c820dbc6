#pragma once
// Numbers as text for the file library: decimals rounded through the "%f"
// text, thousands grouping, the first hexadecimal number of a text, and the
// natural order of names with numbers. Texts are byte units in wide strings
// (one Shift-JIS byte per unit).

#include "platform/core/String.h"

// The value with `decimals` decimals (below 0 or above 6: 6), judged on its
// "%f" text: a digit above 4 after the kept ones rounds away from zero.
// Zero decimals give the integer part alone.
void FormatDecimals(double value, int decimals, CString& out);
// Ends the text before its first dot; returns the new length.
int CutAtDot(CString& text);
// Rounded as FormatDecimals, then the integer part, "." and exactly
// `decimals` decimals (padded with "0"); the integer part alone for 0.
void FormatFixedDecimals(double value, CString& out, int decimals);
// Commas between groups of three digits from the right (texts of fewer than
// four characters unchanged); with the flag the result begins "\ ".
void GroupThousands(CString& out, const wchar_t* digits, int flag);

// Position of the first space or digit, with the hexadecimal number read
// from there into *result; -1 when the text has none.
int ParseFirstHexNumber(const wchar_t* text, int* result);
// Compares the parts before the first space or digit, unit by unit as
// unsigned values: -1, 0 or 1.
int ComparePrefixes(const wchar_t* a, const wchar_t* b);
// Prefixes first, then the number at the same position (X9 before X10),
// else the plain texts: -1, 0 or 1.
int CompareNatural(const wchar_t* a, const wchar_t* b);

// Tolerant comparisons: differences below 0.00001, 1 and 2.
int NearlyEqual(double a, double b);
int WithinOne(double a, double b);
int WithinTwo(double a, double b);
