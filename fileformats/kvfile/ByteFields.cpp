/*
 * Converts numbers, code page 932 text and dates to and from the bytes of a file block. Numbers
 * are stored lowest byte first and assembled with shifts, so neither the machine's byte order nor
 * the field's alignment matters. Text is measured by BoundedLength on the way in and goes through
 * CopyFixed on the way out, which cuts and terminates it.
 */
#include "fileformats/kvfile/ByteFields.h"

#include "platform/core/CharWidth.h"
#include "platform/core/CodePage.h"

#include <cstring>
#include <cwchar>
#include <string>

std::int16_t ReadLe16(const BYTE* p) { return static_cast<std::int16_t>(ReadLeU16(p)); }

std::uint16_t ReadLeU16(const BYTE* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t ReadLe32(const BYTE* p) { return static_cast<std::int32_t>(ReadLeU32(p)); }

std::uint32_t ReadLeU32(const BYTE* p)
{
    // Each byte is widened to unsigned first; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

double ReadLeDouble(const BYTE* p)
{
    std::uint64_t bits = 0;
    // Starts at the highest byte, so that p[0] ends up in the lowest eight bits.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WriteLe16(BYTE* p, std::int32_t value)
{
    // Higher bits are dropped without notice: 70000 (0x11170) is stored as 70 11 and reads back as
    // 4464.
    p[0] = static_cast<BYTE>(value & 0xFF);
    p[1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

void WriteLe32(BYTE* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>((value >> (8 * i)) & 0xFF);
}

void WriteLeDouble(BYTE* p, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<BYTE>((bits >> (8 * i)) & 0xFF);
}

namespace {

std::size_t BoundedLength(const wchar_t* text, std::size_t capacity)
{
    if (!text)
        return 0;
    std::size_t n = 0;
    while (n < capacity && text[n] != 0)
        ++n;
    return n;
}

}  // namespace

bool WriteFixedText(BYTE* field, int width, const wchar_t* text, std::size_t capacity)
{
    std::memset(field, 0, static_cast<std::size_t>(width));
    const std::size_t length = BoundedLength(text, capacity);
    bool unconvertible = false;
    const std::string bytes = WideToCp932(std::wstring_view(text, length), &unconvertible);
    // Text that fills the width leaves no zero byte behind it, so readers must stop at the width
    // too. With width 4, one single-byte and two double-byte characters (5 bytes) store 3 bytes
    // and one zero.
    std::memcpy(field, bytes.data(), KvWholeCharBytes(bytes, static_cast<std::size_t>(width)));
    return !unconvertible;
}

void ReadFixedText(const BYTE* field, int width, wchar_t* dst, std::size_t capacity)
{
    if (capacity == 0)
        return;
    int length = 0;
    while (length < width && field[length] != 0)
        ++length;
    // Older writers may have cut a double-byte character after its first
    // byte; that half is dropped rather than shown as a stray character.
    length = static_cast<int>(KvWholeCharBytes(
        std::string_view(reinterpret_cast<const char*>(field), static_cast<std::size_t>(length)),
        static_cast<std::size_t>(length)));
    const std::wstring text =
        Cp932ToWide(std::string_view(reinterpret_cast<const char*>(field), static_cast<std::size_t>(length)));
    CopyFixed(dst, capacity, text.c_str(), text.size());
}

void WriteDateDigits(BYTE* field, const wchar_t* date, std::size_t capacity)
{
    std::memset(field, 0, 6);
    const std::size_t length = BoundedLength(date, capacity);
    int used = 0;
    // Month and day need two digits each: "24/03/05" gives 240305, but "24/3/5" gives 2435 and two
    // zero bytes, which ReadDateDigits takes for no date.
    for (std::size_t i = 0; i < length && used < 6; ++i) {
        if (date[i] >= L'0' && date[i] <= L'9')
            field[used++] = static_cast<BYTE>(date[i]);
    }
}

void ReadDateDigits(const BYTE* field, wchar_t* dst, std::size_t capacity)
{
    if (capacity == 0)
        return;
    // Set first, so that the early return below leaves an empty text.
    dst[0] = 0;
    // Anything but six digits is no date: it reads as none, not as stray bytes.
    for (int i = 0; i < 6; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return;
    }
    const wchar_t text[] = {field[0], field[1], L'/', field[2], field[3], L'/', field[4], field[5], 0};
    CopyFixed(dst, capacity, text, 8);
}

void CopyFixed(wchar_t* dst, std::size_t dstCapacity, const wchar_t* src, std::size_t srcCapacity)
{
    if (dstCapacity == 0)
        return;
    // A null source has length 0 and gives an empty text.
    std::size_t n = BoundedLength(src, srcCapacity);
    if (n > dstCapacity - 1)
        n = dstCapacity - 1;
    // The move variant allows source and destination to overlap.
    if (n > 0)
        std::wmemmove(dst, src, n);
    dst[n] = 0;
}
