#pragma once
// A top-level owner window for grid tests: it keeps the notifications and
// commands a grid sends it, and places a grid of the given class on itself
// the way a dialog template does (a child window of the grid's class that
// the grid then subclasses).

#include "controls/GridCtrlBase.h"
#include "controls/GridItem.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <functional>
#include <vector>

struct GridHostMessage {
    UINT message;
    WPARAM wParam;
    int code;  // WM_NOTIFY only
    int row;
    int col;
    LPARAM lParam = 0;  // other messages only
};

class CGridHost : public CWnd {
public:
    std::vector<GridHostMessage> log;
    // Called after a grid notice is logged: a test's owner acting on it.
    std::function<void(int code)> onNotify;

    BOOL CreateTop(int width = 400, int height = 300)
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                        nullptr);
    }
    // Puts the grid on the host with a client area of the given size.
    BOOL Place(CGridCtrlBase& grid, int width, int height, UINT id = 100)
    {
        HWND h = ::CreateWindowEx(0, GRIDCTRL_CLASSNAME, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AfxGetInstanceHandle(), nullptr);
        return h != nullptr && grid.SubclassWindow(h);
    }
    std::vector<int> NotifyCodes() const
    {
        std::vector<int> out;
        for (const GridHostMessage& m : log)
            if (m.message == WM_NOTIFY)
                out.push_back(m.code);
        return out;
    }
    int Count(UINT message, WPARAM wParam) const
    {
        int n = 0;
        for (const GridHostMessage& m : log)
            if (m.message == message && m.wParam == wParam)
                ++n;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* nm = reinterpret_cast<const GRIDNOTIFY*>(lParam);
            log.push_back(GridHostMessage{message, wParam, static_cast<int>(nm->hdr.code), nm->iRow, nm->iColumn});
            if (onNotify)
                onNotify(static_cast<int>(nm->hdr.code));
        } else if (message == WM_COMMAND || message >= WM_USER) {
            log.push_back(GridHostMessage{message, wParam, 0, -1, -1, lParam});
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The layout most grid tests use: one fixed row of 20 and one fixed column of
// 40, data cells of 20 x 30.
inline void ShapeGrid(CGridCtrlBase& grid, int rows, int cols)
{
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 0; r < rows; ++r)
        grid.SetRowHeight(r, 20);
    grid.SetColumnWidth(0, 40);
    for (int c = 1; c < cols; ++c)
        grid.SetColumnWidth(c, 30);
    grid.UpdateScrollBars();
}

inline CString WindowTextOf(const CWnd& w)
{
    CString s;
    w.GetWindowText(s);
    return s;
}
