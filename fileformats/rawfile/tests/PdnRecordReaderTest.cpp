/*
 * Builds lists of drawing records in memory, has the writer turn them into page bytes and checks
 * what the record reader makes of them. Encode runs the writer, Decode puts the bytes in a
 * temporary file and reads them through a page stream, and RoundTrip joins the two. Lists and
 * results free their records by the head pointer, so a test that hands records over must clear the
 * old head. Besides comparing fields, the tests write again what was read, follow a page along its
 * cluster chain and damage the bytes to see the read fail.
 */
#include "fileformats/rawfile/PdnRecordReader.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/FileRW.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Copies a text with its terminator into a new[] array, which then belongs to the record it is
// given to. The length comes from wcslen, so a null inside the text would end the copy; the test
// for texts holding nulls has its own helper.
wchar_t* CountedText(const wchar_t* text)
{
    const std::size_t n = std::wcslen(text);
    auto* out = new wchar_t[n + 1];
    std::wmemcpy(out, text, n + 1);
    return out;
}

// A list of records the test owns.
class PdnRecordList {
public:
    PdnRecordList() = default;
    // The destructor frees the chain from a bare head pointer, so a copied list would free the
    // same records twice.
    PdnRecordList(const PdnRecordList&) = delete;
    PdnRecordList& operator=(const PdnRecordList&) = delete;
    ~PdnRecordList() { FreeRecordList(head); }
    // Appends a new record and returns it as T for the caller to fill in. The cast is unchecked: T
    // must be the struct that NewRecord makes for that type. With the default layer 7, a layer
    // that fell back to 1, as an object frame's does, shows up in the comparison.
    template <class T>
    T& Add(WORD type, unsigned layer = 7)
    {
        entity* r = NewRecord(type);
        r->layer = layer;
        AppendToList(head, tail, count, r);
        return static_cast<T&>(*r);
    }
    entity* head = nullptr;
    entity* tail = nullptr;
    // Handed to AppendToList together with head and tail; the page test passes it to the writer as
    // the number of records.
    DWORD count = 0;
};

// What the reader gave back; released with it.
struct ReadBack {
    ReadBack() = default;
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;
    // Frees whatever head still points to. A failed read has to leave head null, and a test that
    // moves the records into a PdnRecordList must null it, or both would free them.
    ~ReadBack() { FreeRecordList(head); }
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    // 1 after a successful read, 0 after a failed one. It also stays 0 when Decode gives up before
    // the reader runs, so callers that expect records test it first.
    int result = 0;
    CString error;
    // Flattens the chain so that tests can index it. The pointers are borrowed and end with this
    // object. The size of the result comes from the links, independently of count.
    std::vector<const entity*> Records() const
    {
        std::vector<const entity*> out;
        for (const entity* r = head; r; r = r->next)
            out.push_back(r);
        return out;
    }
};

class PdnRecordReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs that go on at the same time out of each
        // other's files. The directory is removed first in case an aborted run with the same name
        // left one behind.
        m_dir = fs::temp_directory_path() / ("pdnread_" + std::to_string(::getpid()) + "_"
                                             + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The stored bytes of the list as the page writer encodes them.
    std::vector<BYTE> Encode(const PdnRecordList& list, int* written = nullptr)
    {
        CFileRW writer;
        // The write position: it starts at 0 and DataListSet moves it on, so afterwards it is the
        // length of the stored bytes. The copy below stops there, not at the end of the buffer.
        int p = 0;
        // EXPECT and not ASSERT, since GoogleTest's fatal checks need a function that returns
        // void. After a failure the caller still gets the bytes written so far.
        EXPECT_EQ(writer.DataListSet(list.head, p), 1) << writer.LastError().GetString();
        // This number can be smaller than the length of the list: a text without characters is
        // left out, and a pen move with a long segment is stored as one record. The reader must be
        // asked for this number.
        if (written)
            *written = writer.WrittenCount();
        return std::vector<BYTE>(writer.Buffer().begin(), writer.Buffer().begin() + p);
    }

    // Reads count records from bytes laid out in a file, plus a few bytes of
    // what follows the records on a page (the page's check byte and the
    // cluster's rest).
    void Decode(std::vector<BYTE> bytes, unsigned count, ReadBack& out, std::size_t tail = 5)
    {
        // From here on bytes.size() includes the filler, so the records end at size minus tail.
        // With a tail of 0 the file stops at the last byte given, which the damage test needs.
        bytes.insert(bytes.end(), tail, 0xA5);
        const std::wstring path = (m_dir / "page.bin").wstring();
        CDrawingFile file;
        // A failed ASSERT leaves just this function, not the test. The result then stays 0 and the
        // error empty, which the callers' own checks reject.
        ASSERT_TRUE(file.Create(path.c_str()));
        ASSERT_TRUE(file.WriteAt(0, bytes.data(), static_cast<int>(bytes.size())));
        CPageStream stream;
        ASSERT_TRUE(stream.OpenContiguous(file, 0, 2048));
        CPdnRecordReader reader;
        out.result = reader.ReadRecords(stream, count, out.head, out.tail, out.count);
        out.error = reader.LastError();
        // After a success the stream must stand exactly behind the last record. After a failure
        // the position has no fixed meaning, so it is not compared.
        if (out.result) {
            EXPECT_EQ(stream.Consumed(), bytes.size() - tail) << "the reader read past its records";
        }
    }

    // Encodes and decodes a list that is expected to be readable. Its ASSERT ends just this
    // function, so a caller must still check the head or the number of records before using them.
    void RoundTrip(const PdnRecordList& list, ReadBack& out)
    {
        int written = 0;
        const std::vector<BYTE> bytes = Encode(list, &written);
        Decode(bytes, static_cast<unsigned>(written), out);
        ASSERT_EQ(out.result, 1) << out.error.GetString();
    }

    fs::path m_dir;
};

// Compares the fields that the record types share, with a as written and b as read. The type is
// left to the caller, because the table states it separately in typeBack.
void ExpectHead(const entity& a, const entity& b)
{
    EXPECT_EQ(b.layer, a.layer);
    EXPECT_EQ(b.style, a.style);
    EXPECT_EQ(b.attr, a.attr);
}

// n counts points, not numbers: a point is two doubles, so n = 2 compares the indexes 0 to 3.
// Equality is exact, without tolerance. Both arrays must hold 2 * n values, so check pointCount
// before calling this.
void ExpectPoints(const double* a, const double* b, int n)
{
    for (int i = 0; i < 2 * n; ++i)
        EXPECT_EQ(b[i], a[i]) << "at " << i;
}

// An unchecked downcast, right only for a record whose type code belongs to T.
template <class T>
const T& As(const entity& e)
{
    return static_cast<const T&>(e);
}

// One row of the round trip table. make fills the list, typeBack is the type that the first record
// read must have, and check gets the first record of both lists, from which it can follow next to
// later ones.
struct TypeCase {
    const char* name;
    std::function<void(PdnRecordList&)> make;
    WORD typeBack;
    std::function<void(const entity& in, const entity& back)> check;
};

// Sends each row through RoundTrip and compares fields. Where a value is not kept as it was, the
// row states what comes back instead, for example style 0 as 10 in a plain text or layer 40 as 1
// in a frame.
TEST_F(PdnRecordReaderTest, EveryStoredTypeComesBackFieldByField)
{
    const std::vector<TypeCase> cases = {
        {"pen move", [](PdnRecordList& l) { auto& r = l.Add<LineRecord>(0); r.style = 3; r.attr = -2; r.x = 1.5; r.y = -2; r.lineEtc = 7; },
         0, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             // The fraction in x and the minus signs of y and attr would show a number that was
             // cut or lost its sign on the way.
             EXPECT_EQ(As<LineRecord>(b).x, 1.5);
             EXPECT_EQ(As<LineRecord>(b).y, -2);
             EXPECT_EQ(As<LineRecord>(b).lineEtc, 7);
         }},
        {"pen move and segment, layer 256", [](PdnRecordList& l) {
             l.Add<LineRecord>(0, 256).x = 5;
             auto& s = l.Add<LineRecord>(1, 256); s.x = 9; s.y = 4; s.extra[0] = -3; s.lineEtc = 2; },
         0, [](const entity& i, const entity& b) {
             // The segment is reached over next, so the link is checked before it is followed.
             // Layer 256 does not fit in one byte; a layer of 0 here would mean that its upper
             // part was lost.
             ASSERT_NE(b.next, nullptr);
             const auto& seg = As<LineRecord>(*b.next);
             EXPECT_EQ(b.layer, 256u);
             EXPECT_EQ(seg.type, 1);
             EXPECT_EQ(seg.layer, 256u);
             EXPECT_EQ(seg.x, 9);
             EXPECT_EQ(seg.y, 4);
             EXPECT_EQ(seg.extra[0], -3);
             EXPECT_EQ(seg.lineEtc, 2);
             (void)i;
         }},
        {"circle", [](PdnRecordList& l) { auto& r = l.Add<CircleRecord>(2); r.x = 1; r.y = 2; r.radius = 5.25; r.extra[2] = 1; r.extra[3] = 4; },
         2, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& c = As<CircleRecord>(b);
             EXPECT_EQ(c.x, 1);
             EXPECT_EQ(c.y, 2);
             EXPECT_EQ(c.radius, 5.25);
             EXPECT_EQ(c.extra[2], 1);
             EXPECT_EQ(c.extra[3], 4);
             // No points were given, so the result must be a count of 0 with a null pointer, not
             // an allocated empty array.
             EXPECT_EQ(c.pointCount, 0);
             EXPECT_EQ(c.points, nullptr);
         }},
        {"arc", [](PdnRecordList& l) { auto& r = l.Add<ArcRecord>(3); r.x = -1; r.radius = 5; r.startAngle = 0.5; r.sweepAngle = 1.5; r.extra[3] = 2; },
         3, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& a = As<ArcRecord>(b);
             EXPECT_EQ(a.x, -1);
             EXPECT_EQ(a.radius, 5);
             EXPECT_EQ(a.startAngle, 0.5);
             EXPECT_EQ(a.sweepAngle, 1.5);
             EXPECT_EQ(a.extra[3], 2);
         }},
        {"polyline", [](PdnRecordList& l) { auto& r = l.Add<PolylineRecord>(4); r.x = 3; r.pointCount = 2; r.points = new double[4]{1, 2, 3, 4}; },
         4, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& p = As<PolylineRecord>(b);
             EXPECT_EQ(p.x, 3);
             // This check is fatal because ExpectPoints would read beyond p.points if fewer points
             // came back.
             ASSERT_EQ(p.pointCount, 2);
             ExpectPoints(As<PolylineRecord>(i).points, p.points, 2);
         }},
        {"value pair", [](PdnRecordList& l) { auto& r = l.Add<ValuePairRecord>(6); r.values[0] = 7; r.values[1] = 9999999; r.extra[0] = 5; },
         6, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             // 9999999 needs 24 bits, so a value cut to 16 bits on the way would not match.
             EXPECT_EQ(As<ValuePairRecord>(b).values[0], 7);
             EXPECT_EQ(As<ValuePairRecord>(b).values[1], 9999999);
             EXPECT_EQ(b.extra[0], 5);
         }},
        {"paint, fill 7 comes back as 2", [](PdnRecordList& l) { auto& r = l.Add<PolylineRecord>(8); r.x = 2; r.extra[2] = 7; r.extra[3] = 1; r.pointCount = 1; r.points = new double[2]{5, 6}; },
         8, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& p = As<PolylineRecord>(b);
             // A lossy field: 7 goes in and 2 comes back, while extra[3] next to it keeps its 1. A
             // later test checks that such a value writes the same bytes again.
             EXPECT_EQ(p.extra[2], 2);
             EXPECT_EQ(p.extra[3], 1);
             ASSERT_EQ(p.pointCount, 1);
             ExpectPoints(As<PolylineRecord>(i).points, p.points, 1);
         }},
        {"text", [](PdnRecordList& l) {
             auto& r = l.Add<TextRecord>(10); r.style = 25; r.attr = 4; r.x = 10; r.y = 20; r.height = 35; r.angle = 90; r.textMode = 4;
             r.textSlant = -15; r.textWidthRatio = 0.75; r.textPitchRatio = 0.3; r.extra[3] = 5; r.text = CountedText(L"んA𝄞"); r.textLength = 3; },
         10, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& t = As<TextRecord>(b);
             EXPECT_EQ(t.x, 10);
             EXPECT_EQ(t.y, 20);
             EXPECT_EQ(t.height, 35);
             EXPECT_EQ(t.angle, 90);
             EXPECT_EQ(t.textMode, 4);
             EXPECT_EQ(t.textSlant, -15);
             EXPECT_EQ(t.textWidthRatio, 0.75);
             EXPECT_EQ(t.textPitchRatio, 0.3);  // a text with a lead-like unit keeps its pitch
             EXPECT_EQ(t.extra[3], 5);
             // The length counts wchar_t units. The last character lies beyond the 16-bit range
             // but is one unit in the 32-bit wchar_t used here, so the text has 3; a surrogate
             // pair left unjoined would make it 4.
             ASSERT_EQ(t.textLength, 3);
             EXPECT_STREQ(t.text, L"んA𝄞");
             (void)i;
         }},
        {"framed text moves back, half-width pitch comes back", [](PdnRecordList& l) {
             auto& r = l.Add<TextRecord>(10); r.style = 0; r.x = 100; r.y = 200; r.height = 100; r.angle = 30; r.textFrame = 1; r.textMode = 1;
             r.extra[3] = 0; r.textWidthRatio = 0.8; r.textPitchRatio = 0.2; r.text = CountedText(L"ABC"); r.textLength = 3;
             auto& h = l.Add<TextRecord>(10); h.x = 5; h.height = 10; h.textWidthRatio = 0.8; h.textPitchRatio = 0.2; h.text = CountedText(L"ABC"); h.textLength = 3; },
         10, [](const entity&, const entity& b) {
             // The two texts share width 0.8 and pitch 0.2 but differ in the frame. The framed one
             // is stored moved from its place and the reader must undo that; the 1e-9 allows for
             // rounding in a move along a baseline turned by 30 degrees.
             const auto& t = As<TextRecord>(b);
             EXPECT_NEAR(t.x, 100, 1e-9);
             EXPECT_NEAR(t.y, 200, 1e-9);
             EXPECT_EQ(t.style, 10);  // 0 is stored as 10
             EXPECT_EQ(t.textPitchRatio, 0.2);  // a framed text stores its pitch as is
             ASSERT_NE(b.next, nullptr);
             // Unlike the framed text's pitch, this one goes through a calculation on its way to
             // the file and back, so it is compared with a small tolerance and not exactly.
             EXPECT_NEAR(As<TextRecord>(*b.next).textPitchRatio, 0.2, 1e-15);
             EXPECT_EQ(As<TextRecord>(*b.next).x, 5);
         }},
        {"circular text", [](PdnRecordList& l) {
             auto& r = l.Add<CircularTextRecord>(11); r.style = 0; r.x = 1; r.y = 2; r.height = 9; r.angle = -45; r.textFrame = 2; r.textMode = 3;
             r.textSlant = 5; r.textWidthRatio = 1.5; r.textPitchRatio = 0.3; r.values[2] = 7; r.values[3] = 8; r.values[4] = 9;
             r.text = CountedText(L"QR"); r.textLength = 2; r.extra[2] = 200; r.extra[3] = 1; },
         11, [](const entity& i, const entity& b) {
             // The head must match in full here: a circular text keeps style 0, whereas a plain
             // text brings 0 back as 10.
             ExpectHead(i, b);
             const auto& t = As<CircularTextRecord>(b);
             EXPECT_EQ(t.x, 1);
             EXPECT_EQ(t.y, 2);
             EXPECT_EQ(t.height, 9);
             EXPECT_EQ(t.angle, -45);
             EXPECT_EQ(t.textFrame, 2);
             EXPECT_EQ(t.textMode, 3);
             EXPECT_EQ(t.textSlant, 5);
             EXPECT_EQ(t.textWidthRatio, 1.5);
             EXPECT_EQ(t.textPitchRatio, 0.3);
             // The row does not set values[0], so a 0 here shows that the numbers set from index 2
             // on did not slip to the front.
             EXPECT_EQ(t.values[0], 0);
             EXPECT_EQ(t.values[2], 7);
             EXPECT_EQ(t.values[4], 9);
             EXPECT_EQ(t.extra[2], 200);
             EXPECT_EQ(t.extra[3], 1);
             EXPECT_STREQ(t.text, L"QR");
         }},
        {"dimension without text", [](PdnRecordList& l) {
             auto& d = l.Add<dimension2>(12); d.inchUnits = 1; d.keepZeroFraction = 1; d.extra[2] = -7; d.textPos[0] = 4; d.pickPoint[1] = 5;
             d.placeMode = 3; d.extGap = 1; d.lineOffset = 2; d.extOver = 3; d.minInside = 4; d.textHeight = 25; d.decimals = 2; d.arrowLength = 30;
             d.kind = 8; d.kind2 = 9; std::wcscpy(d.textA, L"R"); d.flagA2 = 1; d.offsetByPick = 2; d.isometric = 3; d.isoFlip = 4;
             d.refPoint[0] = 6; d.arcRadius = 7; d.arcStart = 0.1; d.arcSweep = 0.2; d.scale = 2; d.pointCount = 2; d.points = new double[4]{3, 4, 5, 6}; },
         12, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& o = As<dimension2>(i);
             const auto& d = As<dimension2>(b);
             EXPECT_EQ(d.inchUnits, 1);
             EXPECT_EQ(d.keepZeroFraction, 1);
             EXPECT_EQ(d.extra[2], -7);
             // textPos and pickPoint are single points of two doubles, hence the count of 1. The
             // row sets one coordinate of each; comparing with the record written covers the other
             // one too.
             ExpectPoints(o.textPos, d.textPos, 1);
             ExpectPoints(o.pickPoint, d.pickPoint, 1);
             EXPECT_EQ(d.placeMode, 3);
             // Neighbouring measures have different numbers, extGap 1, lineOffset 2, extOver 3 and
             // minInside 4, so a field read from its neighbour's place fails here.
             EXPECT_EQ(d.extGap, 1);
             EXPECT_EQ(d.lineOffset, 2);
             EXPECT_EQ(d.extOver, 3);
             EXPECT_EQ(d.minInside, 4);
             EXPECT_EQ(d.textHeight, 25);
             EXPECT_EQ(d.decimals, 2);
             EXPECT_EQ(d.arrowLength, 30);
             EXPECT_EQ(d.kind, 8);
             EXPECT_EQ(d.kind2, 9);
             EXPECT_STREQ(d.textA, L"R");
             EXPECT_EQ(d.flagA2, 1);
             EXPECT_EQ(d.offsetByPick, 2);
             EXPECT_EQ(d.isometric, 3);
             EXPECT_EQ(d.isoFlip, 4);
             ExpectPoints(o.refPoint, d.refPoint, 1);
             EXPECT_EQ(d.arcRadius, 7);
             EXPECT_EQ(d.arcStart, 0.1);
             EXPECT_EQ(d.arcSweep, 0.2);
             EXPECT_EQ(d.scale, 2);
             ASSERT_EQ(d.pointCount, 2);
             ExpectPoints(o.points, d.points, 2);
         }},
        {"dimension with text, stored as 12", [](PdnRecordList& l) {
             auto& d = l.Add<DimensionRecord>(13); d.textPos[1] = 4; d.pickPoint[0] = 5; d.placeMode = 2; d.extGap = 1; d.minInside = 4;
             d.decimals = 3; d.arrowLength = 30; d.inchUnits = 1; d.keepZeroFraction = 1; d.extra[2] = 9; d.extra[0] = 0x35; d.kind = 9;
             std::wcscpy(d.textA, L"φ"); d.offsetByPick = 1; d.isometric = 2; d.isoFlip = 3; d.kindHigh = 4; d.refPoint[1] = 8; d.arcRadius = 7;
             d.arcStart = 0.1; d.arcSweep = 0.2; d.scale = 2; d.pointCount = 3; d.points = new double[6]{1, 2, 3, 4, 5, 6}; d.textGap = 50;
             d.endFlag1 = -1; d.endFlag2 = 1;
             d.text = static_cast<TextRecord*>(NewRecord(10)); d.text->layer = 9; d.text->x = 11; d.text->y = 12; d.text->height = 25;
             d.text->textWidthRatio = 1; d.text->text = CountedText(L"12.5"); d.text->textLength = 4; },
         13, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             // Dimensions with and without text share the stored code 12. The type 13 expected
             // back must therefore come from the layout of the bytes, not from the code.
             const auto& o = As<DimensionRecord>(i);
             const auto& d = As<DimensionRecord>(b);
             ExpectPoints(o.textPos, d.textPos, 1);
             ExpectPoints(o.pickPoint, d.pickPoint, 1);
             EXPECT_EQ(d.placeMode, 2);
             EXPECT_EQ(d.extGap, 1);
             EXPECT_EQ(d.minInside, 4);
             EXPECT_EQ(d.decimals, 3);
             EXPECT_EQ(d.arrowLength, 30);
             EXPECT_EQ(d.inchUnits, 1);
             EXPECT_EQ(d.keepZeroFraction, 1);
             EXPECT_EQ(d.extra[2], 9);
             EXPECT_EQ(d.extra[0], 0x30);  // its low four bits are not stored
             EXPECT_EQ(d.kind, 9);
             EXPECT_STREQ(d.textA, L"φ");
             EXPECT_EQ(d.offsetByPick, 1);
             EXPECT_EQ(d.isometric, 2);
             EXPECT_EQ(d.isoFlip, 3);
             EXPECT_EQ(d.kindHigh, 4);
             ExpectPoints(o.refPoint, d.refPoint, 1);
             EXPECT_EQ(d.arcRadius, 7);
             EXPECT_EQ(d.arcStart, 0.1);
             EXPECT_EQ(d.arcSweep, 0.2);
             EXPECT_EQ(d.scale, 2);
             ASSERT_EQ(d.pointCount, 3);
             ExpectPoints(o.points, d.points, 3);
             EXPECT_EQ(d.textGap, 50);
             EXPECT_EQ(d.endFlag1, -1);
             EXPECT_EQ(d.endFlag2, 1);
             // The text is a record of its own inside the dimension and keeps its own layer, 9
             // against the dimension's 7. The pointer is checked first because the lines below
             // follow it.
             ASSERT_NE(d.text, nullptr);
             EXPECT_EQ(d.text->layer, 9u);
             EXPECT_EQ(d.text->x, 11);
             EXPECT_EQ(d.text->y, 12);
             EXPECT_EQ(d.text->height, 25);
             EXPECT_STREQ(d.text->text, L"12.5");
         }},
        {"long line comes back as a pen move and a segment on its line", [](PdnRecordList& l) {
             auto& m = l.Add<LineRecord>(0); m.x = 0; m.y = 0;
             auto& s = l.Add<LineRecord>(1, 12); s.style = 2; s.x = 30000; s.y = 40000; s.lineEtc = 1; },
         0, [](const entity&, const entity& b) {
             // The row writes a line from (0, 0) to (30000, 40000), which is 50000 long. It is
             // stored as one record and read as two, so there must be a second record to follow.
             ASSERT_NE(b.next, nullptr);
             const auto& m = As<LineRecord>(b);
             const auto& s = As<LineRecord>(*b.next);
             EXPECT_EQ(s.type, 1);
             EXPECT_EQ(s.layer, 12u);
             EXPECT_EQ(s.style, 2);
             // The pen move was written on layer 7 and comes back on 12, the layer of the segment:
             // after reading, both halves of the line share one layer.
             EXPECT_EQ(m.layer, 12u);
             // The end points themselves are not compared. The midpoint (15000, 20000) and the
             // direction must come back, while the length only has a lower limit of 39990, against
             // 50000 as written.
             EXPECT_NEAR((m.x + s.x) / 2, 15000, 1e-6);
             EXPECT_NEAR((m.y + s.y) / 2, 20000, 1e-6);
             EXPECT_NEAR(std::atan2(s.y - m.y, s.x - m.x), std::atan2(4.0, 3.0), 1e-12);
             EXPECT_GT(std::hypot(s.x - m.x, s.y - m.y), 39990);
             EXPECT_EQ(s.lineEtc, 1);
         }},
        {"symbol", [](PdnRecordList& l) {
             auto& r = l.Add<SymbolRecord>(20); r.x = 2; r.y = -3; r.symbolValue = -300; r.symbolValue2 = 70000; r.symbolValue3 = 1.25;
             r.extra[0] = 11; r.extra[1] = -12; r.extra[2] = 13; r.extra[3] = -4;
             r.nameLength = 3; r.name = static_cast<char*>(std::malloc(4)); std::memcpy(r.name, "ABC", 4);
             r.entryCount = 2; r.entries = new std::uint32_t[2]{0xFFFE0005u, 0x00017FFFu}; },
         20, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& s = As<SymbolRecord>(b);
             EXPECT_EQ(s.x, 2);
             EXPECT_EQ(s.y, -3);
             // -300 does not fit in a signed byte and 70000 on the next line does not fit in 16
             // bits, so a field stored too narrow would fail here.
             EXPECT_EQ(s.symbolValue, -300);
             EXPECT_EQ(s.symbolValue2, 70000);
             EXPECT_EQ(s.symbolValue3, 1.25);
             EXPECT_EQ(s.extra[0], 11);
             EXPECT_EQ(s.extra[1], -12);
             EXPECT_EQ(s.extra[2], 13);
             EXPECT_EQ(s.extra[3], -4);
             // The row allocates name with malloc, whereas the other buffers in these tests come
             // from new[]. FreeRecordList releases them, so a new test must allocate each buffer
             // the same way.
             ASSERT_EQ(s.nameLength, 3);
             EXPECT_STREQ(s.name, "ABC");
             // The row does not set area; -1 is what a symbol that was read must hold there.
             EXPECT_EQ(s.area[0], -1.0);
             ASSERT_EQ(s.entryCount, 2);
             // Entries are compared as whole 32-bit values. This one has bits in both halves and
             // its top bit set, so a lost half or a changed sign would show.
             EXPECT_EQ(s.entries[0], 0xFFFE0005u);
             EXPECT_EQ(s.entries[1], 0x00017FFFu);
         }},
        {"point item", [](PdnRecordList& l) { auto& r = l.Add<PointRecord>(21); r.x = 8; r.y = 9; },
         21, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             EXPECT_EQ(As<PointRecord>(b).x, 8);
             EXPECT_EQ(As<PointRecord>(b).y, 9);
         }},
        {"memo", [](PdnRecordList& l) {
             auto& r = l.Add<MemoRecord>(61); r.values[0] = 1; r.values[3] = 4; std::wcscpy(r.text, L"メモ");
             r.strokeCount = 2; r.strokes = new MemoStroke[2]{};
             r.strokes[0].pointCount = 2; r.strokes[0].value1 = 7; r.strokes[0].value2 = 8; r.strokes[0].values = new std::int32_t[4]{1, 2, 3, -1};
             r.strokes[1].value1 = 9; },
         61, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& m = As<MemoRecord>(b);
             EXPECT_EQ(m.values[0], 1);
             EXPECT_EQ(m.values[3], 4);
             EXPECT_STREQ(m.text, L"メモ");
             ASSERT_EQ(m.strokeCount, 2u);
             ASSERT_EQ(m.strokes[0].pointCount, 2u);
             EXPECT_EQ(m.strokes[0].value1, 7u);
             EXPECT_EQ(m.strokes[0].value2, 8u);
             // A stroke point is two 32-bit numbers, so two points fill the indexes 0 to 3. The
             // last one is negative to cover the sign.
             EXPECT_EQ(m.strokes[0].values[3], -1);
             // The second stroke has no points: the {} in the row set its count to 0 and its
             // pointer to null, and the reader must give the same. Its value1 of 9 shows that the
             // reader found this stroke behind the points of the first.
             EXPECT_EQ(m.strokes[1].pointCount, 0u);
             EXPECT_EQ(m.strokes[1].values, nullptr);
             EXPECT_EQ(m.strokes[1].value1, 9u);
         }},
        {"placed item A, stored as 100", [](PdnRecordList& l) {
             auto& r = l.Add<PlacedItemARecord>(104); r.values[0] = 1; r.values[3] = 4; r.bytes[0] = 1; r.bytes[1] = 2; r.bytes[2] = 3; r.bytes[3] = 3;
             r.bytes2[1] = 5; r.extra[2] = 6; r.value5 = 7; r.bytes3[5] = 8; r.short1 = -9; r.values2[1] = 10; r.short2 = 11; r.number = 0x80000001u;
             r.byte1 = 13; r.short3 = 14; r.text = CountedText(L"Z1"); r.textLength = 2; },
         104, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             // The file holds code 100 for this type and 101 for placed item B. typeBack checks
             // that the reader turns them into 104 and 105 again.
             const auto& o = As<PlacedItemARecord>(i);
             const auto& a = As<PlacedItemARecord>(b);
             EXPECT_EQ(a.values[0], 1);
             EXPECT_EQ(a.values[3], 4);
             EXPECT_EQ(0, std::memcmp(a.bytes, o.bytes, 4));
             EXPECT_EQ(a.bytes2[1], 5);
             EXPECT_EQ(a.extra[2], 6);
             EXPECT_EQ(a.value5, 7);
             EXPECT_EQ(a.bytes3[5], 8);
             EXPECT_EQ(a.short1, -9);
             EXPECT_EQ(a.values2[1], 10);
             EXPECT_EQ(a.short2, 11);
             // This number is above the largest signed 32-bit value, so the top bit is tested as
             // well.
             EXPECT_EQ(a.number, 0x80000001u);
             EXPECT_EQ(a.byte1, 13);
             EXPECT_EQ(a.short3, 14);
             ASSERT_EQ(a.textLength, 2);
             EXPECT_STREQ(a.text, L"Z1");
         }},
        {"placed item B, stored as 101", [](PdnRecordList& l) {
             auto& r = l.Add<PlacedItemBRecord>(105); r.values[7] = 1; r.bytes[4] = 2; r.extra[2] = 3; r.values2[1] = 4; r.bytes3[0] = 5;
             r.short1 = 6; r.values3[0] = 7; r.short2 = 8; r.number = 9; r.byte1 = 10; r.short3 = -11; },
         105, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& p = As<PlacedItemBRecord>(b);
             EXPECT_EQ(p.values[7], 1);
             EXPECT_EQ(p.bytes[4], 2);
             EXPECT_EQ(p.extra[2], 3);
             EXPECT_EQ(p.values2[1], 4);
             EXPECT_EQ(p.bytes3[0], 5);
             EXPECT_EQ(p.short1, 6);
             EXPECT_EQ(p.values3[0], 7);
             EXPECT_EQ(p.short2, 8);
             EXPECT_EQ(p.number, 9u);
             EXPECT_EQ(p.byte1, 10);
             EXPECT_EQ(p.short3, -11);
             // Without a text the length must be 0 and the pointer null, as with the points of a
             // circle.
             EXPECT_EQ(p.textLength, 0);
             EXPECT_EQ(p.text, nullptr);
         }},
        {"object frame", [](PdnRecordList& l) {
             auto& r = l.Add<ObjectFrameRecord>(200, 40); r.style = 3; r.rect[0] = 10; r.rect[1] = 20; r.rect[2] = 30; r.rect[3] = 40;
             for (int k = 0; k < 127; ++k) r.text[k] = L'o'; },
         200, [](const entity&, const entity& b) {
             const auto& o = As<ObjectFrameRecord>(b);
             EXPECT_EQ(o.layer, 1u);  // a frame stores no layer
             // Style 3 is lost like the layer, which is why this row does not call ExpectHead.
             EXPECT_EQ(o.style, 0);
             EXPECT_EQ(o.rect[0], 10);
             EXPECT_EQ(o.rect[3], 40);
             // The row fills the indexes 0 to 126, so a length of 127 means that the text is
             // complete and ends directly behind them.
             EXPECT_EQ(std::wcslen(o.text), 127u);
         }},
        {"byte block, stored as 200", [](PdnRecordList& l) {
             auto& r = l.Add<ByteBlockRecord>(202); r.style = 1; r.byteCount = 40; r.bytes = new BYTE[40];
             for (int k = 0; k < 40; ++k) r.bytes[k] = static_cast<BYTE>(k * 7); },
         202, [](const entity& i, const entity& b) {
             ExpectHead(i, b);
             const auto& o = As<ByteBlockRecord>(i);
             const auto& r = As<ByteBlockRecord>(b);
             // k * 7 is cut to a byte, so from k = 37 on it starts again from low values (259
             // becomes 3). The count must be right before memcmp reads 40 bytes from the result.
             ASSERT_EQ(r.byteCount, 40u);
             EXPECT_EQ(0, std::memcmp(r.bytes, o.bytes, 40));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the result are made anew for each row and freed at its end, also when an
        // ASSERT leaves the test early.
        PdnRecordList list;
        c.make(list);
        ReadBack back;
        RoundTrip(list, back);
        ASSERT_NE(back.head, nullptr);
        EXPECT_EQ(back.head->type, c.typeBack);
        // The first record's prev must hold this mark and not a null pointer, so code that walks
        // backwards has to compare with the mark to find the start.
        EXPECT_EQ(back.head->prev, ListHeadMark());
        c.check(*list.head, *back.head);
    }
}

// Writing what was read gives the same bytes: every lossy field comes back
// as a value that the writer stores the same way.
TEST_F(PdnRecordReaderTest, WritingWhatWasReadGivesTheSameBytes)
{
    // Eight records go in, six are stored and seven come back: the text without characters is
    // dropped, the pen move and the long segment become one record, and reading makes two of that
    // one again.
    PdnRecordList list;
    auto& paint = list.Add<PolylineRecord>(8);
    paint.extra[2] = 9;  // fill code 6, read back as 1
    paint.pointCount = 1;
    paint.points = new double[2]{1, 2};
    auto& framed = list.Add<TextRecord>(10);
    framed.x = 100;
    framed.y = 200;
    framed.height = 100;
    framed.textFrame = 1;
    framed.textMode = 1;
    framed.extra[3] = 3;
    framed.textWidthRatio = 0.5;
    framed.text = CountedText(L"X");
    framed.textLength = 1;
    auto& half = list.Add<TextRecord>(10);
    half.style = 0;
    half.textWidthRatio = 0.8;
    half.textPitchRatio = 0.2;
    half.text = CountedText(L"ABC");
    half.textLength = 3;
    list.Add<TextRecord>(10);  // no text: not written
    auto& move = list.Add<LineRecord>(0);
    // The line runs from x = 10 to x = 50010, so it is 50000 long, as in the long line row of the
    // table above.
    move.x = 10;
    auto& far = list.Add<LineRecord>(1);
    far.x = 50010;
    far.lineEtc = 3;
    auto& dim = list.Add<DimensionRecord>(13);
    dim.kind = 4;
    // The low four bits are not stored, so this reads back as 0x70, which gives the same stored
    // bits when it is written again.
    dim.extra[0] = 0x71;
    dim.placeMode = 7;  // odd: written as 1
    auto& circular = list.Add<CircularTextRecord>(11);
    circular.extra[3] = 0;
    circular.text = CountedText(L"C");
    circular.textLength = 1;

    int written = 0;
    const std::vector<BYTE> first = Encode(list, &written);
    EXPECT_EQ(written, 6);
    ReadBack back;
    // The reader is asked for the 6 records stored, not for the 8 of the list; a larger number
    // would make it run past the end and fail.
    Decode(first, static_cast<unsigned>(written), back);
    ASSERT_EQ(back.result, 1) << back.error.GetString();
    EXPECT_EQ(back.count, 7u);  // the long line gives two records
    PdnRecordList again;
    // The records change owner here. The new list frees them from now on, so back.head must be
    // cleared below, or both destructors would free the same chain. ReadBack frees by head alone,
    // so its tail and count can stay.
    again.head = back.head;
    again.tail = back.tail;
    again.count = back.count;
    back.head = nullptr;
    // Bytes are compared and not fields, because lossy fields do differ from the first list: the
    // paint's 9, for example, is now 1.
    EXPECT_EQ(Encode(again), first);
}

// A counted text is written whole: a null character inside it, at its end
// or at its start neither cuts the text nor drops the record, in every
// record type of this family that counts its text.
TEST_F(PdnRecordReaderTest, CountedTextsHoldingNullsReadBackWhole)
{
    // The lengths are given by hand because a wstring built from the literal alone would end at
    // its first null: the first text has 4 + 1 + 5 = 10 characters. The last one is a single null
    // with length 1 and must be kept as a text, whereas a text of length 0 is not written.
    const std::wstring texts[] = {std::wstring(L"NULA\0TAIL1", 10), std::wstring(L"END\0", 4),
                                  std::wstring(L"\0LEAD", 5), std::wstring(L"\0", 1)};
    // Copies by size, so nulls inside the text go along, and puts a terminator behind the counted
    // characters.
    auto counted = [](const std::wstring& text) {
        auto* out = new wchar_t[text.size() + 1];
        std::wmemcpy(out, text.data(), text.size());
        out[text.size()] = L'\0';
        return out;
    };
    // Holds what differs between the record types: how a record is filled with a text and how the
    // text is taken out again. back builds the string from the length in the record, since reading
    // up to a null would stop too soon.
    struct Kind {
        WORD type;
        std::function<void(PdnRecordList&, const std::wstring&)> make;
        std::function<std::wstring(const entity&)> back;
    };
    // The make functions refer to the helper above by reference, so this table must not outlive
    // it. The length is cast to short for the placed items and to int for the two text types.
    const Kind kinds[] = {
        {kRecText,
         [&](PdnRecordList& l, const std::wstring& text) {
             auto& t = l.Add<TextRecord>(kRecText);
             t.height = 100;
             t.text = counted(text);
             t.textLength = static_cast<int>(text.size());
         },
         [](const entity& r) {
             const auto& t = As<TextRecord>(r);
             return std::wstring(t.text, static_cast<std::size_t>(t.textLength));
         }},
        {kRecCircularText,
         [&](PdnRecordList& l, const std::wstring& text) {
             auto& t = l.Add<CircularTextRecord>(kRecCircularText);
             t.height = 100;
             t.text = counted(text);
             t.textLength = static_cast<int>(text.size());
         },
         [](const entity& r) {
             const auto& t = As<CircularTextRecord>(r);
             return std::wstring(t.text, static_cast<std::size_t>(t.textLength));
         }},
        {kRecPlacedItemA,
         [&](PdnRecordList& l, const std::wstring& text) {
             auto& p = l.Add<PlacedItemARecord>(kRecPlacedItemA);
             p.extra[2] = 10;
             p.text = counted(text);
             p.textLength = static_cast<short>(text.size());
         },
         [](const entity& r) {
             const auto& p = As<PlacedItemARecord>(r);
             return std::wstring(p.text, static_cast<std::size_t>(p.textLength));
         }},
        {kRecPlacedItemB,
         [&](PdnRecordList& l, const std::wstring& text) {
             auto& p = l.Add<PlacedItemBRecord>(kRecPlacedItemB);
             p.extra[2] = 10;
             p.text = counted(text);
             p.textLength = static_cast<short>(text.size());
         },
         [](const entity& r) {
             const auto& p = As<PlacedItemBRecord>(r);
             return std::wstring(p.text, static_cast<std::size_t>(p.textLength));
         }},
    };
    for (const Kind& kind : kinds) {
        PdnRecordList list;
        for (const std::wstring& text : texts)
            kind.make(list, text);
        int written = 0;
        const std::vector<BYTE> bytes = Encode(list, &written);
        // A record dropped because its text starts with a null would show up here as a smaller
        // number, before anything is read.
        EXPECT_EQ(written, static_cast<int>(std::size(texts))) << "type " << kind.type;
        ReadBack back;
        Decode(bytes, static_cast<unsigned>(written), back);
        ASSERT_EQ(back.result, 1) << "type " << kind.type << ": " << back.error.GetString();
        ASSERT_EQ(back.count, std::size(texts)) << "type " << kind.type;
        // Walks the list in step with the texts. The count was checked just above, so the pointer
        // is not null while a text is left to compare.
        const entity* r = back.head;
        for (const std::wstring& text : texts) {
            ASSERT_EQ(r->type, kind.type);
            EXPECT_EQ(kind.back(*r), text) << "type " << kind.type << ", " << text.size() << " characters";
            r = r->next;
        }
    }
}

// A framed text is stored moved along its turned baseline; what is read
// back must write the same bytes again, whatever the angle and place.
TEST_F(PdnRecordReaderTest, FramedTurnedTextsReadBackAsTheValueThatWritesTheSameBytes)
{
    // One framed text; mode goes to textMode, align to extra[3] and ratio to textWidthRatio.
    struct Case {
        double x, y, height, angle, ratio;
        BYTE mode;
        short align;
    };
    // Places with decimals and angles such as 135 or 123.4 make the move along the baseline round
    // in the last bits. In double arithmetic, adding a shift and taking it away again need not
    // give the starting number.
    const Case cases[] = {
        {946.903, -1.276, 7, 135, 0.5, 1, 2},     {-970.88, 511.174, 3.5, 60, 0.5, 1, 3},
        {-630.732, -249.1, 5, 135, 1.0, 1, 0},    {641.574, -505.186, 5, 135, 0.8, 1, 3},
        {123.456, 789.012, 3.5, 30, 0.8, 1, 0},   {1000.3, -77.7, 7, 123.4, 0.6, 0, 2},
    };
    PdnRecordList list;
    for (const Case& c : cases) {
        auto& t = list.Add<TextRecord>(10);
        t.x = c.x;
        t.y = c.y;
        t.height = c.height;
        t.angle = c.angle;
        t.textFrame = 1;
        t.textMode = c.mode;
        t.extra[3] = c.align;
        t.textWidthRatio = c.ratio;
        t.text = CountedText(L"T");
        t.textLength = 1;
    }
    int written = 0;
    const std::vector<BYTE> first = Encode(list, &written);
    ASSERT_EQ(written, static_cast<int>(std::size(cases)));
    ReadBack back;
    Decode(first, static_cast<unsigned>(written), back);
    ASSERT_EQ(back.result, 1) << back.error.GetString();
    PdnRecordList again;
    again.head = back.head;
    again.tail = back.tail;
    again.count = back.count;
    back.head = nullptr;
    // This is the strict check: coordinates read back may differ from the first ones in their last
    // bits, but writing them must store the same bytes. The 1e-6 below just shows that the place
    // itself is right.
    EXPECT_EQ(Encode(again), first);
    std::size_t k = 0;
    // The walk starts at the new list, because the records were handed over and back.head is null
    // by now.
    for (const entity* r = again.head; r; r = r->next, ++k) {
        EXPECT_NEAR(As<TextRecord>(*r).x, cases[k].x, 1e-6) << k;
        EXPECT_NEAR(As<TextRecord>(*r).y, cases[k].y, 1e-6) << k;
    }
}

// Two pairs of types share a stored code: object frame and byte block are stored as 200,
// dimensions with and without text as 12. The reader has to tell from the bytes which one it has,
// and this list holds cases where the two look alike.
TEST_F(PdnRecordReaderTest, SharedCodesAreToldApartByLayout)
{
    // A frame whose first bytes look like a byte block's head (bytes 4 and 5
    // are 1 and 0, 10 to 17 zero: an empty block) but whose check byte only
    // holds as a frame.
    std::uint64_t bits = 0x4059000001000000ull;
    double lookalike = 0;
    // Gives the double exactly this bit pattern, a number slightly above 100. Its little-endian
    // bytes are 00 00 00 01 00 00 59 40; starting at byte 1, behind the type code, they put the 1
    // at byte 4 and a 0 at byte 5. rect[1] and the low byte of the 300.0 supply the zeros from 10
    // to 17.
    std::memcpy(&lookalike, &bits, 8);
    PdnRecordList list;
    auto& frame = list.Add<ObjectFrameRecord>(200);
    frame.rect[0] = lookalike;
    frame.rect[1] = 0.0;
    frame.rect[2] = 300.0;
    // A block exactly as long as a frame, one empty, one over two clusters.
    for (DWORD n : {271u, 0u, 5000u}) {
        auto& b = list.Add<ByteBlockRecord>(202);
        b.byteCount = n;
        // An empty block has a null pointer. In the others, k * 31 + 1 cut to a byte differs
        // between neighbours, so data shifted by one place is noticed.
        b.bytes = n ? new BYTE[n] : nullptr;
        for (DWORD k = 0; k < n; ++k)
            b.bytes[k] = static_cast<BYTE>(k * 31 + 1);
    }
    // A dimension with text whose text is missing, and one without text.
    list.Add<DimensionRecord>(13).pointCount = 0;
    auto& d2 = list.Add<dimension2>(12);
    d2.pointCount = 1;
    d2.points = new double[2]{0.4, 0.4};
    d2.arcRadius = 0.4;

    ReadBack back;
    RoundTrip(list, back);
    const auto records = back.Records();
    // One frame, three blocks and two dimensions. The number must hold before the vector is
    // indexed, and a record taken for the wrong type would also upset the place where the next one
    // starts.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0]->type, kRecObjectFrame);
    EXPECT_EQ(As<ObjectFrameRecord>(*records[0]).rect[0], lookalike);
    EXPECT_EQ(As<ObjectFrameRecord>(*records[0]).rect[2], 300.0);
    const DWORD sizes[] = {271, 0, 5000};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sizes[i]);
        ASSERT_EQ(records[1 + i]->type, kRecByteBlock);
        const auto& b = As<ByteBlockRecord>(*records[1 + i]);
        ASSERT_EQ(b.byteCount, sizes[i]);
        for (DWORD k = 0; k < b.byteCount; ++k)
            ASSERT_EQ(b.bytes[k], static_cast<BYTE>(k * 31 + 1)) << k;
    }
    ASSERT_EQ(records[4]->type, kRecDimension);
    // A missing text comes back as a text record of length 0, not as a null pointer.
    ASSERT_NE(As<DimensionRecord>(*records[4]).text, nullptr);
    EXPECT_EQ(As<DimensionRecord>(*records[4]).text->textLength, 0);
    ASSERT_EQ(records[5]->type, kRecDimension2);
    EXPECT_EQ(As<dimension2>(*records[5]).arcRadius, 0.4);
    // tail must point to the last record of the chain, since AppendToList is given it to add
    // further records.
    EXPECT_EQ(records[5], back.tail);
}

// A whole page as the page writer leaves it in a drawing, read along its
// cluster chain: the information block, the records and the page's check
// byte after them.
TEST_F(PdnRecordReaderTest, PageWrittenToADrawingReadsBack)
{
    const std::wstring path = (m_dir / "page.PDN").wstring();
    ZbnHeader header{};
    DataInfo info{};
    DataApl apl{};
    std::wcscpy(apl.pageDate, L"24/03/05");
    std::wcscpy(apl.pageUpdatedDate, L"24/03/06");
    std::wcscpy(info.pageText1, L"Sheet 1");
    PdnRecordList list;
    list.Add<PointRecord>(21).x = 1;
    auto& block = list.Add<ByteBlockRecord>(202);
    block.byteCount = 5000;
    block.bytes = new BYTE[5000];
    // The pattern repeats after 251 bytes, a prime, and so not in step with a cluster length that
    // is a power of two. A cluster read twice or in the wrong order would not match.
    for (int k = 0; k < 5000; ++k)
        block.bytes[k] = static_cast<BYTE>(k % 251);
    list.Add<MemoRecord>(61).values[0] = 3;
    list.Add<PointRecord>(21).x = 2;
    CFileRW writer;
    ASSERT_EQ(writer.BanDataWrite(path.c_str(), &header, 4, list.count, list.head, list.tail, &info, &apl), 1)
        << writer.LastError().GetString();

    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary));
    CDrawingFile drawing(file);
    CDrawingContainer container(drawing);
    // The geometry comes from the header held by the writer, so it is taken after BanDataWrite has
    // run.
    DrawingGeometry g = CDrawingContainer::GeometryOf(writer.Header);
    g.pageCapacity = 2999;
    container.SetGeometry(g);
    // The FAT has to be loaded before the chain is followed, as it is what links one cluster to
    // the next. The 4 given to StartCluster is the same value that BanDataWrite got.
    ASSERT_TRUE(container.LoadFat());
    std::vector<int> clusters;
    ASSERT_TRUE(container.Chain(container.StartCluster(4), clusters));
    // With fewer clusters the test would not cover much: the 5000-byte block has to run across
    // cluster borders for the chain to matter.
    ASSERT_GE(clusters.size(), 3u);
    CPageStream stream;
    ASSERT_TRUE(stream.OpenChain(drawing, g.dataPos, g.clusterLength, clusters));
    BYTE block1024[CPdnRecordReader::kInfoBlockSize];
    // The information block stands in front of the records in the same stream. Reading it first
    // also moves the stream on to the first record.
    ASSERT_TRUE(stream.Read(block1024, sizeof block1024));
    DataInfo infoBack{};
    DataApl aplBack{};
    CPdnRecordReader::InfoBlockRSet(block1024, infoBack, aplBack);
    EXPECT_EQ(infoBack.recordCount, 4u);
    // The page information went in zeroed, so this 1 must have been set during writing, for a list
    // that holds a memo.
    EXPECT_EQ(infoBack.memoFlag, 1);
    EXPECT_STREQ(infoBack.pageText1, L"Sheet 1");

    CPdnRecordReader reader;
    ReadBack back;
    // The number of records is taken from the page itself and not from the list, so a wrong count
    // in the block would show here too.
    ASSERT_EQ(reader.ReadRecords(stream, infoBack.recordCount, back.head, back.tail, back.count), 1)
        << reader.LastError().GetString();
    // Taken before the check byte is read, so that the sum covers just what stands in front of
    // that byte.
    const BYTE sum = stream.Sum();
    BYTE check = 0;
    ASSERT_TRUE(stream.ReadByte(check));
    EXPECT_EQ(check, sum);
    const auto records = back.Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(As<PointRecord>(*records[0]).x, 1);
    ASSERT_EQ(records[1]->type, kRecByteBlock);
    const auto& b = As<ByteBlockRecord>(*records[1]);
    ASSERT_EQ(b.byteCount, 5000u);
    EXPECT_EQ(0, std::memcmp(b.bytes, block.bytes, 5000));
    EXPECT_EQ(records[2]->type, kRecMemo);
    EXPECT_EQ(As<PointRecord>(*records[3]).x, 2);
}

TEST_F(PdnRecordReaderTest, InformationBlockComesBack)
{
    // The codes that vary from row to row; the rest of the page information is the same for all
    // rows.
    struct Sheet {
        short paperKind;
        short kindValue2;
        short layoutCode;
    };
    // Every paper kind and grid kind the writer takes; the two-column layout 3
    // is stored as 2 and read back as 3.
    const Sheet sheets[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 3}, {3, 3, 0}, {4, 4, 1}, {5, 5, 0}, {6, 6, 1}};
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.paperKind);
        CFileRW writer;
        // These are references into the writer: ZumenInfoWSet takes the page information from its
        // members, so filling d and a fills what will be written.
        DataInfo& d = writer.PageInfo;
        DataApl& a = writer.PageApl;
        d.recordCount = 77;
        std::wcscpy(d.pageText1, L"図面 1");
        std::wcscpy(d.pageText2, L"fourteen chars");
        std::wcscpy(d.pageText3, L"third");
        std::wcscpy(d.pageText4, L"4th");
        std::wcscpy(d.pageText5, L"5th");
        std::wcscpy(d.pageCode, L"P-01");
        std::wcscpy(a.aplText1, L"apl one");
        std::wcscpy(a.aplText2, L"8 units!");
        std::wcscpy(a.aplText3, L"three");
        std::wcscpy(a.aplText4, L"four");
        std::wcscpy(a.pageDate, L"24/03/05");
        std::wcscpy(a.pageUpdatedDate, L"99/12/31");
        d.paperKind = s.paperKind;
        d.kindValue2 = s.kindValue2;
        d.layoutCode = s.layoutCode;
        d.originX = 120;
        d.originY = 150;
        d.gridValue1 = 8;
        d.gridValue2 = 12;
        d.rowPitch = 300;
        d.columnPitch = 350;
        // Gives -1, 999, 1999 and so on up to 6999: a different number for each of the eight
        // places, the first one negative.
        for (int i = 0; i < 8; ++i)
            d.pageNumbers[i] = i * 1000 - 1;
        d.pageValue3 = 200;
        d.memoFlag = 1;
        // 250 is above 127, so a byte wrongly read as signed would come back as -6.
        d.pageByte13 = 250;
        d.pageByte14 = 3;
        d.pageByte6 = 6;
        d.pageByte7 = 7;
        d.pageValue1 = -5;
        d.pageByte3 = 33;
        d.pageFlags[0] = -1;
        d.pageFlags[3] = 4;
        d.pageByte4 = 44;
        d.pageByte5 = 55;
        d.pageMarks[0] = -2;
        d.pageMarks[1] = 9;
        d.pageValues[0] = -300;
        d.pageValues[3] = 301;
        d.pageByte8 = 88;
        d.pageByte9 = 99;
        d.pageValue2 = 1234;
        a.aplValue = -42;
        a.aplByte1 = 211;
        writer.ZumenInfoWSet(0);

        DataInfo bd;
        DataApl ba;
        // The output starts full of 0x5A, so a field that the reader leaves alone is found out.
        // The texts depend on this too: one without a terminator would run on into the filler and
        // fail its comparison.
        std::memset(&bd, 0x5A, sizeof bd);
        std::memset(&ba, 0x5A, sizeof ba);
        // The block is decoded straight from the start of the writer's buffer, where ZumenInfoWSet
        // put it, so this test needs neither a file nor a stream.
        CPdnRecordReader::InfoBlockRSet(writer.Buffer().data(), bd, ba);
        EXPECT_EQ(bd.recordCount, 77u);
        EXPECT_STREQ(bd.pageText1, d.pageText1);
        EXPECT_STREQ(bd.pageText2, d.pageText2);
        EXPECT_STREQ(bd.pageText3, d.pageText3);
        EXPECT_STREQ(bd.pageText4, d.pageText4);
        EXPECT_STREQ(bd.pageText5, d.pageText5);
        EXPECT_STREQ(bd.pageCode, d.pageCode);
        EXPECT_STREQ(ba.aplText1, a.aplText1);
        EXPECT_STREQ(ba.aplText2, a.aplText2);
        EXPECT_STREQ(ba.aplText3, a.aplText3);
        EXPECT_STREQ(ba.aplText4, a.aplText4);
        EXPECT_STREQ(ba.pageDate, L"24/03/05");
        EXPECT_STREQ(ba.pageUpdatedDate, L"99/12/31");
        EXPECT_EQ(bd.paperKind, s.paperKind);
        EXPECT_EQ(bd.kindValue2, s.kindValue2);
        EXPECT_EQ(bd.layoutCode, s.layoutCode);
        EXPECT_EQ(bd.originX, 120);
        EXPECT_EQ(bd.originY, 150);
        EXPECT_EQ(bd.gridValue1, 8);
        EXPECT_EQ(bd.gridValue2, 12);
        EXPECT_EQ(bd.rowPitch, 300);
        EXPECT_EQ(bd.columnPitch, 350);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(bd.pageNumbers[i], d.pageNumbers[i]);
        EXPECT_EQ(bd.pageValue3, 200);
        EXPECT_EQ(bd.memoFlag, 1);
        EXPECT_EQ(bd.pageByte13, 250);
        EXPECT_EQ(bd.pageByte14, 3);
        EXPECT_EQ(bd.pageByte6, 6);
        EXPECT_EQ(bd.pageByte7, 7);
        EXPECT_EQ(bd.pageValue1, -5);
        EXPECT_EQ(bd.pageByte3, 33);
        EXPECT_EQ(bd.pageFlags[0], -1);
        EXPECT_EQ(bd.pageFlags[3], 4);
        EXPECT_EQ(bd.pageByte4, 44);
        EXPECT_EQ(bd.pageByte5, 55);
        EXPECT_EQ(bd.pageMarks[0], -2);
        EXPECT_EQ(bd.pageMarks[1], 9);
        EXPECT_EQ(bd.pageValues[0], -300);
        EXPECT_EQ(bd.pageValues[3], 301);
        EXPECT_EQ(bd.pageByte8, 88);
        EXPECT_EQ(bd.pageByte9, 99);
        EXPECT_EQ(bd.pageValue2, 1234);
        EXPECT_EQ(ba.aplValue, -42);
        EXPECT_EQ(ba.aplByte1, 211);
        // Fields the block does not hold are cleared, not left as they were.
        EXPECT_EQ(bd.gridValue3, 0);
        EXPECT_EQ(bd.pageByte12, 0);
        EXPECT_EQ(ba.aplByte2, 0);
    }
    // Looks at the stored byte itself. The loop above compares just what goes in with what comes
    // out, and would also pass if layout 3 were stored as 3.
    CFileRW writer;
    writer.PageInfo.layoutCode = 3;
    writer.ZumenInfoWSet(0);
    DataInfo bd;
    DataApl ba;
    CPdnRecordReader::InfoBlockRSet(writer.Buffer().data(), bd, ba);
    EXPECT_EQ(writer.Buffer()[594], 2);
    EXPECT_EQ(bd.layoutCode, 3);  // a two-column page stays one through a rewrite
}

// One way to spoil good bytes. harm changes a copy of them, countChange is added to the number of
// records asked for, and says is a part of the message expected.
struct Damage {
    const char* name;
    std::function<void(std::vector<BYTE>&)> harm;
    int countChange;
    const wchar_t* says;
};

// Each case must fail with its own message and leave an empty list, even when records in front of
// the damaged one had already been read.
TEST_F(PdnRecordReaderTest, DamagedRecordsFailAndReleaseWhatWasRead)
{
    PdnRecordList list;
    list.Add<PointRecord>(21).x = 1;  // bytes 0 to 30
    auto& poly = list.Add<PolylineRecord>(4);  // bytes 31 to 95, count at 61
    poly.pointCount = 2;
    poly.points = new double[4]{1, 2, 3, 4};
    auto& memo = list.Add<MemoRecord>(61);  // from byte 96, stroke count at 1422
    memo.strokeCount = 1;
    memo.strokes = new MemoStroke[1]{};
    memo.strokes[0].pointCount = 1;
    memo.strokes[0].values = new std::int32_t[2]{5, 6};
    auto& text = list.Add<TextRecord>(10);
    text.text = CountedText(L"T");
    text.textLength = 1;
    int written = 0;
    const std::vector<BYTE> good = Encode(list, &written);
    ASSERT_EQ(written, 4);
    // The memo takes 1351 bytes: 1330 up to its strokes, 12 for the head of the stroke, 8 for its
    // one point and 1 for the check byte. The text record therefore starts at 96 + 1351 = 1447.
    const std::size_t memoAt = 96, textAt = memoAt + 1331 + 12 + 8;
    // Stops the test if the stored layout has moved, because the offsets below would then damage
    // other bytes than the case names say.
    ASSERT_EQ(good[memoAt], 61);
    ASSERT_EQ(good[textAt], 10);

    auto setU16 = [](std::vector<BYTE>& b, std::size_t at, unsigned v) { WriteLe16(b.data() + at, static_cast<int>(v)); };
    auto setU32 = [](std::vector<BYTE>& b, std::size_t at, std::uint32_t v) { WriteLe32(b.data() + at, v); };
    // A number of the text record, with the record's check byte (its last byte) kept right.
    auto setTextDouble = [&](std::vector<BYTE>& b, std::size_t offset, double v) {
        WriteLeDouble(b.data() + textAt + offset, v);
        // Adds the bytes from the record's type code up to the one before the last, cut to 8 bits.
        // With a wrong check byte the record could be refused for that instead of for the number.
        // This works because the text is the last record of the list.
        BYTE sum = 0;
        for (std::size_t i = textAt; i + 1 < b.size(); ++i)
            sum = static_cast<BYTE>(sum + b[i]);
        b.back() = sum;
    };
    // Cases that enlarge a count leave the check byte wrong, so the reader must refuse the count
    // before it gets to that byte. 30000 points of 16 bytes need 480000 bytes, far more than the
    // file has. For 0x7FFFFFFF stroke points of 8 bytes, a size worked out in 32 bits would come
    // out as -8.
    const std::vector<Damage> cases = {
        {"flipped byte", [](std::vector<BYTE>& b) { b[40] ^= 0x10; }, 0, L"Record 2 of 4 (type 4): its check byte does not match"},
        {"truncated record", [&](std::vector<BYTE>& b) { b.resize(textAt + 100); }, 0, L"Record 4 of 4 (type 10): it runs past the end"},
        {"unknown type", [&](std::vector<BYTE>& b) { b[textAt] = 7; }, 0, L"Record 4 of 4 (type 7): no record is stored"},
        {"stored 13", [&](std::vector<BYTE>& b) { b[textAt] = 13; }, 0, L"(type 13): no record"},
        {"damaged head", [](std::vector<BYTE>& b) { b[4] = 0; }, 0, L"Record 1 of 4 (type 21): its head is damaged"},
        {"point count past the page", [&](std::vector<BYTE>& b) { setU16(b, 61, 30000); }, 0, L"Record 2 of 4 (type 4): it runs past the end"},
        {"point count beyond a record", [&](std::vector<BYTE>& b) { setU16(b, 61, 0xFFFF); }, 0, L"its count 65535 is more than a record can hold"},
        {"stroke count above 1280", [&](std::vector<BYTE>& b) { setU32(b, memoAt + 1326, 5000); }, 0, L"(type 61): its stroke count 5000 is above 1280"},
        {"absurd stroke point count", [&](std::vector<BYTE>& b) { setU32(b, memoAt + 1330, 0x7FFFFFFF); }, 0, L"(type 61): it runs past the end"},
        {"text length past the page", [&](std::vector<BYTE>& b) { setU16(b, textAt + 119, 0xFFFF); }, 0, L"Record 4 of 4 (type 10): it runs past the end"},
        {"more records than the page holds", [](std::vector<BYTE>&) {}, 1, L"Record 5 of 5"},
        {"text height no number", [&](std::vector<BYTE>& b) { setTextDouble(b, 76, std::nan("")); }, 0,
         L"Record 4 of 4 (type 10): it holds a number that does not fit its field"},
        {"text angle beyond an int", [&](std::vector<BYTE>& b) { setTextDouble(b, 84, 1e300); }, 0,
         L"Record 4 of 4 (type 10): it holds a number that does not fit its field"},
        {"text style beyond a short", [&](std::vector<BYTE>& b) { setTextDouble(b, 68, 40000); }, 0,
         L"Record 4 of 4 (type 10): it holds a number that does not fit its field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so the changes do not add up.
        std::vector<BYTE> bytes = good;
        c.harm(bytes);
        ReadBack back;
        // Without filler the file ends where the bytes end; otherwise a record cut short could
        // read on into the filler. A countChange of 1 asks for a fifth record at that end.
        Decode(bytes, static_cast<unsigned>(written + c.countChange), back, 0);
        EXPECT_EQ(back.result, 0);
        // The reader must have released what it read before the damage: with a null head, ReadBack
        // has nothing to free.
        EXPECT_EQ(back.head, nullptr);
        EXPECT_EQ(back.tail, nullptr);
        EXPECT_EQ(back.count, 0u);
        // Searching for a part is enough to tell the reasons apart. It also catches a Decode that
        // stopped before the reader ran, because the error is empty then.
        EXPECT_NE(back.error.str().find(c.says), std::wstring::npos) << back.error.GetString();
    }
}

}  // namespace
