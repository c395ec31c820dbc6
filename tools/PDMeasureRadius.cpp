/*
 * Turns clicks into radius, diameter and angle dimensions. In both tools m_nPoints tells how far
 * the input has come: an early click stores geometry in the tool and opens a rubber band, and the
 * placing click builds a CMeasurement from that stored geometry and hands it to SendDimension. The
 * radius tool needs one pick before placing, as does the angle tool on an arc, while two line
 * segments need two picks. A refused pick leaves m_nPoints as it was, so the same step can be
 * tried again.
 */
#include "tools/PDMeasureRadius.h"

#include "commands/CommandMessages.h"
#include "commands/DimensionCore.h"
#include "commands/RubberBand.h"
#include "common/GeometryHelpers.h"
#include "common/MeasureGripEdit.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Measurement.h"
#include "platform/core/ObList.h"
#include "settings/ProgramSettings.h"
#include "tools/DimensionToolSupport.h"
#include "tools/ToolSupport.h"

#include <cmath>

using namespace kvtools;
using namespace kvdims;

namespace {

constexpr double kRadiusRadToDeg = 57.29577951;

} // namespace

// Bound as references, so a change made here by OnKeyDown lands directly in
// TheRadiusDimensionState() and needs no copying back.
int& CPDMeasureRadius::s_nRadiusChoice = TheRadiusDimensionState().radiusChoice;
int& CPDMeasureRadius::s_nDisplayMode = TheRadiusDimensionState().displayMode;

// ---- CPDMeasureRadius ----

void CPDMeasureRadius::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? IDS_DIM_PICK_CIRCLE : IDS_DIM_PLACE_RADIUS);
}

UINT CPDMeasureRadius::NameId() const { return IDS_DIM_RADIUS_NAME; }

// The first click stores the centre and radius by value and sets m_nPoints to 1; the second builds
// the dimension from those stored values and no longer needs the picked entity.
void CPDMeasureRadius::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    const CDoublePoint p = *point;
    if (m_nPoints == 0) {
        CEntity* e = FindNearestInPickRect(kDimCircleMask, 0);
        if (e == nullptr) {
            Warn(*this, IDS_DIM_PICK_CIRCLE_AGAIN);
            return;
        }
        if (e->m_nType == ENTITY_CIRCLE) {
            auto* c = static_cast<CCircle*>(e);
            m_ptPickCenter = c->m_ptCenter;
            m_dPickRadius = c->m_dRadius;
        } else if (e->m_nType == ENTITY_ARC) {
            auto* a = static_cast<CArc*>(e);
            m_ptPickCenter = a->m_ptCenter;
            m_dPickRadius = a->m_dRadius;
        } else {
            DimensionBeep();
            return;
        }
        // Reached only for a circle or an arc, so the highlight and the band never start on an
        // entity whose radius was not read.
        SendToToolView(*this, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        m_nPoints = 1;
        m_points[0] = p;
        SendToToolView(*this, VM_BAND_CREATE, 40, reinterpret_cast<LPARAM>(&m_ptPickCenter));
        // The create message carries only the centre, so the radius is written into the band
        // afterwards, if there is one.
        if (m_pRubberBand != nullptr) {
            m_pRubberBand->m_dRefRadius[0] = m_dPickRadius;
        }
    } else {
        CMeasurement* m = StartPlacedDimension(*this);
        if (m == nullptr) {
            return;
        }
        const bool radius = s_nRadiusChoice != 0;
        m->m_nKind = radius ? 4 : 3;
        // The second entry is not a position: its x holds the radius and its y the height of the
        // click. Code that reads these points as a measured pair would go wrong.
        const CDoublePoint points[2] = {m_ptPickCenter, CDoublePoint(m_dPickRadius, p.y)};
        m->SetPoints(points, 2);
        m->m_ptCenter = m_ptPickCenter;
        m->m_dRadius = m_dPickRadius;
        m->m_bFree = 0;
        m->m_Text.SetPoint(p);
        m->m_Text.m_nPosiV = 2;
        // Read from the centre outwards, never upside down.
        m->m_ptMid = m_ptPickCenter;
        SetMeasureTextAngle(*m, p);
        m->m_ptMid = p;
        m->m_ptPos = p;
        m->m_Text.m_bProportional = ValueTextProportional();
        // Kind 3 shows the diameter and kind 4 the radius, both divided by the scale. A circle of
        // radius 25 at scale 2 shows 25 as a diameter and 12.5 as a radius.
        const double shown = (radius ? m_dPickRadius : 2.0 * m_dPickRadius) / DimensionScale();
        SetDimensionValueText(*m, shown);
        // A display mode other than 0 applies only to a click outside the circle. It then sets the
        // text level, replacing the angle computed above; a click on or inside the circle keeps
        // that angle and leaves the mode unused.
        if (s_nDisplayMode != 0 && p.Dist(m_ptPickCenter) > m_dPickRadius) {
            m->m_nRadiusMode = s_nDisplayMode;
            m->m_Text.m_dAngle = 0.0;
            m->m_Text.m_nPosiH = static_cast<WORD>(s_nDisplayMode);
        }
        m->m_bNoCenterMark = TheProgramSettings().dimension.radiusCenterNonArrow;
        SendDimension(*this, m);
        ElementDone(*this);
    }
    Start();
}

int CPDMeasureRadius::Back()
{
    return DropBand(*this, false);
}

// The qualified call runs this class's Back() even when a derived class overrides it.
int CPDMeasureRadius::Cancel() { return CPDMeasureRadius::Back(); }

// Space works only once a circle is held. Alone it switches between diameter and radius; with
// Shift it steps the display mode 0, 1, 2 and back to 0.
void CPDMeasureRadius::OnKeyDown(UINT key, UINT)
{
    if (key != 32 || m_nPoints == 0) {
        return;
    }
    // Erased while the shared state still describes what is on screen; PointerMoved then brings
    // the preview back with the new choice.
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    if (ShiftHeld()) {
        s_nDisplayMode = (s_nDisplayMode + 1) % 3;
    } else {
        s_nRadiusChoice = s_nRadiusChoice != 0 ? 0 : 1;
    }
    PointerMoved(*this);
}

int CPDMeasureRadius::WantsSnap() { return m_nPoints != 0 ? 1 : 0; }

int CPDMeasureRadius::GetSnapFilter() { return m_nPoints == 0 ? static_cast<int>(kDimCircleMask) : 0; }

CString CPDMeasureRadius::GetStatusText(CString& text, CDoublePoint*)
{
    text.Empty();
    if (m_nPoints == 0) {
        return text;
    }
    const bool radius = s_nRadiusChoice != 0;
    CString label;
    label.LoadString(radius ? IDS_DIM_RADIUS : IDS_DIM_DIAMETER);
    CString format;
    // Formats twice: the first pass writes the label and the number of decimals, so 2 decimals
    // give "label:%.2f", and the second fills in the value. The label becomes part of a format
    // string and must therefore hold no percent sign.
    format.Format(L"%s:%%.%df", static_cast<const wchar_t*>(label), static_cast<int>(CEntity::m_nCurrentMMKeta));
    text.Format(format, (radius ? m_dPickRadius : 2.0 * m_dPickRadius) / DimensionScale());
    return text;
}

// ---- CPDMeasureAngle ----

bool CPDMeasureAngle::IsAngleKnown() const
{
    return (m_nPickKind == 1 && m_nPoints == 1) || (m_nPickKind == 2 && m_nPoints == 2);
}

void CPDMeasureAngle::Start()
{
    if (m_nPoints == 0) {
        ShowToolPrompt(*this, IDS_DIM_PICK_ANGLE);
    } else if (IsAngleKnown()) {
        ShowToolPrompt(*this, IDS_DIM_POSITION);
    } else {
        ShowToolPrompt(*this, IDS_DIM_PICK_OTHER_LINE);
    }
}

UINT CPDMeasureAngle::NameId() const { return IDS_DIM_ANGLE_NAME; }

// Sets m_nPickKind and m_nPoints only after the entity has passed its checks, so a beep leaves the
// tool waiting for the first pick.
void CPDMeasureAngle::PickFirst(const CDoublePoint& p)
{
    CEntity* e = FindNearestInPickRect(kDimAngleMask, 0);
    if (e == nullptr) {
        DimensionBeep();
        return;
    }
    if (e->m_nType == ENTITY_ARC) {
        auto* arc = static_cast<CArc*>(e);
        m_nPickKind = 1;
        m_dAngleStart = arc->m_dStartAngle;
        m_dAngleSweep = arc->m_dSweepAngle;
        m_ptAngleCenter = arc->m_ptCenter;
        SendToToolView(*this, VM_BAND_CREATE, 41, reinterpret_cast<LPARAM>(&m_ptAngleCenter));
        if (m_pRubberBand != nullptr) {
            m_pRubberBand->m_dArcStart = m_dAngleStart;
            m_pRubberBand->m_dArcSweep = m_dAngleSweep;
            m_pRubberBand->m_bPieLines = 1;
        }
    } else if (e->m_nType == ENTITY_LINE) {
        // A line entity supplies just one end of its segment; the other is the first point of the
        // entity before it. Without a predecessor there is no segment to measure.
        CEntity* before = m_pDataContainer->GetPrevEntity(e);
        if (before == nullptr) {
            DimensionBeep();
            return;
        }
        m_nPickKind = 2;
        m_firstSegment = CDoubleLine(before->GetFirstPoint(), e->GetFirstPoint());
        // Both entities that define the segment stay selected until the second line is accepted or
        // Back() drops the input.
        ClearSelection();
        m_pSelection = new CObList(10);
        AddToSelection(before);
        AddToSelection(e);
        e->m_nSelect = 1;
        SendToToolView(*this, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    } else {
        DimensionBeep();
        return;
    }
    SendToToolView(*this, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    // The click itself is kept because PickSecondLine uses it to tell which arm of the first line
    // is meant.
    m_points[0] = p;
    m_nPoints = 1;
}

// Computes everything in locals and stores it only when the angle is valid. After a refusal the
// first segment is still held and another second line can be picked.
void CPDMeasureAngle::PickSecondLine(const CDoublePoint& p)
{
    CEntity* e = FindNearestInPickRect(kDimLineMask, 0);
    if (e == nullptr) {
        DimensionBeep();
        return;
    }
    CEntity* before = m_pDataContainer->GetPrevEntity(e);
    CDoublePoint vertex;
    bool ok = before != nullptr && e->m_nType == ENTITY_LINE;
    CDoubleLine second;
    if (ok) {
        second = CDoubleLine(before->GetFirstPoint(), e->GetFirstPoint());
        ok = m_firstSegment.CrossPoint(second, vertex) != 0;
    }
    double start = 0.0;
    double end = 0.0;
    if (ok) {
        // Each click is projected onto its line, and the side of the vertex where the foot falls
        // picks the arm. Two crossing lines form four angles, so the click positions decide which
        // one is measured.
        const CDoublePoint footStart = m_firstSegment.Lvfcrsp(m_points[0]);
        const CDoublePoint footEnd = second.Lvfcrsp(p);
        // A foot on the vertex gives no direction to measure from.
        ok = !footStart.IsSame(vertex, kToolSamePoint) && !footEnd.IsSame(vertex, kToolSamePoint);
        start = vertex.Rad(footStart);
        end = vertex.Rad(footEnd);
    }
    if (!ok) {
        Warn(*this, IDS_DIM_NO_ANGLE);
        return;
    }
    start = NormalizeRadians(start);
    end = NormalizeRadians(end);
    // The sweep runs counter-clockwise from the first arm to the second, so pick order matters.
    // Arms at 350 and then 20 degrees give -330 + 360 = 30; picked the other way round they give
    // 330.
    double sweep = end - start;
    if (end < start) {
        sweep += 2.0 * M_PI;
    }
    m_dAngleStart = start;
    m_dAngleSweep = sweep;
    SendToToolView(*this, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    m_ptAngleCenter = vertex;
    SendToToolView(*this, VM_BAND_CREATE, 41, reinterpret_cast<LPARAM>(&m_ptAngleCenter));
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_dArcStart = m_dAngleStart;
        m_pRubberBand->m_dArcSweep = m_dAngleSweep;
        m_pRubberBand->m_bPieLines = 0;
    }
    m_points[1] = p;
    m_nPoints = 2;
    ClearSelection();
}

// The click sets only the radius of the dimension arc; the text goes on the bisector, wherever
// along the arc the click was.
void CPDMeasureAngle::PlaceAngle(const CDoublePoint& p)
{
    CMeasurement* m = StartPlacedDimension(*this);
    if (m == nullptr) {
        return;
    }
    m->m_nKind = m_nPickKind == 2 ? 5 : 6;
    // An angle dimension has no measured points; its centre, radius and two angles describe it
    // completely.
    m->m_nPointCount = 0;
    m->m_pPoints = nullptr;
    m->m_ptCenter = m_ptAngleCenter;
    m->m_dRadius = p.Dist(m_ptAngleCenter);
    m->m_dStartAngle = m_dAngleStart;
    m->m_dSweepAngle = m_dAngleSweep;
    m->m_bFree = 0;
    const double bisector = m_dAngleStart + m_dAngleSweep / 2.0;
    const double b = NormalizeRadians(bisector);
    // In the lower half, or at exactly 0, the text goes inside the arc unless angleOuter is set.
    // With radius 50 and gap 2, a bisector at 45 degrees puts it at 52, turned to 315 degrees; one
    // at 230 puts it at 48, turned to 320. Both stay readable from below.
    const bool inside = (b > M_PI || b == 0.0) && !TheProgramSettings().dimension.angleOuter;
    const double gap = TheProgramSettings().dimension.valueGap;
    const double r = inside ? m->m_dRadius - gap : m->m_dRadius + gap;
    const CDoublePoint textPoint(m_ptAngleCenter.x + r * std::cos(bisector),
                                 m_ptAngleCenter.y + r * std::sin(bisector));
    m->m_ptMid = textPoint;
    m->m_ptPos = textPoint;
    m->m_Text.SetPoint(textPoint);
    const double toText = std::atan2(textPoint.y - m_ptAngleCenter.y, textPoint.x - m_ptAngleCenter.x);
    m->m_Text.m_dAngle = NormalizeRadians(toText + (inside ? M_PI / 2.0 : -M_PI / 2.0)) * kRadiusRadToDeg;
    m->m_Text.m_nPosiV = 2;
    m->m_Text.m_nPosiH = 0;
    m->m_Text.m_bProportional = ValueTextProportional();
    // The value is in degrees and, unlike a radius, is not divided by the drawing scale.
    SetDimensionValueText(*m, m_dAngleSweep * kRadiusRadToDeg);
    // Cleared only after the kind has been read above, so that IsAngleKnown() is false until the
    // next pick.
    m_nPickKind = 0;
    SendDimension(*this, m);
    ElementDone(*this);
}

void CPDMeasureAngle::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        PickFirst(*point);
    } else if (IsAngleKnown()) {
        PlaceAngle(*point);
    } else {
        PickSecondLine(*point);
    }
    Start();
}

// Drops the whole input at once: even with both lines picked it returns to the first pick, not to
// the second. Returns 0 when there was nothing to drop.
int CPDMeasureAngle::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    m_nPoints = 0;
    m_nPickKind = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    ClearSelection();
    Start();
    return 1;
}

int CPDMeasureAngle::Cancel() { return CPDMeasureAngle::Back(); }

int CPDMeasureAngle::WantsSnap() { return IsAngleKnown() ? 1 : 0; }

int CPDMeasureAngle::GetSnapFilter()
{
    if (m_nPoints == 0) {
        return static_cast<int>(kDimAngleMask);
    }
    return IsAngleKnown() ? 0 : static_cast<int>(kDimLineMask);
}

CString CPDMeasureAngle::GetStatusText(CString& text, CDoublePoint*)
{
    text.Empty();
    if (IsAngleKnown()) {
        text = FormatAngleStatus(m_dAngleSweep * kRadiusRadToDeg);
    }
    return text;
}
