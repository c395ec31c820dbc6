// The format-file members of the file library object. A format file is one
// plain stream: the 96-byte header, the records and a check byte.

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/kvfile.h"

namespace {

constexpr int kFormatKind = 3;
constexpr int kWindowCluster = 1024;
constexpr int kFormatReferenceArea = 64;

}  // namespace

void CDLL_FileRw::ReferenceInit(reference* ref)
{
    if (ref)
        ReferenceDefaults(*ref);
}

void CDLL_FileRw::ReferenceSet(const BYTE* area, reference* ref)
{
    if (!ref)
        return;
    ReferenceInit(ref);
    if (area)
        DecodeReference(area, *ref);
}

int CDLL_FileRw::ReferenceWSet(const reference* ref)
{
    if (!ref || !ClusterBuffer || ClusterBufferLength < kReferenceAreaSize)
        return 0;
    EncodeReference(*ref, ClusterBuffer);
    return 1;
}

void CDLL_FileRw::FmtHeaderWSet(const SymHeader* info, const reference* ref)
{
    if (info && ClusterBuffer && ClusterBufferLength >= kFormatHeaderSize)
        EncodeFormatHeader(SymbolFileHeader, *info, ref, ClusterBuffer);
}

void CDLL_FileRw::FmtInfoSet(const BYTE* block, SymHeader* info)
{
    if (!block)
        return;
    SymHeader scratch{};
    DecodeFormatHeader(block, SymbolFileHeader, info ? *info : scratch);
}

int CDLL_FileRw::FmtDataWrite(const wchar_t* path, SymbolHeader* header, short, unsigned count, entity* head,
                              entity* tail, SymHeader* info, int, reference* ref)
{
    FileError.Empty();
    if (!path || !header || !info)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NO_PATH_HEADER_OR_FORMAT_INFORMATION));
    std::vector<BYTE> records;
    DWORD written = 0;
    // Nothing is written when a record cannot be encoded: the old file stays.
    if (!EncodeRecordList(head, tail, count, records, written))
        return 0;
    // The count stored is the records written: a reader runs through as
    // many records as the header says.
    info->recordCount = written;
    SymbolFileHeader = *header;
    std::vector<BYTE> bytes(kFormatHeaderSize);
    if (!EncodeFormatHeader(SymbolFileHeader, *info, ref, bytes.data()))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FORMAT_TEXT_HAS_CHARACTER_CODE_PAGE_932));
    AppendRecordsAndCheck(bytes, records);
    return WriteWholeFile(path, bytes);
}

int CDLL_FileRw::FmtDataRead(const wchar_t* path, SymbolHeader* header, short, unsigned& count, SymHeader* info,
                             reference* ref, int markOption, int option)
{
    count = 0;
    RecordCount = 0;
    StartRecordList();
    FileError.Empty();
    CheckSumMismatch = 0;
    CDrawingFile file;
    if (!path || !file.OpenRead(path))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_OPENED));
    BYTE block[kFormatHeaderSize];
    if (file.ReadAt(0, block, kFormatHeaderSize) != kFormatHeaderSize
        || IsKorvaneData(reinterpret_cast<const char*>(block)) != kFormatKind)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_FORMAT_FILE));
    SymHeader decoded = info ? *info : SymHeader{};
    FmtInfoSet(block, &decoded);
    if (info)
        *info = decoded;
    ReferenceSet(block + kFormatReferenceArea, ref);
    CPageStream stream;
    if (!stream.OpenContiguous(file, kFormatHeaderSize, kWindowCluster))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOTHING_FOLLOWS_FORMAT_HEADER));
    ResetReadModes();
    ContiguousRead = 1;
    MarkOption = markOption;
    const int result = DecodeRecords(stream, decoded.recordCount, option);
    ResetReadModes();
    // The file's header block was read whole: the caller has it whatever
    // the records gave.
    if (header)
        *header = SymbolFileHeader;
    if (!result)
        return 0;
    // The check byte sums the header too. It is only reported, not enforced.
    const BYTE sum = static_cast<BYTE>(GetDataSumcheck(block, kFormatHeaderSize) + stream.Sum());
    BYTE stored = 0;
    CheckSumMismatch = (!stream.ReadByte(stored) || stored != sum) ? 1 : 0;
    count = RecordCount;
    return 1;
}
