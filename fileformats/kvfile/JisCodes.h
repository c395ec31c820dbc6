#pragma once
// JIS X 0208 codes in their Shift-JIS and EUC-JP forms, and the half-width
// and full-width forms of Shift-JIS and EUC-JP texts (byte units in wide
// strings). The half/full correspondence is the one table of
// platform/core/CharWidth.h.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// Shift-JIS of a JIS code: lead byte high, trail byte low.
WORD JisToSjis(WORD jis);
void JisToSjisInPlace(BYTE& first, BYTE& second);
WORD SjisToJis(WORD sjis);
// bytes[0] and bytes[1] hold a Shift-JIS code and receive its JIS code.
void SjisToJisInPlace(BYTE* bytes);
// The JIS code of a Shift-JIS pair with the 0x80 bit set in both bytes:
// the EUC-JP form.
void SjisToJisPair(BYTE& first, BYTE& second);

// Shift-JIS to EUC-JP and back; half-width katakana are 0x8E and the byte
// in EUC-JP, single-byte characters stay.
void SjisToEucText(CString& text);
void EucToSjisText(CString& text);

// The full-width form of a half-width character (ASCII 32..126 or a
// half-width katakana) in EUC-JP or Shift-JIS; 1, or 0 when it has none.
int HalfToFullEuc(unsigned int ch, BYTE output[2]);
int HalfToFullSjis(unsigned int ch, BYTE output[2]);
// Every half-width character of a Shift-JIS text in full width; a kana
// with a following voiced or semi-voiced mark becomes one character.
void HalfToFullText(CString& text);
// The half-width form of one full-width Shift-JIS character: 1 unit, or 2
// for a kana with a mark; 0 when it has none.
int FullToHalfChar(BYTE output[2], WORD sjis);
// Every full-width character that has a half-width form in half width.
void FullToHalfText(CString& text);
