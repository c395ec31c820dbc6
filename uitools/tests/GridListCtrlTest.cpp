// The grid list: moving the current cell with wrap-around, editing it, and
// the parent's say over each edited text.
#include "platform/win/UserInput.h"
#include "uitools/GridEdit.h"
#include "uitools/GridListCtrl.h"
#include "uitools/tests/ListFixture.h"

#include <gtest/gtest.h>

namespace {

// A three-column grid whose first column holds the row number, so a cell's text tells which row it
// came from.
struct Grid : ListFixture<CGridListCtrl> {
    explicit Grid(int lines = 32) : ListFixture<CGridListCtrl>(3, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL)
    {
        // The limits match the rows and columns added, which makes (31, 2) the last cell of the
        // default grid.
        list.SetLimitLine(lines);
        list.SetLimitColumn(3);
        for (int i = 0; i < lines; ++i) {
            CString a;
            a.Format(L"%d", i);
            Add({a, L"name", L"value"});
        }
    }
    // Makes (row, col) current with two clicks' worth of state: a click on
    // another row, then the cell.
    void Current(int row, int col)
    {
        // The row has to be in view before its cell can be clicked, and the Pump lets the
        // scrolling finish first.
        list.EnsureVisible(row, FALSE);
        Pump();
        CScriptedMouse mouse(&list);
        mouse.Click(Cell(row, col));
        Pump();
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_EQ(list.GetSelectedItem(), row);
        ASSERT_EQ(list.GetCurCol(), col);
    }
    std::pair<int, int> Where() const { return {list.GetSelectedItem(), list.GetCurCol()}; }
    bool Editing() const { return list.GetGridEdit() != nullptr; }
    void Key(UINT vk)
    {
        // Keys go to the cell editor while it is open and otherwise to the list. The choice is
        // made afresh on each call, so two Returns in a row can open the editor and then close it.
        KvUserKey(Editing() ? list.GetGridEdit()->GetSafeHwnd() : list.m_hWnd, vk);
        Pump();
    }
};

TEST(GridListCtrl, TabWrapsToTheNextLineAndStopsAtTheLastCell)
{
    // Tab from (5, 2) wraps to (6, 0), and Shift+Tab from (1, 0) goes back to (0, 2). The first
    // and last cells have nowhere to go, so there the expected cell is the starting one.
    struct Case {
        int row;
        int col;
        bool shift;
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {5, 2, false, {6, 0}},
        {5, 0, false, {5, 1}},
        {31, 2, false, {31, 2}},
        {0, 0, true, {0, 0}},
        {1, 0, true, {0, 2}},
    };
    for (const Case& c : cases) {
        Grid g;
        g.Current(c.row, c.col);
        g.list.BeginItemEdit();
        ASSERT_TRUE(g.Editing());
        // Shift is set apart from the Tab itself. It must be released before the next case, or
        // later Tabs would run backwards.
        KvUserSetKeyDown(VK_SHIFT, c.shift ? TRUE : FALSE);
        g.Key(VK_TAB);
        KvUserSetKeyDown(VK_SHIFT, FALSE);
        EXPECT_EQ(g.Where(), c.expected) << c.row << "," << c.col << (c.shift ? " back" : "");
        const bool moved = c.expected != std::make_pair(c.row, c.col);
        // Editing goes on only if the cell changed; a Tab with nowhere to go closes the editor.
        EXPECT_EQ(g.Editing(), moved) << c.row << "," << c.col;
        if (moved) {
            // The new editor must belong to the new cell; moving the selection alone is not
            // enough.
            EXPECT_EQ(g.list.GetGridEdit()->m_nRow, c.expected.first);
            EXPECT_EQ(g.list.GetGridEdit()->m_nCol, c.expected.second);
        }
    }
}

TEST(GridListCtrl, ArrowsMoveTheCurrentCellWithoutEditing)
{
    Grid g;
    g.Current(3, 2);
    g.list.SetFocus();
    g.Key(VK_RIGHT);
    EXPECT_EQ(g.Where(), std::make_pair(4, 0));
    EXPECT_FALSE(g.Editing());
    // Two steps back from (4, 0): first to (3, 2) across the row boundary, then to (3, 1).
    g.Key(VK_LEFT);
    g.Key(VK_LEFT);
    EXPECT_EQ(g.Where(), std::make_pair(3, 1));
    // Crossing into another row must move the selection and not add to it.
    EXPECT_EQ(g.list.GetSelectedItemCount(), 1);
}

TEST(GridListCtrl, TheParentAcceptsOrRefusesTheEditedText)
{
    // A nonzero answer from the parent accepts the text and 0 refuses it.
    for (const LRESULT answer : {LRESULT(1), LRESULT(0)}) {
        Grid g(4);
        g.host.answer = [answer](const CUiHost::Heard&) { return answer; };
        g.Current(2, 1);
        g.list.SetFocus();
        // The first Return goes to the list and opens the editor; the second goes to the editor,
        // closes it and puts the question to the parent.
        g.Key(VK_RETURN);
        ASSERT_TRUE(g.Editing());
        KvUserSetText(g.list.GetGridEdit()->GetSafeHwnd(), L"edited");
        g.Key(VK_RETURN);
        EXPECT_FALSE(g.Editing());
        ASSERT_EQ(g.host.CountHeard(CGridListCtrl::kCellEdited), 1);
        const CUiHost::Heard& asked = g.host.heard.back();
        // The cell is packed with the column in the low word and the row in the high word, so (2,
        // 1) arrives as 1 and 2.
        EXPECT_EQ(LOWORD(asked.wParam), 1);
        EXPECT_EQ(HIWORD(asked.wParam), 2);
        EXPECT_EQ(asked.text, CString(L"edited"));
        // The editor closes either way; after a refusal the cell shows its old text.
        EXPECT_EQ(g.list.GetItemText(2, 1), CString(answer != 0 ? L"edited" : L"name"));
    }
}

TEST(GridListCtrl, EscapeDropsTheEditWithoutAsking)
{
    Grid g(4);
    g.Current(1, 2);
    g.list.BeginItemEdit();
    // The text is changed first, so an Escape that stored it would be visible in the cell.
    KvUserSetText(g.list.GetGridEdit()->GetSafeHwnd(), L"never");
    g.Key(VK_ESCAPE);
    EXPECT_FALSE(g.Editing());
    EXPECT_EQ(g.host.CountHeard(CGridListCtrl::kCellEdited), 0);
    EXPECT_EQ(g.list.GetItemText(1, 2), CString(L"value"));
    g.list.SetFocus();
    g.Key(VK_ESCAPE);  // nothing open: consumed, nothing happens
    EXPECT_EQ(g.host.CountHeard(CGridListCtrl::kCellEdited), 0);
}

TEST(GridListCtrl, ASecondClickOnTheCurrentCellEdits)
{
    Grid g(4);
    // Only a click on the cell that is already current opens the editor. Of the clicks on (2, 1),
    // (2, 2) and (2, 2) again, the third is the first to do so.
    CScriptedMouse mouse(&g.list);
    mouse.Click(g.Cell(2, 1));
    Pump();
    EXPECT_EQ(g.Where(), std::make_pair(2, 1));
    EXPECT_FALSE(g.Editing());
    mouse.Click(g.Cell(2, 2));
    Pump();
    EXPECT_FALSE(g.Editing()) << "another column of the same row only moves the current cell";
    mouse.Click(g.Cell(2, 2));
    Pump();
    ASSERT_TRUE(g.Editing());
    EXPECT_EQ(g.list.GetGridEdit()->m_nCol, 2);
}

TEST(GridListCtrl, EachColumnLimitsItsText)
{
    // limit is the longest text the editor takes in that column. Short text mode lowers column 2
    // from 80 to 40.
    struct Case {
        int col;
        BOOL shortText;
        UINT limit;
    };
    for (const Case c : {Case{0, FALSE, 3}, Case{1, FALSE, 30}, Case{2, FALSE, 80}, Case{2, TRUE, 40}}) {
        Grid g(2);
        // Set before BeginItemEdit, because the limit is read from the editor which that call
        // opens.
        g.list.m_bShortText = c.shortText;
        g.Current(1, c.col);
        g.list.BeginItemEdit();
        ASSERT_TRUE(g.Editing());
        EXPECT_EQ(g.list.GetGridEdit()->GetLimitText(), c.limit) << c.col;
    }
}

}  // namespace
