/*
 * Checks the angle routines against values worked out by hand or with the standard library. Most
 * tests run a table of cases through one routine and print the inputs on failure where the table
 * alone would not show them. Results that pass through trigonometry or a square root are compared
 * within a tolerance, while plain sums and sign changes are compared exactly. Angles are in
 * radians and run counter-clockwise from the x axis.
 */
#include "geometry/GeoAngle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTol = 1e-12;

TEST(GeoAngleTest, AngleOfXYByOctant)
{
    struct Case {
        double x, y, want;
    } cases[] = {
        {0.0, 0.0, 0.0},
        {1.0, 0.0, 0.0},
        {2.0, 1.0, std::atan(0.5)},
        {1.0, 1.0, GEO_PI / 4},
        {1.0, 2.0, GEO_HALF_PI - std::atan(0.5)},
        {0.0, 1.0, GEO_HALF_PI},
        {-1.0, 2.0, GEO_HALF_PI + std::atan(0.5)},
        {-1.0, 1.0, 3 * GEO_PI / 4},
        {-2.0, 1.0, GEO_PI - std::atan(0.5)},
        {-1.0, 0.0, GEO_PI},
        {-2.0, -1.0, GEO_PI + std::atan(0.5)},
        {-1.0, -1.0, 5 * GEO_PI / 4},
        {-1.0, -2.0, GEO_THREE_HALF_PI - std::atan(0.5)},
        {0.0, -1.0, GEO_THREE_HALF_PI},
        {1.0, -2.0, GEO_THREE_HALF_PI + std::atan(0.5)},
        {1.0, -1.0, 7 * GEO_PI / 4},
        {2.0, -1.0, GEO_TWO_PI - std::atan(0.5)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GeoAngleOfXY(c.x, c.y), c.want, kTol) << c.x << "," << c.y;
    // Repeated without tolerance: on these axes the result has to be the constant itself.
    EXPECT_EQ(GeoAngleOfXY(0.0, 1.0), GEO_HALF_PI);
    EXPECT_EQ(GeoAngleOfXY(-1.0, 0.0), GEO_PI);
    EXPECT_EQ(GeoAngleOfXY(0.0, -1.0), GEO_THREE_HALF_PI);
}

TEST(GeoAngleTest, AngleOfIsNeverNegative)
{
    // Half-degree steps round the circle, with vectors of length 3 so that unit length is not
    // assumed.
    for (int i = 0; i < 720; ++i) {
        const double a = i * GEO_TWO_PI / 720.0;
        const double v[2] = {std::cos(a) * 3.0, std::sin(a) * 3.0};
        const double got = GeoAngleOf(v);
        EXPECT_GE(got, 0.0);
        // The full turn itself is allowed, because a tiny negative angle plus one turn can round
        // to it.
        EXPECT_LE(got, GEO_TWO_PI);
        // atan2 gives negative angles below the x axis, so one turn is added to match.
        double want = std::atan2(v[1], v[0]);
        if (want < 0)
            want += GEO_TWO_PI;
        // Compares modulo one turn, so that 0 and a full turn count as equal.
        EXPECT_NEAR(std::remainder(got - want, GEO_TWO_PI), 0.0, 1e-12) << i;
    }
}

TEST(GeoAngleTest, AngleBetweenIsCounterClockwise)
{
    const double x[2] = {1.0, 0.0}, y[2] = {0.0, 2.0};
    EXPECT_NEAR(GeoAngleBetween(x, y), GEO_HALF_PI, kTol);
    EXPECT_NEAR(GeoAngleBetween(y, x), GEO_THREE_HALF_PI, kTol);
    EXPECT_EQ(GeoAngleBetween(x, x), 0.0);
}

// An end below its start is raised by one turn: 1.0 to 0.5 becomes 1.0 to about 6.7832. For
// sweeps, a positive turn goes counter-clockwise and the others clockwise, so 5 to 1 gives about
// 2.2832 with turn 1 and -4 with turn 0. Equal angles sweep 0, not a full turn.
TEST(GeoAngleTest, AngleRangeAndSweep)
{
    double s, e;
    GeoAngleRange(1.0, 0.5, &s, &e);
    EXPECT_EQ(s, 1.0);
    EXPECT_EQ(e, 0.5 + GEO_TWO_PI);
    GeoAngleRange(0.5, 1.0, &s, &e);
    EXPECT_EQ(e, 1.0);

    struct Case {
        double from, to;
        int turn;
        double want;
    } cases[] = {
        {5.0, 1.0, 1, 1.0 + GEO_TWO_PI - 5.0},
        {1.0, 5.0, 0, 5.0 - (1.0 + GEO_TWO_PI)},
        {1.0, 5.0, 1, 4.0},
        {5.0, 1.0, 0, -4.0},
        {5.0, 1.0, 2, 1.0 + GEO_TWO_PI - 5.0},
        {1.0, 5.0, -1, 5.0 - (1.0 + GEO_TWO_PI)},
        {2.0, 2.0, 1, 0.0},
        {2.0, 2.0, 0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeoSweepAngle(c.from, c.to, c.turn), c.want) << c.from << "->" << c.to << " " << c.turn;
}

// Sums are brought back from above and below: 7 becomes about 0.7168 and -0.5 about 5.7832.
// Exactly one turn has to come back as 0.
TEST(GeoAngleTest, AddAnglesWrapsIntoOneTurn)
{
    struct Case {
        double a, b, want;
    } cases[] = {
        {6.0, 1.0, std::fmod(7.0, GEO_TWO_PI)},
        {-1.0, 0.5, -0.5 + GEO_TWO_PI},
        {1.0, 2.0, 3.0},
        {GEO_PI, GEO_PI, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GeoAddAngles(c.a, c.b), c.want, kTol);
}

TEST(GeoAngleTest, Bisector)
{
    const double h = std::sqrt(0.5);
    struct Case {
        double a[2], b[2], want[2];
    } cases[] = {
        {{1.0, 0.0}, {0.0, 1.0}, {h, h}},
        // The counter-clockwise angle from a to b exceeds pi: the sum is turned.
        {{0.0, 1.0}, {1.0, 0.0}, {-h, h}},
        // Opposite directions: the normal of a, not normalised.
        {{2.0, 0.0}, {-2.0, 0.0}, {0.0, 2.0}},
    };
    for (const Case& c : cases) {
        double out[2];
        GeoBisector(c.a, c.b, out);
        EXPECT_NEAR(out[0], c.want[0], kTol);
        EXPECT_NEAR(out[1], c.want[1], kTol);
        // The second call writes over its own first input, which must not change the result.
        double a[2] = {c.a[0], c.a[1]};
        GeoBisector(a, c.b, a);
        EXPECT_NEAR(a[0], c.want[0], kTol);
        EXPECT_NEAR(a[1], c.want[1], kTol);
    }
}

// A reversed direction has its sign negated too, so the pair still names the same side of the
// line. In the third row both are reversed, which works only if v is decided by the su passed in
// and not by the one already negated. Parallel directions stay as they are.
TEST(GeoAngleTest, OrientDirectionsUsesTheEntrySigns)
{
    struct Case {
        double u[2], su, v[2], sv;
        double wantU[2], wantSu, wantV[2], wantSv;
    } cases[] = {
        {{1, 0}, 1, {0, 1}, 1, {-1, 0}, -1, {0, 1}, 1},
        {{1, 0}, -1, {0, 1}, -1, {1, 0}, -1, {0, -1}, 1},
        {{1, 0}, -1, {0, 1}, 1, {-1, 0}, 1, {0, -1}, -1},
        {{1, 0}, 1, {0, 1}, -1, {1, 0}, 1, {0, 1}, -1},
        {{1, 0}, 1, {2, 0}, 1, {1, 0}, 1, {2, 0}, 1},
    };
    for (const Case& c : cases) {
        double u[2] = {c.u[0], c.u[1]}, v[2] = {c.v[0], c.v[1]}, su = c.su, sv = c.sv;
        GeoOrientDirections(u, &su, v, &sv);
        EXPECT_EQ(u[0], c.wantU[0]);
        EXPECT_EQ(u[1], c.wantU[1]);
        EXPECT_EQ(su, c.wantSu);
        EXPECT_EQ(v[0], c.wantV[0]);
        EXPECT_EQ(v[1], c.wantV[1]);
        EXPECT_EQ(sv, c.wantSv);
    }
}

TEST(GeoAngleTest, SortCcw)
{
    double u[2] = {0.0, 1.0}, v[2] = {1.0, 0.0};
    GeoSortCcw(u, v);
    EXPECT_EQ(u[0], 1.0);
    EXPECT_EQ(v[1], 1.0);
    // A pair already in order must not be swapped back.
    GeoSortCcw(u, v);
    EXPECT_EQ(u[0], 1.0);
}

} // namespace
