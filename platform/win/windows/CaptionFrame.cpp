// The caption and frame of a child window with the caption style: an MDI
// child frame, or a child standing free inside its parent.
#include "platform/win/CaptionFrame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "platform/win/MdiChildFrame.h"
#include "platform/win/Menu.h"
#include "platform/win/WinImpl.h"

#include <algorithm>

namespace kvwin {

bool HasCaptionFrame(const WndData* d)
{
    return d != nullptr && (d->style & WS_CHILD) != 0 && (d->style & WS_CAPTION) == WS_CAPTION;
}

namespace {

// A maximised MDI child frame gives its caption and border to the main frame.
bool Zoomed(const WndData* d) { return d->showState == SW_SHOWMAXIMIZED && IsMdiChildFrame(d); }

// The caption band, in widget pixels.
QRect CaptionRect(const WndData* d)
{
    const QMargins m = NcInsets(d);
    return QRect(m.left(), m.left(), d->widget->width() - m.left() - m.right(), m.top() - m.left());
}

// An MDI child frame has every button. Another child has the close box with
// the system menu, and the system-menu box too unless it is a tool window;
// minimise and maximise boxes are the MDI client's business only.
bool HasButton(const WndData* d, int hit)
{
    if (IsMdiChildFrame(d))
        return true;
    if ((d->style & WS_SYSMENU) == 0)
        return false;
    return hit == HTCLOSE || (hit == HTSYSMENU && (d->exStyle & WS_EX_TOOLWINDOW) == 0);
}

// The system-menu box at the left of the caption and the buttons at its
// right: minimise, maximise (restore), close. Empty where there is none.
QRect CaptionButton(const WndData* d, int hit)
{
    if (!HasButton(d, hit))
        return QRect();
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

// Where the title goes: between the system-menu box and the leftmost button.
QRect TitleRect(const WndData* d)
{
    const QRect c = CaptionRect(d);
    const QRect sys = CaptionButton(d, HTSYSMENU);
    int left = sys.isEmpty() ? c.left() + 4 : sys.right() + 4, right = c.right() - 4;
    for (int hit : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE})
        if (const QRect b = CaptionButton(d, hit); !b.isEmpty())
            right = std::min(right, b.left() - 4);
    return QRect(left, c.top(), std::max(right - left, 0), c.height());
}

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

void PaintCaptionFrame(WndData* d, QPainter& p)
{
    QWidget* w = d->widget;
    if (w == nullptr || Zoomed(d))
        return;
    const QMargins m = NcInsets(d);
    const QRect outer(0, 0, w->width(), w->height());
    // Only the window system activates windows, and it activates top-level
    // ones and MDI children: any other child's caption shows inactive.
    const bool active = IsMdiChildFrame(d) &&
                        reinterpret_cast<HWND>(SendMessage(d->parent, WM_MDIGETACTIVE, 0, 0)) == d->handle;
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
    p.fillRect(CaptionRect(d), band);
    p.save();
    p.setClipRegion(QRegion(outer) - QRegion(inner));
    p.setPen(text);
    QFont f = p.font();
    // A tool window's smaller caption takes the plain face.
    f.setBold((d->exStyle & WS_EX_TOOLWINDOW) == 0);
    p.setFont(f);
    p.drawText(TitleRect(d), Qt::AlignVCenter | Qt::AlignLeft, ToQ(d->text));
    for (int hit : kCaptionButtons)
        if (const QRect b = CaptionButton(d, hit); !b.isEmpty())
            DrawCaptionGlyph(p, b, hit, false);
    p.restore();
}

int CaptionFrameHitTest(const WndData* d, const QPoint& at)
{
    if (d == nullptr || d->widget == nullptr)
        return HTNOWHERE;
    const QMargins m = NcInsets(d);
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

// The window being moved or sized, one at a time.
struct FrameDrag {
    HWND frame = nullptr;
    int hit = HTNOWHERE;
    QPoint start;      // global
    RECT rect{};       // in the parent's client at the press
    MINMAXINFO limits{};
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

// The sizes a drag may give the window, asked of it when the drag starts,
// as the window system's sizing does. By default it keeps room for its
// caption, its buttons and a little client.
MINMAXINFO TrackLimits(WndData* d)
{
    const QMargins m = NcInsets(d);
    int buttons = 8;
    int firstLeft = -1, lastRight = -1;
    for (int hit : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE})
        if (const QRect b = CaptionButton(d, hit); !b.isEmpty()) {
            firstLeft = firstLeft < 0 ? b.left() : std::min(firstLeft, b.left());
            lastRight = std::max(lastRight, b.right());
        }
    if (firstLeft >= 0)
        buttons += lastRight - firstLeft;
    buttons += CaptionButton(d, HTSYSMENU).width();
    MINMAXINFO limits{};
    RECT parent{};
    GetClientRect(d->parent, &parent);
    const int frame = m.left();
    limits.ptMaxSize = POINT{parent.right + 2 * frame, parent.bottom + 2 * frame};
    limits.ptMaxPosition = POINT{-frame, -frame};
    limits.ptMinTrackSize = POINT{m.left() + m.right() + 100 + buttons, m.top() + m.bottom() + 20};
    limits.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessage(d->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return limits;
}

// A length the drag asks for, within the window's limits; the smallest wins
// over a largest below it.
int Fit(int want, LONG smallest, LONG largest)
{
    return std::max(std::min(want, static_cast<int>(largest)), static_cast<int>(smallest));
}

void DragTo(HWND h, const QPoint& global)
{
    const QPoint delta = global - g_drag.start;
    RECT r = g_drag.rect;
    const int hit = g_drag.hit;
    if (hit == HTCAPTION) {
        r.left += delta.x();
        r.right += delta.x();
        r.top += delta.y();
        r.bottom += delta.y();
    } else {
        const POINT lo = g_drag.limits.ptMinTrackSize, hi = g_drag.limits.ptMaxTrackSize;
        if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT)
            r.left = r.right - Fit(r.right - r.left - delta.x(), lo.x, hi.x);
        if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT)
            r.right = r.left + Fit(r.right - r.left + delta.x(), lo.x, hi.x);
        if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT)
            r.top = r.bottom - Fit(r.bottom - r.top - delta.y(), lo.y, hi.y);
        if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT)
            r.bottom = r.top + Fit(r.bottom - r.top + delta.y(), lo.y, hi.y);
    }
    SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

bool CaptionFrameMouse(WndData* d, QMouseEvent* e)
{
    const HWND h = d->handle;
    const QPoint global = e->globalPosition().toPoint();
    if (g_drag.frame == h) {
        if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton)
            g_drag = FrameDrag{};
        else if (e->type() == QEvent::MouseMove)
            DragTo(h, global);
        return true;
    }
    if (e->button() != Qt::LeftButton)
        return false;
    const int hit = CaptionFrameHitTest(d, e->position().toPoint());
    if (hit == HTCLIENT || hit == HTNOWHERE)
        return false;
    const bool mdi = IsMdiChildFrame(d);
    const HWND parent = GetParent(h);
    if (hit == HTSYSMENU || hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE) {
        // The buttons act on the press (the window may be gone after it); a
        // double click on the system-menu box closes, as on Windows.
        if (e->type() == QEvent::MouseButtonDblClick && hit == HTSYSMENU) {
            PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        if (e->type() != QEvent::MouseButtonPress)
            return true;
        if (mdi)
            SendMessage(parent, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(h), 0);
        if (!IsWindow(h))
            return true;
        if (hit == HTSYSMENU) {
            const QRect box = CaptionButton(d, HTSYSMENU);
            const QPoint below = d->widget->mapToGlobal(box.bottomLeft() + QPoint(0, 1));
            ShowSystemMenu(h, below.x(), below.y());
            return true;
        }
        const UINT cmd = hit == HTCLOSE ? SC_CLOSE : hit == HTMINBUTTON ? SC_MINIMIZE : SC_MAXIMIZE;
        // Posted: the window may close, and the press must end first.
        PostMessage(h, WM_SYSCOMMAND, cmd, 0);
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (hit == HTCAPTION && mdi)
            SendMessage(parent, IsZoomed(h) ? WM_MDIRESTORE : WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(h), 0);
        return true;
    }
    if (e->type() != QEvent::MouseButtonPress)
        return true;
    if (mdi)
        SendMessage(parent, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(h), 0);
    // A maximised frame fills the client: nothing to move or size.
    if (!IsWindow(h) || IsZoomed(h) || hit == HTBORDER)
        return true;
    const MINMAXINFO limits = TrackLimits(d);
    if (!IsWindow(h))
        return true;
    g_drag = FrameDrag{h, hit, global, RectInParent(h), limits};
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

}  // namespace kvwin
