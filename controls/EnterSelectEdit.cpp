/*
 * An edit field that reports Enter to its parent and selects its whole text after Enter and on
 * gaining the focus, by posting a command to itself.
 */
#include "controls/EnterSelectEdit.h"

#include "platform/win/WinApi.h"

LRESULT CEnterSelectEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COMMAND, m_nEnterCommand, 0);
            // The parent has finished with the sent command by now, so the later selection covers
            // whatever text it left.
            PostMessage(WM_COMMAND, m_nSelectAllCommand, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == VK_RETURN || !AcceptsChar(wParam))
            return 0;
        break;
    case WM_SETFOCUS: {
        const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        PostMessage(WM_COMMAND, m_nSelectAllCommand, 0);
        return r;
    }
    case WM_COMMAND:
        // A zero lParam tells the command from a control's notification, which carries a window
        // handle.
        if (LOWORD(wParam) == m_nSelectAllCommand && lParam == 0) {
            SetSel(0, -1);
            return 0;
        }
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
