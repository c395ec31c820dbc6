// The slide edit: which neighbours follow a slid segment, how they follow,
// the slide as one undo step, typed slide distances and a cancelled
// collection.

#include "commands/tests/SelectModesKit.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <utility>
#include <vector>

namespace {

using M = SelectEditMode;

// Each test builds its geometry on the page, selects the segment to slide and grips it at its
// middle, which collects the neighbours into slide records. A point, a typed distance or a cancel
// then ends the drag. Results are read back from the page by coordinates, because a commit puts
// new entities there and pointers taken earlier may no longer be on it.
class SelectSlide : public SelectModes {
protected:
    // A rectangle of four separate segments; the right side is returned.
    CLine* Rectangle()
    {
        // Each call adds its own move pen and line, so the sides share corners only by
        // coordinates. The chain tests further down link lines through m_pStart instead.
        AddSegment({0, 0}, {100, 0});
        CLine* right = AddSegment({100, 0}, {100, 50});
        AddSegment({100, 50}, {0, 50});
        AddSegment({0, 50}, {0, 0});
        return right;
    }
    // Slide at the middle grip of line (the grip that builds the records).
    void EnterSlide(CLine* line, CDoublePoint middle)
    {
        // The last argument is 7 only when line is the sole selected entity and 6 otherwise, so
        // the selection must be made before this call.
        probe.Grip(line, 2, middle, line == probe.GetSelectedAt(0) && probe.GetSelectionCount() == 1 ? 7 : 6);
    }
    // Builds a two-point dimension straight from its fields and puts it on the page. The kind
    // decides whether a slide takes it along, as the neighbour table below shows.
    CMeasurement* Dimension(int kind, CDoublePoint a, CDoublePoint b)
    {
        auto* m = Add(new CMeasurement);
        m->m_nType = ENTITY_MEASUREMENT;
        m->m_nKind = static_cast<WORD>(kind);
        m->m_nPointCount = 2;
        // The array length has to match m_nPointCount set above.
        m->m_pPoints = new CDoublePoint[2]{a, b};
        // Halfway in x and 10 above the first point: (100,20) and (0,20) give (50,30).
        m->m_ptMid = CDoublePoint((a.x + b.x) / 2, a.y + 10);
        m->m_ptPos = m->m_ptMid;
        m->m_nKeta = 2;
        return m;
    }
};

TEST_F(SelectSlide, ARectangleSideSlidOutwardsStretchesTheAdjacentSides)
{
    CLine* right = Rectangle();
    probe.Select({right});
    EnterSlide(right, {100, 25});
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Slide));
    ASSERT_NE(probe.GetSlideList(), nullptr);
    // The top and bottom sides each have an end on the slid side. The left side touches it nowhere
    // and gets no record.
    EXPECT_EQ(probe.GetSlideList()->GetCount(), 2);
    EXPECT_EQ(host.m_progressText, Res(26980));
    EXPECT_EQ(host.m_progressCount, 1);
    EXPECT_EQ(host.m_progressEnded, 1);
    EXPECT_EQ(probe.m_pRubberBand->m_bSlide, 1);
    // The preview holds the command's own list rather than a copy, so the list must stay alive as
    // long as the band uses it.
    EXPECT_EQ(probe.m_pRubberBand->m_pSlidePoints, probe.GetSlideList());

    const std::size_t mark = view.m_sent.size();
    // From the grip at (100,25) the move is (30,15). The 15 runs along the vertical side and is
    // dropped, so x goes from 100 to 130 while the ends keep y 0 and 50.
    probe.Point(130, 40);   // only the move across the side counts
    EXPECT_EQ(Commits(mark), 1);
    EXPECT_TRUE(HasSegment({130, 0}, {130, 50}));
    EXPECT_TRUE(HasSegment({0, 0}, {130, 0}));
    EXPECT_TRUE(HasSegment({130, 50}, {0, 50}));
    EXPECT_TRUE(HasSegment({0, 50}, {0, 0}));
    EXPECT_FALSE(HasSegment({100, 0}, {100, 50}));
    // Still four: the moved sides replace the old ones instead of standing beside them.
    EXPECT_EQ(Segments().size(), 4u);
    EXPECT_EQ(probe.IsDragging(), 0);
    EXPECT_EQ(probe.GetSlideList(), nullptr);
    EXPECT_EQ(probe.GetSelectionCount(), 0);
}

TEST_F(SelectSlide, WhichNeighboursAreRecorded)
{
    struct Case {
        const char* what;
        // A function rather than a finished entity, because the neighbour must be made after the
        // page is cleared for its case.
        std::function<CEntity*()> make;
        bool recorded;
    };
    // Each neighbour touches or overlaps the side at x = 100, so a refusal never comes from mere
    // distance. The crossing line meets it too, but with neither end on it.
    const Case cases[] = {
        {"line touching with one end", [this] { return AddSegment({100, 20}, {150, 20}); }, true},
        {"collinear line inside", [this] { return AddSegment({100, 10}, {100, 40}); }, false},
        {"line crossing through", [this] { return AddSegment({90, 20}, {150, 20}); }, false},
        {"grouped line",
         [this] {
             CLine* l = AddSegment({100, 20}, {150, 20});
             l->m_nGroup = 1;
             return l;
         },
         false},
        {"line on a locked layer",
         [this] {
             LockLayer(5);
             return AddSegment({100, 20}, {150, 20}, 5);
         },
         false},
        {"arc at an end",
         [this] {
             auto* arc = Add(new CArc);
             // Half a turn of radius 20 about (120,50) runs from (140,50) to (100,50), the upper
             // end of the side.
             arc->m_ptCenter = CDoublePoint(120, 50);
             arc->m_dRadius = arc->m_dRadius2 = 20;
             arc->m_dStartAngle = 0;
             arc->m_dSweepAngle = M_PI;
             return static_cast<CEntity*>(arc);
         },
         true},
        {"elliptic arc at an end",
         [this] {
             auto* arc = Add(new CArc);
             arc->m_ptCenter = CDoublePoint(120, 50);
             arc->m_dRadius = 20;
             // Only this radius differs from the circular arc before it, so the unequal radii
             // alone decide the refusal.
             arc->m_dRadius2 = 10;
             arc->m_dStartAngle = 0;
             arc->m_dSweepAngle = M_PI;
             return static_cast<CEntity*>(arc);
         },
         false},
        {"aligned dimension from the segment",
         [this] { return static_cast<CEntity*>(Dimension(0, {100, 20}, {0, 20})); }, true},
        {"horizontal dimension both ends on it",
         [this] { return static_cast<CEntity*>(Dimension(1, {100, 20}, {100, 30})); }, false},
        {"radius dimension", [this] { return static_cast<CEntity*>(Dimension(3, {100, 20}, {0, 20})); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPage();
        // Layer 5 is bit 5 of word 0. Resetting the word keeps the lock of one case out of the
        // cases after it.
        page->m_PageInfo.m_dwLayerLock[0] = 0;
        CLine* side = AddSegment({100, 0}, {100, 50});
        // The neighbour must be on the page before the grip, since the records are collected on
        // entry.
        CEntity* neighbour = c.make();
        probe.Select({side});
        EnterSlide(side, {100, 25});
        ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Slide));
        EXPECT_EQ(probe.FindSlide(neighbour) != nullptr, c.recorded);
        // Ends the slide before the next round clears the page whose entities the records refer
        // to.
        probe.Cancel();
    }
}

TEST_F(SelectSlide, ANeighbourOfTwoSlidSegmentsMovesWhole)
{
    CLine* left = AddSegment({100, 0}, {100, 50});
    CLine* right = AddSegment({200, 0}, {200, 50});
    CLine* bridge = AddSegment({100, 20}, {200, 20});
    probe.Select({left, right});
    probe.Grip(left, 2, {100, 25}, 6);
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Slide));
    CSlide* record = probe.FindSlide(bridge);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_nKind, CSlide::KIND_LINE);
    // 2 means both ends follow. The dimension tests below expect 0, where only the first point
    // lies on what moves.
    EXPECT_EQ(record->m_nEnd, 2);
    // Moves by 10 in x; the 25 downwards is dropped. The bridge keeps its length of 100 and goes
    // from 100–200 to 110–210.
    probe.Point(110, 0);
    EXPECT_TRUE(HasSegment({110, 20}, {210, 20}));
    EXPECT_TRUE(HasSegment({210, 0}, {210, 50}));
}

TEST_F(SelectSlide, ADimensionFollowsHalfWayAndShowsItsNewLength)
{
    CLine* side = AddSegment({100, 0}, {100, 50});
    CMeasurement* d = Dimension(1, {100, 20}, {0, 20});
    probe.Select({side});
    EnterSlide(side, {100, 25});
    ASSERT_NE(probe.FindSlide(d), nullptr);
    EXPECT_EQ(probe.FindSlide(d)->m_nEnd, 0);
    probe.Point(130, 25);
    CMeasurement* moved = nullptr;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
        // Skips the original, so what is found is the dimension the commit added.
        if (e->m_nType == ENTITY_MEASUREMENT && e != d) {
            moved = static_cast<CMeasurement*>(e);
        }
    }
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->m_pPoints[0], CDoublePoint(130, 20));
    EXPECT_EQ(moved->m_pPoints[1], CDoublePoint(0, 20));
    // The first point moves by 30 and the second stays, so the middle moves by 15, from 50 to 65.
    EXPECT_EQ(moved->m_ptMid, CDoublePoint(65, 30));
    // wcstod reads the leading number and ignores text after it. The new length is 130 - 0.
    EXPECT_EQ(std::wcstod(static_cast<const wchar_t*>(moved->m_Text.m_Text), nullptr), 130.0);
}

TEST_F(SelectSlide, ChainedHorizontalDimensionsOfASlidDimensionAreRecorded)
{
    CLine* side = AddSegment({100, 0}, {100, 50});
    CMeasurement* selected = Dimension(1, {0, 60}, {100, 60});
    // Starts at (100,60), beyond the side's end at y = 50, so it can only be reached through the
    // selected dimension that ends there.
    CMeasurement* chained = Dimension(1, {100, 60}, {150, 60});
    // Shares the same point but has another kind, which breaks the chain.
    CMeasurement* otherType = Dimension(2, {100, 60}, {100, 90});
    probe.Select({side, selected});
    probe.Grip(side, 2, {100, 25}, 6);
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Slide));
    ASSERT_NE(probe.FindSlide(chained), nullptr);
    EXPECT_EQ(probe.FindSlide(chained)->m_nEnd, 0);
    EXPECT_EQ(probe.FindSlide(otherType), nullptr);
}

TEST_F(SelectSlide, TypedDistanceSlidesAcrossTheSegment)
{
    // With this factor a typed 3 becomes 30 on the page: x goes from 100 to 130 in the first case,
    // y from 100 to 70 in the second.
    TheCommandViewState().unitFactor = 10.0;
    struct Case {
        CDoublePoint a, b;       // the grabbed segment
        double typed;
        CDoublePoint a2, b2;     // where it lands
    };
    const Case cases[] = {
        {{100, 0}, {100, 50}, 3, {130, 0}, {130, 50}},     // vertical: along x
        {{0, 100}, {50, 100}, 3, {0, 70}, {50, 70}},       // horizontal: typed Y turns its sign
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ClearPage();
        CLine* side = AddSegment(c.a, c.b);
        probe.Select({side});
        const CDoublePoint middle((c.a.x + c.b.x) / 2, (c.a.y + c.b.y) / 2);
        EnterSlide(side, middle);
        ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Slide));
        // The zero comes first because the drag must survive it for the real distance to be
        // applied to the same slide.
        host.m_values[0] = 0;
        probe.ApplyTypedInput();
        EXPECT_EQ(probe.IsDragging(), 1);   // 0 does nothing
        host.m_values[0] = c.typed;
        probe.ApplyTypedInput();
        EXPECT_EQ(probe.IsDragging(), 0);
        EXPECT_TRUE(HasSegment(c.a2, c.b2));
    }
}

TEST_F(SelectSlide, CancelDuringTheCollectionLeavesNoModeAndNoRecords)
{
    CLine* right = Rectangle();
    probe.Select({right});
    // Must be set before the grip, as the collection runs inside it.
    host.m_cancelAtStep = 1;
    const std::size_t mark = view.m_sent.size();
    EnterSlide(right, {100, 25});
    EXPECT_EQ(probe.IsDragging(), 0);
    EXPECT_EQ(probe.GetSlideList(), nullptr);
    EXPECT_EQ(probe.m_pRubberBand, nullptr);
    EXPECT_TRUE(probe.WorkingList().IsEmpty());
    EXPECT_EQ(host.m_progressEnded, 1);
    // The cancel comes before the page is touched: nothing was added and no deletion was asked
    // for.
    EXPECT_EQ(Adds(mark), 0);
    EXPECT_EQ(view.CountMessage(VM_DELETE_SELECTION), 0);
}

TEST_F(SelectSlide, TheProgressWindowCancelsTheEntryOrLetsItGoOn)
{
    host.m_realProgress = true;
    CLine* right = Rectangle();
    probe.Select({right});
    EnterSlide(right, {100, 25});
    EXPECT_EQ(probe.IsDragging(), 1);
    ASSERT_NE(probe.GetSlideList(), nullptr);
    EXPECT_EQ(probe.GetSlideList()->GetCount(), 2);
    // Leaves the first slide so that the second grip starts a new collection.
    probe.Cancel();

    // Same side and same grip as before; only the cancel at the first step makes the entry fail.
    host.m_cancelAtStep = 1;
    probe.Select({right});
    EnterSlide(right, {100, 25});
    EXPECT_TRUE(host.m_progressShown);
    EXPECT_EQ(probe.IsDragging(), 0);
    EXPECT_EQ(probe.GetSlideList(), nullptr);
    EXPECT_EQ(probe.m_pRubberBand, nullptr);
}

// A segment of a chain starts from the line before it, and its record
// names that line as the start: the follower starts from the moved corner,
// and the slid side, added again with the selection, is not copied a
// second time.
TEST_F(SelectSlide, InAChainTheFollowingSegmentStartsFromTheMovedCorner)
{
    // One pen serves the whole chain (0,0), (100,0), (100,50), (0,50). It is left open, so three
    // segments are expected at the end, not four.
    auto* pen = Add(new CMovePen(CDoublePoint(0, 0)));
    auto* bottom = Add(new CLine(CDoublePoint(100, 0)));
    bottom->m_pStart = pen;
    auto* right = Add(new CLine(CDoublePoint(100, 50)));
    right->m_pStart = bottom;
    auto* top = Add(new CLine(CDoublePoint(0, 50)));
    top->m_pStart = right;
    probe.Select({right});
    EnterSlide(right, {100, 25});
    CSlide* record = probe.FindSlide(top);
    ASSERT_NE(record, nullptr);
    // The link must name the slid line itself, so that the follower can be tied to its
    // replacement.
    EXPECT_EQ(record->m_pEntity1, right);
    probe.Point(130, 25);
    EXPECT_TRUE(HasSegment({130, 0}, {130, 50}));
    EXPECT_TRUE(HasSegment({130, 50}, {0, 50}));
    EXPECT_TRUE(HasSegment({0, 0}, {130, 0}));
    EXPECT_EQ(Segments().size(), 3u) << "nothing stands twice";
}

// A chain crossing a separate slid segment at its corner: both of its lines
// follow the corner, and the first one, which the second starts from, is
// not copied a second time (which left an empty segment at the corner).
TEST_F(SelectSlide, AChainCornerOnTheSlidSegmentFollowsWithoutCopiesOfItsLines)
{
    auto* pen = Add(new CMovePen(CDoublePoint(0, 0)));
    auto* first = Add(new CLine(CDoublePoint(100, 0)));
    first->m_pStart = pen;
    auto* second = Add(new CLine(CDoublePoint(200, 50)));
    second->m_pStart = first;
    // The chain's corner (100,0) lies inside this segment, not at one of its ends, and still has
    // to follow it to (130,0).
    CLine* slid = AddSegment({100, -50}, {100, 50});
    probe.Select({slid});
    EnterSlide(slid, {100, 25});
    ASSERT_NE(probe.FindSlide(second), nullptr);
    EXPECT_EQ(probe.FindSlide(second)->m_pEntity1, first);
    probe.Point(130, 25);
    EXPECT_TRUE(HasSegment({130, -50}, {130, 50}));
    EXPECT_TRUE(HasSegment({0, 0}, {130, 0}));
    EXPECT_TRUE(HasSegment({130, 0}, {200, 50}));
    EXPECT_EQ(Segments().size(), 3u) << "nothing stands twice, no empty segment";
}

} // namespace
