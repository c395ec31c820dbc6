// Clip areas: the stored symbols and formats behind a clip drawing's data.
// Ours for every clip tag but "#CLP", whose entries the first family reads.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "fileformats/kvfile/RecordList.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/OpenedDrawing.h"
#include "outside/streamer/RefAreaCoder.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/core/files/File.h"

#include <cstring>
#include <vector>

namespace {

// Stored as a 16-bit value right behind the head; ClipRead refuses a record with a different one.
constexpr WORD kClipVersion = 1;
// The four-byte length counts the whole record, head and check byte included. The check byte
// covers what follows the head, so neither the length nor the kind is protected by it.
constexpr int kHeadSize = 5;  // length and kind
constexpr BYTE kKindFormat = 0;
constexpr BYTE kKindSymbol = 1;
// Longest record a reader takes whole.
constexpr long long kLongestRecord = 0x7FFFFFFF;

// Kinds 2 and 3 are the second forms of a format and a symbol.
int KindFamily(BYTE kind)
{
    // The result is kKindFormat, kKindSymbol or -1, so callers can compare it directly with the
    // kind they want: 2 gives 0, 3 gives 1, and 4 gives -1.
    return kind == 0 || kind == 2 ? 0 : kind == 1 || kind == 3 ? 1 : -1;
}

}  // namespace

int CDLL_Rawfile::ClipSymbolWrite(CFile& file, long& position, const wchar_t* library, const CObList* entities,
                                  const SymHeader* info, short number)
{
    if (!info)
        return Fail(kErrArgument, L"no symbol information");
    // The number goes into a copy, so the caller's header keeps its own symbol number.
    SymHeader s = *info;
    s.symbolNumber = number;
    return ClipWrite(file, position, kKindSymbol, library, entities, &s, nullptr, nullptr);
}

int CDLL_Rawfile::ClipFormatWrite(CFile& file, long& position, const wchar_t* path, const CObList* entities,
                                  const SymHeader* info, const reference* ref, const CRefArea* area)
{
    return ClipWrite(file, position, kKindFormat, path, entities, info, ref, area);
}

// Builds the whole record in memory and writes it in one go: length, kind, version, name, header
// image, then for a format the reference image and area, then the entities and the check byte.
// ClipRead takes the fields in this same order, so a change here needs the matching change there.
int CDLL_Rawfile::ClipWrite(CFile& file, long& position, int kind, const wchar_t* name, const CObList* entities,
                            const SymHeader* info, const reference* ref, const CRefArea* area)
{
    ClearError();
    if (!info || !name || position < 0)
        return Fail(kErrArgument, L"no name, information or position");
    CObList none;
    const CObList& list = entities ? *entities : none;
    // Tested before anything is encoded, so a list that nests too deep leaves the file and
    // position as they were.
    if (!CEntityCoder::FitsDepth(list))
        return Fail(kErrConvert, L"symbols' own definitions nest deeper than a clip file can hold");
    // The stored count comes from the list itself, whatever the caller's header says; a null list
    // is stored as an empty one.
    SymHeader s = *info;
    s.recordCount = static_cast<DWORD>(list.GetCount());
    CByteWriter w;
    // Holds the place of the length, which is known only when all the rest is encoded.
    w.I32(0);
    w.U8(static_cast<BYTE>(kind));
    w.U16(kClipVersion);
    w.Text(CString(name));
    BYTE image[CSymHeaderImage::kSize];
    CSymHeaderImage::Write(s, image);
    w.Bytes(image, sizeof image);
    if (kind == kKindFormat) {
        // A format without a reference still gets a block, made of zeros, because ClipRead expects
        // one in every format record.
        reference r{};
        if (ref)
            r = *ref;
        BYTE refImage[CSymHeaderImage::kReferenceSize];
        CSymHeaderImage::WriteReference(r, refImage);
        w.Bytes(refImage, sizeof refImage);
        CRefAreaCoder::Write(w, area ? *area : CRefArea());
    }
    CEntityCoder::WriteEntities(w, list);
    std::vector<BYTE> bytes = w.Data();
    // The sum is taken before the byte is appended, so it does not include itself. It starts
    // behind the head, which is why the length can still be filled in afterwards without upsetting
    // it.
    bytes.push_back(ByteSum(bytes.data() + kHeadSize, bytes.size() - kHeadSize));
    // The reader takes the length as a signed 32-bit number, and WriteAt is given its count as an
    // int.
    if (bytes.size() > static_cast<std::size_t>(kLongestRecord))
        return Fail(kErrConvert, L"the stored item is too long");
    WriteLe32(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    CDrawingFile access(file);
    if (!access.WriteAt(position, bytes.data(), static_cast<int>(bytes.size())) || !access.Flush())
        return Fail(kErrFile, L"the stored item cannot be written");
    // Zero stands for no clip area yet, so the first record written fixes where the area starts
    // and later ones leave it alone. This changes the header in memory; nothing here writes it to
    // the file.
    if (m_ZbnHeader.clipAreaOffset == 0)
        m_ZbnHeader.clipAreaOffset = static_cast<std::int32_t>(position);
    // Moves on only after a successful write, so the caller can pass the same variable for the
    // next record: 120 bytes written at 4096 leave it at 4216.
    position += static_cast<long>(bytes.size());
    return 1;
}

int CDLL_Rawfile::ClipSymbolRead(CFile& file, long offset, CString& name, UINT& count, SymHeader* info)
{
    return ClipRead(file, offset, kKindSymbol, name, count, info, nullptr, nullptr);
}

int CDLL_Rawfile::ClipFormatRead(CFile& file, long offset, CString& name, UINT& count, SymHeader* info,
                                 reference* ref, CRefArea* area)
{
    return ClipRead(file, offset, kKindFormat, name, count, info, ref, area);
}

// Reads one record and checks it in full before handing anything out. On failure count is 0, and
// name, info, ref and area keep what they held.
int CDLL_Rawfile::ClipRead(CFile& file, long offset, int kind, CString& name, UINT& count, SymHeader* info,
                           reference* ref, CRefArea* area)
{
    count = 0;
    ClearError();
    CDrawingFile access(file);
    const long long fileLength = access.Length();
    BYTE head[kHeadSize];
    if (offset < 0 || access.ReadAt(offset, head, kHeadSize) != kHeadSize)
        return Fail(kErrDamaged, L"the stored item's head cannot be read");
    const std::int32_t length = ReadLe32(head);
    // Comparing families lets the second forms through: a stored kind 2 is read as a format and a
    // 3 as a symbol.
    if (KindFamily(head[4]) != kind)
        return Fail(kErrArgument, L"the record is not of the kind asked for");
    // At least one byte must follow the head, or the size sums below would wrap around. The end is
    // worked out in 64 bits, so a large length cannot overflow it.
    if (length <= kHeadSize || offset + static_cast<long long>(length) > fileLength)
        return Fail(kErrDamaged, L"the stored item runs past the file's end");
    std::vector<BYTE> bytes(static_cast<std::size_t>(length));
    if (access.ReadAt(offset, bytes.data(), length) != length)
        return Fail(kErrFile, L"the stored item cannot be read");
    if (ByteSum(bytes.data() + kHeadSize, bytes.size() - kHeadSize - 1) != bytes.back())
        return Fail(kErrDamaged, L"the stored item's check byte does not match its bytes");
    // The reader sees neither the head nor the check byte: of a 120-byte record it gets the 114
    // bytes from 5 to 118.
    CByteReader in(bytes.data() + kHeadSize, bytes.size() - kHeadSize - 1);
    if (in.U16() != kClipVersion || in.Failed())
        return Fail(kErrDamaged, L"the stored item is of an unknown version");
    CString stored;
    BYTE image[CSymHeaderImage::kSize];
    BYTE refImage[CSymHeaderImage::kReferenceSize];
    CRefArea storedArea;
    CString error;
    stored = in.Text();
    in.Bytes(image, sizeof image);
    if (kind == kKindFormat) {
        in.Bytes(refImage, sizeof refImage);
        if (in.Failed() || !CRefAreaCoder::Read(in, storedArea, error))
            return Fail(kErrDamaged, L"the stored format's reference area cannot be read");
    }
    CObList read;
    // Bytes left over after the last entity count as damage too. The entities read so far must be
    // deleted by hand, since a CObList does not delete the objects it points to.
    if (in.Failed() || !CEntityCoder::ReadEntities(in, read, error) || in.Remaining() != 0) {
        DeleteEntities(read);
        return Fail(kErrDamaged, error.IsEmpty() ? L"the stored item's entities cannot be read" : error.GetString());
    }
    name = stored;
    if (info)
        CSymHeaderImage::Read(image, *info);
    if (kind == kKindFormat) {
        if (ref)
            CSymHeaderImage::ReadReference(refImage, *ref);
        if (area)
            *area = storedArea;
    }
    count = HandOverEntities(read, m_pList);
    return 1;
}

// The head at the offset serves to learn the entry's name and number; the contents then come from
// CDLL_FileRw, which opens the file by its path.
int CDLL_Rawfile::ClipSymbolReadV40(CFile& file, long offset, CString& name, UINT& count, SymHeader* info)
{
    count = 0;
    ClearError();
    CDrawingFile access(file);
    BYTE head[kClipEntryHeadSize];
    clip_symbol entry{};
    if (offset < 0 || access.ReadAt(offset, head, kClipEntryHeadSize) != kClipEntryHeadSize ||
        !DecodeClipSymbolHead(head, entry))
        return Fail(kErrDamaged, L"no stored symbol at the offset");
    // The first family finds an entry by its name and number.
    CDLL_FileRw rw;
    unsigned n = 0;
    SymHeader s{};
    if (!rw.ClipSymbolRead(file.GetFilePath(), entry.name, entry.symbolNumber, n, &s)) {
        FreeRecordList(rw.RecordHead);
        return Fail(kErrDamaged, L"the stored symbol cannot be read");
    }
    entity* records = rw.RecordHead;
    // Detaches the chain from rw before the conversion, so that rw no longer refers to records
    // that are being turned into entities.
    rw.RecordHead = rw.RecordTail = nullptr;
    CObList read;
    if (!RecordsIntoEntities(records, n, read))
        return Fail(kErrConvert, L"the stored symbol's records cannot be made into entities");
    name = entry.name;
    if (info)
        *info = s;
    count = HandOverEntities(read, m_pList);
    return 1;
}

// Works like ClipSymbolReadV40, but looks the entry up by name alone and also returns the
// reference. It has no reference area to give back.
int CDLL_Rawfile::ClipFormatReadV40(CFile& file, long offset, CString& name, UINT& count, SymHeader* info,
                                    reference* ref)
{
    count = 0;
    ClearError();
    CDrawingFile access(file);
    BYTE head[kClipEntryHeadSize];
    clip_format entry{};
    if (offset < 0 || access.ReadAt(offset, head, kClipEntryHeadSize) != kClipEntryHeadSize ||
        !DecodeClipFormatHead(head, entry))
        return Fail(kErrDamaged, L"no stored format at the offset");
    CDLL_FileRw rw;
    unsigned n = 0;
    SymHeader s{};
    reference r{};
    if (!rw.ClipFormatRead(file.GetFilePath(), entry.name, n, &s, &r)) {
        FreeRecordList(rw.RecordHead);
        return Fail(kErrDamaged, L"the stored format cannot be read");
    }
    entity* records = rw.RecordHead;
    rw.RecordHead = rw.RecordTail = nullptr;
    CObList read;
    if (!RecordsIntoEntities(records, n, read))
        return Fail(kErrConvert, L"the stored format's records cannot be made into entities");
    name = entry.name;
    if (info)
        *info = s;
    if (ref)
        *ref = r;
    count = HandOverEntities(read, m_pList);
    return 1;
}

int CDLL_Rawfile::ClipSymbolSearch(CFile& file, const wchar_t* name, short number, SymHeader* info)
{
    return ClipSearch(file, kKindSymbol, name, number, info, nullptr, nullptr);
}

int CDLL_Rawfile::ClipFormatSearch(CFile& file, const wchar_t* name, SymHeader* info, reference* ref,
                                   CRefArea* area)
{
    return ClipSearch(file, kKindFormat, name, 0, info, ref, area);
}

// Walks the clip area from its start and returns the first match. Names are compared without
// regard to case, and the number counts for symbols alone, so a format search passes 0.
int CDLL_Rawfile::ClipSearch(CFile& file, int kind, const wchar_t* name, short number, SymHeader* info,
                             reference* ref, CRefArea* area)
{
    ClearError();
    if (!name)
        return Fail(kErrArgument, L"no name");
    OpenedDrawing drawing;
    if (!OpenDrawing(file, drawing))
        return 0;
    const long long start = drawing.header.clipAreaOffset;
    if (start <= 0)
        return Fail(kErrNoPage, L"the drawing has no clip area");
    CDrawingFile access(file);
    const long long end = access.Length();
    const bool first = drawing.drawingType == kDrawingTypeCLP;
    // Every record is visited once: a length that does not move on ends
    // the walk, as does a kind of no stored item.
    for (long long at = start; at + kHeadSize <= end;) {
        BYTE head[kHeadSize];
        if (access.ReadAt(at, head, kHeadSize) != kHeadSize)
            break;
        const std::int32_t length = ReadLe32(head);
        const int family = KindFamily(head[4]);
        if (length <= 0 || family < 0)
            break;
        // Records of the other family are stepped over by their length without being decoded.
        if (family == kind) {
            CString stored;
            UINT count = 0;
            SymHeader s{};
            reference r{};
            CRefArea a;
            CObList scratch;
            // Each candidate is read through a reader with its own list, so entities of records
            // that do not match never reach m_pList.
            CDLL_Rawfile reader(&scratch);
            int ok = 0;
            if (first) {
                ok = kind == kKindSymbol ? reader.ClipSymbolReadV40(file, static_cast<long>(at), stored, count, &s)
                                         : reader.ClipFormatReadV40(file, static_cast<long>(at), stored, count, &s, &r);
            } else {
                ok = kind == kKindSymbol
                         ? reader.ClipSymbolRead(file, static_cast<long>(at), stored, count, &s)
                         : reader.ClipFormatRead(file, static_cast<long>(at), stored, count, &s, &r, &a);
            }
            // A record that cannot be read is treated as no match, and the walk goes on behind it.
            if (ok && stored.CompareNoCase(name) == 0 && (kind == kKindFormat || s.symbolNumber == number)) {
                if (info)
                    *info = s;
                if (kind == kKindFormat && ref)
                    *ref = r;
                if (kind == kKindFormat && area)
                    *area = a;
                // This AddTail overload appends the pointers held in scratch. The entities outlive
                // scratch, because the destructor of a CObList drops the pointers without deleting
                // the objects.
                if (m_pList)
                    m_pList->AddTail(&scratch);
                else
                    DeleteEntities(scratch);
                return 1;
            }
            // Without this, the entities of every record passed over would leak when scratch goes
            // out of scope.
            DeleteEntities(scratch);
        }
        // The length includes the head, so this lands on the next record's first byte.
        at += length;
    }
    return Fail(kErrNoPage, L"the clip area holds no such item");
}
