// What a child frame inside an MDI client does beyond its caption
// (CaptionFrame.cpp): it goes through the client to maximise, restore and
// hand over to the next frame.
#include "platform/win/MdiChildFrame.h"

#include <QWidget>

#include "platform/win/CaptionFrame.h"
#include "platform/win/WinImpl.h"

#include <cwctype>

namespace kvwin {

// The parent's class name is compared with MDICLIENT in upper case, so "MDIClient" matches too. A
// window without a caption frame or without a parent record is not a child frame.
bool IsMdiChildFrame(const WndData* d)
{
    if (!HasCaptionFrame(d))
        return false;
    const WndData* parent = Data(d->parent);
    if (parent == nullptr || parent->cls == nullptr)
        return false;
    const std::wstring& name = parent->cls->name;
    static const std::wstring& mdi = *new std::wstring(L"MDICLIENT");  // windows go at exit too
    if (name.size() != mdi.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (static_cast<wchar_t>(std::towupper(static_cast<wint_t>(name[i]))) != mdi[i])
            return false;
    return true;
}

void RefreshMdiChildFrame(HWND h)
{
    if (WndData* d = Data(h); d != nullptr && d->widget != nullptr && IsMdiChildFrame(d))
        d->widget->update();
}

// True means the command was carried out here. Maximise, restore and next go to the client,
// because they also concern the sibling frames; close goes to the frame itself. For anything else,
// such as SC_MINIMIZE, the caller gets false.
bool MdiChildSysCommand(WndData* d, UINT cmd)
{
    if (!IsMdiChildFrame(d))
        return false;
    const HWND h = d->handle, client = d->parent;
    // The low four bits are masked off before comparing: 0xF032 counts as SC_MAXIMIZE, 0xF030.
    switch (cmd & 0xFFF0) {
    case SC_MAXIMIZE: SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(h), 0); return true;
    case SC_RESTORE: SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(h), 0); return true;
    case SC_CLOSE: SendMessage(h, WM_CLOSE, 0, 0); return true;
    case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(h), 0); return true;
    case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(h), 1); return true;
    default: return false;
    }
}

}  // namespace kvwin

BOOL TranslateMDISysAccel(HWND client, LPMSG msg)
{
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) || !IsWindow(client))
        return FALSE;
    // GetKeyState is negative while a key is down, so this goes on only with Ctrl held and Alt up.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    UINT cmd = 0;
    if (msg->wParam == VK_F4)
        cmd = SC_CLOSE;
    else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB)
        cmd = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
    const HWND active = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
    if (cmd == 0 || active == nullptr)
        return FALSE;
    // The key becomes a system command to the active child, and TRUE tells the message loop not to
    // dispatch the key as well.
    SendMessage(active, WM_SYSCOMMAND, cmd, 0);
    return TRUE;
}
