// The zoom and origin commands, started through the manager on a view that
// turns the scripted mouse's clicks into command points.

#include "commands/tests/CommandTestKit.h"

#include "commands/AreaZoom.h"
#include "commands/ViewClickCommands.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The members are built in the order resources, frame, view before SetUp runs, and go in reverse
// order after TearDown. The view therefore still exists when the manager is reset for the last
// time.
class ZoomAndOrigin : public testing::Test {
protected:
    void SetUp() override
    {
        // The manager is used through static calls, so a command left over from another test has
        // to go before this view is set.
        CPDFuncManager::Reset();
        CPDFuncManager::SetView(&view);
        view.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The key state is not part of the fixture. Left down, Shift would turn the next test's
        // point zoom into a zoom out.
        KvUserSetKeyDown(VK_SHIFT, FALSE);
        CPDFuncManager::Reset();
    }
    void Start(int type)
    {
        // Whatever the start itself sends is cleared afterwards, so that m_sent[0] is the first
        // message of the test's own clicks.
        CPDFuncManager::StartInterruptTool(&view, nullptr, type);
        view.m_sent.clear();
    }
    // LoadCursor gives the same shared handle each time for one resource, which is why the tests
    // can compare handles with GetCursor.
    static HCURSOR Cursor(UINT id) { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }

    CommandResourceScope resources;
    CCommandTestFrame frame;
    CCommandTestView view;
};

// Asks each command directly, without the manager or a view. The type numbers 2, 3 and 4 are the
// same ones that Start passes to the manager in the other tests.
TEST_F(ZoomAndOrigin, TheirAnswersToTheView)
{
    struct Case {
        const char* what;
        std::function<CPDFunc*()> make;
        int wantsSnap, hasInput, type, snapMessage;
    };
    // The numbers stand in the order of the fields: wantsSnap, hasInput, type, snapMessage. Only
    // the origin command wants the snap, and it is also the only one without the snap message.
    const Case cases[] = {
        {"area zoom", [] { return new CAreaZoom; }, 0, 1, 2, 1},
        {"point zoom", [] { return new CPointZoom; }, 0, 1, 3, 1},
        {"origin", [] { return new CChangeOrigin; }, 1, 1, 4, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CPDFunc> f(c.make());
        EXPECT_EQ(f->WantsSnap(), c.wantsSnap) << c.what;
        EXPECT_EQ(f->HasInput(), c.hasInput) << c.what;
        EXPECT_EQ(f->GetInterruptType(), c.type) << c.what;
        EXPECT_EQ(f->ShowsSnapMessage(), c.snapMessage) << c.what;
        EXPECT_EQ(f->m_nPoints, 0) << c.what; // input held without a point
    }
}

// Follows one whole rectangle: the first click creates the band, the second drops it and zooms,
// and the same command object then waits for a new first corner.
TEST_F(ZoomAndOrigin, AreaZoomTakesTwoCornersAndWaitsForTheNextRectangle)
{
    Start(2);
    EXPECT_EQ(frame.LastPrompt(), L"[ Range magnification ] Specify a vertex.");
    CScriptedMouse mouse(&view);

    mouse.Click(CPoint(10, 20));
    CScriptedUser::Pump();
    auto* zoom = dynamic_cast<CAreaZoom*>(CPDFuncManager::GetActiveTool());
    // Fatal checks guard what is dereferenced or indexed next; a plain EXPECT would go on with a
    // null pointer or an empty list.
    ASSERT_NE(zoom, nullptr);
    ASSERT_EQ(view.CountMessage(VM_BAND_CREATE), 1);
    EXPECT_EQ(view.m_sent[0].wParam, 15u);
    // The message carries the address of the command's own point array, not a copy, so the array
    // has to stay in place while the band is up.
    EXPECT_EQ(view.m_sent[0].lParam, reinterpret_cast<LPARAM>(&zoom->m_points2[0]));
    ASSERT_NE(zoom->m_pRubberBand, nullptr);
    // World y runs opposite to the mouse's y: the click at (10, 20) becomes the point (10, -20).
    EXPECT_EQ(zoom->m_pRubberBand->m_ptWorld[0], CDoublePoint(10, -20));
    EXPECT_EQ(frame.LastPrompt(), L"[ Range magnification ] Specify a diagonal point.");

    mouse.Click(CPoint(110, 80));
    CScriptedUser::Pump();
    EXPECT_EQ(view.Count(VM_BAND_DROP, 1), 1);
    EXPECT_EQ(zoom->m_pRubberBand, nullptr);
    ASSERT_EQ(view.m_zoomRects.size(), 1u);
    EXPECT_EQ(view.m_zoomRects[0].a, CDoublePoint(10, -20));
    EXPECT_EQ(view.m_zoomRects[0].b, CDoublePoint(110, -80));
    // The band is dropped before the zoom.
    EXPECT_EQ(view.m_sent[1].message, VM_BAND_DROP);
    // Message 0 was the band's creation, so the drop is message 1 and the zoom message 2.
    EXPECT_EQ(view.m_sent[2].message, VM_ZOOM_RECT);
    EXPECT_EQ(frame.LastPrompt(), L"[ Range magnification ] Specify a vertex.");
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), zoom);
    // With the count back at 0, the next click is a first corner again and not a third point.
    EXPECT_EQ(zoom->m_nPoints2, 0);
}

// Right clicks go back one step at a time: the first takes away the corner and keeps the command,
// the second finds no corner and ends it.
TEST_F(ZoomAndOrigin, RightClickDropsTheCornerThenEndsTheZoom)
{
    CPDFuncManager::StartInterruptTool(&view, nullptr, 2);
    CPDFunc* select = CPDFuncManager::GetCurrentTool();
    // Start is not used here because the interrupted command needs the view as well: the message
    // checked at the end goes through that command's view.
    select->SetView(&view);
    view.m_sent.clear();
    CScriptedMouse mouse(&view);
    mouse.Click(CPoint(10, 20));
    mouse.Click(CPoint(30, 30), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(view.Count(VM_BAND_DROP, 1), 1);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 2);
    EXPECT_EQ(frame.LastPrompt(), L"[ Range magnification ] Specify a vertex.");
    // The corner was given up, so no rectangle may have reached the view.
    EXPECT_TRUE(view.m_zoomRects.empty());

    mouse.Click(CPoint(30, 30), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    // The current command's view re-projects its band.
    EXPECT_EQ(view.Count(WM_COMMAND, VC_BAND_REPROJECT), 1);
}

// Unlike a right click, one Cancel ends the command even with a corner set, and the band still has
// to be dropped.
TEST_F(ZoomAndOrigin, AreaZoomCancelledWithACornerRemovesItsBand)
{
    Start(2);
    CDoublePoint corner(5, 5);
    // The point goes straight to the manager, so no mouse message or pump is needed.
    CPDFuncManager::OnPoint(&corner, nullptr, 0);
    ASSERT_NE(CPDFuncManager::GetRubberBand(), nullptr);
    CPDFuncManager::Cancel();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    EXPECT_EQ(view.Count(VM_BAND_DROP, 1), 1);
}

TEST_F(ZoomAndOrigin, PointZoomZoomsOutWhileShiftIsHeld)
{
    Start(3);
    EXPECT_EQ(frame.LastPrompt(), L"[ Zoom ] Specify a magnification position. ([Shift] -- Zoom out)  ");
    CScriptedMouse mouse(&view);
    mouse.Click(CPoint(40, 50));
    CScriptedUser::Pump();
    // The cursor is set on request, so it is asked for again after each change of the key.
    CPDFuncManager::SetCursor(nullptr);
    EXPECT_EQ(::GetCursor(), Cursor(160));

    // SHIFT is read at the moment of the click.
    mouse.HoldKeys(MK_SHIFT);
    mouse.Click(CPoint(60, 70));
    CScriptedUser::Pump();
    mouse.HoldKeys(0);
    // The mouse has let go of its keys by now, so Shift is pressed directly to see the zoom-out
    // cursor.
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    CPDFuncManager::SetCursor(nullptr);
    EXPECT_EQ(::GetCursor(), Cursor(368));
    KvUserSetKeyDown(VK_SHIFT, FALSE);

    // Both clicks must have arrived before they are indexed: the first with out 0, the second,
    // made with Shift, with out 1.
    ASSERT_EQ(view.m_zoomPoints.size(), 2u);
    EXPECT_EQ(view.m_zoomPoints[0].at, CDoublePoint(40, -50));
    EXPECT_EQ(view.m_zoomPoints[0].out, 0);
    EXPECT_EQ(view.m_zoomPoints[1].at, CDoublePoint(60, -70));
    EXPECT_EQ(view.m_zoomPoints[1].out, 1);
    // It stays for the next click; one Back ends it.
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 3);
    CPDFuncManager::Back();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
}

TEST_F(ZoomAndOrigin, EachClickMovesTheOrigin)
{
    Start(4);
    EXPECT_EQ(frame.LastPrompt(), L"[ Origin Movement ] Specify a position.");
    CScriptedMouse mouse(&view);
    mouse.Click(CPoint(15, 25));
    // Two clicks before one pump must still give two origins, in the order of the clicks.
    mouse.Click(CPoint(35, 45));
    CScriptedUser::Pump();
    ASSERT_EQ(view.m_origins.size(), 2u);
    EXPECT_EQ(view.m_origins[0], CDoublePoint(15, -25));
    EXPECT_EQ(view.m_origins[1], CDoublePoint(35, -45));
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 4);
    CPDFuncManager::SetCursor(nullptr);
    EXPECT_EQ(::GetCursor(), Cursor(245));
    CPDFuncManager::Cancel();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
}

TEST_F(ZoomAndOrigin, TheirCursorsAreOwnPictures)
{
    // A missing resource would give null here; the comparisons with GetCursor alone could pass
    // with null on both sides.
    for (UINT id : {159u, 160u, 161u, 245u, 368u}) {
        EXPECT_NE(Cursor(id), nullptr) << id;
    }
    Start(2);
    CPDFuncManager::SetCursor(nullptr);
    EXPECT_EQ(::GetCursor(), Cursor(161));

    // The protocol's own cursor, or none while the view draws its cross-hair
    // (the select command has cursors of its own, so a plain command shows it).
    struct CPlainCommand : CPDFunc {
    } plain;
    TheCommandViewState().crossHairShape = 0;
    plain.SetCursor(nullptr);
    EXPECT_EQ(::GetCursor(), Cursor(159));
    TheCommandViewState().crossHairShape = 1;
    plain.SetCursor(nullptr);
    EXPECT_EQ(::GetCursor(), nullptr);
    // This state lives outside the fixture, so the test puts it back itself.
    TheCommandViewState().crossHairShape = 0;
}

} // namespace
