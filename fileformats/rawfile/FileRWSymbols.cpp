// Symbol libraries (#STL) and format files (#FTL) of the second family.
#include "fileformats/rawfile/FileRW.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/SaveJournal.h"
#include "fileformats/rawfile/Utf16Fields.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LibraryText.h"
#include "platform/core/files/File.h"
#include "resources/ids/rawfile.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

namespace {

// The index fills the 30000 bytes from 64 up to the FAT, three bytes to a symbol. Symbol 1 lies at
// 64 and symbol 9999 at 64 + 3 * 9998 = 30058, so the highest number still fits.
constexpr int kIndexAt = 64;
constexpr int kFatAt = 64 + 30000;
// Values of the two blocks that every writer stores as they are.
constexpr std::uint16_t kFormatValues[11] = {113, 400, 70, 510, 70, 110, 690, 40, 150, 470, 70};
constexpr std::uint32_t kFormatColour = 0x808040;
constexpr BYTE kFormatCharSet = 128;
constexpr wchar_t kFormatFace[] = L"ＭＳ 明朝";

// The reference area: where each member lies and whether it is a byte.
struct ReferenceSlot {
    // Offset from byte 256 of the format header. The sixteen slots fill 20 bytes without a gap, so
    // the byte at 276 that FmtHeaderWSet derives from them follows directly.
    int at;
    bool wide;
};
constexpr ReferenceSlot kReferenceSlots[16] = {{0, false},  {1, false},  {2, true},   {4, true},
                                               {6, false},  {7, false},  {8, false},  {9, false},
                                               {10, false}, {11, false}, {12, true},  {14, true},
                                               {16, false}, {17, false}, {18, false}, {19, false}};

}  // namespace

// Lays SymbolHead out little-endian at fixed offsets that SymHeaderRSet reads back, so a change
// here needs the same change there. The memset leaves the bytes from 26 on as zero.
void CFileRW::SymbolHeaderWSet(unsigned char* b)
{
    const SymbolHeader& h = SymbolHead;
    std::memset(b, 0, kSymbolHeaderSize);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<BYTE>(h.tag[i]);
    WriteLe16(b + 4, h.revision);
    WriteLe32(b + 6, static_cast<std::uint32_t>(h.indexOffset));
    WriteLe32(b + 10, static_cast<std::uint32_t>(h.fatOffset));
    WriteLe32(b + 14, static_cast<std::uint32_t>(h.dataOffset));
    WriteLe16(b + 18, h.capacity);
    WriteLe32(b + 20, static_cast<std::uint32_t>(h.clusterCount));
    WriteLe16(b + 24, h.clusterLength);
}

void CFileRW::SymHeaderRSet(const unsigned char* b)
{
    SymbolHeader& h = SymbolHead;
    for (int i = 0; i < 4; ++i)
        h.tag[i] = b[i];
    // The file holds four tag bytes and no terminator; the fifth element makes the widened tag a
    // proper string.
    h.tag[4] = 0;
    h.revision = b[4];
    h.indexOffset = ReadLe32(b + 6);
    h.fatOffset = ReadLe32(b + 10);
    h.dataOffset = ReadLe32(b + 14);
    h.capacity = ReadLe16(b + 18);
    h.clusterCount = ReadLe32(b + 20);
    h.clusterLength = ReadLe16(b + 24);
}

// Reads from the file's current position, so the caller has to seek to the start first. The tag is
// not judged here; SymDataWrite does that. The table positions are copied into the members that
// WriteSymbolWork builds its geometry from.
int CFileRW::SymbolHeaderRead(CFile& file)
{
    BYTE block[kSymbolHeaderSize];
    UINT got = 0;
    try {
        // Read may deliver fewer bytes than asked for, so it is repeated until the header is
        // whole. A count of 0 means the file has ended, and the length test below then refuses the
        // short header.
        while (got < static_cast<UINT>(kSymbolHeaderSize)) {
            const UINT n = file.Read(block + got, kSymbolHeaderSize - got);
            if (n == 0)
                break;
            got += n;
        }
    } catch (CException* e) {
        e->Delete();
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_LIBRARY_HEADER_CANNOT_BE_READ));
    }
    if (got != static_cast<UINT>(kSymbolHeaderSize))
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_LIBRARY_HEADER_CANNOT_BE_READ_WHOLE));
    SymHeaderRSet(block);
    PageTablePos = SymbolHead.indexOffset;
    FatPos = SymbolHead.fatOffset;
    DataPos = SymbolHead.dataOffset;
    PageCapacity = SymbolHead.capacity;
    FatCount = SymbolHead.clusterCount;
    ClusterLength = SymbolHead.clusterLength;
    return 1;
}

// Takes over the caller's header and stamps the tag on it; the file is written just when create is
// 1. The write goes to the current position, so a new library has to be positioned at its start.
int CFileRW::SymbolDataCreate(CFile& file, const wchar_t*, SymbolHeader* header, int create)
{
    if (!header)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_NO_SYMBOL_LIBRARY_HEADER_GIVEN));
    SymbolHead = *header;
    std::wmemcpy(SymbolHead.tag, L"#STL", 5);
    if (create != 1)
        return 1;
    // The bounds on clusterCount are tested before it is doubled, so the product stays small. With
    // 1000 clusters the data must begin at 30064 + 2000 = 32064, directly behind the FAT's
    // two-byte entries.
    const SymbolHeader& h = SymbolHead;
    // The tables written here must be the ones the header describes.
    if (h.indexOffset != kIndexAt || h.fatOffset != kFatAt || h.clusterCount < 1 || h.clusterCount > kFatEnd
        || h.dataOffset != kFatAt + 2 * h.clusterCount || h.clusterLength < kMinClusterLength
        || h.clusterLength > kMaxClusterLength || h.capacity < 1)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_LIBRARY_HEADER_DOES_NOT_DESCRIBE_TABLES));
    // The image ends where the data area begins. Index and FAT start out as 0xFF bytes, and the
    // header then replaces the first kSymbolHeaderSize of them.
    std::vector<BYTE> bytes(static_cast<std::size_t>(kFatAt + 2 * h.clusterCount), 0xFF);
    SymbolHeaderWSet(bytes.data());
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    } catch (CException* e) {
        e->Delete();
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_LIBRARY_CANNOT_BE_WRITTEN));
    }
    return 1;
}

// Fills the front of the stream buffer from SymHead. WriteSymbolWork calls it after ResetBuffer
// and after setting the record count, and then lets the records start at kSymbolInfoSize.
void CFileRW::SymbolInfoWSet()
{
    BYTE* b = Reserve(0, kSymbolInfoSize);
    SymHeader& s = SymHead;
    std::memset(b, 0, kSymbolInfoSize);
    WriteLe16(b + 0, s.symbolNumber);
    WriteLe32(b + 2, s.recordCount);
    for (int i = 0; i < 6; ++i)
        WriteLeDouble(b + 6 + 8 * i, s.symbolValues[i]);
    WriteUtf16Field(b + 54, 40, s.symbolText);
    for (int i = 0; i < 8; ++i)
        WriteLe32(b + 94 + 4 * i, static_cast<std::uint32_t>(s.extraValues[i]));
    // Values above 4 are stored as 0. Since s refers to SymHead, the member itself changes too: a
    // 5 is 0 afterwards.
    if (s.tailByte > 4)
        s.tailByte = 0;
    b[126] = s.tailByte;
    b[127] = 1;
    WriteLeDouble(b + 128, 50.0);
    WriteLeDouble(b + 136, 50.0);
    WriteLeDouble(b + 144, 100.0);
    b[152] = 2;
    // The first two symbol values are stored a second time here, besides their places at 6 and 14,
    // so both copies have to be written from the same source.
    WriteLeDouble(b + 153, s.symbolValues[0]);
    WriteLeDouble(b + 161, s.symbolValues[1]);
}

// Checks the arguments, creates the tables if asked, then reads the header back from the file and
// stores the symbol by it. What counts from there on is the header in the file: SymbolHeaderRead
// replaces the caller's values taken over by SymbolDataCreate.
int CFileRW::SymDataWrite(CFile& file, const wchar_t* path, SymbolHeader* header, short number, unsigned count,
                          entity* head, entity* tail, SymHeader* symbol, int create)
{
    m_LastError.Empty();
    m_DataAreaFull = false;
    if (!header || !symbol)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_NO_SYMBOL_LIBRARY_HEADER_OR_SYMBOL_INFORMATION));
    // Refused, not reported as written: a success that wrote nothing would
    // leave the caller believing the symbol stored.
    if (number < 1 || number > kHighestSymbolNumber)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_NUMBER_OUTSIDE_1_9999));
    std::vector<wchar_t> cut;
    if (path) {
        // FileNameCheck works on a writable copy with its terminator, so the caller's path stays
        // untouched.
        cut.assign(path, path + std::wcslen(path) + 1);
        FileNameCheck(cut.data());
    }
    if (!SymbolDataCreate(file, cut.empty() ? nullptr : cut.data(), header, create))
        return 0;
    RecordHead = head;
    RecordTail = tail;
    RecordCount = count;
    SymHead = *symbol;
    try {
        // Creating the tables leaves the position behind them, while SymbolHeaderRead starts
        // wherever the file stands.
        file.Seek(0, CFile::begin);
    } catch (CException* e) {
        e->Delete();
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_LIBRARY_CANNOT_BE_READ));
    }
    if (!SymbolHeaderRead(file))
        return 0;
    // The tag now comes from the file, no longer from SymbolDataCreate, so this tells a foreign
    // file before its offsets are used for writing.
    if (std::memcmp(SymbolHead.tag, L"#STL", 4 * sizeof(wchar_t)) != 0)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_FILE_NOT_SYMBOL_LIBRARY_FAMILY));
    if (number > SymbolHead.capacity)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_NUMBER_BEYOND_LIBRARY_CAPACITY));
    return WriteSymbolWork(file, number, count);
}

// Writes the symbol's stream into a new chain, then the FAT, then the index entry, and gives
// leftover old clusters back last. In this order the index does not point to the new chain before
// its FAT has been written.
int CFileRW::WriteSymbolWork(CFile& file, short number, unsigned count)
{
    CDrawingFile library(file);
    CDrawingContainer container(library);
    DrawingGeometry g;
    // Symbol n has index entry n - 1: seen as a page table, the index
    // begins one entry earlier.
    g.pageTablePos = PageTablePos - 3;
    g.fatPos = FatPos;
    g.dataPos = DataPos;
    g.pageCapacity = std::min<int>(kHighestSymbolNumber, PageCapacity);
    g.fatCount = FatCount;
    g.clusterLength = ClusterLength;
    container.SetGeometry(g);
    if (!container.CheckGeometry() || !container.LoadFat()) {
        m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_LIBRARY_DAMAGED, container.LastError().GetString());
        return 0;
    }
    m_Container = &container;
    // Read before the index entry is replaced, as the old chain cannot be found through the index
    // afterwards. A negative value means there is no old chain to reuse.
    const long oldFirst = container.StartCluster(number);
    // Taken before the new chain is allocated (see ReleaseClusters). Free
    // clusters first, so the old symbol stays whole until the index
    // switches; its own clusters when none are free, so that a full library
    // can still have a symbol rewritten. The library is written in place,
    // so a reused cluster is only overwritten inside a save that a failure
    // rolls back.
    m_Reusable = oldFirst >= 0 ? container.SoundChain(oldFirst) : std::vector<int>();
    m_Reused = 0;
    m_JournalOnReuse = true;
    const int first = TakeCluster();
    int result = 0;
    if (first < 0) {
        result = FailFull(KvLibraryText(L"Rawfile", IDS_RAWFILE_LIBRARY_HAS_NO_FREE_CLUSTER_LEFT_NOTHING));
    } else {
        // The first cluster may already belong to the old symbol. The journal has to exist before
        // DataWriteLoop writes over it, so that the old content can survive a failure.
        if (m_Reused > 0)
            m_Journal = std::make_shared<CSaveJournal>(file);
        ResetBuffer();
        SymHead.recordCount = count;
        SymbolInfoWSet();
        int position = kSymbolInfoSize;
        StreamSum = 0;
        m_StreamKind = StreamKind::Symbol;
        WORD cluster = static_cast<WORD>(first);
        result = DataWriteLoop(file, position, count, cluster);
        if (result) {
            // An entry is a zero byte followed by the start cluster, low byte first: cluster 300
            // gives 0, 44, 1. With the index at 64, the shifted table begins at 61, so symbol 1
            // goes to 61 + 3 = 64.
            BYTE entry[3] = {0, 0, 0};
            WriteLe16(entry + 1, first);
            if (!container.WriteFat() || !library.WriteAt(g.pageTablePos + 3LL * number, entry, 3))
                result = Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_LIBRARY_TABLES_CANNOT_BE_WRITTEN));
            // Old clusters that the new chain did not take are released after the index has
            // switched, which needs a second write of the FAT. Releasing them earlier would give
            // up the old symbol while the index still named it.
            const std::vector<int> unused = UnusedOldClusters();
            if (result && !unused.empty()) {
                container.ReleaseClusters(unused);
                if (!container.WriteFat())
                    result = Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_LIBRARY_TABLES_CANNOT_BE_WRITTEN));
            }
            // Commit comes after both tables, so that stream, FAT and index entry take effect
            // together; the flush follows, because it can only cover what has been passed on.
            if (result && m_Journal && !m_Journal->Commit())
                result = Fail(m_Journal->LastError().GetString());
            if (result && !library.Flush())
                result = Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_SYMBOL_LIBRARY_CANNOT_BE_WRITTEN));
        }
    }
    // Dropped without Commit, the held writes never reach the disk.
    m_Journal.reset();
    // The container is a local object, so m_Container must not outlive this call. The reuse state
    // is cleared as well, or the next save could take clusters of this symbol.
    m_Reusable.clear();
    m_Reused = 0;
    m_JournalOnReuse = false;
    m_Container = nullptr;
    return result;
}

// Fills the header room at the front of the buffer. Without a symbol or a reference, the fields
// belonging to it stay zero from the memset.
void CFileRW::FmtHeaderWSet(SymHeader* symbol, reference* ref)
{
    BYTE* b = Reserve(0, kFormatHeaderSize);
    std::memset(b, 0, kFormatHeaderSize);
    std::memcpy(b, "#FTL", 4);
    if (symbol) {
        WriteLe16(b + 6, symbol->symbolNumber);
        WriteLe32(b + 8, symbol->recordCount);
        WriteUtf16Field(b + 12, 40, symbol->symbolText);
        // The code is turned round at 6: 0 to 5 are stored as 1 to 6, and from 6 on counting
        // restarts at 0, so 6 gives 0 and 7 gives 1.
        const int f = symbol->formatByte;
        b[52] = static_cast<BYTE>(f < 6 ? f + 1 : f - 6);
    }
    b[53] = 1;
    WriteLeDouble(b + 54, 50.0);
    WriteLeDouble(b + 62, 50.0);
    WriteLeDouble(b + 70, 100.0);
    if (ref) {
        short m[16];
        for (int k = 0; k < 16; ++k)
            m[k] = ref->Member(k);
        for (int k = 0; k < 16; ++k) {
            BYTE* at = b + 256 + kReferenceSlots[k].at;
            if (kReferenceSlots[k].wide)
                WriteLe16(at, m[k]);
            else
                *at = static_cast<BYTE>(m[k]);
        }
        // Member 0 selects which members decide. At 0 both 4 and 5 must be set, at 1 member 6
        // alone, and another value gives 0. So member 0 = 0 with 4 set and 5 clear stores 0.
        b[276] = ((m[0] == 0 && m[4] != 0 && m[5] != 0) || (m[0] == 1 && m[6] != 0)) ? 1 : 0;
    }
    WriteLe32(b + 277, kFormatColour);
    WriteUtf16Field(b + 285, 32, kFormatFace, std::size(kFormatFace));
    b[317] = kFormatCharSet;
    for (int i = 0; i < 11; ++i)
        WriteLe16(b + 318 + 2 * i, kFormatValues[i]);
}

// Builds header, records and sum byte in memory and hands them over in one piece. The caller's
// symbol receives the written record count, even when replacing the file fails afterwards.
int CFileRW::FmtDataWrite(const wchar_t* path, SymbolHeader* header, unsigned count, entity* head, entity* tail,
                          SymHeader* symbol, int, reference* ref)
{
    m_LastError.Empty();
    if (!path || !*path || !header || !symbol)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_NO_PATH_HEADER_OR_SYMBOL_INFORMATION_GIVEN));
    SymbolHead = *header;
    RecordHead = head;
    RecordTail = tail;
    ResetBuffer();
    // The whole file is built first; a refused record leaves any old file
    // as it was.
    int p = kFormatHeaderSize;
    // Room for the header is taken first and filled last, because the header carries a count that
    // is known once the records are in the buffer.
    Reserve(0, kFormatHeaderSize);
    // A count of 0 writes no records. Other values do not limit the loop: the list is followed to
    // its end.
    if (count != 0) {
        for (entity* r = head; r; r = r->next) {
            const int ok = r->type == kRecByteBlock ? ByteBlockDataSet(r, p) : DataBufSet(r, p, 1);
            if (!ok)
                return 0;
        }
    }
    // The count says how many records follow, as a reader needs it.
    symbol->recordCount = static_cast<DWORD>(m_WrittenCount);
    RecordCount = symbol->recordCount;
    SymHead = *symbol;
    FmtHeaderWSet(symbol, ref);
    // Cuts the buffer to the bytes in use, so that the sum byte lands directly behind the last
    // record. The sum covers the finished header as well and therefore follows FmtHeaderWSet.
    m_Buffer.resize(static_cast<std::size_t>(p));
    StreamSum = GetDataSumcheck(m_Buffer.data(), p);
    m_Buffer.push_back(StreamSum);

    switch (CDrawingFile::ReplaceWhole(path, m_Buffer.data(), static_cast<int>(m_Buffer.size()))) {
    case CDrawingFile::Replaced::Done: return 1;
    case CDrawingFile::Replaced::NotCreated:
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_FORMAT_FILE_CANNOT_BE_CREATED));
    case CDrawingFile::Replaced::NotWritten: break;
    }
    return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_FORMAT_FILE_CANNOT_BE_WRITTEN));
}
