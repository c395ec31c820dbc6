/*
 * Lets the base edit control handle each message first, then reports a focus loss to the parent
 * window.
 */
#include "settings/LayerNameEdit.h"

#include "platform/win/WinApi.h"

LRESULT CLayerNameEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Kept because m_hWnd may change while the base class handles the message.
    const HWND self = m_hWnd;
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    if (message == WM_KILLFOCUS && ::IsWindow(self)) {
        const HWND parent = ::GetParent(self);
        if (parent != nullptr)
            ::SendMessage(parent, WM_COMMAND, kClosedCommand, 0);
    }
    return result;
}
