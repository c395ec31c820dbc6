// The renderer's frame: walks, the chain of line starts, dispatch by kind,
// pen widths, erase widths and the colour rule.

#include "render/EntityRenderer.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/RecordingDC.h"

#include <memory>

namespace {

// A page list that owns its entities.
struct FrameList {
    // CObList keeps bare CObject pointers and does not delete them, so the destructor below has to
    // do it.
    CObList list;
    ~FrameList()
    {
        // Each entity leaves the list before it is deleted, so the list never holds a dead
        // pointer. An empty list skips the loop.
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    // Takes ownership of a heap entity and returns it with its own type, so a test can set fields
    // on it after adding it. Never pass the address of a local, because the destructor deletes
    // what was added.
    template <class T>
    T* Add(T* e)
    {
        list.AddTail(e);
        return e;
    }
};

CMovePen* FramePen(double x, double y)
{
    return new CMovePen(CDoublePoint(x, y));
}
// A line holds only its end point. Its start comes from the entity drawn before it, which is why
// most pages here open with a FramePen.
CLine* FrameLine(double x, double y)
{
    auto* l = new CLine(CDoublePoint(x, y));
    l->m_Color = 0x123456;
    return l;
}

// Rebuilds line segments from the recorded MoveTo and LineTo calls. Other calls are ignored, so a
// circle, which is recorded as a Polyline, adds no segment.
std::vector<std::pair<POINT, POINT>> FrameSegments(const CRecordingDC& dc)
{
    std::vector<std::pair<POINT, POINT>> out;
    POINT at{};
    for (const GdiCall& c : dc.GetCalls()) {
        if (c.name == "MoveTo")
            at = POINT{c.Arg(0), c.Arg(1)};
        else if (c.name == "LineTo") {
            out.push_back({at, POINT{c.Arg(0), c.Arg(1)}});
            // The end becomes the next start, so one MoveTo followed by several LineTo calls gives
            // joined segments.
            at = POINT{c.Arg(0), c.Arg(1)};
        }
    }
    return out;
}

using RendererFrame = KvRenderTest;

// The chain of starts lives in the renderer, not in the list, so both lists must go through the
// same renderer for the second to continue the first.
TEST_F(RendererFrame, LineChainsCarryOverBetweenListsButNotPastOtherKinds)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    FrameList first, second, third;
    first.Add(FramePen(1000, 1000));
    first.Add(FrameLine(2000, 1000));
    // Begins with a line: drawn from the end of the first list's chain.
    CLine* carried = second.Add(FrameLine(2000, 2000));
    r.DrawEntityList(&dc, &first.list);
    r.DrawEntityList(&dc, &second.list);
    // The recording was not cleared between the two walks, so it holds one segment from each.
    auto segs = FrameSegments(dc);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[1].first.x, 200);
    // World y points up and device y down, at ten units a pixel on a height of 2970: (2970 - 1000)
    // / 10 = 197, and y 2000 gives 97.
    EXPECT_EQ(segs[1].first.y, 197);
    EXPECT_EQ(segs[1].second.y, 97);
    // The start is kept as a pointer to the entity of the other list, so that entity must outlive
    // any later use of it.
    EXPECT_EQ(carried->m_pStart, first.list.GetTail());

    // After a circle a line has no start.
    auto* circle = third.Add(new CCircle);
    circle->m_ptCenter = CDoublePoint(3000, 1500);
    circle->m_dRadius = 100;
    third.Add(FrameLine(3500, 1500));
    dc.ClearCalls();
    r.DrawEntityList(&dc, &third.list);
    EXPECT_TRUE(FrameSegments(dc).empty());
    // Although it was not drawn, the line becomes the previous pen, so a line after it would have
    // a start.
    EXPECT_EQ(r.m_pPrevPen, third.list.GetTail());
}

// DrawEntity takes one entity and cannot see its neighbours in the list, so the caller hands over
// the start with SetPenPosition beforehand.
TEST_F(RendererFrame, ASingleLineNeedsItsStartSetFirst)
{
    KvRenderTestView view;
    CRecordingDC dc;
    FrameList page;
    CMovePen* pen = page.Add(FramePen(1000, 1000));
    CLine* line = page.Add(FrameLine(2000, 1000));
    {
        CEntityRenderer r(&view);
        r.DrawEntity(&dc, line);
        EXPECT_TRUE(FrameSegments(dc).empty());
    }
    // A second renderer starts with no previous pen, so the segment below can come only from the
    // SetPenPosition call.
    CEntityRenderer r(&view);
    POSITION pos = page.list.GetHeadPosition();
    EXPECT_EQ(r.SetPenPosition(pen, &pos), pen);
    r.DrawEntity(&dc, line);
    ASSERT_EQ(FrameSegments(dc).size(), 1u);
    // The position passed along with the pen ends up in the line as the place of its start in the
    // list.
    EXPECT_EQ(line->m_posStart, page.list.GetHeadPosition());
    // Any other kind, or none, clears the start.
    CCircle circle;
    EXPECT_EQ(r.SetPenPosition(&circle, &pos), nullptr);
    // Only the renderer's own record is cleared; the caller's position variable keeps its value.
    EXPECT_EQ(pos, page.list.GetHeadPosition());
    EXPECT_EQ(r.m_posPrevPen, nullptr);
    // Sets a pen again, without a position, so that the null call below has something to clear.
    r.SetPenPosition(pen);
    EXPECT_EQ(r.SetPenPosition(nullptr), nullptr);
}

TEST_F(RendererFrame, AngleReachesLinesAsDoubleAndOtherKindsAsWholeDegrees)
{
    KvRenderTestView view;
    CRecordingDC dc;
    const CDoublePoint origin(2100, 1500), none;
    // Draws one entity turned about the origin point and returns the device end of its last
    // segment, or (-1, -1) if nothing was drawn. A new renderer for each call keeps an earlier
    // start from leaking in; a null start leaves none, which suits the polyline because it holds
    // its own points.
    auto endOf = [&](double angle, CEntity* e, CEntity* start) {
        CEntityRenderer r(&view);
        r.SetPenPosition(start);
        dc.ClearCalls();
        CDoublePoint zero;
        r.DrawEntityTransformed(&dc, e, &zero, angle, const_cast<CDoublePoint*>(&origin), 1.0, &zero, -1);
        auto segs = FrameSegments(dc);
        return segs.empty() ? POINT{-1, -1} : segs.back().second;
    };
    std::unique_ptr<CMovePen> pen(FramePen(2100, 1500));
    std::unique_ptr<CLine> line(FrameLine(3100, 1500));
    CPlLine poly;
    const CDoublePoint further(3100, 1500);
    poly.SetPoints(CDoublePoint(2100, 1500), &further, 1);
    // 45.9 degrees of a 100-pixel line: the line turns by 45.9, the
    // polyline by 45.
    const POINT line45 = endOf(45.0, line.get(), pen.get());
    const POINT line459 = endOf(45.9, line.get(), pen.get());
    const POINT poly45 = endOf(45.0, &poly, nullptr);
    const POINT poly459 = endOf(45.9, &poly, nullptr);
    EXPECT_NE(line45.x, line459.x);
    EXPECT_EQ(poly45.x, poly459.x);
    EXPECT_EQ(poly45.y, poly459.y);
    // At a whole angle both kinds agree, so the difference above comes from the lost fraction
    // alone.
    EXPECT_EQ(poly45.x, line45.x);
    (void)none;
}

TEST_F(RendererFrame, NormalWalkSkipsHiddenLayersAndRecordsPositions)
{
    KvRenderTestView view;
    // Each word of the mask covers 32 layers, one bit a layer, and a cleared bit hides the layer.
    view.page.m_dwLayerDisp[0] &= ~(1u << 3);  // layer 3 hidden
    CEntityRenderer r(&view);
    CRecordingDC dc;
    FrameList page;
    page.Add(FramePen(1000, 1000));
    CLine* shown = page.Add(FrameLine(2000, 1000));
    CLine* hidden = page.Add(FrameLine(2000, 2000));
    hidden->m_nLayer = 3;
    r.DrawEntityList(&dc, &page.list);
    EXPECT_EQ(FrameSegments(dc).size(), 1u);
    POSITION second = page.list.GetHeadPosition();
    page.list.GetNext(second);
    EXPECT_EQ(shown->m_Pos, second);
    // The walk records the list position even of an entity it does not draw.
    EXPECT_NE(hidden->m_Pos, nullptr);

    // A view without a page shows no layer at all.
    view.hasPage = false;
    // Built after the page is taken away, so the result holds whether the renderer reads the view
    // when it is made or when it draws.
    CEntityRenderer bare(&view);
    dc.ClearCalls();
    bare.DrawEntityList(&dc, &page.list);
    EXPECT_TRUE(FrameSegments(dc).empty());
}

// The filter decides what is drawn, not what counts as a start: a skipped line still moves the
// chain on.
TEST_F(RendererFrame, LayerFilterDrawsOnlyItsLayer)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    FrameList page;
    page.Add(FramePen(1000, 1000));
    page.Add(FrameLine(2000, 1000))->m_nLayer = 5;
    page.Add(FrameLine(2000, 2000))->m_nLayer = 6;
    page.Add(FrameLine(1000, 2000))->m_nLayer = 5;
    r.DrawLayerEntities(&dc, &page.list, 5, -1);
    auto segs = FrameSegments(dc);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[1].first.x, 200);  // its start is the layer-6 line's end
    EXPECT_EQ(segs[1].first.y, 97);
    // The walk switches its filter off again; left on, it would also restrict later walks by this
    // renderer.
    EXPECT_EQ(r.m_bLayerFilter, 0);
}

TEST_F(RendererFrame, MetafileSelectedOnlyOutputsSelectionInOwnColours)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    // The metafile flag stays set for both halves of the test, so the change in the second half is
    // due to the selected-only flag.
    r.m_bMetafile = 1;
    r.m_bSelectedOnly = 1;
    CRecordingDC dc;
    FrameList page;
    auto* a = page.Add(new CCircle);
    a->m_ptCenter = CDoublePoint(1000, 1000);
    a->m_dRadius = 200;
    a->m_Color = 0x00AA00;
    a->m_nSelect = 1;
    auto* b = page.Add(new CCircle);
    b->m_ptCenter = CDoublePoint(3000, 1000);
    b->m_dRadius = 200;
    r.DrawEntityList(&dc, &page.list);
    auto polys = dc.GetCalls("Polyline");
    ASSERT_EQ(polys.size(), 1u);
    // A COLORREF holds red in its low byte, so this is the circle's own green, not the selection
    // red 0x0000FF.
    EXPECT_EQ(polys[0].pen.lopnColor, 0x00AA00u);
    // Drawing in the entity's own colour must not cost it its selection.
    EXPECT_EQ(a->m_nSelect, 1);

    // Without the flag every visible entity goes, the selected one red.
    r.m_bSelectedOnly = 0;
    dc.ClearCalls();
    r.DrawEntityList(&dc, &page.list);
    polys = dc.GetCalls("Polyline");
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0].pen.lopnColor, 0x0000FFu);
}

TEST_F(RendererFrame, ImaginaryEntitiesAreSkippedOnlyInsideASymbol)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CCircle circle;
    circle.m_ptCenter = CDoublePoint(2000, 1500);
    circle.m_dRadius = 300;
    circle.m_nAux = 1;
    r.DrawEntity(&dc, &circle);
    auto polys = dc.GetCalls("Polyline");
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].pen.lopnWidth.x, 1);
    // At the top level an imaginary circle is drawn, but with a pen one pixel wide and in the
    // configured colour instead of its own.
    EXPECT_EQ(polys[0].pen.lopnColor, static_cast<COLORREF>(Settings().color.kasou));
    CSymbol symbol;
    // A current symbol is all the renderer needs to treat what it draws as part of one; the circle
    // itself is unchanged.
    r.m_pSymbol = &symbol;
    dc.ClearCalls();
    r.DrawEntity(&dc, &circle);
    EXPECT_TRUE(dc.GetCalls("Polyline").empty());
}

TEST_F(RendererFrame, RangeDrawsToTheListEndWhenTheLastIsNotInIt)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    FrameList page, other;
    page.Add(FramePen(1000, 1000));
    page.Add(FrameLine(2000, 1000));
    page.Add(FrameLine(2000, 2000));
    page.Add(FrameLine(1000, 2000));
    // A valid position, but of another list, so the walk over the page never meets it.
    other.Add(FramePen(0, 0));
    POSITION second = page.list.GetHeadPosition();
    page.list.GetNext(second);
    POSITION third = second;
    page.list.GetNext(third);

    // The last position is included: the pen and the two lines up to the third entity give two
    // segments.
    r.DrawEntityRange(&dc, &page.list, page.list.GetHeadPosition(), third);
    EXPECT_EQ(FrameSegments(dc).size(), 2u);
    dc.ClearCalls();
    r.DrawEntityRange(&dc, &page.list, page.list.GetHeadPosition(), other.list.GetHeadPosition());
    EXPECT_EQ(FrameSegments(dc).size(), 3u);

    // A hidden line still records its start for a later erase.
    view.page.m_dwLayerDisp[0] = 0;
    CEntityRenderer hiddenAll(&view);
    auto* last = static_cast<CLine*>(page.list.GetTail());
    // The walks above have already set this start, so it is cleared to show that the hidden walk
    // writes it again.
    last->m_pStart = nullptr;
    // A null last position also runs to the end of the list.
    hiddenAll.DrawEntityRange(&dc, &page.list, page.list.GetHeadPosition(), nullptr);
    EXPECT_EQ(last->m_pStart, page.list.GetAt(third));
}

TEST_F(RendererFrame, PenWidthScalesWithTheZoom)
{
    struct Case {
        const char* name;
        double pixelsPer100;
        int compensation, disable;
        bool printing;
        int width, expect;
    };
    // The expected widths fit a factor of the pixels per 100 units divided by 50, at most 1.9,
    // with the product cut to a whole number and at least 1. For example, 3 x 1.9 = 5.7 gives 5,
    // and 3 x 0.2 = 0.6 gives 1. Switching compensation off keeps the width, while disabling
    // widths makes every pen 1.
    const Case cases[] = {
        {"200 px: factor capped at 1.9", 200, 1, 0, false, 3, 5},
        {"100 px: factor 1.9 too", 100, 1, 0, false, 1, 1},
        {"50 px: factor 1", 50, 1, 0, false, 3, 3},
        {"10 px: at least 1", 10, 1, 0, false, 3, 1},
        {"25 px: 4 x 0.5", 25, 1, 0, false, 4, 2},
        {"compensation off", 200, 0, 0, false, 3, 3},
        {"disabled", 200, 1, 1, false, 7, 1},
        {"printing", 200, 1, 0, true, 3, 3},
    };
    for (const auto& c : cases) {
        Settings().disp.penwidthCompensation = c.compensation;
        Settings().disp.penwidthDisable = c.disable;
        KvRenderTestView view;
        // The window is 420 pixels wide, so a visible width of 210 units gives 2 pixels a unit, or
        // 200 for 100 units.
        view.wofp.right = 100.0 * 420.0 / c.pixelsPer100;
        CEntityRenderer r(&view);
        // Checks the zoom itself first, so a wrong scale is not mistaken for a wrong pen width.
        ASSERT_EQ(r.WorldLengthToDevice(100.0), static_cast<int>(c.pixelsPer100)) << c.name;
        CRecordingDC dc;
        if (c.printing)
            dc.m_bPrinting = TRUE;
        EXPECT_EQ(r.ScalePenWidth(&dc, c.width), c.expect) << c.name;
    }
}

TEST_F(RendererFrame, EraseWidthIsHalfThePenPlusOne)
{
    // The half is rounded up before one is added: pen 1 gives 1 + 1 = 2, pen 2 also gives 2, and
    // pen 9 gives 5 + 1 = 6.
    const std::pair<WORD, int> cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {9, 6}};
    for (const auto& [pen, expect] : cases) {
        CCircle c;
        c.m_nPen = pen;
        EXPECT_EQ(CEntityRenderer::GetEraseWidth(&c), expect) << pen;
    }
}

// Cases that set two conditions at once fix the order: a stretched entity and the second grey flag
// both win over the black override 21, and monochrome output wins over selection.
TEST_F(RendererFrame, ColourRuleInItsOrder)
{
    KvRenderTestView view;
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas may capture nothing and must reach the entity,
        // renderer and settings through their arguments.
        void (*prepare)(CEntity&, CEntityRenderer&, CProgramSettings&);
        // -1 means no override, small numbers such as 10, 11 and 20 to 22 are codes, and
        // 0x00ABCDEF is taken as a colour itself.
        int override;
        COLORREF expect;
    };
    const Case cases[] = {
        {"own colour", [](CEntity&, CEntityRenderer&, CProgramSettings&) {}, -1, 0x123456},
        {"erase: background", [](CEntity&, CEntityRenderer&, CProgramSettings&) {}, 10, 0xF0FBFF},
        {"selected override", [](CEntity&, CEntityRenderer&, CProgramSettings&) {}, 11, 0x0000FF},
        {"white", [](CEntity&, CEntityRenderer&, CProgramSettings&) {}, 20, 0xFFFFFF},
        {"black", [](CEntity&, CEntityRenderer&, CProgramSettings&) {}, 21, 0},
        {"mouse-over grey", [](CEntity&, CEntityRenderer&, CProgramSettings&) {}, 22, 0xC0C0C0},
        {"a COLORREF", [](CEntity&, CEntityRenderer&, CProgramSettings&) {}, 0x00ABCDEF, 0x00ABCDEF},
        {"ghost", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { e.m_bGhost = 1; }, -1, 0xC0C0C0},
        {"selected", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { e.m_nSelect = 1; }, -1, 0x0000FF},
        {"selected, colour change off",
         [](CEntity& e, CEntityRenderer&, CProgramSettings& s) {
             e.m_nSelect = 1;
             s.disp.seldataChangecoloer = 0;
         },
         -1, 0x123456},
        {"pen code 20 acts as white", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { e.m_nPen = 20; }, -1,
         0xFFFFFF},
        {"layer beyond 255",
         [](CEntity& e, CEntityRenderer&, CProgramSettings& s) {
             e.m_nLayer = 300;
             // Without this setting cleared, the same layer comes out grey, as the next case
             // shows.
             s.color.npelementUse = 0;
         },
         -1, 0x7F7F00},
        {"layer beyond 255 is never printed", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { e.m_nLayer = 300; },
         -1, 0xC0C0C0},
        {"monochrome display: inverted background",
         [](CEntity&, CEntityRenderer&, CProgramSettings& s) { s.disp.monochrome = 1; }, -1, 0x0F0400},
        {"imaginary", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { static_cast<CCircle&>(e).m_nAux = 1; },
         -1, 0xA0DCA0},
        {"monochrome output beats selection",
         [](CEntity& e, CEntityRenderer& r, CProgramSettings&) {
             e.m_nSelect = 1;
             r.m_bMonochrome = 1;
         },
         -1, 0},
        {"stretched both ends", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { e.m_nStretch = 1; }, 21,
         0x0000FF},
        {"stretched one end", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { e.m_nStretch = 2; }, -1,
         0x00C8C8},
        {"second grey flag first", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { e.m_bGhost2 = 1; }, 21,
         0xC0C0C0},
        {"layer not printed",
         [](CEntity& e, CEntityRenderer& r, CProgramSettings&) {
             e.m_nLayer = 40;
             // Layer 40 is bit 8 of the second word, since 40 = 32 + 8.
             r.m_pPageInfo->m_dwLayerPrint[1] &= ~(1u << 8);
         },
         -1, 0xC0C0C0},
    };
    for (const auto& c : cases) {
        KvRenderTestView v;
        CEntityRenderer r(&v);
        CCircle e;
        e.m_Color = 0x123456;
        CProgramSettings& s = Settings();
        // The settings are shared between cases, so each one starts from the defaults and no
        // earlier change carries over.
        s = CProgramSettings();
        s.disp.monochrome = 0;
        // Must come after the renderer is made and the settings are reset, because it may change
        // either one.
        c.prepare(e, r, s);
        EXPECT_EQ(r.GetEntityColor(&e, c.override), c.expect) << c.name;
    }
}

// A text that is not drawn can still mark the symbol's attribute text of the same key as used.
// This happens in both kinds of walk, but only while a symbol is current.
TEST_F(RendererFrame, TextsOfOtherLayersInsideASymbolClaimTheirAttributeTexts)
{
    KvRenderTestView view;
    view.page.m_dwLayerDisp[0] &= ~(1u << 7);  // layer 7 hidden
    struct Case {
        const char* name;
        bool layerFilter;
        bool inSymbol;
        bool claimed;
    };
    const Case cases[] = {
        {"filter walk inside a symbol", true, true, true},
        {"filter walk at the top level", true, false, false},
        {"hidden layer inside a symbol", false, true, true},
        {"hidden layer at the top level", false, false, false},
    };
    for (const auto& c : cases) {
        CSymbol symbol;
        // Made anew for each case, so a used mark cannot come from an earlier one.
        auto* att = new CSymAttText(L"*DN", L"X1");
        symbol.m_AttList.AddTail(att);
        CText* text = new CText;
        // Equal to the key of the attribute text above, which is what links the two.
        text->m_Text = L"*DN";
        text->m_nLayer = 7;
        FrameList list;
        list.Add(text);
        CEntityRenderer r(&view);
        if (c.inSymbol)
            r.m_pSymbol = &symbol;
        CRecordingDC dc;
        // The filter asks for layer 5 and the text is on layer 7, so this walk passes it over.
        if (c.layerFilter)
            r.DrawLayerEntities(&dc, &list.list, 5, -1);
        else
            r.DrawEntityList(&dc, &list.list);
        EXPECT_EQ(att->m_bUsed != 0, c.claimed) << c.name;
    }
}

} // namespace
