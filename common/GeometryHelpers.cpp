/*
 * Collects stateless helpers for tolerances, angles, distances, hit-test shapes, arcs and
 * clipping. The angle tests and the outline builder first bring angles into one turn through
 * NormalizeRadians. Integer variants convert to CDoublePoint, share the floating-point path and
 * convert back. The shape and arc builders return memory that the caller owns.
 */
#include "common/GeometryHelpers.h"

#include "geometry/Geometry.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Rgn.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

int IsNearWithin1(double a, double b) { return std::fabs(a - b) < 1.0 ? 1 : 0; }
int IsNearWithinHundredth(double a, double b) { return std::fabs(a - b) < 0.01 ? 1 : 0; }
int IsNearlyEqual(double a, double b) { return std::fabs(a - b) < 1e-5 ? 1 : 0; }
int IsNearWithin(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance ? 1 : 0; }

namespace {

// Stepping by whole turns never ends on infinities or on values so large that
// a turn is below their precision; those are reduced first.
constexpr double kHugeAngle = 1e9;

} // namespace

double NormalizeDegrees(double degrees)
{
    // NaN and infinities become 0, since adding or subtracting turns would never bring an infinity
    // into range.
    if (!std::isfinite(degrees))
        return 0.0;
    if (std::fabs(degrees) > kHugeAngle)
        degrees = std::fmod(degrees, 360.0);
    while (degrees < 0.0)
        degrees += 360.0;
    // Runs after the upward loop on purpose: a tiny negative angle plus 360 can round to exactly
    // 360, which this takes to 0.
    while (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

double NormalizeRadians(double radians)
{
    if (!std::isfinite(radians))
        return 0.0;
    if (std::fabs(radians) > kHugeAngle)
        radians = std::fmod(radians, GEO_TWO_PI);
    while (radians < 0.0)
        radians += GEO_TWO_PI;
    while (radians > GEO_TWO_PI)
        radians -= GEO_TWO_PI;
    return radians;
}

// Opposite directions give the same result: -pi/4 and 3pi/4 both become 3pi/4.
double NormalizeRadiansPi(double radians)
{
    if (!std::isfinite(radians))
        return 0.0;
    if (std::fabs(radians) > kHugeAngle)
        radians = std::fmod(radians, GEO_PI);
    while (radians < 0.0)
        radians += GEO_PI;
    while (radians >= GEO_PI)
        radians -= GEO_PI;
    return radians;
}

int IsAngleInRange(double angle, double start, double end)
{
    const double x = NormalizeRadians(angle);
    const double s = NormalizeRadians(start);
    const double t = NormalizeRadians(end);
    if (s < t)
        return (s < x && x <= t) ? 1 : 0;
    // The range passes through 0: from 5.5 to 1, both 6 and 0.5 are inside and 3 is not. Equal
    // ends accept every angle.
    return (x > s || x <= t) ? 1 : 0;
}

double AbsValue(double x) { return x < 0.0 ? -x : x; }

int SquaredDistanceInt(int x1, int y1, int x2, int y2)
{
    // Wraps like the int arithmetic it stands for instead of being undefined.
    const auto dx = static_cast<uint32_t>(x2) - static_cast<uint32_t>(x1);
    const auto dy = static_cast<uint32_t>(y2) - static_cast<uint32_t>(y1);
    // A sum above 2147483647 wraps: dx 50000 with dy 0 gives -1794967296, so callers must keep
    // distances small enough to compare.
    return static_cast<int>(dx * dx + dy * dy);
}

double DistanceOfPoints(CPoint p1, CPoint p2) { return CDoublePoint(p1).Dist(CDoublePoint(p2)); }

double PointLineDistanceXY(const double* p, const double* a, const double* b, double* angleOut)
{
    double d[2], n[2], foot[2];
    GeoSub(b, a, d);
    GeoNormalTowards(a, d, p, n);
    if ((n[0] != 0.0 || n[1] != 0.0) && GeoLineCross(a, d, p, n, foot)) {
        // foot found
    } else {
        // Without a usable normal or crossing, p serves as its own foot, so both distance and
        // angle come out as 0.
        GeoCopy(p, foot);
    }
    double v[2];
    GeoSub(p, foot, v);
    if (angleOut != nullptr)
        *angleOut = (v[0] == 0.0 && v[1] == 0.0) ? 0.0 : GeoAngleOf(v);
    if (GeoPointsCoincide(p, foot))
        return 0.0;
    return GeoDistance(p, foot);
}

double PointLineDistance(const CDoublePoint& p, const CDoublePoint& a, const CDoublePoint& b, double* angleOut)
{
    double pp[2], aa[2], bb[2];
    p.Set(pp);
    a.Set(aa);
    b.Set(bb);
    return PointLineDistanceXY(pp, aa, bb, angleOut);
}

// Tests only the axis along which the segment is longer, so a vertical or horizontal one does not
// shrink to a zero-width range. How far p lies from the line is not considered.
int IsWithinSegmentSpan(const double* a, const double* b, const double* p)
{
    if (std::fabs(b[0] - a[0]) > std::fabs(b[1] - a[1]))
        return (std::fmin(a[0], b[0]) <= p[0] && p[0] <= std::fmax(a[0], b[0])) ? 1 : 0;
    return (std::fmin(a[1], b[1]) <= p[1] && p[1] <= std::fmax(a[1], b[1])) ? 1 : 0;
}

namespace {

CDoublePoint MovedBy(const CDoublePoint& from, double w, double direction)
{
    CDoublePoint q(from.x + w, from.y);
    q.Rotate(NormalizeRadians(direction), from);
    return q;
}

} // namespace

int MakeLineOutlinePoints(CPoint p1, CPoint p2, POINT* out, int w)
{
    const CDoublePoint d1(p1), d2(p2);
    const double a = d1.Rad(d2);
    const CDoublePoint q1 = MovedBy(d1, w, a + GEO_PI);
    const CDoublePoint q2 = MovedBy(d2, w, a);
    // Listed around the outline, both corners of one end and then both of the other, so that the
    // polygon does not cross itself. For (0,0) to (10,0) with w 2 it spans x -2 to 12 and y -2 to
    // 2. out needs room for 4 points.
    const CDoublePoint corners[4] = {MovedBy(q1, w, a + GEO_HALF_PI), MovedBy(q1, w, a - GEO_HALF_PI),
                                     MovedBy(q2, w, a - GEO_HALF_PI), MovedBy(q2, w, a + GEO_HALF_PI)};
    for (int i = 0; i < 4; ++i) {
        CPoint c;
        corners[i].Set(c);
        out[i].x = c.x;
        out[i].y = c.y;
    }
    return 4;
}

CRgn* CreateCircleRegion(int x, int y, int r, int w, int filled)
{
    auto* region = new CRgn;
    // Small circles are filled, as there is little room for a hole inside them.
    if (r < 3 || filled != 0) {
        const int h = r + w;
        region->CreateEllipticRgn(x - h, y - h, x + h, y + h);
        return region;
    }
    const int hi = r - w - 1;
    const int ho = r + w + 1;
    CRgn inner, outer;
    inner.CreateEllipticRgn(x - hi, y - hi, x + hi, y + hi);
    outer.CreateEllipticRgn(x - ho, y - ho, x + ho, y + ho);
    // CombineRgn needs a destination that already has a region, hence the empty rectangle.
    region->CreateRectRgn(0, 0, 0, 0);
    // The inner disc lies within the outer one, so XOR leaves the ring between them: r 10 and w 2
    // give radii 7 and 13.
    region->CombineRgn(&inner, &outer, RGN_XOR);
    return region;
}

// Points are collected in a buffer of 1000 x,y pairs, then copied to an array of the exact size,
// which the caller frees with delete[]. When there are none, the count is 0 and the result null.
double* MakeArcPointArray(const double* centre, double radius, double start, double sweep, double* firstOut,
                          int* countOut, double step)
{
    constexpr int kCapacity = 1000;
    const double arc[5] = {centre[0], centre[1], radius, start, sweep};
    auto buffer = std::make_unique_for_overwrite<double[]>(2 * kCapacity);
    const int n = GeoArcPoints(arc, step, firstOut, buffer.get(), kCapacity);
    if (n <= 0) {
        *countOut = 0;
        return nullptr;
    }
    auto* points = new double[2 * static_cast<size_t>(n)];
    std::memcpy(points, buffer.get(), sizeof(double) * 2 * static_cast<size_t>(n));
    *countOut = n;
    return points;
}

double* MakeArcPointArrayOf(const CDoublePoint& centre, double radius, double start, double sweep,
                            double* firstOut, int* countOut, double step)
{
    const double c[2] = {centre.x, centre.y};
    return MakeArcPointArray(c, radius, start, sweep, firstOut, countOut, step);
}

int ClipDoubleSegmentToRect(CDoubleRect& rect, CDoublePoint& p1, CDoublePoint& p2)
{
    const int c1 = rect.PointSee(p1);
    const int c2 = rect.PointSee(p2);
    double clip[4];
    rect.Set(clip);
    clip[0] -= 1.0;
    clip[1] -= 1.0;
    // Class 0 rejects the segment and 3 accepts it unchanged; class 1 must first pass a crossing
    // test, and the rest go straight to clipping.
    switch (GeoClassifyOutcodes(c1, c2)) {
    case 0:
        return 0;
    case 3:
        return 1;
    case 1: {
        double a[2], b[2];
        p1.Set(a);
        p2.Set(b);
        if (GeoLineCrossesRect(clip, a, b) == 0)
            return 0;
        break;
    }
    default:
        break;
    }
    // Clipping works on copies, so p1 and p2 keep their values when it fails.
    double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    if (GeoClipSegment(clip, &x1, &y1, c1, &x2, &y2, c2) == 0)
        return 0;
    p1.Let(x1, y1);
    p2.Let(x2, y2);
    return 1;
}

// The integer points are written only on success, so a rejected segment stays as it was.
int ClipSegmentToRect(const CRect& rect, CPoint& p1, CPoint& p2)
{
    CDoubleRect r(rect);
    CDoublePoint a(p1), b(p2);
    if (ClipDoubleSegmentToRect(r, a, b) == 0)
        return 0;
    a.Set(p1);
    b.Set(p2);
    return 1;
}

void SwapDoubles(double* a, double* b) { std::swap(*a, *b); }
void SwapDoubles2(double* a, double* b) { std::swap(*a, *b); }
void SwapInts(int32_t* a, int32_t* b) { std::swap(*a, *b); }
void SwapShorts(int16_t* a, int16_t* b) { std::swap(*a, *b); }
void SwapChars(char* a, char* b) { std::swap(*a, *b); }
void SwapIntPoints(POINT* a, POINT* b) { std::swap(*a, *b); }
void SwapDoublePoints(CDoublePoint* a, CDoublePoint* b) { std::swap(a->x, b->x); std::swap(a->y, b->y); }
