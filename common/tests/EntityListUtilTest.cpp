/*
 * Tests the helpers that sort, extend and search entity lists. Small builders make heap entities,
 * an OwnedList takes them over and deletes them at scope end, and Names turns the resulting order
 * into a string that can be compared with one literal. Lists the helpers fill or return hold
 * borrowed pointers, so each test keeps the real owner alive beside them.
 */
#include "EntityTestSupport.h"

#include "common/EntityListUtil.h"
#include "common/OrderedItem.h"
#include "common/SymConnect.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The caller owns the result; the tests hand it to an OwnedList, which deletes it.
CText* NewText(const wchar_t* name, double x, double y)
{
    CText* t = new CText;
    t->SetText(name);
    t->m_ptOrigin = CDoublePoint(x, y);
    return t;
}

// The position goes into the leader's inner text, since that is what the sort compares. showsText
// decides whether the leader takes part in SortTextsByPosition.
CArrow* NewArrow(const wchar_t* name, double x, double y, int showsText)
{
    CArrow* a = new CArrow;
    a->m_bComment = showsText;
    a->m_Text.SetText(name);
    a->m_Text.m_ptOrigin = CDoublePoint(x, y);
    return a;
}

// The names of the texts and leaders of the list in order; "-" for others.
std::wstring Names(const CObList& list)
{
    std::wstring out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CObject* o = list.GetNext(pos);
        if (const CText* t = dynamic_cast<const CText*>(o))
            out += t->m_Text.str();
        else if (const CArrow* a = dynamic_cast<const CArrow*>(o))
            out += a->m_Text.m_Text.str();
        else
            out += L"-";
    }
    return out;
}

// Covers each kind of entry the sorts must tell apart: plain texts a, b and d, a symbol, a leader
// c that shows its text and a leader x that does not. a and c share y = 5, so orders 0 and 1 also
// show how ties are kept.
void Fill(OwnedList& list)
{
    list.list.AddTail(NewText(L"a", 3, 5));
    list.list.AddTail(new CSymbol);
    list.list.AddTail(NewText(L"b", 1, 1));
    list.list.AddTail(NewArrow(L"c", 2, 5, 1));
    list.list.AddTail(NewArrow(L"x", 0, 0, 0));
    list.list.AddTail(NewText(L"d", 4, 3));
}

TEST(EntityListUtil, SortsTextsByPositionKeepingEqualKeysInOrder)
{
    struct Case {
        int order;
        const wchar_t* all;     // texts and leaders that show a text
        const wchar_t* plain;   // texts only
    };
    // Order 0 is y descending, 1 y ascending, 2 x ascending and 3 x descending; 7 compares
    // nothing. The sorted texts move to the front and the rest follow in their old order. For
    // order 0 the y values 5, 5, 3, 1 give a, c, d, b, then the symbol and x. The plain sort
    // leaves c among the rest, and order 7 still gathers the texts in front.
    const Case cases[] = {
        {0, L"acdb-x", L"adb-cx"},
        {1, L"bdac-x", L"bda-cx"},
        {2, L"bcad-x", L"bad-cx"},
        {3, L"dacb-x", L"dab-cx"},
        {7, L"abcd-x", L"abd-cx"},
    };
    for (const Case& c : cases) {
        // The sorts work in place, so each one needs a freshly filled list.
        OwnedList all;
        Fill(all);
        SortTextsByPosition(&all.list, c.order);
        EXPECT_EQ(Names(all.list), c.all) << c.order;
        OwnedList plain;
        Fill(plain);
        SortPlainTextsByPosition(&plain.list, c.order);
        EXPECT_EQ(Names(plain.list), c.plain) << c.order;
    }

    // With y ascending, q (1) and s (3) come first; p and r tie at 5 and must keep their order.
    OwnedList same{NewText(L"p", 0, 5), NewText(L"q", 0, 1), NewText(L"r", 0, 5), NewText(L"s", 0, 3)};
    SortTextsByPosition(&same.list, 1);
    EXPECT_EQ(Names(same.list), L"qspr");

    CObList empty;
    SortTextsByPosition(&empty, 0);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(EntityListUtil, InsertsOrderedItems)
{
    struct Item {
        int key;
        double top;
    };
    const Item items[] = {{5, 0}, {2, 10}, {5, 30}, {9, 0}, {5, 20}, {2, 10}, {0, 0}};
    CObList list;
    // The ordered list stores bare pointers, so this vector keeps the items alive. Its growth
    // moves only the unique_ptrs, never the items the list points to.
    std::vector<std::unique_ptr<COrderedItem>> owned;
    for (const Item& i : items) {
        owned.push_back(std::make_unique<COrderedItem>(i.key, CDoubleRect(0, i.top, 10, i.top + 5)));
        InsertOrderedItem(&list, owned.back().get());
    }
    // Keys ascend, and within one key the tops descend: the three items of key 5 end up as 30, 20,
    // 0 although they arrived as 0, 30, 20.
    const Item expected[] = {{0, 0}, {2, 10}, {2, 10}, {5, 30}, {5, 20}, {5, 0}, {9, 0}};
    ASSERT_EQ(list.GetCount(), 7);
    POSITION pos = list.GetHeadPosition();
    for (const Item& e : expected) {
        const COrderedItem* item = static_cast<const COrderedItem*>(list.GetNext(pos));
        EXPECT_EQ(item->m_nKey, e.key);
        EXPECT_EQ(item->m_rcArea.y1, e.top);
    }
    // Equal key and top: the newer one after.
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), owned[1].get());
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), owned[5].get());
}

TEST(EntityListUtil, PointsOfASymbol)
{
    CSymbol symbol;
    EXPECT_EQ(IsPointInPointList(&symbol, CDoublePoint(0, 0)), 0);
    symbol.m_ConnectList.AddTail(new CSymConnect(CDoublePoint(10, 20)));
    symbol.m_ConnectList.AddTail(new CSymConnect(CDoublePoint(30, 20)));
    // A point 0.005 off in both x and y still matches, while 0.02 off in y does not. A symbol
    // without points and a null symbol both answer 0.
    EXPECT_EQ(IsPointInPointList(&symbol, CDoublePoint(30.005, 19.995)), 1);
    EXPECT_EQ(IsPointInPointList(&symbol, CDoublePoint(10, 20.02)), 0);
    EXPECT_EQ(IsPointInPointList(nullptr, CDoublePoint(10, 20)), 0);
}

TEST(EntityListUtil, CollectsOptionAreasAndUpDownMarks)
{
    COption* o1 = new COption;
    COption* o2 = new COption;
    CTachiage* m1 = new CTachiage;
    OwnedList list{new CText, o1, m1, new CSymbol, o2};

    // This entry must be gone after the call, which shows that the output list is emptied first.
    // It lives on the stack, so it may only be unlinked, not deleted.
    CText stray;
    CObList out;
    out.AddTail(&stray);
    EXPECT_EQ(CollectEntitiesOfKind15(&list.list, &out), 2);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetHead(), o1);
    EXPECT_EQ(out.GetTail(), o2);

    // The caller owns the returned list but not the marks in it, which still belong to the source
    // list. When there is no mark, or no source list, the result is null and not an empty list.
    std::unique_ptr<CObList> marks(CollectUpDownMarks(&list.list));
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(marks->GetCount(), 1);
    EXPECT_EQ(marks->GetHead(), m1);

    OwnedList none{new CText, new COption};
    EXPECT_EQ(CollectUpDownMarks(&none.list), nullptr);
    EXPECT_EQ(CollectUpDownMarks(nullptr), nullptr);
}

TEST(EntityListUtil, AddsASimpleText)
{
    OwnedList list;
    CTextPosition position;
    position.m_Point = CDoublePoint(12.5, -3);
    position.m_nPosiH = 2;
    position.m_nPosiV = 0;
    position.m_nHeight = 35;
    // The new text belongs to the list it was added to, so OwnedList deletes it. Without a list
    // the call answers 0.
    EXPECT_EQ(AddSimpleTextEntity(&list.list, L"TB-1", position), 1);
    ASSERT_EQ(list.Count(), 1);
    const CText* text = dynamic_cast<const CText*>(list.At(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_nType, ENTITY_TEXT);
    EXPECT_EQ(text->m_ptOrigin, CDoublePoint(12.5, -3));
    EXPECT_EQ(text->m_nPosiH, 2);
    EXPECT_EQ(text->m_nPosiV, 0);
    EXPECT_EQ(text->m_dHeight, 35.0);
    EXPECT_EQ(text->m_dAngle, 0.0);
    EXPECT_EQ(CString(text->m_Text), L"TB-1");
    EXPECT_EQ(AddSimpleTextEntity(nullptr, L"x", position), 0);
}

} // namespace
