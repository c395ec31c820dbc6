// The view's answers to the query messages: single values, the grid origin,
// the circuit predicates, the arrow-key moves of the held point, the coil
// texts and the segment queries' argument orders.

#include "view/tests/ViewChangeKit.h"

#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "document/MapIndex.h"
#include "document/Reference.h"
#include "platform/win/UserInput.h"
#include "view/ViewInputMessages.h"
#include "view/ViewQueryMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A circuit page: three columns, ten rows, the first row at y 2670 of A4.
CDataContainer* QueryCircuitPage(int number, int layout = 0)
{
    CDataContainer* page = MakeEmptyPage(number);
    CPageInfo& info = page->m_PageInfo;
    info.pageKind = 1;
    info.gridLayout = static_cast<WORD>(layout);
    // With these numbers the left columns stand at x 200, 300 and 400, and the right ones 1000
    // further on, at 1200, 1300 and 1400. Rows go down from y 2670 in steps of 200, so the tenth
    // is at 2670 - 9 * 200 = 870. The tests below rely on these positions.
    info.gridOriginX = 200;
    info.gridOriginY = 300;
    info.columnCount = 3;
    info.rowCount = 10;
    info.columnPitch = 100;
    info.rowPitch = 200;
    info.leftRows = 5;
    info.rightOffset = 1000;
    return page;
}

// An interrupt command that answers a chosen interrupt type.
int& QueryProbeInterruptType()
{
    // A static behind a reference, so a test can set the type before the manager creates the
    // probe.
    static int type = 0;
    return type;
}

class CQueryInterruptProbe : public CPDFunc {
public:
    // Read afresh at each call, so the answer follows the value last set by the test.
    int GetInterruptType() override { return QueryProbeInterruptType(); }
};

constexpr int kQueryProbeSlot = 23;

// SendMessage returns after the handler has finished, so the tests can pass addresses of local
// variables as arguments and read the results at once.
LRESULT QuerySend(CWnd* view, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return view->SendMessage(message, wParam, lParam);
}

} // namespace

TEST(ViewQueries, SingleValuesAndTheGridOriginByMode)
{
    ViewChangeHarness k;
    // Page number 4 and layout 2 differ from the document kind 1, so an answer taken from the
    // wrong field would show.
    CDataContainer* page = QueryCircuitPage(4, 2);
    CLentraxDoc* doc = k.NewDocument(1, {page}, 4);
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // The answer is the address of the view's own member, carried as an LRESULT, so the comparison
    // is by identity.
    EXPECT_EQ(QuerySend(view, VM_QUERY_WOFP), reinterpret_cast<LRESULT>(&view->m_wofp));
    EXPECT_EQ(QuerySend(view, VM_QUERY_PAGE), reinterpret_cast<LRESULT>(page));
    EXPECT_EQ(QuerySend(view, VM_QUERY_DOCUMENT), reinterpret_cast<LRESULT>(doc));
    EXPECT_EQ(QuerySend(view, VM_QUERY_PAGE_NUMBER), 4);
    EXPECT_EQ(QuerySend(view, VM_QUERY_CIRCUIT_LAYOUT), 2);
    EXPECT_EQ(QuerySend(view, VM_DOCUMENT_KIND), 1);
    view->m_bDblClk = 1;
    EXPECT_EQ(QuerySend(view, VM_QUERY_DOUBLE_CLICK), 1);

    struct Case {
        int mode;
        int grid;
        CDoublePoint origin;
    };
    view->m_dGridOriginOffset = 150;
    view->m_gridOrigin = CDoublePoint(333, 444);
    // Mode 0 gives the middle of the paper, mode 1 uses the offset 150 for both coordinates, and
    // mode 2 returns the stored point (333, 444). The grid is off in the mode 1 row to show that
    // the origin is filled in even then.
    const Case cases[] = {
        {0, 1, {1050, 1485}},  // the centre of A4 portrait
        {1, 0, {150, 150}},
        {2, 1, {333, 444}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        view->m_nGridOriginMode = c.mode;
        view->m_bGrid = c.grid;
        // Preset to a value that no case expects, so an origin left unwritten fails the
        // comparison.
        CDoublePoint origin(-1, -1);
        EXPECT_EQ(QuerySend(view, VM_QUERY_GRID_ORIGIN, reinterpret_cast<WPARAM>(&origin)), c.grid);
        EXPECT_EQ(origin, c.origin);
        EXPECT_EQ(QuerySend(view, VM_QUERY_GRID_SHOWN), c.grid);
        // Without a point the flag alone.
        EXPECT_EQ(QuerySend(view, VM_QUERY_GRID_ORIGIN, 0), c.grid);
    }
}

TEST(ViewQueries, CircuitGridAndCircuitSnapPredicates)
{
    ViewHarness h;
    CDataContainer* page = QueryCircuitPage(1);
    CLentraxDoc* doc = h.NewDocument(1, L"Circuit", {page});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // The factory ignores its arguments. What a probe answers comes from QueryProbeInterruptType,
    // set for each row before the tool starts.
    CPDFuncManager::RegisterInterruptTool(kQueryProbeSlot,
                                          [](int, INT_PTR, INT_PTR, INT_PTR) -> CPDFunc* { return new CQueryInterruptProbe; });
    struct Case {
        const char* name;
        int docKind;
        int pageKind;
        int rows;
        int grid;
        int interrupt;  // -1: none runs
        LRESULT hasGrid;
        LRESULT snap;
    };
    // In these rows the grid needs document kind 1, page kind 1 and at least one row. The snap
    // needs the same kinds, the grid display off and a running interrupt of type 0, 23 or 24. It
    // does not look at the row count, so the row with 0 rows gives no grid but allows the snap.
    const Case cases[] = {
        {"circuit page, grid off, symbol placement", 1, 1, 10, 0, 0, 1, 1},
        {"connect-line restructure", 1, 1, 10, 0, 23, 1, 1},
        {"symbol number input", 1, 1, 10, 0, 24, 1, 1},
        {"another interrupt command", 1, 1, 10, 0, 1, 1, 0},
        {"no interrupt and a command of type 0", 1, 1, 10, 0, -1, 1, 0},
        {"the grid display on", 1, 1, 10, 1, 0, 1, 0},
        {"page kind 7", 1, 7, 10, 0, 0, 0, 0},
        {"no rows: no grid, yet the snap asks nothing of rows", 1, 1, 0, 0, 0, 0, 1},
        {"a symbol document", 4, 1, 10, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The open document and page are changed in place, so the predicates have to read the
        // current values at each message.
        doc->m_nDocKind = c.docKind;
        page->m_PageInfo.pageKind = static_cast<WORD>(c.pageKind);
        page->m_PageInfo.rowCount = static_cast<WORD>(c.rows);
        view->m_bGrid = c.grid;
        if (c.interrupt >= 0) {
            // Set before the start, so the probe already has the right type if it is asked while
            // starting.
            QueryProbeInterruptType() = c.interrupt;
            CPDFuncManager::StartInterruptTool(view, page, kQueryProbeSlot);
        }
        EXPECT_EQ(QuerySend(view, VM_HAS_CIRCUIT_GRID), c.hasGrid);
        EXPECT_EQ(QuerySend(view, VM_CIRCUIT_SNAP_ALLOWED), c.snap);
        // Ended after each row, because the row with -1 counts on no interrupt running.
        if (c.interrupt >= 0)
            CPDFuncManager::EndInterruptTool();
    }
    // The last row leaves kind 4 behind, so the document gets its own kind back before the harness
    // goes.
    doc->m_nDocKind = 1;
    // The registration is shared by the process, so the slot is emptied for the tests that follow.
    CPDFuncManager::RegisterInterruptTool(kQueryProbeSlot, nullptr);
}

TEST(ViewQueries, PowerLineOppositesThroughTheView)
{
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {QueryCircuitPage(1, 2)}));
    ASSERT_NE(view, nullptr);
    // x 1200 is the first right column. The opposite is the last of the three, two pitches on:
    // 1200 + 2 * 100 = 1400, with y unchanged.
    CDoublePoint p(1200, 1000);
    CDoublePoint result;
    EXPECT_EQ(QuerySend(view, VM_POWER_LINE_ACROSS, reinterpret_cast<WPARAM>(&p), reinterpret_cast<LPARAM>(&result)), 1);
    EXPECT_EQ(result, CDoublePoint(1400, 1000));
    // The point is on the first row. The opposite is four pitches down, on the fifth row: 2670 - 4
    // * 200 = 1870, with x unchanged.
    p = CDoublePoint(1300, 2670);
    EXPECT_EQ(QuerySend(view, VM_POWER_LINE_ALONG, reinterpret_cast<WPARAM>(&p), reinterpret_cast<LPARAM>(&result)), 1);
    EXPECT_EQ(result, CDoublePoint(1300, 1870));
    // On neither line: 0, and the result is the point.
    p = CDoublePoint(250, 2000);
    // Set to another value first, so the comparison below proves that the result is written even
    // when the answer is 0.
    result = CDoublePoint(-1, -1);
    EXPECT_EQ(QuerySend(view, VM_POWER_LINE_ACROSS, reinterpret_cast<WPARAM>(&p), reinterpret_cast<LPARAM>(&result)), 0);
    EXPECT_EQ(result, p);
}

TEST(ViewQueries, ArrowKeysMoveTheHeldPointAlongTheGrid)
{
    ViewChangeHarness k;
    CDataContainer* page = QueryCircuitPage(1);
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    // The circuit snap is refused while the grid display is on, as the predicate test above shows.
    view->m_bGrid = 0;

    // No held point: nothing happens.
    view->m_bOnLineNumber = 0;
    // Drops what the view has recorded so far, so the checks below see just the effects of the
    // next key.
    view->Forget();
    EXPECT_EQ(QuerySend(view, VM_CIRCUIT_ARROW, VK_RIGHT), 0);
    EXPECT_EQ(view->Count(VM_BAND_ERASE), 0);
    EXPECT_FALSE(view->GotCommand(VC_POINTER_MOVE));

    // A node in view: the feedback is erased and the tracking refreshed.
    view->m_bOnLineNumber = 1;
    // The second column and second row (2670 - 200), so the key leads to the node at (400, 2470).
    // The scroll position must stay as it is, since that node is in view.
    view->m_lineNumberPoint = CDoublePoint(300, 2470);
    view->Forget();
    const CPoint before = view->GetScrollPosition();
    // The return value is 0 in each case of this test, moved or not, so the recorded messages and
    // the scroll position have to tell the cases apart.
    EXPECT_EQ(QuerySend(view, VM_CIRCUIT_ARROW, VK_RIGHT), 0);
    EXPECT_EQ(view->Count(VM_BAND_ERASE), 1);
    EXPECT_TRUE(view->GotCommand(VC_POINTER_MOVE));
    EXPECT_EQ(view->GetScrollPosition(), before);

    // Past the last row there is no node: nothing moves, the tracking is
    // still refreshed.
    // (The tracking may have let the held point go: the test's pointer stays put.)
    view->m_bOnLineNumber = 1;
    // The tenth and last row, so Down would need a node at y 670, which the grid does not have.
    view->m_lineNumberPoint = CDoublePoint(300, 870);
    view->Forget();
    EXPECT_EQ(QuerySend(view, VM_CIRCUIT_ARROW, VK_DOWN), 0);
    EXPECT_TRUE(view->GotCommand(VC_POINTER_MOVE));
    EXPECT_EQ(view->GetScrollPosition(), before);

    // A node below the visible area: the view scrolls down by whole rows
    // until it shows.
    CDoubleRect top(150, 2300, 700, 2750);
    ASSERT_EQ(view->ZoomToWorldRect(&top, FALSE, FALSE), 1);
    CDoubleRect visible;
    view->GetVisibleWorldRect(visible);
    // The fourth row, y 2070, below the requested area that ends at y 2300. The zoom may show more
    // than was asked for, so the next line makes sure the node is really out of view.
    const CDoublePoint below(300, 2670 - 200.0 * 3);
    ASSERT_LT(below.y, visible.y1);
    view->m_bOnLineNumber = 1;
    // One row above the target, at y 2270, so a single Down leads to y 2070.
    view->m_lineNumberPoint = CDoublePoint(300, below.y + 200);
    view->Forget();
    const CPoint zoomed = view->GetScrollPosition();
    EXPECT_EQ(QuerySend(view, VM_CIRCUIT_ARROW, VK_DOWN), 0);
    // The scroll position grows downwards while world y grows upwards, so going down the page
    // raises the one and lowers the visible y1.
    EXPECT_GT(view->GetScrollPosition().y, zoomed.y);
    // The rectangle was read before the key and has to be fetched again after the scroll.
    view->GetVisibleWorldRect(visible);
    EXPECT_GE(below.y, visible.y1);
    EXPECT_TRUE(view->GotCommand(VC_POINTER_MOVE));
}

TEST(ViewQueries, ScrollByPitchesOnlyWithinOneRange)
{
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {QueryCircuitPage(1)}));
    ASSERT_NE(view, nullptr);
    // An area inside the page, which leaves room to scroll to the left.
    CDoubleRect middle(800, 1200, 1300, 1600);
    ASSERT_EQ(view->ZoomToWorldRect(&middle, FALSE, FALSE), 1);
    CDoubleRect visible;
    view->GetVisibleWorldRect(visible);
    const CPoint start = view->GetScrollPosition();
    // Left of the area and within its vertical range: whole columns left.
    const CDoublePoint left(visible.x1 - 150, (visible.y1 + visible.y2) / 2);
    EXPECT_EQ(view->ScrollByPitchesToShow(left), 1);
    EXPECT_LT(view->GetScrollPosition().x, start.x);
    EXPECT_EQ(view->GetScrollPosition().y, start.y);
    // Outside both ranges: no scroll.
    const CPoint now = view->GetScrollPosition();
    // Read again because the first scroll moved the area. The next point is 500 beyond it both to
    // the left and below.
    view->GetVisibleWorldRect(visible);
    EXPECT_EQ(view->ScrollByPitchesToShow(CDoublePoint(visible.x1 - 500, visible.y1 - 500)), 0);
    EXPECT_EQ(view->GetScrollPosition(), now);
}

TEST(ViewQueries, CoilTextsAreCutToTheCallersRoom)
{
    ViewChangeHarness k;
    CLentraxDoc* doc = k.NewDocument(1, {MakeEmptyPage(1)});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    auto* manager = new CRefManager;
    // Page 3 is given to both the manager and the coil, and the location text is later expected to
    // begin with it.
    manager->m_nPage = 3;
    doc->m_RefManagers.AddTail(manager);
    auto* coil = new CReference;
    coil->Name = L"K1";
    coil->Code = L"*ds";
    coil->Page = 3;
    coil->MainComment = std::wstring(700, L'c').c_str();
    // The same coil object is entered twice: here in its page's list and below in the index under
    // its name K1, the name the messages ask for.
    manager->m_RefList.AddTail(coil);
    auto* index = new CMapIndex(L"K1");
    index->m_RefList.AddTail(coil);
    doc->m_pRefNameMap->SetAt(L"K1", index);

    // The filler character does not occur in the expected texts, so it marks the places that were
    // not written.
    std::vector<wchar_t> out(600, L'#');
    EXPECT_EQ(QuerySend(view, VM_COIL_COMMENT, reinterpret_cast<WPARAM>(L"K1"), reinterpret_cast<LPARAM>(out.data())), 1);
    // The capacity includes the closing null. Of the 700 characters, capacity - 1 arrive, the null
    // follows, and the element at index capacity is the first one left untouched.
    EXPECT_EQ(std::wstring(out.data()), std::wstring(kViewCoilTextCapacity - 1, L'c'));
    EXPECT_EQ(out[kViewCoilTextCapacity], L'#');

    // Filled again, so nothing from the comment can pass for the location.
    std::fill(out.begin(), out.end(), L'#');
    EXPECT_EQ(QuerySend(view, VM_COIL_LOCATION, reinterpret_cast<WPARAM>(L"K1"), reinterpret_cast<LPARAM>(out.data())), 1);
    EXPECT_EQ(out[0], L'3');

    // An unknown device leaves the buffer alone.
    std::fill(out.begin(), out.end(), L'#');
    EXPECT_EQ(QuerySend(view, VM_COIL_COMMENT, reinterpret_cast<WPARAM>(L"K9"), reinterpret_cast<LPARAM>(out.data())), 0);
    EXPECT_EQ(out[0], L'#');
}

TEST(ViewQueries, SegmentQueriesGiveTheCollectionsTheirArgumentOrders)
{
    // The values all differ, so two swapped arguments cannot go unnoticed.
    KvSegmentQuery q;
    q.page = 7;
    q.first = 1.5;
    q.second = 2.5;
    q.firstOption = 11;
    q.secondOption = 22;
    q.third = 3.5;
    // A horizontal segment lies at the second coordinate, 2.5, and runs from the first, 1.5, to
    // the third, 3.5.
    const KvCollectArgs h = KvHorzCollectArgs(q);
    EXPECT_EQ(h.page, 7);
    EXPECT_EQ(h.at, 2.5);
    EXPECT_EQ(h.from, 1.5);
    EXPECT_EQ(h.fromFlag, 11);
    EXPECT_EQ(h.to, 3.5);
    EXPECT_EQ(h.toFlag, 22);
    // For a vertical segment the first two change places: it lies at 1.5 and runs from 2.5 to 3.5.
    // The options do not swap: the first still belongs to the start and the second to the end.
    const KvCollectArgs v = KvVertCollectArgs(q);
    EXPECT_EQ(v.page, 7);
    EXPECT_EQ(v.at, 1.5);
    EXPECT_EQ(v.from, 2.5);
    EXPECT_EQ(v.fromFlag, 11);
    EXPECT_EQ(v.to, 3.5);
    EXPECT_EQ(v.toFlag, 22);
}

TEST(ViewQueries, ConnectionQueriesOnThePage)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    CDoublePoint p(300, 100);
    // The same position as p, as a plain pair of doubles for the bundle spacing message.
    double xy[2] = {300, 100};
    // An empty page: nothing anywhere.
    EXPECT_EQ(QuerySend(view, VM_ON_CONNECTION, reinterpret_cast<WPARAM>(&p)), -1);
    EXPECT_EQ(QuerySend(view, VM_BUNDLE_SPACING_AT, reinterpret_cast<WPARAM>(xy)), -1);
    // A miss is 0 here, but -1 for the two queries above, so one common test for failure would not
    // do.
    EXPECT_EQ(QuerySend(view, VM_CONNECTION_POINT_AT, reinterpret_cast<WPARAM>(&p)), 0);

    // Added straight to the list while the view is open, so the queries must search the current
    // list. The line runs from (100, 100) to (500, 100), and p lies on it away from both ends.
    page->m_pList->AddTail(new CMovePen(CDoublePoint(100, 100)));
    page->m_pList->AddTail(new CLine(CDoublePoint(500, 100)));
    int wires = 0;
    // The second argument receives the number of wires. It may be left out, as the other calls of
    // this message do.
    EXPECT_EQ(QuerySend(view, VM_ON_CONNECTION, reinterpret_cast<WPARAM>(&p), reinterpret_cast<LPARAM>(&wires)), 1);
    EXPECT_EQ(wires, 1);
    // The setting that leaves free lines out.
    const int saved = TheProgramSettings().circuit.excludeFreelineOls;
    TheProgramSettings().circuit.excludeFreelineOls = 1;
    // The line is still on the page, but the answer is the same as for an empty one.
    EXPECT_EQ(QuerySend(view, VM_ON_CONNECTION, reinterpret_cast<WPARAM>(&p)), -1);
    TheProgramSettings().circuit.excludeFreelineOls = saved;
}
