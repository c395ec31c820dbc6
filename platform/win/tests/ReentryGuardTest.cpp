// A handler that pumps messages is not entered again by a message that
// arrives during its own pump.
#include <gtest/gtest.h>

#include "platform/win/ReentryGuard.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <vector>

namespace {

constexpr UINT kRun = WM_APP + 7;

class CPumpingWnd : public CWnd {
public:
    std::vector<int> started, refused;
    bool guarded = true;
    int depth = 0, maxDepth = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg != kRun)
            return CWnd::WindowProc(msg, w, l);
        CReentryGuard guard(this, kRun);
        if (guarded && !guard.Entered()) {
            refused.push_back(static_cast<int>(w));
            return 0;
        }
        started.push_back(static_cast<int>(w));
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // A long run that lets the queue through, as progress loops do.
        if (w == 1)
            PostMessage(kRun, 2);
        MSG m;
        while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&m);
        --depth;
        return 0;
    }
};

TEST(ReentryGuardTest, NestedPumpDoesNotEnterTheSameHandlerTwice)
{
    for (bool guarded : {true, false}) {
        CPumpingWnd wnd;
        wnd.guarded = guarded;
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"pump", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr));
        wnd.SendMessage(kRun, 1);
        KvPumpPendingMessages();
        if (guarded) {
            EXPECT_EQ(wnd.started, std::vector<int>{1});
            EXPECT_EQ(wnd.refused, std::vector<int>{2});
            EXPECT_EQ(wnd.maxDepth, 1);
        } else {
            // Without the guard the pump re-enters: what the guard is for.
            EXPECT_EQ(wnd.started, (std::vector<int>{1, 2}));
            EXPECT_EQ(wnd.maxDepth, 2);
        }
        EXPECT_FALSE(CReentryGuard::IsActive(&wnd, kRun));
        wnd.DestroyWindow();
    }
}

}  // namespace
