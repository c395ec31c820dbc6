#pragma once
// Kind 4: a polyline: a start point and further points. The base of the
// spline.

#include "outside/entcore/Entity.h"

#include <vector>

class CPlLine : public CEntity {
    DECLARE_DYNCREATE(CPlLine)
    KV_ENTITY_COPY_DECLARE(CPlLine)
public:
    CPlLine();
    ~CPlLine() override;

    // Start point and a copy of the n further points.
    void SetPoints(const CDoublePoint& start, const CDoublePoint* points, int n);
    // The last point equals the start.
    BOOL IsClosed() const;
    CDoublePoint GetFirstPoint() const override { return m_ptStart; }

    KV_ENTITY_GEOMETRY_DECLARE(CPlLine)
    bool QuickBounds(CDoubleRect& out) const override;
    // The segment nearest to pt (0 the first from the start point), -1 when none; the segment goes out.
    int GetNearestLine(const CDoublePoint& pt, CDoubleLine& out) const;
    // The index of the segment joining the line's two points (either way
    // round; 0 the first from the start point), -1 when there is none.
    int GetElementNumber(const CDoubleLine& segment) const;
    // The points in order, the start point first.
    std::vector<CDoublePoint> GetVertices() const;
    // Every self-crossing; the number found.
    int SelfCross(std::vector<CDoublePoint>& out) const;
    using CEntity::SelfCross;

    CDoublePoint m_ptStart;
    WORD m_nCount = 0;                   // further points
    CDoublePoint* m_pPoints = nullptr;   // owned, new[]
    int m_nState = 0;
    std::vector<CDoublePoint> m_MarkedPoints;
};
