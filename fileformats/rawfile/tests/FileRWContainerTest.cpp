/*
 * Exercises the page writing of CFileRW by comparing bytes at fixed offsets. The fixture holds one
 * writer and the caller's header, page and application structures; a typical test changes these,
 * writes a page to a scratch directory, then checks the raw file or the page's cluster chain, read
 * back through the container and stream classes. Writes that must be refused are checked by
 * comparing the whole file before and after. The writer updates the shared header, so the order of
 * writes within a test matters.
 */
#include "fileformats/rawfile/FileRW.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives an empty vector, so the result may be indexed only once the
// write before it has been asserted.
std::vector<BYTE> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A small list of records the test owns.
class RecordList {
public:
    ~RecordList() { FreeRecordList(m_head); }
    // The cast is unchecked: T has to be the structure that NewRecord creates for type. The record
    // is linked before its fields are filled in, and the returned reference is valid until this
    // list is destroyed.
    template <class T>
    T& Add(WORD type)
    {
        entity* r = NewRecord(type);
        r->layer = 2;
        AppendToList(m_head, m_tail, m_count, r);
        return static_cast<T&>(*r);
    }
    entity* head() const { return m_head; }
    entity* tail() const { return m_tail; }
    unsigned count() const { return m_count; }

private:
    entity* m_head = nullptr;
    entity* m_tail = nullptr;
    DWORD m_count = 0;
};

// The local time zone fixed for one test, east of UTC, without a zone file.
class FixedZone {
public:
    // POSIX counts the offset westward, so "JST-9" is nine hours ahead of UTC. The old value is
    // copied first, because setenv may invalidate the pointer that getenv returned; tzset then
    // makes the C library take up the change.
    explicit FixedZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old, m_had = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A variable that was not set is removed again, since an empty TZ is not the same as none.
    ~FixedZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    bool m_had = false;
};

class FileRWContainer : public ::testing::Test {
protected:
    // The process id and the test name keep parallel runs apart, and removing the directory first
    // clears what an aborted run left. The fixed clock makes dates that fall back to the time of
    // the write predictable.
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("rawfile2_" + std::to_string(::getpid()) + "_"
                                             + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::memset(&header, 0, sizeof header);
        std::memset(&info, 0, sizeof info);
        std::memset(&apl, 0, sizeof apl);
        std::wcscpy(header.createdDate, L"24/03/05");
        std::wcscpy(header.updatedDate, L"24/03/06");
        std::wcscpy(apl.pageDate, L"24/03/05");
        std::wcscpy(apl.pageUpdatedDate, L"24/03/06");
        writer.SetClock([] { return std::time_t(1700000000); });
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::wstring Path(const char* name) const { return (m_dir / name).wstring(); }

    // Page 0 makes the drawing without storing a page; a higher number stores one and creates the
    // file if it is missing. Without a list the count is 0 and both ends are null.
    int Write(const std::wstring& path, short page, const RecordList* list = nullptr)
    {
        return writer.BanDataWrite(path.c_str(), &header, page, list ? list->count() : 0,
                                   list ? list->head() : nullptr, list ? list->tail() : nullptr, &info, &apl);
    }

    // The page's stream as the file holds it, read along its chain with the
    // first family's container and stream.
    std::vector<BYTE> ReadPage(const std::wstring& path, int page)
    {
        CFile file;
        // The ASSERT macros work only in functions that return void, so a failed step is recorded
        // here and the helper goes on.
        EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary));
        CFileRW reader;
        EXPECT_EQ(reader.ZumenHeaderRead(file), 1);
        CDrawingFile drawing(file);
        CDrawingContainer container(drawing);
        DrawingGeometry g = CDrawingContainer::GeometryOf(reader.Header);
        // The stored capacity, 9000, is a length in bytes. At 3 bytes an entry the table has 3000
        // entries, numbered 0 to 2999, so the value is replaced before the container checks the
        // geometry.
        g.pageCapacity = 2999;
        container.SetGeometry(g);
        EXPECT_TRUE(container.CheckGeometry());
        EXPECT_TRUE(container.LoadFat());
        std::vector<int> clusters;
        // An empty result means that the page has no start cluster or that its chain can't be
        // followed.
        const long first = container.StartCluster(page);
        if (first < 0 || !container.Chain(first, clusters))
            return {};
        CPageStream stream;
        EXPECT_TRUE(stream.OpenChain(drawing, g.dataPos, g.clusterLength, clusters));
        // Whole clusters come back, padding included, so even a page of 1025 bytes gives 2048.
        std::vector<BYTE> bytes(stream.Remaining());
        EXPECT_TRUE(stream.Read(bytes.data(), bytes.size()));
        return bytes;
    }

    // In the table 0xFFFF marks a free cluster and 0xFFFE the last one of a chain; otherwise an
    // entry names the next cluster. The file must reach 17192 + 2 * 65533 = 148258 bytes, as the
    // reads are not checked against its size.
    std::vector<WORD> Fat(const std::vector<BYTE>& file) const
    {
        std::vector<WORD> fat(65533);
        for (std::size_t k = 0; k < fat.size(); ++k)
            fat[k] = ReadLeU16(file.data() + 17192 + 2 * k);
        return fat;
    }

    CFileRW writer;
    ZbnHeader header;
    DataInfo info;
    DataApl apl;
    fs::path m_dir;
};

TEST_F(FileRWContainer, NewDrawingHasItsTablesAndGeometry)
{
    const std::wstring path = Path("new.PDN");
    ASSERT_EQ(Write(path, 0), 1);
    const std::vector<BYTE> b = ReadAll(path);
    // The header takes 8192 bytes, the page table 3000 * 3 = 9000 and the FAT 65533 * 2 = 131066,
    // together 148258. Nothing follows, because page 0 takes no cluster, and both tables are still
    // filled with 0xFF.
    ASSERT_EQ(b.size(), 148258u);
    EXPECT_EQ(std::memcmp(b.data(), "#PDN", 4), 0);
    for (std::size_t i = 8192; i < b.size(); ++i)
        ASSERT_EQ(b[i], 0xFF) << i;
    EXPECT_EQ(ReadLeU32(b.data() + 2923), 8192u);
    EXPECT_EQ(ReadLeU32(b.data() + 2927), 17192u);
    EXPECT_EQ(ReadLeU32(b.data() + 2931), 148258u);
    // The stored capacity is the table's length in bytes, as the format has it.
    EXPECT_EQ(ReadLeU16(b.data() + 2935), 9000u);
    EXPECT_EQ(ReadLeU32(b.data() + 2937), 65533u);
    EXPECT_EQ(ReadLeU16(b.data() + 2941), 2048u);
    EXPECT_EQ(ReadLeU16(b.data() + 4103), 301u);
    EXPECT_EQ(b[4105], 50);
    EXPECT_EQ(b[4206], 2);
    EXPECT_EQ(b[4260], 1);
    // The caller's header comes back with the tag and the geometry.
    EXPECT_STREQ(header.tag, L"#PDN");
    EXPECT_EQ(header.pageCapacity, 9000);
    EXPECT_EQ(header.dataOffset, 148258);
}

TEST_F(FileRWContainer, HeaderFieldsAreUtf16AndReadBackFromOurOwnLayout)
{
    std::wcscpy(header.drawingName, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");  // 30 characters
    std::wcscpy(header.infoName[0], L"一二三四五六七八九十一二三四五六七八九十");  // 20 characters
    std::wcscpy(header.infoName[1], L"abc");
    std::wcscpy(header.fontName[0], L"ＭＳ ゴシック");
    header.fontCharSet[0] = 128;
    header.authenticated = 1;
    std::wcscpy(header.authenticationCode, L"0A1B2C3D4E");
    std::wcscpy(header.authenticationId, L"AB1234");
    header.typeCode = 16;
    header.optionValue = 0x0100;
    BYTE block[8192];
    // This call has to come first: ZbnHeaderWSet takes no header and encodes the one the writer
    // already holds.
    writer.ZbnDataCreate(Path("x.PDN").c_str(), &header, 0);
    EXPECT_EQ(writer.ZbnHeaderWSet(block), 4345u);
    // The 30th unit lies at 8 + 2 * 29, so a full-length name still leaves room for its zero unit.
    EXPECT_EQ(block[8 + 58], '4');
    EXPECT_EQ(block[8 + 60], 0);  // terminator inside the field
    // Entries are 74 bytes apart and the name starts at byte 4 of each. It has 30 bytes, 15 units,
    // so the 20-character name is cut there and must not run into the field at byte 34.
    EXPECT_EQ(ReadLeU16(block + 543 + 74 * 0 + 4 + 28), 0x4E94u);  // 15th unit "五", no terminator
    EXPECT_EQ(ReadLeU16(block + 543 + 74 * 0 + 34), 0u);  // the text field that follows
    EXPECT_EQ(ReadLeU16(block + 543 + 74 * 1 + 4 + 4), u'c');
    EXPECT_EQ(ReadLeU16(block + 543 + 74 * 1 + 4 + 6), 0u);
    EXPECT_EQ(block[512], 0xF0);
    // The ten hex digits are packed two to a byte, 0A at 513 to 4E at 517. The id is split: its
    // letters are stored as characters from 518 and "1234" as the number 1234 at 520.
    EXPECT_EQ(block[513], 0x0A);
    EXPECT_EQ(block[517], 0x4E);
    EXPECT_EQ(block[518], 'A');
    EXPECT_EQ(ReadLeU16(block + 520), 1234u);
    EXPECT_EQ(block[2911], 30);

    // A second object knows nothing of the caller's header, so the values below can come only from
    // the block.
    CFileRW reader;
    reader.ZbnHeaderRSet(block);
    EXPECT_STREQ(reader.Header.tag, L"#PDN");
    EXPECT_STREQ(reader.Header.drawingName, header.drawingName);
    EXPECT_STREQ(reader.Header.infoName[0], L"一二三四五六七八九十一二三四五");
    EXPECT_STREQ(reader.Header.fontName[0], L"ＭＳ ゴシック");
    EXPECT_EQ(reader.Header.authenticated, 1);
    EXPECT_STREQ(reader.Header.authenticationCode, L"0A1B2C3D4E");
    EXPECT_STREQ(reader.Header.authenticationId, L"AB1234");
    EXPECT_STREQ(reader.Header.createdDate, L"24/03/05");
    EXPECT_EQ(reader.Header.pageCapacity, 9000);
    EXPECT_EQ(reader.Header.clusterCount, 65533);
}

TEST_F(FileRWContainer, DatesAreLocalMidnightWhateverTheZone)
{
    FixedZone zone("JST-9");
    const std::wstring path = Path("dates.PDN");
    // Text that is no date must not fail the write; the clock's time is stored in its place.
    std::wcscpy(header.updatedDate, L"abc");
    ASSERT_EQ(Write(path, 0), 1);
    const std::vector<BYTE> b = ReadAll(path);
    // 2024-03-05 00:00 at UTC+9.
    EXPECT_EQ(ReadLe32(b.data() + 522), 1709564400);
    // This is the upper half of a 64-bit value that starts at 522.
    EXPECT_EQ(ReadLe32(b.data() + 526), 0);
    // No date: the time of the write.
    EXPECT_EQ(ReadLe32(b.data() + 530), 1700000000);

    // Midnight on 2 January 1970 at UTC+9 is 86400 - 32400 = 54000, still positive. The two-digit
    // year 70 means 1970 while 69 means 2069, and month 13 makes the text no date, which gives the
    // clock's time.
    std::int64_t value = 0;
    EXPECT_TRUE(writer.DateTimeValue(L"70/01/02", value));
    EXPECT_EQ(value, 86400 - 9 * 3600);
    EXPECT_TRUE(writer.DateTimeValue(L"69/12/31", value));  // 2069
    EXPECT_TRUE(writer.DateTimeValue(L"24/13/01", value));
    EXPECT_EQ(value, 1700000000);
}

TEST_F(FileRWContainer, ADayBefore1970IsRefusedBeforeAnythingIsWritten)
{
    FixedZone zone("JST-9");
    // Midnight of this day at UTC+9 is -32400, before the epoch. The zone matters: in UTC the same
    // date would be 0.
    std::wcscpy(header.createdDate, L"70/01/01");
    const std::wstring path = Path("early.PDN");
    EXPECT_EQ(Write(path, 0), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NE(writer.LastError().Find(L"1970"), -1);

    std::wcscpy(header.createdDate, L"24/03/05");
    ASSERT_EQ(Write(path, 0), 1);
    const std::vector<BYTE> before = ReadAll(path);
    // The page's own dates are held to the same limit, also when written with a four-digit year.
    // The drawing exists by now, so the refusal must leave its bytes alone.
    std::wcscpy(apl.pageDate, L"1970/1/1");
    RecordList list;
    list.Add<PointRecord>(kRecPoint);
    EXPECT_EQ(Write(path, 1, &list), 0);
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(FileRWContainer, PageNumbersOutsideTheTableAreRefused)
{
    const std::wstring path = Path("limits.PDN");
    ASSERT_EQ(Write(path, 0), 1);
    const std::vector<BYTE> before = ReadAll(path);
    for (short page : {short(-1), short(3000), short(9000)}) {
        EXPECT_EQ(Write(path, page), 0) << page;
        EXPECT_EQ(ReadAll(path), before) << page;
    }
    EXPECT_FALSE(fs::exists(Path("fresh.PDN")));
    EXPECT_EQ(Write(Path("fresh.PDN"), 3000), 0);
    EXPECT_FALSE(fs::exists(Path("fresh.PDN")));

    // Page 2999 has the last entry, bytes 17189 to 17191, directly before the FAT at 17192. An
    // entry for page 3000 would overwrite the FAT's first cluster.
    ASSERT_EQ(Write(path, 2999), 1);
    const std::vector<BYTE> b = ReadAll(path);
    EXPECT_EQ(b[8192 + 3 * 2999], 0);
    // Offset 6 holds the highest page number.
    EXPECT_EQ(ReadLeU16(b.data() + 6), 2999u);
    // The FAT right behind the table is untouched but for the page's cluster.
    EXPECT_EQ(ReadLeU16(b.data() + 17192), 0xFFFEu);
    EXPECT_EQ(ReadLeU16(b.data() + 17194), 0xFFFFu);
}

TEST_F(FileRWContainer, APageRoundTripsThroughTheChain)
{
    // The "--3" behind the extension is not part of the file name; the writer must create
    // page.PDN.
    const std::wstring path = Path("page.PDN--3");
    RecordList list;
    auto& line = list.Add<LineRecord>(kRecLine);
    line.x = 100.0;
    line.y = 200.0;
    list.Add<CircleRecord>(kRecCircle).radius = 50.0;
    auto& block = list.Add<ByteBlockRecord>(kRecByteBlock);
    block.byteCount = 5000;
    block.bytes = new BYTE[5000];
    for (int i = 0; i < 5000; ++i)
        block.bytes[i] = static_cast<BYTE>(i * 7);
    list.Add<PointRecord>(kRecPoint);
    std::wcscpy(info.pageText1, L"頁");
    // Kind 1 is raised by 2 to sheet code 3, and that code lowers originY by 5, from 100 to 95.
    info.paperKind = 1;  // sheet code 3
    info.originY = 100;
    // Kinds from 4 on are stored raised by 2, so 5 becomes 7.
    info.kindValue2 = 5;
    ASSERT_EQ(Write(path, 1, &list), 1) << writer.LastError().GetString();
    ASSERT_TRUE(fs::exists(Path("page.PDN")));
    EXPECT_FALSE(fs::exists(path));

    // The records as the encoder lays them out.
    CFileRW encoder;
    int p = 0;
    ASSERT_EQ(encoder.DataListSet(list.head(), p), 1);
    const std::vector<BYTE> records(encoder.Buffer().begin(), encoder.Buffer().begin() + p);

    const std::vector<BYTE> stream = ReadPage(Path("page.PDN"), 1);
    ASSERT_EQ(stream.size(), 2048u * 4);  // 1024 + about 5100 + 1 over four clusters
    EXPECT_EQ(ReadLeU32(stream.data()), 4u);
    EXPECT_EQ(ReadLeU16(stream.data() + 4), u'頁');
    EXPECT_EQ(ReadLeU16(stream.data() + 437), 3u);
    EXPECT_EQ(ReadLe16(stream.data() + 598), 95);
    EXPECT_EQ(ReadLeU16(stream.data() + 447), 7u);
    EXPECT_EQ(stream[449], 1);
    EXPECT_EQ(ReadLeDouble(stream.data() + 466), 100.0);
    EXPECT_EQ(ReadLe32(stream.data() + 556), -1);
    ASSERT_TRUE(std::equal(records.begin(), records.end(), stream.begin() + 1024));
    const std::size_t end = 1024 + records.size();
    // The check byte is the sum of the information block and the records, kept to its low 8 bits.
    // It stands right behind the last record, before the padding.
    BYTE sum = 0;
    for (std::size_t i = 0; i < end; ++i)
        sum = static_cast<BYTE>(sum + stream[i]);
    EXPECT_EQ(stream[end], sum);
    // The caller's list is as it was.
    EXPECT_EQ(line.layer, 2u);
    EXPECT_EQ(header.highestPage, 1);
}

TEST_F(FileRWContainer, AnEmptyPageIsTheBlockAndItsCheckByte)
{
    const std::wstring path = Path("empty.PDN");
    ASSERT_EQ(Write(path, 4), 1);
    const std::vector<BYTE> stream = ReadPage(path, 4);
    ASSERT_EQ(stream.size(), 2048u);
    EXPECT_EQ(ReadLeU32(stream.data()), 0u);
    BYTE sum = 0;
    for (int i = 0; i < 1024; ++i)
        sum = static_cast<BYTE>(sum + stream[static_cast<std::size_t>(i)]);
    EXPECT_EQ(stream[1024], sum);
}

TEST_F(FileRWContainer, HighestPageOnlyRises)
{
    const std::wstring path = Path("pages.PDN");
    header.highestPage = 3;
    ASSERT_EQ(Write(path, 0), 1);
    EXPECT_EQ(ReadLeU16(ReadAll(path).data() + 6), 3u);
    // This copy keeps the number 3 while the file goes on to 5. Writing page 2 with it must
    // neither lower the stored number nor leave the caller's header behind.
    ZbnHeader stale = header;
    ASSERT_EQ(Write(path, 5), 1);
    EXPECT_EQ(ReadLeU16(ReadAll(path).data() + 6), 5u);
    header = stale;  // a caller that still holds 3
    ASSERT_EQ(Write(path, 2), 1);
    EXPECT_EQ(ReadLeU16(ReadAll(path).data() + 6), 5u);
    EXPECT_EQ(header.highestPage, 5);
}

TEST_F(FileRWContainer, ARewriteGoesToFreshClustersAndFreesTheOldChain)
{
    const std::wstring path = Path("rewrite.PDN");
    RecordList big;
    auto& block = big.Add<ByteBlockRecord>(kRecByteBlock);
    // With the information block the page needs more than 1024 + 8192 = 9216 bytes, which is over
    // four clusters of 2048 and fits in five, 0 to 4.
    block.byteCount = 4 * 2048;
    block.bytes = new BYTE[block.byteCount]();
    ASSERT_EQ(Write(path, 1, &big), 1);
    std::vector<WORD> fat = Fat(ReadAll(path));
    EXPECT_EQ(std::count(fat.begin(), fat.end(), 0xFFFF), 65533 - 5);

    RecordList small;
    small.Add<PointRecord>(kRecPoint);
    ASSERT_EQ(Write(path, 1, &small), 1);
    const std::vector<BYTE> b = ReadAll(path);
    fat = Fat(b);
    // One cluster in use shows that the five old ones were released. They were still taken when
    // the new page was placed, so the page went to cluster 5 and the old data was not overwritten.
    EXPECT_EQ(std::count(fat.begin(), fat.end(), 0xFFFF), 65533 - 1);
    EXPECT_EQ(ReadLeU16(b.data() + 8192 + 3 + 1), 5u);  // the lowest cluster the old chain did not hold
    EXPECT_EQ(fat[5], 0xFFFEu);
    EXPECT_EQ(ReadLeU32(ReadPage(path, 1).data()), 1u);
}

TEST_F(FileRWContainer, ADamagedOldChainNeverReleasesTheNewPage)
{
    const std::wstring path = Path("damaged-chain.PDN");
    RecordList big;
    auto& block = big.Add<ByteBlockRecord>(kRecByteBlock);
    block.byteCount = 4 * 2048;
    block.bytes = new BYTE[block.byteCount]();
    ASSERT_EQ(Write(path, 1, &big), 1);
    // The old chain 0 -> 1 -> ... runs through a cluster marked free.
    std::vector<BYTE> b = ReadAll(path);
    // Cluster 1 now looks free although the old chain still leads through it. The rewrite will
    // take it as the lowest free one, so releasing the old chain without a check would free the
    // new page's only cluster.
    WriteLe16(b.data() + 17192 + 2 * 1, 0xFFFF);
    WriteAll(path, b);

    RecordList small;
    small.Add<PointRecord>(kRecPoint);
    ASSERT_EQ(Write(path, 1, &small), 1);
    b = ReadAll(path);
    const std::vector<WORD> fat = Fat(b);
    const WORD first = ReadLeU16(b.data() + 8192 + 3 + 1);
    EXPECT_EQ(first, 1u);  // the lowest free cluster
    EXPECT_EQ(fat[first], 0xFFFEu);  // still the new page's, not released with the old chain
    EXPECT_EQ(ReadLeU32(ReadPage(path, 1).data()), 1u);
    // The next page takes another cluster and page 1 stays readable.
    ASSERT_EQ(Write(path, 2, &small), 1);
    EXPECT_EQ(ReadLeU32(ReadPage(path, 1).data()), 1u);
}

TEST_F(FileRWContainer, AFullFatLeavesTheFileByteIdentical)
{
    const std::wstring path = Path("full.PDN");
    RecordList list;
    list.Add<PointRecord>(kRecPoint);
    ASSERT_EQ(Write(path, 1, &list), 1);
    std::vector<BYTE> b = ReadAll(path);
    // Every cluster in use but one, and the page needs two.
    for (int k = 0; k < 65533; ++k)
        if (ReadLeU16(b.data() + 17192 + 2 * k) == 0xFFFF)
            WriteLe16(b.data() + 17192 + 2 * k, 0xFFFE);
    WriteLe16(b.data() + 17192 + 2 * 700, 0xFFFF);
    WriteAll(path, b);
    RecordList two;
    auto& block = two.Add<ByteBlockRecord>(kRecByteBlock);
    // 1024 + 3000 bytes and the record's own overhead come to more than one cluster and less than
    // two.
    block.byteCount = 3000;
    block.bytes = new BYTE[3000]();
    header.highestPage = 0;
    EXPECT_EQ(Write(path, 2, &two), 0);
    EXPECT_EQ(ReadAll(path), b);
    EXPECT_TRUE(writer.DataAreaFull());
    // A rewrite of page 1 takes the free cluster and its own old one.
    const long first = ReadLeU16(ReadAll(path).data() + 8192 + 3 * 1 + 1);
    EXPECT_EQ(Write(path, 1, &two), 1) << writer.LastError().GetString();
    EXPECT_FALSE(writer.DataAreaFull());
    b = ReadAll(path);
    EXPECT_EQ(ReadLeU16(b.data() + 8192 + 3 * 1 + 1), 700u);
    EXPECT_EQ(ReadLeU16(b.data() + 17192 + 2 * 700), static_cast<unsigned>(first));
    EXPECT_EQ(ReadPage(path, 1).size(), 2u * 2048u);
    // Now not even a page of one record has room.
    EXPECT_EQ(Write(path, 2, &list), 0);
    EXPECT_TRUE(writer.DataAreaFull());
    EXPECT_EQ(ReadAll(path), b);
}

TEST_F(FileRWContainer, TheMemoMarkGoesToTheMemoFlagByte)
{
    const std::wstring path = Path("memo.PDN");
    std::wcscpy(apl.aplText1, L"ABCDEFGHIJKLMNOPQRST");
    RecordList list;
    // The record alone sets the mark; info.memoFlag stays 0 in the caller's structure.
    list.Add<MemoRecord>(kRecMemo);
    ASSERT_EQ(Write(path, 1, &list), 1);
    const std::vector<BYTE> stream = ReadPage(path, 1);
    EXPECT_EQ(stream[589], 1);
    // Byte 230 stays the 14th unit of the first application text.
    EXPECT_EQ(stream[230], 'N');

    // The same writer is used again to show that the mark of the page before does not carry over.
    RecordList plain;
    plain.Add<PointRecord>(kRecPoint);
    ASSERT_EQ(Write(path, 2, &plain), 1);
    EXPECT_EQ(ReadPage(path, 2)[589], 0);
}

TEST_F(FileRWContainer, ARefusedRecordWritesNothing)
{
    const std::wstring path = Path("refused.PDN");
    ASSERT_EQ(Write(path, 0), 1);
    const std::vector<BYTE> before = ReadAll(path);
    RecordList list;
    // A valid record comes first, so the refusal is met in the middle of the list. The file stays
    // unchanged only if the whole list is encoded before anything is written.
    list.Add<PointRecord>(kRecPoint);
    list.Add<entity>(kRecAttributeSheet);
    EXPECT_EQ(Write(path, 1, &list), 0);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_NE(writer.LastError().Find(L"type 50"), -1);
}

TEST_F(FileRWContainer, TheOlderPageLayoutKeepsItsPlaces)
{
    // This layout is built straight from the writer's own members into its buffer, so they are
    // filled in here and no file is involved.
    writer.PageInfo = info;
    writer.PageApl = apl;
    // Kinds 5 and 6 are lowered by 5, so 6 is stored as 1.
    writer.PageInfo.paperKind = 6;
    writer.PageInfo.recordCount = 12;
    writer.PageInfo.pageFlags[3] = -2;
    std::wcscpy(writer.PageInfo.pageText3, L"ABCDEFGH");
    writer.ZumenInfoWSetOrg(0);
    const std::vector<BYTE>& b = writer.Buffer();
    ASSERT_GE(b.size(), 1024u);
    EXPECT_EQ(b[50], 1);
    EXPECT_EQ(std::string(b.begin() + 128, b.begin() + 136), "19240305");
    EXPECT_EQ(std::string(b.begin() + 136, b.begin() + 144), "19240306");
    EXPECT_EQ(ReadLeU32(b.data() + 181), 12u);
    EXPECT_EQ(ReadLe32(b.data() + 249), -1);
    EXPECT_EQ(ReadLe16(b.data() + 317), -2);
    // Only the first 12 bytes of the third page text: six units.
    EXPECT_EQ(b[169 + 10], 'F');
    EXPECT_EQ(b[319], 0);
}

TEST_F(FileRWContainer, ADamagedFileGivesAClearFailure)
{
    const std::wstring path = Path("damaged.PDN");
    ASSERT_EQ(Write(path, 0), 1);
    std::vector<BYTE> b = ReadAll(path);

    // Each case damages a fresh copy in one place. 9000 bytes end inside the page table, and 20000
    // bytes end inside the FAT, which should reach 148258; the other two leave the size alone and
    // break the tag or the cluster length.
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> damage;
    } cases[] = {
        {"short", [](std::vector<BYTE>& f) { f.resize(9000); }},
        {"tables beyond the end", [](std::vector<BYTE>& f) { f.resize(20000); }},
        {"other tag", [](std::vector<BYTE>& f) { std::memcpy(f.data(), "#ZMN", 4); }},
        {"cluster length", [](std::vector<BYTE>& f) { WriteLe16(f.data() + 2941, 7); }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> damaged = b;
        c.damage(damaged);
        WriteAll(path, damaged);
        EXPECT_EQ(Write(path, 1), 0) << c.name;
        EXPECT_FALSE(writer.LastError().IsEmpty()) << c.name;
        // A refused file must not be repaired or extended either, so it is compared with the
        // damaged bytes and not with the good ones.
        EXPECT_EQ(ReadAll(path), damaged) << c.name;
    }
    // A chain that runs outside the FAT is left alone, never followed.
    WriteAll(path, b);
    ASSERT_EQ(Write(path, 1), 1);
    b = ReadAll(path);
    const WORD first = ReadLeU16(b.data() + 8192 + 3 + 1);
    WriteLe16(b.data() + 17192 + 2 * first, 65534 - 2);
    WriteAll(path, b);
    EXPECT_EQ(Write(path, 1), 1);
}

}  // namespace
