// The symbol drawer: angle normalising, the choice between the symbol's own
// copy and the library's, the missing-symbol cross, the selected colour and
// the line-connection labels.

#include "render/EntityRenderer.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "common/MarkText.h"
#include "common/OptionMap.h"
#include "common/tests/FakeSymbolServices.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/SymAttText.h"
#include "outside/streamer/PcTable.h"
#include "platform/testing/ScratchFolder.h"
#include "render/OperandList.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/RecordingDC.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Lets a test choose the answers the drawer asks its view for, and records the lists for which
// connection crosses are requested.
struct SymbolTestView : KvRenderTestView {
    BOOL expanded = FALSE;
    BOOL outputOnly = FALSE;
    std::vector<CObList*> crossLists;
    BOOL IsRenderExpandedDrawing() override { return expanded; }
    BOOL IsRenderOutputOnly() const override { return outputOnly; }
    void InvalidateRenderConnectCrosses(CObList* list) override { crossLists.push_back(list); }
};

// A segment drawn with MoveTo/LineTo and the pen it was drawn with.
struct DrawnSegment {
    POINT a, b;
    COLORREF color;
    int width;
};

// Replays the recorded calls, since a LineTo carries just its end. Each end becomes the next
// start, so a chain of LineTo calls gives joined segments; the pen is the one in force at the
// LineTo.
std::vector<DrawnSegment> SymbolSegments(const CRecordingDC& dc)
{
    std::vector<DrawnSegment> out;
    POINT at{};
    for (const GdiCall& c : dc.GetCalls()) {
        if (c.name == "MoveTo") {
            at = POINT{c.Arg(0), c.Arg(1)};
        } else if (c.name == "LineTo") {
            const POINT to{c.Arg(0), c.Arg(1)};
            out.push_back({at, to, c.pen.lopnColor, static_cast<int>(c.pen.lopnWidth.x)});
            at = to;
        }
    }
    return out;
}

// A definition of one line from (0, 0) to (dx, dy), in the given colour.
void AddStroke(CObList& list, double dx, double dy, COLORREF colour)
{
    auto* start = new CMovePen(CDoublePoint(0, 0));
    auto* line = new CLine(CDoublePoint(dx, dy));
    // Pen and line get the same colour, so the result does not depend on which of the two the
    // drawer reads it from.
    start->m_Color = line->m_Color = colour;
    list.AddTail(start);
    list.AddTail(line);
}

// A symbol at a page position, numbered 7 unless told otherwise. In these tests (1000, 1000) is
// drawn at (100, 197), and a definition line of 100 units comes out 10 long.
struct PlacedSymbol {
    CSymbol symbol;
    PlacedSymbol(double x, double y, WORD number = 7)
    {
        symbol.m_ptOrigin = CDoublePoint(x, y);
        symbol.m_nSymNo = number;
        symbol.m_dScale = 0.1;
    }
};

using SymbolDrawing = KvRenderTest;

TEST_F(SymbolDrawing, AnglesAreNormalisedSnappedAndRoundedForDrawing)
{
    // The stored angle is brought into one turn: -90 becomes 270 and 725 becomes 5. Values very
    // close to a right angle are snapped, so 180.00005 becomes 180 while 270.0002 stays. The drawn
    // angle is a whole number but not the nearest one: 44.96 goes up to 45, 44.94 is cut to 44.
    const struct {
        double stored, normal;
        int drawn;
    } cases[] = {
        {359.9995, 0.0, 0},  {89.99995, 90.0, 90}, {-90.0, 270.0, 270}, {725.0, 5.0, 5},
        {360.0, 0.0, 0},     {44.96, 44.96, 45},   {44.94, 44.94, 44},  {180.00005, 180.0, 180},
        {270.0002, 270.0002, 270},
        // A damaged file's angle: drawn upright rather than looping for ever.
        {std::numeric_limits<double>::infinity(), 0.0, 0}, {std::nan(""), 0.0, 0},
    };
    for (const auto& c : cases) {
        const double normal = CEntityRenderer::NormalizeSymbolAngle(c.stored);
        EXPECT_NEAR(normal, c.normal, 1e-9) << c.stored;
        EXPECT_EQ(CEntityRenderer::SymbolDrawAngle(normal), c.drawn) << c.stored;
    }

    // The drawer stores the normalised angle back and draws at the rounded one.
    FakeSymbolServices cache;
    SymbolTestView view;
    view.page.m_strSymbolLibrary = L"lib";
    AddStroke(*cache.Add(L"lib", 7).list, 100, 0, RGB(0, 0, 0));
    for (const auto& [stored, expectedStored, dx, dy] :
         {std::tuple{359.9995, 0.0, 10, 0}, std::tuple{44.96, 44.96, 7, -7}, std::tuple{449.99995, 90.0, 0, -10}}) {
        // Device y grows downwards, so an angle of 45 turns the stroke of 10 into about (7, -7).
        // 449.99995 loses a full turn, snaps to 90 and points straight up.
        PlacedSymbol p(1000, 1000);
        p.symbol.m_dAngle = stored;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &p.symbol);
        // Drawing changes the symbol itself: the normalised angle is kept, while the rounding to
        // whole degrees shows just in the output.
        EXPECT_NEAR(p.symbol.m_dAngle, expectedStored, 1e-9) << stored;
        const auto segs = SymbolSegments(dc);
        ASSERT_EQ(segs.size(), 1u) << stored;
        EXPECT_EQ(segs[0].a.x, 100) << stored;
        EXPECT_EQ(segs[0].a.y, 197) << stored;
        // One unit of slack, as the turned end point is rounded to device units.
        EXPECT_NEAR(segs[0].b.x - segs[0].a.x, dx, 1) << stored;
        EXPECT_NEAR(segs[0].b.y - segs[0].a.y, dy, 1) << stored;
    }
}

TEST_F(SymbolDrawing, OwnCopyOrLibraryByViewAndDocument)
{
    FakeSymbolServices cache;
    AddStroke(*cache.Add(L"lib", 7).list, 100, 0, RGB(0, 0, 0));     // library: horizontal
    // The symbol's own copy is drawn when it has one and the view is either expanded or
    // output-only; otherwise the library's definition is used.
    const struct {
        const char* name;
        BOOL expanded, outputOnly;
        bool own;
        bool ownCopyDrawn;
    } cases[] = {
        {"plain drawing", FALSE, FALSE, true, false},
        {"expanded drawing", TRUE, FALSE, true, true},
        {"output-only view", FALSE, TRUE, true, true},
        {"no own copy", TRUE, FALSE, false, false},
    };
    for (const auto& c : cases) {
        SymbolTestView view;
        view.page.m_strSymbolLibrary = L"lib";
        view.expanded = c.expanded;
        view.outputOnly = c.outputOnly;
        PlacedSymbol p(1000, 1000);
        if (c.own) {
            p.symbol.m_bOwn = 1;
            p.symbol.m_bOwnFound = 1;
            p.symbol.m_pOwnList = new CEntityList;
            // The own copy has its base at (50, 50), where its line starts, so the start lands on
            // the same device point as the library's stroke.
            p.symbol.m_ptOwnBase = CDoublePoint(50, 50);
            auto* start = new CMovePen(CDoublePoint(50, 50));
            p.symbol.m_pOwnList->AddTail(start);
            p.symbol.m_pOwnList->AddTail(new CLine(CDoublePoint(50, 150)));  // vertical
        }
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &p.symbol);
        const auto segs = SymbolSegments(dc);
        ASSERT_EQ(segs.size(), 1u) << c.name;
        EXPECT_EQ(segs[0].a.x, 100) << c.name;  // the base point goes to the position either way
        EXPECT_EQ(segs[0].a.y, 197) << c.name;
        // Direction tells the two apart: the own copy is vertical and keeps its x, the library's
        // stroke is horizontal.
        EXPECT_EQ(segs[0].a.x == segs[0].b.x, c.ownCopyDrawn) << c.name;
    }
}

TEST_F(SymbolDrawing, ACacheMissLoadsTheSymbolOnce)
{
    FakeSymbolServices cache;
    // Known to the library but not cached, so the first drawing has to load it.
    AddStroke(*cache.Add(L"lib", 7, /*cached=*/false, 20, 0).list, 120, 0, RGB(0, 0, 0));
    SymbolTestView view;
    view.page.m_strSymbolLibrary = L"lib";
    PlacedSymbol p(1000, 1000);
    for (int pass = 0; pass < 2; ++pass) {
        // A new renderer for each pass: what the first one loaded must be found through the symbol
        // services, not through the renderer.
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &p.symbol);
        const auto segs = SymbolSegments(dc);
        ASSERT_EQ(segs.size(), 1u);
        EXPECT_EQ(segs[0].a.x, 98);  // base x 20: the line starts 20 units left of the position
        // The line ends at 120, which is 100 past the base, so it ends at page x 1100 and device x
        // 110.
        EXPECT_EQ(segs[0].b.x, 110);
    }
    EXPECT_EQ(cache.loads, 1);
}

TEST_F(SymbolDrawing, AMissingSymbolIsAMagentaCrossAtItsStoredPosition)
{
    FakeSymbolServices cache;  // knows no symbol
    SymbolTestView view;
    view.page.m_strSymbolLibrary = L"lib";
    // The second round asks for a shift by (500, -300) yet expects the same coordinates, so the
    // cross ignores the offset.
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, std::pair{500.0, -300.0}}) {
        PlacedSymbol p(1000, 1000, 42);
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CDoublePoint offset(dx, dy), origin, scaleOrigin;
        r.DrawEntityTransformed(&dc, &p.symbol, &offset, 0.0, &origin, 1.0, &scaleOrigin, -1);
        const auto segs = SymbolSegments(dc);
        ASSERT_EQ(segs.size(), 2u) << dx;
        // Both strokes reach 3 units either way from the symbol's place (100, 197): x from 97 to
        // 103 and y from 194 to 200.
        EXPECT_EQ(segs[0].a.x, 97);
        EXPECT_EQ(segs[0].a.y, 194);
        EXPECT_EQ(segs[0].b.x, 103);
        EXPECT_EQ(segs[0].b.y, 200);
        EXPECT_EQ(segs[1].a.x, 97);
        EXPECT_EQ(segs[1].a.y, 200);
        EXPECT_EQ(segs[1].b.x, 103);
        EXPECT_EQ(segs[1].b.y, 194);
        for (const auto& s : segs) {
            EXPECT_EQ(s.color, RGB(255, 0, 255));
            EXPECT_EQ(s.width, 3);
        }
    }
    // One load attempt per drawing: a failed load is not remembered, and the second drawing tries
    // again.
    EXPECT_EQ(cache.loads, 2);
}

TEST_F(SymbolDrawing, ASelectedSymbolTakesTheSelectedColourUnlessTheOverrideIs22)
{
    FakeSymbolServices cache;
    // The stroke has a colour of its own, so the case that is not selected shows that the
    // definition's colour comes through.
    AddStroke(*cache.Add(L"lib", 7).list, 100, 0, RGB(0, 128, 0));
    SymbolTestView view;
    view.page.m_strSymbolLibrary = L"lib";
    // The selected colour is set together with the switch for it.
    Settings().disp.seldataChangecoloer = 1;
    Settings().objectColors.selected = RGB(255, 0, 0);
    // A selected symbol turns red with no override, while override 22 wins over the selection and
    // gives light grey.
    const struct {
        int select, override;
        COLORREF expected;
    } cases[] = {
        {1, -1, RGB(255, 0, 0)},
        {1, 22, 0xC0C0C0},
        {0, -1, RGB(0, 128, 0)},
    };
    for (const auto& c : cases) {
        PlacedSymbol p(1000, 1000);
        p.symbol.m_nSelect = c.select;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &p.symbol, c.override);
        const auto segs = SymbolSegments(dc);
        ASSERT_FALSE(segs.empty());
        EXPECT_EQ(segs[0].color, c.expected) << c.select << " " << c.override;
    }
}

TEST_F(SymbolDrawing, LineConnectionLabelsStandAlongTheRowAndGoAgain)
{
    // The mark's first number is the distance of the first label from the point and the second is
    // the step. From (100, 200), x10p20 gives x = 110, 130, 150, 170; y10p20 counts downwards and
    // gives y = 190, 170, 150, 130.
    const struct {
        const wchar_t* mark;
        double x[4], y[4];
        WORD alignH;
    } cases[] = {
        {L"%%x10p20h6m0 row", {110, 130, 150, 170}, {213, 213, 213, 213}, 0},
        {L"%%y10p20h6m0 col", {113, 113, 113, 113}, {190, 170, 150, 130}, 1},
    };
    for (const auto& c : cases) {
        CObList list;
        auto* markText = new CText;
        markText->SetText(c.mark);
        // Set on the mark alone, so the loop below can show that the labels do not inherit it.
        markText->m_bVertical = 1;
        list.AddTail(markText);
        CamSwitchMark mark;
        // The lookup also fills mark, which the next call needs for its distances.
        ASSERT_EQ(FindMarkedTextEntity(&list, mark), markText);
        // Returns the position of the first added label. The labels go in at the end of the list,
        // so walking on from there meets just the new ones.
        POSITION first = CEntityRenderer::AddLineConnectionLabels(&list, markText, mark, CDoublePoint(100, 200), 4);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(list.GetCount(), 5);
        int k = 0;
        for (POSITION pos = first; pos; ++k) {
            auto* label = static_cast<CText*>(list.GetNext(pos));
            EXPECT_EQ(CString(label->m_Text), CString(L"*LC"));
            EXPECT_EQ(label->m_bVertical, 0);
            EXPECT_EQ(label->m_nPosiH, c.alignH);
            EXPECT_NEAR(label->m_ptOrigin.x, c.x[k], 1e-9) << k;
            EXPECT_NEAR(label->m_ptOrigin.y, c.y[k], 1e-9) << k;
        }
        EXPECT_EQ(k, 4);
        // The labels were added to the list like ordinary entities, so they are freed together
        // with the mark text.
        DeleteEntities(&list);
    }

    // Drawn: the definition keeps its former length, the ticks are drawn.
    FakeSymbolServices cache;
    auto& entry = cache.Add(L"lib", 7);
    AddStroke(*entry.list, 100, 0, RGB(0, 0, 0));
    auto* markText = new CText;
    markText->SetText(L"%%x10p20h60m0");
    entry.list->AddTail(markText);
    SymbolTestView view;
    view.page.m_strSymbolLibrary = L"lib";
    PlacedSymbol p(1000, 1000);
    // One tick is expected for each of these four lines.
    p.symbol.m_nLineCount = 4;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawEntity(&dc, &p.symbol);
    // Pen, line and mark text. The labels are put into the shared definition for the drawing and
    // must be gone afterwards, or each further drawing would add to them.
    EXPECT_EQ(entry.list->GetCount(), 3);
    // Counts the segments that are vertical and 6 units tall; the symbol's own stroke is
    // horizontal and falls out.
    int ticks = 0;
    for (const auto& s : SymbolSegments(dc))
        ticks += s.a.x == s.b.x && std::abs(s.a.y - s.b.y) == 6;
    EXPECT_EQ(ticks, 4);
}

TEST_F(SymbolDrawing, ErasingASymbolAsksForItsConnectionCrosses)
{
    FakeSymbolServices cache;
    AddStroke(*cache.Add(L"lib", 7).list, 100, 0, RGB(0, 0, 0));
    SymbolTestView view;
    view.page.m_strSymbolLibrary = L"lib";
    PlacedSymbol with(1000, 1000), without(1000, 1000);
    // One connection is enough to make the list non-empty; the other symbol stays without.
    with.symbol.m_ConnectList.AddTail(new CMovePen(CDoublePoint(1000, 1000)));
    // Under colour 10 the symbol with a connection asks for its crosses once and the one without
    // does not ask. With -1, no override, neither does.
    for (int color : {10, -1}) {
        view.crossLists.clear();
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &with.symbol, color);
        r.DrawEntity(&dc, &without.symbol, color);
        EXPECT_EQ(view.crossLists.size(), color == 10 ? 1u : 0u);
    }
}

// Sign symbols on top of the fake cache: cached only after a load, dropped
// again when the drawer removes them.
struct FakeSignServices : FakeSymbolServices {
    // One flag for all numbers, so this fake can hold a single sign symbol at a time.
    bool signCached = false;
    int signLoads = 0;
    std::vector<WORD> removed;
    bool FindCachedSignSymbol(const CString& library, WORD number, KvCachedSymbol& out) override
    {
        return signCached && FindCachedSymbol(library, number, out);
    }
    bool LoadSignSymbol(const CString& library, WORD number, KvCachedSymbol& out) override
    {
        // Counted before the lookup, so a load that finds nothing counts too.
        ++signLoads;
        KvCachedSymbol probe;
        // The flag is set only when the library has the number, so a failed load leaves nothing
        // cached.
        signCached = FindCachedSymbol(library, number, probe);
        return signCached && FindCachedSymbol(library, number, out);
    }
    void RemoveCachedSignSymbol(const CString&, WORD number) override
    {
        removed.push_back(number);
        signCached = false;
    }
};

TEST_F(SymbolDrawing, SignSymbolsShowTheirValueAtTheSignAndLeaveTheCache)
{
    FakeSignServices cache;
    // The base point is (50, 0), the middle of the stroke, which is therefore drawn from 95 to 105
    // around the sign's x of 100.
    auto& entry = cache.Add(L"sign.SSW", 3, true, 50, 0);
    AddStroke(*entry.list, 100, 0, RGB(0, 0, 0));
    // Only a text that is "*SD" to the letter takes the value: a longer one
    // before it keeps its own text.
    std::vector<CText*> labels;
    for (const wchar_t* text : {L"*SDX", L"*SD"}) {
        auto* label = new CText;
        // The pointers are kept because the test looks at the texts again after drawing, when the
        // symbol has left the fake's cache but its entities still exist.
        labels.push_back(label);
        label->SetText(text);
        label->m_dHeight = 220.0;
        label->m_nLayoutMode = 1;
        label->m_FontName = L"MS Gothic";
        label->m_nCharSet = 128;
        label->m_ptOrigin = CDoublePoint(0, 0);
        entry.list->AddTail(label);
    }
    SymbolTestView view;

    // Not const: the drawer writes the normalised angle back into it.
    KvSignPlacement sign{CDoublePoint(1000, 1000), 359.9995};
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawSignSymbol(&dc, L"sign.SSW", L"A3", sign, 3, CDoublePoint(), 0, CDoublePoint(), 1.0, CDoublePoint(), -1);
    EXPECT_EQ(sign.angle, 0.0);  // normalised and written back
    EXPECT_EQ(cache.signLoads, 1);
    EXPECT_EQ(cache.removed, std::vector<WORD>{3});
    const auto segs = SymbolSegments(dc);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].a.x, 95);  // the base point (50, 0) goes to the sign's position
    EXPECT_EQ(segs[0].a.y, 197);
    EXPECT_EQ(segs[0].b.x, 105);
    std::wstring shown;
    for (const GdiCall& c : dc.GetCalls("ExtTextOut"))
        shown += c.text;
    // Nothing else is put out as text, so the longer label does not reach the output either.
    EXPECT_EQ(shown, L"A3");
    EXPECT_EQ(CString(labels[0]->m_Text), CString(L"*SDX"));
    // The value is written into the definition itself. A copy left in the cache would hold A3 in
    // place of *SD and offer the next sign nothing to replace, which is why the drawer removes it.
    EXPECT_EQ(CString(labels[1]->m_Text), CString(L"A3"));

    // A number the library does not have draws nothing.
    CRecordingDC none;
    KvSignPlacement missing{CDoublePoint(1000, 1000), -90.0};
    r.DrawSignSymbol(&none, L"sign.SSW", L"A3", missing, 9, CDoublePoint(), 0, CDoublePoint(), 1.0, CDoublePoint(),
                     -1);
    // The angle is normalised even when there is no symbol to draw.
    EXPECT_EQ(missing.angle, 270.0);
    EXPECT_TRUE(SymbolSegments(none).empty());
    EXPECT_TRUE(none.GetCalls("ExtTextOut").empty());
}

struct OptionAreaTestView : SymbolTestView {
    CObList areas;
    // The drawer wants a modifiable list from a const method, hence the cast.
    CObList* GetRenderOptionAreas() const override { return const_cast<CObList*>(&areas); }
};

TEST_F(SymbolDrawing, ASymbolWhollyInsideAnOffAreaTakesTheOptionColour)
{
    Settings().invoption.glayout = 1;
    Settings().invoption.glayoutColor = RGB(1, 2, 3);
    FakeSymbolServices cache;
    AddStroke(*cache.Add(L"lib", 7).list, 100, 0, RGB(0, 0, 0));
    CLentraxDoc doc;
    // The document is a local variable, and an MFC document with this flag set deletes itself once
    // its last view is gone.
    doc.m_bAutoDelete = FALSE;
    doc.m_pOptionMap = new CMapStringToOb;
    SetOptionMapEntry(doc.m_pOptionMap, L"OP1", L"", L"", 0);
    OptionAreaTestView view;
    view.document = &doc;
    view.page.m_strSymbolLibrary = L"lib";
    auto* area = new COption;
    area->m_strName = L"OP1";
    // Covers x from 900 to 1150 and y from 900 to 1100. The stroke from 1000 to 1100 fits in; the
    // one from 1100 to 1200 passes the border at 1150.
    area->m_rcArea = CDoubleRect(900, 1100, 1150, 900);
    view.areas.AddTail(area);
    const struct {
        double x;
        int state;
        COLORREF colour;
    } cases[] = {
        {1000, 0, RGB(1, 2, 3)},  // wholly inside, OFF
        {1100, 0, RGB(0, 0, 0)},  // across the border
        {1000, 1, RGB(0, 0, 0)},  // inside, but ON
    };
    for (const auto& c : cases) {
        // The entry is set again for each case, as the area refers to its option by name and the
        // state is looked up in the document's map.
        SetOptionMapEntry(doc.m_pOptionMap, L"OP1", L"", L"", c.state);
        PlacedSymbol p(c.x, 1000);
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &p.symbol);
        const auto segs = SymbolSegments(dc);
        ASSERT_EQ(segs.size(), 1u) << c.x;
        EXPECT_EQ(segs[0].color, c.colour) << c.x << " state " << c.state;
    }
    // The areas list holds plain pointers, so the test deletes the area itself.
    delete view.areas.RemoveHead();
    // The entries have to be freed while the map still holds them; after that the map can go. The
    // pointer is then cleared, so the document is not destroyed with a dangling one.
    FreeOptionMap(doc.m_pOptionMap);
    delete doc.m_pOptionMap;
    doc.m_pOptionMap = nullptr;
}

// Builds a symbol with attribute texts in the given order. A code may come twice, as *fs does
// below, and then the order decides which value means what.
CSymbol* BlockSymbol(double x, double y, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> atts)
{
    auto* sym = new CSymbol;
    sym->m_ptOrigin = CDoublePoint(x, y);
    sym->m_nSymNo = 7;
    sym->m_dScale = 0.1;
    for (const auto& [code, value] : atts)
        sym->m_AttList.AddTail(new CSymAttText(code, value));
    return sym;
}

TEST_F(SymbolDrawing, TheFunctionBlockHeadIsTheNearestCfSymbolAbove)
{
    CObList list;
    list.AddTail(BlockSymbol(200, 1300, {{L"*cf", L"SUB7"}, {L"*fs", L"3"}}));
    // Stands 1.5 off the column at 200 and still counts, while the symbol at 205 does not. For
    // this form the first *fs is the size code and the second the count.
    list.AddTail(BlockSymbol(201.5, 1100, {{L"*cf", L"SUB27"}, {L"*fs", L"4"}, {L"*fs", L"5"}}));
    list.AddTail(BlockSymbol(200, 1050, {{L"*fo", L"1"}}));                     // no *cf
    list.AddTail(BlockSymbol(205, 1080, {{L"*cf", L"SUB7"}, {L"*fs", L"9"}}));  // off the column
    list.AddTail(BlockSymbol(200, 900, {{L"*cf", L"SUB7"}, {L"*fs", L"8"}}));   // below
    // From 1000 the nearest head above is the one at 1100, since 1050 has no *cf and 1080 is off
    // the column. From 1200 it is the one at 1300, and from 1400 there is none.
    const struct {
        double y;
        BOOL found;
        int kind, count, sizeCode;
    } cases[] = {
        {1000, TRUE, 27, 5, 4},
        {1200, TRUE, 7, 3, 0},
        {1400, FALSE, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh block for each case, so the zeros expected when nothing is found are not left
        // over from an earlier hit.
        KvFunctionBlock block;
        EXPECT_EQ(CEntityRenderer::FindFunctionBlockHead(&list, CDoublePoint(200, c.y), block), c.found) << c.y;
        EXPECT_EQ(block.kind, c.kind) << c.y;
        EXPECT_EQ(block.count, c.count) << c.y;
        EXPECT_EQ(block.sizeCode, c.sizeCode) << c.y;
    }
    // An operand is its leading digits; a call of form 7 has no size code.
    list.AddTail(BlockSymbol(200, 960, {{L"*cf", L"SUB7"}, {L"*fs", L"5x"}}));
    KvFunctionBlock block;
    // From 950 the new symbol at 960 is nearer than the one at 1100, and its operand 5x is read as
    // 5.
    EXPECT_TRUE(CEntityRenderer::FindFunctionBlockHead(&list, CDoublePoint(200, 950), block));
    EXPECT_EQ(block.kind, 7);
    EXPECT_EQ(block.count, 5);
    EXPECT_EQ(block.sizeCode, 0);
    // The list does not free its entities, so each one is taken out and deleted.
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

TEST_F(SymbolDrawing, FunctionBlockSymbolsOfFunctionBlockPlcDrawingsShowTheirOperands)
{
    KvScratchFolder plc;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before Load reads it. The table describes two models, 0 and 24, and 24 is the one marked as
    // having blocks.
    std::ofstream(plc.Native("PcTable.txt")) << "[Models]\n0, 0, -, -, None\n24, #, -, -, Blocks\n";
    ASSERT_TRUE(CPcTable::Load(CString(plc.path.c_str())));
    FakeSymbolServices cache;
    AddStroke(*cache.Add(L"lib", 7).list, 100, 0, RGB(0, 0, 0));
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    SymbolTestView view;
    view.document = &doc;
    view.page.m_strSymbolLibrary = L"lib";
    view.page.columnPitch = 500;
    view.page.columnCount = 8;
    // The head stands above the block in the same column, so the drawer can find it in the
    // container when it draws the block.
    std::unique_ptr<CSymbol> head(BlockSymbol(1000, 1500, {{L"*cf", L"SUB7"}, {L"*fs", L"2"}}));
    view.container.m_pList = new CEntityList;
    // The list holds a raw pointer, so the unique_ptr gives the head up here; the block never
    // enters the list and stays with its own.
    view.container.m_pList->AddTail(head.release());
    std::unique_ptr<CSymbol> block(BlockSymbol(1000, 1000, {{L"*fo", L"1&-2"}}));
    for (WORD plcType : {24, 0}) {
        doc.m_ZbnHeader.plcType = plcType;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, block.get());
        std::wstring shown;
        for (const GdiCall& c : dc.GetCalls("ExtTextOut"))
            shown += c.text;
        // The operand 1&-2 is shown with its numbers filled to four digits and without the
        // ampersand. Type 0 shows no text, though the symbols are the same.
        EXPECT_EQ(shown, plcType == 24 ? L"000: 0001-0002" : L"") << plcType;
    }
    // The table is reached through static functions and would outlast this test, so the test ends
    // with a load from a name it never wrote.
    CPcTable::Load(CString((plc.path + "/none").c_str()));
}

} // namespace
