/*
 * Keeps image lists as vectors of QImage and draws their pictures into GDI device contexts. An
 * HIMAGELIST is the address of an entry in Lists, which owns the list until ImageList_Destroy, and
 * handles are checked against that table before they are followed. Bitmaps come in through Cut,
 * which turns a mask or a key colour into alpha, and then AddImages. Normal drawing goes out
 * through Rendered, which works on a copy, and ImageList_DrawEx. CImageList holds one handle and
 * passes its calls on to these functions.
 */
#include "platform/win/ImageList.h"

#include <QImage>
#include <QPainter>

#include "platform/core/ResourceTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/win/commctrl/CommonImpl.h"

#include <map>
#include <memory>
#include <vector>

// Each picture keeps its colours and its mask as alpha: 0 where clear.
struct KvImageList {
    int cx = 16, cy = 16;
    // Of these bits the code here tests ILC_MASK alone; without it Cut leaves its pictures fully
    // opaque.
    UINT flags = 0;
    COLORREF bk = CLR_NONE;
    std::vector<QImage> images;  // Format_ARGB32, cx x cy
    std::map<int, int> overlays;  // overlay number 1..15 -> picture
};

namespace {

bool Live(HIMAGELIST h);

// The vector is allocated once and not destroyed at exit, so image list calls made from late
// static destructors still find it.
std::vector<std::unique_ptr<KvImageList>>& Lists()
{
    static auto* v = new std::vector<std::unique_ptr<KvImageList>>();
    return *v;
}

// Compares addresses without following h, so a handle that was destroyed or never issued is turned
// down instead of being read.
bool Live(HIMAGELIST h)
{
    if (h == nullptr)
        return false;
    for (const auto& l : Lists())
        if (l.get() == h)
            return true;
    return false;
}

// Cuts a bitmap into pictures; clear where the mask says so.
std::vector<QImage> Cut(KvImageList* l, const QImage& src, const QImage* mask, const COLORREF* maskColor)
{
    std::vector<QImage> out;
    if (src.isNull() || l->cx <= 0)
        return out;
    // Leftover columns are dropped, but there is at least one picture: with cx 16, a bitmap 50
    // wide gives 3 and one 10 wide gives 1, whose columns 10 to 15 keep the opaque black fill.
    const int n = std::max(1, src.width() / l->cx);
    const bool masked = (l->flags & ILC_MASK) != 0;
    const QRgb key = maskColor != nullptr ? kvgdi::ToRgb(*maskColor) : 0;
    for (int i = 0; i < n; ++i) {
        QImage img(l->cx, l->cy, QImage::Format_ARGB32);
        img.fill(qRgba(0, 0, 0, 255));
        for (int y = 0; y < l->cy && y < src.height(); ++y) {
            for (int x = 0; x < l->cx && i * l->cx + x < src.width(); ++x) {
                // Alpha is forced to opaque here, so that transparency comes from the mask or the
                // key colour and not from the source's alpha.
                const QRgb c = src.pixel(i * l->cx + x, y) | 0xFF000000u;
                bool clear = false;
                // A white mask pixel means clear. A pixel outside the mask bitmap falls through to
                // the key colour test, and stays opaque when there is no key either.
                if (masked && mask != nullptr && i * l->cx + x < mask->width() && y < mask->height())
                    clear = (mask->pixel(i * l->cx + x, y) & 0xFFFFFFu) == 0xFFFFFFu;
                else if (masked && maskColor != nullptr)
                    clear = (c & 0xFFFFFFu) == (key & 0xFFFFFFu);
                img.setPixel(x, y, clear ? qRgba(0, 0, 0, 0) : c);
            }
        }
        out.push_back(img);
    }
    return out;
}

// The pointer is into the bitmap object, which keeps ownership: use it before that bitmap is
// deleted.
const QImage* BitmapImage(HBITMAP h)
{
    kvgdi::BitmapObj* b = kvgdi::Bitmap(h);
    return b != nullptr ? b->image.get() : nullptr;
}

// Returns the index of the first picture added, so a strip of 3 put into a list of 5 gives 5; -1
// means that nothing was added.
int AddImages(HIMAGELIST list, std::vector<QImage> imgs)
{
    if (!Live(list) || imgs.empty())
        return -1;
    const int first = static_cast<int>(list->images.size());
    for (auto& i : imgs)
        list->images.push_back(std::move(i));
    return first;
}

// The picture as drawn by style: its mask only, blended with the
// highlight, or on the list's background colour.
QImage Rendered(HIMAGELIST list, int i, UINT style, COLORREF bk, COLORREF fg)
{
    QImage img = list->images[static_cast<size_t>(i)];
    const bool masked = (list->flags & ILC_MASK) != 0;
    if ((style & ILD_MASK) != 0) {
        // The mask itself: black where the picture is, white where clear.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qAlpha(img.pixel(x, y)) == 0 && masked ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255));
        return img;
    }
    if ((style & (ILD_BLEND50 | ILD_BLEND25)) != 0) {
        // CLR_DEFAULT and CLR_NONE both select the system highlight colour for the blend.
        const QRgb with = kvgdi::ToRgb(fg == CLR_DEFAULT || fg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : fg);
        const int part = (style & ILD_BLEND50) != 0 ? 50 : 25;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                // Clear pixels are left out, so the blend keeps the picture's outline.
                if (qAlpha(c) == 0)
                    continue;
                // Weighted mean in whole numbers: 200 mixed with 0 gives 100 at part 50 and 150 at
                // part 25.
                auto mix = [&](int a, int b) { return (a * (100 - part) + b * part) / 100; };
                img.setPixel(x, y, qRgba(mix(qRed(c), qRed(with)), mix(qGreen(c), qGreen(with)), mix(qBlue(c), qBlue(with)), 255));
            }
    }
    // Without ILD_TRANSPARENT the clear pixels take the background colour
    // (none: they stay clear); a list without a mask is opaque anyway.
    if ((style & ILD_TRANSPARENT) == 0 && bk != CLR_NONE && masked) {
        QImage on(img.size(), QImage::Format_ARGB32);
        on.fill(kvgdi::ToQColor(bk));
        QPainter p(&on);
        p.drawImage(0, 0, img);
        p.end();
        return on;
    }
    return img;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto l = std::make_unique<KvImageList>();
    l->cx = cx;
    l->cy = cy;
    l->flags = flags;
    // The handle is taken before the move. Moving the unique_ptr into the table, or the table
    // growing later, does not change the object's address.
    HIMAGELIST h = l.get();
    Lists().push_back(std::move(l));
    return h;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    auto& v = Lists();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == list) {
            v.erase(it);
            return TRUE;
        }
    return FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return Live(list) ? static_cast<int>(list->images.size()) : 0; }

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count)
{
    if (!Live(list))
        return FALSE;
    QImage blank(list->cx, list->cy, QImage::Format_ARGB32);
    blank.fill(qRgba(0, 0, 0, 255));
    // Shrinking drops pictures from the end; growing adds opaque black ones to be filled by
    // ImageList_Replace.
    list->images.resize(count, blank);
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    if (!Live(list))
        return FALSE;
    if (cx != nullptr)
        *cx = list->cx;
    if (cy != nullptr)
        *cy = list->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    const QImage* src = BitmapImage(image);
    if (!Live(list) || src == nullptr)
        return -1;
    return AddImages(list, Cut(list, *src, BitmapImage(mask), nullptr));
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask)
{
    const QImage* src = BitmapImage(image);
    if (!Live(list) || src == nullptr)
        return -1;
    return AddImages(list, Cut(list, *src, nullptr, mask == CLR_NONE ? nullptr : &mask));
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon)
{
    kvgdi::IconObj* ic = kvgdi::Icon(icon);
    if (!Live(list) || ic == nullptr)
        return -1;
    // scaled without an aspect mode stretches to exactly the list's size, so a 32 x 16 icon is
    // squeezed into 16 x 16. The icon's alpha is kept.
    QImage img = ic->image->scaled(list->cx, list->cy).convertToFormat(QImage::Format_ARGB32);
    return AddImages(list, {img});
}

BOOL ImageList_Replace(HIMAGELIST list, int i, HBITMAP image, HBITMAP mask)
{
    const QImage* src = BitmapImage(image);
    if (!Live(list) || src == nullptr || i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    std::vector<QImage> imgs = Cut(list, *src, BitmapImage(mask), nullptr);
    if (imgs.empty())
        return FALSE;
    // Just the first picture cut from the bitmap is used, however wide the bitmap is.
    list->images[static_cast<size_t>(i)] = imgs.front();
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int i)
{
    if (!Live(list))
        return FALSE;
    if (i == -1) {
        list->images.clear();
        return TRUE;
    }
    if (i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    // Pictures after i move down by one, so indexes the caller holds for them change.
    list->images.erase(list->images.begin() + i);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    if (!Live(list))
        return CLR_NONE;
    const COLORREF old = list->bk;
    list->bk = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) { return Live(list) ? list->bk : CLR_NONE; }

BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay)
{
    if (!Live(list) || overlay < 1 || overlay > 15 || image < 0 || image >= static_cast<int>(list->images.size()))
        return FALSE;
    // Stores the picture's number, not a copy, so a later ImageList_Replace of that picture shows
    // in the overlay too.
    list->overlays[overlay] = image;
    return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int i, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg, UINT style)
{
    if (!Live(list) || i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    kvgdi::DCImpl* d = kvgdi::Dc(dc);
    if (d == nullptr)
        return FALSE;
    // Rendered returns its own image, so painting the overlay on it leaves the stored picture as
    // it was.
    QImage img = Rendered(list, i, style, bk == CLR_DEFAULT ? list->bk : bk, fg);
    // The overlay number sits in bits 8 to 11 of the style: 0x0200 selects overlay 2, and 0 means
    // none.
    const int overlay = static_cast<int>((style & ILD_OVERLAYMASK) >> 8);
    if (overlay != 0 && (style & ILD_MASK) == 0) {
        auto it = list->overlays.find(overlay);
        if (it != list->overlays.end()) {
            QPainter p(&img);
            p.drawImage(0, 0, list->images[static_cast<size_t>(it->second)]);
        }
    }
    // Zero or negative extents mean the full picture size, and larger ones are cut to it; nothing
    // is stretched.
    const int w = dx > 0 ? std::min(dx, list->cx) : list->cx;
    const int h = dy > 0 ? std::min(dy, list->cy) : list->cy;
    // The area handed to PaintOn includes the device context's offset, while the painting itself
    // uses plain x and y.
    const QPoint dev = QPoint(x, y) + kvgdi::Offset(d);
    kvgdi::PaintOn(d, QRect(dev, QSize(w, h)), R2_COPYPEN, [&](QPainter& p) { p.drawImage(QPoint(x, y), img, QRect(0, 0, w, h)); });
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int i, HDC dc, int x, int y, UINT style)
{
    return ImageList_DrawEx(list, i, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HIMAGELIST ImageList_LoadBitmap(HINSTANCE module, LPCWSTR id, int cx, int grow, COLORREF mask)
{
    HBITMAP bmp = ::LoadBitmap(module, id);
    const QImage* src = BitmapImage(bmp);
    if (src == nullptr)
        return nullptr;
    // The picture height is the bitmap's height and the count follows from its width: a 64 x 16
    // bitmap with cx 16 becomes four 16 x 16 pictures.
    HIMAGELIST l = ImageList_Create(cx, src->height(), mask == CLR_NONE ? ILC_COLOR24 : ILC_COLOR24 | ILC_MASK, 0, grow);
    if (l != nullptr && ImageList_AddMasked(l, bmp, mask) < 0) {
        ImageList_Destroy(l);
        l = nullptr;
    }
    // The pictures were copied out by Cut, so the bitmap can go whether or not the list was made.
    DeleteObject(bmp);
    return l;
}

BOOL kvwin::ImageListDrawDisabled(HIMAGELIST list, int i, HDC dc, int x, int y)
{
    if (!Live(list) || i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    kvgdi::DCImpl* d = kvgdi::Dc(dc);
    if (d == nullptr)
        return FALSE;
    const QImage& img = list->images[static_cast<size_t>(i)];
    const bool masked = (list->flags & ILC_MASK) != 0;
    // Light pixels drop out, as in the monochrome copy the system makes.
    QImage shape(img.size(), QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    // Copied after the fill, because a new QImage starts with undefined pixels.
    QImage light = shape;
    const QRgb shadow = kvgdi::ToRgb(GetSysColor(COLOR_BTNSHADOW)) | 0xFF000000u;
    const QRgb highlight = kvgdi::ToRgb(GetSysColor(COLOR_BTNHIGHLIGHT)) | 0xFF000000u;
    for (int py = 0; py < img.height(); ++py)
        for (int px = 0; px < img.width(); ++px) {
            const QRgb c = img.pixel(px, py);
            // The limit is a grey value of 192: white (255) and light grey (192) drop out, darker
            // pixels become part of the shape.
            if ((masked && qAlpha(c) == 0) || qGray(c) >= 192)
                continue;
            shape.setPixel(px, py, shadow);
            // The highlight lies one pixel right and down; at the last column or row there is no
            // room for it inside the image.
            if (px + 1 < img.width() && py + 1 < img.height())
                light.setPixel(px + 1, py + 1, highlight);
        }
    const QPoint dev = QPoint(x, y) + kvgdi::Offset(d);
    kvgdi::PaintOn(d, QRect(dev, img.size()), R2_COPYPEN, [&](QPainter& p) {
        // The highlight goes first so that the shadow covers it and leaves just a lit edge.
        p.drawImage(QPoint(x, y), light);
        p.drawImage(QPoint(x, y), shape);
    });
    return TRUE;
}

QImage kvwin::ImageListPicture(HIMAGELIST list, int i)
{
    if (!Live(list) || i < 0 || i >= static_cast<int>(list->images.size()))
        return QImage();
    // ILD_NORMAL has no transparent bit, so a masked list with a background colour gives a picture
    // filled with that colour where it is clear.
    return Rendered(list, i, ILD_NORMAL, list->bk, CLR_DEFAULT);
}

CImageList* CImageList::FromHandle(HIMAGELIST h)
{
    if (h == nullptr)
        return nullptr;
    // One lasting wrapper per handle, never owning it.
    static auto* temps = new std::map<HIMAGELIST, std::unique_ptr<CImageList>>();
    auto& p = (*temps)[h];
    if (!p)
        p = std::make_unique<CImageList>();
    // Set on each call, since Detach or DeleteImageList on the shared wrapper would have cleared
    // it.
    p->m_hImageList = h;
    return p.get();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT id, int cx, int grow, COLORREF mask) { return Create(MAKEINTRESOURCE(id), cx, grow, mask); }

BOOL CImageList::Create(LPCTSTR id, int cx, int grow, COLORREF mask)
{
    return Attach(ImageList_LoadBitmap(AfxGetResourceHandle(), id, cx, grow, mask));
}

BOOL CImageList::Attach(HIMAGELIST h)
{
    // An object that already holds a list refuses another; Detach or DeleteImageList must come
    // first.
    if (h == nullptr || m_hImageList != nullptr)
        return FALSE;
    m_hImageList = h;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    // The list itself stays alive, and destroying it is now up to the caller.
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr)
        return FALSE;
    const BOOL ok = ImageList_Destroy(m_hImageList);
    // Cleared even when the destroy failed, so a dead handle is not kept.
    m_hImageList = nullptr;
    return ok;
}

int CImageList::Add(CBitmap* image, CBitmap* mask)
{
    return image != nullptr ? ImageList_Add(m_hImageList, *image, mask != nullptr ? static_cast<HBITMAP>(*mask) : nullptr) : -1;
}

int CImageList::Add(CBitmap* image, COLORREF mask) { return image != nullptr ? ImageList_AddMasked(m_hImageList, *image, mask) : -1; }

BOOL CImageList::Replace(int i, CBitmap* image, CBitmap* mask)
{
    return image != nullptr && ImageList_Replace(m_hImageList, i, *image, mask != nullptr ? static_cast<HBITMAP>(*mask) : nullptr);
}

BOOL CImageList::Draw(CDC* dc, int i, POINT pt, UINT style)
{
    return dc != nullptr && ImageList_Draw(m_hImageList, i, dc->GetSafeHdc(), pt.x, pt.y, style);
}

BOOL CImageList::DrawIndirect(CDC* dc, int i, POINT pt, SIZE sz, POINT, UINT style, DWORD, COLORREF bk, COLORREF fg)
{
    // A zero sz draws the whole picture, as in ImageList_DrawEx.
    return dc != nullptr && ImageList_DrawEx(m_hImageList, i, dc->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, bk, fg, style);
}
