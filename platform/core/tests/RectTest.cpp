/*
 * Checks the arithmetic of CRect and the rounding of MulDiv. Rectangles are half open: left and
 * top belong to them, right and bottom do not, and the tests of points and overlaps rest on that.
 * MulDiv reports failure as -1, which is also a possible result.
 */
#include "platform/core/Rect.h"

#include <gtest/gtest.h>

TEST(RectTest, PtInRectExcludesRightAndBottom)
{
    const CRect r(0, 0, 10, 5);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(r.PtInRect(CPoint(9, 4)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 4)));
    EXPECT_FALSE(r.PtInRect(CPoint(9, 5)));
}

TEST(RectTest, IntersectAndUnion)
{
    CRect a(0, 0, 10, 10), b(5, 5, 20, 20), c;
    EXPECT_TRUE(c.IntersectRect(&a, &b));
    EXPECT_EQ(c, CRect(5, 5, 10, 10));
    // Both share just the edge x = 10, which lies outside a, so nothing overlaps and the
    // destination is zeroed.
    EXPECT_FALSE(c.IntersectRect(&a, CRect(10, 0, 20, 10)));
    EXPECT_TRUE(c.IsRectNull());
    // An empty operand does not widen the union.
    EXPECT_TRUE(c.UnionRect(&a, CRect(50, 50, 50, 60)));
    EXPECT_EQ(c, a);
    // The destination may be an operand.
    a.IntersectRect(&a, &b);
    EXPECT_EQ(a, CRect(5, 5, 10, 10));
}

TEST(RectTest, NormalizeInflateCenter)
{
    CRect r(10, 20, 0, 0);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 0, 10, 20));
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(-1, -2, 11, 22));
    r.DeflateRect(1, 2);
    // Inflating and deflating cancel out, leaving (0,0,10,20) with its middle at 5 and 10.
    EXPECT_EQ(r.CenterPoint(), CPoint(5, 10));
    EXPECT_EQ(r.BottomRight(), CPoint(10, 20));
}

TEST(MulDivTest, RoundsHalfAwayFromZero)
{
    struct Case { int n, num, den, want; };
    const Case cases[] = {
        {10, 96, 72, 13},   // 13.33
        {9, 96, 72, 12},    // 12 exactly
        {3, 1, 2, 2},       // 1.5 -> 2
        {-3, 1, 2, -2},     // -1.5 -> -2
        {3, -1, 2, -2},
        {5, 1, 0, -1},      // division by zero
        {2000000000, 2, 1, -1},  // overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.want) << c.n << "*" << c.num << "/" << c.den;
}
