/*
 * Treats the entity as one coordinate pair: its shape, its only mark, its only grip and its only
 * edge point are all m_Point, and a transform moves just that.
 */
#include "outside/entcore/IPoint.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CIPoint, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CIPoint, CEntity)

CIPoint::CIPoint()
{
    m_nType = ENTITY_IPOINT;
}

bool CIPoint::operator==(const CIPoint& other) const
{
    // The flag counts too, so two points at the same place can still differ.
    return m_Point == other.m_Point && m_nFlag == other.m_nFlag;
}

CIPoint::CIPoint(const CDoublePoint& point) : m_Point(point)
{
    m_nType = ENTITY_IPOINT;
}

// ---- Geometry ----

void CIPoint::BuildShape(CEntityShape& shape, CDC*) const
{
    shape.AddPoint(m_Point);
}

int CIPoint::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    points[0] = m_Point;
    return 1;
}

int CIPoint::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    // The single grip is offered with code 1; code stays 0 unless TakeGrip changes it.
    TakeGrip(pt, tol, m_Point, 1, code, dist, grip);
    return code;
}

int CIPoint::Edge(CDoublePoint* points)
{
    if (!points)
        return 0;
    points[0] = m_Point;
    return 1;
}

void CIPoint::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_Point);
}
