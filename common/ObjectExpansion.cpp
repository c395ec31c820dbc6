#include "common/ObjectExpansion.h"

#include "common/GeometryHelpers.h"
#include "common/geometry/GeoVector.h"
#include "uitools/DoubleLine.h"

#include <cmath>

CDoublePoint CalcExpandedCorner(const CDoublePoint& base, double edgeAngle, const CDoublePoint& cursor)
{
    constexpr double kSame = 0.001;
    const double edge = NormalizeRadiansPi(edgeAngle);
    const double dir = NormalizeRadiansPi(base.Rad(cursor));
    if (std::fabs(edge - dir) < kSame || (edge == 0.0 && std::fabs(dir - GEO_PI) < kSame) ||
        (edge == GEO_PI && std::fabs(dir) < kSame))
        return CDoublePoint(0.0, 0.0);
    const CDoubleLine line(cursor, edge, 10.0);
    return line.Lvfcrsp(base) - base;
}
