#pragma once
// The head of a pattern file as the view fills and reads it: base point,
// extent, description, drafter and symbol library, in the file's 632-byte
// layout (texts UTF-16, cut at their fields).

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

struct PatternHead {
    CDoublePoint basePoint;
    CDoubleRect extent;   // left, top, right, bottom
    CString description;  // 64 characters
    CString drafter;      // 24 characters
    CString symbolLibrary;

    // The 632 bytes; the first eight are the file library's own.
    void ToBytes(BYTE* head632) const;
    void FromBytes(const BYTE* head632);
};

// A pattern's extent: the entities' bounding rectangle widened by 5% of its
// width on the left and the right and 5% of its height at the top and the
// bottom. A null extent stays as it is.
CDoubleRect KvWidenPatternExtent(const CDoubleRect& extent);
