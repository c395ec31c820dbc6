/*
 * Packs the headers of symbol, format, clip and figure data into fixed byte blocks and unpacks
 * them again. Each encoder clears its block first, so bytes it does not set are 0, then writes
 * little-endian numbers and fixed-width texts at the offsets named below, which the decoders read
 * back. Encoders that write texts return the combined results of WriteFixedText. No block size is
 * passed in, so the caller must supply a block of the full size for its kind.
 */
#include "fileformats/kvfile/LibraryBlocks.h"

#include "fileformats/kvfile/ByteFields.h"

#include <cstring>
#include <cwchar>
#include <iterator>

namespace {

// Symbol-file header.
constexpr int kTag = 0;
constexpr int kRevision = 4;
constexpr int kIndexOffset = 6;
constexpr int kFatOffset = 10;
constexpr int kDataOffset = 14;
constexpr int kCapacity = 18;
constexpr int kClusterCount = 20;
constexpr int kClusterLength = 24;

// Symbol and sign-symbol information blocks.
constexpr int kSymbolNumber = 0;
constexpr int kRecordCount = 2;
constexpr int kSymbolValues = 6;
constexpr int kSymbolText = 54;
// The sign code and sign text, 10 and 30 bytes, fill the same bytes 54 to 93 as the symbol text.
// Nothing written in the block tells which form it has, so the caller must pick the matching
// decoder.
constexpr int kSignCode = 54;
constexpr int kSignText = 64;
constexpr int kExtraValues = 94;
constexpr int kTailByte = 126;

// Format header.
constexpr int kFormatMark = 5;
constexpr int kFormatNumber = 6;
constexpr int kFormatCount = 8;
constexpr int kFormatText = 12;
constexpr int kFormatByte = 52;
constexpr int kFormatReference = 64;

// Clip entry heads.
constexpr int kEntryLength = 0;
constexpr int kEntryKind = 4;
constexpr int kEntryName = 5;
constexpr int kEntryNameWidth = 15;
constexpr int kEntryText = 20;
constexpr int kEntryReference = 60;
constexpr int kEntryFormatByte = 80;
// Shares offset 60 with the reference area: a symbol entry has its number and six doubles (62 to
// 109) where a format entry has its reference and format byte. The kind byte at 4 tells which.
constexpr int kEntryNumber = 60;
constexpr int kEntryValues = 62;
constexpr int kEntryCount = 110;

// Figure header.
constexpr int kFigureMark = 4;
constexpr int kFigureCount = 6;
constexpr int kFigureValues = 10;
constexpr int kFigureText = 58;
constexpr int kFigureText2 = 98;

// Where each reference member lies in the area, and whether it is an i16.
struct ReferenceField {
    int position;
    bool wide;
    short defaultValue;
};
// The index is the member number of `reference`, so the order must stay. A wide member takes two
// bytes: member 2 lies at 2 and 3, so member 3 starts at 4. The last position is 19, so the fields
// span 20 bytes and in a clip head end just before kEntryFormatByte (60 + 20 = 80).
constexpr ReferenceField kReferenceFields[16] = {
    {0, false, 0},  {1, false, 0},  {2, true, 0},   {4, true, 0},   {6, false, 0},  {7, false, 0},
    {8, false, 0},  {9, false, 1},  {10, false, 1}, {11, false, 0}, {12, true, 0},  {14, true, 0},
    {16, false, 0}, {17, false, 0}, {18, false, 1}, {19, false, 1},
};

// Takes the address of the first double and fills 48 bytes: values put at 6 end at 53, and the
// next field starts at 54.
void PutValues(BYTE* p, const double* values)
{
    for (int i = 0; i < 6; ++i)
        WriteLeDouble(p + 8 * i, values[i]);
}

void GetValues(const BYTE* p, double* values)
{
    for (int i = 0; i < 6; ++i)
        values[i] = ReadLeDouble(p + 8 * i);
}

// Takes the start of the whole block, unlike PutValues, and adds the field offsets itself.
void PutExtra(BYTE* block, const int* extra, BYTE tail)
{
    for (int i = 0; i < 8; ++i)
        WriteLe32(block + kExtraValues + 4 * i, static_cast<std::uint32_t>(extra[i]));
    block[kTailByte] = tail;
}

void GetExtra(const BYTE* block, int* extra, BYTE& tail)
{
    for (int i = 0; i < 8; ++i)
        extra[i] = ReadLe32(block + kExtraValues + 4 * i);
    tail = block[kTailByte];
}

// The name as far as its first ".".
bool PutEntryName(BYTE* head, const wchar_t* name)
{
    wchar_t cut[64] = {};
    if (name) {
        std::size_t n = 0;
        // Stops at the first dot or after 63 characters, so the last unit of `cut` stays 0:
        // "PART.SYM" gives "PART". A null name, or one that starts with a dot, gives an empty
        // text.
        while (name[n] && name[n] != L'.' && n + 1 < std::size(cut)) {
            cut[n] = name[n];
            ++n;
        }
    }
    return WriteFixedText(head + kEntryName, kEntryNameWidth, cut);
}

}  // namespace

bool EncodeSymbolHeader(const SymbolHeader& h, BYTE* block)
{
    std::memset(block, 0, kSymbolHeaderSize);
    const bool exact = WriteFixedText(block + kTag, 4, h.tag);
    block[kRevision] = h.revision;
    WriteLe32(block + kIndexOffset, static_cast<std::uint32_t>(h.indexOffset));
    WriteLe32(block + kFatOffset, static_cast<std::uint32_t>(h.fatOffset));
    WriteLe32(block + kDataOffset, static_cast<std::uint32_t>(h.dataOffset));
    WriteLe16(block + kCapacity, h.capacity);
    WriteLe32(block + kClusterCount, static_cast<std::uint32_t>(h.clusterCount));
    WriteLe16(block + kClusterLength, h.clusterLength);
    return exact;
}

void DecodeSymbolHeader(const BYTE* block, SymbolHeader& h)
{
    ReadFixedText(block + kTag, 4, h.tag);
    h.revision = block[kRevision];
    h.indexOffset = ReadLe32(block + kIndexOffset);
    h.fatOffset = ReadLe32(block + kFatOffset);
    h.dataOffset = ReadLe32(block + kDataOffset);
    h.capacity = ReadLe16(block + kCapacity);
    h.clusterCount = ReadLe32(block + kClusterCount);
    h.clusterLength = ReadLe16(block + kClusterLength);
}

bool EncodeSymbolInfo(const SymHeader& info, BYTE* block)
{
    std::memset(block, 0, kSymbolInfoSize);
    WriteLe16(block + kSymbolNumber, info.symbolNumber);
    WriteLe32(block + kRecordCount, info.recordCount);
    PutValues(block + kSymbolValues, info.symbolValues);
    const bool exact = WriteFixedText(block + kSymbolText, 40, info.symbolText);
    PutExtra(block, info.extraValues, info.tailByte);
    return exact;
}

void DecodeSymbolInfo(const BYTE* block, SymHeader& info)
{
    info.symbolNumber = ReadLe16(block + kSymbolNumber);
    info.recordCount = ReadLeU32(block + kRecordCount);
    GetValues(block + kSymbolValues, info.symbolValues);
    ReadFixedText(block + kSymbolText, 40, info.symbolText);
    GetExtra(block, info.extraValues, info.tailByte);
}

bool EncodeSignSymbolInfo(const SignSymHeader& info, BYTE* block)
{
    std::memset(block, 0, kSymbolInfoSize);
    WriteLe16(block + kSymbolNumber, info.symbolNumber);
    WriteLe32(block + kRecordCount, info.recordCount);
    PutValues(block + kSymbolValues, info.symbolValues);
    bool exact = WriteFixedText(block + kSignCode, 10, info.signCode);
    // `&=` does not short-circuit, so this text is written even when the first call returned
    // false.
    exact &= WriteFixedText(block + kSignText, 30, info.signText);
    PutExtra(block, info.extraValues, info.tailByte);
    return exact;
}

void DecodeSignSymbolInfo(const BYTE* block, SignSymHeader& info)
{
    info.symbolNumber = ReadLe16(block + kSymbolNumber);
    info.recordCount = ReadLeU32(block + kRecordCount);
    GetValues(block + kSymbolValues, info.symbolValues);
    ReadFixedText(block + kSignCode, 10, info.signCode);
    ReadFixedText(block + kSignText, 30, info.signText);
    GetExtra(block, info.extraValues, info.tailByte);
}

void ReferenceDefaults(reference& ref)
{
    // Clear goes first so that the table has the last word: members 7, 8, 14 and 15 get 1, the
    // other twelve 0.
    ref.Clear();
    for (int i = 0; i < 16; ++i)
        ref.SetMember(i, kReferenceFields[i].defaultValue);
}

void EncodeReference(const reference& ref, BYTE* area)
{
    std::memset(area, 0, kReferenceAreaSize);
    for (int i = 0; i < 16; ++i) {
        const ReferenceField& f = kReferenceFields[i];
        // A narrow member keeps only its low byte and is read back signed, so it must lie within
        // -128 to 127: -1 is stored as 0xFF and comes back as -1, but 200 would come back as -56.
        if (f.wide)
            WriteLe16(area + f.position, ref.Member(i));
        else
            area[f.position] = static_cast<BYTE>(ref.Member(i) & 0xFF);
    }
}

void DecodeReference(const BYTE* area, reference& ref)
{
    for (int i = 0; i < 16; ++i) {
        const ReferenceField& f = kReferenceFields[i];
        ref.SetMember(i, f.wide ? ReadLe16(area + f.position) : static_cast<signed char>(area[f.position]));
    }
    // Stays after the loop, so that LegacyShown is asked of a reference that already holds the
    // decoded members.
    ref.Set32(reference::kDisplay, ref.LegacyShown() ? 1 : 0);
}

bool EncodeFormatHeader(const SymbolHeader& file, const SymHeader& info, const reference* ref, BYTE* block)
{
    std::memset(block, 0, kFormatHeaderSize);
    bool exact = WriteFixedText(block + kTag, 4, file.tag);
    block[kRevision] = file.revision;
    block[kFormatMark] = 0x30;
    WriteLe16(block + kFormatNumber, info.symbolNumber);
    WriteLe32(block + kFormatCount, info.recordCount);
    exact &= WriteFixedText(block + kFormatText, 40, info.symbolText);
    block[kFormatByte] = static_cast<BYTE>(info.formatByte & 0xFF);
    // Without a reference the area keeps the zeros of the memset, not the values of
    // ReferenceDefaults, so decoding it gives 0 for the four members whose default is 1.
    if (ref)
        EncodeReference(*ref, block + kFormatReference);
    return exact;
}

// Fills only what it reads: the offsets, capacity and cluster fields of `file` and the values and
// tail byte of `info` keep what they had. The reference area at 64 is left to DecodeReference.
void DecodeFormatHeader(const BYTE* block, SymbolHeader& file, SymHeader& info)
{
    ReadFixedText(block + kTag, 4, file.tag);
    file.revision = block[kRevision];
    info.symbolNumber = ReadLe16(block + kFormatNumber);
    info.recordCount = ReadLeU32(block + kFormatCount);
    ReadFixedText(block + kFormatText, 40, info.symbolText);
    info.formatByte = static_cast<signed char>(block[kFormatByte]);
}

// The entry length and record count are stored as given; info.recordCount is not used, so the
// caller must have worked out both beforehand.
bool EncodeClipFormatHead(int entryLength, const wchar_t* name, const SymHeader& info, const reference& ref,
                          DWORD recordCount, BYTE* head)
{
    std::memset(head, 0, kClipEntryHeadSize);
    WriteLe32(head + kEntryLength, static_cast<std::uint32_t>(entryLength));
    head[kEntryKind] = kClipFormatEntry;
    bool exact = PutEntryName(head, name);
    exact &= WriteFixedText(head + kEntryText, 40, info.symbolText);
    EncodeReference(ref, head + kEntryReference);
    head[kEntryFormatByte] = static_cast<BYTE>(info.formatByte & 0xFF);
    WriteLe32(head + kEntryCount, recordCount);
    return exact;
}

bool EncodeClipSymbolHead(int entryLength, const wchar_t* name, const SymHeader& info, int number,
                          DWORD recordCount, BYTE* head)
{
    std::memset(head, 0, kClipEntryHeadSize);
    WriteLe32(head + kEntryLength, static_cast<std::uint32_t>(entryLength));
    head[kEntryKind] = kClipSymbolEntry;
    bool exact = PutEntryName(head, name);
    exact &= WriteFixedText(head + kEntryText, 40, info.symbolText);
    // Taken from the argument, so an entry can bear another number than info.symbolNumber.
    WriteLe16(head + kEntryNumber, number);
    PutValues(head + kEntryValues, info.symbolValues);
    WriteLe32(head + kEntryCount, recordCount);
    return exact;
}

bool DecodeClipFormatHead(const BYTE* head, clip_format& entry)
{
    // Checked first, so an entry of another kind leaves `entry` untouched.
    if (head[kEntryKind] != kClipFormatEntry)
        return false;
    entry.entryLength = ReadLe32(head + kEntryLength);
    entry.recordCount = ReadLe32(head + kEntryCount);
    ReadFixedText(head + kEntryName, kEntryNameWidth, entry.name);
    ReadFixedText(head + kEntryText, 40, entry.text);
    DecodeReference(head + kEntryReference, entry.ref);
    entry.formatByte = static_cast<signed char>(head[kEntryFormatByte]);
    return true;
}

bool DecodeClipSymbolHead(const BYTE* head, clip_symbol& entry)
{
    // Read before the kind check, unlike in DecodeClipFormatHead: when the result is false,
    // entryLength is already set while the other fields keep their old values.
    entry.entryLength = ReadLe32(head + kEntryLength);
    if (head[kEntryKind] != kClipSymbolEntry)
        return false;
    entry.symbolNumber = ReadLe16(head + kEntryNumber);
    entry.recordCount = ReadLe32(head + kEntryCount);
    ReadFixedText(head + kEntryName, kEntryNameWidth, entry.name);
    ReadFixedText(head + kEntryText, 40, entry.text);
    GetValues(head + kEntryValues, entry.symbolValues);
    return true;
}

bool EncodeFigureHeader(const ZukeiHeader& h, BYTE* block)
{
    std::memset(block, 0, kFigureHeaderSize);
    // Four bytes without the ending 0; the two mark bytes follow at 4 and 5, and the count at 6.
    std::memcpy(block + kTag, "#FIG", 4);
    block[kFigureMark] = 0x30;
    block[kFigureMark + 1] = 0x30;
    WriteLe32(block + kFigureCount, h.recordCount);
    PutValues(block + kFigureValues, h.figureValues);
    bool exact = WriteFixedText(block + kFigureText, 40, h.figureText);
    exact &= WriteFixedText(block + kFigureText2, 12, h.figureText2);
    return exact;
}

// Does not look at the tag or the marks, so the caller must already know that the block is a
// figure header.
void DecodeFigureHeader(const BYTE* block, ZukeiHeader& h)
{
    h.recordCount = ReadLeU32(block + kFigureCount);
    GetValues(block + kFigureValues, h.figureValues);
    ReadFixedText(block + kFigureText, 40, h.figureText);
    ReadFixedText(block + kFigureText2, 12, h.figureText2);
}
