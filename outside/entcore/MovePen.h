#pragma once
// Kind 0: the start point of a run of line segments; not drawn.

#include "outside/entcore/Entity.h"

class CMovePen : public CEntity {
    DECLARE_DYNCREATE(CMovePen)
    KV_ENTITY_COPY_DECLARE(CMovePen)
public:
    CMovePen();
    explicit CMovePen(const CDoublePoint& point);
    // A move pen at the point of any entity: the common members and the
    // first point of src, kind 0.
    explicit CMovePen(const CEntity& src);

    void SetPoint(const CDoublePoint& point) { m_Point = point; }
    BOOL IsImaginary() const override { return m_nAux != 0; }
    CDoublePoint GetFirstPoint() const override { return m_Point; }

    // Same point and flags.
    KV_ENTITY_GEOMETRY_DECLARE(CMovePen)
    bool QuickBounds(CDoubleRect& out) const override;

    CDoublePoint m_Point;
    WORD m_nAux = 0;     // auxiliary (imaginary) line
    WORD m_nDivide = 0;  // line-number / divide / mark attribute
};
