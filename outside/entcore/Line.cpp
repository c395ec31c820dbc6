#include "outside/entcore/Line.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CLine, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CLine, CEntity)

CLine::CLine()
{
    m_nType = ENTITY_LINE;
    m_bAutoCut = GetAutoLineCut();
}

CLine::CLine(const CDoublePoint& point) : m_Point(point)
{
    m_nType = ENTITY_LINE;
    m_bAutoCut = GetAutoLineCut();
}

bool CLine::operator==(const CLine& other) const
{
    return m_Point == other.m_Point && m_nAux == other.m_nAux && m_nDivide == other.m_nDivide;
}

// ---- Geometry: the segment runs from the start entity (else the current
// move pen) to m_Point ----

void CLine::BuildShape(CEntityShape& shape, CDC*) const
{
    CDoublePoint start;
    if (StartOf(m_pStart, start))
        shape.AddSegment(start, m_Point);
    else
        shape.AddPoint(m_Point);
}

bool CLine::QuickBounds(CDoubleRect& out) const
{
    CDoublePoint start;
    if (!StartOf(m_pStart, start))
        start = m_Point;
    out.x1 = std::min(start.x, m_Point.x);
    out.y1 = std::min(start.y, m_Point.y);
    out.x2 = std::max(start.x, m_Point.x);
    out.y2 = std::max(start.y, m_Point.y);
    return true;
}

// The ends (as Edge gives them), then the middle.
int CLine::GetMarkPos(CDoublePoint* points, CDC*)
{
    const int ends = CLine::Edge(points);
    if (ends != 2)
        return ends;
    points[2] = CDoublePoint((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2);
    return 3;
}

int CLine::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC* dc)
{
    CDoublePoint marks[3];
    const int n = GetMarkPos(marks, dc);
    int code = 0;
    // Ends 1 (a line without a start has only its end), middle 2.
    for (int i = 0; i < n; ++i)
        TakeGrip(pt, tol, marks[i], i < 2 ? 1 : 2, code, dist, grip);
    return code;
}

int CLine::Edge(CDoublePoint* points)
{
    if (!points)
        return 0;
    CDoublePoint start;
    if (!StartOf(m_pStart, start)) {
        points[0] = m_Point;
        return 1;
    }
    points[0] = start;
    points[1] = m_Point;
    return 2;
}

int CLine::GetDivisionPoints(int count, CDoublePoint* out, double)
{
    CDoublePoint start;
    if (!out || count < 2 || !StartOf(m_pStart, start))
        return 0;
    for (int i = 1; i < count; ++i) {
        const double f = static_cast<double>(i) / count;
        out[i - 1] = CDoublePoint(start.x + (m_Point.x - start.x) * f, start.y + (m_Point.y - start.y) * f);
    }
    return count - 1;
}

void CLine::Transform(const CEntityTransform& t, int)
{
    // The start belongs to the entity before; it is moved on its own.
    t.Apply(m_Point);
}
