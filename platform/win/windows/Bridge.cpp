// The bridge between windows and the toolkit: the widget of a plain window,
// toolkit events turned into messages, cursors, metrics and monitors.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <QPixmap>
#include <QWidget>

#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/ResourceImage.h"
#include "platform/win/CaptionFrame.h"
#include "platform/win/NonClient.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"

#include <mutex>

namespace kvwin {

extern thread_local CWnd* g_wndInit;
extern HWND g_focus;
extern thread_local bool g_settingFocus;

namespace {

HWND HandleOf(QObject* o)
{
    const QVariant v = o->property("kvHwnd");
    return v.isValid() ? reinterpret_cast<HWND>(v.value<qulonglong>()) : nullptr;
}

// The widget of a plain window or dialog: shows the backing image that the
// window's WM_PAINT handler drew.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Windows get WM_MOUSEMOVE with no button held too.
        setMouseTracking(true);
    }

protected:
    // Shows the backing image; WM_PAINT only for what is invalid (a new
    // size, an invalidation), never for an exposure the image holds.
    void paintEvent(QPaintEvent* e) override
    {
        HWND h = HandleOf(this);
        WndData* d = Data(h);
        if (d == nullptr)
            return;
        QWidget* const outer = g_paintingWidget;
        g_paintingWidget = this;
        EnsureBacking(d);
        if (!d->invalid->isEmpty())
            SendMessage(h, WM_PAINT, 0, 0);
        g_paintingWidget = outer;
        if ((d = Data(h)) == nullptr)
            return;
        const QPoint o = ClientOriginInWidget(d);
        // Only what is shown: a frame's client lies under its view.
        SettledBacking(d, e->region().translated(-o));
        QPainter p(this);
        // Rectangle by rectangle: the bounding rectangle of a frame's border
        // is the whole frame, and an image drawn through a clip of many
        // rectangles goes span by span.
        const QRect image(o, d->backing->size());
        for (const QRect& r : e->region()) {
            const QRect shown = r & image;
            if (!shown.isEmpty())
                p.drawImage(shown, *d->backing, shown.translated(-o));
        }
        if (HasCaptionFrame(d))
            PaintCaptionFrame(d, p);
        else
            PaintNonClient(d, p);
        PaintSizeBox(d, p);
    }
};

class Bridge : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override;
};

Bridge* TheBridge()
{
    static Bridge* b = new Bridge();
    return b;
}

UINT MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    UINT f = 0;
    if (b & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (b & Qt::RightButton)
        f |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (m & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

// Delivers an input message the way the pump does; TRUE when the program
// took it, so the toolkit must not run its own behaviour.
bool Deliver(WndData* d, MSG msg, bool queueable, const KeyEventState* keys = nullptr)
{
    if (queueable && d->cls->kind == Kind::Custom && g_peekDepthPublic > 0) {
        if (keys != nullptr)
            EnqueueKeyMessage(msg, *keys);
        else if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONDBLCLK)
            EnqueuePointerMessage(msg);
        else
            EnqueueMessage(msg);
        return true;
    }
    if (keys != nullptr)
        ApplyKeyEventState(*keys);
    if (AfxPreTranslateMessage(&msg))
        return true;
    if (!IsWindow(msg.hwnd))
        return true;
    g_defaultReached = false;
    const MSG* outer = g_toolkitInput;
    g_toolkitInput = &msg;
    DispatchMessage(&msg);
    g_toolkitInput = outer;
    const bool reached = g_defaultReached;
    g_defaultReached = false;
    return !reached;
}

bool Bridge::eventFilter(QObject* o, QEvent* e)
{
    HWND h = HandleOf(o);
    WndData* d = Data(h);
    if (d == nullptr || d->widget != o)
        return false;
    auto* w = static_cast<QWidget*>(o);
    const QPoint origin = ClientOriginInWidget(d);
    const DWORD now = static_cast<DWORD>(GetTickCount());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        // A button's event tells which modifiers are held: a key released
        // where none of our windows had the keyboard (the dialog that had it
        // just closed) is not held for this click. (A move may be the
        // toolkit's own, made when the pointer was put somewhere.)
        if (e->type() != QEvent::MouseMove)
            NoteModifierKeys((me->modifiers() & Qt::ShiftModifier) != 0, (me->modifiers() & Qt::ControlModifier) != 0,
                             (me->modifiers() & Qt::AltModifier) != 0);
        // The capture takes the mouse wherever it is, as the scripted
        // mouse's does: the release of a press that captured for another
        // window goes to that window, not to the one pressed.
        if (HWND capture = GetCapture(); capture != nullptr && capture != h) {
            WndData* cd = Data(capture);
            if (cd == nullptr || cd->widget == nullptr)
                return false;
            const QPointF at = cd->widget->mapFromGlobal(me->globalPosition());
            QMouseEvent moved(me->type(), at, at, me->globalPosition(), me->button(), me->buttons(), me->modifiers(),
                              me->pointingDevice());
            eventFilter(cd->widget, &moved);
            return true;
        }
        if (HasCaptionFrame(d) && CaptionFrameMouse(d, me))
            return true;
        const QPoint p = me->position().toPoint() - origin;
        const bool press = e->type() == QEvent::MouseButtonPress;
        const bool dbl = e->type() == QEvent::MouseButtonDblClick;
        UINT msg = WM_MOUSEMOVE;
        if (e->type() != QEvent::MouseMove) {
            const int vk = me->button() == Qt::RightButton ? VK_RBUTTON : me->button() == Qt::MiddleButton ? VK_MBUTTON : VK_LBUTTON;
            NoteKey(vk, press || dbl);
            const UINT base = vk == VK_RBUTTON ? WM_RBUTTONDOWN : vk == VK_MBUTTON ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
            msg = press ? base : dbl ? base + 2 : base + 1;
            if (dbl && (d->cls->style & CS_DBLCLKS) == 0)
                msg = base;
        }
        const QPoint g = me->globalPosition().toPoint();
        MSG m{h, msg, MouseFlags(me->buttons(), me->modifiers()), MAKELPARAM(p.x(), p.y()), now, POINT{g.x(), g.y()}};
        if (msg == WM_RBUTTONUP) {
            const bool took = Deliver(d, m, true);
            if (IsWindow(h))
                SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(g.x(), g.y()));
            // A window of our own keeps its release: the parent hears of the
            // click only through WM_CONTEXTMENU's default, not with a menu
            // of its own on top of the child's.
            return took || d->cls->kind == Kind::Custom;
        }
        // The message is the window's alone, as on Windows: what the program
        // left to the default does not go on to the parent's window (a cell's
        // pointer move would reach the bar around it and take its tip away).
        const bool took = Deliver(d, m, true);
        return took || d->cls->kind == Kind::Custom;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        const QPoint g = we->globalPosition().toPoint();
        HWND target = GetFocus() != nullptr ? GetFocus() : h;
        WndData* td = Data(target);
        const int delta = we->angleDelta().y();
        MSG m{target, WM_MOUSEWHEEL,
              MAKEWPARAM(MouseFlags(we->buttons(), we->modifiers()), static_cast<WORD>(static_cast<short>(delta))),
              MAKELPARAM(g.x(), g.y()), now, POINT{g.x(), g.y()}};
        return td != nullptr ? Deliver(td, m, true) : false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        const int vk = VirtualKeyFromQt(ke->key(), ke->nativeVirtualKey());
        const bool down = e->type() == QEvent::KeyPress;
        NoteAsyncKey(vk, down);
        if (ke->key() == Qt::Key_Shift)
            NoteAsyncKey(VK_SHIFT, down);
        if (ke->key() == Qt::Key_Control)
            NoteAsyncKey(VK_CONTROL, down);
        if (ke->key() == Qt::Key_Alt)
            NoteAsyncKey(VK_MENU, down);
        // What the event carried; a modifier key's own event tells by its
        // direction (the toolkit may report the state from before it).
        KeyEventState keys;
        keys.vk = vk;
        keys.down = down;
        keys.shift = ke->key() == Qt::Key_Shift ? down : (ke->modifiers() & Qt::ShiftModifier) != 0;
        keys.control = ke->key() == Qt::Key_Control ? down : (ke->modifiers() & Qt::ControlModifier) != 0;
        keys.alt = ke->key() == Qt::Key_Alt ? down : (ke->modifiers() & Qt::AltModifier) != 0;
        const bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
        const UINT msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        // Bit 30: the key was down before (an auto-repeat).
        const LPARAM lp = (down ? 1 : static_cast<LPARAM>(0xC0000001u)) | (alt ? (1 << 29) : 0) |
                          (down && ke->isAutoRepeat() ? (1 << 30) : 0);
        bool took = vk != 0 && Deliver(d, MSG{h, msg, static_cast<WPARAM>(vk), lp, now, POINT{0, 0}}, true, &keys);
        if (down && !took && IsWindow(h)) {
            const QString text = ke->text();
            for (QChar c : text) {
                if (c.unicode() == 0)
                    continue;
                if (Deliver(d, MSG{h, alt ? static_cast<UINT>(WM_SYSCHAR) : static_cast<UINT>(WM_CHAR), c.unicode(), lp, now, POINT{0, 0}}, true, &keys))
                    took = true;
                if (!IsWindow(h))
                    break;
            }
        }
        return took;
    }
    case QEvent::FocusIn:
        if (!g_settingFocus && g_focus != h) {
            HWND old = IsWindow(g_focus) ? g_focus : nullptr;
            if (old != nullptr)
                SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
            g_focus = h;
            SendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        }
        return false;
    case QEvent::Resize:
        if ((d->style & WS_CHILD) == 0 && !w->property("kvSyncing").toBool()) {
            const QMargins m = NcInsets(d);
            // The widget holds the menu bar above the client area.
            const QSize s = static_cast<QResizeEvent*>(e)->size() - QSize(0, MenuBarHeight(d));
            MenuBarResized(d);
            const QSize outer(s.width() + m.left() + m.right(), s.height() + m.top() + m.bottom());
            if (outer != d->rect->size()) {
                d->rect->setSize(outer);
                if (d->showState == SW_SHOWNORMAL)
                    d->normalRect = *d->rect;
                SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(s.width(), s.height()));
            }
            if ((d = Data(h)) != nullptr)
                SyncWindowScrollBars(d);
        }
        return false;
    case QEvent::Close:
        // The program decides through WM_CLOSE; its default destroys the window.
        e->ignore();
        SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case QEvent::Leave:
        if (d->trackLeave) {
            d->trackLeave = false;
            d->trackHover = false;
            SendMessage(h, WM_MOUSELEAVE, 0, 0);
        }
        return false;
    case QEvent::ContextMenu:
        return false;  // sent with WM_RBUTTONUP
    default:
        return false;
    }
}

}  // namespace

thread_local int g_peekDepthPublic = 0;


QWidget* CreatePlainWidget(WndData* d, QWidget* parentWidget)
{
    if ((d->style & WS_CHILD) != 0)
        return new WindowWidget(parentWidget, Qt::Widget);
    Qt::WindowFlags flags = Qt::Window;
    if (parentWidget != nullptr)
        flags = Qt::Dialog;
    if ((d->exStyle & WS_EX_TOOLWINDOW) != 0)
        flags = Qt::Tool;
    if ((d->style & WS_CAPTION) != WS_CAPTION && (d->style & WS_POPUP) != 0)
        flags |= Qt::FramelessWindowHint;
    if ((d->exStyle & WS_EX_TOPMOST) != 0)
        flags |= Qt::WindowStaysOnTopHint;
    auto* w = new WindowWidget(parentWidget, flags);
    w->setWindowTitle(ToQ(d->text));
    return w;
}

namespace {

// The pointer over a list box is over the list's viewport, not over the
// widget that is the window: its events reach the program as the window's
// own, and the list selects as usual only when the program left them to it.
class ViewportMouse : public QObject {
public:
    ViewportMouse(HWND h, QAbstractScrollArea* area) : QObject(area->viewport()), m_h(h), m_area(area) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            WndData* d = Data(m_h);
            if (d == nullptr || d->widget != m_area)
                return false;
            auto* me = static_cast<QMouseEvent*>(e);
            const QPointF local = QPointF(m_area->viewport()->mapTo(m_area, me->position().toPoint()));
            QMouseEvent onList(me->type(), local, local, me->globalPosition(), me->button(), me->buttons(),
                               me->modifiers(), me->pointingDevice());
            return TheBridge()->eventFilter(m_area, &onList);
        }
        default:
            return false;
        }
    }

private:
    HWND m_h;
    QAbstractScrollArea* m_area;
};

}  // namespace

void BridgeWidget(WndData* d, QWidget* w)
{
    if (w == nullptr)
        return;
    w->setProperty("kvHwnd", QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(d->handle))));
    w->installEventFilter(TheBridge());
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area != nullptr && d->cls != nullptr && d->cls->kind == Kind::ListBox) {
        // Windows tell a list box of every move, a button held or not.
        area->viewport()->setMouseTracking(true);
        area->viewport()->installEventFilter(new ViewportMouse(d->handle, area));
    }
    w->setEnabled((d->style & WS_DISABLED) == 0);
    w->hide();
}

void StyleChanged(WndData* d, DWORD)
{
    if (d->widget != nullptr) {
        d->widget->setEnabled((d->style & WS_DISABLED) == 0);
        SyncWidgetGeometry(d);
        SyncWindowScrollBars(d);
        d->widget->update();
    }
}

void ScrollStateChanged(HWND h, int bar);

int VirtualKeyFromQt(int key, std::uint32_t native)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_LSHIFT;
    case Qt::Key_Control: return VK_LCONTROL;
    case Qt::Key_Alt: return VK_LMENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period: return 0xBE;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return static_cast<int>(native & 0xFF);
    }
}

}  // namespace kvwin

using namespace kvwin;

// ---- tracking ----

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT t)
{
    if (t == nullptr)
        return FALSE;
    WndData* d = Data(t->hwndTrack);
    if (d == nullptr)
        return FALSE;
    const bool cancel = (t->dwFlags & TME_CANCEL) != 0;
    if ((t->dwFlags & TME_LEAVE) != 0)
        d->trackLeave = !cancel;
    if ((t->dwFlags & TME_HOVER) != 0) {
        d->trackHover = !cancel;
        if (!cancel) {
            const int ms = t->dwHoverTime == HOVER_DEFAULT ? 400 : static_cast<int>(t->dwHoverTime);
            HWND h = t->hwndTrack;
            const unsigned request = ++d->hoverRequest;
            QTimer::singleShot(ms, [h, request] {
                WndData* x = Data(h);
                if (x == nullptr || !x->trackHover || x->hoverRequest != request)
                    return;
                x->trackHover = false;
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(h, &p);
                PostMessage(h, WM_MOUSEHOVER, 0, MAKELPARAM(p.x, p.y));
            });
        }
    }
    return TRUE;
}

// ---- cursors ----

namespace {
struct CursorObj {
    int id = 0;
    Qt::CursorShape shape = Qt::ArrowCursor;
};
std::map<int, CursorObj>& Cursors()
{
    static auto* m = new std::map<int, CursorObj>();
    return *m;
}
HCURSOR g_cursor = nullptr;
int g_cursorShowCount = 0;

Qt::CursorShape StandardShape(int id)
{
    switch (id) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    case 30980: return Qt::SplitHCursor;
    default: return Qt::ArrowCursor;
    }
}
}  // namespace

HCURSOR LoadCursor(HINSTANCE module, LPCWSTR name)
{
    if (name == nullptr || !IS_INTRESOURCE(name))
        return nullptr;
    const int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    // The program's own cursors are pictures of its modules; the system's
    // (and any number without a picture) are the toolkit's shapes.
    if (module != nullptr || id < 30000)
        if (HCURSOR own = KvLoadResourceCursor(module, name))
            return own;
    CursorObj& c = Cursors()[id];
    c.id = id;
    c.shape = id >= 30000 ? StandardShape(id) : Qt::CrossCursor;
    return reinterpret_cast<HCURSOR>(&c);
}

HCURSOR AfxGetStandardCursor(LPCWSTR id) { return LoadCursor(nullptr, id); }

HCURSOR SetCursor(HCURSOR c)
{
    HCURSOR old = g_cursor;
    g_cursor = c;
    QWidget* target = nullptr;
    if (g_current != nullptr)
        if (WndData* d = Data(g_current->msg.hwnd))
            target = d->widget;
    if (target != nullptr) {
        if (c == nullptr)
            target->setCursor(Qt::BlankCursor);
        else if (kvgdi::IconObj* picture = kvgdi::Icon(c))
            target->setCursor(QCursor(QPixmap::fromImage(*picture->image), picture->hotspot.x,
                                      picture->hotspot.y));
        else
            target->setCursor(reinterpret_cast<CursorObj*>(c)->shape);
    }
    return old;
}

HCURSOR GetCursor() { return g_cursor; }

int ShowCursor(BOOL show) { return show ? ++g_cursorShowCount : --g_cursorShowCount; }


BOOL DestroyCursor(HCURSOR) { return TRUE; }

BOOL GetCursorPos(LPPOINT p)
{
    if (p == nullptr)
        return FALSE;
    const QPoint q = QCursor::pos();
    *p = POINT{q.x(), q.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // The toolkit keeps a pointer of its own where no display shows one
    // (offscreen), and a real display moves the real one; only where the
    // program may not move it (wayland) does the call fail.
    EnsureApp();
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return FALSE;
    QCursor::setPos(x, y);
    return QCursor::pos() == QPoint(x, y) ? TRUE : FALSE;
}

BOOL ClipCursor(const RECT*) { return FALSE; }

// ---- metrics ----

namespace {
bool g_fixedMetrics = false;
QRect ScreenRect()
{
    if (!g_fixedMetrics) {
        EnsureApp();
        if (QScreen* s = QGuiApplication::primaryScreen())
            return s->geometry();
    }
    return QRect(0, 0, 1920, 1080);
}
}  // namespace

void KvUseFixedMetrics(BOOL fixed) { g_fixedMetrics = fixed != FALSE; }

int GetSystemMetrics(int index)
{
    const QRect s = ScreenRect();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return s.width();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return s.height();
    case SM_CYFULLSCREEN:
        return s.height() - 23;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CYCAPTION:
        return 23;
    case SM_CYSMCAPTION:
        return 22;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXPADDEDBORDER:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 20;
    case SM_CXMIN:
        return 136;
    case SM_CYMIN:
        return 39;
    case SM_CXSIZE:
        return 36;
    case SM_CYSIZE:
        return 22;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXMAXTRACK:
    case SM_CXMAXIMIZED:
        return s.width() + 16;
    case SM_CYMAXTRACK:
    case SM_CYMAXIMIZED:
        return s.height() + 16;
    case SM_CMONITORS:
        return g_fixedMetrics ? 1 : std::max<int>(1, static_cast<int>(QGuiApplication::screens().size()));
    case SM_SWAPBUTTON:
        return 0;
    default:
        return 0;
    }
}

BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT)
{
    if (action == SPI_GETWORKAREA && param != nullptr) {
        QRect a = ScreenRect();
        if (!g_fixedMetrics)
            if (QScreen* s = QGuiApplication::primaryScreen())
                a = s->availableGeometry();
        *static_cast<RECT*>(param) = RECT{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
        return TRUE;
    }
    if (action == SPI_GETWHEELSCROLLLINES && param != nullptr) {
        *static_cast<UINT*>(param) = g_fixedMetrics ? 3u : static_cast<UINT>(QApplication::wheelScrollLines());
        return TRUE;
    }
    return FALSE;  // SPI_GETNONCLIENTMETRICS comes with the drawing layer's LOGFONT
}

LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }

BOOL EnumDisplayMonitors(HDC, LPCRECT, MONITORENUMPROC fn, LPARAM data)
{
    const int n = GetSystemMetrics(SM_CMONITORS);
    for (int i = 0; i < n; ++i) {
        QRect g = ScreenRect();
        if (!g_fixedMetrics && i < QGuiApplication::screens().size())
            g = QGuiApplication::screens()[i]->geometry();
        RECT r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
        if (!fn(reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(i + 1)), nullptr, &r, data))
            return FALSE;
    }
    return TRUE;
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    if (!g_fixedMetrics)
        for (int i = 0; i < QGuiApplication::screens().size(); ++i)
            if (QGuiApplication::screens()[i]->geometry().contains(QPoint(pt.x, pt.y)))
                return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(i + 1));
    if (flags == MONITOR_DEFAULTTONULL && !ScreenRect().contains(QPoint(pt.x, pt.y)))
        return nullptr;
    return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(1));
}

HMONITOR MonitorFromWindow(HWND h, DWORD flags)
{
    RECT r{0, 0, 0, 0};
    if (!GetWindowRect(h, &r))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(1));
    return MonitorFromPoint(CRect(r).CenterPoint(), flags == MONITOR_DEFAULTTONULL ? MONITOR_DEFAULTTONEAREST : flags);
}

BOOL GetMonitorInfo(HMONITOR m, LPMONITORINFO info)
{
    if (info == nullptr || m == nullptr)
        return FALSE;
    const int i = static_cast<int>(reinterpret_cast<std::uintptr_t>(m)) - 1;
    QRect g = ScreenRect(), a = ScreenRect();
    if (!g_fixedMetrics && i >= 0 && i < QGuiApplication::screens().size()) {
        g = QGuiApplication::screens()[i]->geometry();
        a = QGuiApplication::screens()[i]->availableGeometry();
    }
    info->rcMonitor = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    info->rcWork = RECT{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
    info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}
