/*
 * Converts a drawing's header block to and from ZbnHeader, field by field at fixed byte offsets.
 * Encoding clears the block and then fills it; decoding puts defaults in place of fonts that are
 * not stored and mode values out of range. The last block decoded on each thread is kept with its
 * result, so reading the same header again costs a comparison and a copy. The upgrade works on the
 * raw bytes and brings revisions 0 and 1 to 2.
 */
#include "fileformats/kvfile/ZbnHeader.h"

#include "fileformats/kvfile/ByteFields.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// Offsets in the header block.
constexpr int kTag = 0;
constexpr int kRevision = 4;
constexpr int kDrawingName = 6;
constexpr int kSecondName = 36;
// The seal takes ten bytes, 66 to 75: the mark, five code bytes, two id characters and a two-byte
// number. The created date follows directly.
constexpr int kSealMark = 66;
constexpr int kSealCode = 67;
constexpr int kSealIdChar1 = 72;
constexpr int kSealIdChar2 = 73;
constexpr int kSealIdNumber = 74;
constexpr int kCreatedDate = 76;
constexpr int kUpdatedDate = 82;
constexpr int kOptionValue = 88;
constexpr int kOptionText = 90;
constexpr int kInfoEntries = 96;
// An entry is 4 + 30 + 1 + 40 bytes, and the four offsets below count from its start. The 1500
// bytes up to kTypeCode hold twenty entries, so a larger kZbnInfoCount would run into the type
// code.
constexpr int kInfoEntrySize = 75;
constexpr int kInfoKey = 0;
constexpr int kInfoName = 4;
constexpr int kInfoFlag = 34;
constexpr int kInfoText = 35;
constexpr int kTypeCode = 1596;
constexpr int kTypeText = 1597;
constexpr int kPageTableOffset = 1600;
constexpr int kFatOffset = 1604;
constexpr int kDataOffset = 1608;
constexpr int kHighestPage = 1612;
constexpr int kPageCapacity = 1614;
constexpr int kClusterCount = 1616;
constexpr int kClusterLength = 1620;
constexpr int kNoteText = 1622;
// Four names of 20 bytes end at 1714, where three runs of four single bytes begin, one byte per
// font in each. The second group has the same layout for two fonts: 1726 + 40 = 1766.
constexpr int kFontNames = 1634;
constexpr int kFontNameWidth = 20;
constexpr int kFontValue1 = 1714;
constexpr int kFontValue2 = 1718;
constexpr int kFontCharSet = 1722;
constexpr int kSecondFontNames = 1726;
constexpr int kSecondFontValue = 1766;
constexpr int kSecondFontCharSet = 1768;
// One byte for two values: the mode code in the low four bits and the mode flag in the high four.
constexpr int kMode = 1770;
constexpr int kExtraText = 1771;
constexpr int kModeByte = 1777;
// Its fourteen bytes end at 1792, so the block must be at least that long.
constexpr int kModeText = 1778;

constexpr BYTE kSealMarkValue = 0xF0;
// Keeps the number to four digits, which with the terminator fill the five characters left in
// authenticationId after its two letters.
constexpr unsigned kSealNumberLimit = 10000;
constexpr wchar_t kDefaultFontName[] = L"ＭＳ 明朝";
constexpr BYTE kDefaultFontValue1 = 12;
constexpr BYTE kDefaultFontValue2 = 16;
constexpr BYTE kDefaultCharSet = 128;

bool IsAsciiAlnum(BYTE b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// One byte of the seal code from two hexadecimal characters, read as "%X"
// reads them: leading hex digits, anything else ends the number.
BYTE HexPair(const wchar_t* text)
{
    // "1F" gives 1 * 16 + 15 = 31, "4" gives 4, and "G1" gives 0 because the first character
    // already ends the number.
    unsigned value = 0;
    for (int i = 0; i < 2 && text[i] != 0; ++i) {
        const wchar_t c = text[i];
        unsigned digit;
        if (c >= L'0' && c <= L'9')
            digit = static_cast<unsigned>(c - L'0');
        else if (c >= L'A' && c <= L'F')
            digit = static_cast<unsigned>(c - L'A' + 10);
        else if (c >= L'a' && c <= L'f')
            digit = static_cast<unsigned>(c - L'a' + 10);
        else
            break;
        value = value * 16 + digit;
    }
    return static_cast<BYTE>(value);
}

}  // namespace

// Writes all ten seal bytes whatever h.authenticated says; EncodeZbnHeader tests the flag before
// calling.
void EncodeSealBytes(const ZbnHeader& h, BYTE* seal)
{
    // Places inside the seal, from its mark.
    constexpr int kCode = kSealCode - kSealMark;
    constexpr int kIdChar1 = kSealIdChar1 - kSealMark;
    constexpr int kIdChar2 = kSealIdChar2 - kSealMark;
    constexpr int kIdNumber = kSealIdNumber - kSealMark;
    seal[0] = kSealMarkValue;
    wchar_t code[11];
    SetFixed(code, h.authenticationCode);
    const std::size_t codeLength = std::wcslen(code);
    // Two characters make one byte, and a short code is filled up with zeros: "12AB" gives 0x12,
    // 0xAB, 0, 0, 0.
    for (std::size_t i = 0; i < 5; ++i)
        seal[kCode + i] = 2 * i < codeLength ? HexPair(code + 2 * i) : 0;

    wchar_t id[7];
    SetFixed(id, h.authenticationId);
    const std::size_t idLength = std::wcslen(id);
    seal[kIdChar1] = idLength > 0 ? static_cast<BYTE>(id[0] & 0xFF) : 0;
    seal[kIdChar2] = idLength > 1 ? static_cast<BYTE>(id[1] & 0xFF) : 0;
    // The number as _wtoi reads it: optional blanks and sign, then digits.
    const int number = idLength > 2 ? static_cast<int>(std::wcstol(id + 2, nullptr, 10)) : 0;
    WriteLe16(seal + kIdNumber, number);
}

namespace {

// Reverses EncodeSealBytes, but accepts the seal only when mark, both id characters and number all
// pass; otherwise code and id become empty. The number is printed without leading zeros, so an id
// encoded from "AB0042" comes back as "AB42".
void DecodeSeal(const BYTE* block, ZbnHeader& h)
{
    const unsigned number = ReadLeU16(block + kSealIdNumber);
    if (block[kSealMark] == kSealMarkValue && IsAsciiAlnum(block[kSealIdChar1]) &&
        IsAsciiAlnum(block[kSealIdChar2]) && number < kSealNumberLimit) {
        h.authenticated = 1;
        std::swprintf(h.authenticationCode, 11, L"%02X%02X%02X%02X%02X", block[kSealCode], block[kSealCode + 1],
                      block[kSealCode + 2], block[kSealCode + 3], block[kSealCode + 4]);
        // The check above admits ASCII only, so widening the byte gives the same character.
        h.authenticationId[0] = block[kSealIdChar1];
        h.authenticationId[1] = block[kSealIdChar2];
        std::swprintf(h.authenticationId + 2, 5, L"%u", number);
    } else {
        h.authenticated = 0;
        h.authenticationCode[0] = 0;
        h.authenticationId[0] = 0;
    }
}

// A font group: names whose first byte is set replace the default face;
// the values count only when at least one name is stored.
template <int N>
void DecodeFonts(const BYTE* block, int namesAt, wchar_t (&names)[N][21], bool& anyStored)
{
    // Cleared on each call, so one font group does not inherit the answer of another.
    anyStored = false;
    for (int k = 0; k < N; ++k) {
        const BYTE* field = block + namesAt + kFontNameWidth * k;
        if (field[0] != 0) {
            ReadFixedText(field, kFontNameWidth, names[k]);
            anyStored = true;
        } else {
            SetFixed(names[k], kDefaultFontName);
        }
    }
}

}  // namespace

bool EncodeZbnHeader(const ZbnHeader& h, BYTE* block)
{
    // Bytes that no field covers, and the seal of a drawing that is not authenticated, stay zero.
    // DecodeSeal then finds no mark and reports no authentication.
    std::memset(block, 0, kZbnHeaderSize);
    // Gathered with &= and not &&, so every later field is still written after one text write has
    // returned false.
    bool exact = true;
    exact &= WriteFixedText(block + kTag, 4, h.tag);
    block[kRevision] = h.revision;
    exact &= WriteFixedText(block + kDrawingName, 30, h.drawingName);
    exact &= WriteFixedText(block + kSecondName, 30, h.secondName);
    if (h.authenticated == 1)
        EncodeSealBytes(h, block + kSealMark);
    WriteDateDigits(block + kCreatedDate, h.createdDate, 10);
    WriteDateDigits(block + kUpdatedDate, h.updatedDate, 10);
    WriteLe16(block + kOptionValue, h.optionValue);
    exact &= WriteFixedText(block + kOptionText, 6, h.optionText);
    for (int i = 0; i < kZbnInfoCount; ++i) {
        BYTE* entry = block + kInfoEntries + kInfoEntrySize * i;
        exact &= WriteFixedText(entry + kInfoKey, 4, h.infoKey[i]);
        exact &= WriteFixedText(entry + kInfoName, 30, h.infoName[i]);
        entry[kInfoFlag] = h.infoFlag[i];
        exact &= WriteFixedText(entry + kInfoText, 40, h.infoText[i]);
    }
    block[kTypeCode] = h.typeCode;
    exact &= WriteFixedText(block + kTypeText, 3, h.typeText);
    WriteLe32(block + kPageTableOffset, static_cast<std::uint32_t>(h.pageTableOffset));
    WriteLe32(block + kFatOffset, static_cast<std::uint32_t>(h.fatOffset));
    WriteLe32(block + kDataOffset, static_cast<std::uint32_t>(h.dataOffset));
    WriteLe16(block + kHighestPage, h.highestPage);
    WriteLe16(block + kPageCapacity, h.pageCapacity);
    WriteLe32(block + kClusterCount, static_cast<std::uint32_t>(h.clusterCount));
    WriteLe16(block + kClusterLength, h.clusterLength);
    exact &= WriteFixedText(block + kNoteText, 12, h.noteText);
    for (int k = 0; k < 4; ++k) {
        exact &= WriteFixedText(block + kFontNames + kFontNameWidth * k, kFontNameWidth, h.fontName[k]);
        block[kFontValue1 + k] = h.fontValue1[k];
        block[kFontValue2 + k] = h.fontValue2[k];
        block[kFontCharSet + k] = h.fontCharSet[k];
    }
    for (int k = 0; k < 2; ++k) {
        exact &= WriteFixedText(block + kSecondFontNames + kFontNameWidth * k, kFontNameWidth,
                                h.secondFontName[k]);
        block[kSecondFontValue + k] = h.secondFontValue[k];
        block[kSecondFontCharSet + k] = h.secondFontCharSet[k];
    }
    // Code 2 with flag 1 is stored as 0x12. The masks keep a larger value from spilling into the
    // other half.
    block[kMode] = static_cast<BYTE>((h.modeCode & 0x0F) | ((h.modeFlag & 0x0F) << 4));
    exact &= WriteFixedText(block + kExtraText, 6, h.extraText);
    block[kModeByte] = h.modeByte;
    exact &= WriteFixedText(block + kModeText, 14, h.modeText);
    return exact;
}

namespace {

// The header last decoded on this thread: a drawing's pages are read one
// after another, each call decoding the same header with its texts again.
struct DecodedHeader {
    // Block and header hold nothing usable until this is set.
    bool valid = false;
    BYTE block[kZbnHeaderSize];
    ZbnHeader header;
};
thread_local DecodedHeader t_lastDecoded;

void DecodeZbnHeaderFields(const BYTE* block, ZbnHeader& h);

}  // namespace

// The block must be readable for kZbnHeaderSize bytes, as all of it is compared. One changed byte
// is enough to force a new decode, so callers need not announce that a header was rewritten. The
// memory is per thread and needs no lock.
void DecodeZbnHeader(const BYTE* block, ZbnHeader& h)
{
    DecodedHeader& last = t_lastDecoded;
    if (last.valid && std::memcmp(last.block, block, kZbnHeaderSize) == 0) {
        h = last.header;
        return;
    }
    DecodeZbnHeaderFields(block, h);
    std::memcpy(last.block, block, kZbnHeaderSize);
    last.header = h;
    last.valid = true;
}

namespace {

void DecodeZbnHeaderFields(const BYTE* block, ZbnHeader& h)
{
    ReadFixedText(block + kTag, 4, h.tag);
    h.revision = block[kRevision];
    ReadFixedText(block + kDrawingName, 30, h.drawingName);
    ReadFixedText(block + kSecondName, 30, h.secondName);
    ReadDateDigits(block + kCreatedDate, h.createdDate, 10);
    ReadDateDigits(block + kUpdatedDate, h.updatedDate, 10);
    DecodeSeal(block, h);
    h.optionValue = ReadLe16(block + kOptionValue);
    ReadFixedText(block + kOptionText, 6, h.optionText);
    for (int i = 0; i < kZbnInfoCount; ++i) {
        const BYTE* entry = block + kInfoEntries + kInfoEntrySize * i;
        ReadFixedText(entry + kInfoKey, 4, h.infoKey[i]);
        ReadFixedText(entry + kInfoName, 30, h.infoName[i]);
        h.infoFlag[i] = entry[kInfoFlag];
        ReadFixedText(entry + kInfoText, 40, h.infoText[i]);
    }
    h.typeCode = block[kTypeCode];
    ReadFixedText(block + kTypeText, 3, h.typeText);
    h.pageTableOffset = ReadLe32(block + kPageTableOffset);
    h.fatOffset = ReadLe32(block + kFatOffset);
    h.dataOffset = ReadLe32(block + kDataOffset);
    h.highestPage = ReadLe16(block + kHighestPage);
    h.pageCapacity = ReadLe16(block + kPageCapacity);
    h.clusterCount = ReadLe32(block + kClusterCount);
    h.clusterLength = ReadLe16(block + kClusterLength);
    ReadFixedText(block + kNoteText, 12, h.noteText);

    // DecodeFonts must run before each loop, which takes its answer from anyStored. With no name
    // stored, the value and character set bytes in the block are ignored, and every font gets 12,
    // 16 and 128.
    bool anyStored = false;
    DecodeFonts(block, kFontNames, h.fontName, anyStored);
    for (int k = 0; k < 4; ++k) {
        h.fontValue1[k] = anyStored ? block[kFontValue1 + k] : kDefaultFontValue1;
        h.fontValue2[k] = anyStored ? block[kFontValue2 + k] : kDefaultFontValue2;
        h.fontCharSet[k] = anyStored ? block[kFontCharSet + k] : kDefaultCharSet;
    }
    // Reuses anyStored, so the loop over the first group has to be finished by now.
    DecodeFonts(block, kSecondFontNames, h.secondFontName, anyStored);
    for (int k = 0; k < 2; ++k) {
        h.secondFontValue[k] = anyStored ? block[kSecondFontValue + k] : kDefaultFontValue1;
        h.secondFontCharSet[k] = anyStored ? block[kSecondFontCharSet + k] : kDefaultCharSet;
    }

    // 0x12 gives code 2 and flag 1. Each half is checked on its own: 0x15 keeps flag 1 but turns
    // code 5 into 0.
    const int modeCode = block[kMode] & 0x0F;
    const int modeFlag = block[kMode] >> 4;
    h.modeCode = static_cast<short>(modeCode <= 2 ? modeCode : 0);
    h.modeFlag = static_cast<BYTE>(modeFlag <= 1 ? modeFlag : 0);
    ReadFixedText(block + kExtraText, 6, h.extraText);
    h.modeByte = block[kModeByte];
    ReadFixedText(block + kModeText, 14, h.modeText);
}

}  // namespace

// Returns true when the block was changed and false when its revision is already 2 or higher. Only
// the bytes in memory change; writing them back is up to the caller.
bool UpgradeZbnHeaderBlock(BYTE* block)
{
    if (block[kRevision] >= 2)
        return false;
    // The mode code as the decoder validates it, and the mode byte: the only
    // values of 1770..1791 that revision 0 already had.
    const int low = block[kMode] & 0x0F;
    // Taken before any clearing, since the first step wipes the bytes both values come from.
    const BYTE keptModeCode = static_cast<BYTE>(low <= 2 ? low : 0);
    const BYTE keptModeByte = block[kModeByte];
    // Sets revision 1 at its end, so a revision 0 block goes on through the next step as well.
    if (block[kRevision] == 0) {
        std::memset(block + kMode, 0, kZbnHeaderSize - kMode);
        block[kMode] = keptModeCode;
        block[kModeByte] = keptModeByte;
        block[kRevision] = 1;
    }
    if (block[kRevision] == 1) {
        // Clears bytes 88 to 95, the option value and option text, and stops short of the
        // information entries.
        std::memset(block + kOptionValue, 0, kInfoEntries - kOptionValue);
        // The kept code has only the low half, so the mode flag of a revision 1 block is dropped:
        // 0x12 becomes 0x02.
        block[kMode] = keptModeCode;
        block[kModeByte] = keptModeByte;
        block[kRevision] = 2;
    }
    return true;
}
