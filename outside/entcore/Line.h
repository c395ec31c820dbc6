#pragma once
// Kind 1: a segment from the point of the entity before it (its start
// entity) to its own point.

#include "outside/entcore/Entity.h"

class CLine : public CEntity {
    DECLARE_DYNCREATE(CLine)
    KV_ENTITY_COPY_DECLARE(CLine)
public:
    CLine();
    explicit CLine(const CDoublePoint& point);

    void SetPoint(const CDoublePoint& point) { m_Point = point; }
    BOOL IsImaginary() const override { return m_nAux != 0; }
    CDoublePoint GetFirstPoint() const override { return m_Point; }

    // Same end point and flags; the start link is not compared.
    KV_ENTITY_GEOMETRY_DECLARE(CLine)
    bool QuickBounds(CDoubleRect& out) const override;
    int GetDivisionPoints(int count, CDoublePoint* out, double startAngle = 0.0) override;

    CDoublePoint m_Point;           // end point
    WORD m_nAux = 0;                // auxiliary (imaginary) line
    WORD m_nDivide = 0;             // line-number / divide / mark attribute
    CEntity* m_pStart = nullptr;    // the entity the segment starts from; not owned
    POSITION m_posStart = nullptr;  // its place in the page list
    // Made while the class-wide automatic line cut was on: the renderer
    // draws it only between the connections it crosses.
    int m_bAutoCut = 0;
};
