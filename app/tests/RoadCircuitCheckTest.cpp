// The road of the circuit check: Tool > Circuit Check opens the window on
// the active drawing, Start lists the findings, a double click shows one,
// Export writes them, the options are kept for the next window, and the
// window goes when it is closed or its drawing is.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CircuitCheckDialog.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/File.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownTexts.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace road_circuit_check {

constexpr UINT ID_ROAD_CIRCUIT_CHECK = 33196;

void AddCoilToPage(const CString& path, short page, const wchar_t* name)
{
    KvRoadAddToPage(path, page, {KvRoadSymbol(CDoublePoint(500, 500), {{L"*CS", name}})});
}

class AppRoadCircuitCheck : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CLentraxView* Start()
    {
        path = KvMakeThreePageRoadDrawing(dir, "check.pdn");
        AddCoilToPage(path, 2, L"K1");
        AddCoilToPage(path, 3, L"K1");
        link.reallyOpen = true;
        return StartProgram(path) ? ActiveView() : nullptr;
    }
    CCircuitCheckDialog2* Window()
    {
        return dynamic_cast<CCircuitCheckDialog2*>(Frame()->GetToolDialog(CMainFrame::kCircuitCheck2));
    }
    CCircuitCheckDialog2* Open()
    {
        Frame()->SendMessage(WM_COMMAND, ID_ROAD_CIRCUIT_CHECK, 0);
        CScriptedUser::Pump();
        return Window();
    }
};


KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCircuitCheck);

TEST_P(AppRoadCircuitCheck, StartListsJumpsExportsAndTheWindowFollowsTheFrame)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_TRUE(KvMenuHoldsCommand(Frame()->GetMenu()->GetSafeHmenu(), ID_ROAD_CIRCUIT_CHECK));
    const bool english = RoadLanguage() == 1033;

    // A fresh profile: only the device duplicates, the wire sub-options off.
    CCircuitCheckDialog2* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    CDialogDriver d(window);
    EXPECT_EQ(d.CheckState(2227), BST_CHECKED);
    EXPECT_EQ(d.CheckState(2236), BST_UNCHECKED);
    EXPECT_FALSE(d.IsEnabled(1381));
    EXPECT_FALSE(d.IsEnabled(2176));
    EXPECT_EQ(d.Caption(), english ? L"Circuit Check" : L"回路チェック");

    // The menu again while it shows: the same window.
    EXPECT_EQ(Open(), window);

    // Start: K1 stands on pages 2 and 3.
    d.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"2 was applicable for each item" : L"2 件該当しました");
    ASSERT_EQ(window->m_List.GetItemCount(), 2);
    EXPECT_EQ(window->m_List.GetItemText(0, 0), L"K1");
    EXPECT_EQ(window->m_List.GetItemText(0, 3), english ? L"Redundant equipment" : L"機器重複");
    EXPECT_TRUE(d.IsEnabled(2176));
    // Every caption and column head is shown whole.
    for (const std::string& fault : KvCheckShownTexts(window->GetSafeHwnd()).faults)
        ADD_FAILURE() << fault;
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(window->GetSafeHwnd(), (std::string(folder) + "/road-circuit-check-" +
                                                        (english ? "en" : "ja") + ".png").c_str());

    // A double click shows the finding's page at the view's own scale, also
    // with the zooming jump of the reference commands switched on.
    const auto savedJump = TheProgramSettings().jump;
    TheProgramSettings().jump.expand = 1;
    int shownPage = 0;
    for (int row = 0; row < 2; ++row) {
        window->m_List.UnselectItemAll();
        window->m_List.SelectItem(row);
        NMHDR nm{};
        nm.hwndFrom = window->m_List.m_hWnd;
        nm.idFrom = CCircuitCheckDialog2::IDC_RESULT_LIST;
        nm.code = NM_DBLCLK;
        window->SendMessage(WM_NOTIFY, CCircuitCheckDialog2::IDC_RESULT_LIST, reinterpret_cast<LPARAM>(&nm));
        CScriptedUser::Pump();
        auto* shown = dynamic_cast<CLentraxView*>(program->GetActiveView());
        ASSERT_NE(shown, nullptr);
        const auto* ref = reinterpret_cast<const CReference*>(window->m_List.GetItemData(row));
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(shown->m_nPage, ref->Page);
        shownPage += shown->m_nPage;
        CRect client;
        shown->GetClientRect(&client);
        const int span = shown->WorldToDevice(CDoublePoint(0, 0)).y - shown->WorldToDevice(CDoublePoint(0, 1400)).y;
        EXPECT_LT(span, client.Height() * 3 / 4) << "zoomed to the finding";
    }
    TheProgramSettings().jump = savedJump;
    EXPECT_EQ(shownPage, 2 + 3);

    // Export: one line per row in the order shown, the folder remembered.
    const CString csv = dir.File("found.csv");
    user.QueueFileDialogAnswer(csv);
    d.Click(CCircuitCheckDialog2::IDC_EXPORT);
    CScriptedUser::Pump();
    const std::string written = KvReadTestBytes(dir.Native("found.csv"));
    const std::string first = CStringA(window->m_List.GetItemText(0, 2)).GetString();
    EXPECT_EQ(written.substr(0, 8 + first.size()), "K1,*CS," + first + ",");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2);
    EXPECT_NE(written.find("\r\n"), std::string::npos);
    EXPECT_FALSE(AfxGetApp()->GetProfileString(L"CIRCUITCHECK", L"EXPORT_PATH", L"").IsEmpty());

    // A folder that is not there: the file system's error names the file,
    // and nothing is written.
    user.ClearMessageBoxes();
    user.QueueFileDialogAnswer(dir.File("gone/found.csv"));
    user.QueueMessageBoxAnswer(IDYES);   // the dialog's question whether to create it
    d.Click(CCircuitCheckDialog2::IDC_EXPORT);
    CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"found.csv"), -1) << CStringA(user.LastMessageBoxText()).GetString();
    EXPECT_FALSE(std::filesystem::exists(dir.Native("gone/found.csv")));

    // No check ticked: refused, the rows stay.
    d.Click(CCircuitCheckDialog2::IDC_ALL_OFF);
    d.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(),
              english ? L"Please attach a check mark to one or more items." : L"1つ以上の項目にチェックを付けてください。");
    EXPECT_EQ(window->m_List.GetItemCount(), 2);

    // All ON ticks the eleven and enables the wire sub-options; a run
    // without a wire attribute is refused, then one with it stores them.
    d.Click(CCircuitCheckDialog2::IDC_ALL_ON);
    EXPECT_EQ(d.CheckState(2232), BST_CHECKED);
    EXPECT_TRUE(d.IsEnabled(1381));
    d.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(),
              english ? L"Attribute is not specified for the second duplicate lines !" : L"線番重複の属性が指定されていません！");
    d.Click(CCircuitCheckDialog2::IDC_ALL_OFF);
    d.Check(2230);
    d.Click(IDOK);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"CIRCUITCHECK", L"NONCOIL_CONTACT", 9), 1);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"CIRCUITCHECK", L"DUP_DEVICE", 9), 0);
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"Items was not found!" : L"該当する項目はありませんでした！");
    EXPECT_FALSE(d.IsEnabled(2176));

    // Close hides it; the menu then makes a new, empty window with the
    // options of the last Start.
    d.Click(IDCANCEL);
    EXPECT_FALSE(window->IsWindowVisible());
    CCircuitCheckDialog2* second = Open();
    ASSERT_NE(second, nullptr);
    CDialogDriver d2(second);
    EXPECT_EQ(second->m_List.GetItemCount(), 0);
    EXPECT_EQ(d2.CheckState(2230), BST_CHECKED);
    EXPECT_EQ(d2.CheckState(2227), BST_UNCHECKED);

    // The title-bar close hands it back to the frame.
    second->SendMessage(WM_CLOSE);
    CScriptedUser::Pump();
    EXPECT_EQ(Window(), nullptr);

    // The window goes with its drawing.
    ASSERT_NE(Open(), nullptr);
    doc->OnCloseDocument();
    CScriptedUser::Pump();
    EXPECT_EQ(Window(), nullptr);

    // With no drawing left, a bare library name takes the library
    // extension of the drawing opened last (a PDN drawing: STL).
    const CString library = KvAppShell().GetSymbolFilePath(L"PARTS");
    EXPECT_EQ(library.Right(10), L"\\PARTS.STL") << library.GetString();
}

}  // namespace road_circuit_check
