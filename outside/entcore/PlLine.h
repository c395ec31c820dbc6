#pragma once
// Kind 4: a polyline: a start point and further points. The base of the
// spline.

#include "outside/entcore/Entity.h"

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

    bool operator==(const CPlLine& other) const;
    bool operator!=(const CPlLine& other) const { return !(*this == other); }

    CDoublePoint m_ptStart;
    WORD m_nCount = 0;                   // further points
    CDoublePoint* m_pPoints = nullptr;   // owned, new[]
    int m_nState = 0;
    std::vector<CDoublePoint> m_MarkedPoints;
};
