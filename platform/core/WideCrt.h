#pragma once
// The Windows C run-time's functions on wide text, with the results the
// program was written against. long is 32 bits there, so the long forms keep
// 32-bit ranges here.
//
// swscanf: the C library's own is right for %d %o %x %X on wide text; call
// it directly. swprintf: use CString::Format, whose %s is wide text.
// wcstod: this header routes it to a parse that always takes '.' as the
// decimal point, whatever LC_NUMERIC the toolkit set. Include it after the
// standard headers (it includes <cwchar> and <cstdlib> itself).

#include "platform/core/Types.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cwchar>

#ifndef _TRUNCATE
#define _TRUNCATE (static_cast<std::size_t>(-1))
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif
using errno_t = int;

// Decimal text to numbers: leading white space and a sign, then digits up to
// the first other character; 0 when there are none. Out-of-range values
// saturate (to 32 bits for _wtoi and _wtol).
int _wtoi(const wchar_t* s);
long _wtol(const wchar_t* s);
__int64 _wtoi64(const wchar_t* s);
double _wtof(const wchar_t* s);

// wcstod with '.' as the decimal point in every locale.
double KvWcstod(const wchar_t* s, wchar_t** end);
#define wcstod(s, end) KvWcstod((s), (end))

// Numbers to text in radix 2..36, lower-case digits. Only radix 10 writes a
// sign; other radices show the two's complement (32 bits for int and long).
// The buffer must hold the result: 33 characters for 32 bits, 65 for 64.
wchar_t* _itow(int value, wchar_t* buffer, int radix);
wchar_t* _ltow(long value, wchar_t* buffer, int radix);
wchar_t* _ultow(unsigned long value, wchar_t* buffer, int radix);
wchar_t* _i64tow(__int64 value, wchar_t* buffer, int radix);
wchar_t* _ui64tow(ULONGLONG value, wchar_t* buffer, int radix);

// Case-insensitive for ASCII letters only (folded to lower case, so '_'
// sorts before letters). Results are <0, 0, >0.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, std::size_t count);
wchar_t* _wcsupr(wchar_t* s);
wchar_t* _wcslwr(wchar_t* s);

// Bounded copies: never write past capacity, always terminate. Text that
// does not fit is cut and STRUNCATE returned; 0 when all of it fit. EINVAL
// (and an empty destination when there is room for one) for a null pointer
// or a zero capacity, and for wcscat_s a destination with no terminator
// inside its capacity. count may be _TRUNCATE: as much as fits.
errno_t wcscpy_s(wchar_t* dest, std::size_t capacity, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dest, std::size_t capacity, const wchar_t* src, std::size_t count);
errno_t wcscat_s(wchar_t* dest, std::size_t capacity, const wchar_t* src);

template <std::size_t N>
errno_t wcscpy_s(wchar_t (&dest)[N], const wchar_t* src)
{
    return wcscpy_s(dest, N, src);
}
template <std::size_t N>
errno_t wcsncpy_s(wchar_t (&dest)[N], const wchar_t* src, std::size_t count)
{
    return wcsncpy_s(dest, N, src, count);
}
template <std::size_t N>
errno_t wcscat_s(wchar_t (&dest)[N], const wchar_t* src)
{
    return wcscat_s(dest, N, src);
}

// Bessel functions of the first and second kind.
inline double _j0(double x) { return ::j0(x); }
inline double _j1(double x) { return ::j1(x); }
inline double _jn(int n, double x) { return ::jn(n, x); }
inline double _y0(double x) { return ::y0(x); }
inline double _y1(double x) { return ::y1(x); }
inline double _yn(int n, double x) { return ::yn(n, x); }
