// Mouse, keys, wheel and the smaller window messages of the grids.
#include <gtest/gtest.h>

#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/tests/GridHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"

#include <set>

namespace {

// One fixed row of 20, one fixed column of 40, cells of 20 x 30, on a
// client area of 200 x 150.
template <class GRID>
class Edits : public GRID {
public:
    using GRID::GRID;
    // One entry for each edit request: the cell and the character or virtual key that started it.
    std::vector<std::pair<CCellID, UINT>> edits;
    // Only records the request and does not call the base class, so a test can go on clicking and
    // typing in the grid afterwards.
    void OnEditCell(int nRow, int nCol, UINT nChar) override { edits.emplace_back(CCellID(nRow, nCol), nChar); }
};

// The centre of a cell at scroll position 0.
CPoint CellCentre(int row, int col)
{
    // Mirrors the sizes ShapeGrid sets, so the two must change together. Cell (2, 2) gives x = 40
    // + 30 + 15 = 85 and y = 20 + 20 + 10 = 50.
    const int x = col == 0 ? 20 : 40 + (col - 1) * 30 + 15;
    const int y = row == 0 ? 10 : 20 + (row - 1) * 20 + 10;
    return CPoint(x, y);
}

// Copies the selection map into a sorted set, so comparisons do not depend on the order in which
// the map hands out its cells.
std::set<std::pair<int, int>> Selected(const CGridCtrlBase& grid)
{
    std::set<std::pair<int, int>> out;
    POSITION pos = grid.m_mapSelected.GetStartPosition();
    while (pos != nullptr) {
        DWORD key = 0;
        CCellID cell;
        grid.m_mapSelected.GetNextAssoc(pos, key, cell);
        out.emplace(cell.row, cell.col);
    }
    return out;
}

class GridInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.CreateTop(600, 400)); }
    void TearDown() override
    {
        // The key state outlives the grid. A failed ASSERT leaves the test body early, possibly
        // with Shift or Ctrl down, but TearDown still runs and releases them.
        KvUserSetKeyDown(VK_SHIFT, FALSE);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        m_host.DestroyWindow();
    }
    template <class GRID>
    void Make(GRID& grid, int rows = 10, int cols = 5)
    {
        // With the default 10 rows the content is 20 + 9 * 20 = 200 high on a client of 150, so
        // the grid can scroll down; its width of 40 + 4 * 30 = 160 fits.
        ASSERT_TRUE(m_host.Place(grid, 200, 150));
        ShapeGrid(grid, rows, cols);
    }
    // Sends the key-down alone, so no WM_CHAR follows it. Shift and Ctrl are not part of the
    // message; tests set them with KvUserSetKeyDown first.
    void Key(CGridCtrlBase& grid, UINT vk) { grid.SendMessage(WM_KEYDOWN, vk, 0); }
    CGridHost m_host;
};

TEST_F(GridInputTest, PressesMoveTheFocusAndSelect)
{
    Edits<CGridCtrl> grid;
    Make(grid);
    CScriptedMouse mouse(&grid);
    mouse.Click(CellCentre(2, 2));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 2));
    EXPECT_EQ(Selected(grid), (std::set<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(grid.m_nMouseMode, MOUSE_NOTHING);
    // The first click only moved the focus there; it takes a press on the cell that already has
    // the focus to ask for an edit.
    EXPECT_TRUE(grid.edits.empty());

    // A click on the focus cell edits it and keeps the selection.
    mouse.Click(CellCentre(2, 2));
    ASSERT_EQ(grid.edits.size(), 1u);
    // VK_LBUTTON in place of a character marks an edit started by the mouse.
    EXPECT_EQ(grid.edits[0], std::make_pair(CCellID(2, 2), static_cast<UINT>(VK_LBUTTON)));
    EXPECT_EQ(Selected(grid), (std::set<std::pair<int, int>>{{2, 2}}));

    // Ctrl adds; a plain press drops the earlier cells.
    mouse.HoldKeys(MK_CONTROL);
    mouse.Click(CellCentre(4, 3));
    EXPECT_EQ(Selected(grid), (std::set<std::pair<int, int>>{{2, 2}, {4, 3}}));
    mouse.HoldKeys(0);
    mouse.Click(CellCentre(1, 1));
    EXPECT_EQ(Selected(grid), (std::set<std::pair<int, int>>{{1, 1}}));

    // Shift spans the rectangle from the focus cell.
    mouse.HoldKeys(MK_SHIFT);
    mouse.Click(CellCentre(2, 3));
    // The plain click before left the focus on (1, 1), which is the fixed corner of the rectangle.
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 2, 3));
    // A block of cells reports shape 2; the whole row in the next test reports 3.
    EXPECT_EQ(grid.GetSelectionShape(), 2);
    mouse.HoldKeys(0);

    // Dragging selects the rectangle under the way.
    mouse.Drag(CellCentre(3, 1), CellCentre(5, 2));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(3, 1, 5, 2));
    // The focus follows the pointer and ends on the last cell of the drag, not on the one where it
    // began.
    EXPECT_EQ(grid.GetFocusCell(), CCellID(5, 2));
}

TEST_F(GridInputTest, HeaderPressesSelectWholeRowsAndColumns)
{
    CGridCtrl grid;
    Make(grid);
    CScriptedMouse mouse(&grid);
    mouse.Click(CellCentre(0, 2));
    // The selection covers data rows 1 to 9 without the header itself, and the focus goes to the
    // first data cell of the column.
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 2, 9, 2));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 2));
    mouse.Drag(CellCentre(0, 2), CellCentre(0, 3));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 2, 9, 3));

    mouse.Click(CellCentre(3, 0));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(3, 1, 3, 4));
    EXPECT_EQ(grid.GetSelectionShape(), 3);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 1));

    mouse.Click(CellCentre(0, 0));
    // The corner cell selects the data cells only; row 0 and column 0 stay out.
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 9, 4));
}

TEST_F(GridInputTest, DragAllowedPressOnASelectedCellClearsTheSelection)
{
    CGridCtrl grid;
    Make(grid);
    grid.EnableDragAndDrop(TRUE);
    CScriptedMouse mouse(&grid);
    // The drag leaves (1, 1) selected while the focus is on (2, 2). The click below therefore hits
    // a selected cell that is not the focus cell, which would otherwise count as a request to
    // edit.
    mouse.Drag(CellCentre(1, 1), CellCentre(2, 2));
    ASSERT_EQ(grid.GetFocusCell(), CCellID(2, 2));
    mouse.Click(CellCentre(1, 1));
    EXPECT_TRUE(Selected(grid).empty());
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
}

TEST_F(GridInputTest, OwnerMessagesOfPresses)
{
    CGridCtrl grid;
    CGridCtrl2 grid2;
    Make(grid);
    // The second grid gets id 101, since Place gives 100 to the first one and the owner tells its
    // controls apart by that id.
    ASSERT_TRUE(m_host.Place(grid2, 200, 150, 101));
    ShapeGrid(grid2, 10, 5);
    struct Case {
        CPoint pt;
        UINT button;
        UINT message;  // 0: none
        WPARAM wParam;
    };
    // wParam is the row for a row header, the column for a column header, and the row in the low
    // word with the column in the high word for a cell. The corner and a left press on a header
    // send no private message.
    const Case cases[] = {
        {CellCentre(2, 0), MK_RBUTTON, GRID_RIGHT_PRESS_ROW, 2},
        {CellCentre(0, 3), MK_RBUTTON, GRID_RIGHT_PRESS_COL, 3},
        {CellCentre(2, 3), MK_RBUTTON, GRID_RIGHT_PRESS_CELL, MAKEWPARAM(2, 3)},
        {CellCentre(0, 0), MK_RBUTTON, 0, 0},
        {CellCentre(3, 2), MK_LBUTTON, GRID_LEFT_PRESS, 3},
        {CellCentre(0, 2), MK_LBUTTON, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        m_host.log.clear();
        CScriptedMouse(&grid).Click(c.pt, c.button);
        // Handles the messages still in the queue, so posted ones are in the log before it is
        // read.
        CScriptedUser::Pump();
        int privateMessages = 0;
        // The host also logs WM_NOTIFY and WM_COMMAND. Both lie below WM_USER, so the loop counts
        // just the grid's own messages.
        for (const GridHostMessage& m : m_host.log)
            if (m.message >= WM_USER) {
                ++privateMessages;
                EXPECT_EQ(m.message, c.message);
                EXPECT_EQ(m.wParam, c.wParam);
            }
        EXPECT_EQ(privateMessages, c.message != 0 ? 1 : 0);
        // Every left release on a cell tells the owner with the control id.
        if (c.button == MK_LBUTTON) {
            EXPECT_EQ(m_host.Count(WM_COMMAND, MAKEWPARAM(100, 0)), 1);
        }
    }
    // The second grid sends no left-press message, and a right press on a
    // row header selects the row.
    m_host.log.clear();
    CScriptedMouse(&grid2).Click(CellCentre(3, 2));
    CScriptedMouse(&grid2).Click(CellCentre(4, 0), MK_RBUTTON);
    CScriptedUser::Pump();
    for (const GridHostMessage& m : m_host.log)
        EXPECT_NE(m.message, static_cast<UINT>(GRID_LEFT_PRESS));
    EXPECT_EQ(grid2.GetSelectedCellRange(), CCellRange(4, 1, 4, 4));
    EXPECT_EQ(m_host.Count(GRID_RIGHT_PRESS_ROW, 4), 1);
}

TEST_F(GridInputTest, ColumnSizingWithTheMouse)
{
    CGridCtrl grid;
    Make(grid);
    CScriptedMouse mouse(&grid);
    // Grabbed just right of the border between columns 1 and 2: column 1.
    mouse.Move(CPoint(71, 10));
    EXPECT_EQ(grid.m_nMouseMode, MOUSE_OVER_COL_DIVIDE);
    // The new width is the pointer position less the left edge of the column, 100 - 40 = 60, and
    // not the old width plus the way dragged, 30 + 29 = 59.
    mouse.Drag(CPoint(71, 10), CPoint(100, 10));
    EXPECT_EQ(grid.GetColumnWidth(1), 60);
    EXPECT_EQ(grid.GetColumnWidth(2), 30);
    // Dragged to nothing: 8 pixels.
    mouse.Move(CPoint(99, 10));
    // The border is now at 100. Position 30 lies left of the column's own left edge at 40, so the
    // width would be negative without the lower limit.
    mouse.Drag(CPoint(99, 10), CPoint(30, 10));
    EXPECT_EQ(grid.GetColumnWidth(1), 8);
    // Not in the data rows.
    mouse.Move(CPoint(60, 30));
    EXPECT_EQ(grid.m_nMouseMode, MOUSE_NOTHING);

    // In table mode the second grid keeps a column as wide as its text.
    CGridCtrl2 grid2;
    ASSERT_TRUE(m_host.Place(grid2, 200, 150, 101));
    ShapeGrid(grid2, 10, 5);
    grid2.m_bTableMode = TRUE;
    grid2.SetItemText(3, 1, L"a text wider than thirty");
    CScriptedMouse mouse2(&grid2);
    mouse2.Move(CPoint(69, 10));
    // This would leave a width of 45 - 40 = 5. The text needs more than the present 30, so
    // dragging the border to the left makes the column wider.
    mouse2.Drag(CPoint(69, 10), CPoint(45, 10));
    EXPECT_EQ(grid2.GetColumnWidth(1), grid2.GetColumnFitWidth(1));
    EXPECT_GT(grid2.GetColumnWidth(1), 30);
}

TEST_F(GridInputTest, DoubleClickOnABorderFitsTheColumn)
{
    CGridCtrl grid;
    Make(grid);
    grid.SetItemText(2, 1, L"a longer text than the column");
    CScriptedMouse mouse(&grid);
    // The second press of a double click comes as its own message, after the
    // pointer has been seen over the border again.
    mouse.Move(CPoint(70, 10));
    mouse.Click(CPoint(70, 10));
    mouse.Move(CPoint(70, 10));
    // The click has ended the earlier mouse mode. The double click below relies on the pointer
    // being over the border, so the test stops here if that is not so.
    ASSERT_EQ(grid.m_nMouseMode, MOUSE_OVER_COL_DIVIDE);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(70, 10));
    // x = 70 is the first pixel of column 2, yet the border there belongs to column 1, the column
    // on its left.
    EXPECT_GT(grid.GetColumnWidth(1), 30);
    EXPECT_EQ(grid.GetColumnWidth(2), 30);
}

TEST_F(GridInputTest, KeysMoveTheFocus)
{
    Edits<CGridCtrl> grid;
    Make(grid, 10, 4);
    grid.SetFocusCell(1, 1);
    struct Step {
        UINT vk;
        bool shift;
        CCellID focus;
    };
    // The steps form a chain: each starts where the one before it ended, so a step put in between
    // shifts the expected cells after it. Four columns leave data columns 1 to 3, hence the wrap
    // from (1, 3) to (2, 1). The page keys move the focus by the rows scrolled, 1 + 3 = 4 and back
    // 9 - 3 = 6; when the grid cannot scroll down any more, Page Down goes to the last row.
    const Step steps[] = {
        {VK_RIGHT, false, {1, 2}},
        {VK_DOWN, false, {2, 2}},
        {VK_LEFT, false, {2, 1}},
        {VK_LEFT, false, {2, 1}},   // stops at the first non-fixed column
        {VK_UP, false, {1, 1}},
        {VK_UP, false, {1, 1}},
        {VK_TAB, false, {1, 2}},
        {VK_TAB, false, {1, 3}},
        {VK_TAB, false, {2, 1}},    // wraps to the next line
        {VK_TAB, true, {1, 3}},     // and back
        {VK_END, false, {9, 3}},    // the column stays
        {VK_TAB, false, {9, 3}},    // last cell: no move
        {VK_HOME, false, {1, 3}},
        {VK_LEFT, false, {1, 2}},
        {VK_LEFT, false, {1, 1}},
        {VK_TAB, true, {1, 1}},     // first cell: no move
        {VK_NEXT, false, {4, 1}},   // the grid scrolled by three rows
        {VK_NEXT, false, {9, 1}},   // it cannot scroll further
        {VK_NEXT, false, {9, 1}},
        {VK_PRIOR, false, {6, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.vk << " shift " << s.shift);
        KvUserSetKeyDown(VK_SHIFT, s.shift);
        Key(grid, s.vk);
        EXPECT_EQ(grid.GetFocusCell(), s.focus);
        EXPECT_TRUE(grid.IsCellVisible(s.focus));
    }
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    // Plain moves select the new cell alone; Shift grows from the anchor.
    grid.SetFocusCell(2, 1);
    Key(grid, VK_RIGHT);
    EXPECT_EQ(Selected(grid), (std::set<std::pair<int, int>>{{2, 2}}));
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    // The plain move to (2, 2) set the anchor. Shift with Down and Right takes the focus to (3,
    // 3), and the selection spans the two.
    Key(grid, VK_DOWN);
    Key(grid, VK_RIGHT);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 2, 3, 3));
    KvUserSetKeyDown(VK_SHIFT, FALSE);

    // Characters start an edit of the focus cell; Tab does not.
    grid.SendMessage(WM_CHAR, L'x', 0);
    grid.SendMessage(WM_CHAR, VK_TAB, 0);
    ASSERT_EQ(grid.edits.size(), 1u);
    EXPECT_EQ(grid.edits[0].second, static_cast<UINT>(L'x'));
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB));
    // Without DLGC_WANTTAB the dialog keeps the Tab key and uses it to move between its controls.
    grid.m_bHandleTabKey = FALSE;
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

TEST_F(GridInputTest, TabOntoAHiddenLineScrollsBackToTheLeft)
{
    CGridCtrl grid;
    Make(grid, 20, 12);
    // The content is 40 + 11 * 30 = 370 wide, so showing the last column has to scroll to the
    // right. The check on the scroll position makes sure that there is something to scroll back
    // from.
    grid.EnsureVisible(1, 11);
    grid.SetFocusCell(1, 11);
    EXPECT_GT(grid.GetScrollPos32(SB_HORZ), 0);
    Key(grid, VK_TAB);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
    EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), 0);
    EXPECT_TRUE(grid.IsCellVisible(2, 1));
}

TEST_F(GridInputTest, CtrlKeysUndoAndRedo)
{
    CGridCtrl grid;
    Make(grid);
    grid.SetFocusCell(1, 1);
    // The rows have to be recorded before the text changes, because the entry holds what Undo
    // brings back: here the empty cell.
    grid.RecordRowsUndo(1, 1, 0);
    grid.SetItemText(1, 1, L"new");
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    Key(grid, 'Z');
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L""));
    Key(grid, 'Y');
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L"new"));
    Key(grid, 'A');
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 9, 4));
}

TEST_F(GridInputTest, WheelSteps)
{
    struct Case {
        int wheelLines;
        int delta;
        int expectedTopRow;
    };
    // A delta of 120 is one wheel notch, so two notches of three lines lead from row 1 to 1 + 6 =
    // 7. Zero lines turn the wheel off. A page of 130 pixels is six and a half rows, which cuts
    // row 7 and makes row 8 the first one shown whole.
    const Case cases[] = {
        {3, -120, 4},
        {3, -240, 7},
        {0, -120, 1},
        {-1, -120, 8},  // a page: the 130 pixels below the header
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wheelLines << " " << c.delta);
        CGridCtrl grid;
        Make(grid, 40, 4);
        grid.m_nWheelLines = c.wheelLines;
        // The cast through short to WORD keeps the sign in 16 bits; the high word of wParam
        // carries the wheel delta as a signed value.
        grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(c.delta))), 0);
        CScriptedUser::Pump();
        EXPECT_EQ(grid.GetTopLeftScrolledCell().row, c.expectedTopRow);
        // Takes this round's window off the host, since the next round places a new grid with the
        // same id.
        grid.DestroyWindow();
    }
}

TEST_F(GridInputTest, SystemColoursFollowOnlyUnsetColours)
{
    CGridCtrl grid;
    Make(grid);
    grid.SetTextBkColor(RGB(255, 251, 240));
    // The remembered system colour and the text colour get the same value, so the text colour
    // counts as not set by anyone and follows the change. The background was set to a colour of
    // its own and has to stay.
    grid.m_crWindowText = RGB(1, 1, 1);
    grid.m_crTextColour = RGB(1, 1, 1);
    grid.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(grid.GetTextBkColor(), RGB(255, 251, 240));
    EXPECT_EQ(grid.GetTextColor(), ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(grid.m_crWindowText, ::GetSysColor(COLOR_WINDOWTEXT));
}

}  // namespace
