/*
 * Treats an endless line as a point and an angle, and hands the shape a very long segment in its
 * place. The point is its single mark; it offers neither grips nor ends. Transform moves the point
 * and turns the angle.
 */
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CAssistLine, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CAssistLine, CEntity)

CAssistLine::CAssistLine()
{
    m_nType = ENTITY_ASSISTLINE;
}

bool CAssistLine::operator==(const CAssistLine& other) const
{
    return m_Point == other.m_Point && m_dAngle == other.m_dAngle;
}

// ---- Geometry: an endless line through the point, kept to a long segment ----

namespace {
// Reach to each side of the point: at angle 0 through x 5 the segment runs from -9999995 to
// 10000005.
constexpr double kReach = 1e7;
} // namespace

void CAssistLine::BuildShape(CEntityShape& shape, CDC*) const
{
    const double dx = std::cos(m_dAngle) * kReach, dy = std::sin(m_dAngle) * kReach;
    shape.AddSegment(CDoublePoint(m_Point.x - dx, m_Point.y - dy), CDoublePoint(m_Point.x + dx, m_Point.y + dy));
}

int CAssistLine::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    points[0] = m_Point;
    return 1;
}

int CAssistLine::GetEffectPos(const CDoublePoint&, double, double&, CDoublePoint&, CDC*)
{
    // Code 0 means no grip; dist and grip are left untouched.
    return 0;
}

int CAssistLine::Edge(CDoublePoint*)
{
    return 0;
}

void CAssistLine::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_Point);
    // A result of 3.5 is brought down to about 0.358 by the step below.
    m_dAngle = t.Direction(m_dAngle);
    // A line's direction and its opposite are the same line.
    if (m_dAngle >= 3.141592653589793)
        m_dAngle -= 3.141592653589793;
}
