// File > Print as the user meets it in the started program: the Print
// dialog takes a page list, the drawing is copied into the program's Temp
// folder with a settings file of its own and the batch print program is
// started with the 22 tokens of its command line. The batch print program
// here is a stand-in in the program folder that writes down its arguments.
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/LibraryFileCommands.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

class AppRoadPrint : public KvRoadTest {};

struct KvPrintRoadRun {
    CLentraxApp app;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;
    bool started = false;

    KvPrintRoadRun() = default;
    KvPrintRoadRun(const KvPrintRoadRun&) = delete;
    KvPrintRoadRun& operator=(const KvPrintRoadRun&) = delete;
    ~KvPrintRoadRun()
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
        return frame != nullptr && view != nullptr && view->m_pPage != nullptr;
    }
};

// A stand-in for KVPTR in the program folder: each start writes its
// arguments, one a line, to a file of its own.
void KvInstallRecordingKvptr(const KvScratchFolder& home)
{
    const std::string script = home.Native("KVPTR");
    std::ofstream(script) << "#!/bin/sh\nn=0\nwhile [ -e \"" << home.Native("args-$n.txt")
                          << "\" ]; do n=$((n+1)); done\nprintf '%s\\n' \"$@\" > \"" << home.Native("args-$n.part")
                          << "\"\nmv \"" << home.Native("args-$n.part") << "\" \"" << home.Native("args-$n.txt")
                          << "\"\n";
    ::chmod(script.c_str(), 0755);
}

// The arguments of the n-th start; empty when it has not come within a while.
std::vector<std::string> KvRecordedArguments(const KvScratchFolder& home, int n)
{
    const std::string file = home.Native(("args-" + std::to_string(n) + ".txt").c_str());
    for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

CString KvLoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

std::int64_t KvPrintDateOf(const CString& drawing, short page)
{
    CFile file;
    if (!file.Open(drawing, CFile::modeRead | CFile::shareDenyNone))
        return -1;
    CDLL_Rawfile raw;
    raw.ZumenHeaderRead(file);
    CPageInfo info;
    return raw.GetPageInfo(file, page, info) ? info.m_tmPrint : -1;
}

// The first cluster of each of the three pages.
std::vector<long> KvPageChains(const CString& drawing)
{
    CFile file;
    std::vector<long> starts;
    if (!file.Open(drawing, CFile::modeRead | CFile::shareDenyNone))
        return starts;
    CDLL_Rawfile raw;
    for (short page = 1; page <= 3; ++page)
        starts.push_back(raw.GetStartFat(file, page));
    return starts;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPrint);

TEST_P(AppRoadPrint, FilePrintHandsTheChosenPagesToTheBatchPrintProgram)
{
    KvInstallRecordingKvptr(home);
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "print.pdn");
    std::ofstream(dir.Native("print.SRC")) << "side";
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(file));
        ZbnSetText(raw.m_ZbnHeader.drawingName, L"Road print");
        ASSERT_TRUE(raw.ZumenHeaderWrite(file));
        // Page 3 holds markings: the marked pages' print takes it alone.
        CPageInfo info;
        ASSERT_TRUE(raw.GetPageInfo(file, 3, info));
        info.m_bMarking = 1;
        ASSERT_TRUE(raw.WritePageInfo(file, 3, info));
    }
    const auto length = std::filesystem::file_size(dir.Native("print.pdn"));
    const std::vector<long> chains = KvPageChains(drawing);
    KvPrintRoadRun run;
    ASSERT_TRUE(run.Start(drawing));
    const HWND frame = run.frame->GetSafeHwnd();
    CScriptedUser user;

    // A page text that runs backwards is refused and the dialog stays; the
    // corrected one prints.
    bool refused = false;
    user.QueueMessageBoxAnswer(IDOK);
    user.OnDialog(625, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(1802));
        EXPECT_FALSE(d.IsEnabled(2112));  // nothing is selected
        d.Click(2114);
        EXPECT_TRUE(d.IsEnabled(1802));
        // Details >> shows the output options.
        d.Click(1122);
        EXPECT_STREQ(d.Text(1122).GetString(), KvLoadText(24817).GetString());
        d.SetText(1802, L"2-1");
        d.Click(IDOK);
        refused = d.IsOpen();
        d.SetText(1802, L"1-2");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_TRUE(refused);
    ASSERT_FALSE(user.MessageBoxes().empty());
    CString bad;
    bad.LoadString(24404);
    EXPECT_STREQ(user.MessageBoxes().front().text.GetString(), bad.GetString());

    const std::vector<std::string> args = KvRecordedArguments(home, 0);
    ASSERT_EQ(args.size(), 22u);
    const std::string copy = home.Native("Temp/print-0.pdn");
    EXPECT_EQ(args[2], copy);
    EXPECT_EQ(args[3], "1-2");
    EXPECT_EQ(args[11], "0");
    EXPECT_EQ(args[12], "1");
    EXPECT_EQ(args[17], "-1");
    EXPECT_EQ(args[21], "3");
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(std::filesystem::exists(home.Native("Temp/print-0.SRC")));
    EXPECT_FALSE(std::filesystem::exists(home.Native("Temp/print-0.CTB")));
    const CString ini = CString(copy.c_str()) + L".KVPTR.INI";
    EXPECT_STREQ(KvGetPrivateProfileString(L"FILE", L"NAME", L"", ini.GetString()).GetString(), L"print.pdn");
    EXPECT_STREQ(KvGetPrivateProfileString(L"DEVMODE", L"COPIES", L"", ini.GetString()).GetString(), L"1");
    // The printed pages carry their print date; the other does not.
    EXPECT_GT(KvPrintDateOf(drawing, 1), 0);
    EXPECT_GT(KvPrintDateOf(drawing, 2), 0);
    EXPECT_EQ(KvPrintDateOf(drawing, 3), 0);
    // The print writes the print dates and the cover format and nothing
    // else: the drawing keeps its name, its pages their chains.
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing, CFile::modeRead | CFile::shareDenyNone));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(file));
        EXPECT_STREQ(ZbnText(raw.m_ZbnHeader.drawingName).GetString(), L"Road print");
    }
    EXPECT_EQ(KvPageChains(drawing), chains);
    EXPECT_EQ(std::filesystem::file_size(dir.Native("print.pdn")), length);
    // The document still reads its file.
    EXPECT_NE(run.view->GetDocument()->m_File.m_hFile, CFile::hFileNull);

    // Ctrl+P's second print while the first copy is still there takes the
    // next number, with the present page.
    user.OnDialog(625, [](CDialogDriver& d) { d.Click(IDOK); });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_PRINT));
    CScriptedUser::Pump();
    const std::vector<std::string> second = KvRecordedArguments(home, 1);
    ASSERT_EQ(second.size(), 22u);
    EXPECT_EQ(second[2], home.Native("Temp/print-1.pdn"));
    EXPECT_EQ(second[3], "1");

    // All Marking Pages hands over "marking" and dates the marked page.
    EXPECT_EQ(KvPrintDateOf(drawing, 3), 0);
    user.OnDialog(625, [](CDialogDriver& d) {
        d.Click(2110);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_PRINT));
    CScriptedUser::Pump();
    const std::vector<std::string> marked = KvRecordedArguments(home, 2);
    ASSERT_EQ(marked.size(), 22u);
    EXPECT_EQ(marked[3], "marking");
    EXPECT_GT(KvPrintDateOf(drawing, 3), 0);
}

// The cover settings of a print stay for the next Print dialog: the
// program's own KVPTR.INI takes them, its other keys kept, and a drawing
// without a cover format of its own opens the dialog with them.
TEST_P(AppRoadPrint, TheNextPrintDialogOffersTheCoverSettingsOfThisOne)
{
    KvInstallRecordingKvptr(home);
    std::ofstream(home.Native("KVPTR.INI")) << "[DEBUG]\r\nSYMBOLPATH=old\r\n";
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "covered.pdn");
    const CString second = KvMakeThreePageRoadDrawing(dir, "plain.pdn");
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(file));
        ZbnSetText(raw.m_ZbnHeader.coverFormat, L"CVRX");
        ASSERT_TRUE(raw.ZumenHeaderWrite(file));
    }
    KvPrintRoadRun run;
    ASSERT_TRUE(run.Start(drawing));
    // The contents format the program's settings name.
    CString& format2 = TheProgramSettings().cover.format2;
    const CString keptFormat2 = format2;
    format2 = L"CONT";
    const HWND frame = run.frame->GetSafeHwnd();
    CScriptedUser user;
    CString offered;
    user.OnDialog(625, [&](CDialogDriver& d) {
        offered = d.Text(2127);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_PRINT));
    CScriptedUser::Pump();
    ASSERT_EQ(KvRecordedArguments(home, 0).size(), 22u);
    EXPECT_STREQ(offered.GetString(), L"CVRX");
    const CString ini = home.File("KVPTR.INI");
    EXPECT_STREQ(KvGetPrivateProfileString(L"COVER", L"FORMAT", L"", ini.GetString()).GetString(), L"CVRX");
    EXPECT_STREQ(KvGetPrivateProfileString(L"COVER", L"FORMAT2", L"", ini.GetString()).GetString(), L"CONT");
    EXPECT_STREQ(KvGetPrivateProfileString(L"COVER", L"LFCUT", L"", ini.GetString()).GetString(), L"0");
    EXPECT_STREQ(KvGetPrivateProfileString(L"DEBUG", L"SYMBOLPATH", L"", ini.GetString()).GetString(), L"old");
    // Nothing half written beside it.
    EXPECT_FALSE(std::filesystem::exists(home.Native("KVPTR.INI.tmp")));

    // The other drawing names no cover format: its dialog offers this one.
    user.QueueFileDialogAnswer(second);
    run.frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(run.app.GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDocument()->GetPathName().CompareNoCase(second), 0);
    offered.Empty();
    user.OnDialog(625, [&](CDialogDriver& d) {
        offered = d.Text(2127);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_STREQ(offered.GetString(), L"CVRX");
    format2 = keptFormat2;
}

// A selected figure prints alone: the dialog opens at "Only Selected
// Elements", the copy's page holds the selection and nothing else, and the
// expanded area fits the paper.
TEST_P(AppRoadPrint, OnlyTheSelectedElementsGoToTheCopy)
{
    KvInstallRecordingKvptr(home);
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "area.pdn", 1);
    KvPrintRoadRun run;
    ASSERT_TRUE(run.Start(drawing));
    CDataContainer* page = run.view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    page->m_pList->AddTail(new CMovePen(CDoublePoint(1200, 1200)));
    page->m_pList->AddTail(new CLine(CDoublePoint(1600, 1400)));
    run.view->Invalidate();
    KvWaitUntilTheViewTakesClicks();
    CScriptedUser::Pump();
    CScriptedMouse mouse(run.view);
    mouse.Click(run.view->ScrolledToClient(run.view->WorldToDevice(CDoublePoint(1400, 1300))));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);

    CScriptedUser user;
    bool chosen = false;
    user.OnDialog(625, [&](CDialogDriver& d) {
        chosen = d.CheckState(2112) == BST_CHECKED && d.IsEnabled(2112) && d.IsEnabled(2029) && !d.IsEnabled(2105);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_TRUE(chosen);
    const std::vector<std::string> args = KvRecordedArguments(home, 0);
    ASSERT_EQ(args.size(), 22u);
    EXPECT_EQ(args[3], "1");
    EXPECT_EQ(args[17], "-1");
    EXPECT_NE(args[4], "1.000000");
    EXPECT_NE(args[13], "0.000000");

    CFile copy;
    ASSERT_TRUE(copy.Open(CString(args[2].c_str()), CFile::modeRead | CFile::shareDenyNone));
    CObList list;
    CDLL_Rawfile reader(&list);
    ZbnHeaderED header;
    ASSERT_TRUE(reader.ZumenHeaderRead(copy));
    header = reader.m_ZbnHeader;
    UINT count = 0;
    CPageInfo info;
    ASSERT_TRUE(reader.OpenedZbnDataRead(copy, &header, 1, count, &info));
    EXPECT_EQ(list.GetCount(), 2);  // the pen move and the selected line
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
    CObList other;
    CDLL_Rawfile otherReader(&other);
    ASSERT_TRUE(otherReader.OpenedZbnDataRead(copy, &header, 2, count, &info));
    EXPECT_EQ(other.GetCount(), 7);  // page 2 as it is
    while (!other.IsEmpty())
        delete static_cast<CEntity*>(other.RemoveHead());
}

// With no stand-in the program folder has no KVPTR: the one built beside the
// program prints the pages to the PDF pseudo-printer and deletes its copy.
TEST_P(AppRoadPrint, ThePrintedPagesArriveAsAPdf)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "plant.pdn");
    KvPrintRoadRun run;
    ASSERT_TRUE(run.Start(drawing));
    CScriptedUser user;
    user.OnDialog(625, [](CDialogDriver& d) {
        d.Click(2114);
        d.SetText(1802, L"1,3");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    const std::string pdf = home.Native("PDF/plant.pdf");
    const std::string copy = home.Native("Temp/plant-0.pdn");
    // The copy goes first, the job's settings right after it.
    for (int i = 0; i < 600 && (!std::filesystem::exists(pdf) || std::filesystem::exists(copy) ||
                                std::filesystem::exists(copy + ".KVPTR.INI"));
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(std::filesystem::exists(copy + ".KVPTR.INI"));
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    EXPECT_EQ(pages, 2u);
}

// A format document goes to the batch print program as it is, with the
// short command line and the file kept; a symbol library goes to the
// symbol-list program, which is not there: the user is told and the
// library's temporary copy goes again.
TEST_P(AppRoadPrint, FormatsAndSymbolLibrariesGoToTheirPrograms)
{
    KvInstallRecordingKvptr(home);
    KvScratchFolder dir;
    const CString format = dir.File("A4FORM.FTL");
    ASSERT_NE(CLibraryFileCommands::CreateFormatFile(format, L"Road format", 0), 0);
    {
        KvPrintRoadRun run;
        ASSERT_TRUE(run.Start(format));
        CScriptedUser user;
        user.OnDialog(433, [](CDialogDriver& d) {
            // A4 portrait: only the vertical-type offsets.
            EXPECT_FALSE(d.IsEnabled(1572));
            EXPECT_TRUE(d.IsEnabled(1569));
            d.SetText(1571, L"0.5");
            d.Click(IDOK);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), ID_FILE_PRINT));
        CScriptedUser::Pump();
        const std::vector<std::string> args = KvRecordedArguments(home, 0);
        ASSERT_EQ(args.size(), 16u);
        EXPECT_EQ(args[2], dir.Native("A4FORM.FTL"));
        EXPECT_EQ(args[3], "1");
        EXPECT_EQ(args[4], "0.500000");
        EXPECT_EQ(args[11], "2");
        EXPECT_EQ(args[12], "0");
    }
    const CString library = dir.File("ROAD.SMW");
    ASSERT_NE(CLibraryFileCommands::CreateSymbolFile(library), 0);
    KvPrintRoadRun run;
    ASSERT_TRUE(run.Start(library)) << "the symbol library did not open";
    ASSERT_EQ(run.view->GetDocument()->m_nDocKind, 4) << "the library did not open as a symbol document";
    CScriptedUser user;
    // The chooser refuses a library of another kind and opens again.
    std::ofstream(dir.Native("SIGNS.STW")) << "signs";
    CString refused;
    size_t choosers = 0;
    user.OnDialog(398, [&](CDialogDriver& d) {
        user.QueueFileDialogAnswer(dir.File("SIGNS.STW"));
        user.QueueFileDialogCancel();
        const size_t before = user.FileDialogsShown().size();
        d.Click(1449);
        refused = user.LastMessageBoxText();
        choosers = user.FileDialogsShown().size() - before;
        EXPECT_EQ(d.Text(1448), library);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(1453);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_STREQ(refused.GetString(), GetParam() == 2 ? L"The selected file is wrong."
                                                      : L"選択したファイルが正しくありません。");
    EXPECT_EQ(choosers, 2u);
    CString missing;
    missing.LoadString(24819);
    EXPECT_STREQ(user.LastMessageBoxText().GetString(), missing.GetString());
    const std::string temp = CStringA(KvAppShell().GetTemporaryFolder()).GetString();
    for (const auto& e : std::filesystem::directory_iterator(temp))
        EXPECT_NE(e.path().filename().string().rfind("~SPO", 0), 0u) << e.path();
}
