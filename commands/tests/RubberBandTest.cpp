// The rubber band's drawing protocol: exclusive-or pictures that a second
// drawing removes, Track and Erase, the mirror form that draws nothing,
// suspension while panning, and the clipping of client segments.

#include "commands/tests/BandTestKit.h"
#include "platform/gdi/Pen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Checks how the band puts its picture on a device and takes it off again. Draw combines the
// figure by exclusive-or, so a second Draw at the same point removes it; Track uses this to erase
// at the old point and draw at the new one, and m_bVisible tells Track and Erase whether a picture
// is showing. Tests of whole pictures compare all pixels of a raster, the others read recorded
// calls or the band's fields. The later tests cover clipping to the view's 400 by 300 area,
// scrolling, zooming and which modes a view may create.
struct BandPictureCase {
    const char* name;
    int mode;
    std::function<void(CRubberBand&)> setUp;
    CPoint pointer;
};

// Adds the second fixed point to a band whose first came from the constructor. Client and world
// forms are set together because some shapes read one and some the other; with the count at 2, the
// pointer becomes the third point.
void TwoFixedPoints(CRubberBand& b)
{
    b.m_ptClient[1] = CPoint(250, 120);
    b.m_ptWorld[1] = BandWorldOf(b.m_ptClient[1]);
    b.m_nCount = 2;
}

}  // namespace

// Every shape drawn twice at one point leaves each pixel as it was.
TEST(RubberBandXor, DrawingTwiceRestoresEveryPixel)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    CBandTestView view;
    const std::vector<BandPictureCase> cases = {
        {"line", 0, nullptr, {300, 200}},
        {"ortho line", 0, [](CRubberBand& b) { b.m_bOrtho = 1; }, {300, 200}},
        {"cross", 9, nullptr, {260, 90}},
        {"centred line", 23, nullptr, {260, 90}},
        {"construction line", 3, [](CRubberBand& b) { b.m_dLineAngle = 0.7; }, {200, 100}},
        {"projected segment", 4, [](CRubberBand& b) { b.m_ptWorld[1] = CDoublePoint(50, 50); b.m_dLineAngle = 0.3; },
         {300, 250}},
        {"polyline", 11, TwoFixedPoints, {320, 250}},
        {"rounded polyline", 10, TwoFixedPoints, {320, 250}},
        {"open spline", 13, TwoFixedPoints, {320, 250}},
        {"closed spline", 14, TwoFixedPoints, {320, 250}},
        {"rectangle", 15, nullptr, {330, 260}},
        {"centred rectangle", 16, nullptr, {230, 190}},
        {"parallelogram", 17, TwoFixedPoints, {330, 260}},
        {"circle", 18, nullptr, {240, 180}},
        {"clipped circle", 18, nullptr, {390, 290}},
        {"diameter circle", 19, nullptr, {240, 180}},
        {"three-point circle", 20, TwoFixedPoints, {200, 250}},
        {"centre arc", 21, TwoFixedPoints, {200, 250}},
        {"three-point arc", 22, TwoFixedPoints, {200, 250}},
        {"ellipse", 24, [](CRubberBand& b) { b.m_ptWorld[1] = CDoublePoint(260, 150); }, {200, 100}},
        {"polygon with circle", 26, nullptr, {240, 180}},
        {"polygon", 27, nullptr, {240, 180}},
        {"angle arc", 41, [](CRubberBand& b) { b.m_dArcStart = 0.2; b.m_dArcSweep = 1.9; b.m_bPieLines = 1; },
         {260, 180}},
        {"frame", 49, [](CRubberBand& b) { b.m_rcFixed = CRect(20, 20, 90, 70); }, {230, 170}},
        {"filled mark", 54, nullptr, {200, 150}},
        {"arrow mark", 58, nullptr, {200, 150}},
        {"turned rectangle", 63, [](CRubberBand& b) { b.m_ptWorld[0] = CDoublePoint(100, 100); b.m_dLineAngle = 0.5; },
         {300, 100}},
        {"resize", 68, [](CRubberBand& b) { b.m_rcResize = CDoubleRect(50, 50, 200, 150); b.m_nCorner = 2; },
         {260, 60}},
    };
    for (const BandPictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        KvBandRaster raster;
        const CPoint first(200, 150);
        const CDoublePoint world = BandWorldOf(first);
        // The world point is passed as well, so shapes that work in world coordinates start from
        // the same place as those that use the client point.
        CRubberBand band(c.mode, first, &world, &view);
        // A null entry makes an empty std::function, and calling that would throw.
        if (c.setUp) {
            c.setUp(band);
        }
        const std::vector<DWORD> before = raster.Pixels();
        band.Draw(&raster.dc, c.pointer);
        // Without this check a shape that draws nothing would pass, since the pixels would also be
        // unchanged at the end.
        EXPECT_NE(raster.Pixels(), before) << "the preview shows";
        band.Draw(&raster.dc, c.pointer);
        EXPECT_EQ(raster.Pixels(), before) << "the second drawing removes it";
    }
}

// One picture kept for looking at: a circle reaching out of the view, a
// rounded polyline and an arrow mark, drawn on black.
TEST(RubberBandXor, KeepsAPictureOfAPreview)
{
    CommandResourceScope resources;
    CBandTestView view;
    KvBandRaster raster(true);
    const CPoint first(300, 200);
    const CDoublePoint world = BandWorldOf(first);
    CRubberBand circle(18, first, &world, &view);
    // The radius is the distance from (300, 200) to (380, 60), about 161, so the circle passes the
    // right edge at 400 and the bottom at 300.
    circle.Draw(&raster.dc, CPoint(380, 60));
    CRubberBand rounded(10, CPoint(40, 260), nullptr, &view);
    rounded.m_ptWorld[0] = BandWorldOf(CPoint(40, 260));
    rounded.m_ptWorld[1] = BandWorldOf(CPoint(40, 60));
    rounded.m_nCount = 2;
    rounded.Draw(&raster.dc, CPoint(200, 60));
    CRubberBand arrow(56, CPoint(0, 0), nullptr, &view);
    arrow.Draw(&raster.dc, CPoint(120, 200));
    raster.Keep("band-preview");
    // On black the exclusive-or pen shows in its own colour.
    EXPECT_EQ(raster.dc.GetPixel(40, 150), RGB(255, 127, 255));
    EXPECT_EQ(raster.dc.GetPixel(120, 200), RGB(255, 127, 255));
    // About 112 from the circle's centre and so well inside it: black here shows that the circle
    // is not filled.
    EXPECT_EQ(raster.dc.GetPixel(200, 150), RGB(0, 0, 0));
    // The fillet about (65, 85) is the quarter towards the corner, not the rest.
    EXPECT_EQ(raster.dc.GetPixel(90, 85), RGB(0, 0, 0));
    // This and the point before lie on the full circle of radius 25 but away from the corner (40,
    // 60), so they would light up if the arc's ends were exchanged.
    EXPECT_EQ(raster.dc.GetPixel(65, 110), RGB(0, 0, 0));
}

TEST(RubberBandDraw, PenBrushAndRasterOperationAndTheirRestore)
{
    CommandResourceScope resources;
    CBandTestView view;
    CRecordingDC dc;
    // A raster operation different from the band's own is set first; otherwise the check after
    // drawing could not tell a restored value from one left behind.
    dc.SetROP2(R2_COPYPEN);
    CPen* pen = dc.GetCurrentPen();
    CRubberBand band(15, CPoint(10, 10), nullptr, &view);
    band.Draw(&dc, CPoint(60, 40));
    const std::vector<GdiCall> rects = dc.GetCalls("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rop2, R2_XORPEN);
    EXPECT_EQ(rects[0].pen.lopnColor, RGB(255, 127, 255));
    EXPECT_EQ(rects[0].pen.lopnWidth.x, 1);
    // The low four bits hold the line style; the higher ones may carry end and join flags, which
    // are not compared.
    EXPECT_EQ(rects[0].pen.lopnStyle & 0xF, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(rects[0].brush.lbStyle, static_cast<UINT>(BS_NULL));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetCurrentPen(), pen);
}

TEST(RubberBandDraw, ModesWithoutADrawerDrawNothing)
{
    CommandResourceScope resources;
    CBandTestView view;
    // 38, 39 and 73 lie among the numbers in use, 200 and -1 outside them. Draw has to accept them
    // all and return without output.
    for (int mode : {38, 39, 73, 200, -1}) {
        SCOPED_TRACE(mode);
        CRecordingDC dc;
        CRubberBand band(mode, CPoint(10, 10), nullptr, &view);
        band.Draw(&dc, CPoint(60, 40));
        EXPECT_TRUE(BandSegments(dc).empty());
        EXPECT_TRUE(dc.GetCalls("Rectangle").empty());
        EXPECT_TRUE(dc.GetCalls("Ellipse").empty());
    }
}

TEST(RubberBandTrack, FollowsThePointerAndErasesOnlyWhatShows)
{
    CommandResourceScope resources;
    CBandTestView view;
    KvBandRaster raster;
    const std::vector<DWORD> blank = raster.Pixels();
    CRubberBand band(0, CPoint(100, 100), nullptr, &view);

    band.Track(&raster.dc, CPoint(200, 150), BandWorldOf(CPoint(200, 150)));
    EXPECT_TRUE(band.m_bVisible);
    EXPECT_TRUE(band.IsAtLastPoint(CPoint(200, 150)));
    const std::vector<DWORD> shown = raster.Pixels();
    EXPECT_NE(shown, blank);

    // The same point again draws nothing (it would erase the picture).
    band.Track(&raster.dc, CPoint(200, 150), BandWorldOf(CPoint(200, 150)));
    EXPECT_EQ(raster.Pixels(), shown);

    // A move erases the old line and draws the new one.
    band.Track(&raster.dc, CPoint(120, 250), BandWorldOf(CPoint(120, 250)));
    // A lone band drawn on a second raster is the reference. If Track had left any of the old
    // line, or erased it at the wrong point, the two rasters would differ.
    KvBandRaster expected;
    CRubberBand alone(0, CPoint(100, 100), nullptr, &view);
    alone.Draw(&expected.dc, CPoint(120, 250));
    EXPECT_EQ(raster.Pixels(), expected.Pixels());

    band.Erase(&raster.dc);
    EXPECT_FALSE(band.m_bVisible);
    EXPECT_EQ(raster.Pixels(), blank);
    band.Erase(&raster.dc);
    EXPECT_EQ(raster.Pixels(), blank) << "a second Erase draws nothing";

    // After an Erase the same point draws again.
    band.Track(&raster.dc, CPoint(120, 250), BandWorldOf(CPoint(120, 250)));
    EXPECT_EQ(raster.Pixels(), expected.Pixels());
}

TEST(RubberBandTrack, SuspendedAndHiddenBandsLeaveTheScreenAlone)
{
    CommandResourceScope resources;
    CBandTestView view;
    {
        KvBandRaster raster;
        const std::vector<DWORD> blank = raster.Pixels();
        CRubberBand band(15, CPoint(100, 100), nullptr, &view);
        band.m_bSuspended = 1;
        band.Track(&raster.dc, CPoint(200, 150), BandWorldOf(CPoint(200, 150)));
        // Draw is tried directly too, because suspension must hold on both ways in. Had Track
        // marked the band visible, the first Erase after release would draw a picture instead of
        // removing one.
        band.Draw(&raster.dc, CPoint(200, 150));
        EXPECT_EQ(raster.Pixels(), blank);
        EXPECT_FALSE(band.m_bVisible);
        // Released: the next move shows the band.
        band.m_bSuspended = 0;
        band.Track(&raster.dc, CPoint(200, 150), BandWorldOf(CPoint(200, 150)));
        EXPECT_NE(raster.Pixels(), blank);
    }
    {
        // The mirror form's hidden band counts as not shown, so Erase draws nothing.
        CRecordingDC dc;
        CRubberBand band(15, CPoint(100, 100), nullptr, &view);
        band.m_bHidden = 1;
        band.Track(&dc, CPoint(200, 150), BandWorldOf(CPoint(200, 150)));
        EXPECT_FALSE(band.m_bVisible);
        // Drops whatever Track recorded, so that the empty list below speaks of Erase alone.
        dc.ClearCalls();
        band.Erase(&dc);
        EXPECT_TRUE(dc.GetCalls().empty());
    }
}

TEST(RubberBandTrack, WorldPointIsKeptOnlyForTheShapesThatReadIt)
{
    CommandResourceScope resources;
    CRecordingDC dc;
    for (int mode : {0, 15, 47, 66, 67}) {
        SCOPED_TRACE(mode);
        CRubberBand band(mode, CPoint(10, 10), nullptr, nullptr);
        band.Track(&dc, CPoint(40, 50), CDoublePoint(7.0, 8.0));
        const bool kept = mode == 47 || mode == 66 || mode == 67;
        // Modes 0 and 15 must leave m_ptWorld[1] as it was, because for other shapes that slot
        // holds a fixed point, such as the second corner of a polyline. The client point is stored
        // in each of the modes tried.
        EXPECT_EQ(band.m_ptWorld[1] == CDoublePoint(7.0, 8.0), kept);
        EXPECT_EQ(band.m_ptClient[1], CPoint(40, 50));
    }
}

TEST(RubberBandTrack, AutoAxisFollowsThePointersMainDirection)
{
    CommandResourceScope resources;
    CRecordingDC dc;
    struct Case {
        CDoublePoint pointer;
        int fixed, held;
        double angle;
    };
    const double pi = 3.14159265358979323846;
    // The axis stands across the movement: 10 across and 50 up is mostly vertical and gives a
    // level axis, pi, while 50 across and 10 up gives an upright one, pi / 2. The last two cases
    // keep the angle they had.
    const Case cases[] = {
        {{10, 50}, 0, 0, pi},       // mostly vertical
        {{50, 10}, 0, 0, pi / 2},   // mostly horizontal
        {{30, 30}, 0, 0, pi / 2},   // a tie is horizontal
        {{10, 50}, 1, 0, 0.25},     // fixed by the selection
        {{10, 50}, 0, 1, 0.25},     // held with SHIFT
    };
    for (const Case& c : cases) {
        CRubberBand band(46, CPoint(0, 0), nullptr, nullptr);
        band.m_bAutoAxis = 1;
        band.m_bAxisFixed = c.fixed;
        band.m_bAxisHeld = c.held;
        // 0.25 is neither of the two angles Track can choose, so finding it afterwards proves that
        // the axis was left alone.
        band.m_dSlideAngle = 0.25;
        // The client point is the same in each case; the direction comes from the world point.
        band.Track(&dc, CPoint(5, 5), c.pointer);
        EXPECT_DOUBLE_EQ(band.m_dSlideAngle, c.angle);
    }
}

TEST(RubberBandClip, SegmentsAreCutToTheVisibleArea)
{
    CommandResourceScope resources;
    CBandTestView view;
    CRubberBand band(0, CPoint(0, 0), nullptr, &view);
    // IsSegmentVisible works with the stored area and no Draw comes before it here, so the area is
    // set by hand.
    band.m_rcClip = CRect(0, 0, 400, 300);
    struct Case {
        CPoint a, b;
        BOOL visible;
        CPoint clippedA, clippedB;
    };
    const Case cases[] = {
        {{10, 10}, {100, 50}, TRUE, {10, 10}, {100, 50}},
        // The left and top edges reach one pixel out, as the shared clipper has it.
        {{-100, 150}, {500, 150}, TRUE, {-1, 150}, {400, 150}},
        {{200, -50}, {200, 20}, TRUE, {200, -1}, {200, 20}},
        {{-100, -10}, {-10, -100}, FALSE, {}, {}},
        {{500, 0}, {600, 300}, FALSE, {}, {}},
    };
    for (const Case& c : cases) {
        // The clipper moves the ends in place, so it is given copies. After a FALSE their values
        // are not compared.
        CPoint a = c.a, b = c.b;
        EXPECT_EQ(band.IsSegmentVisible(a, b), c.visible);
        if (c.visible) {
            EXPECT_EQ(a, c.clippedA);
            EXPECT_EQ(b, c.clippedB);
        }
    }
    // Without a view nothing is cut.
    CRubberBand free(0, CPoint(0, 0), nullptr, nullptr);
    CPoint a(-5000, 10), b(5000, 10);
    EXPECT_TRUE(free.IsSegmentVisible(a, b));
    EXPECT_EQ(a, CPoint(-5000, 10));
    EXPECT_EQ(b, CPoint(5000, 10));
}

TEST(RubberBandClip, VisibleAreaFollowsTheViewsScrollPosition)
{
    CommandResourceScope resources;
    CBandTestView view;
    view.m_scroll = CPoint(30, 40);
    CRubberBand band(0, CPoint(0, 0), nullptr, &view);
    // The constructor already takes the scroll position into account: 30 + 400 = 430 and 40 + 300
    // = 340.
    EXPECT_EQ(band.m_rcClip, CRect(30, 40, 430, 340));
    view.m_scroll = CPoint(0, 0);
    CRecordingDC dc;
    band.Draw(&dc, CPoint(10, 10));
    EXPECT_EQ(band.m_rcClip, CRect(0, 0, 400, 300)) << "refreshed at each drawing";
}

TEST(RubberBandClip, LongLinesReachTheDeviceOnlyWithinTheView)
{
    CommandResourceScope resources;
    CBandTestView view;
    CRecordingDC dc;
    CRubberBand band(0, CPoint(200, 150), nullptr, &view);
    // The far end is cut to x = 400, while the end inside the view stays exactly where it was.
    band.Draw(&dc, CPoint(90000, 150));
    const std::vector<KvBandSegment> segments = BandSegments(dc);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].a, CPoint(200, 150));
    EXPECT_EQ(segments[0].b, CPoint(400, 150));
}

TEST(RubberBandView, FixedPointsFollowTheirWorldPointsAfterAZoom)
{
    CommandResourceScope resources;
    CBandTestView view;
    CRubberBand band(11, CPoint(100, 100), nullptr, &view);
    band.m_ptWorld[0] = BandWorldOf(CPoint(100, 100));
    band.m_ptWorld[1] = BandWorldOf(CPoint(200, 120));
    band.m_ptClient[1] = CPoint(200, 120);
    band.m_nCount = 2;
    // Index 2 equals m_nCount, the slot of the moving point. The odd value shows whether the
    // recomputation touches it.
    band.m_ptClient[2] = CPoint(7, 7);
    // Zoom in by two about the page's top left corner.
    view.m_wofp.right = 200.0;
    view.m_wofp.top = 150.0;
    // Points below m_nCount are derived again from their world points, which a zoom does not
    // change. At twice the scale (100, 100) becomes (200, 200) and (200, 120) becomes (400, 240);
    // without this call the fixed points would stay at their old pixels.
    band.RecomputeClientPoints();
    EXPECT_EQ(band.m_ptClient[0], CPoint(200, 200));
    EXPECT_EQ(band.m_ptClient[1], CPoint(400, 240));
    EXPECT_EQ(band.m_ptClient[2], CPoint(7, 7)) << "the moving point waits for the pointer";
}

TEST(RubberBandView, ShapesTheViewCreatesByNumber)
{
    // Being drawable is not enough: 20, 24, 46 and 68 are refused here although bands of these
    // modes draw in other tests, where they are constructed directly. The mode is streamed into
    // the message because a loop would not show which number failed.
    const std::vector<int> refused = {5, 12, 20, 24, 33, 35, 36, 38, 39, 46, 47, 48, 50, 51, 52, 53, 64, 68, 70, 71,
                                      72, 73, 100, -1};
    for (int mode : refused) {
        EXPECT_FALSE(CRubberBand::IsModeCreatableByView(mode)) << mode;
    }
    for (int mode : {0, 1, 3, 4, 10, 11, 13, 15, 18, 21, 22, 26, 28, 34, 37, 40, 41, 45, 49, 54, 61, 63, 65, 67, 69}) {
        EXPECT_TRUE(CRubberBand::IsModeCreatableByView(mode)) << mode;
    }
}

// A scrolled view draws in logical pixels: the pointer, a client point,
// lands where the world points of the same place land.
TEST(RubberBandView, ThePointerOfAScrolledViewMeetsTheWorldPointsInLogicalPixels)
{
    CommandResourceScope resources;
    CBandTestView view;
    view.m_scroll = CPoint(0, 40);
    // An empty selection has no outline, which leaves the base line as the picture to be checked.
    CObList none;
    const CDoublePoint base = BandWorldOf(CPoint(50, 60));
    CRubberBand band(46, &view, &none, &base);
    band.m_bBaseLine = 1;
    CRecordingDC dc;
    // Shifts the device as for a view scrolled down by 40, so logical y 140 appears at client y
    // 100. The pointer (100, 100) must therefore be drawn at (100, 140), whereas the base comes
    // from a world point and stays at (50, 60). Adding the scroll to both, or to neither, would
    // bend the line.
    dc.SetViewportOrg(0, -40);
    band.Draw(&dc, CPoint(100, 100));
    const std::vector<KvBandSegment> segments = BandSegments(dc);
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments[0].a, CPoint(50, 60));
    EXPECT_EQ(segments[0].b, CPoint(100, 140));
}
