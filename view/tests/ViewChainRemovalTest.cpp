// A line of a chain deleted, cut or grouped from the view, with its undo
// and redo: the page comes out the same whether the lines were painted
// before, never painted, or hold a start freed since, and draws the same.

#include "view/tests/ViewEditKit.h"

#include "commands/CommandMessages.h"
#include "outside/entcore/Circle.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "view/ViewClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Says what the lines' m_pStart and m_posStart hold when the edit arrives. Painted keeps what the
// first paint set, NeverPainted clears both, and Freed leaves m_pStart at a deleted pen with
// m_posStart cleared.
enum class CrStart { Painted, NeverPainted, Freed };

struct CrChain {
    CMovePen* pen;
    CLine* l1;
    CLine* l2;
    CLine* l3;
    CCircle* circle;
};

// pen (200,2000) - l1 (800,2000) - l2 (800,1400) - l3 (1400,1400), and a circle.
CrChain CrPutChain(CDataContainer* page)
{
    // Braced initializers run left to right in member order, so a reordered CrChain needs this
    // list reordered with it.
    CrChain k{new CMovePen(CDoublePoint(200, 2000)), new CLine(CDoublePoint(800, 2000)),
              new CLine(CDoublePoint(800, 1400)), new CLine(CDoublePoint(1400, 1400)), new CCircle};
    k.circle->m_ptCenter = CDoublePoint(1600, 700);
    k.circle->m_dRadius = 150;
    // The order of insertion makes the chain: a line begins where the entity before it ends, so l1
    // needs the pen ahead of it and l2 needs l1.
    for (CEntity* e : std::vector<CEntity*>{k.pen, k.l1, k.l2, k.l3, k.circle}) {
        e->m_Color = 0x0000FF;
        EditPut(page, e);
    }
    return k;
}

using CrItem = std::tuple<int, double, double>;

// The page as it draws: each entity's kind and point, in order.
std::vector<CrItem> CrPageItems(CDataContainer* page)
{
    std::vector<CrItem> out;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        CEntity* e = page->m_pList->GetNext(pos);
        const CDoublePoint p = e->GetFirstPoint();
        out.emplace_back(e->m_nType, p.x, p.y);
    }
    return out;
}

// Repaints the page and reads the client area row by row. Selection and select marks are cleared
// first, so that highlighting left by an edit cannot make two equal pages differ.
std::vector<COLORREF> CrPixels(CLentraxView* view, CDataContainer* page)
{
    CPDFuncManager::ClearSelection();
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        page->m_pList->GetNext(pos)->m_nSelect = 0;
    view->Invalidate();
    // Forces the paint now; Invalidate alone would leave old pixels for GetPixel to read.
    view->UpdateWindow();
    CRect client;
    view->GetClientRect(&client);
    CClientDC dc(view);
    std::vector<COLORREF> out;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            out.push_back(dc.GetPixel(x, y));
    return out;
}

// Holds values, not entities, so a run can be compared after its harness and page are gone. The
// redone page is kept as items without pixels.
struct CrRun {
    std::vector<CrItem> done, undone, redone;
    std::vector<COLORREF> before, donePixels, undonePixels;
};

enum class CrOp { Delete, Cut, Group };

// Plays one edit, its undo and its redo on a page and harness of its own. Without a view it
// records a failure and returns empty vectors.
CrRun CrRunOnce(CrOp op, bool first, CrStart start)
{
    ViewChangeHarness h;
    CDataContainer* page = MakeEmptyPage(1);
    const CrChain k = CrPutChain(page);
    CLentraxDoc* doc = h.NewDocument(1, {page});
    CRecordingView* view = h.OpenView(doc);
    CrRun run;
    if (view == nullptr) {
        ADD_FAILURE() << "no view";
        return run;
    }
    CPDFuncManager::SetView(view);
    // Has to come before the starts are altered below, because a paint fills them in again.
    run.before = CrPixels(view, page);
    // Yields an address that is no longer an entity. Here it is merely stored in m_pStart and not
    // followed.
    CEntity* gone = new CMovePen(CDoublePoint(5, 5));
    delete gone;
    for (CLine* l : {k.l1, k.l2, k.l3}) {
        if (start == CrStart::NeverPainted)
            l->m_pStart = nullptr;
        else if (start == CrStart::Freed)
            l->m_pStart = gone;
        if (start != CrStart::Painted)
            l->m_posStart = nullptr;
    }
    if (start == CrStart::Painted) {
        EXPECT_EQ(k.l2->m_pStart, k.l1);  // what a paint leaves
    }

    // l1 follows the pen, while l2 has a line on either side, which gives the two kinds of
    // neighbour a removal must handle.
    CLine* target = first ? k.l1 : k.l2;
    if (op == CrOp::Group) {
        EditSelect({target, k.circle});
        view->SendMessage(WM_COMMAND, 32986, 0);
    } else {
        EditSelect({target});
        if (op == CrOp::Cut)
            view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_CUT, 0);
        else
            view->SendMessage(VM_DELETE_SELECTION, 0, 1);
    }
    run.done = CrPageItems(page);
    // This paints the page again, so the prepared starts bear on the edit itself and undo begins
    // from a painted page.
    run.donePixels = CrPixels(view, page);
    EXPECT_EQ(view->EditUndo(), 1);
    run.undone = CrPageItems(page);
    run.undonePixels = CrPixels(view, page);
    EXPECT_EQ(view->EditRedo(), 1);
    run.redone = CrPageItems(page);
    // Selection and view clipboard are static state that outlives the harness, so both are emptied
    // before the next run.
    CPDFuncManager::ClearSelection();
    KvEmptyViewClipboard();
    return run;
}

constexpr int kPen = ENTITY_MOVEPEN;
constexpr int kLine = ENTITY_LINE;

} // namespace

// Six cases with three starts each give 18 runs. The painted run is the yardstick, so a result
// common to all three starts passes here; the next test pins the actual lists for deletion.
TEST(ViewChainRemoval, TheResultDoesNotDependOnWhatWasPainted)
{
    struct Case {
        const char* name;
        CrOp op;
        bool first;
    };
    const Case cases[] = {
        {"delete the first line", CrOp::Delete, true}, {"delete a middle line", CrOp::Delete, false},
        {"cut the first line", CrOp::Cut, true},       {"cut a middle line", CrOp::Cut, false},
        {"group the first line", CrOp::Group, true},   {"group a middle line", CrOp::Group, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CrRun painted = CrRunOnce(c.op, c.first, CrStart::Painted);
        for (CrStart s : {CrStart::NeverPainted, CrStart::Freed}) {
            SCOPED_TRACE(s == CrStart::Freed ? "start freed" : "never painted");
            const CrRun other = CrRunOnce(c.op, c.first, s);
            EXPECT_EQ(other.done, painted.done);
            EXPECT_EQ(other.undone, painted.undone);
            EXPECT_EQ(other.redone, painted.redone);
            // Compared inside EXPECT_TRUE to keep pixel values out of a failure message.
            EXPECT_TRUE(other.donePixels == painted.donePixels);
        }
        // Undo draws the page as it was; a group draws as before, too.
        EXPECT_TRUE(painted.undonePixels == painted.before);
        if (c.op == CrOp::Group) {
            EXPECT_TRUE(painted.donePixels == painted.before);
        }
        EXPECT_EQ(painted.redone, painted.done);
    }
}

TEST(ViewChainRemoval, ADeletedLineTakesOnlyItsOwnPen)
{
    // The first line goes with the pen it starts from; the next keeps its
    // start through a pen of its own. A middle line leaves the pen before
    // the chain alone.
    const CrRun first = CrRunOnce(CrOp::Delete, true, CrStart::NeverPainted);
    // The pen (200,2000) and l1 are gone, and a new pen stands at l1's end (800,2000), where l2
    // begins: five entities become four.
    EXPECT_EQ(first.done, (std::vector<CrItem>{{kPen, 800, 2000}, {kLine, 800, 1400}, {kLine, 1400, 1400},
                                               {ENTITY_CIRCLE, 1600, 700}}));
    const CrRun middle = CrRunOnce(CrOp::Delete, false, CrStart::NeverPainted);
    // A pen at l2's end (800,1400) takes the place of l2, so l3 keeps its start and the count
    // stays five.
    EXPECT_EQ(middle.done, (std::vector<CrItem>{{kPen, 200, 2000}, {kLine, 800, 2000}, {kPen, 800, 1400},
                                                {kLine, 1400, 1400}, {ENTITY_CIRCLE, 1600, 700}}));
}
