#include "batchprint/BatchMainFrame.h"
#include "batchprint/BatchRun.h"
#include "batchprint/SymbolReadLog.h"
#include "batchprint/tests/BatchTestSupport.h"
#include "files/CreatePageMethodDialog.h"
#include "outside/entcore/Circle.h"
#include "settings/AppSettingValues.h"
#include "platform/testing/DialogDriver.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/PageWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/wait.h>

namespace {

// A program folder and a temporary folder of the test's own, with a
// three-page drawing copy and its side files in the temporary folder.
struct RunFixture : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    std::string oldHome;
    CString drawing;
    // A run sets the view's fit to the page width and its minimum zoom for
    // the whole process; the view tests after these expect what was.
    CProgramSettings settingsBefore = TheProgramSettings();
    double oldMinimumZoom = KvMinimumZoomWidth();

    void SetUp() override
    {
        KvSetApplicationModule(L"KVPTR");
        if (const char* h = std::getenv("KORVANE_HOME"))
            oldHome = h;
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false, true, false});
        for (const char* side : {"base-1.OPD", "base-1.ref", "base-1.SRC", "keep-2.TMP", "base-1.TMP.bak"})
            batch_test::WriteBytes(temp.Native(side), "x");
    }
    void TearDown() override
    {
        TheProgramSettings() = settingsBefore;
        KvMinimumZoomWidth() = oldMinimumZoom;
        setenv("KORVANE_HOME", oldHome.c_str(), 1);
    }

    CString Line(const wchar_t* pages, int deleteAtClose = 1) const
    {
        CString line;
        line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"%s\" 1.000000 0 0 0 0 1 0 0 %d 0.000000 0.000000 0 0 -1 0 1 0 3",
                    drawing.GetString(), pages, deleteAtClose);
        return line;
    }
    bool Exists(const char* name) const { return std::filesystem::exists(temp.Native(name)); }
    CString ProgramIni() const { return home.File("KVPTR.INI"); }
    std::vector<CSymbolReadError> Log() const
    {
        std::vector<CSymbolReadError> log;
        CSymbolReadLog::Read(home.File("LPTLOG.TXT"), log);
        return log;
    }
};

TEST_F(RunFixture, StartOpensTheFirstExistingListedPageAndCloseDeletesOnlyTheJobsFiles)
{
    batch_test::WriteBytes(home.Native("KVPTR.INI"), "[DEVMODE]\r\nCOPIES=2\r\n");
    batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), "[DEVMODE]\r\nCOPIES=3\r\n[DASH]\r\nTYPE=0\r\n");
    {
        CBatchRun run;
        ASSERT_TRUE(run.Start(Line(L"5,3,1-2,2")));
        EXPECT_EQ(run.m_pageList.Pages(), (std::vector<WORD>{5, 3, 1, 2, 2}));
        EXPECT_EQ(run.m_nFirstPage, 3);
        EXPECT_EQ(run.m_nFileKind, 9);
        EXPECT_EQ(run.m_loader.GetSymbolFilePath(L"CTRL"), CString(L"/sym\\CTRL.SMW"));
        EXPECT_EQ(run.m_ini.copies, 3);  // the job's own INI
        EXPECT_EQ(run.m_tokens.totalPageCount, 3);
        EXPECT_EQ(run.m_ini.lineNumberColor, 0u);  // monochrome
        EXPECT_EQ(KvGetPrivateProfileString(L"DEBUG", L"SYMBOLPATH", L"", run.m_strIniPath.GetString()),
                  CString(L"/sym"));
        // The copy stays open for the run; nobody else may write it.
        CFile other;
        EXPECT_FALSE(other.Open(drawing.GetString(), CFile::modeReadWrite | CFile::shareDenyNone));
        // The main window is there but hidden; the dictionary's worker tells
        // it when the dictionary answers.
        ASSERT_NE(run.m_pMainFrame, nullptr);
        EXPECT_FALSE(run.m_pMainFrame->IsWindowVisible());
        EXPECT_NE(run.m_hBoldFont, nullptr);
        run.m_dictionary.Join();
        CScriptedUser::Pump();
        EXPECT_EQ(run.m_pMainFrame->DictionaryNotices(), 1);
        // Closing the main window ends the job and takes the copy with it.
        const HWND frame = run.m_pMainFrame->GetSafeHwnd();
        ::SendMessage(frame, WM_CLOSE, 0, 0);
        EXPECT_FALSE(::IsWindow(frame));
        EXPECT_EQ(run.m_pMainFrame, nullptr);
        EXPECT_FALSE(Exists("base-1.TMP"));
        run.Shutdown();
    }
    for (const char* gone : {"base-1.TMP", "base-1.OPD", "base-1.ref", "base-1.SRC", "base-1.TMP.KVPTR.INI"})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_TRUE(Exists("keep-2.TMP"));
    EXPECT_TRUE(Exists("base-1.TMP.bak"));
    // a run without failures leaves no log
    EXPECT_FALSE(std::filesystem::exists(home.Native("LPTLOG.TXT")));
}

// The main window follows the program's own saved layout: maximized when it
// says so, else the hidden show code the run was started with.
TEST_F(RunFixture, TheMainWindowShowsOnlyWhenItsSavedLayoutIsMaximized)
{
    CWinApp app(L"KVPTR");
    for (int maximized : {0, 1}) {
        app.WriteProfileInt(L"FrameLayout", L"Maximized", maximized);
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
        CBatchRun run;
        ASSERT_TRUE(run.Start(Line(L"1", 0)));
        ASSERT_NE(run.m_pMainFrame, nullptr);
        EXPECT_EQ(app.m_pMainWnd, run.m_pMainFrame);
        EXPECT_EQ(run.m_pMainFrame->IsWindowVisible() != 0, maximized == 1);
        EXPECT_EQ(run.m_pMainFrame->IsZoomed() != 0, maximized == 1);
        run.Close();
        run.Shutdown();
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
}

TEST_F(RunFixture, RunsThatEndWithoutPrintingSayWhyInTheLog)
{
    struct Case {
        CString line;
        int code;
    } cases[] = {
        {L"\"/s\" \"/f\" \"x\" \"1\"", CBatchRun::kTooFewTokens},
        {Line(L"7,9"), CBatchRun::kDrawingNotOpened},
    };
    for (const Case& c : cases) {
        CBatchRun run;
        EXPECT_FALSE(run.Start(c.line));
        // Only a drawing that was handed to the document goes at close.
        EXPECT_EQ(Exists("base-1.TMP"), c.code == CBatchRun::kTooFewTokens);
        run.Shutdown();
        // Without the job INI the DEBUG keys go to the program's.
        EXPECT_EQ(KvGetPrivateProfileString(L"DEBUG", L"FORMATPATH", L"?", ProgramIni().GetString()),
                  CString(c.code == CBatchRun::kTooFewTokens ? L"/f" : L"/fmt"));
    }
    // A page text that selects nothing ends before the drawing is handed
    // over: its copy stays, and the log names the page text.
    drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
    {
        CBatchRun run;
        EXPECT_FALSE(run.Start(Line(L"x")));
        EXPECT_TRUE(run.HasFailed());
        run.Shutdown();
    }
    EXPECT_TRUE(Exists("base-1.TMP"));
    const auto log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].m_nErrorCode, CBatchRun::kTooFewTokens);
    CString text;
    text.LoadString(IDS_LOG_TOO_FEW_TOKENS);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(log[0].m_strErrorText, text);
    EXPECT_EQ(log[1].m_nErrorCode, CBatchRun::kDrawingNotOpened);
    EXPECT_EQ(log[1].m_strDrawingFile, CString(L"base-1.TMP"));
    EXPECT_EQ(log[2].m_nErrorCode, CBatchRun::kNoPageSelected);
    EXPECT_NE(log[2].m_strErrorText.Find(L"[x]"), -1) << CStringA(log[2].m_strErrorText).GetString();
}

TEST_F(RunFixture, AbortWritesTheLogAndDeletesTheCopyBeforeTheProcessEnds)
{
    batch_test::WriteBytes(home.Native("KVPTR.INI"), "[MESSAGE]\r\nABORT_PRINT=Aborted printing\r\n");
    // Nobody answers the prompt: its default, Abort, is taken.
    EXPECT_EXIT(
        {
            CBatchRun run;
            if (run.Start(Line(L"1"))) {
                run.m_loader.m_bLogSwitch = TRUE;
                run.m_loader.m_nPage = 1;
                run.m_loader.LoadSymbol(L"NOLIB", 4);
            }
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(1), "Aborted printing");
    EXPECT_FALSE(Exists("base-1.TMP"));
    EXPECT_FALSE(Exists("base-1.OPD"));
    EXPECT_TRUE(Exists("keep-2.TMP"));
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].m_strSymbolFile, CString(L"NOLIB.SMW"));
    EXPECT_EQ(log[0].m_nSymbolNumber, 4);
    EXPECT_EQ(log[0].m_strDrawingFile, CString(L"base-1.TMP"));
}

// The program itself, started as the main program starts it.
int RunProgram(const KvScratchFolder& home, const std::vector<std::string>& args)
{
    return batch_test::RunKvptr(home.path, args);
}

TEST_F(RunFixture, TheProgramRunsAJobFromItsCommandLine)
{
    // Too few tokens: an empty first token keeps its place.
    EXPECT_EQ(RunProgram(home, {"", "/fmt", temp.Native("base-1.TMP")}), 1);
    EXPECT_EQ(KvGetPrivateProfileString(L"DEBUG", L"SYMBOLPATH", L"?", ProgramIni().GetString()), CString(L""));
    EXPECT_EQ(KvGetPrivateProfileString(L"DEBUG", L"FORMATPATH", L"?", ProgramIni().GetString()),
              CString(L"/fmt"));
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_TRUE(Exists("base-1.TMP"));

    EXPECT_EQ(RunProgram(home, {"/sym", "/fmt", temp.Native("base-1.TMP"), "marking", "1.0", "0", "0", "0", "0",
                                "0", "0", "0", "1"}),
              0);
    EXPECT_FALSE(Exists("base-1.TMP"));
    EXPECT_FALSE(Exists("base-1.OPD"));
    EXPECT_TRUE(Exists("keep-2.TMP"));
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(KvGetPrivateProfileString(L"DEBUG", L"SYMBOLPATH", L"?", ProgramIni().GetString()), CString(L"/sym"));
}

// A listed page reaches the printer: the PDF pseudo-printer, with no
// PRINTER.DAT, writes the page into PDF\<drawing>.pdf of the program folder.
TEST_F(RunFixture, TheListedPagesArePrintedToThePdfPrinter)
{
    // Page 1 with an A4 border and a cross, drawn where the paper is.
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite));
        ZbnHeaderED header;
        CObList list;
        const CDoublePoint border[] = {{100, 100}, {2000, 100}, {2000, 2870}, {100, 2870}, {100, 100}};
        list.AddTail(new CMovePen(border[0]));
        for (int i = 1; i < 5; ++i)
            list.AddTail(new CLine(border[i]));
        list.AddTail(new CMovePen(CDoublePoint(100, 100)));
        list.AddTail(new CLine(CDoublePoint(2000, 2870)));
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        ASSERT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        CPageInfo info;
        info.paperKind = 0;
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), "[FILE]\r\nNAME=plant.pdn\r\n");
    EXPECT_EQ(RunProgram(home, {"/sym", "/fmt", temp.Native("base-1.TMP"), "1-2", "1.0", "0", "0", "0", "0", "1",
                                "0", "0", "1"}),
              0);
    const std::string pdf = home.Native("PDF/plant.pdf");
    for (const CSymbolReadError& e : Log())
        ADD_FAILURE() << "logged " << e.m_nErrorCode;
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two pages, the copy gone, and nothing logged.
    std::size_t pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    EXPECT_EQ(pages, 2u);
    EXPECT_FALSE(Exists("base-1.TMP"));
    EXPECT_TRUE(Log().empty());
}

// A PDN copy whose first listed page is missing asks for the page: the
// page-creation dialog, then a template or a record set up by hand; the page
// is written into the copy and printed first. Cancelled, the run prints the
// listed pages that exist and leaves the copy as it was.
TEST_F(RunFixture, AMissingFirstPageOfADrawingCopyIsCreatedWhenTheUserSaysHow)
{
    // A template of one circle, named as the dialog lists it and as the
    // creation reads it.
    {
        CObList page;
        page.AddTail(new CCircle);
        CDLL_Rawfile writer(&page);
        CPageInfo record;
        record.m_strPageName = L"TEMPLATE";
        for (const char* name : {"T1.TPX", "T1.PTL"})
            ASSERT_EQ(writer.WriteTemplate(temp.File(name), record), 1);
        while (!page.IsEmpty())
            delete page.RemoveHead();
    }
    // KVPTR reads no program settings: its template folder starts empty,
    // and the dialog's Change makes the folder chosen its template folder.
    const CString savedFolder = TheAppSettingValues().pathTemplate;
    TheAppSettingValues().pathTemplate.Empty();
    CString templateFolder = temp.File("");
    templateFolder.TrimRight(L"\\/");
    struct Case {
        const char* name;
        int method;  // -1 cancel
        int firstPage;
        int highestPage;
        const wchar_t* pageName;
    };
    for (const Case& c : {Case{"cancel", -1, 2, 2, nullptr}, Case{"by hand", 2, 9, 9, L""},
                          Case{"template", 3, 9, 9, L"TEMPLATE"}}) {
        SCOPED_TRACE(c.name);
        const CString pdn = batch_test::MakeDrawing(temp, "base-2.pdn", {false, false});
        const std::string before = batch_test::ReadBytes(temp.Native("base-2.pdn"));
        CScriptedUser user;
        bool asked = false, activeOffered = true;
        user.OnDialog(229, [&](CDialogDriver& d) {
            asked = true;
            activeOffered = d.IsEnabled(CCreatePageMethodDialog::IDC_METHOD_ACTIVE);
            if (c.method < 0) {
                d.Click(IDCANCEL);
                return;
            }
            d.Check(CCreatePageMethodDialog::IDC_METHOD_WIZARD + c.method);
            if (c.method == 3) {
                EXPECT_EQ(d.Text(CCreatePageMethodDialog::IDC_LOCATION), L"");
                user.QueueFileDialogAnswer(templateFolder);
                d.Click(CCreatePageMethodDialog::IDC_CHANGE);
                EXPECT_EQ(d.Text(CCreatePageMethodDialog::IDC_LOCATION), templateFolder);
                d.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"T1");
            }
            d.Click(IDOK);
        });
        bool sheet = false;
        user.OnDialog(24237, [&](CDialogDriver& d) {
            sheet = true;
            d.Click(IDOK);
        });
        CString line;
        line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"9,2,1\" 1.0 0 0 0 0 0 0 0 0", pdn.GetString());
        CBatchRun run;
        ASSERT_TRUE(run.Start(line));
        EXPECT_TRUE(asked);
        EXPECT_FALSE(activeOffered) << "no page is shown yet to copy";
        EXPECT_EQ(sheet, c.method == 2);
        EXPECT_EQ(run.m_nFirstPage, c.firstPage);
        run.Close();
        run.Shutdown();
        if (c.method < 0) {
            EXPECT_EQ(batch_test::ReadBytes(temp.Native("base-2.pdn")), before);
            continue;
        }
        CDLL_Rawfile header;
        ASSERT_EQ(header.ZumenHeaderRead(pdn.GetString()), 1);
        EXPECT_EQ(header.m_ZbnHeader.pageCount, c.highestPage);
        CFile file;
        ASSERT_TRUE(file.Open(pdn.GetString(), CFile::modeRead));
        CObList list;
        CDLL_Rawfile reader(&list);
        UINT count = 0;
        CPageInfo info;
        ASSERT_EQ(reader.OpenedZbnDataRead(file, nullptr, 9, count, &info), 1);
        EXPECT_EQ(info.m_strPageName, CString(c.pageName));
        EXPECT_NE(info.m_tmUpdate, 0) << "a new page is dated";
        EXPECT_EQ(list.GetCount(), c.method == 3 ? 1 : 0);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    TheAppSettingValues().pathTemplate = savedFolder;

    // Single-page mode is for formats: a drawing in it has no page to print,
    // and nothing is asked.
    const CString pdn = batch_test::MakeDrawing(temp, "base-3.pdn", {false});
    CString line;
    line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"1\" 1.0 0 0 0 0 0 0 1 0", pdn.GetString());
    CBatchRun single;
    EXPECT_FALSE(single.Start(line));
    EXPECT_EQ(single.m_nFirstPage, 0);
    single.Shutdown();
}

// The program itself, with nobody to answer the page-creation dialog,
// prints the listed pages that exist and writes nothing into the copy.
TEST_F(RunFixture, TheUnattendedProgramPrintsTheExistingPagesOfACopyWithAMissingFirstPage)
{
    batch_test::MakeDrawing(temp, "base-2.pdn", {false, false});
    batch_test::WriteBytes(temp.Native("base-2.pdn.KVPTR.INI"), "[FILE]\r\nNAME=gap.pdn\r\n");
    EXPECT_EQ(RunProgram(home, {"/sym", "/fmt", temp.Native("base-2.pdn"), "9,2,1", "1.0", "0", "0", "0", "0", "1",
                                "0", "0", "0"}),
              0);
    const std::string pdf = home.Native("PDF/gap.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    EXPECT_EQ(pages, 2u);
    CDLL_Rawfile header;
    ASSERT_EQ(header.ZumenHeaderRead(temp.File("base-2.pdn").GetString()), 1);
    EXPECT_EQ(header.m_ZbnHeader.pageCount, 2);
    EXPECT_TRUE(Log().empty());
}

// A page prints on its format: the title block's figures come out although
// the page itself holds nothing.
TEST_F(RunFixture, APagePrintsWithItsFormat)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftoppm to look at the page";
    {
        // FMW: the format kind of the test drawing's family.
        CObList list;
        list.AddTail(new CMovePen(CDoublePoint(100, 100)));
        list.AddTail(new CLine(CDoublePoint(2000, 2870)));
        CDLL_Rawfile writer(&list);
        SymHeader header{};
        header.formatByte = 3;
        ASSERT_TRUE(writer.FmtDataWrite(temp.File("A4F.FMW"), &header, nullptr, nullptr, 7));
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite));
        ZbnHeaderED header;
        CObList list;
        list.AddTail(new CMovePen(CDoublePoint(0, 0)));
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        ASSERT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        CPageInfo info;
        info.paperKind = 0;
        info.m_strFormatName = L"A4F";
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), "[FILE]\r\nNAME=formed.pdn\r\n");
    EXPECT_EQ(RunProgram(home, {"/sym", temp.path, temp.Native("base-1.TMP"), "1", "1.0", "0", "0", "0", "0", "1",
                                "0", "0", "1"}),
              0);
    const std::string pdf = home.Native("PDF/formed.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string picture = temp.Native("formed");
    ASSERT_EQ(std::system(("pdftoppm -r 30 -gray -singlefile '" + pdf + "' '" + picture + "'").c_str()), 0);
    std::ifstream in(picture + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    ASSERT_EQ(magic, "P5");
    const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t dark = 0;
    for (unsigned char p : pixels)
        if (p < 128)
            ++dark;
    // The diagonal across the sheet: far more than a few stray pixels.
    EXPECT_GT(dark, static_cast<std::size_t>(height / 2));
}

} // namespace

// A printer that cannot take the job (here the PDF printer whose file is a
// folder) prints nothing, says so in the log and ends with a failure code,
// its copy deleted as after a run.
TEST_F(RunFixture, APrinterThatCannotTakeTheJobIsLogged)
{
    std::filesystem::create_directories(home.Native("PDF/blocked.pdf"));
    batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), "[FILE]\r\nNAME=blocked.pdn\r\n");
    EXPECT_EQ(RunProgram(home, {"/sym", "/fmt", temp.Native("base-1.TMP"), "1", "1.0", "0", "0", "0", "0", "1", "0",
                                "0", "1"}),
              1);
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    // Where the printer gives up (its context, the document or its end) is
    // its own affair; one of the printer's entries says so, not a page that
    // could not be read.
    const std::set<int> printerEntries = {CBatchRun::kNoPrinterContext, CBatchRun::kStartDocFailed,
                                          CBatchRun::kPrintNotFinished};
    EXPECT_EQ(printerEntries.count(log[0].m_nErrorCode), 1u) << log[0].m_nErrorCode;
    EXPECT_EQ(log[0].m_strDrawingFile, CString(L"base-1.TMP"));
    EXPECT_FALSE(Exists("base-1.TMP"));
}
