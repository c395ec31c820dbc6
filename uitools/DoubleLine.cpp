/*
 * Does plane geometry on a directed segment: side tests, distances, perpendicular feet, crossings
 * and tangents. Distances and crossings treat the line as infinite; ActualOnLine and
 * ActualCrossPoint add the limits of the segment. The Geo helpers do the arithmetic on plain pairs
 * of doubles. Passing the address of a point's x as such a pair relies on y directly following it
 * in memory.
 */
#include "uitools/DoubleLine.h"

#include "geometry/GeoAngle.h"
#include "geometry/GeoIntersect.h"
#include "geometry/GeoTangent.h"
#include "geometry/GeoVector.h"

#include <cmath>

CDoubleLine::CDoubleLine(const CDoublePoint& start, double angle, double length)
{
    Create(start, angle, length);
}

CDoubleLine& CDoubleLine::operator=(const CDoubleLine& line)
{
    m_ptStart = line.m_ptStart;
    m_ptEnd = line.m_ptEnd;
    return *this;
}

void CDoubleLine::Create(const CDoublePoint& start, double angle, double length)
{
    m_ptStart = start;
    m_ptEnd = CDoublePoint(start.x + length * std::cos(angle), start.y + length * std::sin(angle));
}

// Gives the unit direction from start to end, not the difference of the points; the length comes
// from GetLength.
CDoublePoint CDoubleLine::Vector() const
{
    return m_ptStart.Vector(m_ptEnd);
}

double CDoubleLine::Rad() const
{
    const CDoublePoint v = Vector();
    return GeoAngleOf(&v.x);
}

double CDoubleLine::GetLength() const
{
    return m_ptStart.Dist(m_ptEnd);
}

// d must not point into this line, since the start has already moved when the end reads it.
void CDoubleLine::Offset(const double* d)
{
    m_ptStart.Offset(d);
    m_ptEnd.Offset(d);
}

void CDoubleLine::Rotate(double angle, const CDoublePoint& centre)
{
    if (angle == 0.0)
        return;
    m_ptStart.Rotate(angle, centre);
    m_ptEnd.Rotate(angle, centre);
}

void CDoubleLine::Scaling(const double* centre, double f)
{
    if (f == 1.0)
        return;
    m_ptStart.Scaling(centre, f);
    m_ptEnd.Scaling(centre, f);
}

int CDoubleLine::Lsgn(const CDoublePoint& p) const
{
    // The tolerance sits on the cross product: the band is 0.1 / length wide
    // on each side.
    const CDoublePoint d = m_ptEnd - m_ptStart;
    if (std::fabs(GeoAcross(&m_ptStart.x, &d.x, &p.x)) <= 0.1)
        return 0;
    return GeoSideSign(&m_ptStart.x, &d.x, &p.x) > 0.0 ? 1 : -1;
}

int CDoubleLine::LsgnOn(const CDoublePoint& p) const
{
    // A point has no direction to itself, so both ends are settled before any angle is taken.
    if (std::fabs(p.x - m_ptStart.x) < 1e-10 && std::fabs(p.y - m_ptStart.y) < 1e-10)
        return -1;
    if (std::fabs(p.x - m_ptEnd.x) < 1e-10 && std::fabs(p.y - m_ptEnd.y) < 1e-10)
        return 1;
    // Brings an angle into the range from 0 to 2 pi and folds values just below 2 pi to 0.
    // Otherwise two nearly equal directions such as 0 and 6.283185 would seem opposite.
    auto normalised = [](double a) {
        while (a >= GEO_TWO_PI)
            a -= GEO_TWO_PI;
        while (a < 0.0)
            a += GEO_TWO_PI;
        if (a >= 6.2831853 || std::fabs(a - GEO_TWO_PI) < 1e-5)
            a = 0.0;
        return a;
    };
    const CDoublePoint vs = p.Vector(m_ptStart);
    const CDoublePoint ve = p.Vector(m_ptEnd);
    const double f = normalised(GeoAngleOf(&vs.x));
    const double g = normalised(GeoAngleOf(&ve.x));
    // Opposite directions to the two ends: the point lies between them.
    if (std::fabs(f - g) > GEO_HALF_PI)
        return 0;
    // On the line from (0,0) to (10,0), the point (4,0) sees the ends at pi and 0 and has already
    // returned 0. The point (12,0) sees both at pi, is nearer the end and gives 1.
    return p.Dist(m_ptEnd) > p.Dist(m_ptStart) ? -1 : 1;
}

double CDoubleLine::OnvDist(const CDoublePoint& p) const
{
    const CDoublePoint d = m_ptEnd - m_ptStart;
    double u[2];
    // With a unit direction the cross product is the distance itself; the raw difference would
    // multiply it by the line's length.
    GeoUnitVector(GeoAngleOf(&d.x), u);
    return std::fabs(GeoAcross(&m_ptStart.x, u, &p.x));
}

double CDoubleLine::Lvf(const CDoublePoint& p) const
{
    // Inside the tolerance band no side is certain, so a fixed perpendicular is used. It may be
    // negative: a Rad of 0 gives -pi/2.
    if (Lsgn(p) == 0)
        return Rad() - GEO_HALF_PI;
    const CDoublePoint d = m_ptEnd - m_ptStart;
    double n[2];
    GeoNormalTowards(&m_ptStart.x, &d.x, &p.x, n);
    return GeoAngleOf(n);
}

CDoublePoint CDoubleLine::Lvfcrsp(const CDoublePoint& p) const
{
    CDoublePoint foot;
    // The length of 100 does not affect the foot, because CrossPoint uses only the start and the
    // direction.
    const CDoubleLine perpendicular(p, Lvf(p), 100.0);
    CrossPoint(perpendicular, foot);
    return foot;
}

int CDoubleLine::CrossPoint(const CDoubleLine& other, CDoublePoint& out) const
{
    const CDoublePoint d1 = Vector();
    const CDoublePoint d2 = other.Vector();
    return GeoLineCross(&m_ptStart.x, &d1.x, &other.m_ptStart.x, &d2.x, &out.x);
}

int CDoubleLine::ActualCrossPoint(const CDoubleLine& other, CDoublePoint& out) const
{
    if (!CrossPoint(other, out))
        return 0;
    return (ActualOnLine(out) && other.ActualOnLine(out)) ? 1 : 0;
}

int CDoubleLine::ActualOnLine(const CDoublePoint& p) const
{
    // Tests the bounding box and not the distance to the line, so p must already lie on the line:
    // for (0,0) to (10,10) the point (10,0) also gives 1. The margin gives the box of a horizontal
    // or vertical line some thickness.
    const double minX = std::fmin(m_ptStart.x, m_ptEnd.x) - 0.1;
    const double maxX = std::fmax(m_ptStart.x, m_ptEnd.x) + 0.1;
    const double minY = std::fmin(m_ptStart.y, m_ptEnd.y) - 0.1;
    const double maxY = std::fmax(m_ptStart.y, m_ptEnd.y) + 0.1;
    return (minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY) ? 1 : 0;
}

void CDoubleLine::CreateTangent(const CDoublePoint& p, const CDoublePoint& centre, double r,
                                const CDoublePoint& side)
{
    // The side is judged along the direction from the centre to p; a side point on that line
    // counts as +1.
    const int s = CDoubleLine(centre, p).Lsgn(side);
    double t[2], u[2];
    const double length = GeoTangentFromPoint(&centre.x, r, s == 0 ? 1.0 : s, &p.x, t, u);
    // No tangent (the point inside the circle): the line stays as it was.
    if (length == 0.0)
        return;
    Create(CDoublePoint(t), GeoAngleOf(u), length);
}

void CDoubleLine::Create2CircleTangent(const CDoublePoint& c1, double r1, const CDoublePoint& side1,
                                       const CDoublePoint& c2, double r2, const CDoublePoint& side2)
{
    const CDoubleLine centres(c1, c2);
    const int s1 = centres.Lsgn(side1);
    const int s2 = centres.Lsgn(side2);
    double t[2], u[2];
    const double length = GeoCommonTangent(&c1.x, r1, s1 == 0 ? 1.0 : s1, &c2.x, r2, s2 == 0 ? 1.0 : s2, t, u);
    // Without a common tangent the line keeps its old points.
    if (length == 0.0)
        return;
    Create(CDoublePoint(t), GeoAngleOf(u), length);
}
