// Drawing plotter output (command 33528, offered by no menu) as the user
// meets it in the started program: the Plotter Output dialog and the
// settings of its output places go to plot.ini, the chosen pages get their
// print date, the drawing is copied to a "~UP" file in the temporary
// folder, and the plotter program's command line is built; without the
// plotter program the user is told and nothing more happens.
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "formats/PlotoutDialogs.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/Process.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr UINT kRoadPlotterOutput = 33528;

class AppRoadPlotter : public KvRoadProgramTest {};

CString PlotRoadIni(const wchar_t* section, const wchar_t* key)
{
    return KvGetPrivateProfileString(section, key, L"?", KvPlotIniPath().GetString());
}

std::int64_t PlotRoadPrintDate(const CString& drawing, short page)
{
    CFile file;
    if (!file.Open(drawing, CFile::modeRead | CFile::shareDenyNone))
        return -1;
    CDLL_Rawfile raw;
    raw.ZumenHeaderRead(file);
    CPageInfo info;
    return raw.GetPageInfo(file, page, info) ? info.m_tmPrint : -1;
}

std::vector<std::filesystem::path> PlotRoadCopies()
{
    std::vector<std::filesystem::path> copies;
    const std::string temp = CStringA(KvAppShell().GetTemporaryFolder()).GetString();
    for (const auto& e : std::filesystem::directory_iterator(temp))
        if (e.path().filename().string().rfind("~UP", 0) == 0)
            copies.push_back(e.path());
    return copies;
}

// The copies themselves, not their side files.
std::vector<std::filesystem::path> PlotRoadDrawingCopies()
{
    std::vector<std::filesystem::path> copies;
    for (const auto& path : PlotRoadCopies())
        if (path.extension() != ".SRC" && path.extension() != ".CTB")
            copies.push_back(path);
    return copies;
}

CString PlotRoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPlotter);

TEST_P(AppRoadPlotter, SettingsGoToPlotIniAndTheDrawingIsCopiedForThePlotter)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "plant.pdn");
    std::ofstream(dir.Native("plant.SRC")) << "side";
    for (const auto& copy : PlotRoadCopies())
        std::filesystem::remove(copy);
    ASSERT_TRUE(StartProgram(drawing));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_FALSE(KvMenuHoldsCommand(frame->GetMenu()->GetSafeHmenu(), kRoadPlotterOutput));

    CScriptedUser user;
    bool collapsed = false, lptQuiet = false, comBack = false, pageListOff = false, stays = false, hostKept = false;
    CString baseOffered, settingsAgain;
    std::vector<CString> places;
    user.OnDialog(CPlotoutDialog::IDD, [&](CDialogDriver& d) {
        CRect rc;
        d.Dialog()->GetWindowRect(&rc);
        const int small = rc.Height();
        d.Click(1122);
        d.Dialog()->GetWindowRect(&rc);
        collapsed = rc.Height() > small && d.Text(1122) == PlotRoadText(24817);
        places = d.Items(1853);
        // The present page is chosen; its page list waits for Specify Pages.
        pageListOff = d.CheckState(1806) == BST_CHECKED && !d.IsEnabled(1802) && !d.IsEnabled(1803);
        // An LPT port has no settings; COM2 opens its own, and Cancel puts
        // the place back.
        d.Select(1853, 1);
        lptQuiet = !d.IsEnabled(1854);
        user.OnDialog(CPlotoutComDialog::IDD, [](CDialogDriver& com) {
            com.Select(1861, 1);
            com.Click(IDCANCEL);
        });
        d.Select(1853, 5);
        comBack = d.Selection(1853) == 1 && !d.IsEnabled(1854);
        // The file setting offers the drawing's own name.
        user.OnDialog(CPlotoutFileDialog::IDD, [&](CDialogDriver& file) {
            baseOffered = file.Text(1119);
            EXPECT_FALSE(file.IsEnabled(1871));
            file.Click(1528);
            file.SetText(1119, L"SHEET");
            file.Click(IDOK);
        });
        d.Select(1853, 0);
        user.OnDialog(CPlotoutFileDialog::IDD, [&](CDialogDriver& file) {
            settingsAgain = file.Text(1119);
            file.Click(IDCANCEL);
        });
        d.Click(1854);
        // A network plotter needs its host.
        user.OnDialog(CPlotoutNetworkDialog::IDD, [&](CDialogDriver& net) {
            user.QueueMessageBoxAnswer(IDOK);
            net.Click(IDOK);
            hostKept = net.IsOpen() && net.FocusId() == 1863;
            net.SetText(1863, L"plotter.example");
            net.SetText(1309, L"HP");
            net.Click(IDOK);
        });
        d.Select(1853, 8);
        // Given pen number only for the third pen mode.
        d.Select(1858, 2);
        EXPECT_TRUE(d.IsEnabled(1859));
        d.SetText(1859, L"7");
        d.SetText(1044, L"0.5");
        d.Click(1807);
        EXPECT_TRUE(d.IsEnabled(1802));
        d.SetText(1802, L"2-1");
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        stays = d.IsOpen() && d.FocusId() == 1802;
        d.SetText(1802, L"1-2");
        d.Click(IDOK);
    });
    user.QueueMessageBoxAnswer(IDOK);
    frame->SendMessage(WM_COMMAND, kRoadPlotterOutput, 0);
    CScriptedUser::Pump();

    EXPECT_TRUE(collapsed);
    ASSERT_EQ(places.size(), 9u);
    EXPECT_EQ(places[0], L"ﾌｧｲﾙ");
    EXPECT_EQ(places[5], L"COM2:");
    EXPECT_EQ(places[8], L"ﾈｯﾄﾜｰｸ");
    EXPECT_TRUE(pageListOff);
    EXPECT_TRUE(lptQuiet);
    EXPECT_TRUE(comBack);
    EXPECT_EQ(baseOffered, L"plant");
    EXPECT_EQ(settingsAgain, L"SHEET");
    EXPECT_TRUE(hostKept);
    EXPECT_TRUE(stays);
    const std::vector<CString> boxes = [&] {
        std::vector<CString> texts;
        for (const auto& box : user.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }();
    EXPECT_EQ(boxes, (std::vector<CString>{PlotRoadText(24818), PlotRoadText(24404), PlotRoadText(24819)}));

    EXPECT_EQ(PlotRoadIni(L"PLOTOUT", L"DEVICE"), L"8");
    EXPECT_EQ(PlotRoadIni(L"PLOTOUT", L"SCALE"), L"0.500000");
    EXPECT_EQ(PlotRoadIni(L"PLOTOUT", L"PEN"), L"2");
    EXPECT_EQ(PlotRoadIni(L"PLOTOUT", L"USEPEN"), L"7");
    EXPECT_EQ(PlotRoadIni(L"FILE", L"FILENAME"), L"SHEET");
    EXPECT_EQ(PlotRoadIni(L"FILE", L"EXT"), L"HGL");
    EXPECT_EQ(PlotRoadIni(L"FILE", L"KETA_AWASE"), L"1");
    EXPECT_EQ(PlotRoadIni(L"COM", L"BAUDRATE"), L"?");  // cancelled: nothing written
    EXPECT_EQ(PlotRoadIni(L"NETWORK", L"HOSTNAME"), L"plotter.example");
    EXPECT_EQ(PlotRoadIni(L"NETWORK", L"PRINTERNAME"), L"HP");
    // Without the plotter program: the copy stays, the drawing settings are
    // not written.
    EXPECT_EQ(PlotRoadIni(L"CONCOM", L"DISP"), L"?");
    EXPECT_GT(PlotRoadPrintDate(drawing, 1), 0);
    EXPECT_GT(PlotRoadPrintDate(drawing, 2), 0);
    EXPECT_EQ(PlotRoadPrintDate(drawing, 3), 0);
    // The shown page's record carries the date too.
    CDataContainer* shown = ActiveView()->GetDocument()->GetPageData(1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_PageInfo.m_tmPrint, PlotRoadPrintDate(drawing, 1));
    const auto copies = PlotRoadDrawingCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(copies[0]), std::filesystem::file_size(dir.Native("plant.pdn")));
    auto side = copies[0];
    EXPECT_TRUE(std::filesystem::exists(side.replace_extension(".SRC")));
    EXPECT_NE(ActiveView()->GetDocument()->m_File.m_hFile, CFile::hFileNull);

    // With the plotter program: the drawing settings and the command line.
    const std::string plot = home.Native("plot.exe");
    std::ofstream(plot) << "#!/bin/sh\n";
    ::chmod(plot.c_str(), 0755);
    user.OnDialog(CPlotoutDialog::IDD, [](CDialogDriver& d) {
        EXPECT_EQ(d.Selection(1853), 8);
        d.Click(1804);
        d.Click(IDOK);
    });
    CString line;
    auto* doc = dynamic_cast<CLentraxDoc*>(ActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(KvPlotterOutput(*doc, &line));
    EXPECT_NE(PlotRoadIni(L"CONCOM", L"DISP"), L"?");
    EXPECT_NE(PlotRoadIni(L"V40", L"ZEROSUPRES_ETC"), L"?");
    EXPECT_NE(PlotRoadIni(L"PATH", L"ATC"), L"?");
    const std::vector<CString> args = KvSplitCommandLine(line.GetString());
    ASSERT_EQ(args.size(), 6u) << CStringA(line).GetString();
    EXPECT_EQ(CStringA(args[0]).GetString(), plot);
    // The system's unique names keep three letters of the prefix.
    EXPECT_EQ(CString(PathFindFileName(args[1].GetString())).Left(3), L"~UP");
    EXPECT_EQ(args[2], L"1-3");
    EXPECT_EQ(args[5], L"1");
    for (const auto& copy : PlotRoadCopies())
        std::filesystem::remove(copy);
}
