// Mouse, keys and launchers of the drawing view, driven by a scripted mouse
// on the real view with a recording command running over the select command.

#include "view/tests/ViewTestKit.h"

#include "commands/CommandHost.h"
#include "commands/PDFunc.h"
#include "commands/RubberBand.h"
#include "commands/SelectContextMenu.h"
#include "platform/gdi/DC.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewInputMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The number under which the probe is registered, started and recognised; GetInterruptType must
// return the same one, or the check in SetUp fails.
constexpr int kProbeType = 6;

// Holds both directions of the talk with the probe: hasInput, canDecide, doubleClick, wantsSnap
// and escapeCancels are answers a test sets beforehand, while points and the other counters record
// what arrived. By default the command has no input and accepts double-clicks.
struct InputProbeLog {
    struct Point {
        CDoublePoint at;
        // 0 for an ordinary point, 1 when the input also decides.
        int decide;
    };
    std::vector<Point> points;
    int hasInput = 0;
    int canDecide = 0;
    int doubleClick = 1;
    int wantsSnap = 0;
    int escapeCancels = 0;
    int backs = 0;
    int cancels = 0;
    int contextMenus = 0;
};

// One log serves all probes, because the probe is made by a lambda without captures that cannot be
// handed a fixture. It outlives each test, so SetUp has to reset it.
InputProbeLog& ProbeLog()
{
    static InputProbeLog log;
    return log;
}

// A command that notes what reaches it and answers as the log says.
class CInputProbe : public CPDFunc {
public:
    // Stores the point by value, since the pointer need not stay valid after the call.
    void OnPoint(CDoublePoint* point, CDC*, int decide) override { ProbeLog().points.push_back({*point, decide}); }
    int HasInput() override { return ProbeLog().hasInput; }
    int CanDecide() override { return ProbeLog().canDecide; }
    int OnDoubleClick() override { return ProbeLog().doubleClick; }
    int WantsSnap() override { return ProbeLog().wantsSnap; }
    int EscapeCancels() override { return ProbeLog().escapeCancels; }
    int GetInterruptType() override { return kProbeType; }
    // The comma operator counts the call and then returns 0; Cancel and OnContextMenu do the same.
    int Back() override { return ++ProbeLog().backs, 0; }
    int Cancel() override { return ++ProbeLog().cancels, 0; }
    int OnContextMenu(UINT, int, int, CDoublePoint*) override { return ++ProbeLog().contextMenus, 0; }
};

// The order in SetUp matters: the log is reset and the probe registered before the view opens, and
// the tool starts only once view and page exist. The tool manager and the view state are shared by
// all tests, so each test has to leave them as it found them.
class ViewInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProbeLog() = InputProbeLog();
        CPDFuncManager::RegisterInterruptTool(kProbeType,
                                              [](int, INT_PTR, INT_PTR, INT_PTR) -> CPDFunc* { return new CInputProbe; });
        page = MakeTestPage(1);
        view = h.OpenView(h.NewDocument(1, L"Input", {page}));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(TheViewState().activeView, view);
        CPDFuncManager::StartInterruptTool(view, page, kProbeType);
        ASSERT_EQ(CPDFuncManager::GetInterruptType(), kProbeType);
        // No pop-up menu closed a moment ago.
        TheViewState().clickGuardArmed = FALSE;
    }
    void TearDown() override
    {
        // The running probe is ended before its factory is taken away. The harness is a member and
        // is destroyed only after TearDown, so the view still exists at this point.
        CPDFuncManager::EndInterruptTool();
        CPDFuncManager::RegisterInterruptTool(kProbeType, nullptr);
    }
    // Goes from world to scrolled device pixels and then to client pixels, the reverse of
    // DeviceToWorld(ClientToScrolled(p)).
    CPoint ClientOf(const CDoublePoint& world) const { return view->ScrolledToClient(view->WorldToDevice(world)); }

    ViewHarness h;
    CDataContainer* page = nullptr;
    CNotingView* view = nullptr;
};

} // namespace

TEST_F(ViewInput, ZoomDragStartsOnlyBeyondFortyPixels)
{
    // The distance is measured straight from the press point and must exceed 40. (24, 32) is
    // exactly 40 pixels away, as 576 + 1024 = 1600, and does not drag; 41 does, in either
    // direction.
    struct Case {
        int dx;
        int dy;
        bool drags;
    } cases[] = {{40, 0, false}, {24, 32, false}, {41, 0, true}, {0, -41, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 100 + c.dy);
        // SetUp runs once for the whole test, so points from the case before have to be cleared
        // here.
        ProbeLog().points.clear();
        CScriptedMouse mouse(view);
        const CPoint from(200, 200);
        mouse.Down(from);
        mouse.Move(CPoint(from.x + c.dx, from.y + c.dy));
        EXPECT_EQ(view->IsZoomDragging(), c.drags ? 1 : 0);
        if (c.drags) {
            EXPECT_NE(CPDFuncManager::GetRubberBand(), nullptr);
            // Escape ends the drag only; the command hears nothing of it.
            view->SendMessage(WM_COMMAND, ID_VIEW_ESCAPE, 0);
            EXPECT_EQ(view->IsZoomDragging(), 0);
            EXPECT_EQ(CPDFuncManager::GetRubberBand(), nullptr);
            EXPECT_EQ(ProbeLog().backs + ProbeLog().cancels, 0);
        }
        mouse.Up(mouse.Position());
        // Without a drag the release is a point; after Escape it is nothing.
        EXPECT_EQ(ProbeLog().points.size(), c.drags ? 0u : 1u);
    }
}

TEST_F(ViewInput, EscapeEndsTheDragsBandAndTheCommandsBandComesBackAtTheRelease)
{
    CPDFunc* tool = CPDFuncManager::GetActiveTool();
    ASSERT_NE(tool, nullptr);
    auto* own = new CRubberBand(0, CPoint(10, 10), nullptr, view);
    // Gives the command a band of its own, which the zoom drag has to set aside while it shows its
    // own.
    tool->m_pRubberBand = own;
    CScriptedMouse mouse(view);
    mouse.Down(CPoint(200, 200));
    mouse.Move(CPoint(260, 200));
    ASSERT_EQ(view->IsZoomDragging(), 1);
    ASSERT_NE(tool->m_pRubberBand, own);
    view->SendMessage(WM_COMMAND, ID_VIEW_ESCAPE, 0);
    EXPECT_EQ(view->IsZoomDragging(), 0);
    // Between Escape and the release there is no band at all: the drag's is gone and the command's
    // is not back yet.
    EXPECT_EQ(tool->m_pRubberBand, nullptr);
    mouse.Up(mouse.Position());
    // The same pointer returns, so the drag kept the band and did not build a new one.
    EXPECT_EQ(tool->m_pRubberBand, own);
    EXPECT_TRUE(ProbeLog().points.empty());
}

TEST_F(ViewInput, ZoomDragZoomsToTheDraggedRectangle)
{
    const int before = view->m_nPrevWindowCount;
    // Both corners are converted before the drag, because the zoom changes the mapping from pixels
    // to world units.
    const CDoublePoint a = view->DeviceToWorld(view->ClientToScrolled(CPoint(150, 120)));
    const CDoublePoint b = view->DeviceToWorld(view->ClientToScrolled(CPoint(400, 330)));
    CScriptedMouse(view).Drag(CPoint(150, 120), CPoint(400, 330));
    EXPECT_EQ(view->IsZoomDragging(), 0);
    EXPECT_EQ(view->m_ptLast, CPoint(-1, -1));
    // The window shown before the zoom has been pushed on the stack, so it can be stepped back to.
    EXPECT_EQ(view->m_nPrevWindowCount, before + 1);
    EXPECT_TRUE(ProbeLog().points.empty());
    CDoubleRect visible;
    view->GetVisibleWorldRect(visible);
    // The dragged area is inside what is shown now, and fills one way.
    EXPECT_LE(visible.x1, a.x + 1);
    EXPECT_GE(visible.x2, b.x - 1);
    // The drag is rarely of the window's shape, so more than the rectangle may show; less than
    // twice its width proves that the view did zoom in.
    EXPECT_LT(visible.x2 - visible.x1, (b.x - a.x) * 2);
}

TEST_F(ViewInput, DraggingBackAcrossTheAnchorFitsOrStepsBack)
{
    // Right, then back left of the press point: the whole page.
    CScriptedMouse mouse(view);
    mouse.Down(CPoint(300, 300));
    mouse.Move(CPoint(360, 300));
    // 1 stands for a drag to the right (360 from 300), 2 for one to the left (250 from 300), as
    // checked further down.
    ASSERT_EQ(view->m_nZoomDrag, 1);
    // Ten pixels past the press point are enough here; the forty-pixel limit applies only to
    // starting the drag.
    mouse.Move(CPoint(290, 300));
    EXPECT_TRUE(view->Got(ID_VIEW_FIT_WHOLE_PAGE));
    EXPECT_EQ(view->m_nZoomDrag, 0);
    // The gesture ends while the button is still held. The press is forgotten too, so the release
    // that follows makes no point.
    EXPECT_EQ(view->m_bLButtonDown, 0);
    EXPECT_EQ(CPDFuncManager::GetRubberBand(), nullptr);
    mouse.Up(CPoint(290, 300));
    EXPECT_TRUE(ProbeLog().points.empty());

    // Zoom in once, then left and back right: the window before the zoom.
    const CDoubleRect r(500, 500, 1000, 1000);
    // Puts a window on the stack first, or stepping back would have nothing to return to.
    ASSERT_EQ(view->ZoomToWorldRect(&r, FALSE, FALSE), 1);
    const double zoomedWidth = view->m_wofp.right;
    const int stack = view->m_nPrevWindowCount;
    mouse.Down(CPoint(300, 300));
    mouse.Move(CPoint(250, 300));
    ASSERT_EQ(view->m_nZoomDrag, 2);
    mouse.Move(CPoint(310, 300));
    EXPECT_EQ(view->m_nZoomDrag, 0);
    EXPECT_EQ(view->m_nPrevWindowCount, stack - 1);
    EXPECT_GT(view->m_wofp.right, zoomedWidth);
    mouse.Up(CPoint(310, 300));
    EXPECT_TRUE(ProbeLog().points.empty());
}

TEST_F(ViewInput, CtrlZoomDragOpensAWindowAndKeepsThisOne)
{
    const double width = view->m_wofp.right;
    const int stack = view->m_nPrevWindowCount;
    CScriptedMouse mouse(view);
    mouse.HoldKeys(MK_CONTROL);
    mouse.Drag(CPoint(150, 120), CPoint(400, 330));
    EXPECT_TRUE(h.frame->GotCommand(ID_FRAME_NEW_WINDOW));
    EXPECT_DOUBLE_EQ(view->m_wofp.right, width);
    EXPECT_EQ(view->m_nPrevWindowCount, stack);
    const CDoublePoint a = view->DeviceToWorld(view->ClientToScrolled(CPoint(150, 120)));
    const CDoublePoint b = view->DeviceToWorld(view->ClientToScrolled(CPoint(400, 330)));
    const CDoubleRect& w = view->m_ctrlZoomWindow;
    // Whole units, truncated towards zero.
    EXPECT_EQ(w.x1, static_cast<double>(static_cast<long>(a.x)));
    EXPECT_EQ(w.y1, static_cast<double>(static_cast<long>(b.y)));
    EXPECT_EQ(w.x2, static_cast<double>(static_cast<long>(b.x)));
    EXPECT_EQ(w.y2, static_cast<double>(static_cast<long>(a.y)));
}

TEST_F(ViewInput, RightDragBeyondTwentyRepaintsAndShowsNoMenu)
{
    struct Case {
        int dx;
        int dy;
        bool repaint;
    } cases[] = {{20, 0, false}, {12, 16, false}, {21, 0, true}, {15, 15, true}};
    // The limit is 20 pixels in a straight line: (12, 16) is exactly 20 and still a click with its
    // menu, (15, 15) is about 21.2 and a drag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 100 + c.dy);
        // A menu shown in the case before arms the guard, which must not reach into this one.
        TheViewState().clickGuardArmed = FALSE;
        // The counters run on through all cases, so each case compares differences.
        const int redraws = view->m_nRightDragRedraws;
        const int menus = view->m_nContextMenus;
        CScriptedMouse mouse(view);
        mouse.Down(CPoint(300, 300), MK_RBUTTON);
        mouse.Move(CPoint(300 + c.dx, 300 + c.dy));
        if (c.repaint)
            mouse.Move(CPoint(300 + c.dx + 30, 300 + c.dy + 30));  // still one repaint
        mouse.Up(mouse.Position(), MK_RBUTTON);
        EXPECT_EQ(view->m_nRightDragRedraws - redraws, c.repaint ? 1 : 0);
        EXPECT_EQ(view->m_nContextMenus - menus, c.repaint ? 0 : 1);
    }
    EXPECT_EQ(view->m_bRButtonArmed, 0);
}

TEST_F(ViewInput, ClickRightAfterAMenuIsSwallowed)
{
    CScriptedMouse mouse(view);
    mouse.Click(CPoint(300, 300), MK_RBUTTON);
    ASSERT_EQ(view->m_nContextMenus, 1);
    ASSERT_TRUE(TheViewState().clickGuardArmed);
    mouse.Click(CPoint(300, 300));
    EXPECT_TRUE(ProbeLog().points.empty());
    EXPECT_EQ(view->m_bLButtonArmed, 0);  // cleared by the release it swallowed
    // Only that one click: the next counts at once.
    EXPECT_FALSE(TheViewState().clickGuardArmed);
    mouse.Click(CPoint(300, 300));
    EXPECT_EQ(ProbeLog().points.size(), 1u);
    // A guard left armed from long ago swallows nothing.
    mouse.Click(CPoint(300, 300), MK_RBUTTON);
    // Sets the time of the menu back instead of waiting, so the guard is still armed but too old
    // to count.
    TheViewState().clickGuardTick -= 1000;
    mouse.Click(CPoint(300, 300));
    EXPECT_EQ(ProbeLog().points.size(), 2u);
}

TEST_F(ViewInput, ClickRightAfterTheSelectMenuIsSwallowed)
{
    SelectMenuClosedMarker& marker = TheSelectMenuClosedMarker();
    // The marker is shared by the whole program, so its state is kept and put back at the end.
    const SelectMenuClosedMarker saved = marker;
    marker.closed = 1;
    marker.tick = GetTickCount();
    CScriptedMouse mouse(view);
    mouse.Click(CPoint(300, 300));
    EXPECT_TRUE(ProbeLog().points.empty());
    marker.tick -= 1000;
    mouse.Click(CPoint(300, 300));
    EXPECT_EQ(ProbeLog().points.size(), 1u);
    marker = saved;
}

TEST_F(ViewInput, RightPressWhileLeftHeldDecides)
{
    ProbeLog().canDecide = 1;
    CScriptedMouse mouse(view);
    mouse.Down(CPoint(300, 300));
    mouse.Down(CPoint(300, 300), MK_RBUTTON);
    ASSERT_EQ(ProbeLog().points.size(), 1u);
    EXPECT_EQ(ProbeLog().points[0].decide, 1);
    // The decide does not carry the mouse position: x is 0 although the buttons went down at (300,
    // 300).
    EXPECT_EQ(ProbeLog().points[0].at.x, 0.0);
    mouse.Up(CPoint(300, 300), MK_RBUTTON);
    mouse.Up(CPoint(300, 300));
    // Neither release adds a point, and the right one opens no menu, because the press has already
    // been used to decide.
    EXPECT_EQ(ProbeLog().points.size(), 1u);
    EXPECT_EQ(view->m_nContextMenus, 0);
}

TEST_F(ViewInput, DoubleClickDecidesOnceAndItsReleaseIsSwallowed)
{
    CScriptedMouse mouse(view);
    mouse.DoubleClick(CPoint(300, 300));
    ASSERT_EQ(ProbeLog().points.size(), 2u);  // the first click's point, then the decide
    EXPECT_EQ(ProbeLog().points[0].decide, 0);
    EXPECT_EQ(ProbeLog().points[1].decide, 1);
    // The second release clears the flag, so the next single click counts as usual.
    EXPECT_EQ(view->m_bDblClk, 0);
    // A command that does not take double-clicks gets no decide.
    ProbeLog().points.clear();
    ProbeLog().doubleClick = 0;
    mouse.DoubleClick(CPoint(300, 300));
    ASSERT_EQ(ProbeLog().points.size(), 1u);
    EXPECT_EQ(ProbeLog().points[0].decide, 0);
}

TEST_F(ViewInput, DivisionDetectionServesOnePointUnlessLocked)
{
    ProbeLog().wantsSnap = 1;
    for (BOOL locked : {FALSE, TRUE}) {
        SCOPED_TRACE(locked);
        ProbeLog().points.clear();
        TheViewState().snapDivision = TRUE;
        TheViewState().snapDivisionLocked = locked;
        const CPoint near = ClientOf(CDoublePoint(1050, 100));
        // Clicks a little beside the place, 2 pixels across and 1 down. The point must still
        // arrive within 1e-6 of (1050, 100), so it comes from the detection and not from the
        // mouse.
        CScriptedMouse(view).Click(CPoint(near.x + 2, near.y + 1));
        ASSERT_EQ(ProbeLog().points.size(), 1u);
        EXPECT_NEAR(ProbeLog().points[0].at.x, 1050.0, 1e-6);
        EXPECT_NEAR(ProbeLog().points[0].at.y, 100.0, 1e-6);
        EXPECT_EQ(view->m_nLastSnapCode, 8);
        // The detection switches itself off after serving one point; with the lock it stays on.
        EXPECT_EQ(TheViewState().snapDivision, locked);
    }
    TheViewState().snapDivisionLocked = FALSE;
}

TEST_F(ViewInput, RightReleaseWithInputCancelsOrStepsBack)
{
    // The select command is current: Escape-like cancel unless DS_ESC is off.
    const int saved = TheProgramSettings().config.dsEsc;
    for (int dsEsc : {1, 0}) {
        SCOPED_TRACE(dsEsc);
        TheProgramSettings().config.dsEsc = dsEsc;
        // The pass with dsEsc 1 cancels the probe, so each pass starts a new one.
        CPDFuncManager::StartInterruptTool(view, page, kProbeType);
        ProbeLog() = InputProbeLog();
        ProbeLog().hasInput = 1;
        TheViewState().clickGuardArmed = FALSE;
        CScriptedMouse(view).Click(CPoint(300, 300), MK_RBUTTON);
        // The command is asked first. The probe returns 0, and the view then goes on to cancel or
        // step back.
        EXPECT_EQ(ProbeLog().contextMenus, 1);
        EXPECT_EQ(view->m_nContextMenus, 0);
        if (dsEsc) {
            // -1 means that no interrupting command is running any more.
            EXPECT_EQ(CPDFuncManager::GetInterruptType(), -1);  // cancelled
            EXPECT_EQ(ProbeLog().backs, 0);
        } else {
            EXPECT_EQ(ProbeLog().backs, 1);
        }
    }
    TheProgramSettings().config.dsEsc = saved;
}

TEST_F(ViewInput, EscapeGoesToPanModeThenMarks)
{
    view->m_bPanMode = 1;
    view->m_nMarkers = 1;
    view->commands.clear();
    view->SendMessage(WM_COMMAND, ID_VIEW_ESCAPE, 0);
    // The first Escape only leaves scroll mode. The marks are cleared by the second, although they
    // were there all along.
    EXPECT_EQ(view->m_bPanMode, 0);
    EXPECT_FALSE(view->Got(ID_VIEW_CLEAR_MARKS));
    view->SendMessage(WM_COMMAND, ID_VIEW_ESCAPE, 0);
    EXPECT_TRUE(view->Got(ID_VIEW_CLEAR_MARKS));
    // With no marks left, the next Escape gets through to the command.
    view->m_nMarkers = 0;
    // With input the command steps back (it does not treat Escape as cancel).
    ProbeLog().hasInput = 1;
    view->SendMessage(WM_COMMAND, ID_VIEW_ESCAPE, 0);
    EXPECT_EQ(ProbeLog().backs, 1);
    EXPECT_EQ(ProbeLog().cancels, 0);
}

// Escape with input in progress takes the cross-hair off the screen, whether
// the command steps back or cancels: it is drawn by XOR, so dropping its flag
// alone would leave its lines behind.
TEST_F(ViewInput, EscapeWithInputErasesTheCrosshair)
{
    const int savedShape = TheCommandViewState().crossHairShape;
    TheCommandViewState().crossHairShape = 1;
    TheFeedbackSources().cursor = [] { return static_cast<HCURSOR>(nullptr); };
    // Finishes any pending painting first, so that the paper colour read below is final and no
    // late repaint covers the cross-hair.
    view->UpdateWindow();
    const CPoint at(200, 150);
    // The lines run one pixel below and right of the mark's point.
    const CPoint onLine(at.x + 40, at.y + 1);
    CClientDC dc(view);
    const COLORREF paper = dc.GetPixel(onLine.x, onLine.y);
    // The mark is kept in scrolled coordinates, while GetPixel above and below works in client
    // ones.
    view->m_ptCursorMark = view->ClientToScrolled(at);
    for (int escapeCancels : {0, 1}) {
        SCOPED_TRACE(escapeCancels);
        CPDFuncManager::StartInterruptTool(view, page, kProbeType);
        view->ShowCrosshair(TRUE);
        ASSERT_NE(dc.GetPixel(onLine.x, onLine.y), paper) << "no cross-hair to begin with";
        ProbeLog().hasInput = 1;
        ProbeLog().escapeCancels = escapeCancels;
        view->SendMessage(WM_COMMAND, ID_VIEW_ESCAPE, 0);
        // Flag and pixel are checked together, since a cleared flag alone does not prove that the
        // lines were drawn out again.
        EXPECT_EQ(view->m_bCursorMarkShown, 0);
        EXPECT_EQ(dc.GetPixel(onLine.x, onLine.y), paper) << "the cross-hair's lines stayed";
    }
    KvResetFeedbackSources();
    TheCommandViewState().crossHairShape = savedShape;
}

TEST_F(ViewInput, PanModeDragScrollsWithoutPoints)
{
    const CDoubleRect r(500, 500, 800, 800);
    // Zooms in so that the page is larger than the window; without that there would be nothing to
    // scroll.
    ASSERT_EQ(view->ZoomToWorldRect(&r, FALSE, FALSE), 1);
    view->m_bPanMode = 1;
    const CPoint before = view->GetScrollPosition();
    CScriptedMouse(view).Drag(CPoint(300, 300), CPoint(260, 270));
    const CPoint after = view->GetScrollPosition();
    // The drawing follows the mouse: moving 40 pixels left and 30 up raises the scroll position by
    // 40 and 30.
    EXPECT_EQ(after.x - before.x, 40);
    EXPECT_EQ(after.y - before.y, 30);
    EXPECT_TRUE(ProbeLog().points.empty());
    // The right release leaves scroll mode without a menu.
    CScriptedMouse(view).Click(CPoint(300, 300), MK_RBUTTON);
    EXPECT_EQ(view->m_bPanMode, 0);
    EXPECT_EQ(view->m_nContextMenus, 0);
}

TEST_F(ViewInput, KeyboardScrollMovesByTenthsOfAPage)
{
    const CDoubleRect r(500, 500, 800, 800);
    ASSERT_EQ(view->ZoomToWorldRect(&r, FALSE, FALSE), 1);
    int mode = 0;
    SIZE total{}, pageSize{}, line{};
    view->GetDeviceScrollSizes(mode, total, pageSize, line);
    const CPoint start = view->GetScrollPosition();
    view->ScrollDownBy(3);
    // The tenth is cut to whole pixels before it is multiplied: a page of 437 gives 43 a step and
    // 129 for three, not 131.
    EXPECT_EQ(view->GetScrollPosition().y - start.y, 3 * (pageSize.cy / 10));
    view->ScrollUpBy(3);
    EXPECT_EQ(view->GetScrollPosition().y, start.y);
}

TEST_F(ViewInput, KeysPostTheirFollowUps)
{
    struct Case {
        UINT key;
        UINT command;
    } cases[] = {{VK_RETURN, ID_VIEW_ENTER_GRID_POINT}, {VK_PAUSE, ID_VIEW_DECIDE}, {VK_PRIOR, ID_VIEW_PAGE_UP},
                 {VK_NEXT, ID_VIEW_PAGE_DOWN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        view->commands.clear();
        view->SendMessage(WM_KEYDOWN, c.key, 0);
        // The keys post their commands instead of running them, so the queue has to be emptied
        // before the record is looked at.
        KvPumpPendingMessages();
        EXPECT_TRUE(view->Got(c.command));
    }
}

TEST_F(ViewInput, LaunchersKeepTheSelectCommandAndCheckNothing)
{
    // Ends the probe so that the select command, type 0, is the one that must stay current.
    CPDFuncManager::EndInterruptTool();
    for (UINT id : {32823u, 32826u, 33059u, 32843u, 33056u, 32799u, 32800u, 32815u}) {
        SCOPED_TRACE(id);
        view->SendMessage(WM_COMMAND, id, 0);
        KvPumpPendingMessages();
        EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);
        // Starts at -1, so a 0 afterwards proves that the handler did call SetCheck and did not
        // just leave the item alone.
        int checked = -1;
        struct Probe : CCmdUI {
            int* out;
            void SetCheck(int c) override { *out = c; }
        };
        Probe probe;
        probe.m_nID = id;
        probe.out = &checked;
        // Asks the view's update handler directly, as the menu would, without showing one.
        view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        EXPECT_EQ(checked, 0);
    }
    // The group reached the frame as message 33719.
    bool told = false;
    // Looks through the messages of all launchers together; one 33719 among them is enough.
    for (UINT m : h.frame->messages)
        told = told || m == 33719;
    EXPECT_TRUE(told);
}

// The electric-circuit launchers give the cross-point boxes their kept
// shapes back before the group goes to the frame; the other groups do not.
TEST_F(ViewInput, CircuitLaunchersRestoreTheBarCombosFirst)
{
    struct Host : CCommandHost {
        int restores = 0;
        void RestoreBarComboSelections() override { ++restores; }
    } host;
    // The host is a local object, so it is taken out again at the end of the test, before it goes
    // out of scope.
    KvSetCommandHost(&host);
    CPDFuncManager::EndInterruptTool();
    const struct {
        UINT id;
        int restores;
    } cases[] = {{33056, 1}, {33576, 1}, {32823, 0}, {33080, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        host.restores = 0;
        view->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(host.restores, c.restores);
    }
    KvSetCommandHost(nullptr);
}

TEST_F(ViewInput, ResizingKeepsTheScaleAndShowsMore)
{
    // World units per pixel; this ratio, not the extent shown, is what has to survive the new
    // size.
    const double perPixel = view->m_wofp.right / view->m_wofp.cx;
    const DWORD width = view->m_wofp.cx;
    CRect frame;
    view->GetParentFrame()->GetWindowRect(&frame);
    // Makes the frame 120 by 60 pixels smaller. The flags keep its position and its place in the
    // window order, so the null and the two zeros are ignored.
    view->GetParentFrame()->SetWindowPos(nullptr, 0, 0, frame.Width() - 120, frame.Height() - 60,
                                         SWP_NOMOVE | SWP_NOZORDER);
    KvPumpPendingMessages();
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->m_wofp.cx, static_cast<DWORD>(client.Width()));
    EXPECT_LT(view->m_wofp.cx, width);
    // Extent and pixels must shrink by the same factor: from 800 to 680 pixels, the world width
    // also has to drop to 0.85 of what it was.
    EXPECT_NEAR(view->m_wofp.right / view->m_wofp.cx, perPixel, perPixel * 1e-9);
    // The vertical scale is held against the horizontal one from before, so this also checks that
    // both directions share one scale, with a wider tolerance.
    EXPECT_NEAR(view->m_wofp.top / view->m_wofp.cy, perPixel, perPixel * 1e-6);
}
