// What the drawing view shows after an edit, against a full repaint of the
// same page, through the started program: a symbol a drawing carries is
// drawn from its own copy; an erased symbol takes its connection gaps along;
// grips go with Escape and erased texts go whole, also after an undo or a
// redo and past the paper's edge; a dragged selection is drawn, every kind
// of it, while it follows the pointer.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "common/SymConnect.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <thread>

namespace {

constexpr UINT kSelectAllData = 33378;  // Edit > Select All Data

// A symbol number no library holds: only its own copy can draw it.
constexpr WORD kCarriedNumber = 77;

// A carried symbol at p: a filled disc of radius 60 between two connection
// points 100 to either side on its row, joined by a line.
CSymbol* CarriedSymbol(CDoublePoint p)
{
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = p;
    symbol->m_nSymNo = kCarriedNumber;
    symbol->m_bOwn = 1;
    symbol->m_bOwnFound = 1;
    symbol->m_pOwnList = new CEntityList(10);
    auto* disc = new CCircle;
    disc->m_ptCenter = CDoublePoint(0, 0);
    disc->m_dRadius = 60;
    disc->m_bPaint = 1;
    symbol->m_pOwnList->AddTail(disc);
    for (double x : {-100.0, 100.0}) {
        auto* point = new CContPoint;
        point->SetPoint(CDoublePoint(x, 0));
        symbol->m_pOwnList->AddTail(point);
    }
    return symbol;
}

CElecLine* Wire(CDoublePoint a, CDoublePoint b)
{
    auto* wire = new CElecLine;
    wire->m_ptStart = a;
    wire->m_ptEnd = b;
    wire->m_bHorizontal = a.y == b.y ? 1 : 0;
    wire->m_nLineKind = 1;
    wire->m_bConnectStart = wire->m_bConnectEnd = 1;
    return wire;
}

CText* Text(const wchar_t* value, CDoublePoint at, double angle)
{
    auto* text = new CText;
    text->m_Text = CStringEx(value);
    text->m_ptOrigin = at;
    text->m_dHeight = 80;
    text->m_nPosiH = 1;
    text->m_nPosiV = 1;
    text->m_dAngle = angle;
    return text;
}

// A user's pause of a quarter second, not only a wait for the click guard:
// what these cases compare is the screen once the view's timed drawing has
// run, which no single event marks.
void Settle()
{
    CScriptedUser::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CScriptedUser::Pump();
}

class AppRoadViewRepaint : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;
    CLentraxView* view = nullptr;

    bool Open(const CString& path)
    {
        if (!StartProgram(path))
            return false;
        view = ActiveView();
        // A click right after the page became active belongs to the activation.
        KvWaitUntilTheViewTakesClicks();
        return view != nullptr;
    }
    // One page: a wire from (500, 1500) to (1500, 1500) through a carried
    // symbol at (1000, 1500).
    CString WriteWireThroughCarriedSymbol(const char* name)
    {
        const CString path = dir.File(name);
        KvWriteTestDrawing(path, {{KvPageRecord(L"one", 1),
                                   {Wire(CDoublePoint(500, 1500), CDoublePoint(1500, 1500)),
                                    CarriedSymbol(CDoublePoint(1000, 1500))}}},
                           true);
        return path;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    // The pixels of the world box as the view shows them now (no paint first).
    std::vector<COLORREF> Shown(CDoublePoint a, CDoublePoint b) const
    {
        const CPoint p = Client(a), q = Client(b);
        CClientDC dc(view);
        std::vector<COLORREF> pixels;
        for (int y = std::min(p.y, q.y); y <= std::max(p.y, q.y); ++y)
            for (int x = std::min(p.x, q.x); x <= std::max(p.x, q.x); ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
    void Click(CDoublePoint p)
    {
        clicks.push_back(Client(p));
        CScriptedMouse(view).Click(clicks.back());
        Settle();
    }
    // Ink pixels (not the page's background) in the client box about c.
    int InkAround(CPoint c, int half) const
    {
        const COLORREF background = KvAppShell().GetBackgroundColor();
        CClientDC dc(view);
        int n = 0;
        for (int y = c.y - half; y <= c.y + half; ++y)
            for (int x = c.x - half; x <= c.x + half; ++x)
                n += dc.GetPixel(x, y) != background ? 1 : 0;
        return n;
    }
    // Pixels of the box that differ from a full repaint of the view, leaving
    // out the pointer's cursor about the clicks (a paint does not draw it, and
    // the cursor's own erase after the test's repaint draws it back); with
    // `only` set, only pixels of that colour on the screen count.
    int DifferFromRepaint(CDoublePoint a, CDoublePoint b, const COLORREF* only = nullptr)
    {
        Settle();
        const std::vector<COLORREF> before = Shown(a, b);
        view->Invalidate();
        view->UpdateWindow();
        const std::vector<COLORREF> after = Shown(a, b);
        const CPoint p = Client(a), q = Client(b);
        const int left = std::min(p.x, q.x), top = std::min(p.y, q.y), width = std::abs(q.x - p.x) + 1;
        int n = 0;
        for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
            const int x = left + static_cast<int>(i) % width, y = top + static_cast<int>(i) / width;
            const bool cursor = std::any_of(clicks.begin(), clicks.end(), [&](const CPoint& c) {
                return std::abs(x - c.x) <= 30 && std::abs(y - c.y) <= 30;
            });
            if (cursor)
                continue;
            if (before[i] != after[i] && (only == nullptr || before[i] == *only))
                ++n;
        }
        return n;
    }
    std::vector<CPoint> clicks;
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadViewRepaint);

TEST_P(AppRoadViewRepaint, ACarriedSymbolIsDrawnFromItsOwnCopyAndErasedWithItsGaps)
{
    const CString path = WriteWireThroughCarriedSymbol("carried.PDW");
    ASSERT_TRUE(Open(path));
    ASSERT_NE(view->IsRenderExpandedDrawing(), 0);
    EXPECT_EQ(view->IsRenderOutputOnly(), 0);
    // The disc, not the missing-symbol cross.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1040, 1500)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1000, 1545)));
    EXPECT_NE(KvRoadColourAt(view, CDoublePoint(1000, 1500)), RGB(255, 0, 255));
    KvRoadScreenshot(view, "road-carried-symbol.ppm");

    // Pick the symbol and erase it: what stays on the screen is what a full
    // repaint shows, the wire whole again where the symbol cut it.
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    CSymbol* symbol = nullptr;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
            symbol = s;
    ASSERT_NE(symbol, nullptr);
    EXPECT_FALSE(symbol->m_ConnectList.IsEmpty()) << "the symbol's connection points were not made";
    view->Invalidate();
    view->UpdateWindow();
    Click(CDoublePoint(1000, 1540));
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    // The pointer rests away from the compared box: on a busy machine the
    // resting pointer's tip would come up before the comparison.
    CScriptedMouse(view).Move(Client(CDoublePoint(300, 300)));
    KvUserKey(view->GetSafeHwnd(), VK_DELETE);
    Settle();
    int symbols = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        symbols += dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))) != nullptr ? 1 : 0;
    ASSERT_EQ(symbols, 0);
    EXPECT_EQ(DifferFromRepaint(CDoublePoint(700, 1400), CDoublePoint(1300, 1600)), 0);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1000, 1500))) << "the wire runs through again";
}

// Paste after Cut on the same page: the paste starts by connecting the
// paste buffer's symbols to the page, as for symbols from another page
// (a copy's symbols are still on their page and connected there).
TEST_P(AppRoadViewRepaint, APasteAfterCutConnectsTheBufferSymbolsToThePage)
{
    const CString path = WriteWireThroughCarriedSymbol("cutpaste.PDW");
    ASSERT_TRUE(Open(path));
    CLentraxDoc* doc = view->GetDocument();
    auto connected = [doc] {
        int n = 0;
        for (POSITION pos = doc->m_ConnectPoints.GetHeadPosition(); pos != nullptr;) {
            const auto* c = static_cast<CSymConnect*>(doc->m_ConnectPoints.GetNext(pos));
            n += std::fabs(c->m_Point.y - 1500) < 1e-6 &&
                         (std::fabs(c->m_Point.x - 900) < 1e-6 || std::fabs(c->m_Point.x - 1100) < 1e-6)
                     ? 1
                     : 0;
        }
        return n;
    };
    auto press = [this](UINT key, bool control) {
        if (control)
            KvUserSetKeyDown(VK_CONTROL, TRUE);
        KvUserKey(view->GetSafeHwnd(), key);
        if (control)
            KvUserSetKeyDown(VK_CONTROL, FALSE);
        Settle();
    };
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "Ctrl+X" : "Ctrl+C");
        Click(CDoublePoint(1000, 1540));
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        press(cut ? 'X' : 'C', true);
        press(VK_ESCAPE, false);
        doc->DeleteConnectionPoints();
        press('V', true);
        ASSERT_EQ(CPDFuncManager::GetInterruptType(), 5);
        EXPECT_EQ(connected(), cut ? 2 : 0);
        Click(CDoublePoint(1000, 1540));
        press(VK_ESCAPE, false);
    }
    KvEmptyViewClipboard();
}

// Grips of a circle moved by its grip and dropped go with Escape; a text
// erased at 0 or 359.5 degrees leaves nothing of itself: in each case the
// screen is what a full repaint shows.
TEST_P(AppRoadViewRepaint, GripsAndErasedTextsLeaveNothingOnTheScreen)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "repaint.pdn");
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(1000, 1500);
    circle->m_dRadius = 150;
    KvRoadAddToPage(path, 1,
                    {circle, Text(L"Erase level", CDoublePoint(400, 2200), 0.0),
                     Text(L"Erase tilted", CDoublePoint(400, 1000), 359.5)});
    ASSERT_TRUE(Open(path));
    const CDoublePoint low(200, 700), high(1700, 2400);

    Click(CDoublePoint(1150, 1500));
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    Click(CDoublePoint(1000, 1500));
    ASSERT_NE(CPDFuncManager::IsDragging(), 0);
    Click(CDoublePoint(1200, 1700));
    KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
    Settle();
    KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
    Settle();
    EXPECT_EQ(CPDFuncManager::HasSelection(), 0);
    const COLORREF grip = RGB(255, 0, 0);
    EXPECT_EQ(DifferFromRepaint(low, high, &grip), 0) << "grip marks stayed";

    const struct {
        const char* what;
        CDoublePoint pick;
    } texts[] = {{"at 0 degrees", CDoublePoint(440, 2200)}, {"at 359.5 degrees", CDoublePoint(440, 1000)}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        Click(t.pick);
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        KvUserKey(view->GetSafeHwnd(), VK_DELETE);
        Settle();
        EXPECT_EQ(DifferFromRepaint(low, high), 0) << "the erased text left pixels";
    }
}

// While a selection of a line, a circle, an arc, a polyline and a text
// follows the pointer from the grip a click took, each is drawn where it
// goes: with the whole page in the window, zoomed in so that the page is
// scrolled, picked by a window instead of clicks, and with the circle lying
// across the view's edge.
TEST_P(AppRoadViewRepaint, ADraggedSelectionShowsEveryKindWhileItFollowsThePointer)
{
    enum Pick { kClicks, kWindow, kShownOnly };
    struct Case {
        const char* what;
        const char* file;
        bool zoom;
        CDoubleRect window;  // the zoom's world window
        Pick pick;
        CDoublePoint from;   // the grip the click takes
    };
    const Case cases[] = {
        {"whole page", "drag.pdn", false, {}, kClicks, {1000, 1500}},
        {"zoomed in", "drag-zoomed.pdn", true, {600, 1000, 1500, 2000}, kClicks, {1000, 1500}},
        {"from the circle's edge", "drag-edge.pdn", false, {}, kClicks, {1000, 1650}},
        {"picked by a window", "drag-window.pdn", false, {}, kWindow, {1000, 1500}},
        {"zoomed in, picked by a window", "drag-window-zoomed.pdn", true, {600, 1000, 1500, 2000}, kWindow,
         {1000, 1500}},
        {"the circle across the view's edge", "drag-across.pdn", true, {1050, 1000, 1950, 2000}, kShownOnly,
         {1150, 1500}},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.what);
        const CString path = KvMakeThreePageRoadDrawing(dir, kase.file);
        auto* circle = new CCircle;
        circle->m_ptCenter = CDoublePoint(1000, 1500);
        circle->m_dRadius = 150;
        auto* arc = new CArc;
        arc->m_ptCenter = CDoublePoint(1300, 1800);
        arc->m_dRadius = 150;
        arc->m_dStartAngle = 0;
        arc->m_dSweepAngle = 3.14159265358979;
        auto* poly = new CPlLine;
        poly->m_ptStart = CDoublePoint(700, 1700);
        poly->m_nCount = 1;
        poly->m_pPoints = new CDoublePoint[1]{CDoublePoint(700, 1500)};
        KvRoadAddToPage(path, 1,
                        {circle, arc, poly, new CMovePen(CDoublePoint(1200, 1300)), new CLine(CDoublePoint(1400, 1300)),
                         Text(L"Dragged", CDoublePoint(750, 1850), 0.0)});
        ASSERT_TRUE(Open(path));
        if (kase.zoom) {
            view->ZoomToWorldRect(&kase.window, FALSE, TRUE);
            Settle();
            ASSERT_NE(view->GetScrollPosition(), CPoint(0, 0)) << "the zoom did not scroll the page";
        }
        const double dx = 50, dy = -150;
        struct Where {
            const char* what;
            CDoublePoint pick;  // on the entity, where a click picks it
            CDoublePoint at;    // a point of it, moved by the drag
            int half;
        };
        const Where kinds[] = {
            {"circle", {1150, 1500}, {1150 + dx, 1500 + dy}, 3},   {"arc", {1300, 1950}, {1300 + dx, 1950 + dy}, 3},
            {"polyline", {700, 1600}, {700 + dx, 1600 + dy}, 3},   {"line", {1300, 1300}, {1330 + dx, 1300 + dy}, 3},
            {"text", {790, 1850}, {750 + dx, 1850 + dy}, 6},
        };
        CRect client;
        view->GetClientRect(&client);
        client.DeflateRect(8, 8);
        std::vector<Where> moved;
        for (const Where& w : kinds)
            if (kase.pick != kShownOnly || (client.PtInRect(Client(w.pick)) && client.PtInRect(Client(w.at))))
                moved.push_back(w);
        if (kase.pick == kWindow) {
            // Two clicks on empty paper span the window that picks them all.
            Click(CDoublePoint(620, 1120));
            Click(CDoublePoint(1480, 1990));
        } else {
            for (const Where& w : moved)
                Click(w.pick);
        }
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        if (kase.pick == kShownOnly) {
            ASSERT_GE(moved.size(), 3u);
        }

        // Nothing lies there before the drag.
        for (const Where& w : moved)
            EXPECT_EQ(InkAround(Client(w.at), w.half), 0) << w.what;
        CScriptedMouse mouse(view);
        const CPoint grip = Client(kase.from);
        const CPoint target = Client(CDoublePoint(kase.from.x + dx, kase.from.y + dy));
        mouse.Click(grip);
        Settle();
        ASSERT_NE(CPDFuncManager::IsDragging(), 0);
        for (int step = 1; step <= 4; ++step)
            mouse.Move(grip + CPoint((target.x - grip.x) * step / 4, (target.y - grip.y) * step / 4));
        Settle();
        mouse.Move(target + CPoint(3, 2));
        mouse.Move(target);
        CScriptedUser::Pump();
        CString shot;
        shot.Format(L"road-drag-step-%d.ppm", static_cast<int>(&kase - cases));
        KvRoadScreenshot(view, CStringA(shot).GetString());
        for (const Where& w : moved)
            EXPECT_GT(InkAround(Client(w.at), w.half), 0) << w.what << " is not drawn while dragged";
        mouse.Click(target);
        Settle();
        KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
        Settle();
        StopProgram();
    }
}

// A text that runs off the paper onto the grey surround, alone or among
// more entities than are erased one by one: after Delete, after Ctrl+Z and
// after Ctrl+Y the paper and the surround show what a full repaint shows.
TEST_P(AppRoadViewRepaint, DeleteUndoAndRedoLeaveNothingOnThePaperOrItsSurround)
{
    const struct {
        const char* what;
        int strokes;  // short lines besides the text
    } cases[] = {{"the text alone, picked", 0}, {"among 220 lines, all selected", 220}};
    for (const auto& kase : cases) {
        SCOPED_TRACE(kase.what);
        const CString path = KvMakeThreePageRoadDrawing(dir, kase.strokes ? "edge-many.pdn" : "edge.pdn");
        KvRoadAddToPage(path, 1, {Text(L"Erase across the paper's edge", CDoublePoint(1700, 1500), 0.0)});
        std::vector<CEntity*> strokes;
        for (int i = 0; i < kase.strokes; ++i) {
            strokes.push_back(new CMovePen(CDoublePoint(1000 + 5 * i, 500)));
            strokes.push_back(new CLine(CDoublePoint(1000 + 5 * i, 520)));
        }
        KvRoadAddToPage(path, 1, strokes);
        ASSERT_TRUE(Open(path));
        CDataContainer* page = view->GetDocument()->GetPageData(1);
        ASSERT_NE(page, nullptr);
        const int before = static_cast<int>(page->m_pList->GetCount());
        // Past the paper's right edge (2100) the text stands on the surround.
        const CDoublePoint low(900, 400), high(3200, 2000);
        const COLORREF grey = KvRoadColourAt(view, CDoublePoint(2500, 1300));
        const auto onSurround = [&] {
            const std::vector<COLORREF> pixels = Shown(CDoublePoint(2150, 1440), CDoublePoint(3200, 1560));
            return std::count_if(pixels.begin(), pixels.end(), [&](COLORREF c) { return c != grey; });
        };
        ASSERT_GT(onSurround(), 0) << "the text does not reach past the paper";
        if (kase.strokes == 0)
            Click(CDoublePoint(1760, 1500));
        else
            ASSERT_TRUE(KvScriptedMenuChoose(program->m_pMainWnd->GetSafeHwnd(), kSelectAllData));
        Settle();
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        const int gone = kase.strokes ? before - 1 - 2 * kase.strokes : before - 1;
        // The pointer rests in a corner, away from the compared box.
        CScriptedMouse(view).Move(Client(CDoublePoint(250, 2850)));
        const auto control = [this](UINT key) {
            KvUserSetKeyDown(VK_CONTROL, TRUE);
            KvUserKey(view->GetSafeHwnd(), key);
            KvUserSetKeyDown(VK_CONTROL, FALSE);
            Settle();
        };
        KvUserKey(view->GetSafeHwnd(), VK_DELETE);
        Settle();
        ASSERT_LE(static_cast<int>(page->m_pList->GetCount()), gone);
        EXPECT_EQ(DifferFromRepaint(low, high), 0) << "Delete";
        control('Z');
        // Back, with the pens that start the lines a deletion cut from their chains.
        ASSERT_GE(static_cast<int>(page->m_pList->GetCount()), before);
        EXPECT_EQ(DifferFromRepaint(low, high), 0) << "Ctrl+Z";
        control('Y');
        ASSERT_LE(static_cast<int>(page->m_pList->GetCount()), gone);
        EXPECT_EQ(DifferFromRepaint(low, high), 0) << "Ctrl+Y";
        EXPECT_EQ(onSurround(), 0);
        StopProgram();
    }
}

// A ladder page with its original drawing (each entity's copy marked as the
// original): deleting a contact frames its rung in the comparison colour;
// Ctrl+Z takes the frame away and Ctrl+Y brings it back, each time what a
// full repaint shows.
TEST_P(AppRoadViewRepaint, ComparisonFramesFollowUndoAndRedo)
{
    // The symbol-match table the comparison reads from the PLC folder.
    std::filesystem::create_directories(home.Native("PLC"));
    std::ofstream(home.Native("PLC/SymMatch.txt")).close();
    const CString path = KvMakeThreePageRoadDrawing(dir, "compare.pdn");
    // Grid from (100, 2770): row r's line at y = 2770 - 100 r, column c from
    // x = 100 + 100 c; rungs on rows 2 and 5 with a contact each.
    const auto lineY = [](int row) { return 2770.0 - 100.0 * row; };
    std::vector<CEntity*> circuit;
    for (const int row : {2, 5}) {
        circuit.push_back(Wire(CDoublePoint(100, lineY(row)), CDoublePoint(1100, lineY(row))));
        circuit.push_back(CarriedSymbol(CDoublePoint(450, lineY(row))));
    }
    const size_t current = circuit.size();
    for (size_t i = 0; i < current; ++i) {
        CEntity* original = circuit[i]->Duplicate();
        original->m_bOriginal = 1;
        circuit.push_back(original);
    }
    KvRoadAddToPage(path, 1, circuit, [](CPageInfo& info) {
        info.gridOriginX = 100;
        info.gridOriginY = 200;
        info.rowCount = 20;
        info.columnCount = 10;
        info.rowPitch = 100;
        info.columnPitch = 100;
    });
    ASSERT_TRUE(Open(path));
    ASSERT_NE(view->m_pCircuitComp, nullptr) << "no comparison with the original drawing";
    const COLORREF frame = RGB(255, 0, 0);
    const CDoublePoint low(50, 2100), high(1250, 2700);
    const auto framePixels = [&] {
        const std::vector<COLORREF> pixels = Shown(low, high);
        return std::count(pixels.begin(), pixels.end(), frame);
    };
    ASSERT_EQ(framePixels(), 0) << "the page starts as its original";

    Click(CDoublePoint(450, lineY(2) + 50));
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    CScriptedMouse(view).Move(Client(CDoublePoint(1800, 300)));
    KvUserKey(view->GetSafeHwnd(), VK_DELETE);
    Settle();
    view->Invalidate();
    view->UpdateWindow();
    ASSERT_GT(framePixels(), 0) << "the changed rung is not framed";
    const auto control = [this](UINT key) {
        KvUserSetKeyDown(VK_CONTROL, TRUE);
        KvUserKey(view->GetSafeHwnd(), key);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        Settle();
    };
    control('Z');
    EXPECT_EQ(DifferFromRepaint(low, high), 0) << "Ctrl+Z";
    EXPECT_EQ(framePixels(), 0) << "the rung is its original again";
    control('Y');
    EXPECT_EQ(DifferFromRepaint(low, high), 0) << "Ctrl+Y";
    EXPECT_GT(framePixels(), 0);
}

// A connect line whose start is stepped 100 to the right (its offset digit
// 2) stops the step at the first connection point on the way: a terminal a
// little off the wire's row, at 900 between the plain start 860 and the
// stepped one 960, so the wire is drawn from 900 on.
TEST_P(AppRoadViewRepaint, AStartStepStopsAtATerminalOnItsWay)
{
    auto* terminal = new CSymbol;
    terminal->m_ptOrigin = CDoublePoint(900, 1502);
    terminal->m_nSymNo = kCarriedNumber;
    terminal->m_bOwn = 1;
    terminal->m_bOwnFound = 1;
    terminal->m_pOwnList = new CEntityList(10);
    auto* point = new CContPoint;
    point->SetPoint(CDoublePoint(0, 0));
    terminal->m_pOwnList->AddTail(point);
    CElecLine* wire = Wire(CDoublePoint(860, 1500), CDoublePoint(1500, 1500));
    wire->m_nPatternStart = 2;
    wire->m_nPitchX = 100;
    const CString path = dir.File("stepped.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"one", 1), {wire, terminal}}}, true);
    ASSERT_TRUE(Open(path));
    Settle();
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(930, 1500))) << "drawn from the terminal";
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(880, 1500))) << "the step still leaves the plain start";
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1200, 1500)));
}
