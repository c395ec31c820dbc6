#pragma once
// CInPlaceEdit: the edit laid over a list item while it is renamed. It does
// not decide anything itself: Esc, Enter and the loss of the focus are
// reported to its list box, whose answer says whether to hide.

#include "platform/win/Edit.h"

// The record sent with the registered message "ipc_CtrlMsg".
struct CtrlMsgInfo {
    HWND hWnd;
    int nCode;      // 1 a key, 3 the focus was lost
    INT_PTR nValue;  // the key, or the window taking the focus
    int x;
    int y;
};

class CInPlaceEdit : public CEdit {
public:
    enum { kCodeKey = 1, kCodeFocus = 3 };

    explicit CInPlaceEdit(HWND hListBox = nullptr) : m_hListBox(hListBox) {}

    static UINT CtrlMessage();
    void ShowEdit(const CRect& rect);
    void HideEdit();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT Report(int code, INT_PTR value);
    HWND m_hListBox;
};
