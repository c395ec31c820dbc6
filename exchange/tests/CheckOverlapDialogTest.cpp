// The grids' Check Overlap dialog: every run of equal keys is listed whole,
// the pair form names its column, and a chosen line selects its grid row.

#include "exchange/CheckOverlapDialog.h"

#include "controls/DupData.h"
#include "controls/GridCtrl.h"
#include "controls/GridDialogs.h"
#include "controls/tests/GridHost.h"
#include "document/tests/ResourceScope.h"
#include "platform/core/ObList.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::pair<int, CString>>;

// Checks how repeated keys are found and shown, first on hand-made lists of row and key, then
// through a real grid. OwnedList builds such a list and frees its entries at the end of the scope.
// The grid tests place a grid in a host window and install KvShowGridDuplicates as the grids'
// duplicates hook, so that CheckDuplicates brings up the dialog, where the scripted handler reads
// the lines and picks one.
struct OwnedList {
    CObList list;
    explicit OwnedList(const Lines& entries)
    {
        for (const auto& [row, key] : entries)
            list.AddTail(new CDupData(row, key));
    }
    ~OwnedList()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
};

// The buffer starts zeroed, so a column that cannot be read gives an empty string; a heading of 64
// characters or more is cut.
CString ColumnText(const CListCtrl& list, int column)
{
    wchar_t text[64] = {};
    LVCOLUMN lvc{};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = text;
    lvc.cchTextMax = 64;
    list.GetColumn(column, &lvc);
    return text;
}

// The item data carries the grid row and column 1 the key, so the result compares directly with
// the expected pairs.
Lines ListedLines(CEditCommentDupDialog& dialog)
{
    Lines out;
    for (int i = 0; i < dialog.m_List.GetItemCount(); ++i)
        out.emplace_back(static_cast<int>(dialog.m_List.GetItemData(i)), dialog.m_List.GetItemText(i, 1));
    return out;
}

}  // namespace

TEST(CheckOverlapLines, EveryRunOfEqualKeysIsListedWhole)
{
    // Equal keys stand next to each other in the entries, with the rows rising inside a run. In
    // the run of three, rows 1, 3 and 4 are listed and the single A and C drop out.
    const struct {
        const char* name;
        Lines entries;
        Lines listed;
    } cases[] = {
        {"empty", {}, {}},
        {"no repeat", {{1, L"A"}, {2, L"B"}}, {}},
        {"run of three in the middle", {{5, L"A"}, {1, L"B"}, {3, L"B"}, {4, L"B"}, {2, L"C"}},
         {{1, L"B"}, {3, L"B"}, {4, L"B"}}},
        {"runs at both ends", {{2, L"A"}, {7, L"A"}, {1, L"M"}, {3, L"Z"}, {6, L"Z"}},
         {{2, L"A"}, {7, L"A"}, {3, L"Z"}, {6, L"Z"}}},
        {"keys differ in case only", {{1, L"a"}, {2, L"A"}}, {}},
    };
    for (const auto& c : cases) {
        OwnedList owned(c.entries);
        EXPECT_EQ(KvOverlapLines(owned.list), c.listed) << c.name;
    }
}

struct CheckOverlapTest : ::testing::Test {
    ResourceScope resources;
    CScriptedUser user;
    CGridHost host;
    CGridCtrl grid;
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateTop(600, 400));
        ASSERT_TRUE(host.Place(grid, 300, 200));
        // Row 0 is the fixed heading, so the cells fill rows 1 to 6. Rows 4 and 7 are both empty,
        // yet the check must not list them as repeats.
        const wchar_t* cells[] = {L"K1", L"K2", L"K1", L"", L"K2", L"K3"};
        grid.SetColumnCount(2);
        grid.SetRowCount(8);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int r = 0; r < 6; ++r)
            grid.SetItemText(r + 1, 1, cells[r]);
        GridDialogs().duplicates = &KvShowGridDuplicates;
    }
    void TearDown() override
    {
        // The hook is shared by all grids and outlives the fixture, so it goes back to its default
        // for later tests.
        GridDialogs() = KvGridDialogs();
        host.DestroyWindow();
    }
};

TEST_F(CheckOverlapTest, TheGridsCheckListsTheRepeatsAndJumpSelectsTheRow)
{
    Lines listed;
    CString caption, column;
    // Starts true so that a handler that never ran fails the check below.
    bool jumpAtStart = true;
    user.OnDialog(IDD_CHECK_OVERLAP, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CEditCommentDupDialog*>(d.Dialog());
        listed = ListedLines(*dialog);
        caption = d.Caption();
        column = ColumnText(dialog->m_List, 1);
        jumpAtStart = d.IsEnabled(CEditCommentDupDialog::IDC_JUMP);
        // Index 3 is the fourth line, K2 in row 5, which is why the selection ends at cell (5, 1).
        // The line must be selected before the double-click is sent.
        dialog->m_List.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        NMHDR nm{dialog->m_List.m_hWnd, static_cast<UINT_PTR>(CEditCommentDupDialog::IDC_LINES), NM_DBLCLK};
        dialog->SendMessage(WM_NOTIFY, CEditCommentDupDialog::IDC_LINES, reinterpret_cast<LPARAM>(&nm));
        d.Click(IDCANCEL);
    });
    // Four lines are listed but the result is 2, as K1 and K2 are repeated once each.
    EXPECT_EQ(grid.CheckDuplicates(1, FALSE), 2);
    EXPECT_EQ(listed, (Lines{{1, L"K1"}, {3, L"K1"}, {2, L"K2"}, {5, L"K2"}}));
    EXPECT_EQ(caption, L"Check Overlap");
    EXPECT_EQ(column, L"Character string");
    EXPECT_FALSE(jumpAtStart);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(5, 1, 5, 1));
}

TEST_F(CheckOverlapTest, ThePairFormNamesItsCaptionAndColumn)
{
    CString caption, column;
    user.OnDialog(IDD_CHECK_OVERLAP, [&](CDialogDriver& d) {
        caption = d.Caption();
        column = ColumnText(static_cast<CEditCommentDupDialog*>(d.Dialog())->m_List, 1);
        d.Click(IDCANCEL);
    });
    OwnedList owned({{2, L"X"}, {4, L"X"}});
    // Called without the grid's own check, since only the TRUE of the pair form matters here.
    KvShowGridDuplicates(&grid, &owned.list, TRUE);
    EXPECT_EQ(caption, L"Overlapping function codes exist.");
    EXPECT_EQ(column, L"Device code + function code");
}
