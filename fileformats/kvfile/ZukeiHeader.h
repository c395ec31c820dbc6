#pragma once
// The header of a figure file ("#FIG").

#include "platform/core/Types.h"

constexpr int kFigureHeaderSize = 128;

struct ZukeiHeader {
    DWORD recordCount;
    double figureValues[6];  // carried unchanged
    wchar_t figureText[41];
    wchar_t figureText2[13];  // the field has 12 bytes
};
