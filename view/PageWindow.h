#pragma once
// The arithmetic of a view's window on its page: the fits that set up the
// page area, the window a zoom shows, the scroll layout and the conversions
// between scrolled pixels and world coordinates. Plain functions on plain
// values, so that the view and its tests share one copy.
//
// World: 0.1 mm, y up. Page: measured from the page area's left edge and,
// for the vertical values of WofP, downwards from its top edge. Scrolled
// pixels: client pixels plus the scroll position.

#include "outside/entcore/WofP.h"
#include "platform/core/Point.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

// What a fit sets: the window, where world (0,0) lies and the page area.
struct KvPageArea {
    WofP wofp;
    CDoublePoint userOrigin;
    double paperWidth = 0.0;
    double paperHeight = 0.0;
};

// What the conversions read of a view.
struct KvPageTransform {
    const WofP* wofp = nullptr;
    double paperHeight = 0.0;
    CDoublePoint userOrigin;
    // Subtracted from every world-to-device result (page previews).
    CPoint previewOffset{0, 0};
};

// The initial page area: twice the paper each way, the paper in its middle
// with world (0,0) at the paper's bottom-left corner, widened to the
// client's aspect. The window is not set beyond left = bottom = 0.
KvPageArea KvFitPageArea(int paperCode, int clientWidth, int clientHeight);
// The whole paper in the client less 10 pixels; world (0,0) at the paper's
// bottom-left corner of the page area.
KvPageArea KvFitWholePaper(int paperCode, int clientWidth, int clientHeight);
// A symbol's figure (world rectangle, any corner order) widened by 20 on
// each side and centred; without a figure (figure == nullptr) the A3
// landscape paper as KvFitWholePaper gives it.
KvPageArea KvFitFigure(const CDoubleRect* figure, int clientWidth, int clientHeight);

// The window a zoom to a world rectangle shows: its upper-left corner in
// page coordinates and its size, at the view's aspect, moved so that it
// starts inside the page area. FALSE when it would be narrower than 0.1.
struct KvZoomWindow {
    double left = 0.0;
    double upper = 0.0;
    double width = 0.0;
    double height = 0.0;
};
BOOL KvZoomWindowFor(const CDoubleRect& world, const WofP& wofp, const CDoublePoint& userOrigin, double paperHeight,
                     KvZoomWindow& out);
// The narrowest window a zoom takes (world units, after the aspect
// correction); the batch printer asks for more than the drawing view.
double& KvMinimumZoomWidth();

// The scroll size, in pixels, for a window of width x height on the page area.
CSize KvScrollSizeFor(double paperWidth, double paperHeight, double width, double height, const WofP& wofp);

// Scroll position and scroll offset of a window at (x, y) of size (w, h) on
// a page area of W x H shown with a total scroll size; a total beyond the
// 16-bit scroll range is shrunk in place. windowsClass nonzero takes the
// one-pixel step of the newer systems.
void KvComputeScrollLayout(CSize& total, double W, double H, double x, double y, double w, double h, int windowsClass,
                           CPoint& position, CPoint& offset);

// Scrolled pixel to world.
CDoublePoint KvDeviceToWorld(const KvPageTransform& t, int u, int v);
// World to scrolled pixel, truncated toward zero.
CPoint KvWorldToDevice(const KvPageTransform& t, double x, double y);
