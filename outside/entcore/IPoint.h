/*
 * Holds one position and a flag word, and reports itself as imaginary whatever the flag says.
 */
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

    KV_ENTITY_GEOMETRY_DECLARE(CIPoint)

    CDoublePoint m_Point;
    // Compared by operator==, but left alone by Transform.
    DWORD m_nFlag = 0;
};
