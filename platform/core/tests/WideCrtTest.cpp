/*
 * Pins down the wide-character C runtime functions where their behaviour goes beyond standard C:
 * saturating number parsing, radix conversion, ASCII-only case folding and copies that cut instead
 * of overrunning. Each test is independent and mostly runs a table of cases through a family of
 * related functions. The decimal test alone changes process state, the numeric locale, and
 * restores it at the end.
 */
#include <clocale>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/core/WideCrt.h"

#include <gtest/gtest.h>

TEST(WideCrtTest, TextToNumbers)
{
    // Leading blanks and one sign are accepted, and reading stops at the first character that is
    // not a digit: "0x1F" gives 0 because it stops at the x, and "- 5" because a blank follows the
    // sign. The lowest int is written as -2147483647 - 1 since 2147483648 does not fit an int
    // before it is negated.
    struct Case {
        const wchar_t* text;
        int asInt;
        long long asInt64;
    } const cases[] = {
        {L"42", 42, 42},
        {L"  -17abc", -17, -17},
        {L"\t+8", 8, 8},
        {L"abc", 0, 0},
        {L"", 0, 0},
        {L"- 5", 0, 0},
        {L"0x1F", 0, 0},
        {L"2147483647", 2147483647, 2147483647LL},
        {L"2147483648", 2147483647, 2147483648LL},      // saturates at 32 bits
        {L"-2147483649", -2147483647 - 1, -2147483649LL},
        {L"9223372036854775807", 2147483647, INT64_MAX},
        {L"99999999999999999999", 2147483647, INT64_MAX},
        {L"-9223372036854775808", -2147483647 - 1, INT64_MIN},
        {L"-99999999999999999999", -2147483647 - 1, INT64_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_wtoi(c.text), c.asInt) << c.text;
        // _wtol is held to the 32-bit column too, even where long has 64 bits.
        EXPECT_EQ(_wtol(c.text), c.asInt) << c.text;
        EXPECT_EQ(_wtoi64(c.text), c.asInt64) << c.text;
    }
    EXPECT_EQ(_wtoi(nullptr), 0);
}

TEST(WideCrtTest, DecimalPointIsAlwaysAPeriod)
{
    // Under a locale with a decimal comma where the machine has one (the
    // toolkit sets the user's locale at start-up), else under "C".
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // A null result means the machine lacks this locale, and the current one stays in force.
        if (std::setlocale(LC_NUMERIC, name) == nullptr)
            continue;
        wchar_t* end = nullptr;
        // Two blanks and the four characters of 3.25 put the end at offset 6, on the comma. A
        // parser that followed a comma locale would stop at the period and return 3.
        const wchar_t* text = L"  3.25,5";
        EXPECT_DOUBLE_EQ(wcstod(text, &end), 3.25) << name;
        EXPECT_EQ(end, text + 6) << name;
        EXPECT_DOUBLE_EQ(_wtof(L"-1.5e2x"), -150.0) << name;
        EXPECT_DOUBLE_EQ(_wtof(L"junk"), 0.0) << name;
        EXPECT_DOUBLE_EQ(_wtof(L"0.1"), 0.1) << name;
    }
    // The name was copied into a string because later setlocale calls may overwrite the text the
    // first one returned.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(WideCrtTest, NumbersToText)
{
    // The longest result is 64 binary digits and a terminator, 65 slots.
    wchar_t buf[70];
    struct Case {
        long long value;
        int radix;
        const wchar_t* asInt;
        const wchar_t* asInt64;
    } const cases[] = {
        {0, 10, L"0", L"0"},
        {-42, 10, L"-42", L"-42"},
        {255, 16, L"ff", L"ff"},
        {-1, 16, L"ffffffff", L"ffffffffffffffff"}, // no sign outside radix 10
        {5, 2, L"101", L"101"},
        {35, 36, L"z", L"z"},
        {-2147483647 - 1, 10, L"-2147483648", L"-2147483648"},
        {8, 8, L"10", L"10"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(_itow(static_cast<int>(c.value), buf, c.radix), c.asInt) << c.value;
        // The value is treated as 32 bits wide, so -1 in radix 16 gives eight digits, not sixteen.
        EXPECT_STREQ(_ltow(static_cast<long>(c.value), buf, c.radix), c.asInt) << c.value;
        EXPECT_STREQ(_i64tow(c.value, buf, c.radix), c.asInt64) << c.value;
    }
    // The lowest value has no positive counterpart in 64 bits, so the conversion cannot simply
    // negate it as a signed number.
    EXPECT_STREQ(_i64tow(INT64_MIN, buf, 10), L"-9223372036854775808");
    EXPECT_STREQ(_ultow(4294967295UL, buf, 10), L"4294967295");
    EXPECT_STREQ(_ui64tow(UINT64_MAX, buf, 2), std::wstring(64, L'1').c_str());
    // A radix below 2 gives empty text.
    EXPECT_STREQ(_itow(5, buf, 1), L"");
}

TEST(WideCrtTest, CaseInsensitiveComparisonFoldsAsciiOnly)
{
    // Only the sign of a result is compared, as its size is not promised. The underscore lies
    // between Z and a in ASCII, so its sorting before "A" shows that letters are folded to lower
    // case, not upper.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } const cases[] = {
        {"abc", "ABC", 0}, {"abc", "abd", -1}, {"ab", "abc", -1}, {"B", "a", 1},
        {"_", "a", -1},    {"_", "A", -1},     {"", "", 0},
    };
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(_stricmp(c.a, c.b)), c.sign) << c.a << " " << c.b;
        const std::wstring wa(c.a, c.a + std::strlen(c.a)), wb(c.b, c.b + std::strlen(c.b));
        EXPECT_EQ(sign(_wcsicmp(wa.c_str(), wb.c_str())), c.sign) << c.a << " " << c.b;
    }
    EXPECT_NE(_wcsicmp(L"\xFF41", L"\xFF21"), 0); // full-width letters are not folded
    EXPECT_EQ(_wcsnicmp(L"ABCx", L"abcy", 3), 0);
    EXPECT_LT(_wcsnicmp(L"ABCx", L"abcy", 4), 0);
    // The comparison ends at the terminators, even though the count allows ten characters.
    EXPECT_EQ(_strnicmp("Ab", "aB", 10), 0);
    // As a signed char, 0x83 would be negative and sort before "a".
    EXPECT_GT(_stricmp("\x83", "a"), 0); // bytes compare unsigned

    // A writable array is needed because both functions change the text in place. The space after
    // \xFF41 ends the escape; the C of "Case" would otherwise be read as another hex digit.
    wchar_t text[] = L"Mixed \xFF41 Case";
    EXPECT_STREQ(_wcsupr(text), L"MIXED \xFF41 CASE");
    EXPECT_STREQ(_wcslwr(text), L"mixed \xFF41 case");
}

TEST(WideCrtTest, BoundedCopiesCutAndTerminate)
{
    // One spare slot past the capacity shows any overrun.
    struct Case {
        const wchar_t* initial;
        const wchar_t* src;
        std::size_t capacity;
        bool append;
        int rc;
        const wchar_t* result;
    } const cases[] = {
        {L"", L"abc", 4, false, 0, L"abc"},
        {L"", L"abcd", 4, false, STRUNCATE, L"abc"},
        {L"", L"", 1, false, 0, L""},
        {L"", L"x", 1, false, STRUNCATE, L""},
        {L"ab", L"cd", 5, true, 0, L"abcd"},
        {L"ab", L"cde", 5, true, STRUNCATE, L"abcd"},
        {L"abcd", L"e", 5, true, STRUNCATE, L"abcd"},
    };
    for (const auto& c : cases) {
        wchar_t buf[8];
        // The marker fill lets the last check of the loop see a write at index capacity, which
        // stays below 8 in each row.
        std::wmemset(buf, L'#', 8);
        std::wcscpy(buf, c.initial);
        const errno_t rc = c.append ? wcscat_s(buf, c.capacity, c.src) : wcscpy_s(buf, c.capacity, c.src);
        EXPECT_EQ(rc, c.rc) << c.initial << "+" << c.src;
        EXPECT_STREQ(buf, c.result) << c.initial << "+" << c.src;
        EXPECT_EQ(buf[c.capacity], L'#') << "overrun";
    }

    wchar_t small[4];
    EXPECT_EQ(wcscpy_s(small, L"toolong"), STRUNCATE); // array form takes its own size
    EXPECT_STREQ(small, L"too");
    // A count that fits is a requested limit, so cutting at 2 characters is success. With
    // _TRUNCATE the same source is cut by the buffer instead, and that is reported.
    EXPECT_EQ(wcsncpy_s(small, L"abcdef", 2), 0);
    EXPECT_STREQ(small, L"ab");
    EXPECT_EQ(wcsncpy_s(small, L"abcdef", _TRUNCATE), STRUNCATE);
    EXPECT_STREQ(small, L"abc");
    EXPECT_EQ(wcscat_s(small, L"x"), STRUNCATE);
    EXPECT_STREQ(small, L"abc");

    // A null source empties the destination, so the caller does not go on with stale text.
    EXPECT_EQ(wcscpy_s(small, 4, nullptr), EINVAL);
    EXPECT_STREQ(small, L"");
    EXPECT_EQ(wcscpy_s(nullptr, 4, L"a"), EINVAL);
    EXPECT_EQ(wcscpy_s(small, 0, L"a"), EINVAL);

    // A destination without a terminator inside its capacity is refused.
    wchar_t unterminated[3] = {L'a', L'b', L'c'};
    EXPECT_EQ(wcscat_s(unterminated, L"d"), EINVAL);
    // The refused buffer is emptied as well, which leaves it terminated.
    EXPECT_EQ(unterminated[0], L'\0');
}

TEST(WideCrtTest, BesselFunctions)
{
    EXPECT_NEAR(_j0(0.0), 1.0, 1e-12);
    EXPECT_NEAR(_j0(2.404825557695773), 0.0, 1e-12); // first zero
    EXPECT_NEAR(_j1(1.0), 0.4400505857449335, 1e-12);
    EXPECT_NEAR(_jn(2, 1.0), 0.1149034849319005, 1e-12);
    // The functions of the second kind are tested at 1 because they fall to minus infinity at 0.
    // The order-2 values follow from the recurrence: 2 * _y1(1) - _y0(1) gives -1.65068.
    EXPECT_NEAR(_y0(1.0), 0.0882569642156769, 1e-12);
    EXPECT_NEAR(_y1(1.0), -0.7812128213002887, 1e-12);
    EXPECT_NEAR(_yn(2, 1.0), -1.650682606816254, 1e-12);
}
