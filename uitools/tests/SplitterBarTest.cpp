// The splitter bar between two panes, and the shortening path display.
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/win/Static.h"
#include "uitools/SplitterBar.h"
#include "uitools/StaticPathDisp.h"
#include "uitools/tests/UiHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how a splitter bar lays out and resizes two panes, and how a path control shortens text
// too long for its width. The fixture creates a host, two panes and a bar, and calls SetPanes last
// because that call places the bar and panes from windows created before it. The drag test feeds
// scripted mouse input to the bar, then reads window rectangles in host coordinates and counts the
// messages the host heard. On teardown the children are destroyed before their host. The path test
// draws into a recording DC and examines the text that arrived there.
struct Panes {
    CUiHost host;
    CStatic left;
    CStatic right;
    CSplitterBar bar;
    int f = ::GetSystemMetrics(SM_CYFRAME);
    int b = ::GetSystemMetrics(SM_CYBORDER);
    Panes()
    {
        EXPECT_TRUE(host.CreateHost(400, 300));
        EXPECT_TRUE(left.Create(L"L", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 200), &host, 1));
        EXPECT_TRUE(right.Create(L"R", WS_CHILD | WS_VISIBLE, CRect(104, 0, 300, 200), &host, 2));
        EXPECT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(100, 0, 104, 200), &host, 3));
        bar.SetPanes(&left, &right);
    }
    ~Panes()
    {
        bar.DestroyWindow();
        left.DestroyWindow();
        right.DestroyWindow();
        host.DestroyWindow();
    }
    CRect InHost(CWnd& w)
    {
        CRect r;
        w.GetWindowRect(&r);
        host.ScreenToClient(&r);
        return r;
    }
};

TEST(SplitterBar, SitsOnTheLeftPaneEdgeAndTakesItsLimits)
{
    Panes p;
    const CRect bar = p.InHost(p.bar);
    // The bar is created at 100 to 104, but SetPanes centres it on the left pane's edge at 100 and
    // sizes it from the frame metric. Both halves round down, so an odd f gives a bar one pixel
    // narrower than f.
    EXPECT_EQ(bar.left, 100 - p.f / 2);
    EXPECT_EQ(bar.right, 100 + p.f / 2);
    EXPECT_EQ(p.bar.GetMinimum(), p.f);
    EXPECT_EQ(p.bar.GetMaximum(), 300 - bar.Width() - p.f);
    EXPECT_EQ(p.InHost(p.left).right, bar.left + p.b);
    EXPECT_EQ(p.InHost(p.right).left, bar.right - p.b);
}

TEST(SplitterBar, ADropIsClampedToTheLimitsAndMovesBothPanes)
{
    struct Case {
        int dropAt;  // host x of the pointer at the drop
        bool clampLow;
        bool clampHigh;
    };
    for (const Case c : {Case{150, false, false}, Case{-50, true, false}, Case{390, false, true}}) {
        Panes p;
        const CRect start = p.InHost(p.bar);
        CScriptedMouse mouse(&p.bar);
        const CPoint grab(1, 50);
        mouse.Down(grab);
        EXPECT_TRUE(p.bar.IsDragging());
        // The point is relative to the bar, so subtracting start.left puts the pointer at dropAt
        // in the host. In the unclamped case the bar's left edge must land on dropAt itself: the
        // grab offset of 1 is not subtracted.
        mouse.Move(CPoint(c.dropAt - start.left, 50));
        mouse.Up(CPoint(c.dropAt - start.left, 50));
        Pump();
        EXPECT_FALSE(p.bar.IsDragging());
        const int expected = c.clampLow ? p.bar.GetMinimum() : c.clampHigh ? p.bar.GetMaximum() : c.dropAt;
        const CRect bar = p.InHost(p.bar);
        EXPECT_EQ(bar.left, expected) << c.dropAt;
        EXPECT_EQ(bar.Width(), start.Width());
        EXPECT_EQ(p.InHost(p.left).right, bar.left + p.b);
        EXPECT_EQ(p.InHost(p.right).left, bar.right - p.b);
        EXPECT_EQ(p.InHost(p.right).right, 300);
        EXPECT_EQ(p.host.CountHeard(CSplitterBar::kDropped), 1);
    }
}

class PathDisp : public CStaticPathDisp {
public:
    using CStaticPathDisp::CStaticPathDisp;
    // Joins the text of the nested calls in recorded order, so a line drawn in several pieces
    // comes back as one string.
    std::wstring Drawn()
    {
        CRecordingDC dc;
        DrawPathText(&dc);
        std::wstring text;
        for (const GdiCall& call : dc.GetCalls(true))
            if (call.nested && !call.text.empty())
                text += call.text;
        return text;
    }
};

TEST(StaticPathDisp, ShortensAPathInTheMiddleAndOtherTextAtTheEnd)
{
    CUiHost host;
    ASSERT_TRUE(host.CreateHost());
    PathDisp disp;
    ASSERT_TRUE(disp.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 20), &host, 4));
    const wchar_t* path = L"C:\\Projects\\Factory line one\\Electrical\\Cabinets\\Panel drawings\\main.zmn";
    disp.SetWindowText(path);

    disp.SetPath(TRUE);
    const std::wstring middle = disp.Drawn();
    ASSERT_NE(middle.find(L"..."), std::wstring::npos) << std::string(middle.begin(), middle.end());
    EXPECT_EQ(middle.substr(middle.size() - 8), L"main.zmn");
    EXPECT_EQ(middle.substr(0, 3), L"C:\\");

    disp.SetPath(FALSE);
    const std::wstring end = disp.Drawn();
    // Stops the test on a shorter result, because size() - 3 below is unsigned and would wrap
    // round.
    ASSERT_GE(end.size(), 3u);
    EXPECT_EQ(end.substr(end.size() - 3), L"...");
    EXPECT_EQ(end.substr(0, 11), L"C:\\Projects");

    disp.SetWindowText(L"short");
    EXPECT_EQ(disp.Drawn(), L"short");

    // Setting the text asks for a repaint of the whole control.
    CRect pending;
    // Clears what earlier calls left pending, so the update rectangle read below can come only
    // from the next SetWindowText.
    disp.ValidateRect(nullptr);
    disp.SetWindowText(L"other");
    EXPECT_TRUE(disp.GetUpdateRect(&pending));
    EXPECT_EQ(pending, CRect(0, 0, 150, 20));
    disp.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
