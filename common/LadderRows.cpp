/*
 * Answers geometric questions about the entities of a circuit page laid on a grid of rows and
 * columns, and gives an empty ladder page its rails. Helpers first reduce an entity to the points
 * that matter for its kind; the tests then compare those points with grid cells, row lines or
 * spans. List order carries meaning, since a line stores only its end and takes its start from an
 * entity earlier in the list. No state is kept between calls, and the lists collected here share
 * their entities with the page list.
 */
#include "common/LadderRows.h"

#include "common/CircuitLineDefaults.h"
#include "common/PageGrid.h"
#include "common/SymConnect.h"
#include "common/WorldLineRenderer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Largest distance across a line or span at which a connection point still counts; exactly 5.0 is
// inside.
constexpr double kConnectTolerance = 5.0;

bool HasGrid(const CPageInfo& page)
{
    // Without rows or columns, count minus one would be negative and the page would have no last
    // cell.
    return page.rowCount > 0 && page.columnCount > 0;
}

int CountOf(const COR& junction)
{
    // A stored count above 4 is cut down, so the loops never index past the fourth point.
    return std::min<int>(junction.m_nCount, 4);
}

// The points of a symbol, wire or OR that sit on grid lines.
std::vector<CDoublePoint> CircuitPoints(CEntity* e)
{
    // Type number and class must agree, otherwise the result is empty: IsEntityOnRowLine then
    // finds no hit and AreEntitiesWithinRow no objection.
    std::vector<CDoublePoint> points;
    if (auto* s = dynamic_cast<CSymbol*>(e); s && e->m_nType == ENTITY_SYMBOL) {
        points.push_back(s->m_ptOrigin);
    } else if (auto* w = dynamic_cast<CElecLine*>(e); w && e->m_nType == ENTITY_ELECLINE) {
        points.push_back(w->m_ptStart);
        points.push_back(w->m_ptEnd);
    } else if (auto* o = dynamic_cast<COR*>(e); o && e->m_nType == ENTITY_OR) {
        for (int i = 0; i < CountOf(*o); ++i)
            points.push_back(o->m_Points[i]);
    }
    return points;
}

// The points the row-limit test follows, by kind.
std::vector<CDoublePoint> LimitPoints(CEntity* e)
{
    // A line is followed by its end only, and an arc by m_ptExtra, whereas IsEntityInRowRange
    // tests the arc's centre. Kinds not listed fall back to their circuit points.
    switch (e->m_nType) {
    case ENTITY_LINE:
        if (auto* l = dynamic_cast<CLine*>(e))
            return {l->m_Point};
        break;
    case ENTITY_CIRCLE:
        if (auto* c = dynamic_cast<CCircle*>(e))
            return {c->m_ptCenter};
        break;
    case ENTITY_ARC:
        if (auto* a = dynamic_cast<CArc*>(e))
            return {a->m_ptExtra};
        break;
    case ENTITY_TEXT:
        if (auto* t = dynamic_cast<CText*>(e))
            return {t->m_ptOrigin};
        break;
    default:
        return CircuitPoints(e);
    }
    return {};
}

CDoublePoint PointOf(CEntity* e)
{
    // Used for both ends of a line: the end is the line's own point, the start is the point of the
    // entity before it, whatever its kind.
    if (auto* p = dynamic_cast<CMovePen*>(e))
        return p->m_Point;
    if (auto* l = dynamic_cast<CLine*>(e))
        return l->m_Point;
    return e->GetFirstPoint();
}

// Calls f with the connection points of the list's symbols until f returns true, which leaves both
// loops at once. A null list calls nothing.
template <class F>
void ForEachConnectPoint(CObList* list, F&& f)
{
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* s = dynamic_cast<CSymbol*>(list->GetNext(pos));
        if (!s || s->m_nType != ENTITY_SYMBOL)
            continue;
        for (POSITION c = s->m_ConnectList.GetHeadPosition(); c;)
            if (auto* cp = dynamic_cast<CSymConnect*>(s->m_ConnectList.GetNext(c)))
                if (f(cp->m_Point))
                    return;
    }
}
}

void CreateLadderPowerLines(const CPageInfo& page, CObList* list)
{
    // Only an empty list is filled, so a page that already has content never gets a second pair of
    // rails.
    if (!list || !list->IsEmpty() || page.pageKind != 1 || !HasGrid(page) || page.gridLayout != 0)
        return;
    int size[2] = {0, 0};
    GetPaperSize(page.paperKind, size);
    // The origin is measured down from the paper's top edge while y grows upwards, and n rows have
    // n - 1 gaps. With height 297, origin 20, pitch 10 and 11 rows, top is 277 and bottom is 277 -
    // 100 = 177.
    const double top = static_cast<double>(size[1]) - page.gridOriginY;
    const double bottom = top - static_cast<double>(page.rowPitch) * (page.rowCount - 1);
    const double left = page.gridOriginX;
    const double right = left + static_cast<double>(page.columnPitch) * (page.columnCount - 1);
    list->AddTail(NewPowerLine(left, top, bottom));
    list->AddTail(NewPowerLine(right, top, bottom));
}

int IsEntityInRowRange(CEntity* entity, CEntity* previous, const CPageInfo& page, int first, int last)
{
    if (!entity || page.pageKind > 6 || !HasGrid(page))
        return 0;
    CDoublePoint a;
    CDoublePoint b;
    // The first row's cell in column 0 and the last row's cell in the last column are opposite
    // corners of the area; if either cannot be found, nothing lies in the range.
    if (!GetPageCellPoint(page, static_cast<WORD>(first), 0, a) ||
        !GetPageCellPoint(page, static_cast<WORD>(last), static_cast<WORD>(page.columnCount - 1), b))
        return 0;
    CDoubleRect area(a.x, a.y, b.x, b.y);
    // The first row can have the greater y, as in CreateLadderPowerLines, so the edges are put in
    // order before PtInRect uses them.
    area.NormalizeRect();
    auto in = [&](const CDoublePoint& p) { return area.PtInRect(p) != 0; };
    switch (entity->m_nType) {
    case ENTITY_LINE:
        // Without the entity before it, a line has no start and cannot be placed. With one, either
        // end inside is enough.
        if (!previous)
            return 0;
        return in(PointOf(previous)) || in(PointOf(entity)) ? 1 : 0;
    case ENTITY_CIRCLE:
        if (auto* c = dynamic_cast<CCircle*>(entity))
            return in(c->m_ptCenter) ? 1 : 0;
        return 0;
    case ENTITY_ARC:
        if (auto* arc = dynamic_cast<CArc*>(entity))
            return in(arc->m_ptCenter) ? 1 : 0;
        return 0;
    case ENTITY_TEXT:
        if (auto* t = dynamic_cast<CText*>(entity))
            return in(t->m_ptOrigin) ? 1 : 0;
        return 0;
    case ENTITY_SYMBOL:
        if (auto* s = dynamic_cast<CSymbol*>(entity))
            return in(s->m_ptOrigin) ? 1 : 0;
        return 0;
    case ENTITY_ELECLINE:
        if (auto* w = dynamic_cast<CElecLine*>(entity)) {
            // A wire with a line kind counts with one end inside; one with kind 0 needs both. A
            // vertical wire from row 2 to row 5 is thus in rows 1 to 3 only when its kind is not
            // 0.
            if (w->m_nLineKind)
                return in(w->m_ptStart) || in(w->m_ptEnd) ? 1 : 0;
            return in(w->m_ptStart) && in(w->m_ptEnd) ? 1 : 0;
        }
        return 0;
    case ENTITY_OR:
        if (auto* o = dynamic_cast<COR*>(entity)) {
            for (int i = 0; i < CountOf(*o); ++i)
                if (in(o->m_Points[i]))
                    return 1;
        }
        return 0;
    default:
        return 0;
    }
}

int CollectEntitiesInRowRange(const CPageInfo& page, CObList* list, CObList* out, int first, int last)
{
    if (!out)
        return 0;
    // out is never cleared, so the result includes what it held before: 2 entries already there
    // and 3 found give 5.
    if (!list || page.pageKind < 1 || page.pageKind > 6 || !HasGrid(page))
        return static_cast<int>(out->GetCount());
    CEntity* previous = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<CEntity*>(list->GetNext(pos));
        if (!e)
            continue;
        if (IsEntityInRowRange(e, previous, page, first, last))
            out->AddTail(e);
        // Kept even when the entity was not taken, because the next line starts at its list
        // neighbour whether or not that lies in the range.
        previous = e;
    }
    return static_cast<int>(out->GetCount());
}

int IsEntityOnRowLine(CObList* list, const CPageInfo& page, int row)
{
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* e = dynamic_cast<CEntity*>(list->GetNext(pos));
        if (!e)
            continue;
        // Lines, circles, arcs and texts have no circuit points and so never count here.
        for (const CDoublePoint& p : CircuitPoints(e))
            if (IsPointOnRowLine(page, p, row))
                return 1;
    }
    return 0;
}

int AreEntitiesWithinRow(const CPageInfo& page, CObList* list, double dx, double dy, int row)
{
    CDoublePoint r;
    // Only asks whether the row exists; the point itself is not used. An unknown row gives 0 even
    // for an empty list.
    if (!GetPageCellPoint(page, static_cast<WORD>(row), 0, r))
        return 0;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* e = dynamic_cast<CEntity*>(list->GetNext(pos));
        if (!e)
            continue;
        for (const CDoublePoint& p : LimitPoints(e))
            if (!IsRowLineAtOrBeyond(page, p, dx, dy, row))
                return 0;
    }
    // Also reached when the list is null or empty, or when no entity has a point to test.
    return 1;
}

double GetParallelLineOffset(CObList* list, const CPageInfo& page, const CDoublePoint& point)
{
    double offset = 0.0;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* w = dynamic_cast<CElecLine*>(list->GetNext(pos));
        // A single wire reaches no further than its own line, so bundles start at two.
        if (!w || w->m_nType != ENTITY_ELECLINE || w->m_nPhaseStart < 2)
            continue;
        const int lines = w->m_nPhaseStart;
        if (page.gridLayout == 1) {
            // Coordinates are compared exactly: the wire must be level and at the very y of the
            // point. Its two ends count as on it.
            if (w->m_ptStart.y != point.y || w->m_ptEnd.y != point.y)
                continue;
            if (point.x < std::min(w->m_ptStart.x, w->m_ptEnd.x) || point.x > std::max(w->m_ptStart.x, w->m_ptEnd.x))
                continue;
            // The widest bundle wins. Three lines at pitch 5 give (1 - 3) * 5 = -10 in this
            // layout, and +10 along x in the other, so the sign depends on the layout.
            offset = std::min(offset, static_cast<double>(1 - lines) * w->m_nPitchY);
        } else {
            if (w->m_ptStart.x != point.x || w->m_ptEnd.x != point.x)
                continue;
            if (point.y < std::min(w->m_ptStart.y, w->m_ptEnd.y) || point.y > std::max(w->m_ptStart.y, w->m_ptEnd.y))
                continue;
            offset = std::max(offset, static_cast<double>(lines - 1) * w->m_nPitchX);
        }
    }
    return offset;
}

void MarkLinesThroughPoints(IWorldLineRenderer* renderer, CObList* list, CObList* points)
{
    if (!TheCircuitLineSettings().divideLine || !list || !points || list->IsEmpty() || points->IsEmpty())
        return;
    // The points are gathered once, since each line is compared with all of them.
    std::vector<CDoublePoint> cuts;
    for (POSITION pos = points->GetHeadPosition(); pos;)
        if (auto* cp = dynamic_cast<CSymConnect*>(points->GetNext(pos)))
            cuts.push_back(cp->m_Point);
    CMovePen* pen = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<CEntity*>(list->GetNext(pos));
        if (!e)
            continue;
        if (e->m_nType == ENTITY_MOVEPEN) {
            pen = dynamic_cast<CMovePen*>(e);
            continue;
        }
        auto* line = e->m_nType == ENTITY_LINE ? dynamic_cast<CLine*>(e) : nullptr;
        // Lines before the first move pen have no start and are passed over.
        if (!line || !pen || line->IsImaginary())
            continue;
        const CDoublePoint a = pen->m_Point;
        const CDoublePoint b = line->m_Point;
        bool cut = false;
        // Slanted segments match neither branch, nor do those without length, so they are never
        // cut.
        if (std::fabs(a.x - b.x) <= 1e-5 && a.y != b.y) {
            const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            // The lower end counts and the upper does not, so a point at the joint of two segments
            // in one line cuts only one: with 0 to 10 and 10 to 20, a point at 10 cuts the second.
            for (const CDoublePoint& c : cuts)
                cut = cut || (std::fabs(c.x - a.x) <= kConnectTolerance && lo <= c.y && c.y < hi);
        } else if (std::fabs(a.y - b.y) <= 1e-5 && a.x != b.x) {
            const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
            for (const CDoublePoint& c : cuts)
                cut = cut || (std::fabs(c.y - a.y) <= kConnectTolerance && lo <= c.x && c.x < hi);
        }
        if (!cut)
            continue;
        // The mark is set even without a renderer; only the redraw depends on it.
        line->m_bMark = 1;
        if (renderer)
            renderer->DrawWorldLine(a, b, 1);
    }
}

namespace {
// A point within reach across the span and inside it along.
bool IsOnSpan(double across, double from, double to, double pointAcross, double pointAlong)
{
    // from must not exceed to, or no point can match. Unlike the cuts in MarkLinesThroughPoints,
    // both ends count.
    return std::fabs(pointAcross - across) <= kConnectTolerance && from <= pointAlong && pointAlong <= to;
}
}  // namespace

int IsConnectionPointOnVerticalSpan(double x, double y1, double y2, CObList* list)
{
    int found = 0;
    ForEachConnectPoint(list, [&](const CDoublePoint& p) {
        found = IsOnSpan(x, y1, y2, p.x, p.y) ? 1 : 0;
        // Stopping at the first hit keeps a later point from overwriting found with 0.
        return found != 0;
    });
    return found;
}

int IsConnectionPointOnHorizontalSpan(double y, double x1, double x2, CObList* list)
{
    int found = 0;
    ForEachConnectPoint(list, [&](const CDoublePoint& p) {
        // The coordinates change places here: y is measured across the span and x along it.
        found = IsOnSpan(y, x1, x2, p.y, p.x) ? 1 : 0;
        return found != 0;
    });
    return found;
}
