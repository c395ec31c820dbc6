// The curved shapes of the rubber band, read back from a recording device:
// whole and clipped circles, collinear fallbacks, arcs and their reverse,
// regular polygons and the circles touching lines and circles.

#include "commands/tests/BandTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The first four recorded arguments of an Ellipse call are its bounding box: left, top, right,
// bottom.
CRect EllipseOf(const GdiCall& call) { return CRect(call.Arg(0), call.Arg(1), call.Arg(2), call.Arg(3)); }

// The band with a second fixed client point, its world point alongside.
void SetSecondPoint(CRubberBand& band, CPoint p)
{
    // Client and world point must describe the same place, as some modes read one and some the
    // other. The count of 2 makes the pointer of the next Draw the third point.
    band.m_ptClient[1] = p;
    band.m_ptWorld[1] = BandWorldOf(p);
    band.m_nCount = 2;
}

}  // namespace

// A circle inside the view costs one Ellipse call. One that crosses the edge is sampled instead,
// and only the parts within the 400 x 300 client area are drawn.
TEST(RubberBandCircles, WholeCircleIsOneEllipseAndACutOneOnlyItsVisibleParts)
{
    CommandResourceScope resources;
    CBandTestView view;
    {
        CRecordingDC dc;
        CRubberBand band(18, CPoint(200, 150), nullptr, &view);
        band.Draw(&dc, CPoint(240, 180));
        const std::vector<GdiCall> ellipses = dc.GetCalls("Ellipse");
        ASSERT_EQ(ellipses.size(), 1u);
        // The pointer is 40 across and 30 down from the centre, so the radius is 50 and the box
        // runs from 150 to 250 and from 100 to 200.
        EXPECT_EQ(EllipseOf(ellipses[0]), CRect(150, 100, 250, 200));
        ASSERT_EQ(BandSegments(dc).size(), 1u) << "only the radius";
    }
    {
        // Radius 100 about (350, 150): the right half lies outside.
        CRecordingDC dc;
        CRubberBand band(18, CPoint(350, 150), nullptr, &view);
        band.Draw(&dc, CPoint(350, 50));
        EXPECT_TRUE(dc.GetCalls("Ellipse").empty());
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        // Enough pieces to be a sampled curve. A handful of long chords would not stay within the
        // 1.5 pixels asked for below.
        ASSERT_GT(segments.size(), 20u);
        // Starts at the right edge of the view, so it only drops when a drawn point lies further
        // left.
        int leftmost = 400;
        for (const KvBandSegment& s : segments) {
            for (CPoint p : {s.a, s.b}) {
                EXPECT_TRUE(p.x >= 0 && p.x <= 400 && p.y >= 0 && p.y <= 300);
                leftmost = std::min(leftmost, p.x);
                // The centre is an end of the radius line and not on the curve. Every other end
                // point has to lie on the circle.
                if (p != CPoint(350, 150)) {
                    EXPECT_NEAR(std::hypot(p.x - 350.0, p.y - 150.0), 100.0, 1.5);
                }
            }
        }
        // The circle's leftmost point is 350 - 100 = 250. Reaching it within a pixel shows that
        // the visible half is drawn as far as its extreme.
        EXPECT_LE(leftmost, 251);
    }
    {
        // The pointer on the centre: the zero-length radius and nothing else.
        CRecordingDC dc;
        CRubberBand band(18, CPoint(200, 150), nullptr, &view);
        band.Draw(&dc, CPoint(200, 150));
        EXPECT_TRUE(dc.GetCalls("Ellipse").empty());
        EXPECT_TRUE(dc.GetCalls("Arc").empty());
        // A radius of length zero may be drawn or left out; both are accepted.
        EXPECT_LE(BandSegments(dc).size(), 1u);
    }
}

TEST(RubberBandCircles, DiameterCircleIsCentredOnTheMidpoint)
{
    CommandResourceScope resources;
    CBandTestView view;
    CRecordingDC dc;
    CRubberBand band(19, CPoint(100, 100), nullptr, &view);
    band.Draw(&dc, CPoint(160, 180));
    const std::vector<GdiCall> ellipses = dc.GetCalls("Ellipse");
    ASSERT_EQ(ellipses.size(), 1u);
    // The midpoint of (100, 100) and (160, 180) is (130, 140). The points are 100 apart, so the
    // radius is 50 and the box (80, 90) to (180, 190).
    EXPECT_EQ(EllipseOf(ellipses[0]), CRect(80, 90, 180, 190));
}

// No circle passes through three points on one line, so both modes that need one have to fall back
// on straight lines.
TEST(RubberBandCircles, CollinearPointsDrawStraightSegmentsOnly)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    CBandTestView view;
    for (int mode : {20, 22}) {
        SCOPED_TRACE(mode);
        CRecordingDC dc;
        CRubberBand band(mode, CPoint(100, 100), nullptr, &view);
        // (100, 100), (150, 150) and the pointer at (200, 200) lie exactly on a diagonal.
        SetSecondPoint(band, CPoint(150, 150));
        band.Draw(&dc, CPoint(200, 200));
        EXPECT_TRUE(dc.GetCalls("Arc").empty());
        EXPECT_TRUE(dc.GetCalls("Ellipse").empty());
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        ASSERT_EQ(segments.size(), 3u);
        // The last segment is the chord from the first point to the pointer, drawn in place of the
        // arc.
        EXPECT_EQ(segments[2].a, CPoint(100, 100));
        EXPECT_EQ(segments[2].b, CPoint(200, 200));
        // Mode 20 also stores the pointer as the third world point, and it does so even when no
        // circle was found.
        if (mode == 20) {
            EXPECT_EQ(BandClientOf(band.m_ptWorld[2]), CPoint(200, 200));
        }
    }
}

// The three points are the left, top and right of one circle. The arc has to come out the same
// whether the middle point is fixed and the pointer ends it, or the other way round.
TEST(RubberBandCircles, ThreePointArcRunsFromTheFirstPointOverTheMiddleToThePointer)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    CBandTestView view;
    // On the circle of radius 100 about (200, 150).
    for (int swap : {0, 1}) {
        SCOPED_TRACE(swap);
        CRecordingDC dc;
        CRubberBand band(22, CPoint(100, 150), nullptr, &view);
        // When set, the second fixed point is the end of the arc and the pointer the point it
        // passes over. The two points are exchanged below to match.
        band.m_bSwapArcPoints = swap;
        const CPoint middle(200, 50);
        const CPoint last(300, 150);
        SetSecondPoint(band, swap ? last : middle);
        band.Draw(&dc, swap ? middle : last);
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        ASSERT_GT(segments.size(), 10u);
        bool nearMiddle = false;
        // The first two segments are left out of the check; from index 2 on every end point has to
        // lie on the circle.
        for (size_t i = 2; i < segments.size(); ++i) {
            const CPoint p = segments[i].b;
            EXPECT_NEAR(std::hypot(p.x - 200.0, p.y - 150.0), 100.0, 1.5);
            // Client y grows downwards, so the upper half has y up to 150. One pixel is allowed
            // for rounding.
            EXPECT_LE(p.y, 151) << "the arc stays on the middle point's side";
            nearMiddle = nearMiddle || std::hypot(p.x - 200.0, p.y - 50.0) < 5.0;
        }
        // Coming within 5 pixels of (200, 50) proves that the arc really passes over the middle
        // point.
        EXPECT_TRUE(nearMiddle);
    }
}

// The same box is used both ways and only the start and end points change places. GDI draws
// counterclockwise by default, so top to right is three quarters of the circle and right to top
// the remaining quarter.
TEST(RubberBandCircles, CentreArcReversedIsTheComplement)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    CBandTestView view;
    for (int reverse : {0, 1}) {
        CRecordingDC dc;
        CRubberBand band(21, CPoint(200, 150), nullptr, &view);
        SetSecondPoint(band, CPoint(250, 150));
        band.m_bArcReverse = reverse;
        // Tied to the reverse flag only to cover both settings in two runs, which is why the
        // segment count below depends on it.
        band.m_bRadiusLine = reverse;
        band.Draw(&dc, CPoint(200, 100));
        const std::vector<GdiCall> arcs = dc.GetCalls("Arc");
        ASSERT_EQ(arcs.size(), 1u);
        // The radius is the distance from the centre (200, 150) to the second point (250, 150), so
        // 50. The pointer gives the direction of the other end.
        EXPECT_EQ(CRect(arcs[0].Arg(0), arcs[0].Arg(1), arcs[0].Arg(2), arcs[0].Arg(3)), CRect(150, 100, 250, 200));
        const CPoint from(arcs[0].Arg(4), arcs[0].Arg(5));
        const CPoint to(arcs[0].Arg(6), arcs[0].Arg(7));
        EXPECT_EQ(from, reverse ? CPoint(250, 150) : CPoint(200, 100));
        EXPECT_EQ(to, reverse ? CPoint(200, 100) : CPoint(250, 150));
        // The radius to the pointer, and the radius line to point 1 when asked.
        EXPECT_EQ(BandSegments(dc).size(), reverse ? 2u : 1u);
    }
}

// The radius to the pointer is 60. With the setting at 0 it reaches a vertex; with 1 it reaches
// the middle of an edge, so the polygon is larger and encloses the circle.
TEST(RubberBandCircles, PolygonPutsThePointerOnAVertexOrOnAnEdgesMiddle)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    CBandTestView view;
    const CPoint s(200, 150);
    const CPoint c(260, 150);
    for (int outer : {0, 1}) {
        SCOPED_TRACE(outer);
        TheProgramSettings().params.polygonEdge = 6;
        TheProgramSettings().params.polygonOuter = outer;
        CRecordingDC dc;
        CRubberBand band(26, s, nullptr, &view);
        band.Draw(&dc, c);
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        // Segment 0 is the radius and 1 to 6 are the edges, which is why the loop below starts at
        // 1.
        ASSERT_EQ(segments.size(), 7u) << "the radius and six edges";
        EXPECT_EQ(segments[1].a, segments[6].b) << "closed";
        bool vertexAtPointer = false;
        bool edgeMiddleAtPointer = false;
        for (size_t i = 1; i < segments.size(); ++i) {
            // Only one of the two may hold. A hexagon with its vertices at 60 has its edge middles
            // at 60 x cos 30 = 52, and one with its edge middles at 60 has its vertices at about
            // 69. Both are far outside the 1.5 pixels.
            vertexAtPointer = vertexAtPointer || std::hypot(segments[i].a.x - c.x, segments[i].a.y - c.y) <= 1.5;
            const double mx = (segments[i].a.x + segments[i].b.x) / 2.0;
            const double my = (segments[i].a.y + segments[i].b.y) / 2.0;
            edgeMiddleAtPointer = edgeMiddleAtPointer || std::hypot(mx - c.x, my - c.y) <= 1.5;
        }
        EXPECT_EQ(vertexAtPointer, outer == 0);
        EXPECT_EQ(edgeMiddleAtPointer, outer == 1);
        // Mode 26 adds the circle through the pointer.
        const std::vector<GdiCall> ellipses = dc.GetCalls("Ellipse");
        ASSERT_EQ(ellipses.size(), 1u);
        // The circle is the same in both runs, 60 about (200, 150). The setting changes the
        // polygon, not the circle.
        EXPECT_EQ(EllipseOf(ellipses[0]), CRect(140, 90, 260, 210));
    }
}

// The circle slides between two parallel lines: its centre takes x from the pointer and y from the
// middle line. It is drawn only while the pointer is between the lines.
TEST(RubberBandCircles, CirclesBetweenTwoLinesFromThePointer)
{
    CommandResourceScope resources;
    CBandTestView view;
    struct Case {
        CDoublePoint pointer;
        bool drawn;
    };
    // Lines y = 100 and y = 160 (world): radius 30 between them.
    const Case cases[] = {{{200, 120}, true}, {{200, 150}, true}, {{200, 200}, false}, {{200, 50}, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pointer.y);
        CRecordingDC dc;
        CRubberBand band(34, CPoint(0, 0), nullptr, &view);
        band.m_refLine[0] = CDoubleLine(CDoublePoint(0, 100), CDoublePoint(400, 100));
        band.m_refLine[1] = CDoubleLine(CDoublePoint(0, 160), CDoublePoint(400, 160));
        band.Draw(&dc, BandClientOf(k.pointer));
        const std::vector<GdiCall> ellipses = dc.GetCalls("Ellipse");
        // Half the gap, (160 - 100) / 2. It is stored for all four pointers, even when nothing is
        // drawn, so a stored radius does not mean that a circle is on the screen.
        EXPECT_DOUBLE_EQ(band.m_dCircleRadius, 30.0);
        ASSERT_EQ(ellipses.size(), k.drawn ? 1u : 0u);
        if (k.drawn) {
            // Centre (200, 130) world: client (200, 170).
            EXPECT_EQ(EllipseOf(ellipses[0]), CRect(170, 140, 230, 200));
        }
    }
}

// A caller reads the radius after the drawing, and 0 means there is no circle. Several blocks
// start with 7 in the field, so that 0 has to be written and is not just left over.
TEST(RubberBandCircles, TouchingCirclesStoreTheirRadiusAndZeroWhenNoneExists)
{
    CommandResourceScope resources;
    CBandTestView view;
    {
        // The triangle (0,0), (300,0), (0,300) world... its incircle radius is 300 - 150 sqrt 2.
        CRecordingDC dc;
        CRubberBand band(35, CPoint(0, 0), nullptr, &view);
        band.m_refLine[0] = CDoubleLine(CDoublePoint(0, 0), CDoublePoint(300, 0));
        band.m_refLine[1] = CDoubleLine(CDoublePoint(0, 0), CDoublePoint(0, 300));
        band.m_refLine[2] = CDoubleLine(CDoublePoint(300, 0), CDoublePoint(0, 300));
        // Three lines that form a triangle have four touching circles, one inside and three
        // outside. The pointer at (60, 60) is within the triangle and so picks the inner one.
        band.Draw(&dc, BandClientOf(CDoublePoint(60, 60)));
        // For a right triangle the radius is half of the legs less the hypotenuse: (300 + 300 -
        // 300 sqrt 2) / 2, about 87.87.
        EXPECT_NEAR(band.m_dCircleRadius, 300.0 - 150.0 * std::sqrt(2.0), 1e-6);
        EXPECT_EQ(dc.GetCalls("Ellipse").size(), 1u);
    }
    {
        // Three parallel lines: no circle.
        CRecordingDC dc;
        CRubberBand band(35, CPoint(0, 0), nullptr, &view);
        band.m_dCircleRadius = 7.0;
        for (int i = 0; i < 3; ++i) {
            band.m_refLine[i] = CDoubleLine(CDoublePoint(0, 50.0 * i), CDoublePoint(400, 50.0 * i));
        }
        band.Draw(&dc, BandClientOf(CDoublePoint(60, 60)));
        // Compared exactly, because the 0 is a mark that is set and not the result of a
        // calculation.
        EXPECT_EQ(band.m_dCircleRadius, 0.0);
        EXPECT_TRUE(dc.GetCalls("Ellipse").empty());
    }
    {
        // Three concentric circles: no circle touches them all.
        CRecordingDC dc;
        CRubberBand band(36, CPoint(0, 0), nullptr, &view);
        band.m_dCircleRadius = 7.0;
        for (int i = 0; i < 3; ++i) {
            band.m_ptRefCenter[i] = CDoublePoint(200, 150);
            // The radii are 20, 40 and 60 about one centre.
            band.m_dRefRadius[i] = 20.0 * (i + 1);
        }
        band.Draw(&dc, BandClientOf(CDoublePoint(230, 150)));
        EXPECT_EQ(band.m_dCircleRadius, 0.0);
        EXPECT_TRUE(dc.GetCalls("Ellipse").empty());
    }
    {
        // Touching a line at the pointer's foot with a given radius: radius 2 kept.
        CRecordingDC dc;
        CRubberBand band(28, CPoint(0, 0), nullptr, &view);
        band.m_refLine[0] = CDoubleLine(CDoublePoint(0, 100), CDoublePoint(400, 100));
        // The given radius goes in here and the result comes out in the second field. The two are
        // kept apart, so the input survives the drawing.
        band.m_dCircleRadius = 40.0;
        band.Draw(&dc, BandClientOf(CDoublePoint(200, 150)));
        EXPECT_NEAR(band.m_dCircleRadius2, 40.0, 1e-6);
        ASSERT_EQ(dc.GetCalls("Ellipse").size(), 1u);
    }
    {
        // The pointer on the line: no circle of free radius touches it there.
        CRecordingDC dc;
        CRubberBand band(28, CPoint(0, 0), nullptr, &view);
        band.m_refLine[0] = CDoubleLine(CDoublePoint(0, 100), CDoublePoint(400, 100));
        // No radius is given in this block. The stale 7 has to be replaced, as the distance from
        // the pointer to the line is 0.
        band.m_dCircleRadius2 = 7.0;
        band.Draw(&dc, BandClientOf(CDoublePoint(200, 100)));
        EXPECT_EQ(band.m_dCircleRadius2, 0.0);
        EXPECT_TRUE(dc.GetCalls("Ellipse").empty());
    }
    {
        // The pointer on circle 1, the reference point on its side: the
        // touching point is the pointer itself.
        CRecordingDC dc;
        CRubberBand band(29, CPoint(0, 0), nullptr, &view);
        band.m_ptRefCenter[0] = CDoublePoint(200, 150);
        band.m_dRefRadius[0] = 50.0;
        // The reference point decides which side of the circle is touched. It lies to the right,
        // so the touching point is (250, 150).
        band.m_ptWorld[0] = CDoublePoint(300, 150);
        band.m_dCircleRadius2 = 7.0;
        band.Draw(&dc, BandClientOf(CDoublePoint(250, 150)));
        EXPECT_EQ(band.m_dCircleRadius2, 0.0);
        EXPECT_TRUE(dc.GetCalls("Ellipse").empty());
        // Off the circle it is found and drawn.
        CRecordingDC found;
        // The same band is drawn again, so the 0 from the first pointer must not stop a later
        // circle from being found.
        band.Draw(&found, BandClientOf(CDoublePoint(290, 150)));
        // The new circle touches at (250, 150) and passes through the pointer at (290, 150). These
        // are the ends of its diameter of 40, so the radius is 20.
        EXPECT_NEAR(band.m_dCircleRadius2, 20.0, 1e-9);
        EXPECT_EQ(found.GetCalls("Ellipse").size(), 1u);
    }
}

TEST(RubberBandCircles, EllipseIsSampledAroundItsCentre)
{
    CommandResourceScope resources;
    CBandTestView view;
    CRecordingDC dc;
    const CPoint s(200, 150);
    CRubberBand band(24, s, nullptr, &view);
    // The end of the first half axis, 80 from the centre. Only its world point is set here, and
    // the band works from that.
    band.m_ptWorld[1] = BandWorldOf(CPoint(280, 150));
    band.m_nCount = 2;
    // The pointer is 40 above the centre and gives the other half axis.
    band.Draw(&dc, CPoint(200, 110));
    const std::vector<KvBandSegment> segments = BandSegments(dc);
    ASSERT_GT(segments.size(), 100u);
    // The last sample has to meet the first within a pixel, or the ellipse would show a gap.
    EXPECT_NEAR(segments.front().a.x, segments.back().b.x, 1);
    EXPECT_NEAR(segments.front().a.y, segments.back().b.y, 1);
    // Started at opposite extremes, so that the first sample replaces both.
    double farthest = 0.0, nearest = 1e9;
    for (const KvBandSegment& seg : segments) {
        const double d = std::hypot(seg.b.x - s.x, seg.b.y - s.y);
        farthest = std::max(farthest, d);
        nearest = std::min(nearest, d);
    }
    // The farthest and nearest samples are the two half axes, 80 and 40. The tolerance covers the
    // rounding to whole pixels.
    EXPECT_NEAR(farthest, 80.0, 1.5);
    EXPECT_NEAR(nearest, 40.0, 1.5);
}

TEST(RubberBandCircles, SplinePassesThroughItsPointsAndTheClosedOneEndsAtTheStart)
{
    CommandResourceScope resources;
    CBandTestView view;
    // Mode 13 is the open curve and ends at the pointer. Mode 14 is the closed one and comes back
    // to the first point.
    for (int mode : {13, 14}) {
        SCOPED_TRACE(mode);
        CRecordingDC dc;
        CRubberBand band(mode, CPoint(100, 200), nullptr, &view);
        band.m_ptWorld[0] = BandWorldOf(CPoint(100, 200));
        band.m_ptWorld[1] = BandWorldOf(CPoint(200, 100));
        band.m_nCount = 2;
        band.Draw(&dc, CPoint(300, 200));
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        ASSERT_GT(segments.size(), 5u);
        EXPECT_NEAR(segments.front().a.x, 100, 1);
        const CPoint end = segments.back().b;
        EXPECT_NEAR(end.x, mode == 13 ? 300 : 100, 1);
        // The first point and the pointer are both at y 200, so this holds for either mode and
        // only x tells them apart.
        EXPECT_NEAR(end.y, 200, 1);
        bool throughMiddle = false;
        for (const KvBandSegment& seg : segments) {
            // The samples need not hit the point exactly, so one of them within 3 pixels is
            // enough.
            throughMiddle = throughMiddle || std::hypot(seg.b.x - 200.0, seg.b.y - 100.0) < 3.0;
        }
        EXPECT_TRUE(throughMiddle);
    }
}

TEST(RubberBandCircles, AngleArcRunsFromTheStartOverTheSweepWithItsRadii)
{
    CommandResourceScope resources;
    CBandTestView view;
    for (int pie : {0, 1}) {
        CRecordingDC dc;
        CRubberBand band(41, CPoint(200, 150), nullptr, &view);
        band.m_dArcStart = 0.0;
        // A quarter turn in radians. World angles grow counterclockwise, because world y points up
        // while client y points down.
        band.m_dArcSweep = 3.14159265358979 / 2;
        band.m_bPieLines = pie;
        // The pointer is 50 from the centre, which gives the box of the arc.
        band.Draw(&dc, CPoint(200, 100));
        const std::vector<GdiCall> arcs = dc.GetCalls("Arc");
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(CRect(arcs[0].Arg(0), arcs[0].Arg(1), arcs[0].Arg(2), arcs[0].Arg(3)), CRect(150, 100, 250, 200));
        // World angle 0 is to the right, a quarter turn is up on the screen.
        EXPECT_EQ(CPoint(arcs[0].Arg(4), arcs[0].Arg(5)), CPoint(250, 150));
        EXPECT_EQ(CPoint(arcs[0].Arg(6), arcs[0].Arg(7)), CPoint(200, 100));
        const std::vector<GdiCall> radii = dc.GetCalls("Polyline");
        // Both radii come as one Polyline, and only when they are asked for.
        ASSERT_EQ(radii.size(), pie ? 1u : 0u);
        if (pie) {
            // The middle point of the line is the centre, so it runs from one end of the arc over
            // the centre to the other.
            EXPECT_EQ(CPoint(radii[0].points[1]), CPoint(200, 150));
        }
    }
    CRecordingDC dc;
    CRubberBand band(41, CPoint(200, 150), nullptr, &view);
    band.Draw(&dc, CPoint(200, 150));
    EXPECT_TRUE(dc.GetCalls("Arc").empty()) << "no radius, no arc";
}

// A scrolled view keeps the fixed points in client pixels as the pointer
// gave them and draws in its logical pixels: the same world picture comes
// out wherever the page is scrolled to.
TEST(RubberBandCircles, AScrolledViewDrawsTheFixedPointsWhereTheirWorldPointsAre)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    TheProgramSettings().params.arcfan = 0;
    // Logical pixels of the unscrolled view, all well inside either clip.
    const CPoint fixed[3] = {{150, 170}, {200, 120}, {230, 180}};
    const CPoint pointer(190, 215);
    // Turns a logical pixel into the client pixel it has after scrolling: (150, 170) scrolled by
    // (30, 60) is at (120, 110).
    auto less = [](CPoint p, CPoint by) { return CPoint(p.x - by.x, p.y - by.y); };
    // What one run produced, in a form that can be compared as a whole: every call with its name,
    // arguments and points, in order.
    struct Drawn {
        std::vector<std::vector<int>> calls;
        double lineAngle = 0.0;
        std::vector<KvBandSegment> segments;
    };
    auto draw = [&](int mode, CPoint scroll) {
        CBandTestView view;
        view.m_scroll = scroll;
        CRubberBand band(mode, less(fixed[0], scroll), nullptr, &view);
        for (int i = 0; i < 3; ++i) {
            // The client points move with the scroll while the world points do not. This is the
            // state a band has when its points were picked in a scrolled view.
            band.m_ptClient[i] = less(fixed[i], scroll);
            band.m_ptWorld[i] = BandWorldOf(fixed[i]);
        }
        // Mode 25 needs three fixed points before the pointer, the others two. The third entry is
        // filled in any case but is not counted.
        band.m_nCount = mode == 25 ? 3 : 2;
        CRecordingDC dc;
        // Shifts the origin as a scrolled window does, so that logical pixel p appears at client
        // pixel p - scroll.
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        // The pointer is handed over in client pixels, as a mouse message would give it, and so
        // has to be shifted too.
        band.Draw(&dc, less(pointer, scroll));
        Drawn out;
        for (const GdiCall& call : dc.GetCalls()) {
            // The name goes in as character codes in front of the numbers, so two different calls
            // with equal arguments still differ.
            std::vector<int> row(call.name.begin(), call.name.end());
            row.insert(row.end(), call.args.begin(), call.args.end());
            for (const POINT& p : call.points) {
                row.push_back(p.x);
                row.push_back(p.y);
            }
            out.calls.push_back(row);
        }
        out.lineAngle = band.m_dLineAngle;
        out.segments = BandSegments(dc);
        return out;
    };
    for (int mode : {17, 20, 21, 22, 24, 25}) {
        SCOPED_TRACE(mode);
        const Drawn plain = draw(mode, CPoint(0, 0));
        // Two empty pictures would compare as equal, so the unscrolled one has to contain
        // something first.
        ASSERT_FALSE(plain.calls.empty());
        // One scroll along y only and one along both axes, so a shift that is missing or applied
        // twice on either axis changes the numbers.
        EXPECT_EQ(draw(mode, CPoint(0, 40)).calls, plain.calls);
        EXPECT_EQ(draw(mode, CPoint(30, 60)).calls, plain.calls);
    }
    // The construction line through the first point: same angle, through
    // the first point's logical pixel.
    const Drawn plain = draw(65, CPoint(0, 0));
    const Drawn scrolled = draw(65, CPoint(0, 40));
    EXPECT_DOUBLE_EQ(scrolled.lineAngle, plain.lineAngle);
    ASSERT_EQ(scrolled.segments.size(), 1u);
    const KvBandSegment& line = scrolled.segments[0];
    // The cross product divided by the length of the line is the distance of the first point from
    // it. The line's ends are not compared, only its angle and that it passes within 1.5 pixels of
    // the point.
    const double cross = double(line.b.x - line.a.x) * (fixed[0].y - line.a.y) -
                         double(line.b.y - line.a.y) * (fixed[0].x - line.a.x);
    EXPECT_LE(std::fabs(cross) / std::hypot(line.b.x - line.a.x, line.b.y - line.a.y), 1.5);

    // After a zoom or scroll the fixed points get their pointer pixels back.
    CBandTestView view;
    view.m_scroll = CPoint(30, 60);
    // Started at (0, 0), which is not the expected pixel, so the check only passes if the client
    // points are really computed again.
    CRubberBand band(11, CPoint(0, 0), nullptr, &view);
    band.m_ptWorld[0] = BandWorldOf(fixed[0]);
    band.m_ptWorld[1] = BandWorldOf(fixed[1]);
    band.m_nCount = 2;
    // Works from the world points and the present scroll. The first point comes out at (120, 110)
    // and the second, (200, 120), at (170, 60).
    band.RecomputeClientPoints();
    EXPECT_EQ(band.m_ptClient[0], less(fixed[0], view.m_scroll));
    EXPECT_EQ(band.m_ptClient[1], less(fixed[1], view.m_scroll));
}
