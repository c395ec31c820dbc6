/*
 * Exercises a rectangle held as two corners, (x1, y1) and (x2, y2), that may be stored in either
 * order. Sizes, named corners and containment answer as if the corners were ordered, offsetting
 * and scaling keep the stored order, and normalising or inflating leaves them ordered. The later
 * tests set rectangles against points, other rectangles and polygons, often with a reversed copy
 * or with the roles exchanged, to show that the stored order does not change the answer.
 */
#include "uitools/DoubleRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

namespace {

// Used only for corners turned by a sine and cosine; the other comparisons are exact or use
// EXPECT_DOUBLE_EQ.
constexpr double kRectTol = 1e-9;

TEST(DoubleRectTest, StaysAsGivenUntilNormalised)
{
    static_assert(sizeof(CDoubleRect) == 4 * sizeof(double));
    static_assert(!std::is_polymorphic_v<CDoubleRect>);
    // Reversed on both axes. Top means the smaller y, so the top left corner is (0, 5) although x1
    // is 10 and y1 is 20.
    CDoubleRect r(10, 20, 0, 5);
    EXPECT_EQ(r.TopLeft(), CDoublePoint(0, 5));
    EXPECT_EQ(r.TopRight(), CDoublePoint(10, 5));
    EXPECT_EQ(r.BottomLeft(), CDoublePoint(0, 20));
    EXPECT_EQ(r.BottomRight(), CDoublePoint(10, 20));
    EXPECT_EQ(r.Width(), 10.0);
    EXPECT_EQ(r.Height(), 15.0);
    EXPECT_EQ(r.Size(), CDoublePoint(10, 15));
    EXPECT_EQ(r.CenterPoint(), CDoublePoint(5, 12.5));
    EXPECT_EQ(r.TopMid(), CDoublePoint(5, 5));
    EXPECT_EQ(r.BottomMid(), CDoublePoint(5, 20));
    EXPECT_EQ(r.LeftMid(), CDoublePoint(0, 12.5));
    EXPECT_EQ(r.RightMid(), CDoublePoint(10, 12.5));

    // Offset and Scaling keep the order.
    r.Offset(CDoublePoint(1, 1));
    // The offset gives (11, 21, 1, 6) and doubling about the origin gives (22, 42, 2, 12), with x1
    // still the larger.
    r.Scaling(CDoublePoint(0, 0), 2.0);
    EXPECT_EQ(r.x1, 22.0);
    EXPECT_EQ(r.y1, 42.0);
    EXPECT_EQ(r.x2, 2.0);
    EXPECT_EQ(r.y2, 12.0);

    CDoubleRect n(10, 20, 0, 5);
    n.NormalizeRect();
    EXPECT_EQ(n.x1, 0.0);
    EXPECT_EQ(n.y1, 5.0);
    EXPECT_EQ(n.x2, 10.0);
    EXPECT_EQ(n.y2, 20.0);

    CDoubleRect g(10, 20, 0, 5);
    // The corners are ordered to (0, 5, 10, 20) before the margins apply: x grows to -1 and 11,
    // and the negative margin shrinks y to 7 and 18. Applied to the stored order, a margin of 1
    // would shrink x instead.
    g.InflateRect(1, -2);
    EXPECT_EQ(g.x1, -1.0);
    EXPECT_EQ(g.y1, 7.0);
    EXPECT_EQ(g.x2, 11.0);
    EXPECT_EQ(g.y2, 18.0);

    // A turn by 0 only normalises.
    CDoubleRect z(10, 20, 0, 5);
    z.Rotate(0, CDoublePoint(3, 3));
    EXPECT_EQ(z.x1, 0.0);
    EXPECT_EQ(z.y2, 20.0);
    CDoubleRect z2(10, 20, 0, 5);
    z2.Rotate(0.0, CDoublePoint(3, 3));
    EXPECT_EQ(z2.x1, 0.0);
    EXPECT_EQ(z2.y1, 5.0);
}

TEST(DoubleRectTest, Constructors)
{
    // The sizes are full extents about the centre: 10 ± 2 and 20 ± 3.
    const CDoubleRect c(CDoublePoint(10, 20), 4.0, 6.0);
    EXPECT_EQ(c.x1, 8.0);
    EXPECT_EQ(c.y1, 17.0);
    EXPECT_EQ(c.x2, 12.0);
    EXPECT_EQ(c.y2, 23.0);
    const CDoubleRect i(CRect(1, 2, 3, 4));
    EXPECT_EQ(i.y2, 4.0);
    const double v[4] = {5, 6, 7, 8};
    const CDoubleRect a(v);
    // This form takes the address of a rectangle. Set then writes x1, y1, x2, y2 in that order.
    const CDoubleRect b(&a);
    double out[4];
    b.Set(out);
    EXPECT_EQ(out[0], 5.0);
    EXPECT_EQ(out[3], 8.0);
    // Two points are stored as given, so x1 stays 9 although the second point is the smaller.
    const CDoubleRect pts(CDoublePoint(9, 9), CDoublePoint(1, 1));
    EXPECT_EQ(pts.x1, 9.0);
    CDoubleRect e;
    EXPECT_TRUE(e.IsRectNULL());
    e = a;
    EXPECT_FALSE(e.IsRectNULL());
    e.SetRectEmpty();
    EXPECT_TRUE(e.IsRectNULL());
}

TEST(DoubleRectTest, EmptyAndSquare)
{
    // One side of length 0 makes the rectangle empty. Square allows a difference of about 1e-4:
    // 0.00009 passes and 0.0001001 does not. Lengths are taken without sign, so the reversed {5,
    // 5, 0, 0} is a square and not empty.
    struct Case {
        CDoubleRect r;
        int empty, square;
    } cases[] = {
        {{0, 0, 0, 0}, 1, 1},
        {{0, 0, 5, 0}, 1, 0},
        {{3, 1, 3, 9}, 1, 0},
        {{0, 0, 5, 5.00009}, 0, 1},
        {{0, 0, 5, 5.0001001}, 0, 0},
        {{5, 5, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.IsRectEmpty(), c.empty);
        EXPECT_EQ(c.r.IsSquare(), c.square);
    }
}

TEST(DoubleRectTest, RotateTurnsTheOrderedCorners)
{
    CDoubleRect r(0, 0, 10, 4);
    // Turning (10, 4) by a quarter gives (-4, 10). The result is not ordered again, so x2 ends up
    // below x1.
    r.Rotate(M_PI / 2, CDoublePoint(0, 0));
    EXPECT_NEAR(r.x1, 0.0, kRectTol);
    EXPECT_NEAR(r.y1, 0.0, kRectTol);
    EXPECT_NEAR(r.x2, -4.0, kRectTol);
    EXPECT_NEAR(r.y2, 10.0, kRectTol);
    CDoubleRect d(0, 0, 10, 4);
    const double c[2] = {0, 0};
    d.Rotate(90, c);
    // The int angle goes through the same rounded degree factor as for points, so the expected y2
    // uses 1.57079628 and not π/2.
    EXPECT_DOUBLE_EQ(d.y2, 10.0 * std::sin(1.57079628) + 4.0 * std::cos(1.57079628));
}

TEST(DoubleRectTest, PtInRectAndPointSee)
{
    const CDoubleRect r(0, 0, 10, 10);
    const CDoubleRect reversed(10, 10, 0, 0);
    // The code adds up 1 for left, 2 for right, 4 for above and 8 for below: (-1, 11) is left and
    // below, 1 + 8 = 9. A point on an edge, such as (0, 10), gives 0.
    struct Case {
        double x, y;
        int code;
    } cases[] = {
        {5, 5, 0}, {0, 10, 0}, {-1, 11, 9}, {11, -1, 6}, {-1, 5, 1}, {11, 5, 2}, {5, -1, 4}, {5, 11, 8}, {-1, -1, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.PointSee(CDoublePoint(c.x, c.y)), c.code) << c.x << "," << c.y;
        EXPECT_EQ(reversed.PointSee(CDoublePoint(c.x, c.y)), c.code);
        // A point is inside exactly when its code is 0, so both methods have to treat the edges
        // alike.
        EXPECT_EQ(r.PtInRect(c.x, c.y), c.code == 0 ? 1 : 0);
        EXPECT_EQ(reversed.PtInRect(CDoublePoint(c.x, c.y)), c.code == 0 ? 1 : 0);
    }
}

TEST(DoubleRectTest, Inclusion)
{
    const CDoubleRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.InclusionRect(CDoubleRect(0, 0, 10, 10)));
    // The inner rectangle may be reversed too; equal rectangles include each other, as edges count
    // as inside.
    EXPECT_TRUE(r.InclusionRect(CDoubleRect(8, 8, 2, 2)));
    EXPECT_FALSE(r.InclusionRect(CDoubleRect(2, 2, 11, 8)));
    const CDoublePoint in[3] = {{1, 1}, {10, 0}, {5, 5}};
    const CDoublePoint out[2] = {{1, 1}, {-1, 5}};
    EXPECT_TRUE(r.InclusionPoly(3, in));
    EXPECT_FALSE(r.InclusionPoly(2, out));
    // No vertices means nothing lies outside, so the answer is true. The array is null here, so
    // the count has to be tested before a vertex is read.
    EXPECT_TRUE(r.InclusionPoly(0, nullptr));
}

TEST(DoubleRectTest, PilesUpRect)
{
    const CDoubleRect r(0, 4, 10, 6);
    struct Case {
        CDoubleRect other;
        int want;
    } cases[] = {
        {{4, 0, 6, 10}, 1},     // a plus sign: no corner inside the other
        {{8, 5, 20, 20}, 1},    // corner overlap
        {{2, 4.5, 3, 5.5}, 1},  // inside
        {{-5, -5, 20, 20}, 1},  // around
        {{11, 0, 20, 20}, 0},
        {{10, 6, 12, 8}, 1},    // touching corners
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.PilesUpRect(c.other), c.want) << c.other.x1 << "," << c.other.y1;
        // Overlap is mutual, so each case is asked both ways; a test that only looked for corners
        // of one inside the other would miss the plus sign.
        EXPECT_EQ(c.other.PilesUpRect(r), c.want);
    }
}

TEST(DoubleRectTest, PilesUpPoly)
{
    const CDoubleRect r(0, 0, 10, 10);
    const CDoublePoint across[3] = {{-5, 5}, {15, 4}, {15, 6}};       // no vertex inside
    const CDoublePoint vertex[3] = {{5, 5}, {50, 50}, {60, 50}};
    const CDoublePoint around[4] = {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}; // encloses without touching
    const CDoublePoint away[3] = {{20, 20}, {30, 20}, {25, 30}};
    const CDoublePoint nearMiss[2] = {{-5, 10.05}, {15, 10.05}};      // within the 0.1 margin
    EXPECT_EQ(r.PilesUpPoly(3, across), 1);
    EXPECT_EQ(r.PilesUpPoly(3, vertex), 1);
    // A polygon that surrounds the rectangle without touching it gives 0, whereas PilesUpRect
    // answers 1 for a surrounding rectangle. The two are not interchangeable.
    EXPECT_EQ(r.PilesUpPoly(4, around), 0);
    EXPECT_EQ(r.PilesUpPoly(3, away), 0);
    // The segment runs 0.05 below the edge at y = 10 and still counts; two points are enough.
    EXPECT_EQ(r.PilesUpPoly(2, nearMiss), 1);
    // No vertices gives 0 here, the opposite of InclusionPoly.
    EXPECT_EQ(r.PilesUpPoly(0, nullptr), 0);
}

} // namespace
