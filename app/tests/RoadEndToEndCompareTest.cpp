// Comparison and exchange end to end: two drawings compared by device code
// list their differences; the open drawing's texts and devices go out as
// tables, its page information goes out and comes back edited; and the
// batch string replacement changes a text on every page, in the file and
// in the page the view shows, as a change that is not undone page by page.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadExchangeSupport.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "exchange/DeviceCmpDlg.h"
#include "exchange/tests/CompareFixture.h"
#include "exchange/OuterPartsExport.h"
#include "exchange/PageInfoDialogs.h"
#include "exchange/TextExportTable.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/afx/DocTemplate.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr UINT ID_CMP9_FILE_OPEN = 57601;
constexpr UINT ID_CMP9_COMPARE_BY_DEVICE = 33837;
constexpr UINT ID_CMP9_TEXT_TABLE = 33559;
constexpr UINT ID_CMP9_STRING_REPLACE = 33661;

// The texts of page n of the file, in list order.
std::vector<CString> Cmp9Texts(const CString& path, int page)
{
    std::vector<CString> texts;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* t = dynamic_cast<CText*>(e))
            texts.push_back(t->m_Text);
    });
    return texts;
}

class AppRoadEndToEndCompare : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEndToEndCompare);

TEST_P(AppRoadEndToEndCompare, DrawingsComparedTablesExchangedAndTextsReplaced)
{
    std::filesystem::create_directories(home.Native("Symbol"));
    std::filesystem::create_directories(home.Native("Format"));
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);

    // Compared by device code: the pump's name differs on M1, M2 is new.
    const CString standard = dir.File("std.PDW");
    const CString path = dir.File("plant.PDW");
    CPageInfo mainPage = KvCircuitPage(L"M1");
    mainPage.m_strPageName = L"Main";
    CPageInfo subPage = KvCircuitPage(L"M2");
    subPage.m_strPageName = L"Sub";
    KvWriteTestDrawing(standard,
                       {{mainPage, {KvSymbolAt(100, KvCellPoint(1, 1), {{L"*CS", L"CR1"}, {L"*KP", L"EXT"}, {L"*GC", L"PUMP"}})}}});
    KvWriteTestDrawing(path, {{mainPage,
                               {KvSymbolAt(100, KvCellPoint(1, 1), {{L"*CS", L"CR1"}, {L"*KP", L"EXT"}, {L"*GC", L"FAN"}}),
                                KvRoadTextAt(L"PUMP START", 2200), KvRoadTextAt(L"VALVE", 2000)}},
                              {subPage, {KvSymbolAt(10, KvCellPoint(1, 1)), KvRoadTextAt(L"PUMP STOP", 2200)}}});
    frame->SendMessage(WM_COMMAND, ID_CMP9_COMPARE_BY_DEVICE, 0);
    CScriptedUser::Pump();
    auto* compare = dynamic_cast<CDeviceCmpDlg*>(frame->GetToolDialog(CMainFrame::kDeviceCompare));
    ASSERT_NE(compare, nullptr);
    {
        CDialogDriver d(compare);
        user.QueueFileDialogAnswer(standard);
        d.Click(CDeviceCmpDlg::IDC_CHOOSE_STANDARD);
        user.QueueFileDialogAnswer(path);
        d.Click(CDeviceCmpDlg::IDC_CHOOSE_COMPARISON);
        d.Click(IDOK);
        ASSERT_EQ(compare->m_ResultList.GetItemCount(), 2);
        EXPECT_EQ(compare->m_ResultList.GetItemText(0, 1), L"M1");
        // The findings read in Japanese in both languages.
        EXPECT_EQ(compare->m_ResultList.GetItemText(0, 5), L"文字列不一致");
        EXPECT_EQ(compare->m_ResultList.GetItemText(1, 1), L"M2");
        EXPECT_EQ(compare->m_ResultList.GetItemText(1, 5), L"比較図に装置追加 M2");
        // Show on the selected difference brings up the compared page of
        // each drawing and marks the row as seen.
        compare->m_ResultList.SelectItem(0);
        NMHDR click{};
        click.hwndFrom = compare->m_ResultList.m_hWnd;
        click.idFrom = CDeviceCmpDlg::IDC_RESULT_LIST;
        click.code = NM_CLICK;
        compare->SendMessage(WM_NOTIFY, CDeviceCmpDlg::IDC_RESULT_LIST, reinterpret_cast<LPARAM>(&click));
        ASSERT_TRUE(compare->GetDlgItem(CDeviceCmpDlg::IDC_SHOW)->IsWindowEnabled());
        d.Click(CDeviceCmpDlg::IDC_SHOW);
        CScriptedUser::Pump();
        EXPECT_EQ(compare->m_ResultList.GetItemText(0, 0), L"ﾚ");
        EXPECT_TRUE(compare->m_ResultList.GetItemText(1, 0).IsEmpty());
        std::set<std::pair<std::wstring, int>> shown;
        for (POSITION t = program->GetFirstDocTemplatePosition(); t != nullptr;) {
            CDocTemplate* docs = program->GetNextDocTemplate(t);
            for (POSITION at = docs->GetFirstDocPosition(); at != nullptr;)
                if (auto* open = dynamic_cast<CLentraxDoc*>(docs->GetNextDoc(at)))
                    shown.emplace(open->GetPathName().GetString(), open->m_nCurrentComparePage);
        }
        EXPECT_EQ(shown, (std::set<std::pair<std::wstring, int>>{{path.GetString(), 1}, {standard.GetString(), 1}}));
        d.Click(IDCANCEL);
        CScriptedUser::Pump();
    }
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kDeviceCompare), nullptr);
    if (ActiveView() != nullptr)
        program->CloseAllDocuments(TRUE);
    CScriptedUser::Pump();

    // The drawing opened: two texts picked on page 1 go out as a table.
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_CMP9_FILE_OPEN, 0);
    CScriptedUser::Pump();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_nPage, 1);
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(client(CDoublePoint(610, 2200)));
    CScriptedUser::Pump();
    KvWaitUntilTheViewTakesClicks();
    CScriptedUser::Pump();
    mouse.Click(client(CDoublePoint(610, 2000)));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    user.OnDialog(IDD_TEXT_WRITE_CSV, [&](CDialogDriver& d) {
        user.QueueFileDialogAnswer(dir.File("texts.txt"));
        d.Click(CTextWriteCsvDialog::IDC_OUTPUT);
        d.Click(IDCANCEL);
    });
    view->SendMessage(WM_COMMAND, ID_CMP9_TEXT_TABLE, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvRoadUtf16FileText(dir, "texts.txt"), L"PUMP START\r\nVALVE\r\n");

    // The devices: the coil with its outside device, as CSV.
    user.QueueFileDialogAnswer(dir.File("coils.csv"));
    frame->SendMessage(WM_COMMAND, ID_EXPORT_COILS_AND_OUTER_PARTS, 0);
    CScriptedUser::Pump();
    const std::wstring coils = KvRoadUtf16FileText(dir, "coils.csv");
    EXPECT_EQ(coils.rfind(L"\"M1CR1\",\"FAN\"", 0), 0u) << CStringA(coils.c_str()).GetString();
    EXPECT_NE(coils.find(L"\"EXT\""), std::wstring::npos) << CStringA(coils.c_str()).GetString();

    // Page information out and, edited, back in through the tree's drawing.
    ASSERT_TRUE(KvRoadSelectTreeDrawing(frame, path));
    const std::vector<int> nameAndCode = {2301, 1020};
    user.OnDialog(IDD_EXPORT_PAGEINFO, KvRoadPageInfoChoice(user, dir.File("pages.csv"), nameAndCode));
    frame->SendMessage(WM_COMMAND, ID_EXPORT_PAGE_INFO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvRoadUtf16FileText(dir, "pages.csv"), L"1,\"M1\",\"Main\"\r\n2,\"M2\",\"Sub\"\r\n");
    const std::string edited("1,\"M1\",\"Main panel\"\r\n2,\"M2\",\"Sub panel\"\r\n");
    ASSERT_TRUE(KvWriteFileAtomic(dir.Native("edited.csv"), edited.data(), edited.size()));
    user.OnDialog(IDD_IMPORT_PAGEINFO, [&](CDialogDriver& d) {
        user.QueueMessageBoxAnswer(IDYES);
        KvRoadPageInfoChoice(user, dir.File("edited.csv"), nameAndCode)(d);
    });
    frame->SendMessage(WM_COMMAND, ID_IMPORT_PAGE_INFO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvReadFilePage(path, 1, [](CEntity*) {}).m_strPageName, L"Main panel");
    EXPECT_EQ(KvReadFilePage(path, 2, [](CEntity*) {}).m_strPageName, L"Sub panel");

    // Tool > LCS: PUMP becomes FAN on both pages, in the file and on the
    // page the view shows; the change goes straight into the file, so the
    // page keeps no undo step of it.
    KvWriteTestBytes(KvNativePath(KvAppShell().GetProgramFolder() + L"\\StringChange.txt"), "PUMP\tFAN\r\n");
    user.QueueMessageBoxAnswer(IDOK);
    frame->SendMessage(WM_COMMAND, ID_CMP9_STRING_REPLACE, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(Cmp9Texts(path, 1), (std::vector<CString>{L"FAN START", L"VALVE"}));
    EXPECT_EQ(Cmp9Texts(path, 2), std::vector<CString>{L"FAN STOP"});
    CLentraxDoc* doc = dynamic_cast<CLentraxDoc*>(ActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    std::vector<CString> shown;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        if (auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
            shown.push_back(t->m_Text);
    EXPECT_EQ(shown, (std::vector<CString>{L"FAN START", L"VALVE"}));
    ActiveView()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(Cmp9Texts(path, 1), (std::vector<CString>{L"FAN START", L"VALVE"}));
}
