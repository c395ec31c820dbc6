#pragma once
// The information block of a sign symbol: the symbol block with its text
// field split into a code and a text.

#include "platform/core/Types.h"

struct SignSymHeader {
    short symbolNumber;
    DWORD recordCount;
    double symbolValues[6];  // carried unchanged
    wchar_t signCode[11];
    wchar_t signText[31];
    int extraValues[8];
    BYTE tailByte;
    // The sign-symbol page's grid, as a symbol's (SymHeader.h); kept by our
    // libraries only, the first family's block has no room for it.
    int gridDisplay;
    double pitchX;
    double pitchY;
    double binding;
    int originMode;
    double originPoint[2];
};
