// The ladder drawing commands in the started program, with command
// selection on as the batch print program has it: Commands > Electric
// Circuit > Connect Line and Power Line chosen from the menu bar, clicks and
// a double click of the scripted mouse on the page's circuit grid, and the
// corner point change of the bar button on the drawn line.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CircuitLineCommands.h"
#include "circuit/CircuitParamSheet.h"
#include "circuit/CumSwitchDialog.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "render/PaintState.h"
#include "settings/LoadSaveSettings.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymAttEditDialog.h"
#include "view/GridGeometry.h"
#include "view/LentraxView.h"
#include "view/ViewChangeMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test makes a three-page drawing, starts the whole program on it through KvCircuitRoadRun,
// gives input by menu, mouse or dialog, and then reads the result back from the entity list of
// page 1. Some checks also look for ink on the view, which shows that the entity was painted and
// not just stored. Input goes through the message queue, so a test pumps messages before it looks
// at the effect. The command manager and the program settings are shared by the whole process, so
// tests that change them put them back at the end, and Start must succeed before the run's
// pointers are used.
class AppRoadCircuitLines : public KvRoadTest {};

// One run of the program with the objects the tests reach for. The pointers are borrowed from the
// running program and stay null until Start fills them in.
struct KvCircuitRoadRun {
    CLentraxApp app;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;

    // The command manager outlives the program: the next program of this
    // test process starts with the select command, not the last circuit one.
    ~KvCircuitRoadRun() { CPDFuncManager::Reset(); }

    // Brings the program up on the given drawing and looks up frame, view and page 1. It returns
    // false if the program does not start or one of the three is not found, so callers need only
    // assert on the result.
    bool Start(const CString& path)
    {
        // The quotes keep a path with spaces together as one argument. The text is duplicated
        // because the joined CString is a temporary that dies at the end of this statement, while
        // the program reads its command line later.
        app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        if (!app.InitInstance())
            return false;
        // dynamic_cast gives null both for a null pointer and for a window of another class, so
        // the one test at the end of Start covers both cases.
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr && page != nullptr;
    }
    // Turns a drawing position into the client pixel the mouse needs: world to device first, then
    // the scroll position is taken into account. Work it out afresh for each click, since the
    // result holds only for the current view state.
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    // Collects the page's lines of one kind, in list order. The tests find connect lines under
    // kind 1 and power lines under kind 0. The entities still belong to the page, so call this
    // again after a command that may have replaced some.
    std::vector<CElecLine*> Lines(int kind) const
    {
        std::vector<CElecLine*> out;
        // GetNext returns the current entity and moves pos on, so it must be called exactly once
        // per round; a second call would skip an entity.
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
            if (auto* l = dynamic_cast<CElecLine*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                if (l->m_nLineKind == kind)
                    out.push_back(l);
        return out;
    }
};

// Accepts the two ends in either order, because a line drawn from a to b may be stored as b to a.
bool Joins(const CElecLine* l, CDoublePoint a, CDoublePoint b)
{
    return (l->m_ptStart == a && l->m_ptEnd == b) || (l->m_ptStart == b && l->m_ptEnd == a);
}

} // namespace

// Runs the tests below once per language. They take parameter 2 as English and otherwise expect
// the Japanese texts.
KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCircuitLines);

TEST_P(AppRoadCircuitLines, ConnectAndPowerLinesLandOnThePageAndACornerMoves)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "ladder.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    // Declared after the folder and the link, so it is destroyed before them, even when a failed
    // ASSERT leaves the test early.
    KvCircuitRoadRun run;
    ASSERT_TRUE(run.Start(path));
    // A ladder page: seven columns 200 apart from x 300, ten rows.
    CPageInfo& info = run.page->m_PageInfo;
    // info refers to the live page, so these values change the open drawing itself. They must be
    // set before the grid is worked out from them below.
    info.pageKind = 1;
    info.gridOriginX = 300;
    info.gridOriginY = 470;
    info.columnCount = 7;
    info.rowCount = 10;
    info.columnPitch = 200;
    info.rowPitch = 200;
    const KvCircuitGrid grid = KvCircuitGridOf(info);
    // World y grows upwards, so rows are counted down from the top: with a pitch of 200, row 1
    // lies at top - 200 and row 2 at top - 400.
    const double row1 = grid.top - 200;
    const double row2 = grid.top - 400;
    // The page data was changed directly, without a command, so the view is told to repaint with
    // the new grid before the first click.
    run.view->Invalidate();
    CScriptedUser::Pump();
    CPDFuncManager::SetCommandSelection(TRUE);

    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33056));
    CScriptedUser::Pump();
    // Checks the type of the running tool, so that a wrong menu choice fails here and not later as
    // a missing line.
    ASSERT_NE(dynamic_cast<CPDCircuitLine*>(CPDFuncManager::GetCurrentTool()), nullptr);
    CScriptedMouse mouse(run.view);
    mouse.Click(run.Client(CDoublePoint(300, row1)));
    CScriptedUser::Pump();
    // The move lets the preview follow the pointer before the second click fixes the end, as it
    // would with a real mouse.
    mouse.Move(run.Client(CDoublePoint(900, row1)));
    mouse.Click(run.Client(CDoublePoint(900, row1)));
    CScriptedUser::Pump();
    std::vector<CElecLine*> lines = run.Lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Joins(lines[0], CDoublePoint(300, row1), CDoublePoint(900, row1)));
    // x 600 is the middle of the line from 300 to 900, away from both ends and whatever is drawn
    // there.
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(600, row1)));

    // A double click from the left power line runs to the right one.
    mouse.Click(run.Client(CDoublePoint(300, row2)));
    CScriptedUser::Pump();
    // The first click set the start point; the double click on the same spot then finishes the
    // line without a second position being given.
    mouse.DoubleClick(run.Client(CDoublePoint(300, row2)));
    CScriptedUser::Pump();
    lines = run.Lines(1);
    ASSERT_EQ(lines.size(), 2u);
    // Index 1 relies on new lines being added behind older ones in the page's list.
    EXPECT_TRUE(Joins(lines[1], CDoublePoint(300, row2), CDoublePoint(grid.RightLine(), row2)));

    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33057));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDCircuitPowerline*>(CPDFuncManager::GetCurrentTool()), nullptr);
    const double right = grid.RightLine();
    mouse.Click(run.Client(CDoublePoint(right, grid.top)));
    CScriptedUser::Pump();
    // The preview turns the line vertical as the mouse goes down.
    mouse.Move(run.Client(CDoublePoint(right, grid.top - 1000)));
    mouse.Click(run.Client(CDoublePoint(right, grid.top - 1000)));
    CScriptedUser::Pump();
    const std::vector<CElecLine*> power = run.Lines(0);
    ASSERT_EQ(power.size(), 1u);
    EXPECT_TRUE(Joins(power[0], CDoublePoint(right, grid.top), CDoublePoint(right, grid.top - 1000)));
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(right, grid.top - 500)));

    // The corner point change: the bar button with the pointer on the end of
    // the first line, then the new place.
    CElecLine* first = run.Lines(1)[0];
    // The stored direction is not fixed, so the end at x 900 is picked by its coordinate. The
    // point is copied because the command below takes this line off the page.
    const CDoublePoint end = first->m_ptEnd.x == 900 ? first->m_ptEnd : first->m_ptStart;
    mouse.Move(run.Client(end));
    CScriptedUser::Pump();
    // Sent straight to the frame, so the pointer stays on the line's end, where the command is to
    // find its corner.
    run.frame->SendMessage(WM_COMMAND, 33484, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), kCircuitRestructureInterrupt);
    // While the corner is being moved the old line is off the page. The pointer serves only as an
    // address to search for here and is not followed.
    EXPECT_EQ(run.page->m_pList->Find(first), nullptr);
    mouse.Move(run.Client(CDoublePoint(1100, row1)));
    mouse.Click(run.Client(CDoublePoint(1100, row1)));
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), -1);
    lines = run.Lines(1);
    // Still two: the changed line takes the place of the old one and is not added beside it.
    ASSERT_EQ(lines.size(), 2u);
    bool moved = false;
    // Searches the whole result, because the changed line need not have kept its place in the
    // list.
    for (const CElecLine* l : lines)
        moved = moved || Joins(l, CDoublePoint(300, row1), CDoublePoint(1100, row1));
    EXPECT_TRUE(moved);
    // x 1000 lies between the old end at 900 and the new one at 1100, so the old line could not
    // have left ink there.
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(1000, row1)));
    // Nothing else moved or went.
    EXPECT_EQ(run.Lines(0).size(), 1u);
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(right, grid.top - 500)));
    KvRoadScreenshot(run.view, GetParam() == 2 ? "circuit-lines-en.png" : "circuit-lines-ja.png");

    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
}

TEST_P(AppRoadCircuitLines, CircuitSettingFromTheMenuReachesTheNextLine)
{
    // The settings are global to the process, so a full copy is kept for the next test.
    const CProgramSettings before = TheProgramSettings();
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "settings.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvCircuitRoadRun run;
    ASSERT_TRUE(run.Start(path));
    TheProgramSettings().circuit.phase = 2;
    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33057));
    CScriptedUser::Pump();

    CScriptedUser user;
    // No page has this index, so the check below fails if the dialog handler never ran.
    int firstPage = -1;
    CString caption;
    // Registered before the menu choice that opens the dialog. It stores what it sees in locals,
    // which are checked after the dialog has closed.
    user.OnDialog(IDS_CIRCUIT_SETTING, [&](CDialogDriver& d) {
        caption = d.Caption();
        // Opened while the power-line command runs: on its page.
        firstPage = d.ActivePage();
        // The two fields belong to the line page, so that page is brought up before they are
        // filled in.
        ASSERT_TRUE(d.SelectPage(0));
        d.SetText(CCpLinePage::IDC_START_PATTERN, L"21");
        d.SetText(CCpLinePage::IDC_PITCH_Y, L"80");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33124));
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{IDS_CIRCUIT_SETTING});
    EXPECT_EQ(firstPage, 1);
    EXPECT_EQ(caption, CString(GetParam() == 2 ? L"Circuit Setting" : L"回路設定"));
    // With phase 2 chosen above, the typed start pattern is expected at index 1.
    EXPECT_EQ(TheProgramSettings().phaseLines.sPattern[1], 21);

    // The next connect line takes them.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33056));
    CScriptedUser::Pump();
    CScriptedMouse mouse(run.view);
    mouse.Click(run.Client(CDoublePoint(500, 1500)));
    CScriptedUser::Pump();
    mouse.Move(run.Client(CDoublePoint(1100, 1500)));
    mouse.Click(run.Client(CDoublePoint(1100, 1500)));
    CScriptedUser::Pump();
    const std::vector<CElecLine*> lines = run.Lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_nPhaseStart, 2);
    // The start pattern may sit at either end, since the line can be stored in the reverse
    // direction of the clicks.
    EXPECT_TRUE(lines[0]->m_nPatternStart == 21u || lines[0]->m_nPatternEnd == 21u);
    EXPECT_EQ(lines[0]->m_nPitchY, 80);

    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
    // Done after the shutdown, so that nothing the program sets while closing can replace the
    // restored values.
    TheProgramSettings() = before;
}

TEST_P(AppRoadCircuitLines, ThePhaseComboSetsTheWiresOfTheNextLineAndGivesUpAHalfDrawnOne)
{
    const CProgramSettings before = TheProgramSettings();
    // Starts from one phase, so that the three wires found later can only come from the pick in
    // the combo.
    TheProgramSettings().circuit.phase = 1;
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "phases.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvCircuitRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33056));
    CScriptedUser::Pump();
    CScriptedMouse mouse(run.view);
    mouse.Click(run.Client(CDoublePoint(500, 1500)));
    CScriptedUser::Pump();
    // Makes sure a start point is really pending; otherwise the later check that the input was
    // dropped would prove nothing.
    ASSERT_NE(CPDFuncManager::HasInput(), 0);

    // The user picks "3 Phases" on the circuit bar.
    CComboBox& combo = run.frame->Bars()->m_controls.m_wndPhaseCombo;
    // Combo entries count from 0 and phases from 1, so index 2 gives phase 3.
    ASSERT_TRUE(KvUserSelect(combo.GetSafeHwnd(), 2));
    CScriptedUser::Pump();
    EXPECT_EQ(TheProgramSettings().circuit.phase, 3);
    EXPECT_EQ(CPDFuncManager::HasInput(), 0);
    EXPECT_EQ(combo.GetCurSel(), 2);

    // The next line has three wires; the given-up start point left nothing.
    mouse.Click(run.Client(CDoublePoint(500, 1500)));
    CScriptedUser::Pump();
    mouse.Move(run.Client(CDoublePoint(1100, 1500)));
    mouse.Click(run.Client(CDoublePoint(1100, 1500)));
    CScriptedUser::Pump();
    const std::vector<CElecLine*> lines = run.Lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_nPhaseStart, 3);

    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
    TheProgramSettings() = before;
    // The old values are also handed on through this call, once the settings object holds them
    // again.
    HandCircuitLineDefaults(before);
}

TEST_P(AppRoadCircuitLines, BothOrCommandsFromTheMenuLandTheirBranchesOnThePage)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "ors.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvCircuitRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CPDFuncManager::SetCommandSelection(TRUE);
    // Walks the page's list anew on each call, so it must be called again after each command to
    // see the new branch.
    const auto branches = [&] {
        std::vector<COR*> out;
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos;)
            if (auto* b = dynamic_cast<COR*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos))))
                out.push_back(b);
        return out;
    };
    CScriptedMouse mouse(run.view);

    // OR (L type): a start off any line, the mouse forms the L, the end click.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33090));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDCircuit3pOR*>(CPDFuncManager::GetCurrentTool()), nullptr);
    mouse.Click(run.Client(CDoublePoint(500, 1500)));
    CScriptedUser::Pump();
    // Two moves in different directions give the preview a bend to form. The finished branch has
    // three points: start, corner and end.
    mouse.Move(run.Client(CDoublePoint(700, 1400)));
    mouse.Move(run.Client(CDoublePoint(800, 1200)));
    mouse.Click(run.Client(CDoublePoint(800, 1200)));
    CScriptedUser::Pump();
    std::vector<COR*> ors = branches();
    ASSERT_EQ(ors.size(), 1u);
    EXPECT_EQ(ors[0]->m_nCount, 3);
    // The clicks are pixels, not snapped: near the world points. The
    // preview may start the branch from either end.
    const auto hasPointNear = [](const COR* b, double x, double y) {
        // A point matches when it is less than 25 units off on both axes: (510, 1490) counts as
        // near (500, 1500), but (530, 1500) does not.
        for (int i = 0; i < b->m_nCount; ++i)
            if (std::fabs(b->m_Points[i].x - x) < 25 && std::fabs(b->m_Points[i].y - y) < 25)
                return true;
        return false;
    };
    // Lists the branch's points for the failure message; gtest evaluates the streamed text only
    // when the check fails.
    const auto points = [](const COR* b) {
        std::string text;
        for (int i = 0; i < b->m_nCount; ++i)
            text += " (" + std::to_string(b->m_Points[i].x) + ", " + std::to_string(b->m_Points[i].y) + ")";
        return text;
    };
    EXPECT_TRUE(hasPointNear(ors[0], 500, 1500)) << points(ors[0]);
    EXPECT_TRUE(hasPointNear(ors[0], 800, 1200)) << points(ors[0]);

    // 3 Point OR: start, turning click, end click.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33091));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDCircuit4pOR*>(CPDFuncManager::GetCurrentTool()), nullptr);
    mouse.Click(run.Client(CDoublePoint(500, 900)));
    CScriptedUser::Pump();
    mouse.Move(run.Client(CDoublePoint(650, 800)));
    mouse.Move(run.Client(CDoublePoint(700, 700)));
    mouse.Click(run.Client(CDoublePoint(700, 700)));
    CScriptedUser::Pump();
    mouse.Move(run.Client(CDoublePoint(900, 500)));
    mouse.Click(run.Client(CDoublePoint(900, 500)));
    CScriptedUser::Pump();
    ors = branches();
    ASSERT_EQ(ors.size(), 2u);
    // Four points, so indexes 0 to 3 used below are valid.
    EXPECT_EQ(ors[1]->m_nCount, 4);
    // It starts on the row of the start click and its last leg ends at the end click's row.
    EXPECT_NEAR(ors[1]->m_Points[0].y, 900, 25) << points(ors[1]);
    EXPECT_NEAR(ors[1]->m_Points[3].y, 500, 25) << points(ors[1]);
    // The middle of the first leg is worked out from the stored points and not from the clicks,
    // which land only near their world positions.
    const CDoublePoint* corner = ors[1]->m_Points;
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint((corner[0].x + corner[1].x) / 2, (corner[0].y + corner[1].y) / 2)));

    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
}

TEST_P(AppRoadCircuitLines, CamSwitchSymbolOpensTheNotchDialogBeforeItsAttributes)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "cam.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvCircuitRoadRun run;
    ASSERT_TRUE(run.Start(path));
    // Built by hand and given to the page's list below, so the test does not delete it.
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(800, 800);
    symbol->m_nSymNo = 5;
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    auto* mark = new CText;
    mark->m_Text = L"%%x1p2h3m4 cam";
    symbol->m_pOwnList->AddTail(mark);
    symbol->m_AttList.AddTail(new CSymAttText(L"*DN", L"SW1"));
    symbol->m_nNotchCount = 5;
    // Bits 0 and 4 are set: the first and the fifth of the five notches.
    symbol->m_nNotchMask = 0x0011;
    run.page->m_pList->AddTail(symbol);

    CScriptedUser user;
    CString notches, caption;
    user.OnDialog(CCumSwitchSet::IDD, [&](CDialogDriver& d) {
        caption = d.Caption();
        notches = d.Text(CCumSwitchSet::IDC_NOTCHES);
        d.Select(CCumSwitchSet::IDC_NOTCHES, 5);  // "7"
        // Position 6, counted from 0, is the seventh notch and lies beyond the old count of five,
        // so the new count is picked first.
        d.Check(CCumSwitchSet::IDC_POSITION_FIRST + 6);
        d.Click(IDOK);
    });
    // While the attribute dialog is open the renderer knows the symbol as
    // the one being edited (the only-the-edited-attribute flag is set only
    // around the dialog's own redraws), and forgets it when it closes.
    bool editedWhileOpen = false;
    user.OnDialog(CSymAttEditDialog::IDD, [&](CDialogDriver& d) {
        editedWhileOpen = KvAttributeEdit().on && KvAttributeEdit().symbol == symbol && !KvAttributeEdit().second;
        // Cancelling the attributes does not take back the notch change, which the first dialog's
        // OK has already put into the symbol.
        d.Click(IDCANCEL);
    });
    // The attribute edit of one symbol, as Symbol Information Edit asks the view.
    run.view->SendMessage(VM_EDIT_SYMBOL_ATTRIBUTES, reinterpret_cast<WPARAM>(symbol), 0);
    CScriptedUser::Pump();
    // Guards the access to the first element below, which would be out of range if no dialog had
    // opened.
    ASSERT_FALSE(user.DialogsRun().empty());
    EXPECT_EQ(user.DialogsRun()[0], CCumSwitchSet::IDD);
    EXPECT_EQ(caption, CString(GetParam() == 2 ? L"Cam Operated Switch Setting" : L"カムスイッチ設定"));
    EXPECT_EQ(notches, CString(L"5"));
    EXPECT_EQ(symbol->m_nNotchCount, 7);
    // The old bits stay and bit 6 is added: 0x0011 | 0x0040 = 0x0051.
    EXPECT_EQ(symbol->m_nNotchMask, 0x0051);
    EXPECT_TRUE(editedWhileOpen);
    EXPECT_FALSE(KvAttributeEdit().on);
    EXPECT_EQ(KvAttributeEdit().symbol, nullptr);
    Shutdown(run.app);
}
