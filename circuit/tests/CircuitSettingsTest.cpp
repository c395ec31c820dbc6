// The circuit settings sheet and the cam switch dialog, run modally with
// the scripted user.
#include "circuit/CircuitParamSheet.h"
#include "circuit/CumSwitchDialog.h"
#include "controls/tests/ComboHost.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The real dialogs run modally here while a scripted user fills in fields and presses buttons. Run
// registers the script, opens a new sheet and collects the result and the message boxes shown, and
// a test then compares the stored settings with what was typed. Both shared settings objects are
// set to defaults before a test and restored after it. As every Run builds its own sheet, a second
// Run shows what was really stored. The last test needs no dialog and hosts a single combo box in
// a test window.
class CircuitSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        m_app.SetRegistryKey(L"Pavix");
        saved = TheProgramSettings();
        savedValues = TheAppSettingValues();
        TheProgramSettings() = CProgramSettings();
        TheAppSettingValues() = AppSettingValues();
    }
    void TearDown() override
    {
        TheProgramSettings() = saved;
        TheAppSettingValues() = savedValues;
        KvSetResourceLanguage(0);
    }
    // The script runs inside DoModal and has to close the sheet with OK or Cancel, otherwise
    // DoModal does not return. The list of boxes is replaced on each call, so it is read before
    // the next Run.
    INT_PTR Run(std::function<void(CDialogDriver&, CCircuitParamSheet&)> script)
    {
        CScriptedUser user;
        CCircuitParamSheet sheet;
        user.OnDialog(IDS_CIRCUIT_SETTING, [&](CDialogDriver& d) { script(d, sheet); });
        const INT_PTR result = sheet.DoModal();
        CScriptedUser::Pump();
        boxes = user.MessageBoxes();
        return result;
    }
    // ContinueModal turns false once the dialog has been told to end, so true after a click on OK
    // means that the page refused to close.
    static bool Running(CDialogDriver& d) { return d.Dialog()->ContinueModal() != FALSE; }

    CWinApp m_app{L"KorvaneG"};
    CProgramSettings saved;
    AppSettingValues savedValues;
    std::vector<CScriptedUser::MessageBoxShown> boxes;
};

TEST(CircuitPattern, HasOneDigitOneToNinePerPhase)
{
    struct Case {
        int phase, pattern;
        bool valid;
    };
    // The digit count must equal the phase count and no digit may be 0. For three phases 12 is too
    // short and 120 contains a zero; for two phases -12 fails through its sign.
    const Case cases[] = {{3, 12, false}, {3, 120, false}, {3, 321, true}, {1, 1, true},
                          {4, 1234, true}, {4, 12345, false}, {2, 0, false}, {2, -12, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsCircuitPatternValid(c.phase, c.pattern), c.valid) << c.phase << " " << c.pattern;
}

TEST(CircuitSettingsStart, RunningCircuitCommandPicksItsPage)
{
    EXPECT_EQ(CCircuitParamSheet::StartPageFor(12, 0), 0);
    EXPECT_EQ(CCircuitParamSheet::StartPageFor(12, 1), 1);
    EXPECT_EQ(CCircuitParamSheet::StartPageFor(12, 2), 2);
    // The three-point and four-point OR commands share page 2. An unknown kind, or a command of
    // another type, opens page 0.
    EXPECT_EQ(CCircuitParamSheet::StartPageFor(12, 3), 2);
    EXPECT_EQ(CCircuitParamSheet::StartPageFor(12, 5), 0);
    EXPECT_EQ(CCircuitParamSheet::StartPageFor(1, 1), 0);
}

TEST_F(CircuitSettings, WrongPatternKeepsThePageOpenAndARightOneIsStoredForThePhaseCount)
{
    TheProgramSettings().circuit.phase = 3;
    const INT_PTR result = Run([](CDialogDriver& d, CCircuitParamSheet&) {
        d.SetText(CCpLinePage::IDC_START_PATTERN, L"12");
        d.Click(IDOK);
        ASSERT_TRUE(Running(d));
        d.SetText(CCpLinePage::IDC_START_PATTERN, L"120");
        d.Click(IDOK);
        ASSERT_TRUE(Running(d));
        d.SetText(CCpLinePage::IDC_START_PATTERN, L"321");
        d.SetText(CCpLinePage::IDC_PITCH_X, L"45");
        // The click toggles the box again, so it is checked when OK is pressed, and the page has
        // handled a real click.
        d.Check(CCpLinePage::IDC_CONNECT_START, BST_UNCHECKED);
        d.Click(CCpLinePage::IDC_CONNECT_START);
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, CString(L"Input a right pattern."));
    const CProgramSettings& s = TheProgramSettings();
    // Slot 2 belongs to three phases. Both refused entries left no trace, and only the last one
    // was stored.
    EXPECT_EQ(s.phaseLines.sPattern[2], 321);
    EXPECT_EQ(s.phaseLines.sPattern[0], 1);  // other phase counts untouched
    EXPECT_EQ(s.circuit.pitchX, 45);
}

TEST_F(CircuitSettings, StartShapeControlsFollowConnectStartingPoint)
{
    // Each flag starts with the opposite of its expected value, so the test fails if the script
    // never runs.
    bool enabledBefore = false, enabledAfter = true, endEnabled = false;
    Run([&](CDialogDriver& d, CCircuitParamSheet&) {
        enabledBefore = d.IsEnabled(CCpLinePage::IDC_START_SHAPE);
        d.Click(CCpLinePage::IDC_CONNECT_START);  // unchecks
        // Joined with "or", so the result is false only if both controls are disabled.
        enabledAfter = d.IsEnabled(CCpLinePage::IDC_START_SHAPE) || d.IsEnabled(1175);
        endEnabled = d.IsEnabled(CCpLinePage::IDC_END_SHAPE);
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(endEnabled);
    // Cancel stores nothing.
    EXPECT_EQ(TheProgramSettings().phaseLines.sPton[0], 1);
}

TEST_F(CircuitSettings, OrPageChecksAllFourPatternsAndWritesTheFourPhaseThirdPoint)
{
    TheProgramSettings().circuit.phase = 4;
    Run([](CDialogDriver& d, CCircuitParamSheet&) {
        ASSERT_TRUE(d.SelectPage(2));
        // Three digits are too few for four phases, so OK is refused. The accepted 4321 goes into
        // slot 3, phase count minus one.
        d.SetText(CCpLinePage::IDC_THIRD_PATTERN, L"431");
        d.Click(IDOK);
        ASSERT_TRUE(Running(d));
        d.SetText(CCpLinePage::IDC_THIRD_PATTERN, L"4321");
        d.Click(IDOK);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(TheProgramSettings().phaseLines.or3Pattern[3], 4321);
}

TEST_F(CircuitSettings, DefinitionPageRefusesAnItemThatIsNoPatternAndStoresWithoutGaps)
{
    Run([](CDialogDriver& d, CCircuitParamSheet& sheet) {
        ASSERT_TRUE(d.SelectPage(5));
        // List 0 holds the two-phase patterns and is stored in pattern[1], again phase count minus
        // one.
        CListBoxEx& two = sheet.m_define.List(0);
        ASSERT_EQ(two.GetCount(), 6);  // 12, 13, 21, 23, 31, 32
        while (two.GetCount() > 0)
            two.DeleteString(0);
        two.AddString(L"12");
        two.AddString(L"1a");
        two.AddString(L"21");
        d.Click(IDOK);
        ASSERT_TRUE(Running(d));
        // Removes the refused "1a" and leaves 12 and 21. They must fill slots 0 and 1 with zeros
        // behind them, since zero marks an unused slot.
        two.DeleteString(1);
        d.Click(IDOK);
    });
    ASSERT_EQ(boxes.size(), 1u);
    const int* slots = TheAppSettingValues().pattern[1];
    EXPECT_EQ(slots[0], 12);
    EXPECT_EQ(slots[1], 21);
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(slots[i], 0);
    // The next opening lists both.
    int listed = 0;
    // A new sheet fills its lists from the stored values, so a count of 2 shows that the zero
    // slots are not listed as items.
    Run([&](CDialogDriver& d, CCircuitParamSheet& sheet) {
        d.SelectPage(5);
        listed = sheet.m_define.List(0).GetCount();
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(listed, 2);
}

TEST_F(CircuitSettings, AutomaticPageEnablesDeviceCutOnlyWithTheIoAddressSwitch)
{
    bool before = true, after = false;
    Run([&](CDialogDriver& d, CCircuitParamSheet&) {
        ASSERT_TRUE(d.SelectPage(3));
        before = d.IsEnabled(CCpAuto::IDC_DEVICE_CUT);
        d.Click(CCpAuto::IDC_IO_ADDRESS);
        after = d.IsEnabled(CCpAuto::IDC_DEVICE_CUT);
        d.Click(IDOK);
    });
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

// ---- cam switch ----

TEST_F(CircuitSettings, CamSwitchEnablesPositionsByNotchesAndKeepsHiddenMarks)
{
    // Plants an extreme stored position. The last check compares the value stored after OK with
    // the left edge the dialog really had.
    m_app.WriteProfileInt(L"CUMSWDLG", L"POS_X", -10000);
    CScriptedUser user;
    std::vector<bool> enabled;
    CString shown;
    CRect firstPlace;
    user.OnDialog(CCumSwitchSet::IDD, [&](CDialogDriver& d) {
        shown = d.Text(CCumSwitchSet::IDC_NOTCHES);
        for (int i = 0; i < 15; ++i)
            enabled.push_back(d.IsEnabled(CCumSwitchSet::IDC_POSITION_FIRST + i));
        d.Dialog()->GetWindowRect(&firstPlace);
        d.Select(CCumSwitchSet::IDC_NOTCHES, 1);  // "3"
        d.Click(IDOK);
    });
    // The combo index is the notch count minus two, so 3 stands for 5 notches and 1 for 3. Bit n
    // of the mask is position n + 1, which makes positions 1 and 5 the value 17. Both variables
    // are passed in and changed by the dialog.
    int index = 3;                    // 5 notches
    WORD mask = (1u << 0) | (1u << 4);  // positions 1 and 5
    ASSERT_EQ(RunCamSwitchDialog(nullptr, index, mask), IDOK);
    CScriptedUser::Pump();
    EXPECT_EQ(shown, CString(L"5"));
    ASSERT_EQ(enabled.size(), 15u);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(enabled[i], i < 5) << "position " << i + 1;
    EXPECT_EQ(index, 1);
    // Position 5 is greyed out now but keeps its mark.
    EXPECT_EQ(mask, (1u << 0) | (1u << 4));
    EXPECT_EQ(static_cast<int>(m_app.GetProfileInt(L"CUMSWDLG", L"POS_X", 0)), firstPlace.left);
}

} // namespace

namespace {

TEST_F(CircuitSettings, ShapeCombosOfThePagesOfferTheFiveShapesWithPictures)
{
    std::vector<CString> items;
    bool pictures = false;
    Run([&](CDialogDriver& d, CCircuitParamSheet& sheet) {
        // Items and image list are read inside the script because the controls exist only while
        // the sheet is open.
        items = d.Items(CCpLinePage::IDC_START_SHAPE);
        auto* combo = static_cast<CComboBoxEx*>(sheet.m_elecLine.GetDlgItem(CCpLinePage::IDC_START_SHAPE));
        pictures = combo != nullptr && combo->GetImageList() != nullptr;
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(items, (std::vector<CString>{L"Nothing", L"Dot", L"Arrow", L"Terminal", L"Slash"}));
    EXPECT_TRUE(pictures);
}

TEST_F(CircuitSettings, ShapeComboTellsTheMainFrameOnlyWithItsNotifyFlag)
{
    CComboHost host;
    ASSERT_TRUE(host.CreateTop());
    CWnd* mainBefore = m_app.m_pMainWnd;
    // The combo sends its notice to the application's main window, so the host takes that place
    // and can count the messages. The old pointer is put back before the host is destroyed.
    m_app.m_pMainWnd = &host;
    CCrossPointCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 120, 200), &host, 100));
    combo.Fill();
    auto change = [&](int index) {
        // SetCurSel does not raise CBN_SELCHANGE, so the notification is sent to the parent by
        // hand, with the control ID 100 in the low word as Windows does.
        combo.SetCurSel(index);
        host.SendMessage(WM_COMMAND, MAKEWPARAM(100, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    };
    change(1);
    EXPECT_EQ(host.Count(FM_CROSS_POINT_SHAPE, reinterpret_cast<WPARAM>(&combo)), 0);
    combo.SetNotify(1);
    change(2);
    change(3);
    // Only the two changes made after SetNotify(1) count, since the first one was made with the
    // flag still off.
    EXPECT_EQ(host.Count(FM_CROSS_POINT_SHAPE, reinterpret_cast<WPARAM>(&combo)), 2);
    m_app.m_pMainWnd = mainBefore;
    combo.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
