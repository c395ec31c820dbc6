/*
 * Turns plane vectors into angles and does arithmetic on angles and directions. GeoAngleOfXY is
 * the base: the angle of a vector and the angle between two vectors both end in it, and
 * GeoBisector reaches it through the latter. Wrapping adds a single full turn, so the range and
 * sweep functions expect angles already reduced to one turn.
 */
#include "geometry/GeoAngle.h"

#include <cmath>

double GeoAngleOfXY(double x, double y)
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    // Divide by the larger component only, octant pair by octant pair.
    const bool low = (x - y < 0.0);
    // The diagonals x = y and x = -y cut the plane into left, bottom, top and right sectors. Only
    // the right one can yield a negative angle: (1, -0.5) gives -0.464, lifted to 5.820 below.
    double a;
    if (x + y < 0.0)
        a = low ? std::atan(y / x) + GEO_PI : GEO_THREE_HALF_PI - std::atan(x / y);
    else
        a = low ? GEO_HALF_PI - std::atan(x / y) : std::atan(y / x);
    if (a < 0.0)
        a += GEO_TWO_PI;
    return a;
}

double GeoAngleOf(const double* v)
{
    return GeoAngleOfXY(v[0], v[1]);
}

double GeoAngleBetween(const double* a, const double* b)
{
    // Dot and cross product carry the same factor |a||b|, which cancels in the quotient, so the
    // vectors need not be unit length.
    return GeoAngleOfXY(GeoDot(a, b), GeoCross(a, b));
}

void GeoAngleRange(double a, double b, double* startOut, double* endOut)
{
    const double end = (a > b) ? b + GEO_TWO_PI : b;
    *startOut = a;
    *endOut = end;
}

double GeoSweepAngle(double from, double to, int turn)
{
    // Equal angles give a sweep of 0, not a full turn. From 6 to 1 the sweep is 1.283
    // counter-clockwise and -5 clockwise.
    if (turn >= 1) {
        if (to < from)
            to += GEO_TWO_PI;
        return to - from;
    }
    if (from < to)
        from += GEO_TWO_PI;
    return to - from;
}

double GeoAddAngles(double a, double b)
{
    double r = std::fmod(a + b, GEO_TWO_PI);
    if (r < 0.0)
        r += GEO_TWO_PI;
    return r;
}

void GeoBisector(const double* a, const double* b, double* out)
{
    // The sum bisects the angle only for vectors of equal length. It halves the smaller angle, so
    // when b lies more than pi counter-clockwise from a, the perpendicular is returned instead.
    const double between = GeoAngleBetween(a, b);
    double s[2];
    GeoAdd(a, b, s);
    if (GeoDot(s, s) < 1e-9) {
        // Opposite directions: the sum vanishes, take the normal of a.
        GeoPerp(a, out);
        return;
    }
    GeoNormalize(s, s);
    if (between > GEO_PI)
        GeoPerp(s, s);
    GeoCopy(s, out);
}

void GeoOrientDirections(double* u, double* su, double* v, double* sv)
{
    const double c = GeoCross(u, v);
    // Both decisions rest on the signs as passed in, so *sv is saved before the first step can
    // negate it. For nonzero input the result has cross(u, v) * su positive and cross(u, v) * sv
    // negative.
    const double sv0 = *sv;
    if (c * *su < 0.0) {
        GeoScale(-1.0, v, v);
        *sv = -*sv;
    }
    if (c * sv0 > 0.0) {
        GeoScale(-1.0, u, u);
        *su = -*su;
    }
}

void GeoSortCcw(double* u, double* v)
{
    if (GeoCross(u, v) < 0.0) {
        double t[2];
        GeoCopy(u, t);
        GeoCopy(v, u);
        GeoCopy(t, v);
    }
}
