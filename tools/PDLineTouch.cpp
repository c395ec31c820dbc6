/*
 * Draws a segment between two inputs, each a free point or a pick on a circle or arc, and makes it
 * tangent where a circle was picked. PickCircle sorts the inputs, and the first circle's centre
 * and radius wait in members until the second point arrives. OnPoint then handles the four
 * combinations and sends the result. The clicks are passed on together with the circles, because
 * they select among the possible tangents.
 */
#include "tools/PDLineTouch.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/EntityKind.h"
#include "platform/core/ObList.h"
#include "tools/ToolSupport.h"
#include "uitools/DoubleLine.h"

using namespace kvtools;

namespace {
constexpr unsigned kTouchPickMask = 6; // circles and arcs
}

void CPDLineTouch::Start()
{
    ShowToolPrompt(*this, 24094, m_nPoints + 1);
}

UINT CPDLineTouch::NameId() const { return 24095; }

int CPDLineTouch::GetSnapFilter()
{
    return static_cast<int>(kTouchPickMask);
}

// Returns null and leaves centre and radius untouched when nothing suitable is near. An arc is
// reduced to its full circle, so its start and end play no part in the result.
CEntity* CPDLineTouch::PickCircle(CDoublePoint& centre, double& radius)
{
    CEntity* e = FindNearestInPickRect(kTouchPickMask, 0);
    if (e == nullptr) {
        return nullptr;
    }
    if (e->m_nType == ENTITY_ARC) {
        auto* arc = static_cast<CArc*>(e);
        centre = arc->m_ptCenter;
        radius = arc->m_dRadius;
    } else if (e->m_nType == ENTITY_CIRCLE) {
        auto* circle = static_cast<CCircle*>(e);
        centre = circle->m_ptCenter;
        radius = circle->m_dRadius;
    } else {
        return nullptr;
    }
    SendToToolView(*this, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    SendToToolView(*this, VM_INFO_TEXT, e->m_nType == ENTITY_ARC ? 24140 : 24141, 0);
    return e;
}

void CPDLineTouch::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        CDoublePoint centre;
        double radius = 0.0;
        CEntity* e = PickCircle(centre, radius);
        m_points[0] = *point;
        m_nPoints = 1;
        // A miss is no error: the click then counts as a free point and gets a plain band.
        if (e != nullptr) {
            m_bFirstIsCircle = 1;
            m_firstCenter = centre;
            m_firstRadius = radius;
            auto* list = new CObList(10);
            AddSelectionList(list);
            AddToSelection(e);
            SendToToolView(*this, VM_BAND_CREATE, 8, reinterpret_cast<LPARAM>(m_points));
            if (m_pRubberBand != nullptr) {
                m_pRubberBand->m_ptRefCenter[0] = centre;
                m_pRubberBand->m_dRefRadius[0] = radius;
            }
        } else {
            m_bFirstIsCircle = 0;
            SendToToolView(*this, VM_BAND_CREATE, 0, reinterpret_cast<LPARAM>(m_points));
        }
    } else {
        if (m_bFirstIsCircle) {
            // A circle has no common tangent with itself, so picking the first one again is
            // refused and the first input kept. The search bypasses PickCircle, so that a refused
            // pick is not flashed or announced.
            CEntity* again = FindNearestInPickRect(kTouchPickMask, 0);
            if (again != nullptr && again == GetSelectedAt(0)) {
                Warn(*this, 24143);
                return;
            }
        }
        CDoublePoint centre2;
        double radius2 = 0.0;
        const bool secondIsCircle = PickCircle(centre2, radius2) != nullptr;
        // The step ends here whatever the tangent gives; if none is found, the tool warns and
        // begins again with a first point.
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        ClearSelection();
        const CDoublePoint p1 = m_points[0];
        const CDoublePoint p2 = *point;
        // Two free points use this segment as it is. The tangent cases start from an empty line
        // instead, so that a failed construction can be told by its equal ends.
        CDoubleLine segment(p1, p2);
        if (m_bFirstIsCircle && secondIsCircle) {
            segment = CDoubleLine();
            segment.Create2CircleTangent(m_firstCenter, m_firstRadius, p1, centre2, radius2, p2);
        } else if (m_bFirstIsCircle) {
            segment = CDoubleLine();
            // The free point comes first in the call whichever input it was, followed by the
            // circle and the click on it.
            segment.CreateTangent(p2, m_firstCenter, m_firstRadius, p1);
        } else if (secondIsCircle) {
            segment = CDoubleLine();
            segment.CreateTangent(p1, centre2, radius2, p2);
        }
        // No tangent leaves both ends where they were: nothing to draw.
        if (segment.m_ptStart.IsSame(segment.m_ptEnd, kToolSamePoint)) {
            Warn(*this, IDS_TOOL_SAME_POINT);
        } else {
            SendSegment(*this, segment.m_ptStart, segment.m_ptEnd, false);
            ElementDone(*this);
        }
    }
    Start();
    ShowInputBar();
}

int CPDLineTouch::Back()
{
    // At most one point is ever pending, since the second one completes the cycle, so one call
    // undoes everything.
    if (m_nPoints == 0) {
        return 0;
    }
    m_nPoints = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    ClearSelection();
    Start();
    return 1;
}

int CPDLineTouch::Cancel()
{
    // The qualified call runs this class's Back even where a derived class overrides it.
    return CPDLineTouch::Back();
}
