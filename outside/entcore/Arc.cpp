#include "outside/entcore/Arc.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CArc, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CArc, CEntity)

CArc::CArc()
{
    m_nType = ENTITY_ARC;
}

CArc::CArc(const CArc& src) = default;
CArc& CArc::operator=(const CArc& src) = default;

BOOL CArc::IsOval() const
{
    return m_dRadius2 > 0.0 && m_dRadius2 != m_dRadius;
}

CDoublePoint CArc::GetArcPoint(double angle) const
{
    const double r2 = IsOval() ? m_dRadius2 : m_dRadius;
    const double x = m_dRadius * std::cos(angle);
    const double y = r2 * std::sin(angle);
    const double c = std::cos(m_dAngle), s = std::sin(m_dAngle);
    return CDoublePoint(m_ptCenter.x + x * c - y * s, m_ptCenter.y + x * s + y * c);
}

bool CArc::operator==(const CArc& other) const
{
    return m_ptCenter == other.m_ptCenter && m_dRadius == other.m_dRadius && m_dRadius2 == other.m_dRadius2 &&
           m_dAngle == other.m_dAngle && m_dStartAngle == other.m_dStartAngle &&
           m_dSweepAngle == other.m_dSweepAngle && m_nAux == other.m_nAux && m_ptExtra == other.m_ptExtra;
}
