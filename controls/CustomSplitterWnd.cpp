#include "controls/CustomSplitterWnd.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CCustomSplitterWnd, CSplitterWnd)

LRESULT CCustomSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Nowhere: no splitter cursor, no drag.
    switch (message) {
    case WM_NCHITTEST:
        return HTNOWHERE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return 0;  // a press on a bar never starts a drag
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == m_hWnd)
            return DefWindowProc(message, wParam, lParam);
        break;
    default:
        break;
    }
    return CSplitterWnd::WindowProc(message, wParam, lParam);
}
