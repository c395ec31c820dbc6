// The select command while an edit mode runs: which work a point reaches,
// whether the mode goes on, ALT and CTRL clicks, Back, keys, the middle
// button, mode choice and the cursor.

#include "commands/tests/SelectTestKit.h"

#include "outside/entcore/AssistLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The select command with its works recorded and their answers chosen.
class CEditProbe : public CPDSelect {
public:
    // One recorded call of RunEditWork with its arguments by value, so a test can check them after
    // the click has returned.
    struct Work {
        int mode;
        CDoublePoint point;
        double value;
        int ctrl;
    };
    // Stands in for the real edit work. The answer is what the test put in m_workAnswer, and the
    // dispatch uses it in some modes to decide whether the mode ends.
    int RunEditWork(int mode, const CDoublePoint& point, double value, int ctrl) override
    {
        m_works.push_back({mode, point, value, ctrl});
        return m_workAnswer;
    }
    // Records the call instead of copying. The angle step is not kept, and with a null axis m_axis
    // still holds the axis of an earlier call.
    void CopySelection(const CDoublePoint& offset, int copies, double /*angleStep*/, int mirror,
                       const CDoubleLine* axis) override
    {
        m_log.push_back(L"copy");
        m_offset = offset;
        m_copies = copies;
        m_mirror = mirror;
        if (axis != nullptr) {
            m_axis = *axis;
        }
    }
    // Shares m_offset and m_mirror with CopySelection, so the log entry tells which call filled
    // them. Here m_offset is the point handed over, not a distance.
    void TransformSelection(const CDoublePoint& point, int mirror, const CDoubleLine* axis) override
    {
        m_log.push_back(L"transform");
        m_offset = point;
        m_mirror = mirror;
        if (axis != nullptr) {
            m_axis = CDoubleLine(axis->m_ptStart, axis->m_ptEnd);
        }
    }
    void ReleaseSlideData() override { m_log.push_back(L"release slide"); }
    // The dispatch is tested without a page: the mode starts at once.
    void EnterEditMode(int column) override
    {
        m_nColumn = column;
        // The mode comes from the row table, so m_nRow must be set before this runs; Enter does
        // that.
        m_nMode = OfferModeAt(m_nRow, column);
        m_nStep = 0;
        // Set before Start and ShowInputBar, so both already find the command dragging at step 0.
        m_bEditDragging = 1;
        Start();
        ShowInputBar();
    }

    // Enters mode for grip entity e at base as a click on its grip would.
    void Enter(CEntity* e, int mode, CDoublePoint base = CDoublePoint(0, 0))
    {
        // Grip entity, base and row are set before SetEditMode, which only takes a mode that the
        // current row offers.
        m_pGripEntity = e;
        m_ptBase = base;
        m_nRow = RowOffering(mode);
        m_nMode = mode;
        m_nColumn = 0;
        m_bEditDragging = 0;
        // A mode that a row offers goes through SetEditMode. For any other, row 0 is used and the
        // dragging flag is set by hand; that branch neither calls Start nor resets m_nStep.
        if (m_nRow >= 0) {
            SetEditMode(mode);
        } else {
            m_nRow = 0;
            m_bEditDragging = 1;
        }
        // The tests read and write the band directly, so one must exist even when entering the
        // mode made none.
        if (m_pRubberBand == nullptr) {
            m_pRubberBand = new CRubberBand(0, CPoint(0, 0), &m_ptBase, m_pView);
        }
        // Written on each entry, because a band that already existed may still hold the base point
        // of an earlier mode.
        m_pRubberBand->m_ptWorld[0] = base;
    }
    // Gives the lowest row that offers the mode, or -1 when none does. A mode found in several
    // rows is therefore tested in the first; Move, for example, gets row 0.
    static int RowOffering(int mode)
    {
        for (int row = 0; row < kGripContextRows; ++row) {
            if (OfferColumnOf(row, mode) >= 0) {
                return row;
            }
        }
        return -1;
    }
    // Sets the facts about the selection by hand, for instance noRotate, which makes the middle
    // button pass over the rotating modes.
    void SetSummary(const SelectionSummary& s) { m_summary = s; }
    void SetEditAngle(double a) { m_dEditAngle = a; }
    // Counts the log entries equal to the given name. The comparison is by text, as each entry is
    // a std::wstring. The log runs through the whole test unless the test clears it.
    int Logged(const wchar_t* what) const
    {
        int n = 0;
        for (const std::wstring& s : m_log) {
            n += s == what ? 1 : 0;
        }
        return n;
    }

    // Enter does not empty this list or m_log, so a test that enters several modes clears them
    // itself where it counts.
    std::vector<Work> m_works;
    std::vector<std::wstring> m_log;
    int m_workAnswer = 0;
    // After a copy this is the offset, after a transform the point that was passed.
    CDoublePoint m_offset;
    int m_copies = 0;
    int m_mirror = 0;
    CDoubleLine m_axis;
};

// Drives its own probe on the fixture's view and page. The tests further down that use Click and
// CPDFuncManager work on the manager's select command instead, not on this probe.
class SelectEditing : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // The base SetUp has to come first, since the probe is attached to the view and page that
        // the base fixture provides.
        probe.SetView(&view);
        probe.SetDataContainer(page);
        line = AddSegment({0, -10}, {40, -10});
    }
    // Sends one click to the probe. A key other than 0 is down only during OnPoint, so it cannot
    // affect the next click.
    void Point(double x, double y, UINT key = 0)
    {
        if (key != 0) {
            KvUserSetKeyDown(key, TRUE);
        }
        CDoublePoint p(x, y);
        // The pick area is set by hand, 2 units to each side. Point(20, -10) gives x 18 to 22 and
        // y -12 to -8, which the fixture's line at y = -10 crosses.
        probe.m_pickRect = CDoubleRect(x - 2, y - 2, x + 2, y + 2);
        probe.OnPoint(&p, nullptr, 0);
        if (key != 0) {
            KvUserSetKeyDown(key, FALSE);
        }
    }
    CEditProbe probe;
    CLine* line = nullptr;
};

TEST_F(SelectEditing, EachModeGoesOnOrEndsAfterItsWork)
{
    using M = SelectEditMode;
    // One click in one mode: the answer the work gives, the key held, and then whether the mode
    // ended, how many works ran and whether the warning 24148 was sent.
    struct Case {
        M mode;
        int answer;
        UINT key;
        bool ended;
        int works;
        bool noEffectText;
    };
    // The answer alone does not decide. MiddlePointAddition ends on 1 and goes on after 0,
    // LineCornerPoint ends even on 0 unless CTRL is held, and OptionAreaSizeChange goes on after
    // 1. DimensionsHeightChange goes on without any work being run.
    const Case cases[] = {
        {M::LineCornerPoint, 0, VK_CONTROL, false, 1, false},
        {M::LineCornerPoint, 0, 0, true, 1, false},
        {M::LineExpansion, 0, 0, true, 1, false},
        {M::MiddlePointAddition, 1, 0, true, 1, false},
        {M::MiddlePointAddition, 0, 0, false, 1, false},
        {M::RadiusChange, 1, 0, true, 1, false},
        {M::RadiusChange, 1, VK_CONTROL, false, 1, false},
        {M::EllipseIzing, 0, 0, false, 1, false},
        {M::CentralAngleChange, 1, 0, true, 1, false},
        {M::RouteChange, 0, 0, false, 1, false},
        {M::Slide, 0, 0, true, 1, false},
        {M::DimensionLengthChange, 0, 0, false, 1, true},
        {M::DimensionLineSplit, 1, 0, true, 1, false},
        {M::DimensionValueMove, 0, 0, true, 1, false},
        {M::OptionAreaSizeChange, 1, 0, false, 1, false},
        {M::EndPointDiameterChange, 1, 0, false, 1, false},
        {M::DimensionsHeightChange, 1, 0, false, 0, false},
        {M::BalloonResize, 1, 0, true, 1, false},
    };
    for (const Case& c : cases) {
        const int mode = static_cast<int>(c.mode);
        SCOPED_TRACE(testing::Message() << "mode " << mode << " answer " << c.answer << " key " << c.key);
        probe.m_works.clear();
        probe.m_workAnswer = c.answer;
        probe.Enter(line, mode, CDoublePoint(3, 4));
        // Cleared after Enter, so that only the messages caused by the click are counted.
        view.m_sent.clear();
        Point(6, 8, c.key);
        EXPECT_EQ(probe.IsDragging() == 0, c.ended);
        // This has to stop the test on a mismatch, because the checks below read m_works[0].
        ASSERT_EQ(static_cast<int>(probe.m_works.size()), c.works);
        if (c.works == 1) {
            EXPECT_EQ(probe.m_works[0].mode, mode);
        }
        // Of the rows whose work answers 0, only DimensionLengthChange expects this warning;
        // RouteChange and MiddlePointAddition go on without it.
        EXPECT_EQ(view.Count(VM_WARNING_TEXT, 24148), c.noEffectText ? 1 : 0);
        // An ended mode asks for no preview redraw.
        EXPECT_EQ(view.Count(WM_COMMAND, VC_POINTER_MOVE), c.ended ? 0 : 1);
        // From the base (3, 4) to the click (6, 8) it is 3 across and 4 up, so the distance is 5.
        if (c.mode == M::RadiusChange) {
            EXPECT_DOUBLE_EQ(probe.m_works[0].value, 5.0);   // distance from the centre
        }
    }
}

TEST_F(SelectEditing, TransformModesCopyOrTransform)
{
    using M = SelectEditMode;
    // ox and oy are what the called function should get as its first argument; the meaning of that
    // argument differs by mode.
    struct Case {
        M mode;
        UINT key;
        const wchar_t* call;
        double ox, oy;
        int mirror;
    };
    // With base (2, 1) and click (10, 5) the offset is (8, 4). Move passes the click itself,
    // Rotate and Mirror pass the base, and their copying forms pass a zero offset. CTRL turns Move
    // into a copy.
    const Case cases[] = {
        {M::Move, 0, L"transform", 10, 5, 0},        // the snapped point
        {M::Move, VK_CONTROL, L"copy", 8, 4, 0},     // the offset
        {M::Copy, 0, L"copy", 8, 4, 0},
        {M::CountupCopy, 0, L"copy", 8, 4, 0},
        {M::Rotate, 0, L"transform", 2, 1, 0},       // about the base point
        {M::RotateCopy, 0, L"copy", 0, 0, 0},
        {M::Mirror, 0, L"transform", 2, 1, 1},
        {M::MirrorCopy, 0, L"copy", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode));
        probe.m_log.clear();
        probe.Enter(line, static_cast<int>(c.mode), CDoublePoint(2, 1));
        Point(10, 5, c.key);
        EXPECT_EQ(probe.Logged(c.call), 1);
        // A single entry in the whole log means that the other of the two calls did not run as
        // well.
        EXPECT_EQ(probe.m_log.size(), 1u);
        EXPECT_DOUBLE_EQ(probe.m_offset.x, c.ox);
        EXPECT_DOUBLE_EQ(probe.m_offset.y, c.oy);
        EXPECT_EQ(probe.m_mirror, c.mirror);
        // Unlike many modes of the table above, these stay active after the work, so the user can
        // place the next copy or move again.
        EXPECT_EQ(probe.IsDragging(), 1);
    }
    // Rotate: the angle to the point is the next turn's start.
    probe.Enter(line, static_cast<int>(M::Rotate), CDoublePoint(0, 0));
    // The click lies straight above the base, so the new start rotation is 90; the band keeps it
    // in degrees. The running rotation goes back to 0.
    Point(0, 10);
    EXPECT_NEAR(probe.m_pRubberBand->m_dStartRotation, 90.0, 1e-6);
    EXPECT_DOUBLE_EQ(probe.m_pRubberBand->m_dRotation, 0.0);
    // Mirror without a picked axis: the perpendicular bisector of base and point.
    probe.Enter(line, static_cast<int>(M::Mirror), CDoublePoint(0, 0));
    // The middle between (0, 0) and (10, 0) is x = 5, and the axis stands upright there. Both ends
    // must have that x, and their y values must differ, or the axis would have no direction.
    Point(10, 0);
    EXPECT_NEAR(probe.m_axis.m_ptStart.x, 5.0, 1e-9);
    EXPECT_NEAR(probe.m_axis.m_ptEnd.x, 5.0, 1e-9);
    EXPECT_GT(std::fabs(probe.m_axis.m_ptStart.y - probe.m_axis.m_ptEnd.y), 1.0);
}

TEST_F(SelectEditing, AltMovesTheBasePointAndCtrlSetsTheTurnReference)
{
    probe.Enter(line, static_cast<int>(SelectEditMode::Copy), CDoublePoint(0, 0));
    view.m_sent.clear();
    // With ALT the click becomes the new base point, and the band's first point has to follow it,
    // or the preview would still start from the old base.
    Point(7, 9, VK_MENU);
    EXPECT_EQ(probe.m_log.size(), 0u);   // nothing copied
    EXPECT_DOUBLE_EQ(probe.GetBasePoint().x, 7.0);
    EXPECT_DOUBLE_EQ(probe.m_pRubberBand->m_ptWorld[0].y, 9.0);
    EXPECT_EQ(view.Count(VM_INFO_TEXT, 25411), 1);
    EXPECT_EQ(view.Count(VM_BAND_ERASE, 1), 1);

    // Outside the transform modes ALT is an ordinary point.
    probe.Enter(line, static_cast<int>(SelectEditMode::MiddlePointAddition), CDoublePoint(0, 0));
    Point(7, 9, VK_MENU);
    EXPECT_EQ(probe.m_works.size(), 1u);

    probe.Enter(line, static_cast<int>(SelectEditMode::RotateCopy), CDoublePoint(1, 1));
    probe.m_log.clear();
    // The click is straight above the base (1, 1), so the reference becomes 90 degrees. With CTRL
    // this click only sets the reference: nothing is copied and the mode goes on.
    Point(1, 11, VK_CONTROL);
    EXPECT_NEAR(probe.m_pRubberBand->m_dStartRotation, 90.0, 1e-6);
    EXPECT_EQ(probe.m_log.size(), 0u);
    EXPECT_EQ(probe.IsDragging(), 1);
}

TEST_F(SelectEditing, ArcIzingTakesTwoPointsAndBackStepsOnce)
{
    // With answer 1 the mode ends once its work has run, so the dragging flag shows when the
    // second point was accepted.
    probe.m_workAnswer = 1;
    probe.Enter(line, static_cast<int>(SelectEditMode::ArcIzing));
    // The first point only moves the step to 1. No work may run yet, as it needs both points.
    Point(5, 5);
    EXPECT_EQ(probe.GetStep(), 1);
    EXPECT_TRUE(probe.m_works.empty());
    // Back returns 0 both here and when it leaves the mode below; the step and the dragging flag
    // tell the two cases apart.
    EXPECT_EQ(probe.Back(), 0);
    EXPECT_EQ(probe.GetStep(), 0);
    EXPECT_EQ(probe.IsDragging(), 1);
    Point(5, 5);
    Point(9, 9);
    ASSERT_EQ(probe.m_works.size(), 1u);
    EXPECT_EQ(probe.IsDragging(), 0);
    // Back at step 0 leaves the mode and releases the slide data.
    probe.Enter(line, static_cast<int>(SelectEditMode::Slide));
    EXPECT_EQ(probe.Back(), 0);
    EXPECT_EQ(probe.IsDragging(), 0);
    // The log was not cleared in this test, so a count of 1 also shows that ending ArcIzing did
    // not release slide data.
    EXPECT_EQ(probe.Logged(L"release slide"), 1);
}

TEST_F(SelectEditing, MirrorAxisPickedFromALineOrIgnored)
{
    probe.Enter(line, static_cast<int>(SelectEditMode::Mirror), CDoublePoint(0, -50));
    // A hidden band makes the Mirror mode pick its axis from a line on the page. Snapping is off
    // then, since the click is meant to hit an entity and not a point.
    probe.m_pRubberBand->m_bHidden = 1;
    EXPECT_EQ(probe.WantsSnap(), 0);
    view.m_sent.clear();
    Point(200, -200);   // nothing there: ignored without a word
    EXPECT_TRUE(probe.m_log.empty());
    EXPECT_EQ(view.CountMessage(VM_WARNING_TEXT) + view.CountMessage(VM_INFO_TEXT), 0);
    // The click hits the fixture's line, so the axis must run from (0, -10) to (40, -10). The
    // bisector between the base (0, -50) and the click would pass through (10, -30), so the two
    // ways cannot be confused.
    Point(20, -10);
    ASSERT_EQ(probe.Logged(L"transform"), 1);
    EXPECT_EQ(probe.m_mirror, 1);
    EXPECT_DOUBLE_EQ(probe.m_axis.m_ptStart.x, 0.0);   // from the line's start
    EXPECT_DOUBLE_EQ(probe.m_axis.m_ptEnd.x, 40.0);    // to its point
    EXPECT_DOUBLE_EQ(probe.m_axis.m_ptEnd.y, -10.0);
}

TEST_F(SelectEditing, ShiftConstrainsTheDragToTheAxes)
{
    probe.Enter(line, static_cast<int>(SelectEditMode::Move), CDoublePoint(0, 0));
    probe.OnShiftDown();
    EXPECT_EQ(probe.m_pRubberBand->m_bOrtho, 1);
    // The click is 10 across and 3 up from the base. The x part is kept and y falls back to the
    // base's 0, so Move gets (10, 0).
    Point(10, 3);
    EXPECT_DOUBLE_EQ(probe.m_offset.x, 10.0);
    EXPECT_DOUBLE_EQ(probe.m_offset.y, 0.0);
    probe.OnShiftUp();
    EXPECT_EQ(probe.m_pRubberBand->m_bOrtho, 0);
    // The leader-line length mode takes SHIFT as its width variant instead.
    probe.Enter(line, static_cast<int>(SelectEditMode::DimensionLeaderLengthChange));
    probe.OnShiftDown();
    EXPECT_EQ(probe.m_pRubberBand->m_bShift, 1);
    EXPECT_EQ(probe.m_pRubberBand->m_bOrtho, 0);
}

TEST_F(SelectEditing, ArrowsChangeTheMagnificationWithAFloor)
{
    probe.Enter(line, static_cast<int>(SelectEditMode::Move));
    CRubberBand* band = probe.m_pRubberBand;
    // The scale is set here so that the expected steps do not depend on what entering the mode
    // left in the band.
    band->m_dScale = 1.0;
    probe.OnArrowUp();
    EXPECT_NEAR(band->m_dScale, 1.1, 1e-9);
    // Stops the test when no text was sent, since back() on an empty vector is undefined.
    ASSERT_FALSE(view.m_texts.empty());
    EXPECT_EQ(view.m_texts.back(), L"1.1 x");

    // One step is 0.1, so 0.2 goes down to 0.1, the lowest value. The next step down leaves the
    // scale there and sends the warning instead.
    band->m_dScale = 0.2;
    probe.OnArrowDown();
    EXPECT_NEAR(band->m_dScale, 0.1, 1e-9);
    EXPECT_EQ(view.m_texts.back(), L"0.1 x");
    view.m_sent.clear();
    probe.OnArrowDown();
    EXPECT_NEAR(band->m_dScale, 0.1, 1e-9);
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, 25346), 1);

    // Modes that do not scale ignore the arrows.
    probe.Enter(line, static_cast<int>(SelectEditMode::Mirror));
    // The band is read from the probe again rather than through the pointer above, because
    // entering another mode may have replaced it.
    probe.m_pRubberBand->m_dScale = 1.0;
    probe.OnArrowUp();
    EXPECT_DOUBLE_EQ(probe.m_pRubberBand->m_dScale, 1.0);
}

TEST_F(SelectEditing, MiddleButtonCyclesTheRowSkippingRefusedModes)
{
    using M = SelectEditMode;
    probe.Enter(line, static_cast<int>(M::Move));
    ASSERT_EQ(probe.GetRow(), 0);   // 0, 1, 29, 2, 3, 4, 5
    EXPECT_EQ(probe.OnMiddleButtonUp(0, 0, 0, nullptr), 1);
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(M::Copy));
    // SHIFT stays down for both clicks and reverses the direction: Copy goes back to Move, and
    // from the first column on to the last, MirrorCopy.
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    probe.OnMiddleButtonUp(0, 0, 0, nullptr);
    probe.OnMiddleButtonUp(0, 0, 0, nullptr);
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(M::MirrorCopy));   // wrapped backwards
    SelectionSummary s;
    // With noRotate set, the next click from CountupCopy must pass over Rotate and RotateCopy, the
    // two columns before Mirror.
    s.noRotate = 1;
    probe.SetSummary(s);
    probe.Enter(line, static_cast<int>(M::CountupCopy));
    probe.OnMiddleButtonUp(0, 0, 0, nullptr);
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(M::Mirror));
    // Not editing: the button does nothing.
    probe.Back();
    EXPECT_EQ(probe.OnMiddleButtonUp(0, 0, 0, nullptr), 0);
}

TEST_F(SelectEditing, ModeByCommandOnlyWhenTheRowOffersIt)
{
    probe.Enter(line, static_cast<int>(SelectEditMode::Move));
    // A mode that the row does not offer is refused without a change: the mode before it stays
    // active.
    probe.SetEditMode(static_cast<int>(SelectEditMode::RadiusChange));   // not in row 0
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(SelectEditMode::Move));
    probe.SetEditMode(static_cast<int>(SelectEditMode::Mirror));
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(SelectEditMode::Mirror));
    // Columns count from 0. In row 0 the order is 0, 1, 29, 2, 3, 4, 5, so Mirror stands at index
    // 5 although its mode number is 4.
    EXPECT_EQ(probe.GetColumn(), 5);
}

TEST_F(SelectEditing, CursorSnapAndAperture)
{
    // Without an edit mode the command does not snap and uses a fixed aperture of 7; while
    // editing, the aperture comes from the settings.
    EXPECT_EQ(probe.WantsSnap(), 0);
    EXPECT_EQ(probe.GetPickAperture(), 7);
    auto* list = new CObList(10);
    list->AddTail(line);
    probe.AddSelectionList(list);
    EXPECT_EQ(probe.GetCursorShape(), 4);
    probe.Enter(line, static_cast<int>(SelectEditMode::LineExpansion));
    // The cursor turns against the edit angle, within one full turn: 2 pi less pi / 2 gives 1.5
    // pi.
    probe.SetEditAngle(M_PI / 2.0);
    EXPECT_EQ(probe.WantsSnap(), 1);
    EXPECT_EQ(probe.GetPickAperture(), TheProgramSettings().config.saps);
    EXPECT_EQ(probe.GetCursorShape(), 5);
    EXPECT_NEAR(TheCommandViewState().cursorRotation, 1.5 * M_PI, 1e-12);
    probe.SetModalState(1);
    probe.SetEditAngle(0.0);
    EXPECT_EQ(probe.GetCursorShape(), 5);   // kept while modal
    probe.SetModalState(0);
    // Not each edit mode snaps; this one sets a size and takes the raw point.
    probe.Enter(line, static_cast<int>(SelectEditMode::OptionAreaSizeChange));
    EXPECT_EQ(probe.WantsSnap(), 0);
    // RemoveAll drops the pointers without deleting the line, which belongs to the page.
    probe.GetSelectionList()->RemoveAll();
    // The view state is shared by the whole program, so the rotation is put back for the tests
    // that follow.
    TheCommandViewState().cursorRotation = 0.0;
}

// ---- keys and Back on the manager's select command ----

TEST_F(SelectEditing, DeleteKeepsLockedSelectedAndCancelsOtherwise)
{
    // On a layer of its own, so that it can be locked without locking the fixture's line.
    CLine* locked = AddSegment({0, -100}, {40, -100}, 4);
    Click(10, -10);
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    Click(10, -100);
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    ASSERT_EQ(Selected(), 2);
    // Locked only after both lines are selected, because a click no longer takes an entity on a
    // locked layer.
    LockLayer(4);
    frame.m_sent.clear();
    CPDFuncManager::OnKeyDown(VK_DELETE, 0);
    EXPECT_EQ(Selected(), 2);    // what the view left stays as it is
    EXPECT_EQ(frame.CountOf(FM_SET_LAYER_INDEX), 1);   // the bar follows it
    EXPECT_EQ(page->m_pList->Find(line), nullptr);
    EXPECT_NE(page->m_pList->Find(locked), nullptr);

    // Drops the selection that the locked line kept alive, so the next part starts with one
    // unlocked line only.
    CPDFuncManager::Cancel();
    CLine* other = AddSegment({0, -200}, {40, -200});
    Click(10, -200);
    CPDFuncManager::OnKeyDown(VK_DELETE, 0);
    EXPECT_EQ(select->GetSelectionList(), nullptr);
    EXPECT_EQ(page->m_pList->Find(other), nullptr);

    Click(10, -100);
    ASSERT_EQ(Selected(), 0);   // locked now: not taken
    // The deletes above sent this message too, so the record is emptied before checking that none
    // comes now.
    view.m_sent.clear();
    CPDFuncManager::OnKeyDown(VK_DELETE, 0);
    EXPECT_EQ(view.CountMessage(VM_DELETE_SELECTION), 0);   // no selection: nothing
}

TEST_F(SelectEditing, CtrlDeleteAndSpaceGoToViewAndFrame)
{
    Click(10, -10);
    // With CTRL the DELETE key becomes a command to the view, and the selection must not be
    // deleted as well.
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    CPDFuncManager::OnKeyDown(VK_DELETE, 0);
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    EXPECT_EQ(view.Count(WM_COMMAND, 33694), 1);
    EXPECT_EQ(view.CountMessage(VM_DELETE_SELECTION), 0);
    frame.m_sent.clear();
    CPDFuncManager::OnKeyDown(VK_SPACE, 0);
    // Stops the test when the frame got no command, since the next line reads the message through
    // this pointer.
    ASSERT_NE(frame.Last(WM_COMMAND), nullptr);
    EXPECT_EQ(frame.Last(WM_COMMAND)->wParam, 32920u);
}

TEST_F(SelectEditing, BackAtAnOpenAreaKeepsTheSelection)
{
    Click(10, -10);
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    Click(300, -300);   // nothing there: an area opens
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    ASSERT_EQ(CPDFuncManager::GetPointCount(), 1);
    // Back takes one level at a time: it drops the open area's point and answers 0, and the
    // selection made before stays.
    EXPECT_EQ(select->Back(), 0);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 0);
    CPDFuncManager::Cancel();
    Click(300, -300);
    EXPECT_EQ(select->Back(), 1);   // no selection: the manager may end it
    EXPECT_EQ(select->Back(), 1);
}

} // namespace

namespace {

TEST_F(SelectEditing, SelectCursorsByState)
{
    // LoadCursor gives the same shared handle for the same resource, so the cursors can be
    // compared by handle.
    auto cursor = [](UINT id) { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); };
    TheCommandViewState().crossHairShape = 0;
    CPDFuncManager::SetCursor(nullptr);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));   // nothing selected
    KvUserSetKeyDown(VK_MENU, TRUE);
    CPDFuncManager::SetCursor(nullptr);
    KvUserSetKeyDown(VK_MENU, FALSE);
    // Without this check a missing resource would give null, and the comparison below could pass
    // with no cursor set at all.
    ASSERT_NE(cursor(374), nullptr);
    EXPECT_EQ(::GetCursor(), cursor(374));   // ALT: the symbol pick
    Click(10, -10);
    ASSERT_EQ(Selected(), 1);
    // A selection shows the pick box, which the view draws itself.
    CPDFuncManager::SetCursor(nullptr);
    EXPECT_EQ(::GetCursor(), nullptr);
    // This setting brings the arrow back even though the line is still selected.
    TheProgramSettings().dataSelect.useArrow = 1;
    CPDFuncManager::SetCursor(nullptr);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}

} // namespace
