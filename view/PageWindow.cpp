/*
 * Works out which part of a page a client area shows, and converts between its pixels and world
 * coordinates. The fits fill a KvPageArea whose window has the client's aspect; a zoom then picks
 * a window on that page, from which scroll size, position and offset follow. The conversions flip
 * y, because the page is measured downwards from paperHeight. Apart from the zoom limit, a shared
 * static value, nothing here is kept between calls.
 */
#include "view/PageWindow.h"

#include "common/PageGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Toward zero, held inside int: a huge zoom must not overflow a conversion.
int TruncToInt(double v)
{
    // NaN fails both range checks below and would reach the cast, which is undefined for it.
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// A client of no size still gets a ratio to divide by.
int AtLeastOne(int v)
{
    return v > 0 ? v : 1;
}

void SetClient(WofP& w, int width, int height)
{
    // Clears the whole window first, so the fits must set right and top after this call.
    w = WofP{};
    w.cx = w.vx = static_cast<DWORD>(width);
    w.cy = w.vy = static_cast<DWORD>(height);
}

} // namespace

KvPageArea KvFitPageArea(int paperCode, int clientWidth, int clientHeight)
{
    KvPageArea a;
    const int width = AtLeastOne(clientWidth);
    const int height = AtLeastOne(clientHeight);
    const double ratio = static_cast<double>(width) / height;
    SetClient(a.wofp, width, height);
    int paper[2];
    GetPaperSize(paperCode, paper);
    a.userOrigin = CDoublePoint(paper[0] / 2, paper[1] / 2);
    const double W = 2.0 * paper[0];
    const double H = 2.0 * paper[1];
    // The side too short for the client's aspect grows. Paper of 4200 x 2970 doubles to 8400 x
    // 5940: in a square client top becomes 8400 while paperHeight stays 5940, and at 2:1 right and
    // paperWidth become 11880.
    if (W / H > ratio) {
        a.wofp.right = a.paperWidth = W;
        a.wofp.top = W / ratio;
        a.paperHeight = H;
    } else {
        a.wofp.right = a.paperWidth = H * ratio;
        a.wofp.top = a.paperHeight = H;
    }
    return a;
}

namespace {

KvPageArea FitPaper(double w, double h, int clientWidth, int clientHeight)
{
    KvPageArea a;
    const int width = AtLeastOne(clientWidth - 10);
    const int height = AtLeastOne(clientHeight - 10);
    const double ratio = static_cast<double>(width) / height;
    SetClient(a.wofp, width, height);
    if (w / h > ratio) {
        a.wofp.right = a.paperWidth = w;
        a.paperHeight = h;
        a.wofp.top = h * (w / h) / ratio;
    } else {
        a.wofp.right = a.paperWidth = h * ratio;
        a.wofp.top = a.paperHeight = h;
    }
    return a;
}

} // namespace

KvPageArea KvFitWholePaper(int paperCode, int clientWidth, int clientHeight)
{
    int paper[2];
    GetPaperSize(paperCode, paper);
    return FitPaper(paper[0], paper[1], clientWidth, clientHeight);
}

KvPageArea KvFitFigure(const CDoubleRect* figure, int clientWidth, int clientHeight)
{
    KvPageArea a = KvFitWholePaper(3, clientWidth, clientHeight);
    if (figure == nullptr)
        return a;
    const double x1 = std::min(figure->x1, figure->x2) - 20.0;
    const double x2 = std::max(figure->x1, figure->x2) + 20.0;
    const double y1 = std::min(figure->y1, figure->y2) - 20.0;
    const double y2 = std::max(figure->y1, figure->y2) + 20.0;
    const double ratio = static_cast<double>(a.wofp.vx) / a.wofp.vy;
    a.userOrigin = CDoublePoint(-x1, -y1);
    a.wofp.right = a.paperWidth = x2 - x1;
    a.wofp.top = a.paperHeight = y2 - y1;
    // With the margins the height is at least 40, so it can divide. A figure of 100 x 60 from
    // (0,0) becomes 140 x 100; at ratio 2 right is 200 and the origin's x is 20 + 30 = 50, which
    // puts the figure's middle at 100. In the other case the origin's y is lowered, because page y
    // runs down from paperHeight.
    if ((x2 - x1) / (y2 - y1) > ratio) {
        a.wofp.top = (x2 - x1) / ratio;
        a.userOrigin.y -= (a.wofp.top - (y2 - y1)) / 2.0;
    } else {
        a.wofp.right = a.paperWidth = (y2 - y1) * ratio;
        a.userOrigin.x += (a.wofp.right - (x2 - x1)) / 2.0;
    }
    return a;
}

// Returned by reference: an assignment changes the limit for later zooms everywhere.
double& KvMinimumZoomWidth()
{
    static double width = 0.1;
    return width;
}

BOOL KvZoomWindowFor(const CDoubleRect& world, const WofP& wofp, const CDoublePoint& userOrigin, double paperHeight,
                     KvZoomWindow& out)
{
    const double x1 = std::min(world.x1, world.x2) + userOrigin.x;
    const double x2 = std::max(world.x1, world.x2) + userOrigin.x;
    // The flip makes the world's upper edge the smaller page value: with paperHeight 1000 and a
    // zero origin, y from 200 to 300 becomes 700 to 800.
    const double y1 = paperHeight - std::max(world.y1, world.y2) - userOrigin.y;
    const double y2 = paperHeight - std::min(world.y1, world.y2) - userOrigin.y;
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    double w = x2 - x1;
    double h = y2 - y1;
    const double r = wofp.vy != 0 ? static_cast<double>(wofp.vx) / wofp.vy : 1.0;
    // A flat rectangle (h == 0) takes its height from its width.
    if (h > 0.0 && r > w / h)
        w = h * r;
    else
        h = w / r;
    // Written as a negation so that NaN is refused too; out is left untouched then.
    if (!(w >= KvMinimumZoomWidth()))
        return FALSE;
    out.width = w;
    out.height = h;
    // Only the corner moves, the size stays: centre 50 and width 200 give left 0, not -50.
    out.left = std::max(0.0, cx - w / 2.0);
    out.upper = std::max(0.0, cy - h / 2.0);
    return TRUE;
}

CSize KvScrollSizeFor(double paperWidth, double paperHeight, double width, double height, const WofP& wofp)
{
    return CSize(TruncToInt(paperWidth / width * wofp.vx), TruncToInt(paperHeight / height * wofp.vy));
}

void KvComputeScrollLayout(CSize& total, double W, double H, double x, double y, double w, double h, int windowsClass,
                           CPoint& position, CPoint& offset)
{
    offset = CPoint(0, 0);
    const double cx = total.cx;
    const double cy = total.cy;
    if (windowsClass != 0) {
        position = CPoint(TruncToInt(cx * x / W) + 1, TruncToInt(cy * y / H + 1));
        return;
    }
    if (total.cx <= 32767 && total.cy <= 32767) {
        position = CPoint(TruncToInt(cx * x / W), TruncToInt(cy * y / H));
        return;
    }
    // With cx the longer side at 100000, W 1000, x 400 and w 100, the centre is 45000, the offset
    // 45000 - 16383 = 28617 and the position 40000 - 28617 = 11383. The shrunken range lies around
    // the window's middle, and position plus offset still gives the full-size pixel.
    const CPoint centre(TruncToInt((w / 2.0 + x) / W * cx), TruncToInt((h / 2.0 + y) / H * cy));
    const double r = cx / cy;
    CSize size;
    if (r > 1.0)
        size = CSize(32767, TruncToInt(32767.0 / r));
    else
        size = CSize(TruncToInt(32767.0 * r), 32767);
    offset = CPoint(centre.x - size.cx / 2, centre.y - size.cy / 2);
    position = CPoint(TruncToInt(cx * x / W) - offset.x, TruncToInt(cy * y / H) - offset.y);
    total = size;
}

// Evaluated in the renderer's order, so that both agree to the pixel.
CDoublePoint KvDeviceToWorld(const KvPageTransform& t, int u, int v)
{
    const WofP& w = *t.wofp;
    const long long px = static_cast<long long>(u) + w.sx;
    const long long py = static_cast<long long>(v) + w.sy;
    const double x = static_cast<double>(w.dx + px) * ((w.right - w.left) / static_cast<double>(w.cx)) + w.left;
    const double y = t.paperHeight -
                     (static_cast<double>(w.dy + py) * ((w.top - w.bottom) / static_cast<double>(w.cy)) + w.bottom);
    return CDoublePoint(x - t.userOrigin.x, y - t.userOrigin.y);
}

// Inverse of KvDeviceToWorld except for the truncation and previewOffset. The window must have a
// width and a height, since both divide here.
CPoint KvWorldToDevice(const KvPageTransform& t, double x, double y)
{
    const WofP& w = *t.wofp;
    const double fx = static_cast<double>(w.cx) / (w.right - w.left);
    const double fy = static_cast<double>(w.cy) / (w.top - w.bottom);
    const int u = TruncToInt((x + t.userOrigin.x - w.left) * fx - w.dx) - w.sx;
    const int v = TruncToInt((t.paperHeight - (y + t.userOrigin.y) - w.bottom) * fy - w.dy) - w.sy;
    return CPoint(u - t.previewOffset.x, v - t.previewOffset.y);
}
