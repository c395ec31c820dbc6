#pragma once
// Small tests and conversions on texts and on Shift-JIS bytes that older
// text data still holds one byte per code unit.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// 1 when text equals one of the texts that follow, up to a null (exact,
// case-sensitive), else 0.
int IsOneOfStrings(const wchar_t* text, ...);
// The name of a contact form, kind 1..4: A or B contact for 2 or 3 phases,
// from the string table; empty for other kinds.
CString PhaseContactName(int kind);
// 0 for the device letters B, E, G, H, U, X and Y, which take no CPU prefix
// in a PLC address; 1 for every other character.
int TakesCpuPrefix(wchar_t ch);

// 1 for 0x80..0x9F and 0xE0..0xFE, the first byte of a double-byte character.
int IsSjisLeadByte(unsigned int byte);
// Walks the byte units from the start (two over a lead byte, one over any
// other) up to position n and the terminator: 1 when a lead byte starts
// exactly at n, else 0. A lead byte right before the terminator ends the walk.
int IsSjisLeadByteAt(const wchar_t* units, int n);
// 1 for a half-width katakana byte 0xA1..0xDF.
int IsHalfWidthKana(unsigned int byte);
// Each half-width byte replaced by the two bytes of its full-width form;
// double-byte characters and bytes without a full-width form are copied.
CString ToFullWidthText(const wchar_t* units);
// Index of a byte in the program's glyph tables: 32..126 give 0..94,
// 161..224 give 95..158; -1 for others.
int GetFontGlyphIndex(unsigned int byte);
