// Check list boxes: a click on the box toggles it and tells the parent; the
// program's SetCheck does not.
#include <gtest/gtest.h>

#include "platform/win/CheckListBox.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/ListHost.h"

namespace {

class CRecordingCheckList : public CCheckListBox {
public:
    std::vector<RECT> items;
    void DrawItem(LPDRAWITEMSTRUCT dis) override { items.push_back(dis->rcItem); }
};

struct CheckFixture : ::testing::Test {
    CListHost host;
    CRecordingCheckList list;
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost());
        ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 200), &host, 77));
        for (const wchar_t* s : {L"Wire", L"Relay", L"Fuse"})
            list.AddString(s);
    }
    void TearDown() override { host.DestroyWindow(); }
    int ChkChanges() const
    {
        int n = 0;
        for (const auto& c : host.commands)
            n += c.first == 77 && c.second == CLBN_CHKCHANGE ? 1 : 0;
        return n;
    }
    void Click(int item, int dx) { list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ItemPoint(list, item, dx)); }
};

TEST_F(CheckFixture, ProgramChecksQuietlyUserClicksNotify)
{
    list.SetCheck(0, 1);
    EXPECT_EQ(list.GetCheck(0), 1);
    list.SetCheck(1, 2);  // no third state in a two-state list
    EXPECT_EQ(list.GetCheck(1), 0);
    EXPECT_EQ(ChkChanges(), 0);

    Click(1, 4);
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(ChkChanges(), 1);
    Click(0, 4);
    EXPECT_EQ(list.GetCheck(0), 0);
    EXPECT_EQ(ChkChanges(), 2);

    // A click on the text selects but does not check.
    Click(2, 60);
    EXPECT_EQ(list.GetCheck(2), 0);
    EXPECT_EQ(ChkChanges(), 2);

    // A disabled item keeps its check.
    list.Enable(2, FALSE);
    Click(2, 4);
    EXPECT_EQ(list.GetCheck(2), 0);
    EXPECT_EQ(ChkChanges(), 2);
    EXPECT_FALSE(list.IsEnabled(2));
}

TEST_F(CheckFixture, ThreeStateCyclesAndChecksFollowTheirItems)
{
    list.SetCheckStyle(BS_AUTO3STATE);
    for (int expected : {1, 2, 0})  {
        Click(0, 4);
        EXPECT_EQ(list.GetCheck(0), expected);
    }
    list.SetCheck(1, 2);
    EXPECT_EQ(list.GetCheck(1), 2);
    list.InsertString(0, L"Lamp");
    EXPECT_EQ(list.GetCheck(0), 0);
    EXPECT_EQ(list.GetCheck(2), 2);  // Relay moved down with its check
    list.DeleteString(0);
    EXPECT_EQ(list.GetCheck(1), 2);
    list.ResetContent();
    list.AddString(L"Wire");
    EXPECT_EQ(list.GetCheck(0), 0);
    EXPECT_EQ(list.GetCheck(5), 0);  // out of range reads as clear
}

TEST_F(CheckFixture, ItemIsDrawnBesideTheCheckBox)
{
    list.items.clear();
    list.UpdateWindow();
    ASSERT_FALSE(list.items.empty());
    for (const RECT& r : list.items)
        EXPECT_GE(r.left, CCheckListBox::CheckWidth());
}

}  // namespace

namespace {

// A list filled before it was subclassed (a dialog's own list) still gets
// checks for the items it already had.
TEST(CheckListBox, ItemsAddedBeforeSubclassingTakeChecks)
{
    CListHost host;
    ASSERT_TRUE(host.CreateHost());
    HWND raw = ::CreateWindowEx(0, L"ListBox", L"", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 10, 10,
                                200, 150, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(88)), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    for (const wchar_t* s : {L"Coil", L"Lamp"})
        ::SendMessage(raw, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    CCheckListBox list;
    ASSERT_TRUE(list.SubclassWindow(raw));
    list.SetCheck(1, 1);
    EXPECT_EQ(list.GetCheck(1), 1);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ItemPoint(list, 0, 4));
    EXPECT_EQ(list.GetCheck(0), 1);
    list.InsertString(0, L"Fuse");
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(list.GetCheck(2), 1);
    EXPECT_EQ(list.GetCheck(0), 0);
    host.DestroyWindow();
}

}  // namespace
