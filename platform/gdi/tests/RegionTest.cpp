/*
 * Checks regions without a device first and then paints one. Shapes are built, combined and asked
 * about single points, rectangles and their bounding box; a combination also reports its kind:
 * empty, one rectangle or more. Right and bottom edges are outside, which the painted frame
 * follows as well.
 */
#include "platform/gdi/Brush.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Rgn.h"

#include "Canvas.h"

#include <gtest/gtest.h>

namespace {

TEST(Region, PointsInsideAndOutsideShapes)
{
    CRgn ellipse;
    ASSERT_TRUE(ellipse.CreateEllipticRgn(0, 0, 100, 50));
    EXPECT_TRUE(ellipse.PtInRegion(50, 25));
    EXPECT_TRUE(ellipse.PtInRegion(5, 25));
    EXPECT_FALSE(ellipse.PtInRegion(3, 3)) << "the corner of the box is outside";
    EXPECT_FALSE(ellipse.PtInRegion(100, 25));

    // A five-pointed star drawn in one stroke: its centre is wound twice,
    // so it is inside under WINDING and outside under ALTERNATE.
    const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    CRgn winding, alternate;
    winding.CreatePolygonRgn(star, 5, WINDING);
    alternate.CreatePolygonRgn(star, 5, ALTERNATE);
    EXPECT_TRUE(winding.PtInRegion(50, 50));
    EXPECT_FALSE(alternate.PtInRegion(50, 50));
    EXPECT_TRUE(winding.PtInRegion(50, 20));
    EXPECT_TRUE(alternate.PtInRegion(50, 20));
    EXPECT_FALSE(winding.PtInRegion(5, 80));

    // A ring: two circles combined by XOR.
    CRgn outer, inner, ring;
    outer.CreateEllipticRgn(0, 0, 100, 100);
    inner.CreateEllipticRgn(30, 30, 70, 70);
    // CombineRgn writes into an existing region, so the target is made first, empty.
    ring.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ring.CombineRgn(&outer, &inner, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(ring.PtInRegion(50, 50));
    EXPECT_TRUE(ring.PtInRegion(15, 50));
    EXPECT_FALSE(ring.PtInRegion(2, 2));
    // The hole rectangle lies wholly in the inner circle, radius 20 around (50, 50); the band lies
    // between the circles.
    const RECT hole{45, 45, 55, 55}, band{10, 45, 20, 55};
    EXPECT_FALSE(ring.RectInRegion(&hole));
    EXPECT_TRUE(ring.RectInRegion(&band));
}

TEST(Region, RectanglesExcludeRightAndBottomAndCombineKinds)
{
    CRgn a, b, r;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(20, 0, 30, 10);
    r.CreateRectRgn(0, 0, 0, 0);
    EXPECT_TRUE(a.PtInRegion(9, 9));
    EXPECT_FALSE(a.PtInRegion(10, 5));
    EXPECT_FALSE(a.PtInRegion(5, 10));
    EXPECT_EQ(r.CombineRgn(&a, &b, RGN_AND), NULLREGION);
    EXPECT_EQ(r.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(r.CombineRgn(&a, &a, RGN_OR), SIMPLEREGION);
    // RGN_COPY takes the first source alone. The failed call after it must leave this result in
    // place, as the bounding box 0 to 10 shows.
    EXPECT_EQ(r.CombineRgn(&a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(r.CombineRgn(&a, &b, 42), ERROR);
    RECT box{};
    EXPECT_EQ(r.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(0, 0, 10, 10));
    EXPECT_EQ(r.OffsetRgn(5, 5), SIMPLEREGION);
    EXPECT_TRUE(r.PtInRegion(14, 14));
    CRgn none;
    EXPECT_EQ(none.CombineRgn(&a, &b, RGN_OR), ERROR) << "the target must exist";

    CRgn round;
    round.CreateRoundRectRgn(0, 0, 40, 40, 8, 8);
    // (20, 1) is on the straight part of the top edge, (0, 0) in a corner cut off by the rounding.
    EXPECT_TRUE(round.PtInRegion(20, 1));
    EXPECT_FALSE(round.PtInRegion(0, 0));
}

TEST(Region, FrameRgnPaintsABandOfTheGivenSize)
{
    Canvas c(30, 30);
    CRgn rgn;
    rgn.CreateRectRgn(5, 5, 25, 25);
    CBrush red(RGB(255, 0, 0));
    // The band lies inside the region's edge: 5 to 7 on the left and 22 to 24 on the right, so 8
    // and 21 are already untouched.
    EXPECT_TRUE(c.dc.FrameRgn(&rgn, &red, 3, 3));
    EXPECT_EQ(c.At(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(c.At(7, 15), RGB(255, 0, 0));
    EXPECT_EQ(c.At(8, 15), RGB(255, 255, 255));
    EXPECT_EQ(c.At(24, 15), RGB(255, 0, 0));
    EXPECT_EQ(c.At(21, 15), RGB(255, 255, 255));
    EXPECT_EQ(c.At(4, 15), RGB(255, 255, 255));
}

}  // namespace
