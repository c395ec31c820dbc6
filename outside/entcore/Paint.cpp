/*
 * Keeps a filled or hatched polygon and answers questions about its edges and vertices. The
 * vertices are stored without repeating the first one; BuildShape and GetNearestLine add the
 * closing edge themselves. BuildShape gives both the outline and the region. SetRect goes through
 * SetPolygon, so both share its limit and its replacing of the owned array.
 */
#include "outside/entcore/Paint.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

#include "outside/entcore/PointArray.h"

IMPLEMENT_DYNCREATE(CPaint, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CPaint, CEntity)

CPaint::CPaint()
{
    m_nType = ENTITY_PAINT;
}

CPaint::CPaint(const CPaint& src)
    : CEntity(src), m_nCount(src.m_nCount), m_pPoints(KvCopyPoints(src.m_pPoints, src.m_nCount)),
      m_nHatch(src.m_nHatch), m_bOutline(src.m_bOutline), m_bOpaque(src.m_bOpaque)
{
}

CPaint::~CPaint()
{
    delete[] m_pPoints;
}

CPaint& CPaint::operator=(const CPaint& src)
{
    if (this == &src)
        return *this;
    CEntity::operator=(src);
    KvReplacePoints(m_pPoints, m_nCount, src.m_pPoints, src.m_nCount);
    m_nHatch = src.m_nHatch;
    m_bOutline = src.m_bOutline;
    m_bOpaque = src.m_bOpaque;
    return *this;
}

void CPaint::SetRect(const CDoublePoint& p1, const CDoublePoint& p2)
{
    // The vertices go round the rectangle: (0,0) and (4,3) give (0,0), (4,0), (4,3), (0,3).
    // Another order would make the sides cross.
    const CDoublePoint corners[4] = {p1, CDoublePoint(p2.x, p1.y), p2, CDoublePoint(p1.x, p2.y)};
    SetPolygon(corners, 4);
}

void CPaint::SetPolygon(const CDoublePoint* points, int n)
{
    // The count must fit a WORD; without the cut 65536 vertices would be recorded as 0.
    if (n > 0xFFFF)
        n = 0xFFFF;
    KvReplacePoints(m_pPoints, m_nCount, points, n);
}

bool CPaint::operator==(const CPaint& o) const
{
    if (m_nCount != o.m_nCount || m_nHatch != o.m_nHatch || m_bOutline != o.m_bOutline || m_bOpaque != o.m_bOpaque)
        return false;
    // With an array missing there is nothing to compare point by point: the polygons are equal if
    // both lack one or if the count is 0.
    if (!m_pPoints || !o.m_pPoints)
        return m_pPoints == o.m_pPoints || m_nCount == 0;
    return KvSamePoints(m_pPoints, o.m_pPoints, m_nCount);
}

// ---- Geometry: a closed polygon whose inside counts ----

void CPaint::BuildShape(CEntityShape& shape, CDC*) const
{
    if (!m_pPoints || m_nCount == 0)
        return;
    shape.AddPolyline(m_pPoints, m_nCount, true);
    shape.AddRegion(m_pPoints, m_nCount);
}

int CPaint::GetNearestLine(const CDoublePoint& pt, CDoubleLine& out) const
{
    int best = -1;
    double bestDist = 0.0;
    // A single vertex has no edge, so the loop does not start and -1 is returned with out
    // unchanged.
    for (int i = 0; m_pPoints && i < m_nCount && m_nCount > 1; ++i) {
        const CDoublePoint& a = m_pPoints[i];
        // The remainder closes the polygon: with 4 vertices, edge 3 runs from vertex 3 back to
        // vertex 0.
        const CDoublePoint& b = m_pPoints[(i + 1) % m_nCount];
        CEntityShape seg;
        seg.AddSegment(a, b);
        CDoublePoint p;
        double d = 0.0;
        // The strict comparison keeps the lower index when two edges are equally near, as at a
        // shared corner.
        if (seg.Nearest(pt, p, d) && (best < 0 || d < bestDist)) {
            best = i;
            bestDist = d;
            out = CDoubleLine(a, b);
        }
    }
    return best;
}

int CPaint::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points || !m_pPoints)
        return 0;
    // At most 256 vertices are given as marks, and the array needs room for that many.
    // GetEffectPos has no such limit and tests every vertex.
    const int n = std::min<int>(m_nCount, 256);
    std::copy(m_pPoints, m_pPoints + n, points);
    return n;
}

int CPaint::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    for (int i = 0; m_pPoints && i < m_nCount; ++i)
        TakeGrip(pt, tol, m_pPoints[i], 6, code, dist, grip);
    return code;
}

int CPaint::Edge(CDoublePoint*)
{
    return 0;
}

void CPaint::Transform(const CEntityTransform& t, int)
{
    for (int i = 0; m_pPoints && i < m_nCount; ++i)
        t.Apply(m_pPoints[i]);
}
