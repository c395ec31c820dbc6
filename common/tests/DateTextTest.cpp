/*
 * Checks how a time stamp becomes date text in each numbered format and how differences between
 * tick counts and time stamps are worked out. Date text depends on the time zone and the locale,
 * both shared by the whole process, so the fixture fixes the zone and the locale test puts its
 * change back. The tick tests need neither and use no fixture.
 */
#include "common/DateText.h"

#include "platform/core/Locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

namespace {

// Pins local time to UTC for the test and puts the zone back afterwards.
class DateTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        // The text is copied because the pointer from getenv may no longer be valid once setenv
        // has run.
        if (m_hadTz)
            m_tz = tz;
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again; without it local time could stay in the old zone.
        tzset();
    }
    void TearDown() override
    {
        // A variable that was not set is removed rather than set to an empty text, since the two
        // are different states.
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_tz;
};

TEST_F(DateTextTest, FormatsEveryTitleBlockDate)
{
    // 2024-03-05 12:00:00 UTC
    const std::int64_t t = 1709640000;
    // The position in the array is the format number. Formats 0 and 1 differ in the length of the
    // year; from 2 on, an even format and the odd one after it give the same text for this date.
    const wchar_t* const expected[kDateFormatCount] = {
        L"24/03/05",        L"2024/03/05",      L"03/05/24",        L"03/05/24",
        L"03/05/2024",      L"03/05/2024",      L"March 05,2024",   L"March 05,2024",
        L"March 05,'24",    L"March 05,'24",    L"Mar 05,2024",     L"Mar 05,2024",
        L"Mar 05,'24",      L"Mar 05,'24",      L"05/03/24",        L"05/03/24",
        L"05/03/2024",      L"05/03/2024",      L"05 March,2024",   L"05 March,2024",
        L"05 March,'24",    L"05 March,'24",    L"05 Mar,2024",     L"05 Mar,2024",
        L"05 Mar,'24",      L"05 Mar,'24",
    };
    for (int i = 0; i < kDateFormatCount; ++i)
        EXPECT_EQ(FormatDateText(t, i), expected[i]) << "format " << i;
    // 26 is the first number past the table. Numbers outside it give empty text.
    EXPECT_EQ(FormatDateText(t, 26), L"");
    EXPECT_EQ(FormatDateText(t, -1), L"");
}

TEST_F(DateTextTest, MonthNamesStayEnglishUnderJapaneseLocale)
{
    // Format 18 spells the month out, so it would show a locale that leaks into the name.
    _wsetlocale(LC_ALL, L"Japanese");
    EXPECT_EQ(FormatDateText(1709640000, 18), L"05 March,2024");
    // The time locale is "C" again after the call.
    EXPECT_EQ(KvCurrentLocale(LC_TIME), KvLocaleKind::C);
    // The locale belongs to the process and would otherwise carry over into later tests.
    _wsetlocale(LC_ALL, L"C");
}

TEST_F(DateTextTest, TodayIsTheCurrentDate)
{
    const std::int64_t now = GetCurrentDateTime();
    const CString today = GetTodayText();
    const CString expected = FormatDateText(now, 1);
    // Both read the clock; they agree unless midnight passed in between.
    EXPECT_TRUE(today == expected || today == FormatDateText(GetCurrentDateTime(), 1));
    // Format 1 writes a four-digit year, two-digit month and day and two slashes: 10 characters.
    EXPECT_EQ(today.GetLength(), 10);
}

TEST(TickText, CountsAcrossTheWrapOfTheCounter)
{
    // From 0xFFFFFF00 it takes 0x100 ticks to reach the wrap and 0x100 more after it. Unsigned
    // subtraction gives this without a special case.
    EXPECT_EQ(TicksBetween(0xFFFFFF00u, 0x00000100u), 0x200u);
    EXPECT_EQ(TicksBetween(1000, 1500), 500u);
    EXPECT_LT(TicksSince(GetTickCount()), 60000u);
}

TEST(TickText, MillisecondsBetweenStamps)
{
    // A stamp is seconds and milliseconds: 2 * 1000 + (100 - 900) = 1200. Swapped stamps give the
    // same amount below zero.
    EXPECT_EQ(MillisecondsBetween({100, 900}, {102, 100}), 1200);
    EXPECT_EQ(MillisecondsBetween({102, 100}, {100, 900}), -1200);
}

}  // namespace
