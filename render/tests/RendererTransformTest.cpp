// The renderer's conversions, clipping and invalidations against a view of
// 0.1 pixel per world unit (a 4200 x 2970 page on 420 x 297 pixels).

#include "render/EntityRenderer.h"
#include "render/tests/RenderTestView.h"

#include "common/PageGrid.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/gdi/RecordingDC.h"
#include "render/PrintVariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The view's world origin, scroll position and device offset.
void PlaceView(KvRenderTestView& view, double originX, double originY, LONG scrollX, LONG scrollY, LONG offsetX,
               LONG offsetY)
{
    // Call this before the renderer is made: it copies the world origin at construction, while
    // later changes to the wofp values are still taken.
    view.origin = CDoublePoint(originX, originY);
    view.wofp.sx = scrollX;
    view.wofp.sy = scrollY;
    view.wofp.dx = offsetX;
    view.wofp.dy = offsetY;
}

// One placement of the view with a world point and the pixel it must land on. The offsets are in
// pixels, the origin and the point in world units.
struct RenderWorldToDeviceCase {
    const char* name;
    double originX, originY;
    LONG scrollX, scrollY, offsetX, offsetY;
    double x, y;
    int expectX, expectY;
};

// At this scale x becomes (origin + x) x 0.1 less scroll and offset, and y becomes 297 - (origin +
// y) x 0.1 less scroll and offset. Truncation goes toward zero, so -0.7 and 0.7 share pixel 0. A
// change to rounding down would break the negative cases.
TEST(RendererTransform, WorldToDeviceFollowsOriginFlipScrollAndTruncation)
{
    const RenderWorldToDeviceCase cases[] = {
        {"paper bottom-left", 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0, 297},
        {"inner point", 0, 0, 0, 0, 0, 0, 1000.0, 1000.0, 100, 197},
        {"user origin added", 100, 200, 0, 0, 0, 0, 0.0, 0.0, 10, 277},
        {"scroll subtracted", 0, 0, 5, -3, 0, 0, 0.0, 0.0, -5, 300},
        {"device offset subtracted", 0, 0, 0, 0, 2, 4, 0.0, 0.0, -2, 293},
        {"-0.7 truncates to 0", 0, 0, 0, 0, 0, 0, -7.0, 2970.0, 0, 0},
        {"0.7 truncates to 0", 0, 0, 0, 0, 0, 0, 7.0, 2963.0, 0, 0},
        {"-1.7 truncates to -1", 0, 0, 0, 0, 0, 0, -17.0, 2987.0, -1, -1},
    };
    for (const auto& c : cases) {
        KvRenderTestView view;
        PlaceView(view, c.originX, c.originY, c.scrollX, c.scrollY, c.offsetX, c.offsetY);
        CEntityRenderer r(&view);
        // Index 0 is x and index 1 is y, here and in the world pairs.
        int d[2];
        r.WorldToDevice(c.x, c.y, d);
        EXPECT_EQ(d[0], c.expectX) << c.name;
        EXPECT_EQ(d[1], c.expectY) << c.name;
    }
}

TEST(RendererTransform, DeviceToWorldInvertsWithoutTheTruncation)
{
    KvRenderTestView view;
    view.origin = CDoublePoint(100.0, 200.0);
    view.wofp.sx = 5;
    view.wofp.sy = -3;
    CEntityRenderer r(&view);
    int d[2];
    // This gives x = 110 - 5 = 105 and y = 297 - 120 + 3 = 180. No fraction is lost, so the way
    // back is exact.
    r.WorldToDevice(1000.0, 1000.0, d);
    double w[2];
    r.DeviceToWorld(d[0], d[1], w);
    EXPECT_DOUBLE_EQ(w[0], 1000.0);
    EXPECT_DOUBLE_EQ(w[1], 1000.0);
    // 1004 units fall in the same pixel and do not come back.
    r.WorldToDevice(1004.0, 1000.0, d);
    r.DeviceToWorld(d[0], d[1], w);
    EXPECT_DOUBLE_EQ(w[0], 1000.0);
}

// Centring is subtracted on the way to the device: 100 - 30 = 70 and 197 - 40 = 157. The way back
// leaves it out, so in the preview the two conversions are not inverses.
TEST(RendererTransform, PreviewCentringShiftsOnlyWorldToDevice)
{
    KvRenderTestView view;
    view.preview = TRUE;
    view.centring = CPoint(30, 40);
    CEntityRenderer r(&view);
    int d[2];
    r.WorldToDevice(1000.0, 1000.0, d);
    EXPECT_EQ(d[0], 70);
    EXPECT_EQ(d[1], 157);
    CDoublePoint exact;
    const CDoublePoint w(1000.0, 1000.0);
    r.WorldToDeviceExact(&w, exact);
    EXPECT_DOUBLE_EQ(exact.x, 70.0);
    double back[2];
    // Pixel (100, 197) is where the point would lie without centring, and it still maps to (1000,
    // 1000).
    r.DeviceToWorld(100, 197, back);
    EXPECT_DOUBLE_EQ(back[0], 1000.0);
    EXPECT_DOUBLE_EQ(back[1], 1000.0);

    // This switch overrules the preview, and the same renderer takes it up at its next conversion.
    view.centringOff = TRUE;
    r.WorldToDevice(1000.0, 1000.0, d);
    EXPECT_EQ(d[0], 100);
    EXPECT_EQ(d[1], 197);
}

// World to device keeps the sign, so a length can serve as a direction. Device to world returns
// the absolute value, and -10 pixels give 100 units.
TEST(RendererTransform, LengthsKeepOrDropTheirSign)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    EXPECT_EQ(r.WorldLengthToDevice(100.0), 10);
    EXPECT_EQ(r.WorldLengthToDevice(-100.0), -10);
    EXPECT_DOUBLE_EQ(r.WorldLengthToDeviceExact(-105.0), -10.5);
    EXPECT_DOUBLE_EQ(r.DeviceLengthToWorld(10), 100.0);
    EXPECT_DOUBLE_EQ(r.DeviceLengthToWorld(-10), 100.0);
}

// A length is what its two ends' device columns differ by, whatever the
// origin, scroll, device offset and preview centring.
TEST(RendererTransform, LengthsAreTheDifferenceOfTheirEnds)
{
    // The origins are fractional so that both ends of a length fall inside pixels and not on their
    // edges.
    struct Case {
        double originX;
        LONG scrollX, offsetX;
        BOOL preview;
    } views[] = {{0, 0, 0, FALSE}, {137.25, 0, 0, FALSE}, {-55.5, 7, -3, FALSE}, {12.75, -4, 9, TRUE}};
    // Both signs, zero, lengths below one pixel and lengths far beyond the page are tried with
    // each placement.
    const double lengths[] = {0.0, 7.0, -7.0, 17.0, -17.0, 100.0, 100.5, -100.5, 4199.9, 1.0e6, -1.0e6};
    for (const Case& c : views) {
        KvRenderTestView view;
        view.origin = CDoublePoint(c.originX, 40.0);
        view.wofp.sx = c.scrollX;
        view.wofp.dx = c.offsetX;
        view.wofp.right = 4130.0;  // a factor that does not divide evenly
        view.preview = c.preview;
        view.centring = CPoint(30, 40);
        CEntityRenderer r(&view);
        for (double length : lengths) {
            int a[2], b[2];
            r.WorldToDevice(length, 0.0, a);
            r.WorldToDevice(0.0, 0.0, b);
            // Each end is truncated by itself, so the result can differ from the truncated
            // product. With origin 137.25 and factor 420 / 4130, the ends of length 7 lie at 13.96
            // and 14.67, which gives 14 - 13 = 1, although 7 units are just 0.71 pixel.
            EXPECT_EQ(r.WorldLengthToDevice(length), a[0] - b[0]) << c.originX << " " << length;
        }
    }
}

// A screen walk keeps the transform as plain values: inside it every
// conversion gives the full conversion's result to the last bit, and once it
// ends a new placement of the view counts again.
TEST(RendererTransform, AWalksKeptTransformConvertsAsTheFullOneAndEndsWithIt)
{
    // The placements cover a plain view, one with everything shifted, a preview with centring and
    // a preview with centring switched off.
    struct Case {
        double originX, originY;
        LONG scrollX, scrollY, offsetX, offsetY;
        BOOL preview, centringOff;
        double right;
    } views[] = {{0, 0, 0, 0, 0, 0, FALSE, FALSE, 4200.0},
                 {137.25, -40.5, 7, -3, -2, 5, FALSE, FALSE, 4130.0},
                 {12.75, 3.0, -4, 9, 9, -1, TRUE, FALSE, 4130.0},
                 {-55.5, 0.0, 0, 0, 0, 0, TRUE, TRUE, 3999.9}};
    const double values[] = {0.0, -0.0, 7.0, -7.0, 17.0, -17.0, 100.5, -100.5, 2969.99, 4199.9, 1.0e6, -1.0e12,
                             std::nan("")};
    // Comparing bytes is stricter than ==: it tells 0.0 from -0.0, and a NaN matches a NaN with
    // the same bits, which == would refuse.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Case& c : views) {
        KvRenderTestView view;
        PlaceView(view, c.originX, c.originY, c.scrollX, c.scrollY, c.offsetX, c.offsetY);
        view.wofp.right = c.right;
        view.preview = c.preview;
        view.centringOff = c.centringOff;
        view.centring = CPoint(30, -40);
        // Both renderers look at the same view, but the frame is opened on walker alone, so full
        // converts the ordinary way and serves as the measure.
        CEntityRenderer full(&view), walker(&view);
        {
            // The frame lasts as long as this object: the kept transform begins with the
            // constructor and ends at the closing brace of the block.
            CEntityRenderer::DeviceFrame frame(walker, true);
            // A walk within the walk keeps the outer frame.
            { CEntityRenderer::DeviceFrame inner(walker, true); }
            // The inner frame has ended here while the outer one is still open, so these
            // conversions also show that closing the inner one did no harm.
            for (double x : values) {
                for (double y : values) {
                    int a[2], b[2];
                    full.WorldToDevice(x, y, a);
                    walker.WorldToDevice(x, y, b);
                    EXPECT_EQ(a[0], b[0]) << x << " " << y;
                    EXPECT_EQ(a[1], b[1]) << x << " " << y;
                    const CDoublePoint w(x, y);
                    CDoublePoint ea, eb;
                    full.WorldToDeviceExact(&w, ea);
                    walker.WorldToDeviceExact(&w, eb);
                    EXPECT_TRUE(same(ea.x, eb.x) && same(ea.y, eb.y)) << x << " " << y;
                }
                EXPECT_EQ(full.WorldLengthToDevice(x), walker.WorldLengthToDevice(x)) << x;
                EXPECT_TRUE(same(full.WorldLengthToDeviceExact(x), walker.WorldLengthToDeviceExact(x))) << x;
            }
        }
        // The view zooms, scrolls and leaves the preview after the walk.
        view.wofp.right = c.right * 2;
        // Scale, scroll, device offset and preview are changed together. If a single kept value
        // outlived the frame, the comparison with the fresh renderer below would show it.
        view.wofp.top = 1234.5;
        view.wofp.sx += 11;
        view.wofp.dy -= 6;
        // This moves the view's origin but not the copy that walker holds.
        view.origin = CDoublePoint(c.originX + 3.5, c.originY);
        view.preview = !c.preview;
        CEntityRenderer fresh(&view);
        fresh.m_ptUserOrigin = walker.m_ptUserOrigin;  // a renderer takes the origin when made
        for (double x : values) {
            int a[2], b[2];
            fresh.WorldToDevice(x, 2 * x, a);
            // No frame is open now, so walker has to read the view's new placement like a renderer
            // that has just been made.
            walker.WorldToDevice(x, 2 * x, b);
            EXPECT_EQ(a[0], b[0]) << x;
            EXPECT_EQ(a[1], b[1]) << x;
            EXPECT_EQ(fresh.WorldLengthToDevice(x), walker.WorldLengthToDevice(x)) << x;
        }
    }
}

// A printed page converts with its print offsets: no walk frame holds it.
TEST(RendererTransform, PrintingKeepsNoWalkTransform)
{
    // Neither renderer may take a shortcut here, because a kept transform without the print
    // offsets would shift the printed page.
    KvRenderTestView view;
    CEntityRenderer full(&view), walker(&view);
    KvPrintVariants variants;
    variants.areaOffset = CDoublePoint(25.0, -35.0);
    full.m_pPrintVariants = &variants;
    walker.m_pPrintVariants = &variants;
    // The frame is asked for in the same way as on screen; with print variants set, walker must go
    // on converting in full.
    CEntityRenderer::DeviceFrame frame(walker, true);
    int a[2], b[2];
    full.WorldToDevice(1000.0, 1000.0, a);
    walker.WorldToDevice(1000.0, 1000.0, b);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_NE(a[0], 100);  // the offset counted
}

// World y grows upward and device y downward, so a rectangle whose y1 is the larger value comes
// out with top above bottom: 2000 becomes 97 and 1000 becomes 197.
TEST(RendererTransform, WorldRectsConvertCornerByCorner)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    const CDoubleRect world(1000.0, 2000.0, 2000.0, 1000.0);
    CRect d;
    r.WorldRectToDevice(&world, d);
    EXPECT_EQ(d, CRect(100, 97, 200, 197));
    const CDoubleRect flipped(1000.0, 1000.0, 2000.0, 2000.0);
    r.WorldRectToDevice(&flipped, d);
    // A caller that needs top less than bottom has to normalise the result itself.
    EXPECT_EQ(d, CRect(100, 197, 200, 97));  // not normalised
    CDoubleRect back;
    r.DeviceRectToWorld(&d, back);
    EXPECT_DOUBLE_EQ(back.x1, 1000.0);
    EXPECT_DOUBLE_EQ(back.x2, 2000.0);
    // The flipped device rectangle goes in, so the test takes the smaller and larger y without
    // fixing which field holds which.
    EXPECT_DOUBLE_EQ(std::min(back.y1, back.y2), 1000.0);
    EXPECT_DOUBLE_EQ(std::max(back.y1, back.y2), 2000.0);
}

// The paint rectangle is the client area moved by the scroll position: 420 pixels from 100 make
// 100 to 520. Segments are clipped in these scrolled coordinates.
TEST(RendererTransform, ClippingPassesWhilePrintingOrWithoutPaintRect)
{
    KvRenderTestView view;
    view.scroll = CPoint(100, 0);
    CEntityRenderer r(&view);
    EXPECT_EQ(r.m_rcPaint, CRect(100, 0, 520, 297));

    RECT out{};
    // Wholly left of the scrolled client area.
    EXPECT_EQ(r.ClipDeviceSegment(CPoint(0, 10), CPoint(50, 10), out), 0);
    // Crossing it: clipped to it.
    ASSERT_EQ(r.ClipDeviceSegment(CPoint(0, 10), CPoint(200, 10), out), 1);
    // The clipped end may be off by a pixel, while the end inside the area has to stay exactly
    // where it was.
    EXPECT_NEAR(out.left, 100, 1);
    EXPECT_EQ(out.right, 200);

    r.m_bPrinting = 1;
    // Printing must pass points far outside the screen's area untouched, since the paper does not
    // end where the client does.
    ASSERT_EQ(r.ClipDeviceSegment(CPoint(-90000, 10), CPoint(-80000, 10), out), 1);
    EXPECT_EQ(out.left, -90000);
    EXPECT_EQ(out.right, -80000);

    WofP wofp = view.wofp;
    // Without a view there is no client area to take, so the paint rectangle stays empty. That has
    // to mean no clipping; taken literally, it would hide everything.
    CEntityRenderer raw(nullptr, nullptr, &wofp, 4200.0, 2970.0);
    EXPECT_TRUE(raw.m_rcPaint.IsRectEmpty());
    EXPECT_EQ(raw.ClipDeviceSegment(CPoint(-90000, 10), CPoint(-80000, 10), out), 1);
}

// The sweep is in radians, so 29 is more than four and a half turns. The longer sweep of 31 passes
// the limit of points, and the arc is then dropped whole instead of being cut short.
TEST(RendererTransform, ArcNeedingMoreThanAThousandPointsDrawsNothing)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    const CDoublePoint centre(2100.0, 1500.0), zero;
    r.DrawTransformedArc(&dc, centre, 500.0, 0.0, 29.0, &zero, 0, &zero, 1.0, &zero, -1, 1);
    EXPECT_GT(dc.GetCalls("LineTo").size(), 900u);
    dc.ClearCalls();
    r.DrawTransformedArc(&dc, centre, 500.0, 0.0, 31.0, &zero, 0, &zero, 1.0, &zero, -1, 1);
    EXPECT_TRUE(dc.GetCalls("LineTo").empty());
}

// The end points go in by reference and come back transformed, so each call gets a new pair. Using
// a pair twice would apply the offset twice.
TEST(RendererTransform, TransformedSegmentDrawsOrInvalidates)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    const CDoublePoint offset(100.0, 0.0), origin(0.0, 0.0);
    CDoublePoint a(1000.0, 1000.0), b(2000.0, 1000.0);
    // (1000, 1000) moves to (1100, 1000), and the quarter turn makes it (-1000, 1100). Turning
    // first would give (-900, 1000).
    r.DrawTransformedSegment(&dc, a, b, &offset, 90, &origin, 1.0, &origin, -1, 1);
    // Offset first, then a quarter turn about the origin.
    EXPECT_NEAR(a.x, -1000.0, 1e-4);
    EXPECT_NEAR(a.y, 1100.0, 1e-4);
    EXPECT_TRUE(dc.GetCalls("LineTo").empty());  // left of the page: not seen

    CDoublePoint c(1000.0, 1000.0), d(2000.0, 1000.0);
    r.DrawTransformedSegment(&dc, c, d, &offset, 0, &origin, 1.0, &origin, -1, 1);
    auto lines = dc.GetCalls("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    // The second end is 2000 + 100 = 2100 units, pixel 210; y 1000 is pixel 297 - 100 = 197.
    EXPECT_EQ(lines[0].Arg(0), 210);
    EXPECT_EQ(lines[0].Arg(1), 197);

    CDoublePoint e(1000.0, 1000.0), f(2000.0, 1000.0);
    r.DrawTransformedSegment(&dc, e, f, &offset, 0, &origin, 1.0, &origin, 10, 2);
    // The count is still the one line from the call before: override 10 erases by invalidating a
    // region and draws nothing.
    EXPECT_EQ(dc.GetCalls("LineTo").size(), 1u);
    EXPECT_EQ(view.invalidRegionBoxes.size(), 1u);
}

TEST(RendererTransform, InvalidationsDoNothingWithoutAView)
{
    // This renderer gets its placement straight from a WofP and has no view, so there is no window
    // that could be invalidated.
    WofP wofp;
    wofp.cx = 420;
    wofp.cy = 297;
    wofp.right = 4200.0;
    wofp.top = 2970.0;
    CEntityRenderer r(nullptr, nullptr, &wofp, 4200.0, 2970.0);
    // Nothing to reach: these must simply return.
    r.InvalidateWorldLine(CDoublePoint(0, 0), CDoublePoint(100, 100), 2);
    r.InvalidateWorldRect(CDoubleRect(0, 0, 100, 100));
    r.InvalidateWorldCircle(CDoublePoint(0, 0), 100.0, 2);
    SUCCEED();
}

// The probes are points that the view tests against the region it is given, noting those inside.
// This checks the band's shape, which its bounding box alone would not show.
TEST(RendererTransform, LineBandCoversTheSegmentInClientCoordinates)
{
    KvRenderTestView view;
    view.scroll = CPoint(50, 20);
    view.wofp.sx = 0;
    CEntityRenderer r(&view);
    // Device (scrolled) 100..200 at y 97 becomes client 50..150 at y 77.
    view.probes = {CPoint(100, 77), CPoint(100, 79), CPoint(100, 84), CPoint(40, 77)};
    r.InvalidateDeviceLine(CPoint(100, 97), CPoint(200, 97), 3);
    ASSERT_EQ(view.regionProbes.size(), 1u);
    const auto& inside = view.regionProbes[0];
    // With width 3 the band reaches a point 2 pixels beside the line but not one 7 pixels away,
    // nor one 10 pixels before its start.
    EXPECT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0], CPoint(100, 77));
    EXPECT_EQ(inside[1], CPoint(100, 79));
}

// The ring must hold the points on the circle at the right and at the top. The centre and a point
// 20 pixels from it stay outside, so the inside of a large circle is not repainted.
TEST(RendererTransform, CircleInvalidatesARingOrASmallDisc)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    // Centre (210, 174), radius 50 pixels.
    view.probes = {CPoint(210, 174), CPoint(260, 174), CPoint(210, 124), CPoint(230, 174)};
    r.InvalidateWorldCircle(CDoublePoint(2100.0, 1230.0), 500.0, 1);
    ASSERT_EQ(view.regionProbes.size(), 1u);
    EXPECT_EQ(view.regionProbes[0], (std::vector<CPoint>{CPoint(260, 174), CPoint(210, 124)}));

    // Below radius 3 the whole disc goes.
    view.probes = {CPoint(210, 174)};
    // 20 units are a radius of 2 pixels, and now the centre itself is in the region.
    r.InvalidateWorldCircle(CDoublePoint(2100.0, 1230.0), 20.0, 1);
    ASSERT_EQ(view.regionProbes.size(), 2u);
    EXPECT_EQ(view.regionProbes[1].size(), 1u);
}

// A line stores just its end point and finds its start through the entity before it, here the pen
// move at (1000, 1000).
TEST(RendererTransform, EntityOutlinesOfLinesAndCircles)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CMovePen pen(CDoublePoint(1000.0, 1000.0));
    CLine line(CDoublePoint(2000.0, 1000.0));
    line.m_nPen = 2;
    r.InvalidateEntityOutline(&line);  // no start recorded yet
    EXPECT_TRUE(view.invalidRegionBoxes.empty());
    line.m_pStart = &pen;
    r.InvalidateEntityOutline(&line);
    ASSERT_EQ(view.invalidRegionBoxes.size(), 1u);
    const RECT band = view.invalidRegionBoxes[0];
    // The line runs from pixel (100, 197) to (200, 197). Bounds are compared with <= and >=, so a
    // wider band passes but one that cuts into the pen's width fails.
    EXPECT_LE(band.left, 100 - 2);
    EXPECT_GE(band.right, 200 + 2);
    EXPECT_LE(band.top, 197 - 2);
    EXPECT_GE(band.bottom, 197 + 2);

    CCircle circle;
    circle.m_ptCenter = CDoublePoint(2100.0, 1230.0);
    circle.m_dRadius = 500.0;
    r.InvalidateEntityOutline(&circle);
    ASSERT_EQ(view.invalidRegionBoxes.size(), 2u);
    // The centre at pixel 210 less and plus the radius of 50 gives 160 and 260, the least that
    // must be covered.
    EXPECT_LE(view.invalidRegionBoxes[1].left, 160);
    EXPECT_GE(view.invalidRegionBoxes[1].right, 260);
}

// At a quarter turn the slope is infinite, so the band cannot be worked out from a tangent. The
// second angle is a rounded three quarters of a turn, which checks that a value slightly off still
// gives a narrow box.
TEST(RendererTransform, AssistLineAtAQuarterTurnIsAVerticalBand)
{
    for (double angle : {1.5707963267948966, 4.71238898, -1.5707963267948966}) {
        KvRenderTestView view;
        CEntityRenderer r(&view);
        r.m_bPrinting = 1;  // no clipping: the whole band shows
        CAssistLine assist;
        assist.m_Point = CDoublePoint(2100.0, 1500.0);
        assist.m_dAngle = angle;
        r.InvalidateAssistLine(&assist);
        ASSERT_EQ(view.invalidRegionBoxes.size(), 1u) << angle;
        const RECT box = view.invalidRegionBoxes[0];
        // 40000 units are 4000 pixels, plus the band's width past each end.
        EXPECT_LE(box.right - box.left, 4) << angle;
        EXPECT_NEAR(box.bottom - box.top, 4000, 4) << angle;
    }
}

TEST(RendererTransform, CircuitAddressLabelRectanglesByLayout)
{
    // The rectangles below are worked out for a paper height of 2970, so the test stops at once if
    // paper kind 0 had another height.
    int size[2];
    GetPaperSize(0, size);
    ASSERT_EQ(size[1], 2970);  // the view's paper height too
    // The layout decides how many rectangles are expected: one upright strip for 0, two for 2, one
    // for each half, and one flat strip for 1.
    struct Case {
        WORD layout;
        std::vector<RECT> expect;
    };
    // n = 2: a = 205, b = 84. Grid origin (100, 200), 10 rows of 50, 5
    // columns of 300, labels offset (10, 20), right half 1000 further.
    const Case cases[] = {
        // (1310, 2820) .. (1515, 2200) in world units, grown by a pixel.
        {0, {{130, 14, 152, 78}}},
        {2, {{130, 14, 152, 78}, {230, 14, 252, 78}}},
        // (25, 2300) .. (1395, 2216).
        {1, {{1, 66, 140, 76}}},
    };
    for (const auto& c : cases) {
        KvRenderTestView view;
        view.page.paperKind = 0;
        // In pixels the upright strip is 131 to 151 by 15 to 77, and a pixel on each side gives
        // {130, 14, 152, 78}. The right half's 1000 units add 100 pixels to x.
        view.page.gridLayout = c.layout;
        view.page.gridOriginX = 100;
        view.page.gridOriginY = 200;
        view.page.rowCount = 10;
        view.page.columnCount = 5;
        view.page.rowPitch = 50;
        view.page.columnPitch = 300;
        view.page.rightOffset = 1000;
        CEntityRenderer r(&view);
        KvAddressLabels labels;
        labels.dOffsetX = 10.0;
        labels.dOffsetY = 20.0;
        labels.nCount = 2;
        r.InvalidateCircuitAddressLabels(labels);
        // The size is checked first because the loop below indexes both lists together.
        ASSERT_EQ(view.invalidRects.size(), c.expect.size()) << c.layout;
        for (size_t i = 0; i < c.expect.size(); ++i)
            EXPECT_EQ(CRect(view.invalidRects[i]), CRect(c.expect[i])) << c.layout << " rect " << i;
    }
}

TEST(RendererTransform, WorldRectsOfLabelRowAndColumn)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    // A row of 3 labels: (1000, 1030) .. (1000 + 3 x 100 + 20, 970).
    r.InvalidateWorldRect(CDoubleRect(1000.0, 1030.0, 1320.0, 970.0));
    // A column of 3 labels: (970, 1000) .. (1030, 1000 - (3 x 100 + 20)).
    r.InvalidateWorldRect(CDoubleRect(970.0, 1000.0, 1030.0, 680.0));
    ASSERT_EQ(view.invalidRects.size(), 2u);
    // The corners convert to (100, 194) and (132, 200), and one pixel is added on each side.
    EXPECT_EQ(CRect(view.invalidRects[0]), CRect(99, 193, 133, 201));
    // The column converts to (97, 197) and (103, 229) before it grows by the same pixel.
    EXPECT_EQ(CRect(view.invalidRects[1]), CRect(96, 196, 104, 230));
}

// The scale factors are kept between points: a zoom, a new client size or
// a scrolled window of the page between two conversions must be taken.
TEST(RendererTransformKept, APlacementChangedBetweenPointsIsTaken)
{
    // One renderer lives through the changes while its view is altered underneath it. A factor
    // kept too long would show as a difference from a renderer made after the change.
    KvRenderTestView view;
    CEntityRenderer kept(&view);
    const CDoublePoint p(1234.5, 876.25);
    struct Change {
        const char* name;
        void (*apply)(WofP&);
    };
    // The changes add up: the window case still has the zoom and client size set before it. The
    // last one starts from an empty WofP and restores the first placement in full.
    const Change changes[] = {
        {"zoom in", [](WofP& t) { t.right = 2100.0; t.top = 2000.0; }},
        {"client", [](WofP& t) { t.cx = 1600; t.cy = 1000; }},
        {"window", [](WofP& t) { t.left = 300.0; t.bottom = -50.0; }},
        {"back", [](WofP& t) { t = WofP{}; t.cx = t.vx = 420; t.cy = t.vy = 297; t.right = 4200.0; t.top = 2970.0; }},
    };
    CPoint before;
    // This first conversion matters for more than its result: it lets the renderer work out
    // factors that the changes then make stale.
    kept.WorldToDevicePoint(&p, before);
    for (const Change& c : changes) {
        c.apply(view.wofp);
        CPoint got, fresh;
        CDoublePoint gotExact, freshExact;
        kept.WorldToDevicePoint(&p, got);
        kept.WorldToDeviceExact(&p, gotExact);
        CEntityRenderer other(&view);
        other.WorldToDevicePoint(&p, fresh);
        other.WorldToDeviceExact(&p, freshExact);
        EXPECT_EQ(got, fresh) << c.name;
        // The exact values must be equal and not just close, since both renderers should do the
        // same arithmetic on the same numbers.
        EXPECT_EQ(gotExact.x, freshExact.x) << c.name;
        EXPECT_EQ(gotExact.y, freshExact.y) << c.name;
    }
    CPoint after;
    kept.WorldToDevicePoint(&p, after);
    // Back at the first placement, the point lies at 123.45 and 297 - 87.625 = 209.375, so pixel
    // (123, 209) has to come out again.
    EXPECT_EQ(after, before);
}

} // namespace
