// Sending, posting and pumping messages; the UI thread's queue; default
// procedure; registered messages; focus, capture and key state; timers;
// invalidation; scroll information.
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/core/AsciiCase.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/win/CaptionFrame.h"
#include "platform/win/MdiChildFrame.h"
#include "platform/win/NonClient.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"

#include <atomic>
#include <clocale>
#include <string>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace kvwin {
// Applies a queued key message's event state when it is taken (below).
void TakeQueuedKeyState(const MSG& msg);
// A queued pointer message of the user's goes to the capture when taken.
void TakeQueuedPointer(MSG& msg, bool remove);

namespace {

// Lives on the UI thread: wakes the queue and runs cross-thread sends.
class Dispatcher : public QObject {
public:
    static constexpr QEvent::Type kWake = static_cast<QEvent::Type>(QEvent::User + 731);
    bool event(QEvent* e) override;
};

Dispatcher* g_dispatcher = nullptr;
std::mutex g_queueMutex;
std::deque<MSG> g_queue;
std::atomic<bool> g_wakePending{false};
bool g_quit = false;
DWORD g_lastMessagePos = 0;
LONG g_lastMessageTime = 0;

void Wake()
{
    if (g_dispatcher == nullptr)
        return;
    bool expected = false;
    if (g_wakePending.compare_exchange_strong(expected, true))
        QCoreApplication::postEvent(g_dispatcher, new QEvent(Dispatcher::kWake));
}

bool TakeMessage(MSG& out, HWND filter, UINT minMsg, UINT maxMsg, bool remove)
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (filter != nullptr && it->hwnd != filter && !IsChild(filter, it->hwnd))
            continue;
        if ((minMsg != 0 || maxMsg != 0) && (it->message < minMsg || it->message > maxMsg))
            continue;
        out = *it;
        if (remove) {
            g_queue.erase(it);
            TakeQueuedKeyState(out);
        }
        TakeQueuedPointer(out, remove);
        return true;
    }
    return false;
}

void DrainQueue()
{
    size_t budget;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        budget = g_queue.size();
    }
    while (budget-- > 0 && g_peekDepthPublic == 0) {
        MSG msg;
        if (!TakeMessage(msg, nullptr, 0, 0, true))
            break;
        if (msg.message == WM_QUIT) {
            g_quit = true;
            continue;
        }
        if (msg.hwnd != nullptr && !IsWindow(msg.hwnd))
            continue;
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

bool Dispatcher::event(QEvent* e)
{
    if (e->type() == kWake) {
        g_wakePending = false;
        if (g_peekDepthPublic == 0)
            DrainQueue();
        bool more;
        {
            std::lock_guard<std::mutex> lock(g_queueMutex);
            more = !g_queue.empty();
        }
        if (more && g_peekDepthPublic == 0)
            Wake();
        return true;
    }
    return QObject::event(e);
}

}  // namespace

void EnqueueMessage(const MSG& msg)
{
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queue.push_back(msg);
    }
    Wake();
}

}  // namespace kvwin

using namespace kvwin;

BOOL AfxWinInit()
{
    kvgdi::EnsureGuiApplication();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return FALSE;  // a non-widget application came first: no windows
    if (g_dispatcher == nullptr && IsUiThread())
        g_dispatcher = new Dispatcher();
    return TRUE;
}

// ---- sending ----

namespace kvwin {
extern thread_local CWnd* g_wndInit;
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM w, LPARAM l)
{
    return proc != nullptr ? proc(h, msg, w, l) : DefWindowProc(h, msg, w, l);
}

LRESULT SendMessage(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (h == nullptr)
        return 0;
    if (!IsUiThread()) {
        // A worker waits until the UI thread has handled the message.
        if (g_dispatcher == nullptr || !IsLive(h))
            return 0;
        LRESULT result = 0;
        QMetaObject::invokeMethod(
            g_dispatcher, [&] { result = SendMessage(h, msg, w, l); }, Qt::BlockingQueuedConnection);
        return result;
    }
    WndData* d = Data(h);
    if (d == nullptr)
        return 0;
    CurrentMessage cur;
    cur.msg = MSG{h, msg, w, l, static_cast<DWORD>(GetTickCount()), POINT{0, 0}};
    cur.prev = g_current;
    g_current = &cur;
    const LRESULT r = CallWindowProc(d->proc, h, msg, w, l);
    g_current = cur.prev;
    return r;
}

BOOL PostMessage(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (h != nullptr && !IsLive(h))
        return FALSE;
    if (g_dispatcher == nullptr) {
        if (!IsUiThread())
            return FALSE;
        AfxWinInit();
    }
    POINT pt{0, 0};
    EnqueueMessage(MSG{h, msg, w, l, static_cast<DWORD>(GetTickCount()), pt});
    return TRUE;
}

void PostQuitMessage(int code) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(code), 0); }

namespace {

// The first window of x's tree (x, then its children in z-order, each with
// its own children) that waits for WM_PAINT: a custom window with an invalid
// region, within `within` when it is given. Walked in place, with no copies:
// a progress loop asks at every step, over every window of the program.
HWND FirstToPaint(HWND x, HWND within)
{
    WndData* d = Data(x);
    if (d == nullptr)
        return nullptr;
    if (!d->invalid->isEmpty() && d->cls->kind == Kind::Custom &&
        (within == nullptr || x == within || IsChild(within, x)))
        return x;
    for (HWND c : d->children)
        if (HWND found = FirstToPaint(c, within))
            return found;
    return nullptr;
}

struct PaintSearch {
    HWND within;
    HWND found;
};

}  // namespace

BOOL PeekMessage(LPMSG out, HWND h, UINT minMsg, UINT maxMsg, UINT flags)
{
    if (!IsUiThread() || out == nullptr)
        return FALSE;
    if ((flags & PM_NOYIELD) == 0) {
        ++g_peekDepthPublic;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        --g_peekDepthPublic;
    }
    MSG msg;
    bool got = TakeMessage(msg, h, minMsg, maxMsg, (flags & PM_REMOVE) != 0);
    if (!got && ((minMsg == 0 && maxMsg == 0) || (minMsg <= WM_PAINT && WM_PAINT <= maxMsg))) {
        // WM_PAINT stays until the window is validated, as on Windows.
        PaintSearch search{h, nullptr};
        EnumWindows([](HWND top, LPARAM p) {
            auto* s = reinterpret_cast<PaintSearch*>(p);
            s->found = FirstToPaint(top, s->within);
            return s->found == nullptr ? TRUE : FALSE;
        }, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            msg = MSG{search.found, WM_PAINT, 0, 0, static_cast<DWORD>(GetTickCount()), POINT{0, 0}};
            got = true;
        }
    }
    bool more;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        more = !g_queue.empty();
    }
    if (more && g_peekDepthPublic == 0)
        Wake();
    if (!got)
        return FALSE;
    *out = msg;
    return TRUE;
}

BOOL GetMessage(LPMSG out, HWND h, UINT minMsg, UINT maxMsg)
{
    for (;;) {
        if (PeekMessage(out, h, minMsg, maxMsg, PM_REMOVE))
            return out->message == WM_QUIT ? FALSE : TRUE;
        if (g_quit) {
            g_quit = false;
            *out = MSG{nullptr, WM_QUIT, 0, 0, 0, POINT{0, 0}};
            return FALSE;
        }
        ++g_peekDepthPublic;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        --g_peekDepthPublic;
    }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }  // characters come with the toolkit's key events

LRESULT DispatchMessage(const MSG* m)
{
    if (m == nullptr)
        return 0;
    if (m->message == WM_TIMER && m->lParam != 0) {
        reinterpret_cast<TIMERPROC>(m->lParam)(m->hwnd, WM_TIMER, m->wParam, static_cast<DWORD>(GetTickCount()));
        return 0;
    }
    if (m->hwnd == nullptr)
        return 0;
    g_lastMessagePos = MAKELONG(static_cast<WORD>(m->pt.x), static_cast<WORD>(m->pt.y));
    g_lastMessageTime = static_cast<LONG>(m->time);
    return SendMessage(m->hwnd, m->message, m->wParam, m->lParam);
}

DWORD GetQueueStatus(UINT flags)
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    DWORD status = 0;
    for (const MSG& m : g_queue) {
        if (m.message == WM_TIMER)
            status |= QS_TIMER;
        else if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST)
            status |= QS_MOUSEBUTTON;
        else if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)
            status |= QS_KEY;
        else
            status |= QS_POSTMESSAGE;
    }
    return (status & flags) << 16 | (status & flags);
}

BOOL AfxPreTranslateMessage(MSG* msg)
{
    for (HWND h = msg->hwnd; h != nullptr; h = GetParent(h)) {
        WndData* d = Data(h);
        if (d == nullptr)
            break;
        if (CWnd* w = CWnd::FromHandlePermanent(h))
            if (w->PreTranslateMessage(msg))
                return TRUE;
        if ((d->style & WS_CHILD) == 0)
            break;
    }
    return FALSE;
}

BOOL AfxPumpMessage()
{
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0))
        return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}

void KvPumpPendingMessages()
{
    if (!IsUiThread())
        return;
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (g_peekDepthPublic == 0)
            DrainQueue();
        std::lock_guard<std::mutex> lock(g_queueMutex);
        if (g_queue.empty())
            break;
    }
}

UINT RegisterWindowMessage(LPCWSTR name)
{
    static std::mutex m;
    static auto* table = new std::map<std::wstring, UINT>();
    if (name == nullptr || *name == 0)
        return 0;
    const std::wstring key = KvAsciiUpper(std::wstring(name));
    std::lock_guard<std::mutex> lock(m);
    auto it = table->find(key);
    if (it != table->end())
        return it->second;
    const UINT id = 0xC000 + static_cast<UINT>(table->size());
    if (id > 0xFFFF)
        return 0;
    (*table)[key] = id;
    return id;
}

DWORD GetMessagePos() { return g_lastMessagePos; }
LONG GetMessageTime() { return g_lastMessageTime; }

// ---- default procedure ----

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return 0;
    bool handled = false;
    if (d->cls->kind != Kind::Custom) {
        const LRESULT r = ControlProc(d, msg, w, l, handled);
        if (handled)
            return r;
    }
    // No brush of its own: the asking control keeps its standard colours.
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)
        return 0;
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    case WM_SETTEXT:
        d->text = l != 0 ? reinterpret_cast<LPCWSTR>(l) : L"";
        if (d->widget != nullptr && (d->style & WS_CHILD) == 0)
            d->widget->setWindowTitle(ToQ(d->text));
        else if (d->widget != nullptr && HasCaptionFrame(d))
            d->widget->update();  // the title on its caption
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<LPWSTR>(l);
        const int cap = static_cast<int>(w);
        if (buf == nullptr || cap <= 0)
            return 0;
        const int n = std::min<int>(static_cast<int>(d->text.size()), cap - 1);
        std::copy(d->text.begin(), d->text.begin() + n, buf);
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(d->text.size());
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(w);
        ApplyFont(d, d->font, LOWORD(l) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(d->font);
    case WM_SETICON: {
        HICON old = w == ICON_BIG ? d->iconBig : d->iconSmall;
        (w == ICON_BIG ? d->iconBig : d->iconSmall) = reinterpret_cast<HICON>(l);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_SETREDRAW:
        d->redraw = w != 0;
        if (d->widget != nullptr)
            d->widget->setUpdatesEnabled(d->redraw);
        return 0;
    case WM_PAINT: {
        // As BeginPaint and EndPaint would: a region marked for erasing
        // gets the class background (an MDI client its workspace colour).
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseBackground(d, reinterpret_cast<HDC>(w));
    case WM_NCHITTEST: {
        // The caption and frame of a captioned child are the window's own
        // (lParam: the screen point).
        RECT r{};
        if (!HasCaptionFrame(d) || !GetWindowRect(h, &r))
            return HTCLIENT;
        const QPoint at(static_cast<short>(LOWORD(l)) - r.left, static_cast<short>(HIWORD(l)) - r.top);
        return CaptionFrameHitTest(d, at);
    }
    case WM_MOUSEACTIVATE:
        return 1;  // MA_ACTIVATE
    case WM_SETCURSOR:
        if (d->cls->cursor != nullptr)
            SetCursor(d->cls->cursor);
        return FALSE;
    case WM_GETMINMAXINFO:
        return 0;
    case WM_WINDOWPOSCHANGED:
        // An MDI client sizes its scroll bars to where its children lie.
        if (IsMdiChildFrame(d))
            PostMessage(d->parent, WM_MDICALCCHILDSCROLL, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        if (MdiChildSysCommand(d, static_cast<UINT>(w)))
            return 0;
        switch (w & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(h, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(h, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(h, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(h, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_CONTEXTMENU:
        if ((d->style & WS_CHILD) != 0 && d->parent != nullptr)
            return SendMessage(d->parent, WM_CONTEXTMENU, w, l);
        return 0;
    case WM_MOUSEWHEEL:
        if ((d->style & WS_CHILD) != 0 && d->parent != nullptr)
            return SendMessage(d->parent, WM_MOUSEWHEEL, w, l);
        g_defaultReached = true;
        return 0;
    default:
        break;
    }
    if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
        msg == WM_SETFOCUS || msg == WM_KILLFOCUS)
        g_defaultReached = true;
    return 0;
}

// ---- focus and capture ----

namespace kvwin {
HWND g_focus = nullptr;
HWND g_capture = nullptr;
thread_local bool g_settingFocus = false;
// The window being told it loses the focus: a SetFocus made while it answers
// (a page edit hands the focus on from its kill-focus) must not tell it again,
// or the two calls recurse until the stack runs out. The outer call's window
// takes the focus in the end, as it did when a handler guarded itself.
thread_local HWND g_losingFocus = nullptr;
}  // namespace kvwin

HWND SetFocus(HWND h)
{
    if (h != nullptr && !IsWindow(h))
        return nullptr;
    HWND old = IsWindow(g_focus) ? g_focus : nullptr;
    if (old == h)
        return old;
    if (old != nullptr && old != g_losingFocus) {
        const HWND outer = g_losingFocus;
        g_losingFocus = old;
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
        g_losingFocus = outer;
    }
    g_focus = h;
    if (WndData* d = Data(h)) {
        if (d->widget != nullptr) {
            g_settingFocus = true;
            d->widget->setFocus(Qt::OtherFocusReason);
            g_settingFocus = false;
        }
        SendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND GetFocus() { return IsWindow(g_focus) ? g_focus : nullptr; }

HWND SetCapture(HWND h)
{
    HWND old = IsWindow(g_capture) ? g_capture : nullptr;
    if (old == h)
        return old;
    if (old != nullptr)
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
    g_capture = h;
    if (WndData* d = Data(h); d != nullptr && d->widget != nullptr && KvHasDisplay())
        d->widget->grabMouse();
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = IsWindow(g_capture) ? g_capture : nullptr;
    g_capture = nullptr;
    if (old != nullptr) {
        if (WndData* d = Data(old); d != nullptr && d->widget != nullptr && KvHasDisplay())
            d->widget->releaseMouse();
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() { return IsWindow(g_capture) ? g_capture : nullptr; }

HWND GetForegroundWindow()
{
    if (QWidget* w = QApplication::activeWindow()) {
        const QVariant v = w->property("kvHwnd");
        if (v.isValid())
            return reinterpret_cast<HWND>(v.value<qulonglong>());
    }
    // Offscreen: the last visible top-level window.
    HWND found = nullptr;
    EnumWindows([](HWND h, LPARAM p) {
        if (IsWindowVisible(h))
            *reinterpret_cast<HWND*>(p) = h;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND GetActiveWindow() { return GetForegroundWindow(); }

BOOL SetForegroundWindow(HWND h)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    if (d->widget != nullptr) {
        d->widget->raise();
        d->widget->activateWindow();
    }
    return TRUE;
}

// ---- key state ----

namespace kvwin {
namespace {
struct KeyState {
    bool down = false;
    bool toggled = false;
    bool pressedSince = false;
};
// g_keys: as the toolkit's events came; g_messageKeys: as of the message
// being handled.
KeyState g_keys[256];
KeyState g_messageKeys[256];

void SetKey(KeyState* keys, int vk, bool down)
{
    if (vk <= 0 || vk >= 256)
        return;
    KeyState& k = keys[vk];
    if (down && !k.down) {
        k.toggled = !k.toggled;
        k.pressedSince = true;
    }
    k.down = down;
}

bool KeyDown(const KeyState* keys, int vk)
{
    bool down = keys[vk].down;
    if (vk == VK_SHIFT)
        down = down || keys[VK_LSHIFT].down || keys[VK_RSHIFT].down;
    else if (vk == VK_CONTROL)
        down = down || keys[VK_LCONTROL].down || keys[VK_RCONTROL].down;
    else if (vk == VK_MENU)
        down = down || keys[VK_LMENU].down || keys[VK_RMENU].down;
    return down;
}

// Key messages of toolkit events waiting in the queue, with their state.
std::deque<std::pair<MSG, KeyEventState>> g_queuedKeyStates;

bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}
}  // namespace

void NoteKey(int vk, bool down)
{
    SetKey(g_keys, vk, down);
    SetKey(g_messageKeys, vk, down);
}

void NoteAsyncKey(int vk, bool down)
{
    SetKey(g_keys, vk, down);
}

void ApplyKeyEventState(const KeyEventState& state)
{
    const struct {
        int generic, left, right;
        bool held;
    } modifiers[] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT, state.shift},
                     {VK_CONTROL, VK_LCONTROL, VK_RCONTROL, state.control},
                     {VK_MENU, VK_LMENU, VK_RMENU, state.alt}};
    for (const auto& m : modifiers) {
        if (!m.held) {
            SetKey(g_messageKeys, m.left, false);
            SetKey(g_messageKeys, m.right, false);
        }
        if (KeyDown(g_messageKeys, m.generic) != m.held)
            SetKey(g_messageKeys, m.generic, m.held);
    }
    SetKey(g_messageKeys, state.vk, state.down);
}

void NoteModifierKeys(bool shift, bool control, bool alt)
{
    const struct {
        int generic, left, right;
        bool held;
    } modifiers[] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT, shift},
                     {VK_CONTROL, VK_LCONTROL, VK_RCONTROL, control},
                     {VK_MENU, VK_LMENU, VK_RMENU, alt}};
    for (KeyState* keys : {g_keys, g_messageKeys}) {
        for (const auto& m : modifiers) {
            if (!m.held) {
                SetKey(keys, m.left, false);
                SetKey(keys, m.right, false);
            }
            if (KeyDown(keys, m.generic) != m.held)
                SetKey(keys, m.generic, m.held);
        }
    }
}

void EnqueueKeyMessage(const MSG& msg, const KeyEventState& state)
{
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queuedKeyStates.emplace_back(msg, state);
    }
    EnqueueMessage(msg);
}

namespace {
// Pointer messages of toolkit events waiting in the queue.
std::deque<MSG> g_queuedPointers;
}  // namespace

void EnqueuePointerMessage(const MSG& msg)
{
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queuedPointers.push_back(msg);
    }
    EnqueueMessage(msg);
}

// The window of a pointer message is the capture's when it is taken, as
// Windows makes it: a release queued for the window pressed goes to the
// window that took the capture on that press (called with the queue
// locked). Messages posted by the program keep their window.
void TakeQueuedPointer(MSG& msg, bool remove)
{
    if (msg.message < WM_MOUSEMOVE || msg.message > WM_MBUTTONDBLCLK)
        return;
    auto it = std::find_if(g_queuedPointers.begin(), g_queuedPointers.end(),
                           [&msg](const MSG& m) { return SameMessage(m, msg); });
    if (it == g_queuedPointers.end())
        return;
    if (remove)
        g_queuedPointers.erase(it);
    HWND capture = GetCapture();
    if (capture == nullptr || capture == msg.hwnd)
        return;
    POINT at = msg.pt;
    ScreenToClient(capture, &at);
    msg.hwnd = capture;
    msg.lParam = MAKELPARAM(static_cast<WORD>(static_cast<short>(at.x)), static_cast<WORD>(static_cast<short>(at.y)));
}

// A key message taken from the queue brings its event's state along
// (called with the queue locked).
void TakeQueuedKeyState(const MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return;
    for (auto it = g_queuedKeyStates.begin(); it != g_queuedKeyStates.end(); ++it) {
        if (SameMessage(it->first, msg)) {
            ApplyKeyEventState(it->second);
            g_queuedKeyStates.erase(it);
            return;
        }
    }
}
}  // namespace kvwin

SHORT GetKeyState(int vk)
{
    if (vk <= 0 || vk >= 256)
        return 0;
    return static_cast<SHORT>((KeyDown(g_messageKeys, vk) ? 0x8000 : 0) | (g_messageKeys[vk].toggled ? 1 : 0));
}

SHORT GetAsyncKeyState(int vk)
{
    if (vk <= 0 || vk >= 256)
        return 0;
    const SHORT s = static_cast<SHORT>((KeyDown(g_keys, vk) ? 0x8000 : 0) | (g_keys[vk].pressedSince ? 1 : 0));
    g_keys[vk].pressedSince = false;
    return s;
}

BOOL MessageBeep(UINT) 
{
    if (KvHasDisplay())
        QApplication::beep();
    return TRUE;
}

HIMC ImmAssociateContext(HWND h, HIMC context)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return nullptr;
    HIMC old = d->imeOff ? nullptr : reinterpret_cast<HIMC>(h);
    d->imeOff = context == nullptr;
    if (d->widget != nullptr)
        d->widget->setAttribute(Qt::WA_InputMethodEnabled, !d->imeOff);
    return old;
}

HIMC ImmGetContext(HWND h)
{
    WndData* d = Data(h);
    return d != nullptr && !d->imeOff ? reinterpret_cast<HIMC>(h) : nullptr;
}

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

// ---- timers ----

namespace {
std::map<UINT_PTR, QTimer*>& ThreadTimers()
{
    static auto* m = new std::map<UINT_PTR, QTimer*>();
    return *m;
}
UINT_PTR g_nextTimerId = 0x7FFF;
}  // namespace

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC fn)
{
    if (!IsUiThread())
        return 0;
    WndData* d = nullptr;
    std::map<UINT_PTR, QTimer*>* timers;
    if (h != nullptr) {
        d = Data(h);
        if (d == nullptr)
            return 0;
        timers = &d->timers;
    } else {
        id = ++g_nextTimerId;
        timers = &ThreadTimers();
    }
    QTimer*& t = (*timers)[id];
    if (t == nullptr)
        t = new QTimer();
    t->disconnect();
    t->setInterval(static_cast<int>(std::max<UINT>(elapse, 10)));
    QObject::connect(t, &QTimer::timeout, [h, id, fn] {
        MSG probe;
        // One WM_TIMER waits in the queue at a time, as on Windows.
        {
            std::lock_guard<std::mutex> lock(g_queueMutex);
            for (const MSG& m : g_queue)
                if (m.message == WM_TIMER && m.hwnd == h && m.wParam == id)
                    return;
        }
        (void)probe;
        EnqueueMessage(MSG{h, WM_TIMER, id, reinterpret_cast<LPARAM>(fn), static_cast<DWORD>(GetTickCount()), POINT{0, 0}});
    });
    t->start();
    return id;
}

BOOL KillTimer(HWND h, UINT_PTR id)
{
    std::map<UINT_PTR, QTimer*>* timers = nullptr;
    if (h != nullptr) {
        WndData* d = Data(h);
        if (d == nullptr)
            return FALSE;
        timers = &d->timers;
    } else {
        timers = &ThreadTimers();
    }
    auto it = timers->find(id);
    if (it == timers->end())
        return FALSE;
    delete it->second;
    timers->erase(it);
    std::lock_guard<std::mutex> lock(g_queueMutex);
    for (auto q = g_queue.begin(); q != g_queue.end();)
        q = q->message == WM_TIMER && q->hwnd == h && q->wParam == id ? g_queue.erase(q) : q + 1;
    return TRUE;
}

// ---- invalidation and scroll information ----

namespace kvwin {
// Adds to the update region and asks the toolkit for a paint event, which
// sends the WM_PAINT. Inside the window's own paint event that request
// waits until the event is over.
BOOL InvalidateRegion(WndData* d, const QRegion& r, bool erase)
{
    if (r.isEmpty())
        return TRUE;
    *d->invalid += r;
    d->eraseNeeded = d->eraseNeeded || erase;
    if (d->widget == nullptr || !d->redraw)
        return TRUE;
    const QRegion shown = r.translated(ClientOriginInWidget(d));
    if (d->widget != g_paintingWidget) {
        d->widget->update(shown);
    } else {
        QPointer<QWidget> w(d->widget);
        QMetaObject::invokeMethod(w, [w, shown] {
            if (w)
                w->update(shown);
        }, Qt::QueuedConnection);
    }
    return TRUE;
}
}  // namespace kvwin

BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    RECT rc;
    GetClientRect(h, &rc);
    QRect q = r != nullptr ? QRect(r->left, r->top, r->right - r->left, r->bottom - r->top)
                           : QRect(0, 0, rc.right, rc.bottom);
    q &= QRect(0, 0, rc.right, rc.bottom);
    if (q.isEmpty())
        return TRUE;
    return InvalidateRegion(d, QRegion(q), erase != FALSE);
}

BOOL InvalidateRgn(HWND h, HRGN rgn, BOOL erase)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    RECT rc;
    GetClientRect(h, &rc);
    const QRect client(0, 0, rc.right, rc.bottom);
    if (rgn == nullptr)
        return InvalidateRegion(d, QRegion(client), erase != FALSE);
    kvgdi::RgnObj* r = kvgdi::Rgn(rgn);
    if (r == nullptr)
        return FALSE;
    return InvalidateRegion(d, *r->rgn & client, erase != FALSE);
}

BOOL ValidateRect(HWND h, const RECT* r)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    if (r == nullptr)
        d->invalid = QRegion();
    else
        *d->invalid -= QRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
    if (d->invalid->isEmpty())
        d->eraseNeeded = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND h, LPRECT r, BOOL)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    const QRect b = d->invalid->boundingRect();
    if (r != nullptr)
        *r = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return b.isEmpty() ? FALSE : TRUE;
}

namespace {
// A window of ours whose WM_PAINT has run holds everything it shows in its
// backing, unless child windows lie on it: rendering it again (the whole
// widget, scroll bars too) would paint nothing new.
bool PaintedWhole(WndData* d)
{
    if (d->cls->kind != Kind::Custom || !d->invalid->isEmpty())
        return false;
    for (QObject* c : d->widget->children()) {
        const auto* w = qobject_cast<QWidget*>(c);
        if (w != nullptr && !w->isHidden() && w->objectName() != QLatin1String("kvHScroll") &&
            w->objectName() != QLatin1String("kvVScroll"))
            return false;
    }
    return true;
}
}  // namespace

BOOL UpdateWindow(HWND h)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    if (!d->invalid->isEmpty() && d->cls->kind == Kind::Custom)
        SendMessage(h, WM_PAINT, 0, 0);
    if ((d = Data(h)) != nullptr && d->widget != nullptr && d->widget->isVisible()) {
        // Offscreen, and on a display before the window is exposed, the
        // toolkit would put the paint off: render the window (inner widgets
        // such as a list's viewport too) so its painting runs now all the same.
        QWindow* shown = d->widget->window()->windowHandle();
        if (KvHasDisplay() && shown != nullptr && shown->isExposed()) {
            // What the paint marked goes to the screen now; a repaint of the
            // whole widget also painted its scroll bars at every scroll step.
            QCoreApplication::sendPostedEvents(d->widget->window(), QEvent::UpdateRequest);
        }
        else if (!PaintedWhole(d)) {
            // Only the paint events matter, not a copy of what they paint: a
            // one-pixel target keeps the render from blitting every window's
            // backing into a picture of the whole frame.
            QImage sink(1, 1, QImage::Format_ARGB32_Premultiplied);
            d->widget->render(&sink, QPoint(), QRegion(), QWidget::DrawChildren);
        }
    }
    return TRUE;
}

BOOL RedrawWindow(HWND h, const RECT* r, void*, UINT flags)
{
    if ((flags & RDW_INVALIDATE) != 0)
        InvalidateRect(h, r, (flags & RDW_ERASE) != 0);
    if ((flags & RDW_VALIDATE) != 0)
        ValidateRect(h, r);
    if ((flags & RDW_ALLCHILDREN) != 0)
        if (WndData* d = Data(h))
            for (HWND c : std::vector<HWND>(d->children))
                RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW);
    if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) != 0)
        UpdateWindow(h);
    return IsWindow(h);
}

namespace {
// The toolkit's own copy of a window's pixels can be moved with the backing
// when nothing else lies on the client: a child widget there would have
// its pixels moved without it (the window's scroll bars lie beside it).
bool ScrollsShownPixels(WndData* d)
{
    QWidget* w = d->widget;
    if (w == nullptr || !d->redraw || w == g_paintingWidget || !w->isVisible())
        return false;
    const QRect client(ClientOriginInWidget(d), d->backing->size());
    for (QObject* c : w->children()) {
        const auto* cw = qobject_cast<QWidget*>(c);
        if (cw != nullptr && !cw->isHidden() && cw->geometry().intersects(client))
            return false;
    }
    return true;
}
}  // namespace

int ScrollWindowEx(HWND h, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return ERROR;
    RECT rc;
    GetClientRect(h, &rc);
    const QRect client(0, 0, rc.right, rc.bottom);
    auto toQ = [](const RECT* x) { return QRect(QPoint(x->left, x->top), QPoint(x->right - 1, x->bottom - 1)); };
    const QRect area = (scroll != nullptr ? toQ(scroll) : client) & client;
    const QRect clipArea = (clip != nullptr ? toQ(clip) : client) & client;
    if ((flags & SW_SCROLLCHILDREN) != 0)
        for (HWND c : d->children)
            if (WndData* cd = Data(c); cd != nullptr && (scroll == nullptr || area.intersects(*cd->rect))) {
                cd->rect->translate(dx, dy);
                SyncWidgetGeometry(cd);
            }
    // The pixels of the scrolled area move; what lands outside it or the
    // clip rectangle is lost, and what they leave behind must be painted.
    const QRect target = area.translated(dx, dy) & area & clipArea;
    QRegion uncovered = QRegion(area & clipArea) - QRegion(target);
    QImage* img = SettledBacking(d);
    if (!target.isEmpty() && (dx != 0 || dy != 0)) {
        kvgdi::FlushLivePainter(img);
        // Moved in place, rows in the order that reads each before it is
        // overwritten: a copy of the client first cost a fresh image of its
        // size (its pages faulted in) and twice the memory traffic.
        const QRect source = target.translated(-dx, -dy);
        const size_t bytes = static_cast<size_t>(target.width()) * 4;
        const int rows = target.height();
        uchar* bits = img->bits();
        const qsizetype stride = img->bytesPerLine();
        for (int i = 0; i < rows; ++i) {
            const int y = dy > 0 ? rows - 1 - i : i;
            std::memmove(bits + (target.top() + y) * stride + target.left() * 4,
                         bits + (source.top() + y) * stride + source.left() * 4, bytes);
        }
    }
    if (dx == 0 && dy == 0)
        uncovered = QRegion();
    // An update region already there moves with the pixels it stands for.
    const QRegion inside = *d->invalid & area;
    if (!inside.isEmpty() && (dx != 0 || dy != 0))
        *d->invalid = (*d->invalid - inside) + (inside.translated(dx, dy) & area);
    if (update != nullptr)
        if (kvgdi::RgnObj* r = kvgdi::Rgn(update))
            *r->rgn = uncovered;
    if (updateRect != nullptr) {
        const QRect b = uncovered.boundingRect();
        *updateRect = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    }
    if ((flags & SW_INVALIDATE) != 0)
        InvalidateRegion(d, uncovered, (flags & SW_ERASE) != 0);
    if (!target.isEmpty() && (dx != 0 || dy != 0) && clipArea.contains(area) && ScrollsShownPixels(d)) {
        // The toolkit moves what the screen shows as well, and repaints the
        // band the move leaves from the backing: a copy of the band instead
        // of the whole area.
        d->widget->scroll(dx, dy, area.translated(ClientOriginInWidget(d)));
    } else {
        ShowBacking(d, area & clipArea);
    }
    if (uncovered.isEmpty())
        return NULLREGION;
    return uncovered.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND h, int dx, int dy, const RECT* r, const RECT* clip)
{
    // Children move with the contents only when the whole area scrolls.
    const UINT flags = SW_INVALIDATE | SW_ERASE | (r == nullptr ? SW_SCROLLCHILDREN : 0);
    return ScrollWindowEx(h, dx, dy, r, clip, nullptr, nullptr, flags) != ERROR ? TRUE : FALSE;
}

namespace {
ScrollState* ScrollBarState(HWND h, int bar)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return nullptr;
    if (bar == SB_CTL) {
        // A scroll-bar control keeps its state in its vertical slot.
        return &d->vscroll;
    }
    return bar == SB_HORZ ? &d->hscroll : &d->vscroll;
}

void Clamp(SCROLLINFO& s)
{
    const int page = s.nPage > 0 ? static_cast<int>(s.nPage) - 1 : 0;
    const int maxPos = std::max(s.nMin, s.nMax - page);
    s.nPos = std::clamp(s.nPos, s.nMin, maxPos);
}
}  // namespace

namespace kvwin {
void ScrollStateChanged(HWND h, int bar);
}

namespace {
// A standard bar came or went: the client area changed size, so the window
// hears WM_SIZE and is painted again.
void ScrollBarToggled(HWND h, const RECT& before, bool notify = true)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return;
    RECT now;
    GetClientRect(h, &now);
    SyncWindowScrollBars(d);
    if (d->widget != nullptr && d->redraw)
        d->widget->update();
    if (notify && (now.right != before.right || now.bottom != before.bottom))
        SendMessage(h, WM_SIZE, d->showState == SW_SHOWMAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(now.right, now.bottom));
}

// Windows shows a window's own bar when its range needs one and hides it
// when everything fits, unless told to keep it (disabled).
void ShowBarAsNeeded(HWND h, int bar, UINT mask, bool changed)
{
    // Only a new range or page shows or hides the bar: a program that shows
    // or hides it itself on WM_SIZE and sets the same range again must not
    // see it toggle back and forth.
    WndData* d = Data(h);
    if (d == nullptr || bar == SB_CTL || d->cls->kind != Kind::Custom || (mask & (SIF_RANGE | SIF_PAGE)) == 0 ||
        !changed)
        return;
    ScrollState& s = bar == SB_HORZ ? d->hscroll : d->vscroll;
    const SCROLLINFO& i = s.info;
    const bool needed = i.nMax > i.nMin && (i.nPage == 0 || static_cast<int>(i.nPage) <= i.nMax - i.nMin);
    const bool show = needed || (mask & SIF_DISABLENOSCROLL) != 0;
    const DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    const bool was = (d->style & flag) != 0 && s.shown;
    if (show == was)
        return;
    RECT before;
    GetClientRect(h, &before);
    s.shown = show;
    d->style = show ? (d->style | flag) : (d->style & ~flag);
    ScrollBarToggled(h, before);
}
}  // namespace

int SetScrollInfo(HWND h, int bar, LPCSCROLLINFO si, BOOL)
{
    ScrollState* s = ScrollBarState(h, bar);
    if (s == nullptr || si == nullptr)
        return 0;
    bool changed = false;
    if ((si->fMask & SIF_RANGE) != 0) {
        changed = s->info.nMin != si->nMin || s->info.nMax != si->nMax;
        s->info.nMin = si->nMin;
        s->info.nMax = si->nMax;
    }
    if ((si->fMask & SIF_PAGE) != 0) {
        changed = changed || s->info.nPage != si->nPage;
        s->info.nPage = si->nPage;
    }
    if ((si->fMask & SIF_POS) != 0)
        s->info.nPos = si->nPos;
    if ((si->fMask & SIF_TRACKPOS) != 0)
        s->info.nTrackPos = si->nTrackPos;
    Clamp(s->info);
    const int pos = s->info.nPos;
    ScrollStateChanged(h, bar);
    ShowBarAsNeeded(h, bar, si->fMask, changed || (si->fMask & SIF_DISABLENOSCROLL) != 0);
    return pos;
}

BOOL GetScrollInfo(HWND h, int bar, LPSCROLLINFO si)
{
    ScrollState* s = ScrollBarState(h, bar);
    if (s == nullptr || si == nullptr)
        return FALSE;
    const UINT mask = si->fMask;
    if ((mask & SIF_RANGE) != 0) {
        si->nMin = s->info.nMin;
        si->nMax = s->info.nMax;
    }
    if ((mask & SIF_PAGE) != 0)
        si->nPage = s->info.nPage;
    if ((mask & SIF_POS) != 0)
        si->nPos = s->info.nPos;
    if ((mask & SIF_TRACKPOS) != 0)
        si->nTrackPos = s->info.nTrackPos;
    return TRUE;
}

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw)
{
    ScrollState* s = ScrollBarState(h, bar);
    if (s == nullptr)
        return 0;
    const int old = s->info.nPos;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(h, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND h, int bar)
{
    ScrollState* s = ScrollBarState(h, bar);
    return s != nullptr ? s->info.nPos : 0;
}

BOOL SetScrollRange(HWND h, int bar, int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    return ScrollBarState(h, bar) != nullptr && (SetScrollInfo(h, bar, &si, redraw), TRUE);
}

BOOL GetScrollRange(HWND h, int bar, int* minPos, int* maxPos)
{
    ScrollState* s = ScrollBarState(h, bar);
    if (s == nullptr)
        return FALSE;
    if (minPos != nullptr)
        *minPos = s->info.nMin;
    if (maxPos != nullptr)
        *maxPos = s->info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND h, int bar, BOOL show)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    RECT before;
    GetClientRect(h, &before);
    if (bar == SB_HORZ || bar == SB_BOTH) {
        d->hscroll.shown = show != FALSE;
        d->style = show ? (d->style | WS_HSCROLL) : (d->style & ~WS_HSCROLL);
    }
    if (bar == SB_VERT || bar == SB_BOTH) {
        d->vscroll.shown = show != FALSE;
        d->style = show ? (d->style | WS_VSCROLL) : (d->style & ~WS_VSCROLL);
    }
    if (bar == SB_CTL)
        ShowWindow(h, show ? SW_SHOW : SW_HIDE);
    else
        // The program that shows or hides a bar itself lays itself out (it
        // does so from its own WM_SIZE): no WM_SIZE comes of it here.
        ScrollBarToggled(h, before, false);
    return TRUE;
}

BOOL EnableScrollBar(HWND h, UINT, UINT) { return IsWindow(h); }
