// CEntityRenderer: the dimension drawer: extension and dimension lines of
// the linear, diameter, radius and angle kinds, their terminators, the
// value text and the tolerance text.

#include "render/DimensionTexts.h"
#include "render/EntityRenderer.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "render/RenderViewSource.h"
#include "settings/ProgramSettings.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include "platform/core/WideCrt.h"

namespace {

// Draws a dimension entity: lines and terminators first, then the value text and, when deviations
// are set, the tolerance text. DrawMeasurement brings the stored geometry into place with the
// caller's offset, turn and scale and lays out the shape for its kind, drawing mostly through the
// local helpers line and head. The plain linear, diameter and radius branches leave two end points
// and a length, which one shared block turns into terminators; the isometric and angle branches
// draw their own. During a draw the entity's angle, the DC state and some renderer members are
// changed, and they are put back before it ends.
constexpr double kMsrDegree = 0.017453292;

// _wtof skips leading spaces and gives 0 for text that does not start with a number, so the
// padding added below does not change a value.
double MsrValue(const CString& s)
{
    return _wtof(static_cast<const wchar_t*>(s));
}

bool MsrBeginsWithSpace(const CString& s)
{
    return !s.IsEmpty() && s[0] == L' ';
}

// t is a distance only while u has length one. With the zero vector that MsrUnit can return, the
// result is p itself.
CDoublePoint MsrAlong(const CDoublePoint& p, const CDoublePoint& u, double t)
{
    return CDoublePoint(p.x + u.x * t, p.y + u.y * t);
}

// Coinciding points give the zero vector instead of a division by zero, so callers must expect a
// direction that moves nothing.
CDoublePoint MsrUnit(const CDoublePoint& from, const CDoublePoint& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double d = std::hypot(dx, dy);
    return d > 0.0 ? CDoublePoint(dx / d, dy / d) : CDoublePoint(0.0, 0.0);
}

}  // namespace

// Returns how far the tolerance text is raised, as a factor of the value's text height; 0.0 means
// both deviations are empty and the caller draws nothing. Equal deviations become one line with a
// plus-minus sign, different ones two lines joined by a line break.
double KvDimensionToleranceText(const CString& upperIn, const CString& lowerIn, bool angleKind, CString& out)
{
    out.Empty();
    if (upperIn.IsEmpty() && lowerIn.IsEmpty())
        return 0.0;
    const wchar_t* degree = angleKind ? L"\xFF9F" : L"";
    CStringEx upper(upperIn), lower(lowerIn);
    if (upper == lower) {
        CString dev = upper;
        // A zero with decimals is cut to its first character, so 0.00 on both sides is shown as
        // plus-minus 0.
        if (!upper.IsEmpty() && upper.IsOnlyNumber() && MsrValue(upper) == 0.0)
            dev = upper.Left(1);
        out = CString(L"\x00B1") + dev + degree;
        return 0.6;
    }
    const bool upperNumber = !upper.IsEmpty() && upper.IsOnlyNumber();
    if (upperNumber) {
        // Leading spaces make up the difference of the two CalcIntegral results so that the two
        // lines match: with 2 for upper and 1 for lower, lower gets one space. This happens only
        // when upper is a number.
        const int iu = upper.CalcIntegral(), il = lower.CalcIntegral();
        if (iu < il)
            upper = CStringEx(CString(L' ', il - iu) + upper);
        else if (il < iu)
            lower = CStringEx(CString(L' ', iu - il) + lower);
    }
    CString first = upperIn.IsEmpty() ? L" " : L"+";
    if (upperNumber && !MsrBeginsWithSpace(upper) && MsrValue(upper) == 0.0)
        upper = CStringEx(L"0");
    first += upper;
    first += degree;
    // A zero lower deviation still gets its minus sign, unless it is empty or begins with a space,
    // which the padding above may have put there. The sign is decided here, before the text is
    // shortened below.
    const bool minus = MsrValue(lower) != 0.0 || (!lower.IsEmpty() && !MsrBeginsWithSpace(lower));
    CString second = minus ? L"-" : L" ";
    // An unpadded 0.00 shrinks to 0, while a padded zero keeps its text and with it the alignment.
    if (!lower.IsEmpty() && lower.IsOnlyNumber() && !MsrBeginsWithSpace(lower) && MsrValue(lower) == 0.0)
        lower = CStringEx(L"0");
    second += lower;
    second += degree;
    out = first + L"\r\n" + second;
    return 0.7;
}

void CEntityRenderer::DrawMeasurement(CDC* dc, CEntity* entity, CDoublePoint* offset, int degrees,
                                      CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                      int color)
{
    auto* m = static_cast<CMeasurement*>(entity);
    if (!BeginFigure(dc, entity, color))
        return;
    const CProgramSettings& s = TheProgramSettings();
    // The entity itself carries the turned angle until the last statement. Any return added
    // between here and there would leave it turned, and the next draw would add the turn again.
    const double savedAngle = m->m_dAngle;
    // Inside a symbol the enclosing turn is part of the dimension's own
    // angle, as every other part of it is placed with the enclosing placement.
    m->m_dAngle += degrees + (m_pSymbol ? m_dSymAngle / kMsrDegree : 0.0);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldPen = CreateEntityPen(dc, entity, color);
    CBrush solid;
    solid.CreateSolidBrush(GetEntityColor(entity, color));
    CGdiObject* oldBrush = dc->SelectObject(static_cast<CGdiObject*>(&solid));
    const bool rubber = dc->GetROP2() == R2_XORPEN;
    // While rubber-banding with a scale, this setting keeps arrows, gaps and offsets at their own
    // size: sc below leaves the caller's scale out, though place still applies it to the points.
    const bool keepStyle = s.config.measkeepstyle && !m_pSymbol && rubber && scale != 1.0;
    const int eraseWidth = GetEraseWidth(entity);

    // Every part is placed whole (enclosing placement included) here, and
    // every length follows the same scale once.
    auto place = [&](CDoublePoint p) {
        PlacePoint(p, offset, degrees, rotationOrigin, scale, scaleOrigin);
        return p;
    };
    const double sc = (keepStyle ? 1.0 : scale) * (m_pSymbol ? m_dSymScale : 1.0);
    auto line = [&](const CDoublePoint& a, const CDoublePoint& b) {
        CPoint p, q;
        // The band is invalidated for color 10 even when the segment is judged not visible,
        // because that test guards only the drawing.
        WorldToDevicePoint(&a, p);
        WorldToDevicePoint(&b, q);
        if (IsSegmentVisible(p, q)) {
            dc->MoveTo(p);
            dc->LineTo(q);
        }
        if (color == 10)
            InvalidateLineBand(p, q, eraseWidth);
    };
    auto head = [&](const CDoublePoint& at, double direction, int kind, double size) {
        // The points are placed already: no further placement, and no
        // enclosing placement a second time.
        CSymbol* held = m_pSymbol;
        m_pSymbol = nullptr;
        DrawArrowHead(dc, at, direction, size, kind, nullptr, 0, nullptr, 1.0, nullptr, color);
        m_pSymbol = held;
    };

    const int kind = m->m_nKind;
    // With no point array the count is 0, so the branches that need points are passed over and
    // only the texts remain.
    const int n = m->m_pPoints ? m->m_nPointCount : 0;
    // g is the gap between a measured point and its extension line, o the distance to the
    // dimension line, e the overrun past it. With g 2, o 10, e 3 and a factor of 1, an extension
    // line is 11 long and runs from 2 to 13.
    const double g = m->m_dDist, o = m->m_dHeight, e = m->m_dAmount;
    const CDoublePoint text = place(m->m_Text.m_ptOrigin);
    const CDoublePoint pick = place(m->m_ptPos);
    // Stays false for the isometric and angle branches, which keeps the shared terminator block
    // from adding a second set of arrows.
    bool haveLine = false;
    CDoublePoint end[2];
    // Measured length in the units of m_dChgVal; below that limit the arrows move outside the
    // line.
    double inside = 0.0;

    if (kind == 0 && m->m_bIsometric == 1 && n >= 3) {
        // Isometric: laid out upright or level, then sheared into the
        // isometric plane; open wing arrows always inside.
        const CDoublePoint p0 = place(m->m_pPoints[0]), p1 = place(m->m_pPoints[1]), p2 = place(m->m_pPoints[2]);
        // About 0.7071 * 0.8660 = 0.612, the factor that shortens distances in the isometric
        // layout.
        const double iso = std::sin(45.0 * kMsrDegree) * std::cos(30.0 * kMsrDegree);
        const double G = g * iso;
        double l = o * sc * iso, len = (o + e - g) * sc * iso;
        if (m->m_bFree) {
            const double d = std::hypot(p1.x - p0.x, p1.y - p0.y);
            // Distance of the pick from the line p0-p1, as cross product over length. For p0
            // (0,0), p1 (10,0) and pick (4,3) it is 30 / 10 = 3. Coinciding points give 0.
            l = d > 0.0 ? std::fabs((p1.x - p0.x) * (pick.y - p0.y) - (p1.y - p0.y) * (pick.x - p0.x)) / d : 0.0;
            len = (e - g) * sc + l;
        }
        const double wing = m->m_dArrow * std::sin(45.0 * kMsrDegree);
        std::vector<std::pair<CDoublePoint, CDoublePoint>> strokes;
        // The two wings of an open arrow whose tip is at, opening along direction.
        auto wings = [&](const CDoublePoint& at, double direction) {
            // Each wing opens 15 degrees, 0.26179938 radians, to one side of the direction.
            for (double turn : {0.26179938, -0.26179938})
                strokes.emplace_back(at, MsrAlong(at, CDoublePoint(std::cos(direction + turn), std::sin(direction + turn)),
                                                  wing));
        };
        bool drawn = true;
        // Measured points above one another: the strokes are laid out level and upright first, on
        // the side where the third point lies.
        if (std::fabs(p1.x - p0.x) <= 0.00001) {
            const int side = p2.x < p0.x ? -1 : 1;
            for (const CDoublePoint& pi : {p0, p1})
                strokes.emplace_back(CDoublePoint(pi.x + side * G, pi.y), CDoublePoint(pi.x + side * (G + len), pi.y));
            const double x = p0.x + side * l;
            const double lo = std::min(p0.y, p1.y), hi = std::max(p0.y, p1.y);
            strokes.emplace_back(CDoublePoint(x, lo), CDoublePoint(x, hi));
            wings(CDoublePoint(x, hi), -M_PI / 2.0);
            wings(CDoublePoint(x, lo), M_PI / 2.0);
            const double shear = std::tan((m->m_nIsoDirection != 0 ? 30.0 : -30.0) * kMsrDegree);
            for (auto& [a, b] : strokes)
                for (CDoublePoint* q : {&a, &b})
                    q->y += (q->x - p0.x) * shear;
        } else {
            double a = std::atan2(p1.y - p0.y, p1.x - p0.x) / kMsrDegree;
            if (a < 0.0)
                a += 360.0;
            // Rounding to a tenth of a degree lets the exact comparisons below hold in spite of
            // small errors in the points. A direction that fits none of them leaves the strokes
            // undrawn.
            a = std::round(a * 10.0) / 10.0 - m->m_dAngle;
            double S = 0.0, U = 0.0;
            if (std::fabs(a) == 30.0 || std::fabs(a) == 210.0) {
                S = 30.0;
                U = m->m_nIsoDirection != 0 ? -30.0 : 30.0;
            } else if (std::fabs(a) == 150.0 || std::fabs(a) == 330.0) {
                S = -30.0;
                U = m->m_nIsoDirection != 0 ? 30.0 : -30.0;
            } else {
                drawn = false;
            }
            if (drawn) {
                // The leftmost point anchors the layout: the measured line is laid level from L
                // with its true length W, and the sign of the cross product tells on which side
                // the third point lies.
                const CDoublePoint L = p0.x <= p1.x ? p0 : p1, other = p0.x <= p1.x ? p1 : p0;
                const double W = std::hypot(other.x - L.x, other.y - L.y);
                const double cross = (other.x - L.x) * (p2.y - L.y) - (other.y - L.y) * (p2.x - L.x);
                const int side = cross < 0.0 ? -1 : 1;
                for (double x : {L.x, L.x + W})
                    strokes.emplace_back(CDoublePoint(x, L.y + side * G), CDoublePoint(x, L.y + side * (G + len)));
                const double y = L.y + side * l;
                strokes.emplace_back(CDoublePoint(L.x, y), CDoublePoint(L.x + W, y));
                wings(CDoublePoint(L.x, y), 0.0);
                wings(CDoublePoint(L.x + W, y), M_PI);
                const double shear = std::tan(U * kMsrDegree);
                for (auto& [a0, b0] : strokes)
                    for (CDoublePoint* q : {&a0, &b0}) {
                        // The shear has to come before the rotation, because it uses the height
                        // above the still level baseline through L. L itself is left in place by
                        // both steps.
                        q->x += (q->y - L.y) * shear;
                        q->Rotate((S + m->m_dAngle) * kMsrDegree, L);
                    }
            }
        }
        if (drawn)
            for (const auto& [a, b] : strokes)
                line(a, b);
    } else if (kind <= 2 && n >= 2) {
        CDoublePoint p0 = place(m->m_pPoints[0]), p1 = place(m->m_pPoints[1]);
        const double own = m->m_dAngle;
        double l = o * sc, len = (o + e - g) * sc;
        bool extensions = o != 0.0;
        if (m->m_bFree) {
            CDoublePoint t = pick;
            // In free mode the pick sets the offset, measured to the nearer point. With points at
            // y 0 and 4 and a pick at y 10, l is 6; the layout below adds it to the outer edge 4,
            // so the line passes through the pick.
            if (kind == 1 && own == 0.0)
                l = std::min(std::fabs(t.y - p0.y), std::fabs(t.y - p1.y));
            else if (kind == 2 && own == 0.0)
                l = std::min(std::fabs(t.x - p0.x), std::fabs(t.x - p1.x));
            else {
                const double d = std::hypot(p1.x - p0.x, p1.y - p0.y);
                l = d > 0.0 ? std::fabs((p1.x - p0.x) * (t.y - p0.y) - (p1.y - p0.y) * (t.x - p0.x)) / d : 0.0;
            }
            len = (e - g) * sc + l;
            if (own != 0.0) {
                l -= g * sc;
                len -= g * sc;
            }
            extensions = l != 0.0;
        }
        CDoublePoint ext[2][2];
        if (kind == 0) {
            // Differences this small are flattened, so that an almost upright or level line gets
            // an exact direction.
            if (std::fabs(p1.x - p0.x) < 0.00001)
                p1.x = p0.x;
            if (std::fabs(p1.y - p0.y) < 0.00001)
                p1.y = p0.y;
            const CDoublePoint u = MsrUnit(p0, p1);
            const double along = (pick.x - p0.x) * u.x + (pick.y - p0.y) * u.y;
            // The foot of the perpendicular from the pick gives the direction in which both ends
            // are moved. If the pick lies on the measured line, that direction is zero and the
            // ends stay on the points.
            const CDoublePoint foot = MsrAlong(p0, u, along);
            const CDoublePoint d = MsrUnit(foot, pick);
            end[0] = MsrAlong(p0, d, l);
            end[1] = MsrAlong(p1, d, l);
            for (int i = 0; i < 2; ++i) {
                const CDoublePoint& pi = i == 0 ? p0 : p1;
                ext[i][0] = MsrAlong(pi, d, g);
                ext[i][1] = MsrAlong(pi, d, g + len);
            }
            inside = std::hypot(p1.x - p0.x, p1.y - p0.y) / sc;
        } else {
            // Laid out upright about the first point, then turned back.
            const bool vertical = kind == 2;
            CDoublePoint q1 = p1, t = pick;
            // Turning by the negative angle about p0 lets one axis-parallel layout serve every
            // angle. p0 is the pivot and does not move, so it needs no turned copy.
            q1.Rotate(-own * kMsrDegree, p0);
            t.Rotate(-own * kMsrDegree, p0);
            auto a = [&](const CDoublePoint& p) { return vertical ? p.x : p.y; };  // across
            auto b = [&](const CDoublePoint& p) { return vertical ? p.y : p.x; };  // along
            auto make = [&](double along, double across) {
                return vertical ? CDoublePoint(across, along) : CDoublePoint(along, across);
            };
            const int side = a(t) < a(p0) ? -1 : 1;
            // The offset counts from the outermost of the two points on the pick's side, so both
            // ends get the same across coordinate whatever the height difference of the points.
            const double edge = side < 0 ? std::min(a(p0), a(q1)) : std::max(a(p0), a(q1));
            end[0] = make(b(p0), edge + side * l);
            end[1] = make(b(q1), edge + side * l);
            for (int i = 0; i < 2; ++i) {
                const CDoublePoint& pi = i == 0 ? p0 : q1;
                ext[i][0] = make(b(pi), a(pi) + side * g * sc);
                ext[i][1] = make(b(pi), edge + side * (len + g * sc));
            }
            // A dimension line picked across between the first and the second point gets no
            // extension lines, for example points at 0 and 8 with the pick at 5.
            if (a(p0) <= a(t) && a(t) <= a(q1))
                extensions = false;
            // Turns the finished layout back about the same pivot; a new point added to the layout
            // must be listed here too.
            for (CDoublePoint* p : {&end[0], &end[1], &ext[0][0], &ext[0][1], &ext[1][0], &ext[1][1]})
                p->Rotate(own * kMsrDegree, p0);
            inside = std::hypot(end[1].x - end[0].x, end[1].y - end[0].y) / sc;
        }
        if (extensions) {
            if (m->m_bExtLine1)
                line(ext[0][0], ext[0][1]);
            if (m->m_bExtLine2)
                line(ext[1][0], ext[1][1]);
        }
        line(end[0], end[1]);
        haveLine = true;
    } else if ((kind == 3 || kind == 4) && n >= 2) {
        const CDoublePoint c = place(m->m_pPoints[0]);
        // The second stored point is not a position: its x holds the radius. It is therefore only
        // scaled and never placed.
        const double r = m->m_pPoints[1].x * sc;
        const double dist = std::hypot(pick.x - c.x, pick.y - c.y);
        const CDoublePoint u = MsrUnit(c, pick);
        // The line reaches out to the pick when that lies beyond the circle, while the arrow end
        // stays on it. With radius 5 and a pick 8 away, the line ends at 8 and end[1] lies at 5.
        const CDoublePoint outer = MsrAlong(c, u, std::max(r, dist));
        if (kind == 3) {
            end[0] = MsrAlong(c, u, -r);
            line(end[0], outer);
            inside = 2.0 * r / sc;
        } else {
            end[0] = c;
            line(c, outer);
            inside = r / sc;
        }
        end[1] = MsrAlong(c, u, r);
        if (m->m_nRadiusMode == 1 || m->m_nRadiusMode == 2) {
            // The shelf under the text is half the text height per character, so 4 characters of
            // height 3 give 6. It is built in device coordinates and so stays level under any
            // turn; mode 1 runs right, mode 2 left.
            const double shelf = m->m_Text.m_Text.GetLength() * m->m_Text.m_dHeight / 2.0 * sc;
            CPoint a;
            WorldToDevicePoint(&outer, a);
            const int px = WorldLengthToDevice(shelf);
            const CPoint b(m->m_nRadiusMode == 1 ? a.x + px : a.x - px, a.y);
            if (IsSegmentVisible(a, b)) {
                dc->MoveTo(a);
                dc->LineTo(b);
            }
            if (color == 10)
                InvalidateLineBand(a, b, eraseWidth);
        }
        haveLine = true;
    } else if (kind == 5 || kind == 6) {
        const double r = m->m_dRadius, a0 = m->m_dStartAngle, w = m->m_dSweepAngle;
        // Radius and angles are used unscaled here and the resulting point is placed afterwards,
        // so multiplying r by sc as well would scale the arc twice.
        auto at = [&](double t) {
            return place(CDoublePoint(m->m_ptCenter.x + r * std::cos(t), m->m_ptCenter.y + r * std::sin(t)));
        };
        if (kind == 6) {
            const CDoublePoint c = place(m->m_ptCenter);
            for (double t : {a0, a0 + w})
                line(c, place(CDoublePoint(m->m_ptCenter.x + (r + e) * std::cos(t),
                                           m->m_ptCenter.y + (r + e) * std::sin(t))));
        }
        // A stand-alone circle with the arc's center and radius serves for the view test, which
        // printing skips.
        CCircle probe;
        probe.m_ptCenter = m->m_ptCenter;
        probe.m_dRadius = r;
        const bool seen = dc->IsPrinting() ||
                          IsEntityInView(dc, &probe, offset, degrees, rotationOrigin, scale, scaleOrigin);
        if (seen && r > 0.0) {
            const double size = m->m_dArrow;
            // Angle that a head takes up on the arc, close to size / r for small heads: size 3 on
            // radius 30 gives about 0.1 radian. The check on r above keeps this division defined.
            const double k = 2.0 * std::sin(size / 2.0 / r);
            const CDoublePoint pe = at(a0), pf = at(a0 + w);
            const int mark = m->m_nMark;
            const bool old = m_pView && m_pView->IsOldVersionDocument();
            auto arc = [&](double start, double sweep) {
                DrawWorldArc(dc, &m->m_ptCenter, r, start, sweep, offset, degrees, rotationOrigin, scale,
                             scaleOrigin, color, eraseWidth);
            };
            // Arrow marks go outside when two heads do not fit in the sweep, a test that
            // old-version documents skip, or when m_dChgVal exceeds 4 * r * w. With k 0.1, a sweep
            // of 0.15 is below 0.2 and sends them out.
            if (mark >= 1 && mark <= 3 && ((w < 2.0 * k && !old) || m->m_dChgVal > 4.0 * r * w)) {
                arc(a0, w);
                const CDoublePoint oe = at(a0 - k), of = at(a0 + w + k);
                line(pe, oe);
                line(pf, of);
                head(pe, pe.Rad(oe), mark, size * sc);
                head(pf, pf.Rad(of), mark, size * sc);
                arc(a0 - k - 0.26179938, 0.26179938);
                arc(a0 + w + k, 0.26179938);
            } else if (w < 2.0 * k) {
                // Too short, but not moved outside: both heads point at the middle of the arc and
                // two straight lines replace it.
                const CDoublePoint mid = at(a0 + w / 2.0);
                line(pe, mid);
                line(pf, mid);
                head(pe, pe.Rad(mid), mark, size * sc);
                head(pf, pf.Rad(mid), mark, size * sc);
            } else {
                // The arc is shortened by k at both ends, where the straight pieces under the
                // heads take its place.
                arc(a0 + k, w - 2.0 * k);
                const CDoublePoint ie = at(a0 + k), jf = at(a0 + w - k);
                line(pe, ie);
                line(pf, jf);
                head(pe, pe.Rad(ie), mark, size * sc);
                head(pf, pf.Rad(jf), mark, size * sc);
            }
        }
    }

    if (haveLine) {
        // Terminators at both ends, each pointing along the line towards the other end.
        if (kind == 4) {
            // This changes the entity and lasts beyond the draw. Either value selects m_nMark in
            // the choice below.
            if (m->m_bOuterArrow1 == -1)
                m->m_bOuterArrow1 = 255;
            if (m->m_bOuterArrow2 == -1)
                m->m_bOuterArrow2 = 255;
        }
        double dir[2] = {end[0].Rad(end[1]), end[1].Rad(end[0])};
        const int perEnd[2] = {m->m_bOuterArrow1, m->m_bOuterArrow2};
        const double size = m->m_dArrow;
        const double tail = (m->m_dMimi > 0.0 ? m->m_dMimi : 50.0) * sc;
        const bool outside = inside < m->m_dChgVal;
        for (int i = 0; i < 2; ++i) {
            // For a radius the first end is the center, which can go without a terminator.
            if (i == 0 && kind == 4 && m->m_bNoCenterMark)
                continue;
            // A per-end setting of 0 forces mark 1 and a setting of 1 forces mark 5; other values
            // use the dimension's common mark.
            const int k = perEnd[i] == 0 ? 1 : perEnd[i] == 1 ? 5 : m->m_nMark;
            double d = dir[i];
            if (k >= 1 && k <= 3) {
                if (outside) {
                    // Taking the other end's direction turns the head round, so that it and its
                    // tail lie beyond the measured length.
                    d = dir[1 - i];
                    line(end[i], MsrAlong(end[i], CDoublePoint(std::cos(d), std::sin(d)), tail));
                }
                head(end[i], d, k, size * sc);
            } else if (k == 4 || k == 5) {
                const double r = size / 4.0 * sc;
                const CDoublePoint tl(end[i].x - r, end[i].y + r), br(end[i].x + r, end[i].y - r);
                CPoint a, b;
                WorldToDevicePoint(&tl, a);
                WorldToDevicePoint(&br, b);
                CRect box(a, b);
                box.NormalizeRect();
                // Mark 4 is an outline and mark 5 keeps the solid brush selected at the start. The
                // previous brush goes back at once, since the next end may need it.
                CGdiObject* was = k == 4 ? dc->SelectStockObject(HOLLOW_BRUSH) : nullptr;
                // GDI leaves out the right and bottom edges of the rectangle, hence the added
                // pixel.
                dc->Ellipse(box.left, box.top, box.right + 1, box.bottom + 1);
                if (was)
                    dc->SelectObject(was);
            } else if (k == 6 || k == 7) {
                // Half the length of a slash crossing the line at 45 degrees: size 4 gives 3 to
                // each side, 6 in all.
                const double h = size * 3.0 / 4.0 * sc;
                const CDoublePoint a(end[i].x + h * std::cos(d + 45 * kMsrDegree),
                                     end[i].y + h * std::sin(d + 45 * kMsrDegree));
                const CDoublePoint b(end[i].x + h * std::cos(d + 225 * kMsrDegree),
                                     end[i].y + h * std::sin(d + 225 * kMsrDegree));
                line(a, b);
            }
        }
    }

    // The value text and the tolerance text.
    int textColor = color;
    if (s.disp.seldataChangecoloer && m->m_nSelect)
        textColor = 11;
    const int oldPart = m_bTextPart;
    m_bTextPart = 1;
    CText& value = m->m_Text;
    // Stretch and ghost state are lent to the text for this one draw and set to 0 afterwards, not
    // to what they were before.
    value.m_nStretch = m->m_nStretch;
    value.m_bGhost = m->m_bGhost;
    const int valueColor = m->m_bGhost ? 22 : textColor;
    const int textDegrees = rubber && m->m_nRadiusMode != 0 ? 0 : degrees;
    const int oldMeasure = m_bMeasureText;
    m_bMeasureText = rubber && s.config.measkeepstyle && scale != 1.0;
    DrawPartText(dc, &value, offset, textDegrees, rotationOrigin, scale, scaleOrigin, valueColor);
    m_bMeasureText = oldMeasure;
    value.m_nStretch = 0;
    value.m_bGhost = 0;

    CString tolerance;
    const double raise = KvDimensionToleranceText(m->m_strUpper, m->m_strLower, kind == 5 || kind == 6, tolerance);
    if (raise > 0.0) {
        // Copied after the reset above, so the tolerance text carries neither stretch nor ghost
        // state, though it shares the value's color.
        CText tol(value);
        tol.m_Text = CStringEx(tolerance);
        const double h = value.m_dHeight, r = value.m_dWratio, p = value.m_dPitch;
        const int chars = value.m_Text.MBGetLength();
        // Estimated width of the value text: half a height per counted character plus the pitch. A
        // count of 4 with height 3, ratio 1 and pitch 0.1 gives 6 + 1.2 = 7.2.
        const double len = chars * h * r / 2.0 + chars * h * p * r;
        CDoublePoint at = value.m_ptOrigin;
        at.y += raise * h;
        // Moves from the value's origin to its right-hand end: half the width for position 0, the
        // full width for 1, nothing otherwise. The rotation must follow, because the shift assumes
        // level text.
        at.x += value.m_nPosiH == 0 ? len / 2.0 : value.m_nPosiH == 1 ? len : 0.0;
        at.Rotate(value.m_dAngle * kMsrDegree, value.m_ptOrigin);
        tol.m_ptOrigin = at;
        tol.m_dHeight = h * m->m_dTolHeight;
        tol.m_nPosiH = 1;
        tol.m_nPosiV = 2;
        DrawPartText(dc, &tol, offset, textDegrees, rotationOrigin, scale, scaleOrigin, valueColor);
    }
    m_bTextPart = oldPart;

    // The brush is a local object and must leave the DC before it is destroyed at the end of the
    // method.
    if (oldBrush)
        dc->SelectObject(oldBrush);
    RestorePen(dc, oldPen);
    dc->SetBkMode(oldBk);
    if (!m_pSymbol && m_pView && s.posmark.dim)
        DrawPositionMarks(dc, entity, color);
    EndFigure(dc, entity);
    // Comes last, so the position marks and EndFigure still run with the turned angle.
    m->m_dAngle = savedAngle;
}
