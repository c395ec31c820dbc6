/*
 * Clips segments and arcs against a rectangle and tells how a circle lies to it. For segments,
 * GeoOutcode places both end points, GeoClassifyOutcodes settles the plain cases from the two
 * codes, and GeoClipSegment computes the end points that remain. For arcs, GeoClipArcByRect treats
 * the rectangle as four half-planes and cuts the arc's angle intervals with each in turn through
 * GeoIntersectAngleRanges. The functions keep no state, so the caller carries the codes from one
 * step to the next.
 */
#include "geometry/GeoClip.h"

#include "geometry/GeoAngle.h"
#include "geometry/GeoVector.h"

#include <cmath>

int GeoOutcode(const double* rect, double x, double y)
{
    int code = 0;
    if (x < rect[0])
        code = 1;
    else if (x > rect[2])
        code = 2;
    if (y < rect[1])
        code |= 4;
    else if (y > rect[3])
        code |= 8;
    return code;
}

int GeoClassifyOutcodes(int code1, int code2)
{
    if (code1 == 0 && code2 == 0)
        return 3;
    if (code1 & code2)
        return 0;
    // Only the pure side and band codes qualify for result 1. A corner code such as 5 matches none
    // of the four flags and falls through to 2.
    const bool side1 = (code1 == 1 || code1 == 2);
    const bool side2 = (code2 == 1 || code2 == 2);
    const bool band1 = (code1 == 4 || code1 == 8);
    const bool band2 = (code2 == 4 || code2 == 8);
    if ((side1 && band2) || (band1 && side2))
        return 1;
    return 2;
}

int GeoLineCrossesRect(const double* rect, const double* p1, const double* p2)
{
    double d[2];
    GeoSub(p2, p1, d);
    double k1[2], k2[2];
    // Picks the diagonal that runs against the direction of the line; the line meets the rectangle
    // when the ends of that diagonal lie on different sides of it. For the rectangle 0, 0, 10, 10
    // and the points (-1, 5) and (5, 11), the corners (0, 10) and (10, 0) are separated and the
    // result is 2.
    if ((d[0] > 0.0) == (d[1] > 0.0)) {
        k1[0] = rect[0], k1[1] = rect[3];
        k2[0] = rect[2], k2[1] = rect[1];
    } else {
        k1[0] = rect[0], k1[1] = rect[1];
        k2[0] = rect[2], k2[1] = rect[3];
    }
    const bool v1 = GeoAcross(p1, d, k1) > 0.0;
    const bool v2 = GeoAcross(p1, d, k2) > 0.0;
    return v1 != v2 ? 2 : 0;
}

int GeoClipSegment(const double* rect, double* x1, double* y1, int code1, double* x2, double* y2, int code2)
{
    const double xmin = rect[0], ymin = rect[1], xmax = rect[2], ymax = rect[3];
    // The first point is kept because *x1 and *y1 are overwritten before the second crossing is
    // computed from it.
    const double ox = *x1, oy = *y1;
    const double dx = *x2 - ox, dy = *y2 - oy;
    // A vertical segment never crosses a side edge, so its slope of 0 matters only when both ends
    // lie beyond the same side, the case GeoClassifyOutcodes answers with 0. The same holds for k
    // and horizontal segments.
    const double m = (dx == 0.0) ? 0.0 : dy / dx;
    const double k = (dy == 0.0) ? 0.0 : dx / dy;

    // Every crossing is taken from the first point as given.
    auto atX = [&](double ex, double& x, double& y) { x = ex; y = oy + (ex - ox) * m; };
    auto atY = [&](double ey, double& x, double& y) { x = ox + (ey - oy) * k; y = ey; };
    auto crossing = [&](int code, double& x, double& y) {
        switch (code) {
        case 1: atX(xmin, x, y); break;
        case 2: atX(xmax, x, y); break;
        case 4: atY(ymin, x, y); break;
        case 8: atY(ymax, x, y); break;
        case 5:
        case 9:
        case 6:
        case 10:
            // From a corner region either edge may be the one that is hit, so the side edge is
            // tried first. With the rectangle 0, 0, 10, 10 and a segment from (-2, -4) to (8, 6),
            // x = 0 gives y = -2, which is outside; y = 0 then gives the point (2, 0).
            atX((code & 1) ? xmin : xmax, x, y);
            if (GeoOutcode(rect, x, y) != 0)
                atY((code & 4) ? ymin : ymax, x, y);
            break;
        default:
            // Inside: the point stays where it is.
            break;
        }
    };

    if (code1 != 0) {
        crossing(code1, *x1, *y1);
        if (code2 == 0 && GeoOutcode(rect, *x1, *y1) == 0)
            return 1;
    }
    crossing(code2, *x2, *y2);
    // A line that misses the rectangle shows up here, as its computed points fall outside. The end
    // points may have been moved by then, so they are usable only after a return of 1.
    return (GeoOutcode(rect, *x1, *y1) == 0 && GeoOutcode(rect, *x2, *y2) == 0) ? 1 : 0;
}

int GeoCircleRectRelation(const double* rect, double cx, double cy, double r)
{
    const double xmin = rect[0], ymin = rect[1], xmax = rect[2], ymax = rect[3];
    const double r2 = r * r;
    const int code = GeoOutcode(rect, cx, cy);
    auto sq = [](double v) { return v * v; };
    auto corner = [&](double x, double y) { return GeoSquaredDistanceXY(cx, cy, x, y); };
    double nearD, farD;
    switch (code) {
    case 0: {
        const double far = GeoMax(GeoMax(corner(xmin, ymin), corner(xmax, ymin)),
                                  GeoMax(corner(xmin, ymax), corner(xmax, ymax)));
        // Beyond the farthest corner the circle encloses the rectangle and its outline touches
        // nothing.
        if (r2 > far)
            return 0;
        const double edge = GeoMin(GeoMin(cx - xmin, xmax - cx), GeoMin(cy - ymin, ymax - cy));
        return r > edge ? 2 : 3;
    }
    case 1:
        nearD = sq(xmin - cx);
        farD = GeoMax(corner(xmax, ymin), corner(xmax, ymax));
        break;
    case 2:
        nearD = sq(cx - xmax);
        farD = GeoMax(corner(xmin, ymin), corner(xmin, ymax));
        break;
    case 4:
        nearD = sq(ymin - cy);
        farD = GeoMax(corner(xmin, ymax), corner(xmax, ymax));
        break;
    case 8:
        nearD = sq(cy - ymax);
        farD = GeoMax(corner(xmin, ymin), corner(xmax, ymin));
        break;
    case 5:
        nearD = corner(xmin, ymin);
        farD = corner(xmax, ymax);
        break;
    case 6:
        nearD = corner(xmax, ymin);
        farD = corner(xmin, ymax);
        break;
    case 9:
        nearD = corner(xmin, ymax);
        farD = corner(xmax, ymin);
        break;
    default: // 10
        nearD = corner(xmax, ymax);
        farD = corner(xmin, ymin);
        break;
    }
    // The outline meets the rectangle when r lies between the nearest and the farthest distance,
    // touching included. With the rectangle 0, 0, 10, 10, centre (-3, 5) and r = 5 the squares are
    // 9 and 194, and 25 lies between them.
    return (r2 - nearD) * (r2 - farD) <= 0.0 ? 2 : 0;
}

int GeoIntersectAngleRanges(double s, double a, double b, double c, double* out)
{
    double A, B, C;
    // All ends are unwrapped to lie at or after s, so plain comparisons give their order along the
    // turn. C > B then means that s itself lies inside [c, b]. For s = 1, a = 5, b = 2, c = 4 the
    // pieces are (1, 2) and (4, 5).
    GeoAngleRange(s, a, &s, &A);
    GeoAngleRange(s, b, &s, &B);
    GeoAngleRange(s, c, &s, &C);
    int n = 0;
    if (C > B) {
        out[0] = s;
        out[1] = (B < A) ? b : a;
        n = 1;
    }
    if (C < A) {
        out[2 * n] = c;
        out[2 * n + 1] = (B <= C || A <= B) ? a : b;
        ++n;
    }
    // Two pieces meeting at angle 0 are one interval across it.
    if (n == 2 && out[0] == 0.0 && out[3] == GEO_TWO_PI) {
        // For s = 0, a = 2pi, b = 1, c = 5 the pieces (0, 1) and (5, 2pi) become (5, 1).
        const double end = out[1];
        out[0] = out[2];
        out[1] = end;
        return 1;
    }
    return n;
}

int GeoClipArcByRect(const double* rect, double cx, double cy, double r, double start, double end, double* out)
{
    // Each edge can split every interval in two: 1, 2, 4, 8, 16 at most.
    double list[32];
    double next[32];
    int count = 1;
    list[0] = start;
    // An end of exactly 2pi is kept, since reducing it to 0 would make a full circle from 0 an
    // empty interval.
    list[1] = (end > GEO_TWO_PI) ? std::fmod(end, GEO_TWO_PI) : end;

    for (int edge = 0; edge < 4; ++edge) {
        double dist;
        switch (edge) {
        case 0: dist = rect[2] - cx; break; // right
        case 1: dist = rect[3] - cy; break; // top
        case 2: dist = rect[0] - cx; break; // left
        default: dist = rect[1] - cy; break; // bottom
        }
        // An edge whose line does not cut the circle removes nothing, even if the circle lies
        // wholly beyond it. The circle must therefore be known to reach the rectangle, which
        // GeoCircleRectRelation tells.
        if (!(std::fabs(dist) < r))
            continue;
        const double h = std::sqrt(r * r - dist * dist);
        // The part inside the edge runs counter-clockwise from a2 to a1. With r = 2 and the right
        // edge 1 from the centre, a2 = pi/3 and a1 = 5pi/3, so the arc around the left is kept.
        double a1, a2;
        switch (edge) {
        case 0: a1 = GeoAngleOfXY(dist, -h); a2 = GeoAngleOfXY(dist, h); break;
        case 1: a1 = GeoAngleOfXY(h, dist); a2 = GeoAngleOfXY(-h, dist); break;
        case 2: a1 = GeoAngleOfXY(dist, h); a2 = GeoAngleOfXY(dist, -h); break;
        default: a1 = GeoAngleOfXY(-h, dist); a2 = GeoAngleOfXY(h, dist); break;
        }
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += GeoIntersectAngleRanges(list[2 * i], list[2 * i + 1], a1, a2, next + 2 * n);
        // The results are collected in a second buffer because one interval may become two and
        // would overwrite intervals not yet read.
        for (int i = 0; i < 2 * n; ++i)
            list[i] = next[i];
        count = n;
    }
    for (int i = 0; i < 2 * count; ++i)
        out[i] = list[i];
    return count;
}
