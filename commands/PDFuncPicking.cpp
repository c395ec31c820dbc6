// The routines of CPDFunc that look at the page's elements near the
// snapped point: picking a line, snapping to crossings and to virtual
// intersections.

#include <cmath>
#include <vector>

#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "common/LineDivide.h"
#include "document/DataContainer.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/WofP.h"
#include "platform/afx/View.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"

namespace {

constexpr unsigned kLinePickMask = 0x1051;
constexpr unsigned kVirtualCrossMask = 0x10001017;
// The two crossing masks differ in a single bit, 0x1000, which is set only in the one used while
// cutlineEximg is off.
constexpr unsigned kCrossMaskWithDimensions = 0x60000017;
constexpr unsigned kCrossMaskWithoutDimensions = 0x60001017;

} // namespace

// Returns null without a page or element list, so a non-null result also tells callers that
// m_pDataContainer can be used.
CEntity* CPDFunc::FindNearestInPickRect(unsigned mask, int searchFlag) const
{
    if (m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return nullptr;
    }
    CEntitySearch search(m_pDataContainer, GetSearchContext(), nullptr, nullptr,
                         searchFlag);
    // Normalised on a copy, because the corners may come in any order; m_pickRect itself stays as
    // it was set.
    CDoubleRect box = m_pickRect;
    box.NormalizeRect();
    return search.FindNearest(box, mask, 0, 0, 0, 0);
}

// Answers 1 with the line filled in, or 0 with it left untouched. Several lines can belong to one
// polyline or paint element, so those are asked for the one nearest to the middle of the pick
// rectangle.
int CPDFunc::PickNearestLine(int searchFlag, CDoubleLine& line)
{
    CEntity* e = FindNearestInPickRect(kLinePickMask, searchFlag);
    if (e == nullptr) {
        return 0;
    }
    CDoublePoint ref;
    CDoubleRect rect = m_pickRect;
    // The mean is the same whichever corner comes first, so no normalising is needed: corners
    // (10,20) and (14,26) give (12,23) either way.
    ref = CDoublePoint((rect.x1 + rect.x2) / 2.0, (rect.y1 + rect.y2) / 2.0);
    switch (e->m_nType) {
    case ENTITY_LINE: {
        // The line element supplies only its end point; the start is the first point of the
        // element before it. Without a predecessor there is no line to return.
        CEntity* start = m_pDataContainer->GetPrevEntity(e);
        if (start == nullptr) {
            return 0;
        }
        SendToView(VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        line = CDoubleLine(start->GetFirstPoint(), e->GetFirstPoint());
        return 1;
    }
    case ENTITY_PLLINE: {
        CDoubleLine found;
        if (static_cast<CPlLine*>(e)->GetNearestLine(ref, found) < 0) {
            return 0;
        }
        line = found;
        return 1;
    }
    case ENTITY_PAINT: {
        CDoubleLine found;
        if (static_cast<CPaint*>(e)->GetNearestLine(ref, found) < 0) {
            return 0;
        }
        line = found;
        return 1;
    }
    case ENTITY_ASSISTLINE: {
        auto* aux = static_cast<CAssistLine*>(e);
        SendToView(VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        line = CDoubleLine(aux->m_Point, aux->m_dAngle, 100.0);
        return 1;
    }
    default:
        return 0;
    }
}

// Searches twice with the same rectangle and flag: here for the element's type, then in
// PickNearestLine for its end points. The page must not change in between, or type and line would
// belong to different elements.
int CPDFunc::PickLineAngle(int searchFlag, double& angle)
{
    CDoubleLine line;
    CEntity* e = FindNearestInPickRect(kLinePickMask, searchFlag);
    if (e == nullptr) {
        return 0;
    }
    if (!PickNearestLine(searchFlag, line)) {
        return 0;
    }
    if (e->m_nType == ENTITY_LINE) {
        // From the end point towards the start point.
        angle = line.m_ptEnd.Rad(line.m_ptStart);
    } else if (e->m_nType == ENTITY_ASSISTLINE) {
        angle = static_cast<CAssistLine*>(e)->m_dAngle;
    } else {
        // Runs from start to end, the reverse of the ENTITY_LINE case, so the same two points give
        // directions half a turn apart depending on the element type.
        angle = line.m_ptStart.Rad(line.m_ptEnd);
    }
    return 1;
}

// Moves the point to the crossing nearest to farEnd, not to the one nearest to itself. From (0,0)
// towards (0,50) with crossings at y 10 and 30, the distances are 40 and 20, so the point goes to
// (0,30).
int CPDFunc::SnapToAxisCrossing(CDoublePoint* point, CDoublePoint* farEnd)
{
    if (point == nullptr || farEnd == nullptr || m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return 0;
    }
    const unsigned mask =
        TheProgramSettings().dimension.cutlineEximg ? kCrossMaskWithDimensions : kCrossMaskWithoutDimensions;
    CEntitySearch search(m_pDataContainer, GetSearchContext());
    CDoubleLine segment(*point, *farEnd);
    CPtrList* crossings = search.CollectCrossPoints(segment, nullptr, mask, 0);
    if (crossings == nullptr) {
        return 0;
    }
    BOOL found = FALSE;
    CDoublePoint best;
    double bestDist = 0.0;
    for (POSITION pos = crossings->GetHeadPosition(); pos;) {
        const auto* c = static_cast<const CDoublePoint*>(crossings->GetNext(pos));
        const double d = c->Dist(*farEnd);
        // Strictly nearer replaces; the first of equals stays.
        if (!found || d < bestDist) {
            found = TRUE;
            best = *c;
            bestDist = d;
        }
    }
    // The list and its points have to be released here on both outcomes. The best point was copied
    // by value, so it remains usable.
    CEntitySearch::DeletePointList(crossings);
    if (!found) {
        return 0;
    }
    *point = best;
    return 1;
}

// Snaps both points along parallel lines towards a common level. With p1 (0,0), p2 (40,5), level y
// 20 and margin 3, v is 5 + 3 = 8, and the searches run to (0,8) and (40,8).
int CPDFunc::SnapToExtensionLines(CDoublePoint* p1, CDoublePoint* p2, CDoublePoint* level, int fixed, double margin,
                                  int horizontal)
{
    if (p1 == nullptr || p2 == nullptr || level == nullptr) {
        return 0;
    }
    double v;
    int moved = 0;
    if (!horizontal) {
        if (fixed) {
            v = level->y;
        } else if (level->y > p1->y) {
            v = std::max(p1->y, p2->y) + margin;
        } else {
            v = std::min(p1->y, p2->y) - margin;
        }
        CDoublePoint end1(p1->x, v);
        CDoublePoint end2(p2->x, v);
        moved |= SnapToAxisCrossing(p1, &end1);
        // Joined with |= so the second point is tried whether or not the first one moved. The
        // level changes only if at least one did.
        moved |= SnapToAxisCrossing(p2, &end2);
        if (moved) {
            level->y = v;
        }
    } else {
        if (fixed) {
            // On a tie the two directions differ: equal x values choose the maximum plus margin
            // here, while equal y values above choose the minimum minus margin.
            v = level->x;
        } else if (p1->x > level->x) {
            v = std::min(p1->x, p2->x) - margin;
        } else {
            v = std::max(p1->x, p2->x) + margin;
        }
        CDoublePoint end1(v, p1->y);
        CDoublePoint end2(v, p2->y);
        moved |= SnapToAxisCrossing(p1, &end1);
        moved |= SnapToAxisCrossing(p2, &end2);
        if (moved) {
            level->x = v;
        }
    }
    return moved ? 1 : 0;
}

int CPDFunc::SnapToVirtualIntersection(CDoublePoint* reference, double angle, CDoublePoint* point)
{
    if (TheProgramSettings().detect.fit == 0 || reference == nullptr || point == nullptr) {
        return 0;
    }
    CEntity* e = FindNearestInPickRect(kVirtualCrossMask, 0);
    if (e == nullptr) {
        return 0;
    }
    // The element before is handed over through static state, which the crossing routine can need
    // for a line's start. It is cleared right after the call, before any return, so no later call
    // sees an outdated element.
    CEntity::SetMovePen(m_pDataContainer->GetPrevEntity(e));
    CDoublePoint crossings[256];
    const CDoubleLine line(*reference, angle, 100.0);
    const int n = e->GetVirtualLineCross(line, crossings);
    CEntity::SetMovePen(nullptr);
    if (n <= 0) {
        return 0;
    }
    SendToView(VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    // Starts from the first crossing, so the loop begins at 1. Of equally near crossings the
    // earlier one stays.
    CDoublePoint best = crossings[0];
    double bestDist = best.Dist(*point);
    for (int i = 1; i < n; ++i) {
        const double d = crossings[i].Dist(*point);
        if (d < bestDist) {
            best = crossings[i];
            bestDist = d;
        }
    }
    *point = best;
    // Sent with a number and 0, where CPDFuncManager::SetFuncKind sends a string pointer and 1
    // with the same message.
    SendToView(VM_INFO_TEXT, 24134, 0);
    return 1;
}

void CPDFunc::AssignLineNumber(CEntity* movePen, CEntity* line)
{
    if (movePen == nullptr || line == nullptr) {
        return;
    }
    SetLineDivideFlag(movePen, line, m_pView);
}
