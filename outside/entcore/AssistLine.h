#pragma once
// Kind 14: an auxiliary line of infinite length through a point at an angle (radians).

#include "outside/entcore/Entity.h"

class CAssistLine : public CEntity {
    DECLARE_DYNCREATE(CAssistLine)
    KV_ENTITY_COPY_DECLARE(CAssistLine)
public:
    CAssistLine();
    BOOL IsImaginary() const override { return TRUE; }
    CDoublePoint GetFirstPoint() const override { return m_Point; }

    // ---- Geometry ----
    void BuildShape(CEntityShape& shape, CDC* dc) const override;
    int GetMarkPos(CDoublePoint* points, CDC* dc = nullptr) override;
    int GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC* dc = nullptr) override;
    int Edge(CDoublePoint* points) override;

protected:
    void Transform(const CEntityTransform& t, int keepStyle) override;

public:
    bool operator==(const CAssistLine& other) const;
    bool operator!=(const CAssistLine& other) const { return !(*this == other); }

    CDoublePoint m_Point;
    double m_dAngle = 0.0;
};
