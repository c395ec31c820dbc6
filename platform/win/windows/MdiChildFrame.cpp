#include "platform/win/MdiChildFrame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "platform/win/WinImpl.h"

#include "platform/win/Menu.h"

#include <algorithm>
#include <cwctype>

namespace kvwin {

bool IsMdiChildFrame(const WndData* d)
{
    if (d == nullptr || (d->style & WS_CHILD) == 0 || (d->style & WS_CAPTION) != WS_CAPTION)
        return false;
    const WndData* parent = Data(d->parent);
    if (parent == nullptr || parent->cls == nullptr)
        return false;
    const std::wstring& name = parent->cls->name;
    static const std::wstring mdi = L"MDICLIENT";
    if (name.size() != mdi.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (static_cast<wchar_t>(std::towupper(static_cast<wint_t>(name[i]))) != mdi[i])
            return false;
    return true;
}

QMargins MdiChildFrameInsets(const WndData* d)
{
    // Maximised, the caption and border lie outside the MDI client: the
    // frame's buttons go to the main frame's menu bar.
    if (d != nullptr && d->showState == SW_SHOWMAXIMIZED)
        return QMargins();
    const int frame = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    return QMargins(frame, frame + caption, frame, frame);
}

namespace {

// The caption band of a restored frame, in widget pixels.
QRect CaptionRect(const WndData* d)
{
    const QMargins m = MdiChildFrameInsets(d);
    return QRect(m.left(), m.left(), d->widget->width() - m.left() - m.right(), m.top() - m.left());
}

// The system-menu box at the left of the caption and the buttons at its
// right: minimise, maximise (restore), close.
QRect CaptionButton(const WndData* d, int hit)
{
    const QRect c = CaptionRect(d);
    const int size = std::max(c.height() - 4, 8);
    const int top = c.top() + (c.height() - size) / 2;
    switch (hit) {
    case HTSYSMENU: return QRect(c.left() + 2, top, size, size);
    case HTCLOSE: return QRect(c.right() - 1 - size, top, size, size);
    case HTMAXBUTTON: return QRect(c.right() - 3 - 2 * size, top, size, size);
    case HTMINBUTTON: return QRect(c.right() - 3 - 3 * size, top, size, size);
    default: return QRect();
    }
}

constexpr int kCaptionButtons[] = {HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE};

}  // namespace

void DrawCaptionGlyph(QPainter& p, const QRect& r, int hit, bool zoomed)
{
    const QPalette pal = QApplication::palette();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (hit != HTSYSMENU) {
        p.fillRect(r, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    QPen pen(pal.color(QPalette::ButtonText));
    pen.setWidth(2);
    p.setPen(pen);
    const QRect g = r.adjusted(r.width() / 4 + 1, r.height() / 4 + 1, -r.width() / 4 - 1, -r.height() / 4 - 1);
    switch (hit) {
    case HTSYSMENU:
        // A small document page stands for the child's icon.
        p.setPen(QPen(pal.color(QPalette::Dark), 1));
        p.fillRect(r.adjusted(2, 1, -3, -1), Qt::white);
        p.drawRect(r.adjusted(2, 1, -3, -1));
        p.drawLine(r.left() + 4, r.top() + 4, r.right() - 5, r.top() + 4);
        p.drawLine(r.left() + 4, r.top() + 7, r.right() - 5, r.top() + 7);
        break;
    case HTMINBUTTON: p.drawLine(g.left(), g.bottom(), g.right(), g.bottom()); break;
    case HTMAXBUTTON:
        if (zoomed) {
            p.setPen(QPen(pal.color(QPalette::ButtonText), 1));
            p.drawRect(g.adjusted(2, 0, 0, -2));
            p.fillRect(g.adjusted(0, 2, -2, 0), pal.color(QPalette::Button));
            p.drawRect(g.adjusted(0, 2, -2, 0));
        } else {
            p.setPen(QPen(pal.color(QPalette::ButtonText), 1));
            p.drawRect(g);
            p.drawLine(g.left(), g.top() + 1, g.right(), g.top() + 1);
        }
        break;
    case HTCLOSE:
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.bottomLeft(), g.topRight());
        break;
    default: break;
    }
    p.restore();
}

void PaintMdiChildFrame(WndData* d, QPainter& p)
{
    QWidget* w = d->widget;
    if (w == nullptr || d->showState == SW_SHOWMAXIMIZED)
        return;
    const QMargins m = MdiChildFrameInsets(d);
    const QRect outer(0, 0, w->width(), w->height());
    const bool active = reinterpret_cast<HWND>(SendMessage(d->parent, WM_MDIGETACTIVE, 0, 0)) == d->handle;
    const QPalette pal = QApplication::palette();
    const QColor border = pal.color(QPalette::Mid);
    const QColor band = active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    const QColor text = active ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);
    // Border all round, caption band on top; the client is drawn inside.
    const QRect inner = outer.marginsRemoved(m);
    // The sides are filled as rectangles: a fill through a clip of many
    // rectangles goes span by span, a tall one through the toolkit's threads.
    const QRect sides[] = {QRect(0, 0, outer.width(), inner.top()),
                           QRect(0, inner.top(), inner.left(), inner.height()),
                           QRect(inner.right() + 1, inner.top(), outer.width() - inner.right() - 1, inner.height()),
                           QRect(0, inner.bottom() + 1, outer.width(), outer.height() - inner.bottom() - 1)};
    for (const QRect& r : sides)
        if (!r.isEmpty())
            p.fillRect(r, pal.color(QPalette::Window));
    const QRect edges[] = {QRect(0, 0, outer.width(), 1), QRect(0, outer.height() - 1, outer.width(), 1),
                           QRect(0, 0, 1, outer.height()), QRect(outer.width() - 1, 0, 1, outer.height())};
    for (const QRect& r : edges)
        p.fillRect(r, border);
    const QRect caption(m.left(), m.left(), outer.width() - m.left() - m.right(), m.top() - m.left());
    p.fillRect(caption, band);
    p.save();
    p.setClipRegion(QRegion(outer) - QRegion(inner));
    p.setPen(text);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    const QRect sys = CaptionButton(d, HTSYSMENU), min = CaptionButton(d, HTMINBUTTON);
    p.drawText(QRect(sys.right() + 4, caption.top(), min.left() - sys.right() - 8, caption.height()),
               Qt::AlignVCenter | Qt::AlignLeft, ToQ(d->text));
    for (int hit : kCaptionButtons)
        DrawCaptionGlyph(p, CaptionButton(d, hit), hit, false);
    p.restore();
}

void RefreshMdiChildFrame(HWND h)
{
    if (WndData* d = Data(h); d != nullptr && d->widget != nullptr && IsMdiChildFrame(d))
        d->widget->update();
}

int MdiChildFrameHitTest(const WndData* d, const QPoint& at)
{
    if (d == nullptr || d->widget == nullptr)
        return HTNOWHERE;
    const QMargins m = MdiChildFrameInsets(d);
    const QRect outer(0, 0, d->widget->width(), d->widget->height());
    if (!outer.contains(at))
        return HTNOWHERE;
    if (outer.marginsRemoved(m).contains(at))
        return HTCLIENT;
    for (int hit : kCaptionButtons)
        if (CaptionButton(d, hit).contains(at))
            return hit;
    const int edge = m.left();
    const bool left = at.x() < edge, right = at.x() >= outer.width() - edge;
    const bool top = at.y() < edge, bottom = at.y() >= outer.height() - edge;
    // Sizing is offered only where the frame can be sized.
    if ((d->style & WS_THICKFRAME) != 0) {
        if (top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }
    return at.y() < m.top() ? HTCAPTION : HTBORDER;
}

namespace {

// The frame being moved or sized, one at a time.
struct FrameDrag {
    HWND frame = nullptr;
    int hit = HTNOWHERE;
    QPoint start;   // global
    RECT rect{};    // in the MDI client at the press
};
FrameDrag g_drag;

RECT RectInParent(HWND h)
{
    RECT r{};
    GetWindowRect(h, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    const HWND parent = GetParent(h);
    ScreenToClient(parent, &tl);
    ScreenToClient(parent, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

}  // namespace

bool MdiChildFrameMouse(WndData* d, QMouseEvent* e)
{
    const HWND h = d->handle;
    const QPoint global = e->globalPosition().toPoint();
    if (g_drag.frame == h) {
        if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
            g_drag = FrameDrag{};
            return true;
        }
        if (e->type() != QEvent::MouseMove)
            return true;
        const QPoint delta = global - g_drag.start;
        RECT r = g_drag.rect;
        const int hit = g_drag.hit;
        if (hit == HTCAPTION) {
            r.left += delta.x();
            r.right += delta.x();
            r.top += delta.y();
            r.bottom += delta.y();
        } else {
            // The frame keeps room for its caption, its buttons and a little client.
            const QMargins m = MdiChildFrameInsets(d);
            const int buttons = CaptionButton(d, HTCLOSE).right() - CaptionButton(d, HTMINBUTTON).left() +
                                CaptionButton(d, HTSYSMENU).width() + 8;
            const int minW = m.left() + m.right() + 100 + buttons, minH = m.top() + m.bottom() + 20;
            if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT)
                r.left = std::min(r.left + delta.x(), r.right - minW);
            if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT)
                r.right = std::max(r.right + delta.x(), r.left + minW);
            if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT)
                r.top = std::min(r.top + delta.y(), r.bottom - minH);
            if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT)
                r.bottom = std::max(r.bottom + delta.y(), r.top + minH);
        }
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    if (e->button() != Qt::LeftButton)
        return false;
    const int hit = MdiChildFrameHitTest(d, e->position().toPoint());
    if (hit == HTCLIENT || hit == HTNOWHERE)
        return false;
    const HWND client = GetParent(h);
    if (hit == HTSYSMENU || hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE) {
        // The buttons act on the press (the frame may be gone after it); a
        // double click on the system-menu box closes, as on Windows.
        if (e->type() == QEvent::MouseButtonDblClick && hit == HTSYSMENU) {
            PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        if (e->type() != QEvent::MouseButtonPress)
            return true;
        SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(h), 0);
        if (!IsWindow(h))
            return true;
        if (hit == HTSYSMENU) {
            const QRect box = CaptionButton(d, HTSYSMENU);
            const QPoint below = d->widget->mapToGlobal(box.bottomLeft() + QPoint(0, 1));
            ShowSystemMenu(h, below.x(), below.y());
            return true;
        }
        const UINT cmd = hit == HTCLOSE ? SC_CLOSE : hit == HTMINBUTTON ? SC_MINIMIZE : SC_MAXIMIZE;
        // Posted: the frame may close, and the press must end first.
        PostMessage(h, WM_SYSCOMMAND, cmd, 0);
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (hit == HTCAPTION)
            SendMessage(client, IsZoomed(h) ? WM_MDIRESTORE : WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(h), 0);
        return true;
    }
    if (e->type() != QEvent::MouseButtonPress)
        return true;
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(h), 0);
    // A maximised frame fills the client: nothing to move or size.
    if (!IsWindow(h) || IsZoomed(h) || hit == HTBORDER)
        return true;
    g_drag.frame = h;
    g_drag.hit = hit;
    g_drag.start = global;
    g_drag.rect = RectInParent(h);
    return true;
}

void ShowSystemMenu(HWND frame, int x, int y)
{
    const HMENU menu = GetSystemMenu(frame, FALSE);
    if (menu == nullptr)
        return;
    const UINT cmd = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, frame, nullptr));
    if (cmd != 0 && IsWindow(frame))
        PostMessage(frame, WM_SYSCOMMAND, cmd, 0);
}

bool MdiChildSysCommand(WndData* d, UINT cmd)
{
    if (!IsMdiChildFrame(d))
        return false;
    const HWND h = d->handle, client = d->parent;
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
    SendMessage(active, WM_SYSCOMMAND, cmd, 0);
    return TRUE;
}
