/*
 * Checks how the page sorts rearrange an entity list. Each test creates heap entities, gives them
 * to an OwnedList, sorts its CObList in place and compares pointers, so even entities at the same
 * place can be told apart. The CPageInfo picks the direction through gridLayout, and its pageKind
 * can switch sorting off. Entities other than symbols keep their own order in front of the sorted
 * symbols.
 */
#include "EntityTestSupport.h"

#include "common/EntityListUtil.h"
#include "common/PageReadingOrder.h"
#include "common/SymConnect.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CSymbol* NewSymbol(double x, double y, WORD value = 0, WORD group = 0)
{
    CSymbol* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nValue = value;
    s->m_nGroup = group;
    return s;
}

// Collects pointers rather than copies, so a comparison checks identity. GetNext moves pos on and
// leaves it null after the last element, which ends the loop; an empty list gives an empty vector.
std::vector<CObject*> Order(const CObList& list)
{
    std::vector<CObject*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

CPageInfo Page(WORD layout, WORD kind = 1)
{
    CPageInfo page;
    page.gridLayout = layout;
    page.pageKind = kind;
    return page;
}

TEST(PageReadingOrder, TopDownPutsSymbolsBehindTheOthersHighestFirst)
{
    CSymbol* s1 = NewSymbol(10, 100);
    CText* t1 = new CText;
    CSymbol* s2 = NewSymbol(50, 100);
    CSymbol* s3 = NewSymbol(10, 200);
    CLine* l1 = new CLine(CDoublePoint(1, 1));
    OwnedList list{s1, t1, s2, s3, l1};
    const CPageInfo page = Page(0);
    SortEntitiesByPageDirection(&list.list, &page, FALSE);
    // s3 leads the symbols with y 200. s1 and s2 tie at y 100, so the smaller x, 10 against 50,
    // goes first. t1 and l1 keep their order.
    EXPECT_EQ(Order(list.list), (std::vector<CObject*>{t1, l1, s3, s1, s2}));
}

TEST(PageReadingOrder, TopDownTiesOnOneColumn)
{
    // Same y, x 0.05 apart, different values: the one whose lowest
    // connection point lies lower comes first, whatever the list order.
    CSymbol* high = NewSymbol(10.05, 100, 1);
    high->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(10, 90)));
    CSymbol* low = NewSymbol(10, 100, 2);
    low->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(10, 95)));
    low->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(10, 40)));
    {
        OwnedList list{low, high};
        SortSymbolsTopDown(&list.list, FALSE);
        EXPECT_EQ(Order(list.list), (std::vector<CObject*>{low, high}));
        list.list.RemoveAll();
        list.list.AddTail(high);
        list.list.AddTail(low);
        SortSymbolsTopDown(&list.list, FALSE);
        EXPECT_EQ(Order(list.list), (std::vector<CObject*>{low, high}));
        // Emptied before the scope closes, because high and low are used again in the second
        // OwnedList below.
        list.list.RemoveAll();
    }
    // Equal values: the one met later comes first.
    CSymbol* a = NewSymbol(10, 100, 3);
    CSymbol* b = NewSymbol(10.05, 100, 3);
    OwnedList list{a, b, high, low};
    // With all four values equal, the expected order is simply the input reversed.
    high->m_nValue = low->m_nValue = 3;
    SortSymbolsTopDown(&list.list, FALSE);
    EXPECT_EQ(Order(list.list), (std::vector<CObject*>{low, high, b, a}));

    EXPECT_EQ(LowestItemY(low), 40.0);
    CSymbol none;
    EXPECT_EQ(LowestItemY(&none), 99999999.0);
}

TEST(PageReadingOrder, LeftToRightAndTwoColumns)
{
    CSymbol* a = NewSymbol(300, 50);
    CSymbol* b = NewSymbol(100, 50);
    CSymbol* c = NewSymbol(100, 80);
    CSymbol* d = NewSymbol(100, 80);
    OwnedList list{a, b, c, d};
    SortSymbolsLeftToRight(&list.list, FALSE);
    // Smaller x comes first, so a at 300 is last. Among the three at x 100 the higher y wins, and
    // c and d coincide, so the later one, d, leads.
    EXPECT_EQ(Order(list.list), (std::vector<CObject*>{d, c, b, a}));

    CPageInfo page = Page(2);
    page.gridOriginX = 100;
    page.rightOffset = 2000;
    CSymbol* leftLow = NewSymbol(2050, 10);
    CSymbol* rightHigh = NewSymbol(2100, 900);
    CSymbol* leftHigh = NewSymbol(500, 700);
    CSymbol* leftHighLeft = NewSymbol(200, 700);
    CText* text = new CText;
    OwnedList two{leftLow, rightHigh, text, leftHigh, leftHighLeft};
    SortEntitiesByPageDirection(&two.list, &page, FALSE);
    // The right column starts at 100 + 2000 = 2100, so x 2050 is still on the left. rightHigh is
    // the highest at y 900 but waits until the whole left column is done; within that, y 700
    // precedes y 10, and x 200 precedes 500.
    EXPECT_EQ(Order(two.list), (std::vector<CObject*>{text, leftHighLeft, leftHigh, leftLow, rightHigh}));
}

TEST(PageReadingOrder, GroupedSymbolsStayAmongTheOthers)
{
    CSymbol* low = NewSymbol(0, 10);
    CSymbol* grouped = NewSymbol(0, 500, 0, 1);
    CText* text = new CText;
    CSymbol* high = NewSymbol(0, 90);
    OwnedList list{low, grouped, text, high};
    const CPageInfo page = Page(0);
    // With TRUE the grouped symbol is treated like the text and keeps its place before it. With
    // FALSE, run below on the list this call leaves, it is sorted as a symbol and leads with y
    // 500.
    SortEntitiesByPageDirection(&list.list, &page, TRUE);
    EXPECT_EQ(Order(list.list), (std::vector<CObject*>{grouped, text, high, low}));
    SortEntitiesByPageDirection(&list.list, &page, FALSE);
    EXPECT_EQ(Order(list.list), (std::vector<CObject*>{text, grouped, high, low}));
}

TEST(PageReadingOrder, PagesThatAreNotReordered)
{
    struct Case {
        WORD kind;
        WORD layout;
    };
    // Kind 1 with layout 0 would give text, high, low, as the tests above show. So kind 7 alone
    // stops the sort, and so does layout 3 alone.
    for (const Case& c : {Case{7, 0}, Case{9, 1}, Case{1, 3}}) {
        CSymbol* low = NewSymbol(0, 10);
        CSymbol* high = NewSymbol(0, 90);
        CText* text = new CText;
        OwnedList list{low, text, high};
        const CPageInfo page = Page(c.layout, c.kind);
        SortEntitiesByPageDirection(&list.list, &page, FALSE);
        EXPECT_EQ(Order(list.list), (std::vector<CObject*>{low, text, high})) << c.kind << " " << c.layout;
    }
    CObList empty;
    const CPageInfo page = Page(0);
    SortEntitiesByPageDirection(&empty, &page, FALSE);
    EXPECT_TRUE(empty.IsEmpty());
}

} // namespace
