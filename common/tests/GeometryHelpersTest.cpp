/*
 * Tests the small geometry functions for tolerances, angles, distances, outlines, regions, arcs
 * and clipping. Most cases sit on or next to a limit, because the functions differ in whether the
 * limit itself counts. Results that come back as regions or point arrays belong to the caller and
 * are held in unique_ptrs. Integer outlines are compared with a slack of one unit, and most
 * floating-point results with a tiny tolerance.
 */
#include "common/GeometryHelpers.h"

#include "platform/gdi/Rgn.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kHalfTurn = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

TEST(GeometryHelpers, NamedTolerancesDifferAtTheirEdges)
{
    // A function pointer per row lets one loop try each tolerance just inside and at its limit.
    struct Case { int (*fn)(double, double); double a, b; int want; };
    const Case cases[] = {
        {IsNearWithin1, 0, 1, 0},         {IsNearWithin1, 0, 0.999, 1},
        {IsNearWithinHundredth, 0, 0.01, 0}, {IsNearWithinHundredth, 0, 0.009, 1},
        {IsNearlyEqual, 1, 1.00001, 0},   {IsNearlyEqual, 1, 1.000001, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fn(c.a, c.b), c.want) << c.a << " " << c.b;
    // Here the limit itself still counts as near, unlike in IsNearWithin1, where a difference of
    // exactly 1 is refused.
    EXPECT_EQ(IsNearWithin(0, 1, 1), 1);
    EXPECT_EQ(IsNearWithin(0, 1.5, 1), 0);
}

TEST(GeometryHelpers, AngleNormalisers)
{
    // A full turn in radians stays as it is, so that range is closed at both ends.
    // NormalizeDegrees turns 360 into 0, and NormalizeRadiansPi turns a half turn into 0.
    EXPECT_EQ(NormalizeRadians(kTwoPi), kTwoPi);
    EXPECT_DOUBLE_EQ(NormalizeRadians(-0.5), 5.783185307179586);
    EXPECT_DOUBLE_EQ(NormalizeRadians(3 * kTwoPi + 1.0), 1.0);
    EXPECT_EQ(NormalizeDegrees(360), 0);
    EXPECT_EQ(NormalizeDegrees(-30), 330);
    EXPECT_EQ(NormalizeRadiansPi(kHalfTurn), 0);
    EXPECT_DOUBLE_EQ(NormalizeRadiansPi(-kHalfTurn / 4), 3 * kHalfTurn / 4);
    // Values no whole turn can step through still come back in range.
    for (double v : {1e300, -1e300, double(INFINITY), -double(INFINITY)}) {
        // Near 1e300 neighbouring doubles lie far more than a turn apart, so adding or subtracting
        // one turn changes nothing; a plain stepping loop would never end.
        const double r = NormalizeRadians(v);
        EXPECT_TRUE(r >= 0 && r <= kTwoPi) << v;
        const double d = NormalizeDegrees(v);
        EXPECT_TRUE(d >= 0 && d < 360) << v;
    }
}

TEST(GeometryHelpers, AngleRangeExcludesStartIncludesEnd)
{
    struct Case { double x, s, t; int want; };
    // A start above the end means the range passes through zero: from 6.0 to 1.0 it holds 0.5 but
    // not 3.0. Equal ends stand for the whole circle, so 4.0 lies in 1.0..1.0. The angle is
    // normalised first, which makes -2 pi + 1.5 count as 1.5.
    const Case cases[] = {
        {0.5, 6.0, 1.0, 1}, {3.0, 6.0, 1.0, 0}, {6.0, 6.0, 1.0, 0},
        {1.0, 1.0, 2.0, 0}, {2.0, 1.0, 2.0, 1}, {1.5, 1.0, 2.0, 1},
        {4.0, 1.0, 1.0, 1}, {-kTwoPi + 1.5, 1.0, 2.0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAngleInRange(c.x, c.s, c.t), c.want) << c.x << " in " << c.s << ".." << c.t;
}

TEST(GeometryHelpers, PointLineDistanceAndSpan)
{
    const double a[2] = {0, 0}, b[2] = {10, 0};
    double angle = -1;
    const double p[2] = {0, 5};
    EXPECT_DOUBLE_EQ(PointLineDistanceXY(p, a, b, &angle), 5);
    // The angle points from the line towards the point: a quarter turn for a point above it, three
    // quarters for one below. A point on the line has no direction and gets 0.
    EXPECT_DOUBLE_EQ(angle, kHalfTurn / 2);
    const double below[2] = {3, -2};
    EXPECT_DOUBLE_EQ(PointLineDistance(CDoublePoint(below), CDoublePoint(a), CDoublePoint(b), &angle), 2);
    EXPECT_DOUBLE_EQ(angle, 3 * kHalfTurn / 2);
    const double on[2] = {7, 0};
    EXPECT_EQ(PointLineDistanceXY(on, a, b, &angle), 0);
    EXPECT_EQ(angle, 0);
    // A degenerate line.
    EXPECT_EQ(PointLineDistanceXY(p, a, a, &angle), 0);

    // Only the axis along which the segment is longer is tested. (0,0)-(10,1) runs mostly along x,
    // so (5, 100) is within its span and (11, 0) is not; the steep segment to (1, 10) tests y
    // alone, and its end at 10 counts.
    const double s1[2] = {0, 0}, s2[2] = {10, 1}, far[2] = {5, 100}, beyond[2] = {11, 0};
    EXPECT_EQ(IsWithinSegmentSpan(s1, s2, far), 1);
    EXPECT_EQ(IsWithinSegmentSpan(s1, s2, beyond), 0);
    const double v2[2] = {1, 10}, side[2] = {100, 10};
    EXPECT_EQ(IsWithinSegmentSpan(s1, v2, side), 1);

    EXPECT_EQ(SquaredDistanceInt(1, 2, 4, 6), 25);
    EXPECT_DOUBLE_EQ(DistanceOfPoints(CPoint(1, 2), CPoint(4, 6)), 5);
    EXPECT_EQ(AbsValue(-2.5), 2.5);
}

TEST(GeometryHelpers, LineOutlineIsABandAroundTheSegment)
{
    POINT out[4];
    ASSERT_EQ(MakeLineOutlinePoints(CPoint(0, 0), CPoint(10, 0), out, 2), 4);
    // The width 2 goes to both sides and also past both ends, so a segment from x = 0 to 10 gives
    // a band from -2 to 12.
    const POINT want[4] = {{-2, 2}, {-2, -2}, {12, -2}, {12, 2}};
    for (int i = 0; i < 4; ++i) {
        // Truncation toward zero may take one unit off a coordinate.
        EXPECT_LE(std::abs(out[i].x - want[i].x), 1) << i;
        EXPECT_LE(std::abs(out[i].y - want[i].y), 1) << i;
        // Truncation can only pull a corner towards zero, so none may lie outside the exact band.
        EXPECT_LE(std::abs(out[i].x), 12) << i;
        EXPECT_LE(std::abs(out[i].y), 2) << i;
    }
    // A vertical segment: the band lies across x.
    ASSERT_EQ(MakeLineOutlinePoints(CPoint(5, 0), CPoint(5, 20), out, 3), 4);
    for (const POINT& c : out) {
        EXPECT_LE(std::abs(std::abs(c.x - 5) - 3), 1);
        EXPECT_TRUE(std::abs(c.y + 3) <= 1 || std::abs(c.y - 23) <= 1) << c.y;
    }
}

TEST(GeometryHelpers, CircleRegionDiscOrRing)
{
    // Small radius: a full disc of radius r + w even when not filled.
    std::unique_ptr<CRgn> small(CreateCircleRegion(50, 50, 2, 3, 0));
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->PtInRegion(50, 50));
    EXPECT_TRUE(small->PtInRegion(53, 50));
    EXPECT_FALSE(small->PtInRegion(57, 50));

    // At radius 20 the unfilled shape is a ring: the centre is open, while a point on the radius
    // is covered. The last argument set to 1 fills it.
    std::unique_ptr<CRgn> ring(CreateCircleRegion(100, 100, 20, 2, 0));
    EXPECT_FALSE(ring->PtInRegion(100, 100));
    EXPECT_TRUE(ring->PtInRegion(120, 100));
    EXPECT_FALSE(ring->PtInRegion(130, 100));

    std::unique_ptr<CRgn> disc(CreateCircleRegion(100, 100, 20, 2, 1));
    EXPECT_TRUE(disc->PtInRegion(100, 100));
}

TEST(GeometryHelpers, ArcPointArray)
{
    const double centre[2] = {0, 0};
    double first[2] = {};
    int count = -1;
    // The array holds x and y in turn, so point i is at 2i and 2i + 1, and the last point starts
    // at 2 * count - 2. It is released with delete[].
    std::unique_ptr<double[]> pts(MakeArcPointArray(centre, 10, 0, kHalfTurn / 2, first, &count, kHalfTurn / 8));
    ASSERT_TRUE(pts);
    ASSERT_GT(count, 0);
    EXPECT_NEAR(first[0], 10, 1e-9);
    EXPECT_NEAR(first[1], 0, 1e-9);
    EXPECT_NEAR(pts[2 * count - 2], 0, 1e-9);
    EXPECT_NEAR(pts[2 * count - 1], 10, 1e-9);
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(std::hypot(pts[2 * i], pts[2 * i + 1]), 10, 1e-9);

    // More points than the buffer holds.
    count = -1;
    // A full circle in steps of 0.001 needs about 6283 points. The call then returns null and sets
    // the count to 0; the -1 set before shows that the count is really written.
    double* none = MakeArcPointArrayOf(CDoublePoint(0, 0), 10, 0, kTwoPi, first, &count, 0.001);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(count, 0);
}

TEST(GeometryHelpers, SegmentClipping)
{
    CDoubleRect rect(0, 0, 100, 50);
    struct Case { CDoublePoint p1, p2; int want; CDoublePoint w1, w2; };
    // In the last row the line reaches x = -1 only at y of about -15, already beyond the top limit
    // of -1, so it misses the rectangle although neither outside test alone excludes both ends.
    const Case cases[] = {
        {{10, 10}, {20, 20}, 1, {10, 10}, {20, 20}},       // inside
        {{-50, 10}, {150, 10}, 1, {-1, 10}, {100, 10}},    // left lowered by 1 only
        {{10, -50}, {10, 80}, 1, {10, -1}, {10, 50}},      // top lowered by 1 only
        {{-10, -10}, {-5, 80}, 0, {}, {}},                 // both left
        {{-10, 2}, {150, -300}, 0, {}, {}},               // left to beyond top-right, missing
    };
    for (const auto& c : cases) {
        CDoublePoint a = c.p1, b = c.p2;
        ASSERT_EQ(ClipDoubleSegmentToRect(rect, a, b), c.want) << c.p1.x << "," << c.p1.y;
        if (c.want == 1) {
            EXPECT_NEAR(a.x, c.w1.x, 1e-9);
            EXPECT_NEAR(a.y, c.w1.y, 1e-9);
            EXPECT_NEAR(b.x, c.w2.x, 1e-9);
            EXPECT_NEAR(b.y, c.w2.y, 1e-9);
        } else {
            // A rejected segment must come back unchanged, because the points are passed by
            // reference and the caller may still use them.
            EXPECT_EQ(a, c.p1);
            EXPECT_EQ(b, c.p2);
        }
    }
    CPoint p1(-50, 10), p2(150, 10);
    EXPECT_EQ(ClipSegmentToRect(CRect(0, 0, 100, 50), p1, p2), 1);
    EXPECT_EQ(p1.x, -1);
    EXPECT_EQ(p2.x, 100);
    // Both ends lie left of the rectangle, so the integer version also rejects the segment and
    // leaves its points alone.
    CPoint q1(-50, -50), q2(-40, 200);
    EXPECT_EQ(ClipSegmentToRect(CRect(0, 0, 100, 50), q1, q2), 0);
    EXPECT_EQ(q1.x, -50);
}

TEST(GeometryHelpers, Swaps)
{
    double a = 1, b = 2;
    SwapDoubles(&a, &b);
    EXPECT_EQ(a, 2);
    int16_t s = 3, t = 4;
    SwapShorts(&s, &t);
    EXPECT_EQ(s, 4);
    POINT p{1, 2}, q{3, 4};
    SwapIntPoints(&p, &q);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    CDoublePoint u(1, 2), v(3, 4);
    SwapDoublePoints(&u, &v);
    EXPECT_EQ(u, CDoublePoint(3, 4));
}

} // namespace
