#pragma once
// A shown top-level window for the list tests: it keeps the command codes
// and drag-list notifications it hears, and the owner-draw calls it gets.

#include "platform/win/DragListBox.h"
#include "platform/win/Wnd.h"

#include <vector>

class CListHost : public CWnd {
public:
    struct DragNote {
        UINT code;
        int item;  // under the cursor
    };
    std::vector<std::pair<UINT, UINT>> commands;  // id, code
    std::vector<DragNote> drags;
    std::vector<DRAWITEMSTRUCT> drawn;

    BOOL CreateHost()
    {
        if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"host", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr, nullptr))
            return FALSE;
        ShowWindow(SW_SHOW);
        return TRUE;
    }

protected:
    BOOL OnCommand(WPARAM w, LPARAM l) override
    {
        commands.emplace_back(LOWORD(w), HIWORD(w));
        return CWnd::OnCommand(w, l);
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == CDragListBox::DragListMessage()) {
            auto* info = reinterpret_cast<DRAGLISTINFO*>(l);
            drags.push_back(DragNote{info->uNotification, LBItemFromPt(info->hWnd, info->ptCursor, FALSE)});
            return 0;
        }
        if (msg == WM_DRAWITEM)
            drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
        return CWnd::WindowProc(msg, w, l);
    }
};

// A point inside item i of a list box, dx from the item's left edge.
inline LPARAM ItemPoint(CListBox& list, int i, int dx)
{
    RECT r{};
    list.GetItemRect(i, &r);
    return MAKELPARAM(r.left + dx, (r.top + r.bottom) / 2);
}
