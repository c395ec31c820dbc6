// The circuit check end to end on a deliberately broken circuit: page 3
// holds a contact whose coil is nowhere in the drawing. Tool > Circuit
// Check with only "contact without coil" ticked lists that contact, a
// double click on the finding shows its page with the contact marked, and
// the sound coil of page 1 is not listed.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CircuitCheckDialog.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <cstdlib>
#include <string>

namespace road_end_to_end_circuit_check {

constexpr UINT kCircuitCheckCommand = 33196;
constexpr int kContactWithoutCoil = 2230;

class AppRoadEndToEndCircuitCheck : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    KvScratchFolder dir;
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEndToEndCircuitCheck);

TEST_P(AppRoadEndToEndCircuitCheck, AContactWithoutItsCoilIsListedAndShown)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "broken.pdn");
    KvRoadAddToPage(path, 1, {KvRoadSymbol(CDoublePoint(500, 500), {{L"*CS", L"K1"}}),
                              KvRoadSymbol(CDoublePoint(500, 800), {{L"*AS", L"K1"}})});
    KvRoadAddToPage(path, 3, {KvRoadSymbol(CDoublePoint(700, 900), {{L"*AS", L"K9"}})});
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    ASSERT_EQ(ActiveView()->m_nPage, 1);
    const bool english = RoadLanguage() == 1033;
    CScriptedUser user;

    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kCircuitCheckCommand));
    CScriptedUser::Pump();
    auto* window = dynamic_cast<CCircuitCheckDialog2*>(Frame()->GetToolDialog(CMainFrame::kCircuitCheck2));
    ASSERT_NE(window, nullptr);
    CDialogDriver d(window);
    d.Click(CCircuitCheckDialog2::IDC_ALL_OFF);
    d.Check(kContactWithoutCoil);
    d.Click(IDOK);
    CScriptedUser::Pump();
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"1 was applicable for each item" : L"1 件該当しました");
    ASSERT_EQ(window->m_List.GetItemCount(), 1);
    EXPECT_EQ(window->m_List.GetItemText(0, 0), L"K9");
    EXPECT_EQ(window->m_List.GetItemText(0, 1), L"*AS");
    const auto* ref = reinterpret_cast<const CReference*>(window->m_List.GetItemData(0));
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->Page, 3);
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(window->GetSafeHwnd(), (std::string(folder) + "/road-e2e-circuit-check-" +
                                                        (english ? "en" : "ja") + ".png").c_str());

    // A double click on the finding shows page 3.
    window->m_List.UnselectItemAll();
    window->m_List.SelectItem(0);
    NMHDR nm{};
    nm.hwndFrom = window->m_List.m_hWnd;
    nm.idFrom = CCircuitCheckDialog2::IDC_RESULT_LIST;
    nm.code = NM_DBLCLK;
    window->SendMessage(WM_NOTIFY, CCircuitCheckDialog2::IDC_RESULT_LIST, reinterpret_cast<LPARAM>(&nm));
    CScriptedUser::Pump();
    auto* shown = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPage, 3);
    // ... and marks the contact where it stands, in sight.
    EXPECT_TRUE(shown->m_bLocationMark);
    EXPECT_NEAR(shown->m_locationMarkPoint.x, 700, 1e-6);
    EXPECT_NEAR(shown->m_locationMarkPoint.y, 900, 1e-6);
    EXPECT_TRUE(shown->IsPointInClient(CDoublePoint(700, 900)));
    d.Click(IDCANCEL);
}

}  // namespace road_end_to_end_circuit_check
