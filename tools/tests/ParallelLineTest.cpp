// The parallel, orthogonal and tangent lines: picking the line or the
// circles, the typed offset and its side, the end as a foot, the tangent
// chosen by the pick sides, and the refusals.

#include "tools/tests/ToolTestKit.h"

#include "outside/entcore/Circle.h"
#include "platform/gdi/RecordingDC.h"
#include "tools/PDLineParallel.h"

namespace {

// Drives the parallel, orthogonal and tangent commands, begun with the second argument 5, 6 and 7,
// through clicks, typed values and back steps. Each test puts geometry on the page first, because
// the first pick needs something to hit. The band's mode number tells which step the command has
// reached, and the point count tells what a refusal or back step kept. A finished line arrives as
// two entities, a pen move to the start followed by the line to the end.
class ParallelLines : public ToolFixture {};

// Both radii get the same value, so the tests can check a tangent point by its distance r from the
// centre. The circle is allocated here and handed to AddPageEntity.
CCircle* NewTestCircle(CDoublePoint centre, double r)
{
    auto* c = new CCircle;
    c->m_ptCenter = centre;
    c->m_dRadius = r;
    c->m_dRadius2 = r;
    return c;
}

} // namespace

TEST_F(ParallelLines, ParallelToAPickedLineEndsAtTheFoot)
{
    AddPageSegment({0, 0}, {100, 0});
    Begin(1, 5);
    EXPECT_EQ(frame.LastPrompt(), L"[ Parallel lines ] Specify an object line segment.");
    EXPECT_EQ(CPDFuncManager::WantsSnap(), 0) << "no element snap while the line is picked";
    Click(50, 0);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 3);
    EXPECT_EQ(CPDFuncManager::GetSnapFilter(), 4177);
    Click(10, 20);
    EXPECT_EQ(Band()->m_nMode, 4);
    EXPECT_EQ(Band()->m_nCount, 2);
    EXPECT_EQ(frame.LastPrompt(), L"[ Parallel lines ] Specify an end point.");
    // Repeating the start makes a zero-length line: it is refused with a warning, and both points
    // stay, so the next click can still finish the line.
    Click(10, 20);
    EXPECT_EQ(Warnings(24128), 1);
    EXPECT_EQ(PointCount(), 2);
    // The parallel runs along y=20, so (50,70) drops to the foot (50,20).
    Click(50, 70);
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_TRUE(IsSegment(added, 0, {10, 20}, {50, 20}));
    EXPECT_EQ(view.CountMessage(VM_ADD_ENTITIES), 1);
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(ParallelLines, NothingLineLikeAtThePickIsRefused)
{
    AddPageSegment({0, 0}, {100, 0});
    Begin(1, 5);
    // The click is 60 units above the segment, too far to pick it, so no point is stored and no
    // band is created.
    Click(50, 60);
    EXPECT_EQ(Warnings(25412), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Band(), nullptr);
}

TEST_F(ParallelLines, TypedOffsetPutsTheStartOnTheOffsetLine)
{
    // A unit factor of 1 lets typed lengths be compared directly with page coordinates.
    TheCommandViewState().unitFactor = 1.0;
    struct Case {
        CDoublePoint a, b;  // the picked line
        CDoublePoint pick;
        double offset;
        CDoublePoint click, start;
    };
    // The start is the foot of the click on the offset line. In the slanted case, 10√2 to the side
    // of greater x turns y=x into y=x-20, and the foot of (0,100) on it is (60,40).
    const Case cases[] = {
        {{0, 0}, {0, 100}, {0, 50}, 5, {30, 40}, {5, 40}},     // vertical: greater x
        {{0, 0}, {0, 100}, {0, 50}, -5, {30, 40}, {-5, 40}},
        {{0, 0}, {100, 0}, {50, 0}, 5, {30, 40}, {30, -5}},    // horizontal: below
        {{0, 0}, {100, 100}, {50, 50}, std::sqrt(2.0) * 10, {0, 100}, {60, 40}},  // slanted: the side of greater x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Removes the previous case's line, which could otherwise be picked instead.
        ClearPage();
        AddPageSegment(c.a, c.b);
        Begin(1, 5);
        Click(c.pick.x, c.pick.y);
        // Toggled after the line is picked but before the start, which is when the single offset
        // field is offered.
        CPDFuncManager::ToggleInputMode();
        EXPECT_EQ(bar.m_fields[0].label, L"Offset");
        EXPECT_EQ(bar.m_fieldCount, 1);
        Type(c.offset);
        EXPECT_EQ(Band()->m_nMode, 5);
        Click(c.click.x, c.click.y);
        ASSERT_EQ(PointCount(), 2);
        // Point 0 is the pick on the object line, so the start is point 1.
        const CDoublePoint start = CPDFuncManager::GetActiveTool()->m_points[1];
        EXPECT_NEAR(start.x, c.start.x, 1e-9);
        EXPECT_NEAR(start.y, c.start.y, 1e-9);
        // The command still waits for an end point; cancelling lets the next case begin afresh.
        CPDFuncManager::Cancel();
    }
}

TEST_F(ParallelLines, BackStepsOverTheOffsetAndThePoints)
{
    TheCommandViewState().unitFactor = 1.0;
    AddPageSegment({0, 0}, {0, 100});
    auto* f = dynamic_cast<CPDLineParallel*>(Begin(1, 5));
    ASSERT_NE(f, nullptr);
    Click(0, 50);
    CPDFuncManager::ToggleInputMode();
    Type(5);
    Click(30, 40);
    // Steps are undone in reverse order: the start point, the typed offset, then the picked line.
    // A fourth call finds nothing and returns 0.
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 1) << "the end step goes, the offset stays";
    EXPECT_EQ(f->m_bOffsetMode, 1);
    EXPECT_EQ(Band()->m_nMode, 5);
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(f->m_bOffsetMode, 0) << "then the offset";
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(Band()->m_nMode, 3);
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(ParallelLines, TypedLengthRunsTowardsTheFootOfThePointer)
{
    TheCommandViewState().unitFactor = 1.0;
    AddPageSegment({0, 0}, {100, 0});
    Begin(1, 5);
    Click(50, 0);
    Click(50, 20);
    EXPECT_EQ(bar.m_fields[0].label, L"Length");
    // The pointer's foot lies left of the start.
    CRecordingDC dc;
    const CPoint pointer = BandClientOf(CDoublePoint(10, 60));
    // Tracking moves the band without a click. The world position is converted back from the
    // client point, so both arguments describe the same place.
    Band()->Track(&dc, pointer, BandWorldOf(pointer));
    EXPECT_NEAR(Band()->m_ptFoot.x, 10.0, 1e-6);
    EXPECT_EQ(CPDFuncManager::GetCursorShape(), 5);
    // The start is (50,20) and the tracked foot (10,20), so the typed 30 runs towards smaller x
    // and ends at (20,20).
    Type(30);
    EXPECT_TRUE(IsSegment(Added(), 0, {50, 20}, {20, 20}));
}

TEST_F(ParallelLines, OrthogonalLineIsPerpendicularAndTakesNoOffset)
{
    AddPageSegment({0, 0}, {100, 0});
    auto* f = dynamic_cast<CPDLineParallel*>(Begin(1, 6));
    ASSERT_NE(f, nullptr);
    Click(50, 0);
    EXPECT_EQ(Band()->m_nMode, 6);
    // Comparing sines accepts angles a whole turn apart: -π/2 and 3π/2 both give -1.
    EXPECT_NEAR(std::sin(f->m_lineAngle), std::sin(3 * M_PI / 2), 1e-9);
    EXPECT_EQ(frame.LastPrompt(), L"[ Orthogonal lines ] Specify a starting point.");
    // Space offers no offset: a typed pair is the start point.
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(bar.m_fields[0].label, L"Starting point X:");
    EXPECT_EQ(f->m_bOffsetMode, 0);
    Click(10, 20);
    EXPECT_EQ(Band()->m_nMode, 7);
    // The line through (10,20) is vertical, so the end is the foot (10,70) and the x of the click
    // is ignored.
    Click(50, 70);
    EXPECT_TRUE(IsSegment(Added(), 0, {10, 20}, {10, 70}));
}

TEST_F(ParallelLines, EndStraightAcrossFromTheStartGivesNoLine)
{
    AddPageSegment({0, 0}, {100, 0});
    Begin(1, 5);
    Click(50, 0);
    Click(10, 20);
    Click(10, 70);  // its foot on the parallel is the start itself
    EXPECT_EQ(Warnings(24128), 1);
    EXPECT_TRUE(Added().empty());
    // Both points are kept, so another end can be clicked without picking the line again.
    EXPECT_EQ(PointCount(), 2);
}

TEST_F(ParallelLines, TangentFromAPointChoosesTheSideOfThePick)
{
    AddPageEntity(NewTestCircle({0, 0}, 10));
    for (double side : {10.0, -10.0}) {
        SCOPED_TRACE(side);
        Begin(1, 7);
        EXPECT_EQ(frame.LastPrompt(), L"[ Tangent line ] Specify the  1 point or select a circle or an arc");
        Click(0, side);
        ASSERT_NE(Band(), nullptr);
        EXPECT_EQ(Band()->m_nMode, 8);
        EXPECT_EQ(view.Count(VM_INFO_TEXT, 24141), 1);
        Click(30, 0);
        const std::vector<CEntity*> added = Added();
        ASSERT_EQ(added.size(), 2u);
        // Seen from (30,0), the circle is touched at x = 10²/30 ≈ 3.33 and y ≈ ±9.43; the sign of
        // the first pick decides between the two.
        const CDoublePoint t = static_cast<CMovePen*>(added[0])->m_Point;
        EXPECT_NEAR(std::hypot(t.x, t.y), 10.0, 1e-6) << "starts on the circle";
        // The product is positive when both have the same sign, so one check serves both passes.
        EXPECT_GT(t.y * side, 0.0) << "on the picked half";
        EXPECT_TRUE(IsSegment(added, 0, t, {30, 0}));
    }
}

TEST_F(ParallelLines, TangentOfTwoCirclesOuterOrCrossing)
{
    AddPageEntity(NewTestCircle({0, 0}, 10));
    AddPageEntity(NewTestCircle({50, 0}, 10));
    Begin(1, 7);
    Click(0, 10);
    // Both picks lie on the upper halves, which selects the tangent along y=10.
    Click(50, 10);
    EXPECT_TRUE(IsSegment(Added(), 0, {0, 10}, {50, 10})) << "upper outer tangent";

    Begin(1, 7);
    Click(0, 10);
    // Picks on opposite halves select the tangent that passes between the centres at (25,0). It
    // touches near (4,9.17) and (46,-9.17).
    Click(50, -10);
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 2u);
    const CDoublePoint a = static_cast<CMovePen*>(added[0])->m_Point;
    const CDoublePoint b = static_cast<CLine*>(added[1])->m_Point;
    EXPECT_GT(a.y, 0.0);
    EXPECT_LT(b.y, 0.0) << "the crossing tangent";
    EXPECT_NEAR(std::hypot(a.x, a.y), 10.0, 1e-6);
    EXPECT_NEAR(std::hypot(b.x - 50, b.y), 10.0, 1e-6);
}

TEST_F(ParallelLines, TangentRefusesTheSameCircleAndAPointInside)
{
    AddPageEntity(NewTestCircle({0, 0}, 10));
    Begin(1, 7);
    Click(0, 10);
    // This is another spot on the circle already picked, and a circle has no tangent with itself.
    Click(10, 0);
    EXPECT_EQ(Warnings(24143), 1);
    EXPECT_EQ(PointCount(), 1) << "the first pick stays";
    ASSERT_EQ(BackStep(), 1);
    // Stepping back must also release the selected circle, not just the point.
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->GetSelectionCount(), 0);

    // A free point inside the circle has no tangent: nothing is made and
    // the command starts over.
    Click(3, 0);
    EXPECT_EQ(Band()->m_nMode, 0);
    // The free point is 3 from the centre, inside the radius of 10. Unlike the refused parallel
    // end, this failure clears the points and the band.
    Click(0, -10);
    EXPECT_EQ(Warnings(24128), 1);
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Band(), nullptr);

    // Two free points make the plain segment.
    Click(20, 20);
    Click(40, 30);
    EXPECT_TRUE(IsSegment(Added(), 0, {20, 20}, {40, 30}));
}
