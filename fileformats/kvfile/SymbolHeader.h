#pragma once
// The header of a symbol or sign-symbol library file ("#SMB", "#SSG"): its
// tag and where its index, FAT and data area lie. The caller of a create
// gives the whole geometry; the library keeps no defaults for it.

#include "platform/core/Types.h"

// Size of the header block at the start of a symbol file.
constexpr int kSymbolHeaderSize = 64;

struct SymbolHeader {
    wchar_t tag[5];
    BYTE revision;
    int indexOffset;
    int fatOffset;
    int dataOffset;
    short capacity;  // highest symbol number the readers accept
    int clusterCount;
    short clusterLength;
};
