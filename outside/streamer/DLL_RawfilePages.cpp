// Pages: reading and writing a page's entities and record in every layout,
// page records alone, new pages.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/SaveJournal.h"
#include "fileformats/kvfile/PageBlock.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordArena.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "fileformats/rawfile/FileRW.h"
#include "fileformats/rawfile/PdnRecordReader.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/flatten/SourceRecord.h"
#include "outside/flatten/PageBlockMap.h"
#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/DrawingPageStream.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/OpenedDrawing.h"
#include "outside/streamer/PageInfoCoder.h"
#include "outside/streamer/RefAreaCoder.h"
#include "outside/streamer/ZbnHeaderTables.h"
#include "platform/core/files/File.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Version of our page trailer and its flags.
constexpr WORD kTrailerVersion = 1;
constexpr DWORD kTrailerFormatData = 1;

// Where the whole page record is repeated inside a 4096-byte page record, so
// that a caller decoding the record alone gets all of it.
constexpr int kRecordCopyAt = CDrawingPageStream::kRecordCopyAt;

// The record a chain of entry 0 answers with: every value the deleted-page
// recovery checks lies out of range, so the chain is never taken for a page.
void ImplausibleRecord(CPageInfo& info)
{
    info = CPageInfo();
    info.pageKind = 0xFFFF;
    info.paperKind = 0xFFFF;
    info.gridLayout = 0xFFFF;
    info.rowCount = info.columnCount = info.rowPitch = info.columnPitch = 0xFFFF;
}

// Record types the new family's writer does not code; the page's own
// records hold their entities whole.
bool UncodedType(WORD type)
{
    switch (type) {
    case 50:
    case 51:
    case 52:
    case 60:
    case 110:
    case 111:
    case 201:
        return true;
    default:
        return false;
    }
}

// The new family's information block carries the page kind in its kind
// value (at 447); the first family's block in another field.
void NewFamilyFromBlocks(const DataInfo& block, const DataApl& apl, CPageInfo& info)
{
    CPageBlockMap::FromBlocks(block, apl, info);
    info.pageKind = static_cast<WORD>(block.kindValue2 >= 0 ? block.kindValue2 : 0);
}

bool HasKind(const CObList& list, int kind)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        if (static_cast<const CEntity*>(list.GetNext(pos))->m_nType == kind)
            return true;
    return false;
}

// Moves the entities read into a list of our own behind the caller's, with
// the list positions they hold (their own, a segment's start at the entity
// before it) pointed at the caller's nodes instead of ours, which go.
void MoveReadEntities(CObList& from, CObList& to)
{
    CEntity* before = nullptr;
    POSITION beforeAt = nullptr;
    for (POSITION pos = from.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(from.GetNext(pos));
        const POSITION at = to.AddTail(e);
        if (e->m_Pos)
            e->m_Pos = at;
        if (e->m_nType == ENTITY_LINE) {
            auto* line = static_cast<CLine*>(e);
            if (line->m_posStart)
                line->m_posStart = line->m_pStart == before ? beforeAt : nullptr;
        }
        before = e;
        beforeAt = at;
    }
    from.RemoveAll();
}

}  // namespace

void DeleteEntities(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete static_cast<CEntity*>(list.GetNext(pos));
    list.RemoveAll();
}

void SetDrawingGeometry(CDrawingContainer& container, const DrawingGeometry& geometry)
{
    container.SetClusterLimit(kLongestCluster);
    container.SetGeometry(geometry);
}

bool UseDrawingFat(CDrawingContainer& container, const OpenedDrawing& drawing)
{
    SetDrawingGeometry(container, drawing.geometry);
    return container.UseFatOnDisk();
}

ZbnHeaderED WithFileTables(const ZbnHeaderED& header, const ZbnHeaderED& disk)
{
    ZbnHeaderED out = header;
    KvTakeHeaderTables(out, disk);
    return out;
}

bool RecordsIntoEntities(entity* head, unsigned count, CObList& out)
{
    CDataMemConv conv;
    const int ok = conv.DataConv(&out, nullptr, nullptr, nullptr, head, count);
    conv.FreeStructMemory(head, count);
    if (!ok)
        DeleteEntities(out);
    return ok != 0;
}

UINT HandOverEntities(CObList& read, CObList* list)
{
    const UINT count = static_cast<UINT>(read.GetCount());
    if (list)
        list->AddTail(&read);
    else
        DeleteEntities(read);
    return count;
}

// ---------------------------------------------------------------- reading

int CDLL_Rawfile::OpenedZbnDataRead(CFile& file, ZbnHeaderED* header, short page, UINT& count, CPageInfo* info,
                                    int)
{
    CDrawingFile::Visit visit(file);
    count = 0;
    ClearError();
    m_bCycle40 = 0;
    // Pages are read one after another: the header and tables of an
    // unchanged file are decoded and read once.
    const std::shared_ptr<const OpenedDrawing> opened = KeptDrawing(file);
    if (!opened)
        return 0;
    const OpenedDrawing& drawing = *opened;
    m_ZbnHeader = drawing.header;
    m_bHeaderSet = true;
    if (header)
        *header = m_ZbnHeader;
    if (page == 0) {
        if (info)
            *info = CPageInfo();
        return 1;
    }
    if (page < 0 || page > drawing.geometry.pageCapacity)
        return Fail(kErrArgument, L"page number outside the page table");
    // The drawing is open already: its page table answers directly.
    long first = -1;
    bool inside = false;
    std::shared_ptr<const KeptDrawingTables> tables;
    {
        CDrawingFile access(file);
        CDrawingContainer container(access);
        container.SetGeometry(drawing.geometry);
        tables = CDrawingContainer::KeptTables(access, drawing.geometry);
        container.UseKeptTables(tables.get());
        first = container.StartCluster(page);
        inside = first >= 0 && first < drawing.geometry.fatCount && container.InsideAChain(first);
    }
    if (first >= drawing.geometry.fatCount)
        return Fail(kErrDamaged, L"the page table names a cluster beyond the FAT");
    // Read from there, another page's records would pass for this one's.
    if (inside)
        return Fail(kErrDamaged, L"the page's first cluster lies inside another chain");
    if (first < 0)
        return Fail(kErrNoPage, L"the page does not exist");
    if (drawing.layout == DrawingLayout::Ver40)
        return ReadZmnPage(file, page, count, info);
    return ReadStreamPage(file, drawing, first, m_pList, info, true, &count);
}

int CDLL_Rawfile::ReadStreamPage(CFile& file, const OpenedDrawing& drawing, long firstCluster, CObList* list,
                                 CPageInfo* info, bool withFormat, UINT* count)
{
    CDrawingFile access(file);
    CDrawingContainer container(access);
    // A read walks its own chain only, never the whole FAT.
    SetDrawingGeometry(container, drawing.geometry);
    const auto tables = CDrawingContainer::KeptTables(access, drawing.geometry);
    container.UseKeptTables(tables.get());
    if (!container.UseFatOnDisk())
        return Fail(kErrDamaged, container.LastError());
    std::vector<int> clusters;
    if (!container.Chain(firstCluster, clusters))
        return Fail(kErrDamaged, container.LastError());
    CDrawingPageStream::Loaded loaded;
    CString why;
    if (!CDrawingPageStream::Load(access, drawing.geometry, clusters, drawing.recordSize, loaded, why))
        return Fail(kErrDamaged, why);
    if (loaded.kind == CDrawingPageStream::kHeader)
        return Fail(kErrDamaged, L"the chain holds the drawing header, not a page");

    // An empty list of the caller's takes the entities as they are made.
    CObList own;
    CObList& read = list && list->IsEmpty() ? *list : own;
    CPageInfo record;
    if (loaded.kind == CDrawingPageStream::kPage) {
        CByteReader in(loaded.body.data(), loaded.body.size());
        const WORD version = in.U16();
        const DWORD flags = in.U32();
        if (in.Failed() || version != kTrailerVersion)
            return Fail(kErrDamaged, L"the page's own records are of an unknown version");
        CString error;
        if (!CPageInfoCoder::Read(in, record, error) || !CEntityCoder::ReadEntities(in, read, error))
            return Fail(kErrDamaged, error.IsEmpty() ? L"the page's own records cannot be read" : error.GetString());
        if (flags & kTrailerFormatData) {
            auto format = std::make_unique<CObList>();
            BYTE symHeader[232];
            BYTE reference[136];
            CRefArea area;
            in.Bytes(symHeader, sizeof symHeader);
            in.Bytes(reference, sizeof reference);
            if (in.Failed() || !CRefAreaCoder::Read(in, area, error) || !CEntityCoder::ReadEntities(in, *format, error)) {
                DeleteEntities(read);
                DeleteEntities(*format);
                return Fail(kErrDamaged, L"the page's format data cannot be read");
            }
            if (withFormat) {
                IncludeFormatDataFree();
                m_pIncludeFormat = format.release();
                std::memcpy(m_IncludeSymHeader, symHeader, sizeof symHeader);
                std::memcpy(m_IncludeReference, reference, sizeof reference);
                m_IncludeRefArea = area;
                m_bIncludeFormat = 1;
            } else {
                DeleteEntities(*format);
            }
        }
    } else {
        // A page as the format's own writer leaves it: the records alone.
        DataInfo block{};
        DataApl apl{};
        CPdnRecordReader::InfoBlockRSet(loaded.record.data(), block, apl);
        CPageStream stream;
        if (!stream.OpenChain(access, drawing.geometry.dataPos, drawing.geometry.clusterLength, clusters) ||
            !stream.Skip(static_cast<std::size_t>(drawing.recordSize)))
            return Fail(kErrDamaged, L"the page's clusters cannot be read");
        CPdnRecordReader reader;
        entity* head = nullptr;
        entity* tail = nullptr;
        DWORD n = 0;
        if (!reader.ReadRecords(stream, block.recordCount, head, tail, n))
            return Fail(kErrDamaged, reader.LastError());
        const BYTE sum = stream.Sum();
        BYTE check = 0;
        if (!stream.ReadByte(check) || check != sum) {
            FreeRecordList(head);
            return Fail(kErrDamaged, L"the page's check byte does not match its bytes");
        }
        CDataMemConv conv;
        conv.SetSourceFamily(flatten::kSourcePageFamily);
        const int ok = conv.DataConv(&read, nullptr, nullptr, nullptr, head, n);
        conv.FreeStructMemory(head, n);
        if (!ok) {
            DeleteEntities(read);
            return Fail(kErrConvert, L"the page's records cannot be made into entities");
        }
        NewFamilyFromBlocks(block, apl, record);
    }
    if (count)
        *count = static_cast<UINT>(read.GetCount());
    if (&read == &own) {
        if (list)
            MoveReadEntities(own, *list);
        else
            DeleteEntities(own);
    }
    if (info)
        *info = record;
    return 1;
}

int CDLL_Rawfile::ReadZmnPage(CFile& file, short page, UINT& count, CPageInfo* info)
{
    // The page's records are made together in one arena and go with this
    // read; the entities keep the page's bytes instead.
    CRecordArena arena;
    std::vector<BYTE> bytes;
    std::vector<KvRecordSpan> spans;
    CDLL_FileRw rw;
    rw.ReadArena = &arena;
    rw.ReadCapture = &bytes;
    rw.ReadSpans = &spans;
    DataInfo block{};
    DataApl apl{};
    if (!rw.OpendZbnDataRead(file, page, &block, &apl))
        return Fail(kErrDamaged, rw.FileError.IsEmpty() ? L"the page cannot be read" : rw.FileError.GetString());
    entity* records = rw.RecordHead;
    const UINT recordCount = rw.RecordCount;
    rw.RecordHead = rw.RecordTail = nullptr;
    CDataMemConv conv;
    // The check byte of this family is not compared: old drawings carry
    // pages whose byte does not match, and every record is checked as it is
    // decoded, so such a page opens like any other.
    // Charts of this family (action and cycle charts) become drawing
    // primitives in the newer ones.
    for (const entity* r = records; r; r = r->next)
        if (r->type >= 30 && r->type <= 32)
            m_bCycle40 = 1;
    // An empty list of the caller's takes the entities as they are made:
    // no second list node per entity, and their list positions stay true.
    CObList own;
    CObList& read = m_pList && m_pList->IsEmpty() ? *m_pList : own;
    // The entities keep their records as the page's bytes, coded only when
    // a save asks; they go with the last entity that keeps one.
    std::shared_ptr<const CSourceRecordStore> store = CDataMemConv::KeepPageBytes(std::move(bytes), std::move(spans));
    conv.SetSourceStore(store);
    const int ok = conv.DataConv(&read, nullptr, nullptr, nullptr, records, recordCount);
    conv.SetSourceStore(nullptr);
    conv.FreeStructMemory(records, recordCount);
    store.reset();
    if (!ok) {
        DeleteEntities(read);
        return Fail(kErrConvert, L"the page's records cannot be made into entities");
    }
    count = static_cast<UINT>(read.GetCount());
    if (&read == &own) {
        if (m_pList)
            MoveReadEntities(own, *m_pList);
        else
            DeleteEntities(own);
    }
    if (info)
        CPageBlockMap::FromBlocks(block, apl, *info);
    return 1;
}

// ---------------------------------------------------------------- writing

int CDLL_Rawfile::OpenedZbnDataWrite(CFile& file, ZbnHeaderED* header, short page, CPageInfo* info, int stamp)
{
    CDrawingFile::Visit visit(file);
    ClearError();
    m_bDataAreaFull = 0;
    m_bOptionPage = 0;
    if (header) {
        m_ZbnHeader = *header;
        m_bHeaderSet = true;
    }
    OpenedDrawing drawing;
    if (!OpenDrawing(file, drawing))
        return 0;
    // Without a header from the caller the file's own stays as it is.
    if (!m_bHeaderSet) {
        m_ZbnHeader = drawing.header;
        m_bHeaderSet = true;
    }
    if (page < 1 || page > drawing.geometry.pageCapacity)
        return Fail(kErrArgument, L"page number outside the page table");
    CObList empty;
    const CObList& list = m_pList ? *m_pList : empty;
    m_bOptionPage = HasKind(list, ENTITY_OPTION) ? 1 : 0;
    // The page, the tables and the header reach the disk as one save.
    CSaveJournal save(file);
    if (drawing.layout == DrawingLayout::Ver40) {
        if (!WriteZmnPage(file, page, info, stamp))
            return 0;
        if (!save.Commit())
            return Fail(kErrFile, save.LastError().GetString());
        if (header) {
            header->pageCount = m_ZbnHeader.pageCount;
            header->createdTime = m_ZbnHeader.createdTime;
            header->editedTime = m_ZbnHeader.editedTime;
        }
        return 1;
    }

    // A copy that cannot be written must not leave a page written behind it.
    if (!CheckHeaderCopy(drawing, std::max<int>(drawing.header.pageCount, page)))
        return 0;
    // Nothing is saved that could not be opened again.
    if (!CEntityCoder::FitsDepth(list) || (m_pIncludeFormat && !CEntityCoder::FitsDepth(*m_pIncludeFormat)))
        return Fail(kErrConvert, L"symbols' own definitions nest deeper than a drawing can hold");
    CPageInfo record = info ? *info : CPageInfo{};
    if (!WriteStreamPage(file, drawing, page, list, record))
        return 0;
    if (stamp)
        m_ZbnHeader.editedTime = CTime::GetCurrentTime().GetTime();
    m_ZbnHeader.pageCount = std::max<std::int16_t>(drawing.header.pageCount, page);
    if (!WriteHeader(file, drawing))
        return 0;
    if (!save.Commit())
        return Fail(kErrFile, save.LastError().GetString());
    if (header) {
        header->pageCount = m_ZbnHeader.pageCount;
        if (stamp)
            header->editedTime = m_ZbnHeader.editedTime;
    }
    return 1;
}

int CDLL_Rawfile::WriteStreamPage(CFile& file, OpenedDrawing& drawing, short page, const CObList& list,
                                  CPageInfo& info)
{
    // The format's own records first, for readers of the given layout.
    CDataMemConv conv;
    UINT count = 0;
    DataInfo block{};
    DataApl apl{};
    CPageInfo scratch = info;
    // Kinds the format has no record for give no records at all; the
    // trailer holds them.
    entity* head = conv.DataStructConvert(const_cast<CObList*>(&list), &scratch, &block, &apl, count, page, L"", 0);
    if (!head) {
        count = 0;
        CPageBlockMap::ToBlocks(scratch, block, apl);
    }
    entity* tail = head;
    while (tail && tail->next)
        tail = tail->next;
    for (entity* r = head; r;) {
        entity* next = r->next;
        if (UncodedType(r->type)) {
            UnlinkFromList(head, tail, r);
            FreeRecord(r);
            --count;
        }
        r = next;
    }
    CFileRW writer;
    writer.DefaultFontSet();
    writer.LayerColorSet();
    writer.ResetBuffer();
    block.kindValue2 = static_cast<short>(std::min<WORD>(info.pageKind, 127));
    writer.PageInfo = block;
    writer.PageApl = apl;
    int position = drawing.recordSize;
    const int coded = writer.DataListSet(head, position);
    int memos = 0;
    for (const entity* r = head; r; r = r->next)
        memos += r->type == kRecMemo ? 1 : 0;
    conv.FreeStructMemory(head, count);
    if (!coded)
        return Fail(kErrConvert, writer.LastError());
    writer.PageInfo.recordCount = static_cast<DWORD>(writer.WrittenCount());
    // The block's flag says the page holds markings; the record we keep
    // says the same, so every reader of the page reads one flag.
    if (memos > 0) {
        writer.PageInfo.memoFlag = 1;
        info.m_bMarking = 1;
    }
    writer.ZumenInfoWSet(0);
    std::vector<BYTE> given(writer.Buffer().begin(),
                            writer.Buffer().begin() + std::min<std::size_t>(writer.Buffer().size(), position));
    given.resize(static_cast<std::size_t>(position), 0);

    // Then ours: the whole record and every entity.
    CByteWriter recordBytes;
    CPageInfoCoder::Write(recordBytes, info);
    if (drawing.recordSize > kRecordCopyAt &&
        recordBytes.Data().size() <= static_cast<std::size_t>(drawing.recordSize - kRecordCopyAt)) {
        WriteLe32(given.data() + CDrawingPageStream::kRecordCopyLengthAt,
                  static_cast<std::uint32_t>(recordBytes.Data().size()));
        std::memcpy(given.data() + kRecordCopyAt, recordBytes.Data().data(), recordBytes.Data().size());
    }
    const bool withFormat = drawing.drawingType == kDrawingTypeVX0 && m_bIncludeFormat;
    CByteWriter body;
    body.U16(kTrailerVersion);
    body.U32(withFormat ? kTrailerFormatData : 0);
    CPageInfoCoder::Write(body, info);
    CEntityCoder::WriteEntities(body, list);
    if (withFormat) {
        body.Bytes(m_IncludeSymHeader, sizeof m_IncludeSymHeader);
        body.Bytes(m_IncludeReference, sizeof m_IncludeReference);
        CRefAreaCoder::Write(body, m_IncludeRefArea);
        CObList none;
        CEntityCoder::WriteEntities(body, m_pIncludeFormat ? *m_pIncludeFormat : none);
    }
    const std::vector<BYTE> stream = CDrawingPageStream::Assemble(std::move(given), CDrawingPageStream::kPage, body.Data());

    CDrawingFile access(file);
    CDrawingContainer container(access);
    if (!LoadContainer(drawing, container))
        return 0;
    if (!container.WritePage(page, stream))
        return FailContainerWrite(container);
    return 1;
}

int CDLL_Rawfile::WriteZmnPage(CFile& file, short page, CPageInfo* info, int stamp)
{
    ZbnHeader zmn{};
    if (!ReadZmnHeader(file, zmn))
        return 0;
    CObList empty;
    CObList* list = m_pList ? m_pList : &empty;
    CPageInfo record = info ? *info : CPageInfo{};
    CDataMemConv conv;
    UINT count = 0;
    DataInfo block{};
    DataApl apl{};
    // A page of kinds the old family has no record for is written empty.
    entity* head = conv.DataStructConvert(list, &record, &block, &apl, count, page, L"", 0);
    if (!head) {
        count = 0;
        CPageBlockMap::ToBlocks(record, block, apl);
    }
    entity* tail = head;
    while (tail && tail->next)
        tail = tail->next;
    auto rw = std::make_unique<CDLL_FileRw>();
    if (stamp)
        m_ZbnHeader.editedTime = CTime::GetCurrentTime().GetTime();
    m_ZbnHeader.pageCount = zmn.highestPage;
    EDToZmn(m_ZbnHeader, zmn);
    const int ok = rw->ZbnDataFileWrite(file, &zmn, page, count, head, tail, &block, &apl);
    conv.FreeStructMemory(head, count);
    if (!ok) {
        const CString why = rw->FileError;
        if (rw->DataAreaFull) {
            m_bDataAreaFull = 1;
            return Fail(kErrDataFull, why);
        }
        if (rw->TextNotConvertible)
            return Fail(kErrText, why);
        return Fail(kErrFile, why.IsEmpty() ? L"the page cannot be written" : why.GetString());
    }
    m_ZbnHeader.pageCount = rw->Header.highestPage;
    // The block keeps days only: the copy says what a read gives back.
    m_ZbnHeader.createdTime = CPageBlockMap::DateTextToTime(rw->Header.createdDate);
    m_ZbnHeader.editedTime = CPageBlockMap::DateTextToTime(rw->Header.updatedDate);
    return 1;
}

// ---------------------------------------------------------- page records

int CDLL_Rawfile::GetPageInfo(CFile& file, short page, CPageInfo& info)
{
    CDrawingFile::Visit visit(file);
    ClearError();
    // The project bar asks this of every page at opening: the header and
    // tables of an unchanged file are decoded once.
    const std::shared_ptr<const OpenedDrawing> opened = KeptDrawing(file);
    if (!opened)
        return 0;
    const OpenedDrawing& drawing = *opened;
    if (page < 1 || page > drawing.geometry.pageCapacity)
        return Fail(kErrArgument, L"page number outside the page table");
    if (drawing.layout == DrawingLayout::Ver40) {
        CDLL_FileRw rw;
        DataInfo block{};
        DataApl apl{};
        if (!rw.GetPageInfo(file, &block, &apl, page))
            return Fail(kErrDamaged,
                        rw.FileError.IsEmpty() ? L"the page record cannot be read" : rw.FileError.GetString());
        CPageBlockMap::FromBlocks(block, apl, info);
        return 1;
    }
    const long first = GetStartFat(file, page);
    if (first < 0)
        return m_nErrorCode ? 0 : Fail(kErrNoPage, L"the page does not exist");
    return ReadStreamPage(file, drawing, first, nullptr, &info, false);
}

namespace {

// The information block the page writer makes of a record (record count and
// markings flag left at 0): two records give the same bytes wherever the
// block holds none of what differs between them.
std::vector<BYTE> InfoBlockImage(const CPageInfo& info)
{
    DataInfo block{};
    DataApl apl{};
    CPageBlockMap::ToBlocks(info, block, apl);
    CFileRW writer;
    writer.DefaultFontSet();
    writer.LayerColorSet();
    writer.ResetBuffer();
    block.kindValue2 = static_cast<short>(std::min<WORD>(info.pageKind, 127));
    block.recordCount = 0;
    block.memoFlag = 0;
    writer.PageInfo = block;
    writer.PageApl = apl;
    writer.ZumenInfoWSet(0);
    std::vector<BYTE> image(writer.Buffer().begin(),
                            writer.Buffer().begin() + std::min<std::size_t>(writer.Buffer().size(), CDrawingPageStream::kMarkerAt));
    image.resize(CDrawingPageStream::kMarkerAt, 0);
    return image;
}

// The first family's 256-byte page block the page writer makes of a record,
// record count and markings flag left at 0 (see InfoBlockImage); empty when
// a text has no code in code page 932.
std::vector<BYTE> ZmnBlockImage(const CPageInfo& info)
{
    DataInfo block{};
    DataApl apl{};
    CPageBlockMap::ToBlocks(info, block, apl);
    block.recordCount = 0;
    block.memoFlag = 0;
    std::vector<BYTE> image(kPageBlockSize);
    if (!EncodePageBlock(block, apl, image.data()))
        return {};
    image[kPageBlockMemoFlag] = 0;
    return image;
}

// Whether a record differs from the one a page block of another program's
// page gives in the print date alone. The blocks of both families have no
// place for the print date: such a page is left as it lies, where writing it
// again in our coding would change every record of it (a print would grow
// the file and recode what the user never touched).
bool OnlyThePrintDateDiffers(const DataInfo& block, const DataApl& apl, const CPageInfo& info, bool newFamily)
{
    CPageInfo held;
    if (newFamily)
        NewFamilyFromBlocks(block, apl, held);
    else
        CPageBlockMap::FromBlocks(block, apl, held);
    held.m_tmPrint = info.m_tmPrint;
    return held == info;
}

// Writes the changed bytes of a chain's first bytes (before -> after) where
// they lie in its clusters.
bool WriteChangedBytes(CDrawingFile& access, const DrawingGeometry& geometry, const std::vector<int>& clusters,
                       const std::vector<BYTE>& before, const std::vector<BYTE>& after)
{
    const std::size_t clusterLength = static_cast<std::size_t>(geometry.clusterLength);
    for (std::size_t i = 0; i < after.size();) {
        if (after[i] == before[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < after.size() && after[end] != before[end] && end / clusterLength == i / clusterLength)
            ++end;
        if (i / clusterLength >= clusters.size())
            return false;
        const long long at = geometry.dataPos +
                             static_cast<long long>(clusters[i / clusterLength]) * geometry.clusterLength +
                             static_cast<long long>(i % clusterLength);
        if (!access.WriteAt(at, after.data() + i, static_cast<int>(end - i)))
            return false;
        i = end;
    }
    return true;
}

}  // namespace

int CDLL_Rawfile::WriteRecordInPlace(CFile& file, short page, const CPageInfo& info)
{
    OpenedDrawing drawing;
    if (!OpenDrawing(file, drawing))
        return 0;
    if (page < 1 || page > drawing.geometry.pageCapacity)
        return Fail(kErrArgument, L"page number outside the page table");
    const long first = GetStartFat(file, page);
    if (first < 0)
        return m_nErrorCode ? 0 : Fail(kErrNoPage, L"the page does not exist");
    CDrawingFile access(file);
    CDrawingContainer container(access);
    if (!UseDrawingFat(container, drawing))
        return Fail(kErrDamaged, container.LastError());
    std::vector<int> clusters;
    if (!container.Chain(first, clusters))
        return Fail(kErrDamaged, container.LastError());
    if (drawing.layout == DrawingLayout::Ver40) {
        // The page block is all a "#ZMN" page keeps of its record: it takes
        // what changed, and the check byte behind the records follows.
        CPageStream stream;
        BYTE block[kPageBlockSize];
        if (!stream.OpenChain(access, drawing.geometry.dataPos, drawing.geometry.clusterLength, clusters) ||
            !stream.Read(block, kPageBlockSize))
            return -1;
        DataInfo d{};
        DataApl a{};
        DecodePageBlock(block, d, a);
        if (OnlyThePrintDateDiffers(d, a, info, false))
            return 1;
        CRecordReader reader(stream, 0);
        entity* head = nullptr;
        entity* tail = nullptr;
        DWORD read = 0;
        const int ok = reader.ReadRecords(d.recordCount, head, tail, read);
        FreeRecordList(head);
        const std::size_t checkAt = static_cast<std::size_t>(stream.Consumed());
        const BYTE sum = stream.Sum();
        BYTE stored = 0;
        if (!ok || reader.StoppedAtMemo() || !stream.ReadByte(stored) || stored != sum)
            return -1;
        CPageInfo old;
        CPageBlockMap::FromBlocks(d, a, old);
        const std::vector<BYTE> oldImage = ZmnBlockImage(old);
        const std::vector<BYTE> newImage = ZmnBlockImage(info);
        if (oldImage.empty() || newImage.empty())
            return -1;
        std::vector<BYTE> before(block, block + kPageBlockSize);
        std::vector<BYTE> after = before;
        for (int i = 0; i < kPageBlockSize; ++i)
            if (oldImage[i] != newImage[i])
                after[i] = newImage[i];
        const BYTE check = static_cast<BYTE>(stored - ByteSum(before.data(), before.size()) + ByteSum(after.data(), after.size()));
        // The check byte may lie far behind the block: the bytes between stay.
        before.resize(checkAt + 1, 0);
        after.resize(checkAt + 1, 0);
        before[checkAt] = stored;
        after[checkAt] = check;
        CSaveJournal save(file);
        if (!WriteChangedBytes(access, drawing.geometry, clusters, before, after) || !access.Flush() || !save.Commit())
            return Fail(kErrFile, save.LastError().IsEmpty() ? L"the page record cannot be written" : save.LastError().GetString());
        return 1;
    }
    CDrawingPageStream::Loaded loaded;
    CString why;
    if (!CDrawingPageStream::Load(access, drawing.geometry, clusters, drawing.recordSize, loaded, why))
        return Fail(kErrDamaged, why);
    if (loaded.kind == CDrawingPageStream::kUnmarked) {
        // A page another program wrote: only its records' own coding would
        // keep more than the information block holds.
        DataInfo block{};
        DataApl apl{};
        CPdnRecordReader::InfoBlockRSet(loaded.record.data(), block, apl);
        return OnlyThePrintDateDiffers(block, apl, info, true) ? 1 : -1;
    }
    if (loaded.kind != CDrawingPageStream::kPage)
        return -1;

    BYTE* const chain = loaded.chain.data();
    const std::size_t bodyAt = static_cast<std::size_t>(loaded.body.data() - chain);
    const std::size_t bodyLength = loaded.body.size();
    CByteReader in(loaded.body.data(), bodyLength);
    in.U16();
    in.U32();
    const std::size_t recordFrom = in.Position();
    CPageInfo old;
    CString error;
    if (in.Failed() || !CPageInfoCoder::Read(in, old, error))
        return -1;
    const std::size_t recordTo = in.Position();
    CByteWriter coded;
    CPageInfoCoder::Write(coded, info);

    const std::size_t recordSize = static_cast<std::size_t>(drawing.recordSize);
    const std::vector<BYTE> before(chain, chain + bodyAt + bodyLength + 1);
    std::vector<BYTE> after = before;
    const std::vector<BYTE> oldImage = InfoBlockImage(old);
    const std::vector<BYTE> newImage = InfoBlockImage(info);
    for (std::size_t i = 0; i < newImage.size(); ++i)
        if (oldImage[i] != newImage[i])
            after[i] = newImage[i];
    // A 4096-byte record repeats the whole record after the block.
    if (recordSize > static_cast<std::size_t>(kRecordCopyAt)) {
        BYTE* copy = after.data() + kRecordCopyAt;
        const std::size_t room = recordSize - kRecordCopyAt;
        std::fill(copy, copy + room, BYTE{0});
        const bool fits = coded.Data().size() <= room;
        WriteLe32(after.data() + CDrawingPageStream::kRecordCopyLengthAt,
                  fits ? static_cast<std::uint32_t>(coded.Data().size()) : 0u);
        if (fits)
            std::memcpy(copy, coded.Data().data(), coded.Data().size());
    }
    if (coded.Data().size() != recordTo - recordFrom) {
        // A record of another length moves what follows it in the trailer:
        // the page takes a new chain, its records and entities copied as
        // they lie, never coded again.
        std::vector<BYTE> body(loaded.body.data(), loaded.body.data() + bodyLength);
        body.erase(body.begin() + static_cast<std::ptrdiff_t>(recordFrom),
                   body.begin() + static_cast<std::ptrdiff_t>(recordTo));
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(recordFrom), coded.Data().begin(), coded.Data().end());
        std::vector<BYTE> given(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(bodyAt - 1));
        const std::vector<BYTE> stream = CDrawingPageStream::Assemble(std::move(given), CDrawingPageStream::kPage, body);
        CSaveJournal save(file);
        CDrawingContainer writer(access);
        if (!LoadContainer(drawing, writer))
            return 0;
        if (!writer.WritePage(page, stream))
            return FailContainerWrite(writer);
        if (!save.Commit())
            return Fail(kErrFile, save.LastError().GetString());
        return 1;
    }
    std::memcpy(after.data() + bodyAt + recordFrom, coded.Data().data(), coded.Data().size());
    after[bodyAt - 1] = ByteSum(after.data(), bodyAt - 1);
    after[bodyAt + bodyLength] = ByteSum(after.data() + bodyAt, bodyLength);

    // Only the bytes that changed are written, each run in its clusters.
    CSaveJournal save(file);
    if (!WriteChangedBytes(access, drawing.geometry, clusters, before, after))
        return Fail(kErrFile, L"the page record cannot be written");
    if (!access.Flush() || !save.Commit())
        return Fail(kErrFile, save.LastError().IsEmpty() ? L"the page record cannot be written" : save.LastError().GetString());
    return 1;
}

int CDLL_Rawfile::WritePageInfo(CFile& file, short page, CPageInfo& info)
{
    CDrawingFile::Visit visit(file);
    ClearError();
    // A page of ours takes its new record where the old one lies (its
    // chain and the file's length stay when the record keeps its length);
    // its records and entities are never coded again.
    const int inPlace = WriteRecordInPlace(file, page, info);
    if (inPlace >= 0)
        return inPlace;
    ClearError();
    // The page is written again whole, with its entities and format data as
    // they are and the new record.
    CObList entities;
    CDLL_Rawfile reader(&entities);
    UINT count = 0;
    if (!reader.OpenedZbnDataRead(file, nullptr, page, count, nullptr)) {
        DeleteEntities(entities);
        return Fail(reader.GetLastErrorCode(), reader.GetLastErrorString());
    }
    CDLL_Rawfile writer(&entities);
    writer.m_ZbnHeader = reader.m_ZbnHeader;
    writer.m_bHeaderSet = true;
    if (reader.m_bIncludeFormat)
        writer.SetWriterFormatData(reader.m_pIncludeFormat, reader.m_IncludeSymHeader, reader.m_IncludeReference,
                                   &reader.m_IncludeRefArea);
    const int ok = writer.OpenedZbnDataWrite(file, nullptr, page, &info, 0);
    DeleteEntities(entities);
    if (!ok) {
        m_bDataAreaFull = writer.m_bDataAreaFull;
        return Fail(writer.GetLastErrorCode(), writer.GetLastErrorString());
    }
    return 1;
}

int CDLL_Rawfile::GetPageInfoFromStartFat(CFile& file, long firstCluster, CPageInfo& info)
{
    ClearError();
    OpenedDrawing drawing;
    if (!OpenDrawing(file, drawing))
        return 0;
    if (firstCluster < 0 || firstCluster >= drawing.geometry.fatCount)
        return Fail(kErrArgument, L"the cluster lies outside the FAT");
    CDrawingFile access(file);
    CDrawingContainer container(access);
    if (!LoadContainer(drawing, container))
        return 0;
    std::vector<int> clusters;
    if (!container.Chain(firstCluster, clusters))
        return Fail(kErrDamaged, container.LastError());
    if (drawing.layout == DrawingLayout::Ver40) {
        BYTE block[kPageBlockSize];
        const long long at = drawing.geometry.dataPos + static_cast<long long>(firstCluster) * drawing.geometry.clusterLength;
        if (access.ReadAt(at, block, kPageBlockSize) != kPageBlockSize)
            return Fail(kErrDamaged, L"the page record cannot be read");
        DataInfo d{};
        DataApl a{};
        DecodePageBlock(block, d, a);
        CPageBlockMap::FromBlocks(d, a, info);
        return 1;
    }
    CDrawingPageStream::Loaded loaded;
    CString why;
    if (!CDrawingPageStream::Load(access, drawing.geometry, clusters, drawing.recordSize, loaded, why))
        return Fail(kErrDamaged, why);
    if (loaded.kind == CDrawingPageStream::kHeader) {
        ImplausibleRecord(info);
        return 1;
    }
    return ReadStreamPage(file, drawing, firstCluster, nullptr, &info, false);
}

int CDLL_Rawfile::ZumenInfoSet(const BYTE* record, int length, CPageInfo& info)
{
    ClearError();
    if (!record)
        return Fail(kErrArgument, L"no page record");
    if (m_nDrawingType == kDrawingTypeZMN) {
        if (length < kPageBlockSize)
            return Fail(kErrDamaged, L"the page record is cut short");
        DataInfo d{};
        DataApl a{};
        DecodePageBlock(record, d, a);
        CPageBlockMap::FromBlocks(d, a, info);
        return 1;
    }
    if (length < 1024)
        return Fail(kErrDamaged, L"the page record is cut short");
    const CDrawingPageStream::Kind kind = CDrawingPageStream::MarkerKind(record, length);
    if (kind == CDrawingPageStream::kHeader) {
        ImplausibleRecord(info);
        return 1;
    }
    // A 4096-byte record of ours carries the whole page record after the
    // information block.
    if (kind == CDrawingPageStream::kPage) {
        const std::uint32_t n = ReadLeU32(record + CDrawingPageStream::kRecordCopyLengthAt);
        if (n > 0 && n <= static_cast<std::uint32_t>(length - kRecordCopyAt)) {
            CByteReader in(record + kRecordCopyAt, n);
            CString error;
            CPageInfo full;
            if (!CPageInfoCoder::Read(in, full, error))
                return Fail(kErrDamaged, error);
            info = full;
            return 1;
        }
    }
    DataInfo d{};
    DataApl a{};
    CPdnRecordReader::InfoBlockRSet(record, d, a);
    NewFamilyFromBlocks(d, a, info);
    return 1;
}

int CDLL_Rawfile::CreateNewPage(CFile& file, short page, CPageInfo& info, int flag)
{
    ClearError();
    OpenedDrawing drawing;
    if (!OpenDrawing(file, drawing))
        return 0;
    if (page < 1 || page > drawing.geometry.pageCapacity)
        return Fail(kErrArgument, L"page number outside the page table");
    CDrawingFile access(file);
    CDrawingContainer container(access);
    container.SetGeometry(drawing.geometry);
    // A page that is there keeps its entities: creating over it would lose them.
    if (container.StartCluster(page) >= 0)
        return Fail(kErrArgument, L"the page already exists");
    if (flag == 0) {
        info.m_tmCreate = info.m_tmUpdate = CTime::GetCurrentTime().GetTime();
    }
    CObList empty;
    CObList* saved = m_pList;
    m_pList = &empty;
    const int ok = OpenedZbnDataWrite(file, nullptr, page, &info, 0);
    m_pList = saved;
    return ok;
}
