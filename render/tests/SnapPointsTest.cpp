/*
 * Checks how a box and a point are turned into a snapped point, and how end points and crossings
 * are collected. Most tests put entities on the page, make a fresh search, run it through the Snap
 * helper and compare the kind and the point. The stages compete for one result, so the boxes and
 * distances are chosen to make one stage win or to make none find anything. Work lines and the
 * fixed point are set on the search object, not on the page, and must be in place before the call.
 */
#include "render/tests/SearchFixture.h"

#include <algorithm>
#include <cmath>

namespace {
// Passed to the searches here except for one in the cross point test, which passes 0x2 and expects
// no crossings.
constexpr unsigned kSnapMask = 0x700f7fffu;

class SnapPointsTest : public SearchPage {
protected:
    // Snaps a point at the centre of the box; the kind or 0.
    int Snap(CEntitySearch& search, CDoubleRect box, int flags, CDoublePoint& point)
    {
        // The box centre goes in as the point to snap, so it is still there when nothing is found.
        // The kind is read only after success, because a failed search leaves m_nSnapKind as it
        // was.
        point = box.CenterPoint();
        return search.SnapPoint(box, point, flags, kSnapMask) ? search.m_nSnapKind : 0;
    }
};

TEST_F(SnapPointsTest, EachStageGivesItsKind)
{
    struct Row {
        const char* what;
        // Takes the search as well as the fixture, since work lines and the fixed point belong to
        // the search.
        std::function<void(SnapPointsTest&, CEntitySearch&)> build;
        CDoubleRect box;
        int flags;
        int kind;
        CDoublePoint want;
    };
    // Positions are chosen so that the wanted point differs from the box centre (0, 0) and an
    // untouched point cannot pass. The circle's rim enters the box at (0, 1) while its centre (0,
    // 5) is outside, and the line from -2 to 8 has its middle at 3, right on the border. Symbol 9
    // has no definition, yet its origin is found.
    const Row rows[] = {
        {"edge of a line", [](SnapPointsTest& t, CEntitySearch&) { t.Line(-10, 1, 10, 1); }, Box(0, 0, 3),
         SNAP_EDGE, SNAPKIND_EDGE, CDoublePoint(0, 1)},
        {"edge of a work line",
         [](SnapPointsTest&, CEntitySearch& s) {
             // The count says how many entries of m_WorkLines are in use, so it goes with the line
             // itself.
             s.m_nWorkLineCount = 1;
             s.m_WorkLines[0] = CDoubleLine(CDoublePoint(-10, -1), CDoublePoint(10, -1));
         },
         Box(0, 0, 3), SNAP_EDGE, SNAPKIND_WORKLINE_EDGE, CDoublePoint(0, -1)},
        {"crossing of two lines",
         [](SnapPointsTest& t, CEntitySearch&) {
             // The lines are y = x + 1 and y = 1 - x, which meet at (0, 1).
             t.Line(-10, -9, 10, 11);
             t.Line(-10, 11, 10, -9);
         },
         Box(0, 0, 3), SNAP_CROSS, SNAPKIND_CROSS, CDoublePoint(0, 1)},
        {"crossing of two work lines",
         [](SnapPointsTest&, CEntitySearch& s) {
             // This row passes no flags: crossings of two work lines are found without being asked
             // for, unlike the crossing with an entity in the next row.
             s.m_nWorkLineCount = 2;
             s.m_WorkLines[0] = CDoubleLine(CDoublePoint(-10, 1), CDoublePoint(10, 1));
             s.m_WorkLines[1] = CDoubleLine(CDoublePoint(-1, -10), CDoublePoint(-1, 10));
         },
         Box(0, 0, 3), 0, SNAPKIND_WORKLINE_CROSS, CDoublePoint(-1, 1)},
        {"work line across an entity",
         [](SnapPointsTest& t, CEntitySearch& s) {
             t.Line(1, -10, 1, 10);
             s.m_nWorkLineCount = 1;
             s.m_WorkLines[0] = CDoubleLine(CDoublePoint(-10, 2), CDoublePoint(10, 2));
         },
         Box(0, 0, 3), SNAP_CROSS, SNAPKIND_WORKLINE_ENTITY_CROSS, CDoublePoint(1, 2)},
        {"near point, last resort", [](SnapPointsTest& t, CEntitySearch&) { t.Line(-10, 2, 10, 2); }, Box(0, 0, 3),
         SNAP_ONLINE, SNAPKIND_NEAR, CDoublePoint(0, 2)},
        {"centre of a circle", [](SnapPointsTest& t, CEntitySearch&) { t.Circle(0, 5, 4); }, Box(0, 0, 3),
         SNAP_CENTER, SNAPKIND_CENTER, CDoublePoint(0, 5)},
        {"middle of a line", [](SnapPointsTest& t, CEntitySearch&) { t.Line(-2, 1, 8, 1); }, Box(0, 0, 3),
         SNAP_MIDDLE, SNAPKIND_MIDDLE, CDoublePoint(3, 1)},
        {"fixed point",
         [](SnapPointsTest&, CEntitySearch& s) {
             s.m_bFixedPoint = 1;
             s.m_ptFixed = CDoublePoint(2, 2);
         },
         Box(0, 0, 3), 0, SNAPKIND_FIXED, CDoublePoint(2, 2)},
        {"symbol origin", [](SnapPointsTest& t, CEntitySearch&) { t.Symbol(1, -1, 9); }, Box(0, 0, 3), SNAP_EDGE,
         SNAPKIND_SYMBOL_ORIGIN, CDoublePoint(1, -1)},
    };
    for (const Row& row : rows) {
        // The rows share one page, so the entities of the row before go first; otherwise they
        // would compete with the new ones.
        page.DeleteEntities();
        CEntitySearch search(&page);
        row.build(*this, search);
        CDoublePoint p;
        EXPECT_EQ(Snap(search, row.box, row.flags, p), row.kind) << row.what;
        EXPECT_NEAR(p.x, row.want.x, 1e-9) << row.what;
        EXPECT_NEAR(p.y, row.want.y, 1e-9) << row.what;
    }
}

TEST_F(SnapPointsTest, CrowdedBoxesAreNotSearched)
{
    // 29 lines crossing the box are searched, 30 are not.
    for (int i = 0; i < 29; ++i)
        Line(-10, -2 + i * 0.1, 10, -2 + i * 0.1);
    {
        // The 29 lines lie at heights from -2 to 0.8, inside the box that reaches from -3 to 3.
        CEntitySearch search(&page);
        CDoublePoint p;
        EXPECT_EQ(Snap(search, Box(0, 0, 3), SNAP_EDGE, p), SNAPKIND_EDGE);
    }
    Line(-10, 1.05, 10, 1.05);
    CEntitySearch search(&page);
    // A marker value. SnapPoint is called directly here, because Snap would move the point to the
    // centre and return 0 without showing whether the kind was kept.
    search.m_nSnapKind = 77;
    CDoubleRect box = Box(0, 0, 3);
    CDoublePoint p(0.25, 0.5);
    // Three stages are asked for at once, so the count of lines alone must stop them.
    EXPECT_EQ(search.SnapPoint(box, p, SNAP_EDGE | SNAP_CROSS | SNAP_ONLINE, kSnapMask), 0);
    EXPECT_EQ(search.m_nSnapKind, 77);
    EXPECT_EQ(p, CDoublePoint(0.25, 0.5));
}

TEST_F(SnapPointsTest, CrossingsAreSearchedOnlyAmongFifteenCandidates)
{
    // Two lines cross at (0, 0); more parallel lines fill the box.
    Line(-10, -10, 10, 10);
    // With the 13 lines below this makes 15 candidates. Those lines start at height 2, so their
    // crossings with the diagonals are farther from the centre (0.5, 0) than (0, 0), which is 0.5
    // away.
    Line(-10, 10, 10, -10);
    for (int i = 0; i < 13; ++i)
        Line(-10, 2 + i * 0.05, 10, 2 + i * 0.05);
    {
        CEntitySearch search(&page);
        CDoublePoint p;
        EXPECT_EQ(Snap(search, Box(0.5, 0, 3), SNAP_CROSS, p), SNAPKIND_CROSS);
        EXPECT_EQ(p, CDoublePoint(0, 0));
    }
    Line(-10, 2.9, 10, 2.9);  // the sixteenth
    CEntitySearch search(&page);
    CDoublePoint p;
    EXPECT_EQ(Snap(search, Box(0.5, 0, 3), SNAP_CROSS, p), 0);
    // Bit 1 still gives symbol origins.
    page.DeleteEntities();
    // Sixteen lines are again too many for crossings, but the symbol's origin at (1, 1) is still
    // reported under the same flag.
    for (int i = 0; i < 16; ++i)
        Line(-10, 2 + i * 0.05, 10, 2 + i * 0.05);
    Symbol(1, 1, 9);
    CEntitySearch origin(&page);
    EXPECT_EQ(Snap(origin, Box(0.5, 0, 3), SNAP_CROSS, p), SNAPKIND_SYMBOL_ORIGIN);
}

TEST_F(SnapPointsTest, LaterStagesWinOnlyWhenStrictlyNearer)
{
    // Two lines meeting at an end point: the edge stage finds the corner
    // first, the crossing stage finds the same point and does not replace it.
    Line(0, 0, 10, 0);
    // Has no pen of its own: it starts at (10, 0), where the line before it ended. The box centre
    // is that corner, so both stages find it at distance 0.
    LineTo(10, 10);
    CEntitySearch search(&page);
    CDoublePoint p;
    EXPECT_EQ(Snap(search, Box(10, 0, 2), SNAP_EDGE | SNAP_CROSS, p), SNAPKIND_EDGE);
    EXPECT_EQ(p, CDoublePoint(10, 0));

    // A crossing strictly nearer than any edge point is impossible; but a
    // fixed point nearer than the edge point wins, one as near does not.
    page.DeleteEntities();
    Line(-10, 1, 10, 1);
    struct Row {
        CDoublePoint fixed;
        // The edge point is (0, 1), at distance 1 from the centre. A fixed point at (0, 0.5) is
        // 0.5 away and wins; one at (1, 0) is also 1 away, and the tie leaves the edge in place.
        int kind;
    } rows[] = {{CDoublePoint(0, 0.5), SNAPKIND_FIXED}, {CDoublePoint(1, 0), SNAPKIND_EDGE}};
    for (const Row& row : rows) {
        CEntitySearch s(&page);
        s.m_bFixedPoint = 1;
        s.m_ptFixed = row.fixed;
        EXPECT_EQ(Snap(s, Box(0, 0, 3), SNAP_EDGE, p), row.kind);
    }
}

TEST_F(SnapPointsTest, CentreAndMiddleStagesOverrideWithoutABoxTest)
{
    // An arc through the box whose centre lies far outside it.
    CArc* arc = Arc(0, -100, 100, M_PI / 4, M_PI / 2);
    // The arc runs from 45 to 135 degrees, so its top is (0, 0), exactly the box centre. The edge
    // stage therefore has a hit at distance 0, and the centre 100 units away still replaces it.
    CEntitySearch search(&page);
    CDoublePoint p;
    EXPECT_EQ(Snap(search, Box(0, 0, 3), SNAP_EDGE | SNAP_CENTER, p), SNAPKIND_CENTER);
    EXPECT_EQ(p, CDoublePoint(0, -100));

    CEntitySearch middle(&page);
    // Half of the 90-degree sweep added to the 45-degree start gives 90 degrees, the top of the
    // arc at (0, 0).
    EXPECT_EQ(Snap(middle, Box(0, 0, 3), SNAP_EDGE | SNAP_MIDDLE, p), SNAPKIND_MIDDLE);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    (void)arc;

    // A circle gives one of its eight 45-degree points, the nearest.
    page.DeleteEntities();
    Circle(0, 0, 10);
    // Coordinate of the 45-degree point, about 7.07. Each box centre below lies 1 unit from the
    // point it should find.
    const double r = 10 / std::sqrt(2.0);
    struct Row {
        CDoubleRect box;
        CDoublePoint want;
    } rows[] = {{Box(10, 1, 2), CDoublePoint(10, 0)}, {Box(r + 1, r, 2), CDoublePoint(r, r)},
                {Box(-1, -10, 2), CDoublePoint(0, -10)}};
    for (const Row& row : rows) {
        CEntitySearch s(&page);
        // Whole degrees turn with the program's degree factor.
        EXPECT_EQ(Snap(s, row.box, SNAP_MIDDLE, p), SNAPKIND_MIDDLE);
        EXPECT_NEAR(p.x, row.want.x, 1e-5);
        EXPECT_NEAR(p.y, row.want.y, 1e-5);
    }
}

TEST_F(SnapPointsTest, AFailedSnapLeavesTheCallersPoint)
{
    // The nearest point of this line to the box centre lies just outside
    // the box, though the line runs through it.
    Line(4.9, 4.9, 8, 0);
    // The foot of the perpendicular from (0, 0) is about (5.71, 3.61), and the box ends at x = 5.
    // Neither stage may accept it, alone or together.
    for (int flags : {SNAP_EDGE, SNAP_ONLINE, SNAP_EDGE | SNAP_ONLINE}) {
        CEntitySearch search(&page);
        // Kind and point start with values no result here would give, so a write on the failing
        // path would show.
        search.m_nSnapKind = 5;
        CDoubleRect box = Box(0, 0, 5);
        CDoublePoint p(1, 2);
        EXPECT_EQ(search.SnapPoint(box, p, flags, kSnapMask), 0) << flags;
        EXPECT_EQ(p, CDoublePoint(1, 2)) << flags;
        EXPECT_EQ(search.m_nSnapKind, 5) << flags;
    }
}

TEST_F(SnapPointsTest, GhostEntitiesAreReported)
{
    CLine* a = Line(-10, 1, 10, 1);
    // The pen is fetched because a line is reported together with the pen that starts it.
    CEntity* penA = page.GetPrevEntity(a);
    a->m_bGhost = 1;
    CLine* b = Line(1, -10, 1, 10);
    CEntitySearch search(&page);
    CDoublePoint p;
    EXPECT_EQ(Snap(search, Box(0, 0, 3), SNAP_CROSS, p), SNAPKIND_CROSS);
    // Line b takes part in the crossing but is no ghost, so it is not listed.
    EXPECT_EQ(Items(&search.m_ResultEntities), (std::vector<CEntity*>{penA, a}));
    (void)b;
    // Without bit 8 only a ghost entity qualifies as last resort.
    EXPECT_EQ(Snap(search, Box(0, 0, 3), 0, p), SNAPKIND_NEAR);
    // The same search is used again and its result list is not emptied between calls, so the pair
    // appears twice.
    EXPECT_EQ(Items(&search.m_ResultEntities), (std::vector<CEntity*>{penA, a, penA, a}));
}

TEST_F(SnapPointsTest, SymbolsAreLookedIntoAndTheCacheIsLeftAlone)
{
    // The placements cover -10 to 10 and -5 to 15 on both axes, hence the two crossings.
    SquareSymbol(1, 10);
    // Two placements of one symbol; their squares cross at (10, -5) and
    // (-5, 10).
    Symbol(0, 0, 1);
    Symbol(5, 5, 1);
    KvCachedSymbol cached;
    ASSERT_TRUE(KvSymbolServices().FindCachedSymbol(L"LIB", 1, cached));
    std::vector<CDoublePoint> before;
    // First points of the cached definition are noted now and compared after the searches; placing
    // a symbol must not move the entities every placement shares.
    for (POSITION pos = cached.entities->GetHeadPosition(); pos;)
        before.push_back(static_cast<CEntity*>(cached.entities->GetNext(pos))->GetFirstPoint());

    CEntitySearch search(&page);
    CDoublePoint p;
    EXPECT_EQ(Snap(search, Box(10, -4, 2), SNAP_CROSS, p), SNAPKIND_CROSS);
    EXPECT_EQ(p, CDoublePoint(10, -5));
    // The right side of the first square is at x = 10, 1 unit from this centre; that of the
    // second, at 15, is outside the box.
    EXPECT_EQ(Snap(search, Box(11, 8, 2), SNAP_EDGE, p), SNAPKIND_EDGE);
    EXPECT_EQ(p, CDoublePoint(10, 8));

    std::vector<CDoublePoint> after;
    for (POSITION pos = cached.entities->GetHeadPosition(); pos;)
        after.push_back(static_cast<CEntity*>(cached.entities->GetNext(pos))->GetFirstPoint());
    EXPECT_EQ(after, before);
    // Looking into symbols must not leave the visibility parameters set for whoever comes next.
    EXPECT_EQ(CEntity::IsCanSeeParamSet(), FALSE);

    // A corner of the square inside one symbol is a crossing of its elements.
    CEntitySearch inner(&page);
    EXPECT_EQ(Snap(inner, Box(-9, -9, 2), SNAP_CROSS, p), SNAPKIND_CROSS);
    EXPECT_EQ(p, CDoublePoint(-10, -10));
}

TEST_F(SnapPointsTest, EndPointsAreCollectedOnceEach)
{
    Line(0, 0, 5, 0);
    LineTo(5, 5);
    Line(5, 5, 0, 5);  // starts where the last one ended
    Circle(2, 2, 1);
    Line(100, 100, 200, 100);  // outside
    CEntitySearch search(&page);
    CDoubleRect box(-1, -1, 6, 6);
    CDoublePointArray points;
    // Six line ends and one circle centre lie inside, but (5, 0) and (5, 5) are each shared by two
    // lines, which leaves five points.
    EXPECT_EQ(search.CollectEndPoints(box, points, 0, kSnapMask, 0), 5);
    std::vector<CDoublePoint> got;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        // The array holds pointers the caller has to free, so each point is copied and then
        // deleted.
        got.push_back(*points[i]);
        delete points[i];
    }
    points.RemoveAll();
    // A line gives its end before its start, which puts (5, 0) ahead of (0, 0); the circle adds
    // its centre.
    EXPECT_EQ(got, (std::vector<CDoublePoint>{CDoublePoint(5, 0), CDoublePoint(0, 0), CDoublePoint(5, 5),
                                              CDoublePoint(0, 5), CDoublePoint(2, 2)}));
    CDoubleRect empty = Box(500, 500, 1);
    EXPECT_EQ(search.CollectEndPoints(empty, points, 0, kSnapMask, 0), 0);
}

TEST_F(SnapPointsTest, CrossPointListsKeepOrDropRepeats)
{
    // Two lines cross the vertical one at the same point (0, 0).
    CLine* vertical = Line(0, -10, 0, 10);
    Line(-10, 0, 10, 0);
    Line(-10, -10, 10, 10);
    Line(-10, 5, 10, 5);
    CEntitySearch search(&page);
    // The search is handed just the line, so the pen in front of it must be current to supply the
    // start (0, -10).
    CEntity::SetMovePen(page.GetPrevEntity(vertical));
    const std::vector<CDoublePoint> once = TakePoints(search.CollectEntityCrossPoints(vertical, kSnapMask));
    // The horizontal and the diagonal both pass through (0, 0), but this call reports it once.
    EXPECT_EQ(once, (std::vector<CDoublePoint>{CDoublePoint(0, 0), CDoublePoint(0, 5)}));

    CDoubleLine segment(CDoublePoint(0, -10), CDoublePoint(0, 10));
    const std::vector<CDoublePoint> all = TakePoints(search.CollectCrossPoints(segment, nullptr, 0x2, 0));
    EXPECT_TRUE(all.empty());
    const std::vector<CDoublePoint> lines = TakePoints(search.CollectCrossPoints(segment, nullptr, kSnapMask, 0));
    const auto atOrigin = std::count(lines.begin(), lines.end(), CDoublePoint(0, 0));
    // A lower bound is enough: the horizontal and the diagonal account for two.
    EXPECT_GE(atOrigin, 2) << "repeats are kept";
    // Horizontal lines only: the diagonal is passed over.
    const std::vector<CDoublePoint> flat = TakePoints(search.CollectCrossPoints(segment, nullptr, kSnapMask, 1));
    EXPECT_EQ(flat, (std::vector<CDoublePoint>{CDoublePoint(0, 0), CDoublePoint(0, 5)}));
    CDoubleLine far(CDoublePoint(500, 500), CDoublePoint(600, 500));
    // No crossing gives a null list, not an empty one, so callers must test for it.
    EXPECT_EQ(search.CollectCrossPoints(far, nullptr, kSnapMask, 0), nullptr);
}

TEST_F(SnapPointsTest, CrossPointsOfPlacedSymbolsComeFromTheCache)
{
    SquareSymbol(1, 10);
    Symbol(100, 0, 1);
    Symbol(300, 0, 2);  // not cached: nothing to cross
    CEntitySearch search(&page);
    CDoubleLine segment(CDoublePoint(0, 0), CDoublePoint(400, 0));
    const std::vector<CDoublePoint> got = TakePoints(search.CollectCrossPoints(segment, nullptr, kSnapMask, 0));
    ASSERT_EQ(got.size(), 2u);
    // The order is that of the definition: its right side, at 100 + 10, is stored before its left
    // side, at 100 - 10.
    EXPECT_TRUE(got[0].IsSame(CDoublePoint(110, 0), 1e-6));
    EXPECT_TRUE(got[1].IsSame(CDoublePoint(90, 0), 1e-6));
}
} // namespace
