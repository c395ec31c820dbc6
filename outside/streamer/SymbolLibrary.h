#pragma once
// What the page-file library knows of an open symbol library: its tag, its
// 64-byte header and where its tables lie. The three families share the
// container (a 64-byte header, an index of 10000 three-byte entries, a FAT
// and a data area); they differ in the symbol streams. Private to the
// library's symbol code.

#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CDrawingFile;

class CSymbolLibrary {
public:
    enum Tag { kNone, kSMB, kSSG, kSTL, kS70, kSSW };
    static constexpr int kHeaderSize = 64;
    static constexpr int kIndexAt = 64;
    static constexpr int kFatAt = 64 + 30000;
    static constexpr int kHighestNumber = 9999;
    // Bytes of a symbol record in our libraries ("#S70", "#SSW").
    static constexpr int kRecordSize = 1024;

    static Tag TagOf(const BYTE* head, int length);
    static const wchar_t* TagText(Tag tag);
    static bool IsSign(Tag tag) { return tag == kSSG || tag == kSSW; }
    static bool IsFirstFamily(Tag tag) { return tag == kSMB || tag == kSSG; }

    // The geometry of a new library of the capacity type (0 compact, 1
    // medium, 2 large): 30000 or 60000 clusters of 2048 bytes, or 60000 of
    // 4096. The FAT's 16-bit entries cannot name more clusters.
    static SymbolHeader NewHeader(Tag tag, int capacityType);
    // Clusters of 2048 bytes the library holds: the capacity value.
    static int CapacityValue(const SymbolHeader& header);

    // Reads and checks the header and tables; false with a reason.
    bool Open(CDrawingFile& file, CString& why);
    // The container over the library's tables with its FAT loaded.
    bool Load(CDrawingContainer& container, CString& why) const;

    Tag tag = kNone;
    SymbolHeader header{};
    // Seen as a page table, the index begins one entry early: symbol n is
    // entry n.
    DrawingGeometry geometry;
};
