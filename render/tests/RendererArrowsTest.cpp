// Leaders and their heads, flow boxes, connection points and review
// markings; one picture of them in a memory bitmap.

#include "render/EntityRenderer.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/Arrow.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/streamer/RefArea.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/RecordingDC.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using RendererArrows = KvRenderTest;

// World (x, y) on the test view: 0.1 pixel a unit, y flipped.
POINT ArwDevice(double x, double y)
{
    // World (1000, 1000) becomes device (100, 197): 1000 / 10 across and (2970 - 1000) / 10 down.
    // Rounding is to the nearest pixel, so callers that compare against the renderer's own points
    // allow a pixel where the two may differ.
    return POINT{static_cast<int>(std::lround(x / 10.0)), static_cast<int>(std::lround((2970.0 - y) / 10.0))};
}

// How many LineTo calls end at or start from the device point (within a pixel).
int ArwStrokesAt(const CRecordingDC& dc, POINT p)
{
    int n = 0;
    // The pen position has to be carried along by hand, because a LineTo record is read here for
    // its end only; its start is wherever the previous MoveTo or LineTo left off.
    POINT at{};
    for (const GdiCall& c : dc.GetCalls()) {
        const POINT to{c.Arg(0), c.Arg(1)};
        if (c.name == "MoveTo") {
            at = to;
        } else if (c.name == "LineTo") {
            auto near = [&](POINT q) { return std::abs(q.x - p.x) <= 1 && std::abs(q.y - p.y) <= 1; };
            // A stroke with both ends near the point still counts once. A MoveTo alone counts for
            // nothing, so the result is the number of strokes meeting at the point.
            if (near(at) || near(to))
                ++n;
            at = to;
        }
    }
    return n;
}

// Builds a straight leader from a start and one further point. The caller owns the result, and the
// tests hold it in a unique_ptr. Comment kind 0 and line form 0 are the plain base case; tests
// that want an underline, a balloon or a fan change these fields afterwards.
CArrow* ArwLeader(double x0, double y0, double x1, double y1, int kind, int both)
{
    auto* a = new CArrow;
    a->m_ptStart = CDoublePoint(x0, y0);
    const CDoublePoint p(x1, y1);
    a->SetPoints(&p, 1);
    a->m_nArrowKind = kind;
    // 100 units are 10 pixels on the test view, so the outer ends of the wings stay well clear of
    // the one-pixel tolerance in ArwStrokesAt.
    a->m_dArrowSize = 100.0;
    a->m_bBoth = both;
    a->m_nCommentKind = 0;
    a->m_nLineForm = 0;
    return a;
}

TEST_F(RendererArrows, HeadsSitAtTheStartAndWithTheBothEndsFlagAtTheOtherEndToo)
{
    KvRenderTestView view;
    for (int both : {0, 1}) {
        std::unique_ptr<CArrow> a(ArwLeader(1000, 1000, 2000, 1000, 1, both));
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, a.get());
        // The path itself touches each end once; a head adds two wing strokes.
        EXPECT_EQ(ArwStrokesAt(dc, ArwDevice(1000, 1000)), 3) << both;
        EXPECT_EQ(ArwStrokesAt(dc, ArwDevice(2000, 1000)), both ? 3 : 1) << both;
    }
}

// A placement scale of 2 moves the leader's start from (500, 500) to (1000, 1000) but must leave
// the head at 50 units, or 5 pixels. If the scale reached the head as well, its wings would end 10
// pixels from the tip.
TEST_F(RendererArrows, AHeadKeepsItsWorldSizeUnderAPlacementScale)
{
    KvRenderTestView view;
    std::unique_ptr<CArrow> a(ArwLeader(500, 500, 1000, 500, 1, 0));
    a->m_dArrowSize = 50.0;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CDoublePoint offset, origin;
    r.DrawEntityTransformed(&dc, a.get(), &offset, 0.0, &origin, 2.0, &origin, -1);
    // The tip lands at (1000, 1000); its first wing ends 50 units off, not 100.
    const auto calls = dc.GetCalls("MoveTo");
    const POINT tip = ArwDevice(1000, 1000);
    bool found = false;
    for (const GdiCall& c : calls) {
        // The distance is measured from the MoveTo points, so a wing is found by the outer end it
        // starts from. About 5 pixels is the right size and about 10 the doubled one. The leader's
        // far end lies 100 pixels away and falls in neither window.
        const double d = std::hypot(c.Arg(0) - tip.x, c.Arg(1) - tip.y);
        if (d > 3.0 && d < 7.0)
            found = true;
        EXPECT_FALSE(d > 8.0 && d < 12.0) << "a wing of twice the size";
    }
    EXPECT_TRUE(found);
}

TEST_F(RendererArrows, EachHeadKindDrawsItsOwnShape)
{
    KvRenderTestView view;
    // Expected call counts for a leader with one head, the path's own LineTo included. Kind 1 adds
    // two wings (1 + 2 = 3) and kind 2 a closed outline of three strokes (1 + 3 = 4). Kinds 3 to 5
    // add a polygon or an ellipse instead of strokes, kind 6 a single stroke, and kind 9 draws no
    // head at all.
    struct Case {
        int kind;
        size_t lineTos, polygons, ellipses;
    };
    // The straight path is one LineTo in every case.
    for (const Case& c : {Case{1, 3, 0, 0}, Case{2, 4, 0, 0}, Case{3, 1, 1, 0}, Case{4, 1, 0, 1}, Case{5, 1, 0, 1},
                          Case{6, 2, 0, 0}, Case{9, 1, 0, 0}}) {
        std::unique_ptr<CArrow> a(ArwLeader(1000, 1000, 2000, 1500, c.kind, 0));
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, a.get());
        EXPECT_EQ(dc.GetCalls("LineTo").size(), c.lineTos) << c.kind;
        EXPECT_EQ(dc.GetCalls("Polygon").size(), c.polygons) << c.kind;
        EXPECT_EQ(dc.GetCalls("Ellipse").size(), c.ellipses) << c.kind;
    }
}

// In the fan form the last point is the shared target. The start and the two points before the
// last each get their own line to (2500, 1500), which makes three strokes meeting there and three
// heads.
TEST_F(RendererArrows, AFanLeadsEveryPointToTheLastWithAHeadEach)
{
    KvRenderTestView view;
    CArrow a;
    a.m_ptStart = CDoublePoint(1000, 1000);
    const CDoublePoint pts[3] = {CDoublePoint(1000, 2000), CDoublePoint(1500, 2500), CDoublePoint(2500, 1500)};
    a.SetPoints(pts, 3);
    a.m_nLineForm = 2;
    // Kind 3 draws its heads as polygons, which add no LineTo calls, so the stroke count at the
    // target sees the three fan lines alone.
    a.m_nArrowKind = 3;
    a.m_dArrowSize = 100.0;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawEntity(&dc, &a);
    EXPECT_EQ(dc.GetCalls("Polygon").size(), 3u);
    EXPECT_EQ(ArwStrokesAt(dc, ArwDevice(2500, 1500)), 3);
}

// The underline is recognised by its geometry: a horizontal stroke that leaves the leader's last
// point and runs more than 5 pixels to the expected side. The path itself also touches that point
// but arrives from (1000, 1000), so it is not mistaken for one.
TEST_F(RendererArrows, AnUnderlinedTextIsUnderlinedFromTheLastPointTowardsItsOwnSide)
{
    KvRenderTestView view;
    // Left-aligned texts run right of the point, the others left of it.
    for (WORD posiH : {WORD(1), WORD(2)}) {
        std::unique_ptr<CArrow> a(ArwLeader(1000, 1000, 2000, 1000, 0, 0));
        a->m_nCommentKind = 1;
        a->m_Text.SetText(L"ABCD");
        a->m_Text.m_dHeight = 100.0;
        a->m_Text.m_nPosiH = posiH;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, a.get());
        const POINT end = ArwDevice(2000, 1000);
        POINT at{};
        int underlines = 0;
        for (const GdiCall& c : dc.GetCalls()) {
            const POINT to{c.Arg(0), c.Arg(1)};
            if (c.name == "LineTo" && std::abs(at.x - end.x) <= 1 && at.y == end.y && to.y == end.y &&
                (posiH == 1 ? to.x > end.x + 5 : to.x < end.x - 5))
                ++underlines;
            // The position is updated only after the check above, which needs the point the stroke
            // started from.
            if (c.name == "MoveTo" || c.name == "LineTo")
                at = to;
        }
        EXPECT_EQ(underlines, 1) << posiH;
    }
}

// The four combinations show that the fill needs both conditions: the flag set and a raster
// operation other than XOR. The outline and the text count stay the same in all four.
TEST_F(RendererArrows, ABalloonIsFilledOnlyWithItsFlagAndNeverInARubberBand)
{
    KvRenderTestView view;
    for (int rop : {R2_COPYPEN, R2_XORPEN}) {
        for (int fill : {0, 1}) {
            std::unique_ptr<CArrow> a(ArwLeader(1000, 1000, 2000, 1000, 1, 0));
            a->m_nCommentKind = 2;
            a->m_dBaloonR = 200.0;
            a->m_bComment = fill;
            CEntityRenderer r(&view);
            CRecordingDC dc;
            dc.SetROP2(rop);
            r.DrawEntity(&dc, a.get());
            const auto e = dc.GetCalls("Ellipse");
            ASSERT_EQ(e.size(), 1u);
            const POINT c = ArwDevice(2000, 1000);
            EXPECT_NEAR((e[0].Arg(0) + e[0].Arg(2)) / 2.0, c.x, 1.0);
            // A radius of 200 units is 20 pixels, and GDI leaves out the right and bottom edges of
            // an ellipse's box, so the width is 2 * 20 + 1 = 41. Edges of 180 and 221 put the
            // middle at 200.5, which is why the centre check allows a pixel.
            EXPECT_EQ(e[0].Arg(2) - e[0].Arg(0), 41);
            const bool filled = e[0].brush.lbStyle != BS_NULL;
            EXPECT_EQ(filled, fill && rop != R2_XORPEN) << fill << " " << rop;
            EXPECT_EQ(r.m_nPartTexts, 1);
        }
    }
}

TEST_F(RendererArrows, ConnectionPointsShowOnlyInSymbolDocuments)
{
    KvRenderTestView view;
    CContPoint p;
    p.SetPoint(CDoublePoint(1000, 1000));
    for (int symbolDocument : {0, 1}) {
        CEntityRenderer r(&view);
        r.m_bSymbolDocument = symbolDocument;
        CRecordingDC dc;
        r.DrawEntity(&dc, &p);
        const auto e = dc.GetCalls("Ellipse");
        // The fatal check has to come first, since the code below indexes the list.
        ASSERT_EQ(e.size(), symbolDocument ? 1u : 0u);
        if (symbolDocument) {
            const POINT c = ArwDevice(1000, 1000);
            // The mark reaches 6 pixels from its centre. Unlike the balloon, its box has no extra
            // pixel on the far side. The two LineTo calls checked below come on top of the circle.
            EXPECT_EQ(e[0].Arg(0), c.x - 6);
            EXPECT_EQ(e[0].Arg(3), c.y + 6);
            EXPECT_EQ(e[0].pen.lopnColor, static_cast<COLORREF>(Settings().color.symcp));
            EXPECT_EQ(dc.GetCalls("LineTo").size(), 2u);
        }
    }
}

TEST_F(RendererArrows, MarkingsAreNeverPrintedOrExported)
{
    KvRenderTestView view;
    CMarking m;
    m.m_ptTopLeft = CDoublePoint(1000, 2000);
    m.m_ptBottomRight = CDoublePoint(2000, 1000);
    // Each of the three suppressing flags is set alone, which shows that any one of them is enough
    // to keep the marking out.
    struct Case {
        const char* name;
        int metafile, printing, pattern;
        bool drawn;
    };
    for (const Case& c : {Case{"screen", 0, 0, 0, true}, Case{"metafile", 1, 0, 0, false},
                          Case{"printer", 0, 1, 0, false}, Case{"pattern", 0, 0, 1, false}}) {
        CEntityRenderer r(&view);
        r.m_bMetafile = c.metafile;
        r.m_bPattern = c.pattern;
        CRecordingDC dc;
        // Printing is a property of the device context, while the metafile and pattern flags
        // belong to the renderer.
        dc.m_bPrinting = c.printing;
        r.DrawEntity(&dc, &m);
        const auto e = dc.GetCalls("Ellipse");
        ASSERT_EQ(e.size(), c.drawn ? 1u : 0u) << c.name;
        if (c.drawn) {
            // A COLORREF holds red in its lowest byte, so 0x00FFFF is yellow, and the 0x0000FF
            // expected for the selected marking below is red.
            EXPECT_EQ(e[0].pen.lopnColor, 0x00FFFFu);
            EXPECT_EQ(e[0].brush.lbStyle, static_cast<UINT>(BS_HATCHED));
        }
    }
    m.m_nSelect = 1;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawEntity(&dc, &m);
    ASSERT_EQ(dc.GetCalls("Ellipse").size(), 1u);
    EXPECT_EQ(dc.GetCalls("Ellipse")[0].pen.lopnColor, 0x0000FFu);
}

TEST_F(RendererArrows, AFlowWithAFlatBodyDrawsOnlyItsText)
{
    KvRenderTestView view;
    // With x2 = 1000 the right edge meets the left one and the body has no width, so the outline
    // is dropped. The 1000-unit width is the counterpart that does draw it. The text part is
    // counted once either way, although neither flow is given a text.
    for (const auto& [x2, outline] : {std::pair{1000.0, false}, std::pair{2000.0, true}}) {
        CFlow f;
        f.m_rcFrame = CDoubleRect(1000, 1000, x2, 1500);
        f.m_dTailRatio = 0.2;
        f.m_dCornerRatio = 0.1;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &f);
        EXPECT_EQ(dc.GetCalls("Polygon").size(), outline ? 1u : 0u) << x2;
        EXPECT_EQ(r.m_nPartTexts, 1) << x2;
    }
}

TEST_F(RendererArrows, ErasingALeaderInvalidatesItsStrokesInTheView)
{
    KvRenderTestView view;
    std::unique_ptr<CArrow> a(ArwLeader(1000, 1000, 2000, 1000, 2, 1));
    CEntityRenderer r(&view);
    CRecordingDC dc;
    // The last argument switches to erasing, so strokes turn into invalid regions in the view.
    // With heads at both ends that makes 1 + 2 * 3 = 7 boxes.
    r.DrawEntity(&dc, a.get(), 10);
    // The path and three strokes of each closed head.
    EXPECT_EQ(view.invalidRegionBoxes.size(), 7u);
}

TEST_F(RendererArrows, APictureOfLeadersFlowsAndMarkings)
{
    KvRenderTestView view;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(420, 297, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // A bitmap created without initial bits has undefined contents, and the ink checks at the end
    // compare against white, so it must be cleared first.
    dc.FillSolidRect(0, 0, 420, 297, 0xFFFFFF);
    std::unique_ptr<CArrow> a(ArwLeader(500, 2500, 1500, 2000, 3, 1));
    a->m_dArrowSize = 150.0;
    std::unique_ptr<CArrow> b(ArwLeader(500, 1500, 1500, 1200, 1, 0));
    b->m_dArrowSize = 150.0;
    b->m_nCommentKind = 2;
    b->m_dBaloonR = 150.0;
    b->m_Text.SetText(L"12");
    b->m_Text.m_ptOrigin = CDoublePoint(1500, 1200);
    b->m_Text.m_dHeight = 120.0;
    b->m_Text.m_nPosiH = 0;
    b->m_Text.m_nPosiV = 1;
    CMeasurement d;
    d.m_nKind = 1;
    const CDoublePoint measured[2] = {CDoublePoint(500, 400), CDoublePoint(1500, 400)};
    d.SetPoints(measured, 2);
    d.m_ptPos = CDoublePoint(1000, 700);
    d.m_Text.SetText(L"100");
    d.m_Text.m_ptOrigin = CDoublePoint(1000, 720);
    d.m_Text.m_dHeight = 100.0;
    d.m_Text.m_nPosiH = 0;
    d.m_Text.m_nPosiV = 2;
    d.m_strUpper = L"0.1";
    d.m_strLower = L"0.2";
    d.m_dDist = 20.0;
    d.m_dHeight = 250.0;
    d.m_dAmount = 40.0;
    d.m_dArrow = 80.0;
    d.m_nMark = 3;
    d.m_bOuterArrow1 = d.m_bOuterArrow2 = -1;
    CRefArea area;
    area.rect = CDoubleRect(100, 100, 4100, 2870);
    area.frameShown = 1;
    area.columnsOn = 1;
    area.columnCount = 6;
    area.columnLabelKind = 1;
    area.columnLabelPlace = 0;
    area.rowsOn = 1;
    area.rowCount = 4;
    area.rowLabelPlace = 3;
    CFlow f;
    f.m_rcFrame = CDoubleRect(2200, 2600, 3200, 2000);
    f.m_dTailRatio = 0.2;
    f.m_dCornerRatio = 0.1;
    CMarking m;
    m.m_ptTopLeft = CDoublePoint(2200, 1500);
    m.m_ptBottomRight = CDoublePoint(3500, 500);
    CEntityRenderer r(&view);
    for (CEntity* e : {static_cast<CEntity*>(a.get()), static_cast<CEntity*>(b.get()), static_cast<CEntity*>(&f),
                       static_cast<CEntity*>(&m), static_cast<CEntity*>(&d)})
        r.DrawEntity(&dc, e);
    // The reference area goes through a call of its own and comes last, on top of the entities.
    r.DrawReferenceArea(&dc, &area, 0);
    // The picture is written out only when the variable names a file. A file that can't be opened
    // is passed over, and the pixel checks still run.
    if (const char* out = std::getenv("KV_FIGURES_PICTURE")) {
        if (FILE* file = std::fopen(out, "wb")) {
            // Binary PPM: this header, then rows from the top with three bytes a pixel in the
            // order red, green, blue. GetPixel's COLORREF is therefore split into its parts.
            std::fprintf(file, "P6\n420 297\n255\n");
            for (int y = 0; y < 297; ++y)
                for (int x = 0; x < 420; ++x) {
                    const COLORREF c = dc.GetPixel(x, y);
                    const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                    std::fwrite(rgb, 1, 3, file);
                }
            std::fclose(file);
        }
    }
    // The filled head at the start is solid ink a pixel inside its tip.
    const POINT tip = ArwDevice(500, 2500);
    // The tip is at (50, 47) and the leader runs two pixels right for each one down, so 3 right
    // and 1 down lies close to the head's axis.
    EXPECT_NE(dc.GetPixel(tip.x + 3, tip.y + 1), 0xFFFFFFu);
    // The marking's outline is yellow.
    const POINT left = ArwDevice(2200, 1000);
    bool yellow = false;
    for (int dx = -2; dx <= 2; ++dx)
        yellow = yellow || dc.GetPixel(left.x + dx, left.y) == 0x00FFFFu;
    EXPECT_TRUE(yellow);
    // The dimension's value text shows above its line.
    int ink = 0;
    // The dimension's position at y = 700 maps to row 227 and the text origin at 720 to row 225,
    // so rows 221 to 226 lie just above the line. Columns 90 to 110 surround x = 1000.
    for (int y = 221; y <= 226; ++y)
        for (int x = 90; x <= 110; ++x)
            ink += dc.GetPixel(x, y) != 0xFFFFFFu;
    EXPECT_GT(ink, 5);
    // GDI must not delete a bitmap that is still selected, and the bitmap is destroyed before the
    // device context because it was declared later.
    dc.SelectObject(old);
}

}  // namespace
