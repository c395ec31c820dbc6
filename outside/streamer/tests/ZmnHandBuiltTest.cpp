// A Ver4.0 drawing laid out byte by byte, with none of our writers or
// coders, and read back through CDLL_Rawfile. Every other test of these
// drawings writes them with our own writer first, so a fault the writer and
// the reader share would pass there unseen; here the bytes are fixed by the
// file's layout alone.
#include "outside/streamer/DLL_Rawfile.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Text.h"
#include "platform/core/CodePage.h"
#include "platform/core/Time.h"
#include "platform/core/files/File.h"
#include "outside/streamer/tests/LibraryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace library_fixture;

namespace {

// Little-endian bytes at fixed places, or appended.
struct ByteImage {
    std::vector<BYTE> b;

    void U8(std::size_t at, int v) { b.at(at) = static_cast<BYTE>(v); }
    void U16(std::size_t at, int v)
    {
        U8(at, v & 0xFF);
        U8(at + 1, (v >> 8) & 0xFF);
    }
    void U32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(at + i, static_cast<int>((v >> (8 * i)) & 0xFF));
    }
    void F64(std::size_t at, double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            U8(at + i, static_cast<int>((bits >> (8 * i)) & 0xFF));
    }
    // CP932 text in a zero-padded field of width bytes.
    void Text(std::size_t at, std::size_t width, const wchar_t* text)
    {
        const std::string s = WideToCp932(text);
        ASSERT_LE(s.size(), width) << "the fixture's text does not fit its field";
        std::memcpy(b.data() + at, s.data(), s.size());
    }
    void Ascii(std::size_t at, const char* text) { std::memcpy(b.data() + at, text, std::strlen(text)); }

    // Appends n zero bytes and answers where they begin.
    std::size_t Grow(std::size_t n)
    {
        const std::size_t at = b.size();
        b.resize(at + n, 0);
        return at;
    }
};

// The container: where its tables lie, their sizes, and the page's chain.
// Readers take all of it from the header block.
struct Geometry {
    const char* name;
    std::size_t pageTable;
    std::size_t fat;
    std::size_t data;
    int pageCapacity;  // highest valid page
    int clusters;
    std::size_t clusterLength;
    std::vector<int> chain;  // the page's clusters in order
};

// Further points of the polyline: enough to move the text record across the
// stream's 2048th byte, its x coordinate cut in two, which is a cluster
// boundary in both geometries.
constexpr int kPolylinePoints = 103;

// Record prefix of most types: layer, attr, style, four extra bytes.
void Prefix(ByteImage& s, std::size_t at, int type, int layer, int attr, int style, const int (&extra)[4])
{
    s.U8(at, type);
    s.U8(at + 1, layer);
    s.U8(at + 2, attr);
    s.U8(at + 3, style);
    for (int i = 0; i < 4; ++i)
        s.U8(at + 4 + i, extra[i]);
}

// Pen move (0) or line segment (1): 24 bytes.
void LineRecord(ByteImage& s, int type, int layer, int packedStyle, int divide, double x, double y)
{
    const std::size_t at = s.Grow(24);
    Prefix(s, at, type, layer, 0, packedStyle, {divide, 0, 0, 0});
    s.F64(at + 8, x);
    s.F64(at + 16, y);
}

// The page's byte stream: the 256-byte page block and the records, no
// check byte yet.
void PageStream(ByteImage& s)
{
    s.Grow(256);
    s.Text(0, 40, L"主回路");     // page name
    s.Text(40, 10, L"M1");        // page code
    s.U8(50, 3);                  // paper kind
    s.Text(51, 15, L"シート1");   // sheet name
    s.U16(66, 20);                // rows
    s.U16(68, 100);               // row pitch
    s.U16(70, 8);                 // columns
    s.U16(72, 250);               // column pitch
    s.U16(78, 150);               // grid origin x
    s.U16(80, 120);               // grid origin y, from the sheet's top
    s.U8(84, 1);                  // page kind
    s.Text(110, 20, L"電源回路"); // title
    s.Ascii(130, "240301");       // page date
    s.Ascii(136, "240315");       // page's last write
    s.Text(142, 10, L"山田");     // drafter
    s.U8(194, 1);                 // grid numbered column by column
    s.Text(233, 10, L"T4");
    s.Text(243, 10, L"T5");

    int records = 0;
    // A segment with nothing before it to start from: dropped, but counted.
    LineRecord(s, 1, 1, 0, 0, 999.0, 999.0);
    ++records;
    // Pen move and segment on record layer 4, line style 2 in the upper half
    // of the packed byte, no auxiliary flag; the pen move's divide mark 5.
    LineRecord(s, 0, 4, 0x20, 5, 10.5, -20.25);
    LineRecord(s, 1, 4, 0x20, 0, 110.0, -20.25);
    records += 2;

    // Circle, 31 bytes: layer byte 0 is layer 256; style 3 packed over
    // extra[3] 0; extra[0..2] = connection dot, paint, paint style.
    {
        const std::size_t at = s.Grow(31);
        s.U8(at, 2);
        s.U8(at + 1, 0);
        s.U8(at + 2, 2);
        s.U8(at + 3, 0x30);
        s.U8(at + 4, 1);
        s.U8(at + 5, 1);
        s.U8(at + 6, 3);
        s.F64(at + 7, 50.0);
        s.F64(at + 15, 60.0);
        s.F64(at + 23, 25.0);
        ++records;
    }

    // Polyline, 26 + 16n bytes: plain style byte 1, extra[0] the state 2.
    {
        const std::size_t at = s.Grow(26 + 16 * kPolylinePoints);
        Prefix(s, at, 4, 7, 0, 1, {2, 0, 0, 0});
        s.F64(at + 8, 1.0);
        s.F64(at + 16, 2.0);
        s.U16(at + 24, kPolylinePoints);
        for (int i = 0; i < kPolylinePoints; ++i) {
            s.F64(at + 26 + 16 * i, 10.0 * i);
            s.F64(at + 34 + 16 * i, -1.0 * i);
        }
        ++records;
    }

    // Text, 50 + n bytes, across the first cluster's end.
    {
        const std::string text = WideToCp932(L"制御回路 A");
        const std::size_t at = s.Grow(50 + text.size());
        EXPECT_LT(at + 10, 2048u);
        EXPECT_GT(at + 18, 2048u);
        s.U8(at, 10);
        s.U8(at + 1, 2);      // layer
        s.U8(at + 2, 0);      // attr
        s.U8(at + 3, 1);      // text mode: horizontal position
        s.U8(at + 4, 0x21);   // frame 2 over extra[3] 1 (vertical position)
        s.U8(at + 5, 0);      // extra[0]
        s.U8(at + 6, 0);      // extra[1]: not vertical
        s.U8(at + 7, 1);      // extra[2]: bold
        s.U16(at + 8, 10);    // style
        s.F64(at + 10, 12345.5);
        s.F64(at + 18, -0.125);
        s.U16(at + 26, 35);   // height
        s.U16(at + 28, -30);  // angle
        s.U16(at + 30, 15);   // slant
        s.F64(at + 32, 0.8);
        s.F64(at + 40, 0.125);
        s.U16(at + 48, static_cast<int>(text.size()));
        std::memcpy(s.b.data() + at + 50, text.data(), text.size());
        ++records;
    }
    s.U32(186, static_cast<std::uint32_t>(records));
}

// The whole file: header block, page table, FAT, data area.
std::vector<BYTE> Drawing(const Geometry& g)
{
    ByteImage page;
    PageStream(page);
    unsigned sum = 0;
    for (BYTE c : page.b)
        sum += c;
    page.b.push_back(static_cast<BYTE>(sum & 0xFF));
    const std::size_t length = g.clusterLength;
    EXPECT_EQ((page.b.size() + length - 1) / length, g.chain.size()) << "the chain does not fit the stream";

    int last = 0;
    for (int c : g.chain)
        last = std::max(last, c);
    ByteImage f;
    f.Grow(g.data + (last + 1) * length);

    f.Ascii(0, "#ZMN");
    f.U8(4, 2);  // header revision
    f.Text(6, 30, L"制御盤 A");
    f.Text(36, 30, L"東京工場");
    // Seal: mark, five code bytes, "KV" and 1234.
    f.U8(66, 0xF0);
    for (int i = 0; i < 5; ++i)
        f.U8(67 + i, 0x12 + 0x22 * i);
    f.Ascii(72, "KV");
    f.U16(74, 1234);
    f.Ascii(76, "240305");
    f.Ascii(82, "240412");
    f.U32(1600, static_cast<std::uint32_t>(g.pageTable));
    f.U32(1604, static_cast<std::uint32_t>(g.fat));
    f.U32(1608, static_cast<std::uint32_t>(g.data));
    f.U16(1612, 2);  // highest page written
    f.U16(1614, g.pageCapacity);
    f.U32(1616, static_cast<std::uint32_t>(g.clusters));
    f.U16(1620, static_cast<int>(length));
    // Two of the four fonts named; the character sets are the file's for
    // all four once any name is stored.
    f.Text(1634, 20, L"ＭＳ ゴシック");
    f.Text(1674, 20, L"Arial");
    const int charSets[4] = {128, 1, 0, 2};
    for (int i = 0; i < 4; ++i)
        f.U8(1722 + i, charSets[i]);

    // Page table: every page absent but 2; page 3 absent by a presence
    // byte that is neither 0 nor 0xFF, its cluster field 0.
    for (int n = 0; n <= g.pageCapacity; ++n)
        for (int i = 0; i < 3; ++i)
            f.U8(g.pageTable + 3 * n + i, 0xFF);
    f.U8(g.pageTable + 3 * 2, 0);
    f.U16(g.pageTable + 3 * 2 + 1, g.chain.front());
    f.U8(g.pageTable + 3 * 3, 1);
    f.U16(g.pageTable + 3 * 3 + 1, 0);

    // FAT: all free but the page's chain; the stream cut into its clusters.
    for (int k = 0; k < g.clusters; ++k)
        f.U16(g.fat + 2 * k, 0xFFFF);
    for (std::size_t i = 0; i < g.chain.size(); ++i) {
        const int cluster = g.chain[i];
        f.U16(g.fat + 2 * cluster, i + 1 < g.chain.size() ? g.chain[i + 1] : 0xFFFE);
        const std::size_t from = i * length;
        const std::size_t n = std::min(length, page.b.size() - from);
        std::memcpy(f.b.data() + g.data + cluster * length, page.b.data() + from, n);
    }
    return f.b;
}

std::int64_t LocalMidnight(int year, int month, int day)
{
    return CTime(year, month, day, 0, 0, 0).GetTime();
}

std::vector<CEntity*> Items(const CObList& list)
{
    std::vector<CEntity*> out;
    POSITION pos = list.GetHeadPosition();
    while (pos)
        out.push_back(static_cast<CEntity*>(list.GetNext(pos)));
    return out;
}

void ExpectHeader(const ZbnHeaderED& h, const Geometry& g)
{
    EXPECT_EQ(ZbnText(h.tag), CString(L"#ZMN"));
    EXPECT_EQ(h.majorVersion, 4);
    EXPECT_EQ(h.minorVersion, 0);
    EXPECT_EQ(ZbnText(h.drawingName), CString(L"制御盤 A"));
    EXPECT_EQ(ZbnText(h.customer), CString(L"東京工場"));
    EXPECT_EQ(h.authenticated, 1);
    EXPECT_EQ(h.createdTime, LocalMidnight(2024, 3, 5));
    EXPECT_EQ(h.editedTime, LocalMidnight(2024, 4, 12));
    const wchar_t* fonts[4] = {L"ＭＳ ゴシック", L"ＭＳ 明朝", L"Arial", L"ＭＳ 明朝"};
    const int charSets[4] = {128, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ZbnText(h.fontName[i]), CString(fonts[i])) << "font " << i;
        EXPECT_EQ(h.fontCharSet[i], charSets[i]) << "font " << i;
    }
    EXPECT_EQ(h.pageTableOffset, static_cast<std::int32_t>(g.pageTable));
    EXPECT_EQ(h.fatOffset, static_cast<std::int32_t>(g.fat));
    EXPECT_EQ(h.dataOffset, static_cast<std::int32_t>(g.data));
    EXPECT_EQ(h.pageCount, 2);
    EXPECT_EQ(h.pageCapacity, g.pageCapacity + 1);  // entries, one more than the highest page
    EXPECT_EQ(h.fatCount, g.clusters);
    EXPECT_EQ(h.clusterSize, g.clusterLength);
}

void ExpectPageRecord(const CPageInfo& info)
{
    EXPECT_EQ(info.m_strPageName, CString(L"主回路"));
    EXPECT_EQ(info.m_strDeviceCode, CString(L"M1"));
    EXPECT_EQ(info.m_strSheetName, CString(L"シート1"));
    EXPECT_EQ(info.m_strTitle, CString(L"電源回路"));
    EXPECT_EQ(info.m_strDrafter, CString(L"山田"));
    EXPECT_EQ(info.m_strText4, CString(L"T4"));
    EXPECT_EQ(info.m_strText5, CString(L"T5"));
    EXPECT_EQ(info.paperKind, 3);
    EXPECT_EQ(info.pageKind, 1);
    EXPECT_EQ(info.gridLayout, 1);
    EXPECT_EQ(info.rowCount, 20);
    EXPECT_EQ(info.rowPitch, 100);
    EXPECT_EQ(info.columnCount, 8);
    EXPECT_EQ(info.columnPitch, 250);
    EXPECT_EQ(info.gridOriginX, 150);
    EXPECT_EQ(info.gridOriginY, 120);
    EXPECT_EQ(info.m_nRecordCount, 6);
    EXPECT_EQ(info.m_bMarking, 0);
    EXPECT_EQ(info.m_tmCreate, LocalMidnight(2024, 3, 1));
    EXPECT_EQ(info.m_tmUpdate, LocalMidnight(2024, 3, 15));
}

void WriteFile(const CString& path, const std::vector<BYTE>& bytes)
{
    std::ofstream(std::string(CStringA(path).GetString()), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ReadBack(const CString& path, const Geometry& g)
{

    {
        CDLL_Rawfile raw;
        ASSERT_EQ(raw.ZumenHeaderRead(path), 1) << raw.GetLastErrorString().GetString();
        EXPECT_EQ(raw.m_nDrawingType, kDrawingTypeZMN);
        SCOPED_TRACE("ZumenHeaderRead");
        ExpectHeader(raw.m_ZbnHeader, g);
    }

    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));

    {
        CDLL_Rawfile raw;
        ZbnHeaderED header;
        UINT count = 7;
        CPageInfo info;
        info.m_strPageName = L"stale";
        ASSERT_EQ(raw.OpenedZbnDataRead(file, &header, 0, count, &info), 1) << raw.GetLastErrorString().GetString();
        SCOPED_TRACE("page 0");
        ExpectHeader(header, g);
        EXPECT_EQ(count, 0u);
        EXPECT_TRUE(info.m_strPageName.IsEmpty());
    }

    // Present, absent and out-of-table pages.
    struct PageCase {
        short page;
        long firstCluster;  // -1 absent
        int error;          // after GetStartFat
    };
    const PageCase pages[] = {
        {2, g.chain.front(), CDLL_Rawfile::kErrNone},
        {1, -1, CDLL_Rawfile::kErrNone},
        {3, -1, CDLL_Rawfile::kErrNone},  // presence byte 1
        {static_cast<short>(g.pageCapacity), -1, CDLL_Rawfile::kErrNone},
        {static_cast<short>(g.pageCapacity + 1), -1, CDLL_Rawfile::kErrArgument},
    };
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.page);
        CDLL_Rawfile raw;
        EXPECT_EQ(raw.GetStartFat(file, c.page), c.firstCluster);
        EXPECT_EQ(raw.GetLastErrorCode(), c.error);
        EXPECT_EQ(raw.IsPageExist(file, c.page), c.firstCluster >= 0 ? 1 : 0);
        if (c.firstCluster < 0 && c.error == CDLL_Rawfile::kErrNone) {
            CObList none;
            CDLL_Rawfile reader(&none);
            UINT count = 7;
            EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, c.page, count, nullptr), 0);
            EXPECT_EQ(reader.GetLastErrorCode(), CDLL_Rawfile::kErrNoPage);
            EXPECT_EQ(count, 0u);
            EXPECT_TRUE(none.IsEmpty());
        }
    }
    {
        CDLL_Rawfile raw;
        EXPECT_EQ(raw.GetBalnkFatCount(file), g.clusters - static_cast<long>(g.chain.size()));
    }

    {
        CDLL_Rawfile raw;
        CPageInfo info;
        ASSERT_EQ(raw.GetPageInfo(file, 2, info), 1) << raw.GetLastErrorString().GetString();
        SCOPED_TRACE("GetPageInfo");
        ExpectPageRecord(info);
    }

    CObList list;
    CDLL_Rawfile reader(&list);
    UINT count = 0;
    CPageInfo info;
    ZbnHeaderED header;
    ASSERT_EQ(reader.OpenedZbnDataRead(file, &header, 2, count, &info), 1) << reader.GetLastErrorString().GetString();
    file.Close();
    {
        SCOPED_TRACE("page 2");
        ExpectHeader(header, g);
        ExpectPageRecord(info);
    }

    // The leading segment had nothing to start from.
    const std::vector<CEntity*> e = Items(list);
    EXPECT_EQ(count, 5u);
    ASSERT_EQ(e.size(), 5u);
    const WORD kinds[] = {ENTITY_MOVEPEN, ENTITY_LINE, ENTITY_CIRCLE, ENTITY_PLLINE, ENTITY_TEXT};
    // Record layers 4, 4, 256 (stored as 0), 7, 2.
    const WORD layers[] = {3, 3, 255, 6, 1};
    for (std::size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i]->m_nType, kinds[i]);
        EXPECT_EQ(e[i]->m_nLayer, layers[i]);
    }
    if (::testing::Test::HasFailure()) {
        DeleteAll(list);
        return;
    }

    const auto* pen = static_cast<const CMovePen*>(e[0]);
    EXPECT_EQ(pen->m_Point.x, 10.5);
    EXPECT_EQ(pen->m_Point.y, -20.25);
    EXPECT_EQ(pen->m_nLst, 2);
    EXPECT_EQ(pen->m_nAux, 0);
    EXPECT_EQ(pen->m_nDivide, 5);

    const auto* line = static_cast<const CLine*>(e[1]);
    EXPECT_EQ(line->m_Point.x, 110.0);
    EXPECT_EQ(line->m_Point.y, -20.25);
    EXPECT_EQ(line->m_nLst, 2);
    EXPECT_EQ(line->m_pStart, e[0]);

    const auto* circle = static_cast<const CCircle*>(e[2]);
    EXPECT_EQ(circle->m_ptCenter.x, 50.0);
    EXPECT_EQ(circle->m_ptCenter.y, 60.0);
    EXPECT_EQ(circle->m_dRadius, 25.0);
    EXPECT_EQ(circle->m_dRadius2, 25.0);
    EXPECT_EQ(circle->m_nGroup, 2);
    EXPECT_EQ(circle->m_nLst, 3);
    EXPECT_EQ(circle->m_bConnectDot, 1);
    EXPECT_EQ(circle->m_bPaint, 1);
    EXPECT_EQ(circle->m_nPaintStyle, 3);
    EXPECT_EQ(circle->m_nAux, 0);

    const auto* poly = static_cast<const CPlLine*>(e[3]);
    EXPECT_EQ(poly->m_ptStart.x, 1.0);
    EXPECT_EQ(poly->m_ptStart.y, 2.0);
    EXPECT_EQ(poly->m_nLst, 1);
    EXPECT_EQ(poly->m_nState, 2);
    ASSERT_EQ(poly->m_nCount, kPolylinePoints);
    ASSERT_NE(poly->m_pPoints, nullptr);
    for (int i = 0; i < kPolylinePoints; ++i) {
        EXPECT_EQ(poly->m_pPoints[i].x, 10.0 * i) << i;
        EXPECT_EQ(poly->m_pPoints[i].y, -1.0 * i) << i;
    }

    const auto* text = static_cast<const CText*>(e[4]);
    EXPECT_EQ(text->m_ptOrigin.x, 12345.5);
    EXPECT_EQ(text->m_ptOrigin.y, -0.125);
    EXPECT_EQ(text->m_dHeight, 35.0);
    EXPECT_EQ(text->m_dAngle, -30.0);
    EXPECT_EQ(text->m_dSlant, 15.0);
    EXPECT_EQ(text->m_dWratio, 0.8);
    EXPECT_EQ(text->m_dPitch, 0.125);
    EXPECT_EQ(text->m_nPosiH, 1);
    EXPECT_EQ(text->m_nAreaKind, 2);
    EXPECT_EQ(text->m_nPosiV, 1);
    EXPECT_EQ(text->m_bBold, 1);
    EXPECT_EQ(text->m_bUnderLine, 0);
    EXPECT_EQ(text->m_bVertical, 0);
    EXPECT_EQ(CString(text->m_Text), CString(L"制御回路 A"));

    DeleteAll(list);
}

TEST(ZmnHandBuilt, HeaderPageRecordAndEntitiesComeBackAsTheBytesSay)
{
    // The default container, and a smaller one with 1024-byte clusters whose
    // tables lie elsewhere: a reader that assumed the defaults would miss it.
    const Geometry geometries[] = {
        {"default", 1792, 10795, 30795, 3000, 10000, 2048, {3, 1}},
        {"small clusters", 1792, 2095, 3095, 100, 500, 1024, {4, 1, 6}},
    };
    Scratch folder;
    for (const Geometry& g : geometries) {
        SCOPED_TRACE(g.name);
        const CString path = folder.File("HAND.ZMN");
        const std::vector<BYTE> bytes = Drawing(g);
        if (HasFailure())
            return;
        WriteFile(path, bytes);
        ReadBack(path, g);
    }
}

// A highest page outside the page table is damage of the count alone, as in
// the other layouts: the drawing opens with the count brought inside the
// table (and the first family's library reads its pages too), so no count
// beyond it is handed on to callers or written back.
TEST(ZmnHandBuilt, AHighestPageOutsideThePageTableIsBroughtInside)
{
    const Geometry g{"default", 1792, 10795, 30795, 3000, 10000, 2048, {3, 1}};
    Scratch folder;
    for (const auto& [highest, taken] : {std::pair{3001, 3000}, std::pair{-1, 0}, std::pair{0x7FFF, 3000}}) {
        SCOPED_TRACE(highest);
        std::vector<BYTE> bytes = Drawing(g);
        bytes[1612] = static_cast<BYTE>(highest & 0xFF);
        bytes[1613] = static_cast<BYTE>((highest >> 8) & 0xFF);
        const CString path = folder.File("COUNT.ZMN");
        WriteFile(path, bytes);
        CDLL_Rawfile raw;
        EXPECT_EQ(raw.ZumenHeaderRead(path), 1);
        EXPECT_EQ(raw.m_ZbnHeader.pageCount, taken);
    }
}

}  // namespace
