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

    KV_ENTITY_GEOMETRY_DECLARE(CAssistLine)

    CDoublePoint m_Point;
    double m_dAngle = 0.0;
};
