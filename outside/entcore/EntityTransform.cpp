/*
 * Maps points, directions, lengths, frames and arcs through one transform fixed at construction,
 * where the mirror line is reduced to a point and an angle. Point is the full mapping and
 * Direction its counterpart without a position. Frames go through Point corner by corner, while
 * Degrees and elliptic arcs go through Direction.
 */
#include "outside/entcore/EntityTransform.h"

#include <cmath>

namespace {
constexpr double kFullTurn = 6.283185307179586;
constexpr double kDegree = 0.017453292519943295;

double NormaliseAngle(double a)
{
    // fmod keeps the sign of its input, so a negative remainder gets one turn added: -pi/2 becomes
    // 3 pi/2.
    a = std::fmod(a, kFullTurn);
    return a < 0.0 ? a + kFullTurn : a;
}
} // namespace

CEntityTransform::CEntityTransform(const CDoublePoint& offset, const CDoublePoint& base, double scale, double angle,
                                   const CDoubleLine& mirror, int mirrorFlag)
    : m_ptOffset(offset), m_ptBase(base), m_dScale(scale), m_dAngle(angle),
      // A mirror line without length mirrors nothing.
      m_bMirror(mirrorFlag != 0 && mirror.m_ptStart != mirror.m_ptEnd), m_ptMirror(mirror.m_ptStart)
{
    if (m_bMirror)
        m_dMirrorAngle =
            std::atan2(mirror.m_ptEnd.y - mirror.m_ptStart.y, mirror.m_ptEnd.x - mirror.m_ptStart.x);
}

CDoublePoint CEntityTransform::Point(const CDoublePoint& p) const
{
    const double x = (p.x + m_ptOffset.x - m_ptBase.x) * m_dScale;
    const double y = (p.y + m_ptOffset.y - m_ptBase.y) * m_dScale;
    const double cs = std::cos(m_dAngle), sn = std::sin(m_dAngle);
    CDoublePoint q(m_ptBase.x + x * cs - y * sn, m_ptBase.y + x * sn + y * cs);
    if (m_bMirror) {
        const double ux = std::cos(m_dMirrorAngle), uy = std::sin(m_dMirrorAngle);
        const double vx = q.x - m_ptMirror.x, vy = q.y - m_ptMirror.y;
        const double along = vx * ux + vy * uy;
        // Twice the projection on the line minus the vector: for a line along x, (3, 2) has along
        // = 3 and becomes (3, -2).
        q = CDoublePoint(m_ptMirror.x + 2.0 * along * ux - vx, m_ptMirror.y + 2.0 * along * uy - vy);
    }
    return q;
}

double CEntityTransform::Direction(double radians) const
{
    double a = radians + m_dAngle;
    if (m_bMirror)
        a = 2.0 * m_dMirrorAngle - a;
    return NormaliseAngle(a);
}

double CEntityTransform::Degrees(double degrees) const
{
    double a = Direction(degrees * kDegree) / kDegree;
    // Keep whole degrees whole: 90 stays 90, not 89.99999999.
    const double r = std::round(a * 1e9) / 1e9;
    // Rounding can lift 359.9999999999 to 360, which has to read as 0.
    a = r >= 360.0 ? r - 360.0 : r;
    return a;
}

double CEntityTransform::Length(double length) const
{
    return length * std::fabs(m_dScale);
}

void CEntityTransform::Apply(CDoubleRect& r) const
{
    const CDoublePoint a = Point(CDoublePoint(r.x1, r.y1));
    const CDoublePoint b = Point(CDoublePoint(r.x2, r.y2));
    r = CDoubleRect(a, b);
    r.NormalizeRect();
}

void CEntityTransform::Arc(double& incl, double& start, double sweep, bool turnStart) const
{
    if (turnStart) {
        // Circular arc: the start angle carries the direction, the inclination stays.
        const double absStart = incl + start;
        double s = absStart + m_dAngle;
        // Mirroring reverses the sense, so the old end becomes the new start and the sweep stays
        // positive: 0 over 90 degrees, mirrored in the x axis, starts at 270.
        if (m_bMirror)
            s = 2.0 * m_dMirrorAngle - (s + sweep);
        start = NormaliseAngle(s - incl);
        return;
    }
    // Elliptic arc: the axis turns, the parameters stay (mirrored: run backwards).
    incl = Direction(incl);
    if (m_bMirror)
        start = NormaliseAngle(-start - sweep);
}
