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
};
