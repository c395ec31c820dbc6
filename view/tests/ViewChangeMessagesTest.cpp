// Entities added, removed and redrawn through the view's messages: what
// reaches the page, its undo history and every view of the page, who owns
// an entity the page did not take, and the deletion of a selection with
// locked layers in one view and in two.

#include "view/tests/ViewChangeKit.h"

#include "commands/CommandMessages.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Symbol.h"

#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// The caller owns the new circle until a page takes it.
CCircle* MakeCircle(double x, double y, double r = 50.0)
{
    auto* c = new CCircle;
    c->m_ptCenter = CDoublePoint(x, y);
    c->m_dRadius = r;
    return c;
}

CAssistLine* MakeAssistLine(double x, double y)
{
    auto* a = new CAssistLine;
    a->m_Point = CDoublePoint(x, y);
    a->m_dAngle = 0.0;
    return a;
}

// The symbol has a number but no figure of its own; a test that explodes it must fill m_pOwnList
// first.
CSymbol* MakeSymbol(double x, double y)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 1;
    return s;
}

// The selection of the select command, made of the given entities.
void Select(std::initializer_list<CEntity*> entities)
{
    auto* list = new CObList(10);
    for (CEntity* e : entities)
        list->AddTail(e);
    // The old selection goes first, so the new one holds exactly the given entities. The list is
    // passed on and not freed here.
    CPDFuncManager::ClearSelection();
    CPDFuncManager::AddSelectionList(list);
}

// Find compares addresses without reading the entity. No selection list at all counts as not
// selected.
bool Selected(CEntity* e)
{
    CObList* list = CPDFuncManager::GetSelectionList();
    return list != nullptr && list->Find(e) != nullptr;
}

// Looks in the page's list itself and does not rely on the entity's own m_Pos.
bool OnPage(const CDataContainer* page, CEntity* e)
{
    return page->m_pList->Find(e) != nullptr;
}

} // namespace

// The cases share one page and run in order, each building on the last: the line in the second
// case starts at the pen added by the first. Reordering the table changes what is expected.
TEST(ViewChangeMessages, AddEntityDrawsFromItsStartClosesOrKeepsTheStep)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);

    struct Case {
        const char* name;
        CEntity* entity;
        LPARAM flags;
        bool drawn;
        bool fromPrevious;  // drawn from the entity before it
        int stepsAdded;
    };
    // Pen and line share a step: the pen with flags 0 adds none to the history, then the line with
    // flag 1 closes the step and the count rises by one. With 0x10001 the step closes too, but no
    // draw message follows.
    const Case cases[] = {
        {"a move pen is kept but not drawn", new CMovePen(CDoublePoint(100, 100)), 0, false, false, 0},
        {"a line is drawn from its start", new CLine(CDoublePoint(900, 100)), 1, true, true, 1},
        {"0x10001 closes the step and draws nothing", new CLine(CDoublePoint(900, 900)), 0x10001, false, false, 1},
        {"a circle is drawn alone, the step stays open", MakeCircle(500, 500), 0, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops earlier records, so Last below can find a draw message from this case alone.
        view->Forget();
        const int steps = UndoCount(page);
        // The answer is the entity's POSITION in the page's list carried in an LRESULT; null would
        // mean the entity was not taken.
        const auto pos = reinterpret_cast<POSITION>(view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(c.entity),
                                                                      c.flags));
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(page->m_pList->GetAt(pos), c.entity);
        EXPECT_EQ(UndoCount(page) - steps, c.stepsAdded);
        const CRecordingView::Seen* draw = view->Last(VM_DRAW_FROM);
        ASSERT_EQ(draw != nullptr, c.drawn);
        if (draw != nullptr) {
            EXPECT_EQ(reinterpret_cast<POSITION>(draw->lParam), pos);
            // GetPrev moves its argument back one place, so before ends up at the preceding
            // entity. The line is drawn from that position to its own, while the circle has its
            // own position at both ends.
            POSITION before = pos;
            page->m_pList->GetPrev(before);
            EXPECT_EQ(reinterpret_cast<POSITION>(draw->wParam), c.fromPrevious ? before : pos);
        }
    }
    // A null entity answers 0, even with the flag that closes a step.
    EXPECT_EQ(view->SendMessage(VM_ADD_ENTITY, 0, 1), 0);
}

TEST(ViewChangeMessages, TwoEntitiesAreOneStepDrawnInEveryViewOfThePage)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CDataContainer* other = MakeEmptyPage(2);
    CLentraxDoc* doc = k.NewDocument(1, {page, other});
    // Two views show page 1 and one shows page 2, so the test can tell views of the page from
    // views of the document.
    CRecordingView* first = k.OpenView(doc, 1);
    CRecordingView* second = k.OpenView(doc, 1);
    CRecordingView* elsewhere = k.OpenView(doc, 2);
    ASSERT_NE(elsewhere, nullptr);
    ASSERT_EQ(second->m_nPage, 1);
    // The setting is shared by the whole program, so it is saved here and put back at the end.
    const int saved = TheProgramSettings().imaginary.invalidateArea;

    for (int invalidate : {1, 0}) {
        SCOPED_TRACE(invalidate);
        TheProgramSettings().imaginary.invalidateArea = invalidate;
        for (CRecordingView* v : {first, second, elsewhere})
            v->Forget();
        auto* circle = MakeCircle(300, 300);
        auto* assist = MakeAssistLine(300, 300);
        const int steps = UndoCount(page);
        // The first entity travels in wParam and the second in lParam. One message adds both and
        // closes one step, hence the single rise in the count.
        EXPECT_EQ(first->SendMessage(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(circle),
                                     reinterpret_cast<LPARAM>(assist)),
                  1);
        EXPECT_EQ(UndoCount(page), steps + 1);
        // The message went to the first view alone, yet both views of page 1 must draw the same
        // range, from the circle to the assist line.
        for (CRecordingView* v : {first, second}) {
            const CRecordingView::Seen* draw = v->Last(VM_DRAW_FROM);
            ASSERT_NE(draw, nullptr);
            EXPECT_EQ(page->m_pList->GetAt(reinterpret_cast<POSITION>(draw->wParam)), circle);
            EXPECT_EQ(page->m_pList->GetAt(reinterpret_cast<POSITION>(draw->lParam)), assist);
            // The setting doubles as the expected count: 1 asks for one invalidation in each view
            // of the page, 0 for none.
            EXPECT_EQ(v->Count(VM_INVALIDATE_ASSIST_LINE), invalidate);
            if (invalidate != 0) {
                EXPECT_EQ(reinterpret_cast<CEntity*>(v->Last(VM_INVALIDATE_ASSIST_LINE)->wParam), assist);
            }
        }
        // The view of page 2 shares the document but must hear nothing of a change on page 1.
        EXPECT_EQ(elsewhere->Count(VM_DRAW_FROM), 0);
        EXPECT_EQ(elsewhere->Count(VM_INVALIDATE_ASSIST_LINE), 0);
    }
    TheProgramSettings().imaginary.invalidateArea = saved;
    EXPECT_EQ(first->SendMessage(VM_ADD_ENTITIES, 0, 0), 0);
}

TEST(ViewChangeMessages, AnEntityThePageDidNotTakeStaysTheSenders)
{
    ViewChangeHarness k;
    CLentraxDoc* doc = k.NewDocument(1, {MakeEmptyPage(1)});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // A page the document does not hold: nothing is taken, and the answer
    // says so, so the sender frees its entities (ASan checks both ways).
    view->m_nPage = 7;
    auto* circle = MakeCircle(100, 100);
    auto* line = new CLine(CDoublePoint(5, 5));
    EXPECT_EQ(view->SendMessage(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(circle), reinterpret_cast<LPARAM>(line)),
              0);
    // The same circle can be sent again because the first answer was 0, which left it with the
    // sender.
    EXPECT_EQ(view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(circle), 1), 0);
    // A null position shows that the circle was not left linked into a list, so deleting it below
    // is the one release it gets.
    EXPECT_EQ(circle->m_Pos, nullptr);
    delete circle;
    delete line;
    // Puts the view back on a page the document holds before the harness closes down.
    view->m_nPage = 1;
}

TEST(ViewChangeMessages, RemoveHandsTheEntityToTheStepAndUndoBringsItBack)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    auto* circle = MakeCircle(400, 400);
    // The circle goes straight into the list, with m_Pos set by hand as the view would need it. No
    // message is involved, so the undo history starts empty.
    page->m_pList->AddTail(circle);
    circle->m_Pos = page->m_pList->GetTailPosition();
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);

    // Removing nothing still answers 1, but leaves no empty step in the history.
    EXPECT_EQ(view->SendMessage(VM_REMOVE_ENTITY, 0, 1), 1);
    EXPECT_EQ(UndoCount(page), 0);
    EXPECT_EQ(view->SendMessage(VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(circle), 1), 1);
    // The circle is off the page but not freed. The step holds it, which is why the same pointer
    // can be looked up again after the undo.
    EXPECT_FALSE(OnPage(page, circle));
    EXPECT_EQ(UndoCount(page), 1);
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(view->EditUndo(), 1);
    EXPECT_TRUE(OnPage(page, circle));
    // Undoing the one change also takes back the page's modified mark.
    EXPECT_FALSE(page->IsModified());
}

// Deletes the same three circles along different paths. With one view no prompt is expected; with
// two the locked layers are reported, unless the step is kept open or the locked circle may go as
// well.
TEST(ViewChangeMessages, DeleteSelectionWithLockedLayersInOneViewAndInTwo)
{
    struct Case {
        const char* name;
        int views;
        WPARAM wParam;
        LPARAM lParam;
        bool lockAll;
        int deleted;
        std::vector<UINT> prompts;
        bool committed;
    };
    // Two circles are free and one is grouped on locked layer 9, so 2 is the usual count. In the
    // last row 0x10001 lets the grouped one go too, which makes 3 and leaves nothing to report.
    // With lockAll the free ones move to layer 9 and the count is 0.
    const Case cases[] = {
        {"one view: the document's bulk removal, no prompt", 1, 0, 1, false, 2, {}, true},
        {"two views: walked, partial locking reported", 2, 0, 1, false, 2, {IDS_VIEW_SOME_LOCKED}, true},
        {"two views, step kept open", 2, 1, 0, false, 2, {}, false},
        {"two views, all locked", 2, 0, 1, true, 0, {IDS_VIEW_ALL_LOCKED}, false},
        {"one view, all locked: no prompt on this path", 1, 0, 1, true, 0, {}, false},
        {"two views, grouped on locked layers too", 2, 0, 0x10001, false, 3, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewChangeHarness k;
        CDataContainer* page = MakeEmptyPage(1);
        CEntity* free1 = MakeCircle(100, 100);
        CEntity* free2 = MakeCircle(300, 100);
        CEntity* locked = MakeCircle(500, 100);
        locked->m_nLayer = 9;
        // Being in a group is what lets the last row delete this circle despite its locked layer.
        locked->m_nGroup = 1;
        if (c.lockAll)
            free1->m_nLayer = free2->m_nLayer = 9;
        for (CEntity* e : {free1, free2, locked}) {
            page->m_pList->AddTail(e);
            e->m_Pos = page->m_pList->GetTailPosition();
        }
        // Layer 9 is bit 9 of the first lock word: 9 / 32 is 0 and 9 % 32 is 9, so the mask is
        // 0x200.
        LockLayer(page, 9);
        CLentraxDoc* doc = k.NewDocument(1, {page});
        CRecordingView* view = k.OpenView(doc);
        ASSERT_NE(view, nullptr);
        // The number of views on the page decides which path the deletion takes, so the second has
        // to be open before the message is sent.
        if (c.views == 2) {
            ASSERT_NE(k.OpenView(doc, 1), nullptr);
        }
        // The command manager works on the first view.
        CPDFuncManager::SetView(view);
        CPDFuncManager::SetDataContainer(page);
        Select({free1, free2, locked});
        // Opening the views sends messages of its own; they are dropped so that the checks see
        // those of the deletion.
        view->Forget();

        const LRESULT deleted = view->SendMessage(VM_DELETE_SELECTION, c.wParam, c.lParam);
        EXPECT_EQ(deleted, c.deleted);
        EXPECT_EQ(view->PromptIds(), c.prompts);
        EXPECT_EQ(UndoCount(page), c.committed ? 1 : 0);
        // The commit command is checked with two views only. For one view the undo count above has
        // to tell whether a step was closed.
        if (c.views == 2) {
            EXPECT_EQ(view->GotCommand(ID_VIEW_COMMIT_UNDO), c.committed);
        }
        // What was deleted left the page and the selection; the rest stayed.
        for (CEntity* e : {free1, free2, locked}) {
            // Holds for each entity either way: a deleted one must be in neither list, a kept one
            // in both.
            EXPECT_EQ(Selected(e), OnPage(page, e));
        }
        CPDFuncManager::ClearSelection();
        // Closes the step that the third row leaves open before the harness goes.
        doc->CommitUndo(1);
    }
}

// With 0x10000 in wParam assist lines are the only candidates: one is deleted, the locked one
// stays and the circle is passed over, and the answer is 1.
TEST(ViewChangeMessages, DeleteSelectionAuxiliaryOnlyNeverReportsPartialLocking)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CEntity* assist = MakeAssistLine(100, 100);
    CEntity* lockedAssist = MakeAssistLine(200, 200);
    lockedAssist->m_nLayer = 9;
    CEntity* circle = MakeCircle(300, 300);
    for (CEntity* e : {assist, lockedAssist, circle}) {
        page->m_pList->AddTail(e);
        e->m_Pos = page->m_pList->GetTailPosition();
    }
    LockLayer(page, 9);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    // The second view selects the path that does report partial locking in the test above, so the
    // missing prompt here is due to the flag.
    ASSERT_NE(k.OpenView(doc, 1), nullptr);
    CPDFuncManager::SetView(view);
    Select({assist, lockedAssist, circle});
    view->Forget();
    EXPECT_EQ(view->SendMessage(VM_DELETE_SELECTION, 0x10000, 1), 1);
    EXPECT_FALSE(OnPage(page, assist));
    EXPECT_TRUE(OnPage(page, lockedAssist));
    EXPECT_TRUE(OnPage(page, circle));
    EXPECT_TRUE(view->PromptIds().empty());
    CPDFuncManager::ClearSelection();
}

// Of three selected entities the free symbol goes, the locked one stays and causes the prompt, and
// the circle is not counted. The prompt comes with a single view, unlike in the general deletion.
TEST(ViewChangeMessages, DeleteSelectedSymbolsCountsOnlySymbols)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CSymbol* free = MakeSymbol(100, 100);
    CSymbol* locked = MakeSymbol(300, 100);
    locked->m_nLayer = 9;
    CEntity* circle = MakeCircle(500, 500);
    for (CEntity* e : {static_cast<CEntity*>(free), static_cast<CEntity*>(locked), circle}) {
        page->m_pList->AddTail(e);
        e->m_Pos = page->m_pList->GetTailPosition();
    }
    LockLayer(page, 9);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    Select({free, locked, circle});
    view->Forget();
    EXPECT_EQ(view->SendMessage(VM_DELETE_SELECTED_SYMBOLS, 0, 1), 1);
    EXPECT_EQ(view->PromptIds(), std::vector<UINT>{IDS_VIEW_SOME_LOCKED});
    EXPECT_FALSE(OnPage(page, free));
    EXPECT_TRUE(OnPage(page, locked));
    EXPECT_TRUE(OnPage(page, circle));
    // The circle is neither removed nor dropped from the selection.
    EXPECT_TRUE(Selected(circle));
    EXPECT_EQ(UndoCount(page), 1);

    CPDFuncManager::ClearSelection();
    // With nothing selected the answer is 0.
    EXPECT_EQ(view->SendMessage(VM_DELETE_SELECTED_SYMBOLS, 0, 1), 0);
}

TEST(ViewChangeMessages, QueriesPendingAdditionsAndSymbolExplosion)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);

    auto* pen = new CMovePen(CDoublePoint(0, 0));
    auto* line = new CLine(CDoublePoint(100, 0));
    // Flags 0 keep pen and line together in one open step, which the pending-addition checks below
    // depend on.
    view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(pen), 0);
    view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(line), 0);
    EXPECT_EQ(reinterpret_cast<CEntity*>(view->SendMessage(VM_PREV_ENTITY, reinterpret_cast<WPARAM>(line), 0)), pen);
    // The pen is first in the list, so there is no entity before it.
    EXPECT_EQ(view->SendMessage(VM_PREV_ENTITY, reinterpret_cast<WPARAM>(pen), 0), 0);
    // The line leaves the pending step's added list once, then is unknown to it.
    EXPECT_EQ(view->SendMessage(VM_FORGET_PENDING_ADDITION, reinterpret_cast<WPARAM>(line), 0), 1);
    EXPECT_EQ(view->SendMessage(VM_FORGET_PENDING_ADDITION, reinterpret_cast<WPARAM>(line), 0), 0);
    // The pen is still among the pending additions, so the commit has a step to record though the
    // line was forgotten.
    view->SendMessage(WM_COMMAND, ID_VIEW_COMMIT_UNDO, 0);
    EXPECT_EQ(UndoCount(page), 1);

    // A symbol carrying its own figure: a line of 100 from its base point.
    CSymbol* symbol = MakeSymbol(1000, 1000);
    symbol->m_dScale = 0.1;
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(0, 0)));
    symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(100, 0)));
    // Placed without a message, so the symbol adds no step and the count is still 1 when it is
    // exploded.
    page->m_pList->AddTail(symbol);
    symbol->m_Pos = page->m_pList->GetTailPosition();
    // The symbol itself is already counted here; the rise of two below matches the pen and the
    // line of its figure.
    const INT_PTR before = page->m_pList->GetCount();
    view->Forget();
    EXPECT_EQ(view->SendMessage(VM_EXPLODE_SYMBOL, reinterpret_cast<WPARAM>(symbol), 1), 1);
    ASSERT_EQ(page->m_pList->GetCount(), before + 2);
    auto* placed = dynamic_cast<CLine*>(page->m_pList->GetTail());
    ASSERT_NE(placed, nullptr);
    // The figure's end (100,0) lands at 1000 + 100 = 1100, so at a scale of 0.1 the figure keeps
    // its full length.
    EXPECT_DOUBLE_EQ(placed->m_Point.x, 1100.0);
    EXPECT_DOUBLE_EQ(placed->m_Point.y, 1000.0);
    // One draw message covers all the placed entities, and the flag 1 closes them into one step,
    // taking the count from 1 to 2.
    EXPECT_EQ(view->Count(VM_DRAW_FROM), 1);
    EXPECT_EQ(UndoCount(page), 2);

    // Without a figure of its own there is nothing to place. The answer is 0 and the symbol, which
    // is on no page, is freed here.
    CSymbol* bare = MakeSymbol(0, 0);
    EXPECT_EQ(view->SendMessage(VM_EXPLODE_SYMBOL, reinterpret_cast<WPARAM>(bare), 1), 0);
    delete bare;
}

TEST(ViewChangeMessages, AnAddedLineIsDrawnAtOnceWhereTheTransformPutsIt)
{
    ViewChangeHarness k;
    // The whole settings object is copied, to be restored at the end. Monochrome is switched off
    // because the test looks for a red pixel.
    const CProgramSettings saved = TheProgramSettings();
    TheProgramSettings().disp.monochrome = 0;
    CDataContainer* page = MakeEmptyPage(1);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    view->UpdateWindow();  // nothing left to paint: what shows now is drawn by the message
    auto* pen = new CMovePen(CDoublePoint(300, 1500));
    auto* line = new CLine(CDoublePoint(1800, 1500));
    line->m_Color = RGB(255, 0, 0);
    line->m_nPen = 2;
    // The pen goes first because it gives the line its start; the line alone would not run from
    // (300,1500).
    view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(pen), 0);
    view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(line), 1);

    CClientDC dc(view);
    // World point (1000,1500) lies on the line, which runs from x 300 to 1800 at y 1500. The
    // device point still has to be shifted by the scroll position before the client DC can use it.
    const CPoint middle = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1000, 1500)));
    bool red = false;
    // Two pixels above and below are searched as well, to allow for rounding in the transforms,
    // but the colour has to match exactly.
    for (int dy = -2; dy <= 2 && !red; ++dy)
        red = dc.GetPixel(middle.x, middle.y + dy) == RGB(255, 0, 0);
    EXPECT_TRUE(red);
    if (const char* folder = std::getenv("KV_VIEW_PICTURES")) {
        // For a look at it: the client area as a PPM picture.
        CRect client;
        view->GetClientRect(&client);
        // Binary mode matters: in text mode Windows would write a byte of value 10 as two bytes
        // and shift the picture data after it.
        std::ofstream out(std::string(folder) + "/added-line.ppm", std::ios::binary);
        out << "P6\n" << client.Width() << " " << client.Height() << "\n255\n";
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                // P6 data is three bytes a pixel, red, green, blue, in rows from the top, which is
                // why y is the outer loop.
                const COLORREF c = dc.GetPixel(x, y);
                out.put(static_cast<char>(GetRValue(c))).put(static_cast<char>(GetGValue(c))).put(static_cast<char>(GetBValue(c)));
            }
    }
    TheProgramSettings() = saved;
}
