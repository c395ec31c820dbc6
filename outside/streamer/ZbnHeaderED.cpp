/*
 * Moves the drawing header between its struct and its bytes, and handles the texts, the tag and
 * the table fields in it. The static checks tie the struct to the byte layout, which is what lets
 * encoding and decoding be plain copies of the whole record, reserved bytes included.
 */
#include "outside/streamer/ZbnHeaderED.h"
#include "outside/streamer/ZbnHeaderTables.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

// Standard layout is needed for offsetof in the checks below, trivial copying for memcpy. A member
// such as CString would break the latter.
static_assert(std::is_standard_layout_v<ZbnHeaderED>);
static_assert(std::is_trivially_copyable_v<ZbnHeaderED>);
// The struct is the byte image only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// A wrong place stops the build and names the field. The struct is packed, so a place is the sum
// of the sizes before it: tag has five 2-byte units, which puts majorVersion at 10. Resizing a
// member shifts all later ones unless reserved bytes next to it take up the difference.
#define KV_AT(field, at) static_assert(offsetof(ZbnHeaderED, field) == (at), #field)
// Places the program reads directly.
KV_AT(tag, 0);
KV_AT(majorVersion, 10);
KV_AT(minorVersion, 11);
KV_AT(drawingName, 12);
KV_AT(customer, 270);
KV_AT(managementId, 550);
KV_AT(drawingNumber, 616);
KV_AT(machineNumber, 682);
KV_AT(orderNumber, 748);
KV_AT(productNumber, 814);
KV_AT(designer, 880);
KV_AT(comment, 930);
KV_AT(authenticated, 1320);
KV_AT(createdTime, 1360);
KV_AT(editedTime, 1368);
KV_AT(dateForm, 1376);
KV_AT(zeroSuppressTP, 1378);
KV_AT(zeroSuppressZP, 1379);
KV_AT(zeroSuppressOther, 1380);
KV_AT(plcMode, 1382);
KV_AT(plcType, 8964);
KV_AT(plcSubCode, 8966);
KV_AT(plcNumber, 8968);
KV_AT(pageTableOffset, 8992);
KV_AT(fatOffset, 8996);
KV_AT(dataOffset, 9000);
KV_AT(pageCount, 9004);
KV_AT(pageCapacity, 9006);
KV_AT(fatCount, 9008);
KV_AT(clusterSize, 9016);
KV_AT(signatureSymbolFile, 9150);
KV_AT(clipAreaOffset, 10304);
KV_AT(changingNumberKind, 10308);
KV_AT(deviceSeparator, 10310);
KV_AT(hidePunctuation, 10312);
KV_AT(powerLineExtension, 10316);
KV_AT(fallbackFormIE, 10321);
KV_AT(formHC, 10322);
KV_AT(formFrom, 10388);
KV_AT(formTo, 10454);
KV_AT(referenceDisplay, 10520);
KV_AT(formDE, 10562);
KV_AT(addressFontFace, 10628);
KV_AT(addressFontCharSet, 10694);
KV_AT(commentFontFace, 10696);
KV_AT(commentFontCharSet, 10915);
KV_AT(commentFontsOn, 11008);
KV_AT(optionData, 11012);
KV_AT(twoPhaseNormalise, 11016);
KV_AT(dsOption, 11020);
KV_AT(proportionalAlign, 11024);
// Our own places (README.md).
KV_AT(drawingSetting, 1383);
KV_AT(softCoilMarker, 1386);
KV_AT(crossReferenceFormat, 1388);
KV_AT(plcPrefixChar, 1398);
KV_AT(userEntry, 1400);
KV_AT(fontName, 9280);
KV_AT(fontCharSet, 9448);
KV_AT(drawingFontsOn, 9452);
KV_AT(longName, 9490);
KV_AT(signSymbolLibrary, 9620);
KV_AT(coverFormat, 9750);
KV_AT(zmnInfoFlag, 8888);
KV_AT(zmnTypeCode, 8908);
KV_AT(zmnTypeText, 8910);
KV_AT(zmnNoteText, 8918);
KV_AT(zmnModeCode, 8944);
KV_AT(zmnModeByte, 8946);
KV_AT(zmnModeFlag, 8947);
KV_AT(reserved8948, 8948);
KV_AT(zmnModeText, 9018);
KV_AT(zmnSealCode, 9048);
KV_AT(zmnSealId, 9070);
KV_AT(reserved9084, 9084);
#undef KV_AT
// (5 + 31 + 81) units of 2 bytes make 234. The 32 entries from 1400 take 7488 bytes and end at
// 8888, where zmnInfoFlag starts.
static_assert(sizeof(ZbnUserEntry) == 234);

void EncodeZbnHeaderED(const ZbnHeaderED& header, BYTE* out)
{
    std::memcpy(out, &header, sizeof header);
}

bool DecodeZbnHeaderED(const BYTE* bytes, std::size_t length, ZbnHeaderED& header)
{
    // Longer input is accepted; only its first 11032 bytes are used.
    if (!bytes || length < sizeof header)
        return false;
    std::memcpy(&header, bytes, sizeof header);
    return true;
}

CString ZbnFieldText(const char16_t* field, int units)
{
    int n = 0;
    // The bound is tested first, so a field filled to its last unit without a terminator is not
    // read past its end.
    while (n < units && field[n] != 0)
        ++n;
    const std::wstring wide = Utf16ToWide(std::u16string_view(field, static_cast<std::size_t>(n)));
    return CString(wide.c_str());
}

void ZbnSetFieldText(char16_t* field, int units, const wchar_t* text)
{
    // Clearing the whole field supplies the terminator, removes the rest of a longer old text,
    // which a bytewise comparison would see, and lets a null text empty the field.
    std::memset(field, 0, sizeof(char16_t) * static_cast<std::size_t>(units));
    if (!text || units <= 0)
        return;
    std::u16string coded = WideToUtf16(text);
    // One unit is held back for the terminator. With 4 units and a text of A, B and a surrogate
    // pair, keep starts at 3; coded[2] is the pair's first half, so keep drops to 2.
    std::size_t keep = std::min<std::size_t>(coded.size(), static_cast<std::size_t>(units - 1));
    // Never half a surrogate pair.
    if (keep > 0 && keep < coded.size() && coded[keep - 1] >= 0xD800 && coded[keep - 1] <= 0xDBFF)
        --keep;
    std::memcpy(field, coded.data(), keep * sizeof(char16_t));
}

int ZbnTagVersion(const char16_t* tag)
{
    static const struct {
        char16_t tag[4];
        int version;
    } kTags[] = {
        {{u'#', u'Z', u'M', u'N'}, 1}, {{u'#', u'C', u'L', u'P'}, 2}, {{u'#', u'V', u'5', u'0'}, 3},
        {{u'#', u'C', u'5', u'0'}, 4}, {{u'#', u'C', u'L', u'2'}, 4}, {{u'#', u'V', u'7', u'0'}, 5},
        {{u'#', u'C', u'7', u'0'}, 6}, {{u'#', u'V', u'7', u'1'}, 7}, {{u'#', u'C', u'7', u'1'}, 8},
        {{u'#', u'V', u'X', u'0'}, 9}, {{u'#', u'P', u'D', u'X'}, 10},
    };
    if (tag == nullptr)
        return 0;
    // Exactly four units are compared: tag needs no terminator, and a fifth unit is ignored.
    for (const auto& entry : kTags)
        if (std::equal(entry.tag, entry.tag + 4, tag))
            return entry.version;
    return 0;
}

// The offsets and sizes describe one file's layout and must move together. pageCount is not among
// them and keeps its value in to.
void KvTakeHeaderTables(ZbnHeaderED& to, const ZbnHeaderED& from)
{
    to.pageTableOffset = from.pageTableOffset;
    to.fatOffset = from.fatOffset;
    to.dataOffset = from.dataOffset;
    to.pageCapacity = from.pageCapacity;
    to.fatCount = from.fatCount;
    to.clusterSize = from.clusterSize;
}
