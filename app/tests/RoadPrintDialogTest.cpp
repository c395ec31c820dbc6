// The Print dialog and the environment settings through the started
// program. The "..." buttons of the cover and contents formats: the Condition page of the environment settings chooses the
// second format of indexed title pages, the Print dialog the cover and
// contents formats of one print, both with Format Selection; the chosen
// format reaches the settings and the print job as a full path.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "formats/FormatSelectDialogs.h"
#include "formats/PrintHandover.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrinterBlocksFile.h"
#include "platform/win/WinApi.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr UINT kCoverRoadEnvironment = 33169;
constexpr UINT kCoverRoadEnvironmentCaption = 24409;

class AppRoadPrintDialog : public KvRoadProgramTest {
protected:
    CString HomeFolder() const { return CString(home.path.c_str()); }
};

// Picks the row of the file name in Format Selection and takes it.
void CoverRoadPick(CDialogDriver& d, const wchar_t* file, CString& preselected)
{
    auto* picker = static_cast<CSelectFormatDialog*>(d.Dialog());
    const int at = picker->m_list.GetSelectedItem();
    preselected = at >= 0 ? picker->m_list.GetItemText(at, 0) : CString();
    for (int row = 0; row < picker->m_list.GetItemCount(); ++row)
        if (picker->m_list.GetItemText(row, 0) == file)
            picker->m_list.SelectItem(row);
    picker->SendMessage(WM_COMMAND, 1124, 0);
    d.Click(IDOK);
}

// The right end of the text in a read-only box: the last column, inside its
// border, with a pixel that is not the window colour; -1 when none is.
int InkRight(HWND box)
{
    std::vector<COLORREF> pixels;
    int w = 0, h = 0;
    if (!KvScriptedWindowPixels(box, pixels, w, h))
        return -1;
    int right = -1;
    for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < w - 3; ++x)
            if (pixels[static_cast<size_t>(y * w + x)] != ::GetSysColor(COLOR_WINDOW) && x > right)
                right = x;
    return right;
}

void RoadPrinterPicture(CWnd* dialog, const std::string& name)
{
    if (const char* folder = std::getenv("KV_SCREENSHOTS")) {
        CScriptedUser::Pump();
        KvScriptedWindowPicture(dialog->GetSafeHwnd(), (std::string(folder) + "/" + name + ".png").c_str());
    }
}

// PRINTER.DAT in folder naming a printer the print system does not have.
void KeepGonePrinter(const CString& folder, const std::u16string& device)
{
    HGLOBAL mode = ::GlobalAlloc(GHND, sizeof(DEVMODEW));
    auto* dm = static_cast<DEVMODEW*>(::GlobalLock(mode));
    dm->dmSize = sizeof(DEVMODEW);
    std::copy(device.begin(), device.end(), dm->dmDeviceName);
    ::GlobalUnlock(mode);
    const std::u16string tail = u"winspool" + std::u16string(1, u'\0') + device + u'\0' + u'\0';
    HGLOBAL names = ::GlobalAlloc(GHND, sizeof(DEVNAMES) + tail.size() * 2);
    auto* dn = static_cast<DEVNAMES*>(::GlobalLock(names));
    const WORD first = sizeof(DEVNAMES) / 2;
    *dn = DEVNAMES{first, static_cast<WORD>(first + 9), static_cast<WORD>(first + 10 + device.size()), 0};
    std::memcpy(dn + 1, tail.data(), tail.size() * 2);
    ::GlobalUnlock(names);
    EXPECT_EQ(KvSavePrinterBlocks(folder + L"\\PRINTER.DAT", mode, names), static_cast<DWORD>(ERROR_SUCCESS));
    ::GlobalFree(mode);
    ::GlobalFree(names);
}

// The printer PRINTER.DAT of the folder names, and its output port (the
// file of the PDF printer).
std::pair<CString, CString> KeptPrinter(const CString& folder)
{
    HGLOBAL mode = nullptr, names = nullptr;
    if (KvLoadPrinterBlocks(folder + L"\\PRINTER.DAT", &mode, &names) != ERROR_SUCCESS)
        return {};
    std::pair<CString, CString> kept{KvDevNamesString(names, 1), KvDevNamesString(names, 2)};
    ::GlobalFree(mode);
    ::GlobalFree(names);
    return kept;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPrintDialog);

// File > Printer Setting: the chosen printer is in PRINTER.DAT at once, and
// the Print dialog shows it.
TEST_P(AppRoadPrintDialog, PrinterSettingKeepsTheChoiceInPrinterDatAtOnce)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "setup.pdn");
    KeepGonePrinter(HomeFolder(), u"Printer Taken Away Long Ago");
    ASSERT_TRUE(StartProgram(drawing));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    // A printer gone since it was chosen gives way to the default one.
    EXPECT_EQ(program->m_printerSettings.GetPrinterName(), KvDefaultPrinterName());
    EXPECT_EQ(KeptPrinter(HomeFolder()).first, CString(L"Printer Taken Away Long Ago"));

    CScriptedUser user;
    // Cancelled, the set-up writes nothing: the file keeps what it held.
    KvPrintDialogAnswer cancelled;
    cancelled.cancel = true;
    user.QueuePrintDialogChoice(cancelled);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT_SETUP));
    CScriptedUser::Pump();
    EXPECT_EQ(KeptPrinter(HomeFolder()).first, CString(L"Printer Taken Away Long Ago"));

    KvPrintDialogAnswer toFile;
    toFile.file = dir.File("setup.pdf");
    user.QueuePrintDialogChoice(toFile);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT_SETUP));
    CScriptedUser::Pump();
    EXPECT_EQ(KeptPrinter(HomeFolder()), (std::pair<CString, CString>{L"PDF", dir.File("setup.pdf")}));

    CString shown;
    int ink = -1;
    user.OnDialog(625, [&](CDialogDriver& d) {
        shown = d.Text(1309);
        ink = InkRight(d.Control(1309));
        RoadPrinterPicture(d.Dialog(), "road-printer-setting");
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_EQ(shown, L"PDF");
    EXPECT_GT(ink, 3) << "the printer's name is drawn";
}

// Change Printer in the Print dialog: the new printer's magnification and
// offsets of printer.ini replace the fields, with message 24770; the choice
// is in PRINTER.DAT at once. The same printer again loads nothing.
TEST_P(AppRoadPrintDialog, ChangePrinterTakesThePrintersMagnificationAndOffsets)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "change.pdn");
    std::ofstream(home.Native("printer.ini"))
        << "[PDF]\r\nSCALE=0.500000\r\nOFS_HX=11\r\nOFS_HY=12\r\nOFS_VX=13\r\nOFS_VY=14\r\n";
    ASSERT_TRUE(StartProgram(drawing));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    // The printer chosen at start-up has gone away since.
    KeepGonePrinter(HomeFolder(), u"Printer Taken Away Long Ago");
    ASSERT_EQ(program->m_printerSettings.Load(L"PRINTER.DAT"), 0);

    CScriptedUser user;
    CString before, after, again, message;
    int inkBefore = -1, inkAfter = -1;
    double scale = 0.0;
    std::vector<CString> offsets;
    size_t boxesAfterAgain = 0;
    user.OnDialog(625, [&](CDialogDriver& d) {
        d.Click(1122);  // the details, where the offsets are
        before = d.Text(1309);
        inkBefore = InkRight(d.Control(1309));
        KvPrintDialogAnswer toFile;
        toFile.file = dir.File("change.pdf");
        user.QueuePrintDialogChoice(toFile);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(1310);
        message = user.LastMessageBoxText();
        after = d.Text(1309);
        inkAfter = InkRight(d.Control(1309));
        scale = std::wcstod(d.Text(1044).GetString(), nullptr);
        for (int id : {1305, 1306, 1307, 1308})
            offsets.push_back(d.Text(id));
        RoadPrinterPicture(d.Dialog(), std::string("road-change-printer-") + (RoadLanguage() == 1033 ? "en" : "ja"));
        // The same printer again: nothing is loaded, nothing said.
        d.SetText(1044, L"2");
        user.QueuePrintDialogChoice(toFile);
        const size_t boxes = user.MessageBoxes().size();
        d.Click(1310);
        boxesAfterAgain = user.MessageBoxes().size() - boxes;
        again = d.Text(1044);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_EQ(before, L"Printer Taken Away Long Ago");
    EXPECT_EQ(after, L"PDF");
    EXPECT_GT(inkBefore, inkAfter) << "the shorter name is drawn in place of the longer";
    EXPECT_GT(inkAfter, 3);
    CString expected;
    expected.LoadString(24770);
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(message, expected);
    if (RoadLanguage() == 1033) {
        EXPECT_EQ(expected,
                  CString(L"Paper offset and magnification were loaded from the configuration file of the selection printer."));
    }
    EXPECT_DOUBLE_EQ(scale, 0.5);
    EXPECT_EQ(offsets, (std::vector<CString>{L"11", L"12", L"13", L"14"}));
    EXPECT_EQ(boxesAfterAgain, 0u);
    EXPECT_EQ(again, L"2");
    EXPECT_EQ(KeptPrinter(HomeFolder()), (std::pair<CString, CString>{L"PDF", dir.File("change.pdf")}));
}

TEST_P(AppRoadPrintDialog, FormatSelectionFillsTheCoverAndContentsFormats)
{
    std::filesystem::create_directories(home.Native("Format"));
    KvMakeTestFormat(home.File("Format/A3V.FTW"), L"A3 vertical", 2, 7);
    KvMakeTestFormat(home.File("Format/A4H.FTW"), L"A4 horizontal", 1, 7);
    // A stand-in for the batch print program keeps its tokens, one a line.
    const std::string kvptr = home.Native("KVPTR");
    const std::string tokens = home.Native("tokens.txt");
    std::ofstream(kvptr) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << tokens << ".part'\nmv '" << tokens << ".part' '"
                         << tokens << "'\nexit 0\n";
    ::chmod(kvptr.c_str(), 0755);
    // Tokens 18 (cover sheets) and 20 (each page on its own paper) of the
    // job the stand-in was started with.
    const auto jobTokens = [&tokens]() -> std::pair<std::string, std::string> {
        for (int i = 0; i < 400 && !std::filesystem::exists(tokens); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(tokens);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::filesystem::remove(tokens);
        if (lines.size() != 22)
            return {"lines: " + std::to_string(lines.size()), ""};
        return {lines[18], lines[20]};
    };
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "cover.pdn");
    ASSERT_TRUE(StartProgram(drawing));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    std::vector<KvFormatListEntry> formats;
    for (int i = 0; i < 200 && (!KvFormatListSource().CopyFormatList(formats) || formats.size() < 2); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        CScriptedUser::Pump();
    }
    ASSERT_EQ(formats.size(), 2u);

    // Environment > Condition: "..." chooses the second format.
    CScriptedUser user;
    CString shownOnPage, preselected;
    user.OnDialog(kCoverRoadEnvironmentCaption, [&](CDialogDriver& d) {
        d.SelectPage(2);
        user.OnDialog(CSelectFormatDialog::IDD, [&](CDialogDriver& p) { CoverRoadPick(p, L"A4H", preselected); });
        d.Click(2403);
        shownOnPage = d.Text(2402);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kCoverRoadEnvironment));
    CScriptedUser::Pump();
    EXPECT_EQ(shownOnPage, L"A4H");
    EXPECT_TRUE(preselected.IsEmpty());
    const CString second = TheProgramSettings().cover.format2;
    // The folder and the file name of the format; the extension is the
    // active drawing's family's.
    EXPECT_EQ(CString(PathFindFileName(second.GetString())).Left(4), L"A4H.") << CStringA(second).GetString();
    EXPECT_EQ(second.Find(L"Format"), CString(home.File("Format")).GetLength() - 6) << CStringA(second).GetString();

    // File > Print: the contents format starts at the setting, "..." of the
    // cover format preselects nothing and takes A3V; cancelling the picker
    // changes nothing.
    CString coverShown, contentsShown, contentsPreselected, unchanged;
    CRect work, grown, lastBox;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    user.OnDialog(625, [&](CDialogDriver& d) {
        d.Click(1122);
        // Opened, the details stay on the screen down to the last box.
        d.Dialog()->GetWindowRect(&grown);
        d.Dialog()->GetDlgItem(2132)->GetWindowRect(&lastBox);
        contentsShown = d.Text(2129);
        user.OnDialog(CSelectFormatDialog::IDD, [&](CDialogDriver& p) { CoverRoadPick(p, L"A3V", preselected); });
        d.Click(2128);
        coverShown = d.Text(2127);
        user.OnDialog(CSelectFormatDialog::IDD, [&](CDialogDriver& p) {
            auto* picker = static_cast<CSelectFormatDialog*>(p.Dialog());
            contentsPreselected = picker->m_list.GetItemText(picker->m_list.GetSelectedItem(), 0);
            p.Click(IDCANCEL);
        });
        d.Click(2130);
        unchanged = d.Text(2129);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_GE(grown.top, work.top);
    EXPECT_LE(grown.bottom, work.bottom);
    EXPECT_LE(lastBox.bottom, work.bottom);
    EXPECT_GT(grown.Height(), lastBox.bottom - grown.top) << "the whole details part is shown";
    EXPECT_EQ(contentsShown, L"A4H");
    EXPECT_EQ(coverShown, L"A3V");
    EXPECT_EQ(contentsPreselected, L"A4H");
    EXPECT_EQ(unchanged, L"A4H");
    const CString ini = KvPrintJobIniPath(home.File("Temp/cover-0.pdn"));
    const CString cover = KvGetPrivateProfileString(L"COVER", L"FORMAT", L"", ini.GetString());
    EXPECT_EQ(CString(PathFindFileName(cover.GetString())).Left(4), L"A3V.") << CStringA(cover).GetString();
    EXPECT_EQ(KvGetPrivateProfileString(L"COVER", L"FORMAT2", L"", ini.GetString()), L"A4H");
    // A chosen cover format asks for the cover sheets; each page goes on its
    // own paper unless the user says otherwise.
    EXPECT_EQ(jobTokens(), (std::pair<std::string, std::string>{"1", "1"}));

    // The next print keeps the choices; both boxes cleared, neither is asked.
    int coverBox = -1, paperBox = -1;
    user.OnDialog(625, [&](CDialogDriver& d) {
        coverBox = d.CheckState(2132);
        paperBox = d.CheckState(2131);
        d.Check(2132, BST_UNCHECKED);
        d.Check(2131, BST_UNCHECKED);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_EQ(coverBox, BST_CHECKED);
    EXPECT_EQ(paperBox, BST_CHECKED);
    EXPECT_EQ(jobTokens(), (std::pair<std::string, std::string>{"0", "0"}));
}

// The collate picture under "Collate": each page twice side by side, or two
// stacked copies once the box is ticked; the read-only printer and drawing
// boxes keep the window colour.
TEST_P(AppRoadPrintDialog, TheCollatePictureFollowsTheBox)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "collate.pdn");
    ASSERT_TRUE(StartProgram(drawing));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CScriptedUser user;
    // Blue lines of the page pictures at two places: one only the separate
    // pages cover, one only the stacked copies do.
    std::vector<std::pair<bool, bool>> seen;
    std::vector<bool> windowColoured;
    user.OnDialog(625, [&](CDialogDriver& d) {
        CRect box;
        ::GetWindowRect(d.Control(2043), &box);
        d.Dialog()->ScreenToClient(&box);
        const CPoint at(box.left, box.top + 20);
        auto look = [&] {
            d.Dialog()->UpdateWindow();
            CScriptedUser::Pump();
            std::vector<COLORREF> pixels;
            int w = 0, h = 0;
            ASSERT_TRUE(KvScriptedWindowPixels(d.Dialog()->GetSafeHwnd(), pixels, w, h));
            auto blue = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < w && y < h && pixels[static_cast<size_t>(y * w + x)] == RGB(0, 0, 128);
            };
            seen.emplace_back(blue(at.x + 28, at.y + 20), blue(at.x + 55, at.y + 10));
        };
        look();
        d.Click(2043);
        look();
        // The printer and the output drawing read on the window colour,
        // though neither can be typed into.
        for (int id : {1309, 1142}) {
            std::vector<COLORREF> pixels;
            int w = 0, h = 0;
            ASSERT_TRUE(KvScriptedWindowPixels(d.Control(id), pixels, w, h));
            ASSERT_GT(w, 8);
            ASSERT_GT(h, 8);
            // Most of the inside is the window colour; the text (a long
            // drawing path may run to the edge) covers the rest.
            int window = 0, inside = 0;
            for (int y = 3; y < h - 3; ++y)
                for (int x = 3; x < w - 3; ++x, ++inside)
                    window += pixels[static_cast<size_t>(y * w + x)] == ::GetSysColor(COLOR_WINDOW) ? 1 : 0;
            windowColoured.push_back(window * 2 > inside);
        }
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_EQ(windowColoured, (std::vector<bool>{true, true}));
}

// "Marked" pages are the pages that hold markings: a page only marked for
// printing is not one, so the page type asked for is not among them and OK
// refuses with the page-type message while the dialog stays.
TEST_P(AppRoadPrintDialog, MarkedPagesAreThePagesHoldingMarkings)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "marked.pdn");
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.SetDrawingType(file));
        CPageInfo info;
        ASSERT_TRUE(raw.GetPageInfo(file, 2, info));
        info.m_bPrintMark = 1;
        ASSERT_TRUE(raw.WritePageInfo(file, 2, info));
    }
    ASSERT_TRUE(StartProgram(drawing));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CScriptedUser user;
    CString refused;
    bool stayed = false;
    user.OnDialog(625, [&](CDialogDriver& d) {
        d.Click(2110);      // marked pages
        d.Select(2105, 1);  // the page type of the three pages
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        refused = user.LastMessageBoxText();
        stayed = d.IsOpen();
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    CString expected;
    expected.LoadString(25058);
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(refused, expected) << CStringA(refused).GetString();
    EXPECT_TRUE(stayed);
    if (RoadLanguage() == 1033) {
        EXPECT_EQ(expected, CString(L"The page type specified in the pages for a print does not exist!"));
    }
}
