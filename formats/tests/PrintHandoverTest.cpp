// The print hand-over's texts and files: page texts and page lists, the
// command lines KVPTR and Velumark split, the job's settings file, the
// per-printer offsets, and the small print dialogs driven by the scripted
// user, and whether a page text holds a page of a kind.

#include "formats/PrintDialogs.h"
#include "formats/PrintHandover.h"
#include "document/LentraxDoc.h"
#include "files/tests/DrawingFixture.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/Process.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/ViewCommandDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Puts the module name, the resource handle and language 1033 in place before each test of this
// group, because several of them open dialogs or load a string by number. The page-kind test at
// the end of the file is a plain TEST and runs without this set-up.
class PrintHandover : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
    }
    // The language is held outside the fixture, so the value from SetUp would otherwise carry over
    // into whatever test runs next. The module name and the resource handle are left as they were
    // set.
    void TearDown() override { KvSetResourceLanguage(0); }
};

// Binary mode keeps the line ends as they were written. A file that cannot be opened gives an
// empty string, so a search in the result fails instead of passing by accident.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(PrintHandover, PageTextsFollowTheRange)
{
    const struct {
        int range;
        const wchar_t* typed;
        const wchar_t* text;
    } cases[] = {
        {0, L"", L"1-12"},      {1, L"", L"marking"}, {2, L"", L"not-marking"},
        {3, L"", L"4"},         {4, L"", L"4"},       {5, L"2,5-7", L"2,5-7"},
    };
    // The drawing has 12 pages and page 4 is the one passed in. Range 0 gives the whole span,
    // ranges 3 and 4 both come down to that one page, and range 5 hands the typed text back
    // unchanged.
    for (const auto& c : cases)
        EXPECT_STREQ(KvPrintPageText(c.range, 12, 4, c.typed).GetString(), c.text) << c.range;
}

TEST_F(PrintHandover, PageListsFoldRunsIntoRanges)
{
    const struct {
        std::vector<WORD> pages;
        const wchar_t* text;
    } cases[] = {
        {{1, 2, 3, 5, 7, 8}, L"1-3,5,7-8"}, {{4, 5, 6}, L"4-6"}, {{2, 9}, L"2,9"},
        {{7}, L"7"},                         {{}, L""},          {{1, 3, 4}, L"1,3-4"},
    };
    // Two neighbouring pages are already written as a range: 7 and 8 become 7-8. A page without a
    // neighbour stands alone, and an empty list gives an empty text. The lists in the table are
    // all in ascending order, so nothing is laid down here for unsorted ones.
    for (const auto& c : cases)
        EXPECT_STREQ(KvCompressPageList(c.pages).GetString(), c.text);
}

TEST_F(PrintHandover, PageTypeMaskIsOneBitOrAll)
{
    // Kind n sets bit n - 1, so 8 gives 1 << 7 = 128 and 10 gives 1 << 9 = 512. Kind 0 gives -1,
    // which has all bits set and so lets every kind through.
    EXPECT_EQ(KvPageTypeMask(0), -1);
    EXPECT_EQ(KvPageTypeMask(1), 1);
    EXPECT_EQ(KvPageTypeMask(8), 128);
    EXPECT_EQ(KvPageTypeMask(10), 512);
}

TEST_F(PrintHandover, AnExpandedSelectionIsCentredAndFittedToThePaper)
{
    struct Case {
        double x1, y1, x2, y2;
        int paperW, paperH;
        double scale, offsetX, offsetY;
    };
    // 100 x 50 on A4 landscape: margin 11.5, grown 123 x 73, wider than the
    // paper's ratio, so the width decides. A tall area on the same paper is
    // decided by the height; corners given the other way round count alike.
    const Case cases[] = {
        {1000, 1000, 1100, 1050, 2970, 2100, 2970.0 / 123.0, 1485 - 1050, 1050 - 1025},
        {1100, 1050, 1000, 1000, 2970, 2100, 2970.0 / 123.0, 1485 - 1050, 1050 - 1025},
        {0, 0, 100, 400, 2970, 2100, 2100.0 / (400 + 46.0), 1485 - 50, 1050 - 200},
        {0, 0, 0, 0, 2100, 2970, 1.0, 1050, 1485},
    };
    // The scale is the smaller of the two ratios of paper to grown area. In the first case 2970 /
    // 123 is about 24.1 and 2100 / 73 about 28.8, so the width limits it; in the tall case 2100 /
    // 446 is about 4.7 and limits it by the height.
    for (const Case& c : cases) {
        const KvAreaFit fit = KvFitAreaToPaper(c.x1, c.y1, c.x2, c.y2, c.paperW, c.paperH);
        // A zero-sized area must give scale 1, not a division by nothing.
        EXPECT_NEAR(fit.scale, c.scale, 1e-9) << c.x1 << "," << c.y1;
        // The offset is half the paper less the middle of the area, with no scale applied: 1485 -
        // 1050 = 435 across and 1050 - 1025 = 25 up for the first case.
        EXPECT_NEAR(fit.offsetX, c.offsetX, 1e-9) << c.x1 << "," << c.y1;
        EXPECT_NEAR(fit.offsetY, c.offsetY, 1e-9) << c.x1 << "," << c.y1;
    }
}

TEST_F(PrintHandover, TypedPageListsAreCheckedAgainstThePageCount)
{
    const struct {
        const wchar_t* text;
        BOOL valid;
    } cases[] = {
        {L"3", TRUE},     {L"1-3,5", TRUE}, {L"5-5", TRUE}, {L"2-1", FALSE}, {L"0", FALSE}, {L"1,,3", FALSE},
        {L"6", FALSE},    {L"", FALSE},     {L"1,", FALSE}, {L"1-2-3", FALSE}, {L"x", FALSE}, {L"-3", FALSE},
        {L"99999999999", FALSE},
    };
    // The count is 5, so 6 is refused while 5-5, a range of one page, is accepted. Empty items, as
    // in "1,,3" or "1,", spoil the whole text. The eleven-digit number does not fit a 32-bit int
    // and has to be refused too. A descending range is invalid here, although KvHasPageOfClass
    // below accepts 5-2.
    for (const auto& c : cases)
        EXPECT_EQ(KvIsValidPageList(c.text, 5), c.valid) << CStringA(c.text).GetString();
}

TEST_F(PrintHandover, CommandLinesCarryTheirTokensInPlace)
{
    KvPrintRequest r;
    r.pages = L"1-3,5";
    r.scale = 0.5;
    // The four offsets differ from each other so that two of them swapped on the command line
    // would show.
    r.offsetHX = 1;
    r.offsetHY = 2;
    r.offsetVX = 3;
    r.offsetVY = 4;
    r.monochrome = 1;
    r.lineWidth = 6;
    r.coilComment = 2;
    r.optionAreas = 1;
    // Kind 8 does not appear as 8 on the line: it goes out as its mask 128, which is token 17
    // counted from 0.
    r.pageType = 8;
    r.programNumber = 0;
    r.truePaperSize = 1;
    r.pageCount = 9;
    const CString line = KvDrawingPrintParameters(L"C:\\sym", L"C:\\fmt", L"C:\\Temp\\a b-0.pdn", r);
    EXPECT_STREQ(line.GetString(), L"\"C:\\sym\" \"C:\\fmt\" \"C:\\Temp\\a b-0.pdn\" \"1-3,5\" 0.500000 1 2 3 4 1 6 0 1 "
                                   L"0.000000 0.000000 2 1 128 0 0 1 9");
    // The tokens are told apart by position, so their number matters as much as their values. The
    // copy's path contains a blank and stays one token only because it is quoted; without the
    // quotes there would be 23.
    EXPECT_EQ(KvSplitCommandLine(line.GetString()).size(), 22u);
    // An area print sends every page class.
    r.range = 3;
    // The request still asks for kind 8, yet token 17 changes from 128 to -1.
    EXPECT_EQ(KvSplitCommandLine(KvDrawingPrintParameters(L"s", L"f", L"c", r).GetString())[17], CString(L"-1"));
    // Cover sheets are asked for only with a cover format to print them.
    const struct {
        int asked;
        const wchar_t* format;
        const wchar_t* token;
    } covers[] = {{1, L"/f/CVR.FTL", L"1"}, {1, L"", L"0"}, {0, L"/f/CVR.FTL", L"0"}};
    for (const auto& c : covers) {
        r.coverSheets = c.asked;
        r.coverFormat = c.format;
        EXPECT_EQ(KvSplitCommandLine(KvDrawingPrintParameters(L"s", L"f", L"c", r).GetString())[18], CString(c.token))
            << c.asked << " " << CStringA(c.format).GetString();
    }

    // A format print uses the same opening order as a drawing print: two folders, the file, the
    // page text, the scale and four offsets. The page text is always "1" here, and the line ends
    // after 16 tokens instead of 22.
    const CString format = KvFormatPrintParameters(L"s", L"f", L"/x/A4.FTL", 1.25, 5, 6, 7, 8);
    EXPECT_STREQ(format.GetString(), L"\"s\" \"f\" \"/x/A4.FTL\" \"1\" 1.250000 5 6 7 8 0 0 2 0 0.000000 0.000000 0");
    EXPECT_EQ(KvSplitCommandLine(format.GetString()).size(), 16u);

    // The 8 and the 12 are not among the arguments; the function adds them itself. The title is
    // quoted because it contains a blank.
    EXPECT_STREQ(KvSymbolListParameters(L"/t/~SPO1.tmp", L"/s/A.SMW", 30, 2, L"Symbols List").GetString(),
                 L"\"/t/~SPO1.tmp\" \"/s/A.SMW\" 30 2 8 12 \"Symbols List\"");
}

TEST_F(PrintHandover, CopiesTakeTheFirstFreeNumber)
{
    KvScratchFolder dir;
    const CString folder(dir.path.c_str());
    EXPECT_STREQ(KvPrintCopyPath(folder, L"/d/plant.pdn").GetString(), dir.File("plant-0.pdn").GetString());
    std::ofstream(dir.Native("plant-0.pdn")) << "x";
    // With 0 and 2 taken there is a gap at 1. The next call must fill it, which tells the first
    // free number apart from one past the highest, which would be 3.
    std::ofstream(dir.Native("plant-2.pdn")) << "x";
    EXPECT_STREQ(KvPrintCopyPath(folder, L"/d/plant.pdn").GetString(), dir.File("plant-1.pdn").GetString());
    // The settings file's name is the copy's full name with a suffix, so copies with different
    // numbers get different settings files.
    EXPECT_STREQ(KvPrintJobIniPath(L"/t/plant-1.pdn").GetString(), L"/t/plant-1.pdn.KVPTR.INI");
}

TEST_F(PrintHandover, TheJobsSettingsFileKeepsTheKeysInOrderOverTheProgramsOwn)
{
    KvScratchFolder dir;
    // One key that the job does not set and one that it does: SYMBOLPATH must come through as
    // "old", while COPIES must change from 7 to the request's 3.
    std::ofstream(dir.Native("KVPTR.INI")) << "[DEBUG]\r\nSYMBOLPATH=old\r\n[DEVMODE]\r\nCOPIES=7\r\n";
    KvPrintRequest r;
    r.copies = 3;
    r.collate = 1;
    r.fineness = 4;
    r.coverFormat = L"COVER";
    r.paintW2B = 0;
    // The row count is no part of the request; it is read from the program settings, which all
    // tests share. That is why it is set back to 2 at the end.
    TheProgramSettings().concom.rows = 5;
    const CString ini = dir.File("job.pdn.KVPTR.INI");
    ASSERT_TRUE(KvWriteDrawingPrintIni(ini, dir.File("KVPTR.INI"), r, L"plant.pdn"));
    // Once the write has succeeded, no partial file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir.Native("job.pdn.KVPTR.INI.part")));
    // The default "?" makes a missing key visible, since an absent key would otherwise look the
    // same as one with an empty value.
    auto value = [&](const wchar_t* section, const wchar_t* key) {
        return KvGetPrivateProfileString(section, key, L"?", ini.GetString());
    };
    EXPECT_STREQ(value(L"DEBUG", L"SYMBOLPATH").GetString(), L"old");
    EXPECT_STREQ(value(L"DEVMODE", L"COPIES").GetString(), L"3");
    EXPECT_STREQ(value(L"DEVMODE", L"COLLATE").GetString(), L"1");
    EXPECT_STREQ(value(L"DASH", L"TYPE").GetString(), L"4");
    EXPECT_STREQ(value(L"CONCOM", L"ROWS").GetString(), L"5");
    EXPECT_STREQ(value(L"FILE", L"NAME").GetString(), L"plant.pdn");
    EXPECT_STREQ(value(L"COVER", L"FORMAT").GetString(), L"COVER");
    EXPECT_STREQ(value(L"PAINT", L"W2B").GetString(), L"0");
    EXPECT_STREQ(value(L"MESSAGE", L"ABORT_PRINT").GetString(), L"Aborted printing");
    // Sections in the order they are first written, keys in theirs.
    const std::string text = ReadAll(dir.Native("job.pdn.KVPTR.INI"));
    const char* order[] = {"[CONCOM]", "DISP=", "COILBANTI=", "PLCADDRESS=", "SURGES_LEFT=", "[PATH]", "ATC=",
                           "PLC=", "SIGNSYMBOL=", "[FONT]", "USEVERTFONT=", "VER40STANDARD=", "USEVECT=", "[DASH]",
                           "[V40]", "[CIRCUITCOMP]", "[FILE]", "[OPTION]", "[DISP]", "PICTURE_OBJECT=", "[COVER]",
                           "FORMAT=", "FORMAT2=", "LFCUT=", "[COLOR]", "[PAINT]", "[MESSAGE]",
                           "RETRY_SYMBOL_READ_FAILED=", "ABORT_PRINT="};
    // DEVMODE is already in the file the job starts from, so only its presence is checked. The
    // ordered search then begins again at the top of the text.
    std::size_t at = text.find("[DEVMODE]");
    ASSERT_NE(at, std::string::npos);
    at = 0;
    for (const char* item : order) {
        // Each search starts where the previous name was found. A name that stands only before
        // that point is not found, and the message tells which one it was.
        const std::size_t next = text.find(item, at);
        ASSERT_NE(next, std::string::npos) << item;
        at = next;
    }
    // The program's own file is left as it was.
    EXPECT_NE(ReadAll(dir.Native("KVPTR.INI")).find("COPIES=7"), std::string::npos);

    // A folder that cannot be written leaves nothing behind.
    EXPECT_FALSE(KvWriteDrawingPrintIni(dir.File("missing/job.KVPTR.INI"), CString(), r, L"plant.pdn"));
    TheProgramSettings().concom.rows = 2;
}

TEST_F(PrintHandover, PrinterIniKeepsOffsetsPerPrinter)
{
    KvScratchFolder dir;
    const CString ini = dir.File("printer.ini");
    const int offsets[4] = {10, -20, 30, 0};
    ASSERT_TRUE(KvSavePrinterIni(ini, L"Office A3", 0.75, offsets));
    double scale = 0;
    // The array starts with nines so that the 0 expected in the last place can only come from the
    // file.
    int read[4] = {9, 9, 9, 9};
    // The name is given in another case than it was saved in: a printer's section is found
    // whatever the case.
    ASSERT_TRUE(KvLoadPrinterIni(ini, L"office a3", scale, read));
    EXPECT_DOUBLE_EQ(scale, 0.75);
    EXPECT_EQ(read[0], 10);
    EXPECT_EQ(read[1], -20);
    EXPECT_EQ(read[2], 30);
    EXPECT_EQ(read[3], 0);
    EXPECT_NE(ReadAll(dir.Native("printer.ini")).find("SCALE=0.750000"), std::string::npos);
    // A printer without a section changes nothing.
    EXPECT_FALSE(KvLoadPrinterIni(ini, L"Other", scale, read));
    EXPECT_EQ(read[0], 10);
}

TEST_F(PrintHandover, AMissingPrintProgramIsReported)
{
    CScriptedUser user;
    // The message box appears inside the call below, so its answer has to be queued beforehand.
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_FALSE(KvStartPrintProgram(L"NoSuchPrintProgram.EXE", L"\"a\""));
    CString text;
    // The expected text is loaded by its number instead of being spelled out, so the test keeps
    // working when the wording changes.
    text.LoadString(24819);
    EXPECT_STREQ(user.LastMessageBoxText().GetString(), text.GetString());
}

TEST_F(PrintHandover, FormatPrintLeavesOnlyTheOffsetsOfItsOrientation)
{
    for (int orientation : {1, 2}) {
        // A new scripted user for each pass keeps the dialog handler of one orientation from
        // answering for the other.
        CScriptedUser user;
        // The handler is registered first and runs while the dialog is open. Orientation 1 leaves
        // 1569 and 1570 enabled, and orientation 2 leaves 1572 and 1573.
        user.OnDialog(433, [&](CDialogDriver& d) {
            EXPECT_EQ(d.IsEnabled(1572), orientation == 2);
            EXPECT_EQ(d.IsEnabled(1573), orientation == 2);
            EXPECT_EQ(d.IsEnabled(1569), orientation == 1);
            EXPECT_EQ(d.IsEnabled(1570), orientation == 1);
            d.SetText(1571, L"200");
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());  // beyond 100
            d.SetText(1571, L"2.5");
            d.Click(IDOK);
        });
        KvFormatOutFields fields;
        fields.orientation = orientation;
        fields.fileName = L"/f/A4.FTL";
        ASSERT_TRUE(KvRunFormatOutDialog(fields));
        // The refused 200 must leave no trace: only the value present at the accepted click
        // reaches the fields.
        EXPECT_DOUBLE_EQ(fields.scale, 2.5);
    }
}

TEST_F(PrintHandover, SymbolListNumbersStayWithinOneTo9999)
{
    CScriptedUser user;
    // Each bound is broken on its own, with 0 as the first number and then 10000 as the last. A
    // refused OK keeps the dialog open, so the script can go on in the same dialog.
    user.OnDialog(398, [](CDialogDriver& d) {
        d.SetText(1451, L"0");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.SetText(1451, L"1");
        d.SetText(1452, L"10000");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        // This button puts the whole range into both fields, which also replaces the refused
        // 10000.
        d.Click(1453);
        EXPECT_STREQ(d.Text(1451).GetString(), L"1");
        EXPECT_STREQ(d.Text(1452).GetString(), L"9999");
        // The first number may be past the last.
        d.SetText(1451, L"500");
        d.SetText(1452, L"20");
        d.Click(IDOK);
    });
    CVelumarkDlg dialog;
    dialog.m_strSymbolFile = L"/s/A.SMW";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The two numbers come back as typed and are not put in order.
    EXPECT_EQ(dialog.m_nFirstNumber, 500u);
    EXPECT_EQ(dialog.m_nLastNumber, 20u);
    // The chooser takes a SMW library in any case; other kinds are refused.
    EXPECT_TRUE(CVelumarkDlg::IsSymbolLibrary(L"a.smw"));
    EXPECT_TRUE(CVelumarkDlg::IsSymbolLibrary(L"a.SMW"));
    // The last name has no dot, so ending in the right letters is not enough; it must be a real
    // extension.
    for (const wchar_t* name : {L"a.STW", L"a.SMB", L"a.stl", L"a.pdn", L"SMW"})
        EXPECT_FALSE(CVelumarkDlg::IsSymbolLibrary(name)) << CStringA(name).GetString();
}

}  // namespace

// Message 33644 of the print dialog: whether the print's page text holds a
// page of the kind.
TEST(PrintPageKinds, PageKindInThePageTextByRangesAndMarking)
{
    std::vector<KvTestPage> pages;
    // Pages count from 1, so page 2 is the only one of kind 1 and page 5 the only one of kind 3.
    for (WORD kind : {7, 1, 7, 7, 3, 7}) {
        pages.push_back({KvPageRecord(L"p", kind), {}});
    }
    // Index 4 is page 5, the page of kind 3. This is why "marking" finds kind 3 but not kind 1,
    // and "not-marking" the reverse.
    pages[4].info.m_bMarking = 1;
    KvOpenDrawing d(std::move(pages));
    ASSERT_TRUE(d.Open());
    // A range may run backwards: 5-2 covers pages 2 to 5 and finds both kinds. A range that leaves
    // 1 to 6 counts for nothing, so 0-3 and 2-7 fail for kind 1 although page 2 lies inside both.
    // An empty selection finds nothing.
    struct Case {
        int kind;
        const wchar_t* selection;
        BOOL found;
    } cases[] = {
        {1, L"5-2", TRUE},  {1, L"3-5", FALSE}, {3, L"5-2", TRUE},      {1, L"0-3", FALSE},
        {1, L"2-7", FALSE}, {1, L"1,2", TRUE},  {1, L"4,6-1,2", TRUE},  {1, L"3,4", FALSE},
        {3, L"marking", TRUE}, {1, L"marking", FALSE}, {1, L"not-marking", TRUE}, {3, L"not-marking", FALSE},
        {1, L"", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvHasPageOfClass(d.doc, c.kind, c.selection), c.found)
            << c.kind << " " << CStringA(c.selection).GetString();
    // Without its file the drawing has no page to offer.
    d.doc.m_File.Close();
    EXPECT_EQ(KvHasPageOfClass(d.doc, 1, L"1"), 0);
    d.doc.OnCloseDocument();
}

