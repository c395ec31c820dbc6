#include "outside/entcore/Circle.h"

IMPLEMENT_DYNCREATE(CCircle, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CCircle, CEntity)

CCircle::CCircle()
{
    m_nType = ENTITY_CIRCLE;
}

CCircle::CCircle(const CCircle& src) = default;
CCircle& CCircle::operator=(const CCircle& src) = default;

BOOL CCircle::IsOval() const
{
    return m_dRadius2 > 0.0 && m_dRadius2 != m_dRadius;
}

bool CCircle::operator==(const CCircle& other) const
{
    return m_ptCenter == other.m_ptCenter && m_dRadius == other.m_dRadius && m_dRadius2 == other.m_dRadius2 &&
           m_dAngle == other.m_dAngle && m_bPaint == other.m_bPaint && m_nPaintStyle == other.m_nPaintStyle &&
           m_nEtc1 == other.m_nEtc1 && m_nEtc2 == other.m_nEtc2 && m_nAux == other.m_nAux &&
           m_bConnectDot == other.m_bConnectDot;
}
