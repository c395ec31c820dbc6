// Printing end to end: File > Print hands the chosen pages of the open
// drawing to the batch print program built beside the program, whose PDF
// is read back with pdftotext; a PDF that cannot be written and a drawing
// that has gone are reported; and the batch print program started from its
// own command line prints a page range with copies and a cover sheet.
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "circuit/RefFile.h"
#include "formats/PrintHandover.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

class AppRoadEndToEndPrint : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;
};

CText* Prn8Text(const wchar_t* value, double x, double y)
{
    auto* t = new CText;
    t->SetText(value);
    t->SetPoint(CDoublePoint(x, y));
    t->m_dHeight = 100;
    return t;
}

std::string Prn8ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each PDF page's characters without blanks, in page order: the printer
// places characters one by one, so the reader may put blanks between them.
std::vector<std::string> Prn8PdfPages(const std::string& pdf, const std::string& scratch)
{
    std::vector<std::string> pages;
    if (std::system(("pdftotext '" + pdf + "' '" + scratch + "' >/dev/null 2>&1").c_str()) != 0)
        return pages;
    pages.emplace_back();
    for (char ch : Prn8ReadBytes(scratch)) {
        if (ch == '\f')
            pages.emplace_back();
        else if (!std::isspace(static_cast<unsigned char>(ch)))
            pages.back() += ch;
    }
    if (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

std::string Prn8Joined(const std::vector<std::string>& pages)
{
    std::string all;
    for (const std::string& p : pages)
        all += (all.empty() ? "" : " | ") + p;
    return all;
}

// True once the file is there and the job's copy and its settings have
// gone (the batch print program deletes them last), within half a minute.
bool Prn8WaitForJob(const std::string& result, const std::string& copy)
{
    for (int i = 0; i < 600; ++i) {
        if (std::filesystem::exists(result) && !std::filesystem::exists(copy) &&
            !std::filesystem::exists(copy + ".KVPTR.INI"))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The UTF-16LE text of a file after its byte-order mark, as 8-bit ASCII.
std::string Prn8Utf16Ascii(const std::string& path)
{
    const std::string bytes = Prn8ReadBytes(path);
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += bytes[i + 1] == 0 ? bytes[i] : '?';
    return text;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEndToEndPrint);

TEST_P(AppRoadEndToEndPrint, FilePrintMakesAPdfOfTheChosenPagesAndFailuresAreReported)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftotext to read the PDF";
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "plant.pdn", home.File("Symbol"), home.File("Format"));
    for (short page = 1; page <= 3; ++page) {
        CString sheet;
        sheet.Format(L"SHEET-%d", page);
        CString name;
        name.Format(L"NAME-%d", page);
        KvRoadAddToPage(files.drawing, page, {Prn8Text(sheet, 300, 2000)},
                        [&name](CPageInfo& record) { record.m_strPageName = name; });
    }
    // The command line's job below prints its own copy.
    const std::string job = dir.Native("job.pdn");
    std::filesystem::copy_file(dir.Native("plant.pdn"), job);
    ASSERT_TRUE(StartProgram(files.drawing));
    ASSERT_NE(ActiveView(), nullptr);
    const HWND frame = Frame()->GetSafeHwnd();
    CScriptedUser user;

    // Pages 1 and 3, each with its text and the format's title block.
    user.OnDialog(625, [](CDialogDriver& d) {
        d.Click(2114);
        d.SetText(1802, L"1,3");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_PRINT));
    CScriptedUser::Pump();
    const std::string pdf = home.Native("PDF/plant.pdf");
    ASSERT_TRUE(Prn8WaitForJob(pdf, home.Native("Temp/plant-0.pdn")));
    const std::vector<std::string> pages = Prn8PdfPages(pdf, dir.Native("plant.txt"));
    ASSERT_EQ(pages.size(), 2u) << Prn8Joined(pages);
    EXPECT_NE(pages[0].find("SHEET-1"), std::string::npos) << Prn8Joined(pages);
    EXPECT_NE(pages[0].find("ROADTITLE"), std::string::npos) << Prn8Joined(pages);
    EXPECT_NE(pages[0].find("RoadPanel"), std::string::npos) << Prn8Joined(pages);
    EXPECT_NE(pages[1].find("SHEET-3"), std::string::npos) << Prn8Joined(pages);
    EXPECT_NE(pages[1].find("ROADTITLE"), std::string::npos) << Prn8Joined(pages);
    EXPECT_EQ(Prn8Joined(pages).find("SHEET-2"), std::string::npos) << Prn8Joined(pages);
    EXPECT_TRUE(user.MessageBoxes().empty());
    const std::string log = home.Native("LPTLOG.TXT");
    EXPECT_FALSE(std::filesystem::exists(log)) << Prn8Utf16Ascii(log);

    // A PDF that cannot be written (a folder stands in its place): the
    // batch print program logs that the printer did not finish the job
    // and still deletes its copy.
    std::filesystem::remove(pdf);
    std::filesystem::create_directories(pdf);
    user.OnDialog(625, [](CDialogDriver& d) {
        d.Click(2114);
        d.SetText(1802, L"2");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_PRINT));
    CScriptedUser::Pump();
    ASSERT_TRUE(Prn8WaitForJob(log, home.Native("Temp/plant-0.pdn")));
    EXPECT_NE(Prn8Utf16Ascii(log).find("plant-"), std::string::npos) << Prn8Utf16Ascii(log);
    // The entry is the printer's that did not finish (906), not a page
    // that could not be read.
    EXPECT_NE(Prn8Utf16Ascii(log).find(",906,"), std::string::npos) << Prn8Utf16Ascii(log);
    EXPECT_EQ(Prn8Utf16Ascii(log).find(",904,"), std::string::npos) << Prn8Utf16Ascii(log);
    if (RoadLanguage() == 1033) {
        EXPECT_NE(Prn8Utf16Ascii(log).find("did not finish the document"), std::string::npos) << Prn8Utf16Ascii(log);
    }
    EXPECT_TRUE(std::filesystem::is_directory(pdf));

    // The drawing file gone from under the open document: the program says
    // it cannot copy it and starts no job.
    std::filesystem::remove(dir.Native("plant.pdn"));
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDOK);
    user.OnDialog(625, [](CDialogDriver& d) { d.Click(IDOK); });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_FILE_PRINT));
    CScriptedUser::Pump();
    ASSERT_FALSE(user.MessageBoxes().empty());
    CString expected;
    AfxFormatString1(expected, 61103, files.drawing);
    EXPECT_STREQ(user.LastMessageBoxText().GetString(), expected.GetString());
    EXPECT_FALSE(std::filesystem::exists(home.Native("Temp/plant-0.pdn")));
    EXPECT_FALSE(std::filesystem::exists(home.Native("Temp/plant-0.pdn.KVPTR.INI")));
    StopProgram();

    // From its command line: pages 2 to 3, two collated copies, each pass
    // behind a cover sheet that lists the drawing's page names, three rows
    // a sheet.
    {
        CObList format;
        for (double y : {2500.0, 2300.0, 2100.0})
            format.AddTail(Prn8Text(L"*IXN", 300, y));
        CDLL_Rawfile writer(&format);
        SymHeader info;
        CSymHeaderImage::Defaults(info);
        info.formatByte = 0;
        ASSERT_EQ(writer.FmtDataWrite(home.File("Format") + L"/CVR.FTL", &info, nullptr, nullptr, kDrawingTypePDN), 1);
        while (!format.IsEmpty())
            delete static_cast<CObject*>(format.RemoveHead());
    }
    std::ofstream(job + ".KVPTR.INI")
        << "[FILE]\r\nNAME=Range.pdn\r\n[DEVMODE]\r\nCOPIES=2\r\nCOLLATE=1\r\n[COVER]\r\nFORMAT=CVR\r\n";
    const std::string program = CStringA(KvFindPrintProgram(L"KVPTR.EXE")).GetString();
    ASSERT_FALSE(program.empty());
    const std::vector<std::string> tokens = {home.Native("Symbol"), home.Native("Format"), job, "2-3", "1.0", "0",
                                             "0", "0", "0", "1", "0", "0", "0", "0.0", "0.0", "0", "0", "-1", "1"};
    std::string command = "env KORVANE_HOME='" + home.path + "' '" + program + "'";
    for (const std::string& token : tokens)
        command += " '" + token + "'";
    command += " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> printed = Prn8PdfPages(home.Native("PDF/Range.pdf"), dir.Native("range.txt"));
    // cover, 2, 3, cover, 2, 3
    ASSERT_EQ(printed.size(), 6u) << Prn8Joined(printed);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(printed[pass * 3], "NAME-1NAME-2NAME-3") << Prn8Joined(printed);
        EXPECT_NE(printed[pass * 3 + 1].find("SHEET-2"), std::string::npos) << Prn8Joined(printed);
        EXPECT_NE(printed[pass * 3 + 2].find("SHEET-3"), std::string::npos) << Prn8Joined(printed);
    }
    EXPECT_EQ(Prn8Joined(printed).find("SHEET-1"), std::string::npos) << Prn8Joined(printed);
}

// File > Print of a drawing another program wrote, all pages, the dialog's
// defaults: the drawing's pages have no place for the print date, so the
// file keeps every byte (it was written again whole, grown and recoded).
// What the batch print program makes of the copy is not looked at: a
// stand-in takes the job.
TEST_P(AppRoadEndToEndPrint, FilePrintLeavesADrawingAnotherProgramWroteAsItWas)
{
    const std::string bytes = KvReadTestBytes(std::string(KV_SOURCE_DIR) + "/app/tests/data/road-p3.pdn");
    ASSERT_FALSE(bytes.empty());
    KvWriteTestBytes(dir.Native("foreign.pdn"), bytes);
    const std::string kvptr = home.Native("KVPTR");
    std::ofstream(kvptr) << "#!/bin/sh\nexit 0\n";
    ::chmod(kvptr.c_str(), 0755);
    ASSERT_TRUE(StartProgram(dir.File("foreign.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    CScriptedUser user;
    user.OnDialog(625, [](CDialogDriver& d) {
        d.Click(1804);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), (std::vector<UINT>{625}));
    EXPECT_TRUE(std::filesystem::exists(home.Native("Temp/foreign-0.pdn")));
    StopProgram();
    const std::string after = KvReadTestBytes(dir.Native("foreign.pdn"));
    EXPECT_EQ(after.size(), bytes.size());
    EXPECT_TRUE(after == bytes);
}

// File > Print hands the batch print program a copy of the drawing with its
// own cross-reference file, written from the open document's references
// and dated back so that it never passes for newer than the copy.
TEST_P(AppRoadEndToEndPrint, FilePrintGivesTheCopyItsCrossReferenceFile)
{
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "refs.pdn");
    KvRoadAddToPage(drawing, 2, {KvRoadSymbol(CDoublePoint(500, 500), {{L"*CS", L"KPRN7"}})});
    const std::string kvptr = home.Native("KVPTR");
    std::ofstream(kvptr) << "#!/bin/sh\nexit 0\n";
    ::chmod(kvptr.c_str(), 0755);
    ASSERT_TRUE(StartProgram(drawing));
    ASSERT_NE(ActiveView(), nullptr);
    CScriptedUser user;
    user.OnDialog(625, [](CDialogDriver& d) {
        d.Click(1804);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_TRUE(user.MessageBoxes().empty());
    const std::string copy = home.Native("Temp/refs-0.pdn");
    const std::string ref = home.Native("Temp/refs-0.ref");
    ASSERT_TRUE(std::filesystem::exists(copy));
    ASSERT_TRUE(std::filesystem::exists(ref));
    const std::string bytes = Prn8ReadBytes(ref);
    EXPECT_TRUE(IsRefFileImageValid(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    // The coil's name in the archive's UTF-16 form.
    const std::string name("K\0P\0R\0N\0" "7\0", 10);
    EXPECT_NE(bytes.find(name), std::string::npos);
    struct stat refStat {}, copyStat {};
    ASSERT_EQ(::stat(ref.c_str(), &refStat), 0);
    ASSERT_EQ(::stat(copy.c_str(), &copyStat), 0);
    EXPECT_GE(copyStat.st_mtime - refStat.st_mtime, 9000);
    StopProgram();
}
