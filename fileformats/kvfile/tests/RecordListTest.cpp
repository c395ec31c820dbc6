/*
 * Tests a linked list of records and the memory its records own. Records come from NewRecord,
 * either in blocks of their own or in an arena, and AppendRecord links them into the list headed
 * by a CDLL_FileRw object. FreeMemory then takes single records out, rewriting neighbouring pen
 * moves and segments where a segment would lose its starting point. Build and Walk make and check
 * such lists by record type. The remaining tests cover default field values, the packing of layer,
 * style and extra values, and how the arena mark behaves when records are copied.
 */
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordArena.h"
#include "fileformats/kvfile/RecordList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

// A list of the given types on an object; pen moves and segments get the
// point (10 * index, index).
std::vector<entity*> Build(CDLL_FileRw& rw, const std::vector<WORD>& types)
{
    rw.StartRecordList();
    // The pointers are kept in list order, so an index into types also picks the record to remove.
    // They don't follow later changes: once FreeMemory has released a record, its entry here
    // dangles.
    std::vector<entity*> records;
    for (size_t i = 0; i < types.size(); ++i) {
        entity* r = NewRecord(types[i]);
        if (types[i] <= kRecLine) {
            static_cast<LineRecord*>(r)->x = 10.0 * static_cast<double>(i);
            static_cast<LineRecord*>(r)->y = static_cast<double>(i);
        }
        rw.AppendRecord(r);
        records.push_back(r);
    }
    return records;
}

// The types along the list, checking every link both ways.
std::vector<WORD> Walk(const CDLL_FileRw& rw)
{
    std::vector<WORD> types;
    // The first record points back to a marker, not to null, so the check starts from that marker.
    entity* expectedPrev = ListHeadMark();
    entity* last = nullptr;
    for (entity* r = rw.RecordHead; r; r = r->next) {
        EXPECT_EQ(r->prev, expectedPrev);
        types.push_back(r->type);
        expectedPrev = r;
        last = r;
    }
    // For an empty list the loop never runs and last stays null, so the tail must be null as well.
    EXPECT_EQ(rw.RecordTail, last);
    EXPECT_EQ(rw.RecordCount, types.size());
    return types;
}

}  // namespace

TEST(RecordListTest, AppendMarksTheFirstRecordAndClearsMarks)
{
    CDLL_FileRw rw;
    EXPECT_EQ(rw.RecordHead, nullptr);
    EXPECT_EQ(rw.RecordCount, 0u);
    entity* a = NewRecord(kRecText);
    entity* b = NewRecord(kRecCircle);
    // Both marks start non-zero, so the later checks for 0 can only pass if AppendRecord resets
    // them.
    a->mark = 5;
    b->mark = -1;
    b->next = a;  // stale links are overwritten
    rw.AppendRecord(a);
    EXPECT_EQ(a->prev, ListHeadMark());
    // The marker itself must be non-null, which lets a null prev be told apart from that of a
    // list's first record.
    EXPECT_NE(a->prev, nullptr);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(a->mark, 0);
    rw.AppendRecord(b);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(b->mark, 0);
    EXPECT_EQ(Walk(rw), (std::vector<WORD>{kRecText, kRecCircle}));
    FreeRecordList(rw.RecordHead);
}

TEST(RecordListTest, FreeMemoryKeepsEverySegmentWithAStart)
{
    // Types are written as bare numbers: 0 is a pen move, 1 a segment, and larger ones are other
    // records. The remove field is an index into types, and after is the sequence expected once
    // FreeMemory has run.
    struct Case {
        const char* what;
        std::vector<WORD> types;
        size_t remove;
        std::vector<WORD> after;
        int result;
    };
    // A segment needs the record before it as its start. Removing index 2 from {0, 1, 1, 1}
    // therefore leaves a pen move in its place, so the segment at index 3 still has a start.
    // Removing the only segment of a run takes its pen move along, as nothing would be drawn from
    // it. A segment that directly follows a record of another kind is left where it is.
    const Case cases[] = {
        {"segment between segments turns into a pen move", {0, 1, 1, 1}, 2, {0, 1, 0, 1}, 1},
        {"first segment of a run gives its point to the pen move", {0, 1, 1}, 1, {0, 1}, 1},
        {"segment after another record before a segment stays", {10, 1, 1}, 1, {10, 1, 1}, 0},
        {"last segment after a segment goes", {0, 1, 1}, 2, {0, 1}, 1},
        {"segment after a segment before another record goes", {0, 1, 1, 10}, 2, {0, 1, 10}, 1},
        {"only segment goes with its pen move", {0, 1}, 1, {}, 2},
        {"only segment goes with its pen move between records", {10, 0, 1, 21}, 2, {10, 21}, 2},
        {"lone segment after another record stays", {10, 1}, 1, {10, 1}, 0},
        {"other records simply go", {0, 1, 10, 2}, 2, {0, 1, 2}, 1},
        {"the head goes and the next record heads the list", {10, 21}, 0, {21}, 1},
        {"the tail goes", {10, 21}, 1, {10}, 1},
        {"a pen move goes alone", {0, 2}, 0, {2}, 1},
        {"a segment heading its list starts the next one", {1, 1}, 0, {0, 1}, 1},
        {"a lone segment heading its list goes", {1, 20}, 0, {20}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDLL_FileRw rw;
        std::vector<entity*> records = Build(rw, c.types);
        entity* victim = records[c.remove];
        // The point is read before the call, because the victim may no longer exist afterwards.
        const double victimX = victim->type <= kRecLine ? static_cast<LineRecord*>(victim)->x : 0.0;
        // FreeMemory changes RecordCount, so the old count has to be saved first.
        const unsigned before = rw.RecordCount;
        rw.FreeMemory(victim, rw.RecordCount);
        EXPECT_EQ(Walk(rw), c.after);
        const int removed = static_cast<int>(before - rw.RecordCount);
        // A result of 0 demands an unchanged count. Otherwise the drop equals the difference in
        // list lengths: 4 - 4 = 0 where a segment turns into a pen move, 2 - 0 = 2 where a lone
        // segment goes with its pen move.
        EXPECT_EQ(removed, c.result == 0 ? 0 : static_cast<int>(c.types.size() - c.after.size()));
        if (c.after.empty()) {
            EXPECT_EQ(rw.RecordHead, nullptr);
        }
        // Build gave the pen move x = 0 and the removed segment at index 1 x = 10. The head must
        // now hold 10, so that the remaining segment starts where it did before.
        if (c.types == std::vector<WORD>{0, 1, 1} && c.remove == 1) {
            EXPECT_EQ(static_cast<LineRecord*>(rw.RecordHead)->x, victimX);
        }
        FreeRecordList(rw.RecordHead);
    }
}

TEST(RecordListTest, FreeMemoryReleasesEverythingARecordOwns)
{
    // Run under the leak checker: every buffer below must be released, the
    // records in blocks of their own or in a page's arena, which then frees
    // their room itself.
    for (const bool inArena : {false, true}) {
        SCOPED_TRACE(inArena ? "in an arena" : "own blocks");
        // Declared outside the record loop's reach but inside each pass, the arena outlives the
        // records, which are all released before the pass ends.
        CRecordArena pageArena;
        CRecordArena* const arena = inArena ? &pageArena : nullptr;
        CDLL_FileRw rw;
        rw.StartRecordList();
        auto add = [&](WORD type) {
            entity* r = NewRecord(type, arena);
            rw.AppendRecord(r);
            return r;
        };
        // The buffer includes the terminator, while the length fields set below count only the
        // characters: L"ab" takes three wchar_t and has length 2.
        auto text = [](const wchar_t* s) {
            const size_t n = std::wcslen(s);
            auto* buffer = new wchar_t[n + 1];
            std::wmemcpy(buffer, s, n + 1);
            return buffer;
        };

        auto* symbol = static_cast<SymbolRecord*>(add(kRecSymbol));
        symbol->nameLength = 3;
        // The name comes from malloc and the entries from new[], so the release must pair each
        // with its own counterpart, free and delete[].
        symbol->name = static_cast<char*>(std::malloc(4));
        std::memcpy(symbol->name, "K01", 4);
        symbol->entryCount = 2;
        symbol->entries = new std::uint32_t[2]{1, 2};

        auto* table = static_cast<TableRecord*>(add(kRecTable));
        table->signCounts[0] = 1;
        table->signLists[0] = new BYTE[kTableRowSize]{};
        table->signCounts[9] = 2;
        table->signLists[9] = new BYTE[2 * kTableRowSize]{};
        // This text needs a heap block of its own, which is released only if the member's
        // destructor runs, even when the record's room belongs to an arena.
        table->text2 = L"a longer text than fits a small string buffer";

        auto* sheet = static_cast<AttributeSheetRecord*>(add(kRecAttributeSheet));
        sheet->textLengths[5] = 2;
        sheet->counted[5] = text(L"ab");

        auto* labelled = static_cast<LabelledValueRecord*>(add(kRecLabelledValue));
        labelled->textLength = 1;
        labelled->text = text(L"x");

        auto* memo = static_cast<MemoRecord*>(add(kRecMemo));
        memo->strokeCount = 2;
        memo->strokes = new MemoStroke[2]{};
        // Ownership is nested here: the record owns the strokes, and the second stroke owns its
        // values, two for each of its 3 points.
        memo->strokes[1].pointCount = 3;
        memo->strokes[1].values = new std::int32_t[6]{};

        auto* group = static_cast<GroupRecord*>(add(kRecGroup));
        // Members hang on the group's own list and never enter rw's count, so they must be
        // released together with the group.
        DWORD members = 0;
        AppendToList(group->memberHead, group->memberTail, members, NewRecord(kRecPenMove, arena));
        auto* memberText = static_cast<TextRecord*>(NewRecord(kRecText, arena));
        memberText->textLength = 2;
        memberText->text = text(L"T1");
        AppendToList(group->memberHead, group->memberTail, members, memberText);
        group->memberCount = members;
        // Bits 0 and 2 are set, matching the two slots of flagRecords filled below.
        group->flags = 0x5;
        group->flagRecords[0] = NewRecord(kRecPoint, arena);
        group->flagRecords[2] = NewRecord(kRecRectangle, arena);

        auto* raised = static_cast<RaisedMarkRecord*>(add(kRecRaisedMark));
        // The owned text record has a buffer of its own, so releasing the outer record must go two
        // levels down.
        raised->text = static_cast<TextRecord*>(NewRecord(kRecText, arena));
        raised->text->textLength = 1;
        raised->text->text = text(L"R");

        auto* block = static_cast<ByteBlockRecord*>(add(kRecByteBlock));
        block->byteCount = 5000;
        block->bytes = new BYTE[5000]{};

        auto* dim = static_cast<DimensionRecord*>(add(kRecDimension));
        dim->pointCount = 2;
        dim->points = new double[4]{};
        dim->text = static_cast<TextRecord*>(NewRecord(kRecText, arena));
        dim->text->textLength = 3;
        dim->text->text = text(L"100");

        auto* poly = static_cast<PolylineRecord*>(add(kRecPaint));
        poly->pointCount = 1;
        poly->points = new double[2]{};

        auto* circular = static_cast<CircularTextRecord*>(add(kRecCircularText));
        circular->textLength = 1;
        circular->text = text(L"C");
        circular->arrayCount = 1;
        circular->array = new double[2]{};

        auto* placed = static_cast<PlacedItemBRecord*>(add(kRecPlacedItemB));
        placed->textLength = 1;
        placed->text = text(L"P");

        const unsigned total = rw.RecordCount;
        unsigned released = 0;
        while (rw.RecordHead) {
            // Each call must report exactly one record, even for the group with its members. The
            // assertion also ends the test if a head is refused, as the loop would otherwise never
            // finish.
            ASSERT_EQ(rw.FreeMemory(rw.RecordHead, rw.RecordCount), 1);
            ++released;
        }
        EXPECT_EQ(released, total);
        EXPECT_EQ(rw.RecordCount, 0u);
    }
}

TEST(RecordListTest, NewRecordsCarryTheirTypesDefaults)
{
    auto* symbol = static_cast<SymbolRecord*>(NewRecord(kRecSymbol));
    for (double corner : symbol->area)
        EXPECT_EQ(corner, -1.0);
    EXPECT_EQ(symbol->name, nullptr);
    auto* text = static_cast<TextRecord*>(NewRecord(kRecText));
    EXPECT_EQ(text->style, 10);
    EXPECT_EQ(text->text, nullptr);
    FreeRecord(symbol);
    FreeRecord(text);
    // Type numbers have gaps, and NewRecord answers them with null, so a caller passing an
    // unchecked type must test the result before using it.
    for (WORD invalid : {5, 7, 14, 60, 62, 112, 203})
        EXPECT_EQ(NewRecord(invalid), nullptr) << invalid;
}

TEST(RecordListTest, LayerStyleAndExtraHelpers)
{
    // Layers run from 1 to 256, and 256 is stored as 0; the loop checks that each layer survives
    // the round trip.
    EXPECT_EQ(CDLL_FileRw::LayerMemSet(0), 256u);
    EXPECT_EQ(CDLL_FileRw::LayerDataSet(256), 0);
    for (unsigned layer = 1; layer <= 256; ++layer)
        EXPECT_EQ(CDLL_FileRw::LayerMemSet(CDLL_FileRw::LayerDataSet(layer)), layer);

    // Style goes into the high four bits and the other value into the low four, each cut to four
    // bits: 18 becomes 2, giving 0x32, and 17 becomes 1, giving 0x11.
    EXPECT_EQ(CDLL_FileRw::LstandEtcDataSet(3, 18), 0x32);
    EXPECT_EQ(CDLL_FileRw::LstandEtcDataSet(15, 15), 0xFF);
    EXPECT_EQ(CDLL_FileRw::LstandEtcDataSet(17, 1), 0x11);
    short style = 0, etc = 0;
    CDLL_FileRw::LstandEtcMemSet(style, etc, 0xA7);
    EXPECT_EQ(style, 10);
    EXPECT_EQ(etc, 7);

    simple record{};
    // Layers outside 1 to 256 fall back to 1, while both ends of the range stay as they are.
    for (auto [layer, repaired] : {std::pair{0u, 1u}, {257u, 1u}, {256u, 256u}, {5u, 5u}, {1u, 1u}}) {
        record.layer = layer;
        CDLL_FileRw::DataAid(&record);
        EXPECT_EQ(record.layer, repaired) << layer;
    }

    // The bytes are read as signed, so 0xFF becomes -1 and 0x80 becomes -128.
    const char stored[4] = {'\xFF', 0x05, '\x80', 0x7F};
    CDLL_FileRw::ExtraMemSeting(&record, stored, 4);
    EXPECT_EQ(record.extra[0], -1);
    EXPECT_EQ(record.extra[2], -128);
    EXPECT_EQ(record.extra[3], 127);
    char out[6] = {9, 9, 9, 9, 9, 9};
    CDLL_FileRw::ExtraDataSet(&record, out, 6);  // only the four values exist
    EXPECT_EQ(std::memcmp(out, stored, 4), 0);
    EXPECT_EQ(out[4], 9);
    // The first two values, -1 and 5 until now, are cleared while the third keeps -128. This has
    // to follow the copy back into out, which expects the original values.
    CDLL_FileRw::ExtraSet2(&record);
    EXPECT_EQ(record.extra[0], 0);
    EXPECT_EQ(record.extra[1], 0);
    EXPECT_EQ(record.extra[2], -128);
}

// A record made in an arena is marked so; its copies (a definition copied
// for a dimension, a record copied whole) are not, and are freed as records
// of their own, before or after the arena goes.
TEST(RecordListTest, CopiesOfArenaRecordsAreTheirOwn)
{
    // Both pointers live outside the inner block, so the copies can be checked and freed after the
    // arena is destroyed.
    auto* copyOfLine = static_cast<LineRecord*>(nullptr);
    dimension2* copyOfDefinition = nullptr;
    {
        CRecordArena arena;
        auto* line = static_cast<LineRecord*>(NewRecord(kRecLine, &arena));
        auto* definition = static_cast<dimension2*>(NewRecord(kRecDimension2, &arena));
        ASSERT_TRUE(line && definition);
        EXPECT_TRUE(line->inArena.set);
        EXPECT_TRUE(definition->inArena.set);
        EXPECT_GT(arena.BytesHeld(), 0u);
        line->x = 4.0;
        definition->pointCount = 1;
        definition->points = new double[2]{1.0, 2.0};
        // The copy gets a block from new, so it must not inherit the mark of a record whose room
        // belongs to the arena.
        copyOfLine = new LineRecord(*line);
        copyOfDefinition = CopyDefinition(*definition);
        // Assigned over a record of the arena, the record stays in it.
        *line = *copyOfLine;
        EXPECT_TRUE(line->inArena.set);
        FreeRecord(line);
        // The original's points are released here, so the value 2.0 read from the copy later shows
        // that CopyDefinition gave it an array of its own.
        FreeRecord(definition);
        entity* plain = NewRecord(kRecLine);
        EXPECT_FALSE(plain->inArena.set);
        FreeRecord(plain);
    }
    ASSERT_TRUE(copyOfLine && copyOfDefinition);
    EXPECT_FALSE(copyOfLine->inArena.set);
    EXPECT_FALSE(copyOfDefinition->inArena.set);
    EXPECT_EQ(copyOfLine->x, 4.0);
    ASSERT_NE(copyOfDefinition->points, nullptr);
    EXPECT_EQ(copyOfDefinition->points[1], 2.0);
    FreeRecord(copyOfLine);
    FreeRecord(copyOfDefinition);
}
