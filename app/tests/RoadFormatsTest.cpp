// Formats as the user meets them in the started program: a drawing whose
// page format holds title-block keywords shows them expanded; File > Drawing
// Information Default Setting writes DacInfo.dat; and a format opened as a
// document takes a new name and paper from Edit > Page Property, a new
// reference area from Edit > Reference Area Setting, the area's rectangle
// from two clicks of Edit > Specify Reference Area, and a new face for its
// texts from File > Batch Alteration for Format file Fonts.
#include "platform/afx/MDIChildWnd.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "render/ReferenceTables.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/tests/DrawingFixture.h"
#include "common/PathNames.h"
#include "files/LibraryFileCommands.h"
#include "formats/DrawingInfoKeys.h"
#include "formats/FormatChangeFontDialog.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownPicture.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"
#include "view/ViewServiceMessages.h"

#include <cstdint>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

class AppRoadFormats : public KvRoadTest {};

const CDoublePoint kKeywordAt(300, 2500);
constexpr double kKeywordHeight = 80;

// A format file with one left-aligned text.
CString KvMakeRoadFormat(const KvScratchFolder& folder, const char* name, const wchar_t* text, int columns = 0)
{
    const CString path = folder.File(name);
    EXPECT_NE(CLibraryFileCommands::CreateFormatFile(path, L"Road format", 0), 0);
    CObList list;
    CDLL_Rawfile reader(&list);
    SymbolHeader header{};
    SymHeader info{};
    reference ref{};
    CRefArea area;
    UINT count = 0;
    EXPECT_NE(reader.FmtDataRead(path, &header, count, &info, &ref, &area), 0);
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(kKeywordAt);
    t->m_dHeight = kKeywordHeight;
    t->m_nPosiH = 1;
    t->m_nPosiV = 2;
    list.AddTail(t);
    if (columns > 0) {
        area.columnsOn = 1;
        area.columnCount = columns;
        area.rect = CDoubleRect(100, 2800, 2000, 100);
    }
    CDLL_Rawfile writer(&list);
    writer.m_nDrawingType = 1;
    EXPECT_NE(writer.FmtDataWrite(path, &info, &ref, &area, kDrawingTypeV70), 0);
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return path;
}

// The road drawing with page 1 on the format.
CString KvMakeRoadDrawingWithFormat(const KvScratchFolder& folder, const char* name, const CString& format)
{
    const CString path = KvMakeThreePageRoadDrawing(folder, name);
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#V70");
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CObList list;
    CDLL_Rawfile reader(&list);
    UINT count = 0;
    CPageInfo record;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, &record), 1);
    record.m_strFormatName = format;
    CDLL_Rawfile writer(&list);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1) << writer.GetLastErrorString().GetString();
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    file.Close();
    return path;
}

struct KvFormatsRoadRun {
    CLentraxApp app;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;
    bool started = false;

    KvFormatsRoadRun() = default;
    KvFormatsRoadRun(const KvFormatsRoadRun&) = delete;
    KvFormatsRoadRun& operator=(const KvFormatsRoadRun&) = delete;
    // The program closes as it does itself, however the test ends: a frame
    // left standing keeps its bars on the screen, where the next test's
    // pointer meets them.
    ~KvFormatsRoadRun()
    {
        if (!started)
            return;
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd != nullptr)
            app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        app.ExitInstance();
    }

    bool Start(const CString& path)
    {
        app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        if (!app.InitInstance())
            return false;
        started = true;
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr && view->m_pPage != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
};

constexpr UINT kFormatsRoadSymbolBar = 33074;
constexpr UINT kFormatsRoadFormatBar = 33155;

// The command bar stands on the screen: shown, with its buttons painted.
bool FormatsRoadBarOnScreen(CMainFrame* frame, UINT id)
{
    CControlBar* bar = frame != nullptr ? frame->GetControlBar(id) : nullptr;
    if (bar == nullptr || !bar->IsWindowVisible())
        return false;
    CScriptedUser::Pump();
    const CShownPicture shown(bar->GetSafeHwnd());
    CRect client;
    bar->GetClientRect(&client);
    return shown.IsValid() && shown.Ink(client) > 0;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFormats);

// "P*PG/*TP" of the format reads "P1/3" on page 1: the ink ends where four
// characters end, not eight.
TEST_P(AppRoadFormats, KeywordsOfThePageFormatAreDrawnExpanded)
{
    KvScratchFolder dir;
    const CString format = KvMakeRoadFormat(dir, "KEYWORDS.FTL", L"P*PG/*TP", 4);
    const CString drawing = KvMakeRoadDrawingWithFormat(dir, "formats.pdn", format);
    KvFormatsRoadRun run;
    ASSERT_TRUE(run.Start(drawing));
    ASSERT_NE(run.view->m_pFormat, nullptr);
    const double h = kKeywordHeight;
    const int near = KvRoadInkInBox(run.view, CDoublePoint(kKeywordAt.x, kKeywordAt.y),
                                    CDoublePoint(kKeywordAt.x + 3.5 * h, kKeywordAt.y + h));
    const int far = KvRoadInkInBox(run.view, CDoublePoint(kKeywordAt.x + 4.5 * h, kKeywordAt.y),
                                   CDoublePoint(kKeywordAt.x + 9 * h, kKeywordAt.y + h));
    EXPECT_GT(near, 0);
    EXPECT_EQ(far, 0);
    KvRoadScreenshot(run.view, "road-formats-keywords.ppm");
    // The page takes the format's reference area over.
    CRefArea area;
    EXPECT_TRUE(KvAppShell().GetPageRefArea(run.view->m_pPage->m_PageInfo, area, nullptr));
    EXPECT_EQ(area.columnCount, 4);
    // and draws it: a tick up from the top edge between the columns, the
    // column numbers over their middles, nothing over a tick's neighbour.
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(575, 2820)));
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(1525, 2820)));
    EXPECT_GT(KvRoadInkInBox(run.view, CDoublePoint(785, 2812), CDoublePoint(840, 2852)), 0);
    EXPECT_EQ(KvRoadInkInBox(run.view, CDoublePoint(640, 2805), CDoublePoint(700, 2840)), 0);

    // Create Meta File with the format: the page's reference table goes into
    // the file with the title block, as the window shows it. The same page
    // written with the table switched off holds fewer records.
    {
        reference& table = run.view->m_pFormat->m_Reference;
        const reference saved = table;
        table.Set32(reference::kDisplay, 1);
        table.Set16(reference::kType, 0);
        table.Set16(reference::kDirection, 0);
        table.Set16(reference::kOriginX, 400);
        table.Set16(reference::kOriginY, 400);
        table.Set16(reference::kStairs, 2);
        table.Set16(reference::kRows, 4);
        table.Set16(reference::kCellWidth, 100);
        table.Set16(reference::kBlockHeight, 200);
        table.Set16(reference::kHeaderHeight, 50);
        table.Set16(reference::kInnerWidth, 1);
        table.Set16(reference::kFrameWidth, 1);
        CScriptedUser writer;
        auto records = [&](const char* name) {
            writer.QueueFileDialogAnswer(dir.File(name));
            writer.OnDialog(378, [&](CDialogDriver& d) {
                if (d.CheckState(1051) != BST_CHECKED)
                    d.Click(1051);
                d.Click(1250);
                d.Click(IDOK);
            });
            EXPECT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33241));
            CScriptedUser::Pump();
            std::ifstream in(dir.Native(name), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            int count = 0;
            for (size_t at = 0; at + 8 <= bytes.size(); ++count) {
                std::uint32_t size = 0;
                std::memcpy(&size, bytes.data() + at + 4, 4);
                if (size < 8)
                    break;
                at += size;
            }
            return count;
        };
        const int withTable = records("table.emf");
        table.Set32(reference::kDisplay, 0);
        const int without = records("plain.emf");
        table = saved;
        EXPECT_GT(without, 2);
        // Two blocks: two frames, their header lines and three cell lines each.
        EXPECT_GE(withTable, without + 2 * 5);
    }

    // File > Drawing Information Default Setting... edits DacInfo.dat.
    CScriptedUser user;
    user.OnDialog(325, [](CDialogDriver& d) {
        auto* dialog = d.Dialog();
        const wchar_t* key = L"*QA";
        EXPECT_NE(dialog->SendMessage(WM_USER + 1, MAKELONG(0, 0), reinterpret_cast<LPARAM>(key)), 0);
        static_cast<CListCtrl*>(dialog->GetDlgItem(1412))->SetItemText(0, 0, key);
        static_cast<CListCtrl*>(dialog->GetDlgItem(1412))->SetItemText(0, 2, L"road, value");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33151));
    CScriptedUser::Pump();
    std::vector<KvDrawingInfoRow> rows;
    ASSERT_TRUE(KvReadDrawingInfoFile(KvDrawingInfoFilePath(), rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows[0].value.GetString(), L"road, value");
}

TEST_P(AppRoadFormats, AFormatTakesItsPropertiesAndReferenceAreaFromTheEditMenu)
{
    KvScratchFolder dir;
    const CString format = KvMakeRoadFormat(dir, "AREA.FTL", L"*DN");
    KvFormatsRoadRun run;
    ASSERT_TRUE(run.Start(format));
    ASSERT_EQ(run.view->GetDocument()->m_nDocKind, 3);
    CDataContainer* page = run.view->m_pPage;
    const HWND frame = run.frame->GetSafeHwnd();
    CScriptedUser user;

    // Page Property: the format property sheet under its caption.
    user.OnDialog(24311, [](CDialogDriver& d) {
        EXPECT_STREQ(d.Text(1144).GetString(), L"Road format");
        d.SetText(1144, L"Renamed format");
        d.Select(1042, 3);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33014));
    CScriptedUser::Pump();
    EXPECT_EQ(page->m_PageInfo.paperKind, 3);
    EXPECT_TRUE(page->IsModified());
    // File > Save keeps the new name and paper in the format file.
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_SAVE));
    CScriptedUser::Pump();
    {
        CObList list;
        CDLL_Rawfile reader(&list);
        SymbolHeader header{};
        SymHeader info{};
        reference ref{};
        CRefArea saved;
        UINT count = 0;
        ASSERT_NE(reader.FmtDataRead(format, &header, count, &info, &ref, &saved), 0);
        EXPECT_STREQ(info.symbolText, L"Renamed format");
        EXPECT_EQ(info.formatByte, 3);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }

    // Specify Reference Area stays grey until the area is divided.
    EXPECT_FALSE(KvScriptedMenuChoose(frame, 33159));
    user.OnDialog(334, [](CDialogDriver& d) {
        d.Click(1261);
        d.SetText(1266, L"6");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33158));
    CScriptedUser::Pump();
    EXPECT_EQ(page->m_RefArea.columnsOn, 1);
    EXPECT_EQ(page->m_RefArea.columnCount, 6);

    // Edit > Reference Table Setting: the table goes into the format's
    // reference block, line widths one above the chosen index, and is saved
    // with the format.
    user.OnDialog(486, [](CDialogDriver& d) {
        if (d.CheckState(1222) != BST_CHECKED)
            d.Click(1222);
        d.Select(1066, 0);
        d.SetText(1227, L"2");
        d.SetText(1229, L"5");
        d.SetText(1086, L"700");
        d.Select(1240, 2);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33154));
    CScriptedUser::Pump();
    EXPECT_EQ(page->m_Reference.U32(reference::kDisplay), 1u);
    EXPECT_EQ(page->m_Reference.I16(reference::kStairs), 2);
    EXPECT_EQ(page->m_Reference.I16(reference::kRows), 5);
    EXPECT_EQ(page->m_Reference.I16(reference::kOriginX), 700);
    EXPECT_EQ(page->m_Reference.I16(reference::kFrameWidth), 3);
    EXPECT_TRUE(page->IsModified());
    {
        // The format's window draws the frame of its own table: its left edge.
        const KvReferenceTableDefinition def = KvReferenceTableOf(page->m_Reference);
        ASSERT_TRUE(def.coilTable && def.blockCount > 0 && def.rowsPerBlock > 0);
        const double high = def.orientation && def.tableType == 0 ? def.rowsPerBlock * def.rowHeight : def.blockHeight;
        EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(def.originX, def.originY + high / 2)));
        EXPECT_FALSE(KvRoadInkAt(run.view, CDoublePoint(def.originX - 40, def.originY + high / 2)));
    }
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_SAVE));
    CScriptedUser::Pump();
    {
        CObList list;
        CDLL_Rawfile reader(&list);
        reference ref{};
        UINT count = 0;
        ASSERT_NE(reader.FmtDataRead(format, nullptr, count, nullptr, &ref, nullptr), 0);
        EXPECT_EQ(std::memcmp(ref.bytes, page->m_Reference.bytes, reference::kSize), 0);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }

    // Two clicks give the rectangle; the same point twice is refused first.
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33159));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 11);
    CScriptedMouse mouse(run.view);
    mouse.Click(run.Client(CDoublePoint(200, 200)));
    CScriptedUser::Pump();
    mouse.Click(run.Client(CDoublePoint(200, 200)));
    CScriptedUser::Pump();
    EXPECT_EQ(page->m_RefArea.rect.Width(), 0.0);
    mouse.Click(run.Client(CDoublePoint(2000, 1500)));
    CScriptedUser::Pump();
    CDoubleRect rect = page->m_RefArea.rect;
    rect.NormalizeRect();
    EXPECT_GT(rect.Width(), 1500.0);
    EXPECT_GT(rect.Height(), 1000.0);
    KvRoadScreenshot(run.view, "road-formats-area.ppm");

    // File > Batch Alteration for Format file Fonts...: the open format is
    // rewritten with the chosen face and its window shows it.
    CString face;
    user.OnDialog(677, [&](CDialogDriver& d) {
        user.QueueFileDialogAnswer(format);
        d.Click(1300);
        auto* dialog = static_cast<CFormatChangeFontDialog*>(d.Dialog());
        ASSERT_GT(dialog->m_font.GetCount(), 0) << "the frame's font list fills the box";
        const int last = dialog->m_font.GetCount() - 1;
        dialog->m_font.SetCurSel(last);
        dialog->m_font.GetLBText(last, face);
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33784));
    CScriptedUser::Pump();
    EXPECT_NE(user.LastMessageBoxText().Find(L"1"), -1) << CStringA(user.LastMessageBoxText()).GetString();
    CDataContainer* reloaded = run.view->m_pPage;
    ASSERT_NE(reloaded, nullptr);
    CText* shown = nullptr;
    for (POSITION pos = reloaded->m_pList->GetHeadPosition(); pos != nullptr && shown == nullptr;)
        shown = dynamic_cast<CText*>(static_cast<CObject*>(reloaded->m_pList->GetNext(pos)));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_FontName, face);
    EXPECT_FALSE(face.IsEmpty());

    // File > New Format File... asks the name and makes the file.
    user.OnDialog(312, [&](CDialogDriver& d) {
        d.SetText(1118, CString(dir.File("")).TrimRight(L'/'));
        d.SetText(1119, L"NEWFORMAT");
        d.SetText(1020, L"New title block");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33142));
    CScriptedUser::Pump();
    EXPECT_TRUE(FileExists(dir.File("NEWFORMAT.FTL")));
}

// Open The Format File on a page of a drawing that carries its formats opens
// that format as a document of its own, whose Page Property is the format
// sheet under the embedded caption; opening it again brings the same window.
TEST_P(AppRoadFormats, TheFormatOfAnExpandedPageOpensAsItsOwnDocument)
{
    KvScratchFolder dir;
    const CString drawing = dir.File("expanded.PDW");
    KvWriteTestDrawing(drawing, {{KvPageRecord(L"one", 7), {}}, {KvPageRecord(L"two", 7), {}}}, true);
    std::filesystem::create_directories(home.Native("Format"));
    KvMakeTestFormat(home.File("Format/EMB.FTW"), L"Embedded", 1, 7);
    KvFormatsRoadRun run;
    ASSERT_TRUE(run.Start(drawing));
    CLentraxDoc* source = run.view->GetDocument();
    ASSERT_TRUE(source->m_nVersion == 9 || source->m_nVersion == 10) << source->m_nVersion;
    const HWND frame = run.frame->GetSafeHwnd();

    // The page takes a format of the format folder by its name.
    run.view->SendMessage(VM_EMBED_FORMAT, reinterpret_cast<WPARAM>(L"EMB"), 0);
    CScriptedUser::Pump();
    ASSERT_NE(source->FindExtraPageData(run.view->m_nPage), nullptr);
    EXPECT_EQ(run.view->m_pFormat, source->FindExtraPageData(run.view->m_nPage));

    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33152));
    CScriptedUser::Pump();
    auto* embedded = dynamic_cast<CLentraxView*>(run.app.GetActiveView());
    ASSERT_NE(embedded, nullptr);
    ASSERT_NE(embedded, run.view);
    ASSERT_EQ(embedded->GetDocument()->m_nDocKind, 7);
    ASSERT_NE(embedded->m_pPage, nullptr);
    // A drawing's own format brings the Format Commands bar, as a format file does.
    EXPECT_TRUE(FormatsRoadBarOnScreen(run.frame, kFormatsRoadFormatBar));
    EXPECT_FALSE(FormatsRoadBarOnScreen(run.frame, kFormatsRoadSymbolBar));

    CScriptedUser user;
    bool shown = false;
    user.OnDialog(25549, [&](CDialogDriver& d) {
        shown = true;
        d.SetText(1144, L"Embedded title");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33014));
    CScriptedUser::Pump();
    EXPECT_TRUE(shown);
    EXPECT_STREQ(embedded->m_pPage->m_SymHeader.symbolText, L"Embedded title");
    EXPECT_TRUE(embedded->m_pPage->IsModified());
    // Reference Area Setting works on it as on a format file.
    user.OnDialog(334, [](CDialogDriver& d) {
        d.Click(1279);
        d.SetText(1283, L"5");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33158));
    CScriptedUser::Pump();
    EXPECT_EQ(embedded->m_pPage->m_RefArea.rowCount, 5);
    // File > Save writes the edited format back into the drawing's page.
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_SAVE));
    CScriptedUser::Pump();
    EXPECT_FALSE(embedded->m_pPage->IsModified()) << CStringA(user.LastMessageBoxText()).GetString();
    CDataContainer* carried = source->FindExtraPageData(run.view->m_nPage);
    ASSERT_NE(carried, nullptr);
    EXPECT_STREQ(carried->m_SymHeader.symbolText, L"Embedded title");
    EXPECT_EQ(carried->m_RefArea.rowCount, 5);

    // Back on the drawing, the same command activates the open window.
    auto* child = dynamic_cast<CMDIChildWnd*>(run.view->GetParentFrame());
    ASSERT_NE(child, nullptr);
    child->MDIActivate();
    CScriptedUser::Pump();
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33152));
    CScriptedUser::Pump();
    EXPECT_EQ(run.app.GetActiveView(), embedded);
    // The frame frees the format list it collected.
    Shutdown(run.app);
}
