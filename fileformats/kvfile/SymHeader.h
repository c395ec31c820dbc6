#pragma once
// The information block at the start of a symbol's byte stream, and the
// header fields of a format (which also uses formatByte).

#include "platform/core/Types.h"

// Size of the symbol and sign-symbol information blocks.
constexpr int kSymbolInfoSize = 128;

struct SymHeader {
    short symbolNumber;
    DWORD recordCount;
    double symbolValues[6];  // carried unchanged
    wchar_t symbolText[41];
    short formatByte;  // format files only
    int extraValues[8];
    BYTE tailByte;
};
