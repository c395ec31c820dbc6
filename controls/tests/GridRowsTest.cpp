// Rows and columns: insertion, deletion, swapping, selection shapes and
// scrolling a cell into view.
#include <gtest/gtest.h>

#include "controls/GridCtrl.h"
#include "platform/win/WinApi.h"
#include "controls/GridCtrl2.h"
#include "controls/GridUndo.h"
#include "controls/tests/GridHost.h"

namespace {

// Row r, column c holds "r.c" for the data columns.
void Fill(CGridCtrlBase& grid)
{
    // The last row is filled too, so in a six-row grid the new-entry row holds "5.1" and "5.2";
    // the column swap test relies on this to see that row left alone.
    for (int r = 1; r < grid.GetRowCount(); ++r)
        for (int c = 1; c < grid.GetColumnCount(); ++c) {
            CString s;
            s.Format(L"%d.%d", r, c);
            grid.SetItemText(r, c, s);
        }
}

// Reads a column from top to bottom with its header and new-entry row, so one comparison checks
// the number of rows as well as their order.
std::vector<CString> GridColumn(const CGridCtrlBase& grid, int col)
{
    std::vector<CString> out;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        out.push_back(grid.GetItemText(r, col));
    return out;
}

// Provides a host of 600 x 400, larger than the grids placed in it. Tests that never call Place
// use the grid without a window.
class GridRowsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.CreateTop(600, 400)); }
    void TearDown() override { m_host.DestroyWindow(); }
    CGridHost m_host;
};

TEST_F(GridRowsTest, InsertAndDeleteRows)
{
    CGridCtrl grid(4, 3, 1, 1);
    Fill(grid);
    // With four rows, index 4 is refused although it is where an appended row would go; appending
    // is asked for with -1.
    EXPECT_EQ(grid.InsertRow(L"x", 4), -1);
    EXPECT_EQ(grid.InsertRow(L"x", -2), -1);
    EXPECT_EQ(grid.GetRowCount(), 4);

    EXPECT_EQ(grid.InsertRow(L"new", -1), 4);
    EXPECT_EQ(grid.GetItemText(4, 0), CString(L"new"));
    EXPECT_EQ(grid.InsertRow(L"mid", 2), 2);
    // InsertRow puts its text into column 0, so both new rows are empty in column 1: "mid" at
    // index 2 and "new" at the end.
    EXPECT_EQ(GridColumn(grid, 1), (std::vector<CString>{L"", L"1.1", L"", L"2.1", L"3.1", L""}));
    EXPECT_NE(grid.GetCell(2, 2), nullptr);

    // Insertion and deletion leave no selection and no focus cell.
    grid.SetFocusCell(1, 1);
    grid.SetSelectedRange(1, 1, 3, 2);
    // This removes the "mid" row again, so 2.1 moves back up from index 3 to 2.
    EXPECT_TRUE(grid.DeleteRow(2));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
    EXPECT_EQ(grid.m_mapSelected.GetCount(), 0);
    EXPECT_EQ(GridColumn(grid, 1), (std::vector<CString>{L"", L"1.1", L"2.1", L"3.1", L""}));
    grid.SetSelectedRange(1, 1, 1, 1);
    grid.InsertRow(L"y", 1);
    EXPECT_EQ(grid.GetSelectionShape(), 0);
    EXPECT_FALSE(grid.DeleteRow(99));

    // A fixed row that goes lowers the fixed count.
    grid.SetFixedRowCount(2);
    EXPECT_TRUE(grid.DeleteRow(0));
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
}

TEST_F(GridRowsTest, ClearingTheGrid)
{
    CGridCtrl grid(5, 3, 1, 1);
    // Only the fixed row is left, and the columns stay, so five rows become one.
    grid.DeleteAllDataRows();
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    // Refilling brings the new-entry row back.
    grid.SetRowCount(4);
    grid.RenumberRows();
    EXPECT_EQ(GridColumn(grid, 0), (std::vector<CString>{L"", L"1", L"2", L"*"}));

    // DeleteAllItems goes further than DeleteAllDataRows: fixed rows and all columns go too.
    EXPECT_TRUE(grid.DeleteAllItems());
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    // Inserting into an empty grid makes its one column.
    EXPECT_EQ(grid.InsertRow(L"h"), 0);
    EXPECT_EQ(grid.GetColumnCount(), 1);
}

TEST_F(GridRowsTest, RowHeadersFollowTheNumberingSwitches)
{
    // One line of the table gives the values for the four numbering fields and the texts then
    // expected in column 0.
    struct Case {
        const char* name;
        BOOL numbering, numberLast;
        int first;
        bool table;
        std::vector<CString> headers;
    };
    // Numbers start at m_nFirstRowNumber in the first data row, so "from ten" gives 10, 11, 12.
    // The last row shows the star unless m_bNumberLastRow is set. With numbering off the existing
    // texts stay. In table mode two captions come first and the numbers start at row 3.
    const Case cases[] = {
        {"default", TRUE, FALSE, 1, false, {L"", L"1", L"2", L"3", L"*"}},
        {"last numbered", TRUE, TRUE, 1, false, {L"", L"1", L"2", L"3", L"4"}},
        {"from ten", TRUE, FALSE, 10, false, {L"", L"10", L"11", L"12", L"*"}},
        {"off", FALSE, FALSE, 1, false, {L"", L"h", L"h", L"h", L"h"}},
        {"table mode", TRUE, FALSE, 1, true, {L"", L"Text Origin", L"Item Name", L"1", L"*"}},
    };
    KvSetApplicationModule(L"KorvaneG");
    AfxSetResourceHandle(AfxGetInstanceHandle());
    // The captions of table mode depend on the language, so it is set to 1033, US English, before
    // the grids are built.
    KvSetResourceLanguage(1033);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridCtrl2 grid(5, 3, 1, 1);
        // The "h" marks each header, so one that RenumberRows leaves alone can be told from one it
        // writes.
        for (int r = 1; r < 5; ++r)
            grid.SetItemText(r, 0, L"h");
        grid.m_bRowNumbering = c.numbering;
        grid.m_bNumberLastRow = c.numberLast;
        grid.m_nFirstRowNumber = c.first;
        grid.m_bTableMode = c.table;
        // The assignments above only store the switches; the header texts change when the rows are
        // renumbered.
        grid.RenumberRows();
        EXPECT_EQ(GridColumn(grid, 0), c.headers);
    }
    // Back to 0, so that later tests do not inherit the language chosen here.
    KvSetResourceLanguage(0);
    // With two rows the only data row is also the new-entry row, so it gets the star and no
    // number.
    CGridCtrl two(2, 2, 1, 1);
    EXPECT_EQ(two.GetItemText(1, 0), CString(L"*"));
    EXPECT_EQ(two.GetItemFormat(1, 0), static_cast<UINT>(DT_SINGLELINE | DT_VCENTER | DT_RIGHT));
}

TEST_F(GridRowsTest, InsertRowsWithUndoPlacesTheRowsTogether)
{
    CGridCtrl grid(6, 3, 1, 1);
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    Fill(grid);
    // Placing and filling the grid may leave entries in the log; the counts below are meant for
    // the insertion alone.
    m_host.log.clear();
    ASSERT_TRUE(grid.InsertRowsWithUndo(3, 2));
    // The two empty rows take indexes 3 and 4, and the old row 3 moves to 5.
    EXPECT_EQ(GridColumn(grid, 1), (std::vector<CString>{L"", L"1.1", L"2.1", L"", L"", L"3.1", L"4.1", L"5.1"}));
    ASSERT_EQ(grid.GetUndoCount(), 1);
    EXPECT_EQ(grid.GetUndoAt(0)->m_nKind, GRIDUNDO_INSERTED);
    EXPECT_EQ(grid.GetUndoAt(0)->m_nFirstRow, 3);
    EXPECT_EQ(grid.GetUndoAt(0)->m_nRowCount, 2);
    // Two rows make one undo entry, and the owner is told once, not once per row.
    EXPECT_EQ(m_host.Count(WM_COMMAND, GRID_UNDO_PUSHED), 1);

    // A refused insertion records nothing.
    EXPECT_FALSE(grid.InsertRowsWithUndo(99, 1));
    EXPECT_EQ(grid.InsertRowWithUndo(99), -1);
    EXPECT_EQ(grid.GetUndoCount(), 1);
    EXPECT_EQ(m_host.Count(WM_COMMAND, GRID_UNDO_PUSHED), 1);
}

TEST_F(GridRowsTest, DeleteRowsWithUndoStopsAtTheFirstFailure)
{
    CGridCtrl grid(5, 3, 1, 1);
    Fill(grid);
    // The arguments are the first and last row, both included. Row 6 does not exist, so the call
    // fails, with rows 3 and 4 still present and nothing recorded.
    EXPECT_FALSE(grid.DeleteRowsWithUndo(3, 6));
    EXPECT_EQ(grid.GetUndoCount(), 0);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_TRUE(grid.DeleteRowsWithUndo(2, 3));
    EXPECT_EQ(GridColumn(grid, 1), (std::vector<CString>{L"", L"1.1", L"4.1"}));
    ASSERT_EQ(grid.GetUndoCount(), 1);
    EXPECT_EQ(grid.GetUndoAt(0)->m_nKind, GRIDUNDO_DELETED);
    // The single entry holds one list item for each of the two deleted rows.
    EXPECT_EQ(grid.GetUndoAt(0)->m_listData.GetCount(), 2);
}

TEST_F(GridRowsTest, SwapColumnsScope)
{
    CGridCtrl grid(6, 4, 1, 1);
    Fill(grid);
    // Whole rows 2 to 4 selected: only those rows.
    grid.SetSelectedRange(2, 1, 4, 3);
    // Column 0 is a fixed header, so columns 1 to 3 already make whole rows, which is shape 3.
    ASSERT_EQ(grid.GetSelectionShape(), 3);
    grid.SwapColumns(1, 2);
    EXPECT_EQ(GridColumn(grid, 1), (std::vector<CString>{L"", L"1.1", L"2.2", L"3.2", L"4.2", L"5.1"}));
    EXPECT_TRUE(grid.GetModified());
    // The swap touches three rows but is undone as one step.
    EXPECT_EQ(grid.GetUndoCount(), 1);

    // One cell selected: every data row, never the new-entry row.
    CGridCtrl other(6, 4, 1, 1);
    Fill(other);
    other.SetSelectedRange(2, 2, 2, 2);
    other.SwapColumns(1, 3);
    EXPECT_EQ(GridColumn(other, 1), (std::vector<CString>{L"", L"1.3", L"2.3", L"3.3", L"4.3", L"5.1"}));
    EXPECT_EQ(GridColumn(other, 3), (std::vector<CString>{L"", L"1.1", L"2.1", L"3.1", L"4.1", L"5.3"}));
    // One Undo has to bring back all four swapped rows.
    ASSERT_TRUE(other.Undo());
    EXPECT_EQ(GridColumn(other, 1), (std::vector<CString>{L"", L"1.1", L"2.1", L"3.1", L"4.1", L"5.1"}));
}

TEST_F(GridRowsTest, SelectionShapesAndRows)
{
    struct Case {
        const char* name;
        std::vector<CCellID> cells;
        int shape;
    };
    // The codes are 0 for no selection, 1 for a single cell, 2 for a filled rectangle, 3 for whole
    // rows and 4 for the rest. In a grid of three columns with one fixed, (1, 1) and (1, 2) fill a
    // row. The ragged case selects three cells of a 2 x 2 rectangle, so it is not a block.
    const Case cases[] = {
        {"none", {}, 0},
        {"one", {{1, 1}}, 1},
        {"whole row", {{1, 1}, {1, 2}}, 3},
        {"block", {{1, 1}, {2, 1}}, 2},
        {"ragged", {{1, 1}, {1, 2}, {2, 1}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridCtrl grid(4, 3, 1, 1);
        for (const CCellID& id : c.cells)
            grid.SetItemState(id.row, id.col, GVIS_SELECTED);
        EXPECT_EQ(grid.GetSelectionShape(), c.shape);
    }
    CGridCtrl grid(6, 3, 1, 1);
    // The cells are selected from the bottom up, so the range must come from the lowest and
    // highest row and not from the order of selection.
    grid.SetItemState(4, 1, GVIS_SELECTED);
    grid.SetItemState(2, 2, GVIS_SELECTED);
    grid.SetItemState(2, 1, GVIS_SELECTED);
    int first = 0, last = 0;
    EXPECT_TRUE(grid.GetSelectedRowRange(first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    // Only rows with a selected cell count: 2 and 4 make two, although the range from 2 to 4 spans
    // three.
    EXPECT_EQ(grid.GetSelectedRowCount(), 2);
    EXPECT_EQ(grid.GetFirstSelectedRow(), 2);
    EXPECT_EQ(grid.GetSingleSelectedCell(), CCellID(-1, -1));
    // This is the enclosing rectangle, which also takes in cells that are not selected, such as
    // (3, 1).
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 1, 4, 2));
    grid.SetSelectedRange(3, 2, 3, 2);
    EXPECT_EQ(grid.GetSingleSelectedCell(), CCellID(3, 2));
    // A range of -1 throughout clears the selection.
    grid.SetSelectedRange(-1, -1, -1, -1);
    EXPECT_FALSE(grid.GetSelectedRowRange(first, last));
    EXPECT_EQ(grid.GetFirstSelectedRow(), -1);
}

// Records the scroll messages that reach the grid, so a test can count the steps EnsureVisible
// takes. Each message is passed on to the base class, otherwise the grid would never move.
class ScrollLog : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    std::vector<std::pair<UINT, UINT>> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            steps.emplace_back(message, LOWORD(wParam));
        return CGridCtrl::WindowProc(message, wParam, lParam);
    }
};

TEST_F(GridRowsTest, EnsureVisibleStepsLineByLine)
{
    // With the sizes set below, the content is 30 x 20 = 600 high and 40 + 11 x 30 = 370 wide, so
    // both scroll bars are needed in a 200 x 150 window.
    ScrollLog grid(30, 12, 1, 1);
    ASSERT_TRUE(m_host.Place(grid, 200, 150));
    for (int r = 0; r < 30; ++r)
        grid.SetRowHeight(r, 20);
    grid.SetColumnWidth(0, 40);
    for (int c = 1; c < 12; ++c)
        grid.SetColumnWidth(c, 30);
    // The sizes changed after the grid was placed, so the bars must be brought up to date before
    // the client area is measured.
    grid.UpdateScrollBars();

    // The scroll bars take their room: 183 x 133 are left at 17-pixel bars.
    CRect client;
    grid.GetClientRect(&client);
    ASSERT_EQ(client, CRect(0, 0, 200 - GetSystemMetrics(SM_CXVSCROLL), 150 - GetSystemMetrics(SM_CYHSCROLL)));
    ASSERT_EQ(client.right, 183);
    // Shown whole: nothing.
    grid.EnsureVisible(2, 2);
    EXPECT_TRUE(grid.steps.empty());
    // Cut at the right edge (column 5 ends at 190): one correction step.
    grid.EnsureVisible(2, 5);
    ASSERT_EQ(grid.steps.size(), 1u);
    EXPECT_EQ(grid.steps[0], std::make_pair(static_cast<UINT>(WM_HSCROLL), static_cast<UINT>(SB_LINERIGHT)));
    EXPECT_TRUE(grid.IsCellVisible(2, 5));
    CRect r;
    grid.GetCellRect(2, 5, &r);
    // Scrolling by one column of 30 moves the right edge from 190 to 160, inside the 183
    // available.
    EXPECT_LE(r.right, client.right);

    grid.steps.clear();
    // Row 12 ends at 13 x 20 = 260 while the client area ends at 133. At least 127 must be
    // scrolled, which takes seven lines of 20; the check below asks for six or more.
    grid.EnsureVisible(12, 1);
    EXPECT_TRUE(grid.IsCellVisible(12, 1));
    grid.GetCellRect(12, 1, &r);
    EXPECT_LE(r.bottom, client.bottom);
    EXPECT_GE(grid.steps.size(), 6u);
    // Back up to the top.
    grid.EnsureVisible(1, 1);
    // (1, 1) is the first cell that is not fixed, so this means scrolled fully back in both
    // directions.
    EXPECT_EQ(grid.GetTopLeftScrolledCell(), CCellID(1, 1));
    EXPECT_FALSE(grid.IsCellVisible(20, 1));
}

TEST_F(GridRowsTest, AutoSizeAndEditability)
{
    CGridCtrl grid(3, 3, 1, 1);
    EXPECT_FALSE(grid.AutoSizeColumn(1)) << "no window, no measuring";
    EXPECT_EQ(grid.GetTextExtent(L"abc"), CSize(0, 0));
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    grid.SetItemText(1, 1, L"a rather long cell text");
    ASSERT_TRUE(grid.AutoSizeColumn(1));
    const int wide = grid.GetColumnWidth(1);
    // The width is compared with a shorter piece of the text instead of a number, so the test
    // holds for whatever font is in use.
    EXPECT_GT(wide, grid.GetTextExtent(L"a rather long").cx);
    EXPECT_FALSE(grid.AutoSizeRow(7));

    EXPECT_TRUE(grid.IsCellEditable(1, 1));
    grid.SetItemState(1, 1, GVIS_READONLY);
    EXPECT_FALSE(grid.IsCellEditable(1, 1));
    // This switch covers the whole grid: cell (1, 2) has no read-only bit of its own and is
    // refused all the same.
    grid.SetEditable(FALSE);
    EXPECT_FALSE(grid.IsCellEditable(1, 2));
}

TEST_F(GridRowsTest, SecondGridForwardsLineCommands)
{
    CGridCtrl2 grid(3, 3, 1, 1);
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    m_host.log.clear();
    // The second grid passes both line commands to its parent and does not act on them itself, so
    // the row count stays at 3.
    grid.SendMessage(WM_COMMAND, ID_GRID_INSERT_LINE, 0);
    grid.SendMessage(WM_COMMAND, ID_GRID_DELETE_LINE, 0);
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_GRID_INSERT_LINE), 1);
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_GRID_DELETE_LINE), 1);
    EXPECT_EQ(grid.GetRowCount(), 3);
}

}  // namespace
