// The date-time picker keeps the time the program gives it, in each of the
// program's three forms.
#include <gtest/gtest.h>

#include "platform/win/DateTimeCtrl.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/CommonControlsHost.h"

namespace {

TEST(DateTimeCtrl, TimeRoundTripsThroughEachForm)
{
    CNotifyHost host;
    ASSERT_TRUE(host.CreateHost());
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_VISIBLE, CRect(0, 0, 200, 24), &host, 300));
    EXPECT_TRUE(picker.SetFormat(L"yyyy'/'MMM'/'dd' ('ddd')'"));

    const CTime when(2024, 2, 29, 13, 45, 10);
    ASSERT_TRUE(picker.SetTime(&when));
    CTime back;
    EXPECT_EQ(picker.GetTime(back), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(back, when);

    const COleDateTime ole(1999, 12, 31, 23, 59, 58);
    ASSERT_TRUE(picker.SetTime(ole));
    COleDateTime oleBack;
    ASSERT_TRUE(picker.GetTime(oleBack));
    EXPECT_EQ(oleBack, ole);

    SYSTEMTIME st{2030, 7, 0, 4, 6, 5, 4, 0};
    ASSERT_TRUE(picker.SetTime(&st));
    EXPECT_TRUE(picker.SetFormat(L"tt hh':'mm':'ss"));  // a new format keeps the value
    SYSTEMTIME stBack{};
    ASSERT_EQ(picker.GetTime(&stBack), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(stBack.wYear, 2030);
    EXPECT_EQ(stBack.wMonth, 7);
    EXPECT_EQ(stBack.wDay, 4);
    EXPECT_EQ(stBack.wDayOfWeek, 4);  // a Thursday
    EXPECT_EQ(stBack.wHour, 6);
    EXPECT_EQ(stBack.wMinute, 5);
    EXPECT_EQ(stBack.wSecond, 4);

    // A date outside the range is refused and the value stays.
    const CTime lo(2020, 1, 1, 0, 0, 0), hi(2025, 12, 31, 0, 0, 0);
    ASSERT_TRUE(picker.SetRange(&lo, &hi));
    const CTime late(2026, 1, 1, 0, 0, 0);
    EXPECT_FALSE(picker.SetTime(&late));
    const CTime inside(2021, 3, 4, 5, 6, 7);
    ASSERT_TRUE(picker.SetTime(&inside));
    EXPECT_FALSE(picker.SetTime(&late));
    picker.GetTime(back);
    EXPECT_EQ(back, inside);

    // Changes the program makes tell nobody.
    EXPECT_EQ(host.Count(DTN_DATETIMECHANGE), 0);
    picker.DestroyWindow();
    host.DestroyWindow();
}

// A picker that shows the time alone (its format set first) keeps the whole
// value it is given, whatever the day, and its range is the program's.
TEST(DateTimeCtrl, ATimeOnlyPickerKeepsAnyDay)
{
    CNotifyHost host;
    ASSERT_TRUE(host.CreateHost());
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_VISIBLE, CRect(0, 0, 200, 24), &host, 301));
    EXPECT_TRUE(picker.SetFormat(L"tt hh':'mm':'ss"));
    for (const CTime& when : {CTime(2008, 11, 13, 9, 0, 0), CTime(1990, 1, 2, 23, 59, 58), CTime(2040, 6, 30, 0, 0, 1)}) {
        ASSERT_TRUE(picker.SetTime(&when));
        CTime back;
        EXPECT_EQ(picker.GetTime(back), static_cast<DWORD>(GDT_VALID));
        EXPECT_EQ(back, when) << when.GetTime();
    }
    SYSTEMTIME range[2] = {};
    EXPECT_EQ(picker.SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(range[0].wYear, 1752);
    EXPECT_EQ(range[1].wYear, 9999);
    // Back to a date format: the date shows again and stays.
    EXPECT_TRUE(picker.SetFormat(L"yyyy'/'MMM'/'dd"));
    CTime back;
    picker.GetTime(back);
    EXPECT_EQ(back, CTime(2040, 6, 30, 0, 0, 1));
    picker.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
