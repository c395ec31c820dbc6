// The road a user takes through one drawing from start to edit: the drawing
// named on the command line opens in the real frame and view, its pages are
// painted where the view's transform puts them, the page commands and zoom
// move the picture with the transform, a click-picked line moves by 10 mm
// and back through Undo and Redo, and the saved file holds the move.
#include "app/MainFrame.h"
#include "settings/SelectionFilter.h"
#include "app/tests/RoadSupport.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/afx/ToolBar.h"
#include "platform/win/ClientDC.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewMessages.h"
#include "view/ViewServiceMessages.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

class AppRoad : public KvRoadTest {};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoad);

// Step 1 and 2: start with the drawing on the command line; the frame and
// its bars show, page 1 is painted, page 3 and back, zoom in, out and fit.
TEST_P(AppRoad, TheDrawingOnTheCommandLineIsShownAndFollowsPagesAndZoom)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "road.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(KvResourceLanguage(), RoadLanguage());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_NE(frame->GetMenu(), nullptr);
    EXPECT_TRUE(frame->StatusBar().IsWindowVisible());
    int toolBarsShown = 0;
    for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos));
        if (dynamic_cast<CToolBar*>(bar) != nullptr && bar->IsWindowVisible())
            ++toolBarsShown;
    }
    EXPECT_GT(toolBarsShown, 0);
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewPageNo(), 1);

    // Page 1: its marker and border are drawn, the middle of the page is not.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(300, 300)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(900, 300)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1050, 100)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 900)));
    KvRoadScreenshot(view, "road-1-page1.ppm");

    // Page 3 and back: the marker's height follows the page.
    ASSERT_EQ(view->GoToPage(3), 1);
    EXPECT_EQ(view->GetViewPageNo(), 3);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 900)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    ASSERT_EQ(view->GoToPage(1), 1);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 900)));

    // Zoom in on the marker's end, out a step, fit: ink stays where the
    // transform of the moment puts the marker.
    CDoubleRect whole, zoomed, out, fitted;
    view->GetVisibleWorldRect(whole);
    CDoublePoint c1(700, 200), c2(1100, 500);
    EXPECT_EQ(view->SendMessage(VM_ZOOM_RECT, reinterpret_cast<WPARAM>(&c1), reinterpret_cast<LPARAM>(&c2)), 1);
    view->GetVisibleWorldRect(zoomed);
    EXPECT_LT(zoomed.x2 - zoomed.x1, (whole.x2 - whole.x1) / 2);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(800, 300)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(900, 300)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(1000, 300)));
    // The scroll bar moves the window over the page; the ink follows.
    CDoubleRect scrolled;
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    CScriptedUser::Pump();
    view->GetVisibleWorldRect(scrolled);
    EXPECT_GT(std::fabs(scrolled.y1 - zoomed.y1), 1e-6);
    EXPECT_NEAR(scrolled.x2 - scrolled.x1, zoomed.x2 - zoomed.x1, 1e-6);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(850, 300)));
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_OUT_STEP, 0);
    CScriptedUser::Pump();
    view->GetVisibleWorldRect(out);
    EXPECT_GT(out.x2 - out.x1, zoomed.x2 - zoomed.x1);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(900, 300)));
    view->SendMessage(WM_COMMAND, ID_VIEW_FIT_WHOLE_PAGE, 0);
    view->GetVisibleWorldRect(fitted);
    EXPECT_NEAR(fitted.x2 - fitted.x1, whole.x2 - whole.x1, (whole.x2 - whole.x1) * 0.05);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(300, 300)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 900)));

    Shutdown(app);
}

// Step 3 and 5: a click picks the marker line; a click on its end grip and
// one 10 mm to the right move it; the page is changed; Undo and Redo; File
// Save writes it, and the drawing opened again shows it moved.
TEST_P(AppRoad, AClickedLineMovesTenMillimetresUndoRedoFollowAndTheSavedFileHoldsIt)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "road.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    CLine* marker = KvRoadMarker(page);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(CPDFuncManager::GetActiveTool(), nullptr);
    EXPECT_FALSE(page->IsModified());
    // A fresh profile starts with every kind selectable.
    EXPECT_EQ(TheProgramSettings().search.filter, static_cast<int>(kSelectionFilterAllKinds));

    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    // A click right after the page became active belongs to the activation;
    // the user's first click comes later.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CScriptedMouse mouse(view);
    mouse.Click(client(CDoublePoint(600, 300)));
    CScriptedUser::Pump();
    EXPECT_NE(marker->m_nSelect, 0);

    // The end grip, then 10 mm (100 units) to the right.
    mouse.Click(client(CDoublePoint(900, 300)));
    CScriptedUser::Pump();
    mouse.Click(client(CDoublePoint(1000, 300)));
    CScriptedUser::Pump();
    // The destination is the clicked pixel's world point: within a pixel.
    const double perPixel =
        1000.0 / std::abs(view->WorldToDevice(CDoublePoint(1000, 300)).x - view->WorldToDevice(CDoublePoint(0, 300)).x);
    auto movedLine = [&]() -> CLine* {
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* line = dynamic_cast<CLine*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
            if (line != nullptr && std::fabs(line->m_Point.x - 1000.0) < 2 * perPixel &&
                std::fabs(line->m_Point.y - 300.0) < 2 * perPixel)
                return line;
        }
        return nullptr;
    };
    CLine* moved = movedLine();
    EXPECT_NE(moved, nullptr);
    EXPECT_EQ(KvRoadMarker(page), nullptr);
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1000, 300)));
    KvRoadScreenshot(view, "road-3-moved.ppm");

    // Undo and Redo as the tool bar's buttons give them: the frame's command.
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CScriptedUser::Pump();
    EXPECT_NE(KvRoadMarker(page), nullptr);
    EXPECT_EQ(movedLine(), nullptr);
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(950, 300)));
    frame->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvRoadMarker(page), nullptr);
    CLine* redone = movedLine();
    ASSERT_NE(redone, nullptr);
    const CDoublePoint movedEnd = redone->m_Point;
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(950, 300)));

    // File Save: the file holds the moved line and the page is clean.
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    CScriptedUser::Pump();
    EXPECT_FALSE(page->IsModified());
    const std::vector<CDoublePoint> ends = KvRoadSegmentEndsInFile(path, 1);
    ASSERT_EQ(ends.size(), 5u);
    EXPECT_NEAR(ends[4].x, movedEnd.x, 1e-6);
    EXPECT_NEAR(ends[4].y, movedEnd.y, 1e-6);

    // Closed and opened again, the page shows the line where it was moved.
    app.CloseAllDocuments(FALSE);
    ASSERT_EQ(app.GetOpenDocumentCount(), 0);
    ASSERT_NE(app.OpenDocumentFile(path), nullptr);
    view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(KvRoadMarker(page), nullptr);
    EXPECT_NE(movedLine(), nullptr);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(950, 300)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(350, 300)));
    KvRoadScreenshot(view, "road-5-reopened.ppm");
    Shutdown(app);
}
