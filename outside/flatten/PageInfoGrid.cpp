/*
 * Turns a page point into its circuit row, measuring down from the grid's top edge because page y
 * runs upward.
 */
#include "outside/flatten/PageInfoGrid.h"

#include "outside/flatten/PageInfo.h"

#include <cmath>

int KvPaperKindHeight(int paperKind)
{
    static const int kHeights[7] = {2970, 2100, 4200, 2970, 4200, 5940, 8400};
    return paperKind >= 0 && paperKind <= 6 ? kHeights[paperKind] : 4200;
}

int KvCircuitRowOfPoint(const CPageInfo& page, double x, double y)
{
    if (page.pageKind > 6 || page.rowCount == 0 || page.columnCount == 0 || page.rowPitch == 0 ||
        page.columnPitch == 0)
        return -1;
    x = std::round(x * 1e5) / 1e5;
    y = std::round(y * 1e5) / 1e5;
    double originX = page.gridOriginX;
    // Paper kind 1 is 2100 high, so a gridOriginY of 100 puts the top at 2000; y 1850 gives dy
    // 150, which is row 1 at a rowPitch of 100.
    const double originY = KvPaperKindHeight(page.paperKind) - page.gridOriginY;
    const bool right = page.gridLayout == 2 && x >= static_cast<double>(page.gridOriginX) + page.rightOffset;
    if (right)
        originX += page.rightOffset;
    const double dy = originY - y;
    const double dx = x - originX;
    if (dy < 0 || dx < 0)
        return -1;
    int r = static_cast<WORD>(static_cast<int>(dy)) / page.rowPitch;
    // Right-half rows continue the left half's count, so rowCount bounds both.
    if (right)
        r += page.leftRows;
    const int c = static_cast<int>(dx) / page.columnPitch;
    if (r >= page.rowCount || c >= page.columnCount)
        return -1;
    return page.gridLayout == 1 ? c : r;
}
