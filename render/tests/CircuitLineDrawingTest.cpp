// Circuit lines and their wire bundles, OR branches in stretch colours,
// wire end marks and risers.

#include "render/EntityRenderer.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "common/SymConnect.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/WireSplit.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "platform/gdi/RecordingDC.h"
#include "uitools/DoubleLine.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// Draws circuit entities through the renderer into a DC that records its calls, then checks the
// recorded lines, ellipses and colours. Each test builds its entities in model units, draws them
// with DrawEntity or DrawWireEndMark, and turns MoveTo and LineTo calls into coloured segments
// with WireSegments. Expected positions are device pixels, with y running the other way from the
// model. Some tests also check what drawing writes back into the entity, such as its orientation.
// The last test compares the drawn pieces with what the document's own split functions return for
// the same page.
struct WireSegment {
    POINT a, b;
    COLORREF color;
};

// Replays the calls with a current point, as GDI does, so a chain of LineTo calls gives one
// segment each. Calls of other names, such as Ellipse, are passed over and add nothing.
std::vector<WireSegment> WireSegments(const CRecordingDC& dc)
{
    std::vector<WireSegment> out;
    POINT at{};
    for (const GdiCall& c : dc.GetCalls()) {
        if (c.name == "MoveTo") {
            at = POINT{c.Arg(0), c.Arg(1)};
        } else if (c.name == "LineTo") {
            const POINT to{c.Arg(0), c.Arg(1)};
            // The colour comes from the pen recorded with the LineTo, so a pen selected after the
            // MoveTo still counts.
            out.push_back({at, to, c.pen.lopnColor});
            // The end becomes the next start; without this every LineTo in a chain would seem to
            // begin at the last MoveTo.
            at = to;
        }
    }
    return out;
}

// A horizontal three-wire bundle from (1000, 2000) to (2000, 2000): wires
// 100 units apart, starts stepped by 50 (device: 0.1 pixel a unit).
CElecLine* MakeBundle()
{
    // The caller owns the line; the bundle test puts it in a unique_ptr and never on the page
    // list.
    auto* line = new CElecLine;
    line->m_ptStart = CDoublePoint(1000, 2000);
    line->m_ptEnd = CDoublePoint(2000, 2000);
    line->m_nPhaseStart = 3;
    // One digit a wire, one-based: 123 steps the starts by 0, 1 and 2 times 50, so they lie at
    // 1000, 1050 and 1100. The 111 at the other end gives each wire step 0, so all three end at
    // 2000.
    line->m_nPatternStart = 123;
    line->m_nPatternEnd = 111;
    line->m_nPitchX = 50;
    line->m_nPitchY = 100;
    line->m_nPitchT = 50;
    line->m_bConnectStart = 1;
    line->m_nShapeStart = 0;  // no mark: only the wires are drawn
    line->m_Color = RGB(0, 0, 0);
    return line;
}

using CircuitLineDrawing = KvRenderTest;

TEST_F(CircuitLineDrawing, OffsetDigitsGiveEachWireItsStep)
{
    // Digits are read from the left and lowered by one: in 31, wire 0 has the 3 and gets 2, wire 1
    // has the 1 and gets 0. A wire beyond the last digit, like wire 3 of 1, and the number 0 both
    // give 0.
    const struct {
        DWORD digits;
        int wire, index;
    } cases[] = {{123, 0, 0}, {123, 1, 1}, {123, 2, 2}, {31, 0, 2}, {31, 1, 0}, {1, 3, 0}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KvWireOffsetIndex(c.digits, c.wire), c.index) << c.digits << " " << c.wire;
}

// Wire 1 (row 1900) starts at 1000, its step would take it to 1050: a
// connection point within 3.5 of its start cancels the step; one on its way
// (within 3.5 of the row) stops it there, the nearest of several first.
TEST_F(CircuitLineDrawing, ABundleDrawsItsWiresSteppedAndAConnectionCancelsTheStep)
{
    const struct {
        const char* name;
        std::vector<CDoublePoint> connections;  // one symbol each, in list order
        // Device x of each wire's start. Only wire 1 changes between the rows: unhindered it
        // reaches 1050 (105), a connection at 1030 stops it at 103, and of 1040 and 1020 the
        // nearer gives 102 although it comes second in the list.
        int startX[3];
    } cases[] = {
        {"free start", {}, {100, 105, 110}},
        {"wire 1 starts at a connection", {CDoublePoint(1002, 1900)}, {100, 100, 110}},
        {"a connection on wire 1's step, off its row", {CDoublePoint(1030, 1902)}, {100, 103, 110}},
        {"the nearer of two connections", {CDoublePoint(1040, 1900), CDoublePoint(1020, 1899)}, {100, 102, 110}},
    };
    for (const auto& c : cases) {
        KvRenderTestView view;
        // A new view and list for each case, so that connections of one case can't stop the wires
        // of the next.
        view.container.m_pList = new CEntityList;
        for (const CDoublePoint& at : c.connections) {
            auto* sym = new CSymbol;
            sym->m_ConnectList.AddTail(new CSymConnect(at));
            view.container.m_pList->AddTail(sym);
        }
        std::unique_ptr<CElecLine> line(MakeBundle());
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, line.get());
        const auto segs = WireSegments(dc);
        // The loop below indexes three segments, so a wrong count must end the test here.
        ASSERT_EQ(segs.size(), 3u) << c.name;
        for (int i = 0; i < 3; ++i) {
            // Row 2000 lies at device y 97, row 1900 at 107 and row 1800 at 117: lower model rows
            // are further down the device.
            EXPECT_EQ(segs[i].a.y, 97 + 10 * i) << c.name << i;
            EXPECT_EQ(segs[i].b.y, segs[i].a.y) << c.name << i;
            EXPECT_EQ(segs[i].a.x, c.startX[i]) << c.name << i;
            EXPECT_EQ(segs[i].b.x, 200) << c.name << i;
        }
        EXPECT_EQ(line->m_bHorizontal, 1) << c.name;
    }
}

TEST_F(CircuitLineDrawing, OrientationIsStoredAndOnlyStraightLinesDraw)
{
    KvRenderTestView view;
    // All lines start at (1000, 2000). An end half a unit off the axis still counts as straight;
    // orientation 0 is vertical, 1 horizontal, and 2 slanting, which draws no wire.
    const struct {
        CDoublePoint end;
        int orientation;
        size_t wires;
    } cases[] = {
        {CDoublePoint(1000, 1000), 0, 1},
        {CDoublePoint(1000.5, 1000), 0, 1},
        {CDoublePoint(2000, 2000.5), 1, 1},
        {CDoublePoint(1500, 1500), 2, 0},
    };
    for (const auto& c : cases) {
        CElecLine line;
        line.m_ptStart = CDoublePoint(1000, 2000);
        line.m_ptEnd = c.end;
        // No row expects 7, so a matching result shows that drawing stored the orientation itself.
        line.m_bHorizontal = 7;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &line);
        EXPECT_EQ(line.m_bHorizontal, c.orientation) << c.end.x << "," << c.end.y;
        EXPECT_EQ(WireSegments(dc).size(), c.wires) << c.end.x << "," << c.end.y;
    }
    // A line of no length draws nothing and keeps what it had.
    CElecLine empty;
    empty.m_ptStart = empty.m_ptEnd = CDoublePoint(10, 10);
    empty.m_bHorizontal = 7;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawEntity(&dc, &empty);
    EXPECT_TRUE(WireSegments(dc).empty());
    EXPECT_EQ(empty.m_bHorizontal, 7);
}

TEST_F(CircuitLineDrawing, OrBranchSegmentsTakeTheirStretchColours)
{
    // 3 points: selector 1 draws segment 1 in state 2, segment 2 in state 1.
    const int three[4][2] = {{1, 2}, {2, 1}, {2, 0}, {0, 2}};
    // A row of the table is a selector, a column a segment. Segments count from 1, as segment j
    // joins points j - 1 and j, hence the j - 1 into the table.
    for (int selector = 0; selector < 4; ++selector)
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(KvOrStretchState(3, selector, j), three[selector][j - 1]) << selector << j;
    // Four points make three segments, with eight selectors instead of four.
    const int four[8][3] = {{1, 2, 0}, {2, 1, 2}, {0, 2, 1}, {2, 0, 0}, {0, 0, 2}, {2, 0, 2}, {1, 1, 2}, {2, 1, 1}};
    for (int selector = 0; selector < 8; ++selector)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(KvOrStretchState(4, selector, j), four[selector][j - 1]) << selector << j;

    KvRenderTestView view;
    COR branch;
    branch.m_nCount = 3;
    // Three points give two segments: a vertical one at x 1000, then a horizontal one at y 1500.
    branch.m_Points[0] = CDoublePoint(1000, 2000);
    branch.m_Points[1] = CDoublePoint(1000, 1500);
    branch.m_Points[2] = CDoublePoint(1500, 1500);
    branch.m_nPhase = 1;
    branch.m_nStretch = 2;
    branch.m_nPickSegment = 1;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawEntity(&dc, &branch);
    const auto segs = WireSegments(dc);
    ASSERT_EQ(segs.size(), 2u);
    // A COLORREF holds red in its lowest byte: this is a dark yellow, and the second segment's
    // 0x0000FF is pure red.
    EXPECT_EQ(segs[0].color, 0x00C8C8u);
    EXPECT_EQ(segs[0].a.x, segs[0].b.x);  // the vertical one first
    EXPECT_EQ(segs[1].color, 0x0000FFu);
    // The segments are drawn in different states, yet the branch must hold its own value again
    // afterwards.
    EXPECT_EQ(branch.m_nStretch, 2);
}

TEST_F(CircuitLineDrawing, EndMarksOfEachKind)
{
    KvRenderTestView view;
    // Kind 1 is an ellipse, kind 2 two lines, kinds 3 and 4 one line each, and kind 5 leaves no
    // line or ellipse. Only the counts are checked, not where the marks lie.
    const struct {
        int kind;
        int lines, ellipses;
    } cases[] = {{1, 0, 1}, {2, 2, 0}, {3, 1, 0}, {4, 1, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CDoublePoint offset, origin, scaleOrigin;
        r.DrawWireEndMark(&dc, CDoublePoint(1000, 1000), c.kind, 40, 1, FALSE, &offset, 0, &origin, 1.0,
                          &scaleOrigin, RGB(0, 0, 0), -1);
        EXPECT_EQ(WireSegments(dc).size(), static_cast<size_t>(c.lines)) << c.kind;
        EXPECT_EQ(dc.GetCalls("Ellipse").size(), static_cast<size_t>(c.ellipses)) << c.kind;
    }
}

TEST_F(CircuitLineDrawing, RisersDrawTheirEllipseExceptInPatternsAndOutputOnlyDrawings)
{
    CTachiage riser;
    // The first y is the larger one, since model y grows upwards.
    riser.m_rcBox = CDoubleRect(1000, 2000, 1200, 1800);
    riser.m_nMarkKind = 1;
    {
        KvRenderTestView view;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &riser);
        const auto ellipses = dc.GetCalls("Ellipse");
        ASSERT_EQ(ellipses.size(), 1u);
        // Ellipse takes left, top, right, bottom, so arguments 0 and 2 are the box's x sides: 1000
        // gives 100 and 1200 gives 120.
        EXPECT_EQ(ellipses[0].Arg(0), 100);
        EXPECT_EQ(ellipses[0].Arg(2), 120);
    }
    {
        KvRenderTestView view;
        // This renderer gets parameters instead of a view; the view here only lends its wofp.
        // Nothing at all may be recorded, while the output-only case below rules out just the
        // ellipse.
        RendererParams params;
        params.pWofP = &view.wofp;
        params.dPaperWidth = 4200;
        params.dPaperHeight = 2970;
        CEntityRenderer r(params);
        CRecordingDC dc;
        r.DrawEntity(&dc, &riser);
        EXPECT_TRUE(dc.GetCalls().empty());
    }
    {
        // A print for an output-only view, built without the view.
        KvRenderTestView view;
        CEntityRenderer r(nullptr, nullptr, &view.wofp, 4200, 2970);
        // Set after construction, so it must come before the drawing call.
        r.m_bOutputOnly = 1;
        CRecordingDC dc;
        r.DrawEntity(&dc, &riser);
        EXPECT_TRUE(dc.GetCalls("Ellipse").empty());
    }
}

} // namespace

// A connect line on a drawing page is cut into the pieces the page's
// symbols leave, across and along, among many other entities; a symbol added
// to the page between two drawings by the same renderer counts too.
TEST_F(CircuitLineDrawing, ConnectLinesAreCutByThePagesSymbolsAndByOnesAddedLater)
{
    CLentraxDoc doc;
    // The document lives on the stack, so the framework must not delete it.
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 1;
    auto* page = new CDataContainer;
    page->m_nPageNo = 1;
    page->m_pList = new CEntityList(10);
    page->SaveLayerSets();
    doc.AddLoadedPage(page);
    // Adds a symbol with two connection points, the ends of the gap it makes in a line through
    // them, and stores its list position in it.
    auto addSymbol = [&](CDoublePoint a, CDoublePoint b) {
        auto* sym = new CSymbol;
        sym->m_ConnectList.AddTail(new CSymConnect(a));
        sym->m_ConnectList.AddTail(new CSymConnect(b));
        sym->m_Pos = page->m_pList->AddTail(sym);
    };
    // Filler far from both lines, so the symbols that matter stand deep in the list, at indexes 50
    // and 101.
    for (int i = 0; i < 50; ++i)
        page->m_pList->AddTail(new CMovePen(CDoublePoint(5000 + i, 5000)));
    addSymbol(CDoublePoint(1400, 1000), CDoublePoint(1600, 1000));
    for (int i = 0; i < 50; ++i)
        page->m_pList->AddTail(new CMovePen(CDoublePoint(6000 + i, 5000)));
    addSymbol(CDoublePoint(4000, 1400), CDoublePoint(4000, 1600));

    // The pieces the document's split leaves of the whole page list.
    auto expected = [&](bool row) {
        CObList* pieces = row ? SplitRowAtSymbols(page->m_pList, &doc.m_ConnectPoints, 1000, 1000, FALSE, 3000,
                                                  FALSE, nullptr, &page->m_PageInfo, nullptr, nullptr)
                              : SplitColumnAtSymbols(page->m_pList, &doc.m_ConnectPoints, 4000, 3000, FALSE, 1000,
                                                     FALSE, nullptr);
        const size_t n = pieces != nullptr ? static_cast<size_t>(pieces->GetCount()) : 0;
        // The list holds plain pointers: each piece must be deleted before the list itself. A null
        // list counts as 0 pieces.
        while (pieces != nullptr && !pieces->IsEmpty())
            delete static_cast<CDoubleLine*>(pieces->RemoveHead());
        delete pieces;
        return n;
    };
    const struct {
        const char* name;
        CDoublePoint from, to;
    } cases[] = {{"row", {1000, 1000}, {3000, 1000}}, {"column", {4000, 3000}, {4000, 1000}}};
    for (const auto& c : cases) {
        const bool row = c.from.y == c.to.y;
        KvRenderTestView view;
        view.document = &doc;
        view.documentKind = 1;
        CElecLine line;
        line.m_ptStart = c.from;
        line.m_ptEnd = c.to;
        line.m_nShapeStart = line.m_nShapeEnd = 0;
        line.m_Color = RGB(0, 0, 0);
        // One renderer serves both drawings, so anything it keeps about the page's symbols must
        // notice the one added in between.
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, &line);
        const size_t before = expected(row);
        EXPECT_EQ(WireSegments(dc).size(), before) << c.name;

        // The new gap, 2400 to 2600, lies within the line and clear of the first one at 1400 to
        // 1600. The symbol added for the row is off x 4000, so it doesn't disturb the column case.
        addSymbol(row ? CDoublePoint(2400, 1000) : CDoublePoint(4000, 2400),
                  row ? CDoublePoint(2600, 1000) : CDoublePoint(4000, 2600));
        const size_t after = expected(row);
        // Without a change in the count, the last check would also pass on an outdated split.
        EXPECT_NE(after, before) << c.name;
        // Otherwise the segments of the first drawing would be counted again.
        dc.ClearCalls();
        r.DrawEntity(&dc, &line);
        EXPECT_EQ(WireSegments(dc).size(), after) << c.name;
    }
}
