// The line-segment, two-point, series and parallel dimensions through the
// command manager: the direction lock and the Space cycle, the pitch of a
// non-free placement and CTRL's free one, refusals, and runs started from a
// picked dimension or a new one.

#include "tools/tests/DimensionToolTestKit.h"

#include "commands/SelectMessages.h"
#include "outside/entcore/PlLine.h"
#include "tools/PDMeasureLine.h"
#include "tools/PDMeasureSeries.h"
#include "tools/ToolSupport.h"

namespace {

// Drives the dimension commands of group 5 and checks the measurements they create. A test picks a
// segment or two points, may press Space (key 32) to change the direction, and places the line
// with a last click; the run commands then make one more dimension per click. The direction is
// kept in TheLinearDimensionState, as 0 aligned, 1 horizontal and 2 vertical, and outlasts a
// command, so the number of Space presses needed depends on what was left there. Dimensions gives
// the measurements made since the last Begin, which is why a base from an earlier command is not
// counted.
class LinearDimensions : public DimensionToolFixture {};

} // namespace

// Without CTRL the height goes to the nearest multiple of 100: 249 gives 200, 251 gives 300 and 60
// gives 100. The direction comes from the segment itself, so the mode left at 2 is dropped on the
// pick and Space cannot bring it back.
TEST_F(LinearDimensions, AnExactlyHorizontalSegmentLocksTheDirectionAndSnapsToWholePitches)
{
    AddPageSegment({50, 100}, {250, 100});
    struct Case {
        double clickAbove;
        double height;
    } cases[] = {{249, 200}, {251, 300}, {60, 100}};
    for (const Case& c : cases) {
        TheLinearDimensionState().mode = 2;
        Begin(5, 0);
        EXPECT_EQ(frame.LastPrompt(), L"[ Line-segment dimension ] Specify a line segment.");
        Click(150, 100);
        EXPECT_EQ(Mode(), 0) << "a vertical mode gives way on a horizontal segment";
        ASSERT_NE(Band(), nullptr);
        EXPECT_EQ(Band()->m_nMode, 37);
        EXPECT_EQ(frame.LastPrompt(),
                  L"[ Line-segment dimension ] It can arrange in the specified position by using the [CTRL] key "
                  L"together.");
        Key(32);
        EXPECT_EQ(Mode(), 0) << "Space does nothing on a locked segment";
        Click(120, 100 + c.clickAbove);
        const std::vector<CMeasurement*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u) << c.clickAbove;
        const CMeasurement* m = dims[0];
        EXPECT_EQ(m->m_nKind, 1);
        EXPECT_DOUBLE_EQ(m->m_dHeight, c.height);
        // The click's x of 120 has no effect: the line is centred between the measured points at
        // 150, and the text sits 10 beyond it.
        EXPECT_TRUE(IsNear(m->m_ptMid, 150, 100 + c.height));
        EXPECT_TRUE(IsNear(m->m_ptPos, 150, 100 + c.height));
        EXPECT_TRUE(IsNear(m->m_Text.m_ptOrigin, 150, 100 + c.height + 10));
        EXPECT_EQ(ValueOf(m), L"200");
        EXPECT_EQ(m->m_Text.m_nPosiV, 2);
        EXPECT_EQ(m->m_bFree, 0);
        ASSERT_EQ(m->m_nPointCount, 2);
        EXPECT_TRUE(IsNear(m->m_pPoints[0], 50, 100));
        EXPECT_TRUE(IsNear(m->m_pPoints[1], 250, 100));
        EXPECT_EQ(Mode(), 1) << "the mode stays horizontal for the next dimension";
        EXPECT_EQ(PointCount(), 0);
        EXPECT_EQ(Band(), nullptr);
        // The page still lists the dimension, as its newest entry. It is taken out before it is
        // deleted, so that the list keeps no dangling pointer and the next round again finds only
        // the segment.
        page->m_pList->RemoveTail();
        delete m;
    }
}

// The segment spans 60 across and 80 up, so its own length is 100. Each direction therefore has a
// different value, and a wrong mode cannot pass unnoticed.
TEST_F(LinearDimensions, SpaceCyclesAnObliqueSegmentThroughAlignedHorizontalAndVertical)
{
    AddPageSegment({100, 100}, {160, 180});
    struct Case {
        CDoublePoint place;
        int kind;
        const wchar_t* value;
    } cases[] = {{{250, 100}, 0, L"100"}, {{130, 290}, 1, L"60"}, {{290, 140}, 2, L"80"}};
    Begin(5, 0);
    for (int i = 0; i < 3; ++i) {
        Click(130, 140);
        ASSERT_EQ(PointCount(), 1);
        // Round i starts from mode 0 and presses Space i times, so the mode equals the round's
        // number.
        for (int k = 0; k < i; ++k) {
            Key(32);
        }
        EXPECT_EQ(Mode(), i);
        CString status;
        CPDFuncManager::GetStatusText(status, nullptr);
        Click(cases[i].place.x, cases[i].place.y);
        // Begin was called once for all three rounds, so the list grows by one each time.
        ASSERT_EQ(Dimensions().size(), static_cast<size_t>(i + 1));
        const CMeasurement* m = Dimensions().back();
        EXPECT_EQ(m->m_nKind, cases[i].kind);
        EXPECT_EQ(ValueOf(m), cases[i].value);
        // Back to the aligned mode for the next pick.
        TheLinearDimensionState().mode = 0;
    }
}

// The click at 137 is 87 above the points and would round to 100; with CTRL held the line goes
// through the click. m_bFree stays 0 even so, because CTRL changes only this one placement.
TEST_F(LinearDimensions, CtrlPlacesTheLineThroughTheClickAndTheStatusShowsTheHeight)
{
    Begin(5, 1);
    EXPECT_EQ(frame.LastPrompt(), L"[ Dimension between 2 points ] Specify the  1 point.");
    Click(100, 50);
    Click(100, 50);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    EXPECT_EQ(PointCount(), 1);
    Click(200, 50);
    EXPECT_EQ(PointCount(), 2);
    CString status;
    CPDFuncManager::GetStatusText(status, nullptr);
    EXPECT_EQ(std::wstring(status), L"Between 2 points Distance:100.00 / Height:0.00");
    Hold(VK_CONTROL, true);
    Click(150, 137);
    Hold(VK_CONTROL, false);
    ASSERT_EQ(Dimensions().size(), 1u);
    const CMeasurement* m = Dimensions()[0];
    EXPECT_DOUBLE_EQ(m->m_dHeight, 87.0);
    EXPECT_TRUE(IsNear(m->m_ptMid, 150, 137));
    EXPECT_EQ(m->m_bFree, 0);
}

// For a horizontal dimension only the click's y counts. At 100 the line would run between the
// points at y 50 and 150, so it is refused, although the click lies well to the right of both. The
// points stay, and another place can be tried at once.
TEST_F(LinearDimensions, APlacementBetweenThePointsIsRefusedAndTheCommandKeepsItsPoints)
{
    Begin(5, 1);
    Click(100, 50);
    Click(200, 150);
    Key(32);   // horizontal
    EXPECT_EQ(Mode(), 1);
    Click(300, 100);
    EXPECT_EQ(Warnings(IDS_DIM_UNSUITABLE), 1);
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_EQ(PointCount(), 2);
    // Back drops the second point and shows the line from the first again.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 1);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 0);
    // This step drops the first point and still reports 1; the next finds nothing left and reports
    // 0.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(LinearDimensions, NothingPickedNamesTheLine)
{
    Begin(5, 0);
    Click(150, 150);
    EXPECT_EQ(Warnings(IDS_DIM_SELECT_LINE), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Band(), nullptr);
}

// The pitch is applied first, from the clicked points: 140 is 90 above y 50, which rounds to 100
// and puts the line at 150. Only then do the points move up to the element at y 80, leaving a
// height of 70. In the opposite order the 60 from y 80 would round to 100 and put the line at 180.
TEST_F(LinearDimensions, WithTheCrossingCorrectionTheMeasuredPointsMoveToACrossingElement)
{
    TheProgramSettings().dimension.cutline = 1;
    AddPageSegment({50, 80}, {250, 80});
    Begin(5, 1);
    Click(100, 50);
    Click(200, 50);
    Key(32);
    Click(150, 140);
    const std::vector<CMeasurement*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    const CMeasurement* m = dims[0];
    EXPECT_EQ(m->m_nKind, 1);
    EXPECT_TRUE(IsNear(m->m_pPoints[0], 100, 80));
    EXPECT_TRUE(IsNear(m->m_pPoints[1], 200, 80));
    EXPECT_TRUE(IsNear(m->m_ptMid, 150, 150)) << "the line stays where the pitch put it";
    EXPECT_DOUBLE_EQ(m->m_dHeight, 70.0) << "measured again from the moved points";
    EXPECT_EQ(m->m_bFree, 0);
    EXPECT_EQ(ValueOf(m), L"100");
}

// The pick at (150, 120) lies on the second segment, from (150, 50) to (150, 200), so the value is
// 150 and the direction vertical. The placement is 120 to the right and rounds to 100, which gives
// x 250.
TEST_F(LinearDimensions, APolylineGivesItsSegmentNearestThePick)
{
    auto* poly = new CPlLine;
    const CDoublePoint more[2] = {CDoublePoint(150, 50), CDoublePoint(150, 200)};
    poly->SetPoints(CDoublePoint(50, 50), more, 2);
    AddPageEntity(poly);
    TheLinearDimensionState().mode = 1;
    Begin(5, 0);
    Click(150, 120);
    ASSERT_EQ(PointCount(), 1);
    EXPECT_EQ(Mode(), 0) << "a horizontal mode gives way on a vertical segment";
    EXPECT_EQ(frame.LastPrompt(),
              L"[ Line-segment dimension ] It can arrange in the specified position by using the [CTRL] key "
              L"together.");
    Click(270, 130);
    ASSERT_EQ(Dimensions().size(), 1u);
    EXPECT_EQ(Dimensions()[0]->m_nKind, 2);
    EXPECT_EQ(ValueOf(Dimensions()[0]), L"150");
    EXPECT_DOUBLE_EQ(Dimensions()[0]->m_ptMid.x, 250.0);
    EXPECT_DOUBLE_EQ(Dimensions()[0]->m_Text.m_dAngle, 90.0);
}

// A horizontal dimension from (100, 50) to (200, 50) with its line at y 150.
class DimensionRuns : public LinearDimensions {
protected:
    // One Space makes the dimension horizontal only if the mode was 0 before. The function returns
    // a value, so it cannot use ASSERT; it returns null on failure and leaves the ASSERT to its
    // callers.
    CMeasurement* MakeBase()
    {
        Begin(5, 1);
        Click(100, 50);
        Click(200, 50);
        Key(32);
        Click(150, 150);
        EXPECT_EQ(Dimensions().size(), 1u);
        return Dimensions().empty() ? nullptr : Dimensions()[0];
    }
};

// The pick at x 110 is nearer the end at 100, so the run goes on from there and away from the
// base: 100 to 40, then 40 to 10. Each end becomes the next start, and all the lines stay at the
// base's y of 150.
TEST_F(DimensionRuns, ASeriesFromAPickedDimensionGoesOnFromTheEndNextToThePick)
{
    ASSERT_NE(MakeBase(), nullptr);
    Begin(5, 2);
    EXPECT_EQ(frame.LastPrompt(),
              L"[ Continuous series dimensions ] Dimension specified criteria, please specify one or the second "
              L"goal.");
    EXPECT_EQ(CPDFuncManager::GetSnapFilter(), 128);
    Click(110, 150);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 69);
    EXPECT_EQ(CPDFuncManager::HasInput(), 1);
    EXPECT_EQ(frame.LastPrompt(), L"[ Continuous series dimensions ] Specify a position.");
    Click(40, 50);
    Click(10, 50);
    const std::vector<CMeasurement*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_TRUE(IsNear(dims[0]->m_pPoints[0], 100, 50));
    EXPECT_TRUE(IsNear(dims[0]->m_pPoints[1], 40, 50));
    EXPECT_EQ(ValueOf(dims[0]), L"60");
    EXPECT_TRUE(IsNear(dims[1]->m_pPoints[0], 40, 50));
    EXPECT_TRUE(IsNear(dims[1]->m_pPoints[1], 10, 50));
    for (const CMeasurement* m : dims) {
        EXPECT_EQ(m->m_nKind, 1);
        EXPECT_DOUBLE_EQ(m->m_ptMid.y, 150.0) << "one dimension line";
    }
    // Back leaves the run; the dimensions stay.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(CPDFuncManager::HasInput(), 0);
    EXPECT_EQ(Dimensions().size(), 2u);
}

// The run's point moves on only when a click lies ahead of it. The click at 150 measures back from
// 200 and leaves 200 in place, so 260 is measured from 200 too; 260 lies ahead and becomes the
// start for 300.
TEST_F(DimensionRuns, ANearSideClickInASeriesLeavesTheNextStartingFromTheSamePoint)
{
    Begin(5, 2);
    Click(100, 50);
    Click(200, 50);
    Key(32);
    Click(150, 150);
    ASSERT_EQ(Dimensions().size(), 1u);
    Click(150, 50);   // back towards 100: the near side of the run's point 200
    Click(260, 50);
    Click(300, 50);   // ahead: the run goes on from 260
    const std::vector<CMeasurement*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 4u);
    EXPECT_TRUE(IsNear(dims[1]->m_pPoints[0], 200, 50));
    EXPECT_TRUE(IsNear(dims[1]->m_pPoints[1], 150, 50));
    EXPECT_TRUE(IsNear(dims[2]->m_pPoints[0], 200, 50)) << "the ends were not exchanged";
    EXPECT_TRUE(IsNear(dims[2]->m_pPoints[1], 260, 50));
    EXPECT_TRUE(IsNear(dims[3]->m_pPoints[0], 260, 50));
    EXPECT_TRUE(IsNear(dims[3]->m_pPoints[1], 300, 50));
}

// The pick is the same as in the series, but here the end away from it, at 200, stays fixed for
// the whole run. The lines must not cover each other, so each is set 50 further out than the last:
// 150 for the base, then 200 and 250.
TEST_F(DimensionRuns, AParallelRunKeepsTheFarEndAndStacksOnePitchFurtherOut)
{
    ASSERT_NE(MakeBase(), nullptr);
    Begin(5, 3);
    Click(110, 150);
    Click(40, 50);
    Click(10, 50);
    const std::vector<CMeasurement*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_TRUE(IsNear(dims[0]->m_pPoints[0], 200, 50));
    EXPECT_TRUE(IsNear(dims[0]->m_pPoints[1], 40, 50));
    EXPECT_EQ(ValueOf(dims[0]), L"160");
    EXPECT_DOUBLE_EQ(dims[0]->m_ptMid.y, 200.0);
    EXPECT_TRUE(IsNear(dims[1]->m_pPoints[0], 200, 50));
    EXPECT_TRUE(IsNear(dims[1]->m_pPoints[1], 10, 50));
    EXPECT_DOUBLE_EQ(dims[1]->m_ptMid.y, 250.0);
}

TEST_F(DimensionRuns, ARunStartsFromANewTwoPointDimensionAndRefusesADiameterAsItsBase)
{
    Begin(5, 2);
    Click(100, 50);
    Click(200, 50);
    Key(32);
    Click(150, 150);
    ASSERT_EQ(Dimensions().size(), 1u);
    // Placing the new dimension leads straight into the run, without a second pick.
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 69);
    Click(260, 50);
    ASSERT_EQ(Dimensions().size(), 2u);
    EXPECT_TRUE(IsNear(Dimensions()[1]->m_pPoints[0], 200, 50));
    EXPECT_TRUE(IsNear(Dimensions()[1]->m_pPoints[1], 260, 50));
    // Cancel leaves the run, then there is nothing left to cancel.
    ASSERT_NE(CPDFuncManager::GetActiveTool(), nullptr);
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->Cancel(), 1);
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->Cancel(), 0);

    // A diameter made by its own command is no base of a run.
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(300, 200);
    circle->m_dRadius = circle->m_dRadius2 = 40;
    AddPageEntity(circle);
    Begin(5, 4);
    Click(340, 200);
    Click(300, 290);
    ASSERT_EQ(Dimensions().size(), 1u);
    EXPECT_EQ(Dimensions()[0]->m_nKind, 3);
    Begin(5, 3);
    // This point is 60 from the centre of a circle of radius 40, so the pick misses the circle and
    // meets the diameter dimension.
    Click(300, 260);
    EXPECT_EQ(Warnings(IDS_DIM_BAD_BASE), 1);
    EXPECT_EQ(Band(), nullptr);
}

// In the dimension's frame the measuring axis points up and its height axis to the left, so a line
// at x 50 is at a height of +50 from points at x 100. Were m_dAngle ignored, the points (100, 150)
// and (100, 230) would be no horizontal distance apart, and the value would be 0 instead of 80.
TEST_F(DimensionRuns, ARotatedHorizontalDimensionContinuesInItsOwnFrame)
{
    // A horizontal dimension turned a quarter: it measures upwards, its line
    // 50 to the left of the points.
    auto* base = new CMeasurement;
    base->m_nKind = 1;
    base->m_dAngle = 90.0;
    const CDoublePoint pts[2] = {CDoublePoint(100, 50), CDoublePoint(100, 150)};
    base->SetPoints(pts, 2);
    base->m_dHeight = 50;
    base->m_ptMid = base->m_ptPos = CDoublePoint(50, 100);
    base->m_Text.SetPoint(CDoublePoint(40, 100));
    base->m_Text.m_dAngle = 90.0;
    AddPageEntity(base);

    Begin(5, 2);
    Click(50, 145);   // near the upper end: the run goes on from there
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 69);
    Click(100, 230);
    const std::vector<CMeasurement*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    const CMeasurement* m = dims[0];
    EXPECT_EQ(m->m_nKind, 1);
    EXPECT_DOUBLE_EQ(m->m_dAngle, 90.0);
    EXPECT_EQ(m->m_bWork, 0);
    // The tolerance of 1e-3 leaves room for the rounding that comes with turning points into the
    // frame and back.
    EXPECT_TRUE(IsNear(m->m_pPoints[0], 100, 150, 1e-3));
    EXPECT_TRUE(IsNear(m->m_pPoints[1], 100, 230, 1e-3));
    // Half-way between y 150 and 230 is 190, while x stays at the base line's 50.
    EXPECT_TRUE(IsNear(m->m_ptMid, 50, 190, 1e-3)) << "on the base's dimension line, half-way";
    EXPECT_TRUE(IsNear(m->m_ptPos, 50, 190, 1e-3));
    EXPECT_NEAR(m->m_dHeight, 50.0, 1e-3);
    EXPECT_EQ(ValueOf(m), L"80");
    // The run goes on from the new end.
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 69);
}
