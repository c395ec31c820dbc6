#pragma once
// Kind 2: a circle or an ellipse (two radii and an inclination).

#include "outside/entcore/Entity.h"

class CCircle : public CEntity {
    DECLARE_DYNCREATE(CCircle)
    KV_ENTITY_COPY_DECLARE(CCircle)
public:
    CCircle();

    BOOL IsImaginary() const override { return m_nAux != 0; }
    // The second radius is set and differs from the first.
    BOOL IsOval() const override;
    CDoublePoint GetFirstPoint() const override { return m_ptCenter; }

    KV_ENTITY_GEOMETRY_DECLARE(CCircle)
    bool QuickBounds(CDoubleRect& out) const override;
    int GetDivisionPoints(int count, CDoublePoint* out, double startAngle = 0.0) override;
    // Point of the circle at the parameter angle (radians, from its axis).
    CDoublePoint GetCirclePoint(double angle) const;

    CDoublePoint m_ptCenter;
    double m_dRadius = 0.0;
    double m_dRadius2 = 0.0;
    double m_dAngle = 0.0;      // inclination, radians
    int m_bPaint = 0;           // filled
    int m_nPaintStyle = 0;
    WORD m_nEtc1 = 0;
    WORD m_nEtc2 = 0;
    WORD m_nAux = 0;            // auxiliary (imaginary) circle
    int m_bConnectDot = 0;      // a connection dot of a circuit
};
