/*
 * Checks how records are coded to bytes and read back, with the byte layout as the fixed point.
 * Tests build a record list, turn it into bytes with CRecordWriter, and feed those bytes through a
 * scratch file, CDrawingFile and CPageStream to CRecordReader. Lists are compared by coding them
 * again, as equal bytes mean equal stored fields whatever the pointers are. Further tests cover
 * what the reader repairs, drops or refuses, what the writer refuses, records that cross clusters,
 * nested groups and selections.
 */
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordArena.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "DrawingTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <string>

namespace {

// Codes the whole list into one run of bytes. The count handed back is that of the records really
// written, which is lower than the list's when the writer leaves some out, so a test that must
// read such bytes takes its record count from here. A failure is reported but does not stop the
// caller, who then gets whatever bytes there are.
std::vector<BYTE> Encode(const entity* head, DWORD* written = nullptr)
{
    std::vector<BYTE> out;
    CRecordWriter writer(out);
    DWORD n = 0;
    EXPECT_TRUE(writer.DataWriteLoop(head, n)) << writer.LastError().GetString();
    if (written)
        *written = n;
    return out;
}

// Decodes count records from bytes, laid out as a plain stream in a file.
struct Decoded {
    // The records read, which stay here for the test to inspect; result is 1 after a full read and
    // 0 after a failure, with the reason in error.
    TestList list;
    int result = 0;
    CString error;
};

// Results go to a parameter because the ASSERT macros need a function returning void. The cluster
// length decides where the stream's boundaries fall, not what the bytes say, so the same bytes can
// be read with several lengths. On a failed ASSERT, out keeps its result of 0.
void Decode(const std::vector<BYTE>& bytes, unsigned count, Decoded& out, int option = 0,
            const RecordReadModes& modes = {}, int clusterLength = 1024)
{
    ScratchFolder folder;
    PutFileBytes(folder.Native("s"), bytes);
    CDrawingFile file;
    ASSERT_TRUE(file.OpenRead(folder.File("s")));
    CPageStream stream;
    // Empty input never reaches the stream: it counts as success only if no records were asked
    // for.
    if (bytes.empty()) {
        out.result = count == 0;
        return;
    }
    ASSERT_TRUE(stream.OpenContiguous(file, 0, clusterLength));
    CRecordReader reader(stream, option, modes);
    out.result = reader.ReadRecords(count, out.list.head, out.list.tail, out.list.count);
    out.error = reader.LastError();
}

// Codes a single record without walking its next pointer, so a record can stay linked in its list
// while its bytes are compared.
std::vector<BYTE> EncodeOne(const entity* record)
{
    std::vector<BYTE> out;
    CRecordWriter writer(out);
    EXPECT_TRUE(writer.DataBufSet(record)) << writer.LastError().GetString();
    return out;
}

// Reads bytes as a page read that keeps its bytes does, and checks that every
// record of a kind that decodes alone got the place of its bytes, and that
// those bytes decode alone (a segment as the pen move of its body) to a
// record that codes as the one read within the page, repairs and all.
void ExpectKeptBytesDecodeAlone(const std::vector<BYTE>& bytes, unsigned count)
{
    ScratchFolder folder;
    PutFileBytes(folder.Native("s"), bytes);
    CDrawingFile file;
    ASSERT_TRUE(file.OpenRead(folder.File("s")));
    std::vector<BYTE> captured;
    CPageStream stream;
    stream.CaptureInto(&captured);
    ASSERT_TRUE(stream.OpenContiguous(file, 0, 1024));
    std::vector<KvRecordSpan> spans;
    RecordReadModes modes;
    modes.spans = &spans;
    CRecordReader reader(stream, 0, modes);
    TestList read;
    ASSERT_EQ(reader.ReadRecords(count, read.head, read.tail, read.count), 1) << reader.LastError().GetString();
    // Spans are expected in list order, one for each record that decodes alone. The index
    // therefore moves only for those types, and the check after the loop shows that no other
    // record was given a span.
    std::size_t next = 0;
    for (const entity* r = read.head; r; r = r->next) {
        if (!CRecordReader::DecodesAlone(r->type))
            continue;
        SCOPED_TRACE(r->type);
        ASSERT_LT(next, spans.size());
        const KvRecordSpan& span = spans[next++];
        ASSERT_EQ(span.record, r);
        // The position counts from the start of the captured bytes, not from a cluster, so the
        // range is checked against their size before it is copied.
        ASSERT_LE(std::size_t(span.at) + span.length, captured.size());
        std::vector<BYTE> alone(captured.begin() + span.at, captured.begin() + span.at + span.length);
        ASSERT_EQ(alone[0], r->type);
        // A segment without a start point before it is dropped by the reader, so it could not be
        // read alone. Pen move and segment share the same 24-byte body, which makes changing the
        // type byte enough; the real type is put back on the decoded record before the two are
        // compared.
        if (r->type == kRecLine)
            alone[0] = kRecPenMove;
        CPageStream one;
        ASSERT_TRUE(one.OpenBytes(alone.data(), alone.size()));
        CRecordReader aloneReader(one, 0);
        TestList decoded;
        ASSERT_EQ(aloneReader.ReadRecords(1, decoded.head, decoded.tail, decoded.count), 1);
        ASSERT_EQ(decoded.count, 1u);
        // No bytes may be left over: a span that is too long would otherwise decode just as well.
        EXPECT_EQ(one.Remaining(), 0u);
        decoded.head->type = r->type;
        EXPECT_EQ(EncodeOne(decoded.head), EncodeOne(r));
    }
    EXPECT_EQ(next, spans.size());
}

// Coordinates are x and y in turn, so a record with a pointCount of 2 needs four values. The array
// comes from new[] and is handed to the record; the tests do not free it themselves.
double* Points(std::initializer_list<double> values)
{
    auto* p = new double[values.size()];
    std::copy(values.begin(), values.end(), p);
    return p;
}

// One value expected at a byte position. A double holds every 8, 16 and 32-bit integer exactly, so
// one member serves all widths.
struct Check {
    int pos;
    int width;  // 1 byte, -1 signed byte, 2 i16, 4 u32, 8 double
    double value;
};

// A width of 4 is read unsigned, so a stored -3 is expected as 0xFFFFFFFD. Any width not listed is
// read as a double, and the caller must keep the position within the record.
double ValueAt(const std::vector<BYTE>& b, const Check& c)
{
    switch (c.width) {
    case 1: return b[static_cast<std::size_t>(c.pos)];
    case -1: return static_cast<signed char>(b[static_cast<std::size_t>(c.pos)]);
    case 2: return ReadLe16(b.data() + c.pos);
    case 4: return ReadLeU32(b.data() + c.pos);
    default: return ReadLeDouble(b.data() + c.pos);
    }
}

// The size and the positions concern the last record only, because build may have to put others
// before it: a segment needs a pen move to be kept when read.
struct Case {
    const char* name;
    std::function<void(TestList&)> build;
    std::size_t size;  // bytes of the last record
    std::vector<Check> checks;  // positions within the last record
};

// Each case is checked three ways: chosen bytes against the layout, the whole list after a round
// trip, and the same round trip with the records made in an arena. A new record type needs an
// entry here, with at least its variable parts filled so that their counts and positions are
// covered.
TEST(RecordCodecTest, EveryTypeHasItsExactLayoutAndReadsBackTheSame)
{
    const Case cases[] = {
        {"pen move and segment",
         [](TestList& l) {
             auto* m = l.Add<LineRecord>(kRecPenMove);
             m->x = 1;
             auto* s = l.Add<LineRecord>(kRecLine);
             // The layer is stored in one byte, so 256 becomes 0. It must not come back as layer
             // 0, which the writer stores as 1: coding the list again would then give other bytes.
             s->layer = 256;
             s->attr = -2;
             // Style and lineEtc share byte 3, four bits each: 3 and 1 make 0x31.
             s->style = 3;
             s->lineEtc = 1;
             s->extra[3] = -1;
             s->x = 10.5;
             s->y = -20.25;
         },
         24,
         {{0, 1, 1}, {1, 1, 0}, {2, -1, -2}, {3, 1, 0x31}, {7, -1, -1}, {8, 8, 10.5}, {16, 8, -20.25}}},
        {"circle",
         [](TestList& l) {
             auto* c = l.Add<CircleRecord>(kRecCircle);
             // In a circle the low half of byte 3 comes from extra[3], so style 2 and 5 make 0x25,
             // while extra[1] has byte 5 to itself.
             c->style = 2;
             c->extra[1] = 1;
             c->extra[3] = 5;
             c->x = 3;
             c->y = 4;
             c->radius = 50;
         },
         31,
         {{3, 1, 0x25}, {5, -1, 1}, {7, 8, 3}, {15, 8, 4}, {23, 8, 50}}},
        {"arc",
         [](TestList& l) {
             auto* a = l.Add<ArcRecord>(kRecArc);
             a->radius = 7;
             a->startAngle = 0.5;
             a->sweepAngle = 1.25;
         },
         47,
         {{23, 8, 7}, {31, 8, 0.5}, {39, 8, 1.25}}},
        {"polyline",
         [](TestList& l) {
             auto* p = l.Add<PolylineRecord>(kRecPolyline);
             p->x = 1;
             // Each point takes two doubles, 16 bytes, so two points add 32 to the fixed 26. The y
             // of the second is the last value, at 26 + 24 = 50.
             p->pointCount = 2;
             p->points = Points({1, 2, 3, 4});
         },
         26 + 32,
         {{8, 8, 1}, {24, 2, 2}, {26, 8, 1}, {50, 8, 4}}},
        {"paint",
         [](TestList& l) {
             auto* p = l.Add<PolylineRecord>(kRecPaint);
             p->pointCount = 1;
             p->points = Points({5, 6});
         },
         26 + 16,
         {{0, 1, 8}, {24, 2, 1}, {34, 8, 6}}},
        {"value pair",
         [](TestList& l) {
             auto* v = l.Add<ValuePairRecord>(kRecValuePair);
             v->values[0] = 100;
             v->values[1] = 200;
         },
         24,
         {{8, 8, 100}, {16, 8, 200}}},
        {"text",
         [](TestList& l) {
             auto* t = l.Add<TextRecord>(kRecText);
             t->attr = 1;
             t->textMode = -1;
             // Byte 4 is shared: textFrame 2 in the upper half and extra[3] in the lower give
             // 0x23.
             t->textFrame = 2;
             t->extra[3] = 3;
             t->extra[2] = -4;
             t->style = 12;
             t->x = 1.5;
             t->y = 2.5;
             t->height = 35;
             t->angle = 90;
             t->textSlant = -15;
             t->textWidthRatio = 0.8;
             t->textPitchRatio = 0.1;
             t->text = NewText(L"SW1 ＡＢ");
             // The member counts characters, the file counts bytes. Four single-byte characters
             // and two full-width ones make 6 characters but 4 + 2 * 2 = 8 bytes, which is the
             // count at 48, and the first full-width character starts at 50 + 4 = 54.
             t->textLength = 6;
         },
         50 + 8,
         {{3, -1, -1}, {4, 1, 0x23}, {7, -1, -4}, {8, 2, 12}, {10, 8, 1.5}, {26, 2, 35}, {28, 2, 90}, {30, 2, -15},
          {32, 8, 0.8}, {40, 8, 0.1}, {48, 2, 8}, {54, 1, 0x82}}},
        {"circular text",
         [](TestList& l) {
             auto* t = l.Add<CircularTextRecord>(kRecCircularText);
             t->height = 10;
             t->extra[2] = 200;
             t->values[4] = 9;
             t->text = NewText(L"AB");
             t->textLength = 2;
         },
         90 + 2,
         {{7, 1, 200}, {26, 2, 10}, {80, 8, 9}, {88, 2, 2}, {90, 1, 'A'}}},
        {"symbol",
         [](TestList& l) {
             auto* s = l.Add<SymbolRecord>(kRecSymbol);
             s->style = 1;
             s->extra[2] = 2;
             s->extra[0] = 3;
             s->extra[1] = -5;
             s->extra[3] = 300;
             s->x = 10;
             s->symbolValue = 7;
             s->symbolValue2 = -8;
             s->symbolKind = -1;
             s->symbolValue3 = 0.5;
             // The name is a byte string from malloc, while the entries beside it come from new[];
             // each must be released in the matching way. Its terminator is copied into the record
             // but not written: only nameLength bytes, 3 here, go between the fixed 41 bytes and
             // the entries.
             s->name = static_cast<char*>(std::malloc(4));
             std::memcpy(s->name, "RY1", 4);
             s->nameLength = 3;
             s->entryCount = 1;
             s->entries = new std::uint32_t[1]{0x01020304};
         },
         41 + 3 + 4,
         {{3, 1, 0x12}, {4, -1, 3}, {5, -1, -5}, {6, 2, 300}, {8, 8, 10}, {24, 2, 7}, {26, 2, -8}, {28, -1, -1},
          {29, 8, 0.5}, {37, 2, 3}, {39, 2, 1}, {41, 1, 'R'}, {44, 4, 0x01020304}}},
        {"point",
         [](TestList& l) {
             auto* p = l.Add<PointRecord>(kRecPoint);
             p->x = -1;
             p->y = 2;
         },
         24,
         {{0, 1, 21}, {8, 8, -1}, {16, 8, 2}}},
        {"table",
         [](TestList& l) {
             auto* t = l.Add<TableRecord>(kRecTable);
             t->x = 1;
             t->y = 2;
             t->branchOffset = 3;
             t->stepWidth = 4;
             t->stepLength = 5;
             t->stepKind = 9;
             t->lineKind = 2;
             t->sideFlag = 1;
             t->leftLinkFlag = 1;
             t->linkNumber = -1;
             t->loopLabel = 3;
             SetFixed(t->stepName, L"TABLE");
             t->value6 = 6;
             t->text2 = L"short";
             t->text3 = L"longer text";
             t->signCounts[2] = 2;
             // The rows follow the fixed 394 bytes. Two rows of kTableRowSize make the 440 bytes
             // added to the size, and their count stands at 378. The other lists are empty and
             // take no room, so this list starts right at 394.
             t->signLists[2] = new BYTE[2 * kTableRowSize]{};
             t->signLists[2][0] = 0xAB;
         },
         394 + 440,
         {{8, 8, 1}, {16, 8, 2}, {24, 8, 3}, {32, 8, 4}, {40, 8, 5}, {48, 1, 9}, {49, 1, 2}, {50, 1, 1}, {51, 1, 1},
          {52, -1, -1}, {53, 1, 3}, {54, 1, 'T'}, {310, 8, 6}, {318, 1, 's'}, {329, 1, 'l'}, {378, 2, 2}, {394, 1, 0xAB}}},
        {"block",
         [](TestList& l) {
             auto* b = l.Add<BlockRecord>(kRecBlock);
             b->x = 1;
             b->y = 2;
             b->commentEndX = 3;
             b->value4 = 4;
             b->commentHeight = 5;
             // The last byte checked in the block lies at 48 + 219 = 267, and the byte after it
             // must be 0, which shows where the block ends.
             b->block[219] = 7;
         },
         300,
         {{8, 8, 1}, {16, 8, 2}, {24, 8, 3}, {32, 8, 4}, {40, 8, 5}, {267, 1, 7}, {268, 1, 0}}},
        {"point list",
         [](TestList& l) {
             auto* p = l.Add<PointListRecord>(kRecPointList);
             p->arrowKind = 1;
             p->boxFlag = 2;
             p->boxNumber = 3;
             // The count is 32 bits wide here, at 59, unlike the 16-bit count of a polyline. The
             // points follow at 63, 16 bytes each.
             p->pointCount = 1;
             p->points = Points({7, 8});
         },
         63 + 16,
         {{24, 1, 1}, {25, 1, 2}, {26, 1, 3}, {59, 4, 1}, {63, 8, 7}, {71, 8, 8}}},
        {"attribute sheet",
         [](TestList& l) {
             auto* a = l.Add<AttributeSheetRecord>(kRecAttributeSheet);
             a->number = 77;
             SetFixed(a->texts[11], L"L");
             a->values2[2] = 3;
             SetFixed(a->texts2[5], L"M");
             // Every counted text is a 2-byte length followed by its bytes. The five empty ones
             // before this take 608 to 617, so its length is at 618 and its text at 620. A zero
             // word closes the record at 622.
             a->counted[5] = NewText(L"XY");
             a->textLengths[5] = 2;
         },
         608 + 12 + 2 + 2,
         {{40, 4, 77}, {374, 1, 'L'}, {420, 8, 3}, {578, 1, 'M'}, {618, 2, 2}, {620, 1, 'X'}, {622, 2, 0}}},
        {"code pair",
         [](TestList& l) {
             auto* c = l.Add<CodePairRecord>(kRecCodePair);
             // Four characters fill the field from 40 to 43 with no terminator, and code2 starts
             // directly at 44.
             SetFixed(c->code1, L"ABCD");
             SetFixed(c->code2, L"E");
         },
         50,
         {{40, 1, 'A'}, {43, 1, 'D'}, {44, 1, 'E'}, {45, 1, 0}, {48, 2, 0}}},
        {"labelled value",
         [](TestList& l) {
             auto* v = l.Add<LabelledValueRecord>(kRecLabelledValue);
             SetFixed(v->label, L"LBL");
             SetFixed(v->text1, L"one");
             v->number = 5;
             SetFixed(v->text2, L"two");
             v->text = NewText(L"value");
             v->textLength = 5;
         },
         83 + 5 + 2,
         {{8, 1, 'L'}, {17, 1, 'o'}, {47, 4, 5}, {51, 1, 't'}, {81, 2, 5}, {83, 1, 'v'}, {88, 2, 0}}},
        {"memo",
         [](TestList& l) {
             auto* m = l.Add<MemoRecord>(kRecMemo);
             SetFixed(m->text, L"note");
             m->strokeCount = 1;
             m->strokes = new MemoStroke[1]{};
             m->strokes[0].pointCount = 1;
             m->strokes[0].value1 = 11;
             m->strokes[0].value2 = 12;
             // A stroke takes 12 bytes for its count and two values, then 8 bytes per point, two
             // 32-bit integers. One stroke of one point therefore adds 12 + 8 to the 1324 bytes
             // before it.
             m->strokes[0].values = new std::int32_t[2]{-3, 4};
         },
         1324 + 12 + 8,
         {{40, 1, 'n'}, {1320, 4, 1}, {1324, 4, 1}, {1328, 4, 11}, {1332, 4, 12}, {1336, 4, 0xFFFFFFFD}, {1340, 4, 4}}},
        {"placed item A",
         [](TestList& l) {
             auto* p = l.Add<PlacedItemARecord>(kRecPlacedItemA);
             p->extra[2] = 20;
             p->values[0] = 1.0;
             p->bytes[2] = 6;
             p->bytes[3] = 6;
             p->bytes2[1] = 8;
             p->value5 = 2;
             p->short3 = -3;
             p->text = NewText(L"A");
             p->textLength = 1;
         },
         92 + 1,
         {{6, -1, 20}, {14, 1, 0}, {12, 8, 1.0}, {46, 1, 6}, {48, 1, 8}, {49, 8, 2}, {88, 2, -3}, {90, 2, 1}}},
        {"placed item B",
         [](TestList& l) {
             auto* p = l.Add<PlacedItemBRecord>(kRecPlacedItemB);
             p->extra[2] = 5;
             p->values[7] = 8;
             p->bytes[4] = 5;
             p->values3[1] = 3;
             p->number = 9;
         },
         132,
         {{68, 8, 8}, {80, 1, 5}, {113, 8, 3}, {123, 4, 9}, {130, 2, 0}}},
        {"group",
         [](TestList& l) {
             auto* g = l.Add<GroupRecord>(kRecGroup);
             g->x = 5;
             auto* member = static_cast<PointRecord*>(NewRecord(kRecPoint));
             member->layer = 2;
             AppendToList(g->memberHead, g->memberTail, g->memberCount, member);
             // Each bit tells that the flag record of the same index follows the members. 0x05 has
             // bits 0 and 2 set, so the member at 29 is followed by the rectangle at 29 + 24 = 53
             // and the point at 53 + 40 = 93.
             g->flags = 0x05;
             g->flagRecords[0] = NewRecord(kRecRectangle);
             g->flagRecords[0]->layer = 3;
             g->flagRecords[2] = NewRecord(kRecPoint);
             g->flagRecords[2]->layer = 4;
         },
         29 + 24 + 40 + 24,
         {{8, 8, 5}, {24, 4, 1}, {28, 1, 5}, {29, 1, 21}, {53, 1, 201}, {93, 1, 21}, {94, 1, 4}}},
        {"raised mark",
         [](TestList& l) {
             auto* m = l.Add<RaisedMarkRecord>(kRecRaisedMark);
             // The mark's text is laid out as a text record starting at 40, except that byte 40,
             // where the type would be, holds byte1. Its layer is thus at 41, its height at 40 +
             // 26 = 66 and its characters at 40 + 50 = 90.
             m->byte1 = 7;
             m->text = static_cast<TextRecord*>(NewRecord(kRecText));
             m->text->layer = 1;
             m->text->height = 20;
             m->text->text = NewText(L"T");
             m->text->textLength = 1;
         },
         90 + 1,
         {{40, 1, 7}, {41, 1, 1}, {66, 2, 20}, {88, 2, 1}, {90, 1, 'T'}}},
        {"object frame",
         [](TestList& l) {
             auto* f = l.Add<ObjectFrameRecord>(kRecObjectFrame);
             f->rect[3] = 4;
             SetFixed(f->text, L"OBJ");
         },
         289,
         {{25, 8, 4}, {33, 1, 'O'}}},
        {"rectangle",
         [](TestList& l) {
             auto* r = l.Add<RectangleRecord>(kRecRectangle);
             r->values[3] = 9;
         },
         40,
         {{32, 8, 9}}},
        {"byte block",
         [](TestList& l) {
             auto* b = l.Add<ByteBlockRecord>(kRecByteBlock);
             // The count is a 32-bit value at 8, and the bytes follow it directly from 12, giving
             // 12 + 3 = 15.
             b->byteCount = 3;
             b->bytes = new BYTE[3]{1, 2, 3};
         },
         15,
         {{8, 4, 3}, {12, 1, 1}, {14, 1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList list;
        c.build(list);
        const std::vector<BYTE> bytes = Encode(list.head);
        // Stops the case here if too little was written, since the next line steps back c.size
        // bytes from the end.
        ASSERT_GE(bytes.size(), c.size);
        const std::vector<BYTE> last(bytes.end() - static_cast<std::ptrdiff_t>(c.size), bytes.end());
        EXPECT_EQ(last[0], list.tail->type);
        for (const Check& check : c.checks)
            EXPECT_EQ(ValueAt(last, check), check.value) << "position " << check.pos;

        Decoded decoded;
        Decode(bytes, list.count, decoded);
        ASSERT_EQ(decoded.result, 1) << decoded.error.GetString();
        ASSERT_EQ(decoded.list.count, list.count);
        // Comparing the bytes covers every stored field, also those without a check in the table.
        // It cannot show a field that writer and reader both place wrongly, which is what the
        // positions above are for.
        EXPECT_EQ(Encode(decoded.list.head), bytes);
        ExpectKeptBytesDecodeAlone(bytes, list.count);

        // Read into a page's arena: the same records, each of them (a
        // group's members and flagged records, a mark's text) made there,
        // and freed before the arena without freeing its room.
        CRecordArena arena;
        // Declared after the arena so that it is destroyed first, while the memory its records lie
        // in still exists.
        Decoded inArena;
        RecordReadModes modes;
        modes.arena = &arena;
        Decode(bytes, list.count, inArena, 0, modes);
        ASSERT_EQ(inArena.result, 1) << inArena.error.GetString();
        EXPECT_EQ(Encode(inArena.list.head), bytes);
        for (const entity* r = inArena.list.head; r; r = r->next) {
            EXPECT_TRUE(r->inArena.set) << r->type;
            if (r->type == kRecGroup) {
                const auto* g = static_cast<const GroupRecord*>(r);
                for (const entity* m = g->memberHead; m; m = m->next)
                    EXPECT_TRUE(m->inArena.set);
                // A slot whose flag is not set holds null and has no arena mark to look at.
                for (const entity* f : g->flagRecords)
                    EXPECT_TRUE(!f || f->inArena.set);
            }
            if (r->type == kRecRaisedMark) {
                EXPECT_TRUE(static_cast<const RaisedMarkRecord*>(r)->text->inArena.set);
            }
        }
    }
}

// Ten records go in, nine are written and five come back. The survivors are checked in order: the
// second arc, the text, the value pair, the first symbol and placed item A. The records dropped
// stand between them, which shows that the reader steps over the whole of each and stays in step
// with the bytes.
TEST(RecordCodecTest, ReadRulesRepairAndDropAsFilesExpect)
{
    TestList list;
    list.Add<LineRecord>(kRecLine)->x = 1;  // no start point: dropped
    list.Add<ArcRecord>(kRecArc)->sweepAngle = 0.01;  // under a degree: dropped
    // Angles are in radians: 0.01 is about 0.57 degrees and 0.02 about 1.15, so the two arcs lie
    // on either side of one degree.
    list.Add<ArcRecord>(kRecArc)->sweepAngle = 0.02;
    auto* text = list.Add<TextRecord>(kRecText);
    text->height = 10;
    // A style of 999 comes back as 10, and the text that begins with the character of code 1 comes
    // back with extra[0] set to 1.
    text->style = 999;
    text->text = NewText(L"\x0001x");
    text->textLength = 2;
    auto* values = list.Add<ValuePairRecord>(kRecValuePair);
    // Both values come back as 20, so the 5 is not kept beside the -1.
    values->values[0] = -1;
    values->values[1] = 5;
    auto* symbol = list.Add<SymbolRecord>(kRecSymbol);
    // With extra[1] at -1, the reader takes the 16-bit number stored from extra[3] as extra[1] and
    // clears extra[3]: -1 and 5 come back as 5 and 0.
    symbol->extra[0] = 8;
    symbol->extra[1] = -1;
    symbol->extra[3] = 5;
    list.Add<SymbolRecord>(kRecSymbol)->x = -1;  // dropped
    // The value 51 is replaced by 10 on reading, while the layout table shows 20 coming through
    // unchanged.
    list.Add<PlacedItemARecord>(kRecPlacedItemA)->extra[2] = 51;
    list.Add<PolylineRecord>(kRecPaint);  // no points: dropped
    list.Add<GroupRecord>(kRecGroup);  // no members: not even written
    const std::vector<BYTE> bytes = Encode(list.head);

    Decoded d;
    // One less than the list holds, because the empty group was never written; asking for ten
    // would run past the end of the bytes. Dropped records do count towards the number asked for.
    Decode(bytes, list.count - 1, d);
    ASSERT_EQ(d.result, 1) << d.error.GetString();
    ASSERT_EQ(d.list.count, 5u);
    entity* r = d.list.head;
    EXPECT_EQ(r->type, kRecArc);
    r = r->next;
    ASSERT_EQ(r->type, kRecText);
    EXPECT_EQ(r->style, 10);
    EXPECT_EQ(r->extra[0], 1);
    r = r->next;
    EXPECT_EQ(static_cast<ValuePairRecord*>(r)->values[0], 20.0);
    EXPECT_EQ(static_cast<ValuePairRecord*>(r)->values[1], 20.0);
    r = r->next;
    EXPECT_EQ(r->extra[1], 5);
    EXPECT_EQ(r->extra[3], 0);
    r = r->next;
    EXPECT_EQ(r->extra[2], 10);
    // Kept as their bytes, the repaired records decode alone as repaired.
    ExpectKeptBytesDecodeAlone(bytes, list.count - 1);
}

// Text bytes below 0x80 are widened as they stand, the others decoded from
// the code page: both give back the text written, counted in characters.
TEST(RecordCodecTest, TextsOfEveryCharacterClassReadBackAsWritten)
{
    const wchar_t* const texts[] = {
        L"X001-7",            // plain ASCII
        L"a\\b~c",           // the two ASCII codes some code pages change
        L"\uFF76\uFF85",      // half-width katakana: single bytes above 0x80
        L"\u30E2\u30FC\u30BF", // full-width: two bytes each
        L"M1 \u8D77\u52D5",    // ASCII and full-width mixed
        L" ",                 // one character
    };
    TestList list;
    for (const wchar_t* text : texts) {
        auto* t = list.Add<TextRecord>(kRecText);
        t->height = 10;
        t->text = NewText(text);
        t->textLength = static_cast<int>(std::wcslen(text));
    }
    const std::vector<BYTE> bytes = Encode(list.head);
    Decoded d;
    Decode(bytes, list.count, d);
    ASSERT_EQ(d.result, 1) << d.error.GetString();
    ASSERT_EQ(d.list.count, std::size(texts));
    const entity* r = d.list.head;
    for (const wchar_t* text : texts) {
        ASSERT_EQ(r->type, kRecText);
        const auto* t = static_cast<const TextRecord*>(r);
        // Checked before the text itself, as the string below is built from this length. Three
        // full-width characters take six bytes, so a length left in bytes would be caught here.
        ASSERT_EQ(t->textLength, static_cast<int>(std::wcslen(text))) << CStringA(text).GetString();
        EXPECT_EQ(std::wstring(t->text, static_cast<std::size_t>(t->textLength)), std::wstring(text));
        // The file holds no terminator, so the reader has to add one after the last character.
        EXPECT_EQ(t->text[t->textLength], L'\0');
        r = r->next;
    }
}

// A counted text is written whole: a null character inside it, at its end
// or at its start neither cuts the text nor drops the record, in every
// record type that counts its text.
TEST(RecordCodecTest, CountedTextsHoldingNullsReadBackWhole)
{
    // Each string is given its length, because a constructor that takes only the literal would
    // stop at the first null. The last one is a single null: its length is 1, so it is not an
    // empty text.
    const std::wstring texts[] = {std::wstring(L"NULA\0TAIL1", 10), std::wstring(L"END\0", 4),
                                  std::wstring(L"\0LEAD", 5), std::wstring(L"\0", 1)};
    // Copies by count, nulls included, and adds a terminator that the length leaves out. The
    // makers below capture this by reference, so it must stay in the same scope as the table.
    auto counted = [](const std::wstring& text) {
        auto* out = new wchar_t[text.size() + 1];
        std::wmemcpy(out, text.data(), text.size());
        out[text.size()] = L'\0';
        return out;
    };
    // One entry per record type that counts its text, so that a single loop can test them all. A
    // new type with a counted text belongs in the table with both functions: one to store text and
    // length, one to rebuild the string from them.
    struct Kind {
        WORD type;
        // Puts the text into a new record of the list.
        std::function<void(TestList&, const std::wstring&)> make;
        // The text of the record read back.
        std::function<std::wstring(const entity&)> back;
    };
    const Kind kinds[] = {
        {kRecText,
         [&](TestList& l, const std::wstring& text) {
             auto* t = l.Add<TextRecord>(kRecText);
             t->height = 10;
             t->text = counted(text);
             t->textLength = static_cast<int>(text.size());
         },
         [](const entity& r) {
             const auto& t = static_cast<const TextRecord&>(r);
             return std::wstring(t.text, static_cast<std::size_t>(t.textLength));
         }},
        {kRecCircularText,
         [&](TestList& l, const std::wstring& text) {
             auto* t = l.Add<CircularTextRecord>(kRecCircularText);
             t->height = 10;
             t->text = counted(text);
             t->textLength = static_cast<int>(text.size());
         },
         [](const entity& r) {
             const auto& t = static_cast<const CircularTextRecord&>(r);
             return std::wstring(t.text, static_cast<std::size_t>(t.textLength));
         }},
        {kRecAttributeSheet,
         [&](TestList& l, const std::wstring& text) {
             auto* a = l.Add<AttributeSheetRecord>(kRecAttributeSheet);
             a->counted[2] = counted(text);
             a->textLengths[2] = static_cast<int>(text.size());
         },
         [](const entity& r) {
             const auto& a = static_cast<const AttributeSheetRecord&>(r);
             return std::wstring(a.counted[2], static_cast<std::size_t>(a.textLengths[2]));
         }},
        {kRecLabelledValue,
         [&](TestList& l, const std::wstring& text) {
             auto* v = l.Add<LabelledValueRecord>(kRecLabelledValue);
             v->text = counted(text);
             v->textLength = static_cast<int>(text.size());
         },
         [](const entity& r) {
             const auto& v = static_cast<const LabelledValueRecord&>(r);
             return std::wstring(v.text, static_cast<std::size_t>(v.textLength));
         }},
        {kRecPlacedItemA,
         [&](TestList& l, const std::wstring& text) {
             auto* p = l.Add<PlacedItemARecord>(kRecPlacedItemA);
             // Any value the reader accepts will do; 10 is also what it puts in place of one it
             // refuses.
             p->extra[2] = 10;
             p->text = counted(text);
             p->textLength = static_cast<short>(text.size());
         },
         [](const entity& r) {
             const auto& p = static_cast<const PlacedItemARecord&>(r);
             return std::wstring(p.text, static_cast<std::size_t>(p.textLength));
         }},
        {kRecPlacedItemB,
         [&](TestList& l, const std::wstring& text) {
             auto* p = l.Add<PlacedItemBRecord>(kRecPlacedItemB);
             p->extra[2] = 10;
             p->text = counted(text);
             p->textLength = static_cast<short>(text.size());
         },
         [](const entity& r) {
             const auto& p = static_cast<const PlacedItemBRecord&>(r);
             return std::wstring(p.text, static_cast<std::size_t>(p.textLength));
         }},
    };
    for (const Kind& kind : kinds) {
        TestList list;
        for (const std::wstring& text : texts)
            kind.make(list, text);
        DWORD written = 0;
        const std::vector<BYTE> bytes = Encode(list.head, &written);
        // The writer leaves out empty texts without failing, so a text wrongly taken for empty
        // would show only in this count.
        EXPECT_EQ(written, std::size(texts)) << "type " << kind.type;
        Decoded d;
        Decode(bytes, list.count, d);
        ASSERT_EQ(d.result, 1) << "type " << kind.type << ": " << d.error.GetString();
        ASSERT_EQ(d.list.count, std::size(texts)) << "type " << kind.type;
        const entity* r = d.list.head;
        for (const std::wstring& text : texts) {
            ASSERT_EQ(r->type, kind.type);
            EXPECT_EQ(kind.back(*r), text) << "type " << kind.type << ", " << text.size() << " characters";
            r = r->next;
        }
    }
}

// The same eight records are read three times. With no option all of them are kept, though a
// lineEtc of 2 is read as 1. With the option and markFilter the segment, the circle and two of the
// marked texts go. With symbolRead the reading ends early.
TEST(RecordCodecTest, OptionsAndModesFilterRecords)
{
    TestList list;
    list.Add<LineRecord>(kRecPenMove);
    list.Add<LineRecord>(kRecLine)->lineEtc = 2;  // read as 1, dropped with an option
    list.Add<CircleRecord>(kRecCircle)->extra[3] = 1;
    for (const wchar_t* t : {L"!R3 more", L"!TP", L"!X kept"}) {
        auto* text = list.Add<TextRecord>(kRecText);
        text->height = 10;
        text->text = NewText(t);
        text->textLength = static_cast<int>(wcslen(t));
    }
    list.Add<MemoRecord>(kRecMemo);
    list.Add<PointRecord>(kRecPoint);
    const std::vector<BYTE> bytes = Encode(list.head);

    Decoded plain;
    Decode(bytes, list.count, plain);
    EXPECT_EQ(plain.list.count, 8u);
    EXPECT_EQ(static_cast<LineRecord*>(plain.list.head->next)->lineEtc, 1);
    ExpectKeptBytesDecodeAlone(bytes, list.count);

    Decoded filtered;
    RecordReadModes modes;
    modes.markFilter = true;
    // The option and the filter are on together, so this read shows their joint effect and not
    // which of the two drops a given record.
    Decode(bytes, list.count, filtered, 1, modes);
    ASSERT_EQ(filtered.result, 1);
    ASSERT_EQ(filtered.list.count, 4u);  // pen move, "!X kept", memo, point
    EXPECT_EQ(filtered.list.head->next->type, kRecText);

    Decoded symbols;
    modes = {};
    modes.symbolRead = true;
    Decode(bytes, list.count, symbols, 0, modes);
    // Ending at the memo is a success and no error, although eight records were asked for: the six
    // before the memo are handed out and the last is a text.
    ASSERT_EQ(symbols.result, 1);
    EXPECT_EQ(symbols.list.count, 6u);  // stops at the memo
    EXPECT_EQ(symbols.list.tail->type, kRecText);
}

// Each input holds one broken record and must fail cleanly: result 0, an empty list and a message.
// Returning what was read so far would pass a damaged page off as a shorter one.
TEST(RecordCodecTest, TheReaderFailsOnWhatItCannotTrust)
{
    // Builds a text record by hand, since the writer refuses such values: a zeroed header of 50
    // bytes with the height at 26 and the byte count at 48, then n letters. The bytes claimed are
    // really present, so a failure comes from the limit and not from running out of data.
    auto textBytes = [](short height, short n) {
        std::vector<BYTE> b(50 + static_cast<std::size_t>(n > 0 ? n : 0), 'a');
        std::fill(b.begin(), b.begin() + 50, BYTE(0));
        b[0] = kRecText;
        WriteLe16(b.data() + 26, height);
        WriteLe16(b.data() + 48, n);
        return b;
    };
    std::vector<BYTE> label(83, 0);
    label[0] = kRecLabelledValue;
    WriteLe16(label.data() + 81, 257);
    std::vector<BYTE> hugeBlock(12, 0);
    hugeBlock[0] = kRecByteBlock;
    // Claims almost 4 GiB with nothing behind the 12-byte header, so the count has to be refused
    // against what the page can hold.
    WriteLe32(hugeBlock.data() + 8, 0xFFFFFFF0u);
    std::vector<BYTE> negativePoints(26, 0);
    negativePoints[0] = kRecPolyline;
    // The 16 bits are 0xFFFF, which would be 65535 points if read as unsigned.
    WriteLe16(negativePoints.data() + 24, -1);
    // Each group claims one member, which is the next group in the bytes, so the reader goes one
    // level deeper with every 29 bytes. The hundredth claims a member that does not exist.
    std::vector<BYTE> nested;
    for (int i = 0; i < 100; ++i) {
        std::vector<BYTE> g(29, 0);
        g[0] = kRecGroup;
        WriteLe32(g.data() + 24, 1);
        nested.insert(nested.end(), g.begin(), g.end());
    }
    // A memo claiming more strokes than a memo holds, followed by bytes that
    // would pass for a point record if decoding went on after the count.
    std::vector<BYTE> bigMemo(1320 + 4, 0);
    bigMemo[0] = kRecMemo;
    // The stroke count follows the fixed 1320 bytes, at the position the layout table checks.
    WriteLe32(bigMemo.data() + 1320, 1281);
    std::vector<BYTE> fakePoint(40, 0);
    fakePoint[0] = kRecPoint;
    fakePoint[1] = 7;
    bigMemo.insert(bigMemo.end(), fakePoint.begin(), fakePoint.end());
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"memo of 1281 strokes", bigMemo},
        {"height 0", textBytes(0, 1)},
        {"height 1201", textBytes(1201, 1)},
        {"1001 bytes", textBytes(10, 1001)},
        {"label text of 257 bytes", label},
        {"byte count beyond the page", hugeBlock},
        {"negative point count", negativePoints},
        {"groups nested without end", nested},
        {"unknown type", {99}},
        {"cut inside a record", {kRecRectangle, 1, 0}},
    };
    for (const auto& c : cases) {
        Decoded d;
        Decode(c.bytes, 1, d);
        EXPECT_EQ(d.result, 0) << c.name;
        EXPECT_EQ(d.list.count, 0u) << c.name;
        EXPECT_FALSE(d.error.IsEmpty()) << c.name;
    }
    // Just inside the limits.
    Decoded ok;
    Decode(textBytes(1200, 1000), 1, ok);
    EXPECT_EQ(ok.result, 1);
}

// The writer must refuse what the reader would refuse, or a saved page could not be opened again.
// It must also put its adjustments into the bytes only, leaving the caller's records as they were.
TEST(RecordCodecTest, TheWriterKeepsTheReadersLimitsAndTheCallersRecords)
{
    auto text = [](TestList& l, short height, const wchar_t* t) {
        auto* r = l.Add<TextRecord>(kRecText);
        r->height = height;
        r->text = NewText(t);
        r->textLength = static_cast<int>(wcslen(t));
        return r;
    };
    const std::wstring long1001(1001, L'a');
    const std::wstring long257(257, L'b');
    const struct {
        const char* name;
        std::function<void(TestList&)> build;
    } refused[] = {
        {"height 0", [&](TestList& l) { text(l, 0, L"x"); }},
        {"height 1201", [&](TestList& l) { text(l, 1201, L"x"); }},
        {"1001 bytes", [&](TestList& l) { text(l, 10, long1001.c_str()); }},
        {"label of 257 bytes",
         [&](TestList& l) {
             auto* v = l.Add<LabelledValueRecord>(kRecLabelledValue);
             v->text = NewText(long257.c_str());
             v->textLength = 257;
         }},
        {"1281 strokes",
         [](TestList& l) {
             auto* m = l.Add<MemoRecord>(kRecMemo);
             m->strokeCount = 1281;
             // The strokes are really there, each with no points, so only their number can be the
             // reason for the refusal.
             m->strokes = new MemoStroke[1281]{};
         }},
        {"character outside the code page", [&](TestList& l) { text(l, 10, L"\U0001F600"); }},
        {"unknown type", [](TestList& l) { l.Add<LineRecord>(kRecPenMove)->type = 7; }},
    };
    for (const auto& c : refused) {
        TestList list;
        c.build(list);
        std::vector<BYTE> out;
        CRecordWriter writer(out);
        DWORD written = 0;
        EXPECT_FALSE(writer.DataWriteLoop(list.head, written)) << c.name;
        EXPECT_FALSE(writer.LastError().IsEmpty()) << c.name;
        // The record was made as a LineRecord and then given type 7. It gets its true type back
        // before the list is destroyed, so that nothing going by the type meets an unknown one.
        if (list.head->type == 7)
            list.head->type = kRecPenMove;
    }

    // Empty texts are left out and not counted; the records around them stay.
    TestList list;
    auto* move = list.Add<LineRecord>(kRecPenMove);
    move->layer = 0;
    text(list, 10, L"");
    auto* symbol = list.Add<SymbolRecord>(kRecSymbol);
    symbol->extra[0] = 9;
    // Too large for the signed byte at 5, so that byte becomes 0xFF and the value goes into the
    // 16-bit field at 6, otherwise used for extra[3]. The reader undoes this. The offsets below
    // start at 24, the size of the pen move in front.
    symbol->extra[1] = 300;
    DWORD written = 0;
    const std::vector<BYTE> bytes = Encode(list.head, &written);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(bytes[1], 1);  // layer 0 is written as 1 ...
    EXPECT_EQ(move->layer, 0u);  // ... and the caller's record keeps its 0
    EXPECT_EQ(bytes[24 + 5], 0xFF);
    EXPECT_EQ(ReadLe16(bytes.data() + 24 + 6), 300);
    EXPECT_EQ(symbol->extra[1], 300);
    EXPECT_EQ(symbol->extra[3], 0);

    Decoded d;
    // Reads the number written, 2, not the list's 3, as the empty text left no bytes behind.
    Decode(bytes, written, d);
    ASSERT_EQ(d.list.count, 2u);
    EXPECT_EQ(d.list.tail->extra[1], 300);
    EXPECT_EQ(d.list.tail->extra[3], 0);

    // Texts up to the limit, plain characters alone or among others of the
    // code page, come back as written.
    const std::wstring long1000(1000, L'c');
    // The lengths differ in kind: 1000 single-byte characters reach the limit exactly, while the
    // last text mixes single-byte and two-byte characters.
    for (const std::wstring& t : {long1000, std::wstring(L"\\~ |A1"), std::wstring(L"A\x3042\x30A2-")}) {
        TestList one;
        text(one, 10, t.c_str());
        DWORD n = 0;
        const std::vector<BYTE> coded = Encode(one.head, &n);
        ASSERT_EQ(n, 1u);
        Decoded back;
        Decode(coded, n, back);
        ASSERT_EQ(back.list.count, 1u);
        const auto* r = static_cast<const TextRecord*>(back.list.head);
        EXPECT_EQ(std::wstring(r->text, static_cast<std::size_t>(r->textLength)), t) << t.size();
    }
}

TEST(RecordCodecTest, RecordsCrossClusterBoundariesWhole)
{
    // A polyline whose points straddle the boundary, and records longer than
    // two clusters (a memo with strokes, a byte block of 5000 bytes).
    TestList list;
    auto* filler = list.Add<ByteBlockRecord>(kRecByteBlock);
    // The header and these bytes take 12 + 1000 = 1012, so the 90-byte polyline after them runs
    // from 1012 to 1102 and the boundary at 1024 falls within it.
    filler->byteCount = 1000;
    filler->bytes = new BYTE[1000]{};
    auto* poly = list.Add<PolylineRecord>(kRecPolyline);
    poly->pointCount = 4;
    poly->points = Points({1, 2, 3, 4, 5, 6, 7, 8});
    auto* memo = list.Add<MemoRecord>(kRecMemo);
    memo->strokeCount = 2;
    memo->strokes = new MemoStroke[2]{};
    for (int i = 0; i < 2; ++i) {
        // A stroke of 300 points takes 12 + 300 * 8 = 2412 bytes, more than either cluster length
        // used below, so each has to be put together from several clusters. The values differ
        // throughout both strokes, so a piece taken from the wrong place shows.
        memo->strokes[i].pointCount = 300;
        memo->strokes[i].values = new std::int32_t[600];
        for (int j = 0; j < 600; ++j)
            memo->strokes[i].values[j] = i * 1000 + j;
    }
    auto* block = list.Add<ByteBlockRecord>(kRecByteBlock);
    block->byteCount = 5000;
    block->bytes = new BYTE[5000];
    // Neighbouring bytes differ, so a byte lost or repeated at a boundary shifts the rest and is
    // noticed.
    for (int i = 0; i < 5000; ++i)
        block->bytes[i] = static_cast<BYTE>(i * 7);
    const std::vector<BYTE> bytes = Encode(list.head);
    // The bytes stay the same while the boundaries move: with 2048 the polyline lies inside the
    // first cluster and other records are cut instead. The list read must not depend on it.
    for (int cluster : {1024, 2048}) {
        Decoded d;
        Decode(bytes, list.count, d, 0, {}, cluster);
        ASSERT_EQ(d.result, 1) << cluster;
        EXPECT_EQ(Encode(d.list.head), bytes) << cluster;
        auto* read = static_cast<ByteBlockRecord*>(d.list.tail);
        EXPECT_EQ(std::memcmp(read->bytes, block->bytes, 5000), 0);
    }
}

TEST(RecordCodecTest, AGroupCarriesItsMembersAndFlaggedRecords)
{
    TestList list;
    auto* g = list.Add<GroupRecord>(kRecGroup);
    for (int i = 0; i < 3; ++i) {
        entity* m = NewRecord(kRecPoint);
        m->layer = static_cast<unsigned>(10 + i);
        AppendToList(g->memberHead, g->memberTail, g->memberCount, m);
    }
    // 0x0A has bits 1 and 3 set, matching the two slots filled below. Slots 0 and 2 have no record
    // in the bytes and must come back null.
    g->flags = 0x0A;
    g->flagRecords[1] = NewRecord(kRecRectangle);
    g->flagRecords[1]->layer = 20;
    g->flagRecords[3] = NewRecord(kRecPoint);
    g->flagRecords[3]->layer = 21;
    list.Add<PointRecord>(kRecPoint)->layer = 30;
    const std::vector<BYTE> bytes = Encode(list.head);
    Decoded d;
    // Only the group and the point after it count as records here; the members and flagged records
    // are read as part of the group. The point's layer of 30 then shows that the reader stopped
    // exactly at the group's end.
    Decode(bytes, 2, d);
    ASSERT_EQ(d.result, 1);
    ASSERT_EQ(d.list.count, 2u);
    auto* read = static_cast<GroupRecord*>(d.list.head);
    EXPECT_EQ(read->memberCount, 3u);
    EXPECT_EQ(read->memberTail->layer, 12u);
    EXPECT_EQ(read->flagRecords[0], nullptr);
    ASSERT_NE(read->flagRecords[1], nullptr);
    EXPECT_EQ(read->flagRecords[1]->layer, 20u);
    ASSERT_NE(read->flagRecords[3], nullptr);
    EXPECT_EQ(read->flagRecords[3]->type, kRecPoint);
    EXPECT_EQ(d.list.tail->layer, 30u);
}

// A segment only has meaning from the point before it, so selecting one also writes its pen move,
// though that was not selected. The pen move is counted: two records of 24 bytes make the 48
// expected.
TEST(RecordCodecTest, ASelectedSegmentIsWrittenWithItsStartPoint)
{
    TestList list;
    auto* circle = list.Add<CircleRecord>(kRecCircle);
    auto* lonely = list.Add<LineRecord>(kRecLine);
    auto* move = list.Add<LineRecord>(kRecPenMove);
    move->x = 5;
    auto* segment = list.Add<LineRecord>(kRecLine);
    segment->x = 9;
    // The second member tells whether the entry is selected, so the circle with 0 is passed over.
    // The lonely segment is selected but follows a circle and has no start point, so it is left
    // out without an error.
    const search selection[] = {{lonely, 1}, {segment, 1}, {circle, 0}};
    std::vector<BYTE> out;
    CRecordWriter writer(out);
    DWORD written = 0;
    ASSERT_TRUE(writer.SearchDataWriteLoop(selection, 3, written));
    EXPECT_EQ(written, 2u);
    ASSERT_EQ(out.size(), 48u);
    EXPECT_EQ(out[0], kRecPenMove);
    EXPECT_EQ(ReadLeDouble(out.data() + 8), 5);
    EXPECT_EQ(out[24], kRecLine);
    // Writing must not change the list: the pen move keeps its type.
    EXPECT_EQ(move->type, kRecPenMove);
}

}  // namespace
