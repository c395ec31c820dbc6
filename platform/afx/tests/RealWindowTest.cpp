// On a real display (run under Xvfb once beside the offscreen suite): the
// main frame shows child frames with their own caption and border, under its
// menu bar.
#include <gtest/gtest.h>

#include "platform/afx/tests/Sketch.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

#include <cstdlib>

TEST(RealWindow, MainFrameShowsChildFramesWithCaptions)
{
    if (!KvHasDisplay())
        GTEST_SKIP() << "needs a display";
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    for (const wchar_t* name : {L"Motor.skt", L"Pump.skt"})
        ASSERT_NE(s.app.OpenDocumentFile(s.WriteSketch(name, L"t")), nullptr);
    s.Main()->MDICascade();
    KvPumpPendingMessages();

    CMDIChildWnd* child = s.Main()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(s.Main()->IsWindowVisible());
    EXPECT_TRUE(child->IsWindowVisible());
    CRect window, client;
    child->GetWindowRect(&window);
    child->GetClientRect(&client);
    child->ClientToScreen(&client);
    // The caption sits above the client area, inside the frame's rectangle.
    EXPECT_GE(client.top - window.top, ::GetSystemMetrics(SM_CYCAPTION));
    EXPECT_GT(client.left, window.left);
    CString caption;
    child->GetWindowText(caption);
    EXPECT_EQ(caption, L"Pump.skt");

    // The main frame's menu bar is the template's while a child frame is
    // active, and takes its room from the top of the client area.
    EXPECT_EQ(::GetMenu(s.Main()->GetSafeHwnd()), s.app.m_pTemplate->m_hMenuShared);
    CRect mainWindow, mainClient;
    s.Main()->GetWindowRect(&mainWindow);
    s.Main()->GetClientRect(&mainClient);
    s.Main()->ClientToScreen(&mainClient);
    EXPECT_GE(mainClient.top - mainWindow.top, ::GetSystemMetrics(SM_CYMENU));

    // KV_AFX_HOLD_MS keeps the windows up for a look (or a screenshot).
    if (const char* hold = std::getenv("KV_AFX_HOLD_MS")) {
        const DWORD until = static_cast<DWORD>(GetTickCount()) + static_cast<DWORD>(std::atoi(hold));
        while (static_cast<DWORD>(GetTickCount()) < until)
            KvPumpPendingMessages();
    }
}
