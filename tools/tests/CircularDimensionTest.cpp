// The diameter, radius and angle dimensions through the command manager: the
// choices that outlive a command, the text angle and display modes, angles
// from an arc or two lines (reflex ones too), the inside and outside text,
// and the refusals.

#include "tools/tests/DimensionToolTestKit.h"

#include "outside/entcore/Arc.h"
#include "tools/ArcToolSupport.h"

namespace {

// Drives the diameter, radius and angle commands with simulated clicks and keys, then checks the
// measurement each one adds. A test puts entities on the page, begins a command, picks an object,
// looks at the preview band, and places the text with a last click. Results are read through
// Last(). The diameter or radius choice and the display mode live in static state, so they pass
// from one command to the next within a test, while the base fixture resets them between tests.
class CircularDimensions : public DimensionToolFixture {
protected:
    void AddCircle(CDoublePoint c, double r)
    {
        auto* circle = new CCircle;
        circle->m_ptCenter = c;
        // CCircle stands for ellipses too, so both radii get the same value to make a true circle.
        circle->m_dRadius = circle->m_dRadius2 = r;
        AddPageEntity(circle);
    }
    // Gives the newest dimension, or null when none was added, so tests assert on it before the
    // first use.
    const CMeasurement* Last() const { return Dimensions().empty() ? nullptr : Dimensions().back(); }
};

} // namespace

TEST_F(CircularDimensions, DiameterOrRadiusAndTheDisplayModeCarryOverToTheNextCommand)
{
    AddCircle({200, 150}, 50);
    Begin(5, 4);
    EXPECT_EQ(frame.LastPrompt(), L"[ Diameter/Radius ] Specify an object circle or an arc.");
    // This point lies about 149 from the centre, far off the outline of radius 50, so the pick is
    // refused and the command goes on waiting for a circle.
    Click(100, 40);
    EXPECT_EQ(Warnings(IDS_DIM_PICK_CIRCLE_AGAIN), 1);
    Click(250, 150);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 40);
    EXPECT_DOUBLE_EQ(Band()->m_dRefRadius[0], 50.0);
    CString status;
    CPDFuncManager::GetStatusText(status, nullptr);
    EXPECT_EQ(std::wstring(status), L"Diameter:100.00");
    Click(300, 150);
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->m_nKind, 3);
    EXPECT_EQ(ValueOf(Last()), L"\u03C6100");
    EXPECT_TRUE(IsNear(Last()->m_ptCenter, 200, 150));
    EXPECT_TRUE(IsNear(Last()->m_pPoints[1], 50, 150)) << "x holds the radius";
    EXPECT_EQ(Last()->m_Text.m_nPosiH, 2);
    EXPECT_DOUBLE_EQ(Last()->m_Text.m_dAngle, 0.0);

    // Space: radius; SHIFT+Space: display mode 1; both kept by a new command.
    Click(250, 150);
    Key(32);
    Hold(VK_SHIFT, true);
    Key(32);
    Hold(VK_SHIFT, false);
    // Back drops the picked circle before the command is begun again, so what the next dimension
    // shows can come from the kept choices and not from a pick still in progress.
    CPDFuncManager::Back();
    Begin(5, 4);
    Click(250, 150);
    Click(100, 250);   // outside, up and left
    EXPECT_EQ(Last()->m_nKind, 4);
    EXPECT_EQ(ValueOf(Last()), L"R50");
    EXPECT_EQ(Last()->m_nRadiusMode, 1);
    EXPECT_DOUBLE_EQ(Last()->m_Text.m_dAngle, 0.0);
    EXPECT_EQ(Last()->m_Text.m_nPosiH, 1);
    // Inside the circle the display mode is left out and the text is
    // turned to stay readable.
    Click(250, 150);
    // The offset from the centre is (-20, 20), a distance of about 28, which is inside the radius
    // of 50.
    Click(180, 170);
    EXPECT_EQ(Last()->m_nRadiusMode, 0);
    EXPECT_EQ(Last()->m_Text.m_nPosiH, 1);
    // Worked through: atan2(20, -20) is 135 degrees, half a turn more makes 315, and fmod leaves
    // that as it is because it is below 360.
    const double expected = std::fmod(std::atan2(20.0, -20.0) + M_PI, 2.0 * M_PI) * 57.29577951;
    EXPECT_NEAR(Last()->m_Text.m_dAngle, expected, 1e-6);
    // Straight up from the centre the text is turned, as the select
    // command's value move turns it; straight down lies just past the
    // turning range and reads downwards.
    struct Straight {
        CDoublePoint at;
        double degrees;
        WORD posiH;
    };
    // The upper point lies at 90 degrees and is turned by 180 to 270. The lower one is already at
    // 270 and stays there, so the angles agree and m_nPosiH tells the two apart.
    for (const Straight& k : {Straight{{200, 180}, 270.0, 1}, Straight{{200, 120}, 270.0, 2}}) {
        Click(250, 150);
        Click(k.at.x, k.at.y);
        EXPECT_EQ(Last()->m_Text.m_nPosiH, k.posiH) << k.at.y;
        EXPECT_NEAR(Last()->m_Text.m_dAngle, k.degrees, 1e-4) << k.at.y;
        EXPECT_TRUE(IsNear(Last()->m_ptMid, k.at.x, k.at.y));
    }
}

TEST_F(CircularDimensions, AngleBetweenTwoLinesMeasuresCounterClockwiseFromTheFirst)
{
    AddPageSegment({100, 100}, {250, 100});
    CLine* vertical = AddPageSegment({100, 100}, {100, 250});
    // The order of the picks decides the value: horizontal then vertical sweeps 90 degrees, the
    // reverse sweeps the remaining 270. With angleOuter at 0 the reflex angle has its text inside
    // the arc, with 1 outside.
    struct Case {
        CDoublePoint first;
        CDoublePoint second;
        const wchar_t* value;
        double sweep;
        int angleOuter;
        bool inside;
    } cases[] = {
        {{200, 100}, {100, 200}, L"90\uFF9F", M_PI / 2.0, 0, false},
        {{100, 200}, {200, 100}, L"270\uFF9F", 3.0 * M_PI / 2.0, 0, true},
        {{100, 200}, {200, 100}, L"270\uFF9F", 3.0 * M_PI / 2.0, 1, false},
    };
    for (const Case& c : cases) {
        TheProgramSettings().dimension.angleOuter = c.angleOuter;
        Begin(5, 5);
        EXPECT_EQ(frame.LastPrompt(), L"[ Angle ] Specify an object arc or a line segment.");
        Click(c.first.x, c.first.y);
        EXPECT_EQ(frame.LastPrompt(), L"[ Angle ] Specify another line segment.");
        EXPECT_EQ(CPDFuncManager::GetSnapFilter(), 1);
        ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
        // The first pick is held in a selection list while the second is awaited. The list must be
        // gone and the line's highlight off once both lines are known.
        EXPECT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 2);
        Click(c.second.x, c.second.y);
        EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
        EXPECT_EQ(vertical->m_nSelect, 0);
        ASSERT_NE(Band(), nullptr);
        EXPECT_EQ(Band()->m_nMode, 41);
        // The same point serves all three cases, though it lies in the 90 degree gap and not
        // within the 270 degree sweep. It sets the radius and leaves the measured angle alone.
        Click(160, 160);
        ASSERT_NE(Last(), nullptr);
        const CMeasurement* m = Last();
        EXPECT_EQ(m->m_nKind, 5);
        EXPECT_EQ(ValueOf(m), c.value);
        EXPECT_NEAR(m->m_dSweepAngle, c.sweep, 1e-9);
        EXPECT_TRUE(IsNear(m->m_ptCenter, 100, 100));
        const double r = std::hypot(60.0, 60.0);
        EXPECT_NEAR(m->m_dRadius, r, 1e-9);
        // The radius is about 84.85, so the text sits at about 74.85 inside or 94.85 outside.
        EXPECT_NEAR(m->m_ptMid.Dist(m->m_ptCenter), c.inside ? r - 10 : r + 10, 1e-9);
        EXPECT_EQ(m->m_nPointCount, 0);
        EXPECT_EQ(m->m_pPoints, nullptr);
    }
}

TEST_F(CircularDimensions, ParallelLinesGiveNoAngleAndAnArcGivesItsOwn)
{
    AddPageSegment({50, 50}, {250, 50});
    AddPageSegment({50, 120}, {250, 120});
    Begin(5, 5);
    // The beep count runs on across tests, so it is compared with its value at the start.
    const int beeps = kvdims::DimensionBeepCount();
    Click(350, 250);
    EXPECT_EQ(kvdims::DimensionBeepCount(), beeps + 1);
    Click(150, 50);
    Click(150, 120);
    EXPECT_EQ(Warnings(IDS_DIM_NO_ANGLE), 1);
    // The refused second line leaves the first pick in place, which is why Back still has a step
    // to undo.
    EXPECT_EQ(frame.LastPrompt(), L"[ Angle ] Specify another line segment.");
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->Back(), 1);
    EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);

    ClearPage();
    auto* arc = new CArc;
    arc->m_ptCenter = CDoublePoint(200, 150);
    arc->m_dRadius = arc->m_dRadius2 = 60;
    arc->m_dStartAngle = 0.0;
    arc->m_dSweepAngle = M_PI / 2.0;
    AddPageEntity(arc);
    Begin(5, 5);
    // The point halfway along the arc. One arc gives both sides of the angle, so the band appears
    // after this single pick.
    Click(200 + 60 * std::cos(M_PI / 4.0), 150 + 60 * std::sin(M_PI / 4.0));
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_bPieLines, 1);
    CString status;
    CPDFuncManager::GetStatusText(status, nullptr);
    EXPECT_EQ(std::wstring(status), L"Angle:90.00");
    Click(280, 230);
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->m_nKind, 6);
    EXPECT_EQ(ValueOf(Last()), L"90\uFF9F");
    // Bisector 45 degrees: outside, the text across the radius.
    EXPECT_NEAR(Last()->m_Text.m_dAngle, 315.0, 1e-6);
}
