#pragma once
// Little-endian numbers, fixed 8-bit text fields and date digits of the first
// drawing-file family. Every block of these files is encoded and decoded
// field by field at named offsets through these helpers; no structure is ever
// laid over file bytes.

#include "platform/core/Types.h"

#include <cstddef>

std::int16_t ReadLe16(const BYTE* p);
std::uint16_t ReadLeU16(const BYTE* p);
std::int32_t ReadLe32(const BYTE* p);
std::uint32_t ReadLeU32(const BYTE* p);
double ReadLeDouble(const BYTE* p);

void WriteLe16(BYTE* p, std::int32_t value);  // low 16 bits
void WriteLe32(BYTE* p, std::uint32_t value);
void WriteLeDouble(BYTE* p, double value);

// Stores the text (at most capacity units, up to its terminator) in a field
// of width bytes as code page 932, zero-padded. A character whose bytes would
// cross the end of the field is dropped whole, so the field never ends in
// half a double-byte character. Returns false when a character has no code
// in the code page (it is stored as "?"), so that a writer can refuse.
bool WriteFixedText(BYTE* field, int width, const wchar_t* text, std::size_t capacity);
// Converts the field's bytes up to the first zero byte (or the field's end)
// into dst, keeping at most capacity - 1 characters and a terminator. A lead
// byte left alone at the end (half a character) is dropped.
void ReadFixedText(const BYTE* field, int width, wchar_t* dst, std::size_t capacity);

// A date "yy/mm/dd" as its six digits: the digits of the text in order,
// at most six, the rest of the field zero.
void WriteDateDigits(BYTE* field, const wchar_t* date, std::size_t capacity);
// Six digit bytes back to "yy/mm/dd" (capacity at least 9). A field that
// does not hold six digits (a date never set) gives an empty text.
void ReadDateDigits(const BYTE* field, wchar_t* dst, std::size_t capacity);

// Copies src (up to its terminator, at most srcCapacity units) into dst,
// cut to dstCapacity - 1 characters and terminated.
void CopyFixed(wchar_t* dst, std::size_t dstCapacity, const wchar_t* src, std::size_t srcCapacity);

template <std::size_t N>
inline bool WriteFixedText(BYTE* field, int width, const wchar_t (&text)[N])
{
    return WriteFixedText(field, width, text, N);
}
template <std::size_t N>
inline void ReadFixedText(const BYTE* field, int width, wchar_t (&dst)[N])
{
    ReadFixedText(field, width, dst, N);
}
template <std::size_t N>
inline void SetFixed(wchar_t (&dst)[N], const wchar_t* src)
{
    CopyFixed(dst, N, src, static_cast<std::size_t>(-1));
}

// The check byte of a block: the low byte of the sum of its n bytes.
inline BYTE ByteSum(const BYTE* bytes, std::size_t n)
{
    // Adding in bytes that wrap gives the same low byte, sixteen bytes to an
    // instruction instead of widening each to a word.
    BYTE sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum = static_cast<BYTE>(sum + bytes[i]);
    return sum;
}
