/*
 * Turns picture bytes registered by module, kind and number into bitmaps, icons and cursors, and
 * draws the icons. A load finds the bytes, decodes them to a QImage, and then makes a new bitmap
 * or, for icons and cursors, hands out a shared handle. One Store for the whole process holds the
 * byte views and the icons behind a mutex. That mutex is not recursive, so Icon,
 * KvRegisterResourceImage and KvFindResourceImage, which lock it themselves, must not be called
 * while it is held.
 */
#include <QPainter>

#include "platform/gdi/GdiImpl.h"

#include "platform/gdi/ResourceImage.h"

#include "platform/core/LastError.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

// Defined by the generated source of the "platform" scripts (kvplatform).
void kv_rc_register_kvplatform_platform();

using namespace kvgdi;

namespace {

// An icon's handle is the address of its IconObj, which icons owns; loaded only refers to handles
// kept there. Nothing here erases from either map, so a handle once given out stays good.
struct Store {
    std::mutex mutex;
    // Views, not copies: the registered data must outlive the store.
    std::map<std::tuple<HINSTANCE, int, UINT>, std::string_view> images;
    std::unordered_map<HICON, std::unique_ptr<IconObj>> icons;
    // Shared icons and cursors by the picture they were loaded from.
    std::map<std::pair<const char*, bool>, HICON> loaded;
};

Store& TheStore()
{
    static Store* store = new Store;  // lives until exit, for late lookups
    return *store;
}

QImage Decode(std::string_view bytes)
{
    EnsureGuiApplication();  // the ICO reader is a plug-in
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    return image;
}

// The picture decoded, or a null image with the last error set.
QImage LoadPicture(HINSTANCE module, KvImageKind kind, LPCWSTR name, std::string_view* bytesOut = nullptr)
{
    // Null has to be tested on its own, because IS_INTRESOURCE accepts it as number 0.
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return QImage();
    }
    const auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    const std::string_view bytes = KvFindResourceImage(module, kind, id);
    if (bytes.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return QImage();
    }
    QImage image = Decode(bytes);
    if (image.isNull()) {
        SetLastError(ERROR_INVALID_DATA);
        return QImage();
    }
    // Written on success only; LoadShared uses the address of these bytes as the identity of the
    // picture.
    if (bytesOut != nullptr)
        *bytesOut = bytes;
    return image;
}

HBITMAP MakeBitmap(const QImage& image)
{
    auto o = std::make_unique<BitmapObj>();
    o->type = OBJ_BITMAP;
    o->bitsPixel = 32;
    // RGB32 has no alpha channel, so transparency ends here.
    o->image = image.convertToFormat(QImage::Format_RGB32);
    return reinterpret_cast<HBITMAP>(Register(std::move(o)));
}

// The size grip of a resizable window's corner: raised diagonal ridges
// running to the bottom-right corner, on the button face.
QImage SizeGrip()
{
    constexpr int kSize = 13;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    const QRgb face = ToRgb(GetSysColor(COLOR_BTNFACE));
    const QRgb light = ToRgb(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QRgb shadow = ToRgb(GetSysColor(COLOR_BTNSHADOW));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // d runs from -12 to 12. The ridges repeat every four diagonals: light at d = 1, 5, 9,
            // shadow at 2, 3, 6, 7, 10, 11, face at 4 and 8. The corner pixel itself, d = 12,
            // stays face.
            const int d = x + y - (kSize - 1);  // 0 on the anti-diagonal, growing to the corner
            QRgb c = face;
            if (d > 0 && d < kSize - 1) {
                const int phase = (d - 1) % 4;
                c = phase == 0 ? light : phase == 3 ? face : shadow;
            }
            image.setPixel(x, y, c);
        }
    return image;
}

// Loads an icon or cursor, or finds the one already made from the same bytes. The picture is
// decoded before the store is searched, so a repeated load costs a decode but gives the old
// handle.
HICON LoadShared(HINSTANCE module, LPCWSTR name, bool cursor)
{
    std::string_view bytes;
    QImage image = LoadPicture(module, cursor ? KvImageKind::Cursor : KvImageKind::Icon, name, &bytes);
    if (image.isNull())
        return nullptr;
    Store& s = TheStore();
    // Taken only after LoadPicture, which locks the same mutex through KvFindResourceImage.
    std::lock_guard<std::mutex> lock(s.mutex);
    // Keyed by the address of the bytes, so a picture reached through different modules still
    // gives one handle; the flag keeps an icon and a cursor apart.
    const auto key = std::make_pair(bytes.data(), cursor);
    if (const auto it = s.loaded.find(key); it != s.loaded.end())
        return it->second;
    auto icon = std::make_unique<IconObj>();
    icon->cursor = cursor;
    QPoint hotspot(image.width() / 2, image.height() / 2);
    if (cursor) {
        hotspot = QPoint();
        // A missing entry, or one without exactly two parts, leaves the top-left corner. A part
        // that is no number counts as 0, so "4,x" gives (4, 0).
        const QStringList xy = image.text(QStringLiteral("hotspot")).split(QLatin1Char(','));
        if (xy.size() == 2)
            hotspot = QPoint(xy[0].trimmed().toInt(), xy[1].trimmed().toInt());
    }
    const QSize own = image.size();
    icon->image = image.convertToFormat(QImage::Format_ARGB32);
    // The hot spot is scaled with the picture: (5, 8) in a 16 x 16 cursor becomes (10, 16). The
    // division rounds down, so 47 in a 48 pixel width becomes 31.
    if (own != QSize(kIconSize, kIconSize)) {
        icon->image = icon->image->scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        hotspot = QPoint(hotspot.x() * kIconSize / own.width(), hotspot.y() * kIconSize / own.height());
    }
    // Keeps the hot spot inside the square whatever the text entry says: "40,2" in a 32 x 32
    // picture becomes (31, 2).
    icon->hotspot = CPoint(std::clamp(hotspot.x(), 0, kIconSize - 1), std::clamp(hotspot.y(), 0, kIconSize - 1));
    // The handle is read before the move empties icon; the object itself stays at the same
    // address.
    const auto h = reinterpret_cast<HICON>(icon.get());
    s.icons.emplace(h, std::move(icon));
    s.loaded.emplace(key, h);
    return h;
}

// The common path of DrawIcon and DrawIconEx: settles the size, records the call if the device has
// a sink, prepares the picture the flags ask for, and paints it over the optional brush.
BOOL DrawIconOn(HDC dc, int x, int y, HICON h, int cx, int cy, HBRUSH flicker, UINT flags)
{
    DCImpl* d = Dc(dc);
    IconObj* icon = Icon(h);
    if (d == nullptr || icon == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Width and height are settled separately, so a caller may give one and leave the other 0.
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) != 0 ? kIconSize : icon->image->width();
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) != 0 ? kIconSize : icon->image->height();
    // Recorded with the settled size, and before the check below, so a call that draws nothing is
    // on the record too.
    if (d->sink)
        Emit(d, MakeCall(d, "DrawIcon", {x, y, cx, cy}));
    if (cx < 0 || cy < 0 || (flags & DI_NORMAL) == 0)
        return FALSE;
    // The QImage copy shares its pixels with the stored icon until scanLine detaches it, so the
    // mask loop does not alter the shared icon.
    QImage picture = *icon->image;
    if (picture.size() != QSize(cx, cy))
        picture = picture.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if ((flags & DI_NORMAL) == DI_MASK) {
        // The mask alone: black where the icon covers, white where it lets through.
        for (int row = 0; row < picture.height(); ++row) {
            auto* p = reinterpret_cast<QRgb*>(picture.scanLine(row));
            for (int col = 0; col < picture.width(); ++col)
                p[col] = qAlpha(p[col]) >= 128 ? 0xFF000000u : 0xFFFFFFFFu;
        }
    } else if ((flags & DI_NORMAL) == DI_IMAGE) {
        // The image alone covers the whole square, black where it is clear.
        QImage opaque(picture.size(), QImage::Format_RGB32);
        // Starting from opaque black, partly clear pixels come out darker: white at alpha 128
        // becomes a middle grey.
        opaque.fill(0xFF000000u);
        QPainter p(&opaque);
        p.drawImage(0, 0, picture);
        p.end();
        picture = opaque;
    }
    // Only a solid brush fills the background; one of another style is ignored.
    BrushObj* brush = flicker != nullptr ? Brush(flicker) : nullptr;
    // The bounds given to PaintOn include the device offset, while the painting inside uses x and
    // y as passed.
    const QRect devBounds(QPoint(x, y) + Offset(d), QSize(cx, cy));
    const bool drawn = PaintOn(d, devBounds, R2_COPYPEN, [&](QPainter& p) {
        if (brush != nullptr && brush->style == BS_SOLID)
            p.fillRect(QRect(x, y, cx, cy), ToQColor(brush->color));
        p.drawImage(x, y, picture);
    });
    // A device with a sink reports success even when PaintOn returned false.
    return drawn || d->sink != nullptr;
}

}  // namespace

namespace kvgdi {

// Null for a handle that is not in the store. The pointer is used after the lock is released,
// which holds only as long as entries are not erased.
IconObj* Icon(HICON h)
{
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.icons.find(h);
    return it != s.icons.end() ? it->second.get() : nullptr;
}

}  // namespace kvgdi

void KvRegisterResourceImage(const wchar_t* module, KvImageKind kind, UINT id, const unsigned char* data,
                             std::size_t size)
{
    // Refusing empty data lets an empty view mean "not found" in KvFindResourceImage.
    if (module == nullptr || data == nullptr || size == 0)
        return;
    const HINSTANCE h = KvModuleHandle(module);
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Every shared library that links kvplatform registers the platform's
    // pictures again; the first stays.
    s.images.emplace(std::make_tuple(h, static_cast<int>(kind), id),
                     std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string_view KvFindResourceImage(HINSTANCE module, KvImageKind kind, UINT id, HINSTANCE* foundIn)
{
    // Must come before the lock: registration goes through KvRegisterResourceImage, which takes
    // the same mutex.
    kv_rc_register_kvplatform_platform();
    // The same module may appear twice in this list, which only repeats a failed search.
    const HINSTANCE order[] = {module != nullptr ? module : AfxGetResourceHandle(), AfxGetInstanceHandle(),
                               KvModuleHandle(L"platform")};
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const HINSTANCE m : order) {
        const auto it = s.images.find(std::make_tuple(m, static_cast<int>(kind), id));
        if (it != s.images.end()) {
            if (foundIn != nullptr)
                *foundIn = m;
            return it->second;
        }
    }
    if (foundIn != nullptr)
        *foundIn = nullptr;
    return {};
}

HBITMAP LoadBitmap(HINSTANCE module, LPCWSTR name)
{
    // Only a null module selects the drawn grip; with a module given, the number is looked up like
    // any other.
    if (module == nullptr && name == MAKEINTRESOURCE(OBM_SIZE))
        return MakeBitmap(SizeGrip());
    const QImage image = LoadPicture(module, KvImageKind::Bitmap, name);
    return image.isNull() ? nullptr : MakeBitmap(image);
}

HBITMAP CreateMappedBitmap(HINSTANCE module, INT_PTR id, UINT flags, LPCOLORMAP map, int count)
{
    // A null map is accepted only with a count of 0, which selects the standard colours.
    if ((flags & CMB_MASKED) != 0 || count < 0 || (count > 0 && map == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    QImage image = LoadPicture(module, KvImageKind::Bitmap, MAKEINTRESOURCE(id));
    if (image.isNull())
        return nullptr;
    // The system colours are read at each call, so a bitmap keeps those in force when it was made.
    COLORMAP standard[] = {{RGB(0, 0, 0), GetSysColor(COLOR_BTNTEXT)},
                           {RGB(128, 128, 128), GetSysColor(COLOR_BTNSHADOW)},
                           {RGB(192, 192, 192), GetSysColor(COLOR_BTNFACE)},
                           {RGB(255, 255, 255), GetSysColor(COLOR_BTNHIGHLIGHT)}};
    if (map == nullptr || count == 0) {
        map = standard;
        count = 4;
    }
    // Makes each pixel one QRgb, as the loop below reads and writes them.
    image = image.convertToFormat(QImage::Format_RGB32);
    // Each pixel is mapped once, so a colour mapped to another that is
    // mapped in turn does not move twice.
    for (int y = 0; y < image.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const COLORREF c = FromRgb(p[x]);
            // The first matching entry wins when map names a colour twice; the top byte of from is
            // ignored.
            for (int i = 0; i < count; ++i)
                if ((map[i].from & 0xFFFFFF) == c) {
                    p[x] = ToRgb(map[i].to);
                    break;
                }
        }
    }
    return MakeBitmap(image);
}

HICON LoadIcon(HINSTANCE module, LPCWSTR name) { return LoadShared(module, name, false); }

HCURSOR KvLoadResourceCursor(HINSTANCE module, LPCWSTR name) { return LoadShared(module, name, true); }

BOOL DestroyIcon(HICON icon)
{
    // Only the handle is checked. Nothing is freed, since other callers may hold the same shared
    // handle.
    if (Icon(icon) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Splits the stored picture into two new bitmaps, the colours painted over black and a mask made
// from the alpha, by the same rules as DI_IMAGE and DI_MASK in DrawIconOn.
BOOL GetIconInfo(HICON h, PICONINFO info)
{
    IconObj* icon = Icon(h);
    if (icon == nullptr || info == nullptr) {
        SetLastError(icon == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QImage color(icon->image->size(), QImage::Format_RGB32);
    color.fill(0xFF000000u);
    {
        QPainter p(&color);
        p.drawImage(0, 0, *icon->image);
    }
    QImage mask(icon->image->size(), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(icon->image->constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        // Alpha has to become one of two values: 128 and above counts as covered, 127 as clear.
        for (int x = 0; x < mask.width(); ++x)
            out[x] = qAlpha(in[x]) >= 128 ? 0xFF000000u : 0xFFFFFFFFu;
    }
    info->fIcon = icon->cursor ? FALSE : TRUE;
    info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
    info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
    info->hbmColor = MakeBitmap(color);
    info->hbmMask = MakeBitmap(mask);
    // MakeBitmap marks every bitmap as 32 bits deep. The mask keeps its RGB32 pixels and only the
    // depth on record changes to 1.
    if (BitmapObj* b = Bitmap(info->hbmMask))
        b->bitsPixel = 1;
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    // The zero sizes with DI_DEFAULTSIZE settle to 32 x 32 in DrawIconOn.
    return DrawIconOn(dc, x, y, icon, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

// The step argument has no name because it is not used: an icon here is a single picture.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flickerBrush, UINT flags)
{
    return DrawIconOn(dc, x, y, icon, cx, cy, flickerBrush, flags);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }

BOOL CBitmap::LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmap(AfxGetResourceHandle(), name)); }

BOOL CBitmap::LoadMappedBitmap(UINT id, UINT flags, LPCOLORMAP map, int mapSize)
{
    return Attach(::CreateMappedBitmap(AfxGetResourceHandle(), static_cast<INT_PTR>(id), flags, map, mapSize));
}

BOOL CBitmap::LoadOEMBitmap(UINT id)
{
    // Other numbers are stopped here, because LoadBitmap with a null module would go on to search
    // the program's own pictures.
    if (id != OBM_SIZE) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(id)));
}
