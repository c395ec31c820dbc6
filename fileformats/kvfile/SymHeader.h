#pragma once
// The information of one symbol of a library (and of a format: its number,
// record count, text and format byte). The values are carried, not
// interpreted, by the file libraries.

#include "platform/core/Types.h"

struct SymHeader {
    short symbolNumber;
    DWORD recordCount;
    double symbolValues[6];
    wchar_t symbolText[41];
    short formatByte;  // formats only
    int extraValues[8];
    BYTE tailByte;
    // The format's grid, kept by the newer libraries only (the first
    // family's blocks have no room for it).
    int gridDisplay;
    double pitchX;
    double pitchY;
    double binding;
    int originMode;
    double originPoint[2];
};
