// The rubber band as the user sees it in the started program: in a zoomed,
// scrolled view an arc's preview runs through the arc's own points.

#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "commands/SelectEditModes.h"
#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "platform/core/ObList.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/UserInput.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

void BandSettle()
{
    CScriptedUser::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    CScriptedUser::Pump();
}

class AppRoadRubberBand : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;
    CLentraxView* view = nullptr;
    CProgramSettings saved;

    void TearDown() override
    {
        TheProgramSettings() = saved;
        KvRoadProgramTest::TearDown();
    }
    bool Open(const CString& path)
    {
        saved = TheProgramSettings();
        view = StartOnDrawing(path);
        return view != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    // The view's pixels in the client box about p, as shown now.
    std::vector<COLORREF> Pixels(CDoublePoint p, int half = 2) const
    {
        const CPoint c = Client(p);
        CClientDC dc(view);
        std::vector<COLORREF> out;
        for (int y = c.y - half; y <= c.y + half; ++y)
            for (int x = c.x - half; x <= c.x + half; ++x)
                out.push_back(dc.GetPixel(x, y));
        return out;
    }
    // Pixels of the rubber band's colour over the paper in the box about p.
    int BandPixelsAround(CDoublePoint p) const
    {
        const COLORREF band = RGB(255, 127, 255);
        const COLORREF paper = KvAppShell().GetBackgroundColor();
        const COLORREF overPaper = RGB(GetRValue(paper) ^ GetRValue(band), GetGValue(paper) ^ GetGValue(band),
                                       GetBValue(paper) ^ GetBValue(band));
        int n = 0;
        for (COLORREF c : Pixels(p))
            n += c == overPaper ? 1 : 0;
        return n;
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadRubberBand);

}  // namespace

// Zoomed in, the page is scrolled. Central Angle Change chosen at an end of
// an arc shows the arc about its centre with the radius line to its fixed
// end: the line runs from the arc's centre along the arc's chord, where
// the arc lies on the page, not where the scroll would shift it.
TEST_P(AppRoadRubberBand, AnArcsCentralAngleChangeRunsThroughTheArcsPointsInAScrolledView)
{
    using R = KvRoadPlaces;
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "arc.pdn", home.File("Symbol"), home.File("Format"));
    ASSERT_TRUE(Open(files.drawing));
    const CDoubleRect window(1000, 2000, 2000, 2800);
    view->ZoomToWorldRect(&window, FALSE, TRUE);
    BandSettle();
    ASSERT_NE(view->GetScrollPosition(), CPoint(0, 0)) << "the zoom did not scroll the page";

    // The arc runs from (kArcX + r, kArcY) over the top to (kArcX - r, kArcY).
    const double r = R::kArcRadius;
    CScriptedMouse mouse(view);
    mouse.Click(Client(CDoublePoint(R::kArcX, R::kArcY + r)));
    BandSettle();
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);
    {
        CScriptedUser user;
        user.QueuePopupMenuChoice(
            EditModeCommandTable[static_cast<int>(SelectEditMode::CentralAngleChange)].command);
        mouse.Click(Client(CDoublePoint(R::kArcX + r, R::kArcY)), MK_RBUTTON);
        BandSettle();
    }
    ASSERT_EQ(CPDFuncManager::GetEditMode(), static_cast<int>(SelectEditMode::CentralAngleChange));
    // Halfway from the centre to either end: the radius line to the fixed end
    // passes one of them; the pointer's own radius runs down to the right.
    const CDoublePoint halfways[2] = {CDoublePoint(R::kArcX - r / 2, R::kArcY), CDoublePoint(R::kArcX + r / 2, R::kArcY)};
    const CDoublePoint pointer(R::kArcX + 0.8 * r, R::kArcY - 0.6 * r);
    mouse.Move(Client(pointer) + CPoint(2, 0));
    mouse.Move(Client(pointer));
    BandSettle();
    KvRoadScreenshot(view, "road-band-arc-scrolled.ppm");
    EXPECT_GT(BandPixelsAround(halfways[0]) + BandPixelsAround(halfways[1]), 0)
        << "the radius line to the fixed end, from the arc's centre";
    KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
    BandSettle();
    EXPECT_EQ(BandPixelsAround(halfways[0]) + BandPixelsAround(halfways[1]), 0) << "gone with Escape";
}
