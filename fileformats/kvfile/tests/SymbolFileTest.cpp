/*
 * Checks the symbol library container by writing it through CDLL_FileRw and then looking both at
 * the raw bytes and at what a read gives back. A library is a 64-byte header, an index with three
 * bytes per symbol number, a FAT with two bytes per cluster, and the data clusters; a read goes
 * from the index entry to the first cluster and along the FAT chain. The reader object keeps the
 * record list, the error text and the last info blocks between calls, so later checks can see what
 * an earlier read left.
 */
#include "LibraryTestFiles.h"
#include "platform/core/ResourceTable.h"

#include <gtest/gtest.h>

namespace {

class SymbolFileTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    CString path = folder.File("LIB.SMB");
    std::string native = folder.Native("LIB.SMB");
    CDLL_FileRw rw;
    SymbolHeader header = NewSymbolFileHeader();

    // Gives the fields distinct values that are easy to find in the bytes: symbolValues run from
    // 1.5 to 9.0, extraValues from 0 to -7.
    SymHeader Info(short number)
    {
        SymHeader info{};
        info.symbolNumber = number;
        for (int i = 0; i < 6; ++i)
            info.symbolValues[i] = 1.5 * (i + 1);
        SetFixed(info.symbolText, L"リレー");
        for (int i = 0; i < 8; ++i)
            info.extraValues[i] = -i;
        info.tailByte = 7;
        return info;
    }

    // The number goes both into the call and into the info block. The result is that of
    // SymDataWrite, 1 or 0, so refusals can be tested with it as well.
    int WriteSample(short number, const wchar_t* text = L"制御")
    {
        TestList list;
        AddSampleRecords(list, text);
        SymHeader info = Info(number);
        return rw.SymDataWrite(path, &header, number, list.count, list.head, list.tail, &info);
    }
};

TEST_F(SymbolFileTest, ANewFileHasItsHeaderAndEmptyTables)
{
    ASSERT_EQ(rw.SymbolDataCreate(path, &header), 1);
    const std::vector<BYTE> bytes = FileBytes(native);
    // 64 header bytes + 30000 for the index + 30000 FAT entries of 2 bytes = 90064; no data
    // cluster exists yet.
    ASSERT_EQ(bytes.size(), 90064u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "#SMB");
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(ReadLe32(bytes.data() + 6), 64);
    EXPECT_EQ(ReadLe32(bytes.data() + 10), 30064);
    EXPECT_EQ(ReadLe32(bytes.data() + 14), 90064);
    EXPECT_EQ(ReadLe16(bytes.data() + 18), 9999);
    EXPECT_EQ(ReadLe32(bytes.data() + 20), 30000);
    EXPECT_EQ(ReadLe16(bytes.data() + 24), 1024);
    for (int i = 26; i < 64; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // 0xFF throughout means an index without symbols and a FAT in which 0xFFFF marks a free
    // cluster.
    for (std::size_t i = 64; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0xFF) << i;
}

TEST_F(SymbolFileTest, CreateRefusesAHeaderThatDoesNotDescribeTheTables)
{
    SymbolHeader moved = header;
    moved.fatOffset = 40000;
    SymbolHeader shortClusters = header;
    shortClusters.clusterLength = 512;
    SymbolHeader drawingTag = NewSymbolFileHeader(L"#ZMN");
    // Each header is wrong in one field, and the refusal must leave no file behind.
    for (SymbolHeader* h : {&moved, &shortClusters, &drawingTag}) {
        EXPECT_EQ(rw.SymbolDataCreate(path, h), 0);
        EXPECT_FALSE(CDrawingFile::Exists(path));
    }
}

TEST_F(SymbolFileTest, WritingIntoAMissingFileCreatesItAndTheSymbolReadsBack)
{
    ASSERT_EQ(WriteSample(12), 1) << rw.FileError.GetString();
    const std::vector<BYTE> bytes = FileBytes(native);
    // One cluster behind the empty tables; the index entry of symbol 12.
    ASSERT_EQ(bytes.size(), 90064u + 1024u);
    // Symbol 12 has index entry 11, at 64 + 3 * 11 = 97: one byte, then the 16-bit number of its
    // first cluster. Cluster 0 holds the whole symbol, so its FAT entry is the end mark 0xFFFE.
    EXPECT_EQ(bytes[64 + 3 * 11], 0);
    EXPECT_EQ(ReadLeU16(bytes.data() + 64 + 3 * 11 + 1), 0);
    EXPECT_EQ(ReadLeU16(bytes.data() + 30064), 0xFFFE);
    // The info block opens the cluster: number at 0, record count at 2, six doubles from 6, text
    // from 54, eight 32-bit values from 94 and the tail byte at 126.
    const BYTE* block = bytes.data() + 90064;
    EXPECT_EQ(ReadLe16(block), 12);
    EXPECT_EQ(ReadLeU32(block + 2), 4u);
    EXPECT_EQ(ReadLeDouble(block + 6 + 8 * 5), 9.0);
    EXPECT_EQ(block[54], 0x83);  // Shift-JIS "リ"
    EXPECT_EQ(ReadLe32(block + 94 + 4 * 7), -7);
    EXPECT_EQ(block[126], 7);
    EXPECT_EQ(block[127], 0);

    unsigned count = 0;
    SymHeader info{};
    SymbolHeader readHeader{};
    // A second object reads, so nothing the writer still holds can stand in for the file.
    CDLL_FileRw reader;
    TakenList taken{reader};
    ASSERT_EQ(reader.SymDataRead(path, &readHeader, 12, count, &info, 0), 1) << reader.FileError.GetString();
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(TypesOf(reader.RecordHead), (std::vector<int>{0, 1, 2, 10}));
    EXPECT_EQ(reader.CheckSumMismatch, 0);
    EXPECT_STREQ(info.symbolText, L"リレー");
    EXPECT_EQ(info.symbolValues[2], 4.5);
    EXPECT_EQ(info.extraValues[3], -3);
    EXPECT_EQ(info.tailByte, 7);
    EXPECT_STREQ(readHeader.tag, L"#SMB");
    EXPECT_EQ(readHeader.capacity, 9999);
    EXPECT_EQ(reader.PageTablePos, 64);
    EXPECT_EQ(reader.PageCapacity, 9999);
}

TEST_F(SymbolFileTest, RewritingASymbolReplacesItAndFreesTheOldClusters)
{
    ASSERT_EQ(WriteSample(1), 1);
    ASSERT_EQ(WriteSample(2), 1);
    TestList list;
    // 150 points need more than one cluster, so the rewrite has to build a chain.
    for (int i = 0; i < 150; ++i)
        list.Add<PointRecord>(kRecPoint)->x = i;
    SymHeader info = Info(1);
    ASSERT_EQ(rw.SymDataWrite(path, &header, 1, list.count, list.head, list.tail, &info), 1);
    const std::vector<BYTE> bytes = FileBytes(native);
    int used = 0;
    for (int k = 0; k < 30000; ++k)
        used += ReadLeU16(bytes.data() + 30064 + 2 * k) != 0xFFFF ? 1 : 0;
    // Symbol 2 keeps its one cluster; the old cluster of symbol 1 is free.
    int chain = 0;
    // Follows the chain from the index entry of symbol 1 to the end mark; the limit of 10 turns a
    // looping chain into a failure instead of a hang.
    for (int c = ReadLeU16(bytes.data() + 65); c != 0xFFFE; c = ReadLeU16(bytes.data() + 30064 + 2 * c))
        ASSERT_LT(++chain, 10);
    EXPECT_GT(chain, 1);
    EXPECT_EQ(used, 1 + chain);
    // The new chain does not start in cluster 0, where the first version of the symbol lay.
    EXPECT_NE(ReadLeU16(bytes.data() + 65), 0);

    unsigned count = 0;
    TakenList taken{rw};
    ASSERT_EQ(rw.SymDataRead(path, nullptr, 1, count, nullptr, 0), 1);
    EXPECT_EQ(count, 150u);
}

TEST_F(SymbolFileTest, NumbersOutsideTheLibraryAreRefusedAndChangeNothing)
{
    EXPECT_EQ(WriteSample(0), 0);
    EXPECT_FALSE(CDrawingFile::Exists(path));
    // The capacity in the header is the limit, not the room in the index: with 100, symbol 101 is
    // refused for writing and reading alike.
    header.capacity = 100;
    ASSERT_EQ(WriteSample(1), 1);
    const std::vector<BYTE> before = FileBytes(native);
    for (short number : {short(0), short(-5), short(101), short(9999), short(10000)}) {
        EXPECT_EQ(WriteSample(number), 0) << number;
        unsigned count = 0;
        EXPECT_EQ(rw.SymDataRead(path, nullptr, number, count, nullptr, 0), 0) << number;
    }
    EXPECT_EQ(FileBytes(native), before);
}

TEST_F(SymbolFileTest, AWriteThatFailsKeepsTheOldLibrary)
{
    ASSERT_EQ(WriteSample(1), 1);
    const std::vector<BYTE> before = FileBytes(native);
    // The text cannot be encoded, so the write fails, and the library must keep its old bytes
    // exactly.
    EXPECT_EQ(WriteSample(2, L"Ã"), 0);  // no code in code page 932
    EXPECT_EQ(FileBytes(native), before);
    const auto entries = std::filesystem::directory_iterator(std::filesystem::path(native).parent_path());
    EXPECT_EQ(std::distance(entries, std::filesystem::directory_iterator()), 1);  // no file left beside it
}

TEST_F(SymbolFileTest, SignSymbolsKeepTheirCodeAndTextAndEitherReaderTakesEitherKind)
{
    CString signPath = folder.File("LIB.SSG");
    SymbolHeader signHeader = NewSymbolFileHeader(L"#SSG", 2048);
    TestList list;
    AddSampleRecords(list);
    SignSymHeader info{};
    info.symbolNumber = 5;
    SetFixed(info.signCode, L"CODE123456");
    SetFixed(info.signText, L"押しボタン");
    ASSERT_EQ(rw.SignSymDataWrite(signPath, &signHeader, 5, list.count, list.head, list.tail, &info), 1)
        << rw.FileError.GetString();
    const std::vector<BYTE> bytes = FileBytes(folder.Native("LIB.SSG"));
    // In a sign-symbol block the ten bytes of signCode start at 54 and signText follows at 64.
    EXPECT_EQ(std::string(bytes.begin() + 90064 + 54, bytes.begin() + 90064 + 64), "CODE123456");
    EXPECT_EQ(bytes[90064 + 64], 0x89);  // Shift-JIS "押"

    unsigned count = 0;
    SignSymHeader readInfo{};
    {
        TakenList taken{rw};
        ASSERT_EQ(rw.SignSymDataRead(signPath, nullptr, 5, count, &readInfo, 0), 1);
        EXPECT_STREQ(readInfo.signCode, L"CODE123456");
        EXPECT_STREQ(readInfo.signText, L"押しボタン");
        EXPECT_EQ(count, 4u);
    }
    {
        // The generic reader takes the sign-symbol block too.
        TakenList taken{rw};
        EXPECT_EQ(rw.Read(signPath, 5, 0), 1);
        EXPECT_EQ(rw.RecordCount, 4u);
    }
    // The symbol reader reads a sign-symbol file's records; the block it
    // hands back is not the file's (the sign-symbol block went elsewhere).
    {
        TakenList taken{rw};
        SymHeader symbolInfo{};
        symbolInfo.symbolNumber = 77;
        count = 0;
        ASSERT_EQ(rw.SymDataRead(signPath, nullptr, 5, count, &symbolInfo, 0), 1) << rw.FileError.GetString();
        EXPECT_EQ(count, 4u);
        EXPECT_NE(rw.RecordHead, nullptr);
        EXPECT_NE(symbolInfo.symbolNumber, 5);
        EXPECT_STREQ(rw.SignSymbolInfo.signCode, L"CODE123456");
    }
    ASSERT_EQ(WriteSample(5), 1);
    {
        TakenList taken{rw};
        SignSymHeader signInfo{};
        count = 0;
        ASSERT_EQ(rw.SignSymDataRead(path, nullptr, 5, count, &signInfo, 0), 1) << rw.FileError.GetString();
        EXPECT_GT(count, 0u);
        EXPECT_STREQ(signInfo.signCode, L"CODE123456");  // the object's, not the file's
        EXPECT_EQ(rw.SymbolInfo.symbolNumber, 5);
    }
    // A writer still refuses the other kind, with its reason in the
    // interface language.
    TestList more;
    AddSampleRecords(more);
    const struct {
        LANGID language;
        const wchar_t* reason;
    } languages[] = {{1033, L"not a sign-symbol file"}, {1041, L"サインシンボルファイルではありません"}};
    for (const auto& c : languages) {
        KvSetResourceLanguage(c.language);
        // The file at path is the #SMB library written above, which is the wrong kind for this
        // call.
        EXPECT_EQ(rw.SignSymDataWrite(path, &header, 6, more.count, more.head, more.tail, &info), 0);
        EXPECT_EQ(rw.FileError, CString(c.reason));
    }
    // The language is not part of the fixture, so it is put back for the tests that follow.
    KvSetResourceLanguage(0);
}

TEST_F(SymbolFileTest, ASelectionCountsALineAsTwoRecords)
{
    TestList list;
    AddSampleRecords(list);  // move, line, circle, text
    // The second member says whether a record is taken. The line brings the move before it, the
    // circle counts once and the text is left out, so two marked records become 2 + 1 = 3 in the
    // file.
    search selection[] = {{list.head->next, 1}, {list.head->next->next, 1}, {list.tail, 0}};
    SymHeader info = Info(3);
    ASSERT_EQ(rw.SymbolKaDataWrite(path, &header, 3, 3, selection, &info), 1) << rw.FileError.GetString();
    EXPECT_EQ(ReadLeU32(FileBytes(native).data() + 90064 + 2), 3u);
    unsigned count = 0;
    TakenList taken{rw};
    ASSERT_EQ(rw.SymDataRead(path, nullptr, 3, count, nullptr, 0), 1);
    EXPECT_EQ(TypesOf(rw.RecordHead), (std::vector<int>{0, 1, 2}));
}

TEST_F(SymbolFileTest, DamagedFilesFailWithoutReadingOutsideThem)
{
    ASSERT_EQ(WriteSample(1), 1);
    const std::vector<BYTE> good = FileBytes(native);
    // Multi-byte values are little-endian: {0x40, 0x9C} is successor 40000 in a FAT of 30000
    // entries, and {0x00, 0x01} is a cluster length of 256 instead of 1024. A FAT of 65535 entries
    // would need 131070 bytes from 30064 on and run past the end of the file.
    struct Damage {
        const char* what;
        std::size_t at;
        std::vector<BYTE> bytes;
        bool header;
    } damages[] = {
        {"successor beyond the FAT", 30064, {0x40, 0x9C}, false},
        {"chain loops on itself", 30064, {0x00, 0x00}, false},
        {"free cluster in the chain", 30064, {0xFF, 0xFF}, false},
        {"first cluster beyond the file", 65, {0x05, 0x00}, false},
        {"cluster length too small", 24, {0x00, 0x01}, true},
        {"FAT beyond the end", 20, {0xFF, 0xFF, 0x00, 0x00}, true},
        {"negative index offset", 6, {0xFF, 0xFF, 0xFF, 0xFF}, true},
    };
    for (const Damage& d : damages) {
        // Starts from the good bytes again, so the damages do not add up.
        std::vector<BYTE> bytes = good;
        std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(d.at));
        PutFileBytes(native, bytes);
        unsigned count = 0;
        EXPECT_EQ(rw.SymDataRead(path, nullptr, 1, count, nullptr, 0), 0) << d.what;
        EXPECT_EQ(rw.RecordHead, nullptr) << d.what;
        EXPECT_FALSE(rw.FileError.IsEmpty()) << d.what;
        // A damaged header refuses every write; a damaged chain is replaced
        // by the new one and stays allocated rather than freed on a guess.
        TestList list;
        AddSampleRecords(list);
        SymHeader info = Info(1);
        const int written = rw.SymDataWrite(path, &header, 1, list.count, list.head, list.tail, &info);
        if (d.header) {
            EXPECT_EQ(written, 0) << d.what;
            EXPECT_EQ(FileBytes(native), bytes) << d.what;
        } else {
            EXPECT_EQ(written, 1) << d.what;
            TakenList taken{rw};
            EXPECT_EQ(rw.SymDataRead(path, nullptr, 1, count, nullptr, 0), 1) << d.what;
        }
    }
    // Keeps 200 of the 1024 bytes of the one data cluster; a chain into a cut cluster must fail as
    // well.
    std::vector<BYTE> cut(good.begin(), good.begin() + 90064 + 200);
    PutFileBytes(native, cut);
    unsigned count = 0;
    EXPECT_EQ(rw.SymDataRead(path, nullptr, 1, count, nullptr, 0), 0);
}

TEST_F(SymbolFileTest, AnOpenFileIsReadFromItsStart)
{
    ASSERT_EQ(WriteSample(4), 1);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    // Leaves the file position away from the header, which is at 0, so the reader has to seek
    // there itself.
    file.Seek(100, CFile::begin);
    unsigned count = 0;
    SymHeader info{};
    TakenList taken{rw};
    ASSERT_EQ(rw.OpenedSymDataRead(file, nullptr, 4, count, &info, 0), 1);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(info.symbolNumber, 4);
}

}  // namespace
