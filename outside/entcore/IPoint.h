#pragma once
// Kind 6: an auxiliary point of the drawing.

#include "outside/entcore/Entity.h"

class CIPoint : public CEntity {
    DECLARE_DYNCREATE(CIPoint)
    KV_ENTITY_COPY_DECLARE(CIPoint)
public:
    CIPoint();
    explicit CIPoint(const CDoublePoint& point);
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
    bool operator==(const CIPoint& other) const;
    bool operator!=(const CIPoint& other) const { return !(*this == other); }

    CDoublePoint m_Point;
    DWORD m_nFlag = 0;
};
