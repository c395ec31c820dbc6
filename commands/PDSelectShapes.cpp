// The select command's shape edits: line segments (corner point, expansion,
// middle point), circles and arcs (radius, ellipse, arc, central angle,
// arc corner, route), connect lines, OR branches, leaders, option areas and
// the frames of framed texts and balloons. Each work changes the page as
// one undo step and answers 0 when it refused the point.

#include "commands/PDSelect.h"

#include <cmath>

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "commands/SelectMessages.h"
#include "common/FrameTextLayout.h"
#include "common/GeometryHelpers.h"
#include "common/TangentCircles.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"

namespace selectshapes {

// One absolute tolerance for page coordinates and for angles in radians.
constexpr double kShapeSameTolerance = 1e-10;
constexpr double kShapePi = 3.14159265358979323846;

bool ShapeSame(double a, double b) { return std::fabs(a - b) <= kShapeSameTolerance; }
bool ShapeSamePoint(const CDoublePoint& a, const CDoublePoint& b) { return ShapeSame(a.x, b.x) && ShapeSame(a.y, b.y); }

// A line holds just its end point, so the start of a segment is the point of the entity before it,
// be that a pen move or another line.
bool ShapeIsStart(const CEntity* e) { return e->m_nType == ENTITY_MOVEPEN || e->m_nType == ENTITY_LINE; }

// Other entity types are left as they are.
void ShapeSetPoint(CEntity* e, const CDoublePoint& p)
{
    if (e->m_nType == ENTITY_LINE) {
        static_cast<CLine*>(e)->m_Point = p;
    } else if (e->m_nType == ENTITY_MOVEPEN) {
        static_cast<CMovePen*>(e)->m_Point = p;
    }
}

// The working copy a mode that reshapes one entity edits: the working
// list's only entity, null when it holds another number of them.
CEntity* ShapeWorkingCopy(const CPDSelect& select)
{
    // Asking for the second entity first tells whether there is more than one; an empty list gives
    // null through the first.
    return select.GetWorkingEntity(1) == nullptr ? select.GetWorkingEntity(0) : nullptr;
}

// The position of the line entity that ends the segment S -> E, the
// segment's start being the entity right before it (a start entity or the
// previous line of a polyline); null when the list has no such segment.
POSITION ShapeFindSegment(CObList& list, const CDoublePoint& s, const CDoublePoint& e, POSITION from = nullptr)
{
    CEntity* previous = nullptr;
    // Any entity that is neither pen move nor line breaks the chain. With a pen move to (0, 0) and
    // lines to (10, 0) and (10, 10), the segment (10, 0) to (10, 10) is found at the second line.
    // The direction counts, and the entity at from can serve as a start but never match itself,
    // having no predecessor in the walk.
    for (POSITION pos = from != nullptr ? from : list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        auto* entity = static_cast<CEntity*>(list.GetNext(pos));
        if (entity->m_nType == ENTITY_LINE && previous != nullptr && ShapeSamePoint(previous->GetFirstPoint(), s) &&
            ShapeSamePoint(entity->GetFirstPoint(), e)) {
            return here;
        }
        previous = ShapeIsStart(entity) ? entity : nullptr;
    }
    return nullptr;
}

// The frame after a handle (grip 14-21) moved to p.
CDoubleRect ShapeMoveHandle(CDoubleRect r, int grip, const CDoublePoint& p)
{
    // Codes 14 to 17 are corners and move two edges, 18 to 21 move one. The result can have x1
    // above x2, so the caller has to normalise it.
    switch (grip) {
    case 14: r.x1 = p.x; r.y2 = p.y; break;
    case 15: r.x2 = p.x; r.y2 = p.y; break;
    case 16: r.x2 = p.x; r.y1 = p.y; break;
    case 17: r.x1 = p.x; r.y1 = p.y; break;
    case 18: r.y2 = p.y; break;
    case 19: r.x2 = p.x; break;
    case 20: r.y1 = p.y; break;
    case 21: r.x1 = p.x; break;
    default: break;
    }
    return r;
}

}   // namespace selectshapes

using namespace selectshapes;

// Three answers are possible: 1 for a finished edit, 0 for a refused point, and -1 when the mode
// is not a shape edit and the caller must look elsewhere. Only the circle edit is given the CTRL
// state.
int CPDSelect::RunShapeEditWork(int mode, const CDoublePoint& point, int ctrl)
{
    switch (static_cast<SelectEditMode>(mode)) {
    case SelectEditMode::LineCornerPoint:
    case SelectEditMode::LineExpansion:
    case SelectEditMode::MiddlePointAddition:
        return EditLineSegment(mode, point);
    case SelectEditMode::RadiusChange:
    case SelectEditMode::EllipseIzing:
        return EditCircleRadius(mode, point, ctrl);
    case SelectEditMode::ArcIzing:
        return ArcIzeSelection(point);
    case SelectEditMode::CentralAngleChange:
    case SelectEditMode::ArcCornerPoint:
    case SelectEditMode::RouteChange:
        return EditArcShape(mode, point);
    case SelectEditMode::ConnectLineCornerPoint:
        return EditConnectLineEnd(point);
    case SelectEditMode::OrCornerPoint:
        return EditOrVertex(point);
    case SelectEditMode::LeaderCornerPoint:
        return EditLeaderPoint(point);
    case SelectEditMode::LeaderAlignment:
        return AlignLeaders(point);
    case SelectEditMode::OptionAreaSizeChange:
        return ResizeOptionArea(point);
    case SelectEditMode::BorderRegionChange:
    case SelectEditMode::BalloonResize:
        return ResizeFrame(mode, point);
    default:
        return -1;
    }
}

// Removes the selection from the page (kept in the pending undo step) and
// adds the working list back unchanged; answers where the copies begin.
POSITION CPDSelect::ReplaceSelectionByWorkingList(LPARAM removal, int noDraw)
{
    // The originals leave the page before the copies are added, and the selection is cleared in
    // between because it refers to the removed entities. The working list must already hold the
    // new shape when this is called.
    SendToView(VM_DELETE_SELECTION, 1, removal);
    ClearSelection();
    TransformedCopyArgs args;
    args.duplicate = 1;
    args.commit = 1;
    args.noDraw = noDraw;
    return KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, &m_workList, args);
}

// Prepares the next click on the same shape: the new entities are selected first, as the working
// list is then rebuilt from the selection, and base point and band start move to the given point.
void CPDSelect::FinishShapeWrite(POSITION first, const CDoublePoint& base)
{
    SelectAddedEntities(first, 0);
    RebuildWorkingList();
    m_ptBase = base;
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_ptWorld[0] = m_ptBase;
    }
}

// ---------------------------------------------------------------------------
// Line segments

int CPDSelect::EditLineSegment(int mode, const CDoublePoint& point)
{
    if (m_workList.IsEmpty() || m_pGripEntity == nullptr || m_pGripEntity->m_nType != ENTITY_LINE ||
        m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return 0;
    }
    // The grabbed line knows just its end; the start S comes from the entity before it on the
    // page.
    CEntity* start = m_pDataContainer->GetPrevEntity(m_pGripEntity);
    if (start == nullptr) {
        return 0;
    }
    const CDoublePoint s = start->GetFirstPoint();
    const CDoublePoint e = m_pGripEntity->GetFirstPoint();
    // The copy of the grabbed segment must be found among the copies, or
    // the edit would re-add the selection unchanged as an empty step.
    const POSITION inList = ShapeFindSegment(m_workList, s, e);
    if (inList == nullptr) {
        SendToView(VM_WARNING_TEXT, IDS_SEL_NO_EFFECT_POINT, 0);
        return 0;
    }
    const bool middle = mode == static_cast<int>(SelectEditMode::MiddlePointAddition);
    CDoublePoint target = point;
    if (mode == static_cast<int>(SelectEditMode::LineExpansion)) {
        // The foot of the perpendicular keeps the segment's direction.
        const double dx = e.x - s.x;
        const double dy = e.y - s.y;
        const double len2 = dx * dx + dy * dy;
        // A segment without length has no direction to keep, and the division below would be by
        // zero.
        if (len2 <= 0.0) {
            return 0;
        }
        // The factor is not limited to 0..1, so the segment can grow past either end as well as
        // shrink. S (0, 0), E (10, 0) and a click at (13, 4) give t = 1.3 and the target (13, 0).
        const double t = ((point.x - s.x) * dx + (point.y - s.y) * dy) / len2;
        target = CDoublePoint(s.x + t * dx, s.y + t * dy);
    }
    if (middle) {
        // S -> P, a start entity at P, then P -> E.
        auto* line = static_cast<CEntity*>(m_workList.GetAt(inList));
        // Steps back to the start's copy, which serves as the model for the new start entity at P;
        // a fresh pen move is used if there is none.
        POSITION before = inList;
        m_workList.GetPrev(before);
        auto* startCopy = before != nullptr ? static_cast<CEntity*>(m_workList.GetAt(before)) : nullptr;
        // Duplicating the line gives the first half the attributes of the original, while the line
        // itself becomes the second half and keeps its end point E.
        CEntity* toP = line->Duplicate();
        CEntity* pen = startCopy != nullptr ? startCopy->Duplicate() : new CMovePen;
        const WORD group = line->m_nGroup == 3 ? 2 : line->m_nGroup;
        ShapeSetPoint(toP, point);
        ShapeSetPoint(pen, point);
        toP->m_nGroup = group;
        pen->m_nGroup = group;
        toP->m_nSelect = 0;
        pen->m_nSelect = 0;
        // Both are inserted before the old line, in this order, so the list reads start, line to
        // P, start at P, line to E.
        m_workList.InsertBefore(inList, toP);
        m_workList.InsertBefore(inList, pen);
    }

    SendToView(VM_DELETE_SELECTION, 1, 0x10000);
    ClearSelection();
    TransformedCopyArgs args;
    args.duplicate = 1;
    args.commit = 1;
    // With a middle point the copies are already in their final shape and may be drawn at once. In
    // the other two modes an end still moves in the loop below, so drawing waits for the repaint
    // message there.
    args.noDraw = middle ? 0 : 1;
    const POSITION first = KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, &m_workList, args);

    delete m_pSelection;
    m_pSelection = new CObList(10);
    // The search begins at the first added copy, so an equal segment further up the page cannot be
    // taken by mistake. A middle point was already worked into the list and needs no match.
    const POSITION match = middle || first == nullptr ? nullptr : ShapeFindSegment(*m_pDataContainer->m_pList, s, e, first);
    for (POSITION pos = first; pos;) {
        const POSITION here = pos;
        auto* entity = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
        if (here == match) {
            CEntity* startOfCopy = m_pDataContainer->GetPrevEntity(entity);
            // The base point tells which end was grabbed: if it lies on E, the line's own point
            // moves, otherwise the point of the entity before it, which also shifts the end of a
            // previous polyline segment.
            if (ShapeSamePoint(m_ptBase, e) || startOfCopy == nullptr) {
                ShapeSetPoint(entity, target);
            } else {
                ShapeSetPoint(startOfCopy, target);
            }
            if (startOfCopy != nullptr) {
                // Done after the move, so that it gets both entities of the segment in their new
                // position.
                AssignLineNumber(startOfCopy, entity);
            }
            // Further CTRL clicks edit the same segment.
            m_pGripEntity = entity;
        }
        // Pen moves belong to their lines and do not enter the selection themselves.
        if (entity->m_nType == ENTITY_MOVEPEN) {
            continue;
        }
        entity->m_nSelect = 1;
        SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(entity), 0);
        m_pSelection->AddTail(entity);
    }
    RebuildWorkingList();
    m_ptBase = point;
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_ptWorld[0] = m_ptBase;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Circles and arcs

int CPDSelect::EditCircleRadius(int mode, const CDoublePoint& point, int ctrl)
{
    CEntity* only = ShapeWorkingCopy(*this);
    if (only == nullptr || (only->m_nType != ENTITY_CIRCLE && only->m_nType != ENTITY_ARC) || only->IsOval()) {
        return 0;
    }
    const double d = std::hypot(point.x - m_ptCentre.x, point.y - m_ptCentre.y);
    const bool ellipse = mode == static_cast<int>(SelectEditMode::EllipseIzing);
    // A click on the centre gives the ellipse neither a direction nor a second radius.
    if (ellipse && d == 0.0) {
        return 0;
    }
    // Without CTRL the changed shape replaces the original; with CTRL the original stays and the
    // changed one is added beside it.
    if (!ctrl) {
        SendToView(VM_DELETE_SELECTION, 1, 0);
        ClearSelection();
    }
    // Circle and arc hold these values in separate members of their own, and the pointers let one
    // piece of code below write to either.
    double* r1 = nullptr;
    double* r2 = nullptr;
    double* inclination = nullptr;
    if (only->m_nType == ENTITY_CIRCLE) {
        auto* c = static_cast<CCircle*>(only);
        r1 = &c->m_dRadius;
        r2 = &c->m_dRadius2;
        inclination = &c->m_dAngle;
    } else {
        auto* a = static_cast<CArc*>(only);
        r1 = &a->m_dRadius;
        r2 = &a->m_dRadius2;
        inclination = &a->m_dAngle;
    }
    if (ellipse) {
        // The first radius stays and the clicked distance becomes the second. With a first radius
        // of 10, a click 15 away at angle 0 gives an inclination of 90 degrees, and a click 6 away
        // gives 0.
        const double a = m_ptCentre.Rad(point);
        *r2 = d;
        *inclination = NormalizeRadians(d > *r1 ? a + kShapePi / 2.0 : a);
    } else {
        *r1 = d;
        *r2 = d;
    }
    TransformedCopyArgs args;
    args.duplicate = 1;
    args.commit = 1;
    args.noDraw = 0;
    // The working entity was changed in place above, so the list already carries the new radii.
    KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, &m_workList, args);
    return 1;
}

int CPDSelect::ArcIzeSelection(const CDoublePoint& point)
{
    CEntity* only = ShapeWorkingCopy(*this);
    if (only == nullptr || (only->m_nType != ENTITY_CIRCLE && only->m_nType != ENTITY_ARC) || only->IsOval()) {
        return 0;
    }
    const double a1 = m_ptCentre.Rad(m_stepPoints[0]);
    const double a2 = m_ptCentre.Rad(point);
    // The arc runs from the first clicked point to the second with growing angle, so the order of
    // the clicks chooses which part remains: from 350 to 20 degrees the sweep is 30, not -330.
    const double sweep = NormalizeRadians(a2 - a1);
    // Nothing or a full turn would not be an arc, and a point on the centre has no angle. These
    // tests come before the deletion, so a refused click leaves the page untouched.
    if (std::fabs(sweep) < kShapeSameTolerance || std::fabs(sweep - 2.0 * kShapePi) < kShapeSameTolerance ||
        ShapeSamePoint(point, m_ptCentre) || ShapeSamePoint(m_stepPoints[0], m_ptCentre)) {
        return 0;
    }
    SendToView(VM_DELETE_SELECTION, 1, 0);
    ClearSelection();
    if (only->m_nType == ENTITY_CIRCLE) {
        auto* c = static_cast<CCircle*>(only);
        // A circle has no start and sweep angle, so a new arc takes over its attributes and
        // geometry and adds the two angles.
        auto* arc = new CArc;
        arc->SetCommonParameter(c);
        arc->m_ptCenter = c->m_ptCenter;
        arc->m_dRadius = c->m_dRadius;
        arc->m_dRadius2 = c->m_dRadius2;
        arc->m_dAngle = c->m_dAngle;
        arc->m_nAux = c->m_nAux;
        arc->m_dStartAngle = a1;
        arc->m_dSweepAngle = sweep;
        arc->m_nSelect = 0;
        const POSITION at = m_workList.Find(only);
        // The arc takes the circle's place in the list before the circle is deleted, so the list
        // never holds a freed entity.
        m_workList.SetAt(at, arc);
        delete only;
    } else {
        auto* a = static_cast<CArc*>(only);
        a->m_dStartAngle = a1;
        a->m_dSweepAngle = sweep;
    }
    TransformedCopyArgs args;
    args.duplicate = 1;
    args.commit = 1;
    const POSITION first = KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, &m_workList, args);
    SelectAddedEntities(first, 1);
    // The working entity is finished with, and step 0 makes the next click a first point again.
    EmptyWorkingList();
    m_nStep = 0;
    return 1;
}

int CPDSelect::EditArcShape(int mode, const CDoublePoint& point)
{
    CEntity* only = ShapeWorkingCopy(*this);
    if (only == nullptr || only->m_nType != ENTITY_ARC || only->IsOval()) {
        return 0;
    }
    // Changing the central angle keeps these two values; the other two modes have them replaced by
    // the arc through three points.
    CDoublePoint centre = m_ptCentre;
    double radius = m_dRadius;
    double start = 0.0;
    double sweep = 0.0;
    if (mode == static_cast<int>(SelectEditMode::CentralAngleChange)) {
        if (ShapeSamePoint(point, m_ptCentre)) {
            return 0;
        }
        double a = m_ptCentre.Rad(m_ptFixedEnd);
        double b = m_ptCentre.Rad(point);
        if (std::fabs(NormalizeRadians(b - a)) < kShapeSameTolerance ||
            std::fabs(NormalizeRadians(b - a) - 2.0 * kShapePi) < kShapeSameTolerance) {
            return 0;
        }
        // The sweep is counted from a to b. When the fixed end is the arc's end and not its start,
        // the two change places: fixed end at 90 degrees and a click at 30 give start 30 and sweep
        // 60.
        if (m_bEndsSwapped) {
            std::swap(a, b);
        }
        start = a;
        sweep = NormalizeRadians(b - a);
    } else {
        const bool corner = mode == static_cast<int>(SelectEditMode::ArcCornerPoint);
        // A corner edit keeps the middle point and moves the third one, whereas a route change
        // keeps both ends and bends the arc through the click. The fixed end is the first point in
        // both.
        const CDoublePoint& second = corner ? m_ptMiddle : point;
        const CDoublePoint& third = corner ? point : m_ptMovingEnd;
        // If no arc can be drawn through the three points, the edit ends here with the page
        // unchanged.
        if (!CalcArcFrom3Points(m_ptFixedEnd, second, third, centre, radius, start, sweep)) {
            return 0;
        }
    }
    // This copy goes to the page itself, and the selection below points at the same entity. The
    // working list keeps its own one, which can therefore be emptied without harm to the page.
    auto* copy = static_cast<CArc*>(only->Duplicate());
    SendToView(VM_DELETE_SELECTION, 1, 0);
    ClearSelection();
    copy->m_ptCenter = centre;
    copy->m_dRadius = radius;
    copy->m_dRadius2 = radius;
    copy->m_dStartAngle = start;
    copy->m_dSweepAngle = sweep;
    copy->m_nSelect = 0;
    SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(copy), 0);
    // The copy was added unselected; it is marked now and repainted so that the page shows it as
    // selected.
    copy->m_nSelect = 1;
    SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(copy), 0);
    delete m_pSelection;
    m_pSelection = new CObList(10);
    m_pSelection->AddTail(copy);
    EmptyWorkingList();
    return 1;
}

// ---------------------------------------------------------------------------
// Connect lines, OR branches, leaders

int CPDSelect::EditConnectLineEnd(const CDoublePoint& point)
{
    CEntity* only = ShapeWorkingCopy(*this);
    if (only == nullptr || only->m_nType != ENTITY_ELECLINE) {
        return 0;
    }
    auto* line = static_cast<CElecLine*>(only);
    // The ends come from the remembered line, not from the working entity, and are written to the
    // latter once the point is accepted.
    CDoublePoint s = m_connectLineCopy.m_ptStart;
    CDoublePoint e = m_connectLineCopy.m_ptEnd;
    // References, so that writing to moved changes s or e directly, whichever end was grabbed.
    CDoublePoint& moved = m_nConnectLineEnd == 0 ? s : e;
    const CDoublePoint& other = m_nConnectLineEnd == 0 ? e : s;
    // The line stays horizontal or vertical: only the one coordinate moves.
    if (m_connectLineCopy.m_bHorizontal) {
        // Equal coordinates would leave a line without length. For a line from (0, 5) to (20, 5),
        // moving the second end to (30, 9) gives (30, 5), but moving it to x = 0 is refused.
        if (ShapeSame(point.x, other.x)) {
            SendToView(VM_WARNING_TEXT, IDS_SEL_NO_EFFECT_POINT, 0);
            return 0;
        }
        moved.x = point.x;
    } else {
        if (ShapeSame(point.y, other.y)) {
            SendToView(VM_WARNING_TEXT, IDS_SEL_NO_EFFECT_POINT, 0);
            return 0;
        }
        moved.y = point.y;
    }
    line->m_ptStart = s;
    line->m_ptEnd = e;
    SendToView(VM_DELETE_SELECTION, 1, 0);
    ClearSelection();
    TransformedCopyArgs args;
    args.origin = point;
    args.duplicate = 1;
    args.commit = 1;
    const POSITION first = KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, &m_workList, args);
    FinishShapeWrite(first, point);
    return 1;
}

int CPDSelect::EditOrVertex(const CDoublePoint& point)
{
    CEntity* only = ShapeWorkingCopy(*this);
    if (only == nullptr || only->m_nType != ENTITY_OR) {
        return 0;
    }
    auto* orCopy = static_cast<COR*>(only);
    const int n = orCopy->m_nCount;
    const int i = m_nOrVertex;
    // The rules below are written for branches of three or four vertices; the index test guards
    // the array access.
    if ((n != 3 && n != 4) || i < 0 || i >= n) {
        return 0;
    }
    CDoublePoint* q = orCopy->m_Points;
    // Without a rubber band the branch is treated as the other orientation.
    const bool h = m_pRubberBand != nullptr && m_pRubberBand->m_nOROrientation == 1;
    const CDoublePoint& p = point;
    // The neighbour to change: which one, and whether it takes P's y (else x).
    struct Follow {
        int vertex;
        bool takesY;
    };
    Follow follow[2] = {{-1, false}, {-1, false}};
    bool refused = false;
    const bool inner = (n == 3 && i == 1) || (n == 4 && (i == 1 || i == 2));
    if (inner && i == 1) {
        // Both legs at the corner must stay parallel to the axes, so each neighbour takes one
        // coordinate of P. From (0, 0), (10, 0), (10, 8) with P (12, 3) come (0, 3), (12, 3), (12,
        // 8). P is refused where one of these legs would lose its length.
        if (h) {
            follow[0] = {0, true};
            follow[1] = {2, false};
            refused = ShapeSame(p.y, q[2].y) || ShapeSame(p.x, q[0].x);
        } else {
            follow[0] = {0, false};
            follow[1] = {2, true};
            refused = ShapeSame(p.y, q[0].y) || ShapeSame(p.x, q[2].x);
        }
    } else if (inner) {   // vertex 2 of four
        // The legs alternate, so at vertex 2 the coordinates are exchanged compared with vertex 1.
        if (h) {
            follow[0] = {1, false};
            follow[1] = {3, true};
            refused = ShapeSame(p.y, q[1].y) || ShapeSame(p.x, q[3].x);
        } else {
            follow[0] = {1, true};
            follow[1] = {3, false};
            refused = ShapeSame(p.y, q[3].y) || ShapeSame(p.x, q[1].x);
        }
    } else {
        // An end vertex has one neighbour, and the orientation here speaks of the leg between
        // them. The comparison with the other end protects the next leg: with (0, 0), (10, 0),
        // (10, 8), moving vertex 0 to (4, 8) would push vertex 1 onto vertex 2.
        const int neighbour = i == 0 ? 1 : n - 2;
        const int otherEnd = i == 0 ? n - 1 : 0;
        if (h) {
            follow[0] = {neighbour, true};
            refused = ShapeSame(p.x, q[neighbour].x) || ShapeSame(p.y, q[otherEnd].y);
        } else {
            follow[0] = {neighbour, false};
            refused = ShapeSame(p.y, q[neighbour].y) || ShapeSame(p.x, q[otherEnd].x);
        }
    }
    if (refused) {
        SendToView(VM_WARNING_TEXT, IDS_SEL_NO_EFFECT_POINT, 0);
        return 0;
    }
    // Written after the tests, which need the old coordinates. Unused slots still hold vertex -1
    // and are passed over.
    for (const Follow& f : follow) {
        if (f.vertex >= 0) {
            (f.takesY ? q[f.vertex].y : q[f.vertex].x) = f.takesY ? p.y : p.x;
        }
    }
    q[i] = p;
    const POSITION first = ReplaceSelectionByWorkingList(0, 0);
    FinishShapeWrite(first, point);
    return 1;
}

int CPDSelect::EditLeaderPoint(const CDoublePoint& clicked)
{
    CEntity* only = ShapeWorkingCopy(*this);
    CRubberBand* band = m_pRubberBand;
    // The band says what is being moved: 1 is the leader's start, 2 one of its vertices. Without a
    // band this is unknown and the point is refused.
    if (only == nullptr || only->m_nType != ENTITY_ARROW || band == nullptr ||
        (band->m_nArrowEdit != 1 && band->m_nArrowEdit != 2)) {
        return 0;
    }
    auto* leader = static_cast<CArrow*>(only);
    const int k = band->m_nArrowVertex;
    // The vertex index is needed in the second case alone, so it is checked just there, before
    // anything leaves the page.
    if (band->m_nArrowEdit == 2 && (leader->m_pPoints == nullptr || k < 0 || k >= leader->m_nCount)) {
        return 0;
    }
    SendToView(VM_DELETE_SELECTION, 1, 0);
    ClearSelection();
    CDoublePoint p = clicked;
    if (band->m_bOrtho) {
        const CDoublePoint& anchor = band->m_ptWorld[0];
        // The larger movement wins, and a tie goes to the vertical: from an anchor at (0, 0), a
        // click at (3, 7) becomes (0, 7).
        if (std::fabs(anchor.y - p.y) >= std::fabs(anchor.x - p.x)) {
            p.x = anchor.x;
        } else {
            p.y = anchor.y;
        }
    }
    if (band->m_nArrowEdit == 1) {
        leader->m_ptStart = p;
    } else {
        // The shift has to be taken before the vertex is overwritten, as the text is moved by it
        // afterwards.
        const CDoublePoint d = p - leader->m_pPoints[k];
        leader->m_pPoints[k] = p;
        if (k == leader->m_nCount - 1) {
            leader->m_Text.m_ptOrigin += d;   // the text follows its vertex
        }
    }
    TransformedCopyArgs args;
    args.duplicate = 1;
    args.commit = 1;
    const POSITION first = KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, &m_workList, args);
    // Hands on the adjusted point, not the clicked one, so the next ortho step starts from where
    // the leader really is.
    FinishShapeWrite(first, p);
    return 1;
}

int CPDSelect::AlignLeaders(const CDoublePoint& point)
{
    if (m_workList.IsEmpty() || m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return 0;
    }
    // With ortho on, the last vertices are brought to a common y and keep their x; otherwise they
    // get a common x.
    const bool keepX = m_pRubberBand != nullptr && m_pRubberBand->m_bOrtho;
    // The copies are added without drawing, because their vertices change in the loop and are
    // painted there in the final position.
    const POSITION first = ReplaceSelectionByWorkingList(0x10000, 1);
    delete m_pSelection;
    m_pSelection = new CObList(10);
    for (POSITION pos = first; pos;) {
        auto* e = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
        if (e->m_nType == ENTITY_ARROW) {
            auto* leader = static_cast<CArrow*>(e);
            if (leader->m_nCount >= 1 && leader->m_pPoints != nullptr) {
                CDoublePoint& last = leader->m_pPoints[leader->m_nCount - 1];
                // For a last vertex at (40, 10) and a click at (60, 25), the vertex goes to (60,
                // 10), or to (40, 25) with ortho.
                const CDoublePoint to = keepX ? CDoublePoint(last.x, point.y) : CDoublePoint(point.x, last.y);
                // The text moves by the same amount as the vertex. This must precede the
                // assignment, since last refers to the vertex itself and the difference would
                // become zero.
                leader->m_Text.m_ptOrigin += to - last;
                last = to;
            }
        }
        if (e->m_nType == ENTITY_MOVEPEN) {
            continue;
        }
        // Entities other than leaders come through unchanged but are selected again too, so the
        // selection holds what it did before.
        e->m_nSelect = 1;
        SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        m_pSelection->AddTail(e);
    }
    RebuildWorkingList();
    m_ptBase = point;
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_ptWorld[0] = m_ptBase;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Option areas, framed texts, balloons

int CPDSelect::ResizeOptionArea(const CDoublePoint& point)
{
    CEntity* only = ShapeWorkingCopy(*this);
    if (only == nullptr || only->m_nType != ENTITY_OPTION) {
        return 0;
    }
    auto* area = static_cast<COption*>(only);
    CDoubleRect r = area->m_rcArea;
    // The corner numbers below depend on x1, y1 being the smaller coordinates: 0 and 3 lie on x1,
    // 0 and 1 on y1. The opposite corner stays where it is.
    r.NormalizeRect();
    const CDoublePoint corners[4] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    int corner = -1;
    for (int i = 0; i < 4 && corner < 0; ++i) {
        if (ShapeSamePoint(m_ptMovingCorner, corners[i])) {
            corner = i;
        }
    }
    // If the remembered corner fits none of the four, it is unclear which one to move, and the
    // point is refused.
    if (corner < 0) {
        return 0;
    }
    (corner == 0 || corner == 3 ? r.x1 : r.x2) = point.x;
    (corner == 0 || corner == 1 ? r.y1 : r.y2) = point.y;
    area->m_rcArea = r;
    const POSITION first = ReplaceSelectionByWorkingList(0, 0);
    SelectAddedEntities(first, 0);
    RebuildWorkingList();
    // The clicked point is now a corner of the new area, so the next click finds it again in the
    // comparison above.
    m_ptMovingCorner = point;
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_ptWorld[1] = point;
    }
    // Sent last, when the page and the working list both hold the new area.
    SendToView(WM_COMMAND, VC_REFRESH_OPTION_AREAS, 0);
    return 1;
}

int CPDSelect::ResizeFrame(int mode, const CDoublePoint& point)
{
    CEntity* only = ShapeWorkingCopy(*this);
    const bool balloon = mode == static_cast<int>(SelectEditMode::BalloonResize);
    if (only == nullptr || m_nGripCode < 14 || m_nGripCode > 21) {
        return 0;
    }
    // The type test decides which cast is valid below; a text must also have area kind 1, as the
    // other kinds have no frame to resize here.
    if (balloon ? only->m_nType != ENTITY_FLOW
                : (only->m_nType != ENTITY_TEXT || static_cast<CText*>(only)->m_nAreaKind != 1)) {
        return 0;
    }
    // The handle is moved on a copy of the frame, so a refusal leaves the working entity as it
    // was.
    CDoubleRect frame = balloon ? static_cast<CFlow*>(only)->m_rcFrame : static_cast<CText*>(only)->m_rcArea;
    frame = ShapeMoveHandle(frame, m_nGripCode, point);
    // A frame without width or height is refused. This test holds for both edges, whichever the
    // handle moved.
    if (ShapeSame(frame.x1, frame.x2) || ShapeSame(frame.y1, frame.y2)) {
        return 0;
    }
    // Balloons are normalised as framed texts are: a frame dragged past its
    // opposite edge would otherwise keep x1 > x2, and its handles, which sit
    // on the normalised frame, would then move the opposite edge.
    frame.NormalizeRect();
    if (balloon) {
        auto* flow = static_cast<CFlow*>(only);
        flow->m_rcFrame = frame;
        // The text is laid out inside the frame, so this has to follow the new frame and come
        // before the copy goes to the page.
        flow->RecalcTextLauout();
    } else {
        auto* text = static_cast<CText*>(only);
        text->m_rcArea = frame;
        LayoutAreaText(*text);
    }
    const POSITION first = ReplaceSelectionByWorkingList(0, 0);
    SelectAddedEntities(first, 0);
    RebuildWorkingList();
    m_ptMovingCorner = point;
    // The band's second point follows for framed texts only; for balloons it is left alone.
    if (m_pRubberBand != nullptr && !balloon) {
        m_pRubberBand->m_ptWorld[1] = point;
    }
    return 1;
}
