#pragma once
// The in-memory blocks the program hands around with a format or a symbol:
// the 232-byte information record (SymHeader, SignSymHeader) and the
// 136-byte reference block. Callers keep them as bytes (a page's own format,
// a symbol's own header), so their layout is fixed here, field by field,
// little-endian (README.md).

#include "fileformats/kvfile/Reference.h"
#include "fileformats/kvfile/SignSymHeader.h"
#include "fileformats/kvfile/SymHeader.h"
#include "platform/core/Types.h"

class CSymHeaderImage {
public:
    static constexpr int kSize = 232;
    static constexpr int kReferenceSize = reference::kSize;

    static void Write(const SymHeader& info, BYTE* image);
    static void Read(const BYTE* image, SymHeader& info);
    static void Write(const SignSymHeader& info, BYTE* image);
    static void Read(const BYTE* image, SignSymHeader& info);
    static void WriteReference(const reference& ref, BYTE* image);
    static void ReadReference(const BYTE* image, reference& ref);

    // A record with the defaults a reader starts from: no extent, every
    // display layer on, the grid shown at 50 by 50 with binding 100.
    static void Defaults(SymHeader& info);
    // A sign symbol's grid as a reader starts it where the file keeps none:
    // shown at 50 by 50 with binding 100.
    static void GridDefaults(SignSymHeader& info);
};
