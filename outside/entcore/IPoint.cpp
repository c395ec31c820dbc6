#include "outside/entcore/IPoint.h"

IMPLEMENT_DYNCREATE(CIPoint, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CIPoint, CEntity)

CIPoint::CIPoint()
{
    m_nType = ENTITY_IPOINT;
}

CIPoint::CIPoint(const CIPoint& src) = default;
CIPoint& CIPoint::operator=(const CIPoint& src) = default;

bool CIPoint::operator==(const CIPoint& other) const
{
    return m_Point == other.m_Point && m_nFlag == other.m_nFlag;
}

CIPoint::CIPoint(const CDoublePoint& point) : m_Point(point)
{
    m_nType = ENTITY_IPOINT;
}
