/*
 * Implements GDI bitmaps on top of QImage. Both monochrome and colour bitmaps keep 32-bit pixels
 * in memory, and bitsPixel decides how they are packed when bits go in or out. Two packings are
 * served: device-dependent bits with rows from the top padded to 16 bits, and DIBs with rows
 * padded to 32 bits, normally from the bottom. The creation functions build a black image through
 * Make and may then fill it with SetBitmapBits or SetDIBits. The CBitmap methods are thin wrappers
 * that pass their handle to the global functions.
 */
#include <QImage>

#include "platform/gdi/GdiImpl.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"

#include <cstring>

using namespace kvgdi;

namespace {

// A depth other than 1 is stored as 32. The sides are raised to at least 1 because QImage turns
// into a null image at size zero. Ownership moves into the handle table through Register, and the
// caller gets only the handle.
HBITMAP Make(int w, int h, int bpp)
{
    auto o = std::make_unique<BitmapObj>();
    o->type = OBJ_BITMAP;
    o->bitsPixel = bpp == 1 ? 1 : 32;
    o->image = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    // New bitmaps are black, as Windows leaves them for monochrome ones;
    // colour ones have undefined contents there.
    o->image->fill(0xFF000000u);
    return reinterpret_cast<HBITMAP>(Register(std::move(o)));
}

// Bytes per row, rounded up to a whole 16-bit word: 17 monochrome pixels need (17 + 15) / 16 = 2
// words, so 4 bytes.
int DdbStride(int w, int bpp) { return ((w * bpp + 15) / 16) * 2; }

// The position in this table is the pixel value GetDIBits writes for 4 bits, and the same table is
// copied out as the colour table. Reordering it changes both together.
const QRgb kVga16[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                         0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                         0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// Picks the smallest squared distance in RGB; on a tie the lower index wins. Grey 0x90 is 3 * 16 *
// 16 = 768 from 0x80 and 3 * 48 * 48 = 6912 from 0xC0, so index 8 is chosen from kVga16.
int Nearest(QRgb c, const QRgb* pal, int n)
{
    int best = 0;
    long bestD = LONG_MAX;
    for (int i = 0; i < n; ++i) {
        const long dr = qRed(c) - qRed(pal[i]), dg = qGreen(c) - qGreen(pal[i]), db = qBlue(c) - qBlue(pal[i]);
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// Unweighted average against 128: pure red sums to 255 and counts as black, yellow sums to 510 and
// counts as white.
bool IsWhiteish(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) >= 3 * 128; }

// Bytes per row, rounded up to 32 bits: 3 pixels of 24 bits are 72 bits, which take 3 units or 12
// bytes.
int DibStride(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

// The rows lines from DIB row start reach, in a DIB of h rows: none past its
// last row.
int DibRowsWithin(UINT start, UINT lines, int h)
{
    // The difference is taken in 64 bits because start is unsigned and would wrap when it lies
    // past h. With h 10 and start 8, a request for 5 rows gives 2; with start 12 it gives 0.
    return static_cast<int>(std::min<long long>(lines, std::max<long long>(0, static_cast<long long>(h) - start)));
}

// The image row of a DIB row: a bottom-up DIB starts with the image's last row.
int ImageRowOf(int dibRow, int h, bool topDown) { return topDown ? dibRow : h - 1 - dibRow; }

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width < 0 || height < 0 || planes != 1)
        return nullptr;
    // A zero side is not an error: the result is a 1 by 1 monochrome bitmap.
    if (width == 0 || height == 0)
        return Make(1, 1, 1);
    const int bpp = bitsPerPixel == 1 ? 1 : 32;
    HBITMAP h = Make(width, height, bpp);
    if (bits != nullptr) {
        // Initial bits are copied only for depths 1 and 32, whose row layout matches what
        // SetBitmapBits reads. For other depths the bitmap is 32 bits deep and stays black.
        if (bitsPerPixel == 1 || bitsPerPixel == 32)
            SetBitmapBits(h, static_cast<DWORD>(DdbStride(width, bpp) * height), bits);
    }
    return h;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    DCImpl* d = Dc(dc);
    if (d == nullptr || width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return Make(1, 1, 1);
    int bpp = 32;
    // A memory DC passes on the depth of the bitmap selected into it, so a monochrome one yields a
    // monochrome bitmap. Other kinds of DC give 32 bits.
    if (d->kind == DevKind::Memory) {
        BitmapObj* cur = Bitmap(d->st.bitmap.get());
        if (cur != nullptr && cur->bitsPixel == 1)
            bpp = 1;
    }
    HBITMAP h = Make(width, height, bpp);
    return h;
}

// Converts DIB rows to image pixels and returns how many rows were written. The DC and the usage
// argument are ignored, so the colour table is always read as RGB entries, and it must cover every
// index the pixels use.
int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT)
{
    BitmapObj* b = Bitmap(bitmap);
    if (b == nullptr || bits == nullptr || info == nullptr)
        return 0;
    const BITMAPINFOHEADER& bh = info->bmiHeader;
    const int w = bh.biWidth;
    const int h = bh.biHeight < 0 ? -bh.biHeight : bh.biHeight;
    const bool topDown = bh.biHeight < 0;
    const int bpp = bh.biBitCount;
    // Only uncompressed DIBs of these five depths are read; 16 bits is refused with 0.
    if (bh.biCompression != BI_RGB || w <= 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        return 0;
    const int stride = DibStride(w, bpp);
    const auto* src = static_cast<const BYTE*>(bits);
    // The loop writes straight into the scan lines, so a painter open on the image has to be
    // flushed before the first row.
    FlushLivePainter(b->image.get());
    const RGBQUAD* pal = info->bmiColors;
    int done = 0;
    for (int i = 0; i < DibRowsWithin(start, lines, h); ++i) {
        const int y = ImageRowOf(static_cast<int>(start) + i, h, topDown);
        // DIB and bitmap may differ in height. A bottom-up DIB of 12 rows on a 10-row image maps
        // its first two rows to 11 and 10; they are skipped and not counted.
        if (y >= b->image->height())
            continue;
        // The buffer begins with row start, so it is indexed by i alone. With h 100 and start 40
        // in a bottom-up DIB, the first buffer row lands on image row 59.
        const BYTE* row = src + static_cast<size_t>(i) * stride;
        auto* out = reinterpret_cast<QRgb*>(b->image->scanLine(y));
        for (int x = 0; x < std::min(w, b->image->width()); ++x) {
            QRgb c = 0xFF000000u;
            auto fromPal = [&](int idx) {
                const RGBQUAD& q = pal[idx];
                return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
            };
            switch (bpp) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5. At 4
            // bits, the even pixel is in the high half of the byte.
            case 1: c = fromPal((row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: c = fromPal((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
            case 8: c = fromPal(row[x]); break;
            // DIB pixels are stored blue first, so the bytes are picked in reverse. qRgb sets the
            // alpha to opaque.
            case 24: c = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            case 32: c = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
            }
            // Keeps a monochrome bitmap to pure black and white, whatever the source depth.
            if (b->bitsPixel == 1)
                c = IsWhiteish(c) ? 0xFFFFFFFFu : 0xFF000000u;
            out[x] = c;
        }
        ++done;
    }
    return done;
}

// The size comes from header, while the layout of bits comes from info. The bitmap is always 32
// bits deep, and without CBM_INIT it stays black. The handle is returned even when SetDIBits
// accepts no rows.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (header == nullptr)
        return nullptr;
    const int w = header->biWidth;
    const int h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (w <= 0 || h <= 0)
        return nullptr;
    HBITMAP bm = Make(w, h, 32);
    if ((init & CBM_INIT) != 0 && bits != nullptr && info != nullptr)
        SetDIBits(dc, bm, 0, static_cast<UINT>(h), bits, info, usage);
    return bm;
}

// Works in three ways: a zero bit count only asks for the bitmap's own format, null bits fill in
// the header and colour table and return the height, and otherwise rows are converted and counted.
// A caller can thus learn biSizeImage first and allocate the buffer afterwards.
int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT)
{
    BitmapObj* b = Bitmap(bitmap);
    if (b == nullptr || info == nullptr)
        return 0;
    BITMAPINFOHEADER& bh = info->bmiHeader;
    if (bh.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    if (bh.biBitCount == 0) {
        // Asked for the bitmap's own format: the header only.
        bh.biWidth = b->image->width();
        bh.biHeight = b->image->height();
        bh.biPlanes = 1;
        bh.biBitCount = static_cast<WORD>(b->bitsPixel);
        bh.biCompression = BI_RGB;
        bh.biSizeImage = static_cast<DWORD>(DibStride(bh.biWidth, bh.biBitCount) * bh.biHeight);
        bh.biClrUsed = 0;
        bh.biClrImportant = 0;
        return 1;
    }
    const int bpp = bh.biBitCount;
    // Depths 8 and 16 are not produced. The check comes before the header's size and colour fields
    // are changed.
    if (bpp != 1 && bpp != 4 && bpp != 24 && bpp != 32)
        return 0;
    // If either side is zero, both are replaced by the image's own size, which also makes the DIB
    // bottom-up.
    if (bh.biWidth == 0 || bh.biHeight == 0) {
        bh.biWidth = b->image->width();
        bh.biHeight = b->image->height();
    }
    const int w = bh.biWidth;
    const int h = bh.biHeight < 0 ? -bh.biHeight : bh.biHeight;
    const bool topDown = bh.biHeight < 0;
    bh.biPlanes = 1;
    bh.biCompression = BI_RGB;
    bh.biSizeImage = static_cast<DWORD>(DibStride(w, bpp) * h);
    // The colour table follows the header for 1 and 4 bits.
    const QRgb mono[2] = {0xFF000000u, 0xFFFFFFFFu};
    const QRgb* pal = bpp == 1 ? mono : kVga16;
    const int palSize = bpp == 1 ? 2 : (bpp == 4 ? 16 : 0);
    // The caller's info must have room for 2 entries at 1 bit and 16 at 4 bits; at 24 and 32 bits
    // nothing is written here.
    for (int i = 0; i < palSize; ++i) {
        info->bmiColors[i] = RGBQUAD{static_cast<BYTE>(qBlue(pal[i])), static_cast<BYTE>(qGreen(pal[i])),
                                     static_cast<BYTE>(qRed(pal[i])), 0};
    }
    bh.biClrUsed = 0;
    if (bits == nullptr)
        return static_cast<int>(h);
    const int stride = DibStride(w, bpp);
    auto* dst = static_cast<BYTE*>(bits);
    int done = 0;
    for (int i = 0; i < DibRowsWithin(start, lines, h); ++i) {
        const int y = ImageRowOf(static_cast<int>(start) + i, h, topDown);
        BYTE* row = dst + static_cast<size_t>(i) * stride;
        // Clearing the row first is required: the 1 and 4 bit cases only OR bits in, and it also
        // zeroes the padding and the fourth byte of 32-bit pixels.
        std::memset(row, 0, static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) {
            // A DIB larger than the bitmap gets black for the pixels outside it.
            const QRgb c = (y < b->image->height() && x < b->image->width()) ? b->image->pixel(x, y) : 0xFF000000u;
            switch (bpp) {
            case 1:
                if (IsWhiteish(c))
                    row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                break;
            case 4: row[x / 2] |= static_cast<BYTE>(Nearest(c, kVga16, 16) << (x % 2 ? 0 : 4)); break;
            case 24:
                row[x * 3] = static_cast<BYTE>(qBlue(c));
                row[x * 3 + 1] = static_cast<BYTE>(qGreen(c));
                row[x * 3 + 2] = static_cast<BYTE>(qRed(c));
                break;
            case 32:
                row[x * 4] = static_cast<BYTE>(qBlue(c));
                row[x * 4 + 1] = static_cast<BYTE>(qGreen(c));
                row[x * 4 + 2] = static_cast<BYTE>(qRed(c));
                break;
            }
        }
        ++done;
    }
    return done;
}

// Copies rows from the top in device-dependent layout and returns the bytes written.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits)
{
    BitmapObj* b = Bitmap(bitmap);
    if (b == nullptr || bits == nullptr || size <= 0)
        return 0;
    const int w = b->image->width(), h = b->image->height();
    const int stride = DdbStride(w, b->bitsPixel);
    auto* out = static_cast<BYTE*>(bits);
    LONG written = 0;
    // Only whole rows are copied. A monochrome bitmap 10 pixels wide has 2-byte rows, so a size of
    // 5 yields two rows and returns 4.
    for (int y = 0; y < h && written + stride <= size; ++y) {
        BYTE* row = out + written;
        std::memset(row, 0, static_cast<size_t>(stride));
        const auto* in = reinterpret_cast<const QRgb*>(b->image->constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (b->bitsPixel == 1) {
                if (IsWhiteish(in[x]))
                    row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            } else {
                row[x * 4] = static_cast<BYTE>(qBlue(in[x]));
                row[x * 4 + 1] = static_cast<BYTE>(qGreen(in[x]));
                row[x * 4 + 2] = static_cast<BYTE>(qRed(in[x]));
                row[x * 4 + 3] = 0;
            }
        }
        written += stride;
    }
    return written;
}

// The counterpart of GetBitmapBits, with the same row layout. It stops before a row that size does
// not fully cover and returns the bytes consumed; the remaining rows keep their pixels.
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    BitmapObj* b = Bitmap(bitmap);
    if (b == nullptr || bits == nullptr)
        return 0;
    // Written past any painter kept open on the image.
    FlushLivePainter(b->image.get());
    const int w = b->image->width(), h = b->image->height();
    const int stride = DdbStride(w, b->bitsPixel);
    const auto* in = static_cast<const BYTE*>(bits);
    DWORD used = 0;
    for (int y = 0; y < h && used + static_cast<DWORD>(stride) <= size; ++y) {
        const BYTE* row = in + used;
        auto* out = reinterpret_cast<QRgb*>(b->image->scanLine(y));
        for (int x = 0; x < w; ++x) {
            // A set bit is white, matching what GetBitmapBits packs.
            if (b->bitsPixel == 1)
                out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
            else
                out[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        }
        used += static_cast<DWORD>(stride);
    }
    return static_cast<LONG>(used);
}

// The cast is not checked at run time, so the handle must belong to a bitmap.
CBitmap* CBitmap::FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // The leading :: is needed: without it the name would find this method again instead of the
    // global function.
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bm)
{
    // bmWidthBytes is not consulted, so the rows at bmBits must have the padding DdbStride
    // computes.
    return bm != nullptr && CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return dc != nullptr && Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), width, height));
}

int CBitmap::GetBitmap(BITMAP* bm) const { return ::GetObject(m_hObject, sizeof(BITMAP), bm); }

DWORD CBitmap::GetBitmapBits(DWORD size, void* bits) const
{
    return static_cast<DWORD>(::GetBitmapBits(*this, static_cast<LONG>(size), bits));
}

DWORD CBitmap::SetBitmapBits(DWORD size, const void* bits)
{
    return static_cast<DWORD>(::SetBitmapBits(*this, size, bits));
}

CSize CBitmap::SetBitmapDimension(int width, int height)
{
    // The dimension is only a stored note for the caller. Neither the pixels nor the bitmap's size
    // change, and the previous value is returned.
    const CSize old = m_dimension;
    m_dimension = CSize(width, height);
    return old;
}
