#pragma once
// Text routines of the file library on 8-bit text held one byte per unit in
// wide strings (Shift-JIS, or EUC-JP where a routine says so). Routines
// that step over double-byte characters know a lead byte by the unit's low
// byte: 0x80..0x9F or 0xE0..0xEF. Texts are growable: no length limits.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstddef>

// 1 when the first unit's low byte is a lead byte.
int IsLeadByte(const wchar_t* text);
// -1 when the unit at position length - 1 starts a double-byte character
// (lead bytes 0x81..0x9F and 0xE0..0xFC), so that cutting the text to
// length would split it; else 0.
int EndsInLeadByte(const wchar_t* text, int length);

// 0 when the text equals one of the texts that follow, up to a null; -1
// otherwise.
int FindTextInList(const wchar_t* text, ...);
// Lower-case ASCII letters to upper case, stepping over double-byte characters.
void UpperCaseAscii(CString& text);

// 0 when the unit's low byte is one of ( ) - < = > [ ] { } or 0xB0, else -1.
int IsHalfWidthBracket(wchar_t unit);
// 0 when the text begins with a full-width bracket, dash or comparison
// sign of Shift-JIS (0x8150, 0x8151, 0x815B, 0x815C, 0x8160, 0x8169..0x8174,
// 0x8179, 0x817A, 0x817C, 0x8181, 0x8183, 0x8184), else -1.
int IsFullWidthBracket(const wchar_t* text);

// Removes every occurrence of the unit; 1 when one was removed.
int RemoveChar(CString& text, wchar_t unit);
// Removes the first "-"; returns 0.
int RemoveFirstHyphen(CString& text);
// dst = the source up to its first "-": null then; without a "-" the whole
// text, and a pointer just past the source's terminator.
const wchar_t* CopyBeforeHyphen(const wchar_t* src, CString& dst);
// dst = the source up to its first space; returns dst.
CString& CopyBeforeSpace(const wchar_t* src, CString& dst);
// Removes trailing units whose low byte is 32 or less; returns 0.
int TrimRightBlanks(CString& text);
// Removes leading spaces (ASCII and the double-byte 0x81 0x40) and returns
// 0; a text of blanks only stays and its length is returned.
int TrimLeftBlanks(CString& text);
// dst = the source without units below 32. Null, or &dst for an empty source.
CString* DropControlChars(CString& dst, const wchar_t* src);
// Appends each text that follows, up to a null.
void AppendTexts(CString& text, ...);
// Copies the text into each CString* that follows, up to a null.
void CopyToAll(const wchar_t* text, ...);
// dst = at most count bytes of the 8-bit source, up to its terminator,
// without splitting a double-byte character; returns the bytes copied.
int CopyCharsSafe(CStringA& dst, const char* src, int count);
// Replaces the first occurrence of oldText (found at a character start);
// returns 0.
int ReplaceFirstText(CString& text, const wchar_t* oldText, const wchar_t* newText);
// Ends the text at the first occurrence of part: &text, null when part does
// not occur, &text unchanged for an empty text.
CString* CutAtText(CString& text, const wchar_t* part);
// Exchanges two blocks of length bytes through the temporary block.
void SwapBlocks(void* a, void* b, void* temporary, std::size_t length);
