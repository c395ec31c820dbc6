// The clip, figure and circuit members of the file library object. All
// three hold their records as plain consecutive bytes without a check byte.

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageBlock.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/kvfile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Loads and saves record lists held in clip entries, figure files and circuit files. A read checks
// the tag, decodes the fixed head, opens a contiguous stream behind it and passes the stored
// record count to DecodeRecords, which leaves the list in RecordHead, RecordTail and RecordCount.
// Modes such as ContiguousRead must be set before that call, and ResetReadModes follows it so that
// they do not carry over. A write encodes the records behind an empty head first and fills the
// head in last, because only then is the number of written records known.
constexpr int kFigureKind = 4;
constexpr int kCircuitKind = 5;
constexpr int kClipWindow = 1024;
constexpr int kCircuitWindow = 2048;
// The page information block sits in the circuit head behind the tag and
// "00"; its last bytes do not fit.
constexpr int kCircuitBlockAt = 6;
// Reader and writer both copy exactly this many bytes, so the block ends where the circuit head
// ends and does not reach into the records.
constexpr int kCircuitBlockKept = kCircuitHeadSize - kCircuitBlockAt;

// The result is an int, so a longer file is capped: 3,000,000,000 bytes give 2,147,483,647 and not
// a wrapped negative limit.
int ClampedLength(long long length)
{
    return length > INT_MAX ? INT_MAX : static_cast<int>(length);
}

}  // namespace

// The stream must stand on the first record, and the mode members must already be set, because
// ReaderModes takes them as they are now. After a failure the partly built list is freed and a new
// one started; unlike DataReadLoop, this method hands out no partial list.
int CDLL_FileRw::DecodeRecords(CPageStream& stream, unsigned count, int option)
{
    const RecordReadModes modes = ReaderModes();
    CRecordReader reader(stream, option, modes);
    if (!reader.ReadRecords(count, RecordHead, RecordTail, RecordCount)) {
        FileError = reader.LastError();
        FreeRecordList(RecordHead);
        StartRecordList();
        return 0;
    }
    return 1;
}

// --- Clip entries ---

int CDLL_FileRw::ClipFormatHeaderSet(const BYTE* head, clip_format* entry)
{
    // A null argument gives the same 0 as a head that does not decode, so the result alone does
    // not tell the two apart.
    if (!head || !entry)
        return 0;
    return DecodeClipFormatHead(head, *entry) ? 1 : 0;
}

int CDLL_FileRw::ClipSymbolHeaderSet(const BYTE* head, clip_symbol* entry)
{
    if (!head || !entry)
        return 0;
    return DecodeClipSymbolHead(head, *entry) ? 1 : 0;
}

// Looks an entry up by kind and name, for a symbol by number as well, and loads its records. On
// failure count stays 0, but info and ref are filled as soon as the entry is found and so can hold
// data even when its records then fail.
int CDLL_FileRw::ClipEntryRead(const wchar_t* path, const wchar_t* name, int kind, int number, unsigned& count,
                               SymHeader* info, reference* ref)
{
    count = 0;
    RecordCount = 0;
    StartRecordList();
    FileError.Empty();
    CDrawingFile file;
    if (!path || !name || !file.OpenRead(path))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_OPENED));
    BYTE block[kZbnHeaderSize];
    // The tag is compared directly because IsKorvaneData gives #ZMN and #TPL the same kind as
    // #CLP.
    if (file.ReadAt(0, block, kZbnHeaderSize) != kZbnHeaderSize || std::memcmp(block, "#CLP", 4) != 0)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_CLIP_FILE));
    const long long length = file.Length();
    long long position = ReadLe32(block + kClipAreaPosition);
    // An area that starts exactly at the end of the file passes; the walk then stops at its first
    // step with no such entry.
    if (position < kZbnHeaderSize || position > length)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_CLIP_AREA_LIES_OUTSIDE_FILE));

    // Entries of the other kind are stepped over, so a format stored after
    // symbols is found as well, and so is an entry after one without
    // records: the program walks a clip area entry by entry and reads each
    // by name, and an entry the walk found but this search refused would be
    // lost when the clip file is converted.
    BYTE head[kClipEntryHeadSize];
    // Both stand outside the loop because the decoded head of the matching entry is still needed
    // after it.
    clip_format format{};
    clip_symbol symbol{};
    for (;;) {
        // Having no room for another head is the normal end of the walk, so it is reported as a
        // missing entry and not as damage.
        if (position + kClipEntryHeadSize > length || file.ReadAt(position, head, kClipEntryHeadSize) != kClipEntryHeadSize)
            return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NO_SUCH_ENTRY_IN_CLIP_FILE));
        const long long entryLength = ReadLe32(head);
        // The length counts the head too, so an entry at 5000 with length 4000 puts the next head
        // at 9000. A length of 0 would hold the walk at the same position for ever.
        if (entryLength < kClipEntryHeadSize || position + entryLength > length)
            return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_CLIP_ENTRY_RUNS_OUTSIDE_FILE));
        bool found = false;
        // A head that does not decode is simply no match, and the walk goes on by its length.
        // Names match without regard to case.
        if (kind == kClipFormatEntry && DecodeClipFormatHead(head, format))
            found = CString(format.name).CompareNoCase(name) == 0;
        else if (kind == kClipSymbolEntry && DecodeClipSymbolHead(head, symbol))
            found = symbol.symbolNumber == number && CString(symbol.name).CompareNoCase(name) == 0;
        if (found)
            break;
        position += entryLength;
    }
    const long long entryLength = ReadLe32(head);

    SymHeader found{};
    // Nothing below fills the extra values, so the caller sees -1 in each of them instead of the
    // zeros from the initialisation.
    std::fill(std::begin(found.extraValues), std::end(found.extraValues), -1);
    if (kind == kClipFormatEntry) {
        found.recordCount = static_cast<DWORD>(format.recordCount);
        SetFixed(found.symbolText, format.text);
        found.formatByte = format.formatByte;
        if (ref)
            *ref = format.ref;
    } else {
        found.symbolNumber = static_cast<short>(number);
        found.recordCount = static_cast<DWORD>(symbol.recordCount);
        std::copy(std::begin(symbol.symbolValues), std::end(symbol.symbolValues), found.symbolValues);
        SetFixed(found.symbolText, symbol.text);
    }
    if (info)
        *info = found;

    CPageStream stream;
    // The stream is told where the records start but not where the entry ends, which is why the
    // bytes consumed are compared with the entry length after decoding.
    if (!stream.OpenContiguous(file, position + kClipEntryHeadSize, kClipWindow))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_CLIP_ENTRY_HAS_NO_RECORDS));
    ResetReadModes();
    ContiguousRead = 1;
    SymbolRead = kind == kClipSymbolEntry ? 1 : 0;
    int result = DecodeRecords(stream, found.recordCount, 0);
    ResetReadModes();
    // Records that reach into the next entry mean a damaged count.
    if (result && static_cast<long long>(stream.Consumed()) > entryLength - kClipEntryHeadSize) {
        // DecodeRecords succeeded and kept its list, so the list has to be dropped here: its last
        // records may be made of the next entry's bytes.
        FreeRecordList(RecordHead);
        StartRecordList();
        result = Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_CLIP_ENTRY_RECORDS_RUN_PAST_END));
    }
    if (result)
        count = RecordCount;
    return result;
}

int CDLL_FileRw::ClipFormatRead(const wchar_t* path, const wchar_t* name, unsigned& count, SymHeader* info,
                                reference* ref)
{
    // The search does not look at the number of a format, so 0 is only a filler.
    return ClipEntryRead(path, name, kClipFormatEntry, 0, count, info, ref);
}

int CDLL_FileRw::ClipSymbolRead(const wchar_t* path, const wchar_t* name, int number, unsigned& count,
                                SymHeader* info)
{
    return ClipEntryRead(path, name, kClipSymbolEntry, number, count, info, nullptr);
}

// Writes the entry at position and then moves position behind it; on failure position stays as it
// was. The unnamed count is not used, since the writer counts for itself. For a format, ref must
// point to a reference.
int CDLL_FileRw::ClipEntryWrite(CFile& file, long& position, const wchar_t* name, int kind, int number, entity* head,
                                unsigned, SymHeader& info, const reference* ref)
{
    FileError.Empty();
    if (position < 0)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NEGATIVE_CLIP_POSITION));
    // The whole entry is made before anything is written, and its head
    // counts the records it really holds.
    std::vector<BYTE> bytes(kClipEntryHeadSize);
    CRecordWriter::RepairForWriting(head);
    CRecordWriter writer(bytes);
    DWORD written = 0;
    if (!writer.DataWriteLoop(head, written))
        return Failed(writer.LastError());
    // The room left is found by subtraction because adding first could overflow. With a 32-bit
    // long, an entry of 1000 bytes may start at 2,147,482,647 at the latest. The test before it
    // makes the cast to long fit.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) || position > LONG_MAX - static_cast<long>(bytes.size()))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_CLIP_ENTRY_TOO_LONG));
    const int entryLength = static_cast<int>(bytes.size());
    // The head can be encoded only now, as it carries the final length and the number of records
    // written.
    std::vector<BYTE> headBytes(kClipEntryHeadSize);
    const bool exact = kind == kClipFormatEntry
                           ? EncodeClipFormatHead(entryLength, name, info, *ref, written, headBytes.data())
                           : EncodeClipSymbolHead(entryLength, name, info, number, written, headBytes.data());
    if (!exact)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_ENTRY_TEXT_HAS_CHARACTER_CODE_PAGE_932));
    std::copy(headBytes.begin(), headBytes.end(), bytes.begin());
    CDrawingFile f(file);
    if (!f.WriteAt(position, bytes.data(), entryLength))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_CLIP_ENTRY_CANNOT_BE_WRITTEN));
    // Successive calls with the same position therefore lay entries end to end, which is how
    // ClipEntryRead walks them.
    position += entryLength;
    return 1;
}

int CDLL_FileRw::ClipFormatWrite(CFile& file, long& position, const wchar_t* name, entity* head, unsigned count,
                                 SymHeader& info, reference& ref)
{
    return ClipEntryWrite(file, position, name, kClipFormatEntry, 0, head, count, info, &ref);
}

int CDLL_FileRw::ClipSymbolWrite(CFile& file, long& position, const wchar_t* name, int number, entity* head,
                                 unsigned count, SymHeader& info)
{
    // Accepts -32768 to 32767, the range ClipEntryRead can return in its short symbol number;
    // 40000 is refused.
    if (number < SHRT_MIN || number > SHRT_MAX)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_NUMBER_OUT_RANGE));
    return ClipEntryWrite(file, position, name, kClipSymbolEntry, number, head, count, info, nullptr);
}

// --- Figures ---

void CDLL_FileRw::FigInfoSet(const BYTE* block, ZukeiHeader* header)
{
    if (block && header)
        DecodeFigureHeader(block, *header);
}

// Encodes into the bytes ClusterBuffer points at, so the caller must set that pointer and its
// length first, as FigDataWrite does.
int CDLL_FileRw::FigInfoWSet(ZukeiHeader* header)
{
    if (!header || !ClusterBuffer || ClusterBufferLength < kFigureHeaderSize)
        return 0;
    return EncodeFigureHeader(*header, ClusterBuffer) ? 1 : 0;
}

// The header is filled before the records are decoded, so it holds the file's values even when the
// record read then fails.
int CDLL_FileRw::FigDataRead(const wchar_t* path, ZukeiHeader* header)
{
    RecordCount = 0;
    StartRecordList();
    FileError.Empty();
    CDrawingFile file;
    if (!path || !header || !file.OpenRead(path))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_OPENED));
    BYTE block[kFigureHeaderSize];
    if (file.ReadAt(0, block, kFigureHeaderSize) != kFigureHeaderSize
        || IsKorvaneData(reinterpret_cast<const char*>(block)) != kFigureKind)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_FIGURE_FILE));
    FigInfoSet(block, header);
    CPageStream stream;
    if (!stream.OpenContiguous(file, kFigureHeaderSize, kClipWindow))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FIGURE_HAS_NO_RECORDS));
    ResetReadModes();
    ContiguousRead = 1;
    SequentialRead = 1;
    ByteLimit = ClampedLength(file.Length());
    // The limit is the length of the whole file, so the header's bytes are entered as already
    // consumed to keep both counts on the same base.
    BytesConsumed = kFigureHeaderSize;
    const int result = DecodeRecords(stream, header->recordCount, 0);
    ResetReadModes();
    return result;
}

int CDLL_FileRw::FigDataWrite(const wchar_t* path, ZukeiHeader* header, search* selection, unsigned count)
{
    FileError.Empty();
    if (!path || !header)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NO_PATH_OR_FIGURE_HEADER));
    std::vector<BYTE> bytes(kFigureHeaderSize);
    CRecordWriter writer(bytes);
    DWORD written = 0;
    // The writer takes an int, and a larger count would turn negative if it were only cast.
    const int n = count > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    if (!writer.SearchDataWriteLoop(selection, n, written))
        return Failed(writer.LastError());
    // The header counts what was written: a line goes with its start point,
    // and a line without one is not written at all.
    header->recordCount = written;
    // The front of the local vector is lent to FigInfoWSet. This has to wait until the records are
    // in, because a growing vector moves its bytes, and the pointer is cleared right after,
    // because the vector ends with this method.
    ClusterBuffer = bytes.data();
    ClusterBufferLength = kFigureHeaderSize;
    const int exact = FigInfoWSet(header);
    ClusterBuffer = nullptr;
    ClusterBufferLength = 0;
    if (!exact)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FIGURE_TEXT_HAS_CHARACTER_CODE_PAGE_932));
    return WriteWholeFile(path, bytes);
}

// --- Circuits ---

int CDLL_FileRw::CircuitDataRead(const wchar_t* path, DataInfo* info, DataApl* apl)
{
    RecordCount = 0;
    StartRecordList();
    FileError.Empty();
    CDrawingFile file;
    if (!path || !file.OpenRead(path))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_OPENED));
    BYTE head[kCircuitHeadSize];
    if (file.ReadAt(0, head, kCircuitHeadSize) != kCircuitHeadSize
        || IsKorvaneData(reinterpret_cast<const char*>(head)) != kCircuitKind)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_CIRCUIT_FILE));
    // The block's last bytes are not in the file: they read as zero.
    BYTE block[kPageBlockSize] = {};
    std::memcpy(block, head + kCircuitBlockAt, kCircuitBlockKept);
    // Decoding goes into the object's own PageInfo and PageApl, which are replaced even if the
    // records then fail. The caller's structures are filled only after success.
    DecodePageBlock(block, PageInfo, PageApl);
    CPageStream stream;
    if (!stream.OpenContiguous(file, kCircuitHeadSize, kCircuitWindow))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_CIRCUIT_HAS_NO_RECORDS));
    ResetReadModes();
    ContiguousRead = 1;
    SequentialRead = 1;
    ByteLimit = ClampedLength(file.Length());
    BytesConsumed = kCircuitHeadSize;
    const int result = DecodeRecords(stream, PageInfo.recordCount, 0);
    ResetReadModes();
    if (!result)
        return 0;
    if (info)
        *info = PageInfo;
    if (apl)
        *apl = PageApl;
    return 1;
}

// The caller's info gets the number of records written as its new count, while the new date goes
// only into the object's copy of apl.
int CDLL_FileRw::CircuitDataWrite(const wchar_t* path, DataInfo* info, DataApl* apl, entity* head, unsigned count)
{
    FileError.Empty();
    if (!path || !info || !apl)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NO_PATH_OR_PAGE_INFORMATION));
    std::vector<BYTE> bytes(kCircuitHeadSize);
    CRecordWriter::RepairForWriting(head);
    CRecordWriter writer(bytes);
    DWORD written = 0;
    // A count of 0 writes a circuit without records whatever head holds; any other count is not
    // used further, and the writer follows the list itself.
    if (count != 0 && !writer.DataWriteLoop(head, written))
        return Failed(writer.LastError());
    info->recordCount = written;
    PageInfo = *info;
    PageApl = *apl;
    SetFixed(PageApl.pageUpdatedDate, Date());
    BYTE block[kPageBlockSize];
    if (!EncodePageBlock(PageInfo, PageApl, block))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_TEXT_HAS_CHARACTER_CODE_PAGE_932));
    // These six bytes fill the head up to kCircuitBlockAt. IsKorvaneData compares only the first
    // four, so a read does not test the two zeros.
    std::memcpy(bytes.data(), "#PAT00", 6);
    std::memcpy(bytes.data() + kCircuitBlockAt, block, kCircuitBlockKept);
    return WriteWholeFile(path, bytes);
}
