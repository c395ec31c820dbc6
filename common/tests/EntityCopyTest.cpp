/*
 * Builds small entity lists by hand, runs the copy, duplicate, delete, ungroup, layer-bit and
 * geometry helpers on them, and checks the answers together with the lists left behind. In the
 * copying tests a FakePage presents the source page, the first argument lists what to copy, and a
 * target list receives the copies. The answers differ in meaning between helpers: a count of
 * skipped or changed entities, a pointer to one copy, a 0/1 result, or -1 for failure. Each test
 * builds its own data, so the tests do not depend on their order.
 */
#include "EntityTestSupport.h"

#include "common/EntityCopy.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

namespace {

CLine* NewLine(double x, double y, CEntity* start = nullptr)
{
    CLine* line = new CLine(CDoublePoint(x, y));
    line->m_pStart = start;
    return line;
}

// Group 0 makes the text ungrouped, which matters to the layer-skipping test; the ungrouping tests
// pass nonzero codes.
CText* NewLayerText(WORD layer, WORD group = 0)
{
    CText* text = new CText;
    text->m_nLayer = layer;
    text->m_nGroup = group;
    return text;
}

// line1 has no start link, so its starting point must come from the page, where the pen stands
// just before it. line2 starts at line1, which is copied ahead of it, so it needs no pen of its
// own: two selected lines give three entities.
TEST(EntityCopy, ChainOfSelectedLinesGetsOneMovePenAtItsStart)
{
    // pen (0,0) -> line1 (10,0) -> line2 (10,10); line1 has no start link.
    CMovePen* pen = new CMovePen(CDoublePoint(0, 0));
    pen->m_nLayer = 7;
    CLine* line1 = NewLine(10, 0);
    CLine* line2 = NewLine(10, 10, line1);
    // Both originals are marked so that the zeros checked on the copies show the mark being
    // cleared, not merely absent from the start.
    line1->m_nSelect = line2->m_nSelect = 1;
    OwnedList page{pen, line1, line2};
    FakePage access(&page.list);

    CObList selection;
    selection.AddTail(line1);
    selection.AddTail(line2);
    OwnedList target;
    // The 0 counts entities left out, not entities copied.
    EXPECT_EQ(CopyEntitiesWithMovePens(&selection, &access, &target.list, FALSE), 0);

    ASSERT_EQ(target.Count(), 3);
    CMovePen* newPen = dynamic_cast<CMovePen*>(target.At(0));
    CLine* copy1 = dynamic_cast<CLine*>(target.At(1));
    CLine* copy2 = dynamic_cast<CLine*>(target.At(2));
    ASSERT_TRUE(newPen && copy1 && copy2);
    EXPECT_NE(newPen, pen);
    EXPECT_EQ(newPen->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(newPen->m_Point, CDoublePoint(0, 0));
    EXPECT_EQ(newPen->m_nLayer, 7);
    EXPECT_EQ(copy1->m_pStart, newPen);
    // The link to line1 is dropped, not carried over, so the copy does not point back into the
    // source page.
    EXPECT_EQ(copy2->m_pStart, nullptr);
    EXPECT_EQ(copy1->m_Point, CDoublePoint(10, 0));
    EXPECT_EQ(copy2->m_Point, CDoublePoint(10, 10));
    EXPECT_EQ(copy1->m_nSelect, 0);
    EXPECT_EQ(copy2->m_nSelect, 0);
}

TEST(EntityCopy, LineStartingAtAnUnselectedLineGetsAMovePenAtThatLinesEnd)
{
    CMovePen* pen = new CMovePen(CDoublePoint(0, 0));
    CLine* lineA = NewLine(10, 0, pen);
    lineA->m_nLayer = 3;
    lineA->m_nDivide = 5;
    // lineB continues from lineA, which stays out of the selection. The new pen must therefore
    // take its point (10,0) and layer 3 from lineA, not from the pen at (0,0) where the chain
    // began.
    CLine* lineB = NewLine(20, 0, lineA);
    OwnedList page{pen, lineA, lineB};
    FakePage access(&page.list);

    CObList selection;
    selection.AddTail(lineB);
    OwnedList target;
    EXPECT_EQ(CopyEntitiesWithMovePens(&selection, &access, &target.list, FALSE), 0);
    ASSERT_EQ(target.Count(), 2);
    CMovePen* newPen = dynamic_cast<CMovePen*>(target.At(0));
    ASSERT_NE(newPen, nullptr);
    EXPECT_EQ(newPen->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(newPen->m_Point, CDoublePoint(10, 0));
    EXPECT_EQ(newPen->m_nLayer, 3);
    EXPECT_EQ(static_cast<CLine*>(target.At(1))->m_pStart, newPen);
    // The originals are untouched.
    EXPECT_EQ(lineB->m_pStart, lineA);
    EXPECT_EQ(page.Count(), 3);
}

TEST(EntityCopy, SkipsUngroupedEntitiesOnMarkedLayersOnlyWhenAsked)
{
    // Only layer 37 gets its bit set. The first text is on it and ungrouped, so it can be skipped;
    // the second is on it too but grouped, so it is copied; layer 36 shows that the neighbouring
    // bit is not mistaken for it.
    OwnedList page{NewLayerText(37), NewLayerText(37, 1), NewLayerText(5), NewLayerText(36)};
    FakePage access(&page.list);
    SetBitInArray(access.m_Info.m_dwLayerLock, 37, TRUE);

    struct Case {
        BOOL skip;
        int skipped;
        int copied;
    };
    // With skip on, one of the four texts is left out and three are copied; with skip off the
    // layer bits are ignored and all four are copied.
    for (const Case& c : {Case{TRUE, 1, 3}, Case{FALSE, 0, 4}}) {
        OwnedList target;
        EXPECT_EQ(CopyEntitiesWithMovePens(&page.list, &access, &target.list, c.skip), c.skipped);
        EXPECT_EQ(target.Count(), c.copied);
    }
}

TEST(EntityCopy, AFailedCopyAnswersMinusOneAndKeepsWhatWasMade)
{
    CText* first = NewLayerText(0);
    UncopyableEntity* bad = new UncopyableEntity;
    CText* last = NewLayerText(0);
    OwnedList source{first, bad, last};

    OwnedList target;
    // Copying goes in list order and stops at the failure: first is already in the target, bad
    // fails, and last is not reached. The caller still has to deal with that one copy.
    EXPECT_EQ(CopyEntitiesWithMovePens(&source.list, nullptr, &target.list, FALSE), -1);
    EXPECT_EQ(target.Count(), 1);

    OwnedList again;
    // Null is the answer although first was copied before the failure, so a null result does not
    // mean that the target is empty.
    EXPECT_EQ(CopyEntitiesWithMovePensAndFind(&source.list, nullptr, &again.list, FALSE, first), nullptr);

    OwnedList dup;
    dup.list.AddTail(NewLayerText(0));
    EXPECT_EQ(DuplicateEntitiesToList(&source.list, &dup.list), -1);
    // One text was there beforehand and one copy was made before the failure; neither is taken
    // back.
    EXPECT_EQ(dup.Count(), 2);
}

TEST(EntityCopy, FindAnswersTheCopyOfTheGivenEntity)
{
    CText* a = NewLayerText(37);
    CText* b = NewLayerText(0);
    b->SetText(L"B");
    OwnedList source{a, b};
    FakePage access(&source.list);
    SetBitInArray(access.m_Info.m_dwLayerLock, 37, TRUE);

    OwnedList target;
    // The answer is the copy in the target, not the entity passed in to identify it.
    CEntity* copyOfB = CopyEntitiesWithMovePensAndFind(&source.list, &access, &target.list, TRUE, b);
    ASSERT_NE(copyOfB, nullptr);
    EXPECT_NE(copyOfB, b);
    EXPECT_EQ(CString(static_cast<CText*>(copyOfB)->m_Text), L"B");
    // a was left out for its layer: no copy of it.
    OwnedList target2;
    EXPECT_EQ(CopyEntitiesWithMovePensAndFind(&source.list, &access, &target2.list, TRUE, a), nullptr);
}

TEST(EntityCopy, DeletesListsAndTheirEntities)
{
    int deleted = 0;
    // A null list is accepted and answered with 0, whereas an existing list gives 1 even when it
    // is empty.
    EXPECT_EQ(DeleteEntityList(nullptr, TRUE), 0);
    EXPECT_EQ(DeleteEntities(nullptr), 0);

    CObList* empty = new CObList;
    EXPECT_EQ(DeleteEntityList(empty, TRUE), 1);   // the list goes; a leak would show

    CObList* list = new CObList;
    list->AddTail(new CountedEntity(&deleted));
    list->AddTail(new CountedEntity(&deleted));
    // Only the entities are deleted here. The list object stays valid and is filled again below,
    // while DeleteEntityList with TRUE also frees the list, so it must not be touched afterwards.
    EXPECT_EQ(DeleteEntities(list), 1);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(list->IsEmpty());
    list->AddTail(new CountedEntity(&deleted));
    EXPECT_EQ(DeleteEntityList(list, TRUE), 1);
    EXPECT_EQ(deleted, 3);
}

TEST(EntityCopy, DuplicatesEveryEntityOrOnlyTheSymbols)
{
    CSymbol* symbol = new CSymbol;
    symbol->m_nSelect = 1;
    symbol->m_ptOrigin = CDoublePoint(5, 6);
    OwnedList source{NewLayerText(0), symbol, NewLine(1, 1)};
    // A null element in the source must be tolerated by both duplicating helpers.
    source.list.AddTail(static_cast<CObject*>(nullptr));

    OwnedList all;
    all.list.AddTail(NewLayerText(0));
    EXPECT_EQ(DuplicateEntitiesToList(&source.list, &all.list), 4);

    OwnedList symbols;
    // Here 0 means success, not a count: one symbol is copied and the text, the line and the null
    // element are passed over.
    EXPECT_EQ(DuplicateSymbolsToList(&source.list, &symbols.list), 0);
    ASSERT_EQ(symbols.Count(), 1);
    CSymbol* copy = dynamic_cast<CSymbol*>(symbols.At(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, symbol);
    EXPECT_EQ(copy->m_ptOrigin, CDoublePoint(5, 6));
    EXPECT_EQ(copy->m_nSelect, 0);
    EXPECT_EQ(symbol->m_nSelect, 1);

    // The symbol type makes DuplicateSymbolsToList try to copy this entity instead of passing over
    // it, so the failure is reached.
    OwnedList failing{new UncopyableEntity(ENTITY_SYMBOL)};
    OwnedList none;
    EXPECT_EQ(DuplicateSymbolsToList(&failing.list, &none.list), -1);
}

TEST(EntityCopy, BitSetsOfLayers)
{
    struct Case {
        int bit;
        int word;
        DWORD mask;
    };
    // A layer maps to word bit / 32 and to bit % 32 within that word. For 37 that is word 1 and
    // bit 5, mask 0x20; 31 and 32 sit on either side of a word boundary.
    const Case cases[] = {{0, 0, 1u}, {31, 0, 0x80000000u}, {32, 1, 1u}, {37, 1, 0x20u}, {255, 7, 0x80000000u}};
    for (const Case& c : cases) {
        DWORD words[8] = {};
        SetBitInArray(words, c.bit, TRUE);
        for (int w = 0; w < 8; ++w)
            EXPECT_EQ(words[w], w == c.word ? c.mask : 0u) << c.bit;
        EXPECT_EQ(IsBitSetInArray(words, c.bit), 1);
        // The bit below is tested, except for bit 0, which has none and uses bit 1.
        EXPECT_EQ(IsBitSetInArray(words, c.bit == 0 ? 1 : c.bit - 1), 0);
        SetBitInArray(words, c.bit, FALSE);
        EXPECT_EQ(words[c.word], 0u);
    }

    OwnedList empty;
    FakePage page(&empty.list);
    SetBitInArray(page.m_Info.m_dwLayerLock, 200, TRUE);
    EXPECT_EQ(IsLayerBitSet(&page, 200), 1);
    EXPECT_EQ(IsLayerBitSet(&page, 201), 0);
    // The eight words hold layers 0 to 255, so 256 answers 0 and must not be read from a ninth
    // word.
    EXPECT_EQ(IsLayerBitSet(&page, 256), 0);
    EXPECT_EQ(IsLayerBitSet(nullptr, 200), 0);
}

TEST(EntityCopy, UngroupRangeStopsAtTheLastEntityOrTheEnd)
{
    OwnedList list{NewLayerText(0, 1), NewLayerText(0, 2), NewLayerText(0, 3), NewLayerText(0, 1)};
    for (int i = 0; i < list.Count(); ++i)
        list.At(i)->m_nGroupNo = 9;

    POSITION pos = list.list.FindIndex(1);
    // The range includes its last entity. Starting at index 1 and ending with the entity at index
    // 2, it clears two, and pos moves on to index 3, ready for the next step.
    EXPECT_EQ(UngroupRange(&list.list, pos, list.At(2)), 2);
    EXPECT_EQ(pos, list.list.FindIndex(3));
    EXPECT_EQ(list.At(0)->m_nGroup, 1);
    EXPECT_EQ(list.At(1)->m_nGroup, 0);
    EXPECT_EQ(list.At(1)->m_nGroupNo, 0u);
    EXPECT_EQ(list.At(3)->m_nGroup, 1);

    // A last entity that is never met: everything to the end.
    CText outside;
    pos = list.list.GetHeadPosition();
    // The count covers entities passed, not entities changed: two of these four were already
    // ungrouped by the first call.
    EXPECT_EQ(UngroupRange(&list.list, pos, &outside), 4);
    EXPECT_EQ(pos, nullptr);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.At(i)->m_nGroup, 0);
}

TEST(EntityCopy, SharedEndPointsAndPlainFigures)
{
    CLine a(CDoublePoint(0, 0));
    CLine b(CDoublePoint(10, 0));
    CLine c(CDoublePoint(10, 5e-11));
    CLine d(CDoublePoint(3, 3));
    CLine far(CDoublePoint(10, 1e-9));
    // b and c differ by 5e-11 and count as the same point, while far, 1e-9 away from b in the next
    // check, does not. The comparison has a tolerance between those two values.
    EXPECT_EQ(AnyEndPointShared(&a, &b, &c, &d), 1);
    EXPECT_EQ(AnyEndPointShared(&a, &b, &d, &far), 0);
    EXPECT_EQ(AnyEndPointShared(&a, nullptr, nullptr, &a), 1);

    CCircle circle;
    circle.m_dRadius = 5;
    CCircle oval;
    oval.m_dRadius = 5;
    // A second radius of 3 against a first of 5 makes it an oval, which is not accepted as a
    // circle.
    oval.m_dRadius2 = 3;
    CText text;
    EXPECT_EQ(IsLineCircleOrArc(&a), 1);
    EXPECT_EQ(IsLineCircleOrArc(&circle), 1);
    EXPECT_EQ(IsLineCircleOrArc(&oval), 0);
    EXPECT_EQ(IsLineCircleOrArc(&text), 0);
    EXPECT_EQ(IsLineCircleOrArc(nullptr), 0);
}

TEST(EntityCopy, MarksTheVerticesThatWereNotPicked)
{
    const CDoublePoint first(0, 0);
    const CDoublePoint others[] = {{1, 0}, {1, 1}, {0, 1}};
    CArray<CDoublePoint> picked;
    CArray<CDoublePoint> result;
    // This old point must vanish: the result is rebuilt on every call, not added to.
    result.Add(CDoublePoint(9, 9));
    // The 3 counts only the points in others. With nothing picked, first and those three all come
    // back, in order, giving four.
    MarkUnpickedVertices(first, 3, others, picked, result);
    ASSERT_EQ(result.GetSize(), 4);
    EXPECT_EQ(result[0], first);
    EXPECT_EQ(result[3], others[2]);

    picked.Add(CDoublePoint(0, 0));
    picked.Add(CDoublePoint(1, 1));
    picked.Add(CDoublePoint(0, 1.0000001));   // exact comparison: no match
    MarkUnpickedVertices(first, 3, others, picked, result);
    // (0,0) and (1,1) were picked exactly and drop out; (0,1) stays because the picked point is
    // off by 0.0000001.
    ASSERT_EQ(result.GetSize(), 2);
    EXPECT_EQ(result[0], others[0]);
    EXPECT_EQ(result[1], others[2]);
}

} // namespace
