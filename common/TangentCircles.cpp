/*
 * Finds centres and radii of circles under tangency conditions by unpacking points and lines into
 * pairs of doubles, handing them to the geometry routines and writing the result back. The
 * reference point is first turned into signs: inside or outside a circle, left or right of a line.
 * Those signs select one solution among several. Line problems rest on angle bisectors, and the
 * fillet reuses the corner routine of the two-line case. A result of 0 means no circle, and
 * outputs are then not to be relied on.
 */
#include "common/TangentCircles.h"

#include "common/GeometryHelpers.h"
#include "geometry/Geometry.h"
#include "outside/entcore/Entity.h"
#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"

#include <cmath>

namespace {

// A centre farther out than this on either axis means the three points are practically on one
// line, and no arc is reported.
constexpr double kFarCentre = 1e8;
constexpr double kFarIncentre = 100000.0;

// -1 when the reference point lies inside the circle: inner contact.
double ContactSign(const CDoublePoint& c, double r, const CDoublePoint& ref)
{
    // A point exactly on the circumference counts as outside: with r 5, a distance of 3 gives -1
    // and a distance of 5 gives 1.
    return r > c.Dist(ref) ? -1.0 : 1.0;
}

void ToXY(const CDoublePoint& p, double* out) { p.Set(out); }

} // namespace

int CalcArcFrom3Points(const CDoublePoint& p1, const CDoublePoint& p2, const CDoublePoint& p3, CDoublePoint& centre,
                       double& radius, double& start, double& sweep)
{
    double a1[2], a2[2], a3[2];
    ToXY(p1, a1);
    ToXY(p2, a2);
    ToXY(p3, a3);
    // Zero means the three points lie on one line, or two coincide, so no circle passes through
    // them.
    const double t = GeoCross3(a1, a2, a3);
    if (t == 0.0)
        return 0;
    double c[2], sv[2], ev[2];
    radius = GeoArcFrom3Points(a1, a2, a3, c, sv, ev);
    if (radius == 0.0)
        return 0;
    if (c[0] > kFarCentre || c[0] < -kFarCentre || c[1] > kFarCentre || c[1] < -kFarCentre)
        return 0;
    double s, e;
    GeoAngleRange(GeoAngleOf(sv), GeoAngleOf(ev), &s, &e);
    const double w = GeoSweepAngle(s, e, static_cast<int>(t));
    double from, span;
    // Both branches express the arc as a start and a positive span. With s 2.0 and w -1.5 the arc
    // starts at 0.5 and spans 1.5; with w not negative it starts at e and spans the rest of the
    // full turn.
    if (w < 0.0) {
        from = s + w;
        span = -w;
    } else {
        from = e;
        span = GEO_TWO_PI - w;
    }
    centre.Let(c);
    // The sum s + w can fall below zero, so the start is brought back into the normal range.
    start = NormalizeRadians(from);
    sweep = span;
    return 1;
}

double CalcCircleTouching3Circles(const CDoublePoint& c1, double r1, const CDoublePoint& c2, double r2,
                                  const CDoublePoint& c3, double r3, const CDoublePoint& ref, CDoublePoint& centre)
{
    double a[2], b[2], d[2], sol[6];
    ToXY(c1, a);
    ToXY(c2, b);
    ToXY(c3, d);
    const int n = GeoCircleTouching3Circles(a, r1, ContactSign(c1, r1, ref), b, r2, ContactSign(c2, r2, ref), d, r3,
                                            ContactSign(c3, r3, ref), sol);
    if (n <= 0)
        return 0.0;
    // Each solution takes three doubles in sol: centre x, centre y and radius. The second one
    // therefore begins at sol + 3.
    const double* pick = sol;
    if (n >= 2) {
        const double d1 = ref.Dist(sol);
        const double d2 = ref.Dist(sol + 3);
        // The solution whose centre is nearer to the reference point wins; at equal distances it
        // is the second.
        pick = (d2 > d1) ? sol : sol + 3;
    }
    centre.Let(pick);
    return pick[2];
}

// Gives the crossing of two lines and the direction of one of their two bisectors. Unequal signs
// choose the bisector between the two directions, equal signs the one perpendicular to it. For
// directions at 0 and 90 degrees that is 45 or 135 degrees.
void AngleBisectorLine(const double* p1, const double* d1, const double* p2, const double* d2, double* crossOut,
                       double* dirOut, double sA, double sB)
{
    double x[2];
    // When the lines do not cross, crossOut keeps what the caller put there, so callers have to
    // initialise it.
    if (GeoLineCross(p1, d1, p2, d2, x))
        GeoCopy(x, crossOut);
    const double a = GeoAngleOfXY(d1[0], d1[1]);
    const double b = GeoAngleOfXY(d2[0], d2[1]);
    const double hi = a > b ? a : b;
    const double lo = a > b ? b : a;
    double g = hi - lo;
    double angle;
    if (g > GEO_PI) {
        // The directions are more than half a turn apart, so the smaller gap runs through zero.
        // For 0 and 270 degrees the gap is 90 and the bisectors are at 315 and 45 degrees.
        g = GEO_TWO_PI - g;
        angle = (sA != sB) ? hi + g / 2.0 : lo + (GEO_PI - g) / 2.0;
    } else {
        angle = (sA != sB) ? lo + g / 2.0 : hi + (GEO_PI - g) / 2.0;
    }
    dirOut[0] = 100.0 * std::cos(angle);
    dirOut[1] = 100.0 * std::sin(angle);
}

// The centre is where two bisectors meet, since a point on both is equally far from all three
// lines. The radius is then measured on the first line.
double IncircleOf3Lines(const double* p1, const double* d1, double s1, const double* p2, const double* d2, double s2,
                        const double* p3, const double* d3, double s3, double* centreOut, const double* angles)
{
    double x1[2] = {}, b1[2], x2[2] = {}, b2[2];
    if (IsNearWithinHundredth(angles[0], angles[1]))
        AngleBisectorLine(p2, d2, p3, d3, x1, b1, s2, s3);
    else
        AngleBisectorLine(p1, d1, p2, d2, x1, b1, s1, s2);
    if (IsNearWithinHundredth(angles[0], angles[2]))
        AngleBisectorLine(p2, d2, p3, d3, x2, b2, s2, s3);
    else
        AngleBisectorLine(p1, d1, p3, d3, x2, b2, s1, s3);
    double c[2];
    if (GeoLineCross(x1, b1, x2, b2, c) == 0)
        return 0.0;
    // Far off either way means the lines are all but parallel.
    if (std::fabs(c[0]) >= kFarIncentre || std::fabs(c[1]) >= kFarIncentre)
        return 0.0;
    double n[2], foot[2];
    GeoNormalTowards(p1, d1, c, n);
    if ((n[0] == 0.0 && n[1] == 0.0) || GeoLineCross(p1, d1, c, n, foot) == 0)
        return 0.0;
    GeoCopy(c, centreOut);
    return GeoDistance(c, foot);
}

double CalcCircleTouching3Lines(const CDoubleLine& l1, const CDoubleLine& l2, const CDoubleLine& l3,
                                const CDoublePoint& ref, CDoublePoint& centre)
{
    const CDoubleLine* lines[3] = {&l1, &l2, &l3};
    double p[3][2], d[3][2], s[3], angles[3];
    for (int i = 0; i < 3; ++i) {
        ToXY(lines[i]->m_ptStart, p[i]);
        ToXY(lines[i]->Vector(), d[i]);
        s[i] = lines[i]->Lsgn(ref);
        // These angles serve only the parallel tests in IncircleOf3Lines.
        angles[i] = NormalizeRadiansPi(GeoAngleOfXY(d[i][0], d[i][1]));
    }
    double c[2];
    const double r = IncircleOf3Lines(p[0], d[0], s[0], p[1], d[1], s[1], p[2], d[2], s[2], c, angles);
    if (r == 0.0)
        return 0.0;
    centre.Let(c);
    return r;
}

int CalcCircleTouching2Circles(const CDoublePoint& c1, double r1, const CDoublePoint& c2, double r2,
                               const CDoublePoint& ref, double radius, const CDoublePoint&, const CDoublePoint&,
                               CDoublePoint& centre)
{
    double a[2], b[2], c[2];
    ToXY(c1, a);
    ToXY(c2, b);
    // Two circles of the given radius can mirror each other across the line of centres; the side
    // of the reference point picks one.
    const double side = CDoubleLine(c1, c2).Lsgn(ref);
    if (GeoTangentCircleOf2Circles(a, r1, ContactSign(c1, r1, ref), b, r2, ContactSign(c2, r2, ref), radius, side,
                                   c) == 0)
        return 0;
    centre.Let(c);
    return 1;
}

int CalcCircleTouchingCircleAndLine(const CDoublePoint& c, double rc, const CDoubleLine& line, const CDoublePoint& a,
                                    double radius, const CDoublePoint&, CDoublePoint& centre)
{
    const double sL = line.Lsgn(a);
    const double e = line.Lvf(c);
    // Tells on which side of the line drawn from c at angle e the point a lies. Together with the
    // side of the given line it picks one of the possible circles.
    const double k = CDoubleLine(c, e, 100.0).Lsgn(a);
    const double sC = ContactSign(c, rc, a);
    double p[2], d[2], cc[2], out[2];
    ToXY(line.m_ptStart, p);
    ToXY(line.Vector(), d);
    ToXY(c, cc);
    if (GeoTangentCircleOfCircleAndLine(p, d, sL, cc, rc, sC, radius, k * sL, out) == 0)
        return 0;
    centre.Let(out);
    return 1;
}

// Measures counterclockwise from u to v, writes the unit vector halfway and returns half the
// angle. The order matters: 350 to 10 degrees gives a half angle of 10 and direction 0, while 10
// to 350 gives 170 and direction 180.
double HalfAngleBisector(const double* u, const double* v, double* out)
{
    const double a = GeoAngleOf(u);
    double b = GeoAngleOf(v);
    if (a > b)
        b += GEO_TWO_PI;
    const double h = (b - a) / 2.0;
    out[0] = std::cos(a + h);
    out[1] = std::sin(a + h);
    return h;
}

int CornerCircleCentre(const double* p1, const double* d1, double s1, const double* p2, const double* d2, double s2,
                       double radius, double* centreOut)
{
    double x[2];
    if (GeoLineCross(p1, d1, p2, d2, x) == 0)
        return 0;
    double u[2], v[2];
    // The directions may be turned round in the next call, so copies are handed over and the
    // caller's arrays stay unchanged.
    GeoCopy(d1, u);
    GeoCopy(d2, v);
    GeoOrientDirections(u, &s1, v, &s2);
    if (s1 == s2)
        return 0;
    double w[2];
    // The sign decides which direction comes first, so that the angle is measured across the
    // sector holding the circle and not across its complement.
    const double h = (s1 > 0.0) ? HalfAngleBisector(u, v, w) : HalfAngleBisector(v, u, w);
    const double sh = std::sin(h);
    if (sh == 0.0)
        return 0;
    // The centre lies on the bisector at radius / sin(h) from the corner: radius 10 with a half
    // angle of 30 degrees gives 20.
    GeoPointAlong(x, w, radius / sh, centreOut);
    return 1;
}

int CalcCircleTouching2Lines(const CDoubleLine& l1, const CDoubleLine& l2, double radius, const CDoublePoint& ref,
                             CDoublePoint& centre)
{
    const int s1 = l1.Lsgn(ref);
    const int s2 = l2.Lsgn(ref);
    // A reference point on one of the lines belongs to no single sector, so no circle can be
    // chosen.
    if (s1 == 0 || s2 == 0)
        return 0;
    double p1[2], d1[2], p2[2], d2[2], c[2];
    ToXY(l1.m_ptStart, p1);
    ToXY(l1.Vector(), d1);
    ToXY(l2.m_ptStart, p2);
    ToXY(l2.Vector(), d2);
    if (CornerCircleCentre(p1, d1, s1, p2, d2, s2, radius, c) == 0)
        return 0;
    centre.Let(c);
    return 1;
}

double CalcCircleTouchingCircleAtPoint(const CDoublePoint& q, double rq, const CDoublePoint& p,
                                       const CDoublePoint& ref, double radius, CDoublePoint& centre)
{
    const double dist = p.Dist(q);
    const double a = p.Rad(q);
    const CDoubleLine m(q, a + GEO_HALF_PI, 100.0);
    // Signed distance from p to the contact point along the direction to q: far side or near side
    // of the circle. With dist 10 and rq 3 it is 13 or 7, and radius 0 then gives 6.5 or 3.5.
    const double g = (m.Lsgn(ref) == -1) ? dist + rq : dist - rq;
    if (g == 0.0)
        return 0.0;
    const CDoublePoint t(p.x + g * std::cos(a), p.y + g * std::sin(a));
    double rr = (radius == 0.0) ? std::fabs(g) / 2.0 : radius;
    // With p inside the circle the near contact lies behind p. The radius takes the same sign so
    // that the step back from t still leads towards p.
    if (g < 0.0)
        rr = -rr;
    centre.Let(t.x + rr * std::cos(a + GEO_PI), t.y + rr * std::sin(a + GEO_PI));
    return std::fabs(rr);
}

double CalcCircleTouchingLineAtPoint(const CDoubleLine& line, const CDoublePoint& p, double radius,
                                     CDoublePoint& centre)
{
    const double a = line.Lvf(p);
    CDoublePoint foot;
    if (line.CrossPoint(CDoubleLine(p, a, 100.0), foot) == 0)
        return 0.0;
    // The diameter runs from the foot to e. With radius 5, e is 10 away from the foot on the side
    // of p, and the midpoint is the centre; with radius 0, p itself is the other end.
    const CDoublePoint e = (radius == 0.0) ? p : CDoubleLine(foot, a + GEO_PI, 2.0 * radius).m_ptEnd;
    double f[2], ee[2];
    ToXY(foot, f);
    ToXY(e, ee);
    // A point on the line gives no circle; the midpoint of the foot and itself
    // is the foot, which the midpoint routine leaves unwritten there.
    double mid[2] = {f[0], f[1]};
    const double half = GeoMidAndHalfDistance(f, ee, mid);
    centre.Let(mid);
    return half;
}

namespace {
// Whether p, a point of the line through a and b, lies between them.
bool LiesOnLeg(const CDoublePoint& p, const CDoublePoint& a, const CDoublePoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0)
        return false;
    // Position along the leg: 0 at a, 1 at b. The small tolerance keeps a tangent point that falls
    // on an end of the leg.
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    return t >= -1e-9 && t <= 1.0 + 1e-9;
}
}  // namespace

int CalcCornerFillet(const CDoublePoint& p1, const CDoublePoint& p2, const CDoublePoint& p3, double r,
                     CDoubleLine& seg1, CDoubleLine& seg2, CDoublePoint& centre, double& start, double& sweep)
{
    const double a1 = p1.Rad(p2);
    const double a2 = p2.Rad(p3);
    const double left = NormalizeRadians(a2 - a1);
    const double right = NormalizeRadians(a1 - a2);
    // The smaller turn decides: 1 for a left turn at p2, -1 for a right turn. The centre lies on
    // that side of both legs.
    const double s = (right < left) ? -1.0 : 1.0;
    double q1[2], q2[2], d1[2], d2[2], c[2];
    ToXY(p1, q1);
    ToXY(p2, q2);
    ToXY(p2 - p1, d1);
    ToXY(p3 - p2, d2);
    if (CornerCircleCentre(q1, d1, s, q2, d2, s, r, c) == 0)
        return 0;
    centre.Let(c);
    // The way from the centre to a leg is a quarter turn to the right of the leg for a left turn,
    // and a quarter turn to the left otherwise.
    const double g = (s > 0.0) ? 4.71238898 : GEO_HALF_PI;
    double u1[2], u2[2];
    GeoUnitVector(NormalizeRadians(GeoAngleOf(d1) + g), u1);
    GeoUnitVector(NormalizeRadians(GeoAngleOf(d2) + g), u2);
    // Twice the radius puts this point beyond the leg, so the stretch from the centre to it
    // crosses the leg at the tangent point.
    const CDoublePoint n1(c[0] + 2.0 * r * u1[0], c[1] + 2.0 * r * u1[1]);
    const CDoublePoint n2(c[0] + 2.0 * r * u2[0], c[1] + 2.0 * r * u2[1]);
    CDoublePoint t1, t2;
    if (CEntity::In2l(p1, p2, centre, n1, t1) == 0 || CEntity::In2l(p2, p3, centre, n2, t2) == 0)
        return 0;
    // A radius too large for a leg puts its tangent point beyond that leg.
    if (!LiesOnLeg(t1, p1, p2) || !LiesOnLeg(t2, p2, p3))
        return 0;
    // For (0,0), (10,0), (10,10) and r 2 the centre is (8,2); the legs are cut to end at (8,0) and
    // begin at (10,2).
    seg1 = CDoubleLine(p1, t1);
    seg2 = CDoubleLine(t2, p3);
    const double b1 = centre.Rad(t1);
    const double b2 = centre.Rad(t2);
    // The arc is given counterclockwise, so a right turn starts at the second tangent point. The
    // example starts at 270 degrees and sweeps 90.
    if (s > 0.0) {
        start = b1;
        sweep = NormalizeRadians(b2 - b1);
    } else {
        start = b2;
        sweep = NormalizeRadians(b1 - b2);
    }
    return sweep > GEO_PI ? 0 : 1;
}
