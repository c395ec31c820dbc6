// Formats of every tag through CDLL_Rawfile: entities, header values, the
// reference and the reference area come back; the given writers' files
// read; damaged and foreign files are refused.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/LibraryBlocks.h"
#include "fileformats/rawfile/FileRW.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/streamer/SymHeaderImage.h"
#include "outside/streamer/tests/LibraryFixture.h"

#include <cstring>
#include <cwchar>
#include <functional>

using namespace library_fixture;

namespace {

// Only the text and the format byte are set here. The rest stays as Defaults leaves it, and the
// first test relies on that when it expects gridDisplay 1 and pitchY 50 after reading.
SymHeader FormatInfo()
{
    SymHeader s{};
    CSymHeaderImage::Defaults(s);
    // The text has 8 characters, and wcsncpy fills the rest of the 40 with zeros, so nothing of an
    // earlier text stays behind the terminator.
    std::wcsncpy(s.symbolText, L"A3 横 標準枠", 40);
    s.formatByte = 3;
    return s;
}

reference SomeReference()
{
    reference r{};
    // Members 0, 3, 6, 9, 12 and 15 become zero and the others hold their own index, so a member
    // read from a neighbour's place shows up as a wrong value.
    for (int k = 0; k < 16; ++k)
        r.SetMember(k, static_cast<short>(k % 3 == 0 ? 0 : k));
    // 300 is 0x012C and does not fit a byte: a coding that kept only the low byte would give back
    // 44.
    r.SetMember(2, 300);  // a wide member
    return r;
}

CRefArea SomeArea()
{
    CRefArea a;
    a.areaOnly = 1;
    a.rect = CDoubleRect(10, 20, 4000, 2800);
    a.columnsOn = 1;
    a.columnCount = 8;
    a.rowCount = 6;
    a.skipLetters = L"IO";
    a.labelFace = L"ＭＳ ゴシック";
    return a;
}

}  // namespace

TEST(FormatFiles, EveryTagKeepsEntitiesHeaderAndReference)
{
    const struct {
        const char* name;
        int type;
        const char* tag;
        // False where the area is not compared after reading. It is still handed to the writer and
        // the reader, which must succeed with it.
        bool keepsArea;
    } cases[] = {{"fmt", 5, "#FMT", false}, {"ftl", 1, "#FTL", true}, {"f70", 7, "#F70", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        const CString path = dir.File("frame.fmt");
        CObList list;
        Figure(list, 45.0);
        CDLL_Rawfile writer(&list);
        SymHeader info = FormatInfo();
        reference ref = SomeReference();
        CRefArea area = SomeArea();
        ASSERT_EQ(writer.FmtDataWrite(path, &info, &ref, &area, c.type), 1) << writer.GetLastErrorString().GetString();
        DeleteAll(list);
        EXPECT_GT(info.recordCount, 0u);

        const std::vector<BYTE> bytes = Bytes(dir.Native("frame.fmt"));
        // An ASSERT, because the comparisons below read the first bytes of the vector without a
        // check of their own.
        ASSERT_GE(bytes.size(), 97u);
        EXPECT_EQ(std::memcmp(bytes.data(), c.tag, 4), 0);
        // Eight bytes are enough to recognise a format, and all three tags give the same answer,
        // 3.
        EXPECT_EQ(CDLL_Rawfile::IsKorvaneData(bytes.data(), 8), 3);

        CObList read;
        CDLL_Rawfile reader(&read);
        SymbolHeader header{};
        SymHeader readInfo{};
        reference readRef{};
        CRefArea readArea;
        UINT count = 0;
        ASSERT_EQ(reader.FmtDataRead(path, &header, count, &readInfo, &readRef, &readArea), 1)
            << reader.GetLastErrorString().GetString();
        EXPECT_EQ(count, static_cast<UINT>(read.GetCount()));
        const CCircle* circle = FindCircle(read);
        ASSERT_NE(circle, nullptr);
        EXPECT_DOUBLE_EQ(circle->m_dRadius, 45.0);
        EXPECT_STREQ(readInfo.symbolText, L"A3 横 標準枠");
        EXPECT_EQ(readInfo.formatByte, 3);
        EXPECT_EQ(readInfo.gridDisplay, 1);
        EXPECT_DOUBLE_EQ(readInfo.pitchY, 50.0);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(readRef.Member(k), ref.Member(k)) << "member " << k + 1;
        if (c.keepsArea) {
            EXPECT_EQ(readArea, area);
        }
        DeleteAll(read);

        // The header block alone decodes the same way.
        SymHeader fromBlock{};
        reference blockRef{};
        // Works on the bytes loaded before the read, without opening the file, and must agree with
        // what FmtDataRead gave.
        ASSERT_EQ(reader.FmtInfoSet(bytes.data(), static_cast<int>(bytes.size()), &fromBlock, &blockRef), 1);
        EXPECT_STREQ(fromBlock.symbolText, L"A3 横 標準枠");
        EXPECT_EQ(blockRef.Member(2), 300);
    }
}

TEST(FormatFiles, AFormatOfTheSecondFamilysOwnWriterReads)
{
    Scratch dir;
    const CString path = dir.File("given.ftl");
    CObList list;
    Figure(list, 12.0);
    CDataMemConv conv;
    UINT n = 0;
    // Gives a linked list of n records that the caller must hand back to FreeStructMemory, once
    // the writer below no longer needs it.
    entity* head = conv.DataStructConvert(&list, nullptr, nullptr, nullptr, n, 0, L"", 0);
    entity* tail = head;
    // The conversion returns only the head, while the writer wants the tail too, so the list is
    // walked to its last record. An empty list leaves tail null.
    while (tail && tail->next)
        tail = tail->next;
    CFileRW writer;
    writer.DefaultFontSet();
    SymbolHeader h{};
    SymHeader info = FormatInfo();
    reference ref = SomeReference();
    ASSERT_EQ(writer.FmtDataWrite(path, &h, n, head, tail, &info, 0, &ref), 1);
    conv.FreeStructMemory(head, n);
    DeleteAll(list);

    CObList read;
    CDLL_Rawfile reader(&read);
    UINT count = 0;
    SymHeader readInfo{};
    reference readRef{};
    // Filled beforehand on purpose: the comparison with an empty CRefArea below then shows that
    // the reader clears the area, not merely that it left it alone.
    CRefArea area = SomeArea();
    ASSERT_EQ(reader.FmtDataRead(path, nullptr, count, &readInfo, &readRef, &area), 1)
        << reader.GetLastErrorString().GetString();
    EXPECT_EQ(readInfo.formatByte, 3);
    EXPECT_EQ(readRef.Member(2), 300);
    // Without our trailer the area is an empty one.
    EXPECT_EQ(area, CRefArea());
    ASSERT_NE(FindCircle(read), nullptr);
    DeleteAll(read);
}

TEST(FormatFiles, DamagedAndForeignFilesAreRefused)
{
    for (int type : {5, 1, 7}) {
        SCOPED_TRACE(type);
        Scratch dir;
        const CString path = dir.File("f.fmt");
        CObList list;
        Figure(list, 10.0);
        CDLL_Rawfile writer(&list);
        SymHeader info = FormatInfo();
        ASSERT_EQ(writer.FmtDataWrite(path, &info, nullptr, nullptr, type), 1);
        DeleteAll(list);
        const std::vector<BYTE> good = Bytes(dir.Native("f.fmt"));
        const struct {
            const char* what;
            std::function<void(std::vector<BYTE>&)> damage;
        } damages[] = {
            {"a symbol library's tag", [](std::vector<BYTE>& b) { std::memcpy(b.data(), "#SMB", 4); }},
            {"cut short", [](std::vector<BYTE>& b) { b.resize(b.size() / 2 > 90 ? 90 : b.size() / 2); }},
            {"a record byte changed", [](std::vector<BYTE>& b) { b[b.size() - 3] ^= 0x5A; }},
        };
        for (const auto& d : damages) {
            SCOPED_TRACE(d.what);
            // The first family's format carries no check a reader verifies.
            if (type == 5 && std::strcmp(d.what, "a record byte changed") == 0)
                continue;
            // Each damage starts from a fresh copy of the good bytes, so damages never add up.
            std::vector<BYTE> bad = good;
            d.damage(bad);
            PutBytes(dir.Native("f.fmt"), bad);
            CObList read;
            CDLL_Rawfile reader(&read);
            UINT count = 0;
            SymHeader readInfo{};
            EXPECT_EQ(reader.FmtDataRead(path, nullptr, count, &readInfo, nullptr, nullptr), 0);
            // A refusal must not leave half-read entities in the caller's list.
            EXPECT_TRUE(read.IsEmpty());
            DeleteAll(read);
        }
    }
}

TEST(FormatFiles, AWriteThatFailsLeavesTheOldFormat)
{
    // Our format keeps own definitions whole, so it refuses what no reader
    // could take back; the second family's records carry none of them.
    for (int type : {7}) {
        SCOPED_TRACE(type);
        Scratch dir;
        const CString path = dir.File("keep.ftl");
        CObList list;
        Figure(list, 10.0);
        CDLL_Rawfile writer(&list);
        SymHeader info = FormatInfo();
        // This first write must succeed, since its bytes are what the failing write has to leave
        // in place.
        ASSERT_EQ(writer.FmtDataWrite(path, &info, nullptr, nullptr, type), 1);
        DeleteAll(list);
        const std::vector<BYTE> before = Bytes(dir.Native("keep.ftl"));

        // Own definitions nested deeper than any reader takes.
        CObList deep;
        auto* top = new CSymbol;
        deep.AddTail(top);
        CSymbol* at = top;
        // Each pass puts a new symbol into the own list of the one before and steps into it. After
        // 40 passes there are 41 symbols, of which only top stands in the list deep.
        for (int depth = 0; depth < 40; ++depth) {
            auto* inner = new CSymbol;
            at->m_bOwn = 1;
            at->m_pOwnList = new CEntityList;
            at->m_pOwnList->AddTail(inner);
            at = inner;
        }
        CDLL_Rawfile failing(&deep);
        EXPECT_EQ(failing.FmtDataWrite(path, &info, nullptr, nullptr, type), 0);
        // Compares every byte, so a file cut short or partly rewritten by the failed write would
        // fail too.
        EXPECT_EQ(Bytes(dir.Native("keep.ftl")), before);
        DeleteAll(deep);
    }
}

// Every byte of the reference block, the frames' sizes and colours included,
// comes back from the formats that can hold it; a "#F70" of before the whole
// block was kept still reads its sixteen values.
TEST(FormatFiles, TheWholeReferenceBlockComesBack)
{
    reference ref{};
    // The values run 3, 10, 17 and so on, wrapping at 256: index 36 gives 255 and index 37 gives
    // 6. They repeat only after 256 bytes, so shifted or missing bytes are noticed.
    for (int i = 0; i < reference::kSize; ++i)
        ref.bytes[i] = static_cast<BYTE>(i * 7 + 3);
    const struct {
        const char* name;
        int type;
    } cases[] = {{"ftl", 1}, {"f70", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        const CString path = dir.File("frame.fmt");
        CObList list;
        Figure(list, 20.0);
        CDLL_Rawfile writer(&list);
        SymHeader info = FormatInfo();
        CRefArea area = SomeArea();
        ASSERT_EQ(writer.FmtDataWrite(path, &info, &ref, &area, c.type), 1) << writer.GetLastErrorString().GetString();
        DeleteAll(list);

        CObList read;
        CDLL_Rawfile reader(&read);
        reference readRef{};
        CRefArea readArea;
        UINT count = 0;
        ASSERT_EQ(reader.FmtDataRead(path, nullptr, count, nullptr, &readRef, &readArea), 1)
            << reader.GetLastErrorString().GetString();
        EXPECT_EQ(std::memcmp(readRef.bytes, ref.bytes, reference::kSize), 0);
        EXPECT_EQ(readArea, area);
        DeleteAll(read);
    }

    // An older "#F70": no marker and nothing behind the sixteen words.
    Scratch dir;
    const CString path = dir.File("old.fmt");
    CObList list;
    Figure(list, 20.0);
    CDLL_Rawfile writer(&list);
    SymHeader info = FormatInfo();
    const reference legacy = SomeReference();
    // The writer takes a pointer to non-const but must not write through it: legacy is a const
    // object and is the yardstick for the members read below.
    ASSERT_EQ(writer.FmtDataWrite(path, &info, const_cast<reference*>(&legacy), nullptr, 7), 1);
    DeleteAll(list);
    std::vector<BYTE> bytes = Bytes(dir.Native("old.fmt"));
    // Makes sure the marker still stands at 504 before the bytes there are blanked. If the layout
    // moves, the test stops here instead of clearing something else.
    ASSERT_EQ(std::memcmp(bytes.data() + 504, "KVR", 3), 0);
    // Clears the 8 bytes that begin with the marker and the whole reference block behind them.
    std::memset(bytes.data() + 504, 0, 8 + reference::kSize);
    BYTE sum = 0;
    // The last byte of a "#F70" is the sum of all bytes before it, modulo 256: bytes 200 and 100
    // would give 44. Blanking the block changed that sum, so it is made anew, or the reader would
    // refuse the file as damaged. The loop leaves out the last byte itself.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        sum = static_cast<BYTE>(sum + bytes[i]);
    bytes.back() = sum;
    PutBytes(dir.Native("old.fmt"), bytes);
    CObList read;
    CDLL_Rawfile reader(&read);
    reference readRef{};
    UINT count = 0;
    ASSERT_EQ(reader.FmtDataRead(path, nullptr, count, nullptr, &readRef, nullptr), 1)
        << reader.GetLastErrorString().GetString();
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(readRef.Member(k), legacy.Member(k)) << "member " << k + 1;
    // A value outside the sixteen members has no source in such a file and reads as zero.
    EXPECT_EQ(readRef.U16(reference::kCellWidth), 0);
    EXPECT_GT(count, 0u);
    DeleteAll(read);
}
