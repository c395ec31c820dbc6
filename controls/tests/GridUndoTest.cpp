// The grid's own undo history.
#include <gtest/gtest.h>

#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/GridUndo.h"
#include "controls/tests/GridHost.h"

namespace {

// Covers rows 1 to GetRowCount() - 2, leaving out the header row and the last row. Comparing the
// whole vector therefore checks the number of data rows as well as their texts.
std::vector<CString> DataColumn(const CGridCtrlBase& grid, int col)
{
    std::vector<CString> out;
    for (int r = 1; r < grid.GetRowCount() - 1; ++r)
        out.push_back(grid.GetItemText(r, col));
    return out;
}

// Changes the text of one cell the way the editors do: record, then write.
void Edit(CGridCtrlBase& grid, int row, int col, const wchar_t* text)
{
    // Recording has to come first, because the tests expect Undo to bring back the text that stood
    // here before the write.
    grid.RecordRowsUndo(row, row, GRIDUNDO_TEXT);
    grid.SetItemText(row, col, text);
}

void LoadFirstColumn(CGridCtrlBase& grid, std::initializer_list<const wchar_t*> texts)
{
    // Two more rows than texts: the header in row 0 and the closing "*" row. Two texts give four
    // rows, with data in rows 1 and 2 and the star in row 3.
    grid.SetRowCount(static_cast<int>(texts.size()) + 2);
    int r = 1;
    for (const wchar_t* t : texts)
        grid.SetItemText(r++, 1, t);
    // Writes the labels in column 0, which the tests read back as "2", "4" or "*".
    grid.RenumberRows();
}

class GridUndoTest : public ::testing::Test {
protected:
    // Only the tests that call Place put their grid into this host; the others run the history on
    // the grid object alone.
    void SetUp() override { ASSERT_TRUE(m_host.CreateTop(600, 400)); }
    void TearDown() override { m_host.DestroyWindow(); }
    CGridHost m_host;
};

TEST_F(GridUndoTest, InsertThenEditUndoneAndRedoneStepByStep)
{
    CGridCtrl grid(1, 3, 1, 1);
    LoadFirstColumn(grid, {L"a", L"b"});
    // The insert and the edit below are two entries, so the table needs two Undo steps and two
    // Redo steps to cross the history.
    ASSERT_EQ(grid.InsertRowWithUndo(2), 2);
    grid.RenumberRows();
    Edit(grid, 2, 1, L"typed");

    // The state expected after one call. The operation is a member pointer, so Undo and Redo share
    // the same four checks.
    struct Step {
        BOOL (CGridCtrlBase::*op)();
        std::vector<CString> texts;
        BOOL canUndo, canRedo;
    };
    const Step steps[] = {
        {&CGridCtrlBase::Undo, {L"a", L"", L"b"}, TRUE, TRUE},
        {&CGridCtrlBase::Undo, {L"a", L"b"}, FALSE, TRUE},
        {&CGridCtrlBase::Redo, {L"a", L"", L"b"}, TRUE, TRUE},
        {&CGridCtrlBase::Redo, {L"a", L"typed", L"b"}, TRUE, FALSE},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE((grid.*s.op)());
        EXPECT_EQ(DataColumn(grid, 1), s.texts);
        EXPECT_EQ(grid.CanUndo(), s.canUndo);
        EXPECT_EQ(grid.CanRedo(), s.canRedo);
    }
    // The re-inserted row is renumbered, not left with its placeholder.
    EXPECT_EQ(grid.GetItemText(2, 0), CString(L"2"));
    // Five rows now: header, three data rows and the star, which the insert pushed from row 3 to
    // row 4.
    EXPECT_EQ(grid.GetItemText(4, 0), CString(L"*"));
    EXPECT_FALSE(grid.Redo());
}

TEST_F(GridUndoTest, DeletedRowsComeBackWithTheirTexts)
{
    CGridCtrl grid(1, 3, 1, 1);
    LoadFirstColumn(grid, {L"a", L"b", L"c", L"d", L"e"});
    // A text in a second column of a middle row shows that the entry keeps more of a row than its
    // first column.
    grid.SetItemText(3, 2, L"c2");
    ASSERT_TRUE(grid.DeleteRowsWithUndo(2, 4));
    EXPECT_EQ(DataColumn(grid, 1), (std::vector<CString>{L"a", L"e"}));
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(DataColumn(grid, 1), (std::vector<CString>{L"a", L"b", L"c", L"d", L"e"}));
    EXPECT_EQ(grid.GetItemText(3, 2), CString(L"c2"));
    // The test does not call RenumberRows after Undo, so this label was put back by the undo
    // itself.
    EXPECT_EQ(grid.GetItemText(4, 0), CString(L"4"));
    ASSERT_TRUE(grid.Redo());
    EXPECT_EQ(DataColumn(grid, 1), (std::vector<CString>{L"a", L"e"}));
    // A second Undo after Redo shows that replaying an entry does not use up the texts it holds.
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(DataColumn(grid, 1), (std::vector<CString>{L"a", L"b", L"c", L"d", L"e"}));
}

TEST_F(GridUndoTest, PushDropsTheRedoTail)
{
    CGridCtrl grid(1, 3, 1, 1);
    LoadFirstColumn(grid, {L"0"});
    Edit(grid, 1, 1, L"A");
    Edit(grid, 1, 1, L"B");
    Edit(grid, 1, 1, L"C");
    ASSERT_TRUE(grid.Undo());
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L"A"));
    // The index names the entry the next Undo will apply. Three edits leave it at 2, two undos
    // bring it to 0, the entry of edit A.
    EXPECT_EQ(grid.GetUndoIndex(), 0);
    Edit(grid, 1, 1, L"D");
    // Edit D cuts off the undone entries of B and C before it is added: three entries become one,
    // then two, with the index on the last.
    EXPECT_EQ(grid.GetUndoCount(), 2);
    EXPECT_EQ(grid.GetUndoIndex(), 1);
    EXPECT_FALSE(grid.CanRedo());
    // Undoing walks back through D then A.
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L"A"));
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L"0"));
    EXPECT_FALSE(grid.Undo());

    // Everything undone, then a push: the new entry alone.
    Edit(grid, 1, 1, L"E");
    EXPECT_EQ(grid.GetUndoCount(), 1);
    EXPECT_EQ(grid.GetUndoIndex(), 0);
    EXPECT_FALSE(grid.CanRedo());
}

TEST_F(GridUndoTest, FreshGridAndOneEntry)
{
    CGridCtrl grid(3, 3, 1, 1);
    EXPECT_FALSE(grid.CanUndo());
    EXPECT_FALSE(grid.CanRedo());
    EXPECT_FALSE(grid.Undo());
    EXPECT_FALSE(grid.Redo());
    Edit(grid, 1, 1, L"x");
    ASSERT_TRUE(grid.Undo());
    EXPECT_FALSE(grid.CanUndo());
    EXPECT_TRUE(grid.CanRedo());
}

TEST_F(GridUndoTest, OwnerHearsOfEveryPushOnly)
{
    CGridCtrl grid(5, 3, 1, 1);
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    // Placing the grid may already have sent messages, so counting starts from an empty log.
    m_host.log.clear();
    Edit(grid, 1, 1, L"x");
    Edit(grid, 2, 1, L"y");
    // Passing nullptr starts a new entry and the next call adds row 3 to the same one. The owner
    // hears of it once, at PushUndo, so two edits and this entry make three notices.
    CGridUndo* all = grid.AddRowsToUndo(nullptr, 1, 1, GRIDUNDO_TEXT);
    grid.AddRowsToUndo(all, 3, 3, GRIDUNDO_TEXT);
    grid.PushUndo(all);
    EXPECT_EQ(m_host.Count(WM_COMMAND, GRID_UNDO_PUSHED), 3);
    grid.Undo();
    grid.Redo();
    EXPECT_EQ(m_host.Count(WM_COMMAND, GRID_UNDO_PUSHED), 3);
    EXPECT_EQ(m_host.Count(GRID2_UNDONE, 0), 0);
}

TEST_F(GridUndoTest, SecondGridTellsItsOwnerAndFitsRows)
{
    CGridCtrl2 grid(5, 3, 1, 1);
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    grid.m_bTableMode = TRUE;
    grid.SetItemText(3, 1, L"one\ntwo\nthree");
    // Measured while the cell still holds three lines. After the edit the row would be measured
    // against the single "x".
    const int fit = grid.GetRowFitHeight(3);
    Edit(grid, 3, 1, L"x");
    // Lower than the text needs, so the height checked below can only come from Undo fitting the
    // row again.
    grid.SetRowHeight(3, 5);
    m_host.log.clear();
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(m_host.Count(GRID2_UNDONE, 0), 1);
    EXPECT_EQ(grid.GetRowHeight(3), fit);
    // Redo neither tells nor resizes; rows never shrink.
    grid.SetRowHeight(3, 500);
    ASSERT_TRUE(grid.Redo());
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetRowHeight(3), 500);
    EXPECT_EQ(m_host.Count(GRID2_UNDONE, 0), 2);
}

// A dialog that reloads its rows must not be able to undo into the new ones.
TEST_F(GridUndoTest, ReloadingRowsDropsTheHistory)
{
    CGridCtrl grid(1, 3, 1, 1);
    LoadFirstColumn(grid, {L"old1", L"old2", L"old3"});
    Edit(grid, 2, 1, L"changed");
    // Leaves two entries of different kinds, a text change and a deletion, for the reload to drop.
    ASSERT_TRUE(grid.DeleteRowsWithUndo(1, 1));
    ASSERT_TRUE(grid.CanUndo());

    grid.DeleteAllDataRows();
    LoadFirstColumn(grid, {L"new1", L"new2", L"new3"});
    EXPECT_FALSE(grid.CanUndo());
    EXPECT_FALSE(grid.CanRedo());
    EXPECT_FALSE(grid.Undo());
    EXPECT_EQ(DataColumn(grid, 1), (std::vector<CString>{L"new1", L"new2", L"new3"}));
}

}  // namespace
