// Keyboard handling of dialogs: Tab order, Enter for the default button,
// Escape for Cancel.
#include "platform/win/WinImpl.h"

#include <algorithm>

using namespace kvwin;

namespace {

// The controls of a dialog in tab order, looking into child dialogs
// (WS_EX_CONTROLPARENT) such as tab pages.
void Collect(HWND parent, std::vector<HWND>& out)
{
    WndData* d = Data(parent);
    if (d == nullptr)
        return;
    // The order of the children is the tab order. A hidden or disabled container is skipped with
    // everything in it, so the controls of a tab page that is not showing are never reached.
    for (HWND c : d->children) {
        WndData* cd = Data(c);
        if (cd == nullptr || !cd->visible || (cd->style & WS_DISABLED) != 0)
            continue;
        if ((cd->exStyle & WS_EX_CONTROLPARENT) != 0)
            Collect(c, out);
        else
            out.push_back(c);
    }
}

}  // namespace

// The starting control stays in the list even without WS_TABSTOP, so the search can go on from its
// position. A control that is not found, or null, gives the first stop, or the last when going
// backwards.
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous)
{
    std::vector<HWND> all;
    Collect(dlg, all);
    std::vector<HWND> stops;
    for (HWND h : all)
        if ((Data(h)->style & WS_TABSTOP) != 0 || h == ctl)
            stops.push_back(h);
    if (stops.empty())
        return nullptr;
    auto it = std::find(stops.begin(), stops.end(), ctl);
    if (it == stops.end())
        return previous ? stops.back() : stops.front();
    const size_t n = stops.size();
    size_t i = static_cast<size_t>(it - stops.begin());
    for (size_t k = 1; k <= n; ++k) {
        // Adding n keeps the unsigned index from going below zero: with four stops, going back
        // from 1 tries 0, then 3, then 2. The last round comes back to the start, so a lone tab
        // stop returns itself.
        const size_t j = previous ? (i + n - k) % n : (i + k) % n;
        if ((Data(stops[j])->style & WS_TABSTOP) != 0)
            return stops[j];
    }
    return ctl;
}

// Works on the siblings of ctl, from the nearest WS_GROUP at or before it up to the next one.
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous)
{
    WndData* d = Data(ctl);
    if (d == nullptr || d->parent == nullptr)
        return nullptr;
    WndData* p = Data(d->parent);
    const auto& kids = p->children;
    auto self = std::find(kids.begin(), kids.end(), ctl);
    auto start = self;
    while (start != kids.begin() && (Data(*start)->style & WS_GROUP) == 0)
        --start;
    std::vector<HWND> group;
    for (auto it = start; it != kids.end(); ++it) {
        // Tested before visibility, so a hidden or disabled control with WS_GROUP still ends the
        // group.
        if (it != start && (Data(*it)->style & WS_GROUP) != 0)
            break;
        if (Data(*it)->visible && (Data(*it)->style & WS_DISABLED) == 0)
            group.push_back(*it);
    }
    (void)dlg;
    auto at = std::find(group.begin(), group.end(), ctl);
    // A control that is itself hidden or disabled is not in the list and is returned unchanged.
    if (group.empty() || at == group.end())
        return ctl;
    const size_t n = group.size(), i = static_cast<size_t>(at - group.begin());
    return group[previous ? (i + n - 1) % n : (i + 1) % n];
}

// TRUE means the key was used up and must not be dispatched again.
BOOL IsDialogMessage(HWND dlg, LPMSG msg)
{
    if (msg == nullptr || dlg == nullptr || (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)))
        return FALSE;
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    // The control with the key decides first: one that wants all keys, or Tab, gets them as
    // ordinary input.
    const UINT code = static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
    if ((code & DLGC_WANTALLKEYS) != 0)
        return FALSE;
    switch (msg->wParam) {
    case VK_TAB: {
        if ((code & DLGC_WANTTAB) != 0)
            return FALSE;
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (HWND next = GetNextDlgTabItem(dlg, GetFocus(), back ? TRUE : FALSE)) {
            SetFocus(next);
            if ((SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0)
                SendMessage(next, EM_SETSEL, 0, -1);
        }
        return TRUE;
    }
    case VK_RETURN: {
        HWND focus = GetFocus();
        int id = 0;
        // A push button with the focus is pressed by Enter in place of the dialog's default
        // button.
        if (focus != nullptr && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0)
            id = GetDlgCtrlID(focus);
        else {
            const LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
            // A dialog that reports no default button is treated as if it were IDOK.
            id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        }
        HWND button = GetDlgItem(dlg, id);
        // A disabled button must not be triggered from the keyboard. When no such button exists
        // the command is still sent, with a null control handle.
        if (button != nullptr && !IsWindowEnabled(button)) {
            MessageBeep(0);
            return TRUE;
        }
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
    }
    case VK_ESCAPE: {
        // Works without a Cancel button too, but a disabled one blocks Escape.
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (cancel != nullptr && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return TRUE;
        }
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return TRUE;
    }
    default:
        return FALSE;
    }
}
