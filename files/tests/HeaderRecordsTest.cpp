// The drawing header's byte places, version codes, page limit and change
// test, and the page-file library's page-table moves they rest on.

#include "files/DrawingHeaderRecords.h"
#include "files/tests/DrawingFixture.h"

#include <cstring>

namespace {

// Copies the bytes instead of casting the pointer, since a byte offset need not be aligned for T.
// The caller picks T to match the width of the stored field.
template <typename T>
T ValueAt(const BYTE* bytes, int offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// Encodes a header with a distinct value in most fields and reads the raw bytes back at fixed
// offsets. A field that moves or changes width breaks existing files, and the table then names the
// field and the offset.
TEST(DrawingHeader, FieldsSitAtTheirBytePlaces)
{
    ZbnHeaderED h{};
    ZbnSetText(h.tag, L"#V71");
    h.majorVersion = 3;
    h.minorVersion = 1;
    h.authenticated = 1;
    h.plcType = 25;
    h.plcSubCode = 4;
    h.pageTableOffset = 16384;
    // The positions fit the counts: 16384 plus 3 bytes for each of 10000 pages is 46384, and that
    // plus 2 bytes for each of 65533 chain entries is 177450.
    h.fatOffset = 46384;
    h.dataOffset = 177450;
    h.pageCount = 12;
    h.pageCapacity = 10000;
    h.fatCount = 65533;
    h.clusterSize = 16384;
    h.clipAreaOffset = 123456;
    h.commentFontsOn = 1;
    h.optionData = 1;
    ZbnSetText(h.commentFontFace[1], L"Gothic");
    std::vector<BYTE> bytes(kZbnHeaderEDSize);
    EncodeZbnHeaderED(h, bytes.data());
    const BYTE* b = bytes.data();

    // Eight bytes are the four UTF-16 characters of the tag without a terminator.
    EXPECT_EQ(std::memcmp(b, u"#V71", 8), 0);
    // Both values are widened to long long so that single bytes, words, 32-bit numbers and a
    // character fit in one table.
    struct Case {
        const char* field;
        int offset;
        long long value;
        long long found;
    } cases[] = {
        {"major version", 10, 3, b[10]},
        {"minor version", 11, 1, b[11]},
        {"authentication", 1320, 1, b[1320]},
        {"PLC type", 8964, 25, ValueAt<WORD>(b, 8964)},
        {"PLC sub-code", 8966, 4, ValueAt<WORD>(b, 8966)},
        {"page table", 8992, 16384, ValueAt<std::int32_t>(b, 8992)},
        {"cluster chain table", 8996, 46384, ValueAt<std::int32_t>(b, 8996)},
        {"data area", 9000, 177450, ValueAt<std::int32_t>(b, 9000)},
        {"page count", 9004, 12, ValueAt<std::int16_t>(b, 9004)},
        {"capacity", 9006, 10000, ValueAt<std::int16_t>(b, 9006)},
        {"chain entries", 9008, 65533, ValueAt<std::int32_t>(b, 9008)},
        {"cluster size", 9016, 16384, ValueAt<WORD>(b, 9016)},
        {"clip area", 10304, 123456, ValueAt<std::int32_t>(b, 10304)},
        {"comment fonts on", 11008, 1, ValueAt<std::int32_t>(b, 11008)},
        {"option data", 11012, 1, ValueAt<std::int32_t>(b, 11012)},
        {"*GS face", 10738, 'G', ValueAt<char16_t>(b, 10738)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.value) << c.field << " at " << c.offset;
}

// The tag must match in full and in case: #V7 and #v70 give 0, as do an unknown tag and an empty
// one. Two different tags, #C50 and #CL2, share the code 4.
TEST(DrawingHeader, VersionCodeComesFromTheWholeTag)
{
    struct Case {
        const wchar_t* tag;
        int code;
    } cases[] = {
        {L"#ZMN", 1}, {L"#CLP", 2}, {L"#V50", 3}, {L"#C50", 4}, {L"#CL2", 4}, {L"#V70", 5}, {L"#C70", 6},
        {L"#V71", 7}, {L"#C71", 8}, {L"#VX0", 9}, {L"#PDX", 10}, {L"#PDN", 0}, {L"#V7", 0},  {L"#v70", 0},
        {L"", 0},
    };
    for (const Case& c : cases) {
        ZbnHeaderED h{};
        ZbnSetText(h.tag, c.tag);
        const int code = HeaderVersionCode(h);
        EXPECT_EQ(code, c.code) << CStringA(c.tag).GetString();
        // The clip codes are 2, 4, 6 and 8, but 10 is an expanded drawing, so testing for an even
        // code would be wrong.
        EXPECT_EQ(IsClipVersionCode(code), code == 2 || code == 4 || code == 6 || code == 8);
        EXPECT_EQ(IsExpandedVersionCode(code), code == 9 || code == 10);
    }
}

// The loop goes one type past each end of the range 7 to 11, so a shifted limit shows up at 6, 7,
// 11 or 12.
TEST(DrawingHeader, PageRecordAndTableEntrySizes)
{
    for (int type = 0; type <= 12; ++type)
        EXPECT_EQ(DrawingTypePageRecordSize(type), type >= 7 && type <= 11 ? 4096 : 1024) << type;
    // A fresh header-image drawing: the page table holds capacity entries.
    ZbnHeaderED h;
    CDLL_Rawfile::ZbnHeaderInitV70(&h);
    // The chain table starts exactly where the page table ends, so the distance between the two is
    // the capacity times the entry size, with no gap.
    EXPECT_EQ(h.fatOffset - h.pageTableOffset, h.pageCapacity * kPageTableEntryBytes);
}

// One entry of the page table always stays unused. With a capacity of 3000 the limit is 2999, so
// 2998 pages leave room for one more and 2999 already count as full.
TEST(DrawingHeader, LastFreeEntryMakesTheTableFull)
{
    ZbnHeaderED h{};
    h.pageCapacity = 3000;
    EXPECT_EQ(HeaderMaxPageCount(h), 2999);
    struct Case {
        short count;
        BOOL full;
    } cases[] = {{0, FALSE}, {2998, FALSE}, {2999, TRUE}, {3000, TRUE}};
    for (const Case& c : cases) {
        h.pageCount = c.count;
        EXPECT_EQ(IsPageTableFull(h), c.full) << c.count;
    }
}

// The comparison has to cover the whole header image, including bytes that belong to no named
// field, or a change there would go unnoticed.
TEST(DrawingHeader, AnyChangedByteCountsAsChanged)
{
    ZbnHeaderED before;
    CDLL_Rawfile::ZbnHeaderInitV70(&before);
    ZbnHeaderED after = before;
    EXPECT_FALSE(IsHeaderChanged(before, after));
    // Named fields and bytes no field names, first and last included.
    for (int offset : {0, 12, 1321, 5000, 8975, 9004, 10900, kZbnHeaderEDSize - 1}) {
        // Starting again from the original leaves exactly one changed byte in each round. Flipping
        // a single bit guarantees a difference whatever value the byte had.
        after = before;
        reinterpret_cast<BYTE*>(&after)[offset] ^= 0x01;
        EXPECT_TRUE(IsHeaderChanged(before, after)) << offset;
    }
}

// Page 0 reads the header; inserting and deleting pages move the later
// pages and the page count.
TEST(DrawingPages, InsertAndDeleteMoveLaterPages)
{
    KvScratchFolder folder;
    const CString path = folder.File("pages.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"P1"), {}}, {KvPageRecord(L"P2"), {}}, {KvPageRecord(L"P3"), {}}});
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile raw;
    ZbnHeaderED header{};
    UINT count = 0;
    CPageInfo info;
    // The call asks for page 0, so the header is filled without any page having to be read. Its
    // version code 5 corresponds to the tag #V70.
    ASSERT_EQ(raw.OpenedZbnDataRead(file, &header, 0, count, &info, 0), 1);
    EXPECT_EQ(HeaderVersionCode(header), 5);
    EXPECT_EQ(header.pageCount, 3);

    // Reads the header from the file again on each call, so the loop runs over the page count as
    // it stands after the last move. A page without a record can't be read and is listed as a
    // dash.
    auto names = [&]() {
        std::vector<std::wstring> out;
        raw.ZumenHeaderRead(file);
        for (int p = 1; p <= raw.m_ZbnHeader.pageCount; ++p) {
            CPageInfo i;
            out.push_back(raw.GetPageInfo(file, static_cast<short>(p), i) ? std::wstring(i.m_strPageName) : L"-");
        }
        return out;
    };
    // The empty page goes in at 2 and pushes P2 and P3 to 3 and 4. Deleting page 1 then moves
    // everything down by one, the empty page included, so it ends up first.
    ASSERT_EQ(raw.InsertPage(file, 2, 1), 1);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"P1", L"-", L"P2", L"P3"}));
    ASSERT_EQ(raw.DeletePage(file, 1), 1);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"-", L"P2", L"P3"}));
    file.Close();
}

}  // namespace
