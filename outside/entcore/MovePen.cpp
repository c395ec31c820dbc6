/*
 * Implements an entity that is nothing but a place. It adds nothing to a shape and offers no grip,
 * yet it reports its one point as mark, edge and bounds, and Transform moves that point.
 */
#include "outside/entcore/MovePen.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

#include "outside/entcore/Line.h"

IMPLEMENT_DYNCREATE(CMovePen, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CMovePen, CEntity)

CMovePen::CMovePen()
{
    m_nType = ENTITY_MOVEPEN;
}

CMovePen::CMovePen(const CDoublePoint& point) : m_Point(point)
{
    m_nType = ENTITY_MOVEPEN;
}

// The kind is set after the base copy, which brings the common members of src. GetFirstPoint is
// virtual, so any entity can give the point; the two flags come only from another move pen or a
// line and otherwise stay 0.
CMovePen::CMovePen(const CEntity& src) : CEntity(src)
{
    m_nType = ENTITY_MOVEPEN;
    m_Point = src.GetFirstPoint();
    if (const CMovePen* pen = dynamic_cast<const CMovePen*>(&src)) {
        m_nAux = pen->m_nAux;
        m_nDivide = pen->m_nDivide;
    } else if (const CLine* line = dynamic_cast<const CLine*>(&src)) {
        m_nAux = line->m_nAux;
        m_nDivide = line->m_nDivide;
    }
}

bool CMovePen::operator==(const CMovePen& other) const
{
    return m_Point == other.m_Point && m_nAux == other.m_nAux && m_nDivide == other.m_nDivide;
}

// ---- Geometry: a move pen is a place, never drawn or hit ----

void CMovePen::BuildShape(CEntityShape&, CDC*) const {}

// The rectangle has no width or height, but true is still returned, so the point counts as bounds.
bool CMovePen::QuickBounds(CDoubleRect& out) const
{
    // Nothing is drawn; its point stands for it.
    out.x1 = out.x2 = m_Point.x;
    out.y1 = out.y2 = m_Point.y;
    return true;
}

int CMovePen::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    points[0] = m_Point;
    return 1;
}

int CMovePen::GetEffectPos(const CDoublePoint&, double, double&, CDoublePoint&, CDC*)
{
    return 0;
}

int CMovePen::Edge(CDoublePoint* points)
{
    if (!points)
        return 0;
    points[0] = m_Point;
    return 1;
}

void CMovePen::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_Point);
}
