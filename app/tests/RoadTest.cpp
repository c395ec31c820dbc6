// The road a user takes through one drawing from start to edit: the drawing
// named on the command line opens in the real frame and view, its pages are
// painted where the view's transform puts them, the page commands and zoom
// move the picture with the transform, a click-picked line moves by 10 mm
// and back through Undo and Redo, and the saved file holds the move. The
// drawings of both families with every kind of entity, their symbols and
// their format, are painted where the transform puts each of them.
#include "app/MainFrame.h"
#include "settings/SelectionFilter.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/afx/ToolBar.h"
#include "platform/win/ClientDC.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewMessages.h"
#include "view/ViewServiceMessages.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

class AppRoad : public KvRoadTest {};

using RoadPlace = KvRoadPlaces;

// The page's text of that value.
CText* RoadTextOnPage(CDataContainer* page, const wchar_t* value)
{
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* text = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
        if (text != nullptr && CString(text->m_Text) == value)
            return text;
    }
    return nullptr;
}

// The square of the symbol placed at y: its sides carry ink, its middle
// none (a symbol whose definition is not found shows a cross there).
void ExpectRoadSymbolAt(CLentraxView* view, double y)
{
    const double x = RoadPlace::kSymbolX, h = RoadPlace::kSymbolHalf;
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(x - h, y)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(x + h, y + h / 2)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(x, y + h)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(x, y)));
}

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
// one 7.5 mm to the right move it; the page is changed; Undo and Redo; File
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
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(client(CDoublePoint(600, 300)));
    CScriptedUser::Pump();
    EXPECT_NE(marker->m_nSelect, 0);

    // The end grip, then 7.5 mm to the right: midway between the page grid's
    // lines at 900 and 1050, where no grid snap reaches at any scale.
    const double movedX = 975;
    mouse.Click(client(CDoublePoint(900, 300)));
    CScriptedUser::Pump();
    mouse.Click(client(CDoublePoint(movedX, 300)));
    CScriptedUser::Pump();
    // The destination is the clicked pixel's world point: within a pixel.
    const double perPixel =
        1000.0 / std::abs(view->WorldToDevice(CDoublePoint(1000, 300)).x - view->WorldToDevice(CDoublePoint(0, 300)).x);
    auto movedLine = [&]() -> CLine* {
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* line = dynamic_cast<CLine*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
            if (line != nullptr && std::fabs(line->m_Point.x - movedX) < 2 * perPixel &&
                std::fabs(line->m_Point.y - 300.0) < 2 * perPixel)
                return line;
        }
        return nullptr;
    };
    CLine* moved = movedLine();
    EXPECT_NE(moved, nullptr);
    EXPECT_EQ(KvRoadMarker(page), nullptr);
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(movedX, 300)));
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

// Step 1 and 2 on a "#PDN" and a "#ZMN" drawing whose page 1 holds every
// kind a user meets, its symbols from a library and its frame from a format
// that the program finds in its own folders: each kind is painted where the
// view's transform puts it, on the paper's colour inside the surround;
// page 3 and back, zoom in at the pointer, the scroll bars, the wheel, zoom
// out and fit move the picture with the transform.
TEST_P(AppRoad, EveryKindOfBothDrawingFamiliesIsPaintedAndFollowsPagesZoomScrollAndWheel)
{
    using R = RoadPlace;
    for (const KvRoadFamily family : {KvRoadFamily::Pdn, KvRoadFamily::Zmn}) {
        SCOPED_TRACE(KvRoadDrawingName(family));
        KvScratchFolder dir;
        // The folders a fresh profile names for symbols and formats.
        const KvRoadDrawingFiles files = KvRoadWriteDrawing(family, dir, KvRoadDrawingName(family),
                                                            home.File("Symbol"), home.File("Format"));
        KvRecordingFrameLink link;
        link.reallyOpen = true;
        CLentraxApp app;
        app.m_lpCmdLine = wcsdup(CString(L"\"") + files.drawing + L"\"");
        ASSERT_TRUE(app.InitInstance());
        auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->GetViewPageNo(), 1);
        CDataContainer* page = view->GetDocument()->GetPageData(1);
        ASSERT_NE(page, nullptr);
        // A page of the Ver4.0 layout has no field for its symbol library or
        // its format: only the newer family's pages name them, and only they
        // show the symbols and the format when opened as they are.
        const bool namesLibraries = family == KvRoadFamily::Pdn;
        if (namesLibraries) {
            EXPECT_EQ(page->m_PageInfo.m_strSymbolLibrary, CString(R::kLibraryName));
            EXPECT_EQ(page->m_PageInfo.m_strFormatName, CString(R::kFormatName));
        }

        // Lines, the arc's upper half (not its lower), the circle, the
        // dimension's line and extension line, the connect lines and the
        // OR branch's two legs.
        const struct {
            const char* what;
            CDoublePoint at;
            bool ink;
            bool fromFormat = false;
        } kinds[] = {
            {"marker start", CDoublePoint(300, 300), true},
            {"marker end", CDoublePoint(900, 300), true},
            {"arc top", CDoublePoint(R::kArcX, R::kArcY + R::kArcRadius), true},
            {"arc at 45 degrees", CDoublePoint(R::kArcX + R::kArcRadius * 0.7071, R::kArcY + R::kArcRadius * 0.7071), true},
            {"below the arc", CDoublePoint(R::kArcX, R::kArcY - R::kArcRadius), false},
            {"circle right", CDoublePoint(R::kCircleX + R::kCircleRadius, R::kCircleY), true},
            {"circle bottom", CDoublePoint(R::kCircleX, R::kCircleY - R::kCircleRadius), true},
            {"circle centre", CDoublePoint(R::kCircleX, R::kCircleY), false},
            {"dimension line", CDoublePoint(R::kDimensionLeft + 50, R::kDimensionLineY), true},
            {"extension line", CDoublePoint(R::kDimensionRight, (R::kDimensionFrom + R::kDimensionLineY) / 2), true},
            {"connect line", CDoublePoint((R::kCircuitLeft + R::kBranchX) / 2, R::kSymbolY), true},
            {"connect line past the symbol", CDoublePoint(R::kCircuitRight - 100, R::kSymbolY), true},
            {"OR branch down", CDoublePoint(R::kBranchX, (R::kSymbolY + R::kSecondSymbolY) / 2), true},
            {"OR branch across", CDoublePoint(R::kBranchX + 200, R::kSecondSymbolY), true},
            {"format frame bottom", CDoublePoint(700, R::kFrameBottom), true, true},
            {"format frame left", CDoublePoint(R::kFrameLeft, 1500), true, true},
            {"title block", CDoublePoint(R::kTitleBlockLeft, (R::kFrameBottom + R::kTitleBlockTop) / 2), true, true},
        };
        for (const auto& k : kinds) {
            if (namesLibraries || !k.fromFormat) {
                EXPECT_EQ(KvRoadInkAt(view, k.at), k.ink) << k.what;
            }
        }
        if (namesLibraries) {
            ExpectRoadSymbolAt(view, R::kSymbolY);
            ExpectRoadSymbolAt(view, R::kSecondSymbolY);
        }

        // Texts in both languages, the symbol's device name and the format's
        // title are inked within their boxes and not above them.
        const double rise = R::kSymbolTextRise, half = R::kSymbolHalf;
        const struct {
            const char* what;
            CDoublePoint a, b;
        } boxes[] = {
            {"symbol's device name", CDoublePoint(R::kSymbolX - half, R::kSymbolY + rise - 25),
             CDoublePoint(R::kSymbolX + half, R::kSymbolY + rise + 25)},
            {"format's title", CDoublePoint(R::kTitleX - 250, R::kTitleY - 40), CDoublePoint(R::kTitleX + 250, R::kTitleY + 40)},
        };
        for (const auto& b : boxes) {
            if (!namesLibraries)
                break;
            EXPECT_GT(KvRoadInkInBox(view, b.a, b.b), 10) << b.what;
            EXPECT_EQ(KvRoadInkInBox(view, CDoublePoint(b.a.x, b.b.y + 20), CDoublePoint(b.b.x, b.b.y + 45)), 0) << b.what;
        }
        for (const wchar_t* value : {R::kEnglish, R::kJapanese}) {
            CText* text = RoadTextOnPage(page, value);
            ASSERT_NE(text, nullptr);
            CDoublePoint corners[4];
            text->GetBoxCorners(corners);
            EXPECT_NEAR(corners[0].x, text->m_ptOrigin.x, 1.0);
            EXPECT_GT(KvRoadInkInBox(view, corners[0], corners[2]), 20) << CStringA(value).GetString();
            EXPECT_EQ(KvRoadInkInBox(view, CDoublePoint(corners[0].x, corners[2].y + 20),
                                     CDoublePoint(corners[2].x, corners[2].y + 45)), 0);
        }
        // The paper's colour inside it, the surround beyond its edge.
        EXPECT_EQ(KvRoadColourAt(view, CDoublePoint(1800, 1500)), KvAppShell().GetBackgroundColor());
        CDoubleRect visible;
        view->GetVisibleWorldRect(visible);
        ASSERT_LT(std::min(visible.x1, visible.x2), -20.0);
        EXPECT_EQ(KvRoadColourAt(view, CDoublePoint(-10, 1500)), RGB(0x70, 0x70, 0x70));
        KvRoadScreenshot(view, (std::string("road-fixture-") + (family == KvRoadFamily::Pdn ? "pdn" : "zmn") +
                                (GetParam() == 2 ? "-en" : "-ja") + "-page1.ppm").c_str());

        // Page 3 has its marker and the format, no symbol; back on page 1.
        ASSERT_EQ(view->GoToPage(3), 1);
        EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 900)));
        EXPECT_EQ(KvRoadInkAt(view, CDoublePoint(700, R::kFrameBottom)), namesLibraries);
        EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(R::kSymbolX - R::kSymbolHalf, R::kSymbolY)));
        ASSERT_EQ(view->GoToPage(1), 1);
        // What follows the transform: the symbol, or where a Ver4.0 page's
        // connect line meets the spot the symbol would take.
        auto expectPlaced = [&] {
            if (namesLibraries)
                ExpectRoadSymbolAt(view, R::kSymbolY);
            EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(R::kSymbolX - R::kSymbolHalf - 20, R::kSymbolY)));
            EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(R::kBranchX, R::kSymbolY - 100)));
        };
        expectPlaced();

        // Zoom in where the pointer is: the symbol stays in sight, larger.
        CDoubleRect whole, zoomed;
        view->GetVisibleWorldRect(whole);
        const CDoublePoint symbol(R::kSymbolX, R::kSymbolY);
        CScriptedMouse mouse(view);
        mouse.Move(view->ScrolledToClient(view->WorldToDevice(symbol)));
        CScriptedUser::Pump();
        view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_IN_AT_CURSOR, 0);
        CScriptedUser::Pump();
        view->GetVisibleWorldRect(zoomed);
        EXPECT_LT(zoomed.x2 - zoomed.x1, (whole.x2 - whole.x1) * 0.9);
        EXPECT_GT(symbol.x, std::min(zoomed.x1, zoomed.x2));
        EXPECT_LT(symbol.x, std::max(zoomed.x1, zoomed.x2));
        EXPECT_GT(symbol.y, std::min(zoomed.y1, zoomed.y2));
        EXPECT_LT(symbol.y, std::max(zoomed.y1, zoomed.y2));
        expectPlaced();

        // The scroll bars move the window over the page, down and across.
        for (const UINT bar : {static_cast<UINT>(WM_VSCROLL), static_cast<UINT>(WM_HSCROLL)}) {
            CDoubleRect before, after;
            view->GetVisibleWorldRect(before);
            view->SendMessage(bar, SB_LINEDOWN, 0);
            CScriptedUser::Pump();
            view->GetVisibleWorldRect(after);
            EXPECT_GT(std::fabs(bar == WM_VSCROLL ? after.y1 - before.y1 : after.x1 - before.x1), 1e-6);
            EXPECT_NEAR(after.x2 - after.x1, before.x2 - before.x1, 1e-6);
            expectPlaced();
        }
        // The wheel over the view scrolls it; the ink follows.
        for (const int notch : {-120, 120}) {
            CDoubleRect before, after;
            view->GetVisibleWorldRect(before);
            CRect client;
            view->GetClientRect(&client);
            mouse.Wheel(client.CenterPoint(), notch);
            CScriptedUser::Pump();
            view->GetVisibleWorldRect(after);
            // World y grows upwards: turning towards the user shows what lies lower.
            EXPECT_EQ(after.y1 < before.y1, notch < 0) << "wheel " << notch;
            EXPECT_GT(std::fabs(after.y1 - before.y1), 1.0) << "wheel " << notch;
            expectPlaced();
        }

        // Zoom out a step, then fit: the whole page again.
        CDoubleRect out, fitted;
        view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_OUT_STEP, 0);
        CScriptedUser::Pump();
        view->GetVisibleWorldRect(out);
        EXPECT_GT(out.x2 - out.x1, zoomed.x2 - zoomed.x1);
        expectPlaced();
        view->SendMessage(WM_COMMAND, ID_VIEW_FIT_WHOLE_PAGE, 0);
        view->GetVisibleWorldRect(fitted);
        EXPECT_NEAR(fitted.x2 - fitted.x1, whole.x2 - whole.x1, (whole.x2 - whole.x1) * 0.05);
        EXPECT_EQ(KvRoadInkAt(view, CDoublePoint(R::kFrameLeft, 1500)), namesLibraries);
        expectPlaced();
        Shutdown(app);
    }
}
