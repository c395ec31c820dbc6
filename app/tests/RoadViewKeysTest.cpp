// The modifier keys pressed in the drawing view, through the started program:
// Shift over the view enters the reference-jump mode and its release leaves
// it; Ctrl during a Mirror drag lets a click take its axis from an element;
// a symbol being placed shows no hover tip for what lies under it.

#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadCursor.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

void KeysSettle()
{
    CScriptedUser::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    CScriptedUser::Pump();
}

// A key going down or up on the window as the keyboard delivers it: the key
// state first, then the message through the pre-translation and dispatch.
void KeysPress(HWND h, UINT vk, bool down, bool repeat = false)
{
    KvUserSetKeyDown(vk, down ? TRUE : FALSE);
    const LPARAM lp = down ? (repeat ? 0x40000001 : 1) : static_cast<LPARAM>(0xC0000001u);
    MSG m{h, static_cast<UINT>(down ? WM_KEYDOWN : WM_KEYUP), vk, lp, static_cast<DWORD>(GetTickCount()), POINT{0, 0}};
    if (!AfxPreTranslateMessage(&m) && IsWindow(h))
        DispatchMessage(&m);
    KeysSettle();
}

class AppRoadViewKeys : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;
    CLentraxView* view = nullptr;

    bool Open(const CString& path)
    {
        if (!StartProgram(path))
            return false;
        view = ActiveView();
        KvWaitUntilTheViewTakesClicks();
        return view != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    void Click(CDoublePoint p)
    {
        CScriptedMouse(view).Click(Client(p));
        KeysSettle();
    }
    void TearDown() override
    {
        KvUserSetKeyDown(VK_SHIFT, FALSE);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        KvRoadProgramTest::TearDown();
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadViewKeys);

TEST_P(AppRoadViewKeys, ShiftOverTheViewEntersTheReferenceJumpAndItsReleaseLeavesIt)
{
    ASSERT_TRUE(Open(KvMakeThreePageRoadDrawing(dir, "keys.pdn")));
    const HWND h = view->GetSafeHwnd();
    CScriptedMouse(view).Move(Client(CDoublePoint(1000, 1500)));
    KeysSettle();
    ASSERT_EQ(CPDFuncManager::HasInput(), 0);

    KeysPress(h, VK_SHIFT, true);
    EXPECT_EQ(view->m_bJumpMode, 1) << "Shift pressed in the view did not reach it";
    KvExpectShownCursor(243, POINT{1, 1}, "reference-jump mode");
    // The held key's repeats change nothing.
    KeysPress(h, VK_SHIFT, true, true);
    EXPECT_EQ(view->m_bJumpMode, 1);
    KeysPress(h, VK_SHIFT, false);
    EXPECT_EQ(view->m_bJumpMode, 0);

    // With the pointer over another window the view keeps out of it.
    CScriptedMouse(&Frame()->StatusBar()).Move(CPoint(10, 5));
    KeysSettle();
    KeysPress(h, VK_SHIFT, true);
    EXPECT_EQ(view->m_bJumpMode, 0);
    KeysPress(h, VK_SHIFT, false);
}

// A circle dragged in Mirror mode; with Ctrl held a click on the vertical
// line x = 1400 takes that line as the axis, so the circle at x = 1000 lands
// at x = 1800. Without the key it mirrors about the pointer's own axis.
TEST_P(AppRoadViewKeys, CtrlDuringAMirrorDragTakesTheAxisFromTheClickedLine)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "mirror.pdn");
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(1000, 1500);
    circle->m_dRadius = 150;
    KvRoadAddToPage(path, 1, {circle, new CMovePen(CDoublePoint(1400, 900)), new CLine(CDoublePoint(1400, 2100))});
    ASSERT_TRUE(Open(path));
    const HWND h = view->GetSafeHwnd();

    Click(CDoublePoint(1150, 1500));
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    Click(CDoublePoint(1000, 1500));
    ASSERT_NE(CPDFuncManager::IsDragging(), 0);
    // The select command's context menu: Mirror.
    view->SendMessage(WM_COMMAND, 33269, 0);
    KeysSettle();
    ASSERT_EQ(CPDFuncManager::GetEditMode(), 4);
    ASSERT_NE(CPDFuncManager::GetRubberBand(), nullptr);

    KeysPress(h, VK_CONTROL, true);
    ASSERT_NE(CPDFuncManager::GetRubberBand(), nullptr);
    EXPECT_EQ(CPDFuncManager::GetRubberBand()->m_bHidden, 1) << "Ctrl did not reach the mirror drag";
    Click(CDoublePoint(1400, 1500));
    KeysPress(h, VK_CONTROL, false);

    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    int circles = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* c = dynamic_cast<CCircle*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
        if (c == nullptr)
            continue;
        ++circles;
        EXPECT_NEAR(c->m_ptCenter.x, 1800.0, 0.5);
        EXPECT_NEAR(c->m_ptCenter.y, 1500.0, 0.5);
    }
    EXPECT_EQ(circles, 1);
}

TEST_P(AppRoadViewKeys, ASymbolBeingPlacedShowsNoHoverTip)
{
    using R = KvRoadPlaces;
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "hold.pdn", home.File("Symbol"), home.File("Format"));
    ASSERT_TRUE(Open(files.drawing));
    const CPoint onSymbol = Client(CDoublePoint(R::kSymbolX, R::kSymbolY));
    CScriptedMouse mouse(view);
    auto restsWithTip = [&]() {
        mouse.Move(onSymbol + CPoint(1, 0));
        mouse.Move(onSymbol);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        // The hover tip is the held kind; what the placement shows as it
        // follows the pointer is not.
        while (std::chrono::steady_clock::now() < end && !view->m_bStickyTip) {
            CScriptedUser::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return view->m_bStickyTip != 0;
    };
    ASSERT_TRUE(restsWithTip()) << "the symbol shows a tip while nothing is placed";

    Frame()->SendMessage(WM_COMMAND, 33004);
    KeysSettle();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 0);
    // The held prompt goes once the pointer has gone well away from it.
    mouse.Move(onSymbol + CPoint(80, 80));
    KeysSettle();
    ASSERT_EQ(view->m_bStickyTip, 0);
    EXPECT_FALSE(restsWithTip()) << "a hover tip over the symbol being placed";
}

}  // namespace
