/*
 * Works out the size a placed object gets and the rectangle centring a size on a point.
 */
#include "view/OleItemGeometry.h"

CSize KvOleItemSize(const CRect& rect, const SIZE* picture)
{
    CRect r = rect;
    // A rectangle 20 wide with a 300 by 200 picture has ratio 1.5: width 100, height 66.
    if (picture != nullptr && picture->cx > 0 && picture->cy > 0) {
        const int width = r.right - r.left;
        const double ratio = static_cast<double>(picture->cx) / static_cast<double>(picture->cy);
        r.right = r.left + 5 * width;
        r.bottom = r.top + static_cast<int>(5.0 * width / ratio);
    }
    // Negating both edges keeps their distance: top 50, bottom 20 become -50, -20, height 30.
    if (r.top > r.bottom) {
        r.top = -r.top;
        r.bottom = -r.bottom;
    }
    int h = r.bottom - r.top;
    if (h <= 0)
        h = 100;
    if (r.left > r.right) {
        r.left = -r.left;
        r.right = -r.right;
    }
    int w = r.right - r.left;
    if (w <= 0)
        w = 100;
    return CSize(w, h);
}

CRect KvCentredRect(CPoint p, int dx, int dy)
{
    CRect r;
    r.left = p.x - dx / 2;
    r.top = p.y - dy / 2;
    r.right = r.left + dx;
    r.bottom = r.top + dy;
    return r;
}
