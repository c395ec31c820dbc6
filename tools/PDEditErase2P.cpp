/*
 * Cuts away the part of a page element that lies between its crossings with other elements. A
 * first point on an element cuts it there; a first point on empty space starts a drag line, and
 * the second point cuts at that line's crossings. Both ways go through CutAt, which collects the
 * crossings and hands them to the rule for the element's kind. The rules remove the old element
 * and add the remaining pieces uncommitted, and the caller commits once after a change, so neither
 * CutAt nor a rule may commit by itself.
 */
#include "tools/PDEditErase2P.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "common/GeometryHelpers.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "platform/core/PtrList.h"
#include "platform/win/WinApi.h"
#include "render/EntitySearch.h"
#include "tools/ToolSupport.h"
#include "uitools/DoubleLine.h"

#include <cmath>

using namespace kvtools;

namespace {

constexpr unsigned kPickFilter = 0x20000017;
// Filters for crossings. The first serves a clicked polyline and any line, circle or arc; the
// second serves a polyline reached by dragging and the drag line itself.
constexpr unsigned kEntityCrossFilter = 0x20003017;
constexpr unsigned kSegmentCrossFilter = 0x20001017;
constexpr UINT kCommitStep = 32887;
// How near a bound must be to an arc's end to count as that end in CutArc.
constexpr double kSideTolerance = 0.1;
constexpr double kEraseHalfPi = 1.5707963267948966;

// A crossing within this tolerance of an end is taken as the end itself, so the line and polyline
// rules leave no tiny piece there.
bool EraseSame(const CDoublePoint& a, const CDoublePoint& b)
{
    return a.IsSame(b, kToolSamePoint) != 0;
}

// Takes the points out of a list the search made and frees it.
std::vector<CDoublePoint> TakeCrossPoints(CPtrList* list)
{
    std::vector<CDoublePoint> out;
    if (list == nullptr) {
        return out;
    }
    // GetNext advances pos before the point is deleted. The points are owned one by one, so
    // deleting the list alone would leak them.
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* p = static_cast<CDoublePoint*>(list->GetNext(pos));
        out.push_back(*p);
        delete p;
    }
    delete list;
    return out;
}

// The two bounds of the part to delete around the click on the segment
// s-e; false when no crossing bounds it.
bool ErasePartBounds(const CDoublePoint& click, const CDoublePoint& s, const CDoublePoint& e,
                const std::vector<CDoublePoint>& cuts, CDoublePoint& x1, CDoublePoint& x2, bool wholeWhenNone)
{
    // A line through the click at right angles to the segment splits the crossings into two sides,
    // and the nearest on each side becomes a bound. On a segment from (0,0) to (100,0) clicked at
    // (40,0), crossings at x = 10, 30, 60 and 90 give 30 and 60.
    const CDoubleLine across(click, CDoubleLine(s, e).Rad() + kEraseHalfPi, 100.0);
    const CDoublePoint* a = nullptr;
    const CDoublePoint* b = nullptr;
    for (const CDoublePoint& x : cuts) {
        const int side = across.Lsgn(x);
        const CDoublePoint*& best = side == 1 ? a : b;
        // A crossing exactly on the dividing line belongs to neither side and is ignored.
        if (side != 0 && (best == nullptr || click.Dist(x) < click.Dist(*best))) {
            best = &x;
        }
    }
    if (a == nullptr && b == nullptr) {
        // A line gives up here, while a polyline segment without bounds is deleted from end to
        // end.
        if (!wholeWhenNone) {
            return false;
        }
        x1 = s;
        x2 = e;
        return true;
    }
    // The missing bound is an end of the segment.
    auto endOn = [&](int side) {
        // Normally the ends lie on opposite sides and the one on the open side is taken: with the
        // click at 40 and a single crossing at 60, the part from 0 to 60 goes. If both ends are on
        // one side, as when the click is beyond the segment, the nearer end serves.
        const int ss = across.Lsgn(s);
        const int se = across.Lsgn(e);
        if (ss == se) {
            return click.Dist(s) < click.Dist(e) ? s : e;
        }
        if (ss == side) {
            return s;
        }
        if (se == side) {
            return e;
        }
        return click.Dist(s) < click.Dist(e) ? s : e;
    };
    // x1 and x2 come out in no fixed order along the segment, so callers compare ends or distances
    // themselves.
    if (a != nullptr && b != nullptr) {
        x1 = *a;
        x2 = *b;
    } else if (b != nullptr) {
        x1 = endOn(1);
        x2 = *b;
    } else {
        x1 = endOn(-1);
        x2 = *a;
    }
    return true;
}

// The oval's direction angles as angles of its parameter.
void EraseOvalAngles(double& start, double& sweep, double r1, double r2)
{
    // With a zero radius there is no ratio to scale by, so the angles stay as they came.
    if (r1 == 0.0 || r2 == 0.0) {
        return;
    }
    const double a = start;
    const double b = NormalizeRadians(a + sweep);
    double ax = std::cos(a), ay = std::sin(a), bx = std::cos(b), by = std::sin(b);
    const double d = r2 / r1;
    if (r2 > r1) {
        ax *= d;
        bx *= d;
    } else {
        ay *= d;
        by *= d;
    }
    double first = NormalizeRadians(std::atan2(ay, ax));
    double second = NormalizeRadians(std::atan2(by, bx));
    if (r1 > r2) {
        first = NormalizeRadians(first + kEraseHalfPi);
        second = NormalizeRadians(second + kEraseHalfPi);
    }
    start = first;
    sweep = NormalizeRadians(second - first);
}

} // namespace

namespace kvtools {

// Each piece runs from an end of the line towards the cut, so the one at the far end is reversed,
// with its move pen on the old end. A line from (0,0) to (100,0) with p at 60 and q at 30 leaves
// (0,0) to (30,0) and (100,0) to (60,0).
void CutLineBetween(CPDFunc& f, CEntity* line, const CDoublePoint& start, const CDoublePoint& p,
                    const CDoublePoint& q)
{
    if (EraseSame(p, q)) {
        return;
    }
    const CDoublePoint a = start;
    const CDoublePoint b = line->GetFirstPoint();
    std::vector<std::pair<CDoublePoint, CDoublePoint>> pieces;
    // A cut point on an end leaves one piece, from the other end to the other cut point. If those
    // two coincide as well, the piece has no length and is skipped below, so the whole line goes.
    if (EraseSame(a, p)) {
        pieces.emplace_back(b, q);
    } else if (EraseSame(a, q)) {
        pieces.emplace_back(b, p);
    } else if (EraseSame(b, p)) {
        pieces.emplace_back(a, q);
    } else if (EraseSame(b, q)) {
        pieces.emplace_back(a, p);
    } else {
        const bool pNearer = a.Dist(p) < a.Dist(q);
        pieces.emplace_back(a, pNearer ? p : q);
        pieces.emplace_back(b, pNearer ? q : p);
    }
    const WORD number = static_cast<CLine*>(line)->m_nDivide;
    // The pieces copy their attributes from the line after this message, so the loop relies on the
    // removed line staying readable.
    SendToToolView(f, VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(line), 0);
    for (const auto& [from, to] : pieces) {
        if (EraseSame(from, to)) {
            continue;
        }
        auto* pen = new CMovePen(from);
        auto* piece = new CLine(to);
        pen->SetCommonParameter(line);
        piece->SetCommonParameter(line);
        pen->m_nDivide = number;
        piece->m_nDivide = number;
        // The pen has to go in straight before its line, since a line takes its start from the
        // entity in front of it.
        AddEntity(f, pen, false);
        AddEntity(f, piece, false);
    }
}

} // namespace kvtools

void CPDEditErase2P::Start()
{
    ShowToolPrompt(*this, 24101);
}

UINT CPDEditErase2P::NameId() const { return 24096; }

int CPDEditErase2P::Back()
{
    return DropBand(*this, false);
}

// Closes the uncommitted changes into one step; called after a click that cut something and once
// after a whole drag.
void CPDEditErase2P::Commit()
{
    SendToToolView(*this, WM_COMMAND, kCommitStep, 0);
}

// A null point is ignored. m_nPoints is 1 only between the two points of a drag line, and it is
// reset before the cut so that the next point starts afresh whatever the cut did.
void CPDEditErase2P::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr || m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return;
    }
    if (m_nPoints == 1) {
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        DragCut(m_points[0], *point);
    } else {
        ClickElement(*point);
    }
    Start();
}

void CPDEditErase2P::ClickElement(const CDoublePoint& click)
{
    CEntitySearch search(m_pDataContainer, GetSearchContext());
    CDoubleRect box = m_pickRect;
    box.NormalizeRect();
    CEntity* e = search.FindNearest(box, kPickFilter, 0, 0, 0, 0);
    // Nothing hit: the click becomes the first end of the drag line. It is kept in m_points
    // because the band is given that address.
    if (e == nullptr) {
        m_points[0] = click;
        m_nPoints = 1;
        SendToToolView(*this, VM_BAND_CREATE, 0, reinterpret_cast<LPARAM>(m_points));
        return;
    }
    // Grouped elements and splines are refused with a message here, while DragCut passes over them
    // silently.
    if (e->m_nGroup != 0) {
        Warn(*this, e->m_bCable ? 25270 : 24522);
        return;
    }
    if (e->m_nType == ENTITY_SPLINE) {
        Warn(*this, 24156);
        return;
    }
    // A false answer means the page is unchanged, so there is nothing to commit.
    if (!CutAt(e, click, false)) {
        KvCommandHost().Beep(MB_ICONASTERISK);
        return;
    }
    Commit();
}

// One element cut at the click; nothing is committed here.
bool CPDEditErase2P::CutAt(CEntity* e, const CDoublePoint& click, bool fromDrag)
{
    CEntitySearch search(m_pDataContainer, GetSearchContext());
    // A polyline is cut on the one segment nearest to the click, and only that segment's crossings
    // count. An empty list is passed on, because the segment is then deleted whole.
    if (e->m_nType == ENTITY_PLLINE) {
        auto* pl = static_cast<CPlLine*>(e);
        CDoubleLine segment;
        if (pl->GetNearestLine(click, segment) < 0) {
            return false;
        }
        const unsigned filter = fromDrag ? kSegmentCrossFilter : kEntityCrossFilter;
        return CutPolyline(pl, click, segment, TakeCrossPoints(search.CollectCrossPoints(segment, nullptr, filter, 0)));
    }
    if (e->m_nType == ENTITY_LINE) {
        CEntity* start = m_pDataContainer->GetPrevEntity(e);
        if (start == nullptr) {
            return false;
        }
        // A line stores just its end, so its start is supplied through the move pen before the
        // crossings are collected.
        CEntity::SetMovePen(start);
    }
    if (e->m_nType != ENTITY_LINE && e->m_nType != ENTITY_CIRCLE && e->m_nType != ENTITY_ARC) {
        return false;
    }
    const std::vector<CDoublePoint> cuts = TakeCrossPoints(search.CollectEntityCrossPoints(e, kEntityCrossFilter));
    if (cuts.empty()) {
        return false;
    }
    switch (e->m_nType) {
    case ENTITY_LINE: return CutLine(e, click, cuts);
    case ENTITY_CIRCLE: return CutCircle(static_cast<CCircle*>(e), click, cuts);
    default: return CutArc(static_cast<CArc*>(e), click, cuts);
    }
}

void CPDEditErase2P::DragCut(const CDoublePoint& from, const CDoublePoint& to)
{
    CDoubleLine drag(from, to);
    std::vector<CDoublePoint> crossings;
    {
        // The crossings are gathered before the first cut, because the cuts change the page that
        // the search reads.
        CEntitySearch search(m_pDataContainer, GetSearchContext());
        crossings = TakeCrossPoints(search.CollectCrossPoints(drag, nullptr, kSegmentCrossFilter, 0));
    }
    if (crossings.empty()) {
        KvCommandHost().Beep(MB_ICONASTERISK);
        return;
    }
    bool changed = false;
    for (const CDoublePoint& x : crossings) {
        // The element is looked up anew in a 2 by 2 box round each crossing, so one that was cut
        // at an earlier crossing is found as its new piece. The crossing then takes the place of
        // the click.
        CEntitySearch search(m_pDataContainer, GetSearchContext());
        CDoubleRect box(x.x - 1, x.y - 1, x.x + 1, x.y + 1);
        CEntity* e = search.FindNearest(box, kPickFilter, 0, 0, 0, 0);
        if (e == nullptr || e->m_nGroup != 0 || e->m_nType == ENTITY_SPLINE) {
            continue;
        }
        // CutAt stands first so that it runs even after an earlier change; the other way round, ||
        // would skip it.
        changed = CutAt(e, x, true) || changed;
    }
    if (changed) {
        Commit();
    }
}

bool CPDEditErase2P::CutLine(CEntity* line, const CDoublePoint& click, const std::vector<CDoublePoint>& cuts)
{
    CEntity* startEntity = m_pDataContainer->GetPrevEntity(line);
    if (startEntity == nullptr) {
        return false;
    }
    const CDoublePoint s = startEntity->GetFirstPoint();
    const CDoublePoint e = line->GetFirstPoint();
    CDoublePoint x1, x2;
    // Coinciding bounds enclose nothing, so the line is left alone.
    if (!ErasePartBounds(click, s, e, cuts, x1, x2, false) || EraseSame(x1, x2)) {
        return false;
    }
    CutLineBetween(*this, line, s, x1, x2);
    return true;
}

bool CPDEditErase2P::CutCircle(CCircle* circle, const CDoublePoint& click, const std::vector<CDoublePoint>& cuts)
{
    // A single crossing cannot bound a part of a closed curve.
    if (cuts.size() < 2) {
        return false;
    }
    const CDoublePoint c = circle->m_ptCenter;
    // Crossings are measured as turns from the click's direction, so the smallest and the largest
    // turn are its neighbours on either side. Clicked at 90 degrees with crossings at 30, 120 and
    // 200, the turns are 300, 30 and 110: the kept arc starts at 120 and sweeps 270, and the part
    // from 30 to 120 goes.
    const double a0 = c.Rad(click);
    double dmin = 0.0, dmax = 0.0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const double d = NormalizeRadians(c.Rad(cuts[i]) - a0);
        dmin = i == 0 ? d : std::min(dmin, d);
        dmax = i == 0 ? d : std::max(dmax, d);
    }
    if (dmin == dmax) {
        return false;
    }
    auto* arc = new CArc;
    arc->SetCommonParameter(circle);
    arc->m_ptCenter = c;
    arc->m_dRadius = circle->m_dRadius;
    arc->m_dRadius2 = circle->m_dRadius2;
    arc->m_dAngle = circle->m_dAngle;
    // The stored start is relative to the rotation, so m_dAngle is taken off.
    arc->m_dStartAngle = NormalizeRadians(a0 + dmin - circle->m_dAngle);
    arc->m_dSweepAngle = NormalizeRadians(dmax - dmin);
    if (circle->IsOval()) {
        EraseOvalAngles(arc->m_dStartAngle, arc->m_dSweepAngle, arc->m_dRadius, arc->m_dRadius2);
    }
    SendToToolView(*this, VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(circle), 0);
    AddEntity(*this, arc, false);
    return true;
}

bool CPDEditErase2P::CutArc(CArc* arc, const CDoublePoint& click, std::vector<CDoublePoint> cuts)
{
    if (cuts.empty()) {
        return false;
    }
    const CDoublePoint s = arc->GetArcPoint(arc->m_dStartAngle);
    const CDoublePoint e = arc->GetArcPoint(arc->m_dStartAngle + arc->m_dSweepAngle);
    // A lone crossing on the arc's own end bounds nothing.
    if (cuts.size() == 1 && (EraseSame(cuts[0], s) || EraseSame(cuts[0], e))) {
        return false;
    }
    // Crossings on both ends and nowhere else enclose the entire arc, so it goes without leaving a
    // piece.
    if (cuts.size() == 2 && ((EraseSame(cuts[0], s) && EraseSame(cuts[1], e)) || (EraseSame(cuts[0], e) && EraseSame(cuts[1], s)))) {
        SendToToolView(*this, VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(arc), 0);
        return true;
    }
    // The ends join the crossings as possible bounds, so with a crossing on one side only, the cut
    // runs to the arc's end.
    cuts.push_back(s);
    cuts.push_back(e);
    const CDoublePoint c = arc->m_ptCenter;
    const double a0 = c.Rad(click);
    double dmin = 0.0, dmax = 0.0;
    CDoublePoint pmin, pmax;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const double d = NormalizeRadians(c.Rad(cuts[i]) - a0);
        if (i == 0 || d < dmin) {
            dmin = d;
            pmin = cuts[i];
        }
        if (i == 0 || d > dmax) {
            dmax = d;
            pmax = cuts[i];
        }
    }
    if (dmin == dmax) {
        return false;
    }
    // In the open gap, the first point met with growing angle is the start and the last one is the
    // end.
    const bool startNearMin = s.Dist(pmin) <= kSideTolerance;
    const bool endNearMax = e.Dist(pmax) <= kSideTolerance;
    if (startNearMin && endNearMax) {
        // The click lies off the arc.
        return false;
    }
    const double rot = arc->m_dAngle;
    const double r1 = arc->m_dRadius, r2 = arc->m_dRadius2;
    // The stored angles are brought to directions from the centre, the measure in which the
    // crossings were taken.
    const double startDir = EllipseParamAngle(arc->m_dStartAngle, r1, r2);
    const double endDir = EllipseParamAngle(arc->m_dStartAngle + arc->m_dSweepAngle, r1, r2);
    const double oldSweep = NormalizeRadians(endDir - startDir);
    const double ccwCut = NormalizeRadians(a0 + dmin - rot);
    std::vector<std::pair<double, double>> pieces;  // start, sweep as directions
    // An arc from 0 to 180 degrees clicked at 90 with crossings at 60 and 120 keeps 0 to 60 and
    // 120 to 180. Clicked at 150 with one crossing at 120, dmin is 30 at the end and dmax 330 at
    // the crossing, so the sweep becomes 180 - (30 - 330) = 480, normalised to 120.
    if (s.Dist(pmax) <= kSideTolerance) {
        pieces.emplace_back(ccwCut, NormalizeRadians(endDir - ccwCut));
    } else if (e.Dist(pmin) <= kSideTolerance) {
        pieces.emplace_back(startDir, NormalizeRadians(oldSweep - (dmin - dmax)));
    } else {
        pieces.emplace_back(startDir, NormalizeRadians(a0 + dmax - startDir - rot));
        pieces.emplace_back(ccwCut, NormalizeRadians(endDir - ccwCut));
    }
    SendToToolView(*this, VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(arc), 0);
    const bool oval = arc->IsOval() != 0;
    for (auto [start, sweep] : pieces) {
        auto* piece = new CArc;
        piece->SetCommonParameter(arc);
        piece->m_ptCenter = c;
        piece->m_dRadius = r1;
        piece->m_dRadius2 = r2;
        piece->m_dAngle = rot;
        if (oval) {
            EraseOvalAngles(start, sweep, r1, r2);
        }
        piece->m_dStartAngle = start;
        piece->m_dSweepAngle = sweep;
        AddEntity(*this, piece, false);
    }
    return true;
}

bool CPDEditErase2P::CutPolyline(CPlLine* pl, const CDoublePoint& click, const CDoubleLine& segment,
                                 const std::vector<CDoublePoint>& cuts)
{
    const CDoublePoint d = segment.m_ptStart;
    const CDoublePoint e = segment.m_ptEnd;
    CDoublePoint x1, x2;
    // With the last argument true the answer is always true, so it is not tested.
    ErasePartBounds(click, d, e, cuts, x1, x2, true);
    if (EraseSame(x1, x2)) {
        return false;
    }
    const int k = pl->GetElementNumber(segment);
    if (k < 0) {
        return false;
    }
    std::vector<CDoubleLine> segs;
    CDoublePoint prev = pl->m_ptStart;
    // m_pPoints leaves out the start, so m_nCount points make as many segments, and k must lie in
    // that range.
    for (int i = 0; i < pl->m_nCount; ++i) {
        segs.emplace_back(prev, pl->m_pPoints[i]);
        prev = pl->m_pPoints[i];
    }
    if (k >= static_cast<int>(segs.size())) {
        return false;
    }
    CDoubleLine& cut = segs[static_cast<size_t>(k)];
    const bool whole = (EraseSame(cut.m_ptStart, x1) && EraseSame(cut.m_ptEnd, x2)) ||
                       (EraseSame(cut.m_ptStart, x2) && EraseSame(cut.m_ptEnd, x1));
    if (whole) {
        segs.erase(segs.begin() + k);
    } else if (EraseSame(cut.m_ptStart, x1) || EraseSame(cut.m_ptStart, x2)) {
        // One bound sits on an end, so the segment is only shortened to the other bound.
        cut.m_ptStart = EraseSame(cut.m_ptStart, x1) ? x2 : x1;
    } else if (EraseSame(cut.m_ptEnd, x1) || EraseSame(cut.m_ptEnd, x2)) {
        cut.m_ptEnd = EraseSame(cut.m_ptEnd, x1) ? x2 : x1;
    } else {
        const bool firstNear = cut.m_ptStart.Dist(x1) <= cut.m_ptStart.Dist(x2);
        const CDoublePoint nearCut = firstNear ? x1 : x2;
        const CDoublePoint farCut = firstNear ? x2 : x1;
        // The old end is saved and cut is changed before the insert, which can move the vector's
        // storage and leave the reference dangling.
        const CDoublePoint oldEnd = cut.m_ptEnd;
        cut.m_ptEnd = nearCut;
        segs.insert(segs.begin() + k + 1, CDoubleLine(farCut, oldEnd));
    }
    std::vector<std::vector<CDoubleLine>> runs;
    // Neighbouring segments that still share a point form a run; the gap left by the cut starts a
    // new one.
    for (const CDoubleLine& sg : segs) {
        if (runs.empty() || !EraseSame(runs.back().back().m_ptEnd, sg.m_ptStart)) {
            runs.emplace_back();
        }
        runs.back().push_back(sg);
    }
    // On a closed polyline the two runs still meet at its start point. A square A-B-C-D-A without
    // B-C gives the runs A-B and C-D-A, joined here into C-D-A-B.
    if (pl->IsClosed() && runs.size() == 2) {
        std::vector<CDoubleLine> joined = runs[1];
        joined.insert(joined.end(), runs[0].begin(), runs[0].end());
        runs = {joined};
    }
    SendToToolView(*this, VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(pl), 0);
    // A run of one segment goes back as a move pen and a line, a longer one as a polyline. With no
    // runs, as after deleting the only segment, the polyline is just removed.
    for (const std::vector<CDoubleLine>& run : runs) {
        if (run.size() == 1) {
            auto* pen = new CMovePen(run[0].m_ptStart);
            auto* line = new CLine(run[0].m_ptEnd);
            pen->SetCommonParameter(pl);
            line->SetCommonParameter(pl);
            AddEntity(*this, pen, false);
            AddEntity(*this, line, false);
            continue;
        }
        std::vector<CDoublePoint> points;
        for (const CDoubleLine& sg : run) {
            points.push_back(sg.m_ptEnd);
        }
        auto* piece = new CPlLine;
        piece->SetCommonParameter(pl);
        piece->SetPoints(run[0].m_ptStart, points.data(), static_cast<int>(points.size()));
        AddEntity(*this, piece, false);
    }
    return true;
}
