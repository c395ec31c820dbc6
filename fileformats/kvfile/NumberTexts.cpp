/*
 * Turns doubles into decimal text and puts names that contain numbers in order. Both formatters
 * take a text already nudged at the wanted decimal, cut or pad it, and then remove a minus sign
 * left on a zero. The ordering first compares what precedes the number, then the numbers read as
 * hexadecimal, then the raw texts. No state is kept between calls.
 */
#include "fileformats/kvfile/NumberTexts.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <string>

namespace {

// "%f": six decimals, '.' in every locale.
std::wstring Fixed(double x)
{
    // The longest double takes 317 characters: a sign, 309 integer digits, the point and six
    // decimals.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 6);
    return std::wstring(buf, r.ptr);
}

// The "%f" text of the value rounded at `decimals` (0..6) decimals.
std::wstring RoundedFixed(double value, int decimals)
{
    std::wstring text = Fixed(value);
    const size_t dot = text.find(L'.');
    if (dot == std::wstring::npos)
        return text;
    const size_t next = dot + 1 + static_cast<size_t>(decimals);
    // A whole unit is added, not half, because the callers cut off what follows: 2.345 at 2
    // decimals becomes 2.355 and is cut to 2.35. With 6 decimals no digit follows, so nothing is
    // added.
    if (next < text.size() && text[next] > L'4') {
        double unit = 1.0;
        for (int i = 0; i < decimals; ++i)
            unit /= 10;
        // Away from zero: a negative value's digits are those of its magnitude.
        text = Fixed(value < 0 ? value - unit : value + unit);
    }
    return text;
}

// "-0" and "-0.00" are shown without the sign.
void DropNegativeZero(std::wstring& text)
{
    if (!text.empty() && text[0] == L'-' && text.find_first_of(L"123456789") == std::wstring::npos)
        text.erase(0, 1);
}

}  // namespace

void FormatDecimals(double value, int decimals, CString& out)
{
    if (decimals < 0 || decimals > 6)
        decimals = 6;
    std::wstring text = RoundedFixed(value, decimals);
    const size_t dot = text.find(L'.');
    if (dot != std::wstring::npos)
        text.resize(decimals == 0 ? dot : std::min(text.size(), dot + 1 + static_cast<size_t>(decimals)));
    // Has to come after the cut: at 2 decimals, -0.001 still has its 1 before it and is -0.00 only
    // afterwards.
    DropNegativeZero(text);
    out = CString(text);
}

int CutAtDot(CString& text)
{
    const int dot = text.Find(L'.');
    if (dot >= 0)
        text.Truncate(dot);
    return text.GetLength();
}

void FormatFixedDecimals(double value, CString& out, int decimals)
{
    if (decimals < 0)
        decimals = 6;
    std::wstring text = RoundedFixed(value, decimals > 6 ? 6 : decimals);
    const size_t dot = text.find(L'.');
    const std::wstring integral = dot == std::wstring::npos ? text : text.substr(0, dot);
    std::wstring fraction = dot == std::wstring::npos ? std::wstring() : text.substr(dot + 1);
    // Cuts surplus digits or pads with zeros: 1.5 at 8 decimals arrives as 1.500000 and leaves as
    // 1.50000000.
    fraction.resize(static_cast<size_t>(decimals), L'0');
    text = decimals == 0 ? integral : integral + L'.' + fraction;
    DropNegativeZero(text);
    out = CString(text);
}

void GroupThousands(CString& out, const wchar_t* digits, int flag)
{
    const std::wstring in(digits ? digits : L"");
    if (in.size() < 4) {
        out = CString(in);
        return;
    }
    // A sign stays in front of the first group.
    const size_t first = in[0] == L'-' || in[0] == L'+' ? 1 : 0;
    std::wstring grouped = in.substr(0, first);
    const size_t count = in.size() - first;
    for (size_t i = 0; i < count; ++i) {
        // Counts the characters still to come: in 1234567 commas fall before i = 1 and i = 4,
        // giving 1,234,567. The text has to be an integer for the groups to fit.
        if (i > 0 && (count - i) % 3 == 0)
            grouped += L',';
        grouped += in[first + i];
    }
    out = CString(flag ? L"\\ " + grouped : grouped);
}

int ParseFirstHexNumber(const wchar_t* text, int* result)
{
    if (result)
        *result = 0;
    if (text == nullptr)
        return -1;
    for (int i = 0; text[i] != 0; ++i) {
        // The letters A to F do not start a number but do continue one: AB12 gives position 2 and
        // value 18. If no number follows a space, its position is still returned and the result
        // stays 0.
        if (text[i] == L' ' || (text[i] >= L'0' && text[i] <= L'9')) {
            unsigned int value = 0;
            if (std::swscanf(text + i, L"%x", &value) == 1 && result)
                *result = static_cast<int>(value);
            return i;
        }
    }
    return -1;
}

int ComparePrefixes(const wchar_t* a, const wchar_t* b)
{
    auto end = [](wchar_t c) { return c == 0 || c == L' ' || (c >= L'0' && c <= L'9'); };
    const wchar_t* pa = a ? a : L"";
    const wchar_t* pb = b ? b : L"";
    for (;; ++pa, ++pb) {
        const bool ea = end(*pa);
        const bool eb = end(*pb);
        // The shorter prefix sorts first. The terminator counts as an end too, so neither pointer
        // runs past its text.
        if (ea || eb)
            return ea && eb ? 0 : (ea ? -1 : 1);
        const auto ua = static_cast<unsigned int>(*pa);
        const auto ub = static_cast<unsigned int>(*pb);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
}

int CompareNatural(const wchar_t* a, const wchar_t* b)
{
    const wchar_t* pa = a ? a : L"";
    const wchar_t* pb = b ? b : L"";
    const int prefixes = ComparePrefixes(pa, pb);
    if (prefixes != 0)
        return prefixes;
    const int plain = std::wcscmp(pa, pb);
    if (plain == 0)
        return 0;
    int va = 0;
    int vb = 0;
    const int at = ParseFirstHexNumber(pa, &va);
    // X9 and X10 give 9 and 16, so X9 comes first although its plain text is the greater. X09 and
    // X9 give equal numbers and fall through to the text order.
    if (at >= 0 && at == ParseFirstHexNumber(pb, &vb) && va != vb)
        return va < vb ? -1 : 1;
    return plain < 0 ? -1 : 1;
}

int NearlyEqual(double a, double b) { return std::fabs(a - b) < 0.00001 ? 1 : 0; }
int WithinOne(double a, double b) { return std::fabs(a - b) < 1.0 ? 1 : 0; }
int WithinTwo(double a, double b) { return std::fabs(a - b) < 2.0 ? 1 : 0; }
