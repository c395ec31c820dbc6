// The page grid's snap lines and the circuit grid's nodes, power lines,
// arrow moves and pitch scrolls, on plain values.

#include "view/GridGeometry.h"

#include "common/PageGrid.h"
#include "outside/flatten/PageInfo.h"

#include <cmath>

namespace {

// a less the whole pitches it holds, as the grid counts from its origin.
double GeometryRemainder(double a, double p)
{
    // Truncation goes toward zero, so the result keeps the sign of a: at a pitch of 10, 25 gives 5
    // and -25 gives -5.
    return a - std::trunc(a / p) * p;
}

constexpr double kGeometryNodeTolerance = 1e-10;
// Repeated steps of a divided pitch may miss the right line by rounding, so the arrow moves
// compare with this slack.
constexpr double kGeometryPowerLineTolerance = 1e-5;

// A subdivision below 1 counts as 1, which also keeps the divisions by d away from zero.
int GeometrySubdivision(int d)
{
    return d < 1 ? 1 : d;
}

// Visits the nodes of the subdivided grid row by row until f answers true;
// f gets the node, its column and its row.
template <class F>
void GeometryForEachNode(const KvCircuitGrid& g, int d, F f)
{
    d = GeometrySubdivision(d);
    if (g.columns <= 0 || g.rows <= 0)
        return;
    // Lines of the subdivided grid: n lines have n - 1 gaps of d steps, plus the closing line. 5
    // columns at d = 2 give 5 * 2 - 2 + 1 = 9.
    const int columns = g.columns * d - d + 1;
    const int rows = g.rows * d - d + 1;
    const int firstColumnRows = g.firstColumnRows * d - d + 1;
    const double dx = g.pitchX / d;
    const double dy = g.pitchY / d;
    double rowX = g.originX;
    double y = g.top;
    for (int r = 0; r < rows; ++r) {
        // The row number runs on from the first column into the second: at d = 1 with
        // firstColumnRows 5, the second column begins at row 5.
        if (g.layout == 2 && r == firstColumnRows) {
            // The second column starts again at the top, further right.
            rowX += g.secondOffset;
            y = g.top;
        }
        for (int c = 0; c < columns; ++c)
            if (f(CDoublePoint(rowX + c * dx, y), c, r))
                return;
        y -= dy;
    }
}

} // namespace

// ---- page grid ----

CDoublePoint KvGridOrigin(int mode, double paperWidth, double paperHeight, double offset, const CDoublePoint& point)
{
    switch (mode) {
    case 1: return CDoublePoint(offset, offset);
    case 2: return point;
    default: return CDoublePoint(paperWidth / 2.0, paperHeight / 2.0);
    }
}

int KvGridSnapLines(const KvPageGrid& grid, const CDoublePoint& w, CDoubleLine lines[4])
{
    const double px = grid.pitchX;
    const double py = grid.pitchY;
    // A grid whose pitch or margin cannot be had has no lines (a pitch of 0
    // would divide by it below).
    if (!(px > 0.0) || !(py > 0.0) || !(grid.offset >= 0.0))
        return 0;
    const double g = grid.offset;
    const double P = grid.paperWidth;
    const double Q = grid.paperHeight;
    // The first grid line counted from the margin, for an origin at or beyond it. With margin 10,
    // origin 105 and pitch 20, the remainder of 95 is 15, so x0 is 25.
    const double x0 = g + GeometryRemainder(grid.origin.x - g, px);
    const double y0 = g + GeometryRemainder(grid.origin.y - g, py);
    // The last line that still fits before the far margin. With x0 25, pitch 20, margin 10 and
    // paper width 210, 175 / 20 holds 8 whole pitches, so rx is 185.
    const double rx = x0 + std::trunc((P - g - x0) / px) * px;
    const double ry = y0 + std::trunc((Q - g - y0) / py) * py;
    const double left = g;
    const double right = P - g;
    const double bottom = g;
    const double top = Q - g;
    const bool xInside = w.x >= left && w.x <= right;
    const bool yInside = w.y >= bottom && w.y <= top;

    // Each axis adds one or two lines, so n ends between 2 and 4 and the caller's array of four is
    // enough.
    int n = 0;
    auto vertical = [&](double x) { lines[n++] = CDoubleLine(CDoublePoint(x, bottom), CDoublePoint(x, top)); };
    auto horizontal = [&](double y) { lines[n++] = CDoubleLine(CDoublePoint(left, y), CDoublePoint(right, y)); };

    // Beyond the margin only the edge line counts. Between an edge and the nearest grid line, both
    // of these are given, since that strip is narrower than a pitch.
    if (w.x < left) {
        vertical(left);
    } else if (w.x > right) {
        vertical(right);
    } else if (w.x < x0 && yInside) {
        vertical(left);
        vertical(x0);
    } else if (w.x > rx && yInside) {
        vertical(right);
        vertical(rx);
    } else {
        // Between x0 and rx, k numbers the line at or left of the point: with x0 25, pitch 20 and
        // w.x 70, k is 2 and the lines are 65 and 85.
        const double k = std::trunc((w.x - x0) / px);
        vertical(x0 + k * px);
        vertical(x0 + (k + 1) * px);
    }
    if (w.y < bottom) {
        horizontal(bottom);
    } else if (w.y > top) {
        horizontal(top);
    } else if (w.y < y0 && xInside) {
        horizontal(bottom);
        horizontal(y0);
    } else if (w.y > ry && xInside) {
        horizontal(top);
        horizontal(ry);
    } else {
        const double k = std::trunc((w.y - y0) / py);
        horizontal(y0 + k * py);
        horizontal(y0 + (k + 1) * py);
    }
    return n;
}

// ---- circuit grid ----

double KvCircuitGrid::BottomLineAt(double x) const
{
    // In layout 2 rows counts both columns together, so the second column has rows -
    // firstColumnRows. The bottom line lies one pitch less than the row count below the top: top
    // 280, 5 rows and pitch 10 give 240.
    if (layout == 2) {
        if (x < originX + secondOffset)
            return top - (firstColumnRows - 1) * pitchY;
        return top - (rows - firstColumnRows - 1) * pitchY;
    }
    return top - (rows - 1) * pitchY;
}

KvCircuitGrid KvCircuitGridOf(const CPageInfo& info)
{
    int size[2] = {0, 0};
    GetPaperSize(info.paperKind, size);
    KvCircuitGrid g;
    // The page record measures the origin down from the paper's top edge, while y here grows
    // upward: height 297 and origin 20 give 277.
    g.top = size[1] - static_cast<double>(info.gridOriginY);
    g.originX = info.gridOriginX;
    g.columns = info.columnCount;
    g.rows = info.rowCount;
    g.pitchX = info.columnPitch;
    g.pitchY = info.rowPitch;
    g.layout = info.gridLayout;
    g.firstColumnRows = info.leftRows;
    g.secondOffset = info.rightOffset;
    return g;
}

// Measures the distance to every node, as the visitor answers false throughout. node and indices
// are written only when a node is found, so the caller must check the result before using them.
int KvNearestCircuitNode(const KvCircuitGrid& grid, int d, const CDoublePoint& w, CDoublePoint& node, int* indices)
{
    bool found = false;
    double best = 0.0;
    GeometryForEachNode(grid, d, [&](const CDoublePoint& p, int c, int r) {
        const double dist = std::hypot(p.x - w.x, p.y - w.y);
        if (!found || dist < best) {
            found = true;
            best = dist;
            node = p;
            if (indices != nullptr) {
                indices[0] = c;
                indices[1] = r;
            }
        }
        return false;
    });
    return found ? 1 : 0;
}

int KvIsCircuitNode(const KvCircuitGrid& grid, int d, const CDoublePoint& p)
{
    bool found = false;
    GeometryForEachNode(grid, d, [&](const CDoublePoint& n, int, int) {
        // Answering true ends the visit, so found keeps the value of the matching node.
        found = std::fabs(n.x - p.x) <= kGeometryNodeTolerance && std::fabs(n.y - p.y) <= kGeometryNodeTolerance;
        return found;
    });
    return found ? 1 : 0;
}

int KvCircuitLineIndex(int column, int row, BOOL vertical, int d)
{
    const int index = vertical ? column : row;
    // A node between two crossings belongs to the later line: at d = 2, indices 3 and 4 both give
    // 2, and index 0 stays 0.
    if (d >= 2)
        return (index + d - 1) / d;
    return index;
}

// result starts as a copy of p, so it is usable even when 0 is returned. As the comparisons are
// exact, p should carry a line's own coordinate, not one near it.
int KvOppositePowerLineAcross(const KvCircuitGrid& grid, const CDoublePoint& p, CDoublePoint& result)
{
    result = p;
    const double x0 = grid.originX;
    const double x1 = grid.RightLine();
    int found = 0;
    if (p.x == x0) {
        result.x = x1;
        found = 1;
    } else if (p.x == x1) {
        result.x = x0;
        found = 1;
    }
    // The second column is tested last, so it wins where one of its lines coincides with a line of
    // the first.
    if (grid.layout == 2) {
        const double s0 = x0 + grid.secondOffset;
        const double s1 = x1 + grid.secondOffset;
        if (p.x == s0) {
            result.x = s1;
            found = 1;
        } else if (p.x == s1) {
            result.x = s0;
            found = 1;
        }
    }
    return found;
}

int KvOppositePowerLineAlong(const KvCircuitGrid& grid, const CDoublePoint& p, CDoublePoint& result)
{
    result = p;
    const double top = grid.top;
    // The two columns of layout 2 may differ in length, so the bottom line is taken for the column
    // that holds p.x.
    const double bottom = grid.BottomLineAt(p.x);
    if (p.y == top) {
        result.y = bottom;
        return 1;
    }
    if (p.y == bottom) {
        result.y = top;
        return 1;
    }
    return 0;
}

// Computes the target only. A plain step is not held to the grid's edges: left from originX gives
// a point outside, which KvIsCircuitNode can tell.
CDoublePoint KvCircuitArrowMove(const KvCircuitGrid& grid, int d, const CDoublePoint& held, UINT key, BOOL alt)
{
    d = GeometrySubdivision(d);
    const double stepX = grid.pitchX / d;
    const double stepY = grid.pitchY / d;
    double x = held.x;
    double y = held.y;
    const double firstRight = grid.RightLine();
    if (grid.layout == 2) {
        const double secondLeft = grid.originX + grid.secondOffset;
        const double secondRight = firstRight + grid.secondOffset;
        // The slack of 1.0 lets a point slightly left of the second column's left line still count
        // as in that column.
        const bool inSecond = x > secondLeft - 1.0;
        const bool onFirstRight = std::fabs(x - firstRight) < kGeometryPowerLineTolerance;
        const double bottom = inSecond ? grid.top - (grid.rows - grid.firstColumnRows - 1) * grid.pitchY
                                       : grid.top - (grid.firstColumnRows - 1) * grid.pitchY;
        switch (key) {
        case 37:
            // Alt+Left goes first to the left line of the second column, and from that line on to
            // the left line of the first.
            if (alt)
                x = inSecond && x != secondLeft ? secondLeft : grid.originX;
            else
                x = x == secondLeft ? firstRight : x - stepX;
            break;
        case 38: y = alt ? grid.top : y + stepY; break;
        case 39:
            // Alt+Right from within the first column stops at its right line; pressed again there,
            // it goes on to the second column's right line.
            if (alt)
                x = inSecond || onFirstRight ? secondRight : firstRight;
            else
                x = onFirstRight ? secondLeft : x + stepX;
            break;
        case 40: y = alt ? bottom : y - stepY; break;
        default: break;
        }
        return CDoublePoint(x, y);
    }
    switch (key) {
    case 37: x = alt ? grid.originX : x - stepX; break;
    case 38: y = alt ? grid.top : y + stepY; break;
    case 39: x = alt ? firstRight : x + stepX; break;
    case 40: y = alt ? grid.top - (grid.rows - 1) * grid.pitchY : y - stepY; break;
    default: break;
    }
    return CDoublePoint(x, y);
}

BOOL KvPitchScrollFor(const CDoubleRect& visible, const CDoublePoint& p, double rowPitch, double columnPitch,
                      int rowStep, int columnStep, int& dx, int& dy)
{
    dx = 0;
    dy = 0;
    const double left = visible.x1;
    const double right = visible.x2;
    const double bottom = visible.y1;
    const double top = visible.y2;
    if (p.x >= left && p.x <= right) {
        // Written as a negated test so that a NaN pitch is refused as well as zero, before the
        // division.
        if (!(rowPitch > 0.0))
            return FALSE;
        // One step more than the whole pitches in the distance, so that p passes the edge: bottom
        // 100, p.y 75 and pitch 10 give 2 + 1 = 3 steps down.
        if (p.y < bottom)
            dy = (static_cast<int>(std::trunc((bottom - p.y) / rowPitch)) + 1) * rowStep;
        else if (p.y > top)
            dy = -(static_cast<int>(std::trunc((p.y - top) / rowPitch)) + 1) * rowStep;
    } else if (p.y >= bottom && p.y <= top) {
        if (!(columnPitch > 0.0))
            return FALSE;
        // The first branch took every p.x within the view, so not left means right. With left 50,
        // p.x 20 and pitch 10, dx is -4 column steps.
        if (p.x < left)
            dx = -(static_cast<int>(std::trunc((left - p.x) / columnPitch)) + 1) * columnStep;
        else
            dx = (static_cast<int>(std::trunc((p.x - right) / columnPitch)) + 1) * columnStep;
    }
    return dx != 0 || dy != 0 ? TRUE : FALSE;
}
