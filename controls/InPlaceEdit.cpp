/*
 * Shows the rename editor over an item with its text selected, then asks the list box what to do
 * when a key or a focus change would end the rename. Report carries the question, and a nonzero
 * answer leads to HideEdit; on zero the editor stays up.
 */
#include "controls/InPlaceEdit.h"

#include "platform/win/WinApi.h"

UINT CInPlaceEdit::CtrlMessage()
{
    static const UINT msg = ::RegisterWindowMessage(L"ipc_CtrlMsg");
    return msg;
}

void CInPlaceEdit::ShowEdit(const CRect& rect)
{
    if (IsWindowVisible() || rect.IsRectEmpty())
        return;
    MoveWindow(&rect, FALSE);
    ShowWindow(SW_SHOW);
    SetMargins(2, 0);
    SetSel(0, -1);
    Invalidate();
    UpdateWindow();
    SetFocus();
}

void CInPlaceEdit::HideEdit()
{
    if (!IsWindowVisible())
        return;
    // Hiding comes before the focus moves, so the WM_KILLFOCUS that follows finds the editor
    // invisible and is not reported again.
    ShowWindow(SW_HIDE);
    if (m_hListBox != nullptr)
        ::SetFocus(m_hListBox);
}

LRESULT CInPlaceEdit::Report(int code, INT_PTR value)
{
    // With no list box to ask, the answer is to hide.
    if (m_hListBox == nullptr)
        return 1;
    CtrlMsgInfo info{m_hWnd, code, value, 0, 0};
    // The record lives on the stack, which works because SendMessage returns only after the list
    // box has handled it.
    return ::SendMessage(m_hListBox, CtrlMessage(), 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT CInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == VK_RETURN)) {
        if (Report(kCodeKey, static_cast<INT_PTR>(wParam)) != 0)
            HideEdit();
        return 0;
    }
    if (message == WM_CHAR && (wParam == VK_ESCAPE || wParam == VK_RETURN))
        return 0;  // already handled on key-down; no beep, no new line
    if (message == WM_KILLFOCUS && IsWindowVisible()) {
        const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        if (Report(kCodeFocus, static_cast<INT_PTR>(wParam)) != 0)
            HideEdit();
        return r;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
