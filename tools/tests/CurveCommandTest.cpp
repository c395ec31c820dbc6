// The open and closed curves: points collected with the preview following,
// the decide request (double click, Decide), the close setting, typed
// points, Back and the curve entity handed to the view.

#include "tools/tests/ToolTestKit.h"

namespace {

// Runs the open curve, Begin(1, 9), and the closed one, Begin(1, 10), from the first point to the
// finished entity. Each click or typed pair adds a point and moves the preview on: band mode 0 is
// a line from the first point, 13 an open curve and 14 a closed one. A decision needs at least
// three points, hands one CSpLine to the view and clears the points for the next curve. Back
// removes one point at a time, Cancel the whole set.
class CurveCommands : public ToolFixture {};

// The curve handed to the view with message 32804, or null.
CSpLine* AddedCurveOf(const std::vector<CEntity*>& added)
{
    // Any count other than one gives null, so a curve added twice fails the test just as a missing
    // one does.
    return added.size() == 1 ? dynamic_cast<CSpLine*>(added[0]) : nullptr;
}

} // namespace

TEST_F(CurveCommands, DoubleClickAfterTwoClicksMakesACurveOfThreePoints)
{
    Begin(1, 9);
    EXPECT_EQ(frame.LastPrompt(), L"[ Curve ] Specify a starting point.");
    Click(0, 0);
    EXPECT_EQ(Band()->m_nMode, 0);
    EXPECT_EQ(frame.LastPrompt(), L"[ Curve ] Specify the  2 point.");
    // With a single point set, the double click is declined and the command keeps that point.
    EXPECT_EQ(CPDFuncManager::OnDoubleClick(), 0);
    Click(50, 40);
    EXPECT_EQ(Band()->m_nMode, 13);
    EXPECT_EQ(frame.LastPrompt(), L"[ Curve ] Specify the  3 point. (A double click decides it)  ");
    EXPECT_FALSE(Decide()) << "two points never decide";
    // The double click places the third point and decides in the same step.
    DoubleClick(100, 0);
    CSpLine* curve = AddedCurveOf(Added());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->m_ptStart, CDoublePoint(0, 0));
    // The start is stored apart from m_pPoints, so three points give a count of 2.
    ASSERT_EQ(curve->m_nCount, 2);
    EXPECT_EQ(curve->m_pPoints[0], CDoublePoint(50, 40));
    EXPECT_EQ(curve->m_pPoints[1], CDoublePoint(100, 0));
    EXPECT_EQ(curve->m_bOpen, 1);
    ASSERT_EQ(view.CountMessage(VM_ADD_ENTITIES), 1);
    EXPECT_EQ(view.CountMessage(VM_ADD_ENTITY), 0) << "one entity, one step";
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(view.Count(WM_COMMAND, 33900), 1);
    EXPECT_EQ(frame.LastPrompt(), L"[ Curve ] Specify a starting point.");
}

TEST_F(CurveCommands, CloseSettingAndTheClosedCurve)
{
    // Turned on while a curve is in progress: the preview closes at once.
    Begin(1, 9);
    Click(0, 0);
    TheProgramSettings().params.contlClose = 1;
    // The setting is written first, then OnCloseLine makes the running preview take it up. With
    // two or more points, 1 gives mode 14 and 0 gives mode 13.
    CPDFuncManager::OnCloseLine();
    EXPECT_EQ(Band()->m_nMode, 0) << "one point: still a line";
    Click(40, 40);
    EXPECT_EQ(Band()->m_nMode, 14);
    TheProgramSettings().params.contlClose = 0;
    CPDFuncManager::OnCloseLine();
    EXPECT_EQ(Band()->m_nMode, 13);
    TheProgramSettings().params.contlClose = 1;
    CPDFuncManager::OnCloseLine();
    EXPECT_EQ(Band()->m_nMode, 14);
    Click(80, 0);
    ASSERT_TRUE(Decide());
    ASSERT_NE(AddedCurveOf(Added()), nullptr);
    EXPECT_EQ(AddedCurveOf(Added())->m_bOpen, 0);

    // The closed curve closes whatever the setting says.
    TheProgramSettings().params.contlClose = 0;
    Begin(1, 10);
    Click(0, 0);
    Click(40, 40);
    EXPECT_EQ(Band()->m_nMode, 14);
    CPDFuncManager::OnCloseLine();
    EXPECT_EQ(Band()->m_nMode, 14);
    Click(80, 0);
    ASSERT_TRUE(Decide());
    ASSERT_NE(AddedCurveOf(Added()), nullptr);
    EXPECT_EQ(AddedCurveOf(Added())->m_bOpen, 0);
}

TEST_F(CurveCommands, TypedPointsAbsoluteThenRelativeWithSpace)
{
    // A factor of 1 lets typed numbers stand for page units unchanged.
    TheCommandViewState().unitFactor = 1.0;
    CPDFunc* f = Begin(1, 9);
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(f->m_inputMode, 0) << "Space before the first point changes nothing";
    EXPECT_EQ(bar.m_fields[0].label, L"Starting point X:");
    Type(10, 20);
    // Typed Y counts downwards while page Y counts upwards, so 20 is stored as -20.
    EXPECT_EQ(f->m_points[0], CDoublePoint(10, -20));
    EXPECT_EQ(bar.m_fields[0].label, L"Route X:");
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(bar.m_fields[0].label, L"Offset X:");
    // In offset mode the pair is added to the last point: 10 + 10 gives x = 20, and y stays at
    // -20.
    Type(10, 0);
    EXPECT_EQ(f->m_points[1], CDoublePoint(20, -20));
    Type(0, 5);
    EXPECT_EQ(f->m_points[2], CDoublePoint(20, -25)) << "a positive Y moves down";
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(bar.m_fields[0].label, L"Route X:");
}

TEST_F(CurveCommands, BackReturnsThePreviewStepByStep)
{
    Begin(1, 9);
    EXPECT_EQ(BackStep(), 0);
    Click(0, 0);
    Click(30, 30);
    Click(60, 0);
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(Band()->m_nMode, 13);
    // Three points less one leaves two, still enough for the curve preview. The next step back
    // leaves one, and the band returns to a plain line.
    EXPECT_EQ(Band()->m_nCount, 2);
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(Band()->m_nMode, 0) << "a line from the first point";
    EXPECT_EQ(Band()->m_nCount, 1);
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(PointCount(), 0);
    // Cancel drops every point at once.
    Click(0, 0);
    Click(30, 30);
    // Cancel reports 1 when it had points to drop and 0 when nothing was left.
    EXPECT_EQ(CPDFuncManager::Cancel(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(CPDFuncManager::Cancel(), 0);
}

TEST_F(CurveCommands, PointsPastThePreviewsRoomAreRefusedAndTheCurveStillDecides)
{
    Begin(1, 9);
    // Fills the preview to its limit of 255 points. x rises with i, so neighbouring points differ
    // and the last one can be recognised.
    for (int i = 0; i < 255; ++i) {
        Click(i, (i % 3) * 5);
    }
    // Point 256 is refused with a warning, and the points already taken stay usable.
    Click(400, 0);
    EXPECT_EQ(Warnings(25389), 1);
    EXPECT_EQ(PointCount(), 255);
    EXPECT_EQ(Band()->m_nCount, 255);
    ASSERT_TRUE(Decide());
    CSpLine* curve = AddedCurveOf(Added());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->m_nCount, 254);
    // The start takes point 0, so index 253 holds point 254. As 254 % 3 is 2, its y is 10.
    EXPECT_EQ(curve->m_pPoints[253], CDoublePoint(254, (254 % 3) * 5));
}

TEST_F(CurveCommands, PreviewThroughThePointsAndThePointerErasesCleanly)
{
    Begin(1, 9);
    Click(50, 150);
    Click(150, 250);
    Click(250, 150);
    KvBandRaster raster;
    const std::vector<DWORD> before = raster.Pixels();
    Band()->Track(&raster.dc, CPoint(350, 200), BandWorldOf(CPoint(350, 200)));
    // Proves that something was drawn. Without this check the comparison after Erase would also
    // pass for a preview that draws nothing.
    EXPECT_NE(raster.Pixels(), before);
    raster.Keep("curve");
    Band()->Erase(&raster.dc);
    EXPECT_EQ(raster.Pixels(), before);
}
