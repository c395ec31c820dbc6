// Cross Section: the stretch between two picks removed from both lines of a
// pipe, the break marks of three arcs, and the refusals.

#include "tools/tests/ToolTestKit.h"

#include "platform/afx/WinApp.h"
#include "tools/AnnotationTools.h"
#include "tools/PDPipeCut.h"

namespace {

// Drives the pipe cut command through simulated clicks: the first pick fixes one line and one edge
// of the gap, the second pick the other line and the other edge. The cases then read what reached
// the page: the remaining pieces, the six arcs of the break marks and the removed originals. The
// mark thickness lives in the application profile, so it is saved before each test and written
// back after it.
class PipeCut : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        RegisterAnnotationTools();
        view.m_takesRemovals = true;
        saved = app->GetProfileInt(L"PARAMS", L"PIPECUT_ATUMI", 30);
    }
    void TearDown() override
    {
        app->WriteProfileInt(L"PARAMS", L"PIPECUT_ATUMI", saved);
        ToolFixture::TearDown();
    }
    std::vector<CArc*> Arcs() const
    {
        std::vector<CArc*> out;
        for (CEntity* e : Sent()) {
            if (auto* a = dynamic_cast<CArc*>(e)) {
                out.push_back(a);
            }
        }
        return out;
    }
    KvToolTestApp app;
    UINT saved = 30;
};

// The arc runs through the point (on its circle, within its sweep).
bool Through(const CArc* a, CDoublePoint p)
{
    if (std::fabs(a->m_ptCenter.Dist(p) - a->m_dRadius) > 1e-6) {
        return false;
    }
    // Adding 4 * M_PI keeps the fmod argument positive, so d is the turn from the arc's start to
    // the point, between 0 and 2 * M_PI. A point a rounding error before the start wraps to almost
    // 2 * M_PI, which the second half of the next test accepts.
    const double d = std::fmod(a->m_ptCenter.Rad(p) - a->m_dStartAngle + 4 * M_PI, 2 * M_PI);
    return d <= a->m_dSweepAngle + 1e-9 || d >= 2 * M_PI - 1e-9;
}

} // namespace

TEST_F(PipeCut, BothLinesLoseTheStretchAndTwoMarksCloseIt)
{
    struct Case {
        int thickness;
        CDoublePoint secondFrom, secondTo;  // the second line, either way round
    };
    // The second case reverses the second line, so the result must not depend on the direction in
    // which a line was drawn.
    const Case cases[] = {{30, {0, 20}, {100, 20}}, {50, {100, 20}, {0, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thickness);
        ClearPage();
        // Both cases share one view; without this the second would count four removals instead of
        // two.
        view.m_removed.clear();
        app->WriteProfileInt(L"PARAMS", L"PIPECUT_ATUMI", c.thickness);
        CLine* first = AddPageSegment({0, 0}, {100, 0});
        first->m_nDivide = 4;
        AddPageSegment(c.secondFrom, c.secondTo);
        Begin(11, 2);
        EXPECT_EQ(frame.LastPrompt(), L"[ Cross Section ] Specify a line segment.");
        EXPECT_EQ(CPDFuncManager::WantsSnap(), 0);
        Click(30, 0);
        ASSERT_NE(Band(), nullptr);
        EXPECT_EQ(Band()->m_nMode, 63);
        Click(60, 20);
        EXPECT_EQ(view.m_removed.size(), 2u);
        const std::vector<CEntity*> added = Sent();
        ASSERT_EQ(added.size(), 8u + 6u);
        // The first line's pieces are read at indexes 0 and 2, and each runs from an old end of
        // the line to the cut.
        EXPECT_TRUE(IsSegment(added, 0, {0, 0}, {30, 0}));
        EXPECT_TRUE(IsSegment(added, 2, {100, 0}, {60, 0}));
        EXPECT_EQ(dynamic_cast<CLine*>(added[1])->m_nDivide, 4);
        const std::vector<CArc*> arcs = Arcs();
        ASSERT_EQ(arcs.size(), 6u);
        // First mark from (30, 0) to (30, 20) bulging to +x; h = 5 x t / 100.
        const double h = 5.0 * c.thickness / 100.0;
        // Thickness 30 gives h = 1.5, so the first arc passes (31.5, 5); 50 gives 2.5. Arcs 1 and
        // 2 pass height 15 on opposite sides of x = 30.
        EXPECT_TRUE(Through(arcs[0], {30, 0}));
        EXPECT_TRUE(Through(arcs[0], {30 + h, 5}));
        EXPECT_TRUE(Through(arcs[0], {30, 10}));
        EXPECT_TRUE(Through(arcs[1], {30 + h, 15}));
        EXPECT_TRUE(Through(arcs[2], {30 - h, 15}));
        // Second mark from (60, 20) to (60, 0) bulging to -x.
        EXPECT_TRUE(Through(arcs[3], {60 - h, 15}));
        EXPECT_TRUE(Through(arcs[5], {60 + h, 5}));
        EXPECT_EQ(CommitCount(), 1) << "one undo step";
        EXPECT_EQ(Commits().back(), 1);
        EXPECT_EQ(PointCount(), 0);
    }
}

TEST_F(PipeCut, ASecondPickMustBeAnotherParallelLine)
{
    AddPageSegment({0, 0}, {100, 0});
    AddPageSegment({0, 20}, {100, 21});
    AddPageSegment({0, 40}, {100, 40});
    Begin(11, 2);
    Click(50, 60);
    EXPECT_EQ(Warnings(25412), 1);
    EXPECT_EQ(PointCount(), 0);
    Click(50, 0);
    EXPECT_EQ(frame.LastPrompt(), L"[ Cross Section ] Specify another line segment.");
    Click(60, 0);
    EXPECT_EQ(Warnings(24143), 1);
    // The tilted line is at y = 20.6 for x = 60, so this click hits it and is refused for its
    // slope, not for missing.
    Click(60, 20.5);
    EXPECT_EQ(Warnings(24620), 1);
    EXPECT_EQ(PointCount(), 1) << "the first pick stays";
    EXPECT_TRUE(view.m_removed.empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(PipeCut, APickAtAnEndLeavesOnePieceAndAStraightPickCutsNothing)
{
    AddPageSegment({0, 0}, {100, 0});
    AddPageSegment({0, 20}, {100, 20});
    Begin(11, 2);
    // A pick on the line's own end leaves nothing before the cut, so the far piece moves up to
    // index 0.
    Click(0, 0);
    Click(40, 20);
    std::vector<CEntity*> added = Sent();
    ASSERT_GE(added.size(), 2u);
    EXPECT_TRUE(IsSegment(added, 0, {100, 0}, {40, 0}));

    // Straight across: both lines stay, both marks are drawn.
    ClearPage();
    view.m_removed.clear();
    AddPageSegment({0, 0}, {100, 0});
    AddPageSegment({0, 20}, {100, 20});
    Begin(11, 2);
    Click(50, 0);
    // Both picks have x = 50, so the stretch has no length and the six arcs are all that is sent.
    Click(50, 20);
    EXPECT_TRUE(view.m_removed.empty());
    EXPECT_EQ(Arcs().size(), 6u);
    EXPECT_EQ(Sent().size(), 6u);
}
