// The snap modes through the started program: Setting > Detect > Halfway
// Point makes the next point the user clicks on a line land on the line's
// middle, once; the point after it lands where it was clicked.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "view/SnapModes.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/IPoint.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr UINT kSnapRoadHalfwayPoint = 33263;
constexpr UINT kSnapRoadAuxiliaryPoint = 33114;

class AppRoadSnapModes : public KvRoadProgramTest {
protected:
    void TearDown() override
    {
        CPDFuncManager::SetCommandSelection(FALSE);
        CPDFuncManager::Reset();
        KvRoadProgramTest::TearDown();
        CSnapModes::Get().InitButtons();
    }
    std::vector<CIPoint*> AuxiliaryPoints(CDataContainer* page) const
    {
        std::vector<CIPoint*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
            if (auto* e = dynamic_cast<CIPoint*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                out.push_back(e);
        return out;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSnapModes);

TEST_P(AppRoadSnapModes, HalfwayPointFromTheDetectMenuSnapsTheNextPointOnceToALinesMiddle)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "snap.pdn")));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    KvWaitUntilTheViewTakesClicks();
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(view);

    // Setting > Detect > Halfway Point.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSnapRoadHalfwayPoint));
    CScriptedUser::Pump();
    EXPECT_NE(CSnapModes::Get().Flag(kSnapDivision), 0);

    // An auxiliary point clicked on the marker line, a third of its length
    // from its right end: it lands on the line's middle.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSnapRoadAuxiliaryPoint));
    CScriptedUser::Pump();
    const size_t before = AuxiliaryPoints(page).size();
    mouse.Move(client(CDoublePoint(800, 300)));
    mouse.Click(client(CDoublePoint(800, 300)));
    CScriptedUser::Pump();
    std::vector<CIPoint*> lines = AuxiliaryPoints(page);
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NEAR(lines.back()->m_Point.x, 600.0, 1e-6);
    EXPECT_NEAR(lines.back()->m_Point.y, 300.0, 1e-6);
    // Used once, the mode is off again.
    EXPECT_EQ(CSnapModes::Get().Flag(kSnapDivision), 0);

    // The next click, on the page border's bottom edge (100 to 2000 along
    // y = 100), lands where it was made, not on the edge's middle.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    mouse.Move(client(CDoublePoint(1600, 100)));
    mouse.Click(client(CDoublePoint(1600, 100)));
    CScriptedUser::Pump();
    lines = AuxiliaryPoints(page);
    ASSERT_EQ(lines.size(), before + 2);
    int onMiddle = 0, whereClicked = 0;
    for (CIPoint* p : lines) {
        if (std::fabs(p->m_Point.x - 600.0) < 1e-6 && std::fabs(p->m_Point.y - 300.0) < 1e-6)
            ++onMiddle;
        else if (std::fabs(p->m_Point.x - 1600.0) < 50.0 && std::fabs(p->m_Point.y - 100.0) < 50.0)
            ++whereClicked;
    }
    EXPECT_EQ(onMiddle, 1);
    EXPECT_EQ(whereClicked, 1);
}

// The snap preview mark is drawn with the inverse of the background the user
// set: on a black background it shows red.
TEST_P(AppRoadSnapModes, TheSnapPreviewMarkShowsAgainstTheBackgroundTheUserSet)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "mark.pdn")));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // The settings as they were, whatever way the test ends.
    struct Restore {
        CProgramSettings saved = TheProgramSettings();
        ~Restore() { TheProgramSettings() = saved; }
    } restore;
    TheProgramSettings().color.background = 0;
    TheProgramSettings().config.adjustPreview = 1;
    TheProgramSettings().detect = CProgramSettings::Detect();
    TheProgramSettings().detect.cross = 0;
    TheProgramSettings().detect.online = 0;
    TheProgramSettings().detect.grid = 0;
    TheProgramSettings().detect.fit = 0;
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    KvWaitUntilTheViewTakesClicks();
    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSnapRoadAuxiliaryPoint));
    CScriptedUser::Pump();
    view->Invalidate();
    view->UpdateWindow();

    // Beside the marker line's right end (900, 300).
    // A move is let go while a repaint is pending: the pointer moves on
    // until the view follows it.
    CScriptedMouse mouse(view);
    for (int i = 0; i < 20 && view->m_bSnapPreviewShown == 0; ++i) {
        mouse.Move(client(CDoublePoint(900, 300)) + CPoint(2, i % 2 == 0 ? -1 : 1));
        CScriptedUser::Pump();
        if (view->m_bSnapPreviewShown == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(view->m_bSnapPreviewShown, 1);
    const CPoint q = view->ScrolledToClient(view->WorldToDevice(view->m_snapPreviewPoint));
    KvRoadScreenshot(view, "snap-preview-black.png");
    {
        CClientDC dc(view);
        // The square's top edge, clear of the line.
        EXPECT_EQ(dc.GetPixel(q.x, q.y - 4), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(q.x, q.y - 12), RGB(0, 0, 0));
    }

}
