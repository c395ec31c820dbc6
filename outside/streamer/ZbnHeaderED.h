#pragma once
// ZbnHeaderED: the drawing header every drawing file of the page-file library
// carries, as one 11032-byte record. Callers copy it as raw bytes, compare it
// bytewise and read fields at fixed offsets, so the struct is the byte image
// itself: packed, little-endian, texts UTF-16LE and zero-terminated. Bytes no
// member names are kept as read and written back unchanged.
//
// Places of the fields the program names without an offset are ours; they
// are listed in README.md and checked in ZbnHeaderED.cpp.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdint>

constexpr int kZbnHeaderEDSize = 11032;
constexpr int kZbnUserEntryCount = 32;

#pragma pack(push, 1)

// One user entry of the drawing: key, description and value.
struct ZbnUserEntry {
    char16_t key[5];
    char16_t description[31];
    char16_t value[81];
};

struct ZbnHeaderED {
    char16_t tag[5];                 // 0: "#ZMN", "#PDN" ...
    BYTE majorVersion;               // 10
    BYTE minorVersion;               // 11
    char16_t drawingName[129];       // 12 (64 entered)
    char16_t customer[140];          // 270 (90 entered)
    char16_t managementId[33];       // 550
    char16_t drawingNumber[33];      // 616
    char16_t machineNumber[33];      // 682
    char16_t orderNumber[33];        // 748
    char16_t productNumber[33];      // 814
    char16_t designer[25];           // 880
    char16_t comment[3][65];         // 930, 1060, 1190
    BYTE authenticated;              // 1320; 1321-1323 stay zero
    BYTE reserved1321[39];
    std::int64_t createdTime;        // 1360
    std::int64_t editedTime;         // 1368
    WORD dateForm;                   // 1376
    BYTE zeroSuppressTP;             // 1378
    BYTE zeroSuppressZP;             // 1379
    BYTE zeroSuppressOther;          // 1380
    BYTE reserved1381;
    BYTE plcMode;                    // 1382
    // Ours from here to 8963.
    BYTE drawingSetting[3];          // 1383: the drawing-settings dialog's three further bytes
    char16_t softCoilMarker;         // 1386
    WORD crossReferenceFormat;       // 1388
    BYTE englishFromTo;              // 1390
    BYTE referenceMethod;            // 1391
    BYTE digitsTP;                   // 1392
    BYTE digitsZP;                   // 1393
    BYTE digitsPG;                   // 1394
    BYTE plcVariant;                 // 1395
    BYTE plcPrefixSwitch;            // 1396
    BYTE reserved1397;
    char16_t plcPrefixChar;          // 1398
    ZbnUserEntry userEntry[kZbnUserEntryCount];  // 1400, 234 bytes each
    // What a "#ZMN" header holds beyond the fields above (ours to place):
    // the flags of its twenty information entries (the entries themselves
    // are userEntry[0] to [19]), its type, notes, mode fields and seal.
    BYTE zmnInfoFlag[20];            // 8888
    BYTE zmnTypeCode;                // 8908
    BYTE reserved8909;
    char16_t zmnTypeText[4];         // 8910
    char16_t zmnNoteText[13];        // 8918
    std::int16_t zmnModeCode;        // 8944
    BYTE zmnModeByte;                // 8946
    BYTE zmnModeFlag;                // 8947
    BYTE reserved8948[16];
    WORD plcType;                    // 8964
    WORD plcSubCode;                 // 8966
    char16_t plcNumber[3];           // 8968
    BYTE reserved8974[18];
    std::int32_t pageTableOffset;    // 8992
    std::int32_t fatOffset;          // 8996
    std::int32_t dataOffset;         // 9000
    std::int16_t pageCount;          // 9004
    std::int16_t pageCapacity;       // 9006: the largest page is capacity - 1
    std::int32_t fatCount;           // 9008
    BYTE reserved9012[4];
    WORD clusterSize;                // 9016
    char16_t zmnModeText[15];        // 9018
    char16_t zmnSealCode[11];        // 9048 (read only)
    char16_t zmnSealId[7];           // 9070 (read only)
    BYTE reserved9084[66];
    char16_t signatureSymbolFile[65];  // 9150
    // Ours from 9280 to 10303: the drawing fonts (210 bytes from the first
    // name on), the name, the sign-symbol library and the cover format.
    char16_t fontName[4][21];        // 9280
    BYTE fontCharSet[4];             // 9448
    std::int32_t drawingFontsOn;     // 9452
    BYTE reserved9456[34];
    char16_t longName[65];           // 9490
    char16_t signSymbolLibrary[65];  // 9620
    char16_t coverFormat[65];        // 9750
    BYTE reserved9880[424];
    std::int32_t clipAreaOffset;     // 10304, 0 without a clip area
    BYTE changingNumberKind;         // 10308: one byte
    BYTE reserved10309;              // kept as read
    char16_t deviceSeparator;        // 10310
    std::int32_t hidePunctuation;    // 10312
    BYTE powerLineExtension;         // 10316
    BYTE fbtWidth;                   // 10317
    BYTE fbaWidth;                   // 10318
    BYTE furtherWidth;               // 10319
    BYTE processingMode;             // 10320
    BYTE fallbackFormIE;             // 10321
    char16_t formHC[33];             // 10322: form of *HC/*OA/*PA
    char16_t formFrom[33];           // 10388
    char16_t formTo[33];             // 10454
    char16_t referenceDisplay[21];   // 10520
    char16_t formDE[33];             // 10562
    char16_t addressFontFace[33];    // 10628
    BYTE addressFontCharSet;         // 10694
    BYTE reserved10695;
    char16_t commentFontFace[4][21]; // 10696 *GC, 10738 *GS, 10780 *GE, 10822 *MC
    BYTE reserved10864[51];
    BYTE commentFontCharSet[4];      // 10915
    BYTE reserved10919[89];
    std::int32_t commentFontsOn;     // 11008
    std::int32_t optionData;         // 11012
    std::int32_t twoPhaseNormalise;  // 11016
    std::int32_t dsOption;           // 11020
    std::int32_t proportionalAlign;  // 11024
    BYTE reserved11028[4];
};

#pragma pack(pop)

static_assert(sizeof(ZbnHeaderED) == kZbnHeaderEDSize, "the drawing header is 11032 bytes on disk");

// The record's bytes, and back. A decode of fewer than 11032 bytes fails and
// leaves the header as it was.
void EncodeZbnHeaderED(const ZbnHeaderED& header, BYTE* out);
bool DecodeZbnHeaderED(const BYTE* bytes, std::size_t length, ZbnHeaderED& header);

// A UTF-16 field as text (up to its terminator or its end), and a text into a
// field: cut at whole characters so that the terminator always fits.
CString ZbnFieldText(const char16_t* field, int units);
void ZbnSetFieldText(char16_t* field, int units, const wchar_t* text);

template <int N>
CString ZbnText(const char16_t (&field)[N])
{
    return ZbnFieldText(field, N);
}
template <int N>
void ZbnSetText(char16_t (&field)[N], const wchar_t* text)
{
    ZbnSetFieldText(field, N, text);
}

// The version code of a drawing file's four-character head tag: 1 "#ZMN",
// 2 "#CLP", 3 "#V50", 4 "#C50" and "#CL2", 5 "#V70", 6 "#C70", 7 "#V71",
// 8 "#C71", 9 "#VX0", 10 "#PDX"; 0 for any other tag. Even codes up to 8 are
// clip files.
int ZbnTagVersion(const char16_t* tag);
inline int ZbnTagVersion(const ZbnHeaderED& header) { return ZbnTagVersion(header.tag); }
inline bool IsClipTagVersion(int version) { return version == 2 || version == 4 || version == 6 || version == 8; }
