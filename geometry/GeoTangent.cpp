/*
 * Turns each tangency into a crossing: the centre of a circle touching a line lies on a parallel
 * line, and that of one touching a circle lies on a concentric circle. The crossing routines give
 * the candidates and a side sign picks one. The fillet routines get their centre this way and add
 * directions from it. The circle touching three others is solved algebraically instead, and the
 * tangent from a point is a common tangent with a circle of radius 0.
 */
#include "geometry/GeoTangent.h"

#include "geometry/GeoAngle.h"
#include "geometry/GeoIntersect.h"

#include <cmath>

namespace {

// The crossing routines write a second point only when there are two; a
// touching configuration is one point that serves for either choice.
void DuplicateSingleCrossing(int n, double* x)
{
    if (n == 1)
        GeoCopy(x, x + 2);
}

} // namespace

// Moving t along the bisector w moves t * |cross(u, w)| away from the first line, hence the
// division; d1 must be a unit vector. With d1 = (1, 0), s1 = 1, d2 = (0, 1), s2 = -1 and radius 1,
// w is (0.7071, 0.7071) and t is 1.4142, so the centre is the crossing plus (1, 1).
int GeoTangentCircleOf2Lines(const double* p1, const double* d1, double s1, const double* p2, const double* d2,
                             double s2, double radius, double* centreOut)
{
    double x[2];
    if (!GeoLineCross(p1, d1, p2, d2, x))
        return 0;
    double u[2], v[2], w[2];
    // Copied because GeoOrientDirections reverses directions in place.
    GeoCopy(d1, u);
    GeoCopy(d2, v);
    GeoOrientDirections(u, &s1, v, &s2);
    GeoBisector(u, v, w);
    GeoPointAlong(x, w, radius / std::fabs(GeoCross(u, w)), centreOut);
    return 1;
}

// For the x axis with sL = 1, and c = (0, 0), r = 2, sC = 1, radius 3, the line y = 3 meets the
// circle of radius 5 at (4, 3) and (-4, 3). Side 1 gives (4, 3), where g is -1.
int GeoTangentCircleOfCircleAndLine(const double* p, const double* d, double sL, const double* c, double r,
                                    double sC, double radius, double side, double* centreOut)
{
    double q[2], x[4];
    GeoOffsetPoint(p, d, radius, sL, q);
    const int n = GeoLineCircleCross(c, std::fabs(sC * radius + r), q, d, x);
    if (n == 0)
        return 0;
    DuplicateSingleCrossing(n, x);
    double nv[2];
    GeoPerp(d, nv);
    GeoScale(sL, nv, nv);
    const double g = GeoSideSign(c, nv, x);
    // An exactly touching configuration has g = 0; its one centre is given for side 1 and refused
    // for side -1.
    if (g == 0.0 && side == -1.0)
        return 0;
    GeoCopy(g * side <= 0.0 ? x : x + 2, centreOut);
    return 1;
}

// Side 1 takes the centre left of the direction from c1 to c2. Radii 3 about (0, 0) and (6, 0)
// with both signs 1 and radius 2 grow to 5 and cross at (3, 4) and (3, -4); side 1 gives (3, 4).
int GeoTangentCircleOf2Circles(const double* c1, double r1, double s1, const double* c2, double r2, double s2,
                               double radius, double side, double* centreOut)
{
    double x[4];
    const int n = GeoCircleCircleCross(c1, std::fabs(s1 * radius + r1), c2, std::fabs(s2 * radius + r2), x);
    if (n == 0)
        return 0;
    DuplicateSingleCrossing(n, x);
    double d[2];
    GeoSub(c2, c1, d);
    const double g = GeoSideSign(c1, d, x);
    GeoCopy(g * side < 0.0 ? x + 2 : x, centreOut);
    return 1;
}

// The new circle has radius b and passes through c; p and a describe the circle it touches. Its
// centre is therefore b from c and a * k + b from p.
int GeoCircleThroughPointTouchingCircle(const double* p, double a, const double* c, double b, double k,
                                        double side, double* centreOut)
{
    double x[4];
    const int n = GeoCircleCircleCross(c, b, p, a * k + b, x);
    if (n == 0)
        return 0;
    if (n == 1) {
        GeoCopy(x, centreOut);
        return 1;
    }
    double u[2];
    GeoUnitVectorFromTo(p, c, u);
    GeoCopy(GeoSideSign(p, u, x) * side > 0.0 ? x : x + 2, centreOut);
    return 1;
}

// The line is turned to have c on its left, so side refers to the turned direction n. The centre
// is r from both c and the line, so c may be at most 2r away.
int GeoCircleThroughPointTouchingLine(const double* p, const double* d, const double* c, double r, double side,
                                      double* centreOut)
{
    double n[2];
    GeoCopy(d, n);
    if (GeoSideSign(p, d, c) == -1.0)
        GeoScale(-1.0, n, n);
    double q[2], x[4];
    GeoOffsetPoint(p, n, r, 1.0, q);
    const int count = GeoLineCircleCross(c, r, q, n, x);
    if (count == 0)
        return 0;
    DuplicateSingleCrossing(count, x);
    double pn[2];
    GeoPerp(n, pn);
    const double g = GeoSideSign(c, pn, x);
    if (g == 0.0 && side == -1.0)
        return 0;
    GeoCopy(g * side <= 0.0 ? x : x + 2, centreOut);
    return 1;
}

// The normals lead from the centre to the lines, so with unit directions each touching point is
// centreOut + radius * normal.
int GeoFillet2Lines(const double* p1, const double* d1, double s1, const double* p2, const double* d2, double s2,
                    double radius, double* centreOut, double* normal1Out, double* normal2Out)
{
    double c[2];
    if (!GeoTangentCircleOf2Lines(p1, d1, s1, p2, d2, s2, radius, c))
        return 0;
    GeoNormalTowards(p1, d1, c, normal1Out);
    GeoNormalTowards(p2, d2, c, normal2Out);
    GeoCopy(c, centreOut);
    return 1;
}

int GeoFillet2Circles(const double* c1, double r1, double s1, const double* c2, double r2, double s2,
                      double radius, double side, double* centreOut, double* dir1Out, double* dir2Out)
{
    double c[2];
    if (!GeoTangentCircleOf2Circles(c1, r1, s1, c2, r2, s2, radius, side, c))
        return 0;
    GeoUnitVectorFromTo(c, c1, dir1Out);
    GeoUnitVectorFromTo(c, c2, dir2Out);
    GeoCopy(c, centreOut);
    return 1;
}

int GeoFilletCircleAndLine(const double* p, const double* d, double sL, const double* c, double r, double sC,
                           double radius, double side, double* centreOut, double* lineNormalOut,
                           double* circleDirOut)
{
    double z[2];
    if (!GeoTangentCircleOfCircleAndLine(p, d, sL, c, r, sC, radius, side, z))
        return 0;
    GeoNormalTowards(p, d, z, lineNormalOut);
    GeoUnitVectorFromTo(z, c, circleDirOut);
    GeoCopy(z, centreOut);
    return 1;
}

int GeoCircleTouching3Circles(const double* c1, double r1, double s1, const double* c2, double r2, double s2,
                              const double* c3, double r3, double s3, double* solutionsOut)
{
    // Relative to c3 the first two conditions minus the third are linear in
    // (Z', rho'); their solutions form a line, cut with the third condition.
    const double t = s3 * r3;
    const double v = s1 * r1 - t;
    const double w = s2 * r2 - t;
    double A[2], B[2];
    GeoSub(c1, c3, A);
    GeoSub(c2, c3, B);
    const double kA = (GeoDot(A, A) - v * v) / 2.0;
    const double kB = (GeoDot(B, B) - w * w) / 2.0;

    // (N, D) is the cross product of (A, v) and (B, w), the direction of the solution line in (Z',
    // rho').
    double N[2], M0[2];
    GeoLinComb(v, B, -w, A, N);
    GeoPerp(N, N);
    const double D = GeoCross(A, B);
    GeoLinComb(kA, B, -kB, A, M0);
    const double E0 = kA * w - kB * v;

    const double F1 = E0 * v + GeoDot(M0, A);
    const double F2 = E0 * w + GeoDot(M0, B);
    const double Q = GeoDot(N, N) + D * D;
    // Q is the squared length of (N, D). Near zero the two linear conditions are parallel and fix
    // no single line.
    if (std::fabs(Q) < (std::fabs(F1) + std::fabs(F2)) * 1e-7)
        return 0;

    const double g1 = -F1 / Q;
    const double g2 = -F2 / Q;
    // (M, E) is the point of that line nearest the origin.
    double M[2];
    GeoLinComb(g1, B, -g2, A, M);
    const double E = g1 * w - g2 * v;

    double roots[2];
    const int n = GeoSolveQuadratic(GeoDot(N, N) - D * D, GeoDot(N, M) - E * D, GeoDot(M, M) - E * E, &roots[0],
                                    &roots[1]);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const double lambda = roots[i];
        const double radius = D * lambda + E - t;
        // The negated test also drops a NaN radius. Kept solutions are packed from the front.
        if (!(radius > 0.0))
            continue;
        double* out = solutionsOut + 3 * kept;
        out[0] = M[0] + c3[0] + lambda * N[0];
        out[1] = M[1] + c3[1] + lambda * N[1];
        out[2] = radius;
        ++kept;
    }
    return kept;
}

double GeoTangentFromPoint(const double* c, double r, double side, const double* p, double* touchOut,
                           double* dirOut)
{
    return GeoCommonTangent(c, r, side, p, 0.0, 1.0, touchOut, dirOut);
}

// side * k = 1 gives an outer tangent and -1 an inner one; side also picks the touching point left
// (1) or right (-1) of the line from c to p. With c = (0, 0), r = 3, p = (5, 0), e = 0 and both
// signs 1, q is (1.8, 0), the touching point (1.8, 2.4) and the length 4.
double GeoCommonTangent(const double* c, double r, double side, const double* p, double e, double k,
                        double* touchOut, double* dirOut)
{
    if (GeoPointsCoincide(c, p))
        return 0.0;
    double w[2], n[2], q[2], x[4];
    GeoSub(p, c, w);
    GeoPerp(w, n);
    GeoNormalize(n, n);
    const double f = r * side * k;
    // The chord through both touching points crosses the centre line at q.
    GeoPointAlong(c, w, (f - e) * f / GeoDot(w, w), q);
    if (GeoLineCircleCross(c, r, q, n, x) != 2)
        return 0.0;
    double uw[2];
    GeoNormalize(w, uw);
    const double g = GeoSideSign(c, uw, x);
    double T[2], Qp[2], cT[2];
    GeoCopy(g * side > 0.0 ? x : x + 2, T);
    GeoSub(T, c, cT);
    GeoPointAlong(p, cT, e / f, Qp);
    GeoUnitVectorFromTo(T, Qp, dirOut);
    GeoCopy(T, touchOut);
    return GeoDistance(T, Qp);
}
