// Window devices: every window draws into its backing image, which the
// toolkit shows at the next repaint; direct drawing and XOR figures behave
// as the program expects.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <mutex>
#include <vector>

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/Rgn.h"
#include "platform/win/ClientDC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinImpl.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Wnd.h"

using namespace kvwin;

namespace kvwin {

CDC* DCFromHandle(HDC h) { return h != nullptr ? CDC::FromHandle(h) : nullptr; }
HFONT FontHandle(CFont* f) { return f != nullptr ? reinterpret_cast<HFONT>(f->m_hObject) : nullptr; }

HDC BeginItemImage(QImage& img, const QSize& size)
{
    img = QImage(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
    img.fill(Qt::white);
    return kvgdi::CreateImageDC(&img);
}

void EndItemImage(HDC dc) { kvgdi::DestroyDc(dc); }

// The widget whose paint event runs on this thread: nothing in a paint path
// asks the toolkit to paint that widget again.
thread_local QWidget* g_paintingWidget = nullptr;

namespace {

// Backings of closed windows, kept by size: the frame and view of the next
// drawing opened find their pages mapped already (filling fresh pages was
// over half of an open). A few large ones only.
std::mutex g_spareMutex;
std::vector<QImage>& SpareBackings()
{
    static auto* spare = new std::vector<QImage>();
    return *spare;
}

QImage TakeSpareBacking(const QSize& size)
{
    std::lock_guard<std::mutex> lock(g_spareMutex);
    std::vector<QImage>& spare = SpareBackings();
    for (auto it = spare.begin(); it != spare.end(); ++it)
        if (it->size() == size) {
            QImage img = std::move(*it);
            spare.erase(it);
            return img;
        }
    return QImage(size, QImage::Format_RGB32);
}

}  // namespace

void KeepSpareBacking(QImage& img)
{
    if (img.isNull() || img.format() != QImage::Format_RGB32 || img.sizeInBytes() < (1 << 20))
        return;
    std::lock_guard<std::mutex> lock(g_spareMutex);
    std::vector<QImage>& spare = SpareBackings();
    if (spare.size() >= 4)
        spare.erase(spare.begin());
    spare.push_back(std::move(img));
    img = QImage();
}

QImage* EnsureBacking(WndData* d)
{
    RECT rc;
    GetClientRect(d->handle, &rc);
    const QSize want(std::max<int>(rc.right, 1), std::max<int>(rc.bottom, 1));
    if (d->backing->size() != want) {
        QImage img = TakeSpareBacking(want);
        QImage& old = *d->backing;
        // White is put in only where a paint's background does not cover it
        // first (the new view's and frame's whole clients, as a rule).
        if (old.isNull() || (QRegion(old.rect()) - *d->unfilled).isEmpty()) {
            // Nothing drawn yet (a frame made at one size and placed at
            // another): nothing to copy.
            *d->unfilled = QRegion(img.rect());
        } else {
            // The old pixels where they reach, white beyond them.
            kvgdi::FlushLivePainter(&old);
            QPainter p(&img);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, old);
            *d->unfilled = (*d->unfilled & img.rect()) + (QRegion(img.rect()) - QRegion(old.rect()));
        }
        kvgdi::FlushLivePainter(d->backing.get());
        d->backing = img;
        // A new size is painted whole, as the window would be after a resize.
        if (rc.right > 0 && rc.bottom > 0) {
            *d->invalid += QRect(0, 0, rc.right, rc.bottom);
            d->eraseNeeded = true;
            ShowBacking(d, QRect(0, 0, rc.right, rc.bottom));
        }
    }
    return d->backing.get();
}

QImage* SettledBacking(WndData* d)
{
    QImage* img = EnsureBacking(d);
    kvgdi::FillUnfilled(*img, *d->unfilled);
    return img;
}

QImage* SettledBacking(WndData* d, const QRegion& client)
{
    QImage* img = EnsureBacking(d);
    QRegion part = *d->unfilled & client;
    if (!part.isEmpty()) {
        *d->unfilled -= part;
        kvgdi::FillUnfilled(*img, part);
    }
    return img;
}

HDC WindowImageDC(WndData* d) { return kvgdi::CreateImageDC(EnsureBacking(d), d->unfilled.get()); }

void ShowBacking(WndData* d, const QRect& client)
{
    if (d->widget == nullptr || !d->redraw || client.isEmpty() || d->widget == g_paintingWidget)
        return;
    d->widget->update(client.translated(ClientOriginInWidget(d)));
}

namespace {

QImage& ScreenImage()
{
    static auto* img = new QImage(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), QImage::Format_RGB32);
    return *img;
}

// What a device drew on the backing image, in client pixels.
QRect DrawnArea(HDC dc)
{
    kvgdi::DCImpl* d = kvgdi::Dc(dc);
    if (d == nullptr || d->dirtyRight <= d->dirtyLeft || d->dirtyBottom <= d->dirtyTop)
        return QRect();
    return QRect(QPoint(d->dirtyLeft, d->dirtyTop), QPoint(d->dirtyRight - 1, d->dirtyBottom - 1));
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
    return WindowImageDC(d);
}

HDC GetWindowDC(HWND h) { return GetDC(h); }

int ReleaseDC(HWND h, HDC dc)
{
    if (dc == nullptr)
        return 0;
    // The drawing is in the backing image already; the screen only has to
    // show what changed. No WM_PAINT comes of it.
    const QRect drawn = DrawnArea(dc);
    kvgdi::DestroyDc(dc);
    if (WndData* d = Data(h))
        ShowBacking(d, drawn);
    return 1;
}

HDC BeginPaint(HWND h, LPPAINTSTRUCT ps)
{
    WndData* d = Data(h);
    if (d == nullptr || ps == nullptr)
        return nullptr;
    HDC dc = WindowImageDC(d);
    const QRegion update = *d->invalid;
    const QRect b = update.boundingRect();
    ps->hdc = dc;
    ps->rcPaint = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    ps->fErase = FALSE;
    // Drawing, the background's too, is limited to what needs painting.
    if (!update.isEmpty())
        kvgdi::Dc(dc)->st.clip = std::make_shared<const QRegion>(update);
    // Validated now: what is invalidated while painting comes again.
    d->invalid = QRegion();
    if (d->eraseNeeded) {
        d->eraseNeeded = false;
        ps->fErase = SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
    }
    return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps)
{
    if (ps == nullptr)
        return FALSE;
    const QRect drawn = DrawnArea(ps->hdc);
    kvgdi::DestroyDc(ps->hdc);
    // Outside the toolkit's paint event (UpdateWindow, the message loop) the
    // screen is told to show the new pixels; inside it they are shown anyway.
    if (WndData* d = Data(h))
        ShowBacking(d, drawn | QRect(QPoint(ps->rcPaint.left, ps->rcPaint.top),
                                     QPoint(ps->rcPaint.right - 1, ps->rcPaint.bottom - 1)));
    return TRUE;
}

namespace kvwin {
// The default background: the class brush (a system colour number + 1 or a brush).
LRESULT EraseBackground(WndData* d, HDC dc)
{
    HBRUSH brush = d->cls->brush;
    if (brush == nullptr && d->cls->kind == Kind::Dialog) {
        // As the dialog procedure does: the dialog may choose its own
        // background (WM_CTLCOLORDLG); a solid brush is taken, else the face.
        brush = reinterpret_cast<HBRUSH>(SendMessage(d->handle, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(d->handle)));
        LOGBRUSH lb{};
        if (brush == nullptr || GetObject(brush, sizeof lb, &lb) != sizeof lb || lb.lbStyle != BS_SOLID)
            brush = GetSysColorBrush(COLOR_3DFACE);
    }
    const auto v = reinterpret_cast<std::uintptr_t>(brush);
    if (v > 0 && v <= 31)
        brush = GetSysColorBrush(static_cast<int>(v) - 1);
    if (brush == nullptr)
        return 0;
    RECT rc;
    GetClientRect(d->handle, &rc);
    // White over pixels that are still to be made white changes nothing: a
    // new frame's client, which its view covers, is never filled at all.
    LOGBRUSH lb{};
    if (GetObject(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID &&
        (lb.lbColor & 0xFFFFFF) == RGB(255, 255, 255)) {
        const kvgdi::DCImpl* impl = kvgdi::Dc(dc);
        QRegion target(QRect(0, 0, rc.right, rc.bottom));
        if (impl != nullptr && impl->st.clip)
            target &= *impl->st.clip;
        if (impl != nullptr && impl->unfilled == d->unfilled.get() && (target - *d->unfilled).isEmpty())
            return 1;
    }
    FillRect(dc, &rc, brush);
    return 1;
}
}  // namespace kvwin

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc != nullptr ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps) { return CDC::FromHandle(::BeginPaint(m_hWnd, ps)); }
void CWnd::EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }
void CWnd::InvalidateRgn(CRgn* rgn, BOOL erase)
{
    ::InvalidateRgn(m_hWnd, rgn != nullptr ? static_cast<HRGN>(rgn->m_hObject) : nullptr, erase);
}
int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT scroll, LPCRECT clip, CRgn* update, LPRECT updateRect, UINT flags)
{
    HRGN rgn = update != nullptr ? static_cast<HRGN>(update->m_hObject) : nullptr;
    return ::ScrollWindowEx(m_hWnd, dx, dy, scroll, clip, rgn, updateRect, flags);
}

CClientDC::CClientDC(CWnd* w) : m_hWnd(w != nullptr ? w->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC()
{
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
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
