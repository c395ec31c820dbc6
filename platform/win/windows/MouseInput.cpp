// Scripted mouse events, sent to a window's widget as the toolkit's own.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>

#include "platform/win/MouseInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"

using namespace kvwin;

namespace {

// The result is only a starting point for KvUserMouse, which adds or removes the button its
// message is about. Flags other than the three tested are ignored, so MK_LBUTTON | MK_SHIFT gives
// just LeftButton.
Qt::MouseButtons Buttons(UINT keys)
{
    Qt::MouseButtons b;
    if (keys & MK_LBUTTON)
        b |= Qt::LeftButton;
    if (keys & MK_RBUTTON)
        b |= Qt::RightButton;
    if (keys & MK_MBUTTON)
        b |= Qt::MiddleButton;
    return b;
}

// Shift and Control come from the caller's flags, so a script can set them whatever the keyboard
// says.
Qt::KeyboardModifiers Modifiers(UINT keys)
{
    Qt::KeyboardModifiers m;
    if (keys & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        m |= Qt::ControlModifier;
    // The flags have no Alt: the key as the user holds it.
    if (GetKeyState(VK_MENU) < 0)
        m |= Qt::AltModifier;
    return m;
}

}  // namespace

// Takes client coordinates of h for every message, the wheel included. sendEvent delivers at once,
// so the widget's handlers have run by the time this returns. TRUE means an event was sent, not
// that the widget acted on it.
BOOL KvUserMouse(HWND h, UINT message, POINT client, UINT keys, int wheelDelta)
{
    if (!IsWindow(h))
        return FALSE;
    // The capture takes the mouse wherever it is.
    POINT screen = client;
    ClientToScreen(h, &screen);
    HWND capture = GetCapture();
    // The point is carried over through the screen. With client origins at (100,100) for h and
    // (300,200) for the capture, (10,10) becomes screen (110,110) and then (-190,-90); negative
    // positions are normal here. The wheel stays with h.
    if (capture != nullptr && capture != h && IsWindow(capture) && message != WM_MOUSEWHEEL) {
        h = capture;
        client = screen;
        ScreenToClient(h, &client);
    }
    WndData* d = Data(h);
    if (d == nullptr || d->widget == nullptr)
        return FALSE;
    NoteKey(VK_SHIFT, (keys & MK_SHIFT) != 0);
    NoteKey(VK_CONTROL, (keys & MK_CONTROL) != 0);
    // Widget coordinates start at the widget's corner, client coordinates at the client area,
    // hence the offset. The screen point was taken before any switch to the capture, so it holds
    // for either window.
    const QPointF local = QPointF(client.x, client.y) + ClientOriginInWidget(d);
    const QPointF global(screen.x, screen.y);
    if (message == WM_MOUSEWHEEL) {
        // The delta goes in as the vertical angle, with no pixel delta. Windows and Qt both count
        // 120 for one notch, so no scaling is needed.
        QWheelEvent e(local, global, QPoint(), QPoint(0, wheelDelta), Buttons(keys), Modifiers(keys), Qt::NoScrollPhase,
                      false);
        QCoreApplication::sendEvent(d->widget, &e);
        return TRUE;
    }
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons held = Buttons(keys);
    switch (message) {
    case WM_MOUSEMOVE: break;
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    case WM_RBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::RightButton; break;
    case WM_MBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::MiddleButton; break;
    case WM_MBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::MiddleButton; break;
    case WM_MBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::MiddleButton; break;
    // Nothing is sent for other messages, but the Shift and Control states have already been noted
    // by then.
    default: return FALSE;
    }
    // The toolkit reports the buttons held after the event.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    else if (type == QEvent::MouseButtonRelease)
        held &= ~Qt::MouseButtons(button);
    // Over a list box the pointer is over its viewport, where the list
    // itself takes clicks: the event goes there, as the user's would.
    QWidget* target = d->widget;
    QPointF at = local;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(d->widget.data()); area != nullptr && d->cls != nullptr && d->cls->kind == Kind::ListBox) {
        const QPoint inViewport = area->viewport()->mapFrom(area, local.toPoint());
        // A point outside the viewport, such as on the frame or a scroll bar, stays with the list
        // widget in its own coordinates.
        if (area->viewport()->rect().contains(inViewport)) {
            target = area->viewport();
            at = QPointF(inViewport);
        }
    }
    QMouseEvent e(type, at, at, global, button, held, Modifiers(keys), QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(target, &e);
    return TRUE;
}

namespace {

// The list of a combo box while it is open, and item index's place on it.
QAbstractItemView* OpenComboList(HWND combo, int index, QRect& item)
{
    WndData* d = IsWindow(combo) ? Data(combo) : nullptr;
    auto* c = d != nullptr ? qobject_cast<QComboBox*>(d->widget.data()) : nullptr;
    QAbstractItemView* view = c != nullptr ? c->view() : nullptr;
    if (view == nullptr || !view->isVisible() || index < 0 || index >= c->count())
        return nullptr;
    const QModelIndex at = c->model()->index(index, c->modelColumn(), c->rootModelIndex());
    // Scrolling comes first because visualRect is relative to the viewport: measured before it,
    // the rectangle would be out of date.
    view->scrollTo(at);
    item = view->visualRect(at);
    return item.isValid() ? view : nullptr;
}

}  // namespace

// Asking for the rectangle scrolls the open list until the item shows.
BOOL KvComboDropItemRect(HWND combo, int index, RECT* screen)
{
    QRect item;
    QAbstractItemView* view = OpenComboList(combo, index, item);
    if (view == nullptr || screen == nullptr)
        return FALSE;
    // The right and bottom edges are exclusive, as in any RECT: left 100 and width 80 give 180,
    // where QRect::right() would say 179.
    const QPoint topLeft = view->viewport()->mapToGlobal(item.topLeft());
    *screen = RECT{topLeft.x(), topLeft.y(), topLeft.x() + item.width(), topLeft.y() + item.height()};
    return TRUE;
}

// Unlike the item query, this leaves the list's scroll position alone.
BOOL KvComboDropListRect(HWND combo, RECT* screen)
{
    WndData* d = IsWindow(combo) ? Data(combo) : nullptr;
    auto* c = d != nullptr ? qobject_cast<QComboBox*>(d->widget.data()) : nullptr;
    QAbstractItemView* view = c != nullptr ? c->view() : nullptr;
    if (view == nullptr || !view->isVisible() || screen == nullptr)
        return FALSE;
    // Measures the top-level window that holds the list, frame included, not just the view.
    const QRect list = view->window()->frameGeometry();
    *screen = RECT{list.left(), list.top(), list.left() + list.width(), list.top() + list.height()};
    return TRUE;
}

// Fails if the list is closed or the index is out of range; it does not open the list itself.
BOOL KvUserClickComboDropItem(HWND combo, int index)
{
    QRect item;
    QAbstractItemView* view = OpenComboList(combo, index, item);
    if (view == nullptr)
        return FALSE;
    QWidget* target = view->viewport();
    const QPointF local = QPointF(item.center());
    const QPointF global = QPointF(target->mapToGlobal(item.center()));
    // This moves the user's real pointer, and it is not put back afterwards.
    QCursor::setPos(global.toPoint());
    // Onto the item (the list follows the pointer), then pressed and let go.
    const struct {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
    } steps[] = {{QEvent::MouseMove, Qt::NoButton, Qt::NoButton},
                 {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
                 {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton}};
    for (const auto& step : steps) {
        // A handler may close the list during any step, and the remaining events are then dropped.
        // The result is still TRUE.
        if (!view->isVisible())
            break;
        QMouseEvent e(step.type, local, local, global, step.button, step.held, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
        QCoreApplication::sendEvent(target, &e);
    }
    return TRUE;
}
