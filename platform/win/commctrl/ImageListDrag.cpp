// The drag image: one picture of an image list that follows the mouse over
// a window during a drag. It is XORed onto the window's picture, so showing
// it twice at one place leaves the window as it was.

#include "platform/gdi/Gdi.h"
#include "platform/win/ImageList.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

namespace {

struct DragImage {
    HIMAGELIST list = nullptr;  // the picture, copied at BeginDrag
    POINT hotspot{};
    HWND lock = nullptr;        // window the image is drawn over
    POINT pos{};                // hot spot, relative to the window's upper-left corner
    bool shown = false;         // wanted by DragEnter/DragShowNolock
    bool drawn = false;         // on the window's picture now
    POINT drawnAt{};
};

DragImage& Drag()
{
    static DragImage drag;
    return drag;
}

// XORs the picture at the hot spot position: a second call at the same place undoes it.
void XorImage(const DragImage& d, POINT at)
{
    int cx = 0;
    int cy = 0;
    if (d.lock == nullptr || !IsWindow(d.lock) || !ImageList_GetIconSize(d.list, &cx, &cy))
        return;
    RECT wr{};
    GetWindowRect(d.lock, &wr);
    POINT origin{0, 0};
    ClientToScreen(d.lock, &origin);
    const int x = at.x - d.hotspot.x - (origin.x - wr.left);
    const int y = at.y - d.hotspot.y - (origin.y - wr.top);
    HDC dc = GetDC(d.lock);
    if (dc == nullptr)
        return;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, cx, cy);
    HGDIOBJ old = SelectObject(mem, bmp);
    // Black where the picture is clear leaves those pixels alone under XOR.
    const RECT all{0, 0, cx, cy};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(mem, &all, black);
    DeleteObject(black);
    ImageList_Draw(d.list, 0, mem, 0, 0, ILD_TRANSPARENT);
    BitBlt(dc, x, y, cx, cy, mem, 0, 0, SRCINVERT);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(d.lock, dc);
}

void Hide(DragImage& d)
{
    if (d.drawn)
        XorImage(d, d.drawnAt);
    d.drawn = false;
}

void Show(DragImage& d)
{
    if (d.drawn || !d.shown || d.lock == nullptr)
        return;
    XorImage(d, d.pos);
    d.drawn = true;
    d.drawnAt = d.pos;
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST list, int i, int dxHotspot, int dyHotspot)
{
    if (i < 0 || i >= ImageList_GetImageCount(list))
        return FALSE;
    ImageList_EndDrag();
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    HIMAGELIST copy = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 0);
    if (copy == nullptr)
        return FALSE;
    // The one picture, with its mask, drawn into a fresh list of one.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, cx, cy);
    HGDIOBJ old = SelectObject(mem, bmp);
    const COLORREF key = RGB(255, 0, 255);
    const RECT all{0, 0, cx, cy};
    HBRUSH fill = CreateSolidBrush(key);
    FillRect(mem, &all, fill);
    DeleteObject(fill);
    ImageList_Draw(list, i, mem, 0, 0, ILD_TRANSPARENT);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    const int added = ImageList_AddMasked(copy, bmp, key);
    DeleteObject(bmp);
    if (added < 0) {
        ImageList_Destroy(copy);
        return FALSE;
    }
    DragImage& d = Drag();
    d.list = copy;
    d.hotspot = POINT{dxHotspot, dyHotspot};
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y)
{
    DragImage& d = Drag();
    if (d.list == nullptr)
        return FALSE;
    Hide(d);
    d.lock = lock != nullptr ? lock : GetDesktopWindow();
    d.pos = POINT{x, y};
    d.shown = true;
    Show(d);
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y)
{
    DragImage& d = Drag();
    if (d.list == nullptr)
        return FALSE;
    Hide(d);
    d.pos = POINT{x, y};
    Show(d);
    return TRUE;
}

BOOL ImageList_DragLeave(HWND)
{
    DragImage& d = Drag();
    if (d.list == nullptr)
        return FALSE;
    Hide(d);
    d.shown = false;
    d.lock = nullptr;
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show)
{
    DragImage& d = Drag();
    if (d.list == nullptr)
        return FALSE;
    if (show) {
        d.shown = true;
        Show(d);
    } else {
        Hide(d);
        d.shown = false;
    }
    return TRUE;
}

void ImageList_EndDrag()
{
    DragImage& d = Drag();
    Hide(d);
    if (d.list != nullptr)
        ImageList_Destroy(d.list);
    d = DragImage{};
}

HIMAGELIST ImageList_GetDragImage(POINT* pt, POINT* hotspot)
{
    const DragImage& d = Drag();
    if (d.list == nullptr)
        return nullptr;
    if (pt != nullptr)
        *pt = d.pos;
    if (hotspot != nullptr)
        *hotspot = d.hotspot;
    return d.list;
}

BOOL KvImageList_DragShown(HWND* lock)
{
    const DragImage& d = Drag();
    if (lock != nullptr)
        *lock = d.lock;
    return d.drawn ? TRUE : FALSE;
}

BOOL CImageList::DragEnter(CWnd* lock, CPoint pt)
{
    return ImageList_DragEnter(lock != nullptr ? lock->GetSafeHwnd() : nullptr, pt.x, pt.y);
}

BOOL CImageList::DragLeave(CWnd* lock)
{
    return ImageList_DragLeave(lock != nullptr ? lock->GetSafeHwnd() : nullptr);
}
