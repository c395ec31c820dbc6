/*
 * Measures a point against a line, tests points against upright boxes and builds a segment through
 * a point, working only on the arguments.
 */
#include "fileformats/kvfile/ToleranceGeometry.h"

#include "geometry/GeoAngle.h"
#include "geometry/GeoIntersect.h"
#include "geometry/GeoVector.h"

#include <cmath>

// F is found by crossing the line with its normal through P. Either output may be null.
void PointLineOffset(const double* p, const double* a, const double* b, double* angle, double* distance)
{
    double d[2];
    GeoSub(b, a, d);
    double n[2];
    GeoNormalTowards(a, d, p, n);
    double f[2];
    if (!GeoLineCross(p, n, a, d, f))
        GeoCopy(p, f);  // on the line: no normal to cross with
    double v[2];
    GeoSub(p, f, v);
    if (angle)
        *angle = GeoAngleOf(v);
    if (distance)
        *distance = GeoPointsCoincide(p, f) ? 0.0 : GeoDistance(p, f);
}

namespace {

// The bounds may come in either order. A flat axis accepts any value: the box from (0, 5) to (10,
// 5) holds (3, 99).
bool AxisHolds(double a, double b, double v, double slack)
{
    if (std::fabs(a - b) < 0.00001)
        return true;
    const double lo = a < b ? a : b;
    const double hi = a < b ? b : a;
    return v >= lo - slack && v <= hi + slack;
}

}  // namespace

int PointInBoxLoose(const double* a, const double* b, const double* p)
{
    return AxisHolds(a[0], b[0], p[0], 0.1) && AxisHolds(a[1], b[1], p[1], 0.1) ? 1 : 0;
}

int PointInBox(const double* a, const double* b, const double* p)
{
    return AxisHolds(a[0], b[0], p[0], 0.0) && AxisHolds(a[1], b[1], p[1], 0.0) ? 1 : 0;
}

void SegmentThroughPoint(const double* p, double degrees, double* out)
{
    // The factor is pi / 180, shortened to nine decimals.
    const double r = degrees * 0.017453292;
    const double dx = 100.0 * std::cos(r);
    const double dy = 100.0 * std::sin(r);
    out[0] = p[0] - dx;
    out[1] = p[1] - dy;
    out[2] = p[0] + dx;
    out[3] = p[1] + dy;
}
