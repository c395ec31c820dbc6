// Object Expansion/Reduction: what a range moves and stretches, the
// direction lock, typed distances, stepping back, and elements on locked
// layers left where they are.

#include "tools/tests/ToolTestKit.h"

#include "outside/entcore/Arrow.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/OR.h"
#include "platform/win/UserInput.h"
#include "tools/AnnotationTools.h"
#include "tools/DimensionToolSupport.h"
#include "tools/PDExpansion.h"

namespace {

// Exercises a command that moves what lies in a range and stretches what has an end there. Two
// clicks span the range (state 0), the choice can then be changed by clicks (state 2), Decide
// fixes it, and a click or typed distance sets the final position (state 3). The tool keeps a list
// of moved elements and one of stretched elements, the latter with a part code naming the end or
// corners that follow. Changed elements are replaced on the page, so tests look them up again
// afterwards. Locked layers stay out of both lists.
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;

class Expansion : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        RegisterAnnotationTools();
        view.m_takesRemovals = true;
    }
    // Null when the active tool is of another type, so this is meant for use after Begin(11, 3).
    CPDExpansion* Tool() const { return dynamic_cast<CPDExpansion*>(CPDFuncManager::GetActiveTool()); }
    CCircle* AddCircle(CDoublePoint c, double r, int layer = 0)
    {
        auto* circle = new CCircle;
        circle->m_ptCenter = c;
        circle->m_dRadius = r;
        circle->m_nLayer = static_cast<WORD>(layer);
        return AddPageEntity(circle);
    }
    CElecLine* AddWire(CDoublePoint a, CDoublePoint b)
    {
        auto* w = new CElecLine;
        w->m_ptStart = a;
        w->m_ptEnd = b;
        return AddPageEntity(w);
    }
    int BarShown(WPARAM show) const
    {
        // Counts the requests to show (1) or hide (0) the decision bar, not whether it is visible
        // now.
        int n = 0;
        for (const KvSentMessage& m : frame.m_sent) {
            n += m.message == FM_DECISION_BAR && m.wParam == show ? 1 : 0;
        }
        return n;
    }
    // Looks for the address alone and never reads the entity, so it can be asked about one that
    // the command has taken off the page.
    bool OnPage(const CEntity* e) const { return page->m_pList->Find(const_cast<CEntity*>(e)) != nullptr; }
    // The lines on the page as (start, end).
    std::vector<std::pair<CDoublePoint, CDoublePoint>> Lines() const
    {
        std::vector<std::pair<CDoublePoint, CDoublePoint>> out;
        CEntity* previous = nullptr;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            CEntity* e = page->m_pList->GetNext(pos);
            if (e->m_nType == ENTITY_LINE && previous != nullptr) {
                // A line stores just its end point; its start is the point of the entity before it
                // in the list. A line at the head of the list has no start and is skipped.
                out.emplace_back(previous->GetFirstPoint(), e->GetFirstPoint());
            }
            previous = e;
        }
        return out;
    }
    std::vector<CCircle*> Circles() const
    {
        std::vector<CCircle*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            if (auto* c = dynamic_cast<CCircle*>(page->m_pList->GetNext(pos))) {
                out.push_back(c);
            }
        }
        return out;
    }
    // The command must already be running, since these two clicks are taken as the corners of the
    // range.
    void Span(CDoublePoint a, CDoublePoint b)
    {
        Click(a.x, a.y);
        Click(b.x, b.y);
    }
};

bool Near(CDoublePoint a, CDoublePoint b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

} // namespace

TEST_F(Expansion, RangeOverALineEndStretchesItAndMovesWhatItHolds)
{
    CLine* line = AddPageSegment({0, 100}, {100, 100});
    CCircle* inside = AddCircle({120, 100}, 5);
    Begin(11, 3);
    EXPECT_EQ(frame.LastPrompt(), L"[ Object Expansion/Reduction ] Specify the starting point of the range.");
    Span({80, 80}, {140, 120});
    ASSERT_EQ(Tool()->State(), 2);
    // For two-point elements part 0 is the start, part 1 the end, and -1 means the element is not
    // stretched.
    EXPECT_EQ(Tool()->StretchPart(line), 1) << "the end lies in the range";
    EXPECT_EQ(Tool()->MoveList(), std::vector<CEntity*>{inside});
    EXPECT_EQ(inside->m_nSelect, 1);
    // The selection mark tells the lists apart: 1 for moved elements, 2 for stretched ones.
    EXPECT_EQ(line->m_nSelect, 2);
    EXPECT_EQ(BarShown(1), 1);
    ASSERT_TRUE(Decide());
    EXPECT_EQ(Tool()->State(), 3);
    EXPECT_TRUE(Near(Tool()->BasePoint(), {100, 100}));
    ASSERT_NE(Band(), nullptr);
    // The angle stands at right angles to the travel: a quarter turn means sideways movement, half
    // a turn means up and down.
    EXPECT_EQ(Band()->m_dSlideAngle, kHalfPi);
    EXPECT_EQ(CPDFuncManager::WantsSnap(), 1);
    // Measured from the base point (100, 100) the pointer is 30 across and 10 up. The larger part
    // decides the direction, so the line's end and the circle both move by 30 in x and the 10 is
    // dropped.
    Click(130, 110);
    EXPECT_EQ(Tool()->State(), 0);
    EXPECT_FALSE(OnPage(line));
    EXPECT_FALSE(OnPage(inside));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(lines[0].first, {0, 100}));
    EXPECT_TRUE(Near(lines[0].second, {130, 100})) << "stretched horizontally only";
    const auto circles = Circles();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_TRUE(Near(circles[0]->m_ptCenter, {150, 100}));
    int commits = 0;
    for (int c : Commits()) {
        // Compares the low 16 bits only, so whatever the upper bits hold does not affect the
        // count.
        commits += (c & 0xFFFF) == 1 ? 1 : 0;
    }
    EXPECT_EQ(commits, 1) << "one undo step";
    EXPECT_EQ(view.Count(VM_DELETE_SELECTION, 1), 1);
}

TEST_F(Expansion, CrossingElementsMoveUnlessOnlyWhollyInsideCounts)
{
    struct Case {
        int onlyAllSee;
        size_t moved;
    };
    // The circle at x = 100 reaches from 90 to 110 and so crosses the range's side at 100. It
    // moves when onlyallsee is 0 and is left out when it is 1, and in neither case is it
    // stretched.
    for (const Case c : {Case{0, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.onlyAllSee);
        ClearPage();
        TheProgramSettings().search.onlyallsee = c.onlyAllSee;
        AddCircle({50, 50}, 10);
        AddCircle({100, 50}, 10);  // crosses the range's right side
        Begin(11, 3);
        Span({20, 20}, {100, 80});
        ASSERT_EQ(Tool()->State(), 2);
        EXPECT_EQ(Tool()->MoveList().size(), c.moved);
        EXPECT_EQ(Tool()->StretchCount(), 0u);
        // Ends the command while its elements are still on the page, before the next case clears
        // it.
        CPDFuncManager::Cancel();
    }
}

TEST_F(Expansion, ConnectLinesLockTheDirection)
{
    struct Case {
        CDoublePoint a, b;  // the wire, its end b in the range
        int lock;
        double direction;
        CDoublePoint click, moved;
    };
    // Without the lock the larger pointer movement would win. In the third case the pointer goes
    // 100 up and 30 across, yet the level wire moves just the 30. In the first two there is no
    // movement along the allowed direction, so the end stays at (100, 100).
    const Case cases[] = {
        {{0, 100}, {100, 100}, 2, kHalfPi, {100, 160}, {100, 100}},  // level: only sideways, pointer straight up
        {{100, 0}, {100, 100}, 1, kPi, {160, 100}, {100, 100}},      // upright: only up and down
        {{0, 100}, {100, 100}, 2, kHalfPi, {130, 200}, {130, 100}},
    };
    for (const Case& c : cases) {
        ClearPage();
        CElecLine* wire = AddWire(c.a, c.b);
        Begin(11, 3);
        Span({90, 90}, {110, 110});
        ASSERT_EQ(Tool()->StretchPart(wire), 1);
        ASSERT_TRUE(Decide());
        EXPECT_EQ(Tool()->DirectionLock(), c.lock);
        EXPECT_EQ(Band()->m_bAxisFixed, 1);
        EXPECT_EQ(Tool()->Direction(), c.direction);
        KvUserSetKeyDown(VK_SHIFT, TRUE);
        CPDFuncManager::OnShiftDown();
        EXPECT_EQ(Tool()->Direction(), c.direction) << "SHIFT changes nothing while locked";
        // The simulated key keeps its state until it is changed, so it is released before the
        // click and the next case.
        KvUserSetKeyDown(VK_SHIFT, FALSE);
        Click(c.click.x, c.click.y);
        CElecLine* moved = nullptr;
        // Stretching puts a new entity on the page, so the wire is searched for again instead of
        // using the old pointer.
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            if (auto* w = dynamic_cast<CElecLine*>(page->m_pList->GetNext(pos))) {
                moved = w;
            }
        }
        ASSERT_NE(moved, nullptr);
        EXPECT_TRUE(Near(moved->m_ptStart, c.a));
        EXPECT_TRUE(Near(moved->m_ptEnd, c.moved)) << moved->m_ptEnd.x << "," << moved->m_ptEnd.y;
    }
}

TEST_F(Expansion, TypedDistanceStretchesByExactlyThat)
{
    AddPageSegment({0, 0}, {100, 0});
    Begin(11, 3);
    Span({50, -10}, {150, 10});
    ASSERT_TRUE(Decide());
    // The end in the range moves from x = 100 to 125 and the start stays, with no pointer position
    // involved.
    Type(25);
    ASSERT_EQ(Tool()->State(), 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(lines[0].second, {125, 0}));
    EXPECT_TRUE(Near(lines[0].first, {0, 0}));
}

TEST_F(Expansion, BackStepsThroughTheStates)
{
    CLine* line = AddPageSegment({0, 0}, {100, 0});
    CCircle* circle = AddCircle({120, 0}, 5);
    Begin(11, 3);
    Span({50, -10}, {150, 10});
    ASSERT_TRUE(Decide());
    EXPECT_EQ(BackStep(), 1);
    // Back from state 3 removes the band and returns to the choice. The next Back empties both
    // lists and clears the selection marks.
    EXPECT_EQ(Tool()->State(), 2) << "back from the final position keeps the lists";
    EXPECT_EQ(Tool()->StretchCount(), 1u);
    EXPECT_EQ(Tool()->MoveList().size(), 1u);
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(Tool()->State(), 0);
    EXPECT_EQ(Tool()->StretchCount(), 0u);
    EXPECT_EQ(line->m_nSelect, 0);
    EXPECT_EQ(circle->m_nSelect, 0);
    EXPECT_EQ(BarShown(0), 2) << "hidden at the decision and again on clearing";
    EXPECT_EQ(BarShown(1), 2) << "shown for the choice and again after Back";
    EXPECT_EQ(BackStep(), 0);

    // A range that catches nothing gives a warning and starts over at the first corner, without
    // entering the choice state.
    Span({500, 500}, {600, 600});
    EXPECT_EQ(Warnings(24331), 1);
    EXPECT_EQ(Tool()->State(), 0);
}

TEST_F(Expansion, ClicksAddAndRemoveElements)
{
    CLine* line = AddPageSegment({0, 0}, {100, 0});
    CCircle* outside = AddCircle({250, 0}, 5);
    Begin(11, 3);
    Span({50, -10}, {150, 10});
    // The point (250, 5) lies on the circle's outline. A plain click toggles an element in the
    // move list, or takes it out of the stretch if it is there.
    Click(250, 5);  // the circle joins the moved elements
    EXPECT_EQ(Tool()->MoveList(), std::vector<CEntity*>{outside});
    Click(250, 5);  // and leaves them
    EXPECT_TRUE(Tool()->MoveList().empty());
    Click(30, 0);  // the stretched line leaves the stretch
    EXPECT_EQ(Tool()->StretchCount(), 0u);
    EXPECT_EQ(line->m_nSelect, 0);
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    // With SHIFT a click adds to the stretch. The point is 30 from the start and 70 from the end,
    // so the start now moves, although the range had chosen the end.
    Click(30, 0);  // back, its nearer end moving
    EXPECT_EQ(Tool()->StretchPart(line), 0);
    Click(250, 5);
    EXPECT_EQ(Warnings(24929), 1) << "a circle cannot stretch";
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    // Nothing lies under this point, which has its own warning, different from the one for an
    // element that cannot stretch.
    Click(300, 200);
    EXPECT_EQ(Warnings(24928), 1);
}

TEST_F(Expansion, ElementsOnLockedLayersStayOutOfTheStretch)
{
    // Bit 3 of the first lock word stands for layer 3, the layer given to the line and the circle
    // below.
    page->m_PageInfo.m_dwLayerLock[0] |= 1u << 3;
    CLine* lockedLine = AddPageSegment({0, 50}, {100, 50});
    lockedLine->m_nLayer = 3;
    CCircle* lockedCircle = AddCircle({120, 0}, 5, 3);
    AddPageSegment({0, 0}, {100, 0});
    Begin(11, 3);
    // The range reaches y = 60 to take in the locked line's end at (100, 50) and the locked
    // circle, so the lock alone can keep them out.
    Span({50, -10}, {150, 60});
    ASSERT_EQ(Tool()->State(), 2);
    EXPECT_EQ(Tool()->StretchPart(lockedLine), -1);
    EXPECT_TRUE(Tool()->MoveList().empty());
    Click(120, 5);  // nor can a click take it in
    EXPECT_TRUE(Tool()->MoveList().empty());
    ASSERT_TRUE(Decide());
    Click(130, 0);
    EXPECT_TRUE(OnPage(lockedLine));
    EXPECT_TRUE(OnPage(lockedCircle));
    EXPECT_EQ(Circles().size(), 1u) << "no copy beside the locked circle";
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << "no copy beside the locked line";
    // The locked line was added first and kept its place. The free line comes second, its end
    // moved from 100 to 130.
    EXPECT_TRUE(Near(lines[0].second, {100, 50}));
    EXPECT_TRUE(Near(lines[1].second, {130, 0}));
}

TEST_F(Expansion, OrPartCodesFollowTheCornersInside)
{
    struct Case {
        std::vector<CDoublePoint> corners;
        int part;
    };
    // The range is (0,0)-(50,50).
    const Case cases[] = {
        {{{10, 10}, {20, 10}, {100, 10}}, 0},
        {{{100, 10}, {20, 10}, {30, 10}}, 1},
        {{{10, 10}, {100, 10}, {100, 20}}, 2},
        {{{100, 10}, {100, 20}, {10, 10}}, 3},
        {{{10, 10}, {20, 10}, {100, 10}, {100, 20}}, 0},
        {{{100, 10}, {10, 10}, {20, 10}, {100, 20}}, 1},
        {{{100, 10}, {100, 20}, {10, 10}, {20, 10}}, 2},
        {{{10, 10}, {100, 10}, {100, 20}, {100, 30}}, 3},
        {{{100, 10}, {100, 20}, {100, 30}, {10, 10}}, 4},
        {{{10, 10}, {100, 10}, {100, 20}, {20, 10}}, 5},
        {{{10, 10}, {20, 10}, {30, 10}, {100, 10}}, 6},
        {{{100, 10}, {10, 10}, {20, 10}, {30, 10}}, 7},
        {{{10, 10}, {100, 10}, {20, 10}, {100, 20}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corners.size() << " corners, part " << c.part);
        ClearPage();
        auto* branch = new COR;
        branch->m_nCount = static_cast<WORD>(c.corners.size());
        for (size_t i = 0; i < c.corners.size(); ++i) {
            branch->m_Points[i] = c.corners[i];
        }
        AddPageEntity(branch);
        Begin(11, 3);
        Span({0, 0}, {50, 50});
        EXPECT_EQ(Tool()->StretchPart(branch), c.part);
        CPDFuncManager::Cancel();
    }
}

TEST_F(Expansion, TwoPointElementsStretchTheEndInTheRange)
{
    // The range is (0,0)-(50,50); one end inside, the other to the right.
    struct Case {
        const char* what;
        bool startInside;
    };
    for (const Case c : {Case{"start", true}, Case{"end", false}}) {
        SCOPED_TRACE(c.what);
        ClearPage();
        const CDoublePoint in(40, 20), out(100, 20);
        // Swapping the two points keeps the geometry and changes just which end lies in the range,
        // so the expected part goes from 0 to 1.
        const CDoublePoint a = c.startInside ? in : out;
        const CDoublePoint b = c.startInside ? out : in;
        CLine* line = AddPageSegment(a, b);
        auto* dim = new CMeasurement;
        dim->m_nKind = 1;
        dim->m_nPointCount = 2;
        // The elements are set at different heights, y = 20, 30, 40 and 5, so that they do not
        // overlap while their inner ends all stay within the range.
        dim->m_pPoints = new CDoublePoint[2]{a + CDoublePoint(0, 10), b + CDoublePoint(0, 10)};
        AddPageEntity(dim);
        auto* arrow = new CArrow;
        arrow->m_ptStart = a + CDoublePoint(0, 20);
        const CDoublePoint vertex = b + CDoublePoint(0, 20);
        // The arrow keeps its start apart from its vertices, so this single vertex is its end and
        // counts as part 1.
        arrow->SetPoints(&vertex, 1);
        AddPageEntity(arrow);
        CElecLine* wire = AddWire(a + CDoublePoint(0, -15), b + CDoublePoint(0, -15));
        auto* outside = AddPageSegment({100, 0}, {200, 0});  // wholly outside: untouched
        Begin(11, 3);
        Span({0, 0}, {50, 50});
        const int part = c.startInside ? 0 : 1;
        EXPECT_EQ(Tool()->StretchPart(line), part);
        EXPECT_EQ(Tool()->StretchPart(dim), part);
        EXPECT_EQ(Tool()->StretchPart(arrow), part);
        EXPECT_EQ(Tool()->StretchPart(wire), part);
        EXPECT_EQ(Tool()->StretchPart(outside), -1);
        ASSERT_TRUE(Decide());
        EXPECT_TRUE(Near(Tool()->BasePoint(), in)) << "the line's moving end";
        CPDFuncManager::Cancel();
        EXPECT_EQ(Tool()->State(), 0);
    }
}
