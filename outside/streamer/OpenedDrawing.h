#pragma once
// What CDLL_Rawfile learns about a drawing file when it opens it: its
// layout, its header as the drawing-header record, where its tables lie.
// Private to the library's drawing code.

#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"

#include <array>
#include <vector>

struct entity;

// The container layouts the library reads and writes. The tag alone does
// not decide it: a clip copy keeps its source's layout.
enum class DrawingLayout {
    None,
    Ver40,        // "#ZMN": 1792-byte header block, 256-byte page blocks
    NewFamily,    // "#PDN", "#V50", "#CL2", "#C50": 8192-byte header block
    HeaderImage,  // "#V70", "#V71", "#VX0", "#PDX", "#C70", "#C71": the header record itself
};

struct OpenedDrawing {
    DrawingLayout layout = DrawingLayout::None;
    int drawingType = 0;
    ZbnHeaderED header{};
    // pageCapacity here is the highest page number (the header's capacity - 1).
    DrawingGeometry geometry;
    // Bytes of the page record at the start of a page's chain.
    int recordSize = 1024;
    // Ver4.0: the header block as read.
    ZbnHeader zmn{};
    // New family: the 8192-byte header block as read (held in place: a
    // drawing is opened for every page read and write).
    std::array<BYTE, 8192> block{};
};

// The drawing type a tag stands for in each layout; 0 for a tag the layout
// does not take.
int NewFamilyTagType(const BYTE* tag4);
int HeaderImageTagType(const CString& tag);

// Deletes the list's entities and empties it.
void DeleteEntities(CObList& list);
// Hands the entities read to the caller's list, or deletes them when there is
// none; their count.
UINT HandOverEntities(CObList& read, CObList* list);
// A format's or a clip's records made into entities in out, and released;
// out is emptied when they cannot be made.
bool RecordsIntoEntities(entity* head, unsigned count, CObList& out);

// Longest cluster of the newer families (the data-area extension's limit).
constexpr int kLongestCluster = 20480;

// A container over a drawing's geometry, clusters up to kLongestCluster.
void SetDrawingGeometry(CDrawingContainer& container, const DrawingGeometry& geometry);
// The same over an opened drawing, its FAT read from the disk as needed;
// false (the container's error set) when the FAT cannot be used.
bool UseDrawingFat(CDrawingContainer& container, const OpenedDrawing& drawing);
// The header to write: the caller's, with the tables where the file has them.
ZbnHeaderED WithFileTables(const ZbnHeaderED& header, const ZbnHeaderED& disk);
