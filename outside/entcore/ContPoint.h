#pragma once
// Kind 21: a connection point of a symbol definition.

#include "outside/entcore/Entity.h"

class CContPoint : public CEntity {
    DECLARE_DYNCREATE(CContPoint)
    KV_ENTITY_COPY_DECLARE(CContPoint)
public:
    CContPoint();
    void SetPoint(const CDoublePoint& point) { m_Point = point; }
    CDoublePoint GetFirstPoint() const override { return m_Point; }

    // ---- Geometry ----
    void BuildShape(CEntityShape& shape, CDC* dc) const override;
    int GetMarkPos(CDoublePoint* points, CDC* dc = nullptr) override;
    int GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC* dc = nullptr) override;
    int Edge(CDoublePoint* points) override;

protected:
    void Transform(const CEntityTransform& t, int keepStyle) override;

public:
    bool operator==(const CContPoint& other) const;
    bool operator!=(const CContPoint& other) const { return !(*this == other); }

    CDoublePoint m_Point;
};
