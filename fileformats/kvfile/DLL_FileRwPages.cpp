// The drawing-file members of the file library object: creating a drawing,
// reading and writing its header block and its pages.

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DimensionBuilder.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/KeptPerFile.h"
#include "fileformats/kvfile/PageBlock.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordArena.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "fileformats/kvfile/SaveJournal.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/kvfile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Turns pages of a drawing file into record lists and back. A read decodes the header into Header,
// copies its geometry into members such as FatPos, follows the page's cluster chain as one stream,
// decodes the page information block and lets DataReadLoop build the list. A write runs through
// WritePageWork under a save journal, and a new drawing is completed beside its target before it
// takes that name. PageInfo, PageApl, FileError and flags such as CheckSumMismatch hold the
// outcome for the caller. Overloads taking a CFile wrap it and forward to those taking a
// CDrawingFile.
constexpr int kFixedClusterLength = 2048;

// Replaces the target with the file written beside it, or drops that file.
int Finish(const CString& temp, const CString& target, bool ok)
{
    // With ok false the target is not touched at all. The file beside it is removed both then and
    // when replacing fails.
    if (ok && CDrawingFile::ReplaceWith(temp, target))
        return 1;
    CDrawingFile::Remove(temp);
    return 0;
}

}  // namespace

// The result is 0 in every case, so an error path can store its text and return in one statement.
int CDLL_FileRw::Failed(const wchar_t* why)
{
    FileError = why;
    return 0;
}

// Sets a flag besides the text, so that a caller can tell text the code page cannot hold from a
// failed read or write.
int CDLL_FileRw::FailedUnconvertible(const wchar_t* why)
{
    TextNotConvertible = 1;
    return Failed(why);
}

// Compares four bytes and needs no terminator, so callers pass raw file bytes, at least four of
// them. The result is a family and not one format: "#ZMN", "#CLP" and "#TPL" all give 1, "#FMT"
// gives 3, and an unknown tag or null gives 0.
int CDLL_FileRw::IsKorvaneData(const char* tag)
{
    static const struct {
        const char* tag;
        int kind;
    } kinds[] = {{"#ZMN", 1}, {"#CLP", 1}, {"#TPL", 1}, {"#SMB", 2}, {"#FMT", 3},
                 {"#FIG", 4}, {"#PAT", 5}, {"#SSG", 6}};
    if (!tag)
        return 0;
    for (const auto& k : kinds) {
        if (std::memcmp(tag, k.tag, 4) == 0)
            return k.kind;
    }
    return 0;
}

// Cuts the text at the first double hyphen behind the last dot: "plan.abc--2" becomes "plan.abc",
// while "a--b.abc" stays whole because the search starts at the dot. Null gives an empty text.
CString CDLL_FileRw::FileNameCheck(const wchar_t* path)
{
    CString text(path ? path : L"");
    const int dot = text.ReverseFind(L'.');
    if (dot >= 0) {
        const int cut = text.Find(L"--", dot);
        if (cut >= 0)
            text = text.Left(cut);
    }
    return text;
}

// Adds to the running sum modulo 256, so data can be summed piece by piece: a sum of 0xF0 followed
// by a piece that sums to 0x20 leaves 0x10.
void CDLL_FileRw::CalcDataSumcheck(const BYTE* data, int length)
{
    StreamSum = static_cast<BYTE>(StreamSum + GetDataSumcheck(data, length));
}

// Bytes 200 and 100 add up to 300, and the low byte returned is 44. A length of 0 gives 0 without
// touching data.
unsigned char CDLL_FileRw::GetDataSumcheck(const BYTE* data, int length)
{
    // A wide local sum: only its low byte counts, and the loop vectorises.
    unsigned sum = 0;
    for (int i = 0; i < length; ++i)
        sum += data[i];
    return static_cast<BYTE>(sum);
}

// --- Header block ---

void CDLL_FileRw::TakeGeometry()
{
    // GetStartFat and GetNextFat work from these copies, and OpenPageStream mixes them with Header
    // itself, so the two must come from the same header. Call this again whenever Header has been
    // replaced and pages are to be read next.
    HighestPage = Header.highestPage;
    PageTablePos = Header.pageTableOffset;
    FatPos = Header.fatOffset;
    DataPos = Header.dataOffset;
    PageCapacity = Header.pageCapacity;
    FatCount = Header.clusterCount;
    ClusterLength = Header.clusterLength;
}

// Header and the geometry members are already replaced when the geometry check runs, so after a
// result of 0 they must not be used to reach pages.
int CDLL_FileRw::ZumenHeaderRead(CDrawingFile& file)
{
    BYTE block[kZbnHeaderSize];
    if (file.ReadAt(0, block, kZbnHeaderSize) != kZbnHeaderSize)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_BLOCK_CANNOT_BE_READ));
    ZbnHeaderRSet(block);
    TakeGeometry();
    CString why;
    if (!CDrawingContainer::CheckHeaderGeometry(file, Header, why))
        return Failed(why);
    return 1;
}

// Unlike the overload without a header argument, this one does not call TakeGeometry. The caller's
// header is written only once the geometry check has passed.
int CDLL_FileRw::ZumenHeaderRead(CDrawingFile& file, ZbnHeader* header)
{
    BYTE block[kZbnHeaderSize];
    if (!header || file.ReadAt(0, block, kZbnHeaderSize) != kZbnHeaderSize)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_BLOCK_CANNOT_BE_READ));
    ZbnHeaderRSet(block);
    CString why;
    if (!CDrawingContainer::CheckHeaderGeometry(file, Header, why))
        return Failed(why);
    *header = Header;
    return 1;
}

// A hit saves reading and checking the block: only headers that passed the check in
// ZumenHeaderRead are kept. The geometry members still have to be filled from the kept header.
int CDLL_FileRw::KeptHeaderRead(CDrawingFile& file)
{
    CDrawingFile::Stamp stamp;
    bool keepable = false;
    if (const auto kept = CKeptPerFile<ZbnHeader>::Find(file, stamp, keepable)) {
        Header = *kept;
        TakeGeometry();
        return 1;
    }
    if (!ZumenHeaderRead(file))
        return 0;
    // What is kept is a separate copy, so later changes to Header do not alter it.
    if (keepable)
        CKeptPerFile<ZbnHeader>::Keep(stamp, std::make_shared<const ZbnHeader>(Header));
    return 1;
}

// Goes through the overload that also fills the geometry members, so pages can be looked up on
// this object afterwards.
int CDLL_FileRw::OpendZumenHeaderRead(CDrawingFile& file, ZbnHeader* header)
{
    if (!header || !ZumenHeaderRead(file))
        return 0;
    *header = Header;
    return 1;
}

// Header is replaced before anything is encoded or written, so it holds the new values even after
// a failure. The geometry members are not refreshed here.
int CDLL_FileRw::ZumenHeaderWrite(CDrawingFile& file, ZbnHeader* header)
{
    TextNotConvertible = 0;
    if (!header)
        return 0;
    Header = *header;
    BYTE block[kZbnHeaderSize];
    // Encoding comes before writing, so text that does not convert leaves the block in the file as
    // it was.
    if (!EncodeZbnHeader(Header, block))
        return FailedUnconvertible(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_TEXT_HAS_CHARACTER_CODE_PAGE_932));
    if (!file.WriteAt(0, block, kZbnHeaderSize) || !file.Flush())
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_BLOCK_CANNOT_BE_WRITTEN));
    return 1;
}

// --- Creating ---

int CDLL_FileRw::ZbnDataCreate(const wchar_t* path, ZbnHeader* header)
{
    if (!path || !header)
        return 0;
    // The file gets fixed tables; a header whose geometry they cannot hold
    // would let later page writes run over the FAT.
    const DrawingGeometry g = CDrawingContainer::GeometryOf(*header);
    // The page table takes three bytes for each of pageCapacity + 1 entries and the FAT two bytes
    // per cluster: a capacity of 100 needs 303 bytes, 500 clusters need 1000. The table must end
    // inside its fixed area, and the FAT must start behind that area and end within the new file.
    if (!CDrawingContainer::CheckAreasInOrder(g, kZbnHeaderSize) || g.pageTablePos + 3LL * (g.pageCapacity + 1) > kZbnHeaderSize + kNewPageTableSize ||
        g.fatPos < kZbnHeaderSize + kNewPageTableSize || g.fatPos + 2LL * g.fatCount > kNewDrawingSize ||
        g.pageCapacity < 1 || g.fatCount < 1 || g.clusterLength < kMinClusterLength || g.clusterLength > kMaxClusterLength)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_PAGE_TABLE_AND_FAT_DO_NOT));
    Header = *header;
    // The whole file is built in memory, and the bytes behind the header block, tables included,
    // start out as 0xFF.
    std::vector<BYTE> bytes(kNewDrawingSize, 0xFF);
    if (!EncodeZbnHeader(Header, bytes.data()))
        return FailedUnconvertible(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_TEXT_HAS_CHARACTER_CODE_PAGE_932));
    const CString temp = CDrawingFile::TempPathBeside(path);
    CDrawingFile file;
    if (!file.Create(temp))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_CREATED));
    const bool ok = file.WriteAt(0, bytes.data(), kNewDrawingSize);
    // The file is closed after a failed write too, because Finish is about to move or remove it. A
    // failed close counts as a failed write.
    const bool closed = file.Close();
    if (!Finish(temp, path, ok && closed))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_WRITTEN));
    return 1;
}

// --- Reading ---

long CDLL_FileRw::GetStartFat(CDrawingFile& file, int page)
{
    CDrawingContainer container(file);
    // Only the fields this lookup needs are set. They come from the geometry members, so
    // TakeGeometry must have run for this file.
    DrawingGeometry g;
    g.pageTablePos = PageTablePos;
    g.pageCapacity = PageCapacity;
    container.SetGeometry(g);
    return container.StartCluster(page);
}

// Reads the successor of a single cluster from the FAT in the file; FatPos and FatCount must stem
// from that file's header.
long CDLL_FileRw::GetNextFat(CDrawingFile& file, long cluster)
{
    CDrawingContainer container(file);
    DrawingGeometry g;
    g.fatPos = FatPos;
    g.fatCount = FatCount;
    container.SetGeometry(g);
    return container.NextClusterOnDisk(cluster);
}

// Leads from a page number to its bytes: the page table gives the first cluster, the FAT the rest
// of the chain, and the stream joins the clusters in that order. Header and the geometry members
// must both describe this file. On success the stream stands at the page information block.
int CDLL_FileRw::OpenPageStream(CDrawingFile& file, int page, CPageStream& stream)
{
    CDrawingContainer container(file);
    container.SetGeometry(CDrawingContainer::GeometryOf(Header));
    container.SetHeaderLength(kZbnHeaderSize);
    // Pages count from 1 here. WritePageWork also takes 0, but there it means that no page is
    // involved.
    if (page < 1 || page > PageCapacity)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_NUMBER_OUTSIDE_CAPACITY));
    if (!container.CheckGeometry())
        return Failed(container.LastError());
    // A drawing read page by page reads its tables once while it stays unchanged.
    const auto kept = CDrawingContainer::KeptTables(file, container.Geometry());
    // The container receives a bare pointer, so kept has to stay alive while the container is
    // asked for chains below.
    container.UseKeptTables(kept.get());
    const long first = container.StartCluster(page);
    if (first < 0)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_DOES_NOT_EXIST));
    std::vector<int> clusters;
    if (!container.UseFatOnDisk() || !container.Chain(first, clusters))
        return Failed(container.LastError());
    // Read from there, another page's records would pass for this one's.
    if (container.InsideAChain(first))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_STARTS_INSIDE_CHAIN));
    if (!stream.OpenChain(file, DataPos, ClusterLength, std::move(clusters)))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_FIRST_CLUSTER_CANNOT_BE_READ));
    return 1;
}

// Collects the mode members for a record reader. BytesConsumed goes in by address, so it must
// outlive the reader. The mark filter needs both a contiguous read and a mark option, as
// FmtDataRead sets them.
RecordReadModes CDLL_FileRw::ReaderModes()
{
    RecordReadModes modes;
    modes.sequential = SequentialRead != 0;
    modes.byteLimit = ByteLimit;
    modes.bytesConsumed = &BytesConsumed;
    modes.symbolRead = SymbolRead != 0;
    modes.markFilter = ContiguousRead != 0 && MarkOption != 0;
    return modes;
}

// Decodes count records from a stream standing just behind the page information block, then
// compares the check byte. A wrong check byte only sets CheckSumMismatch and the result stays 1; 0
// means that a record could not be read.
int CDLL_FileRw::DataReadLoop(CPageStream& stream, unsigned count, int option)
{
    RecordReadModes modes = ReaderModes();
    modes.arena = ReadArena;
    if (ReadArena)
        ReadArena->Expect(count);
    // Spans are collected only while the stream also captures its bytes, which ReadWork arranges.
    if (ReadSpans && stream.Captures()) {
        ReadSpans->clear();
        // The count is the page's word, not yet checked against its bytes.
        ReadSpans->reserve(std::min<std::size_t>(count, 4096));
        modes.spans = ReadSpans;
    }
    CRecordReader reader(stream, option, modes);
    const int ok = reader.ReadRecords(count, RecordHead, RecordTail, RecordCount);
    if (!ok) {
        FileError = reader.LastError();
        // A page that cannot be read whole is handed out in part only to a
        // caller that asked for it, and marked as such.
        if (KeepPartialRecords && RecordCount > 0) {
            // The result is still 0. This flag is how OpendZbnDataRead and DataReadWork learn that
            // RecordHead holds a usable first part of the page.
            IncompleteRead = 1;
        } else {
            FreeRecordList(RecordHead);
            StartRecordList();
        }
        return 0;
    }
    // Behind the last record lies the check byte.
    if (!reader.StoppedAtMemo() && !modes.sequential) {
        // The sum is taken before the stored byte is read, so that byte cannot enter it. A page
        // that ends without the byte counts as a mismatch.
        const BYTE sum = stream.Sum();
        BYTE stored = 0;
        CheckSumMismatch = (!stream.ReadByte(stored) || stored != sum) ? 1 : 0;
    }
    return 1;
}

// Opens the file a second time, for writing, while the read goes on through its own handle. False
// tells ReadPageOf to fall back to the header as it was read.
bool CDLL_FileRw::WriteUpgradedHeader(const wchar_t* path, const BYTE* block)
{
    CDrawingFile file;
    if (!file.OpenReadWrite(path))
        return false;
    bool written = false;
    {
        // The journal works on file, so the inner block ends it before the file is closed. Without
        // Commit the upgrade does not count as written.
        CSaveJournal save(file);
        if (file.WriteAt(0, block, kZbnHeaderSize) && file.Flush())
            written = save.Commit();
    }
    return file.Close() && written;
}

// Kinds 2 and 6 go to ReadSymbolOf, kind 1 is read as a page, and other kinds are refused. With a
// null upgradePath the header is used as it stands; with a path, reading may rewrite the header
// block in the file.
int CDLL_FileRw::ReadPageOf(CDrawingFile& file, int kind, int number, int option, const wchar_t* upgradePath)
{
    CheckSumMismatch = 0;
    IncompleteRead = 0;
    FileError.Empty();
    StartRecordList();
    if (kind == 2 || kind == 6)
        return ReadSymbolOf(file, kind, number, option);
    if (kind != 1)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_DRAWING_FILE));
    BYTE block[kZbnHeaderSize];
    if (file.ReadAt(0, block, kZbnHeaderSize) != kZbnHeaderSize)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_BLOCK_CANNOT_BE_READ));
    ZbnHeaderRSet(block);
    if (upgradePath) {
        // ZumenHeaderReversion works on the block itself, so the bytes as read are set aside to
        // restore Header from if the upgrade does not reach the file.
        BYTE asRead[kZbnHeaderSize];
        std::memcpy(asRead, block, kZbnHeaderSize);
        // A file that keeps its old block is read with the header it has.
        if (ZumenHeaderReversion(block) && !WriteUpgradedHeader(upgradePath, block))
            ZbnHeaderRSet(asRead);
    }
    // Header can still change during the upgrade, so its geometry is copied only here.
    TakeGeometry();
    CPageStream stream;
    if (!OpenPageStream(file, number, stream))
        return 0;
    BYTE info[kPageBlockSize];
    if (!stream.Read(info, kPageBlockSize))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_INFORMATION_BLOCK_CANNOT_BE_READ));
    DecodePageBlock(info, PageInfo, PageApl);
    // The writer marks a memo page after summing its check byte.
    stream.Discount(info[kPageBlockMemoFlag]);
    // ReaderModes passes this member on, so it is cleared to keep page records from being read in
    // symbol mode.
    SymbolRead = 0;
    return DataReadLoop(stream, PageInfo.recordCount, option);
}

// Takes its data from a file the caller has open and passes no path, so this read does not rewrite
// the header block.
int CDLL_FileRw::OpenedRead(CDrawingFile& file, int number, int option)
{
    char tag[5] = {};
    RecordCount = 0;
    if (file.ReadAt(0, tag, 4) != 4)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_FILE_FAMILY));
    const int kind = IsKorvaneData(tag);
    if (kind == 0)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_FILE_FAMILY));
    return ReadPageOf(file, kind, number, option, nullptr);
}

// What number means depends on the tag: a page for kind 1, otherwise the number handed to
// ReadSymbolOf. The path is passed on so that the header block can be upgraded in the file.
int CDLL_FileRw::Read(const wchar_t* path, int number, int option)
{
    RecordCount = 0;
    CDrawingFile file;
    if (!file.OpenRead(path))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_CANNOT_BE_OPENED));
    char tag[5] = {};
    if (file.ReadAt(0, tag, 4) != 4)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_FILE_FAMILY));
    const int kind = IsKorvaneData(tag);
    if (kind == 0)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NOT_FILE_FAMILY));
    return ReadPageOf(file, kind, number, option, path);
}

// Suited to reading many pages from one open file, since the header comes from KeptHeaderRead. It
// tests no tag and upgrades no header. The caller gets the page through RecordHead, PageInfo and
// PageApl.
int CDLL_FileRw::ReadWork(CDrawingFile& file, int page)
{
    CheckSumMismatch = 0;
    IncompleteRead = 0;
    StartRecordList();
    if (!KeptHeaderRead(file))
        return 0;
    // In sequential mode DataReadLoop would skip the check byte, so a mode left on from elsewhere
    // must not reach it.
    SequentialRead = 0;
    CPageStream stream;
    // Capturing is switched on before the stream is opened and read, so that it can cover the page
    // from its first byte.
    if (ReadCapture && ReadSpans)
        stream.CaptureInto(ReadCapture);
    BYTE info[kPageBlockSize];
    if (!OpenPageStream(file, page, stream) || !stream.Read(info, kPageBlockSize))
        return Failed(FileError.IsEmpty() ? KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_INFORMATION_BLOCK_CANNOT_BE_READ) : FileError);
    DecodePageBlock(info, PageInfo, PageApl);
    // A page whose bytes add up to 0x51 with a memo flag of 1 was stored with check byte 0x50, so
    // the flag has to come off the sum.
    stream.Discount(info[kPageBlockMemoFlag]);
    return DataReadLoop(stream, PageInfo.recordCount, 0);
}

// After a partial read info and apl are filled although the result is 0; IncompleteRead tells that
// case from a plain failure.
int CDLL_FileRw::OpendZbnDataRead(CDrawingFile& file, int page, DataInfo* info, DataApl* apl)
{
    if (!ReadWork(file, page) && !IncompleteRead)
        return 0;
    if (info)
        *info = PageInfo;
    if (apl)
        *apl = PageApl;
    return IncompleteRead ? 0 : 1;
}

// Stops after the page information block, so no record is decoded and the current record list
// stays. PageInfo and PageApl are replaced even if the caller passes null for both.
int CDLL_FileRw::GetPageInfo(CDrawingFile& file, DataInfo* info, DataApl* apl, int page)
{
    if (!ZumenHeaderRead(file))
        return 0;
    CPageStream stream;
    BYTE block[kPageBlockSize];
    if (!OpenPageStream(file, page, stream) || !stream.Read(block, kPageBlockSize))
        return 0;
    DecodePageBlock(block, PageInfo, PageApl);
    if (info)
        *info = PageInfo;
    if (apl)
        *apl = PageApl;
    return 1;
}

// The caller's count and structures are written only after a complete read; on failure they keep
// their old values.
int CDLL_FileRw::ZbnDataRead(const wchar_t* path, ZbnHeader* header, short page, unsigned& count, DataInfo* info,
                             DataApl* apl)
{
    const CString cut = FileNameCheck(path);
    if (!Read(cut, page, 0))
        return 0;
    if (header)
        *header = Header;
    if (info)
        *info = PageInfo;
    if (apl)
        *apl = PageApl;
    count = RecordCount;
    return 1;
}

// Reads a page without consulting the header or the page table: the caller names the start of the
// FAT, the start of the data area and the first cluster. Clusters are taken to be 2048 bytes long.
int CDLL_FileRw::DataReadWork(CDrawingFile& file, long fatOffset, long dataOffset, long firstCluster,
                              unsigned& count, DataInfo* info, DataApl* apl)
{
    CheckSumMismatch = 0;
    IncompleteRead = 0;
    StartRecordList();
    const long long length = file.Length();
    if (fatOffset < 0 || dataOffset < 0 || length < dataOffset)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_TABLES_OUTSIDE_FILE));
    // Without the FAT's size, every cluster is checked against the file:
    // its bytes and its FAT entry must lie within it.
    const long long clusters = (length - dataOffset) / kFixedClusterLength;
    // A last cluster that is cut short is not counted: with a length of 10000 and a data offset of
    // 4096, 5904 bytes remain, which makes two clusters, 0 and 1. One mark per cluster also limits
    // the walk, as no cluster can be taken twice.
    std::vector<bool> seen(static_cast<std::size_t>(clusters), false);
    std::vector<int> chain;
    long cluster = firstCluster;
    for (;;) {
        // With the FAT at 1024, the entry of cluster 3 takes bytes 1030 and 1031, so the file must
        // be at least 1032 bytes long.
        if (cluster < 0 || cluster >= clusters || fatOffset + 2LL * cluster + 2 > length)
            return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_CLUSTER_NUMBER_OUTSIDE_FILE));
        if (seen[static_cast<std::size_t>(cluster)])
            return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_CLUSTER_CHAIN_LOOPS));
        seen[static_cast<std::size_t>(cluster)] = true;
        chain.push_back(static_cast<int>(cluster));
        BYTE entry[2];
        if (file.ReadAt(fatOffset + 2LL * cluster, entry, 2) != 2)
            return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_CANNOT_BE_READ));
        const WORD next = ReadLeU16(entry);
        if (next == kFatEnd)
            break;
        if (next == kFatFree)
            return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_FREE_CLUSTER_INSIDE_CHAIN));
        cluster = next;
    }
    CPageStream stream;
    BYTE block[kPageBlockSize];
    if (!stream.OpenChain(file, dataOffset, kFixedClusterLength, std::move(chain)) || !stream.Read(block, kPageBlockSize))
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_INFORMATION_BLOCK_CANNOT_BE_READ));
    DecodePageBlock(block, PageInfo, PageApl);
    stream.Discount(block[kPageBlockMemoFlag]);
    const int ok = DataReadLoop(stream, PageInfo.recordCount, 0);
    // A partial read goes on to fill the caller's structures, with count giving the records
    // decoded, but the result stays 0.
    if (!ok && !IncompleteRead)
        return 0;
    if (info)
        *info = PageInfo;
    if (apl)
        *apl = PageApl;
    count = RecordCount;
    return ok;
}

// --- Writing ---

int CDLL_FileRw::WritePageWork(CDrawingFile& file, ZbnHeader* header, short page, unsigned count,
                               const entity* head, const DataInfo* info, const DataApl* apl, bool takeWholeHeader)
{
    // Page 0 saves the header alone; a higher number replaces that page as well. Header, PageInfo
    // and PageApl change along the way and keep the new values even if the save fails later.
    FileError.Empty();
    DataAreaFull = 0;
    TextNotConvertible = 0;
    if (!header)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_NO_HEADER));
    // Page, tables and header reach the disk as one save, or not at all.
    CSaveJournal save(file);
    BYTE block[kZbnHeaderSize];
    if (file.ReadAt(0, block, kZbnHeaderSize) != kZbnHeaderSize)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_BLOCK_CANNOT_BE_READ));
    ZbnHeader onDisk{};
    DecodeZbnHeader(block, onDisk);
    CDrawingContainer container(file);
    container.SetGeometry(CDrawingContainer::GeometryOf(onDisk));
    container.SetHeaderLength(kZbnHeaderSize);
    if (!container.CheckGeometry())
        return Failed(container.LastError());
    // Refused before anything is written: a number beyond the table would
    // land its entry in the FAT.
    if (page < 0 || page > onDisk.pageCapacity)
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_NUMBER_OUTSIDE_CAPACITY));
    if (!container.LoadFat())
        return Failed(container.LastError());

    // Copied before the next line changes the caller's header, so that ZbnHeaderSet works from the
    // header as it was passed in.
    const ZbnHeader given = *header;
    header->highestPage = onDisk.highestPage;
    if (takeWholeHeader)
        Header = *header;
    else
        ZbnHeaderSet(&given);
    // The tables stay where the file has them, whatever the caller's header
    // says about them.
    CDrawingContainer::KeepTables(Header, onDisk);

    MemoCount = 0;
    if (page > 0) {
        // The number only grows: from 12, writing page 15 makes it 15, while writing page 3 leaves
        // it at 12.
        if (Header.highestPage < page)
            Header.highestPage = page;
        std::vector<BYTE> records;
        CRecordWriter writer(records);
        DWORD written = 0;
        // A count of 0 makes a page without records and does not look at head. Any other count
        // only switches the writer on, which then follows the list itself.
        if (count != 0 && !writer.DataWriteLoop(head, written)) {
            TextNotConvertible = writer.TextNotConvertible() ? 1 : 0;
            return Failed(writer.LastError());
        }
        MemoCount = writer.MemoCount();
        // Without info or apl the page gets blank structures, not what an earlier read left in
        // these members.
        PageInfo = info ? *info : DataInfo{};
        PageApl = apl ? *apl : DataApl{};
        SetFixed(PageApl.pageUpdatedDate, Date());
        // The count of records really written, not the caller's: the reader
        // decodes this many, and a record the writer dropped would make it
        // take the check byte for a record.
        PageInfo.recordCount = written;
        PageInfo.memoFlag = MemoCount > 0 ? 1 : 0;
        std::vector<BYTE> stream(kPageBlockSize);
        if (!EncodePageBlock(PageInfo, PageApl, stream.data()))
            return FailedUnconvertible(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_TEXT_HAS_CHARACTER_CODE_PAGE_932));
        // The memo mark goes in after the check byte is summed: the check
        // byte covers the page as it was before the mark.
        stream[kPageBlockMemoFlag] = 0;
        stream.insert(stream.end(), records.begin(), records.end());
        // Covers the information block and the records and lands directly behind the last record,
        // where DataReadLoop looks for it. A total of 0x1234 is stored as 0x34.
        stream.push_back(GetDataSumcheck(stream.data(), static_cast<int>(stream.size())));
        stream[kPageBlockMemoFlag] = MemoCount > 0 ? 1 : 0;
        if (!container.WritePage(page, stream)) {
            // Separates a full data area from other write failures, which the error text alone
            // would not do reliably.
            DataAreaFull = container.DataAreaFull() ? 1 : 0;
            return Failed(container.LastError());
        }
        RecordCount = written;
    }
    SetFixed(Header.updatedDate, Date());
    // The page has already gone through the container here, so a failure from this point on relies
    // on the missing Commit to keep the save from taking effect.
    if (!EncodeZbnHeader(Header, block))
        return FailedUnconvertible(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_TEXT_HAS_CHARACTER_CODE_PAGE_932));
    if (!file.WriteAt(0, block, kZbnHeaderSize) || !file.Flush())
        return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_BLOCK_CANNOT_BE_WRITTEN));
    if (!save.Commit())
        return Failed(save.LastError());
    // The geometry members and FatTable are refreshed only after the commit, so a failed save
    // leaves them as they were.
    TakeGeometry();
    // The FAT copy as the file now holds it.
    delete[] FatTable;
    // The object owns this array and replaces it whole, because the number of FAT entries can
    // differ from one file to the next.
    FatTable = new WORD[container.Fat().size()];
    std::copy(container.Fat().begin(), container.Fat().end(), FatTable);
    return 1;
}

// Writes into a drawing the caller has open. Here the caller's header goes through ZbnHeaderSet
// and is not taken whole, unlike in ZbnDataWrite. RecordHead and RecordTail then point at the
// caller's own records, not at copies.
int CDLL_FileRw::ZbnDataFileWrite(CDrawingFile& file, ZbnHeader* header, short page, unsigned count, entity* head,
                                  entity* tail, DataInfo* info, DataApl* apl)
{
    RecordHead = head;
    RecordTail = tail;
    CRecordWriter::RepairForWriting(head);
    return WritePageWork(file, header, page, count, head, info, apl, false);
}

// Chooses between saving into an existing drawing and making a new one. In both cases RecordHead
// and RecordTail point at the caller's records afterwards. The last argument is not used.
int CDLL_FileRw::ZbnDataWrite(const wchar_t* path, ZbnHeader* header, short page, unsigned count, entity* head,
                              entity* tail, DataInfo* info, DataApl* apl, int)
{
    if (!path || !header)
        return 0;
    const CString target = FileNameCheck(path);
    RecordHead = head;
    RecordTail = tail;
    CRecordWriter::RepairForWriting(head);
    // An existing drawing takes the page in place, as one journaled save: a
    // copy of the whole drawing per page would cost the file, not the page,
    // and its rename would cut off others who have the drawing open.
    if (CDrawingFile::Exists(target)) {
        CDrawingFile file;
        if (!file.OpenReadWrite(target))
            return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_DRAWING_CANNOT_BE_OPENED_FOR_WRITING));
        const int result = WritePageWork(file, header, page, count, head, info, apl, true);
        // The file is closed whether or not the save worked. A failed close turns a success into
        // an error, while a failed save keeps its own text.
        const bool closed = file.Close();
        if (result && !closed)
            return Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_DRAWING_CANNOT_BE_WRITTEN));
        return result;
    }
    // A new drawing is made beside the target and replaces it once complete.
    const CString temp = CDrawingFile::TempPathBeside(target);
    // This leaves a complete drawing without pages under the temporary name, which is then opened
    // again to take the page. Until Finish runs, the target name is not touched.
    if (!ZbnDataCreate(temp, header))
        return 0;
    CDrawingFile file;
    int result = 0;
    if (file.OpenReadWrite(temp))
        result = WritePageWork(file, header, page, count, head, info, apl, true);
    else
        Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_DRAWING_CANNOT_BE_OPENED_FOR_WRITING));
    const bool closed = file.Close();
    // If the page write failed, FileError already says why and is left alone. A new text is set
    // only when the page was written but closing or replacing failed.
    if (!Finish(temp, target, result && closed))
        return result ? Failed(KvLibraryText(L"KVFILE", IDS_KVFILE_DRAWING_CANNOT_BE_REPLACED)) : 0;
    return 1;
}

// A missing definition gives -1 and not the 0 used for failure elsewhere. The builder is handed
// the object's own list ends and count, so its work shows in RecordHead, RecordTail and
// RecordCount.
int CDLL_FileRw::DimensionDataCopy(const dimension2* definition)
{
    if (!definition)
        return -1;
    CDimensionBuilder builder;
    return builder.DimensionDataCopy(*definition, -1, -1, RecordHead, RecordTail, RecordCount);
}

// --- The members on a caller's open file ---

int CDLL_FileRw::ZumenHeaderRead(CFile& file, ZbnHeader* header)
{
    // The wrapper is made for this one call; results stay in the members of this object and in the
    // caller's header.
    CDrawingFile f(file);
    return ZumenHeaderRead(f, header);
}

int CDLL_FileRw::OpendZumenHeaderRead(CFile& file, ZbnHeader* header)
{
    CDrawingFile f(file);
    return OpendZumenHeaderRead(f, header);
}

int CDLL_FileRw::ZumenHeaderWrite(CFile& file, ZbnHeader* header)
{
    CDrawingFile f(file);
    return ZumenHeaderWrite(f, header);
}

int CDLL_FileRw::OpenedRead(CFile& file, int number, int option)
{
    CDrawingFile f(file);
    return OpenedRead(f, number, option);
}

int CDLL_FileRw::ReadWork(CFile& file, int page)
{
    CDrawingFile f(file);
    return ReadWork(f, page);
}

int CDLL_FileRw::OpendZbnDataRead(CFile& file, int page, DataInfo* info, DataApl* apl)
{
    // Of the forwarding members here, only this one holds a Visit on the caller's file. It is made
    // before the wrapper and so lasts until the page has been read.
    CDrawingFile::Visit visit(file);
    CDrawingFile f(file);
    return OpendZbnDataRead(f, page, info, apl);
}

int CDLL_FileRw::GetPageInfo(CFile& file, DataInfo* info, DataApl* apl, int page)
{
    CDrawingFile f(file);
    return GetPageInfo(f, info, apl, page);
}

int CDLL_FileRw::DataReadWork(CFile& file, long fatOffset, long dataOffset, long firstCluster, unsigned& count,
                              DataInfo* info, DataApl* apl)
{
    CDrawingFile f(file);
    return DataReadWork(f, fatOffset, dataOffset, firstCluster, count, info, apl);
}

int CDLL_FileRw::ZbnDataFileWrite(CFile& file, ZbnHeader* header, short page, unsigned count, entity* head,
                                  entity* tail, DataInfo* info, DataApl* apl)
{
    // The journal in WritePageWork works through this wrapper and ends before it does.
    CDrawingFile f(file);
    return ZbnDataFileWrite(f, header, page, count, head, tail, info, apl);
}

long CDLL_FileRw::GetStartFat(CFile& file, int page)
{
    CDrawingFile f(file);
    return GetStartFat(f, page);
}
