#include "platform/win/MdiChildFrame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "platform/win/WinImpl.h"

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
    const int frame = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    (void)d;
    return QMargins(frame, frame + caption, frame, frame);
}

void PaintMdiChildFrame(WndData* d, QPainter& p)
{
    QWidget* w = d->widget;
    if (w == nullptr)
        return;
    const QMargins m = MdiChildFrameInsets(d);
    const QRect outer(0, 0, w->width(), w->height());
    const bool active = reinterpret_cast<HWND>(SendMessage(d->parent, WM_MDIGETACTIVE, 0, 0)) == d->handle;
    const QPalette pal = QApplication::palette();
    const QColor border = pal.color(QPalette::Mid);
    const QColor band = active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    const QColor text = active ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);
    // Border all round, caption band on top; the client is drawn inside.
    const QRegion nc = QRegion(outer) - QRegion(outer.marginsRemoved(m));
    p.save();
    p.setClipRegion(nc);
    p.fillRect(outer, pal.color(QPalette::Window));
    p.setPen(border);
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    const QRect caption(m.left(), m.left(), outer.width() - m.left() - m.right(), m.top() - m.left());
    p.fillRect(caption, band);
    p.setPen(text);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQ(d->text));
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
            // The frame keeps room for its caption and a little client.
            const QMargins m = MdiChildFrameInsets(d);
            const int minW = m.left() + m.right() + 100, minH = m.top() + m.bottom() + 20;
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

}  // namespace kvwin
