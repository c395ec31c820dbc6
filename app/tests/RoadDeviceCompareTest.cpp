// The road of the comparison by device code through the started program:
// Tool > Compare by Devicecode opens the comparison window, the user picks
// the two drawings, sees their pages interleaved, runs the comparison with
// the log on, gets the findings listed and the logs written, and closes it.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "exchange/DeviceCmpDlg.h"
#include "exchange/FreeDrawCmp.h"
#include "exchange/tests/CompareFixture.h"
#include "files/tests/DrawingFixture.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownTexts.h"
#include "platform/win/Menu.h"
#include "settings/ProgramSettings.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Runs the whole program inside the test and works its comparison windows by menu commands and
// scripted clicks. Both tests share a fixture whose scripted user answers file choosers and
// message boxes from queues, so an answer has to be queued before the click that asks for it. The
// windows are fetched from the frame's tool slots, and those pointers hold only until the device
// comparison is closed. Results are read back from the list controls, the last message text, the
// log files and the stored profile values.
constexpr UINT ID_ROAD_COMPARE_BY_DEVICE = 33837;

// Searches depth first and stops at the first match. Each entry is tested for a submenu before its
// ID is read, because an entry that opens a submenu has no command ID of its own. An invalid menu
// handle gives a count of -1, so the loop does not run and the answer is false.
bool MenuHoldsCommand(HMENU menu, UINT command)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (MenuHoldsCommand(sub, command))
                return true;
        } else if (::GetMenuItemID(menu, i) == command) {
            return true;
        }
    }
    return false;
}

// Each test starts its own program through Start, and TearDown ends it. The program is declared
// last, so it would also be destroyed before the scripted user and the frame link if TearDown had
// not already released it.
class AppRoadDeviceCompare : public KvRoadTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    std::unique_ptr<CLentraxApp> program;

    // Makes the Symbol and Format folders under the test's home before InitInstance runs, then
    // gives back the main window. The result is null when InitInstance fails or the main window is
    // not a CMainFrame, so callers must check it before use. The program object stays set after a
    // failure, and TearDown then still shuts it down.
    CMainFrame* Start()
    {
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        link.reallyOpen = true;
        program = std::make_unique<CLentraxApp>();
        // The command line is empty, so no drawing is named at the start.
        program->m_lpCmdLine = wcsdup(L"");
        if (!program->InitInstance())
            return nullptr;
        // Messages posted during the start are handled here, before a test sends its first
        // command.
        CScriptedUser::Pump();
        return dynamic_cast<CMainFrame*>(program->m_pMainWnd);
    }
    // The order matters: Shutdown needs the living program object, which is then destroyed before
    // the base class cleans up. The null check covers a test that ended before Start created the
    // program.
    void TearDown() override
    {
        if (program != nullptr)
            Shutdown(*program);
        program.reset();
        KvRoadTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadDeviceCompare);

TEST_P(AppRoadDeviceCompare, TwoDrawingsChosenComparedListedAndLogged)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // Tool > Compare by Devicecode, on the drawing menu.
    const HMENU drawingMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(752));
    ASSERT_NE(drawingMenu, nullptr);
    EXPECT_TRUE(MenuHoldsCommand(drawingMenu, ID_ROAD_COMPARE_BY_DEVICE));
    ::DestroyMenu(drawingMenu);

    KvScratchFolder dir;
    const CString standard = dir.File("std.PDW");
    const CString comparison = dir.File("new.PDW");
    std::filesystem::create_directories(dir.Native("logs"));
    const CString logs = dir.File("logs");
    // The two drawings differ in two places: the first symbol of M1 carries PUMP in one and FAN in
    // the other, and M3 exists only in the comparison. M2 is the same in both, so two findings are
    // expected and M2 must get no log of its own.
    KvWriteTestDrawing(standard, {{KvCircuitPage(L"M1"),
                                   {KvSymbolAt(100, KvCellPoint(1, 1), {{L"*GC", L"PUMP"}}),
                                    KvSymbolAt(200, KvCellPoint(2, 2))}},
                                  {KvCircuitPage(L"M2"), {KvSymbolAt(10, KvCellPoint(1, 1))}}});
    KvWriteTestDrawing(comparison, {{KvCircuitPage(L"M1"),
                                     {KvSymbolAt(100, KvCellPoint(1, 1), {{L"*GC", L"FAN"}}),
                                      KvSymbolAt(200, KvCellPoint(2, 2))}},
                                    {KvCircuitPage(L"M2"), {KvSymbolAt(10, KvCellPoint(1, 1))}},
                                    {KvCircuitPage(L"M3"), {KvSymbolAt(10, KvCellPoint(1, 1))}}});

    frame->SendMessage(WM_COMMAND, ID_ROAD_COMPARE_BY_DEVICE, 0);
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CDeviceCmpDlg*>(frame->GetToolDialog(CMainFrame::kDeviceCompare));
    ASSERT_NE(dialog, nullptr);
    CDialogDriver d(dialog);
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.Caption(), RoadLanguage() == 1033 ? L"Drawing comparison by device code" : L"装置別図面比較");
    EXPECT_FALSE(d.IsEnabled(CDeviceCmpDlg::IDC_SHOW));
    EXPECT_FALSE(d.IsVisible(CDeviceCmpDlg::IDC_DELETE));
    // One window at a time: the command waits until this one closes.
    frame->SendMessage(WM_COMMAND, ID_ROAD_COMPARE_BY_DEVICE, 0);
    // The same pointer in the slot shows that the second command neither replaced the open window
    // nor made another.
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kDeviceCompare), dialog);

    // Run with nothing chosen, the comparison asks for the standard drawing first. Once that is
    // set, the next run asks for the comparison drawing.
    d.Click(IDOK);
    // The comparison's messages are Japanese in both languages.
    EXPECT_EQ(user.LastMessageBoxText(), L"標準図を設定してください");
    user.QueueFileDialogAnswer(standard);
    d.Click(CDeviceCmpDlg::IDC_CHOOSE_STANDARD);
    d.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), L"比較図を設定してください");
    user.QueueFileDialogAnswer(comparison);
    d.Click(CDeviceCmpDlg::IDC_CHOOSE_COMPARISON);
    // The two choosers are titled in Japanese in both languages.
    ASSERT_GE(user.FileDialogsShown().size(), 2u);
    // Counted from the end, the last two choosers are the standard's and then the comparison's,
    // whatever was shown before them.
    EXPECT_EQ(user.FileDialogsShown().end()[-2].title, L"標準図");
    EXPECT_EQ(user.FileDialogsShown().back().title, L"比較図");
    EXPECT_EQ(d.Text(CDeviceCmpDlg::IDC_STANDARD_PATH), standard);
    EXPECT_EQ(d.Text(CDeviceCmpDlg::IDC_COMPARISON_PATH), comparison);

    // Standard and comparison pages alternate; the comparison's third page follows.
    ASSERT_EQ(dialog->m_PageList.GetItemCount(), 5);
    const wchar_t* devices[] = {L"M1", L"M1", L"M2", L"M2", L"M3"};
    const wchar_t* pages[] = {L"1", L"1", L"2", L"2", L"3"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(dialog->m_PageList.GetItemText(r, 0), pages[r]) << r;
        EXPECT_EQ(dialog->m_PageList.GetItemText(r, 1), devices[r]) << r;
    }
    // One flag per row, 1 for a page of the comparison. Two standard pages and three comparison
    // pages give five rows: standard 1, comparison 1, standard 2, comparison 2, comparison 3.
    EXPECT_EQ(dialog->m_RowIsComparison, (std::vector<BYTE>{0, 1, 0, 1, 1}));

    // The folder field can be used only while the log switch is ticked, so the switch is clicked
    // before the folder is filled in.
    EXPECT_FALSE(d.IsEnabled(CDeviceCmpDlg::IDC_LOG_FOLDER));
    d.Click(CDeviceCmpDlg::IDC_LOG_SWITCH);
    EXPECT_EQ(d.CheckState(CDeviceCmpDlg::IDC_LOG_SWITCH), BST_CHECKED);
    EXPECT_TRUE(d.IsEnabled(CDeviceCmpDlg::IDC_LOG_FOLDER));
    dialog->SetDlgItemText(CDeviceCmpDlg::IDC_LOG_FOLDER, logs);
    d.Click(IDOK);
    // Row 0 is the changed text of M1, on page 1 of both drawings. Row 1 is the added M3, whose
    // standard page column stays empty because the standard has no such page.
    ASSERT_EQ(dialog->m_ResultList.GetItemCount(), 2);
    EXPECT_EQ(dialog->m_ResultList.GetItemText(0, 1), L"M1");
    EXPECT_EQ(dialog->m_ResultList.GetItemText(0, 2), L"1");
    EXPECT_EQ(dialog->m_ResultList.GetItemText(0, 3), L"1");
    EXPECT_EQ(dialog->m_ResultList.GetItemText(0, 4), L"0101");
    // The findings and the logs read in Japanese in both languages.
    EXPECT_EQ(dialog->m_ResultList.GetItemText(0, 5), L"文字列不一致");
    EXPECT_EQ(dialog->m_ResultList.GetItemText(1, 1), L"M3");
    EXPECT_EQ(dialog->m_ResultList.GetItemText(1, 2), L"");
    EXPECT_EQ(dialog->m_ResultList.GetItemText(1, 5), L"比較図に装置追加 M3");
    // The logs take their name from the comparison drawing: new.PDW gives new.xls for the summary
    // and new_M1.xls for the device M1.
    const std::string summary = KvReadTestBytes(dir.Native("logs") + "/new.xls");
    // The summary's head row "装置符号\t変更有\t変更内容" in CP932.
    EXPECT_NE(summary.find("\x91\x95\x92\x75\x95\x84\x8D\x86\t"
                           "\x95\xCF\x8D\x58\x97\x4C\t"
                           "\x95\xCF\x8D\x58\x93\xE0\x97\x65\r\n"),
              std::string::npos)
        << summary;
    for (const std::string& fault : KvCheckShownTexts(dialog->GetSafeHwnd()).faults)
        ADD_FAILURE() << fault;
    EXPECT_TRUE(std::filesystem::exists(dir.Native("logs") + "/new.xls"));
    EXPECT_TRUE(std::filesystem::exists(dir.Native("logs") + "/new_M1.xls"));
    EXPECT_FALSE(std::filesystem::exists(dir.Native("logs") + "/new_M2.xls"));
    // A picture is saved only when KV_SCREENSHOTS names a folder; no check depends on it.
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(dialog->GetSafeHwnd(), (std::string(folder) + "/road-device-compare-" +
                                                        (GetParam() == 2 ? "en" : "ja") + ".png")
                                                           .c_str());

    // A device added has no pages to show side by side.
    dialog->ShowResult(1);
    EXPECT_EQ(user.LastMessageBoxText(), L"図面を比較する項目ではありません");
    // Row 0 has a page in both drawings, so it can be shown, and its first column then carries the
    // mark.
    dialog->ShowResult(0);
    EXPECT_EQ(dialog->m_ResultList.GetItemText(0, 0), L"ﾚ");

    // Two drawings without device codes: said in Japanese in both languages.
    const CString plainStandard = dir.File("plain1.PDW");
    const CString plainComparison = dir.File("plain2.PDW");
    // One page each with an empty device code. Choosing these files replaces the earlier pair in
    // the same window.
    KvWriteTestDrawing(plainStandard, {{KvCircuitPage(L""), {}}});
    KvWriteTestDrawing(plainComparison, {{KvCircuitPage(L""), {}}});
    user.QueueFileDialogAnswer(plainStandard);
    d.Click(CDeviceCmpDlg::IDC_CHOOSE_STANDARD);
    user.QueueFileDialogAnswer(plainComparison);
    d.Click(CDeviceCmpDlg::IDC_CHOOSE_COMPARISON);
    d.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), L"標準図・比較図 共に装置符号がありません");

    d.Click(IDCANCEL);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kDeviceCompare), nullptr);
    // Both values are read after the window has closed. The stored path is that of the last
    // comparison drawing chosen, not of new.PDW.
    EXPECT_EQ(program->GetProfileInt(L"DEVICECMPDLG", L"LOGOUT", 0), 1u);
    EXPECT_EQ(program->GetProfileString(L"DEVICECMPDLG", L"COMPARE", L""), plainComparison);
}

// "Drafting" takes both drawings on to the free drawing comparison, held
// in the frame's slot: its pages are paired, compared and one difference
// shown in the main window; closing it brings the device comparison back,
// and closing that deletes both and restores the synchronized scrolling.
TEST_P(AppRoadDeviceCompare, FreeDrawingsPairedComparedAndShown)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString standard = dir.File("std.PDW");
    const CString comparison = dir.File("new.PDW");
    // The free page is page 2 of the standard, behind a circuit page, but page 1 of the
    // comparison. The differing numbers show up any mix-up of the two sides in the checks below.
    KvWriteTestDrawing(standard, {{KvCircuitPage(L"M1"), {}},
                                  {KvPageRecord(L"plan", 7), {KvTextAt(L"OLD", CDoublePoint(300, 400))}}});
    KvWriteTestDrawing(comparison, {{KvPageRecord(L"plan", 7), {KvTextAt(L"NEW", CDoublePoint(300, 400))}}});
    // Synchronized scrolling starts switched off, so that both its switching on by the window and
    // its return to the old state at the end can be seen.
    CMainFrame::SetSyncScroll(FALSE);
    TheProgramSettings().disp.fitWidth = 1;

    frame->SendMessage(WM_COMMAND, ID_ROAD_COMPARE_BY_DEVICE, 0);
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CDeviceCmpDlg*>(frame->GetToolDialog(CMainFrame::kDeviceCompare));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(CMainFrame::IsSyncScroll());
    CDialogDriver d(dialog);
    // The button stays disabled until both drawings are chosen; the standard alone is not enough.
    EXPECT_FALSE(d.IsEnabled(CDeviceCmpDlg::IDC_FREE_COMPARE));
    user.QueueFileDialogAnswer(standard);
    d.Click(CDeviceCmpDlg::IDC_CHOOSE_STANDARD);
    EXPECT_FALSE(d.IsEnabled(CDeviceCmpDlg::IDC_FREE_COMPARE));
    user.QueueFileDialogAnswer(comparison);
    d.Click(CDeviceCmpDlg::IDC_CHOOSE_COMPARISON);
    ASSERT_TRUE(d.IsEnabled(CDeviceCmpDlg::IDC_FREE_COMPARE));
    d.Click(CDeviceCmpDlg::IDC_FREE_COMPARE);
    CScriptedUser::Pump();
    auto* cmp = dynamic_cast<CFreeDrawCmp*>(frame->GetToolDialog(CMainFrame::kFreeDrawCompare));
    ASSERT_NE(cmp, nullptr);
    // The device comparison is only hidden, so its pointer and its driver remain usable for the
    // steps after the free comparison.
    EXPECT_FALSE(dialog->IsWindowVisible());
    CDialogDriver f(cmp);
    EXPECT_EQ(f.Caption(), RoadLanguage() == 1033 ? L"FreeDrawingCompare" : L"フリー図比較");
    // Only free pages are listed: the standard's page 2 and the comparison's page 1. The circuit
    // page M1 is left out.
    ASSERT_EQ(cmp->m_FreePages.GetItemCount(), 2);
    EXPECT_EQ(cmp->m_RowIsComparison, (std::vector<BYTE>{0, 1}));

    // The colour line and the messages are Japanese in both languages.
    EXPECT_EQ(f.Text(CFreeDrawCmp::IDC_COLOR_CAPTION), L"ページ表示色　黒：標準図  オレンジ：比較図");
    // Three runs follow: without page numbers, with the standard's page 1, which is refused as a
    // circuit page, and with page 2, which is compared after the question is answered with yes.
    f.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), L"ページを入力して下さい");
    f.SetText(CFreeDrawCmp::IDC_STANDARD_PAGES, L"1");
    f.SetText(CFreeDrawCmp::IDC_COMPARISON_PAGES, L"1");
    f.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), L"標準図1ページはフリー図データではありません");
    f.SetText(CFreeDrawCmp::IDC_STANDARD_PAGES, L"2");
    user.QueueMessageBoxAnswer(IDYES);
    f.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), L"比較するページはよろしいですか？");
    ASSERT_GE(cmp->m_ResultList.GetItemCount(), 1);
    EXPECT_EQ(cmp->m_ResultList.GetItemText(0, 1), L"2");
    EXPECT_EQ(cmp->m_ResultList.GetItemText(0, 2), L"1");
    // Its pair heads and findings read in Japanese in both languages.
    EXPECT_EQ(cmp->m_ResultList.GetItemText(0, 3), L"標準図と文字列不一致(OLD->NEW)");
    wchar_t head[64] = {};
    LVCOLUMN column{};
    column.mask = LVCF_TEXT;
    column.pszText = head;
    // One less than the buffer's 64 characters, so the zeroed last element still ends the text.
    column.cchTextMax = 63;
    ASSERT_TRUE(cmp->m_Pairs.GetColumn(0, &column));
    EXPECT_STREQ(head, L"標準図");
    ASSERT_TRUE(cmp->m_Pairs.GetColumn(1, &column));
    EXPECT_STREQ(head, L"比較図");
    for (const std::string& fault : KvCheckShownTexts(cmp->GetSafeHwnd()).faults)
        ADD_FAILURE() << fault;
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(cmp->GetSafeHwnd(), (std::string(folder) + "/road-free-compare-" +
                                                      (GetParam() == 2 ? "en" : "ja") + ".png")
                                                         .c_str());
    // Show opens both drawings at the pages of the difference.
    cmp->ShowResult(0);
    CScriptedUser::Pump();
    EXPECT_EQ(cmp->m_ResultList.GetItemText(0, 0), L"ﾚ");
    auto* shownStandard = dynamic_cast<CLentraxDoc*>(frame->FindOpenDocument(standard));
    auto* shownComparison = dynamic_cast<CLentraxDoc*>(frame->FindOpenDocument(comparison));
    ASSERT_NE(shownStandard, nullptr);
    ASSERT_NE(shownComparison, nullptr);
    // The comparison's own page number, 1, and not the standard's 2.
    EXPECT_EQ(shownComparison->m_nCurrentComparePage, 1);
    // A new comparison ends the display: the compared pages are cleared.
    user.QueueMessageBoxAnswer(IDYES);
    f.Click(IDOK);
    // Zero means that no page is marked as compared. Both documents must still be open here, since
    // the pointers found above are used again.
    EXPECT_EQ(shownStandard->m_nCurrentComparePage, 0);
    EXPECT_EQ(shownComparison->m_nCurrentComparePage, 0);

    f.Click(IDCANCEL);
    EXPECT_FALSE(cmp->IsWindowVisible());
    EXPECT_TRUE(dialog->IsWindowVisible());
    // Closing the free comparison leaves the same window object in its slot, merely hidden.
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kFreeDrawCompare), cmp);
    EXPECT_EQ(program->GetProfileInt(L"DEVICECMPDLG", L"FREE_SYNC_WINDOW", 0), 1u);
    // From here on both windows are gone, so only the frame's slots are checked and neither the
    // pointers nor the drivers may be used.
    d.Click(IDCANCEL);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kDeviceCompare), nullptr);
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kFreeDrawCompare), nullptr);
    EXPECT_FALSE(CMainFrame::IsSyncScroll());
    EXPECT_EQ(TheProgramSettings().disp.fitWidth, 1);
}
