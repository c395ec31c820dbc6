#pragma once
// Searching texts with the program's match options, replacing in a buffer,
// wrapping comments to a width without splitting double-byte characters,
// formula input as a short number text, and small text tests.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// Whole text, else prefix, else all blank-separated words, else contained;
// case ignored unless caseSensitive.
int MatchSearchText(const CString& pattern, const CString& text, BOOL caseSensitive, BOOL whole, BOOL prefix,
                    BOOL words);
// The position of the first occurrence (0 for a whole match), -1 when none.
int FindTextPosition(const CString& text, const CString& pattern, BOOL caseSensitive, BOOL unused, BOOL whole);
// Replaces every occurrence; a replacement is never searched again.
int ReplaceAllInBuffer(CString& buffer, const CString& pattern, const CString& replacement, BOOL caseSensitive,
                       BOOL whole);
// Removes line breaks, then (with wrap and width > 1) breaks the text into
// lines of width bytes, at blanks with wordWrap.
void WrapTextToWidth(CString& text, BOOL wrap, int width, BOOL wordWrap);
// The value of the expression with its significant decimals ("0" when it
// has none). A text longer than maxLength is rounded to fewer decimals, never
// cut to a wrong number; a whole part that alone is longer stays whole and
// sets *overflow.
CString EvaluateFormulaText(const CString& expression, int maxLength, BOOL* overflow = nullptr);
// Font 1..4 of the active drawing (numbers 2..5), else the default face.
CString GetActiveDocFont2(const CString& defaultFace, BYTE defaultCharSet, BYTE& charSet);
CString GetActiveDocFont3(const CString& defaultFace, BYTE defaultCharSet, BYTE& charSet);
CString GetActiveDocFont4(const CString& defaultFace, BYTE defaultCharSet, BYTE& charSet);
CString GetActiveDocFont5(const CString& defaultFace, BYTE defaultCharSet, BYTE& charSet);
COLORREF GetInvertedBackColor();
int IsNumericText(const CString& text, BOOL allowPoint);
int IsUncPath(const CString& path);
// The position of the last backslash, -1 when none.
int FindLastBackslash(const CString& text);
int IsBackslashAt(const CString& text, int index);
int IsDbcsLeadFirstChar(const CString& text);
// 1 when the first character takes two bytes in code page 932, 0 when it
// takes one; 0 too for no character or one the code page cannot hold.
int GetCharacterByteClass(const wchar_t* ch);
int IsFileAllZero(const CString& path);
int ReturnZero(int unused);
