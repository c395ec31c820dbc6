// The command protocol: the base answers, the shared texts and bar layouts,
// typed points, scale texts and the saved attributes.

#include "commands/tests/CommandTestKit.h"

#include "outside/entcore/Entity.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// CPDFunc is never used by itself; a command that overrides nothing.
class CPlainCommand : public CPDFunc {
public:
    using CPDFunc::ReadTypedPoint;
    int m_typedMode = 0;
};

// These tests change process-wide state: the command manager, the view state and the program
// settings. SetUp brings the first two to their defaults and copies the third, and TearDown undoes
// everything, so the tests can run in any order.
class CommandProtocol : public testing::Test {
protected:
    void SetUp() override
    {
        CPDFuncManager::Reset();
        TheCommandViewState() = CommandViewState();
        // Taken before the test body runs, so the copy holds the settings as they were before the
        // test changed them.
        saved = TheProgramSettings();
    }
    void TearDown() override
    {
        // Runs even after a failed ASSERT, because gtest calls TearDown in that case too. A
        // changed setting therefore does not leak into the next test.
        TheProgramSettings() = saved;
        TheCommandViewState() = CommandViewState();
        CPDFuncManager::Reset();
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans both as
    // well as the test body.
    CommandResourceScope resources;
    CProgramSettings saved;
};

// Each row pairs a call with the answer a command gives when it overrides nothing. A command that
// relies on a default can be checked against this table before that default is changed.
TEST_F(CommandProtocol, BaseAnswersAreNeutral)
{
    CPlainCommand f;
    // GetPickAperture and GetCursorShape pass on values held elsewhere. The 17 and the 2 set here
    // must come back unchanged in their rows, which shows that they are read at call time.
    TheProgramSettings().config.saps = 17;
    TheCommandViewState().crossHairShape = 2;
    struct Case {
        const char* what;
        std::function<long()> call;
        long want;
    };
    // The last two rows share this text by reference. GetName must still see "kept", so its row
    // stays ahead of the GetStatusText row.
    CString text = L"kept";
    // The lambdas hold f by reference and run only in the loop below. All rows use the same
    // command, and the HasInput row expects 0 because no point has been pushed yet.
    const Case cases[] = {
        {"Back", [&] { return f.Back(); }, 1},
        {"Cancel", [&] { return f.Cancel(); }, 1},
        {"WantsSnap", [&] { return f.WantsSnap(); }, 1},
        {"HasInput", [&] { return f.HasInput(); }, 0},
        {"GetInterruptType", [&] { return f.GetInterruptType(); }, -1},
        {"CanDecide", [&] { return f.CanDecide(); }, 0},
        {"GetCursorShape", [&] { return f.GetCursorShape(); }, 2},
        {"OnHover", [&] { return f.OnHover(nullptr, nullptr); }, 0},
        {"OnContextMenu", [&] { return f.OnContextMenu(0, 1, 2, nullptr); }, 0},
        {"OnMiddleButtonUp", [&] { return f.OnMiddleButtonUp(0, 1, 2, nullptr); }, 0},
        {"HasSelection", [&] { return f.HasSelection(); }, 0},
        {"SelectionBlocksPattern", [&] { return f.SelectionBlocksPattern(); }, 0},
        {"ApplyEntityAttributes", [&] { return f.ApplyEntityAttributes(1, 0, 1, 0, 1, 0, 1); }, 0},
        {"IsDragging", [&] { return f.IsDragging(); }, 0},
        {"ApplyTextFont", [&] { return f.ApplyTextFont(L"MS Gothic", 128); }, 0},
        {"ApplyTextAttributes", [&] { return f.ApplyTextAttributes(1, 3.5, 0.0, 0, 0, 0, 0, 0); }, 0},
        {"ApplyTextChange", [&] { return f.ApplyTextChange(1, L"x", 1, 1, 1, 1, 1, 0, 0); }, 0},
        {"GetPickAperture", [&] { return f.GetPickAperture(); }, 17},
        {"ShowsSnapMessage", [&] { return f.ShowsSnapMessage(); }, 1},
        {"SetEndPointState", [&] { return f.SetEndPointState(1, 1, -1, -1); }, 0},
        {"CanSetEndPointState", [&] { return f.CanSetEndPointState(); }, 0},
        {"GetPastedText", [&] { return f.GetPastedText() != nullptr ? 1L : 0L; }, 0},
        {"OnDoubleClick", [&] { return f.OnDoubleClick(); }, 0},
        {"SelectAll", [&] { return f.SelectAll(); }, 0},
        {"GetEditMode", [&] { return f.GetEditMode(); }, -1},
        {"SelectionBlocksCrossCopy", [&] { return f.SelectionBlocksCrossCopy(); }, 0},
        {"EscapeCancels", [&] { return f.EscapeCancels(); }, 0},
        {"SetModalState", [&] { return f.SetModalState(1); }, 0},
        {"GetSnapFilter", [&] { return f.GetSnapFilter(); }, 0},
        {"CancelOnUndo", [&] { return f.CancelOnUndo(); }, 1},
        {"Undo", [&] { return f.Undo(); }, 0},
        {"Redo", [&] { return f.Redo(); }, 0},
        {"SelectEntity", [&] { return f.SelectEntity(nullptr); }, 0},
        {"SelectionHasTable", [&] { return f.SelectionHasTable(); }, 0},
        {"GetName keeps the text", [&] { return f.GetName(text) == L"kept" ? 1L : 0L; }, 1},
        {"GetStatusText empties", [&] { return f.GetStatusText(text, nullptr).IsEmpty() ? 1L : 0L; }, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.want) << c.what;
    }

    // HasInput follows the points; the buffer refuses its 257th point.
    for (int i = 0; i < kCommandPointCapacity; ++i) {
        // Every push up to the capacity must answer 1. The ASSERT stops at the first refusal,
        // since the checks after the loop only make sense with a full buffer.
        ASSERT_EQ(f.PushPoint(CDoublePoint(i, i)), 1);
    }
    EXPECT_EQ(f.HasInput(), 1);
    // A refused point answers 0 and is not an error. A caller that ignores the answer loses the
    // point.
    EXPECT_EQ(f.PushPoint(CDoublePoint(1, 1)), 0);
    // The count stays at the capacity after the refusal, so it remains usable as a bound when the
    // points are walked.
    EXPECT_EQ(f.m_nPoints, kCommandPointCapacity);
}

// A new command has no band, selection, view or data container, so code that uses these pointers
// has to allow for null until they are set.
TEST_F(CommandProtocol, ConstructionTakesTheDocumentedValues)
{
    CPlainCommand f;
    EXPECT_EQ(f.m_pRubberBand, nullptr);
    EXPECT_EQ(f.m_pSelection, nullptr);
    EXPECT_EQ(f.m_pView, nullptr);
    EXPECT_EQ(f.m_pDataContainer, nullptr);
    EXPECT_EQ(f.m_nPoints, 0);
    EXPECT_EQ(f.m_nPoints2, 0);
    EXPECT_EQ(f.m_inputMode, 0);
    // The neutral factor is 1 and not 0: scaling by an untouched magnification leaves the size
    // alone.
    EXPECT_DOUBLE_EQ(f.m_magnification, 1.0);
    EXPECT_TRUE(f.m_scaleBefore.IsEmpty());
}

TEST_F(CommandProtocol, StatusTextsShowTwoDecimalsWithTheirLabels)
{
    // A factor of 10 makes it visible which formatters divide. The length of 100 shows as 10.00,
    // while the distance of 12.5 stays 12.50 and the angles are not divided either.
    TheCommandViewState().unitFactor = 10.0;
    struct Case {
        // The text is formatted while the table is being built, so the unit factor has to be set
        // before the table and not inside the loop.
        CString got;
        const wchar_t* want;
    };
    // Signs are handled differently by each formatter. The relative texts flip y, so 2 shows as
    // -2.00 and -2.25 as 2.25. The central angle drops its sign, -120 giving 120.00, but the plain
    // angle keeps it at -30.00.
    const Case cases[] = {
        {FormatDistanceStatus(12.5, nullptr), L"Distance:12.50"},
        {FormatDistanceStatus(12.5, L"Total"), L"Total Distance:12.50"},
        {FormatRelativeStepStatus(1, 2, 3), L"Relative value X:1.00 Y:-2.00 Step :3"},
        {FormatRelativeStatus(1.5, -2.25), L"Relative value X:1.50 Y:2.25"},
        // Lengths are shown absolute and divided by the unit factor.
        {FormatLengthStatus(-25.0), L"Length:2.50"},
        {FormatWidthHeightStatus(100.0, 50.0), L"Width:10.00 Height:5.00"},
        {FormatHeightStatus(5.0), L"Height:0.50"},
        {FormatRadiusStatus(30.0), L"Radius:3.00"},
        {FormatAngleLengthStatus(45.0, 100.0), L"Angle:45.00 Length:10.00"},
        {FormatRadiusStartAngleStatus(20.0, 90.0), L"Radius:2.00 Start Angle:90.00"},
        {FormatCentralAngleStatus(-120.0), L"Central Angle:120.00"},
        {FormatAngleStatus(-30.0), L"Angle:-30.00"},
    };
    for (const Case& c : cases) {
        // Both sides become std::wstring so that the characters are compared, not the pointers.
        EXPECT_EQ(std::wstring(c.got), std::wstring(c.want));
    }
}

TEST_F(CommandProtocol, PointStatusIsAgainstTheUserOriginAndFollowsTheSetting)
{
    // Declared before the command, so it is destroyed after it. The command holds a pointer to
    // this view.
    CCommandTestView view;
    CPlainCommand f;
    f.SetView(&view);
    view.m_userOrigin = CDoublePoint(50, 100);
    TheCommandViewState().unitFactor = 10.0;
    TheProgramSettings().config.spdaxis = 1;
    // The origin is taken off first, then the unit factor divides and y is flipped: (150 - 50) /
    // 10 is 10.00 and -(200 - 100) / 10 is -10.00.
    EXPECT_EQ(std::wstring(f.FormatPointStatus(CDoublePoint(150, 200))), L" X:10.00 Y:-10.00");
    TheProgramSettings().config.spdaxis = 0;
    // With the setting off the text is empty even though the view and the point are the same as
    // before.
    EXPECT_TRUE(f.FormatPointStatus(CDoublePoint(150, 200)).IsEmpty());
}

TEST_F(CommandProtocol, PromptGoesToTheStatusLineAsNameAndStep)
{
    CString out;
    // FormatPrompt fills the caller's string and also gives the text back, so it can be checked
    // without a frame.
    EXPECT_EQ(std::wstring(CPDFunc::FormatPrompt(out, L"Zoom", L"Specify a position.")),
              L"[ Zoom ] Specify a position.");
    // The frame has to exist before ShowPrompt is called, because it is what receives the prompt.
    CCommandTestFrame frame;
    CPlainCommand f;
    // The first number selects the command's name, the second the step. They end up in the same
    // bracketed form that FormatPrompt produces.
    f.ShowPrompt(24262, 24027);
    EXPECT_EQ(frame.LastPrompt(), L"[ Origin Movement ] Specify a position.");
}

TEST_F(CommandProtocol, InputBarLayoutsSetTheirFieldsAndIgnoreUnknownNumbers)
{
    CCommandTestFrame frame;
    CRecordingBarHost bar;
    struct Case {
        int layout;
        int fields;
        const wchar_t* label0;
        const wchar_t* label1;
    };
    const Case cases[] = {
        {0, 2, L"Position X:", L"Y:"},        {1, 2, L"Starting point X:", L"Y:"}, {2, 2, L"End point X:", L"Y:"},
        {3, 2, L"Center Point X:", L"Y:"},    {4, 2, L"Offset X:", L"Y:"},         {5, 1, L"Offset", L""},
        {6, 2, L"Route X:", L"Y:"},           {7, 1, L"Radius", L""},              {8, 1, L"Diameter", L""},
        {9, 2, L"Radius", L"Angle"},          {10, 1, L"Length", L""},             {11, 2, L"Angle", L"Length"},
        {12, 2, L"Width", L"Height"},         {13, 1, L"Start Angle", L""},        {14, 1, L"Central Angle", L""},
        {15, 1, L"Distance", L""},            {16, 2, L"Offset", L"Quantity:"},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so that the last call checked below belongs to this layout and not
        // to the one before.
        bar.m_calls.clear();
        LayoutInputBar(&frame.m_bar, c.layout);
        EXPECT_EQ(bar.m_fieldCount, c.fields) << c.layout;
        EXPECT_EQ(bar.m_fields[0].label, c.label0) << c.layout;
        // One-field layouts expect an empty second label. Layout 5 follows layout 4, which had
        // "Y:" there, so a label left over from the previous layout would be caught.
        EXPECT_EQ(bar.m_fields[1].label, c.label1) << c.layout;
        EXPECT_EQ(bar.m_fields[0].text, L"0.0") << c.layout;
        // The bar is arranged last, after its fields have been filled. Arranging it earlier would
        // work with the old fields.
        EXPECT_EQ(bar.m_calls.back(), L"layout") << c.layout;
    }
    // The quantity of offset copies: a whole number from 1 to 100, "1" first.
    EXPECT_EQ(bar.m_fields[1].kind, 1);
    // These checks read the bar as the loop left it, so layout 16 has to stay the last row of the
    // table.
    EXPECT_EQ(bar.m_fields[1].bounded, 1);
    EXPECT_DOUBLE_EQ(bar.m_fields[1].minimum, 1.0);
    EXPECT_DOUBLE_EQ(bar.m_fields[1].maximum, 100.0);
    EXPECT_EQ(bar.m_fields[1].text, L"1");

    // 17 is the first number past the table, 40 lies well beyond it and -1 below it. None of them
    // may touch the bar, so whatever was laid out before stays in place.
    for (int layout : {17, 40, -1}) {
        bar.m_calls.clear();
        LayoutInputBar(&frame.m_bar, layout);
        EXPECT_TRUE(bar.m_calls.empty()) << layout;
    }
}

TEST_F(CommandProtocol, SetupBarsAndTheBaseShowInputBar)
{
    CCommandTestFrame frame;
    CRecordingBarHost bar;
    CPlainCommand f;

    // The old and new scale go in as finished texts. The bar shows them as given and does not
    // parse them.
    f.SetupScaleBar(&frame.m_bar, L"1/10", L"1/20");
    EXPECT_EQ(bar.m_fieldCount, 2);
    EXPECT_EQ(bar.m_mode, 1);
    EXPECT_EQ(bar.m_fields[0].label, L"Scale Change   Before:");
    EXPECT_EQ(bar.m_fields[1].label, L"After:");
    EXPECT_EQ(bar.m_fields[0].text, L"1/10");
    EXPECT_EQ(bar.m_fields[1].text, L"1/20");

    struct OneField {
        std::function<void()> setup;
        const wchar_t* label;
    };
    const OneField ones[] = {
        {[&] { f.SetupMagnificationBar(&frame.m_bar, L"2.0"); }, L"Magnification"},
        {[&] { f.SetupAngleBar(&frame.m_bar, L"2.0"); }, L"Angle"},
        {[&] { f.SetupSizeBar(&frame.m_bar, L"2.0"); }, L"Size"},
    };
    // The scale bar above left two fields behind. Each setup here must bring the count back to one
    // by itself.
    for (const OneField& o : ones) {
        o.setup();
        EXPECT_EQ(bar.m_fieldCount, 1);
        EXPECT_EQ(bar.m_fields[0].label, o.label);
        EXPECT_EQ(bar.m_fields[0].text, L"2.0");
    }

    // The base hides the bar and empties it; without a bar window nothing.
    bar.m_calls.clear();
    f.ShowInputBar();
    // The order counts: the bar is hidden before its fields are taken away, so the emptying is not
    // seen.
    EXPECT_EQ(bar.m_calls, (std::vector<std::wstring>{L"hide", L"reset 0"}));
    // From here on the frame has no bar to offer, and the same call must do nothing at all instead
    // of failing.
    frame.m_hasBar = false;
    bar.m_calls.clear();
    f.ShowInputBar();
    EXPECT_TRUE(bar.m_calls.empty());
}

TEST_F(CommandProtocol, TypedPointsInEachInputMode)
{
    CCommandTestFrame frame;
    CRecordingBarHost bar;
    CCommandTestView view;
    view.m_userOrigin = CDoublePoint(1000, 500);
    TheCommandViewState().unitFactor = 10.0;
    // The probe records what reaches OnPoint, so the test reads the typed point after the
    // command's own path has handled it.
    CProbeCommand f;
    f.SetView(&view);
    // The base point for the relative and polar modes. The absolute mode ignores it and starts
    // from the user origin.
    f.PushPoint(CDoublePoint(100, 200));
    bar.m_values[0] = 3.0;
    bar.m_values[1] = 4.0;

    struct Case {
        int mode;
        double x, y;
    };
    // In polar mode the first field is an angle in degrees and the second a length. 3 degrees and
    // 4 x 10 = 40 give about (139.95, 202.09); y is not flipped here, unlike in the other two
    // modes.
    const double a = 3.0 * kDegToRad;
    const Case cases[] = {
        {CoordinateAbsolute, 1030, 460},  // (3, -4) x 10 plus the user origin
        {CoordinateRelative, 130, 160},   // (3, -4) x 10 from the first point
        {CoordinatePolar, 100 + std::cos(a) * 40, 200 + std::sin(a) * 40},
    };
    // All modes run on the same command, so its first point must still be (100, 200) when the
    // relative and polar rows are reached.
    for (const Case& c : cases) {
        f.m_inputMode = c.mode;
        f.ApplyTypedInput();
        EXPECT_NEAR(f.m_lastPoint.x, c.x, 1e-9) << c.mode;
        EXPECT_NEAR(f.m_lastPoint.y, c.y, 1e-9) << c.mode;
        // A typed point arrives as an ordinary point, with the decide flag at 0.
        EXPECT_EQ(f.m_lastDecide, 0);
    }

    // Without a bar nothing is typed.
    frame.m_hasBar = false;
    // The modes above have already logged their points. Without this the count below would include
    // them.
    f.m_log.clear();
    f.ApplyTypedInput();
    EXPECT_EQ(f.Calls(L"OnPoint"), 0);
}

TEST_F(CommandProtocol, ScaleTextComesFromTheViewOrFallsBack)
{
    CPlainCommand f;
    // No view is set yet, so both fields take the fallback. They always start out equal, and a
    // scale change begins as no change.
    f.LoadScaleText();
    EXPECT_EQ(std::wstring(f.m_scaleBefore), L"1/10");
    EXPECT_EQ(std::wstring(f.m_scaleAfter), L"1/10");

    CCommandTestView view;
    f.SetView(&view);
    view.m_scaleText = L"1/50";
    f.LoadScaleText();
    EXPECT_EQ(std::wstring(f.m_scaleBefore), L"1/50");
    EXPECT_EQ(std::wstring(f.m_scaleAfter), L"1/50");

    // A format or symbol page answers 0.
    view.m_scaleText.clear();
    // The fields still hold "1/50" from the call before. The fallback must overwrite them, or a
    // page without a scale would show the scale of the last one.
    f.LoadScaleText();
    EXPECT_EQ(std::wstring(f.m_scaleBefore), L"1/10");
}

TEST_F(CommandProtocol, UserOriginIsAddedOnlyWithAView)
{
    CPlainCommand f;
    CDoublePoint p(1, 2);
    // Without a view the point is left as it is, and the call needs no check for that beforehand.
    f.AddUserOrigin(&p);
    EXPECT_EQ(p, CDoublePoint(1, 2));
    CCommandTestView view;
    view.m_userOrigin = CDoublePoint(10, 20);
    f.SetView(&view);
    // The same point goes in again: (1, 2) plus the origin (10, 20) gives (11, 22).
    f.AddUserOrigin(&p);
    EXPECT_EQ(p, CDoublePoint(11, 22));
}

TEST_F(CommandProtocol, SavedAttributesComeBackInTheirOrder)
{
    // The frame has to be there before the save, since the save asks it for the current indexes.
    CCommandTestFrame frame;
    CRecordingBarHost host;
    CPlainCommand f;
    CEntity::SetCurrentTextSlant(30.0);
    CEntity::SetCurrentTextBold(TRUE);
    CEntity::SetCurrentTextUnderLine(FALSE);
    CEntity::SetCurrentColor(RGB(1, 2, 3));
    TheCommandViewState().lineStartState = 2;
    TheCommandViewState().lineEndState = 3;
    // Slant, bold, underline, colour and the line end states are read here as well, so they have
    // to be set above this call.
    f.SaveCurrentAttributes();
    // The frame answered 10.. for layer, colour, style, pen and 20.. for the text boxes.

    CEntity::SetCurrentTextSlant(0.0);
    // Every value is now set to something other than what was saved, so an attribute that the
    // restore skips shows up below.
    CEntity::SetCurrentTextBold(FALSE);
    CEntity::SetCurrentTextUnderLine(TRUE);
    CEntity::SetCurrentColor(RGB(9, 9, 9));
    // This replaces the whole state, so the flag in the next line has to be set after it.
    TheCommandViewState() = CommandViewState();
    TheCommandViewState().endShapeActsOnSelection = 1;
    // The save has sent messages of its own. Clearing them leaves only those of the restore to
    // compare.
    frame.m_sent.clear();
    f.RestoreCurrentAttributes();

    // The list fixes order as well as content: colour, style, pen and layer go first, then the
    // four text boxes. Each message carries the index that the save received for it.
    const std::vector<std::pair<UINT, WPARAM>> want = {
        {FM_SET_COLOR, 11},       {FM_SET_STYLE_INDEX, 12}, {FM_SET_PEN_INDEX, 13}, {FM_SET_LAYER_INDEX, 10},
        {FM_SET_FONT, 20},        {FM_SET_SIZE, 28},        {FM_SET_ANGLE, 29},     {FM_SET_ORIGIN_INDEX, 30},
    };
    // The loop indexes both lists by the same counter, so a wrong size has to stop the test here.
    ASSERT_EQ(frame.m_sent.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(frame.m_sent[i].message, want[i].first) << i;
        EXPECT_EQ(frame.m_sent[i].wParam, want[i].second) << i;
    }
    EXPECT_EQ(frame.m_sent[0].lParam, 1); // colour by index
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextSlant(), 30.0);
    EXPECT_TRUE(CEntity::GetCurrentTextBold());
    EXPECT_FALSE(CEntity::GetCurrentTextUnderLine());
    EXPECT_EQ(TheCommandViewState().lineStartState, 2);
    EXPECT_EQ(TheCommandViewState().lineEndState, 3);
    // The flag was 1 before the restore. It is not brought back like the others but cleared.
    EXPECT_EQ(TheCommandViewState().endShapeActsOnSelection, 0);
    EXPECT_EQ(host.m_calls, (std::vector<std::wstring>{L"restore combos"}));
    // Nonzero indexes: not by layer; the pen is the index less one.
    EXPECT_FALSE(CEntity::GetCurrentLstByLayer());
    EXPECT_FALSE(CEntity::GetCurrentPenByLayer());
    // The saved pen index was 13, which makes the current pen 12.
    EXPECT_EQ(CEntity::GetCurrentPen(), 12);
    EXPECT_FALSE(CEntity::GetCurrentColorByLayer());
    // The message to the frame carries only the index 11. The colour value itself is put back
    // separately, replacing RGB(9, 9, 9).
    EXPECT_EQ(CEntity::GetCurrentColor(), RGB(1, 2, 3));
}

TEST_F(CommandProtocol, EllipseParameterAngle)
{
    const double pi = M_PI;
    struct Case {
        double angle, r1, r2, want;
    };
    // With d = r2 / r1, the third row is atan2(0.7071, 0.3536), about 1.107. In the last row pi
    // becomes pi/2 and then atan2(2, 0), which is pi/2 again.
    const Case cases[] = {
        // Equal radii: the angle itself, brought into 0..2pi.
        {-pi / 2, 5, 5, 3 * pi / 2},
        {5 * pi / 2, 5, 5, pi / 2},
        // r2 > r1 (d = 2): x divided by d.
        {pi / 4, 1, 2, std::atan2(std::sin(pi / 4), std::cos(pi / 4) / 2)},
        // r1 > r2 (d = 0.5): turned back by pi/2 first, then y divided by d.
        {pi, 2, 1, std::atan2(std::sin(pi / 2) / 0.5, std::cos(pi / 2))},
    };
    for (const Case& c : cases) {
        // The results come from trigonometric functions, so they are compared within a small
        // tolerance and not exactly.
        EXPECT_NEAR(EllipseParamAngle(c.angle, c.r1, c.r2), c.want, 1e-12) << c.angle << " " << c.r1 << " " << c.r2;
    }
    // A flat ellipse with a zero radius gives the angle back, not a division by zero.
    EXPECT_NEAR(EllipseParamAngle(1.0, 0.0, 2.0), 1.0, 1e-12);
}

} // namespace
