#pragma once
// Kind 5: a spline curve through its control points (the polyline's points).

#include "outside/entcore/PlLine.h"

class CSpLine : public CPlLine {
    DECLARE_DYNCREATE(CSpLine)
    KV_ENTITY_COPY_DECLARE(CSpLine)
public:
    CSpLine();

    bool operator==(const CSpLine& other) const;
    bool operator!=(const CSpLine& other) const { return !(*this == other); }

    int m_bOpen = 1;    // 1 open curve
};
