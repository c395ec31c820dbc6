// Two circuit windows that no menu opens, shown over the started program:
// the cross point palette publishes the end-point states of new lines and
// hands keys to the drawing; the single circuit check runs one check at a
// time on its drawing, jumps to a finding and goes with its drawing.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CrossPointDialog.h"
#include "circuit/SingleCircuitCheckDialog.h"
#include "commands/CommandHost.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace road_circuit_palettes {

class AppRoadCircuitPalettes : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CLentraxView* Start()
    {
        path = KvMakeThreePageRoadDrawing(dir, "palettes.pdn");
        KvRoadAddToPage(path, 2, {KvRoadSymbol(CDoublePoint(500, 500), {{L"*CS", L"K1"}, {L"*GC", L"pump"}})});
        KvRoadAddToPage(path, 3, {KvRoadSymbol(CDoublePoint(700, 800), {{L"*CS", L"K1"}})});
        link.reallyOpen = true;
        return StartProgram(path) ? ActiveView() : nullptr;
    }
    bool English() const { return RoadLanguage() == 1033; }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCircuitPalettes);

TEST_P(AppRoadCircuitPalettes, TheCrossPointPalettePublishesStatesAndPassesKeysOn)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    auto palette = std::make_unique<CCrossPointDialog>(Frame());
    ASSERT_TRUE(palette->Create(Frame()));
    palette->ShowWindow(SW_SHOW);
    CDialogDriver d(palette.get());
    EXPECT_EQ(d.Caption(), English() ? L"Cross Point" : L"交点");
    const std::vector<CString> shapes = d.Items(CCrossPointDialog::IDC_END_SHAPE);
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_EQ(shapes[4], English() ? L"Slash" : L"スラッシュ");

    // The toggles hold the states negated.
    palette->SetState(1, 0, 2, 4);
    EXPECT_EQ(palette->m_bStartToggle, 0);
    EXPECT_EQ(palette->m_bEndToggle, 1);
    EXPECT_EQ(d.Selection(CCrossPointDialog::IDC_START_SHAPE), 2);
    EXPECT_EQ(d.Selection(CCrossPointDialog::IDC_END_SHAPE), 4);
    // A closed picture combo is one line high, with its shape showing.
    CRect closed;
    ::GetWindowRect(d.Control(CCrossPointDialog::IDC_START_SHAPE), &closed);
    EXPECT_LT(closed.Height(), 40);
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(KvScriptedWindowPixels(d.Control(CCrossPointDialog::IDC_START_SHAPE), pixels, width, height));
    const auto ink = std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) {
        return GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96;
    });
    EXPECT_GT(ink, 20);
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(palette->GetSafeHwnd(), (std::string(folder) + "/road-cross-point-palette-" +
                                                         (English() ? "en" : "ja") + ".png").c_str());

    // A shape change publishes both states; a toggle flips its side.
    CommandViewState& state = TheCommandViewState();
    state.lineStartState = state.lineEndState = 7;
    d.Select(CCrossPointDialog::IDC_END_SHAPE, 1);
    EXPECT_EQ(state.lineStartState, 1);
    EXPECT_EQ(state.lineEndState, 0);
    d.Click(CCrossPointDialog::IDC_START_TOGGLE);
    EXPECT_EQ(palette->m_bStartToggle, 1);
    EXPECT_EQ(state.lineStartState, 0);
    d.Click(CCrossPointDialog::IDC_END_TOGGLE);
    EXPECT_EQ(state.lineEndState, 1);
    EXPECT_EQ(d.CheckState(CCrossPointDialog::IDC_END_TOGGLE), BST_UNCHECKED);

    // Escape in the palette is the drawing's Escape.
    ::SetFocus(d.Control(CCrossPointDialog::IDC_START_SHAPE));
    EXPECT_TRUE(palette->HasFocusWithin());
    view->m_nZoomDrag = 1;
    d.Key(VK_ESCAPE);
    CScriptedUser::Pump();
    EXPECT_EQ(view->m_nZoomDrag, 0);
    // Cancel leaves closing to the frame: the palette stays.
    palette->SendMessage(WM_COMMAND, IDCANCEL, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(palette->IsWindowVisible());
    palette->DestroyWindow();
}

TEST_P(AppRoadCircuitPalettes, TheSingleCheckListsOneCheckJumpsAndGoesWithItsDrawing)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    auto* window = new CCircuitCheckDialog(doc, Frame());
    ASSERT_TRUE(window->Create(Frame()));
    Frame()->SetToolDialog(CMainFrame::kCircuitCheck, window);
    window->ShowWindow(SW_SHOW);
    CDialogDriver d(window);
    EXPECT_EQ(d.Caption(), English() ? L"Circuit Check" : L"回路チェック");
    const std::vector<CString> checks = d.Items(CCircuitCheckDialog::IDC_CHECK_LIST);
    ASSERT_EQ(checks.size(), 7u);
    if (English()) {
        EXPECT_EQ(checks[6], L"Search device names without a wire #");
    }
    EXPECT_EQ(d.Selection(CCircuitCheckDialog::IDC_CHECK_LIST), 0);
    ASSERT_EQ(window->m_List.GetHeaderCtrl()->GetItemCount(), 2);

    // Duplicate devices: K1 on pages 2 and 3, named with their places.
    d.Click(CCircuitCheckDialog::IDC_EXECUTE);
    ASSERT_EQ(window->m_List.GetItemCount(), 2);
    EXPECT_EQ(window->m_List.GetItemText(0, 0), L"K1");
    EXPECT_EQ(window->m_List.GetItemText(0, 1).Left(4), L"0002");
    EXPECT_EQ(window->m_List.GetItemText(1, 1).Left(4), L"0003");
    EXPECT_TRUE(user.MessageBoxes().empty());
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(window->GetSafeHwnd(), (std::string(folder) + "/road-single-circuit-check-" +
                                                        (English() ? "en" : "ja") + ".png").c_str());

    // A double click shows the finding's page.
    window->m_List.SelectItem(1);
    NMHDR nm{};
    nm.hwndFrom = window->m_List.m_hWnd;
    nm.idFrom = CCircuitCheckDialog::IDC_RESULT_LIST;
    nm.code = NM_DBLCLK;
    window->SendMessage(WM_NOTIFY, CCircuitCheckDialog::IDC_RESULT_LIST, reinterpret_cast<LPARAM>(&nm));
    CScriptedUser::Pump();
    auto* shown = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPage, 3);

    // Coils without a comment: the one on page 3 only.
    d.Select(CCircuitCheckDialog::IDC_CHECK_LIST, 5);
    d.Click(CCircuitCheckDialog::IDC_EXECUTE);
    ASSERT_EQ(window->m_List.GetItemCount(), 1);
    EXPECT_EQ(window->m_List.GetItemText(0, 1).Left(4), L"0003");

    // Duplicate addresses: none, and the rows of the last run are gone.
    d.Select(CCircuitCheckDialog::IDC_CHECK_LIST, 1);
    d.Click(CCircuitCheckDialog::IDC_EXECUTE);
    EXPECT_EQ(window->m_List.GetItemCount(), 0);
    EXPECT_EQ(user.LastMessageBoxText(),
              English() ? L"Applicable data did not exist." : L"該当するデータがありませんでした。");

    // Close hides it; the title-bar close does too, and tells the frame.
    d.Click(IDOK);
    EXPECT_FALSE(window->IsWindowVisible());
    window->ShowWindow(SW_SHOW);
    window->SendMessage(WM_CLOSE);
    CScriptedUser::Pump();
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(Frame()->GetToolDialog(CMainFrame::kCircuitCheck), window);

    // The window goes with its drawing.
    doc->OnCloseDocument();
    CScriptedUser::Pump();
    EXPECT_EQ(Frame()->GetToolDialog(CMainFrame::kCircuitCheck), nullptr);
}

// Choosing Connect Line from the menu gives the connect-line bar's cross-point
// boxes back the shapes of the picked connect lines, before the command starts.
TEST_P(AppRoadCircuitPalettes, ConnectLineFromTheMenuRestoresTheCrossPointBoxes)
{
    ASSERT_NE(Start(), nullptr);
    auto& controls = Frame()->Bars()->m_controls;
    const CommandViewState saved = TheCommandViewState();
    TheCommandViewState().endShapeActsOnSelection = 1;
    TheCommandViewState().lineStartShape = 2;
    TheCommandViewState().lineEndShape = 4;
    controls.m_wndCrossPointCombo1.SetCurSel(0);
    controls.m_wndCrossPointCombo2.SetCurSel(0);
    Frame()->SendMessage(WM_COMMAND, 33056, 0);
    EXPECT_EQ(controls.m_wndCrossPointCombo1.GetCurSel(), 2);
    EXPECT_EQ(controls.m_wndCrossPointCombo2.GetCurSel(), 4);
    TheCommandViewState() = saved;
}

}  // namespace road_circuit_palettes
