#pragma once
// The formatting engine behind CString::Format, with the Windows wide-printf
// rules rather than the C library's (whose %s means 8-bit text):
//   %s %ls %ws         wide string          %S %hs     8-bit CP932 string
//   %c %lc %wc         wide character       %C %hc     8-bit CP932 character
//   %d %i %u %x %X %o  with h, hh, l, ll, I64, I32, I (pointer-sized), z, j, t
//   %f %F %e %E %g %G %a %A (L reads a long double), %p, %%
//   flags - + space 0 #, width and precision, both also from *.
// Where this differs from Windows on purpose:
//   - %n is refused, and like any invalid or unfinished spec it ends the
//     formatting: the rest of the pattern, from its '%', is copied literally.
//   - %ld and %lu read a long (the argument type here) and keep its low 32
//     bits, as the 32-bit long of Windows would.
//   - infinities and NaNs print as "inf" and "nan" (with %a the C library's
//     shortest hex digits), never "1.#INF".
// Numbers always use '.' as decimal point, whatever locale the process runs in.

#include <cstdarg>
#include <string>

std::wstring KvFormatV(const wchar_t* format, va_list args);
void KvAppendFormatV(std::wstring& out, const wchar_t* format, va_list args);

// The C library's printf on 8-bit text (%s 8-bit), with '.' as decimal point
// and %n refused the same way: the pattern from that spec on is copied as is.
std::string KvFormatNarrowV(const char* format, va_list args);
