/*
 * Reimplements Windows run-time functions on wide and narrow text without depending on the process
 * locale. The integer parsers share ParseDecimal and differ only in their limits, the integer
 * printers share ToText, and the unbounded compares and copies call the counted forms with the
 * largest count. Floating-point parsing goes to the C library with a fixed "C" locale.
 */
#include "platform/core/WideCrt.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <locale.h>

namespace {

// Digits after white space and an optional sign, saturating at the limits.
std::int64_t ParseDecimal(const wchar_t* s, std::int64_t lo, std::int64_t hi)
{
    if (s == nullptr)
        return 0;
    while (*s == L' ' || (*s >= L'\t' && *s <= L'\r'))
        ++s;
    bool negative = false;
    if (*s == L'+' || *s == L'-')
        negative = *s++ == L'-';
    // Accumulate negatively so that the lowest value fits.
    std::int64_t value = 0;
    bool saturated = false;
    for (; *s >= L'0' && *s <= L'9'; ++s) {
        const int digit = *s - L'0';
        // Tests before multiplying, so the step itself cannot overflow. With value
        // -922337203685477580 the digit 8 is still accepted and reaches INT64_MIN, while 9 raises
        // the bound to -922337203685477579 and saturates.
        if (!saturated && (value < (INT64_MIN + digit) / 10))
            saturated = true;
        if (!saturated)
            value = value * 10 - digit;
    }
    if (saturated)
        return negative ? lo : hi;
    if (negative)
        return value < lo ? lo : value;
    // Compared in negative form because INT64_MIN could not be negated below.
    if (value < -hi)
        return hi;
    return -value;
}

wchar_t* ToText(ULONGLONG magnitude, bool negative, wchar_t* buffer, int radix)
{
    if (buffer == nullptr)
        return buffer;
    if (radix < 2 || radix > 36) {
        buffer[0] = L'\0';
        return buffer;
    }
    // Room for 64 binary digits, the longest case.
    wchar_t digits[66];
    int n = 0;
    // The body runs at least once, so zero prints as "0". Digits come out lowest first: 26 in
    // radix 16 stores 'a' then '1', and the copy loop below reverses them to "1a".
    do {
        const int d = static_cast<int>(magnitude % static_cast<unsigned>(radix));
        digits[n++] = static_cast<wchar_t>(d < 10 ? L'0' + d : L'a' + (d - 10));
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude != 0);
    wchar_t* out = buffer;
    if (negative)
        *out++ = L'-';
    while (n > 0)
        *out++ = digits[--n];
    *out = L'\0';
    return buffer;
}

wchar_t WideLower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

int NarrowLower(char c)
{
    // Going through unsigned char keeps bytes from 0x80 up positive, so they sort after ASCII.
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') ? b + ('a' - 'A') : b;
}

locale_t CLocale()
{
    // Created on the first call and kept for the life of the process.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

int _wtoi(const wchar_t* s)
{
    return static_cast<int>(ParseDecimal(s, INT32_MIN, INT32_MAX));
}

long _wtol(const wchar_t* s)
{
    return static_cast<long>(ParseDecimal(s, INT32_MIN, INT32_MAX));
}

__int64 _wtoi64(const wchar_t* s)
{
    return ParseDecimal(s, INT64_MIN, INT64_MAX);
}

double KvWcstod(const wchar_t* s, wchar_t** end)
{
    if (s == nullptr) {
        if (end != nullptr)
            *end = nullptr;
        return 0.0;
    }
    return ::wcstod_l(s, end, CLocale());
}

double _wtof(const wchar_t* s)
{
    return KvWcstod(s, nullptr);
}

wchar_t* _itow(int value, wchar_t* buffer, int radix)
{
    // Unsigned subtraction gives the magnitude without overflow: the lowest int becomes
    // 2147483648.
    if (radix == 10 && value < 0)
        return ToText(0u - static_cast<std::uint32_t>(value), true, buffer, radix);
    // The cast keeps the 32-bit pattern, so -1 in radix 16 prints "ffffffff".
    return ToText(static_cast<std::uint32_t>(value), false, buffer, radix);
}

wchar_t* _ltow(long value, wchar_t* buffer, int radix)
{
    return _itow(static_cast<std::int32_t>(value), buffer, radix);
}

wchar_t* _ultow(unsigned long value, wchar_t* buffer, int radix)
{
    return ToText(static_cast<std::uint32_t>(value), false, buffer, radix);
}

wchar_t* _i64tow(__int64 value, wchar_t* buffer, int radix)
{
    if (radix == 10 && value < 0)
        return ToText(0u - static_cast<ULONGLONG>(value), true, buffer, radix);
    return ToText(static_cast<ULONGLONG>(value), false, buffer, radix);
}

wchar_t* _ui64tow(ULONGLONG value, wchar_t* buffer, int radix)
{
    return ToText(value, false, buffer, radix);
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const auto ca = static_cast<std::uint32_t>(WideLower(a[i]));
        const auto cb = static_cast<std::uint32_t>(WideLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both characters are zero here, so the strings are equal; this also ends the loop when
        // count is the largest size_t.
        if (ca == 0)
            break;
    }
    return 0;
}

int _wcsicmp(const wchar_t* a, const wchar_t* b)
{
    return _wcsnicmp(a, b, static_cast<std::size_t>(-1));
}

int _strnicmp(const char* a, const char* b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const int ca = NarrowLower(a[i]);
        const int cb = NarrowLower(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            break;
    }
    return 0;
}

int _stricmp(const char* a, const char* b)
{
    return _strnicmp(a, b, static_cast<std::size_t>(-1));
}

wchar_t* _wcsupr(wchar_t* s)
{
    // A null s skips the loop and is returned as it came.
    for (wchar_t* p = s; p != nullptr && *p != L'\0'; ++p) {
        if (*p >= L'a' && *p <= L'z')
            *p = static_cast<wchar_t>(*p - (L'a' - L'A'));
    }
    return s;
}

wchar_t* _wcslwr(wchar_t* s)
{
    for (wchar_t* p = s; p != nullptr && *p != L'\0'; ++p)
        *p = WideLower(*p);
    return s;
}

errno_t wcsncpy_s(wchar_t* dest, std::size_t capacity, const wchar_t* src, std::size_t count)
{
    if (dest == nullptr || capacity == 0)
        return EINVAL;
    if (src == nullptr) {
        dest[0] = L'\0';
        return EINVAL;
    }
    std::size_t n = 0;
    // count is tested first, so src is not read beyond it; capacity - 1 reserves the terminator.
    while (n < count && src[n] != L'\0' && n < capacity - 1)
        ++n;
    // Capacity 4 with "hello" stops at n 3 with text left, so "hel" is stored and STRUNCATE
    // returned. "abc" ends exactly there and returns 0, as does "hello" with count 3.
    const bool cut = n == capacity - 1 && n < count && src[n] != L'\0';
    // wmemmove permits source and destination to overlap.
    std::wmemmove(dest, src, n);
    dest[n] = L'\0';
    return cut ? STRUNCATE : 0;
}

errno_t wcscpy_s(wchar_t* dest, std::size_t capacity, const wchar_t* src)
{
    return wcsncpy_s(dest, capacity, src, _TRUNCATE);
}

errno_t wcscat_s(wchar_t* dest, std::size_t capacity, const wchar_t* src)
{
    if (dest == nullptr || capacity == 0)
        return EINVAL;
    const std::size_t used = wcsnlen(dest, capacity);
    // used equals capacity when no terminator was found, so there is no end to append at.
    if (used == capacity || src == nullptr) {
        dest[0] = L'\0';
        return EINVAL;
    }
    // used is below capacity here, so at least one place remains for the terminator.
    return wcsncpy_s(dest + used, capacity - used, src, _TRUNCATE);
}
