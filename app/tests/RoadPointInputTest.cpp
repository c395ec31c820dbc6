// Point input and the zoom-window drag through the started program: a point
// the view's snap moves flashes its converging squares from the release to
// the snapped point and says in a tip what it detected, a tip that stays
// until the pointer moves more than 10 pixels away; a left drag zooms to
// the dragged window until the window would be too small, which is refused
// with its prompt.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "view/SnapModes.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "controls/ComboBoxAc.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownPicture.h"
#include "platform/win/ClientDC.h"
#include "view/LentraxView.h"
#include "view/ViewBandMessages.h"
#include "view/ViewFeedbackSources.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr UINT kPointRoadHalfwayPoint = 33263;
constexpr UINT kPointRoadAuxiliaryPoint = 33114;

class AppRoadPointInput : public KvRoadProgramTest {
protected:
    void TearDown() override
    {
        KvResetFeedbackSources();
        CPDFuncManager::SetCommandSelection(FALSE);
        CPDFuncManager::Reset();
        KvRoadProgramTest::TearDown();
        CSnapModes::Get().InitButtons();
    }
    CString Text(const wchar_t* japanese, const wchar_t* english) const
    {
        return GetParam() == 2 ? CString(english) : CString(japanese);
    }
};

// The colours of the client pixels just above c (12 rows to 3 rows above,
// 12 columns either side), row by row: where the first flash square stands,
// clear of the line through c and of what the point input adds on it.
std::vector<COLORREF> PointRoadPixelsAbove(CLentraxView* view, CPoint c)
{
    CClientDC dc(view);
    std::vector<COLORREF> out;
    for (int y = c.y - 12; y <= c.y - 3; ++y)
        for (int x = c.x - 12; x <= c.x + 12; ++x)
            out.push_back(dc.GetPixel(x, y));
    return out;
}

// The colours of a rectangle of a shown picture, row by row.
std::vector<COLORREF> PointRoadShownPixels(const CShownPicture& shown, const CRect& r)
{
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(shown.Pixel(x, y));
    return out;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPointInput);

TEST_P(AppRoadPointInput, ASnappedPointFlashesFromTheClickToTheSnappedPointAndSaysWhatWasDetected)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "point.pdn")));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    KvWaitUntilTheViewTakesClicks();
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(view);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kPointRoadHalfwayPoint));
    CScriptedUser::Pump();
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kPointRoadAuxiliaryPoint));
    CScriptedUser::Pump();

    // The marker line runs from (300, 300) to (900, 300); a click a third of
    // its length from its right end takes its middle.
    const CPoint release = client(CDoublePoint(800, 300));
    const CPoint middle = client(CDoublePoint(600, 300));
    ASSERT_GT(release.x - middle.x, 24);
    mouse.Move(release);
    mouse.Down(release);
    const std::vector<COLORREF> before = PointRoadPixelsAbove(view, release);
    // Each pause of the flash shows one square; the first stands on the
    // release point.
    std::vector<bool> squareShown;
    TheFeedbackSources().sleep = [&](DWORD) {
        squareShown.push_back(PointRoadPixelsAbove(view, release) != before);
    };
    mouse.Up(release);
    KvResetFeedbackSources();

    ASSERT_EQ(squareShown.size(), 6u);
    EXPECT_TRUE(squareShown.front());
    // Drawn twice, each square is gone again.
    EXPECT_EQ(PointRoadPixelsAbove(view, release), before);

    // The detection is said in a sticky tip of the second colour: the entity
    // the point made wipes the tip once it is drawn, and the next move within
    // 10 pixels of the click shows the detection again, not the status text.
    EXPECT_EQ(view->m_nLastSnapCode, 8);
    EXPECT_TRUE(view->m_bStickyTip);
    EXPECT_EQ(TheTrackingState().stickyText,
              Text(L"分割点を検出しました。", L"The halfway point was detected."));
    EXPECT_EQ(TheTrackingState().stickyColourKind, 2);
    CScriptedUser::Pump();
    mouse.Move(release + CPoint(6, 8));
    EXPECT_TRUE(view->m_bStickyTip);
    EXPECT_TRUE(view->m_bTipShown);
    {
        CClientDC dc(view);
        const CPoint inside = view->ScrolledToClient(view->m_ptTip) + CPoint(2, view->m_sizeTip.cy / 2);
        EXPECT_EQ(dc.GetPixel(inside.x, inside.y), RGB(128, 255, 255));
    }
    // Beyond 10 pixels it stops being sticky.
    mouse.Move(release + CPoint(9, 8));
    EXPECT_FALSE(view->m_bStickyTip);
    CScriptedUser::Pump();
}

TEST_P(AppRoadPointInput, LeftDragsZoomToTheirWindowUntilOneIsTooSmallAndThatIsRefusedWithItsPrompt)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "zoom.pdn")));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    CRect client;
    view->GetClientRect(&client);
    const CPoint centre = client.CenterPoint();

    // A drag of exactly 40 pixels is no zoom window.
    CDoubleRect shown;
    view->GetVisibleWorldRect(shown);
    const double wholeWidth = shown.x2 - shown.x1;

    // Escape during a zoom window ends it: the release zooms nothing.
    mouse.Down(centre - CSize(30, 30));
    mouse.Move(centre + CPoint(30, 30));
    ASSERT_NE(view->m_nZoomDrag, 0);
    KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
    EXPECT_EQ(view->m_nZoomDrag, 0);
    mouse.Up(centre + CPoint(30, 30));
    CScriptedUser::Pump();
    view->GetVisibleWorldRect(shown);
    EXPECT_NEAR(shown.x2 - shown.x1, wholeWidth, 1e-6);
    mouse.Drag(centre, centre + CPoint(40, 0), 4);
    CScriptedUser::Pump();
    view->GetVisibleWorldRect(shown);
    EXPECT_NEAR(shown.x2 - shown.x1, wholeWidth, 1e-6);

    // Each 60-pixel window shows a smaller part of the page, until its world
    // width is below the limit: that drag is refused and the view stays.
    double width = wholeWidth;
    bool refused = false;
    for (int drag = 0; drag < 8 && !refused; ++drag) {
        mouse.Drag(centre - CSize(30, 30), centre + CPoint(30, 30), 6);
        CScriptedUser::Pump();
        view->GetVisibleWorldRect(shown);
        const double now = shown.x2 - shown.x1;
        if (now < width * 0.5) {
            width = now;
            continue;
        }
        refused = true;
        EXPECT_NEAR(now, width, 1e-6);
    }
    ASSERT_TRUE(refused);
    EXPECT_LT(width, wholeWidth / 1000);
    EXPECT_EQ(view->m_nZoomDrag, 0);
    EXPECT_EQ(TheTrackingState().stickyText,
              Text(L"これ以上拡大できません。", L"The magnification beyond this is impossible."));
}

// A command that wants typed text shows the frame's text input box at a point
// of the page; Enter in the box takes the point where the pointer stands, and
// the box goes away, leaving the drawing as it was under it.
TEST_P(AppRoadPointInput, EnterInTheTextInputBoxTakesThePointAndTheBoxGoesAway)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "textbox.pdn")));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();
    CComboBoxAc& box = frame->TextEntryCombo();
    ASSERT_FALSE(box.IsWindowVisible());
    CDoublePoint where(1500, 2000);
    // The pointer rests on the marker line, away from the box.
    CScriptedMouse mouse(view);
    mouse.Move(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(600, 300))));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::HasSelection(), 0);
    const CShownPicture before(frame->GetSafeHwnd());

    ASSERT_EQ(view->SendMessage(VM_SHOW_TEXT_INPUT, reinterpret_cast<WPARAM>(&where)), 1);
    CScriptedUser::Pump();
    ASSERT_TRUE(box.IsWindowVisible());
    const CShownPicture shown(frame->GetSafeHwnd());
    const CRect boxRect = shown.ChildRect(box.GetSafeHwnd());
    ASSERT_FALSE(boxRect.IsRectEmpty());
    EXPECT_NE(PointRoadShownPixels(shown, boxRect), PointRoadShownPixels(before, boxRect)) << "the box shows";

    KvRoadKeyInField(box, VK_RETURN);
    CScriptedUser::Pump();
    EXPECT_NE(CPDFuncManager::HasSelection(), 0) << "the point at the pointer picked the line";
    EXPECT_FALSE(box.IsWindowVisible());
    const CShownPicture after(frame->GetSafeHwnd());
    EXPECT_EQ(PointRoadShownPixels(after, boxRect), PointRoadShownPixels(before, boxRect)) << "the box is gone";

    // Shown again, it goes with the drawing's window.
    ASSERT_EQ(view->SendMessage(VM_SHOW_TEXT_INPUT, reinterpret_cast<WPARAM>(&where)), 1);
    CScriptedUser::Pump();
    ASSERT_TRUE(box.IsWindowVisible());
    view->GetDocument()->OnCloseDocument();
    CScriptedUser::Pump();
    EXPECT_EQ(ActiveView(), nullptr);
    EXPECT_FALSE(box.IsWindowVisible());
}
