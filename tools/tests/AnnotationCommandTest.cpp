// The annotation commands driven through the command manager: leaders and
// their texts, balloon comments, hatched areas and up/down marks.

// The kits use gtest without including it.
#include <gtest/gtest.h>

#include "tools/tests/TextToolTestKit.h"

#include "common/NumberingText.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/Tachiage.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "render/PaintState.h"
#include "tools/AnnotationTools.h"
#include "tools/InputTextDialog.h"
#include "tools/PDHatch.h"
#include "tools/PDRemarks.h"
#include "tools/TachiageDialog.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kInfo = VM_INFO_TEXT;

// Puts the annotation commands on top of the text fixture. The hatch settings are global, so they
// are saved before each test and put back after it, and tests may overwrite them freely.
class AnnotationFixture : public TextToolFixture {
protected:
    void SetUp() override
    {
        TextToolFixture::SetUp();
        RegisterAnnotationTools();
        savedHatch = TheHatchSettings();
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the hatch settings first, then what the base fixture
        // holds.
        TheHatchSettings() = savedHatch;
        TextToolFixture::TearDown();
    }
    // The Character Input dialog answers this text (and direction when given).
    static void AnswerText(CScriptedUser& user, const wchar_t* text, int direction = -1, int* shownDirection = nullptr,
                           bool* directionVisible = nullptr)
    {
        // The handler runs later, when the dialog opens, so it copies its captures. The variables
        // behind the two out pointers must therefore still exist at that time.
        user.OnDialog(CInputTextDialog::IDD, [=](CDialogDriver& d) {
            // The offered direction is read before anything is set, so the test sees the dialog's
            // own proposal. With direction -1 that proposal is left in place.
            if (shownDirection != nullptr)
                *shownDirection = d.Selection(CInputTextDialog::IDC_DIRECTION);
            if (directionVisible != nullptr)
                *directionVisible = d.IsVisible(CInputTextDialog::IDC_DIRECTION);
            d.SetText(CInputTextDialog::IDC_TEXT, text);
            if (direction >= 0)
                d.Select(CInputTextDialog::IDC_DIRECTION, direction);
            d.Click(IDOK);
        });
    }
    int LineForm() const
    {
        // -1 stands for an active command that is not a leader, which keeps it apart from the
        // straight form 0.
        auto* f = dynamic_cast<CPDRemarksArrow*>(CPDFuncManager::GetActiveTool());
        return f != nullptr ? f->LineForm() : -1;
    }

    KvHatchSettings savedHatch;
};

// ---- leaders ----

TEST_F(AnnotationFixture, AStraightLeaderTakesItsPointsAndCtrlGivesAPlainOneBothHeads)
{
    // Ctrl means different things by kind: for kind 0 it gives the arrow both heads, for kind 1 it
    // keeps the leader open for further points and leaves m_bBoth at 0.
    const struct {
        int kind;
        bool ctrl;
        int both;
    } cases[] = {{0, false, 0}, {0, true, 1}, {1, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " ctrl " << c.ctrl);
        ClearPage();
        CScriptedUser user;
        AnswerText(user, L"X");
        Begin(6, c.kind);
        Click(10, 10);
        // Ctrl is held for the second click and released at once, so that the third click of the
        // comment leader can end the line.
        KvUserSetKeyDown(VK_CONTROL, c.ctrl ? TRUE : FALSE);
        Click(60, 40);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        // Ctrl at the second click of a comment leader asks for more points.
        if (c.kind == 1) {
            EXPECT_TRUE(Added().empty());
            EXPECT_EQ(LineForm(), 2);
            Click(90, 40);
        }
        const auto arrows = AddedOf<CArrow>();
        ASSERT_EQ(arrows.size(), 1u);
        const CArrow& a = *arrows[0];
        EXPECT_EQ(a.m_ptStart, CDoublePoint(10, 10));
        EXPECT_EQ(a.m_bBoth, c.both);
        // After a finished leader the command holds no points and is back at the straight form,
        // ready for the next one.
        EXPECT_EQ(PointCount(), 0);
        EXPECT_EQ(LineForm(), 0);
    }
}

TEST_F(AnnotationFixture, TheSamePointTwiceIsRefusedAndChangesNothing)
{
    Begin(6, 0);
    Click(10, 10);
    // The distance of 1e-12 lies below kToolSamePoint, 1e-10, so this counts as the first point
    // again.
    Click(10 + 1e-12, 10);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_TRUE(Added().empty());
}

TEST_F(AnnotationFixture, AStraightCommentLeaderToTheLeftOffersLeftAndWritesTheTextThere)
{
    CScriptedUser user;
    // Neither start value is the expected one, so the test also fails if the dialog never opens.
    int shown = -2;
    bool visible = false;
    AnswerText(user, L"A^B", -1, &shown, &visible);
    Begin(6, 1);
    Click(100, 50);
    // The leader runs from x 100 to x 40, to the left, which is why the dialog should offer 0.
    Click(40, 80);
    EXPECT_TRUE(visible);
    EXPECT_EQ(shown, 0);  // Left
    const auto arrows = AddedOf<CArrow>();
    ASSERT_EQ(arrows.size(), 1u);
    const CArrow& a = *arrows[0];
    EXPECT_EQ(a.m_nCommentKind, 1);
    EXPECT_EQ(a.m_Text.m_nPosiH, 2);
    EXPECT_EQ(a.m_Text.m_nPosiV, 2);
    EXPECT_EQ(a.m_Text.m_bUnderLine, 1);
    EXPECT_EQ(CString(a.m_Text.m_Text), CString(L"A\r\nB"));
    // The start is kept apart in m_ptStart, so two clicks leave one entry in m_pPoints.
    ASSERT_EQ(a.m_nCount, 1);
    EXPECT_EQ(a.m_pPoints[0], CDoublePoint(40, 80));
    EXPECT_EQ(view.m_repainted.size(), 1u);
}

TEST_F(AnnotationFixture, TheDirectionChosenInTheDialogHolds)
{
    CScriptedUser user;
    // The leader runs from x 10 to x 80, so a horizontal position of 2, the same as for a leader
    // to the left, can come from the chosen direction alone.
    AnswerText(user, L"R", 0);  // Left, though the leader runs right
    Begin(6, 1);
    Click(10, 10);
    Click(80, 10);
    const auto arrows = AddedOf<CArrow>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->m_Text.m_nPosiH, 2);
}

TEST_F(AnnotationFixture, ACancelledTextLeavesTheLeaderOnThePageWithoutText)
{
    const struct {
        int kind;
        int commentKind;
    } cases[] = {{1, 1}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearPage();
        CScriptedUser user;
        // Cancel concerns the text and not the leader: the arrow must still be added, with its
        // comment kind set and its string empty.
        user.AnswerDialog(CInputTextDialog::IDD, IDCANCEL);
        Begin(6, c.kind);
        Click(10, 10);
        Click(60, 40);
        const auto arrows = AddedOf<CArrow>();
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_TRUE(CString(arrows[0]->m_Text.m_Text).IsEmpty());
        EXPECT_EQ(arrows[0]->m_nCommentKind, c.commentKind);
    }
}

TEST_F(AnnotationFixture, ShiftAtTheSecondPointDrawsACurveFinishedByADoubleClickWithThreePoints)
{
    CScriptedUser user;
    AnswerText(user, L"C");
    Begin(6, 1);
    Click(10, 10);
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    // The double click supplies the second point and asks to finish in one go. The point is kept,
    // the finish is refused with an information text, and the curve stays open.
    DoubleClick(40, 30);  // only two points: it waits
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    EXPECT_EQ(view.Count(kInfo, 24345), 1);
    EXPECT_EQ(LineForm(), 1);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_TRUE(Added().empty());
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 13);
    // This third point is enough to finish. m_nCount is then 2, because the start is not in the
    // list, and the text sits at the last point.
    DoubleClick(70, 50);
    const auto arrows = AddedOf<CArrow>();
    ASSERT_EQ(arrows.size(), 1u);
    const CArrow& a = *arrows[0];
    EXPECT_EQ(a.m_nLineForm, 1);
    EXPECT_EQ(a.m_Text.m_bProportional, 1);
    ASSERT_EQ(a.m_nCount, 2);
    EXPECT_EQ(a.m_pPoints[1], CDoublePoint(70, 50));
    EXPECT_EQ(a.m_Text.m_ptOrigin, CDoublePoint(70, 50));
    EXPECT_EQ(LineForm(), 0);
    EXPECT_EQ(view.Count(WM_COMMAND, 32886), 1);
}

TEST_F(AnnotationFixture, ShiftAndCtrlTogetherGiveIndicationPointsEndedByAClickWithoutCtrl)
{
    CScriptedUser user;
    AnswerText(user, L"B");
    Begin(6, 2);
    Click(10, 10);
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    Click(20, 40);
    // The form is settled at the second click, so Shift can be let go; from here on Ctrl alone
    // keeps the leader open.
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    EXPECT_EQ(LineForm(), 2);
    // Repeats the point just given, so it brings a warning and is not stored: the three points
    // held below are (10, 10), (20, 40) and (30, 60).
    Click(20, 40);  // held already
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    Click(30, 60);
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    EXPECT_EQ(PointCount(), 3);
    // Without Ctrl this click ends the leader, and its position becomes m_ptBaloon.
    Click(80, 60);
    const auto arrows = AddedOf<CArrow>();
    ASSERT_EQ(arrows.size(), 1u);
    const CArrow& a = *arrows[0];
    EXPECT_EQ(a.m_nLineForm, 2);
    EXPECT_EQ(a.m_nCommentKind, 2);
    EXPECT_EQ(a.m_ptBaloon, CDoublePoint(80, 60));
    ASSERT_EQ(a.m_nCount, 3);
    EXPECT_EQ(a.m_Text.m_nPosiH, 0);
    EXPECT_EQ(a.m_Text.m_nPosiV, 1);
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(AnnotationFixture, BackToOnePointRestoresTheStraightFormAndTheLeaderPreview)
{
    Begin(6, 0);
    Click(10, 10);
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    Click(40, 30);
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    Click(60, 30);
    ASSERT_EQ(LineForm(), 1);
    // Going back from three points to two keeps the curve; from two to one it returns to the
    // straight form and its preview. The next step drops the start, and the last one finds nothing
    // to undo and answers 0.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(LineForm(), 1);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(LineForm(), 0);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 67);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(AnnotationFixture, WithNumberingOnNoDialogOpensAndLeadersTakeSuccessiveNumbers)
{
    NumberingOn();
    // No answer is scripted, so a dialog that opened by mistake would show up in
    // UnscriptedDialogs.
    CScriptedUser user;
    Begin(6, 1);
    for (int i = 0; i < 2; ++i) {
        // The leaders lie at y 10 and y 30, and the command is not started again between them, so
        // the number has to move on within one run.
        Click(10, 10 + 20 * i);
        Click(60, 10 + 20 * i);
    }
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
    const auto arrows = AddedOf<CArrow>();
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(CString(arrows[0]->m_Text.m_Text), CString(L"N01"));
    EXPECT_EQ(CString(arrows[1]->m_Text.m_Text), CString(L"N02"));
}

// ---- balloon comments ----

TEST_F(AnnotationFixture, ABalloonCommentCentresItsTextOnTheBody)
{
    // The ratio is a static shared by the whole program. It is put back before the first
    // assertion, so a failing ASSERT cannot carry 0.5 into later tests.
    const double ratio = CEntity::m_dCurrentFlowRatio;
    CEntity::m_dCurrentFlowRatio = 0.5;
    CScriptedUser user;
    AnswerText(user, L"Note");
    Begin(6, 3);
    Click(0, 0);
    Click(100, 40);
    CEntity::m_dCurrentFlowRatio = ratio;
    const auto flows = AddedOf<CFlow>();
    ASSERT_EQ(flows.size(), 1u);
    const CFlow& f = *flows[0];
    EXPECT_EQ(CString(f.m_Text.m_Text), CString(L"Note"));
    // The box runs from (0, 0) to (100, 40). At ratio 0.5 the expected y of 30 is the middle of
    // the part from 20 to 40, not 20, the middle of the whole box.
    EXPECT_NEAR(f.m_Text.m_ptOrigin.x, 50.0, 1e-9);
    EXPECT_NEAR(f.m_Text.m_ptOrigin.y, 30.0, 1e-9);
    EXPECT_EQ(f.m_Text.m_nPosiH, 0);
    EXPECT_EQ(f.m_Text.m_nPosiV, 1);
}

TEST_F(AnnotationFixture, TheOlderDrawingFormWritesNoLeftwardLineFeed)
{
    // The setting asks for leftward line feeds, so the 0 expected below has to come from the older
    // drawing form.
    TheProgramSettings().font.vtextlfleft = 1;
    texts.m_olderForm = 1;
    CScriptedUser user;
    AnswerText(user, L"Old");
    Begin(6, 3);
    Click(0, 0);
    Click(100, 40);
    const auto flows = AddedOf<CFlow>();
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0]->m_Text.m_bLfLeft, 0);
}

TEST_F(AnnotationFixture, ACancelledBalloonCommentStaysWithoutTextAndBackForgetsTheStart)
{
    CScriptedUser user;
    user.AnswerDialog(CInputTextDialog::IDD, IDCANCEL);
    Begin(6, 3);
    Click(0, 0);
    // The click on the start is refused but the start stays held, so the click at (50, 20)
    // completes the balloon.
    Click(0, 0);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    Click(50, 20);
    const auto flows = AddedOf<CFlow>();
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_TRUE(CString(flows[0]->m_Text.m_Text).IsEmpty());
    // Begins a second balloon, so that there is a start for Back to forget; a further Back has
    // nothing left and answers 0.
    Click(5, 5);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(BackStep(), 0);
}

// ---- hatching ----

TEST_F(AnnotationFixture, RectangleCornersInAnyOrderGiveTheSameArea)
{
    // Pattern 3, no outline, background on: each value differs from the starting values 1, 1 and
    // 0, so an area that ignored the settings would be noticed.
    TheHatchSettings() = {3, 0, 1};
    // Both diagonals of one rectangle, each clicked in both directions.
    const CDoublePoint corners[][2] = {
        {{10, 50}, {90, 20}}, {{90, 20}, {10, 50}}, {{90, 50}, {10, 20}}, {{10, 20}, {90, 50}}};
    std::vector<CPaint*> paints;
    for (const auto& c : corners) {
        Begin(7, 0);
        Click(c[0].x, c[0].y);
        Click(c[1].x, c[1].y);
    }
    // The four areas come from four separate Begin calls, so the search is set back to the first
    // entity to find them together.
    firstNew = 0;
    paints = AddedOf<CPaint>();
    ASSERT_EQ(paints.size(), 4u);
    for (CPaint* p : paints) {
        ASSERT_EQ(p->m_nCount, 4);
        // Whatever the click order, entry 0 has the smallest x and largest y, and entry 2 the
        // largest x and smallest y.
        EXPECT_EQ(p->m_pPoints[0], CDoublePoint(10, 50));
        EXPECT_EQ(p->m_pPoints[2], CDoublePoint(90, 20));
        EXPECT_EQ(p->m_nHatch, 3);
        EXPECT_EQ(p->m_bOutline, 0);
        EXPECT_EQ(p->m_bOpaque, 1);
    }
}

TEST_F(AnnotationFixture, TypedRectangleWidthAndHeightGoFromTheFirstCorner)
{
    Begin(7, 0);
    Click(10, 10);
    // From (10, 10) the opposite corner is (10 + 30, 10 + 20) = (40, 30), so entry 0 is (10, 30)
    // and entry 2 is (40, 10).
    Type(30, -20);  // typed y runs down the page
    const auto paints = AddedOf<CPaint>();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0]->m_pPoints[0], CDoublePoint(10, 30));
    EXPECT_EQ(paints[0]->m_pPoints[2], CDoublePoint(40, 10));
}

TEST_F(AnnotationFixture, APolygonNeedsThreePointsBeforeItCanBeDecided)
{
    Begin(7, 1);
    Click(10, 10);
    Click(60, 10);
    EXPECT_FALSE(Decide());
    // A double click adds its point and then tries to finish. Here the point is refused, and the
    // polygon must not be closed with the two it has.
    DoubleClick(60, 10);  // the same point again: refused, still two
    EXPECT_EQ(PointCount(), 2);
    EXPECT_TRUE(Added().empty());
    Click(60, 50);
    EXPECT_TRUE(Decide());
    const auto paints = AddedOf<CPaint>();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0]->m_nCount, 3);
    // This test sets no hatch settings, so these are the starting values that the HatchSettings
    // test checks.
    EXPECT_EQ(paints[0]->m_nHatch, 1);
    EXPECT_EQ(paints[0]->m_bOutline, 1);
    EXPECT_EQ(paints[0]->m_bOpaque, 0);
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(AnnotationFixture, APolygonTakesTypedCornersAbsoluteThenRelativeToTheLastOne)
{
    // At factor 1 the typed numbers are page distances, which keeps the expected corners easy to
    // follow.
    TheCommandViewState().unitFactor = 1.0;
    CPDFunc* f = Begin(7, 1);
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(f->m_inputMode, CoordinateAbsolute) << "Space before the first corner changes nothing";
    // Absolute input with y negated gives (10, 10). After the switch to relative, (50, 0) leads to
    // (60, 10), and (0, -40) from there to (60, 50).
    Type(10, -10);
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(bar.m_fields[0].label, L"Offset X:");
    Type(50, 0);
    Type(0, -40);  // typed y runs down the page
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(bar.m_fields[0].label, L"Route X:");
    CString status;
    EXPECT_EQ(CPDFuncManager::GetCurrentTool()->GetStatusText(status, nullptr), L"");
    ASSERT_TRUE(Decide());
    const auto paints = AddedOf<CPaint>();
    ASSERT_EQ(paints.size(), 1u);
    ASSERT_EQ(paints[0]->m_nCount, 3);
    EXPECT_EQ(paints[0]->m_pPoints[0], CDoublePoint(10, 10));
    EXPECT_EQ(paints[0]->m_pPoints[1], CDoublePoint(60, 10));
    EXPECT_EQ(paints[0]->m_pPoints[2], CDoublePoint(60, 50));
}

TEST_F(AnnotationFixture, AClosedAreaIsHatchedWithoutOutlineOrBackgroundAndOpenPaperIsRefused)
{
    // Outline and background are both on, so the zeros expected below show that a closed area
    // takes the pattern but not these two.
    TheHatchSettings() = {2, 1, 1};
    // Four separate segments form a closed rectangle from (10, 10) to (110, 80); (200, 200) lies
    // outside it and (50, 40) inside.
    AddPageSegment({10, 10}, {110, 10});
    AddPageSegment({110, 10}, {110, 80});
    AddPageSegment({110, 80}, {10, 80});
    AddPageSegment({10, 80}, {10, 10});
    Begin(7, 2);
    Click(200, 200);
    EXPECT_EQ(view.Count(kInfo, 24566), 1);
    EXPECT_TRUE(Added().empty());
    // Works without another Begin, because the refused click leaves the command running.
    Click(50, 40);
    const auto paints = AddedOf<CPaint>();
    ASSERT_EQ(paints.size(), 1u);
    // A lower bound, since the outline found may hold more points than the four corners.
    EXPECT_GE(paints[0]->m_nCount, 4);
    EXPECT_EQ(paints[0]->m_nHatch, 2);
    EXPECT_EQ(paints[0]->m_bOutline, 0);
    EXPECT_EQ(paints[0]->m_bOpaque, 0);
}

// Needs no fixture: it looks at a newly made object and not at the shared settings.
TEST(HatchSettings, StartAtPatternOneWithOutlineAndNoBackground)
{
    const KvHatchSettings fresh;
    EXPECT_EQ(fresh.pattern, 1);
    EXPECT_EQ(fresh.outline, 1);
    EXPECT_EQ(fresh.background, 0);
}

// ---- up/down marks ----

TEST_F(AnnotationFixture, AnUpDownMarkTakesTheNormalisedBoxAndTheDialogsValues)
{
    // The dialog should open with this mark selected; choosing 2 in it must change both the new
    // mark and this setting.
    TheProgramSettings().tachiage.mark = 1;
    CScriptedUser user;
    int offered = -1;
    BOOL marked = FALSE;
    CDoubleRect markedBox;
    user.OnDialog(CTachiageDialog::IDD, [&](CDialogDriver& d) {
        offered = d.Selection(CTachiageDialog::IDC_MARK);
        // The highlight must be read inside the handler, because it is gone again by the time the
        // second click returns.
        marked = TheDrawingToolState().highlight;
        markedBox = TheDrawingToolState().highlightRect;
        d.SetText(CTachiageDialog::IDC_HEIGHT, L"-120");
        d.Select(CTachiageDialog::IDC_MARK, 2);
        d.Click(IDOK);
    });
    Begin(11, 8);
    // The clicks give the right edge first and the left edge second, so the ordered box from (10,
    // 20) to (90, 60) shows that the corners were sorted.
    Click(90, 20);
    Click(10, 60);
    EXPECT_EQ(offered, 1);
    // The box is marked on the page while the dialog is open, not after it.
    EXPECT_TRUE(marked);
    EXPECT_EQ(markedBox.x1, 10.0);
    EXPECT_EQ(markedBox.y1, 20.0);
    EXPECT_EQ(markedBox.x2, 90.0);
    EXPECT_EQ(markedBox.y2, 60.0);
    EXPECT_FALSE(TheDrawingToolState().highlight);
    const auto marks = AddedOf<CTachiage>();
    ASSERT_EQ(marks.size(), 1u);
    const CTachiage& m = *marks[0];
    EXPECT_EQ(m.m_rcBox.x1, 10.0);
    EXPECT_EQ(m.m_rcBox.y1, 20.0);
    EXPECT_EQ(m.m_rcBox.x2, 90.0);
    EXPECT_EQ(m.m_rcBox.y2, 60.0);
    EXPECT_EQ(CString(m.m_strLabel), CString(L"-120"));
    // The label is centred on the box, x = (10 + 90) / 2 = 50, and placed on its edge of larger y,
    // 60.
    EXPECT_EQ(m.m_ptLabel, CDoublePoint(50, 60));
    EXPECT_EQ(m.m_nLabelPosH, 0);
    EXPECT_EQ(m.m_nLabelPosV, 2);
    EXPECT_EQ(m.m_nMarkKind, 2);
    EXPECT_EQ(TheProgramSettings().tachiage.mark, 2);
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(AnnotationFixture, ACancelledUpDownMarkAddsNothing)
{
    CScriptedUser user;
    user.AnswerDialog(CTachiageDialog::IDD, IDCANCEL);
    Begin(11, 8);
    Click(10, 10);
    Click(40, 40);
    EXPECT_TRUE(Added().empty());
    // The two corners are dropped on Cancel as well, so the next click starts a new box.
    EXPECT_EQ(PointCount(), 0);
}

} // namespace
