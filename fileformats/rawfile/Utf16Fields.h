#pragma once
// Fixed text fields of the second file family: UTF-16 code units, little
// endian. A shorter text is followed by a zero unit and zero bytes; a longer
// one is cut at the field's width (never inside a surrogate pair), without
// a terminator.

#include "platform/core/Types.h"

#include <cstddef>

// Stores text (up to its terminator, at most capacity units) in a field of
// width bytes.
void WriteUtf16Field(BYTE* field, int width, const wchar_t* text, std::size_t capacity);
// Reads the field's units up to a zero unit into dst, keeping at most
// capacity - 1 characters and a terminator.
void ReadUtf16Field(const BYTE* field, int width, wchar_t* dst, std::size_t capacity);

template <std::size_t N>
inline void WriteUtf16Field(BYTE* field, int width, const wchar_t (&text)[N])
{
    WriteUtf16Field(field, width, text, N);
}
template <std::size_t N>
inline void ReadUtf16Field(const BYTE* field, int width, wchar_t (&dst)[N])
{
    ReadUtf16Field(field, width, dst, N);
}

// Whether a unit's low byte could open a two-byte Shift-JIS character: such a
// text is not taken for half-width when its pitch is worked out, and chart
// texts step over such pairs.
inline bool IsLeadLike(char16_t unit)
{
    const unsigned low = unit & 0xFF;
    return (low >= 0x80 && low <= 0x9F) || (low >= 0xE0 && low <= 0xFE);
}
