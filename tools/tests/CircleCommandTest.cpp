// The circle and arc commands through the command manager: refusals, typed
// radius and diameter, two points and a radius, the centre bounds, the
// counter-clockwise arcs, sectors, painted circles and the offset copies.

#include "tools/tests/ArcToolTestKit.h"

#include "tools/PDArcCircle.h"

namespace {

// Runs the circle and arc commands by clicks and typed values on the shared arc fixture. The tests
// follow the number of points held, the preview mode and the warnings up to the entity that is
// added. With the offset setting on, a finished shape leads to a further step that takes an offset
// and a quantity, or is left by a click.
class CircleCommands : public ArcToolFixture {};

// Gives null for an entity that is not a circle, so the callers check the same entity with
// IsCircle first.
const CCircle* AsCircle(const CEntity* e)
{
    return dynamic_cast<const CCircle*>(e);
}

} // namespace

TEST_F(CircleCommands, CentreCircleRefusesItsCentreAndTakesARadiusOrADiameter)
{
    Begin(3, 0);
    EXPECT_EQ(frame.LastPrompt(), L"[ Center circle ] Specify a center point.");
    Click(10, 10);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 18);
    Click(10, 10);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_NE(Band(), nullptr);
    EXPECT_EQ(bar.m_fields[0].label, L"Radius");
    Type(5);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsCircle(Added()[0], {10, 10}, 5));
    EXPECT_EQ(AsCircle(Added()[0])->m_bPaint, 0);
    EXPECT_EQ(PointCount(), 0);

    // Space switches to the diameter and back again.
    Begin(3, 0);
    // Typed y counts downwards, so -30 puts the centre at y 30. The later 10 is read as a diameter
    // and gives radius 5.
    Type(20, -30);
    EXPECT_EQ(PointCount(), 1);
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(bar.m_fields[0].label, L"Diameter");
    Type(10);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsCircle(Added()[0], {20, 30}, 5));
}

TEST_F(CircleCommands, TwoPointCircleLiesOnItsDiameter)
{
    TheProgramSettings().params.paintCircle = 1;
    Begin(3, 1);
    Click(0, 0);
    EXPECT_EQ(Band()->m_nMode, 19);
    CString status;
    // (0, 0) and (6, 8) are 10 apart, so the status shows radius 5 before the second click, and
    // the circle is centred on the midpoint (3, 4).
    CDoublePoint pointer(6, 8);
    CPDFuncManager::GetStatusText(status, &pointer);
    EXPECT_EQ(status, FormatRadiusStatus(5.0));
    Click(0, 0);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    Click(6, 8);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsCircle(Added()[0], {3, 4}, 5));
    EXPECT_EQ(AsCircle(Added()[0])->m_bPaint, 1);
}

TEST_F(CircleCommands, OffsetCopiesSkipRadiiNotAboveZeroAndCloseTheStep)
{
    auto& s = TheProgramSettings();
    s.config.offsetInput = 1;
    s.params.paintCircle = 1;
    CPDFunc* f = Begin(3, 0);
    Click(50, 50);
    Click(55, 50);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(frame.LastPrompt(), L"[ Center circle ] Input an offset value, and the number of times to repeat.");
    EXPECT_EQ(f->WantsSnap(), 0);
    EXPECT_EQ(f->GetCursorShape(), 0);
    // Starting from radius 5, the copies would have radii 3, 1 and -1. The last makes no circle,
    // although the command's radius still counts down to it.
    Type(-2, 3);
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 3u);
    EXPECT_TRUE(IsCircle(added[1], {50, 50}, 3));
    EXPECT_TRUE(IsCircle(added[2], {50, 50}, 1));
    EXPECT_EQ(AsCircle(added[2])->m_bPaint, 1);
    EXPECT_EQ(Commits(), (std::vector<int>{0, 0}));
    // The skipped copy is the one whose commit would have carried the closing 1, so the step has
    // to be closed by a separate message.
    EXPECT_EQ(CloseUndoCount(), 1);
    EXPECT_DOUBLE_EQ(f->m_radius, -1.0);
    EXPECT_EQ(PointCount(), 0);

    // Growing copies close the step with the last one; a click leaves the
    // offset step without copies.
    view.m_sent.clear();
    Click(100, 100);
    Click(100, 110);
    // Radius 10 grows to 15 and 20. The last copy exists, so its commit closes the step and no
    // separate message is sent.
    Type(5, 2);
    EXPECT_EQ(Commits(), (std::vector<int>{0, 1}));
    EXPECT_EQ(CloseUndoCount(), 0);
    EXPECT_TRUE(IsCircle(Added().back(), {100, 100}, 20));
    const size_t before = Added().size();
    Click(0, 0);
    Click(10, 0);
    Click(200, 200);
    EXPECT_EQ(PointCount(), 0);
    // The one new entity is the circle of radius 10 itself; the third click made no copies.
    EXPECT_EQ(Added().size(), before + 1);
}

TEST_F(CircleCommands, ThreePointCircleRefusesLinesAndFarCentresSilently)
{
    Begin(3, 2);
    Click(0, 0);
    Click(10, 0);
    EXPECT_EQ(Band()->m_nMode, 20);
    EXPECT_EQ(frame.LastPrompt(), L"[ 3 Point/2 Point R Circle ] Specify the  3 point or input a radius.");
    Click(10, 0);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    // Three points on one line have no circle. Unlike a repeated point this gives no warning: the
    // count stays at 1 and the two points remain.
    Click(20, 0);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    EXPECT_NE(Band(), nullptr);
    Click(5, 5);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsCircle(Added()[0], {5, 0}, 5));

    // The circumcentre's x may go to 100,000,000 but only to -10,000,000.
    struct Case {
        // The first two points put the centre at y 5, and its x is close to half of thirdX. So
        // -1e8 gives about -5e7, beyond the lower bound, while 1e8 gives about 5e7, inside the
        // upper one.
        double thirdX;
        bool accepted;
    } cases[] = {{-1e8, false}, {1e8, true}};
    for (const Case& c : cases) {
        Begin(3, 2);
        Click(0, 0);
        Click(0, 10);
        Click(c.thirdX, 5);
        EXPECT_EQ(Added().size(), c.accepted ? 1u : 0u) << c.thirdX;
        EXPECT_EQ(PointCount(), c.accepted ? 0 : 2) << c.thirdX;
    }
}

TEST_F(CircleCommands, TwoPointsAndATypedRadiusBeepWhenTooSmall)
{
    struct Case {
        double r;
        // The points are 10 apart, so the radius must be at least 5. At 5 the centre is the
        // midpoint; at 13 it lies sqrt(169 - 25) = 12 away from it.
        CDoublePoint centre;
    } cases[] = {{5, {5, 0}}, {13, {5, 12}}};
    Begin(3, 2);
    Click(0, 0);
    Click(10, 0);
    // Two centres fit a larger radius. The band's third point holds the pointer position and picks
    // the side, so the test sets it by hand.
    Band()->m_ptWorld[2] = CDoublePoint(5, 3);
    const int beeps = kvtools::ToolBeepCount();
    Type(4);
    EXPECT_EQ(kvtools::ToolBeepCount(), beeps + 1);
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(PointCount(), 2);
    for (const Case& c : cases) {
        Begin(3, 2);
        Click(0, 0);
        Click(10, 0);
        Band()->m_ptWorld[2] = CDoublePoint(5, 3);
        Type(c.r);
        ASSERT_EQ(Added().size(), 1u);
        EXPECT_TRUE(IsCircle(Added()[0], c.centre, c.r)) << c.r;
        EXPECT_EQ(PointCount(), 0);
    }
    // The pointer on the other side puts the centre there.
    Begin(3, 2);
    Click(0, 0);
    Click(10, 0);
    Band()->m_ptWorld[2] = CDoublePoint(5, -3);
    Type(13);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsCircle(Added()[0], {5, -12}, 13));
}

TEST_F(CircleCommands, ThreePointCircleBackStepsToTheLinePreview)
{
    CPDFunc* f = Begin(3, 2);
    Click(0, 0);
    Click(10, 0);
    // The first step back leaves one point and the plain line band. Cancel then drops that point
    // and the band, after which a step back returns 0 because nothing is left to undo.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(Band()->m_nMode, 0);
    EXPECT_EQ(Band()->m_nCount, 1);
    EXPECT_EQ(f->Cancel(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(CircleCommands, CentreArcRunsCounterClockwise)
{
    Begin(3, 3);
    Click(100, 100);
    Click(110, 100);
    EXPECT_EQ(Band()->m_nMode, 21);
    // The third click gives a direction only: it is 5 from the centre, yet the arc keeps radius
    // 10. Straight down from a start at angle 0 is three quarters of a turn counter-clockwise.
    Click(100, 95);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsArc(Added()[0], {100, 100}, 10, 0, 3 * M_PI / 2));

    // A typed central angle turns the start point about the centre.
    Begin(3, 3);
    Type(100, -100);
    // The second typed pair is relative to the centre and puts the start at (110, 100).
    Type(10, 0);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(bar.m_fields[0].label, L"Central Angle");
    Type(0);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    // The end lies at -90 degrees, but the arc still runs counter-clockwise, so it sweeps 270
    // degrees and equals the clicked one above.
    Type(-90);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsArc(Added()[0], {100, 100}, 10, 0, 3 * M_PI / 2));
}

TEST_F(CircleCommands, ThreePointArcIsTheSameInEitherOrder)
{
    const CDoublePoint orders[2][3] = {{{100, 100}, {101, 101}, {102, 100}}, {{102, 100}, {101, 101}, {100, 100}}};
    for (const auto& o : orders) {
        Begin(3, 4);
        for (const CDoublePoint& p : o) {
            Click(p.x, p.y);
        }
        ASSERT_EQ(Added().size(), 1u);
        EXPECT_TRUE(IsArc(Added()[0], {101, 100}, 1, 0, M_PI));
    }
    Begin(3, 4);
    Click(0, 0);
    Click(10, 10);
    Click(20, 20);
    // Here points on one line do give a warning, unlike in the three-point circle, and the first
    // two points are kept.
    EXPECT_EQ(Warnings(IDS_ARC_NO_EFFECT), 1);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(Band()->m_nMode, 22);
}

TEST_F(CircleCommands, SectorsAddTheArcWithItsRadiusLinesAsOneStep)
{
    auto& s = TheProgramSettings();
    s.params.arcfan = 1;
    s.config.offsetInput = 1;
    CPDFunc* f = Begin(3, 3);
    Click(100, 100);
    Click(110, 100);
    Click(100, 120);
    std::vector<CEntity*> added = Added();
    // One arc and two radius lines of two entries each. The click at (100, 120) again gives just
    // the direction, so the second line ends on the arc at (100, 110).
    ASSERT_EQ(added.size(), 5u);
    EXPECT_TRUE(IsArc(added[0], {100, 100}, 10, 0, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 1, {100, 100}, {110, 100}));
    EXPECT_TRUE(IsSegment(added, 3, {100, 100}, {100, 110}));
    EXPECT_EQ(Commits(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(f->m_sweepAngle, M_PI / 2);

    // Each offset copy is a sector too; all of them one step.
    view.m_sent.clear();
    // The copies have radii 15 and 20. The list still includes the first sector, so the second
    // copy starts at index 10 and its last line at 13; the messages were cleared, so the commits
    // are those of the copies.
    Type(5, 2);
    added = Added();
    ASSERT_EQ(added.size(), 15u);
    EXPECT_TRUE(IsArc(added[10], {100, 100}, 20, 0, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 13, {100, 100}, {100, 120}));
    EXPECT_EQ(CommitCount(), 1);
    EXPECT_EQ(Commits().back(), 1);

    // Without ARCFAN the arc goes alone.
    s.params.arcfan = 0;
    s.config.offsetInput = 0;
    Begin(3, 4);
    Click(100, 100);
    Click(101, 101);
    Click(102, 100);
    EXPECT_EQ(Added().size(), 1u);
}
