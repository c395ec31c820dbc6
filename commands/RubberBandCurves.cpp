// The curved shapes of the rubber band: circles and arcs, ellipses,
// regular polygons, splines, circles touching lines and circles, and the
// arc of the angle dimension.

#include "commands/RubberBand.h"
#include "commands/RubberBandMath.h"
#include "common/GeometryHelpers.h"
#include "common/MeasureEditing.h"
#include "common/TangentCircles.h"
#include "geometry/GeoAngle.h"
#include "geometry/GeoClip.h"
#include "geometry/GeoCurve.h"
#include "geometry/GeoIntersect.h"
#include "geometry/GeoVector.h"
#include "platform/gdi/DC.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Draws the curved rubber-band shapes for the current m_nMode as the pointer moves. DrawCurveShape
// receives the fixed point and the pointer in client pixels and either draws the shape itself or
// hands it to a helper. Circles, arcs and polygons are worked out in client pixels, while
// ellipses, splines and touching circles are calculated in world coordinates and converted to
// pixels last. Curves without a direct GDI call are broken into short chords passed to Segment.
// Some modes also store the radius or pointer position they found in members, so drawing is not
// free of side effects.
int BandRound(double v) { return static_cast<int>(std::lround(v)); }
int BandClientDistance(CPoint a, CPoint b)
{
    return BandRound(std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y)));
}
}  // namespace

// TRUE means the mode is one of these curves, even when a degenerate shape leaves nothing to draw;
// FALSE means no case matched and nothing was drawn.
BOOL CRubberBand::DrawCurveShape(CDC* dc, CPoint s, CPoint c)
{
    switch (m_nMode) {
    case 13:
    case 14:
        DrawSpline(dc, c);
        return TRUE;
    case 18: {
        Segment(dc, s, c);
        const int r = BandClientDistance(s, c);
        DrawFullCircle(dc, s, r, r);
        return TRUE;
    }
    case 19: {
        Segment(dc, s, c);
        // Centre and radius are rounded separately, so the outline can lie a pixel off the two
        // ends. For s (10, 0) and c (15, 0) the centre x 12.5 becomes 13 and the radius 2.5
        // becomes 3.
        const CPoint m(BandRound((s.x + c.x) / 2.0), BandRound((s.y + c.y) / 2.0));
        const int r = BandRound(std::hypot(c.x - s.x, c.y - s.y) / 2.0);
        dc->Ellipse(m.x - r, m.y - r, m.x + r, m.y + r);
        return TRUE;
    }
    case 20: {
        // The pointer is kept as the third world point, so the member follows the preview on each
        // drawing.
        m_ptWorld[2] = ToWorld(c);
        const CPoint a = s;
        const CPoint b = FixedClient(dc, 1);
        Segment(dc, a, b);
        Segment(dc, b, c);
        const double pa[2] = {double(a.x), double(a.y)};
        const double pb[2] = {double(b.x), double(b.y)};
        const double pc[2] = {double(c.x), double(c.y)};
        double centre[2], start[2], end[2];
        // Three points in line have no circle through them. The cross product is tested first and
        // the radius forced to 0, which also keeps the unset centre from being used: the branch
        // below then only closes the figure with a line from a to c.
        const double r = GeoCross3(pa, pb, pc) == 0.0 ? 0.0 : GeoArcFrom3Points(pa, pb, pc, centre, start, end);
        if (r == 0.0) {
            Segment(dc, a, c);
        } else {
            DrawArcPolyline(dc, centre[0], centre[1], r, 0.0, kBandTwoPi);
        }
        return TRUE;
    }
    case 21:
        DrawCentreArc(dc, s, c);
        return TRUE;
    case 22:
        DrawThreePointArc(dc, s, c);
        return TRUE;
    case 24: {
        const CDoublePoint m = ToWorld(s);
        const CDoublePoint pointer = ToWorld(c);
        // The distance to m_ptWorld[1] fixes one half axis; the pointer gives both the other half
        // axis and the rotation, so the ellipse turns as it grows.
        DrawEllipse(dc, m, m_ptWorld[1], pointer, AngleOfPointer(m, pointer));
        return TRUE;
    }
    case 25: {
        SegmentUnclipped(dc, s, c);
        const CDoublePoint m = ToWorld(s);
        const CDoublePoint pointer = ToWorld(c);
        double t = AngleOfPointer(m, pointer);
        // Both half axes are already fixed here and the pointer only turns the ellipse. When the
        // second is shorter than the first, the quarter turn added by AngleOfPointer is taken off
        // again. With lengths 10 and 4 the rotation is the pointer's own direction; with 4 and 10
        // it stays 90 degrees ahead of it.
        if (m.Dist(m_ptWorld[2]) < m.Dist(m_ptWorld[1])) {
            t -= 1.57079628;
        }
        DrawEllipse(dc, m, m_ptWorld[1], m_ptWorld[2], t);
        return TRUE;
    }
    case 26:
    case 27:
        DrawPolygon(dc, s, c);
        return TRUE;
    case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 36:
        DrawTouchingCircle(dc, c);
        return TRUE;
    case 41: {
        const int r = BandClientDistance(s, c);
        if (r == 0) {
            return TRUE;
        }
        const double p[2] = {double(s.x), double(s.y)};
        double d[2], q1[2], q2[2];
        // Client y grows downwards, so the counter-clockwise angles are mirrored by subtracting
        // them from a full turn. A start angle of 90 degrees becomes 270, which in client
        // coordinates points straight up from s.
        GeoPointAlong(p, GeoUnitVector(kBandTwoPi - m_dArcStart, d), r, q1);
        GeoPointAlong(p, GeoUnitVector(kBandTwoPi - m_dArcStart - m_dArcSweep, d), r, q2);
        const CPoint a(BandRound(q1[0]), BandRound(q1[1]));
        const CPoint b(BandRound(q2[0]), BandRound(q2[1]));
        // From the start angle over the sweep, counter-clockwise on the screen.
        dc->Arc(s.x - r, s.y - r, s.x + r, s.y + r, a.x, a.y, b.x, b.y);
        if (m_bPieLines) {
            const CPoint path[3] = {a, s, b};
            dc->Polyline(path, 3);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Draws the arc as chords of about 4 pixels. A full turn takes w = r * pi / 2 steps, so one step
// is 4 / r radians: for r = 100 that is 157.08 steps of 0.04 radians. Angles are in client
// orientation, and a sweep of kBandTwoPi gives the whole circle.
void CRubberBand::DrawArcPolyline(CDC* dc, double cx, double cy, double r, double start, double sweep)
{
    const double w = r * kBandPi / 2.0;
    // Written as a negated comparison so that a NaN radius is turned away together with zero and
    // negative ones, before w is used as a divisor and as a buffer size.
    if (!(w > 0.0)) {
        return;
    }
    const int capacity = static_cast<int>(std::floor(w)) + 1;
    std::vector<double> points(2 * static_cast<size_t>(capacity) + 2);
    const double arc[5] = {cx, cy, r, start, sweep};
    double first[2];
    // The first point comes back apart from the others, so the chords start at first and run
    // through the n points stored as x, y pairs.
    const int n = GeoArcPoints(arc, kBandTwoPi / w, first, points.data(), capacity);
    CPoint prev(BandRound(first[0]), BandRound(first[1]));
    for (int i = 0; i < n; ++i) {
        const CPoint next(BandRound(points[2 * i]), BandRound(points[2 * i + 1]));
        Segment(dc, prev, next);
        prev = next;
    }
}

// With a view, the circle is first cut by m_rcClip and only the visible arcs are drawn as chords;
// with no arc left, nothing is drawn. The cut is calculated for clipRadius but the arcs are drawn
// at radius; the two differ only when DrawPolygon passes an enlarged vertex radius.
void CRubberBand::DrawFullCircle(CDC* dc, CPoint centre, int radius, int clipRadius)
{
    if (radius <= 0) {
        return;
    }
    if (m_pView != nullptr) {
        const double rect[4] = {double(m_rcClip.left), double(m_rcClip.top), double(m_rcClip.right),
                                double(m_rcClip.bottom)};
        double parts[64];
        const int n = GeoClipArcByRect(rect, centre.x, centre.y, clipRadius, 0.0, kBandTwoPi, parts);
        // A single part running from 0 to a full turn means that the rectangle cuts nothing, and
        // the circle can then go to GDI in one call. The tolerance absorbs rounding in the
        // returned angles.
        const BOOL whole = n == 1 && std::fabs(parts[0]) < 0.0001 && std::fabs(parts[1] - kBandTwoPi) < 0.0001;
        if (!whole) {
            for (int i = 0; i < n; ++i) {
                DrawArcPolyline(dc, centre.x, centre.y, radius, parts[2 * i],
                                NormalizeRadians(parts[2 * i + 1] - parts[2 * i]));
            }
            return;
        }
    }
    dc->Ellipse(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

// The radius comes from the fixed second point q, while the pointer only sets the direction of the
// other end. GDI's Arc takes its two end points as directions from the centre, so c need not lie
// on the circle.
void CRubberBand::DrawCentreArc(CDC* dc, CPoint s, CPoint c)
{
    Segment(dc, s, c);
    const CPoint q = FixedClient(dc, 1);
    const int r = BandClientDistance(s, q);
    if (r > 0) {
        // Arc runs from its first end to its second in one direction, so exchanging the ends
        // selects the complementary arc.
        const CPoint from = m_bArcReverse ? q : c;
        const CPoint to = m_bArcReverse ? c : q;
        dc->Arc(s.x - r, s.y - r, s.x + r, s.y + r, from.x, from.y, to.x, to.y);
    }
    if (TheProgramSettings().params.arcfan != 0 || m_bRadiusLine) {
        SegmentUnclipped(dc, s, q);
    }
}

void CRubberBand::DrawThreePointArc(CDC* dc, CPoint s, CPoint c)
{
    const CPoint a = s;
    CPoint b = FixedClient(dc, 1);
    CPoint e = c;
    // After the swap the pointer is the middle point of the arc and the fixed second point its
    // end.
    if (m_bSwapArcPoints) {
        std::swap(b, e);
    }
    const BOOL fan = TheProgramSettings().params.arcfan != 0;
    // Without the fan the two chords are shown before the arc; with it, the radii to both ends are
    // drawn at the bottom instead, because they need the centre.
    if (!fan) {
        Segment(dc, a, b);
        Segment(dc, b, e);
    }
    const double pa[2] = {double(a.x), double(a.y)};
    const double pb[2] = {double(b.x), double(b.y)};
    const double pe[2] = {double(e.x), double(e.y)};
    double centre[2], start[2], end[2];
    const double r = GeoCross3(pa, pb, pe) == 0.0 ? 0.0 : GeoArcFrom3Points(pa, pb, pe, centre, start, end);
    if (r == 0.0) {
        Segment(dc, a, e);
        return;
    }
    // Of the two arcs between the end vectors, the one through the middle point.
    double from = GeoAngleOfXY(start[0], start[1]);
    double to = GeoAngleOfXY(end[0], end[1]);
    const double middle = GeoAngleOfXY(pb[0] - centre[0], pb[1] - centre[1]);
    // Offsets are measured from the start angle, so crossing zero does no harm. With from 0, to 90
    // and middle 180 degrees, 180 exceeds 90, so the ends are swapped and the arc runs from 90
    // over 270 degrees, passing 180.
    if (NormalizeRadians(middle - from) > NormalizeRadians(to - from)) {
        std::swap(from, to);
    }
    DrawArcPolyline(dc, centre[0], centre[1], r, from, NormalizeRadians(to - from));
    if (fan) {
        const CPoint m(BandRound(centre[0]), BandRound(centre[1]));
        Segment(dc, a, m);
        Segment(dc, m, e);
    }
}

// Direction of the line through both points plus a quarter turn. The points are ordered by x
// first, so pointers on opposite sides of p give the same angle: with p at (0, 0), both (3, 0) and
// (-3, 0) give 90 degrees. With equal x the order stays p to q.
double CRubberBand::AngleOfPointer(const CDoublePoint& p, const CDoublePoint& q)
{
    const CDoublePoint& from = q.x < p.x ? q : p;
    const CDoublePoint& to = q.x < p.x ? p : q;
    return GeoAngleOfXY(to.x - from.x, to.y - from.y) + 1.57079628;
}

void CRubberBand::DrawEllipse(CDC* dc, const CDoublePoint& centre, const CDoublePoint& p1, const CDoublePoint& p2,
                              double rotation)
{
    // Only the distances of p1 and p2 from the centre are used as half axes; their directions do
    // not matter, since the rotation is passed separately.
    const double ellipse[7] = {centre.x, centre.y, centre.Dist(p1), centre.Dist(p2), rotation, 0.0, 6.28318512};
    std::vector<double> points(2 * 2000 + 2);
    double first[2];
    const int n = GeoEllipseArcPoints(ellipse, 0.05, first, points.data(), 2000);
    CPoint prev = ToClient(CDoublePoint(first));
    for (int i = 0; i < n; ++i) {
        const CPoint next = ToClient(CDoublePoint(&points[2 * static_cast<size_t>(i)]));
        Segment(dc, prev, next);
        prev = next;
    }
}

void CRubberBand::DrawPolygon(CDC* dc, CPoint s, CPoint c)
{
    SegmentUnclipped(dc, s, c);
    const auto& params = TheProgramSettings().params;
    const int n = params.polygonEdge;
    // A hand-edited count below 1 would divide the turn by zero.
    if (n < 1) {
        return;
    }
    const double r0 = std::hypot(c.x - s.x, c.y - s.y);
    double r = r0;
    double a = std::atan2(c.y - s.y, c.x - s.x);
    const double b = kBandTwoPi / n;
    if (params.polygonOuter != 0) {
        // The pointer on the middle of an edge instead of on a vertex.
        r = r / std::cos(b / 2.0);
        a += b / 2.0;
    }
    const CPoint first = RotateCPoint(CPoint(BandRound(s.x + r), s.y), a, s);
    CPoint prev = first;
    for (int i = 1; i <= n; ++i) {
        // The last edge reuses the first vertex instead of calculating it again, so rounding
        // cannot leave the outline open.
        const CPoint next = i == n ? first : RotateCPoint(CPoint(BandRound(s.x + r), s.y), a + i * b, s);
        SegmentUnclipped(dc, prev, next);
        prev = next;
    }
    // The circle keeps the pointer distance r0: it passes through the vertices, or touches the
    // middles of the edges when polygonOuter is set.
    if (m_nMode == 26) {
        DrawFullCircle(dc, s, BandRound(r0), BandRound(r));
    }
}

// The m_nCount fixed points come from m_ptWorld and the pointer is added as the next one. With
// three fixed points the open curve passes n = 3 points after P0 (P1, P2 and the pointer); the
// closed one passes 4, ending in P0 again.
void CRubberBand::DrawSpline(CDC* dc, CPoint client)
{
    const int fixed = m_nCount;
    if (fixed < 1 || fixed >= kRubberBandPointCapacity) {
        return;
    }
    const int open = m_nMode == 13 ? 1 : 0;
    // P0 apart, P1..Pn after it; the closed curve repeats P0 at its end.
    std::vector<double> data;
    for (int i = 1; i < fixed; ++i) {
        data.push_back(m_ptWorld[i].x);
        data.push_back(m_ptWorld[i].y);
    }
    const CDoublePoint pointer = ToWorld(client);
    data.push_back(pointer.x);
    data.push_back(pointer.y);
    if (!open) {
        data.push_back(m_ptWorld[0].x);
        data.push_back(m_ptWorld[0].y);
    }
    const int n = static_cast<int>(data.size() / 2);
    const double p0[2] = {m_ptWorld[0].x, m_ptWorld[0].y};
    double q0[2];
    std::vector<double> control(data.size());
    GeoSplineControlPoints(p0, data.data(), n, open, q0, control.data());
    // The step is not an argument of GeoSplinePoints, so it has to be set before the points are
    // requested.
    GeoSetCurveStep(0.05);
    std::vector<double> points(2 * 2000 + 2);
    double first[2];
    const int count = GeoSplinePoints(q0, control.data(), n, open, first, points.data(), 2000);
    if (count <= 0) {
        return;
    }
    CPoint prev = ToClient(CDoublePoint(first));
    for (int i = 0; i < count; ++i) {
        const CPoint next = ToClient(CDoublePoint(&points[2 * static_cast<size_t>(i)]));
        Segment(dc, prev, next);
        prev = next;
    }
}

void CRubberBand::DrawCircleOutline(CDC* dc, const CDoublePoint& centre, double radius)
{
    const CPoint m = ToClient(centre);
    const int r = LengthToClient(radius);
    dc->Ellipse(m.x - r, m.y - r, m.x + r, m.y + r);
}

// Finds the circle for the current mode in world coordinates, with the pointer choosing among the
// possible solutions, and draws it only when one exists. The radius found is left in a member,
// also when it is 0.
void CRubberBand::DrawTouchingCircle(CDC* dc, CPoint client)
{
    const CDoublePoint pointer = ToWorld(client);
    CDoublePoint centre;
    switch (m_nMode) {
    case 28: {
        const double r = CalcCircleTouchingLineAtPoint(m_refLine[0], pointer, m_dCircleRadius, centre);
        // The result goes to a second member because m_dCircleRadius is an input of the
        // calculation and must be the same at the next pointer move.
        m_dCircleRadius2 = r;
        if (r != 0.0) {
            DrawCircleOutline(dc, centre, r);
        }
        break;
    }
    case 29: {
        const double r = CalcCircleTouchingCircleAtPoint(m_ptRefCenter[0], m_dRefRadius[0], pointer, m_ptWorld[0],
                                                         m_dCircleRadius, centre);
        m_dCircleRadius2 = r;
        if (r != 0.0) {
            DrawCircleOutline(dc, centre, r);
        }
        break;
    }
    case 30:
        if (CalcCircleTouching2Lines(m_refLine[0], m_refLine[1], m_dCircleRadius, pointer, centre)) {
            DrawCircleOutline(dc, centre, m_dCircleRadius);
        }
        break;
    case 31:
        if (CalcCircleTouchingCircleAndLine(m_ptRefCenter[0], m_dRefRadius[0], m_refLine[0], pointer,
                                            m_dCircleRadius, m_ptWorld[0], centre)) {
            DrawCircleOutline(dc, centre, m_dCircleRadius);
        }
        break;
    case 33:
        // Half the sum of the gaps between the pointer and both circles. With centres 100 apart,
        // radii 20 and 30 and the pointer on the line between them, this is (100 - 50) / 2 = 25,
        // which just fills the gap of 50. Mode 32 then does the rest with this radius.
        m_dCircleRadius = (pointer.Dist(m_ptRefCenter[0]) + pointer.Dist(m_ptRefCenter[1]) - m_dRefRadius[0] -
                           m_dRefRadius[1]) / 2.0;
        [[fallthrough]];
    case 32:
        if (CalcCircleTouching2Circles(m_ptRefCenter[0], m_dRefRadius[0], m_ptRefCenter[1], m_dRefRadius[1], pointer,
                                       m_dCircleRadius, m_ptWorld[0], m_ptWorld[1], centre)) {
            DrawCircleOutline(dc, centre, m_dCircleRadius);
        }
        break;
    case 34: {
        CDoublePoint cross;
        if (m_refLine[0].CrossPoint(m_refLine[1], cross)) {
            // For crossing lines the radius is the mean distance of the pointer from both: 4 and 6
            // give 5.
            m_dCircleRadius = (m_refLine[0].OnvDist(pointer) + m_refLine[1].OnvDist(pointer)) / 2.0;
            if (CalcCircleTouching2Lines(m_refLine[0], m_refLine[1], m_dCircleRadius, pointer, centre)) {
                DrawCircleOutline(dc, centre, m_dCircleRadius);
            }
            break;
        }
        // Lines that do not cross leave one possible radius, half their distance, whatever the
        // pointer does. The pointer then only moves the centre along the strip.
        m_dCircleRadius = m_refLine[0].OnvDist(m_refLine[1].m_ptStart) / 2.0;
        const double to1 = m_refLine[0].Lvf(pointer);
        const double to2 = m_refLine[1].Lvf(pointer);
        // Between the lines the perpendiculars to the pointer have opposite directions, outside
        // the strip the same one, so nearly equal angles in degrees mean outside.
        if (IsNearWithin1(to1 * 180.0 / kBandPi, to2 * 180.0 / kBandPi)) {
            // The pointer is outside the strip between the lines.
            break;
        }
        // On the perpendicular through the pointer, the radius from line 1 towards line 2.
        const CDoublePoint foot1 = m_refLine[0].Lvfcrsp(pointer);
        const CDoublePoint toward = foot1.Vector(m_refLine[1].Lvfcrsp(pointer));
        // For lines at y = 0 and y = 10 and a pointer at (3, 2), the foot is (3, 0), the radius 5
        // and the centre (3, 5).
        centre = CDoublePoint(foot1.x + m_dCircleRadius * toward.x, foot1.y + m_dCircleRadius * toward.y);
        DrawCircleOutline(dc, centre, m_dCircleRadius);
        break;
    }
    case 35: {
        const double r = CalcCircleTouching3Lines(m_refLine[0], m_refLine[1], m_refLine[2], pointer, centre);
        m_dCircleRadius = r;
        if (r != 0.0) {
            DrawCircleOutline(dc, centre, r);
        }
        break;
    }
    case 36: {
        const double r = CalcCircleTouching3Circles(m_ptRefCenter[0], m_dRefRadius[0], m_ptRefCenter[1],
                                                    m_dRefRadius[1], m_ptRefCenter[2], m_dRefRadius[2], pointer,
                                                    centre);
        m_dCircleRadius = r;
        if (r != 0.0) {
            DrawCircleOutline(dc, centre, r);
        }
        break;
    }
    default:
        break;
    }
}
