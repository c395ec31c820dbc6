/*
 * Draws circles and arcs from two or three points, given by clicks or typed values. Each command
 * is a state machine on m_nPoints: leading points are stored and shown by a rubber band, the last
 * point makes the figure, and with offset input on, a final state repeats the figure with other
 * radii. Typed values are mostly turned into a point and sent through OnPoint, so both ways share
 * one set of checks. The finished figure's centre, radius and angles stay in the command's
 * members, because the offset step builds its copies from them.
 */
#include "tools/PDArcCircle.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "common/TangentCircles.h"
#include "geometry/GeoAngle.h"
#include "geometry/GeoIntersect.h"
#include "geometry/GeoVector.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "tools/ArcToolSupport.h"
#include "tools/ToolSupport.h"
#include "uitools/DoubleLine.h"

#include <cmath>

using namespace kvtools;

namespace {

constexpr double kArcTwoPi = 6.283185307179586;
// Centres beyond these are refused; the lower x bound is the narrower one.
constexpr double kArcFarX = 100000000.0;
constexpr double kArcFarNegativeX = -10000000.0;
constexpr double kArcFarY = 100000000.0;

// Points closer than the common tolerance count as one, so clicks need not match exactly to be
// refused as duplicates.
bool ArcSamePoint(const CDoublePoint& a, const CDoublePoint& b)
{
    return a.IsSame(b, kToolSamePoint) != 0;
}

// Nearly collinear points give a huge circle whose centre lies very far away, and this test keeps
// such figures out. A NaN coordinate fails it too, since its comparisons are false.
bool ArcCentreInBounds(const CDoublePoint& c)
{
    return c.x <= kArcFarX && c.x >= kArcFarNegativeX && c.y <= kArcFarY && c.y >= -kArcFarY;
}

// The direction is in radians, seen from the first point towards the second. Callers add a full
// turn where they need an increasing angle.
double ArcDirection(const CDoublePoint& from, const CDoublePoint& to)
{
    const double v[2] = {to.x - from.x, to.y - from.y};
    return GeoAngleOf(v);
}

// Makes one concentric copy for the offset step. The radius is read from the command at the time
// of the call, so a changed m_radius gives a different circle.
void ArcCircleCopy(CPDFunc& f, const CDoublePoint& centre, bool commit)
{
    AddEntity(f, NewToolCircle(centre, f.m_radius, f.m_radius, CirclePaintFlag()), commit);
}

// Takes m_points[0] as the centre, so a command that uses this must have its centre there by the
// time the offset step begins.
void ArcArcCopy(CPDFunc& f, bool commit)
{
    AddToolArc(f, NewToolArc(f.m_points[0], f.m_radius, f.m_startAngle, f.m_sweepAngle), commit);
}

// A finished circle: handed over, the radius kept for the offset step.
void ArcFinishCircle(CPDFunc& f, const CDoublePoint& centre, double r, int offsetState)
{
    f.m_radius = r;
    f.m_radius2 = r;
    HandOverRoundFigure(f, NewToolCircle(centre, r, r, CirclePaintFlag()), offsetState);
}

// The arc is given as a start angle and a sweep, not an end angle. Radius and angles are stored as
// well as sent, since ArcArcCopy needs them later.
void ArcFinishArc(CPDFunc& f, const CDoublePoint& centre, double r, double start, double sweep)
{
    SendToToolView(f, VM_BAND_DROP, 1, 0);
    f.m_radius = r;
    f.m_radius2 = r;
    f.m_startAngle = start;
    f.m_sweepAngle = sweep;
    SendToolArc(f, NewToolArc(centre, r, start, sweep));
    // State 3 is the offset step; with offset input off the command goes straight back to waiting
    // for its first point.
    f.m_nPoints = ArcOffsetInputOn() ? 3 : 0;
    ElementDone(f);
}

// Clears the caller's buffer and returns it, so that the status methods can leave in one statement
// with no text.
CString& ArcEmpty(CString& text)
{
    text.Empty();
    return text;
}

} // namespace

// ---------------------------------------------------------------- centre circle

void CPDArcCenterCircle::Start()
{
    if (m_nPoints == 0) {
        ShowToolPrompt(*this, 24021);
    } else if (m_nPoints == 1) {
        ShowToolPrompt(*this, 24743);
    } else {
        ShowToolPrompt(*this, IDS_ARC_OFFSET_STEP);
    }
}

UINT CPDArcCenterCircle::NameId() const { return 24020; }

// States: 0 waits for the centre, 1 for a point on the circle, 2 is the offset step. A refused
// point returns early and leaves state and prompt as they were.
void CPDArcCenterCircle::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        StartBand(*this, *point, 18);
    } else if (m_nPoints == 1) {
        if (ArcSamePoint(*point, m_points[0])) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        m_points[1] = *point;
        ArcFinishCircle(*this, m_points[0], m_points[0].Dist(m_points[1]), 2);
    } else {
        // A click during the offset step only ends it; the clicked position is not used as the
        // next centre.
        m_nPoints = 0;
    }
    Start();
    ShowInputBar();
}

int CPDArcCenterCircle::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    // Only state 1 has a band to drop. In the offset step the circle has already been handed over,
    // and going back does not remove it.
    if (m_nPoints == 1) {
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
    }
    m_nPoints = 0;
    Start();
    ShowInputBar();
    return 1;
}

void CPDArcCenterCircle::ShowInputBar()
{
    if (m_nPoints == 0) {
        ShowBarLayout(*this, 3);
    } else if (m_nPoints == 1) {
        ShowBarLayout(*this, m_inputMode == 1 ? 8 : 7);
    } else {
        ShowBarLayout(*this, 16);
    }
}

// Switches between radius and diameter entry, which exist only while the second point is awaited.
void CPDArcCenterCircle::ToggleInputMode()
{
    if (m_nPoints != 1) {
        return;
    }
    m_inputMode = m_inputMode == 1 ? 0 : 1;
    ShowInputBar();
}

void CPDArcCenterCircle::ApplyTypedInput()
{
    if (m_nPoints == 2) {
        // The centre is copied first and the callback uses the copy for each circle it makes.
        const CDoublePoint centre = FigureCentre();
        RunOffsetRepeat(*this, false, [&](bool commit) { ArcCircleCopy(*this, centre, commit); });
        return;
    }
    double v[2];
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    CDoublePoint p;
    if (m_nPoints == 0) {
        p = TypedAbsolute(*this, v[0], v[1]);
    } else {
        // In diameter mode the typed value is halved, so 30 gives a radius of 15. The point is put
        // that far to the right of the centre, and OnPoint measures the same radius back from it.
        // A typed 0 falls on the centre and is refused there as a same point.
        const double r = m_inputMode == 1 ? v[0] / 2.0 : v[0];
        p = CDoublePoint(m_points[0].x + r * GetUnitFactor(), m_points[0].y);
    }
    OnPoint(&p, nullptr, 0);
}

CString CPDArcCenterCircle::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr || m_nPoints >= 2) {
        return ArcEmpty(text);
    }
    text = m_nPoints == 0 ? FormatPointStatus(*point) : FormatRadiusStatus(m_points[0].Dist(*point));
    return text;
}

// ---------------------------------------------------------------- two-point circle

void CPDArc2pCircle::Start()
{
    if (m_nPoints == 0) {
        ShowToolPrompt(*this, 24017);
    } else if (m_nPoints == 1) {
        ShowToolPrompt(*this, 24174);
    } else {
        ShowToolPrompt(*this, IDS_ARC_OFFSET_STEP);
    }
}

UINT CPDArc2pCircle::NameId() const { return 24041; }

// The two points are the ends of a diameter. They are not overwritten when the circle is finished,
// so the offset step can work out the centre again from them.
CDoublePoint CPDArc2pCircle::FigureCentre() const
{
    CDoublePoint mid;
    m_points[0].MidPoint(m_points[1], mid);
    return mid;
}

void CPDArc2pCircle::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        StartBand(*this, *point, 19);
    } else if (m_nPoints == 1) {
        if (ArcSamePoint(*point, m_points[0])) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        m_points[1] = *point;
        const CDoublePoint mid = FigureCentre();
        // The radius is half the distance between the points: (0, 0) and (40, 0) give the centre
        // (20, 0) and radius 20.
        ArcFinishCircle(*this, mid, mid.Dist(m_points[1]), 2);
    } else {
        m_nPoints = 0;
    }
    Start();
    ShowInputBar();
}

void CPDArc2pCircle::ShowInputBar()
{
    if (m_nPoints == 2) {
        ShowBarLayout(*this, 16);
    } else {
        HideBar(*this);
    }
}

// Typed values count only in the offset step; both points of the diameter have to be clicked.
void CPDArc2pCircle::ApplyTypedInput()
{
    if (m_nPoints != 2) {
        return;
    }
    const CDoublePoint centre = FigureCentre();
    RunOffsetRepeat(*this, false, [&](bool commit) { ArcCircleCopy(*this, centre, commit); });
}

CString CPDArc2pCircle::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr || m_nPoints >= 2) {
        return ArcEmpty(text);
    }
    // Half the distance to the pointer is the radius the circle would get if the user clicked
    // there.
    text = m_nPoints == 0 ? FormatPointStatus(*point) : FormatRadiusStatus(m_points[0].Dist(*point) / 2.0);
    return text;
}

// ---------------------------------------------------------------- three points

BOOL CPDArcThreePoint::TakeLeadingPoint(const CDoublePoint& point, int secondBandMode)
{
    if (m_nPoints == 0) {
        m_points[0] = point;
        m_nPoints = 1;
        // The band receives the address of m_points, so the first point must already be stored
        // when the message goes out.
        SendToToolView(*this, VM_BAND_CREATE, 0, reinterpret_cast<LPARAM>(m_points));
        return TRUE;
    }
    if (m_nPoints == 1) {
        if (ArcSamePoint(point, m_points[0])) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return TRUE;
        }
        BandAppend(*this, point, secondBandMode);
        m_points[1] = point;
        m_nPoints = 2;
        SendToToolView(*this, WM_COMMAND, VC_BAND_REPROJECT, 0);
        return TRUE;
    }
    // The third point must differ from both earlier ones. It is checked here but never stored,
    // since the caller finishes the figure with it directly.
    if (m_nPoints == 2 && (ArcSamePoint(point, m_points[0]) || ArcSamePoint(point, m_points[1]))) {
        Warn(*this, IDS_TOOL_SAME_POINT);
        return TRUE;
    }
    return FALSE;
}

void CPDArcThreePoint::BackToFirstPoint()
{
    BandBackTo(*this, 0, 1);
}

// Steps back by one state, except that the offset step goes to the beginning because its figure is
// already handed over. From two points the first is kept, and BackToFirstPoint shortens the band
// to match.
int CPDArcThreePoint::Back()
{
    if (m_nPoints == 3) {
        m_nPoints = 0;
    } else if (m_nPoints == 0) {
        return 0;
    } else if (m_nPoints == 1) {
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
    } else {
        m_nPoints = 1;
        BackToFirstPoint();
    }
    Start();
    ShowInputBar();
    return 1;
}

// ---------------------------------------------------------------- three-point circle

double CPDArc3pCircle::CircleThrough(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& c,
                                     CDoublePoint& centre)
{
    const double p1[2] = {a.x, a.y};
    const double p2[2] = {b.x, b.y};
    const double p3[2] = {c.x, c.y};
    // A zero cross product means that the three points lie on one line or coincide, and no circle
    // passes through them.
    if (GeoCross3(p1, p2, p3) == 0.0) {
        return 0.0;
    }
    double m[2] = {0.0, 0.0};
    double s[2] = {0.0, 0.0};
    double e[2] = {0.0, 0.0};
    const double r = GeoArcFrom3Points(p1, p2, p3, m, s, e);
    const CDoublePoint found(m[0], m[1]);
    if (r == 0.0 || !ArcCentreInBounds(found)) {
        return 0.0;
    }
    centre = found;
    return r;
}

void CPDArc3pCircle::Start()
{
    if (m_nPoints <= 1) {
        ShowToolPrompt(*this, 24047, m_nPoints + 1);
    } else if (m_nPoints == 2) {
        ShowToolPrompt(*this, 24153, 3);
    } else {
        ShowToolPrompt(*this, IDS_ARC_OFFSET_STEP);
    }
}

UINT CPDArc3pCircle::NameId() const { return 24102; }

void CPDArc3pCircle::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    // The count is saved before the call because TakeLeadingPoint returns TRUE for a refused point
    // as well.
    const int before = m_nPoints;
    if (TakeLeadingPoint(*point, 20)) {
        if (m_nPoints == before) {
            return;  // refused: the prompt stays
        }
    } else if (m_nPoints == 2) {
        CDoublePoint centre;
        const double r = CircleThrough(m_points[0], m_points[1], *point, centre);
        if (r == 0.0) {
            // Another point or a typed radius may follow.
            return;
        }
        // The centre replaces the first point, since the offset step looks for it in m_points[0].
        m_points[0] = centre;
        ArcFinishCircle(*this, centre, r, 3);
    } else {
        m_nPoints = 0;
    }
    Start();
    ShowInputBar();
}

void CPDArc3pCircle::ShowInputBar()
{
    if (m_nPoints == 2) {
        ShowBarLayout(*this, 7);
    } else if (m_nPoints == 3) {
        ShowBarLayout(*this, 16);
    } else {
        HideBar(*this);
    }
}

// In state 2 a typed radius takes the place of the third point. This path builds the circle itself
// and returns to state 0 without an offset step.
void CPDArc3pCircle::ApplyTypedInput()
{
    if (m_nPoints == 3) {
        const CDoublePoint centre = m_points[0];
        RunOffsetRepeat(*this, false, [&](bool commit) { ArcCircleCopy(*this, centre, commit); });
        return;
    }
    if (m_nPoints != 2) {
        return;
    }
    double v[1];
    if (!ReadBarValues(*this, v, 1)) {
        return;
    }
    const double r = v[0] * GetUnitFactor();
    // Two circles of the same radius pass through two points, one on each side of the chord. The
    // band's third point, where there is a band, tells which side is wanted; otherwise the second
    // point stands in.
    CDoublePoint pointer = m_points[1];
    if (m_pRubberBand != nullptr) {
        pointer = m_pRubberBand->m_ptWorld[2];
    }
    const CDoubleLine chord(m_points[0], m_points[1]);
    const double side = chord.Lsgn(pointer);
    const double a[2] = {m_points[0].x, m_points[0].y};
    const double b[2] = {m_points[1].x, m_points[1].y};
    double c[2] = {0.0, 0.0};
    // No circle is possible when the radius is less than half the chord: points 10 apart need at
    // least 5. After the beep both points are kept, so another radius can be typed.
    if (!GeoCircleThrough2Points(a, b, r, side, c)) {
        ToolBeep();
        return;
    }
    m_nPoints = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    CCircle* circle = NewToolCircle(CDoublePoint(c[0], c[1]), r, r, CirclePaintFlag());
    // A live view is handed the circle. Without one nobody receives it, so it has to be deleted
    // here.
    if (HasLiveView(*this)) {
        SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(circle), 0);
    } else {
        delete circle;
    }
    Start();
    ShowInputBar();
}

CString CPDArc3pCircle::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr || m_nPoints >= 3) {
        return ArcEmpty(text);
    }
    if (m_nPoints < 2) {
        text = FormatPointStatus(*point);
        return text;
    }
    CDoublePoint centre;
    // The same calculation as for a click, so the radius shown is that of the circle the click
    // would make. Where a click would give none, the text is empty.
    const double r = CircleThrough(m_points[0], m_points[1], *point, centre);
    if (r == 0.0) {
        return ArcEmpty(text);
    }
    text = FormatRadiusStatus(r);
    return text;
}

// ---------------------------------------------------------------- centre arc

void CPDArcCenterArc::Start()
{
    static const UINT steps[4] = {24021, 24017, 24018, IDS_ARC_OFFSET_STEP};
    // The step number picks the prompt, and a value outside 0 to 3 falls back to the first one
    // instead of reading past the table.
    ShowToolPrompt(*this, steps[m_nPoints >= 0 && m_nPoints < 4 ? m_nPoints : 0]);
}

UINT CPDArcCenterArc::NameId() const { return 24042; }

// The points are, in order, the centre, the start of the arc, which also fixes the radius, and a
// point in the direction of its end.
void CPDArcCenterArc::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    const int before = m_nPoints;
    if (TakeLeadingPoint(*point, 21)) {
        if (m_nPoints == before) {
            return;  // refused: the prompt stays
        }
    } else if (m_nPoints == 2) {
        // Always counter-clockwise from the start point; the new point
        // gives only the end's direction.
        const double start = ArcDirection(m_points[0], m_points[1]);
        double end = ArcDirection(m_points[0], *point);
        // A full turn is added when the end direction is the smaller number, which keeps the sweep
        // from being negative. With a start of 2 and an end of 1 radian, the end becomes 7.283 and
        // the sweep 5.283.
        if (start > end) {
            end += kArcTwoPi;
        }
        ArcFinishArc(*this, m_points[0], m_points[0].Dist(m_points[1]), start, end - start);
    } else {
        m_nPoints = 0;
    }
    Start();
    ShowInputBar();
}

// After the common step back the band is also told to redraw.
void CPDArcCenterArc::BackToFirstPoint()
{
    CPDArcThreePoint::BackToFirstPoint();
    SendToToolView(*this, VM_BAND_REDRAW, 0, 0);
}

// The fields follow the state: a coordinate pair for the centre, two labelled values for the start
// point, one for the arc's angle, then the offset layout.
void CPDArcCenterArc::ShowInputBar()
{
    if (m_nPoints == 0) {
        ShowBarLayout(*this, 3);
    } else if (m_nPoints == 1) {
        static const UINT labels[2] = {24083, 24089};
        ShowLabelledBar(*this, labels, 2);
    } else if (m_nPoints == 2) {
        static const UINT labels[1] = {24090};
        ShowLabelledBar(*this, labels, 1);
    } else {
        ShowBarLayout(*this, 16);
    }
}

// The bar depends on m_nPoints alone, so there is no second mode to switch to.
void CPDArcCenterArc::ToggleInputMode() {}

void CPDArcCenterArc::ApplyTypedInput()
{
    if (m_nPoints == 3) {
        RunOffsetRepeat(*this, false, [&](bool commit) { ArcArcCopy(*this, commit); });
        return;
    }
    double v[2];
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    const double unit = GetUnitFactor();
    CDoublePoint p;
    if (m_nPoints == 0) {
        p = TypedAbsolute(*this, v[0], v[1]);
    } else if (m_nPoints == 1) {
        // The first value is the distance from the centre and the second an angle in degrees.
        // Typing 10 and 90 gives a point 10 units from the centre along positive y.
        const double a = v[1] * kDegToRad;
        p = CDoublePoint(m_points[0].x + std::cos(a) * v[0] * unit, m_points[0].y + std::sin(a) * v[0] * unit);
    } else {
        p = m_points[1];
        // The start point is turned about the centre by the typed angle. The result keeps its
        // distance from the centre, and OnPoint uses only its direction.
        p.Rotate(v[0] * kDegToRad, m_points[0]);
    }
    OnPoint(&p, nullptr, 0);
}

CString CPDArcCenterArc::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr || m_nPoints >= 3) {
        return ArcEmpty(text);
    }
    if (m_nPoints == 0) {
        text = FormatPointStatus(*point);
    } else if (m_nPoints == 1) {
        text = FormatRadiusStartAngleStatus(m_points[0].Dist(*point), m_points[0].Rad(*point) * kRadToDeg);
    } else {
        // Shows the same counter-clockwise sweep a click would produce: a start of 2 and a pointer
        // at 1 radian give -1, which becomes 5.283 before it is turned into degrees.
        double a = ArcDirection(m_points[0], *point) - ArcDirection(m_points[0], m_points[1]);
        if (a < 0.0) {
            a += kArcTwoPi;
        }
        text = FormatCentralAngleStatus(a * kRadToDeg);
    }
    return text;
}

// ---------------------------------------------------------------- three-point arc

void CPDArc3pArc::Start()
{
    if (m_nPoints < 3) {
        ShowToolPrompt(*this, 24047, m_nPoints + 1);
    } else {
        ShowToolPrompt(*this, IDS_ARC_OFFSET_STEP);
    }
}

UINT CPDArc3pArc::NameId() const { return 24043; }

// The arc is calculated from the two stored points and the new one, passed in the order they were
// given.
void CPDArc3pArc::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    const int before = m_nPoints;
    if (TakeLeadingPoint(*point, 22)) {
        if (m_nPoints == before) {
            return;  // refused: the prompt stays
        }
    } else if (m_nPoints == 2) {
        CDoublePoint centre;
        double r = 0.0;
        double start = 0.0;
        double sweep = 0.0;
        // A failed calculation or a centre out of bounds is reported, and the state stays at 2
        // with both stored points unchanged, so another third point can be tried.
        if (!CalcArcFrom3Points(m_points[0], m_points[1], *point, centre, r, start, sweep) ||
            !ArcCentreInBounds(centre)) {
            Warn(*this, IDS_ARC_NO_EFFECT);
            return;
        }
        // ArcArcCopy takes its centre from m_points[0], so the first picked point gives way to the
        // centre once the arc is known to be valid.
        m_points[0] = centre;
        ArcFinishArc(*this, centre, r, start, sweep);
    } else {
        m_nPoints = 0;
    }
    Start();
    ShowInputBar();
}

// After the common step back a pointer move is reported as well, where the centre arc asks for a
// redraw.
void CPDArc3pArc::BackToFirstPoint()
{
    CPDArcThreePoint::BackToFirstPoint();
    PointerMoved(*this);
}

void CPDArc3pArc::ShowInputBar()
{
    if (m_nPoints == 3) {
        ShowBarLayout(*this, 16);
    } else {
        HideBar(*this);
    }
}

// The input bar is hidden until the arc exists, so typed values matter only in the offset step.
void CPDArc3pArc::ApplyTypedInput()
{
    if (m_nPoints == 3) {
        RunOffsetRepeat(*this, false, [&](bool commit) { ArcArcCopy(*this, commit); });
    }
}

// Only the pointer position is shown, also while the third point is awaited; no radius is worked
// out as it is for the three-point circle.
CString CPDArc3pArc::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr || m_nPoints >= 3) {
        return ArcEmpty(text);
    }
    text = FormatPointStatus(*point);
    return text;
}

