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
    // ---- Geometry ----
    void BuildShape(CEntityShape& shape, CDC* dc) const override;
    bool QuickBounds(CDoubleRect& out) const override;
    int GetMarkPos(CDoublePoint* points, CDC* dc = nullptr) override;
    int GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC* dc = nullptr) override;
    int Edge(CDoublePoint* points) override;

protected:
    void Transform(const CEntityTransform& t, int keepStyle) override;

public:
    bool operator==(const CMovePen& other) const;
    bool operator!=(const CMovePen& other) const { return !(*this == other); }

    CDoublePoint m_Point;
    WORD m_nAux = 0;     // auxiliary (imaginary) line
    WORD m_nDivide = 0;  // line-number / divide / mark attribute
};
