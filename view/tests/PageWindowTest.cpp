// The window arithmetic without a window: fits, the zoom window, the scroll
// layout and the conversions.

#include "view/PageWindow.h"

#include <gtest/gtest.h>

namespace {

KvPageTransform TransformOf(const KvPageArea& a)
{
    KvPageTransform t;
    t.wofp = &a.wofp;
    t.paperHeight = a.paperHeight;
    t.userOrigin = a.userOrigin;
    return t;
}

} // namespace

TEST(PageWindowFit, A4OnAFourByThreeClientIsWidenedAroundTheDoubledPaper)
{
    const KvPageArea a = KvFitPageArea(0, 800, 600);
    EXPECT_DOUBLE_EQ(a.paperWidth, 7920.0);
    EXPECT_DOUBLE_EQ(a.paperHeight, 5940.0);
    EXPECT_DOUBLE_EQ(a.wofp.right, 7920.0);
    EXPECT_DOUBLE_EQ(a.wofp.top, 5940.0);
    EXPECT_DOUBLE_EQ(a.wofp.left, 0.0);
    EXPECT_DOUBLE_EQ(a.wofp.bottom, 0.0);
    EXPECT_EQ(a.userOrigin.x, 1050.0);
    EXPECT_EQ(a.userOrigin.y, 1485.0);
    EXPECT_EQ(a.wofp.cx, 800u);
    EXPECT_EQ(a.wofp.vy, 600u);

    // The zoom to the whole paper that follows: 3960 x 2970, centred on the paper.
    KvZoomWindow w;
    ASSERT_TRUE(KvZoomWindowFor(CDoubleRect(0, 0, 2100, 2970), a.wofp, a.userOrigin, a.paperHeight, w));
    EXPECT_DOUBLE_EQ(w.width, 3960.0);
    EXPECT_DOUBLE_EQ(w.height, 2970.0);
    EXPECT_DOUBLE_EQ(w.left + w.width / 2 - a.userOrigin.x, 1050.0);
    EXPECT_DOUBLE_EQ(a.paperHeight - (w.upper + w.height / 2) - a.userOrigin.y, 1485.0);
}

TEST(PageWindowFit, PaperCodesAndTheBranchOfTheAspect)
{
    struct Case {
        int code, cx, cy;
        double paperW, paperH;  // the paper the code stands for
    };
    const Case cases[] = {
        {1, 800, 600, 2970, 2100}, {2, 800, 600, 2970, 4200}, {3, 800, 600, 4200, 2970},
        {6, 800, 600, 11880, 8400}, {7, 800, 600, 2970, 4200},  {-1, 800, 600, 2970, 4200},
        // A tall client: the width decides.
        {3, 300, 900, 4200, 2970},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const KvPageArea a = KvFitPageArea(c.code, c.cx, c.cy);
        EXPECT_EQ(a.userOrigin.x, static_cast<int>(c.paperW) / 2);
        EXPECT_EQ(a.userOrigin.y, static_cast<int>(c.paperH) / 2);
        const double ratio = static_cast<double>(c.cx) / c.cy;
        if (c.paperW / c.paperH > ratio) {
            EXPECT_DOUBLE_EQ(a.paperWidth, 2 * c.paperW);
            EXPECT_DOUBLE_EQ(a.paperHeight, 2 * c.paperH);
            EXPECT_DOUBLE_EQ(a.wofp.top, 2 * c.paperW / ratio);
        } else {
            EXPECT_DOUBLE_EQ(a.paperWidth, 2 * c.paperH * ratio);
            EXPECT_DOUBLE_EQ(a.paperHeight, 2 * c.paperH);
            EXPECT_DOUBLE_EQ(a.wofp.top, 2 * c.paperH);
        }
    }
}

TEST(PageWindowFit, WholePaperUsesTheClientLessTenPixels)
{
    const KvPageArea a = KvFitWholePaper(0, 810, 610);
    EXPECT_EQ(a.wofp.cx, 800u);
    EXPECT_EQ(a.wofp.cy, 600u);
    EXPECT_EQ(a.userOrigin.x, 0.0);
    EXPECT_EQ(a.userOrigin.y, 0.0);
    // A4 portrait is narrower than 4:3: the height decides.
    EXPECT_DOUBLE_EQ(a.paperHeight, 2970.0);
    EXPECT_DOUBLE_EQ(a.wofp.top, 2970.0);
    EXPECT_DOUBLE_EQ(a.paperWidth, 2970.0 * 800 / 600);

    // A3 landscape on a tall client: the width decides.
    const KvPageArea b = KvFitWholePaper(3, 410, 610);
    EXPECT_DOUBLE_EQ(b.paperWidth, 4200.0);
    EXPECT_DOUBLE_EQ(b.paperHeight, 2970.0);
    EXPECT_DOUBLE_EQ(b.wofp.top, 4200.0 / (400.0 / 600.0));

    // A client of ten pixels or less still gives a window to divide by.
    const KvPageArea c = KvFitWholePaper(0, 10, 5);
    EXPECT_EQ(c.wofp.cx, 1u);
    EXPECT_EQ(c.wofp.cy, 1u);
}

TEST(PageWindowFit, FigureIsWidenedAndCentredOnTheLongerSide)
{
    // Wide figure (0,0)-(460,60) -> (-20,-20)-(480,80): 500 x 100 on 4:3.
    const CDoubleRect wide(460, 60, 0, 0);  // corners in any order
    const KvPageArea a = KvFitFigure(&wide, 810, 610);
    EXPECT_DOUBLE_EQ(a.paperWidth, 500.0);
    EXPECT_DOUBLE_EQ(a.paperHeight, 100.0);
    EXPECT_DOUBLE_EQ(a.wofp.right, 500.0);
    EXPECT_DOUBLE_EQ(a.wofp.top, 375.0);
    EXPECT_DOUBLE_EQ(a.userOrigin.x, 20.0);
    EXPECT_DOUBLE_EQ(a.userOrigin.y, 20.0 - (375.0 - 100.0) / 2);
    // The figure's centre lies at the window's centre.
    const KvPageTransform t = TransformOf(a);
    const CDoublePoint centre = KvDeviceToWorld(t, 400, 300);
    EXPECT_NEAR(centre.x, 230.0, 1e-9);
    EXPECT_NEAR(centre.y, 30.0, 1e-9);

    // Tall figure: the width grows, x is centred.
    const CDoubleRect tall(0, 0, 60, 460);
    const KvPageArea b = KvFitFigure(&tall, 810, 610);
    EXPECT_DOUBLE_EQ(b.paperHeight, 500.0);
    EXPECT_DOUBLE_EQ(b.wofp.top, 500.0);
    EXPECT_DOUBLE_EQ(b.paperWidth, 500.0 * 800 / 600);
    EXPECT_DOUBLE_EQ(b.userOrigin.x, 20.0 + (b.paperWidth - 100.0) / 2);
    EXPECT_DOUBLE_EQ(b.userOrigin.y, 20.0);

    // No figure: the A3 landscape paper.
    const KvPageArea c = KvFitFigure(nullptr, 810, 610);
    EXPECT_DOUBLE_EQ(c.paperWidth, 4200.0);
}

TEST(PageWindowZoom, AspectMinimumAndShiftIntoThePageArea)
{
    const KvPageArea a = KvFitPageArea(0, 800, 600);
    struct Case {
        CDoubleRect world;
        BOOL ok;
        double left, upper, width, height;
    };
    const Case cases[] = {
        // Tall rectangle: the width grows to the 4:3 aspect.
        {CDoubleRect(0, 0, 300, 300), TRUE, 1050 + 150 - 200, 5940 - 1485 - 150 - 150, 400, 300},
        // Wide rectangle: the height grows.
        {CDoubleRect(0, 0, 800, 300), TRUE, 1050, 5940 - 1485 - 150 - 300, 800, 600},
        // Left of the page area: shifted right, not clipped; same for the top.
        {CDoubleRect(-1200, 4500, -1000, 4650), TRUE, 0, 0, 200, 150},
        // A flat line of width takes its height from the aspect.
        {CDoubleRect(0, 100, 400, 100), TRUE, 1050, 5940 - 1485 - 100 - 150, 400, 300},
        // Narrower than 0.1 after the aspect: refused.
        {CDoubleRect(10, 10, 10.05, 10.05), FALSE, 0, 0, 0, 0},
        {CDoubleRect(10, 10, 10, 10), FALSE, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world.x1);
        KvZoomWindow w;
        ASSERT_EQ(KvZoomWindowFor(c.world, a.wofp, a.userOrigin, a.paperHeight, w), c.ok);
        if (!c.ok)
            continue;
        EXPECT_NEAR(w.left, c.left, 1e-9);
        EXPECT_NEAR(w.upper, c.upper, 1e-9);
        EXPECT_NEAR(w.width, c.width, 1e-9);
        EXPECT_NEAR(w.height, c.height, 1e-9);
    }
    // Just above the minimum is accepted.
    KvZoomWindow w;
    EXPECT_TRUE(KvZoomWindowFor(CDoubleRect(0, 0, 0.11, 0.01), a.wofp, a.userOrigin, a.paperHeight, w));
}

TEST(PageWindowScroll, LayoutOfTheThreeRanges)
{
    struct Case {
        CSize total;
        double x, y, w, h;
        int windowsClass;
        CPoint position, offset;
        CSize totalAfter;
    };
    const double W = 7920, H = 5940;
    const Case cases[] = {
        // Within 16 bits.
        {CSize(1600, 1200), 120, 1485, 3960, 2970, 0, CPoint(24, 300), CPoint(0, 0), CSize(1600, 1200)},
        // The newer systems step one pixel further.
        {CSize(1600, 1200), 120, 1485, 3960, 2970, 2, CPoint(25, 301), CPoint(0, 0), CSize(1600, 1200)},
        // Beyond 32767: shrunk at the same ratio around the window's centre.
        {CSize(79200, 59400), 3960, 2970, 79.2, 59.4, 0, CPoint(39600 - 23613, 29700 - 17710), CPoint(23613, 17710),
         CSize(32767, 24575)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total.cx);
        CSize total = c.total;
        CPoint position, offset;
        KvComputeScrollLayout(total, W, H, c.x, c.y, c.w, c.h, c.windowsClass, position, offset);
        EXPECT_EQ(position.x, c.position.x);
        EXPECT_EQ(position.y, c.position.y);
        EXPECT_EQ(offset.x, c.offset.x);
        EXPECT_EQ(offset.y, c.offset.y);
        EXPECT_EQ(total.cx, c.totalAfter.cx);
        EXPECT_EQ(total.cy, c.totalAfter.cy);
    }
}

TEST(PageWindowConvert, RoundTripTruncationOffsetsAndPreview)
{
    KvPageArea a = KvFitPageArea(0, 800, 600);
    a.wofp.right = 3960;
    a.wofp.top = 2970;
    KvPageTransform t = TransformOf(a);
    // World (0,0) is the paper's bottom-left: page (1050, 5940 - 1485).
    const CPoint origin = KvWorldToDevice(t, 0, 0);
    EXPECT_EQ(origin.x, 212);   // 1050 * 800 / 3960 = 212.1
    EXPECT_EQ(origin.y, 900);   // 4455 * 600 / 2970 = 900
    const CDoublePoint back = KvDeviceToWorld(t, 212, 900);
    EXPECT_NEAR(back.x, 212 * 3960.0 / 800 - 1050, 1e-9);
    EXPECT_NEAR(back.y, 0.0, 1e-9);

    // Truncation toward zero on both sides of 0: -0.7 becomes 0, -1.2 -1.
    const double unit = 3960.0 / 800;  // world per pixel
    EXPECT_EQ(KvWorldToDevice(t, -1050 - 0.7 * unit, 0).x, 0);
    EXPECT_EQ(KvWorldToDevice(t, -1050 - 1.2 * unit, 0).x, -1);
    EXPECT_EQ(KvWorldToDevice(t, -1050 + 0.7 * unit, 0).x, 0);

    // Scroll offsets move the image; the preview offset applies one way only.
    a.wofp.sx = 10;
    a.wofp.sy = -5;
    t.previewOffset = CPoint(3, 4);
    const CPoint shifted = KvWorldToDevice(t, 0, 0);
    EXPECT_EQ(shifted.x, 212 - 10 - 3);
    EXPECT_EQ(shifted.y, 900 + 5 - 4);
    const CDoublePoint from = KvDeviceToWorld(t, 202, 905);
    EXPECT_NEAR(from.x, 212 * unit - 1050, 1e-9);
    EXPECT_NEAR(from.y, 0.0, 1e-9);
}
