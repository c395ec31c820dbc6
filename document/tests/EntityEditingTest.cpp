// Adding and removing entities of a loaded page through the document, and
// undo and redo of a page with its views.

#include "document/LentraxDoc.h"
#include "document/tests/LoadedPage.h"
#include "document/ToolLink.h"
#include "document/tests/ViewFixture.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Text.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinDefs.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A document with page 1 loaded and empty. Pen and Line add through the document and leave the
// undo step open, so several calls gather into one step until a test calls CommitUndo(1) or passes
// TRUE to the call that ends it.
struct EditFixture {
    CLentraxDoc doc;
    CDataContainer* page = nullptr;
    EditFixture()
    {
        page = AddEmptyLoadedPage(doc, 1);
    }
    // Copies the pointers in list order. The copy does not follow later edits, so it has to be
    // taken again after each removal, undo or redo.
    std::vector<CEntity*> Order() const
    {
        std::vector<CEntity*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
            out.push_back(page->m_pList->GetNext(pos));
        return out;
    }
    CMovePen* Pen(double x, double y)
    {
        auto* p = new CMovePen(CDoublePoint(x, y));
        doc.AddEntity(1, p, FALSE, FALSE);
        return p;
    }
    // A line stores only its end point; it begins where the entity in m_pStart ends. The order in
    // which Pen and Line are called therefore shapes the chain.
    CLine* Line(double x, double y)
    {
        auto* l = new CLine;
        l->SetPoint(CDoublePoint(x, y));
        doc.AddEntity(1, l, FALSE, FALSE);
        return l;
    }
};

// The dragging query is a plain function pointer and cannot capture a local, so the answer it
// gives lives at namespace scope.
BOOL g_dragging = FALSE;
BOOL Dragging() { return g_dragging; }

// An entity goes to the head of the list only when front is asked for, no tool is dragging, and it
// is a construction line or a point. Failing one of these, it goes to the tail.
TEST(EntityEditing, AddEntityPutsBehindDrawnEntitiesInFrontOnlyWhenAsked)
{
    EditFixture f;
    auto* text = new CText;
    f.doc.AddEntity(1, text, FALSE, TRUE);
    struct Case {
        const char* name;
        CEntity* e;
        BOOL front;
        BOOL dragging;
        bool head;
    };
    auto* auxLine = new CLine;
    auxLine->m_nAux = 1;
    const Case cases[] = {
        {"construction line, front", new CAssistLine, TRUE, FALSE, true},
        {"construction line, not front", new CAssistLine, FALSE, FALSE, false},
        {"construction line while dragging", new CAssistLine, TRUE, TRUE, false},
        {"point, front", new CIPoint, TRUE, FALSE, true},
        {"auxiliary line stays in its chain", auxLine, TRUE, FALSE, false},
        {"text", new CText, TRUE, FALSE, false},
    };
    SetToolDraggingQuery(&Dragging);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_dragging = k.dragging;
        POSITION pos = f.doc.AddEntity(1, k.e, FALSE, k.front);
        EXPECT_EQ(pos, k.e->m_Pos);
        EXPECT_EQ(k.head ? f.page->m_pList->GetHead() : f.page->m_pList->GetTail(), k.e);
    }
    // The query is set outside the document and would outlive this test, so it is taken out again
    // along with its answer.
    SetToolDraggingQuery(nullptr);
    g_dragging = FALSE;
    // The list holds seven entities: auxLine is at index 5 and the last text at 6, so size - 3 is
    // index 4, the construction line added while dragging.
    EXPECT_EQ(auxLine->m_pStart, f.Order()[f.Order().size() - 3]);  // the entity before it when added
    EXPECT_EQ(f.page->m_nRecordCount, 7);
    // Page 2 is not loaded, so the call must return null without keeping the pointer; the entity
    // is on the stack and would be gone after the test.
    CText loose;
    EXPECT_EQ(f.doc.AddEntity(2, &loose, TRUE, FALSE), nullptr);
    // No add on page 1 closed the step, so all seven share one record and a single undo empties
    // the page.
    f.doc.CommitUndo(1);
    EXPECT_EQ(f.page->m_UndoList.GetCount(), 1);
    EXPECT_TRUE(f.doc.UndoPage(1));
    EXPECT_TRUE(f.page->m_pList->IsEmpty());
}

// The chain runs (0,0), (10,0), (20,0), (30,0). Taking out l2 would leave l3 without a start, so a
// pen has to stand in for it at l2's end.
TEST(EntityEditing, RemovingALineKeepsTheChainWhole)
{
    EditFixture f;
    CMovePen* pen = f.Pen(0, 0);
    CLine* l1 = f.Line(10, 0);
    CLine* l2 = f.Line(20, 0);
    CLine* l3 = f.Line(30, 0);
    f.doc.CommitUndo(1);

    ASSERT_TRUE(f.doc.RemoveEntity(1, l2, TRUE));
    // The third line now starts at a pen at the removed line's end.
    auto order = f.Order();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], pen);
    EXPECT_EQ(order[1], l1);
    ASSERT_EQ(order[2]->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(order[2]->GetFirstPoint(), CDoublePoint(20, 0));
    EXPECT_EQ(order[3], l3);
    EXPECT_EQ(l3->m_pStart, order[2]);
    EXPECT_EQ(f.page->m_nRecordCount, 4);

    // Undo brings the middle line back with a pen of its own at its start.
    ASSERT_TRUE(f.doc.UndoPage(1));
    order = f.Order();
    // Six are the four original entities plus two pens, one at (20,0) for l3 and one at (10,0) for
    // l2. Undo appends l2 at the tail instead of returning it to index 2, so it can no longer rely
    // on l1 being just before it.
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[5], l2);
    ASSERT_NE(l2->m_pStart, nullptr);
    EXPECT_EQ(l2->m_pStart->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(l2->m_pStart->GetFirstPoint(), CDoublePoint(10, 0));

    ASSERT_TRUE(f.doc.RedoPage(1));
    // Redo takes l2 out again together with the pen that came back with it, which brings six down
    // to four.
    EXPECT_EQ(f.Order().size(), 4u);
}

// The same repair as for a single removal, reached through RemoveEntities, which needs a view of
// the page before it removes anything.
TEST(EntityEditing, RemovingASelectionKeepsTheRestOfTheChainStarting)
{
    EditFixture f;
    CRecordingView view(1);
    f.doc.AddView(&view);
    f.Pen(0, 0);
    f.Line(10, 0);
    CLine* l2 = f.Line(20, 0);
    CLine* l3 = f.Line(30, 0);
    f.doc.CommitUndo(1);
    CEntityList selection;
    selection.AddTail(l2);
    ASSERT_EQ(f.doc.RemoveEntities(1, &selection, TRUE, FALSE, 0), 1);
    // The next line never points at the removed one.
    ASSERT_NE(l3->m_pStart, nullptr);
    // A start that is merely not null is not enough: it must be an entity still in the page's
    // list, or l3 would hang on something that has left the page.
    EXPECT_NE(f.page->m_pList->Find(l3->m_pStart), nullptr);
    EXPECT_EQ(l3->m_pStart->GetFirstPoint(), CDoublePoint(20, 0));
    ASSERT_TRUE(f.doc.UndoPage(1));
    EXPECT_EQ(l2->m_pStart->GetFirstPoint(), CDoublePoint(10, 0));
    f.doc.RemoveView(&view);
}

// With no line after it, the pen would start nothing, so it leaves with its line. Undo must
// restore both in their old order and with the link between them.
TEST(EntityEditing, RemovingALineThatStartsAtAPenTakesBoth)
{
    EditFixture f;
    CMovePen* pen = f.Pen(0, 0);
    CLine* line = f.Line(10, 0);
    f.doc.CommitUndo(1);
    ASSERT_TRUE(f.doc.RemoveEntity(1, line, TRUE));
    EXPECT_TRUE(f.page->m_pList->IsEmpty());
    ASSERT_TRUE(f.doc.UndoPage(1));
    EXPECT_EQ(f.Order(), (std::vector<CEntity*>{pen, line}));
    EXPECT_EQ(line->m_pStart, pen);
}

TEST(EntityEditing, RemovingWhatIsNotThereSaysSo)
{
    KvSetApplicationModule(L"KorvaneG");
    EditFixture f;
    CScriptedUser user;
    CText stray;
    EXPECT_FALSE(f.doc.RemoveEntity(1, &stray, TRUE));
    EXPECT_EQ(user.LastMessageBoxText(), L"Data not found!");
    EXPECT_FALSE(f.doc.RemoveEntity(2, &stray, TRUE));  // not loaded: no message
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    // The module is a setting outside the document, so it is cleared to keep it from reaching
    // later tests.
    KvSetApplicationModule(nullptr);
}

// The add leaves its step open, so the removal falls into the same record and the two cancel out.
// The record itself remains, with both lists empty.
TEST(EntityEditing, AnEntityAddedAndRemovedInOneStepLeavesNoTrace)
{
    EditFixture f;
    auto* text = new CText;
    f.doc.AddEntity(1, text, FALSE, FALSE);
    ASSERT_TRUE(f.doc.RemoveEntity(1, text, TRUE));
    ASSERT_EQ(f.page->m_UndoList.GetCount(), 1);
    CUndo* record = f.page->m_UndoList.GetHead();
    EXPECT_TRUE(record->m_AddedList.IsEmpty());
    EXPECT_TRUE(record->m_RemovedList.IsEmpty());
}

TEST(EntityEditing, RemoveEntitiesRepaintsEveryViewOfThePage)
{
    EditFixture f;
    CRecordingView a(1), b(1), other(2);
    f.doc.AddView(&a);
    f.doc.AddView(&b);
    f.doc.AddView(&other);
    auto* t1 = new CText;
    auto* t2 = new CText;
    f.doc.AddEntity(1, t1, FALSE, FALSE);
    f.doc.AddEntity(1, t2, TRUE, FALSE);
    CEntityList selection;
    selection.AddTail(t1);
    selection.AddTail(t2);
    EXPECT_EQ(f.doc.RemoveEntities(1, &selection, TRUE, FALSE, 0), 2);
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_TRUE(f.page->m_pList->IsEmpty());
    for (CRecordingView* v : {&a, &b}) {
        // One draw for each of the two removed entities, but a single paint for the whole call.
        EXPECT_EQ(v->CountDraws(10), 2);
        EXPECT_TRUE(v->Got(WM_COMMAND, 32871));
        EXPECT_EQ(v->m_nPaints, 1);
    }
    EXPECT_TRUE(other.m_Draws.empty());
    EXPECT_TRUE(other.m_Messages.empty());
    // The first record holds both adds, since the TRUE on t2 closes the step that t1 opened; the
    // second holds the removal.
    EXPECT_EQ(f.page->m_UndoList.GetCount(), 2);
    // The views were declared after the fixture and are destroyed before it, so the document must
    // let go of their addresses first.
    f.doc.RemoveView(&a);
    f.doc.RemoveView(&b);
    f.doc.RemoveView(&other);

    // No view of the page: nothing is removed.
    auto* t3 = new CText;
    f.doc.AddEntity(1, t3, TRUE, FALSE);
    selection.AddTail(t3);
    EXPECT_EQ(f.doc.RemoveEntities(1, &selection, TRUE, FALSE, 0), 0);
    EXPECT_EQ(f.page->m_pList->GetCount(), 1);
}

TEST(EntityEditing, RemoveEntitiesFiltersLockedLayersAndAuxiliaryEntities)
{
    EditFixture f;
    CRecordingView view(1);
    f.doc.AddView(&view);
    // Layer and group are set before the entity is added, so the page never holds it with default
    // values.
    auto add = [&](CEntity* e, WORD layer, WORD group) {
        e->m_nLayer = layer;
        e->m_nGroup = group;
        f.doc.AddEntity(1, e, FALSE, FALSE);
        return e;
    };
    auto* auxPen = new CMovePen;
    auxPen->m_nAux = 1;
    CEntity* point = add(new CIPoint, 0, 0);
    CEntity* assist = add(new CAssistLine, 0, 0);
    CEntity* pen = add(auxPen, 0, 0);
    CEntity* groupedPoint = add(new CIPoint, 0, 2);
    CEntity* text = add(new CText, 0, 0);
    CEntity* locked = add(new CIPoint, 5, 0);
    CEntity* lockedGrouped = add(new CText, 5, 1);
    f.doc.CommitUndo(1);
    // Bit 5 locks layer 5, which holds locked and lockedGrouped.
    f.page->m_PageInfo.m_dwLayerLock[0] = 1u << 5;

    struct Case {
        int filter;
        BOOL groupOverride;
        std::vector<CEntity*> removed;
    };
    // Filter 1 takes points, construction lines and auxiliary entities that are in no group;
    // filter 2 takes the rest, so a point in group 2 counts with the text. Filter 0 takes both
    // kinds. The group override also frees an entity on a locked layer if it belongs to a group,
    // which is why lockedGrouped goes and locked stays.
    const Case cases[] = {
        {1, FALSE, {point, assist, pen}},
        {2, FALSE, {groupedPoint, text}},
        {0, TRUE, {point, assist, pen, groupedPoint, text, lockedGrouped}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.filter);
        CEntityList selection;
        for (CEntity* e : {point, assist, pen, groupedPoint, text, locked, lockedGrouped})
            selection.AddTail(e);
        EXPECT_EQ(f.doc.RemoveEntities(1, &selection, TRUE, k.groupOverride, k.filter),
                  static_cast<int>(k.removed.size()));
        for (CEntity* e : k.removed)
            EXPECT_EQ(f.page->m_pList->Find(e), nullptr);
        EXPECT_NE(f.page->m_pList->Find(locked), nullptr);
        // Undo brings back all seven, so the next case starts from the same set of entities.
        ASSERT_TRUE(f.doc.UndoPage(1));
        EXPECT_EQ(f.page->m_pList->GetCount(), 7);
    }
    f.doc.RemoveView(&view);
}

// Two entities are redrawn one by one, but for 200 the view gets one area to repaint. A
// construction line cannot be covered by such an area and is still handled on its own.
TEST(EntityEditing, ManyEntitiesRepaintOneWidenedArea)
{
    EditFixture f;
    CRecordingView view(1);
    f.doc.AddView(&view);
    CEntityList selection;
    CEntity* construction = nullptr;
    for (int i = 0; i < 200; ++i) {
        CEntity* e = i == 0 ? static_cast<CEntity*>(new CAssistLine) : new CIPoint;
        if (i == 0)
            construction = e;
        // One point lies away from the others to give the area a known far corner.
        if (i == 1)
            static_cast<CIPoint*>(e)->m_Point = CDoublePoint(100, 40);
        f.doc.AddEntity(1, e, FALSE, FALSE);
        selection.AddTail(e);
    }
    f.doc.CommitUndo(1);
    EXPECT_EQ(f.doc.RemoveEntities(1, &selection, TRUE, FALSE, 0), 200);
    EXPECT_EQ(view.CountDraws(10), 1);  // only the construction line one by one
    ASSERT_EQ(view.m_Areas.size(), 1u);
    // The far point is at (100,40), so the limits of 150 and 90 require the area to reach at least
    // 50 beyond it.
    EXPECT_LE(view.m_Areas[0].x1, -50.0);
    EXPECT_GE(view.m_Areas[0].x2, 150.0);
    EXPECT_GE(view.m_Areas[0].y2, 90.0);
    // Redoing the removal marks their area for the paint after the step: a
    // paint before it would draw them all again. Both ways the construction
    // line, which runs past that area, is marked along its whole run.
    ASSERT_TRUE(f.doc.UndoPage(1));
    const auto handed = [&] {
        return std::count(view.m_Imaginaries.begin(), view.m_Imaginaries.end(), construction);
    };
    // Nothing was cleared since the removal, so a count of one also shows that the removal itself
    // did not hand the line over.
    EXPECT_EQ(handed(), 1) << "undo: the construction line comes back";
    view.m_Invalid.clear();
    view.m_Imaginaries.clear();
    ASSERT_TRUE(f.doc.RedoPage(1));
    // m_Areas was not cleared, so it still holds only the area of the first removal: redo repaints
    // none at once and leaves one invalid area instead.
    EXPECT_EQ(view.m_Areas.size(), 1u);
    ASSERT_EQ(view.m_Invalid.size(), 1u);
    EXPECT_GE(view.m_Invalid[0].x2, 100.0);
    EXPECT_EQ(handed(), 1) << "redo: the construction line leaves";
    f.doc.RemoveView(&view);
}

// Undo and redo must return false, and draw nothing, when the page has no step in that direction
// or is not loaded.
TEST(EntityEditing, UndoAndRedoBoundaries)
{
    EditFixture f;
    CRecordingView view(1);
    f.doc.AddView(&view);
    EXPECT_FALSE(f.doc.UndoPage(1));
    EXPECT_FALSE(f.doc.RedoPage(1));
    EXPECT_FALSE(f.doc.UndoPage(2));
    EXPECT_TRUE(view.m_Draws.empty());

    auto* text = new CText;
    f.doc.AddEntity(1, text, TRUE, FALSE);
    // The add is recorded but not yet undone, so there is nothing to redo.
    EXPECT_FALSE(f.doc.RedoPage(1));
    EXPECT_TRUE(f.doc.UndoPage(1));
    EXPECT_EQ(view.CountDraws(10), 1);  // erased before it leaves
    EXPECT_TRUE(f.page->m_pList->IsEmpty());
    EXPECT_EQ(f.page->m_nRecordCount, 0);
    EXPECT_FALSE(f.doc.UndoPage(1));
    EXPECT_TRUE(f.doc.RedoPage(1));
    // Draws add up over the whole test, so one also means that neither the add nor the undo sent a
    // draw of this kind.
    EXPECT_EQ(view.CountDraws(-1), 1);  // drawn as it returns
    EXPECT_TRUE(view.Got(33000, reinterpret_cast<WPARAM>(&f.doc.m_ConnectPoints)));
    EXPECT_EQ(f.page->m_nRecordCount, 1);
    f.doc.RemoveView(&view);
}

// The view stays registered after the unload and must not keep a pointer to the page.
TEST(EntityEditing, UnloadingAPageLetsGoOfItInItsView)
{
    EditFixture f;
    CRecordingView view(1);
    f.doc.AddView(&view);
    f.doc.UnloadPage(1);
    EXPECT_EQ(view.m_pPage, nullptr);
    f.doc.RemoveView(&view);
}

} // namespace

namespace {

// Calls that name a page reach only the views showing it, except in a document of kind 3, where
// they reach every view.
TEST(PageViews, OperationsReachTheViewsOfThePage)
{
    EditFixture f;
    CRecordingView a(1), b(2);
    f.doc.AddView(&a);
    f.doc.AddView(&b);
    EXPECT_EQ(f.doc.FindPageView(2), static_cast<CPageView*>(&b));
    EXPECT_EQ(f.doc.FindPageView(3), nullptr);
    EXPECT_EQ(f.doc.CountPageViews(1), 1);

    f.doc.SendCommandToPageViews(1, 33000, FALSE);
    // TRUE posts the command instead of sending it, so it lands in m_Posted with the command
    // number in wParam.
    f.doc.SendCommandToPageViews(1, 33001, TRUE);
    EXPECT_TRUE(a.Got(WM_COMMAND, 33000));
    ASSERT_EQ(a.m_Posted.size(), 1u);
    EXPECT_EQ(a.m_Posted[0].wParam, 33001u);
    EXPECT_TRUE(b.m_Messages.empty());
    f.doc.m_nDocKind = 3;  // a format: every view, whatever page is named
    f.doc.SendCommandToPageViews(9, 33002, FALSE);
    EXPECT_TRUE(a.Got(WM_COMMAND, 33002));
    EXPECT_TRUE(b.Got(WM_COMMAND, 33002));
    f.doc.UpdatePageTitles(9);
    EXPECT_EQ(a.m_nCaptions + b.m_nCaptions, 2);
    f.doc.m_nDocKind = 1;
    f.doc.UpdatePageTitles(2);
    // Back in kind 1, only b shows page 2: its count goes from one to two.
    EXPECT_EQ(b.m_nCaptions, 2);

    auto* text = new CText;
    // Having nothing to send still counts as success; only a null entity makes the call return
    // false.
    EXPECT_TRUE(f.doc.SendEntityDrawToViews(1, text));  // empty page: nothing sent
    EXPECT_FALSE(a.Got(0x815D, reinterpret_cast<WPARAM>(text)));
    f.doc.AddEntity(1, text, TRUE, FALSE);
    EXPECT_TRUE(f.doc.SendEntityDrawToViews(1, text));
    EXPECT_TRUE(a.Got(0x815D, reinterpret_cast<WPARAM>(text)));
    EXPECT_FALSE(f.doc.SendEntityDrawToViews(1, nullptr));

    CEntityList list;
    list.AddTail(text);
    EXPECT_TRUE(f.doc.InvalidateEntitiesInViews(1, &list));
    EXPECT_EQ(a.m_Invalid.size(), 1u);
    EXPECT_TRUE(b.m_Invalid.empty());

    // The page keeps its object and takes the new number, and the view showing it must follow, or
    // later calls for page 4 would miss it.
    f.doc.SetPageNumber(1, 4);
    EXPECT_EQ(f.page->m_nPageNo, 4);
    EXPECT_EQ(a.m_nPage, 4);
    EXPECT_EQ(b.m_nPage, 2);
    EXPECT_EQ(f.doc.GetPageData(4), f.page);
    f.doc.RemoveView(&a);
    f.doc.RemoveView(&b);
}

} // namespace
