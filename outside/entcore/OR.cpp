/*
 * Draws and edits a branch given by up to four corners and repeated for several parallel wires.
 * Only the corners of the first wire are stored; GetRealEdgePos derives the others from the phase
 * count and pitches, and BuildShape draws one open polyline for each row. Marks, grips and edges
 * use the stored corners alone. The corner count is held to 0 to 4 wherever it limits access to
 * the array.
 */
#include "outside/entcore/OR.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(COR, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(COR, CEntity)

COR::COR()
{
    m_nType = ENTITY_OR;
}

bool COR::operator==(const COR& o) const
{
    // All four slots are compared, also those beyond m_nCount, so leftover corners can make two
    // branches differ.
    for (int i = 0; i < 4; ++i) {
        if (m_Points[i] != o.m_Points[i] || m_nPattern[i] != o.m_nPattern[i])
            return false;
    }
    return m_nCount == o.m_nCount && m_nDir == o.m_nDir && m_nPhase == o.m_nPhase &&
           m_nShapeStart == o.m_nShapeStart && m_nShapeEnd == o.m_nShapeEnd && m_nMarkSize == o.m_nMarkSize &&
           m_nPitchX == o.m_nPitchX && m_nPitchY == o.m_nPitchY && m_nPitchT == o.m_nPitchT &&
           m_bConnectStart == o.m_bConnectStart && m_bConnectEnd == o.m_bConnectEnd &&
           m_nCrossStateStart == o.m_nCrossStateStart && m_nCrossStateEnd == o.m_nCrossStateEnd &&
           m_nEndCount == o.m_nEndCount && m_nPatternGroup == o.m_nPatternGroup &&
           m_nPickSegment == o.m_nPickSegment && m_nPickSide == o.m_nPickSide;
}

// ---- Geometry ----

int COR::GetRealEdgePos(CDoublePoint (*rows)[4], int max) const
{
    if (!rows || max <= 0)
        return 0;
    const int corners = std::clamp<int>(m_nCount, 0, 4);
    // A phase count of 0 still gives one wire, and more than four rows are never written, whatever
    // max allows.
    const int n = std::min(std::clamp<int>(m_nPhase, 1, 4), max);
    // Wire 0 lies on the stored corners. With m_nPitchX 5 and m_nPitchY 3, wire 2 is shifted by
    // (6, -10).
    for (int k = 0; k < n; ++k) {
        // Each wire keeps its distance from the first across both directions.
        const CDoublePoint d(static_cast<double>(k) * m_nPitchY, -static_cast<double>(k) * m_nPitchX);
        // Slots without a corner get a default point, so a row holds no stale values.
        for (int i = 0; i < 4; ++i)
            rows[k][i] = i < corners ? m_Points[i] + d : CDoublePoint();
    }
    return n;
}

void COR::BuildShape(CEntityShape& shape, CDC*) const
{
    CDoublePoint rows[4][4];
    const int n = GetRealEdgePos(rows, 4);
    const int corners = std::clamp<int>(m_nCount, 0, 4);
    for (int k = 0; k < n && corners > 0; ++k)
        shape.AddPolyline(rows[k], corners, false);
}

int COR::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    const int corners = std::clamp<int>(m_nCount, 0, 4);
    std::copy(m_Points, m_Points + corners, points);
    return corners;
}

int COR::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    for (int i = 0; i < std::clamp<int>(m_nCount, 0, 4); ++i)
        TakeGrip(pt, tol, m_Points[i], 12, code, dist, grip);
    return code;
}

int COR::Edge(CDoublePoint* points)
{
    const int corners = std::clamp<int>(m_nCount, 0, 4);
    if (!points || corners == 0)
        return 0;
    points[0] = m_Points[0];
    if (corners == 1)
        return 1;
    // The end is the last corner in use, which is m_Points[2] for a branch of three.
    points[1] = m_Points[corners - 1];
    return 2;
}

void COR::Transform(const CEntityTransform& t, int)
{
    for (CDoublePoint& p : m_Points)
        t.Apply(p);
}
