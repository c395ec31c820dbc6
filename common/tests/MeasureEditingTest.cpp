/*
 * Tests small geometry helpers for measurements: widening a dimension's offset, rotating an
 * integer point about a centre, and telling which half of a page an x position falls in.
 */
#include "common/MeasureEditing.h"

#include "outside/flatten/PageInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(MeasureEditing, FitDimensionOffset)
{
    struct Case { double a, b, offset, c; int side; int want; double after; };
    const Case cases[] = {
        {10, 20, 5, 25, 1, 1, 5},    // already fits
        {10, 20, 5, 30, 1, 1, 10},
        {10, 20, 5, 15, 1, 0, 5},    // inside the measured span
        {10, 20, 5, 5, -1, 1, 5},
        {10, 20, 5, 2, -1, 1, 8},
        {10, 20, 5, 12, -1, 0, 5},
        {10, 20, 5, 99, 0, 1, 5},    // no side: untouched
    };
    for (const auto& c : cases) {
        double offset = c.offset;
        EXPECT_EQ(FitDimensionOffset(c.a, c.b, offset, c.c, c.side), c.want) << c.c << " side " << c.side;
        EXPECT_EQ(offset, c.after) << c.c << " side " << c.side;
    }
}

TEST(MeasureEditing, RotateAndPageHalf)
{
    const CPoint r = RotateCPoint(CPoint(10, 0), 3.141592653589793 / 2, CPoint(0, 0));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 10);
    const CPoint t = RotateCPoint(CPoint(5, 5), 0.1, CPoint(5, 5));
    EXPECT_EQ(t.x, 5);
    EXPECT_EQ(t.y, 5);

    CPageInfo page;
    page.pageKind = 1;
    page.gridLayout = 2;
    page.gridOriginX = 100;
    page.rightOffset = 400;
    // The right half begins at 100 + 400 = 500, and the border itself belongs to it.
    EXPECT_EQ(GetPageHalfOfPoint(&page, 499.9), 1);
    EXPECT_EQ(GetPageHalfOfPoint(&page, 500), 2);
    page.gridLayout = 0;
    EXPECT_EQ(GetPageHalfOfPoint(&page, 500), 0);
    page.gridLayout = 2;
    page.pageKind = 7;
    EXPECT_EQ(GetPageHalfOfPoint(&page, 500), 0);
    EXPECT_EQ(GetPageHalfOfPoint(nullptr, 500), 0);
}

} // namespace
