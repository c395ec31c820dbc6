// The cell model of the grids: counts, cells, state bits, the selected-cell
// map, modified flags, focus notifications and the wheel setting.
#include <gtest/gtest.h>

#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/tests/GridHost.h"
#include "platform/core/LastError.h"
#include "platform/core/system/Registry.h"

namespace {

// Builds small grids, changes them through their calls and compares counts, cells, texts, sizes
// and the selected map with expected values. Most cases use a grid without a window, so the model
// has to work before any attachment. The cases on GridWindowTest place the grid in a host window
// whose log keeps the notifications in order. Each grid is a local of its test, so no grid state
// passes from one case to the next.
TEST(GridModel, ConstructionCountsAndDefaultSizes)
{
    CGridCtrl grid(3, 2, 1, 1);
    int cells = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            cells += grid.GetCell(r, c) != nullptr ? 1 : 0;
    EXPECT_EQ(cells, 6);
    // With no window there is no font to measure, so the plain defaults of 10 and 30 apply.
    EXPECT_EQ(grid.GetRowHeight(0), 10);
    EXPECT_EQ(grid.GetColumnWidth(1), 30);
    // Row headers as soon as column 0 exists: numbers, then the new-entry row.
    EXPECT_EQ(grid.GetItemText(1, 0), CString(L"1"));
    EXPECT_EQ(grid.GetItemText(2, 0), CString(L"*"));
    EXPECT_EQ(grid.GetItemText(0, 0), CString(L""));
}

TEST(GridModel, CountChangesKeepTheInvariant)
{
    CGridCtrl grid(3, 2, 1, 1);
    // Five fixed rows do not fit into three, so the row count is raised to 5; the fixed count may
    // not exceed the total.
    EXPECT_TRUE(grid.SetFixedRowCount(5));
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetFixedRowCount(), 5);

    // 77 differs from the default of 30, so a width that was reset instead of kept would show
    // below.
    grid.SetColumnWidth(1, 77);
    // Dropping all rows pulls the fixed row count down to 0 as well, while the columns keep their
    // count and widths.
    EXPECT_TRUE(grid.SetRowCount(0));
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetColumnWidth(1), 77);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);

    // Rows come back with cells in every column.
    EXPECT_TRUE(grid.SetRowCount(2));
    EXPECT_NE(grid.GetCell(1, 1), nullptr);
    EXPECT_TRUE(grid.SetColumnCount(4));
    EXPECT_NE(grid.GetCell(1, 3), nullptr);
    EXPECT_EQ(grid.GetColumnWidth(3), 30);
    // Columns follow the same rule as rows: six fixed columns raise the count from 4 to 6.
    EXPECT_TRUE(grid.SetFixedColumnCount(6));
    EXPECT_EQ(grid.GetColumnCount(), 6);
}

TEST(GridModel, OutOfRangeIndexesAnswerWithoutFaulting)
{
    CGridCtrl grid(3, 3, 1, 1);
    // Index 3 is the first one past a grid of three, -1 the last one before it; each is tried once
    // per axis.
    const int bad[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {99, 99}};
    for (const auto& rc : bad) {
        SCOPED_TRACE(testing::Message() << rc[0] << "," << rc[1]);
        EXPECT_EQ(grid.GetItemText(rc[0], rc[1]), CString(L""));
        EXPECT_EQ(grid.GetItemData(rc[0], rc[1]), 0);
        EXPECT_EQ(grid.GetItemImage(rc[0], rc[1]), -1);
        EXPECT_EQ(grid.GetItemState(rc[0], rc[1]), 0u);
        EXPECT_EQ(grid.GetItemFormat(rc[0], rc[1]), 0u);
        EXPECT_EQ(grid.GetItemBkColour(rc[0], rc[1]), 0u);
        // The fallback is the address of the grid's own m_Logfont, so a caller gets a usable
        // pointer even for a cell that does not exist.
        EXPECT_EQ(grid.GetItemFont(rc[0], rc[1]), &grid.m_Logfont);
        EXPECT_FALSE(grid.SetItemText(rc[0], rc[1], L"x"));
        EXPECT_FALSE(grid.SetItemState(rc[0], rc[1], GVIS_SELECTED));
        EXPECT_FALSE(grid.SetItemFormat(rc[0], rc[1], DT_CENTER));
        EXPECT_FALSE(grid.SetCell(rc[0], rc[1], nullptr));
    }
    // The size getters report a bad index as -1, unlike the text, data and state getters above,
    // which answer with empty values.
    EXPECT_EQ(grid.GetRowHeight(-1), -1);
    EXPECT_EQ(grid.GetRowHeight(3), -1);
    EXPECT_EQ(grid.GetColumnWidth(3), -1);
    EXPECT_FALSE(grid.SetRowHeight(1, -1));
    EXPECT_FALSE(grid.SetColumnWidth(9, 10));
    EXPECT_FALSE(grid.SetItem(nullptr));
    // Columns past the per-column tables keep no limit and touch nothing else.
    grid.SetColumnTextLimit(1024, 5);
    EXPECT_EQ(grid.GetColumnTextLimit(1024), 0);
}

TEST(GridModel, SetItemCopiesOnlyTheMaskedParts)
{
    CGridCtrl grid(3, 3, 1, 1);
    grid.SetItemText(1, 1, L"old");
    GRIDITEM item;
    item.row = 1;
    item.col = 1;
    // GVIF_TEXT is left out although szText is filled below, so the text "old" has to survive. The
    // foreground colour is not in the mask either and stays CLR_DEFAULT.
    item.mask = GVIF_FORMAT | GVIF_PARAM | GVIF_BKCLR;
    item.szText = L"new";
    item.nFormat = DT_RIGHT;
    item.lParam = 42;
    item.crBkClr = RGB(1, 2, 3);
    ASSERT_TRUE(grid.SetItem(&item));
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L"old"));
    EXPECT_EQ(grid.GetItemFormat(1, 1), static_cast<UINT>(DT_RIGHT));
    EXPECT_EQ(grid.GetItemData(1, 1), 42);
    EXPECT_EQ(grid.GetItemBkColour(1, 1), RGB(1, 2, 3));
    EXPECT_EQ(grid.GetItemFgColour(1, 1), static_cast<COLORREF>(CLR_DEFAULT));

    GRIDITEM out;
    out.row = 1;
    out.col = 1;
    // The mask works the same way for reading: it names the parts GetItem is to fill in.
    out.mask = GVIF_TEXT | GVIF_PARAM;
    ASSERT_TRUE(grid.GetItem(&out));
    EXPECT_EQ(out.szText, CString(L"old"));
    EXPECT_EQ(out.lParam, 42);
}

TEST(GridModel, SelectedMapFollowsStateAndEmptying)
{
    CGridCtrl grid(4, 3, 1, 1);
    grid.SetItemState(2, 1, GVIS_SELECTED);
    CCellID cell;
    ASSERT_TRUE(grid.m_mapSelected.Lookup(GridCellKey(2, 1), cell));
    // The key holds the column in the high word and the row in the low word: row 2, column 1 gives
    // 65536 + 2 = 65538.
    EXPECT_EQ(GridCellKey(2, 1), (1u << 16) | 2u);
    EXPECT_EQ(cell, CCellID(2, 1));
    // Setting the bit again adds nothing; other bits leave the map alone.
    grid.SetItemState(2, 1, GVIS_SELECTED | GVIS_READONLY);
    EXPECT_EQ(grid.m_mapSelected.GetCount(), 1);
    // SetItemState replaces the whole state. Passing GVIS_READONLY alone drops the selected bit,
    // and the map entry goes with it.
    grid.SetItemState(2, 1, GVIS_READONLY);
    EXPECT_EQ(grid.m_mapSelected.GetCount(), 0);

    // A cell that goes with its row leaves the map.
    grid.SetItemState(3, 2, GVIS_SELECTED);
    EXPECT_EQ(grid.m_mapSelected.GetCount(), 1);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.m_mapSelected.GetCount(), 0);
}

TEST(GridModel, NewCellsTakeTheFormatOfTheCellAbove)
{
    CGridCtrl grid(4, 3, 1, 1);
    // Row 3 is the last row before the grid grows, so its format has to reach both new rows, 4 and
    // 5.
    grid.SetItemFormat(3, 2, DT_CENTER | DT_WORDBREAK);
    grid.SetItemFormat(0, 1, DT_RIGHT);
    grid.SetRowCount(6);
    EXPECT_EQ(grid.GetItemFormat(4, 2), static_cast<UINT>(DT_CENTER | DT_WORDBREAK));
    EXPECT_EQ(grid.GetItemFormat(5, 2), static_cast<UINT>(DT_CENTER | DT_WORDBREAK));
    // Row 0 of a new column has nothing above it.
    grid.SetColumnCount(4);
    EXPECT_EQ(grid.GetItemFormat(0, 3), 0u);
    EXPECT_EQ(grid.GetItemFormat(1, 3), 0u);
}

TEST(GridModel, ModifiedFlags)
{
    CGridCtrl grid(4, 4, 1, 1);
    struct Case {
        BOOL flag;
        int row, col;
        BOOL gridAfter;
        BOOL cellAfter;  // of cell (2, 2)
    };
    // Row or column below 1 addresses the grid; FALSE on the grid clears every cell.
    const Case cases[] = {
        {TRUE, 2, 2, TRUE, TRUE},
        {TRUE, 0, 3, TRUE, TRUE},
        {FALSE, 2, 2, TRUE, FALSE},
        {TRUE, 2, 2, TRUE, TRUE},
        {FALSE, -1, -1, FALSE, FALSE},
    };
    // The cases share one grid and run in order, each starting from the flags the one before left.
    // The third clears only cell (2, 2), so the grid's own flag stays TRUE until the last case.
    for (const Case& c : cases) {
        grid.SetModified(c.flag, c.row, c.col);
        EXPECT_EQ(grid.GetModified(), c.gridAfter);
        EXPECT_EQ(grid.GetModified(2, 2), c.cellAfter);
    }
    // Row 0 addresses the grid, so this sets the grid's flag and marks no cell of column 3; (1, 3)
    // still reads FALSE.
    grid.SetModified(TRUE, 0, 3);
    EXPECT_TRUE(grid.GetModified(0, 3));
    EXPECT_FALSE(grid.GetModified(1, 3));
}

// Gives each test a fresh host window. If SetUp fails, the test body is skipped. Grids declared in
// the body are destroyed before TearDown takes the host away.
class GridWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.CreateTop()); }
    void TearDown() override { m_host.DestroyWindow(); }
    CGridHost m_host;
};

TEST_F(GridWindowTest, FocusChangesNotifyTheOwner)
{
    CGridCtrl grid(4, 4, 1, 1);
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    m_host.log.clear();

    // There is no earlier focus cell to leave, so the "changing" notice is missing here.
    grid.SetFocusCell(1, 1);
    EXPECT_EQ(m_host.NotifyCodes(), std::vector<int>({GVN_SELCHANGED}));
    EXPECT_TRUE(grid.GetItemState(1, 1) & GVIS_FOCUSED);

    m_host.log.clear();
    // Setting the focus to the cell that already has it must stay silent.
    grid.SetFocusCell(1, 1);
    EXPECT_TRUE(m_host.log.empty());

    grid.SetFocusCell(2, 3);
    EXPECT_EQ(m_host.NotifyCodes(), std::vector<int>({GVN_SELCHANGING, GVN_SELCHANGED}));
    // The first notice carries the cell being left, (1, 1), the second the cell being entered, (2,
    // 3).
    EXPECT_EQ(m_host.log[0].row, 1);
    EXPECT_EQ(m_host.log[1].col, 3);
    EXPECT_FALSE(grid.GetItemState(1, 1) & GVIS_FOCUSED);
    // In a WM_NOTIFY message wParam holds the identifier of the sending control.
    EXPECT_EQ(m_host.log[0].wParam, 100u);

    // Losing the focus cell's column: only the "before" notice goes out.
    m_host.log.clear();
    grid.SetColumnCount(3);
    EXPECT_EQ(m_host.NotifyCodes(), std::vector<int>({GVN_SELCHANGING}));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
}

TEST_F(GridWindowTest, AttachingSizesDefaultsFromTheFont)
{
    CGridCtrl grid(3, 3, 1, 1);
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    EXPECT_GT(grid.m_nMargin, 0);
    EXPECT_GT(grid.m_nDefCellHeight, 10);
    // Existing rows keep their sizes; new ones take the new defaults.
    EXPECT_EQ(grid.GetRowHeight(1), 10);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.GetRowHeight(3), grid.m_nDefCellHeight);
    // A window that answers WM_GETFONT with zero uses the system font; the grid has to name a font
    // of its own.
    EXPECT_NE(grid.SendMessage(WM_GETFONT), 0);
}

TEST(GridModel, WheelLinesComeFromTheDesktopSettings)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, L"Control Panel\\Desktop", &key), ERROR_SUCCESS);
    // The value is removed first, so that the fallback of 3 is tested whatever the key held
    // before.
    RegDeleteValue(key, L"WheelScrollLines");
    EXPECT_EQ(CGridCtrl().m_nWheelLines, 3);
    const wchar_t five[] = L"5";
    // The setting is stored as text, and sizeof counts the terminating null, as REG_SZ data
    // requires.
    RegSetValueEx(key, L"WheelScrollLines", 0, REG_SZ, reinterpret_cast<const BYTE*>(five), sizeof(five));
    // The setting is read during construction, so each check builds a new grid.
    EXPECT_EQ(CGridCtrl().m_nWheelLines, 5);
    RegDeleteValue(key, L"WheelScrollLines");
    RegCloseKey(key);
}

TEST(GridModel, DrawingFontOfTheSecondGrid)
{
    CGridCtrl2 grid(3, 3, 1, 1);
    grid.SetRowHeight(1, 33);
    grid.UseDrawingFont(TRUE);
    // The face names are arrays, which EXPECT_EQ would compare by address; the string copies
    // compare their text.
    EXPECT_EQ(std::u16string(grid.m_Logfont.lfFaceName), std::u16string(grid.m_lfDrawing.lfFaceName));
    EXPECT_EQ(std::u16string(grid.GetItemFont(2, 2)->lfFaceName), std::u16string(grid.m_lfDrawing.lfFaceName));
    // Changing the font must not reset a row height set by hand.
    EXPECT_EQ(grid.GetRowHeight(1), 33);
    grid.UseDrawingFont(FALSE);
    EXPECT_EQ(std::u16string(grid.GetItemFont(2, 2)->lfFaceName), std::u16string(grid.m_lfInterface.lfFaceName));
}

}  // namespace
