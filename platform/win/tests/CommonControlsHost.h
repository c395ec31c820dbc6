#pragma once
// A top-level window that hosts common controls in tests and records the
// notifications they send, answering as each test asks.

#include "platform/win/CommCtrl.h"
#include "platform/win/Wnd.h"

#include <functional>
#include <string>
#include <vector>

class CNotifyHost : public CWnd {
public:
    struct Note {
        UINT id;
        UINT code;
        NMHDR* hdr;  // valid only inside the answer function
    };
    // Every notification, in order (hdr cleared after the call).
    std::vector<std::pair<UINT, UINT>> codes;
    // Answers a notification (the control sees the result); 0 by default.
    std::function<LRESULT(const Note&)> answer;

    BOOL CreateHost()
    {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"host", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr, nullptr);
    }
    int Count(UINT code) const
    {
        int n = 0;
        for (const auto& c : codes)
            n += c.second == code ? 1 : 0;
        return n;
    }

protected:
    BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* pResult) override
    {
        auto* nm = reinterpret_cast<NMHDR*>(l);
        codes.emplace_back(static_cast<UINT>(nm->idFrom), nm->code);
        *pResult = answer ? answer(Note{static_cast<UINT>(nm->idFrom), nm->code, nm}) : 0;
        return TRUE;
    }
};
