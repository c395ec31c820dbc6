// The select command's dimension edits: each tests first and writes the
// page as one undo step only when the edit is possible.

#include "commands/tests/SelectModesKit.h"

#include "commands/DimensionEdits.h"
#include "outside/entcore/Measurement.h"
#include "settings/ProgramSettings.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <vector>

namespace {

using M = SelectEditMode;

// Fixture that runs an edit in three steps: select, grip with the column of the wanted mode, then
// click with Point. A committed edit replaces the dimension, so tests call PageDimensions again
// after each click. Messages are counted from a mark taken just before the click, so earlier ones
// do not matter.
class SelectDimensionEdits : public SelectModes {
protected:
    // A horizontal dimension of a and b with its line h above the higher one.
    CMeasurement* Horizontal(CDoublePoint a, CDoublePoint b, double h)
    {
        auto* m = Add(new CMeasurement);
        m->m_nType = ENTITY_MEASUREMENT;
        m->m_nKind = 1;
        m->m_nPointCount = 2;
        // The dimension holds this array from now on; the tests do not free it.
        m->m_pPoints = new CDoublePoint[2]{a, b};
        m->m_dHeight = h;
        // The height counts from the higher of the two points: (0, 0) and (100, 10) with h 20 put
        // the line at y 30 and its middle at x 50.
        m->m_ptMid = CDoublePoint((a.x + b.x) / 2, std::max(a.y, b.y) + h);
        m->m_ptPos = m->m_ptMid;
        m->m_Text.m_ptOrigin = CDoublePoint(m->m_ptMid.x, m->m_ptMid.y + 10);
        m->m_nKeta = 2;
        m->m_bDecimalCut = 0;
        return m;
    }
    void Enter(CMeasurement* m, int code, CDoublePoint base, int row, M mode)
    {
        // The column is looked up from the mode, so the tests do not depend on the order in which
        // a row offers its modes. It is negative if the row does not offer the mode.
        const int column = OfferColumnOf(row, static_cast<int>(mode));
        ASSERT_GE(column, 0);
        probe.Grip(m, code, base, column);
        ASSERT_EQ(probe.GetEditMode(), static_cast<int>(mode));
    }
    std::vector<CMeasurement*> PageDimensions()
    {
        std::vector<CMeasurement*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            // The cast gives null for entities of other types, which are left out. The result
            // keeps page order, and the tests index it on that basis.
            if (auto* m = dynamic_cast<CMeasurement*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)))) {
                out.push_back(m);
            }
        }
        return out;
    }
    // Reads the number from the displayed text, so it checks what the user sees and not a stored
    // length.
    static double Value(const CMeasurement* m) { return std::wcstod(static_cast<const wchar_t*>(m->m_Text.m_Text), nullptr); }
    // Counts the refusal text 24148 among the messages sent since mark.
    int Refusals(std::size_t mark) const
    {
        int n = 0;
        for (std::size_t i = mark; i < view.m_sent.size(); ++i) {
            n += view.m_sent[i].message == VM_WARNING_TEXT && view.m_sent[i].wParam == 24148 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SelectDimensionEdits, LengthChangeMovesTheGrabbedPointAndRefusesZeroLength)
{
    CMeasurement* d = Horizontal({0, 0}, {100, 0}, 20);
    probe.Select({d});
    Enter(d, 8, {0, 20}, 14, M::DimensionLengthChange);
    // Makes point 0 the one that moves; the point at x 100 stays.
    probe.m_pRubberBand->m_nGrip = 0;

    std::size_t mark = view.m_sent.size();
    probe.Point(100, 70);   // the other point's perpendicular: no length left
    EXPECT_EQ(Refusals(mark), 1);
    EXPECT_EQ(PageDimensions().size(), 1u);
    // A refusal leaves the mode running, so the next click works without a new grip.
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(M::DimensionLengthChange));

    mark = view.m_sent.size();
    // Only x is taken from the click. Point 0 goes to (-40, 0), the line stays at y 20 with its
    // middle at x 30, and the value becomes 100 + 40.
    probe.Point(-40, 70);
    EXPECT_EQ(Refusals(mark), 0);
    EXPECT_EQ(Commits(mark), 1);
    const auto dims = PageDimensions();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_NE(dims[0], d);
    EXPECT_EQ(dims[0]->m_pPoints[0], CDoublePoint(-40, 0));
    EXPECT_EQ(dims[0]->m_ptMid, CDoublePoint(30, 20));
    EXPECT_DOUBLE_EQ(Value(dims[0]), 140.0);
    EXPECT_EQ(probe.GetSelectionCount(), 1);
    EXPECT_EQ(probe.IsDragging(), 0);
}

TEST_F(SelectDimensionEdits, LeaderLengthWithShiftTurnsAnAlignedDimensionHorizontal)
{
    CMeasurement* d = Horizontal({0, 0}, {100, 0}, 20);
    // Makes the dimension an aligned one, so that the change to kind 1 below can be seen.
    d->m_nKind = 0;
    probe.Select({d});
    Enter(d, 7, {0, 0}, 13, M::DimensionLeaderLengthChange);
    probe.m_pRubberBand->m_nGrip = 0;
    // The shift state is set on the rubber band itself; no key is pressed.
    probe.m_pRubberBand->m_bShift = 1;

    std::size_t mark = view.m_sent.size();
    probe.Point(-30, 40);   // beyond the dimension line: refused
    EXPECT_EQ(Refusals(mark), 1);

    mark = view.m_sent.size();
    // Here the point takes both coordinates of the click. The horizontal distance from -30 to 100
    // is 130, and the height stays 20 because the higher point is still the one at y 0.
    probe.Point(-30, -15);
    EXPECT_EQ(Commits(mark), 1);
    const auto dims = PageDimensions();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_nKind, 1);
    EXPECT_EQ(dims[0]->m_pPoints[0], CDoublePoint(-30, -15));
    EXPECT_DOUBLE_EQ(Value(dims[0]), 130.0);
    EXPECT_DOUBLE_EQ(dims[0]->m_dHeight, 20.0);
}

TEST_F(SelectDimensionEdits, HeightOfSeveralDimensionsGoesToTheClickedLevel)
{
    CMeasurement* a = Horizontal({0, 0}, {100, 10}, 20);
    CMeasurement* b = Horizontal({100, 0}, {200, 0}, 40);
    CMeasurement* c = Horizontal({200, 5}, {300, 0}, 30);
    probe.Select({a, b, c});
    // Row 28 is the one used for several selected dimensions; the grip is on the first, but all of
    // them will move.
    probe.Grip(a, 8, {0, 30}, OfferColumnOf(28, static_cast<int>(M::DimensionHeightChange)));
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::DimensionHeightChange));

    const std::size_t mark = view.m_sent.size();
    probe.Point(150, 100);
    EXPECT_EQ(Commits(mark), 1);
    const auto dims = PageDimensions();
    ASSERT_EQ(dims.size(), 3u);
    // Each height is the clicked level less the dimension's higher point: 100 - 10, 100 - 0 and
    // 100 - 5.
    const double heights[] = {90, 100, 95};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(dims[i]->m_ptMid.y, 100.0) << i;
        EXPECT_DOUBLE_EQ(dims[i]->m_dHeight, heights[i]) << i;
    }
    EXPECT_EQ(probe.GetSelectionCount(), 3);
}

TEST_F(SelectDimensionEdits, HeightChangeRefusedForOneRefusesAllAndLeavesThePage)
{
    CMeasurement* a = Horizontal({0, 0}, {100, 0}, 20);
    CMeasurement* b = Horizontal({100, 50}, {200, 50}, 20);
    probe.Select({a, b});
    probe.Grip(a, 8, {0, 20}, OfferColumnOf(28, static_cast<int>(M::DimensionHeightChange)));
    const std::size_t mark = view.m_sent.size();
    // Level 40 would suit a, whose points lie at y 0, so only b stands in the way.
    probe.Point(150, 40);   // between b's points and its line
    EXPECT_EQ(Refusals(mark), 1);
    EXPECT_EQ(Commits(mark), 0);
    // No delete may have been sent either: all dimensions are tested before the first one is taken
    // off the page.
    int deletes = 0;
    for (std::size_t i = mark; i < view.m_sent.size(); ++i) {
        deletes += view.m_sent[i].message == VM_DELETE_SELECTION ? 1 : 0;
    }
    EXPECT_EQ(deletes, 0);
    const auto dims = PageDimensions();
    ASSERT_EQ(dims.size(), 2u);
    // The same objects in the same order, not equal copies.
    EXPECT_EQ(dims[0], a);
    EXPECT_EQ(dims[1], b);
    EXPECT_EQ(probe.GetSelectionCount(), 2);
    EXPECT_EQ(probe.WorkingList().GetCount(), 2);
    // The next click still works from the same two.
    probe.Point(150, 90);
    EXPECT_EQ(PageDimensions().size(), 2u);
    // Level 90 lies above the points of both dimensions, so this time both move.
    EXPECT_DOUBLE_EQ(PageDimensions()[1]->m_ptMid.y, 90.0);
}

TEST_F(SelectDimensionEdits, SplitGivesTwoDimensionsThatAddUp)
{
    CMeasurement* d = Horizontal({0, 0}, {100, 0}, 20);
    probe.Select({d});
    Enter(d, 9, d->m_Text.m_ptOrigin, 30, M::DimensionLineSplit);

    std::size_t mark = view.m_sent.size();
    // The dimension runs from x 0 to 100, so a split at 130 would leave no part on one side.
    probe.Point(130, 20);   // outside the span
    EXPECT_EQ(Refusals(mark), 1);
    EXPECT_EQ(PageDimensions().size(), 1u);

    mark = view.m_sent.size();
    // Only x matters for the split: 30 gives parts of 30 and 70.
    probe.Point(30, 5);
    EXPECT_EQ(Commits(mark), 1);
    const auto dims = PageDimensions();
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_DOUBLE_EQ(Value(dims[0]) + Value(dims[1]), 100.0);
    EXPECT_DOUBLE_EQ(Value(dims[0]), 30.0);
    EXPECT_EQ(probe.GetSelectionCount(), 2);
}

TEST_F(SelectDimensionEdits, SplitPartsTakeTheirExtensionsToACrossingLineWhenCutlineIsOn)
{
    // The settings are global, so they are saved here and written back after both passes.
    const CProgramSettings saved = TheProgramSettings();
    for (int cutline : {1, 0}) {
        TheProgramSettings().dimension.cutline = cutline;
        // GetNext moves on before the entity is deleted, so pos stays usable. The list keeps the
        // dead pointers until RemoveAll.
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
            delete static_cast<CEntity*>(page->m_pList->GetNext(pos));
        page->m_pList->RemoveAll();
        // A line crosses every extension line halfway to the dimension line.
        Add(new CMovePen(CDoublePoint(-10, 10)));
        // The pen position before it is the start of this line, so the two must be added in this
        // order. Together they run from (-10, 10) to (110, 10).
        Add(new CLine(CDoublePoint(110, 10)));
        CMeasurement* d = Horizontal({0, 0}, {100, 0}, 20);
        probe.Select({d});
        Enter(d, 9, d->m_Text.m_ptOrigin, 30, M::DimensionLineSplit);
        probe.Point(30, 5);
        const auto dims = PageDimensions();
        ASSERT_EQ(dims.size(), 2u) << cutline;
        for (const CMeasurement* part : dims) {
            // The dimension line stays where it was; the extensions start at the line.
            EXPECT_DOUBLE_EQ(part->m_ptMid.y, 20.0) << cutline;
            // With cutline on, the points move up from y 0 to the crossing at y 10, and the height
            // shrinks from 20 to 10 because the dimension line stays at 20. With it off, they do
            // not move to the crossing.
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(part->m_pPoints[i].y == 10.0, cutline == 1) << cutline;
            if (cutline) {
                EXPECT_DOUBLE_EQ(part->m_dHeight, 10.0);
            }
        }
        // Lets go of the parts before the next pass deletes them.
        probe.Select({});
    }
    TheProgramSettings() = saved;
}

TEST_F(SelectDimensionEdits, ValueMoveFollowsShiftAndCtrl)
{
    // The value starts at (50, 30). Without a key it goes to the click; with Shift it slides along
    // the line and keeps y 30; with Ctrl it moves across and keeps x 50.
    const struct { UINT key; CDoublePoint expected; } cases[] = {
        {0, {70, 90}}, {VK_SHIFT, {70, 30}}, {VK_CONTROL, {50, 90}},
    };
    for (const auto& c : cases) {
        probe.Select({});
        ClearPage();
        CMeasurement* d = Horizontal({0, 0}, {100, 0}, 20);
        probe.Select({d});
        Enter(d, 9, d->m_Text.m_ptOrigin, 30, M::DimensionValueMove);
        if (c.key != 0) {
            KvUserSetKeyDown(c.key, TRUE);
        }
        probe.Point(70, 90);
        if (c.key != 0) {
            // Released before the checks, so a failed one cannot leave the key down for later
            // tests.
            KvUserSetKeyDown(c.key, FALSE);
        }
        const auto dims = PageDimensions();
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0]->m_Text.m_ptOrigin, c.expected) << c.key;
        EXPECT_EQ(probe.IsDragging(), 0);
    }
}

TEST_F(SelectDimensionEdits, EndPointOfADiameterKeepsTheMode)
{
    auto* d = Add(new CMeasurement);
    d->m_nType = ENTITY_MEASUREMENT;
    d->m_nKind = 3;
    d->m_ptCenter = CDoublePoint(0, 0);
    d->m_dRadius = 50;
    d->m_nPointCount = 2;
    d->m_pPoints = new CDoublePoint[2]{{-50, 0}, {50, 0}};
    d->m_ptMid = CDoublePoint(80, 0);
    d->m_Text.m_ptOrigin = d->m_ptMid;
    probe.Select({d});
    Enter(d, 11, {50, 0}, 31, M::EndPointDiameterChange);
    // The text and both positions of the dimension go to the click. The direction from the centre
    // is 135 degrees, which would put the text upside down, so it is turned by 180 to 315.
    probe.Point(-60, 60);
    auto dims = PageDimensions();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_Text.m_ptOrigin, CDoublePoint(-60, 60));
    EXPECT_EQ(dims[0]->m_ptMid, CDoublePoint(-60, 60));
    EXPECT_EQ(dims[0]->m_ptPos, CDoublePoint(-60, 60));
    EXPECT_NEAR(dims[0]->m_Text.m_dAngle, 315.0, 1e-5);   // 135 degrees turned upright
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(M::EndPointDiameterChange));
    // Unlike the other edits, this one goes on after a commit, so the next click needs no new
    // grip.
    EXPECT_EQ(probe.IsDragging(), 1);
    probe.Point(40, 40);
    dims = PageDimensions();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_Text.m_ptOrigin, CDoublePoint(40, 40));
    // At 45 degrees the text is already upright and is not turned.
    EXPECT_NEAR(dims[0]->m_Text.m_dAngle, 45.0, 1e-5);
}

TEST(DimensionValuePlace, AngleAndSlantedRows)
{
    CMeasurement arc;
    arc.m_nKind = 6;
    arc.m_ptCenter = CDoublePoint(0, 0);
    arc.m_dRadius = 50;
    double angle = -1;
    // With Shift the value keeps a distance of 10 from the arc. A click at radius 80 is outside,
    // so it goes to 50 + 10.
    CDoublePoint p = DimensionValueMovePoint(arc, CDoublePoint(0, 80), 1, 0, &angle);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 60, 1e-9);
    EXPECT_NEAR(angle, 0.0, 1e-5);
    // A click at radius 20 is inside, so the value goes to 50 - 10 and its angle is 180 instead of
    // 0.
    p = DimensionValueMovePoint(arc, CDoublePoint(0, 20), 1, 0, &angle);
    EXPECT_NEAR(p.y, 40, 1e-9);
    EXPECT_NEAR(angle, 180.0, 1e-5);
    // Reset so that the next call shows whether it writes the angle; for an arc, Ctrl returns the
    // point as given and leaves the angle alone.
    angle = -1;
    EXPECT_EQ(DimensionValueMovePoint(arc, CDoublePoint(3, 4), 0, 1, &angle), CDoublePoint(3, 4));
    EXPECT_EQ(angle, -1);

    CMeasurement slanted;
    slanted.m_nKind = 0;
    slanted.m_nPointCount = 2;
    slanted.m_pPoints = new CDoublePoint[2]{{0, 0}, {100, 100}};
    slanted.m_Text.m_ptOrigin = CDoublePoint(0, 20);
    // The move from the text at (0, 20) is (50, 0). Its share along the direction (1, 1) is (25,
    // 25), which gives (25, 45). The angle pointer may be null.
    p = DimensionValueMovePoint(slanted, CDoublePoint(50, 20), 1, 0, nullptr);   // along the slant
    EXPECT_NEAR(p.x, 25, 1e-9);
    EXPECT_NEAR(p.y, 45, 1e-9);
    // The share across the slant is the rest of that move, (25, -25), which gives (25, -5).
    p = DimensionValueMovePoint(slanted, CDoublePoint(50, 20), 0, 1, nullptr);   // across it
    EXPECT_NEAR(p.x, 25, 1e-9);
    EXPECT_NEAR(p.y, -5, 1e-9);
}

} // namespace
