/*
 * Checks calendar times, spans, OLE dates and the Win32 time conversions against fixed values. The
 * tests share two pieces of process-wide state, the TZ environment variable and the resource
 * language, so the fixture sets the zone before each test and puts both back afterwards. CTime
 * reports a bad date by throwing, which Construct turns into a number that a table can compare,
 * while COleDateTime reports it through its status. Most tests walk a table of inputs and expected
 * results, then add single checks for the edge cases.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs the test body in a fixed time zone with daylight saving, so that
// local-time results do not depend on the machine.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied because the setenv call below may invalidate the pointer getenv
        // returned. m_hadTz keeps an unset variable apart from an empty one, so that TearDown can
        // restore either state.
        if (const char* tz = std::getenv("TZ"))
            m_oldTz = tz, m_hadTz = true;
        // POSIX zone text: one hour ahead of UTC, two in summer, from the last Sunday of March to
        // the last Sunday of October. The sign is reversed, so -1 means east of UTC.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // The C library reads TZ again here; without the call, localtime may keep using the
        // previous zone.
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // One test ends with the language set to 1033, so 1041 is set again here for whichever
        // test runs next.
        KvSetResourceLanguage(1041);
    }

private:
    std::string m_oldTz;
    bool m_hadTz = false;
};

// 0 when the constructor threw CInvalidArgException, 1 when it did not,
// 2 for another exception.
int Construct(int y, int mo, int d, int h, int mi, int s)
{
    try {
        CTime t(y, mo, d, h, mi, s);
        (void)t;
        return 1;
    } catch (CException* e) {
        // The type has to be tested before Delete, which ends the life of the exception object.
        // These exceptions are thrown as pointers, so the catcher disposes of them.
        const bool invalidArg = dynamic_cast<CInvalidArgException*>(e) != nullptr;
        e->Delete();
        return invalidArg ? 0 : 2;
    }
}

} // namespace

TEST_F(TimeTest, InvalidDatesThrow)
{
    // Each row breaks one field and leaves the others valid, so a missing range check shows up as
    // a single failing row. Year 1899 lies just below the accepted range.
    const struct {
        int y, mo, d, h, mi, s;
    } bad[] = {
        {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},  {1899, 12, 31, 0, 0, 0}, {2024, 1, 32, 0, 0, 0},
        {2024, 1, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},  {2024, 1, 1, 0, 0, 60},
    };
    for (const auto& b : bad)
        EXPECT_EQ(Construct(b.y, b.mo, b.d, b.h, b.mi, b.s), 0) << b.y << "/" << b.mo << "/" << b.d << " " << b.h;
    // The last second of a leap day shows that the upper limits themselves are accepted.
    EXPECT_EQ(Construct(2024, 2, 29, 23, 59, 59), 1);
}

TEST_F(TimeTest, LocalTimeFollowsDaylightSaving)
{
    // 12:00 local is 11:00 UTC in winter and 10:00 UTC in summer.
    EXPECT_EQ(CTime(2024, 1, 15, 12, 0, 0).GetTime(), 1705316400);
    EXPECT_EQ(CTime(2024, 7, 15, 12, 0, 0).GetTime(), 1721037600);
    const CTime midnight(2024, 3, 31, 0, 0, 0); // the day the clocks go forward
    EXPECT_EQ(midnight.GetHour(), 0);
    // At 02:00 on that day the clocks jump to 03:00, so the two midnights lie 23 hours apart.
    // Subtraction works on absolute time, not on calendar days.
    EXPECT_EQ((CTime(2024, 4, 1, 0, 0, 0) - midnight).GetTotalSeconds(), 23 * 3600);
}

TEST_F(TimeTest, FormatPatternsWithEnglishNames)
{
    const CTime t(2024, 1, 5, 13, 4, 9);
    // 5 January 2024 is a Friday before the year's first Sunday, so %U (weeks from Sunday) is
    // still 00, while %W (weeks from Monday) is 01 because 1 January was a Monday. The # flag in
    // %#d drops the leading zero.
    const struct {
        const wchar_t* pattern;
        const wchar_t* expected;
    } cases[] = {
        {L"%Y/%m/%d %H:%M:%S", L"2024/01/05 13:04:09"},
        {L"%Y%m%d%H%M%S", L"20240105130409"},
        {L"%Y.%m.%d_%H.%M.%S", L"2024.01.05_13.04.09"},
        {L"%Y/%m/%d  %H:%M:%S", L"2024/01/05  13:04:09"},
        {L"%y/%m/%d", L"24/01/05"},
        {L"%B %d,'%y", L"January 05,'24"},
        {L"%d %b,%Y", L"05 Jan,2024"},
        {L"%a %A %I %p %j %#d", L"Fri Friday 01 PM 005 5"},
        {L"%U %W %w", L"00 01 5"},
        {L"%c", L"01/05/24 13:04:09"},
        {L"%x|%X|100%%", L"01/05/24|13:04:09|100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.Format(c.pattern), c.expected) << std::wstring(c.pattern).size();
    // An unknown conversion empties the whole result rather than being copied through.
    EXPECT_EQ(t.Format(L"%Q"), L"");
    // GetDayOfWeek counts from Sunday as 1, so Friday is 6 here although %w gives 5 for the same
    // date.
    EXPECT_EQ(t.GetDayOfWeek(), 6);
    EXPECT_EQ(t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay(), 20240105);

    struct tm tmv;
    ASSERT_NE(t.GetLocalTm(&tmv), nullptr);
    wchar_t buf[5];
    // "January" needs eight slots with its terminator. With five the call returns 0, yet it leaves
    // the four characters that fit and a terminator in the buffer.
    EXPECT_EQ(KvWcsftime(buf, 5, L"%B", &tmv), 0u);
    EXPECT_EQ(std::wstring(buf), L"Janu");
    wchar_t big[32];
    EXPECT_EQ(KvWcsftime(big, 32, L"%B", &tmv), 7u);
}

TEST_F(TimeTest, SpansAndArithmetic)
{
    const CTimeSpan span(1, 2, 3, 4);
    // 86400 + 7200 + 180 + 4 seconds. GetHours and its neighbours return the remainder within the
    // next larger unit, whereas GetTotalMinutes counts the whole span: 1440 + 120 + 3 = 1563.
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    EXPECT_EQ(span.GetTotalMinutes(), 1563);
    EXPECT_EQ(span.Format(L"%D days %H:%M:%S"), L"1 days 02:03:04");

    const CTime a(2024, 2, 28, 23, 0, 0);
    const CTime b = a + CTimeSpan(0, 2, 0, 0);
    EXPECT_EQ(b.Format(L"%Y/%m/%d %H"), L"2024/02/29 01");
    EXPECT_TRUE(a < b);
    EXPECT_EQ(b - a, CTimeSpan(7200));
}

TEST_F(TimeTest, OleDateTimeParsesValidAndInvalidDates)
{
    // A time without a date falls on 1899/12/30, day zero of OLE dates, and the two-digit year 24
    // is read as 2024. Mixed separators, hour 24 and trailing text make the whole input invalid,
    // while empty text gives the separate status null. Rows that are not valid leave the numeric
    // fields at zero, and the loop never reads them.
    const struct {
        const wchar_t* text;
        COleDateTime::DateTimeStatus status;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {L"2024/01/31", COleDateTime::valid, 2024, 1, 31, 0, 0, 0},
        {L"2024-01-31", COleDateTime::valid, 2024, 1, 31, 0, 0, 0},
        {L"2024/1/31 12:34:56", COleDateTime::valid, 2024, 1, 31, 12, 34, 56},
        {L" 2024/1/31 1:05 pm ", COleDateTime::valid, 2024, 1, 31, 13, 5, 0},
        {L"2024/02/29", COleDateTime::valid, 2024, 2, 29, 0, 0, 0},
        {L"24/2/29", COleDateTime::valid, 2024, 2, 29, 0, 0, 0},
        {L"12:30", COleDateTime::valid, 1899, 12, 30, 12, 30, 0},
        {L"2023/02/29", COleDateTime::invalid},
        {L"2024/13/01", COleDateTime::invalid},
        {L"2024/04/31", COleDateTime::invalid},
        {L"2024/01-31", COleDateTime::invalid},
        {L"2024/01/31 24:00", COleDateTime::invalid},
        {L"2024/01/31 x", COleDateTime::invalid},
        {L"yesterday", COleDateTime::invalid},
        {L"", COleDateTime::null},
    };
    for (const auto& c : cases) {
        // Starting from a nonzero date proves that a failed parse resets m_dt instead of leaving
        // the old value.
        COleDateTime dt(45000.0);
        EXPECT_EQ(dt.ParseDateTime(c.text), c.status == COleDateTime::valid) << std::wstring(c.text).size();
        EXPECT_EQ(dt.GetStatus(), c.status);
        if (c.status != COleDateTime::valid) {
            EXPECT_EQ(dt.m_dt, 0.0);
            continue;
        }
        EXPECT_EQ(dt.GetYear(), c.y);
        EXPECT_EQ(dt.GetMonth(), c.mo);
        EXPECT_EQ(dt.GetDay(), c.d);
        EXPECT_EQ(dt.GetHour(), c.h);
        EXPECT_EQ(dt.GetMinute(), c.mi);
        EXPECT_EQ(dt.GetSecond(), c.s);
    }

    DATE date = 0;
    EXPECT_EQ(VarDateFromStr(L"2023/02/29", 0x0400, 0, &date), DISP_E_TYPEMISMATCH);
    // The flag drops the 06:00, which would otherwise add 0.25 to the day number.
    EXPECT_EQ(VarDateFromStr(L"2024/01/31 06:00", 0x0400, VAR_DATEVALUEONLY, &date), S_OK);
    EXPECT_EQ(date, 45322.0);
}

TEST_F(TimeTest, OleDateTimeValuesCompareAndStepByDays)
{
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);
    EXPECT_EQ(COleDateTime(1900, 1, 1, 0, 0, 0).m_dt, 2.0);
    EXPECT_EQ(COleDateTime(2024, 1, 31, 18, 0, 0).m_dt, 45322.75);
    // Before the epoch the fraction still counts forward in the day.
    const COleDateTime before(1899, 12, 29, 6, 0, 0);
    // Day -1 with a quarter of a day gives -1.25, not -0.75. 18:00 on the same day is therefore
    // -1.75, a smaller number for a later time, so comparisons cannot use the raw values.
    EXPECT_EQ(before.m_dt, -1.25);
    EXPECT_EQ(before.GetHour(), 6);
    EXPECT_TRUE(COleDateTime(1899, 12, 29, 18, 0, 0) > before);

    const COleDateTimeSpan oneDay(1, 0, 0, 0);
    COleDateTime d(2024, 2, 28, 0, 0, 0);
    d += oneDay;
    EXPECT_EQ(d.Format(L"%Y/%m/%d"), L"2024/02/29");
    d += oneDay;
    // At midnight the default format shows the date alone.
    EXPECT_EQ(d.Format(), L"2024/03/01");
    EXPECT_TRUE(COleDateTime(2024, 2, 29, 0, 0, 0) < d);
    EXPECT_EQ((d - COleDateTime(2024, 2, 28, 0, 0, 0)).GetDays(), 2);
    EXPECT_EQ((before + oneDay).Format(), L"6:00:00"); // the epoch day shows the time alone
    EXPECT_EQ(COleDateTime(2024, 1, 31, 12, 34, 56).Format(), L"2024/01/31 12:34:56");

    COleDateTime bad(2023, 2, 29, 0, 0, 0);
    // Unlike CTime, an impossible date does not throw here. The object becomes invalid, its
    // getters return -1, and Format ignores the pattern and returns a message in the resource
    // language.
    EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(bad.GetYear(), -1);
    KvSetResourceLanguage(1041);
    EXPECT_EQ(bad.Format(), L"無効な日時");
    KvSetResourceLanguage(1033);
    EXPECT_EQ(bad.Format(L"%Y"), L"Invalid DateTime");
}

TEST_F(TimeTest, SystemAndFileTimes)
{
    // The third member is the day of the week, 0 here although the date was a Thursday; the
    // conversion does not depend on it.
    SYSTEMTIME st{1970, 1, 0, 1, 0, 0, 0, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    // A FILETIME counts 100-nanosecond steps from 1601, and this is the count at the Unix epoch.
    EXPECT_EQ((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, 116444736000000000ULL);

    SYSTEMTIME leap{2024, 2, 0, 29, 23, 59, 58, 999};
    ASSERT_TRUE(SystemTimeToFileTime(&leap, &ft));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wDayOfWeek, 4); // a Thursday
    EXPECT_EQ(back.wSecond, 58);
    EXPECT_EQ(back.wMilliseconds, 999);
    // CTime holds whole seconds, so the 999 milliseconds are dropped.
    EXPECT_EQ(CTime(ft).GetTime(), 1709251198);

    FILETIME local;
    ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
    ASSERT_TRUE(FileTimeToSystemTime(&local, &back));
    EXPECT_EQ(back.wMonth, 3); // one hour ahead in winter
    EXPECT_EQ(back.wHour, 0);

    SYSTEMTIME bad{2023, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}
