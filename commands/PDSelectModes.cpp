// The select command's edit modes: entering a mode at a grip, the preview of
// each mode, switching modes, writing an edit to the page as one undo step,
// the in-place transform and the transformed copies, Auto Count-up.

#include "commands/PDSelect.h"

#include <algorithm>
#include <cmath>

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "commands/SelectMessages.h"
#include "commands/SelectPageAccess.h"
#include "common/AutoAttributes.h"
#include "common/EntityCopy.h"
#include "common/GeometryHelpers.h"
#include "common/MeasureGripEdit.h"
#include "common/NumberText.h"
#include "common/PageReadingOrder.h"
#include "common/Slide.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"

namespace selectmodes {

// m_nMode is a plain int, so enumerators go through this cast before they are compared with it or
// subtracted from it.
constexpr int ModeOf(SelectEditMode m) { return static_cast<int>(m); }

// Matches a grip to the point it was taken from. The tolerance holds per axis: a difference of
// 1e-11 in x still matches, 1e-9 does not.
bool ModesSamePoint(const CDoublePoint& a, const CDoublePoint& b)
{
    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10;
}

// The point a line segment starts from: its start entity, else the entity
// before it in the page's list.
bool ModesLineStart(CDataContainer* page, CEntity* line, CDoublePoint& out)
{
    // The entity's own start link comes first; page order is the fallback and needs a page. With
    // neither, the result is false and out keeps its old value.
    CEntity* start = static_cast<CLine*>(line)->m_pStart;
    if (start == nullptr && page != nullptr) {
        start = page->GetPrevEntity(line);
    }
    if (start == nullptr) {
        return false;
    }
    out = start->GetFirstPoint();
    return true;
}

// Grips 14..21 of a framed text or balloon are its handles 0..7.
int HandleOfGrip(int grip)
{
    // Grip 17 gives handle 3, for example. A code outside the range falls back to handle 0.
    return grip >= 14 && grip <= 21 ? grip - 14 : 0;
}

// An angle in degrees as the transforms pass it: radians, with the axis
// directions exact. 270 degrees is passed as the renderer expects it.
double SnappedRadians(double degrees)
{
    // Near an axis the result is a fixed literal, so rounding in degrees * kDegToRad does not
    // reach the transforms. How near counts is decided by IsNearlyEqual, on the angle normalised
    // in degrees.
    const double radians = NormalizeRadians(degrees * kDegToRad);
    if (radians == 0.0) {
        return 0.0;
    }
    const double d = NormalizeDegrees(degrees);
    if (IsNearlyEqual(d, 0.0)) {
        return 0.0;
    }
    if (IsNearlyEqual(d, 90.0)) {
        return 1.5707963267948966;
    }
    if (IsNearlyEqual(d, 180.0)) {
        return 3.141592653589793;
    }
    if (IsNearlyEqual(d, 270.0)) {
        return 4.71238898;
    }
    return radians;
}

} // namespace selectmodes

using namespace selectmodes;

// ---- entering a mode ----

CDoubleRect CPDSelect::SelectionBounds() const
{
    CDoubleRect bounds;
    // The first area seeds the union. Without this flag the default rectangle would be merged in
    // and could stretch the result. A null or empty selection returns that default rectangle.
    bool any = false;
    if (m_pSelection == nullptr) {
        return bounds;
    }
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
        if (e->m_nType == ENTITY_LINE) {
            CEntity* start = static_cast<CLine*>(e)->m_pStart;
            if (start == nullptr && m_pDataContainer != nullptr) {
                start = m_pDataContainer->GetPrevEntity(e);
            }
            // A line entity carries its end point, while its start belongs to another entity. The
            // start is therefore handed over through the static SetMovePen before GetArea measures
            // the line.
            CEntity::SetMovePen(start);
        }
        CDoubleRect area = e->GetArea(nullptr);
        // The union below takes x1 and y1 as the low sides. An area running from x = 8 to x = 3
        // has to be turned into 3 to 8 first, or the minimum would miss the 3.
        area.NormalizeRect();
        if (!any) {
            bounds = area;
            any = true;
        } else {
            bounds.x1 = std::min(bounds.x1, area.x1);
            bounds.y1 = std::min(bounds.y1, area.y1);
            bounds.x2 = std::max(bounds.x2, area.x2);
            bounds.y2 = std::max(bounds.y2, area.y2);
        }
    }
    return bounds;
}

// Loads the geometry of the gripped entity into the members that SetupEditPreview reads
// afterwards; which members are filled depends on the entity type. m_ptBase and m_nGripCode must
// already be set, because they tell which end, corner or handle was grabbed. The result is 0 just
// for an option area whose grip lies on none of its corners; types without a case return 1 and
// load nothing.
int CPDSelect::TakeReferencePoints(CEntity* grip)
{
    switch (grip->m_nType) {
    case ENTITY_LINE:
        ModesLineStart(m_pDataContainer, grip, m_ptReference[0]);
        m_ptReference[1] = grip->GetFirstPoint();
        // Slots 1 and 2 take the segment's start and end. Slot 0 is left for the anchor that
        // SetupEditPreview sets.
        if (m_pRubberBand != nullptr) {
            m_pRubberBand->m_ptWorld[1] = m_ptReference[0];
            m_pRubberBand->m_ptWorld[2] = m_ptReference[1];
        }
        if (m_nGripCode == 1) {
            m_dSegmentAngle = m_ptReference[0].Rad(m_ptReference[1]);
            m_dEditAngle = m_dSegmentAngle;   // the cross-hair turns along it
            if (m_pRubberBand != nullptr) {
                m_pRubberBand->m_dLineAngle = m_dSegmentAngle;
            }
        }
        break;
    case ENTITY_CIRCLE: {
        auto* c = static_cast<CCircle*>(grip);
        m_ptCentre = c->m_ptCenter;
        m_dRadius = c->m_dRadius;
        break;
    }
    case ENTITY_ARC: {
        auto* a = static_cast<CArc*>(grip);
        m_dRadius = a->m_dRadius;
        CDoublePoint marks[256];
        // The marks are read as centre, one end, middle, other end. With fewer than four, the
        // radius is updated but the centre and end points keep their earlier values.
        if (a->GetMarkPos(marks, nullptr) >= 4) {
            m_ptCentre = marks[0];
            m_ptFixedEnd = marks[1];
            m_ptMiddle = marks[2];
            m_ptMovingEnd = marks[3];
            m_bEndsSwapped = 0;
            // The moving end is always the grabbed one.
            if (ModesSamePoint(m_ptBase, m_ptFixedEnd)) {
                // If the grip sits on marks[1], the two ends trade places, so later code can treat
                // m_ptFixedEnd as the one that stays. The flag remembers the trade, and the
                // central angle preview passes it on as m_bArcReverse.
                std::swap(m_ptFixedEnd, m_ptMovingEnd);
                m_bEndsSwapped = 1;
            }
        }
        break;
    }
    case ENTITY_TEXT: {
        auto* t = static_cast<CText*>(grip);
        // Other area kinds leave m_rcEdit and m_nHandle as they were.
        if (t->m_nAreaKind == 1) {
            m_rcEdit = t->m_rcArea;
            m_nHandle = HandleOfGrip(m_nGripCode);
        }
        break;
    }
    case ENTITY_OPTION: {
        auto* o = static_cast<COption*>(grip);
        CDoubleRect r = o->m_rcArea;
        // Normalising the copy fixes which corner is which, so the index arithmetic below can rely
        // on the order top left, top right, bottom right, bottom left.
        r.NormalizeRect();
        const CDoublePoint corners[4] = {r.TopLeft(), r.TopRight(), r.BottomRight(), r.BottomLeft()};
        m_ptMovingCorner = m_ptBase;
        for (int i = 0; i < 4; ++i) {
            if (ModesSamePoint(m_ptBase, corners[i])) {
                m_ptReference[1] = corners[i];
                // Two steps round the rectangle is the opposite corner, which stays put during the
                // drag. Grabbing the bottom right, i = 2, gives (2 + 2) % 4 = 0, the top left.
                m_ptReference[0] = corners[(i + 2) % 4];
                return 1;
            }
        }
        return 0;
    }
    case ENTITY_ARROW: {
        auto* a = static_cast<CArrow*>(grip);
        m_ptReference[0] = a->m_ptStart;
        if (a->m_pPoints != nullptr && a->m_nCount > 0) {
            m_ptReference[1] = a->m_pPoints[0];
        }
        break;
    }
    case ENTITY_FLOW: {
        auto* f = static_cast<CFlow*>(grip);
        m_rcEdit = f->m_rcFrame;
        m_nHandle = HandleOfGrip(m_nGripCode);
        break;
    }
    case ENTITY_ELECLINE:
        // A copy by value keeps the page's entity out of the drag. End 0 is the start point; a
        // grip anywhere else counts as end 1.
        m_connectLineCopy = *static_cast<CElecLine*>(grip);
        m_nConnectLineEnd = ModesSamePoint(m_ptBase, m_connectLineCopy.m_ptStart) ? 0 : 1;
        break;
    case ENTITY_OR:
        m_orCopy = *static_cast<COR*>(grip);
        // Vertex 0 also stands when no point matches the grip. The search stops at four points
        // even if m_nCount is larger.
        m_nOrVertex = 0;
        for (int i = 0; i < m_orCopy.m_nCount && i < 4; ++i) {
            if (ModesSamePoint(m_ptBase, m_orCopy.m_Points[i])) {
                m_nOrVertex = i;
                break;
            }
        }
        break;
    default:
        break;
    }
    return 1;
}

// Starts an edit from the offered mode in the given column: copies the entities to work on, hands
// them to the rubber band, loads the reference points, and then marks the drag as running and
// builds the preview. A missing grip or selection, or a negative mode from OfferModeAt, ends the
// call before anything changes. The later exits must undo what was set up by then, which is why
// they drop the band and empty the list.
void CPDSelect::EnterEditMode(int column)
{
    CEntity* grip = m_pGripEntity;
    const int mode = OfferModeAt(m_nRow, column);
    if (grip == nullptr || mode < 0 || m_pSelection == nullptr) {
        return;
    }
    SendToView(WM_COMMAND, VC_CLEAR_SNAP_MARKER, 0);
    LoadScaleText();
    m_bSingleText = 0;
    m_pSingleText = nullptr;
    EmptyWorkingList();

    // A linked text moves out of its selection alone.
    if (column == 0 && grip->m_nType == ENTITY_TEXT && grip->m_nLink != 0) {
        // The copy goes into the working list, while m_pSingleText keeps pointing at the original
        // on the page. TransformSelection needs that pointer to find the text's counterpart among
        // copies of the whole selection.
        CEntity* copy = grip->Duplicate();
        if (copy != nullptr) {
            copy->m_nSelect = 0;
            m_workList.AddTail(copy);
            m_bSingleText = 1;
            m_pSingleText = grip;
        }
    } else {
        CSelectPageAccess access(m_pDataContainer);
        // A negative result is a failure and empties the list, which leads into the exit below. A
        // positive one counts entities left out: the user is warned and the edit goes on with the
        // rest.
        const int skipped = CopyEntitiesWithMovePens(m_pSelection, &access, &m_workList, TRUE);
        if (skipped < 0) {
            EmptyWorkingList();
        } else if (skipped > 0) {
            SendToView(VM_WARNING_TEXT, IDS_EDIT_SOME_LOCKED, 0);
        }
    }
    // Reached with an empty list when the copying failed or left nothing to edit. The exit comes
    // before m_nColumn and m_nMode are written, so the previous mode stays recorded.
    if (m_workList.IsEmpty()) {
        SendToView(VM_WARNING_TEXT, IDS_EDIT_ALL_LOCKED, 0);
        m_bSingleText = 0;
        m_pSingleText = nullptr;
        return;
    }

    m_nColumn = column;
    m_nMode = mode;
    m_nCountupValue = 0;
    m_nStep = 0;
    m_inputMode = 0;

    SendToView(VM_BAND_MOVED, reinterpret_cast<WPARAM>(&m_workList), reinterpret_cast<LPARAM>(&m_ptBase));
    if (m_pRubberBand != nullptr) {
        // Scale 1 and rotation 0 are neutral. TransformSelection and CopySelection read both back
        // from the band, so values left from an earlier edit would end up in this one.
        m_pRubberBand->m_dScale = 1.0;
        m_pRubberBand->m_dRotation = 0.0;
        m_pRubberBand->m_bBaseLine = 1;
    }

    if (GetSelectionCount() == 1) {
        if (!TakeReferencePoints(grip)) {
            // An option area gripped off its corners: nothing to drag, so
            // the preview and the copies go too.
            SendToView(VM_BAND_DROP, 1, 0);
            EmptyWorkingList();
            return;
        }
    } else {
        // With several entities there is no single shape to take points from, so the corners of
        // the common bounds are stored. The mirror preview copies them into the band.
        const CDoubleRect r = SelectionBounds();
        m_ptBounding[0] = r.TopLeft();
        m_ptBounding[1] = r.TopRight();
        m_ptBounding[2] = r.BottomRight();
        m_ptBounding[3] = r.BottomLeft();
        // An ungrouped line gripped with code 1 still supplies its end points and segment angle,
        // even as one of several selected entities.
        if (grip->m_nType == ENTITY_LINE && grip->m_nGroup == 0 && m_nGripCode == 1) {
            TakeReferencePoints(grip);
        }
    }

    if (grip->m_nType == ENTITY_LINE && grip->m_nGroup == 0 && m_nGripCode == 2 &&
        mode == ModeOf(SelectEditMode::Slide)) {
        // Slide cannot run without its list. The failure is unwound here, before m_bEditDragging
        // is set, so no half-started drag is left behind.
        if (!BuildSlideList()) {
            SendToView(VM_BAND_DROP, 1, 0);
            EmptyWorkingList();
            ReleaseSlideData();
            return;
        }
    }

    // Must come before GetEditModePrompt, which returns an empty text while no drag is running.
    m_bEditDragging = 1;
    Start();
    ShowInputBar();
    const CString prompt = GetEditModePrompt();
    if (!prompt.IsEmpty()) {
        SendToView(VM_INFO_TEXT, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(prompt)), 1);
    }
    SetupEditPreview();
    auto* page = reinterpret_cast<CDataContainer*>(SendToView(VM_PAGE));
    // A page without a scale text leaves the measuring factor as it is.
    if (page != nullptr && !page->m_PageInfo.m_strScale.IsEmpty()) {
        SetMeasureScaleFactor(ParseScaleValue(page->m_PageInfo.m_strScale));
    }
}

// ---- the preview ----

void CPDSelect::SetupEditPreview()
{
    // The old preview is erased first, while the band still holds the mode and points it was drawn
    // with. After that one switch sets the shape and its points, a second sets the rotate, mirror
    // and slide flags, and the client points are computed last.
    SendToView(VM_BAND_ERASE, 0, 0);
    CRubberBand* band = m_pRubberBand;
    if (band == nullptr) {
        return;
    }
    const auto mode = static_cast<SelectEditMode>(m_nMode);
    auto anchor = [&](const CDoublePoint& p) { band->m_ptWorld[0] = p; };
    switch (mode) {
    case SelectEditMode::LineCornerPoint:
    case SelectEditMode::LineExpansion:
        band->SetMode(mode == SelectEditMode::LineCornerPoint ? 0 : 4);
        anchor(m_ptReference[0]);
        break;
    case SelectEditMode::MiddlePointAddition:
        band->SetMode(12);
        break;
    case SelectEditMode::RadiusChange:
        band->SetMode(18);
        anchor(m_ptCentre);
        break;
    case SelectEditMode::ArcIzing:
        anchor(m_ptCentre);
        // Arc-izing takes two picks. Before the first there is just a line from the centre;
        // afterwards the picked point fixes where the arc begins.
        if (m_nStep == 0) {
            band->SetMode(0);
        } else {
            band->SetMode(21);
            const double a = m_ptCentre.Rad(m_stepPoints[0]);
            // Moves the first pick onto the circle along its direction from the centre. With
            // centre (10, 10), radius 5 and a pick at (10, 30) the arc begins at (10, 15).
            band->m_ptWorld[1] =
                CDoublePoint(m_ptCentre.x + m_dRadius * std::cos(a), m_ptCentre.y + m_dRadius * std::sin(a));
            band->m_bRadiusLine = 1;
            band->m_nCount = 2;
        }
        break;
    case SelectEditMode::EllipseIzing:
        band->SetMode(24);
        anchor(m_ptCentre);
        // The starting point is the circle's own point at angle zero, one radius to the side of
        // the centre.
        band->m_ptWorld[1] = CDoublePoint(m_ptCentre.x + m_dRadius, m_ptCentre.y);
        band->m_nCount = 2;
        break;
    case SelectEditMode::CentralAngleChange:
        anchor(m_ptCentre);
        band->m_ptWorld[1] = m_ptFixedEnd;
        band->SetMode(21);
        band->m_bArcReverse = m_bEndsSwapped;
        band->m_bRadiusLine = 1;
        band->m_nCount = 2;
        break;
    case SelectEditMode::ArcCornerPoint:
    case SelectEditMode::RouteChange:
        anchor(m_ptFixedEnd);
        // Both modes hold the fixed end in slot 0. Moving the corner point needs the arc's middle
        // as the second point, changing the route needs its other end, and m_bSwapArcPoints tells
        // the band which of the two it got.
        band->m_ptWorld[1] = mode == SelectEditMode::ArcCornerPoint ? m_ptMiddle : m_ptMovingEnd;
        band->SetMode(22);
        band->m_bSwapArcPoints = mode == SelectEditMode::ArcCornerPoint ? 0 : 1;
        band->m_nCount = 2;
        break;
    case SelectEditMode::ConnectLineCornerPoint: {
        // This mode needs a band built around the connect line, so the current one is dropped. Its
        // entity list pointer is saved beforehand and attached to the new band. The local band
        // must follow as well, because the code after the switch goes on using it.
        CObList* entities = band->m_pEntities;
        SendToView(VM_BAND_DROP, 1, 0);
        // The band gets its own duplicate and m_connectLineCopy stays intact, so the mode can be
        // set up again after cycling away and back.
        auto* copy = static_cast<CElecLine*>(m_connectLineCopy.Duplicate());
        if (copy == nullptr) {
            return;
        }
        band = new CRubberBand(copy, m_pView);
        m_pRubberBand = band;
        band->m_pEntities = entities;
        band->m_nLineEnd = m_nConnectLineEnd;
        break;
    }
    case SelectEditMode::OrCornerPoint: {
        // Same exchange as for the connect line: save the list pointer, drop the band, build a new
        // one around a duplicate and reattach the list.
        CObList* entities = band->m_pEntities;
        SendToView(VM_BAND_DROP, 1, 0);
        auto* copy = static_cast<COR*>(m_orCopy.Duplicate());
        if (copy == nullptr) {
            return;
        }
        band = new CRubberBand(copy, m_pView, 2);
        m_pRubberBand = band;
        band->m_pEntities = entities;
        band->m_nGrip = m_nOrVertex;
        // The neighbour that tells the grabbed segment's direction.
        const int n = m_orCopy.m_nCount;
        int a = 0;
        int b = 1;
        // An end vertex takes its direct neighbour; the vertices between use points 0 and 1. With
        // four points and vertex 3 grabbed, a = 3 and b = 2; vertex 0 gives a = 0 and b = 1.
        if ((n == 3 && (m_nOrVertex == 0 || m_nOrVertex == 2)) || (n == 4 && (m_nOrVertex == 0 || m_nOrVertex == 3))) {
            a = m_nOrVertex;
            b = m_nOrVertex == 0 ? 1 : m_nOrVertex - 1;
        }
        // 1 means the segment is horizontal. The y values are compared exactly, so the slightest
        // slope gives 0.
        band->m_nOROrientation = m_orCopy.m_Points[a].y == m_orCopy.m_Points[b].y ? 1 : 0;
        band->m_nCount = n - 1;
        band->m_nORSavedPitch = m_orCopy.m_nPitchT;
        for (int i = 0; i < n && i < 4; ++i) {
            band->m_ptWorld[i] = m_orCopy.m_Points[i];
        }
        break;
    }
    case SelectEditMode::DimensionLengthChange:
    case SelectEditMode::DimensionLeaderLengthChange:
    case SelectEditMode::DimensionHeightChange:
    case SelectEditMode::DimensionValueMove: {
        // The band modes start at 50 and follow the order of the enumerators, beginning with
        // DimensionLengthChange. Reordering or inserting enumerators in that group would select
        // the wrong band mode.
        band->SetMode(50 + (m_nMode - ModeOf(SelectEditMode::DimensionLengthChange)));
        auto* m = dynamic_cast<CMeasurement*>(m_pGripEntity);
        if (m != nullptr) {
            // Kind 1 edits along 0 and kind 2 along a right angle. Other kinds follow the
            // direction from the first measured point to the second, or 0 if there are fewer than
            // two points.
            m_dEditAngle = m->m_nKind == 1 ? 0.0 : m->m_nKind == 2 ? M_PI / 2.0
                           : (m->m_pPoints != nullptr && m->m_nPointCount >= 2)
                               ? m->m_pPoints[0].Rad(m->m_pPoints[1])
                               : 0.0;
            if ((mode == SelectEditMode::DimensionLengthChange || mode == SelectEditMode::DimensionLeaderLengthChange) &&
                m->m_nKind <= 2) {
                CDoublePoint marks[256];
                if (m->GetMarkPos(marks, nullptr) > 4) {
                    band->m_nGrip = ModesSamePoint(marks[1], band->m_ptWorld[0]) ? 1 : 0;
                }
            }
        }
        break;
    }
    case SelectEditMode::LeaderCornerPoint: {
        band->SetMode(70);
        auto* a = dynamic_cast<CArrow*>(m_pGripEntity);
        // Edit 1 moves the leader's start, edit 2 one of its further points. If no point matches
        // the grip, vertex 0 is used.
        if (a != nullptr && ModesSamePoint(m_ptBase, a->m_ptStart)) {
            band->m_nArrowEdit = 1;
        } else {
            band->m_nArrowEdit = 2;
            band->m_nArrowVertex = 0;
            for (int i = 0; a != nullptr && a->m_pPoints != nullptr && i < a->m_nCount; ++i) {
                if (ModesSamePoint(m_ptBase, a->m_pPoints[i])) {
                    band->m_nArrowVertex = i;
                    break;
                }
            }
        }
        break;
    }
    case SelectEditMode::OptionAreaSizeChange:
        band->SetMode(15);
        anchor(m_ptReference[0]);
        break;
    case SelectEditMode::BorderRegionChange:
    case SelectEditMode::BalloonResize:
        band->SetMode(68);
        // The rectangle and handle were stored by TakeReferencePoints; the band resizes its own
        // copy of the rectangle.
        band->m_rcResize = m_rcEdit;
        band->m_nCorner = m_nHandle;
        break;
    case SelectEditMode::LeaderAlignment:
        band->SetMode(70);
        band->m_nArrowEdit = 0;
        break;
    case SelectEditMode::DimensionLineSplit:
        band->SetMode(71);
        // The band may still hold the entity of an earlier pass through this mode, so it is freed
        // before being replaced. The new one is a duplicate, which keeps the preview off the
        // page's dimension.
        delete band->m_pWorkEntity;
        band->m_pWorkEntity = m_pGripEntity != nullptr ? m_pGripEntity->Duplicate() : nullptr;
        break;
    case SelectEditMode::EndPointDiameterChange:
        band->SetMode(72);
        break;
    default:
        // Move, copy, rotate, mirror and slide share this band mode, anchored at the base point.
        // What sets them apart is the flags in the next switch.
        band->SetMode(46);
        anchor(m_ptBase);
        break;
    }
    // The band usually outlives a change of mode, so each branch writes the three flags anew. One
    // left set would keep rotating or mirroring in the next mode.
    switch (mode) {
    case SelectEditMode::Rotate:
    case SelectEditMode::RotateCopy:
        band->m_bRotate = 1;
        band->m_bMirror = 0;
        band->m_bSlide = 0;
        break;
    case SelectEditMode::Mirror:
    case SelectEditMode::MirrorCopy:
        band->m_bRotate = 0;
        band->m_bMirror = 1;
        band->m_bSlide = 0;
        for (int i = 0; i < 4; ++i) {
            band->m_ptMirrorCorner[i] = m_ptBounding[i];
        }
        break;
    case SelectEditMode::Slide:
        band->m_bSlide = 1;
        // The band receives the pointer, not a copy, so the slide list has to stay alive while the
        // band uses it.
        band->m_pSlidePoints = m_pSlideList;
        band->m_dSlideAngle = m_dSegmentAngle;
        band->m_bRotate = 0;
        band->m_bMirror = 0;
        break;
    default:
        band->m_bRotate = 0;
        // Clearing the flag alone would not be enough: BandAngle reads m_dRotation when the edit
        // is written, so a turn left from Rotate would be applied to a plain move.
        band->m_dRotation = 0.0;
        band->m_bMirror = 0;
        band->m_bSlide = 0;
        break;
    }
    // Client points are derived from the world points, so this has to follow both switches.
    band->RecomputeClientPoints();
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
}

// Picks the prompt from the string table by mode. Outside a drag, or for a mode without a text,
// the result is empty, and the callers then send no message.
CString CPDSelect::GetEditModePrompt() const
{
    CString text;
    if (!m_bEditDragging) {
        return text;
    }
    UINT id = 0;
    switch (static_cast<SelectEditMode>(m_nMode)) {
    case SelectEditMode::Move: id = 24160; break;
    case SelectEditMode::Copy: id = 24161; break;
    case SelectEditMode::Rotate: id = 24162; break;
    case SelectEditMode::RotateCopy: id = 24163; break;
    case SelectEditMode::Mirror: id = 24469; break;
    case SelectEditMode::MirrorCopy: id = 24470; break;
    case SelectEditMode::LineExpansion: id = 24165; break;
    case SelectEditMode::MiddlePointAddition: id = 24166; break;
    case SelectEditMode::RadiusChange: id = 24167; break;
    case SelectEditMode::ArcIzing: id = 24168; break;
    case SelectEditMode::EllipseIzing: id = 24169; break;
    case SelectEditMode::CentralAngleChange: id = 24181; break;
    case SelectEditMode::RouteChange: id = 24178; break;
    case SelectEditMode::Slide: id = 24526; break;
    case SelectEditMode::DimensionLengthChange: id = 24486; break;
    case SelectEditMode::DimensionLeaderLengthChange: id = 24584; break;
    case SelectEditMode::DimensionHeightChange: id = 24589; break;
    case SelectEditMode::DimensionValueMove: id = 24586; break;
    case SelectEditMode::LeaderCornerPoint: id = 24528; break;
    case SelectEditMode::OptionAreaSizeChange: id = 25034; break;
    case SelectEditMode::BorderRegionChange: id = 25395; break;
    case SelectEditMode::DimensionsHeightChange: id = 0; break;
    case SelectEditMode::LeaderAlignment: id = 25423; break;
    case SelectEditMode::DimensionLineSplit: id = 25426; break;
    case SelectEditMode::BalloonResize: id = 25469; break;
    case SelectEditMode::CountupCopy: id = 25475; break;
    case SelectEditMode::EndPointDiameterChange: id = 25586; break;
    case SelectEditMode::LineCornerPoint:
    case SelectEditMode::ArcCornerPoint:
    case SelectEditMode::ConnectLineCornerPoint:
    case SelectEditMode::OrCornerPoint: id = 24164; break;
    default: break;
    }
    if (id != 0) {
        text.LoadString(id);
    }
    return text;
}

// ---- switching modes ----

void CPDSelect::CycleEditMode(int backwards)
{
    // Cycling is ignored without a running drag, and also when the selection belongs to another
    // view than the current one.
    if (!m_bEditDragging || (m_pSelectionView != nullptr && m_pSelectionView != m_pView)) {
        return;
    }
    const int n = OfferRowLength(m_nRow);
    if (n == 0) {
        return;
    }
    SendToView(VM_BAND_ERASE, 0, 0);
    // Steps through the row with wrap-around. In a row of four, forwards goes from 3 to 0 and
    // backwards from 0 to 3.
    auto next = [&](int c) { return backwards ? (c == 0 ? n - 1 : c - 1) : (c + 1 >= n ? 0 : c + 1); };
    auto forbidden = [&](int m) {
        const bool rotating = m == ModeOf(SelectEditMode::Rotate) || m == ModeOf(SelectEditMode::RotateCopy);
        const bool mirroring = m == ModeOf(SelectEditMode::Mirror) || m == ModeOf(SelectEditMode::MirrorCopy);
        // Cycling does not build the slide list, so Slide can be reached just when the list
        // already exists.
        return (rotating && m_summary.noRotate) || (mirroring && m_summary.noMirror) ||
               (m == ModeOf(SelectEditMode::Slide) && m_pSlideList == nullptr);
    };
    // At most one round: a row of nothing but forbidden modes stays put.
    int column = m_nColumn;
    int mode = m_nMode;
    // The search begins at the neighbour and reaches the current column last. In a row of three,
    // forwards from column 1, it tries 2, 0 and 1. If nothing is allowed, the column and mode set
    // above stay.
    for (int c = next(m_nColumn), tries = 0; tries < n; c = next(c), ++tries) {
        const int candidate = OfferModeAt(m_nRow, c);
        if (candidate >= 0 && !forbidden(candidate)) {
            column = c;
            mode = candidate;
            break;
        }
    }
    m_nColumn = column;
    m_nMode = mode;
    // A mode with several picks has to begin again at its first one, and SetupEditPreview reads
    // m_nStep, so the reset comes before it.
    m_nStep = 0;
    m_inputMode = 0;
    SetupEditPreview();
    Start();
    ShowInputBar();
    const CString prompt = GetEditModePrompt();
    if (!prompt.IsEmpty()) {
        SendToView(VM_INFO_TEXT, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(prompt)), 1);
    }
}

// ---- writing an edit to the page ----

double CPDSelect::BandAngle() const
{
    if (m_pRubberBand == nullptr) {
        return 0.0;
    }
    // The turn counts from where the drag began. A rotation of 120 with a start of 30 gives 90
    // degrees, which is returned as exactly half pi.
    return SnappedRadians(m_pRubberBand->m_dRotation - m_pRubberBand->m_dStartRotation);
}

// Makes the entities from the given list position to the end of the page's list the new selection.
// It therefore relies on new entities being appended there. Deleting the old CObList frees the
// list, not the entities it points to. A null position leaves an empty selection and returns null.
CEntity* CPDSelect::SelectAddedEntities(POSITION first, int drawEach)
{
    delete m_pSelection;
    m_pSelection = new CObList(10);
    CEntity* firstAdded = nullptr;
    if (first == nullptr || m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return nullptr;
    }
    for (POSITION pos = first; pos;) {
        auto* e = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
        // Recorded before move pens are skipped: the first added entity may be one, and the
        // caller's redraw has to start from it.
        if (firstAdded == nullptr) {
            firstAdded = e;
        }
        if (e->m_nType == ENTITY_MOVEPEN) {
            continue;
        }
        e->m_nSelect = 1;
        if (drawEach) {
            SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        }
        m_pSelection->AddTail(e);
    }
    return firstAdded;
}

// Copies the current selection afresh, so the next edit starts from the entities as they now stand
// on the page. If copying fails the list stays empty, which CopySelection takes as nothing to do.
void CPDSelect::RebuildWorkingList()
{
    EmptyWorkingList();
    if (m_pSelection == nullptr) {
        return;
    }
    CSelectPageAccess access(m_pDataContainer);
    if (CopyEntitiesWithMovePens(m_pSelection, &access, &m_workList, TRUE) < 0) {
        EmptyWorkingList();
    }
}

// Replaces the selected entities by transformed copies, selects these and makes new working copies
// of them. The base point moves along, so the next edit can continue from the new place without
// entering the mode again.
void CPDSelect::TransformSelection(const CDoublePoint& point, int mirror, const CDoubleLine* axis)
{
    if (m_pSelection == nullptr || m_pDataContainer == nullptr) {
        return;
    }
    // With the base at (10, 5) and the point at (13, 9) the offset is (3, 4).
    const CDoublePoint offset(point.x - m_ptBase.x, point.y - m_ptBase.y);
    TransformedCopyArgs args;
    args.offset = offset;
    args.origin = point;
    args.scale = m_pRubberBand != nullptr ? m_pRubberBand->m_dScale : 1.0;
    // A mirror is described by its axis, so a rotation still held by the band is left out.
    args.angle = mirror ? 0.0 : BandAngle();
    if (axis != nullptr) {
        args.axis = *axis;
    }
    args.mirror = mirror;
    args.duplicate = 1;
    args.commit = 1;
    args.noDraw = 1;

    // The stored corners of an option area travel with it. The test reads the selection, so it has
    // to run before ClearSelection below.
    if (GetSelectionCount() == 1 && GetSingleSelected() != nullptr &&
        GetSingleSelected()->m_nType == ENTITY_OPTION) {
        m_ptMovingCorner += offset;
        m_ptReference[0] += offset;
        m_ptReference[1] += offset;
    }
    if (m_bSingleText) {
        // While a linked text is dragged, the working list holds that text alone. The deletion
        // below takes the whole selection, so the list is refilled with copies of everything, and
        // onlyEntity marks the text's copy. This must happen while the selection and the original
        // still exist.
        EmptyWorkingList();
        CSelectPageAccess access(m_pDataContainer);
        args.onlyEntity =
            CopyEntitiesWithMovePensAndFind(m_pSelection, &access, &m_workList, TRUE, m_pSingleText);
    }

    SendToView(VM_DELETE_SELECTION, 1, 0x10000);
    ClearSelection();
    POSITION first = KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, &m_workList, args);

    auto* doc = m_pView != nullptr ? dynamic_cast<CLentraxDoc*>(m_pView->GetDocument()) : nullptr;
    // With several views of the page each new entity is repainted by its own message. A single
    // view needs just one redraw, starting at the first added entity. Without a document the page
    // counts as having one view.
    const int views = doc != nullptr ? doc->CountPageViews(m_pDataContainer->m_nPageNo) : 1;
    CEntity* firstAdded = SelectAddedEntities(first, views > 1);
    if (views <= 1 && firstAdded != nullptr) {
        SendToView(VM_DRAW_FROM, reinterpret_cast<WPARAM>(firstAdded), 0);
    }

    if (m_bSingleText) {
        EmptyWorkingList();
        // The original text went with the deleted selection, so m_pSingleText has to be pointed at
        // its successor. The working list again gets a copy of this text alone.
        CEntity* moved = KvCommandHost().LastTransformedEntity(m_pView);
        m_pSingleText = moved;
        CEntity* copy = moved != nullptr ? moved->Duplicate() : nullptr;
        if (copy != nullptr) {
            copy->m_nSelect = 0;
            m_workList.AddTail(copy);
        }
    } else {
        RebuildWorkingList();
    }
    // The next offset is measured from here. With the old base point it would include the move
    // just made a second time.
    m_ptBase = point;
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_ptWorld[0] = m_ptBase;
        m_pRubberBand->m_ptWorld[1] += offset;
    }
    if (m_summary.optionArea) {
        SendToView(WM_COMMAND, VC_REFRESH_OPTION_AREAS, 0);
    }
}

// Adds transformed copies and leaves the originals, the selection and the base point alone. Copy k
// is computed from the untouched working list with k times the offset, so errors do not build up
// from copy to copy: an offset of (5, 0) and three copies give shifts of 5, 10 and 15.
void CPDSelect::CopySelection(const CDoublePoint& offset, int copies, double angleStep, int mirror,
                              const CDoubleLine* axis)
{
    if (m_pDataContainer == nullptr || m_workList.IsEmpty()) {
        return;
    }
    const double baseAngle = mirror ? 0.0 : BandAngle();
    const double step = angleStep != 0.0 ? SnappedRadians(angleStep) : 0.0;
    const bool countup = m_nMode == ModeOf(SelectEditMode::CountupCopy);
    // Numbering goes on from the last value used. From 0 with a step of 2, three copies get 2, 4
    // and 6; m_nCountupValue ends at 6, so the next call begins at 8. EnterEditMode sets it back
    // to 0.
    int value = m_nCountupValue + m_nCountupStep;
    for (int k = 1; k <= copies; ++k) {
        if (countup) {
            m_nCountupValue = value;
        }
        TransformedCopyArgs args;
        args.offset = CDoublePoint(k * offset.x, k * offset.y);
        args.origin = CDoublePoint(m_ptBase.x + k * offset.x, m_ptBase.y + k * offset.y);
        args.scale = m_pRubberBand != nullptr ? m_pRubberBand->m_dScale : 1.0;
        args.angle = baseAngle + k * step;
        if (axis != nullptr) {
            args.axis = *axis;
        }
        args.mirror = mirror;
        args.duplicate = 1;
        // The copies are added uncommitted; the one VC_COMMIT after the loop closes them together.
        args.commit = 0;
        args.noDraw = 0;
        args.countupStep = countup ? value : 0;
        POSITION first = KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, &m_workList, args);
        // A failed addition ends the loop, but the copies placed so far stay and are still
        // committed.
        if (first == nullptr) {
            break;
        }
        KvCommandHost().MoveBackEntitiesToHead(m_pView, m_pDataContainer, first);
        if (countup) {
            value += m_nCountupStep;
        }
    }
    SendToView(WM_COMMAND, VC_COMMIT, 0);
    if (m_summary.optionArea) {
        SendToView(WM_COMMAND, VC_REFRESH_OPTION_AREAS, 0);
        SendToView(WM_COMMAND, VC_REPAINT_ALL, 0);
    }
}

// ---- Auto Count-up ----

void CPDSelect::AutoCountup()
{
    auto* page = reinterpret_cast<CDataContainer*>(SendToView(VM_PAGE));
    if (page == nullptr || m_pSelection == nullptr) {
        return;
    }
    if (KvCommandHost().RunAutoCountupDialog(m_pView) != IDOK) {
        return;
    }
    EmptyWorkingList();
    // The duplicates are made before the page's symbols are removed. If this fails or the
    // selection holds no symbols, the page has not been touched yet.
    if (DuplicateSymbolsToList(m_pSelection, &m_workList) < 0 || m_workList.IsEmpty()) {
        EmptyWorkingList();
        return;
    }
    SendToView(VM_REMOVE_SYMBOLS, 1, 0);
    // Sorting has to come before the attributes are filled in, so that the list is in page order
    // when the values are given out.
    SortEntitiesByPageDirection(&m_workList, &page->m_PageInfo, FALSE);
    FillSymbolAutoAttributes(&m_workList, page->m_nPageNo, page->m_PageInfo, TRUE);
    for (POSITION pos = m_workList.GetHeadPosition(); pos;) {
        auto* symbol = static_cast<CSymbol*>(m_workList.GetNext(pos));
        SendToView(VM_RECONNECT_SYMBOL, reinterpret_cast<WPARAM>(symbol), 0);
        SendToView(VM_SYMBOL_CONNECT_POINTS, reinterpret_cast<WPARAM>(&symbol->m_ConnectList), 0);
        symbol->m_nSelect = 1;
        SendToView(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(symbol), 0);
    }
    SendToView(WM_COMMAND, VC_COMMIT, 0);
    // The page owns the symbols now.
    while (!m_workList.IsEmpty()) {
        // Moves the pointers over in their order instead of copying the symbols. If they stayed in
        // the working list, the next EmptyWorkingList would meet entities that belong to the page.
        m_pSelection->AddTail(m_workList.RemoveHead());
    }
}
