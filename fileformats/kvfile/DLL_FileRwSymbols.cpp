// The symbol and sign-symbol library members of the file library object.
// A symbol file is a drawing container behind a 64-byte header: its index
// takes the place of the page table, and symbol n lives under entry n - 1.

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/kvfile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The k constants below lay out a new library back to back: with the 64-byte header, the index
// starts at 64, its 10000 three-byte entries end at 30064 where the cluster table starts, and
// 30000 two-byte entries later the data area starts at 90064. Changing one size moves everything
// after it.
constexpr int kIndexEntries = 10000;
constexpr int kHighestSymbol = 9999;
constexpr int kNewIndexPos = kSymbolHeaderSize;
constexpr int kNewFatPos = kNewIndexPos + 3 * kIndexEntries;
constexpr int kNewFatEntries = 30000;
constexpr int kNewDataPos = kNewFatPos + 2 * kNewFatEntries;
constexpr int kKindSymbols = 2;
constexpr int kKindSignSymbols = 6;

// The container addresses page p at table + 3p; entry n - 1 of the index is
// that address when the table starts one entry before the index.
DrawingGeometry SymbolGeometry(const SymbolHeader& h)
{
    DrawingGeometry g;
    // With the index at 64 the table position becomes 61, so symbol 1 is looked up at 61 + 3 = 64,
    // the first index entry. An offset below 3 leaves no room for that shift and is passed on as
    // -1.
    g.pageTablePos = h.indexOffset >= 3 ? h.indexOffset - 3 : -1;
    g.fatPos = h.fatOffset;
    g.dataPos = h.dataOffset;
    // A header may claim more symbols than the index can hold; the container is never told of more
    // than 10000.
    g.pageCapacity = std::min<int>(h.capacity, kIndexEntries);
    g.fatCount = h.clusterCount;
    g.clusterLength = h.clusterLength;
    return g;
}

// Narrows at most four characters of the wide tag so that IsKorvaneData can judge it like a tag
// read from a file. A character outside ASCII becomes '?', and the fifth byte stays zero to end
// the string.
int KindOfTag(const wchar_t* tag)
{
    char bytes[5] = {};
    for (int i = 0; i < 4 && tag[i]; ++i)
        bytes[i] = tag[i] < 128 ? static_cast<char>(tag[i]) : '?';
    return CDLL_FileRw::IsKorvaneData(bytes);
}

}  // namespace

// --- Header and information blocks ---

void CDLL_FileRw::TakeSymbolGeometry()
{
    // Here PageTablePos is the index offset itself, without the three-byte shift that
    // SymbolGeometry applies for the container. ReadSymbolOf takes DataPos and ClusterLength from
    // these members, so they must be refreshed with each header read.
    PageTablePos = SymbolFileHeader.indexOffset;
    FatPos = SymbolFileHeader.fatOffset;
    DataPos = SymbolFileHeader.dataOffset;
    PageCapacity = SymbolFileHeader.capacity;
    FatCount = SymbolFileHeader.clusterCount;
    ClusterLength = SymbolFileHeader.clusterLength;
}

void CDLL_FileRw::SymbolHeaderWSet(BYTE* buffer)
{
    EncodeSymbolHeader(SymbolFileHeader, buffer);
}

void CDLL_FileRw::SymHeaderRSet(const BYTE* block)
{
    DecodeSymbolHeader(block, SymbolFileHeader);
}

// Loads the header into SymbolFileHeader and the layout members together. On a short read neither
// is touched, and the previous file's values remain.
int CDLL_FileRw::SymbolHeaderRead(CDrawingFile& file)
{
    BYTE block[kSymbolHeaderSize];
    if (file.ReadAt(0, block, kSymbolHeaderSize) != kSymbolHeaderSize)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_HEADER_BLOCK_CANNOT_BE_READ));
    SymHeaderRSet(block);
    TakeSymbolGeometry();
    return 1;
}

int CDLL_FileRw::SymbolHeaderRead(CFile& file)
{
    CDrawingFile f(file);
    return SymbolHeaderRead(f);
}

// Decodes the block that ClusterBuffer points at, which the caller must have set together with its
// length. Returns the number of bytes used, or 0 when there is no buffer or it is too short.
int CDLL_FileRw::SymbolInfoSet()
{
    if (!ClusterBuffer || ClusterBufferLength < kSymbolInfoSize)
        return 0;
    // The format byte survives the decoding: whatever the caller put there beforehand is restored
    // afterwards.
    const short formatByte = SymbolInfo.formatByte;
    DecodeSymbolInfo(ClusterBuffer, SymbolInfo);
    SymbolInfo.formatByte = formatByte;
    return kSymbolInfoSize;
}

int CDLL_FileRw::SymbolInfoWSet()
{
    if (!ClusterBuffer || ClusterBufferLength < kSymbolInfoSize)
        return 0;
    return EncodeSymbolInfo(SymbolInfo, ClusterBuffer) ? 1 : 0;
}

int CDLL_FileRw::SignSymbolInfoSet()
{
    if (!ClusterBuffer || ClusterBufferLength < kSymbolInfoSize)
        return 0;
    DecodeSignSymbolInfo(ClusterBuffer, SignSymbolInfo);
    return kSymbolInfoSize;
}

int CDLL_FileRw::SignSymbolInfoWSet()
{
    if (!ClusterBuffer || ClusterBufferLength < kSymbolInfoSize)
        return 0;
    return EncodeSignSymbolInfo(SignSymbolInfo, ClusterBuffer) ? 1 : 0;
}

// --- Creating ---

int CDLL_FileRw::SymbolDataCreate(const wchar_t* path, SymbolHeader* header)
{
    FileError.Empty();
    if (!path || !header)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NO_PATH_OR_HEADER));
    const int kind = KindOfTag(header->tag);
    if (kind != kKindSymbols && kind != kKindSignSymbols)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_FILE_TAG_SMB_OR_SSG));
    // The tables written are fixed; a header that places them elsewhere
    // would make the file unreadable from the start.
    if (header->indexOffset != kNewIndexPos || header->fatOffset != kNewFatPos || header->dataOffset != kNewDataPos
        || header->clusterCount != kNewFatEntries || header->clusterLength < kMinClusterLength
        || header->clusterLength > kMaxClusterLength || header->capacity < 1)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_DOES_NOT_DESCRIBE_NEW_SYMBOL_FILE));
    // The header is taken over only after every check has passed, so a refused one leaves
    // SymbolFileHeader as it was.
    SymbolFileHeader = *header;
    // The image ends where the data area begins, so a new library holds no clusters yet. Index and
    // cluster table are filled with 0xFF bytes, and the header is then written over the start of
    // that fill.
    std::vector<BYTE> bytes(kNewDataPos, 0xFF);
    SymbolHeaderWSet(bytes.data());
    return WriteWholeFile(path, bytes);
}

int CDLL_FileRw::WriteWholeFile(const wchar_t* path, const std::vector<BYTE>& bytes)
{
    // NotWritten leaves the switch and shares the final return, so any outcome other than Done
    // ends in a failure with its own message.
    switch (CDrawingFile::ReplaceWhole(path, bytes.data(), static_cast<int>(bytes.size()))) {
    case CDrawingFile::Replaced::Done: return 1;
    case CDrawingFile::Replaced::NotCreated:
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_CREATED));
    case CDrawingFile::Replaced::NotWritten: break;
    }
    return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_WRITTEN));
}

// --- Reading ---

void CDLL_FileRw::ResetReadModes()
{
    // Clears the modes left by an earlier read, which would otherwise carry over into the next
    // DataReadLoop. A caller that needs one of them sets it after this call.
    ContiguousRead = 0;
    MarkOption = 0;
    SequentialRead = 0;
    SymbolRead = 0;
}

namespace {

CString NotOfKind(int kind)
{
    return KvLibraryText(L"KVFILE", kind == kKindSymbols ? IDS_KVFILE_NOT_SYMBOL_FILE : IDS_KVFILE_NOT_SIGN_SYMBOL_FILE);
}

}  // namespace

// Follows one symbol from its index entry through its cluster chain to its records. Each stage
// relies on the one before: the header gives the geometry, the geometry the first cluster, and the
// cluster table the rest of the chain. The number is checked against both the file's capacity and
// the index size before any lookup.
int CDLL_FileRw::ReadSymbolOf(CDrawingFile& file, int kind, int number, int option)
{
    CheckSumMismatch = 0;
    StartRecordList();
    if (!SymbolHeaderRead(file))
        return 0;
    if (number < 1 || number > SymbolFileHeader.capacity || number > kIndexEntries)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_NUMBER_OUTSIDE_CAPACITY));
    CDrawingContainer container(file);
    container.SetGeometry(SymbolGeometry(SymbolFileHeader));
    if (!container.CheckGeometry())
        return Failed(container.LastError());
    // A negative start cluster means that the number is in range but no symbol is stored under it.
    const long first = container.StartCluster(number);
    if (first < 0)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_DOES_NOT_EXIST));
    std::vector<int> clusters;
    if (!container.LoadFat() || !container.Chain(first, clusters))
        return Failed(container.LastError());
    CPageStream stream;
    if (!stream.OpenChain(file, DataPos, ClusterLength, std::move(clusters)))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_FIRST_CLUSTER_CANNOT_BE_READ));
    // Reading the information block first also moves the stream on, so DataReadLoop starts at the
    // first record.
    BYTE block[kSymbolInfoSize];
    if (!stream.Read(block, kSymbolInfoSize))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_INFORMATION_BLOCK_CANNOT_BE_READ));
    // ClusterBuffer borrows a local array for the decoding only. It must be cleared before this
    // method returns, or the member would point at a dead stack frame.
    ClusterBuffer = block;
    ClusterBufferLength = kSymbolInfoSize;
    DWORD count = 0;
    if (kind == kKindSymbols) {
        // SymbolInfoSet keeps the format byte it finds, so without this reset the value of an
        // earlier symbol would show up in this one.
        SymbolInfo.formatByte = 0;
        SymbolInfoSet();
        count = SymbolInfo.recordCount;
    } else {
        SignSymbolInfoSet();
        count = SignSymbolInfo.recordCount;
    }
    ClusterBuffer = nullptr;
    ClusterBufferLength = 0;
    ResetReadModes();
    // Set after ResetReadModes, which clears it, and dropped again right after the loop so that
    // later reads do not run in symbol mode.
    SymbolRead = kind == kKindSymbols ? 1 : 0;
    const int result = DataReadLoop(stream, count, option);
    SymbolRead = 0;
    return result;
}

// Empties the record list and the error text first, so a failed read does not leave the records of
// an earlier one behind. The requested kind only chooses the error message; the tag in the file
// decides how the symbol is decoded.
int CDLL_FileRw::ReadSymbolFile(CDrawingFile& file, int kind, int number, int option)
{
    RecordCount = 0;
    StartRecordList();
    FileError.Empty();
    char tag[5] = {};
    if (file.ReadAt(0, tag, 4) != 4)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_FILE_FAMILY));
    // Either library is read by its own kind: a symbol read of a
    // sign-symbol file decodes the sign-symbol block, and the symbol block
    // handed back is not one from the file (the reverse alike).
    const int fileKind = IsKorvaneData(tag);
    if (fileKind != kKindSymbols && fileKind != kKindSignSymbols)
        return Failed(NotOfKind(kind));
    return ReadSymbolOf(file, fileKind, number, option);
}

int CDLL_FileRw::ReadSymbolPath(const wchar_t* path, int kind, int number, int option)
{
    CDrawingFile file;
    if (!path || !file.OpenRead(FileNameCheck(path)))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_OPENED));
    return ReadSymbolFile(file, kind, number, option);
}

namespace {

// What every symbol read hands back last: the file's header, the symbol's
// information block and the count of records read.
template <typename Info>
int HandSymbolReadOut(const CDLL_FileRw& rw, SymbolHeader* header, Info* info, const Info& read, unsigned& count)
{
    // Header and information block are optional for the caller, the count is not. This runs only
    // after a successful read, so a failed one leaves the caller's variables unchanged.
    if (header)
        *header = rw.SymbolFileHeader;
    if (info)
        *info = read;
    count = rw.RecordCount;
    return 1;
}

}  // namespace

int CDLL_FileRw::SymDataRead(const wchar_t* path, SymbolHeader* header, short number, unsigned& count,
                             SymHeader* info, int option)
{
    if (!ReadSymbolPath(path, kKindSymbols, number, option))
        return 0;
    return HandSymbolReadOut(*this, header, info, SymbolInfo, count);
}

int CDLL_FileRw::OpenedSymDataRead(CFile& file, SymbolHeader* header, short number, unsigned& count,
                                   SymHeader* info, int option)
{
    // Wraps a file the caller has already opened; from here on the read is the same as the one by
    // path.
    CDrawingFile f(file);
    if (!ReadSymbolFile(f, kKindSymbols, number, option))
        return 0;
    return HandSymbolReadOut(*this, header, info, SymbolInfo, count);
}

int CDLL_FileRw::SignSymDataRead(const wchar_t* path, SymbolHeader* header, short number, unsigned& count,
                                 SignSymHeader* info, int option)
{
    if (!ReadSymbolPath(path, kKindSignSymbols, number, option))
        return 0;
    return HandSymbolReadOut(*this, header, info, SignSymbolInfo, count);
}

// --- Writing ---

int CDLL_FileRw::WriteSymbolWork(CDrawingFile& file, int kind, short number, const std::vector<BYTE>& stream)
{
    // Writing is stricter than reading: the file's tag must match the requested kind exactly, so a
    // sign symbol cannot be put into a symbol library.
    char tag[5] = {};
    if (file.ReadAt(0, tag, 4) != 4 || IsKorvaneData(tag) != kind)
        return Failed(NotOfKind(kind));
    // From here SymbolFileHeader is the header found in the file. For an existing library, the
    // header passed in by the caller has no influence on the layout.
    if (!SymbolHeaderRead(file))
        return 0;
    // The readers refuse a number beyond the capacity, so it is never written.
    if (number > SymbolFileHeader.capacity)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_NUMBER_BEYOND_FILE_CAPACITY));
    CDrawingContainer container(file);
    container.SetGeometry(SymbolGeometry(SymbolFileHeader));
    if (!container.CheckGeometry())
        return Failed(container.LastError());
    if (!container.LoadFat())
        return Failed(container.LastError());
    if (!container.WritePage(number, stream))
        return Failed(container.LastError());
    if (!file.Flush())
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_FILE_CANNOT_BE_WRITTEN));
    // The container and its table end with this call, so the object keeps a copy of its own,
    // replaced only after the symbol has been written and flushed.
    delete[] FatTable;
    FatTable = new WORD[container.Fat().size()];
    std::copy(container.Fat().begin(), container.Fat().end(), FatTable);
    return 1;
}

int CDLL_FileRw::WriteSymbolStream(const wchar_t* path, SymbolHeader* header, int kind, short number,
                                   const std::vector<BYTE>& stream)
{
    const CString target = FileNameCheck(path);
    // Written into a copy beside the library that replaces it when
    // complete: a failed write leaves the library whole.
    const CString temp = CDrawingFile::TempPathBeside(target);
    // An existing library is copied with all its symbols and the caller's header is not used. Only
    // when there is none does that header create a new, empty library under the temporary name.
    if (CDrawingFile::Exists(target)) {
        if (!CDrawingFile::CopyWhole(target, temp))
            return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_FILE_CANNOT_BE_COPIED_FOR_WRITING));
    } else if (!SymbolDataCreate(temp, header)) {
        return 0;
    }
    CDrawingFile file;
    int result = 0;
    if (file.OpenReadWrite(temp))
        result = WriteSymbolWork(file, kind, number, stream);
    else
        Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_FILE_CANNOT_BE_OPENED_FOR_WRITING));
    // The copy is closed before it takes the target's place, and a failing close counts as a
    // failed write even if every earlier step succeeded.
    const bool closed = file.Close();
    if (result && closed && CDrawingFile::ReplaceWith(temp, target))
        return 1;
    CDrawingFile::Remove(temp);
    // When result is 0 the step that failed has already set the error text, so only a failed close
    // or replacement gets a message here.
    return result ? Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_FILE_CANNOT_BE_REPLACED)) : 0;
}

namespace {

bool IsWritableNumber(short number)
{
    // Numbers run from 1 to 9999 for writing, although the index has 10000 entries and a read
    // accepts number 10000 if the capacity allows it.
    return number >= 1 && number <= kHighestSymbol;
}

}  // namespace

int CDLL_FileRw::StartSymbolWrite(const wchar_t* path, const SymbolHeader* header, const void* info, short number)
{
    // Shared entry check of the symbol writers; it runs before any record is encoded or file
    // opened. The information block comes as an untyped pointer because the two kinds use
    // different structures and only its presence matters here.
    FileError.Empty();
    if (!path || !header || !info)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NO_PATH_HEADER_OR_INFORMATION_BLOCK));
    // Refused, not reported as written: a success that wrote nothing would
    // leave the caller believing the symbol stored.
    if (!IsWritableNumber(number))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_NUMBER_OUTSIDE_1_9999));
    return 1;
}

int CDLL_FileRw::EncodeRecordList(entity* head, entity* tail, unsigned count, std::vector<BYTE>& records,
                                  DWORD& written)
{
    // The caller's list becomes the object's own list and is repaired before it is encoded. The
    // count only tells an empty symbol from a filled one: with 0 nothing is encoded, otherwise the
    // list itself is walked and written reports the number of records.
    RecordHead = head;
    RecordTail = tail;
    CRecordWriter::RepairForWriting(head);
    CRecordWriter writer(records);
    written = 0;
    if (count != 0 && !writer.DataWriteLoop(head, written))
        return Failed(writer.LastError());
    return 1;
}

void CDLL_FileRw::AppendRecordsAndCheck(std::vector<BYTE>& stream, const std::vector<BYTE>& records)
{
    stream.insert(stream.end(), records.begin(), records.end());
    // The check byte covers everything before it, information block and records alike, so it must
    // be computed last. Any byte changed or added afterwards would no longer match it.
    stream.push_back(GetDataSumcheck(stream.data(), static_cast<int>(stream.size())));
}

int CDLL_FileRw::WriteSymbolEntry(const wchar_t* path, SymbolHeader* header, short number, const SymHeader& info,
                                  const std::vector<BYTE>& records, DWORD written)
{
    SymbolInfo = info;
    // The number of records actually encoded replaces the caller's figure, because ReadSymbolOf
    // hands this field to DataReadLoop as the count to expect. The change is made in the member
    // copy, not in the caller's block.
    SymbolInfo.recordCount = written;
    std::vector<BYTE> stream(kSymbolInfoSize);
    // Encoding fails when a text cannot be expressed in code page 932. Nothing has been written to
    // disk at this point, so the library stays untouched.
    if (!EncodeSymbolInfo(SymbolInfo, stream.data()))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_TEXT_HAS_CHARACTER_CODE_PAGE_932));
    AppendRecordsAndCheck(stream, records);
    return WriteSymbolStream(path, header, kKindSymbols, number, stream);
}

int CDLL_FileRw::SymDataWrite(const wchar_t* path, SymbolHeader* header, short number, unsigned count, entity* head,
                              entity* tail, SymHeader* info, int)
{
    if (!StartSymbolWrite(path, header, info, number))
        return 0;
    // The records are encoded completely in memory first; a record that cannot be encoded stops
    // the write before any file is copied or created.
    std::vector<BYTE> records;
    DWORD written = 0;
    if (!EncodeRecordList(head, tail, count, records, written))
        return 0;
    return WriteSymbolEntry(path, header, number, *info, records, written);
}

int CDLL_FileRw::SignSymDataWrite(const wchar_t* path, SymbolHeader* header, short number, unsigned count,
                                  entity* head, entity* tail, SignSymHeader* info, int)
{
    if (!StartSymbolWrite(path, header, info, number))
        return 0;
    std::vector<BYTE> records;
    DWORD written = 0;
    if (!EncodeRecordList(head, tail, count, records, written))
        return 0;
    // Same sequence as WriteSymbolEntry, but with the sign-symbol block: copy, set the true record
    // count, encode, then append records and check byte.
    SignSymbolInfo = *info;
    SignSymbolInfo.recordCount = written;
    std::vector<BYTE> stream(kSymbolInfoSize);
    if (!EncodeSignSymbolInfo(SignSymbolInfo, stream.data()))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SIGN_TEXT_HAS_CHARACTER_CODE_PAGE_932));
    AppendRecordsAndCheck(stream, records);
    return WriteSymbolStream(path, header, kKindSignSymbols, number, stream);
}

int CDLL_FileRw::SymbolKaDataWrite(const wchar_t* path, SymbolHeader* header, short number, unsigned count,
                                   search* selection, SymHeader* info)
{
    if (!StartSymbolWrite(path, header, info, number))
        return 0;
    std::vector<BYTE> records;
    CRecordWriter writer(records);
    DWORD written = 0;
    // The loop takes a signed count, so larger values are capped: 3000000000 becomes 2147483647
    // instead of turning negative.
    const int n = count > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    // The records come from a selection rather than a linked list, so this method leaves
    // RecordHead and RecordTail alone. From here on the symbol is stored exactly as SymDataWrite
    // does it.
    if (!writer.SearchDataWriteLoop(selection, n, written))
        return Failed(writer.LastError());
    return WriteSymbolEntry(path, header, number, *info, records, written);
}
