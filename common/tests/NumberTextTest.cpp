/*
 * Checks number-to-text and text-to-number helpers by tables of inputs with expected results, one
 * loop per table. The calls are independent of each other except in the letter countdown test,
 * which edits a settings object shared by the whole process and puts it back. Several helpers
 * answer through a CString passed by reference as well as through a return code, so both are
 * compared. The messages streamed after the checks name the failing row, since the line number is
 * the same for a whole table.
 */
#include "common/CountDownText.h"
#include "common/CountUpSettings.h"
#include "common/NumberText.h"
#include "common/RadixNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberText, RoundsThroughTheDecimalText)
{
    struct Case {
        double x;
        int n;
        double expected;
    };
    // Halves are decided on the decimal text, not the binary value: 2.345 is stored slightly off,
    // yet has to give 2.35, and 9.995 has to carry through to 10.0.
    const Case cases[] = {
        {2.345, 2, 2.35}, {2.344, 2, 2.34}, {1.5, 0, 2.0},    {1.23, 6, 1.23},  {0.125, 2, 0.13},
        {2.5, 0, 3.0},    {9.995, 2, 10.0}, {1.23, 9, 1.23},  {1.4999, 0, 1.0},
        {1.25, 1, 1.3},   {1.24, 1, 1.2},   {2.95, 1, 3.0},   {7.0, 1, 7.0},
        // Half away from zero: the text of -2.345 is cut like that of 2.345.
        {-2.345, 2, -2.35}, {-2.344, 2, -2.34}, {-1.5, 0, -2.0}, {-0.004, 2, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RoundToDecimals(c.x, c.n), c.expected, 1e-12) << c.x << " at " << c.n;
    // The near comparison above accepts -0.0 as 0.0, so the sign of a result rounded away to zero
    // needs its own check.
    EXPECT_FALSE(std::signbit(RoundToDecimals(-0.004, 2)));
    EXPECT_TRUE(std::isinf(RoundToDecimals(std::numeric_limits<double>::infinity(), 2)));
    // Whole numbers stay themselves; zero loses its sign only where the text
    // is cut, and 2^53 + 2 and 1e15 keep every digit.
    const Case whole[] = {{1500.0, 5, 1500.0}, {-2970.0, 0, -2970.0}, {9007199254740994.0, 5, 9007199254740994.0},
                          {1e15, 2, 1e15},      {-1e16, 3, -1e16}};
    // Compared exactly, not within a tolerance: a trip through a shortened text would change the
    // last digits of 2^53 + 2.
    for (const Case& c : whole)
        EXPECT_EQ(RoundToDecimals(c.x, c.n), c.expected) << c.x << " at " << c.n;
    EXPECT_FALSE(std::signbit(RoundToDecimals(-0.0, 5)));
    // With 6 decimals the value comes back uncut, so the minus of -0.0 survives; with 5 it does
    // not.
    EXPECT_TRUE(std::signbit(RoundToDecimals(-0.0, 6)));
    EXPECT_TRUE(std::isnan(RoundToDecimals(std::numeric_limits<double>::quiet_NaN(), 5)));
}

TEST(NumberText, FormatsDecimals)
{
    struct Case {
        double x;
        int n;
        const wchar_t* plain;
        const wchar_t* trimmed;
    };
    // The trimmed form drops trailing zeros and then a bare point, so 12.000 becomes 12 and 0.00
    // becomes 0, but 120 at no decimals keeps its zero.
    const Case cases[] = {
        {1.5, 3, L"1.500", L"1.5"},     {2.6, 0, L"3", L"3"},          {12.5, 3, L"12.500", L"12.5"},
        {12.0, 3, L"12.000", L"12"},    {120.0, 0, L"120", L"120"},    {0.0, 2, L"0.00", L"0"},
        {-2.345, 2, L"-2.35", L"-2.35"}, {-0.004, 2, L"0.00", L"0"},   {1.25, 8, L"1.25000000", L"1.25"},
        {100.0, 2, L"100.00", L"100"},
    };
    for (const Case& c : cases) {
        // One string serves both calls; the second has to replace the plain text, not append to
        // it.
        CString out;
        FormatDecimal(c.x, out, c.n);
        EXPECT_EQ(out, c.plain) << c.x;
        ASSERT_EQ(FormatDecimalTrimmed(c.x, out, c.n), 1);
        EXPECT_EQ(out, c.trimmed) << c.x;
    }
}

TEST(NumberText, FormatsMinimalDecimals)
{
    CString out;
    // The last argument is a lower limit, not a fixed count: 0.125 keeps its three decimals, while
    // 3 is filled up to one.
    ASSERT_EQ(FormatDecimalMinDigits(0.125, out, 1), 1);
    EXPECT_EQ(out, L"0.125");
    ASSERT_EQ(FormatDecimalMinDigits(3.0, out, 1), 1);
    EXPECT_EQ(out, L"3.0");
    ASSERT_EQ(FormatDecimalMinDigits(2.5, out, 0), 1);
    EXPECT_EQ(out, L"2.5");
    // Seeded so that a refused value can be seen to leave the caller's text alone.
    out = L"kept";
    EXPECT_EQ(FormatDecimalMinDigits(std::numeric_limits<double>::quiet_NaN(), out, 1), 0);
    EXPECT_EQ(out, L"kept");
}

TEST(NumberText, FormatsCountersAndKinds)
{
    EXPECT_EQ(FormatZeroPadded(7, 3), L"007");
    EXPECT_EQ(FormatZeroPadded(7, 1), L"7");
    EXPECT_EQ(FormatZeroPadded(1234, 2), L"1234");
    // The minus counts towards the width: -7 at width 4 gets two zeros, not three.
    EXPECT_EQ(FormatZeroPadded(-7, 4), L"-007");
    // Kind 1 is octal, 2 and 4 are decimal and 3 is upper-case hexadecimal; the letter kind 5 has
    // no number text and gives an empty string.
    EXPECT_EQ(FormatNumberOfKind(8, 1), L"10");
    EXPECT_EQ(FormatNumberOfKind(255, 3), L"FF");
    EXPECT_EQ(FormatNumberOfKind(255, 4), L"255");
    EXPECT_EQ(FormatNumberOfKind(255, 5), L"");
    EXPECT_EQ(FormatNumberByRadix(255, 3, 4), L"00FF");
    EXPECT_EQ(FormatNumberByRadix(8, 1, 3), L"010");
    // Here the width also cuts, keeping the low digits: 1234 at width 2 gives 34, where
    // FormatZeroPadded returns all of 1234.
    EXPECT_EQ(FormatNumberByRadix(1234, 2, 2), L"34");
    EXPECT_EQ(ParseNumberByRadix(L"017", 1), 15);
    EXPECT_EQ(ParseNumberByRadix(L"1f", 3), 31);
    // Reading stops at the first character that is no digit of the radix, so 12AB gives 12 and X1,
    // with nothing read, gives 0.
    EXPECT_EQ(ParseNumberByRadix(L"12AB", 2), 12);
    EXPECT_EQ(ParseNumberByRadix(L"X1", 2), 0);
    EXPECT_EQ(ParseNumberByRadix(L"12", 5), 0);
}

TEST(NumberText, DigitsWithoutZero)
{
    // The first argument is the digit count the number must have: 123 passes for 3 and fails for
    // 2, and a minus sign fails as well.
    EXPECT_EQ(IsDigitsWithoutZero(3, 123), 1);
    EXPECT_EQ(IsDigitsWithoutZero(3, 103), 0);
    EXPECT_EQ(IsDigitsWithoutZero(2, 123), 0);
    EXPECT_EQ(IsDigitsWithoutZero(2, -12), 0);
}

TEST(NumberText, ParsesScaleTexts)
{
    struct Case {
        const wchar_t* text;
        double expected;
    };
    // Signs are dropped, so -1/-4 is 0.25 and -3 is 3. A zero on either side of the slash, or text
    // that is no number, falls back to 0.1.
    const Case cases[] = {
        {L"1/50", 0.02}, {L"2", 2.0},      {L"0/5", 0.1},  {L"x", 0.1},     {L"", 0.1},
        {L"-1/-4", 0.25}, {L" 1 / 2", 0.5}, {L"1/0", 0.1},  {L"-3", 3.0},    {L"2.5e1", 25.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseScaleValue(c.text), c.expected) << static_cast<const wchar_t*>(c.text);
    EXPECT_DOUBLE_EQ(ParseScaleValue(nullptr), 0.1);
}

TEST(NumberText, CountsDownWithBorrow)
{
    struct Case {
        const wchar_t* part;
        int kind;
        BOOL keepWidth;
        const wchar_t* expected;
        int borrow;
    };
    // The borrow reports that the last digit ran below zero, even if the part absorbed it: 10
    // becomes 09 and still returns 1. Kind 4 counts its last two digits from 15 down to 00, so
    // 0100 becomes 0015. Without keepWidth leading zeros go, and 000 in hexadecimal becomes a
    // single F.
    const Case cases[] = {
        {L"10", 2, TRUE, L"09", 1},    {L"10", 2, FALSE, L"9", 1},    {L"000", 2, TRUE, L"999", 1},
        {L"0", 2, FALSE, L"9", 1},     {L"05", 2, TRUE, L"04", 0},    {L"0100", 4, TRUE, L"0015", 1},
        {L"0115", 4, TRUE, L"0114", 0}, {L"0000", 4, TRUE, L"9915", 1}, {L"00", 1, TRUE, L"77", 1},
        {L"10", 1, TRUE, L"07", 1},    {L"A0", 3, TRUE, L"9F", 1},    {L"000", 3, FALSE, L"F", 1},
        {L"0", 4, TRUE, L"5", 0},      {L"", 2, TRUE, L"", 1},
        // Longer than an int holds: wraps by its text.
        {L"000000000000", 2, TRUE, L"999999999999", 1},
    };
    for (const Case& c : cases) {
        CString part(c.part);
        EXPECT_EQ(CountDownTextPart(part, c.kind, c.keepWidth), c.borrow) << static_cast<const wchar_t*>(c.part);
        EXPECT_EQ(part, c.expected) << static_cast<const wchar_t*>(c.part) << " kind " << c.kind;
    }
}

TEST(NumberText, CountsLettersDownSkippingExcludedOnes)
{
    struct Case {
        const wchar_t* part;
        const wchar_t* expected;
        int borrow;
    };
    // Under the default settings I, L and O are passed over: J steps to H, m to k and P to N. A
    // wraps to Z with a borrow, a digit also lands on Z, and a part of two letters is left as it
    // is.
    const Case cases[] = {
        {L"A", L"Z", 1}, {L"P", L"N", 0}, {L"J", L"H", 0}, {L"m", L"k", 0},
        {L"a", L"z", 1}, {L"5", L"Z", 1}, {L"AB", L"AB", 0},
    };
    for (const Case& c : cases) {
        CString part(c.part);
        EXPECT_EQ(CountDownTextPart(part, 5, TRUE), c.borrow) << static_cast<const wchar_t*>(c.part);
        EXPECT_EQ(part, c.expected) << static_cast<const wchar_t*>(c.part);
    }

    CountUpSettings& settings = TheCountUpSettings();
    // A full copy, because the reference below edits the object other tests read. The checks in
    // between are EXPECTs, which do not leave the test, so the restore at the end is reached.
    const CountUpSettings saved = settings;
    // Replaces the excluded set: with Z barred, the wrap from A has to go one further, to Y.
    settings.alfaNotUse = L"Z";
    CString part(L"A");
    EXPECT_EQ(CountDownTextPart(part, 5, TRUE), 1);
    EXPECT_EQ(part, L"Y");
    // With the whole alphabet excluded the search for a free letter must still end.
    settings.alfaNotUse = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    part = L"C";
    CountDownTextPart(part, 5, TRUE);  // nothing to step to: stays
    EXPECT_EQ(part, L"C");
    settings = saved;
}

}  // namespace
