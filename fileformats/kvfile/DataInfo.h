#pragma once
// The first part of a page's information block: the page, its paper and its
// drawing grid. Most fields are carried from file to caller and back without
// being interpreted here. Texts are zero-terminated.

#include "platform/core/Types.h"

struct DataInfo {
    wchar_t pageText1[41];
    wchar_t pageCode[11];
    short paperKind;
    wchar_t pageText2[15];  // the field has 15 bytes; 14 characters are kept
    short gridValue1;
    short columnPitch;
    short rowPitch;
    short gridValue2;
    short gridValue3;
    short gridValue4;
    short originX;
    short originY;
    short layoutCode;
    short kindValue1;
    short kindValue2;
    short kindValue3;
    DWORD recordCount;
    int pageNumbers[8];
    wchar_t pageText3[13];
    BYTE pageByte1;
    BYTE pageByte2;
    short pageValue1;
    BYTE pageByte3;
    signed char pageFlags[4];
    BYTE pageByte4;
    BYTE pageByte5;
    BYTE pageByte6;
    BYTE pageByte7;
    signed char pageMarks[2];
    short pageValues[4];
    BYTE pageByte8;
    BYTE pageByte9;
    BYTE pageByte10;
    BYTE pageByte11;
    BYTE pageByte12;
    short pageValue2;
    short pageValue3;
    short memoFlag;
    BYTE pageByte13;
    BYTE pageByte14;
    wchar_t pageText4[11];
    wchar_t pageText5[11];
};
