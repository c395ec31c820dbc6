// The connection walks behind the view's circuit queries: connection
// points, bundle spacings and the on-a-connection test.

#include "view/ConnectionHits.h"

#include "common/GeometryHelpers.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "platform/core/ObList.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHitOnLine = 0.1;
constexpr double kHitSameEnd = 1e-10;
constexpr double kHitLevel = 1e-5;

// Compared per axis within 1e-10, far tighter than the 0.1 used across a line, so only coordinates
// that agree apart from rounding count as meeting.
bool HitSamePoint(const CDoublePoint& a, const CDoublePoint& b)
{
    return std::fabs(a.x - b.x) <= kHitSameEnd && std::fabs(a.y - b.y) <= kHitSameEnd;
}

// v lies strictly between a and b, in either order.
bool HitStrictlyBetween(double v, double a, double b)
{
    return v > std::min(a, b) && v < std::max(a, b);
}

// v lies between a and b widened by 1.0 at both ends, edges included.
bool HitWithinWidened(double v, double a, double b)
{
    return v >= std::min(a, b) - 1.0 && v <= std::max(a, b) + 1.0;
}

int HitBundleWires(const CElecLine& e)
{
    return std::clamp<int>(std::max(e.m_nPhaseStart, e.m_nPhaseEnd), 1, 4);
}

int HitBranchPoints(const COR& e)
{
    return std::clamp<int>(e.m_nCount, 0, 4);
}

// The end point a line starts from: the point of the entity before it.
CDoublePoint HitLineStartOf(const CEntity* e)
{
    // Only one point of a line is read, its end, so its start has to come from the entity before
    // it in the list.
    if (e->m_nType == ENTITY_LINE)
        return static_cast<const CLine*>(e)->m_Point;
    if (e->m_nType == ENTITY_MOVEPEN)
        return static_cast<const CMovePen*>(e)->m_Point;
    return e->GetFirstPoint();
}

// The counting of wire ends that meet the point.
struct HitEndCount {
    const CDoublePoint& p;
    int count = 0;
    void Note(const CDoublePoint& end)
    {
        if (HitSamePoint(end, p))
            ++count;
    }
};

// A wire piece from s to e: on it when inside (strictly) along its run and
// within 0.1 across.
bool HitOnVerticalPiece(const CDoublePoint& p, const CDoublePoint& s, const CDoublePoint& e)
{
    return IsNearWithin(s.x, p.x, kHitOnLine) && HitStrictlyBetween(p.y, s.y, e.y);
}

bool HitOnHorizontalPiece(const CDoublePoint& p, const CDoublePoint& s, const CDoublePoint& e)
{
    return IsNearWithin(s.y, p.y, kHitOnLine) && HitStrictlyBetween(p.x, s.x, e.x);
}

} // namespace

// The digits are counted first, then digits - 1 - n of them are divided away and the last one left
// is used. For pattern 321, wire 0 gives 3 - 1 = 2, wire 1 gives 1 and wire 2 gives 0. A digit 0
// gives -1, an offset to the opposite side.
int KvWireOffsetCount(unsigned pattern, int n)
{
    int digits = 0;
    for (unsigned v = pattern; v != 0; v /= 10)
        ++digits;
    // Pattern 0 has no digits, so it ends here even for n = 0 and leaves the wire at its own
    // index.
    if (n < 0 || n >= digits)
        return n;
    unsigned v = pattern;
    for (int i = 0; i < digits - 1 - n; ++i)
        v /= 10;
    return static_cast<int>(v % 10) - 1;
}

int KvConnectionPointAt(const CObList* list, const CDoublePoint& p)
{
    if (list == nullptr)
        return 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const auto* e = static_cast<const CEntity*>(list->GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_CONTPOINT)
            continue;
        const CDoublePoint& at = static_cast<const CContPoint*>(e)->m_Point;
        if (IsNearWithin(at.x, p.x, kHitOnLine) && IsNearWithin(at.y, p.y, kHitOnLine))
            return 1;
    }
    return 0;
}

// List order decides, as the walk stops at the first match. The point is tested against the stored
// points, not against each wire of the bundle.
int KvBundleSpacingAt(const CObList* list, double x, double y, BOOL horizontal)
{
    if (list == nullptr || list->IsEmpty())
        return -1;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const auto* entity = static_cast<const CEntity*>(list->GetNext(pos));
        if (entity == nullptr)
            continue;
        if (entity->m_nType == ENTITY_ELECLINE) {
            const auto& e = *static_cast<const CElecLine*>(entity);
            if (HitBundleWires(e) == 1 || (e.m_bHorizontal != 0) != (horizontal != FALSE))
                continue;
            // The piece is widened by 1.0 lengthwise, so one from y = 10 to 50 is hit from 9 to
            // 51.
            if (!horizontal && IsNearWithin(e.m_ptStart.x, x, kHitOnLine) && HitWithinWidened(y, e.m_ptStart.y, e.m_ptEnd.y))
                return e.m_nPitchY;
            if (horizontal && IsNearWithin(e.m_ptStart.y, y, kHitOnLine) && HitWithinWidened(x, e.m_ptStart.x, e.m_ptEnd.x))
                return e.m_nPitchX;
        } else if (entity->m_nType == ENTITY_OR) {
            const auto& e = *static_cast<const COR*>(entity);
            if (e.m_nPhase == 1)
                continue;
            const int n = HitBranchPoints(e);
            for (int k = 0; k + 1 < n; ++k) {
                const CDoublePoint& s = e.m_Points[k];
                const CDoublePoint& t = e.m_Points[k + 1];
                // The two x must be exactly equal here, unlike in KvConnectionAt, which takes a
                // difference below 1.0 as upright; a slanted piece matches neither case.
                if (!horizontal && s.x == t.x && IsNearWithin(s.x, x, kHitOnLine) && HitWithinWidened(y, s.y, t.y))
                    return e.m_nPitchY;
                if (horizontal && s.y == t.y && IsNearWithin(s.y, y, kHitOnLine) && HitWithinWidened(x, s.x, t.x))
                    return e.m_nPitchX;
            }
        }
    }
    return -1;
}

int KvConnectionAt(const CObList* list, const CDoublePoint& p, const KvConnectionQuery& query, int* wires)
{
    if (list == nullptr || list->IsEmpty())
        return -1;
    HitEndCount ends{p};
    const CEntity* before = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const auto* entity = static_cast<const CEntity*>(list->GetNext(pos));
        // Remembered before any skip, so a line finds its true predecessor even when that is of a
        // kind not tested here. After a null entry there is none, and the line is passed over.
        const CEntity* previous = before;
        before = entity;
        if (entity == nullptr)
            continue;
        switch (entity->m_nType) {
        case ENTITY_LINE: {
            const auto& line = *static_cast<const CLine*>(entity);
            if (query.excludeFreeLines || previous == nullptr || line.m_nAux != 0)
                break;
            // Written before the test for a hit, so a miss still leaves a count behind; if nothing
            // is examined, the caller's value is untouched.
            if (wires != nullptr)
                *wires = 1;
            const CDoublePoint s = HitLineStartOf(previous);
            const CDoublePoint& e = line.m_Point;
            const bool level = std::fabs(s.y - e.y) < kHitLevel && s.x != e.x;
            const bool upright = std::fabs(s.x - e.x) < kHitLevel && s.y != e.y;
            if ((level && HitOnHorizontalPiece(p, s, e)) || (upright && HitOnVerticalPiece(p, s, e)))
                return 1;
            // Reached for slanted lines too. Two lines drawn one after the other share a point,
            // counted once as an end and once as a start, which is enough for a hit at the corner.
            ends.Note(s);
            ends.Note(e);
            break;
        }
        case ENTITY_ELECLINE: {
            const auto& b = *static_cast<const CElecLine*>(entity);
            const int count = HitBundleWires(b);
            if (wires != nullptr)
                *wires = count;
            // Spacing across a vertical bundle, down a horizontal one, and
            // at the terminal end.
            const double a = b.m_nPitchY;
            const double down = b.m_nPitchX;
            const double c = b.m_nPitchT;
            // The strict test leaves out the ends of a wire. With this set, the lower end of a
            // vertical wire or the right end of a horizontal one counts too, but only at exactly
            // that coordinate along the run.
            const bool openEnd = b.m_nEndFlagEnd == 0 && query.openEnds;
            for (int n = 0; n < count; ++n) {
                const int d1 = KvWireOffsetCount(b.m_nPatternStart, n);
                const int d2 = KvWireOffsetCount(b.m_nPatternEnd, n);
                if (b.m_bHorizontal == 0) {
                    // Wires stand side by side at steps of a, and each end is lowered by its own
                    // offset count. With start (100, 200), a = 10, down = 5 and start pattern 321,
                    // wire 0 starts at (100, 190) and wire 1 at (110, 195).
                    const CDoublePoint s(b.m_ptStart.x + a * n, b.m_ptStart.y - down * d1);
                    const CDoublePoint e(b.m_ptEnd.x + a * n, b.m_ptEnd.y - c * d2);
                    if (HitOnVerticalPiece(p, s, e) ||
                        (openEnd && IsNearWithin(s.x, p.x, kHitOnLine) && p.y == std::min(s.y, e.y)))
                        return static_cast<int>(a);
                    ends.Note(s);
                    ends.Note(e);
                } else {
                    const CDoublePoint s(b.m_ptStart.x + a * d1, b.m_ptStart.y - down * n);
                    const CDoublePoint e(b.m_ptEnd.x + c * d2, b.m_ptEnd.y - down * n);
                    if (HitOnHorizontalPiece(p, s, e) ||
                        (openEnd && IsNearWithin(s.y, p.y, kHitOnLine) && p.x == std::max(s.x, e.x)))
                        return static_cast<int>(down);
                    ends.Note(s);
                    ends.Note(e);
                }
            }
            break;
        }
        case ENTITY_OR: {
            const auto& r = *static_cast<const COR*>(entity);
            const int count = std::clamp<int>(r.m_nPhase, 1, 4);
            if (wires != nullptr)
                *wires = count;
            const int n = HitBranchPoints(r);
            const double a = r.m_nPitchY;
            const double down = r.m_nPitchX;
            const double c = r.m_nPitchT;
            for (int j = 0; j < count; ++j) {
                // Carries the end of one piece into the next, so a wire stays joined at its bends;
                // the stored points set it only at k = 0.
                CDoublePoint s;
                for (int k = 0; k + 1 < n; ++k) {
                    const CDoublePoint& from = r.m_Points[k];
                    const CDoublePoint& to = r.m_Points[k + 1];
                    const int d1 = KvWireOffsetCount(r.m_nPattern[k], j);
                    const int d2 = KvWireOffsetCount(r.m_nPattern[k + 1], j);
                    const bool upright = std::fabs(from.x - to.x) < 1.0;
                    const bool last = k + 2 == n;
                    if (k == 0)
                        s = upright ? CDoublePoint(from.x + a * j, from.y - down * d1)
                                    : CDoublePoint(from.x + a * d1, from.y - down * j);
                    // The last piece ends with the terminal spacing; an earlier one must stop
                    // where the next piece's wire runs, hence the spacing of the crossing
                    // direction. With points (0, 100), (0, 50), (80, 50), a = 10, down = 5, c = 8
                    // and patterns 321, wire 1 runs (10, 95), (10, 45), (88, 45).
                    const double f = last ? c : (upright ? down : a);
                    const CDoublePoint e = upright ? CDoublePoint(s.x, to.y - f * d2) : CDoublePoint(to.x + f * d2, s.y);
                    if (upright && HitOnVerticalPiece(p, s, e))
                        return static_cast<int>(a);
                    if (!upright && HitOnHorizontalPiece(p, s, e))
                        return static_cast<int>(down);
                    // A bend is noted as the end of one piece and the start of the next, so p on
                    // it reaches a count of 2 although the strict tests pass it by.
                    ends.Note(s);
                    ends.Note(e);
                    s = e;
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // Reached only when no piece was hit. A single end at p is a loose end; two, from one entity
    // or from several, are a joint.
    return ends.count >= 2 ? 1 : -1;
}
