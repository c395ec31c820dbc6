#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

CString FixedText(double x)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 6);
    CString out;
    for (const char* p = buf; p < r.ptr; ++p)
        out += static_cast<wchar_t>(*p);
    return out;
}

double ParseLeadingDouble(const wchar_t* text, const wchar_t** end)
{
    if (end)
        *end = text;
    if (text == nullptr)
        return 0.0;
    const wchar_t* p = text;
    while (*p == L' ' || (*p >= L'\t' && *p <= L'\r'))
        ++p;
    const bool negative = *p == L'-';
    if (*p == L'+' || *p == L'-')
        ++p;
    const wchar_t* body = p;
    // Digits, points and an exponent; from_chars takes the longest valid prefix.
    std::string narrow;
    while ((*p >= L'0' && *p <= L'9') || *p == L'.' || *p == L'e' || *p == L'E' ||
           ((*p == L'+' || *p == L'-') && p > body && (p[-1] == L'e' || p[-1] == L'E')))
        narrow += static_cast<char>(*p++);
    double value = 0.0;
    const auto r = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (r.ec == std::errc::invalid_argument)
        return 0.0;
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond a double: infinity, or zero for a tiny value, as wcstod.
        const std::string read(narrow.data(), static_cast<size_t>(r.ptr - narrow.data()));
        const size_t e = read.find_first_of("eE");
        value = e != std::string::npos && e + 1 < read.size() && read[e + 1] == '-' ? 0.0 : HUGE_VAL;
    }
    if (end)
        *end = body + (r.ptr - narrow.data());
    return negative ? -value : value;
}

double RoundToDecimals(double x, int n)
{
    if (n < 0)
        n = 0;
    // A whole number's text has only zeros after its point, so it stays
    // itself (zero without its sign); points on the grid are whole numbers,
    // and a page walk rounds every one. The text shows six decimals: with
    // more asked for, the value is returned as it is, its sign with it.
    if (n < 6 && std::fabs(x) < 1e15 && x == std::trunc(x))
        return x == 0.0 ? 0.0 : x;
    const CString text = FixedText(x);
    const int dot = text.Find(L'.');
    if (dot < 0)
        return x;
    const int at = dot + 1 + n;
    if (at >= text.GetLength())
        return x;
    const wchar_t digit = text[at];
    double value = ParseLeadingDouble(text.Left(at), nullptr);
    if (digit > L'4') {
        double unit = 10.0;
        for (int i = 0; i <= n; ++i)
            unit /= 10;
        // Away from zero: the text of a negative value is cut like that of
        // a positive one, so its unit is taken off rather than added.
        value += text[0] == L'-' ? -unit : unit;
    }
    return value == 0.0 ? 0.0 : value;  // no "-0.00"
}

double RoundTo1Decimal(double x)
{
    return RoundToDecimals(x, 1);
}

void FormatDecimal(double x, CString& out, int n)
{
    if (n < 0)
        n = 0;
    const CString text = FixedText(RoundToDecimals(x, n));
    const int dot = text.Find(L'.');
    const CString integral = dot < 0 ? text : text.Left(dot);
    CString decimals = dot < 0 ? CString() : text.Mid(dot + 1);
    if (decimals.GetLength() > n)
        decimals = decimals.Left(n);
    while (decimals.GetLength() < n)
        decimals += L'0';
    out = n != 0 ? integral + L'.' + decimals : integral;
}

int FormatDecimalTrimmed(double x, CString& out, int n)
{
    if (!std::isfinite(x))
        return 0;
    CString text;
    FormatDecimal(x, text, n);
    if (text.Find(L'.') >= 0) {
        int length = text.GetLength();
        while (length > 1) {
            const wchar_t c = text[length - 1];
            if (c == L'0') {
                --length;
            } else {
                if (c == L'.')
                    --length;
                break;
            }
        }
        text.Truncate(length);
    }
    out = text;
    return 1;
}

int FormatDecimalMinDigits(double x, CString& out, int m)
{
    const CString text = FixedText(x);
    const int dot = text.Find(L'.');
    if (dot < 0 || dot + 1 >= text.GetLength())
        return 0;
    const CString decimals = text.Mid(dot + 1);
    int last = 0;
    for (int i = 0; i < decimals.GetLength(); ++i)
        if (decimals[i] != L'0')
            last = i + 1;
    FormatDecimal(x, out, last > m ? last : m);
    return 1;
}

CString FormatZeroPadded(int value, int w)
{
    CString text;
    if (w <= 1)
        text.Format(L"%d", value);
    else
        text.Format(L"%0*d", w, value);
    return text;
}

CString FormatNumberOfKind(int value, int kind)
{
    CString text;
    switch (kind) {
    case 1: text.Format(L"%o", value); break;
    case 2:
    case 4: text.Format(L"%d", value); break;
    case 3: text.Format(L"%X", value); break;
    default: break;
    }
    return text;
}

int IsDigitsWithoutZero(int count, int value)
{
    if (value < 0)
        return 0;
    CString text;
    text.Format(L"%d", value);
    if (text.GetLength() != count)
        return 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < L'1' || text[i] > L'9')
            return 0;
    return 1;
}

double ParseScaleValue(const wchar_t* text)
{
    if (text == nullptr)
        return 0.1;
    const CString s(text);
    const int slash = s.Find(L'/');
    if (slash >= 0) {
        const double a = std::fabs(ParseLeadingDouble(s.Left(slash), nullptr));
        const double b = std::fabs(ParseLeadingDouble(s.Mid(slash + 1), nullptr));
        return a != 0.0 && b != 0.0 ? a / b : 0.1;
    }
    const double v = std::fabs(ParseLeadingDouble(s, nullptr));
    return v != 0.0 ? v : 0.1;
}
