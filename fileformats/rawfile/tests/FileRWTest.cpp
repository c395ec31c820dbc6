/*
 * Checks how CFileRW encodes records into its memory buffer, and the settings that encoding
 * depends on. DataBufSet appends one record and advances a position, while DataListSet walks a
 * page list and may join or drop records; both leave a check byte at the end of each stored
 * record. The default font and the layer colours come from INI files found through the Windows
 * folder, so fixtures write those files before asking the writer to load them. Chart records have
 * no stored form of their own: they are drawn as lines, circles and texts, which the chart tests
 * recover by walking the buffer.
 */
#include "fileformats/rawfile/FileRW.h"

#include "fileformats/kvfile/RecordList.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Copies the bytes because encoded doubles sit at unaligned offsets. This relies on a
// little-endian host, matching the stored order. Like the two readers below it does no bounds
// check, so tests assert the size first.
double DoubleAt(const std::vector<BYTE>& b, std::size_t at)
{
    double v = 0.0;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

unsigned U16At(const std::vector<BYTE>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

// The top byte is widened to unsigned before the shift; as a plain int, a value of 0x80 or more
// shifted by 24 would run into the sign bit.
std::uint32_t U32At(const std::vector<BYTE>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Sums the half-open range from..to modulo 256. Passing the position of the check byte as the end
// therefore leaves that byte out of its own sum.
BYTE Sum(const std::vector<BYTE>& b, std::size_t from, std::size_t to)
{
    unsigned s = 0;
    for (std::size_t i = from; i < to; ++i)
        s += b[i];
    return static_cast<BYTE>(s);
}

// Records come from NewRecord, so they must go back through FreeRecord and not through a plain
// delete.
struct RecordDeleter {
    void operator()(entity* e) const { FreeRecord(e); }
};
using RecordPtr = std::unique_ptr<entity, RecordDeleter>;

// Replaces whatever the holder had. Layer 3 is the layer the fixture gives a colour, so tests can
// recognise both the layer byte and the colour in the head.
template <class T>
T& Make(RecordPtr& holder, WORD type)
{
    holder.reset(NewRecord(type));
    holder->layer = 3;
    return static_cast<T&>(*holder);
}

// Makes a writable heap copy including the terminator, since a record's text pointer cannot take a
// literal. The terminator is not part of the textLength that cases set.
wchar_t* Counted(const wchar_t* text)
{
    const std::size_t n = std::wcslen(text);
    auto* out = new wchar_t[n + 1];
    std::wmemcpy(out, text, n + 1);
    return out;
}

// A field expected at a position of the encoded record.
struct Field {
    std::size_t at;
    char kind;  // 'b' byte, 'w' u16, 'l' u32, 'd' double
    // A double holds each 8, 16 and 32-bit value exactly, so one member serves all four kinds.
    double value;
};

struct LayoutCase {
    const char* name;
    // Left empty for the long line, which has no record to build and is encoded through
    // LongLineDataSet.
    std::function<void(RecordPtr&)> make;
    // Full encoded length including the check byte, written as the fixed part plus the variable
    // parts: a polyline of two points is 33 + 2 * 16.
    std::size_t size;
    std::vector<Field> fields;
};

// Sets up a small installation on disk and loads font and colours from it, so the encoded heads
// and texts do not depend on the machine's own settings.
class FileRWLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A layer colour that shows up in every head.
        Clean();
        fs::create_directories(Home() / "inst" / "korvane");
        fs::create_directories(WindowsFolder());
        std::ofstream(WindowsFolder() / "ZUDodo40.INI") << "[SourceDir]\nPath=" << (Home() / "inst").string() << "/\n";
        // Colour keys count from 0 while layers count from 1, so RGB02 is the colour of layer 3.
        std::ofstream(Home() / "inst" / "korvane" / "layer.ini") << "[COLOR]\nRGB02=1193046\n";
        std::ofstream(Home() / "inst" / "korvane" / "korvane.ini") << "[screen]\nTextFont=Arial\nTextCharSet=0\n";
        // Both loaders read the INI files when called, so they have to run after the files above
        // exist.
        rw.DefaultFontSet();
        rw.LayerColorSet();
    }
    void TearDown() override { Clean(); }
    // KORVANE_HOME must be set before the tests run, since the whole installation is placed below
    // it.
    static fs::path Home() { return fs::path(std::getenv("KORVANE_HOME")); }
    static fs::path WindowsFolder() { return fs::path(KvNativePath(KvWindowsFolder())); }
    static void Clean()
    {
        // Both product INIs are removed: a leftover of either one would redirect the lookup to
        // another installation.
        for (const char* name : {"ZUDodo40.INI", "ZUDodoLt.INI"})
            fs::remove_all(WindowsFolder() / name);
        fs::remove_all(Home() / "inst");
    }
    CFileRW rw;
};

TEST_F(FileRWLayout, EveryStoredTypeHasItsLayout)
{
    // Common head, 14 bytes: type at 0, layer less one at 3, colour at 6. The body starts at 14
    // and the check byte comes last, so a point is 14 + 16 + 1 = 31 bytes. A text has 153 fixed
    // bytes plus 2 for each character.
    const std::vector<LayoutCase> cases = {
        {"pen move", [](RecordPtr& h) { auto& r = Make<LineRecord>(h, 0); r.x = 1.5; r.y = -2; r.lineEtc = 7; r.extra[0] = 9; },
         32, {{0, 'b', 0}, {10, 'b', 0}, {14, 'd', 1.5}, {22, 'd', -2}, {30, 'b', 7}}},
        {"line segment", [](RecordPtr& h) { auto& r = Make<LineRecord>(h, 1); r.x = 4; r.extra[0] = 9; },
         32, {{0, 'b', 1}, {10, 'b', 9}, {11, 'b', 0}, {14, 'd', 4}}},
        {"circle", [](RecordPtr& h) { auto& r = Make<CircleRecord>(h, 2); r.x = 1; r.y = 2; r.radius = 5; r.extra[2] = 1; r.extra[3] = 4; },
         57, {{14, 'd', 1}, {22, 'd', 2}, {30, 'd', 5}, {38, 'd', 5}, {46, 'd', 0}, {54, 'b', 1}, {55, 'b', 4}}},
        {"arc", [](RecordPtr& h) { auto& r = Make<ArcRecord>(h, 3); r.radius = 5; r.startAngle = 0.5; r.sweepAngle = 1.5; r.extra[3] = 2; },
         72, {{38, 'd', 5}, {54, 'd', 0.5}, {62, 'd', 1.5}, {70, 'b', 2}}},
        {"polyline", [](RecordPtr& h) { auto& r = Make<PolylineRecord>(h, 4); r.x = 3; r.pointCount = 2; r.points = new double[4]{1, 2, 3, 4}; },
         33 + 32, {{14, 'd', 3}, {30, 'w', 2}, {32, 'd', 1}, {56, 'd', 4}}},
        {"value pair", [](RecordPtr& h) { auto& r = Make<ValuePairRecord>(h, 6); r.values[0] = 7; r.values[1] = 8; r.extra[0] = 5; },
         31, {{10, 'b', 5}, {11, 'b', 0}, {14, 'd', 7}, {22, 'd', 8}}},
        {"paint, fill code of 7", [](RecordPtr& h) { auto& r = Make<PolylineRecord>(h, 8); r.extra[2] = 7; r.extra[3] = 1; r.pointCount = 1; r.points = new double[2]{5, 6}; },
         37 + 16, {{30, 'b', 3}, {31, 'b', 1}, {32, 'w', 0}, {34, 'w', 1}, {36, 'd', 5}, {44, 'd', 6}}},
        {"text, style 0 as 10", [](RecordPtr& h) { auto& r = Make<TextRecord>(h, 10); r.style = 0; r.x = 10; r.y = 20; r.height = 35; r.angle = 90; r.textWidthRatio = 1; r.textPitchRatio = 0.2; r.text = Counted(L"AB"); r.textLength = 2; r.textMode = 4; },
         153 + 4, {{1, 'b', 0}, {17, 'd', 0}, {49, 'd', 10}, {57, 'd', 20}, {66, 'b', 4}, {67, 'b', 2}, {68, 'd', 10}, {76, 'd', 35}, {84, 'd', 90}, {100, 'd', 1}, {108, 'd', 0.1}, {119, 'w', 2}, {121, 'w', 'A'}, {125, 'w', 'A'}, {155, 'b', 0}}},
        {"circular text, style 0 stays", [](RecordPtr& h) { auto& r = Make<CircularTextRecord>(h, 11); r.style = 0; r.x = 1; r.height = 9; r.textPitchRatio = 0.3; r.values[2] = 7; r.values[4] = 9; r.text = Counted(L"Q"); r.textLength = 1; r.extra[2] = 6; r.extra[3] = 1; },
         140 + 2, {{14, 'd', 1}, {32, 'b', 0}, {33, 'b', 6}, {34, 'd', 0}, {42, 'd', 9}, {74, 'd', 0.3}, {82, 'd', 7}, {98, 'd', 9}, {106, 'w', 1}, {108, 'w', 'Q'}, {110, 'w', 'A'}}},
        {"dimension without text", [](RecordPtr& h) { auto& r = Make<dimension2>(h, 12); r.inchUnits = 1; r.placeMode = 3; r.textHeight = 25; r.kind = 8; r.scale = 2; r.pointCount = 1; r.points = new double[2]{3, 4}; r.textA[0] = L'm'; },
         172 + 16, {{0, 'b', 12}, {14, 'b', 1}, {50, 'b', 6}, {83, 'w', 25}, {95, 'b', 8}, {97, 'w', 'm'}, {161, 'd', 2}, {169, 'w', 1}, {171, 'd', 3}}},
        {"dimension with text, stored as 12", [](RecordPtr& h) {
             // Type 13 is stored as 12, the same number as a dimension without text, although the
             // two layouts differ.
             auto& r = Make<DimensionRecord>(h, 13); r.placeMode = 2; r.kind = 8; r.decimals = 2; r.extra[0] = 0x35; r.extra[2] = 4;
             // The count at 180 is followed by 16 bytes for the one point, which puts the text gap
             // at 198 and the two end flags at 206 and 207.
             r.pointCount = 1; r.points = new double[2]{1, 2}; r.textGap = 6; r.endFlag1 = 1; r.endFlag2 = 2;
             // The text is a record of its own inside the dimension. It is stored from 208 with
             // its own type byte 10, and its fields keep the offsets of a separate text, so its
             // length is at 208 + 119.
             r.text = static_cast<TextRecord*>(NewRecord(10)); r.text->layer = 3; r.text->text = Counted(L"12"); r.text->textLength = 2; r.text->textWidthRatio = 1; },
         378 + 16 + 4, {{0, 'b', 12}, {46, 'b', 5}, {79, 'w', 2}, {91, 'd', 4}, {99, 'b', 6}, {120, 'd', 0.4}, {180, 'w', 1}, {198, 'd', 6}, {206, 'b', 1}, {207, 'b', 2}, {208, 'b', 10}, {208 + 119, 'w', 2}, {208 + 156, 'b', 3}, {208 + 157, 'b', 0}}},
        {"long line", nullptr, 39, {{0, 'b', 14}, {14, 'd', 20000}, {22, 'd', 0}, {30, 'd', 0.5}}},
        {"symbol", [](RecordPtr& h) {
             // The extra values are not stored in array order: extra[2] comes first as a byte at
             // 48, then extra[0] and extra[1] as words, then extra[3] as a double.
             auto& r = Make<SymbolRecord>(h, 20); r.x = 2; r.symbolValue = 300; r.symbolValue2 = 70000; r.symbolValue3 = 1.25; r.extra[0] = 11; r.extra[1] = 12; r.extra[2] = 13; r.extra[3] = -4;
             // The name is allocated with malloc while the entries use new[], so each needs its
             // matching release. Three name bytes are stored, without the terminator.
             r.nameLength = 3; r.name = static_cast<char*>(std::malloc(4)); std::memcpy(r.name, "ABC", 4);
             // One packed entry becomes two doubles: the low half 0x0005 gives 5 and the high half
             // 0xFFFE, read as signed, gives -2.
             r.entryCount = 1; r.entries = new std::uint32_t[1]{0xFFFE0005u}; },
         66 + 3 + 16, {{14, 'd', 2}, {30, 'w', 300}, {32, 'd', 70000}, {40, 'd', 1.25}, {48, 'b', 13}, {49, 'w', 11}, {51, 'w', 12}, {53, 'd', -4}, {61, 'w', 3}, {63, 'w', 1}, {65, 'b', 'A'}, {68, 'd', 5}, {76, 'd', -2}}},
        {"point item", [](RecordPtr& h) { auto& r = Make<PointRecord>(h, 21); r.x = 8; r.y = 9; }, 31, {{14, 'd', 8}, {22, 'd', 9}}},
        {"memo", [](RecordPtr& h) {
             auto& r = Make<MemoRecord>(h, 61); r.values[3] = 4; r.text[0] = L'M'; r.strokeCount = 1; r.strokes = new MemoStroke[1]{};
             // A stroke is stored as three 32-bit values, the point count and its two values, then
             // two 32-bit coordinates for each point: 12 + 16 bytes here. The stroke count is at
             // 1326, so strokes begin at 1330.
             r.strokes[0].pointCount = 2; r.strokes[0].value1 = 7; r.strokes[0].value2 = 8; r.strokes[0].values = new std::int32_t[4]{1, 2, 3, -1}; },
         1331 + 12 + 16, {{38, 'd', 4}, {46, 'w', 'M'}, {48, 'w', 0}, {1326, 'l', 1}, {1330, 'l', 2}, {1334, 'l', 7}, {1338, 'l', 8}, {1342, 'l', 1}, {1354, 'l', 0xFFFFFFFF}}},
        {"placed item A, stored as 100", [](RecordPtr& h) {
             // Types 104 and 105 are stored as 100 and 101, so the type byte in the buffer differs
             // from the type in memory.
             auto& r = Make<PlacedItemARecord>(h, 104); r.values[0] = 1; r.bytes[0] = 1; r.bytes[2] = 3; r.bytes[3] = 3; r.bytes2[1] = 5; r.extra[2] = 6; r.value5 = 7;
             r.bytes3[5] = 8; r.short1 = 9; r.values2[1] = 10; r.short2 = 11; r.number = 12; r.byte1 = 13; r.short3 = 14; r.text = Counted(L"Z"); r.textLength = 1; },
         97 + 2, {{0, 'b', 100}, {14, 'd', 1}, {46, 'b', 1}, {48, 'b', 3}, {50, 'b', 5}, {51, 'w', 6}, {53, 'd', 7}, {66, 'b', 8}, {67, 'w', 9}, {77, 'd', 10}, {85, 'w', 11}, {87, 'l', 12}, {91, 'b', 13}, {92, 'w', 14}, {94, 'w', 1}, {96, 'w', 'Z'}}},
        {"placed item B, stored as 101", [](RecordPtr& h) {
             // No text is set here: the word at 134 is 0 and the check byte follows at 136, which
             // gives the fixed size of 137.
             auto& r = Make<PlacedItemBRecord>(h, 105); r.values[7] = 1; r.bytes[4] = 2; r.extra[2] = 3; r.values2[1] = 4; r.bytes3[0] = 5; r.short1 = 6;
             r.values3[0] = 7; r.short2 = 8; r.number = 9; r.byte1 = 10; r.short3 = 11; },
         137, {{0, 'b', 101}, {70, 'd', 1}, {82, 'b', 2}, {83, 'w', 3}, {93, 'd', 4}, {101, 'b', 5}, {107, 'w', 6}, {109, 'd', 7}, {125, 'w', 8}, {127, 'l', 9}, {131, 'b', 10}, {132, 'w', 11}, {134, 'w', 0}}},
        {"object frame, no head", [](RecordPtr& h) { auto& r = Make<ObjectFrameRecord>(h, 200); r.rect[1] = 3; for (int i = 0; i < 200; ++i) r.text[i] = L'o'; },
         290, {{0, 'b', 200}, {9, 'd', 3}, {33, 'w', 'o'}, {33 + 254, 'w', 'o'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case at offset 0 and also resets the record count, which is expected to be 1
        // after every case.
        rw.ResetBuffer();
        RecordPtr holder;
        int p = 0;
        if (c.make) {
            c.make(holder);
            ASSERT_EQ(rw.DataBufSet(holder.get(), p, 1), 1) << rw.LastError().GetString();
        } else {
            // A long line takes its values as arguments: position 20000, 0 and then 0.5, stored at
            // 14, 22 and 30. The length is 14 + 24 + 1 = 39 bytes.
            simple head{};
            head.layer = 3;
            rw.LongLineDataSet(head, 20000, 0, 0.5, p);
        }
        const auto& b = rw.Buffer();
        // The position has to advance by exactly the number of bytes appended, because callers
        // pass it on to the next record.
        ASSERT_EQ(static_cast<std::size_t>(p), c.size);
        ASSERT_EQ(b.size(), c.size);
        EXPECT_EQ(rw.WrittenCount(), 1);
        EXPECT_EQ(b.back(), Sum(b, 0, b.size() - 1));
        // An object frame has no head: its rectangle starts right after the type byte, so rect[1]
        // is at 9. Its text is cut to 128 of the 200 characters, giving 33 + 256 + 1 = 290 bytes.
        if (b[0] != 200) {
            EXPECT_EQ(b[3], 2);  // layer 3
            EXPECT_EQ(b[4], 1);
            EXPECT_EQ(b[5], 0);
            EXPECT_EQ(U32At(b, 6), 1193046u);
        }
        for (const auto& f : c.fields) {
            SCOPED_TRACE(f.at);
            switch (f.kind) {
            case 'b': EXPECT_EQ(b[f.at], static_cast<BYTE>(f.value)); break;
            case 'w': EXPECT_EQ(U16At(b, f.at), static_cast<unsigned>(f.value)); break;
            case 'l': EXPECT_EQ(U32At(b, f.at), static_cast<std::uint32_t>(f.value)); break;
            default: EXPECT_DOUBLE_EQ(DoubleAt(b, f.at), f.value); break;
            }
        }
    }
}

// A text is adjusted before it is stored, first with a frame and then without one. The second call
// uses the same record, so a change left in it by the first would show in the second result.
TEST_F(FileRWLayout, TextPositionAndPitchRulesWorkOnACopy)
{
    RecordPtr holder;
    auto& t = Make<TextRecord>(holder, 10);
    t.x = 100;
    t.y = 200;
    t.height = 100;
    t.textFrame = 1;
    t.textMode = 1;
    t.extra[3] = 2;
    t.textWidthRatio = 0.8;
    t.textPitchRatio = 0.2;
    t.text = Counted(L"ABC");
    t.textLength = 3;
    t.layer = 0;
    int p = 0;
    ASSERT_EQ(rw.DataBufSet(holder.get(), p, 1), 1);
    EXPECT_NEAR(DoubleAt(rw.Buffer(), 49), 97.0, 1e-9);
    // The stored y is 200 + 100, the position raised by an amount equal to the text height.
    EXPECT_NEAR(DoubleAt(rw.Buffer(), 57), 300.0, 1e-9);
    EXPECT_DOUBLE_EQ(DoubleAt(rw.Buffer(), 108), 0.2);  // framed: the pitch as it is
    EXPECT_EQ(rw.Buffer()[3], 0);  // layer 0 written as layer 1
    // The caller's record is untouched.
    EXPECT_EQ(t.x, 100);
    EXPECT_EQ(t.y, 200);
    EXPECT_EQ(t.layer, 0u);
    EXPECT_EQ(t.style, 10);

    rw.ResetBuffer();
    p = 0;
    t.textFrame = 0;
    ASSERT_EQ(rw.DataBufSet(holder.get(), p, 1), 1);
    EXPECT_DOUBLE_EQ(DoubleAt(rw.Buffer(), 49), 100.0);
    // Without a frame the pitch is halved and divided by the width ratio: 0.2 / 2 / 0.8 = 0.125.
    EXPECT_DOUBLE_EQ(DoubleAt(rw.Buffer(), 108), 0.125);
}

// A refusal has to leave position and buffer as they were and name the record type in the error
// text.
TEST_F(FileRWLayout, RecordsThisFamilyCannotHoldAreRefusedByName)
{
    for (WORD type : {50, 51, 52, 110, 111, 201, 202}) {
        SCOPED_TRACE(type);
        RecordPtr holder(NewRecord(type));
        ASSERT_TRUE(holder);
        holder->layer = 1;
        rw.ResetBuffer();
        int p = 0;
        EXPECT_EQ(rw.DataBufSet(holder.get(), p, 1), 0);
        EXPECT_EQ(p, 0);
        EXPECT_TRUE(rw.Buffer().empty());
        EXPECT_NE(std::wstring(rw.LastError().GetString()).find(L"type " + std::to_wstring(type)), std::wstring::npos)
            << rw.LastError().GetString();
    }
    // A type number with no record struct behind it, put into a line record by hand. It lives on
    // the stack, so it must not be given to a RecordPtr.
    LineRecord odd{};
    odd.type = 7;
    int p = 0;
    EXPECT_EQ(rw.DataBufSet(&odd, p, 1), 0);
    EXPECT_EQ(p, 0);
}

// Builds one page from pairs that should and should not be joined, then compares the number of
// records in the list with the number written.
TEST_F(FileRWLayout, PageListJoinsFarLinesAndSkipsEmptyTexts)
{
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    auto add = [&](WORD type) {
        entity* r = NewRecord(type);
        r->layer = 3;
        AppendToList(head, tail, count, r);
        return r;
    };
    auto line = [&](WORD type, double x, short etc) {
        // Type 0 moves the pen and type 1 draws to the new position, so a segment's length depends
        // on the record before it.
        auto* l = static_cast<LineRecord*>(add(type));
        l->x = x;
        l->lineEtc = etc;
    };
    line(0, 0, 0);
    line(1, 40000, 1);  // far: one long line
    line(0, 0, 0);
    // Together with the pair above this brackets the limit: 40000 is joined and 39990 is not.
    line(1, 39990, 1);  // not far enough: stays
    line(0, 0, 0);
    line(1, 50000, 0);  // no line kind: stays
    add(kRecText);  // no text: left out
    auto* block = static_cast<ByteBlockRecord*>(add(kRecByteBlock));
    block->byteCount = 5000;
    block->bytes = new BYTE[5000];
    for (int i = 0; i < 5000; ++i)
        block->bytes[i] = static_cast<BYTE>(i * 7);
    int p = 0;
    ASSERT_EQ(rw.DataListSet(head, p), 1) << rw.LastError().GetString();
    EXPECT_EQ(count, 8u);
    // Eight list records give six stored ones: one long line from the first pair, four from the
    // two pairs that stay, none from the empty text and one byte block.
    EXPECT_EQ(rw.WrittenCount(), 6);
    const auto& b = rw.Buffer();
    EXPECT_EQ(b[0], 14);
    // A long line stores its middle: halfway between 0 and 40000 is 20000.
    EXPECT_DOUBLE_EQ(DoubleAt(b, 14), 20000.0);
    EXPECT_DOUBLE_EQ(DoubleAt(b, 30), 0.0);
    // The joined line takes 39 bytes and the four plain records 32 each, so the byte block starts
    // at 39 + 128 = 167.
    std::size_t at = 39;
    for (WORD type : {0, 1, 0, 1}) {
        EXPECT_EQ(b[at], type);
        at += 32;
    }
    EXPECT_EQ(b[at], 200);
    EXPECT_EQ(U32At(b, at + 14), 5000u);
    // A byte block is a 14-byte head, a 4-byte length, the bytes themselves and the check byte.
    EXPECT_EQ(b.size(), at + 19 + 5000);
    EXPECT_EQ(b.back(), Sum(b, at, b.size() - 1));

    // A refused record stops the page.
    rw.ResetBuffer();
    p = 0;
    // Attribute sheets are type 50, which this writer refuses. The pen move added after it lies
    // behind the point where the page stops.
    add(kRecAttributeSheet);
    line(0, 0, 0);
    EXPECT_EQ(rw.DataListSet(head, p), 0);
    EXPECT_NE(std::wstring(rw.LastError().GetString()).find(L"type 50"), std::wstring::npos);
    FreeRecordList(head);
}

// Installation INIs are looked up in the Windows folder.
class FileRWDefaults : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static fs::path Home() { return fs::path(std::getenv("KORVANE_HOME")); }
    static fs::path WindowsFolder() { return fs::path(KvNativePath(KvWindowsFolder())); }
    // Also clears copies directly below the home folder, because the font test moves an
    // installation INI there.
    static void Clean()
    {
        for (const char* name : {"ZUDodo40.INI", "ZUDodoLt.INI"}) {
            fs::remove_all(WindowsFolder() / name);
            fs::remove_all(Home() / name);
        }
        for (const char* name : {"main", "light"})
            fs::remove_all(Home() / name);
    }
    // Points a product INI in the Windows folder at an installation folder and fills that folder.
    // An empty product or layer text writes no file and leaves an existing one in place; a
    // non-empty text replaces it.
    static void Install(const char* iniName, const char* folder, const char* sub, const std::string& product,
                        const std::string& layer)
    {
        fs::create_directories(WindowsFolder());
        std::ofstream(WindowsFolder() / iniName) << "[SourceDir]\nPath=" << (Home() / folder).string() << "/\n";
        fs::create_directories(Home() / folder / sub);
        if (!product.empty())
            std::ofstream(Home() / folder / sub / "korvane.ini") << product;
        if (!layer.empty())
            std::ofstream(Home() / folder / sub / "layer.ini") << layer;
    }
    // Loads the font with a new writer each time, so nothing carries over from an earlier lookup,
    // and checks that both ways of asking agree.
    static std::pair<std::wstring, int> Font()
    {
        CFileRW rw;
        rw.DefaultFontSet();
        // Room for 29 characters and the terminator, the length at which a long face is cut.
        wchar_t name[30] = {};
        char set = 0;
        rw.GetFontInfo(name, set);
        EXPECT_EQ(std::wstring(name), std::wstring(rw.DefaultFaceName().GetString()));
        EXPECT_EQ(static_cast<BYTE>(set), rw.DefaultCharSet());
        // char may be signed, in which case 128 would read as -128; going through BYTE keeps the
        // number.
        return {name, static_cast<BYTE>(set)};
    }
};

TEST_F(FileRWDefaults, FontLookupOrderAndDefaults)
{
    const std::wstring mincho = CFileRW::kDefaultFace;
    EXPECT_EQ(Font(), std::make_pair(mincho, 128));
    // An installation INI beside the program is not the one Windows keeps.
    Install("ZUDodo40.INI", "main", "korvane", "[screen]\nTextFont=Arial\nTextCharSet=0\n", "");
    fs::rename(WindowsFolder() / "ZUDodo40.INI", Home() / "ZUDodo40.INI");
    EXPECT_EQ(Font(), std::make_pair(mincho, 128));
    fs::remove(Home() / "ZUDodo40.INI");

    Install("ZUDodoLt.INI", "light", "korvanelt", "[screen]\nTextFont=Light Face\nTextCharSet=1\n", "");
    EXPECT_EQ(Font(), std::make_pair(std::wstring(L"Light Face"), 1));

    // Both products are installed now, and the main one wins over the light one that answered just
    // before.
    Install("ZUDodo40.INI", "main", "korvane", "[screen]\nTextFont=Arial\nTextCharSet=0\n", "");
    EXPECT_EQ(Font(), std::make_pair(std::wstring(L"Arial"), 0));

    // An empty face falls back to the default face and its character set.
    Install("ZUDodo40.INI", "main", "korvane", "[screen]\nTextFont=\nTextCharSet=1\n", "");
    EXPECT_EQ(Font(), std::make_pair(mincho, 128));

    // A long face is cut to 29 characters.
    Install("ZUDodo40.INI", "main", "korvane", "[screen]\nTextFont=" + std::string(40, 'F') + "\n", "");
    EXPECT_EQ(Font(), std::make_pair(std::wstring(29, L'F'), 128));
}

TEST_F(FileRWDefaults, LayerColoursTurnWhiteToBlack)
{
    CFileRW rw;
    rw.LayerColorSet();
    // Without an installation each of the 256 layer indexes is black.
    for (unsigned i = 0; i < 256; ++i)
        ASSERT_EQ(rw.GetColorFromLayer(i), 0u);

    // 16777215 is 0xFFFFFF, pure white, and is turned to 0; the other values pass unchanged. Index
    // 255 is the last one, and 256 is answered with 0.
    Install("ZUDodo40.INI", "main", "korvane", "", "[COLOR]\nRGB00=65280\nRGB05=16777215\nRGB06=255\nRGB255=7\n");
    // The light installation gives index 0 another colour, so reading 65280 there shows that the
    // main one was used and the two were not mixed.
    Install("ZUDodoLt.INI", "light", "korvanelt", "", "[COLOR]\nRGB00=1\n");
    rw.LayerColorSet();
    EXPECT_EQ(rw.GetColorFromLayer(0), 65280u);
    EXPECT_EQ(rw.GetColorFromLayer(5), 0u);
    EXPECT_EQ(rw.GetColorFromLayer(6), 255u);
    EXPECT_EQ(rw.GetColorFromLayer(255), 7u);
    EXPECT_EQ(rw.GetColorFromLayer(256), 0u);
    EXPECT_EQ(rw.GetColorFromLayer(1), 0u);
}

// The colours of a settled layer INI are kept between page writes; any
// change of the file, even one keeping its length, is read again.
TEST_F(FileRWDefaults, KeptLayerColoursFollowAChangedFile)
{
    using namespace std::chrono_literals;
    Install("ZUDodo40.INI", "main", "korvane", "", "[COLOR]\nRGB03=1234\n");
    // Lets the file age past one second before it is read, so that its colours count as settled
    // and can be kept.
    std::this_thread::sleep_for(1100ms);
    CFileRW first;
    first.LayerColorSet();
    EXPECT_EQ(first.GetColorFromLayer(3), 1234u);
    // A second writer, because the kept colours have to serve later writers and not just the one
    // that loaded them.
    CFileRW kept;
    kept.LayerColorSet();
    EXPECT_EQ(kept.GetColorFromLayer(3), 1234u);

    // 4321 has as many digits as 1234, so the file length alone would not reveal the change.
    std::ofstream(Home() / "main" / "korvane" / "layer.ini") << "[COLOR]\nRGB03=4321\n";
    std::this_thread::sleep_for(1100ms);
    CFileRW changed;
    changed.LayerColorSet();
    EXPECT_EQ(changed.GetColorFromLayer(3), 4321u);

    fs::remove(Home() / "main" / "korvane" / "layer.ini");
    // With the file removed the kept colours must not live on: the layer is black again.
    CFileRW gone;
    gone.LayerColorSet();
    EXPECT_EQ(gone.GetColorFromLayer(3), 0u);
}

// The records a chart step writes, read back as (type, offset).
std::vector<std::pair<int, std::size_t>> Walk(const std::vector<BYTE>& b)
{
    std::vector<std::pair<int, std::size_t>> out;
    std::size_t at = 0;
    while (at < b.size()) {
        const int type = b[at];
        std::size_t size = 0;
        switch (type) {
        case 0: case 1: size = 32; break;
        case 2: size = 57; break;
        case 8: size = 37 + 16 * U16At(b, at + 34); break;
        case 10: size = 153 + 2 * U16At(b, at + 119); break;
        default: ADD_FAILURE() << "unexpected type " << type; return out;
        }
        // Each record's check byte is verified on the way, so the chart tests need no check of
        // their own.
        EXPECT_EQ(b[at + size - 1], Sum(b, at, at + size - 1));
        out.push_back({type, at});
        at += size;
    }
    return out;
}

// Draws chart records with round sizes, so expected coordinates can be worked out by hand. It uses
// the colours and the font loaded by the layout fixture.
class FileRWChart : public FileRWLayout {
protected:
    // Besides building the step this sets the drawing sizes on the shared writer. Tests for other
    // chart records call it for that effect alone.
    RecordPtr Step(int kind, int lineKind)
    {
        RecordPtr step(NewRecord(kRecTable));
        auto* a = static_cast<action*>(step.get());
        a->layer = 3;
        a->stepWidth = 1000;
        a->stepLength = 300;
        a->stepKind = static_cast<BYTE>(kind);
        a->lineKind = static_cast<BYTE>(lineKind);
        rw.StepRadius = 50;
        rw.StepGap = 20;
        rw.ArrowLength = 30;
        rw.ArrowHalfWidth = 10;
        rw.SignTextHeight = 25;
        rw.NameTextHeight = 40;
        rw.NameTextOffset = 60;
        rw.LinkLineLength = 100;
        rw.LinkMarkSize = 40;
        rw.LinkMarkTip = 20;
        return step;
    }
};

TEST_F(FileRWChart, AutoStartStepWritesNinePrimitives)
{
    RecordPtr step = Step(1, 1);
    int p = 0;
    ASSERT_EQ(rw.DataBufSet(step.get(), p, 1), 1);
    const auto& b = rw.Buffer();
    const auto recs = Walk(b);
    ASSERT_EQ(recs.size(), 9u);
    EXPECT_EQ(rw.WrittenCount(), 9);
    // Two circles, the line down, the line to the right, then an arrow head drawn as one pen move
    // and two strokes.
    const int types[9] = {2, 2, 0, 1, 0, 1, 0, 1, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(recs[i].first, types[i]) << i;
    EXPECT_DOUBLE_EQ(DoubleAt(b, recs[0].second + 30), 50.0);
    EXPECT_EQ(b[recs[0].second + 54], 0);
    EXPECT_DOUBLE_EQ(DoubleAt(b, recs[1].second + 30), 50.0 / 3.0);
    EXPECT_EQ(b[recs[1].second + 54], 1);
    // The line down runs from the radius, -50, to -(300 + 20), the step length plus the gap. The
    // line right ends at 1000 - 50 = 950, and the arrow head starts 30 back at 920, 10 to each
    // side.
    const double points[7][2] = {{0, -50}, {0, -320}, {50, 0}, {950, 0}, {920, 10}, {950, 0}, {920, -10}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(DoubleAt(b, recs[i + 2].second + 14), points[i][0]) << i;
        EXPECT_DOUBLE_EQ(DoubleAt(b, recs[i + 2].second + 22), points[i][1]) << i;
    }
    for (const auto& r : recs) {
        EXPECT_EQ(b[r.second + 3], 2);  // the chart's layer
        EXPECT_EQ(U32At(b, r.second + 6), 1193046u);
    }
}

TEST_F(FileRWChart, LoopLabelsAndLinkNumbers)
{
    // Kind 10 shows its label even for 0, as A, while kind 11 shows nothing for 0 and B for 2. A
    // link number of -1 draws no text; 7 with the left link set is drawn twice.
    const struct {
        int kind, lineKind, loopLabel, linkNumber;
        bool leftLink;
        std::vector<std::wstring> texts;
    } cases[] = {
        {10, 0, 0, -1, false, {L"A"}},
        {11, 0, 0, -1, false, {}},
        {11, 0, 2, -1, false, {L"B"}},
        {5, 4, 0, 7, true, {L"7", L"7"}},
        {5, 4, 0, -1, true, {}},
        {9, 1, 0, -1, false, {L"WAIT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        rw.ResetBuffer();
        RecordPtr step = Step(c.kind, c.lineKind);
        auto* a = static_cast<action*>(step.get());
        a->leftLinkFlag = c.leftLink ? 1 : 0;
        a->linkNumber = static_cast<signed char>(c.linkNumber);
        a->loopLabel = static_cast<BYTE>(c.loopLabel);
        int p = 0;
        ASSERT_EQ(rw.DataBufSet(step.get(), p, 1), 1);
        std::vector<std::wstring> texts;
        for (const auto& r : Walk(rw.Buffer())) {
            if (r.first != 10)
                continue;
            std::wstring t;
            for (unsigned i = 0; i < U16At(rw.Buffer(), r.second + 119); ++i)
                t += static_cast<wchar_t>(U16At(rw.Buffer(), r.second + 121 + 2 * i));
            texts.push_back(t);
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(FileRWChart, StepNamesOfAnyLengthBreakAtCarets)
{
    RecordPtr step = Step(13, 0);
    auto* a = static_cast<action*>(step.get());
    // A full-length name whose line breaks grow it past the field.
    for (int i = 0; i < 256; ++i)
        a->stepName[i] = (i % 2) ? L'^' : L'x';
    int p = 0;
    ASSERT_EQ(rw.DataBufSet(step.get(), p, 1), 1);
    const auto recs = Walk(rw.Buffer());
    ASSERT_EQ(recs.size(), 1u);
    const auto& b = rw.Buffer();
    EXPECT_EQ(U16At(b, recs[0].second + 119), 128u * 3u);
    EXPECT_EQ(U16At(b, recs[0].second + 121 + 2), u'\r');
    EXPECT_EQ(U16At(b, recs[0].second + 121 + 4), u'\n');
    EXPECT_DOUBLE_EQ(DoubleAt(b, recs[0].second + 49), 500.0);
    // Each line break raises the text by the name height plus 1, so the last line keeps its
    // distance from the step: 60 + 128 * 41. The x is half the step width.
    EXPECT_DOUBLE_EQ(DoubleAt(b, recs[0].second + 57), 60.0 + 128 * 41.0);
    EXPECT_EQ(a->stepName[1], L'^');  // the record keeps its name

    rw.ResetBuffer();
    p = 0;
    std::wcscpy(a->stepName, L"AB^CD");
    ASSERT_EQ(rw.DataBufSet(step.get(), p, 1), 1);
    // One caret, one break: 60 + 41 = 101.
    EXPECT_DOUBLE_EQ(DoubleAt(rw.Buffer(), 57), 60.0 + 41.0);
}

// The texts a buffer holds, with their positions.
struct DrawnText {
    std::wstring text;
    double x, y;
    int align;
};

// Keeps the type 10 records of a buffer: position from 49 and 57, alignment from 66, and
// characters from 121 with their count at 119.
std::vector<DrawnText> Texts(const std::vector<BYTE>& b)
{
    std::vector<DrawnText> out;
    for (const auto& r : Walk(b)) {
        if (r.first != 10)
            continue;
        DrawnText t{{}, DoubleAt(b, r.second + 49), DoubleAt(b, r.second + 57), b[r.second + 66]};
        for (unsigned i = 0; i < U16At(b, r.second + 119); ++i)
            t.text += static_cast<wchar_t>(U16At(b, r.second + 121 + 2 * i));
        out.push_back(t);
    }
    return out;
}

// Fills one sign list with equal rows: mark at 0, colour at 1, the first text from 2 and the
// second from 68, both as 16-bit units with the low byte first. The array starts zeroed, which
// supplies the terminators; the first text has room for 32 characters and its terminator before
// the second begins.
void SetSigns(action* a, int list, int count, BYTE mark, BYTE colour, const char16_t* text, const char16_t* text2)
{
    a->signCounts[list] = static_cast<short>(count);
    a->signLists[list] = new BYTE[count * kTableRowSize]{};
    for (int j = 0; j < count; ++j) {
        BYTE* e = a->signLists[list] + j * kTableRowSize;
        e[0] = mark;
        e[1] = colour;
        for (int i = 0; text[i]; ++i)
            e[2 + 2 * i] = static_cast<BYTE>(text[i]), e[3 + 2 * i] = static_cast<BYTE>(text[i] >> 8);
        for (int i = 0; text2[i]; ++i)
            e[68 + 2 * i] = static_cast<BYTE>(text2[i]), e[69 + 2 * i] = static_cast<BYTE>(text2[i] >> 8);
    }
}

TEST_F(FileRWChart, SignRowsStandBelowTheStepRow)
{
    const double k = 27;  // sign text height 25 + 2
    // Runs without and with signs in list 0, because those rows push the other lists further down.
    for (int c0 : {0, 3}) {
        SCOPED_TRACE(c0);
        rw.ResetBuffer();
        RecordPtr step = Step(13, 0);
        auto* a = static_cast<action*>(step.get());
        a->y = 1000;
        if (c0)
            SetSigns(a, 0, c0, 3, 0, u"S0", u"");
        SetSigns(a, 1, 2, 0, 0, u"S1", u"");
        SetSigns(a, 3, 1, 1, 5, u"", u"lamp");
        int p = 0;
        ASSERT_EQ(rw.DataBufSet(step.get(), p, 1), 1) << rw.LastError().GetString();
        const auto texts = Texts(rw.Buffer());
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(c0 + 3));
        // Height taken by list 0: 3 rows of 27 make 81, and without rows a distance of 10 remains.
        // The first row of list 1 is then at 1000 - 108 or 1000 - 37.
        const double E = c0 ? c0 * k : 10;
        for (int j = 0; j < c0; ++j) {
            EXPECT_EQ(texts[j].text, L"[+]\u2193S0");
            EXPECT_DOUBLE_EQ(texts[j].y, 1000 - k * (j + 1));
            EXPECT_EQ(texts[j].align, 0);
        }
        EXPECT_EQ(texts[c0].text, L"[+]S1");
        EXPECT_DOUBLE_EQ(texts[c0].x, 10.0);
        EXPECT_DOUBLE_EQ(texts[c0].y, 1000 - (E + k));
        EXPECT_DOUBLE_EQ(texts[c0 + 1].y, 1000 - (E + 2 * k));
        // List 3 shows the second text. Mark 1 gives [-] and colour 5 gives {W}, while the marks 0
        // and 3 above give [+] without and with an arrow.
        EXPECT_EQ(texts[c0 + 2].text, L"[-]{W}lamp");
        EXPECT_DOUBLE_EQ(texts[c0 + 2].y, 1000 - (25 + E + k * (0 + 0 + 2 + 2) + 2));
    }
}

TEST_F(FileRWChart, LeftListsBelongToSubStartsAndBadMarksAreRefused)
{
    RecordPtr step = Step(5, 0);
    auto* a = static_cast<action*>(step.get());
    // List 7 is drawn to the left of the step and appears for kind 3 but not for kind 5; the same
    // record is used for both.
    SetSigns(a, 7, 1, 0, 0, u"L", u"");
    int p = 0;
    ASSERT_EQ(rw.DataBufSet(step.get(), p, 1), 1);
    EXPECT_TRUE(Texts(rw.Buffer()).empty());

    rw.ResetBuffer();
    p = 0;
    a->stepKind = 3;
    ASSERT_EQ(rw.DataBufSet(step.get(), p, 1), 1);
    const auto texts = Texts(rw.Buffer());
    ASSERT_EQ(texts.size(), 1u);
    // On the left the order is mirrored: the text comes before its mark, x is -10 instead of 10,
    // and the alignment is 2 instead of 0.
    EXPECT_EQ(texts[0].text, L"L[+]");
    EXPECT_DOUBLE_EQ(texts[0].x, -10.0);
    EXPECT_EQ(texts[0].align, 2);

    rw.ResetBuffer();
    p = 0;
    // Byte 1 of the first row is its colour. 5 is accepted in the test above, 6 is refused, and
    // the refusal must leave no part of the step's drawing in the buffer.
    a->signLists[7][1] = 6;
    EXPECT_EQ(rw.DataBufSet(step.get(), p, 1), 0);
    EXPECT_TRUE(rw.Buffer().empty());
    EXPECT_EQ(p, 0);
}

TEST_F(FileRWChart, CycleCommentDrawsOneTickWhenItsEndsMeet)
{
    // Called for the sizes it sets on the writer; the step itself is not drawn.
    RecordPtr settings = Step(0, 0);
    for (double x2 : {0.0, 400.0}) {
        SCOPED_TRACE(x2);
        rw.ResetBuffer();
        RecordPtr holder(NewRecord(kRecBlock));
        auto* b = static_cast<BlockRecord*>(holder.get());
        b->layer = 3;
        b->commentEndX = x2;
        b->commentHeight = 100;
        // The comment text of the block starts at byte 68.
        b->block[68] = 'c';
        int p = 0;
        ASSERT_EQ(rw.DataBufSet(holder.get(), p, 1), 1);
        const auto recs = Walk(rw.Buffer());
        // Ticks, the span, two arrow heads and the comment.
        ASSERT_EQ(recs.size(), (x2 == 0.0 ? 2u : 4u) + 2u + 6u + 1u);
        const auto texts = Texts(rw.Buffer());
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, L"c");
        EXPECT_DOUBLE_EQ(texts[0].x, x2 * 0.5);
        // The text is centred between the ends, and its y is the comment height 100 plus the name
        // offset 60.
        EXPECT_DOUBLE_EQ(texts[0].y, 100 + 60);
    }
}

TEST_F(FileRWChart, CycleLinesRunInStepsAndCarryTheirHeads)
{
    RecordPtr settings = Step(0, 0);
    // Encodes one cycle line from x, y pairs. It resets the buffer on each call, so the offsets it
    // returns hold only until the next call.
    auto line = [&](std::vector<double> pts, int arrowKind) {
        rw.ResetBuffer();
        RecordPtr holder(NewRecord(kRecPointList));
        auto* l = static_cast<PointListRecord*>(holder.get());
        l->layer = 3;
        l->arrowKind = static_cast<BYTE>(arrowKind);
        l->pointCount = static_cast<DWORD>(pts.size() / 2);
        l->points = pts.empty() ? nullptr : new double[pts.size()];
        std::copy(pts.begin(), pts.end(), l->points);
        int p = 0;
        EXPECT_EQ(rw.DataBufSet(holder.get(), p, 1), 1);
        return Walk(rw.Buffer());
    };
    EXPECT_TRUE(line({}, 1).empty());

    auto recs = line({0, -500}, 0);
    ASSERT_EQ(recs.size(), 2u);
    const auto& b = rw.Buffer();
    // The line starts one radius below the step's centre, at -50, and stops one radius before the
    // point: -500 + 50 = -450.
    EXPECT_DOUBLE_EQ(DoubleAt(b, recs[0].second + 22), -50.0);
    EXPECT_DOUBLE_EQ(DoubleAt(b, recs[1].second + 22), -450.0);

    // Down to p0, then right: one head, pointing right, in the middle.
    recs = line({0, -500, 1000, -500}, 2);
    // Two runs, the bar, one head of two strokes.
    ASSERT_EQ(recs.size(), 2u * (2 + 1 + 2));
    const auto& c = rw.Buffer();
    EXPECT_DOUBLE_EQ(DoubleAt(c, recs[2].second + 14), 0.0);
    // The second run goes right from x = 0 and stops a radius short of the last point: 1000 - 50 =
    // 950.
    EXPECT_DOUBLE_EQ(DoubleAt(c, recs[3].second + 14), 950.0);
    // The head sits halfway between 0 and 1000, and its strokes reach back by the arrow length of
    // 30 to 470.
    EXPECT_DOUBLE_EQ(DoubleAt(c, recs[6].second + 14), 500.0);
    EXPECT_DOUBLE_EQ(DoubleAt(c, recs[9].second + 14), 500.0 - 30.0);
    // Arrow kind 1 draws four head strokes where kind 2 draws two, so the total rises from 10
    // records to 14.
    EXPECT_EQ(line({0, -500, 1000, -500}, 1).size(), 2u * (2 + 1 + 4));
}

}  // namespace
