#pragma once
// The owned point arrays of the kinds: allocated with the array form of new,
// so that the program may hand over arrays it made itself.

#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <algorithm>

// A new array of the n points (null for none).
inline CDoublePoint* KvCopyPoints(const CDoublePoint* src, int n)
{
    if (!src || n <= 0)
        return nullptr;
    CDoublePoint* dst = new CDoublePoint[static_cast<size_t>(n)];
    std::copy(src, src + n, dst);
    return dst;
}

// Gives points (count of them, owned) a copy of the n points of src in
// place of what they held: null and 0 for none.
template <class Count>
void KvReplacePoints(CDoublePoint*& points, Count& count, const CDoublePoint* src, int n)
{
    CDoublePoint* copy = KvCopyPoints(src, n);
    delete[] points;
    points = copy;
    count = copy ? static_cast<Count>(n) : 0;
}

inline bool KvSamePoints(const CDoublePoint* a, const CDoublePoint* b, int n)
{
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Grows the ordered rectangle to take in the n points.
inline void KvTakeInPoints(CDoubleRect& out, const CDoublePoint* points, int n)
{
    for (int i = 0; i < n; ++i) {
        out.x1 = std::min(out.x1, points[i].x);
        out.y1 = std::min(out.y1, points[i].y);
        out.x2 = std::max(out.x2, points[i].x);
        out.y2 = std::max(out.y2, points[i].y);
    }
}
