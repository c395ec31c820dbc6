// The road of the text exports through the started program: the page
// information written and read back from the project tree's drawing, the
// source drawing list of the open drawing, and the selection's texts as a
// table from the view's context command.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadExchangeSupport.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/LentraxDoc.h"
#include "exchange/OuterPartsExport.h"
#include "exchange/PageInfoDialogs.h"
#include "exchange/TextExportTable.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr UINT ID_ROAD_TEXT_FILE_OPEN = 57601;

CSymbol* RoadSymbol(double x, double y, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attributes)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 1;
    for (const auto& [code, value] : attributes)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    return s;
}

class AppRoadTextExport : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CMainFrame* Start(std::vector<KvTestPage> pages = {})
    {
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        path = dir.File("texts.PDW");
        if (pages.empty()) {
            CPageInfo first = KvPageRecord(L"Main", 7, L"M1");
            first.m_strSourceDrawing = L"src.pdn";
            first.m_strBasicDrawingNo = L"B-1";
            pages = {KvTestPage{first, {KvRoadTextAt(L"AB", 1500), KvRoadTextAt(L"CD", 1300)}},
                     KvTestPage{KvPageRecord(L"Sub", 7, L"M2"), {}}};
        }
        KvWriteTestDrawing(path, std::move(pages));
        link.reallyOpen = true;
        if (!StartProgram())
            return nullptr;
        user.QueueFileDialogAnswer(path);
        Frame()->SendMessage(WM_COMMAND, ID_ROAD_TEXT_FILE_OPEN, 0);
        CScriptedUser::Pump();
        return program->GetActiveView() != nullptr ? Frame() : nullptr;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadTextExport);

TEST_P(AppRoadTextExport, PageInformationGoesOutAndComesBackThroughTheTreesDrawing)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    for (UINT id : {ID_EXPORT_PAGE_INFO, ID_IMPORT_PAGE_INFO})
        EXPECT_TRUE(KvMenuHoldsCommand(frame->GetMenu()->GetSafeHmenu(), id)) << id;
    ASSERT_TRUE(KvRoadSelectTreeDrawing(frame, path));

    // Export the device code and the page name only.
    const CString csv = dir.File("pages.csv");
    user.OnDialog(IDD_EXPORT_PAGEINFO, KvRoadPageInfoChoice(user, csv, {2301, 1020}));
    frame->SendMessage(WM_COMMAND, ID_EXPORT_PAGE_INFO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvRoadUtf16FileText(dir, "pages.csv"), L"1,\"M1\",\"Main\"\r\n2,\"M2\",\"Sub\"\r\n");

    // Edited outside with a quote in a name, then read back.
    const std::string edited("1,\"M1\",\"Main \"\"A\"\"\"\r\n2,\"M2\",\"Sub\"\r\n");
    ASSERT_TRUE(KvWriteFileAtomic(dir.Native("edited.csv"), edited.data(), edited.size()));
    user.OnDialog(IDD_IMPORT_PAGEINFO, [&](CDialogDriver& d) {
        user.QueueMessageBoxAnswer(IDYES);
        KvRoadPageInfoChoice(user, dir.File("edited.csv"), {1020, 2301})(d);
    });
    frame->SendMessage(WM_COMMAND, ID_IMPORT_PAGE_INFO, 0);
    CScriptedUser::Pump();
    const CPageInfo record = KvReadFilePage(path, 1, [](CEntity*) {});
    EXPECT_EQ(record.m_strPageName, L"Main \"A\"");
    EXPECT_EQ(record.m_strDeviceCode, L"M1");
}

TEST_P(AppRoadTextExport, TheSourceDrawingListAndTheSelectedTextsAreWritten)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // The texts picked with the mouse: one above the other, two lines.
    auto* view = ActiveView();
    ASSERT_NE(view, nullptr);
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    // A click right after the page became active belongs to the activation.
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(client(CDoublePoint(610, 1500)));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    // A plain click with a selection standing adds the second text.
    mouse.Click(client(CDoublePoint(610, 1300)));
    CScriptedUser::Pump();

    int rows = 0;
    user.OnDialog(IDD_TEXT_WRITE_CSV, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CTextWriteCsvDialog*>(d.Dialog());
        rows = dialog->m_Grid.GetRowCount();
        user.QueueFileDialogAnswer(dir.File("table.txt"));
        d.Click(CTextWriteCsvDialog::IDC_OUTPUT);
        d.Click(IDCANCEL);
    });
    view->SendMessage(WM_COMMAND, 33559, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(rows, 4);  // the headers, rows 1 and 2 and the spare row
    EXPECT_EQ(KvRoadUtf16FileText(dir, "table.txt"), L"AB\r\nCD\r\n");
    // The pointer resting on the menu item says what it does.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(33559, MF_STRING),
                       reinterpret_cast<LPARAM>(frame->GetMenu()->GetSafeHmenu()));
    CScriptedUser::Pump();
    EXPECT_EQ(frame->StatusBar().GetPaneText(0),
              GetParam() == 2 ? CString(L"Converts the character strings of a list etc. into CSV.")
                              : CString(L"一覧表などの文字列をCSVに変換します。"));

    EXPECT_TRUE(KvMenuHoldsCommand(frame->GetMenu()->GetSafeHmenu(), 33620));
    user.QueueFileDialogAnswer(dir.File("sources.txt"));
    frame->SendMessage(WM_COMMAND, 33620, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvRoadUtf16FileText(dir, "sources.txt"), L"1\tM1\tMain\tsrc.pdn\tB-1\r\n2\tM2\tSub\t\t\r\n");
    EXPECT_NE(user.LastMessageBoxText().Find(dir.File("sources.txt")), -1);
}

TEST_P(AppRoadTextExport, TheCoilListAndTheExternalDeviceListAreWritten)
{
    // A circuit page with a coil wired to the outside and an I/O symbol on
    // its line; the ladder page's coil is not looked at.
    CMainFrame* frame = Start({KvTestPage{KvPageRecord(L"Hard", 0, L"M1"),
                                          {RoadSymbol(600, 1500, {{L"*CS", L"CR1"}, {L"*KP", L"EXT"}, {L"*GC", L"main"}, {L"*EO", L""}}),
                                           RoadSymbol(200, 1500, {{L"*ds", L"X10"}, {L"*fw", L"X010"}})}},
                               KvTestPage{KvPageRecord(L"Ladder", 1, L"M2"), {RoadSymbol(600, 1500, {{L"*CS", L"CR9"}})}}});
    ASSERT_NE(frame, nullptr);
    for (UINT id : {ID_EXPORT_OUTER_PARTS, ID_EXPORT_COILS_AND_OUTER_PARTS})
        EXPECT_TRUE(KvMenuHoldsCommand(frame->GetMenu()->GetSafeHmenu(), id)) << id;

    user.QueueFileDialogAnswer(dir.File("coils.txt"));
    frame->SendMessage(WM_COMMAND, ID_EXPORT_COILS_AND_OUTER_PARTS, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvRoadUtf16FileText(dir, "coils.txt"), L"M1CR1\tmain\t\tX10\tX010\tEXT\r\n");
    user.QueueFileDialogAnswer(dir.File("coils.csv"));
    frame->SendMessage(WM_COMMAND, ID_EXPORT_COILS_AND_OUTER_PARTS, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvRoadUtf16FileText(dir, "coils.csv"), L"\"M1CR1\",\"main\",\"\",\"EXT\",\"X10\",\"X010\"\n");

    // The external device is found; no wire reaches it in this drawing, so
    // the list is written without its line.
    user.ClearMessageBoxes();
    user.QueueFileDialogAnswer(dir.File("outer.txt"));
    frame->SendMessage(WM_COMMAND, ID_EXPORT_OUTER_PARTS, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(user.LastMessageBoxText(), [] { CString t; t.LoadString(24399); return t; }());
    EXPECT_EQ(KvRoadUtf16FileText(dir, "outer.txt"), L"");
}

TEST_P(AppRoadTextExport, ADrawingWithoutExternalDevicesGivesNoFile)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    for (const auto& [id, message] : {std::pair{ID_EXPORT_OUTER_PARTS, 25097}, std::pair{ID_EXPORT_COILS_AND_OUTER_PARTS, 25101}}) {
        user.ClearMessageBoxes();
        user.QueueFileDialogAnswer(dir.File("none.txt"));
        frame->SendMessage(WM_COMMAND, id, 0);
        CScriptedUser::Pump();
        CString expected;
        expected.LoadString(message);
        EXPECT_EQ(user.LastMessageBoxText(), expected);
        EXPECT_FALSE(std::filesystem::exists(dir.Native("none.txt")));
    }
}
