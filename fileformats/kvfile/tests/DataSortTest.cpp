/*
 * Checks how DataSort relinks a page's record list: records lying in a grid cell come first, in
 * cell order, and the rest follow in their former order. The fixture starts an empty list on one
 * CDLL_FileRw and gives the page a grid of 4 rows by 5 columns. Place and Other append records, a
 * test calls DataSort, and Order reads the links back. A test that builds a second list frees the
 * first itself, since StartRecordList releases nothing.
 */
#include "LibraryTestFiles.h"

#include <gtest/gtest.h>

namespace {

constexpr double kSheetHeight = 2975;  // paper kind 1

class DataSortTest : public ::testing::Test {
protected:
    CDLL_FileRw rw;
    TakenList taken{rw};

    // Tests also call this in mid-run to undo a changed grid setting. It starts a new list, so the
    // old one must be freed before, and it leaves the origins, layoutCode and pageByte12 as they
    // are.
    void SetUp() override
    {
        rw.StartRecordList();
        rw.PageInfo.paperKind = 1;
        rw.PageInfo.columnPitch = 100;
        rw.PageInfo.rowPitch = 50;
        rw.PageInfo.gridValue1 = 4;  // rows
        rw.PageInfo.gridValue2 = 5;  // columns
    }

    // A record of the type standing in the middle of the cell; its
    // symbolValue (or number) names it.
    entity* Place(WORD type, int column, int row, int name)
    {
        // The point lies 10 units inside the cell's left and top edges. Rows count down from the
        // sheet's top while y grows upwards: with origins of 0, column 3 of row 0 gives x = 310
        // and y = 2965.
        const double x = column * 100.0 + 10 + rw.PageInfo.originX;
        const double y = kSheetHeight - rw.PageInfo.originY - (row * 50.0 + 10);
        entity* r = NewRecord(type);
        if (type == kRecSymbol) {
            auto* s = static_cast<SymbolRecord*>(r);
            s->x = x, s->y = y, s->symbolValue = static_cast<short>(name);
        } else if (type == kRecPlacedItemA) {
            auto* a = static_cast<PlacedItemARecord*>(r);
            a->values[0] = x, a->values[1] = y, a->number = static_cast<DWORD>(name);
        } else {
            auto* b = static_cast<PlacedItemBRecord*>(r);
            b->values[0] = x, b->values[1] = y, b->number = static_cast<DWORD>(name);
        }
        rw.AppendRecord(r);
        return r;
    }
    entity* Other(int name)
    {
        auto* p = static_cast<PointRecord*>(NewRecord(kRecPoint));
        p->x = name;
        rw.AppendRecord(p);
        return p;
    }

    // The backward walk ends by IsListHead and not by null, because the first record's prev holds
    // a head mark.
    std::vector<entity*> Order()
    {
        std::vector<entity*> order;
        for (entity* r = rw.RecordHead; r; r = r->next)
            order.push_back(r);
        // The links hold in both directions.
        std::vector<entity*> back;
        for (entity* r = rw.RecordTail; r; r = IsListHead(r) ? nullptr : r->prev)
            back.insert(back.begin(), r);
        EXPECT_EQ(order, back);
        return order;
    }
};

TEST_F(DataSortTest, CellsAreOrderedByRowsOrByColumnsAsTheLayoutSays)
{
    // Layout 0 counts along the rows, so row 0 column 3 (index 3) precedes row 1 column 0 (index
    // 5). Layout 1 counts down the columns, so column 0 precedes column 3.
    for (short layout : {short(0), short(1)}) {
        FreeRecordList(rw.RecordHead);
        rw.StartRecordList();
        rw.PageInfo.layoutCode = layout;
        entity* rowZeroColumnThree = Place(kRecSymbol, 3, 0, 1);
        entity* rowOneColumnZero = Place(kRecSymbol, 0, 1, 2);
        rw.DataSort(rw.RecordCount);
        const std::vector<entity*> expected = layout == 0 ? std::vector<entity*>{rowZeroColumnThree, rowOneColumnZero}
                                                          : std::vector<entity*>{rowOneColumnZero, rowZeroColumnThree};
        EXPECT_EQ(Order(), expected) << layout;
        EXPECT_EQ(rw.RecordCount, 2u);
    }
}

TEST_F(DataSortTest, PlacedRecordsComeFirstInCellOrderAndTheRestFollowAsBefore)
{
    // The cells are index 0 for s2, 6 for s1 and a, and 19 for b. The two records that share cell
    // 6 must keep their list order.
    entity* t1 = Other(1);
    entity* s1 = Place(kRecSymbol, 1, 1, 1);
    entity* t2 = Other(2);
    entity* s2 = Place(kRecSymbol, 0, 0, 2);
    entity* a = Place(kRecPlacedItemA, 1, 1, 3);
    entity* b = Place(kRecPlacedItemB, 4, 3, 4);
    entity* t3 = Other(3);
    rw.DataSort(rw.RecordCount);
    EXPECT_EQ(Order(), (std::vector<entity*>{s2, s1, a, b, t1, t2, t3}));
    EXPECT_EQ(rw.RecordTail, t3);
}

TEST_F(DataSortTest, APointOnTheSheetsTopLineLiesInRowZero)
{
    // With this origin the top point is at distance 0 from the grid's upper edge, the boundary
    // that still counts as row 0. It is appended last and must come out first.
    rw.PageInfo.originY = 30;
    entity* below = Place(kRecSymbol, 0, 1, 1);
    auto* top = static_cast<SymbolRecord*>(NewRecord(kRecSymbol));
    top->x = 250;
    top->y = kSheetHeight - 30;
    rw.AppendRecord(top);
    rw.DataSort(rw.RecordCount);
    EXPECT_EQ(Order(), (std::vector<entity*>{top, below}));
}

TEST_F(DataSortTest, PagesWithoutAUsableGridAndRecordsOutsideItKeepTheirPlace)
{
    struct Case {
        const char* what;
        void (*change)(DataInfo&);
    } cases[] = {
        {"no rows", [](DataInfo& i) { i.gridValue1 = 0; }},
        {"negative columns", [](DataInfo& i) { i.gridValue2 = -3; }},
        {"zero column pitch", [](DataInfo& i) { i.columnPitch = 0; }},
        {"zero row pitch", [](DataInfo& i) { i.rowPitch = 0; }},
        {"unknown paper", [](DataInfo& i) { i.paperKind = 9; }},
    };
    // A usable grid would move s before t, so an unchanged order shows that DataSort left the list
    // alone.
    for (const Case& c : cases) {
        FreeRecordList(rw.RecordHead);
        rw.StartRecordList();
        SetUp();
        entity* t = Other(1);
        entity* s = Place(kRecSymbol, 2, 2, 1);
        c.change(rw.PageInfo);
        rw.DataSort(rw.RecordCount);
        EXPECT_EQ(Order(), (std::vector<entity*>{t, s})) << c.what;
    }

    // Left of the grid no cell, right of it a cell by its index alone (row
    // 0 column 5 is index 5, the cell of row 1 column 0), below it an
    // index past the cells: only the one right of it is placed.
    FreeRecordList(rw.RecordHead);
    rw.StartRecordList();
    SetUp();
    entity* t = Other(1);
    entity* left = Place(kRecSymbol, -2, 0, 1);
    entity* right = Place(kRecSymbol, 5, 0, 2);
    // Row 4 column 0 is index 20, one past the last cell, 19.
    entity* below = Place(kRecSymbol, 0, 4, 3);
    entity* inside = Place(kRecSymbol, 4, 3, 4);
    rw.DataSort(rw.RecordCount);
    EXPECT_EQ(Order(), (std::vector<entity*>{right, inside, t, left, below}));
}

TEST_F(DataSortTest, ADoubledPageHasTwiceTheRows)
{
    // Doubling turns 4 rows into 8, so row 6 is inside the grid. With pageByte12 at 0 below, row 6
    // is outside and that record stays behind t.
    rw.PageInfo.layoutCode = 3;
    rw.PageInfo.pageByte12 = 1;
    entity* t = Other(1);
    entity* lower = Place(kRecSymbol, 0, 6, 1);
    entity* upper = Place(kRecSymbol, 0, 2, 2);
    rw.DataSort(rw.RecordCount);
    EXPECT_EQ(Order(), (std::vector<entity*>{upper, lower, t}));

    FreeRecordList(rw.RecordHead);
    rw.StartRecordList();
    rw.PageInfo.pageByte12 = 0;
    t = Other(1);
    lower = Place(kRecSymbol, 0, 6, 1);
    upper = Place(kRecSymbol, 0, 2, 2);
    rw.DataSort(rw.RecordCount);
    EXPECT_EQ(Order(), (std::vector<entity*>{upper, t, lower}));
}

}  // namespace
