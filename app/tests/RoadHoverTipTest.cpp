// The drawing view's hover tip through the started program: the pointer
// that rests on an element for a moment shows the element's name in a tip
// at the pointer; a pointer that keeps moving shows none; a left press,
// the next page and leaving the view take the tip (leaving also the pointer
// feedback) away.
// With KV_SCREENSHOTS=<folder> the window with its tip is kept there as
// hover-tip-<language>.png.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "view/ViewFeedbackSources.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

class AppRoadHoverTip : public KvRoadProgramTest {
protected:
    // Pumps for about this long, or until the view shows a tip.
    static bool TipWithin(CLentraxView* view, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            CScriptedUser::Pump();
            if (view->m_bTipShown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        CScriptedUser::Pump();
        return view->m_bTipShown != 0;
    }
    // Pixels of the hover tip's face in the view's client area.
    static int TipFacePixels(CLentraxView* view)
    {
        CRect client;
        view->GetClientRect(&client);
        CClientDC dc(view);
        int face = 0;
        for (int y = 0; y < client.bottom; y += 2)
            for (int x = 0; x < client.right; x += 2)
                if (dc.GetPixel(x, y) == RGB(128, 255, 255))
                    ++face;
        return face;
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadHoverTip);

TEST_P(AppRoadHoverTip, ARestingPointerShowsTheTipAndLeavingTakesItAway)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "hover.pdn")));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->UpdateWindow();
    CScriptedUser::Pump();
    EXPECT_EQ(TipFacePixels(view), 0);

    // Along the marker line (300, 300)-(900, 300), never resting: no tip.
    CScriptedMouse mouse(view);
    for (int x = 400; x <= 800; x += 40) {
        mouse.Move(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(x, 300))));
        CScriptedUser::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(view->m_bTipShown) << "at " << x;
    }
    EXPECT_TRUE(TheTrackingState().pointerTracking);

    // Resting on it: the tip comes after the hover time.
    const CPoint on = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(600, 300)));
    mouse.Move(on);
    CScriptedUser::Pump();
    ASSERT_TRUE(TipWithin(view, 3000)) << "no hover tip";
    EXPECT_GT(TipFacePixels(view), 20);
    EXPECT_LT(std::abs(view->ScrolledToClient(view->m_ptTip).y - on.y), 60) << "the tip stands by the pointer";
    if (const char* folder = std::getenv("KV_SCREENSHOTS")) {
        const std::string file =
            std::string(folder) + "/hover-tip-" + (GetParam() == 2 ? "en" : "ja") + ".png";
        EXPECT_TRUE(KvScriptedWindowPicture(Frame()->GetSafeHwnd(), file.c_str()));
    }

    // A left press takes the tip away at once, before the button comes up.
    KvWaitUntilTheViewTakesClicks();
    mouse.Down(on);
    CScriptedUser::Pump();
    EXPECT_FALSE(view->m_bTipShown) << "the press leaves the tip";
    EXPECT_EQ(TipFacePixels(view), 0);
    mouse.Up(on);
    CScriptedUser::Pump();
    // The tip is still held for the pointer's next moves; Next Page lets go
    // of it, so the next page does not show the old element's name.
    EXPECT_TRUE(view->m_bStickyTip);
    Frame()->SendMessage(WM_COMMAND, 33103, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(view->GetViewPageNo(), 2);
    EXPECT_FALSE(view->m_bStickyTip);
    EXPECT_EQ(TipFacePixels(view), 0);

    // Off the view, onto the status bar: the tip and the tracking end.
    CScriptedMouse(&Frame()->StatusBar()).Move(CPoint(10, 5));
    for (int i = 0; i < 10 && TheTrackingState().pointerTracking; ++i) {
        CScriptedUser::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(TheTrackingState().pointerTracking);
    EXPECT_FALSE(view->m_bTipShown);
    EXPECT_EQ(TipFacePixels(view), 0);
}

}  // namespace
