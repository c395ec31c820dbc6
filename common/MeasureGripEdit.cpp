/*
 * Edits a dimension in place, or cuts it into two copies, by building lines along and across its
 * measuring direction and projecting points onto them. The edits that take testOnly finish their
 * checks first, so a refused edit or a test leaves the dimension unchanged. After that the
 * measured point, the dimension line with its text, and m_dHeight, the gap from the line to the
 * nearer measured point, are brought into step. Where the length is shown anew, it is taken from
 * the dimension's own mark positions and may be divided by one scale factor shared by all
 * dimensions.
 */
#include "common/MeasureGripEdit.h"

#include "common/GeometryHelpers.h"
#include "common/NumberText.h"
#include "geometry/Geometry.h"
#include "outside/entcore/Measurement.h"
#include "platform/core/ObList.h"
#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"

#include <cmath>

namespace {

constexpr double kRadPerDegree = 0.017453292;
constexpr double kDegreePerRad = 57.29577951;
constexpr double kLineLength = 10.0;

// One value for the whole program, so it has to be set for the right page before an edit that
// divides by it.
double g_scaleFactor = 1.0;

bool HasTwoPoints(const CMeasurement& m) { return m.m_pPoints != nullptr && m.m_nPointCount >= 2; }

// Gives radians, though m_dAngle is in degrees. Kind 2 measures across its stored angle; kinds
// other than 1 and 2 read both points, so callers check HasTwoPoints first.
double MeasureAngle(const CMeasurement& m)
{
    if (m.m_nKind == 1)
        return m.m_dAngle * kRadPerDegree;
    if (m.m_nKind == 2)
        return m.m_dAngle * kRadPerDegree + GEO_HALF_PI;
    return m.m_pPoints[0].Rad(m.m_pPoints[1]);
}

CDoubleLine LineAt(const CDoublePoint& p, double angle) { return CDoubleLine(p, angle, kLineLength); }

// Freezes the direction of a kind 0 dimension, which otherwise follows its two points and would
// turn as soon as one of them moved.
void AlignedToAngle(CMeasurement& m, double theta)
{
    if (m.m_nKind == 0) {
        m.m_nKind = 1;
        m.m_dAngle = theta * kDegreePerRad;
    }
}

// Moves the dimension line's point (and its twin) and the text together.
void ShiftLine(CMeasurement& m, const CDoublePoint& d)
{
    m.m_ptMid += d;
    m.m_ptPos = m.m_ptMid;
    m.m_Text.m_ptOrigin += d;
}

void RecomputeText(CMeasurement& m, bool divided)
{
    CDoublePoint marks[10];
    // Marks 3 and 4 are the ends of the dimension line, so at least five marks are needed; with
    // fewer the old text stays. A length of 50 with factor 0.5 shows 100.
    if (m.GetMarkPos(marks, nullptr) <= 4)
        return;
    double length = marks[3].Dist(marks[4]);
    if (divided && g_scaleFactor != 0.0)
        length /= g_scaleFactor;
    SetMeasuredLengthText(m, length);
}

double NearerDistance(const CDoubleLine& line, const CMeasurement& m)
{
    const double a = line.OnvDist(m.m_pPoints[0]);
    const double b = line.OnvDist(m.m_pPoints[1]);
    return a < b ? a : b;
}

CDoublePoint Half(const CDoublePoint& d) { return CDoublePoint(d.x / 2.0, d.y / 2.0); }

} // namespace

void SetMeasureScaleFactor(double factor) { g_scaleFactor = factor; }
double GetMeasureScaleFactor() { return g_scaleFactor; }

void SetMeasuredLengthText(CMeasurement& m, double length)
{
    CString text;
    // With m_bDecimalCut set the zeros are kept: 5.5 at two decimals reads "5.50", otherwise
    // "5.5".
    if (m.m_bDecimalCut)
        FormatDecimal(length, text, m.m_nKeta);
    else
        FormatDecimalTrimmed(length, text, m.m_nKeta);
    m.m_Text.SetText(text);
}

int SplitMeasurement(const CMeasurement& m, const CDoublePoint& cut, CObList* out)
{
    if (out == nullptr || !HasTwoPoints(m))
        return 0;
    const double theta = MeasureAngle(m);
    const CDoubleLine q = LineAt(cut, theta + GEO_HALF_PI);
    // The measured points must lie strictly on opposite sides of the cut. All checks come before
    // the copies are made, so a refusal leaves nothing to delete.
    if (q.Lsgn(m.m_pPoints[0]) * q.Lsgn(m.m_pPoints[1]) != -1)
        return 0;
    const CDoubleLine p = LineAt(m.m_ptMid, theta);
    CDoublePoint d;
    if (p.CrossPoint(q, d) == 0)
        return 0;
    if (p.Lsgn(cut) != p.Lsgn(m.m_pPoints[0]))
        return 0;
    CDoublePoint marks[10];
    if (const_cast<CMeasurement&>(m).GetMarkPos(marks, nullptr) < 5)
        return 0;
    // Each half's line is centred between the cut and its own end. For a line from x 0 to 10 cut
    // at 4, the centres are 2 and 7 and the lengths 4 and 6.
    CDoublePoint b, b2;
    d.MidPoint(marks[3], b);
    d.MidPoint(marks[4], b2);
    auto* a = static_cast<CMeasurement*>(m.Duplicate());
    auto* c = static_cast<CMeasurement*>(m.Duplicate());
    AlignedToAngle(*a, theta);
    AlignedToAngle(*c, theta);
    a->m_pPoints[1] = cut;
    ShiftLine(*a, b - m.m_ptMid);
    a->m_dHeight = NearerDistance(p, *a);
    RecomputeText(*a, true);
    c->m_pPoints[0] = cut;
    ShiftLine(*c, b2 - m.m_ptMid);
    c->m_dHeight = NearerDistance(p, *c);
    RecomputeText(*c, true);
    out->AddTail(a);
    out->AddTail(c);
    return 1;
}

int MoveMeasuredPoint(CMeasurement& m, int index, const CDoublePoint& target, int moveLine, int testOnly)
{
    if (!HasTwoPoints(m) || index < 0 || index > 1)
        return 0;
    const double theta = MeasureAngle(m);
    const CDoubleLine q = LineAt(m.m_ptMid, theta);
    if (q.Lsgn(target) != q.Lsgn(m.m_pPoints[1 - index]))
        return 0;
    if (testOnly)
        return 1;
    AlignedToAngle(m, theta);
    CDoublePoint& pt = m.m_pPoints[index];
    if (moveLine) {
        // c is the part of the move along the measuring direction and must be taken before pt is
        // overwritten. The line's centre follows by half of it: a point going from x 10 to 14
        // shifts a horizontal line by 2.
        const CDoublePoint c = LineAt(target, theta + GEO_HALF_PI).Lvfcrsp(pt) - pt;
        pt = target;
        ShiftLine(m, Half(c));
        RecomputeText(m, false);
    } else {
        // Without moveLine the point slides across the measuring direction only, so the measured
        // length stays the same.
        pt = LineAt(pt, theta + GEO_HALF_PI).Lvfcrsp(target);
    }
    m.m_dHeight = NearerDistance(q, m);
    return 1;
}

int StretchMeasuredPoint(CMeasurement& m, int index, const CDoublePoint& target, int testOnly)
{
    if (!HasTwoPoints(m) || index < 0 || index > 1)
        return 0;
    const double theta = MeasureAngle(m);
    CDoublePoint& pt = m.m_pPoints[index];
    const CDoublePoint c = LineAt(pt, theta).Lvfcrsp(target);
    // Refused only when the length would become zero; the point may pass the other one. It moves
    // parallel to the dimension line, so m_dHeight still holds.
    if (LineAt(c, theta + GEO_HALF_PI).Lsgn(m.m_pPoints[1 - index]) == 0)
        return 0;
    if (testOnly)
        return 1;
    const CDoublePoint shift = c - pt;
    pt = c;
    ShiftLine(m, Half(shift));
    RecomputeText(m, true);
    return 1;
}

int OffsetDimensionLine(CMeasurement& m, double distance)
{
    if (!HasTwoPoints(m))
        return 0;
    CDoublePoint marks[10];
    if (m.GetMarkPos(marks, nullptr) < 5)
        return 0;
    const CDoubleLine line(marks[3], marks[4]);
    CDoublePoint ends[2];
    for (int i = 0; i < 2; ++i) {
        const CDoublePoint& p = m.m_pPoints[i];
        const CDoublePoint f = line.Lvfcrsp(p);
        const double d = p.Dist(f);
        const CDoublePoint u = p.Vector(f);
        // The distance is added to the present gap: a gap of 5 and a distance of 2 put this end 7
        // from its point.
        ends[i] = CDoublePoint(p.x + (d + distance) * u.x, p.y + (d + distance) * u.y);
    }
    CDoublePoint mid;
    ends[0].MidPoint(ends[1], mid);
    ShiftLine(m, mid - m.m_ptMid);
    m.m_dHeight += distance;
    return 1;
}

int MoveDimensionLineTo(CMeasurement& m, const CDoublePoint& target, int testOnly)
{
    if (!HasTwoPoints(m))
        return 0;
    const double theta = MeasureAngle(m);
    const int s = LineAt(m.m_ptMid, theta).Lsgn(m.m_pPoints[0]);
    const CDoubleLine moved = LineAt(target, theta);
    // Both points must stay on the side where the first one stood, so the line can't pass between
    // or beyond them.
    if (moved.Lsgn(m.m_pPoints[0]) != s || moved.Lsgn(m.m_pPoints[1]) != s)
        return 0;
    if (testOnly)
        return 1;
    const CDoublePoint f1 = moved.Lvfcrsp(m.m_pPoints[0]);
    const CDoublePoint f2 = moved.Lvfcrsp(m.m_pPoints[1]);
    const double d1 = f1.Dist(m.m_pPoints[0]), d2 = f2.Dist(m.m_pPoints[1]);
    m.m_dHeight = d1 < d2 ? d1 : d2;
    CDoublePoint mid;
    f1.MidPoint(f2, mid);
    ShiftLine(m, mid - m.m_ptMid);
    return 1;
}

namespace {

// Moves an axis dimension's line along one axis to the target, on the side
// of the measured points where it stands; never onto or past them.
int MoveLineAlong(CMeasurement& m, double CDoublePoint::*axis, const CDoublePoint& target)
{
    const double a1 = m.m_pPoints[0].*axis, a2 = m.m_pPoints[1].*axis, to = target.*axis;
    const double hi = a1 > a2 ? a1 : a2, lo = a1 < a2 ? a1 : a2;
    const double old = m.m_dHeight;
    double step;
    // The text moves by the signed change in height. With points at 0 and 10 and height 5, a
    // target of 18 gives height 8 and step 3; below the points, a target of -8 gives height 8 and
    // step -3.
    if (m.m_ptMid.*axis > a1) {
        if (!(to > hi))
            return 0;
        m.m_dHeight = to - hi;
        step = m.m_dHeight - old;
    } else {
        if (!(to < lo))
            return 0;
        m.m_dHeight = lo - to;
        step = old - m.m_dHeight;
    }
    m.m_Text.m_ptOrigin.*axis += step;
    m.m_ptMid.*axis = to;
    m.m_ptPos.*axis = to;
    return 1;
}

} // namespace

int MoveAxisDimensionLine(CMeasurement& m, const CDoublePoint& target)
{
    if (!HasTwoPoints(m))
        return 0;
    const CDoublePoint& p1 = m.m_pPoints[0];
    const CDoublePoint& p2 = m.m_pPoints[1];
    // A vertical measurement has its line beside it and moves in x, a horizontal one moves in y. A
    // slanted kind 0 dimension fits neither and is refused.
    if (m.m_nKind != 1 && p1.y != p2.y && (m.m_nKind == 2 || p1.x == p2.x))
        return MoveLineAlong(m, &CDoublePoint::x, target);
    if (m.m_nKind == 1 || p1.y == p2.y)
        return MoveLineAlong(m, &CDoublePoint::y, target);
    return 0;
}

int CalcMeasureExtensionPoints(CMeasurement& m, const CDoublePoint& second, double angle,
                               const CDoublePoint& placement)
{
    if (!HasTwoPoints(m))
        return 1;
    CDoublePoint p2;
    // The second point is brought level with the first along angle, so the measured points differ
    // in that direction alone.
    if (LineAt(m.m_pPoints[0], angle).CrossPoint(LineAt(second, angle + GEO_HALF_PI), p2))
        m.m_pPoints[1] = p2;
    const CDoubleLine place = LineAt(placement, angle);
    CDoublePoint a, b;
    if (place.CrossPoint(LineAt(m.m_pPoints[0], angle + GEO_HALF_PI), a) &&
        place.CrossPoint(LineAt(m.m_pPoints[1], angle + GEO_HALF_PI), b))
        a.MidPoint(b, m.m_Text.m_ptOrigin);
    return 1;
}

void SetMeasureTextAngle(CMeasurement& m, const CDoublePoint& point)
{
    const double v[2] = {point.x - m.m_ptMid.x, point.y - m.m_ptMid.y};
    double a = NormalizeRadians(GeoAngleOfXY(v[0], v[1]));
    // Never upside down.
    if (a >= GEO_HALF_PI && a <= 4.71238898) {
        // A direction of 135 degrees becomes 315, and m_nPosiH records that the text was turned.
        a = NormalizeRadians(a + GEO_PI);
        m.m_Text.m_nPosiH = 1;
    } else {
        m.m_Text.m_nPosiH = 2;
    }
    m.m_Text.m_dAngle = a * kDegreePerRad;
}

int GetMeasureOrientation(const CMeasurement& m)
{
    if (m.m_nKind == 1 || m.m_nKind == 2) {
        const double a = NormalizeRadiansPi(m.m_dStartAngle);
        int o = 0;
        if (IsNearlyEqual(a, 0.0) || IsNearlyEqual(a, GEO_PI))
            o = 1;
        else if (IsNearlyEqual(a, GEO_HALF_PI))
            o = 2;
        // Kind 2 measures across its angle, so 1 and 2 change places.
        if (m.m_nKind == 2 && o != 0)
            o = 3 - o;
        return o;
    }
    if (m.m_nKind == 0) {
        if (!HasTwoPoints(m))
            return 0;
        if (m.m_pPoints[0].y == m.m_pPoints[1].y)
            return 1;
        if (m.m_pPoints[0].x == m.m_pPoints[1].x)
            return 2;
        return 0;
    }
    return -1;
}
