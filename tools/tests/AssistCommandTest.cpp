// The construction commands: auxiliary points (free, divided, projected,
// crossing), auxiliary lines with their angle, offsets and base-point undo,
// the auxiliary grid, and the division dialog of Insert Division Points.

#include "tools/tests/ToolTestKit.h"

#include "outside/entcore/AssistLine.h"
#include "outside/entcore/IPoint.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/ScriptedUser.h"
#include "render/PaintState.h"
#include "platform/win/UserInput.h"
#include "tools/AssistGridDialog.h"
#include "tools/AssistTools.h"
#include "tools/PDAssistGrid.h"
#include "tools/PDAssistLine.h"
#include "tools/ToolSupport.h"

#include <cwchar>

namespace {

// The commands keep their division count and offset method in the application profile and the line
// angle in a static that CurrentAngle() returns by reference. All three outlive a tool, so SetUp
// and TearDown keep them from leaking between tests.
class AssistCommands : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        RegisterAssistTools();
        TheCommandViewState().unitFactor = 1.0;
        CPDAssistLine::CurrentAngle() = 0.0;
        // When an entry is absent its default, 2 or 0, is remembered, and TearDown then writes
        // that value.
        savedSepnum = app->GetProfileInt(L"ASSIST", L"SEPNUM", 2);
        savedMethod = app->GetProfileInt(L"ASSISTLINE", L"OFSSETMETHOD", 0);
    }
    void TearDown() override
    {
        app->WriteProfileInt(L"ASSIST", L"SEPNUM", savedSepnum);
        app->WriteProfileInt(L"ASSISTLINE", L"OFSSETMETHOD", savedMethod);
        CPDAssistLine::CurrentAngle() = 0.0;
        ToolFixture::TearDown();
    }
    // Picks the auxiliary points out of everything added and keeps the order in which they were
    // added; entities of other types are skipped.
    std::vector<CDoublePoint> AddedPoints() const
    {
        std::vector<CDoublePoint> out;
        for (CEntity* e : Added()) {
            if (auto* p = dynamic_cast<CIPoint*>(e)) {
                out.push_back(p->m_Point);
            }
        }
        return out;
    }
    std::vector<CAssistLine*> AddedLines() const
    {
        std::vector<CAssistLine*> out;
        for (CEntity* e : Added()) {
            if (auto* l = dynamic_cast<CAssistLine*>(e)) {
                out.push_back(l);
            }
        }
        return out;
    }
    // Counts the entities sent to the view by VM_ADD_ENTITIES; steps closed as a group are counted
    // by CommitCount() instead.
    int SingleAdds() const { return view.CountMessage(VM_ADD_ENTITIES); }
    // Null when the active tool is not the auxiliary line, so call it only after Begin(8, 4).
    CPDAssistLine* Line() const { return dynamic_cast<CPDAssistLine*>(CPDFuncManager::GetActiveTool()); }

    KvToolTestApp app;
    UINT savedSepnum = 2;
    UINT savedMethod = 0;
};

// Compares each axis on its own, with the tolerance itself still allowed.
bool Near(const CDoublePoint& p, double x, double y, double t = 1e-9)
{
    return std::fabs(p.x - x) <= t && std::fabs(p.y - y) <= t;
}

} // namespace

TEST_F(AssistCommands, APointAtEveryClick)
{
    Begin(8, 0);
    EXPECT_EQ(frame.LastPrompt(), L"[ Point ] Specify a position.");
    Click(10, 20);
    Click(30, 40);
    const std::vector<CDoublePoint> pts = AddedPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(Near(pts[1], 30, 40));
    EXPECT_EQ(SingleAdds(), 2) << "each point its own undo step";
    // The command holds no point between clicks, so there is nothing to step back from.
    EXPECT_EQ(BackStep(), 0);
}

// A count of n gives n - 1 points, with the ends left out. For 5 over 100 the spacing is 100 / 5 =
// 20, giving 20, 40, 60 and 80. The points arrive in one commit, so one undo removes them
// together.
TEST_F(AssistCommands, DivisionSplitsTheSpanAsOneStep)
{
    struct Case {
        int stored;
        CDoublePoint a, b;
        std::vector<CDoublePoint> want;
    };
    const Case cases[] = {
        {5, {0, 0}, {100, 0}, {{20, 0}, {40, 0}, {60, 0}, {80, 0}}},
        {2, {0, 0}, {100, 0}, {{50, 0}}},
        {300, {0, 0}, {100, 0}, {{50, 0}}},  // out of range counts as 2
        {4, {0, 0}, {0, 40}, {{0, 10}, {0, 20}, {0, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ClearPage();
        app->WriteProfileInt(L"ASSIST", L"SEPNUM", c.stored);
        Begin(8, 1);
        EXPECT_EQ(frame.LastPrompt(), L"[ Division Between 2 Points ] Specify the  1 point.");
        Click(c.a.x, c.a.y);
        ASSERT_NE(Band(), nullptr);
        EXPECT_EQ(Band()->m_nMode, 0);
        Click(c.b.x, c.b.y);
        const std::vector<CDoublePoint> pts = AddedPoints();
        ASSERT_EQ(pts.size(), c.want.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_TRUE(Near(pts[i], c.want[i].x, c.want[i].y, 1e-6)) << i;
        }
        EXPECT_EQ(CommitCount(), 1) << "one undo step";
        EXPECT_EQ(Commits().size(), c.want.size());
        // No point is held afterwards, so the next click begins a new span.
        EXPECT_EQ(PointCount(), 0);
    }
}

TEST_F(AssistCommands, DivisionRefusesTheSamePointAndKeepsTheFirst)
{
    Begin(8, 1);
    Click(10, 10);
    Click(10, 10);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_TRUE(AddedPoints().empty());
    // BackStep returns 1 when it let go of a held point and 0 when none was left.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(AssistCommands, TypedDivisionCountIsKeptOnlyInRange)
{
    struct Case {
        double typed;
        int stored, after;
    };
    // Counts from 2 to 255 are kept after the fraction is cut off, so 7.9 stores 7. Out of that
    // range the stored count stays, as 4 does for 300 and for 1. In the last case the stored 0 is
    // itself out of range, so it ends as 2 after 256 is refused.
    const Case cases[] = {{7.9, 3, 7}, {300, 4, 4}, {1, 4, 4}, {255, 2, 255}, {2, 9, 2}, {256, 0, 2}};
    Begin(8, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        app->WriteProfileInt(L"ASSIST", L"SEPNUM", c.stored);
        Type(c.typed);
        // GetProfileInt returns an unsigned value; the cast lets it be compared with the signed
        // expectation.
        EXPECT_EQ(static_cast<int>(app->GetProfileInt(L"ASSIST", L"SEPNUM", -1)), c.after);
    }
}

TEST_F(AssistCommands, ProjectionFallsOnTheEndlessLineOfTheSegment)
{
    AddPageSegment({0, 0}, {10, 0});
    Begin(8, 2);
    EXPECT_EQ(frame.LastPrompt(), L"[ Right Angle Projection Point ] Specify an object line segment.");
    EXPECT_EQ(CPDFuncManager::WantsSnap(), 0);
    // Nothing lies under this click, so the command warns and keeps waiting for a segment.
    Click(50, 50);
    EXPECT_EQ(Warnings(25412), 1);
    Click(5, 0);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 62);
    // Snapping is off while a segment is picked and on again for the source point, where an exact
    // position matters.
    EXPECT_EQ(CPDFuncManager::WantsSnap(), 1);
    EXPECT_EQ(frame.LastPrompt(), L"[ Right Angle Projection Point ] Specify the point of a projective source.");
    Click(50, 30);
    const std::vector<CDoublePoint> pts = AddedPoints();
    ASSERT_EQ(pts.size(), 1u);
    // The segment ends at x = 10, but the foot of (50, 30) lies at (50, 0) on its extension.
    // Cutting the result off at the segment's end would give (10, 0).
    EXPECT_TRUE(Near(pts[0], 50, 0, 1e-6)) << pts[0].x << ", " << pts[0].y;
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(AssistCommands, CrossingOfTwoSegmentsAndParallelsRefused)
{
    AddPageSegment({0, 0}, {100, 0});
    AddPageSegment({0, 50}, {100, 50});
    // This segment rises at 45 degrees along y = x - 190, so it meets the first one's line y = 0
    // at x = 190. That lies beyond the end of both segments, which shows that their endless lines
    // are crossed.
    AddPageSegment({200, 10}, {210, 20});
    Begin(8, 3);
    EXPECT_EQ(CPDFuncManager::WantsSnap(), 0);
    Click(50, 0);
    EXPECT_EQ(frame.LastPrompt(), L"[ Connection Point ] Specify another line segment.");
    Click(50, 50);
    EXPECT_EQ(Warnings(24595), 1);
    EXPECT_EQ(PointCount(), 1) << "the first segment stays held";
    // A click on nothing gives a different warning from a parallel segment, and it too leaves the
    // first segment held.
    Click(150, 150);
    EXPECT_EQ(Warnings(25412), 1);
    Click(205, 15);
    const std::vector<CDoublePoint> pts = AddedPoints();
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_TRUE(Near(pts[0], 190, 0, 1e-6)) << pts[0].x << ", " << pts[0].y;
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(AssistCommands, DivisionDialogChecksItsRanges)
{
    struct Case {
        const wchar_t* count;
        const wchar_t* angle;
        bool accepted;
    };
    // The accepted ranges are 2 to 255 for the count and -359 to 359 for the angle. Each refused
    // row is one step outside a limit, and the accepted rows sit on the limits.
    const Case cases[] = {
        {L"1", L"0", false}, {L"256", L"0", false}, {L"5", L"360", false},
        {L"5", L"-360", false}, {L"255", L"-359", true}, {L"2", L"359", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.count).GetString() << " " << CString(c.angle).GetString());
        CScriptedUser user;
        bool angleEnabled = false;
        bool stayedOpen = false;
        user.OnDialog(CDivisionDialog::IDD, [&](CDialogDriver& d) {
            angleEnabled = d.IsEnabled(CDivisionDialog::IDC_ANGLE);
            d.SetText(CDivisionDialog::IDC_COUNT, c.count);
            d.SetText(CDivisionDialog::IDC_ANGLE, c.angle);
            d.Click(IDOK);
            // A refused value is named in a message box and the dialog stays.
            stayedOpen = !user.MessageBoxes().empty();
            // The script itself must close a dialog that refused its values. The count and angle
            // passed in then keep their 3 and 10.
            if (stayedOpen) {
                d.Click(IDCANCEL);
            }
        });
        // Queued before the dialog runs, because the message box opens inside the script's click
        // on OK and needs its answer there.
        user.QueueMessageBoxAnswer(IDOK);
        int count = 3, angle = 10;
        const int answer = RunDivisionDialog(nullptr, count, angle, TRUE);
        EXPECT_TRUE(angleEnabled) << "a circle's start angle is offered";
        EXPECT_EQ(answer == IDOK, c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(count, static_cast<int>(std::wcstol(c.count, nullptr, 10)));
            EXPECT_EQ(angle, static_cast<int>(std::wcstol(c.angle, nullptr, 10)));
        } else {
            EXPECT_EQ(count, 3);
            EXPECT_EQ(angle, 10);
        }
    }
    // A line's division has no start angle.
    CScriptedUser user;
    // Starts as true, so the false expected below has to come from the dialog.
    bool angleEnabled = true;
    user.OnDialog(CDivisionDialog::IDD, [&](CDialogDriver& d) {
        angleEnabled = d.IsEnabled(CDivisionDialog::IDC_ANGLE);
        d.Click(IDOK);
    });
    int count = 4, angle = 0;
    EXPECT_EQ(RunDivisionDialog(nullptr, count, angle, FALSE), IDOK);
    EXPECT_FALSE(angleEnabled);
    EXPECT_EQ(count, 4);
}

TEST_F(AssistCommands, PickedLineGivesTheAngle)
{
    struct Case {
        CDoublePoint a, b;
        bool shift;
        double angle;
    };
    // The last row runs from its end (0, 0) to its start (100, 100), which gives 45 degrees. In
    // the second row that direction is 0, and Shift turns it by a quarter, so the new line stands
    // at right angles to the picked one.
    const Case cases[] = {
        // A line's direction runs from its end to its start.
        {{0, 0}, {100, 0}, false, 0.0},  // 179.99999999 folds to 0
        {{100, 0}, {0, 0}, true, 89.9999999951583},
        {{100, 0}, {0, 0}, false, 0.0},
        {{100, 100}, {0, 0}, false, 45.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ClearPage();
        AddPageSegment(c.a, c.b);
        // A value that no row expects, so the angle checked below must come from the pick.
        CPDAssistLine::CurrentAngle() = 33.0;
        Begin(8, 4);
        EXPECT_EQ(PointCount(), 1) << "the command starts at the route";
        // Begin goes straight to the route step; one step back reaches the step in which the
        // reference line is picked.
        EXPECT_EQ(BackStep(), 1);
        EXPECT_EQ(PointCount(), 0);
        EXPECT_EQ(CPDFuncManager::WantsSnap(), 0);
        EXPECT_EQ(frame.LastPrompt().substr(0, 55), L"[ Drawing Auxiliary Line ] Specify a line with an angle");
        // The key has to be down during the click itself, and it is let go at once so that the
        // next row starts without it.
        KvUserSetKeyDown(VK_SHIFT, c.shift ? TRUE : FALSE);
        Click(50, c.a.y == c.b.y ? 0 : 50);
        KvUserSetKeyDown(VK_SHIFT, FALSE);
        EXPECT_EQ(PointCount(), 1);
        EXPECT_NEAR(CPDAssistLine::CurrentAngle(), c.angle, 1e-7);
        ASSERT_NE(Band(), nullptr);
        EXPECT_EQ(Band()->m_nMode, 3);
        EXPECT_NEAR(Band()->m_dLineAngle, c.angle == 0.0 ? 0.0 : c.angle * kDegToRad, 1e-6);
    }
    // The conversion factor is slightly below 180 / pi, so a quarter turn comes out just short of
    // 90. The expected value in the table carries that same trace.
    EXPECT_DOUBLE_EQ(M_PI / 2 * kRadToDeg, 89.9999999951583);
    // A free click keeps the current angle.
    ClearPage();
    CPDAssistLine::CurrentAngle() = 30.0;
    // Here the click finds no line, which is allowed: the command goes on to the route without the
    // warning the other picks give.
    Begin(8, 4);
    BackStep();
    Click(200, 200);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(CPDAssistLine::CurrentAngle(), 30.0);
    EXPECT_EQ(Warnings(25412), 0);
}

TEST_F(AssistCommands, RouteClicksPlaceLinesAndOffsetsRepeatThem)
{
    struct Case {
        double angle;
        int method;
        double quantity;
        std::vector<CDoublePoint> through;
    };
    // Turning 90 degrees into radians with the short factor falls about 4.68e-8 short of pi / 2.
    // Over an offset of 10 that moves the line by -4.68e-7, far more than the 1e-12 allowed below,
    // so the expected points have to include it.
    const double y = std::sin(90.0 * kDegToRad - M_PI / 2) * 10;  // the truncated factor's trace
    // Offsets go to the right of the line's direction: at 0 degrees a step of 10 leads to (0,
    // -10), at 90 degrees to (10, 0) apart from the trace. Under method 1 the quantity is the
    // number of lines, so 3 gives three and 0 gives none. Under method 0 one line appears even
    // with a quantity of 0.
    const Case cases[] = {
        {0.0, 1, 3, {{0, -10}, {0, -20}, {0, -30}}},
        {90.0, 1, 3, {{10, y}, {20, 2 * y}, {30, 3 * y}}},
        {0.0, 0, 0, {{0, -10}}},
        {0.0, 1, 0, {}},
    };
    EXPECT_NEAR(y, -4.68e-7, 1e-9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " method " << c.method << " x" << c.quantity);
        ClearPage();
        app->WriteProfileInt(L"ASSISTLINE", L"OFSSETMETHOD", c.method);
        CPDAssistLine::CurrentAngle() = c.angle;
        Begin(8, 4);
        Click(0, 0);
        ASSERT_EQ(AddedLines().size(), 1u);
        EXPECT_EQ(PointCount(), 2);
        EXPECT_EQ(Line()->OffsetText(), CString(L"0.0"));
        // Forgets the messages of the route click, so the steps counted below belong to the typed
        // offset alone.
        view.m_sent.clear();
        Type(10, c.quantity);
        std::vector<CAssistLine*> lines = AddedLines();
        // The extra 1 is the line the route click placed; the offset lines follow it, hence the i
        // + 1 below.
        ASSERT_EQ(lines.size(), 1 + c.through.size());
        for (size_t i = 0; i < c.through.size(); ++i) {
            EXPECT_TRUE(Near(lines[i + 1]->m_Point, c.through[i].x, c.through[i].y, 1e-12))
                << i << ": " << lines[i + 1]->m_Point.x << ", " << lines[i + 1]->m_Point.y;
            EXPECT_NEAR(lines[i + 1]->m_dAngle, c.angle * kDegToRad, 1e-12);
        }
        // The lines may arrive as a commit or as a single add, so both are counted, and together
        // they must make one step.
        const int steps = CommitCount() + SingleAdds();
        EXPECT_EQ(steps, c.through.empty() ? 0 : 1) << "one undo step";
        // The typed offset is remembered even when it placed no line.
        EXPECT_EQ(Line()->OffsetText(), CString(L"10.0"));
    }
}

TEST_F(AssistCommands, UndoBringsTheOffsetBaseBack)
{
    app->WriteProfileInt(L"ASSISTLINE", L"OFSSETMETHOD", 1);
    Begin(8, 4);
    Click(0, 0);
    // In the offset step an undo goes back through the history and does not cancel the command.
    EXPECT_EQ(CPDFuncManager::CancelOnUndo(), 0);
    Type(10, 2);
    // The base moves with the last line placed: two offsets of 10 from (0, 0) end at (0, -20).
    // Undo and Redo must move it together with the lines, or the next offset would start from a
    // line that is gone.
    EXPECT_TRUE(Near(Line()->BasePoint(), 0, -20));
    CPDFuncManager::Undo();
    EXPECT_TRUE(Near(Line()->BasePoint(), 0, 0));
    CPDFuncManager::Redo();
    EXPECT_TRUE(Near(Line()->BasePoint(), 0, -20));
    CPDFuncManager::Undo();
    Type(5, 1);
    EXPECT_TRUE(Near(Line()->BasePoint(), 0, -5)) << "measured from the earlier base";
    // An offset of 0 adds nothing.
    const size_t before = AddedLines().size();
    Type(0, 3);
    EXPECT_EQ(AddedLines().size(), before);
    // Cancel forgets the base points.
    CPDFuncManager::Cancel();
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(CPDFuncManager::CancelOnUndo(), 1) << "picking the reference: an undo cancels";
    EXPECT_EQ(CPDFuncManager::Undo(), 0);
}

TEST_F(AssistCommands, SpaceTogglesAndCtrlSpaceSwitchesTheMethod)
{
    Begin(8, 4);
    Click(0, 0);
    ASSERT_EQ(PointCount(), 2);
    // Without Ctrl the toggle swaps 0 and 90 degrees and goes back from the offset step to the
    // route, so the next click places a line at the new angle.
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(CPDAssistLine::CurrentAngle(), 90.0);
    EXPECT_EQ(PointCount(), 1);
    Click(40, 40);
    std::vector<CAssistLine*> lines = AddedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Near(lines[1]->m_Point, 40, 40));
    EXPECT_NEAR(lines[1]->m_dAngle, 90.0 * kDegToRad, 1e-12);
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(CPDAssistLine::CurrentAngle(), 0.0);
    Click(40, 40);
    // With Ctrl held only the offset method changes; the step and the angle stay as they were.
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    CPDFuncManager::ToggleInputMode();
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    EXPECT_EQ(app->GetProfileInt(L"ASSISTLINE", L"OFSSETMETHOD", -1), 1u);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(CPDAssistLine::CurrentAngle(), 0.0);
    // A typed angle in step 1 is brought into 0..360.
    CPDFuncManager::ToggleInputMode();
    // -30 + 360 = 330. The plain toggle before it was needed to leave the offset step, where a
    // typed number would be taken as an offset.
    Type(-30);
    EXPECT_EQ(CPDAssistLine::CurrentAngle(), 330.0);
}

// Shift replaces the angle with a direction taken from two clicks. From (0, 0) to (10, 10) that is
// pi / 4, and the line passes through the first point. The second click ends the mode by itself,
// without a call to OnShiftUp.
TEST_F(AssistCommands, ShiftGivesTheLineByTwoPoints)
{
    CPDAssistLine::CurrentAngle() = 0.0;
    Begin(8, 4);
    CPDFuncManager::OnShiftDown();
    ASSERT_TRUE(Line()->InTwoPointMode());
    EXPECT_EQ(CPDFuncManager::GetCursorShape(), 1);
    EXPECT_EQ(frame.LastPrompt(), L"[ Drawing Auxiliary Line ] Specify the 1 point.");
    Click(0, 0);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 65);
    EXPECT_EQ(CPDFuncManager::CancelOnUndo(), 1);
    Click(10, 10);
    std::vector<CAssistLine*> lines = AddedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(lines[0]->m_Point, 0, 0));
    EXPECT_NEAR(lines[0]->m_dAngle, M_PI / 4, 1e-12);
    EXPECT_FALSE(Line()->InTwoPointMode());
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(CPDAssistLine::CurrentAngle(), 0.0) << "two points leave the angle alone";
    // Shift released before a point: back to step 1.
    CPDFuncManager::OnShiftDown();
    CPDFuncManager::OnShiftUp();
    EXPECT_FALSE(Line()->InTwoPointMode());
    EXPECT_EQ(PointCount(), 1);
    // Back from a held first point leaves the two-point mode.
    CPDFuncManager::OnShiftDown();
    Click(5, 5);
    // The step back drops the held point and the mode together and returns to the route step, not
    // to a wait for another first point.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_FALSE(Line()->InTwoPointMode());
    EXPECT_EQ(PointCount(), 1);
}

TEST_F(AssistCommands, GridFillsTheRangeAsOneStep)
{
    struct Case {
        const wchar_t* xp;
        const wchar_t* yp;
        int type;
        CDoublePoint c1, c2;
        size_t entities;
    };
    // Lines start at the left and top edge. Over 100 by 50, pitches of 30 and 20 give x = 0, 30,
    // 60, 90 and y = 50, 30, 10: 4 + 3 = 7 lines, each a pen move and a line, so 14 entities. As
    // dots they are 4 * 3 = 12 single points. A pitch of 0 leaves out that direction, so the last
    // row has the six lines y = 50 down to 0, again 12 entities.
    const Case cases[] = {
        {L"30", L"20", CAssistGridDialog::TypeGrid, {0, 0}, {100, 50}, 14},
        {L"30", L"20", CAssistGridDialog::TypeGrid, {100, 0}, {0, 50}, 14},
        {L"30", L"20", CAssistGridDialog::TypeDot, {100, 50}, {0, 0}, 12},
        {L"0", L"10", CAssistGridDialog::TypeGrid, {0, 0}, {100, 50}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entities << " type " << c.type);
        ClearPage();
        Begin(8, 5);
        EXPECT_EQ(frame.LastPrompt(), L"[ Drawing Auxiliary Grid ] Specify a vertex.");
        Click(c.c1.x, c.c1.y);
        ASSERT_NE(Band(), nullptr);
        EXPECT_EQ(Band()->m_nMode, 15);
        // The same corner again is refused and the first one stays held, so the later click on c2
        // still completes the range.
        Click(c.c1.x, c.c1.y);
        EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
        CScriptedUser user;
        CString prompt;
        bool rangeShown = false;
        CDoubleRect shownRange;
        user.OnDialog(CAssistGridDialog::IDD, [&](CDialogDriver& d) {
            // Prompt and highlight are read inside the script because they apply only while the
            // dialog is open; the highlight is already off when the click returns.
            prompt = frame.LastPrompt().c_str();
            rangeShown = TheDrawingToolState().highlight != FALSE;
            shownRange = TheDrawingToolState().highlightRect;
            d.SetText(CAssistGridDialog::IDC_X_PITCH, c.xp);
            d.SetText(CAssistGridDialog::IDC_Y_PITCH, c.yp);
            d.Select(CAssistGridDialog::IDC_GRID_TYPE, c.type);
            d.Click(IDOK);
        });
        Click(c.c2.x, c.c2.y);
        EXPECT_EQ(prompt, CString(L"[ Drawing Auxiliary Grid ] Input pitch."));
        EXPECT_TRUE(rangeShown);
        // The same rectangle is expected in every row, though the corners are clicked in different
        // orders.
        EXPECT_EQ(shownRange.x1, 0);
        EXPECT_EQ(shownRange.y1, 0);
        EXPECT_EQ(shownRange.x2, 100);
        EXPECT_EQ(shownRange.y2, 50);
        EXPECT_FALSE(TheDrawingToolState().highlight);
        const std::vector<CEntity*> added = Added();
        ASSERT_EQ(added.size(), c.entities);
        EXPECT_EQ(CommitCount(), 1);
        // Tested before the count, since the dots and the grid without an x pitch both come to 12
        // entities.
        if (c.type == CAssistGridDialog::TypeDot) {
            const std::vector<CDoublePoint> pts = AddedPoints();
            EXPECT_TRUE(Near(pts.front(), 0, 50));
            EXPECT_TRUE(Near(pts.back(), 90, 10));
            EXPECT_EQ(dynamic_cast<CIPoint*>(added[0])->m_nFlag, 1u);
        } else if (c.entities == 14) {
            // Indexes go in pairs: 0, 2 and 4 are the horizontal lines and 6 to 12 the vertical
            // ones. Lines stop at the last crossing, 90 and 10, and not at the edge of the range.
            EXPECT_TRUE(IsSegment(added, 0, {0, 50}, {90, 50}));
            EXPECT_TRUE(IsSegment(added, 4, {0, 10}, {90, 10}));
            EXPECT_TRUE(IsSegment(added, 6, {0, 10}, {0, 50}));
            EXPECT_TRUE(IsSegment(added, 12, {90, 10}, {90, 50}));
            auto* line = dynamic_cast<CLine*>(added[1]);
            EXPECT_EQ(line->m_nAux, 1);
            EXPECT_EQ(dynamic_cast<CMovePen*>(added[0])->m_nAux, 1);
            EXPECT_EQ(line->m_Color, static_cast<COLORREF>(10542240));
        } else {
            // With no vertical lines to stop at, the horizontal ones run the full width from 0 to
            // 100.
            EXPECT_TRUE(IsSegment(added, 0, {0, 50}, {100, 50}));
            EXPECT_TRUE(IsSegment(added, 10, {0, 0}, {100, 0}));
        }
    }
    // Cancelled: nothing, and the frame is gone.
    ClearPage();
    Begin(8, 5);
    CScriptedUser user;
    // The answer is registered before the clicks, because the second one opens the dialog.
    user.AnswerDialog(CAssistGridDialog::IDD, IDCANCEL);
    Click(0, 0);
    Click(50, 50);
    EXPECT_TRUE(Added().empty());
    EXPECT_FALSE(TheDrawingToolState().highlight);
    EXPECT_EQ(PointCount(), 0);
}
