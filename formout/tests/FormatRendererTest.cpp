// The format renderer: mapping, walk, layers, colours and pens, and the
// drawing of lines, curves and filled areas.

#include "document/DataContainer.h"
#include "formout/FormatPrt.h"
#include "formout/FormatRenderer.h"
#include "formout/tests/FormoutTestSupport.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/SpLine.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A3 portrait on a 2970 x 4200 printer: one pixel per world unit, y down.
class FormatRendererTest : public testing::Test {
protected:
    KvFormoutDevice device{2970, 4200};
    CFormatPrt prt;
    CDataContainer page;
    SymHeader header{};
    // Given the addresses of prt, page and header, and declared after them so that it is destroyed
    // before they are.
    std::unique_ptr<CFormatRenderer> renderer;
    // Holds raw pointers to entities made with new; TearDown deletes whatever the last draw left
    // in it.
    CObList list;

    // Sets prt up for the paper code, puts the same code in the header and then replaces the
    // renderer, so a test can call it again after SetUp to change paper, offsets or layer masks.
    // The order counts: the renderer is constructed when prt and header already agree.
    void Build(int paperCode, int hx = 0, int hy = 0, int vx = 0, int vy = 0)
    {
        prt.InitialSet(&device.dc, paperCode, 1.0);
        header.formatByte = static_cast<short>(paperCode);
        renderer = std::make_unique<CFormatRenderer>(&prt, &page, &header, hx, hy, vx, vy);
    }
    void SetUp() override { Build(2); }
    void TearDown() override { KvFreeEntities(list); }

    // Appends an entity made with new and hands the typed pointer back, so a test can still set
    // fields before drawing. The list takes it over: an entity on the stack must not go in,
    // because KvFreeEntities deletes it.
    template <class T>
    T* Add(T* e)
    {
        list.AddTail(e);
        return e;
    }
    CMovePen* MovePen(double x, double y)
    {
        auto* e = Add(new CMovePen);
        e->SetPoint(CDoublePoint(x, y));
        return e;
    }
    CLine* Line(double x, double y)
    {
        auto* e = Add(new CLine);
        e->SetPoint(CDoublePoint(x, y));
        return e;
    }
    // Clears the recording first, so Calls reports just the latest pass and loops over cases do
    // not count earlier output.
    void Draw(int mode = 0)
    {
        device.dc.ClearCalls();
        renderer->DrawEntityList(&device.dc, &list, mode);
    }
    std::vector<GdiCall> Calls(const char* name) const { return device.dc.GetCalls(name); }
};

TEST_F(FormatRendererTest, WorldToDeviceAddsTheOffsetsOfThePaper)
{
    struct Case {
        int paper;
        int dx;
        int dy;
    } cases[] = {{2, 30, 40}, {0, 30, 40}, {3, 10, 20}, {7, 10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        // Papers 2 and 0 expect the second offset pair (30, 40), papers 3 and 7 the first (10,
        // 20). Four different numbers make a swapped pair or axis show up.
        Build(c.paper, 10, 20, 30, 40);
        const WofP& t = prt.GetTransform();
        double W = 0;
        double H = 0;
        formout::PaperSize(c.paper, W, H);
        const CPoint origin = renderer->WorldToDevice(CDoublePoint(0, 0));
        const CPoint corner = renderer->WorldToDevice(CDoublePoint(W, H));
        // World y grows upwards and device y downwards, so the world origin lands on row t.cy plus
        // the offset, and the top right corner on row 0 plus the offset.
        EXPECT_EQ(origin, CPoint(c.dx, static_cast<int>(t.cy) + c.dy));
        EXPECT_EQ(corner, CPoint(static_cast<int>(t.cx) + c.dx, c.dy));
        // Back to the world: the print offsets stay in.
        const CDoublePoint back = renderer->DeviceToWorld(corner.x - c.dx, corner.y - c.dy);
        EXPECT_NEAR(back.x, W, 1e-6);
        EXPECT_NEAR(back.y, H, 1e-6);
    }
}

TEST_F(FormatRendererTest, LayersOfDisplayAndPrintBothHaveToBeOn)
{
    // A layer prints when its bit is set in both masks: 0b0110 and 0b1100 share only bit 2, so of
    // layers 1 to 3 just layer 2 draws.
    page.m_PageInfo.m_dwLayerDisp[0] = 0b0110;
    page.m_PageInfo.m_dwLayerPrint[0] = 0b1100;
    // Layer n sits in word n / 32 at bit n % 32. Layer 255 is word 7, bit 31, and is switched off
    // here, while layer 230, bit 6 of the same word, stays on.
    page.m_PageInfo.m_dwLayerPrint[7] = ~(1u << (255 % 32));
    // SetUp built its renderer before the masks were changed, so a new one is built from the
    // edited page.
    Build(2);
    EXPECT_EQ(renderer->VisibleLayers()[0], 0b0100u);
    struct Case {
        WORD layer;
        bool drawn;
    } cases[] = {{1, false}, {2, true}, {3, false}, {230, true}, {255, false}, {300, false}};
    for (const Case& c : cases) {
        // Without this, the lines of earlier cases would be drawn again and counted.
        KvFreeEntities(list);
        MovePen(0, 0);
        Line(100, 100)->m_nLayer = c.layer;
        Draw();
        EXPECT_EQ(Calls("LineTo").size(), c.drawn ? 1u : 0u) << c.layer;
    }
}

TEST_F(FormatRendererTest, LinesStartFromTheMovePenOrLineBeforeThem)
{
    MovePen(100, 100);
    Line(200, 100);
    Line(200, 300);
    auto* circle = Add(new CCircle);
    circle->m_dRadius = 5;
    circle->m_dRadius2 = 5;
    Line(900, 900);            // after a circle: not drawn
    auto* text = Add(new CText);
    (void)text;                // empty: draws nothing, still ends the run
    Line(950, 950);
    MovePen(400, 400);
    Line(400, 400);            // zero length: nothing
    Line(500, 400);
    // Starts from null so that the check after Draw catches a renderer that stores its pen
    // position in the class-wide pointer.
    CEntity::SetMovePen(nullptr);
    Draw();
    // The class-wide move pen is the program's: it does not point into this list.
    EXPECT_EQ(CEntity::GetMovePen(), nullptr);
    const auto moves = Calls("MoveTo");
    const auto lines = Calls("LineTo");
    // Three strokes remain: (100, 100) to (200, 100), on to (200, 300), and (400, 400) to (500,
    // 400). Device rows are 4200 - y, hence 4100 and 3900.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Arg(0), 200);
    EXPECT_EQ(lines[0].Arg(1), 4100);
    EXPECT_EQ(lines[1].Arg(1), 3900);
    EXPECT_EQ(lines[2].Arg(0), 500);
    // Each stroke issues its own MoveTo, even where it continues the one before.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].Arg(0), 100);
    EXPECT_EQ(moves[2].Arg(0), 400);
    EXPECT_EQ(renderer->PenPositionEntity(), list.GetTail());
}

TEST_F(FormatRendererTest, EveryStrokePrintsBlackWithThePenNumbersWidth)
{
    // Pen numbers 0, 3 and 9 print one pixel wider than their number; 12 falls back to width 1.
    struct Case {
        WORD pen;
        int width;
    } cases[] = {{0, 1}, {3, 4}, {9, 10}, {12, 1}};
    for (const Case& c : cases) {
        KvFreeEntities(list);
        MovePen(0, 0);
        auto* line = Line(100, 0);
        line->m_nPen = c.pen;
        // A colour other than black, so that the expected 0 cannot come from the entity.
        line->m_Color = 0x00FF00;
        line->m_nLst = 1;
        Draw(-1);
        const auto lines = Calls("LineTo");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].pen.lopnColor, 0u) << c.pen;
        EXPECT_EQ(lines[0].pen.lopnWidth.x, c.width) << c.pen;
        EXPECT_EQ(renderer->ResolveColor(line, -1), 0u);
        EXPECT_EQ(renderer->ResolveColor(line, 11), 0u);
    }
}

TEST_F(FormatRendererTest, KindsWithoutARoutineDrawNothing)
{
    for (WORD kind : {15, 21, 61, 100, 101, 111, 200}) {
        KvFreeEntities(list);
        // A bare CEntity has none of a derived class's fields, so only numbers the renderer has no
        // routine for belong in this list.
        auto* e = Add(new CEntity);
        e->m_nType = kind;
        Draw();
        EXPECT_TRUE(device.dc.GetCalls().empty()) << kind;
    }
}

TEST_F(FormatRendererTest, ArcStepFollowsTheRadius)
{
    // Half a turn: 0.1 radian steps up to radius 10, 0.05 beyond.
    for (auto [radius, minSteps, maxSteps] : {std::tuple{10.0, 30, 33}, std::tuple{10.5, 62, 64}}) {
        KvFreeEntities(list);
        auto* arc = Add(new CArc);
        arc->m_ptCenter = CDoublePoint(1000, 1000);
        arc->m_dRadius = radius;
        arc->m_dRadius2 = radius;
        arc->m_dSweepAngle = 3.14159265358979;
        Draw();
        // One LineTo per step: pi / 0.1 is about 31.4 and pi / 0.05 about 62.8, and the bounds
        // leave room for the last partial step. Radius 10.0 itself still takes the coarse step.
        const int n = static_cast<int>(Calls("LineTo").size());
        EXPECT_GE(n, minSteps) << radius;
        EXPECT_LE(n, maxSteps) << radius;
        EXPECT_EQ(Calls("MoveTo").size(), 1u);
    }
}

TEST_F(FormatRendererTest, FilledCircleKeepsItsColourAndOutlinePrintsBlack)
{
    auto* circle = Add(new CCircle);
    circle->m_ptCenter = CDoublePoint(1000, 1000);
    circle->m_dRadius = 100;
    circle->m_dRadius2 = 100;
    circle->m_bPaint = 1;
    circle->m_Color = 0x00FF00;
    auto* hollow = Add(new CCircle);
    *hollow = *circle;
    hollow->m_ptCenter = CDoublePoint(1000, 1000);
    hollow->m_dRadius = 100;
    hollow->m_dRadius2 = 100;
    hollow->m_bPaint = 0;
    Draw();
    const auto ellipses = Calls("Ellipse");
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_EQ(ellipses[0].brush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(ellipses[0].brush.lbColor, 0x00FF00u);
    EXPECT_EQ(ellipses[0].pen.lopnColor, 0u);
    EXPECT_EQ(ellipses[1].brush.lbStyle, static_cast<UINT>(BS_NULL));
    // Corners (900, 1100) and (1100, 900), one pixel more to the right and below.
    EXPECT_EQ(ellipses[0].args, (std::vector<int>{900, 3100, 1101, 3301}));
}

TEST_F(FormatRendererTest, FilledAreaHatches)
{
    struct Case {
        WORD hatch;
        UINT style;
        int pattern;
    } cases[] = {{0, BS_SOLID, 0},          {1, BS_HATCHED, HS_BDIAGONAL}, {2, BS_HATCHED, HS_FDIAGONAL},
                 {3, BS_HATCHED, HS_DIAGCROSS}, {4, BS_HATCHED, HS_HORIZONTAL}, {5, BS_HATCHED, HS_VERTICAL},
                 {6, BS_HATCHED, HS_CROSS},     {7, BS_HATCHED, HS_BDIAGONAL}};
    for (const Case& c : cases) {
        KvFreeEntities(list);
        auto* paint = Add(new CPaint);
        paint->m_nHatch = c.hatch;
        paint->m_nCount = 3;
        paint->m_pPoints = new CDoublePoint[3]{CDoublePoint(0, 0), CDoublePoint(100, 0), CDoublePoint(100, 100)};
        // Opaque for hatch 4 alone, so one loop checks both background modes.
        paint->m_bOpaque = c.hatch == 4;
        Draw();
        const auto polygons = Calls("Polygon");
        ASSERT_EQ(polygons.size(), 1u) << c.hatch;
        EXPECT_EQ(polygons[0].brush.lbStyle, c.style) << c.hatch;
        if (c.style == BS_HATCHED) {
            EXPECT_EQ(static_cast<int>(polygons[0].brush.lbHatch), c.pattern) << c.hatch;
        }
        // Three stored points come out as four, because the polygon is sent with an extra closing
        // point.
        EXPECT_EQ(polygons[0].points.size(), 4u);
        EXPECT_EQ(polygons[0].bkMode, c.hatch == 4 ? OPAQUE : TRANSPARENT);
        EXPECT_EQ(polygons[0].pen.lopnStyle & PS_STYLE_MASK, static_cast<UINT>(PS_NULL));
        // Colour mode 10 draws no area.
        device.dc.ClearCalls();
        // Goes to DrawEntity directly to pass the mode as the last value. The first polygon had to
        // be cleared from the recording, or the check below would find it.
        renderer->DrawEntity(&device.dc, paint, FormatPlacement{{}, 0, {}, 1.0, {}, 10});
        EXPECT_TRUE(Calls("Polygon").empty());
    }
}

TEST_F(FormatRendererTest, SplinePrintsStraightSegmentsThroughItsPoints)
{
    auto* spline = Add(new CSpLine);
    spline->m_ptStart = CDoublePoint(0, 0);
    spline->m_nCount = 3;
    // The start point is stored apart from this array, so three points give three segments, the
    // first from (0, 0). m_nCount has to match the array length.
    spline->m_pPoints = new CDoublePoint[3]{CDoublePoint(100, 200), CDoublePoint(300, 0), CDoublePoint(400, 50)};
    Draw();
    const auto lines = Calls("LineTo");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Arg(0), 100);
    EXPECT_EQ(lines[0].Arg(1), 4000);
    EXPECT_EQ(lines[2].Arg(0), 400);
}

TEST_F(FormatRendererTest, PlacementMovesTurnsAndScales)
{
    MovePen(100, 0);
    Line(200, 0);
    FormatPlacement place;
    // The order is offset, turn, scale. Turning and scaling first would put the end point (200, 0)
    // at (0, 400) and then (100, 400) instead of (0, 600). The angle is in degrees, unlike the
    // radians of an arc's sweep.
    place.offset = CDoublePoint(100, 0);
    place.angle = 90;
    place.scale = 2.0;
    device.dc.ClearCalls();
    renderer->DrawEntities(&device.dc, &list, place);
    const auto lines = Calls("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    // (300, 0) turned a quarter about the origin is (0, 300); twice that is (0, 600).
    EXPECT_NEAR(lines[0].Arg(0), 0, 1);
    EXPECT_NEAR(lines[0].Arg(1), 4200 - 600, 1);
}

} // namespace
