#pragma once
// Kind 3: an arc or an elliptic arc: centre, two radii, inclination, start
// and sweep (radians, counter-clockwise, sweep positive and below 2 pi).

#include "outside/entcore/Entity.h"

class CArc : public CEntity {
    DECLARE_DYNCREATE(CArc)
    KV_ENTITY_COPY_DECLARE(CArc)
public:
    CArc();

    BOOL IsImaginary() const override { return m_nAux != 0; }
    BOOL IsOval() const override;
    CDoublePoint GetFirstPoint() const override { return m_ptCenter; }
    // The point of the arc's ellipse at a parameter angle (radians).
    CDoublePoint GetArcPoint(double angle) const;

    KV_ENTITY_GEOMETRY_DECLARE(CArc)
    bool QuickBounds(CDoubleRect& out) const override;
    int GetDivisionPoints(int count, CDoublePoint* out, double startAngle = 0.0) override;

    CDoublePoint m_ptCenter;
    double m_dRadius = 0.0;
    double m_dRadius2 = 0.0;
    double m_dAngle = 0.0;       // inclination, radians
    double m_dStartAngle = 0.0;
    double m_dSweepAngle = 0.0;
    WORD m_nAux = 0;             // auxiliary (imaginary) arc
    CDoublePoint m_ptExtra;
};
