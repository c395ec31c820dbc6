#include "common/TangentCircles.h"

#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

void ExpectPoint(const CDoublePoint& got, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, x, tol);
    EXPECT_NEAR(got.y, y, tol);
}

TEST(TangentCircles, ArcThroughThreePointsIsCounterClockwise)
{
    CDoublePoint c;
    double r = 0, start = -1, sweep = -1;
    ASSERT_EQ(CalcArcFrom3Points({0, 0}, {1, 1}, {2, 0}, c, r, start, sweep), 1);
    ExpectPoint(c, 1, 0);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(start, 0, 1e-12);
    EXPECT_NEAR(sweep, kPi, 1e-12);

    ASSERT_EQ(CalcArcFrom3Points({2, 0}, {1, 1}, {0, 0}, c, r, start, sweep), 1);
    ExpectPoint(c, 1, 0);
    EXPECT_NEAR(std::fmod(start, 2 * kPi), 0, 1e-12);
    EXPECT_NEAR(sweep, kPi, 1e-12);

    // Below the chord: the arc from P1 through P2 to P3 counter-clockwise.
    ASSERT_EQ(CalcArcFrom3Points({0, 0}, {1, -1}, {2, 0}, c, r, start, sweep), 1);
    EXPECT_NEAR(start, kPi, 1e-12);
    EXPECT_NEAR(sweep, kPi, 1e-12);

    EXPECT_EQ(CalcArcFrom3Points({0, 0}, {1, 1}, {2, 2}, c, r, start, sweep), 0);
    EXPECT_EQ(CalcArcFrom3Points({0, 0}, {5e8, 1e-3}, {1e9, 0}, c, r, start, sweep), 0);
}

TEST(TangentCircles, CornerFillet)
{
    CDoubleLine s1, s2;
    CDoublePoint c;
    double start = 0, sweep = 0;
    ASSERT_EQ(CalcCornerFillet({0, 0}, {10, 0}, {10, 10}, 2, s1, s2, c, start, sweep), 1);
    ExpectPoint(c, 8, 2);
    ExpectPoint(s1.m_ptStart, 0, 0);
    ExpectPoint(s1.m_ptEnd, 8, 0);
    ExpectPoint(s2.m_ptStart, 10, 2);
    ExpectPoint(s2.m_ptEnd, 10, 10);
    EXPECT_NEAR(start, 3 * kPi / 2, 1e-9);
    EXPECT_NEAR(sweep, kPi / 2, 1e-9);

    // The mirrored, clockwise corner.
    ASSERT_EQ(CalcCornerFillet({0, 0}, {10, 0}, {10, -10}, 2, s1, s2, c, start, sweep), 1);
    ExpectPoint(c, 8, -2);
    EXPECT_NEAR(start, 0, 1e-9);
    EXPECT_NEAR(sweep, kPi / 2, 1e-9);

    // Straight on, and turning straight back.
    EXPECT_EQ(CalcCornerFillet({0, 0}, {10, 0}, {20, 0}, 2, s1, s2, c, start, sweep), 0);
    EXPECT_EQ(CalcCornerFillet({0, 0}, {10, 0}, {0, 0}, 2, s1, s2, c, start, sweep), 0);

    // A radius longer than a leg does not fit: its tangent point would lie
    // beyond the leg.
    EXPECT_EQ(CalcCornerFillet({0, 0}, {10, 0}, {10, 100}, 25, s1, s2, c, start, sweep), 0);
    EXPECT_EQ(CalcCornerFillet({0, 0}, {100, 0}, {100, 10}, 25, s1, s2, c, start, sweep), 0);
    EXPECT_EQ(CalcCornerFillet({0, 0}, {100, 0}, {100, 25}, 25, s1, s2, c, start, sweep), 1) << "just fits";
}

TEST(TangentCircles, CircleOfRadiusTouchingTwoLines)
{
    const CDoubleLine x({0, 0}, {1, 0}), y({0, 0}, {0, 1});
    struct Case { CDoublePoint ref; int want; double cx, cy; };
    const Case cases[] = {
        {{3, 4}, 1, 2, 2}, {{-3, 4}, 1, -2, 2}, {{-3, -4}, 1, -2, -2}, {{3, -4}, 1, 2, -2},
        {{3, 0.05}, 0, 0, 0}, {{0.05, 3}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CDoublePoint centre(99, 99);
        ASSERT_EQ(CalcCircleTouching2Lines(x, y, 2, c.ref, centre), c.want) << c.ref.x << "," << c.ref.y;
        if (c.want)
            ExpectPoint(centre, c.cx, c.cy);
    }
    CDoublePoint centre;
    EXPECT_EQ(CalcCircleTouching2Lines(x, CDoubleLine({0, 5}, {10, 5}), 2, {3, 2}, centre), 0);
}

TEST(TangentCircles, IncircleOfThreeLines)
{
    // The triangle (0,0), (4,0), (0,3): incircle of radius 1 about (1,1).
    const CDoubleLine a({0, 0}, {4, 0}), b({4, 0}, {0, 3}), c({0, 3}, {0, 0});
    CDoublePoint centre;
    const double r = CalcCircleTouching3Lines(a, b, c, {1, 0.9}, centre);
    EXPECT_NEAR(r, 1, 1e-9);
    ExpectPoint(centre, 1, 1);
    // Two parallel lines and a cross line: the circle between the parallels.
    const CDoubleLine top({0, 4}, {10, 4}), cross({5, -10}, {5, 10});
    const double r2 = CalcCircleTouching3Lines(a, top, cross, {6, 2}, centre);
    EXPECT_NEAR(r2, 2, 1e-9);
    ExpectPoint(centre, 7, 2);
}

TEST(TangentCircles, CircleThroughOrNearAPoint)
{
    CDoublePoint centre;
    // Circle about (10, 0) of radius 4; P at the origin, reference on P's side.
    EXPECT_NEAR(CalcCircleTouchingCircleAtPoint({10, 0}, 4, {0, 0}, {5, 1}, 0, centre), 3, 1e-9);
    ExpectPoint(centre, 3, 0);
    // Reference beyond the centre: the far point of the circle.
    EXPECT_NEAR(CalcCircleTouchingCircleAtPoint({10, 0}, 4, {0, 0}, {15, 1}, 0, centre), 7, 1e-9);
    ExpectPoint(centre, 7, 0);
    EXPECT_NEAR(CalcCircleTouchingCircleAtPoint({10, 0}, 4, {0, 0}, {5, 1}, 2, centre), 2, 1e-9);
    ExpectPoint(centre, 4, 0);
    centre.Let(42, 42);
    EXPECT_EQ(CalcCircleTouchingCircleAtPoint({10, 0}, 10, {0, 0}, {5, 1}, 0, centre), 0);
    ExpectPoint(centre, 42, 42);

    const CDoubleLine ground({-10, 0}, {10, 0});
    EXPECT_NEAR(CalcCircleTouchingLineAtPoint(ground, {3, 6}, 0, centre), 3, 1e-9);
    ExpectPoint(centre, 3, 3);
    EXPECT_NEAR(CalcCircleTouchingLineAtPoint(ground, {3, 6}, 1.5, centre), 1.5, 1e-9);
    ExpectPoint(centre, 3, 1.5);
    // A point on the line: no circle, and the centre is the foot, not a stray value.
    centre.Let(42, 42);
    EXPECT_EQ(CalcCircleTouchingLineAtPoint(ground, {3, 0}, 0, centre), 0);
    ExpectPoint(centre, 3, 0);
}

TEST(TangentCircles, CirclesTouchingCircles)
{
    CDoublePoint centre;
    // Two circles of radius 1 at (0,0) and (6,0); a circle of radius 2 between them above.
    ASSERT_EQ(CalcCircleTouching2Circles({0, 0}, 1, {6, 0}, 1, {3, 2}, 3, {}, {}, centre), 1);
    EXPECT_NEAR(centre.Dist(CDoublePoint(0, 0)), 4, 1e-9);
    EXPECT_NEAR(centre.Dist(CDoublePoint(6, 0)), 4, 1e-9);
    EXPECT_GT(centre.y, 0);

    // A circle of radius 1 about (0, 3) and the x axis: radius 1.5 touching both, on the clicked side.
    const CDoubleLine ground({-10, 0}, {10, 0});
    ASSERT_EQ(CalcCircleTouchingCircleAndLine({0, 3}, 1, ground, {2, 1}, 1.5, {}, centre), 1);
    ExpectPoint(centre, 2, 1.5);
    ASSERT_EQ(CalcCircleTouchingCircleAndLine({0, 3}, 1, ground, {-2, 1}, 1.5, {}, centre), 1);
    ExpectPoint(centre, -2, 1.5);

    // A circle touching three unit circles from outside.
    const double r = CalcCircleTouching3Circles({-4, 0}, 1, {0, 4}, 1, {4, 0}, 1, {0, 0.5}, centre);
    ASSERT_GT(r, 0);
    EXPECT_NEAR(centre.Dist(CDoublePoint(-4, 0)), r + 1, 1e-6);
    EXPECT_NEAR(centre.Dist(CDoublePoint(0, 4)), r + 1, 1e-6);
    EXPECT_NEAR(centre.Dist(CDoublePoint(4, 0)), r + 1, 1e-6);
}

} // namespace
