// The entities' property dialogs, driven by a scripted user.

#include "outside/entcore/Arc.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/SpLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinDefs.h"
#include "resources/ids/entcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {
// Drives property dialogs of drawing entities through scripted input and checks what ends up
// stored in them. A test sets an entity's fields, registers a script for a dialog id with
// OnDialog, then calls Property(), which runs the script and answers TRUE when something was
// changed. The script reads and edits controls by id and has to close the dialog with IDOK or
// IDCANCEL. The fixture selects the resources first, since the dialogs are loaded from them.
constexpr double kHalfTurn = 3.141592653589793;

// The dialogs and their lists come from the program's English scripts.
class EntityProperty : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Module and language are set before each test body, so that no test depends on an earlier
        // one. The pattern list test compares item text such as "Hatch 1", which depends on the
        // language; 1033 is US English.
        KvSetApplicationModule(L"KorvaneG");
        KvSetResourceLanguage(1033);
    }
};

// Returning the base pointer lets entities of different classes sit in one case table, with the
// calls going through CEntity.
template <class T>
std::unique_ptr<CEntity> Make()
{
    return std::make_unique<T>();
}
}  // namespace

TEST_F(EntityProperty, OnlyKindsWithADialogAreSupportedAndOthersOpenNothing)
{
    struct Case {
        std::unique_ptr<CEntity> entity;
        BOOL supported;
    };
    Case cases[] = {
        {Make<CLine>(), TRUE},       {Make<CCircle>(), TRUE},     {Make<CArc>(), TRUE},
        {Make<CIPoint>(), TRUE},     {Make<CPaint>(), TRUE},      {Make<CText>(), TRUE},
        {Make<CAssistLine>(), TRUE}, {Make<CMarking>(), TRUE},    {Make<CTachiage>(), TRUE},
        {Make<CMovePen>(), FALSE},   {Make<CPlLine>(), FALSE},    {Make<CSpLine>(), FALSE},
        {Make<CMeasurement>(), FALSE}, {Make<COption>(), FALSE},  {Make<CSymbol>(), FALSE},
        {Make<CContPoint>(), FALSE}, {Make<CElecLine>(), FALSE},  {Make<COR>(), FALSE},
        {Make<COleObject>(), FALSE},
    };
    // No script is registered on this user, so an empty DialogsRun() is the proof that neither the
    // support query nor the refused Property() calls opened a dialog.
    CScriptedUser user;
    for (auto& c : cases) {
        SCOPED_TRACE(c.entity->m_nType);
        EXPECT_EQ(c.entity->IsPropertySupported(), c.supported);
        if (!c.supported) {
            EXPECT_EQ(c.entity->Property(), FALSE);
        }
    }
    EXPECT_TRUE(user.DialogsRun().empty());

    // A kind code that does not match the class is not trusted.
    CLine odd;
    // The object stays a CLine while its code names a circle. Both are supported kinds on their
    // own, so the refusal comes from the mismatch alone.
    odd.m_nType = ENTITY_CIRCLE;
    EXPECT_EQ(odd.IsPropertySupported(), FALSE);
    EXPECT_EQ(odd.Property(), FALSE);
    EXPECT_TRUE(user.DialogsRun().empty());
}

// Radius and fill are edited while centre and angle are left alone. The exact comparison of the
// angle matters: writing back the rounded degrees from the control would give a value slightly off
// 0.1.
TEST_F(EntityProperty, AChangedValueIsStoredAndTheRestKeepsEveryBit)
{
    CCircle circle;
    circle.m_ptCenter = CDoublePoint(10, 20);
    circle.m_dRadius = 5;
    circle.m_dAngle = 0.1;  // 5.729577951... degrees: not exact when shown
    CScriptedUser user;
    user.OnDialog(IDD_CIRCLE_PROPERTY, [](CDialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_PROP_X), L"10");
        EXPECT_EQ(d.Text(IDC_PROP_RADIUS), L"5");
        d.SetText(IDC_PROP_RADIUS, L"7.5");
        d.Check(IDC_PROP_FILL);
        d.Click(IDOK);
    });
    EXPECT_EQ(circle.Property(), TRUE);
    EXPECT_EQ(circle.m_dRadius, 7.5);
    EXPECT_EQ(circle.m_bPaint, 1);
    EXPECT_EQ(circle.m_dAngle, 0.1);
    EXPECT_EQ(circle.m_ptCenter, CDoublePoint(10, 20));
}

TEST_F(EntityProperty, CancelOrNoChangeAnswersUnchangedAndTouchesNothing)
{
    CText text;
    text.SetText(L"K1\nK2");
    text.m_dHeight = 3.5;
    text.m_dAngle = 90;
    // The copy is taken before any dialog runs and serves as the reference for both the cancelled
    // run and the run confirmed without edits.
    const CText before(text);
    CScriptedUser user;

    user.OnDialog(IDD_TEXT_PROPERTY, [](CDialogDriver& d) {
        // Both lines show, whatever line break the control reports.
        CString shown = d.Text(IDC_PROP_TEXT);
        shown.Remove(L'\r');
        EXPECT_EQ(shown, L"K1\nK2");
        d.SetText(IDC_PROP_TEXT, L"changed");
        d.SetText(IDC_PROP_HEIGHT, L"9");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(text.Property(), FALSE);
    EXPECT_TRUE(text == before);
    EXPECT_EQ(text.m_dHeight, 3.5);

    // IDOK with nothing edited must answer FALSE as well, so a caller can take TRUE to mean the
    // entity really changed.
    user.OnDialog(IDD_TEXT_PROPERTY, [](CDialogDriver& d) { d.Click(IDOK); });
    EXPECT_EQ(text.Property(), FALSE);
    EXPECT_TRUE(text == before);

    user.OnDialog(IDD_TEXT_PROPERTY, [](CDialogDriver& d) {
        // The control's CR LF is stored as a single LF, so the expected text is K1\nK3.
        d.SetText(IDC_PROP_TEXT, L"K1\r\nK3");
        d.Select(IDC_PROP_POS_H, 2);
        d.Click(IDOK);
    });
    EXPECT_EQ(text.Property(), TRUE);
    EXPECT_EQ(CString(text.m_Text), L"K1\nK3");
    EXPECT_EQ(text.m_nPosiH, 2);
    EXPECT_EQ(text.m_dAngle, 90.0);
}

TEST_F(EntityProperty, OutOfRangeOrUnreadableInputIsRefusedAndTheDialogStays)
{
    // The cases cover zero, a negative, text that is no number, a value beyond the range of
    // double, and a not-a-number word.
    struct Case {
        const wchar_t* radius;
    } cases[] = {{L"0"}, {L"-3"}, {L"abc"}, {L"1e400"}, {L"nan"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
        CArc arc;
        arc.m_dRadius = 4;
        // A new user per case keeps the message box count at exactly one for each refusal.
        CScriptedUser user;
        user.OnDialog(IDD_ARC_PROPERTY, [&](CDialogDriver& d) {
            d.SetText(IDC_PROP_RADIUS, c.radius);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(user.MessageBoxes().size(), 1u);
            // The refused IDOK leaves the dialog open, so the script must cancel to let Property()
            // return, here with FALSE and the radius still 4.
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(arc.Property(), FALSE);
        EXPECT_EQ(arc.m_dRadius, 4.0);
    }
}

TEST_F(EntityProperty, ALineTakesItsEndOrIsLaidOutAgainFromLengthAndAngle)
{
    CMovePen pen;
    pen.m_Point = CDoublePoint(100, 100);
    CLine line;
    // The line takes its start from the pen's point. From (100,100) to (130,140) is 30 across and
    // 40 up, hence the length of 50 shown below.
    line.m_pStart = &pen;
    line.m_Point = CDoublePoint(130, 140);
    CScriptedUser user;

    user.OnDialog(IDD_LINE_PROPERTY, [](CDialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_PROP_START_X), L"100");
        EXPECT_EQ(d.Text(IDC_PROP_LENGTH), L"50");
        // Length 10 at 90 degrees from (100,100) puts the end at (100,110). The start belongs to
        // the pen and must not move.
        d.SetText(IDC_PROP_LENGTH, L"10");
        d.SetText(IDC_PROP_ANGLE, L"90");
        d.Click(IDOK);
    });
    ASSERT_EQ(line.Property(), TRUE);
    EXPECT_NEAR(line.m_Point.x, 100.0, 1e-9);
    EXPECT_NEAR(line.m_Point.y, 110.0, 1e-9);
    EXPECT_EQ(pen.m_Point, CDoublePoint(100, 100));

    user.OnDialog(IDD_LINE_PROPERTY, [](CDialogDriver& d) {
        // Only the end's x is edited, so the end wins over the length and angle still shown;
        // laying out from those again would return x to 100.
        d.SetText(IDC_PROP_END_X, L"250");
        d.Click(IDOK);
    });
    ASSERT_EQ(line.Property(), TRUE);
    EXPECT_EQ(line.m_Point.x, 250.0);
    EXPECT_NEAR(line.m_Point.y, 110.0, 1e-9);
}

TEST_F(EntityProperty, AnglesAreEnteredInDegreesAndStoredInTheKindsUnit)
{
    CAssistLine assist;
    CScriptedUser user;
    // An endless line's direction folds into [0, 180) degrees.
    user.OnDialog(IDD_ASSIST_LINE_PROPERTY, [](CDialogDriver& d) {
        // 210 less 180 is 30 degrees, stored as a sixth of a half turn in radians.
        d.SetText(IDC_PROP_ANGLE, L"210");
        d.Click(IDOK);
    });
    ASSERT_EQ(assist.Property(), TRUE);
    EXPECT_NEAR(assist.m_dAngle, kHalfTurn / 6, 1e-12);

    CArc arc;
    // A radius above zero is needed here, because IDOK refuses an arc whose radius is zero.
    arc.m_dRadius = 1;
    arc.m_dStartAngle = kHalfTurn / 6;
    user.OnDialog(IDD_ARC_PROPERTY, [](CDialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_PROP_START_ANGLE), L"30");
        // A sweep may be negative: -45 degrees is stored as minus a quarter of a half turn. The
        // untouched start angle is compared exactly, as it must not pass through degrees and back.
        d.SetText(IDC_PROP_SWEEP, L"-45");
        d.Click(IDOK);
    });
    ASSERT_EQ(arc.Property(), TRUE);
    EXPECT_EQ(arc.m_dStartAngle, kHalfTurn / 6);
    EXPECT_NEAR(arc.m_dSweepAngle, -kHalfTurn / 4, 1e-12);
}

TEST_F(EntityProperty, AMarkingKeepsItsLineBreaksAndRefusesAnOverlongText)
{
    CMarking marking;
    CScriptedUser user;
    user.OnDialog(IDD_MARKING_PROPERTY, [](CDialogDriver& d) {
        d.SetText(IDC_PROP_TEXT, L"check\r\nwire 12");
        d.SetText(IDC_PROP_LABEL, L"A");
        d.Click(IDOK);
    });
    ASSERT_EQ(marking.Property(), TRUE);
    EXPECT_STREQ(marking.m_szText, L"check\nwire 12");
    EXPECT_EQ(marking.m_strLabel, L"A");

    // 1280 characters as stored fit, though the control holds more with CR LF.
    CString full;
    // 640 pairs of a letter and LF make 1280 characters; with CR LF the control receives 1920. The
    // limit therefore has to be applied after the line breaks are reduced.
    for (int i = 0; i < 640; ++i)
        full += L"x\n";
    CString shown = full;
    shown.Replace(L"\n", L"\r\n");
    user.OnDialog(IDD_MARKING_PROPERTY, [&](CDialogDriver& d) {
        d.SetText(IDC_PROP_TEXT, shown);
        d.Click(IDOK);
    });
    ASSERT_EQ(marking.Property(), TRUE);
    EXPECT_EQ(std::wcslen(marking.m_szText), 1280u);

    user.OnDialog(IDD_MARKING_PROPERTY, [&](CDialogDriver& d) {
        // One more letter makes 1281 stored characters, which is refused, and the earlier 1280
        // stay in place.
        d.SetText(IDC_PROP_TEXT, full + L"y");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(marking.Property(), FALSE);
    EXPECT_EQ(std::wcslen(marking.m_szText), 1280u);
}

TEST_F(EntityProperty, ListsShowTheirNamesAndAStoredCodeOutsideTheListShowsTheFirst)
{
    CPaint paint;
    // The list has seven entries, 0 to 6, so code 9 has no entry and the first is selected.
    // Picking entry 3 then stores 3, the position itself.
    paint.m_nHatch = 9;
    CScriptedUser user;
    user.OnDialog(IDD_PAINT_PROPERTY, [](CDialogDriver& d) {
        EXPECT_EQ(d.Items(IDC_PROP_PATTERN).size(), 7u);
        EXPECT_EQ(d.Items(IDC_PROP_PATTERN)[1], L"Hatch 1");
        EXPECT_EQ(d.Selection(IDC_PROP_PATTERN), 0);
        d.Select(IDC_PROP_PATTERN, 3);
        d.Click(IDOK);
    });
    ASSERT_EQ(paint.Property(), TRUE);
    EXPECT_EQ(paint.m_nHatch, 3);
}
