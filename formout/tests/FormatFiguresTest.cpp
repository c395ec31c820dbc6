// Dimensions, arrows, end marks, callouts, placed symbols and the reference
// table frames and area of a format, as drawn on a recording printer.

#include "document/DataContainer.h"
#include "formout/FormatPrt.h"
#include "formout/FormatRenderer.h"
#include "formout/tests/FormoutTestSupport.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/RefArea.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr double kFigPi = 3.14159265358979323846;

// A3 portrait on a 2970 x 4200 printer: one pixel per world unit, y down.
class FormatFiguresTest : public testing::Test {
protected:
    KvFormoutDevice device{2970, 4200};
    CFormatPrt prt;
    CDataContainer page;
    SymHeader header{};
    std::unique_ptr<CFormatRenderer> renderer;
    CObList list;

    void SetUp() override
    {
        prt.InitialSet(&device.dc, 2, 1.0);
        header.formatByte = 2;
        renderer = std::make_unique<CFormatRenderer>(&prt, &page, &header, 0, 0, 0, 0);
        device.dc.ClearCalls();
    }
    void TearDown() override { KvFreeEntities(list); }

    template <class T>
    T* Add(T* e)
    {
        e->m_nLayer = 0;
        e->m_nPen = 0;
        e->m_nLst = 0;
        list.AddTail(e);
        return e;
    }
    void Draw()
    {
        device.dc.ClearCalls();
        renderer->DrawEntityList(&device.dc, &list, 0);
    }
    std::vector<GdiCall> Calls(const char* name) const { return device.dc.GetCalls(name); }
    // Device point of a world point.
    static POINT Dev(double x, double y) { return POINT{static_cast<int>(x), static_cast<int>(4200 - y)}; }
    // The segments drawn with MoveTo/LineTo, in device points.
    std::vector<std::pair<POINT, POINT>> Segments() const
    {
        std::vector<std::pair<POINT, POINT>> out;
        POINT at{};
        for (const GdiCall& c : device.dc.GetCalls()) {
            if (c.name == "MoveTo") {
                at = POINT{c.Arg(0), c.Arg(1)};
            } else if (c.name == "LineTo") {
                const POINT to{c.Arg(0), c.Arg(1)};
                out.emplace_back(at, to);
                at = to;
            }
        }
        return out;
    }
    bool HasSegment(POINT a, POINT b, int tolerance = 1) const
    {
        auto near = [&](POINT p, POINT q) {
            return std::abs(p.x - q.x) <= tolerance && std::abs(p.y - q.y) <= tolerance;
        };
        for (const auto& [p, q] : Segments())
            if ((near(p, a) && near(q, b)) || (near(p, b) && near(q, a)))
                return true;
        return false;
    }
    std::wstring Texts() const
    {
        std::wstring all;
        for (const GdiCall& c : Calls("ExtTextOut"))
            all += c.text;
        return all;
    }
};

// ---- End marks and arrows ----

TEST_F(FormatFiguresTest, EndMarksOfEveryKind)
{
    const FormatPlacement identity;
    const CDoublePoint tip(1000, 1000);
    // Opening toward 0: the wings lie to the right, 15 degrees either side.
    const double wx = 1000 + 100 * std::cos(0.26179938);
    const double wy = 100 * std::sin(0.26179938);
    struct Case {
        int kind;
        const char* call;
        size_t points;
    } cases[] = {{1, "Polyline", 3}, {2, "Polyline", 4}, {3, "Polygon", 3}, {4, "Ellipse", 0},
                 {5, "Ellipse", 0},  {6, "LineTo", 0},   {0, nullptr, 0},   {7, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        device.dc.ClearCalls();
        renderer->DrawEndMark(&device.dc, tip, 0.0, 100.0, c.kind, identity);
        const auto all = device.dc.GetCalls();
        if (c.call == nullptr) {
            EXPECT_TRUE(all.empty());
            continue;
        }
        const auto calls = Calls(c.call);
        ASSERT_EQ(calls.size(), 1u);
        if (c.kind <= 3) {
            ASSERT_EQ(calls[0].points.size(), c.points);
            const POINT w1 = Dev(wx, 1000 + wy);
            const POINT w2 = Dev(wx, 1000 - wy);
            const POINT t = Dev(1000, 1000);
            auto same = [](POINT a, POINT b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
            if (c.kind == 3) {
                EXPECT_TRUE(same(calls[0].points[0], w1) && same(calls[0].points[1], w2) &&
                            same(calls[0].points[2], t));
            } else {
                EXPECT_TRUE(same(calls[0].points[0], w1) && same(calls[0].points[1], t) &&
                            same(calls[0].points[2], w2));
            }
        } else if (c.kind == 4 || c.kind == 5) {
            // A circle of diameter 10 on the tip; the hollow one without a brush.
            EXPECT_EQ(calls[0].Arg(2) - calls[0].Arg(0), 10);
            EXPECT_EQ((calls[0].Arg(0) + calls[0].Arg(2)) / 2, 1000);
            EXPECT_EQ(calls[0].brush.lbStyle == BS_NULL, c.kind == 4);
        } else {
            EXPECT_TRUE(HasSegment(Dev(1000 + 100 * std::cos(kFigPi / 4), 1000 + 100 * std::sin(kFigPi / 4)),
                                   Dev(1000 + 100 * std::cos(5 * kFigPi / 4), 1000 + 100 * std::sin(5 * kFigPi / 4))));
        }
    }
}

TEST_F(FormatFiguresTest, ArrowsHaveHeadsOpeningTowardTheirLine)
{
    auto* arrow = Add(new CArrow);
    arrow->m_ptStart = CDoublePoint(500, 500);
    const CDoublePoint end(1500, 500);
    arrow->SetPoints(&end, 1);
    arrow->m_dArrowSize = 100;
    arrow->m_nArrowKind = 1;
    arrow->m_nLineForm = 0;
    arrow->m_nStyle = 0;
    arrow->m_bBoth = 1;
    Draw();
    EXPECT_TRUE(HasSegment(Dev(500, 500), Dev(1500, 500)));
    auto heads = Calls("Polyline");
    ASSERT_EQ(heads.size(), 2u);
    // The head at the start opens to the right, the one at the end to the left.
    EXPECT_GT(heads[0].points[0].x, 500);
    EXPECT_EQ(heads[0].points[1].x, 500);
    EXPECT_LT(heads[1].points[0].x, 1500);
    EXPECT_EQ(heads[1].points[1].x, 1500);

    // Head kinds outside the table draw the line alone.
    for (const int kind : {0, 7}) {
        arrow->m_nArrowKind = kind;
        Draw();
        EXPECT_TRUE(Calls("Polyline").empty());
        EXPECT_TRUE(Calls("Polygon").empty());
        EXPECT_TRUE(HasSegment(Dev(500, 500), Dev(1500, 500)));
    }

    // A curved arrow runs through the spline's points with its heads on the curve.
    const CDoublePoint bend[2] = {CDoublePoint(1000, 900), CDoublePoint(1500, 500)};
    arrow->SetPoints(bend, 2);
    arrow->m_nLineForm = 1;
    arrow->m_nArrowKind = 3;
    Draw();
    EXPECT_GE(Calls("LineTo").size(), 10u);
    const auto filled = Calls("Polygon");
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_NEAR(filled[0].points[2].x, 500, 1);
    EXPECT_NEAR(filled[0].points[2].y, 4200 - 500, 1);
    EXPECT_NEAR(filled[1].points[2].x, 1500, 1);
    EXPECT_NEAR(filled[1].points[2].y, 4200 - 500, 1);
}

TEST_F(FormatFiguresTest, ArrowBalloonsAndShelves)
{
    auto* arrow = Add(new CArrow);
    arrow->m_ptStart = CDoublePoint(500, 500);
    const CDoublePoint end(1000, 1000);
    arrow->SetPoints(&end, 1);
    arrow->m_dArrowSize = 50;
    arrow->m_nArrowKind = 0;
    arrow->m_nStyle = 2;
    arrow->m_dBaloonR = 80;
    arrow->m_Text.SetText(L"7");
    arrow->m_Text.m_dHeight = 60;
    arrow->m_Text.m_ptOrigin = CDoublePoint(500, 500);
    Draw();
    auto circle = Calls("Ellipse");
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].Arg(0), 420);
    EXPECT_EQ(circle[0].Arg(2), 580);
    EXPECT_EQ(circle[0].brush.lbColor, 0xF0FBFFu);
    EXPECT_EQ(Texts(), L"7");

    // Mode 1: a shelf under the text from the first further point, to the
    // right for a left-aligned text; the text loses its own underline.
    arrow->m_nStyle = 1;
    arrow->m_Text.SetText(L"MOTOR");
    arrow->m_Text.m_nPosiH = 1;
    arrow->m_Text.m_bUnderLine = 1;
    Draw();
    EXPECT_TRUE(Calls("Ellipse").empty());
    EXPECT_EQ(arrow->m_Text.m_bUnderLine, 0);
    bool shelf = false;
    for (const auto& [a, b] : Segments())
        shelf = shelf || (a.x == 1000 && a.y == 4200 - 1000 && b.y == a.y && b.x > 1100);
    EXPECT_TRUE(shelf);
    EXPECT_EQ(Texts(), L"MOTOR");
}

TEST_F(FormatFiguresTest, CalloutOutlines)
{
    // A box with its tail: eight points, the tail leaving the first quarter.
    auto box = CFormatRenderer::MakeCalloutOutline(CDoublePoint(0, 0), CDoublePoint(100, 60), 0.5, 0.0, 0);
    ASSERT_EQ(box.size(), 8u);
    EXPECT_EQ(box[1], CDoublePoint(25, 30));
    EXPECT_EQ(box[3], CDoublePoint(0, 60));
    EXPECT_EQ(box[6], CDoublePoint(50, 30));
    EXPECT_EQ(box.front(), box.back());

    // Corner ratio 0.1, width 100, height 60: every corner is a quarter
    // circle of radius 6.
    auto rounded = CFormatRenderer::MakeCalloutOutline(CDoublePoint(0, 0), CDoublePoint(100, 60), 0.5, 0.1, 0);
    ASSERT_GT(rounded.size(), 8u);
    const CDoublePoint centre(100 - 6.0, 60 - 6.0);
    int onCorner = 0;
    for (const CDoublePoint& p : rounded)
        if (p.x > centre.x - 1e-9 && p.y > centre.y - 1e-9) {
            EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 6.0, 1e-6);
            ++onCorner;
        }
    EXPECT_GE(onCorner, 3);
    // The corner arcs step as the printed arcs do: 0.1 radian for a radius of
    // 6, 0.05 for one of 12 (corner ratio 0.2).
    auto cornerSteps = [](const std::vector<CDoublePoint>& outline, const CDoublePoint& c, double r) {
        std::vector<double> angles;
        for (const CDoublePoint& p : outline)
            if (p.x > c.x - 1e-9 && p.y > c.y - 1e-9 && std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) < 1e-6)
                angles.push_back(std::atan2(p.y - c.y, p.x - c.x));
        std::sort(angles.begin(), angles.end());
        double widest = 0.0;
        for (size_t i = 1; i < angles.size(); ++i)
            widest = std::max(widest, angles[i] - angles[i - 1]);
        return widest;
    };
    EXPECT_NEAR(cornerSteps(rounded, centre, 6.0), 0.1, 1e-6);
    auto wider = CFormatRenderer::MakeCalloutOutline(CDoublePoint(0, 0), CDoublePoint(100, 60), 0.5, 0.2, 0);
    EXPECT_NEAR(cornerSteps(wider, CDoublePoint(100 - 12.0, 60 - 12.0), 12.0), 0.05, 1e-6);

    // An ellipse up and right of its tail: from 270 degrees over 330 to 240.
    auto ellipse = CFormatRenderer::MakeCalloutOutline(CDoublePoint(0, 0), CDoublePoint(200, 100), 0.0, 0.0, 1);
    ASSERT_GT(ellipse.size(), 4u);
    EXPECT_EQ(ellipse.front(), CDoublePoint(0, 0));
    EXPECT_NEAR(ellipse[1].x, 100, 1e-3);
    EXPECT_NEAR(ellipse[1].y, 0, 1e-3);
    const CDoublePoint last = ellipse[ellipse.size() - 2];
    EXPECT_NEAR(last.x, 100 + 100 * std::cos(240 * kFigPi / 180), 1e-4);
    EXPECT_NEAR(last.y, 50 + 50 * std::sin(240 * kFigPi / 180), 1e-4);

    // Flat boxes and unknown shapes have no outline.
    EXPECT_TRUE(CFormatRenderer::MakeCalloutOutline(CDoublePoint(0, 0), CDoublePoint(0, 60), 0.5, 0, 0).empty());
    EXPECT_TRUE(CFormatRenderer::MakeCalloutOutline(CDoublePoint(0, 5), CDoublePoint(100, 5), 0.5, 0, 1).empty());
    EXPECT_TRUE(CFormatRenderer::MakeCalloutOutline(CDoublePoint(0, 0), CDoublePoint(100, 60), 0.5, 0, 2).empty());
}

TEST_F(FormatFiguresTest, FlowsDrawTheirOutlineAndTextOrNothing)
{
    auto* flow = Add(new CFlow);
    flow->m_rcFrame = CDoubleRect(500, 500, 900, 800);
    flow->m_dTailRatio = 0.3;
    flow->m_dCornerRatio = 0.0;
    flow->m_nShape = 0;
    flow->m_bFill = 1;
    flow->m_dAngle = 0.0;
    flow->m_Text.SetText(L"NOTE");
    flow->m_Text.m_dHeight = 50;
    flow->m_Text.m_ptOrigin = CDoublePoint(700, 700);
    Draw();
    auto polygon = Calls("Polygon");
    ASSERT_EQ(polygon.size(), 1u);
    EXPECT_EQ(polygon[0].points.size(), 8u);
    EXPECT_EQ(polygon[0].points[0].x, 500);
    EXPECT_EQ(polygon[0].points[0].y, 4200 - 500);
    EXPECT_EQ(polygon[0].brush.lbColor, 0xFFFFFFu);
    EXPECT_EQ(Texts(), L"NOTE");

    // A quarter turn about the flow's centre moves the tail with it.
    flow->m_dAngle = kFigPi / 2;
    flow->m_ptCenter = CDoublePoint(700, 650);
    Draw();
    polygon = Calls("Polygon");
    ASSERT_EQ(polygon.size(), 1u);
    EXPECT_NEAR(polygon[0].points[0].x, 850, 1);
    EXPECT_NEAR(polygon[0].points[0].y, 4200 - 450, 1);

    flow->m_rcFrame = CDoubleRect(500, 500, 500, 800);
    Draw();
    EXPECT_TRUE(Calls("Polygon").empty());
    EXPECT_TRUE(Calls("ExtTextOut").empty());
}

// ---- Dimensions ----

class FormatDimensionTest : public FormatFiguresTest {
protected:
    CMeasurement* Dimension(int kind, std::initializer_list<CDoublePoint> points)
    {
        auto* m = Add(new CMeasurement);
        m->m_nKind = static_cast<WORD>(kind);
        std::vector<CDoublePoint> v(points);
        m->SetPoints(v.data(), static_cast<int>(v.size()));
        m->m_nMark = 1;
        m->m_dDist = 10;
        m->m_dHeight = 100;
        m->m_dAmount = 20;
        m->m_dChgVal = 0;
        m->m_dArrow = 40;
        m->m_bFree = 0;
        m->m_dAngle = 0;
        m->m_bIsometric = 0;
        m->m_bOuterArrow1 = m->m_bOuterArrow2 = -1;
        m->m_dMimi = 0;
        m->m_Text.SetText(L"");
        m->m_strUpper.Empty();
        m->m_strLower.Empty();
        return m;
    }
};

TEST_F(FormatDimensionTest, HorizontalDimensionLinesAndFlippedHeads)
{
    // Measured points (1000, 1000) and (1400, 1000), the position above.
    auto* m = Dimension(1, {CDoublePoint(1000, 1000), CDoublePoint(1400, 1000)});
    m->m_ptPos = CDoublePoint(1200, 1200);
    Draw();
    // Offset 100: the dimension line at y 1100; extension lines from gap 10
    // to offset + overshoot 120.
    EXPECT_TRUE(HasSegment(Dev(1000, 1100), Dev(1400, 1100)));
    EXPECT_TRUE(HasSegment(Dev(1000, 1010), Dev(1000, 1120)));
    EXPECT_TRUE(HasSegment(Dev(1400, 1010), Dev(1400, 1120)));
    auto heads = Calls("Polyline");
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_GT(heads[0].points[0].x, 1000);  // opening inward
    EXPECT_LT(heads[1].points[0].x, 1400);

    // Shorter than the minimum: heads turned outward, with outside lines of 50
    // or of the stored length.
    for (const double stored : {0.0, 80.0}) {
        SCOPED_TRACE(stored);
        m->m_dChgVal = 500;
        m->m_dMimi = stored;
        const double tail = stored > 0 ? stored : 50;
        Draw();
        heads = Calls("Polyline");
        ASSERT_EQ(heads.size(), 2u);
        EXPECT_LT(heads[0].points[0].x, 1000);
        EXPECT_GT(heads[1].points[0].x, 1400);
        EXPECT_TRUE(HasSegment(Dev(1000, 1100), Dev(1000 - tail, 1100)));
        EXPECT_TRUE(HasSegment(Dev(1400, 1100), Dev(1400 + tail, 1100)));
    }

    // Mark kind 5: filled dots of radius mark size / 4 at both ends.
    m->m_dChgVal = 0;
    m->m_nMark = 5;
    Draw();
    const auto dots = Calls("Ellipse");
    ASSERT_EQ(dots.size(), 2u);
    for (const GdiCall& d : dots) {
        EXPECT_EQ(d.Arg(2) - d.Arg(0), 20);
        EXPECT_NE(d.brush.lbStyle, static_cast<UINT>(BS_NULL));
    }
    // Per-end choices: an open head at the first end, a dot at the second.
    m->m_bOuterArrow1 = 0;
    m->m_bOuterArrow2 = 1;
    Draw();
    EXPECT_EQ(Calls("Polyline").size(), 1u);
    EXPECT_EQ(Calls("Ellipse").size(), 1u);
}

TEST_F(FormatDimensionTest, AlignedAndIsometricDimensions)
{
    // An aligned dimension along a slanted line, offset toward its position.
    auto* m = Dimension(0, {CDoublePoint(1000, 1000), CDoublePoint(1300, 1400)});
    m->m_ptPos = CDoublePoint(1000 - 400, 1000 + 300);  // left of the line, 500 from the first point
    Draw();
    // The unit away from the line is (-0.8, 0.6): the dimension line lies 100 out.
    EXPECT_TRUE(HasSegment(Dev(920, 1060), Dev(1220, 1460)));

    // Isometric: measured points 45 degrees apart print nothing; 30 degrees
    // apart print seven strokes.
    m->m_bIsometric = 1;
    m->SetPoints(std::vector<CDoublePoint>{CDoublePoint(1000, 1000), CDoublePoint(1400, 1400),
                                           CDoublePoint(900, 1500)}
                     .data(),
                 3);
    Draw();
    EXPECT_TRUE(device.dc.GetCalls("LineTo").empty());
    const double dy = 400 * std::tan(30 * kFigPi / 180);
    m->SetPoints(std::vector<CDoublePoint>{CDoublePoint(1000, 1000), CDoublePoint(1400, 1000 + dy),
                                           CDoublePoint(900, 1500)}
                     .data(),
                 3);
    Draw();
    EXPECT_EQ(Segments().size(), 7u);
}

// Diameter and radius: the leader toward the position (to the position
// outside the circle, to the circle inside it) and the shelf of half the
// value text's characters times its size, to the right or the left.
TEST_F(FormatDimensionTest, DiameterAndRadiusLeadersWithTheirShelves)
{
    auto* m = Dimension(3, {CDoublePoint(1000, 1000), CDoublePoint(200, 0)});
    m->m_ptPos = CDoublePoint(1500, 1000);
    m->m_Text.SetText(L"D400");
    m->m_Text.m_dHeight = 50;
    m->m_nRadiusMode = 1;
    Draw();
    EXPECT_TRUE(HasSegment(Dev(800, 1000), Dev(1500, 1000)));  // from the opposite point
    EXPECT_TRUE(HasSegment(Dev(1500, 1000), Dev(1600, 1000)));  // shelf 4 x 50 / 2 to the right
    EXPECT_EQ(Calls("Polyline").size(), 2u);

    // Radius, the position inside the circle: the leader stops on the circle;
    // shorter than the minimum, only the end on the circle is marked.
    m->m_nKind = 4;
    m->m_ptPos = CDoublePoint(1000, 1100);
    m->m_nRadiusMode = 2;
    m->m_dChgVal = 500;
    Draw();
    EXPECT_TRUE(HasSegment(Dev(1000, 1000), Dev(1000, 1200)));
    EXPECT_TRUE(HasSegment(Dev(1000, 1200), Dev(900, 1200)));  // shelf to the left
    const auto heads = Calls("Polyline");
    ASSERT_EQ(heads.size(), 1u);
    for (const POINT& p : heads[0].points)  // at the circle, not the centre
        EXPECT_NEAR(p.y, 4200 - 1200, 45);
}

TEST_F(FormatDimensionTest, AngleDimensionsDrawLegsArcAndHeads)
{
    auto* m = Dimension(6, {});
    m->m_ptCenter = CDoublePoint(1000, 1000);
    m->m_dRadius = 300;
    m->m_dStartAngle = 0.0;
    m->m_dSweepAngle = kFigPi / 2;
    m->m_dAmount = 50;
    Draw();
    EXPECT_TRUE(HasSegment(Dev(1000, 1000), Dev(1350, 1000)));
    EXPECT_TRUE(HasSegment(Dev(1000, 1000), Dev(1000, 1350)));
    const auto arcs = Calls("Arc");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].Arg(0), 700);
    EXPECT_EQ(arcs[0].Arg(2), 1300);
    EXPECT_EQ(arcs[0].Arg(4), 1300);  // from the start point
    EXPECT_EQ(arcs[0].Arg(7), 4200 - 1300);  // to the end point
    // Two heads opening along the arc: the first one's wings lie above its tip.
    const auto heads = Calls("Polyline");
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_LT(heads[0].points[0].y, 4200 - 1000);
    EXPECT_GT(heads[1].points[0].x, 1000);

    // Kind 5 is the arc and heads without legs; with a long minimum the arc
    // grows at both ends and the heads turn outward.
    m->m_nKind = 5;
    m->m_dChgVal = 10000;
    Draw();
    EXPECT_TRUE(Segments().empty());
    const auto grown = Calls("Arc");
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_GT(grown[0].Arg(5), 4200 - 1000);  // starts below the x axis
    const auto out = Calls("Polyline");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GT(out[0].points[0].y, 4200 - 1000);
}

TEST_F(FormatDimensionTest, ToleranceTexts)
{
    auto* m = Dimension(1, {CDoublePoint(1000, 1000), CDoublePoint(1400, 1000)});
    m->m_ptPos = CDoublePoint(1200, 1200);
    m->m_Text.SetText(L"400");
    m->m_Text.m_dHeight = 50;
    m->m_Text.m_ptOrigin = CDoublePoint(1200, 1120);
    struct Case {
        const wchar_t* upper;
        const wchar_t* lower;
        int kind;
        const wchar_t* printed;
    } cases[] = {
        {L"0.05", L"0.1", 1, L"400+0.05-0.1"},
        {L"0.1", L"0.1", 1, L"400\x00B1"
                            L"0.1"},
        {L"1", L"1", 5, L"400\x00B1"
                        L"1\xFF9F"},
        {L"", L"", 1, L"400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.upper)));
        m->m_nKind = static_cast<WORD>(c.kind);
        m->m_strUpper = c.upper;
        m->m_strLower = c.lower;
        device.dc.ClearCalls();
        renderer->DrawTolerance(&device.dc, m, FormatPlacement{});
        std::wstring printed = L"400";
        for (const GdiCall& t : Calls("ExtTextOut"))
            printed += t.text;
        EXPECT_EQ(printed, c.printed);
    }
    // Two lines: the upper one stands higher than the lower one.
    m->m_strUpper = L"0.05";
    m->m_strLower = L"0.1";
    device.dc.ClearCalls();
    renderer->DrawTolerance(&device.dc, m, FormatPlacement{});
    const auto outs = Calls("ExtTextOut");
    ASSERT_GE(outs.size(), 2u);
    EXPECT_LT(outs.front().Arg(1), outs.back().Arg(1));
    // The deviations take the value text's size times the dimension's ratio.
    auto toleranceHeight = [&](double ratio) {
        m->m_dTolHeight = ratio;
        device.dc.ClearCalls();
        renderer->DrawTolerance(&device.dc, m, FormatPlacement{});
        const auto texts = Calls("ExtTextOut");
        return texts.empty() ? 0 : std::abs(static_cast<int>(texts.front().font.lfHeight));
    };
    const int whole = toleranceHeight(1.0);
    const int half = toleranceHeight(0.5);
    EXPECT_GT(whole, 0);
    EXPECT_NEAR(half * 2, whole, 2);
    m->m_dTolHeight = 1.0;
}

// ---- Symbols ----

class FormatSymbolTest : public FormatFiguresTest {
protected:
    KvScratchFolder folder;
    CString library;
    bool created = false;

    void SetUp() override
    {
        FormatFiguresTest::SetUp();
        library = folder.File("fig.stl");
        page.m_PageInfo.m_strSymbolLibrary = library;
    }
    // Writes symbol number with a line from base to base + (100, 0) and the
    // given texts, base point (bx, by).
    void WriteSymbol(int number, double bx, double by, std::initializer_list<const wchar_t*> texts,
                     CEntity* extra = nullptr)
    {
        CObList entities;
        auto* pen = new CMovePen;
        pen->SetPoint(CDoublePoint(bx, by));
        entities.AddTail(pen);
        auto* line = new CLine;
        line->SetPoint(CDoublePoint(bx + 100, by));
        entities.AddTail(line);
        for (const wchar_t* s : texts) {
            auto* t = new CText;
            t->SetText(s);
            t->SetPoint(CDoublePoint(bx, by));
            t->m_dHeight = 20;
            entities.AddTail(t);
        }
        if (extra != nullptr)
            entities.AddTail(extra);
        for (POSITION p = entities.GetHeadPosition(); p;) {
            auto* e = static_cast<CEntity*>(entities.GetNext(p));
            e->m_nLayer = 0;
            e->m_nPen = 0;
            e->m_nLst = 0;
        }
        if (!created) {
            CDLL_Rawfile maker(nullptr);
            maker.m_nDrawingType = 7;
            ASSERT_EQ(maker.CreateSybmolFile(library), 1);
            created = true;
        }
        CDLL_Rawfile writer(&entities);
        SymbolHeader file{};
        SymHeader info;
        CSymHeaderImage::Defaults(info);
        info.symbolNumber = static_cast<short>(number);
        info.recordCount = static_cast<DWORD>(entities.GetCount());
        info.symbolValues[0] = bx;
        info.symbolValues[1] = by;
        const UINT count = static_cast<UINT>(entities.GetCount());
        ASSERT_NE(writer.SymDataWrite(library, &file, static_cast<short>(number), count, nullptr, nullptr, &info, 0),
                  0)
            << writer.GetLastErrorString().GetString();
        KvFreeEntities(entities);
    }
    CSymbol* Place(int number, double x, double y)
    {
        auto* s = Add(new CSymbol);
        s->m_nSymNo = static_cast<WORD>(number);
        s->m_ptOrigin = CDoublePoint(x, y);
        s->m_dAngle = 0;
        s->m_dScale = 0.1;
        s->m_nLineCount = 0;
        return s;
    }
};

TEST_F(FormatSymbolTest, TheBasePointLandsOnTheInsertionPoint)
{
    WriteSymbol(3, 50, 60, {});
    Place(3, 1000, 2000);
    Draw();
    EXPECT_TRUE(HasSegment(Dev(1000, 2000), Dev(1100, 2000)));

    // Scale 0.1 is drawn at 1; 0.2 doubles the figure about the insertion point.
    static_cast<CSymbol*>(list.GetHead())->m_dScale = 0.2;
    Draw();
    EXPECT_TRUE(HasSegment(Dev(1000, 2000), Dev(1200, 2000)));
    // A quarter turn about the insertion point.
    static_cast<CSymbol*>(list.GetHead())->m_dScale = 0.1;
    static_cast<CSymbol*>(list.GetHead())->m_dAngle = 90.7;
    Draw();
    EXPECT_TRUE(HasSegment(Dev(1000, 2000), Dev(1000, 2100)));
}

TEST_F(FormatSymbolTest, MissingSymbolsAreSkippedAndTheRestPrints)
{
    WriteSymbol(1, 0, 0, {});
    Place(2, 1000, 2000);
    auto* pen = Add(new CMovePen);
    pen->SetPoint(CDoublePoint(300, 300));
    auto* line = Add(new CLine);
    line->SetPoint(CDoublePoint(600, 300));
    Draw();
    EXPECT_EQ(Segments().size(), 1u);
    EXPECT_TRUE(HasSegment(Dev(300, 300), Dev(600, 300)));

    // No library at all: the same.
    page.m_PageInfo.m_strSymbolLibrary.Empty();
    Place(1, 1000, 2000);
    Draw();
    EXPECT_EQ(Segments().size(), 1u);
}

TEST_F(FormatSymbolTest, NestedSymbolsPrintAndASelfPlacingOneStops)
{
    // Symbol 7 holds its line and a placement of itself 200 higher: each
    // level prints one line further up, and the print comes to an end.
    auto* inner = new CSymbol;
    inner->m_nSymNo = 7;
    inner->m_ptOrigin = CDoublePoint(0, 200);
    inner->m_dAngle = 0;
    inner->m_dScale = 0.1;
    inner->m_nLineCount = 0;
    WriteSymbol(7, 0, 0, {}, inner);
    Place(7, 1000, 2000);
    auto* pen = Add(new CMovePen);
    pen->SetPoint(CDoublePoint(300, 300));
    auto* line = Add(new CLine);
    line->SetPoint(CDoublePoint(600, 300));
    Draw();
    EXPECT_TRUE(HasSegment(Dev(1000, 2000), Dev(1100, 2000)));
    EXPECT_TRUE(HasSegment(Dev(1000, 2200), Dev(1100, 2200)));
    // The entities after the symbol still print.
    EXPECT_TRUE(HasSegment(Dev(300, 300), Dev(600, 300)));
    const std::size_t levels = Segments().size() - 1;
    EXPECT_GE(levels, 2u);
    EXPECT_LE(levels, 16u);
    // The renderer is left as it was: a second print gives the same lines.
    Draw();
    EXPECT_EQ(Segments().size(), levels + 1);
}

TEST_F(FormatSymbolTest, LayoutTextsAddReferenceMarks)
{
    // Thirteen characters: a row from x 10 with pitch 20, height 30.
    WriteSymbol(4, 0, 0, {L"%%x10p20h30m0"});
    auto* s = Place(4, 1000, 2000);
    s->m_nLineCount = 3;
    Draw();
    std::vector<POINT> marks;
    for (const GdiCall& c : Calls("ExtTextOut"))
        if (c.text == L"L")
            marks.push_back(POINT{c.Arg(0), c.Arg(1)});
    // "*LC" prints as itself, centred on its point, bottom-aligned at y + 25.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(Texts().find(L"%%x10"), 0u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(marks[i].x - marks[0].x, 20 * i, 1);
    }
    // Removed again after the print: the symbol is read anew each time.
    Draw();
    const std::wstring again = Texts();
    EXPECT_EQ(std::count(again.begin(), again.end(), L'L'), 3);

    // A column: downward from the start offset, left-aligned beside it.
    WriteSymbol(5, 0, 0, {L"%%y10p20h30m0"});
    KvFreeEntities(list);
    auto* c = Place(5, 1000, 2000);
    c->m_nLineCount = 2;
    Draw();
    std::vector<POINT> column;
    for (const GdiCall& call : Calls("ExtTextOut"))
        if (call.text == L"*")
            column.push_back(POINT{call.Arg(0), call.Arg(1)});
    ASSERT_EQ(column.size(), 2u);
    EXPECT_NEAR(column[1].y - column[0].y, 20, 1);
    EXPECT_NEAR(column[0].x, 1000 + 25, 2);

    // Twelve characters are no layout text.
    WriteSymbol(6, 0, 0, {L"%%x10p20h30m"});
    KvFreeEntities(list);
    auto* none = Place(6, 1000, 2000);
    none->m_nLineCount = 3;
    Draw();
    EXPECT_EQ(Texts(), L"%%x10p20h30m");
}

// ---- Reference tables and area ----

struct KvRefBlock {
    BYTE b[136] = {};
    void Put16(int at, int v)
    {
        b[at] = static_cast<BYTE>(v & 0xFF);
        b[at + 1] = static_cast<BYTE>((v >> 8) & 0xFF);
    }
    void Put32(int at, int v)
    {
        Put16(at, v & 0xFFFF);
        Put16(at + 2, (v >> 16) & 0xFFFF);
    }
};

TEST_F(FormatFiguresTest, ReferenceTableFrames)
{
    KvRefBlock r;
    r.Put32(0, 1);
    r.Put16(86, 0);  // stacked blocks
    r.Put16(88, 100);
    r.Put16(90, 200);
    r.Put16(92, 2);   // blocks
    r.Put16(94, 3);   // cells
    r.Put16(98, 1);
    r.Put16(100, 3);
    r.Put16(114, 50);  // cell width
    r.Put16(116, 80);  // block height
    r.Put16(118, 20);  // divider below the top
    renderer->DrawReferenceTable(&device.dc, r.b);
    // Two outlines of 150 x 80 and in each a divider and two cell lines.
    EXPECT_TRUE(HasSegment(Dev(100, 280), Dev(250, 280)));
    EXPECT_TRUE(HasSegment(Dev(100, 360), Dev(250, 360)));
    EXPECT_TRUE(HasSegment(Dev(100, 260), Dev(250, 260)));
    EXPECT_TRUE(HasSegment(Dev(100, 340), Dev(250, 340)));
    EXPECT_TRUE(HasSegment(Dev(150, 200), Dev(150, 280)));
    EXPECT_TRUE(HasSegment(Dev(200, 280), Dev(200, 360)));
    EXPECT_EQ(Segments().size(), 2u * (4 + 1 + 2));
    int framed = 0;
    for (const GdiCall& c : Calls("LineTo"))
        framed += c.pen.lopnWidth.x == 3 ? 1 : 0;
    EXPECT_EQ(framed, 8);

    // Side by side, and the second table with its two dividers.
    r.Put16(86, 1);
    r.Put16(120, 200);  // block width
    r.Put16(122, 40);   // cell height
    r.Put16(124, 60);   // divider from the left
    r.Put32(4, 1);
    r.Put16(102, 1000);
    r.Put16(104, 100);
    r.Put16(106, 1);
    r.Put16(108, 2);
    r.Put16(110, 1);
    r.Put16(112, 2);
    r.Put16(126, 300);
    r.Put16(128, 50);
    r.Put16(130, 100);
    r.Put16(132, 80);
    device.dc.ClearCalls();
    renderer->DrawReferenceTable(&device.dc, r.b);
    EXPECT_TRUE(HasSegment(Dev(300, 200), Dev(300, 320)));   // second block's left edge
    EXPECT_TRUE(HasSegment(Dev(360, 200), Dev(360, 320)));   // its divider
    EXPECT_TRUE(HasSegment(Dev(300, 240), Dev(500, 240)));   // a cell line
    EXPECT_TRUE(HasSegment(Dev(1100, 100), Dev(1100, 200))); // first divider
    EXPECT_TRUE(HasSegment(Dev(1180, 100), Dev(1180, 200))); // second divider
    EXPECT_TRUE(HasSegment(Dev(1000, 150), Dev(1300, 150)));

    // Suppressed, or without cells, the first table draws nothing.
    for (const auto& [at, value] : {std::pair{84, 1}, std::pair{94, 0}}) {
        KvRefBlock off = r;
        off.Put32(4, 0);
        off.Put16(at, value);
        device.dc.ClearCalls();
        renderer->DrawReferenceTable(&device.dc, off.b);
        EXPECT_TRUE(Segments().empty()) << at;
    }
}

TEST_F(FormatFiguresTest, ReferenceAreaTicksAndLabels)
{
    CRefArea area;
    area.rect = CDoubleRect(200, 200, 1000, 800);
    area.frameShown = 1;
    area.columnsOn = 1;
    area.columnCount = 4;
    area.columnLabelKind = 1;
    area.columnFirstLetter = L'A';
    area.columnLabelPlace = 2;
    area.rowsOn = 1;
    area.rowCount = 3;
    area.rowLabelKind = 0;
    area.rowFirstNumber = 1;
    area.rowZeroPad = 1;
    area.rowDigits = 2;
    area.rowLabelPlace = 0;
    renderer->DrawReferenceArea(&device.dc, area);
    EXPECT_TRUE(HasSegment(Dev(200, 800), Dev(1000, 800)));
    // Three ticks on each column edge, two on the left.
    for (const double x : {400.0, 600.0, 800.0}) {
        EXPECT_TRUE(HasSegment(Dev(x, 800), Dev(x, 830)));
        EXPECT_TRUE(HasSegment(Dev(x, 200), Dev(x, 170)));
    }
    EXPECT_TRUE(HasSegment(Dev(200, 600), Dev(170, 600)));
    EXPECT_TRUE(HasSegment(Dev(200, 400), Dev(170, 400)));
    EXPECT_FALSE(HasSegment(Dev(1000, 600), Dev(1030, 600)));
    // Labels: A to D top and bottom, then 01 to 03 from the top down.
    EXPECT_EQ(Texts(), L"AABBCCDD010203");
    const auto outs = Calls("ExtTextOut");
    ASSERT_EQ(outs.size(), 14u);
    EXPECT_LT(outs[0].Arg(1), outs[1].Arg(1));  // top label above the bottom one
    EXPECT_LT(outs[8].Arg(1), outs[10].Arg(1));  // 01 above 02
    EXPECT_LT(outs[8].Arg(0), 200);              // right-aligned left of the frame

    // Position 3 hides the columns' ticks and labels, the frame stays; a
    // count of 1 gives one label and no tick.
    area.columnLabelPlace = 3;
    area.rowCount = 1;
    device.dc.ClearCalls();
    renderer->DrawReferenceArea(&device.dc, area);
    EXPECT_EQ(Texts(), L"01");
    EXPECT_EQ(Segments().size(), 4u);
    // Small letters, and letters the area leaves out.
    area.columnLabelPlace = 0;
    area.columnLabelKind = 2;
    area.skipLetters = L"b";
    area.rowsOn = 0;
    device.dc.ClearCalls();
    renderer->DrawReferenceArea(&device.dc, area);
    EXPECT_EQ(Texts(), L"acde");
    // Without columns and rows there is no frame either.
    area.columnsOn = 0;
    device.dc.ClearCalls();
    renderer->DrawReferenceArea(&device.dc, area);
    EXPECT_TRUE(device.dc.GetCalls("LineTo").empty());
}

} // namespace
