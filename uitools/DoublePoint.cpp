/*
 * Holds the point arithmetic that CDoubleLine builds on, and Mirror, which in turn uses a line.
 * Moving, turning and scaling change the point in place, while distances, directions and
 * comparisons leave it alone. Rotate takes radians as a double and degrees as an int, so the
 * argument's type picks the unit. Directions pass through Vector, which drops the length and
 * clears tiny components.
 */
#include "uitools/DoublePoint.h"

#include "geometry/GeoAngle.h"
#include "geometry/GeoVector.h"
#include "uitools/DoubleLine.h"

#include <cmath>
#include <utility>

namespace {

// The integer-degree overloads convert with this factor, not the full pi / 180.
constexpr double kDegree = 0.017453292;

// Clears rounding residue: 6e-17 becomes 0, while 1e-10 itself is kept.
double Zeroed(double v)
{
    const double a = std::fabs(v);
    return (a > 0.0 && a < 1e-10) ? 0.0 : v;
}

} // namespace

// Returns a copy, so a call chained to the assignment changes that copy and not this point.
CDoublePoint CDoublePoint::operator=(const CDoublePoint& p)
{
    x = p.x;
    y = p.y;
    return *this;
}

CDoublePoint CDoublePoint::operator=(const CPoint& p)
{
    x = p.x;
    y = p.y;
    return *this;
}

CDoublePoint CDoublePoint::operator=(const double* p)
{
    x = p[0];
    y = p[1];
    return *this;
}

CDoublePoint& CDoublePoint::operator+=(const CDoublePoint& p)
{
    x += p.x;
    y += p.y;
    return *this;
}

CDoublePoint& CDoublePoint::operator-=(const CDoublePoint& p)
{
    x -= p.x;
    y -= p.y;
    return *this;
}

CDoublePoint& CDoublePoint::operator*=(double f)
{
    x *= f;
    y *= f;
    return *this;
}

void CDoublePoint::Let(double x_, double y_)
{
    x = x_;
    y = y_;
}

void CDoublePoint::Let(const double* p)
{
    x = p[0];
    y = p[1];
}

void CDoublePoint::Set(double* p) const
{
    p[0] = x;
    p[1] = y;
}

void CDoublePoint::Set(CPoint& p) const
{
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    p.x = static_cast<LONG>(x);
    p.y = static_cast<LONG>(y);
}

void CDoublePoint::Empty()
{
    x = y = 0.0;
}

int CDoublePoint::IsEmpty() const
{
    // The test is exact, and a real point at the origin also counts as empty.
    return (x == 0.0 && y == 0.0) ? 1 : 0;
}

int CDoublePoint::IsSame(const CDoublePoint& p, double tolerance) const
{
    // Each axis is compared on its own, so the points may be up to about 1.41 times the tolerance
    // apart.
    return (std::fabs(x - p.x) <= tolerance && std::fabs(y - p.y) <= tolerance) ? 1 : 0;
}

void CDoublePoint::ZeroJudge()
{
    x = Zeroed(x);
    y = Zeroed(y);
}

double CDoublePoint::Dist(const CDoublePoint& p) const
{
    return GeoDistance(&x, &p.x);
}

double CDoublePoint::Dist(const double* p) const
{
    return GeoDistance(&x, p);
}

CDoublePoint CDoublePoint::Vector(const CDoublePoint& to) const
{
    // Only the direction of the difference survives: from (0,0) to (3,4) the result is (0.6,0.8).
    const CDoublePoint d = to - *this;
    double u[2];
    GeoUnitVector(GeoAngleOf(&d.x), u);
    return CDoublePoint(Zeroed(u[0]), Zeroed(u[1]));
}

double CDoublePoint::Rad(const CDoublePoint& to) const
{
    const CDoublePoint v = Vector(to);
    return GeoAngleOf(&v.x);
}

void CDoublePoint::MidPoint(const CDoublePoint& other, CDoublePoint& out) const
{
    GeoMidPoint(&x, &other.x, &out.x);
}

void CDoublePoint::MidPoint(const double* other, CDoublePoint& out) const
{
    GeoMidPoint(&x, other, &out.x);
}

void CDoublePoint::Offset(double dx, double dy)
{
    x += dx;
    y += dy;
}

void CDoublePoint::Offset(const CDoublePoint& d)
{
    Offset(d.x, d.y);
}

void CDoublePoint::Offset(const double* d)
{
    Offset(d[0], d[1]);
}

void CDoublePoint::Rotate(double angle, const CDoublePoint& centre)
{
    Rotate(angle, &centre.x);
}

void CDoublePoint::Rotate(double angle, const double* centre)
{
    if (angle == 0.0)
        return;
    double u[2], v[2];
    GeoUnitVector(angle, u);
    // The offset from the centre is turned, and then the centre is added back.
    GeoSub(&x, centre, v);
    GeoRotateByUnit(v, u, v);
    GeoAdd(centre, v, &x);
}

void CDoublePoint::Rotate(int degrees, const CDoublePoint& centre)
{
    Rotate(degrees, &centre.x);
}

void CDoublePoint::Rotate(int degrees, const double* centre)
{
    if (degrees == 0)
        return;
    const double angle = degrees * kDegree;
    if (angle == 0.0)
        return;
    // The double argument selects the radian overload; 90 degrees arrive there as 1.57079628.
    Rotate(angle, centre);
}

void CDoublePoint::Scaling(const CDoublePoint& centre, double f)
{
    Scaling(&centre.x, f);
}

void CDoublePoint::Scaling(const double* centre, double f)
{
    // Leaving early keeps the point exactly as it is, where subtracting from the centre and back
    // could round it.
    if (f == 1.0)
        return;
    // With centre 10, x = 14 and f = 0.5 this gives 10 - (10 - 14) * 0.5 = 12.
    x = centre[0] - (centre[0] - x) * f;
    y = centre[1] - (centre[1] - y) * f;
}

void CDoublePoint::Scaling(double f)
{
    if (f == 1.0)
        return;
    x *= f;
    y *= f;
}

void CDoublePoint::Swap()
{
    std::swap(x, y);
}

void CDoublePoint::Swap(CDoublePoint& other)
{
    std::swap(x, other.x);
    std::swap(y, other.y);
}

int CDoublePoint::InRect(const RECT& r) const
{
    // All four edges count as inside. The rectangle must be normalised, since one with left
    // greater than right contains nothing.
    return (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) ? 1 : 0;
}

CDoublePoint CDoublePoint::Near(const CDoublePoint& p1, const CDoublePoint& p2, double& dist) const
{
    const double d1 = Dist(p1);
    const double d2 = Dist(p2);
    // On a tie p2 is returned.
    if (d1 < d2) {
        dist = d1;
        return p1;
    }
    dist = d2;
    return p2;
}

void CDoublePoint::Mirror(const CDoubleLine& line)
{
    // Both values are taken before the point moves. Going twice the distance towards the line
    // lands on the mirror image: for the line x = 5 and the point (2,3), a is 0 and d is 3, so x
    // becomes 8.
    const double a = line.Lvf(*this);
    const double d = line.OnvDist(*this);
    // Directions close to an axis move exactly along it.
    auto near = [a](double v) { return std::fabs(a - v) < 1e-5; };
    // The axis branches leave the other coordinate untouched, which a step through sine and cosine
    // might not.
    if (near(0.0) || near(GEO_TWO_PI))
        x += 2.0 * d;
    else if (near(GEO_PI))
        x -= 2.0 * d;
    else if (near(4.71238898))
        y -= 2.0 * d;
    else if (near(GEO_HALF_PI))
        y += 2.0 * d;
    else
        *this = CDoubleLine(*this, a, 2.0 * d).m_ptEnd;
}
