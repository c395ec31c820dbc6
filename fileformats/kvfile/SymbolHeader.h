#pragma once
// The header of a symbol library: its tag and where its tables lie. The
// library keeps no defaults of its own; a new library takes the geometry its
// caller gives.

#include "platform/core/Types.h"

struct SymbolHeader {
    wchar_t tag[5];
    BYTE revision;
    int indexOffset;
    int fatOffset;
    int dataOffset;
    short capacity;  // highest symbol number a reader accepts
    int clusterCount;
    short clusterLength;
};
