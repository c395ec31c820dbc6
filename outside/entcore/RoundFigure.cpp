/*
 * Computes points and an enclosing square for circles, arcs and ellipses, using one shared test
 * for whether the second radius counts.
 */
#include "outside/entcore/RoundFigure.h"

#include <algorithm>
#include <cmath>

bool KvIsOvalRadii(double radius, double radius2)
{
    // Zero or a negative second radius counts as unset.
    return radius2 > 0.0 && radius2 != radius;
}

CDoublePoint KvRoundPoint(const CDoublePoint& centre, double radius, double radius2, double inclination,
                          double angle)
{
    const double r2 = KvIsOvalRadii(radius, radius2) ? radius2 : radius;
    // Scaled on the unturned axes first, then turned, then moved to the centre.
    const double x = radius * std::cos(angle);
    const double y = r2 * std::sin(angle);
    const double c = std::cos(inclination), s = std::sin(inclination);
    return CDoublePoint(centre.x + x * c - y * s, centre.y + x * s + y * c);
}

void KvRoundBounds(const CDoublePoint& centre, double radius, double radius2, CDoubleRect& out)
{
    const double r = KvIsOvalRadii(radius, radius2) ? std::max(std::fabs(radius), std::fabs(radius2))
                                                    : std::fabs(radius);
    out.x1 = centre.x - r;
    out.y1 = centre.y - r;
    out.x2 = centre.x + r;
    out.y2 = centre.y + r;
}
