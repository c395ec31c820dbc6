// Window devices: every window draws into its backing image, which the
// toolkit shows at the next repaint; direct drawing and XOR figures behave
// as the program expects.
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/win/ClientDC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinImpl.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Wnd.h"

using namespace kvwin;

namespace kvwin {

CDC* DCFromHandle(HDC h) { return h != nullptr ? CDC::FromHandle(h) : nullptr; }
HFONT FontHandle(CFont* f) { return f != nullptr ? reinterpret_cast<HFONT>(f->m_hObject) : nullptr; }

// The device draws straight into img, so img must stay in place until EndItemImage has destroyed
// the device. The picture is at least 1 by 1, since a QImage without width or height is null and
// cannot be painted on.
HDC BeginItemImage(QImage& img, const QSize& size)
{
    img = QImage(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
    img.fill(Qt::white);
    return kvgdi::CreateImageDC(&img);
}

void EndItemImage(HDC dc) { kvgdi::DestroyDc(dc); }

namespace {

// Keeps the backing image as large as the client area, keeping its pixels.
QImage* Backing(WndData* d)
{
    RECT rc;
    GetClientRect(d->handle, &rc);
    const QSize want(std::max<int>(rc.right, 1), std::max<int>(rc.bottom, 1));
    // A client area going from 100 by 50 to 120 by 40 keeps the common 100 by 40 pixels at the top
    // left; the 20 new columns are white and the bottom 10 rows are lost.
    if (d->backing->size() != want) {
        QImage img(want, QImage::Format_RGB32);
        img.fill(Qt::white);
        if (!d->backing->isNull()) {
            QPainter p(&img);
            p.drawImage(0, 0, *d->backing);
        }
        d->backing = img;
    }
    return d->backing.get();
}

QImage& ScreenImage()
{
    // Allocated once and not deleted, so no destructor runs at exit after the toolkit has gone;
    // the size stays what the metrics gave on the first call.
    static auto* img = new QImage(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), QImage::Format_RGB32);
    return *img;
}

}  // namespace
}  // namespace kvwin

HDC GetDC(HWND h)
{
    if (h == nullptr || h == GetDesktopWindow())
        return kvgdi::CreateImageDC(&ScreenImage());
    WndData* d = Data(h);
    if (d == nullptr)
        return nullptr;
    return kvgdi::CreateImageDC(Backing(d));
}

HDC GetWindowDC(HWND h) { return GetDC(h); }

int ReleaseDC(HWND h, HDC dc)
{
    if (dc == nullptr)
        return 0;
    // The device is destroyed even when the window has died meanwhile. The update() below only
    // queues a repaint, so the drawing shows later, not on return.
    kvgdi::DestroyDc(dc);
    if (WndData* d = Data(h); d != nullptr && d->widget != nullptr)
        d->widget->update();
    return 1;
}

HDC BeginPaint(HWND h, LPPAINTSTRUCT ps)
{
    WndData* d = Data(h);
    if (d == nullptr || ps == nullptr)
        return nullptr;
    HDC dc = kvgdi::CreateImageDC(Backing(d));
    const QRect b = d->invalid->boundingRect();
    ps->hdc = dc;
    // QRect::right() is the last column inside, while a RECT's right lies one past it: left 10 and
    // width 30 give 40, not 39. An empty region gives an all-zero rectangle.
    ps->rcPaint = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    ps->fErase = FALSE;
    if (d->eraseNeeded) {
        // Cleared before sending, so a paint nested in the erase handler does not erase again.
        d->eraseNeeded = false;
        ps->fErase = SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
    }
    // The erase handler may have destroyed the window, so its data is looked up again before use.
    if ((d = Data(h)) != nullptr) {
        // Drawing is limited to what needs painting.
        if (!b.isEmpty())
            CDC::FromHandle(dc)->IntersectClipRect(&ps->rcPaint);
        d->invalid = QRegion();
    }
    return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps)
{
    if (ps == nullptr)
        return FALSE;
    kvgdi::DestroyDc(ps->hdc);
    if (WndData* d = Data(h); d != nullptr && d->widget != nullptr)
        d->widget->update();
    return TRUE;
}

namespace kvwin {
// The default background: the class brush (a system colour number + 1 or a brush).
LRESULT EraseBackground(WndData* d, HDC dc)
{
    HBRUSH brush = d->cls->brush;
    if (brush == nullptr && d->cls->kind == Kind::Dialog)
        brush = GetSysColorBrush(COLOR_3DFACE);
    const auto v = reinterpret_cast<std::uintptr_t>(brush);
    // Values 1 to 31 are colour numbers, not pointers, and must be replaced before FillRect takes
    // them for a brush: 6 selects system colour 5. With no brush at all the answer 0 makes
    // BeginPaint report fErase as TRUE.
    if (v > 0 && v <= 31)
        brush = GetSysColorBrush(static_cast<int>(v) - 1);
    if (brush == nullptr)
        return 0;
    RECT rc;
    GetClientRect(d->handle, &rc);
    FillRect(dc, &rc, brush);
    return 1;
}
}  // namespace kvwin

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc != nullptr ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps) { return CDC::FromHandle(::BeginPaint(m_hWnd, ps)); }
void CWnd::EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }

CClientDC::CClientDC(CWnd* w) : m_hWnd(w != nullptr ? w->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC()
{
    // Detached first, so the base destructor no longer holds the handle that ReleaseDC destroys.
    HDC dc = Detach();
    ::ReleaseDC(m_hWnd, dc);
}

CWindowDC::CWindowDC(CWnd* w) : m_hWnd(w != nullptr ? w->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC()
{
    HDC dc = Detach();
    ::ReleaseDC(m_hWnd, dc);
}

CPaintDC::CPaintDC(CWnd* w) : m_hWnd(w != nullptr ? w->m_hWnd : nullptr) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
CPaintDC::~CPaintDC()
{
    // EndPaint destroys the device recorded in m_ps, the same one attached here, so the detached
    // handle is not released separately.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
