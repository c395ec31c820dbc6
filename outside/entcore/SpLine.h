#pragma once
// Kind 5: a spline curve through its control points (the polyline's points).

#include "outside/entcore/PlLine.h"

class CSpLine : public CPlLine {
    DECLARE_DYNCREATE(CSpLine)
    KV_ENTITY_COPY_DECLARE(CSpLine)
public:
    CSpLine();

    // ---- Geometry ----
    void BuildShape(CEntityShape& shape, CDC* dc) const override;
    // A curve through the points may swing out past them.
    bool QuickBounds(CDoubleRect&) const override { return false; }
    int Edge(CDoublePoint* points) override;
    // The drawn curve as a polyline of short pieces; the caller owns it, null when out of memory.
    CPlLine* CreatePlLine() const;
    bool operator==(const CSpLine& other) const;
    bool operator!=(const CSpLine& other) const { return !(*this == other); }

    int m_bOpen = 1;    // 1 open curve
};
