// The original-drawing helpers over entity lists.

#include "document/EntityListFunctions.h"
#include "document/tests/PageFixture.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds small entity lists by hand, runs the helpers for the original drawing over them and
// compares the results by pointer. Items takes a snapshot of a list's pointers, so order and
// identity can both be checked after a call. Free empties a list and deletes what it still holds,
// which each test that creates entities does at its end; an entity taken out of its list has to be
// deleted separately.
std::vector<CEntity*> Items(const CEntityList& list)
{
    std::vector<CEntity*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

void Free(CEntityList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

TEST(EntityListFunctions, PageKindOne)
{
    for (int kind : {-1, 0, 2, 9})
        EXPECT_FALSE(IsPageKindOne(kind)) << kind;
    EXPECT_TRUE(IsPageKindOne(1));
}

TEST(EntityListFunctions, DuplicateCircuitAsOriginalCopiesSymbolsElectricLinesAndOrs)
{
    CEntityList page, out;
    page.AddTail(new CSymbol);
    page.AddTail(new CText);
    page.AddTail(new CElecLine);
    page.AddTail(new CLine);
    page.AddTail(new COR);
    const std::vector<CEntity*> before = Items(page);
    EXPECT_EQ(DuplicateCircuitAsOriginal(&page, &out), 3);
    EXPECT_EQ(Items(page), before);  // the page is left alone
    // The text and the line are skipped, so three of the five entities are copied, in page order.
    const std::vector<WORD> kinds{ENTITY_SYMBOL, ENTITY_ELECLINE, ENTITY_OR};
    ASSERT_EQ(out.GetCount(), 3);
    int i = 0;
    for (CEntity* e : Items(out)) {
        EXPECT_EQ(e->m_nType, kinds[i++]);
        EXPECT_TRUE(e->m_bOriginal);
    }
    for (CEntity* e : before)
        EXPECT_FALSE(e->m_bOriginal);
    // An empty page adds nothing, and the three copies already in the target stay.
    CEntityList empty;
    EXPECT_EQ(DuplicateCircuitAsOriginal(&empty, &out), 0);
    EXPECT_EQ(out.GetCount(), 3);
    Free(page);
    Free(out);
}

TEST(EntityListFunctions, MarkedObjectsMoveInOrderOrAreRemoved)
{
    CEntityList page, out;
    std::vector<CEntity*> marked;
    for (int i = 0; i < 5; ++i) {
        auto* e = new CText;
        // Indexes 0, 2 and 4 are marked, so three entities move and two stay.
        e->m_bOriginal = i % 2 == 0;
        if (e->m_bOriginal)
            marked.push_back(e);
        page.AddTail(e);
    }
    CEntity* already = new CText;
    out.AddTail(already);
    EXPECT_EQ(MoveMarkedObjects(&page, &out), 3);
    // The moved entities go behind what the target already holds.
    std::vector<CEntity*> expected{already};
    expected.insert(expected.end(), marked.begin(), marked.end());
    EXPECT_EQ(Items(out), expected);
    EXPECT_EQ(page.GetCount(), 2);

    CEntityList empty;
    EXPECT_EQ(MoveMarkedObjects(&empty, &out), 0);
    EXPECT_EQ(out.GetCount(), 4);

    // Taking them out without deleting leaves them to the caller; with
    // deleting, they are gone.
    g_deletedTexts = 0;
    CEntityList counted;
    for (int i = 0; i < 3; ++i) {
        auto* e = new CCountedText;
        // Marks indexes 0 and 2, so two are deleted and one is left.
        e->m_bOriginal = i != 1;
        counted.AddTail(e);
    }
    EXPECT_EQ(RemoveMarkedObjects(&out, FALSE), 3);
    EXPECT_EQ(out.GetCount(), 1);
    EXPECT_EQ(RemoveMarkedObjects(&counted, TRUE), 2);
    EXPECT_EQ(g_deletedTexts, 2);
    EXPECT_EQ(counted.GetCount(), 1);
    // These were taken out with FALSE and are in no list now, so Free would not reach them.
    for (CEntity* e : marked)
        delete e;
    Free(page);
    Free(out);
    Free(counted);
}

}  // namespace
