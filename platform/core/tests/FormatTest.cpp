/*
 * Checks CString and CStringA formatting against expected texts. The wide rules are run as a
 * table: F and Append format into a fresh CString and return the pattern with the result, and the
 * loop compares each result with its expected text. Separate tests cover arguments that point into
 * the string being formatted, and the narrow variant.
 */
#include "platform/core/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace {

// Keeps the pattern beside the result so that a failing row can be named in the trace.
struct Formatted {
    std::wstring pattern;
    std::wstring text;
};

// Arguments are taken by value, so string literals arrive as pointers, the form that %s and %S
// expect.
template <typename... Args>
Formatted F(const wchar_t* pattern, Args... args)
{
    CString s;
    s.Format(pattern, args...);
    return {pattern, s.str()};
}

// The start text is stored directly rather than formatted, so any percent sign in it would stay
// literal.
template <typename... Args>
Formatted Append(const wchar_t* start, const wchar_t* pattern, Args... args)
{
    CString s;
    s.str() = start;
    s.AppendFormat(pattern, args...);
    return {pattern, s.str()};
}

struct FormatCase {
    Formatted got;
    std::wstring expected;
};

} // namespace

TEST(FormatTest, WindowsWidePrintfRules)
{
    // Long enough to show that results aren't limited to a small fixed buffer, both when formatted
    // and when appended to.
    const std::wstring longText(1500, L'x');
    // Builds a pattern with a pattern: %% leaves one percent sign and %d writes 3, giving
    // "len:%.3f", which a later row uses to turn 2.5 into "len:2.500".
    const Formatted twoStep = F(L"%s:%%.%df", L"len", 3);
    const LONG minusOne = -1;
    int untouched = 7;

    // All rows are formatted here, before the loop starts. Some results need working out: %hd
    // keeps the low 16 bits, so 65537 prints as 1, and %hu shows -1 as 65535. A width of -5 passed
    // through * means left-aligned in 5, and a precision of -1 counts as none, so 1.5 prints with
    // six decimals.
    const FormatCase cases[] = {
        // %s is wide and %S 8-bit CP932, whatever the C library says.
        {F(L"%s|%S|%hs|%ls|%ws|%lS", L"ガ", "\x83\x4B", "abc", L"x", L"y", L"z"), L"ガ|ガ|abc|x|y|z"},
        {F(L"[%c%C%hc%lc]", L'ガ', 'A', '\xB1', L'x'), L"[ガA\uFF71x]"},
        {F(L"%s|%S", static_cast<const wchar_t*>(nullptr), static_cast<const char*>(nullptr)), L"(null)|(null)"},
        {F(L"[%5s][%-5s][%.2s][%05s]", L"ab", L"ab", L"abc", L"ab"), L"[   ab][ab   ][ab][000ab]"},
        // Precision on 8-bit text never splits a two-byte character.
        {F(L"[%.3S][%.2S]", "a\x83\x4B" "b", "a\x83\x4B"), L"[aガ][a]"},
        {F(L"%I64d|%I64u|%lld", 5000000000LL, 18446744073709551615ULL, -1LL), L"5000000000|18446744073709551615|-1"},
        // The program passes 32-bit LONG values with %ld.
        {F(L"%ld|%lu|%ld", minusOne, ULONG(4000000000u), -5L), L"-1|4000000000|-5"},
        {F(L"%hd|%hu|%I32d|%Iu|%zu", 65537, -1, -7, std::size_t(12), std::size_t(34)), L"1|65535|-7|12|34"},
        {F(L"%02d|%-5d|%+d|% d|%o", 5, 42, 5, 5, 8), L"05|42   |+5| 5|10"},
        {F(L"%x|%X|%#x|%#X|%08x", 255, 255, 255, 255, 0xBEEF), L"ff|FF|0xff|0XFF|0000beef"},
        {F(L"[%*d][%*d][%-*d]", 5, 42, -5, 42, 4, 1), L"[   42][42   ][1   ]"},
        {F(L"%.3f|%.*f|%.*f|%8.2f|%-8.1f|", 3.14159, 2, 3.14159, -1, 1.5, 2.0, 2.0), L"3.142|3.14|1.500000|    2.00|2.0     |"},
        {F(L"%e|%E|%.2e", 12345.678, 0.00012, 1.0), L"1.234568e+04|1.200000E-04|1.00e+00"},
        {F(L"%g|%g|%G|%g", 0.0001, 1e20, 1e-10, 100.0), L"0.0001|1e+20|1E-10|100"},
        // Rounding through "%f" text gives what the double really holds.
        {F(L"%.2f|%.2f|%f", 2.675, 1.005, 1.0 / 3), L"2.67|1.00|0.333333"},
        {F(L"%f|%f", HUGE_VAL, -HUGE_VAL), L"inf|-inf"},
        {F(L"100%%|%5%|%d%%", 50), L"100%|%|50%"},
        {twoStep, L"len:%.3f"},
        {F(twoStep.text.c_str(), 2.5), L"len:2.500"},
        {F(L"%p", reinterpret_cast<void*>(0x1234)), L"0000000000001234"},
        // An invalid or unfinished spec: the rest is copied as it stands.
        {F(L"a%db%yc%d", 1, 2), L"a1b%yc%d"},
        {F(L"%d of 100%", 3), L"3 of 100%"},
        {F(L"x%n%d", &untouched, 1), L"x%n%d"},
        {F(L"%s", longText.c_str()), longText},
        {F(L"%1200d", 1), std::wstring(1199, L' ') + L"1"},
        {Append(L"count=", L"%d, %s", 3, L"ok"), L"count=3, ok"},
        {Append(longText.c_str(), L"%d", 9), longText + L"9"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << testing::PrintToString(c.got.pattern));
        EXPECT_EQ(c.got.text, c.expected);
    }
    // The row with %n was given this variable's address; the value must not have been overwritten.
    EXPECT_EQ(untouched, 7);
}

TEST(FormatTest, OwnTextAsArgument)
{
    CString s;
    s.str() = L"ab";
    // Both arguments point into s itself, so the result has to be complete before the old text is
    // replaced. The append below has the same need.
    s.Format(L"%s-%s", s.GetString(), s.GetString());
    EXPECT_EQ(s.str(), L"ab-ab");
    s.AppendFormat(L"+%s", s.GetString());
    EXPECT_EQ(s.str(), L"ab-ab+ab-ab");
}

TEST(FormatTest, NarrowFollowsTheCLibrary)
{
    CStringA a;
    int untouched = 7;
    a.Format("%s=%d|%.2f|%5.1f|%lld", "\x83\x4B", 42, 2.675, 1.25, 5000000000LL);
    // 1.25 is exactly halfway in binary and rounds to the even digit, giving 1.2 padded to width
    // 5.
    EXPECT_EQ(a.str(), "\x83\x4B=42|2.67|  1.2|5000000000");
    // Formatting stops at %n: "1" and "%" are written, then the rest is copied from its percent
    // sign, so the last %d is never filled in.
    a.Format("%d%%%n tail %d", 1, &untouched, 2);
    EXPECT_EQ(a.str(), "1%%n tail %d");
    EXPECT_EQ(untouched, 7);
    a.Format("%s", std::string(3000, 'y').c_str());
    EXPECT_EQ(a.GetLength(), 3000);
}
