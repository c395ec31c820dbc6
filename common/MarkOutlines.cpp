/*
 * Builds the outlines of small marks and of a flow shape as arrays made with new[], whose length
 * goes out through countOut; the caller owns each array and must free it with delete[]. The arrow
 * heads and the cross are fixed integer patterns around a position. The flow shape collects its
 * points in a vector, with arcs from the geometry helpers, and ToArray copies them out; without a
 * shape it returns null and a count of 0.
 */
#include "common/MarkOutlines.h"

#include "common/GeometryHelpers.h"
#include "geometry/Geometry.h"
#include "uitools/DoublePoint.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Arm half-length and half-width of the cross mark.
constexpr int kCrossArm = 12;
constexpr int kCrossHalfWidth = 1;
constexpr int kEllipseCapacity = 127;

// The tip is at (x, y) and the base lies dy before it in y. The first point is repeated to close
// the outline: (10, 20) with 3 and 5 gives (10, 20), (13, 15), (7, 15), (10, 20).
POINT* ArrowHead(int x, int y, int dx, int dy, int* countOut)
{
    auto* pts = new POINT[4];
    pts[0] = {x, y};
    pts[1] = {x + dx, y - dy};
    pts[2] = {x - dx, y - dy};
    pts[3] = {x, y};
    *countOut = 4;
    return pts;
}

CDoublePoint* ToArray(const std::vector<CDoublePoint>& v, int* countOut)
{
    auto* out = new CDoublePoint[v.size()];
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = v[i];
    *countOut = static_cast<int>(v.size());
    return out;
}

} // namespace

POINT* MakeDownArrowHeadPoints(int x, int y, int* countOut) { return ArrowHead(x, y, 3, 5, countOut); }

POINT* MakeLargeDownArrowHeadPoints(int x, int y, int* countOut) { return ArrowHead(x, y, 7, 10, countOut); }

POINT* MakeCrossMarkPoints(POINT centre, int* countOut)
{
    // The twelve corners run once round the cross without repeating the first, so whoever draws
    // them must close the figure.
    const int x = centre.x, y = centre.y, a = kCrossArm, b = kCrossHalfWidth;
    const POINT corners[12] = {{x - a, y - b}, {x - b, y - b}, {x - b, y - a}, {x + b, y - a},
                               {x + b, y - b}, {x + a, y - b}, {x + a, y + b}, {x + b, y + b},
                               {x + b, y + a}, {x - b, y + a}, {x - b, y + b}, {x - a, y + b}};
    auto* pts = new POINT[12];
    for (int i = 0; i < 12; ++i)
        pts[i] = corners[i];
    *countOut = 12;
    return pts;
}

CDoublePoint* MakeFlowShapePoints(const CDoublePoint& p1, const CDoublePoint& p2, double t, double k, int c,
                                  int* countOut, double smallStep, double largeStep)
{
    *countOut = 0;
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    if (x1 == x2 || y1 == y2)
        return nullptr;
    // The body starts at share t of the height, and the tail joins it at a quarter and half of the
    // width. From (0, 0) to (200, 100) with t 0.25, r is (50, 25) and s is (100, 25).
    const double yq = y1 + (y2 - y1) * t;
    const CDoublePoint r(x1 + (x2 - x1) / 4.0, yq);
    const CDoublePoint s(x1 + (x2 - x1) / 2.0, yq);
    // The tail edge meets the body at x2 first when P2 lies up-right or down-left.
    const bool fromFar = (x2 > x1) == (y2 > y1);

    if (c == 0 && k == 0.0) {
        std::vector<CDoublePoint> v = {p1, r, {x1, yq}, {x1, y2}, p2, {x2, yq}, s, p1};
        return ToArray(v, countOut);
    }
    if (c == 0) {
        // k is a share of the shorter side of the whole box, tail included: 0.1 of 200 by 100
        // gives a radius of 10.
        const double rad = k * std::fmin(std::fabs(x2 - x1), std::fabs(y2 - y1));
        // The corners are listed so that the walk turns towards growing angles, as each quarter
        // arc does; the opposite order would join the arcs at their wrong ends.
        const CDoublePoint seq[4] = {fromFar ? CDoublePoint(x2, yq) : CDoublePoint(x1, yq),
                                     fromFar ? CDoublePoint(x2, y2) : CDoublePoint(x1, y2),
                                     fromFar ? CDoublePoint(x1, y2) : CDoublePoint(x2, y2),
                                     fromFar ? CDoublePoint(x1, yq) : CDoublePoint(x2, yq)};
        const double maxX = std::fmax(x1, x2), maxY = std::fmax(yq, y2);
        std::vector<CDoublePoint> v = {p1, fromFar ? s : r};
        for (const CDoublePoint& corner : seq) {
            // Exact comparison works because the corners are copies of the very values fmax chose
            // from.
            const bool atMaxX = corner.x == maxX, atMaxY = corner.y == maxY;
            double start;
            if (atMaxX && atMaxY)
                start = 0.0;
            else if (atMaxY)
                start = GEO_HALF_PI;
            else if (!atMaxX)
                start = GEO_PI;
            else
                start = 4.71238898;
            // The centre lies one radius inside the corner: (200, 100) with radius 10 gives (190,
            // 90), and the arc starting at 0 runs from (200, 90) to (190, 100).
            const double centre[2] = {corner.x + (atMaxX ? -rad : rad), corner.y + (atMaxY ? -rad : rad)};
            double first[2];
            int n = 0;
            std::unique_ptr<double[]> arc(MakeArcPointArray(centre, rad, start, GEO_HALF_PI, first, &n, rad <= 10.0 ? smallStep : largeStep));
            v.emplace_back(first);
            for (int i = 0; i < n; ++i)
                v.emplace_back(arc.get() + 2 * i);
        }
        v.push_back(fromFar ? r : s);
        v.push_back(p1);
        return ToArray(v, countOut);
    }
    if (c == 1) {
        // The start angle follows the direction of P2 from P1. Equal coordinates were refused
        // above, so two tests on x and y tell all four cases apart.
        double start;
        if (x2 > x1 && y2 > y1)
            start = 4.71238884;
        else if (x2 < x1 && y2 > y1)
            start = 5.2359876;
        else if (x2 < x1)
            start = 1.57079628;
        else
            start = 2.09439504;
        // The ellipse fills the body only, from yq to y2: with x from 0 to 200, yq 25 and y2 100,
        // its centre is (100, 62.5) and its half axes are 100 and 37.5.
        const double ellipse[7] = {(x1 + x2) / 2.0, (yq + y2) / 2.0, std::fabs(x1 - x2) / 2.0,
                                   std::fabs(yq - y2) / 2.0, 0.0, start, 5.75958636};
        double first[2];
        double pts[2 * kEllipseCapacity];
        const int n = GeoEllipseArcPoints(ellipse, 0.0, first, pts, kEllipseCapacity);
        if (n <= 0)
            return nullptr;
        // Beginning and ending at P1 draws the tail's two edges to the ends of the arc.
        std::vector<CDoublePoint> v = {p1, CDoublePoint(first)};
        for (int i = 0; i < n; ++i)
            v.emplace_back(pts + 2 * i);
        v.push_back(p1);
        return ToArray(v, countOut);
    }
    return nullptr;
}
