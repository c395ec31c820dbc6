// CDC: lines, shapes, fills, pixels and blits, with the Windows pixel rules.
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "platform/gdi/GdiImpl.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Rgn.h"

#include <cmath>

using namespace kvgdi;

namespace {

// Cosmetic dash lengths in pixels, as Windows draws them.
const std::vector<qreal> kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6}, kDashDotDot{9, 3, 3, 3, 3, 3},
    kAlternate{1, 1};

// A pen converted to toolkit form. With none set, callers skip the stroke. The geometric flag also
// decides coordinates: wide pens are drawn along pixel centres, one-pixel pens on whole numbers,
// so drawing code must test it before it places points.
struct PenInfo {
    bool none = true;
    bool geometric = false;
    QPen pen;
};

PenInfo MakePen(const PenObj* p)
{
    PenInfo info;
    // A missing pen object and PS_NULL end up the same: none stays true and nothing is stroked.
    if (p == nullptr || (p->style & PS_STYLE_MASK) == PS_NULL)
        return info;
    info.none = false;
    const DWORD kind = p->style & PS_STYLE_MASK;
    // Plain pens are wide from width 2 on; an extended pen must also have the PS_GEOMETRIC type.
    // An extended cosmetic pen of width 5 is therefore drawn one pixel wide, and so is a geometric
    // pen of width 1.
    info.geometric = p->width >= 2 && (!p->extended || (p->style & PS_TYPE_MASK) == PS_GEOMETRIC);
    QPen pen(ToQColor(p->color));
    pen.setJoinStyle(Qt::RoundJoin);
    if (!info.geometric) {
        // One pixel; a flat end leaves out the last pixel of each line.
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setWidth(p->width);
        // Only extended pens carry cap and join bits in their style; plain wide pens get round
        // caps and round joins.
        const DWORD cap = p->extended ? (p->style & PS_ENDCAP_MASK) : PS_ENDCAP_ROUND;
        pen.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : (cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap));
        const DWORD join = p->extended ? (p->style & PS_JOIN_MASK) : PS_JOIN_ROUND;
        pen.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : (join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin));
    }
    std::vector<qreal> dashes;
    // User entries are divided by this unit because a dash pattern counts in pen widths: an entry
    // of 12 on a pen of width 4 becomes 3, which is drawn as 12 pixels again.
    const qreal unit = info.geometric ? p->width : 1;
    switch (kind) {
    case PS_DASH: dashes = kDash; break;
    case PS_DOT: dashes = kDot; break;
    case PS_DASHDOT: dashes = kDashDot; break;
    case PS_DASHDOTDOT: dashes = kDashDotDot; break;
    case PS_ALTERNATE: dashes = kAlternate; break;
    case PS_USERSTYLE:
        // Entries are device units; the toolkit counts in pen widths.
        for (DWORD e : p->entries)
            dashes.push_back(static_cast<qreal>(e));
        // A dash pattern needs an even number of entries, dash then gap. An odd list is doubled,
        // so {4, 2, 6} becomes {4, 2, 6, 4, 2, 6} and dashes and gaps change places in the second
        // half.
        if (dashes.size() % 2 == 1) {
            // The copy is needed because inserting a vector's own range into itself is undefined:
            // growing it invalidates the source iterators.
            const auto copy = dashes;
            dashes.insert(dashes.end(), copy.begin(), copy.end());
        }
        break;
    default: break;
    }
    if (!dashes.empty()) {
        QList<qreal> pattern;
        const bool stock = kind != PS_USERSTYLE;
        // With a geometric PS_DASH pen of width 4, the stock lengths 18 and 6 become 6 and 2 pen
        // widths, drawn as 24 and 8 pixels. A one-pixel pen keeps 18 and 6.
        for (qreal v : dashes) {
            // Stock styles of geometric pens grow with the width (in pen units).
            qreal len = stock && info.geometric ? v / 3.0 : v / unit;
            // The lower limit keeps a zero entry in a user style from putting a zero length into
            // the pattern.
            pattern << std::max<qreal>(len, 0.0001);
        }
        pen.setDashPattern(pattern);
    }
    info.pen = pen;
    return info;
}

// The toolkit form of the selected pen, made once per kind of pen and
// thread: a caller that makes a pen object per line, or a small pen cache
// that frees and makes them again, still converts each kind once.
const PenInfo& PenOf(const DCImpl* d)
{
    // One converted pen with the attributes it was made from. The attributes let a new pen object
    // of the same kind reuse the conversion; serial is the pen object that matched last, and 0
    // marks a slot not filled yet.
    struct Slot {
        std::uint64_t serial = 0;
        DWORD style = 0;
        int width = 0;
        COLORREF color = 0;
        bool extended = false;
        std::vector<DWORD> entries;
        PenInfo info;
    };
    // One cache per thread, so no lock is needed. The returned reference points into it, and a
    // later call for another pen that falls into the same slot overwrites it, so use it before
    // another pen is looked up.
    thread_local Slot cache[16] KV_GDI_TLS;
    thread_local const PenInfo none KV_GDI_TLS;
    const PenObj* p = SelectedPen(d);
    if (p == nullptr)
        return none;
    // The slot comes from colour, style and width only, with higher bits folded into the low four.
    // A black solid pen of width 1 gives key 1 and slot 1. Pens that differ only in entries or in
    // extended share a slot; the full comparison below tells them apart.
    const std::uint64_t key = (static_cast<std::uint64_t>(p->color) * 31 + p->style) * 31 + static_cast<unsigned>(p->width);
    Slot& s = cache[(key ^ (key >> 17)) % 16];
    // Quick path for the same pen object. It relies on a pen's attributes staying fixed for as
    // long as it keeps its serial.
    if (s.serial == p->serial)
        return s.info;
    // A new serial with equal attributes keeps the converted pen and only takes over the serial
    // below. Any attribute that MakePen reads must be compared here, or a wrong pen would be
    // returned.
    if (s.serial == 0 || s.style != p->style || s.width != p->width || s.color != p->color ||
        s.extended != p->extended || s.entries != p->entries) {
        s.info = MakePen(p);
        s.style = p->style;
        s.width = p->width;
        s.color = p->color;
        s.extended = p->extended;
        s.entries = p->entries;
    }
    s.serial = p->serial;
    return s.info;
}

// Tells whether a pixel of the repeating 8 x 8 hatch cell has the hatch colour. HS_CROSS, for
// example, sets row 7 and column 7, and HS_BDIAGONAL runs from (0, 7) up to (7, 0).
bool HatchBit(ULONG_PTR hatch, int x, int y)
{
    // Masking wraps negative coordinates correctly too: -1 & 7 is 7, so the hatch continues
    // without a seam to the left of and above the brush origin.
    x &= 7;
    y &= 7;
    const bool h = y == 7, v = x == 7, f = x == y, b = x + y == 7;
    switch (hatch) {
    case HS_HORIZONTAL: return h;
    case HS_VERTICAL: return v;
    case HS_FDIAGONAL: return f;
    case HS_BDIAGONAL: return b;
    case HS_CROSS: return h || v;
    case HS_DIAGCROSS: return f || b;
    default: return false;
    }
}

// The colour of a brush at a device pixel; false where the brush leaves
// the pixel alone (transparent hatch background, null brush).
bool BrushPixel(const DCImpl* d, const BrushObj* b, int x, int y, bool useBkMode, QRgb* out)
{
    if (b == nullptr || b->style == BS_NULL)
        return false;
    // Patterns are anchored at the brush origin, in device pixels: with an origin of x = 3, device
    // column 3 shows pattern column 0.
    const int px = x - d->st.brushOrg.x, py = y - d->st.brushOrg.y;
    switch (b->style) {
    case BS_SOLID: *out = ToRgb(b->color); return true;
    case BS_HATCHED:
        if (HatchBit(b->hatch, px, py)) {
            *out = ToRgb(b->color);
            return true;
        }
        // MakeBrush passes useBkMode as true and leaves hatch gaps clear in TRANSPARENT mode. The
        // blits and the drag frame pass false, so for them gaps take the background colour
        // whatever the mode.
        if (useBkMode && d->st.bkMode == TRANSPARENT)
            return false;
        *out = ToRgb(d->st.bkColor);
        return true;
    case BS_PATTERN: {
        const int w = b->pattern->width(), h = b->pattern->height();
        // The remainder of a negative number is negative in C++, hence the second step: with w = 8
        // and px = -3, (-3 + 8) % 8 gives column 5.
        const QRgb c = b->pattern->pixel(((px % w) + w) % w, ((py % h) + h) % h);
        // A monochrome pattern holds no colours of its own: zero pixels take the text colour and
        // the others the background colour, read from the DC at the time of drawing. The mask
        // drops alpha from the test.
        if (b->patternMono)
            *out = (c & 0xFFFFFF) != 0 ? ToRgb(d->st.bkColor) : ToRgb(d->st.textColor);
        else
            *out = c;
        return true;
    }
    default: return false;
    }
}

// A brush in toolkit form; none means the area is not filled at all.
struct BrushInfo {
    bool none = true;
    QBrush brush;
};

BrushInfo MakeBrush(const DCImpl* d, const BrushObj* b)
{
    BrushInfo info;
    if (b == nullptr || b->style == BS_NULL)
        return info;
    info.none = false;
    if (b->style == BS_SOLID) {
        info.brush = QBrush(ToQColor(b->color));
        return info;
    }
    // Hatches and patterns: an 8 x 8 tile aligned to the brush origin in
    // device pixels, so lines are 8 device pixels apart on any device.
    const int w = b->style == BS_PATTERN ? b->pattern->width() : 8;
    const int h = b->style == BS_PATTERN ? b->pattern->height() : 8;
    QImage tile(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb c = 0;
            // Adding the brush origin here cancels the subtraction in BrushPixel, so the tile
            // starts at pattern column and row 0 and the transform below does the aligning. Pixels
            // the brush leaves alone become fully transparent.
            tile.setPixel(x, y, BrushPixel(d, b, x + d->st.brushOrg.x, y + d->st.brushOrg.y, true, &c) ? c : 0u);
        }
    info.brush = QBrush(tile);
    const QPoint off = Offset(d);
    // The painter works in logical units while the brush origin is in device pixels, so the device
    // offset is taken off: an origin of 5 with an offset of 20 gives -15, which lands on device
    // column 5.
    info.brush.setTransform(QTransform::fromTranslate(d->st.brushOrg.x - off.x(), d->st.brushOrg.y - off.y()));
    return info;
}

// The selected brush; solid ones are made once per brush object and thread,
// hatches and patterns depend on the origins and are made each time.
const BrushInfo& BrushOf(const DCImpl* d)
{
    struct Slot {
        std::uint64_t serial = 0;
        BrushInfo info;
    };
    thread_local Slot cache[16] KV_GDI_TLS;
    thread_local BrushInfo other KV_GDI_TLS;
    const BrushObj* b = SelectedBrush(d);
    // Null and non-solid brushes share the one slot named other, remade on each call. The
    // reference is good only until the next such call on this thread.
    if (b == nullptr || b->style != BS_SOLID) {
        other = MakeBrush(d, b);
        return other;
    }
    // The serial alone chooses and checks the slot, so a solid brush must not change its colour
    // while it keeps its serial.
    Slot& s = cache[b->serial % 16];
    if (s.serial != b->serial) {
        s.info = MakeBrush(d, b);
        s.serial = b->serial;
    }
    return s.info;
}

// The middle of a pixel: (3, 4) gives (3.5, 4.5). A wide line along such points covers the same
// amount on both sides of the pixel.
QPointF Center(int x, int y) { return QPointF(x + 0.5, y + 0.5); }

// The device rectangle a stroke may touch: the logical box, grown by half the pen width plus a
// margin of 2, and by 1 more at the right and bottom. For a one-pixel pen, columns 10 to 20 become
// 8 to 23 before the offset. It is normalised first because LineTo passes its end points in either
// order.
QRect DevBounds(const DCImpl* d, const QRect& logical, int penWidth)
{
    const int m = penWidth / 2 + 2;
    return logical.normalized().adjusted(-m, -m, m + 1, m + 1).translated(Offset(d));
}

// Smallest box that holds the points, both extremes included, so a single point gives a 1 x 1 box.
// With no points the result is empty and the extreme start values never get out.
QRect BoundsOf(const POINT* pts, int n)
{
    int l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (int i = 0; i < n; ++i) {
        l = std::min(l, static_cast<int>(pts[i].x));
        t = std::min(t, static_cast<int>(pts[i].y));
        r = std::max(r, static_cast<int>(pts[i].x));
        b = std::max(b, static_cast<int>(pts[i].y));
    }
    return n > 0 ? QRect(QPoint(l, t), QPoint(r, b)) : QRect();
}

// One-pixel pens have toolkit width 0 and count as 1 here; a null pen counts as 0.
int PenWidth(const PenInfo& p) { return p.none ? 0 : std::max(1, static_cast<int>(p.pen.widthF())); }

// True when calls on this DC are recorded. Drawing methods record before they paint, so a call
// that ends up painting nothing is still recorded, and several methods count being recorded as
// success.
bool Sinks(const DCImpl* d) { return d->sink != nullptr; }

// Records a call that carries its points, when the DC is recorded.
void EmitPoints(DCImpl* d, const char* name, std::initializer_list<int> args, const POINT* points, int count)
{
    if (!Sinks(d))
        return;
    GdiCall c = MakeCall(d, name, args);
    c.points.assign(points, points + count);
    Emit(d, std::move(c));
}

// Records a call on a rectangle (right and bottom outside it), its further
// arguments after, with the brush it paints with, if any.
void EmitBox(DCImpl* d, const char* name, const QRect& box, std::initializer_list<int> more, const BrushObj* b)
{
    if (!Sinks(d))
        return;
    // The right() and bottom() of a QRect are the last pixels inside it. Adding 1 gives edges
    // outside the box: left 10 and width 5 is recorded as 10 and 15.
    GdiCall c = MakeCall(d, name, {box.left(), box.top(), box.right() + 1, box.bottom() + 1});
    c.args.insert(c.args.end(), more.begin(), more.end());
    if (b != nullptr)
        c.brush = LOGBRUSH{b->style, b->color, b->hatch};
    Emit(d, std::move(c));
}

// Radial angle (degrees, counter-clockwise on screen) to the parametric
// angle of the toolkit's ellipse arcs.
double ParamAngle(const QRectF& box, double x, double y)
{
    // Scaling by the half axes turns a direction into the angle on a circle that was stretched
    // into the ellipse. In a box of 200 x 100, the point 50 right of and 50 above the centre lies
    // at 45 degrees, but the result is atan2(1, 0.5), about 63.4. The y difference is negated
    // because y grows downwards.
    const QPointF c = box.center();
    const double a = box.width() / 2, b = box.height() / 2;
    const double dx = x - c.x(), dy = -(y - c.y());
    // A box without width or height cannot be scaled by its half axes, since that would divide by
    // zero; the plain angle is used.
    if (a <= 0 || b <= 0)
        return std::atan2(dy, dx) * 180 / M_PI;
    return std::atan2(dy / b, dx / a) * 180 / M_PI;
}

// Gives the start angle and a signed span, positive for counter-clockwise. From 90 to 0 degrees
// the span is 270 counter-clockwise and -90 clockwise. Equal radials give a full turn of 360 or
// -360, never an empty arc.
void ArcAngles(const QRectF& box, int xs, int ys, int xe, int ye, int direction, double* start, double* span)
{
    const double a0 = ParamAngle(box, xs, ys);
    const double a1 = ParamAngle(box, xe, ye);
    double s = a1 - a0;
    if (direction == AD_CLOCKWISE) {
        while (s >= 0)
            s -= 360;
    } else {
        while (s <= 0)
            s += 360;
    }
    *start = a0;
    *span = s;
}

}  // namespace

// ---------------------------------------------------------------- lines

CPoint CDC::MoveTo(int x, int y)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return CPoint();
    const CPoint old = d->st.cur;
    // The position is in logical units and is stored unchanged, so a later change of origin moves
    // the place on the device where the next line starts.
    d->st.cur = CPoint(x, y);
    if (Sinks(d))
        Emit(d, MakeCall(d, "MoveTo", {x, y}));
    return old;
}

CPoint CDC::GetCurrentPosition() const
{
    DCImpl* d = Dc(m_hDC);
    return d != nullptr ? d->st.cur : CPoint();
}

BOOL CDC::LineTo(int x, int y)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return FALSE;
    const QPoint from(d->st.cur.x, d->st.cur.y);
    const QPoint to(x, y);
    // The position moves before any test of the pen, so a null pen or a zero-length line still
    // advances it. The old position had to be copied first.
    d->st.cur = CPoint(x, y);
    if (Sinks(d)) {
        // The arguments hold only the end point; the start is recorded as a point, so the call can
        // be understood without the earlier ones.
        GdiCall c = MakeCall(d, "LineTo", {x, y});
        c.points = {POINT{from.x(), from.y()}};
        Emit(d, std::move(c));
    }
    const PenInfo& pen = PenOf(d);
    // A line to its own start has only the end pixel, which is left out, so there is nothing to
    // draw.
    if (pen.none || from == to)
        return TRUE;
    // Rubber bands: a thin line with a raster operation combines only the
    // pixels along it.
    if (!pen.geometric && d->st.rop2 != R2_COPYPEN && PaintThinLine(d, from, to, pen.pen, d->st.rop2))
        return TRUE;
    // The in-bounds hint is given for one-pixel pens only. Caps and mitred corners of a wide pen
    // can reach farther than half its width from the points.
    const int hints = kPaintKeepsState | (pen.geometric ? 0 : kPaintInBounds);
    PaintOn(d, DevBounds(d, QRect(from, to), PenWidth(pen)), d->st.rop2, [&](QPainter& p) {
        p.setPen(pen.pen);
        if (pen.geometric)
            p.drawLine(Center(from.x(), from.y()), Center(to.x(), to.y()));
        else
            p.drawLine(from, to);
    }, hints);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    DCImpl* d = Dc(m_hDC);
    // Polyline neither uses nor moves the current position. Fewer than two points fail before
    // anything is recorded.
    if (d == nullptr || points == nullptr || count < 2)
        return FALSE;
    EmitPoints(d, "Polyline", {count}, points, count);
    const PenInfo& pen = PenOf(d);
    if (pen.none)
        return TRUE;
    PaintOn(d, DevBounds(d, BoundsOf(points, count), PenWidth(pen)), d->st.rop2, [&](QPainter& p) {
        p.setPen(pen.pen);
        if (pen.geometric) {
            QPolygonF poly;
            poly.reserve(count);
            for (int i = 0; i < count; ++i)
                poly << Center(points[i].x, points[i].y);
            p.drawPolyline(poly);
        } else {
            QPolygon poly;
            poly.reserve(count);
            for (int i = 0; i < count; ++i)
                poly << QPoint(points[i].x, points[i].y);
            p.drawPolyline(poly);
        }
    }, kPaintKeepsState | (pen.geometric ? 0 : kPaintInBounds));
    return TRUE;
}

BOOL CDC::PolylineTo(const POINT* points, int count)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || points == nullptr || count < 1)
        return FALSE;
    EmitPoints(d, "PolylineTo", {count}, points, count);
    // The current position becomes the first point: from (0, 0), the points (5, 0) and (5, 5) make
    // a polyline of three points.
    std::vector<POINT> all;
    all.push_back(d->st.cur);
    all.insert(all.end(), points, points + count);
    // Set before the pen is tested, so the position also advances with a null pen.
    d->st.cur = points[count - 1];
    const PenInfo& pen = PenOf(d);
    if (pen.none)
        return TRUE;
    Nest n(d);
    auto sink = std::move(d->sink);  // already recorded as one call
    const CPoint cur = d->st.cur;
    Polyline(all.data(), static_cast<int>(all.size()));
    d->st.cur = cur;
    // The recorder must go back before the method returns. Any early return added between taking
    // it out and this line would end the recording of later calls.
    d->sink = std::move(sink);
    return TRUE;
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return FALSE;
    if (Sinks(d))
        Emit(d, MakeCall(d, "Arc", {left, top, right, bottom, xStart, yStart, xEnd, yEnd}));
    const PenInfo& pen = PenOf(d);
    const QRect r = NormalRect(left, top, right, bottom);
    // A box less than 2 pixels wide or high has no curve to draw. The call still succeeds and has
    // been recorded.
    if (pen.none || r.width() < 2 || r.height() < 2)
        return TRUE;
    // The right and bottom edges lie outside the shape, so edges 0 and 10 give a curve from 0 to
    // 9. For a wide pen it runs from 0.5 to 9.5, along pixel centres.
    const QRectF box = pen.geometric ? QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1)
                                     : QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1);
    double start = 0, span = 0;
    ArcAngles(box, xStart, yStart, xEnd, yEnd, d->st.arcDirection, &start, &span);
    PaintOn(d, DevBounds(d, r, PenWidth(pen)), d->st.rop2, [&](QPainter& p) {
        p.setPen(pen.pen);
        QPainterPath path;
        // Without this move, arcTo would first draw a straight line from the path's start at (0,
        // 0) to the beginning of the arc.
        path.arcMoveTo(box, start);
        path.arcTo(box, start, span);
        p.drawPath(path);
    });
    return TRUE;
}

// ---------------------------------------------------------------- shapes

namespace {

// Fills the area with the brush, then strokes the outline with the pen,
// both in one pass of the raster operation.
void FillAndStroke(DCImpl* d, const QRect& logicalBounds, const QPainterPath& fillArea, const QPainterPath& outline)
{
    const PenInfo& pen = PenOf(d);
    const BrushInfo& brush = BrushOf(d);
    if (pen.none && brush.none)
        return;
    // Fill and stroke share one PaintOn call because the outline overlaps the fill. In two passes,
    // R2_XORPEN would combine the overlapping pixels with the destination twice.
    PaintOn(d, DevBounds(d, logicalBounds, PenWidth(pen)), d->st.rop2, [&](QPainter& p) {
        if (!brush.none)
            p.fillPath(fillArea, brush.brush);
        if (!pen.none) {
            p.setPen(pen.pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(outline);
        }
    });
}

}  // namespace

BOOL CDC::Polygon(const POINT* points, int count)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || points == nullptr || count < 2)
        return FALSE;
    const INT counts[1] = {count};
    EmitPoints(d, "Polygon", {count}, points, count);
    if (Sinks(d)) {
        // The call is already recorded as Polygon, so the recorder is taken out while PolyPolygon
        // draws, or it would be recorded a second time. The result can be ignored: what
        // PolyPolygon rejects has been checked above.
        auto sink = std::move(d->sink);
        PolyPolygon(points, counts, 1);
        d->sink = std::move(sink);
        return TRUE;
    }
    return PolyPolygon(points, counts, 1);
}

BOOL CDC::PolyPolygon(const POINT* points, const INT* counts, int polygons)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || points == nullptr || counts == nullptr || polygons <= 0)
        return FALSE;
    int total = 0;
    // Each count is checked before anything is recorded or drawn, so a bad one leaves no
    // half-finished figure. The caller's array must hold the sum of the counts: {3, 4} reads 7
    // points.
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    if (Sinks(d)) {
        GdiCall c = MakeCall(d, "PolyPolygon", {polygons});
        c.points.assign(points, points + total);
        c.counts.assign(counts, counts + polygons);
        Emit(d, std::move(c));
    }
    const PenInfo& pen = PenOf(d);
    QPainterPath fill, outline;
    // The fill mode decides about overlaps: a polygon inside another becomes a hole in alternate
    // mode, while in WINDING mode it is filled when both run in the same direction.
    fill.setFillRule(d->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // Runs on through all polygons, since their points follow one another in a single array; it
    // must not start again at 0 for each one.
    int k = 0;
    for (int i = 0; i < polygons; ++i) {
        QPolygonF f, o;
        for (int j = 0; j < counts[i]; ++j, ++k) {
            f << QPointF(points[k].x, points[k].y);
            // Only the outline moves to pixel centres for a wide pen; the fill stays on whole
            // coordinates.
            o << (pen.geometric ? Center(points[k].x, points[k].y) : QPointF(points[k].x, points[k].y));
        }
        fill.addPolygon(f);
        // Closing joins the last point to the first and ends the subpath, so the next polygon is
        // not connected to this one.
        fill.closeSubpath();
        outline.addPolygon(o);
        outline.closeSubpath();
    }
    FillAndStroke(d, BoundsOf(points, total), fill, outline);
    return TRUE;
}

namespace {

// Rectangle, Ellipse and RoundRect: the shape fills the box less its right
// and bottom edges; a wide pen's outline runs along pixel centres.
template <class AddShape>
BOOL DrawBoxShape(HDC hdc, const char* name, std::initializer_list<int> args, AddShape addShape)
{
    DCImpl* d = Dc(hdc);
    if (d == nullptr)
        return FALSE;
    if (Sinks(d))
        Emit(d, MakeCall(d, name, args));
    // The first four arguments must be left, top, right and bottom. Any further ones, such as the
    // corner size of RoundRect, are only recorded here; the shape function has to capture them
    // itself.
    const int* a = args.begin();
    const QRect r = NormalRect(a[0], a[1], a[2], a[3]);
    if (r.width() < 1 || r.height() < 1)
        return TRUE;
    // For edges 0 and 10 the box runs from 0 to 9: a rectangle's fill covers pixels 0 to 8 and a
    // one-pixel outline lies on 0 and 9. With a null pen the filled area is therefore one pixel
    // smaller.
    const QRectF box(r.left(), r.top(), r.width() - 1, r.height() - 1);
    QPainterPath fill, outline;
    // The shape function is called twice, for the fill and for the outline, so it must only add to
    // the path it is given.
    addShape(fill, box);
    addShape(outline, PenOf(d).geometric ? box.translated(0.5, 0.5) : box);
    FillAndStroke(d, r, fill, outline);
    return TRUE;
}

}  // namespace

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    return DrawBoxShape(m_hDC, "Rectangle", {left, top, right, bottom},
                        [](QPainterPath& path, const QRectF& box) { path.addRect(box); });
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    return DrawBoxShape(m_hDC, "Ellipse", {left, top, right, bottom},
                        [](QPainterPath& path, const QRectF& box) { path.addEllipse(box); });
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    return DrawBoxShape(m_hDC, "RoundRect", {left, top, right, bottom, width, height},
                        [&](QPainterPath& path, const QRectF& box) {
                            // Callers give the full width and height of the corner ellipse, while
                            // the path wants radii: a width of 10 becomes 5.
                            path.addRoundedRect(box, width / 2.0, height / 2.0);
                        });
}

BOOL CDC::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return FALSE;
    if (Sinks(d))
        Emit(d, MakeCall(d, "Pie", {left, top, right, bottom, xStart, yStart, xEnd, yEnd}));
    const QRect r = NormalRect(left, top, right, bottom);
    if (r.width() < 2 || r.height() < 2)
        return TRUE;
    const QRectF box(r.left(), r.top(), r.width() - 1, r.height() - 1);
    double start = 0, span = 0;
    ArcAngles(box, xStart, yStart, xEnd, yEnd, d->st.arcDirection, &start, &span);
    QPainterPath path;
    // Starting at the centre makes arcTo draw the first straight side to the start of the arc;
    // closing the path draws the second side back to the centre.
    path.moveTo(box.center());
    path.arcTo(box, start, span);
    path.closeSubpath();
    FillAndStroke(d, r, path, path);
    return TRUE;
}

// ---------------------------------------------------------------- rectangles and regions

namespace {

// Records a call on a rectangle and gives the rectangle back normalised.
QRect EmitRect(DCImpl* d, const char* name, const RECT& rc, std::initializer_list<int> more = {},
               const BrushObj* b = nullptr)
{
    // The record keeps the edges as passed, even when they are swapped, while the caller gets the
    // normalised box to paint. QRect corners are inclusive, hence the -1, which EmitBox adds back.
    EmitBox(d, name, QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)), more, b);
    return NormalRect(rc.left, rc.top, rc.right, rc.bottom);
}

// The band just inside a rectangle's edges. A 10 x 10 box with size 1 x 1 leaves out an 8 x 8
// middle and keeps 36 pixels. A null rectangle gives an empty region, which lets DrawDragRect work
// without an old or a new frame.
QRegion FrameRegion(const RECT* r, SIZE s)
{
    if (r == nullptr)
        return QRegion();
    const QRect q = NormalRect(r->left, r->top, r->right, r->bottom);
    QRegion frame(q);
    // When the box is too small for the band, the inner rectangle is empty and the whole box stays
    // in the frame.
    frame -= QRegion(q.adjusted(s.cx, s.cy, -s.cx, -s.cy));
    return frame;
}

// Paints a region (logical units) with a brush, copying.
void PaintRegion(DCImpl* d, const QRegion& logical, const BrushObj* b, int rop2)
{
    if (b == nullptr || b->style == BS_NULL || logical.isEmpty())
        return;
    // Converted afresh because the brush comes from the caller and need not be the one selected in
    // the DC, which is the one BrushOf caches.
    const BrushInfo brush = MakeBrush(d, b);
    PaintOn(d, logical.boundingRect().translated(Offset(d)), rop2, [&](QPainter& p) {
        for (const QRect& r : logical)
            p.fillRect(r, brush.brush);
    });
}

}  // namespace

void CDC::FillRect(LPCRECT rc, CBrush* brush)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || rc == nullptr || brush == nullptr)
        return;
    BrushObj* b = Brush(brush->m_hObject);
    // This box is not normalised, unlike the one in FillSolidRect: with swapped edges it is empty,
    // so the call is recorded but paints nothing.
    const QRect r(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1));
    EmitBox(d, "FillRect", r, {}, b);
    if (r.isEmpty())
        return;
    // Only a solid brush is certain to overwrite the whole box; a hatch in TRANSPARENT mode leaves
    // pixels as they were.
    if (b != nullptr && b->style == BS_SOLID)
        NoteCovered(d, r.translated(Offset(d)));
    PaintRegion(d, QRegion(r), b, R2_COPYPEN);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::FillSolidRect(LPCRECT rc, COLORREF color)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || rc == nullptr)
        return;
    // Set before the test for an empty box, so even a call that paints nothing changes the
    // background colour. A caller that must keep the old colour has to save it, as DrawEdge does.
    d->st.bkColor = color;
    const QRect r = EmitRect(d, "FillSolidRect", *rc, {static_cast<int>(color)});
    if (r.isEmpty())
        return;
    NoteCovered(d, r.translated(Offset(d)));
    PaintOn(d, r.translated(Offset(d)), R2_COPYPEN, [&](QPainter& p) { p.fillRect(r, ToQColor(color)); });
}

void CDC::FrameRect(LPCRECT rc, CBrush* brush)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || rc == nullptr || brush == nullptr)
        return;
    BrushObj* b = Brush(brush->m_hObject);
    // The frame is one pixel thick and copied with the given brush; neither the selected pen nor
    // the current raster operation has a say.
    if (!EmitRect(d, "FrameRect", *rc, {}, b).isEmpty())
        PaintRegion(d, FrameRegion(rc, SIZE{1, 1}), b, R2_COPYPEN);
}

void CDC::InvertRect(LPCRECT rc)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || rc == nullptr)
        return;
    const QRect r = EmitRect(d, "InvertRect", *rc);
    if (r.isEmpty())
        return;
    // R2_NOT inverts the destination and ignores the source colour, so black only marks which
    // pixels take part.
    PaintOn(d, r.translated(Offset(d)), R2_NOT, [&](QPainter& p) { p.fillRect(r, Qt::black); });
}

void CDC::DrawFocusRect(LPCRECT rc)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || rc == nullptr)
        return;
    const QRect r = EmitRect(d, "DrawFocusRect", *rc);
    if (r.isEmpty())
        return;
    const QRegion frame = FrameRegion(rc, SIZE{1, 1});
    // The offset is part of the pixel choice below, which ties the dots to the device. Drawing the
    // same device rectangle again under another origin hits the same pixels and so removes the
    // frame.
    const QPoint off = Offset(d);
    // Every other pixel, by device position, inverted.
    PaintOn(d, r.translated(off), R2_XORPEN, [&](QPainter& p) {
        // With an offset of (3, 0), logical pixel (0, 1) sums to 4 and is painted, while (1, 1)
        // sums to 5 and is skipped. White under XOR flips all colour bits.
        for (const QRect& band : frame)
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x)
                    if (((x + off.x() + y + off.y()) & 1) == 0)
                        p.fillRect(QRect(x, y, 1, 1), Qt::white);
    });
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return;
    if (Sinks(d))
        Emit(d, MakeCall(d, "Draw3dRect", {x, y, cx, cy, static_cast<int>(topLeft), static_cast<int>(bottomRight)}));
    Nest n(d);
    // The top and left strips stop one pixel short, so the top right and bottom left corners
    // belong to the bottomRight colour. With cx = 10 the top covers 9 pixels and the right strip
    // the tenth. Each strip sets the background colour, which ends up as bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight)
{
    if (r != nullptr)
        Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

BOOL CDC::DrawEdge(LPRECT rc, UINT edge, UINT flags)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || rc == nullptr)
        return FALSE;
    if (Sinks(d))
        Emit(d, MakeCall(d, "DrawEdge", {rc->left, rc->top, rc->right, rc->bottom, static_cast<int>(edge),
                                         static_cast<int>(flags)}));
    Nest n(d);
    // Saved because each FillSolidRect below replaces the background colour; it is put back before
    // the method returns.
    const COLORREF bk = d->st.bkColor;
    CRect r(*rc);
    // Draws one ring, limited to the sides in flags, and then shrinks r by those sides, so the
    // next ring falls inside it. All strips must be drawn before r shrinks, or the later ones
    // would come out short. Bottom and right are drawn last and own the corners they share.
    auto side = [&](COLORREF tl, COLORREF br) {
        if (flags & BF_TOP)
            FillSolidRect(r.left, r.top, r.Width(), 1, tl);
        if (flags & BF_LEFT)
            FillSolidRect(r.left, r.top, 1, r.Height(), tl);
        if (flags & BF_BOTTOM)
            FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
        if (flags & BF_RIGHT)
            FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
        if (flags & BF_TOP)
            r.top++;
        if (flags & BF_LEFT)
            r.left++;
        if (flags & BF_BOTTOM)
            r.bottom--;
        if (flags & BF_RIGHT)
            r.right--;
    };
    // Flat and mono edges use the same colour on all sides. When both flags are set, BF_MONO
    // decides the outer colour.
    if (flags & (BF_FLAT | BF_MONO)) {
        const COLORREF c = GetSysColor((flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        if (edge & BDR_OUTER)
            side(c, c);
        if (edge & BDR_INNER)
            side(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    } else {
        // Each of the two rings has its own bit, and raised wins if raised and sunken are both
        // set. EDGE_ETCHED, for example, is a sunken outer and a raised inner ring, which together
        // look like a groove.
        if (edge & BDR_RAISEDOUTER)
            side(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        else if (edge & BDR_SUNKENOUTER)
            side(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
        if (edge & BDR_RAISEDINNER)
            side(GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW));
        else if (edge & BDR_SUNKENINNER)
            side(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    }
    // By now r has lost the rings, so the middle never paints over the edge. It is skipped when
    // the rings have used up the whole box.
    if ((flags & BF_MIDDLE) && !r.IsRectEmpty())
        FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    d->st.bkColor = bk;
    // Hands back the area inside the edge: (0, 0, 20, 10) with EDGE_RAISED on all four sides
    // becomes (2, 2, 18, 8).
    if (flags & BF_ADJUST)
        *rc = r;
    return TRUE;
}

namespace {

// XORs the brush pattern into the pixels of a region, so a second call with the same brush, origin
// and colours restores them. It writes to the image directly, and a DC without a target image is
// left alone.
void PatInvertRegion(DCImpl* d, const QRegion& logical, const BrushObj* b)
{
    if (logical.isEmpty() || b == nullptr)
        return;
    QImage* img = TargetImage(d);
    if (img == nullptr)
        return;
    const QPoint off = Offset(d);
    // Writing to the rows bypasses any painter, so the limits must be applied by hand: first the
    // image, since a pixel outside it would be written to foreign memory, then the clip region,
    // which is in device units.
    QRegion dev = logical.translated(off) & QRegion(img->rect());
    if (d->st.clip)
        dev &= *d->st.clip;
    for (const QRect& r : dev)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Rows are treated as 32-bit pixels, so the target image must have a 32-bit format.
            auto* line = reinterpret_cast<QRgb*>(img->scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                QRgb pat = 0;
                // PATINVERT is pattern XOR destination, so the source argument of 0 plays no part.
                // White over 0x123456 gives 0xEDCBA9, and black changes nothing.
                if (BrushPixel(d, b, x, y, false, &pat))
                    line[x] = Rop3(PATINVERT, pat, 0, line[x]);
            }
        }
}

}  // namespace

void CDC::DrawDragRect(LPCRECT r, SIZE size, LPCRECT last, SIZE sizeLast, CBrush* brush, CBrush* lastBrush)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return;
    if (Sinks(d) && r != nullptr)
        Emit(d, MakeCall(d, "DrawDragRect", {r->left, r->top, r->right, r->bottom, size.cx, size.cy}));
    BrushObj* b = Brush(brush != nullptr ? brush->m_hObject : GetHalftoneBrush()->m_hObject);
    // Without lastBrush the old frame is taken to have been drawn with the current brush, or with
    // the halftone brush if that is missing too. It must be the brush really used before, or the
    // old frame would not be erased.
    BrushObj* lb = Brush(lastBrush != nullptr ? lastBrush->m_hObject : (brush != nullptr ? brush->m_hObject
                                                                                          : GetHalftoneBrush()->m_hObject));
    const QRegion now = FrameRegion(r, size);
    const QRegion before = FrameRegion(last, sizeLast);
    // With one brush, pixels in both frames would be XORed twice and come out unchanged, so they
    // can be left out. A frame that has not moved gives an empty difference and no drawing.
    if (b == lb) {
        // Only the difference changes, so shared edges do not flicker.
        PatInvertRegion(d, now.xored(before), b);
    } else {
        // With different brushes, shared pixels need both steps: one takes the old pattern off,
        // the other puts the new one on.
        PatInvertRegion(d, before, lb);
        PatInvertRegion(d, now, b);
    }
}

namespace {

// The region of a CRgn, or null.
const QRegion* RegionOf(CRgn* rgn)
{
    RgnObj* r = rgn != nullptr ? Rgn(rgn->m_hObject) : nullptr;
    // The pointer leads into the region object itself, not to a copy, so it must not be kept
    // beyond the life of that object.
    return r != nullptr ? &*r->rgn : nullptr;
}

BrushObj* BrushObjOf(CBrush* brush) { return brush != nullptr ? Brush(brush->m_hObject) : nullptr; }

}  // namespace

BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush)
{
    DCImpl* d = Dc(m_hDC);
    const QRegion* r = RegionOf(rgn);
    BrushObj* b = BrushObjOf(brush);
    if (d == nullptr || r == nullptr || b == nullptr)
        return FALSE;
    // Only the bounding box of the region is recorded, not its shape.
    EmitBox(d, "FillRgn", r->boundingRect(), {}, b);
    // The region counts as logical units here and moves with the origins, whereas a clip region is
    // in device units.
    PaintRegion(d, *r, b, R2_COPYPEN);
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* rgn)
{
    DCImpl* d = Dc(m_hDC);
    const QRegion* r = RegionOf(rgn);
    if (d == nullptr || r == nullptr)
        return FALSE;
    EmitBox(d, "PaintRgn", r->boundingRect(), {}, nullptr);
    // Uses the selected brush and the current raster operation, where FillRgn copies with a brush
    // of its own. With a null brush nothing is painted, but the call still succeeds.
    PaintRegion(d, *r, SelectedBrush(d), d->st.rop2);
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int width, int height)
{
    DCImpl* d = Dc(m_hDC);
    const QRegion* r = RegionOf(rgn);
    BrushObj* b = BrushObjOf(brush);
    if (d == nullptr || r == nullptr || b == nullptr || width < 0 || height < 0)
        return FALSE;
    EmitBox(d, "FrameRgn", r->boundingRect(), {width, height}, b);
    // The frame is what is left of the region when it is shrunk by the
    // width and height from every side.
    QRegion across = *r;
    // A pixel survives all shifts only if its neighbours up to width away on both sides are in the
    // region too. For columns 0 to 9 and width 2, columns 2 to 7 remain.
    for (int dx = -width; dx <= width; ++dx)
        across &= r->translated(dx, 0);
    QRegion inner = across;
    // Shifting the result of the first pass, not the region itself, tests the whole box around
    // each pixel with two short loops instead of nested ones. With width and height 0, inner
    // equals the region and the frame is empty.
    for (int dy = -height; dy <= height; ++dy)
        inner &= across.translated(0, dy);
    PaintRegion(d, r->subtracted(inner), b, R2_COPYPEN);
    return TRUE;
}

BOOL CDC::InvertRgn(CRgn* rgn)
{
    DCImpl* d = Dc(m_hDC);
    const QRegion* r = RegionOf(rgn);
    if (d == nullptr || r == nullptr)
        return FALSE;
    EmitBox(d, "InvertRgn", r->boundingRect(), {}, nullptr);
    PaintOn(d, r->boundingRect().translated(Offset(d)), R2_NOT, [&](QPainter& p) {
        // Only the rectangles of the region are filled, not its bounding box. The rectangles of a
        // QRegion do not overlap, so no pixel is filled twice.
        for (const QRect& q : *r)
            p.fillRect(q, Qt::black);
    });
    return TRUE;
}

// ---------------------------------------------------------------- pixels

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return CLR_INVALID;
    // Dropping the high byte also keeps a successful result different from CLR_INVALID, which is
    // what SetPixelV tests for.
    color &= 0x00FFFFFF;
    if (Sinks(d))
        Emit(d, MakeCall(d, "SetPixel", {x, y, static_cast<int>(color)}));
    const QPoint p = QPoint(x, y) + Offset(d);
    // With a target image the pixel is written directly, so image bounds and clip region are
    // checked by hand. A pixel outside them gives CLR_INVALID, although the call has been
    // recorded.
    if (QImage* img = TargetImage(d)) {
        if (!img->rect().contains(p) || (d->st.clip && !d->st.clip->contains(p)))
            return CLR_INVALID;
        img->setPixel(p, ToRgb(color));
        return color;
    }
    if (PaintOn(d, QRect(p, QSize(1, 1)), R2_COPYPEN, [&](QPainter& pa) { pa.fillRect(QRect(x, y, 1, 1), ToQColor(color)); }))
        return color;
    // When nothing could be painted, a recorded call still counts as success.
    return Sinks(d) ? color : CLR_INVALID;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    DCImpl* d = Dc(m_hDC);
    QImage* img = TargetImage(d);
    // Only devices with an image can be read back; others give CLR_INVALID.
    if (img == nullptr)
        return CLR_INVALID;
    const QPoint p = QPoint(x, y) + Offset(d);
    if (!img->rect().contains(p) || (d->st.clip && !d->st.clip->contains(p)))
        return CLR_INVALID;
    return FromRgb(img->pixel(p));
}

// ---------------------------------------------------------------- blits

namespace {

// The third byte of a ternary operation is a truth table with bit number 4 * pattern + 2 * source
// + destination. The source matters if the entries with source 1, shifted down by 2, differ from
// those with source 0. SRCCOPY (0xCC) compares 0x33 with 0 and needs it; PATCOPY (0xF0) compares
// 0x30 with 0x30 and does not.
bool UsesSource(DWORD rop)
{
    const unsigned c = (rop >> 16) & 0xFF;
    return ((c >> 2) & 0x33) != (c & 0x33);
}

bool IsMono(DCImpl* d)
{
    // Only a memory device with a 1-bit bitmap selected counts as monochrome.
    if (d == nullptr || d->kind != DevKind::Memory)
        return false;
    BitmapObj* b = SelectedBitmap(d);
    return b != nullptr && b->bitsPixel == 1;
}

// dst gets rop(pattern, source, dst) over w x h at device (dx, dy); src is
// already in the destination's colour form, or null.
bool Blit(DCImpl* d, int dx, int dy, int w, int h, const QImage* src, DWORD rop)
{
    const BrushObj* brush = SelectedBrush(d);
    QImage* img = TargetImage(d);
    if (img != nullptr) {
        // Cutting the area to the w x h box keeps the source indexes y - dy and x - dx in range,
        // provided src is at least w x h. The image and clip limits replace those a painter would
        // apply.
        QRegion area = QRegion(QRect(dx, dy, w, h)) & QRegion(img->rect());
        if (d->st.clip)
            area &= *d->st.clip;
        const bool mono = IsMono(d);
        for (const QRect& r : area)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img->scanLine(y));
                const QRgb* sl = src != nullptr ? reinterpret_cast<const QRgb*>(src->constScanLine(y - dy)) : nullptr;
                for (int x = r.left(); x <= r.right(); ++x) {
                    QRgb pat = 0xFF000000u;
                    // A null brush counts as a black pattern here; the pixel is not skipped,
                    // because the operation may still depend on source and destination.
                    if (!BrushPixel(d, brush, x, y, false, &pat))
                        pat = 0xFF000000u;
                    const QRgb s = sl != nullptr ? sl[x - dx] : 0xFF000000u;
                    QRgb out = Rop3(rop, pat, s, line[x]);
                    // A monochrome bitmap may hold only black and white, so the result is rounded
                    // by the sum of its channels: grey 128 gives 384 and becomes white, grey 127
                    // gives 381 and becomes black.
                    if (mono)
                        out = (qRed(out) + qGreen(out) + qBlue(out)) >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
                    line[x] = out;
                }
            }
        return true;
    }
    // A page cannot be read back, so the destination is taken as white. SRCAND then gives the
    // source itself, and DSTINVERT gives black.
    if (d->painter && d->inPage) {
        // On paper: compose against white and place the result.
        QImage out(w, h, QImage::Format_RGB32);
        out.fill(0xFFFFFFFFu);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                QRgb pat = 0xFF000000u;
                if (!BrushPixel(d, brush, x + dx, y + dy, false, &pat))
                    pat = 0xFF000000u;
                const QRgb s = src != nullptr ? src->pixel(x, y) : 0xFF000000u;
                out.setPixel(x, y, Rop3(rop, pat, s, 0xFFFFFFFFu));
            }
        QPainter& p = *d->painter;
        // The painter serves the whole page, so its transform and clipping are saved here and
        // restored after the image is placed.
        p.save();
        p.setTransform(DeviceTransform(d));
        // The painter reads a clip region in the coordinates of its current transform, so this has
        // to come after setTransform.
        if (d->st.clip)
            p.setClipRegion(*d->st.clip);
        else
            p.setClipping(false);
        p.drawImage(QPoint(dx, dy), out);
        p.restore();
        return true;
    }
    return false;
}

// The source rectangle in the destination's colour form: monochrome
// sources take the destination's text (0) and background (1) colours; a
// monochrome destination takes 1 where the source has its background colour.
QImage SourceFor(DCImpl* dst, DCImpl* src, const QRect& srcDev, int w, int h)
{
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(0xFF000000u);
    QImage* img = TargetImage(src);
    if (img == nullptr)
        return out;
    const bool srcMono = IsMono(src), dstMono = IsMono(dst);
    // Colour to monochrome compares with the background colour of the source DC, while monochrome
    // to colour uses the colours of the destination DC.
    const QRgb bkSrc = ToRgb(src->st.bkColor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QPoint p(srcDev.left() + x, srcDev.top() + y);
            // Source positions outside the image count as black and do not make the blit fail.
            QRgb c = img->rect().contains(p) ? img->pixel(p) : 0xFF000000u;
            if (srcMono && !dstMono)
                c = (c & 0xFFFFFF) != 0 ? ToRgb(dst->st.bkColor) : ToRgb(dst->st.textColor);
            else if (!srcMono && dstMono)
                c = (c & 0xFFFFFF) == (bkSrc & 0xFFFFFF) ? 0xFFFFFFFFu : 0xFF000000u;
            out.setPixel(x, y, c);
        }
    return out;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    // Equal source and target sizes make StretchBlt skip the scaling, so both share the same
    // conversion, clipping and failure rules.
    return StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return FALSE;
    // The name depends on the sizes, not on the method called: a StretchBlt with equal sizes is
    // recorded as BitBlt.
    if (Sinks(d))
        Emit(d, MakeCall(d, width == srcWidth && height == srcHeight ? "BitBlt" : "StretchBlt",
                         {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, static_cast<int>(rop)}));
    // A zero size succeeds without drawing. Negative sizes, which would mean mirroring, are
    // refused.
    if (width <= 0 || height <= 0)
        return width == 0 || height == 0;
    const QPoint at = QPoint(x, y) + Offset(d);
    QImage source;
    // The source is looked at only when the operation needs it, so PATCOPY or DSTINVERT work with
    // a null src.
    if (UsesSource(rop)) {
        DCImpl* s = src != nullptr ? Dc(src->m_hDC) : nullptr;
        if (s == nullptr || TargetImage(s) == nullptr || srcWidth <= 0 || srcHeight <= 0)
            return Sinks(d) ? TRUE : FALSE;
        const QPoint from = QPoint(xSrc, ySrc) + Offset(s);
        // The result is a separate image filled before Blit writes anything, so source and
        // destination may overlap on the same DC without reading pixels already changed.
        source = SourceFor(d, s, QRect(from, QSize(srcWidth, srcHeight)), srcWidth, srcHeight);
        // Scaling comes after the colour conversion and repeats or drops whole pixels, so no mixed
        // colours arise between, say, text and background.
        if (srcWidth != width || srcHeight != height)
            source = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    const bool drawn = Blit(d, at.x(), at.y(), width, height, source.isNull() ? nullptr : &source, rop);
    return drawn || Sinks(d);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr)
        return FALSE;
    if (Sinks(d))
        Emit(d, MakeCall(d, "PatBlt", {x, y, width, height, static_cast<int>(rop)}));
    // There is no source DC here, so operations that depend on one fail, after the call has been
    // recorded.
    if (UsesSource(rop))
        return FALSE;
    QRect r(x, y, width, height);
    // A negative width or height is turned round and drawn, unlike in StretchBlt, which refuses
    // it.
    r = r.normalized();
    if (r.isEmpty())
        return TRUE;
    return Blit(d, r.left() + Offset(d).x(), r.top() + Offset(d).y(), r.width(), r.height(), nullptr, rop) || Sinks(d);
}

// ---------------------------------------------------------------- plain forms

namespace {
// Runs f on the CDC of a handle. The return type is taken from f in an unevaluated expression, so
// the null pointer there is never used. If no CDC is found the result is a zero value, 0 or FALSE,
// which the plain functions below return as failure.
template <class F>
auto WithDc(HDC h, F f) -> decltype(f(static_cast<CDC*>(nullptr)))
{
    CDC* c = CDC::FromHandle(h);
    using R = decltype(f(c));
    return c != nullptr ? f(c) : R{};
}
}  // namespace

int FillRect(HDC dc, const RECT* r, HBRUSH brush)
{
    // The method returns nothing, so 1 only says that the handle had a CDC. A null rectangle also
    // gives 1, though nothing is painted.
    return WithDc(dc, [&](CDC* c) {
        c->FillRect(r, CBrush::FromHandle(brush));
        return 1;
    });
}
int FrameRect(HDC dc, const RECT* r, HBRUSH brush)
{
    return WithDc(dc, [&](CDC* c) {
        c->FrameRect(r, CBrush::FromHandle(brush));
        return 1;
    });
}
BOOL InvertRect(HDC dc, const RECT* r)
{
    return WithDc(dc, [&](CDC* c) {
        c->InvertRect(r);
        return TRUE;
    });
}
BOOL DrawFocusRect(HDC dc, const RECT* r)
{
    return WithDc(dc, [&](CDC* c) {
        c->DrawFocusRect(r);
        return TRUE;
    });
}
BOOL DrawEdge(HDC dc, LPRECT r, UINT edge, UINT flags)
{
    return WithDc(dc, [&](CDC* c) { return c->DrawEdge(r, edge, flags); });
}
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height)
{
    return WithDc(dc, [&](CDC* c) { return c->FrameRgn(CRgn::FromHandle(rgn), CBrush::FromHandle(brush), width, height); });
}
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush)
{
    return WithDc(dc, [&](CDC* c) { return c->FillRgn(CRgn::FromHandle(rgn), CBrush::FromHandle(brush)); });
}
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    // The source is passed on as FromHandle returns it; StretchBlt accepts a null one when the
    // operation uses no source.
    return WithDc(dst, [&](CDC* c) { return c->BitBlt(x, y, width, height, CDC::FromHandle(src), xSrc, ySrc, rop); });
}
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    return WithDc(dc, [&](CDC* c) { return c->PatBlt(x, y, width, height, rop); });
}
