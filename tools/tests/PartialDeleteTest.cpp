// Partial Line Delete: the line, circle, arc and polyline rules around a
// click, the drag line across several elements, and the refusals.

#include "tools/tests/ToolTestKit.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/PlLine.h"
#include "tools/AssistTools.h"
#include "tools/PDEditErase2P.h"

namespace {

// Sets up a page and a view for the partial delete tool and offers builders for the figures it
// cuts. A test adds figures, calls Begin and then Click; what the tool takes off the page is found
// in view.m_removed, and the pieces it puts back come from Sent. A test that runs several cases
// must empty both the page and m_removed in between, or an earlier case shows up in the next.
class PartialDelete : public ToolFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the tool registration and the view flag build on
        // it.
        ToolFixture::SetUp();
        RegisterAssistTools();
        view.m_takesRemovals = true;
    }
    // Counts how often the view was sent command 32887. The tests expect one for each completed
    // cut, however many elements it changed, and none after a refusal.
    int Commits32887() const { return view.Count(WM_COMMAND, 32887); }
    // Compares addresses only, so it tells whether this very object was removed and not whether an
    // equal one was.
    bool Removed(const CEntity* e) const
    {
        for (const auto& r : view.m_removed) {
            if (r.get() == e) {
                return true;
            }
        }
        return false;
    }
    CCircle* AddCircle(CDoublePoint c, double r)
    {
        auto* circle = new CCircle;
        circle->m_ptCenter = c;
        // Both radii get the same value, which keeps the figure a true circle.
        circle->m_dRadius = circle->m_dRadius2 = r;
        return AddPageEntity(circle);
    }
    // The start is passed apart from the other points, so n entries in pts make n segments. A
    // closed figure has to repeat its start as the last entry.
    CPlLine* AddPolyline(CDoublePoint start, std::vector<CDoublePoint> pts)
    {
        auto* pl = new CPlLine;
        pl->SetPoints(start, pts.data(), static_cast<int>(pts.size()));
        return AddPageEntity(pl);
    }
};

} // namespace

// Cuts a line from x 0 to 100 at several places and compares the remaining pieces. A piece runs
// from an end of the old line towards the crossing, so the right-hand one goes from 100 back to
// 70. A line crossed only at its ends disappears whole and leaves no pieces.
TEST_F(PartialDelete, LineLosesThePartBetweenTheNearestCrossings)
{
    struct Case {
        const char* name;
        std::vector<double> crossAt;  // vertical lines crossing at these x
        double click;
        std::vector<std::pair<CDoublePoint, CDoublePoint>> pieces;
    };
    const Case cases[] = {
        {"between two crossings", {30, 70}, 50, {{{0, 0}, {30, 0}}, {{100, 0}, {70, 0}}}},
        {"near the start", {30, 70}, 10, {{{100, 0}, {30, 0}}}},
        {"near the end", {30, 70}, 90, {{{0, 0}, {70, 0}}}},
        {"crossed only at its ends", {0, 100}, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPage();
        view.m_removed.clear();
        CLine* line = AddPageSegment({0, 0}, {100, 0});
        // The division and layer are set to values unlike the usual ones, so the checks below
        // prove that the pieces take them from the old line.
        line->m_nDivide = 7;
        line->m_nLayer = 3;
        for (double x : c.crossAt) {
            AddPageSegment({x, -20}, {x, 20});
        }
        Begin(9, 0);
        EXPECT_EQ(frame.LastPrompt(), L"[ Partial Line Delete ] Specify the part to delete.");
        EXPECT_EQ(CPDFuncManager::WantsSnap(), 0);
        Click(c.click, 0);
        EXPECT_TRUE(Removed(line));
        const std::vector<CEntity*> added = Sent();
        // Each piece is sent as two entities, the second of which is the CLine; hence the factor 2
        // here and the index 2*i+1 below.
        ASSERT_EQ(added.size(), 2 * c.pieces.size());
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_TRUE(IsSegment(added, 2 * i, c.pieces[i].first, c.pieces[i].second)) << i;
            EXPECT_EQ(dynamic_cast<CLine*>(added[2 * i + 1])->m_nDivide, 7);
            EXPECT_EQ(added[2 * i + 1]->m_nLayer, 3);
        }
        EXPECT_EQ(Commits32887(), 1) << "one undo step";
        EXPECT_EQ(CommitCount(), 0);
    }
}

// Goes through the refusals in turn on one page without restarting the tool, so each step relies
// on the state the previous one left.
TEST_F(PartialDelete, RefusalsLeaveThePageAlone)
{
    // Nothing crosses the line.
    CLine* line = AddPageSegment({0, 0}, {100, 0});
    Begin(9, 0);
    Click(50, 0);
    EXPECT_FALSE(Removed(line));
    EXPECT_EQ(Commits32887(), 0);
    // Grouped elements, cables among them.
    AddPageSegment({50, -20}, {50, 20});
    line->m_nGroup = 1;
    Click(30, 0);
    EXPECT_EQ(Warnings(24522), 1);
    // The line is still grouped, yet the cable message 25270 appears, so the cable test takes
    // precedence over the plain group warning.
    line->m_bCable = 1;
    Click(30, 0);
    EXPECT_EQ(Warnings(25270), 1);
    EXPECT_TRUE(view.m_removed.empty());
    // A refused click on an element must not be taken for the start of a drag line.
    EXPECT_EQ(PointCount(), 0);
    // A click on nothing holds the start of a drag line, Back drops it.
    Click(200, 200);
    EXPECT_EQ(PointCount(), 1);
    // Back returns 1 when it dropped a point and 0 when there was none left to drop.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(BackStep(), 0);
}

// The horizontal line through the centre meets the circle at angles 0 and pi. A click at the top
// removes 0 to pi, which leaves an arc that starts at pi and sweeps pi.
TEST_F(PartialDelete, CircleKeepsTheArcAwayFromTheClick)
{
    CCircle* circle = AddCircle({0, 0}, 50);
    circle->m_nLayer = 4;
    AddPageSegment({-100, 0}, {100, 0});
    Begin(9, 0);
    Click(0, 50);  // the upper half goes
    EXPECT_TRUE(Removed(circle));
    const std::vector<CEntity*> added = Sent();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(IsArc(added[0], {0, 0}, 50, M_PI, M_PI));
    EXPECT_EQ(added[0]->m_nLayer, 4);
    EXPECT_EQ(Commits32887(), 1);

    // A tangent gives one crossing: nothing changes.
    ClearPage();
    view.m_removed.clear();
    AddCircle({0, 0}, 50);
    AddPageSegment({-100, 50}, {100, 50});
    Begin(9, 0);
    Click(-50, 0);
    EXPECT_TRUE(view.m_removed.empty());
}

// Cuts a half circle and gives the expected arcs as start and sweep, not start and end. For the
// middle case the crossings lie at 60 and 120 degrees, so what remains is 0 to 60 and 120 to 180,
// each with a sweep of pi/3.
TEST_F(PartialDelete, ArcKeepsWhatLiesOutsideTheCut)
{
    struct Case {
        const char* name;
        std::vector<double> crossAtX;  // vertical lines
        CDoublePoint click;
        std::vector<std::pair<double, double>> arcs;  // start, sweep
    };
    // The upper half circle of radius 50, from 0 to pi.
    const double r = 50;
    // This is x = 25, where a vertical line meets the upper half circle at 60 degrees; -25 gives
    // 120 degrees.
    const double at60 = r * std::cos(M_PI / 3);
    const Case cases[] = {
        {"the part reaching the start", {at60}, {r * std::cos(M_PI / 6), r * std::sin(M_PI / 6)},
         {{M_PI / 3, 2 * M_PI / 3}}},
        {"the part reaching the end", {at60}, {r * std::cos(2 * M_PI / 3), r * std::sin(2 * M_PI / 3)},
         {{0, M_PI / 3}}},
        {"the middle", {at60, -at60}, {0, r}, {{0, M_PI / 3}, {2 * M_PI / 3, M_PI / 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPage();
        view.m_removed.clear();
        auto* arc = new CArc;
        arc->m_dRadius = arc->m_dRadius2 = r;
        arc->m_dStartAngle = 0;
        arc->m_dSweepAngle = M_PI;
        AddPageEntity(arc);
        for (double x : c.crossAtX) {
            AddPageSegment({x, 10}, {x, 100});
        }
        Begin(9, 0);
        Click(c.click.x, c.click.y);
        EXPECT_TRUE(Removed(arc));
        const std::vector<CEntity*> added = Sent();
        // An arc is sent as one entity, unlike a line piece, so the counts compare directly.
        ASSERT_EQ(added.size(), c.arcs.size());
        for (size_t i = 0; i < added.size(); ++i) {
            EXPECT_TRUE(IsArc(added[i], {0, 0}, r, c.arcs[i].first, c.arcs[i].second)) << i;
        }
    }
}

TEST_F(PartialDelete, ClosedPolylineBecomesOneOpenPolyline)
{
    // A rectangle as one closed polyline, its bottom side crossed at x 30 and 70.
    CPlLine* box = AddPolyline({0, 0}, {{100, 0}, {100, 50}, {0, 50}, {0, 0}});
    box->m_nLayer = 5;
    AddPageSegment({30, -20}, {30, 20});
    AddPageSegment({70, -20}, {70, 20});
    Begin(9, 0);
    Click(50, 0);
    EXPECT_TRUE(Removed(box));
    const std::vector<CEntity*> added = Sent();
    ASSERT_EQ(added.size(), 1u);
    auto* open = dynamic_cast<CPlLine*>(added[0]);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->m_nLayer, 5);
    // The cut runs from x 30 to 70 on the bottom side. The new polyline begins at 70, goes round
    // the box through the old start at (0,0) and ends at 30, so the old start point does not split
    // it in two.
    EXPECT_TRUE(open->m_ptStart.IsSame(CDoublePoint(70, 0), 1e-9));
    const std::vector<CDoublePoint> want = {{100, 0}, {100, 50}, {0, 50}, {0, 0}, {30, 0}};
    // The start is kept in m_ptStart and not counted, so five points follow it.
    ASSERT_EQ(open->m_nCount, want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(open->m_pPoints[i].IsSame(want[i], 1e-9)) << i;
    }
    EXPECT_EQ(Commits32887(), 1);
}

TEST_F(PartialDelete, OpenPolylineSplitsIntoItsRuns)
{
    // Three segments; the middle one, crossed nowhere, goes whole.
    CPlLine* pl = AddPolyline({0, 0}, {{100, 0}, {100, 100}, {0, 100}});
    Begin(9, 0);
    Click(100, 50);
    EXPECT_TRUE(Removed(pl));
    const std::vector<CEntity*> added = Sent();
    // Both remaining runs have a single segment and come back as plain line pieces of two entities
    // each, so 4 in all.
    ASSERT_EQ(added.size(), 4u);
    EXPECT_TRUE(IsSegment(added, 0, {0, 0}, {100, 0}));
    EXPECT_TRUE(IsSegment(added, 2, {100, 100}, {0, 100}));
}

// The first click at (50,150) hits nothing and becomes the start of the drag line. The second
// takes it down to (50,-100), across both horizontal lines but parallel to the verticals, which
// are therefore not cut themselves. Each horizontal loses x 30 to 70 and leaves two pieces of two
// entities, which makes 8.
TEST_F(PartialDelete, DragLineCutsEveryElementItCrosses)
{
    // Two horizontal lines, each crossed by the same two verticals.
    CLine* upper = AddPageSegment({0, 50}, {100, 50});
    CLine* lower = AddPageSegment({0, 0}, {100, 0});
    AddPageSegment({30, -20}, {30, 70});
    AddPageSegment({70, -20}, {70, 70});
    Begin(10, 0);
    Click(50, 150);
    ASSERT_EQ(PointCount(), 1);
    ASSERT_NE(Band(), nullptr);
    Click(50, -100);
    EXPECT_TRUE(Removed(upper));
    EXPECT_TRUE(Removed(lower));
    const std::vector<CEntity*> added = Sent();
    ASSERT_EQ(added.size(), 8u);
    EXPECT_EQ(Commits32887(), 1) << "one undo step for the whole drag";
    // The drag start is dropped after the cut, so the next click begins afresh.
    EXPECT_EQ(PointCount(), 0);
}
