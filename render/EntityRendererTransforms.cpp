// CEntityRenderer: world and device conversions, clipping to the paint
// rectangle, the small world drawings and the invalidations of the view.

#include "render/EntityRenderer.h"

#include "common/GeometryHelpers.h"
#include "common/PageGrid.h"
#include "geometry/GeoCurve.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Rgn.h"
#include "render/PrintVariants.h"
#include "render/RenderViewSource.h"

#include <bit>
#include <cstdint>
#include <cmath>
#include <memory>

namespace {

// Turns world units into device pixels and back, and builds clipping, small drawings and view
// invalidations on those conversions. A world point is moved by the user origin, flipped against
// the paper height, scaled by the factors kept in m_keptScale, truncated to a pixel and then moved
// by whole-pixel shifts. While a DeviceFrame is on, the world-to-device methods read a frozen copy
// of the placement from m_device, so the placement must hold still for that time. Drawing converts
// both ends first and then tests or clips them in device pixels against m_rcPaint; invalidation
// goes on to client coordinates and does nothing without m_pView.
constexpr double kRenderDegree = 0.017453292;
// Far outside any device, still safe to offset by a scroll position.
constexpr double kDeviceLimit = 1.0e9;

// Casting a double outside the range of int, or a NaN, is undefined in C++, so both are caught
// before the cast: NaN gives 0 and the rest is held to plus or minus 1e9. Truncation goes toward
// zero, so 0.9 and -0.9 both land on 0.
int RenderTruncateToDevice(double v)
{
    // Written as a negated comparison because every ordered comparison with a NaN is false; a
    // plain v <= -kDeviceLimit would let it through to the cast.
    if (!(v > -kDeviceLimit))  // also a NaN
        return v != v ? 0 : -static_cast<int>(kDeviceLimit);
    if (v > kDeviceLimit)
        return static_cast<int>(kDeviceLimit);
    return static_cast<int>(v);  // toward zero
}

const WofP& RenderTransformOf(const WofP* t)
{
    static const WofP none{};
    return t ? *t : none;
}

} // namespace

// The offset is added in page units, before scaling, so its size in pixels follows the scale
// factors. DeviceToWorld takes it off again after it has scaled back.
void CEntityRenderer::PrintAreaOffset(double& u, double& v) const
{
    if (!m_pPrintVariants)
        return;
    u += m_pPrintVariants->areaOffset.x;
    v += m_pPrintVariants->areaOffset.y;
}

// Added to device coordinates after truncation, unlike the area offset. It stays zero unless both
// the print variants and the page info are set.
CPoint CEntityRenderer::PrintPaperOffset() const
{
    if (!m_pPrintVariants || !m_pPageInfo)
        return CPoint(0, 0);
    return KvPrintPaperOffset(*m_pPrintVariants, m_pPageInfo->paperKind);
}

namespace {

// Comparing bits makes a NaN equal to itself, so a NaN field does not force the factors to be
// worked out at each call. It also tells 0.0 from -0.0, which == would not.
bool RenderSameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

// Every point asks; the factors are worked out again only when a field they
// come from changed (the divisions were a pair per point).
inline void CEntityRenderer::ScaleFactors(const WofP& t, double& fx, double& fy) const
{
    KeptScale& k = m_keptScale;
    if (!k.valid || k.cx != t.cx || k.cy != t.cy || !RenderSameBits(k.left, t.left) ||
        !RenderSameBits(k.right, t.right) || !RenderSameBits(k.top, t.top) || !RenderSameBits(k.bottom, t.bottom))
        [[unlikely]] {
        k.cx = t.cx;
        k.cy = t.cy;
        k.left = t.left;
        k.right = t.right;
        k.top = t.top;
        k.bottom = t.bottom;
        // Pixels per page unit: cx 800 over left 0 to right 400 gives 2.0. The casts keep the
        // division in floating point. A new field that enters these formulas must also join the
        // comparison above, or stale factors would be handed out.
        k.fx = static_cast<double>(t.cx) / (t.right - t.left);
        k.fy = static_cast<double>(t.cy) / (t.top - t.bottom);
        k.valid = true;
    }
    fx = k.fx;
    fy = k.fy;
}

// Frames may nest: when m_device is already on, the inner frame returns before it sets
// m_pRenderer, so its destructor leaves the outer frame's copy in force. Only the frame that
// filled the copy switches it off.
CEntityRenderer::DeviceFrame::DeviceFrame(CEntityRenderer& renderer, bool keep)
{
    KeptDevice& k = renderer.m_device;
    // Printing moves the paper and the area per page: those convert as ever.
    if (!keep || k.on || !renderer.m_pWofP || renderer.m_pPrintVariants)
        return;
    const WofP& t = *renderer.m_pWofP;
    renderer.ScaleFactors(t, k.fx, k.fy);
    k.originX = renderer.m_ptUserOrigin.x;
    k.originY = renderer.m_ptUserOrigin.y;
    k.paperHeight = renderer.m_dPaperHeight;
    k.left = t.left;
    k.bottom = t.bottom;
    k.dx = t.dx;
    // Shifts and centring are stored twice: shiftX, shiftY, centreXi and centreYi serve
    // WorldToDevice, while sx, sy, centreX and centreY serve WorldToDeviceExact.
    k.dy = t.dy;
    k.shiftX = t.sx;
    k.shiftY = t.sy;
    k.sx = t.sx;
    k.sy = t.sy;
    CPoint c(0, 0);
    const CRenderViewSource* view = renderer.m_pView;
    if (view && view->IsRenderPreview() && !view->IsRenderCentringOff())
        c = view->GetRenderCentringOffset();
    k.centreXi = c.x;
    k.centreYi = c.y;
    k.centreX = c.x;
    k.centreY = c.y;
    // Set last, once each field is filled, because the conversions trust the whole copy as soon as
    // it is on.
    k.on = true;
    m_pRenderer = &renderer;
}

CEntityRenderer::DeviceFrame::~DeviceFrame()
{
    if (m_pRenderer)
        m_pRenderer->m_device.on = false;
}

// Truncation comes before the scroll shift, so scrolling moves a drawing by whole pixels without
// changing its shape. With a scaled column of 3.5 and a shift of 5 the result is 3 - 5 = -2;
// truncating afterwards would turn -1.5 into -1 and move this point differently from its
// neighbours.
void CEntityRenderer::WorldToDevice(double x, double y, int* out) const
{
    if (const KeptDevice& k = m_device; k.on) [[likely]] {
        // The same steps as below, in the same order (bit for bit).
        const double u = x + k.originX;
        // World y and page v run in opposite directions: with a paper height of 297 and no origin,
        // y 100 becomes v 197. The other conversions flip in the same way.
        const double v = k.paperHeight - (y + k.originY);
        int X = RenderTruncateToDevice((u - k.left) * k.fx - k.dx);
        int Y = RenderTruncateToDevice((v - k.bottom) * k.fy - k.dy);
        X -= k.shiftX;
        Y -= k.shiftY;
        out[0] = X - k.centreXi;
        out[1] = Y - k.centreYi;
        return;
    }
    const WofP& t = RenderTransformOf(m_pWofP);
    double u = x + m_ptUserOrigin.x;
    double v = m_dPaperHeight - (y + m_ptUserOrigin.y);
    if (m_pPrintVariants)
        PrintAreaOffset(u, v);
    double fx, fy;
    ScaleFactors(t, fx, fy);
    const double dx = (u - t.left) * fx - t.dx;
    const double dy = (v - t.bottom) * fy - t.dy;
    int X = RenderTruncateToDevice(dx);
    int Y = RenderTruncateToDevice(dy);
    X -= t.sx;
    Y -= t.sy;
    // The centring offset counts only in a preview that has not switched it off; DeviceFrame
    // repeats this condition, so the two must be changed together.
    if (m_pView && m_pView->IsRenderPreview() && !m_pView->IsRenderCentringOff()) {
        const CPoint c = m_pView->GetRenderCentringOffset();
        X -= c.x;
        Y -= c.y;
    }
    // Only printing puts the paper elsewhere.
    const CPoint paper = m_pPrintVariants ? PrintPaperOffset() : CPoint(0, 0);
    out[0] = X + paper.x;
    out[1] = Y + paper.y;
}

// The conversion of most drawn points: taken in here rather than called.
__attribute__((flatten)) void CEntityRenderer::WorldToDevicePoint(const CDoublePoint* world, CPoint& out) const
{
    int d[2];
    WorldToDevice(world->x, world->y, d);
    out.x = d[0];
    out.y = d[1];
}

// Follows the steps of WorldToDevice without truncating or limiting, so fractions, huge values and
// NaN reach the caller. Where a scaled column of 20.8 and a shift of 5 give 15 there, they give
// 15.8 here.
void CEntityRenderer::WorldToDeviceExact(const CDoublePoint* world, CDoublePoint& out) const
{
    if (const KeptDevice& k = m_device; k.on) [[likely]] {
        const double u = world->x + k.originX;
        const double v = k.paperHeight - (world->y + k.originY);
        double X = (u - k.left) * k.fx - k.dx - k.sx;
        double Y = (v - k.bottom) * k.fy - k.dy - k.sy;
        X -= k.centreX;
        Y -= k.centreY;
        // No paper offset on the screen; the sum keeps the sign of a zero
        // as the full conversion's does.
        out.x = X + 0.0;
        out.y = Y + 0.0;
        return;
    }
    const WofP& t = RenderTransformOf(m_pWofP);
    double u = world->x + m_ptUserOrigin.x;
    double v = m_dPaperHeight - (world->y + m_ptUserOrigin.y);
    if (m_pPrintVariants)
        PrintAreaOffset(u, v);
    double fx, fy;
    ScaleFactors(t, fx, fy);
    double X = (u - t.left) * fx - t.dx - t.sx;
    double Y = (v - t.bottom) * fy - t.dy - t.sy;
    if (m_pView && m_pView->IsRenderPreview() && !m_pView->IsRenderCentringOff()) {
        const CPoint c = m_pView->GetRenderCentringOffset();
        X -= c.x;
        Y -= c.y;
    }
    const CPoint paper = m_pPrintVariants ? PrintPaperOffset() : CPoint(0, 0);
    out.x = X + paper.x;
    out.y = Y + paper.y;
}

// Takes the steps backwards: paper offset off, scroll shift on, scale, area offset off, flip,
// origin off. With 2 pixels per unit and a shift of 5, column 15 gives 20 / 2 = 10.0; a point at
// 10.4 also drew in column 15, so the fraction lost to truncation does not come back. It reads the
// live placement even while a DeviceFrame is on.
void CEntityRenderer::DeviceToWorld(int x, int y, double* out) const
{
    const WofP& t = RenderTransformOf(m_pWofP);
    const CPoint paper = PrintPaperOffset();
    // Widened before the sum, so a coordinate near the limits of int cannot overflow when the
    // shift is added.
    const long long px = static_cast<long long>(x) - paper.x + t.sx;
    const long long py = static_cast<long long>(y) - paper.y + t.sy;
    double u = static_cast<double>(t.dx + px) * ((t.right - t.left) / static_cast<double>(t.cx)) + t.left;
    double v = static_cast<double>(t.dy + py) * ((t.top - t.bottom) / static_cast<double>(t.cy)) + t.bottom;
    if (m_pPrintVariants) {
        u -= m_pPrintVariants->areaOffset.x;
        v -= m_pPrintVariants->areaOffset.y;
    }
    double wx = u;
    double wy = m_dPaperHeight - v;
    out[0] = wx - m_ptUserOrigin.x;
    out[1] = wy - m_ptUserOrigin.y;
}

// Each corner keeps its role and nothing is sorted. Because y is flipped, a rectangle with y1
// below y2 usually comes out with top greater than bottom, so a caller that needs an ordered
// rectangle must normalise it, as InvalidateWorldRect does.
void CEntityRenderer::WorldRectToDevice(const CDoubleRect* world, CRect& out) const
{
    int a[2], b[2];
    WorldToDevice(world->x1, world->y1, a);
    WorldToDevice(world->x2, world->y2, b);
    out.SetRect(a[0], a[1], b[0], b[1]);
}

// Leaves the corners paired as given, so y1 may exceed y2; DeviceRectToWorld is the variant that
// sorts them.
void CEntityRenderer::DeviceRectToWorldCorners(const RECT* device, CDoubleRect& out) const
{
    double a[2], b[2];
    DeviceToWorld(device->left, device->top, a);
    DeviceToWorld(device->right, device->bottom, b);
    out = CDoubleRect(a, b);
}

void CEntityRenderer::DeviceRectToWorld(const RECT* device, CDoubleRect& out) const
{
    DeviceRectToWorldCorners(device, out);
    out.NormalizeRect();
}

int CEntityRenderer::WorldLengthToDevice(double length) const
{
    // The difference of both ends' device columns: the scroll, centring and
    // paper offsets they share cancel, only their truncated page columns
    // differ (every line asks for its pen width so).
    if (const KeptDevice& k = m_device; k.on) [[likely]] {
        // The result depends on where the origin falls within a pixel: at 2 pixels per unit a
        // length of 1.2 gives 2 - 0 = 2 with origin 0, but 3 - 0 = 3 with origin 0.4. A negative
        // length gives a negative or zero result when the scale is positive.
        const double u = length + k.originX, u0 = 0.0 + k.originX;
        return RenderTruncateToDevice((u - k.left) * k.fx - k.dx) - RenderTruncateToDevice((u0 - k.left) * k.fx - k.dx);
    }
    const WofP& t = RenderTransformOf(m_pWofP);
    // v and v0 are there only because PrintAreaOffset moves both axes; their values are not used.
    double u = length + m_ptUserOrigin.x, v = 0.0;
    double u0 = 0.0 + m_ptUserOrigin.x, v0 = 0.0;
    if (m_pPrintVariants) {
        PrintAreaOffset(u, v);
        PrintAreaOffset(u0, v0);
    }
    double fx, fy;
    ScaleFactors(t, fx, fy);
    return RenderTruncateToDevice((u - t.left) * fx - t.dx) - RenderTruncateToDevice((u0 - t.left) * fx - t.dx);
}

double CEntityRenderer::WorldLengthToDeviceExact(double length) const
{
    const CDoublePoint p(length, 0.0), o(0.0, 0.0);
    CDoublePoint a, b;
    WorldToDeviceExact(&p, a);
    WorldToDeviceExact(&o, b);
    return a.x - b.x;
}

// Measured along x from column 0, so the shared offsets cancel. The result is never negative,
// while WorldLengthToDevice and WorldLengthToDeviceExact keep the sign.
double CEntityRenderer::DeviceLengthToWorld(int pixels) const
{
    double a[2], b[2];
    DeviceToWorld(pixels, 0, a);
    DeviceToWorld(0, 0, b);
    return std::fabs(a[0] - b[0]);
}

// Shortens p and q in place and returns 0 when nothing of the segment is left to show. While
// printing, or with an empty paint rectangle, the segment passes unchanged.
int CEntityRenderer::ClipToPaintRect(CPoint& p, CPoint& q) const
{
    if (m_bPrinting || m_rcPaint.IsRectEmpty())
        return 1;
    return ClipSegmentToRect(m_rcPaint, p, q);
}

int CEntityRenderer::ClipDeviceSegment(const CPoint& p, const CPoint& q, RECT& out) const
{
    CPoint a = p, b = q;
    // A metafile takes the whole page, whatever the window shows.
    if (!m_bMetafile && !ClipToPaintRect(a, b))
        return 0;
    // The RECT carries a directed segment, first end in left and top, second in right and bottom,
    // so left may exceed right. Normalising it would swap ends and could turn the line onto the
    // other diagonal. On a return of 0 it is not filled in.
    out.left = a.x;
    out.top = a.y;
    out.right = b.x;
    out.bottom = b.y;
    return 1;
}

int CEntityRenderer::IsSegmentVisible(const CPoint& p, const CPoint& q) const
{
    RECT r;
    return ClipDeviceSegment(p, q, r);
}

// Remembers the entity the next line starts from; IsEntityInView takes a line's first end from
// m_pPrevPen. A null entity or another kind clears it, so call this after each entity of a walk,
// including those passed by. Without a position argument m_posPrevPen keeps its old value.
CEntity* CEntityRenderer::SetPenPosition(CEntity* entity, POSITION* position)
{
    if (entity && (entity->m_nType == ENTITY_MOVEPEN || entity->m_nType == ENTITY_LINE)) {
        m_pPrevPen = entity;
        if (position)
            m_posPrevPen = *position;
    } else {
        m_pPrevPen = nullptr;
        if (position)
            m_posPrevPen = nullptr;
    }
    return m_pPrevPen;
}

void CEntityRenderer::DrawWorldSegment(CDC* dc, const CDoublePoint& a, const CDoublePoint& b)
{
    CPoint p, q;
    WorldToDevicePoint(&a, p);
    WorldToDevicePoint(&b, q);
    RECT r;
    if (!ClipDeviceSegment(p, q, r))
        return;
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.bottom);
}

void CEntityRenderer::DrawWorldRectOutline(CDC* dc, const CDoubleRect& rect)
{
    const CDoublePoint tl(rect.x1, rect.y1), tr(rect.x2, rect.y1), br(rect.x2, rect.y2), bl(rect.x1, rect.y2);
    // The sides run round in one direction, each starting where the last ended. GDI's LineTo
    // leaves out its end pixel, and the next side's first pixel fills that corner.
    DrawWorldSegment(dc, tl, tr);
    DrawWorldSegment(dc, tr, br);
    DrawWorldSegment(dc, br, bl);
    DrawWorldSegment(dc, bl, tl);
}

void CEntityRenderer::DrawTransformedSegment(CDC* dc, CDoublePoint& a, CDoublePoint& b, const CDoublePoint* offset,
                                             int degrees, const CDoublePoint* rotationOrigin, double scale,
                                             const CDoublePoint* scaleOrigin, int mode, int width)
{
    // The caller's points themselves are moved, and stay moved even if the segment is then clipped
    // away. The order matters: with an offset of 10 and a scale of 2 about 0, x 0 goes to 10 and
    // then 20, while scaling first would give 10.
    for (CDoublePoint* p : {&a, &b}) {
        if (offset)
            p->Offset(*offset);
        if (rotationOrigin)
            p->Rotate(degrees, *rotationOrigin);
        if (scaleOrigin)
            p->Scaling(*scaleOrigin, scale);
    }
    CPoint p, q;
    WorldToDevicePoint(&a, p);
    WorldToDevicePoint(&b, q);
    RECT r;
    if (!ClipDeviceSegment(p, q, r))
        return;
    // Mode 10 invalidates the segment's band instead of drawing it, and dc is not touched in that
    // mode. The unclipped world ends are passed on, since InvalidateWorldLine converts and clips
    // for itself.
    if (mode == 10) {
        InvalidateWorldLine(a, b, width);
        return;
    }
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.bottom);
}

void CEntityRenderer::DrawTransformedArc(CDC* dc, const CDoublePoint& centre, double radius, double start,
                                         double sweep, const CDoublePoint* offset, int degrees,
                                         const CDoublePoint* rotationOrigin, double scale,
                                         const CDoublePoint* scaleOrigin, int mode, int width)
{
    CDoublePoint c = centre;
    if (offset)
        c.Offset(*offset);
    if (rotationOrigin)
        c.Rotate(degrees, *rotationOrigin);
    if (scaleOrigin)
        c.Scaling(*scaleOrigin, scale);
    constexpr int kArcCapacity = 1000;
    // The radius takes scale and the start angle takes degrees even when the matching origin is
    // null, so a caller without a placement must pass 1.0 and 0. A start of 0 with 90 degrees
    // becomes about 1.5708 radians; the sweep is unaffected by turning.
    const double arc[5] = {c.x, c.y, radius * scale, start + degrees * kRenderDegree, sweep};
    double first[2];
    // Two doubles per point, so 1000 points need 2000 entries; kept on the heap rather than taking
    // 16000 bytes of stack.
    auto points = std::make_unique<double[]>(2 * kArcCapacity);
    const int n = GeoArcPoints(arc, 0.03, first, points.get(), kArcCapacity);
    if (n <= 0)
        return;
    CPoint prev;
    const CDoublePoint f(first);
    WorldToDevicePoint(&f, prev);
    for (int i = 0; i < n; ++i) {
        const CDoublePoint w(&points[2 * i]);
        CPoint cur;
        WorldToDevicePoint(&w, cur);
        RECT r;
        if (ClipDeviceSegment(prev, cur, r)) {
            // The test only decides visibility: the piece goes whole.
            if (mode == 10) {
                const RECT whole = {prev.x, prev.y, cur.x, cur.y};
                InvalidateDeviceSegment(whole, cur, width);
            } else {
                dc->MoveTo(prev.x, prev.y);
                dc->LineTo(cur.x, cur.y);
            }
        }
        // Moves on even when the piece was not visible; otherwise the next visible piece would
        // start from an old point and cut across the arc.
        prev = cur;
    }
}

void CEntityRenderer::InvalidateDeviceLine(CPoint a, CPoint b, int width)
{
    if (!m_pView)
        return;
    // Only shortens a segment that crosses the paint rectangle; one wholly
    // outside keeps its points.
    ClipToPaintRect(a, b);
    // Clipping has to come first, because m_rcPaint is in the device coordinates that
    // WorldToDevice yields, not in client coordinates.
    m_pView->ScrolledToClient(a);
    m_pView->ScrolledToClient(b);
    POINT corners[4];
    MakeLineOutlinePoints(a, b, corners, width);
    CRgn region;
    if (!region.CreatePolygonRgn(corners, 4, WINDING))
        return;
    m_pView->InvalidateRenderRgn(&region, TRUE);
}

void CEntityRenderer::InvalidateWorldLine(const CDoublePoint& a, const CDoublePoint& b, int width)
{
    if (!m_pView)
        return;
    CPoint p, q;
    WorldToDevicePoint(&a, p);
    WorldToDevicePoint(&b, q);
    InvalidateDeviceLine(p, q, width);
}

void CEntityRenderer::InvalidateDeviceSegment(const RECT& first, CPoint second, int width)
{
    // Only the left and top of first are read, as the segment's start; its right and bottom are
    // ignored in favour of second.
    InvalidateDeviceLine(CPoint(first.left, first.top), second, width);
}

void CEntityRenderer::InvalidateWorldRectOutline(const CDoubleRect& rect, int width)
{
    const CDoublePoint tl(rect.x1, rect.y1), tr(rect.x2, rect.y1), br(rect.x2, rect.y2), bl(rect.x1, rect.y2);
    InvalidateWorldLine(tl, tr, width);
    InvalidateWorldLine(tr, br, width);
    InvalidateWorldLine(br, bl, width);
    InvalidateWorldLine(bl, tl, width);
}

void CEntityRenderer::InvalidateWorldRect(const CDoubleRect& rect)
{
    if (!m_pView)
        return;
    CRect r;
    WorldRectToDevice(&rect, r);
    r.NormalizeRect();
    CPoint tl = r.TopLeft(), br = r.BottomRight();
    m_pView->ScrolledToClient(tl);
    m_pView->ScrolledToClient(br);
    r.SetRect(tl.x, tl.y, br.x, br.y);
    // A GDI rectangle leaves out its right and bottom edge, so the pixels the far corner falls on
    // would be missed. Growing 10..30 to 9..31 covers columns 9 to 30.
    r.InflateRect(1, 1);
    m_pView->InvalidateRenderRect(&r, TRUE);
}

void CEntityRenderer::InvalidateWorldCircle(const CDoublePoint& centre, double radius, int width)
{
    if (!m_pView)
        return;
    int c[2], e[2];
    WorldToDevice(centre.x, centre.y, c);
    WorldToDevice(centre.x + radius, centre.y, e);
    // The radius is the distance between two truncated columns, so it follows the horizontal scale
    // alone. At 2 pixels per unit, centre 10.4 and radius 3 give columns 20 and 26, hence 6.
    const int r = e[0] - c[0];
    CPoint cc(c[0], c[1]);
    m_pView->ScrolledToClient(cc);
    // The caller owns the returned region, and the unique_ptr frees it after the view has been
    // told. A null region means nothing is invalidated.
    std::unique_ptr<CRgn> region(CreateCircleRegion(cc.x, cc.y, r, width + 1, 0));
    if (region)
        m_pView->InvalidateRenderRgn(region.get(), TRUE);
}

void CEntityRenderer::InvalidateEntityOutline(CEntity* entity)
{
    if (!m_pView || !entity)
        return;
    if (entity->m_nType == ENTITY_LINE) {
        auto* line = static_cast<CLine*>(entity);
        // A line stores only its far end; the near end comes from the entity m_pStart points to,
        // so without one there is no segment to invalidate.
        if (!line->m_pStart)
            return;
        InvalidateWorldLine(line->m_pStart->GetFirstPoint(), line->m_Point, entity->m_nPen + 1);
    } else if (entity->m_nType == ENTITY_CIRCLE) {
        auto* circle = static_cast<CCircle*>(entity);
        InvalidateWorldCircle(circle->m_ptCenter, circle->m_dRadius, entity->m_nPen + 1);
    }
}

void CEntityRenderer::InvalidateAssistLine(CEntity* entity)
{
    if (!m_pView || !entity || entity->m_nType != ENTITY_ASSISTLINE)
        return;
    auto* assist = static_cast<CAssistLine*>(entity);
    // Normalised first, because the vertical check below compares against just two angles.
    const double angle = NormalizeRadians(assist->m_dAngle);
    double dx = 20000.0 * std::cos(angle);
    const double dy = 20000.0 * std::sin(angle);
    // cos does not give exactly 0 there; the band must stay vertical.
    if (IsNearlyEqual(angle, 1.5707963267948966) || IsNearlyEqual(angle, 4.71238898))
        dx = 0.0;
    // The line has no ends of its own, so it is taken 20000 units each way: through (50, 70) at
    // angle 0 it runs from (-19950, 70) to (20050, 70). InvalidateDeviceLine then shortens it to
    // the paint rectangle where it crosses that.
    const CDoublePoint a(assist->m_Point.x - dx, assist->m_Point.y - dy);
    const CDoublePoint b(assist->m_Point.x + dx, assist->m_Point.y + dy);
    InvalidateWorldLine(a, b, 1);
}

void CEntityRenderer::InvalidateCircuitAddressLabels(const KvAddressLabels& labels)
{
    if (!m_pView || !m_pPageInfo)
        return;
    const CPageInfo& g = *m_pPageInfo;
    int size[2];
    GetPaperSize(g.paperKind, size);
    const double H = size[1];
    const int n = labels.nCount;
    // Extent of the labels for n of them: a is the width of the strip beside the grid, b the
    // height of the band below it. Two labels give 205 and 84; with none, 35 and 30 are still
    // invalidated.
    const double a = n * 85 + 35;
    const double b = n * 27 + 30;
    const double rx = labels.dOffsetX, ry = labels.dOffsetY;
    const double gx = g.gridOriginX, gy = g.gridOriginY;
    const double R = g.rowCount, C = g.columnCount, pr = g.rowPitch, pc = g.columnPitch;
    if (g.gridLayout == 0 || g.gridLayout == 2) {
        // The strip starts at the last column, hence C - 1 pitches from the grid origin, and world
        // y is counted up from the paper's bottom, hence H minus the distance from the top. With H
        // 2000, gy 100, ry 0, 11 rows and a pitch of 150 it spans y 1930 down to 280.
        const double left = (C - 1) * pc + gx + rx;
        CDoubleRect r(left, H + ry - gy + 30, left + a, H - ((R - 1) * pr + gy + 120));
        InvalidateWorldRect(r);
        if (g.gridLayout == 2) {
            // Layout 2 has a second strip of the same size, moved right by rightOffset; r is
            // reused, so the first strip must be invalidated before this shift.
            r.x1 += g.rightOffset;
            r.x2 += g.rightOffset;
            InvalidateWorldRect(r);
        }
        return;
    }
    // The other layouts have their labels in a band that starts at the last row and goes down by
    // b, reaching 85 units past the first and last column.
    const double top = H - (R - 1) * pr - gy - ry;
    InvalidateWorldRect(CDoubleRect(rx + gx - 85, top, (C - 1) * pc + gx + rx + 85, top - b));
}
