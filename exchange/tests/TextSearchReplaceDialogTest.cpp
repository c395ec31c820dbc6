// The grids' Search / Replace dialog driving a real grid: Search Next starts
// at the focused row and never wraps, Replace All counts cells, and the
// width option changes nothing.

#include "exchange/TextSearchReplaceDialog.h"

#include "controls/GridCtrl.h"
#include "controls/GridDialogs.h"
#include "controls/tests/GridHost.h"
#include "document/tests/ResourceScope.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

using GR = CTextSearchReplaceDialog;

// Sets up a real grid in a host window. Row 0 and column 0 are fixed, so the four texts stand in
// rows 1 to 4 of column 1, and row 5 stays empty.
struct GridReplaceTest : ::testing::Test {
    ResourceScope resources;
    CScriptedUser user;
    CGridHost host;
    CGridCtrl grid;
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateTop(600, 400));
        ASSERT_TRUE(host.Place(grid, 300, 200));
        const wchar_t* cells[] = {L"ab", L"xx", L"abab", L"AB"};
        grid.SetColumnCount(2);
        grid.SetRowCount(6);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int r = 0; r < 4; ++r)
            grid.SetItemText(r + 1, 1, cells[r]);
        // The grid reaches the dialog through this table of functions, so OpenFindReplace runs the
        // real one only once the entry is set.
        GridDialogs().findReplace = &KvRunGridFindReplace;
    }
    void TearDown() override
    {
        // The table is shared by the whole program, so it goes back to its default state;
        // otherwise the entry would stay set for later tests.
        GridDialogs() = KvGridDialogs();
        host.DestroyWindow();
    }
};

}  // namespace

TEST(GridReplaceOptions, EachCheckIsItsBit)
{
    EXPECT_EQ(KvGridSearchOptions(0, 0, 0), 0u);
    EXPECT_EQ(KvGridSearchOptions(1, 0, 0), 0x01u);
    EXPECT_EQ(KvGridSearchOptions(0, 1, 0), 0x02u);
    EXPECT_EQ(KvGridSearchOptions(1, 1, 1), 0x07u);
}

TEST_F(GridReplaceTest, SearchNextStartsAtTheFocusedRowAndStopsAtTheEnd)
{
    std::vector<int> rows;
    size_t boxes = 0;
    user.OnDialog(IDD_TEXT_SEARCH_REPLACE, [&](CDialogDriver& d) {
        d.SetText(GR::IDC_SEARCH, L"ab");
        d.Check(GR::IDC_WIDTH);  // stored, compares nothing differently
        // There are only two hits from the focused row on, so the third click is the one that
        // brings up the message.
        for (int i = 0; i < 3; ++i) {
            d.Click(GR::IDC_FIND_NEXT);
            rows.push_back(static_cast<GR*>(d.Dialog())->m_nRow);
        }
        boxes = user.MessageBoxes().size();
        d.Click(IDCANCEL);
    });
    grid.SetFocusCell(2, 1);
    grid.OpenFindReplace(1);
    // From row 2 on: row 3, then row 4 (no case), then nothing; no wrap to row 1.
    EXPECT_EQ(rows[0], 3);
    EXPECT_EQ(rows[1], 4);
    EXPECT_EQ(boxes, 1u);
    EXPECT_EQ(user.LastMessageBoxText(), L"It did not find the character string.");
}

TEST_F(GridReplaceTest, ReplaceAllCountsCellsAndEmptySearchDoesNothing)
{
    user.OnDialog(IDD_TEXT_SEARCH_REPLACE, [&](CDialogDriver& d) {
        d.Click(GR::IDC_REPLACE_ALL);  // no search text: nothing at all
        EXPECT_TRUE(user.MessageBoxes().empty());
        d.SetText(GR::IDC_SEARCH, L"ab");
        d.SetText(GR::IDC_REPLACEMENT, L"Z");
        // Upper and lower case are treated alike, so row 4's "AB" is replaced too.
        d.Click(GR::IDC_REPLACE_ALL);
        d.Click(IDCANCEL);
    });
    grid.OpenFindReplace(1);
    // The number is cells, not hits: "abab" holds two hits and becomes "ZZ", but adds only one to
    // the count.
    EXPECT_EQ(user.LastMessageBoxText(), L"3 character strings were replaced.");
    EXPECT_EQ(grid.GetItemText(1, 1), L"Z");
    EXPECT_EQ(grid.GetItemText(2, 1), L"xx");
    EXPECT_EQ(grid.GetItemText(3, 1), L"ZZ");
    EXPECT_EQ(grid.GetItemText(4, 1), L"Z");
}
