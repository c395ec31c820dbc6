// CDC: devices, state, objects, clipping and printing.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPoint>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRect>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include "platform/gdi/GdiImpl.h"

#include <algorithm>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PaperTable.h"
#include "platform/gdi/PdfTextMap.h"
#include "platform/core/files/FileSystem.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"

#include <filesystem>
#include <atomic>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <signal.h>
#include <unistd.h>
#include <unordered_map>

namespace kvgdi {

namespace {

// Every live device with the CDC objects that stand for it, all under one lock. The table owns the
// devices and the temporary wrappers made by CDC::FromHandle; the permanent entries belong to
// whoever attached them and leave through CDC::Detach or when the device is destroyed.
struct DcTable {
    std::recursive_mutex m;
    std::unordered_map<HDC, std::unique_ptr<DCImpl>> dcs;
    std::unordered_map<HDC, CDC*> permanent;
    std::unordered_map<HDC, std::unique_ptr<CDC>> temporary;
};

DcTable& T()
{
    // Never deleted, so a CDC that a global object destroys at exit still finds the table and its
    // lock.
    static auto* t = new DcTable();
    return *t;
}


// The painter kept open between drawing calls: at most one per thread, on
// the image of the device that drew last, with the device's origin and clip
// applied. Anything else that touches the image ends it first.
struct LivePainter {
    QPainter painter;
    DCImpl* dc = nullptr;
    QImage* target = nullptr;
    QPoint offset;
    // Live compares this by pointer, which works because SetClip makes a new region for each
    // change. Holding a share also keeps the old region's address from being used again for a
    // different clip.
    std::shared_ptr<const QRegion> clip;
    std::shared_ptr<const QFont> font;  // set by SetFontOnce, while still set
    // False after a flush, so that Live applies clip and origin even when the stored clip happens
    // to equal the device's, as two null pointers do.
    bool stateValid = false;
};
thread_local LivePainter* t_live KV_GDI_TLS = nullptr;

// Ends the thread's kept painter with the thread. The pointer is null from
// then on, so a bitmap or device that a global object releases at exit
// (after the main thread's own objects are gone) finds no painter to end.
struct LivePainterOwner {
    bool armed = false;
    ~LivePainterOwner()
    {
        delete t_live;
        t_live = nullptr;
    }
};
thread_local LivePainterOwner t_liveOwner;

// The thread's kept painter, made on first use.
LivePainter& LiveState()
{
    if (t_live == nullptr) {
        t_live = new LivePainter;
        // Touching the owner makes the thread set it up and run its destructor at the end; without
        // this use the painter might never be deleted.
        t_liveOwner.armed = true;
    }
    return *t_live;
}

// The layer on which figures with raster operations are drawn before they
// are combined with the pixels below; kept between calls, only the part
// used is cleared. Its painter stays open between figures: beginning,
// setting up and ending one per figure was half of a rubber band's time.
// No device draws on the layer or reads it, so nothing has to end it.
struct LayerPainter {
    QImage image;
    QPainter painter;  // after the image: it ends before the image goes
    // The setup shared by figures drawn at their own place (see
    // LayerPainterFor), while it holds.
    bool shared = false;
    std::shared_ptr<const QRegion> clip;
    QPoint offset;
    QSize size;
};
// The largest image whose figures share one layer of its size.
constexpr qint64 kSharedLayerPixels = 4096LL * 2400;
thread_local LayerPainter t_layer KV_GDI_TLS;

// Gives a new device its stock pen, brush and font, so the first SelectObject of each kind has an
// old object to hand back.
void InitState(DCImpl* d)
{
    d->st.pen.Set(Stock(BLACK_PEN));
    d->st.brush.Set(Stock(WHITE_BRUSH));
    d->st.font.Set(Stock(SYSTEM_FONT));
}

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

DCImpl::DCImpl() = default;

DCImpl::~DCImpl()
{
    // A painter must end before the device it paints on goes, so this is not left to the order in
    // which the members are destroyed.
    if (painter && painter->isActive())
        painter->end();
    // EndDoc renames a finished PDF to its target, so what still bears this name is an unfinished
    // or unused part.
    if (!tempPath.empty())
        QFile::remove(Q(tempPath));
    // Frees the bitmap for other devices: SelectObject refuses one whose selectedIn names a
    // different device.
    if (BitmapObj* b = Bitmap(st.bitmap.get()))
        b->selectedIn = nullptr;
}

// Bumped whenever a device goes, so the per-thread memo of the last device
// looked up never outlives it.
std::atomic<std::uint64_t> g_dcGeneration{1};
__thread DcMemo t_dcMemo KV_GDI_TLS;

DCImpl* DcLookedUp(HDC h)
{
    DcMemo& memo = t_dcMemo;
    // Read before the lookup. If another thread destroys the device just after it, the memo then
    // carries an old number and counts as stale; read afterwards, the number could be current
    // while the device is gone.
    const std::uint64_t gen = g_dcGeneration.load(std::memory_order_acquire);
    std::lock_guard<std::recursive_mutex> lock(T().m);
    auto it = T().dcs.find(h);
    DCImpl* d = it == T().dcs.end() ? nullptr : it->second.get();
    if (d != nullptr)
        memo = DcMemo{h, d, gen};
    return d;
}

// Ends the painter and clears what Live compares, but keeps the LivePainter for the next drawing
// call. The offset may stay as it is, since Live sets it anew while stateValid is false.
void FlushLivePainter()
{
    if (t_live == nullptr)
        return;
    LivePainter& l = *t_live;
    if (l.painter.isActive())
        l.painter.end();
    l.dc = nullptr;
    l.target = nullptr;
    l.clip.reset();
    l.font.reset();
    l.stateValid = false;
}

void FlushLivePainter(const QImage* image)
{
    if (t_live != nullptr && t_live->target == image)
        FlushLivePainter();
}

BitmapObj::~BitmapObj() { FlushLivePainter(image.get()); }

HDC RegisterDc(std::unique_ptr<DCImpl> dc)
{
    EnsureGuiApplication();
    InitState(dc.get());
    // The handle is the device's own address, taken before the pointer moves into the table. An
    // address can come back for a later device, which is why memos also carry the generation
    // number.
    HDC h = reinterpret_cast<HDC>(dc.get());
    std::lock_guard<std::recursive_mutex> lock(T().m);
    T().dcs[h] = std::move(dc);
    return h;
}

// Takes the device and its temporary wrapper out of the table under the lock. An unknown handle,
// or one destroyed before, gives FALSE.
BOOL DestroyDc(HDC h)
{
    if (t_live != nullptr && t_live->dc == reinterpret_cast<DCImpl*>(h))
        FlushLivePainter();
    // Declared outside the locked block so that both are destroyed after the lock is released; the
    // device's destructor may end a painter and remove a file.
    std::unique_ptr<DCImpl> dead;
    std::unique_ptr<CDC> wrapper;
    {
        std::lock_guard<std::recursive_mutex> lock(T().m);
        auto it = T().dcs.find(h);
        if (it == T().dcs.end())
            return FALSE;
        dead = std::move(it->second);
        T().dcs.erase(it);
        // Done under the same lock as the removal, so a lookup that finds no device cannot precede
        // a memo that still seems current.
        g_dcGeneration.fetch_add(1, std::memory_order_acq_rel);
        T().permanent.erase(h);
        auto w = T().temporary.find(h);
        if (w != T().temporary.end()) {
            // With its handles cleared, the wrapper's destructor has nothing to detach or delete.
            // Pointers that CDC::FromHandle returned for this device end here.
            w->second->m_hDC = nullptr;
            w->second->m_hAttribDC = nullptr;
            wrapper = std::move(w->second);
            T().temporary.erase(w);
        }
    }
    return TRUE;
}

// Makes a device that draws on the caller's image. It keeps both pointers and deletes neither, so
// image and region must outlive the device or be replaced through SetImageTarget. The region names
// the part not painted yet: ImageOf whitens it before pixels are used and NoteCovered shrinks it.
HDC CreateImageDC(QImage* target, QRegion* unfilled)
{
    auto d = std::make_unique<DCImpl>();
    d->kind = DevKind::Image;
    d->external = target;
    d->unfilled = unfilled;
    return RegisterDc(std::move(d));
}

void FillUnfilled(QImage& image, QRegion& unfilled)
{
    if (unfilled.isEmpty())
        return;
    FlushLivePainter(&image);
    const QRect bounds = image.rect();
    for (const QRect& r : unfilled) {
        const QRect f = r & bounds;
        for (int y = f.top(); y <= f.bottom() && !f.isEmpty(); ++y) {
            // Rows are written as 32-bit pixels, so the image must have such a format; the value
            // is opaque white.
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y)) + f.left();
            std::fill(row, row + f.width(), 0xFFFFFFFFu);
        }
    }
    unfilled = QRegion();
}

// Tells the device that an area is being painted over in full and needs no white first. Only the
// part inside the clip counts: with a 100 x 100 image unfilled, the whole area covered and a clip
// on the left half, the right half stays unfilled.
void NoteCovered(DCImpl* d, const QRect& devArea)
{
    if (d == nullptr || d->unfilled == nullptr || d->unfilled->isEmpty() || d->kind != DevKind::Image)
        return;
    if (d->st.clip)
        *d->unfilled -= QRegion(devArea) & *d->st.clip;
    else
        *d->unfilled -= QRegion(devArea);
}

void SetImageTarget(HDC h, QImage* target)
{
    if (DCImpl* d = Dc(h); d != nullptr && d->kind == DevKind::Image) {
        // Uses the old pointer, so it must come before the exchange: the kept painter may still be
        // open on that image.
        FlushLivePainter(d->external);
        d->external = target;
        d->unfilled = nullptr;  // it belonged to the old image
    }
}

namespace {
// The image a device draws on; for its pixels (not only its size) the
// unfilled part is made white first.
QImage* ImageOf(DCImpl* d, bool pixels = true)
{
    if (d == nullptr)
        return nullptr;
    if (d->kind == DevKind::Image) {
        if (d->external == nullptr || d->external->isNull())
            return nullptr;
        if (pixels && d->unfilled != nullptr && !d->unfilled->isEmpty())
            FillUnfilled(*d->external, *d->unfilled);
        return d->external;
    }
    if (d->kind == DevKind::Memory) {
        BitmapObj* b = SelectedBitmap(d);
        return b != nullptr ? b->image.get() : nullptr;
    }
    // Display and printer devices have no image here; for a printer or a preview, BeginPaintOn
    // goes on to the device's own painter.
    return nullptr;
}
}  // namespace

// Hands out the image for direct access to its pixels: the unfilled part is white, the kept
// painter has ended and the whole image counts as drawn. BeginPaintOn uses ImageOf instead, to
// keep the painter open and note only the figure's area.
QImage* TargetImage(DCImpl* d)
{
    QImage* img = ImageOf(d);
    if (img != nullptr) {
        FlushLivePainter(img);
        // Whoever takes the pixels may change any of them.
        d->NoteDrawn(0, 0, img->width(), img->height());
    }
    return img;
}

// Null for a printer between pages and for a display device.
QPaintDevice* PaintDevice(DCImpl* d)
{
    if (QImage* img = TargetImage(d))
        return img;
    if (d != nullptr && d->painter && d->inPage)
        return d->painter->device();
    return nullptr;
}

// Asks for the image without touching its pixels, so a mere question about size does not force the
// white fill. Devices without an image answer with their noted size, which for a preview is the
// printer's, not the shrunken picture's.
QRect DeviceRect(DCImpl* d)
{
    if (QImage* img = ImageOf(d, false))
        return img->rect();
    return QRect(0, 0, d->size.cx, d->size.cy);
}

// What to add to a logical point to get a device pixel. With viewport origin (10, 20) and window
// origin (3, 5) it is (7, 15), so logical (1, 1) lands on pixel (8, 16).
QPoint Offset(const DCImpl* d)
{
    return QPoint(d->st.viewportOrg.x - d->st.windowOrg.x, d->st.viewportOrg.y - d->st.windowOrg.y);
}

namespace {

void Setup(QPainter& p, DCImpl* d, QPoint shift)
{
    // A preview shrinks the printer's pixels: without smoothing, strokes
    // and edges thinner than a screen pixel would vanish.
    p.setRenderHint(QPainter::Antialiasing, d->previewScale != 1.0);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QTransform device = DeviceTransform(d);
    // The clip is in device units, so it is set while only the scale is in force; under the final
    // transform the origin would move it too.
    p.setTransform(device);
    if (d->st.clip)
        p.setClipRegion(d->st.clip->translated(-shift));
    const QPoint off = Offset(d) - shift;
    // The left factor acts first: shift, then scale. With an offset of 100 and a scale of 0.25,
    // logical x 20 becomes 120 and then 30.
    p.setTransform(QTransform::fromTranslate(off.x(), off.y()) * device);
}

}  // namespace

namespace {

// The layer, at least this large; all transparent between uses.
QImage& Layer(const QSize& size)
{
    QImage& layer = t_layer.image;
    // Each side grows on its own and never shrinks: asking a 100 x 80 layer for 200 x 50 makes it
    // 200 x 80.
    if (layer.width() < size.width() || layer.height() < size.height()) {
        // The painter is open on the image about to be replaced, so it has to end first.
        // LayerPainterFor sees it inactive and begins again.
        if (t_layer.painter.isActive())
            t_layer.painter.end();
        // Premultiplied: the toolkit paints on it many times faster, and
        // opaque ink reads the same either way.
        layer = QImage(std::max(layer.width(), size.width()), std::max(layer.height(), size.height()),
                       QImage::Format_ARGB32_Premultiplied);
        layer.fill(0);
    }
    return layer;
}

// The layer for a painter of its own: the kept one ended first.
QImage& FreeLayer(const QSize& size)
{
    // An image takes one painter at a time, so a separate painter could not begin while the kept
    // one is open.
    if (t_layer.painter.isActive())
        t_layer.painter.end();
    return Layer(size);
}

// The pixels of an image and of the layer, taken once per figure: asking
// for a row detaches the image each time.
struct Planes {
    uchar* dst;
    qsizetype dstStride;
    uchar* src;
    qsizetype srcStride;
};
// The pointers hold only while both images keep their buffers, so they are taken after Layer has
// had its chance to replace the layer.
Planes PlanesOf(QImage* img)
{
    return Planes{img->bits(), img->bytesPerLine(), t_layer.image.bits(), t_layer.image.bytesPerLine()};
}

// A raster operation of an opaque pen on one pixel; the rubber bands' XOR
// without the call.
inline QRgb Apply(int rop2, QRgb pen, QRgb dst)
{
    // The alpha byte is put back because two opaque values XOR to 0 there. Pen 0xFFFFFFFF over
    // 0xFF102030 gives 0xFFEFDFCF, and the same pen again gives 0xFF102030 back, which is how a
    // rubber band is wiped out.
    if (rop2 == R2_XORPEN)
        return (pen ^ dst) | 0xFF000000u;
    return Rop2(rop2, pen, dst);
}

// Applies the ink of one run of a layer row to the image below and clears
// the run, so the layer stays transparent.
void Combine(const Planes& p, int imgY, int imgX, int width, int layerY, int layerX, int rop2)
{
    auto* src = reinterpret_cast<QRgb*>(p.src + layerY * p.srcStride) + layerX;
    auto* dst = reinterpret_cast<QRgb*>(p.dst + imgY * p.dstStride) + imgX;
    // Most of a figure's box holds no ink: eight clear pixels are passed by
    // at once, and only pixels that took ink are cleared.
    int x = 0;
    // A run of 19 pixels is taken as two groups of eight here, and the loop below handles pixels
    // 16 to 18.
    for (; x + 8 <= width; x += 8) {
        QRgb any = 0;
        for (int k = 0; k < 8; ++k)
            any |= src[x + k];
        if (any == 0)
            continue;
        for (int k = x; k < x + 8; ++k) {
            if (src[k] != 0) {
                // Raster operations know ink or no ink, so smoothed edges are cut at half
                // coverage: alpha 128 counts, 127 does not.
                if (qAlpha(src[k]) >= 128)
                    dst[k] = Apply(rop2, src[k], dst[k]);
                // Cleared even when the pixel was too faint to count, or it would show up in a
                // later figure.
                src[k] = 0;
            }
        }
    }
    for (; x < width; ++x) {
        if (src[x] != 0) {
            if (qAlpha(src[x]) >= 128)
                dst[x] = Apply(rop2, src[x], dst[x]);
            src[x] = 0;
        }
    }
}

// The ink of a pen whose lines the toolkit draws one pixel wide in one
// opaque colour, with the end pixel left out; false for any other pen.
bool PlainThinPen(const QPen& pen, QRgb* ink)
{
    if (pen.style() != Qt::SolidLine || pen.widthF() != 0.0 || pen.capStyle() != Qt::FlatCap ||
        pen.brush().style() != Qt::SolidPattern)
        return false;
    const QRgb c = pen.color().rgba();
    // Apply treats the ink as opaque, so a translucent pen must go by way of the layer. The ink is
    // written only when the answer is true.
    if (qAlpha(c) != 255)
        return false;
    *ink = c;
    return true;
}

// Combines the ink straight into the pixels of a rectangle of the image.
void CombineRect(QImage* img, const QRect& r, QRgb ink, int rop2)
{
    // Pieces of the clip that miss the line arrive here empty. Otherwise the caller must have cut
    // the rectangle to the image, as no bounds are checked below.
    if (r.isEmpty())
        return;
    uchar* bits = img->bits();
    const qsizetype stride = img->bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(bits + y * stride) + r.left();
        for (int x = 0; x < r.width(); ++x)
            dst[x] = Apply(rop2, ink, dst[x]);
    }
}

// The layer's kept painter, set up for one figure whose area (device units)
// lies on the image img; *shift is where the area's corner lies on the layer.
// A figure that draws only inside its bounds (thin lines) is drawn at its
// own place on a layer as large as the image, under the device's origin
// and clip alone: one setup serves every such figure of the device, and the
// toolkit prepares the pen again only when it changes. Any other figure is
// clipped to its area, as a new painter on the layer would be. Null when a
// painter cannot begin on the layer; a preview's scale is left to a painter
// of its own.
QPainter* LayerPainterFor(DCImpl* d, const QImage& img, const QRect& area, bool inBounds, QPoint* shift)
{
    if (d->previewScale != 1.0)
        return nullptr;
    LayerPainter& l = t_layer;
    const QPoint off = Offset(d);
    // A layer the size of a large bitmap is not worth keeping for a figure.
    const bool shared = inBounds && static_cast<qint64>(img.width()) * img.height() <= kSharedLayerPixels;
    // Must run before the painter is tested, since growing the layer ends it. An image of 3840 x
    // 2160, or 8,294,400 pixels, is within the limit of 9,830,400 and can share a layer of its
    // size; one of 5000 x 3000 cannot.
    QImage& layer = Layer(shared ? img.size() : area.size());
    QPainter& p = l.painter;
    if (!p.isActive()) {
        if (!p.begin(&layer))
            return nullptr;
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        l.shared = false;
    }
    if (shared) {
        *shift = QPoint(0, 0);
        // Nothing has changed since the last shared figure, so the painter is ready as it stands.
        // The clip is compared by pointer; equal regions held in different objects only cost
        // another setup.
        if (l.shared && l.clip == d->st.clip && l.offset == off && l.size == img.size())
            return &p;
        // The clip is in device units, so the origin is taken off before it is set and put back
        // after it.
        p.resetTransform();
        // The layer may be larger than this image, left so by an earlier one. Ink beyond the image
        // would be neither combined nor cleared, so it is cut off here.
        if (d->st.clip)
            p.setClipRegion(*d->st.clip & img.rect());
        else
            p.setClipRect(img.rect());
        p.setTransform(QTransform::fromTranslate(off.x(), off.y()));
        l.shared = true;
        l.clip = d->st.clip;
        l.offset = off;
        l.size = img.size();
        return &p;
    }
    *shift = area.topLeft();
    // The painter now holds one figure's clip and origin, so the next shared figure has to set it
    // up again.
    l.shared = false;
    l.clip.reset();
    p.resetTransform();
    const QRect box(0, 0, area.width(), area.height());
    if (d->st.clip)
        p.setClipRegion(d->st.clip->translated(-area.topLeft()) & box);
    else
        p.setClipRect(box);
    // Maps the area's corner to the layer's corner. With an area at (100, 50) and an offset of (7,
    // 15) the shift is (-93, -35), so logical (100, 40), device pixel (107, 55), falls on layer
    // pixel (7, 5).
    p.setTransform(QTransform::fromTranslate(off.x() - area.left(), off.y() - area.top()));
    return &p;
}

// The kept painter of this thread, on the device's image, with the device's
// origin and clip applied.
QPainter* Live(DCImpl* d, QImage* img)
{
    LivePainter& l = LiveState();
    if (l.dc != d || l.target != img || !l.painter.isActive()) {
        // Also resets the noted state, so if begin fails below nothing claims that a painter is
        // ready and the next call tries again.
        FlushLivePainter();
        if (!l.painter.begin(img))
            return nullptr;
        l.painter.setRenderHint(QPainter::Antialiasing, false);
        l.painter.setRenderHint(QPainter::TextAntialiasing, true);
        l.dc = d;
        l.target = img;
    }
    const QPoint off = Offset(d);
    if (!l.stateValid || l.clip != d->st.clip) {
        // The clip must be set without the origin, so this branch has to put the origin back
        // afterwards even when it has not changed.
        l.painter.resetTransform();
        if (d->st.clip)
            l.painter.setClipRegion(*d->st.clip);
        else
            l.painter.setClipping(false);
        l.clip = d->st.clip;
        l.painter.setTransform(QTransform::fromTranslate(off.x(), off.y()));
        l.offset = off;
    } else if (l.offset != off) {
        // A clip already set keeps its place on the device when the transform changes, so a moved
        // origin alone does not need the clip again.
        l.painter.setTransform(QTransform::fromTranslate(off.x(), off.y()));
        l.offset = off;
    }
    l.stateValid = true;
    return &l.painter;
}

}  // namespace

QTransform DeviceTransform(const DCImpl* d)
{
    if (d == nullptr || d->previewScale == 1.0)
        return QTransform();
    return QTransform::fromScale(d->previewScale, d->previewScale);
}

// Opens a painter for one figure and notes in s how EndPaintOn must finish it, so each painter
// returned needs that call. Null with *ok true means no drawing is to be done, as for R2_NOP or a
// figure outside the clip; null with *ok false means the device cannot be drawn on now, such as a
// printer between pages. The bounds are in device units.
QPainter* BeginPaintOn(DCImpl* d, const QRect& devBounds, int rop2, int hints, PaintScope& s, bool* ok)
{
    *ok = false;
    if (QImage* img = ImageOf(d)) {
        *ok = true;
        if (rop2 == R2_NOP)
            return nullptr;
        QRect area;
        if (devBounds.right() >= devBounds.left() && devBounds.bottom() >= devBounds.top()) {
            // Edges (right and bottom past the last pixel) worked out in
            // place: every figure of a page comes here.
            int l = std::max(devBounds.left(), 0), t = std::max(devBounds.top(), 0);
            // QRect's right and bottom are the last pixels inside, hence the added 1. Bounds from
            // 10 to 19 on an image 15 wide give min(19, 14) + 1 = 15, so the area is 5 wide.
            int r = std::min(devBounds.right(), img->width() - 1) + 1;
            int b = std::min(devBounds.bottom(), img->height() - 1) + 1;
            if (d->st.clip) {
                const QRect c = d->st.clip->boundingRect();
                l = std::max(l, c.left()), t = std::max(t, c.top());
                r = std::min(r, c.right() + 1), b = std::min(b, c.bottom() + 1);
            }
            if (r > l && b > t)
                area = QRect(l, t, r - l, b - t);
        } else {
            // Bounds with swapped corners are left to the toolkit's own intersection.
            area = devBounds & img->rect();
            if (d->st.clip)
                area &= d->st.clip->boundingRect();
        }
        if (area.isEmpty())
            return nullptr;
        // The right and bottom passed on are one past the last pixel, as in TargetImage.
        d->NoteDrawn(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
        s.rop2 = rop2;
        if (rop2 == R2_COPYPEN) {
            QPainter* p = Live(d, img);
            if (p == nullptr)
                return nullptr;
            // A caller that passes kPaintKeepsState saves the cost of save and restore, but must
            // set the pen and brush it needs, since those of an earlier figure may still be there.
            // Others start with the defaults of a new painter.
            s.restore = (hints & kPaintKeepsState) == 0;
            if (s.restore) {
                p->save();
                p->setPen(QPen());
                p->setBrush(QBrush());
            }
            s.painter = p;
            return p;
        }
        // Draw what the figure covers on the layer, then combine it with the
        // pixels below bit by bit, as the raster operation says.
        QPoint shift;
        if (QPainter* kept = LayerPainterFor(d, *img, area, (hints & kPaintInBounds) != 0, &shift)) {
            s.painter = kept;
            // Where the area's corner lies on the layer, for EndPaintOn. An area at (100, 50)
            // gives (100, 50) on a shared layer, where shift is zero, and (0, 0) when the shift is
            // the corner itself.
            s.lx = area.x() - shift.x();
            s.ly = area.y() - shift.y();
            s.restore = (hints & kPaintKeepsState) == 0;
            if (s.restore) {
                kept->save();
                kept->setPen(QPen());
                kept->setBrush(QBrush());
            }
        } else {
            s.painter = new QPainter(&FreeLayer(area.size()));
            // Setup leaves the origin in the transform, so the cut that follows is given in
            // logical units, hence the minus Offset.
            Setup(*s.painter, d, area.topLeft());
            // Only the cleared part of the layer may take ink.
            s.painter->setClipRect(area.translated(-Offset(d)), Qt::IntersectClip);
            // Makes EndPaintOn delete this painter instead of restoring it.
            s.own = true;
        }
        s.layer = true;
        s.x = area.x();
        s.y = area.y();
        s.w = area.width();
        s.h = area.height();
        return s.painter;
    }
    if (d->painter && d->inPage) {
        *ok = true;
        // Printers take the figure as it is; raster operations other than
        // copying have no meaning on paper.
        if (rop2 == R2_NOP)
            return nullptr;
        QPainter& p = *d->painter;
        // Only a PDF keeps its state from figure to figure; printers and previews go through save,
        // full setup and restore each time.
        if ((hints & kPaintKeepsState) != 0 && d->pdf) {
            // A saved and restored state per figure is written into the PDF
            // as such, with the pen again: a third of the time and a tenth
            // of the file of a page of lines.
            DCImpl::PaperState& paper = d->paper;
            const QPoint off = Offset(d);
            if (!paper.valid || paper.clip != d->st.clip || paper.offsetX != off.x() || paper.offsetY != off.y()) {
                // Setup sets a clip but never lifts one, so the clip of the figure before must be
                // switched off here.
                if (!d->st.clip)
                    p.setClipping(false);
                Setup(p, d, QPoint(0, 0));
                paper.valid = true;
                paper.clip = d->st.clip;
                paper.offsetX = off.x();
                paper.offsetY = off.y();
            }
            s.painter = &p;
            return &p;
        }
        // EndPaintOn restores this, so the PDF painter returns to the state that d->paper
        // describes and the shortcut above stays valid.
        p.save();
        // The shared state may hold a figure's pen and brush.
        p.setPen(QPen());
        p.setBrush(QBrush());
        if (!d->st.clip)
            p.setClipping(false);
        Setup(p, d, QPoint(0, 0));
        s.painter = &p;
        s.restore = true;
        return &p;
    }
    return nullptr;
}

// Finishes what BeginPaintOn opened. Ink on the layer is combined row by row with the image, which
// also clears the layer; painters on the image or on paper only get their state back.
void EndPaintOn(DCImpl* d, PaintScope& s)
{
    if (s.layer) {
        // A painter of its own must end before the layer's pixels are taken. The kept painter
        // stays open for the next figure.
        if (s.own)
            delete s.painter;
        else if (s.restore)
            s.painter->restore();
        const Planes planes = PlanesOf(ImageOf(d));
        for (int y = 0; y < s.h; ++y)
            Combine(planes, s.y + y, s.x, s.w, s.ly + y, s.lx, s.rop2);
        return;
    }
    if (s.restore) {
        s.painter->restore();
        // Restoring also brings back the font from before the figure, so the note of the font last
        // set no longer holds and SetFontOnce must set it again.
        if (t_live != nullptr)
            t_live->font.reset();
    }
}

// Draws a one pixel wide line without a PaintScope. False means the device has no image and the
// caller must draw the line another way; true also covers lines that fall outside the image or the
// clip. The ends are logical points.
bool PaintThinLine(DCImpl* d, const QPoint& from, const QPoint& to, const QPen& pen, int rop2)
{
    QImage* img = ImageOf(d);
    if (img == nullptr)
        return false;
    if (rop2 == R2_NOP)
        return true;
    const QPoint off = Offset(d);
    const QPoint a = from + off, b = to + off;
    // Two pixels of room on each side for what the toolkit may ink beyond the ends: a line from
    // (10, 5) to (20, 5) gets x 8 to 22 and y 3 to 7, before the cut to the image.
    QRect area = QRect(a, b).normalized().adjusted(-2, -2, 2, 2) & img->rect();
    if (d->st.clip)
        area &= d->st.clip->boundingRect();
    if (area.isEmpty())
        return true;
    d->NoteDrawn(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
    QRgb ink = 0;
    // From (20, 5) to (10, 5), as from (10, 5) to (20, 5), the run is x 10 to 19 and pixel 20 is
    // left out. When both ends are the same point the run is empty and nothing is drawn.
    if ((a.x() == b.x() || a.y() == b.y()) && PlainThinPen(pen, &ink)) {
        // Level or upright: the toolkit inks the pixels from the lower end
        // up to, not including, the higher one, whichever way the line runs.
        // They go straight into the image, without the layer.
        QRect run = a.y() == b.y() ? QRect(QPoint(std::min(a.x(), b.x()), a.y()), QPoint(std::max(a.x(), b.x()) - 1, a.y()))
                                   : QRect(QPoint(a.x(), std::min(a.y(), b.y())), QPoint(a.x(), std::max(a.y(), b.y()) - 1));
        run &= img->rect();
        if (d->st.clip) {
            // The rectangles of a region do not overlap, so each pixel is combined once; a second
            // XOR would undo the first.
            for (const QRect& r : *d->st.clip)
                CombineRect(img, run & r, ink, rop2);
        } else {
            CombineRect(img, run, ink, rop2);
        }
        return true;
    }
    // Only what the line touches is combined: a few pixels a row, not the
    // whole box of a long slanted line.
    QPoint shift = area.topLeft();
    if (QPainter* kept = LayerPainterFor(d, *img, area, true, &shift)) {
        kept->setPen(pen);
        kept->drawLine(from, to);
    } else {
        // Lives only in this block, so it has ended before the layer's pixels are read below.
        QPainter p(&FreeLayer(area.size()));
        Setup(p, d, area.topLeft());
        p.setClipRect(area.translated(-off), Qt::IntersectClip);
        p.setPen(pen);
        p.drawLine(from, to);
    }
    const Planes planes = PlanesOf(img);
    const double slope = a.y() != b.y() ? static_cast<double>(b.x() - a.x()) / (b.y() - a.y()) : 0.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int x0 = area.left(), x1 = area.right();
        if (a.y() != b.y()) {
            // The span the line can reach between the rows above and below, with two pixels to
            // spare. From (0, 0) to (100, 10) the slope is 10, so row 5 gives 40 to 60, widened to
            // 38 to 62. The span must hold all the ink: what lies outside it would stay on the
            // layer and appear in a later figure.
            const double xa = a.x() + (y - 1 - a.y()) * slope, xb = a.x() + (y + 1 - a.y()) * slope;
            x0 = std::max(x0, static_cast<int>(std::floor(std::min(xa, xb))) - 2);
            x1 = std::min(x1, static_cast<int>(std::ceil(std::max(xa, xb))) + 2);
        }
        if (x1 >= x0)
            Combine(planes, y, x0, x1 - x0 + 1, y - shift.y(), x0 - shift.x(), rop2);
    }
    return true;
}

void SetFontOnce(QPainter& p, const RealFont& rf)
{
    // Only the thread's kept painter has its font remembered; a layer or paper painter gets the
    // font on every call. The comparison is by pointer, and the note is dropped whenever the
    // painter ends or its state is restored.
    if (LivePainter* l = t_live; l != nullptr && &p == &l->painter) {
        if (l->font == rf.font)
            return;
        l->font = rf.font;
    }
    p.setFont(*rf.font);
}

void SetTextPen(QPainter& p, COLORREF color)
{
    thread_local COLORREF last KV_GDI_TLS = CLR_INVALID;
    thread_local QPen pen KV_GDI_TLS;
    // The pen is rebuilt only when the colour differs from the last one used on this thread, so a
    // run of texts in one colour shares a single pen.
    if (color != last) {
        pen = QPen(ToQColor(color));
        last = color;
    }
    p.setPen(pen);
}

LOGFONTW CurrentLogFont(DCImpl* d)
{
    if (FontObj* f = SelectedFont(d))
        return f->lf;
    return SystemLogFont();
}

// Takes a snapshot of the device's state along with the call's name and arguments, so a sink can
// interpret the call after the state has moved on.
GdiCall MakeCall(DCImpl* d, const char* name, std::initializer_list<int> args)
{
    GdiCall c;
    c.name = name;
    c.args = args;
    if (PenObj* p = SelectedPen(d)) {
        c.pen = LOGPEN{p->style, {p->width, 0}, p->color};
        c.penStyleEntries = p->entries;
    }
    if (BrushObj* b = SelectedBrush(d))
        c.brush = LOGBRUSH{b->style, b->color, b->hatch};
    c.font = CurrentLogFont(d);
    c.textColor = d->st.textColor;
    c.bkColor = d->st.bkColor;
    c.bkMode = d->st.bkMode;
    c.rop2 = d->st.rop2;
    c.polyFillMode = d->st.polyFillMode;
    c.textAlign = d->st.textAlign;
    c.windowOrg = d->st.windowOrg;
    c.viewportOrg = d->st.viewportOrg;
    c.clipped = d->st.clip != nullptr;
    if (d->st.clip) {
        // In device units, with right and bottom one past the last pixel, as RECT has them. The
        // box says nothing about holes in the clip.
        const QRect b = d->st.clip->boundingRect();
        c.clipBox = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    }
    c.nested = d->depth > 0;
    return c;
}

void Emit(DCImpl* d, GdiCall&& call)
{
    if (d->sink)
        d->sink->Call(call);
}

}  // namespace kvgdi

using namespace kvgdi;

// ---------------------------------------------------------------- devices

namespace {

bool EndsWithPdf(const QString& s) { return s.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive); }

// A PDF is written as "<target>.part-<pid>" and renamed over its target
// when finished. A process killed before that leaves its part behind, and
// once the process is gone nobody will finish or remove it: the next PDF
// written into the same folder does.
void RemoveDeadPdfParts(const QString& output)
{
    const QDir folder = QFileInfo(output).absoluteDir();
    const QString mark = QStringLiteral(".part-");
    const qint64 self = static_cast<qint64>(::getpid());
    for (const QString& name : folder.entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden)) {
        // "plan.pdf.part-1234" splits into "plan.pdf" and "1234". The last mark counts, so a
        // target whose own name contains ".part-" is still read rightly, and files whose first
        // part is not a PDF name are left alone.
        const qsizetype at = name.lastIndexOf(mark);
        if (at <= 0 || !EndsWithPdf(name.left(at)))
            continue;
        const QString digits = name.mid(at + mark.size());
        // Nine digits at most, since 999999999 still fits a 32-bit process number.
        if (digits.isEmpty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        const qint64 pid = digits.toLongLong();
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves that
        // it is gone; a process of another user fails with a different error and keeps its file.
        // This process's own parts may belong to another device still at work.
        if (pid <= 0 || pid == self || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        QFile::remove(folder.filePath(name));
    }
}

// A size given in full beats the paper number, and A4 serves when neither is usable. Sizes are in
// tenths of a millimetre: width 2100 and length 2970 make 210 x 297 mm.
QPageSize PaperOf(const DEVMODEW* dm)
{
    if (dm != nullptr) {
        if ((dm->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) == (DM_PAPERLENGTH | DM_PAPERWIDTH) &&
            dm->dmPaperLength > 0 && dm->dmPaperWidth > 0)
            return QPageSize(QSizeF(dm->dmPaperWidth / 10.0, dm->dmPaperLength / 10.0), QPageSize::Millimeter);
        SIZE size{};
        if ((dm->dmFields & DM_PAPERSIZE) && KvPaperSizeOf(dm->dmPaperSize, &size, dm))
            return QPageSize(QSizeF(size.cx / 10.0, size.cy / 10.0), QPageSize::Millimeter, QString(),
                             QPageSize::FuzzyMatch);
    }
    return QPageSize(QPageSize::A4);
}

// The paper keeps its upright size and the layout turns it. Without a DEVMODE this is A4 upright;
// the margins are zero, so the page is the whole sheet.
QPageLayout LayoutOf(const DEVMODEW* dm)
{
    const bool landscape = dm != nullptr && (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE;
    return QPageLayout(PaperOf(dm), landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void NoteLayout(DCImpl* d, const QPageLayout& layout)
{
    if (d->pdf)
        d->size = CSize(d->pdf->width(), d->pdf->height());
    else if (d->printer)
        d->size = CSize(d->printer->width(), d->printer->height());
    // The layout's full rectangle is already turned for landscape: A4 gives 297 x 210 there.
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    d->widthMM = mm.width();
    d->heightMM = mm.height();
}

HDC CreatePrinterDc(const QString& device, const QString& output, const DEVMODEW* dm)
{
    auto d = std::make_unique<DCImpl>();
    d->kind = DevKind::Printer;
    d->technology = DT_RASPRINTER;
    int dpi = 600;
    if (dm != nullptr && (dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality > 0)
        dpi = dm->dmPrintQuality;
    // Checked after the print quality, so it wins: quality 300 with a Y resolution of 1200 gives
    // 1200. Quality values below zero name a level, not dots per inch, and leave the 600.
    if (dm != nullptr && (dm->dmFields & DM_YRESOLUTION) && dm->dmYResolution > 0)
        dpi = dm->dmYResolution;
    const QPageLayout layout = LayoutOf(dm);
    if (device.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0 || EndsWithPdf(output)) {
        // A PDF must have a file to go to; there is no file dialog at this level.
        if (output.isEmpty())
            return nullptr;
        d->targetPath = output.toStdU16String();
        RemoveDeadPdfParts(output);
        // Written beside the target and renamed over it by EndDoc.
        d->tempPath = (output + QStringLiteral(".part-%1").arg(getpid())).toStdU16String();
        d->pdf = std::make_unique<QPdfWriter>(Q(d->tempPath));
        d->pdf->setResolution(dpi);
        d->pdf->setPageLayout(layout);
        d->pdf->setCreator(QStringLiteral("KorvaneG"));
        d->dpi = dpi;
        d->size = CSize(d->pdf->width(), d->pdf->height());
    } else {
        // An empty name takes the default printer, while a name the system does not know fails
        // below.
        if (!QPrinterInfo::printerInfo(device).isNull() || device.isEmpty()) {
            d->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (!device.isEmpty())
                d->printer->setPrinterName(device);
            d->printer->setPageLayout(layout);
            // Coordinates start at the corner of the sheet, not of the printable area, which
            // agrees with the zero physical offsets in GetDeviceCaps.
            d->printer->setFullPage(true);
            if (dm != nullptr && (dm->dmFields & DM_COPIES) && dm->dmCopies > 0)
                d->printer->setCopyCount(dm->dmCopies);
            if (dm != nullptr && (dm->dmFields & DM_COLLATE))
                d->printer->setCollateCopies(dm->dmCollate == DMCOLLATE_TRUE);
            if (!output.isEmpty())
                d->printer->setOutputFileName(output);
            if (!d->printer->isValid())
                return nullptr;
            // A real printer states its own resolution; the value worked out above is used for a
            // PDF only.
            d->dpi = d->printer->resolution();
            d->size = CSize(d->printer->width(), d->printer->height());
        } else {
            return nullptr;  // no such printer
        }
    }
    NoteLayout(d.get(), layout);
    return RegisterDc(std::move(d));
}

}  // namespace

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* initData)
{
    // RegisterDc does this as well, but CreatePrinterDc makes its printer objects before it gets
    // there.
    EnsureGuiApplication();
    const QString drv = ToQString(driver, -1);
    const QString dev = ToQString(device, -1);
    if (drv.compare(QStringLiteral("DISPLAY"), Qt::CaseInsensitive) == 0 ||
        dev.compare(QStringLiteral("DISPLAY"), Qt::CaseInsensitive) == 0) {
        // This device has no image and no painter, so it serves for state and measuring;
        // BeginPaintOn refuses it.
        auto d = std::make_unique<DCImpl>();
        d->kind = DevKind::Display;
        return RegisterDc(std::move(d));
    }
    return CreatePrinterDc(dev, ToQString(output, -1), initData);
}

HDC CreateCompatibleDC(HDC dc)
{
    DCImpl* src = Dc(dc);
    // A null handle is allowed and gives a plain memory device; a handle that is not null but
    // unknown is an error.
    if (dc != nullptr && src == nullptr)
        return nullptr;
    auto d = std::make_unique<DCImpl>();
    d->kind = DevKind::Memory;
    // Taking the printer's resolution lets a memory device answer GetDeviceCaps with the same dots
    // per inch as the printer.
    if (src != nullptr && src->kind == DevKind::Printer) {
        d->dpi = src->dpi;
        d->technology = DT_RASPRINTER;
    }
    HBITMAP mono = CreateBitmap(1, 1, 1, 1, nullptr);
    HDC h = RegisterDc(std::move(d));
    DCImpl* made = Dc(h);
    // Held apart from the selection, so the first bitmap lives on while another is selected and
    // can be selected back by the handle SelectObject returned.
    made->defaultBitmap.Set(mono);
    made->st.bitmap.Set(mono);
    Bitmap(mono)->selectedIn = h;
    DeleteObject(mono);  // freed with the device
    return h;
}

BOOL DeleteDC(HDC dc) { return DestroyDc(dc); }

// Removes only the part files; the devices stay registered and targets already renamed are not
// touched.
void KvDiscardUnfinishedPrintFiles()
{
    DcTable& t = T();
    std::lock_guard<std::recursive_mutex> lock(t.m);
    for (const auto& [h, d] : t.dcs) {
        if (d && d->pdf && !d->tempPath.empty())
            QFile::remove(Q(d->tempPath));
    }
}

// Like the handle functions after it, goes through CDC::FromHandle: if a CDC is attached to the
// handle, that object does the work, so its attribute device is kept in step too. An unknown
// handle gives the failure value.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr ? c->SelectObject(obj) : nullptr;
}

int GetDeviceCaps(HDC dc, int index)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr ? c->GetDeviceCaps(index) : 0;
}

int SaveDC(HDC dc)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr ? c->SaveDC() : 0;
}
BOOL RestoreDC(HDC dc, int saved)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr && c->RestoreDC(saved);
}
int SetROP2(HDC dc, int rop2)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr ? c->SetROP2(rop2) : 0;
}
int GetROP2(HDC dc)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr ? c->GetROP2() : 0;
}
COLORREF SetTextColor(HDC dc, COLORREF color)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr ? c->SetTextColor(color) : CLR_INVALID;
}
COLORREF SetBkColor(HDC dc, COLORREF color)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr ? c->SetBkColor(color) : CLR_INVALID;
}
int SetBkMode(HDC dc, int mode)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr ? c->SetBkMode(mode) : 0;
}

// ---------------------------------------------------------------- CDC

CDC::~CDC()
{
    // Only a device made by this object's CreateDC or CreateCompatibleDC is destroyed with it. One
    // that was merely attached is let go and stays alive.
    if (m_hDC != nullptr && m_owned)
        DeleteDC();
    else
        Detach();
}

CDC* CDC::FromHandle(HDC h)
{
    if (Dc(h) == nullptr)
        return nullptr;
    DcTable& t = T();
    std::lock_guard<std::recursive_mutex> lock(t.m);
    // An attached object comes before a wrapper. A wrapper is made once and returned again until
    // DeleteTempMap runs or the device is destroyed, so callers must not keep the pointer beyond
    // that.
    auto p = t.permanent.find(h);
    if (p != t.permanent.end())
        return p->second;
    auto w = t.temporary.find(h);
    if (w != t.temporary.end())
        return w->second.get();
    auto c = std::make_unique<CDC>();
    // Set directly and not through Attach, which would enter the wrapper among the permanent
    // objects.
    c->m_hDC = h;
    c->m_hAttribDC = h;
    CDC* raw = c.get();
    t.temporary[h] = std::move(c);
    return raw;
}

void CDC::DeleteTempMap()
{
    DcTable& t = T();
    std::lock_guard<std::recursive_mutex> lock(t.m);
    // Clearing the handles first leaves the destructors nothing to detach. The devices themselves
    // stay registered, and the next FromHandle makes a new wrapper.
    for (auto& [h, c] : t.temporary) {
        c->m_hDC = nullptr;
        c->m_hAttribDC = nullptr;
    }
    t.temporary.clear();
}

BOOL CDC::Attach(HDC h)
{
    // An object holds one device at a time, so it must detach before it can take another.
    // Attaching does not take ownership: m_owned stays false unless CreateDC or CreateCompatibleDC
    // sets it.
    if (m_hDC != nullptr || Dc(h) == nullptr)
        return FALSE;
    m_hDC = h;
    m_hAttribDC = h;
    std::lock_guard<std::recursive_mutex> lock(T().m);
    T().permanent[h] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (h != nullptr) {
        std::lock_guard<std::recursive_mutex> lock(T().m);
        auto it = T().permanent.find(h);
        // Another CDC may have been attached to the same handle since; its entry must stay.
        if (it != T().permanent.end() && it->second == this)
            T().permanent.erase(it);
    }
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    // From here on the caller who receives the handle has to destroy the device.
    m_owned = false;
    return h;
}

BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* initData)
{
    if (m_hDC != nullptr)
        return FALSE;
    HDC h = ::CreateDCW(driver, device, output, static_cast<const DEVMODEW*>(initData));
    if (h == nullptr)
        return FALSE;
    Attach(h);
    // Set only after the handle is in place; it makes the destructor delete the device.
    m_owned = true;
    return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    if (m_hDC != nullptr)
        return FALSE;
    HDC h = ::CreateCompatibleDC(dc != nullptr ? dc->m_hDC : nullptr);
    if (h == nullptr)
        return FALSE;
    Attach(h);
    m_owned = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    // Detached first, so the object no longer names the device while it is being destroyed and can
    // be used for a new one.
    HDC h = Detach();
    return DestroyDc(h);
}

int CDC::SaveDC()
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return 0;
    // Copies the whole state, including its hold on the selected objects and a share of the clip
    // region. The result is the level, counted from 1, that RestoreDC takes.
    d->saved.push_back(d->st);
    return static_cast<int>(d->saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || saved == 0)
        return FALSE;
    const int n = static_cast<int>(d->saved.size());
    // With three states saved, -1 gives 3 + 1 - 1 = 3, the latest, and -3 gives 1. Restoring level
    // 2 drops levels 2 and 3, so level 1 is then the latest.
    const int level = saved < 0 ? n + 1 + saved : saved;
    if (level < 1 || level > n)
        return FALSE;
    HGDIOBJ oldBitmap = d->st.bitmap.get();
    d->st = d->saved[static_cast<size_t>(level - 1)];
    d->saved.resize(static_cast<size_t>(level - 1));
    // The marks must follow the exchange: the bitmap that leaves becomes free for other devices,
    // and the one that returns is taken again.
    if (oldBitmap != d->st.bitmap.get()) {
        if (BitmapObj* b = Bitmap(oldBitmap))
            b->selectedIn = nullptr;
        if (BitmapObj* b = SelectedBitmap(d))
            b->selectedIn = m_hDC;
    }
    return TRUE;
}

int CDC::GetDeviceCaps(int index) const
{
    // Where an attribute device is set, it answers in place of the one drawn on.
    DCImpl* d = Dc(m_hAttribDC != nullptr ? m_hAttribDC : m_hDC);
    if (d == nullptr)
        return 0;
    const bool mono = d->kind == DevKind::Memory && SelectedBitmap(d) != nullptr &&
                      SelectedBitmap(d)->bitsPixel == 1;
    switch (index) {
    case TECHNOLOGY: return d->technology;
    case HORZRES: return d->size.cx;
    case VERTRES: return d->size.cy;
    // Millimetres are kept as fractions and rounded only here: 215.9 is reported as 216.
    case HORZSIZE: return static_cast<int>(std::lround(d->widthMM));
    case VERTSIZE: return static_cast<int>(std::lround(d->heightMM));
    case LOGPIXELSX:
    case LOGPIXELSY: return d->dpi;
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    // The page is laid out without margins, so the sheet and the drawing area are the same size
    // and the offsets below are 0.
    case PHYSICALWIDTH: return d->kind == DevKind::Printer ? d->size.cx : 0;
    case PHYSICALHEIGHT: return d->kind == DevKind::Printer ? d->size.cy : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    default: return 0;
    }
}

// ---------------------------------------------------------------- objects

HGDIOBJ CDC::SelectObject(HGDIOBJ obj)
{
    DCImpl* d = Dc(m_hDC);
    std::uint64_t seen = 0;
    GdiObj* o = Lookup(obj, &seen);
    if (d == nullptr || o == nullptr)
        return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        old = d->st.pen.get();
        d->st.pen.Set(obj, o, seen);
        break;
    case OBJ_BRUSH:
        old = d->st.brush.get();
        d->st.brush.Set(obj, o, seen);
        break;
    case OBJ_FONT:
        old = d->st.font.get();
        d->st.font.Set(obj, o, seen);
        break;
    case OBJ_BITMAP: {
        // Only a memory device draws on a bitmap; any other keeps its state and returns null.
        if (d->kind != DevKind::Memory)
            return nullptr;
        auto* b = static_cast<BitmapObj*>(o);
        if (b->selectedIn != nullptr && b->selectedIn != m_hDC)
            return nullptr;  // a bitmap is in one device at a time
        old = d->st.bitmap.get();
        if (BitmapObj* ob = Bitmap(old))
            ob->selectedIn = nullptr;
        // Set after the old bitmap is let go. When the bitmap already selected is selected again,
        // the other order would leave it marked as free.
        b->selectedIn = m_hDC;
        d->st.bitmap.Set(obj);
        break;
    }
    case OBJ_REGION: {
        // A region becomes the clip and is not held as a selected object, so the result is the
        // kind of region, not a former handle.
        CRgn* r = CRgn::FromHandle(reinterpret_cast<HRGN>(obj));
        return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(SelectClipRgn(r)));
    }
    default: return nullptr;
    }
    // The metafile device measures with its reference device: keep fonts in step.
    if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC && o->type == OBJ_FONT) {
        if (DCImpl* a = Dc(m_hAttribDC))
            a->st.font.Set(obj);
    }
    return old;
}

CPen* CDC::SelectObject(CPen* pen)
{
    // As in the other overloads for objects, null selects nothing and returns null. The result
    // stands for the object selected before, for the caller to select back.
    return pen != nullptr ? CPen::FromHandle(reinterpret_cast<HPEN>(SelectObject(pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush != nullptr ? CBrush::FromHandle(reinterpret_cast<HBRUSH>(SelectObject(brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font)
{
    return font != nullptr ? CFont::FromHandle(reinterpret_cast<HFONT>(SelectObject(font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap != nullptr ? CBitmap::FromHandle(reinterpret_cast<HBITMAP>(SelectObject(bitmap->m_hObject)))
                             : nullptr;
}
int CDC::SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }
CGdiObject* CDC::SelectObject(CGdiObject* obj)
{
    return obj != nullptr ? CGdiObject::FromHandle(SelectObject(obj->m_hObject)) : nullptr;
}
CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ h = GetStockObject(index);
    return h != nullptr ? CGdiObject::FromHandle(SelectObject(h)) : nullptr;
}

CPen* CDC::GetCurrentPen() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? CPen::FromHandle(reinterpret_cast<HPEN>(d->st.pen.get())) : nullptr;
}
CBrush* CDC::GetCurrentBrush() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? CBrush::FromHandle(reinterpret_cast<HBRUSH>(d->st.brush.get())) : nullptr;
}
CFont* CDC::GetCurrentFont() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? CFont::FromHandle(reinterpret_cast<HFONT>(d->st.font.get())) : nullptr;
}
CBitmap* CDC::GetCurrentBitmap() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? CBitmap::FromHandle(reinterpret_cast<HBITMAP>(d->st.bitmap.get())) : nullptr;
}

CBrush* CDC::GetHalftoneBrush()
{
    // Made on the first call and kept for the life of the program; all callers share it, so none
    // may delete it.
    static CBrush* brush = [] {
        auto* b = new CBrush();
        b->Attach(CreateHalftoneBrush());
        return b;
    }();
    return brush;
}

// ---------------------------------------------------------------- attributes

#define KV_DC_ATTR(Type, SetName, GetName, field, fail)                                                         \
    Type CDC::SetName(Type value)                                                                               \
    {                                                                                                           \
        DCImpl* d = Dc(m_hDC);                                                                                  \
        if (d == nullptr)                                                                                       \
            return fail;                                                                                        \
        const Type old = d->st.field;                                                                           \
        d->st.field = value;                                                                                    \
        if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC)                                                     \
            if (DCImpl* a = Dc(m_hAttribDC))                                                                    \
                a->st.field = value;                                                                            \
        return old;                                                                                             \
    }                                                                                                           \
    Type CDC::GetName() const                                                                                   \
    {                                                                                                           \
        DCImpl* d = Dc(m_hDC);                                                                                  \
        return d != nullptr ? d->st.field : fail;                                                               \
    }

// Each line makes a setter and a getter. The setter returns the old value, or the last argument
// when there is no device, and gives the attribute device the same value. Values are not checked,
// unlike in the setters written out below.
KV_DC_ATTR(COLORREF, SetTextColor, GetTextColor, textColor, CLR_INVALID)
KV_DC_ATTR(COLORREF, SetBkColor, GetBkColor, bkColor, CLR_INVALID)
KV_DC_ATTR(UINT, SetTextAlign, GetTextAlign, textAlign, GDI_ERROR)
KV_DC_ATTR(int, SetStretchBltMode, GetStretchBltMode, stretchMode, 0)
#undef KV_DC_ATTR

int CDC::SetBkMode(int mode)
{
    DCImpl* d = Dc(m_hDC);
    // An unknown mode changes nothing and returns 0, which is not a valid mode and so marks the
    // failure.
    if (d == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int old = d->st.bkMode;
    d->st.bkMode = mode;
    return old;
}
int CDC::GetBkMode() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? d->st.bkMode : 0;
}

int CDC::SetROP2(int rop2)
{
    DCImpl* d = Dc(m_hDC);
    // The operations are numbered from R2_BLACK, 1, to R2_WHITE, 16, which leaves 0 to mean
    // failure.
    if (d == nullptr || rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    const int old = d->st.rop2;
    d->st.rop2 = rop2;
    return old;
}
int CDC::GetROP2() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? d->st.rop2 : 0;
}

int CDC::SetPolyFillMode(int mode)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || (mode != ALTERNATE && mode != WINDING))
        return 0;
    const int old = d->st.polyFillMode;
    d->st.polyFillMode = mode;
    return old;
}
int CDC::GetPolyFillMode() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? d->st.polyFillMode : 0;
}

int CDC::SetArcDirection(int direction)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE))
        return 0;
    const int old = d->st.arcDirection;
    d->st.arcDirection = direction;
    return old;
}
int CDC::GetArcDirection() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? d->st.arcDirection : 0;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return CPoint();
    // A missing device answers (0, 0) too, so the result alone does not tell failure from an
    // origin at zero.
    const CPoint old = d->st.brushOrg;
    d->st.brushOrg = CPoint(x, y);
    return old;
}
CPoint CDC::GetBrushOrg() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? d->st.brushOrg : CPoint();
}

// Only MM_TEXT, one unit to one pixel, is accepted. The conversions rely on this: they shift by
// Offset and never scale.
int CDC::SetMapMode(int mode)
{
    return Dc(m_hDC) != nullptr && mode == MM_TEXT ? MM_TEXT : 0;
}

namespace {

template <class F>
CPoint ChangeOrigin(HDC dc, HDC attrib, F change)
{
    DCImpl* d = Dc(dc);
    if (d == nullptr)
        return CPoint();
    // The change is made on each device from its own state, so an offset moves each from where it
    // stood. Only the old origin of the drawing device is returned.
    const CPoint old = change(d->st);
    if (attrib != nullptr && attrib != dc)
        if (DCImpl* a = Dc(attrib))
            change(a->st);
    return old;
}

}  // namespace

CPoint CDC::SetWindowOrg(int x, int y)
{
    return ChangeOrigin(m_hDC, m_hAttribDC, [&](DCState& s) {
        const CPoint o = s.windowOrg;
        s.windowOrg = CPoint(x, y);
        return o;
    });
}
CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    // Offset subtracts the window origin, so a dx of 10 moves later drawing ten pixels to the
    // left.
    return ChangeOrigin(m_hDC, m_hAttribDC, [&](DCState& s) {
        const CPoint o = s.windowOrg;
        s.windowOrg.Offset(dx, dy);
        return o;
    });
}
CPoint CDC::GetWindowOrg() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? d->st.windowOrg : CPoint();
}
CPoint CDC::SetViewportOrg(int x, int y)
{
    return ChangeOrigin(m_hDC, m_hAttribDC, [&](DCState& s) {
        const CPoint o = s.viewportOrg;
        s.viewportOrg = CPoint(x, y);
        return o;
    });
}
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    // The viewport origin is added, so here a dx of 10 moves later drawing ten pixels to the
    // right.
    return ChangeOrigin(m_hDC, m_hAttribDC, [&](DCState& s) {
        const CPoint o = s.viewportOrg;
        s.viewportOrg.Offset(dx, dy);
        return o;
    });
}
CPoint CDC::GetViewportOrg() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? d->st.viewportOrg : CPoint();
}

void CDC::DPtoLP(LPPOINT points, int count) const
{
    DCImpl* d = Dc(m_hAttribDC != nullptr ? m_hAttribDC : m_hDC);
    if (d == nullptr || points == nullptr)
        return;
    // The reverse of LPtoDP: with an offset of (7, 15), device pixel (8, 16) becomes logical (1,
    // 1). The points are changed in place.
    const QPoint off = Offset(d);
    for (int i = 0; i < count; ++i) {
        points[i].x -= off.x();
        points[i].y -= off.y();
    }
}
// A RECT is laid out as two points, left and top followed by right and bottom, so converting two
// points moves both corners.
void CDC::DPtoLP(LPRECT r) const { DPtoLP(reinterpret_cast<LPPOINT>(r), 2); }
void CDC::LPtoDP(LPPOINT points, int count) const
{
    DCImpl* d = Dc(m_hAttribDC != nullptr ? m_hAttribDC : m_hDC);
    if (d == nullptr || points == nullptr)
        return;
    const QPoint off = Offset(d);
    for (int i = 0; i < count; ++i) {
        points[i].x += off.x();
        points[i].y += off.y();
    }
}
void CDC::LPtoDP(LPRECT r) const { LPtoDP(reinterpret_cast<LPPOINT>(r), 2); }

// ---------------------------------------------------------------- clipping

namespace {

// Saved states may share the old region, so a new clip is a new region.
int SetClip(DCImpl* d, const QRegion& clip)
{
    // A null pointer means no clip at all, while an empty region is still a clip and hides
    // everything; the two must not be confused.
    d->st.clip = std::make_shared<const QRegion>(clip);
    return RegionKind(clip);
}

}  // namespace

int CDC::SelectClipRgn(CRgn* rgn) { return SelectClipRgn(rgn, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* rgn, int mode)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return ERROR;
    // A null object and one without a region are treated alike: with RGN_COPY they lift the clip,
    // with any other mode they are an error.
    RgnObj* r = rgn != nullptr ? Rgn(rgn->m_hObject) : nullptr;
    if (r == nullptr) {
        if (mode != RGN_COPY)
            return ERROR;
        d->st.clip.reset();
        return SIMPLEREGION;
    }
    // Without a clip the whole device is the starting point, so RGN_DIFF on a new device leaves
    // everything but the given region.
    const QRegion cur = d->st.clip ? *d->st.clip : QRegion(DeviceRect(d));
    QRegion clip;
    switch (mode) {
    // The region is copied, so the caller may change or delete his own afterwards. It is taken in
    // device units, with no shift by the origin.
    case RGN_COPY: clip = *r->rgn; break;
    case RGN_AND: clip = cur.intersected(*r->rgn); break;
    case RGN_OR: clip = cur.united(*r->rgn); break;
    case RGN_XOR: clip = cur.xored(*r->rgn); break;
    case RGN_DIFF: clip = cur.subtracted(*r->rgn); break;
    default: return ERROR;
    }
    return SetClip(d, clip);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return ERROR;
    const QRegion cur = d->st.clip ? *d->st.clip : QRegion(DeviceRect(d));
    // The rectangle is logical and the clip is in device units: with an offset of (7, 15), a
    // corner at (0, 0) cuts at pixel (7, 15). Moving the origin later does not move the clip.
    return SetClip(d, cur.intersected(NormalRect(left, top, right, bottom).translated(Offset(d))));
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return ERROR;
    const QRegion cur = d->st.clip ? *d->st.clip : QRegion(DeviceRect(d));
    return SetClip(d, cur.subtracted(NormalRect(left, top, right, bottom).translated(Offset(d))));
}

int CDC::OffsetClipRgn(int dx, int dy)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return ERROR;
    // With no clip there is nothing to move, and the device's own edges stay where they are.
    if (!d->st.clip)
        return SIMPLEREGION;
    return SetClip(d, d->st.clip->translated(dx, dy));
}

int CDC::GetClipBox(LPRECT r) const
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || r == nullptr)
        return ERROR;
    if (!d->st.clip) {
        // The device's rectangle alone: asked per entity by the renderer's
        // view test, so no region is made for it.
        const QRect dev = DeviceRect(d);
        if (dev.isEmpty()) {
            *r = RECT{0, 0, 0, 0};
            return NULLREGION;
        }
        // The box is given in logical units: a device of 800 x 600 with viewport origin (100, 50)
        // answers (-100, -50) to (700, 550).
        const QRect b = dev.translated(-Offset(d));
        *r = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
        return SIMPLEREGION;
    }
    // A clip may reach beyond the device, so it is cut to the device before it is measured.
    QRegion vis = QRegion(DeviceRect(d));
    if (d->st.clip)
        vis = vis.intersected(*d->st.clip);
    const QRect b = vis.boundingRect().translated(-Offset(d));
    // The bounds of an empty region were shifted by the origin as well, so zeros are written
    // instead of a stray corner.
    if (vis.isEmpty())
        *r = RECT{0, 0, 0, 0};
    else
        *r = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return RegionKind(vis);
}

BOOL CDC::RectVisible(LPCRECT r) const
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || r == nullptr)
        return FALSE;
    const QRect dev = NormalRect(r->left, r->top, r->right, r->bottom).translated(Offset(d));
    if (!d->st.clip) {
        // As the region of the device's rectangle answers, without making it.
        const QRect device = DeviceRect(d);
        return !device.isEmpty() && !dev.isNull() && device.intersects(dev.normalized());
    }
    QRegion vis = QRegion(DeviceRect(d));
    if (d->st.clip)
        vis = vis.intersected(*d->st.clip);
    // Tested against the region and not its bounding box, so a rectangle lying wholly in a part
    // cut out by ExcludeClipRect is not visible.
    return vis.intersects(dev);
}

BOOL CDC::PtVisible(int x, int y) const
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return FALSE;
    const QPoint p = QPoint(x, y) + Offset(d);
    // The last column and row are inside and the next are not: on a device 800 wide, device x 799
    // can be visible and 800 cannot.
    return DeviceRect(d).contains(p) && (!d->st.clip || d->st.clip->contains(p));
}

// ---------------------------------------------------------------- printing

namespace {

// Works on the finished part file: EndDoc calls it after the painter has written the end of the
// PDF and before the rename, so the target only ever gets the mended file. False makes EndDoc drop
// the document.
bool MendTextLayer(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    // A shared copy that lets the code see whether anything was mended; a PDF that needs no change
    // is not written again.
    const QByteArray before = bytes;
    KvMendPdfToUnicode(bytes);
    if (bytes == before)
        return true;
    // Written beside and renamed over: a failure leaves the PDF as it was.
    return KvWriteFileAtomic(path.toStdString(), bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

int CDC::StartDoc(LPCTSTR docName)
{
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = docName;
    return StartDoc(&di);
}

int CDC::StartDoc(const DOCINFOW* info)
{
    DCImpl* d = Dc(m_hDC);
    // One document at a time: a second StartDoc before EndDoc or AbortDoc is refused.
    if (d == nullptr || d->kind != DevKind::Printer || d->inDoc)
        return SP_ERROR;
    QPaintDevice* dev = d->pdf ? static_cast<QPaintDevice*>(d->pdf.get()) : static_cast<QPaintDevice*>(d->printer.get());
    if (info != nullptr && info->lpszDocName != nullptr) {
        if (d->pdf)
            d->pdf->setTitle(ToQString(info->lpszDocName, -1));
        else
            d->printer->setDocName(ToQString(info->lpszDocName, -1));
    }
    d->painter = std::make_unique<QPainter>();
    // A new painter has neither clip nor origin, so what was noted about the last one must not be
    // believed.
    d->paper = DCImpl::PaperState();
    if (!d->painter->begin(dev)) {
        d->painter.reset();
        return SP_ERROR;
    }
    d->inDoc = true;
    d->pages = 0;
    return 1;
}

int CDC::StartPage()
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || !d->inDoc || d->inPage)
        return SP_ERROR;
    // Makes the first figure of the page set clip and origin again instead of relying on the page
    // before.
    d->paper.valid = false;
    // Beginning the painter in StartDoc already opened the first page, so a new one is asked for
    // only from the second on. If that fails, the device stays between pages.
    if (d->pages > 0) {
        const bool ok = d->pdf ? d->pdf->newPage() : d->printer->newPage();
        if (!ok)
            return SP_ERROR;
    }
    d->inPage = true;
    ++d->pages;
    return 1;
}

int CDC::EndPage()
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || !d->inPage)
        return SP_ERROR;
    // Nothing is sent out here; the next StartPage or EndDoc closes the page. Until then
    // BeginPaintOn finds no page and refuses to draw.
    d->inPage = false;
    return 1;
}

int CDC::EndDoc()
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || !d->inDoc)
        return SP_ERROR;
    // Cleared first, so whichever way the steps below fail, the document is over and a new
    // StartDoc is possible.
    d->inPage = false;
    d->inDoc = false;
    const bool ok = d->painter->end();
    d->painter.reset();
    if (!d->pdf)
        return ok ? 1 : SP_ERROR;
    if (!ok) {
        QFile::remove(Q(d->tempPath));
        return SP_ERROR;
    }
    // The steps have a fixed order: end the painter so that the file is complete, mend it, then
    // rename it. A failure at any of them removes the part and leaves an older file at the target
    // untouched.
    if (!MendTextLayer(Q(d->tempPath))) {
        QFile::remove(Q(d->tempPath));
        return SP_ERROR;
    }
    std::error_code ec;
    // The part lies in the target's folder, so the rename replaces an existing target in one step
    // and nobody sees half a PDF.
    std::filesystem::rename(Q(d->tempPath).toStdString(), Q(d->targetPath).toStdString(), ec);
    if (ec) {
        QFile::remove(Q(d->tempPath));
        return SP_ERROR;
    }
    // A second document on the same device starts a fresh file.
    const QPageLayout layout = d->pdf->pageLayout();
    // This assignment destroys the writer that held the layout, which is why it was read out
    // before.
    d->pdf = std::make_unique<QPdfWriter>(Q(d->tempPath));
    d->pdf->setResolution(d->dpi);
    d->pdf->setPageLayout(layout);
    return 1;
}

HDC ResetDCW(HDC dc, const DEVMODEW* dm)
{
    DCImpl* d = Dc(dc);
    // Between pages only: the page being drawn keeps its paper.
    if (d == nullptr || d->kind != DevKind::Printer || dm == nullptr || d->inPage)
        return nullptr;
    // A preview never gets this far: it counts as always in a page.
    const QPageLayout layout = LayoutOf(dm);
    if (d->pdf && d->inDoc && d->pages == 0) {
        // The writer made the first page with the old paper at the start of
        // the document; nothing is on it yet, so start the file afresh.
        const QString title = d->pdf->title();
        // The painter must end while its writer still exists; the next line destroys that writer.
        // The title was read from it first for the same reason.
        d->painter->end();
        d->pdf = std::make_unique<QPdfWriter>(Q(d->tempPath));
        d->pdf->setResolution(d->dpi);
        d->pdf->setPageLayout(layout);
        d->pdf->setCreator(QStringLiteral("KorvaneG"));
        d->pdf->setTitle(title);
        d->painter = std::make_unique<QPainter>();
        d->paper = DCImpl::PaperState();
        if (!d->painter->begin(d->pdf.get())) {
            d->painter.reset();
            // With no painter left the document cannot go on, so it is closed here and the caller
            // has to call StartDoc again.
            d->inDoc = false;
            QFile::remove(Q(d->tempPath));
            return nullptr;
        }
    } else if (d->pdf) {
        if (!d->pdf->setPageLayout(layout))
            return nullptr;
    } else if (d->printer) {
        if (!d->printer->setPageLayout(layout))
            return nullptr;
        // Copies and collation hold for a whole print job, so they are taken only while no
        // document is open; the paper may change between pages.
        if ((dm->dmFields & DM_COPIES) && dm->dmCopies > 0 && !d->inDoc)
            d->printer->setCopyCount(dm->dmCopies);
        if ((dm->dmFields & DM_COLLATE) && !d->inDoc)
            d->printer->setCollateCopies(dm->dmCollate == DMCOLLATE_TRUE);
    }
    // The new paper has a different size, and GetDeviceCaps and the clip functions answer from the
    // numbers noted here.
    NoteLayout(d, layout);
    return dc;
}

BOOL CDC::ResetDC(const DEVMODEW* dm) { return ::ResetDCW(m_hDC, dm) != nullptr; }

HDC KvCreatePreviewDC(HDC printer, double scale)
{
    DCImpl* src = Dc(printer);
    // Written as a negated comparison so that a scale that is not a number is refused as well as
    // zero and below.
    if (src == nullptr || src->kind != DevKind::Printer || !(scale > 0.0) || scale > 1.0)
        return nullptr;
    // A page of 4960 x 7016 pixels at a scale of 0.1 makes a picture of 496 x 702. At least one
    // pixel a side remains, since an image without area cannot be painted on.
    const int w = std::max(1, static_cast<int>(std::lround(src->size.cx * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(src->size.cy * scale)));
    auto d = std::make_unique<DCImpl>();
    // Answers as the printer does, so a view lays its page out the same way.
    d->kind = DevKind::Printer;
    d->technology = src->technology;
    d->dpi = src->dpi;
    // The full size of the printer and not that of the picture: drawing is in printer pixels, and
    // Setup shrinks it by previewScale.
    d->size = src->size;
    d->widthMM = src->widthMM;
    d->heightMM = src->heightMM;
    d->previewScale = scale;
    d->preview = std::make_unique<QImage>(w, h, QImage::Format_RGB32);
    // A new image holds undefined pixels, so the paper has to be made white first.
    d->preview->fill(0xFFFFFFFFu);
    d->painter = std::make_unique<QPainter>();
    if (!d->painter->begin(d->preview.get()))
        return nullptr;
    // Always on a page: the preview has no document to start.
    d->inPage = true;
    return RegisterDc(std::move(d));
}

BOOL KvPreviewClearPage(HDC preview)
{
    DCImpl* d = Dc(preview);
    if (d == nullptr || !d->preview)
        return FALSE;
    // The fill is in the picture's own pixels and must reach all of it, so scale, origin and clip
    // are put aside for it and restored afterwards.
    d->painter->save();
    d->painter->resetTransform();
    d->painter->setClipping(false);
    d->painter->fillRect(d->preview->rect(), Qt::white);
    d->painter->restore();
    return TRUE;
}

SIZE KvPreviewPageSize(HDC preview)
{
    DCImpl* d = Dc(preview);
    if (d == nullptr || !d->preview)
        return SIZE{0, 0};
    // In pixels of the shrunken picture, unlike HORZRES and VERTRES, which give the printer's
    // size.
    return SIZE{d->preview->width(), d->preview->height()};
}

BOOL KvPreviewDrawPage(HDC preview, HDC target, int x, int y, int cx, int cy)
{
    DCImpl* d = Dc(preview);
    DCImpl* t = Dc(target);
    if (d == nullptr || !d->preview || t == nullptr || cx <= 0 || cy <= 0)
        return FALSE;
    // What was painted so far reaches the picture before it is copied.
    d->painter->end();
    const QImage page = *d->preview;
    // The copy shares its pixels with the picture until one of them is written, so it stays as it
    // was. Beginning anew loses nothing, because BeginPaintOn sets up a preview's painter for
    // every figure.
    d->painter->begin(d->preview.get());
    PaintScope scope;
    bool ok = false;
    const QRect dest(x, y, cx, cy);
    // BeginPaintOn wants device units, while drawImage below takes the logical rectangle, as the
    // origin is already in the painter's transform.
    QPainter* p = BeginPaintOn(t, dest.translated(Offset(t)), R2_COPYPEN, 0, scope, &ok);
    if (p != nullptr) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(dest, page);
        EndPaintOn(t, scope);
    }
    // Also TRUE when the target's clip hides the whole picture: there was nothing to draw, but
    // nothing went wrong.
    return ok ? TRUE : FALSE;
}

int CDC::AbortDoc()
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || !d->inDoc)
        return SP_ERROR;
    d->inPage = false;
    d->inDoc = false;
    // Told to abort while the painter is still open, so that ending it does not finish the job as
    // usual.
    if (d->printer)
        d->printer->abort();
    d->painter->end();
    d->painter.reset();
    // Removed after the painter has ended. The target was never touched, since only EndDoc's
    // rename writes it.
    if (d->pdf)
        QFile::remove(Q(d->tempPath));
    return 1;
}
