/*
 * Places text along a circle in one of two styles, chosen by a setting. In the pick style one
 * click on a circle or arc supplies centre, radius and angles; in the three-point style centre,
 * start and end are given in turn, by click or typed value, with m_nPoints as the step. Either way
 * the text comes from the dialog or from the frame's input box, and MakeText and HandOver put it
 * on the page. Angles are radians throughout, except in the dialog, the input bar and the status
 * text, which use degrees.
 */
#include "tools/PDTextArc.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "document/DataContainer.h"
#include "common/NumberText.h"
#include "geometry/GeoAngle.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Circle.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "tools/ArcToolSupport.h"
#include "tools/CircumTextInputDialog.h"
#include "tools/TextToolSupport.h"
#include "tools/ToolSupport.h"
#include "uitools/StringEx.h"

#include <cmath>
#include <memory>

using namespace kvtools;

namespace {

constexpr double kCircumTwoPi = 6.283185307179586;
constexpr unsigned kCircumCircleOrArcMask = 6u;
constexpr UINT IDS_CIRCUM_PICK_CIRCLE = 24550;
constexpr int kCircumCentreLineMode = 0;
constexpr int kCircumStartArcMode = 21;
// The numeric-input bar moves on to its next field.
constexpr UINT kCircumBarNextField = 32867;
constexpr int kCircumLongestPresetRadius = 9;
constexpr LPARAM kCircumDrawNormal = 0;
constexpr LPARAM kCircumDrawErase = 10;

double CircumDirection(const CDoublePoint& from, const CDoublePoint& to)
{
    const double v[2] = {to.x - from.x, to.y - from.y};
    return GeoAngleOf(v);
}

bool CircumSamePoint(const CDoublePoint& a, const CDoublePoint& b)
{
    return a.IsSame(b, kToolSamePoint) != 0;
}

// The circle of a picked circle or arc: centre, radius and the angles it spans.
bool CircumCircleOfEntity(const CEntity* e, CDoublePoint& centre, double& radius, double& start, double& sweep)
{
    // A full circle has no start of its own, so it counts as one whole turn from angle 0.
    if (auto* c = dynamic_cast<const CCircle*>(e)) {
        centre = c->m_ptCenter;
        radius = c->m_dRadius;
        start = 0.0;
        sweep = kCircumTwoPi;
        return true;
    }
    if (auto* a = dynamic_cast<const CArc*>(e)) {
        centre = a->m_ptCenter;
        radius = a->m_dRadius;
        start = a->m_dStartAngle;
        sweep = a->m_dSweepAngle;
        return true;
    }
    // For any other entity the output values stay as the caller set them.
    return false;
}

} // namespace

// Read anew at each call, so a change of the setting takes effect at the next click, prompt or bar
// update.
bool CPDTextArc::ThreePointStyle()
{
    return TheProgramSettings().circumStr.instructAngle != 0;
}

// The sweep from start to end in the direction of growing angles. From 350 to 10 degrees the
// difference of -340 becomes 20; equal angles give 0, not a full turn. One added turn is enough
// only if both angles come from the same range of one turn.
double CPDTextArc::CentralAngle(double start, double end)
{
    double sweep = end - start;
    if (start > end) {
        sweep += kCircumTwoPi;
    }
    return sweep;
}

void CPDTextArc::Start()
{
    if (!ThreePointStyle()) {
        ShowToolPrompt(*this, 24062);
        return;
    }
    static const UINT steps[3] = {25524, 24017, 24018};
    ShowToolPrompt(*this, steps[m_nPoints >= 0 && m_nPoints < 3 ? m_nPoints : 0]);
}

UINT CPDTextArc::NameId() const { return m_bInner != 0 ? 24551 : 24549; }

// Only the frame's input box needs preparing here; in dialog mode the text is asked for after the
// points.
void CPDTextArc::Activate()
{
    if (TextDialogMode()) {
        return;
    }
    SendToToolFrame(FM_CHAR_INPUT_BOX, TextNumberingOn() ? 0 : 1);
}

int CPDTextArc::WantsSnap()
{
    return ThreePointStyle() ? 1 : 0;
}

void CPDTextArc::SetCursor(CPoint* pos)
{
    if (ThreePointStyle()) {
        CPDFunc::SetCursor(pos);
        return;
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

// Clicks and typed values both arrive here. The prompt and the bar are refreshed after the step
// because both depend on the m_nPoints it leaves behind.
void CPDTextArc::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (!ThreePointStyle()) {
        OnPick(*point);
        Start();
        return;
    }
    switch (m_nPoints) {
    case 0: OnCentre(*point); break;
    case 1: OnStartPoint(*point); break;
    default: OnEndPoint(*point); break;
    }
    Start();
    ShowInputBar();
}

// Expects start and sweep in radians. The geometry is written after the preset attributes, so a
// preset cannot replace it. The caller owns the text until HandOver.
CCircumStr* CPDTextArc::MakeText(const CDoublePoint& at, const CString& typed, const CDoublePoint& centre,
                                 double radius, double start, double sweep) const
{
    auto* t = new CCircumStr;
    t->SetPoint(at);
    // The string runs on one line.
    CStringEx s(typed);
    s.RemoveLfMark();
    t->SetText(s);
    ApplyTextPresetAttributes(t);
    t->m_bInner = m_bInner;
    t->m_ptCenter = centre;
    t->m_dRadius = radius;
    t->m_dStartAngle = start;
    t->m_dSweepAngle = sweep;
    return t;
}

// Takes the text over in either case, deleting it when there is no live view; callers must not use
// the pointer afterwards.
void CPDTextArc::HandOver(CCircumStr* text)
{
    if (!HasLiveView(*this)) {
        delete text;
        return;
    }
    SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(text), 0);
}

// Takes the angles in radians but returns them in degrees, as edited in the dialog. The outputs
// are filled even after a cancel, so callers must check the answer first.
int CPDTextArc::RunDialog(CEntity* shown, LPARAM afterMode, double start, double sweep, CString& typed,
                          double& startOut, double& sweepOut)
{
    // The circle the text will follow shows in red while the dialog is open:
    // the renderer draws a marked entity in the marked colour.
    int& markedColour = TheProgramSettings().objectColors.onMouse;
    // The marked colour is a program-wide setting, borrowed for the time of the dialog, so it has
    // to be put back on the way out.
    const int savedColour = markedColour;
    markedColour = static_cast<int>(RGB(255, 0, 0));
    const BYTE savedMark = shown->m_nSelect2;
    shown->m_nSelect2 = 1;
    SendToToolView(*this, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(shown), kCircumDrawNormal);
    CCircumTextInputDialog dlg;
    // Shown with three decimals. The rounded value also comes back if the user leaves it alone, so
    // a dialog text follows these angles and not the exact ones.
    dlg.m_dStartAngle = RoundToDecimals(start * kRadToDeg, 3);
    dlg.m_dCentralAngle = RoundToDecimals(sweep * kRadToDeg, 3);
    const int answer = static_cast<int>(dlg.DoModal());
    typed = dlg.m_strText;
    startOut = dlg.m_dStartAngle;
    sweepOut = dlg.m_dCentralAngle;
    // Colour and mark are restored before the second repaint, which would otherwise draw the
    // entity as marked again.
    markedColour = savedColour;
    shown->m_nSelect2 = savedMark;
    // A picked entity is drawn again in its own colour; the construction
    // arc is taken off the screen.
    SendToToolView(*this, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(shown), afterMode);
    return answer;
}

void CPDTextArc::OnPick(const CDoublePoint& point)
{
    CEntity* e = FindNearestInPickRect(kCircumCircleOrArcMask, 0);
    CDoublePoint centre;
    double radius = 0.0;
    double start = 0.0;
    double sweep = 0.0;
    if (e == nullptr || !CircumCircleOfEntity(e, centre, radius, start, sweep)) {
        Warn(*this, IDS_CIRCUM_PICK_CIRCLE);
        return;
    }
    if (TextDialogMode()) {
        CString typed;
        double startDegrees = 0.0;
        double sweepDegrees = 0.0;
        const int answer = RunDialog(e, kCircumDrawNormal, start, sweep, typed, startDegrees, sweepDegrees);
        // An empty text counts like a cancel: nothing is placed.
        if (answer == IDOK && !typed.IsEmpty()) {
            HandOver(MakeText(point, typed, centre, radius, startDegrees * kDegToRad, sweepDegrees * kDegToRad));
            PointerMoved(*this);
        }
        return;
    }
    PlaceFrameText(point, centre, radius, start, sweep);
}

// A click on a circle or arc takes over its centre and its radius, rounded to two decimals, so
// 12.3456 becomes 12.35. A click on free ground is the centre itself and leaves m_radius at 0,
// which means that the start point will decide the radius.
void CPDTextArc::OnCentre(const CDoublePoint& point)
{
    CDoublePoint centre = point;
    m_radius = 0.0;
    if (CEntity* e = FindNearestInPickRect(kCircumCircleOrArcMask, 0)) {
        double radius = 0.0;
        double start = 0.0;
        double sweep = 0.0;
        if (!CircumCircleOfEntity(e, centre, radius, start, sweep)) {
            Warn(*this, IDS_CIRCUM_PICK_CIRCLE);
            return;
        }
        m_radius = RoundToDecimals(radius, 2);
        SendToToolView(*this, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    }
    // The centre has to be stored first, since the band is created from the m_points array.
    m_points[0] = centre;
    m_nPoints = 1;
    SendToToolView(*this, VM_BAND_CREATE, kCircumCentreLineMode, reinterpret_cast<LPARAM>(m_points));
}

void CPDTextArc::OnStartPoint(const CDoublePoint& point)
{
    const CDoublePoint& centre = m_points[0];
    // Refusing the centre also keeps the distance d below from being zero.
    if (CircumSamePoint(point, centre)) {
        Warn(*this, IDS_TOOL_SAME_POINT);
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 1, 0);
    CDoublePoint p = point;
    // With a radius taken from a picked circle the click gives only the direction and is moved
    // onto that circle: centre (0, 0), radius 50 and a click at (60, 80), at distance 100, give
    // (30, 40).
    if (m_radius != 0.0) {
        const double d = centre.Dist(point);
        p = CDoublePoint(centre.x + (point.x - centre.x) * m_radius / d, centre.y + (point.y - centre.y) * m_radius / d);
    }
    if (CRubberBand* band = m_pRubberBand) {
        band->m_ptWorld[1] = p;
        band->m_nCount = 2;
        band->SetMode(kCircumStartArcMode);
    }
    m_points[1] = p;
    m_nPoints = 2;
    SendToToolView(*this, WM_COMMAND, VC_BAND_REPROJECT, 0);
}

// Of the end point only the direction from the centre counts for the sweep; the radius comes from
// the picked circle or from the start point. A start at 90 degrees and an end at 45 give a sweep
// of 315.
void CPDTextArc::OnEndPoint(const CDoublePoint& point)
{
    const CDoublePoint centre = m_points[0];
    const CDoublePoint startPoint = m_points[1];
    if (CircumSamePoint(point, centre) || CircumSamePoint(point, startPoint)) {
        Warn(*this, IDS_TOOL_SAME_POINT);
        return;
    }
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    const double r = m_radius != 0.0 ? m_radius : centre.Dist(startPoint);
    m_radius = r;
    m_radius2 = r;
    m_startAngle = CircumDirection(centre, startPoint);
    m_sweepAngle = CentralAngle(m_startAngle, CircumDirection(centre, point));
    // The points are held in local copies, so the command can return to its first step before a
    // dialog opens.
    m_nPoints = 0;
    // The circle the text will follow; it never stays on the page.
    std::unique_ptr<CArc> arc(NewToolArc(centre, r, m_startAngle, m_sweepAngle));
    if (TextDialogMode()) {
        CString typed;
        double startDegrees = 0.0;
        double sweepDegrees = 0.0;
        // The view paints what its page holds, so the arc stands in the
        // page's list (with no undo record) for the time of the dialog.
        CEntityList* list = m_pDataContainer != nullptr ? m_pDataContainer->m_pList : nullptr;
        // The list only borrows the arc, which still belongs to the unique_ptr. It must leave the
        // list before this function ends, or the page would keep a pointer to a deleted arc.
        POSITION shown = list != nullptr ? list->AddTail(arc.get()) : nullptr;
        const int answer =
            RunDialog(arc.get(), kCircumDrawErase, m_startAngle, m_sweepAngle, typed, startDegrees, sweepDegrees);
        if (shown != nullptr) {
            list->RemoveAt(shown);
        }
        if (answer == IDOK && !typed.IsEmpty()) {
            HandOver(MakeText(point, typed, centre, r, startDegrees * kDegToRad, sweepDegrees * kDegToRad));
        }
        return;
    }
    PlaceFrameText(point, centre, r, m_startAngle, m_sweepAngle);
}

// Uses the given angles as they are, with no dialog to change them. With an empty input box it
// only shows a message; in the three-point style the points are already released by then, so the
// user starts again with the centre.
void CPDTextArc::PlaceFrameText(const CDoublePoint& point, const CDoublePoint& centre, double radius, double start,
                                double sweep)
{
    const CString typed = FrameInputText();
    if (typed.IsEmpty()) {
        SendToToolView(*this, VM_INFO_TEXT, IDS_TEXT_NO_STRING, 0);
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    HandOver(MakeText(point, typed, centre, radius, start, sweep));
    AfterTextPlaced(typed);
    PointerMoved(*this);
}

// Goes back one step. From the end point it returns to the start point with centre and m_radius
// kept, so a picked circle still holds; from the start point it drops the centre as well.
int CPDTextArc::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    if (m_nPoints == 1) {
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        m_nPoints = 0;
    } else {
        BandBackTo(*this, kCircumCentreLineMode, 1);
        m_nPoints = 1;
        PointerMoved(*this);
    }
    Start();
    ShowInputBar();
    return 1;
}

// Unlike Back this gives up all points at once, and also sends the input box its 0. The result
// tells whether any point was held.
int CPDTextArc::Cancel()
{
    SendToToolFrame(FM_CHAR_INPUT_BOX, 0);
    const int held = m_nPoints != 0 ? 1 : 0;
    m_nPoints = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    Start();
    ShowInputBar();
    return held;
}

// The bar depends on the step: no bar in the pick style, ready layouts for the centre and the end
// point, and two fields built here, radius and start angle, for the step between.
void CPDTextArc::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr) {
        return;
    }
    if (!ThreePointStyle()) {
        HideBar(*this);
        return;
    }
    if (m_nPoints == 0) {
        ShowBarLayout(*this, 3);
        return;
    }
    if (m_nPoints >= 2) {
        ShowBarLayout(*this, 14);
        return;
    }
    CCommandHost& host = KvCommandHost();
    host.ShowInput(bar, 0);
    host.ResetFields(bar, 2);
    CString radius;
    CString start;
    radius.LoadString(24083);
    start.LoadString(24089);
    host.SetField(bar, 0, radius, 0, 0, 0, 0.0, 0.0);
    host.SetField(bar, 1, start, 0, 0, 0, 0.0, 0.0);
    bool moveOn = false;
    if (m_radius != 0.0) {
        CString preset;
        // A picked radius is filled in only if its text has at most nine characters: 123456.78
        // still fits, 1234567.89 does not. The user then has only the angle left to type.
        if (FormatDecimalMinDigits(m_radius / GetUnitFactor(), preset, 0) != 0 &&
            preset.GetLength() <= kCircumLongestPresetRadius) {
            host.SetFieldText(bar, 0, preset);
            moveOn = true;
        }
    }
    host.LayoutFields(bar);
    host.ShowInput(bar, 1);
    if (moveOn) {
        // Posted and not sent, so the bar moves on only after this function has returned.
        bar->PostMessage(WM_COMMAND, kCircumBarNextField, 0);
    }
}

// Turns the typed values into a point and passes it to OnPoint, so typed input goes through the
// same checks as a click.
void CPDTextArc::ApplyTypedInput()
{
    if (!ThreePointStyle()) {
        return;
    }
    double v[2] = {0.0, 0.0};
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    CDoublePoint p;
    if (m_nPoints == 0) {
        p = TypedAbsolute(*this, v[0], v[1]);
    } else if (m_nPoints == 1) {
        // Radius and angle from the centre: 10 and 90 degrees with a unit factor of 1 give the
        // point 10 above it. If a circle was picked, OnStartPoint moves the point onto it, so its
        // radius holds over the typed one.
        const double b = v[1] * kDegToRad;
        const double length = v[0] * GetUnitFactor();
        p = CDoublePoint(m_points[0].x + length * std::cos(b), m_points[0].y + length * std::sin(b));
    } else {
        // The typed central angle turns the start point about the centre. A typed 0 leaves it
        // where it was, and OnEndPoint refuses it as the same point.
        p = m_points[1];
        p.Rotate(v[0] * kDegToRad, m_points[0]);
    }
    OnPoint(&p, nullptr, 0);
}

// Works out the values as the click handlers would, so the status shows the radius and angles that
// a click at this point would give. Without a point, or in the pick style, the text is empty.
CString CPDTextArc::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    if (!ThreePointStyle() || point == nullptr) {
        return text;
    }
    const CDoublePoint& centre = m_points[0];
    if (m_nPoints == 0) {
        text = FormatPointStatus(*point);
    } else if (m_nPoints == 1) {
        const double r = m_radius != 0.0 ? m_radius : centre.Dist(*point);
        text = FormatRadiusStartAngleStatus(r, CircumDirection(centre, *point) * kRadToDeg);
    } else {
        const double sweep =
            CentralAngle(CircumDirection(centre, m_points[1]), CircumDirection(centre, *point));
        text = FormatCentralAngleStatus(sweep * kRadToDeg);
    }
    return text;
}
