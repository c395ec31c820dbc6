#pragma once
// Kind 8: a hatched or filled polygon.

#include "outside/entcore/Entity.h"

class CPaint : public CEntity {
    DECLARE_DYNCREATE(CPaint)
    KV_ENTITY_COPY_DECLARE(CPaint)
public:
    CPaint();
    ~CPaint() override;

    // The rectangle of two corners as four vertices.
    void SetRect(const CDoublePoint& p1, const CDoublePoint& p2);
    // A copy of the n vertices.
    void SetPolygon(const CDoublePoint* points, int n);
    CDoublePoint GetFirstPoint() const override { return m_pPoints ? m_pPoints[0] : CDoublePoint(); }

    KV_ENTITY_GEOMETRY_DECLARE(CPaint)
    // The edge nearest to pt (0 from the first point), -1 when none.
    int GetNearestLine(const CDoublePoint& pt, CDoubleLine& out) const;

    WORD m_nCount = 0;
    CDoublePoint* m_pPoints = nullptr;   // owned, new[]
    WORD m_nHatch = 0;                   // 0 paint, 1 to 6 hatch patterns
    int m_bOutline = 0;
    int m_bOpaque = 0;                   // background filled
};
