#pragma once
// A shown top-level window that hosts the controls under test: it keeps the
// commands and private messages it hears and answers them as a test asks.

#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <functional>
#include <vector>

class CUiHost : public CWnd {
public:
    struct Heard {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        CString text;  // lParam read as a text, for the grid's message
    };
    std::vector<std::pair<UINT, UINT>> commands;  // id, code
    std::vector<Heard> heard;                     // messages from WM_USER on
    std::function<LRESULT(const Heard&)> answer;  // 1 by default

    BOOL CreateHost(int width = 400, int height = 300)
    {
        if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"host", WS_POPUP, 10, 10, width, height, nullptr, nullptr))
            return FALSE;
        ShowWindow(SW_SHOW);
        return TRUE;
    }
    int Count(UINT id) const
    {
        int n = 0;
        for (const auto& c : commands)
            n += c.first == id ? 1 : 0;
        return n;
    }
    int CountHeard(UINT message) const
    {
        int n = 0;
        for (const auto& h : heard)
            n += h.message == message ? 1 : 0;
        return n;
    }

protected:
    BOOL OnCommand(WPARAM w, LPARAM l) override
    {
        commands.emplace_back(LOWORD(w), HIWORD(w));
        return CWnd::OnCommand(w, l);
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg >= WM_USER && msg < 0x8000) {
            Heard h{msg, w, l, CString()};
            if (msg == WM_USER + 1 && l != 0)
                h.text = reinterpret_cast<LPCWSTR>(l);
            heard.push_back(h);
            return answer ? answer(h) : 1;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

inline void Pump()
{
    CScriptedUser::Pump();
}
