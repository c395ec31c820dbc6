// Records left whole by a cut come back as deep copies: the input and the
// result are freed apart, and the sanitizer sees no double free or leak.
#include "outside/areacut/Cutoff.h"
#include "outside/areacut/RecordCopy.h"
#include "outside/areacut/tests/AreaRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The copy includes the terminator and comes from new[]; the record it is assigned to takes
// ownership.
wchar_t* NewWide(const wchar_t* text)
{
    const std::size_t n = std::wcslen(text);
    auto* buffer = new wchar_t[n + 1];
    std::wmemcpy(buffer, text, n + 1);
    return buffer;
}

// Makes a text record on no page list, for records that own another record through a pointer or a
// member list.
TextRecord* NewText(const wchar_t* text)
{
    auto* t = static_cast<TextRecord*>(NewRecord(kRecText));
    t->textLength = static_cast<int>(std::wcslen(text));
    t->text = NewWide(text);
    return t;
}

// One record of every kind that owns buffers, all far from the cut.
void AddOwningRecords(AreaRecords& page)
{
    auto* dim = page.Add<DimensionRecord>(kRecDimension);
    dim->pointCount = 2;
    dim->points = new double[4]{500, 500, 600, 500};
    dim->text = NewText(L"100");
    // The first link of a chain owns the definition it was read from.
    dimension2 definition{};
    definition.type = kRecDimension2;
    definition.kind = 5;
    definition.pointCount = 2;
    double points[4] = {500, 500, 600, 500};
    definition.points = points;
    // The definition and its points are locals of this function, so the record is given a copy
    // instead of their addresses.
    dim->chainDefinition = CopyDefinition(definition);
    dim->chainLength = 1;
    auto* circular = page.Add<CircularTextRecord>(kRecCircularText);
    circular->x = circular->y = 500;
    circular->textLength = 2;
    circular->text = NewWide(L"ab");
    circular->arrayCount = 1;
    circular->array = new double[2]{1, 2};
    auto* table = page.Add<TableRecord>(kRecTable);
    table->signCounts[2] = 2;
    // Two rows in one block; the first byte is 7 and the rest are zero. The 7 is looked for again
    // in the copy once the page is gone.
    table->signLists[2] = new BYTE[2 * kTableRowSize]{7};
    table->text2 = L"t2";
    auto* sheet = page.Add<AttributeSheetRecord>(kRecAttributeSheet);
    sheet->textLengths[4] = 3;
    sheet->counted[4] = NewWide(L"xyz");
    auto* memo = page.Add<MemoRecord>(kRecMemo);
    memo->values[0] = memo->values[1] = memo->values[2] = memo->values[3] = 900;
    memo->strokeCount = 2;
    memo->strokes = new MemoStroke[2]{};
    // Only the second stroke gets an array of its own, one point held as two numbers, so a copy
    // has to go two levels deep: the strokes, then their values.
    memo->strokes[1].pointCount = 1;
    memo->strokes[1].values = new std::int32_t[2]{3, 4};
    auto* raised = page.Add<RaisedMarkRecord>(kRecRaisedMark);
    raised->values[0] = raised->values[2] = 800;
    raised->text = NewText(L"UP");
    auto* group = page.Add<GroupRecord>(kRecGroup);
    for (int i = 0; i < 2; ++i) {
        auto* member = static_cast<TextRecord*>(NewText(i ? L"m2" : L"m1"));
        // Members hang on the group's own list and do not add to the page's count, so the group
        // passes through the cut as one record.
        AppendToList(group->memberHead, group->memberTail, group->memberCount, member);
    }
    group->flags = 1;
    // This record is reached only through flagRecords, not through the member list, so copying the
    // members alone would miss it.
    group->flagRecords[0] = NewText(L"flag");
    auto* bytes = page.Add<ByteBlockRecord>(kRecByteBlock);
    bytes->byteCount = 3;
    bytes->bytes = new BYTE[3]{1, 2, 3};
    page.Poly(kRecPaint, {500, 500, 510, 500, 505, 510});
    auto* oval = page.Circle(700, 700, 20);
    oval->pointCount = 1;
    oval->points = new double[2]{10, 0.5};
    page.Symbol(650, 650, "SYM");
}

}  // namespace

TEST(CutoffOwnership, WholeRecordsComeBackAsDeepCopies)
{
    // Held by pointer so that the page can be destroyed halfway through the test, before the
    // copies are read.
    auto page = std::make_unique<AreaRecords>();
    page->Run({{0, 5}, {20, 5}});  // the one record the cut reaches
    AddOwningRecords(*page);
    CCutoff cut;
    // The box spans x from 5 to 15, so the line from 0 to 20 leaves stubs 0-5 and 15-20 in the
    // kept list, while the middle goes to m_pCopy.
    entity* kept = cut.CutoffRect(CDoubleRect(5, 0, 15, 10), page->head, page->count, 0, 1, 0, 0);
    ASSERT_NE(kept, nullptr);
    std::string types;
    for (const entity* r = kept; r; r = r->next)
        types += std::to_string(r->type) + " ";
    // The first four types are the two stubs, each a pen move and a segment; the other eleven are
    // the owning records in the order they were added.
    EXPECT_EQ(types, "0 1 0 1 13 11 30 50 61 111 110 202 8 2 20 ");
    // The input goes first; the copies must stand on their own.
    page.reset();
    const entity* r = kept;
    // Steps over the four stub records to the dimension. Each later double step skips one record:
    // to the table, the memo and then the group.
    for (int i = 0; i < 4; ++i)
        r = r->next;
    EXPECT_EQ(std::wstring(static_cast<const DimensionRecord*>(r)->text->text), L"100");
    r = r->next->next;
    EXPECT_EQ(static_cast<const TableRecord*>(r)->signLists[2][0], 7);
    EXPECT_EQ(static_cast<const TableRecord*>(r)->text2, CString(L"t2"));
    r = r->next->next;
    EXPECT_EQ(static_cast<const MemoRecord*>(r)->strokes[1].values[1], 4);
    r = r->next->next;
    const auto* group = static_cast<const GroupRecord*>(r);
    ASSERT_EQ(group->memberCount, 2u);
    EXPECT_EQ(std::wstring(static_cast<const TextRecord*>(group->memberTail)->text), L"m2");
    EXPECT_EQ(std::wstring(static_cast<const TextRecord*>(group->flagRecords[0])->text), L"flag");
    // The kept records and the inside pieces are separate chains, and the test has to free both.
    FreeRecordList(kept);
    FreeRecordList(cut.m_pCopy);
}

TEST(CutoffOwnership, CopyOfEveryRecordKind)
{
    AreaRecords page;
    AddOwningRecords(page);
    for (const entity* r = page.head; r; r = r->next) {
        entity* copy = AreacutCopyRecord(r);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->type, r->type);
        // The source usually has neighbours on the page; a link carried over would lead from the
        // copy back into the page's list.
        EXPECT_EQ(copy->next, nullptr);
        EXPECT_EQ(copy->prev, nullptr);
        FreeRecord(copy);
    }
    entity unknown{};
    unknown.type = 99;
    EXPECT_EQ(AreacutCopyRecord(&unknown), nullptr);
    EXPECT_EQ(AreacutCopyRecord(nullptr), nullptr);
}
