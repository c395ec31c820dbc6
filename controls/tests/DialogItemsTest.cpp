// The shared steps on a dialog's controls by number: a combo filled from the
// string table replaces what it held, and numbers the window lacks are passed
// over without stopping the others.
#include <gtest/gtest.h>

#include "controls/DialogItems.h"
#include "controls/tests/GridHost.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT kFirstStyleName = 24202;  // the line style names
constexpr int kCombo = 100;
constexpr int kFirstButton = 101;
constexpr int kSecondButton = 102;
constexpr int kMissing = 999;

class DialogItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateTop());
        // IsWindowVisible also asks whether the parents are visible, so the later visibility
        // checks need the host shown.
        m_host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 120, 200), &m_host, kCombo));
        ASSERT_TRUE(m_first.Create(L"a", WS_CHILD | WS_VISIBLE, CRect(0, 30, 60, 50), &m_host, kFirstButton));
        ASSERT_TRUE(m_second.Create(L"b", WS_CHILD | WS_VISIBLE, CRect(0, 60, 60, 80), &m_host, kSecondButton));
    }
    // Destroying the host destroys its child controls too, so they need no calls of their own.
    void TearDown() override { m_host.DestroyWindow(); }
    CGridHost m_host;
    CComboBox m_combo;
    CButton m_first;
    CButton m_second;
};

TEST_F(DialogItemsTest, FillReplacesTheItemsWithTheNumberedStrings)
{
    // The item put in beforehand shows that filling clears the list: with appending the count
    // would be 4, not 3.
    m_combo.AddString(L"old");
    KvFillComboWithStrings(&m_host, kCombo, kFirstStyleName, 3);
    ASSERT_EQ(m_combo.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        CString expected, shown;
        ASSERT_TRUE(expected.LoadString(kFirstStyleName + static_cast<UINT>(i)));
        m_combo.GetLBText(i, shown);
        EXPECT_EQ(shown, expected) << i;
    }
    KvFillComboWithStrings(&m_host, kMissing, kFirstStyleName, 3);  // no such control: nothing happens
    EXPECT_EQ(m_combo.GetCount(), 3);
}

TEST_F(DialogItemsTest, EnableAndShowPassOverMissingNumbers)
{
    // The missing number stands between the two buttons, so the second one is disabled only if the
    // loop goes on past it.
    KvEnableDlgItems(&m_host, {kFirstButton, kMissing, kSecondButton}, FALSE);
    EXPECT_FALSE(m_first.IsWindowEnabled());
    EXPECT_FALSE(m_second.IsWindowEnabled());
    // The single-control form must change its own button and leave the first one disabled.
    KvEnableDlgItem(&m_host, kSecondButton, TRUE);
    EXPECT_FALSE(m_first.IsWindowEnabled());
    EXPECT_TRUE(m_second.IsWindowEnabled());

    KvShowDlgItems(&m_host, {kMissing, kFirstButton}, SW_HIDE);
    EXPECT_FALSE(m_first.IsWindowVisible());
    EXPECT_TRUE(m_second.IsWindowVisible());
}

TEST_F(DialogItemsTest, InputMethodGoesOffForTheNumberedControlsOnly)
{
    // A control starts with an input context; without this check the null result below could not
    // be credited to the call.
    ASSERT_NE(ImmGetContext(m_first.GetSafeHwnd()), nullptr);
    KvNoInputMethod(&m_host, {kMissing, kFirstButton});
    EXPECT_EQ(ImmGetContext(m_first.GetSafeHwnd()), nullptr);
    EXPECT_NE(ImmGetContext(m_second.GetSafeHwnd()), nullptr);
    // The other form takes the control itself instead of a parent and a number.
    KvNoInputMethod(m_combo);
    EXPECT_EQ(ImmGetContext(m_combo.GetSafeHwnd()), nullptr);
}

}  // namespace
