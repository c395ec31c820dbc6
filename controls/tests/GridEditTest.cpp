// The grid's side of in-place editing: what opens an editor, the begin and
// end notices, committing with undo, and moving on after a navigation key.
#include <gtest/gtest.h>

#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/tests/GridHost.h"
#include "platform/gdi/DC.h"
#include "platform/win/UserInput.h"

namespace {

// One request for an editor, as the grid made it. Tests compare these fields in place of a real
// edit window, so nothing here takes the focus or receives keys.
struct Opened {
    CCellID cell;
    DWORD style;
    UINT id;
    CString text;
    UINT nChar;
};

// Keeps what the grid asks the editor for instead of opening one.
template <class GRID>
class Editing : public GRID {
public:
    using GRID::GRID;
    // Grows by one for each request and is never emptied, so a test that expects a follow-up
    // editor compares the size before and after.
    std::vector<Opened> opened;
    void CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                  UINT nChar) override
    {
        // The call names CGridCtrlBase, so an override in GRID itself is passed over and no editor
        // of that class opens.
        CGridCtrlBase::CreateInPlaceEditControl(rect, dwStyle, nID, nRow, nCol, szText, nChar);
        opened.push_back(Opened{CCellID(nRow, nCol), dwStyle, nID, szText, nChar});
    }
    // What an editor sends when it ends.
    void EndEdit(const wchar_t* text, UINT key)
    {
        // The cell comes from m_nEditRow and m_nEditCol, which the grid sets when an edit begins,
        // so call this only after OnEditCell or EditFocusCell. SendMessage returns once the grid
        // has handled the notice, so results can be checked straight away.
        GRIDDISPINFO info{};
        info.hdr.hwndFrom = this->m_hWnd;
        info.hdr.idFrom = IDC_INPLACE_EDIT;
        info.hdr.code = static_cast<UINT>(GVN_ENDLABELEDIT);
        info.item.row = this->m_nEditRow;
        info.item.col = this->m_nEditCol;
        info.item.mask = GVIF_TEXT | GVIF_PARAM;
        info.item.szText = text;
        // The key that ended the edit travels in lParam, and the grid decides from it whether to
        // move on; 0 stands for no key.
        info.item.lParam = static_cast<LPARAM>(key);
        this->SendMessage(WM_NOTIFY, IDC_INPLACE_EDIT, reinterpret_cast<LPARAM>(&info));
    }
};

class GridEditTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.CreateTop(600, 400)); }
    void TearDown() override
    {
        // The Shift+Tab test leaves Shift down, and the key state is not part of the fixture, so
        // it is released here for the next test.
        KvUserSetKeyDown(VK_SHIFT, FALSE);
        m_host.DestroyWindow();
    }
    // The log is cleared last, so notices caused by placing and shaping the grid don't count in
    // the test. A failed ASSERT leaves only this helper, not the calling test.
    template <class GRID>
    void Make(GRID& grid, int rows = 10, int cols = 4)
    {
        ASSERT_TRUE(m_host.Place(grid, 200, 150));
        ShapeGrid(grid, rows, cols);
        m_host.log.clear();
    }
    CGridHost m_host;
};

TEST_F(GridEditTest, NoEditorWhereTheCellRefuses)
{
    Editing<CGridCtrl> grid;
    Make(grid);
    grid.SetItemState(2, 2, GVIS_READONLY);
    grid.SetFocusCell(2, 2);
    m_host.log.clear();
    grid.SendMessage(WM_CHAR, L'a', 0);
    // Row 99 lies outside the ten rows. Together with the read-only cell and the grid that is not
    // editable, this makes three refusals, and none may send even the begin notice.
    grid.OnEditCell(99, 1, L'a');
    grid.SetEditable(FALSE);
    grid.OnEditCell(3, 3, L'a');
    EXPECT_TRUE(grid.opened.empty());
    EXPECT_TRUE(m_host.NotifyCodes().empty());
}

TEST_F(GridEditTest, ABeginThatTheOwnerInvalidatesIsAnsweredByAnEnd)
{
    Editing<CGridCtrl> grid;
    Make(grid, 10, 4);
    // The owner drops the rows below 3 when an edit begins.
    m_host.onNotify = [&](int code) {
        // Three rows leave 0 to 2, so row 6 is gone when the begin notice returns. The grid has to
        // check the cell again after the notice, and still send the end so that the owner's pair
        // is complete.
        if (code == GVN_BEGINLABELEDIT)
            grid.SetRowCount(3);
    };
    grid.OnEditCell(6, 2, L'a');
    m_host.onNotify = nullptr;
    EXPECT_TRUE(grid.opened.empty());
    EXPECT_EQ(m_host.NotifyCodes(), std::vector<int>({GVN_BEGINLABELEDIT, GVN_ENDLABELEDIT}));
}

TEST_F(GridEditTest, TypingOpensTheEditorAndAHiddenCellScrollsIntoView)
{
    Editing<CGridCtrl> grid;
    Make(grid, 30, 4);
    grid.SetItemText(20, 2, L"old");
    grid.SetItemFormat(20, 2, DT_RIGHT);
    grid.OnEditCell(20, 2, L'x');
    ASSERT_EQ(grid.opened.size(), 1u);
    EXPECT_TRUE(grid.IsCellVisible(20, 2));
    EXPECT_EQ(grid.opened[0].cell, CCellID(20, 2));
    EXPECT_EQ(grid.opened[0].style, static_cast<DWORD>(ES_RIGHT));
    EXPECT_EQ(grid.opened[0].id, 8u);
    EXPECT_EQ(grid.opened[0].text, CString(L"old"));
    EXPECT_EQ(grid.opened[0].nChar, static_cast<UINT>(L'x'));
    EXPECT_EQ(m_host.NotifyCodes(), std::vector<int>({GVN_BEGINLABELEDIT}));
    // The edited row stays recorded after the request, which is what EndEdit relies on.
    EXPECT_EQ(grid.m_nEditRow, 20);

    // The second grid edits every cell on several lines in table mode.
    Editing<CGridCtrl2> table;
    ASSERT_TRUE(m_host.Place(table, 200, 150, 101));
    ShapeGrid(table, 6, 4);
    table.SetItemFormat(3, 1, DT_CENTER);
    table.OnEditCell(3, 1, VK_LBUTTON);
    table.m_bTableMode = TRUE;
    table.OnEditCell(3, 1, VK_LBUTTON);
    ASSERT_EQ(table.opened.size(), 2u);
    EXPECT_EQ(table.opened[0].style, static_cast<DWORD>(ES_CENTER));
    // The whole style is compared. The first request carries ES_CENTER from the cell's format;
    // 0x44 lacks that bit, so in table mode the alignment is not passed on.
    EXPECT_EQ(table.opened[1].style, 0x44u);
}

TEST_F(GridEditTest, CommittingRecordsOnlyRealChanges)
{
    Editing<CGridCtrl> grid;
    Make(grid);
    grid.SetItemText(2, 2, L"same");
    grid.OnEditCell(2, 2, VK_LBUTTON);
    // Unchanged text leaves no undo entry and no modified mark, yet the end notice is still sent.
    grid.EndEdit(L"same", 0);
    EXPECT_EQ(grid.GetUndoCount(), 0);
    EXPECT_FALSE(grid.GetModified(2, 2));
    EXPECT_EQ(m_host.NotifyCodes(), std::vector<int>({GVN_BEGINLABELEDIT, GVN_ENDLABELEDIT}));

    m_host.log.clear();
    grid.OnEditCell(2, 2, VK_LBUTTON);
    grid.EndEdit(L"Same", VK_RETURN);  // case counts
    EXPECT_EQ(grid.GetItemText(2, 2), CString(L"Same"));
    EXPECT_EQ(grid.GetUndoCount(), 1);
    EXPECT_TRUE(grid.GetModified(2, 2));
    EXPECT_EQ(m_host.Count(WM_COMMAND, GRID_UNDO_PUSHED), 1);
    EXPECT_EQ(grid.opened.size(), 2u) << "Enter ends editing";
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetItemText(2, 2), CString(L"same"));
}

TEST_F(GridEditTest, NavigationKeysMoveTheEditOn)
{
    Editing<CGridCtrl> grid;
    Make(grid, 4, 3);
    grid.SetFocusCell(1, 2);
    grid.EditFocusCell();
    ASSERT_EQ(grid.opened.size(), 1u);
    EXPECT_EQ(grid.opened[0].nChar, static_cast<UINT>(VK_LBUTTON));

    struct Step {
        UINT key;
        CCellID next;  // (-1, -1): no new editor
    };
    // The steps form one walk, each starting where the one before ended, so their order matters.
    // Tab from (1,2) in the last column wraps to (2,1), not to column 0.
    const Step steps[] = {
        {VK_TAB, {2, 1}},    // last column: the next row
        {VK_DOWN, {3, 1}},
        {VK_RIGHT, {3, 2}},
        {VK_TAB, {3, 2}},    // the last cell: the editor opens again there
        {VK_ESCAPE, {-1, -1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key);
        const size_t before = grid.opened.size();
        grid.EndEdit(L"t", s.key);
        if (s.next.row < 0) {
            EXPECT_EQ(grid.opened.size(), before);
            EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 2));
        } else {
            ASSERT_EQ(grid.opened.size(), before + 1);
            EXPECT_EQ(grid.opened.back().cell, s.next);
            EXPECT_EQ(grid.opened.back().nChar, s.key);
        }
    }
    // Shift+Tab walks back, across the line.
    grid.SetFocusCell(2, 1);
    grid.OnEditCell(2, 1, VK_LBUTTON);
    // The end notice carries only VK_TAB; the direction comes from the key state, so Shift must be
    // down before EndEdit. From (2,1) the edit goes back to (1,2).
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    grid.EndEdit(L"t", VK_TAB);
    EXPECT_EQ(grid.opened.back().cell, CCellID(1, 2));
}

TEST_F(GridEditTest, MeasuringCells)
{
    CGridCtrl grid;
    CGridCtrl2 grid2;
    Make(grid);
    ASSERT_TRUE(m_host.Place(grid2, 200, 150, 101));
    ShapeGrid(grid2, 10, 4);
    CDC* dc = grid.GetDC();
    grid.SetItemText(1, 1, L"abc");
    grid.SetItemText(0, 1, L"abc");
    const CSize plain = grid.GetCellExtent(1, 1, dc);
    const CSize text = dc->GetTextExtent(L"abc", 3);
    // With a margin of 3, for instance, the cell must be at least 4 * 3 - 2 = 10 pixels wider than
    // its text.
    EXPECT_GE(plain.cx, text.cx + 4 * grid.m_nMargin - 2);
    EXPECT_EQ(plain.cy - 2 * grid.m_nMargin > 0, true);
    EXPECT_GE(grid.GetCellExtent(0, 1, dc).cx, plain.cx) << "fixed cells measure bold";

    grid2.SetItemText(2, 1, L"abc\n\nabcdef");
    grid2.SetItemText(3, 1, L"abcdef");
    const CSize three = grid2.GetCellExtent(2, 1, dc);
    const CSize one = grid2.GetCellExtent(3, 1, dc);
    EXPECT_EQ(three.cx, one.cx);
    // Margins count once per cell, not per line, so they are taken off before comparing. The empty
    // middle line has full height, which makes three lines, while the width is that of the widest
    // one.
    EXPECT_EQ(three.cy - 2 * grid2.m_nMargin, 3 * (one.cy - 2 * grid2.m_nMargin));
    grid.ReleaseDC(dc);
}

}  // namespace
