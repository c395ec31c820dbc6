/*
 * Performs what a user would do to a control: click, type, select, check or press a key. Unlike
 * the plain setters, these functions refuse disabled windows, except for the key functions, and
 * tell the parent through the notifications a user's action causes. Handlers run inside the calls
 * and may destroy the window, so the handle is checked again between several of the steps.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "platform/win/UserInput.h"
#include "platform/win/WinImpl.h"

using namespace kvwin;

BOOL KvUserClick(HWND h)
{
    WndData* d = Data(h);
    if (d == nullptr || !IsWindowEnabled(h))
        return FALSE;
    if (auto* b = qobject_cast<QAbstractButton*>(d->widget.data())) {
        b->click();
        return TRUE;
    }
    // Anything that is not a toolkit button has no click() to call, so the parent is told
    // directly.
    NotifyParent(h, d->cls->kind == Kind::Static ? STN_CLICKED : BN_CLICKED);
    return TRUE;
}

BOOL KvUserSetText(HWND h, LPCWSTR text)
{
    WndData* d = Data(h);
    if (d == nullptr || !IsWindowEnabled(h))
        return FALSE;
    SetFocus(h);
    // Handlers run by the focus change may have destroyed the window, so the old pointer cannot be
    // used.
    if ((d = Data(h)) == nullptr)
        return FALSE;
    if (auto* c = qobject_cast<QComboBox*>(d->widget.data())) {
        if (!c->isEditable())
            return FALSE;
        c->lineEdit()->setText(ToQ(text));
        NotifyParent(h, CBN_EDITUPDATE);
        NotifyParent(h, CBN_EDITCHANGE);
        return TRUE;
    }
    if (d->cls->kind != Kind::Edit || (d->style & ES_READONLY) != 0)
        return FALSE;
    // Typing is cut at the edit's limit, as the keyboard would be.
    std::wstring t = text != nullptr ? text : L"";
    // With a limit of 5, "abcdefg" becomes "abcde"; a limit of 0 or less cuts nothing.
    const LRESULT limit = SendMessage(h, EM_GETLIMITTEXT, 0, 0);
    if (limit > 0 && static_cast<LRESULT>(t.size()) > limit)
        t.resize(static_cast<size_t>(limit));
    SetWindowText(h, t.c_str());
    if (auto* e = qobject_cast<QLineEdit*>(d->widget.data()))
        e->setModified(true);
    return TRUE;
}

BOOL KvUserSelect(HWND h, int index)
{
    WndData* d = Data(h);
    if (d == nullptr || !IsWindowEnabled(h))
        return FALSE;
    if (d->cls->kind == Kind::ComboBox) {
        if (SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0) == CB_ERR)
            return FALSE;
        NotifyParent(h, CBN_SELCHANGE);
        if (IsWindow(h))
            NotifyParent(h, CBN_SELENDOK);
        return TRUE;
    }
    if (d->cls->kind == Kind::ListBox) {
        if (SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0) == LB_ERR)
            return FALSE;
        if ((d->style & LBS_NOTIFY) != 0)
            NotifyParent(h, LBN_SELCHANGE);
        return TRUE;
    }
    return FALSE;
}

BOOL KvUserSetCheck(HWND h, int state)
{
    if (!IsWindow(h))
        return FALSE;
    // Each click moves a check box on by one state, so three go round a three-state box. A state
    // that clicking does not reach gives FALSE.
    for (int i = 0; i < 3 && SendMessage(h, BM_GETCHECK, 0, 0) != state; ++i)
        if (!KvUserClick(h))
            return FALSE;
    return SendMessage(h, BM_GETCHECK, 0, 0) == state ? TRUE : FALSE;
}

void KvUserSetKeyDown(UINT vk, BOOL down)
{
    NoteKey(static_cast<int>(vk), down != FALSE);
}

BOOL KvUserKey(HWND h, UINT vk)
{
    if (!IsWindow(h))
        return FALSE;
    // Noted before the message goes out, so a handler that asks for the key state finds the key
    // down; it is cleared again before WM_KEYUP.
    NoteKey(static_cast<int>(vk), true);
    MSG down{h, WM_KEYDOWN, vk, 1, static_cast<DWORD>(GetTickCount()), POINT{0, 0}};
    // A key taken here, as an accelerator may be, is not dispatched and makes no WM_CHAR, but its
    // WM_KEYUP still follows.
    bool taken = AfxPreTranslateMessage(&down) != FALSE;
    if (!taken && IsWindow(h)) {
        DispatchMessage(&down);
        wchar_t ch = 0;
        if (vk == VK_RETURN)
            ch = L'\r';
        else if (vk == VK_ESCAPE)
            ch = 0x1B;
        else if (vk == VK_TAB)
            ch = L'\t';
        else if (vk == VK_BACK)
            ch = 0x08;
        else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == VK_SPACE)
            ch = static_cast<wchar_t>(vk);
        if (ch != 0 && IsWindow(h)) {
            MSG c{h, WM_CHAR, static_cast<WPARAM>(ch), 1, down.time, POINT{0, 0}};
            if (!AfxPreTranslateMessage(&c) && IsWindow(h))
                DispatchMessage(&c);
        }
    }
    NoteKey(static_cast<int>(vk), false);
    if (IsWindow(h)) {
        MSG up{h, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u), down.time, POINT{0, 0}};
        if (!AfxPreTranslateMessage(&up) && IsWindow(h))
            DispatchMessage(&up);
    }
    return TRUE;
}
