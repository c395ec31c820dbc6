#pragma once
// The drawing header of a first-family drawing (and of a clip file), as the
// callers of the file library fill it, pass it in and get it back. Texts are
// held zero-terminated with room for one character more than their field in
// the file has bytes. Callers start from a zeroed structure (ZbnHeader h{}).

#include "platform/core/Types.h"

// Size of the header block at the start of the file.
constexpr int kZbnHeaderSize = 1792;
// Entries of drawing information in the header.
constexpr int kZbnInfoCount = 20;

struct ZbnHeader {
    wchar_t tag[5];
    BYTE revision;
    wchar_t drawingName[31];
    wchar_t secondName[31];
    wchar_t localText[11];  // memory only
    wchar_t createdDate[10];  // yy/mm/dd
    wchar_t updatedDate[10];  // yy/mm/dd
    short optionValue;
    wchar_t optionText[7];
    wchar_t extraText[7];
    wchar_t infoKey[kZbnInfoCount][5];
    wchar_t infoName[kZbnInfoCount][31];
    BYTE infoFlag[kZbnInfoCount];
    wchar_t infoText[kZbnInfoCount][41];
    BYTE typeCode;
    wchar_t typeText[4];
    int pageTableOffset;
    int fatOffset;
    int dataOffset;
    short highestPage;
    short pageCapacity;
    int clusterCount;
    int containerValue1;  // memory only
    short clusterLength;
    int containerValue2;  // memory only
    int containerValue3;  // memory only
    wchar_t noteText[13];
    wchar_t fontName[4][21];
    BYTE fontValue1[4];
    BYTE fontValue2[4];
    BYTE fontCharSet[4];
    wchar_t secondFontName[2][21];
    BYTE secondFontValue[2];
    BYTE secondFontCharSet[2];
    short modeCode;
    BYTE modeByte;
    wchar_t modeText[15];
    // The seal shown by the authentication view. It is ten plain bytes that
    // anyone can write: a mark for display, not a proof of anything.
    int authenticated;
    wchar_t authenticationCode[11];
    wchar_t authenticationId[7];
    BYTE modeFlag;
};

// The ten seal bytes of a sealed header: the mark 0xF0, the code's five
// hexadecimal pairs, the ID's two letters and its number. Both file families
// store them alike, each at its own place in the header block.
void EncodeSealBytes(const ZbnHeader& header, BYTE* seal);
// Encodes the header into a block of kZbnHeaderSize bytes. Returns false
// when a text has a character without a code in code page 932 (written as
// "?"); the block is complete either way.
bool EncodeZbnHeader(const ZbnHeader& header, BYTE* block);
// Decodes a block of kZbnHeaderSize bytes. Never fails: a malformed seal
// decodes as no seal, out-of-range mode values as 0.
void DecodeZbnHeader(const BYTE* block, ZbnHeader& header);
// Brings a block of revision 0 or 1 to revision 2, in memory: clears the
// fields the older revisions did not have and keeps the mode code and mode
// byte. Returns true when the block was changed.
bool UpgradeZbnHeaderBlock(BYTE* block);
