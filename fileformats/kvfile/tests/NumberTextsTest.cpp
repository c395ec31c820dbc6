/*
 * Checks the number helpers against fixed tables, each case giving an input with the exact text,
 * order or return code it must produce. The formatters get a fresh output string for every case,
 * so no result leans on an earlier one.
 */
#include "fileformats/kvfile/NumberTexts.h"

#include <gtest/gtest.h>

namespace {

// A decimal count of -1 or 9 falls back to six decimals, so 1.5 gives 1.500000. Rounding carries
// into the whole part: 9.96 with one decimal becomes 10.0.
TEST(KvNumberTexts, FormatsDecimalsRoundedThroughTheText)
{
    struct Case {
        double value;
        int decimals;
        const wchar_t* text;
    };
    const Case cases[] = {
        {2.345, 2, L"2.35"},  {2.344, 2, L"2.34"},      {7.5, 0, L"8"},        {1.5, 9, L"1.500000"},
        {1.5, -1, L"1.500000"}, {0.0, 3, L"0.000"},     {9.96, 1, L"10.0"},    {123.4, 0, L"123"},
        // Away from zero for negative values, and no "-0".
        {-2.345, 2, L"-2.35"}, {-7.5, 0, L"-8"},        {-0.001, 2, L"0.00"},  {-0.4, 0, L"0"},
        {1.0, 9, L"1.000000"},
    };
    for (const Case& c : cases) {
        CString out;
        FormatDecimals(c.value, c.decimals, out);
        EXPECT_EQ(out, c.text) << c.value << " / " << c.decimals;
    }
}

// Here a count of 8 is taken as it stands, and a tie goes away from zero: 2.5 gives 3, not the
// even 2.
TEST(KvNumberTexts, FormatsFixedDecimals)
{
    struct Case {
        double value;
        int decimals;
        const wchar_t* text;
    };
    const Case cases[] = {
        {2.345, 2, L"2.35"}, {2.5, 0, L"3"}, {1.25, 8, L"1.25000000"}, {-3.14159, 3, L"-3.142"}, {10.0, 1, L"10.0"},
    };
    for (const Case& c : cases) {
        CString out;
        FormatFixedDecimals(c.value, out, c.decimals);
        EXPECT_EQ(out, c.text) << c.value;
    }
    CString t(L"12.5.3");
    EXPECT_EQ(CutAtDot(t), 2);
    EXPECT_EQ(t, L"12");
}

// The minus sign is no digit to be grouped. The flag puts its prefix before 123456 but leaves 12,
// which has no separator, bare.
TEST(KvNumberTexts, GroupsThousands)
{
    struct Case {
        const wchar_t* digits;
        int flag;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"1234567", 0, L"1,234,567"}, {L"123", 0, L"123"},          {L"123456", 1, L"\\ 123,456"},
        {L"1000", 0, L"1,000"},        {L"-1234", 0, L"-1,234"},     {L"", 0, L""},
        {L"12", 1, L"12"},
    };
    for (const Case& c : cases) {
        CString out;
        GroupThousands(out, c.digits, c.flag);
        EXPECT_EQ(out, c.text) << c.digits;
    }
}

TEST(KvNumberTexts, NaturalOrder)
{
    int value = -1;
    EXPECT_EQ(ParseFirstHexNumber(L"X1F", &value), 1);
    EXPECT_EQ(value, 0x1F);
    // The letters are hex digits too, yet without a decimal digit no number starts.
    EXPECT_EQ(ParseFirstHexNumber(L"ABC", &value), -1);

    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int order;
    };
    const Case cases[] = {
        {L"X9", L"X10", -1},  {L"X10", L"X9", 1},  {L"X10", L"X10", 0}, {L"X9", L"Y1", -1},
        {L"X", L"XY", -1},    {L"X9A", L"X9B", -1}, {L"X09", L"X9", -1},  // equal numbers: plain text
        {L"AB", L"AA", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareNatural(c.a, c.b), c.order) << c.a << " " << c.b;
    EXPECT_EQ(ComparePrefixes(L"AB1", L"AB 2"), 0);
    EXPECT_EQ(ComparePrefixes(L"\x00E0", L"\x0041"), 1);  // unsigned units
}

// The limits are exclusive: a difference of exactly 1 or 2 fails.
TEST(KvNumberTexts, Tolerances)
{
    EXPECT_EQ(NearlyEqual(1.0, 1.000009), 1);
    EXPECT_EQ(NearlyEqual(1.0, 1.00002), 0);
    EXPECT_EQ(WithinOne(1.0, 1.99), 1);
    EXPECT_EQ(WithinOne(1.0, 2.0), 0);
    EXPECT_EQ(WithinTwo(1.0, 2.99), 1);
    EXPECT_EQ(WithinTwo(1.0, 3.0), 0);
}

}  // namespace
