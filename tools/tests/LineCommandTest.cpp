// The line commands: straight, continuous, rounded, horizontal, vertical
// and cross lines, driven through the command manager with clicks, SHIFT,
// decide requests and typed values.

#include "tools/tests/ToolTestKit.h"

#include "common/AppShell.h"
#include "common/EntityCopy.h"
#include "common/SymConnect.h"
#include "outside/entcore/Symbol.h"
#include "platform/gdi/RecordingDC.h"
#include "tools/PDLine2p.h"

#include <algorithm>

namespace {

// Drives the line tools as a user would and checks what reaches the view: Begin picks a command by
// group and kind, Click, DoubleClick, Type and Decide feed it, and Added, Commits and Warnings
// read back the outcome. In the added list a straight piece takes two entities, the second a CLine
// holding the end, while an arc takes one, so the indexes given to IsSegment and IsArc depend on
// the pieces before them. Commits has one flag per added entity; a single 1 at the end means one
// undo step. Unit factor, closing setting and corner radius live outside the tool and outlast a
// command.
class LineCommands : public ToolFixture {};

} // namespace

// The table covers kinds 0 to 10 of group 1 and 0 to 2 of group 2. The calls after the loop ask
// for the first kind past each group's end and for a group 3, and must get null. A new kind
// therefore needs both a row here and a higher limit below.
TEST_F(LineCommands, FactoryMakesEachCommandOfBothGroups)
{
    struct Case {
        int type, kind;
        const wchar_t* name;
    };
    const Case cases[] = {
        {1, 0, L"Straight line"}, {1, 1, L"Continuous line"}, {1, 2, L"Continuous Line with R"},
        {1, 3, L"Horizontal line"}, {1, 4, L"Vertical line"}, {1, 5, L"Parallel lines"},
        {1, 6, L"Orthogonal lines"}, {1, 7, L"Tangent line"}, {1, 8, L"Cross line"},
        {1, 9, L"Curve"}, {1, 10, L"Closed curve"}, {2, 0, L"Box"}, {2, 1, L"Center box"},
        {2, 2, L"Parallelogram"},
    };
    for (const Case& c : cases) {
        CPDFunc* f = Begin(c.type, c.kind);
        // This has to be an ASSERT, because f is dereferenced straight afterwards.
        ASSERT_NE(f, nullptr) << c.type << "/" << c.kind;
        CString name;
        f->GetName(name);
        EXPECT_EQ(std::wstring(name.GetString()), c.name);
    }
    EXPECT_EQ(CreateLineTool(1, 11), nullptr);
    EXPECT_EQ(CreateLineTool(2, 3), nullptr);
    EXPECT_EQ(CreateLineTool(3, 0), nullptr);
}

// A refusal and a finished line differ in what stays behind: the refusal keeps the start point and
// the band, while the finished line clears both and goes back to asking for a start.
TEST_F(LineCommands, StraightLineIsOneUndoStepAndRefusesTheSamePoint)
{
    Begin(1, 0);
    EXPECT_EQ(frame.LastPrompt(), L"[ Straight line ] Specify a starting point.");
    Click(10, 20);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 0);
    EXPECT_EQ(frame.LastPrompt(), L"[ Straight line ] Specify an end point. ([+SHIFT] Orthogonal mode)");
    Click(10, 20);
    EXPECT_EQ(Warnings(24128), 1);
    EXPECT_EQ(PointCount(), 1) << "the start stays";
    EXPECT_NE(Band(), nullptr);
    Click(60, 20);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Band(), nullptr);
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_TRUE(IsSegment(added, 0, {10, 20}, {60, 20}));
    // Both entities of the segment arrive in a single message, so the view handles the line as a
    // whole.
    EXPECT_EQ(view.CountMessage(VM_ADD_ENTITIES), 1);
    EXPECT_EQ(view.Count(WM_COMMAND, 33900), 1);
    EXPECT_EQ(frame.LastPrompt(), L"[ Straight line ] Specify a starting point.");
}

// The larger offset from the start wins and the other is dropped: (10, 3) becomes (10, 0). Equal
// offsets go vertical, so (3, 3) becomes (0, 3). Sizes are compared without their sign, so (-2,
// -9) becomes (0, -9).
TEST_F(LineCommands, ShiftMakesTheSegmentHorizontalOrVerticalWithTheTieVertical)
{
    struct Case {
        CDoublePoint end, want;
    };
    const Case cases[] = {{{10, 3}, {10, 0}}, {{3, 3}, {0, 3}}, {{-2, -9}, {0, -9}}};
    for (const Case& c : cases) {
        Begin(1, 0);
        Click(0, 0);
        CPDFuncManager::OnShiftDown();
        EXPECT_EQ(Band()->m_bOrtho, 1);
        // The count is 1 in each round, which holds only because Begin starts a fresh record of
        // messages.
        EXPECT_EQ(view.Count(VM_BAND_ERASE, 0), 1);
        Click(c.end.x, c.end.y);
        EXPECT_TRUE(IsSegment(Added(), 0, {0, 0}, c.want));
    }
    // Released before the second point: the segment follows the click again.
    Begin(1, 0);
    Click(0, 0);
    CPDFuncManager::OnShiftDown();
    CPDFuncManager::OnShiftUp();
    EXPECT_EQ(Band()->m_bOrtho, 0);
    Click(10, 3);
    EXPECT_TRUE(IsSegment(Added(), 0, {0, 0}, {10, 3}));
}

// The same command reads a typed pair in three ways, chosen by how often the input mode was
// toggled. With the user origin at (100, 100), the absolute pair (5, 10) gives x = 100 + 5 and y =
// 100 - 10. The relative pair (0, 50) also counts y downwards and gives (0, -50), but the polar
// pair of 90 degrees and 50 goes up to y = 50.
TEST_F(LineCommands, TypedPointsAbsoluteRelativeAndPolar)
{
    TheCommandViewState().unitFactor = 1.0;
    view.m_userOrigin = CDoublePoint(100, 100);
    struct Case {
        int spaces;
        double a, b;
        CDoublePoint want;
        // Not compared with anything itself; it only selects which label the bar must show for the
        // second point.
        int layout;
    };
    const Case cases[] = {
        {0, 5, 10, {105, 90}, 2},          // absolute: typed Y counts down, from the user origin
        {1, 0, 50, {0, -50}, 4},           // relative to the start
        {2, 90, 50, {0.0000023, 50}, 11},  // polar: degrees counter-clockwise
    };
    for (const Case& c : cases) {
        Begin(1, 0);
        // The first point is typed before the toggles, so it is read as absolute and lands on the
        // user origin.
        Type(0, 0);
        ASSERT_EQ(PointCount(), 1);
        EXPECT_NEAR(CPDFuncManager::GetActiveTool()->m_points[0].x, 100.0, 1e-12) << "first point absolute";
        // Start again at the drawing origin for the second point's reference.
        CPDFuncManager::GetActiveTool()->m_points[0] = CDoublePoint(0, 0);
        for (int i = 0; i < c.spaces; ++i) {
            CPDFuncManager::ToggleInputMode();
        }
        EXPECT_EQ(bar.m_fields[0].label.substr(0, 5), std::wstring(c.layout == 2    ? L"End p"
                                                                   : c.layout == 4 ? L"Offse"
                                                                                   : L"Angle"));
        Type(c.a, c.b);
        const std::vector<CEntity*> added = Added();
        ASSERT_EQ(added.size(), 2u);
        const CDoublePoint end = static_cast<CLine*>(added[1])->m_Point;
        // The tolerance of 1e-7 is tight enough to tell the expected x of 0.0000023 from a plain
        // zero.
        EXPECT_NEAR(end.x, c.want.x, 1e-7);
        EXPECT_NEAR(end.y, c.want.y, 1e-7);
    }
    // The x of the polar end comes from the one-degree factor, not from pi.
    Begin(1, 0);
    Click(0, 0);
    CPDFuncManager::ToggleInputMode();
    CPDFuncManager::ToggleInputMode();
    Type(90, 50);
    // With full pi the x would be about 3e-15. A result above 1e-6 shows that the angle falls some
    // 4.6e-8 radians short of a quarter turn, so a more exact factor would move existing results
    // and fail here.
    EXPECT_GT(static_cast<CLine*>(Added()[1])->m_Point.x, 1e-6);
}

// From (10, 10) to (13, 14) the offsets are 3 and 4. The relative text turns the sign of y,
// because typed y counts down, while the polar text keeps the drawing's sense: atan(4 / 3) is
// 53.13 degrees and the length is 5. Two toggles lead from the first text to the second.
TEST_F(LineCommands, StatusTextsCountFromTheStart)
{
    CPDFunc* f = Begin(1, 0);
    Click(10, 10);
    CString text;
    CDoublePoint cursor(13, 14);
    f->GetStatusText(text, &cursor);
    EXPECT_EQ(std::wstring(text.GetString()), L"Relative value X:3.00 Y:-4.00");
    f->ToggleInputMode();
    f->ToggleInputMode();
    f->GetStatusText(text, &cursor);
    EXPECT_EQ(std::wstring(text.GetString()), L"Angle:53.13 Length:5.00");
}

// With closing on, three points give three segments, the last one running back to the start, and
// so six entities. The prompt names the point to come, one more than those already set, and
// mentions deciding only once the chain can be decided.
TEST_F(LineCommands, ContinuousChainIsOneUndoStepAndClosesWhenSet)
{
    TheProgramSettings().params.contlClose = 1;
    Begin(1, 1);
    Click(0, 0);
    // The point's number comes with its own leading blank.
    EXPECT_EQ(frame.LastPrompt(), L"[ Continuous line ] Specify the  2 point. (Horizontal/Vertical is changed by "
                                  L"SHIFT key depression)");
    Click(100, 0);
    EXPECT_EQ(Band()->m_nMode, 11);
    EXPECT_EQ(Band()->m_nCount, 2);
    EXPECT_FALSE(CPDFuncManager::CanDecide()) << "two points do not decide";
    Click(100, 100);
    EXPECT_EQ(frame.LastPrompt(), L"[ Continuous line ] Specify the  4 point. (Horizontal/Vertical is changed by "
                                  L"SHIFT key depression / Double click or PAUSE key decides it)");
    ASSERT_TRUE(Decide());
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 6u);
    EXPECT_TRUE(IsSegment(added, 0, {0, 0}, {100, 0}));
    EXPECT_TRUE(IsSegment(added, 2, {100, 0}, {100, 100}));
    EXPECT_TRUE(IsSegment(added, 4, {100, 100}, {0, 0}));
    // Only the last entity carries the commit flag, so a single undo takes back the whole chain,
    // closing segment included.
    EXPECT_EQ(Commits(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(PointCount(), 0);
}

// A double click counts as a click followed by a decide. On a new place the click adds the last
// point, so (0, 0) and (50, 0) make one segment. On the last point itself that click is refused,
// and the decide must still find the chain as it was.
TEST_F(LineCommands, DoubleClickAddsItsFirstClickAndDecides)
{
    Begin(1, 1);
    Click(0, 0);
    DoubleClick(50, 0);
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_TRUE(IsSegment(added, 0, {0, 0}, {50, 0}));
    EXPECT_EQ(Commits(), (std::vector<int>{0, 1}));
    // A double click on the last point: its first click is refused, the chain is kept.
    Begin(1, 1);
    Click(0, 0);
    Click(0, 40);
    DoubleClick(0, 40);
    EXPECT_TRUE(IsSegment(Added(), 0, {0, 0}, {0, 40}));
    EXPECT_EQ(Added().size(), 2u);
}

TEST_F(LineCommands, ContinuousBackDropsPointsAndTheOrthoModeSurvivesTheChain)
{
    Begin(1, 1);
    // Without a point there is nothing to step back from, and the command reports 0.
    EXPECT_EQ(BackStep(), 0);
    Click(0, 0);
    Click(10, 0);
    Click(10, 10);
    // Each step drops one point and must rebuild the band to match: three points become two, then
    // one with a plain line to the pointer, then none with no band at all.
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(Band()->m_nCount, 2);
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(Band()->m_nMode, 0) << "one point: a line to the pointer";
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(Band(), nullptr);

    // SHIFT straightens each point against the last one; the mode stays for
    // the next chain until SHIFT or CTRL is released.
    Click(0, 0);
    CPDFuncManager::OnShiftDown();
    // (30, 4) is measured from (0, 0) and becomes (30, 0). The next click, (33, 40), is measured
    // from that straightened point, not from the raw click, so its offsets are 3 and 40 and it
    // becomes (30, 40).
    Click(30, 4);
    Click(33, 40);
    DoubleClick(33, 40);
    EXPECT_TRUE(IsSegment(Added(), 0, {0, 0}, {30, 0}));
    EXPECT_TRUE(IsSegment(Added(), 2, {30, 0}, {30, 40}));
    auto* line = dynamic_cast<CPDLine2p*>(CPDFuncManager::GetActiveTool());
    ASSERT_NE(line, nullptr);
    // The flag sits on the tool and outlives the finished chain, while each new band has its own
    // copy; releasing CTRL has to clear both.
    EXPECT_EQ(line->m_bOrthoMode, 1);
    Click(0, 100);
    CPDFuncManager::OnCtrlUp();
    EXPECT_EQ(line->m_bOrthoMode, 0);
    EXPECT_EQ(Band()->m_bOrtho, 0);
}

// The chain holds 255 points at most. The 256th is refused with its own warning and leaves the
// chain unchanged, so the user can still finish it: 255 points make 254 segments of two entities
// each.
TEST_F(LineCommands, ChainRefusesPointsPastThePreviewsRoomButStillDecides)
{
    Begin(1, 1);
    for (int i = 0; i < 255; ++i) {
        Click(i, (i % 2) * 10);
    }
    EXPECT_EQ(PointCount(), 255);
    Click(300, 0);
    EXPECT_EQ(Warnings(25389), 1);
    EXPECT_EQ(PointCount(), 255);
    ASSERT_TRUE(Decide());
    EXPECT_EQ(Added().size(), 2u * 254u);
    EXPECT_EQ(Commits().back(), 1);
}

// At a right angle the tangent points lie one radius from the corner. With radius 25 and the
// corner at (100, 0) they are (75, 0) and (100, 25), and the centre is (75, 25). The arc starts at
// 3/2 pi, which is the point (75, 0), and sweeps a quarter turn counter-clockwise to (100, 25).
TEST_F(LineCommands, RoundedLineWorkedExample)
{
    TheCommandViewState().unitFactor = 1.0;
    Begin(1, 2);
    Click(0, 0);
    Click(100, 0);
    EXPECT_EQ(Band()->m_nMode, 10);
    Click(100, 100);
    EXPECT_DOUBLE_EQ(CRubberBand::GetFilletRadius(), 25.0);
    ASSERT_TRUE(Decide());
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 5u);
    EXPECT_TRUE(IsSegment(added, 0, {0, 0}, {75, 0}));
    EXPECT_TRUE(IsArc(added[2], {75, 25}, 25, 3 * M_PI / 2, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 3, {100, 25}, {100, 100}));
    EXPECT_EQ(Commits(), (std::vector<int>{0, 0, 0, 0, 1}));
}

TEST_F(LineCommands, RoundedLineCornersThatDoNotFitStaySharp)
{
    TheCommandViewState().unitFactor = 1.0;
    Begin(1, 2);
    // The first corner's legs are shorter than the radius, the second's are not.
    Click(0, 0);
    Click(10, 0);
    Click(10, 100);
    Click(110, 100);
    ASSERT_TRUE(Decide());
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 7u);
    // The first leg is 10 long and the radius needs 25, so the corner at (10, 0) stays sharp and
    // the two segments meet there without an arc.
    EXPECT_TRUE(IsSegment(added, 0, {0, 0}, {10, 0}));
    EXPECT_TRUE(IsSegment(added, 2, {10, 0}, {10, 75}));
    // This corner turns right, yet the arc still sweeps counter-clockwise: it starts at pi / 2,
    // the point (35, 100) where the line leaves the corner, and ends at (10, 75) where the line
    // enters it.
    EXPECT_TRUE(IsArc(added[4], {35, 75}, 25, M_PI / 2, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 5, {35, 100}, {110, 100}));
    EXPECT_EQ(Commits().back(), 1);
}

TEST_F(LineCommands, RoundedPreviewRoundsTheSameCornersAsTheLine)
{
    TheCommandViewState().unitFactor = 1.0;
    Begin(1, 2);
    Click(20, 20);
    Click(30, 20);
    Click(30, 120);
    CRecordingDC dc;
    // The pointer makes a third corner that fits; the first does not.
    const CPoint pointer = BandClientOf(CDoublePoint(130, 120));
    Band()->Track(&dc, pointer, BandWorldOf(pointer));
    // The leg from (20, 20) to (30, 20) is too short for the radius, so only the corner at (30,
    // 120) may draw an arc. A second one would promise a rounding that the finished line lacks.
    EXPECT_EQ(BandCalls(dc, "Arc").size(), 1u);
}

TEST_F(LineCommands, RoundedLineClosedAndWithTwoPoints)
{
    TheCommandViewState().unitFactor = 1.0;
    TheProgramSettings().params.contlClose = 1;
    Begin(1, 2);
    for (CDoublePoint p : {CDoublePoint(0, 0), CDoublePoint(100, 0), CDoublePoint(100, 100), CDoublePoint(0, 100)}) {
        Click(p.x, p.y);
    }
    ASSERT_TRUE(Decide());
    std::vector<CEntity*> added = Added();
    // Four rounded corners: four arcs and four straight pieces, closing at
    // the first corner's tangent point.
    ASSERT_EQ(added.size(), 12u);
    int arcs = 0;
    for (CEntity* e : added) {
        arcs += dynamic_cast<CArc*>(e) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(arcs, 4);
    // The list begins with the arc at the second point, not with a segment, and then alternates:
    // arcs at 0, 3, 6 and 9, with segments after each. The start point is rounded last, so the
    // closing segment at index 10 runs from (25, 0) to (75, 0), where the first arc began.
    EXPECT_TRUE(IsArc(added[0], {75, 25}, 25, 3 * M_PI / 2, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 7, {0, 75}, {0, 25}));
    EXPECT_TRUE(IsSegment(added, 10, {25, 0}, {75, 0}));
    EXPECT_EQ(Commits().back(), 1);
    EXPECT_EQ(CommitCount(), 1);

    // Two points and no closing: no corner, the plain segment.
    TheProgramSettings().params.contlClose = 0;
    Begin(1, 2);
    Click(0, 0);
    DoubleClick(40, 0);
    added = Added();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_TRUE(IsSegment(added, 0, {0, 0}, {40, 0}));
    EXPECT_EQ(Commits(), (std::vector<int>{0, 1}));
}

// The radius is kept in the user's units and converted for the preview: 12.5 typed at a factor of
// 2 gives 25 drawing units. The same factor turns the typed offset of 50 into x = 100.
TEST_F(LineCommands, RoundedLineRadiusStepKeepsTheValueForLaterChains)
{
    TheCommandViewState().unitFactor = 2.0;
    CPDFunc* f = Begin(1, 2);
    Click(0, 0);
    // After a point the bar asks for the radius first.
    EXPECT_EQ(bar.m_fields[0].label, L"Corner R (Radius) R:");
    EXPECT_EQ(bar.m_fields[0].text, L"25.0");
    Type(12.5);
    EXPECT_DOUBLE_EQ(g_cornerRadius, 12.5);
    EXPECT_DOUBLE_EQ(CRubberBand::GetFilletRadius(), 25.0) << "the preview's radius in drawing units";
    // The pointer has not moved when the radius is typed, so the command sends itself a pointer
    // move to have the preview redrawn.
    EXPECT_EQ(view.Count(WM_COMMAND, VC_POINTER_MOVE), 1);
    EXPECT_EQ(PointCount(), 1) << "no point was passed on";
    f->ToggleInputMode();
    EXPECT_EQ(bar.m_fields[0].label, L"Route X:");
    f->ToggleInputMode();
    EXPECT_EQ(bar.m_fields[0].label, L"Offset X:");
    Type(50, 0);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_DOUBLE_EQ(f->m_points[1].x, 100.0);
    CPDFuncManager::Cancel();
    // A new command finds the radius as it was left.
    Begin(1, 2);
    Click(0, 0);
    EXPECT_EQ(bar.m_fields[0].text, L"12.5");
}

// The coordinate across the line is dropped from a click: (40, 25) ends at (40, 0). A typed length
// is signed, so -15 from x = 5 ends at x = -10, and on a vertical line a positive one lowers y.
TEST_F(LineCommands, HorizontalAndVerticalLinesTakeOnlyALength)
{
    TheCommandViewState().unitFactor = 1.0;
    Begin(1, 3);
    Click(0, 0);
    EXPECT_EQ(Band()->m_nMode, 1);
    Click(40, 25);
    EXPECT_TRUE(IsSegment(Added(), 0, {0, 0}, {40, 0}));

    Begin(1, 4);
    Click(0, 0);
    EXPECT_EQ(Band()->m_nMode, 2);
    EXPECT_EQ(bar.m_fields[0].label, L"Length");
    Type(20);
    EXPECT_TRUE(IsSegment(Added(), 0, {0, 0}, {0, -20})) << "a positive length runs down";

    Begin(1, 3);
    Click(5, 5);
    Type(-15);
    EXPECT_TRUE(IsSegment(Added(), 0, {5, 5}, {-10, 5}));
}

// The check has to come after the click is brought onto the line: (10, 50) differs from the start
// (10, 10), but on a horizontal line it becomes (10, 10). A typed length of 0 ends the same way
// and is refused too.
TEST_F(LineCommands, HorizontalAndVerticalLinesRefuseAnEndWithoutLength)
{
    // A click straight above the start of a horizontal line, beside the
    // start of a vertical one: the ends would coincide.
    for (int kind : {3, 4}) {
        Begin(1, kind);
        Click(10, 10);
        Click(kind == 3 ? 10 : 50, kind == 3 ? 50 : 10);
        EXPECT_EQ(Warnings(24128), 1) << kind;
        EXPECT_TRUE(Added().empty()) << kind;
        EXPECT_EQ(PointCount(), 1) << kind;
        Type(0);
        EXPECT_EQ(Warnings(24128), 2) << kind;
        EXPECT_TRUE(Added().empty()) << kind;
    }
}

// The click is a corner of the cross's box, so its offsets from the centre are half sizes: (3, -4)
// gives arms from -3 to 3 and from 4 to -4. Typed values are whole sizes and are halved: 8 by 6
// around (10, 10) reaches x 6 to 14 and y 13 to 7.
TEST_F(LineCommands, CrossLineWorkedExampleWithTheFixedAttributes)
{
    TheAppSettingValues().dssAtt[0] = DssAttribute{1, 7, 1, 5, 3, 0, 4};
    // The layer gets 9 and 6 besides its colour, so the pen 2 and m_nLst 4 checked below cannot
    // have come from the layer.
    frame.AddLayer(7, RGB(1, 2, 3), 9, 6);
    Begin(1, 8);
    EXPECT_EQ(frame.LastPrompt(), L"[ Cross line ] Specify a center point.");
    Click(0, 0);
    EXPECT_EQ(Band()->m_nMode, 9);
    Click(0, 0);
    EXPECT_EQ(Warnings(24128), 1);
    Click(3, -4);
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 4u);
    EXPECT_TRUE(IsSegment(added, 0, {-3, 0}, {3, 0}));
    EXPECT_TRUE(IsSegment(added, 2, {0, 4}, {0, -4}));
    EXPECT_EQ(Commits(), (std::vector<int>{0, 0, 0, 1}));
    for (CEntity* e : added) {
        EXPECT_EQ(e->m_nLayer, 7);
        EXPECT_TRUE(e->m_bColorByLayer);
        EXPECT_EQ(e->m_Color, RGB(1, 2, 3)) << "the layer's colour";
        EXPECT_FALSE(e->m_bPenByLayer);
        EXPECT_EQ(e->m_nPen, 2);
        EXPECT_FALSE(e->m_bLstByLayer);
        EXPECT_EQ(e->m_nLst, 4);
    }
    // Typed: width and height of the whole cross.
    TheCommandViewState().unitFactor = 1.0;
    Begin(1, 8);
    Click(10, 10);
    EXPECT_EQ(bar.m_fields[0].label, L"Width");
    Type(8, 6);
    EXPECT_TRUE(IsSegment(Added(), 0, {6, 10}, {14, 10}));
    EXPECT_TRUE(IsSegment(Added(), 2, {10, 13}, {10, 7}));
}

// The clean picture is taken before the first Track, so after Erase every pixel must match it
// again, the fixed segments as well as the one that follows the pointer.
TEST_F(LineCommands, PreviewOfAContinuousChainLeavesNoTraceWhenErased)
{
    Begin(1, 1);
    Click(50, 50);
    Click(150, 50);
    Click(150, 150);
    KvBandRaster raster;
    const std::vector<DWORD> before = raster.Pixels();
    CRubberBand* band = Band();
    ASSERT_NE(band, nullptr);
    band->Track(&raster.dc, CPoint(80, 100), BandWorldOf(CPoint(80, 100)));
    const std::vector<DWORD> drawn = raster.Pixels();
    EXPECT_NE(drawn, before);
    // The fixed segment (50, 50) -> (150, 50) in the world is client row 250.
    const CPoint onFixed = BandClientOf(CDoublePoint(100, 50));
    // The pixels lie row by row, 400 to a row. This one is on a fixed segment, away from the
    // pointer, so it proves that the earlier points are drawn as well.
    EXPECT_NE(drawn[onFixed.y * 400 + onFixed.x], before[onFixed.y * 400 + onFixed.x]);
    raster.Keep("continuous-line");
    band->Erase(&raster.dc);
    EXPECT_EQ(raster.Pixels(), before);
}

namespace {

// A symbol's connection point on every page.
class CConnectionPointShell : public CAppShell {
public:
    CConnectionPointShell()
    {
        auto* symbol = new CSymbol;
        symbol->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(50, 0)));
        m_entities.AddTail(symbol);
    }
    // The shell owns the symbol it created, and the list only holds pointers, so the entities must
    // be deleted here.
    ~CConnectionPointShell() override { DeleteEntities(&m_entities); }
    // The override is const but has to hand out a list that can be changed, hence the cast; the
    // page asked for makes no difference.
    CObList* GetPageEntityList(const void*) const override { return const_cast<CObList*>(&m_entities); }

private:
    CObList m_entities;
};

// Installed for one test, whatever way it ends.
struct ConnectionShellScope {
    CConnectionPointShell shell;
    ConnectionShellScope() { KvSetAppShell(&shell); }
    // This body runs before the shell member is destroyed, so the application never points at a
    // shell that is already gone.
    ~ConnectionShellScope() { KvSetAppShell(nullptr); }
    // A copy would take the shell out when it ends, while the first scope still relies on it.
    ConnectionShellScope(const ConnectionShellScope&) = delete;
    ConnectionShellScope& operator=(const ConnectionShellScope&) = delete;
};

} // namespace

// The connection point at (50, 0) lies inside the horizontal segment of each figure, so the
// geometry is alike and only the command decides about m_nDivide. The horizontal line gets there
// from a click at (100, 7), and the cross from a centre at (50, 0) with a half width of 50.
TEST_F(LineCommands, LineNumbersOnlyOnTheLinesThatTakeThem)
{
    ConnectionShellScope shell;
    view.m_documentType = 1;
    struct Case {
        int type, kind;
        std::vector<CDoublePoint> clicks;
        bool decide;
        bool numbered;
    };
    // Each figure has a horizontal segment from (0, 0) to (100, 0) through
    // the connection point.
    const Case cases[] = {
        {1, 0, {{0, 0}, {100, 0}}, false, true},             // straight
        {1, 1, {{0, 0}, {100, 0}}, true, true},              // continuous
        {1, 3, {{0, 0}, {100, 7}}, false, true},             // horizontal
        {2, 0, {{0, 10}, {100, 0}}, false, true},            // box sides
        {1, 2, {{0, 0}, {100, 0}}, true, false},             // rounded
        {1, 8, {{50, 0}, {100, 10}}, false, false},          // cross
        {1, 7, {{0, 0}, {100, 0}}, false, false},            // tangent
        {2, 2, {{0, 0}, {100, 10}, {100, 0}}, false, false}, // parallelogram
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.kind);
        Begin(c.type, c.kind);
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            // A chain does not end by itself, so its last point comes as a double click, which
            // adds the point and decides.
            if (c.decide && i + 1 == c.clicks.size()) {
                DoubleClick(c.clicks[i].x, c.clicks[i].y);
            } else {
                Click(c.clicks[i].x, c.clicks[i].y);
            }
        }
        int divided = 0;
        const std::vector<CEntity*> added = Added();
        ASSERT_FALSE(added.empty());
        for (CEntity* e : added) {
            if (auto* line = dynamic_cast<CLine*>(e)) {
                divided += line->m_nDivide != 0 ? 1 : 0;
            }
        }
        // Exactly one is expected, not at least one: a box has four sides, and only the one
        // through the connection point may be marked.
        EXPECT_EQ(divided, c.numbered ? 1 : 0);
    }
}
