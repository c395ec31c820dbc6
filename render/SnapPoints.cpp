// CEntitySearch: snapping a point onto the entities in a pick box, and the
// lists of end points and crossings.

#include "render/EntitySearch.h"

#include "common/EntityListHelper.h"
#include "common/LineDivide.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "render/EntitySearchSymbols.h"
#include "settings/ProgramSettings.h"

#include <memory>
#include <vector>

namespace {
// A crowded pick box is not searched; crossings are searched only among a
// few candidates, and a symbol's own crossings only so far.
constexpr int kSnapMaxCandidates = 29;
constexpr int kSnapMaxCrossCandidates = 15;
constexpr int kSnapMaxSymbolCrossElements = 10;
// Capacity in points for one GetCrossPoint call; the loops that read the buffer stop here even if
// a larger count is returned.
constexpr int kCrossPointBuffer = 1024;

// A segment as the entity model knows one: a pen at its start and a line
// from that pen to its end.
struct SnapSegment {
    CMovePen pen;
    CLine line;
    explicit SnapSegment(const CDoubleLine& segment) : pen(segment.m_ptStart), line(segment.m_ptEnd)
    {
        // The line points at the pen member of the same object. A copied segment would still point
        // at the pen of its source, which is why copying is deleted.
        line.m_pStart = &pen;
    }
    // Unlinks before the members are destroyed, so the line does not go down still holding a
    // pointer to a pen it does not own.
    ~SnapSegment() { line.m_pStart = nullptr; }
    SnapSegment(const SnapSegment&) = delete;
    SnapSegment& operator=(const SnapSegment&) = delete;
};

// Keeps the point when nothing was found yet or it is strictly nearer.
bool TakeSnapPoint(int& found, double& best, CDoublePoint& point, const CDoublePoint& p, double d)
{
    // On a tie the earlier point stays, so the order of the searches decides between equal
    // distances: after a hit at 3.0 another at 3.0 is refused and one at 2.5 taken. best has no
    // meaning while found is 0.
    if (found && !(d < best))
        return false;
    found = 1;
    best = d;
    point = p;
    return true;
}

CDoublePoint SnapBoxCentre(const CDoubleRect& box)
{
    // Works on a copy, so a box given with swapped corners keeps them for the caller.
    CDoubleRect normal = box;
    normal.NormalizeRect();
    return normal.CenterPoint();
}

bool IsLineOrPen(const CEntity* e)
{
    return e && (e->m_nType == ENTITY_MOVEPEN || e->m_nType == ENTITY_LINE);
}

// The start of a line: its own start link, else the entity before it.
bool SnapLineStart(const CEntity* line, CEntity* before, CDoublePoint& out)
{
    const auto* l = dynamic_cast<const CLine*>(line);
    const CEntity* start = l && l->m_pStart ? l->m_pStart : before;
    if (!start)
        return false;
    out = start->GetFirstPoint();
    return true;
}
} // namespace

// ---- SnapPoint ----

int CEntitySearch::SnapPoint(CDoubleRect& box, CDoublePoint& point, int flags, unsigned filter)
{
    // One setting decides for the whole search whether symbols are opened and their elements
    // considered, or whether they count only as entities with an origin.
    const int intoSymbols = TheProgramSettings().detect.symbolElement ? 1 : 0;
    const CHitDistances distances(*this);
    CEntityList* candidates = CollectInRect(box, filter, 0, 0, 1, 0, 0, 0, intoSymbols, 0);
    const int count = candidates ? static_cast<int>(candidates->GetCount()) : 0;
    // Work lines and the fixed point can give a result without a candidate, so an empty box ends
    // the search only when both are absent. More than 29 candidates end it regardless of them.
    if ((count == 0 && m_nWorkLineCount <= 0 && !m_bFixedPoint) || count > kSnapMaxCandidates) {
        if (candidates) {
            candidates->RemoveAll();
            delete candidates;
        }
        return 0;
    }
    // Stands in for a missing candidate list, so the searches below need no null test. Only
    // candidates is deleted at the end, not this local list.
    CEntityList empty(10);
    CEntityList* list = candidates ? candidates : &empty;
    RemoveDuplicateDirectedPoints(list);

    const CDoublePoint c = SnapBoxCentre(box);
    // The caller's point is written only when something is found.
    CDoublePoint result = point;
    int found = 0;
    double best = 0.0;
    int kind = m_nSnapKind;

    if (flags & SNAP_EDGE) {
        CDoublePoint p;
        double d = 0.0;
        int k = 0;
        if (FindNearestEdgePoint(list, c, p, d, k, intoSymbols)) {
            // result may hold a point outside the box after this. That does not reach the caller:
            // point is written only when found is set, and each step that sets found stores its
            // own result.
            result = p;
            if (box.PtInRect(p) && TakeSnapPoint(found, best, result, p, d))
                kind = k;
        }
    }
    // Crossings are tested pair by pair, so the cost grows with the square of the candidates: 15
    // of them already make 105 pairs. Between 16 and 29 the other kinds of snapping still work.
    if ((flags & SNAP_CROSS) && list->GetCount() <= kSnapMaxCrossCandidates) {
        CDoublePoint p;
        double d = 0.0;
        int k = 0;
        CEntityList reported(10);
        if (FindNearestIntersection(list, c, p, d, k, box, intoSymbols, reported) && box.PtInRect(p) &&
            TakeSnapPoint(found, best, result, p, d)) {
            kind = k;
            // The ghosts involved in a crossing are reported only if that crossing lies in the box
            // and beats the edge point found before it.
            m_ResultEntities.AddTail(&reported);
        }
        reported.RemoveAll();
    }
    // Needs the symbols in the list. FindNearestIntersection takes them out for a while, but has
    // put them back by the time it returns.
    if (flags & (SNAP_CROSS | SNAP_EDGE)) {
        CDoublePoint p;
        double d = 0.0;
        if (FindNearestSymbolOrigin(list, c, p, d) && box.PtInRect(p) && TakeSnapPoint(found, best, result, p, d))
            kind = SNAPKIND_SYMBOL_ORIGIN;
    }
    // Crossings of work lines and the fixed point are not tied to a flag; they compete by distance
    // with what the flags have found.
    if (m_nWorkLineCount > 0) {
        CDoublePoint p;
        double d = 0.0;
        if (CrossWorkLines(c, p, d) && box.PtInRect(p) && TakeSnapPoint(found, best, result, p, d))
            kind = SNAPKIND_WORKLINE_CROSS;
    }
    if (m_bFixedPoint && box.PtInRect(m_ptFixed) && TakeSnapPoint(found, best, result, m_ptFixed, c.Dist(m_ptFixed)))
        kind = SNAPKIND_FIXED;
    if (flags & SNAP_CENTER) {
        // The centre wins over everything before it, wherever it lies.
        CEntity* e = FindNearest(box, filter, 0, 0, 0, 0);
        if (e && (e->m_nType == ENTITY_CIRCLE || e->m_nType == ENTITY_ARC)) {
            result = e->GetFirstPoint();
            found = 1;
            kind = SNAPKIND_CENTER;
        }
    }
    // Comes after the centre and overrides it: with both flags set, a circle ends as
    // SNAPKIND_MIDDLE. Like the centre, this point is not compared by distance and not tested
    // against the box.
    if (flags & SNAP_MIDDLE) {
        CEntity* e = FindNearest(box, filter ^ 0x1000u, 0, 0, 0, 0);
        CDoublePoint p;
        bool have = false;
        if (e && e->m_nType == ENTITY_LINE) {
            CDoublePoint start;
            // A line stores just its end, so its start must be found before the middle can be
            // computed. A line without a start gives no middle and leaves the earlier result in
            // place.
            if (SnapLineStart(e, PrevEntity(e), start)) {
                const CDoublePoint end = e->GetFirstPoint();
                p = CDoublePoint((start.x + end.x) / 2.0, (start.y + end.y) / 2.0);
                have = true;
            }
        } else if (auto* circle = e && e->m_nType == ENTITY_CIRCLE ? dynamic_cast<CCircle*>(e) : nullptr) {
            GetNearestCirclePoint(c, circle->m_ptCenter, circle->m_dRadius, 45, p);
            have = true;
        } else if (auto* arc = e && e->m_nType == ENTITY_ARC ? dynamic_cast<CArc*>(e) : nullptr) {
            GetArcMidPoint(*arc, p);
            have = true;
        }
        if (have) {
            result = p;
            found = 1;
            kind = SNAPKIND_MIDDLE;
        }
    }
    // Last resort, when no distinct point was found: the near point of the closest candidate.
    // Without SNAP_ONLINE only ghosts qualify, so an ordinary line does not attract the point
    // along its length.
    if (!found) {
        CEntity* e = FindNearestCandidate(list, (flags & SNAP_ONLINE) ? 0 : 1);
        if (e) {
            result = e->m_ptNear;
            if (box.PtInRect(result)) {
                found = 1;
                kind = SNAPKIND_NEAR;
                if (e->m_bGhost)
                    AddResultEntity(e);
            }
        }
    }

    if (candidates) {
        candidates->RemoveAll();
        delete candidates;
    }
    if (found) {
        // m_nSnapKind changes together with the point; a failed search leaves both as they were.
        point = result;
        m_nSnapKind = kind;
    }
    return found;
}

int CEntitySearch::FindNearestEdgePoint(CEntityList* candidates, const CDoublePoint& c, CDoublePoint& point,
                                        double& dist, int& kind, int intoSymbols)
{
    int found = 0;
    // NearEdge of a line takes its start from the move pen shared by all entities. This method
    // sets it again and again, so the value found on entry is kept and put back at the end.
    CEntity* savedPen = CEntity::GetMovePen();
    for (POSITION pos = candidates->GetHeadPosition(); pos;) {
        CEntity* e = candidates->GetNext(pos);
        if (e->m_nType == ENTITY_SYMBOL) {
            auto* symbol = dynamic_cast<CSymbol*>(e);
            KvSearchSymbolDef def;
            if (!intoSymbols || !symbol || !m_pPage ||
                !KvFindSearchSymbolDef(*symbol, m_pPage->m_PageInfo.m_strSymbolLibrary, true, def))
                continue;
            CEntity* pen = nullptr;
            for (POSITION ep = def.elements->GetHeadPosition(); ep;) {
                auto* el = dynamic_cast<CEntity*>(def.elements->GetNext(ep));
                if (!el)
                    continue;
                if (IsLayerShown(el->m_nLayer) && el->m_nType != ENTITY_MOVEPEN) {
                    // Measures the definition's element as placed by this symbol. Placement, pen
                    // and NearEdge belong together in this order, and CanSeeParamInitialize
                    // follows before anything else is measured.
                    KvSetSymbolPlacement(*symbol, def.base);
                    CEntity::SetMovePen(pen);
                    CDoublePoint p;
                    double d = 0.0;
                    if (el->NearEdge(c, p, d))
                        TakeSnapPoint(found, dist, point, p, d);
                    CEntity::CanSeeParamInitialize();
                }
                // Runs for elements on hidden layers too, because a shown line may start where a
                // hidden one ended. Skipping them would give that line a wrong start.
                if (IsLineOrPen(el))
                    pen = el;
            }
            continue;
        }
        if (e->m_nType == ENTITY_LINE)
            CEntity::SetMovePen(PrevEntity(e));
        CDoublePoint p;
        double d = 0.0;
        if (e->NearEdge(c, p, d))
            TakeSnapPoint(found, dist, point, p, d);
    }
    // Stands for the candidates; the loop below changes it only when a work line's edge is
    // strictly nearer. The value means nothing when the method answers 0.
    kind = SNAPKIND_EDGE;
    for (int i = 0; i < m_nWorkLineCount && i < 4; ++i) {
        // The segment lives for one pass of the loop while the move pen points into it, so the
        // saved pen must be restored after the loop and before other code measures a line.
        SnapSegment work(m_WorkLines[i]);
        CEntity::SetMovePen(&work.pen);
        CDoublePoint p;
        double d = 0.0;
        if (work.line.NearEdge(c, p, d) && TakeSnapPoint(found, dist, point, p, d))
            kind = SNAPKIND_WORKLINE_EDGE;
    }
    CEntity::SetMovePen(savedPen);
    return found;
}

CEntity* CEntitySearch::CrossWithFollowing(CEntity* x, CEntityList* list, POSITION pos, const CDoublePoint& c,
                                           CDoublePoint& point, double& dist, int& found, const CDoubleRect* box,
                                           CEntity* workPen, int intoSymbols, int& hits)
{
    // Tests x against the entities from pos on. For a line x the caller must already have set the
    // move pen to its start. point, dist and found carry the best crossing from call to call; the
    // answer is the last entity that improved it, or null. hits counts crossings that were not
    // nearer as well, so it can grow while the answer is null.
    CEntity* partner = nullptr;
    CEntity* xPen = CEntity::GetMovePen();
    while (pos) {
        CEntity* y = list->GetNext(pos);
        if (!y || y == x)
            continue;
        if (y->m_nType == ENTITY_SYMBOL) {
            auto* symbol = dynamic_cast<CSymbol*>(y);
            KvSearchSymbolDef def;
            if (!intoSymbols || !symbol || !m_pPage ||
                !KvFindSearchSymbolDef(*symbol, m_pPage->m_PageInfo.m_strSymbolLibrary, false, def))
                continue;
            // Placed copies: the definition itself stays as the cache holds it.
            CPlacedSymbolCopy copy(*symbol, def, m_dwShownLayers);
            for (const CPlacedSymbolCopy::Element& el : copy.m_Elements) {
                if (!el.shown || el.entity->m_nType == ENTITY_MOVEPEN)
                    continue;
                // Without a box the elements are not tested for visibility, and the caller has to
                // check that the final point lies in its own box.
                if (box && !el.entity->CanSee(*box, m_pDC, 1))
                    continue;
                // Set again for each element, after CanSee, so that x is measured from its own
                // start whatever the calls between left in the shared pen. A work line brings its
                // pen explicitly.
                CEntity::SetMovePen(workPen ? workPen : xPen);
                CDoublePoint p;
                double d = 0.0;
                // A line's start is passed along with it, while the move pen stays reserved for
                // the start of x.
                const int hit = el.entity->m_nType == ENTITY_LINE ? x->NearCross(el.before, el.entity, c, p, d)
                                                                   : x->NearCross(el.entity, c, p, d);
                if (!hit)
                    continue;
                ++hits;
                if (TakeSnapPoint(found, dist, point, p, d))
                    partner = y;
            }
            CEntity::SetMovePen(workPen ? workPen : xPen);
            continue;
        }
        CDoublePoint p;
        double d = 0.0;
        int hit = 0;
        if (y->m_nType == ENTITY_LINE) {
            // Without a preceding entity the line has no start and cannot be crossed.
            CEntity* before = PrevEntity(y);
            if (!before)
                continue;
            hit = x->NearCross(before, y, c, p, d);
        } else {
            hit = x->NearCross(y, c, p, d);
        }
        if (!hit)
            continue;
        ++hits;
        if (TakeSnapPoint(found, dist, point, p, d))
            partner = y;
    }
    return partner;
}

int CEntitySearch::FindNearestIntersection(CEntityList* candidates, const CDoublePoint& c, CDoublePoint& point,
                                           double& dist, int& kind, const CDoubleRect& box, int intoSymbols,
                                           CEntityList& reported)
{
    int found = 0;
    CEntity* savedPen = CEntity::GetMovePen();
    // Without looking into symbols they take no part here; they go back at
    // the end of the list.
    CEntityList symbols(10);
    if (!intoSymbols) {
        for (POSITION pos = candidates->GetHeadPosition(); pos;) {
            // The position is kept because GetNext moves pos on first; removing the entry
            // afterwards leaves pos valid.
            const POSITION here = pos;
            CEntity* e = candidates->GetNext(pos);
            if (e->m_nType == ENTITY_SYMBOL) {
                symbols.AddTail(e);
                candidates->RemoveAt(here);
            }
        }
    }

    CEntity* pairX = nullptr;
    CEntity* pairY = nullptr;
    for (POSITION pos = candidates->GetHeadPosition(); pos;) {
        CEntity* x = candidates->GetNext(pos);
        if (x->m_nType == ENTITY_SYMBOL)
            continue;
        if (x->m_nType == ENTITY_LINE) {
            CEntity* before = PrevEntity(x);
            if (!before)
                continue;
            CEntity::SetMovePen(before);
        }
        const int had = found;
        const double hadDist = dist;
        int hits = 0;
        // pos already stands behind x, so each pair is tested once: for A, B, C these are A-B, A-C
        // and B-C. Symbols met as partners are opened here when intoSymbols is set.
        CEntity* y =
            CrossWithFollowing(x, candidates, pos, c, point, dist, found, nullptr, nullptr, intoSymbols, hits);
        // The pair is remembered only when it improved the best distance, so a farther crossing
        // does not replace the entities to report.
        if (y && (!had || dist < hadDist)) {
            pairX = x;
            pairY = y;
        }
        CDoublePoint p;
        double d = 0.0;
        if (x->SelfCross(c, p, d))
            TakeSnapPoint(found, dist, point, p, d);
    }

    if (intoSymbols) {
        // The first pass passes over symbols as x, so a line standing behind a symbol has not met
        // it yet. Here the symbol's elements are tested against what follows: for the list S, L
        // the crossing of symbol S with line L is found only now, for L, S it was found in the
        // first pass.
        for (POSITION pos = candidates->GetHeadPosition(); pos;) {
            CEntity* s = candidates->GetNext(pos);
            auto* symbol = s->m_nType == ENTITY_SYMBOL ? dynamic_cast<CSymbol*>(s) : nullptr;
            KvSearchSymbolDef def;
            if (!symbol || !m_pPage ||
                !KvFindSearchSymbolDef(*symbol, m_pPage->m_PageInfo.m_strSymbolLibrary, true, def))
                continue;
            CPlacedSymbolCopy copy(*symbol, def, m_dwShownLayers);
            int crossingElements = 0;
            for (size_t i = 0; i < copy.m_Elements.size(); ++i) {
                const CPlacedSymbolCopy::Element& el = copy.m_Elements[i];
                if (el.entity->m_nType == ENTITY_MOVEPEN || !el.shown || !el.entity->CanSee(box, m_pDC, 1))
                    continue;
                CEntity::SetMovePen(el.before);
                int hits = 0;
                CrossWithFollowing(el.entity, candidates, pos, c, point, dist, found, &box, nullptr, intoSymbols,
                                   hits);
                // Crossings of the element with the later elements of its symbol.
                for (size_t j = i + 1; j < copy.m_Elements.size(); ++j) {
                    const CPlacedSymbolCopy::Element& other = copy.m_Elements[j];
                    if (other.entity->m_nType == ENTITY_MOVEPEN || !other.shown)
                        continue;
                    // A line element that has no start inside the definition cannot be measured.
                    if (other.entity->m_nType == ENTITY_LINE && !other.before)
                        continue;
                    if (!other.entity->CanSee(box, m_pDC, 1))
                        continue;
                    // The inner calls may have left another pen, so the start of el is set again
                    // before each measurement.
                    CEntity::SetMovePen(el.before);
                    CDoublePoint p;
                    double d = 0.0;
                    const int hit = other.entity->m_nType == ENTITY_LINE
                                        ? el.entity->NearCross(other.before, other.entity, c, p, d)
                                        : el.entity->NearCross(other.entity, c, p, d);
                    if (hit) {
                        ++hits;
                        TakeSnapPoint(found, dist, point, p, d);
                    }
                }
                // Counts elements that had at least one crossing, not the crossings. After the
                // tenth such element the rest of this symbol is passed over, and the next symbol
                // starts again from zero.
                if (hits > 0 && ++crossingElements >= kSnapMaxSymbolCrossElements)
                    break;
            }
        }
    }
    kind = SNAPKIND_CROSS;
    // Without this the later search for symbol origins, which gets the same list, would find none.
    // With intoSymbols set nothing was taken out and an empty list is appended.
    candidates->AddTail(&symbols);
    symbols.RemoveAll();

    for (int i = 0; i < m_nWorkLineCount && i < 4; ++i) {
        SnapSegment work(m_WorkLines[i]);
        CEntity::SetMovePen(&work.pen);
        const int had = found;
        const double hadDist = dist;
        int hits = 0;
        // A work line is not in the candidate list, so it is tested from the head against the
        // whole list instead of from a position behind itself.
        CrossWithFollowing(&work.line, candidates, candidates->GetHeadPosition(), c, point, dist, found, &box,
                           &work.pen, intoSymbols, hits);
        // A crossing equally near as the one already found leaves the kind at SNAPKIND_CROSS,
        // matching the strict comparison in TakeSnapPoint.
        if (found && (!had || dist < hadDist))
            kind = SNAPKIND_WORKLINE_ENTITY_CROSS;
    }
    CEntity::SetMovePen(savedPen);

    for (CEntity* e : {pairX, pairY})
        if (e && e->m_bGhost) {
            // A line is incomplete without the entity that holds its start, so that one is
            // reported too, ahead of the line.
            if (e->m_nType == ENTITY_LINE)
                if (CEntity* before = PrevEntity(e))
                    reported.AddTail(before);
            reported.AddTail(e);
        }
    return found;
}

int CEntitySearch::FindNearestSymbolOrigin(CEntityList* candidates, const CDoublePoint& c, CDoublePoint& point,
                                           double& dist)
{
    int found = 0;
    for (POSITION pos = candidates->GetHeadPosition(); pos;) {
        CEntity* e = candidates->GetNext(pos);
        if (e->m_nType == ENTITY_SYMBOL)
            TakeSnapPoint(found, dist, point, e->GetFirstPoint(), c.Dist(e->GetFirstPoint()));
    }
    return found;
}

int CEntitySearch::CrossWorkLines(const CDoublePoint& c, CDoublePoint& point, double& dist)
{
    int found = 0;
    CEntity* savedPen = CEntity::GetMovePen();
    // At most four work lines take part, which makes six pairs. Each pair is tested once because j
    // starts behind i.
    const int n = m_nWorkLineCount < 4 ? m_nWorkLineCount : 4;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            SnapSegment a(m_WorkLines[i]);
            SnapSegment b(m_WorkLines[j]);
            // The start of a goes through the shared pen, the start of b as an argument; both
            // segments are locals, so the saved pen is restored after the loops.
            CEntity::SetMovePen(&a.pen);
            CDoublePoint p;
            double d = 0.0;
            if (a.line.NearCross(&b.pen, &b.line, c, p, d))
                TakeSnapPoint(found, dist, point, p, d);
        }
    CEntity::SetMovePen(savedPen);
    return found;
}

CEntity* CEntitySearch::FindNearestCandidate(CEntityList* candidates, int ghostOnly)
{
    CEntity* best = nullptr;
    for (POSITION pos = candidates->GetHeadPosition(); pos;) {
        CEntity* e = candidates->GetNext(pos);
        if (ghostOnly && !e->m_bGhost)
            continue;
        // Compares distances already stored in the entities and measures nothing itself, so it
        // must run while the values of the current search are in place. On a tie the earlier
        // candidate stays.
        if (!best || e->m_dHitDist < best->m_dHitDist)
            best = e;
    }
    return best;
}

// ---- End points and crossings ----

int CEntitySearch::CollectEndPoints(CDoubleRect& box, CDoublePointArray& points, int, unsigned filter, int)
{
    const int intoSymbols = TheProgramSettings().detect.symbolElement ? 1 : 0;
    const CHitDistances distances(*this);
    CEntityList* candidates = CollectInRect(box, filter, 0, 0, 0, 0, 0, 0, intoSymbols, 0);
    if (!candidates && m_nWorkLineCount <= 0 && !m_bFixedPoint)
        return 0;
    if (candidates) {
        RemoveDuplicateDirectedPoints(candidates);
        // Points outside the box and exact repeats are dropped, so two lines meeting in a corner
        // give one point. Points already in the array on entry count as repeats too.
        auto add = [&](const CDoublePoint& p) {
            if (!box.PtInRect(p))
                return;
            for (INT_PTR i = 0; i < points.GetSize(); ++i)
                if (points[i] && *points[i] == p)
                    return;
            // The array holds plain pointers to new points, so whoever owns the array has to
            // delete them.
            points.Add(new CDoublePoint(p));
        };
        for (POSITION pos = candidates->GetHeadPosition(); pos;) {
            CEntity* e = candidates->GetNext(pos);
            if (!IsLayerShown(e->m_nLayer) || !e->IsFilterSafe(filter))
                continue;
            switch (e->m_nType) {
            case ENTITY_MOVEPEN:
            case ENTITY_CIRCLE:
            case ENTITY_SYMBOL:
                add(e->GetFirstPoint());
                break;
            case ENTITY_LINE: {
                add(e->GetFirstPoint());
                // The start may lie outside the box while the end lies inside; each is tested on
                // its own by add.
                if (CEntity* before = PrevEntity(e))
                    add(before->GetFirstPoint());
                break;
            }
            default:
                break;
            }
        }
        candidates->RemoveAll();
        delete candidates;
    }
    // This is the size of the whole array, including points the caller had in it before.
    return static_cast<int>(points.GetSize());
}

CPtrList* CEntitySearch::CollectCrossPoints(CDoubleLine& segment, CEntity* passOver, unsigned filter,
                                            int horizontalOnly)
{
    if (!m_pList)
        return nullptr;
    CEntity* savedPen = CEntity::GetMovePen();
    SnapSegment seg(segment);
    // seg.line starts at the shared pen, which must stay on seg.pen for all the crossings below
    // and be restored before seg goes out of scope.
    CEntity::SetMovePen(&seg.pen);
    std::vector<CDoublePoint> buffer(kCrossPointBuffer);
    CPtrList* result = nullptr;
    auto cross = [&](CEntity* e, CEntity* before) {
        if (e->m_nType == ENTITY_MOVEPEN || !IsLayerShown(e->m_nLayer) || !e->IsFilterSafe(filter) || e == passOver)
            return;
        // before is needed to judge the direction, since the entity itself stores only where it
        // ends.
        if (horizontalOnly && !IsHorizontalLineSegment(before, e))
            return;
        const int n = seg.line.GetCrossPoint(e, before, buffer.data());
        for (int i = 0; i < n && i < kCrossPointBuffer; ++i) {
            // The list is made at the first crossing, so null means that there was none. The
            // caller takes over the list and the points in it.
            if (!result)
                result = new CPtrList(10);
            result->AddTail(new CDoublePoint(buffer[static_cast<size_t>(i)]));
        }
    };
    CEntity* before = nullptr;
    for (POSITION pos = m_pList->GetHeadPosition(); pos;) {
        CEntity* e = m_pList->GetNext(pos);
        if (!e)
            continue;
        if (e->m_nType == ENTITY_SYMBOL) {
            auto* symbol = dynamic_cast<CSymbol*>(e);
            KvSearchSymbolDef def;
            if (symbol && m_pPage &&
                KvFindSearchSymbolDef(*symbol, m_pPage->m_PageInfo.m_strSymbolLibrary, false, def)) {
                CPlacedSymbolCopy copy(*symbol, def, m_dwShownLayers);
                // Elements carry their own start in el.before; the page's before is left alone, so
                // a symbol between two lines does not break their chain.
                for (const CPlacedSymbolCopy::Element& el : copy.m_Elements)
                    cross(el.entity, el.before);
            }
        } else {
            cross(e, before);
        }
        // Updated also for entities that cross passed over because of layer or filter, since the
        // next line still starts at their end.
        if (IsLineOrPen(e))
            before = e;
    }
    CEntity::SetMovePen(savedPen);
    return result;
}

CPtrList* CEntitySearch::CollectEntityCrossPoints(CEntity* entity, unsigned filter)
{
    if (!m_pList || !entity)
        return nullptr;
    std::vector<CDoublePoint> buffer(kCrossPointBuffer);
    CPtrList* result = nullptr;
    auto append = [&](const CDoublePoint& p, bool once) {
        if (!result)
            result = new CPtrList(10);
        // Several entities through one spot would each add it, so points within 1e-10 of a listed
        // one are dropped. The check walks the whole list for each new point.
        if (once)
            for (POSITION pos = result->GetHeadPosition(); pos;)
                if (static_cast<CDoublePoint*>(result->GetNext(pos))->IsSame(p, 1e-10))
                    return;
        result->AddTail(new CDoublePoint(p));
    };
    CEntity* before = nullptr;
    for (POSITION pos = m_pList->GetHeadPosition(); pos;) {
        CEntity* e = m_pList->GetNext(pos);
        if (!e)
            continue;
        // Skips the entity itself, whose own crossings are handled after the loop. A symbol is
        // passed on as one entity here and is not opened into elements as in CollectCrossPoints.
        if (e != entity && e->m_nType != ENTITY_MOVEPEN && IsLayerShown(e->m_nLayer) && e->IsFilterSafe(filter)) {
            const int n = entity->GetCrossPoint(e, before, buffer.data());
            for (int i = 0; i < n && i < kCrossPointBuffer; ++i)
                append(buffer[static_cast<size_t>(i)], true);
        }
        if (IsLineOrPen(e))
            before = e;
    }
    if (entity->m_nType == ENTITY_SPLINE)
        if (auto* curve = dynamic_cast<CPlLine*>(entity)) {
            std::vector<CDoublePoint> own;
            curve->SelfCross(own);
            // Self-crossings are added without the repeat check, so a point may appear here that
            // is already in the list.
            for (const CDoublePoint& p : own)
                append(p, false);
        }
    return result;
}
