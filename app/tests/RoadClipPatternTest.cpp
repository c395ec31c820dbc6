// Clipping, symbol layer extraction, the range pick commands and the pattern
// files in the started program: Clipping chosen from the Commands menu cuts
// a page line, by a box or by a circle; a selection registered as a pattern from its context menu is
// listed, previewed and pasted again from Edit > Paste Pattern File.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "view/ViewClipboard.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CommCtrl.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "tools/PDCutoff.h"
#include "tools/PDRangePick.h"
#include "tools/PatternLoadDialog.h"
#include "tools/PatternSave2Dialog.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

class AppRoadClipPattern : public KvRoadTest {};

struct KvClipRoadRun {
    CLentraxApp app;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;

    ~KvClipRoadRun()
    {
        CPDFuncManager::SetCommandSelection(FALSE);
        CPDFuncManager::Reset();
    }

    bool Start(const CString& path)
    {
        app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        if (!app.InitInstance())
            return false;
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        // The drawing commands run where command selection is on.
        CPDFuncManager::SetCommandSelection(TRUE);
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr && page != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    // The page's lines at the height, as (start x, end x), left to right.
    std::vector<std::pair<double, double>> LinesAt(double y) const
    {
        std::vector<std::pair<double, double>> out;
        CEntity* previous = nullptr;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (e->m_nType == ENTITY_LINE && previous != nullptr && previous->m_nType == ENTITY_MOVEPEN) {
                const CDoublePoint a = previous->GetFirstPoint(), b = static_cast<CLine*>(e)->m_Point;
                if (std::fabs(a.y - y) < 1e-6 && std::fabs(b.y - y) < 1e-6)
                    out.emplace_back(std::min(a.x, b.x), std::max(a.x, b.x));
            }
            previous = e;
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // How many level lines lie between the two heights.
    size_t LevelLinesBetween(double y1, double y2) const
    {
        size_t n = 0;
        CEntity* previous = nullptr;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (e->m_nType == ENTITY_LINE && previous != nullptr && previous->m_nType == ENTITY_MOVEPEN) {
                const CDoublePoint a = previous->GetFirstPoint(), b = static_cast<CLine*>(e)->m_Point;
                if (std::fabs(a.y - b.y) < 1e-6 && a.y >= y1 && a.y <= y2)
                    ++n;
            }
            previous = e;
        }
        return n;
    }
    void Pause() const
    {
        CScriptedUser::Pump();
        KvWaitUntilTheViewTakesClicks();
        CScriptedUser::Pump();
    }
};

bool ClickRow(CPatternListDialog& dialog, const wchar_t* name)
{
    CListCtrlEx& list = dialog.List();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemText(row, 0).CompareNoCase(name) != 0)
            continue;
        list.SelectItem(row);
        NMHDR nm{list.m_hWnd, static_cast<UINT_PTR>(CPatternListDialog::IDC_PATTERN_LIST), NM_CLICK};
        dialog.SendMessage(WM_NOTIFY, CPatternListDialog::IDC_PATTERN_LIST, reinterpret_cast<LPARAM>(&nm));
        CScriptedUser::Pump();
        return true;
    }
    return false;
}

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadClipPattern);

TEST_P(AppRoadClipPattern, ClippingFromTheCommandsMenuCutsThePageLine)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "clip.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvClipRoadRun run;
    ASSERT_TRUE(run.Start(path));
    const CProgramSettings::Cutoff saved = TheProgramSettings().cutoff;
    TheProgramSettings().cutoff = CProgramSettings::Cutoff();
    ASSERT_EQ(run.LinesAt(300).size(), 1u);
    CScriptedMouse mouse(run.view);

    // The marker line of page 1 runs from (300, 300) to (900, 300).
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33353));
    run.Pause();
    ASSERT_NE(dynamic_cast<CPDCutoff*>(CPDFuncManager::GetCurrentTool()), nullptr);
    mouse.Click(run.Client(CDoublePoint(500, 200)));
    run.Pause();
    mouse.Move(run.Client(CDoublePoint(700, 400)));
    mouse.Click(run.Client(CDoublePoint(700, 400)));
    run.Pause();
    const auto pieces = run.LinesAt(300);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].first, 300, 1e-6);
    EXPECT_NEAR(pieces[0].second, 500, 60.0);  // the clicks snap to the grid
    EXPECT_NEAR(pieces[1].first, 700, 60.0);
    EXPECT_NEAR(pieces[1].second, 900, 1e-6);

    // Copy and paste at once: the cut part follows the mouse and lands
    // where the user clicks, the page's own pieces staying as they were.
    TheProgramSettings().cutoff.copy = 1;
    TheProgramSettings().cutoff.restore = 1;
    TheProgramSettings().cutoff.paste = 1;
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33353));
    run.Pause();
    mouse.Click(run.Client(CDoublePoint(200, 250)));
    run.Pause();
    mouse.Move(run.Client(CDoublePoint(400, 350)));
    mouse.Click(run.Client(CDoublePoint(400, 350)));
    run.Pause();
    EXPECT_EQ(run.LinesAt(300).size(), 2u);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5) << "the paste follows the clipping";
    mouse.Move(run.Client(CDoublePoint(1400, 1950)));
    mouse.Click(run.Client(CDoublePoint(1400, 1950)));
    run.Pause();
    EXPECT_EQ(run.LevelLinesBetween(1850, 2050), 1u) << "the clipped part pasted once near the click";

    TheProgramSettings().cutoff = saved;
    Shutdown(run.app);
}

TEST_P(AppRoadClipPattern, ClippingByACircleCutsThePageLineWhereTheCircleCrossesIt)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "circle.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvClipRoadRun run;
    ASSERT_TRUE(run.Start(path));
    const CProgramSettings::Cutoff saved = TheProgramSettings().cutoff;
    TheProgramSettings().cutoff = CProgramSettings::Cutoff();
    TheProgramSettings().cutoff.method = 1;
    ASSERT_EQ(run.LinesAt(300).size(), 1u);
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(500, 300)));
    CScriptedMouse mouse(run.view);

    // The two clicks are a diameter: the circle about (500, 300) of radius
    // 100 crosses the marker line (300, 300)-(900, 300) at 400 and 600.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33353));
    run.Pause();
    ASSERT_NE(dynamic_cast<CPDCutoff*>(CPDFuncManager::GetCurrentTool()), nullptr);
    mouse.Click(run.Client(CDoublePoint(400, 300)));
    run.Pause();
    mouse.Move(run.Client(CDoublePoint(600, 300)));
    mouse.Click(run.Client(CDoublePoint(600, 300)));
    run.Pause();
    const auto pieces = run.LinesAt(300);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].first, 300, 1e-6);
    EXPECT_NEAR(pieces[0].second, 400, 60.0);
    EXPECT_NEAR(pieces[1].first, 600, 60.0);
    EXPECT_NEAR(pieces[1].second, 900, 1e-6);
    KvRoadScreenshot(run.view, "clip-circle.png");
    EXPECT_FALSE(KvRoadInkAt(run.view, CDoublePoint(500, 300))) << "the inside of the circle is gone";
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(320, 300)));
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(880, 300)));

    TheProgramSettings().cutoff = saved;
    Shutdown(run.app);
}

TEST_P(AppRoadClipPattern, APatternIsRegisteredListedPreviewedAndPastedAgain)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "pattern.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvClipRoadRun run;
    ASSERT_TRUE(run.Start(path));
    // The select command picks the line, as without command selection.
    CPDFuncManager::SetCommandSelection(FALSE);
    const CString savedFolder = TheAppSettingValues().pathPattern;
    const CString folder(dir.path.c_str());
    TheAppSettingValues().pathPattern = folder;
    CScriptedMouse mouse(run.view);

    // Select the marker line and register it from the selection's menu.
    mouse.Click(run.Client(CDoublePoint(600, 300)));
    run.Pause();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    CScriptedUser user;
    user.OnDialog(CPatternSave2Dialog::IDD, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Text(CPatternListDialog::IDC_PATTERN_LOCATION), folder);
        d.SetText(CPatternSave2Dialog::IDC_PATTERN_FILE_NAME, L"marker");
        d.SetText(CPatternSave2Dialog::IDC_PATTERN_DESCRIPTION, L"Marker line");
        d.Click(IDOK);
    });
    // The selection's context menu item, as the menu sends it.
    run.view->SendMessage(WM_COMMAND, 33343, 0);
    run.Pause();
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{CPatternSave2Dialog::IDD});
    const std::string written = dir.Native("marker.PFW");
    ASSERT_TRUE(std::filesystem::exists(written));
    {
        std::ifstream in(written, std::ios::binary);
        char tag[6] = {};
        in.read(tag, 6);
        EXPECT_EQ(std::string(tag, 4), "#PTW");
        EXPECT_EQ(tag[4], 1);
    }

    // A copy taken on a page drawn at 1/10 first: the pattern's paste keeps
    // its scale, so Paste to Absolute Position stays open on that page.
    run.view->m_pPage->m_PageInfo.m_strScale = L"1/10";
    mouse.Click(run.Client(CDoublePoint(600, 300)));
    run.Pause();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), ID_VIEW_EDIT_COPY));
    run.Pause();
    CPDFuncManager::Cancel();
    run.Pause();

    // Paste it again from the Edit menu: listed, previewed, placed at a click.
    user.OnDialog(CPatternLoadDialog::IDD, [&](CDialogDriver& d) {
        auto& dialog = *static_cast<CPatternLoadDialog*>(d.Dialog());
        ASSERT_EQ(dialog.List().GetItemCount(), 1);
        EXPECT_EQ(dialog.List().GetItemText(0, 1), L"Marker line");
        ASSERT_TRUE(ClickRow(dialog, L"marker"));
        ASSERT_NE(dialog.Preview(), nullptr);
        EXPECT_EQ(dialog.Preview()->Entities().GetCount(), 2);
        // The folder button shows the folder icon.
        EXPECT_NE(d.Dialog()->GetDlgItem(CPatternListDialog::IDC_PATTERN_OPEN_FOLDER)
                      ->SendMessage(BM_GETIMAGE, IMAGE_ICON, 0),
                  0);
        CScriptedUser::Pump();
        if (const char* shots = std::getenv("KV_SCREENSHOTS")) {
            const std::string picture = std::string(shots) + "/pattern-paste-" +
                                        std::to_string(GetParam()) + ".png";
            KvScriptedWindowPicture(d.Dialog()->GetSafeHwnd(), picture.c_str());
        }
        d.Click(IDOK);
    });
    const size_t levelBefore = run.LevelLinesBetween(-1e9, 1e9);
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33344));
    run.Pause();
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5);
    mouse.Move(run.Client(CDoublePoint(600, 1500)));
    mouse.Click(run.Client(CDoublePoint(600, 1500)));
    run.Pause();
    EXPECT_EQ(run.LevelLinesBetween(-1e9, 1e9), levelBefore + 1) << "the pattern's line placed once";
    EXPECT_EQ(run.LinesAt(300).size(), 1u) << "the registered line stays where it was";
    CPDFuncManager::Cancel();
    run.Pause();
    // Paste to Absolute Position puts the pattern's line where it was drawn.
    EXPECT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33329));
    run.Pause();
    EXPECT_EQ(run.LinesAt(300).size(), 2u);
    CPDFuncManager::Cancel();
    run.Pause();

    // A damaged pattern is listed by its beginning, and its paste says which
    // file could not be read.
    {
        std::ifstream in(written, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 640u);
        bytes.resize(640);
        std::ofstream(dir.Native("broken.PFW"), std::ios::binary).write(bytes.data(), 640);
    }
    user.OnDialog(CPatternLoadDialog::IDD, [&](CDialogDriver& d) {
        auto& dialog = *static_cast<CPatternLoadDialog*>(d.Dialog());
        ASSERT_EQ(dialog.List().GetItemCount(), 2);
        ASSERT_TRUE(ClickRow(dialog, L"broken"));
        EXPECT_EQ(dialog.Preview()->Entities().GetCount(), 0);
        d.Click(IDOK);
    });
    user.ClearMessageBoxes();
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33344));
    run.Pause();
    EXPECT_NE(CPDFuncManager::GetInterruptType(), 5);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"broken.PFW"), -1);

    // A registration that cannot be written says so with the path.
    mouse.Click(run.Client(CDoublePoint(600, 300)));
    run.Pause();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    const CString missing = folder + L"\\no such folder";
    user.OnDialog(CPatternSave2Dialog::IDD, [&](CDialogDriver& d) {
        d.SetText(CPatternListDialog::IDC_PATTERN_LOCATION, missing);
        d.SetText(CPatternSave2Dialog::IDC_PATTERN_FILE_NAME, L"lost");
        d.Click(IDOK);
    });
    user.ClearMessageBoxes();
    run.view->SendMessage(WM_COMMAND, 33343, 0);
    run.Pause();
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"lost.PFW"), -1);

    TheAppSettingValues().pathPattern = savedFolder;
    Shutdown(run.app);
}

TEST_P(AppRoadClipPattern, TheRangePickAndLayerExtractionCommandsStartFromTheMenu)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "pick.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvClipRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CScriptedMouse mouse(run.view);
    const INT_PTR before = run.page->m_pList->GetCount();

    // The page holds no symbols or parts list: a click starts a range, the
    // range finds nothing, nothing is selected and nothing changes. The
    // status bar asks for a pick or a range, then for the diagonal point.
    // Each prompt is the command's string as the program's table holds it in
    // the language it runs in, shown whole after the command's name.
    struct Pick {
        UINT command;
        UINT prompt;
        const wchar_t* name[2];  // English, Japanese
    };
    const Pick picks[] = {
        {33596, 24932, {L"Parts Layout", L"部品配置"}},
        {33607, 24953, {L"Panel Wires", L"盤内配線"}},
        {33619, 24968, {L"Batch Alteration for External Device Name", L"外部機器名の一括変更"}},
    };
    const bool english = GetParam() == 2;
    for (const Pick& pick : picks) {
        const UINT command = pick.command;
        const CString name = CString(L"[ ") + pick.name[english ? 0 : 1] + L" ] ";
        CString prompt;
        ASSERT_TRUE(prompt.LoadString(pick.prompt)) << pick.prompt;
        EXPECT_NE(prompt.Find(english ? L"starting point of the range" : L"範囲の始点"), -1) << pick.prompt;
        ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), command));
        run.Pause();
        ASSERT_NE(dynamic_cast<CPDRangePick*>(CPDFuncManager::GetCurrentTool()), nullptr) << command;
        EXPECT_EQ(run.frame->StatusBar().GetPaneText(0), name + prompt) << command;
        mouse.Click(run.Client(CDoublePoint(500, 200)));
        run.Pause();
        EXPECT_EQ(CPDFuncManager::GetPointCount(), 1) << command;
        EXPECT_EQ(run.frame->StatusBar().GetPaneText(0),
                  name + (english ? L"Specify a diagonal point." : L"対角点を指定してください。"))
            << command;
        mouse.Move(run.Client(CDoublePoint(1000, 600)));
        mouse.Click(run.Client(CDoublePoint(1000, 600)));
        run.Pause();
        EXPECT_EQ(CPDFuncManager::GetPointCount(), 0) << command;
        EXPECT_EQ(CPDFuncManager::CanDecide(), 0) << command;
    }

    // Extract Specified Layer in Symbol: without a symbol under the click
    // the command stays at its pick.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33352));
    run.Pause();
    ASSERT_NE(CPDFuncManager::GetCurrentTool(), nullptr);
    mouse.Click(run.Client(CDoublePoint(600, 300)));
    run.Pause();
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 0);
    EXPECT_EQ(run.page->m_pList->GetCount(), before);
    Shutdown(run.app);
}
