// Groups and cables from the view: the group codes of the re-added copies,
// the menu rules from the selection's counts, the cable's name and comment
// texts, the release of groups and cables, each as one undo step.

#include "view/tests/ViewEditKit.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/win/CmdUI.h"
#include "view/ViewEditHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Walks the list from head to tail; GetNext returns the current entity and moves pos on, and an
// empty page gives an empty vector. Only the pointers are copied, so a result shows the page as it
// was at the call and must be fetched again after a command or an undo.
std::vector<CEntity*> GrPageEntities(CDataContainer* page)
{
    std::vector<CEntity*> out;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        out.push_back(page->m_pList->GetNext(pos));
    return out;
}

// The radius is fixed at 20, so tests choose only the place and whether the circle is auxiliary
// (aux other than 0). The caller owns the circle until it is put on a page.
CCircle* GrCircle(double x, double y, int aux = 0)
{
    auto* c = new CCircle;
    c->m_ptCenter = CDoublePoint(x, y);
    c->m_dRadius = 20;
    c->m_nAux = aux;
    return c;
}

// Stands in for the cable dialog: EditCable returns what accept says and fills in the two strings
// only when it is TRUE. The caret in the default name is deliberate, since the cable test expects
// a line break in its place.
class CGrCableHost : public CViewEditHost {
public:
    BOOL accept = TRUE;
    CString name = L"W1^A";
    CString comment = L"cmt";
    int asked = 0;
    BOOL EditCable(CString& n, CString& c) override
    {
        ++asked;
        if (!accept)
            return FALSE;
        n = name;
        c = comment;
        return TRUE;
    }
};

} // namespace

TEST(ViewGroups, GroupCodesRunOverTheRealCopiesAsOneStep)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    auto* pen = new CMovePen(CDoublePoint(0, 0));
    auto* l1 = new CLine(CDoublePoint(100, 0));
    auto* l2 = new CLine(CDoublePoint(100, 100));
    CCircle* aux = GrCircle(500, 500, 1);
    CCircle* circle = GrCircle(300, 300);
    for (CEntity* e : std::vector<CEntity*>{pen, l1, l2, aux, circle})
        EditPut(page, e);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    // The move pen is left out of the selection on purpose: the command has to see to the start
    // point of the line chain by itself.
    EditSelect({l1, l2, aux, circle});
    // None of the four carries a group code yet, so grouping (32986) is offered and cancelling a
    // group (32987) is not.
    EXPECT_EQ(EditMenuState(view, 32986).enabled, 1);
    EXPECT_EQ(EditMenuState(view, 32987).enabled, 0);

    view->SendMessage(WM_COMMAND, 32986, 0);
    // Taking the originals off and adding the coded copies must count as one step, or a single
    // undo would leave the page half changed.
    EXPECT_EQ(UndoCount(page), 1);
    // The flag is static and so shared by every view; it has to be back at 0 once the command has
    // returned.
    EXPECT_EQ(CLentraxView::s_bReAdding, 0);
    // The copies replace the selection: a move pen for the chain's start,
    // the two lines and the circle; the original move pen went with the
    // first line, the only one starting from it. The auxiliary circle's
    // copy goes to the page's head, as auxiliaries do, and keeps code 0
    // between the first and the last member.
    const std::vector<CEntity*> now = GrPageEntities(page);
    ASSERT_EQ(now.size(), 5u);
    EXPECT_TRUE(now[0]->IsImaginary());
    ASSERT_EQ(now[1]->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(now[1]->GetFirstPoint(), CDoublePoint(0, 0));
    EXPECT_EQ(page->m_pList->Find(pen), nullptr);
    std::vector<int> codes;
    for (CEntity* e : now)
        codes.push_back(e->m_nGroup);
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 2, 3}));
    // The new selection: the added entities from the first one on, move
    // pens left out.
    CObList* selection = CPDFuncManager::GetSelectionList();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetCount(), 3);
    EXPECT_NE(selection->Find(now[4]), nullptr);

    // One group and one single: two again; a cable in it forbids.
    auto* single = GrCircle(900, 900);
    EditPut(page, single);
    // now[4] has code 3, the end of the group, and counts for the group as one unit. With the
    // single circle that makes two, enough to group again, while the code itself allows
    // cancelling.
    EditSelect({now[4], single});
    EXPECT_EQ(EditMenuState(view, 32986).enabled, 1);
    EXPECT_EQ(EditMenuState(view, 32987).enabled, 1);
    // Only the cable flag changes here, not the group code, so it alone turns grouping off. It is
    // put back before the undo.
    now[4]->m_bCable = 1;
    EXPECT_EQ(EditMenuState(view, 32986).enabled, 0);
    now[4]->m_bCable = 0;
    // The selection still points at the single circle, so it is emptied before the circle is
    // deleted. The circle leaves by a plain list removal, not by a command, so the grouping stays
    // the step that the next undo takes back.
    CPDFuncManager::ClearSelection();
    page->m_pList->RemoveAt(page->m_pList->Find(single));
    delete single;

    // One undo brings the selection back ungrouped.
    CPDFuncManager::ClearSelection();
    EXPECT_EQ(view->EditUndo(), 1);
    // (The document keeps the move pen it put before the second line when
    // the first went; the figures are the same.)
    std::vector<CEntity*> figures;
    for (CEntity* e : GrPageEntities(page))
        if (e->m_nType != ENTITY_MOVEPEN)
            figures.push_back(e);
    // The comparison is by pointer, so the undo must bring back the original objects and not equal
    // copies. The auxiliary circle was put fourth yet stands first, because auxiliaries go to the
    // head.
    EXPECT_EQ(figures, (std::vector<CEntity*>{aux, l1, l2, circle}));
    EXPECT_EQ(page->m_pList->GetAt(page->m_pList->FindIndex(1)), pen);
    for (CEntity* e : std::vector<CEntity*>{l1, l2, aux, circle}) {
        EXPECT_NE(page->m_pList->Find(e), nullptr);
        EXPECT_EQ(e->m_nGroup, 0);
    }
}

TEST(ViewGroups, GroupCancellationUngroupsAllButCableMembers)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    std::vector<CEntity*> members;
    for (int i = 0; i < 3; ++i) {
        CCircle* c = GrCircle(100 + 200 * i, 100);
        // Gives a complete group of three: code 1 for i = 0, code 2 for i = 1 and code 3 for i =
        // 2.
        c->m_nGroup = i == 0 ? 1 : (i == 2 ? 3 : 2);
        EditPut(page, c);
        members.push_back(c);
    }
    CCircle* cableEnd = GrCircle(900, 100);
    cableEnd->m_nGroup = 3;
    cableEnd->m_bCable = 1;
    EditPut(page, cableEnd);
    members.push_back(cableEnd);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    EditSelect(members);
    EXPECT_EQ(EditMenuState(view, 32987).enabled, 1);
    EXPECT_EQ(EditMenuState(view, 32986).enabled, 0);  // a cable is in the selection
    view->SendMessage(WM_COMMAND, 32987, 0);
    EXPECT_EQ(UndoCount(page), 1);
    const std::vector<CEntity*> now = GrPageEntities(page);
    ASSERT_EQ(now.size(), 4u);
    std::vector<int> codes;
    for (CEntity* e : now)
        codes.push_back(e->m_nGroup);
    // The three plain circles drop to 0. The fourth keeps its 3 because its cable flag is set;
    // cables have their own release command.
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 3}));
    CPDFuncManager::ClearSelection();
    EXPECT_EQ(view->EditUndo(), 1);
    // Compares pointers and order: the very objects put on the page are back in their old places.
    EXPECT_EQ(GrPageEntities(page), members);
}

TEST(ViewGroups, WhollyLockedSelectionIsNotGrouped)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CCircle* a = GrCircle(100, 100);
    CCircle* b = GrCircle(200, 200);
    // Both circles lie on the layer that is locked below, so no member is left that could be
    // grouped.
    a->m_nLayer = b->m_nLayer = 3;
    EditPut(page, a);
    EditPut(page, b);
    LockLayer(page, 3);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    EditSelect({a, b});
    // The check on the prompts expects an exact list, so anything recorded while the view was
    // opened and the selection made has to go first.
    view->Forget();
    view->SendMessage(WM_COMMAND, 32986, 0);
    // One prompt for the whole selection, not one for each locked circle, and no undo step for a
    // command that did nothing.
    EXPECT_EQ(view->PromptIds(), std::vector<UINT>{24222});
    EXPECT_EQ(UndoCount(page), 0);
    EXPECT_EQ(a->m_nGroup, 0);
    CPDFuncManager::ClearSelection();
}

TEST(ViewGroups, CableGetsNameAndCommentTextsAndCancelRemovesThem)
{
    // The host is declared before the scope and the harness, so it is destroyed last and stays
    // valid for as long as either can still reach it.
    CGrCableHost host;
    EditHostScope scope(&host);
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CCircle* a = GrCircle(100, 100);
    CCircle* b = GrCircle(300, 100);
    EditPut(page, a);
    EditPut(page, b);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    EditSelect({a, b});
    EXPECT_EQ(EditMenuState(view, 33662).enabled, 1);
    EXPECT_EQ(EditMenuState(view, 33663).enabled, 0);

    // Cancel in the dialog: nothing changes.
    host.accept = FALSE;
    view->SendMessage(WM_COMMAND, 33662, 0);
    EXPECT_EQ(UndoCount(page), 0);
    EXPECT_EQ(page->m_pList->GetCount(), 2);

    host.accept = TRUE;
    view->SendMessage(WM_COMMAND, 33662, 0);
    EXPECT_EQ(UndoCount(page), 1);
    std::vector<CText*> texts;
    std::vector<CEntity*> members;
    // Splits the page into texts and members by their real type. Each vector keeps the page order,
    // which the index checks below rely on.
    for (CEntity* e : GrPageEntities(page)) {
        if (auto* t = dynamic_cast<CText*>(e))
            texts.push_back(t);
        else
            members.push_back(e);
    }
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(members.size(), 2u);
    // The caret in the name has become a line break: "W1^A" is stored as "W1", CR LF, "A".
    EXPECT_EQ(std::wstring(CString(texts[0]->m_Text).GetString()), L"W1\r\nA");
    // The texts belong to the cable's group and come first: name 1, comment 2, circle a 2, circle
    // b 3.
    EXPECT_EQ(texts[0]->m_nGroup, 1);
    EXPECT_EQ(texts[0]->m_nPosiH, 1);
    EXPECT_EQ(texts[0]->m_nPosiV, 2);
    EXPECT_EQ(std::wstring(CString(texts[1]->m_Text).GetString()), L"cmt");
    EXPECT_EQ(texts[1]->m_nGroup, 2);
    EXPECT_EQ(texts[1]->m_nPosiV, 0);
    // Both stand at the first member's first mark point.
    CDoublePoint marks[256];
    // There must be at least one mark before marks[0] may be read. Both texts share this origin
    // and differ in their vertical setting, 2 for the name and 0 for the comment.
    ASSERT_NE(a->GetMarkPos(marks), 0);
    EXPECT_DOUBLE_EQ(texts[0]->m_ptOrigin.x, marks[0].x);
    EXPECT_DOUBLE_EQ(texts[0]->m_ptOrigin.y, marks[0].y);
    for (CText* t : texts)
        EXPECT_EQ(t->m_bCable, 1);
    EXPECT_EQ(members[0]->m_nGroup, 2);
    EXPECT_EQ(members[1]->m_nGroup, 3);
    EXPECT_EQ(members[0]->m_bCable, 1);
    CObList* selection = CPDFuncManager::GetSelectionList();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->GetCount(), 4);
    EXPECT_EQ(selection->GetHead(), texts[0]);

    // With the whole cable selected its own commands are open, while plain grouping is refused
    // because of the cable flags.
    EXPECT_EQ(EditMenuState(view, 33663).enabled, 1);
    EXPECT_EQ(EditMenuState(view, 33665).enabled, 1);
    EXPECT_EQ(EditMenuState(view, 33666).enabled, 1);
    EXPECT_EQ(EditMenuState(view, 32986).enabled, 0);

    // Releasing the cable is a second step of its own. It removes both texts and clears the code
    // and the flag of the two circles, which stay on the page.
    view->SendMessage(WM_COMMAND, 33663, 0);
    EXPECT_EQ(UndoCount(page), 2);
    const std::vector<CEntity*> after = GrPageEntities(page);
    ASSERT_EQ(after.size(), 2u);
    for (CEntity* e : after) {
        EXPECT_EQ(dynamic_cast<CText*>(e), nullptr);
        EXPECT_EQ(e->m_nGroup, 0);
        EXPECT_EQ(e->m_bCable, 0);
    }
    CPDFuncManager::ClearSelection();
}

TEST(ViewGroups, DecomposeIsOneUndoStepAndNeedsNoGroups)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(1000, 1000);
    symbol->m_nSymNo = 1;
    symbol->m_bOwn = 1;
    // The symbol brings its figures in its own list, a move pen and one line; these are the two
    // entities counted on the page after decomposing.
    symbol->m_pOwnList = new CEntityList(10);
    symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(0, 0)));
    symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(100, 0)));
    EditPut(page, symbol);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    EditSelect({symbol});
    EXPECT_EQ(EditMenuState(view, 33293).enabled, 1);
    view->SendMessage(WM_COMMAND, 33293, 0);
    EXPECT_EQ(page->m_pList->Find(symbol), nullptr);
    EXPECT_EQ(page->m_pList->GetCount(), 2);
    EXPECT_EQ(UndoCount(page), 1);
    EXPECT_EQ(view->EditUndo(), 1);
    EXPECT_EQ(page->m_pList->GetCount(), 1);
    // Undo puts back the same symbol object, so the pointer can still be used for the menu check
    // below.
    EXPECT_EQ(page->m_pList->GetHead(), symbol);
    // A group in the selection disables it.
    symbol->m_nGroup = 3;
    EditSelect({symbol});
    EXPECT_EQ(EditMenuState(view, 33293).enabled, 0);
    symbol->m_nGroup = 0;
    CPDFuncManager::ClearSelection();
}
