/*
 * Checks how a dimension definition (dimension2) becomes complete DimensionRecords, and how both
 * forms survive storage. The first tests pass a definition straight to CDimensionBuilder and look
 * at the value text, its angle and place, the arrow heads and the links of a chain. The last two
 * write records to bytes with CRecordWriter and read them back through a file, a CPageStream and a
 * CRecordReader. There the reader expands a definition into dimensions, and the writer stores the
 * definition again as long as its dimensions are unedited. Coordinates are in tenths of the
 * displayed value, so 1000 units read as 100.
 */
#include "geometry/GeoVector.h"
#include "fileformats/kvfile/DimensionBuilder.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "DrawingTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The points are x, y pairs, so pointCount is half the number of values. The array is allocated
// here and has to be released by the user of the definition, as the Convert helper does.
dimension2 Definition(int kind, std::initializer_list<double> points)
{
    dimension2 d{};
    d.type = kRecDimension2;
    d.layer = 5;
    d.kind = static_cast<BYTE>(kind);
    d.scale = 1;
    d.textHeight = 30;
    d.textWidthRatio = 1;
    d.lineOffset = 10;
    d.extGap = 2;
    d.extOver = 3;
    d.pointCount = static_cast<short>(points.size() / 2);
    d.points = new double[points.size()];
    std::copy(points.begin(), points.end(), d.points);
    return d;
}

struct Built {
    TestList list;
    DimensionRecord* first() { return static_cast<DimensionRecord*>(list.head); }
    // Without an argument this reads the first record. A missing record or text gives an empty
    // string, so a failed build shows as a wrong text and not as a crash.
    CString text(entity* r = nullptr)
    {
        auto* d = static_cast<DimensionRecord*>(r ? r : list.head);
        return d && d->text ? CString(d->text->text) : CString();
    }
};

// The definition's points are deleted once the records are built. The tests read points from those
// records afterwards, so the builder must give each record an array of its own.
void Convert(dimension2 d, Built& out)
{
    CDimensionBuilder builder;
    builder.Convert(d, out.list.head, out.list.tail, out.list.count);
    delete[] d.points;
}

TEST(DimensionBuilderTest, ValueTextsFollowUnitsDecimalsAndKinds)
{
    // Lengths are divided by 10, and by a further 25.4 for inches: 1000 units are 100, or 3.937,
    // which rounds to 3.94. The aligned case measures the slope, sqrt(300² + 400²) = 500, hence
    // 50. The diameter case has the same points as the radius case and doubles the 25. A fraction
    // of zeros is dropped unless keepZeroFraction is set.
    const struct {
        const char* name;
        int kind;
        std::initializer_list<double> points;
        int decimals;
        int keepZero;
        int inch;
        const wchar_t* text;
    } cases[] = {
        {"horizontal", 1, {0, 0, 1000, 0}, 2, 0, 0, L"100"},
        {"zero fraction kept", 1, {0, 0, 1000, 0}, 2, 1, 0, L"100.00"},
        {"inches", 1, {0, 0, 1000, 0}, 2, 0, 1, L"3.94"},
        {"vertical", 2, {0, 0, 0, 1234}, 1, 0, 0, L"123.4"},
        {"aligned", 0, {0, 0, 300, 400}, 0, 0, 0, L"50"},
        {"radius", 4, {0, 0, 250, 0}, 0, 0, 0, L"R25"},
        {"diameter", 3, {0, 0, 250, 0}, 0, 0, 0, L"\x03C6"
                                                 L"50"},
    };
    for (const auto& c : cases) {
        dimension2 d = Definition(c.kind, c.points);
        d.decimals = static_cast<short>(c.decimals);
        d.keepZeroFraction = static_cast<BYTE>(c.keepZero);
        d.inchUnits = static_cast<BYTE>(c.inch);
        d.pickPoint[0] = 100;
        d.pickPoint[1] = 100;
        Built b;
        Convert(d, b);
        // This has to stop the test on an empty list, because the checks below go through first()
        // without testing for null.
        ASSERT_EQ(b.list.count, 1u) << c.name;
        EXPECT_EQ(b.first()->type, kRecDimension) << c.name;
        EXPECT_EQ(b.text(), CString(c.text)) << c.name;
        EXPECT_EQ(b.first()->endFlag1, -1) << c.name;
        EXPECT_EQ(b.first()->textGap, 50.0) << c.name;
        EXPECT_EQ(b.first()->extra[0], 1) << c.name;
        EXPECT_EQ(b.first()->text->layer, 5u) << c.name;
    }
}

TEST(DimensionBuilderTest, AngularValuesCarryTheDegreeMark)
{
    for (int keep : {0, 1}) {
        dimension2 d = Definition(7, {});
        d.refPoint[0] = 0;
        d.refPoint[1] = 0;
        d.arcRadius = 100;
        // A quarter turn is 90 degrees. One decimal is asked for, so keepZeroFraction alone
        // decides between 90.0 and 90.
        d.arcSweep = GEO_HALF_PI;
        d.decimals = 1;
        d.keepZeroFraction = static_cast<BYTE>(keep);
        Built b;
        Convert(d, b);
        ASSERT_EQ(b.list.count, 1u);
        EXPECT_EQ(b.text(), CString(keep ? L"90.0\xFF9F" : L"90\xFF9F"));
        // In the middle of the arc, outside it.
        EXPECT_NEAR(b.first()->text->x, 105 * std::cos(GEO_PI / 4), 1e-9);
        // The middle of the sweep is at 45 degrees, where sine and cosine are equal, so both
        // coordinates are about 74.25. The radius of 105 puts the text 5 units outside the arc of
        // 100.
        EXPECT_NEAR(b.first()->text->y, 105 * std::sin(GEO_PI / 4), 1e-9);
    }
}

TEST(DimensionBuilderTest, TextAnglesSnapToTheAxes)
{
    // One degree off an axis snaps to it, while two degrees stay as they are. 359 must wrap round
    // to 0 and not become 360.
    const int cases[][2] = {{1, 0}, {359, 0}, {89, 90}, {91, 90}, {179, 180}, {181, 180},
                            {269, 270}, {271, 270}, {2, 2}, {45, 45}};
    for (const auto& c : cases)
        EXPECT_EQ(CDimensionBuilder::SnapTextAngle(c[0]), c[1]) << c[0];

    // The line rises at 89.5 degrees, with 57.29577951 degrees to the radian. Even if that is cut
    // to 89 whole degrees, the snap still brings the text to 90.
    const double a = 89.5 / 57.29577951;
    dimension2 d = Definition(0, {0, 0, 1000 * std::cos(a), 1000 * std::sin(a)});
    d.pickPoint[0] = -100;
    Built b;
    Convert(d, b);
    ASSERT_EQ(b.list.count, 1u);
    EXPECT_EQ(b.first()->text->angle, 90);
}

TEST(DimensionBuilderTest, ArrowHeadLinesOpenFifteenDegreesBehindTheTip)
{
    // Length 10: the far points lie 9.659 back and 2.588 to either side.
    const double tip[2] = {100.0, 200.0};
    // Directions 0 to 3 point right, up, left and down. Each row holds two end points as x, y
    // pairs, the first on the right-hand side when looking towards the tip. For direction 0 the
    // ends are at x = 100 - 9.659 = 90.341 and y = 200 ∓ 2.588.
    const struct {
        int direction;
        double ends[4];
    } cases[] = {
        {0, {90.341, 197.412, 90.341, 202.588}},
        {1, {102.588, 190.341, 97.412, 190.341}},
        {2, {109.659, 202.588, 109.659, 197.412}},
        {3, {97.412, 209.659, 102.588, 209.659}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        double ends[4] = {};
        CDimensionBuilder::ArrowHeadLines(tip, 10.0, c.direction, ends);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ends[i], c.ends[i], 0.001) << i;
    }
}

TEST(DimensionBuilderTest, NoTextHeightGivesASpaceOfHeightThirty)
{
    // The 500 units would read as 50. A height of 0 replaces the value with a blank, yet the
    // dimension still gets a text record.
    dimension2 d = Definition(1, {0, 0, 500, 0});
    d.textHeight = 0;
    Built b;
    Convert(d, b);
    ASSERT_EQ(b.list.count, 1u);
    EXPECT_EQ(b.first()->text->height, 30);
    EXPECT_EQ(b.text(), CString(L" "));
}

TEST(DimensionBuilderTest, AChainBecomesOneDimensionPerLink)
{
    // Values 2 and 1: the second link's text is staggered above the line.
    dimension2 d = Definition(5, {30, 7, 0, 3, 20, 9});
    d.textPos[0] = 10;
    d.textPos[1] = 50;
    d.refPoint[1] = 0;
    Built b;
    Convert(d, b);
    // The points come unsorted. By x they are 0, 20 and 30, so three points give two links of 20
    // and 10 units, which read as 2 and 1.
    ASSERT_EQ(b.list.count, 2u);
    auto* first = b.first();
    auto* second = static_cast<DimensionRecord*>(b.list.tail);
    EXPECT_EQ(first->kind, 1);
    EXPECT_EQ(first->pointCount, 2);
    EXPECT_EQ(first->points[0], 0);
    EXPECT_EQ(first->points[1], 0);  // moved onto the chain's base
    EXPECT_EQ(first->points[2], 20);
    EXPECT_EQ(b.text(first), CString(L"2"));
    EXPECT_EQ(b.text(second), CString(L"1"));
    EXPECT_NEAR(first->text->y, 20, 1e-6);  // line at 10, text 10 above
    EXPECT_EQ(second->text->y, 40);  // staggered: e (10) + text height
    EXPECT_EQ(second->textPos[1], 40);
    EXPECT_EQ(first->extra[2], 0);

    // End flags: with a short middle link the flags turn the arrows.
    dimension2 e = Definition(5, {0, 0, 100, 0, 150, 0, 400, 0});
    e.placeMode = 1;
    e.minInside = 8;
    e.textHeight = 0;
    Built f;
    Convert(e, f);
    ASSERT_EQ(f.list.count, 3u);
    // The links span 100, 50 and 250 units. At the joint of the first and the short second link
    // both flags become 0: the second flag of the one and the first flag of the other. The
    // remaining ends keep -1.
    const signed char expected[3][2] = {{-1, 0}, {0, -1}, {-1, -1}};
    int i = 0;
    // The count asserted above keeps i within the three rows of expected.
    for (entity* r = f.list.head; r; r = r->next, ++i) {
        EXPECT_EQ(static_cast<DimensionRecord*>(r)->endFlag1, expected[i][0]) << i;
        EXPECT_EQ(static_cast<DimensionRecord*>(r)->endFlag2, expected[i][1]) << i;
    }
}

TEST(DimensionBuilderTest, DimensionsAreReadAsCompleteDimensionsAndWrittenBackExactly)
{
    TestList list;
    auto* definition = list.Add<dimension2>(kRecDimension2);
    dimension2 d = Definition(1, {0, 0, 1000, 0});
    // The assignment overwrites the record's list links together with its other fields. They are
    // therefore set again afterwards, null and the head mark making it a list of one.
    static_cast<dimension2&>(*definition) = d;
    definition->next = nullptr;
    definition->prev = ListHeadMark();
    SetFixed(definition->textA, L"TA");
    definition->decimals = 2;
    std::vector<BYTE> bytes;
    CRecordWriter writer(bytes);
    DWORD written = 0;
    ASSERT_TRUE(writer.DataWriteLoop(list.head, written));
    // The fixed part takes 179 bytes, and two points of two doubles take 2 * 2 * 8 = 32. The
    // checks below pin single fields to their offsets, so a shift in the stored layout is noticed.
    ASSERT_EQ(bytes.size(), 179u + 32);
    EXPECT_EQ(bytes[0], kRecDimension2);
    EXPECT_EQ(ReadLe16(bytes.data() + 73), 30);
    EXPECT_EQ(bytes[85], 1);
    EXPECT_EQ(bytes[87], 'T');
    EXPECT_EQ(ReadLeDouble(bytes.data() + 169), 1.0);
    EXPECT_EQ(ReadLe16(bytes.data() + 177), 2);

    ScratchFolder folder;
    // The reader works on a stream over an opened file, so the bytes go through a scratch file
    // that each call replaces. The records are added to out, and 1 means success.
    auto read = [&](const std::vector<BYTE>& stream, TestList& out) {
        PutFileBytes(folder.Native("s"), stream);
        CDrawingFile file;
        CPageStream s;
        EXPECT_TRUE(file.OpenRead(folder.File("s")));
        EXPECT_TRUE(s.OpenContiguous(file, 0, 1024));
        CRecordReader reader(s, 0);
        return reader.ReadRecords(1, out.head, out.tail, out.count);
    };
    TestList first;
    ASSERT_EQ(read(bytes, first), 1);
    ASSERT_EQ(first.count, 1u);
    // The reader has already expanded the stored definition, so the list holds a complete
    // dimension with its value text built.
    auto* dim = static_cast<DimensionRecord*>(first.head);
    ASSERT_EQ(dim->type, kRecDimension);
    EXPECT_EQ(CString(dim->text->text), CString(L"100"));
    EXPECT_EQ(CString(dim->textA), CString(L"TA"));

    // Written back unchanged, it is the same definition again, its own text
    // position included, which reads as the same dimension.
    std::vector<BYTE> back;
    CRecordWriter definitionWriter(back);
    ASSERT_TRUE(definitionWriter.DataWriteLoop(first.head, written));
    EXPECT_EQ(back, bytes);
    TestList reread;
    ASSERT_EQ(read(back, reread), 1);
    auto* again13 = static_cast<DimensionRecord*>(reread.head);
    EXPECT_EQ(CString(again13->text->text), CString(L"100"));
    EXPECT_EQ(again13->text->x, dim->text->x);
    EXPECT_EQ(again13->text->y, dim->text->y);
    EXPECT_EQ(again13->textPos[0], dim->textPos[0]);
    // A text that the definition no longer gives keeps the complete form.
    dim->text->text[0] = L'7';
    std::vector<BYTE> edited;
    CRecordWriter editedWriter(edited);
    ASSERT_TRUE(editedWriter.DataWriteLoop(first.head, written));
    // The text now says 700, but the definition's 1000 units would give 100 again. Storing the
    // definition would lose the edit, so the complete form is written.
    EXPECT_EQ(edited[0], kRecDimension);
    // The text matches its definition again, so in the next step the cleared fromDefinition is the
    // only reason for the complete form.
    dim->text->text[0] = L'1';

    // Type 13: the same fields, the end of the record and its text.
    dim->fromDefinition = 0;
    std::vector<BYTE> complete;
    CRecordWriter again(complete);
    ASSERT_TRUE(again.DataWriteLoop(first.head, written));
    // After the 179 fixed bytes and the 32 of the points come 10 closing bytes: a double at 211
    // and two single bytes at 219 and 220. The text record starts at 221 and takes 53 + 32 bytes.
    ASSERT_EQ(complete.size(), 179u + 32 + 10 + 53 + 32);
    EXPECT_EQ(complete[0], kRecDimension);
    EXPECT_EQ(ReadLeDouble(complete.data() + 211), 50.0);
    EXPECT_EQ(static_cast<signed char>(complete[219]), -1);
    EXPECT_EQ(complete[221], kRecText);
    TestList second;
    ASSERT_EQ(read(complete, second), 1);
    std::vector<BYTE> third;
    CRecordWriter once(third);
    ASSERT_TRUE(once.DataWriteLoop(second.head, written));
    EXPECT_EQ(third, complete);

    // A stored text height of 0 reads as one space of height 30.
    WriteLe16(complete.data() + 221 + 26, 0);
    TestList spaced;
    ASSERT_EQ(read(complete, spaced), 1);
    auto* s = static_cast<DimensionRecord*>(spaced.head);
    EXPECT_EQ(s->text->height, 30);
    EXPECT_EQ(CString(s->text->text), CString(L" "));
}

// A chain stored as its definition (kind 5) reads as one dimension per link;
// written back unedited it is the same definition, byte for byte. A changed,
// missing or moved link stores the links as complete dimensions.
TEST(DimensionBuilderTest, AnUneditedChainIsWrittenBackAsItsDefinition)
{
    TestList list;
    auto* definition = list.Add<dimension2>(kRecDimension2);
    dimension2 d = Definition(5, {0, 0, 100, 0, 150, 0, 400, 0});
    d.textPos[0] = 10;
    d.textPos[1] = 50;
    d.attr = 2;  // a stray group code
    static_cast<dimension2&>(*definition) = d;
    definition->next = nullptr;
    definition->prev = ListHeadMark();
    // A record of another type follows the chain, which shows that joining the links back into one
    // definition stops at the last link and keeps what comes after it.
    auto* circle = list.Add<CircleRecord>(kRecCircle);
    circle->radius = 5;
    std::vector<BYTE> bytes;
    DWORD written = 0;
    {
        CRecordWriter writer(bytes);
        ASSERT_TRUE(writer.DataWriteLoop(list.head, written));
    }
    ASSERT_EQ(bytes[0], kRecDimension2);

    ScratchFolder folder;
    // The count passed in is that of stored records, which can be lower than the number of records
    // the list receives: here 2 stored records become 4.
    auto read = [&](const std::vector<BYTE>& stream, TestList& out, unsigned records) {
        PutFileBytes(folder.Native("s"), stream);
        CDrawingFile file;
        CPageStream s;
        EXPECT_TRUE(file.OpenRead(folder.File("s")));
        EXPECT_TRUE(s.OpenContiguous(file, 0, 4096));
        CRecordReader reader(s, 0);
        return reader.ReadRecords(records, out.head, out.tail, out.count);
    };
    // n receives the number of records stored, not the length of the list. An unedited chain and
    // the circle count as 2, while links stored one by one count as one record each.
    auto write = [&](const TestList& from, DWORD& n) {
        std::vector<BYTE> out;
        CRecordWriter writer(out);
        EXPECT_TRUE(writer.DataWriteLoop(from.head, n));
        return out;
    };
    TestList links;
    ASSERT_EQ(read(bytes, links, 2), 1);
    ASSERT_EQ(links.count, 4u);  // three links and the circle
    // The pointers are kept here because a case below takes a link out of the list and has to find
    // its neighbours again. The loop stops at the circle.
    std::vector<DimensionRecord*> dims;
    for (entity* r = links.head; r && r->type == kRecDimension; r = r->next)
        dims.push_back(static_cast<DimensionRecord*>(r));
    ASSERT_EQ(dims.size(), 3u);

    EXPECT_EQ(write(links, written), bytes);
    EXPECT_EQ(written, 2u);
    // The code cleared on every link (as the page's reader does): still the
    // definition, with the code the links carry.
    for (DimensionRecord* dim : dims)
        dim->attr = dim->text->attr = 0;
    std::vector<BYTE> cleared = bytes;
    // Byte 2 holds the group code. It is the one byte that may differ from the first writing, so
    // the rest of the definition must come out as before.
    cleared[2] = 0;
    EXPECT_EQ(write(links, written), cleared);
    for (DimensionRecord* dim : dims)
        dim->attr = dim->text->attr = 2;

    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // The exact value is saved, because adding 5 and subtracting it again need not give the same
    // double, and the final check wants identical bytes.
    double keptY = dims[1]->text->y;
    entity* second = dims[1];
    const Case cases[] = {
        {"a moved value text", [&] { dims[1]->text->y += 5; }, [&] { dims[1]->text->y = keptY; }},
        {"a link taken out",
         [&] {
             // Unlinking does not release the record. It stays reachable through second until undo
             // puts it back, and the list's count has to be adjusted by hand both times.
             UnlinkFromList(links.head, links.tail, second);
             --links.count;
         },
         [&] {
             // Back between the first and the third link.
             second->prev = dims[0];
             second->next = dims[2];
             dims[0]->next = second;
             dims[2]->prev = second;
             ++links.count;
         }},
    };
    for (const Case& c : cases) {
        c.change();
        const std::vector<BYTE> changed = write(links, written);
        EXPECT_EQ(changed[0], kRecDimension) << c.what;
        // Every link is now a record of its own: 4 with the moved text, 3 with a link taken out,
        // the circle included.
        EXPECT_EQ(written, links.count) << c.what;
        TestList again;
        EXPECT_EQ(read(changed, again, written), 1) << c.what;
        EXPECT_EQ(again.count, links.count) << c.what;
        c.undo();
    }
    // With both edits undone the links match their definition again, so the writer goes back to
    // the short form.
    EXPECT_EQ(write(links, written), bytes);
}

}  // namespace
