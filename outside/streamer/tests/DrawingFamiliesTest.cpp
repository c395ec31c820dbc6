// Drawings of the newer layouts through CDLL_Rawfile: a page of every kind of
// entity comes back whole from each layout, the new family's given bytes
// hold, pages written by the format's own writer read back, the tables stay
// sound across inserts and deletes, and damaged files fail with a reason.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/Entity.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/FileRW.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/SpLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/tests/EntityCases.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "outside/streamer/tests/LibraryFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace library_fixture;

namespace {

// Two pages are compared by comparing these coded bytes, so a difference in a member the coder
// writes, or in the order of entities, fails a test. A member the coder leaves out would go
// unnoticed.
std::vector<BYTE> Coded(const CObList& list)
{
    CByteWriter out;
    CEntityCoder::WriteEntities(out, list);
    return out.Data();
}

// Copies the points into a new[] array for an entity's m_pPoints. The array carries no length, so
// the caller has to set m_nCount to the same number.
CDoublePoint* Points(std::initializer_list<CDoublePoint> points)
{
    auto* out = new CDoublePoint[points.size()];
    std::size_t i = 0;
    for (const CDoublePoint& p : points)
        out[i++] = p;
    return out;
}

// One entity of every kind that the given records cannot hold completely,
// with members set away from their defaults.
void FillPage(CObList& page)
{
    auto* pen = new CMovePen(CDoublePoint(10, 10));
    pen->m_nLayer = 3;
    pen->m_Color = RGB(10, 20, 30);
    pen->m_bColorByLayer = 0;
    page.AddTail(pen);
    auto* line = new CLine(CDoublePoint(110, 10));
    // The line is built from its end point and takes its start from the pen move, here (10, 10) to
    // (110, 10). The pen belongs to the same page and has to live as long as the line.
    line->m_pStart = pen;
    line->m_nLayer = 3;
    line->m_nPen = 4;
    line->m_nGroup = 7;
    // 70000 is above 65535; cut to sixteen bits it would become 4464.
    line->m_nGroupNo = 70000;
    page.AddTail(line);
    auto* arc = new CArc;
    arc->m_nLayer = 255;
    page.AddTail(arc);
    auto* text = new CText;
    text->m_Text = L"制御回路 A";
    text->m_ptOrigin = CDoublePoint(5, 6);
    text->m_dHeight = 35;
    text->m_FontName = L"Noto Sans";
    text->m_nCharSet = 128;
    page.AddTail(text);
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(300, 400);
    symbol->m_nSymNo = 77;
    symbol->m_strLibName = L"標準";
    symbol->m_AttList.AddTail(new CSymAttText(L"*DN", L"MC1"));
    symbol->m_AttList.AddTail(new CSymAttText(L"*GC", L"主電源"));
    page.AddTail(symbol);
    auto* spline = new CSpLine;
    spline->m_ptStart = CDoublePoint(0, 0);
    spline->m_nCount = 2;
    spline->m_pPoints = Points({CDoublePoint(50, 80), CDoublePoint(100, 0)});
    page.AddTail(spline);
    auto* option = new COption;
    option->m_rcArea = CDoubleRect(0, 0, 500, 300);
    option->m_strName = L"OPT-1";
    option->m_strCondition = L"A&B";
    page.AddTail(option);
    auto* arrow = new CArrow;
    arrow->m_ptStart = CDoublePoint(1, 2);
    arrow->m_nCount = 1;
    arrow->m_pPoints = Points({CDoublePoint(40, 50)});
    arrow->m_Text.m_Text = L"note";
    page.AddTail(arrow);
    auto* flow = new CFlow;
    flow->m_rcFrame = CDoubleRect(10, 10, 90, 40);
    flow->m_Text.m_Text = L"吹き出し";
    page.AddTail(flow);
    auto* mark = new CTachiage;
    mark->m_rcBox = CDoubleRect(0, 0, 20, 20);
    mark->m_strLabel = L"+1200";
    page.AddTail(mark);
    auto* ole = new COleObject;
    // 5000 bytes do not fit one 2048-byte cluster of the PDN layout, so this entity spreads the
    // page over several. The fill keeps the low byte of i * 7: i = 37 gives 259, stored as 3.
    ole->m_nSize = 5000;
    ole->m_pData = new BYTE[5000];
    for (DWORD i = 0; i < 5000; ++i)
        ole->m_pData[i] = static_cast<BYTE>(i * 7);
    page.AddTail(ole);
}

// The page above, then one entity of every kind with every member set and a
// symbol with its own definition.
void FillPageWithEveryKind(CObList& page)
{
    FillPage(page);
    int seed = 0;
    for (const entity_cases::KindCase& c : entity_cases::EveryKind()) {
        std::unique_ptr<CEntity> e = c.make();
        entity_cases::SetCommon(*e, ++seed);
        page.AddTail(e.release());
    }
    std::unique_ptr<CSymbol> own = entity_cases::MakeSymbol(99);
    entity_cases::GiveOwnDefinition(*own);
    page.AddTail(own.release());
}

// One file layout. name is both the file name and the trace text, init fills the default header,
// and tag is the text a read must report.
struct LayoutCase {
    const char* name;
    int drawingType;
    void (*init)(ZbnHeaderED*);
    const wchar_t* tag;
};

// The V71 row starts from the V70 header, which CreateDrawing then changes. Other tests take
// kLayouts[0] as the PDN drawing and rely on its fixed offsets, so that row has to stay first.
const LayoutCase kLayouts[] = {
    {"P.PDN", kDrawingTypePDN, CDLL_Rawfile::ZbnHeaderInit, L"#PDN"},
    {"V.ZMW", kDrawingTypeV50, CDLL_Rawfile::ZbnHeaderInitV50, L"#V50"},
    {"S.ZMW", kDrawingTypeV70, CDLL_Rawfile::ZbnHeaderInitV70, L"#V70"},
    {"T.PDW", kDrawingTypeV71, CDLL_Rawfile::ZbnHeaderInitV70, L"#V71"},
    {"X.ZMX", kDrawingTypeVX0, CDLL_Rawfile::ZbnHeaderInitVX, L"#VX0"},
};

// Creates an empty drawing of the layout with a header that carries fields
// the smaller header blocks cannot hold.
void CreateDrawing(const CString& path, const LayoutCase& layout, ZbnHeaderED& header)
{
    layout.init(&header);
    if (layout.drawingType == kDrawingTypeV71) {
        ZbnSetText(header.tag, L"#V71");
        // The areas follow each other without a gap: 10000 page entries of 3 bytes end at 16384 +
        // 30000 = 46384, where the FAT starts, and 65533 FAT entries of 2 bytes end at 46384 +
        // 131066 = 177450, where the data starts. Changing one number means working out the later
        // ones again.
        header.pageTableOffset = 16384;
        header.fatOffset = 46384;
        header.dataOffset = 177450;
        header.fatCount = 65533;
        header.clusterSize = 16384;
        header.pageCapacity = 10000;
    }
    ZbnSetText(header.drawingName, L"制御盤 1 — 第二工場の搬送ライン、追加分を含む全体図");
    ZbnSetText(header.customer, L"Customer");
    header.plcType = 43;
    ZbnSetText(header.userEntry[5].value, L"user value");
    // Bytes no field names are kept as they are.
    header.reserved9880[3] = 0x77;
    header.reserved11028[1] = 0x19;
    CDLL_Rawfile raw;
    // The layout is chosen on the object before the create call and has to match the header. A
    // failing ASSERT leaves only this helper, not the calling test.
    raw.m_nDrawingType = layout.drawingType;
    ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
}

TEST(DrawingFamilies, EveryLayoutGivesBackAPageOfEveryKindWhole)
{
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Scratch folder;
        const CString path = folder.File(layout.name);
        ZbnHeaderED header;
        CreateDrawing(path, layout, header);

        CObList page;
        FillPageWithEveryKind(page);
        CPageInfo record;
        record.m_strPageName = L"主回路";
        record.pageKind = 1;
        record.m_tmPrint = 1700000000;
        record.m_strFormatName = L"A3-STD";
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        {
            CDLL_Rawfile writer(&page);
            ZbnHeaderED copy;
            UINT none = 0;
            // Page 0 stands for no page: the call fetches the header and takes the object's layout
            // from the file, which the write below then uses.
            ASSERT_EQ(writer.OpenedZbnDataRead(file, &copy, 0, none, nullptr), 1) << writer.GetLastErrorString().GetString();
            EXPECT_EQ(writer.m_nDrawingType, layout.drawingType == kDrawingTypeV50 ? kDrawingTypeV50 : layout.drawingType);
            EXPECT_EQ(ZbnText(copy.tag), CString(layout.tag));
            EXPECT_EQ(ZbnText(copy.drawingName), ZbnText(header.drawingName));
            EXPECT_EQ(copy.plcType, 43);
            // Page 3 goes into a drawing without pages 1 and 2. The count becomes 3 because it
            // reaches up to the page written, gaps included.
            ASSERT_EQ(writer.OpenedZbnDataWrite(file, &copy, 3, &record, 1), 1) << writer.GetLastErrorString().GetString();
            EXPECT_EQ(copy.pageCount, 3);
            EXPECT_EQ(writer.m_bOptionPage, 1);
        }
        CObList back;
        CDLL_Rawfile reader(&back);
        UINT count = 0;
        CPageInfo readRecord;
        ZbnHeaderED readHeader;
        ASSERT_EQ(reader.OpenedZbnDataRead(file, &readHeader, 3, count, &readRecord), 1)
            << reader.GetLastErrorString().GetString();
        EXPECT_EQ(count, static_cast<UINT>(page.GetCount()));
        EXPECT_EQ(Coded(back), Coded(page));
        EXPECT_TRUE(readRecord == record);
        EXPECT_EQ(readHeader.pageCount, 3);
        EXPECT_EQ(ZbnText(readHeader.userEntry[5].value), CString(L"user value"));
        EXPECT_EQ(readHeader.reserved9880[3], 0x77);
        EXPECT_EQ(readHeader.reserved11028[1], 0x19);
        CPageInfo alone;
        ASSERT_EQ(reader.GetPageInfo(file, 3, alone), 1);
        EXPECT_TRUE(alone == record);
        // The program reads a page's record itself and has it decoded.
        const long first = reader.GetStartFat(file, 3);
        ASSERT_GE(first, 0);
        const int size = DrawingTypePageRecordSize(reader.m_nDrawingType);
        std::vector<BYTE> raw(static_cast<std::size_t>(size));
        // A page begins with its record at the start of its first cluster. In the V71 layout
        // cluster 2 would lie at 177450 + 2 * 16384 = 210218.
        file.Seek(readHeader.dataOffset + static_cast<long long>(first) * readHeader.clusterSize, CFile::begin);
        ASSERT_EQ(file.Read(raw.data(), static_cast<UINT>(size)), static_cast<UINT>(size));
        CPageInfo decoded;
        ASSERT_EQ(reader.ZumenInfoSet(raw.data(), size, decoded), 1) << reader.GetLastErrorString().GetString();
        EXPECT_EQ(decoded.m_strPageName, record.m_strPageName);
        EXPECT_EQ(decoded.pageKind, record.pageKind);
        // ZumenInfoSet sees only the raw record. One of 4096 bytes has to give every field back;
        // for a smaller one the name and the kind are all that is checked, though GetPageInfo
        // above had to return the record whole.
        if (size == 4096) {
            EXPECT_TRUE(decoded == record);
        }
        file.Close();
        DeleteAll(page);
        DeleteAll(back);
    }
}

TEST(DrawingFamilies, ANewPdnDrawingHasTheGivenBytes)
{
    Scratch folder;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInit(&header);
    ZbnSetText(header.drawingName, L"Line 4");
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypePDN;
    ASSERT_EQ(raw.ZbnDataCreate(folder.File("N.PDN"), &header), 1) << raw.GetLastErrorString().GetString();
    const std::vector<BYTE> b = Bytes(folder.Native("N.PDN"));
    // An empty PDN drawing ends where its data area would begin: 8192 bytes of header, 9000 of
    // page table and 2 * 65533 = 131066 of FAT make 148258.
    ASSERT_EQ(b.size(), 148258u);
    EXPECT_EQ(std::memcmp(b.data(), "#PDN", 4), 0);
    EXPECT_EQ(ReadLe32(b.data() + 2923), 8192);
    EXPECT_EQ(ReadLe32(b.data() + 2927), 17192);
    EXPECT_EQ(ReadLe32(b.data() + 2931), 148258);
    // The number equals the length of the page table in bytes, 17192 - 8192 = 9000, which at 3
    // bytes an entry is room for 3000 entries.
    EXPECT_EQ(ReadLe16(b.data() + 2935), 9000);
    EXPECT_EQ(ReadLe32(b.data() + 2937), 65533);
    EXPECT_EQ(ReadLe16(b.data() + 2941), 2048);
    EXPECT_EQ(ReadLe16(b.data() + 4103), 301);
    // The tag is four single bytes, but the name from byte 8 on takes two bytes a character, low
    // byte first, so the L is followed by a zero.
    EXPECT_EQ(b[8], 'L');
    EXPECT_EQ(b[9], 0);
    // The page table and the FAT start out as 0xFF throughout. A page entry in use begins with 0,
    // so none reads as a page here.
    for (std::size_t i = 8192; i < b.size(); ++i)
        ASSERT_EQ(b[i], 0xFF) << i;
    // The header the caller gets back is what a read gives.
    CDLL_Rawfile reader;
    ASSERT_EQ(reader.ZumenHeaderRead(folder.File("N.PDN")), 1) << reader.GetLastErrorString().GetString();
    EXPECT_EQ(std::memcmp(&reader.m_ZbnHeader, &header, sizeof header), 0);
    EXPECT_EQ(reader.m_nDrawingType, kDrawingTypePDN);
}

// The rest of a header lies in the chain of page-table entry 0, which the
// deleted-page recovery must never take for a page.
TEST(DrawingFamilies, TheHeaderExtensionChainIsNoPage)
{
    Scratch folder;
    ZbnHeaderED header;
    // The fields CreateDrawing sets do not all fit the PDN header block, so the create call
    // already puts a chain into the data area and the file grows past 148258 bytes.
    CreateDrawing(folder.File("H.PDN"), kLayouts[0], header);
    const std::vector<BYTE> b = Bytes(folder.Native("H.PDN"));
    ASSERT_GT(b.size(), 148258u);
    ASSERT_EQ(b[8192], 0);
    // Entry 0 starts at 8192 with the byte that marks it used, followed by its first cluster. The
    // number is read unsigned, since clusters run up to 65532 and would turn negative above 32767.
    const long first = ReadLeU16(b.data() + 8193);
    CFile file;
    ASSERT_TRUE(file.Open(folder.File("H.PDN"), CFile::modeReadWrite | CFile::shareDenyNone));
    CDLL_Rawfile raw;
    CPageInfo record;
    // The read by cluster number succeeds on the header's chain, so success alone does not mean a
    // page. A page kind of 10 or more and a paper kind of 7 or more set the chain apart.
    ASSERT_EQ(raw.GetPageInfoFromStartFat(file, first, record), 1) << raw.GetLastErrorString().GetString();
    EXPECT_GE(record.pageKind, 10);
    EXPECT_GE(record.paperKind, 7);
    std::vector<BYTE> raw1024(b.begin() + 148258 + 2048 * first, b.begin() + 148258 + 2048 * first + 1024);
    CPageInfo decoded;
    raw.m_nDrawingType = kDrawingTypePDN;
    ASSERT_EQ(raw.ZumenInfoSet(raw1024.data(), 1024, decoded), 1);
    EXPECT_GE(decoded.pageKind, 10);
    ASSERT_EQ(raw.ZumenHeaderRead(file), 1);
    EXPECT_EQ(std::memcmp(&raw.m_ZbnHeader, &header, sizeof header), 0);
    // A header the block can hold again gives its chain back.
    const long freeBefore = raw.GetBalnkFatCount(file);
    // The fields that needed the chain are emptied, the two reserved bytes included. The customer
    // name may stay, as the block can hold it.
    ZbnSetText(raw.m_ZbnHeader.drawingName, L"short");
    raw.m_ZbnHeader.plcType = 0;
    std::memset(&raw.m_ZbnHeader.userEntry, 0, sizeof raw.m_ZbnHeader.userEntry);
    raw.m_ZbnHeader.reserved9880[3] = 0;
    raw.m_ZbnHeader.reserved11028[1] = 0;
    ASSERT_EQ(raw.ZumenHeaderWrite(file), 1) << raw.GetLastErrorString().GetString();
    // The division drops the remainder: 14104 / 2048 gives 6, so writing the short header must
    // free exactly six clusters.
    EXPECT_EQ(raw.GetBalnkFatCount(file), freeBefore + static_cast<long>((11032 + 1024 + 2048) / 2048));
    file.Close();
}

TEST(DrawingFamilies, APageWrittenByTheFormatsOwnWriterReadsBack)
{
    Scratch folder;
    const CString path = folder.File("R.PDN");
    CFileRW writer;
    writer.DefaultFontSet();
    writer.LayerColorSet();
    ZbnHeader header{};
    std::wcscpy(header.drawingName, L"Rawfile");
    std::wcscpy(header.createdDate, L"24/05/01");
    std::wcscpy(header.updatedDate, L"24/05/02");
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    auto* move = static_cast<LineRecord*>(NewRecord(kRecPenMove));
    move->x = 10;
    move->y = 20;
    move->layer = 2;
    // AppendToList keeps head, tail and count in step, and the write takes all three. The order
    // matters: the pen move gives the line after it its starting point.
    AppendToList(head, tail, count, move);
    auto* segment = static_cast<LineRecord*>(NewRecord(kRecLine));
    segment->x = 300;
    segment->y = 20;
    segment->layer = 2;
    AppendToList(head, tail, count, segment);
    DataInfo info{};
    DataApl apl{};
    std::wcscpy(info.pageText1, L"頁一");
    std::wcscpy(apl.pageDate, L"24/05/01");
    std::wcscpy(apl.pageUpdatedDate, L"24/05/02");
    ASSERT_EQ(writer.BanDataWrite(path, &header, 1, count, head, tail, &info, &apl), 1)
        << writer.LastError().GetString();
    // The records stay the caller's after the write and are freed here.
    FreeRecordList(head);

    CObList back;
    CDLL_Rawfile reader(&back);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    UINT n = 0;
    CPageInfo record;
    ZbnHeaderED ed;
    ASSERT_EQ(reader.OpenedZbnDataRead(file, &ed, 1, n, &record), 1) << reader.GetLastErrorString().GetString();
    EXPECT_EQ(ZbnText(ed.drawingName), CString(L"Rawfile"));
    EXPECT_EQ(record.m_strPageName, CString(L"頁一"));
    // This and the type check are ASSERTs because later lines depend on them: GetTail needs a list
    // that is not empty, and the cast holds only for an ENTITY_LINE.
    ASSERT_EQ(n, 2u);
    auto* line = static_cast<CLine*>(back.GetTail());
    ASSERT_EQ(line->m_nType, ENTITY_LINE);
    EXPECT_EQ(line->m_Point, CDoublePoint(300, 20));
    // A layer is one higher in a record than in the entity, so the 2 written above comes back as
    // 1.
    EXPECT_EQ(line->m_nLayer, 1);
    file.Close();
    DeleteAll(back);
}

// The page table of a new-family drawing: pages present, first clusters.
std::vector<long> PageTable(const std::vector<BYTE>& b, int pages)
{
    // An entry takes 3 bytes: a zero byte when the page is there, then the first cluster as a
    // little-endian word. Page 2 sits at 8192 + 6 = 8198 with its cluster at 8199. A page that is
    // not there gives -1, and entry 0 is left out.
    std::vector<long> out;
    for (int page = 1; page <= pages; ++page)
        out.push_back(b[8192 + 3 * page] == 0 ? static_cast<long>(ReadLeU16(b.data() + 8193 + 3 * page)) : -1);
    return out;
}

TEST(DrawingFamilies, InsertAndDeleteMovePagesAndKeepTheCountInStep)
{
    Scratch folder;
    const CString path = folder.File("I.PDN");
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInit(&header);
    CDLL_Rawfile create;
    create.m_nDrawingType = kDrawingTypePDN;
    ASSERT_EQ(create.ZbnDataCreate(path, &header), 1);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    // Taken before the first page is made; the same number at the end shows that the deletes gave
    // back the clusters the pages took.
    const long freeAtStart = create.GetBalnkFatCount(file);
    for (short page = 1; page <= 3; ++page) {
        CPageInfo record;
        record.m_strPageName.Format(L"page %d", page);
        CDLL_Rawfile raw;
        ASSERT_EQ(raw.CreateNewPage(file, page, record), 1) << raw.GetLastErrorString().GetString();
    }
    CDLL_Rawfile raw;
    CPageInfo again;
    // A page number already in use is refused; the old page is not replaced.
    EXPECT_EQ(raw.CreateNewPage(file, 2, again), 0);
    const std::vector<long> before = PageTable(Bytes(folder.Native("I.PDN")), 3);

    // InsertPage opens a gap at 2 by moving table entries: the old pages 2 and 3 keep their first
    // clusters and turn up under 3 and 4. The stored names are not renumbered, so page 3 is still
    // called "page 2".
    ASSERT_EQ(raw.InsertPage(file, 2), 1) << raw.GetLastErrorString().GetString();
    EXPECT_EQ(raw.m_ZbnHeader.pageCount, 4);
    std::vector<long> table = PageTable(Bytes(folder.Native("I.PDN")), 4);
    EXPECT_EQ(table, (std::vector<long>{before[0], -1, before[1], before[2]}));
    CPageInfo moved;
    ASSERT_EQ(raw.GetPageInfo(file, 3, moved), 1);
    EXPECT_EQ(moved.m_strPageName, CString(L"page 2"));

    // Deleting page 1 moves the later entries down by one, the gap included: {p1, -1, p2, p3}
    // becomes {-1, p2, p3, -1}. The header is read again so that the count checked is the one in
    // the file.
    ASSERT_EQ(raw.DeletePage(file, 1), 1) << raw.GetLastErrorString().GetString();
    ASSERT_EQ(raw.ZumenHeaderRead(file), 1);
    EXPECT_EQ(raw.m_ZbnHeader.pageCount, 3);
    table = PageTable(Bytes(folder.Native("I.PDN")), 4);
    EXPECT_EQ(table, (std::vector<long>{-1, before[1], before[2], -1}));
    // The old page 3 moves down to 2 after the first delete, which is why 2 is deleted twice. Page
    // 1 is the gap left by the insert: deleting it still succeeds, and the call after that finds
    // nothing left to delete.
    ASSERT_EQ(raw.DeletePage(file, 2), 1);
    ASSERT_EQ(raw.DeletePage(file, 2), 1);
    ASSERT_EQ(raw.DeletePage(file, 1), 1);
    EXPECT_EQ(raw.DeletePage(file, 1), 0);
    EXPECT_EQ(raw.GetBalnkFatCount(file), freeAtStart);
    file.Close();
}

TEST(DrawingFamilies, AFullDataAreaSetsTheFlagAndKeepsTheFileReadable)
{
    // The full data area is told apart by its reason, not by the text of
    // the message, which follows the interface language.
    for (LANGID language : {LANGID(1033), LANGID(1041)}) {
        SCOPED_TRACE(language);
        KvSetResourceLanguage(language);
        Scratch folder;
        const CString path = folder.File("F.ZMW");
        ZbnHeaderED header;
        CDLL_Rawfile::ZbnHeaderInitV70(&header);
        // A data area of twelve small clusters: room for an empty page only.
        header.fatCount = 12;
        header.clusterSize = 1024;
        // Twelve FAT entries of 2 bytes take 24 bytes, so the data starts 24 past the FAT. The
        // 5000 bytes of OLE data in FillPage alone need five clusters of 1024, on top of what page
        // 1 already holds.
        header.dataOffset = header.fatOffset + 24;
        CDLL_Rawfile create;
        create.m_nDrawingType = kDrawingTypeV70;
        ASSERT_EQ(create.ZbnDataCreate(path, &header), 1) << create.GetLastErrorString().GetString();
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CPageInfo record;
        {
            CDLL_Rawfile raw;
            ASSERT_EQ(raw.CreateNewPage(file, 1, record), 1) << raw.GetLastErrorString().GetString();
        }
        CObList page;
        FillPage(page);
        CDLL_Rawfile raw(&page);
        // The write runs out of room and must leave no page 2 behind. Page 1, made earlier, has to
        // stay readable.
        EXPECT_EQ(raw.OpenedZbnDataWrite(file, nullptr, 2, &record, 0), 0);
        EXPECT_EQ(raw.m_bDataAreaFull, 1);
        EXPECT_EQ(raw.GetLastErrorCode(), CDLL_Rawfile::kErrDataFull);
        EXPECT_EQ(raw.IsPageExist(file, 2), 0);
        CObList back;
        CDLL_Rawfile reader(&back);
        UINT n = 0;
        EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, n, nullptr), 1) << reader.GetLastErrorString().GetString();
        file.Close();
        DeleteAll(page);
        DeleteAll(back);
    }
    // Drops the language the loop chose last, so that later tests do not run with Japanese
    // messages.
    KvSetResourceLanguage(0);

}

TEST(DrawingFamilies, DamagedFilesFailWithAReason)
{
    Scratch folder;
    const std::string native = folder.Native("D.PDN");
    ZbnHeaderED header;
    CreateDrawing(folder.File("D.PDN"), kLayouts[0], header);
    {
        CObList page;
        FillPage(page);
        CFile file;
        ASSERT_TRUE(file.Open(folder.File("D.PDN"), CFile::modeReadWrite | CFile::shareDenyNone));
        CDLL_Rawfile raw(&page);
        ASSERT_EQ(raw.OpenedZbnDataWrite(file, nullptr, 1, nullptr, 0), 1) << raw.GetLastErrorString().GetString();
        file.Close();
        DeleteAll(page);
    }
    const std::vector<BYTE> good = Bytes(native);
    const long first = ReadLeU16(good.data() + 8192 + 3 + 1);
    // File offset of the page's first cluster. Page 1 has its cluster number at 8192 + 3 + 1 =
    // 8196; a first cluster of 10 would give 148258 + 20480 = 168738.
    const std::size_t pageAt = 148258 + 2048 * static_cast<std::size_t>(first);
    // One way to spoil the file. apply gets a fresh copy of the good bytes and the offset of page
    // 1; headerFails says whether the header can no longer be read either.
    struct Damage {
        const char* what;
        void (*apply)(std::vector<BYTE>&, std::size_t);
        bool headerFails;
    };
    // The cut to 5000 bytes ends the file before the page table at 8192, so the header fails too;
    // the other cases spoil page 1 alone. Byte 1100 lies behind the 1024-byte page record, and
    // 65534 is above the last cluster number, 65532.
    const Damage cases[] = {
        {"cut short", [](std::vector<BYTE>& b, std::size_t) { b.resize(5000); }, true},
        {"page byte flipped", [](std::vector<BYTE>& b, std::size_t at) { b[at + 1100] ^= 0x40; }, false},
        {"trailer byte flipped", [](std::vector<BYTE>& b, std::size_t at) { b[at + 2048 * 2 + 7] ^= 0x01; }, false},
        {"chain loops",
         [](std::vector<BYTE>& b, std::size_t at) {
             // Works the cluster number back out of the offset and points its FAT entry at itself.
             // For cluster 10 the entry at 17192 + 20 = 17212 then holds 10, and following the
             // chain without a limit would not come to an end.
             const std::size_t cluster = (at - 148258) / 2048;
             WriteLe16(b.data() + 17192 + 2 * cluster, static_cast<int>(cluster));
         },
         false},
        {"page table beyond the FAT", [](std::vector<BYTE>& b, std::size_t) { WriteLe16(b.data() + 8192 + 4, 65534); },
         false},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::vector<BYTE> bad = good;
        d.apply(bad, pageAt);
        PutBytes(native, bad);
        CFile file;
        ASSERT_TRUE(file.Open(folder.File("D.PDN"), CFile::modeRead | CFile::shareDenyNone));
        CObList back;
        CDLL_Rawfile reader(&back);
        UINT n = 0;
        EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, n, nullptr), 0);
        EXPECT_FALSE(reader.GetLastErrorString().IsEmpty());
        // Nothing decoded before the damage was met may reach the caller's list.
        EXPECT_EQ(back.GetCount(), 0);
        EXPECT_EQ(reader.ZumenHeaderRead(file), d.headerFails ? 0 : 1);
        file.Close();
    }
}

TEST(DrawingFamilies, TheHeaderImageCarriesTheDefaultsFile)
{
    CDLL_Rawfile writer;
    // No file is opened here that could set the layout, so both objects get the same type by hand
    // before the image is written or read.
    writer.m_nDrawingType = kDrawingTypeV70;
    writer.m_ZbnHeader.dateForm = 3;
    ZbnSetText(writer.m_ZbnHeader.formFrom, L"FROM %s");
    writer.m_ZbnHeader.addressFontCharSet = 128;
    writer.m_ZbnHeader.reserved9880[17] = 0x5A;
    std::vector<BYTE> image(CDLL_Rawfile::kHeaderImageSize, 0xEE);
    ASSERT_EQ(writer.ZbnHeaderWSet(image.data()), 1);
    CDLL_Rawfile reader;
    reader.m_nDrawingType = kDrawingTypeV70;
    ASSERT_EQ(reader.ZbnHeaderRSet(image.data()), 1);
    EXPECT_EQ(std::memcmp(&reader.m_ZbnHeader, &writer.m_ZbnHeader, sizeof writer.m_ZbnHeader), 0);
    // One changed byte at 16000 is enough for ZbnHeaderRSet to refuse the image, so its result has
    // to be checked.
    image[16000] = 1;
    CDLL_Rawfile refuses;
    EXPECT_EQ(refuses.ZbnHeaderRSet(image.data()), 0);
}

}  // namespace

namespace {

// Clip files are drawings with a clip area; the clip conversion makes them
// drawings again by rewriting the tag.
TEST(DrawingFamilies, ClipTagsReadWithTheirSourcesLayoutAndTakeTheDrawingTag)
{
    Scratch folder;
    // A clip file is made from a new drawing by patching its tag. createType is the layout it is
    // created with and readType the one a read must report; they differ only for #CLP. wide tells
    // whether the tag takes two bytes a character.
    struct Case {
        const char* name;
        int createType;
        void (*init)(ZbnHeaderED*);
        const char* clipTag;
        bool wide;
        int readType;
        const wchar_t* drawingTag;
    };
    const Case cases[] = {
        {"A.CLP", kDrawingTypeZMN, CDLL_Rawfile::ZbnHeaderInit, "#CLP", false, kDrawingTypeCLP, L"#ZMN"},
        {"B.CLP", kDrawingTypePDN, CDLL_Rawfile::ZbnHeaderInit, "#CL2", false, kDrawingTypePDN, L"#PDN"},
        {"C.CLP", kDrawingTypeV50, CDLL_Rawfile::ZbnHeaderInitV50, "#C50", false, kDrawingTypeV50, L"#V50"},
        {"D.CLP", kDrawingTypeV70, CDLL_Rawfile::ZbnHeaderInitV70, "#C70", true, kDrawingTypeV70, L"#V70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZbnHeaderED header;
        c.init(&header);
        CDLL_Rawfile create;
        create.m_nDrawingType = c.createType;
        ASSERT_EQ(create.ZbnDataCreate(folder.File(c.name), &header), 1) << create.GetLastErrorString().GetString();
        std::vector<BYTE> b = Bytes(folder.Native(c.name));
        // In a wide tag character i lies at byte 2 * i, so the C of #C70 goes to byte 2 and not 1.
        // The zero high bytes stay from the create call.
        for (int i = 0; i < 4; ++i)
            b[c.wide ? 2 * i : i] = static_cast<BYTE>(c.clipTag[i]);
        // A #CLP file keeps the offset of its clip area in the four bytes at 1788, the end of the
        // 1792-byte header block.
        if (c.readType == kDrawingTypeCLP)
            WriteLe32(b.data() + 1788, 30795);
        PutBytes(folder.Native(c.name), b);

        CFile file;
        ASSERT_TRUE(file.Open(folder.File(c.name), CFile::modeReadWrite | CFile::shareDenyNone));
        CDLL_Rawfile raw;
        ASSERT_EQ(raw.ZumenHeaderRead(file), 1) << raw.GetLastErrorString().GetString();
        EXPECT_EQ(raw.m_nDrawingType, c.readType);
        EXPECT_EQ(ZbnText(raw.m_ZbnHeader.tag), CString(c.clipTag));
        if (c.readType == kDrawingTypeCLP) {
            EXPECT_EQ(raw.m_ZbnHeader.clipAreaOffset, 30795);
        }
        ZbnSetText(raw.m_ZbnHeader.tag, c.drawingTag);
        ASSERT_EQ(raw.ZumenHeaderWrite(file), 1) << raw.GetLastErrorString().GetString();
        CDLL_Rawfile again;
        ASSERT_EQ(again.ZumenHeaderRead(file), 1);
        EXPECT_EQ(ZbnText(again.m_ZbnHeader.tag), CString(c.drawingTag));
        // A tag of another layout is refused.
        ZbnSetText(again.m_ZbnHeader.tag, c.wide ? L"#PDN" : L"#V70");
        // The #CLP row is the exception: its file carries #ZMN by now, and the write with #V70
        // returns 1, while the other three rows refuse the foreign tag.
        EXPECT_EQ(again.ZumenHeaderWrite(file), c.readType == kDrawingTypeCLP ? 1 : 0);
        file.Close();
    }
}

}  // namespace

namespace {

// Expanded drawings are copies of a drawing with "#VX0" or "#PDX" stamped as
// four bytes over the tag; their pages carry their own format data.
TEST(DrawingFamilies, StampedExpandedDrawingsKeepTheirLayoutAndCarryFormatData)
{
    Scratch folder;
    struct Case {
        const char* name;
        int createType;
        void (*init)(ZbnHeaderED*);
        const char* stamp;
    };
    const Case cases[] = {
        {"A.PDG", kDrawingTypePDN, CDLL_Rawfile::ZbnHeaderInitPDN, "#PDX"},
        {"B.ZMX", kDrawingTypeV70, CDLL_Rawfile::ZbnHeaderInitV70, "#VX0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZbnHeaderED header;
        c.init(&header);
        CDLL_Rawfile create;
        create.m_nDrawingType = c.createType;
        ASSERT_EQ(create.ZbnDataCreate(folder.File(c.name), &header), 1) << create.GetLastErrorString().GetString();
        std::vector<BYTE> b = Bytes(folder.Native(c.name));
        // In B.ZMX the old tag takes eight bytes, so the stamp covers the first half and leaves
        // the 7 and 0 of #V70 behind it, each with its zero byte. The read must still report just
        // #VX0.
        std::memcpy(b.data(), c.stamp, 4);
        PutBytes(folder.Native(c.name), b);

        CFile file;
        ASSERT_TRUE(file.Open(folder.File(c.name), CFile::modeReadWrite | CFile::shareDenyNone));
        CObList page;
        FillPage(page);
        CObList format;
        auto* frame = new CText;
        frame->m_Text = L"TITLE";
        format.AddTail(frame);
        BYTE symHeader[232];
        BYTE reference[136];
        // The two blocks get different patterns, rising from 0 to 231 and falling from 255 to 120,
        // so that swapped blocks would show.
        for (int i = 0; i < 232; ++i)
            symHeader[i] = static_cast<BYTE>(i);
        for (int i = 0; i < 136; ++i)
            reference[i] = static_cast<BYTE>(255 - i);
        CRefArea area;
        area.columnCount = 8;
        area.skipLetters = L"IO";
        {
            CDLL_Rawfile writer(&page);
            ASSERT_EQ(writer.ZumenHeaderRead(file), 1) << writer.GetLastErrorString().GetString();
            EXPECT_EQ(writer.m_nDrawingType, kDrawingTypeVX0);
            EXPECT_EQ(ZbnText(writer.m_ZbnHeader.tag), CString(c.stamp));
            // The writer is given pointers to the test's own objects. They have to outlive the
            // write, and the format list is still the test's to free at the end.
            writer.SetWriterFormatData(&format, symHeader, reference, &area);
            ASSERT_EQ(writer.OpenedZbnDataWrite(file, nullptr, 1, nullptr, 0), 1) << writer.GetLastErrorString().GetString();
        }
        CObList back;
        CDLL_Rawfile reader(&back);
        UINT n = 0;
        ASSERT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, n, nullptr), 1) << reader.GetLastErrorString().GetString();
        EXPECT_EQ(Coded(back), Coded(page));
        ASSERT_EQ(reader.m_bIncludeFormat, 1);
        ASSERT_NE(reader.m_pIncludeFormat, nullptr);
        EXPECT_EQ(Coded(*reader.m_pIncludeFormat), Coded(format));
        EXPECT_EQ(std::memcmp(reader.m_IncludeSymHeader, symHeader, 232), 0);
        EXPECT_EQ(std::memcmp(reader.m_IncludeReference, reference, 136), 0);
        EXPECT_TRUE(reader.m_IncludeRefArea == area);
        // The caller may take the list over; the rest is freed with the object.
        CObList* taken = reader.m_pIncludeFormat;
        // With the member cleared the reader's destructor no longer frees the list, so the test
        // does: DeleteAll for the entities, then delete for the list object.
        reader.m_pIncludeFormat = nullptr;
        DeleteAll(*taken);
        delete taken;
        file.Close();
        DeleteAll(page);
        DeleteAll(back);
        DeleteAll(format);
    }
}

}  // namespace

namespace {

// A page may hold only kinds that the format's records cannot code at all.
TEST(DrawingFamilies, APageOfKindsWithoutRecordsIsKept)
{
    Scratch folder;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    CDLL_Rawfile create;
    create.m_nDrawingType = kDrawingTypePDN;
    ASSERT_EQ(create.ZbnDataCreate(folder.File("O.PDN"), &header), 1);
    CObList page;
    // With a COption as the single entity, a writer that stored format records alone would give
    // back an empty page.
    auto* option = new COption;
    option->m_rcArea = CDoubleRect(0, 0, 50, 50);
    option->m_strName = L"ONLY";
    page.AddTail(option);
    CFile file;
    ASSERT_TRUE(file.Open(folder.File("O.PDN"), CFile::modeReadWrite | CFile::shareDenyNone));
    CDLL_Rawfile writer(&page);
    ASSERT_EQ(writer.OpenedZbnDataWrite(file, nullptr, 1, nullptr, 0), 1) << writer.GetLastErrorString().GetString();
    CObList back;
    CDLL_Rawfile reader(&back);
    UINT n = 0;
    ASSERT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, n, nullptr), 1) << reader.GetLastErrorString().GetString();
    EXPECT_EQ(Coded(back), Coded(page));
    file.Close();
    DeleteAll(page);
    DeleteAll(back);
}

}  // namespace

namespace {

// A header copy that cannot go onto the drawing, or entities nested deeper
// than a reader takes, fail the write before the page is written.
TEST(DrawingFamilies, AForeignHeaderCopyFailsTheWriteBeforeThePage)
{
    Scratch folder;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    CDLL_Rawfile create;
    create.m_nDrawingType = kDrawingTypeV70;
    ASSERT_EQ(create.ZbnDataCreate(folder.File("W.ZMW"), &header), 1);
    CFile file;
    ASSERT_TRUE(file.Open(folder.File("W.ZMW"), CFile::modeReadWrite | CFile::shareDenyNone));
    ZbnHeaderED foreign;
    // A header made for PDN cannot go onto a V70 drawing. The write fails with kErrArgument before
    // it takes a cluster, so all 65533 stay free.
    CDLL_Rawfile::ZbnHeaderInitPDN(&foreign);
    CObList page;
    FillPage(page);
    CDLL_Rawfile writer(&page);
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &foreign, 1, nullptr, 0), 0);
    EXPECT_EQ(writer.GetLastErrorCode(), CDLL_Rawfile::kErrArgument);
    EXPECT_EQ(writer.IsPageExist(file, 1), 0);
    const long freeClusters = writer.GetBalnkFatCount(file);
    EXPECT_EQ(freeClusters, 65533);
    // Nor is a page saved that could not be opened again.
    auto* top = new CSymbol;
    CSymbol* at = top;
    // The loop runs MAX_DEPTH + 1 times, each time giving the innermost symbol a list with one
    // child. A limit of 4 would give five levels below top, one more than the limit.
    for (int i = 0; i <= CEntityCoder::MAX_DEPTH; ++i) {
        at->m_pOwnList = new CEntityList;
        auto* child = new CSymbol;
        at->m_pOwnList->AddTail(child);
        at = child;
    }
    page.AddTail(top);
    // The ordinary entities of FillPage are still in the list, so one symbol nested too deep fails
    // the whole page.
    CDLL_Rawfile deep(&page);
    EXPECT_EQ(deep.OpenedZbnDataWrite(file, nullptr, 1, nullptr, 0), 0);
    EXPECT_EQ(deep.GetLastErrorCode(), CDLL_Rawfile::kErrConvert);
    EXPECT_EQ(deep.IsPageExist(file, 1), 0);
    file.Close();
    DeleteAll(page);
}

}  // namespace
