/*
 * Exercises CFileRW's two binary containers by writing into a scratch directory and reading the
 * raw bytes back at fixed offsets. A symbol library (.STL) holds a 64-byte header, 3-byte index
 * entries, a table of 16-bit cluster links and then the clusters; a format (.FTL) is a 1024-byte
 * header, its records and one check byte. The fixture owns the writer, the library geometry and
 * the symbol block, and tests change these before calling the write helpers. Refused writes are
 * checked by comparing the file with its bytes from before, so each such test first needs one
 * successful write.
 */
#include "fileformats/rawfile/FileRW.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/RecordList.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// vector, which the size checks in the tests then catch.
std::vector<BYTE> ReadFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Owns a linked record list in the head, tail and count form the writer takes. The destructor
// frees the whole list, so references returned by Add end with the holder.
struct ListHolder {
    ~ListHolder() { FreeRecordList(head); }
    // T has to be the struct that NewRecord allocates for this type number, because the cast is
    // unchecked. Layer 1 is the lowest layer number and is stored as 0 in a record head.
    template <class T>
    T& Add(WORD type)
    {
        entity* r = NewRecord(type);
        r->layer = 1;
        AppendToList(head, tail, count, r);
        return static_cast<T&>(*r);
    }
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
};

// Gives each test its own directory and a default geometry that the test may shrink before its
// first write. The library and symbol structures start zeroed, so a nonzero byte in the output
// comes from the test or from the writer.
class FileRWLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id plus test name keeps parallel runs apart. Removing the directory first clears
        // what an aborted run with the same id may have left, which matters because some tests
        // count the files in it.
        m_dir = fs::temp_directory_path() / ("rawfile2_lib_" + std::to_string(::getpid()) + "_"
                                             + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::memset(&library, 0, sizeof library);
        library.indexOffset = 64;
        // The offsets depend on each other: 64 + 30000 index bytes = 30064, and 30000 clusters at
        // 2 bytes each = 60000, so the data starts at 90064. A test that changes clusterCount must
        // change dataOffset as well, or creation is refused.
        library.fatOffset = 30064;
        library.clusterCount = 30000;
        library.dataOffset = 30064 + 60000;
        library.capacity = 9999;
        library.clusterLength = 2048;
        std::memset(&symbol, 0, sizeof symbol);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::wstring Path(const char* name) const { return (m_dir / name).wstring(); }

    // Writes one symbol through a file opened the way callers open it.
    int WriteSymbol(const std::wstring& path, short number, ListHolder* list, bool create)
    {
        CFile file;
        // modeCreate empties an existing file, so create is for the first symbol of a library;
        // later symbols must open without it to keep the earlier ones. The same flag goes to the
        // writer as its last argument.
        const UINT mode = create ? CFile::modeCreate | CFile::modeReadWrite : CFile::modeReadWrite;
        // Returns -1 when the file cannot be opened, to keep that apart from the writer's own 0
        // for a refusal and 1 for success.
        if (!file.Open(path.c_str(), mode | CFile::shareExclusive | CFile::typeBinary))
            return -1;
        symbol.symbolNumber = number;
        const int result = writer.SymDataWrite(file, path.c_str(), &library, number, list ? list->count : 0,
                                               list ? list->head : nullptr, list ? list->tail : nullptr, &symbol,
                                               create ? 1 : 0);
        file.Close();
        return result;
    }

    CFileRW writer;
    SymbolHeader library;
    SymHeader symbol;
    fs::path m_dir;
};

TEST_F(FileRWLibrary, ANewLibraryHasItsHeaderIndexAndFat)
{
    const std::wstring path = Path("new.STL");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    ASSERT_EQ(writer.SymbolDataCreate(file, path.c_str(), &library, 1), 1);
    file.Close();
    const std::vector<BYTE> b = ReadFileBytes(path);
    // A new library ends where its data area begins: 64 + 30000 + 60000 = 90064 bytes. Clusters
    // are added to the file later, by symbol writes.
    ASSERT_EQ(b.size(), 64u + 30000u + 60000u);
    EXPECT_EQ(std::memcmp(b.data(), "#STL", 4), 0);
    EXPECT_EQ(ReadLeU32(b.data() + 6), 64u);
    EXPECT_EQ(ReadLeU32(b.data() + 10), 30064u);
    EXPECT_EQ(ReadLeU32(b.data() + 14), 90064u);
    EXPECT_EQ(ReadLeU16(b.data() + 18), 9999u);
    EXPECT_EQ(ReadLeU32(b.data() + 20), 30000u);
    EXPECT_EQ(ReadLeU16(b.data() + 24), 2048u);
    EXPECT_TRUE(std::all_of(b.begin() + 26, b.begin() + 64, [](BYTE v) { return v == 0; }));
    // 0xFF is the empty state of both tables: an index entry whose first byte is 0xFF has no
    // symbol, and a link word of 0xFFFF is a free cluster.
    EXPECT_TRUE(std::all_of(b.begin() + 64, b.end(), [](BYTE v) { return v == 0xFF; }));

    // A geometry that does not match the tables is refused.
    library.dataOffset = 1000;
    CFile other;
    ASSERT_TRUE(other.Open(Path("bad.STL").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    EXPECT_EQ(writer.SymbolDataCreate(other, nullptr, &library, 1), 0);
    other.Close();
    // modeCreate already made the file, so a length of 0 shows that the geometry is checked before
    // the first byte goes out.
    EXPECT_EQ(fs::file_size(m_dir / "bad.STL"), 0u);
}

TEST_F(FileRWLibrary, SymbolsTakeFreshClustersAndTheirIndexEntries)
{
    const std::wstring path = Path("lib.STL");
    ListHolder list;
    list.Add<PointRecord>(kRecPoint);
    ASSERT_EQ(WriteSymbol(path, 5, &list, true), 1) << writer.LastError().GetString();
    ASSERT_EQ(WriteSymbol(path, 6, &list, false), 1);
    std::vector<BYTE> b = ReadFileBytes(path);
    // Index entries count from symbol 1, so symbol 5 is at 64 + 3 * 4. An entry is a byte that is
    // 0 when used, followed by the 16-bit number of the first cluster: 0 for symbol 5 and 1 for
    // symbol 6. Symbol 7 at 64 + 3 * 6 is still empty.
    EXPECT_EQ(b[64 + 3 * 4], 0);
    EXPECT_EQ(ReadLeU16(b.data() + 64 + 3 * 4 + 1), 0u);
    EXPECT_EQ(ReadLeU16(b.data() + 64 + 3 * 5 + 1), 1u);
    EXPECT_EQ(b[64 + 3 * 6], 0xFF);
    // Symbol 5 again: a new chain, and its old cluster is free.
    ASSERT_EQ(WriteSymbol(path, 5, &list, false), 1);
    b = ReadFileBytes(path);
    // The rewrite takes cluster 2 although symbol 5 already owned cluster 0. Link word 0 goes back
    // to 0xFFFF, free, and link word 2 becomes 0xFFFE, the end of a chain.
    EXPECT_EQ(ReadLeU16(b.data() + 64 + 3 * 4 + 1), 2u);
    EXPECT_EQ(ReadLeU16(b.data() + 30064), 0xFFFFu);
    EXPECT_EQ(ReadLeU16(b.data() + 30064 + 4), 0xFFFEu);

    // The stream: the 640-byte block, the record and the check byte.
    const BYTE* stream = b.data() + 90064 + 2048 * 2;
    EXPECT_EQ(ReadLeU16(stream), 5u);
    EXPECT_EQ(ReadLeU32(stream + 2), 1u);
    EXPECT_EQ(stream[640], kRecPoint);
    BYTE sum = 0;
    // The check byte is the sum modulo 256 over the symbol block and the records together: 640
    // bytes plus one 31-byte point, with the sum itself in byte 671.
    for (int i = 0; i < 640 + 31; ++i)
        sum = static_cast<BYTE>(sum + stream[i]);
    EXPECT_EQ(stream[640 + 31], sum);
}

// Only a drawing page turns a far pen move and segment into one long line;
// a symbol keeps both records.
TEST_F(FileRWLibrary, ASymbolKeepsAFarSegmentAsTwoRecords)
{
    const std::wstring path = Path("long.STL");
    ListHolder list;
    list.Add<LineRecord>(kRecPenMove);
    auto& segment = list.Add<LineRecord>(kRecLine);
    // The same distance that makes the page writer join a pen move and a segment into one long
    // line, so a join here would show as a record count of 1.
    segment.x = 40000;
    segment.lineEtc = 1;
    ASSERT_EQ(WriteSymbol(path, 1, &list, true), 1) << writer.LastError().GetString();
    const std::vector<BYTE> b = ReadFileBytes(path);
    const BYTE* stream = b.data() + 90064;
    EXPECT_EQ(ReadLeU32(stream + 2), 2u);
    EXPECT_EQ(stream[640], kRecPenMove);
    EXPECT_EQ(stream[640 + 32], kRecLine);
    EXPECT_EQ(ReadLeDouble(stream + 640 + 32 + 14), 40000.0);
}

TEST_F(FileRWLibrary, NumbersOutsideTheLibraryAreRefusedAndWriteNothing)
{
    const std::wstring path = Path("numbers.STL");
    ASSERT_EQ(WriteSymbol(path, 1, nullptr, true), 1);
    const std::vector<BYTE> before = ReadFileBytes(path);
    // Zero, a negative number and one past the capacity of 9999. A number below 1 would point in
    // front of the index, so it has to be refused before an offset is computed from it.
    for (short number : {short(0), short(-3), short(10000)}) {
        EXPECT_EQ(WriteSymbol(path, number, nullptr, false), 0) << number;
        EXPECT_EQ(ReadFileBytes(path), before) << number;
    }
    // Above the capacity that readers accept.
    library.capacity = 100;
    const std::wstring small = Path("small.STL");
    // The capacity itself is still a valid number; 101 is the first one refused. The index table
    // keeps its 30000 bytes here, so the refusal comes from the capacity and not from a lack of
    // index room.
    ASSERT_EQ(WriteSymbol(small, 100, nullptr, true), 1);
    const std::vector<BYTE> smallBefore = ReadFileBytes(small);
    EXPECT_EQ(WriteSymbol(small, 101, nullptr, false), 0);
    EXPECT_EQ(ReadFileBytes(small), smallBefore);
}

TEST_F(FileRWLibrary, AFullLibraryIsLeftByteIdentical)
{
    // Three clusters: the symbol needs four, so not one may be written.
    library.clusterCount = 3;
    library.dataOffset = 30064 + 6;
    const std::wstring path = Path("full.STL");
    ASSERT_EQ(WriteSymbol(path, 1, nullptr, true), 1);
    const std::vector<BYTE> before = ReadFileBytes(path);
    ListHolder list;
    auto& block = list.Add<ByteBlockRecord>(kRecByteBlock);
    // The stream is 640 + (14 + 4 + 7000 + 1) + 1 = 7660 bytes. Three clusters of 2048 hold 6144,
    // so a fourth would be needed. Symbol 1 without records takes 641 bytes, one cluster, and
    // leaves two free.
    block.byteCount = 7000;
    block.bytes = new BYTE[7000]();
    EXPECT_EQ(WriteSymbol(path, 2, &list, false), 0);
    EXPECT_EQ(ReadFileBytes(path), before);
    // Its own cluster and the two free ones are not enough either.
    EXPECT_EQ(WriteSymbol(path, 1, &list, false), 0);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_TRUE(writer.DataAreaFull());
    EXPECT_FALSE(fs::exists(m_dir / "full.STL.kvjournal")) << "no save may stay behind";
}

TEST_F(FileRWLibrary, ASymbolOfAFullLibraryIsRewrittenIntoItsOwnClusters)
{
    // Three clusters, each symbol takes one: the library is full.
    library.clusterCount = 3;
    // One point makes a stream of 640 + 31 + 1 = 672 bytes and two points make 703, so either
    // version of a symbol fits one cluster of 1024.
    library.clusterLength = 1024;
    library.dataOffset = 30064 + 6;
    const std::wstring path = Path("own.STL");
    ListHolder one;
    one.Add<PointRecord>(kRecPoint);
    ASSERT_EQ(WriteSymbol(path, 1, &one, true), 1) << writer.LastError().GetString();
    ASSERT_EQ(WriteSymbol(path, 2, &one, false), 1);
    ASSERT_EQ(WriteSymbol(path, 3, &one, false), 1);
    EXPECT_EQ(WriteSymbol(path, 4, &one, false), 0);
    EXPECT_TRUE(writer.DataAreaFull());

    // Symbol 2 edited: two points now, still one cluster, its own.
    ListHolder two;
    two.Add<PointRecord>(kRecPoint);
    two.Add<PointRecord>(kRecPoint);
    ASSERT_EQ(WriteSymbol(path, 2, &two, false), 1) << writer.LastError().GetString();
    // The flag describes the latest write: the refused symbol 4 set it and this success clears it.
    EXPECT_FALSE(writer.DataAreaFull());
    std::vector<BYTE> b = ReadFileBytes(path);
    // Symbol 2 still starts at cluster 1, and that cluster's link still ends the chain. With no
    // free cluster, the new stream went over the old one instead of into a fresh chain.
    EXPECT_EQ(ReadLeU16(b.data() + 64 + 3 * 1 + 1), 1u);
    EXPECT_EQ(ReadLeU16(b.data() + 30064 + 2), 0xFFFEu);
    const BYTE* stream = b.data() + 30070 + 1024;
    EXPECT_EQ(ReadLeU16(stream), 2u);
    EXPECT_EQ(ReadLeU32(stream + 2), 2u);
    // The other symbols are untouched.
    EXPECT_EQ(ReadLeU32(b.data() + 30070 + 2), 1u);
    // Symbols 1 and 3 sit in clusters 0 and 2, on both sides of the rewritten one, and still
    // report one record each.
    EXPECT_EQ(ReadLeU32(b.data() + 30070 + 2048 + 2), 1u);
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename(), "own.STL") << "nothing stays beside the library";

    // Grown past its own cluster with none free: refused, the old symbol whole.
    ListHolder big;
    auto& block = big.Add<ByteBlockRecord>(kRecByteBlock);
    // 640 + 3019 + 1 = 3660 bytes need four clusters of 1024, while the symbol owns one and none
    // is free.
    block.byteCount = 3000;
    block.bytes = new BYTE[3000]();
    const std::vector<BYTE> before = ReadFileBytes(path);
    EXPECT_EQ(WriteSymbol(path, 2, &big, false), 0);
    EXPECT_TRUE(writer.DataAreaFull());
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(FileRWLibrary, TheSymbolBlockHoldsItsValuesAndFixedConstants)
{
    symbol.symbolValues[0] = 12.5;
    symbol.symbolValues[1] = -3.0;
    std::wcscpy(symbol.symbolText, L"記号");
    symbol.extraValues[7] = 77;
    symbol.tailByte = 7;
    const std::wstring path = Path("block.STL");
    ASSERT_EQ(WriteSymbol(path, 1, nullptr, true), 1);
    const std::vector<BYTE> b = ReadFileBytes(path);
    const BYTE* s = b.data() + 90064;
    EXPECT_EQ(ReadLeDouble(s + 6), 12.5);
    // Text is stored as 16-bit units whatever the width of wchar_t, so the two characters fill 54
    // to 57 and the terminator is at 58.
    EXPECT_EQ(ReadLeU16(s + 54), u'記');
    EXPECT_EQ(ReadLeU16(s + 58), 0u);
    EXPECT_EQ(ReadLe32(s + 122), 77);
    // The tail byte is written as 0 although the caller set 7. The writer clears it in its own
    // copy, SymHead, and leaves the caller's structure alone.
    EXPECT_EQ(s[126], 0);
    EXPECT_EQ(writer.SymHead.tailByte, 0);
    EXPECT_EQ(symbol.tailByte, 7);  // the caller's structure is not changed
    EXPECT_EQ(s[127], 1);
    EXPECT_EQ(ReadLeDouble(s + 128), 50.0);
    EXPECT_EQ(ReadLeDouble(s + 136), 50.0);
    EXPECT_EQ(ReadLeDouble(s + 144), 100.0);
    EXPECT_EQ(s[152], 2);
    // The first two symbol values are stored twice: near the start of the block, from 6, and again
    // from 153 behind the fixed constants.
    EXPECT_EQ(ReadLeDouble(s + 153), 12.5);
    EXPECT_EQ(ReadLeDouble(s + 161), -3.0);
    EXPECT_EQ(ReadLeU32(s + 2), 0u);
}

// Reuses the library fixture for formats. FmtDataWrite takes a path and no open file, so the
// writer opens and replaces the file itself; a null list stands for no records.
class FileRWFormat : public FileRWLibrary {
protected:
    int WriteFormat(const std::wstring& path, ListHolder* list, reference* ref = nullptr)
    {
        return writer.FmtDataWrite(path.c_str(), &library, list ? list->count : 0, list ? list->head : nullptr,
                                   list ? list->tail : nullptr, &symbol, 0, ref);
    }
};

TEST_F(FileRWFormat, AnEmptyFormatIsItsHeaderAndCheckByte)
{
    const std::wstring path = Path("empty.FTL");
    symbol.symbolNumber = 3;
    std::wcscpy(symbol.symbolText, L"A3");
    ASSERT_EQ(WriteFormat(path, nullptr), 1);
    const std::vector<BYTE> b = ReadFileBytes(path);
    ASSERT_EQ(b.size(), 1025u);
    EXPECT_EQ(std::memcmp(b.data(), "#FTL", 4), 0);
    EXPECT_EQ(ReadLeU16(b.data() + 6), 3u);
    EXPECT_EQ(ReadLeU16(b.data() + 12), u'A');
    EXPECT_EQ(b[53], 1);
    EXPECT_EQ(ReadLeDouble(b.data() + 70), 100.0);
    EXPECT_EQ(ReadLeU32(b.data() + 277), 0x808040u);
    EXPECT_EQ(ReadLeU16(b.data() + 285), 0xFF2Du);  // "Ｍ"
    // The face name begins at 285 with two bytes a character, so 293 is its fifth character and
    // 295 its terminator.
    EXPECT_EQ(ReadLeU16(b.data() + 293), 0x671Du);  // "朝"
    EXPECT_EQ(ReadLeU16(b.data() + 295), 0u);
    EXPECT_EQ(b[317], 128);
    const unsigned values[11] = {113, 400, 70, 510, 70, 110, 690, 40, 150, 470, 70};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(ReadLeU16(b.data() + 318 + 2 * i), values[i]) << i;
    BYTE sum = 0;
    for (int i = 0; i < 1024; ++i)
        sum = static_cast<BYTE>(sum + b[static_cast<std::size_t>(i)]);
    EXPECT_EQ(b[1024], sum);
}

TEST_F(FileRWFormat, FormatByteAndReferenceMark)
{
    const struct {
        short formatByte;
        BYTE stored;
    } bytes[] = {{0, 1}, {3, 4}, {5, 6}, {6, 0}, {8, 2}};
    // The stored byte is one more than the format byte, wrapping at 7: 5 gives 6, 6 gives 0 and 8
    // gives 2.
    for (const auto& c : bytes) {
        symbol.formatByte = c.formatByte;
        ASSERT_EQ(WriteFormat(Path("f.FTL"), nullptr), 1);
        EXPECT_EQ(ReadFileBytes(m_dir / "f.FTL")[52], c.stored) << c.formatByte;
    }
    const struct {
        short m1, m5, m6, m7;
        BYTE mark;
    } marks[] = {{0, 1, 1, 0, 1}, {0, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {1, 0, 0, 1, 1}, {1, 1, 1, 0, 0}, {2, 1, 1, 1, 0}};
    // The mark depends on the first member: with 0 it needs both m5 and m6, with 1 it follows m7,
    // and with 2 it stays 0 even when the others are set.
    for (const auto& c : marks) {
        reference ref{};
        ref.SetMember(0, c.m1);
        ref.SetMember(4, c.m5);
        ref.SetMember(5, c.m6);
        ref.SetMember(6, c.m7);
        // SetMember counts from 0, so m5 is member 4. The members start at 256 with mixed widths:
        // member 2 is a word at 258, member 4 a byte at 262, and member 15 the byte at 275 just
        // before the mark, where -1 reads as 0xFF.
        ref.SetMember(2, 0x1234);
        ref.SetMember(15, -1);
        ASSERT_EQ(WriteFormat(Path("r.FTL"), nullptr, &ref), 1);
        const std::vector<BYTE> b = ReadFileBytes(m_dir / "r.FTL");
        EXPECT_EQ(b[276], c.mark) << c.m1 << c.m5 << c.m6 << c.m7;
        EXPECT_EQ(ReadLeU16(b.data() + 258), 0x1234u);
        EXPECT_EQ(b[256 + 19], 0xFF);
        EXPECT_EQ(b[256 + 4 + 2], static_cast<BYTE>(c.m5));
    }
}

TEST_F(FileRWFormat, RecordsFollowTheHeaderAndARefusalKeepsTheOldFile)
{
    const std::wstring path = Path("records.FTL");
    ListHolder list;
    list.Add<PointRecord>(kRecPoint);
    auto& block = list.Add<ByteBlockRecord>(kRecByteBlock);
    block.byteCount = 3;
    block.bytes = new BYTE[3]{1, 2, 3};
    ASSERT_EQ(WriteFormat(path, &list), 1);
    const std::vector<BYTE> b = ReadFileBytes(path);
    // Header, a 31-byte point, a byte block of 14 + 4 + 3 + 1 = 22 bytes and the final check byte.
    // That last byte sums everything before it, including the check bytes of the records.
    ASSERT_EQ(b.size(), 1024u + 31u + 22u + 1u);
    EXPECT_EQ(ReadLeU32(b.data() + 8), 2u);
    // Unlike the tail byte of a symbol, the record count is also set in the caller's structure.
    EXPECT_EQ(symbol.recordCount, 2u);
    EXPECT_EQ(b[1024], kRecPoint);
    EXPECT_EQ(b[1024 + 31], kRecObjectFrame);
    BYTE sum = 0;
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        sum = static_cast<BYTE>(sum + b[i]);
    EXPECT_EQ(b.back(), sum);

    ListHolder refused;
    refused.Add<PointRecord>(kRecPoint);
    // The refused record comes second, after a valid point, so the old file survives only if
    // nothing replaces it before the whole list has been encoded.
    refused.Add<entity>(kRecGroup);
    EXPECT_EQ(WriteFormat(path, &refused), 0);
    EXPECT_EQ(ReadFileBytes(path), b);
    EXPECT_NE(writer.LastError().Find(L"type 110"), -1);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

}  // namespace
