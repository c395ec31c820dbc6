/*
 * Implements plane vector arithmetic and the sign tests built on it. The tests reduce to a cross
 * product, a projection or a squared distance, and most compare with exact zero instead of a
 * tolerance. Directions are used at the length given, so results are true distances only for unit
 * vectors. Where a component would be overwritten while still needed, the results are held in
 * locals first, which lets callers pass the same array for input and output.
 */
#include "geometry/GeoVector.h"

#include <cmath>

void GeoCopy(const double* src, double* dst)
{
    dst[0] = src[0];
    dst[1] = src[1];
}

void GeoAdd(const double* a, const double* b, double* out)
{
    out[0] = a[0] + b[0];
    out[1] = a[1] + b[1];
}

void GeoSub(const double* a, const double* b, double* out)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
}

void GeoScale(double k, const double* v, double* out)
{
    out[0] = k * v[0];
    out[1] = k * v[1];
}

void GeoLinComb(double a, const double* p, double b, const double* q, double* out)
{
    const double x = a * p[0] + b * q[0];
    const double y = a * p[1] + b * q[1];
    out[0] = x;
    out[1] = y;
}

void GeoMidPoint(const double* p, const double* q, double* out)
{
    GeoLinComb(0.5, p, 0.5, q, out);
}

double GeoDot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1];
}

double GeoCross(const double* a, const double* b)
{
    return a[0] * b[1] - a[1] * b[0];
}

// Quarter turn counter-clockwise: (1, 0) becomes (0, 1). This fixes left as the positive side
// throughout.
void GeoPerp(const double* v, double* out)
{
    const double x = -v[1];
    const double y = v[0];
    out[0] = x;
    out[1] = y;
}

double GeoNormalize(const double* v, double* out)
{
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    // Avoids dividing by zero. A caller that must tell a zero vector from a real (1, 0) has to
    // look at the returned length.
    if (len == 0.0) {
        out[0] = 1.0;
        out[1] = 0.0;
        return 0.0;
    }
    out[0] = v[0] / len;
    out[1] = v[1] / len;
    return len;
}

double* GeoUnitVector(double angle, double* out)
{
    out[0] = std::cos(angle);
    out[1] = std::sin(angle);
    return out;
}

void GeoPointAlong(const double* p, const double* d, double t, double* out)
{
    out[0] = p[0] + t * d[0];
    out[1] = p[1] + t * d[1];
}

// Projection of p on the line, scaled by |d|. For a = (0, 0), d = (1, 0), p = (3, 2) it is 3, and
// GeoAcross gives 2.
double GeoAlong(const double* a, const double* d, const double* p)
{
    return (p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1];
}

double GeoAcross(const double* a, const double* d, const double* p)
{
    return d[0] * (p[1] - a[1]) - d[1] * (p[0] - a[0]);
}

double GeoDistance(const double* p, const double* q)
{
    return std::sqrt(GeoSquaredDistance(p, q));
}

double GeoSquaredDistance(const double* p, const double* q)
{
    return GeoSquaredDistanceXY(p[0], p[1], q[0], q[1]);
}

double GeoSquaredDistanceXY(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return dx * dx + dy * dy;
}

double GeoMax(double a, double b)
{
    // If either value is NaN the comparison fails and b is returned; GeoMin returns a in that
    // case.
    return a > b ? a : b;
}

double GeoMin(double a, double b)
{
    return a >= b ? b : a;
}

double GeoCos(double angle)
{
    return std::cos(angle);
}

double GeoSin(double angle)
{
    return std::sin(angle);
}

// Complex multiplication, turning v by the angle of u. A u that is not of unit length also scales
// the result.
void GeoRotateByUnit(const double* v, const double* u, double* out)
{
    const double x = u[0] * v[0] - u[1] * v[1];
    const double y = u[0] * v[1] + u[1] * v[0];
    out[0] = x;
    out[1] = y;
}

void GeoReflectVector(const double* v, const double* u, double* out)
{
    // For a unit u at angle t these are cos 2t and sin 2t, which mirror v in the axis along u.
    // With u = (0, 1), (2, 3) becomes (-2, 3).
    const double k = u[0] * u[0] - u[1] * u[1];
    const double m = 2.0 * u[0] * u[1];
    const double x = k * v[0] + m * v[1];
    const double y = m * v[0] - k * v[1];
    out[0] = x;
    out[1] = y;
}

double GeoUnitVectorFromTo(const double* a, const double* b, double* out)
{
    double d[2];
    GeoSub(b, a, d);
    return GeoNormalize(d, out);
}

// b acts as a side sign: for d = (1, 0), a = 3 and b = 1, the point moves by (0, 3), and with b =
// -1 by (0, -3).
void GeoOffsetPoint(const double* p, const double* d, double a, double b, double* out)
{
    double n[2];
    GeoPerp(d, n);
    GeoPointAlong(p, n, a * b, out);
}

void GeoPerpBisector(const double* a, const double* b, double* midOut, double* dirOut)
{
    double u[2];
    // Coinciding points give u = (1, 0), so dirOut becomes (0, 1).
    GeoUnitVectorFromTo(a, b, u);
    GeoMidPoint(a, b, midOut);
    GeoPerp(u, dirOut);
}

void GeoPointAndNormal(const double* p, const double* d, double t, double* pointOut, double* normalOut)
{
    double n[2];
    GeoPerp(d, n);
    GeoPointAlong(p, d, t, pointOut);
    GeoCopy(n, normalOut);
}

double GeoSideSign(const double* a, const double* d, const double* p)
{
    const double v = GeoAcross(a, d, p);
    // A NaN fails both comparisons and comes out as 0, the same as a point exactly on the line.
    if (v > 0.0)
        return 1.0;
    if (v < 0.0)
        return -1.0;
    return 0.0;
}

double GeoCross3(const double* a, const double* b, const double* c)
{
    double d[2];
    GeoSub(b, a, d);
    return GeoSideSign(a, d, c);
}

double GeoCircleSideSign(const double* c, double r, const double* p)
{
    const double v = GeoSquaredDistance(c, p) - r * r;
    if (v > 0.0)
        return 1.0;
    if (v == 0.0)
        return 0.0;
    return -1.0;
}

int GeoIsProjectionWithin(const double* a, const double* d, double length, const double* p)
{
    const double t = GeoAlong(a, d, p);
    return (t >= 0.0 && t <= length) ? 1 : 0;
}

int GeoIsCcw3(const double* a, const double* b, const double* c)
{
    return (GeoCross(b, a) + GeoCross(a, c) + GeoCross(c, b) >= 0.0) ? 1 : 0;
}

int GeoPointsCoincide(const double* p, const double* q)
{
    // Relative to the points' size, so that large world coordinates keep the
    // same number of significant digits; points at the origin never coincide.
    const double dx = q[0] - p[0];
    const double dy = q[1] - p[1];
    const double mx = 0.5 * p[0] + 0.5 * q[0];
    const double my = 0.5 * p[1] + 0.5 * q[1];
    // For (1000, 0) and (1000.05, 0), 0.05 is below about 0.1, so they coincide; (1, 0) and (1.05,
    // 0) do not, as the limit is about 0.0001.
    return (std::fabs(dx) + std::fabs(dy) < (std::fabs(mx) + std::fabs(my)) * 0.0001) ? 1 : 0;
}

void GeoNormalTowards(const double* a, const double* d, const double* p, double* out)
{
    // The minus sign makes the normal lead from p's side towards the line: with d = (1, 0) and p
    // above, out is (0, -1). A p on the line gives the zero vector.
    const double s = -GeoSideSign(a, d, p);
    double n[2];
    GeoPerp(d, n);
    GeoScale(s, n, out);
}

double GeoSideOfNormal(const double* a, const double* d, const double* p, const double* q)
{
    double n[2];
    GeoNormalTowards(a, d, p, n);
    return GeoSideSign(p, n, q);
}

int GeoNotAllSet(int a, int b, int c, int flag)
{
    // Only the lowest bit counts, so a value of 2 is taken as not set.
    if (flag != 0 && (a & 1) && (b & 1) && (c & 1))
        return 0;
    return 1;
}
