/*
 * Handles an entity that is nothing but one point. That point serves as shape, mark, grip and end
 * alike, so moving it in Transform moves them all.
 */
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CContPoint, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CContPoint, CEntity)

CContPoint::CContPoint()
{
    m_nType = ENTITY_CONTPOINT;
}

bool CContPoint::operator==(const CContPoint& other) const
{
    return m_Point == other.m_Point;
}

// ---- Geometry ----

void CContPoint::BuildShape(CEntityShape& shape, CDC*) const
{
    shape.AddPoint(m_Point);
}

int CContPoint::GetMarkPos(CDoublePoint* points, CDC*)
{
    // A null array yields 0, and so does Edge; otherwise room for one point is enough.
    if (!points)
        return 0;
    points[0] = m_Point;
    return 1;
}

int CContPoint::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    // Code stays 0 unless TakeGrip accepts the point, for which it is given code 1.
    TakeGrip(pt, tol, m_Point, 1, code, dist, grip);
    return code;
}

int CContPoint::Edge(CDoublePoint* points)
{
    if (!points)
        return 0;
    points[0] = m_Point;
    return 1;
}

void CContPoint::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_Point);
}
