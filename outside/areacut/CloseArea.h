#pragma once
// CCloseArea: the closed area around a point, found among a page's flat
// records (as CDataMemConv::DataStructConvert makes them). Lines, polylines,
// paints' outlines, circles and arcs (ovals too) bound areas; construction
// lines, texts, symbols and every other record do not. README.md describes
// the search.

#include "fileformats/kvfile/Entity.h"
#include "platform/core/PtrList.h"
#include "uitools/DoublePoint.h"

class CCloseArea {
public:
    CCloseArea();
    ~CCloseArea();
    CCloseArea(const CCloseArea&) = delete;
    CCloseArea& operator=(const CCloseArea&) = delete;

    // The outline of the smallest closed area holding the point, as a new
    // list of new CDoublePoint vertices, counter-clockwise; curves come as
    // chords. The caller deletes each point and the list. Null when the
    // point lies in no closed area or the area is too intricate (more
    // pieces than a paint can hold). At most count records are read.
    CPtrList* GetCloseArea(CDoublePoint point, entity* records, UINT count);
};
