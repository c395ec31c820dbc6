// CEntityRenderer: the drawers of the plain figures: line chains, circles
// and ellipses, arcs, polylines and splines, and filled areas.

#include "render/EntityRenderer.h"

#include "common/GeometryHelpers.h"
#include "document/LentraxDoc.h"
#include "geometry/GeoClip.h"
#include "geometry/GeoCurve.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Rgn.h"
#include "platform/win/Wnd.h"
#include "render/RenderViewSource.h"
#include "render/VectorGlyphs.h"
#include "settings/ProgramSettings.h"
#include "uitools/DoubleLine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Turns entities into GDI calls on a device context; with the colour value 10 the drawers
// invalidate the pixels a figure covers in the view. A typical drawer passes a gate such as
// BeginFigure, moves its world points with PlacePoint, converts them to device points, selects the
// entity's pen and puts back what it replaced. A line takes its start from m_pPrevPen, so lines
// depend on the entity drawn before them. Circles and arcs share a per-thread store of unit-circle
// chords, and very short lines share the single pending piece in g_minuscule. Several drawers also
// write to the entity itself while they run.
constexpr double kFigureDegree = 0.017453292;
constexpr double kFigureTwoPi = 6.283185307179586;

// The tiny-segment merging of the line drawer, shared by every renderer.
// The pending start's point is kept by value: the entity may be gone by
// the time the next line comes.
struct RenderMinusculeMerge {
    // True while a tiny piece is held back undrawn; the two points mean something only then.
    bool pending = false;
    // Both points are kept as the entities store them, before offset, rotation and scale, so the
    // joined piece can be placed afresh when it is drawn.
    CDoublePoint startPoint;
    CDoublePoint point;
} g_minuscule;

// The chord points of an arc of the unit circle at the origin, as
// GeoArcPoints makes them. Any circle's points are its centre plus its
// radius times these, to the last bit: GeoArcPoints works out
// cx + r * cos(a) with the same angles. Kept by start, sweep and step (bit
// for bit), since a page draws its circles and arcs with few of them.
struct RenderUnitArc {
    // The keys are the bit patterns of the doubles, so a lookup needs an exact match: 0.0 and -0.0
    // count as different, which costs a second slot but never gives wrong points.
    std::uint64_t start = 0, sweep = 0, step = 0;
    // A fresh slot has keys of 0, the same as a lookup with three values of 0.0; this flag keeps
    // such a slot from passing for a hit.
    bool used = false;
    // Number of chord ends after the first point. The first point stands apart in first, and
    // points holds 2 * count doubles as x, y pairs.
    int count = 0;
    double first[2]{};
    std::vector<double> points;
};

// Looks the arc up in a table with one possible slot per key, and on a miss overwrites whatever
// that slot held. The returned reference points into the table, so a later call on the same thread
// may change what it shows; use it up before asking for another arc.
const RenderUnitArc& RenderUnitArcOf(double start, double sweep, double step)
{
    constexpr int kCapacity = 1000;  // as MakeArcPointArray
    constexpr size_t kSlots = 64;
    thread_local std::array<RenderUnitArc, kSlots> slots;
    thread_local std::vector<double> scratch(2 * kCapacity);
    const auto a = std::bit_cast<std::uint64_t>(start), b = std::bit_cast<std::uint64_t>(sweep),
               c = std::bit_cast<std::uint64_t>(step);
    // The slot comes from the lowest six bits of the hash. Round doubles such as 0.5 have only
    // zeros in their low bits, and multiplying by an odd number keeps them zero, so the shift by
    // 29 on the next line is needed to bring high bits down.
    std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full ^ c * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    RenderUnitArc& u = slots[h % kSlots];
    if (u.used && u.start == a && u.sweep == b && u.step == c)
        return u;
    // Centre (0, 0), radius 1, then the two angles; the caller scales and shifts the result.
    const double arc[5] = {0.0, 0.0, 1.0, start, sweep};
    const int n = GeoArcPoints(arc, step, u.first, scratch.data(), kCapacity);
    // A negative count is stored as 0, so an arc that yields no chords is remembered too and is
    // not worked out again while it keeps its slot.
    u.count = std::max(n, 0);
    // Only the filled part of the scratch buffer is copied, so a slot holds 2 * count doubles and
    // not the full 2000.
    u.points.assign(scratch.begin(), scratch.begin() + 2 * u.count);
    u.start = a;
    u.sweep = b;
    u.step = c;
    u.used = true;
    return u;
}

// The device points of a circle's arc, first point first; false without
// any chord.
template <typename ToDevice>
bool RenderArcDevicePoints(const CDoublePoint& centre, double r, double start, double sweep, double step,
                           ToDevice toDevice, std::vector<POINT>& device)
{
    const RenderUnitArc& u = RenderUnitArcOf(start, sweep, step);
    // On false the vector is left as it was. Callers reuse theirs between figures, so they must
    // test the result before they draw.
    if (u.count <= 0)
        return false;
    // One more point than chords: 4 chords give 5 points, with the arc's start in device[0].
    device.resize(static_cast<size_t>(u.count) + 1);
    device[0] = toDevice(CDoublePoint(centre.x + r * u.first[0], centre.y + r * u.first[1]));
    // With centre (10, 20) and r = 5 the unit point (0, 1) becomes (10, 25) in world units, which
    // toDevice then turns into pixels.
    for (int i = 0; i < u.count; ++i)
        device[static_cast<size_t>(i) + 1] =
            toDevice(CDoublePoint(centre.x + r * u.points[2 * static_cast<size_t>(i)],
                                  centre.y + r * u.points[2 * static_cast<size_t>(i) + 1]));
    return true;
}

// The points of an oval circle or arc, the longer radius along the
// inclination; the count after first, none when not above 0.
int RenderOvalPoints(const CDoublePoint& centre, double radius, double radius2, double inclination, double start,
                     double sweep, double first[2], std::vector<double>& points)
{
    constexpr int kOvalCapacity = 2000;
    // The rotation handed on depends on which radius is longer. With radius 5 and radius2 3 a
    // quarter turn is taken off, so an inclination of 1.57079628 becomes 0; with radius 3 and
    // radius2 5 the inclination goes through unchanged.
    double rotation = inclination;
    if (radius > radius2)
        rotation -= 1.57079628;
    const double ellipse[7] = {centre.x, centre.y, radius, radius2, rotation, start, sweep};
    // Room for 2000 points, and the vector is not cut down afterwards; callers must go by the
    // returned count, not by points.size().
    points.resize(2 * kOvalCapacity);
    return GeoEllipseArcPoints(ellipse, 0.05, first, points.data(), kOvalCapacity);
}

// Picks the angle between chord ends so that a chord is about 3 pixels long: at 10 pixels of
// radius the step is 0.3, and 0.3 * 10 = 3. At 1 pixel the value 3.0 is cut to 1.5. At 1000 pixels
// 0.003 is raised to 0.03, so a full circle needs about 210 chords and stays far below the 1000
// that RenderUnitArcOf has room for.
double RenderChordStep(double pixelRadius)
{
    // Written as a negated comparison so that a NaN radius takes this way out as well as zero and
    // negative ones.
    if (!(pixelRadius > 0.0))
        return 1.5;
    return std::clamp(3.0 / pixelRadius, 0.03, 1.5);
}

double RenderDeviceLength(const CDoublePoint& a, const CDoublePoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Maps the hatch number of a filled area to a GDI hatch style. DrawPaint handles 0 itself with a
// solid brush, so the default here serves numbers outside 1 to 6.
int RenderHatchStyleOf(int code)
{
    switch (code) {
    case 1: return HS_BDIAGONAL;
    case 2: return HS_FDIAGONAL;
    case 3: return HS_DIAGCROSS;
    case 4: return HS_HORIZONTAL;
    case 5: return HS_VERTICAL;
    case 6: return HS_CROSS;
    default: return HS_BDIAGONAL;
    }
}

} // namespace

void KvResetMinusculeMerge()
{
    // A piece still held back is dropped, not drawn. The state is global, so without a reset it
    // would outlive the pass that left it and could be joined to a tiny line of the next one.
    g_minuscule = RenderMinusculeMerge{};
}

// ---- Helpers shared by the drawers ----

void CEntityRenderer::TransformLineEnds(CDC*, CEntity* prevPen, CEntity* line, CDoublePoint* offset, double angle,
                                        CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                        CDoublePoint& start, CDoublePoint& end)
{
    // The line entity supplies just its end; the start is the point of the entity before it.
    start = prevPen->GetFirstPoint();
    end = line->GetFirstPoint();
    // Both tests compare exactly and must come before PlacePoint, because the rotation's rounding
    // would hide that the coordinates were equal.
    const bool vertical = start.x == end.x;
    const bool horizontal = start.y == end.y;
    PlacePoint(start, offset, angle, rotationOrigin, scale, scaleOrigin);
    PlacePoint(end, offset, angle, rotationOrigin, scale, scaleOrigin);
    // A symbol can bring a further angle of its own, which DrawArc adds as m_dSymAngle, so angle
    // alone does not tell the final direction and no snapping is done.
    if (m_pSymbol)
        return;
    // A quarter turn leaves a rounding trace; an upright line stays upright.
    const bool quarter = angle == 90.0 || angle == 270.0;
    // The angle is in degrees and must match exactly; 180.5 or -90.0 leaves the ends as PlacePoint
    // made them.
    const bool half = angle == 180.0;
    // The end is always fitted to the start, never the reverse. A line from (5, 0) to (5, 10)
    // turned by 90 degrees comes out level, so its end takes the start's y; after 180 degrees it
    // is still upright and takes the start's x.
    if (vertical) {
        if (quarter)
            end.y = start.y;
        else if (half)
            end.x = start.x;
    } else if (horizontal) {
        if (quarter)
            end.x = start.x;
        else if (half)
            end.y = start.y;
    }
}

// ---- Lines ----

BOOL CEntityRenderer::DrawLineAutoCut(CDC* dc, CLine* line, const CDoublePoint& start, const CDoublePoint& end,
                                      int color)
{
    // FALSE tells DrawLine to draw the whole line itself, TRUE that the line is dealt with. Up to
    // 0.01 world units of slant still count as level or upright. A line shorter than that in both
    // directions passes both tests and is treated as horizontal.
    const bool horizontal = std::fabs(start.y - end.y) <= 0.01;
    const bool vertical = std::fabs(start.x - end.x) <= 0.01;
    if (!line->m_bAutoCut || !(horizontal || vertical))
        return FALSE;
    // Cutting applies on a page of document kind 1 shown in a view and outside symbols, or while a
    // pattern is drawn; both need the document, which works out the pieces.
    const bool drawingPage = m_pView && !m_pSymbol && m_nDocumentKind == 1;
    if (!(drawingPage || m_bPattern) || !m_pDocument)
        return FALSE;
    CObList* pieces = nullptr;
    if (m_bPattern) {
        auto* list = dynamic_cast<CEntityList*>(m_pPatternList);
        if (list && horizontal)
            pieces = m_pDocument->CollectHorzConnectionsInList(list, start.y, start.x, 1, end.x, 1, nullptr);
        else if (list)
            pieces = m_pDocument->CollectVertConnectionsInList(list, start.x, start.y, 1, end.y, 1, nullptr);
    } else if (horizontal) {
        pieces = m_pDocument->CollectHorzConnections(m_nPageNumber, start.y, start.x, 1, end.x, 1, nullptr, 1, 0,
                                                     nullptr);
    } else {
        pieces = m_pDocument->CollectVertConnections(m_nPageNumber, start.x, start.y, 1, end.y, 1, nullptr, 1, 0, 0,
                                                     0);
    }
    // No list still counts as dealt with; FALSE here would make DrawLine draw the line uncut.
    if (!pieces)
        return TRUE;
    for (POSITION pos = pieces->GetHeadPosition(); pos;) {
        auto* piece = static_cast<CDoubleLine*>(pieces->GetNext(pos));
        if (!piece)
            continue;
        // The pieces are in placed world coordinates, because start and end were placed before the
        // call, so they go to the device without PlacePoint.
        if (color == 10) {
            InvalidateWorldLine(piece->m_ptStart, piece->m_ptEnd, GetEraseWidth(line));
        } else {
            // No pen is selected here: the strokes use the one DrawLine has put into dc before the
            // call.
            CPoint p, q;
            WorldToDevicePoint(&piece->m_ptStart, p);
            WorldToDevicePoint(&piece->m_ptEnd, q);
            dc->MoveTo(p.x, p.y);
            dc->LineTo(q.x, q.y);
        }
        // The pieces and their list belong to this function once collected. CObList frees its
        // nodes but not the objects they point to, and GetNext has already moved pos on, so the
        // piece can go now.
        delete piece;
    }
    delete pieces;
    return TRUE;
}

// Draws from the previous entity's point to the line's own. Lines too short to show leave first,
// XOR drawing takes a short path of its own, then tiny lines go through the merging, and what
// remains is drawn with the entity's pen, cut into pieces where DrawLineAutoCut applies.
void CEntityRenderer::DrawLine(CDC* dc, CEntity* entity, CDoublePoint* offset, double angle,
                               CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* line = static_cast<CLine*>(entity);
    CEntity* prev = m_pPrevPen;
    // A line has a start only if a pen move or another line came before it; with anything else in
    // front, or with a non-zero m_nAux, nothing is drawn.
    if (!prev || (prev->m_nType != ENTITY_MOVEPEN && prev->m_nType != ENTITY_LINE) || line->m_nAux != 0)
        return;
    const CProgramSettings& s = TheProgramSettings();
    // A mere change of selection with colour -1 needs only the grips, unless selected entities
    // also change colour; then the line itself is drawn again below.
    if (entity->m_bSelChange && color == -1) {
        CEntity::SetMovePen(prev);
        DrawSelectionMarks(dc, entity);
        if (!s.disp.seldataChangecoloer)
            return;
    }
    // The link to the start is refreshed on each draw that gets this far, even if the line then
    // proves too short to show. m_pPrevPen and m_posPrevPen must therefore describe the same
    // entity.
    line->m_pStart = prev;
    line->m_posStart = m_posPrevPen;

    // A line without length leaves here and does not disturb a piece that is being held back.
    const CDoublePoint from = prev->GetFirstPoint();
    if (from == line->m_Point)
        return;
    // Under half a pixel a line alone shows nothing; with the merging on it
    // may still be part of a chain that adds up to a visible piece.
    const bool xorMode = dc->GetROP2() == R2_XORPEN;
    // This length is taken from the stored points, before placing, while the merging below
    // measures the placed ends.
    const bool underHalf = std::fabs(WorldLengthToDeviceExact(from.Dist(line->m_Point))) < 0.5;
    if (underHalf && (!s.disp.showMinuscule || xorMode))
        return;

    CDoublePoint start, end;
    TransformLineEnds(dc, prev, line, offset, angle, rotationOrigin, scale, scaleOrigin, start, end);

    // A second identical XOR stroke restores the pixels, so what is drawn here must depend on this
    // line alone. The pending piece is neither used nor changed, and the stroke uses the pen
    // already in dc.
    if (xorMode) {
        CPoint p, q;
        WorldToDevicePoint(&start, p);
        WorldToDevicePoint(&end, q);
        if (IsSegmentVisible(p, q)) {
            dc->MoveTo(p.x, p.y);
            dc->LineTo(q.x, q.y);
        }
        return;
    }

    if (s.disp.showMinuscule) {
        CDoublePoint ds, de;
        WorldToDeviceExact(&start, ds);
        WorldToDeviceExact(&end, de);
        // Three tiny lines of 0.4 pixels in a row show the course: the first is held back, the
        // second brings the chain to 0.8 and is held too, the third brings it to 1.2, and one
        // stroke of 1.2 pixels is drawn from the chain's start.
        if (RenderDeviceLength(ds, de) <= 1.0) {
            if (!g_minuscule.pending) {
                g_minuscule.pending = true;
                g_minuscule.startPoint = from;
                g_minuscule.point = line->m_Point;
                return;
            }
            // The line continues the chain only if it starts where the chain ended, within 1e-10.
            // The length is then measured straight from the chain's start to the new end, so a
            // chain that curls back on itself can stay pending for long.
            if (from.IsSame(g_minuscule.point, 1e-10)) {
                start = g_minuscule.startPoint;
                end = line->m_Point;
                // The stored points are unplaced, so start and end replace the results of
                // TransformLineEnds and need the full placement again.
                PlacePoint(start, offset, angle, rotationOrigin, scale, scaleOrigin);
                PlacePoint(end, offset, angle, rotationOrigin, scale, scaleOrigin);
                WorldToDeviceExact(&start, ds);
                WorldToDeviceExact(&end, de);
                if (RenderDeviceLength(ds, de) <= 1.0) {
                    // Only the chain's end moves on; startPoint stays, or the pieces would never
                    // add up to more than a pixel.
                    g_minuscule.point = line->m_Point;
                    return;
                }
                g_minuscule.pending = false;
            } else {
                // The line starts elsewhere, so the held piece is given up. This line is then
                // judged alone: from half a pixel up it is drawn, below that it is dropped.
                g_minuscule.pending = false;
                if (underHalf)
                    return;
            }
        }
        // A line longer than a pixel ends the chain too, and what was held back is not drawn.
        g_minuscule.pending = false;
    }

    const int oldBk = dc->SetBkMode(TRANSPARENT);
    const BOOL oldVersion = m_pView && m_pView->IsOldVersionDocument();
    // The pen must be in place before DrawLineAutoCut runs, since the pieces are drawn with it.
    HGDIOBJ oldPen = CreateEntityPen(dc, entity, color);
    // In a document of the old version the first operand is true, so the cutting is not even
    // called and the line is drawn whole.
    if (oldVersion || !DrawLineAutoCut(dc, line, start, end, color)) {
        CPoint p, q;
        WorldToDevicePoint(&start, p);
        WorldToDevicePoint(&end, q);
        if (IsSegmentVisible(p, q)) {
            if (color == 10) {
                InvalidateDeviceLine(p, q, GetEraseWidth(entity) + 1);
            } else {
                dc->MoveTo(p.x, p.y);
                dc->LineTo(q.x, q.y);
            }
        }
    }
    RestorePen(dc, oldPen);
    dc->SetBkMode(oldBk);
    // A line whose selection was just removed also comes here: DrawSelectionMarks sees m_nSelect
    // at 0 and then invalidates the grips instead of drawing them.
    if (entity->m_nSelect || entity->m_bSelChange) {
        CEntity::SetMovePen(prev);
        DrawSelectionMarks(dc, entity);
    }
}

// Builds width from parallel one-stroke lines in the pen already selected. A width of 1 or less
// gives the single centre stroke.
void CEntityRenderer::DrawThickLine(CDC* dc, int x1, int y1, int x2, int y2, int width)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    // Further strokes beside it, alternately on both sides: 1, 1, 2, 2 ...
    const bool acrossY = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int k = 1; k < width; ++k) {
        // For k = 1, 2, 3, 4 this gives 1, -1, 2, -2. A width of 4 thus has strokes at 0, 1, -1
        // and 2, one more on the positive side, while odd widths are even on both.
        const int d = (k + 1) / 2 * (k % 2 ? 1 : -1);
        const int ox = acrossY ? 0 : d, oy = acrossY ? d : 0;
        dc->MoveTo(x1 + ox, y1 + oy);
        dc->LineTo(x2 + ox, y2 + oy);
    }
}

void CEntityRenderer::DrawStyledArc(CDC* dc, double cx, double cy, double radius, int width, int lineStyle,
                                    double start, double sweep)
{
    CVectorGlyphs::DrawStyledArc(dc, cx, cy, radius, width, lineStyle, start, sweep);
}

// ---- Circles ----

void CEntityRenderer::DrawCirclePoints(CDC* dc, CEntity* entity, const double* first, const double* points,
                                       int count, const CDoublePoint* offset, double angle,
                                       const CDoublePoint* rotationOrigin, double scale,
                                       const CDoublePoint* scaleOrigin, BOOL enclosing, BOOL polylineTo, int color)
{
    // count is the number of points after first, so there is one more point than chords.
    std::vector<POINT> device(static_cast<size_t>(count) + 1);
    for (int i = 0; i <= count; ++i) {
        // The i-th point lies at points[2 * (i - 1)]: i = 3 reads the pair at indices 4 and 5.
        CDoublePoint w(i == 0 ? first : &points[2 * (i - 1)]);
        PlacePoint(w, offset, angle, rotationOrigin, scale, scaleOrigin, enclosing);
        CPoint d;
        WorldToDevicePoint(&w, d);
        device[static_cast<size_t>(i)] = d;
    }
    // Erasing marks the chords one by one, so the inside of a large circle is not repainted; no
    // pen is needed for it.
    if (color == 10) {
        for (int i = 0; i < count; ++i)
            InvalidateDeviceLine(device[static_cast<size_t>(i)], device[static_cast<size_t>(i) + 1],
                                 GetEraseWidth(entity));
        return;
    }
    // Transparent mode keeps GDI from filling the gaps of a broken pen with the background colour.
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldPen = CreateEntityPen(dc, entity, color);
    // PolylineTo and LineTo both go on from the current position, so the first point has to be set
    // here and is left out of the count.
    dc->MoveTo(device[0].x, device[0].y);
    if (polylineTo) {
        dc->PolylineTo(device.data() + 1, count);
    } else {
        for (int i = 1; i <= count; ++i)
            dc->LineTo(device[static_cast<size_t>(i)].x, device[static_cast<size_t>(i)].y);
    }
    RestorePen(dc, oldPen);
    dc->SetBkMode(oldBk);
}

// Gate of circles and arcs; on FALSE the caller has nothing to draw. The radius is a reference
// into the entity, so a negative one is made positive in the entity for good, not just for this
// draw.
BOOL CEntityRenderer::BeginRoundFigure(CDC* dc, CEntity* entity, WORD aux, double& radius, int color)
{
    if (m_bFormat && aux && !TheProgramSettings().config.dispFormatAssistdata)
        return FALSE;
    if (!BeginFigure(dc, entity, color))
        return FALSE;
    if (radius < 0.0)
        radius = -radius;
    return TRUE;
}

// Adds the position marks, which the setting for circles governs for arcs as well, and closes the
// figure. Parts of symbols get no marks of their own.
void CEntityRenderer::EndRoundFigure(CDC* dc, CEntity* entity, int color)
{
    if (!m_pSymbol && m_pView && TheProgramSettings().posmark.circle)
        DrawPositionMarks(dc, entity, color);
    EndFigure(dc, entity);
}

// r is in world units and sets the size of the arc; pixelRadius only decides how fine the chords
// are. On FALSE device keeps the points of an earlier figure.
BOOL CEntityRenderer::ArcDevicePoints(const CDoublePoint& centre, double r, double start, double sweep,
                                      double pixelRadius, std::vector<POINT>& device)
{
    auto toDevice = [this](const CDoublePoint& w) {
        CPoint d;
        WorldToDevicePoint(&w, d);
        return POINT(d);
    };
    return RenderArcDevicePoints(centre, r, start, sweep, RenderChordStep(pixelRadius), toDevice, device) ? TRUE
                                                                                                         : FALSE;
}

// Strokes a finished row of device points. Polyline neither uses nor moves the current position,
// so the first point must be part of the row.
void CEntityRenderer::PolylineInEntityPen(CDC* dc, CEntity* entity, const std::vector<POINT>& device, int color)
{
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldPen = CreateEntityPen(dc, entity, color);
    dc->Polyline(device.data(), static_cast<int>(device.size()));
    RestorePen(dc, oldPen);
    dc->SetBkMode(oldBk);
}

// Four ways lead to the figure: ovals go through chords in world units, erasing invalidates a
// region, filled or styled circles use GDI's Ellipse, and plain solid ones use the stored
// unit-circle chords.
void CEntityRenderer::DrawCircle(CDC* dc, CEntity* entity, CDoublePoint* offset, double angle,
                                 CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* circle = static_cast<CCircle*>(entity);
    if (!BeginRoundFigure(dc, entity, circle->m_nAux, circle->m_dRadius, color))
        return;
    // The scaled radius is for the round cases, where only the centre is placed. The oval case
    // hands over unscaled radii, because DrawCirclePoints places each point and would otherwise
    // scale twice.
    const double r = circle->m_dRadius * scale * (m_pSymbol ? m_dSymScale : 1.0);
    if (WorldLengthToDeviceExact(r) <= 0.1)
        return;

    if (circle->IsOval()) {
        double first[2];
        std::vector<double> points;
        const int n = RenderOvalPoints(circle->m_ptCenter, circle->m_dRadius, circle->m_dRadius2, circle->m_dAngle,
                                       0.0, kFigureTwoPi, first, points);
        if (n > 0)
            DrawCirclePoints(dc, entity, first, points.data(), n, offset, angle, rotationOrigin, scale, scaleOrigin,
                             TRUE, TRUE, color);
    } else {
        CDoublePoint centre = circle->m_ptCenter;
        PlacePoint(centre, offset, angle, rotationOrigin, scale, scaleOrigin);
        CPoint dc0;
        WorldToDevicePoint(&centre, dc0);
        const double pixelRadius = std::fabs(WorldLengthToDeviceExact(r));
        if (color == 10) {
            if (m_pView) {
                CPoint c = dc0;
                // The region for the view is made in client pixels, so the scroll position has to
                // be taken out of the centre first.
                m_pView->ScrolledToClient(c);
                std::unique_ptr<CRgn> region(CreateCircleRegion(c.x, c.y, std::abs(WorldLengthToDevice(r)),
                                                                GetEraseWidth(entity) + 2, circle->m_bPaint));
                if (region)
                    m_pView->InvalidateRenderRgn(region.get(), TRUE);
            }
        } else if (circle->m_bPaint || circle->m_nLst != 0) {
            // World y grows upwards and device y downwards, hence the top corner at centre.y + r.
            // NormalizeRect puts the edges in order whichever way the conversion turns them.
            const CDoublePoint tl(centre.x - r, centre.y + r), br(centre.x + r, centre.y - r);
            CPoint a, b;
            WorldToDevicePoint(&tl, a);
            WorldToDevicePoint(&br, b);
            CRect box(a, b);
            box.NormalizeRect();
            const int oldBk = dc->SetBkMode(TRANSPARENT);
            HGDIOBJ oldPen = CreateEntityPen(dc, entity, color);
            // Declared outside the branch so that the brush lives until it has been taken out of
            // dc; GDI cannot delete a brush that is still selected.
            CBrush fill;
            CGdiObject* oldBrush;
            if (circle->m_bPaint) {
                fill.CreateSolidBrush(GetEntityColor(entity, color));
                oldBrush = dc->SelectObject(static_cast<CGdiObject*>(&fill));
            } else {
                oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
            }
            // Ellipse leaves out the right and bottom edge of its box, so both get one more pixel:
            // a box from 90 to 110 is passed as 90 to 111.
            dc->Ellipse(box.left, box.top, box.right + 1, box.bottom + 1);
            if (oldBrush)
                dc->SelectObject(oldBrush);
            RestorePen(dc, oldPen);
            dc->SetBkMode(oldBk);
        } else {
            // Kept between calls to save the allocation; ArcDevicePoints resizes it for each
            // circle it succeeds with.
            thread_local std::vector<POINT> device;
            if (ArcDevicePoints(centre, r, 0.0, kFigureTwoPi, pixelRadius, device))
                PolylineInEntityPen(dc, entity, device, color);
        }
    }
    EndRoundFigure(dc, entity, color);
}

// ---- Arcs ----

void CEntityRenderer::DrawArc(CDC* dc, CEntity* entity, CDoublePoint* offset, double angle,
                              CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* arc = static_cast<CArc*>(entity);
    if (!BeginRoundFigure(dc, entity, arc->m_nAux, arc->m_dRadius, color))
        return;
    const CProgramSettings& s = TheProgramSettings();
    // A clockwise arc is rewritten in the entity as the same arc run the other way: start 1.0 with
    // sweep -0.5 becomes start 0.5 with sweep 0.5. The code below relies on a sweep that is not
    // negative.
    if (arc->m_dSweepAngle < 0.0) {
        arc->m_dStartAngle = NormalizeRadians(arc->m_dStartAngle - std::fabs(arc->m_dSweepAngle));
        arc->m_dSweepAngle = std::fabs(arc->m_dSweepAngle);
    }
    const double r = arc->m_dRadius * scale * (m_pSymbol ? m_dSymScale : 1.0);
    const double pixelRadius = std::fabs(WorldLengthToDeviceExact(r));
    if (s.disp.showMinuscule && pixelRadius <= 1.0)
        return;

    if (arc->IsOval()) {
        double first[2];
        std::vector<double> points;
        const int n = RenderOvalPoints(arc->m_ptCenter, arc->m_dRadius, arc->m_dRadius2, arc->m_dAngle,
                                       arc->m_dStartAngle, arc->m_dSweepAngle, first, points);
        // An elliptic arc takes no enclosing placement of a symbol.
        if (n > 0)
            DrawCirclePoints(dc, entity, first, points.data(), n, offset, angle, rotationOrigin, scale, scaleOrigin,
                             FALSE, FALSE, color);
    } else if (arc->m_nLst != 0 && color != 10) {
        CDoublePoint centre = arc->m_ptCenter;
        PlacePoint(centre, offset, angle, rotationOrigin, scale, scaleOrigin);
        CPoint c;
        WorldToDevicePoint(&centre, c);
        // The placement angle is in degrees and the arc's own in radians; m_dSymAngle is added as
        // it is, so it must already be in radians.
        double start = arc->m_dStartAngle + angle * kFigureDegree;
        if (m_pSymbol)
            start += m_dSymAngle;
        // Device y runs downwards, which mirrors the arc, so its end becomes its start. Start 1.0
        // with sweep 0.5 gives 2 pi - 1.5 = 4.7832 as devStart and 5.2832 as devEnd.
        const double devStart = NormalizeRadians(kFigureTwoPi - start - arc->m_dSweepAngle);
        const double devEnd = NormalizeRadians(devStart + arc->m_dSweepAngle);
        const int radius = static_cast<int>(pixelRadius);
        const int width = ScalePenWidth(dc, entity->m_nPen + 1);
        const WORD style = arc->m_nLst;
        arc->m_nLst = 0;  // the chords make the pattern; the pen is solid
        const int oldBk = dc->SetBkMode(TRANSPARENT);
        HGDIOBJ oldPen = CreateEntityPen(dc, entity, color);
        // Only the part inside the area being painted needs its pattern; without a paint rectangle
        // the owner window's client area stands in for it.
        CRect clip = m_rcPaint;
        if (clip.IsRectEmpty() && m_pOwner && m_pOwner->GetSafeHwnd())
            m_pOwner->GetClientRect(&clip);
        // Paper and metafiles are not bounded by the window, so there the arc is drawn whole, as
        // it is when no clip rectangle can be had.
        if (clip.IsRectEmpty() || m_bPrinting || m_bMetafile) {
            double sweep = devEnd - devStart;
            // Both angles were normalised, so the end can lie below the start: from 6.0 to 0.5
            // gives -5.5, corrected to 0.7832. A full circle has equal angles, and its 0 has to
            // become a whole turn, hence the test with <= and not <.
            if (sweep <= 0.0)
                sweep += kFigureTwoPi;
            DrawStyledArc(dc, c.x, c.y, radius, width, style, devStart, sweep);
        } else {
            // One pixel more on each side puts the cut ends of the pieces just outside the visible
            // area.
            clip.InflateRect(1, 1);
            const double rect[4] = {static_cast<double>(clip.left), static_cast<double>(clip.top),
                                    static_cast<double>(clip.right), static_cast<double>(clip.bottom)};
            // Pairs of start and end angle, with room for 16 of them; a circle crosses the four
            // sides of a rectangle at most 8 times.
            double parts[32];
            const int count = GeoClipArcByRect(rect, c.x, c.y, radius, devStart, devEnd, parts);
            for (int i = 0; i < count; ++i) {
                double a = parts[2 * i], b = parts[2 * i + 1];
                // A piece running across angle 0 has its end below its start: 6.0 to 0.3 becomes
                // 6.0 to 6.5832, a sweep of 0.5832.
                if (b < a)
                    b += kFigureTwoPi;
                DrawStyledArc(dc, c.x, c.y, radius, width, style, a, b - a);
            }
        }
        RestorePen(dc, oldPen);
        dc->SetBkMode(oldBk);
        // The style must come back after drawing, or the entity would lose it and be drawn as a
        // plain arc from the next time on.
        arc->m_nLst = style;
    } else {
        // Plain arcs come here, and so does the erasing of styled ones, where the gaps are
        // invalidated along with the strokes.
        CDoublePoint centre = arc->m_ptCenter;
        PlacePoint(centre, offset, angle, rotationOrigin, scale, scaleOrigin);
        double start = arc->m_dStartAngle + angle * kFigureDegree;
        if (m_pSymbol)
            start += m_dSymAngle;
        thread_local std::vector<POINT> device;
        if (ArcDevicePoints(centre, r, start, arc->m_dSweepAngle, pixelRadius, device)) {
            if (color == 10) {
                // ArcDevicePoints succeeds only with at least one chord, so there are two points
                // or more and the subtraction cannot wrap below zero.
                const size_t n = device.size() - 1;
                for (size_t i = 0; i < n; ++i)
                    InvalidateDeviceLine(device[i], device[i + 1], GetEraseWidth(entity));
            } else {
                PolylineInEntityPen(dc, entity, device, color);
            }
        }
    }
    EndRoundFigure(dc, entity, color);
}

// ---- Polylines and splines ----

void CEntityRenderer::DrawPolyline(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle,
                                   CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* pl = static_cast<CPlLine*>(entity);
    if (!BeginFigure(dc, entity, color))
        return;
    // Offset, whole degrees, scale: no enclosing placement here.
    auto place = [&](CDoublePoint p) {
        if (offset)
            p.Offset(*offset);
        if (rotationOrigin)
            p.Rotate(angle, *rotationOrigin);
        if (scaleOrigin)
            p.Scaling(*scaleOrigin, scale);
        CPoint d;
        WorldToDevicePoint(&p, d);
        return d;
    };
    const bool xorMode = dc->GetROP2() == R2_XORPEN;
    // m_nStretch is rewritten for each segment below, so its value on entry is kept to steer the
    // loop and to be put back at the end.
    const int entryStretch = entity->m_nStretch;
    auto hasVertex = [&](int index) {
        return std::find(entity->m_StretchVertices.begin(), entity->m_StretchVertices.end(), index) !=
               entity->m_StretchVertices.end();
    };
    CPoint current = place(pl->m_ptStart);
    dc->MoveTo(current.x, current.y);
    HGDIOBJ oldPen = CreateEntityPen(dc, entity, color);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    // Without a point array the count is taken as 0; the loop is then skipped, but the pen, the
    // mode and the grips are still handled.
    const int count = pl->m_pPoints ? pl->m_nCount : 0;
    for (int i = 0; i < count; ++i) {
        const CPoint end = place(pl->m_pPoints[i]);
        if (entryStretch == 2) {
            // Vertex 0 is the start point, vertex i + 1 the i-th further one.
            const int marked = (hasVertex(i) ? 1 : 0) + (hasVertex(i + 1) ? 1 : 0);
            // Both ends marked makes the segment 1, one end 2, none 0. With vertices 1 and 2
            // marked, segments 0 to 3 get 2, 1, 2 and 0.
            entity->m_nStretch = marked == 2 ? 1 : marked == 1 ? 2 : 0;
            if (!xorMode)
                CreateEntityPen(dc, entity, color);
        }
        // In XOR mode a segment with m_nStretch 1 is left out, but the pen position still has to
        // move to its end, or the next segment would start at the wrong vertex.
        if (xorMode && entity->m_nStretch == 1) {
            dc->MoveTo(end.x, end.y);
            current = end;
            continue;
        }
        // Points that fall on the same pixel as the last one are passed over. current always
        // equals the position of dc, so the invalidated stretch is exactly the one drawn.
        if (end != current) {
            dc->LineTo(end.x, end.y);
            if (color == 10)
                InvalidateDeviceLine(current, end, GetEraseWidth(entity));
            current = end;
        }
    }
    entity->m_nStretch = entryStretch;
    dc->SetBkMode(oldBk);
    RestorePen(dc, oldPen);
    if (entity->m_nSelect || entity->m_bSelChange)
        DrawSelectionMarks(dc, entity);
}

// ---- Filled areas ----

void CEntityRenderer::DrawPaint(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle,
                                CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* paint = static_cast<CPaint*>(entity);
    const CProgramSettings& s = TheProgramSettings();
    if (!BeginFigure(dc, entity, color))
        return;
    // A missing array counts as no points; the return below also protects device[0], which the
    // erasing reads without a test.
    const int count = paint->m_pPoints ? paint->m_nCount : 0;
    if (count == 0)
        return;
    std::vector<POINT> device(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CDoublePoint w = paint->m_pPoints[i];
        PlacePoint(w, offset, angle, rotationOrigin, scale, scaleOrigin);
        CPoint d;
        WorldToDevicePoint(&w, d);
        device[static_cast<size_t>(i)] = d;
    }
    if (color == 10) {
        if (!m_pView)
            return;
        // Erasing takes the bounding box of all points, starting from the first one, rather than
        // the exact shape.
        CRect box(device[0].x, device[0].y, device[0].x, device[0].y);
        for (const POINT& p : device) {
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y);
            box.bottom = std::max(box.bottom, p.y);
        }
        // The corners are turned into client pixels only now, since InvalidateRenderRect is given
        // client coordinates while the points still contain the scroll.
        CPoint tl = box.TopLeft(), br = box.BottomRight();
        m_pView->ScrolledToClient(tl);
        m_pView->ScrolledToClient(br);
        box.SetRect(tl.x, tl.y, br.x, br.y);
        // The outline's pen reaches beyond the corner points, so the box grows by the pen number
        // plus one: pen 2 adds 3 pixels on each side.
        box.InflateRect(entity->m_nPen + 1, entity->m_nPen + 1);
        m_pView->InvalidateRenderRect(&box, TRUE);
        return;
    }
    const COLORREF colour = GetEntityColor(entity, color);
    // In opaque mode GDI fills the gaps of a hatch with the background colour, so it has to be the
    // page's; in transparent mode the gaps show what lies below.
    const COLORREF oldBkColor = dc->SetBkColor(static_cast<COLORREF>(s.color.background));
    const COLORREF oldText = dc->SetTextColor(colour);
    CBrush brush;
    if (paint->m_nHatch == 0)
        brush.CreateSolidBrush(colour);
    else
        brush.CreateHatchBrush(RenderHatchStyleOf(paint->m_nHatch), colour);
    CGdiObject* oldBrush = dc->SelectObject(static_cast<CGdiObject*>(&brush));
    HGDIOBJ oldPen = nullptr;
    CGdiObject* oldStockPen = nullptr;
    // Polygon always strokes its border with the current pen, so an area without outline needs
    // NULL_PEN. Just one of the two old-pen variables is set, which decides how the pen is put
    // back.
    if (paint->m_bOutline)
        oldPen = CreateEntityPen(dc, entity, color);
    else
        oldStockPen = dc->SelectStockObject(NULL_PEN);
    const int oldBk = dc->SetBkMode(paint->m_bOpaque ? OPAQUE : TRANSPARENT);
    dc->Polygon(device.data(), count);
    dc->SetBkMode(oldBk);
    RestorePen(dc, oldPen);
    if (oldStockPen)
        dc->SelectObject(oldStockPen);
    // The brush is local and is destroyed on return, so it must leave dc before that.
    if (oldBrush)
        dc->SelectObject(oldBrush);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBkColor);
    if (entity->m_nSelect || entity->m_bSelChange)
        DrawSelectionMarks(dc, entity);
}
