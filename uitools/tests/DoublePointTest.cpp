/*
 * Exercises a point made of two doubles: its layout, conversions, arithmetic, tolerance tests,
 * polar helpers, rotation, scaling and mirroring. Each test builds its own points and shares only
 * a tolerance constant, so the tests do not depend on order. Values that doubles hold exactly are
 * compared with EXPECT_EQ, while results that pass through a sine, a cosine or a mirror line get
 * some slack. Several methods come in an int and a double form or a point and an array form, and
 * the argument's type alone decides which one a test reaches.
 */
#include "uitools/DoublePoint.h"

#include "uitools/DoubleLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

namespace {

constexpr double kPointTol = 1e-9;

TEST(DoublePointTest, IsTwoPlainDoubles)
{
    // The size leaves no room for padding or a virtual table pointer, so an added field or virtual
    // method stops the build here.
    static_assert(sizeof(CDoublePoint) == 2 * sizeof(double));
    static_assert(std::is_standard_layout_v<CDoublePoint>);
    static_assert(!std::is_polymorphic_v<CDoublePoint>);
    CDoublePoint p;
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    const double a[2] = {3.5, -2.0};
    const CDoublePoint q(a);
    EXPECT_EQ(q, CDoublePoint(3.5, -2.0));
    EXPECT_EQ(CDoublePoint(CPoint(-4, 7)), CDoublePoint(-4.0, 7.0));
}

TEST(DoublePointTest, AssignmentAndOperators)
{
    CDoublePoint p(1.0, 2.0);
    // The result of the assignment initialises r, so assigning an integer point must also yield a
    // value usable as a double point.
    const CDoublePoint r = (p = CPoint(3, 4));
    EXPECT_EQ(r, CDoublePoint(3.0, 4.0));
    const double a[2] = {5.0, 6.0};
    p = a;
    EXPECT_EQ(p, CDoublePoint(5.0, 6.0));
    EXPECT_EQ(p + CDoublePoint(1.0, 1.0), CDoublePoint(6.0, 7.0));
    EXPECT_EQ(p - CDoublePoint(1.0, 1.0), CDoublePoint(4.0, 5.0));
    (p += CDoublePoint(1.0, 0.0)) -= CDoublePoint(0.0, 1.0);
    // From (5, 6), += gives (6, 6) and the chained -= gives (6, 5). If += returned a copy, the
    // subtraction would be lost and y would stay 6.
    EXPECT_EQ(p, CDoublePoint(6.0, 5.0));
    p *= 0.5;
    EXPECT_EQ(p, CDoublePoint(3.0, 2.5));
    EXPECT_NE(p, CDoublePoint(3.0, 2.5000001));
}

TEST(DoublePointTest, SetTruncatesTowardZero)
{
    // cx and cy are the expected integers: -1.7 becomes -1 where floor would give -2, and 2.9
    // becomes 2 where rounding would give 3.
    struct Case {
        double x, y;
        int cx, cy;
    } cases[] = {{-1.7, 2.9, -1, 2}, {1.7, -2.9, 1, -2}, {-0.4, 0.99, 0, 0}, {100.0, -100.0, 100, -100}};
    for (const Case& c : cases) {
        // No case expects 99, so a coordinate that Set left unwritten would show.
        CPoint pt(99, 99);
        CDoublePoint(c.x, c.y).Set(pt);
        EXPECT_EQ(pt.x, c.cx);
        EXPECT_EQ(pt.y, c.cy);
    }
    double a[2];
    // The array form keeps the fraction; only the integer point truncates.
    CDoublePoint(1.5, 2.5).Set(a);
    EXPECT_EQ(a[1], 2.5);
}

TEST(DoublePointTest, IsSameIsASquareWithEdges)
{
    // The tolerance is inclusive and applies to each axis alone: (0.1, -0.1) lies about 0.141 from
    // the origin, yet is the same point at 0.1. With tolerance 0 even 1e-15 differs.
    struct Case {
        double x, y, tol;
        int want;
    } cases[] = {
        {0.0, 0.0, 0.0, 1}, {1e-15, 0.0, 0.0, 0}, {0.1, -0.1, 0.1, 1}, {0.1, 0.1000001, 0.1, 0}, {0.1, 0.1, 0.1, 1},
    };
    const CDoublePoint o(0.0, 0.0);
    for (const Case& c : cases)
        EXPECT_EQ(o.IsSame(CDoublePoint(c.x, c.y), c.tol), c.want) << c.x << "," << c.y << " " << c.tol;
}

TEST(DoublePointTest, ZeroJudgeAndEmpty)
{
    // 1e-10 itself survives and 9e-11 becomes 0, each axis being judged on its own.
    CDoublePoint p(1e-10, 9e-11);
    p.ZeroJudge();
    EXPECT_EQ(p.x, 1e-10);
    EXPECT_EQ(p.y, 0.0);
    // The magnitude counts: a plain "less than 1e-10" test would also wipe out -1e-9.
    CDoublePoint q(-9e-11, -1e-9);
    q.ZeroJudge();
    EXPECT_EQ(q.x, 0.0);
    EXPECT_EQ(q.y, -1e-9);
    // One coordinate other than 0 is enough to make the point not empty.
    EXPECT_FALSE(q.IsEmpty());
    q.Empty();
    EXPECT_TRUE(q.IsEmpty());
}

TEST(DoublePointTest, VectorAndRad)
{
    const CDoublePoint o(2.0, 3.0);
    // Equal points: (1, 0) and 0.
    EXPECT_EQ(o.Vector(o), CDoublePoint(1.0, 0.0));
    EXPECT_EQ(o.Rad(o), 0.0);
    // The tiny cosine of a quarter turn becomes exactly 0.
    const CDoublePoint up = o.Vector(CDoublePoint(2.0, 8.0));
    EXPECT_EQ(up.x, 0.0);
    EXPECT_EQ(up.y, 1.0);
    EXPECT_NEAR(o.Rad(CDoublePoint(1.0, 3.0)), M_PI, kPointTol);
    // The direction is (1, -1). The angle comes back as 7π/4, about 5.498, and not as the -π/4
    // that atan2 would give.
    EXPECT_NEAR(o.Rad(CDoublePoint(3.0, 2.0)), 7 * M_PI / 4, kPointTol);
    EXPECT_DOUBLE_EQ(o.Dist(CDoublePoint(5.0, 7.0)), 5.0);
    const double a[2] = {5.0, 7.0};
    EXPECT_DOUBLE_EQ(o.Dist(a), 5.0);
    CDoublePoint m;
    o.MidPoint(CDoublePoint(4.0, 5.0), m);
    EXPECT_EQ(m, CDoublePoint(3.0, 4.0));
    o.MidPoint(a, m);
    EXPECT_EQ(m, CDoublePoint(3.5, 5.0));
}

TEST(DoublePointTest, RotateByIntegerDegreesUsesTheStoredFactor)
{
    const CDoublePoint c(0.0, 0.0);
    CDoublePoint p(10.0, 0.0);
    // An int angle means degrees and a double means radians, so writing 90.0 here would turn the
    // point by 90 radians.
    p.Rotate(90, c);
    // 90 * 0.017453292 = 1.57079628, a little short of a quarter turn.
    EXPECT_DOUBLE_EQ(p.x, 10.0 * std::cos(1.57079628));
    // The angle falls about 4.68e-8 radians short, which at radius 10 leaves x near 4.68e-7.
    EXPECT_GT(p.x, 4e-7);
    CDoublePoint q(10.0, 0.0);
    q.Rotate(1.5707963267948966, c);
    EXPECT_LT(std::fabs(q.x), 1e-14);
    EXPECT_DOUBLE_EQ(q.y, 10.0);

    CDoublePoint r(3.0, 4.0);
    // 0 and 0.0 reach the degree and the radian form; both must leave the point unchanged, even
    // about a centre away from the origin.
    r.Rotate(0, c);
    r.Rotate(0.0, CDoublePoint(1.0, 1.0));
    EXPECT_EQ(r, CDoublePoint(3.0, 4.0));

    // About another centre, given as an array.
    const double centre[2] = {1.0, 1.0};
    CDoublePoint s(2.0, 1.0);
    s.Rotate(M_PI, centre);
    EXPECT_NEAR(s.x, 0.0, kPointTol);
    EXPECT_NEAR(s.y, 1.0, kPointTol);
    CDoublePoint t(2.0, 1.0);
    // 180 times the stored factor is about 9.4e-8 radians short of π. That moves x by only some
    // 4e-15 but y by about 9.4e-8, more than kPointTol, so only x is checked.
    t.Rotate(180, centre);
    EXPECT_NEAR(t.x, 0.0, kPointTol);
}

TEST(DoublePointTest, ScalingOffsetSwap)
{
    CDoublePoint p(4.0, 6.0);
    // Each coordinate keeps its side of the centre: 2 + (4 - 2) * 0.5 = 3 and 2 + (6 - 2) * 0.5 =
    // 4. Without a centre, the scaling is about the origin.
    p.Scaling(CDoublePoint(2.0, 2.0), 0.5);
    EXPECT_EQ(p, CDoublePoint(3.0, 4.0));
    p.Scaling(3.0);
    EXPECT_EQ(p, CDoublePoint(9.0, 12.0));
    p.Scaling(1.0);
    EXPECT_EQ(p, CDoublePoint(9.0, 12.0));
    const double d[2] = {1.0, -2.0};
    // The three forms add up: (9, 12) becomes (10, 10), then (11, 11), then (10, 11).
    p.Offset(d);
    p.Offset(1.0, 1.0);
    p.Offset(CDoublePoint(-1.0, 0.0));
    EXPECT_EQ(p, CDoublePoint(10.0, 11.0));
    // Without an argument Swap exchanges x and y; with a point it exchanges the two points.
    p.Swap();
    EXPECT_EQ(p, CDoublePoint(11.0, 10.0));
    CDoublePoint q(1.0, 2.0);
    p.Swap(q);
    EXPECT_EQ(p, CDoublePoint(1.0, 2.0));
    EXPECT_EQ(q, CDoublePoint(11.0, 10.0));
    p.Let(7.0, 8.0);
    EXPECT_EQ(p, CDoublePoint(7.0, 8.0));
}

TEST(DoublePointTest, InRectTakesTheRectangleAsStored)
{
    const RECT r{0, 0, 10, 10};
    const RECT reversed{10, 10, 0, 0};
    EXPECT_TRUE(CDoublePoint(5.0, 5.0).InRect(r));
    // The right edge counts as inside, unlike in the Win32 PtInRect, which leaves out the right
    // and bottom edges.
    EXPECT_TRUE(CDoublePoint(10.0, 0.0).InRect(r));
    EXPECT_FALSE(CDoublePoint(10.01, 5.0).InRect(r));
    // With left 10 and right 0 no x can lie between them, so a caller has to order the rectangle
    // first.
    EXPECT_FALSE(CDoublePoint(5.0, 5.0).InRect(reversed));
}

TEST(DoublePointTest, NearTakesTheSecondOnATie)
{
    const CDoublePoint o(0.0, 0.0);
    double d = 0.0;
    // The distances are 5 and 6; the nearer point is returned and its distance is written to d.
    EXPECT_EQ(o.Near(CDoublePoint(3.0, 4.0), CDoublePoint(0.0, 6.0), d), CDoublePoint(3.0, 4.0));
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(o.Near(CDoublePoint(3.0, 4.0), CDoublePoint(-4.0, 3.0), d), CDoublePoint(-4.0, 3.0));
    EXPECT_EQ(d, 5.0);
}

TEST(DoublePointTest, MirrorAcrossALine)
{
    // a and b give the line, p the point and want its image. For the line (1, 0) to (3, 1) and p
    // (0, 4), the foot of the perpendicular is (1.8, 0.4), so the image is (3.6, -3.2).
    struct Case {
        CDoublePoint a, b, p, want;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, {5, -3}},
        {{0, 0}, {10, 0}, {5, -3}, {5, 3}},
        {{0, 0}, {0, 10}, {3, 5}, {-3, 5}},
        {{0, 0}, {0, 10}, {-3, 5}, {3, 5}},
        {{0, 0}, {10, 10}, {0, 2}, {2, 0}},
        {{1, 0}, {3, 1}, {0, 4}, {3.6, -3.2}},
        {{0, 0}, {10, 0}, {5, 0}, {5, 0}},
    };
    for (const Case& c : cases) {
        // Mirror changes the point in place, so a copy is turned over and the messages can still
        // print the original.
        CDoublePoint p = c.p;
        p.Mirror(CDoubleLine(c.a, c.b));
        EXPECT_NEAR(p.x, c.want.x, kPointTol) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(p.y, c.want.y, kPointTol) << c.p.x << "," << c.p.y;
    }
}

} // namespace
