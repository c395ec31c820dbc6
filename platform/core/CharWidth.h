#pragma once
// Half-width and full-width forms, character types and the Shift-JIS byte
// tests. One correspondence table serves the Windows calls here and the
// Shift-JIS/EUC routines of the file library.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <array>
#include <cstddef>
#include <string_view>

#define LCMAP_LOWERCASE 0x00000100
#define LCMAP_UPPERCASE 0x00000200
#define LCMAP_HIRAGANA 0x00100000
#define LCMAP_KATAKANA 0x00200000
#define LCMAP_HALFWIDTH 0x00400000
#define LCMAP_FULLWIDTH 0x00800000
#define LCMAP_LINGUISTIC_CASING 0x01000000

#define CT_CTYPE1 0x0001
#define CT_CTYPE2 0x0002
#define CT_CTYPE3 0x0004

#define C1_UPPER 0x0001
#define C1_LOWER 0x0002
#define C1_DIGIT 0x0004
#define C1_SPACE 0x0008
#define C1_PUNCT 0x0010
#define C1_CNTRL 0x0020
#define C1_BLANK 0x0040
#define C1_XDIGIT 0x0080
#define C1_ALPHA 0x0100
#define C1_DEFINED 0x0200

#define C3_NONSPACING 0x0001
#define C3_SYMBOL 0x0008
#define C3_KATAKANA 0x0010
#define C3_HIRAGANA 0x0020
#define C3_HALFWIDTH 0x0040
#define C3_FULLWIDTH 0x0080
#define C3_IDEOGRAPH 0x0100
#define C3_ALPHA 0x8000

// ---- The correspondence table (JIS X 0201 to JIS X 0208) ----------------

// Shift-JIS single bytes that carry the voiced and semi-voiced marks.
constexpr BYTE kSjisVoicedMark = 0xDE;
constexpr BYTE kSjisSemiVoicedMark = 0xDF;

// For each half-width byte (ASCII 0x20..0x7E, half-width katakana
// 0xA1..0xDF) the Shift-JIS code of its full-width form; 0 for other bytes.
// The ASCII half follows JIS X 0201 Roman: 0x5C is the yen sign (0x818F),
// 0x7E the overline (0x8150), ' and " the closing quotes (0x8166, 0x8168).
extern const std::array<WORD, 256> kSjisHalfToFull;

// The full-width Shift-JIS code of a half-width byte followed by an optional
// mark byte (0xDE or 0xDF): the voiced or semi-voiced katakana when one
// exists (ｶ+ﾞ = ガ, ﾊ+ﾟ = パ, ｳ+ﾞ = ヴ), else 0. Without a mark (mark 0)
// the same as kSjisHalfToFull.
WORD SjisHalfToFull(BYTE half, BYTE mark = 0);
// The half-width form of a full-width Shift-JIS code: writes one byte, or a
// base byte and a mark byte for voiced kana, and returns how many (0 when
// the character has no half-width form).
int SjisFullToHalf(WORD sjis, BYTE out[2]);

// The same correspondence on characters. The ASCII half uses the Unicode
// width variants (U+FF01..U+FF5E, U+3000), as the Windows mapping does; the
// katakana half uses the table above.
// Full-width form of one half-width character, composing a following voiced
// or semi-voiced mark when it belongs to it; *consumed says whether one or
// two characters were used. Returns the character unchanged when it has no
// full-width form.
wchar_t WideHalfToFull(wchar_t ch, wchar_t next, int* consumed);
// Half-width form of one character: 1 or 2 characters written (2 for voiced
// kana), or 0 when it has none.
int WideFullToHalf(wchar_t ch, wchar_t out[2]);

// ---- Windows calls -------------------------------------------------------

// LCMAP_HALFWIDTH / LCMAP_FULLWIDTH / LCMAP_HIRAGANA / LCMAP_KATAKANA /
// LCMAP_UPPERCASE / LCMAP_LOWERCASE, the same for every locale. srcLength -1
// means NUL-terminated, terminator counted. Capacity 0 returns the size; a
// half-width result can be twice as long as its source.
int LCMapString(LCID locale, DWORD flags, const wchar_t* src, int srcLength, wchar_t* dst, int dstCapacity);
inline int LCMapStringW(LCID locale, DWORD flags, const wchar_t* src, int srcLength, wchar_t* dst,
                        int dstCapacity)
{
    return LCMapString(locale, flags, src, srcLength, dst, dstCapacity);
}
// The mapped text; the text unchanged when the flags are not supported.
CString LCMapString(LCID locale, DWORD flags, const CString& text);

// CT_CTYPE1 or CT_CTYPE3 flags, one WORD per character. srcLength -1 means
// NUL-terminated (terminator not included).
BOOL GetStringTypeEx(LCID locale, DWORD infoType, const wchar_t* src, int srcLength, WORD* charTypes);
BOOL GetStringTypeW(DWORD infoType, const wchar_t* src, int srcLength, WORD* charTypes);
// The CT_CTYPE3 flags of one character.
WORD CharType3(wchar_t ch);

// ---- Shift-JIS bytes -----------------------------------------------------

// The code page's lead bytes: 0x81..0x9F and 0xE0..0xFC.
int _ismbblead(unsigned int c);
int _ismbbtrail(unsigned int c);
// How many of the bytes, at most room, hold whole characters: the cut of a
// fixed-width field, which never keeps half a double-byte character (a lead
// byte with nothing after it counts as half).
std::size_t KvWholeCharBytes(std::string_view bytes, std::size_t room);
// The rule the program's texts state: a byte below 0x80 or from 0xA1 to 0xDF
// is a character on its own, any other byte starts a two-byte character.
bool SjisStartsDoubleByte(BYTE b);
// Full-width Shift-JIS code of a half-width byte; other values unchanged.
unsigned int _mbbtombc(unsigned int c);
// Half-width byte of a full-width Shift-JIS code that has a one-byte form
// (voiced kana have none); other values unchanged.
unsigned int _mbctombb(unsigned int c);
