/*
 * Checks circle and segment crossings, arcs clipped by a second circle, angle rounding, point
 * sorting and some small number helpers against results worked out by hand. Points are plain
 * double pairs, and results go into arrays that the caller supplies, with the returned count
 * telling how many are filled. The arc and axis functions take radians, while the normalizing,
 * snapping and truncating ones take degrees.
 */
#include "common/CircleCuts.h"

#include "uitools/DoublePoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
// A factor from degrees to radians; dividing by it turns a start angle back into degrees for the
// failure messages.
constexpr double kDeg = kPi / 180.0;

TEST(CircleCuts, CircleCrossesSegment)
{
    const double c[2] = {0, 0};
    double a[2] = {}, b[2] = {};
    const double s1[2] = {-10, 3}, s2[2] = {10, 3};
    // The line y = 3 cuts a circle of radius 5 at x = +-sqrt(25 - 9) = +-4. The checks use min and
    // max so that they don't depend on which crossing comes first.
    ASSERT_EQ(CrossCircleWithSegment(c, 5, s1, s2, a, b), 2);
    EXPECT_NEAR(std::min(a[0], b[0]), -4, 1e-9);
    EXPECT_NEAR(std::max(a[0], b[0]), 4, 1e-9);
    EXPECT_NEAR(a[1], 3, 1e-9);
    EXPECT_NEAR(b[1], 3, 1e-9);

    const double t1[2] = {-10, 5}, t2[2] = {10, 5};
    // A tangent touches at one point, so the count is 1 and the point is in the first output.
    ASSERT_EQ(CrossCircleWithSegment(c, 5, t1, t2, a, b), 1);
    EXPECT_NEAR(a[0], 0, 1e-9);
    EXPECT_NEAR(a[1], 5, 1e-9);

    const double m1[2] = {6, 3}, m2[2] = {10, 3};
    // The endless line would cross at x = +-4, but this segment begins at x = 6, and crossings
    // beyond its ends don't count.
    EXPECT_EQ(CrossCircleWithSegment(c, 5, m1, m2, a, b), 0);
    const double f1[2] = {-10, 6}, f2[2] = {10, 6};
    EXPECT_EQ(CrossCircleWithSegment(c, 5, f1, f2, a, b), 0);
    // Through the centre; only one end reaches the circle.
    const double v1[2] = {0, 0}, v2[2] = {0, 10};
    ASSERT_EQ(CrossCircleWithSegment(c, 5, v1, v2, a, b), 1);
    EXPECT_NEAR(a[0], 0, 1e-9);
    EXPECT_NEAR(a[1], 5, 1e-9);

    const double inside[2] = {3, 4}, out[2] = {3, 4.1};
    // (3, 4) lies exactly 5 from the centre, and a point on the circle is not outside it.
    EXPECT_EQ(IsOutsideRadius(c, 5, inside), 0);
    EXPECT_EQ(IsOutsideRadius(c, 5, out), 1);
}

TEST(CircleCuts, ArcInsideCircleFacesTheOtherCentre)
{
    // Circle 2 at the origin, radius 10; circle 1 to its right.
    const double c1[2] = {10, 0}, c2[2] = {0, 0};
    double se[2] = {};
    // The circles meet at x = 5, where the cosine is 5 / 10, thus at 60 and 300 degrees. The arc
    // runs anticlockwise from se[0] to se[1]; here it passes through 0, so its start is the larger
    // number.
    ASSERT_EQ(GetArcInsideCircle(c1, 10, c2, 10, se), 1);
    EXPECT_NEAR(se[0], 300 * kDeg, 1e-9);
    EXPECT_NEAR(se[1], 60 * kDeg, 1e-9);
    // And to its left: the arc from 120 to 240 degrees.
    const double left[2] = {-10, 0};
    ASSERT_EQ(GetArcInsideCircle(left, 10, c2, 10, se), 1);
    EXPECT_NEAR(se[0], 120 * kDeg, 1e-9);
    EXPECT_NEAR(se[1], 240 * kDeg, 1e-9);
    const double far[2] = {100, 0};
    // The centres are 100 apart and the radii add up to only 20, so the circles don't meet and
    // there is no arc.
    EXPECT_EQ(GetArcInsideCircle(far, 10, c2, 10, se), 0);
}

TEST(CircleCuts, ArcClippedToCircle)
{
    const double c1[2] = {10, 0}, c2[2] = {0, 0};
    // p holds a start and an end angle for each expected piece. An arc from 200 with a sweep of
    // 220 ends at 420, so it holds all of 300 to 60 as one piece. An arc from 30 to 330 enters
    // that range at both ends and gives two. In the last case 59.5 to 60 is dropped, but 300 to
    // 310 remains, so tooShort stays 0.
    struct Case { double start, sweep; int want; double p[4]; int tooShort; };
    // Circle 1 covers 300..60 degrees of circle 2.
    const Case cases[] = {
        {0, 90 * kDeg, 1, {0, 60 * kDeg}, 0},                       // only e on the arc
        {270 * kDeg, 60 * kDeg, 1, {300 * kDeg, 330 * kDeg}, 0},    // only s on the arc
        {200 * kDeg, 220 * kDeg, 1, {300 * kDeg, 60 * kDeg}, 0},    // both: one piece
        {30 * kDeg, 300 * kDeg, 2, {30 * kDeg, 60 * kDeg, 300 * kDeg, 330 * kDeg}, 0}, // both: two pieces
        {90 * kDeg, 90 * kDeg, 0, {}, 0},                           // neither
        {59.1 * kDeg, 90 * kDeg, 0, {}, 1},                         // a piece of 0.9 degrees
        {58.99 * kDeg, 90 * kDeg, 1, {58.99 * kDeg, 60 * kDeg}, 0}, // a piece of just over 1 degree
        {59.5 * kDeg, 250.5 * kDeg, 1, {300 * kDeg, 310 * kDeg}, 0}, // first of two too short
    };
    for (const auto& c : cases) {
        double out[4] = {};
        // Starting from -1 shows that the call writes the flag in every case, also when it returns
        // no piece.
        int tooShort = -1;
        const int n = ClipArcToCircle(c1, 10, c2, 10, c.start, c.sweep, out, &tooShort);
        ASSERT_EQ(n, c.want) << c.start / kDeg;
        EXPECT_EQ(tooShort, c.tooShort) << c.start / kDeg;
        // Only the 2n angles of the returned pieces are compared. Adding two turns before fmod
        // lets angles match that differ by whole turns, such as -60 and 300 degrees.
        for (int i = 0; i < 2 * n; ++i)
            EXPECT_NEAR(std::fmod(out[i] + 4 * kPi, 2 * kPi), std::fmod(c.p[i] + 4 * kPi, 2 * kPi), 1e-9)
                << c.start / kDeg << " #" << i;
    }
}

TEST(CircleCuts, DegreesAndAxisClasses)
{
    struct Case { double in, want; };
    // Results lie from 0 up to but not including 360, and a value as close below a full turn as
    // 359.9995 becomes 0.
    for (const Case& c : {Case{-90, 270}, Case{720, 0}, Case{359.9995, 0}, Case{360, 0}, Case{45, 45}})
        EXPECT_NEAR(NormalizeDegrees360(c.in), c.want, 1e-12) << c.in;
    // The comparison is exact because a snapped angle must be the right angle itself. 89.9 is too
    // far away and comes back unchanged.
    for (const Case& c : {Case{90.00005, 90}, Case{359.99995, 0}, Case{89.9, 89.9}, Case{-0.00001, 0}})
        EXPECT_EQ(SnapRightAngleDegrees(c.in), c.want) << c.in;
    // Whole degrees for drawing: half up at one decimal, then cut.
    struct Whole { double in; int want; };
    // 89.96 rounds to 90.0 and gives 90, while 89.94 rounds to 89.9 and is cut to 89. 359.95 gives
    // 360, so a full turn is not wrapped to 0 here. A huge value and a NaN give 0.
    for (const Whole& c : {Whole{89.96, 90}, Whole{89.94, 89}, Whole{0.04, 0}, Whole{359.95, 360},
                           Whole{-0.04, 0}, Whole{1e12, 0}, Whole{std::nan(""), 0}})
        EXPECT_EQ(TruncateAngleToDegrees(c.in), c.want) << c.in;
    EXPECT_EQ(NormalizeDegrees360(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_LT(NormalizeDegrees360(1e20), 360.0);
    struct Axis { double rad; int want; };
    // 1 stands for a horizontal direction, 2 for a vertical one and 0 for neither. An error of
    // 1e-7 radians is still accepted.
    for (const Axis& c : {Axis{0, 1}, Axis{kPi, 1}, Axis{2 * kPi, 1}, Axis{kPi / 2, 2}, Axis{3 * kPi / 2, 2},
                          Axis{kPi / 4, 0}, Axis{kPi / 2 + 1e-7, 2}})
        EXPECT_EQ(ClassifyAxisAngle(c.rad), c.want) << c.rad;
}

TEST(CircleCuts, SortIsStableBothWays)
{
    double pts[] = {3, 1, 1, 2, 3, 0, 2, 5};
    // The third argument picks x as the key and the fourth the rising order. (3, 1) and (3, 0)
    // have equal keys and must keep their order.
    SortPointArray(pts, 4, 0, 0);
    const double asc[] = {1, 2, 2, 5, 3, 1, 3, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pts[i], asc[i]) << i;
    // This sorts the array left by the first call, now by y from high to low: 5, 2, 1, 0.
    SortPointArray(pts, 4, 1, 1);
    const double descY[] = {2, 5, 1, 2, 3, 1, 3, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pts[i], descY[i]) << i;
    SortPointArray(pts, 0, 0, 0);
}

TEST(CircleCuts, SmallNumbers)
{
    const double c[2] = {0, 0}, none[2] = {0, 0}, o[2] = {0, 0}, s[2] = {0, 0};
    // Angle 0 on a radius of 10 is (10, 0); a quarter turn makes it (0, 10) and the factor 2 makes
    // it (0, 20). All the reference points are the origin, so they add no shift.
    const CDoublePoint p = CirclePointTransformed(c, 10, 0, none, kPi / 2, o, 2, s);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 20, 1e-9);
    // The result is the second scale divided by the first: 0.01 / 0.02 = 0.5 and 2 / 0.02 = 100. A
    // plain number is accepted as well as a fraction.
    EXPECT_DOUBLE_EQ(ScaleRatio(L"1/50", L"1/100"), 0.5);
    EXPECT_DOUBLE_EQ(ScaleRatio(L"1/50", L"2"), 100);
    // The remainder takes the sign of the dividend, and a divisor of 0 gives 0 instead of a
    // division error.
    EXPECT_EQ(Modulo(-7, 3), -1);
    EXPECT_EQ(Modulo(7, 0), 0);
    // In C++ -3 % 2 is -1, so a comparison with 1 alone would miss negative odd numbers.
    EXPECT_EQ(IsOdd(-3), 1);
    EXPECT_EQ(IsOdd(4), 0);
}

} // namespace
