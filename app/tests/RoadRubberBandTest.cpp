// The rubber band as the user sees it in the started program: in a zoomed,
// scrolled view an arc's preview runs through the arc's own points; with
// dragged entities shown as their rectangle, a library symbol dragged by
// the select command shows the outline of its definition, moved with the
// pointer, and nothing of it is left once the drag ends.

#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "commands/SelectEditModes.h"
#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/core/ObList.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/UserInput.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <thread>
#include <vector>

namespace {

void BandSettle()
{
    CScriptedUser::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    CScriptedUser::Pump();
}

// Symbol 2 of the road library: a box of 160 by 100 about its base, with
// the extent a saved library symbol records in its header.
constexpr short kBoxNumber = 2;
constexpr double kBoxHalfWidth = 80, kBoxHalfHeight = 50;

void WriteBoxSymbol(const CString& library)
{
    CObList list;
    CEntity* previous = new CMovePen(CDoublePoint(-kBoxHalfWidth, -kBoxHalfHeight));
    list.AddTail(previous);
    for (const CDoublePoint& p : {CDoublePoint(kBoxHalfWidth, -kBoxHalfHeight), CDoublePoint(kBoxHalfWidth, kBoxHalfHeight),
                                  CDoublePoint(-kBoxHalfWidth, kBoxHalfHeight),
                                  CDoublePoint(-kBoxHalfWidth, -kBoxHalfHeight)}) {
        auto* side = new CLine(p);
        side->m_pStart = previous;
        list.AddTail(side);
        previous = side;
    }
    CDLL_Rawfile writer(&list);
    SymHeader info;
    CSymHeaderImage::Defaults(info);
    info.symbolNumber = kBoxNumber;
    const double values[6] = {0, 0, -kBoxHalfWidth, -kBoxHalfHeight, kBoxHalfWidth, kBoxHalfHeight};
    std::copy(values, values + 6, info.symbolValues);
    std::wcsncpy(info.symbolText, L"Box", 40);
    EXPECT_EQ(writer.SymDataWrite(library, nullptr, kBoxNumber, 0, nullptr, nullptr, &info, 0), 1);
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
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
    // Ink pixels (not the page's background) in the box about p.
    int InkAround(CDoublePoint p, int half = 2) const
    {
        const COLORREF background = KvAppShell().GetBackgroundColor();
        int n = 0;
        for (COLORREF c : Pixels(p, half))
            n += c != background ? 1 : 0;
        return n;
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadRubberBand);

}  // namespace

TEST_P(AppRoadRubberBand, ADraggedLibrarySymbolShowsTheOutlineOfItsDefinition)
{
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "outline.pdn", home.File("Symbol"), home.File("Format"));
    WriteBoxSymbol(files.library);
    const CDoublePoint base(1300, 500);
    CSymbol* placed = KvRoadSymbol(base, {});
    placed->m_nSymNo = kBoxNumber;
    KvRoadAddToPage(files.drawing, 1, {placed});
    ASSERT_TRUE(Open(files.drawing));
    TheProgramSettings().params.expressionrect = 1;

    // Picked on its right side, then its grip, the base, taken with a click
    // and moved to the right by more than its width.
    CScriptedMouse mouse(view);
    mouse.Click(Client(CDoublePoint(base.x + kBoxHalfWidth, base.y)));
    BandSettle();
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);
    const CDoublePoint grip = base;
    const double dx = 300;
    // On the moved top and bottom sides, off the pointer's row and column.
    const CDoublePoint top(base.x + dx - kBoxHalfWidth / 2, base.y + kBoxHalfHeight),
        bottom(base.x + dx - kBoxHalfWidth / 2, base.y - kBoxHalfHeight);
    // The grip is taken where the click's point input puts it, a few pixels
    // off the pointer at most.
    constexpr int kNear = 5;
    ASSERT_EQ(InkAround(top, kNear), 0);
    ASSERT_EQ(InkAround(bottom, kNear), 0);
    const CPoint from = Client(grip), to = Client(CDoublePoint(grip.x + dx, grip.y));
    // The pointer goes onto the grip before the click, as the user's does.
    mouse.Move(from);
    BandSettle();
    mouse.Click(from);
    BandSettle();
    ASSERT_NE(CPDFuncManager::IsDragging(), 0);
    for (int step = 1; step <= 4; ++step)
        mouse.Move(CPoint(from.x + (to.x - from.x) * step / 4, from.y));
    BandSettle();
    KvRoadScreenshot(view, "road-band-symbol-outline.ppm");
    EXPECT_GT(InkAround(top, kNear), 0) << "the outline's top side, moved with the pointer";
    EXPECT_GT(InkAround(bottom, kNear), 0) << "the outline's bottom side, moved with the pointer";
    // Once the symbol is put down nothing of the outline is left: the view
    // shows there what a full repaint shows.
    mouse.Click(to);
    BandSettle();
    const std::vector<COLORREF> shown[2] = {Pixels(top, kNear), Pixels(bottom, kNear)};
    view->Invalidate();
    view->UpdateWindow();
    BandSettle();
    EXPECT_EQ(Pixels(top, kNear), shown[0]);
    EXPECT_EQ(Pixels(bottom, kNear), shown[1]);
}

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
