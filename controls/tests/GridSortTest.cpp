// Sorting the data rows by one column.
#include <gtest/gtest.h>

#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/GridUndo.h"

namespace {

// Loads short texts into a grid, sorts by column 1 and compares the whole column with the expected
// order. Load gives most cases the same shape: a title in row 0, data from row 1 and an empty
// new-entry row that must stay last. Undo counts are checked beside the texts, since a recorded
// sort that moves rows has to be one step however many rows move.
std::vector<CString> WholeColumn(const CGridCtrlBase& grid, int col)
{
    std::vector<CString> out;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        out.push_back(grid.GetItemText(r, col));
    return out;
}

// Two rows are added to the texts, one for the title and one for the new entry: three texts give
// five rows, with data in 1 to 3. Column 2 repeats column 1, so a test can see whether rows move
// whole.
void Load(CGridCtrlBase& grid, std::initializer_list<const wchar_t*> texts)
{
    grid.SetRowCount(static_cast<int>(texts.size()) + 2);
    int r = 1;
    for (const wchar_t* t : texts) {
        grid.SetItemText(r, 1, t);
        grid.SetItemText(r, 2, t);
        ++r;
    }
    grid.SetItemText(0, 1, L"title");
    // After the loop r is the index of the last row, the new-entry row.
    grid.SetItemText(r, 1, L"");
    grid.RenumberRows();
}

TEST(GridSort, SplitNumberedText)
{
    struct Case {
        const wchar_t* text;
        int number;
        const wchar_t* prefix;
        const wchar_t* rest;
    };
    // Digits are read as hexadecimal, and the number ends at the first character that is not one:
    // "X10 R" gives 0x10 while the rest keeps " R". The leading letter of "AB12" is not counted,
    // so the number is 0xB12. Text without a number gives -1 and goes whole into the prefix.
    const Case cases[] = {
        {L"X1F", 0x1F, L"X", L"1F"},
        {L"123", 0x123, L"1", L"23"},
        {L"AB12", 0xB12, L"A", L"B12"},
        {L"XYZ", -1, L"XYZ", L""},
        {L"", -1, L"", L""},
        {L"X10 R", 0x10, L"X", L"10 R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.text).GetString());
        CString prefix, rest;
        EXPECT_EQ(CGridCtrlBase::SplitNumberedText(c.text, prefix, rest), c.number);
        EXPECT_EQ(prefix, CString(c.prefix));
        EXPECT_EQ(rest, CString(c.rest));
    }
}

TEST(GridSort, NumberedColumnsSortByTheirNumbers)
{
    struct Case {
        BYTE kind;
        BOOL ascending;
        std::vector<CString> expected;
    };
    // Kind 3 compares the numbers, 0x2 < 0x10 < 0x1F. Kind 0 compares characters, so X2 comes last
    // because "2" follows "1".
    const Case cases[] = {
        {3, TRUE, {L"title", L"X2", L"X10", L"X1F", L""}},
        {0, TRUE, {L"title", L"X10", L"X1F", L"X2", L""}},
        {3, FALSE, {L"title", L"X1F", L"X10", L"X2", L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.ascending);
        CGridCtrl grid(1, 3, 1, 1);
        grid.m_arInputKind[1] = c.kind;
        Load(grid, {L"X10", L"X2", L"X1F"});
        ASSERT_TRUE(grid.SortTextItems(1, c.ascending));
        EXPECT_EQ(WholeColumn(grid, 1), c.expected);
        // The whole row moves, the headers stay.
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(grid.GetItemText(r, 2), grid.GetItemText(r, 1)) << r;
        EXPECT_EQ(WholeColumn(grid, 0), (std::vector<CString>{L"", L"1", L"2", L"3", L"*"}));
    }
    // The second grid compares plainly.
    CGridCtrl2 grid2(1, 3, 1, 1);
    Load(grid2, {L"X10", L"X2", L"X1F"});
    grid2.SortTextItems(1, TRUE);
    EXPECT_EQ(WholeColumn(grid2, 1), (std::vector<CString>{L"title", L"X10", L"X1F", L"X2", L""}));
}

TEST(GridSort, RowsMoveWholeAndOneUndoRestoresThem)
{
    CGridCtrl grid(1, 3, 1, 1);
    Load(grid, {L"c", L"a", L"d", L"b"});
    grid.SetItemText(2, 2, L"with a");
    // The height goes with the row that holds "a", which the sort moves from 2 to 1.
    grid.SetRowHeight(2, 33);
    grid.SetItemText(5, 2, L"new entry");
    ASSERT_TRUE(grid.SortTextItems(1, TRUE));
    EXPECT_EQ(WholeColumn(grid, 1), (std::vector<CString>{L"title", L"a", L"b", L"c", L"d", L""}));
    EXPECT_EQ(grid.GetItemText(1, 2), CString(L"with a"));
    EXPECT_EQ(grid.GetRowHeight(1), 33);
    EXPECT_EQ(grid.GetItemText(5, 2), CString(L"new entry"));
    EXPECT_EQ(grid.GetUndoCount(), 1);
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(WholeColumn(grid, 1), (std::vector<CString>{L"title", L"c", L"a", L"d", L"b", L""}));

    // Rows already in order: nothing moves, nothing is recorded.
    CGridCtrl sorted(1, 3, 1, 1);
    // The repeated "b" checks that equal neighbours do not count as out of order.
    Load(sorted, {L"a", L"b", L"b", L"c"});
    ASSERT_TRUE(sorted.SortTextItems(1, TRUE));
    EXPECT_EQ(sorted.GetUndoCount(), 0);
    EXPECT_FALSE(sorted.SortTextItems(7, TRUE));
    CGridCtrl one(1, 3, 1, 1);
    // A single data row leaves nothing to sort and gives FALSE, whereas rows already in order give
    // TRUE.
    Load(one, {L"a"});
    EXPECT_FALSE(one.SortTextItems(1, TRUE));
}

TEST(GridSort, EachSortStartedFromOutsideIsAnUndoStepOfItsOwn)
{
    CGridCtrl grid(1, 3, 1, 1);
    Load(grid, {L"c", L"a", L"d", L"b"});
    ASSERT_TRUE(grid.SortTextItems(1, TRUE));
    EXPECT_EQ(grid.GetUndoCount(), 1);
    // The range starts at row 1, and -1 as its end means up to the last data row. The final
    // argument asks for an undo entry.
    ASSERT_TRUE(grid.SortTextRange(1, FALSE, 1, -1, TRUE));
    EXPECT_EQ(WholeColumn(grid, 1), (std::vector<CString>{L"title", L"d", L"c", L"b", L"a", L""}));
    EXPECT_EQ(grid.GetUndoCount(), 2);
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(WholeColumn(grid, 1), (std::vector<CString>{L"title", L"a", L"b", L"c", L"d", L""}));
    // Unrecorded on request.
    const int entries = grid.GetUndoCount();
    ASSERT_TRUE(grid.SortTextRange(1, FALSE, 1, -1, FALSE));
    EXPECT_EQ(WholeColumn(grid, 1), (std::vector<CString>{L"title", L"d", L"c", L"b", L"a", L""}));
    EXPECT_EQ(grid.GetUndoCount(), entries);
}

TEST(GridSort, LargerRandomColumnsEndSorted)
{
    CGridCtrl grid(1, 3, 1, 1);
    grid.SetRowCount(52);
    unsigned seed = 7;
    // The fixed seed repeats the same data on every run. Fifty values below 40 must contain
    // duplicates, and padding to three digits makes text order equal number order.
    for (int r = 1; r <= 50; ++r) {
        seed = seed * 1103515245u + 12345u;
        CString s;
        s.Format(L"%03u", (seed >> 8) % 40);
        grid.SetItemText(r, 1, s);
    }
    ASSERT_TRUE(grid.SortTextItems(1, FALSE));
    for (int r = 2; r <= 50; ++r)
        EXPECT_GE(grid.GetItemText(r - 1, 1).Compare(grid.GetItemText(r, 1)), 0) << r;
    EXPECT_EQ(grid.GetUndoCount(), 1);
}

}  // namespace
