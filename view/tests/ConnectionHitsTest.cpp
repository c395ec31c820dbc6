// The connection walks: connection points, bundle spacings and whether a
// point lies on a line, a connect line or an OR branch.

#include "view/ConnectionHits.h"

#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "platform/core/ObList.h"

#include <gtest/gtest.h>

namespace {

// A list that deletes its entities.
class HitEntityList {
public:
    HitEntityList() = default;
    ~HitEntityList()
    {
        for (POSITION pos = list.GetHeadPosition(); pos;)
            delete static_cast<CEntity*>(list.GetNext(pos));
    }
    HitEntityList(const HitEntityList&) = delete;
    HitEntityList& operator=(const HitEntityList&) = delete;

    template <class T>
    T* Add(T* e)
    {
        list.AddTail(e);
        return e;
    }
    void Pen(double x, double y) { Add(new CMovePen(CDoublePoint(x, y))); }
    CLine* Line(double x, double y) { return Add(new CLine(CDoublePoint(x, y))); }
    CObList list;
};

// A bundle of wires; spacing across a vertical one 20, down a horizontal
// one 30, at the terminal 40.
CElecLine* HitBundle(HitEntityList& l, CDoublePoint s, CDoublePoint e, bool horizontal, int wires)
{
    auto* b = l.Add(new CElecLine);
    b->m_ptStart = s;
    b->m_ptEnd = e;
    b->m_bHorizontal = horizontal ? 1 : 0;
    b->m_nPhaseStart = static_cast<WORD>(wires);
    b->m_nPhaseEnd = static_cast<WORD>(wires);
    b->m_nPatternStart = 123;
    b->m_nPatternEnd = 123;
    b->m_nPitchY = 20;
    b->m_nPitchX = 30;
    b->m_nPitchT = 40;
    return b;
}

} // namespace

TEST(ConnectionHits, WireOffsetCountsFromTheLeftDigits)
{
    EXPECT_EQ(KvWireOffsetCount(123, 0), 0);
    EXPECT_EQ(KvWireOffsetCount(123, 2), 2);
    EXPECT_EQ(KvWireOffsetCount(312, 0), 2);
    EXPECT_EQ(KvWireOffsetCount(312, 1), 0);
    // Fewer digits than wires: the wire keeps its own place.
    EXPECT_EQ(KvWireOffsetCount(1, 3), 3);
}

TEST(ConnectionHits, ConnectionPointWithinATenth)
{
    HitEntityList l;
    l.Pen(0, 0);
    auto* c = l.Add(new CContPoint);
    c->SetPoint(CDoublePoint(100, 200));
    EXPECT_EQ(KvConnectionPointAt(&l.list, {100.1, 199.9}), 1);
    EXPECT_EQ(KvConnectionPointAt(&l.list, {100.2, 200}), 0);
    EXPECT_EQ(KvConnectionPointAt(nullptr, {100, 200}), 0);
}

TEST(ConnectionHits, BundleSpacingHitsWidenedByOneAndIgnoresSingleWires)
{
    HitEntityList empty;
    EXPECT_EQ(KvBundleSpacingAt(&empty.list, 0, 0, FALSE), -1);

    HitEntityList l;
    HitBundle(l, {500, 1000}, {500, 2000}, false, 1);  // single wire: ignored
    HitBundle(l, {500, 1000}, {500, 2000}, false, 3);
    HitBundle(l, {100, 3000}, {900, 3000}, true, 2);
    auto* branch = l.Add(new COR);
    branch->m_nCount = 3;
    branch->m_Points[0] = CDoublePoint(2000, 500);
    branch->m_Points[1] = CDoublePoint(2000, 100);
    branch->m_Points[2] = CDoublePoint(2600, 100);
    branch->m_nPhase = 2;
    branch->m_nPitchY = 25;
    branch->m_nPitchX = 35;

    struct Case {
        const char* name;
        double x, y;
        BOOL horizontal;
        int spacing;
    };
    const Case cases[] = {
        {"inside a vertical bundle", 500.05, 1500, FALSE, 20},
        {"one unit beyond its end still counts", 500, 2001, FALSE, 20},
        {"further beyond does not", 500, 2001.5, FALSE, -1},
        {"more than a tenth across does not", 500.2, 1500, FALSE, -1},
        {"a vertical bundle is not asked for horizontally", 500, 1500, TRUE, -1},
        {"inside a horizontal bundle", 899, 3000, TRUE, 30},
        {"an OR branch's vertical segment", 2000, 300, FALSE, 25},
        {"an OR branch's horizontal segment, one beyond", 2601, 100, TRUE, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KvBundleSpacingAt(&l.list, c.x, c.y, c.horizontal), c.spacing);
    }
}

TEST(ConnectionHits, LinesHitInsideAndCountMeetingEnds)
{
    HitEntityList empty;
    EXPECT_EQ(KvConnectionAt(&empty.list, {0, 0}, {}, nullptr), -1);

    HitEntityList l;
    l.Pen(100, 100);
    l.Line(500, 100);  // horizontal
    l.Line(500, 400);  // vertical, sharing the corner (500, 100)
    l.Pen(800, 800);
    CLine* aux = l.Line(900, 800);
    aux->m_nAux = 1;
    KvConnectionQuery q;
    struct Case {
        const char* name;
        CDoublePoint p;
        int result;
    };
    const Case cases[] = {
        {"inside the horizontal line, within a tenth", {300, 100.1}, 1},
        {"inside the vertical line", {500.05, 250}, 1},
        {"the shared corner: two ends meet", {500, 100}, 1},
        {"a free end: one end only", {100, 100}, -1},
        {"the other free end", {500, 400}, -1},
        {"beyond a line's end along it", {50, 100}, -1},
        {"inside an auxiliary line", {850, 800}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int wires = 0;
        EXPECT_EQ(KvConnectionAt(&l.list, c.p, q, &wires), c.result);
        EXPECT_EQ(wires, 1);
    }
    // Free lines excluded by the setting: nothing is on a connection.
    q.excludeFreeLines = TRUE;
    EXPECT_EQ(KvConnectionAt(&l.list, {300, 100}, q, nullptr), -1);
    EXPECT_EQ(KvConnectionAt(&l.list, {500, 100}, q, nullptr), -1);
}

TEST(ConnectionHits, ConnectLineWiresAndORBranches)
{
    HitEntityList l;
    // Vertical bundle of three wires from (1000, 2000) down to (1000, 1000):
    // wire n at x 1000 + 20 n; its start is 30 d1 lower and its end 40 d2
    // lower (d = n with pattern 123).
    HitBundle(l, {1000, 2000}, {1000, 1000}, false, 3);
    // Horizontal bundle of two wires from (100, 500) to (900, 500): wire n
    // at y 500 - 30 n; its start 20 d1 right, its end 40 d2 right.
    HitBundle(l, {100, 500}, {900, 500}, true, 2);
    KvConnectionQuery q;
    struct Case {
        const char* name;
        CDoublePoint p;
        int result;
        int wires;
    };
    const Case cases[] = {
        {"third wire of the vertical bundle: spacing across", {1040, 1500}, 20, 3},
        {"between the vertical wires", {1030, 1500}, -1, 2},
        {"the third wire runs 80 further down", {1040, 925}, 20, 3},
        {"below the third wire's end", {1040, 915}, -1, 2},
        {"second wire of the horizontal bundle: spacing down", {600, 470}, 30, 2},
        {"the second horizontal wire ends 40 further right", {935, 470}, 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int wires = 0;
        EXPECT_EQ(KvConnectionAt(&l.list, c.p, q, &wires), c.result);
        EXPECT_EQ(wires, c.wires);
    }

    // An OR branch of two wires down and then right; the second wire lies 25
    // right and 35 lower.
    HitEntityList o;
    auto* branch = o.Add(new COR);
    branch->m_nCount = 3;
    branch->m_Points[0] = CDoublePoint(2000, 500);
    branch->m_Points[1] = CDoublePoint(2000, 100);
    branch->m_Points[2] = CDoublePoint(2600, 100);
    branch->m_nPhase = 2;
    for (DWORD& d : branch->m_nPattern)
        d = 12;
    branch->m_nPitchY = 25;
    branch->m_nPitchX = 35;
    branch->m_nPitchT = 45;
    EXPECT_EQ(KvConnectionAt(&o.list, {2000, 300}, q, nullptr), 25);
    EXPECT_EQ(KvConnectionAt(&o.list, {2300, 100}, q, nullptr), 35);
    EXPECT_EQ(KvConnectionAt(&o.list, {2025, 300}, q, nullptr), 25);
    EXPECT_EQ(KvConnectionAt(&o.list, {2300, 100 - 35}, q, nullptr), 35);
    // The branch's start: one end of one wire only.
    EXPECT_EQ(KvConnectionAt(&o.list, {2000, 500}, q, nullptr), -1);
}
