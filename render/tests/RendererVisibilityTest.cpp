// Whether an entity can show in the area being painted: the order of the
// early answers, and the world bounds of lines, circles and arcs.

#include "render/EntityRenderer.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "uitools/StringEx.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/Wnd.h"

#include <cmath>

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

// A band painted alone (a scroll step) passes by the lines, circles and
// arcs outside it; chains that start outside must still reach the band from
// where their previous entities end, so the band gets the pixels a full
// paint puts there.
TEST_F(RendererVisibility, ABandPaintedAloneHasTheFullPaintsPixels)
{
    constexpr int kW = 420, kH = 297, kTop = 100, kBottom = 150;  // band rows; world y 1470..1970
    auto page = [](CEntityList& list) {
        auto add = [&](CEntity* e) {
            e->m_Color = 0x000000;
            e->m_Pos = list.AddTail(e);
            return e;
        };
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
        // A chain wholly below the band, then one that starts below it.
        add(new CMovePen(CDoublePoint(200, 500)));
        add(new CLine(CDoublePoint(900, 500)));
        add(new CLine(CDoublePoint(300, 1800)));
    };
    auto paint = [&](bool band, std::vector<COLORREF>& pixels, CLine** firstLine) {
        KvRenderTestView view;
        view.container.m_pList = new CEntityList(10);
        page(*view.container.m_pList);
        *firstLine = static_cast<CLine*>(view.container.m_pList->GetAt(view.container.m_pList->FindIndex(1)));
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
        pixels.clear();
        for (int y = kTop; y < kBottom; ++y)
            for (int x = 0; x < kW; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        // A passed-by line keeps the start it had, as one the view test
        // refuses: (none yet) here; a drawn one gets the move pen.
        EXPECT_EQ((*firstLine)->m_pStart == nullptr, band);
        dc.SelectObject(old);
    };
    std::vector<COLORREF> full, alone;
    CLine* first = nullptr;
    paint(false, full, &first);
    paint(true, alone, &first);
    ASSERT_EQ(full.size(), alone.size());
    size_t inked = 0, differ = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        inked += full[i] != 0xFFFFFFu ? 1 : 0;
        differ += full[i] != alone[i] ? 1 : 0;
    }
    EXPECT_GT(inked, 200u);
    EXPECT_EQ(differ, 0u);
}

} // namespace
