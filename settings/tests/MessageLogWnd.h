#pragma once
// A top-level window for tests that keeps the private messages and commands
// it receives, so a test can see what a control told its owner.

#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <vector>

struct LoggedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CMessageLogWnd : public CWnd {
public:
    std::vector<LoggedMessage> log;

    BOOL CreateTop()
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"log", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
    }
    // Messages with this number, in order.
    std::vector<LoggedMessage> Of(UINT message) const
    {
        std::vector<LoggedMessage> out;
        for (const LoggedMessage& m : log)
            if (m.message == message)
                out.push_back(m);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER || message == WM_COMMAND)
            log.push_back(LoggedMessage{message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
