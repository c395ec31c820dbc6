/*
 * Classifies a new line segment from the entity before it, which gives the start, and the line
 * itself, which gives the end. SetLineDivideFlag asks the view for its page by message, fetches
 * that page's entities and lets the span tests of LadderRows look for a symbol's connection point
 * on the segment.
 */
#include "common/LineDivide.h"

#include "common/AppShell.h"
#include "common/CircuitLineDefaults.h"
#include "common/GeometryHelpers.h"
#include "common/LadderRows.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/win/Wnd.h"
#include "uitools/DoublePoint.h"

#include <algorithm>

namespace {

constexpr double kSameCoordinate = 1e-4;

// The point and the auxiliary flag of a move pen or a line.
bool SegmentEnd(const CEntity* e, CDoublePoint& point, WORD& aux)
{
    if (const auto* pen = dynamic_cast<const CMovePen*>(e)) {
        point = pen->m_Point;
        aux = pen->m_nAux;
        return true;
    }
    if (const auto* line = dynamic_cast<const CLine*>(e)) {
        point = line->m_Point;
        aux = line->m_nAux;
        return true;
    }
    return false;
}

}  // namespace

int IsHorizontalLineSegment(const CEntity* prev, const CEntity* line)
{
    if (prev == nullptr || line == nullptr || line->m_nType != ENTITY_LINE)
        return 0;
    if (prev->m_nType != ENTITY_MOVEPEN && prev->m_nType != ENTITY_LINE)
        return 0;
    CDoublePoint a, b;
    WORD auxA = 0, auxB = 0;
    if (!SegmentEnd(prev, a, auxA) || !SegmentEnd(line, b, auxB))
        return 0;
    // The x values must differ exactly while y may be off by 1e-4: (0, 5) to (10, 5.00005) passes,
    // and a segment without length does not.
    return auxA == 0 && auxB == 0 && a.x != b.x && IsNearWithin(a.y, b.y, kSameCoordinate) ? 1 : 0;
}

void SetLineDivideFlag(const CEntity* prev, CEntity* line, CWnd* view)
{
    auto* target = dynamic_cast<CLine*>(line);
    if (!TheCircuitLineSettings().divideLine || prev == nullptr || target == nullptr || view == nullptr)
        return;
    // Asked before the page, so a view that is not a drawing leaves the flag as it was.
    if (view->SendMessage(WM_VIEW_IS_DRAWING, 0, 0) != 1)
        return;
    const auto page = reinterpret_cast<const void*>(view->SendMessage(WM_VIEW_CURRENT_PAGE, 0, 0));
    if (page == nullptr)
        return;
    CDoublePoint a;
    WORD aux = 0;
    if (!SegmentEnd(prev, a, aux))
        return;
    const CDoublePoint b = target->m_Point;
    CObList* entities = KvAppShell().GetPageEntityList(page);
    int hit = 0;
    // The span tests need their limits in ascending order, whichever way the segment was drawn.
    if (IsNearWithin(a.x, b.x, kSameCoordinate) && a.y != b.y)
        hit = IsConnectionPointOnVerticalSpan(a.x, std::min(a.y, b.y), std::max(a.y, b.y), entities);
    else if (IsNearWithin(a.y, b.y, kSameCoordinate) && a.x != b.x)
        hit = IsConnectionPointOnHorizontalSpan(a.y, std::min(a.x, b.x), std::max(a.x, b.x), entities);
    // Written on a miss too, so an earlier flag is cleared; slanted segments also end up with 0.
    target->m_nDivide = static_cast<WORD>(hit);
}
