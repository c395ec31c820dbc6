/*
 * Tests the helpers that relate entities to the rows of a ladder page. They share one page from
 * Ladder, whose row n lies at y = 1800 - 100n and column n at x = 200 + 400n; setting gridLayout
 * to 1 turns rows into column lines. The builders return heap entities that an OwnedRows list or
 * the test itself must delete. A line entity stores only its end, so the move pen before it in the
 * list supplies the start, and the order of entries matters. The last tests cover marking lines
 * and finding connection points.
 */
#include "common/CircuitLineDefaults.h"
#include "common/EntityCopy.h"
#include "common/LadderRows.h"
#include "common/SymConnect.h"
#include "common/WorldLineRenderer.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "uitools/DoublePoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A ladder page on A4 landscape (2100 high): rows from y = 1800 down by
// 100, columns from x = 200 right by 400.
CPageInfo Ladder()
{
    CPageInfo page;
    page.pageKind = 1;
    page.paperKind = 1;
    page.gridOriginX = 200;
    // Counted from the top of the page: 2100 - 300 puts row 0 at y = 1800.
    page.gridOriginY = 300;
    page.rowCount = 10;
    page.columnCount = 5;
    page.rowPitch = 100;
    page.columnPitch = 400;
    return page;
}

// Deletes its entities at scope end. Result lists in these tests are plain CObLists, because they
// only borrow entities from a list like this one.
struct OwnedRows {
    CObList list;
    ~OwnedRows() { DeleteEntities(&list); }
};

CMovePen* Pen(double x, double y)
{
    auto* p = new CMovePen;
    p->m_Point = CDoublePoint(x, y);
    return p;
}

// The point is the end of the line; without a Pen before it in the list the line has no start.
CLine* Line(double x, double y)
{
    auto* l = new CLine;
    l->m_Point = CDoublePoint(x, y);
    return l;
}

// kind 1 is a connect line and 0 a power line. lines is the number of parallel lines in the
// bundle, and the pitches 30 and 20 set their spacing.
CElecLine* Wire(double x1, double y1, double x2, double y2, int kind = 1, WORD lines = 1)
{
    auto* w = new CElecLine;
    w->m_ptStart = CDoublePoint(x1, y1);
    w->m_ptEnd = CDoublePoint(x2, y2);
    w->m_nLineKind = kind;
    w->m_nPhaseStart = lines;
    w->m_nPitchX = 30;
    w->m_nPitchY = 20;
    return w;
}

CSymbol* Symbol(double x, double y, std::vector<CDoublePoint> connects = {})
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    for (const CDoublePoint& c : connects)
        s->m_ConnectList.AddTail(new CSymConnect(c));
    return s;
}

TEST(LadderRows, PowerRailsOfANewLadderPage)
{
    const CPageInfo page = Ladder();
    OwnedRows rails;
    CreateLadderPowerLines(page, &rails.list);
    ASSERT_EQ(rails.list.GetCount(), 2);
    auto* left = dynamic_cast<CElecLine*>(rails.list.GetHead());
    auto* right = dynamic_cast<CElecLine*>(rails.list.GetTail());
    // The rails stand on the first and last column, x = 200 and 200 + 4 * 400 = 1800, and run from
    // row 0 to row 9, y = 1800 down to 900.
    EXPECT_EQ(left->m_ptStart, CDoublePoint(200, 1800));
    EXPECT_EQ(left->m_ptEnd, CDoublePoint(200, 900));
    EXPECT_EQ(right->m_ptStart, CDoublePoint(1800, 1800));
    EXPECT_EQ(right->m_ptEnd, CDoublePoint(1800, 900));

    CPageInfo vertical = page, motor = page, noRows = page;
    vertical.gridLayout = 1;
    motor.pageKind = 2;
    noRows.rowCount = 0;
    // Each copy differs from the good page in one setting, and that alone must prevent the rails.
    for (const CPageInfo& p : {vertical, motor, noRows}) {
        OwnedRows none;
        CreateLadderPowerLines(p, &none.list);
        EXPECT_TRUE(none.list.IsEmpty());
    }
    OwnedRows busy;
    // A page that already holds anything gets no rails, so existing content is not added to.
    busy.list.AddTail(new CText);
    CreateLadderPowerLines(page, &busy.list);
    EXPECT_EQ(busy.list.GetCount(), 1);
}

TEST(LadderRows, RowRangePerKind)
{
    // Rows 2..4 cover y 1600..1400, x 200..1800.
    const CPageInfo page = Ladder();
    auto in = [&](CEntity* e, CEntity* prev = nullptr) {
        // The lambda deletes the tested entity, so it may only be given heap objects; the previous
        // entity is left alone, which lets the two pens live on the stack.
        const int r = IsEntityInRowRange(e, prev, page, 2, 4);
        delete e;
        return r;
    };
    CMovePen inside, outside;
    inside.m_Point = CDoublePoint(300, 1500);
    outside.m_Point = CDoublePoint(300, 500);
    EXPECT_EQ(in(Line(300, 100), &inside), 1);   // the start decides first
    EXPECT_EQ(in(Line(300, 1500), &outside), 1);
    EXPECT_EQ(in(Line(300, 100), &outside), 0);
    EXPECT_EQ(in(Line(300, 1500)), 0);           // no start: outside
    EXPECT_EQ(in(Symbol(1800, 1400)), 1);        // edges count
    EXPECT_EQ(in(Symbol(1801, 1400)), 0);
    auto* text = new CText;
    text->m_ptOrigin = CDoublePoint(500, 1450);
    EXPECT_EQ(in(text), 1);
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(500, 1000);
    EXPECT_EQ(in(circle), 0);
    EXPECT_EQ(in(Wire(300, 1500, 300, 1000, 1)), 1);  // a connect line needs one end
    // The same wire leaves the range at y = 1000: enough for a connect line, too little for a
    // power line.
    EXPECT_EQ(in(Wire(300, 1500, 300, 1000, 0)), 0);  // a power line both
    EXPECT_EQ(in(Wire(300, 1500, 300, 1450, 0)), 1);
    auto* junction = new COR;
    // One point inside is enough; here it is the last of the three, so all of them have to be
    // looked at.
    junction->m_nCount = 3;
    junction->m_Points[0] = CDoublePoint(300, 100);
    junction->m_Points[1] = CDoublePoint(300, 200);
    junction->m_Points[2] = CDoublePoint(300, 1500);
    EXPECT_EQ(in(junction), 1);

    CPageInfo cycle = page;
    // On a page of this kind nothing is in range, even a symbol that would be inside on the ladder
    // page.
    cycle.pageKind = 9;
    CSymbol s;
    s.m_ptOrigin = CDoublePoint(500, 1500);
    EXPECT_EQ(IsEntityInRowRange(&s, nullptr, cycle, 2, 4), 0);

    OwnedRows list;
    list.list.AddTail(Pen(300, 1500));
    list.list.AddTail(Line(300, 100));
    list.list.AddTail(Symbol(500, 1000));
    list.list.AddTail(Symbol(500, 1500));
    CObList out;
    // The line ends outside but counts through the pen before it, and the second symbol lies
    // inside. The pen itself is inside too, yet it is not collected.
    EXPECT_EQ(CollectEntitiesInRowRange(page, &list.list, &out, 2, 4), 2);
    EXPECT_EQ(out.GetHead(), list.list.GetAt(list.list.FindIndex(1)));
    CObList none;
    EXPECT_EQ(CollectEntitiesInRowRange(cycle, &list.list, &none, 2, 4), 0);
}

TEST(LadderRows, RowLineAndRowLimit)
{
    CPageInfo page = Ladder();
    OwnedRows onLine;
    onLine.list.AddTail(Symbol(500, 1500.0000001));
    onLine.list.AddTail(Wire(900, 1600, 900, 1500));
    // Row 3 lies at y = 1500, where the wire ends exactly. Row 5 at 1300 touches neither entity.
    EXPECT_EQ(IsEntityOnRowLine(&onLine.list, page, 3), 1);    // the wire's end
    EXPECT_EQ(IsEntityOnRowLine(&onLine.list, page, 5), 0);
    OwnedRows nearly;
    nearly.list.AddTail(Symbol(500, 1500.0000001));  // equality is exact
    auto* text = new CText;
    text->m_ptOrigin = CDoublePoint(500, 1500);      // texts are not tested
    nearly.list.AddTail(text);
    EXPECT_EQ(IsEntityOnRowLine(&nearly.list, page, 3), 0);

    OwnedRows limit;
    limit.list.AddTail(Symbol(500, 1500));
    limit.list.AddTail(Pen(0, 0));                   // move pens are not tested
    // The two numbers before the row are an x and y shift added to each point. Shifted by -1 the
    // symbol drops to 1499, past row 3, while a shift of 200 keeps it well above row 5 at 1300.
    EXPECT_EQ(AreEntitiesWithinRow(page, &limit.list, 0, 0, 3), 1);   // R.y 1500 <= 1500
    EXPECT_EQ(AreEntitiesWithinRow(page, &limit.list, 0, -1, 3), 0);
    EXPECT_EQ(AreEntitiesWithinRow(page, &limit.list, 0, 200, 5), 1);
    auto* arc = new CArc;
    // The extra point at y = 1000 lies below row 3, so this one point of the arc makes the whole
    // list fail.
    arc->m_ptExtra = CDoublePoint(0, 1000);
    limit.list.AddTail(arc);
    EXPECT_EQ(AreEntitiesWithinRow(page, &limit.list, 0, 0, 3), 0);
    page.gridLayout = 1;
    // Row 3 is the column line at x = 1400: points must stay left of it.
    EXPECT_EQ(AreEntitiesWithinRow(page, &limit.list, 0, 0, 3), 1);
    // The symbol at x = 500 is shifted to 1500, beyond the column line at 1400.
    EXPECT_EQ(AreEntitiesWithinRow(page, &limit.list, 1000, 0, 3), 0);
    // A page without rows has no limit to compare with, so even an empty list is refused.
    page.rowCount = 0;
    OwnedRows empty;
    EXPECT_EQ(AreEntitiesWithinRow(page, &empty.list, 0, 0, 3), 0);
}

TEST(LadderRows, BundleOffsets)
{
    CPageInfo page = Ladder();
    OwnedRows list;
    list.list.AddTail(Wire(500, 1800, 500, 900, 1, 3));   // vertical, 3 lines
    list.list.AddTail(Wire(500, 1800, 500, 1200, 1, 2));  // vertical, 2 lines
    list.list.AddTail(Wire(500, 1800, 500, 900, 1, 1));   // single line: no bundle
    list.list.AddTail(Wire(200, 1000, 900, 1000, 1, 4));  // horizontal, 4 lines
    // Three lines at pitch 30 span (3 - 1) * 30 = 60. The two-line wire also passes through this
    // point with 30, and the answer is neither that nor the sum of both.
    EXPECT_DOUBLE_EQ(GetParallelLineOffset(&list.list, page, CDoublePoint(500, 1500)), 60);
    EXPECT_DOUBLE_EQ(GetParallelLineOffset(&list.list, page, CDoublePoint(500, 1000)), 60);
    EXPECT_DOUBLE_EQ(GetParallelLineOffset(&list.list, page, CDoublePoint(500.5, 1500)), 0);
    page.gridLayout = 1;
    // With the other layout the horizontal bundle counts and the offset is negative: -(4 - 1) * 20
    // = -60. At x = 950 the point lies past the wire's end at 900.
    EXPECT_DOUBLE_EQ(GetParallelLineOffset(&list.list, page, CDoublePoint(600, 1000)), -60);
    EXPECT_DOUBLE_EQ(GetParallelLineOffset(&list.list, page, CDoublePoint(950, 1000)), 0);
}

// Keeps each drawn line and its mode so the test can check them without a real drawing surface.
struct RecordingRenderer : IWorldLineRenderer {
    void DrawWorldLine(const CDoublePoint& a, const CDoublePoint& b, int mode) override
    {
        drawn.push_back({a, b});
        modes.push_back(mode);
    }
    std::vector<std::pair<CDoublePoint, CDoublePoint>> drawn;
    std::vector<int> modes;
};

TEST(LadderRows, MarkingLinesThroughConnectionPoints)
{
    struct Case {
        CDoublePoint from, to, cut;
        bool marked;
    };
    // A point may lie up to 5 beside the line, so 504 cuts a line at 500 and 506 does not. Along
    // the line the lower end counts and the upper one does not, whichever end was drawn first.
    const Case cases[] = {
        {{100, 500}, {300, 500}, {100, 500}, true},    // at the start
        {{100, 500}, {300, 500}, {300, 500}, false},   // at the end
        {{300, 500}, {100, 500}, {100, 500}, true},    // ends are sorted first
        {{100, 500}, {300, 500}, {200, 504}, true},    // within 5
        {{100, 500}, {300, 500}, {200, 506}, false},
        {{700, 100}, {700, 400}, {703, 399}, true},
        {{700, 100}, {700, 400}, {700, 400}, false},
        {{700, 100}, {800, 400}, {700, 100}, false},   // slanted lines are not cut
    };
    for (const Case& c : cases) {
        OwnedRows list;
        list.list.AddTail(Pen(c.from.x, c.from.y));
        auto* line = Line(c.to.x, c.to.y);
        list.list.AddTail(line);
        CObList points;
        CSymConnect cut(c.cut);
        points.AddTail(&cut);
        RecordingRenderer renderer;
        MarkLinesThroughPoints(&renderer, &list.list, &points);
        EXPECT_EQ(line->m_bMark != 0, c.marked) << c.cut.x << "," << c.cut.y;
        ASSERT_EQ(renderer.drawn.size(), c.marked ? 1u : 0u);
        if (c.marked) {
            // Sorting the ends is only for the comparison; the line is still drawn in its own
            // direction, from the pen to the stored end.
            EXPECT_EQ(renderer.drawn[0].first, c.from);
            EXPECT_EQ(renderer.drawn[0].second, c.to);
            EXPECT_EQ(renderer.modes[0], 1);
        }
    }
}

TEST(LadderRows, MarkingNeedsTheSettingAndARealLine)
{
    OwnedRows list;
    list.list.AddTail(Pen(100, 500));
    auto* hidden = Line(300, 500);
    // A line with a nonzero m_nAux is passed over, although the cut point lies right on it.
    hidden->m_nAux = 1;
    list.list.AddTail(hidden);
    auto* loose = Line(300, 500);  // no move pen before the first one
    OwnedRows noPen;
    noPen.list.AddTail(loose);
    CObList points;
    CSymConnect cut(CDoublePoint(200, 500));
    points.AddTail(&cut);
    // A null renderer is accepted; the line is then marked without being drawn, as the last check
    // of this test shows.
    MarkLinesThroughPoints(nullptr, &list.list, &points);
    MarkLinesThroughPoints(nullptr, &noPen.list, &points);
    EXPECT_EQ(hidden->m_bMark, 0);
    EXPECT_EQ(loose->m_bMark, 0);

    hidden->m_nAux = 0;
    TheCircuitLineSettings().divideLine = FALSE;
    MarkLinesThroughPoints(nullptr, &list.list, &points);
    // The setting is shared by the whole program, so it is put back at once to keep later tests
    // independent.
    TheCircuitLineSettings().divideLine = TRUE;
    EXPECT_EQ(hidden->m_bMark, 0);
    // With the setting on and m_nAux cleared the same line is marked, which shows that those two
    // alone held it back before.
    MarkLinesThroughPoints(nullptr, &list.list, &points);
    EXPECT_EQ(hidden->m_bMark, 1);
}

TEST(LadderRows, ConnectionPointsOnSpans)
{
    OwnedRows list;
    list.list.AddTail(Symbol(0, 0, {CDoublePoint(500, 1000), CDoublePoint(900, 1204)}));
    // An entity without connection points sits in the list to show that the search passes over it.
    list.list.AddTail(Wire(0, 0, 0, 0));
    // The first number is the fixed coordinate and allows a distance of 5: the point (500, 1000)
    // is found at x = 504 but not at 506. The horizontal rows use (900, 1204), 4 away from y =
    // 1200; it is found when the span starts at 900 and lost when it starts at 901.
    const struct {
        bool vertical;
        double at, from, to;
        int found;
    } cases[] = {
        {true, 500, 900, 1000, 1},  // both ends count
        {true, 504, 1000, 1100, 1},
        {true, 506, 900, 1100, 0},
        {true, 500, 1100, 900, 0},  // ends are taken as given
        {false, 1200, 900, 950, 1},
        {false, 1200, 901, 950, 0},
    };
    for (const auto& c : cases) {
        const int r = c.vertical ? IsConnectionPointOnVerticalSpan(c.at, c.from, c.to, &list.list)
                                 : IsConnectionPointOnHorizontalSpan(c.at, c.from, c.to, &list.list);
        EXPECT_EQ(r, c.found) << c.at << " " << c.from << " " << c.to;
    }
}

}  // namespace
