// Records that no entity kind holds ride through a page's entity list as
// kept records and come back byte for byte when the page is written again.
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/KeptRecord.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/flatten/DataMemConv.h"

#include "RecordChain.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <vector>

namespace {


// CObList stores bare pointers and deletes nothing itself, so the destructor frees the entities
// that DataConv put in. It also runs when an ASSERT leaves the test early.
struct OwnedEntities {
    CObList list;
    ~OwnedEntities()
    {
        POSITION pos = list.GetHeadPosition();
        while (pos)
            delete static_cast<CEntity*>(list.GetNext(pos));
    }
    // Copies the pointers into a vector so a test can address entities by position. The list keeps
    // ownership, so the result is good only while this object lives.
    std::vector<CEntity*> Items() const
    {
        std::vector<CEntity*> out;
        POSITION pos = list.GetHeadPosition();
        while (pos)
            out.push_back(static_cast<CEntity*>(list.GetNext(pos)));
        return out;
    }
};

// Serves as the yardstick for the round trip, applied once to the original chain and once to the
// rewritten one. EXPECT is used because ASSERT cannot stand in a function that returns a value;
// after a failed write the bytes gathered so far are still returned.
std::vector<BYTE> EncodeEntity(const entity* head)
{
    std::vector<BYTE> out;
    CRecordWriter writer(out);
    DWORD n = 0;
    EXPECT_TRUE(writer.DataWriteLoop(head, n)) << writer.LastError().GetString();
    return out;
}

// Copies the terminating null too, while the lengths the tests set beside such texts leave it out:
// "XY" takes three characters here and gets length 2. The array passes to the record it is stored
// in.
wchar_t* Counted(const wchar_t* text)
{
    const std::size_t n = std::wcslen(text);
    auto* out = new wchar_t[n + 1];
    std::wmemcpy(out, text, n + 1);
    return out;
}

// A page with drawing records between records of every kind that has no
// entity: the charts, attribute sheets, code pairs, labelled values, a group
// with members and flag records, rectangles and object frames.
void FillMixedPage(RecordChain& c)
{
    auto* pen = c.Add<LineRecord>(kRecPenMove, 3);
    pen->x = 10;
    pen->y = 20;
    auto* seg = c.Add<LineRecord>(kRecLine, 3);
    seg->x = 110;
    seg->y = 20;
    auto* table = c.Add<TableRecord>(kRecTable, 5);
    table->stepKind = 9;  // the reader keeps the step width of this kind
    table->stepWidth = 4;
    std::wcscpy(table->stepName, L"STEP");
    table->text2 = L"short";
    table->text3 = L"a longer text";
    table->signCounts[1] = 2;
    // Two rows, to match signCounts[1]. The braces zero every byte, so the encoded page is the
    // same on each run, and the single 0x5A below shows whether the content survives.
    table->signLists[1] = new BYTE[2 * kTableRowSize]{};
    table->signLists[1][7] = 0x5A;
    auto* block = c.Add<BlockRecord>(kRecBlock, 5);
    block->commentHeight = 2.5;
    block->block[100] = 9;
    auto* list = c.Add<PointListRecord>(kRecPointList, 6);
    list->pointCount = 2;
    // pointCount counts points, not doubles: two points take four values.
    list->points = new double[4]{1, 2, 3, 4};
    auto* sheet = c.Add<AttributeSheetRecord>(kRecAttributeSheet, 7);
    sheet->number = 77;
    std::wcscpy(sheet->texts[3], L"MOTOR");
    sheet->counted[2] = Counted(L"XY");
    sheet->textLengths[2] = 2;
    auto* codes = c.Add<CodePairRecord>(kRecCodePair, 8);
    std::wcscpy(codes->code1, L"AB");
    std::wcscpy(codes->code2, L"CD");
    auto* labelled = c.Add<LabelledValueRecord>(kRecLabelledValue, 9);
    std::wcscpy(labelled->label, L"LBL");
    labelled->number = 5;
    labelled->text = Counted(L"value");
    labelled->textLength = 5;
    auto* circle = c.Add<CircleRecord>(kRecCircle, 2);
    circle->radius = 30;
    auto* group = c.Add<GroupRecord>(kRecGroup, 10);
    group->x = 5;
    // Made with NewRecord and not with c.Add, which would put it in the page's chain. It belongs
    // to the group's own member list, so page.count does not include it.
    auto* member = static_cast<PointRecord*>(NewRecord(kRecPoint));
    member->layer = 2;
    member->x = 1;
    AppendToList(group->memberHead, group->memberTail, group->memberCount, member);
    group->flags = 0x01;
    group->flagRecords[0] = NewRecord(kRecRectangle);
    group->flagRecords[0]->layer = 3;
    auto* rect = c.Add<RectangleRecord>(kRecRectangle, 11);
    rect->values[2] = 40;
    auto* frame = c.Add<ObjectFrameRecord>(kRecObjectFrame, 1);
    frame->rect[2] = 50;
    std::wcscpy(frame->text, L"frame");
    // Another pen and line after the kept records, so the page has drawing records on both sides
    // of them and a change of order would show.
    auto* pen2 = c.Add<LineRecord>(kRecPenMove, 3);
    pen2->x = 0;
    auto* seg2 = c.Add<LineRecord>(kRecLine, 3);
    seg2->y = 30;
}

}  // namespace

TEST(KeptRecords, APageGivesBackEveryRecordByteForByte)
{
    RecordChain page;
    FillMixedPage(page);
    // Taken before the conversion, straight from the chain the test built.
    const std::vector<BYTE> before = EncodeEntity(page.head);

    CDataMemConv conv;
    OwnedEntities read;
    ASSERT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
    int kept = 0;
    for (CEntity* e : read.Items())
        if (auto* k = dynamic_cast<CKeptRecord*>(e)) {
            ++kept;
            EXPECT_FALSE(k->m_Bytes.empty());
            EXPECT_EQ(e->m_nType, ENTITY_KEPTRECORD);
        }
    // Of the fourteen records on the page, the two pens, two lines and the circle become drawing
    // entities, which leaves nine. The group's member and flag record stay inside the group and
    // are not counted.
    EXPECT_EQ(kept, 9);
    // The drawing records still become entities, in their place.
    const auto items = read.Items();
    // Must stop the test on a mismatch, since the fixed positions below index into the vector. The
    // circle is the ninth record added, so it is item 8.
    ASSERT_EQ(items.size(), 14u);
    EXPECT_NE(dynamic_cast<CMovePen*>(items[0]), nullptr);
    EXPECT_NE(dynamic_cast<CCircle*>(items[8]), nullptr);

    UINT count = 0;
    entity* again = conv.DataStructConvert(&read.list, nullptr, nullptr, nullptr, count, 1, L"", 0);
    ASSERT_NE(again, nullptr);
    const std::vector<BYTE> after = EncodeEntity(again);
    // Equal sizes are required first because the loop indexes both vectors with one counter.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], before[i]) << "first difference at byte " << i;
    conv.FreeStructMemory(again, count);
}

TEST(KeptRecords, ACopyIsTheSameRecord)
{
    RecordChain page;
    FillMixedPage(page);
    CDataMemConv conv;
    OwnedEntities read;
    ASSERT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
    const auto items = read.Items();
    // Item 2 is the table, added after the first pen and line. The cast gives null if it came back
    // as another kind of entity.
    auto* table = dynamic_cast<CKeptRecord*>(items[2]);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_nRecordType, kRecTable);
    EXPECT_EQ(table->m_nLayer, 4);  // record layers are entity layers plus one
    // The copy is a separate entity outside the list, so it needs an owner of its own.
    std::unique_ptr<CEntity> copy(table->Duplicate());
    ASSERT_NE(dynamic_cast<CKeptRecord*>(copy.get()), nullptr);
    EXPECT_TRUE(*static_cast<CKeptRecord*>(copy.get()) == *table);
    // Nothing to draw, nothing a selection filter takes.
    EXPECT_FALSE(copy->IsFilterSafe(0xFFFFFFFFu));
}

TEST(KeptRecords, DamagedBytesFailTheWriteInsteadOfWritingGarbage)
{
    RecordChain page;
    auto* labelled = page.Add<LabelledValueRecord>(kRecLabelledValue, 2);
    labelled->text = Counted(L"value");
    labelled->textLength = 5;
    CDataMemConv conv;
    OwnedEntities read;
    ASSERT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
    ASSERT_EQ(read.list.GetCount(), 1);
    auto* kept = static_cast<CKeptRecord*>(read.list.GetHead());
    // Drops the last three bytes, so the stored bytes end before the record they describe does.
    kept->m_Bytes.resize(kept->m_Bytes.size() - 3);
    // Starts at a value other than zero, so the check below proves that the failing call itself
    // reset the count.
    UINT count = 99;
    // A failure yields no chain at all, so there is nothing to free afterwards.
    EXPECT_EQ(conv.DataStructConvert(&read.list, nullptr, nullptr, nullptr, count, 1, L"", 0), nullptr);
    EXPECT_EQ(count, 0u);
}
