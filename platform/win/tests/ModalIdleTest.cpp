// A modal loop sends WM_KICKIDLE when it runs out of work, once, unless
// asked not to.
#include <gtest/gtest.h>

#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

namespace {

// Travels through the queue and carries the loop's result in wParam.
constexpr UINT kEnd = WM_APP + 9;

class CIdleWnd : public CWnd {
public:
    int kicks = 0;
    // Starts at 99 because MSGF_DIALOGBOX is 0; a zero start would hide a missing kick.
    WPARAM kind = 99;
    bool endOnIdle = true;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_KICKIDLE) {
            ++kicks;
            kind = w;
            if (endOnIdle)
                EndModalLoop(7);
            return 0;
        }
        if (msg == kEnd) {
            EndModalLoop(static_cast<int>(w));
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

TEST(ModalIdleTest, ModalLoopKicksIdleAndHonoursNoKickIdle)
{
    CIdleWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"idle", WS_POPUP | WS_CAPTION, 0, 0, 100, 80, nullptr, nullptr));
    EXPECT_EQ(wnd.RunModalLoop(), 7);
    EXPECT_EQ(wnd.kicks, 1);
    EXPECT_EQ(wnd.kind, static_cast<WPARAM>(MSGF_DIALOGBOX));

    // Idle no longer ends the loop, so the posted kEnd has to. It waits in the queue until the
    // loop starts, and its wParam 3 becomes the result.
    wnd.endOnIdle = false;
    wnd.kicks = 0;
    wnd.PostMessage(kEnd, 3);
    EXPECT_EQ(wnd.RunModalLoop(MLF_NOKICKIDLE), 3);
    EXPECT_EQ(wnd.kicks, 0);
    wnd.DestroyWindow();
}

}  // namespace
