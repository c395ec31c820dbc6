#pragma once
// The one page-limit rule of a drawing: its page table holds capacity
// entries, entry 0 included, so the largest page count is capacity - 1.

#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/Types.h"

inline int HeaderMaxPageCount(const ZbnHeaderED& header) { return header.pageCapacity - 1; }

// Whether the page count has reached that limit: no further page fits.
inline BOOL IsPageTableFull(const ZbnHeaderED& header)
{
    return header.pageCount >= HeaderMaxPageCount(header) ? TRUE : FALSE;
}
