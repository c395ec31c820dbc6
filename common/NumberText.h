#pragma once
// Numbers shown as text and read back: rounding by way of the decimal text,
// texts with a set or minimal number of decimals, zero-padded counters, the
// texts of the number kinds, and scale factors typed as "1/50".

#include "platform/core/String.h"

// x rounded at n decimals, judged on its six-decimal "%f" text: a digit of
// 5 or more after the n-th decimal rounds away from zero. n >= 6 (and a
// value that is not finite) leaves x unchanged; a negative n counts as 0.
double RoundToDecimals(double x, int n);
// RoundToDecimals at one decimal: the sizes and angles typed in the bars.
double RoundTo1Decimal(double x);
// The integer part and exactly n decimals of RoundToDecimals(x, n); the
// integer part alone when n is 0.
void FormatDecimal(double x, CString& out, int n);
// FormatDecimal without trailing zeros and point: 12.500 -> 12.5, 12.000 -> 12.
// 0 and no output for a value that has no decimal text (infinite, NaN).
int FormatDecimalTrimmed(double x, CString& out, int n);
// FormatDecimal with as many decimals as x has up to its last nonzero one of
// six, but at least m. 0 and no output for a value without a decimal text.
int FormatDecimalMinDigits(double x, CString& out, int m);
// "%d" of the value, zero-padded to width w when w > 1.
CString FormatZeroPadded(int value, int w);
// "%o" (kind 1), "%d" (kinds 2 and 4) or "%X" (kind 3); empty for other kinds.
CString FormatNumberOfKind(int value, int kind);
// 1 when the value has exactly count digits and none of them is 0.
int IsDigitsWithoutZero(int count, int value);
// A scale factor from "a/b" (|a| / |b|) or a plain number (its absolute
// value); 0.1 when a part is 0 or does not read as a number.
double ParseScaleValue(const wchar_t* text);

// The "%f" text of x (six decimals, '.' whatever the locale).
CString FixedText(double x);
// wcstod with '.' as the decimal point in every locale: leading blanks, a
// sign, digits, a point and an exponent. *end (when not null) is set past
// what was read, or to text when nothing was.
double ParseLeadingDouble(const wchar_t* text, const wchar_t** end);
