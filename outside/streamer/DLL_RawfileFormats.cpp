// Format files: "#FMT" through KVFILE, "#FTL" written by Rawfile (with our
// trailer behind its check byte) and read here, and "#F70", ours.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/FileRW.h"
#include "fileformats/rawfile/PdnRecordReader.h"
#include "fileformats/rawfile/Utf16Fields.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/OpenedDrawing.h"
#include "outside/streamer/RefAreaCoder.h"
#include "outside/streamer/SymHeaderImage.h"

#include <cstring>
#include <vector>

namespace {

// Also where the records or the body begin in both of these formats.
constexpr int kNewHeaderSize = CFileRW::kFormatHeaderSize;  // "#FTL" and "#F70"
// In "#F70" the sixteen 16-bit words fill bytes 256 to 287.
constexpr int kReferenceAt = 256;
// The whole reference block behind the sixteen words of "#F70", after the
// marker "KVR"; a file without the marker keeps only the sixteen.
constexpr int kWholeReferenceMarkAt = 504;
// The block has to end within the header: 512 plus reference::kSize must not exceed
// kNewHeaderSize, as EncodeF70Header copies it in whole.
constexpr int kWholeReferenceAt = 512;
// Checked in two places: at the start of the "#FTL" trailer and in the word at byte 4 of a "#F70"
// header. EncodeF70Header writes that word as a plain 1, so the two must be changed together.
constexpr WORD kFormatBodyVersion = 1;
// Our marker in the unused end of a "#FTL" header: "KVF", the trailer's
// offset and length (u32 each).
constexpr int kFtlMarkerAt = 1008;

enum FormatTag { kNoFormat, kFMT, kFTL, kF70 };

// Looks at the four tag bytes alone; whether the rest of a header is there is for the caller to
// check.
FormatTag FormatTagOf(const BYTE* b, std::size_t length)
{
    if (length < 4)
        return kNoFormat;
    if (std::memcmp(b, "#FMT", 4) == 0)
        return kFMT;
    if (std::memcmp(b, "#FTL", 4) == 0)
        return kFTL;
    if (std::memcmp(b, "#F70", 4) == 0)
        return kF70;
    return kNoFormat;
}

void GridDefaults(SymHeader& s)
{
    // Display, pitch and binding take the values of CSymHeaderImage::Defaults, while the origin is
    // set to zero. The "#FMT" paths call this after decoding, so it overrides whatever grid values
    // were there before.
    SymHeader d;
    CSymHeaderImage::Defaults(d);
    s.gridDisplay = d.gridDisplay;
    s.pitchX = d.pitchX;
    s.pitchY = d.pitchY;
    s.binding = d.binding;
    s.originMode = 0;
    s.originPoint[0] = s.originPoint[1] = 0.0;
}

// The second family stores formatByte + 1 below 6 and formatByte - 6 from
// 6 on; a stored 1 to 6 reads as 0 to 5, 0 as 6, the rest as 13 and up.
short FtlFormatByte(BYTE stored)
{
    // Some stored values have two sources: 0 is stored as 0 + 1 = 1 and 7 as 7 - 6 = 1. The lower
    // one is chosen, so a 1 reads as 0. From 7 on the value is unambiguous: 13 is stored as 7 and
    // reads as 13 again.
    if (stored == 0)
        return 6;
    if (stored <= 6)
        return static_cast<short>(stored - 1);
    return static_cast<short>(stored + 6);
}

void DecodeFtlHeader(const BYTE* b, SymHeader& s, reference* ref)
{
    // Defaults come first, so members this header has no place for still get a value. The fields
    // are packed without padding (a double starts at byte 79, for instance), hence the reads by
    // offset.
    CSymHeaderImage::Defaults(s);
    s.symbolNumber = ReadLe16(b + 6);
    s.recordCount = ReadLeU32(b + 8);
    ReadUtf16Field(b + 12, 40, s.symbolText);
    s.formatByte = FtlFormatByte(b[52]);
    s.gridDisplay = b[53];
    s.pitchX = ReadLeDouble(b + 54);
    s.pitchY = ReadLeDouble(b + 62);
    s.binding = ReadLeDouble(b + 70);
    s.originMode = b[78];
    s.originPoint[0] = ReadLeDouble(b + 79);
    s.originPoint[1] = ReadLeDouble(b + 87);
    if (ref) {
        // The header keeps the table's switch, line colour, face and sizes
        // beside the sixteen values.
        DecodeReference(b + kReferenceAt, *ref);
        ref->Set32(reference::kDisplay, b[276] != 0 ? 1 : 0);
        ref->Set32(reference::kLineColor, ReadLeU32(b + 277));
        // The whole face field is cleared before the sixteen units are copied, so nothing of an
        // earlier, longer name stays behind them.
        std::memset(ref->bytes + reference::kFace, 0, 2 * reference::kFaceUnits);
        std::memcpy(ref->bytes + reference::kFace, b + 285, 32);  // sixteen units there
        ref->Set8(reference::kCharSet, b[317]);
        // One copy fills the cell width and the members behind it, so the block's layout from
        // kCellWidth on must match bytes 318 to 339 of the header.
        std::memcpy(ref->bytes + reference::kCellWidth, b + 318, 22);
    }
}

// Our format header (README.md).
void EncodeF70Header(const SymHeader& s, const reference* ref, BYTE* b)
{
    // The gaps between the fields, such as bytes 129 to 131 and 180 to 183, stay zero, and so does
    // the marker's place when there is no reference. The offsets below must agree with those in
    // DecodeF70Header.
    std::memset(b, 0, kNewHeaderSize);
    std::memcpy(b, "#F70", 4);
    WriteLe16(b + 4, 1);
    WriteLe16(b + 6, s.symbolNumber);
    WriteLe32(b + 8, s.recordCount);
    WriteUtf16Field(b + 12, 82, s.symbolText);
    WriteLe16(b + 94, s.formatByte);
    for (int i = 0; i < 8; ++i)
        WriteLe32(b + 96 + 4 * i, static_cast<std::uint32_t>(s.extraValues[i]));
    b[128] = s.tailByte;
    WriteLe32(b + 132, static_cast<std::uint32_t>(s.gridDisplay));
    WriteLeDouble(b + 136, s.pitchX);
    WriteLeDouble(b + 144, s.pitchY);
    WriteLeDouble(b + 152, s.binding);
    WriteLe32(b + 160, static_cast<std::uint32_t>(s.originMode));
    WriteLeDouble(b + 164, s.originPoint[0]);
    WriteLeDouble(b + 172, s.originPoint[1]);
    for (int i = 0; i < 6; ++i)
        WriteLeDouble(b + 184 + 8 * i, s.symbolValues[i]);
    // The reference is stored twice, as sixteen words and as a whole block. DecodeF70Header
    // prefers the block and turns to the words when the marker is absent.
    if (ref) {
        for (int k = 0; k < 16; ++k)
            WriteLe16(b + kReferenceAt + 2 * k, ref->Member(k));
        std::memcpy(b + kWholeReferenceMarkAt, "KVR", 3);
        std::memcpy(b + kWholeReferenceAt, ref->bytes, reference::kSize);
    }
}

void DecodeF70Header(const BYTE* b, SymHeader& s, reference* ref)
{
    // Starts from zeros, not from CSymHeaderImage::Defaults as the "#FTL" decoder does.
    s = SymHeader{};
    s.symbolNumber = ReadLe16(b + 6);
    s.recordCount = ReadLeU32(b + 8);
    ReadUtf16Field(b + 12, 82, s.symbolText);
    s.formatByte = ReadLe16(b + 94);
    for (int i = 0; i < 8; ++i)
        s.extraValues[i] = ReadLe32(b + 96 + 4 * i);
    s.tailByte = b[128];
    s.gridDisplay = ReadLe32(b + 132);
    s.pitchX = ReadLeDouble(b + 136);
    s.pitchY = ReadLeDouble(b + 144);
    s.binding = ReadLeDouble(b + 152);
    s.originMode = ReadLe32(b + 160);
    s.originPoint[0] = ReadLeDouble(b + 164);
    s.originPoint[1] = ReadLeDouble(b + 172);
    for (int i = 0; i < 6; ++i)
        s.symbolValues[i] = ReadLeDouble(b + 184 + 8 * i);
    if (ref) {
        if (std::memcmp(b + kWholeReferenceMarkAt, "KVR", 3) == 0) {
            std::memcpy(ref->bytes, b + kWholeReferenceAt, reference::kSize);
        } else {
            // Without the marker, the members outside the sixteen are cleared, and the display
            // switch is then derived through LegacyShown once the sixteen are in place.
            ref->Clear();
            for (int k = 0; k < 16; ++k)
                ref->SetMember(k, ReadLe16(b + kReferenceAt + 2 * k));
            ref->Set32(reference::kDisplay, ref->LegacyShown() ? 1 : 0);
        }
    }
}

// An empty file succeeds with an empty vector and is left for the tag test to refuse. The size
// limit is there because ReadAt is given its count as an int.
bool ReadWhole(const wchar_t* path, std::vector<BYTE>& bytes)
{
    CDrawingFile file;
    if (!path || !file.OpenRead(path))
        return false;
    const long long n = file.Length();
    if (n < 0 || n > 0x7FFFFFFF)
        return false;
    bytes.resize(static_cast<std::size_t>(n));
    return n == 0 || file.ReadAt(0, bytes.data(), static_cast<int>(n)) == static_cast<int>(n);
}

// The bytes take the place of the old file through ReplaceWhole; any result but Done counts as
// failure.
bool WriteWhole(const wchar_t* path, const std::vector<BYTE>& bytes)
{
    return CDrawingFile::ReplaceWhole(path, bytes.data(), static_cast<int>(bytes.size())) ==
           CDrawingFile::Replaced::Done;
}

}  // namespace

// Decodes a header block alone, so no check byte is tested here, and the version word of "#F70" is
// not looked at. FmtDataRead does both.
int CDLL_Rawfile::FmtInfoSet(const BYTE* block, int length, SymHeader* info, reference* ref)
{
    ClearError();
    if (!block || !info)
        return Fail(kErrArgument, L"no format header");
    const FormatTag tag = FormatTagOf(block, static_cast<std::size_t>(length));
    // "#FMT" has its own header size. A block with this tag that is too short falls through to the
    // refusal below.
    if (tag == kFMT && length >= kFormatHeaderSize) {
        SymbolHeader file{};
        DecodeFormatHeader(block, file, *info);
        GridDefaults(*info);
        if (ref)
            DecodeReference(block + 64, *ref);
        return 1;
    }
    if (tag == kNoFormat || tag == kFMT || length < kNewHeaderSize)
        return Fail(kErrUnsupported, L"the block is no format header");
    if (tag == kFTL)
        DecodeFtlHeader(block, *info, ref);
    else
        DecodeF70Header(block, *info, ref);
    return 1;
}

// Picks the path by the file's tag, not by its name. Each path fills local variables, and the
// caller's are set at the very end, so a failed read leaves header, info, ref and area alone and
// count at 0.
int CDLL_Rawfile::FmtDataRead(const wchar_t* path, SymbolHeader* header, UINT& count, SymHeader* info,
                              reference* ref, CRefArea* area, int markOption, int option)
{
    count = 0;
    ClearError();
    std::vector<BYTE> bytes;
    if (!ReadWhole(path, bytes))
        return Fail(kErrFile, L"the format file cannot be read");
    const FormatTag tag = FormatTagOf(bytes.data(), bytes.size());
    if (tag == kNoFormat)
        return Fail(kErrUnsupported, L"the file is no format");
    SymHeader symbol{};
    reference refRead{};
    // Gives the reference a start value for whatever a path does not fill in. The area likewise
    // stays a default one for "#FMT", which has none to read.
    ReferenceDefaults(refRead);
    CRefArea areaRead;
    CObList read;
    SymbolHeader fileHeader{};
    if (tag == kFMT) {
        CDLL_FileRw rw;
        unsigned n = 0;
        // CDLL_FileRw opens the path itself; the bytes read above served to find the tag. The two
        // options matter on this path alone.
        if (!rw.FmtDataRead(path, &fileHeader, 0, n, &symbol, &refRead, markOption, option)) {
            FreeRecordList(rw.RecordHead);
            return Fail(kErrDamaged, rw.FileError.IsEmpty() ? L"the format cannot be read" : rw.FileError.GetString());
        }
        GridDefaults(symbol);
        entity* head = rw.RecordHead;
        rw.RecordHead = rw.RecordTail = nullptr;
        if (!RecordsIntoEntities(head, n, read))
            return Fail(kErrConvert, L"the format's records cannot be made into entities");
    } else {
        // The shortest file accepted is a header and one check byte, which also keeps the size
        // subtractions below from wrapping around.
        if (bytes.size() < static_cast<std::size_t>(kNewHeaderSize) + 1)
            return Fail(kErrDamaged, L"the format file is cut short");
        std::wcsncpy(fileHeader.tag, tag == kFTL ? L"#FTL" : L"#F70", 4);
        if (tag == kFTL) {
            DecodeFtlHeader(bytes.data(), symbol, &refRead);
            // Our trailer, when the marker names one, lies behind the check byte.
            const BYTE* marker = bytes.data() + kFtlMarkerAt;
            // Marks where the second family's own bytes must stop: at the file's end, or at the
            // trailer's offset when there is a trailer.
            std::size_t end = bytes.size();
            if (std::memcmp(marker, "KVF", 3) == 0) {
                const std::uint32_t at = ReadLeU32(marker + 4);
                const std::uint32_t length = ReadLeU32(marker + 8);
                // The length is compared with the space left before it is added to the offset, so
                // the sum cannot wrap. The trailer and its check byte must end exactly at the
                // file's end: in a file of 9000 bytes, offset 8900 and length 99 put the check
                // byte at 8999, and 8900 + 99 + 1 = 9000.
                if (at <= static_cast<std::uint32_t>(kNewHeaderSize) || at > bytes.size() || length >= bytes.size() - at ||
                    at + length + 1 != bytes.size() || ByteSum(bytes.data() + at, length) != bytes[at + length])
                    return Fail(kErrDamaged, L"the format's own records do not hold together");
                CByteReader in(bytes.data() + at, length);
                CString error;
                if (in.U16() != kFormatBodyVersion || in.Failed() || !CRefAreaCoder::Read(in, areaRead, error))
                    return Fail(kErrDamaged, L"the format's reference area cannot be read");
                // Newer trailers keep the whole reference block after the area.
                if (in.Remaining() != 0 && !in.Bytes(refRead.bytes, reference::kSize))
                    return Fail(kErrDamaged, L"the format's reference block cannot be read");
                end = at;
            }
            CDrawingFile file;
            if (!file.OpenRead(path))
                return Fail(kErrFile, L"the format file cannot be read");
            CPageStream stream;
            if (!stream.OpenContiguous(file, kNewHeaderSize, 2048))
                return Fail(kErrDamaged, L"the format's records cannot be read");
            CPdnRecordReader reader;
            entity* head = nullptr;
            entity* tail = nullptr;
            DWORD n = 0;
            // The header's record count tells the reader how many records to take, as nothing else
            // here marks their end.
            if (!reader.ReadRecords(stream, symbol.recordCount, head, tail, n))
                return Fail(kErrDamaged, reader.LastError());
            // The sum covers the header and the record bytes. It and checkAt are taken before the
            // check byte is read, so they describe the records alone.
            const BYTE sum = static_cast<BYTE>(ByteSum(bytes.data(), kNewHeaderSize) + stream.Sum());
            BYTE check = 0;
            const std::size_t checkAt = kNewHeaderSize + static_cast<std::size_t>(stream.Consumed());
            // The check byte must also be the last one before end, so stray bytes between it and
            // the trailer are refused: with 700 bytes of records it lies 700 behind the header,
            // and end must be 701 behind it.
            if (!stream.ReadByte(check) || check != sum || checkAt + 1 != end) {
                FreeRecordList(head);
                return Fail(kErrDamaged, L"the format's check byte does not match its bytes");
            }
            if (!RecordsIntoEntities(head, n, read))
                return Fail(kErrConvert, L"the format's records cannot be made into entities");
        } else {
            // One check byte covers header and body alike, so it is tested before any of the
            // header is decoded.
            if (ByteSum(bytes.data(), bytes.size() - 1) != bytes.back())
                return Fail(kErrDamaged, L"the format's check byte does not match its bytes");
            DecodeF70Header(bytes.data(), symbol, &refRead);
            if (ReadLeU16(bytes.data() + 4) != kFormatBodyVersion)
                return Fail(kErrDamaged, L"the format is of an unknown version");
            // The body is the area followed by the entities, in the order FmtDataWrite puts them,
            // and has to be used up to its last byte.
            CByteReader in(bytes.data() + kNewHeaderSize, bytes.size() - kNewHeaderSize - 1);
            CString error;
            if (!CRefAreaCoder::Read(in, areaRead, error) || !CEntityCoder::ReadEntities(in, read, error) ||
                in.Remaining() != 0) {
                DeleteEntities(read);
                return Fail(kErrDamaged, error.IsEmpty() ? L"the format's entities cannot be read" : error.GetString());
            }
        }
    }
    // From here on nothing can fail, so the entities are handed over and the caller's variables
    // filled together.
    count = HandOverEntities(read, m_pList);
    if (header)
        *header = fileHeader;
    if (info)
        *info = symbol;
    if (ref)
        *ref = refRead;
    if (area)
        *area = areaRead;
    return 1;
}

// The type decides the file: V70 to VX0 gives "#F70", ZMN gives "#FMT", and all others give "#FTL"
// with our trailer. Without a list an empty format is written. The "#FMT" path does not store the
// area.
int CDLL_Rawfile::FmtDataWrite(const wchar_t* path, SymHeader* info, reference* ref, CRefArea* area, int type)
{
    ClearError();
    if (!path || !*path || !info)
        return Fail(kErrArgument, L"no path or format information");
    CObList none;
    const CObList& list = m_pList ? *m_pList : none;
    // A range test, so any type numbered between these two is written as "#F70" as well.
    const bool ours = type >= kDrawingTypeV70 && type <= kDrawingTypeVX0;
    if (ours) {
        if (!CEntityCoder::FitsDepth(list))
            return Fail(kErrConvert, L"symbols' own definitions nest deeper than a format can hold");
        // Works on a copy, so the caller's record count changes only once the file is in place.
        SymHeader s = *info;
        s.recordCount = static_cast<DWORD>(list.GetCount());
        std::vector<BYTE> bytes(kNewHeaderSize);
        EncodeF70Header(s, ref, bytes.data());
        CByteWriter body;
        CRefAreaCoder::Write(body, area ? *area : CRefArea());
        CEntityCoder::WriteEntities(body, list);
        bytes.insert(bytes.end(), body.Data().begin(), body.Data().end());
        // The sum is formed before the vector grows, so it covers header and body but not itself,
        // as FmtDataRead expects.
        bytes.push_back(ByteSum(bytes.data(), bytes.size()));
        if (!WriteWhole(path, bytes))
            return Fail(kErrFile, L"the format file cannot be written");
        info->recordCount = s.recordCount;
        return 1;
    }

    CDataMemConv conv;
    UINT count = 0;
    // The other two formats are written from a linked list of records, so the entities are
    // converted first; an empty list skips this and leaves head null.
    entity* head = list.IsEmpty() ? nullptr
                                  : conv.DataStructConvert(const_cast<CObList*>(&list), nullptr, nullptr, nullptr,
                                                           count, 0, L"", 0);
    if (!head)
        count = 0;
    // The conversion returns just the head, while both writers also want the last record, so the
    // chain is walked to its end.
    entity* tail = head;
    while (tail && tail->next)
        tail = tail->next;
    if (type == kDrawingTypeZMN) {
        CDLL_FileRw rw;
        SymbolHeader h{};
        std::wcsncpy(h.tag, L"#FMT", 4);
        const int ok = rw.FmtDataWrite(path, &h, 0, count, head, tail, info, 0, ref);
        // Freed before the result is looked at, so success and failure both release the records.
        conv.FreeStructMemory(head, count);
        if (!ok)
            return Fail(kErrFile, rw.FileError.IsEmpty() ? L"the format cannot be written" : rw.FileError.GetString());
        return 1;
    }

    // The second family's writer makes the file beside ours; our trailer
    // (the reference area) goes behind its check byte before it is put in
    // place.
    const CString temp = CDrawingFile::TempPathBeside(path) + L".ftl";
    CFileRW writer;
    writer.DefaultFontSet();
    writer.LayerColorSet();
    SymbolHeader h{};
    std::wcsncpy(h.tag, L"#FTL", 4);
    // The writer gets a copy, whose record count is passed on to info after the finished file has
    // been written.
    SymHeader s = *info;
    const int ok = writer.FmtDataWrite(temp, &h, count, head, tail, &s, 0, ref);
    conv.FreeStructMemory(head, count);
    std::vector<BYTE> bytes;
    const bool read = ok && ReadWhole(temp, bytes);
    // The temporary file goes whether or not the writing and reading worked; from here on the
    // format exists in memory until WriteWhole puts it at path.
    CDrawingFile::Remove(temp);
    if (!ok)
        return Fail(kErrConvert, writer.LastError());
    // The marker and the check byte are changed in place below, so a whole header and at least one
    // more byte must be there.
    if (!read || bytes.size() < static_cast<std::size_t>(kNewHeaderSize) + 1)
        return Fail(kErrFile, L"the format file cannot be written");
    CByteWriter body;
    body.U16(kFormatBodyVersion);
    CRefAreaCoder::Write(body, area ? *area : CRefArea());
    // Left out when there is no reference; the reader tells by whether bytes remain after the
    // area.
    if (ref)
        body.Bytes(ref->bytes, reference::kSize);
    BYTE* marker = bytes.data() + kFtlMarkerAt;
    // The old sum of these sixteen bytes has to be taken before the marker overwrites them, for
    // the correction of the check byte below.
    const BYTE before = ByteSum(marker, 16);
    std::memcpy(marker, "KVF", 3);
    marker[3] = 0;
    // The size before anything is appended is the trailer's offset, directly behind the second
    // family's check byte.
    WriteLe32(marker + 4, static_cast<std::uint32_t>(bytes.size()));
    WriteLe32(marker + 8, static_cast<std::uint32_t>(body.Data().size()));
    // The file's check byte follows the header's new bytes.
    bytes.back() = static_cast<BYTE>(bytes.back() - before + ByteSum(marker, 16));
    bytes.insert(bytes.end(), body.Data().begin(), body.Data().end());
    // The trailer has a check byte of its own, which covers the trailer alone.
    bytes.push_back(ByteSum(body.Data().data(), body.Data().size()));
    if (!WriteWhole(path, bytes))
        return Fail(kErrFile, L"the format file cannot be written");
    info->recordCount = s.recordCount;
    return 1;
}
