// Dimensions of a format: extension and dimension lines, end marks, the
// value text as stored and the tolerance text. Nothing is measured for the
// print; lengths only decide the layout.

#include "formout/FormatRenderer.h"

#include "geometry/GeoAngle.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "render/DimensionTexts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Draws one dimension at a time: it works out the ends of the dimension line for the entity's
// kind, draws that line with its extension lines or leader, and then marks the ends. The stored
// value text follows, and last the tolerance, a resized copy of that text set beside it. Straight
// and radial kinds compute in placed coordinates, so their marks go out with an identity
// placement; the arc kinds compute in the entity's own coordinates and place the points when
// drawing. The pen, brush and background mode selected at the start serve the lines and marks and
// are put back at the end.
constexpr double kDimPi = 3.14159265358979323846;
constexpr double kDimDegree = 0.017453292;
constexpr double kQuarterTurn = kDimPi / 2.0;

// Moves p by t along u. The distance is t only when u has length 1, as the results of UnitAt have;
// a negative t goes the other way.
CDoublePoint Along(const CDoublePoint& p, const CDoublePoint& u, double t)
{
    return CDoublePoint(p.x + u.x * t, p.y + u.y * t);
}

CDoublePoint UnitAt(double angle) { return CDoublePoint(std::cos(angle), std::sin(angle)); }

// The foot of p on the line through a and b (a itself when they coincide).
CDoublePoint FootOn(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& p)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0)
        return a;
    // t is not limited to 0..1, so the foot may lie beyond either point: for a (0,0), b (10,0) and
    // p (15,5), t is 150 / 100 = 1.5 and the foot is (15,0).
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    return CDoublePoint(a.x + t * dx, a.y + t * dy);
}

double Distance(const CDoublePoint& a, const CDoublePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

// Kinds 0 to 2 are straight and need two points, 3 and 4 go through or from a circle's centre, 5
// and 6 follow an arc. The isometric form exists for kind 0 only and needs a third point. With too
// few points the lines and marks drop out, but the value and tolerance texts still print. The
// entity must be a CMeasurement, as the cast is not checked.
void CFormatRenderer::DrawDimension(CDC* pDC, CEntity* entity, const FormatPlacement& place)
{
    auto* m = static_cast<CMeasurement*>(entity);
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    CPen* oldPen = SelectEntityPen(pDC, m, place.colorMode, 0);
    CBrush solid;
    solid.CreateSolidBrush(ResolveColor(m, place.colorMode));
    CBrush* oldBrush = pDC->SelectObject(&solid);
    MarksBefore(pDC, m, place);

    const int kind = m->m_nKind;
    // A missing point array counts as no points, so the tests on n below also guard the reads of
    // m_pPoints.
    const int n = m->m_pPoints != nullptr ? m->m_nPointCount : 0;
    const bool radial = kind == 3 || kind == 4;
    const bool isometric = kind == 0 && m->m_bIsometric == 1;
    const double s = place.scale;
    const double gap = m->m_dDist;
    const double stored = m->m_dHeight;
    CDoublePoint p0;
    CDoublePoint p1;
    if (n > 0)
        p0 = PlacePoint(m->m_pPoints[0], place, false);
    if (n > 1 && !radial)
        p1 = PlacePoint(m->m_pPoints[1], place, false);
    const CDoublePoint pos = PlacePoint(m->m_ptPos, place, false);

    // The offset of the dimension line and the length of the extension lines.
    double d = 0.0;
    double e = 0.0;
    // A free dimension takes its offset from where the text position lies now; otherwise the
    // stored height decides. Unturned kinds 1 and 2 measure along one axis from the nearer point,
    // the rest from the line through both points.
    if (m->m_bFree != 0) {
        if (kind == 1 && m->m_dAngle == 0.0)
            d = std::min(std::fabs(p0.y - pos.y), std::fabs(p1.y - pos.y));
        else if (kind == 2 && m->m_dAngle == 0.0)
            d = std::min(std::fabs(p0.x - pos.x), std::fabs(p1.x - pos.x));
        else
            d = Distance(FootOn(p0, p1, pos), pos);
        e = (m->m_dAmount - gap) * s + d;
        if (m->m_dAngle != 0.0) {
            d -= gap * s;
            e -= gap * s;
        }
    } else {
        d = stored * s;
        // Extension lines start at the gap, so the gap is taken off their length. At scale 1 with
        // a height of 100, a gap of 10 and an amount of 20, d is 100 and e is 110: the line runs
        // from 10 to 120, which is 20 past the dimension line.
        e = (m->m_dAmount + stored - gap) * s;
    }
    bool extensions = d != 0.0;

    auto line = [&](const CDoublePoint& a, const CDoublePoint& b) { DrawWorldLine(pDC, a, b); };
    CDoublePoint N[2];
    bool marks = false;

    if (isometric) {
        if (n >= 3) {
            const CDoublePoint p2 = PlacePoint(m->m_pPoints[2], place, false);
            // About 0.612 (0.7071 * 0.8660). It shortens the stored lengths; a free offset was
            // measured between placed points and is left alone, while the gap shrinks in both
            // cases.
            const double iso = std::sin(45.0 * kDimDegree) * std::cos(30.0 * kDimDegree);
            const double g = gap * iso;
            if (m->m_bFree == 0) {
                d *= iso;
                e *= iso;
            }
            double lineAngle = 0.0;
            bool drawn = true;
            // A vertical line is handled first: it counts as 90 degrees whichever point is higher
            // and skips the test for the slanted axes.
            if (std::fabs(p1.x - p0.x) <= 1e-5) {
                lineAngle = 90.0;
            } else {
                double a = std::atan2(p1.y - p0.y, p1.x - p0.x) / kDimDegree;
                if (a < 0.0)
                    a += 360.0;
                // Rounding to a tenth of a degree makes the exact comparisons below workable:
                // points (0,0) and (100,57.7) give about 29.985 degrees, which becomes 30. A line
                // off the isometric axes draws nothing here.
                a = std::round(a * 10.0) / 10.0 - m->m_dAngle;
                const double magnitude = std::fabs(a);
                drawn = magnitude == 30.0 || magnitude == 210.0 || magnitude == 150.0 || magnitude == 330.0;
                lineAngle = a + m->m_dAngle;
            }
            if (drawn) {
                // The extension lines leave the measured points slanted by
                // 30 degrees from the square, on the third point's side. Kept:
                // turned from the dimension line itself by 30 degrees they
                // would lie off the isometric axes (a 30-degree line would get
                // lines at 0 or 60 degrees); from the square they run along
                // the axes, as the vertical form's 30-degree slant does.
                double extAngle = lineAngle + 90.0 + (m->m_nIsoDirection != 0 ? 30.0 : -30.0);
                // The sign tells on which side of the line from p0 to p1 the third point lies; a
                // negative value means the right-hand side, so the direction is turned by half a
                // turn.
                const double cross = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
                if (cross < 0.0)
                    extAngle += 180.0;
                const CDoublePoint u = UnitAt(extAngle * kDimDegree);
                N[0] = Along(p0, u, d);
                N[1] = Along(p1, u, d);
                line(Along(p0, u, g), Along(p0, u, g + e));
                line(Along(p1, u, g), Along(p1, u, g + e));
                line(N[0], N[1]);
                // The isometric form draws its own open heads, two strokes 15 degrees either side
                // of the line, and leaves marks false so that DrawDimensionMarks adds no second
                // set.
                const double wing = m->m_dArrow * std::sin(45.0 * kDimDegree);
                for (int i = 0; i < 2; ++i) {
                    const double toward = N[i].Rad(N[1 - i]);
                    for (const double turn : {15.0, -15.0})
                        line(N[i], Along(N[i], UnitAt(toward + turn * kDimDegree), wing));
                }
            }
        }
    } else if (kind <= 2 && n >= 2) {
        if (kind == 0) {
            // Points less than one unit out of line are levelled, so the dimension line and its
            // offset come out parallel to the axis: (0,0) and (200,0.4) are treated as (0,0) and
            // (200,0).
            if (std::fabs(p1.x - p0.x) < 1.0)
                p1.x = p0.x;
            if (std::fabs(p1.y - p0.y) < 1.0)
                p1.y = p0.y;
            const CDoublePoint foot = FootOn(p0, p1, pos);
            const double v[2] = {pos.x - foot.x, pos.y - foot.y};
            // The offset direction runs from the foot to the text position. When the position lies
            // on the line there is no direction to take, and angle 0 is used.
            const CDoublePoint u = UnitAt(v[0] == 0.0 && v[1] == 0.0 ? 0.0 : GeoAngleOf(v));
            N[0] = Along(p0, u, d);
            N[1] = Along(p1, u, d);
            if (extensions && stored != 0.0) {
                line(Along(p0, u, gap), Along(p0, u, gap + e));
                line(Along(p1, u, gap), Along(p1, u, gap + e));
            }
        } else {
            // Laid out in the frame turned by the dimension angle about the
            // first point, then turned back.
            const double turn = m->m_dAngle * kDimDegree;
            CDoublePoint q1 = p1;
            CDoublePoint t = pos;
            q1.Rotate(-turn, p0);
            t.Rotate(-turn, p0);
            const bool vertical = kind == 2;
            auto across = [&](const CDoublePoint& p) { return vertical ? p.x : p.y; };
            auto along = [&](const CDoublePoint& p) { return vertical ? p.y : p.x; };
            auto make = [&](double a, double c) { return vertical ? CDoublePoint(c, a) : CDoublePoint(a, c); };
            const double v = across(t) >= across(p0) ? 1.0 : -1.0;
            // The offset counts from the measured point nearer to the text's side. With points at
            // heights 0 and 20 and a free text at 50, d is min(50, 30) = 30 and the line lies at
            // 20 + 30 = 50, level with the text position.
            const double base = v > 0.0 ? std::max(across(p0), across(q1)) : std::min(across(p0), across(q1));
            N[0] = make(along(p0), base + v * d);
            N[1] = make(along(q1), base + v * d);
            // Each extension line starts a gap away from its own point but both end at the same
            // level, so the point farther from the dimension line gets the longer one.
            CDoublePoint L[2] = {make(along(p0), across(p0) + v * gap), make(along(p0), base + v * (gap + e))};
            CDoublePoint M[2] = {make(along(q1), across(q1) + v * gap), make(along(q1), base + v * (gap + e))};
            if (across(p0) <= across(t) && across(t) <= across(q1))
                extensions = false;
            // Turning back has to wait until here, because base and the across values hold only in
            // the turned frame.
            for (CDoublePoint* p : {&N[0], &N[1], &L[0], &L[1], &M[0], &M[1]})
                p->Rotate(turn, p0);
            if (extensions && stored != 0.0) {
                line(L[0], L[1]);
                line(M[0], M[1]);
            }
        }
        line(N[0], N[1]);
        marks = true;
    } else if (radial && n >= 2) {
        const CDoublePoint& c = p0;
        // The second point of a radial dimension carries the radius in x and is no position, which
        // is why p1 was not placed for these kinds.
        const double r = m->m_pPoints[1].x;
        const double toPos = Distance(c, pos);
        const CDoublePoint t = toPos > 0.0 ? CDoublePoint((pos.x - c.x) / toPos, (pos.y - c.y) / toPos)
                                           : CDoublePoint(1.0, 0.0);
        // The leader reaches at least the radius, even when the text position lies inside the
        // circle.
        const double reach = toPos > r ? toPos : r;
        const CDoublePoint leaderEnd = Along(c, t, reach);
        if (kind == 3) {
            // Kind 3 begins on the far side of the circle and passes through the centre; kind 4
            // begins at the centre.
            N[0] = Along(c, t, -r);
            line(N[0], leaderEnd);
        } else {
            N[0] = c;
            line(c, leaderEnd);
        }
        N[1] = Along(c, t, r * s);
        const int side = m->m_nRadiusMode;
        if (side == 1 || side == 2) {
            // The shelf under the text is estimated at half the text height per character: 6
            // characters of height 20 give 60.
            const double shelf = m->m_Text.m_Text.GetLength() * m->m_Text.m_dHeight / 2.0;
            line(leaderEnd, CDoublePoint(side == 1 ? leaderEnd.x + shelf : leaderEnd.x - shelf, leaderEnd.y));
        }
        marks = true;
    } else if (kind == 5 || kind == 6) {
        const double r = m->m_dRadius;
        const double a0 = m->m_dStartAngle;
        const double w = m->m_dSweepAngle;
        const CDoublePoint& centre = m->m_ptCenter;
        auto onArc = [&](double angle, double radius) { return Along(centre, UnitAt(angle), radius); };
        if (kind == 6) {
            const CDoublePoint c = PlacePoint(centre, place, false);
            for (const double angle : {a0, a0 + w})
                line(c, PlacePoint(onArc(angle, r + m->m_dAmount), place, false));
        }
        const int mark = m->m_nMark;
        // 4 * r * w is four times the arc length, with w in radians. Heads turn outward when the
        // threshold exceeds it, and only for marks 1 to 3.
        const bool outward = m->m_dChgVal > 4.0 * r * w && mark >= 1 && mark <= 3;
        double from = a0;
        double to = a0 + w;
        if (outward && r > 0.0) {
            // Lengthens the arc by 50 units at each end, but by no more than 0.4 of a turn. For r
            // = 100 that is 0.5 radian, and 100 * 0.5 = 50; the cap takes over for radii below
            // about 20. The test on r keeps the division away from zero.
            const double extra = 2.0 * kDimPi * std::min(50.0 / (2.0 * kDimPi * r), 0.4);
            from -= extra;
            to += extra;
        }
        const CDoublePoint c = PlacePoint(centre, place, false);
        const double rs = r * s;
        const CPoint tl = WorldToDevice(CDoublePoint(c.x - rs, c.y + rs));
        const CPoint br = WorldToDevice(CDoublePoint(c.x + rs, c.y - rs));
        const CPoint start = WorldToDevice(PlacePoint(onArc(from, r), place, false));
        const CPoint end = WorldToDevice(PlacePoint(onArc(to, r), place, false));
        pDC->Arc(tl.x, tl.y, br.x, br.y, start.x, start.y, end.x, end.y);
        // Inward heads open along the arc; outward ones away from it.
        const double turn = outward ? -kQuarterTurn : kQuarterTurn;
        // These points are still unplaced, so the placement goes along with them, unlike the ends
        // given to DrawDimensionMarks.
        DrawEndMark(pDC, onArc(a0, r), a0 + turn, m->m_dArrow, mark, place);
        DrawEndMark(pDC, onArc(a0 + w, r), a0 + w - turn, m->m_dArrow, mark, place);
    }

    // Dividing by the scale turns the distance back into format units, in which the threshold is
    // stored: ends 40 apart at scale 0.5 count as 80.
    if (marks && s != 0.0)
        DrawDimensionMarks(pDC, m, N, Distance(N[0], N[1]) / s);

    DrawText(pDC, &m->m_Text, place);
    DrawTolerance(pDC, m, place);

    // The brush must be out of the device context before it is deleted, so the old objects go back
    // first.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pDC->SetBkMode(oldBk);
    solid.DeleteObject();
    MarksAfter(pDC, m);
}

// Expects ends that are already placed, and relies on the caller's pen and solid brush being
// selected. The measured length only decides whether the heads fit between the ends.
void CFormatRenderer::DrawDimensionMarks(CDC* pDC, CEntity* entity, const CDoublePoint ends[2], double measured)
{
    auto* m = static_cast<CMeasurement*>(entity);
    const bool outside = measured < m->m_dChgVal;
    const double size = m->m_dArrow;
    const double tail = m->m_dMimi > 0.0 ? m->m_dMimi : 50.0;
    // -1 in both fields means no override. Otherwise 0 selects mark 1, 1 selects mark 5, and
    // another value falls back to the common mark, end by end.
    const bool perEnd = m->m_bOuterArrow1 != -1 || m->m_bOuterArrow2 != -1;
    const int overrides[2] = {m->m_bOuterArrow1, m->m_bOuterArrow2};
    const double toward[2] = {ends[0].Rad(ends[1]), ends[1].Rad(ends[0])};
    const FormatPlacement identity;
    for (int i = 0; i < 2; ++i) {
        if (i == 0 && m->m_nKind == 4 && outside)
            continue;
        int kind = m->m_nMark;
        if (perEnd)
            kind = overrides[i] == 0 ? 1 : overrides[i] == 1 ? 5 : m->m_nMark;
        double direction = toward[i];
        if (kind >= 1 && kind <= 3) {
            if (outside) {
                // Too short for heads inside: they turn round, with a line outward.
                direction = toward[1 - i];
                DrawWorldLine(pDC, ends[i], Along(ends[i], UnitAt(direction), tail));
            }
            DrawEndMark(pDC, ends[i], direction, size, kind, identity);
        } else if (kind == 4 || kind == 5) {
            const double r = size / 4.0;
            const CPoint a = WorldToDevice(CDoublePoint(ends[i].x - r, ends[i].y + r));
            const CPoint b = WorldToDevice(CDoublePoint(ends[i].x + r, ends[i].y - r));
            // Mark 4 is hollow, so the solid brush is swapped out for this circle only; mark 5 is
            // filled with the brush DrawDimension selected.
            CGdiObject* oldBrush = kind == 4 ? pDC->SelectStockObject(NULL_BRUSH) : nullptr;
            pDC->Ellipse(a.x, a.y, b.x, b.y);
            if (oldBrush != nullptr)
                pDC->SelectObject(oldBrush);
        } else if (kind == 6 || kind == 7) {
            // The stroke goes this far both ways at 45 degrees to the line, so its full length is
            // 1.5 times the size.
            const double h = size * 0.75;
            DrawWorldLine(pDC, Along(ends[i], UnitAt(direction + 45.0 * kDimDegree), h),
                          Along(ends[i], UnitAt(direction + 225.0 * kDimDegree), h));
        }
    }
}

// Copies the value text to keep its font and angle, then replaces the wording, size, alignment and
// origin. A result of zero or less from the text helper means there is no tolerance to print.
void CFormatRenderer::DrawTolerance(CDC* pDC, CEntity* entity, const FormatPlacement& place)
{
    auto* m = static_cast<CMeasurement*>(entity);
    CString lines;
    const double raise = KvDimensionToleranceText(m->m_strUpper, m->m_strLower, m->m_nKind == 5 || m->m_nKind == 6,
                                                  lines);
    if (raise <= 0.0)
        return;
    const CText& value = m->m_Text;
    CText tolerance(value);
    tolerance.m_Text = CStringEx(lines);
    // The deviations take the value text's size times the dimension's ratio.
    const double size = value.m_dHeight * m->m_dTolHeight;
    tolerance.m_dHeight = size;
    tolerance.m_nPosiH = 1;
    tolerance.m_nPosiV = 2;
    const int chars = value.m_Text.GetRealLength(nullptr, nullptr);
    // Moves the start to the end of the value, counting half the tolerance size per character.
    // With size 10 and 4 characters, alignment 0 shifts by 10, half the run, and alignment 1 by
    // the full 20; other alignments need no shift.
    double shift = 0.0;
    if (value.m_nPosiH == 0)
        shift = size * chars * 0.25;
    else if (value.m_nPosiH == 1)
        shift = size * chars * 0.5;
    CDoublePoint at(value.m_ptOrigin.x + shift, value.m_ptOrigin.y + value.m_dHeight * raise);
    // The shift and raise were worked out for level text; turning the point about the value's
    // origin keeps the tolerance beside a slanted value.
    at.Rotate(value.m_dAngle * kDimDegree, value.m_ptOrigin);
    tolerance.m_ptOrigin = at;
    tolerance.m_nSelect = 0;
    tolerance.m_nSelect2 = 0;
    DrawText(pDC, &tolerance, place);
}
