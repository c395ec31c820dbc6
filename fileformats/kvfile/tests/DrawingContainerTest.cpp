/*
 * Checks the container of a drawing file: a header, a page table, a FAT and a data area of
 * clusters. Most tests write a page of a chosen stream length through CDLL_FileRw, then read it
 * back or look at the raw bytes and the cluster chain. In the default layout the page table starts
 * at 1792 with 3 bytes per page, the FAT at 10795 with 2 bytes per cluster, and the data at 30795
 * in clusters of 2048 bytes. Damage tests patch those offsets directly, so they depend on this
 * layout. Further tests cover whole-file replacement and the file tags.
 */
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageBlock.h"
#include "DrawingTestFiles.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A byte block of n bytes: 12 + n bytes in the stream.
void AddBlock(TestList& list, DWORD n, BYTE fill = 0x5A)
{
    auto* b = list.Add<ByteBlockRecord>(kRecByteBlock);
    b->byteCount = n;
    // The array is handed to the record in the list. Its values count up from fill and wrap round
    // at 256.
    b->bytes = new BYTE[n];
    for (DWORD i = 0; i < n; ++i)
        b->bytes[i] = static_cast<BYTE>(fill + i);
}

// A page whose stream (block, records, check byte) is exactly bytes long.
int WritePageOfStream(CDLL_FileRw& rw, const CString& path, ZbnHeader& h, short page, int bytes)
{
    TestList list;
    // The payload is what remains after the 256-byte page block, the check byte and the block's
    // own 12 bytes: a stream of 300 carries 31. bytes must be at least 269, or the cast turns a
    // negative size into a huge one.
    AddBlock(list, static_cast<DWORD>(bytes - kPageBlockSize - 1 - 12));
    DataInfo info{};
    DataApl apl{};
    return rw.ZbnDataWrite(path, &h, page, list.count, list.head, list.tail, &info, &apl);
}

// Follows the page's chain in the file as it is on disk. The result is empty if the file does not
// open, the page has no first cluster or the FAT cannot be loaded. The default geometry is used,
// not the one in the file's header.
std::vector<int> ChainOf(const CString& path, int page)
{
    CDrawingFile file;
    std::vector<int> clusters;
    if (!file.OpenRead(path))
        return clusters;
    CDrawingContainer container(file);
    container.SetGeometry(DrawingGeometry{});
    const long first = container.StartCluster(page);
    if (first >= 0 && container.LoadFat())
        container.Chain(first, clusters);
    return clusters;
}

WORD FatEntry(const std::vector<BYTE>& file, int cluster)
{
    // An entry takes two bytes, so cluster 5 is found at 10795 + 10 = 10805.
    return ReadLeU16(file.data() + 10795 + 2 * cluster);
}

// Members are initialised in the order they are declared: path needs folder, and header needs rw,
// so this order has to stay.
class DrawingContainerTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    CString path = folder.File("A.ZMN");
    CDLL_FileRw rw;
    ZbnHeader header = NewHeader(rw);
};

TEST_F(DrawingContainerTest, ANewDrawingHasItsTablesAndNoPages)
{
    ASSERT_EQ(rw.ZbnDataCreate(path, &header), 1);
    const std::vector<BYTE> bytes = FileBytes(folder.Native("A.ZMN"));
    // The tables end where the data would begin: 1792 + 3001 * 3 + 10000 * 2 = 30795. There are
    // 3001 page entries for a capacity of 3000, because page 0 has one as well.
    ASSERT_EQ(bytes.size(), 30795u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "#ZMN");
    EXPECT_EQ(CDLL_FileRw::IsKorvaneData(reinterpret_cast<const char*>(bytes.data())), 1);
    // Bytes of 0xFF mark a page without a first cluster and a free FAT entry, so both tables start
    // out empty.
    for (std::size_t i = 1792; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0xFF) << i;

    EXPECT_EQ(rw.Read(path, 1, 0), 0);
    EXPECT_EQ(rw.RecordCount, 0u);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    ASSERT_EQ(rw.OpendZumenHeaderRead(file, &header), 1);
    // The answer for a page that is not there is -1, since 0 is a valid first cluster.
    EXPECT_EQ(rw.GetStartFat(file, 1), -1);
}

TEST_F(DrawingContainerTest, PageZeroRewritesOnlyTheHeader)
{
    ASSERT_EQ(rw.ZbnDataCreate(path, &header), 1);
    const std::vector<BYTE> before = FileBytes(folder.Native("A.ZMN"));
    SetFixed(header.drawingName, L"Renamed");
    // Page 0 stands for the header alone, so no records, page info or other data are passed.
    EXPECT_EQ(rw.ZbnDataWrite(path, &header, 0, 0, nullptr, nullptr, nullptr, nullptr), 1);
    const std::vector<BYTE> after = FileBytes(folder.Native("A.ZMN"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin() + 1792, before.end(), after.begin() + 1792));
    EXPECT_EQ(std::string(after.begin() + 6, after.begin() + 13), "Renamed");
}

TEST_F(DrawingContainerTest, PagesOutsideTheCapacityAreRefusedBeforeAnythingIsWritten)
{
    // 3000 is the highest page the capacity allows, so the limit is tried from both sides.
    ASSERT_EQ(WritePageOfStream(rw, path, header, 3000, 300), 1);
    EXPECT_EQ(rw.Read(path, 3000, 0), 1);
    FreeRecordList(rw.RecordHead);
    const std::vector<BYTE> before = FileBytes(folder.Native("A.ZMN"));
    for (short page : {short(3001), short(-1)}) {
        EXPECT_EQ(WritePageOfStream(rw, path, header, page, 300), 0) << page;
        EXPECT_EQ(FileBytes(folder.Native("A.ZMN")), before) << page;
        EXPECT_EQ(rw.Read(path, page, 0), 0) << page;
    }
    // A missing drawing is not even created for a refused page.
    const CString other = folder.File("B.ZMN");
    EXPECT_EQ(WritePageOfStream(rw, other, header, 3001, 300), 0);
    EXPECT_FALSE(CDrawingFile::Exists(other));
}

TEST_F(DrawingContainerTest, ClusterLengthsFrom1024To4096AreRead)
{
    const struct {
        int length;
        bool read;
    } cases[] = {{1023, false}, {1024, true}, {4096, true}, {4097, false}};
    for (const auto& c : cases) {
        // Written with a length the writer accepts, then given the length.
        ZbnHeader h = header;
        // The writer gets the nearest length in range. For 1024 and 4096 the patch below changes
        // nothing, while 1023 and 4097 exist in the stored header alone.
        h.clusterLength = static_cast<short>(c.length < 1024 ? 1024 : c.length > 4096 ? 4096 : c.length);
        ASSERT_EQ(rw.ZbnDataCreate(path, &h), 1);
        ASSERT_EQ(WritePageOfStream(rw, path, h, 1, 5000), 1) << c.length;
        std::vector<BYTE> bytes = FileBytes(folder.Native("A.ZMN"));
        WriteLe16(bytes.data() + 1620, c.length);
        PutFileBytes(folder.Native("A.ZMN"), bytes);
        EXPECT_EQ(rw.Read(path, 1, 0) == 1, c.read) << c.length;
        if (c.read) {
            ASSERT_EQ(rw.RecordCount, 1u);
            // The payload is 5000 - 269 = 4731 bytes. The stream spans more than one cluster at
            // either limit, so reading it depends on the length in the header.
            EXPECT_EQ(static_cast<ByteBlockRecord*>(rw.RecordHead)->byteCount, 5000u - 256 - 1 - 12);
            FreeRecordList(rw.RecordHead);
        }
    }
}

TEST_F(DrawingContainerTest, AStreamThatFillsWholeClustersTakesOneMoreForTheCheckByte)
{
    // Page block and records of exactly two clusters, then the check byte.
    ASSERT_EQ(WritePageOfStream(rw, path, header, 1, 2 * 2048 + 1), 1);
    const std::vector<int> chain = ChainOf(path, 1);
    ASSERT_EQ(chain, (std::vector<int>{0, 1, 2}));
    const std::vector<BYTE> bytes = FileBytes(folder.Native("A.ZMN"));
    // The data area grows by whole clusters, even though the third one holds a single byte of the
    // stream.
    ASSERT_EQ(bytes.size(), 30795u + 3 * 2048);
    BYTE sum = 0;
    // The check byte is the sum of the stream bytes before it, page block included, cut to 8 bits.
    // Clusters 0 and 1 lie next to each other, so one straight loop covers them.
    for (int i = 0; i < 2 * 2048; ++i)
        sum = static_cast<BYTE>(sum + bytes[30795 + i]);
    EXPECT_EQ(bytes[30795 + 2 * 2048], sum);
    ASSERT_EQ(rw.Read(path, 1, 0), 1);
    EXPECT_EQ(rw.CheckSumMismatch, 0);
    FreeRecordList(rw.RecordHead);

    // One byte less, and the check byte is the last byte of the second cluster.
    ASSERT_EQ(WritePageOfStream(rw, path, header, 2, 2 * 2048), 1);
    EXPECT_EQ(ChainOf(path, 2).size(), 2u);
}

TEST_F(DrawingContainerTest, ChainsGrowShrinkAndReuseTheLowestFreeClusters)
{
    ASSERT_EQ(WritePageOfStream(rw, path, header, 1, 5 * 2048), 1);
    EXPECT_EQ(ChainOf(path, 1), (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(WritePageOfStream(rw, path, header, 2, 2048), 1);
    EXPECT_EQ(ChainOf(path, 2), (std::vector<int>{5}));

    // The shorter rewrite lands in fresh clusters, and the old five go free.
    ASSERT_EQ(WritePageOfStream(rw, path, header, 1, 1000), 1);
    // The old chain is still taken while the new one is chosen, and page 2 holds cluster 5, so the
    // lowest free cluster is 6.
    EXPECT_EQ(ChainOf(path, 1), (std::vector<int>{6}));
    std::vector<BYTE> bytes = FileBytes(folder.Native("A.ZMN"));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(FatEntry(bytes, k), kFatFree) << k;
    EXPECT_EQ(FatEntry(bytes, 5), kFatEnd);

    // Growing page 2 takes the lowest free clusters, which need not follow
    // each other.
    ASSERT_EQ(WritePageOfStream(rw, path, header, 3, 2048), 1);
    EXPECT_EQ(ChainOf(path, 3), (std::vector<int>{0}));
    ASSERT_EQ(WritePageOfStream(rw, path, header, 2, 6 * 2048), 1);
    // Page 3 holds 0, page 1 holds 6, and page 2's own cluster 5 is still taken during the write.
    // The six lowest free ones are therefore 1 to 4, 7 and 8, and 5 goes free afterwards.
    EXPECT_EQ(ChainOf(path, 2), (std::vector<int>{1, 2, 3, 4, 7, 8}));
    bytes = FileBytes(folder.Native("A.ZMN"));
    EXPECT_EQ(FatEntry(bytes, 5), kFatFree);
    EXPECT_EQ(ReadLe16(bytes.data() + 1612), 3);  // highest page written

    for (int page = 1; page <= 3; ++page) {
        ASSERT_EQ(rw.Read(path, page, 0), 1) << page;
        EXPECT_EQ(rw.RecordCount, 1u);
        FreeRecordList(rw.RecordHead);
    }
}

TEST_F(DrawingContainerTest, AFullDrawingIsEditedInTheOldChainAndATooLongPageChangesNothing)
{
    ZbnHeader small = header;
    // The three pages need 3 + 3 + 2 clusters, which uses up all 8.
    small.clusterCount = 8;
    ASSERT_EQ(rw.ZbnDataCreate(path, &small), 1);
    ASSERT_EQ(WritePageOfStream(rw, path, small, 1, 3 * 2048), 1);
    ASSERT_EQ(WritePageOfStream(rw, path, small, 2, 3 * 2048), 1);
    ASSERT_EQ(WritePageOfStream(rw, path, small, 3, 2 * 2048), 1);
    // The data area is full; the same page again fits in its own chain.
    ASSERT_EQ(WritePageOfStream(rw, path, small, 1, 3 * 2048), 1);
    EXPECT_EQ(ChainOf(path, 1), (std::vector<int>{0, 1, 2}));
    // A longer one does not fit in the old chain and the free clusters.
    const std::vector<BYTE> before = FileBytes(folder.Native("A.ZMN"));
    // Four clusters are needed, but the old chain has three and none are free. The write must fail
    // before it touches the file, or the page's old content would be lost.
    EXPECT_EQ(WritePageOfStream(rw, path, small, 1, 4 * 2048), 0);
    EXPECT_EQ(FileBytes(folder.Native("A.ZMN")), before);
    for (int page = 1; page <= 3; ++page) {
        ASSERT_EQ(rw.Read(path, page, 0), 1) << page;
        FreeRecordList(rw.RecordHead);
    }
}

TEST_F(DrawingContainerTest, DamagedFilesFailCleanly)
{
    ASSERT_EQ(WritePageOfStream(rw, path, header, 1, 3 * 2048), 1);
    const std::vector<BYTE> good = FileBytes(folder.Native("A.ZMN"));

    struct Damage {
        const char* name;
        void (*apply)(std::vector<BYTE>&);
    };
    // The cases run from the outer parts inwards. FAT entry 2 set to 0 closes the chain 0, 1, 2
    // into a ring, and 10000 is one past the last entry, 9999. The first cluster of page 1 stands
    // one byte into its 3-byte entry at 1792 + 3. The record count is 186 bytes into the page
    // block, and the first record's type is the byte right after that block.
    const Damage damages[] = {
        {"truncated data", [](std::vector<BYTE>& b) { b.resize(30795 + 2048 + 100); }},
        {"truncated tables", [](std::vector<BYTE>& b) { b.resize(5000); }},
        {"header only", [](std::vector<BYTE>& b) { b.resize(1000); }},
        {"looping FAT", [](std::vector<BYTE>& b) { WriteLe16(b.data() + 10795 + 2 * 2, 0); }},
        {"chain leaves the FAT", [](std::vector<BYTE>& b) { WriteLe16(b.data() + 10795 + 2 * 1, 10000); }},
        {"free cluster in a chain", [](std::vector<BYTE>& b) { WriteLe16(b.data() + 10795 + 2 * 1, 0xFFFF); }},
        {"first cluster outside", [](std::vector<BYTE>& b) { WriteLe16(b.data() + 1792 + 3 + 1, 60000); }},
        {"FAT count beyond the file", [](std::vector<BYTE>& b) { WriteLe32(b.data() + 1616, 40000); }},
        {"record count too high", [](std::vector<BYTE>& b) { WriteLe32(b.data() + 30795 + 186, 2); }},
        {"unknown record type", [](std::vector<BYTE>& b) { b[30795 + 256] = 99; }},
    };
    for (const Damage& d : damages) {
        // Each case starts from the undamaged bytes, so the failure comes from one damage at a
        // time.
        std::vector<BYTE> bytes = good;
        d.apply(bytes);
        PutFileBytes(folder.Native("A.ZMN"), bytes);
        EXPECT_EQ(rw.Read(path, 1, 0), 0) << d.name;
        // A failed read must not leave a partly built list behind: some damage shows up when
        // records have already been read, as with the record count.
        EXPECT_EQ(rw.RecordHead, nullptr) << d.name;
        EXPECT_EQ(rw.RecordCount, 0u) << d.name;
        EXPECT_FALSE(rw.FileError.IsEmpty()) << d.name;
        // The odd starting value shows that a failed read does not write to the caller's count.
        unsigned count = 77;
        EXPECT_EQ(rw.ZbnDataRead(path, &header, 1, count, nullptr, nullptr), 0) << d.name;
        EXPECT_EQ(count, 77u) << d.name;
    }
    // A write into a file whose FAT loops does not run away either: the old
    // chain is left allocated rather than followed.
    std::vector<BYTE> looping = good;
    WriteLe16(looping.data() + 10795 + 2 * 2, 0);
    PutFileBytes(folder.Native("A.ZMN"), looping);
    EXPECT_EQ(WritePageOfStream(rw, path, header, 1, 1000), 1);
    ASSERT_EQ(rw.Read(path, 1, 0), 1);
    FreeRecordList(rw.RecordHead);
}

// Every reader of the family takes the header through one check of its
// tables: a page capacity damaged to the largest i16 would list thousands of
// phantom pages from the FAT's bytes.
TEST_F(DrawingContainerTest, AHeaderWhoseTablesDoNotFitIsRefusedByTheHeaderRead)
{
    ASSERT_EQ(WritePageOfStream(rw, path, header, 1, 3 * 2048), 1);
    const std::vector<BYTE> good = FileBytes(folder.Native("A.ZMN"));
    // A capacity of 3000 lets the page table end exactly at the FAT, 1792 + 3001 * 3 = 10795. One
    // page more ends it at 10798, inside the FAT, and has to be refused.
    const struct {
        const char* name;
        int capacity;
        bool readable;
    } cases[] = {
        {"as written", header.pageCapacity, true},
        {"damaged to 32767", 32767, false},
        {"one entry into the FAT", header.pageCapacity + 1, false},
        {"none", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bytes = good;
        WriteLe16(bytes.data() + 1614, static_cast<WORD>(c.capacity));
        PutFileBytes(folder.Native("A.ZMN"), bytes);
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        // A new object for each case, so an error text left by the case before cannot decide the
        // check of FileError.
        CDLL_FileRw reader;
        ZbnHeader read{};
        EXPECT_EQ(reader.OpendZumenHeaderRead(file, &read), c.readable ? 1 : 0);
        EXPECT_EQ(reader.FileError.IsEmpty(), c.readable);
        EXPECT_EQ(reader.ZumenHeaderRead(file, &read), c.readable ? 1 : 0);
    }
}

TEST_F(DrawingContainerTest, ACheckByteMismatchIsReportedAndThePageStillRead)
{
    ASSERT_EQ(WritePageOfStream(rw, path, header, 1, 1000), 1);
    std::vector<BYTE> bytes = FileBytes(folder.Native("A.ZMN"));
    // Byte 999 is the last of the 1000-byte stream, the check byte itself. The records are intact,
    // which is why the read succeeds and just reports the mismatch.
    bytes[30795 + 999] = static_cast<BYTE>(bytes[30795 + 999] + 1);
    PutFileBytes(folder.Native("A.ZMN"), bytes);
    ASSERT_EQ(rw.Read(path, 1, 0), 1);
    EXPECT_EQ(rw.CheckSumMismatch, 1);
    EXPECT_EQ(rw.RecordCount, 1u);
    FreeRecordList(rw.RecordHead);
}

TEST_F(DrawingContainerTest, APageSuffixAfterTheExtensionIsCutFromThePath)
{
    EXPECT_EQ(CDLL_FileRw::FileNameCheck(L"C:\\D\\A.ZMN--12"), CString(L"C:\\D\\A.ZMN"));
    // Two hyphens in a folder name come before the extension, so they belong to the path and stay.
    EXPECT_EQ(CDLL_FileRw::FileNameCheck(L"C:\\D--X\\A.ZMN"), CString(L"C:\\D--X\\A.ZMN"));
    const CString suffixed = path + L"--3";
    // The write cuts the suffix too: the file appears under the plain name, and the page number
    // comes from the argument.
    ASSERT_EQ(WritePageOfStream(rw, suffixed, header, 3, 1000), 1);
    EXPECT_TRUE(CDrawingFile::Exists(path));
    EXPECT_FALSE(CDrawingFile::Exists(suffixed));
    unsigned count = 0;
    DataInfo info{};
    EXPECT_EQ(rw.ZbnDataRead(suffixed, &header, 3, count, &info, nullptr), 1);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(info.recordCount, 1u);
    FreeRecordList(rw.RecordHead);
}

std::string WholeFile(const std::string& native)
{
    std::ifstream in(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Formats, symbols, patterns and libraries are written whole through
// ReplaceWhole: the old file stays whole unless the new one is complete.
TEST(DrawingFileReplaceTest, TheOldFileStaysUnlessTheNewOneIsWrittenWhole)
{
    ScratchFolder folder;
    const CString path = folder.File("T.BIN");
    const std::vector<BYTE> old(100, 'a'), fresh(5000, 'b');
    ASSERT_EQ(CDrawingFile::ReplaceWhole(path, old.data(), 100), CDrawingFile::Replaced::Done);
    EXPECT_EQ(WholeFile(folder.Native("T.BIN")), std::string(100, 'a'));

    // The write breaks off after 1000 of the 5000 bytes. The setting is static and would reach
    // later writes, so it is switched off with -1 straight after the call.
    CDrawingFile::SetFaultAfter(1000);
    EXPECT_EQ(CDrawingFile::ReplaceWhole(path, fresh.data(), 5000), CDrawingFile::Replaced::NotWritten);
    CDrawingFile::SetFaultAfter(-1);
    EXPECT_EQ(WholeFile(folder.Native("T.BIN")), std::string(100, 'a'));

    // The folder does not exist, so the new file cannot even be created. That result is kept apart
    // from a write that fails halfway.
    EXPECT_EQ(CDrawingFile::ReplaceWhole(folder.File("none/T.BIN"), fresh.data(), 5000),
              CDrawingFile::Replaced::NotCreated);
    ASSERT_EQ(CDrawingFile::ReplaceWhole(path, fresh.data(), 5000), CDrawingFile::Replaced::Done);
    EXPECT_EQ(WholeFile(folder.Native("T.BIN")), std::string(5000, 'b'));
    // Neither the broken write nor the finished ones may leave the temporary file beside the
    // target.
    EXPECT_FALSE(CDrawingFile::Exists(CDrawingFile::TempPathBeside(path)));
}

TEST(DrawingKindsTest, OnlyTheFamilysTagsAreKnown)
{
    // Kind 0 means an unknown tag. Case matters, so #zmn is not #ZMN, and a zero byte inside a tag
    // must not end the comparison early as a match.
    const struct {
        const char* tag;
        int kind;
    } cases[] = {{"#ZMN", 1}, {"#CLP", 1}, {"#TPL", 1}, {"#SMB", 2}, {"#FMT", 3}, {"#FIG", 4},
                 {"#PAT", 5}, {"#SSG", 6}, {"#PDN", 0}, {"#zmn", 0}, {"#\0Z\0", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDLL_FileRw::IsKorvaneData(c.tag), c.kind) << c.tag;
}

}  // namespace

namespace {

TEST_F(DrawingContainerTest, AHeaderWhoseTablesTheNewFileCannotHoldIsRefused)
{
    // Each row breaks one border. A capacity of 5000 ends the page table at 1792 + 5001 * 3 =
    // 16795, beyond the FAT's start at 10795. A FAT of 12000 entries ends at 10795 + 24000 =
    // 34795, beyond the data's start at 30795. The other two rows move an offset back into the
    // table before it.
    const struct {
        int capacity, fatOffset, clusters, dataOffset;
    } cases[] = {
        {5000, 10795, 10000, 30795},   // a page table running into the FAT
        {3000, 10000, 10000, 30795},   // a FAT inside the page table
        {3000, 10795, 12000, 30795},   // a FAT beyond the new file's tables
        {3000, 10795, 10000, 20000},   // data inside the FAT
    };
    for (const auto& c : cases) {
        ZbnHeader h = header;
        h.pageCapacity = static_cast<short>(c.capacity);
        h.fatOffset = c.fatOffset;
        h.clusterCount = c.clusters;
        h.dataOffset = c.dataOffset;
        EXPECT_EQ(rw.ZbnDataCreate(path, &h), 0) << c.capacity << " " << c.fatOffset;
        // The header is refused before the file is created, so no empty drawing is left on disk.
        EXPECT_FALSE(CDrawingFile::Exists(path));
    }
}

TEST_F(DrawingContainerTest, ADrawingWhoseTablesOverlapIsDamageNotAPage)
{
    ASSERT_EQ(WritePageOfStream(rw, path, header, 1, 300), 1);
    // The page capacity damaged to 32767 makes the page table run over the FAT.
    std::vector<BYTE> bytes = FileBytes(folder.Native("A.ZMN"));
    ZbnHeader onDisk{};
    DecodeZbnHeader(bytes.data(), onDisk);
    onDisk.pageCapacity = 32767;
    ASSERT_TRUE(EncodeZbnHeader(onDisk, bytes.data()));
    PutFileBytes(folder.Native("A.ZMN"), bytes);
    EXPECT_EQ(rw.Read(path, 1, 0), 0);
    // The damaged capacity would allow page 3001, whose entry would lie at 1792 + 3001 * 3 =
    // 10795, the first bytes of the FAT. The read has to fail on the overlap and not take those
    // bytes for a page entry.
    EXPECT_EQ(rw.Read(path, 3001, 0), 0);
}

}  // namespace
