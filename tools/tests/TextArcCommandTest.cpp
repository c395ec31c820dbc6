// The text along an arc: three-point and pick styles, the string sources,
// and its Input String dialog with the borrowed character-input box.

#include "tools/tests/TextToolTestKit.h"

#include "controls/ComboBoxAc.h"
#include "platform/testing/ScriptedUser.h"
#include "tools/PDTextArc.h"

namespace {

// Drives the arc-text command with simulated clicks, typed values and scripted dialogs, then
// checks the CCircumStr entities that reach the page. A run goes from a centre, or a picked circle
// that also gives the radius, to a start point and an end direction; with instructAngle at 0 a
// single pick is enough. The string comes from texts.m_inputText, or from the Input String dialog
// when compatibleVer4 is 1. Settings and dialog handlers are put in place before the clicks,
// because the dialog runs inside the click that completes the geometry. Entities hold angles in
// radians, while the tests state them in degrees.
constexpr double kTextArcDeg = M_PI / 180.0;

::testing::AssertionResult IsTextArcEntity(const CCircumStr* t, CDoublePoint centre, double r, double startDeg,
                                        double sweepDeg, double tolerance = 1e-6)
{
    // Tested first so that a missing entity gives a readable failure instead of a null dereference
    // below.
    if (t == nullptr) {
        return ::testing::AssertionFailure() << "no text along an arc";
    }
    // The tolerance argument loosens the centre and radius only; both angles are held to 1e-6
    // radians whatever the caller passes. Angles are compared without wrapping, so a start stored
    // as -10 degrees would not match an expected 350.
    if (std::fabs(t->m_ptCenter.x - centre.x) > tolerance || std::fabs(t->m_ptCenter.y - centre.y) > tolerance ||
        std::fabs(t->m_dRadius - r) > tolerance || std::fabs(t->m_dStartAngle - startDeg * kTextArcDeg) > 1e-6 ||
        std::fabs(t->m_dSweepAngle - sweepDeg * kTextArcDeg) > 1e-6) {
        return ::testing::AssertionFailure()
               << "centre (" << t->m_ptCenter.x << ", " << t->m_ptCenter.y << ") r " << t->m_dRadius << " start "
               << t->m_dStartAngle / kTextArcDeg << " sweep " << t->m_dSweepAngle / kTextArcDeg;
    }
    return ::testing::AssertionSuccess();
}

// Gives the point at an angle counted from the positive x axis towards positive y. With centre
// (200, 150), radius 30 and 350 degrees it is about (229.54, 144.79).
CDoublePoint TextArcOnCircle(CDoublePoint c, double r, double deg)
{
    return CDoublePoint(c.x + r * std::cos(deg * kTextArcDeg), c.y + r * std::sin(deg * kTextArcDeg));
}

} // namespace

TEST(TextArcAngle, CentralAngleWrapsThroughAFullTurn)
{
    struct Case {
        double start, end, sweep;
    };
    // The sweep runs from start to end in the positive direction and is not the shorter way round:
    // 350 to 10 gives -340 + 360 = 20, while 10 to 350 stays 340.
    const Case cases[] = {{350, 10, 20}, {10, 350, 340}, {30, 120, 90}, {0, 359, 359}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CPDTextArc::CentralAngle(c.start * kTextArcDeg, c.end * kTextArcDeg), c.sweep * kTextArcDeg, 1e-12)
            << c.start << " " << c.end;
    }
}

TEST_F(TextToolFixture, ArcTextOnAPickedCircleTakesItsRoundedRadius)
{
    const CDoublePoint c(200, 150);
    // Three decimals make the rounding visible: the text must get radius 12.35, not the circle's
    // own 12.345.
    PageCircle(c, 12.345);
    texts.m_inputText = L"AB^C";
    Begin(4, 3);
    // One click supplies both centre and radius but counts as one point, so the next click is
    // already the start point.
    Click(c.x + 12.345, c.y);  // on the circle: its centre and radius
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(view.CountMessage(VM_FLASH_ENTITY), 1);
    // The click is 40 from the centre, and the stored point keeps its direction but takes the
    // rounded radius: (200, 150 + 12.35).
    Click(c.x, c.y + 40);  // moved onto the circle
    ASSERT_EQ(PointCount(), 2);
    CPDFunc* f = CPDFuncManager::GetActiveTool();
    EXPECT_NEAR(f->m_points[1].x, c.x, 1e-9);
    EXPECT_NEAR(f->m_points[1].y, c.y + 12.35, 1e-9);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 21);
    EXPECT_EQ(view.Count(WM_COMMAND, VC_BAND_REPROJECT), 1);
    // Only the direction of the end click matters. It lies at 180 degrees, so from the start at 90
    // the sweep is 90, although the click is 80 away from the centre.
    Click(c.x - 80, c.y);
    const std::vector<CCircumStr*> made = AddedOf<CCircumStr>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(IsTextArcEntity(made[0], c, 12.35, 90, 90));
    // The ^ mark is dropped from arc text, which stays on one line, but the history keeps the
    // string as it was typed.
    EXPECT_EQ(CString(made[0]->m_Text), CString(L"ABC"));
    EXPECT_EQ(made[0]->m_bInner, 0);
    EXPECT_EQ(texts.m_history, std::vector<std::wstring>{L"AB^C"});
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(TextToolFixture, ArcTextAroundAClickedCentreWrapsItsCentralAngle)
{
    const CDoublePoint c(200, 150);
    Begin(4, 4);
    Click(c.x, c.y);
    // A refused click warns and leaves the collected points as they were, so the command goes on
    // waiting for the start point.
    Click(c.x, c.y);  // the centre again
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    EXPECT_EQ(PointCount(), 1);
    // With no circle picked, the distance of the start click from the centre sets the radius, here
    // 30.
    Click(TextArcOnCircle(c, 30, 350).x, TextArcOnCircle(c, 30, 350).y);
    // The point is read back from the tool, so the repeat click hits exactly what the tool stored,
    // without a rounding difference.
    const CDoublePoint start = CPDFuncManager::GetActiveTool()->m_points[1];
    Click(start.x, start.y);  // the start point again
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 2);
    // Lying 55 from the centre, this click shows that the end does not alter the radius of 30. The
    // sweep from 350 to 10 crosses zero and must come out as 20, not -340.
    const CDoublePoint end = TextArcOnCircle(c, 55, 10);
    Click(end.x, end.y);
    const std::vector<CCircumStr*> made = AddedOf<CCircumStr>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(IsTextArcEntity(made[0], c, 30, 350, 20));
    // Begin(4, 4) sets m_bInner to 1, where Begin(4, 3) in the picked-circle test leaves it 0.
    EXPECT_EQ(made[0]->m_bInner, 1);
}

TEST_F(TextToolFixture, ArcTextTypedRadiusAndStartAngleGiveTheStartPoint)
{
    const CDoublePoint c(100, 100);
    Begin(4, 3);
    Type(100, -100);  // the centre, typed Y reversed
    ASSERT_EQ(PointCount(), 1);
    EXPECT_NEAR(CPDFuncManager::GetActiveTool()->m_points[0].y, 100, 1e-9);
    // For the second point the two typed values are radius and start angle, not x and y: 10 at 90
    // degrees from (100, 100) gives (100, 110).
    Type(10, 90);
    ASSERT_EQ(PointCount(), 2);
    EXPECT_NEAR(CPDFuncManager::GetActiveTool()->m_points[1].x, c.x, 1e-6);
    EXPECT_NEAR(CPDFuncManager::GetActiveTool()->m_points[1].y, c.y + 10, 1e-6);
    // Once the start is known the bar asks for a single value, so the 45 typed next is the sweep
    // itself and not an end angle.
    EXPECT_EQ(bar.m_fields[0].label, L"Central Angle");
    Type(45);
    const std::vector<CCircumStr*> made = AddedOf<CCircumStr>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(IsTextArcEntity(made[0], c, 10, 90, 45, 1e-6));
}

TEST_F(TextToolFixture, ArcTextBarPresetsAPickedRadiusAndBackStepsThroughTheSteps)
{
    const CDoublePoint c(200, 150);
    PageCircle(c, 12.5);
    Begin(4, 3);
    Click(c.x + 12.5, c.y);
    EXPECT_EQ(bar.m_fields[0].text, L"12.5");
    EXPECT_EQ(bar.m_fields[1].label, L"Start Angle");
    Click(c.x, c.y + 40);
    ASSERT_EQ(PointCount(), 2);
    // BackStep returns 1 while it has a point to drop. The first call gives up the start point but
    // keeps the centre, so the band stays with one point; the second removes the band too, and a
    // third finds nothing and returns 0.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 1);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 0);
    EXPECT_EQ(Band()->m_nCount, 1);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(TextToolFixture, ArcTextPickStyleTakesTheWholeCircleOrTheArc)
{
    // With this at 0 the angles are not asked for: a click on a circle or an arc completes a text
    // at once.
    TheProgramSettings().circumStr.instructAngle = 0;
    const CDoublePoint c(100, 100);
    PageCircle(c, 20);
    const CDoublePoint a(300, 150);
    // The last two arguments are start and sweep, so the arc covers 30 to 120 degrees and the
    // click at 60 lands on it.
    PageArc(a, 25, 30 * kTextArcDeg, 90 * kTextArcDeg);
    Begin(4, 4);
    EXPECT_EQ(CPDFuncManager::WantsSnap(), 0);
    Click(c.x + 20, c.y);
    Click(TextArcOnCircle(a, 25, 60).x, TextArcOnCircle(a, 25, 60).y);
    Click(10, 280);  // nothing there
    EXPECT_EQ(Warnings(24550), 1);
    const std::vector<CCircumStr*> made = AddedOf<CCircumStr>();
    ASSERT_EQ(made.size(), 2u);
    // A full circle has no ends to take angles from, so its text starts at 0 and sweeps 360; the
    // arc passes on its own 30 and 90.
    EXPECT_TRUE(IsTextArcEntity(made[0], c, 20, 0, 360));
    EXPECT_TRUE(IsTextArcEntity(made[1], a, 25, 30, 90));
    EXPECT_EQ(made[0]->m_bInner, 1);
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(TextToolFixture, ArcTextDialogShowsTheAnglesAndTheConstructionArcOnlyWhileItIsOpen)
{
    TheProgramSettings().textinput.compatibleVer4 = 1;
    CScriptedUser user;
    const CDoublePoint c(200, 150);
    // The count before the command is the baseline for two checks: one entity more while the
    // dialog is open (the construction arc), and one more afterwards (the text, with the arc
    // gone).
    const INT_PTR before = page->m_pList->GetCount();
    bool arcWasOnPage = false;
    CString shownStart, shownSweep;
    // The handler must be registered before the clicks, since the third click opens the dialog and
    // does not return until it closes.
    user.OnDialog(CCircumTextInputDialog::IDD, [&](CDialogDriver& d) {
        shownStart = d.Text(CCircumTextInputDialog::IDC_START_ANGLE);
        shownSweep = d.Text(CCircumTextInputDialog::IDC_CENTRAL_ANGLE);
        // The view paints what the page holds.
        arcWasOnPage = page->m_pList->GetCount() == before + 1 && dynamic_cast<CArc*>(page->m_pList->GetTail());
        d.SetText(CCircumTextInputDialog::IDC_TEXT_PLACE, L"X^Y");
        d.Click(IDOK);
    });
    Begin(4, 3);
    EXPECT_NE(texts.LastInputBox(), 1);  // no box in dialog mode
    Click(c.x, c.y);
    Click(TextArcOnCircle(c, 30, 30).x, TextArcOnCircle(c, 30, 30).y);
    Click(TextArcOnCircle(c, 30, 120).x, TextArcOnCircle(c, 30, 120).y);
    EXPECT_EQ(user.DialogsRun().size(), 1u);
    EXPECT_TRUE(arcWasOnPage);
    EXPECT_EQ(shownStart, CString(L"30"));
    // The dialog shows the sweep, not the end angle: 120 - 30 = 90.
    EXPECT_EQ(shownSweep, CString(L"90"));
    // The arc was drawn marked for the dialog and erased after it.
    ASSERT_EQ(view.m_repainted.size(), 2u);
    // Both repaints concern the same entity. Its pointer serves as an address to compare and is
    // not dereferenced, as the arc has left the page by now.
    EXPECT_EQ(view.Count(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(view.m_repainted[0])), 2);
    const std::vector<CCircumStr*> made = AddedOf<CCircumStr>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(IsTextArcEntity(made[0], c, 30, 30, 90, 1e-4));
    EXPECT_EQ(CString(made[0]->m_Text), CString(L"XY"));
    EXPECT_EQ(page->m_pList->GetCount(), before + 1);
}

TEST_F(TextToolFixture, ArcTextDialogOverAPickedCircleMarksItAndKeepsBadAnglesOpen)
{
    TheProgramSettings().textinput.compatibleVer4 = 1;
    TheProgramSettings().circumStr.instructAngle = 0;
    CScriptedUser user;
    const CDoublePoint c(100, 100);
    CCircle* circle = PageCircle(c, 20);
    bool markedDuring = false;
    bool stayedOpen[2] = {false, false};
    CString shown[2];
    user.OnDialog(CCircumTextInputDialog::IDD, [&](CDialogDriver& d) {
        // While the dialog is open the picked circle is flagged and the shared onMouse colour is
        // red. Both are program-wide or page state, so the checks after the click make sure that
        // they were put back.
        markedDuring = circle->m_nSelect2 != 0 &&
                       TheProgramSettings().objectColors.onMouse == static_cast<int>(RGB(255, 0, 0));
        shown[0] = d.Text(CCircumTextInputDialog::IDC_START_ANGLE);
        shown[1] = d.Text(CCircumTextInputDialog::IDC_CENTRAL_ANGLE);
        d.SetText(CCircumTextInputDialog::IDC_TEXT_PLACE, L"R");
        // A start angle of 360 is refused although the dialog itself shows 360 as the sweep of a
        // full circle; a sweep of 0 is refused as well. After each refusal the dialog stays open
        // for a correction.
        d.SetText(CCircumTextInputDialog::IDC_START_ANGLE, L"360");
        d.Click(IDOK);
        stayedOpen[0] = d.IsOpen();
        d.SetText(CCircumTextInputDialog::IDC_START_ANGLE, L"45");
        d.SetText(CCircumTextInputDialog::IDC_CENTRAL_ANGLE, L"0");
        d.Click(IDOK);
        stayedOpen[1] = d.IsOpen();
        d.SetText(CCircumTextInputDialog::IDC_CENTRAL_ANGLE, L"180");
        d.Click(IDOK);
    });
    // Two answers are queued ahead, one for each refused OK, because the message boxes come up
    // while the click below is still running.
    user.QueueMessageBoxAnswer(IDOK);
    user.QueueMessageBoxAnswer(IDOK);
    Begin(4, 3);
    Click(c.x + 20, c.y);
    EXPECT_TRUE(markedDuring);
    EXPECT_EQ(circle->m_nSelect2, 0);
    EXPECT_EQ(TheProgramSettings().objectColors.onMouse, 0xC0C0C0) << "the marked colour is restored";
    EXPECT_EQ(shown[0], CString(L"0"));
    EXPECT_EQ(shown[1], CString(L"360"));
    EXPECT_TRUE(stayedOpen[0]);
    EXPECT_TRUE(stayedOpen[1]);
    const std::vector<CCircumStr*> made = AddedOf<CCircumStr>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(IsTextArcEntity(made[0], c, 20, 45, 180, 1e-4));
    EXPECT_EQ(CCircumTextInputDialog::LastEntered(), CString(L"R"));
}

TEST_F(TextToolFixture, ArcTextDialogBorrowsTheInputBoxAndGivesItBackOwningItsFont)
{
    TheProgramSettings().textinput.compatibleVer4 = 1;
    TheProgramSettings().circumStr.instructAngle = 0;
    // This local window hides the fixture's input bar of the same name for the rest of the test.
    // It is the parent that the box has to return to.
    CWnd bar;
    ASSERT_TRUE(bar.CreateEx(0, L"AfxWnd", L"status", WS_POPUP, 0, 0, 600, 40, nullptr, nullptr));
    CComboBoxAc box;
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWN, CRect(10, 5, 210, 205), &bar, 77));
    // The leftover text proves that the dialog empties the borrowed box before showing it.
    box.SetWindowText(L"old");
    // Publishing the box lets the dialog find it. The pointer has to be withdrawn before the box
    // is destroyed at the end, or a later user would reach a dead window.
    CComboBoxAc::PublishStatusCombos(&box, nullptr);
    CScriptedUser user;
    bool hostedDuring = false;
    bool emptyDuring = false;
    CFont* fontDuring = nullptr;
    // Two runs show that the box can be lent again after it was given back, with its font still
    // alive.
    for (int run = 0; run < 2; ++run) {
        user.OnDialog(CCircumTextInputDialog::IDD, [&](CDialogDriver& d) {
            hostedDuring = box.GetParent() == d.Dialog() && box.m_nDialogHosted == 1 && box.IsWindowVisible();
            CString shown;
            box.GetWindowText(shown);
            emptyDuring = shown.IsEmpty();
            fontDuring = box.m_pFont.get();
            // The string is typed into the borrowed box and not into the dialog's own field, so
            // the TU found later can only have come through the box.
            box.SetWindowText(L"T^U");
            d.Click(IDOK);
        });
    }
    PageCircle(CDoublePoint(100, 100), 20);
    Begin(4, 3);
    for (int run = 0; run < 2; ++run) {
        Click(120, 100);
        EXPECT_TRUE(hostedDuring);
        EXPECT_TRUE(emptyDuring);
        EXPECT_NE(fontDuring, nullptr);
        // Given back: its own parent, hidden, out of the dialog; the font stays its own.
        EXPECT_EQ(box.GetParent(), &bar);
        EXPECT_EQ(box.m_nDialogHosted, 0);
        EXPECT_FALSE(box.IsWindowVisible());
        EXPECT_EQ(box.m_pFont.get(), fontDuring);
    }
    ASSERT_EQ(AddedOf<CCircumStr>().size(), 2u);
    EXPECT_EQ(CString(AddedOf<CCircumStr>()[0]->m_Text), CString(L"TU"));
    CComboBoxAc::PublishStatusCombos(nullptr, nullptr);
    box.DestroyWindow();
    bar.DestroyWindow();
}

TEST_F(TextToolFixture, ArcTextDialogKeepsTheLastStringAndSetsTheCurrentTextStyle)
{
    TheProgramSettings().textinput.compatibleVer4 = 1;
    TheProgramSettings().circumStr.instructAngle = 0;
    TheProgramSettings().comment.keepLastEntered = 1;
    // LastEntered returns a reference, so the test can plant the remembered string directly. With
    // keepLastEntered set, the dialog opens with it and the text is made from it unchanged.
    CCircumTextInputDialog::LastEntered() = L"KEPT";
    // Bold and slant start switched off, so one click on each button has a known result: bold on
    // and a slant of 30.
    CEntity::SetCurrentTextBold(FALSE);
    CEntity::SetCurrentTextSlant(0.0);
    CScriptedUser user;
    CString startText;
    CString sizeShown;
    user.OnDialog(CCircumTextInputDialog::IDD, [&](CDialogDriver& d) {
        startText = d.Text(CCircumTextInputDialog::IDC_TEXT_PLACE);
        d.Click(CCircumTextInputDialog::IDC_BOLD);
        d.Click(CCircumTextInputDialog::IDC_SLANT);
        ::SetWindowText(d.Control(CCircumTextInputDialog::IDC_TEXT_SIZE), L"-12");
        sizeShown = d.Text(CCircumTextInputDialog::IDC_TEXT_SIZE);
        d.Click(IDOK);
    });
    PageCircle(CDoublePoint(100, 100), 20);
    Begin(4, 3);
    Click(120, 100);
    EXPECT_EQ(startText, CString(L"KEPT"));
    EXPECT_TRUE(CEntity::GetCurrentTextBold());
    EXPECT_EQ(CEntity::GetCurrentTextSlant(), 30.0);
    EXPECT_EQ(CEntity::GetCurrentTextSize(), 12.0) << static_cast<const wchar_t*>(sizeShown);
    EXPECT_EQ(texts.CommandCount(33147), 0);  // posted, not sent
    ASSERT_EQ(AddedOf<CCircumStr>().size(), 1u);
    EXPECT_EQ(CString(AddedOf<CCircumStr>()[0]->m_Text), CString(L"KEPT"));
}

TEST_F(TextToolFixture, ArcTextDialogEditsAnExistingTextAndKeepsBoldOffOnTheOlderForm)
{
    CCircumStr edited;
    edited.m_dStartAngle = 30 * kTextArcDeg;
    edited.m_dSweepAngle = 90 * kTextArcDeg;
    // Height 25 differs from the current size of 7, so the last check can tell whether editing
    // leaked into the settings for new texts.
    edited.m_dHeight = 25;
    edited.m_bBold = 0;
    edited.m_dSlant = 0;
    edited.SetText(L"OLD");
    // On the older form the bold button is disabled, and m_bBold must still be 0 after OK.
    texts.m_olderForm = 1;
    CScriptedUser user;
    CString caption, start, sweep, shownText;
    bool boldEnabled = true;
    user.OnDialog(CCircumTextInputDialog::IDD, [&](CDialogDriver& d) {
        caption = d.Caption();
        start = d.Text(CCircumTextInputDialog::IDC_START_ANGLE);
        sweep = d.Text(CCircumTextInputDialog::IDC_CENTRAL_ANGLE);
        shownText = d.Text(CCircumTextInputDialog::IDC_TEXT_PLACE);
        boldEnabled = d.IsEnabled(CCircumTextInputDialog::IDC_BOLD);
        d.Click(CCircumTextInputDialog::IDC_SLANT);
        d.SetText(CCircumTextInputDialog::IDC_TEXT_PLACE, L"NEW");
        d.SetText(CCircumTextInputDialog::IDC_CENTRAL_ANGLE, L"120");
        d.Click(IDOK);
    });
    CCircumTextInputDialog dlg;
    // Setting the entity puts the dialog in edit mode: it fills its fields from this text and
    // writes back on OK. The entity is a local object, so it must outlive DoModal.
    dlg.m_pEntity = &edited;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, CString(L"Text Property"));
    EXPECT_EQ(start, CString(L"30"));
    EXPECT_EQ(sweep, CString(L"90"));
    EXPECT_EQ(shownText, CString(L"OLD"));
    EXPECT_FALSE(boldEnabled);
    // The dialog keeps its central angle in degrees, unlike m_dSweepAngle, which is in radians.
    EXPECT_EQ(dlg.m_dCentralAngle, 120.0);
    EXPECT_EQ(CString(edited.m_Text), CString(L"NEW"));
    EXPECT_EQ(edited.m_dSlant, 30.0);
    EXPECT_EQ(edited.m_dHeight, 25.0);
    EXPECT_EQ(edited.m_bBold, 0);
    // Editing leaves the current text settings alone.
    EXPECT_EQ(CEntity::GetCurrentTextSize(), 7.0);
}
