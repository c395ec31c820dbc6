/*
 * Finds where lines and circles meet and builds circles and arcs from points. Circle crossings are
 * reduced to line crossings: two circles become one circle and their common chord, and that
 * becomes a quadratic. The circle through three points comes from crossing two perpendicular
 * bisectors. A return of 0 means there is no result, and callers must not use the outputs then.
 * Several functions work in local copies so that an output may share storage with an input.
 */
#include "geometry/GeoIntersect.h"

#include "geometry/GeoAngle.h"

#include <cmath>

int GeoSolveQuadratic(double a, double b, double c, double* root1, double* root2)
{
    *root1 = 0.0;
    *root2 = 0.0;
    // The equation is a t^2 + 2 b t + c = 0, with half the usual middle coefficient, so the linear
    // case is -c / (2b). For a = 1, b = -3, c = 5 the discriminant is 4, q is 5 and the roots are
    // 5 and 1.
    if (a == 0.0) {
        if (b == 0.0)
            return 0;
        *root1 = -c / b * 0.5;
        return 1;
    }
    const double d = b * b - a * c;
    // A discriminant that is tiny beside b squared, even slightly negative, counts as touching and
    // gives the single root -b / a.
    if (std::fabs(d) >= b * b * 1e-11 && d != 0.0) {
        if (d < 0.0)
            return 0;
        // Take the root without cancellation first, the other through c / q.
        const double q = (b > 0.0) ? -b - std::sqrt(d) : std::sqrt(d) - b;
        *root1 = q / a;
        *root2 = c / q;
        return 2;
    }
    *root1 = -b / a;
    return 1;
}

int GeoLineCross(const double* p1, const double* d1, const double* p2, const double* d2, double* out)
{
    const double den = GeoCross(d2, d1);
    if (den == 0.0)
        return 0;
    // p1 + t d1 lies on the second line where cross(d2, p1 + t d1 - p2) = 0.
    const double t = GeoAcross(p1, d2, p2) / den;
    GeoPointAlong(p1, d1, t, out);
    return 1;
}

int GeoLineCircleCross(const double* c, double r, const double* p, const double* d, double* out)
{
    double w[2];
    GeoSub(p, c, w);
    double t1, t2;
    // Passing 1 as the leading coefficient requires d to be a unit vector. The roots are then
    // distances along it from p.
    const int n = GeoSolveQuadratic(1.0, GeoDot(d, w), GeoDot(w, w) - r * r, &t1, &t2);
    double q[2];
    GeoCopy(p, q);
    double dd[2];
    GeoCopy(d, dd);
    if (n >= 1)
        GeoPointAlong(q, dd, t1, out);
    if (n == 2)
        GeoPointAlong(q, dd, t2, out + 2);
    return n;
}

int GeoCircleCircleCross(const double* c1, double r1, const double* c2, double r2, double* out)
{
    if (GeoPointsCoincide(c1, c2))
        return 0;
    double d[2], u[2];
    GeoSub(c2, c1, d);
    const double e = GeoDot(d, d);
    GeoNormalize(d, u);
    // Outer contact is answered directly, since the chord's half length would be the root of a
    // rounding error.
    if (e == (r1 + r2) * (r1 + r2)) {
        GeoPointAlong(c1, u, r1, out);
        return 1;
    }
    // m is the foot of the common chord on the line of centres. For r1 = 3, r2 = 4 and centres 5
    // apart, l = 0.64 puts m 1.8 from c1, and the crossings lie 2.4 to either side.
    const double l = ((r2 * r2 - r1 * r1) / e + 1.0) * 0.5;
    double m[2], n[2], cc[2];
    GeoLinComb(l, c1, 1.0 - l, c2, m);
    GeoPerp(u, n);
    GeoCopy(c1, cc);
    return GeoLineCircleCross(cc, r1, m, n, out);
}

double GeoMidAndHalfDistance(const double* p, const double* q, double* midOut)
{
    // Coincident points leave midOut unset.
    if (GeoPointsCoincide(p, q))
        return 0.0;
    double m[2];
    GeoMidPoint(p, q, m);
    const double dist = GeoDistance(p, m);
    GeoCopy(m, midOut);
    return dist;
}

int GeoCircleThrough2Points(const double* p1, const double* p2, double r, double side, double* centreOut)
{
    double d[2];
    GeoSub(p2, p1, d);
    // h is the square of twice the distance from the midpoint to the centre. Within 0.1 of zero
    // the points count as a diameter and the midpoint is the centre. For points 6 apart and r = 5,
    // h = 64 and the centre lies 4 off, on the side that the sign of side selects.
    const double h = 4.0 * r * r - GeoDot(d, d);
    if (h <= -0.1 || (d[0] == 0.0 && d[1] == 0.0))
        return 0;
    double m[2];
    GeoMidPoint(p1, p2, m);
    if (h > 0.1) {
        double n[2];
        GeoNormalize(d, n);
        GeoPerp(n, n);
        GeoPointAlong(m, n, std::sqrt(h) * side * 0.5, m);
    }
    GeoCopy(m, centreOut);
    return 1;
}

double GeoCircumcentre(const double* p1, const double* p2, const double* p3, double* centreOut)
{
    double m1[2], n1[2], m2[2], n2[2], c[2];
    GeoPerpBisector(p1, p2, m1, n1);
    GeoPerpBisector(p2, p3, m2, n2);
    // Points on one line have parallel bisectors. The radius 0 reports this, and GeoArcFrom3Points
    // passes it on.
    if (!GeoLineCross(m1, n1, m2, n2, c))
        return 0.0;
    const double r = GeoDistance(p1, c);
    GeoCopy(c, centreOut);
    return r;
}

double GeoArcFrom3Points(const double* p1, const double* p2, const double* p3, double* centreOut,
                         double* startOut, double* endOut)
{
    double c[2];
    const double r = GeoCircumcentre(p1, p2, p3, c);
    if (r == 0.0)
        return 0.0;
    // The arc's ends are returned as unit vectors from the centre, not as angles.
    double s[2], m[2], e[2];
    GeoUnitVectorFromTo(c, p1, s);
    GeoUnitVectorFromTo(c, p2, m);
    GeoUnitVectorFromTo(c, p3, e);
    // Afterwards the counter-clockwise arc from the end to the start passes p2.
    if (GeoIsCcw3(s, e, m)) {
        GeoCopy(s, startOut);
        GeoCopy(e, s);
        GeoCopy(startOut, e);
    }
    GeoCopy(c, centreOut);
    GeoCopy(s, startOut);
    GeoCopy(e, endOut);
    return r;
}

int GeoLineCrossAndBisector(const double* p1, const double* d1, const double* p2, const double* d2,
                            double* crossOut, double* bisectorOut)
{
    double x[2];
    if (!GeoLineCross(p1, d1, p2, d2, x))
        return 0;
    double b[2];
    GeoBisector(d1, d2, b);
    GeoCopy(x, crossOut);
    GeoCopy(b, bisectorOut);
    return 1;
}

double GeoSlideParallel(const double* p, double t, const double* a, const double* d, double side, double* out)
{
    double n[2], pn[2];
    // The normal points from the line to p's side, so the slide direction reverses when p is on
    // the other side.
    GeoNormalTowards(a, d, p, n);
    GeoPerp(n, pn);
    GeoPointAlong(p, pn, t * side, out);
    return GeoAcross(a, d, out);
}

int GeoCutSegmentGap(const double* a, const double* d, double length, const double* p1, const double* p2,
                     double* startsOut, double* lengthsOut)
{
    const double a1 = GeoAlong(a, d, p1);
    const double a2 = GeoAlong(a, d, p2);
    const double hi = GeoMax(a1, a2);
    const double lo = GeoMin(a1, a2);
    double sa[2];
    GeoCopy(a, sa);
    int n = 0;
    // The piece behind the gap is stored first, the one before it second. With length 10 and
    // points at 3 and 5 along the segment, the results are 5 long from 5 and 3 long from the
    // start. A gap that covers the whole segment returns 0, and one that lies wholly outside
    // leaves it in one piece.
    if (hi < length) {
        if (hi < 0.0) {
            GeoCopy(sa, startsOut);
            lengthsOut[0] = length;
        } else {
            GeoPointAlong(sa, d, hi, startsOut);
            lengthsOut[0] = length - hi;
        }
        n = 1;
    }
    if (lo > 0.0) {
        GeoCopy(sa, startsOut + 2 * n);
        lengthsOut[n] = GeoMin(lo, length);
        ++n;
    }
    return n;
}
