// The plain-figure drawers: lines and their merging and auto-cut, circles,
// arcs, polylines with stretch colours, paint with hatches, and erasing.

#include "render/EntityRenderer.h"
#include "common/GeometryHelpers.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "common/SymConnect.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/Pen.h"

#include <cmath>
#include <memory>
#include <algorithm>
#include <vector>

namespace {

// Owns a list of entities for one test. Whatever is added must come from new and have no other
// owner, because the destructor deletes it.
struct FigureChain {
    CObList list;
    ~FigureChain()
    {
        // The list frees only its own nodes, so the entities are taken off and deleted one by one.
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    // Hands back the pointer with its concrete type, so a caller can set fields on the same line,
    // as in c.Add(new CLine(...))->m_nPen = 4.
    template <class T>
    T* Add(T* e)
    {
        list.AddTail(e);
        return e;
    }
};

// Rebuilds the strokes as pairs of start and end from the recorded MoveTo and LineTo calls, in
// drawing order. Polylines, ellipses and polygons leave no trace here, so tests for those read the
// calls directly.
std::vector<std::pair<POINT, POINT>> FigureSegments(const CRecordingDC& dc)
{
    std::vector<std::pair<POINT, POINT>> out;
    POINT at{};
    for (const GdiCall& c : dc.GetCalls()) {
        if (c.name == "MoveTo") {
            at = POINT{c.Arg(0), c.Arg(1)};
        } else if (c.name == "LineTo") {
            out.push_back({at, POINT{c.Arg(0), c.Arg(1)}});
            // A LineTo also moves the pen, so the next one starts at this end without a MoveTo
            // between them.
            at = POINT{c.Arg(0), c.Arg(1)};
        }
    }
    return out;
}

using RendererFigures = KvRenderTest;

TEST_F(RendererFigures, LinesUnderHalfAPixelAreDropped)
{
    // Merging has to be off here. With it on, short lines are gathered into longer pieces, as the
    // next test shows, and the half-pixel limit would not be seen alone.
    Settings().disp.showMinuscule = 0;
    KvRenderTestView view;
    for (const auto& [length, drawn] : {std::pair{4.0, false}, std::pair{6.0, true}, std::pair{0.0, false}}) {
        FigureChain c;
        // A CLine carries only its end; the start comes from the entity before it in the list,
        // here the pen move. Lengths 4 and 6 are 0.4 and 0.6 pixel, one on each side of the limit.
        c.Add(new CMovePen(CDoublePoint(1000, 1000)));
        c.Add(new CLine(CDoublePoint(1000 + length, 1000)));
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntityList(&dc, &c.list);
        EXPECT_EQ(FigureSegments(dc).size(), drawn ? 1u : 0u) << length;
    }
}

// Relies on the fixture's settings having merging on. Five lines add up to exactly one pixel,
// which is not yet over it, so a piece closes at the sixth, at 1.2 pixels. The 100 lines make 16
// such pieces, and the last four, 0.8 pixel together, are not drawn.
TEST_F(RendererFigures, MinusculeSegmentsMergeIntoPiecesJustOverAPixel)
{
    KvRenderTestView view;
    FigureChain c;
    c.Add(new CMovePen(CDoublePoint(1000, 1000)));
    for (int i = 1; i <= 100; ++i)
        c.Add(new CLine(CDoublePoint(1000 + 2.0 * i, 1000)));  // 0.2 pixel each
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawEntityList(&dc, &c.list);
    const auto segs = FigureSegments(dc);
    // Six of 0.2 pixel make the first piece over one pixel; 100 give 16.
    ASSERT_EQ(segs.size(), 16u);
    for (size_t i = 0; i < segs.size(); ++i) {
        EXPECT_EQ(segs[i].first.y, segs[i].second.y);
        // Pieces of 1.2 pixels end at 101.2, 102.4, 103.6, 104.8 and 106.0, so in whole pixels a
        // step is 1 and now and then 2.
        const int span = segs[i].second.x - segs[i].first.x;
        EXPECT_GE(span, 1) << i;
        EXPECT_LE(span, 2) << i;
        if (i > 0) {
            EXPECT_EQ(segs[i].first.x, segs[i - 1].second.x) << "pieces join up";
        }
    }
    EXPECT_EQ(segs.front().first.x, 100);

    // Off: each tiny line stands alone and is dropped.
    Settings().disp.showMinuscule = 0;
    CEntityRenderer off(&view);
    // The strokes of the first renderer must go, or they would hide that this run draws nothing.
    dc.ClearCalls();
    off.DrawEntityList(&dc, &c.list);
    EXPECT_TRUE(FigureSegments(dc).empty());
}

// The sine and cosine of a quarter turn are not exact in floating point, so a turned upright line
// would come out slightly askew. Outside a symbol TransformLineEnds must return ends whose shared
// coordinate is identical, which is why these checks use EXPECT_EQ and no tolerance.
TEST_F(RendererFigures, QuarterTurnsKeepUprightLinesExact)
{
    KvRenderTestView view;
    struct Case {
        double angle;
        CDoublePoint from, to;
        bool sameX, sameY;
    };
    const Case cases[] = {
        {90.0, {1000, 1000}, {1000, 1700}, false, true},   // vertical becomes horizontal
        {270.0, {1000, 1000}, {1000, 1700}, false, true},
        {180.0, {1000, 1000}, {1000, 1700}, true, false},  // stays vertical
        {90.0, {1000, 1000}, {1700, 1000}, true, false},   // horizontal becomes vertical
        {180.0, {1000, 1000}, {1700, 1000}, false, true},
    };
    for (const auto& k : cases) {
        CEntityRenderer r(&view);
        CMovePen pen(k.from);
        CLine line(k.to);
        // The odd origin makes the rotation work on values that are not round, so that rounding
        // errors can show at all.
        CDoublePoint offset, origin(333.3, 777.7), start, end;
        r.TransformLineEnds(nullptr, &pen, &line, &offset, k.angle, &origin, 1.0, &origin, start, end);
        if (k.sameX) {
            EXPECT_EQ(end.x, start.x) << k.angle;
        }
        if (k.sameY) {
            EXPECT_EQ(end.y, start.y) << k.angle;
        }
        // Straightening an end must not change the length: 700 units go in at scale 1 and 700 come
        // out.
        EXPECT_NEAR(start.Dist(end), 700.0, 1e-6) << k.angle;
    }
    // Inside a symbol the rotation's rounding stays.
    CEntityRenderer r(&view);
    CSymbol symbol;
    // Setting m_pSymbol is what tells the renderer it is inside a symbol. The exact correction is
    // then left out: the ends differ, but by less than a thousandth of a unit.
    r.m_pSymbol = &symbol;
    CMovePen pen(CDoublePoint(1000, 1000));
    CLine line(CDoublePoint(1000, 1700));
    CDoublePoint offset, origin(333.3, 777.7), start, end;
    r.TransformLineEnds(nullptr, &pen, &line, &offset, 90.0, &origin, 1.0, &origin, start, end);
    EXPECT_NE(end.y, start.y);
    EXPECT_NEAR(end.y, start.y, 1e-3);
}

// A line from x = 1000 to 3000 passes through a symbol whose connection points lie on it at 1500
// and 2500. Where cutting applies, the stretch between them is left out and two pieces remain;
// elsewhere the line is drawn whole.
TEST_F(RendererFigures, AutoCutLinesDrawOnlyThePiecesOnDrawingPages)
{
    CLentraxDoc doc;
    // The document lives on the stack, so it must not delete itself.
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 1;
    auto* page = new CDataContainer;
    page->m_nPageNo = 1;
    page->m_pList = new CEntityList(10);
    page->SaveLayerSets();
    doc.AddLoadedPage(page);
    auto* symbol = new CSymbol;
    symbol->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(1500, 1000)));
    symbol->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(2500, 1000)));
    // The page's list takes the symbol, and the symbol keeps the position AddTail returns.
    symbol->m_Pos = page->m_pList->AddTail(symbol);

    // The switch is shared by the whole class and read when a line is constructed. It is on for
    // this one constructor only, so that no later line becomes an auto-cut one by accident; the
    // assertion below confirms that the line picked it up.
    CEntity::SetAutoLineCut(TRUE);
    auto* line = new CLine(CDoublePoint(3000, 1000));
    CEntity::SetAutoLineCut(FALSE);
    ASSERT_TRUE(line->m_bAutoCut);
    FigureChain c;
    c.Add(new CMovePen(CDoublePoint(1000, 1000)));
    c.Add(line);

    // Cutting needs both a drawing page and a current-version document. The other two cases each
    // break one of these conditions.
    struct Case {
        const char* name;
        int kind;
        BOOL oldVersion;
        size_t pieces;
    };
    const Case cases[] = {
        {"drawing page", 1, FALSE, 2},
        {"symbol page", 4, FALSE, 1},
        {"old-version drawing", 1, TRUE, 1},
    };
    for (const auto& k : cases) {
        KvRenderTestView view;
        view.document = &doc;
        // The kind is set on the view while the document's own stays 1, so the symbol page case
        // shows that the renderer goes by the view.
        view.documentKind = k.kind;
        view.oldVersion = k.oldVersion;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntityList(&dc, &c.list);
        const auto segs = FigureSegments(dc);
        ASSERT_EQ(segs.size(), k.pieces) << k.name;
        if (k.pieces == 2) {
            // 1000 to 1500 becomes columns 100 to 150, and 2500 to 3000 becomes 250 to 300.
            EXPECT_EQ(segs[0].first.x, 100);
            EXPECT_EQ(segs[0].second.x, 150);
            EXPECT_EQ(segs[1].first.x, 250);
            EXPECT_EQ(segs[1].second.x, 300);
        }
    }
}

TEST_F(RendererFigures, CirclesBelowATenthOfAPixelAreDroppedAndRadiiMadePositive)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CCircle circle;
    circle.m_ptCenter = CDoublePoint(2000, 1500);
    circle.m_dRadius = 1.0;  // 0.1 pixel
    r.DrawEntity(&dc, &circle);
    EXPECT_TRUE(dc.GetCalls().empty() || dc.GetCalls("Polyline").empty());
    // A radius of -2 counts by its size, 0.2 pixel, and is drawn, whereas 0.1 pixel was not. The
    // positive value is written back into the entity, so drawing changes it.
    circle.m_dRadius = -2.0;
    r.DrawEntity(&dc, &circle);
    EXPECT_EQ(circle.m_dRadius, 2.0);
    // The calls were not cleared in between, so a count of one also confirms that the first circle
    // drew no polyline.
    EXPECT_EQ(dc.GetCalls("Polyline").size(), 1u);

    // Filled: an ellipse on the bounding square with a solid brush.
    dc.ClearCalls();
    circle.m_dRadius = 500.0;
    circle.m_bPaint = 1;
    circle.m_Color = 0x00AA00;
    r.DrawEntity(&dc, &circle);
    auto ellipses = dc.GetCalls("Ellipse");
    ASSERT_EQ(ellipses.size(), 1u);
    // The centre is at (200, 147) and the radius is 50 pixels. The left and top edges are 150 and
    // 97; the right and bottom ones get one more, 251 and 198, because GDI leaves those edges out.
    EXPECT_EQ(ellipses[0].args, (std::vector<int>{150, 97, 251, 198}));
    EXPECT_EQ(ellipses[0].brush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(ellipses[0].brush.lbColor, 0x00AA00u);
    // Styled, not filled: hollow.
    dc.ClearCalls();
    circle.m_bPaint = 0;
    // A line style alone is enough to move the circle from a polyline to an ellipse call, with a
    // null brush so that what lies beneath stays visible.
    circle.m_nLst = 2;
    r.DrawEntity(&dc, &circle);
    ellipses = dc.GetCalls("Ellipse");
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].brush.lbStyle, static_cast<UINT>(BS_NULL));
}

TEST_F(RendererFigures, ArcsWriteBackPositiveSweepsAndDropTinyRadii)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CArc arc;
    arc.m_ptCenter = CDoublePoint(2000, 1500);
    arc.m_dRadius = -500.0;
    arc.m_dStartAngle = 1.0;
    arc.m_dSweepAngle = -0.5;
    r.DrawEntity(&dc, &arc);
    EXPECT_EQ(arc.m_dRadius, 500.0);
    EXPECT_DOUBLE_EQ(arc.m_dStartAngle, 0.5);
    EXPECT_DOUBLE_EQ(arc.m_dSweepAngle, 0.5);
    auto polys = dc.GetCalls("Polyline");
    ASSERT_EQ(polys.size(), 1u);
    // From 0.5 to 1.0 radian on 50 pixels: the first point is at 0.5.
    EXPECT_EQ(polys[0].points.front().x, 200 + static_cast<int>(50 * std::cos(0.5)));
    EXPECT_EQ(polys[0].points.back().x, 200 + static_cast<int>(50 * std::cos(1.0)));

    dc.ClearCalls();
    arc.m_dRadius = 10.0;  // one pixel
    r.DrawEntity(&dc, &arc);
    EXPECT_TRUE(dc.GetCalls("Polyline").empty());
    // The setting works the other way round for arcs than for lines: switched off, the one-pixel
    // arc is drawn, and switched on, it is dropped.
    Settings().disp.showMinuscule = 0;
    r.DrawEntity(&dc, &arc);
    EXPECT_EQ(dc.GetCalls("Polyline").size(), 1u);
}

// Circles and arcs share their chord points by start, sweep and step: each
// one drawn, in any order and among many others, still gets the points
// worked out for its own centre and radius.
TEST_F(RendererFigures, CirclesAndArcsGetTheirOwnChordPointsInAnyOrder)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    struct Figure {
        double x, y, radius, start, sweep;  // sweep 0: a whole circle
    };
    std::vector<Figure> figures;
    // The passes repeat the same radii, starts and sweeps around other centres, so chord points
    // reused without regard to the centre or radius would show up as wrong pixels. Starts of 0.0
    // and -0.0 are both present because they compare equal but differ in their bits.
    for (int pass = 0; pass < 3; ++pass)
        for (const double radius : {500.0, 230.0, 77.0, 1234.5})
            for (const double start : {0.0, 0.3, 1.7, 5.9, -0.0})
                for (const double sweep : {0.0, 2.5, 6.0}) {
                    // A whole circle has no start of its own, so it is kept only for a start of
                    // zero. The negative zero passes this test too.
                    if (sweep == 0.0 && start != 0.0)
                        continue;
                    figures.push_back({1000.0 + 333.3 * pass + start * 10, 900.0 + radius / 3 + pass * 71.1, radius,
                                       start, sweep});
                }
    // Far more kinds than are kept, then the first ones again.
    for (int k = 0; k < 90; ++k)
        figures.push_back({1500.0, 1500.0, 300.0 + k * 7.0, 0.1 * k, 1.0 + 0.01 * k});
    figures.insert(figures.end(), figures.begin(), figures.begin() + 20);
    for (const Figure& f : figures) {
        dc.ClearCalls();
        CCircle circle;
        CArc arc;
        if (f.sweep == 0.0) {
            circle.m_ptCenter = CDoublePoint(f.x, f.y);
            circle.m_dRadius = f.radius;
            r.DrawEntity(&dc, &circle);
        } else {
            arc.m_ptCenter = CDoublePoint(f.x, f.y);
            arc.m_dRadius = f.radius;
            arc.m_dStartAngle = f.start;
            arc.m_dSweepAngle = f.sweep;
            r.DrawEntity(&dc, &arc);
        }
        const auto polys = dc.GetCalls("Polyline");
        ASSERT_EQ(polys.size(), 1u) << f.radius << " " << f.start << " " << f.sweep;
        // The chords of about three pixels the drawer takes.
        const double pixels = std::fabs(r.WorldLengthToDeviceExact(f.radius));
        // The step is the angle of a chord about three pixels long, held between 0.03 and 1.5
        // radians. A radius of 50 pixels gives 3 / 50 = 0.06; one of 123.45 would give 0.024 and
        // is raised to 0.03, which makes its chords a little longer.
        const double step = std::clamp(3.0 / pixels, 0.03, 1.5);
        double first[2];
        int n = 0;
        // The first point comes back in its own array and the n that follow as x, y pairs in a new
        // block, which the unique_ptr frees. The polyline must therefore have n + 1 points.
        std::unique_ptr<double[]> points(MakeArcPointArrayOf(CDoublePoint(f.x, f.y), f.radius, f.start,
                                                             f.sweep == 0.0 ? 6.283185307179586 : f.sweep, first, &n,
                                                             step));
        ASSERT_TRUE(points);
        std::vector<POINT> expected;
        CPoint d;
        const CDoublePoint w0(first);
        // Converting with the renderer's own function gives the same rounding as the drawing, so
        // the points can be compared exactly.
        r.WorldToDevicePoint(&w0, d);
        expected.push_back(d);
        for (int i = 0; i < n; ++i) {
            const CDoublePoint w(&points[2 * i]);
            r.WorldToDevicePoint(&w, d);
            expected.push_back(d);
        }
        ASSERT_EQ(polys[0].points.size(), expected.size()) << f.radius << " " << f.start << " " << f.sweep;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(polys[0].points[i].x == expected[i].x && polys[0].points[i].y == expected[i].y)
                << f.radius << " " << f.start << " " << f.sweep << " point " << i;
    }
}

// A styled arc is broken up by skipping chords, so it shows up as separate MoveTo and LineTo
// strokes. Half of about 79 chords is roughly 40, and the bounds leave room for how the ends fall.
TEST_F(RendererFigures, StyledArcsDrawEveryOtherChord)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CArc arc;
    arc.m_ptCenter = CDoublePoint(2100, 1500);
    arc.m_dRadius = 1000.0;  // 100 pixels
    arc.m_dStartAngle = 0.0;
    arc.m_dSweepAngle = 3.14159;
    arc.m_nLst = 1;
    r.DrawEntity(&dc, &arc);
    const auto segs = FigureSegments(dc);
    // 314 pixels in chords of 4: about 79 chords, every second one drawn.
    EXPECT_GE(segs.size(), 38u);
    EXPECT_LE(segs.size(), 41u);
    // Drawing must leave the style in the entity as it was.
    EXPECT_EQ(arc.m_nLst, 1);
    // The centre is on row 147 and device rows grow downwards, so a half turn from angle 0 stays
    // at or above that row.
    for (const auto& s : segs)
        EXPECT_LE(s.first.y, 147) << "upper half only";
}

TEST_F(RendererFigures, PaintHatchCodesOutlineAndBackground)
{
    // Hatch code 0 fills solid and 1 to 6 pick a GDI hatch. Code 9 stands for a value outside the
    // table and falls back to the same hatch as 1.
    struct Case {
        WORD hatch;
        UINT style;
        int hs;
    };
    const Case cases[] = {
        {0, BS_SOLID, 0},           {1, BS_HATCHED, HS_BDIAGONAL}, {2, BS_HATCHED, HS_FDIAGONAL},
        {3, BS_HATCHED, HS_DIAGCROSS}, {4, BS_HATCHED, HS_HORIZONTAL}, {5, BS_HATCHED, HS_VERTICAL},
        {6, BS_HATCHED, HS_CROSS},  {9, BS_HATCHED, HS_BDIAGONAL},
    };
    KvRenderTestView view;
    for (const auto& k : cases) {
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CPaint paint;
        const CDoublePoint pts[3] = {{1000, 1000}, {2000, 1000}, {1500, 2000}};
        paint.SetPolygon(pts, 3);
        paint.m_Color = 0x0000AA;
        paint.m_nHatch = k.hatch;
        // The outline follows odd codes and the opaque background only code 4, so one loop covers
        // several combinations. Without an outline the polygon gets a null pen, and the background
        // colour is set whether it is opaque or not.
        paint.m_bOutline = k.hatch % 2;
        paint.m_bOpaque = k.hatch == 4;
        r.DrawEntity(&dc, &paint);
        const auto polys = dc.GetCalls("Polygon");
        ASSERT_EQ(polys.size(), 1u) << k.hatch;
        const GdiCall& p = polys[0];
        EXPECT_EQ(p.brush.lbStyle, k.style) << k.hatch;
        EXPECT_EQ(p.brush.lbColor, 0x0000AAu) << k.hatch;
        // lbHatch has a meaning only for a hatched brush, so it is left unchecked for the solid
        // one.
        if (k.style == BS_HATCHED) {
            EXPECT_EQ(static_cast<int>(p.brush.lbHatch), k.hs) << k.hatch;
        }
        EXPECT_EQ(p.pen.lopnStyle == PS_NULL, !paint.m_bOutline) << k.hatch;
        EXPECT_EQ(p.bkMode, k.hatch == 4 ? OPAQUE : TRANSPARENT) << k.hatch;
        EXPECT_EQ(p.bkColor, 0xF0FBFFu) << k.hatch;
        ASSERT_EQ(p.points.size(), 3u);
        EXPECT_EQ(p.points[2].x, 150);
        EXPECT_EQ(p.points[2].y, 97);
    }
}

TEST_F(RendererFigures, EraseInvalidatesInsteadOfDrawing)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    FigureChain c;
    c.Add(new CMovePen(CDoublePoint(1000, 1000)));
    c.Add(new CLine(CDoublePoint(2000, 1000)))->m_nPen = 4;
    auto* circle = c.Add(new CCircle);
    circle->m_ptCenter = CDoublePoint(2100, 1230);
    circle->m_dRadius = 500.0;
    auto* paint = c.Add(new CPaint);
    paint->SetRect(CDoublePoint(1000, 1000), CDoublePoint(2000, 2000));
    paint->m_nPen = 1;
    // The view reports which of these points each invalid region contains. The first is on the
    // line, the second 5 pixels below it and so just outside its 4-pixel band, and the third on
    // the circle's right edge: centre (210, 174), radius 50 pixels.
    view.probes = {CPoint(150, 197), CPoint(150, 202), CPoint(260, 174)};
    r.DrawEntityList(&dc, &c.list, 10);
    EXPECT_TRUE(dc.GetCalls("LineTo").empty());
    EXPECT_TRUE(dc.GetCalls("Polyline").empty());
    EXPECT_TRUE(dc.GetCalls("Polygon").empty());
    ASSERT_EQ(view.regionProbes.size(), 2u);
    // The line's band: erase width (4 + 1) / 2 + 1 = 3, plus one.
    EXPECT_EQ(view.regionProbes[0], (std::vector<CPoint>{CPoint(150, 197)}));
    EXPECT_EQ(view.regionProbes[1], (std::vector<CPoint>{CPoint(260, 174)}));
    ASSERT_EQ(view.invalidRects.size(), 1u);
    // The paint is invalidated as a rectangle, not a region. Its corners map to (100, 97) and
    // (200, 197), and two more pixels on every side give this result.
    EXPECT_EQ(CRect(view.invalidRects[0]), CRect(98, 95, 202, 199));
}

// Vertex 0 is the starting point, so the stretched vertices 1 and 2 are (2000, 1000) and (2000,
// 2000). The middle segment has both ends stretched and is red; the outer two have one such end
// and get the other colour. The polyline's own colour appears on none of the three.
TEST_F(RendererFigures, StretchedPolylineColoursEachSegmentAndRestoresItsState)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CPlLine pl;
    const CDoublePoint pts[3] = {{2000, 1000}, {2000, 2000}, {1000, 2000}};
    pl.SetPoints(CDoublePoint(1000, 1000), pts, 3);
    pl.m_Color = 0x123456;
    pl.m_nStretch = 2;
    pl.m_StretchVertices = {1, 2};
    r.DrawEntity(&dc, &pl);
    const auto lines = dc.GetCalls("LineTo");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].pen.lopnColor, 0x00C8C8u);
    EXPECT_EQ(lines[1].pen.lopnColor, 0x0000FFu);
    EXPECT_EQ(lines[2].pen.lopnColor, 0x00C8C8u);
    EXPECT_EQ(pl.m_nStretch, 2);

    // Rubber band: segments stretched at both ends are left out.
    dc.ClearCalls();
    dc.SetROP2(R2_XORPEN);
    r.DrawEntity(&dc, &pl);
    // Only the middle segment joins two stretched vertices, so two of the three remain.
    EXPECT_EQ(dc.GetCalls("LineTo").size(), 2u);
}

// Under XOR the pen selected by the caller must stay in use, since drawing the same strokes again
// with the same pen is what removes them. The line's own colour set below is therefore ignored.
TEST_F(RendererFigures, RubberBandLinesUseTheCurrentPen)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CPen band(PS_DOT, 1, 0x00FF00);
    dc.SelectObject(&band);
    dc.SetROP2(R2_XORPEN);
    FigureChain c;
    c.Add(new CMovePen(CDoublePoint(1000, 1000)));
    c.Add(new CLine(CDoublePoint(1001, 1000)));  // a tenth of a pixel: no merging under XOR
    c.Add(new CLine(CDoublePoint(2000, 1000)))->m_Color = 0xFF;
    c.Add(new CLine(CDoublePoint(2000, 2000)));
    r.DrawEntityList(&dc, &c.list);
    const auto lines = dc.GetCalls("LineTo");
    // The first line is too short and is dropped, which leaves two strokes from three lines.
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) {
        EXPECT_EQ(l.pen.lopnColor, 0x00FF00u);
        EXPECT_EQ(l.pen.lopnStyle, static_cast<UINT>(PS_DOT));
    }
}

TEST_F(RendererFigures, PlacementAppliesOffsetThenSymbolThenOwnRotationAndScale)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    const CDoublePoint offset(10, 0), origin(0, 0);
    CDoublePoint p(100, 0);
    // Without a symbol, (100, 0) is moved to (110, 0), turned by 90 degrees to (0, 110) and halved
    // to (0, 55).
    r.PlacePoint(p, &offset, 90.0, &origin, 0.5, &origin);
    EXPECT_NEAR(p.x, 0.0, 1e-4);
    EXPECT_NEAR(p.y, 55.0, 1e-4);

    CSymbol symbol;
    r.m_pSymbol = &symbol;
    // The symbol's angle is in radians, while the angle passed to PlacePoint is in degrees; both
    // stand for a quarter turn here.
    r.m_dSymAngle = 1.5707963267948966;
    r.m_dSymScale = 2.0;
    CDoublePoint q(100, 0);
    // (110, 0), turned by the symbol to (0, 110), doubled to (0, 220), then
    // turned by 90 degrees to (-220, 0) and halved.
    r.PlacePoint(q, &offset, 90.0, &origin, 0.5, &origin);
    EXPECT_NEAR(q.x, -110.0, 1e-4);
    EXPECT_NEAR(q.y, 0.0, 1e-4);
    CDoublePoint own(100, 0);
    // The last argument leaves out the symbol's own turn and scale, so the point lands at (0, 55)
    // again although a symbol is set.
    r.PlacePoint(own, &offset, 90.0, &origin, 0.5, &origin, FALSE);
    EXPECT_NEAR(own.y, 55.0, 1e-4);
}

// The first radius, 50 pixels, ends up along the vertical and the second, 25 pixels, along the
// horizontal, so the box is 50 wide and 100 high.
TEST_F(RendererFigures, OvalsTurnAQuarterWhenTheFirstRadiusIsLonger)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CCircle oval;
    oval.m_ptCenter = CDoublePoint(2100, 1500);
    oval.m_dRadius = 500.0;
    oval.m_dRadius2 = 250.0;
    r.DrawEntity(&dc, &oval);
    const auto polys = dc.GetCalls("PolylineTo");
    ASSERT_EQ(polys.size(), 1u);
    // The box starts inside out, so the first point sets all four sides.
    CRect box(10000, 10000, -10000, -10000);
    for (const POINT& p : polys[0].points) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    EXPECT_NEAR(box.Width(), 50, 1);
    EXPECT_NEAR(box.Height(), 100, 1);

    // Erasing invalidates a band around each of its chords.
    r.DrawEntity(&dc, &oval, 10);
    // PolylineTo draws from the current position to its first point, so n points make n chords and
    // as many regions.
    EXPECT_EQ(view.invalidRegionBoxes.size(), polys[0].points.size());
}

// With m_bSelChange set, the setting decides what is redrawn: at 0 only the selection marks
// appear, at 1 the circle is drawn again as well.
TEST_F(RendererFigures, ChangedSelectionAloneDrawsOnlyTheMarks)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CCircle circle;
    circle.m_ptCenter = CDoublePoint(2100, 1500);
    circle.m_dRadius = 500.0;
    circle.m_bSelChange = 1;
    circle.m_nSelect = 1;
    Settings().disp.seldataChangecoloer = 0;
    r.DrawEntity(&dc, &circle);
    EXPECT_TRUE(dc.GetCalls("Polyline").empty());
    const auto marks = dc.GetCalls("Rectangle");
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].pen.lopnColor, 0x0000FFu);  // red squares at the grips

    Settings().disp.seldataChangecoloer = 1;
    dc.ClearCalls();
    r.DrawEntity(&dc, &circle);
    EXPECT_EQ(dc.GetCalls("Polyline").size(), 1u);
}

// The strokes lie at offsets 0, +1, -1 and +2 across the line, so an even count leans to the
// positive side. The offset goes to y for a level line and to x for an upright one, where a width
// of 2 gives columns 10 and 11.
TEST_F(RendererFigures, ThickLinesAddStrokesAlternatelyOnBothSides)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawThickLine(&dc, 10, 20, 100, 20, 4);
    r.DrawThickLine(&dc, 10, 20, 10, 100, 2);
    const auto segs = FigureSegments(dc);
    ASSERT_EQ(segs.size(), 6u);
    const int ys[4] = {20, 21, 19, 22};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(segs[i].first.y, ys[i]) << i;
        EXPECT_EQ(segs[i].second.y, ys[i]) << i;
    }
    EXPECT_EQ(segs[5].first.x, 11);
}

} // namespace
