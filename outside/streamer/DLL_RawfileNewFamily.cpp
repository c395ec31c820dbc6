// The new family's 8192-byte header block against the drawing header, and
// the rest of the drawing header in the chain of page-table entry 0.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/rawfile/FileRW.h"
#include "outside/streamer/DrawingPageStream.h"
#include "outside/streamer/OpenedDrawing.h"
#include "outside/streamer/ZbnHeaderTables.h"
#include "platform/core/files/File.h"

#include <algorithm>
#include <cstring>

namespace {

// Field places of the 8192-byte header block.
constexpr int kBlockSize = 8192;
constexpr int kPageCountAt = 6;
constexpr int kNameAt = 8;         // 64 bytes
constexpr int kCustomerAt = 72;    // 440 bytes
constexpr int kSealMarkAt = 512;
constexpr int kCreatedAt = 522;
constexpr int kEditedAt = 530;
constexpr int kTableAt = 2923;
constexpr int kFatAt = 2927;
constexpr int kDataAt = 2931;
constexpr int kCapacityAt = 2935;  // the table's length in bytes
constexpr int kFatCountAt = 2937;
constexpr int kClusterAt = 2941;
constexpr int kFontsAt = 4261;     // four names of 20 bytes
constexpr int kCharSetsAt = 4341;
// Ours, behind the fields the format names: where a clip file's stored items
// start. It lives in the block, not in the header's chain, so that marking a
// drawing as a clip file never takes a cluster of the data area, whose free
// clusters lie over the stored items behind the pages.
constexpr int kClipAreaAt = 4352;

// The family's fixed container.
constexpr int kTablePos = 8192;
constexpr int kFatPos = 17192;
constexpr int kDataPos = 148258;
constexpr int kTableEntries = 3000;
constexpr int kFatEntries = 65533;
constexpr int kNewFileSize = kDataPos;

// The new family carries no version of its own; a drawing read from it gets
// these, so that a header read back equals the header written.
constexpr BYTE kNewFamilyMajor = 0;
constexpr BYTE kNewFamilyMinor = 0;

std::int64_t Get64(const BYTE* p)
{
    return static_cast<std::int64_t>(ReadLeU32(p)) | (static_cast<std::int64_t>(ReadLeU32(p + 4)) << 32);
}

void Put64(BYTE* p, std::int64_t value)
{
    WriteLe32(p, static_cast<std::uint32_t>(value));
    WriteLe32(p + 4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
}

// UTF-16 units of a header field into a block field of width bytes: cut
// (never inside a surrogate pair), then zero-padded.
template <int N>
void PutUnits(BYTE* at, int width, const char16_t (&field)[N])
{
    std::memset(at, 0, static_cast<std::size_t>(width));
    int n = 0;
    while (n < N && field[n] != 0)
        ++n;
    int keep = std::min(n, width / 2);
    if (keep > 0 && keep < n && field[keep - 1] >= 0xD800 && field[keep - 1] <= 0xDBFF)
        --keep;
    for (int i = 0; i < keep; ++i) {
        at[2 * i] = static_cast<BYTE>(field[i] & 0xFF);
        at[2 * i + 1] = static_cast<BYTE>(field[i] >> 8);
    }
}

template <int N>
void GetUnits(const BYTE* at, int width, char16_t (&field)[N])
{
    std::memset(field, 0, sizeof field);
    int keep = 0;
    while (keep < width / 2 && keep < N - 1) {
        const char16_t unit = static_cast<char16_t>(at[2 * keep] | (at[2 * keep + 1] << 8));
        if (unit == 0)
            break;
        field[keep++] = unit;
    }
    if (keep > 0 && field[keep - 1] >= 0xD800 && field[keep - 1] <= 0xDBFF)
        field[keep - 1] = 0;
}

}  // namespace

int NewFamilyTagType(const BYTE* tag)
{
    if (std::memcmp(tag, "#PDN", 4) == 0 || std::memcmp(tag, "#CL2", 4) == 0)
        return kDrawingTypePDN;
    if (std::memcmp(tag, "#V50", 4) == 0 || std::memcmp(tag, "#C50", 4) == 0)
        return kDrawingTypeV50;
    // Expanded drawings stamped over a copy of one of this family.
    if (std::memcmp(tag, "#VX0", 4) == 0 || std::memcmp(tag, "#PDX", 4) == 0)
        return kDrawingTypeVX0;
    return 0;
}

namespace {

// The fields of the drawing header that the block holds, from the block.
void BlockToED(const BYTE* b, ZbnHeaderED& ed)
{
    std::memset(&ed, 0, sizeof ed);
    for (int i = 0; i < 4; ++i)
        ed.tag[i] = b[i];
    ed.majorVersion = kNewFamilyMajor;
    ed.minorVersion = kNewFamilyMinor;
    ed.pageCount = ReadLe16(b + kPageCountAt);
    GetUnits(b + kNameAt, 64, ed.drawingName);
    GetUnits(b + kCustomerAt, 440, ed.customer);
    ed.authenticated = b[kSealMarkAt] == 0xF0 ? 1 : 0;
    ed.createdTime = Get64(b + kCreatedAt);
    ed.editedTime = Get64(b + kEditedAt);
    ed.pageTableOffset = ReadLe32(b + kTableAt);
    ed.fatOffset = ReadLe32(b + kFatAt);
    ed.dataOffset = ReadLe32(b + kDataAt);
    ed.pageCapacity = static_cast<std::int16_t>(ReadLeU16(b + kCapacityAt) / 3);
    ed.fatCount = ReadLe32(b + kFatCountAt);
    ed.clusterSize = ReadLeU16(b + kClusterAt);
    for (int k = 0; k < 4; ++k) {
        GetUnits(b + kFontsAt + 20 * k, 20, ed.fontName[k]);
        ed.fontCharSet[k] = b[kCharSetsAt + k];
    }
    ed.clipAreaOffset = ReadLe32(b + kClipAreaAt);
}

// The header's fields into the block; the block's geometry and seal stay.
void EDToBlock(const ZbnHeaderED& ed, BYTE* b)
{
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<BYTE>(ed.tag[i]);
    WriteLe16(b + kPageCountAt, ed.pageCount);
    PutUnits(b + kNameAt, 64, ed.drawingName);
    PutUnits(b + kCustomerAt, 440, ed.customer);
    // The day of the time values is what the format asks for; we keep the
    // time of day as well.
    Put64(b + kCreatedAt, ed.createdTime);
    Put64(b + kEditedAt, ed.editedTime);
    for (int k = 0; k < 4; ++k) {
        PutUnits(b + kFontsAt + 20 * k, 20, ed.fontName[k]);
        b[kCharSetsAt + k] = ed.fontCharSet[k];
    }
    WriteLe32(b + kClipAreaAt, static_cast<std::uint32_t>(ed.clipAreaOffset));
}

// Whether the block holds the whole header, so that no chain is needed.
bool BlockHoldsAll(const BYTE* block, const ZbnHeaderED& ed)
{
    ZbnHeaderED back;
    BlockToED(block, back);
    back.authenticated = ed.authenticated;
    return std::memcmp(&back, &ed, sizeof ed) == 0;
}

// The chain of entry 0: a page record that the deleted-page recovery finds
// implausible (page kind, sheet and layout all 0xFFFF), no records, and the
// header record as the trailer.
std::vector<BYTE> HeaderChainStream(const ZbnHeaderED& ed)
{
    std::vector<BYTE> given(1024, 0);
    WriteLe16(given.data() + 437, 0xFFFF);
    WriteLe16(given.data() + 447, 0xFFFF);
    WriteLe16(given.data() + 594, 0xFFFF);
    std::vector<BYTE> body(kZbnHeaderEDSize);
    ZbnHeaderED chain = ed;
    chain.clipAreaOffset = 0;
    EncodeZbnHeaderED(chain, body.data());
    return CDrawingPageStream::Assemble(std::move(given), CDrawingPageStream::kHeader, body);
}

}  // namespace

int CDLL_Rawfile::OpenNewFamily(CFile& file, OpenedDrawing& drawing)
{
    CDrawingFile access(file);
    static_assert(sizeof drawing.block == kBlockSize);
    drawing.block.fill(0);
    const int got = access.ReadAt(0, drawing.block.data(), kBlockSize);
    const int type = NewFamilyTagType(drawing.block.data());
    if (type == 0)
        return Fail(kErrUnsupported, L"the drawing's layout is not one this library reads");
    if (got != kBlockSize)
        return Fail(kErrDamaged, L"the drawing's header block is cut short");
    ZbnHeaderED& ed = drawing.header;
    BlockToED(drawing.block.data(), ed);
    drawing.layout = DrawingLayout::NewFamily;
    drawing.drawingType = type;
    drawing.recordSize = 1024;
    if (!CheckTables(file, drawing, kBlockSize))
        return 0;
    const DrawingGeometry& g = drawing.geometry;
    CDrawingContainer container(access);
    SetDrawingGeometry(container, g);
    m_nDrawingType = type;

    // The rest of the header, when the block could not hold it.
    const long first = container.StartCluster(0);
    if (first >= 0) {
        if (!container.LoadFat())
            return Fail(kErrDamaged, container.LastError());
        std::vector<int> clusters;
        if (!container.Chain(first, clusters))
            return Fail(kErrDamaged, L"the chain of the drawing header's extension is broken");
        CDrawingPageStream::Loaded loaded;
        CString why;
        if (!CDrawingPageStream::Load(access, g, clusters, 1024, loaded, why))
            return Fail(kErrDamaged, why);
        ZbnHeaderED full;
        if (loaded.kind != CDrawingPageStream::kHeader || !DecodeZbnHeaderED(loaded.body.data(), loaded.body.size(), full))
            return Fail(kErrDamaged, L"the drawing header's extension is not one of ours");
        // The block stays the authority for what it holds and the program
        // changes through it: tag, page count, tables, seal and clip area.
        std::memcpy(full.tag, ed.tag, sizeof ed.tag);
        full.pageCount = ed.pageCount;
        full.authenticated = ed.authenticated;
        KvTakeHeaderTables(full, ed);
        full.clipAreaOffset = ed.clipAreaOffset;
        ed = full;
    }
    return 1;
}

int CDLL_Rawfile::WriteNewFamilyHeader(CFile& file, OpenedDrawing& drawing)
{
    const ZbnHeaderED& disk = drawing.header;
    // Tables and seal are the file's.
    ZbnHeaderED out = WithFileTables(m_ZbnHeader, disk);
    // A seal is never forged; a copy that cleared it drops it.
    out.authenticated = disk.authenticated && m_ZbnHeader.authenticated ? 1 : 0;
    auto block = drawing.block;
    EDToBlock(out, block.data());
    if (!out.authenticated)
        std::memset(block.data() + kSealMarkAt, 0, kCreatedAt - kSealMarkAt);
    CDrawingFile access(file);
    CDrawingContainer container(access);
    // The FAT is loaded only when the header's own chain changes; most
    // header writes touch the block alone.
    if (!UseDrawingFat(container, drawing))
        return Fail(kErrDamaged, container.LastError());
    // The extension goes first: should it fail for lack of room, the file's
    // header is still the old one, whole.
    // The chain's page count is never read (the block's is), so a header
    // that differs only there keeps the chain it has.
    // Nor are its tag and clip-area place: the block holds those.
    ZbnHeaderED sameCount = out;
    sameCount.pageCount = disk.pageCount;
    std::memcpy(sameCount.tag, disk.tag, sizeof disk.tag);
    sameCount.clipAreaOffset = disk.clipAreaOffset;
    const bool chainCurrent = container.StartCluster(0) >= 0 && std::memcmp(&sameCount, &disk, sizeof disk) == 0;
    if (!BlockHoldsAll(block.data(), out)) {
        if (!chainCurrent) {
            if (!LoadContainer(drawing, container))
                return 0;
            if (!container.WriteEntry(0, HeaderChainStream(out)))
                return FailContainerWrite(container);
        }
    } else if (container.StartCluster(0) >= 0) {
        if (!LoadContainer(drawing, container))
            return 0;
        if (!container.ClearEntry(0))
            return Fail(kErrFile, container.LastError());
    }
    if (!access.WriteAt(0, block.data(), kBlockSize) || !access.Flush())
        return Fail(kErrFile, L"the drawing's header block cannot be written");
    drawing.block = block;
    drawing.header = out;
    return 1;
}

int CDLL_Rawfile::CreateNewFamily(const wchar_t* path, ZbnHeaderED& header)
{
    const bool v50 = m_nDrawingType == kDrawingTypeV50;
    BYTE tag[5] = {};
    for (int i = 0; i < 4; ++i)
        tag[i] = static_cast<BYTE>(header.tag[i]);
    const int tagType = NewFamilyTagType(tag);
    if (tagType != (v50 ? kDrawingTypeV50 : kDrawingTypePDN) || header.tag[4] != 0)
        ZbnSetText(header.tag, v50 ? L"#V50" : L"#PDN");
    // The family's tables lie at fixed places; only the cluster length is
    // the header's (the data-area extension raises it).
    if (header.clusterSize < 2048 || header.clusterSize > kLongestCluster || header.clusterSize % 2048 != 0)
        header.clusterSize = 2048;
    header.pageTableOffset = kTablePos;
    header.fatOffset = kFatPos;
    header.dataOffset = kDataPos;
    header.pageCapacity = kTableEntries;
    header.fatCount = kFatEntries;
    header.pageCount = 0;
    header.majorVersion = kNewFamilyMajor;
    header.minorVersion = kNewFamilyMinor;
    header.authenticated = 0;

    // The block as the format's writer makes it, then our fields over it.
    CFileRW writer;
    ZbnHeader base{};
    for (int i = 0; i < 4; ++i)
        base.tag[i] = static_cast<wchar_t>(header.tag[i]);
    base.pageTableOffset = kTablePos;
    base.fatOffset = kFatPos;
    base.dataOffset = kDataPos;
    base.pageCapacity = 3 * kTableEntries;
    base.clusterCount = kFatEntries;
    base.clusterLength = static_cast<short>(header.clusterSize);
    writer.Header = base;
    std::vector<BYTE> bytes(kNewFileSize, 0xFF);
    writer.ZbnHeaderWSet(bytes.data());
    WriteLe16(bytes.data() + kClusterAt, header.clusterSize);
    EDToBlock(header, bytes.data());

    const CString temp = CDrawingFile::TempPathBeside(path);
    bool ok = false;
    {
        CDrawingFile out;
        ok = out.Create(temp) && out.WriteAt(0, bytes.data(), kNewFileSize);
        if (ok && !BlockHoldsAll(bytes.data(), header)) {
            OpenedDrawing drawing;
            drawing.geometry = {kTablePos, kFatPos, kDataPos, kTableEntries - 1, kFatEntries, header.clusterSize};
            CDrawingContainer container(out);
            ok = LoadContainer(drawing, container) && container.WriteEntry(0, HeaderChainStream(header));
        }
        ok = out.Close() && ok;
    }
    if (!ok || !CDrawingFile::ReplaceWith(temp, path)) {
        CDrawingFile::Remove(temp);
        return Fail(kErrFile, L"the drawing file cannot be created");
    }
    return 1;
}
