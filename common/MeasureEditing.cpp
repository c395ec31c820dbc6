/*
 * Computes dimension offsets, integer point rotation and page halves from the arguments alone,
 * keeping no state.
 */
#include "common/MeasureEditing.h"

#include "outside/flatten/PageInfo.h"
#include "uitools/DoublePoint.h"

// With a 2, b 5, c 8 and side 1 the offset becomes 3. On failure offset is untouched, and any side
// other than 1 or -1 succeeds without changing it.
int FitDimensionOffset(double a, double b, double& offset, double c, int side)
{
    if (side == 1) {
        const double m = a > b ? a : b;
        if (m + offset != c) {
            if (c - m < 0.0)
                return 0;
            offset = c - m;
        }
        return 1;
    }
    if (side == -1) {
        const double m = a < b ? a : b;
        if (m - offset != c) {
            if (m - c < 0.0)
                return 0;
            offset = m - c;
        }
        return 1;
    }
    return 1;
}

CPoint RotateCPoint(CPoint p, double angle, CPoint centre)
{
    CDoublePoint d(p);
    d.Rotate(angle, CDoublePoint(centre));
    CPoint out;
    d.Set(out);
    return out;
}

int GetPageHalfOfPoint(const CPageInfo* page, double x)
{
    constexpr int kTwoColumns = 2;
    if (page == nullptr || page->pageKind > 6 || page->gridLayout != kTwoColumns)
        return 0;
    // A point exactly on the dividing line belongs to the right half.
    return x >= static_cast<double>(page->gridOriginX) + page->rightOffset ? 2 : 1;
}
