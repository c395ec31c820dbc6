/*
 * Keeps a wiring line as two ends with matching sets of end attributes, and spreads it into one to
 * four parallel wires. GetRealEdgePos computes those wires, and both the shape and the bounds are
 * built from its rows. Marks, grips and ends use just the stored line, which is the first wire.
 * Normalize puts the ends in a fixed order through PointReverse, while Transform refreshes only
 * the direction flag.
 */
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"
#include "outside/entcore/PointArray.h"

#include <algorithm>
#include <cmath>

#include <utility>

IMPLEMENT_DYNCREATE(CElecLine, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CElecLine, CEntity)

CElecLine::CElecLine()
{
    m_nType = ENTITY_ELECLINE;
}

void CElecLine::PointReverse()
{
    // Each attribute travels with its end. A new start and end pair must be swapped here too, or
    // it would stay behind when Normalize turns the line.
    std::swap(m_ptStart, m_ptEnd);
    std::swap(m_nPhaseStart, m_nPhaseEnd);
    std::swap(m_nShapeStart, m_nShapeEnd);
    std::swap(m_nPatternStart, m_nPatternEnd);
    std::swap(m_bConnectStart, m_bConnectEnd);
    std::swap(m_nCrossStateStart, m_nCrossStateEnd);
    std::swap(m_nStateStart, m_nStateEnd);
    std::swap(m_nEndFlagStart, m_nEndFlagEnd);
}

void CElecLine::Normalize()
{
    const double dx = m_ptEnd.x - m_ptStart.x;
    const double dy = m_ptEnd.y - m_ptStart.y;
    // The longer extent decides and a tie counts as horizontal, so a line of zero length is
    // horizontal and is not turned. From (10,0) to (2,1), dx is -8, and the line is turned to
    // start at (2,1). From (0,0) to (1,9) it is vertical and rising, and is turned to start at the
    // top.
    const bool horizontal = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    m_bHorizontal = horizontal ? 1 : 0;
    // World y grows upwards: the upper end has the larger y.
    if ((horizontal && dx < 0) || (!horizontal && dy > 0))
        PointReverse();
}

bool CElecLine::operator==(const CElecLine& o) const
{
    return m_ptStart == o.m_ptStart && m_ptEnd == o.m_ptEnd && m_nLineKind == o.m_nLineKind &&
           m_bHorizontal == o.m_bHorizontal && m_nPhaseStart == o.m_nPhaseStart && m_nPhaseEnd == o.m_nPhaseEnd &&
           m_nShapeStart == o.m_nShapeStart && m_nShapeEnd == o.m_nShapeEnd && m_nMarkSize == o.m_nMarkSize &&
           m_nPatternStart == o.m_nPatternStart && m_nPatternEnd == o.m_nPatternEnd && m_nPitchX == o.m_nPitchX &&
           m_nPitchY == o.m_nPitchY && m_nPitchT == o.m_nPitchT && m_bConnectStart == o.m_bConnectStart &&
           m_bConnectEnd == o.m_bConnectEnd && m_nCrossStateStart == o.m_nCrossStateStart &&
           m_nCrossStateEnd == o.m_nCrossStateEnd && m_nStateStart == o.m_nStateStart &&
           m_nStateEnd == o.m_nStateEnd && m_nPatternGroup == o.m_nPatternGroup &&
           m_nJointPattern == o.m_nJointPattern && m_bReverse == o.m_bReverse &&
           m_nEndFlagStart == o.m_nEndFlagStart && m_nEndFlagEnd == o.m_nEndFlagEnd;
}

// ---- Geometry ----

int CElecLine::GetRealEdgePos(CDoublePoint (*rows)[2], int max) const
{
    if (!rows || max <= 0)
        return 0;
    // The end with more phases sets the number of wires: 3 and 1 give 3, 0 and 0 still give 1, and
    // 7 is cut to 4.
    const int wires = std::clamp<int>(std::max(m_nPhaseStart, m_nPhaseEnd), 1, 4);
    const int n = std::min(wires, max);
    // Further wires lie below a horizontal line and to the right of a vertical one.
    const bool horizontal = std::fabs(m_ptEnd.x - m_ptStart.x) >= std::fabs(m_ptEnd.y - m_ptStart.y);
    // Row 0 is the stored line itself. With m_nPitchX 5, the third wire of a horizontal line lies
    // 10 below it; a vertical line uses m_nPitchY instead.
    for (int k = 0; k < n; ++k) {
        const CDoublePoint d = horizontal ? CDoublePoint(0.0, -static_cast<double>(k) * m_nPitchX)
                                          : CDoublePoint(static_cast<double>(k) * m_nPitchY, 0.0);
        rows[k][0] = m_ptStart + d;
        rows[k][1] = m_ptEnd + d;
    }
    return n;
}

void CElecLine::BuildShape(CEntityShape& shape, CDC*) const
{
    // Four rows match the upper limit on wires in GetRealEdgePos; raising one means raising the
    // other, here and in QuickBounds.
    CDoublePoint rows[4][2];
    const int n = GetRealEdgePos(rows, 4);
    for (int k = 0; k < n; ++k)
        shape.AddSegment(rows[k][0], rows[k][1]);
}

bool CElecLine::QuickBounds(CDoubleRect& out) const
{
    CDoublePoint rows[4][2];
    const int n = GetRealEdgePos(rows, 4);
    if (n <= 0)
        return false;
    // Starting from a real point keeps the box from taking in a place the wires never touch.
    out = CDoubleRect(rows[0][0], rows[0][0]);
    for (int k = 0; k < n; ++k)
        KvTakeInPoints(out, rows[k], 2);
    return true;
}

int CElecLine::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    points[0] = m_ptStart;
    points[1] = m_ptEnd;
    return 2;
}

int CElecLine::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    // Both ends carry code 1, so the caller tells them apart by grip, not by the code.
    TakeGrip(pt, tol, m_ptStart, 1, code, dist, grip);
    TakeGrip(pt, tol, m_ptEnd, 1, code, dist, grip);
    return code;
}

int CElecLine::Edge(CDoublePoint* points)
{
    // GetMarkPos does not use its device context, so null will do.
    return GetMarkPos(points, nullptr);
}

void CElecLine::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_ptStart);
    t.Apply(m_ptEnd);
    // Same rule as in Normalize, ties included. The ends are not reordered, so after a half turn
    // the start of a horizontal line can be its right end until Normalize is called.
    m_bHorizontal = std::fabs(m_ptEnd.x - m_ptStart.x) >= std::fabs(m_ptEnd.y - m_ptStart.y) ? 1 : 0;
}
