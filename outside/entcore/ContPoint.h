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

    KV_ENTITY_GEOMETRY_DECLARE(CContPoint)

    CDoublePoint m_Point;
};
