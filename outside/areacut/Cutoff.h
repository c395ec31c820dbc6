#pragma once
// CCutoff: cuts a page's flat records (as CDataMemConv::DataStructConvert
// makes them) along the outline of a box or of a circle. What lies outside
// comes back as the records that replace the elements; what lies inside is
// removed, and kept as a second list for the paste buffer when asked.
//
// Lines, polylines, circles and arcs are cut at the outline. Every other
// record is whole: it goes inside when all of its defining points lie
// inside (a text by the centre of its box, a symbol by its insertion point),
// else it stays outside unchanged. README.md lists the rules.

#include "fileformats/kvfile/Entity.h"
#include "uitools/DoubleRect.h"

class CCutoff {
public:
    CCutoff();
    ~CCutoff();
    CCutoff(const CCutoff&) = delete;
    CCutoff& operator=(const CCutoff&) = delete;

    // rect: the span, in any corner order. method 0 cuts along the box,
    // 1 along the circle whose diameter is the box's diagonal. copy 1 keeps
    // the inside part in m_pCopy; frame1 adds the outline to the returned
    // records, frame2 to the inside part (with copy only).
    // Returns the records that replace the input ones, m_nCount of them,
    // or null when no record reaches inside the shape, when nothing stays
    // outside, or when a segment has no start before it (the page is then
    // to stay as it is). The returned list and m_pCopy belong to the caller
    // (CDataMemConv::FreeStructMemory); the input records are not changed.
    entity* CutoffRect(const CDoubleRect& rect, entity* records, UINT count, int method, int copy, int frame1,
                       int frame2);

    // Results of the last CutoffRect, all owned by the caller.
    UINT m_nCount = 0;  // records returned
    entity* m_pInput = nullptr;  // the input records, as given
    UINT m_nInputCount = 0;
    entity* m_pCopy = nullptr;  // the part inside the shape; null unless copy
    UINT m_nCopyCount = 0;
};
