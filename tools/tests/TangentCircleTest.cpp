// The tangent circles through the command manager, on elements placed on
// the page: worked examples of each element pair, the radius by a click,
// the same element refused, three lines and three circles, and Back.

#include "tools/tests/ArcToolTestKit.h"

#include "outside/entcore/PlLine.h"
#include "tools/PDArcTouch.h"

namespace {

// Places lines, circles and a polyline on a page and drives the tangent circle commands over them
// by clicks and typed values. With two elements the order is first element, radius, second
// element, position; with three there is no radius, only three picks and the position. PointCount
// grows with each accepted step, stays put when one is refused and falls to 0 once a circle is
// made. The band's m_nMode follows what has been picked so far, so it shows whether the command
// took an element as a line or a circle.
class TangentCircles : public ArcToolFixture {
protected:
    CCircle* AddPageCircle(CDoublePoint c, double r)
    {
        auto* e = new CCircle;
        e->m_ptCenter = c;
        e->m_dRadius = r;
        e->m_dRadius2 = r;
        return AddPageEntity(e);
    }
    // Null when the active tool is of another kind, so it may be dereferenced only while one of
    // these commands is running.
    CPDArcTouchBase* Touch() const { return dynamic_cast<CPDArcTouchBase*>(CPDFuncManager::GetActiveTool()); }
};

} // namespace

// The lines cross at the origin, so a circle of radius 5 fits into each quadrant with its centre 5
// from both axes. The position only chooses the quadrant: (3, 4) gives (5, 5) and (-3, 4) gives
// (-5, 5).
TEST_F(TangentCircles, TwoLinesTakeTheAngleOfThePosition)
{
    AddPageSegment({-50, 0}, {100, 0});
    AddPageSegment({0, -50}, {0, 100});
    const struct {
        CDoublePoint position, centre;
    } cases[] = {{{3, 4}, {5, 5}}, {{-3, 4}, {-5, 5}}};
    for (const auto& c : cases) {
        Begin(3, 7);
        EXPECT_EQ(frame.LastPrompt(), L"[ 2 Elements Adjacency Circle ] Specify a line, a circle, or an arc.");
        Click(20, 0);
        EXPECT_EQ(view.Count(VM_INFO_TEXT, 24142), 1);
        EXPECT_EQ(Band()->m_nMode, 28);
        EXPECT_EQ(bar.m_fields[0].label, L"Radius");
        Type(5);
        EXPECT_EQ(PointCount(), 2);
        Click(0, 20);
        EXPECT_EQ(Band()->m_nMode, 30);
        Click(c.position.x, c.position.y);
        const std::vector<CEntity*> added = Added();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_TRUE(IsCircle(added[0], c.centre, 5));
        EXPECT_EQ(PointCount(), 0);
        // The new circle has to go before the next pass, which expects exactly one added entity,
        // and the sent messages are cleared so that the count of 1 holds again.
        ClearPage();
        AddPageSegment({-50, 0}, {100, 0});
        AddPageSegment({0, -50}, {0, 100});
        view.m_sent.clear();
    }
}

// A circle of radius 10 touching both from outside has its centre 20 from each of theirs. They are
// 30 apart, so it lies at x 115 and sqrt(20 * 20 - 15 * 15) = 13.2288 above or below y 100, on the
// side of the clicked position.
TEST_F(TangentCircles, TwoCirclesTouchedOutsideOnThePositionsSide)
{
    AddPageCircle({100, 100}, 10);
    AddPageCircle({130, 100}, 10);
    const struct {
        double y, centreY;
    } cases[] = {{105, 113.2288}, {95, 86.7712}};
    for (const auto& c : cases) {
        Begin(3, 7);
        Click(100, 110);
        EXPECT_EQ(view.Count(VM_INFO_TEXT, 24141), 1);
        EXPECT_EQ(Band()->m_nMode, 29);
        Type(10);
        Click(130, 110);
        EXPECT_EQ(Band()->m_nMode, 32);
        Click(115, c.y);
        ASSERT_EQ(Added().size(), 1u);
        EXPECT_TRUE(IsCircle(Added()[0], {115, c.centreY}, 10));
        ClearPage();
        AddPageCircle({100, 100}, 10);
        AddPageCircle({130, 100}, 10);
        view.m_sent.clear();
    }
}

TEST_F(TangentCircles, CircleAndLineChoiceFollowsTheLinesDirection)
{
    // The line drawn to the right gives the left circle, drawn to the left
    // the right one; below the line there is none.
    const struct {
        CDoublePoint from, to;
        CDoublePoint position;
        bool found;
        double centreX;
    } cases[] = {
        {{0, 50}, {100, 50}, {40, 62}, true, 37.351},
        {{100, 50}, {0, 50}, {40, 62}, true, 62.649},
        {{0, 50}, {100, 50}, {40, 38}, false, 0},
    };
    for (const auto& c : cases) {
        ClearPage();
        AddPageSegment(c.from, c.to);
        AddPageCircle({50, 80}, 10);
        Begin(3, 7);
        Click(20, 50);
        Type(12);
        Click(50, 90);
        EXPECT_EQ(Band()->m_nMode, 31);
        Click(c.position.x, c.position.y);
        if (c.found) {
            ASSERT_EQ(Added().size(), 1u);
            EXPECT_TRUE(IsCircle(Added()[0], {c.centreX, 62}, 12, -1.0, 1e-3));
        } else {
            EXPECT_TRUE(Added().empty());
            EXPECT_EQ(Warnings(IDS_ARC_NO_EFFECT), 1);
            // The failed position is not counted, so the two elements and the radius are kept.
            EXPECT_EQ(PointCount(), 3);
        }
        view.m_sent.clear();
    }
}

// The radius is half the distance from the click to the first element. For the line that is the
// perpendicular distance, 4 / 2 = 2, not the distance to the picked point. For the circle the pick
// matters: (200, 105) measures from the near side at x 205, (210 - 205) / 2 = 2.5, and (195, 100)
// from the far side, (210 - 195) / 2 = 7.5.
TEST_F(TangentCircles, RadiusByAClickTouchesTheFirstElementThere)
{
    AddPageSegment({0, 50}, {100, 50});
    AddPageCircle({200, 100}, 5);
    const struct {
        CDoublePoint pick, click;
        double radius;
    } cases[] = {{{20, 50}, {23, 54}, 2}, {{200, 105}, {210, 100}, 2.5}, {{195, 100}, {210, 100}, 7.5}};
    for (const auto& c : cases) {
        Begin(3, 7);
        Click(c.pick.x, c.pick.y);
        EXPECT_EQ(Touch()->GetSnapFilter(), 0);
        Click(c.click.x, c.click.y);
        EXPECT_EQ(PointCount(), 2);
        EXPECT_NEAR(Touch()->m_dTangentRadius, c.radius, 1e-9);
        EXPECT_NEAR(Band()->m_dCircleRadius, c.radius, 1e-9);
    }
    // A click on the line itself gives no radius.
    Begin(3, 7);
    Click(20, 50);
    Click(30, 50);
    EXPECT_EQ(PointCount(), 1);
    Type(-1);
    EXPECT_EQ(PointCount(), 1);
}

// What counts as the same element is the segment, not the entity. The polyline has two segments,
// from (200, 50) to (300, 50) and on to (300, 150): a second click on the first is refused, one on
// the other is accepted. The circle then sits in their corner, 5 from each, at (295, 55).
TEST_F(TangentCircles, TheSameElementIsRefusedButAnotherPolylineSegmentIsNot)
{
    AddPageSegment({0, 50}, {100, 50});
    auto* pl = new CPlLine;
    pl->m_ptStart = CDoublePoint(200, 50);
    pl->m_nCount = 2;
    pl->m_pPoints = new CDoublePoint[2]{CDoublePoint(300, 50), CDoublePoint(300, 150)};
    AddPageEntity(pl);

    Begin(3, 7);
    Click(20, 50);
    Type(5);
    Click(30, 50);
    EXPECT_EQ(Warnings(IDS_ARC_SAME_ELEMENT), 1);
    EXPECT_EQ(view.CountMessage(VM_FLASH_ENTITY), 1);
    EXPECT_EQ(PointCount(), 2);

    Begin(3, 7);
    Click(250, 50);
    Type(5);
    Click(260, 50);
    EXPECT_EQ(Warnings(IDS_ARC_SAME_ELEMENT), 1);
    Click(300, 100);
    EXPECT_EQ(PointCount(), 3);
    Click(290, 60);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsCircle(Added()[0], {295, 55}, 5));
}

// Back drops only the second element: the first one and the typed radius stay, so the count goes
// from 3 to 2 and the mode returns to 29, as after picking a circle first. Cancel drops
// everything, including the band.
TEST_F(TangentCircles, BackFromThePositionPicksTheSecondElementAgain)
{
    AddPageCircle({100, 100}, 10);
    AddPageSegment({0, 50}, {300, 50});
    const double paintBefore = TheProgramSettings().params.polygonOuter;
    Begin(3, 7);
    Click(100, 110);
    Type(5);
    Click(20, 50);
    EXPECT_EQ(Band()->m_nMode, 31);
    Touch()->OnKeyDown(32, 0);
    EXPECT_EQ(TheProgramSettings().params.polygonOuter, paintBefore);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(Band()->m_nMode, 29);
    Click(40, 50);
    EXPECT_EQ(PointCount(), 3);
    EXPECT_EQ(Touch()->Cancel(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Band(), nullptr);
}

// The lines x = 50, y = 50 and x + y = 110 enclose a right triangle with legs of 10. Its inscribed
// radius is (10 + 10 - sqrt(200)) / 2, about 2.93, and the position (52, 52) lies inside it.
TEST_F(TangentCircles, ThreeLinesGiveTheInscribedCircle)
{
    AddPageSegment({50, 50}, {200, 50});
    AddPageSegment({50, 50}, {50, 200});
    AddPageSegment({110, 0}, {0, 110});
    Begin(3, 8);
    EXPECT_EQ(frame.LastPrompt(), L"[ 3 Line Adjacency Circle ] Specify the  1 line.");
    Click(100, 50);
    Click(120, 50);
    EXPECT_EQ(Warnings(IDS_ARC_SAME_ELEMENT), 1);
    EXPECT_EQ(PointCount(), 1);
    Click(50, 100);
    EXPECT_EQ(Band()->m_nMode, 34);
    Click(70, 40);
    EXPECT_EQ(Band()->m_nMode, 35);
    EXPECT_EQ(frame.LastPrompt(), L"[ 3 Line Adjacency Circle ] Specify a position.");
    Click(52, 52);
    ASSERT_EQ(Added().size(), 1u);
    const double r = (20.0 - std::sqrt(200.0)) / 2.0;
    EXPECT_TRUE(IsCircle(Added()[0], {50 + r, 50 + r}, r));
}

// The centres form an equilateral triangle of side 4, whose middle is h / 3 above the base and 4 /
// sqrt(3) from each corner. Taking off the circles' radius of 1 leaves about 1.31 for the circle
// that touches all three from outside.
TEST_F(TangentCircles, ThreeCirclesGiveTheNearestTouchingCircle)
{
    const double h = 2.0 * std::sqrt(3.0);
    AddPageCircle({100, 100}, 1);
    AddPageCircle({104, 100}, 1);
    AddPageCircle({102, 100 + h}, 1);
    Begin(3, 9);
    Click(100, 101);
    Click(101, 100);
    EXPECT_EQ(Warnings(IDS_ARC_SAME_ELEMENT), 1);
    Click(104, 101);
    EXPECT_EQ(Band()->m_nMode, 33);
    Click(102, 101 + h);
    EXPECT_EQ(Band()->m_nMode, 36);
    // Back from the position gives up only the third circle, so it has to be picked again before
    // the position.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(Band()->m_nMode, 33);
    Click(102, 101 + h);
    Click(102, 100 + h / 3.0);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsCircle(Added()[0], {102, 100 + h / 3.0}, 4.0 / std::sqrt(3.0) - 1.0));
}
