// The report list's typed columns, sorting on a header click, and its
// column and selection operations.
#include "uitools/tests/ListFixture.h"

#include <gtest/gtest.h>

namespace {

using Record = CListCtrlEx::SortRecord;

// Calls the comparison as a list sort would, with two record addresses and one packed parameter:
// the type from bit 8 and the direction in bit 0. Type 6 ascending is 0x601, descending 0x600. The
// base time goes into the first record only.
int Cmp(const wchar_t* a, const wchar_t* b, int type, bool ascending, const wchar_t* base = nullptr)
{
    Record ra;
    Record rb;
    ra.text = a;
    rb.text = b;
    // A new COleDateTime is valid and means midnight, so without this a missing base time would
    // look like a base of 00:00.
    ra.base.SetStatus(COleDateTime::invalid);
    if (base != nullptr)
        ra.base.ParseDateTime(base);
    return CListCtrlEx::Compare(reinterpret_cast<LPARAM>(&ra), reinterpret_cast<LPARAM>(&rb),
                                (type << 8) | (ascending ? 1 : 0));
}

TEST(ListCtrlExCompare, EachTypeComparesAsItsKind)
{
    struct Case {
        int type;
        const wchar_t* a;
        const wchar_t* b;
        int ascending;  // the sign expected for ascending order; descending is the opposite
    };
    const Case cases[] = {
        {0, L"B", L"a", -1},      // ordinal: upper case first
        {1, L"B", L"a", 1},       // without case
        {1, L"b", L"B", 0},
        {2, L"10", L"9", 1},      // numbers, not texts
        {2, L"x", L"-1", 1},      // no digits counts as 0
        {5, L"1.25", L"1.5", -1},
        {3, L"2024/01/02", L"2023/12/31", 1},
        {3, L"", L"2023/12/31", 0},   // an unreadable date is equal to everything
        {3, L"12:00", L"bad", 0},
        {6, L"05:30", L"23:00", -1},  // no valid base time: as type 3
        {4, L"a", L"b", 0},
    };
    for (const Case& c : cases) {
        const int up = Cmp(c.a, c.b, c.type, true);
        const int down = Cmp(c.a, c.b, c.type, false);
        // Reduces the result to -1, 0 or 1, because the table gives the sign and not the size.
        // Descending must give the opposite sign, and 0 stays 0.
        EXPECT_EQ((up > 0) - (up < 0), c.ascending) << c.type << " " << std::wstring(c.a).size();
        EXPECT_EQ((down > 0) - (down < 0), -c.ascending) << c.type;
    }
    // Equal values of real numbers and dates compare +dir, not 0.
    EXPECT_EQ(Cmp(L"2.0", L"2", 5, true), 1);
    EXPECT_EQ(Cmp(L"2.0", L"2", 5, false), -1);
    EXPECT_EQ(Cmp(L"12:00", L"12:00", 3, false), -1);
    // The day boundary: with a base time of 06:00, 05:30 belongs after 23:00.
    EXPECT_GT(Cmp(L"05:30", L"23:00", 6, true, L"06:00"), 0);
    // 07:00 is not before the base, so it keeps its day and comes before 23:00. 05:30 is before it
    // and counts as 29:30, which is why it came after 23:00 above.
    EXPECT_LT(Cmp(L"07:00", L"23:00", 6, true, L"06:00"), 0);
}

TEST(ListCtrlExSort, HeaderClicksSortByTypeAndToggleTheDirection)
{
    ListFixture<> f;
    const BYTE types[] = {1, 2, 4};
    ASSERT_TRUE(f.list.SetColumnTypes(types, 3));
    // EnableSort returns the previous setting, so FALSE here means that sorting was off until now,
    // not that the call failed.
    EXPECT_FALSE(f.list.EnableSort(TRUE));
    f.Add({L"b", L"10", L"x"}, 1);
    f.Add({L"C", L"9", L"y"}, 2);
    f.Add({L"a", L"100", L"z"}, 3);

    f.ClickHeader(1);
    // The first click on a column sorts it ascending and the next one reverses it. As texts the
    // order would have been 10, 100, 9.
    EXPECT_EQ(f.Column(1), (Words{L"9", L"10", L"100"}));
    f.ClickHeader(1);
    EXPECT_EQ(f.Column(1), (Words{L"100", L"10", L"9"}));
    f.ClickHeader(0);
    // A click on another column starts ascending again. An ordinal comparison would have put "C"
    // first; type 1 ignores case.
    EXPECT_EQ(f.Column(0), (Words{L"a", L"b", L"C"}));
    EXPECT_EQ(f.host.Count(CListCtrlEx::kSorted), 3);
    EXPECT_TRUE(f.list.IsModified());
    // Every row keeps its own item data.
    for (int i = 0; i < 3; ++i) {
        const std::wstring name = f.Column(0)[static_cast<size_t>(i)];
        const DWORD_PTR expected = name == L"b" ? 1 : name == L"C" ? 2 : 3;
        EXPECT_EQ(f.list.GetItemData(i), expected) << i;
    }

    // A column of type 4 is not sortable: nothing happens at all.
    f.list.SetModified(FALSE);
    f.ClickHeader(2);
    EXPECT_EQ(f.Column(0), (Words{L"a", L"b", L"C"}));
    EXPECT_EQ(f.host.Count(CListCtrlEx::kSorted), 3);
    EXPECT_FALSE(f.list.IsModified());

    // Sorting off: no sort and no command.
    EXPECT_TRUE(f.list.EnableSort(FALSE));
    f.ClickHeader(1);
    EXPECT_EQ(f.host.Count(CListCtrlEx::kSorted), 3);
}

TEST(ListCtrlExSort, BaseTimeShiftsEarlyTimesToTheNextDay)
{
    for (const bool withBase : {false, true}) {
        ListFixture<> f(2);
        const BYTE types[] = {0, 6};
        f.list.SetColumnTypes(types, 2);
        f.list.EnableSort(TRUE);
        if (withBase) {
            ASSERT_TRUE(f.list.SetBaseTime(L"06:00"));
        }
        f.Add({L"r1", L"23:00"});
        f.Add({L"r2", L"05:30"});
        f.Add({L"r3", L"07:00"});
        f.ClickHeader(1);
        // With the base 06:00, 05:30 counts as 29:30 and moves behind 23:00; without a base the
        // plain order of the clock remains.
        EXPECT_EQ(f.Column(1), withBase ? (Words{L"07:00", L"23:00", L"05:30"}) : (Words{L"05:30", L"07:00", L"23:00"}));
    }
}

// A date that cannot be read equals every other, so "equal" does not carry over from one pair to
// the next and no single right order exists. The test therefore checks no order, just that 60 rows
// remain and that text and item data still belong together.
TEST(ListCtrlExSort, ManyUnreadableDatesSortWithoutHarm)
{
    ListFixture<> f(2);
    const BYTE types[] = {0, 3};
    f.list.SetColumnTypes(types, 2);
    f.list.EnableSort(TRUE);
    for (int i = 0; i < 60; ++i) {
        CString date;
        if (i % 3 != 0)
            date.Format(L"2024/%02d/%02d", i % 12 + 1, i % 28 + 1);
        CString name;
        name.Format(L"%d", i);
        f.Add({name, date}, static_cast<DWORD_PTR>(i));
    }
    f.ClickHeader(1);
    f.ClickHeader(1);
    ASSERT_EQ(f.list.GetItemCount(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(f.list.GetItemText(i, 0), [&] { CString s; s.Format(L"%d", static_cast<int>(f.list.GetItemData(i))); return s; }());
}

// Sorting by column 1 brings the rows up as 2, 3, 1. Column 0 must then read 1, 2, 3 again,
// because in this mode it shows the position and does not travel with the row.
TEST(ListCtrlExSort, RenumbersAfterASortInDragMode2)
{
    ListFixture<> f(2);
    f.list.EnableDrag(2, 0, 0);
    const BYTE types[] = {0, 0};
    f.list.SetColumnTypes(types, 2);
    f.list.EnableSort(TRUE);
    f.Add({L"1", L"c"});
    f.Add({L"2", L"a"});
    f.Add({L"3", L"b"});
    f.ClickHeader(1);
    EXPECT_EQ(f.Column(1), (Words{L"a", L"b", L"c"}));
    EXPECT_EQ(f.Column(0), (Words{L"1", L"2", L"3"}));
}

// The setters for the highlight type and the border line return the previous value. A refused
// highlight type 3 therefore returns 1 and leaves 1 in force.
TEST(ListCtrlEx, SettersKeepWhatTheyRefuse)
{
    ListFixture<> f;
    EXPECT_EQ(f.list.SetHighlightType(1), 0);
    // Setting the type also turns on the owner-draw style, without which Windows would not ask the
    // list to draw its rows.
    EXPECT_NE(f.list.GetStyle() & LVS_OWNERDRAWFIXED, 0u);
    EXPECT_EQ(f.list.SetHighlightType(3), 1);
    EXPECT_EQ(f.list.GetHighlightType(), 1);

    const BYTE good[] = {0, 1};
    const BYTE bad[] = {0, 7};
    EXPECT_TRUE(f.list.SetColumnTypes(good, 2));
    EXPECT_FALSE(f.list.SetColumnTypes(bad, 2));

    EXPECT_TRUE(f.list.SetBaseTime(L"06:00"));
    EXPECT_FALSE(f.list.SetBaseTime(L"not a time"));
    EXPECT_FALSE(f.list.EnableHoriBorderLine(TRUE));
    EXPECT_TRUE(f.list.EnableHoriBorderLine(FALSE));
}

TEST(ListCtrlEx, ColumnsItemsAndSelection)
{
    ListFixture<> f(0);
    EXPECT_EQ(f.list.AddColumn(L"Name", 0), 0);
    // A column added without a width is made as wide as its title plus 15.
    EXPECT_EQ(f.list.GetColumnWidth(0), f.list.GetStringWidth(L"Name") + 15);
    EXPECT_EQ(f.list.AddColumn(L"Size", 1, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, LVCFMT_RIGHT, 70), 1);
    EXPECT_EQ(f.list.GetCols(), 2);
    EXPECT_EQ(f.list.AddItem(0, 0, L"first"), 0);
    EXPECT_EQ(f.list.AddItem(1, 0, L"second"), 1);
    // For column 0 AddItem inserts a row and returns its index; for a later column it fills a cell
    // of an existing row and returns success.
    EXPECT_TRUE(f.list.AddItem(1, 1, L"12"));
    EXPECT_EQ(f.list.GetItemText(1, 1), CString(L"12"));

    EXPECT_EQ(f.list.GetSelectedItem(), -1);
    f.list.SelectItem(1);
    f.list.SelectItem(0);
    EXPECT_EQ(f.list.GetSelectedItem(), 0);
    // SelectItem does not clear the earlier selection, so both rows are selected unless the style
    // allows just one. GetSelectedItem then gives the first of them, 0.
    EXPECT_EQ(f.list.GetSelectedItemCount(), f.list.GetStyle() & LVS_SINGLESEL ? 1 : 2);
    EXPECT_NE(f.list.GetItemState(0, LVIS_FOCUSED), 0u);
    f.list.UnselectItemAll();
    EXPECT_EQ(f.list.GetSelectedItemCount(), 0);

    f.list.AutoNumber();
    // The numbers start at 1 and overwrite the texts "first" and "second".
    EXPECT_EQ(f.Column(0), (Words{L"1", L"2"}));

    LVHITTESTINFO hit{};
    hit.pt = f.Cell(1, 0);
    EXPECT_TRUE(f.list.GetItemFromPos(&hit));
    EXPECT_EQ(hit.iItem, 1);
    EXPECT_EQ(hit.iSubItem, 0);
    // The previous hit test filled in the item fields, so the structure is emptied before it is
    // used for a point below both rows.
    hit = LVHITTESTINFO{};
    hit.pt = CPoint(5, 190);
    EXPECT_FALSE(f.list.GetItemFromPos(&hit));
}

}  // namespace
