/*
 * Cuts a horizontal or vertical wire at the connection points of the symbols on it and returns the
 * remaining pieces as new lines. Both public split functions call Split, which differs between the
 * two directions only through SplitAxis and a few row tests. Split collects the points in order
 * along the wire, each with the group number of its symbol, and untangles overlapping groups. It
 * then settles whether the wire's own ends may bound a piece, and last sweeps over the points to
 * open and close pieces. The small counting functions further down answer its questions about
 * groups and ranges.
 */
#include "document/WireSplit.h"

#include "common/NumberText.h"
#include "common/OptionMap.h"
#include "common/SymConnect.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "settings/ProgramSettings.h"
#include "uitools/DoubleLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kOnWire = 3.5;     // a point on the wire, a point at an end
constexpr double kSamePlace = 0.1;  // two values at the same place
constexpr double kSingleGap = 1.0;

bool Within(double a, double b, double t)
{
    return std::fabs(a - b) <= t;
}

// Compares exactly, without the kSamePlace tolerance.
bool HoldsValue(const CConnectionArray& p, double v)
{
    for (const CConnectionEntry& e : p) {
        if (e.v == v) {
            return true;
        }
    }
    return false;
}

// Before the first entry that is greater (equal values go after).
void InsertPending(CConnectionArray& p, double v)
{
    auto it = p.begin();
    while (it != p.end() && !(it->v > v)) {
        ++it;
    }
    p.insert(it, CConnectionEntry{v, 0});
}

// Before the first entry that is greater and not at the same place.
void InsertSymbolPoint(CConnectionArray& p, double raw, int group)
{
    // The place is found with the raw value, but the rounded one is stored. Points at the same
    // place keep their order of insertion, so the array is sorted only to within kSamePlace: 9.98
    // added to 10.0 and 12.0 lands between them, because 10.0 is less than 0.1 away.
    const double v = RoundToDecimals(raw, 5);
    auto it = p.begin();
    while (it != p.end() && !(it->v > raw && !Within(it->v, raw, kSamePlace))) {
        ++it;
    }
    p.insert(it, CConnectionEntry{v, group});
}

// For a row, positions along the wire are x and the fixed coordinate is y; for a column it is the
// reverse.
struct SplitAxis {
    bool row;
    // Along the wire and across it.
    double Along(const CDoublePoint& pt) const { return row ? pt.x : pt.y; }
    double Across(const CDoublePoint& pt) const { return row ? pt.y : pt.x; }
    CDoubleLine* Piece(double at, double from, double to) const
    {
        return row ? new CDoubleLine(CDoublePoint(from, at), CDoublePoint(to, at))
                   : new CDoubleLine(CDoublePoint(at, from), CDoublePoint(at, to));
    }
};

struct Piece {
    double from;
    double to;
};

bool GroupOccursBefore(const CConnectionArray& p, size_t i)
{
    for (size_t k = 0; k < i; ++k) {
        if (p[k].g == p[i].g) {
            return true;
        }
    }
    return false;
}

// startFlag and endFlag say whether x1 and x2 themselves may bound a piece; without them pieces
// run only between connection points. x1 may be greater than x2. The result is null only for a
// null list; otherwise it is a new list of new lines, possibly empty, which the caller must
// delete.
CObList* Split(const SplitAxis& axis, const CEntityList* list, const CObList* pending, double at, double x1,
               BOOL startFlag, double x2, BOOL endFlag, int* endInSymbol, const CPageInfo* page,
               const CObList* optionAreas, const CMapStringToOb* optionMap)
{
    if (list == nullptr) {
        return nullptr;
    }
    const bool row = axis.row;

    // Two columns: only the symbols of the wire's own column take part.
    bool twoColumns = false;
    double split = 0.0;
    int side = 0;
    if (row && page != nullptr && page->pageKind <= 6 && page->gridLayout == 2) {
        twoColumns = true;
        split = static_cast<double>(page->gridOriginX) + page->rightOffset;
        // Taken from the given start, before the ends are swapped. With gridOriginX 100 and
        // rightOffset 200 the border is 300, and a wire starting at exactly 300 belongs to the
        // right side.
        side = x1 >= split ? 1 : 0;
    }

    // The swap below loses which end was the start, and the endInSymbol test for a single point
    // still needs it.
    const double givenStart = x1;
    const double givenEnd = x2;
    bool reversed = false;
    if (x1 > x2) {
        std::swap(x1, x2);
        // The flags belong to their ends and must move with them. From here on x1 <= x2 holds.
        std::swap(startFlag, endFlag);
        reversed = true;
    }

    CConnectionArray p;
    p.reserve(32);
    if (pending != nullptr) {
        for (POSITION pos = pending->GetHeadPosition(); pos;) {
            const auto* c = static_cast<const CSymConnect*>(pending->GetNext(pos));
            if (Within(axis.Across(c->m_Point), at, kOnWire)) {
                InsertPending(p, axis.Along(c->m_Point));
            }
        }
    }
    const bool skipSame = TheProgramSettings().disp.skipCsp != 0;
    int group = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CEntity* e = list->GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL) {
            continue;
        }
        auto* s = static_cast<CSymbol*>(e);
        if (row && optionAreas != nullptr && IsInInactiveOptionArea(optionAreas, optionMap, page, s)) {
            continue;
        }
        // A symbol without connection points uses up no group number. One whose points all miss
        // the wire does, so a group may be empty.
        if (s->m_ConnectList.IsEmpty()) {
            continue;
        }
        for (POSITION cp = s->m_ConnectList.GetHeadPosition(); cp;) {
            const auto* c = static_cast<const CSymConnect*>(s->m_ConnectList.GetNext(cp));
            if (!Within(axis.Across(c->m_Point), at, kOnWire)) {
                continue;
            }
            const double v = axis.Along(c->m_Point);
            if (twoColumns && (v >= split ? 1 : 0) != side) {
                continue;
            }
            if (skipSame && HoldsValue(p, v)) {
                continue;
            }
            InsertSymbolPoint(p, v, group);
        }
        ++group;
    }

    // Bounded for safety; each pass moves a point towards its own group.
    for (size_t pass = 0; pass <= p.size() * p.size() && MergeInterleavedGroups(p); ++pass) {
    }
    const int groupCount = group;
    const int n0 = static_cast<int>(p.size());

    // Decided before the group repair below removes points. A single point counts when it lies on
    // the wire nearer to the given end: for a wire from 0 to 100, a point at 80 is 80 from the
    // start and 20 from the end, so the answer is 1.
    if (endInSymbol != nullptr) {
        *endInSymbol = 0;
        if (n0 == 1) {
            const double v = p[0].v;
            if (x1 <= v && v <= x2 && std::fabs(givenStart - v) > std::fabs(givenEnd - v)) {
                *endInSymbol = 1;
            }
        } else if (n0 > 1 && !reversed) {
            // k is the last point up to the end. The end is in a symbol when that point is the
            // first of its group there: with group 0 at 10 and 20, group 1 at 95 and 105 and the
            // end at 100, k is the point at 95 and the answer is 1.
            int k = -1;
            for (int i = 0; i < n0; ++i) {
                if (p[i].v <= x2) {
                    k = i;
                }
            }
            if (k >= 0 && p[k].v >= x1 && (k == 0 || p[k].g != p[k - 1].g)) {
                *endInSymbol = 1;
            }
        } else if (n0 > 1) {
            // For a reversed wire the given end is x1, so the search runs from the low side: k is
            // the first point from x1 on. It must be the last of its group, seen from a change of
            // group after it or, at the end of the array, from a partner before it.
            int k = -1;
            for (int i = 0; i < n0; ++i) {
                if (p[i].v >= x1) {
                    k = i;
                    break;
                }
            }
            // A row does not count a point exactly at x2, a column does.
            const bool inside = k >= 0 && (row ? p[k].v < x2 : p[k].v <= x2);
            if (inside) {
                const bool last = k == n0 - 1;
                if ((!last && p[k].g != p[k + 1].g) || (last && p[k].g == p[k - 1].g)) {
                    *endInSymbol = 1;
                }
            }
        }
    }

    auto* result = new CObList(10);
    std::vector<Piece> pieces;
    // Each later return goes through here, so the list is handed over even when no piece was
    // found.
    auto finish = [&]() {
        for (const Piece& piece : pieces) {
            result->AddTail(axis.Piece(at, piece.from, piece.to));
        }
        return result;
    };

    // The whole wire between two points of one symbol.
    if (startFlag && endFlag) {
        // prev is the group of the last point at or before the start. If the same group has a
        // point at or past the end, the wire lies between two points of one symbol and stays
        // whole: points at 8 and 52 leave a wire from 10 to 50 uncut.
        int prev = -1;
        for (const CConnectionEntry& e : p) {
            if (Within(e.v, x1, kOnWire) || e.v < x1) {
                prev = e.g;
            } else if (e.g == prev && (Within(e.v, x2, kOnWire) || e.v > x2)) {
                pieces.push_back({x1, x2});
                if (endInSymbol != nullptr) {
                    *endInSymbol = 0;
                }
                return finish();
            }
        }
    }

    // A start inside a symbol does not begin a piece.
    if (startFlag) {
        // Only the first point from x1 on decides. If it shares its group with the last point
        // before x1, the start lies inside that symbol. For a row from 10 to 60 with one symbol's
        // points at 5 and 20, the flag is dropped and the piece runs from 20.
        int prev = -1;
        for (const CConnectionEntry& e : p) {
            if (e.v < x1) {
                prev = e.g;
                continue;
            }
            if (e.g == prev) {
                // A row keeps its start if the only point on the wire is exactly at x2; a column
                // keeps it if the symbol has a point near either end.
                const bool keep = row ? IsOnlyPointAtEnd(p, x1, x2) != FALSE
                                      : HasGroupPointNear(p, e.g, x1) || HasGroupPointNear(p, e.g, x2);
                if (!keep) {
                    startFlag = FALSE;
                }
            }
            break;
        }
    }
    if (endFlag) {
        // The mirror of the start test, read from the far side; a row has no exception here.
        int next = -1;
        for (auto it = p.rbegin(); it != p.rend(); ++it) {
            if (it->v > x2) {
                next = it->g;
                continue;
            }
            if (it->g == next) {
                const bool keep = !row && (HasGroupPointNear(p, it->g, x1) || HasGroupPointNear(p, it->g, x2));
                if (!keep) {
                    endFlag = FALSE;
                }
            }
            break;
        }
    }

    // Group repair: a lone point inside another symbol goes; a symbol with
    // more points keeps its outer two.
    if (row) {
        // Groups are repaired one after the other in the same array, so a later group is judged by
        // the points that are left.
        for (int g = 0; g < groupCount; ++g) {
            const int count = CountGroupPoints(p, g);
            if (count == 1) {
                for (size_t i = 0; i < p.size(); ++i) {
                    if (p[i].g == g) {
                        if (IsInsideOtherGroup(p, groupCount, g, p[i].v)) {
                            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                        }
                        // Leaving the loop right after the erase matters, since the index no
                        // longer fits the shortened array.
                        break;
                    }
                }
            } else if (count >= 3) {
                size_t first = p.size();
                size_t last = 0;
                for (size_t i = 0; i < p.size(); ++i) {
                    if (p[i].g == g) {
                        first = std::min(first, i);
                        last = i;
                    }
                }
                CConnectionArray kept;
                kept.reserve(p.size());
                for (size_t i = 0; i < p.size(); ++i) {
                    // The outer two are the first and last in array order: 10, 20 and 30 become 10
                    // and 30.
                    if (p[i].g != g || i == first || i == last) {
                        kept.push_back(p[i]);
                    }
                }
                p.swap(kept);
            }
        }
    }

    // The sweep along the wire.
    const size_t n = p.size();
    // open means that a piece has begun at pieceStart and waits for its end. Example with both
    // flags, a wire from 0 to 100, one symbol at 40 and 60 and a single point at 80: 40 closes the
    // piece 0 to 40, 60 opens the next, 80 is passed over and the end closes 60 to 100.
    bool open = startFlag != FALSE;
    double pieceStart = startFlag ? x1 : 0.0;
    int prevGroup = -1;
    bool extending = false;
    for (size_t i = 0; i < n; ++i) {
        const double v = p[i].v;
        const int g = p[i].g;
        if (v > x2 && !Within(v, x2, kOnWire)) {
            break;
        }
        if (!open) {
            if (Within(v, x1, kOnWire) || v > x1) {
                // A row counts only the symbol's points on the wire, widened by kOnWire, so a
                // symbol with a second point far outside still counts as single; a column counts
                // them all.
                const int alone = row ? CountGroupPointsInRange(p, g, x1 - kOnWire, x2 + kOnWire)
                                      : CountGroupPoints(p, g);
                // No piece is opened here, so the next point is examined in the same way. A piece
                // from 0 to 40 followed by such a point at 55 becomes 0 to 55.
                if (!pieces.empty() && g != prevGroup && alone == 1) {
                    // A single-point symbol right after a piece lengthens it.
                    pieces.back().to = v;
                    prevGroup = g;
                    extending = true;
                } else {
                    open = true;
                    pieceStart = v;
                    extending = false;
                }
            }
            continue;
        }
        if (Within(v, x1, kOnWire)) {
            // With points of one symbol at 1 and 20 on a wire from 0, the piece from 0 is given up
            // and 20 opens a new one. A point without a partner next to it leaves the piece
            // starting at x1.
            if (i + 1 < n && p[i + 1].g == g) {
                open = false;  // a symbol starts at the wire's start
            }
            continue;
        }
        if (v < x1) {
            continue;
        }
        // True while no piece is finished and an earlier point exists; the next three tests keep
        // the far side of a symbol around the start from ending a piece.
        const bool first = pieces.empty() && i > 0;
        if (row && first && GroupOccursBefore(p, i)
            && ((p[i - 1].g == g && x1 > p[i - 1].v) || (p[i - 1].g != g && x1 >= p[i - 1].v))) {
            if (v > x2) {
                pieceStart = v;
            }
            continue;
        }
        if (!row && first && x1 > p[i - 1].v && GroupOccursBefore(p, i)) {
            pieceStart = v;
            continue;
        }
        // The piece was opened by the symbol's near side, so its start moves to the far side:
        // points 10 and 30 of one symbol make it begin at 30.
        if (first && p[i - 1].g == g && !startFlag) {
            pieceStart = v;
            continue;
        }
        // Passing over the point is allowed only if something can still end the piece: the wire's
        // own end or a point at least kSingleGap further on. Otherwise the piece ends here.
        if (CountGroupPoints(p, g) == 1 && (endFlag || CountPointsInRange(p, v + kSingleGap, x2) != 0)) {
            continue;  // a single connection point does not end a piece
        }
        pieces.push_back({pieceStart, v});
        prevGroup = g;
        open = false;
    }

    // Without endFlag a piece still open is discarded. With it the last piece reaches x2; a sole
    // piece is also cut back to x2 if it ended at a point slightly beyond, such as 102 for an end
    // at 100.
    if (endFlag) {
        if (open) {
            pieces.push_back({pieceStart, x2});
        } else if (extending) {
            pieces.back().to = x2;
        } else if (pieces.size() == 1) {
            pieces.back().to = x2;
        } else if (!pieces.empty() && x2 > pieces.back().to) {
            pieces.back().to = x2;
        }
    }
    return finish();
}

} // namespace

// Turns a group order such as 0, 1, 0 into 0, 0, 1 if the last two points are within kOnWire: with
// points at 10, 20 and 21 the last two exchange their group numbers, while the positions stay. One
// exchange can make another possible, so Split repeats the call until it returns FALSE or its pass
// limit is reached.
BOOL MergeInterleavedGroups(CConnectionArray& p)
{
    BOOL changed = FALSE;
    for (size_t i = 2; i < p.size(); ++i) {
        if (Within(p[i - 1].v, p[i].v, kOnWire) && p[i - 1].g != p[i].g && p[i - 2].g == p[i].g) {
            std::swap(p[i - 1].g, p[i].g);
            changed = TRUE;
        }
    }
    return changed;
}

BOOL HasGroupPointNear(const CConnectionArray& p, int group, double value)
{
    for (const CConnectionEntry& e : p) {
        if (e.g == group && Within(e.v, value, kOnWire)) {
            return TRUE;
        }
    }
    return FALSE;
}

// Needs a point of one other group strictly on each side: between 10 and 30 the value 20 is
// inside, 30 is not.
BOOL IsInsideOtherGroup(const CConnectionArray& p, int groupCount, int group, double value)
{
    for (int h = 0; h < groupCount; ++h) {
        if (h == group) {
            continue;
        }
        bool below = false;
        bool above = false;
        for (const CConnectionEntry& e : p) {
            if (e.g == h) {
                below = below || e.v < value;
                above = above || e.v > value;
            }
        }
        if (below && above) {
            return TRUE;
        }
    }
    return FALSE;
}

int CountGroupPoints(const CConnectionArray& p, int group)
{
    int count = 0;
    for (const CConnectionEntry& e : p) {
        count += e.g == group ? 1 : 0;
    }
    return count;
}

// Both limits belong to the range, as in CountPointsInRange.
int CountGroupPointsInRange(const CConnectionArray& p, int group, double lo, double hi)
{
    int count = 0;
    for (const CConnectionEntry& e : p) {
        count += (e.g == group && lo <= e.v && e.v <= hi) ? 1 : 0;
    }
    return count;
}

int CountPointsInRange(const CConnectionArray& p, double lo, double hi)
{
    int count = 0;
    for (const CConnectionEntry& e : p) {
        count += (lo <= e.v && e.v <= hi) ? 1 : 0;
    }
    return count;
}

// Points of all groups count, and the match with hi is exact, without tolerance.
BOOL IsOnlyPointAtEnd(const CConnectionArray& p, double lo, double hi)
{
    int count = 0;
    double only = 0.0;
    for (const CConnectionEntry& e : p) {
        if (lo <= e.v && e.v <= hi) {
            ++count;
            only = e.v;
        }
    }
    return count == 1 && only == hi;
}

BOOL IsInInactiveOptionArea(const CObList* optionAreas, const CMapStringToOb* optionMap, const CPageInfo* /*page*/,
                            CEntity* symbol)
{
    if (optionAreas == nullptr || symbol == nullptr) {
        return FALSE;
    }
    for (POSITION pos = optionAreas->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(optionAreas->GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_OPTION) {
            continue;
        }
        auto* option = static_cast<COption*>(e);
        // A nonzero result means that the option applies, so its area excludes nothing.
        if (EvaluateOptionCondition(optionMap, option) != 0) {
            continue;
        }
        // Normalizes a copy, so the option's own rectangle is unchanged.
        CDoubleRect area = option->m_rcArea;
        area.NormalizeRect();
        if (symbol->CanSee(area, nullptr, 0) == 3) {
            return TRUE;
        }
    }
    return FALSE;
}

CObList* SplitRowAtSymbols(const CEntityList* list, const CObList* pending, double y, double x1, BOOL startFlag,
                           double x2, BOOL endFlag, int* endInSymbol, const CPageInfo* page,
                           const CObList* optionAreas, const CMapStringToOb* optionMap)
{
    return Split(SplitAxis{true}, list, pending, y, x1, startFlag, x2, endFlag, endInSymbol, page, optionAreas,
                 optionMap);
}

// Passes no page and no option areas, so a column takes in symbols from both halves of a page and
// from inactive options.
CObList* SplitColumnAtSymbols(const CEntityList* list, const CObList* pending, double x, double y1, BOOL startFlag,
                              double y2, BOOL endFlag, int* endInSymbol)
{
    return Split(SplitAxis{false}, list, pending, x, y1, startFlag, y2, endFlag, endInSymbol, nullptr, nullptr,
                 nullptr);
}

namespace {
// A program-wide switch, 0 at the start; the splitting above does not read it.
int g_bDrawingSecondList = 0;
}

void SetDrawingSecondList(int on) { g_bDrawingSecondList = on; }

int IsDrawingSecondList() { return g_bDrawingSecondList; }
