/*
 * Checks helpers that work on whole entity lists: finding, repairing and walking groups, taking
 * move pens out and putting them back, deleting imported texts, dropping coinciding auxiliary
 * lines, and testing layer bits. Groups are carried by codes on neighbouring entities, with 1 at
 * the head, 2 inside, 3 at the end and 0 for ungrouped, so list order is part of the data. Most
 * cases are tables of input and expected outcome. One test goes further and takes a group from
 * page records into a list, through the repair, and back to records.
 */
#include "EntityTestSupport.h"

#include "common/EntityListHelper.h"
#include "fileformats/kvfile/RecordList.h"
#include "outside/entcore/KeptRecord.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

constexpr double kPiRadians = std::numbers::pi;

// Texts with the given group codes (group number 4 each) and layers.
void FillGroups(OwnedList& list, const std::vector<WORD>& codes, const std::vector<WORD>& layers = {})
{
    for (size_t i = 0; i < codes.size(); ++i) {
        CText* t = new CText;
        t->m_nGroup = codes[i];
        // Every group gets the same number, so neighbouring groups can be told apart only by their
        // codes.
        t->m_nGroupNo = codes[i] ? 4 : 0;
        // Layers may be shorter than codes; the remaining texts go on layer 0.
        t->m_nLayer = i < layers.size() ? layers[i] : 0;
        list.list.AddTail(t);
    }
}

// Turns a POSITION into an index so that a failure prints a readable number. A null target matches
// no element and gives -1, which the tables use for "none".
int IndexOf(const CObList& list, POSITION target)
{
    int i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; list.GetNext(pos), ++i)
        if (pos == target)
            return i;
    return -1;
}

TEST(EntityListHelper, DeleteListObjectsEmptiesTheList)
{
    int deleted = 0;
    CObList list;
    // An empty list still answers 1, and so does the list of two below: the result is not a count.
    EXPECT_EQ(DeleteListObjects(&list), 1);
    list.AddTail(new CountedEntity(&deleted));
    list.AddTail(new CountedEntity(&deleted));
    EXPECT_EQ(ClearObjectList(&list), 1);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(EntityListHelper, FindGroupHead)
{
    struct Case {
        std::vector<WORD> codes;
        int element;
        int head;   // -1 none
    };
    // The search goes back from the element to the nearest head. In {1,3,1,3} index 3 belongs to
    // the head at 2, not to the one at 0. An ungrouped element, or a run such as {2,2,3} that
    // reaches the front without meeting a 1, has no head.
    const Case cases[] = {
        {{0, 1, 2, 3}, 3, 1}, {{0, 1, 2, 3}, 1, 1}, {{0, 1, 2, 3}, 2, 1}, {{0, 1, 2, 3}, 0, -1},
        {{2, 2, 3}, 2, -1},   {{1, 3, 1, 3}, 3, 2},
    };
    for (const Case& c : cases) {
        OwnedList list;
        FillGroups(list, c.codes);
        EXPECT_EQ(IndexOf(list.list, FindGroupHead(&list.list, list.At(c.element))), c.head) << c.element;
    }
    OwnedList list;
    FillGroups(list, {1, 3});
    // Its code 2 looks like a group member, but it is not in the list, so there is nowhere to
    // search back from.
    CText stranger;
    stranger.m_nGroup = 2;
    EXPECT_EQ(FindGroupHead(&list.list, &stranger), nullptr);
    EXPECT_EQ(FindGroupHead(nullptr, list.At(1)), nullptr);
}

TEST(EntityListHelper, RepairGroupCodes)
{
    struct Case {
        std::vector<WORD> codes;
        std::vector<WORD> repaired;
        int cleared;
    };
    // A group is whole only as 1, any number of 2s, then 3. The count includes the entity that
    // breaks the run, even if its code was already 0: {1,0} gives 2, and {1,2,0,1,3} gives 3 while
    // the whole group after it is kept.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 0},
        {{1, 0}, {0, 0}, 2},
        {{2}, {0}, 1},
        {{1, 2}, {0, 0}, 2},
        {{1, 1, 2, 3}, {0, 0, 0, 0}, 4},
        {{0, 1, 3, 3, 1, 2, 2, 3}, {0, 1, 3, 0, 1, 2, 2, 3}, 1},
        {{1, 2, 0, 1, 3}, {0, 0, 0, 1, 3}, 3},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        OwnedList list;
        FillGroups(list, c.codes);
        EXPECT_EQ(RepairGroupCodes(&list.list), c.cleared);
        for (size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(list.At(static_cast<int>(i))->m_nGroup, c.repaired[i]) << i;
            EXPECT_EQ(list.At(static_cast<int>(i))->m_nGroupNo, c.repaired[i] ? 4u : 0u) << i;
        }
    }
}

// A group read from a page is its own part (kept) and its members: a stray
// head before it is cleared, the group stays whole and is written again.
TEST(EntityListHelper, RepairGroupCodesLeavesAGroupReadFromAPageWhole)
{
    // Both an unfinished head and a lone inner member are tried in front of the group.
    for (short strayCode : {1, 2}) {
        entity* head = nullptr;
        entity* tail = nullptr;
        DWORD count = 0;
        auto* stray = static_cast<PointRecord*>(NewRecord(kRecPoint));
        stray->layer = 1;
        stray->attr = strayCode;
        AppendToList(head, tail, count, stray);
        auto* group = static_cast<GroupRecord*>(NewRecord(kRecGroup));
        group->layer = 1;
        group->attr = 57;
        // These values differ from the codes 1, 2 and 3 that the members get in the list, so
        // finding 40 again after writing shows that the record's own attr survived.
        for (short code : {40, 41, 42}) {
            auto* member = static_cast<PointRecord*>(NewRecord(kRecPoint));
            member->layer = 1;
            member->attr = code;
            member->x = code;
            AppendToList(group->memberHead, group->memberTail, group->memberCount, member);
        }
        group->flags = 1;
        group->flagRecords[0] = NewRecord(kRecPoint);
        group->flagRecords[0]->layer = 1;
        AppendToList(head, tail, count, group);
        OwnedList list;
        CDataMemConv conv;
        ASSERT_NE(conv.DataConv(&list.list, nullptr, nullptr, nullptr, head, count), 0);
        // The group is flattened: one stray, one kept record for the group itself, and three
        // members.
        ASSERT_EQ(list.list.GetCount(), 5);
        // Only the stray is counted. The kept record after it must not be taken as the entity that
        // breaks the stray's run, or it would lose its group number.
        EXPECT_EQ(RepairGroupCodes(&list.list), 1);
        EXPECT_EQ(list.At(0)->m_nGroup, 0);
        const auto* shell = dynamic_cast<CKeptRecord*>(list.At(1));
        ASSERT_NE(shell, nullptr);
        EXPECT_NE(shell->m_nGroupNo, 0u);
        for (int i = 2; i < 5; ++i) {
            // The shared number ties the members to their kept record; writing below brings them
            // back as one group.
            EXPECT_EQ(list.At(i)->m_nGroupNo, shell->m_nGroupNo) << i;
            EXPECT_EQ(list.At(i)->m_nGroup, i == 2 ? 1 : i == 4 ? 3 : 2) << i;
        }
        UINT n = 0;
        entity* again = conv.DataStructConvert(&list.list, nullptr, nullptr, nullptr, n, 1, L"", 0);
        // Five list entries become two records again, because the three members go back inside the
        // group.
        ASSERT_EQ(n, 2u);
        ASSERT_EQ(again->next->type, kRecGroup);
        const auto* back = static_cast<const GroupRecord*>(again->next);
        EXPECT_EQ(back->memberCount, 3u);
        EXPECT_EQ(back->attr, 57);
        EXPECT_EQ(back->memberHead->attr, 40);
        EXPECT_NE(back->flagRecords[0], nullptr);
        // The written records and the ones built by hand are separate chains, and each is released
        // by its own call.
        conv.FreeStructMemory(again, n);
        FreeRecordList(head);
    }
}

TEST(EntityListHelper, GroupsOnLockedLayers)
{
    // Group at 1..3 with a member on layer 9; group at 4..5 without.
    OwnedList list;
    FillGroups(list, {0, 1, 2, 3, 1, 3, 0}, {9, 0, 9, 0, 0, 0, 9});
    FakePage page(&list.list);
    SetBitInArray(page.m_Info.m_dwLayerLock, 9, TRUE);

    // The entity asked about is on layer 0; the answer comes from its fellow member at index 2, on
    // layer 9.
    EXPECT_EQ(IsGroupOnLayerSet(&page, list.At(3)), 1);
    EXPECT_EQ(IsGroupOnLayerSet(&page, list.At(5)), 0);
    EXPECT_EQ(IsGroupOnLayerSet(&page, list.At(0)), 0);   // not grouped

    POSITION end = nullptr;
    EXPECT_EQ(WalkGroupToEnd(&page, list.list.FindIndex(1), end, FALSE), 1);
    // The end position is the element after the group's last one, here the head of the next group.
    EXPECT_EQ(end, list.list.FindIndex(4));
    // Reset so that the next check can tell whether the call set it: with TRUE the answer is the
    // same but end stays null.
    end = nullptr;
    EXPECT_EQ(WalkGroupToEnd(&page, list.list.FindIndex(1), end, TRUE), 1);
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(WalkGroupToEnd(&page, list.list.FindIndex(4), end, FALSE), 0);
    // A group the list ends in.
    OwnedList open;
    FillGroups(open, {1, 2}, {9, 9});
    FakePage openPage(&open.list);
    SetBitInArray(openPage.m_Info.m_dwLayerLock, 9, TRUE);
    // Both texts are on the marked layer, yet the answer is 0 because no code 3 closes the group
    // before the list ends.
    EXPECT_EQ(WalkGroupToEnd(&openPage, open.list.GetHeadPosition(), end, FALSE), 0);
}

TEST(EntityListHelper, MovePensComeOutAndGoBackBeforeTheirLines)
{
    CMovePen* pen = new CMovePen(CDoublePoint(0, 0));
    CLine* line = new CLine(CDoublePoint(10, 0));
    CText* text = new CText;
    CMovePen* pen2 = new CMovePen(CDoublePoint(5, 5));
    CLine* line2 = new CLine(CDoublePoint(5, 9));
    CLine* line3 = new CLine(CDoublePoint(9, 9));   // starts at line2, not a pen
    // The lines carry no start links, so only the order in this list tells which pen belongs to
    // which line.
    OwnedList pageList{pen, line, text, pen2, line2, line3};
    FakePage page(&pageList.list);

    CObList working;
    working.AddTail(pen);
    working.AddTail(line);
    working.AddTail(text);
    working.AddTail(line2);
    working.AddTail(line3);
    // The pen is taken out of the working list but not deleted; the page still holds it and the
    // next step puts the same object back.
    RemoveMovePens(&working);
    ASSERT_EQ(working.GetCount(), 4);
    EXPECT_EQ(working.GetHead(), line);

    // Each line is looked up in the page and gets the pen standing directly before it. line and
    // line2 have one; line3 follows line2 and gets none, hence 2.
    EXPECT_EQ(InsertMovePensOfLines(&page, &working), 2);
    ASSERT_EQ(working.GetCount(), 6);
    const CObject* expected[] = {pen, line, text, pen2, line2, line3};
    POSITION pos = working.GetHeadPosition();
    for (const CObject* e : expected)
        EXPECT_EQ(working.GetNext(pos), e);
    // Already in front: not put in twice.
    EXPECT_EQ(InsertMovePensOfLines(&page, &working), 0);

    CObList emptyPageList;
    FakePage emptyPage(&emptyPageList);
    // Lines that the page does not contain get no pen.
    EXPECT_EQ(InsertMovePensOfLines(&emptyPage, &working), 0);
}

TEST(EntityListHelper, DeletesImportedCommentTextsOnly)
{
    int deleted = 0;
    CText* imported = new CText;
    imported->m_bImported = 1;
    CText* imported2 = new CText;
    imported2->m_bImported = 1;
    CText* plain = new CText;
    OwnedList list{imported, plain, new CountedEntity(&deleted, ENTITY_SYMBOL), imported2};
    EXPECT_EQ(DeleteImportedCommentTexts(&list.list), 2);
    // Removal has to cope with a match at the head and at the tail; the unmarked text and the
    // symbol between them survive.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0), plain);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(DeleteImportedCommentTexts(nullptr), 0);

    EXPECT_EQ(ListHasSymbol(&list.list), 1);
    CObList none;
    none.AddTail(plain);
    EXPECT_EQ(ListHasSymbol(&none), 0);
    EXPECT_EQ(ListHasSymbol(nullptr), 0);
}

TEST(EntityListHelper, RemovesAuxiliaryLinesLyingOnOneAnother)
{
    struct Case {
        double angleA;
        CDoublePoint a;
        double angleB;
        CDoublePoint b;
        int removed;
    };
    // Vertical lines are compared by x and horizontal ones by y, so (5,1) and (5,80) coincide at
    // pi/2. The angle 4.71238898 is about 4e-10 short of 3pi/2 and still matches. Opposite
    // directions are kept apart, and a slanting line is not removed even when both points are
    // equal.
    const Case cases[] = {
        {kPiRadians / 2, {5, 1}, kPiRadians / 2, {5, 80}, 1},
        {kPiRadians / 2, {5, 1}, kPiRadians / 2, {6, 1}, 0},
        {4.71238898, {5, 1}, 3 * kPiRadians / 2, {5, 9}, 1},
        {kPiRadians / 2, {5, 1}, 3 * kPiRadians / 2, {5, 1}, 0},
        {kPiRadians, {1, 7}, kPiRadians, {90, 7}, 1},
        {kPiRadians, {1, 7}, kPiRadians, {1, 8}, 0},
        {2 * kPiRadians, {1, 7}, 2 * kPiRadians, {50, 7}, 1},
        // 0 and 2pi are one direction.
        {0.0, {1, 7}, 0.0, {50, 7}, 1},
        {0.0, {1, 7}, 2 * kPiRadians, {50, 7}, 1},
        {0.0, {1, 7}, 0.0, {1, 8}, 0},
        {kPiRadians / 4, {1, 1}, kPiRadians / 4, {1, 1}, 0},
    };
    for (const Case& c : cases) {
        // These entities live on the stack, so the helper may only unlink them; deleting one would
        // be an error.
        CAssistLine a;
        a.m_dAngle = c.angleA;
        a.m_Point = c.a;
        CAssistLine b;
        b.m_dAngle = c.angleB;
        b.m_Point = c.b;
        CObList list;
        list.AddTail(&a);
        list.AddTail(&b);
        EXPECT_EQ(RemoveDuplicateDirectedPoints(&list), c.removed) << c.angleA << " " << c.angleB;
        EXPECT_EQ(list.GetHead(), &a);
        EXPECT_EQ(list.GetCount(), 2 - c.removed);
    }

    // Several: the first of each set stays, others are taken out, not deleted.
    CAssistLine h1, h2, v1, h3;
    h1.m_Point = CDoublePoint(0, 3);
    h2.m_Point = CDoublePoint(8, 3);
    h3.m_Point = CDoublePoint(9, 3);
    v1.m_dAngle = kPiRadians / 2;
    CText text;
    CObList list;
    for (CObject* e : std::vector<CObject*>{&h1, &text, &h2, &v1, &h3})
        list.AddTail(e);
    // h2 and h3 share y = 3 with h1 and are taken out, although other entities stand between them.
    // The text is ignored and the vertical line has no partner.
    EXPECT_EQ(RemoveDuplicateDirectedPoints(&list), 2);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetHead(), &h1);
    EXPECT_EQ(list.GetTail(), &v1);
}

TEST(EntityListHelper, BitSet256)
{
    DWORD words[8] = {};
    // Bit 31 of word 7 is 7 * 32 + 31 = 255, and bit 5 of word 1 is 32 + 5 = 37.
    words[7] = 0x80000000u;
    words[1] = 0x20u;
    struct Case {
        int n;
        int set;
    };
    // 256 and -1 lie just outside the range and must answer 0 without reading beyond the array.
    for (const Case& c : {Case{255, 1}, Case{37, 1}, Case{36, 0}, Case{256, 0}, Case{-1, 0}})
        EXPECT_EQ(IsBitSet256(words, c.n), c.set) << c.n;
}

} // namespace
