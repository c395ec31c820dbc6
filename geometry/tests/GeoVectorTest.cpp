/*
 * Checks the small vector routines: unit vectors, perpendiculars, reflections, offsets, and the
 * tests for side, order and coincidence. Results are written through a pointer that may also be an
 * input for the routines tested that way. Many comparisons are exact, since the inputs were chosen
 * so that the arithmetic does not round. The remaining checks fix what happens on ties, zero
 * vectors and points lying on a line.
 */
#include "geometry/GeoVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kVectorTol = 1e-12;

TEST(GeoVectorTest, NormalizeReturnsLengthAndTakesZeroAsXAxis)
{
    double v[2] = {3.0, 4.0}, u[2];
    EXPECT_DOUBLE_EQ(GeoNormalize(v, u), 5.0);
    EXPECT_NEAR(u[0], 0.6, kVectorTol);
    EXPECT_NEAR(u[1], 0.8, kVectorTol);

    double z[2] = {0.0, 0.0};
    // A zero vector has no direction; the x axis takes its place, and the returned length of 0 is
    // the only sign of it.
    EXPECT_EQ(GeoNormalize(z, z), 0.0);
    EXPECT_EQ(z[0], 1.0);
    EXPECT_EQ(z[1], 0.0);
}

TEST(GeoVectorTest, PrimitivesAllowTheOutputToBeAnInput)
{
    double v[2] = {1.0, 2.0};
    // (x, y) becomes (-y, x). Storing the new x before reading the old one would give (-2, -2)
    // here.
    GeoPerp(v, v);
    EXPECT_EQ(v[0], -2.0);
    EXPECT_EQ(v[1], 1.0);

    double p[2] = {1.0, 1.0}, q[2] = {3.0, 5.0};
    GeoLinComb(2.0, p, -1.0, q, p);
    EXPECT_EQ(p[0], -1.0);
    EXPECT_EQ(p[1], -3.0);

    // Turning (1, 0) by the unit of 90 degrees.
    double r[2] = {1.0, 0.0}, u[2] = {0.0, 1.0};
    GeoRotateByUnit(r, u, r);
    EXPECT_EQ(r[0], 0.0);
    EXPECT_EQ(r[1], 1.0);
}

TEST(GeoVectorTest, ReflectVectorMirrorsAboutTheDirection)
{
    struct Case {
        double v[2], u[2], want[2];
    } cases[] = {
        {{0.0, 1.0}, {1.0, 0.0}, {0.0, -1.0}},
        {{1.0, 0.0}, {std::sqrt(0.5), std::sqrt(0.5)}, {0.0, 1.0}},
        {{2.0, 3.0}, {0.0, 1.0}, {-2.0, 3.0}},
    };
    for (const Case& c : cases) {
        double out[2];
        // The result is 2 (v . u) u - v for a unit u. In the last row v . u is 3, so (0, 6) - (2,
        // 3) = (-2, 3).
        GeoReflectVector(c.v, c.u, out);
        EXPECT_NEAR(out[0], c.want[0], kVectorTol);
        EXPECT_NEAR(out[1], c.want[1], kVectorTol);
    }
}

TEST(GeoVectorTest, MinAndMaxOnTies)
{
    EXPECT_EQ(GeoMax(2.0, 1.0), 2.0);
    EXPECT_EQ(GeoMax(1.0, 2.0), 2.0);
    EXPECT_EQ(GeoMin(1.0, 2.0), 1.0);
    EXPECT_EQ(GeoMin(2.0, 1.0), 1.0);
    // -0.0 == 0.0: the tie goes to b for both.
    EXPECT_TRUE(std::signbit(GeoMax(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(GeoMin(0.0, -0.0)));
}

TEST(GeoVectorTest, OffsetPointAndPerpBisector)
{
    double p[2] = {1.0, 1.0}, d[2] = {2.0, 0.0}, out[2];
    GeoOffsetPoint(p, d, 3.0, -1.0, out); // p + (3 * -1) * (0, 2)
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], -5.0);

    double a[2] = {0.0, 0.0}, b[2] = {4.0, 0.0}, mid[2], dir[2];
    GeoPerpBisector(a, b, mid, dir);
    EXPECT_EQ(mid[0], 2.0);
    EXPECT_EQ(mid[1], 0.0);
    EXPECT_EQ(dir[0], -0.0);
    EXPECT_EQ(dir[1], 1.0);

    double pt[2], n[2];
    // The point is p + 0.5 * d, and the normal is d turned by 90 degrees without being scaled to
    // length 1.
    GeoPointAndNormal(p, d, 0.5, pt, n);
    EXPECT_EQ(pt[0], 2.0);
    EXPECT_EQ(n[0], 0.0);
    EXPECT_EQ(n[1], 2.0);

    EXPECT_EQ(GeoUnitVectorFromTo(a, b, out), 4.0);
    EXPECT_EQ(out[0], 1.0);
}

TEST(GeoVectorTest, SideSigns)
{
    const double a[2] = {0.0, 0.0}, d[2] = {10.0, 0.0};
    // There is no tolerance: a point 1e-300 off the line already has a side, and only an exact
    // zero gives 0.
    struct Case {
        double p[2];
        double side;
    } cases[] = {
        {{5.0, 1e-300}, 1.0}, {{5.0, -1e-300}, -1.0}, {{5.0, 0.0}, 0.0}, {{-5.0, 0.0}, 0.0}, {{20.0, 3.0}, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeoSideSign(a, d, c.p), c.side) << c.p[0] << "," << c.p[1];
        EXPECT_EQ(GeoCross3(a, d, c.p), c.side);
    }
}

TEST(GeoVectorTest, CircleSideSign)
{
    const double c[2] = {0.0, 0.0};
    const double outside[2] = {3.0, 4.1}, on[2] = {3.0, 4.0}, inside[2] = {3.0, 3.9};
    EXPECT_EQ(GeoCircleSideSign(c, 5.0, outside), 1.0);
    // 3, 4 and 5 square to whole numbers, so the point on the circle compares as exactly equal.
    EXPECT_EQ(GeoCircleSideSign(c, 5.0, on), 0.0);
    EXPECT_EQ(GeoCircleSideSign(c, 5.0, inside), -1.0);
}

TEST(GeoVectorTest, ProjectionWithinIncludesBothEnds)
{
    const double a[2] = {0.0, 0.0}, d[2] = {1.0, 0.0};
    struct Case {
        double x;
        int want;
    } cases[] = {{-0.001, 0}, {0.0, 1}, {5.0, 1}, {10.0, 1}, {10.001, 0}};
    for (const Case& c : cases) {
        const double p[2] = {c.x, 7.0};
        EXPECT_EQ(GeoIsProjectionWithin(a, d, 10.0, p), c.want) << c.x;
    }
}

TEST(GeoVectorTest, IsCcw3CountsFlatAsCounterClockwise)
{
    const double a[2] = {1.0, 0.0}, b[2] = {0.0, 1.0}, c[2] = {-1.0, 0.0}, far[2] = {2.0, 0.0};
    // 1 when the triangle a, c, b turns counter-clockwise.
    EXPECT_EQ(GeoIsCcw3(a, c, b), 1);
    EXPECT_EQ(GeoIsCcw3(a, b, c), 0);
    EXPECT_EQ(GeoIsCcw3(a, far, c), 1);
}

TEST(GeoVectorTest, PointsCoincideIsRelative)
{
    // The tolerance grows with the coordinates: 0.05 counts as equal at 1000, while 0.0003 is
    // already too much at 1. The comparison is strict, so at the origin, where the tolerance is
    // zero, even identical points do not coincide.
    struct Case {
        double p[2], q[2];
        int want;
    } cases[] = {
        {{0.0, 0.0}, {0.0, 0.0}, 0}, // 0 < 0 is false
        {{1000.0, 1000.0}, {1000.05, 1000.0}, 1},
        {{1000.0, 1000.0}, {1000.3, 1000.0}, 0},
        {{1.0, 1.0}, {1.0003, 1.0}, 0},
        {{1.0, 1.0}, {1.0001, 1.0}, 1},
        {{-1000.0, 0.0}, {-1000.0, 0.09}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeoPointsCoincide(c.p, c.q), c.want) << c.q[0] << "," << c.q[1];
}

TEST(GeoVectorTest, NormalTowardsPointsFromThePointAcrossTheLine)
{
    const double a[2] = {0.0, 0.0}, d[2] = {1.0, 0.0};
    const double above[2] = {3.0, 2.0}, below[2] = {3.0, -2.0}, on[2] = {3.0, 0.0};
    double n[2];
    GeoNormalTowards(a, d, above, n);
    EXPECT_EQ(n[0], 0.0);
    EXPECT_EQ(n[1], -1.0);
    GeoNormalTowards(a, d, below, n);
    EXPECT_EQ(n[1], 1.0);
    // For a point on the line neither direction is right, and the result is the zero vector, not a
    // unit one.
    GeoNormalTowards(a, d, on, n);
    EXPECT_EQ(n[0], 0.0);
    EXPECT_EQ(n[1], 0.0);

    // From above, the normal points down: q to its left lies at larger x.
    const double q[2] = {5.0, 2.0};
    EXPECT_EQ(GeoSideOfNormal(a, d, above, q), 1.0);
}

TEST(GeoVectorTest, NotAllSet)
{
    // In these rows 0 comes back when all three numbers are odd and the flag is not zero. The flag
    // is not a bit mask: 9 lacks the bit of value 2, yet the last row expects 0.
    struct Case {
        int a, b, c, flag, want;
    } cases[] = {
        {1, 3, 5, 1, 0}, {1, 3, 5, 0, 1}, {1, 2, 5, 1, 1}, {0, 0, 0, 1, 1}, {-1, 7, 9, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeoNotAllSet(c.a, c.b, c.c, c.flag), c.want);
}

} // namespace
