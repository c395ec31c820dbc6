/*
 * Samples circles, arcs and rotated ellipses as points, both ends included, and picks how many
 * chords a curve needs.
 */
#include "outside/areacut/OvalPoints.h"

#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

void AreacutOvalPoints(double cx, double cy, double r, const double* ovalPair, int pairCount, double start,
                       double sweep, int segments, std::vector<double>& out)
{
    const double centre[2] = {cx, cy};
    const bool oval = ovalPair && pairCount > 0;
    const double b = oval ? ovalPair[0] : r;
    const double rotation = oval ? ovalPair[1] : 0.0;
    const double s = std::sin(rotation), c = std::cos(rotation);
    segments = std::max(segments, 1);
    for (int i = 0; i <= segments; ++i) {
        double p[2];
        GeoEllipsePoint(centre, r, b, s, c, start + sweep * i / segments, p);
        out.push_back(p[0]);
        out.push_back(p[1]);
    }
}

int AreacutChordCount(double radius, double sweep)
{
    constexpr double kSagitta = 0.05;
    double turn = std::fabs(sweep);
    if (!(turn <= GEO_TWO_PI))  // a whole turn at most; also for a sweep that is not a number
        turn = GEO_TWO_PI;
    double step = GEO_TWO_PI / 72.0;
    // A chord spanning an angle t departs from the curve by r * (1 - cos(t / 2)), solved here for
    // t. Radius 100 gives about 0.0632 radians, so a full turn takes 100 chords; smaller radii run
    // into the 5 degree cap.
    if (radius > kSagitta)
        step = std::min(step, 2.0 * std::acos(1.0 - kSagitta / radius));
    step = std::max(step, GEO_TWO_PI / 720.0);
    return std::max(1, static_cast<int>(std::ceil(turn / step)));
}
