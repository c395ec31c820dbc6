/*
 * Implements the GDI region calls on QRegion. The creation functions build a QRegion and register
 * it as a new object, and the others look the handles up and read or replace the region inside.
 * Rectangles pass through NormalRect first, so their corners may come in either order. Functions
 * that report a kind get it from RegionKind after the change, and the CRgn methods at the end
 * forward to the global functions.
 */
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>

#include "platform/gdi/GdiImpl.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Rgn.h"

using namespace kvgdi;

namespace {

HRGN Make(const QRegion& r)
{
    auto o = std::make_unique<RgnObj>();
    o->type = OBJ_REGION;
    o->rgn = r;
    return reinterpret_cast<HRGN>(Register(std::move(o)));
}

// The points of all polygons lie one after another in pts, counts[p] of them for polygon p. The
// callers have checked the pointers and counts; nothing is checked again here.
QRegion PolygonRegion(const POINT* pts, const INT* counts, int polygons, int fillMode)
{
    QRegion out;
    const Qt::FillRule rule = fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    // A single polygon is left to QRegion; several are scanned pixel by pixel below.
    if (polygons == 1) {
        QPolygon poly;
        for (int i = 0; i < counts[0]; ++i)
            poly << QPoint(pts[i].x, pts[i].y);
        return QRegion(poly, rule);
    }
    // Several polygons fill together under one rule.
    QPainterPath path;
    path.setFillRule(rule);
    // k runs on across the polygons and is not reset, as pts is one continuous array.
    int k = 0;
    for (int p = 0; p < polygons; ++p) {
        QPolygonF poly;
        for (int i = 0; i < counts[p]; ++i, ++k)
            poly << QPointF(pts[k].x, pts[k].y);
        path.addPolygon(poly);
        path.closeSubpath();
    }
    const QRectF box = path.boundingRect();
    // Goes through the bounding box row by row and adds each run of covered pixels as a rectangle
    // one pixel high.
    for (int y = static_cast<int>(std::floor(box.top())); y < std::ceil(box.bottom()); ++y) {
        int runStart = INT32_MIN;
        // The scan goes on to the rounded-up right edge, so that a run touching it is closed. With
        // a box from 2 to 10, x = 10 tests 10.5, which is outside, and the run is added as 2 with
        // width 8.
        for (int x = static_cast<int>(std::floor(box.left())); x <= std::ceil(box.right()); ++x) {
            // A pixel belongs to the region when its centre does.
            const bool in = path.contains(QPointF(x + 0.5, y + 0.5));
            if (in && runStart == INT32_MIN)
                runStart = x;
            if (!in && runStart != INT32_MIN) {
                out += QRect(runStart, y, x - runStart, 1);
                runStart = INT32_MIN;
            }
        }
    }
    return out;
}

}  // namespace

// Puts the edges in order and leaves out the right and bottom ones: left 10 and right 2 give
// columns 2 to 9, a width of 8.
QRect kvgdi::NormalRect(int l, int t, int r, int b)
{
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

// The kind follows from the number of rectangles: none, one, or more.
int kvgdi::RegionKind(const QRegion& r)
{
    const int n = r.rectCount();
    return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return Make(QRegion(NormalRect(left, top, right, bottom))); }
HRGN CreateRectRgnIndirect(const RECT* r)
{
    return r != nullptr ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}
HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return Make(QRegion(NormalRect(left, top, right, bottom), QRegion::Ellipse));
}
HRGN CreateEllipticRgnIndirect(const RECT* r)
{
    return r != nullptr ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int we, int he)
{
    const QRect r = NormalRect(left, top, right, bottom);
    QPainterPath path;
    // we and he are the full width and height of the corner ellipse, while Qt takes radii: 10
    // becomes 5.
    path.addRoundedRect(QRectF(r), we / 2.0, he / 2.0);
    // The curves are flattened to a polygon and its points rounded to whole pixels before filling.
    return Make(QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (points == nullptr || count < 2)
        return nullptr;
    const INT counts[1] = {count};
    return Make(PolygonRegion(points, counts, 1, fillMode));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    if (points == nullptr || counts == nullptr || polygons <= 0)
        return nullptr;
    // Each count is checked before any point is read, so one bad polygon refuses the whole call.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2)
            return nullptr;
    return Make(PolygonRegion(points, counts, polygons, fillMode));
}

// The result is worked out in full before it is assigned, so dst may be the same region as a or b.
// On ERROR, also for an unknown mode, dst keeps its old area.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode)
{
    RgnObj* d = Rgn(dst);
    RgnObj* ra = Rgn(a);
    // A copy has no second source; ra stands in for it so that the null check below passes
    // whatever b is.
    RgnObj* rb = mode == RGN_COPY ? ra : Rgn(b);
    if (d == nullptr || ra == nullptr || rb == nullptr)
        return ERROR;
    switch (mode) {
    case RGN_AND: d->rgn = ra->rgn->intersected(*rb->rgn); break;
    case RGN_OR: d->rgn = ra->rgn->united(*rb->rgn); break;
    case RGN_XOR: d->rgn = ra->rgn->xored(*rb->rgn); break;
    case RGN_DIFF: d->rgn = ra->rgn->subtracted(*rb->rgn); break;
    case RGN_COPY: d->rgn = *ra->rgn; break;
    default: return ERROR;
    }
    return RegionKind(*d->rgn);
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    RgnObj* r = Rgn(rgn);
    return r != nullptr && r->rgn->contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT* rc)
{
    RgnObj* r = Rgn(rgn);
    if (r == nullptr || rc == nullptr)
        return FALSE;
    return r->rgn->intersects(NormalRect(rc->left, rc->top, rc->right, rc->bottom));
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    RgnObj* ra = Rgn(a);
    RgnObj* rb = Rgn(b);
    // Compares the areas, so two separate handles can be equal.
    return ra != nullptr && rb != nullptr && *ra->rgn == *rb->rgn;
}

int GetRgnBox(HRGN rgn, LPRECT rc)
{
    RgnObj* r = Rgn(rgn);
    if (r == nullptr || rc == nullptr)
        return ERROR;
    const QRect b = r->rgn->boundingRect();
    if (r->rgn->isEmpty())
        *rc = RECT{0, 0, 0, 0};
    else
        *rc = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return RegionKind(*r->rgn);
}

int OffsetRgn(HRGN rgn, int dx, int dy)
{
    RgnObj* r = Rgn(rgn);
    if (r == nullptr)
        return ERROR;
    r->rgn->translate(dx, dy);
    return RegionKind(*r->rgn);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    RgnObj* r = Rgn(rgn);
    if (r == nullptr)
        return FALSE;
    // The area is replaced inside the existing object, so the handle stays the same.
    r->rgn = QRegion(NormalRect(left, top, right, bottom));
    return TRUE;
}

// The cast is not checked, so h must be the handle of a region.
CRgn* CRgn::FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) { return Attach(::CreateEllipticRgnIndirect(r)); }
BOOL CRgn::CreatePolygonRgn(const POINT* p, int n, int mode) { return Attach(::CreatePolygonRgn(p, n, mode)); }
BOOL CRgn::CreatePolyPolygonRgn(const POINT* p, const INT* c, int n, int mode)
{
    return Attach(::CreatePolyPolygonRgn(p, c, n, mode));
}
BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int w, int h)
{
    return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
}
void CRgn::SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    // A null CRgn is passed on as a null handle; with RGN_COPY, b may be null because it is not
    // looked up.
    return ::CombineRgn(*this, a != nullptr ? HRGN(*a) : nullptr, b != nullptr ? HRGN(*b) : nullptr, mode);
}
int CRgn::CopyRgn(const CRgn* src) { return ::CombineRgn(*this, src != nullptr ? HRGN(*src) : nullptr, nullptr, RGN_COPY); }
BOOL CRgn::EqualRgn(const CRgn* other) const { return other != nullptr && ::EqualRgn(*this, *other); }
int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
int CRgn::GetRgnBox(LPRECT r) const { return ::GetRgnBox(*this, r); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL CRgn::RectInRegion(LPCRECT r) const { return ::RectInRegion(*this, r); }
