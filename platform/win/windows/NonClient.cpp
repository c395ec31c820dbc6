// The non-client part of a plain window: its border and edges, and the
// standard scroll bars of WS_HSCROLL/WS_VSCROLL windows, which talk to the
// program only through WM_HSCROLL/WM_VSCROLL and the scroll information.
#include <QCoreApplication>
#include <QEvent>
#include <QMargins>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include "platform/gdi/Gdi.h"
#include "platform/win/CaptionFrame.h"
#include "platform/win/NonClient.h"
#include "platform/win/WinImpl.h"

#include <algorithm>

namespace kvwin {

namespace {

QColor SysQColor(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// One ring of an edge: top and left in one colour, bottom and right in another.
void Ring(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

ScrollState& StateOf(WndData* d, int bar)
{
    return bar == SB_HORZ ? d->hscroll : d->vscroll;
}

const char* BarName(int bar) { return bar == SB_HORZ ? "kvHScroll" : "kvVScroll"; }

// Sends the scroll message of a bar: a window's own bar to the window, a
// scroll-bar control's to its parent with the control's handle.
void SendScroll(HWND owner, int bar, UINT code)
{
    WndData* d = Data(owner);
    if (d == nullptr)
        return;
    const int track = (bar == SB_HORZ ? d->hscroll : d->vscroll).info.nTrackPos;
    const WORD high = code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? static_cast<WORD>(track) : 0;
    if (bar == SB_CTL) {
        if (d->parent != nullptr)
            SendMessage(d->parent, (d->style & SBS_VERT) != 0 ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, high),
                        reinterpret_cast<LPARAM>(owner));
        return;
    }
    SendMessage(owner, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, high), 0);
}

// Puts the thumb where the program left the position (it moves the thumb
// itself, as on Windows), unless the user is dragging it.
void ShowPosition(QScrollBar* s, const SCROLLINFO& i)
{
    const QSignalBlocker block(s);
    const int page = static_cast<int>(i.nPage);
    // Each of these repaints the bar, even unchanged: only a moved thumb or
    // a new range or page may cost a repaint.
    s->setRange(i.nMin, std::max(i.nMin, i.nMax - std::max(page - 1, 0)));
    if (s->pageStep() != std::max(page, 1))
        s->setPageStep(std::max(page, 1));
    if (!s->isSliderDown())
        s->setValue(i.nPos);
}

// A bar lies over the client's child windows; raising one that already
// does repaints it.
bool AboveOtherChildren(QWidget* w, QScrollBar* s)
{
    const QObjectList& kids = w->children();
    for (qsizetype k = kids.indexOf(s) + 1; k < kids.size(); ++k) {
        const auto* other = qobject_cast<QWidget*>(kids.at(k));
        if (other != nullptr && other->objectName() != QLatin1String(BarName(SB_HORZ)) &&
            other->objectName() != QLatin1String(BarName(SB_VERT)))
            return false;
    }
    return true;
}

// A press and release on the arrows or the track end with SB_ENDSCROLL; the
// wheel over a bar goes to the window as WM_MOUSEWHEEL.
class ScrollBarEvents : public QObject {
public:
    ScrollBarEvents(QObject* parent, HWND owner, int bar) : QObject(parent), owner_(owner), bar_(bar) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* s = static_cast<QScrollBar*>(o);
        if (e->type() == QEvent::MouseButtonRelease && !s->isSliderDown()) {
            HWND owner = owner_;
            const int bar = bar_;
            QMetaObject::invokeMethod(s, [owner, bar] { SendScroll(owner, bar, SB_ENDSCROLL); }, Qt::QueuedConnection);
        }
        if (e->type() == QEvent::Wheel && bar_ != SB_CTL && s->parentWidget() != nullptr) {
            QCoreApplication::sendEvent(s->parentWidget(), e);
            return true;
        }
        return false;
    }

private:
    HWND owner_;
    int bar_;
};

}  // namespace

void ConnectScrollBar(QScrollBar* s, HWND owner, int bar)
{
    s->setFocusPolicy(Qt::NoFocus);
    s->installEventFilter(new ScrollBarEvents(s, owner, bar));
    QObject::connect(s, &QAbstractSlider::actionTriggered, s, [owner, bar, s](int action) {
        WndData* d = Data(owner);
        if (d == nullptr)
            return;
        UINT code = SB_ENDSCROLL;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
        }
        // A scroll-bar control keeps its state in its vertical slot.
        ScrollState& st = StateOf(d, bar == SB_HORZ ? SB_HORZ : SB_VERT);
        st.info.nTrackPos = s->sliderPosition();
        if (code != SB_THUMBTRACK)
            s->setSliderPosition(st.info.nPos);
        SendScroll(owner, bar, code);
    });
    QObject::connect(s, &QAbstractSlider::sliderReleased, s, [owner, bar, s] {
        SendScroll(owner, bar, SB_THUMBPOSITION);
        SendScroll(owner, bar, SB_ENDSCROLL);
        if (WndData* d = Data(owner))
            ShowPosition(s, StateOf(d, bar == SB_HORZ ? SB_HORZ : SB_VERT).info);
    });
}

void SyncWindowScrollBars(WndData* d)
{
    QWidget* w = d->widget;
    // Built-in controls (lists, edits) scroll with their own widgets.
    if (w == nullptr || d->cls == nullptr || d->cls->kind != Kind::Custom)
        return;
    RECT rc;
    GetClientRect(d->handle, &rc);
    const QPoint o = ClientOriginInWidget(d);
    for (int bar : {SB_HORZ, SB_VERT}) {
        const DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        ScrollState& st = StateOf(d, bar);
        const bool want = (d->style & flag) != 0 && st.shown;
        auto* s = w->findChild<QScrollBar*>(QLatin1String(BarName(bar)), Qt::FindDirectChildrenOnly);
        if (!want) {
            if (s != nullptr)
                s->hide();
            continue;
        }
        if (s == nullptr) {
            s = NewScrollBar(bar != SB_HORZ, w);
            s->setObjectName(QLatin1String(BarName(bar)));
            ConnectScrollBar(s, d->handle, bar);
        }
        const QRect g = bar == SB_HORZ ? QRect(o.x(), o.y() + rc.bottom, rc.right, GetSystemMetrics(SM_CYHSCROLL))
                                       : QRect(o.x() + rc.right, o.y(), GetSystemMetrics(SM_CXVSCROLL), rc.bottom);
        if (s->geometry() != g)
            s->setGeometry(g);
        ShowPosition(s, st.info);
        const SCROLLINFO& i = st.info;
        s->setEnabled(i.nMax > i.nMin && (i.nPage == 0 || static_cast<int>(i.nPage) <= i.nMax - i.nMin));
        if (s->isHidden())
            s->show();
        if (!AboveOtherChildren(w, s))
            s->raise();
    }
}

void RaiseScrollBars(WndData* d)
{
    if (d == nullptr || d->widget == nullptr)
        return;
    for (int bar : {SB_HORZ, SB_VERT})
        if (auto* s = d->widget->findChild<QScrollBar*>(QLatin1String(BarName(bar)), Qt::FindDirectChildrenOnly))
            s->raise();
}

void PaintNonClient(WndData* d, QPainter& p)
{
    QWidget* w = d->widget;
    if (w == nullptr || (d->style & WS_CHILD) == 0 || HasCaptionFrame(d))
        return;
    QRect r(0, 0, w->width(), w->height());
    if ((d->style & WS_BORDER) != 0) {
        Ring(p, r, SysQColor(COLOR_WINDOWFRAME), SysQColor(COLOR_WINDOWFRAME));
        r.adjust(1, 1, -1, -1);
    }
    if ((d->exStyle & WS_EX_CLIENTEDGE) != 0) {
        // Sunken: shadow outside and dark shadow inside at the top-left.
        Ring(p, r, SysQColor(COLOR_3DSHADOW), SysQColor(COLOR_3DHILIGHT));
        r.adjust(1, 1, -1, -1);
        Ring(p, r, SysQColor(COLOR_3DDKSHADOW), SysQColor(COLOR_3DLIGHT));
        r.adjust(1, 1, -1, -1);
    }
    if ((d->exStyle & WS_EX_STATICEDGE) != 0) {
        Ring(p, r, SysQColor(COLOR_3DSHADOW), SysQColor(COLOR_3DHILIGHT));
        r.adjust(1, 1, -1, -1);
    }
    if ((d->exStyle & WS_EX_DLGMODALFRAME) != 0) {
        const QRect inner = r.adjusted(3, 3, -3, -3);
        p.fillRect(r, SysQColor(COLOR_3DFACE));
        r = inner;
    }
}

void PaintSizeBox(WndData* d, QPainter& p)
{
    const bool h = (d->style & WS_HSCROLL) != 0 && d->hscroll.shown;
    const bool v = (d->style & WS_VSCROLL) != 0 && d->vscroll.shown;
    if (!h || !v || d->widget == nullptr)
        return;
    RECT rc;
    GetClientRect(d->handle, &rc);
    const QPoint o = ClientOriginInWidget(d);
    p.fillRect(QRect(o.x() + rc.right, o.y() + rc.bottom, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)),
               SysQColor(COLOR_3DFACE));
}

}  // namespace kvwin
