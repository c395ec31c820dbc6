// The straight shapes of the rubber band, read back from a recording
// device: the orthogonal rule, construction lines, the foot point, rounded
// polylines, squares, resize rectangles and marks.

#include "commands/tests/BandTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

// Draws the band's straight shapes on a recording device and compares the calls that arrive there
// with expected coordinates. The mode number given to CRubberBand picks the shape; fields such as
// m_bOrtho, m_dLineAngle or m_ptWorld are filled in before Draw, which takes the pointer as a
// client point. Segments are read back through BandSegments, other figures by the name of the
// device call. A new device serves each drawing, so the counts speak of that one drawing. World y
// runs up and client y down: world y 50 is client y 250.
TEST(RubberBandLines, OrthogonalLineTakesTheLongerAxisAndAVerticalOnATie)
{
    CommandResourceScope resources;
    CBandTestView view;
    struct Case {
        CPoint pointer;
        CPoint end;
    };
    // Distances are compared without their sign: (70, 130) is 30 left and 30 down, a tie, so x
    // stays 100 and y becomes 130. For (140, 110) it is 40 against 10, and y stays 100.
    const Case cases[] = {
        {{140, 110}, {140, 100}},  // mostly horizontal
        {{110, 140}, {100, 140}},  // mostly vertical
        {{130, 130}, {100, 130}},  // on the diagonal: vertical
        {{70, 130}, {100, 130}},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        CRubberBand band(0, CPoint(100, 100), nullptr, &view);
        band.m_bOrtho = 1;
        band.Draw(&dc, c.pointer);
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].a, CPoint(100, 100));
        EXPECT_EQ(segments[0].b, c.end);
    }
}

TEST(RubberBandLines, ConstructionLinesAtTheVerticalAnglesStayExactlyVertical)
{
    CommandResourceScope resources;
    CBandTestView view;
    // 1.5708 is about 0.0000037 more than half pi, which leans a line by a thousandth of a pixel
    // over the view's 300. Truncating such an end could still shift it by a whole pixel, hence the
    // exact comparison of x.
    for (double angle : {1.5707963267948966, 4.71238898, 1.570800}) {
        SCOPED_TRACE(angle);
        CRecordingDC dc;
        CRubberBand band(3, CPoint(0, 0), nullptr, &view);
        band.m_dLineAngle = angle;
        band.Draw(&dc, CPoint(123, 150));
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].a.x, 123);
        EXPECT_EQ(segments[0].b.x, 123);
        EXPECT_NEAR(std::abs(segments[0].b.y - segments[0].a.y), 300, 1) << "clipped to the view";
    }
}

TEST(RubberBandLines, LineThroughTheFirstPointTakesItsAngleWithYUp)
{
    CommandResourceScope resources;
    CBandTestView view;
    CRecordingDC dc;
    CRubberBand band(65, CPoint(100, 200), nullptr, &view);
    band.Draw(&dc, CPoint(200, 100));
    // Draw leaves the angle it found in the band. The pointer is 100 to the right and 100 higher
    // on the screen, which is plus a quarter of pi with y up; client y taken as it is would give
    // minus a quarter.
    EXPECT_NEAR(band.m_dLineAngle, 3.14159265358979 / 4, 1e-9);
    const std::vector<KvBandSegment> segments = BandSegments(dc);
    ASSERT_EQ(segments.size(), 1u);
    // Both ends on the diagonal through (100, 200), y down.
    for (CPoint p : {segments[0].a, segments[0].b}) {
        EXPECT_NEAR(p.x - 100, 200 - p.y, 1);
    }
}

TEST(RubberBandLines, FootPointIsKeptAlsoWhenTheSegmentIsOffScreen)
{
    CommandResourceScope resources;
    CBandTestView view;
    struct Case {
        CDoublePoint world1;
        double angle;
        CPoint pointer;
        CDoublePoint foot;
        size_t segments;
    };
    // Client y 80 is world y 220, so the pointer stands at world (300, 220). Dropped square onto
    // the line through world1, it lands at (300, 100) on the level line and at (50, 220) on the
    // upright one. The last line lies at client y 1200, far below the view's 300.
    const Case cases[] = {
        {{50, 100}, 0.0, {300, 80}, {300, 100}, 1},              // along x
        {{50, 100}, 1.5707963267948966, {300, 80}, {50, 220}, 1},  // along y
        {{-5000, -900}, 0.0, {300, 80}, {300, -900}, 0},         // wholly below the view
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        CRubberBand band(4, CPoint(0, 0), nullptr, &view);
        band.m_ptWorld[1] = c.world1;
        band.m_dLineAngle = c.angle;
        band.Draw(&dc, c.pointer);
        // The foot is a result that outlives the drawing, so it must be set even when clipping
        // leaves no segment.
        EXPECT_NEAR(band.m_ptFoot.x, c.foot.x, 1e-6);
        EXPECT_NEAR(band.m_ptFoot.y, c.foot.y, 1e-6);
        EXPECT_EQ(BandSegments(dc).size(), c.segments);
    }
}

TEST(RubberBandLines, PolylineAppendsThePointerAndClosesWhenAsked)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    CBandTestView view;
    for (int close : {0, 1}) {
        CRecordingDC dc;
        CRubberBand band(11, CPoint(100, 100), nullptr, &view);
        band.m_ptWorld[0] = BandWorldOf(CPoint(100, 100));
        band.m_ptWorld[1] = BandWorldOf(CPoint(200, 100));
        band.m_nCount = 2;
        band.m_bOrtho = 1;
        band.m_bClose = close;
        band.Draw(&dc, CPoint(210, 180));
        // The orthogonal rule put the pointer below the last point.
        EXPECT_EQ(BandClientOf(band.m_ptWorld[2]), CPoint(200, 180));
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        // Three points make two segments, and closing adds the one from the pointer back to the
        // first point. A wrong count ends the test here, before an index below could run past the
        // vector.
        ASSERT_EQ(segments.size(), close ? 3u : 2u);
        EXPECT_EQ(segments[1].b, CPoint(200, 180));
        if (close) {
            EXPECT_EQ(segments[2].b, CPoint(100, 100));
        }
    }
}

TEST(RubberBandLines, RoundedPolylineFilletsCornersAndKeepsSharpOnesPlain)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    CBandTestView view;
    {
        // A right angle with legs of 100 and the default radius of 25: one fillet.
        CRecordingDC dc;
        CRubberBand band(10, CPoint(100, 100), nullptr, &view);
        band.m_ptWorld[0] = BandWorldOf(CPoint(100, 100));
        band.m_ptWorld[1] = BandWorldOf(CPoint(200, 100));
        band.m_nCount = 2;
        band.Draw(&dc, CPoint(200, 200));
        // At a right angle the trim along each leg equals the radius, 25 / tan(45 degrees) = 25.
        // The corner (200, 100) thus gives way to (175, 100) and (200, 125).
        const std::vector<GdiCall> arcs = dc.GetCalls("Arc");
        ASSERT_EQ(arcs.size(), 1u);
        // The circle about (175, 125) of radius 25.
        EXPECT_EQ(arcs[0].Arg(0), 150);
        EXPECT_EQ(arcs[0].Arg(1), 100);
        EXPECT_EQ(arcs[0].Arg(2), 200);
        EXPECT_EQ(arcs[0].Arg(3), 150);
        // The quarter between the trimmed ends, counter-clockwise on the screen.
        EXPECT_EQ(CPoint(arcs[0].Arg(4), arcs[0].Arg(5)), CPoint(200, 125));
        // The arc runs in one direction from its start to its end, so exchanging the two points
        // would draw the other three quarters of the circle.
        EXPECT_EQ(CPoint(arcs[0].Arg(6), arcs[0].Arg(7)), CPoint(175, 100));
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_EQ(segments[0].a, CPoint(100, 100));
        EXPECT_EQ(segments[0].b, CPoint(175, 100));
        EXPECT_EQ(segments[1].a, CPoint(200, 125));
        EXPECT_EQ(segments[1].b, CPoint(200, 200));
    }
    {
        // A corner that turns straight back has no fillet: plain segments.
        CRecordingDC dc;
        CRubberBand band(10, CPoint(100, 100), nullptr, &view);
        band.m_ptWorld[0] = BandWorldOf(CPoint(100, 100));
        band.m_ptWorld[1] = BandWorldOf(CPoint(200, 100));
        band.m_nCount = 2;
        // The path goes 100 to the right and then 50 back over itself. No circle touches both legs
        // of such a corner, so (200, 100) has to stay as a vertex.
        band.Draw(&dc, CPoint(150, 100));
        EXPECT_TRUE(dc.GetCalls("Arc").empty());
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_EQ(segments[0].a, CPoint(100, 100));
        EXPECT_EQ(segments[0].b, CPoint(200, 100));
        EXPECT_EQ(segments[1].b, CPoint(150, 100));
    }
}

TEST(RubberBandLines, SquaresGrowTowardsThePointerAndNegativeOnAnEqualCoordinate)
{
    CommandResourceScope resources;
    CBandTestView view;
    struct Case {
        int mode;
        int square;
        CPoint pointer;
        CRect drawn;
    };
    // A square's side is the larger of the two distances: (160, 130) is 60 and 30 away, so both
    // sides become 60. For (70, 110) the side is 30, taken left in x and down in y. Mode 16 goes
    // both ways from its centre: 30 about (100, 100) gives 70 to 130.
    const Case cases[] = {
        {15, 0, {160, 130}, {100, 100, 160, 130}},
        {15, 1, {160, 130}, {100, 100, 160, 160}},
        {15, 1, {70, 110}, {100, 100, 70, 130}},
        {15, 1, {100, 120}, {100, 100, 80, 120}},  // on s's x: towards negative x
        {15, 1, {120, 100}, {100, 100, 120, 80}},  // on s's y: towards negative y
        {16, 1, {110, 130}, {70, 70, 130, 130}},
        {16, 0, {110, 130}, {90, 70, 110, 130}},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        CRubberBand band(c.mode, CPoint(100, 100), nullptr, &view);
        band.m_bSquare = c.square;
        band.Draw(&dc, c.pointer);
        const std::vector<GdiCall> rects = dc.GetCalls("Rectangle");
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(CRect(rects[0].Arg(0), rects[0].Arg(1), rects[0].Arg(2), rects[0].Arg(3)), c.drawn);
    }
}

TEST(RubberBandLines, ResizeRectangleMovesOnlyTheGrabbedCornerOrEdge)
{
    CommandResourceScope resources;
    CBandTestView view;
    // World 50..200 x 50..150 is client 50..200 x 150..250.
    const CPoint c(20, 30);
    struct Case {
        int corner;
        CRect drawn;
    };
    // Numbers 0 to 3 take two sides from the pointer, 4 to 7 one side, 8 and -1 none. Corner 0
    // sets left to 20 and bottom to 30 and leaves top at 150, so the sides are not put back in
    // order when the pointer passes the opposite one.
    const Case cases[] = {
        {0, {20, 150, 200, 30}}, {1, {50, 150, 20, 30}}, {2, {50, 30, 20, 250}}, {3, {20, 30, 200, 250}},
        {4, {50, 150, 200, 30}}, {5, {50, 150, 20, 250}}, {6, {50, 30, 200, 250}}, {7, {20, 150, 200, 250}},
        {8, {50, 150, 200, 250}}, {-1, {50, 150, 200, 250}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.corner);
        CRecordingDC dc;
        CRubberBand band(68, CPoint(0, 0), nullptr, &view);
        band.m_rcResize = CDoubleRect(50, 50, 200, 150);
        band.m_nCorner = k.corner;
        band.Draw(&dc, c);
        const std::vector<GdiCall> rects = dc.GetCalls("Rectangle");
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(CRect(rects[0].Arg(0), rects[0].Arg(1), rects[0].Arg(2), rects[0].Arg(3)), k.drawn);
    }
}

TEST(RubberBandLines, MarksAtThePointerInTheMarkSize)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    TheProgramSettings().circuit.dot2r = 20;
    CBandTestView view;
    const CPoint c(200, 150);
    // Arrowheads: the legs start 20 pixels away and open by 15 degrees.
    const int along = static_cast<int>(20 * std::cos(0.26179938));
    const int aside = static_cast<int>(20 * std::sin(0.26179938));
    struct Case {
        int mode;
        CPoint legDirection;  // from c towards the legs
    };
    const Case arrows[] = {{56, {0, 1}}, {57, {0, -1}}, {58, {1, 0}}, {59, {-1, 0}}};
    for (const Case& a : arrows) {
        SCOPED_TRACE(a.mode);
        CRecordingDC dc;
        CRubberBand band(a.mode, CPoint(0, 0), nullptr, &view);
        band.Draw(&dc, c);
        const std::vector<GdiCall> lines = dc.GetCalls("Polyline");
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0].points.size(), 3u);
        EXPECT_EQ(CPoint(lines[0].points[1]), c);
        for (int i : {0, 2}) {
            const CPoint leg(lines[0].points[i]);
            // The product with the direction is a signed length: for mode 56 a leg at (205, 169)
            // gives 19, while one on the wrong side of the tip would give -19.
            const int alongLeg = (leg.x - c.x) * a.legDirection.x + (leg.y - c.y) * a.legDirection.y;
            EXPECT_NEAR(alongLeg, along, 1);
            const int across = a.legDirection.x != 0 ? leg.y - c.y : leg.x - c.x;
            EXPECT_NEAR(std::abs(across), aside, 1);
        }
    }
    struct SegmentCase {
        int mode;
        CPoint a, b;
    };
    // With the mark size 20 the slanted bar reaches 20 each way in x and y, whereas the level and
    // upright bars reach 10, like the radius of the dot further down.
    const SegmentCase bars[] = {
        {55, {180, 170}, {220, 130}},
        {60, {190, 150}, {210, 150}},
        {61, {200, 140}, {200, 160}},
    };
    for (const SegmentCase& m : bars) {
        CRecordingDC dc;
        CRubberBand band(m.mode, CPoint(0, 0), nullptr, &view);
        band.Draw(&dc, c);
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].a, m.a);
        EXPECT_EQ(segments[0].b, m.b);
    }
    CRecordingDC dc;
    CRubberBand dot(54, CPoint(0, 0), nullptr, &view);
    dot.Draw(&dc, c);
    const std::vector<GdiCall> ellipses = dc.GetCalls("Ellipse");
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(CRect(ellipses[0].Arg(0), ellipses[0].Arg(1), ellipses[0].Arg(2), ellipses[0].Arg(3)),
              CRect(190, 140, 210, 160));
    EXPECT_EQ(ellipses[0].brush.lbColor, RGB(255, 127, 255));
}
