// The shape edits of the select command: line segments, circles and arcs
// entered from their grips; connect lines, OR branches, leaders, option
// areas and frames handed a point with the mode's state set up directly.

#include "commands/tests/SelectModesKit.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Option.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using M = SelectEditMode;
constexpr double kPiShapes = 3.14159265358979323846;

// Runs one work with the grip state a mode's entry would leave.
class CShapeProbe : public CModesProbe {
public:
    // Sets by hand what entering a mode would have set and then runs the edit directly, without
    // Grip or Point. The result is 1 when the edit was carried out and 0 when it was refused.
    // State that belongs to a single mode, such as the moving corner or the flags of the rubber
    // band, must be set before the call.
    int Work(M mode, CEntity* grip, int code, CDoublePoint base, CDoublePoint point, int ctrl = 0)
    {
        m_pGripEntity = grip;
        m_nGripCode = code;
        m_ptBase = base;
        m_nMode = static_cast<int>(mode);
        // A band that the test has already made is kept, because the OR and leader tests store
        // flags in it that the edit reads. A new one takes the address of m_ptBase, which is
        // filled in above.
        if (m_pRubberBand == nullptr) {
            m_pRubberBand = new CRubberBand(0, CPoint(0, 0), &m_ptBase, m_pView);
        }
        TakeReferencePoints(grip);
        RebuildWorkingList();
        m_bEditDragging = 1;
        return RunEditWork(static_cast<int>(mode), point, 0.0, ctrl);
    }
    // Work does not set this corner, so the option area test has to call this first.
    void SetMovingCorner(CDoublePoint p) { m_ptMovingCorner = p; }
};

// Two commands work on the same view and page: the inherited probe is driven through grips and
// clicks, while shapes is driven through Work. Tests that edit with shapes first give it the view
// and the page, which the fixture does not do for it.
class SelectShapes : public SelectModes {
protected:
    // Counts the no-effect warnings sent to the view from index from onwards. Callers take the
    // size of m_sent just before an edit, so earlier messages stay out of the count.
    int Warnings(std::size_t from) const
    {
        int n = 0;
        for (std::size_t i = from; i < view.m_sent.size(); ++i) {
            n += view.m_sent[i].message == VM_WARNING_TEXT && view.m_sent[i].wParam == IDS_SEL_NO_EFFECT_POINT;
        }
        return n;
    }
    // Collects the entities of one type in page order, which the tests rely on when they index the
    // result. The kind must belong to T, since it is all that guards the unchecked cast.
    template <class T>
    std::vector<T*> All(int kind) const
    {
        std::vector<T*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (e->m_nType == kind) {
                out.push_back(static_cast<T*>(e));
            }
        }
        return out;
    }
    CCircle* Circle(CDoublePoint c, double r)
    {
        auto* e = Add(new CCircle);
        e->m_ptCenter = c;
        e->m_dRadius = r;
        e->m_dRadius2 = r;
        return e;
    }
    // Angles are in radians, and the last argument is the sweep from the start angle, not the end
    // angle.
    CArc* Arc(CDoublePoint c, double r, double start, double sweep)
    {
        auto* e = Add(new CArc);
        e->m_ptCenter = c;
        e->m_dRadius = r;
        e->m_dRadius2 = r;
        e->m_dStartAngle = start;
        e->m_dSweepAngle = sweep;
        return e;
    }
    // Empties the page once neither command holds a selection on it.
    void Reset()
    {
        probe.Select({});
        shapes.Select({});
        ClearPage();
    }
    CShapeProbe shapes;
};

// ---- line segments ----

TEST_F(SelectShapes, LineEndEditsMoveOnlyTheGrabbedEndInOneStep)
{
    struct Case {
        M mode;
        int column;
        CDoublePoint grip;
        CDoublePoint click;
        // The whole segment expected after the edit. One of the two points is the end that was not
        // grabbed and must be unchanged.
        CDoublePoint from, to;
    } cases[] = {
        {M::LineCornerPoint, 6, {10, 0}, {12, 7}, {0, 0}, {12, 7}},
        {M::LineCornerPoint, 6, {0, 0}, {-3, 4}, {-3, 4}, {10, 0}},
        {M::LineExpansion, 7, {10, 0}, {15, 9}, {0, 0}, {15, 0}},   // the foot keeps the direction
        {M::LineExpansion, 7, {0, 0}, {-4, -6}, {-4, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        Reset();
        CLine* a = AddSegment({0, 0}, {10, 0});
        probe.Select({a});
        probe.Grip(a, 1, c.grip, c.column);
        ASSERT_EQ(probe.GetEditMode(), static_cast<int>(c.mode));
        // Taken after the grip, so that only the messages of the click count towards the single
        // commit.
        const std::size_t mark = view.m_sent.size();
        probe.Point(c.click.x, c.click.y);
        EXPECT_EQ(Commits(mark), 1);
        ASSERT_EQ(Segments().size(), 1u);
        EXPECT_TRUE(HasSegment(c.from, c.to)) << static_cast<int>(c.mode) << " " << c.grip.x;
        EXPECT_EQ(probe.GetSelectionCount(), 1);
        EXPECT_EQ(probe.IsDragging(), 0);
    }
}

TEST_F(SelectShapes, MiddlePointAdditionBendsTheSegmentInOneStep)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    probe.Select({a});
    probe.Grip(a, 2, {5, 0}, 6);
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::MiddlePointAddition));
    const std::size_t mark = view.m_sent.size();
    // The new corner goes exactly where the click is and is not drawn towards the segment. Both
    // halves replace the old segment and end up selected.
    probe.Point(4, 30);
    EXPECT_EQ(Commits(mark), 1);
    EXPECT_EQ(Segments().size(), 2u);
    EXPECT_TRUE(HasSegment({0, 0}, {4, 30}));
    EXPECT_TRUE(HasSegment({4, 30}, {10, 0}));
    EXPECT_EQ(probe.GetSelectionCount(), 2);
}

TEST_F(SelectShapes, ASegmentWhoseStartIsAnotherLineIsStillEdited)
{
    // A polyline S -> A -> E: the second segment starts at the first line.
    CLine* first = AddSegment({0, 0}, {10, 0});
    // Only the end point is given. The start comes from the first line, as the expected segment
    // (10, 0)-(20, 10) shows below, and the first line itself must stay as it was.
    auto* second = Add(new CLine);
    second->m_Point = CDoublePoint(10, 10);
    probe.Select({first, second});
    const std::size_t mark = view.m_sent.size();
    shapes.SetView(&view);
    shapes.SetDataContainer(page);
    shapes.Select({first, second});
    EXPECT_EQ(shapes.Work(M::LineCornerPoint, second, 1, {10, 10}, {20, 10}), 1);
    EXPECT_EQ(Commits(mark), 1);
    EXPECT_TRUE(HasSegment({0, 0}, {10, 0}));
    EXPECT_TRUE(HasSegment({10, 0}, {20, 10}));
    EXPECT_EQ(Warnings(mark), 0);
}

// ---- circles and arcs ----

TEST_F(SelectShapes, RadiusChangeReplacesOrWithCtrlAddsConcentricCopies)
{
    CCircle* c = Circle({0, 0}, 10);
    shapes.SetView(&view);
    shapes.SetDataContainer(page);
    shapes.Select({c});
    // The new radius is the distance from the centre to the click, so (0, 25) gives 25. With CTRL
    // the original stays on the page, which is why the next call can use c again.
    EXPECT_EQ(shapes.Work(M::RadiusChange, c, 1, {10, 0}, {0, 25}, 1), 1);
    EXPECT_EQ(shapes.Work(M::RadiusChange, c, 1, {10, 0}, {30, 0}, 1), 1);
    auto circles = All<CCircle>(ENTITY_CIRCLE);
    ASSERT_EQ(circles.size(), 3u);   // the original stays with CTRL
    EXPECT_DOUBLE_EQ(circles[1]->m_dRadius, 25.0);
    EXPECT_DOUBLE_EQ(circles[2]->m_dRadius, 30.0);

    Reset();
    CCircle* d = Circle({0, 0}, 10);
    probe.Select({d});
    probe.Grip(d, 1, {10, 0}, 6);
    probe.Point(0, 4);
    circles = All<CCircle>(ENTITY_CIRCLE);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_DOUBLE_EQ(circles[0]->m_dRadius, 4.0);
    // Both radii have to change together, or the circle would turn into an ellipse.
    EXPECT_DOUBLE_EQ(circles[0]->m_dRadius2, 4.0);
    EXPECT_EQ(probe.IsDragging(), 0);
}

TEST_F(SelectShapes, EllipseIzingSetsTheSecondRadiusAndInclination)
{
    struct Case {
        CDoublePoint click;
        double r2, angle;
    } cases[] = {{{0, 20}, 20, kPiShapes}, {{0, 5}, 5, kPiShapes / 2}, {{10, 0}, 10, 0}};
    for (const Case& k : cases) {
        Reset();
        CCircle* c = Circle({0, 0}, 10);
        probe.Select({c});
        probe.Grip(c, 1, {10, 0}, 8);
        ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::EllipseIzing));
        probe.Point(k.click.x, k.click.y);
        auto circles = All<CCircle>(ENTITY_CIRCLE);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_DOUBLE_EQ(circles[0]->m_dRadius, 10.0);
        EXPECT_DOUBLE_EQ(circles[0]->m_dRadius2, k.r2);
        EXPECT_NEAR(circles[0]->m_dAngle, k.angle, 1e-12);
    }
    // The centre itself is refused.
    Reset();
    CCircle* c = Circle({0, 0}, 10);
    probe.Select({c});
    probe.Grip(c, 1, {10, 0}, 8);
    probe.Point(0, 0);
    EXPECT_EQ(probe.IsDragging(), 1);
    // The same pointer is still on the page, so the circle was not replaced by an equal copy.
    EXPECT_EQ(All<CCircle>(ENTITY_CIRCLE).front(), c);
}

TEST_F(SelectShapes, ArcIzingMakesACounterClockwiseArcAndRefusesOneDirection)
{
    CCircle* c = Circle({0, 0}, 10);
    probe.Select({c});
    probe.Grip(c, 1, {10, 0}, 7);
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::ArcIzing));
    // The first click fixes the start direction and the second the end direction. Refusing (20, 0)
    // does not discard the first click, so the next one can still finish the arc.
    probe.Point(10, 0);
    probe.Point(20, 0);   // the same direction
    EXPECT_EQ(probe.IsDragging(), 1);
    EXPECT_EQ(All<CArc>(ENTITY_ARC).size(), 0u);
    // Only the direction of the click matters. The point is 3 away from the centre, yet the arc
    // keeps the radius 10 and sweeps from 0 to pi/2.
    probe.Point(0, 3);
    auto arcs = All<CArc>(ENTITY_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_TRUE(All<CCircle>(ENTITY_CIRCLE).empty());
    EXPECT_NEAR(arcs[0]->m_dStartAngle, 0.0, 1e-12);
    EXPECT_NEAR(arcs[0]->m_dSweepAngle, kPiShapes / 2, 1e-12);
    EXPECT_DOUBLE_EQ(arcs[0]->m_dRadius, 10.0);
    EXPECT_EQ(probe.GetSelectionCount(), 1);
    EXPECT_EQ(probe.IsDragging(), 0);
}

TEST_F(SelectShapes, ArcEditsKeepTheirFixedPoints)
{
    shapes.SetView(&view);
    shapes.SetDataContainer(page);
    // A quarter arc from (10, 0) to (0, 10).
    CArc* a = Arc({0, 0}, 10, 0, kPiShapes / 2);
    shapes.Select({a});
    // Grabbed at its start: the end stays, the start follows the click.
    ASSERT_EQ(shapes.Work(M::CentralAngleChange, a, 1, {10, 0}, {0, -5}), 1);
    auto arcs = All<CArc>(ENTITY_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    // The click (0, -5) lies in the direction 3/2 pi. From there counter-clockwise to the fixed
    // end at pi/2, one turn on at 5/2 pi, the sweep is pi.
    EXPECT_NEAR(arcs[0]->m_dStartAngle, 1.5 * kPiShapes, 1e-9);
    EXPECT_NEAR(arcs[0]->m_dSweepAngle, kPiShapes, 1e-9);

    Reset();
    CArc* b = Arc({0, 0}, 10, 0, kPiShapes / 2);
    shapes.Select({b});
    // Route change through a point farther out: both ends stay.
    ASSERT_EQ(shapes.Work(M::RouteChange, b, 2, {0, 10}, {2, 2}), 1);
    arcs = All<CArc>(ENTITY_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    const CArc& r = *arcs[0];
    auto at = [&](double t) {
        return CDoublePoint(r.m_ptCenter.x + r.m_dRadius * std::cos(t), r.m_ptCenter.y + r.m_dRadius * std::sin(t));
    };
    const CDoublePoint s = at(r.m_dStartAngle), e = at(r.m_dStartAngle + r.m_dSweepAngle);
    // Either end may be the start of the new arc. The point (2, 2) lies on the other side of the
    // chord from the old arc, so the arc now bends the other way and its ends can change places.
    const bool ends = (std::hypot(s.x - 10, s.y) < 1e-9 && std::hypot(e.x, e.y - 10) < 1e-9) ||
                      (std::hypot(e.x - 10, e.y) < 1e-9 && std::hypot(s.x, s.y - 10) < 1e-9);
    EXPECT_TRUE(ends);
    EXPECT_NEAR(std::hypot(2 - r.m_ptCenter.x, 2 - r.m_ptCenter.y), r.m_dRadius, 1e-9);

    // Three points on one line: refused, the page keeps the arc.
    Reset();
    CArc* c = Arc({0, 0}, 10, 0, kPiShapes / 2);
    shapes.Select({c});
    // The ends lie on the line x + y = 10 and so does (5, 5). No circle passes through three such
    // points, so the edit returns 0.
    EXPECT_EQ(shapes.Work(M::RouteChange, c, 2, {0, 10}, {5, 5}), 0);
    EXPECT_EQ(All<CArc>(ENTITY_ARC).front(), c);
}

// ---- connect lines, OR branches, leaders ----

TEST_F(SelectShapes, ConnectLineEndKeepsTheAxisAndRefusesZeroLength)
{
    shapes.SetView(&view);
    shapes.SetDataContainer(page);
    auto* line = Add(new CElecLine);
    line->m_ptStart = CDoublePoint(0, 0);
    line->m_ptEnd = CDoublePoint(20, 0);
    line->m_bHorizontal = 1;
    shapes.Select({line});
    std::size_t mark = view.m_sent.size();
    // A horizontal line takes only X from the click, so (0, 5) becomes (0, 0), which is the start
    // point. The line would have no length, and the edit warns and adds nothing.
    EXPECT_EQ(shapes.Work(M::ConnectLineCornerPoint, line, 1, {20, 0}, {0, 5}), 0);
    EXPECT_EQ(Warnings(mark), 1);
    EXPECT_EQ(Adds(mark), 0);
    mark = view.m_sent.size();
    EXPECT_EQ(shapes.Work(M::ConnectLineCornerPoint, line, 1, {20, 0}, {35, 5}), 1);
    auto lines = All<CElecLine>(ENTITY_ELECLINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_ptStart, CDoublePoint(0, 0));
    // The click was (35, 5), but the line keeps its height, so Y stays 0.
    EXPECT_EQ(lines[0]->m_ptEnd, CDoublePoint(35, 0));
    EXPECT_EQ(Commits(mark), 1);
}

TEST_F(SelectShapes, OrVertexMovesWithItsNeighbours)
{
    shapes.SetView(&view);
    shapes.SetDataContainer(page);
    auto* branch = Add(new COR);
    branch->m_nCount = 3;
    branch->m_Points[0] = CDoublePoint(0, 0);
    branch->m_Points[1] = CDoublePoint(10, 0);
    branch->m_Points[2] = CDoublePoint(10, -10);
    shapes.Select({branch});
    // Made before Work so that the orientation can be stored in it, since Work would otherwise
    // create a band without it.
    shapes.m_pRubberBand = new CRubberBand(0, CPoint(0, 0), &branch->m_Points[1], &view);
    shapes.m_pRubberBand->m_nOROrientation = 1;
    std::size_t mark = view.m_sent.size();
    // The vertex would land at the height of the third point, and the upright leg between them
    // would shrink to nothing.
    EXPECT_EQ(shapes.Work(M::OrCornerPoint, branch, 1, {10, 0}, {15, -10}), 0);   // at Q2's height
    EXPECT_EQ(Warnings(mark), 1);
    shapes.m_pRubberBand->m_nOROrientation = 1;
    EXPECT_EQ(shapes.Work(M::OrCornerPoint, branch, 1, {10, 0}, {15, 3}), 1);
    auto ors = All<COR>(ENTITY_OR);
    ASSERT_EQ(ors.size(), 1u);
    // Both legs stay parallel to the axes: the first point takes the new height 3 and keeps its X,
    // and the third takes the new X 15 and keeps its height.
    EXPECT_EQ(ors[0]->m_Points[0], CDoublePoint(0, 3));
    EXPECT_EQ(ors[0]->m_Points[1], CDoublePoint(15, 3));
    EXPECT_EQ(ors[0]->m_Points[2], CDoublePoint(15, -10));
}

TEST_F(SelectShapes, LeaderVertexMovesItsTextAndAlignsWithShift)
{
    shapes.SetView(&view);
    shapes.SetDataContainer(page);
    auto* leader = Add(new CArrow);
    leader->m_ptStart = CDoublePoint(0, 0);
    leader->m_nCount = 1;
    // The array must hold as many points as m_nCount says.
    leader->m_pPoints = new CDoublePoint[1]{CDoublePoint(10, 10)};
    leader->m_Text.m_ptOrigin = CDoublePoint(12, 10);
    shapes.Select({leader});
    CDoublePoint anchor(0, 0);
    shapes.m_pRubberBand = new CRubberBand(0, CPoint(0, 0), &anchor, &view);
    shapes.m_pRubberBand->m_nArrowEdit = 2;
    shapes.m_pRubberBand->m_nArrowVertex = 0;
    shapes.m_pRubberBand->m_bOrtho = 1;
    shapes.m_pRubberBand->m_ptWorld[0] = CDoublePoint(0, 0);
    // Seen from (0, 0) the click is 2 across and 20 up, so the smaller X gives way and the vertex
    // lands on (0, 20).
    EXPECT_EQ(shapes.Work(M::LeaderCornerPoint, leader, 22, {10, 10}, {2, 20}), 1);
    auto leaders = All<CArrow>(ENTITY_ARROW);
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0]->m_pPoints[0], CDoublePoint(0, 20));   // a vertical leg
    // The text moves by the same shift as the vertex, (-10, 10), which takes it from (12, 10) to
    // (2, 20). That this equals the click is a coincidence of the numbers.
    EXPECT_EQ(leaders[0]->m_Text.m_ptOrigin, CDoublePoint(2, 20));
}

TEST_F(SelectShapes, LeaderAlignmentPutsEveryLastVertexOnTheClickedX)
{
    shapes.SetView(&view);
    shapes.SetDataContainer(page);
    std::vector<CArrow*> made;
    for (int i = 0; i < 2; ++i) {
        auto* leader = Add(new CArrow);
        leader->m_ptStart = CDoublePoint(0, i * 10.0);
        leader->m_nCount = 1;
        leader->m_pPoints = new CDoublePoint[1]{CDoublePoint(10 + i * 5.0, 5 + i * 10.0)};
        leader->m_Text.m_ptOrigin = leader->m_pPoints[0];
        made.push_back(leader);
    }
    shapes.Select({made[0], made[1]});
    // Only X is taken from the click. The vertices (10, 5) and (15, 15) move by 30 and 25 to reach
    // X = 40 and keep their own heights, and each text moves with its vertex.
    EXPECT_EQ(shapes.Work(M::LeaderAlignment, made[0], 22, {10, 5}, {40, 0}), 1);
    auto leaders = All<CArrow>(ENTITY_ARROW);
    ASSERT_EQ(leaders.size(), 2u);
    EXPECT_EQ(leaders[0]->m_pPoints[0], CDoublePoint(40, 5));
    EXPECT_EQ(leaders[1]->m_pPoints[0], CDoublePoint(40, 15));
    EXPECT_EQ(leaders[1]->m_Text.m_ptOrigin, CDoublePoint(40, 15));
    EXPECT_EQ(shapes.GetSelectionCount(), 2);
}

// ---- option areas and frames ----

TEST_F(SelectShapes, OptionAreaCornerFollowsAcrossItsOppositeCorner)
{
    shapes.SetView(&view);
    shapes.SetDataContainer(page);
    auto* area = Add(new COption);
    area->m_rcArea = CDoubleRect(0, 0, 20, 10);
    shapes.Select({area});
    // Names the corner that follows the click, which leaves (0, 0) as the fixed one.
    shapes.SetMovingCorner({20, 10});
    const std::size_t mark = view.m_sent.size();
    ASSERT_EQ(shapes.Work(M::OptionAreaSizeChange, area, 1, {20, 10}, {-5, -5}), 1);
    auto areas = All<COption>(ENTITY_OPTION);
    ASSERT_EQ(areas.size(), 1u);
    CDoubleRect r = areas[0]->m_rcArea;
    // Works on a copy, so the test does not depend on the order in which the edit stores the
    // corners after crossing the fixed one.
    r.NormalizeRect();
    EXPECT_EQ(CDoublePoint(r.x1, r.y1), CDoublePoint(-5, -5));
    EXPECT_EQ(CDoublePoint(r.x2, r.y2), CDoublePoint(0, 0));
    bool refreshed = false;
    for (std::size_t i = mark; i < view.m_sent.size(); ++i) {
        refreshed |= view.m_sent[i].message == WM_COMMAND && view.m_sent[i].wParam == VC_REFRESH_OPTION_AREAS;
    }
    EXPECT_TRUE(refreshed);
}

TEST_F(SelectShapes, BalloonFramesAreNormalisedLikeFramedTexts)
{
    shapes.SetView(&view);
    shapes.SetDataContainer(page);
    auto* balloon = Add(new CFlow);
    balloon->m_rcFrame = CDoubleRect(0, 0, 20, 10);
    shapes.Select({balloon});
    // The right edge dragged past the left one.
    ASSERT_EQ(shapes.Work(M::BalloonResize, balloon, 19, {20, 5}, {-10, 5}), 1);
    auto flows = All<CFlow>(ENTITY_FLOW);
    ASSERT_EQ(flows.size(), 1u);
    // Read without normalising first, unlike the option area, so the edit itself has to swap the
    // edges: the right one went from 20 to -10, past the left one at 0.
    EXPECT_DOUBLE_EQ(flows[0]->m_rcFrame.x1, -10.0);
    EXPECT_DOUBLE_EQ(flows[0]->m_rcFrame.x2, 0.0);
    // A frame of no width is refused and the page kept.
    Reset();
    auto* other = Add(new CFlow);
    other->m_rcFrame = CDoubleRect(0, 0, 20, 10);
    shapes.Select({other});
    // Here the left edge is dragged to X = 20, where the right edge already is, so the width would
    // be 0.
    EXPECT_EQ(shapes.Work(M::BalloonResize, other, 21, {0, 5}, {20, 7}), 0);
    EXPECT_EQ(All<CFlow>(ENTITY_FLOW).front(), other);
}

}   // namespace
