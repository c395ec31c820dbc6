// What the select command shows and takes typed: the prompt of each state
// and mode, the numeric-input bar of each mode and parameter, SHIFT+Space,
// the typed values of Tab and the status text of a drag.

#include "commands/tests/SelectModesKit.h"

#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Symbol.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using M = SelectEditMode;

std::wstring Prompt(const std::wstring& name, const std::wstring& step)
{
    return L"[ " + name + L" ] " + step;
}

TEST_F(SelectModes, PromptRowsAreTriedInOrder)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    CLine* b = AddSegment({0, 5}, {10, 5});
    auto* symbol = Add(new CSymbol);
    auto* aux = Add(new CAssistLine);
    struct Case {
        std::function<void()> setUp;
        UINT step;
    };
    // What is selected counts as well as how many: two lines give 24657, but an assist line with a
    // line, also two entities, gives 25351. The last two rows repeat the selections of the second
    // and the first row and differ in the point count alone.
    const Case cases[] = {
        {[&] { probe.Select({}); }, 24024},
        {[&] { probe.Select({a}); }, 24678},
        {[&] { probe.Select({a, b}); }, 24657},
        {[&] { probe.Select({symbol}); }, 24658},
        {[&] { probe.Select({aux, a}); }, 25351},
        {[&] { probe.Select({aux, symbol}); }, 25352},
        {[&] {
             probe.Select({a});
             probe.m_nPoints = 1;
         },
         25651},
        {[&] {
             probe.Select({});
             probe.m_nPoints = 1;
         },
         24025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Cleared before setUp, so that a row which sets the point count itself keeps its value.
        // Clearing it afterwards would turn the last two rows into the rows without a point.
        probe.m_nPoints = 0;
        c.setUp();
        probe.Start();
        EXPECT_EQ(frame.LastPrompt(), Prompt(Res(25343), Res(c.step)));
    }
    // Back to no point given, where GetName must return the same text that the prompts above carry
    // in brackets.
    probe.m_nPoints = 0;
    CString name;
    EXPECT_EQ(std::wstring(probe.GetName(name)), Res(25343));
}

TEST_F(SelectModes, PromptOfEachEditMode)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    probe.Select({a});
    probe.Grip(a, 2, {5, 0}, 0);
    EXPECT_EQ(frame.LastPrompt(), Prompt(Res(24160), Res(25399)));
    // Mirror asks for the axis while the preview hides.
    probe.SetEditMode(static_cast<int>(M::Mirror));
    // The flag is written directly on the preview object, which sends no prompt by itself, so
    // Start() has to run again before the prompt is read. The name in brackets stays the same and
    // just the step text changes with the flag.
    probe.m_pRubberBand->m_bHidden = 1;
    probe.Start();
    EXPECT_EQ(frame.LastPrompt(), Prompt(Res(24469), Res(24475)));
    probe.m_pRubberBand->m_bHidden = 0;
    probe.Start();
    EXPECT_EQ(frame.LastPrompt(), Prompt(Res(24469), Res(25407)));
    probe.SetEditMode(static_cast<int>(M::Slide));   // no slide list: entered, but cycling would skip it
    EXPECT_EQ(frame.LastPrompt(), Prompt(Res(24526), Res(24027)));
    // The info text of the mode name goes to the view.
    EXPECT_FALSE(view.m_texts.empty());
    EXPECT_EQ(view.m_texts.back(), Res(24526));
}

TEST_F(SelectModes, BarLayoutByModeAndParameter)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    auto* text = Add(new CText);
    text->SetText(L"T");
    struct Case {
        CEntity* grip;
        int code;
        int column;
        int parameter;
        int fields;              // -1: the bar stays hidden
        std::wstring label0;
        std::wstring text0;
        std::wstring label2;
    };
    // The rows of one column show that the parameter alone can change the layout: column 0 has two
    // fields for parameter 0, one for parameter 1 and two again for parameter 2. An empty label2
    // means that the third field is not checked.
    const Case cases[] = {
        {a, 2, 0, 0, 2, Res(24081) + L" X:", L"0.0", L""},
        {a, 2, 0, 1, 1, Res(24158), L"1.0", L""},
        {a, 2, 0, 2, 2, Res(24729), L"1/10", L""},
        {a, 2, 1, 0, 3, Res(24081) + L" X:", L"0.0", Res(24084) + L":"},
        {a, 2, 2, 0, 1, Res(24085), L"0", L""},
        {a, 2, 3, 0, 2, Res(24085), L"0.0", L""},
        {a, 1, 6, 0, 2, Res(24078) + L" X:", L"0.0", L""},
        {a, 1, 7, 1, 1, Res(24081), L"0.0", L""},
        {a, 2, 6, 0, -1, L"", L"", L""},
        {text, 1, 2, 1, 1, Res(25476), L"1", L""},
        {text, 1, 2, 4, 1, Res(24085), L"0.000000", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " parameter " << c.parameter);
        probe.Select({c.grip});
        probe.Grip(c.grip, c.code, c.grip->GetFirstPoint(), c.column);
        // Outside a drag ShowInputBar sends a lone "hide", which is also what the -1 row expects.
        // Without this stop that row could pass although its mode was not entered.
        ASSERT_EQ(probe.IsDragging(), 1);
        probe.SetInputParameter(c.parameter);
        // Entering the mode already lays out the bar, so the log is emptied here to hold the calls
        // of the one ShowInputBar below.
        host.m_calls.clear();
        host.m_fieldCount = -1;
        probe.ShowInputBar();
        ASSERT_FALSE(host.m_calls.empty());
        // The bar is hidden first and shown last, so its fields change while it is out of sight. A
        // mode without typed input stops after the hide.
        EXPECT_EQ(host.m_calls.front(), L"hide");
        if (c.fields < 0) {
            EXPECT_EQ(host.m_calls.size(), 1u);
        } else {
            EXPECT_EQ(host.m_calls.back(), L"show");
            EXPECT_EQ(host.m_fieldCount, c.fields);
            EXPECT_EQ(host.m_fields[0].label, c.label0);
            EXPECT_EQ(host.m_fields[0].text, c.text0);
            if (!c.label2.empty()) {
                EXPECT_EQ(host.m_fields[2].label, c.label2);
                EXPECT_EQ(host.m_fields[2].text, L"1");
                // The quantity is a whole number within 1..100.
                EXPECT_EQ(host.m_fields[2].kind, 1);
                EXPECT_EQ(host.m_fields[2].bounded, 1);
                EXPECT_EQ(host.m_fields[2].minimum, 1.0);
                EXPECT_EQ(host.m_fields[2].maximum, 100.0);
            }
        }
        // Ends the drag so that the next row starts from a plain selection. After the last row it
        // also provides the state outside an edit mode that the checks below the loop need.
        probe.Cancel();
    }
    // Outside an edit mode, and with the bar hidden, nothing is laid out.
    host.m_calls.clear();
    probe.ShowInputBar();
    EXPECT_EQ(host.m_calls, std::vector<std::wstring>{L"hide"});
    frame.m_bar.ShowWindow(SW_HIDE);
    host.m_calls.clear();
    probe.ShowInputBar();
    // With the bar's window hidden, not even the "hide" call is made, unlike the case just above.
    EXPECT_TRUE(host.m_calls.empty());
}

TEST_F(SelectModes, ShiftSpaceStepsTheParameterAndWraps)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    auto* text = Add(new CText);
    struct Case {
        CEntity* grip;
        int code;
        int column;
        // The highest parameter number, not the number of parameters. With 2 the six presses give
        // 1, 2, 0, 1, 2, 0.
        int wrapsAfter;   // -1: unchanged
    };
    const Case cases[] = {
        {a, 2, 0, 3}, {a, 2, 1, 3}, {a, 2, 2, 2}, {a, 2, 3, 2}, {a, 1, 6, 2}, {a, 1, 7, 1}, {text, 1, 2, 4},
        {a, 2, 6, -1},
    };
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        probe.Select({c.grip});
        // The parameter has to be back at 0 for each row. The first row ends on 2 after six
        // presses (6 % 4), yet the second row expects its first press to give 1.
        probe.Grip(c.grip, c.code, c.grip->GetFirstPoint(), c.column);
        const int mode = probe.GetEditMode();
        std::vector<int> seen;
        // Six presses are enough for the longest cycle, 0 to 4, to wrap and take one more step: 1,
        // 2, 3, 4, 0, 1.
        for (int i = 0; i < 6; ++i) {
            probe.ToggleInputMode();
            seen.push_back(probe.m_inputMode);
        }
        EXPECT_EQ(probe.GetEditMode(), mode);
        if (c.wrapsAfter < 0) {
            EXPECT_EQ(seen, std::vector<int>(6, 0));
        } else {
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(seen[i], (i + 1) % (c.wrapsAfter + 1)) << i;
            }
        }
        probe.Cancel();
    }
    // SHIFT has to be released here, or the Space below would step the parameter again instead of
    // the mode.
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    // Without SHIFT, Space takes the next mode of the row.
    probe.Select({a});
    probe.Grip(a, 2, {5, 0}, 0);
    probe.ToggleInputMode();
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(M::Copy));
}

TEST_F(SelectModes, TabRefusesValuesOutOfRangeWithABeep)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    probe.Select({a});
    probe.Grip(a, 2, {5, 0}, 0);
    // The pointer can be kept for the whole test because the drag is not cancelled between the
    // rows.
    CRubberBand* band = probe.m_pRubberBand;
    struct Case {
        int parameter;
        double value;
        double scale;
        double rotation;
        bool beep;
    };
    // Both limits are exclusive. A magnification must be above 0, so 0 is refused like -1. A
    // rotation must lie between -360 and 360 degrees, so 359.99 passes and 360 does not.
    const Case cases[] = {
        {1, 2.5, 2.5, 0, false},  {1, 0, 1.0, 0, true},       {1, -1, 1.0, 0, true},
        {3, 359.99, 1.0, 359.99, false}, {3, 360, 1.0, 0, true}, {3, -359.99, 1.0, -359.99, false},
        {3, -360, 1.0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " " << c.value);
        // Neutral values before each row let a refusal show as 1.0 and 0.0. Otherwise the 2.5
        // accepted in the first row would still be there in the second.
        band->m_dScale = 1.0;
        band->m_dRotation = 0.0;
        host.m_beeps.clear();
        probe.SetInputParameter(c.parameter);
        host.m_values[0] = c.value;
        probe.ApplyTypedInput();
        EXPECT_EQ(band->m_dScale, c.scale);
        EXPECT_EQ(band->m_dRotation, c.rotation);
        EXPECT_EQ(host.m_beeps, c.beep ? std::vector<UINT>{64} : std::vector<UINT>{});
        EXPECT_EQ(view.Count(WM_COMMAND, VC_POINTER_MOVE) > 0, true);
    }
    // The scale bar: its two texts are kept, its value is the magnification.
    probe.SetInputParameter(2);
    host.m_texts[0] = L"1/5";
    host.m_texts[1] = L"1/10";
    // The number fits the texts, as 1/5 divided by 1/10 is 2, but it is set by hand, so the
    // division itself is not tested here.
    host.m_values[0] = 2.0;
    probe.ApplyTypedInput();
    EXPECT_EQ(std::wstring(probe.m_scaleBefore), L"1/5");
    EXPECT_EQ(std::wstring(probe.m_scaleAfter), L"1/10");
    EXPECT_EQ(band->m_dScale, 2.0);
    // Without a visible bar Tab does nothing.
    frame.m_bar.ShowWindow(SW_HIDE);
    probe.SetInputParameter(1);
    // 3.0 is a valid magnification, so if the band still holds 2.0 afterwards, the hidden bar is
    // the reason and not the range check.
    host.m_values[0] = 3.0;
    probe.ApplyTypedInput();
    EXPECT_EQ(band->m_dScale, 2.0);
}

// The arrow keys show the new magnification in the bar only while the bar
// edits it; in Count-up copy that is the third parameter, the second being
// the count-up step, which keeps its field.
TEST_F(SelectModes, ArrowKeysRefreshTheMagnificationFieldOnly)
{
    auto* text = Add(new CText);
    text->SetText(L"R1");
    struct Case {
        int column;
        int parameter;
        bool refreshed;
    };
    // The rows come in pairs of one column, first with the parameter that edits the magnification
    // and then with another one. Its number depends on the mode: 1 in column 0, 2 in column 2.
    const Case cases[] = {{0, 1, true}, {0, 0, false}, {2, 2, true}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.parameter);
        probe.Select({text});
        probe.Grip(text, 1, {0, 0}, c.column);
        probe.SetInputParameter(c.parameter);
        host.m_calls.clear();
        probe.OnArrowUp();
        EXPECT_EQ(!host.m_calls.empty(), c.refreshed);
        if (c.refreshed) {
            EXPECT_EQ(host.m_fields[0].label, Res(24158));
            // One press takes the magnification from 1.0 to 1.1. The second refreshed row expects
            // 1.1 as well, so the step of the first must not carry over.
            EXPECT_EQ(host.m_fields[0].text, L"1.1");
        }
        probe.Cancel();
    }
}

TEST_F(SelectModes, TypedPointsOfTheShapeModes)
{
    // Ten drawing units make one typed or displayed unit. A typed 3 moves by 30, and a radius of
    // 50 is shown as 5.
    TheCommandViewState().unitFactor = 10.0;
    CLine* a = AddSegment({0, 0}, {100, 0});
    auto* circle = Add(new CCircle);
    circle->m_ptCenter = CDoublePoint(200, 0);
    circle->m_dRadius = 50;
    circle->m_dRadius2 = 50;

    // Move by a typed offset: Y is typed with its sign turned.
    probe.Select({a});
    probe.Grip(a, 2, {50, 0}, 0);
    host.m_values[0] = 3;
    host.m_values[1] = 2;
    probe.ApplyTypedInput();
    // The typed pair (3, 2) becomes the offset (30, -20), which is added to both ends of (0,
    // 0)-(100, 0).
    EXPECT_TRUE(HasSegment({30, -20}, {130, -20}));
    probe.Cancel();

    // Radius Change: a radius of 0 does nothing; the bar shows the radius.
    probe.Select({circle});
    probe.Grip(circle, 1, {250, 0}, 6);
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::RadiusChange));
    EXPECT_EQ(host.m_fields[0].text, L"5.000000");
    // The reference point is the circle's centre, not the grabbed point (250, 0) on its edge.
    EXPECT_EQ(probe.Centre(), CDoublePoint(200, 0));
    host.m_values[0] = 0;
    host.m_values[1] = 0;
    const std::size_t mark = view.m_sent.size();
    probe.ApplyTypedInput();
    // A refused radius leaves the drag running, so another value can be typed, and no entity has
    // been added since the mark.
    EXPECT_EQ(probe.IsDragging(), 1);
    EXPECT_EQ(Adds(mark), 0);
}

TEST_F(SelectModes, StatusTextOfTheDragAndOfTheSlide)
{
    TheCommandViewState().unitFactor = 10.0;
    CLine* a = AddSegment({0, 0}, {0, 100});
    probe.Select({a});
    probe.Grip(a, 2, {0, 50}, 0);
    CString text;
    CDoublePoint p(30, 70);
    probe.GetStatusText(text, &p);
    // From the grip (0, 50) to (30, 70) is (30, 20), or (3, 2) in displayed units. Y is passed on
    // with its sign as it is, whereas a typed Y is turned.
    EXPECT_EQ(std::wstring(text), std::wstring(FormatRelativeStatus(3, 2)));
    probe.m_pRubberBand->m_bOrtho = 1;
    // The offset from the grip is (20, 20), so neither axis is longer and the tie rule decides.
    CDoublePoint tie(20, 70);
    probe.GetStatusText(text, &tie);
    EXPECT_EQ(std::wstring(text), std::wstring(FormatRelativeStatus(0, 2)));   // X gives way on a tie
    probe.m_pRubberBand->m_bOrtho = 0;

    probe.SetEditMode(static_cast<int>(M::Copy));
    probe.Cycle(0);   // Rotate: no status text
    probe.GetStatusText(text, &p);
    // The string still held the text of the earlier drag, so this proves that GetStatusText clears
    // it and does not merely leave it alone.
    EXPECT_TRUE(text.IsEmpty());
    probe.Cancel();

    // Slide: the distance across the grabbed segment.
    probe.Select({a});
    probe.Grip(a, 2, {0, 50}, 7);
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Slide));
    // The segment stands upright at x = 0, so the distance across it is 125, shown as 12.50. The
    // 80 runs along the segment and does not count.
    CDoublePoint across(125, 80);
    probe.GetStatusText(text, &across);
    EXPECT_EQ(std::wstring(text), Res(24260) + L" 12.50");
    probe.Cancel();
    probe.GetStatusText(text, &across);
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
