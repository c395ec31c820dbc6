// The flat tool bar: where its images and separators go, which buttons hot
// tracking repaints, and how a bar on a frame paints checked, hot and
// disabled buttons.

#include "controls/ToolBarEx.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A frame to dock the bar on, gone with the test.
struct BarsHostFrame {
    CFrameWnd* frame = new CFrameWnd;
    BarsHostFrame()
    {
        frame->Create(nullptr, L"Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
        frame->EnableDocking(CBRS_ALIGN_ANY);
    }
    ~BarsHostFrame()
    {
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }
};

}  // namespace

TEST(FlatToolBar, ImageOffsetCentresOrSitsUnderTheTopBorderWithTexts)
{
    struct Case {
        CSize button, image;
        BOOL texts;
        int top;
        CPoint expected;
    } cases[] = {
        {{23, 22}, {16, 15}, FALSE, 2, {3, 3}},
        {{24, 23}, {24, 23}, FALSE, 2, {0, 0}},
        {{40, 36}, {16, 15}, TRUE, 2, {12, 2}},
        {{30, 30}, {16, 16}, FALSE, 5, {7, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CToolBarEx::ImageOffsetFor(c.button, c.image, c.texts, c.top), c.expected)
            << c.button.cx << "x" << c.button.cy;
}

TEST(FlatToolBar, SeparatorsAndGripperStrips)
{
    // A horizontal bar's separator: 2 pixels in the middle of the slot.
    EXPECT_EQ(CToolBarEx::EtchedSeparatorRect(CRect(30, 2, 38, 24), TRUE, 23), CRect(33, 2, 35, 24));
    // A vertical bar's: a button wide, 2 high, around (2 x bottom - 5) / 2.
    EXPECT_EQ(CToolBarEx::EtchedSeparatorRect(CRect(2, 40, 10, 48), FALSE, 23), CRect(2, 44, 25, 46));
    EXPECT_FALSE(CToolBarEx::HoldsControl(CRect(0, 0, 8, 22)));
    EXPECT_TRUE(CToolBarEx::HoldsControl(CRect(0, 0, 9, 22)));

    CRect first, second;
    CToolBarEx::GripperStrips(CRect(100, 50, 300, 80), TRUE, first, second);
    EXPECT_EQ(first, CRect(4, 4, 7, 26));
    EXPECT_EQ(second, CRect(7, 4, 10, 26));
    CToolBarEx::GripperStrips(CRect(0, 0, 30, 200), FALSE, first, second);
    EXPECT_EQ(first, CRect(4, 4, 26, 7));
    EXPECT_EQ(second, CRect(4, 7, 26, 10));
}

TEST(FlatToolBar, HotTrackingRepaintsOnlyTheButtonsThatChange)
{
    std::vector<CToolBarEx::HotButton> buttons(5);
    for (int i = 0; i < 5; ++i)
        buttons[static_cast<size_t>(i)].rect = CRect(i * 23, 0, i * 23 + 23, 22);
    buttons[2].separator = TRUE;
    buttons[4].enabled = FALSE;

    struct Step {
        CPoint at;
        int hot;
        std::vector<int> repaint;
    } steps[] = {
        {{5, 5}, 0, {0}},          // onto the first button
        {{10, 5}, 0, {}},          // moving on it changes nothing
        {{30, 5}, 1, {0, 1}},      // to the next: exactly those two
        {{50, 5}, -1, {1}},        // a separator is never hot
        {{100, 5}, -1, {}},        // nor a disabled button
        {{200, 200}, -1, {}},      // outside
    };
    int hot = -1;
    for (const Step& s : steps) {
        std::vector<int> repaint;
        hot = CToolBarEx::TrackHot(buttons, hot, s.at, repaint);
        EXPECT_EQ(hot, s.hot) << s.at.x;
        EXPECT_EQ(repaint, s.repaint) << s.at.x;
    }
}

TEST(FlatToolBar, FlatPaintShowsCheckedHotAndDisabledButtons)
{
    CWinApp app(L"KvFlatTest");
    KvSetApplicationModule(L"KorvaneG");
    BarsHostFrame host;
    CToolBarEx bar;
    ASSERT_TRUE(bar.Create(host.frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 33069));
    ASSERT_TRUE(bar.LoadToolBar(777));
    host.frame->RecalcLayout();
    EXPECT_EQ(bar.GetImageOffset(), CPoint(3, 3));
    // The button size message moves the image.
    bar.GetToolBarCtrl().SetButtonSize(CSize(27, 25));
    EXPECT_EQ(bar.GetImageOffset(), CPoint(5, 5));
    bar.GetToolBarCtrl().SetButtonSize(CSize(23, 22));

    // Moving over the first button makes it hot and starts the timer.
    CRect first, second;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(1, &second);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first.left + 3, first.top + 3));
    EXPECT_EQ(bar.GetHotItem(), 0);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.left + 3, second.top + 3));
    EXPECT_EQ(bar.GetHotItem(), 1);

    // A checked button draws on the light background; a disabled one
    // keeps no frame of its own.
    bar.GetToolBarCtrl().CheckButton(57601, TRUE);
    bar.GetToolBarCtrl().EnableButton(57603, FALSE);
    bar.Invalidate();
    bar.UpdateWindow();
    CClientDC dc(&bar);
    const COLORREF checked = dc.GetPixel(second.left + 2, second.top + 2);
    EXPECT_EQ(checked, bar.GetCheckedBackground());
    CRect third;
    bar.GetItemRect(2, &third);
    EXPECT_EQ(dc.GetPixel(third.left, third.top), ::GetSysColor(COLOR_BTNFACE));
    KvSetApplicationModule(nullptr);
}

TEST(FlatToolBar, LeavingTheBarClearsTheHotButtonAtTheNextTick)
{
    CWinApp app(L"KvFlatTest");
    KvSetApplicationModule(L"KorvaneG");
    BarsHostFrame host;
    CToolBarEx bar;
    ASSERT_TRUE(bar.Create(host.frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 33069));
    ASSERT_TRUE(bar.LoadToolBar(777));
    host.frame->RecalcLayout();
    CRect first;
    bar.GetItemRect(0, &first);
    CPoint inside = first.CenterPoint();
    bar.ClientToScreen(&inside);
    ASSERT_TRUE(::SetCursorPos(inside.x, inside.y));
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first.left + 3, first.top + 3));
    ASSERT_EQ(bar.GetHotItem(), 0);
    // Still over the bar: the tick keeps it.
    bar.SendMessage(WM_TIMER, CToolBarEx::kHotTimer);
    EXPECT_EQ(bar.GetHotItem(), 0);
    CRect window;
    bar.GetWindowRect(&window);
    ::SetCursorPos(window.right + 50, window.bottom + 50);
    bar.SendMessage(WM_TIMER, CToolBarEx::kHotTimer);
    EXPECT_EQ(bar.GetHotItem(), -1);
    KvSetApplicationModule(nullptr);
}
