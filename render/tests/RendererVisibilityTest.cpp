// Whether an entity can show in the area being painted: the order of the
// early answers, and the world bounds of lines, circles and arcs.

#include "render/EntityRenderer.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/Arc.h"
#include "document/PageBounds.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "uitools/StringEx.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/Wnd.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

class RendererVisibility : public KvRenderTest {
protected:
    void TearDown() override
    {
        KvPaintClipBox() = KvPaintClip();
        KvRenderTest::TearDown();
    }
};

// The stored paint box covers the device rectangle given (scrolled pixels;
// 0.1 pixel a unit, so world = 10 x device, y up from 2970).
void StorePaintBox(int left, int top, int right, int bottom)
{
    KvPaintClipBox().rect = RECT{left, top, right, bottom};
    KvPaintClipBox().valid = TRUE;
}

TEST_F(RendererVisibility, LineEndsAgainstTheWorldBox)
{
    // Box: device (100, 100)-(200, 200), world x 1000..2000, y 970..1970.
    StorePaintBox(100, 100, 200, 200);
    struct Case {
        const char* name;
        CDoublePoint a, b;
        BOOL expect;
    };
    const Case cases[] = {
        {"inside", {1200, 1200}, {1500, 1500}, TRUE},
        {"both left", {100, 1200}, {900, 1500}, FALSE},
        {"both right", {2100, 1200}, {2900, 1500}, FALSE},
        {"both below", {1200, 100}, {1500, 900}, FALSE},
        {"both above", {1200, 2000}, {1500, 2900}, FALSE},
        // Ends on different sides pass even when the segment misses the box.
        {"past the top-left corner", {500, 1900}, {1100, 2500}, TRUE},
        {"straddling", {500, 1500}, {2500, 1500}, TRUE},
    };
    for (const auto& c : cases) {
        KvRenderTestView v;
        CEntityRenderer r(&v);
        CRecordingDC dc;
        CMovePen start(c.a);
        CLine line(c.b);
        r.SetPenPosition(&start);
        EXPECT_EQ(r.IsEntityInView(&dc, &line, nullptr, 0.0, nullptr, 1.0, nullptr), c.expect) << c.name;
    }
    // Without a start the drawer decides.
    KvRenderTestView v;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    CLine line(CDoublePoint(100, 100));
    EXPECT_TRUE(r.IsEntityInView(&dc, &line, nullptr, 0.0, nullptr, 1.0, nullptr));
}

TEST_F(RendererVisibility, CirclesByCentreAndScaledRadius)
{
    StorePaintBox(100, 100, 200, 200);
    struct Case {
        const char* name;
        CDoublePoint centre;
        double radius, scale;
        BOOL expect;
    };
    const Case cases[] = {
        {"inside", {1500, 1500}, 100, 1.0, TRUE},
        {"left, radius short", {700, 1500}, 200, 1.0, FALSE},
        {"left, radius reaches", {700, 1500}, 400, 1.0, TRUE},
        {"left, scale reaches", {700, 1500}, 200, 2.0, TRUE},
        {"above", {1500, 2500}, 300, 1.0, FALSE},
    };
    for (const auto& c : cases) {
        KvRenderTestView v;
        CEntityRenderer r(&v);
        CRecordingDC dc;
        CCircle circle;
        circle.m_ptCenter = c.centre;
        circle.m_dRadius = c.radius;
        CDoublePoint scaleOrigin = c.centre;
        EXPECT_EQ(r.IsEntityInView(&dc, &circle, nullptr, 0.0, nullptr, c.scale, &scaleOrigin), c.expect) << c.name;
    }
}

TEST_F(RendererVisibility, EarlyAnswersComeFirst)
{
    StorePaintBox(100, 100, 200, 200);
    CCircle far;
    far.m_ptCenter = CDoublePoint(100, 100);
    far.m_dRadius = 10;
    CText code;
    code.m_Text = L"*ie";
    code.m_ptOrigin = CDoublePoint(100, 100);
    KvRenderTestView v;
    CRecordingDC dc;
    {
        CEntityRenderer r(&v);
        EXPECT_FALSE(r.IsEntityInView(&dc, &far, nullptr, 0.0, nullptr, 1.0, nullptr));
        r.m_bPrinting = 1;
        EXPECT_TRUE(r.IsEntityInView(&dc, &far, nullptr, 0.0, nullptr, 1.0, nullptr));
    }
    {
        // A renderer of raw page data (an owner window, no view).
        WofP wofp = *v.GetRenderWofP();
        CWnd owner;
        CEntityRenderer r(&owner, nullptr, &wofp, 4200, 2970);
        EXPECT_TRUE(r.IsEntityInView(&dc, &far, nullptr, 0.0, nullptr, 1.0, nullptr));
    }
    {
        // In a symbol the *IE attribute always draws, and any text under a
        // placement rotation.
        CEntityRenderer r(&v);
        CSymbol sym;
        r.m_pSymbol = &sym;
        EXPECT_TRUE(r.IsEntityInView(&dc, &code, nullptr, 0.0, nullptr, 1.0, nullptr));
        code.m_Text = L"*XY";
        CDoublePoint origin(0, 0);
        EXPECT_TRUE(r.IsEntityInView(&dc, &code, nullptr, 90.0, &origin, 1.0, nullptr));
        r.m_pSymbol = nullptr;
        // Format texts with a leading * always draw.
        r.m_bFormat = 1;
        EXPECT_TRUE(r.IsEntityInView(&dc, &code, nullptr, 0.0, nullptr, 1.0, nullptr));
    }
    {
        // No stored box and a device without a clip box: everything shows.
        KvPaintClipBox().valid = FALSE;
        CEntityRenderer r(&v);
        CDC none;
        EXPECT_TRUE(r.IsEntityInView(&none, &far, nullptr, 0.0, nullptr, 1.0, nullptr));
    }
}

TEST_F(RendererVisibility, TextLineBoxesByAlignmentAndAngle)
{
    KvRenderTestView v;
    CEntityRenderer r(&v);
    CText t;
    t.m_ptOrigin = CDoublePoint(1000, 1000);
    t.m_dHeight = 10.0;
    const CStringEx line(L"ABWW");
    const double w = line.GetTextWidth(10.0, t.m_dWratio, t.m_dPitch);
    ASSERT_GT(w, 0.0);
    struct Case {
        const char* name;
        WORD h, v;
        double lineOffset;
        CDoublePoint topLeft, bottomRight;
    };
    const Case cases[] = {
        {"left, middle", 1, 1, 0.0, {1000, 1005}, {1000 + w, 993}},
        {"centre, top, second line", 0, 0, 20.0, {1000 - w / 2, 980}, {1000 + w / 2, 968}},
        {"right, bottom", 2, 2, 0.0, {1000 - w, 1010}, {1000, 998}},
    };
    for (const auto& c : cases) {
        t.m_nPosiH = c.h;
        t.m_nPosiV = c.v;
        CDoublePoint corners[4];
        EXPECT_EQ(r.GetTextLineCorners(nullptr, &t, line, nullptr, 0, nullptr, 1.0, nullptr, c.lineOffset, corners, 1),
                  0)
            << c.name;
        EXPECT_NEAR(corners[0].x, c.topLeft.x, 1e-9) << c.name;
        EXPECT_NEAR(corners[0].y, c.topLeft.y, 1e-9) << c.name;
        EXPECT_NEAR(corners[1].x, c.bottomRight.x, 1e-9) << c.name;
        EXPECT_NEAR(corners[1].y, c.bottomRight.y, 1e-9) << c.name;
    }
    // Within a degree of a right angle the box stays axis-parallel; just
    // short of a whole turn is turned (only 0, 90, 180 and 270 count, and a
    // whole turn or more is reduced first).
    struct Turn {
        double angle;
        int turned;
    };
    for (const Turn& turn : {Turn{89.5, 0}, Turn{88.5, 1}, Turn{45.0, 1}, Turn{359.5, 1}, Turn{180.0, 0},
                             Turn{360.0, 0}, Turn{360.5, 0}, Turn{270.9, 0}}) {
        t.m_dAngle = turn.angle;
        CDoublePoint corners[4];
        EXPECT_EQ(r.GetTextLineCorners(nullptr, &t, line, nullptr, 0, nullptr, 1.0, nullptr, 0.0, corners, 1),
                  turn.turned)
            << turn.angle;
    }
    // An almost upright box gives the turned box's own top-left and
    // bottom-right, not the extremes of its four corners.
    {
        t.m_nPosiH = 1;
        t.m_nPosiV = 1;
        t.m_dAngle = 89.5;
        CDoublePoint corners[4];
        ASSERT_EQ(r.GetTextLineCorners(nullptr, &t, line, nullptr, 0, nullptr, 1.0, nullptr, 0.0, corners, 1), 0);
        CDoublePoint topLeft(1000, 1005), bottomRight(1000 + w, 993);
        topLeft.Rotate(89.5 * 0.017453292, t.m_ptOrigin);
        bottomRight.Rotate(89.5 * 0.017453292, t.m_ptOrigin);
        EXPECT_NEAR(corners[0].x, topLeft.x, 1e-9);
        EXPECT_NEAR(corners[0].y, topLeft.y, 1e-9);
        EXPECT_NEAR(corners[1].x, bottomRight.x, 1e-9);
        EXPECT_NEAR(corners[1].y, bottomRight.y, 1e-9);
    }
    // A quarter turn: the box stands upright, as wide as the text is high.
    t.m_dAngle = 90.0;
    t.m_nPosiH = 1;
    t.m_nPosiV = 1;
    CDoublePoint corners[4];
    r.GetTextLineCorners(nullptr, &t, line, nullptr, 0, nullptr, 1.0, nullptr, 0.0, corners, 1);
    // (The corners are the turned box's: the caller normalises them.)
    EXPECT_NEAR(corners[1].x - corners[0].x, 12.0, 1e-5);  // the degree constant is rounded
    EXPECT_NEAR(std::fabs(corners[0].y - corners[1].y), w, 1e-5);
}

// Adds e to the page's list, drawn in black.
CEntity* AddBlack(CEntityList& list, CEntity* e)
{
    e->m_Color = 0x000000;
    e->m_Pos = list.AddTail(e);
    return e;
}

// Texts, polylines and connect lines across the band of rows 100..150
// (world y 1970 down to 1470) and beside it: their kept tests (a text's view
// box, how far a polyline's or connect line's drawing and pen reach) must
// pass by none that inks the band.
void AddTextsAndLinesAroundTheBand(const std::function<CEntity*(CEntity*)>& add)
{
    auto text = [&](const wchar_t* s, double x, double y, WORD v, double height) {
        auto* t = static_cast<CText*>(add(new CText));
        t->m_Text = s;
        t->m_ptOrigin = CDoublePoint(x, y);
        t->m_nPosiH = 1;
        t->m_nPosiV = v;
        t->m_dHeight = height;
        return t;
    };
    text(L"MC12", 300, 2050, 0, 200);      // hangs from above into the band
    text(L"MC34", 300, 2500, 0, 150);      // wholly above
    text(L"KM7", 300, 1300, 2, 200);       // stands below, reaching up into it
    CText* second = text(L"\u96fb\u52d5\n\u96fb\u52d5\u6a5f", 1200, 2200, 0, 150);
    second->m_dLineSpace = 50;             // its second line alone is in the band
    CText* turned = text(L"TURNED TEXT", 1900, 2200, 0, 150);
    turned->m_dAngle = -30;
    CText* column = text(L"ABCD", 3300, 2300, 0, 150);
    column->m_bVertical = 1;
    CText* frame = text(L"FRAME", 3700, 1550, 0, 120);
    frame->m_nAreaKind = 1;
    frame->m_rcArea = CDoubleRect(3700, 1550, 4150, 1350);

    // Polylines with the widest pen (ten pixels wide here) just above and
    // below the band, a thin one across it and one far from it.
    auto poly = [&](WORD pen, std::initializer_list<CDoublePoint> points) {
        auto* pl = static_cast<CPlLine*>(add(new CPlLine));
        auto it = points.begin();
        pl->m_ptStart = *it++;
        pl->m_nCount = static_cast<int>(points.size()) - 1;
        pl->m_pPoints = new CDoublePoint[points.size() - 1];
        for (int k = 0; it != points.end(); ++it, ++k)
            pl->m_pPoints[k] = *it;
        pl->m_nPen = pen;
    };
    poly(9, {{200, 2010}, {900, 2010}, {1600, 2015}});
    poly(9, {{2200, 1430}, {2900, 1430}, {3600, 1425}});
    poly(0, {{100, 2400}, {2000, 1200}, {2100, 2600}});
    poly(0, {{100, 800}, {2000, 700}});

    // Connect lines whose drawing leaves their two points: an end shifted
    // down into the band, further wires below a line above it, an end dot
    // reaching into it.
    auto wire = [&](CDoublePoint a, CDoublePoint b) {
        auto* w = static_cast<CElecLine*>(add(new CElecLine));
        w->m_ptStart = a;
        w->m_ptEnd = b;
        w->m_nEndFlagStart = w->m_nEndFlagEnd = 1;
        return w;
    };
    CElecLine* shifted = wire({600, 2400}, {600, 2050});
    shifted->m_bConnectStart = shifted->m_bConnectEnd = 1;
    shifted->m_nPatternEnd = 9;
    shifted->m_nPitchT = 20;
    CElecLine* phases = wire({2500, 2150}, {3200, 2150});
    phases->m_nPhaseStart = 3;
    phases->m_nPitchY = 100;
    CElecLine* dot = wire({3500, 2400}, {3500, 1995});
    dot->m_bConnectEnd = 1;
    dot->m_nEndFlagEnd = 0;
    dot->m_nShapeEnd = 1;
    dot->m_nMarkSize = 120;
}

// A band painted alone (a scroll step) passes by the entities outside it;
// chains that start outside must still reach the band from where their
// previous entities end, so the band gets the pixels a full paint puts
// there.
TEST_F(RendererVisibility, ABandPaintedAloneHasTheFullPaintsPixels)
{
    constexpr int kW = 420, kH = 297, kTop = 100, kBottom = 150;  // band rows; world y 1470..1970
    // Pens as wide as their code: the widest reaches five pixels.
    Settings().disp.penwidthCompensation = 0;
    auto page = [](CEntityList& list) {
        auto add = [&](CEntity* e) { return AddBlack(list, e); };
        // Two chains that begin above the band and come down through it.
        add(new CMovePen(CDoublePoint(100, 2500)));
        add(new CLine(CDoublePoint(800, 2500)));
        add(new CLine(CDoublePoint(800, 2200)));
        add(new CLine(CDoublePoint(800, 1200)));
        add(new CLine(CDoublePoint(1500, 1200)));
        add(new CLine(CDoublePoint(1500, 1700)));
        add(new CLine(CDoublePoint(2200, 1750)));
        add(new CMovePen(CDoublePoint(2000, 2800)));
        add(new CLine(CDoublePoint(2100, 2800)));
        add(new CLine(CDoublePoint(2600, 1000)));
        add(new CLine(CDoublePoint(2700, 1000)));
        // Circles and arcs outside, across and inside the band.
        for (const double y : {2600.0, 1500.0, 1700.0, 900.0}) {
            auto* c = static_cast<CCircle*>(add(new CCircle));
            c->m_ptCenter = CDoublePoint(3000 + y / 10, y);
            c->m_dRadius = 240;
            auto* a = static_cast<CArc*>(add(new CArc));
            a->m_ptCenter = CDoublePoint(3600, y);
            a->m_dRadius = 300;
            a->m_dStartAngle = 0.3;
            a->m_dSweepAngle = 2.5;
        }
        // A chain wholly below the band, then one that starts below it,
        // with texts and lines between its move pen and its lines.
        add(new CMovePen(CDoublePoint(200, 500)));
        AddTextsAndLinesAroundTheBand(add);
        add(new CLine(CDoublePoint(900, 500)));
        add(new CLine(CDoublePoint(300, 1800)));
        // A connect line far from the band, its drawn direction unknown.
        auto* level = static_cast<CElecLine*>(add(new CElecLine));
        level->m_ptStart = CDoublePoint(100, 300);
        level->m_ptEnd = CDoublePoint(900, 300);
        level->m_bHorizontal = 7;
    };
    struct Seen {
        std::vector<COLORREF> pixels;
        bool firstLineStarted = false;
        WORD levelDirection = 0;
    };
    auto paint = [&](bool band, Seen& seen) {
        KvRenderTestView view;
        view.container.m_pList = new CEntityList(10);
        CEntityList& list = *view.container.m_pList;
        page(list);
        auto* firstLine = static_cast<CLine*>(list.GetAt(list.FindIndex(1)));
        auto* level = static_cast<CElecLine*>(list.GetTail());
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(kW, kH, 1, 32, nullptr));
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kW, kH, 0xFFFFFF);
        if (band) {
            dc.IntersectClipRect(0, kTop, kW, kBottom);
            StorePaintBox(0, kTop, kW, kBottom);
        }
        CEntityRenderer r(&view);
        r.DrawPageEntityList(&dc, &view.container);
        KvPaintClipBox() = KvPaintClip();
        seen.pixels.clear();
        for (int y = kTop; y < kBottom; ++y)
            for (int x = 0; x < kW; ++x)
                seen.pixels.push_back(dc.GetPixel(x, y));
        seen.firstLineStarted = firstLine->m_pStart != nullptr;
        seen.levelDirection = level->m_bHorizontal;
        dc.SelectObject(old);
    };
    Seen full, alone;
    paint(false, full);
    paint(true, alone);
    ASSERT_EQ(full.pixels.size(), alone.pixels.size());
    size_t inked = 0, differ = 0;
    for (size_t i = 0; i < full.pixels.size(); ++i) {
        inked += full.pixels[i] != 0xFFFFFFu ? 1 : 0;
        differ += full.pixels[i] != alone.pixels[i] ? 1 : 0;
    }
    EXPECT_GT(inked, 2000u);
    EXPECT_EQ(differ, 0u);
    // A passed-by line keeps the start it had, as one the view test
    // refuses: (none yet) here; a drawn one gets the move pen.
    EXPECT_TRUE(full.firstLineStarted);
    EXPECT_FALSE(alone.firstLineStarted);
    // A passed-by connect line notes its direction as its drawing does.
    EXPECT_EQ(full.levelDirection, 1);
    EXPECT_EQ(alone.levelDirection, full.levelDirection);
}

// A whole paint walks the page itself the first time, makes the rectangles
// when the same page is painted whole again, and then draws what lies inside
// the window without its view test: every paint has the first one's pixels,
// with texts, figures and chains across the window's edges and texts too
// small, turned, upright, framed or squeezed for the short way.
TEST_F(RendererVisibility, WholePaintsWithKeptRectanglesHaveTheWalksPixels)
{
    constexpr int kW = 420, kH = 297;
    KvRenderTestView view;
    view.container.m_pList = new CEntityList(10);
    CEntityList& list = *view.container.m_pList;
    auto add = [&](CEntity* e) { return AddBlack(list, e); };
    AddTextsAndLinesAroundTheBand(add);
    auto text = [&](const wchar_t* str, double x, double y, double height) {
        auto* t = static_cast<CText*>(add(new CText));
        t->m_Text = str;
        t->m_ptOrigin = CDoublePoint(x, y);
        t->m_nPosiH = 1;
        t->m_dHeight = height;
        return t;
    };
    text(L"LEFT EDGE", -150, 1000, 150);
    text(L"RIGHT EDGE", 4000, 1000, 150);
    text(L"TOP", 2000, 3010, 150);
    text(L"BOTTOM", 2000, 20, 150);
    text(L"TINY TEXT", 500, 600, 15);
    text(L"SMALL TEXT", 500, 400, 25);
    text(L"SQUEEZED", 1500, 400, 150)->m_dWratio = 0.1;
    text(L"CLOSE SET", 2500, 400, 150)->m_dPitch = -0.8;
    text(L"TWO\r\nLINES", 3000, 600, 150)->m_nSelect = 1;
    add(new CMovePen(CDoublePoint(-300, 100)));
    add(new CLine(CDoublePoint(300, 100)));
    add(new CLine(CDoublePoint(300, 3100)));
    add(new CLine(CDoublePoint(4300, 3100)));
    for (const CDoublePoint& c : {CDoublePoint(0, 1500), CDoublePoint(4200, 2000), CDoublePoint(2000, 2970)}) {
        auto* circle = static_cast<CCircle*>(add(new CCircle));
        circle->m_ptCenter = c;
        circle->m_dRadius = 200;
        auto* arc = static_cast<CArc*>(add(new CArc));
        arc->m_ptCenter = CDoublePoint(c.x, c.y - 100);
        arc->m_dRadius = 150;
        arc->m_dStartAngle = 0.5;
        arc->m_dSweepAngle = 2.0;
    }
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(kW, kH, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    auto paint = [&] {
        dc.FillSolidRect(0, 0, kW, kH, 0xFFFFFF);
        CEntityRenderer r(&view);
        r.DrawPageEntityList(&dc, &view.container);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> first = paint();
    EXPECT_EQ(CPageBounds::Kept(view.container), nullptr);
    EXPECT_GT(std::count_if(first.begin(), first.end(), [](COLORREF c) { return c != 0xFFFFFFu; }), 3000);
    for (int round = 0; round < 2; ++round) {
        const std::vector<COLORREF> again = paint();
        EXPECT_NE(CPageBounds::Kept(view.container), nullptr) << round;
        ASSERT_EQ(again.size(), first.size());
        size_t differ = 0;
        for (size_t i = 0; i < first.size(); ++i)
            differ += first[i] != again[i] ? 1 : 0;
        EXPECT_EQ(differ, 0u) << round;
    }
    // A change to the page: its next whole paint walks it again.
    {
        CEntity::CChangeScope change;
        static_cast<CText*>(list.GetHead())->m_ptOrigin.x += 10;
    }
    paint();
    EXPECT_EQ(CPageBounds::Kept(view.container), nullptr);
    dc.SelectObject(old);
}

// The screen walk keeps its tests with the page's rectangles: an edit that
// brings a text, a polyline and a connect line from beside the band into it
// is painted there at the next band, and nothing kept was found stale.
TEST_F(RendererVisibility, KeptScreenTestsFollowAnEdit)
{
    constexpr int kW = 420, kH = 297, kTop = 100, kBottom = 150;
    KvRenderTestView view;
    view.container.m_pList = new CEntityList(10);
    CEntityList& list = *view.container.m_pList;
    auto add = [&](CEntity* e) { return AddBlack(list, e); };
    auto* text = static_cast<CText*>(add(new CText));
    text->m_Text = L"MOVED";
    text->m_ptOrigin = CDoublePoint(300, 2600);
    text->m_dHeight = 200;
    text->m_nPosiH = 1;
    auto* poly = static_cast<CPlLine*>(add(new CPlLine));
    poly->m_ptStart = CDoublePoint(1500, 2600);
    poly->m_nCount = 1;
    poly->m_pPoints = new CDoublePoint[1]{{2500, 2500}};
    auto* wire = static_cast<CElecLine*>(add(new CElecLine));
    wire->m_ptStart = CDoublePoint(3000, 2700);
    wire->m_ptEnd = CDoublePoint(3000, 2400);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(kW, kH, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    auto paint = [&](bool band) {
        dc.SelectClipRgn(nullptr);
        dc.FillSolidRect(0, 0, kW, kH, 0xFFFFFF);
        if (band) {
            dc.IntersectClipRect(0, kTop, kW, kBottom);
            StorePaintBox(0, kTop, kW, kBottom);
        }
        CEntityRenderer r(&view);
        r.DrawPageEntityList(&dc, &view.container);
        KvPaintClipBox() = KvPaintClip();
        std::vector<COLORREF> pixels;
        for (int y = kTop; y < kBottom; ++y)
            for (int x = 0; x < kW; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    };
    auto inked = [](const std::vector<COLORREF>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) { return c != 0xFFFFFFu; });
    };
    const unsigned long long staleBefore = CPageBounds::StaleCount();
    EXPECT_EQ(inked(paint(true)), 0);
    {
        // As a command moves them.
        CEntity::CChangeScope change;
        text->m_ptOrigin.y -= 800;
        poly->m_ptStart.y -= 900;
        poly->m_pPoints[0].y -= 900;
        wire->m_ptEnd.y -= 800;
    }
    const std::vector<COLORREF> band = paint(true);
    const std::vector<COLORREF> full = paint(false);
    EXPECT_GT(inked(full), 300);
    ASSERT_EQ(band.size(), full.size());
    size_t differ = 0;
    for (size_t i = 0; i < full.size(); ++i)
        differ += band[i] != full[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(CPageBounds::StaleCount(), staleBefore);
    dc.SelectObject(old);
}

} // namespace
