// The view's pointer feedback: the cursor mark and its shapes, the snap
// preview mark, the converging squares, the cursor tip, the tracking of a
// pointer move, and the messages commands show their work with.

#include "view/tests/ViewTestKit.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/RubberBand.h"
#include "common/SymConnect.h"
#include "controls/ComboBoxAc.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/ClientDC.h"
#include "view/ViewBandMessages.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewHost.h"
#include "view/ViewInputMessages.h"

#include <set>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The key under which two tests register CHoverProbe as an interrupt tool. Both register a null
// factory under it at their end, so the probe does not stay behind for later tests.
constexpr int kHoverType = 7;

// A command with a hot point: the hover holds the pointer on it within 2 pixels.
struct HoverLog {
    CPoint hot{300, 300};
    int hovers = 0;
    CString status;
};

// The tool is built by a factory lambda that captures nothing, so a test gets no pointer to its
// probe. Test and probe meet in this one static log instead; SetUp assigns a fresh HoverLog so
// that counts and status text do not carry over.
HoverLog& Hover()
{
    static HoverLog log;
    return log;
}

class CHoverProbe : public CPDFunc {
public:
    // The call is counted before the distance test, so the count tells whether the view asked at
    // all, even on a miss. The distance is taken per axis: with the hot point at (300, 300), (302,
    // 298) is pulled onto it and (303, 300) is left as it is with the answer 0.
    int OnHover(CPoint* point, CDC*) override
    {
        ++Hover().hovers;
        if (std::abs(point->x - Hover().hot.x) > 2 || std::abs(point->y - Hover().hot.y) > 2)
            return 0;
        *point = Hover().hot;
        return 1;
    }
    CString GetStatusText(CString& text, CDoublePoint*) override
    {
        text = Hover().status;
        return text;
    }
};

// A host that tells the system class and lends a text box.
class CFeedbackHost : public CViewHost {
public:
    int versionClass = 0;
    CComboBoxAc* box = nullptr;
    int zoomSyncs = 0;
    int GetWindowsVersionClass() override { return versionClass; }
    CComboBoxAc* GetTextInputBox() override { return box; }
    void SyncViewZoom() override { ++zoomSyncs; }
};

// Opens a real view on a one-page document and replaces its clock, sleep, key and cursor sources,
// so that a test decides the time and the pointer by hand. Settings, command state and tracking
// state are shared by the whole process: SetUp saves or resets them and TearDown puts them back,
// which lets the tests change them freely.
class ViewFeedback : public ::testing::Test {
protected:
    void SetUp() override
    {
        Hover() = HoverLog();
        KvResetFeedbackSources();
        TheTrackingState() = KvTrackingState();
        KvFeedbackSources& s = TheFeedbackSources();
        // The clock stands still until a test changes `now`, so limits such as 800 or 200 ms can
        // be tried to the exact millisecond. Sleeps are noted and not waited for, which makes the
        // pauses something to compare.
        s.tick = [this] { return now; };
        s.sleep = [this](DWORD ms) { sleeps.push_back(ms); };
        // A key that is down is told by the sign bit of the SHORT; -128 sets it. Only Shift can be
        // down here, and only while a test sets `shift`.
        s.keyState = [this](int key) -> SHORT { return key == VK_SHIFT && shift ? -128 : 0; };
        s.asyncKeyState = [](int) -> SHORT { return 0; };
        // A null cursor stands for "no system cursor". With one present the view takes its own
        // cursor mark away, and the tests that expect m_bCursorMarkShown to be 1 would fail.
        s.cursor = [] { return static_cast<HCURSOR>(nullptr); };
        s.cursorPos = [this](POINT* p) {
            *p = cursorScreen;
            return TRUE;
        };
        SetViewHost(&host);
        saved = TheProgramSettings();
        savedCommandState = TheCommandViewState();
        page = MakeTestPage(1);
        view = h.OpenView(h.NewDocument(1, L"Feedback", {page}));
        ASSERT_NE(view, nullptr);
        // The first paint is done now, so that pixels read later are those of a drawn page and no
        // pending paint falls into the middle of a test. The skip flag is then lowered, because
        // TrackMouse ignores moves while it is up.
        view->UpdateWindow();
        view->m_bSkipNextMove = 0;
    }
    // The host is a member of this fixture and the source lambdas hold its `this`, so both are
    // taken out of the global state before the fixture goes away.
    void TearDown() override
    {
        SetViewHost(nullptr);
        KvResetFeedbackSources();
        TheTrackingState() = KvTrackingState();
        TheProgramSettings() = saved;
        TheCommandViewState() = savedCommandState;
    }
    // The cursor as the system would tell it for a client point of the view.
    void PointerAt(CPoint client)
    {
        // Only the faked cursor position changes; no move is sent. ShowCursorTip places its tip by
        // this position, while TrackMouse works on the point it is handed, so a test that needs
        // both has to set both.
        POINT p = client;
        view->ClientToScreen(&p);
        cursorScreen = p;
    }
    // A circuit page: 10 columns of 200, 20 rows of 100.
    void MakeCircuitPage()
    {
        // The test point (1000, 1500) lies a whole number of pitches from the origin: (1000 - 200)
        // / 200 = 4 columns and (1500 - 300) / 100 = 12 rows. The point at x = -400 lies 600 to
        // the left of the origin, three column pitches outside.
        CPageInfo& info = view->m_pPage->m_PageInfo;
        info.pageKind = 1;
        info.columnCount = 10;
        info.rowCount = 20;
        info.columnPitch = 200;
        info.rowPitch = 100;
        info.gridOriginX = 200;
        info.gridOriginY = 300;
        view->answers[VM_CIRCUIT_SNAP_ALLOWED] = 1;
    }
    // WorldToDevice gives a scrolled position, so the scroll has to come off to reach client
    // pixels. The way back is ClientToScrolled and then DeviceToWorld; as pixels are whole, the
    // round trip need not return the exact world point.
    CPoint ClientOf(const CDoublePoint& w) const { return view->ScrolledToClient(view->WorldToDevice(w)); }

    ViewHarness h;
    CFeedbackHost host;
    DWORD now = 100000;
    std::vector<DWORD> sleeps;
    bool shift = false;
    POINT cursorScreen{0, 0};
    CProgramSettings saved;
    CommandViewState savedCommandState;
    CDataContainer* page = nullptr;
    CNotingView* view = nullptr;
};

// Gathers the integer arguments of the recorded calls of one name, in drawing order. A Rectangle
// gives left, top, right, bottom; MoveTo and LineTo give x, y, so the same index in both lists
// belongs to one line as long as every line has its own MoveTo.
std::vector<std::vector<int>> RectArgs(const CRecordingDC& dc, const char* name = "Rectangle")
{
    std::vector<std::vector<int>> out;
    for (const GdiCall& c : dc.GetCalls(name))
        out.push_back(c.args);
    return out;
}

// ---- the snap preview mark, the converging squares, leaving ----

TEST_F(ViewFeedback, SnapPreviewMarkIsASquareOfTwiceTheHalfSizePlusOne)
{
    view->m_snapPreviewPoint = CDoublePoint(1000, 1000);
    const CPoint q = view->WorldToDevice(view->m_snapPreviewPoint);
    struct Case {
        int adjust;
        int onLineNumber;
        bool drawn;
    };
    // The mark needs the preview setting on and the pointer off a line number. The shown flag is
    // cleared before each case, so what it says afterwards comes from this call alone.
    for (const Case c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, 1, false}}) {
        TheProgramSettings().config.adjustPreview = c.adjust;
        view->m_bOnLineNumber = c.onLineNumber;
        view->m_bSnapPreviewShown = 0;
        CRecordingDC dc;
        view->DrawSnapPreviewMark(&dc);
        EXPECT_EQ(view->m_bSnapPreviewShown != 0, c.drawn) << c.adjust << c.onLineNumber;
        // GDI leaves out the right and bottom edge of a rectangle, so q - 4 to q + 5 covers nine
        // pixels, 2 * 4 + 1, with q in the middle.
        if (c.drawn)
            EXPECT_EQ(RectArgs(dc), (std::vector<std::vector<int>>{{q.x - 4, q.y - 4, q.x + 5, q.y + 5}}));
        else
            EXPECT_TRUE(RectArgs(dc).empty());
    }
    // Erasing draws the same square once more, then never again.
    view->m_bOnLineNumber = 0;
    view->m_bSnapPreviewShown = 1;
    CRecordingDC dc;
    // Since erasing is itself a drawing of the square, a second one would bring the mark back. The
    // first call must therefore lower the shown flag and the second must find it down; exactly one
    // Rectangle in the recording proves both.
    view->EraseSnapPreviewMark(&dc);
    view->EraseSnapPreviewMark(&dc);
    EXPECT_EQ(RectArgs(dc), (std::vector<std::vector<int>>{{q.x - 4, q.y - 4, q.x + 5, q.y + 5}}));
    EXPECT_EQ(view->m_bSnapPreviewShown, 0);
}

TEST_F(ViewFeedback, FlashPointConvergesInSixSquaresWithPauses)
{
    CRecordingDC dc;
    // Start and target are the same here, so the centre stands still and the sizes can be checked
    // by themselves. The walk of the centre is tried further down.
    view->FlashPoint(&dc, CPoint(200, 100), CPoint(200, 100));
    const auto squares = RectArgs(dc);
    ASSERT_EQ(squares.size(), 12u);
    const int sizes[6] = {22, 18, 14, 10, 6, 2};
    for (int k = 0; k < 6; ++k) {
        // Drawn and drawn again (removed), centred on the point.
        EXPECT_EQ(squares[2 * k], squares[2 * k + 1]);
        // The sizes are twice the step number i, which runs 11, 9, 7, 5, 3, 1. The first square is
        // 22 wide with its left edge at 200 - 11 = 189.
        EXPECT_EQ(squares[2 * k][2] - squares[2 * k][0], sizes[k]);
        EXPECT_EQ(squares[2 * k][0] + sizes[k] / 2, 200);
    }
    // One pause of 20 ms for each square, between its drawing and its removal, makes 120 ms for
    // the whole flash.
    EXPECT_EQ(sleeps, std::vector<DWORD>(6, 20));
    for (const GdiCall& c : dc.GetCalls("Rectangle")) {
        // Under XOR the second drawing of a square restores the pixels below it, which is why each
        // square must come twice with the same corners, pen and brush.
        EXPECT_EQ(c.rop2, R2_XORPEN);
        EXPECT_EQ(c.brush.lbColor, RGB(0, 255, 255));
        EXPECT_EQ(c.pen.lopnColor, RGB(255, 255, 255));
    }
    // From afar the centres walk in: i/11 of the way, truncated.
    CRecordingDC walk;
    view->FlashPoint(&walk, CPoint(122, 0), CPoint(0, 0));
    const auto steps = RectArgs(walk);
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps[0][0] + 11, 122);  // i = 11: the start itself
    // The last square is 2 wide, so its left edge is one pixel from the centre: 122 / 11 = 11.09
    // becomes 11, and the edge lies at 10. Index 10 is the first drawing of the sixth pair.
    EXPECT_EQ(steps[10][0] + 1, 11);   // i = 1: 122 / 11 = 11.09
}

TEST_F(ViewFeedback, LeavingTheViewResetsEveryPointerFeedback)
{
    // The band is put straight into the active tool, where GetRubberBand finds it, without the
    // create message. The drop message at the end of the test takes it away again.
    CPDFuncManager::GetActiveTool()->m_pRubberBand = new CRubberBand(1, CPoint(10, 10), nullptr, view);
    CRubberBand* band = CPDFuncManager::GetRubberBand();
    {
        // The block ends the life of this DC before EndPointerFeedback runs. Track is what makes
        // the band visible, so the check below has something to be hidden.
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        band->Track(&dc, CPoint(100, 100), CDoublePoint(0, 0));
    }
    ASSERT_TRUE(band->m_bVisible);
    // The flags are raised by hand so that every one of them has to change. A flag that was down
    // already would pass the checks without the reset having done anything.
    TheTrackingState().pointerTracking = TRUE;
    view->m_ptCursorMark = CPoint(50, 50);
    view->m_bCursorMarkShown = 1;
    view->m_bOnLineNumber = 1;
    view->m_bLButtonDown = 1;
    view->m_bSnapPreviewShown = 1;
    view->EndPointerFeedback();
    EXPECT_FALSE(TheTrackingState().pointerTracking);
    EXPECT_FALSE(band->m_bVisible);
    EXPECT_EQ(view->m_bCursorMarkShown, 0);
    // Unlike the other flags this one goes up: leaving has to mark the next move as one to skip.
    EXPECT_EQ(view->m_bSkipMoveAfterLeave, 1);
    EXPECT_EQ(view->m_bSnapPreviewShown, 0);
    EXPECT_EQ(view->m_bOnLineNumber, 0);
    EXPECT_EQ(view->m_bLButtonDown, 0);
    view->SendMessage(VM_BAND_DROP, 0, 0);
}

// ---- the cursor mark shapes ----

TEST_F(ViewFeedback, CrosshairShapesAtAScrolledPoint)
{
    CRect client;
    view->GetClientRect(&client);
    const CPoint scroll = view->GetScrollOrigin();
    const CPoint p(100, 100);
    // Draws one shape into a recording of its own, so the calls of one shape are not counted with
    // those of another. The shape is set in the global command state, which is where DrawCrosshair
    // reads it.
    auto draw = [&](int shape) {
        TheCommandViewState().crossHairShape = shape;
        auto dc = std::make_unique<CRecordingDC>();
        view->DrawCrosshair(dc.get(), p);
        return dc;
    };
    {
        // Shape 2: the 30-pixel square and the cross through p + (1, 1).
        auto dc = draw(2);
        // The square is centred on (101, 101), the crossing of the lines: 101 - 15 = 86 and 101 +
        // 15 = 116.
        EXPECT_EQ(RectArgs(*dc), (std::vector<std::vector<int>>{{86, 86, 116, 116}}));
        const auto lines = RectArgs(*dc, "LineTo");
        ASSERT_EQ(lines.size(), 2u);
        // The point is in scrolled coordinates, so the lines must end at the scroll origin plus
        // the client size. With the client size alone they would fall short of the edge on a
        // scrolled view.
        EXPECT_EQ(lines[0], (std::vector<int>{scroll.x + client.Width(), 101}));
        EXPECT_EQ(lines[1], (std::vector<int>{101, scroll.y + client.Height()}));
        for (const GdiCall& c : dc->GetCalls())
            if (c.name == "LineTo" || c.name == "Rectangle") {
                EXPECT_EQ(c.rop2, R2_XORPEN);
            }
    }
    {
        // The cross-hair mark flag adds a small plus at p + (1, 1) + (6, 6).
        view->m_bCrosshairPlus = 1;
        auto dc = draw(1);
        // Lowered at once, or the plus would add two lines to the shapes drawn further down and
        // upset their counts.
        view->m_bCrosshairPlus = 0;
        const auto moves = RectArgs(*dc, "MoveTo");
        const auto lines = RectArgs(*dc, "LineTo");
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(moves[2], (std::vector<int>{103, 107}));
        EXPECT_EQ(lines[2], (std::vector<int>{112, 107}));
        EXPECT_EQ(moves[3], (std::vector<int>{107, 103}));
        EXPECT_EQ(lines[3], (std::vector<int>{107, 112}));
    }
    {
        // Shape 4: the pick box with ticks of 20, a rectangle before Windows 11 ...
        auto dc = draw(4);
        // The box is centred on p itself, not on p + (1, 1): 95 to 106 with the right edge left
        // out is 95 to 105, five pixels either way. The ticks go 20 further out, to 100 - 5 - 20 =
        // 75 and 100 + 5 + 20 = 125.
        EXPECT_EQ(RectArgs(*dc), (std::vector<std::vector<int>>{{95, 95, 106, 106}}));
        const auto lines = RectArgs(*dc, "LineTo");
        EXPECT_EQ(lines, (std::vector<std::vector<int>>{{100, 75}, {100, 125}, {75, 100}, {125, 100}}));
        // ... a closed polyline on it.
        host.versionClass = 6;
        auto win11 = draw(4);
        EXPECT_TRUE(RectArgs(*win11).empty());
        const auto polylines = win11->GetCalls("Polyline");
        ASSERT_EQ(polylines.size(), 1u);
        ASSERT_EQ(polylines[0].points.size(), 5u);
        EXPECT_EQ(polylines[0].points[0].x, 95);
        // A polyline draws through its corner points, while a rectangle stops one short of its
        // right edge. The corner is therefore 105 here against 106 above, and both boxes cover the
        // same pixels. The fifth point repeats the first to close the outline.
        EXPECT_EQ(polylines[0].points[2].x, 105);
        EXPECT_EQ(polylines[0].points[4].y, polylines[0].points[0].y);
    }
    {
        // Shape 3: the filled plus of 12 points.
        auto dc = draw(3);
        const auto polygons = dc->GetCalls("Polygon");
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0].points.size(), 12u);
        EXPECT_EQ(polygons[0].polyFillMode, WINDING);
    }
    {
        // Shape 5 turned a quarter: the first arm runs upright.
        TheCommandViewState().cursorRotation = 1.5707963267948966;
        auto dc = draw(5);
        const auto moves = RectArgs(*dc, "MoveTo");
        const auto lines = RectArgs(*dc, "LineTo");
        ASSERT_EQ(lines.size(), 2u);
        // Both ends keep the x of the point, give or take one pixel of rounding, while y spans
        // more than two client widths. The arm is that long so that it passes the window's edges
        // at whatever angle it is turned.
        EXPECT_NEAR(moves[0][0], 100, 1);
        EXPECT_NEAR(lines[0][0], 100, 1);
        EXPECT_GT(std::abs(lines[0][1] - moves[0][1]), 2 * client.Width());
    }
    // A shape number without a drawing of its own gives no lines.
    EXPECT_TRUE(draw(9)->GetCalls("LineTo").empty());
}

// ---- the cursor tip ----

TEST_F(ViewFeedback, TipSitsBesideTheCursorAndFlipsAtTheEdges)
{
    CRect client;
    view->GetClientRect(&client);
    const CPoint scroll = view->GetScrollOrigin();
    PointerAt(CPoint(100, 100));
    view->ShowCursorTip(L"Pick a point", 0, FALSE);
    ASSERT_EQ(view->m_bTipShown, 1);
    // The tip stands 15 to the right of the cursor and 5 below it. m_ptTip is kept in scrolled
    // coordinates, hence the scroll on top of 100 + 15 and 100 + 5.
    EXPECT_EQ(view->m_ptTip, CPoint(115 + scroll.x, 105 + scroll.y));
    const CSize size = view->m_sizeTip;
    EXPECT_GT(size.cx, 10);
    EXPECT_GT(size.cy, 4);
    view->EraseCursorTip(nullptr);
    EXPECT_EQ(view->m_bTipShown, 0);

    const CPoint corner(client.right - 5, client.bottom - 5);
    PointerAt(corner);
    view->ShowCursorTip(L"Pick a point", 0, FALSE);
    // Near the corner the tip changes sides on both axes and keeps the same gaps: its right edge
    // is 15 left of the cursor and its bottom edge 5 above. The size measured at the first showing
    // can be used, because the text is the same.
    EXPECT_EQ(view->m_ptTip, CPoint(corner.x - size.cx - 15 + scroll.x, corner.y - size.cy - 5 + scroll.y));
    view->EraseCursorTip(nullptr);

    // A paint over the tip covers it; nothing stale is put back afterwards.
    view->ShowCursorTip(L"Pick a point", 0, FALSE);
    ASSERT_EQ(view->m_bTipShown, 1);
    // UpdateWindow paints at once, so the tip's saved background is out of date by the next line.
    // Were the tip still marked as shown, a later erase would put those old pixels over the fresh
    // page.
    view->Invalidate(FALSE);
    view->UpdateWindow();
    EXPECT_EQ(view->m_bTipShown, 0);

    // Nothing for an empty text, nothing while tips are suppressed.
    view->ShowCursorTip(L"", 0, FALSE);
    EXPECT_EQ(view->m_bTipShown, 0);
    TheTrackingState().tipsSuppressed = TRUE;
    view->ShowCursorTip(L"Hidden", 0, FALSE);
    EXPECT_EQ(view->m_bTipShown, 0);
}

TEST_F(ViewFeedback, TipColoursAndSaveUnderRestoreThePage)
{
    PointerAt(CPoint(200, 200));
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    struct Case {
        int kind;
        COLORREF fill;
    };
    for (const Case c : {Case{1, RGB(255, 128, 255)}, Case{2, RGB(128, 255, 255)}, Case{0, RGB(255, 255, 192)}}) {
        // The cursor is at (200, 200), so the tip begins at (215, 205); two pixels further in lies
        // on the fill. The scroll is added because OnPrepareDC has set this DC to scrolled
        // coordinates.
        const CPoint inside(215 + 2 + view->GetScrollOrigin().x, 205 + view->GetScrollOrigin().y + 2);
        // Read afresh for each kind, after the tip before it was erased, so the last check
        // compares with the page as it stood just before this tip.
        const COLORREF before = dc.GetPixel(inside);
        view->ShowCursorTip(L"W", c.kind, FALSE);
        EXPECT_EQ(dc.GetPixel(inside), c.fill) << c.kind;
        view->EraseCursorTip(nullptr);
        EXPECT_EQ(dc.GetPixel(inside), before) << c.kind;
    }
}

TEST_F(ViewFeedback, StickyPromptHoldsAgainstStatusTextFor800Ms)
{
    PointerAt(CPoint(200, 200));
    view->ShowCursorTip(L"Prompt", 1, TRUE);
    EXPECT_EQ(view->m_bStickyTip, 1);
    EXPECT_EQ(view->m_dwStickyTipStart, now);
    EXPECT_EQ(view->m_nTipCountdown, 0);
    const CSize promptSize = view->m_sizeTip;
    view->EraseCursorTip(nullptr);

    // At exactly 800 ms the prompt still holds: the call with the longer status text shows the
    // prompt again, as the unchanged size tells.
    now += 800;
    view->ShowCursorTip(L"A much longer status text", 0, FALSE);
    EXPECT_EQ(view->m_sizeTip, promptSize);
    EXPECT_EQ(view->m_bStickyTip, 1);
    view->EraseCursorTip(nullptr);

    // At 801 ms the status text wins. This also shows that the showing at 800 ms did not start the
    // hold again; the time still counts from the first one.
    now += 1;
    view->ShowCursorTip(L"A much longer status text", 0, FALSE);
    EXPECT_GT(view->m_sizeTip.cx, promptSize.cx);
    EXPECT_EQ(view->m_bStickyTip, 0);
    view->EraseCursorTip(nullptr);

    // A prompt longer than the buffer keeps its first 255 characters.
    view->ShowCursorTip(CString(L'x', 300).GetString(), 2, TRUE);
    EXPECT_EQ(TheTrackingState().stickyText.GetLength(), 255);
    view->EraseCursorTip(nullptr);
}

TEST_F(ViewFeedback, ClickGuardSwallowsOnlyClicksWithin200Ms)
{
    struct Case {
        DWORD after;
        BOOL guarded;
    };
    // The limit itself is outside: 199 ms is guarded, 200 ms is not. The second question is asked
    // at the same `now`, so in the cases 0 and 199 its FALSE can only come from the guard having
    // been lowered by the first. That is why every case arms it anew.
    for (const Case c : {Case{0, TRUE}, Case{199, TRUE}, Case{200, FALSE}, Case{250, FALSE}}) {
        TheViewState().clickGuardArmed = TRUE;
        TheViewState().clickGuardTick = now;
        now += c.after;
        EXPECT_EQ(view->IsActivationClick(), c.guarded) << c.after;
        // Once asked, the guard is down.
        EXPECT_FALSE(view->IsActivationClick());
    }
}

// ---- the tracking of a pointer move ----

TEST_F(ViewFeedback, CircuitGridSnapUnlessShiftOrTooFar)
{
    MakeCircuitPage();
    TheCommandViewState().crossHairShape = 1;
    CDoublePoint node;
    const CPoint near = ClientOf(CDoublePoint(1000, 1500));
    // The node is asked of the view's own search, so the checks below compare TrackMouse with that
    // search and not with a position worked out by hand.
    ASSERT_TRUE(view->FindCircuitGridPoint(near, node, nullptr));
    const CPoint nodeClient = ClientOf(node);

    struct Case {
        bool shift;
        CPoint at;
        bool snapped;
    };
    const CPoint farLeft = ClientOf(CDoublePoint(-400, 1500));
    // The order matters: the near point is repeated at the end, after two moves without a snap, to
    // show that a lost snap is gained again and that the mark's shape changes from 1 back to 3.
    for (const Case c : {Case{false, near, true}, Case{true, near, false}, Case{false, farLeft, false},
                         Case{false, near, true}}) {
        shift = c.shift;
        // TrackMouse takes the point by reference and moves it onto the node, so each case works
        // on a copy and the result is read from it.
        CPoint p = c.at;
        view->TrackMouse(p);
        EXPECT_EQ(view->m_bOnLineNumber != 0, c.snapped) << c.shift << " " << c.at.x;
        if (c.snapped) {
            EXPECT_EQ(p, nodeClient);
            EXPECT_EQ(view->m_lineNumberPoint.x, node.x);
            EXPECT_EQ(view->m_lineNumberPoint.y, node.y);
            // The mark is the filled plus while snapped.
            EXPECT_EQ(TheCommandViewState().crossHairShape, 3);
        } else {
            EXPECT_EQ(p, c.at);
            // The shape chosen before the snap, 1, has to come back when the snap is lost.
            // Starting with 3 would hide a missing restore.
            EXPECT_EQ(TheCommandViewState().crossHairShape, 1);
        }
        EXPECT_EQ(view->m_bCursorMarkShown, 1);
        EXPECT_EQ(view->m_ptCursorMark, view->ClientToScrolled(p));
    }
}

TEST_F(ViewFeedback, SnapGainedSoonAfterASymbolNumberPlacementStepsTheLineCursor)
{
    MakeCircuitPage();
    const CPoint away = ClientOf(CDoublePoint(-400, 1500));
    const CPoint near = ClientOf(CDoublePoint(1000, 1500));
    for (DWORD after : {99u, 100u}) {
        CPoint p = away;
        // The step belongs to gaining the snap, not to having it, so every round first moves to
        // where there is none. The commands are cleared after that, and only those of the second
        // move count.
        view->TrackMouse(p);
        ASSERT_EQ(view->m_bOnLineNumber, 0);
        view->commands.clear();
        TheTrackingState().symbolNumberPlaced = TRUE;
        // The clock stays and the placement is dated back: 99 ms ago sends command 33532, 100 ms
        // ago does not. The command is posted, so it arrives only once the pending messages are
        // pumped.
        TheTrackingState().symbolNumberPlacedTick = now - after;
        p = near;
        view->TrackMouse(p);
        ASSERT_EQ(view->m_bOnLineNumber, 1);
        KvPumpPendingMessages();
        EXPECT_EQ(view->Got(33532), after < 100) << after;
    }
}

TEST_F(ViewFeedback, HotPointHoldsThePointerWithinTheLockRadius)
{
    CPDFuncManager::RegisterInterruptTool(kHoverType,
                                          [](int, INT_PTR, INT_PTR, INT_PTR) -> CPDFunc* { return new CHoverProbe; });
    CPDFuncManager::StartInterruptTool(view, page, kHoverType);
    const CPoint hot = Hover().hot;
    struct Case {
        int useArrow;
        int inside;
        int outside;
    };
    // With the arrow in use the lock holds at 3 pixels and opens at 4; without it, it holds at 14
    // and opens at 15. The probe answers only up to 2 pixels, so at 3 and 14 it is the view's own
    // lock that keeps the pointer.
    for (const Case c : {Case{1, 3, 4}, Case{0, 14, 15}}) {
        TheProgramSettings().dataSelect.useArrow = c.useArrow;
        CPoint p(hot.x + 1, hot.y);
        view->TrackMouse(p);
        ASSERT_EQ(view->m_bHotPointLock, 1);
        EXPECT_EQ(p, hot);
        EXPECT_EQ(view->m_ptHotPoint, hot);
        p = CPoint(hot.x + c.inside, hot.y);
        view->TrackMouse(p);
        EXPECT_EQ(p, hot) << c.useArrow;
        EXPECT_EQ(view->m_bHotPointLock, 1);
        p = CPoint(hot.x + c.outside, hot.y);
        view->TrackMouse(p);
        EXPECT_EQ(p, CPoint(hot.x + c.outside, hot.y)) << c.useArrow;
        EXPECT_EQ(view->m_bHotPointLock, 0);
    }
    // A circuit snap takes over from the hover: it is not asked.
    MakeCircuitPage();
    // The count is taken after the grid is set up; if it is unchanged after a move beside the hot
    // point, the tool was not asked.
    const int hovers = Hover().hovers;
    CPoint p(hot.x + 1, hot.y);
    view->TrackMouse(p);
    EXPECT_EQ(Hover().hovers, hovers);
    CPDFuncManager::EndInterruptTool();
    CPDFuncManager::RegisterInterruptTool(kHoverType, nullptr);
}

TEST_F(ViewFeedback, SnapPreviewFollowsThePointerAndTheStatusTipComesAfterAPause)
{
    CPDFuncManager::RegisterInterruptTool(kHoverType,
                                          [](int, INT_PTR, INT_PTR, INT_PTR) -> CPDFunc* { return new CHoverProbe; });
    CPDFuncManager::StartInterruptTool(view, page, kHoverType);
    TheProgramSettings().config.adjustPreview = 1;
    TheProgramSettings().detect = CProgramSettings::Detect();
    // Crossing, on-line, grid and fit finds are switched off, so that they cannot compete with the
    // corner the test aims at.
    TheProgramSettings().detect.cross = 0;
    TheProgramSettings().detect.online = 0;
    TheProgramSettings().detect.grid = 0;
    TheProgramSettings().detect.fit = 0;
    Hover().status = L"Pick a point";
    view->m_nTipCountdown = 1;
    const CDoublePoint corner(2000, 100);
    // Close to the corner but not on it, so the snap has some way to pull.
    CPoint p = ClientOf(corner) + CPoint(2, -1);
    PointerAt(p);
    // What the view's snap finds there is what the preview shows.
    CDoublePoint expected;
    CObList owners;
    int kind = 0;
    {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        const CDoublePoint world = view->DeviceToWorld(view->ClientToScrolled(p));
        expected = world;
        kind = view->SnapAtPoint(&dc, p, world, expected, &owners);
    }
    // Without a find here the comparisons below would hold for a preview that does nothing, so the
    // test stops.
    ASSERT_NE(kind, 0);
    view->TrackMouse(p);
    EXPECT_EQ(view->m_nHoverResult, kind);
    EXPECT_EQ(view->m_bSnapPreviewShown, 1);
    EXPECT_EQ(view->m_snapPreviewPoint.x, expected.x);
    EXPECT_EQ(view->m_snapPreviewPoint.y, expected.y);
    EXPECT_EQ(view->m_snapPreviewEntities.GetCount(), owners.GetCount());
    // The first move only counts down; the next shows the status text.
    EXPECT_EQ(view->m_bTipShown, 0);
    EXPECT_EQ(view->m_nTipCountdown, 0);
    p = ClientOf(corner) + CPoint(1, 1);
    view->TrackMouse(p);
    EXPECT_EQ(view->m_bTipShown, 1);

    // Away from everything: the mark goes with its entities.
    p = ClientOf(CDoublePoint(1000, 600));
    view->TrackMouse(p);
    EXPECT_EQ(view->m_nHoverResult, 0);
    EXPECT_EQ(view->m_bSnapPreviewShown, 0);
    EXPECT_TRUE(view->m_snapPreviewEntities.IsEmpty());

    // Off, or with a button held, there is no preview.
    struct Case {
        int adjust;
        SHORT button;
    };
    for (const Case c : {Case{0, 0}, Case{1, -128}}) {
        TheProgramSettings().config.adjustPreview = c.adjust;
        // The case is captured by value, because the source stays installed after this round of
        // the loop has ended.
        TheFeedbackSources().asyncKeyState = [c](int key) -> SHORT { return key == VK_LBUTTON ? c.button : 0; };
        p = ClientOf(corner) + CPoint(2, 2);
        view->TrackMouse(p);
        EXPECT_EQ(view->m_nHoverResult, 0) << c.adjust;
        EXPECT_EQ(view->m_bSnapPreviewShown, 0) << c.adjust;
    }
    view->EraseCursorTip(nullptr);
    CPDFuncManager::EndInterruptTool();
    CPDFuncManager::RegisterInterruptTool(kHoverType, nullptr);
}

TEST_F(ViewFeedback, AreaFrameXorsWithoutRedOverTheBackground)
{
    const COLORREF background = static_cast<COLORREF>(TheProgramSettings().color.background);
    view->m_areaFrame = CDoubleRect(500, 500, 1500, 2000);
    const CPoint edge = ClientOf(CDoublePoint(1000, 500));
    CClientDC dc(view);
    // The pixel lies halfway along the frame's side at y = 500, away from the corners, where two
    // sides meet and would XOR twice.
    const COLORREF before = dc.GetPixel(edge);
    view->m_areaFrameShown = 0;
    view->DrawAreaFrame();
    EXPECT_EQ(dc.GetPixel(edge), before);
    view->m_areaFrameShown = 1;
    view->DrawAreaFrame();
    // A COLORREF holds red in its lowest byte, so the mask 0xFFFF00 keeps blue and green. On a
    // white background, for example, 0xFFFFFF ^ 0xFFFF00 = 0x0000FF, and the frame shows red. A
    // second drawing gives the old pixel back.
    EXPECT_EQ(dc.GetPixel(edge), before ^ (background & 0xFFFF00u));
    view->DrawAreaFrame();
    EXPECT_EQ(dc.GetPixel(edge), before);
}

TEST_F(ViewFeedback, MovesAreIgnoredWhileAZoomRepaintIsPending)
{
    CPoint p(150, 150);
    view->TrackMouse(p);
    ASSERT_EQ(view->m_ptCursorMark, view->ClientToScrolled(CPoint(150, 150)));
    view->m_bSkipNextMove = 1;
    p = CPoint(300, 200);
    view->TrackMouse(p);
    // The mark still stands at the earlier point: an ignored move neither draws nor remembers its
    // position.
    EXPECT_EQ(view->m_ptCursorMark, view->ClientToScrolled(CPoint(150, 150)));
    view->m_bSkipNextMove = 0;
    // With a system cursor the mark goes.
    TheFeedbackSources().cursor = [] { return ::LoadCursor(nullptr, IDC_ARROW); };
    view->TrackMouse(p);
    EXPECT_EQ(view->m_bCursorMarkShown, 0);
}

// ---- the messages commands show their work with ----

LRESULT Send(CWnd* w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return w->SendMessage(message, wParam, lParam);
}

TEST_F(ViewFeedback, RubberBandMessages)
{
    CDoublePoint start(500, 600);
    // Refused modes leave the band in place.
    ASSERT_EQ(Send(view, VM_BAND_CREATE, 1, reinterpret_cast<LPARAM>(&start)), 1);
    CRubberBand* band = CPDFuncManager::GetRubberBand();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->m_nMode, 1);
    EXPECT_EQ(band->m_ptClient[0], ClientOf(start));
    for (int mode : {5, 46, 64, 68, 70, -1})
        EXPECT_EQ(Send(view, VM_BAND_CREATE, static_cast<WPARAM>(mode), reinterpret_cast<LPARAM>(&start)), 0) << mode;
    // The same pointer as before: a refused mode must be turned down before the old band is
    // dropped.
    EXPECT_EQ(CPDFuncManager::GetRubberBand(), band);

    // Redraw tracks the moving point; erase hides band, tip and cursor mark.
    EXPECT_EQ(Send(view, VM_BAND_REDRAW), 1);
    EXPECT_TRUE(band->m_bVisible);
    CPoint p(120, 130);
    view->TrackMouse(p);
    PointerAt(CPoint(200, 200));
    view->ShowCursorTip(L"Tip", 0, FALSE);
    ASSERT_EQ(view->m_bCursorMarkShown, 1);
    EXPECT_EQ(Send(view, VM_BAND_ERASE), 1);
    EXPECT_FALSE(band->m_bVisible);
    EXPECT_EQ(view->m_bTipShown, 0);
    EXPECT_EQ(view->m_bCursorMarkShown, 0);

    // Dropping with the erase flag erases first; without it the mark stays.
    for (WPARAM erase : {0, 1}) {
        Send(view, VM_BAND_CREATE, 1, reinterpret_cast<LPARAM>(&start));
        // The mark is declared gone so that the next move has to draw it anew; the check after the
        // drop then speaks of a mark from this round.
        view->m_bCursorMarkShown = 0;
        CPoint q(140 + static_cast<int>(erase), 150);
        view->TrackMouse(q);
        ASSERT_EQ(view->m_bCursorMarkShown, 1);
        EXPECT_EQ(Send(view, VM_BAND_DROP, erase), 1);
        EXPECT_EQ(CPDFuncManager::GetRubberBand(), nullptr);
        EXPECT_EQ(view->m_bCursorMarkShown, erase == 0 ? 1 : 0);
    }
    EXPECT_EQ(Send(view, VM_BAND_DROP, 1), 0);
    EXPECT_EQ(Send(view, VM_BAND_REDRAW), 0);

    // The drag band takes ten times the current scale and the symbol angle.
    CEntity::SetCurrentScale(0.5);
    CEntity::SetCurrentSymAngle(90.0);
    CObList entities;
    CDoublePoint base(100, 100);
    // Mode 46, refused by the create message above, is what this message makes. The band keeps the
    // address of the caller's list and not a copy, so it has to be dropped while `entities` still
    // lives.
    EXPECT_EQ(Send(view, VM_BAND_MOVED, reinterpret_cast<WPARAM>(&entities), reinterpret_cast<LPARAM>(&base)), 1);
    band = CPDFuncManager::GetRubberBand();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->m_nMode, 46);
    EXPECT_DOUBLE_EQ(band->m_dScale, 10.0 * CEntity::GetCurrentScale());
    EXPECT_DOUBLE_EQ(band->m_dRotation, CEntity::GetCurrentSymAngle());
    EXPECT_EQ(band->m_pEntities, &entities);
    Send(view, VM_BAND_DROP, 0);
    // Scale and angle are static values of CEntity which the fixture does not save, so they are
    // set back by hand.
    CEntity::SetCurrentScale(1.0);
    CEntity::SetCurrentSymAngle(0.0);
}

TEST_F(ViewFeedback, FlashesSleepTheirTimeAndPromptsStaySticky)
{
    CEntity* line = view->m_pPage->m_pList->GetAt(view->m_pPage->m_pList->FindIndex(1));
    EXPECT_EQ(Send(view, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(line), 0), 1);
    EXPECT_EQ(Send(view, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(line), 250), 1);
    CObList list;
    list.AddTail(line);
    EXPECT_EQ(Send(view, VM_FLASH_ENTITY_LIST, reinterpret_cast<WPARAM>(&list), 0), 1);
    EXPECT_EQ(Send(view, VM_FLASH_ENTITY, 0, 40), 1);
    // A time of 0 means 100 ms, for one entity and for a list alike. The message without an entity
    // answers 1 but does not sleep, so four messages leave three entries.
    EXPECT_EQ(sleeps, (std::vector<DWORD>{100, 250, 100}));

    // During the flash the line shows in another colour along its whole run.
    const CPoint middle = ClientOf(CDoublePoint(1050, 100));
    CClientDC dc(view);
    const COLORREF own = dc.GetPixel(middle);
    COLORREF during = own;
    // The colour is read inside the sleep, the one moment the flash is on the screen; by the time
    // the message returns, the line has its own colour again.
    TheFeedbackSources().sleep = [&](DWORD) { during = dc.GetPixel(middle); };
    Send(view, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(line), 0);
    EXPECT_NE(during, own);
    EXPECT_EQ(dc.GetPixel(middle), own);
    // A listed line that does not know its start is drawn from the entity
    // before it on the page, not from the one before it in the list.
    auto* asLine = static_cast<CLine*>(line);
    CEntity* start = asLine->m_pStart;
    asLine->m_pStart = nullptr;
    during = own;
    Send(view, VM_FLASH_ENTITY_LIST, reinterpret_cast<WPARAM>(&list), 0);
    // Put back before anything is checked, so that the page is whole again whatever the checks
    // find.
    asLine->m_pStart = start;
    EXPECT_NE(during, own);
    EXPECT_EQ(dc.GetPixel(middle), own);

    PointerAt(CPoint(300, 300));
    // A null text is answered with 1 like any other, but leaves no sticky tip behind.
    EXPECT_EQ(Send(view, VM_WARNING_TEXT, 0, 0), 1);
    EXPECT_EQ(view->m_bStickyTip, 0);
    const wchar_t* text = L"Pick the second point";
    EXPECT_EQ(Send(view, VM_INFO_TEXT, reinterpret_cast<WPARAM>(text), 1), 1);
    EXPECT_EQ(view->m_bStickyTip, 1);
    EXPECT_EQ(TheTrackingState().stickyText, CString(text));
    EXPECT_EQ(TheTrackingState().stickyColourKind, 2);
    EXPECT_EQ(view->m_bTipShown, 1);
    view->EraseCursorTip(nullptr);
}

TEST_F(ViewFeedback, PointMarkerDrawsRedDiagonalsOrOnlyInvalidates)
{
    CDoublePoint at(1000, 1200);
    const CPoint c = ClientOf(at);
    CClientDC dc(view);
    const COLORREF before = dc.GetPixel(c.x + 2, c.y + 2);
    // With lParam 1 the area is only marked for painting, so the pixel cannot have changed yet.
    // With 0 the marker is drawn at once; (2, 2) from the centre lies on one of its diagonals.
    EXPECT_EQ(Send(view, VM_POINT_MARKER, reinterpret_cast<WPARAM>(&at), 1), 0);
    EXPECT_EQ(dc.GetPixel(c.x + 2, c.y + 2), before);
    EXPECT_EQ(Send(view, VM_POINT_MARKER, reinterpret_cast<WPARAM>(&at), 0), 0);
    EXPECT_EQ(dc.GetPixel(c.x + 2, c.y + 2), RGB(255, 0, 0));
    CObList points;
    CSymConnect point(at);
    points.AddTail(&point);
    // A null entry in the list has to be passed over; the real point before it must still be
    // invalidated, or the repaint below would leave its red pixel standing.
    points.AddTail(static_cast<CObject*>(nullptr));
    EXPECT_EQ(Send(view, VM_INVALIDATE_CROSS_LINES, reinterpret_cast<WPARAM>(&points)), 0);
    view->UpdateWindow();
    EXPECT_EQ(dc.GetPixel(c.x + 2, c.y + 2), before);
}

TEST_F(ViewFeedback, ZoomAtAPointFollowsTheWheelRatio)
{
    view->UpdateWindow();
    const double paperW = view->m_paperWidth;
    auto width = [&] { return view->m_wofp.right - view->m_wofp.left; };
    CDoublePoint centre(1000, 1400);
    struct Case {
        int ratio;
        double in;
        double out;
    };
    TheProgramSettings().disp.drawingMinimum = 0;
    // Ratio 5 doubles or halves the window, 1 changes it by 1.2 and 0 leaves it alone. 42 is out
    // of range and behaves like 5. Zooming in answers 1 and zooming out 0, so the answer does not
    // tell whether the zoom was done.
    for (const Case c : {Case{5, 0.5, 2.0}, Case{0, 1.0, 1.0}, Case{1, 1.0 / 1.2, 1.2}, Case{42, 0.5, 2.0}}) {
        TheProgramSettings().mouse.wheelZoomRatio = c.ratio;
        const double w0 = width();
        EXPECT_EQ(Send(view, VM_ZOOM_POINT, reinterpret_cast<WPARAM>(&centre), 0), 1) << c.ratio;
        EXPECT_NEAR(width(), w0 * c.in, 1e-6 * w0) << c.ratio;
        const double w1 = width();
        EXPECT_EQ(Send(view, VM_ZOOM_OUT_AT_POINT, reinterpret_cast<WPARAM>(&centre), 0), 0) << c.ratio;
        EXPECT_NEAR(width(), w1 * c.out, 1e-6 * w1) << c.ratio;
    }
    // Four cases with two zooms each: the zoom is synchronised even for ratio 0, where the width
    // stays the same.
    EXPECT_GE(host.zoomSyncs, 8);

    // Within the page: zooming out stops at the page, then refuses.
    TheProgramSettings().disp.drawingMinimum = 1;
    TheProgramSettings().mouse.wheelZoomRatio = 10;
    for (int i = 0; i < 4; ++i)
        Send(view, VM_ZOOM_OUT_AT_POINT, reinterpret_cast<WPARAM>(&centre), 0);
    EXPECT_NEAR(width(), paperW, 1e-6 * paperW);
    const int syncs = host.zoomSyncs;
    EXPECT_EQ(Send(view, VM_ZOOM_OUT_AT_POINT, reinterpret_cast<WPARAM>(&centre), 0), 0);
    // The answer is 0 for a refused zoom out as well as for one that was done, so the unchanged
    // sync count is what shows the refusal.
    EXPECT_EQ(host.zoomSyncs, syncs);

    // Beyond 60000 units of half width nothing changes.
    TheProgramSettings().disp.drawingMinimum = 0;
    // The ratio is still 10 from the block above. The window is widened by hand just far enough
    // that the next zoom out would pass the limit.
    view->m_wofp.right = view->m_wofp.left + 40001.0;
    EXPECT_EQ(Send(view, VM_ZOOM_OUT_AT_POINT, reinterpret_cast<WPARAM>(&centre), 0), 0);
    EXPECT_EQ(host.zoomSyncs, syncs);

    // A refused zoom leaves the window as it was and still answers 1.
    view->m_wofp.right = view->m_wofp.left + 0.15;
    view->m_wofp.top = view->m_wofp.bottom + 0.12;
    TheProgramSettings().mouse.wheelZoomRatio = 5;
    const double tinyWidth = width();
    EXPECT_EQ(Send(view, VM_ZOOM_POINT, reinterpret_cast<WPARAM>(&centre), 0), 1);
    EXPECT_DOUBLE_EQ(width(), tinyWidth);
    const CDoublePoint a(100, 100), b(100.02, 100.02);
    EXPECT_EQ(Send(view, VM_ZOOM_RECT, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b)), 1);
    EXPECT_DOUBLE_EQ(width(), tinyWidth);
    const CDoublePoint d(500, 500);
    EXPECT_EQ(Send(view, VM_ZOOM_RECT, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&d)), 1);
    EXPECT_GT(width(), 100.0 * tinyWidth);

    // lParam asks for Zoom out as a command.
    view->commands.clear();
    EXPECT_EQ(Send(view, VM_ZOOM_POINT, reinterpret_cast<WPARAM>(&centre), 1), 1);
    KvPumpPendingMessages();
    EXPECT_TRUE(view->Got(33770));
}

TEST_F(ViewFeedback, TextInputBoxSitsAtThePointAndReadsBack)
{
    CComboBoxAc box;
    // Created without WS_VISIBLE, so the later check on visibility shows that the message itself
    // brought the box up.
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 120, 24), h.frame, 4711));
    host.box = &box;
    CDoublePoint at(1000, 1500);
    EXPECT_EQ(Send(view, VM_SHOW_TEXT_INPUT, reinterpret_cast<WPARAM>(&at)), 1);
    CRect r;
    box.GetWindowRect(&r);
    POINT p = ClientOf(at);
    view->ClientToScreen(&p);
    // The box hangs up and to the left of the point: its lower right corner is 10 pixels beyond it
    // on both axes, and its width stays as created.
    EXPECT_EQ(r.right, p.x + 10);
    EXPECT_EQ(r.bottom, p.y + 10);
    EXPECT_EQ(r.Width(), 120);
    EXPECT_TRUE(box.IsWindowVisible());

    box.SetWindowText(L"K1-A");
    // The count includes the closing null, so a buffer of 4 takes three characters of K1-A.
    wchar_t buffer[4] = {};
    EXPECT_EQ(Send(view, VM_READ_TEXT_INPUT, reinterpret_cast<WPARAM>(buffer), 4), 1);
    EXPECT_STREQ(buffer, L"K1-");
    EXPECT_EQ(Send(view, VM_READ_TEXT_INPUT, 0, 4), 0);
    EXPECT_EQ(Send(view, VM_GET_TEXT_INPUT), reinterpret_cast<LRESULT>(&box));
    // The hide command puts it away; a second one finds nothing to do.
    view->SendMessage(WM_COMMAND, 32819, 0);
    EXPECT_FALSE(box.IsWindowVisible());
    view->SendMessage(WM_COMMAND, 32819, 0);
    EXPECT_FALSE(box.IsWindowVisible());
    // The box is a local and ends with the test body, while the host lives on until TearDown, so
    // the host must not keep its address.
    host.box = nullptr;
}

TEST(ViewFeedbackTables, GroupIdsMapToPopupIndices)
{
    // The ids are in no order and the indices have a gap, 10 being followed by 12, so the index
    // cannot be worked out from the id. 32801 and 0 both give 0.
    const struct {
        UINT id;
        int index;
    } cases[] = {{32799, 1}, {32829, 2},  {32800, 3},  {32815, 4},  {32816, 5}, {32885, 6}, {33084, 7},
                 {33115, 8}, {33351, 9},  {33128, 10}, {33055, 12}, {32801, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KvCommandGroupPopupIndex(c.id), c.index) << c.id;
    EXPECT_DOUBLE_EQ(KvWheelZoomFactor(1), 1.2);
    EXPECT_DOUBLE_EQ(KvWheelZoomFactor(0), 1.0);
    // Ratios outside the range, on either side, fall back to doubling.
    EXPECT_DOUBLE_EQ(KvWheelZoomFactor(11), 2.0);
    EXPECT_DOUBLE_EQ(KvWheelZoomFactor(-1), 2.0);
}

TEST_F(ViewFeedback, GroupPopupWithoutAButtonShowsNothing)
{
    // Lowered first, so that a raised guard at the end could only come from these two messages.
    // Where no popup was shown there is no closing click to swallow.
    TheViewState().clickGuardArmed = FALSE;
    EXPECT_EQ(Send(view, VM_COMMAND_GROUP_MENU, 32799), 0);
    EXPECT_EQ(Send(view, VM_CIRCUIT_GROUP_MENU, 33055), 0);
    EXPECT_FALSE(TheViewState().clickGuardArmed);
}

// The cross-hair and a tip as they look: the cross runs through the pointer to
// the window's edges and the tip shows ink inside its box. KV_FEEDBACK_SHOT
// names a picture file (a PPM) for a person to look at as well.
TEST_F(ViewFeedback, PictureOfCrosshairAndTip)
{
    TheCommandViewState().crossHairShape = 2;
    view->m_bCrosshairPlus = 1;
    PointerAt(CPoint(300, 250));
    CPoint p(300, 250);
    view->TrackMouse(p);
    view->ShowCursorTip(L"Pick the first corner", 1, TRUE);
    ASSERT_EQ(view->m_bTipShown, 1);
    CRect client;
    view->GetClientRect(&client);
    CClientDC dc(view);
    // All pixels are read once, row by row from the top, with x, y found at y * width + x. The
    // checks and the picture file then use the same snapshot.
    std::vector<COLORREF> pixels(static_cast<size_t>(client.Width()) * static_cast<size_t>(client.Height()));
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            pixels[static_cast<size_t>(y) * client.Width() + x] = dc.GetPixel(x, y);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * client.Width() + x]; };
    // The background is what the far corner shows, away from cross and tip.
    const COLORREF background = at(client.Width() - 2, client.Height() - 2);
    // The cross through p + (1, 1) reaches both edges of the window.
    EXPECT_NE(at(client.Width() - 3, 251), background);
    EXPECT_NE(at(301, client.Height() - 3), background);
    // The tip's box holds its text: more than two colours' worth of ink.
    const CPoint scroll = view->GetScrollOrigin();
    // This DC was not prepared for scrolling and reads client pixels, so the scroll is taken off
    // the tip's position. The loops also clip the box to the client area, as an index outside it
    // would leave the vector.
    const CRect tip(view->m_ptTip.x - scroll.x, view->m_ptTip.y - scroll.y,
                    view->m_ptTip.x - scroll.x + view->m_sizeTip.cx, view->m_ptTip.y - scroll.y + view->m_sizeTip.cy);
    int ink = 0;
    std::set<COLORREF> colours;
    for (int y = std::max(0, tip.top); y < std::min<int>(client.Height(), tip.bottom); ++y)
        for (int x = std::max(0, tip.left); x < std::min<int>(client.Width(), tip.right); ++x) {
            colours.insert(at(x, y));
            if (at(x, y) != background)
                ++ink;
        }
    EXPECT_GT(ink, 20);
    EXPECT_GE(colours.size(), 2u);
    // Without the variable the test ends here, passed, and writes nothing.
    const char* file = std::getenv("KV_FEEDBACK_SHOT");
    if (file == nullptr)
        return;
    // Opened as binary, because in text mode a pixel byte of value 10 would be written as two
    // bytes and shift the rest of the picture.
    FILE* out = std::fopen(file, "wb");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "P6\n%d %d\n255\n", client.Width(), client.Height());
    for (const COLORREF c : pixels) {
        const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

} // namespace
