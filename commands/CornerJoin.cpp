// The corner join's patterns and previews.

#include "commands/CornerJoin.h"

#include <cmath>

#include "common/GeometryHelpers.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "uitools/DoubleLine.h"

namespace cornerjoin {

// Only line and move-pen entities take the point. Null and other kinds are passed over silently,
// so callers can hand in pieces that the running join does not have.
void JoinSetPoint(CEntity* e, const CDoublePoint& p)
{
    if (e == nullptr) {
        return;
    }
    if (e->m_nType == ENTITY_LINE) {
        static_cast<CLine*>(e)->m_Point = p;
    } else if (e->m_nType == ENTITY_MOVEPEN) {
        static_cast<CMovePen*>(e)->m_Point = p;
    }
}

CDoublePoint JoinPointOf(const CEntity* e) { return e != nullptr ? e->GetFirstPoint() : CDoublePoint(); }

double JoinDirection(const CDoublePoint& from, const CDoublePoint& to)
{
    return NormalizeRadians(std::atan2(to.y - from.y, to.x - from.x));
}

}   // namespace cornerjoin

using namespace cornerjoin;

// Kept apart from CCornerJoin, so Clear() on the running join leaves the last radius and length as
// they are.
CornerJoinValues& TheCornerJoinValues()
{
    static CornerJoinValues values;
    return values;
}

CCornerJoin& TheCornerJoin()
{
    static CCornerJoin join;
    return join;
}

int CornerJoinPosition(const CDoublePoint& s, const CDoublePoint& e, const CDoublePoint& x)
{
    return CDoubleLine(s, e).LsgnOn(x);
}

// An index outside 0..patterns-1 changes nothing, not even lastPattern. The rows hold four
// segments each, so patterns must not be set above 4.
void CCornerJoin::SetPattern(int k)
{
    if (k < 0 || k >= patterns) {
        return;
    }
    JoinSetPoint(start1, rowA[k].start);
    JoinSetPoint(end1, rowA[k].end);
    JoinSetPoint(start2, rowB[k].start);
    JoinSetPoint(end2, rowB[k].end);
    lastPattern = k;
    // The pieces are on the page already: what it keeps of their shapes goes.
    CEntity::BumpChangeStamp();
}

int CCornerJoin::Preview(int k)
{
    if (k < 0 || k >= patterns) {
        return 0;
    }
    if (kind == kJoinArc && arc != nullptr) {
        // The circle of radius r touching both kept pieces, inside the corner.
        const double r = TheCornerJoinValues().lastRadius * scaleFactor;
        const CDoublePoint x = cross;
        // Worked case: cross (0,0), sides at 0 and 90 degrees, r = 10. Half is 45 degrees, the
        // centre lies 14.14 out at (10,10), and the feet lie 10 out at (10,0) and (0,10).
        const double a1 = JoinDirection(x, rowA[k].start);
        const double a2 = JoinDirection(x, rowB[k].start);
        const double d = NormalizeRadians(a2 - a1);
        const double half = (d > kJoinPi ? 2.0 * kJoinPi - d : d) / 2.0;
        if (std::sin(half) < 1e-9 || std::tan(half) < 1e-9) {
            return 1;   // parallel sides: no fillet, the preview stays as it was
        }
        // Must come before the feet are set, because it writes the full pattern ends into end1 and
        // end2, which the feet then replace.
        SetPattern(k);
        const double bisector = d > kJoinPi ? a1 - (2.0 * kJoinPi - d) / 2.0 : a1 + d / 2.0;
        const double toCentre = r / std::sin(half);
        const double toFoot = r / std::tan(half);
        const CDoublePoint centre(x.x + toCentre * std::cos(bisector), x.y + toCentre * std::sin(bisector));
        const CDoublePoint foot1(x.x + toFoot * std::cos(a1), x.y + toFoot * std::sin(a1));
        const CDoublePoint foot2(x.x + toFoot * std::cos(a2), x.y + toFoot * std::sin(a2));
        JoinSetPoint(end1, foot1);
        JoinSetPoint(end2, foot2);
        arc->m_ptCenter = centre;
        arc->m_dRadius = r;
        arc->m_dRadius2 = r;
        const double f1 = JoinDirection(centre, foot1);
        const double f2 = JoinDirection(centre, foot2);
        // The sweep is kept positive and on the corner's side by choosing which foot starts the
        // arc. In the worked case f1 is 270 and f2 is 180 degrees, so the arc starts at 180 and
        // sweeps 90.
        if (d > kJoinPi) {
            arc->m_dStartAngle = f1;
            arc->m_dSweepAngle = NormalizeRadians(f2 - f1);
        } else {
            arc->m_dStartAngle = f2;
            arc->m_dSweepAngle = NormalizeRadians(f1 - f2);
        }
    } else if (kind == kJoinCut) {
        // The directions below are read back from the start entities, so they are right only once
        // this pattern is in them.
        SetPattern(k);
        const double c = TheCornerJoinValues().lastLength * scaleFactor;
        const CDoublePoint x = cross;
        const double a1 = JoinDirection(x, JoinPointOf(start1));
        const double a2 = JoinDirection(x, JoinPointOf(start2));
        // Both sides are cut at the same distance c from the corner. A length of 5 with scale
        // factor 2 cuts 10 along each side, and the cut line joins the two points.
        const CDoublePoint n1(x.x + c * std::cos(a1), x.y + c * std::sin(a1));
        const CDoublePoint n2(x.x + c * std::cos(a2), x.y + c * std::sin(a2));
        JoinSetPoint(end1, n1);
        JoinSetPoint(end2, n2);
        JoinSetPoint(cutStart, n1);
        JoinSetPoint(cutEnd, n2);
    } else {
        SetPattern(k);
    }
    // SetPattern has bumped the stamp already, but the ends, the arc and the cut line may have
    // changed since then.
    CEntity::BumpChangeStamp();
    return 1;
}

namespace cornerjoin {
CornerJoinDialogRunner g_joinDialogRunner = nullptr;
}

void KvSetCornerJoinDialogRunner(CornerJoinDialogRunner runner) { g_joinDialogRunner = runner; }

int RunCornerJoinDialogs(CView* view, int kind, int patterns);   // CornerPatternDialogs.cpp

int RunCornerJoinDialog(CView* view, int kind, int patterns)
{
    if (g_joinDialogRunner != nullptr) {
        return g_joinDialogRunner(view, kind, patterns);
    }
    return RunCornerJoinDialogs(view, kind, patterns);
}
