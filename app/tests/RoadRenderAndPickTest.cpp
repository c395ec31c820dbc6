// The renderer's and the entity search's answers as the started program
// shows them: an entity's colour follows the display settings, its layer's
// print switch and its selection; the circuit-address labels of a page's
// grid are painted in their colour beside the grid and go when the page
// turns them off; a click
// on a line of a locked layer picks nothing and says why; with Automatic
// Tracking on, a click on one side of a closed outline picks the whole
// outline.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewFeedbackSources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kPickRoadAutomaticTracking = 32901;
constexpr UINT kPickRoadLayerLocked = 24395;

class AppRoadRenderAndPick : public KvRoadProgramTest {
protected:
    CProgramSettings pickSettingsBefore;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;

    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        pickSettingsBefore = TheProgramSettings();
    }
    void TearDown() override
    {
        CPDFuncManager::SetCommandSelection(FALSE);
        KvRoadProgramTest::TearDown();
        CPDFuncManager::Reset();
        TheProgramSettings() = pickSettingsBefore;
    }
    bool StartOnRoadDrawing(const KvScratchFolder& dir, const char* name)
    {
        if (!StartProgram(KvMakeThreePageRoadDrawing(dir, name)))
            return false;
        view = ActiveView();
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        return page != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    void ClickAt(CDoublePoint at)
    {
        CScriptedMouse mouse(view);
        mouse.Move(Client(at));
        CScriptedUser::Pump();
        KvWaitUntilTheViewTakesClicks();
        mouse.Click(Client(at));
        CScriptedUser::Pump();
    }
    // Pixels of the address colour (clearly green) in the world box, as
    // painted anew; the page draws nothing else green.
    int GreenPixelsIn(CDoublePoint a, CDoublePoint b)
    {
        view->Invalidate();
        view->UpdateWindow();
        CClientDC dc(view);
        const CPoint p = Client(a), q = Client(b);
        int green = 0;
        for (int y = std::min(p.y, q.y); y <= std::max(p.y, q.y); ++y)
            for (int x = std::min(p.x, q.x); x <= std::max(p.x, q.x); ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                if (GetGValue(c) > GetRValue(c) + 40 && GetGValue(c) > GetBValue(c) + 40)
                    ++green;
            }
        return green;
    }
    // Whether the colour is painted within two pixels of the world point.
    bool PaintedNear(CDoublePoint at, COLORREF colour)
    {
        view->Invalidate();
        view->UpdateWindow();
        CClientDC dc(view);
        const CPoint p = Client(at);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (dc.GetPixel(p.x + dx, p.y + dy) == colour)
                    return true;
        return false;
    }
    // The page's lines (the border's four sides and the marker line).
    std::vector<CLine*> Lines() const
    {
        std::vector<CLine*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* line = dynamic_cast<CLine*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                out.push_back(line);
        return out;
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadRenderAndPick);

// The marker line's colour as the display settings, the print switch of
// its layer and its selection decide it, one case after the other.
TEST_P(AppRoadRenderAndPick, AnEntitysColourFollowsDisplaySettingsPrintLayersAndSelection)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartOnRoadDrawing(dir, "colours.pdn"));
    CLine* marker = KvRoadMarker(page);
    ASSERT_NE(marker, nullptr);
    ASSERT_LT(marker->m_nLayer, 32);
    marker->m_Color = 0x00A000;
    CProgramSettings& s = TheProgramSettings();
    const COLORREF background = static_cast<COLORREF>(s.color.background);
    const DWORD layerBit = 1u << marker->m_nLayer;
    // Between the line's grips (its ends and middle).
    const CDoublePoint on(450, 300);
    struct Case {
        const char* what;
        int monochrome, nonPrintingShown;
        bool printed, selected;
        COLORREF expected;
    };
    const Case cases[] = {
        {"monochrome display: the inverse of the background", 1, 1, true, false, background ^ 0xFFFFFFu},
        {"colour display: its own colour", 0, 1, true, false, 0x00A000},
        {"a layer that is not printed: the non-printing colour", 0, 1, false, false,
         static_cast<COLORREF>(s.color.npelement)},
        {"non-printing colour switched off: its own colour", 0, 0, false, false, 0x00A000},
        {"selected: the selected-object colour", 1, 1, true, true, static_cast<COLORREF>(s.objectColors.selected)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.disp.monochrome = c.monochrome;
        s.color.npelementUse = c.nonPrintingShown;
        if (c.printed)
            page->m_PageInfo.m_dwLayerPrint[0] |= layerBit;
        else
            page->m_PageInfo.m_dwLayerPrint[0] &= ~layerBit;
        if (c.selected) {
            CPDFuncManager::SetCommandSelection(TRUE);
            ClickAt(on);
            ASSERT_NE(marker->m_nSelect, 0);
            // The pointer leaves it: an entity under the pointer takes the
            // mouse-over colour before the selected one.
            CScriptedMouse(view).Move(Client(CDoublePoint(1500, 2000)));
            CScriptedUser::Pump();
        }
        EXPECT_TRUE(PaintedNear(on, c.expected));
    }
}

// Row labels stand right-aligned left of the grid's first column, one per
// row going down; column labels centred above each column. Both take the
// circuit-address colour, and a page that shows neither draws none.
TEST_P(AppRoadRenderAndPick, CircuitAddressesArePaintedBesideTheGridUntilThePageTurnsThemOff)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartOnRoadDrawing(dir, "address.pdn"));
    TheProgramSettings().color.linenb = 0x008000;
    CPageInfo& info = page->m_PageInfo;
    info.pageKind = 1;
    info.gridLayout = 0;
    info.gridOriginX = 400;
    info.gridOriginY = 500;
    info.rowCount = 10;
    info.columnCount = 5;
    info.rowPitch = 200;
    info.columnPitch = 300;
    info.labelShown[0] = info.labelShown[1] = 1;
    info.labelStart[0] = info.labelStart[1] = 1;
    info.labelNumeric[0] = info.labelNumeric[1] = 1;
    info.m_dAddrSize = 60.0;
    info.m_nAddrOffsetX[0] = info.m_nAddrOffsetX[1] = -40;
    info.m_nAddrOffsetY[0] = info.m_nAddrOffsetY[1] = 60;

    const double H = 2970.0;
    const CDoublePoint start(400 - 40, H - 500 - 60);
    // The fifth row's label and the third column's (away from the corner
    // where the first of both meet).
    const CDoublePoint row5(start.x, start.y - 4 * 200);
    const CDoublePoint column3(start.x + 2 * 300, start.y);
    auto rowLabel = [&] { return GreenPixelsIn(row5 + CDoublePoint(-160, -50), row5 + CDoublePoint(5, 50)); };
    auto columnLabel = [&] {
        return GreenPixelsIn(column3 + CDoublePoint(-80, -50), column3 + CDoublePoint(80, 50));
    };
    // Between two labels nothing is drawn.
    const CDoublePoint between(start.x + 150, start.y - 400);
    EXPECT_GT(rowLabel(), 0);
    EXPECT_GT(columnLabel(), 0);
    EXPECT_EQ(GreenPixelsIn(between + CDoublePoint(-40, -40), between + CDoublePoint(40, 40)), 0);
    KvRoadScreenshot(view, "addresses.ppm");

    info.labelShown[0] = 0;
    EXPECT_EQ(rowLabel(), 0);
    EXPECT_GT(columnLabel(), 0);
    info.labelShown[1] = 0;
    EXPECT_EQ(columnLabel(), 0);
    // A label size of 0 draws none either.
    info.labelShown[0] = info.labelShown[1] = 1;
    info.m_dAddrSize = 0.0;
    EXPECT_EQ(rowLabel(), 0);
    EXPECT_EQ(columnLabel(), 0);
}

// A click on the marker line while its layer is locked picks nothing, and
// the tip at the cursor gives the reason; unlocked, the same click picks it.
TEST_P(AppRoadRenderAndPick, AClickOnALineOfALockedLayerPicksNothingAndSaysWhy)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartOnRoadDrawing(dir, "locked.pdn"));
    CLine* marker = KvRoadMarker(page);
    ASSERT_NE(marker, nullptr);
    ASSERT_LT(marker->m_nLayer, 32);
    CPDFuncManager::SetCommandSelection(TRUE);
    TheTrackingState().stickyText.Empty();

    page->m_PageInfo.m_dwLayerLock[0] |= 1u << marker->m_nLayer;
    ClickAt(CDoublePoint(600, 300));
    EXPECT_EQ(marker->m_nSelect, 0);
    CString locked;
    ASSERT_TRUE(locked.LoadString(kPickRoadLayerLocked));
    EXPECT_EQ(CStringA(TheTrackingState().stickyText.GetString()), CStringA(locked.GetString()));

    page->m_PageInfo.m_dwLayerLock[0] &= ~(1u << marker->m_nLayer);
    ClickAt(CDoublePoint(600, 300));
    EXPECT_NE(marker->m_nSelect, 0);
}

// Setting > Detect > Automatic Tracking: a click on the bottom side of the
// page's border picks all four sides (they join end to end), never the
// marker line apart from them.
TEST_P(AppRoadRenderAndPick, AutomaticTrackingPicksTheWholeOutlineOfAClickedSide)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartOnRoadDrawing(dir, "chase.pdn"));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CLine* marker = KvRoadMarker(page);
    ASSERT_NE(marker, nullptr);
    std::vector<CLine*> sides;
    for (CLine* line : Lines())
        if (line != marker)
            sides.push_back(line);
    ASSERT_EQ(sides.size(), 4u);
    ASSERT_DOUBLE_EQ(sides[0]->m_Point.y, 100.0);
    KvWaitUntilTheViewTakesClicks();
    CPDFuncManager::SetCommandSelection(TRUE);

    ASSERT_EQ(TheProgramSettings().detect.autochase, 0);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kPickRoadAutomaticTracking));
    CScriptedUser::Pump();
    ASSERT_NE(TheProgramSettings().detect.autochase, 0);
    ClickAt(CDoublePoint(1000, 100));
    for (CLine* side : sides)
        EXPECT_NE(side->m_nSelect, 0) << "side ending at " << side->m_Point.x << ", " << side->m_Point.y;
    EXPECT_EQ(marker->m_nSelect, 0);
}
