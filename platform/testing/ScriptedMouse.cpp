/*
 * Plays mouse input into a window by two routes. Most calls go through Send, which moves the
 * pointer and hands the event to KvUserMouse with the held buttons and keys; PostClick instead
 * queues toolkit events that wait for the event loop. The set of held buttons carries over from
 * call to call, so a Down needs its Up.
 */
#include "platform/testing/ScriptedMouse.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include "platform/win/MouseInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"

namespace {

UINT DownMessage(UINT button)
{
    // Any value other than the right or middle flag counts as the left button.
    return button == MK_RBUTTON ? WM_RBUTTONDOWN : button == MK_MBUTTON ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
}

}  // namespace

CScriptedMouse::CScriptedMouse(HWND target) : m_hwnd(target) {}
CScriptedMouse::CScriptedMouse(CWnd* target) : m_hwnd(target != nullptr ? target->m_hWnd : nullptr) {}

void CScriptedMouse::Send(UINT message, CPoint p, int wheel)
{
    m_at = p;
    // The pointer goes where the event happens, as the person's would: the
    // program asks where it is (the wheel acts only over the view). The
    // toolkit's own pointer is moved, also where no display shows it.
    POINT screen{p.x, p.y};
    if (m_hwnd != nullptr && ClientToScreen(m_hwnd, &screen))
        QCursor::setPos(screen.x, screen.y);
    KvUserMouse(m_hwnd, message, POINT{p.x, p.y}, m_buttons | m_keys, wheel);
}

void CScriptedMouse::Move(CPoint p) { Send(WM_MOUSEMOVE, p); }

void CScriptedMouse::Down(CPoint p, UINT button)
{
    Send(DownMessage(button), p);
    m_buttons |= button;
}

void CScriptedMouse::Up(CPoint p, UINT button)
{
    // Cleared before sending, so the release does not report its own button as still held.
    m_buttons &= ~button;
    // Windows numbers each button's messages in a row: down, up, double-click. Hence + 1 here and
    // + 2 in DoubleClick.
    Send(DownMessage(button) + 1, p);
}

void CScriptedMouse::Click(CPoint p, UINT button)
{
    Down(p, button);
    Up(p, button);
}

void CScriptedMouse::PostClick(CPoint p, UINT button)
{
    m_at = p;
    kvwin::WndData* d = kvwin::Data(m_hwnd);
    if (d == nullptr || d->widget == nullptr)
        return;
    POINT screen{p.x, p.y};
    ClientToScreen(m_hwnd, &screen);
    QCursor::setPos(screen.x, screen.y);
    // A grab held when the click is made takes it, as the pointer's grab does.
    QWidget* target = QWidget::mouseGrabber() != nullptr ? QWidget::mouseGrabber() : d->widget.data();
    const QPointF global(screen.x, screen.y);
    // Mapped from the screen point because a grabbing widget may have a different origin from the
    // window.
    const QPointF local = target->mapFromGlobal(global);
    Qt::KeyboardModifiers keys;
    if (m_keys & MK_SHIFT)
        keys |= Qt::ShiftModifier;
    if (m_keys & MK_CONTROL)
        keys |= Qt::ControlModifier;
    const Qt::MouseButton which = button == MK_RBUTTON   ? Qt::RightButton
                                  : button == MK_MBUTTON ? Qt::MiddleButton
                                                         : Qt::LeftButton;
    // The event queue takes ownership of both events and deletes them. The held buttons are not
    // touched, since press and release are queued together.
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonPress, local, local, global, which, which, keys));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, local, global, which,
                                                        Qt::NoButton, keys));
}

void CScriptedMouse::DoubleClick(CPoint p, UINT button)
{
    Click(p, button);
    // The second press arrives as a double-click message in place of a down, so the button is
    // marked as held by hand for Up to clear.
    Send(DownMessage(button) + 2, p);
    m_buttons |= button;
    Up(p, button);
}

void CScriptedMouse::Drag(CPoint from, CPoint to, int steps, UINT button)
{
    Move(from);
    Down(from, button);
    steps = steps < 1 ? 1 : steps;
    // Multiplying before dividing keeps rounding from adding up, and the last move lands exactly
    // on the target: from 10 to 80 in 4 steps gives 27, 45, 62, 80.
    for (int i = 1; i <= steps; ++i)
        Move(CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
    Up(to, button);
}

void CScriptedMouse::Wheel(CPoint p, int delta) { Send(WM_MOUSEWHEEL, p, delta); }
