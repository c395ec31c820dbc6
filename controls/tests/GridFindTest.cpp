// Find and replace in a column, the duplicate checks and the character check.
#include <gtest/gtest.h>

#include "controls/DupData.h"
#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/GridDialogs.h"
#include "controls/tests/GridHost.h"
#include "platform/testing/ScriptedUser.h"

#include <string>
#include <vector>

namespace {

// Row 0 and column 0 become the fixed header, so the first text lands in cell (1, 1). The two
// extra rows are that header and an empty last row, the new-entry row: three texts make five rows,
// with data in 1 to 3. A row list may hold at most cols - 1 texts.
void Load(CGridCtrlBase& grid, int cols, std::initializer_list<std::initializer_list<const wchar_t*>> rows)
{
    grid.SetColumnCount(cols);
    grid.SetRowCount(static_cast<int>(rows.size()) + 2);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    int r = 1;
    for (const auto& row : rows) {
        int c = 1;
        for (const wchar_t* t : row)
            grid.SetItemText(r, c++, t);
        ++r;
    }
    grid.RenumberRows();
}

// Reads the rows between the header and the empty last row, so out[0] is grid row 1 and out[4] is
// grid row 5.
std::vector<CString> Column(const CGridCtrlBase& grid, int col)
{
    std::vector<CString> out;
    for (int r = 1; r < grid.GetRowCount() - 1; ++r)
        out.push_back(grid.GetItemText(r, col));
    return out;
}

// What the duplicate list was given.
struct Shown {
    // Counts across calls, so a test can see that a check showed no list; the other two fields
    // hold only the latest call.
    int calls = 0;
    BOOL pairMode = FALSE;
    std::vector<std::pair<int, CString>> entries;
};
Shown g_shown;

// Takes the place of the duplicate list dialog. Row numbers and keys are copied out of the list,
// so the tests can compare them after the check has returned.
void RecordDuplicates(CWnd*, CObList* pList, BOOL bPairMode)
{
    ++g_shown.calls;
    g_shown.pairMode = bPairMode;
    g_shown.entries.clear();
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
        const auto* e = static_cast<const CDupData*>(pList->GetNext(pos));
        g_shown.entries.emplace_back(e->m_nRow, e->m_strKey);
    }
}

struct FindCall {
    // The -1 defaults are no valid column or row, so a dialog that was not opened cannot pass for
    // one opened on row 0.
    int col = -1, current = -1, last = -1;
};
FindCall g_find;

void RecordFind(CWnd*, int nCol, int nCurrentRow, int nLastRow)
{
    g_find = FindCall{nCol, nCurrentRow, nLastRow};
}

class GridFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        // The duplicate test compares a message box text word for word, so the resource language
        // is fixed before the grids load any text.
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_host.CreateTop(600, 400));
        g_shown = Shown();
        GridDialogs().duplicates = RecordDuplicates;
        GridDialogs().findReplace = RecordFind;
    }
    void TearDown() override
    {
        // The dialog hooks are shared by the whole process. Putting back a default set keeps the
        // recorders from answering for tests that run later.
        GridDialogs() = KvGridDialogs();
        m_host.DestroyWindow();
        KvSetResourceLanguage(0);
    }
    void Options(CGridCtrlBase& grid, WPARAM bits, int col)
    {
        EXPECT_EQ(grid.SendMessage(GRID_FIND_OPTIONS, bits, col), 1);
    }
    // The row goes in as the start row and comes back as the row of the hit, written through the
    // pointer in lParam. That needs a synchronous SendMessage, because the pointer leads to a
    // local variable of the test.
    LRESULT Send(CGridCtrlBase& grid, UINT message, const wchar_t* text, int& row)
    {
        return grid.SendMessage(message, reinterpret_cast<WPARAM>(text), reinterpret_cast<LPARAM>(&row));
    }
    CGridHost m_host;
};

TEST_F(GridFindTest, FindNextFollowsTheCaseAndWholeCellOptions)
{
    CGridCtrl grid;
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    // Column 2 of row 1 holds an exact "abc" as a decoy: a search in column 1 with case matching
    // has to pass it and stop at row 2.
    Load(grid, 3, {{L"xABCx", L"abc"}, {L"abc", L""}, {L"ABC", L""}});
    grid.SetItemText(0, 1, L"abc title");
    struct Case {
        WPARAM options;
        int from;
        BOOL found;
        int row;
    };
    // From row 1 without options "xABCx" matches. Whole-cell search skips it for "abc" in row 2,
    // and from row 3 it accepts "ABC" until case matching is added. A miss leaves the row as it
    // was passed in.
    const Case cases[] = {
        {0, 1, TRUE, 1},
        {GRID_FIND_MATCH_CASE, 1, TRUE, 2},
        {GRID_FIND_WHOLE_CELL, 1, TRUE, 2},
        {GRID_FIND_WHOLE_CELL, 3, TRUE, 3},
        {GRID_FIND_WHOLE_CELL | GRID_FIND_MATCH_CASE, 3, FALSE, 3},
        // The search starts at the row it is given, a title row too.
        {0, 0, TRUE, 0},
        {GRID_FIND_MATCH_CASE, 0, TRUE, 0},
        {GRID_FIND_WHOLE_CELL, 0, TRUE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.options));
        Options(grid, c.options, 1);
        int row = c.from;
        EXPECT_EQ(Send(grid, GRID_FIND_NEXT, L"abc", row), c.found);
        EXPECT_EQ(row, c.row);
        // A hit becomes the single selected cell, which is the state GRID_REPLACE starts from.
        if (c.found) {
            EXPECT_EQ(grid.GetSingleSelectedCell(), CCellID(c.row, 1));
        }
    }
    // The width option is kept and changes nothing.
    Options(grid, GRID_FIND_MATCH_WIDTH, 1);
    EXPECT_TRUE(grid.m_bFindMatchWidth);
    EXPECT_FALSE(grid.m_bFindMatchCase);
}

TEST_F(GridFindTest, ReplaceChangesTheSelectedCellAndMovesOn)
{
    CGridCtrl2 grid;
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    Load(grid, 2, {{L"one"}, {L"two"}, {L"one more"}});
    Options(grid, 0, 1);
    // GRID_REPLACE carries only the text to find, so the replacement has to be sent before the
    // first press.
    grid.SendMessage(GRID_REPLACE_TEXT, reinterpret_cast<WPARAM>(L"1"), 0);
    int row = 1;
    // Nothing selected yet: the first press only finds.
    EXPECT_TRUE(Send(grid, GRID_REPLACE, L"one", row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(Column(grid, 1), (std::vector<CString>{L"one", L"two", L"one more"}));
    // The first press selected row 1. This one turns "one" into "1" and goes on to the next hit:
    // row 2 holds "two", so the row becomes 3.
    EXPECT_TRUE(Send(grid, GRID_REPLACE, L"one", row));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(Column(grid, 1), (std::vector<CString>{L"1", L"two", L"one more"}));
    EXPECT_TRUE(grid.GetModified(1, 1));
    // The last hit is replaced; nothing follows it.
    EXPECT_FALSE(Send(grid, GRID_REPLACE, L"one", row));
    EXPECT_EQ(Column(grid, 1), (std::vector<CString>{L"1", L"two", L"1 more"}));
    // One undo entry for each replaced cell, rows 1 and 3; the press that only searched added
    // none. The return value tells whether a next hit exists, so the last replacement still
    // returns FALSE.
    EXPECT_EQ(grid.GetUndoCount(), 2);
    // A selected cell without the text: nothing changes, the row stays.
    grid.SetSelectedRange(2, 1, 2, 1);
    row = 1;
    EXPECT_FALSE(Send(grid, GRID_REPLACE, L"one", row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(Column(grid, 1), (std::vector<CString>{L"1", L"two", L"1 more"}));
    EXPECT_EQ(grid.GetUndoCount(), 2);
}

TEST_F(GridFindTest, ReplaceAllCountsCellsAndIsUndoneInOneStep)
{
    CGridCtrl grid;
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    const std::wstring longText(400, L'a');
    Load(grid, 2, {{L"a-a-a"}, {L"b"}, {L"xa"}, {L"locked a"}, {longText.c_str()}});
    // The fourth text contains an "a" too, so without the read-only state the count below would be
    // 4.
    grid.SetItemState(4, 1, GVIS_READONLY);
    Options(grid, 0, 1);
    grid.SendMessage(GRID_REPLACE_TEXT, reinterpret_cast<WPARAM>(L"bb"), 0);
    // Drops what the set-up sent to the host, so the undo notice counted below can only come from
    // the replacement.
    m_host.log.clear();
    int row = 1;
    // A cell with three hits counts once; the read-only cell is left alone.
    EXPECT_EQ(Send(grid, GRID_REPLACE_ALL, L"a", row), 3);
    EXPECT_EQ(Column(grid, 1)[0], L"bb-bb-bb");
    EXPECT_EQ(Column(grid, 1)[2], L"xbb");
    EXPECT_EQ(Column(grid, 1)[3], L"locked a");
    // A text that grows past any fixed buffer is replaced whole.
    EXPECT_EQ(std::wstring(Column(grid, 1)[4].GetString()), std::wstring(800, L'b'));
    EXPECT_EQ(m_host.Count(WM_COMMAND, GRID_UNDO_PUSHED), 1);
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(Column(grid, 1),
              (std::vector<CString>{L"a-a-a", L"b", L"xa", L"locked a", CString(longText.c_str())}));
    // Nothing to find: 0 and no new entry.
    row = 1;
    // The undone entry still counts after Undo, so the 1 below shows that a search without hits
    // adds nothing.
    EXPECT_EQ(Send(grid, GRID_REPLACE_ALL, L"zzz", row), 0);
    EXPECT_EQ(grid.GetUndoCount(), 1);
}

TEST_F(GridFindTest, OpenFindReplaceStartsAboveTheFocusRowAndShowRowSelectsIt)
{
    CGridCtrl grid;
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    Load(grid, 3, {{L"a", L"b"}, {L"c", L"d"}, {L"e", L"f"}});
    grid.SetFocusCell(3, 2);
    grid.OpenFindReplace(2);
    // The focus row is 3, so the search is handed row 2 as the current one. Opening the search
    // also takes the focus off the grid, which reads (-1, -1) afterwards.
    EXPECT_EQ(g_find.col, 2);
    EXPECT_EQ(g_find.current, 2);
    EXPECT_EQ(g_find.last, 3);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));

    grid.SendMessage(GRID_SHOW_ROW, 2, 0);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 1, 2, 2));
}

TEST_F(GridFindTest, DuplicateChecksCountPairsAndShowTheRuns)
{
    CGridCtrl grid;
    Load(grid, 2, {{L"A"}, {L"B"}, {L"A"}, {L"A"}});
    // "A" in rows 1, 3 and 4 makes three pairs: 1-3, 1-4 and 3-4. With TRUE the result is only
    // returned and no list is shown.
    EXPECT_EQ(grid.CheckDuplicates(1, TRUE), 3);
    EXPECT_EQ(g_shown.calls, 0);
    // With FALSE the list is shown as well, and it also gets row 2, whose "B" has no partner.
    EXPECT_EQ(grid.CheckDuplicates(1, FALSE), 3);
    ASSERT_EQ(g_shown.calls, 1);
    EXPECT_FALSE(g_shown.pairMode);
    // In key order, equal keys in row order.
    EXPECT_EQ(g_shown.entries, (std::vector<std::pair<int, CString>>{{1, L"A"}, {3, L"A"}, {4, L"A"}, {2, L"B"}}));

    CScriptedUser user;
    CGridCtrl none;
    // Rows 2 and 4 are both empty, and empty cells do not count as duplicates of each other. The
    // user gets a message box instead of a list.
    Load(none, 2, {{L"A"}, {L""}, {L"B"}, {L""}});
    EXPECT_EQ(none.CheckDuplicates(1, FALSE), 0);
    EXPECT_EQ(user.LastMessageBoxText(), L"It did not find the overlapping character string.");
    EXPECT_EQ(g_shown.calls, 1);

    // The second grid always reports.
    CGridCtrl2 second;
    Load(second, 2, {{L"x"}, {L"x"}});
    second.CheckDuplicates(1);
    EXPECT_EQ(g_shown.calls, 2);
}

TEST_F(GridFindTest, PairCheckJoinsPrefixAndKeyWithoutMarksAndSkipsExcludedRows)
{
    CGridCtrl grid;
    // key, prefix, exclusion
    Load(grid, 4,
         {{L"F1", L"DEV^1", L"X1"}, {L"F1", L"DEV1", L"X2"}, {L"F1", L"DEV1", L"X10 R"}, {L"", L"DEV1", L""},
          {L"F^2", L"DEV1", L""}, {L"F2", L"DEV1", L"X3 r"}});
    // Row 3 ("X10 R") and row 4 (no key) drop out, while row 6 ("X3 r") stays. With the "^" marks
    // removed, rows 1 and 2 give "DEV1F1" and rows 5 and 6 give "DEV1F2": four entries, two pairs.
    EXPECT_EQ(grid.CheckDuplicatePairs(1, 2, 3, FALSE), 2);
    EXPECT_TRUE(g_shown.pairMode);
    EXPECT_EQ(g_shown.entries,
              (std::vector<std::pair<int, CString>>{{1, L"DEV1F1"}, {2, L"DEV1F1"}, {5, L"DEV1F2"}, {6, L"DEV1F2"}}));
    g_shown = Shown();
    CGridCtrl unique;
    Load(unique, 4, {{L"F1", L"A", L""}, {L"F1", L"B", L""}});
    // The same key under different prefixes joins to "AF1" and "BF1", so it is no duplicate.
    EXPECT_EQ(unique.CheckDuplicatePairs(1, 2, 3, FALSE), 0);
    EXPECT_EQ(g_shown.calls, 0);
}

TEST_F(GridFindTest, ForbiddenCharactersAreThoseTheJapaneseCodePageCannotKeep)
{
    struct Case {
        const wchar_t* text;
        BOOL bad;
    };
    const Case cases[] = {
        {L"PLC X10", FALSE}, {L"電磁接触器 ｶﾅ", FALSE}, {L"\u00C3", TRUE},
        {L"\u00C7", TRUE},   {L"\u00CD", TRUE},        {L"한글", TRUE},
    };
    for (const Case& c : cases) {
        // The first character is traced as a number, which stays readable on a console that cannot
        // show the text.
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.text[0]));
        CGridCtrl grid;
        Load(grid, 3, {{L"ok", L"fine"}});
        // The new-entry row counts too.
        grid.SetItemText(grid.GetRowCount() - 1, 2, c.text);
        EXPECT_EQ(grid.HasForbiddenCharacters(), c.bad);
    }
}

}  // namespace
