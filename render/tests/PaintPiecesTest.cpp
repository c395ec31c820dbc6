// The paint pieces of the renderer: texts and paints in the visibility test,
// the attribute-edit state, option-area classification and its colour,
// comparison frames, attribute input-order labels, the buffered background,
// grips hidden by the running command and vector-font address labels.

#include "render/EntityRenderer.h"
#include "render/PaintState.h"
#include "render/VectorGlyphs.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "common/StrokeFontTables.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/EntitySerial.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/RecordingDC.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Gives CEntityRenderer small hand-built entities and checks the answers it returns, or the GDI
// calls that CRecordingDC kept in place of a screen. Some inputs are process-wide: the paint box,
// the attribute-edit state, the set of taken serials and the command source. A test therefore sets
// them before it calls the renderer, and TearDown puts them back. A dc used for more than one draw
// is cleared in between, because its calls pile up.
class PaintPieces : public KvRenderTest {
protected:
    // These four live outside the fixture, so a value left behind would reach the next test. The
    // command source may point at a local of the finished test body and has to be dropped before
    // anything draws again.
    void TearDown() override
    {
        KvPaintClipBox() = KvPaintClip();
        KvAttributeEdit() = KvAttributeEditState();
        KvAttributeOrderTaken().clear();
        KvSetRenderCommandSource(nullptr);
        KvRenderTest::TearDown();
    }
    // Device (100, 100)-(200, 200): world x 1000..2000, y 970..1970.
    static void StoreBox()
    {
        KvPaintClipBox().rect = RECT{100, 100, 200, 200};
        KvPaintClipBox().valid = TRUE;
    }
};

// The caller owns the text. Height and alignment are the same for all texts made here; string,
// origin and angle vary.
std::unique_ptr<CText> MakeText(const wchar_t* s, CDoublePoint at, double angle = 0.0)
{
    auto t = std::make_unique<CText>();
    t->m_Text = s;
    t->m_ptOrigin = at;
    t->m_dHeight = 50;
    t->m_nPosiH = 1;
    t->m_nPosiV = 0;
    t->m_dAngle = angle;
    return t;
}

TEST_F(PaintPieces, TextsAreTestedLineByLine)
{
    StoreBox();
    struct Case {
        const char* name;
        CDoublePoint at;
        double angle;
        BOOL vertical;
        int areaKind;
        CDoubleRect area;
        BOOL expect;
    };
    // The box covers world x 1000..2000 and y 970..1970, so (1200, 1500) is in it and (100, 300)
    // is not. A text both vertical and turned counts as in view even at the outside point. With
    // area kind 1 the area rectangle decides, not the origin.
    const Case cases[] = {
        {"upright inside", {1200, 1500}, 0, FALSE, 0, {}, TRUE},
        {"upright far away", {100, 300}, 0, FALSE, 0, {}, FALSE},
        {"turned inside", {1200, 1500}, 30, FALSE, 0, {}, TRUE},
        {"turned far away", {100, 300}, 30, FALSE, 0, {}, FALSE},
        {"vertical and turned", {100, 300}, 45, TRUE, 0, {}, TRUE},
        // The paint box lies wholly inside a frame text's rectangle.
        {"frame around the box", {100, 300}, 0, FALSE, 1, {500, 500, 2500, 2500}, TRUE},
        {"frame away from the box", {100, 300}, 0, FALSE, 1, {100, 100, 300, 300}, FALSE},
    };
    for (const Case& c : cases) {
        KvRenderTestView v;
        CEntityRenderer r(&v);
        CRecordingDC dc;
        auto t = MakeText(L"AB", c.at, c.angle);
        t->m_bVertical = static_cast<short>(c.vertical);
        t->m_nAreaKind = static_cast<short>(c.areaKind);
        t->m_rcArea = c.area;
        EXPECT_EQ(r.IsEntityInView(&dc, t.get(), nullptr, 0.0, nullptr, 1.0, nullptr), c.expect) << c.name;
    }
    // Drawing that erases by inverting never skips a text.
    KvRenderTestView v;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    // Same string and origin as "upright far away", which gave FALSE, so the drawing mode alone
    // changes the answer. R2_NOT removes a mark by drawing it again, and a skipped text would stay
    // on screen.
    dc.SetROP2(R2_NOT);
    auto far = MakeText(L"AB", {100, 300});
    EXPECT_TRUE(r.IsEntityInView(&dc, far.get(), nullptr, 0.0, nullptr, 1.0, nullptr));
}

// The text's code is looked up among the symbol's attributes, and without an entry a second line
// is counted below the first. Origin and box stay the same in both blocks (y 2040 against a box
// top of 1970), so the attribute list alone turns TRUE into FALSE.
TEST_F(PaintPieces, AnAttributeWithoutValueTakesTwoLines)
{
    StoreBox();
    // The first line lies above the box, a second one would reach into it.
    auto code = MakeText(L"*GC", {1200, 2040});
    KvRenderTestView v;
    CRecordingDC dc;
    {
        CSymbol symbol;
        CEntityRenderer r(&v);
        r.m_pSymbol = &symbol;
        EXPECT_TRUE(r.IsEntityInView(&dc, code.get(), nullptr, 0.0, nullptr, 1.0, nullptr));
    }
    {
        CSymbol symbol;
        auto* att = new CSymAttText;
        // m_Code has to equal the text's string for the entry to be found; its value then makes
        // this a one-line text.
        att->m_Code = L"*GC";
        att->m_Value = L"X";
        symbol.m_AttList.AddTail(att);
        CEntityRenderer r(&v);
        r.m_pSymbol = &symbol;
        EXPECT_FALSE(r.IsEntityInView(&dc, code.get(), nullptr, 0.0, nullptr, 1.0, nullptr));
        // Not shown, but counted as used for this pass.
        EXPECT_TRUE(att->m_bUsed);
    }
}

// The circle spans 1400..1600 on both axes, inside the box, and the text lies outside it, so the
// edit state reverses both ordinary answers. It applies while its symbol is the renderer's
// m_pSymbol and its second flag is set; the later steps break one condition at a time.
TEST_F(PaintPieces, AttributeEditShowsOnlyTheSymbolsTexts)
{
    StoreBox();
    CSymbol symbol, other;
    CCircle inside;
    inside.m_ptCenter = CDoublePoint(1500, 1500);
    inside.m_dRadius = 100;
    auto far = MakeText(L"AB", {100, 300});
    KvRenderTestView v;
    CRecordingDC dc;
    CEntityRenderer r(&v);
    r.m_pSymbol = &symbol;
    KvAttributeEdit() = KvAttributeEditState{TRUE, &symbol, TRUE};
    EXPECT_TRUE(r.IsEntityInView(&dc, far.get(), nullptr, 0.0, nullptr, 1.0, nullptr));
    EXPECT_FALSE(r.IsEntityInView(&dc, &inside, nullptr, 0.0, nullptr, 1.0, nullptr));
    // Another symbol, or the second flag clear: the ordinary tests.
    KvAttributeEdit().second = FALSE;
    EXPECT_TRUE(r.IsEntityInView(&dc, &inside, nullptr, 0.0, nullptr, 1.0, nullptr));
    KvAttributeEdit() = KvAttributeEditState{TRUE, &other, TRUE};
    EXPECT_TRUE(r.IsEntityInView(&dc, &inside, nullptr, 0.0, nullptr, 1.0, nullptr));
}

TEST_F(PaintPieces, PaintsByPolygonAndRegion)
{
    StoreBox();
    struct Case {
        const char* name;
        CDoubleRect square;
        BOOL expect;
    };
    // The first square has no corner in the box and no edge crossing it, so a test of outlines
    // alone would miss it. The second has its corner (1500, 1500) in the box; the third ends at
    // 500 on both axes.
    const Case cases[] = {
        {"around the box", {0, 0, 4000, 2900}, TRUE},
        {"crossing the box", {1500, 1500, 2500, 2500}, TRUE},
        {"away from the box", {100, 100, 500, 500}, FALSE},
    };
    for (const Case& c : cases) {
        KvRenderTestView v;
        CEntityRenderer r(&v);
        CRecordingDC dc;
        CPaint paint;
        const CDoublePoint points[4] = {{c.square.x1, c.square.y1},
                                        {c.square.x2, c.square.y1},
                                        {c.square.x2, c.square.y2},
                                        {c.square.x1, c.square.y2}};
        paint.m_nCount = 4;
        paint.m_pPoints = new CDoublePoint[4];
        std::copy(points, points + 4, paint.m_pPoints);
        EXPECT_EQ(r.IsEntityInView(&dc, &paint, nullptr, 0.0, nullptr, 1.0, nullptr), c.expect) << c.name;
        // Inside a symbol a paint always draws.
        CSymbol symbol;
        r.m_pSymbol = &symbol;
        EXPECT_TRUE(r.IsEntityInView(&dc, &paint, nullptr, 0.0, nullptr, 1.0, nullptr)) << c.name;
    }
}

// A segment as a page list stores it: a pen move to a, then a line whose m_Point is b. The line is
// given its end alone, so its start has to come from the entity before it and the order in the
// list matters. The struct owns and deletes both entities.
struct LinePage {
    CEntityList list;
    CMovePen* start = nullptr;
    CLine* line = nullptr;
    LinePage(CDoublePoint a, CDoublePoint b)
    {
        start = new CMovePen(a);
        line = new CLine();
        line->m_Point = b;
        list.AddTail(start);
        list.AddTail(line);
    }
    ~LinePage()
    {
        delete start;
        delete line;
    }
};

TEST_F(PaintPieces, OptionAreaClassification)
{
    const CDoubleRect area(0, 0, 1000, 1000);
    struct Case {
        const char* name;
        CDoublePoint a, b;
        int expect;
    };
    // 3 is wholly inside, 2 partly, 0 outside. The crossing line passes the area's edge at x 1000
    // on its way from 500 to 1500.
    const Case cases[] = {
        {"inside", {100, 100}, {500, 500}, 3},
        {"crossing", {500, 500}, {1500, 500}, 2},
        {"outside", {1500, 1500}, {2000, 2000}, 0},
    };
    for (const Case& c : cases) {
        KvRenderTestView v;
        LinePage page(c.a, c.b);
        v.container.m_pList = &page.list;
        CEntityRenderer r(&v);
        EXPECT_EQ(r.ClassifyInOptionArea(page.line, area), c.expect) << c.name;
        // page is declared after v and destroyed first, so the view would otherwise be left
        // pointing at a dead list.
        v.container.m_pList = nullptr;
    }
    KvRenderTestView v;
    CEntityRenderer r(&v);
    // A symbol with no definition anywhere is outside every area.
    CSymbol missing;
    missing.m_nSymNo = 4321;
    EXPECT_EQ(r.ClassifyInOptionArea(&missing, area), 0);
    // A symbol's own definition placed at its origin.
    struct SymCase {
        const char* name;
        CDoublePoint origin;
        int expect;
    };
    const SymCase symCases[] = {
        {"inside", {500, 500}, 3}, {"on the edge", {1000, 500}, 2}, {"outside", {3000, 3000}, 0}};
    for (const SymCase& c : symCases) {
        CSymbol symbol;
        // With m_bOwn set the definition comes from m_pOwnList, so unlike symbol 4321 this one can
        // be placed. The circle's centre (0, 0) lands on m_ptOrigin; at (1000, 500) that is on the
        // area's right edge, with part of the circle on either side.
        symbol.m_bOwn = 1;
        symbol.m_pOwnList = new CEntityList;
        auto* circle = new CCircle;
        circle->m_ptCenter = CDoublePoint(0, 0);
        circle->m_dRadius = 50;
        symbol.m_pOwnList->AddTail(circle);
        symbol.m_ptOrigin = c.origin;
        symbol.m_dScale = 0.1;
        EXPECT_EQ(r.ClassifyInOptionArea(&symbol, area), c.expect) << c.name;
    }
}

// GetEntityColor takes -1 as no colour asked for. Grey then needs the glayout switch on, an area
// whose option is not chosen, a line inside it and no selection; the checks change these
// conditions in turn on the same two lines.
TEST_F(PaintPieces, UnchosenOptionAreasGreyTheirEntities)
{
    Settings().invoption.glayout = 1;
    const COLORREF grey = static_cast<COLORREF>(Settings().invoption.glayoutColor);
    COption option;
    option.m_rcArea = CDoubleRect(1000, 1000, 0, 0);  // normalised before use
    CEntityList areas;
    areas.AddTail(&option);
    KvRenderTestView v;
    LinePage inside({100, 100}, {500, 500});
    LinePage outside({1500, 1500}, {2000, 2000});
    inside.line->m_Color = outside.line->m_Color = 0x123456;
    CEntityList all;
    all.AddTail(inside.start);
    all.AddTail(inside.line);
    all.AddTail(outside.start);
    all.AddTail(outside.line);
    v.container.m_pList = &all;
    CEntityRenderer r(&v);
    r.m_pOptionAreas = &areas;
    EXPECT_EQ(r.GetEntityColor(inside.line, -1), grey);
    EXPECT_EQ(r.GetEntityColor(outside.line, -1), 0x123456u);
    // A colour asked for, or a selected entity, is not greyed.
    EXPECT_EQ(r.GetEntityColor(inside.line, 21), 0x000000u);
    inside.line->m_nSelect = 1;
    EXPECT_NE(r.GetEntityColor(inside.line, -1), grey);
    inside.line->m_nSelect = 0;
    Settings().invoption.glayout = 0;
    EXPECT_EQ(r.GetEntityColor(inside.line, -1), 0x123456u);
    // The view holds the address of a local list and areas that of a local option; both are let go
    // before those objects leave scope.
    v.container.m_pList = nullptr;
    areas.RemoveAll();
}

TEST_F(PaintPieces, CompareFrameGeometryAndErase)
{
    Settings().circuitcomp.framewidth = 3;
    Settings().circuitcomp.framecolor = 0x00FF00;
    KvRenderTestView v;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    r.DrawCompareFrame(&dc, {1000, 1000}, {2000, 500}, 0, 100, 61);
    const auto lines = dc.GetCalls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 5u);
    // Half the height is taken in whole units: 30.
    const CDoublePoint corners[4] = {{1013, 1030}, {2090, 1030}, {2090, 470}, {1013, 470}};
    for (int i = 0; i < 4; ++i) {
        CPoint d;
        r.WorldToDevicePoint(&corners[i], d);
        EXPECT_EQ(lines[0].points[i].x, d.x) << i;
        EXPECT_EQ(lines[0].points[i].y, d.y) << i;
    }
    // Polyline does not close a figure by itself, so the fifth point has to repeat the first.
    EXPECT_EQ(lines[0].points[4].x, lines[0].points[0].x);
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 3);
    EXPECT_EQ(lines[0].pen.lopnColor, 0x00FF00u);
    // Mode 10 gives the outline back to the page instead.
    dc.ClearCalls();
    r.DrawCompareFrame(&dc, {1000, 1000}, {2000, 500}, 10, 100, 61);
    EXPECT_TRUE(dc.GetCalls("Polyline").empty());
    // Holds when at least one of the two records has an entry, whether a region or a rectangle was
    // invalidated.
    EXPECT_FALSE(v.invalidRegionBoxes.empty() && v.invalidRects.empty());
}

// The numbers count attributes, not places in the list: texts[0] gets none, so labels[i] belongs
// to texts[i + 1], and the taken texts[2] is labels[1]. Eleven attributes carry the count past 9,
// where the leading blank ends.
TEST_F(PaintPieces, AttributeInputOrderLabels)
{
    KvRenderTestView v;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    std::vector<std::unique_ptr<CText>> texts;
    CObList list;
    texts.push_back(MakeText(L"ABC", {100, 100}));  // not an attribute: no number
    for (int i = 0; i < 11; ++i)
        texts.push_back(MakeText(L"*GC", {100.0 + 100 * i, 1000}));
    for (auto& t : texts)
        list.AddTail(t.get());
    KvAttributeOrderTaken().insert(KvEntitySerial(texts[2].get()));
    r.DrawAttributeInputOrder(&dc, &list);
    const auto labels = dc.GetCalls("ExtTextOut");
    ASSERT_EQ(labels.size(), 11u);
    EXPECT_EQ(labels[0].text, L" 1");
    EXPECT_EQ(labels[8].text, L" 9");
    EXPECT_EQ(labels[9].text, L"10");
    EXPECT_EQ(labels[0].bkColor, 0xC080FFu);
    EXPECT_EQ(labels[1].bkColor, 0xFFFF00u);
    EXPECT_EQ(labels[0].bkMode, OPAQUE);
    EXPECT_EQ(labels[0].textColor, 0x000000u);
    EXPECT_EQ(labels[0].font.lfWeight, 700);
    EXPECT_EQ(std::u16string(labels[0].font.lfFaceName), u"Courier New");
    CPoint anchor;
    r.WorldToDevicePoint(&texts[1]->m_ptOrigin, anchor);
    // The offset is in pixels, added after the mapping: 6 to the left and 15 up, as device y grows
    // downwards.
    EXPECT_EQ(labels[0].Arg(0), anchor.x - 6);
    EXPECT_EQ(labels[0].Arg(1), anchor.y - 15);
}

// A view that offers a bitmap and keeps the scroll position handed back to it. stored begins at
// (-1, -1), which differs from the test's scroll, so a missing call shows.
struct BitmapView : KvRenderTestView {
    CBitmap bitmap;
    CPoint stored{-1, -1};
    CBitmap* GetRenderPageBitmap() override { return &bitmap; }
    void SetRenderBitmapScroll(CPoint p) override { stored = p; }
};

TEST_F(PaintPieces, BufferedBackgroundGoesThroughTheViewsBitmap)
{
    BitmapView v;
    v.scroll = CPoint(30, 40);
    ASSERT_TRUE(v.bitmap.CreateBitmap(420, 297, 1, 32, nullptr));
    CEntityRenderer r(&v);
    CRecordingDC dc;
    r.DrawPageBackgroundBuffered(&dc);
    EXPECT_EQ(v.stored, CPoint(30, 40));
    const auto blits = dc.GetCalls("BitBlt");
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].Arg(0), 30);
    EXPECT_EQ(blits[0].Arg(1), 40);
    EXPECT_EQ(blits[0].Arg(2), 420);
    EXPECT_EQ(blits[0].Arg(3), 297);
    // Without a bitmap the background is drawn straight onto the device.
    KvRenderTestView plain;
    CEntityRenderer direct(&plain);
    dc.ClearCalls();
    direct.DrawPageBackgroundBuffered(&dc);
    EXPECT_TRUE(dc.GetCalls("BitBlt").empty());
    EXPECT_FALSE(dc.GetCalls("Rectangle").empty());
}

struct HidingCommand : CRenderCommandSource {
    BOOL HidesSelectionMarks() override { return TRUE; }
};

// The first draw proves that a selected circle does get Rectangle calls; without it, finding none
// under the hiding command would say nothing.
TEST_F(PaintPieces, TheRunningCommandCanHideGrips)
{
    KvRenderTestView v;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    CCircle circle;
    circle.m_ptCenter = CDoublePoint(1500, 1500);
    circle.m_dRadius = 100;
    circle.m_nSelect = 1;
    r.DrawSelectionMarks(&dc, &circle);
    EXPECT_FALSE(dc.GetCalls("Rectangle").empty());
    HidingCommand hiding;
    KvSetRenderCommandSource(&hiding);
    dc.ClearCalls();
    r.DrawSelectionMarks(&dc, &circle);
    EXPECT_TRUE(dc.GetCalls("Rectangle").empty());
}

// One shown row with a numeric label starting at 1 gives the text "1", so a single glyph is
// enough. The same page is drawn by device font first and then with useVect on, to compare how the
// label reaches the device.
TEST_F(PaintPieces, VectorFontAddressLabelsAreStrokes)
{
    KvRenderTestView v;
    v.page.pageKind = 1;
    v.page.rowCount = 1;
    v.page.rowPitch = 400;
    v.page.gridOriginX = 300;
    v.page.gridOriginY = 300;
    v.page.labelShown[0] = 1;
    v.page.labelStart[0] = 1;
    v.page.labelNumeric[0] = 1;
    v.page.m_dAddrSize = 40;
    // The glyph of "1": one vertical stroke.
    BYTE saved[kHalfWidthEntry];
    // The stroke table is shared by the whole program, so this entry is copied aside, overwritten
    // with a known glyph and put back after the second draw. Later vector text would otherwise
    // show the test's stroke.
    BYTE* one = g_halfWidthStrokes[GetAnkGlyphIndex(L'1')];
    std::memcpy(saved, one, sizeof saved);
    std::memset(one, 0, sizeof saved);
    one[0] = 1;
    one[1] = 4;
    one[2] = 0;
    one[3] = 4;
    one[4] = 15;
    CRecordingDC dc;
    {
        CEntityRenderer r(&v);
        r.DrawCircuitAddresses(&dc);
    }
    const size_t byFont = dc.GetCalls("ExtTextOut").size();
    EXPECT_EQ(byFont, 1u);
    Settings().font.useVect = 1;
    dc.ClearCalls();
    {
        CEntityRenderer r(&v);
        r.DrawCircuitAddresses(&dc);
    }
    std::memcpy(one, saved, sizeof saved);
    // No device-font label; the label's stroke instead.
    EXPECT_TRUE(dc.GetCalls("ExtTextOut").empty());
    EXPECT_FALSE(dc.GetCalls().empty());
}


// A drawing takes the face from its document header. An old one takes the v40 standard font from
// the settings although the header names a face. A format (kind 3), or a view without a document,
// falls back to Times new roman.
TEST_F(PaintPieces, AddressLabelsTakeTheDrawingsFaceOrTheOldStandardFace)
{
    CLentraxDoc doc;
    ZbnSetText(doc.m_ZbnHeader.addressFontFace, L"MS Gothic");
    doc.m_ZbnHeader.addressFontCharSet = 128;
    struct OldView : KvRenderTestView {
        BOOL IsOldVersionDocument() const override { return old; }
        BOOL old = FALSE;
    };
    struct Case {
        const char* name;
        int kind;
        BOOL old;
        bool withDocument;
        const char16_t* face;
    };
    Settings().v40.standardFont = L"Old Face";
    const Case cases[] = {
        {"drawing", 1, FALSE, true, u"MS Gothic"},
        {"old drawing", 1, TRUE, true, u"Old Face"},
        {"format", 3, FALSE, true, u"Times new roman"},
        {"no document", 1, FALSE, false, u"Times new roman"},
    };
    for (const Case& c : cases) {
        OldView v;
        v.page.pageKind = 1;
        v.page.rowCount = 1;
        v.page.rowPitch = 400;
        v.page.gridOriginX = 300;
        v.page.gridOriginY = 300;
        v.page.labelShown[0] = 1;
        v.page.labelStart[0] = 1;
        v.page.labelNumeric[0] = 1;
        v.page.m_dAddrSize = 40;
        v.documentKind = c.kind;
        v.old = c.old;
        v.document = c.withDocument ? &doc : nullptr;
        CEntityRenderer r(&v);
        CRecordingDC dc;
        r.DrawCircuitAddresses(&dc);
        const auto texts = dc.GetCalls("ExtTextOut");
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(std::u16string(texts[0].font.lfFaceName), std::u16string(c.face)) << c.name;
    }
}

}  // namespace
