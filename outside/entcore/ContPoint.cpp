#include "outside/entcore/ContPoint.h"

IMPLEMENT_DYNCREATE(CContPoint, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CContPoint, CEntity)

CContPoint::CContPoint()
{
    m_nType = ENTITY_CONTPOINT;
}

CContPoint::CContPoint(const CContPoint& src) = default;
CContPoint& CContPoint::operator=(const CContPoint& src) = default;

bool CContPoint::operator==(const CContPoint& other) const
{
    return m_Point == other.m_Point;
}
