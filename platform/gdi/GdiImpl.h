#pragma once
// Private to platform's own .cpp files: the objects behind the drawing
// handles, and the device state behind an HDC. Like every header it only
// declares the toolkit's classes; the .cpp files include what they use.

#include "platform/gdi/Boxed.h"
#include "platform/gdi/GdiCall.h"
#include "platform/gdi/GdiTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QColor;
class QFont;
class QImage;
class QPaintDevice;
class QPainter;
class QPdfWriter;
class QPen;
class QPoint;
class QPrinter;
class QRect;
class QRegion;
class QSize;
class QSizeF;
class QString;
class QTransform;
// The toolkit's 32-bit pixel; a redeclaration that the compiler checks
// against the toolkit's own wherever both are seen.
using QRgb = unsigned int;

// The drawing calls' thread-local state, reached without a call into the
// loader: the library is loaded with the program, never opened later.
#if defined(__GNUC__)
#define KV_GDI_TLS __attribute__((tls_model("initial-exec")))
#else
#define KV_GDI_TLS
#endif

namespace kvgdi {

// A toolkit application must exist before fonts or printers are touched;
// creates one for programs and tests that have none yet.
void EnsureGuiApplication();

// ---- objects behind HGDIOBJ ----
struct GdiObj {
    int type = 0;  // OBJ_PEN ...
    bool stock = false;
    bool pendingDelete = false;
    int refs = 0;  // selections in device states that hold it
    // Unique for the life of the process, unlike the address: keys the
    // toolkit forms cached for drawing.
    std::uint64_t serial = 0;
    virtual ~GdiObj() = default;
};

struct PenObj : GdiObj {
    DWORD style = PS_SOLID;  // full style bits
    int width = 0;
    COLORREF color = 0;
    std::vector<DWORD> entries;
    bool extended = false;
};

struct BrushObj : GdiObj {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    ULONG_PTR hatch = 0;
    Boxed<QImage> pattern;   // BS_PATTERN
    bool patternMono = false;
};

struct FontObj : GdiObj {
    LOGFONTW lf{};
};

struct BitmapObj : GdiObj {
    Boxed<QImage> image;     // always Format_RGB32
    int bitsPixel = 32;
    HDC selectedIn = nullptr;
    ~BitmapObj() override;
};

struct RgnObj : GdiObj {
    Boxed<QRegion> rgn;
};

HGDIOBJ Register(std::unique_ptr<GdiObj> obj);
GdiObj* Lookup(HGDIOBJ h);
// As Lookup, with the generation of the table the object was found in (for
// ObjRef::Set).
GdiObj* Lookup(HGDIOBJ h, std::uint64_t* seen);
template <class T>
T* As(HGDIOBJ h, int type)
{
    GdiObj* o = Lookup(h);
    return o != nullptr && o->type == type ? static_cast<T*>(o) : nullptr;
}
inline PenObj* Pen(HGDIOBJ h)
{
    GdiObj* o = Lookup(h);
    return o != nullptr && (o->type == OBJ_PEN || o->type == OBJ_EXTPEN) ? static_cast<PenObj*>(o) : nullptr;
}
inline BrushObj* Brush(HGDIOBJ h) { return As<BrushObj>(h, OBJ_BRUSH); }
inline FontObj* Font(HGDIOBJ h) { return As<FontObj>(h, OBJ_FONT); }
inline BitmapObj* Bitmap(HGDIOBJ h) { return As<BitmapObj>(h, OBJ_BITMAP); }
inline RgnObj* Rgn(HGDIOBJ h) { return As<RgnObj>(h, OBJ_REGION); }
// FALSE for stock objects and unknown handles. An object still selected
// into a device is freed when the last device lets go of it.
BOOL DeleteGdiObject(HGDIOBJ h);
// As DeleteGdiObject, and a selected bitmap too, once its device lets go.
void DeleteGdiObjectLater(HGDIOBJ h);
HGDIOBJ Stock(int index);
int StockIndexOf(HGDIOBJ h);  // -1 when not a stock object

// A handle held by a device state; keeps a deleted object alive while selected.
class ObjRef {
public:
    ObjRef() = default;
    explicit ObjRef(HGDIOBJ h) { Set(h); }
    ObjRef(const ObjRef& o) { Set(o.m_h); }
    ObjRef& operator=(const ObjRef& o)
    {
        if (this != &o)
            Set(o.m_h);
        return *this;
    }
    ~ObjRef() { Set(nullptr); }
    void Set(HGDIOBJ h);
    // The same, with the object a look-up of h found at generation seen.
    void Set(HGDIOBJ h, GdiObj* known, std::uint64_t seen);
    HGDIOBJ get() const { return m_h; }
    // The object itself, alive while held here; no look-up.
    GdiObj* obj() const { return m_obj; }

private:
    HGDIOBJ m_h = nullptr;
    GdiObj* m_obj = nullptr;
};

// ---- devices behind HDC ----
enum class DevKind { Memory, Image, Display, Printer, Metafile, Recording };

struct DCState {
    ObjRef pen, brush, font, bitmap;
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    UINT textAlign = 0;
    CPoint windowOrg, viewportOrg, cur, brushOrg;
    // Device units; null when nothing is clipped. Shared and never changed in
    // place, so saving the state copies no region.
    std::shared_ptr<const QRegion> clip;
};

// Receives what is drawn on a recording or metafile device.
// Composite calls (DrawText, Draw3dRect ...) are followed by the calls they
// were made of, marked nested.
class CallSink {
public:
    virtual ~CallSink() = default;
    virtual void Call(const GdiCall& call) = 0;
};

struct DCImpl {
    DevKind kind = DevKind::Memory;
    DCState st;
    std::vector<DCState> saved;
    QImage* external = nullptr;  // DevKind::Image
    ObjRef defaultBitmap;        // the 1 x 1 monochrome bitmap of a new memory DC
    int dpi = kScreenDpi;
    CSize size{kScreenWidth, kScreenHeight};  // device pixels
    double widthMM = kScreenWidth * 25.4 / kScreenDpi;
    double heightMM = kScreenHeight * 25.4 / kScreenDpi;
    int technology = DT_RASDISPLAY;
    std::unique_ptr<CallSink> sink;
    // Printer / PDF.
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    // The clip and origin last set on a PDF's painter outside any saved
    // state, so figures that only set pen, brush or font share them.
    struct PaperState {
        bool valid = false;
        std::shared_ptr<const QRegion> clip;
        int offsetX = 0, offsetY = 0;
    } paper;
    // Print preview: the page is painted into this picture, scaled from the
    // printer's device units by previewScale.
    std::unique_ptr<QImage> preview;
    double previewScale = 1.0;
    std::u16string targetPath, tempPath;  // UTF-16 as the toolkit has them
    bool inDoc = false, inPage = false;
    int pages = 0;
    int depth = 0;  // inside a composite call
    // Bounds of what was drawn on an image, device pixels (empty while
    // right <= left), so a window shows only what changed.
    int dirtyLeft = 0, dirtyTop = 0, dirtyRight = 0, dirtyBottom = 0;
    // Pixels of the image still to be made white (a window's new backing):
    // filled when anything first takes the pixels, unless an opaque fill
    // covered them before (owned by the window).
    QRegion* unfilled = nullptr;
    void NoteDrawn(int l, int t, int r, int b)
    {
        if (dirtyRight <= dirtyLeft || dirtyBottom <= dirtyTop) {
            dirtyLeft = l, dirtyTop = t, dirtyRight = r, dirtyBottom = b;
            return;
        }
        dirtyLeft = l < dirtyLeft ? l : dirtyLeft;
        dirtyTop = t < dirtyTop ? t : dirtyTop;
        dirtyRight = r > dirtyRight ? r : dirtyRight;
        dirtyBottom = b > dirtyBottom ? b : dirtyBottom;
    }
    DCImpl();
    ~DCImpl();
};

// The device last looked up on this thread; the generation is bumped
// whenever a device goes, so the memo never outlives its device. Plain
// thread storage: every drawing call asks it, and it needs no constructor.
struct DcMemo {
    HDC h;
    DCImpl* d;
    std::uint64_t generation;
};
extern __thread DcMemo t_dcMemo KV_GDI_TLS;
extern std::atomic<std::uint64_t> g_dcGeneration;
DCImpl* DcLookedUp(HDC h);
inline DCImpl* Dc(HDC h)
{
    if (h == nullptr)
        return nullptr;
    const DcMemo& memo = t_dcMemo;
    if (memo.h == h && memo.generation == g_dcGeneration.load(std::memory_order_acquire))
        return memo.d;
    return DcLookedUp(h);
}
// The objects selected into a device, without a look-up.
inline PenObj* SelectedPen(const DCImpl* d);
inline BrushObj* SelectedBrush(const DCImpl* d);
inline FontObj* SelectedFont(const DCImpl* d);
inline BitmapObj* SelectedBitmap(const DCImpl* d);
HDC RegisterDc(std::unique_ptr<DCImpl> dc);
BOOL DestroyDc(HDC h);
// A device over an image owned by someone else (a window's backing image),
// with the part of it still to be made white (see DCImpl::unfilled).
HDC CreateImageDC(QImage* target, QRegion* unfilled = nullptr);
// Makes the unfilled part of an image white now and empties the region.
void FillUnfilled(QImage& image, QRegion& unfilled);
// An opaque fill will cover these device pixels (clipped as the device
// clips): they need no white first.
void NoteCovered(DCImpl* d, const QRect& devArea);
void SetImageTarget(HDC dc, QImage* target);
// The rectangle between two corners given in any order.
QRect NormalRect(int l, int t, int r, int b);
// NULLREGION, SIMPLEREGION or COMPLEXREGION by the region's rectangles.
int RegionKind(const QRegion& r);

// The image drawing goes to, for reading or writing its pixels directly:
// ends the painter kept on it first.
QImage* TargetImage(DCImpl* d);
// Ends the painter that drawing keeps open on an image between calls (one
// per thread). Whoever replaces, frees or paints an image by other means
// calls this first.
void FlushLivePainter();
void FlushLivePainter(const QImage* image);
// The paint device drawing goes to now (null when nothing is drawn).
QPaintDevice* PaintDevice(DCImpl* d);

// ---- conversions ----
QColor ToQColor(COLORREF c);
// Opaque 0xAARRGGBB, as the toolkit's images store their pixels.
inline QRgb ToRgb(COLORREF c)
{
    return 0xff000000u | (QRgb{GetRValue(c)} << 16) | (QRgb{GetGValue(c)} << 8) | QRgb{GetBValue(c)};
}
inline COLORREF FromRgb(QRgb c) { return RGB((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff); }
QString ToQString(const wchar_t* s, int count);
std::wstring FromQString(const QString& s);
QString FaceToQString(const WCHAR* face);
void QStringToFace(const QString& s, WCHAR* face);

// Applies a binary raster operation (R2_...) to 24-bit colours.
QRgb Rop2(int rop2, QRgb pen, QRgb dst);
// Applies a ternary raster operation (its high byte) to 24-bit colours.
QRgb Rop3(DWORD rop, QRgb pat, QRgb src, QRgb dst);

// A font's toolkit form and its Windows metrics, for one LOGFONT.
struct AdvanceTable;
struct RealFont {
    std::shared_ptr<const QFont> font;  // shared by the copies of a cached font
    std::shared_ptr<AdvanceTable> advances;  // measured characters, shared likewise
    int ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0;
    bool fixedPitch = false;
    BYTE family = FF_SWISS;
};
RealFont Realize(const LOGFONTW& lf);
// Advance of each character (one per wchar_t) and the total, in device units.
int TextAdvances(const RealFont& rf, const QString& text, std::vector<int>* perChar);
// The realized form of the font selected into a device, made once per font
// object and thread.
const RealFont& FontOf(DCImpl* d);
LOGFONTW DefaultGuiLogFont();
LOGFONTW SystemLogFont();

inline PenObj* SelectedPen(const DCImpl* d)
{
    GdiObj* o = d->st.pen.obj();
    return o != nullptr && (o->type == OBJ_PEN || o->type == OBJ_EXTPEN) ? static_cast<PenObj*>(o) : nullptr;
}
inline BrushObj* SelectedBrush(const DCImpl* d)
{
    GdiObj* o = d->st.brush.obj();
    return o != nullptr && o->type == OBJ_BRUSH ? static_cast<BrushObj*>(o) : nullptr;
}
inline FontObj* SelectedFont(const DCImpl* d)
{
    GdiObj* o = d->st.font.obj();
    return o != nullptr && o->type == OBJ_FONT ? static_cast<FontObj*>(o) : nullptr;
}
inline BitmapObj* SelectedBitmap(const DCImpl* d)
{
    GdiObj* o = d->st.bitmap.obj();
    return o != nullptr && o->type == OBJ_BITMAP ? static_cast<BitmapObj*>(o) : nullptr;
}

}  // namespace kvgdi

namespace kvgdi {
// Called when an object's memory is freed, so wrappers of it go too.
void OnHandleFreed(HGDIOBJ h);
}  // namespace kvgdi

namespace kvgdi {

// Logical to device offset of a device: viewport origin minus window origin.
QPoint Offset(const DCImpl* d);
// The size drawing is clipped to when no clip region is selected.
QRect DeviceRect(DCImpl* d);
// How a drawing callback treats the painter it gets.
enum PaintHints : int {
    kPaintRestores = 0,    // may change any painter state; it is restored after
    kPaintKeepsState = 1,  // only sets pen, brush or font and draws
    kPaintInBounds = 2,    // draws nothing outside devBounds (thin lines)
};
struct PaintScope {
    QPainter* painter = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // the layer's area, device units
    int lx = 0, ly = 0;              // where the area lies on the layer
    int rop2 = R2_COPYPEN;
    bool restore = false;
    bool layer = false;
    bool own = false;  // a painter of its own, ended with the scope
};
// The painter for one drawing call (null when nothing is to be drawn; ok
// tells whether the device took the call) and its end.
QPainter* BeginPaintOn(DCImpl* d, const QRect& devBounds, int rop2, int hints, PaintScope& s, bool* ok);
// The transform from device units to the painter's own: a scale on a
// preview device, none elsewhere.
QTransform DeviceTransform(const DCImpl* d);
void EndPaintOn(DCImpl* d, PaintScope& s);
// Runs fn with a painter in logical units on the device, clipped, with the
// raster operation applied bit by bit on images. devBounds bounds what fn
// draws, in device units. False when the device has nothing to draw on.
template <class F>
bool PaintOn(DCImpl* d, const QRect& devBounds, int rop2, F&& fn, int hints = kPaintRestores)
{
    PaintScope s;
    bool ok = false;
    if (QPainter* p = BeginPaintOn(d, devBounds, rop2, hints, s, &ok)) {
        fn(*p);
        EndPaintOn(d, s);
    }
    return ok;
}
// A one-pixel line from, to (logical; the end pixel left out) with a raster
// operation other than copying, on an image device. False when the device
// has no image.
bool PaintThinLine(DCImpl* d, const QPoint& from, const QPoint& to, const QPen& pen, int rop2);
// Sets the font and the text pen on a painter, skipping what the painter
// kept between calls already has.
void SetFontOnce(QPainter& p, const RealFont& rf);
void SetTextPen(QPainter& p, COLORREF color);
// A call with the device's state, for the device's sink (if any).
GdiCall MakeCall(DCImpl* d, const char* name, std::initializer_list<int> args);
void Emit(DCImpl* d, GdiCall&& call);
LOGFONTW CurrentLogFont(DCImpl* d);
// Marks the calls made while it lives as parts of a composite call.
struct Nest {
    explicit Nest(DCImpl* d_) : d(d_) { ++d->depth; }
    ~Nest() { --d->depth; }
    DCImpl* d;
};
// Sinks of the metafile and recording devices.
std::unique_ptr<CallSink> MakeEmfSink(const QString& description, QSize referencePixels, QSizeF referenceMM);
// Finishes the metafile: header, end record; the bytes of the whole file.
std::string FinishEmf(CallSink* sink);

}  // namespace kvgdi

namespace kvgdi {

// The picture behind an HICON or HCURSOR of this layer (ResourceImage.cpp).
struct IconObj {
    Boxed<QImage> image;  // Format_ARGB32
    CPoint hotspot;
    bool cursor = false;
};
// Null for a handle that is not an icon or cursor of this layer (the window
// layer's standard cursors are its own).
IconObj* Icon(HICON h);

}  // namespace kvgdi
