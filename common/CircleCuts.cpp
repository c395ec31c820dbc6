/*
 * Works out where circles meet segments and other circles, and tidies angles, point lists and
 * scale numbers. Clipping an arc builds on the circle-to-circle crossing: that yields the covered
 * arc's two end angles, which are then matched against the given arc. Results go into arrays
 * supplied by the caller, and the return value tells how many entries are valid.
 */
#include "common/CircleCuts.h"

#include "common/GeometryHelpers.h"
#include "common/NumberText.h"
#include "geometry/Geometry.h"
#include "uitools/DoublePoint.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kDegreesPerRadian = 57.29577951;

} // namespace

// A point exactly on the circle counts as not outside.
int IsOutsideRadius(const double* centre, double radius, const double* point)
{
    return GeoDistance(centre, point) > radius ? 1 : 0;
}

// Drops a perpendicular from the centre to the line, then turns from its direction by the half
// angle of the chord to both sides. With radius 5 and distance 3 the half angle is acos(0.6),
// about 53.13 degrees. Crossings beyond the segment's ends are left out, and a single remaining
// one lands in out1.
int CrossCircleWithSegment(const double* centre, double radius, const double* p1, const double* p2, double* out1,
                           double* out2)
{
    double d[2], n[2], foot[2];
    GeoSub(p2, p1, d);
    GeoNormalTowards(p1, d, centre, n);
    double a;
    if (n[0] != 0.0 || n[1] != 0.0) {
        if (GeoLineCross(p1, d, centre, n, foot) == 0)
            return 0;
        double v[2];
        GeoSub(foot, centre, v);
        a = GeoAngleOf(v);
    } else {
        // With the centre on the line there is no perpendicular direction to measure, so one is
        // made by turning the line's direction a quarter turn. The distance is then 0 and the half
        // angle 90 degrees, which points back along the line.
        GeoCopy(centre, foot);
        a = NormalizeRadians(GeoAngleOf(d) + GEO_HALF_PI);
    }
    const double f = GeoDistance(centre, foot);
    if (radius < f || radius <= 0.0)
        return 0;
    const double h = GEO_HALF_PI - std::asin(std::fmin(f / radius, 1.0));
    double* outs[2] = {out1, out2};
    int count = 0;
    for (double dir : {NormalizeRadians(a - h), NormalizeRadians(a + h)}) {
        const double q[2] = {centre[0] + radius * std::cos(dir), centre[1] + radius * std::sin(dir)};
        if (IsWithinSegmentSpan(p1, p2, q)) {
            GeoCopy(q, outs[count]);
            ++count;
        }
    }
    // At a tangent both directions give the same point, which must count once.
    if (count == 2 && GeoPointsCoincide(out1, out2))
        return 1;
    return count;
}

int GetArcInsideCircle(const double* c1, double r1, const double* c2, double r2, double* out)
{
    double pts[4];
    if (GeoCircleCircleCross(c1, r1, c2, r2, pts) != 2)
        return 0;
    double v[2];
    GeoSub(pts, c2, v);
    double s = NormalizeRadians(GeoAngleOf(v));
    GeoSub(pts + 2, c2, v);
    double e = NormalizeRadians(GeoAngleOf(v));
    // Halfway along the counter-clockwise run from s to e. If the opposite direction is nearer to
    // centre 1, the run is the wrong one of the two arcs, and swapping the ends selects the other.
    const double m = NormalizeRadians(s + NormalizeRadians(e - s) / 2.0);
    const double mOpp = NormalizeRadians(m + GEO_PI);
    GeoSub(c1, c2, v);
    const double g = NormalizeRadians(GeoAngleOf(v));
    // Compared round the circle: a middle just below a full turn faces an
    // angle just above 0.
    auto apart = [](double x, double y) {
        const double d = std::fabs(x - y);
        return d > GEO_PI ? GEO_TWO_PI - d : d;
    };
    if (apart(g, mOpp) < apart(g, m))
        std::swap(s, e);
    out[0] = s;
    out[1] = e;
    return 1;
}

int ClipArcToCircle(const double* c1, double r1, const double* c2, double r2, double start, double sweep,
                    double* out, int* tooShort)
{
    *tooShort = 0;
    double se[2];
    if (GetArcInsideCircle(c1, r1, c2, r2, se) == 0)
        return 0;
    const double s = se[0], e = se[1];
    const double end = start + sweep;
    const int sOn = IsAngleInRange(s, start, end);
    const int eOn = IsAngleInRange(e, start, end);
    double pieces[4];
    int n = 0;
    if (sOn && eOn) {
        // Both ends lie on the arc. Meeting e before s means the arc starts inside the circle,
        // leaves it and comes back, so two pieces remain. From 0 to 270 degrees with s at 200 and
        // e at 50, they are 0 to 50 and 200 to 270. With s at 50 and e at 200, one piece remains.
        if (NormalizeRadians(s - start) > NormalizeRadians(e - start)) {
            pieces[0] = start, pieces[1] = e, pieces[2] = s, pieces[3] = end;
            n = 2;
        } else {
            pieces[0] = s, pieces[1] = e;
            n = 1;
        }
    } else if (eOn) {
        pieces[0] = start, pieces[1] = e;
        n = 1;
    } else if (sOn) {
        pieces[0] = s, pieces[1] = end;
        n = 1;
    } else {
        return 0;
    }
    auto isShort = [&](int i) {
        // The cast cuts off the fraction, so 0.6 degrees counts as short and 1.5 does not.
        return static_cast<int>(std::fabs(pieces[2 * i + 1] - pieces[2 * i]) * kDegreesPerRadian) == 0;
    };
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (isShort(i))
            continue;
        out[2 * kept] = pieces[2 * i];
        out[2 * kept + 1] = pieces[2 * i + 1];
        ++kept;
    }
    if (kept == 0)
        *tooShort = 1;
    return kept;
}

// The offset is applied first, then the rotation, then the scaling. The two origins may differ, so
// another order would move the point elsewhere.
CDoublePoint CirclePointTransformed(const double* centre, double radius, double angle, const double* offset,
                                    double rotation, const double* rotationOrigin, double scale,
                                    const double* scaleOrigin)
{
    CDoublePoint p(centre[0] + offset[0] + radius * std::cos(angle), centre[1] + offset[1] + radius * std::sin(angle));
    p.Rotate(rotation, rotationOrigin);
    p.Scaling(scaleOrigin, scale);
    return p;
}

double NormalizeDegrees360(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    // Very large values are reduced at once: the loops would take too long, and at some size
    // subtracting 360 no longer changes a double.
    if (std::fabs(degrees) > 1e9)
        degrees = std::fmod(degrees, 360.0);
    while (degrees < 0.0)
        degrees += 360.0;
    while (degrees > 360.0)
        degrees -= 360.0;
    // The loop above leaves exactly 360 as it is, so this turns it into 0. It also catches near
    // misses: -0.0005 becomes 359.9995 and then 0.
    if (std::fabs(degrees - 360.0) < 0.001)
        degrees = 0.0;
    return degrees;
}

double SnapRightAngleDegrees(double degrees)
{
    for (double r : {0.0, 90.0, 180.0, 270.0}) {
        if (std::fabs(degrees - r) < 1e-4)
            return r;
    }
    if (std::fabs(degrees - 360.0) < 1e-4)
        return 0.0;
    return degrees;
}

int TruncateAngleToDegrees(double degrees)
{
    const double rounded = std::floor(degrees * 10.0 + 0.5) / 10.0;
    // Checked before the cast, because converting a double outside the int range is undefined.
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 2147483647.0)
        return 0;
    return static_cast<int>(rounded);
}

int ClassifyAxisAngle(double radians)
{
    // Rounding absorbs the error of the conversion to degrees, without which the exact comparisons
    // below would hardly ever match.
    const double d = RoundToDecimals(NormalizeRadians(radians) * kDegreesPerRadian, 3);
    if (d == 0.0 || d == 180.0 || d == 360.0)
        return 1;
    if (d == 90.0 || d == 270.0)
        return 2;
    return 0;
}

void SortPointArray(double* points, int count, int byY, int descending)
{
    const int k = byY ? 1 : 0;
    for (int i = 0; i <= count - 2; ++i) {
        // Each pass runs from the end and carries the next point in order down to position i. The
        // strict comparison leaves points with equal keys in their order.
        for (int j = count - 2; j >= i; --j) {
            const double a = points[2 * j + k], b = points[2 * (j + 1) + k];
            if (descending ? (b > a) : (b < a)) {
                std::swap(points[2 * j], points[2 * (j + 1)]);
                std::swap(points[2 * j + 1], points[2 * (j + 1) + 1]);
            }
        }
    }
}

// The second value divided by the first; a value of 0 counts as 1, which also avoids dividing by
// zero.
double ScaleRatio(const wchar_t* a, const wchar_t* b)
{
    double va = ParseScaleValue(a);
    double vb = ParseScaleValue(b);
    if (va == 0.0)
        va = 1.0;
    if (vb == 0.0)
        vb = 1.0;
    return vb / va;
}

int Modulo(int a, int b)
{
    // A zero divisor or the one overflowing pair would trap; both give 0.
    if (b == 0 || b == -1)
        return 0;
    return a % b;
}

// Compared with 0 because the remainder of a negative odd number is -1.
int IsOdd(int a) { return (a % 2 != 0) ? 1 : 0; }
