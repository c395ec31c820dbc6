#pragma once
// The byte stream of a page chain in the newer families, as this library
// writes it: the page record (the new family's 1024-byte page information
// block, padded to the family's record size), the records of the file
// format, the format's check byte, and then a trailer of our own that holds
// what those records cannot: the whole page record and every entity.
//
// A reader of the given layout reads the record count's records and the
// check byte and stops; the trailer lies after that. The marker in the
// information block's unused bytes 1008-1023 ("KVX" and a kind letter, the
// trailer's offset and length, and the length of a copy of the page record
// that a 4096-byte record carries after the block) tells our reader where
// it is.

#include "fileformats/kvfile/DrawingContainer.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <vector>

class CDrawingFile;

class CDrawingPageStream {
public:
    enum Kind {
        kUnmarked = 0,  // a page written by the format's own writer: no trailer
        kPage = 'P',    // a page of ours
        kHeader = 'H',  // the chain of page-table entry 0: the rest of the drawing header
    };
    static constexpr int kMarkerAt = 1008;
    // The u32 in the marker that gives the length of the record's copy.
    static constexpr int kRecordCopyLengthAt = kMarkerAt + 12;
    static constexpr int kRecordCopyAt = 1024;

    // Appends the check byte of the given bytes (record block and records),
    // marks the block with the kind and the trailer's place, and appends the
    // trailer (body and its own check byte). The record-copy length is the
    // caller's to set before.
    static std::vector<BYTE> Assemble(std::vector<BYTE> given, Kind kind, const std::vector<BYTE>& body);

    // The trailer's body as it lies in the chain's bytes read.
    struct Body {
        const BYTE* bytes = nullptr;
        std::size_t length = 0;
        const BYTE* data() const { return bytes; }
        std::size_t size() const { return length; }
    };
    struct Loaded {
        Kind kind = kUnmarked;
        Body record;               // the page record (record size bytes), in chain
        Body body;                 // the trailer's body (marked streams), in chain
        std::vector<BYTE> chain;   // the chain's bytes as far as they were read

        Loaded() = default;
        Loaded(const Loaded&) = delete;
        Loaded& operator=(const Loaded&) = delete;
        // Hands the chain's buffer on to the next load of this thread: pages
        // are read one after another, each needing one of about the same size.
        ~Loaded();
    };
    // Reads the page record of the chain and, when it is marked, the trailer;
    // both check bytes must match. false with a reason otherwise.
    static bool Load(CDrawingFile& file, const DrawingGeometry& geometry, const std::vector<int>& clusters,
                     int recordSize, Loaded& out, CString& error);
    // The kind a page record's marker shows.
    static Kind MarkerKind(const BYTE* record, int length);
};
