// The formatting members of CString and CStringA; the work is done by the
// layer's own engine (WideFormat.h), never by the C library's swprintf.

#include "platform/core/String.h"
#include "platform/core/WideFormat.h"

void CString::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* format, va_list args)
{
    // Built apart first: an argument may be this string's own text.
    str() = KvFormatV(format, args);
}

void CString::AppendFormatV(const wchar_t* format, va_list args)
{
    str() += KvFormatV(format, args);
}

void CStringA::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = KvFormatNarrowV(format, args);
    va_end(args);
    str() = std::move(text);
}
