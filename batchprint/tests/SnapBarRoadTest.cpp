// KVPTR's snap buttons through the started program: with the snap bar
// hidden they stand at the status bar's right end, the value input strip
// and the text combo beside them; a click switches a mode, its picture
// and its tip; showing the snap bar takes them onto it and the strip back
// to the bar's right end.
#include "batchprint/BatchMainFrame.h"
#include "batchprint/BatchRun.h"
#include "batchprint/tests/BatchTestSupport.h"

#include "controls/SnapBar.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/SnapModes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr COLORREF kOnInk = RGB(0, 0, 176);
constexpr COLORREF kOffInk = RGB(128, 128, 128);

struct SnapBarRoad : ::testing::TestWithParam<LANGID> {
    KvScratchFolder home;
    KvScratchFolder temp;
    std::string oldHome;
    LANGID languageBefore = 0;
    CWinApp app{L"KVPTR"};
    CProgramSettings settingsBefore = TheProgramSettings();
    std::unique_ptr<CBatchRun> run;
    CBatchMainFrame* frame = nullptr;

    void SetUp() override
    {
        KvSetApplicationModule(L"KVPTR");
        languageBefore = KvResourceLanguage();
        KvSetResourceLanguage(GetParam());
        if (const char* h = std::getenv("KORVANE_HOME"))
            oldHome = h;
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        TheProgramSettings().detect.cross = 1;
        TheProgramSettings().detect.cgridOnly = 0;
        CBatchSnapControls::s_nSnapBarShown = 1;
        const CString drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
        run = std::make_unique<CBatchRun>();
        CString line;
        line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"1\" 1.000000 0 0 0 0 1 0 0 0", drawing.GetString());
        ASSERT_TRUE(run->Start(line));
        frame = dynamic_cast<CBatchMainFrame*>(AfxGetMainWnd());
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1000, 800);
        frame->ShowWindow(SW_SHOW);
        Settle();
    }
    void TearDown() override
    {
        run.reset();
        TheProgramSettings() = settingsBefore;
        CBatchSnapControls::s_nSnapBarShown = 1;
        setenv("KORVANE_HOME", oldHome.c_str(), 1);
        KvSetResourceLanguage(languageBefore);
        KvSetApplicationModule(nullptr);
    }

    static void Settle()
    {
        KvPumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        KvPumpPendingMessages();
    }

    // A child's rectangle in its parent's client coordinates.
    static CRect InParent(CWnd* child)
    {
        CRect r;
        child->GetWindowRect(&r);
        child->GetParent()->ScreenToClient(&r);
        return r;
    }

    // How many pixels of a part of a window have the colour.
    static int Count(CWnd* window, const CRect& part, COLORREF colour)
    {
        std::vector<COLORREF> pixels;
        int width = 0, height = 0;
        if (!KvScriptedWindowPixels(window->GetSafeHwnd(), pixels, width, height))
            return -1;
        int n = 0;
        for (int y = std::max(0, static_cast<int>(part.top)); y < std::min(height, static_cast<int>(part.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(part.left)); x < std::min(width, static_cast<int>(part.right)); ++x)
                n += pixels[static_cast<size_t>(y) * width + x] == colour ? 1 : 0;
        return n;
    }

    CString Text(UINT id) const
    {
        CString s;
        s.LoadString(id);
        return s;
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Languages, SnapBarRoad, ::testing::Values(LANGID{1041}, LANGID{1033}),
                         [](const ::testing::TestParamInfo<LANGID>& info) {
                             return std::string(info.param == 1033 ? "English" : "Japanese");
                         });

TEST_P(SnapBarRoad, TheButtonsStandInTheStatusBarSwitchTheModesAndFollowTheSnapBar)
{
    const bool english = GetParam() == 1033;
    CBatchStatusBar& status = frame->TextStatusBar();
    CBatchSnapControls& snap = frame->SnapControls();
    CButton* cross = snap.Button(32889);
    CButton* decide = snap.Button(CBatchSnapControls::kDecideButton);
    ASSERT_NE(cross, nullptr);
    ASSERT_NE(decide, nullptr);

    // The snap bar stays hidden after the start: the first timer ticks put
    // the fourteen buttons and four separators into the status bar.
    EXPECT_FALSE(frame->SnapBar().IsWindowVisible());
    EXPECT_EQ(CBatchSnapControls::s_nSnapBarShown, 0);
    for (const KvSnapModeSpec& spec : CSnapModes::kSpecs)
        EXPECT_EQ(snap.Button(spec.button)->GetParent(), &status) << spec.button;
    EXPECT_EQ(decide->GetParent(), &status);
    // Each separator is a line in the button shadow colour down its left
    // edge, on white.
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (int k = 0; k < CBatchSnapControls::kSeparatorCount; ++k) {
        EXPECT_EQ(snap.Separator(k)->GetParent(), &status);
        const CRect line = InParent(snap.Separator(k));
        EXPECT_EQ(line.Width(), 2) << k;
        EXPECT_EQ(Count(&status, CRect(line.left, line.top, line.left + 1, line.bottom), shadow), line.Height()) << k;
        EXPECT_EQ(Count(&status, CRect(line.left + 1, line.top, line.right, line.bottom), RGB(255, 255, 255)),
                  line.Height())
            << k;
    }

    // The row ends at the bar's right end in the snap bar's order: the
    // decide button first, automatic tracking last; the strip and the combo
    // stand 322 and 502 pixels left of it.
    CRect client;
    status.GetClientRect(&client);
    const CRect last = InParent(snap.Button(32901));
    const CRect first = InParent(decide);
    EXPECT_EQ(last.right, client.right - 2);
    EXPECT_EQ(first.Width(), 16);
    EXPECT_LT(first.left, InParent(snap.Button(33288)).left);
    EXPECT_LT(InParent(cross).left, last.left);
    EXPECT_EQ(InParent(&status.m_wndInput).left, first.left - 322);
    EXPECT_EQ(InParent(&status.m_wndMainText).left, first.left - 502);

    // Intersection detection starts on: the bar shows its on picture and
    // the tip says so.
    const CRect crossBox = InParent(cross);
    EXPECT_GT(Count(&status, crossBox, kOnInk), 4);
    EXPECT_EQ(snap.TipOf(32889), english ? CString(L"Intersection Detection ON") : CString(L"交点検出 ON"));
    EXPECT_EQ(Text(24103), snap.TipOf(32889));
    EXPECT_EQ(snap.TipOf(33728), english ? CString(L"Limited grid circuit OFF") : CString(L"回路グリッド限定 OFF"));
    EXPECT_EQ(snap.TipOf(CBatchSnapControls::kDecideButton), english ? CString(L"Decide") : CString(L"確定"));

    // A click switches it off: flag, picture and tip follow.
    CScriptedMouse mouse(cross);
    mouse.Click(CPoint(8, 8));
    Settle();
    EXPECT_EQ(TheProgramSettings().detect.cross, 0);
    EXPECT_EQ(Count(&status, crossBox, kOnInk), 0);
    EXPECT_GT(Count(&status, crossBox, kOffInk), 4);
    EXPECT_EQ(snap.TipOf(32889), english ? CString(L"Intersection Detection OFF") : CString(L"交点検出 OFF"));
    mouse.Click(CPoint(8, 8));
    Settle();
    EXPECT_EQ(TheProgramSettings().detect.cross, 1);
    EXPECT_GT(Count(&status, crossBox, kOnInk), 4);

    // The centre point goes on with one click and shows the detection
    // buttons off while it is on.
    CScriptedMouse centre(snap.Button(32895));
    centre.Click(CPoint(8, 8));
    Settle();
    EXPECT_EQ(snap.TipOf(32895), english ? CString(L"Center Point Detection ON") : CString(L"中心点検出 ON"));
    EXPECT_EQ(Count(&status, crossBox, kOnInk), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    centre.Click(CPoint(8, 8));
    Settle();
    EXPECT_GT(Count(&status, crossBox, kOnInk), 4);

    // Shown, the snap bar takes the buttons in one row; the strip goes back
    // to the status bar's right end.
    frame->ShowControlBar(&frame->SnapBar(), TRUE, FALSE);
    Settle();
    EXPECT_EQ(CBatchSnapControls::s_nSnapBarShown, 1);
    EXPECT_EQ(cross->GetParent(), &frame->SnapBar());
    EXPECT_EQ(InParent(decide).left, 5);
    EXPECT_EQ(InParent(decide).top, 5);
    EXPECT_GT(Count(&frame->SnapBar(), InParent(cross), kOnInk), 4);
    CRect bar;
    status.GetWindowRect(&bar);
    EXPECT_EQ(InParent(&status.m_wndInput).left, bar.Width() - 335);
    EXPECT_EQ(InParent(&status.m_wndMainText).left, bar.Width() - 515);

    // Hidden again, they return to the status bar.
    frame->ShowControlBar(&frame->SnapBar(), FALSE, FALSE);
    Settle();
    EXPECT_EQ(CBatchSnapControls::s_nSnapBarShown, 0);
    EXPECT_EQ(cross->GetParent(), &status);
    EXPECT_GT(Count(&status, InParent(cross), kOnInk), 4);
}
