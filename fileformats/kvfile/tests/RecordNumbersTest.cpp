// Numbers a reader turns into whole numbers: an arc or dimension that holds one
// that is no number, or too large, is damaged, and no writer stores such a
// record; the circuit records' numbers are read by one stated rule instead.
#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DimensionBuilder.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordNumbers.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "DrawingTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Feeds awkward doubles (NaN, infinities, huge and negative values) to the record reader, the
// record writer, the page writer and the dimension builder, and checks that they agree on which
// ones to refuse. The helpers build one-record lists, encode them to bytes and decode bytes again
// through a scratch file. Damage tests encode a good record first and then patch the bytes,
// because the writer will not produce a bad one. Refusal shows as a zero, false or negative
// result, depending on the interface, and the reader and writers must give an error text with it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Read {
    int result = 0;
    CString error;
    std::vector<int> types;
};

Read Decode(const std::vector<BYTE>& bytes, unsigned count)
{
    // Declared first and so destroyed last, after the file, stream and reader that work on its
    // contents.
    ScratchFolder folder;
    PutFileBytes(folder.Native("s"), bytes);
    CDrawingFile file;
    Read out;
    // EXPECT rather than ASSERT, since a fatal gtest assertion returns without a value and cannot
    // stand in a function that returns Read.
    EXPECT_TRUE(file.OpenRead(folder.File("s")));
    CPageStream stream;
    EXPECT_TRUE(stream.OpenContiguous(file, 0, 1024));
    CRecordReader reader(stream, 0);
    TestList list;
    out.result = reader.ReadRecords(count, list.head, list.tail, list.count);
    out.error = reader.LastError();
    for (const entity* r = list.head; r; r = r->next)
        out.types.push_back(r->type);
    return out;
}

void AddArc(TestList& list, double sweep)
{
    auto* arc = list.Add<ArcRecord>(kRecArc);
    arc->radius = 10;
    arc->sweepAngle = sweep;
}

// A NaN in x2 spoils the definition, while a NaN in pickY does not: the pick point has no say in
// whether the record is accepted.
void AddDefinition(TestList& list, double x2, double pickY = 40)
{
    auto* d = list.Add<dimension2>(kRecDimension2);
    d->kind = 1;
    d->scale = 1;
    d->textHeight = 30;
    d->textWidthRatio = 1;
    d->pickPoint[1] = pickY;
    d->pointCount = 2;
    // Two points as x, y pairs, (0,0) and (x2,0), so the array length must stay twice pointCount.
    // With x2 = 100 the direction runs along the x axis.
    d->points = new double[4]{0, 0, x2, 0};
}

// Starts from an empty buffer, so offsets into the result count from the first byte the writer
// puts out.
std::vector<BYTE> Encoded(const TestList& list)
{
    std::vector<BYTE> out;
    CRecordWriter writer(out);
    DWORD written = 0;
    EXPECT_TRUE(writer.DataWriteLoop(list.head, written)) << writer.LastError().GetString();
    return out;
}

TEST(RecordNumbersTest, ArcsAndDimensionsWhoseNumbersDoNotFitAreDamage)
{
    // Good records, then the bytes of their numbers replaced by bad ones.
    TestList arc;
    AddArc(arc, 1.0);
    const std::vector<BYTE> goodArc = Encoded(arc);
    TestList definition;
    AddDefinition(definition, 100);
    const std::vector<BYTE> goodDefinition = Encoded(definition);
    // The cases below subtract 16 from this size; on a shorter buffer the unsigned result would
    // wrap round to a huge offset.
    ASSERT_GE(goodDefinition.size(), 16u);

    const struct {
        const char* what;
        const std::vector<BYTE>& good;
        std::size_t at;  // where the double lies
        double value;
        const char* error;  // null: read whole
    } cases[] = {
        {"arc sweep", goodArc, 39, 2.0, nullptr},
        {"arc sweep below a degree is dropped, not damage", goodArc, 39, 0.01, nullptr},
        {"arc sweep NaN", goodArc, 39, kNaN, "arc whose sweep angle is not a number in range"},
        {"arc sweep huge", goodArc, 39, 1e300, "arc whose sweep angle is not a number in range"},
        {"arc sweep -inf", goodArc, 39, -kInf, "arc whose sweep angle is not a number in range"},
        {"dimension end point", goodDefinition, goodDefinition.size() - 16, 50, nullptr},
        {"dimension end point NaN", goodDefinition, goodDefinition.size() - 16, kNaN,
         "dimension whose points give no direction"},
        {"dimension end point far away", goodDefinition, goodDefinition.size() - 16, kInf, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Patches a fresh copy, so one case's bad number cannot leak into the next and the shared
        // good bytes stay good.
        std::vector<BYTE> bytes = c.good;
        WriteLeDouble(bytes.data() + c.at, c.value);
        const Read read = Decode(bytes, 1);
        if (c.error) {
            EXPECT_EQ(read.result, 0);
            EXPECT_EQ(read.error, CString(c.error).GetString());
        } else {
            // The arc dropped for its small sweep also gives 1, so this result does not prove that
            // a record reached the list.
            EXPECT_EQ(read.result, 1) << read.error.GetString();
        }
    }
}

TEST(RecordNumbersTest, WritersRefuseWhatTheReadersRefuse)
{
    const struct {
        const char* what;
        // A function rather than a ready list, so that each case fills its own new TestList inside
        // the loop.
        std::function<void(TestList&)> build;
        // One flag is checked against both the predicate and the writer, so the two cannot drift
        // apart unnoticed.
        bool readable;
    } cases[] = {
        {"arc", [](TestList& l) { AddArc(l, 3.0); }, true},
        {"arc NaN", [](TestList& l) { AddArc(l, kNaN); }, false},
        {"arc huge", [](TestList& l) { AddArc(l, -1e300); }, false},
        {"definition", [](TestList& l) { AddDefinition(l, 100); }, true},
        {"definition NaN", [](TestList& l) { AddDefinition(l, kNaN); }, false},
        {"definition NaN pick", [](TestList& l) { AddDefinition(l, 100, kNaN); }, true},
        // Circuit numbers are read by a rule, never refused.
        {"circuit line", [](TestList& l) { l.Add<PlacedItemARecord>(kRecPlacedItemA)->value5 = 4294967295.0; }, true},
        {"circuit line pattern NaN", [](TestList& l) { l.Add<PlacedItemARecord>(kRecPlacedItemA)->value5 = kNaN; },
         true},
        {"circuit line cross state negative",
         [](TestList& l) { l.Add<PlacedItemARecord>(kRecPlacedItemA)->values2[0] = -2.5; }, true},
        {"OR pattern beyond 32 bits",
         [](TestList& l) { l.Add<PlacedItemBRecord>(kRecPlacedItemB)->values3[0] = 4294967296.0; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestList list;
        c.build(list);
        EXPECT_EQ(RecordNumbersReadable(*list.head), c.readable);
        std::vector<BYTE> out;
        CRecordWriter writer(out);
        DWORD written = 0;
        EXPECT_EQ(writer.DataWriteLoop(list.head, written), c.readable) << writer.LastError().GetString();
        if (!c.readable) {
            EXPECT_FALSE(writer.LastError().IsEmpty());
        }
    }
}

// The fraction is cut towards zero before the wrap: -2.5 becomes -2 and then 4294967296 - 2 =
// 4294967294, while -0.5 becomes 0. Likewise 4294967301.7 leaves 5. NaN and the infinities have no
// whole part and read as 0. A plain cast would not do, as converting an out-of-range double to an
// unsigned integer is undefined in C++.
TEST(RecordNumbersTest, CircuitNumbersAreTheWholePartModulo32Bits)
{
    const struct {
        double value;
        DWORD read;
    } cases[] = {
        {0.0, 0u},
        {12.9, 12u},
        {4294967295.0, 4294967295u},
        {-2.5, 4294967294u},
        {-1.0, 4294967295u},
        {-0.5, 0u},
        {4294967296.0, 0u},
        {4294967301.7, 5u},
        {-4294967297.0, 4294967295u},
        {1e300, 0u},  // a multiple of 2^32
        {kNaN, 0u},
        {kInf, 0u},
        {-kInf, 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PlacedItemWholeNumber(c.value), c.read);
    }
}

TEST(RecordNumbersTest, ADrawingPageWithABadArcIsNeverWritten)
{
    ScratchFolder folder;
    const CString path = folder.File("d.zmn");
    CDLL_FileRw rw;
    ZbnHeader header = NewHeader(rw);
    TestList list;
    // A good record goes first, so the refusal has to cover the whole page and not just the arc.
    list.Add<LineRecord>(kRecPenMove)->x = 1;
    AddArc(list, kNaN);
    DataInfo info{};
    DataApl apl{};
    EXPECT_EQ(rw.ZbnDataWrite(path, &header, 1, list.count, list.head, list.tail, &info, &apl), 0);
    EXPECT_FALSE(rw.FileError.IsEmpty());
    // The page is not there: nothing half-written reads back.
    CDLL_FileRw reader;
    ZbnHeader back{};
    unsigned count = 0;
    DataInfo readInfo{};
    DataApl readApl{};
    const int read = reader.ZbnDataRead(path, &back, 1, count, &readInfo, &readApl);
    // Frees whatever the read left in the list before the result is checked, whichever way it
    // went.
    FreeRecordList(reader.RecordHead);
    EXPECT_EQ(read, 0);
}

// IsConvertible must predict Convert: a negative result means refusal, and zero or more counts as
// success. The 1e308 case matters because its square overflows a double, although the direction is
// still plain.
TEST(RecordNumbersTest, ABuilderSaysWhenADefinitionGivesNoDirection)
{
    const struct {
        const char* what;
        int kind;
        double x2;
        bool convertible;
    } cases[] = {
        {"linear", 1, 100, true},
        {"linear NaN", 1, kNaN, false},
        {"linear huge", 1, 1e308, true},  // a direction, even of a huge length
        {"chain NaN", 5, kNaN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestList definition;
        AddDefinition(definition, c.x2);
        // The downcast holds because AddDefinition has just put a dimension2 in as the only
        // record.
        auto* d = static_cast<dimension2*>(definition.head);
        // Replaces the kind 1 set by AddDefinition; the two points stay the same for both kinds.
        d->kind = static_cast<BYTE>(c.kind);
        EXPECT_EQ(CDimensionBuilder::IsConvertible(*d), c.convertible);
        TestList made;
        CDimensionBuilder builder;
        const int result = builder.Convert(*d, made.head, made.tail, made.count);
        EXPECT_EQ(result >= 0, c.convertible) << result;
    }
}

}  // namespace
