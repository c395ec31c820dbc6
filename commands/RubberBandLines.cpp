// The straight shapes of the rubber band: lines from the first point,
// construction lines of a direction, polylines with and without rounded
// corners, rectangles, the fixed frame, resize rectangles and marks.

#include "commands/RubberBand.h"
#include "commands/RubberBandMath.h"
#include "common/GeometryHelpers.h"
#include "common/MeasureEditing.h"
#include "common/TangentCircles.h"
#include "geometry/GeoIntersect.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Draws the shape of the current mode from s, the first point, to c, the pointer, both in client
// pixels. TRUE means the mode belongs here, even when its helper found nothing to draw; FALSE
// tells the caller that the mode is not one of these. Both points are passed by value, so the
// ortho step changes local copies.
BOOL CRubberBand::DrawLineShape(CDC* dc, CPoint s, CPoint c)
{
    switch (m_nMode) {
    case 0:
        // Ortho keeps the longer of the two distances. From s (100,100) to a pointer at (160,130)
        // the height 30 is less than the width 60, so the end becomes (160,100).
        if (m_bOrtho) {
            // A tie goes to the vertical.
            if (std::abs(c.y - s.y) < std::abs(c.x - s.x)) {
                c.y = s.y;
            } else {
                c.x = s.x;
            }
        }
        Segment(dc, s, c);
        return TRUE;
    case 1:
        Segment(dc, s, CPoint(c.x, s.y));
        return TRUE;
    case 2:
        Segment(dc, s, CPoint(s.x, c.y));
        return TRUE;
    case 3:
    case 6:
        DrawInfiniteLine(dc, c);
        return TRUE;
    case 5:
        DrawInfiniteLine(dc, ToClient(m_ptWorld[0]));
        return TRUE;
    case 4:
    case 7:
        DrawProjectedSegment(dc, c);
        return TRUE;
    case 8: {
        // The tangent is worked out in world coordinates, and just its two ends are converted for
        // drawing.
        CDoubleLine tangent;
        tangent.CreateTangent(ToWorld(c), m_ptRefCenter[0], m_dRefRadius[0], m_ptWorld[0]);
        Segment(dc, ToClient(tangent.m_ptStart), ToClient(tangent.m_ptEnd));
        return TRUE;
    }
    case 9: {
        // A cross centred on s whose arms reach as far as the pointer is away on each axis. With s
        // (100,100) and c (130,80) the arms run from x 70 to 130 and from y 80 to 120.
        const int a = std::abs(c.x - s.x);
        const int b = std::abs(c.y - s.y);
        Segment(dc, CPoint(s.x - a, s.y), CPoint(s.x + a, s.y));
        Segment(dc, CPoint(s.x, s.y - b), CPoint(s.x, s.y + b));
        return TRUE;
    }
    case 10:
        DrawFilletPolyline(dc, c);
        return TRUE;
    case 11:
        DrawPolyline(dc, c);
        return TRUE;
    case 12:
        Segment(dc, ToClient(m_ptWorld[1]), c);
        Segment(dc, c, ToClient(m_ptWorld[2]));
        return TRUE;
    case 15:
    case 16:
    case 17:
    case 68:
        DrawRectangles(dc, s, c);
        return TRUE;
    case 23:
        // s is the middle of the segment, so the far end is the pointer reflected through it: s
        // (100,100) and c (130,120) give (70,80).
        Segment(dc, CPoint(2 * s.x - c.x, 2 * s.y - c.y), c);
        return TRUE;
    case 49: {
        // The shift is the whole way from s to c, so it is applied to a copy. Moving m_rcFixed
        // itself would add up the shifts from one draw to the next.
        CRect frame = m_rcFixed;
        frame.OffsetRect(c.x - s.x, c.y - s.y);
        dc->Rectangle(&frame);
        return TRUE;
    }
    case 54: case 55: case 56: case 57: case 58: case 59: case 60: case 61:
        DrawMark(dc, c);
        return TRUE;
    case 62: {
        const CDoublePoint p = ToWorld(c);
        // A helper line through the pointer at a right angle to the reference line; their crossing
        // is the foot of the perpendicular. Without a crossing nothing is drawn, but the mode
        // still counts as handled.
        const CDoubleLine across(p, m_refLine[0].Rad() + kBandPi / 2.0, 100.0);
        CDoublePoint foot;
        if (across.CrossPoint(m_refLine[0], foot)) {
            Segment(dc, c, ToClient(foot));
        }
        return TRUE;
    }
    case 63: {
        const CDoublePoint a = m_ptWorld[0];
        const CDoublePoint b = ToWorld(c);
        // A rectangle turned to m_dLineAngle with a and b as opposite corners. The other two
        // corners are feet of perpendiculars: b dropped on the line through a, and a dropped on
        // the line through b. At angle 0, a (0,0) and b (4,3) give c1 (4,0) and d1 (0,3).
        const CDoublePoint c1 = CDoubleLine(a, m_dLineAngle, 100.0).Lvfcrsp(b);
        const CDoublePoint d1 = CDoubleLine(b, m_dLineAngle, 100.0).Lvfcrsp(a);
        // The first corner is repeated at the end because Polyline does not close the outline by
        // itself.
        const CPoint outline[5] = {ToClient(d1), ToClient(a), ToClient(c1), ToClient(b), ToClient(d1)};
        dc->Polyline(outline, 5);
        return TRUE;
    }
    case 65: {
        // The pixel y axis runs down; the angle is taken with it turned up.
        double angle = std::atan2(-(c.y - s.y), c.x - s.x);
        // atan2 gives angles from -pi to pi; negative ones are moved up by a full turn. A pointer
        // straight below s gives -pi/2 and so 3pi/2, which is one of the two vertical angles
        // DrawInfiniteLine tests for.
        if (angle < 0.0) {
            angle += kBandTwoPi;
        }
        // The angle must be stored before the call, because DrawInfiniteLine takes its direction
        // from this field and not from an argument.
        m_dLineAngle = angle;
        DrawInfiniteLine(dc, s);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Draws a line through the given point at m_dLineAngle, reaching kBandLineReach world units to
// each side, 40000 in all. The renderer gets the world ends when there is one; otherwise they are
// converted and drawn as a client segment.
void CRubberBand::DrawInfiniteLine(CDC* dc, CPoint client)
{
    const CDoublePoint p = ToWorld(client);
    const double a = m_dLineAngle;
    CDoublePoint d(kBandLineReach * std::cos(a), kBandLineReach * std::sin(a));
    // Vertical lines stay exactly vertical.
    if (std::fabs(a - kBandPi / 2.0) < 0.00001 || std::fabs(a - 4.71238898) < 0.00001) {
        d.x = 0.0;
    }
    const CDoublePoint from = p - d;
    const CDoublePoint to = p + d;
    if (m_pRenderer != nullptr) {
        m_pRenderer->DrawWorldSegment(dc, from, to);
    } else {
        Segment(dc, ToClient(from), ToClient(to));
    }
}

// Draws from m_ptWorld[1] to the foot of the pointer on the line through that point at
// m_dLineAngle. At angle 0, with the point at (10,5) and the pointer at (40,20), the foot is
// (40,5).
void CRubberBand::DrawProjectedSegment(CDC* dc, CPoint client)
{
    const double a = m_dLineAngle;
    const double d[2] = {kBandLineReach * std::cos(a), kBandLineReach * std::sin(a)};
    const double e[2] = {kBandLineReach * std::cos(a + kBandPi / 2.0), kBandLineReach * std::sin(a + kBandPi / 2.0)};
    const CDoublePoint pointer = ToWorld(client);
    const double p1[2] = {m_ptWorld[1].x - d[0], m_ptWorld[1].y - d[1]};
    const double p2[2] = {pointer.x - e[0], pointer.y - e[1]};
    double foot[2];
    // If the two lines give no crossing, m_ptFoot keeps its earlier value and the segment is drawn
    // to that.
    if (GeoLineCross(p1, d, p2, e, foot)) {
        // The commands read the foot even when the segment is off screen.
        m_ptFoot = CDoublePoint(foot);
    }
    Segment(dc, ToClient(m_ptWorld[1]), ToClient(m_ptFoot));
}

namespace {
// The moving point on the horizontal or vertical through the previous one.
void BandOrthoPoint(CDoublePoint& p, const CDoublePoint& previous)
{
    // Equal distances fall to the else branch and so to the vertical, the same rule as in mode 0,
    // but measured in world units.
    if (std::fabs(p.y - previous.y) < std::fabs(p.x - previous.x)) {
        p.y = previous.y;
    } else {
        p.x = previous.x;
    }
}
}  // namespace

void CRubberBand::DrawPolyline(CDC* dc, CPoint client)
{
    const int n = m_nCount;
    // Slots 0 to n - 1 hold the fixed points and slot n takes the pointer, so n must stay below
    // the capacity. At least one fixed point is needed because the ortho step reads slot n - 1.
    if (n < 1 || n >= kRubberBandPointCapacity) {
        return;
    }
    // m_nCount is left alone, so the pointer's slot is simply overwritten at the next draw.
    m_ptWorld[n] = ToWorld(client);
    if (m_bOrtho) {
        BandOrthoPoint(m_ptWorld[n], m_ptWorld[n - 1]);
    }
    const BOOL close = TheProgramSettings().params.contlClose != 0 || m_bClose;
    for (int i = 0; i < n; ++i) {
        Segment(dc, ToClient(m_ptWorld[i]), ToClient(m_ptWorld[i + 1]));
    }
    if (close) {
        Segment(dc, ToClient(m_ptWorld[n]), ToClient(m_ptWorld[0]));
    }
}

// Walks the corners and replaces each one by an arc of the fillet radius where CalcCornerFillet
// finds room. g carries the start of the next straight piece: the end of the last arc, or the
// corner itself where no arc fitted.
void CRubberBand::DrawFilletPolyline(CDC* dc, CPoint client)
{
    int n = m_nCount;
    if (n < 1 || n >= kRubberBandPointCapacity) {
        return;
    }
    m_ptWorld[n] = ToWorld(client);
    if (m_bOrtho) {
        BandOrthoPoint(m_ptWorld[n], m_ptWorld[n - 1]);
    }
    // The closing points go to a copy: the band's own list stays as the
    // command fixed it.
    const BOOL close = TheProgramSettings().params.contlClose != 0;
    // n is at most the capacity less one, so the two closing points end at index capacity + 1, the
    // last slot of this array.
    CDoublePoint points[kRubberBandPointCapacity + 2];
    std::copy(m_ptWorld, m_ptWorld + n + 1, points);
    if (close) {
        // Repeating the first two points makes corners of the pointer and of the first point. With
        // three fixed points the list is P0 P1 P2 pointer P0 P1, n becomes 5, and the loop rounds
        // P1, P2, the pointer and P0.
        points[n + 1] = m_ptWorld[0];
        points[n + 2] = m_ptWorld[1];
        n += 2;
    }
    const double r = GetFilletRadius();
    const int rc = LengthToClient(r);
    CDoublePoint g = points[0];
    for (int i = 1; i <= n - 1; ++i) {
        CDoubleLine seg1, seg2;
        CDoublePoint centre;
        double start = 0.0, sweep = 0.0;
        const BOOL last = i == n - 1;
        if (CalcCornerFillet(g, points[i], points[i + 1], r, seg1, seg2, centre, start, sweep)) {
            if (close && i == 1) {
                // The closing segment ends on the first fillet.
                points[n] = seg1.m_ptEnd;
            } else {
                Segment(dc, ToClient(seg1.m_ptStart), ToClient(seg1.m_ptEnd));
            }
            if (last) {
                Segment(dc, ToClient(seg2.m_ptStart), ToClient(seg2.m_ptEnd));
            }
            const CPoint cc = ToClient(centre);
            const CDoublePoint a(centre.x + r * std::cos(start), centre.y + r * std::sin(start));
            const CDoublePoint b(centre.x + r * std::cos(start + sweep), centre.y + r * std::sin(start + sweep));
            const CPoint ca = ToClient(a);
            const CPoint cb = ToClient(b);
            // Equal start and end points would make Arc draw a full ellipse, so an arc that
            // shrinks to one pixel is left out.
            if (ca != cb) {
                // World y runs up on the screen, so a world sweep that turns
                // counter-clockwise does so on the screen too, as the device's arc.
                const CPoint from = sweep >= 0.0 ? ca : cb;
                const CPoint to = sweep >= 0.0 ? cb : ca;
                dc->Arc(cc.x - rc, cc.y - rc, cc.x + rc, cc.y + rc, from.x, from.y, to.x, to.y);
            }
            g = seg2.m_ptStart;
        } else {
            Segment(dc, ToClient(g), ToClient(points[i]));
            // An open polyline has no later corner to draw its final leg, so it is drawn here.
            if (last && !close) {
                Segment(dc, ToClient(points[i]), ToClient(points[i + 1]));
            }
            g = points[i];
        }
    }
}

void CRubberBand::DrawRectangles(CDC* dc, CPoint s, CPoint c)
{
    switch (m_nMode) {
    case 15: {
        CPoint e = c;
        if (m_bSquare) {
            // The longer distance becomes the side and the pointer's quadrant is kept. From s
            // (100,100) a pointer at (160,70) gives side 60 and the corner (160,40).
            const int side = std::max(std::abs(c.x - s.x), std::abs(c.y - s.y));
            e.x = c.x > s.x ? s.x + side : s.x - side;
            e.y = c.y > s.y ? s.y + side : s.y - side;
        }
        dc->Rectangle(s.x, s.y, e.x, e.y);
        break;
    }
    case 16: {
        // Here s is the centre, so dx and dy are half the width and half the height. The line from
        // the centre to the pointer is drawn just for the free rectangle, not for the square.
        const int dx = std::abs(c.x - s.x);
        const int dy = std::abs(c.y - s.y);
        if (m_bSquare) {
            const int h = std::max(dx, dy);
            dc->Rectangle(s.x - h, s.y - h, s.x + h, s.y + h);
        } else {
            Segment(dc, s, c);
            dc->Rectangle(s.x - dx, s.y - dy, s.x + dx, s.y + dy);
        }
        break;
    }
    case 17: {
        const CPoint q = FixedClient(dc, 1);
        // s and q are opposite corners of a parallelogram and the pointer is the third. The fourth
        // is the pointer reflected through the middle of s and q: s (0,0), q (10,6) and c (8,0)
        // give the middle (5,3) and the corner (2,6).
        const CPoint m(static_cast<int>(std::lround((s.x + q.x) / 2.0)),
                       static_cast<int>(std::lround((s.y + q.y) / 2.0)));
        const CPoint opposite(2 * m.x - c.x, 2 * m.y - c.y);
        Segment(dc, s, c);
        Segment(dc, c, q);
        Segment(dc, q, opposite);
        Segment(dc, opposite, s);
        break;
    }
    case 68: {
        CRect r;
        if (m_pRenderer != nullptr) {
            m_pRenderer->WorldRectToDevice(&m_rcResize, r);
        } else {
            const CPoint a = ToClient(CDoublePoint(m_rcResize.x1, m_rcResize.y1));
            const CPoint b = ToClient(CDoublePoint(m_rcResize.x2, m_rcResize.y2));
            r.SetRect(a.x, a.y, b.x, b.y);
        }
        // Client rectangle of a world rectangle: top holds the world's bottom.
        r.NormalizeRect();
        // Corners 0 to 3 run from bottom left through bottom right and top right to top left on
        // the screen and move two edges. Values 4 to 7 move one edge: bottom, right, top, left.
        // Other values leave the rectangle as it is.
        switch (m_nCorner) {
        case 0: r.left = c.x; r.bottom = c.y; break;
        case 1: r.right = c.x; r.bottom = c.y; break;
        case 2: r.right = c.x; r.top = c.y; break;
        case 3: r.left = c.x; r.top = c.y; break;
        case 4: r.bottom = c.y; break;
        case 5: r.right = c.x; break;
        case 6: r.top = c.y; break;
        case 7: r.left = c.x; break;
        default: break;
        }
        dc->Rectangle(&r);
        break;
    }
    default:
        break;
    }
}

void CRubberBand::DrawMark(CDC* dc, CPoint c)
{
    const int size = TheProgramSettings().circuit.dot2r;
    const int k = LengthToClient(size);
    // The arrowhead has its point at c, the middle of the path. The argument lies behind it, and
    // turning it about c to both sides gives the leg ends. Mode 56 passes a point below c, so that
    // arrow points up.
    auto arrow = [&](CPoint tip) {
        const CPoint leg1 = RotateCPoint(tip, kBandArrowAngle, c);
        const CPoint leg2 = RotateCPoint(tip, -kBandArrowAngle, c);
        const CPoint path[3] = {leg1, c, leg2};
        dc->Polyline(path, 3);
    };
    switch (m_nMode) {
    case 54: {
        const int h = LengthToClient(size / 2.0);
        CBrush fill(RGB(255, 127, 255));
        CBrush* old = dc->SelectObject(&fill);
        dc->Ellipse(c.x - h, c.y - h, c.x + h, c.y + h);
        // The old brush goes back before fill is destroyed at the end of the block, since a brush
        // should not be deleted while the device context still has it selected.
        dc->SelectObject(old);
        break;
    }
    case 55:
        SegmentUnclipped(dc, CPoint(c.x - k, c.y + k), CPoint(c.x + k, c.y - k));
        break;
    case 56: arrow(CPoint(c.x, c.y + k)); break;
    case 57: arrow(CPoint(c.x, c.y - k)); break;
    case 58: arrow(CPoint(c.x + k, c.y)); break;
    case 59: arrow(CPoint(c.x - k, c.y)); break;
    case 60:
        // k is the whole length here, half to each side, while the slash of mode 55 goes the full
        // k both ways. The halves are whole pixels, so k = 5 gives 2 on each side.
        SegmentUnclipped(dc, CPoint(c.x - k / 2, c.y), CPoint(c.x + k / 2, c.y));
        break;
    case 61:
        SegmentUnclipped(dc, CPoint(c.x, c.y - k / 2), CPoint(c.x, c.y + k / 2));
        break;
    default:
        break;
    }
}
