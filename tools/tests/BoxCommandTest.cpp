// The box commands: corner order, square and centre boxes, rounded and cut
// corners, the corner limit, typed sizes with the stored corner value,
// offset copies, and the parallelogram.

#include "tools/tests/ToolTestKit.h"

#include "common/AppShell.h"
#include "platform/core/system/AppProfile.h"
#include "tools/PDRectStd.h"
#include "tools/ToolSupport.h"

#include <algorithm>

namespace {

// Drives the box commands with clicks and typed values, then compares the entities they added with
// expected sides and corners. The corner value is kept in the profile and outlives a single
// command, so it is cleared on both sides of a test; otherwise one test's radius would turn up in
// the next one's input field.
class BoxCommands : public ToolFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the profile is changed while its
        // environment is in place.
        ToolFixture::SetUp();
        TheCommandViewState().unitFactor = 1.0;
        KvAppShell().GetProfile().WriteProfileString(L"BOX", L"CORNER_VAL", nullptr);
    }
    void TearDown() override
    {
        KvAppShell().GetProfile().WriteProfileString(L"BOX", L"CORNER_VAL", nullptr);
        ToolFixture::TearDown();
    }
    // A box corner mode chosen with Space and its value typed alone.
    void CornerMode(int spaces, double value)
    {
        for (int i = 0; i < spaces; ++i) {
            CPDFuncManager::ToggleInputMode();
        }
        Type(0, 0, value);
    }
};

// The four plain sides of the box (l, t) - (r, b), from the upper left.
::testing::AssertionResult IsPlainBox(const std::vector<CEntity*>& added, size_t at, double l, double t, double r,
                                      double b)
{
    const CDoublePoint ul(l, t), ur(r, t), lr(r, b), ll(l, b);
    for (auto check : {IsSegment(added, at, ul, ur), IsSegment(added, at + 2, ur, lr), IsSegment(added, at + 4, lr, ll),
                       IsSegment(added, at + 6, ll, ul)}) {
        if (!check) {
            return check;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(BoxCommands, CornersInAnyOrderGiveTheSameBoxFromTheUpperLeft)
{
    // Both diagonals, each in both directions. The entity order must not depend on which corner
    // was clicked first.
    const CDoublePoint orders[4][2] = {
        {{0, 10}, {20, 0}}, {{20, 0}, {0, 10}}, {{0, 0}, {20, 10}}, {{20, 10}, {0, 0}}};
    for (const auto& o : orders) {
        Begin(2, 0);
        EXPECT_EQ(frame.LastPrompt(), L"[ Box ] Specify a vertex.");
        Click(o[0].x, o[0].y);
        EXPECT_EQ(Band()->m_nMode, 15);
        EXPECT_EQ(frame.LastPrompt(), L"[ Box ] Specify a diagonal point.");
        Click(o[1].x, o[1].y);
        const std::vector<CEntity*> added = Added();
        ASSERT_EQ(added.size(), 8u);
        EXPECT_TRUE(IsPlainBox(added, 0, 0, 10, 20, 0));
        // The 1 on the last commit closes the undo step, so the eight entries are undone together.
        EXPECT_EQ(Commits(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
        EXPECT_EQ(PointCount(), 0);
    }
}

TEST_F(BoxCommands, SecondCornerWithoutWidthOrHeightIsRefused)
{
    Begin(2, 0);
    Click(5, 5);
    // The same point, a point with no height and a point with no width. Each is refused with a
    // warning, and the first corner stays in place for another try.
    for (CDoublePoint p : {CDoublePoint(5, 5), CDoublePoint(30, 5), CDoublePoint(5, -20)}) {
        Click(p.x, p.y);
    }
    EXPECT_EQ(Warnings(24128), 3);
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(PointCount(), 1);
    ASSERT_NE(Band(), nullptr);
    // Typed without a corner mode: a zero height is refused the same way.
    Type(10, 0);
    EXPECT_EQ(Warnings(24128), 4);
    // A typed height counts downwards: from (5, 5), width 10 and height 4 reach (15, 1).
    Type(10, 4);
    EXPECT_TRUE(IsPlainBox(Added(), 0, 5, 5, 15, 1));
}

TEST_F(BoxCommands, ShiftMakesItSquareTowardsThePointer)
{
    Begin(2, 0);
    Click(0, 0);
    CPDFuncManager::OnShiftDown();
    EXPECT_EQ(Band()->m_bSquare, 1);
    CString status;
    // The pointer is 12 to the left and 5 up. The square takes 12 for both extents but keeps the
    // directions, so it ends at (-12, 12) and not at the pointer.
    CDoublePoint pointer(-12, 5);
    CPDFuncManager::GetStatusText(status, &pointer);
    EXPECT_EQ(std::wstring(status.GetString()), L"Width:12.00 Height:12.00");
    Click(-12, 5);
    EXPECT_TRUE(IsPlainBox(Added(), 0, -12, 12, 0, 0));

    Begin(2, 0);
    Click(0, 0);
    CPDFuncManager::OnShiftDown();
    // Releasing Shift before the second click gives the free box back, with its height of 5.
    CPDFuncManager::OnShiftUp();
    EXPECT_EQ(Band()->m_bSquare, 0);
    Click(-12, 5);
    EXPECT_TRUE(IsPlainBox(Added(), 0, -12, 5, 0, 0));
}

TEST_F(BoxCommands, AltAtTheFirstClickSwitchesTheCentreForOneBox)
{
    Begin(2, 0);
    // The key is held for the first click alone. The band keeps the switched mode after the
    // release, so the second click still completes the centre box.
    KvUserSetKeyDown(VK_MENU, TRUE);
    Click(10, 10);
    KvUserSetKeyDown(VK_MENU, FALSE);
    EXPECT_EQ(Band()->m_nMode, 16);
    EXPECT_EQ(frame.LastPrompt(), L"[ Center box ] Specify a vertex.");
    // The corner lies 3 right of and 2 below the centre (10, 10); mirrored, that gives x from 7 to
    // 13 and y from 8 to 12.
    Click(13, 8);
    EXPECT_TRUE(IsPlainBox(Added(), 0, 7, 12, 13, 8));
    EXPECT_EQ(frame.LastPrompt(), L"[ Box ] Specify a vertex.") << "the next box is the command's own kind";

    // And the reverse for the centre box.
    Begin(2, 1);
    EXPECT_EQ(frame.LastPrompt(), L"[ Center box ] Specify a center point.");
    KvUserSetKeyDown(VK_MENU, TRUE);
    Click(10, 10);
    KvUserSetKeyDown(VK_MENU, FALSE);
    EXPECT_EQ(Band()->m_nMode, 15);
    Click(13, 8);
    EXPECT_TRUE(IsPlainBox(Added(), 0, 10, 10, 13, 8));
    // Typed from the centre: half the width and height each way.
    Begin(2, 1);
    Click(0, 0);
    // Here the typed values are full extents, so 10 by 4 about the origin runs from (-5, 2) to (5,
    // -2).
    Type(10, 4);
    EXPECT_TRUE(IsPlainBox(Added(), 0, -5, 2, 5, -2));
}

TEST_F(BoxCommands, RoundedAndCutCornersOfTheWorkedExample)
{
    Begin(2, 0);
    Click(0, 10);
    CornerMode(1, 2);
    EXPECT_EQ(frame.LastPrompt(), L"[ BOX/Corner-R ] Specify a diagonal point.");
    EXPECT_EQ(bar.m_fields[2].label, L"Radius");
    EXPECT_TRUE(Added().empty()) << "a width of 0 only stores the value";
    EXPECT_EQ(std::wstring(KvAppShell().GetProfile().GetProfileString(L"BOX", L"CORNER_VAL", L"").GetString()),
              L"2.0");
    Click(20, 0);
    std::vector<CEntity*> added = Added();
    // Four arcs of one entry and four sides of two make 12. An arc comes before the side that
    // follows it clockwise, starting at the upper left; its angles are the start and the
    // counter-clockwise sweep.
    ASSERT_EQ(added.size(), 12u);
    EXPECT_TRUE(IsArc(added[0], {2, 8}, 2, M_PI / 2, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 1, {2, 10}, {18, 10}));
    EXPECT_TRUE(IsArc(added[3], {18, 8}, 2, 0, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 4, {20, 8}, {20, 2}));
    EXPECT_TRUE(IsArc(added[6], {18, 2}, 2, 3 * M_PI / 2, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 7, {18, 0}, {2, 0}));
    EXPECT_TRUE(IsArc(added[9], {2, 2}, 2, M_PI, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 10, {0, 2}, {0, 8}));
    EXPECT_EQ(Commits().back(), 1);
    EXPECT_EQ(CommitCount(), 1);
    EXPECT_EQ(frame.LastPrompt(), L"[ Box ] Specify a vertex.") << "the corner mode ends with the box";

    // Cut corners of width 2, the value read back from the stored setting.
    Begin(2, 0);
    Click(0, 10);
    // Nothing is typed this time: switching the mode alone must load the stored 2.0 into the
    // field, and the click then uses it.
    CPDFuncManager::ToggleInputMode();
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(bar.m_fields[2].label, L"Width");
    EXPECT_EQ(bar.m_fields[2].text, L"2.0");
    Click(20, 0);
    added = Added();
    ASSERT_EQ(added.size(), 16u);
    // The expected cuts are written with the smaller x first, while the sides between them run
    // clockwise. Eight segments of two entries make 16.
    EXPECT_TRUE(IsSegment(added, 0, {0, 8}, {2, 10}));
    EXPECT_TRUE(IsSegment(added, 2, {2, 10}, {18, 10}));
    EXPECT_TRUE(IsSegment(added, 4, {18, 10}, {20, 8}));
    EXPECT_TRUE(IsSegment(added, 6, {20, 8}, {20, 2}));
    EXPECT_TRUE(IsSegment(added, 8, {18, 0}, {20, 2}));
    EXPECT_TRUE(IsSegment(added, 10, {18, 0}, {2, 0}));
    EXPECT_TRUE(IsSegment(added, 12, {0, 2}, {2, 0}));
    EXPECT_TRUE(IsSegment(added, 14, {0, 2}, {0, 8}));

    // A radius of 0 gives plain corners.
    Begin(2, 0);
    Click(0, 10);
    CornerMode(1, 0);
    Click(20, 0);
    EXPECT_TRUE(IsPlainBox(Added(), 0, 0, 10, 20, 0));
}

TEST_F(BoxCommands, CornerLargerThanHalfASideIsLimited)
{
    Begin(2, 0);
    Click(0, 10);
    CornerMode(1, 8);
    // Half of the shorter side, 10, is 5, so the corner value 8 is cut down to 5. The vertical
    // sides shrink to nothing and are left out: four arcs and two segments give 8 entries, the
    // same number as a plain box.
    Type(20, 10, 8);
    const std::vector<CEntity*> added = Added();
    // Radius 5: the right and left sides are used up by their corners.
    ASSERT_EQ(added.size(), 8u);
    EXPECT_TRUE(IsArc(added[0], {5, 5}, 5, M_PI / 2, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 1, {5, 10}, {15, 10}));
    EXPECT_TRUE(IsArc(added[3], {15, 5}, 5, 0, M_PI / 2));
    EXPECT_TRUE(IsArc(added[4], {15, 5}, 5, 3 * M_PI / 2, M_PI / 2));
    EXPECT_TRUE(IsSegment(added, 5, {15, 0}, {5, 0}));
    EXPECT_TRUE(IsArc(added[7], {5, 5}, 5, M_PI, M_PI / 2));
    EXPECT_EQ(Commits().back(), 1);
}

TEST_F(BoxCommands, OffsetStepAddsConcentricCopiesAsOneStep)
{
    // With this setting the command does not finish at the second corner but keeps both points and
    // waits for an offset and a quantity.
    TheProgramSettings().config.offsetInput = 1;
    Begin(2, 0);
    Click(0, 10);
    CornerMode(1, 2);
    Click(20, 0);
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(frame.LastPrompt(), L"[ BOX/Corner-R ] Input an offset value, and the number of times to repeat.");
    EXPECT_EQ(bar.m_fields[1].label, L"Quantity:");
    EXPECT_EQ(CPDFuncManager::WantsSnap(), 0);
    EXPECT_EQ(CPDFuncManager::GetCursorShape(), 0);
    // Dropping the recorded messages and moving the start index leaves the first box out of the
    // checks, so the counts below belong to the copies.
    view.m_sent.clear();
    firstNew = static_cast<int>(page->m_pList->GetCount());
    // Offset 2, three times: the radii become 4, 6 and 8 and the top sides lie at y 12, 14 and 16.
    // The straight parts still run from x 2 to 18, because the corner centres do not move.
    Type(2, 3);
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 36u);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const size_t at = static_cast<size_t>(k - 1) * 12;
        // Every copy's corners share their centres with the first box's.
        EXPECT_TRUE(IsArc(added[at], {2, 8}, 2 + 2 * k, M_PI / 2, M_PI / 2));
        EXPECT_TRUE(IsSegment(added, at + 1, {2, 10 + 2.0 * k}, {18, 10 + 2.0 * k}));
    }
    EXPECT_EQ(Commits().size(), 36u);
    EXPECT_EQ(CommitCount(), 1);
    EXPECT_EQ(Commits().back(), 1);
    // The crosshair gets one message of each kind for the whole batch, not a pair for each copy.
    EXPECT_EQ(view.Count(VM_CROSS_HAIR, 0), 1);
    EXPECT_EQ(view.Count(VM_CROSS_HAIR, 1), 1);
    EXPECT_EQ(PointCount(), 0);

    // A click in the offset step adds nothing and starts over.
    Begin(2, 0);
    Click(0, 10);
    Click(20, 0);
    const size_t boxOnly = Added().size();
    Click(50, 50);
    EXPECT_EQ(Added().size(), boxOnly);
    EXPECT_EQ(PointCount(), 0);
    // A quantity below one makes nothing.
    Click(0, 10);
    Click(20, 0);
    const size_t second = Added().size();
    Type(2, 0);
    EXPECT_EQ(Added().size(), second);
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(BoxCommands, CornerValueTextKeepsItsDecimals)
{
    // At least one decimal is written, even for whole numbers, and further ones are kept.
    EXPECT_EQ(std::wstring(CPDRectStd::FormatCornerValue(2).GetString()), L"2.0");
    EXPECT_EQ(std::wstring(CPDRectStd::FormatCornerValue(2.25).GetString()), L"2.25");
    EXPECT_EQ(std::wstring(CPDRectStd::FormatCornerValue(0).GetString()), L"0.0");
}

TEST_F(BoxCommands, ParallelogramFourthVertexAndBack)
{
    Begin(2, 2);
    EXPECT_EQ(frame.LastPrompt(), L"[ Parallelogram ] Specify a vertex.");
    Click(0, 0);
    // Clicking the first vertex again is refused with a warning and does not count as the second
    // point.
    Click(0, 0);
    EXPECT_EQ(Warnings(24128), 1);
    Click(10, 0);
    EXPECT_EQ(Band()->m_nMode, 17);
    EXPECT_EQ(Band()->m_nCount, 2);
    EXPECT_EQ(Band()->m_ptClient[1], BandClientOf(CDoublePoint(10, 0)));
    EXPECT_EQ(frame.LastPrompt(), L"[ Parallelogram ] Specify inclination.");
    // Stepping back drops the second vertex and returns the band to the two-point preview, so that
    // vertex can be clicked again.
    ASSERT_EQ(BackStep(), 1);
    EXPECT_EQ(Band()->m_nMode, 15);
    EXPECT_EQ(Band()->m_nCount, 1);
    Click(10, 0);
    Click(10, 0);
    EXPECT_EQ(Warnings(24128), 2);
    // The first two clicks are opposite corners. The fourth vertex is first plus second minus
    // third: (0 + 10 - 6, 0 + 0 - 4) = (4, -4).
    Click(6, 4);
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 8u);
    EXPECT_TRUE(IsSegment(added, 0, {0, 0}, {6, 4}));
    EXPECT_TRUE(IsSegment(added, 2, {6, 4}, {10, 0}));
    EXPECT_TRUE(IsSegment(added, 4, {10, 0}, {4, -4}));
    EXPECT_TRUE(IsSegment(added, 6, {4, -4}, {0, 0}));
    EXPECT_EQ(Commits().back(), 1);
    // No typed input: the bar is hidden in every step.
    EXPECT_EQ(bar.m_calls.back(), L"reset 0");
}
