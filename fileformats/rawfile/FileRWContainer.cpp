// The drawing container of the second family: the header block, the page
// information block and the page write over the cluster chain.
#include "fileformats/rawfile/FileRW.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/SaveJournal.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "fileformats/rawfile/Utf16Fields.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LibraryText.h"
#include "platform/core/files/File.h"
#include "resources/ids/rawfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>

namespace {

// Header block offsets.
constexpr int kTag = 0;
// The offsets below are byte positions shared by ZbnHeaderWSet and ZbnHeaderRSet; a change has to
// suit both, or files already written are misread.
constexpr int kHighestPage = 6;
constexpr int kDrawingName = 8;
// The fields are packed without gaps here: the first name takes 8 to 71, and this one takes 440
// bytes and ends at 511, right before the seal mark.
constexpr int kSecondName = 72;
constexpr int kSealMark = 512;
constexpr int kSealCode = 513;
constexpr int kSealIdChar1 = 518;
constexpr int kSealIdChar2 = 519;
constexpr int kSealIdNumber = 520;
constexpr int kCreatedDate = 522;
constexpr int kUpdatedDate = 530;
constexpr int kInfoEntries = 543;
// One entry is a key of 4 bytes, a name of 30 and a text of 40. From 543 there is room for exactly
// 32 entries before the type code at 2911.
constexpr int kInfoEntrySize = 74;
constexpr int kTypeCode = 2911;
constexpr int kModeByte = 2913;
constexpr int kTypeText = 2915;
constexpr int kPageTableOffset = 2923;
constexpr int kFatOffset = 2927;
constexpr int kDataOffset = 2931;
constexpr int kPageCapacity = 2935;
constexpr int kClusterCount = 2937;
constexpr int kClusterLength = 2941;
constexpr int kNoteText = 2943;
constexpr int kModeCode = 3007;
constexpr int kModeText = 3008;
constexpr int kModeFlag = 4100;
// Four names of 20 bytes each fill 4261 to 4340, and the four character set bytes follow at once.
constexpr int kFontNames = 4261;
constexpr int kFontCharSets = 4341;
constexpr unsigned kHeaderEnd = 4345;
constexpr BYTE kSealMarkValue = 0xF0;

// Three bytes for each of 3000 entries. Entry 0 is not used, which leaves pages 1 to 2999.
constexpr int kStandardTableSize = 9000;
constexpr int kStandardFatCount = 65533;

// Lowest byte first. The value is made unsigned before shifting so that a negative one has
// well-defined bits.
void Put64(BYTE* p, std::int64_t value)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<BYTE>(static_cast<std::uint64_t>(value) >> (8 * i));
}

std::int64_t Get64(const BYTE* p)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return static_cast<std::int64_t>(v);
}

// A time value back to "yy/mm/dd" in local time; empty for no value.
void DateText(std::int64_t value, wchar_t* dst, std::size_t capacity)
{
    dst[0] = 0;
    // Zero and negative values leave the text empty, as set above.
    if (value <= 0)
        return;
    const std::time_t t = static_cast<std::time_t>(value);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return;
    // The year keeps two digits, so 2024 becomes "24". DateTimeValue reads 00 to 69 as 2000 to
    // 2069 and 70 to 99 as 1970 to 1999, which brings the same year back within that span.
    std::swprintf(dst, capacity, L"%02d/%02d/%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
}

// Only the digits of one part of a date text.
bool DatePart(const wchar_t* from, const wchar_t* to, int& value)
{
    // At most four digits are taken, so the value stays at 9999 or below and cannot overflow.
    if (from == to || to - from > 4)
        return false;
    value = 0;
    for (const wchar_t* c = from; c < to; ++c) {
        if (*c < L'0' || *c > L'9')
            return false;
        value = value * 10 + (*c - L'0');
    }
    return true;
}

// The sheet code of the page block from the paper kind.
int SheetCode(short paperKind)
{
    // Paper kinds 0 to 4 become codes 2 to 6, while kinds 5 and 6 become 0 and 1.
    return paperKind > 4 ? paperKind - 5 : paperKind + 2;
}

}  // namespace

// Replaces the source of the current time that DateTimeValue uses; an empty clock goes back to the
// system time.
void CFileRW::SetClock(Clock clock)
{
    m_Clock = std::move(clock);
}

// Stores the message and returns 0, so a caller can fail in one statement with return Fail(...).
int CFileRW::Fail(const wchar_t* why)
{
    m_LastError = why;
    return 0;
}

// Same as Fail, but also raises the flag that tells a full drawing from other failures.
// BanDataWrite lowers it at its start.
int CFileRW::FailFull(const wchar_t* why)
{
    m_DataAreaFull = true;
    return Fail(why);
}

// Free clusters go first, then those of the page's old chain in their order. With none free and an
// old chain of 7 and 8, the calls give 7, 8 and then a negative value.
int CFileRW::TakeCluster()
{
    const int cluster = GetBlankFat();
    if (cluster >= 0 || m_Reused >= m_Reusable.size())
        return cluster;
    return m_Reusable[m_Reused++];
}

bool CFileRW::IsReused(int cluster) const
{
    // The first m_Reused entries are the ones already handed out again; the rest still belong to
    // the old chain alone.
    const auto end = m_Reusable.begin() + static_cast<std::ptrdiff_t>(m_Reused);
    return std::find(m_Reusable.begin(), end, cluster) != end;
}

std::vector<int> CFileRW::UnusedOldClusters() const
{
    // The part of the old chain that the new one did not need. BanDataWrite releases it once the
    // page table leads to the new chain.
    return std::vector<int>(m_Reusable.begin() + static_cast<std::ptrdiff_t>(m_Reused), m_Reusable.end());
}

void CFileRW::FileNameCheck(wchar_t* path)
{
    if (!path)
        return;
    wchar_t* dot = std::wcsrchr(path, L'.');
    if (!dot)
        return;
    // Cuts in place at the first "--" after the last dot, so "plan.abc--2" becomes "plan.abc". A
    // path without a dot is left alone.
    if (wchar_t* cut = std::wcsstr(dot, L"--"))
        *cut = 0;
}

// False is returned for just one case, a well-formed date that falls before the epoch. A missing
// or unreadable text gives true with the current time in value, so a caller cannot tell it from a
// real date by the result.
bool CFileRW::DateTimeValue(const wchar_t* text, std::int64_t& value) const
{
    const std::time_t now = m_Clock ? m_Clock() : std::time(nullptr);
    value = static_cast<std::int64_t>(now);
    if (!text)
        return true;
    // Exactly two slashes are required, so "24/05" and "24/05/01/2" both fall back to the current
    // time.
    const wchar_t* first = std::wcschr(text, L'/');
    const wchar_t* second = first ? std::wcschr(first + 1, L'/') : nullptr;
    if (!second || std::wcschr(second + 1, L'/'))
        return true;
    int year = 0, month = 0, day = 0;
    if (!DatePart(text, first, year) || !DatePart(first + 1, second, month)
        || !DatePart(second + 1, second + std::wcslen(second), day))
        return true;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return true;
    // Two-digit years split at 70: "69" is 2069 and "70" is 1970.
    if (year < 100)
        year += year < 70 ? 2000 : 1900;
    if (year < 1970 || year > 2069)
        return true;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // A negative value lets mktime decide whether daylight saving time applies on that day.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // East of UTC, the first day of 1970 begins before the epoch.
    if (t < 0)
        return false;
    value = static_cast<std::int64_t>(t);
    return true;
}

// Called before anything is written, because the block writers below ignore the result of
// DateTimeValue. Without this test a date before 1970 would be stored as the current time.
bool CFileRW::DatesBefore1970(const ZbnHeader* header, const DataApl* apl)
{
    std::int64_t value = 0;
    const wchar_t* texts[] = {header ? header->createdDate : nullptr, header ? header->updatedDate : nullptr,
                              apl ? apl->pageDate : nullptr, apl ? apl->pageUpdatedDate : nullptr};
    for (const wchar_t* text : texts) {
        if (text && !DateTimeValue(text, value)) {
            m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_DATE_BEFORE_1970, text);
            return true;
        }
    }
    return false;
}

// Encodes Header into b, which must have room for the whole header block and not just for the
// kHeaderEnd bytes reported back.
unsigned CFileRW::ZbnHeaderWSet(unsigned char* b)
{
    const ZbnHeader& h = Header;
    // Clearing first gives every gap between fields a fixed value, and leaves the seal area zero
    // when no seal is written, which the reader takes as not sealed.
    std::memset(b, 0, kHeaderBlockSize);
    for (int i = 0; i < 4; ++i)
        b[kTag + i] = static_cast<BYTE>(h.tag[i]);
    WriteLe16(b + kHighestPage, h.highestPage);
    WriteUtf16Field(b + kDrawingName, 64, h.drawingName);
    WriteUtf16Field(b + kSecondName, 440, h.secondName);
    if (h.authenticated == 1) {
        EncodeSealBytes(h, b + kSealMark);
    }
    std::int64_t value = 0;
    DateTimeValue(h.createdDate, value);
    Put64(b + kCreatedDate, value);
    DateTimeValue(h.updatedDate, value);
    Put64(b + kUpdatedDate, value);
    for (int i = 0; i < kZbnInfoCount; ++i) {
        // Entries lie side by side, so entry 2 starts at 543 + 148 = 691.
        BYTE* entry = b + kInfoEntries + kInfoEntrySize * i;
        WriteUtf16Field(entry, 4, h.infoKey[i]);
        WriteUtf16Field(entry + 4, 30, h.infoName[i]);
        WriteUtf16Field(entry + 34, 40, h.infoText[i]);
    }
    // Type 16 with anything in the high byte of optionValue is stored as 30. The reader does not
    // turn it back, so a header read again shows 30.
    b[kTypeCode] = (h.typeCode == 16 && (h.optionValue & 0xFF00) != 0) ? 30 : h.typeCode;
    b[kModeByte] = h.modeByte;
    WriteUtf16Field(b + kTypeText, 8, h.typeText);
    WriteLe32(b + kPageTableOffset, static_cast<std::uint32_t>(h.pageTableOffset));
    WriteLe32(b + kFatOffset, static_cast<std::uint32_t>(h.fatOffset));
    WriteLe32(b + kDataOffset, static_cast<std::uint32_t>(h.dataOffset));
    WriteLe16(b + kPageCapacity, h.pageCapacity);
    WriteLe32(b + kClusterCount, static_cast<std::uint32_t>(h.clusterCount));
    WriteLe16(b + kClusterLength, h.clusterLength);
    WriteUtf16Field(b + kNoteText, 64, h.noteText);
    b[kModeCode] = static_cast<BYTE>(h.modeCode);
    WriteUtf16Field(b + kModeText, 1092, h.modeText);
    b[kModeFlag] = h.modeFlag;
    // These values are fixed and do not come from Header, and ZbnHeaderRSet does not read them
    // back.
    WriteLe16(b + 4103, 301);
    b[4105] = 50;
    b[4206] = 2;
    b[4260] = 1;
    for (int k = 0; k < 4; ++k) {
        WriteUtf16Field(b + kFontNames + 20 * k, 20, h.fontName[k]);
        b[kFontCharSets + k] = h.fontCharSet[k];
    }
    return kHeaderEnd;
}

// This family's own block is decoded (UTF-16 texts, the geometry at 2923):
// read as a first-family block it would give nonsense for every file this
// writer makes.
void CFileRW::ZbnHeaderRSet(const unsigned char* b)
{
    // Fills the member in place. Fields that have no counterpart in the block, such as
    // optionValue, keep what they held before.
    ZbnHeader& h = Header;
    for (int i = 0; i < 4; ++i)
        h.tag[i] = b[kTag + i];
    h.tag[4] = 0;
    h.highestPage = ReadLe16(b + kHighestPage);
    ReadUtf16Field(b + kDrawingName, 64, h.drawingName);
    ReadUtf16Field(b + kSecondName, 440, h.secondName);
    h.authenticated = b[kSealMark] == kSealMarkValue ? 1 : 0;
    // Emptied even when there is no seal, so the texts of a drawing read earlier do not linger.
    h.authenticationCode[0] = 0;
    h.authenticationId[0] = 0;
    if (h.authenticated) {
        // Five bytes as two hexadecimal digits each make ten characters, and the size 11 leaves
        // room for the terminator.
        std::swprintf(h.authenticationCode, 11, L"%02X%02X%02X%02X%02X", b[kSealCode], b[kSealCode + 1],
                      b[kSealCode + 2], b[kSealCode + 3], b[kSealCode + 4]);
        // The remainder limits the number to four digits, so 12345 is shown as 2345. Two letters,
        // four digits and the terminator just fill the seven places.
        std::swprintf(h.authenticationId, 7, L"%c%c%u", static_cast<wchar_t>(b[kSealIdChar1]),
                      static_cast<wchar_t>(b[kSealIdChar2]), ReadLeU16(b + kSealIdNumber) % 10000u);
    }
    DateText(Get64(b + kCreatedDate), h.createdDate, 10);
    DateText(Get64(b + kUpdatedDate), h.updatedDate, 10);
    for (int i = 0; i < kZbnInfoCount; ++i) {
        const BYTE* entry = b + kInfoEntries + kInfoEntrySize * i;
        ReadUtf16Field(entry, 4, h.infoKey[i]);
        ReadUtf16Field(entry + 4, 30, h.infoName[i]);
        ReadUtf16Field(entry + 34, 40, h.infoText[i]);
    }
    h.typeCode = b[kTypeCode];
    h.modeByte = b[kModeByte];
    ReadUtf16Field(b + kTypeText, 8, h.typeText);
    h.pageTableOffset = ReadLe32(b + kPageTableOffset);
    h.fatOffset = ReadLe32(b + kFatOffset);
    h.dataOffset = ReadLe32(b + kDataOffset);
    h.pageCapacity = ReadLe16(b + kPageCapacity);
    h.clusterCount = ReadLe32(b + kClusterCount);
    h.clusterLength = ReadLe16(b + kClusterLength);
    ReadUtf16Field(b + kNoteText, 64, h.noteText);
    h.modeCode = b[kModeCode];
    ReadUtf16Field(b + kModeText, 1092, h.modeText);
    h.modeFlag = b[kModeFlag];
    for (int k = 0; k < 4; ++k) {
        ReadUtf16Field(b + kFontNames + 20 * k, 20, h.fontName[k]);
        h.fontCharSet[k] = b[kFontCharSets + k];
    }
}

// Decodes the first block into Header and copies the geometry into the members that the cluster
// functions use. Returns 1, or 0 with the message set.
int CFileRW::ZumenHeaderRead(CFile& file)
{
    CDrawingFile f(file);
    std::vector<BYTE> block(kHeaderBlockSize);
    if (f.ReadAt(0, block.data(), kHeaderBlockSize) != kHeaderBlockSize)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_HEADER_BLOCK_CANNOT_BE_READ_WHOLE));
    // Tested before decoding, so a file of another kind leaves Header and the geometry untouched.
    if (std::memcmp(block.data(), "#PDN", 4) != 0)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_FILE_NOT_DRAWING_FAMILY));
    ZbnHeaderRSet(block.data());
    HighestPage = Header.highestPage;
    PageTablePos = Header.pageTableOffset;
    FatPos = Header.fatOffset;
    DataPos = Header.dataOffset;
    PageCapacity = Header.pageCapacity;
    FatCount = Header.clusterCount;
    ClusterLength = Header.clusterLength;
    return 1;
}

// Encodes PageInfo and PageApl into the buffer; a negative position counts as 0. During a page
// write it runs twice: once to reserve the space before the records, and once when their number is
// known.
void CFileRW::ZumenInfoWSet(int position)
{
    BYTE* b = Reserve(std::max(position, 0), kInfoBlockSize);
    const DataInfo& d = PageInfo;
    const DataApl& a = PageApl;
    std::memset(b, 0, kInfoBlockSize);
    WriteLe32(b + 0, d.recordCount);
    WriteUtf16Field(b + 4, 40, d.pageText1);
    WriteUtf16Field(b + 44, 40, d.pageText4);
    WriteUtf16Field(b + 84, 40, d.pageText5);
    WriteUtf16Field(b + 204, 40, a.aplText1);
    // Page dates take four bytes each, unlike the eight of the header block, and the update date
    // is stored twice.
    std::int64_t date = 0;
    DateTimeValue(a.pageDate, date);
    WriteLe32(b + 292, static_cast<std::uint32_t>(date));
    DateTimeValue(a.pageUpdatedDate, date);
    WriteLe32(b + 296, static_cast<std::uint32_t>(date));
    WriteLe32(b + 300, static_cast<std::uint32_t>(date));
    WriteUtf16Field(b + 304, 10, d.pageCode);
    WriteUtf16Field(b + 314, 10, a.aplText4);
    WriteUtf16Field(b + 324, 48, d.pageText2);
    WriteUtf16Field(b + 372, 48, d.pageText3);
    WriteUtf16Field(b + 420, 16, a.aplText2);
    const int sheet = SheetCode(d.paperKind);
    WriteLe16(b + 437, sheet);
    WriteLe32(b + 439, 4200);
    WriteLe32(b + 443, 2970);
    // The stored kind skips 2 and 5: 0 and 1 stay, 2 and 3 become 3 and 4, and 4 becomes 6. The
    // flag at 449 is therefore set from kindValue2 = 5 upwards, which is stored as 7.
    int kind = d.kindValue2;
    if (kind >= 4)
        kind += 2;
    else if (kind >= 2)
        kind += 1;
    WriteLe16(b + 447, kind);
    b[449] = static_cast<std::int16_t>(kind) >= 7 ? 1 : 0;
    WriteLeDouble(b + 450, 50.0);
    WriteLeDouble(b + 458, 50.0);
    WriteLeDouble(b + 466, 100.0);
    for (int i = 0; i < 8; ++i) {
        WriteLe32(b + 492 + 4 * i, static_cast<std::uint32_t>(d.pageNumbers[i]));
        WriteLe32(b + 556 + 4 * i, 0xFFFFFFFFu);
    }
    b[588] = static_cast<BYTE>(d.pageValue3);
    b[kMemoFlagAt] = static_cast<BYTE>(d.memoFlag);
    WriteLe16(b + 590, d.pageByte13);
    WriteLe16(b + 592, d.pageByte14);
    // Layout 3 is stored as 2, so the two cannot be told apart in the file.
    WriteLe16(b + 594, d.layoutCode == 3 ? 2 : d.layoutCode);
    WriteLe16(b + 596, d.originX);
    // The vertical origin is stored lower by an amount that depends on the sheet code, not on the
    // paper kind. Paper kind 0 has sheet code 2, so an origin of 100 is stored as 85.
    int lowered = d.originY;
    switch (sheet) {
    case 0: case 3: lowered -= 5; break;
    case 2: case 4: case 6: lowered -= 15; break;
    case 5: lowered -= 10; break;
    default: break;
    }
    WriteLe16(b + 598, lowered);
    WriteLe16(b + 600, d.gridValue1);
    WriteLe16(b + 602, d.gridValue2);
    WriteLe16(b + 604, d.rowPitch);
    WriteLe16(b + 606, d.columnPitch);
    b[608] = d.pageByte6;
    b[609] = d.pageByte7;
    WriteLe16(b + 610, d.pageValue1);
    b[612] = d.pageByte3;
    for (int i = 0; i < 4; ++i)
        WriteLe16(b + 613 + 2 * i, d.pageFlags[i]);
    b[621] = d.pageByte4;
    b[622] = d.pageByte5;
    for (int i = 0; i < 2; ++i)
        WriteLe16(b + 623 + 2 * i, d.pageMarks[i]);
    for (int i = 0; i < 4; ++i)
        WriteLe16(b + 627 + 2 * i, d.pageValues[i]);
    b[635] = d.pageByte8;
    b[636] = d.pageByte9;
    WriteLe16(b + 637, d.pageValue2);
    WriteLe16(b + 639, a.aplValue);
    WriteUtf16Field(b + 641, 10, a.aplText3);
    WriteLe16(b + 651, a.aplByte1);
}

// Has two uses. With create other than 1 it just loads Header from the caller and sets the
// standard geometry; with 1 it also writes an empty drawing. BanDataWrite relies on both.
int CFileRW::ZbnDataCreate(const wchar_t* path, ZbnHeader* header, int create)
{
    if (!path || !header)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_NO_PATH_OR_HEADER_GIVEN));
    if (DatesBefore1970(header, nullptr))
        return 0;
    // The caller's header is copied whole first, so its tag and geometry are then replaced by the
    // standard ones.
    Header = *header;
    std::wmemcpy(Header.tag, L"#PDN", 5);
    Header.pageTableOffset = kHeaderBlockSize;
    // The order in the file is header block, page table, FAT, data. Each offset is the end of the
    // part before it.
    Header.fatOffset = kHeaderBlockSize + kStandardTableSize;
    Header.dataOffset = kNewDrawingSize;
    Header.pageCapacity = kStandardTableSize;
    Header.clusterCount = kStandardFatCount;
    Header.clusterLength = 2048;
    if (create != 1)
        return 1;
    // Everything behind the header block stays 0xFF, so the page table and the FAT of a new
    // drawing hold that byte throughout.
    std::vector<BYTE> bytes(kNewDrawingSize, 0xFF);
    ZbnHeaderWSet(bytes.data());
    const CString temp = CDrawingFile::TempPathBeside(path);
    CDrawingFile file;
    if (!file.Create(temp))
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_CANNOT_BE_CREATED));
    const bool ok = file.WriteAt(0, bytes.data(), kNewDrawingSize);
    // Closed even when the write failed, since the temporary file is removed below. The target is
    // replaced only if both steps succeeded.
    const bool closed = file.Close();
    if (!ok || !closed || !CDrawingFile::ReplaceWith(temp, path)) {
        CDrawingFile::Remove(temp);
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_CANNOT_BE_WRITTEN));
    }
    return 1;
}

int CFileRW::GetBlankFat()
{
    if (!m_Container)
        return -1;
    return m_Container->TakeFreeCluster();
}

int CFileRW::DataBufWrite(CFile& file, int cluster, int)
{
    CDrawingFile f(file);
    // One full cluster is written whatever the buffer holds, so a shorter buffer is padded with
    // zeros first; otherwise the write would read past its end.
    if (m_Buffer.size() < static_cast<std::size_t>(ClusterLength))
        m_Buffer.resize(static_cast<std::size_t>(ClusterLength), 0);
    // Cluster numbers start at 0 at DataPos. With a length of 2048, cluster 3 lies 6144 bytes in.
    if (!f.WriteAt(DataPos + static_cast<long long>(cluster) * ClusterLength, m_Buffer.data(), ClusterLength))
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_CLUSTER_CANNOT_BE_WRITTEN));
    return 1;
}

// On entry, position is the size of the block already at the front of the buffer and cluster the
// first of the chain. On success, position is the place of the checksum within the last cluster
// and cluster is that last cluster.
int CFileRW::DataWriteLoop(CFile& file, int& position, unsigned count, WORD& cluster)
{
    if (!m_Container || ClusterLength <= 0)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_NO_CONTAINER_OPEN_FOR_WRITING));
    std::vector<WORD>& fat = m_Container->Fat();
    // A copy of the table, put back on failure so that clusters taken for an unfinished chain do
    // not stay in use.
    const std::vector<WORD> before = fat;
    m_Buffer.resize(static_cast<std::size_t>(position));
    m_WrittenCount = 0;
    MemoCount = 0;
    // With no records the stream is just the information block and the checksum.
    if (count != 0 && RecordHead) {
        // The page writer converts long lines; a symbol's stream keeps them.
        if (!DataListSet(RecordHead, position, m_StreamKind == StreamKind::Page))
            return 0;
        for (const entity* r = RecordHead; r; r = r->next)
            if (r->type == kRecMemo)
                ++MemoCount;
    }
    m_Buffer.resize(static_cast<std::size_t>(position));
    // The caller's count is replaced by the number that was encoded, which is why the information
    // block has to be written again below.
    RecordCount = static_cast<DWORD>(m_WrittenCount);
    // The information block says what was really written.
    if (m_StreamKind == StreamKind::Page) {
        PageInfo.recordCount = RecordCount;
        if (MemoCount > 0)
            PageInfo.memoFlag = 1;
        ZumenInfoWSet(0);
    } else {
        SymHead.recordCount = RecordCount;
        SymbolInfoWSet();
    }
    // The sum is taken once the information block is final; a later change to the block would make
    // it wrong. The byte appended next is not part of the sum.
    StreamSum = GetDataSumcheck(m_Buffer.data(), position);
    m_Buffer.push_back(StreamSum);

    const std::size_t length = m_Buffer.size();
    const std::size_t clusterLength = static_cast<std::size_t>(ClusterLength);
    // Rounds up to whole clusters: 5000 bytes at 2048 each need (5000 + 2047) / 2048 = 3.
    const std::size_t needed = (length + clusterLength - 1) / clusterLength;
    const std::size_t reusedBefore = m_Reused;
    std::vector<WORD> chain{cluster};
    while (chain.size() < needed) {
        const int next = TakeCluster();
        if (next < 0) {
            // All clusters are gathered before the first byte is written, so running out here
            // needs just the table and the reuse counter restored.
            fat = before;
            m_Reused = reusedBefore;
            return FailFull(KvLibraryText(L"Rawfile", IDS_RAWFILE_FILE_HAS_NO_FREE_CLUSTER_LEFT_NOTHING));
        }
        chain.push_back(static_cast<WORD>(next));
    }
    // Overwriting the old chain in place is only safe inside a save that a
    // failure rolls back; a write into a copy of the file needs none.
    if (m_JournalOnReuse && m_Reused > 0 && !m_Journal)
        m_Journal = std::make_shared<CSaveJournal>(file);
    // Pads the last cluster with zeros, because the loop below reads a full cluster for each
    // piece.
    m_Buffer.resize(needed * clusterLength, 0);
    CDrawingFile f(file);
    for (std::size_t i = 0; i < needed; ++i) {
        const BYTE* piece = m_Buffer.data() + i * clusterLength;
        const long long at = DataPos + static_cast<long long>(chain[i]) * ClusterLength;
        if (!(IsReused(chain[i]) ? f.WriteAt(at, piece, ClusterLength) : f.WriteFresh(at, piece, ClusterLength))) {
            fat = before;
            m_Reused = reusedBefore;
            return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_CLUSTER_CANNOT_BE_WRITTEN));
        }
    }
    // The links are set after all pieces are written. A chain of 5, 9 and 12 gives fat[5] = 9,
    // fat[9] = 12 and the end mark in fat[12]. The table is still in memory; the caller writes it
    // to the file.
    for (std::size_t i = 0; i + 1 < needed; ++i)
        fat[chain[i]] = chain[i + 1];
    fat[chain.back()] = kFatEnd;
    cluster = chain.back();
    // For 5000 bytes in three clusters this is 5000 - 1 - 4096 = 903.
    position = static_cast<int>(length - 1 - (needed - 1) * clusterLength);
    return 1;
}

// Writes one page, or with page 0 the header alone. The order matters: records, then FAT, then
// page table entry, then header block, then the swap of copy and drawing.
int CFileRW::BanDataWrite(const wchar_t* path, ZbnHeader* header, short page, unsigned count, entity* head,
                          entity* tail, DataInfo* info, DataApl* apl, int)
{
    m_LastError.Empty();
    m_DataAreaFull = false;
    if (!path || !header)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_NO_PATH_OR_HEADER_GIVEN));
    // Refused before anything is written: beyond the table an entry would
    // land in the FAT.
    if (page < 0 || page > kHighestPageNumber)
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_PAGE_NUMBER_OUTSIDE_1_2999));
    // The page's dates are checked just when a page is written, since page 0 does not store them.
    if (DatesBefore1970(header, page > 0 ? apl : nullptr))
        return 0;
    // FileNameCheck shortens its text in place, so it gets a copy and the caller's path stays as
    // it is.
    std::vector<wchar_t> cut(path, path + std::wcslen(path) + 1);
    FileNameCheck(cut.data());
    const CString target(cut.data());
    const CString temp = CDrawingFile::TempPathBeside(target);
    const bool exists = CDrawingFile::Exists(target);

    // The page is written into a copy beside the drawing, which replaces the
    // drawing only once it is complete: a failure leaves it as it was.
    struct TempGuard {
        // Refers to temp instead of copying it, so temp must outlive the guard. The guard is
        // declared before the file object and is therefore destroyed after it, on each early
        // return too.
        const CString& path;
        bool keep = false;
        ~TempGuard()
        {
            if (!keep)
                CDrawingFile::Remove(path);
        }
    } guard{temp};
    // A new drawing is created under the temporary name, so both cases continue with the same
    // steps. If ZbnDataCreate has already set a message, that one is kept.
    if (exists ? !CDrawingFile::CopyWhole(target, temp) : !ZbnDataCreate(temp, header, 1))
        return m_LastError.IsEmpty() ? Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_CANNOT_BE_COPIED_FOR_WRITING)) : 0;

    CFile file;
    if (!file.Open(temp, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary))
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_CANNOT_BE_OPENED_FOR_WRITING));
    int fileHighest = 0;
    if (exists) {
        if (!ZumenHeaderRead(file)) {
            file.Close();
            return 0;
        }
        fileHighest = Header.highestPage;
    }
    // The tables stay where the file has them.
    const ZbnHeader onDisk = Header;
    ZbnDataCreate(temp, header, 0);
    if (exists)
        CDrawingContainer::KeepTables(Header, onDisk);
    // Never lowered by a caller's older header: the pages above its count
    // would drop out of the drawing.
    Header.highestPage = std::max<short>(header->highestPage, static_cast<short>(fileHighest));
    PageInfo = info ? *info : DataInfo{};
    PageApl = apl ? *apl : DataApl{};
    RecordHead = head;
    RecordTail = tail;
    RecordCount = count;

    CDrawingFile drawing(file);
    CDrawingContainer container(drawing);
    // A stored capacity of 9000 gives 9000 / 3 - 1 = 2999 pages.
    DrawingGeometry g = CDrawingContainer::GeometryOf(Header);
    // The stored capacity is the table's length in bytes; entry 0 is unused.
    g.pageCapacity = std::min(kHighestPageNumber, Header.pageCapacity / 3 - 1);
    container.SetGeometry(g);
    // The geometry is checked first, and the FAT is loaded only if that succeeds.
    if (!container.CheckGeometry() || !container.LoadFat()) {
        file.Close();
        m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_DRAWING_DAMAGED, container.LastError().GetString());
        return 0;
    }
    PageTablePos = g.pageTablePos;
    FatPos = g.fatPos;
    DataPos = g.dataPos;
    // This member keeps the table's length in bytes, while g.pageCapacity counts pages; the page
    // number is compared with the latter.
    PageCapacity = Header.pageCapacity;
    FatCount = g.fatCount;
    ClusterLength = g.clusterLength;
    if (page > g.pageCapacity) {
        file.Close();
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_PAGE_NUMBER_BEYOND_DRAWING_PAGE_TABLE));
    }

    // Points to a local object. GetBlankFat and DataWriteLoop work through it, and it has to be
    // cleared again before this method returns.
    m_Container = &container;
    int result = 1;
    if (page > 0) {
        if (Header.highestPage < page)
            Header.highestPage = page;
        const long oldFirst = container.StartCluster(page);
        // Taken before the new chain is allocated (see ReleaseClusters).
        // Free clusters first, so the old page stays whole until the table
        // switches; its own clusters when none are free, so that a full
        // drawing can still have a page rewritten (this writes into a copy).
        m_Reusable = oldFirst >= 0 ? container.SoundChain(oldFirst) : std::vector<int>();
        m_Reused = 0;
        // The writing goes to a copy that is thrown away on failure, so overwriting old clusters
        // needs no journal here.
        m_JournalOnReuse = false;
        const int first = TakeCluster();
        if (first < 0) {
            result = FailFull(KvLibraryText(L"Rawfile", IDS_RAWFILE_FILE_HAS_NO_FREE_CLUSTER_LEFT_NOTHING));
        } else {
            ResetBuffer();
            PageInfo.recordCount = count;
            MemoCount = 0;
            // Fills the front of the buffer for now. DataWriteLoop encodes the records behind it
            // and then writes this block again with the real count.
            ZumenInfoWSet(0);
            int position = kInfoBlockSize;
            StreamSum = 0;
            m_StreamKind = StreamKind::Page;
            // DataWriteLoop changes this to the last cluster of the chain, so first is kept for
            // the page table.
            WORD cluster = static_cast<WORD>(first);
            result = DataWriteLoop(file, position, count, cluster);
            if (result) {
                // The new chain is on the disk; now the tables switch to it.
                BYTE entry[3] = {0, 0, 0};
                // An entry is a zero byte and the first cluster, low byte first: cluster 300 gives
                // 0, 44, 1. Page 5 has its entry 15 bytes into the table.
                WriteLe16(entry + 1, first);
                if (!container.WriteFat() || !drawing.WriteAt(PageTablePos + 3LL * page, entry, 3))
                    result = Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_TABLES_CANNOT_BE_WRITTEN));
                // Released after the page table has been switched, so no entry leads to a freed
                // cluster, and followed by a second write of the FAT. If the new chain used up the
                // old one, there is nothing to do.
                const std::vector<int> unused = UnusedOldClusters();
                if (result && !unused.empty()) {
                    container.ReleaseClusters(unused);
                    if (!container.WriteFat())
                        result = Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_TABLES_CANNOT_BE_WRITTEN));
                }
            }
        }
        m_Reusable.clear();
        m_Reused = 0;
    }
    // Cleared on success and failure alike, because the container ends with this call.
    m_Container = nullptr;
    // The header block is written after the page and its tables have succeeded, so its highest
    // page does not name a page that is missing.
    if (result) {
        std::vector<BYTE> block(kHeaderBlockSize);
        ZbnHeaderWSet(block.data());
        if (!drawing.WriteAt(0, block.data(), kHeaderBlockSize) || !drawing.Flush())
            result = Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_HEADER_BLOCK_CANNOT_BE_WRITTEN));
    }
    HighestPage = Header.highestPage;
    // Closing may throw. That is turned into an ordinary failure, and a message from an earlier
    // failure is not overwritten.
    try {
        file.Close();
    } catch (CException* e) {
        e->Delete();
        result = result ? Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_CANNOT_BE_CLOSED)) : 0;
    }
    if (!result)
        return 0;
    if (!CDrawingFile::ReplaceWith(temp, target))
        return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DRAWING_CANNOT_BE_REPLACED));
    // From here the temporary file has become the drawing, so the guard must not remove its name.
    // The caller's header is updated on success alone.
    guard.keep = true;
    *header = Header;
    return 1;
}

// Encodes the same page data in a different, shorter layout of 319 bytes. The whole block is
// reserved at the front of the buffer, and position moves the fields within it.
void CFileRW::ZumenInfoWSetOrg(int position)
{
    BYTE* block = Reserve(0, kInfoBlockSize);
    std::memset(block, 0, kInfoBlockSize);
    // Keeps all 319 bytes inside the block: the last field starts at 317 and takes two bytes.
    const int at = std::clamp(position, 0, kInfoBlockSize - 319);
    BYTE* b = block + at;
    const DataInfo& d = PageInfo;
    const DataApl& a = PageApl;
    // The first bytes of a text's field, for the fields this layout cuts.
    auto head = [](BYTE* field, int bytes, const wchar_t* text, std::size_t capacity, int width) {
        // The text is encoded at its full width and then cut, so width may not exceed 64. A cut of
        // 7 bytes out of 10 keeps three UTF-16 units and the first byte of a fourth.
        BYTE full[64] = {};
        WriteUtf16Field(full, width, text, capacity);
        std::memcpy(field, full, static_cast<std::size_t>(bytes));
    };
    WriteUtf16Field(b + 0, 40, d.pageText1);
    WriteUtf16Field(b + 40, 10, d.pageCode);
    // The same mapping as SheetCode, stored here in a single byte.
    b[50] = static_cast<BYTE>(d.paperKind <= 4 ? d.paperKind + 2 : d.paperKind - 5);
    WriteUtf16Field(b + 51, 15, d.pageText2);
    WriteLe16(b + 66, d.gridValue1);
    WriteLe16(b + 68, d.rowPitch);
    WriteLe16(b + 70, d.gridValue2);
    const short five[5] = {d.columnPitch, d.gridValue3, d.gridValue4, d.originX, d.originY};
    for (int i = 0; i < 5; ++i)
        WriteLe16(b + 72 + 2 * i, five[i]);
    // Stored as it is, without the shift that ZumenInfoWSet applies. The layout code and the
    // vertical origin are not adjusted in this layout either.
    b[82] = static_cast<BYTE>(d.kindValue2);
    WriteLe16(b + 83, d.pageFlags[0]);
    WriteLe16(b + 85, d.pageFlags[1]);
    b[87] = d.pageByte6;
    b[88] = d.pageByte7;
    WriteLe16(b + 89, d.pageValue1);
    b[91] = d.pageByte3;
    b[92] = d.pageByte4;
    b[93] = d.pageByte5;
    WriteLe16(b + 94, d.pageMarks[0]);
    WriteLe16(b + 96, d.pageMarks[1]);
    for (int i = 0; i < 4; ++i)
        WriteLe16(b + 98 + 2 * i, d.pageValues[i]);
    b[106] = d.pageByte8;
    b[107] = d.pageByte9;
    WriteUtf16Field(b + 108, 20, a.aplText1);
    b[128] = '1';
    b[129] = '9';
    WriteDateDigits(b + 130, a.pageDate, std::size(a.pageDate));
    b[136] = '1';
    b[137] = '9';
    WriteDateDigits(b + 138, a.pageUpdatedDate, std::size(a.pageUpdatedDate));
    WriteUtf16Field(b + 144, 10, a.aplText2);
    head(b + 154, 7, a.aplText3, std::size(a.aplText3), 10);
    b[161] = a.aplByte1;
    head(b + 162, 7, a.aplText4, std::size(a.aplText4), 10);
    head(b + 169, 12, d.pageText3, std::size(d.pageText3), 48);
    WriteLe32(b + 181, d.recordCount);
    // The eight page numbers take 185 to 216, and a second group of eight at 249 to 280 is filled
    // with 0xFF. The bytes between them stay zero from the clearing above.
    for (int i = 0; i < 8; ++i) {
        WriteLe32(b + 185 + 4 * i, static_cast<std::uint32_t>(d.pageNumbers[i]));
        WriteLe32(b + 249 + 4 * i, 0xFFFFFFFFu);
    }
    b[281] = static_cast<BYTE>(d.pageValue3);
    b[283] = d.pageByte13;
    b[284] = d.pageByte14;
    WriteUtf16Field(b + 285, 10, d.pageText4);
    WriteUtf16Field(b + 295, 10, d.pageText5);
    b[305] = d.pageByte1;
    b[306] = d.pageByte2;
    b[307] = d.pageByte12;
    WriteLe16(b + 308, a.aplValue);
    b[310] = d.pageByte10;
    b[311] = d.pageByte11;
    b[312] = static_cast<BYTE>(d.layoutCode);
    WriteLe16(b + 313, d.pageValue2);
    // The last two page flags sit at the end of the layout, apart from the first two at 83 and 85.
    WriteLe16(b + 315, d.pageFlags[2]);
    WriteLe16(b + 317, d.pageFlags[3]);
}
