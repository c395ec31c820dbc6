// The handle table, window classes, creation and destruction, relations,
// state, text and geometry of windows.
#include <atomic>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "platform/core/AsciiCase.h"
#include "platform/win/Menu.h"
#include "platform/win/CaptionFrame.h"
#include "platform/win/MdiChildFrame.h"
#include "platform/win/NonClient.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"
#include "platform/core/LastError.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace kvwin {

namespace {

// Recursive, so code that holds the lock may call Data(), which takes it again on the same thread.
std::recursive_mutex& TableMutex()
{
    static std::recursive_mutex m;
    return m;
}

// Owns the WndData of each window; erasing an entry is what makes a handle dead. The map is
// allocated once and not freed, so windows torn down during exit can still look themselves up.
std::unordered_map<HWND, std::unique_ptr<WndData>>& Table()
{
    static auto* t = new std::unordered_map<HWND, std::unique_ptr<WndData>>();
    return *t;
}

// Grows by 4 before each use, so the first window gets 0x104. Handles are not reused, which is why
// a stale one finds no entry in Table() instead of another window's data. The start also keeps
// clear of the desktop's 0x10.
std::uintptr_t g_nextHandle = 0x100;
// Windows without WS_CHILD, the topmost last: a new one is appended and so starts on top.
// WindowFromPoint walks it backwards for that reason. The children list of a WndData runs the
// other way, topmost first.
std::vector<HWND>& TopLevels()
{
    static auto* v = new std::vector<HWND>();
    return *v;
}

// Keyed by the upper-case name, so every lookup has to go through Upper(). The name as it was
// registered is kept in the entry, for GetClassName.
std::map<std::wstring, WndClassInfo>& Classes()
{
    static auto* m = new std::map<std::wstring, WndClassInfo>();
    return *m;
}

std::wstring Upper(std::wstring s)
{
    return KvAsciiUpper(std::move(s));
}

// Runs its body once, at the first class lookup or registration, so the built-in names are taken
// before a program can register its own.
void RegisterBuiltins()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto add = [](const wchar_t* name, Kind kind, UINT style) {
        WndClassInfo c;
        c.name = name;
        c.kind = kind;
        c.style = style;
        c.proc = ::DefWindowProc;
        Classes()[Upper(name)] = c;
    };
    add(L"#32770", Kind::Dialog, CS_DBLCLKS | CS_SAVEBITS);
    add(L"Button", Kind::Button, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    add(L"Static", Kind::Static, 0);
    add(L"Edit", Kind::Edit, CS_DBLCLKS);
    add(L"ComboBox", Kind::ComboBox, CS_DBLCLKS);
    add(L"ListBox", Kind::ListBox, CS_DBLCLKS);
    add(L"ScrollBar", Kind::ScrollBar, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    add(L"msctls_updown32", Kind::UpDown, 0);
    add(L"msctls_progress32", Kind::Progress, 0);
    add(L"SysListView32", Kind::ListView, CS_DBLCLKS);
    add(L"SysHeader32", Kind::Header, CS_DBLCLKS);
    add(L"SysTreeView32", Kind::TreeView, CS_DBLCLKS);
    add(L"SysTabControl32", Kind::Tab, CS_DBLCLKS);
    add(L"SysDateTimePick32", Kind::DateTime, 0);
    add(L"tooltips_class32", Kind::ToolTip, CS_DBLCLKS | CS_SAVEBITS);
    add(L"ComboBoxEx32", Kind::ComboBox, CS_DBLCLKS);
    Classes()[Upper(L"ComboBoxEx32")].proc = ComboBoxExProc;
    // The class library's own window class names.
    add(L"AfxWnd", Kind::Custom, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    // Frames and views erase with the window colour.
    add(L"AfxFrameOrView", Kind::Custom, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    // A brush of this form is a system colour number plus one, not a real handle; EraseBackground
    // turns it back into a colour.
    Classes()[Upper(L"AfxFrameOrView")].brush = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
}

}  // namespace

thread_local bool g_defaultReached = false;
thread_local const MSG* g_toolkitInput = nullptr;
thread_local CurrentMessage* g_current = nullptr;

void EnsureApp() { AfxWinInit(); }

bool IsUiThread()
{
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The lock covers the lookup, not the use of the pointer. Entries are erased in DestroyWindow,
// which runs on the UI thread, and any message sent may lead there. Code that goes on after
// SendMessage therefore has to call Data() again and take null as "the window is gone".
WndData* Data(HWND h)
{
    if (h == nullptr)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(TableMutex());
    auto it = Table().find(h);
    return it == Table().end() ? nullptr : it->second.get();
}

bool IsLive(HWND h) { return Data(h) != nullptr; }

// Gives null for an unknown name. std::map keeps an entry's address when others are added, so a
// window can hold the pointer in cls for as long as the class stays registered.
const WndClassInfo* FindClass(const std::wstring& name)
{
    RegisterBuiltins();
    auto it = Classes().find(Upper(name));
    return it == Classes().end() ? nullptr : &it->second;
}

// Converts by length, so a null character inside the string does not end it, as it does in the
// overload for plain pointers.
QString ToQ(const std::wstring& s) { return QString::fromWCharArray(s.data(), static_cast<int>(s.size())); }
QString ToQ(LPCWSTR s) { return s == nullptr ? QString() : QString::fromWCharArray(s); }
std::wstring FromQ(const QString& s) { return s.toStdWString(); }

// The space between a window's outer rectangle and its client area, scroll bars not included;
// GetClientRect takes those off itself. Top-level and captioned windows get frame, caption and
// menu bar. Other children add up their border styles: WS_BORDER with WS_EX_CLIENTEDGE gives 1 + 2
// = 3 on each side.
QMargins NcInsets(const WndData* d)
{
    int l = 0, t = 0;
    const DWORD st = d->style;
    const DWORD ex = d->exStyle;
    // A child with a caption has a top-level window's frame inside its
    // parent; a maximised MDI child frame gives it to the main frame.
    const bool caption = HasCaptionFrame(d);
    if (caption && d->showState == SW_SHOWMAXIMIZED && IsMdiChildFrame(d))
        return QMargins();
    if (((st & WS_CHILD) == 0 && d->cls != nullptr) || caption) {
        if ((st & WS_THICKFRAME) != 0)
            l = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
        else if ((st & WS_DLGFRAME) != 0 || (ex & WS_EX_DLGMODALFRAME) != 0)
            l = GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
        else if ((st & WS_BORDER) != 0)
            l = 1;
        t = l;
        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
        // test for nonzero would give a caption to any window with a border. With a frame of 8 and
        // a caption of 23 the top inset becomes 31, plus the menu bar.
        if ((st & WS_CAPTION) == WS_CAPTION)
            t += GetSystemMetrics((ex & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
        t += MenuBarHeight(d);
        return QMargins(l, t, l, l);
    }
    if ((st & WS_BORDER) != 0)
        l += 1;
    if ((ex & WS_EX_CLIENTEDGE) != 0)
        l += 2;
    if ((ex & WS_EX_STATICEDGE) != 0)
        l += 1;
    if ((ex & WS_EX_DLGMODALFRAME) != 0)
        l += 3;
    return QMargins(l, l, l, l);
}

// A top-level widget covers the client area and the menu bar but not the frame, so its client
// starts just below the bar. A child's widget covers its whole rectangle, borders included, so
// there the full insets count. SyncWidgetGeometry has to size widgets by the same rule.
QPoint ClientOriginInWidget(const WndData* d)
{
    if ((d->style & WS_CHILD) == 0)
        return QPoint(0, MenuBarHeight(d));
    const QMargins m = NcInsets(d);
    return QPoint(m.left(), m.top());
}

// The screen position of a window's client origin.
static QPoint ClientOriginOnScreen(const WndData* d)
{
    const QMargins m = NcInsets(d);
    QPoint p = d->rect->topLeft() + QPoint(m.left(), m.top());
    // A child's rect is relative to its parent's client area, so the parents' origins are added up
    // to the top-level window, whose rect is in screen coordinates.
    if ((d->style & WS_CHILD) != 0) {
        if (const WndData* parent = Data(d->parent))
            p += ClientOriginOnScreen(parent);
    }
    return p;
}

// Copies d->rect to the widget; call it after every change of rect, style or parent that moves the
// window. The menu bar and the scroll bars are laid out afterwards, from the new size.
void SyncWidgetGeometry(WndData* d)
{
    QWidget* w = d->widget;
    if (w == nullptr)
        return;
    QRect g;
    if ((d->style & WS_CHILD) != 0) {
        const WndData* parent = Data(d->parent);
        g = d->rect->translated(parent != nullptr ? ClientOriginInWidget(parent) : QPoint());
    } else {
        // Take a window of 640 x 480 at (100, 100) with a frame of 8, a caption of 23 and a menu
        // bar of 20. The insets leave 624 x 421 at (108, 151); moving the top up by the bar gives
        // 624 x 441 at (108, 131). The frame stays outside the widget.
        g = d->rect->marginsRemoved(NcInsets(d));
        g.setTop(g.top() - MenuBarHeight(d));
    }
    // True just while the geometry is being set from rect, which lets event code tell this change
    // from one that came from the toolkit or the user.
    w->setProperty("kvSyncing", true);
    if (w->geometry() != g)
        w->setGeometry(g);
    w->setProperty("kvSyncing", false);
    MenuBarResized(d);
    SyncWindowScrollBars(d);
}

void ApplyVisibility(WndData* d)
{
    QWidget* w = d->widget;
    if (w == nullptr)
        return;
    bool show = d->visible;
    if (show && (d->style & WS_CHILD) == 0 && !KvHasDisplay()) {
        // Offscreen: top-level windows exist and paint, nothing is shown to anyone.
    }
    // A child hidden while its parent is still hidden is hidden for good:
    // the toolkit would otherwise show it with the parent.
    if (show != w->isVisible() || (show && w->isHidden()) || (!show && !w->isHidden()))
        w->setVisible(show);
    if (show && d->showState == SW_SHOWMINIMIZED)
        w->showMinimized();
}

}  // namespace kvwin

using namespace kvwin;

// The platform name is known only once the application object exists, hence EnsureApp first. The
// two names are Qt platforms that put nothing on a screen.
BOOL KvHasDisplay()
{
    EnsureApp();
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal") ? TRUE : FALSE;
}

namespace {
std::atomic<KvAttendance> g_attendance{KvAttendance::FollowDisplay};
}

// Returns the former setting, so a caller can change it for a while and then put it back.
KvAttendance KvSetAttendance(KvAttendance attendance) { return g_attendance.exchange(attendance); }
KvAttendance KvGetAttendance() { return g_attendance.load(); }

BOOL KvIsUnattended()
{
    switch (g_attendance.load()) {
    case KvAttendance::Unattended: return TRUE;
    case KvAttendance::Attended: return FALSE;
    // FollowDisplay: a process without a display counts as unattended.
    default: return KvHasDisplay() ? FALSE : TRUE;
    }
}

// ---- classes ----

WORD RegisterClass(const WNDCLASS* wc)
{
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName))
        return 0;
    RegisterBuiltins();
    const std::wstring key = Upper(wc->lpszClassName);
    // A name that is already taken is refused, whatever its case; AfxRegisterClass is the call
    // that accepts an existing class.
    if (Classes().count(key) != 0)
        return 0;
    WndClassInfo c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc != nullptr ? wc->lpfnWndProc : ::DefWindowProc;
    c.cursor = wc->hCursor;
    c.brush = wc->hbrBackground;
    c.icon = wc->hIcon;
    Classes()[key] = c;
    // A nonzero number built from the table's size. With the 18 built-in entries in place, the
    // first class added makes 19, so it gets 0xC000 + 19 = 0xC013.
    return static_cast<WORD>(0xC000 + Classes().size());
}

BOOL UnregisterClass(LPCWSTR name, HINSTANCE)
{
    if (name == nullptr)
        return FALSE;
    return Classes().erase(Upper(name)) != 0 ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCWSTR name, WNDCLASS* wc)
{
    const WndClassInfo* c = name != nullptr ? FindClass(name) : nullptr;
    if (c == nullptr || wc == nullptr)
        return FALSE;
    *wc = WNDCLASS{};
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->brush;
    wc->hIcon = c->icon;
    // Points into the registered entry, so the caller may use the name only while the class stays
    // registered.
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

BOOL AfxRegisterClass(WNDCLASS* wc)
{
    if (wc == nullptr || wc->lpszClassName == nullptr)
        return FALSE;
    WNDCLASS existing;
    if (GetClassInfo(nullptr, wc->lpszClassName, &existing))
        return TRUE;  // already there, as the class library answers
    return RegisterClass(wc) != 0 ? TRUE : FALSE;
}

// The name is made from the arguments, so equal arguments share one class. Style 3, no cursor,
// brush 6 and no icon give "Afx:3:0:6:0".
LPCTSTR AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH brush, HICON icon)
{
    static auto* names = new std::map<std::wstring, std::wstring>();
    wchar_t buf[96];
    swprintf(buf, 96, L"Afx:%x:%llx:%llx:%llx", style, static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(cursor)),
             static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(brush)),
             static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(icon)));
    auto it = names->find(buf);
    if (it != names->end())
        return it->second.c_str();
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = cursor;
    wc.hbrBackground = brush;
    wc.hIcon = icon;
    wc.lpszClassName = buf;
    RegisterClass(&wc);
    // The text is stored first and the pointer taken from the stored copy: buf ends with this
    // call, while the entries of names are kept, so callers can hold on to the result.
    return (*names)[buf] = buf, (*names)[buf].c_str();
}

// ---- creation and destruction ----

namespace kvwin {
// The object being created by CWnd::CreateEx on this thread: attached to the
// handle before the first message, as the class library does.
thread_local CWnd* g_wndInit = nullptr;
void AttachInitWnd(WndData* d);
}  // namespace kvwin

// Enters the window in the table, builds its widget, attaches the waiting CWnd and then sends the
// creation messages. The order matters: handlers of WM_NCCREATE and WM_CREATE may already use the
// handle, its geometry and its widget. Gives null on another thread than the toolkit's, for an
// unknown class, for a child without a live parent, or when a handler refuses.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND hParent, HMENU hMenu, HINSTANCE hInstance, LPVOID param)
{
    EnsureApp();
    if (!IsUiThread())
        return nullptr;
    const WndClassInfo* cls = nullptr;
    if (className != nullptr && !IS_INTRESOURCE(className))
        cls = FindClass(className);
    if (cls == nullptr) {
        SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    WndData* parentData = Data(hParent);
    if ((style & WS_CHILD) != 0 && parentData == nullptr)
        return nullptr;

    auto data = std::make_unique<WndData>();
    WndData* d = data.get();
    HWND h;
    {
        std::lock_guard<std::recursive_mutex> lock(TableMutex());
        g_nextHandle += 4;
        h = reinterpret_cast<HWND>(g_nextHandle);
        d->handle = h;
        Table()[h] = std::move(data);
    }
    d->cls = cls;
    d->proc = cls->proc;
    // WS_VISIBLE is left out until the end, so the window is hidden while its creation handlers
    // run and ShowWindow sees a real change and sends WM_SHOWWINDOW. The handlers still find the
    // full style in the CREATESTRUCT.
    d->style = style & ~WS_VISIBLE;
    d->exStyle = exStyle;
    d->text = windowName != nullptr ? windowName : L"";
    if ((style & WS_CHILD) != 0) {
        // For a child, the menu argument carries the control's id, which GetDlgItem looks for.
        d->id = static_cast<int>(reinterpret_cast<std::intptr_t>(hMenu));
        d->parent = hParent;
        parentData->children.push_back(h);
    } else {
        d->menu = hMenu;
        // Owners are top-level windows: if a button in a dialog is passed, the dialog around it
        // becomes the owner. DestroyTree relies on this link to take owned windows along.
        d->owner = hParent != nullptr ? GetAncestor(hParent, GA_ROOT) : nullptr;
        TopLevels().push_back(h);
    }
    // The default marker in either size replaces position and size together, giving 640 x 480 at
    // (100, 100).
    if (cx == static_cast<int>(0x80000000) || cy == static_cast<int>(0x80000000)) {  // CW_USEDEFAULT
        x = y = 100;
        cx = 640;
        cy = 480;
    }
    d->rect = QRect(x, y, std::max(cx, 0), std::max(cy, 0));
    d->normalRect = *d->rect;

    QWidget* parentWidget = nullptr;
    if (parentData != nullptr && (style & WS_CHILD) != 0)
        parentWidget = parentData->widget;
    else if (WndData* ownerData = Data(d->owner))
        parentWidget = ownerData->widget;
    d->widget = CreateWidget(d, parentWidget);
    // The fitted height may differ from the one asked for, so normalRect is taken again after it;
    // otherwise a later restore would bring the old height back.
    d->rect->setHeight(FitDropComboHeight(d, d->rect->height()));
    d->normalRect = *d->rect;
    BridgeWidget(d, d->widget);
    // A new child widget is stacked above its siblings, so the parent's scroll bars have to be
    // raised over it again.
    if ((style & WS_CHILD) != 0)
        RaiseScrollBars(parentData);
    SyncWidgetGeometry(d);
    if (d->menu != nullptr)
        DrawMenuBar(h);

    AttachInitWnd(d);

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hParent;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = cls->name.c_str();
    cs.dwExStyle = exStyle;
    // A zero from WM_NCCREATE ends the creation before WM_CREATE is sent; -1 from WM_CREATE ends
    // it too. Both go through DestroyWindow, so handlers get WM_DESTROY and WM_NCDESTROY for a
    // window that was refused.
    if (SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0 ||
        SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    // A handler may have destroyed the window although it answered with success; d would then
    // point to freed data.
    if (!IsWindow(h))
        return nullptr;
    ControlCreated(d);
    SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(d->rect->width() - NcInsets(d).left() - NcInsets(d).right(),
                                                      d->rect->height() - NcInsets(d).top() - NcInsets(d).bottom()));
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(d->rect->x(), d->rect->y()));
    if ((style & WS_VISIBLE) != 0)
        ShowWindow(h, SW_SHOW);
    return h;
}

namespace {

// Sends WM_DESTROY from the top down and notes each window in order, for DestroyWindow to finish
// in reverse. For a frame F with child A, A's child B and an owned dialog D, the order is F, A, B,
// D, and WM_NCDESTROY goes to D, B, A, F.
void DestroyTree(HWND h, std::vector<HWND>& order)
{
    WndData* d = Data(h);
    if (d == nullptr || d->destroying)
        return;
    // Set before the message, so a handler that destroys this window again changes nothing and no
    // window is listed twice. It also keeps d usable after SendMessage, as the entry stays until
    // the outer DestroyWindow reaches it.
    d->destroying = true;
    order.push_back(h);
    SendMessage(h, WM_DESTROY, 0, 0);
    // Children after their parent for WM_DESTROY; copies, since handlers may
    // change the list.
    std::vector<HWND> kids = d->children;
    for (HWND c : kids)
        DestroyTree(c, order);
    // Owned top-level windows go with their owner.
    std::vector<HWND> owned;
    // Collected first and destroyed afterwards, because destroying sends messages whose handlers
    // may change TopLevels() during the walk.
    for (HWND t : TopLevels())
        if (WndData* td = Data(t); td != nullptr && td->owner == h)
            owned.push_back(t);
    for (HWND t : owned)
        DestroyTree(t, order);
}

}  // namespace

BOOL DestroyWindow(HWND h)
{
    WndData* d = Data(h);
    if (d == nullptr || !IsUiThread())
        return FALSE;
    // A call from inside the window's own destruction: the outer call does the work.
    if (d->destroying)
        return TRUE;
    if (GetCapture() == h)
        ReleaseCapture();
    // Cleared without ShowWindow, so no WM_SHOWWINDOW is sent, yet IsWindowVisible answers FALSE
    // for the window and its children while they go.
    if (d->visible && (d->style & WS_CHILD) == 0)
        d->visible = false;
    std::vector<HWND> order;
    DestroyTree(h, order);
    // WM_NCDESTROY goes children first, then the handle dies.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        HWND x = *it;
        WndData* xd = Data(x);
        if (xd == nullptr)
            continue;
        // The timers go before WM_NCDESTROY, so none can fire for a window that is being taken
        // down.
        for (auto& t : xd->timers)
            delete t.second;
        xd->timers.clear();
        SendMessage(x, WM_NCDESTROY, 0, 0);
        // The handler may have removed the entry itself, so the pointer from before the message is
        // not trusted.
        xd = Data(x);
        if (xd == nullptr)
            continue;
        if (WndData* p = Data(xd->parent))
            p->children.erase(std::remove(p->children.begin(), p->children.end(), x), p->children.end());
        TopLevels().erase(std::remove(TopLevels().begin(), TopLevels().end(), x), TopLevels().end());
        if (QWidget* w = xd->widget) {
            w->hide();
            if (x == h) {
                // Deleted once the toolkit has left any event of this widget.
                w->setParent(nullptr);
                w->deleteLater();
            }
        }
        // The entry is moved out under the lock but freed at the end of this pass, after the lock
        // is released. From the erase on, IsWindow answers FALSE for the handle.
        std::unique_ptr<WndData> dead;
        {
            std::lock_guard<std::recursive_mutex> lock(TableMutex());
            auto found = Table().find(x);
            if (found != Table().end()) {
                dead = std::move(found->second);
                Table().erase(found);
            }
        }
        if (dead) {
            // Pending drawing has to reach the image before KeepSpareBacking may take it over for
            // another window.
            kvgdi::FlushLivePainter(dead->backing.get());
            KeepSpareBacking(*dead->backing);
        }
        if (dead && dead->perm != nullptr) {
            // An object still attached (a handler skipped the default): detach it.
            dead->perm->m_hWnd = nullptr;
        }
    }
    return TRUE;
}

BOOL IsWindow(HWND h) { return IsLive(h) ? TRUE : FALSE; }

// ---- relations ----

HWND GetParent(HWND h)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return nullptr;
    if ((d->style & WS_CHILD) != 0)
        return d->parent;
    // A popup answers with its owner; another top-level window gives null even when it has one.
    // GetWindow with GW_OWNER tells the owner in both cases.
    return (d->style & WS_POPUP) != 0 ? d->owner : nullptr;
}

// Moves a child to another parent's list, or gives a top-level window a new owner. A child needs a
// live new parent, and the call returns null and changes nothing without one. The child is
// appended, which puts it last in the new parent's order. The result is what GetParent gave
// before.
HWND SetParent(HWND child, HWND newParent)
{
    WndData* d = Data(child);
    if (d == nullptr)
        return nullptr;
    WndData* np = Data(newParent);
    HWND old = GetParent(child);
    if ((d->style & WS_CHILD) != 0) {
        if (np == nullptr)
            return nullptr;
        if (WndData* op = Data(d->parent))
            op->children.erase(std::remove(op->children.begin(), op->children.end(), child), op->children.end());
        d->parent = newParent;
        np->children.push_back(child);
        if (d->widget != nullptr) {
            d->widget->setParent(np->widget);
            // Changing a QWidget's parent hides it and moves it to the new parent's corner, so
            // both geometry and visibility have to be applied again.
            SyncWidgetGeometry(d);
            ApplyVisibility(d);
        }
    } else {
        d->owner = newParent;
    }
    return old;
}

HWND GetAncestor(HWND h, UINT flags)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return nullptr;
    if (flags == GA_PARENT)
        return (d->style & WS_CHILD) != 0 ? d->parent : GetDesktopWindow();
    // Climbs while there is a live parent. For flags other than GA_PARENT the result is at least
    // this root; GA_ROOTOWNER goes on from it through the owners.
    while ((d->style & WS_CHILD) != 0 && Data(d->parent) != nullptr)
        d = Data(d->parent);
    if (flags == GA_ROOTOWNER)
        while (Data(d->owner) != nullptr)
            d = Data(d->owner);
    return d->handle;
}

// A fixed handle without a WndData: Data() gives null for it, so functions that accept the desktop
// have to test for it before their lookup.
HWND GetDesktopWindow()
{
    static HWND desktop = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10));
    return desktop;
}

namespace {

// Points at the live list, so a caller must not send messages or change windows while it uses the
// result. Null for a child whose parent is gone.
const std::vector<HWND>* SiblingList(HWND h)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return nullptr;
    if ((d->style & WS_CHILD) != 0) {
        WndData* p = Data(d->parent);
        return p != nullptr ? &p->children : nullptr;
    }
    return &TopLevels();
}

}  // namespace

HWND GetWindow(HWND h, UINT cmd)
{
    if (h == GetDesktopWindow()) {
        if (cmd == GW_CHILD)
            return TopLevels().empty() ? nullptr : TopLevels().front();
        return nullptr;
    }
    WndData* d = Data(h);
    if (d == nullptr)
        return nullptr;
    switch (cmd) {
    case GW_CHILD:
        return d->children.empty() ? nullptr : d->children.front();
    case GW_OWNER:
        return (d->style & WS_CHILD) != 0 ? nullptr : d->owner;
    default:
        break;
    }
    // GW_CHILD and GW_OWNER are answered above because they need no sibling list; the remaining
    // commands do.
    const std::vector<HWND>* list = SiblingList(h);
    if (list == nullptr || list->empty())
        return nullptr;
    auto it = std::find(list->begin(), list->end(), h);
    switch (cmd) {
    case GW_HWNDFIRST:
        return list->front();
    case GW_HWNDLAST:
        return list->back();
    case GW_HWNDNEXT:
        return it == list->end() || it + 1 == list->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == list->end() || it == list->begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

// Looks at direct children only. If two share an id, the one first in the list, the topmost, is
// found.
HWND GetDlgItem(HWND hDlg, int id)
{
    WndData* d = Data(hDlg);
    if (d == nullptr)
        return nullptr;
    for (HWND c : d->children)
        if (WndData* cd = Data(c); cd != nullptr && cd->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND h)
{
    WndData* d = Data(h);
    return d != nullptr && (d->style & WS_CHILD) != 0 ? d->id : 0;
}

// Follows parents, not owners: a dialog owned by a frame is not its child, and a window is not a
// child of itself.
BOOL IsChild(HWND parent, HWND h)
{
    WndData* d = Data(h);
    while (d != nullptr && (d->style & WS_CHILD) != 0) {
        if (d->parent == parent)
            return TRUE;
        d = Data(d->parent);
    }
    return FALSE;
}

int GetClassName(HWND h, LPWSTR buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0)
        return 0;
    // Emptied before the lookup, so a dead handle leaves an empty string behind.
    buffer[0] = 0;
    std::wstring name;
    if (h == GetDesktopWindow())
        name = L"#32769";
    else if (WndData* d = Data(h))
        name = d->cls->name;
    else
        return 0;
    // One place is kept for the ending null: "Button" with a capacity of 4 gives "But" and returns
    // 3.
    const int n = std::min<int>(static_cast<int>(name.size()), capacity - 1);
    std::copy(name.begin(), name.begin() + n, buffer);
    buffer[n] = 0;
    return n;
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM lParam)
{
    // The callback may create or destroy windows, so a copy is walked and each handle is checked
    // just before its turn.
    const std::vector<HWND> copy = TopLevels();
    for (HWND h : copy)
        if (IsWindow(h) && !fn(h, lParam))
            return FALSE;
    return TRUE;
}

// Depth first: a child is reported before its own children. A FALSE from the callback is passed up
// through all levels and stops the whole walk. If the callback destroys h, the inner call finds no
// data and the walk goes on.
static BOOL EnumChildrenOf(HWND parent, WNDENUMPROC fn, LPARAM lParam)
{
    WndData* d = Data(parent);
    if (d == nullptr)
        return TRUE;
    const std::vector<HWND> copy = d->children;
    for (HWND h : copy) {
        if (!IsWindow(h))
            continue;
        if (!fn(h, lParam))
            return FALSE;
        if (!EnumChildrenOf(h, fn, lParam))
            return FALSE;
    }
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM lParam)
{
    if (parent == nullptr || parent == GetDesktopWindow())
        return EnumWindows(fn, lParam);
    EnumChildrenOf(parent, fn, lParam);
    return TRUE;
}

// Searches top-level windows. A null argument matches anything; class names are compared without
// regard to ASCII case, titles exactly.
HWND FindWindow(LPCWSTR className, LPCWSTR windowName)
{
    for (HWND h : TopLevels()) {
        WndData* d = Data(h);
        if (d == nullptr)
            continue;
        if (className != nullptr && !IS_INTRESOURCE(className) && Upper(className) != Upper(d->cls->name))
            continue;
        if (windowName != nullptr && d->text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

// The point is in the parent's client coordinates, as the children's rectangles are. The list has
// the topmost child first, so the first hit is the one on top. Hidden children are passed over,
// disabled ones are not. Gives the parent itself when no child is hit, and null outside its client
// area.
HWND ChildWindowFromPoint(HWND parent, POINT pt)
{
    WndData* d = Data(parent);
    if (d == nullptr)
        return nullptr;
    for (HWND c : d->children) {
        WndData* cd = Data(c);
        if (cd != nullptr && cd->visible && cd->rect->contains(QPoint(pt.x, pt.y)))
            return c;
    }
    RECT rc;
    GetClientRect(parent, &rc);
    return CRect(rc).PtInRect(pt) ? parent : nullptr;
}

HWND WindowFromPoint(POINT pt)
{
    // The topmost visible top-level window under the point, then its
    // deepest visible child.
    for (auto it = TopLevels().rbegin(); it != TopLevels().rend(); ++it) {
        WndData* d = Data(*it);
        if (d == nullptr || !d->visible || !d->rect->contains(QPoint(pt.x, pt.y)))
            continue;
        HWND h = *it;
        for (;;) {
            // The conversion starts from the screen point at each level, since every window has a
            // client origin of its own.
            POINT local = pt;
            ScreenToClient(h, &local);
            HWND c = ChildWindowFromPoint(h, local);
            // Null means the point is on the frame or caption of h, outside its client area; h is
            // then the answer as well.
            if (c == nullptr || c == h)
                return h;
            h = c;
        }
    }
    return nullptr;
}

// ---- state, style, text ----

BOOL ShowWindow(HWND h, int cmd)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    const BOOL was = d->visible ? TRUE : FALSE;
    const bool show = cmd != SW_HIDE;
    // Sent only when the visibility changes, and before d->visible does, so a handler still sees
    // the old state.
    if (show != d->visible)
        SendMessage(h, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    d = Data(h);
    if (d == nullptr)
        return was;
    d->visible = show;
    switch (cmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // A window that is minimised already gets no second WM_SIZE.
        if (d->showState != SW_SHOWMINIMIZED) {
            d->showState = SW_SHOWMINIMIZED;
            d->style |= WS_MINIMIZE;
            SendMessage(h, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        break;
    case SW_SHOWMAXIMIZED:
        // normalRect is left as it is, so that a restore can bring back the size from before.
        d->showState = SW_SHOWMAXIMIZED;
        d->style = (d->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        if (d->widget != nullptr)
            d->widget->showMaximized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // Only a minimised or maximised window is restored; for one in its normal state, just the
        // visibility below is applied.
        if (d->showState != SW_SHOWNORMAL) {
            d->showState = SW_SHOWNORMAL;
            d->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            d->rect = *d->normalRect;
            SyncWidgetGeometry(d);
            if (d->widget != nullptr)
                d->widget->showNormal();
            const QMargins m = NcInsets(d);
            SendMessage(h, WM_SIZE, SIZE_RESTORED,
                        MAKELPARAM(d->rect->width() - m.left() - m.right(), d->rect->height() - m.top() - m.bottom()));
        }
        break;
    default:
        break;
    }
    // Looked up again because the WM_SIZE handlers above may have destroyed the window. The style
    // bit then follows d->visible, which is the real state.
    if ((d = Data(h)) != nullptr) {
        if (show)
            d->style |= WS_VISIBLE;
        else
            d->style &= ~WS_VISIBLE;
        ApplyVisibility(d);
    }
    return was;
}

BOOL IsWindowVisible(HWND h)
{
    // Visible only when the window and all its parents are.
    for (WndData* d = Data(h); d != nullptr; d = (d->style & WS_CHILD) != 0 ? Data(d->parent) : nullptr) {
        if (!d->visible)
            return FALSE;
        if ((d->style & WS_CHILD) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND h)
{
    WndData* d = Data(h);
    return d != nullptr && (d->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, not whether the call worked.
BOOL EnableWindow(HWND h, BOOL enable)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    const BOOL wasDisabled = (d->style & WS_DISABLED) != 0 ? TRUE : FALSE;
    // No change: enabling an enabled window compares TRUE with TRUE and returns FALSE at once,
    // without WM_ENABLE.
    if ((enable != FALSE) == (wasDisabled == FALSE))
        return wasDisabled;
    if (enable)
        d->style &= ~WS_DISABLED;
    else
        d->style |= WS_DISABLED;
    if (d->widget != nullptr)
        d->widget->setEnabled(enable != FALSE);
    // The focus is taken away from the window or any child inside it before WM_ENABLE, so keys do
    // not go on to a disabled window.
    if (!enable && (GetFocus() == h || IsChild(h, GetFocus())))
        SetFocus(nullptr);
    SendMessage(h, WM_ENABLE, enable, 0);
    return wasDisabled;
}

BOOL IsIconic(HWND h)
{
    WndData* d = Data(h);
    return d != nullptr && d->showState == SW_SHOWMINIMIZED ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h)
{
    WndData* d = Data(h);
    return d != nullptr && d->showState == SW_SHOWMAXIMIZED ? TRUE : FALSE;
}

namespace kvwin {
void StyleChanged(WndData* d, DWORD oldStyle);
}

LONG_PTR GetWindowLongPtr(HWND h, int index)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(d->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(d->exStyle);
    case GWL_ID:
        return d->id;
    case GWL_USERDATA:
        return d->userData;
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(d->proc);
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return 0;
    const LONG_PTR old = GetWindowLongPtr(h, index);
    switch (index) {
    case GWL_STYLE: {
        const DWORD oldStyle = d->style;
        // Whether a window shows is decided by d->visible, not by the caller's bits: WS_CHILD |
        // WS_VISIBLE written to a hidden window stores WS_CHILD alone. ShowWindow is the way to
        // change it.
        d->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        if (d->visible)
            d->style |= WS_VISIBLE;
        StyleChanged(d, oldStyle);
        break;
    }
    case GWL_EXSTYLE:
        d->exStyle = static_cast<DWORD>(value);
        // The plain style did not change, so it is passed as its own old value and StyleChanged
        // sees no difference in it.
        StyleChanged(d, d->style);
        break;
    case GWL_ID:
        d->id = static_cast<int>(value);
        break;
    case GWL_USERDATA:
        d->userData = value;
        break;
    case GWL_WNDPROC:
        d->proc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        break;
    }
    return old;
}

int GetWindowText(HWND h, LPWSTR buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0)
        return 0;
    // Asked by message, so a window procedure or a hook can answer with a text of its own.
    return static_cast<int>(SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(buffer)));
}

CString KvGetWindowText(HWND h)
{
    const int n = GetWindowTextLength(h);
    // Room for the ending null: a length of 5 needs a buffer of 6. The text is then cut to what
    // was really copied, since the length and the text come from two separate messages.
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowText(h, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(std::max(got, 0)));
    return CString(buf);
}

int GetWindowTextLength(HWND h) { return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowText(HWND h, LPCWSTR text)
{
    return IsWindow(h) ? (SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : L"")) != 0 ? TRUE : FALSE)
                       : FALSE;
}

BOOL SetDlgItemText(HWND hDlg, int id, LPCWSTR text)
{
    HWND c = GetDlgItem(hDlg, id);
    return c != nullptr ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND hDlg, int id, LPWSTR buffer, int capacity)
{
    HWND c = GetDlgItem(hDlg, id);
    if (c == nullptr) {
        // A missing control leaves an empty string, so the caller does not read an unset buffer.
        if (buffer != nullptr && capacity > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(c, buffer, capacity));
}

// ---- geometry ----

BOOL GetWindowRect(HWND h, LPRECT r)
{
    if (r == nullptr)
        return FALSE;
    if (h == GetDesktopWindow()) {
        *r = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    // A child at (10, 20) in a parent whose client starts at (108, 131) on the screen is at (118,
    // 151). Right and bottom are made from origin plus size, because QRect's own right() and
    // bottom() are one less.
    QPoint origin = d->rect->topLeft();
    if ((d->style & WS_CHILD) != 0)
        if (WndData* p = Data(d->parent))
            origin += ClientOriginOnScreen(p);
    *r = RECT{origin.x(), origin.y(), origin.x() + d->rect->width(), origin.y() + d->rect->height()};
    return TRUE;
}

BOOL GetClientRect(HWND h, LPRECT r)
{
    if (r == nullptr)
        return FALSE;
    if (h == GetDesktopWindow())
        return GetWindowRect(h, r);
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    // A plain child of 200 x 100 with WS_BORDER has 198 x 98 inside; a shown vertical scroll bar
    // of 17 leaves 181 x 98. A window smaller than its frame gives an empty rectangle, not a
    // negative one.
    const QMargins m = NcInsets(d);
    int w = d->rect->width() - m.left() - m.right();
    int hh = d->rect->height() - m.top() - m.bottom();
    if ((d->style & WS_VSCROLL) != 0 && d->vscroll.shown)
        w -= GetSystemMetrics(SM_CXVSCROLL);
    if ((d->style & WS_HSCROLL) != 0 && d->hscroll.shown)
        hh -= GetSystemMetrics(SM_CYHSCROLL);
    *r = RECT{0, 0, std::max(w, 0), std::max(hh, 0)};
    return TRUE;
}

namespace {

// Moves a point by the client area's origin on the screen, times sign (+1
// to the screen, -1 from it); the desktop's origin is the screen's.
BOOL ShiftByClientOrigin(HWND h, LPPOINT p, int sign)
{
    if (p == nullptr)
        return FALSE;
    if (h == GetDesktopWindow())
        return TRUE;
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    const QPoint o = ClientOriginOnScreen(d);
    p->x += sign * o.x();
    p->y += sign * o.y();
    return TRUE;
}

}  // namespace

BOOL ClientToScreen(HWND h, LPPOINT p) { return ShiftByClientOrigin(h, p, 1); }

BOOL ScreenToClient(HWND h, LPPOINT p) { return ShiftByClientOrigin(h, p, -1); }

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count)
{
    // Null stands for the screen, whose origin is (0, 0). With client origins at (100, 50) and
    // (30, 20) each point moves by (70, 30), and the result packs 70 into the low word and 30 into
    // the high one.
    POINT o{0, 0};
    if (from != nullptr)
        ClientToScreen(from, &o);
    POINT t{0, 0};
    if (to != nullptr)
        ClientToScreen(to, &t);
    const int dx = o.x - t.x, dy = o.y - t.y;
    for (UINT i = 0; i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The one place where position, size and z-order change together; MoveWindow and BringWindowToTop
// go through it. Each message may destroy the window, so the data is looked up again after them.
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return FALSE;
    WINDOWPOS wp{h, after, x, y, cx, cy, flags};
    SendMessage(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if ((d = Data(h)) == nullptr)
        return FALSE;
    QRect r = *d->rect;
    // Read from wp, not from the arguments, so a handler of WM_WINDOWPOSCHANGING can correct the
    // position, and the size below.
    if ((flags & SWP_NOMOVE) == 0)
        r.moveTo(wp.x, wp.y);
    if ((flags & SWP_NOSIZE) == 0)
        r.setSize(QSize(std::max(wp.cx, 0), FitDropComboHeight(d, std::max(wp.cy, 0))));
    const bool moved = r.topLeft() != d->rect->topLeft();
    const bool sized = r.size() != d->rect->size();
    d->rect = r;
    // While minimised or maximised, normalRect keeps the rectangle to go back to.
    if (d->showState == SW_SHOWNORMAL)
        d->normalRect = r;
    if ((flags & SWP_NOZORDER) == 0) {
        if (after == HWND_TOPMOST)
            d->exStyle |= WS_EX_TOPMOST;
        else if (after == HWND_NOTOPMOST)
            d->exStyle &= ~WS_EX_TOPMOST;
        std::vector<HWND>* list = nullptr;
        if ((d->style & WS_CHILD) != 0) {
            if (WndData* p = Data(d->parent))
                list = &p->children;
        } else {
            list = &TopLevels();
        }
        if (list != nullptr && after != HWND_NOTOPMOST) {
            list->erase(std::remove(list->begin(), list->end(), h), list->end());
            // Top-level z-order keeps the topmost last in the list; children
            // keep it first (the dialog's tab order).
            const bool children = (d->style & WS_CHILD) != 0;
            if (after == HWND_TOP || after == HWND_TOPMOST) {
                if (children)
                    list->insert(list->begin(), h);
                else
                    list->push_back(h);
            } else if (after == HWND_BOTTOM) {
                if (children)
                    list->push_back(h);
                else
                    list->insert(list->begin(), h);
            } else {
                // For children A, B, C, placing C after A gives A, C, B. A window not found in the
                // list puts h at the end.
                auto it = std::find(list->begin(), list->end(), after);
                list->insert(it == list->end() ? list->end() : it + 1, h);
            }
            if (d->widget != nullptr && children && after == HWND_TOP) {
                d->widget->raise();
                RaiseScrollBars(Data(d->parent));
            }
        }
        if (d->widget != nullptr && (d->style & WS_CHILD) == 0)
            d->widget->setWindowFlag(Qt::WindowStaysOnTopHint, (d->exStyle & WS_EX_TOPMOST) != 0);
    }
    // The widget follows before the messages below are sent, so their handlers find it in its new
    // place.
    SyncWidgetGeometry(d);
    if ((flags & SWP_SHOWWINDOW) != 0)
        ShowWindow(h, SW_SHOWNA);
    if ((flags & SWP_HIDEWINDOW) != 0)
        ShowWindow(h, SW_HIDE);
    if ((d = Data(h)) == nullptr)
        return TRUE;
    // Filled with the final values, including those the flags left unchanged, so a handler need
    // not look at the flags to know where the window is.
    wp.x = d->rect->x();
    wp.y = d->rect->y();
    wp.cx = d->rect->width();
    wp.cy = d->rect->height();
    SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if ((d = Data(h)) == nullptr)
        return TRUE;
    if (moved)
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(d->rect->x(), d->rect->y()));
    if (sized && (d = Data(h)) != nullptr) {
        RECT rc;
        // The size sent is that of the client area, with scroll bars taken off, not that of the
        // window.
        GetClientRect(h, &rc);
        SendMessage(h, WM_SIZE, d->showState == SW_SHOWMAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(rc.right, rc.bottom));
    }
    if ((flags & SWP_NOREDRAW) == 0 && (sized || moved))
        InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint)
{
    // SWP_NOZORDER is needed here: a null window to follow is the same value as HWND_TOP and would
    // raise the window.
    return SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND h) { return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* wp)
{
    WndData* d = Data(h);
    if (d == nullptr || wp == nullptr)
        return FALSE;
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->flags = 0;
    wp->showCmd = d->showState == SW_SHOWNORMAL ? (d->visible ? SW_SHOWNORMAL : SW_HIDE)
                                                : static_cast<UINT>(d->showState);
    if (!d->visible && d->showState == SW_SHOWNORMAL)
        wp->showCmd = SW_SHOWNORMAL;
    wp->ptMinPosition = POINT{-1, -1};
    wp->ptMaxPosition = POINT{-1, -1};
    const QRect& n = *d->normalRect;
    wp->rcNormalPosition = RECT{n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
    return TRUE;
}

BOOL SetWindowPlacement(HWND h, const WINDOWPLACEMENT* wp)
{
    WndData* d = Data(h);
    if (d == nullptr || wp == nullptr)
        return FALSE;
    const RECT& r = wp->rcNormalPosition;
    // Stored first, so a minimised or maximised window comes back to the new rectangle when
    // ShowWindow restores it; a normal one is moved at once below.
    d->normalRect = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (d->showState == SW_SHOWNORMAL)
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (wp->showCmd != SW_HIDE || d->visible)
        ShowWindow(h, static_cast<int>(wp->showCmd));
    return TRUE;
}
