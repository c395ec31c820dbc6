#pragma once
// CSlide: one element that follows a slide or stretch edit: which kind of
// element it is, the element (for a line segment: the entity holding its
// start point, then the line holding its end), which end moves, and for
// polylines and hatchings a copy of the picked points. It owns nothing.

#include "platform/core/Array.h"
#include "platform/core/Object.h"
#include "uitools/DoublePoint.h"

class CEntity;

class CSlide : public CObject {
    DECLARE_DYNCREATE(CSlide)
public:
    // Element kinds of a record.
    enum {
        KIND_LINE = 0,        // m_pEntity1 the start (move pen or previous line), m_pEntity2 the line
        KIND_MEASUREMENT = 1,
        KIND_WHOLE = 2,       // moved whole (an arc of the slide)
        KIND_ARROW = 3,
        KIND_CONNECT_LINE = 4,
        KIND_OR = 5,
        KIND_POLYLINE = 6,
        KIND_PAINT = 7,
    };

    CSlide() = default;

    BYTE m_nKind = KIND_LINE;
    CEntity* m_pEntity1 = nullptr;
    CEntity* m_pEntity2 = nullptr;
    // 0 the start (first measured point), 1 the end (second), 2 both; a COR
    // record uses its own corner codes.
    BYTE m_nEnd = 0;
    CArray<CDoublePoint> m_Points;
};
