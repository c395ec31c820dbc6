#pragma once
// CEntityTransform: the one transform of Processing. A point is moved by the
// offset, then scaled and turned about the base point, then, when asked,
// mirrored in the mirror line. Directions follow the turn and the mirror;
// lengths follow the scale.

#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

class CEntityTransform {
public:
    CEntityTransform(const CDoublePoint& offset, const CDoublePoint& base, double scale, double angle,
                     const CDoubleLine& mirror, int mirrorFlag);

    CDoublePoint Point(const CDoublePoint& p) const;
    void Apply(CDoublePoint& p) const { p = Point(p); }
    // A direction in radians.
    double Direction(double radians) const;
    double Degrees(double degrees) const;
    double Length(double length) const;
    // Both corners moved, then normalised: frames stay upright.
    void Apply(CDoubleRect& r) const;
    // An arc from start over sweep (radians) about an axis inclined by incl:
    // the new start and inclination. Sweeps keep their size.
    void Arc(double& incl, double& start, double sweep, bool turnStart) const;
    double Scale() const { return m_dScale; }

private:
    CDoublePoint m_ptOffset;
    CDoublePoint m_ptBase;
    double m_dScale;
    double m_dAngle;
    bool m_bMirror;
    CDoublePoint m_ptMirror;   // a point of the mirror line
    double m_dMirrorAngle = 0.0;
};
