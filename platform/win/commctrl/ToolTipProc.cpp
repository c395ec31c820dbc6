// Tool tips: tools are windows or rectangles of windows; the mouse moves
// the program relays (TTM_RELAYEVENT) pick the tool under the pointer, and
// its text comes from the tool or, for LPSTR_TEXTCALLBACK, from the tool's
// window through TTN_GETDISPINFO. The tip shows at once and hides when the
// pointer leaves the tool.
#include <QLabel>
#include <QWidget>

#include "platform/core/ResourceTable.h"
#include "platform/win/commctrl/CommonImpl.h"

namespace kvwin {

namespace {

// The control's own copy of a TOOLINFO. With TTF_IDISHWND in flags, id holds the handle of the
// tool's window and rect is not used for hit testing.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    bool callback = false;
    std::wstring text;
    LPARAM param = 0;
};

// current is an index into tools, or -1 when no tool is under the pointer, so it has to be
// adjusted whenever a tool is erased.
struct TipState : ControlState {
    std::vector<Tool> tools;
    bool active = true;
    int current = -1;
};

TipState* TipSt(WndData* d) { return static_cast<TipState*>(d->state.get()); }

// The pair of window and id is the key of a tool; returns -1 when there is none.
int Find(TipState* s, HWND hwnd, UINT_PTR id)
{
    for (size_t i = 0; i < s->tools.size(); ++i)
        if (s->tools[i].hwnd == hwnd && s->tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

std::wstring ResourceText(HINSTANCE inst, LPCWSTR p)
{
    // These two values go first: null would also pass IS_INTRESOURCE, and the callback marker is
    // not an address that can be read.
    if (p == nullptr || p == LPSTR_TEXTCALLBACK)
        return std::wstring();
    if (IS_INTRESOURCE(p)) {
        wchar_t buf[1024];
        // A failed load gives 0 characters and so an empty text.
        const int n = LoadString(inst != nullptr ? inst : AfxGetResourceHandle(), static_cast<UINT>(reinterpret_cast<std::uintptr_t>(p)), buf, 1024);
        return std::wstring(buf, static_cast<size_t>(std::max(n, 0)));
    }
    return std::wstring(p);
}

void TakeInfo(Tool& t, const TOOLINFO* ti)
{
    t.flags = ti->uFlags;
    t.hwnd = ti->hwnd;
    t.id = ti->uId;
    t.rect = ti->rect;
    t.hinst = ti->hinst;
    // The text is copied or loaded at once, so the caller's string need not outlive the message. A
    // callback tool keeps an empty text and is asked each time the tip is shown.
    t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
    t.text = ResourceText(ti->hinst, ti->lpszText);
    t.param = ti->lParam;
}

// The text to show: the tool's own, or what its window answers.
std::wstring ToolTextOf(WndData* d, const Tool& t)
{
    if (!t.callback)
        return t.text;
    NMTTDISPINFO nm{};
    nm.hdr.hwndFrom = d->handle;
    nm.hdr.idFrom = t.id;
    nm.hdr.code = TTN_GETDISPINFOW;
    nm.uFlags = t.flags;
    nm.lParam = t.param;
    // The window that holds the tool answers.
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&nm));
    // The window answers either with a pointer or resource id in lpszText, or by filling szText.
    if (nm.lpszText != nullptr && nm.lpszText != LPSTR_TEXTCALLBACK)
        return ResourceText(nm.hinst, nm.lpszText);
    // szText holds 80 characters; the last is zeroed so that the string ends even if the window
    // filled them all.
    nm.szText[79] = 0;
    return std::wstring(nm.szText);
}

// Resetting current also means that the next mouse move over the same tool shows the tip again.
void Hide(WndData* d)
{
    TipSt(d)->current = -1;
    ShowWindow(d->handle, SW_HIDE);
}

void Show(WndData* d, int i, POINT screen)
{
    const HWND h = d->handle;
    const std::wstring text = ToolTextOf(d, TipSt(d)->tools[static_cast<size_t>(i)]);
    // Asking for the text runs the program's code, which may destroy the tip, so the data is
    // looked up again by handle.
    if ((d = Data(h)) == nullptr)
        return;
    // Set even when the text is empty: Relay then sees no change of tool and does not ask the
    // window again on each move.
    TipSt(d)->current = i;
    if (text.empty()) {
        ShowWindow(h, SW_HIDE);
        return;
    }
    SetWindowText(h, text.c_str());
    if (auto* label = qobject_cast<QLabel*>(d->widget.data())) {
        label->setText(ToQ(text));
        label->adjustSize();
        // Places the tip 2 right of and 20 below the given point. Callers that only refresh the
        // tip subtract the same offsets.
        SetWindowPos(h, HWND_TOPMOST, screen.x + 2, screen.y + 20, label->width(), label->height(), SWP_NOACTIVATE);
    }
    ShowWindow(h, SW_SHOWNOACTIVATE);
}

void Relay(WndData* d, const MSG* m)
{
    TipState* s = TipSt(d);
    if (m == nullptr || !s->active)
        return;
    // Button messages from WM_LBUTTONDOWN to WM_MBUTTONDBLCLK hide the tip; other messages leave
    // it as it is.
    if (m->message != WM_MOUSEMOVE) {
        if (m->message >= WM_LBUTTONDOWN && m->message <= WM_MBUTTONDBLCLK)
            Hide(d);
        return;
    }
    // The casts to short keep the sign: a low word of 0xFFFF is x = -1, not 65535.
    const POINT pt{static_cast<short>(LOWORD(m->lParam)), static_cast<short>(HIWORD(m->lParam))};
    POINT screen = pt;
    ClientToScreen(m->hwnd, &screen);
    // The first tool that matches wins, so the order of adding decides between overlapping
    // rectangles. Right and bottom edges lie outside the rectangle.
    int hit = -1;
    for (size_t i = 0; i < s->tools.size() && hit < 0; ++i) {
        const Tool& t = s->tools[i];
        if ((t.flags & TTF_IDISHWND) != 0) {
            if (reinterpret_cast<HWND>(t.id) == m->hwnd)
                hit = static_cast<int>(i);
        } else if (t.hwnd == m->hwnd && pt.x >= t.rect.left && pt.x < t.rect.right && pt.y >= t.rect.top && pt.y < t.rect.bottom) {
            hit = static_cast<int>(i);
        }
    }
    // Moves within one tool end here, so the tip stays where it first appeared.
    if (hit == s->current)
        return;
    if (hit < 0)
        Hide(d);
    else
        Show(d, hit, screen);
}

}  // namespace

QWidget* CreateToolTip(WndData* d, QWidget* parent)
{
    d->state = std::make_unique<TipState>();
    auto* l = new QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint);
    // Plain text keeps Qt from reading markup in a tip's text.
    l->setTextFormat(Qt::PlainText);
    l->setMargin(2);
    l->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; border: 1px solid #767676; }"));
    return l;
}

LRESULT ToolTipProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    TipState* s = TipSt(d);
    if (s == nullptr) {
        handled = false;
        return 0;
    }
    auto* ti = reinterpret_cast<TOOLINFO*>(l);
    switch (msg) {
    case TTM_ACTIVATE:
        s->active = w != 0;
        if (!s->active)
            Hide(d);
        return 0;
    case TTM_ADDTOOL: {
        if (ti == nullptr)
            return FALSE;
        Tool t;
        TakeInfo(t, ti);
        // Adding a tool whose window and id are already known replaces it in place, so indices
        // stay valid.
        const int i = Find(s, t.hwnd, t.id);
        if (i >= 0)
            s->tools[static_cast<size_t>(i)] = t;
        else
            s->tools.push_back(t);
        return TRUE;
    }
    case TTM_DELTOOL: {
        const int i = ti != nullptr ? Find(s, ti->hwnd, ti->uId) : -1;
        // Erasing shifts the later tools down by one. With current 3, deleting tool 1 makes
        // current 2; deleting the current tool hides the tip first.
        if (i >= 0) {
            if (s->current == i)
                Hide(d);
            else if (s->current > i)
                --s->current;
            s->tools.erase(s->tools.begin() + i);
        }
        return 0;
    }
    case TTM_NEWTOOLRECT: {
        const int i = ti != nullptr ? Find(s, ti->hwnd, ti->uId) : -1;
        if (i >= 0)
            s->tools[static_cast<size_t>(i)].rect = ti->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        const int i = ti != nullptr ? Find(s, ti->hwnd, ti->uId) : -1;
        if (i < 0)
            return 0;
        Tool& t = s->tools[static_cast<size_t>(i)];
        t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
        t.text = ResourceText(ti->hinst, ti->lpszText);
        if (s->current == i) {
            // Show adds 2 and 20 again, so a tip at (102, 220) is passed as (100, 200) and stays
            // at (102, 220).
            const POINT p{d->rect->left() - 2, d->rect->top() - 20};
            Show(d, i, p);
        }
        return 0;
    }
    case TTM_GETTOOLINFO:
    case TTM_GETTEXT: {
        const int i = ti != nullptr ? Find(s, ti->hwnd, ti->uId) : -1;
        if (i < 0)
            return FALSE;
        const Tool& t = s->tools[static_cast<size_t>(i)];
        if (msg == TTM_GETTOOLINFO) {
            ti->uFlags = t.flags;
            ti->rect = t.rect;
            ti->hinst = t.hinst;
            ti->lParam = t.param;
            if (t.callback)
                ti->lpszText = LPSTR_TEXTCALLBACK;
        }
        // TTM_GETTEXT may give the buffer's size in wParam; without it, and for TTM_GETTOOLINFO,
        // the limit is 80 characters.
        if (!t.callback && ti->lpszText != nullptr && ti->lpszText != LPSTR_TEXTCALLBACK)
            CopyText(t.text, ti->lpszText, msg == TTM_GETTEXT && w != 0 ? static_cast<int>(w) : 80);
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s->tools.size());
    case TTM_RELAYEVENT:
        Relay(d, reinterpret_cast<const MSG*>(l));
        return 0;
    case TTM_POP:
        Hide(d);
        return 0;
    case TTM_UPDATE:
        if (s->current >= 0) {
            const POINT p{d->rect->left() - 2, d->rect->top() - 20};
            Show(d, s->current, p);
        }
        return 0;
    case TTM_SETDELAYTIME:
        return 0;
    case TTM_SETMAXTIPWIDTH:
        if (auto* label = qobject_cast<QLabel*>(d->widget.data())) {
            // A width of zero or less turns wrapping off.
            label->setWordWrap(static_cast<int>(l) > 0);
            if (static_cast<int>(l) > 0)
                label->setMaximumWidth(static_cast<int>(l));
        }
        return 0;
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin
