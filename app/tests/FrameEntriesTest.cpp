// The running program's frame with a drawing open: picks in the style bar
// (current attributes, the selection, a pasted text), the snap commands and
// their items, the focus tests, the input strip and the parts-name combo.

#include "app/FrameFocus.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "view/SnapModes.h"
#include "app/tests/AppTestSupport.h"
#include "view/ViewHost.h"
#include "view/ViewState.h"
#include "commands/PDFuncManager.h"
#include "common/SymParts.h"
#include "common/SymPartsKubun.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "settings/LayerTable.h"
#include "settings/ProgramSettings.h"

#include <array>
#include <cstdlib>

namespace {

// A command over the select command: its own type, a selection that takes
// or refuses what the style bar gives it, and a pasted text.
struct EntryProbe : CPDFunc {
    explicit EntryProbe(int type) : m_type(type) {}
    int GetInterruptType() override { return m_type; }
    // Type 1 alone reports a selection. A probe of type 6 answers 0 here and offers its text
    // through GetPastedText instead, so one class serves both routes of the style bar.
    int HasSelection() override { return m_type == 1 ? 1 : 0; }
    // Keeps the seven arguments in call order, one row per call, so a test can compare a whole row
    // at once. The return value is the verdict on the pick: 0 refuses it, 1 takes it.
    int ApplyEntityAttributes(int pen, int penByLayer, int lst, int lstByLayer, int color, int colorByLayer,
                              int layer) override
    {
        applied.push_back({pen, penByLayer, lst, lstByLayer, color, colorByLayer, layer});
        return s_answer;
    }
    // Unlike the attribute rows, these values are overwritten by each call, so a test reads them
    // right after the command it sent.
    int ApplyTextAttributes(WORD flags, double size, double angle, short, short, int, int, int) override
    {
        textFlags = flags;
        textSize = size;
        textAngle = angle;
        return s_answer;
    }
    // Hands out the probe's own member, not a copy, so what the frame writes into the text can be
    // read back from pasted.
    CText* GetPastedText() override { return m_type == 6 ? &pasted : nullptr; }

    int m_type;
    std::vector<std::array<int, 7>> applied;
    WORD textFlags = 0;
    double textSize = 0.0;
    double textAngle = 0.0;
    CText pasted;
    // Static, so it can be set before the factory has built a probe and changed while that probe
    // is running.
    static int s_answer;
    // The manager creates the probe through the factory; this pointer is how the test gets hold of
    // that same object. It is not cleared when the command ends, so use it only while the command
    // runs.
    static EntryProbe* s_made;
};
int EntryProbe::s_answer = 1;
EntryProbe* EntryProbe::s_made = nullptr;

CPDFunc* MakeEntryProbe(int type, INT_PTR, INT_PTR, INT_PTR)
{
    EntryProbe::s_made = new EntryProbe(type);
    return EntryProbe::s_made;
}

// The program with one drawing open; settings and the current attributes
// are put back afterwards.
class FrameEntries : public KvAppRunTest {
protected:
    KvScratchFolder dir;
    CLentraxApp* app = nullptr;
    CMainFrame* frame = nullptr;
    CProgramSettings saved;

    void SetUp() override
    {
        KvAppRunTest::SetUp();
        // Copied before InitInstance, so that changes made to the settings during start-up are
        // undone as well.
        saved = TheProgramSettings();
        const CString drawing = KvMakeTestDrawing(dir, "entries.pdn");
        app = new CLentraxApp;
        // The drawing is opened through the command line, as at a real start. The quotes keep a
        // folder name with spaces in one piece, and wcsdup gives the writable string that
        // m_lpCmdLine needs.
        app->m_lpCmdLine = wcsdup(CString(L"\"") + drawing + L"\"");
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->GetActiveChildView(), nullptr);
    }
    void TearDown() override
    {
        // The command was started on the app's view, so it ends before the app goes. The null
        // factories then keep later tests from getting an EntryProbe for types 1 and 6.
        CPDFuncManager::EndInterruptTool();
        CPDFuncManager::RegisterInterruptTool(1, nullptr);
        CPDFuncManager::RegisterInterruptTool(6, nullptr);
        // TearDown also runs after a failed ASSERT in SetUp, when the app may not have been
        // created yet.
        if (app != nullptr) {
            Shutdown(*app);
            delete app;
        }
        TheProgramSettings() = saved;
        // The snap modes are one shared object that outlives the app, so their buttons are set up
        // again, after the settings are back.
        CSnapModes::Get().InitButtons();
        KvAppRunTest::TearDown();
    }
    CToolBarControls& Controls() { return frame->Bars()->m_controls; }
    // SetCurSel and SetWindowText on a combo do not send the notification a user's pick would, so
    // each test changes the control first and then sends its command here. SendMessage returns
    // after the handler has run, so results can be checked on the next line.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // The answer is stored and the factory registered before the start, because starting is what
    // calls MakeEntryProbe. Callers check the result for null before using it.
    EntryProbe* StartProbe(int type, int answer)
    {
        EntryProbe::s_answer = answer;
        CPDFuncManager::RegisterInterruptTool(type, &MakeEntryProbe);
        CPDFuncManager::StartInterruptTool(frame->GetActiveChildView(), nullptr, type);
        return EntryProbe::s_made;
    }
    // Runs the item's update handler as the menu or toolbar would. With FALSE, a missing handler
    // does not disable the item by itself, so a 0 comes from a handler's decision.
    int Update(UINT id)
    {
        CCmdUI item;
        item.m_nID = id;
        item.DoUpdate(frame, FALSE);
        return item.m_nEnabled;
    }
};

}  // namespace

TEST_F(FrameEntries, PicksWithoutASelectionBecomeTheCurrentAttributes)
{
    CToolBarControls& c = Controls();
    // Index 3 is picked below, so the list needs at least four entries.
    ASSERT_GT(c.m_wndColorCombo.GetCount(), 3);
    c.m_wndColorCombo.SetCurSel(0);
    Command(32942);
    EXPECT_TRUE(CEntity::GetCurrentColorByLayer()) << "(*) Layer";
    EXPECT_EQ(c.m_nColorIndex, 0);
    c.m_wndColorCombo.SetCurSel(3);
    Command(32942);
    EXPECT_FALSE(CEntity::GetCurrentColorByLayer());
    EXPECT_EQ(CEntity::GetCurrentColor(), static_cast<COLORREF>(c.m_wndColorCombo.GetItemData(3)));
    EXPECT_EQ(c.m_nColorIndex, 3);
    c.m_wndWidthCombo.SetCurSel(2);
    Command(32940);
    EXPECT_EQ(CEntity::GetCurrentPen(), static_cast<WORD>(c.m_wndWidthCombo.GetItemData(2)));
    EXPECT_EQ(c.m_nWidthIndex, 2);

    // Text that is not a number ends as size 1.0, not as 0 or the previous size.
    c.m_wndSizeCombo.SetWindowText(L"abc");
    Command(32969);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextSize(), 1.0);
    // The sign is dropped and full turns are taken off: -370 becomes 370, then 370 - 360 = 10.
    // Wrapping with the sign kept would give 350.
    c.m_wndAngleCombo.SetWindowText(L"-370");
    Command(32970);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextAngle(), 10.0);
    c.m_wndTextOrgCombo.SetCurSel(4);
    Command(32972);
    WORD h = 0, v = 0;
    CTextOrgComboBox::IndexToOrigin(4, h, v);
    EXPECT_EQ(CEntity::GetCurrentTextPosiH(), h);
    EXPECT_EQ(CEntity::GetCurrentTextPosiV(), v);

    // A layer pick brings the "(*) Layer" entries and the current layer with it.
    c.m_wndColorCombo.SetCurSel(0);
    // Colour has to be by layer before the layer pick; with a fixed colour the current colour
    // would have no reason to follow the layer's RGB(1, 2, 3).
    Command(32942);
    CLayerTable* layer = frame->GetLayerTableAt(2);
    ASSERT_NE(layer, nullptr);
    layer->SetColor(RGB(1, 2, 3));
    c.m_wndLayerCombo.SetCurSel(2);
    Command(32930);
    EXPECT_EQ(frame->m_nCurrentLayerIndex, 2);
    EXPECT_EQ(CEntity::GetCurrentLayer(), 2);
    EXPECT_EQ(static_cast<COLORREF>(c.m_wndColorCombo.GetItemData(0)), RGB(1, 2, 3));
    EXPECT_EQ(CEntity::GetCurrentColor(), RGB(1, 2, 3)) << "colour by layer follows the layer";
}

TEST_F(FrameEntries, WithASelectionPicksGoToItAndARefusalRestoresTheCombo)
{
    CToolBarControls& c = Controls();
    // Picked before the probe starts, so index 1 becomes the current colour and is the known entry
    // a refusal must return to.
    c.m_wndColorCombo.SetCurSel(1);
    Command(32942);
    const COLORREF before = CEntity::GetCurrentColor();

    EntryProbe* probe = StartProbe(1, 0);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(frame->IsStyleApplyMode());
    c.m_wndColorCombo.SetCurSel(3);
    Command(32942);
    ASSERT_EQ(probe->applied.size(), 1u);
    // In a row, -1 stands for an attribute the pick leaves alone. Just the colour slot carries a
    // value, and its by-layer flag is 0 because entry 3 is a fixed colour.
    const std::array<int, 7> colour = {-1, 0, -1, 0, static_cast<int>(c.m_wndColorCombo.GetItemData(3)), 0, -1};
    EXPECT_EQ(probe->applied[0], colour);
    EXPECT_EQ(c.m_wndColorCombo.GetCurSel(), 1) << "refused: the colour shown before";
    EXPECT_EQ(c.m_nColorIndex, 1);
    EXPECT_EQ(CEntity::GetCurrentColor(), before);

    const double size = CEntity::GetCurrentTextSize();
    // The minus sign is dropped before the value reaches the selection, so -20 arrives as 20. Flag
    // 1 marks the size as the value being given.
    c.m_wndSizeCombo.SetWindowText(L"-20");
    Command(32969);
    EXPECT_EQ(probe->textFlags, 1);
    EXPECT_DOUBLE_EQ(probe->textSize, 20.0);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextSize(), size) << "the selection's value only";

    // Taken: the layer goes to the selection and becomes the current one.
    EntryProbe::s_answer = 1;
    c.m_wndLayerCombo.SetCurSel(3);
    Command(32930);
    // A layer pick fills the last slot and leaves pen, line style and colour at -1. It is compared
    // with back() because the refused colour pick is still the first row.
    const std::array<int, 7> layer = {-1, 0, -1, 0, -1, 0, 3};
    EXPECT_EQ(probe->applied.back(), layer);
    EXPECT_EQ(frame->m_nCurrentLayerIndex, 3);

    // Refused: the layer combo shows the current layer again.
    EntryProbe::s_answer = 0;
    c.m_wndLayerCombo.SetCurSel(5);
    Command(32930);
    // Back to 3, the layer taken just above, not to the layer the test began with.
    EXPECT_EQ(c.m_wndLayerCombo.GetCurSel(), 3);
    EXPECT_EQ(frame->m_nCurrentLayerIndex, 3);
}

TEST_F(FrameEntries, APastedTextTakesTheTextValues)
{
    EntryProbe* probe = StartProbe(6, 1);
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(frame->IsStyleApplyMode());
    probe->pasted.m_ptOrigin = CDoublePoint(0.0, 0.0);
    probe->pasted.m_rcArea = CDoubleRect(0.0, 10.0, 50.0, 20.0);
    CToolBarControls& c = Controls();
    // 450 - 360 = 90. The area turns about the origin (0, 0): its corner (0, 10) goes to (-y, x) =
    // (-10, 0). The width stays 50, so the rectangle keeps its unrotated extent and just its
    // corner moves.
    c.m_wndAngleCombo.SetWindowText(L"450");
    Command(32970);
    EXPECT_DOUBLE_EQ(probe->pasted.m_dAngle, 90.0);
    EXPECT_NEAR(probe->pasted.m_rcArea.x1, -10.0, 1e-6);
    EXPECT_NEAR(probe->pasted.m_rcArea.y1, 0.0, 1e-6);
    EXPECT_NEAR(probe->pasted.m_rcArea.x2 - probe->pasted.m_rcArea.x1, 50.0, 1e-9);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextAngle(), 90.0);
    c.m_wndSizeCombo.SetWindowText(L"7.5");
    Command(32969);
    EXPECT_DOUBLE_EQ(probe->pasted.m_dHeight, 7.5);
}

namespace {
// A clock the test moves by hand, so the double-click timing does not depend on how fast the test
// runs.
DWORD g_frameEntriesTicks = 0;
DWORD FrameEntriesTicks() { return g_frameEntriesTicks; }
}  // namespace

TEST_F(FrameEntries, SnapCommandsAndTheirItems)
{
    CSnapModes& modes = CSnapModes::Get();
    // The starting value is read, not assumed: both commands toggle the same flag, so the second
    // one brings it back.
    const int cross = modes.Flag(kSnapCross);
    Command(33257);
    EXPECT_EQ(modes.Flag(kSnapCross), cross ^ 1) << "the menu command";
    Command(32889);
    EXPECT_EQ(modes.Flag(kSnapCross), cross) << "the button";
    EXPECT_EQ(Update(32889), 1);

    Command(33262);
    EXPECT_EQ(modes.Flag(kSnapCenter), 1);
    EXPECT_TRUE(TheViewState().snapCentre) << "the view snaps to centres";
    EXPECT_EQ(Update(32889), 0) << "detection waits while the centre point is on";
    EXPECT_EQ(Update(33263), 1);
    // Centre and division exclude each other: switching division on clears centre, in the modes
    // and in the view's state alike.
    Command(32896);
    EXPECT_EQ(modes.Flag(kSnapCenter), 0);
    EXPECT_EQ(modes.Flag(kSnapDivision), 1);
    EXPECT_FALSE(TheViewState().snapCentre);
    EXPECT_TRUE(TheViewState().snapDivision);
    EXPECT_FALSE(TheViewState().snapDivisionLocked);
    // The view's one-shot clear after a snap reaches the frame's modes.
    TheViewState().snapDivision = FALSE;
    ViewHost().UpdateDetectButtons(0, 0);
    EXPECT_EQ(modes.Flag(kSnapDivision), 0);
    EXPECT_FALSE(TheViewState().snapDivision);
    // A double click locks it: the view keeps it after a snap.
    CSnapModes::SetTickSource(&FrameEntriesTicks);
    g_frameEntriesTicks = 100000;
    Command(32896);
    // 100 ticks after the first click counts as a double click and locks the mode; the click 5000
    // ticks later is a single one and releases it.
    g_frameEntriesTicks += 100;
    Command(32896);
    EXPECT_TRUE(TheViewState().snapDivision);
    EXPECT_TRUE(TheViewState().snapDivisionLocked);
    ViewHost().UpdateDetectButtons(0, 0);
    EXPECT_EQ(modes.Flag(kSnapDivision), 1);
    g_frameEntriesTicks += 5000;
    Command(32896);
    EXPECT_FALSE(TheViewState().snapDivision);
    // Null drops the test's clock, which would otherwise stay in the shared modes for later tests.
    CSnapModes::SetTickSource(nullptr);

    // Circuit grid only on a page without a circuit grid: disabled, off
    // picture, the other detection items stay enabled.
    modes.Flag(kSnapCircuitGridOnly) = 0;
    modes.Button(kSnapCircuitGridOnly).state = 0;
    Command(33728);
    EXPECT_EQ(modes.Flag(kSnapCircuitGridOnly), 1);
    EXPECT_EQ(frame->ActiveViewCircuitGridAnswer(), 0);
    EXPECT_FALSE(frame->CanSnapToCircuitGrid());
    EXPECT_EQ(Update(33728), 0);
    EXPECT_EQ(modes.Button(kSnapCircuitGridOnly).picture, CSnapModes::kCircuitGridOffNormal);
    EXPECT_EQ(Update(33258), 1);
    EXPECT_EQ(Update(32907), 1);
}

TEST_F(FrameEntries, FocusInTheFramesControlsKeepsKeysFromTheDrawing)
{
    frame->ShowWindow(SW_SHOW);
    CToolBarControls& c = Controls();
    c.m_wndPageInput.SetFocus();
    // The layer gives the focus where the program asks, with or without a
    // display: a focus that does not move is a fault, not a reason to stop.
    ASSERT_EQ(::GetFocus(), c.m_wndPageInput.GetSafeHwnd());
    EXPECT_TRUE(frame->IsFocusInFrameControl());
    EXPECT_FALSE(frame->IsFocusInStatusInputs());
    CView* view = frame->GetActiveChildView();
    view->SetFocus();
    EXPECT_FALSE(frame->IsFocusInFrameControl());
    EXPECT_FALSE(frame->IsFocusInProjectTree());

    CInputBase& strip = frame->TextStatusBar().m_wndInput;
    EXPECT_EQ(reinterpret_cast<CInputBase*>(frame->SendMessage(FM_GETINPUTSTRIP)), &strip);
    strip.m_wndFields[1].SetFocus();
    EXPECT_TRUE(frame->IsFocusInStatusInputs());
    EXPECT_FALSE(frame->IsFocusInFrameControl());

    // The strip's timer brings the focus to the current field, unless a
    // frame control holds it.
    strip.ResetFields(2);
    strip.ShowInput(1);
    view->SetFocus();
    // The timer message is sent directly, so the test neither waits for the timer nor depends on
    // its interval.
    strip.SendMessage(WM_TIMER, CInputBase::kFocusTimer, 0);
    EXPECT_EQ(::GetFocus(), strip.m_wndFields[0].GetSafeHwnd());
    c.m_wndPageInput.SetFocus();
    strip.SendMessage(WM_TIMER, CInputBase::kFocusTimer, 0);
    EXPECT_EQ(::GetFocus(), c.m_wndPageInput.GetSafeHwnd());
    // The symbol list's number box and name filter keep it too; its cells do not.
    CSymbolBar& symbols = frame->Bars()->m_wndSymbolBar;
    for (UINT id : {1630u, 1633u}) {
        CWnd* input = symbols.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(input, nullptr) << id;
        input->SetFocus();
        ASSERT_EQ(::GetFocus(), input->GetSafeHwnd()) << id;
        EXPECT_TRUE(frame->IsFocusInFrameControl()) << id;
        strip.SendMessage(WM_TIMER, CInputBase::kFocusTimer, 0);
        EXPECT_EQ(::GetFocus(), input->GetSafeHwnd()) << id;
    }
    strip.ShowInput(0);
    EXPECT_EQ(::GetFocus(), view->GetSafeHwnd()) << "hiding gives the view the keys";
}

TEST_F(FrameEntries, PartsNamesAreListedOnceAndOnlyWhenAsked)
{
    CObList classes;
    // The lists hold plain pointers: each class holds its parts and classes holds the classes, so
    // the loop at the end of the test has to free both levels.
    const auto addClass = [&classes](std::initializer_list<const wchar_t*> names) {
        auto* kubun = new CSymPartsKubun;
        for (const wchar_t* name : names) {
            auto* part = new CSymParts;
            part->m_strName = name;
            kubun->m_Members.AddTail(part);
        }
        classes.AddTail(kubun);
    };
    addClass({L"Relay", L"Timer"});
    addClass({L"Timer", L"relay"});
    CComboBoxAc& combo = frame->PartsNameCombo();
    EXPECT_EQ(CMainFrame::FillPartsComboFrom(combo, classes, 4, frame), 1);
    std::vector<CString> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        texts.push_back(text);
    }
    // Sorted so the check does not depend on the combo's order. Timer, present in both classes,
    // appears once; Relay and relay differ in case and both stay. Capitals sort before small
    // letters, hence relay last.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<CString>{L"Relay", L"Timer", L"relay"}));

    // With this setting off the combo is emptied of the names filled in above, yet the call still
    // returns 1. TearDown restores the setting.
    TheProgramSettings().config.speccombo = 0;
    EXPECT_EQ(CMainFrame::FillPartsComboFrom(combo, classes, 4, frame), 1);
    EXPECT_EQ(combo.GetCount(), 0);
    while (!classes.IsEmpty()) {
        auto* kubun = static_cast<CSymPartsKubun*>(classes.RemoveHead());
        // The members go first, while the class that lists them still exists.
        kubun->DeleteMembers();
        delete kubun;
    }
}
