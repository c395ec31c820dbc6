// The view's clipboard commands, Delete and the page-wide clean-ups on a
// real view: what Copy and Cut put into the program's clipboard (locked
// layers, the prompts, the source), when Paste is allowed by document kind,
// Paste to Absolute Position, the partial Delete, the overlap deletion and
// Cancel All Groups, Delete All Data.

#include "view/tests/ViewChangeKit.h"

#include "commands/PDSelect.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "symbols/tests/LibraryMaker.h"
#include "platform/win/CmdUI.h"
#include "view/ViewClipboard.h"

#include <gtest/gtest.h>

namespace {

// The circle is a bare heap object on no page yet. A test either passes it to Add, which puts it
// on the page, or drops it straight into the clipboard's list. Its first point is its centre,
// which the absolute paste test relies on.
CCircle* ClCircle(double x, double y, double r = 30.0)
{
    auto* c = new CCircle;
    c->m_ptCenter = CDoublePoint(x, y);
    c->m_dRadius = r;
    return c;
}

// Clears the old selection before handing over the new list, so a command sees just the given
// entities. The list holds pointers to the page's own entities, not copies, and is not freed here
// once AddSelectionList has it.
void ClSelect(std::initializer_list<CEntity*> entities)
{
    auto* list = new CObList(10);
    for (CEntity* e : entities)
        list->AddTail(e);
    CPDFuncManager::ClearSelection();
    CPDFuncManager::AddSelectionList(list);
}

// Copies the page's pointers in list order, so a test can check both which objects survived a
// command and where they now stand.
std::vector<CEntity*> ClEntities(CDataContainer* page)
{
    std::vector<CEntity*> out;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        out.push_back(page->m_pList->GetNext(pos));
    return out;
}

// The clipboard belongs to the whole program and outlives a test. Emptying its list is not enough:
// the source, the scale, the cut mark and both base points would carry over, so they are set back
// by hand.
void ClResetClipboard()
{
    KvEmptyViewClipboard();
    KvViewClipboard& clip = TheViewClipboard();
    clip.sourcePath.Empty();
    clip.sourcePage = 0;
    clip.sourceOldVersion = 0;
    clip.sourceScale = 1.0;
    clip.cut = 0;
    clip.basePoint = clip.savedBasePoint = CDoublePoint();
}

// Lets the view's update handler decide on the command and returns the enabled state it left: 1
// for enabled, 0 for disabled.
int ClUpdate(CView* view, UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, FALSE);
    return ui.m_nEnabled;
}

// Each test gets a document of kind 1 with an empty page 1 at scale 1/2, shown in a view. The
// command manager is static, so SetUp points it at this view and page, and TearDown drops the
// selection before the next test.
class ViewClipboard : public testing::Test {
protected:
    void SetUp() override
    {
        ClResetClipboard();
        page = MakeEmptyPage(1);
        // Copy reads this text as the number 0.5, and Paste to Absolute Position compares that
        // number with the clipboard's source scale.
        page->m_PageInfo.m_strScale = L"1/2";
        doc = c.NewDocument(1, {page});
        view = c.OpenView(doc);
        ASSERT_NE(view, nullptr);
        CPDFuncManager::CreateDrawTool(0, 0);
        CPDFuncManager::SetView(view);
        CPDFuncManager::SetDataContainer(page);
    }
    void TearDown() override
    {
        CPDFuncManager::ClearSelection();
        ClResetClipboard();
    }
    // Adds to page 1 through the document and returns the same pointer, so a test can go on
    // setting fields on the entity that now lies on the page. AddSegment passes FALSE for the pen
    // and leaves the commit to its line.
    template <class T>
    T* Add(T* e, BOOL commit = TRUE)
    {
        doc->AddEntity(1, e, commit, TRUE);
        return e;
    }
    // A segment is two entities on the page, a pen at the start and a line to the end, so it
    // raises Count by 2. The line finds its start through m_pStart, which is set here by hand.
    CLine* AddSegment(CDoublePoint a, CDoublePoint b)
    {
        auto* pen = Add(new CMovePen(a), FALSE);
        auto* line = Add(new CLine(b));
        line->m_pStart = pen;
        return line;
    }
    int Count() const { return static_cast<int>(page->m_pList->GetCount()); }

    ViewChangeHarness c;
    CDataContainer* page = nullptr;
    CLentraxDoc* doc = nullptr;
    CRecordingView* view = nullptr;
};

// The page holds four entities: two circles, a pen and a line. One circle is on the locked layer,
// so Copy takes the other circle and the line, and the line brings a pen although only the line
// was selected.
TEST_F(ViewClipboard, CopySkipsLockedEntitiesSaysSoAndRecordsTheSource)
{
    LockLayer(page, 5);
    CCircle* free = Add(ClCircle(10, 10));
    CCircle* locked = Add(ClCircle(20, 20));
    locked->m_nLayer = 5;
    CLine* line = AddSegment({0, 0}, {50, 0});
    // Copy takes its base point from this shared reference; the values 7 and 8 differ from the
    // zeros of a reset clipboard, so a missed transfer shows.
    TheSelectSharedState().pasteReference = CDoublePoint(7, 8);
    ClSelect({free, locked, line});
    EXPECT_EQ(ClUpdate(view, ID_VIEW_EDIT_COPY), 1);
    ASSERT_EQ(view->EditCopy(), 1);
    KvViewClipboard& clip = TheViewClipboard();
    ASSERT_EQ(clip.list.GetCount(), 3);   // the circle, the line and a pen at its start
    EXPECT_EQ(view->PromptIds(), std::vector<UINT>{IDS_VIEW_SOME_LOCKED});
    EXPECT_EQ(clip.sourcePage, 1);
    EXPECT_EQ(clip.sourceScale, 0.5);
    EXPECT_EQ(clip.cut, 0);
    EXPECT_EQ(clip.basePoint, CDoublePoint(7, 8));
    EXPECT_EQ(clip.savedBasePoint, CDoublePoint(7, 8));
    EXPECT_EQ(Count(), 4);   // Copy leaves the page alone
    // Copy also ends the selection, so a test that goes on to Cut has to select again.
    EXPECT_EQ(CPDFuncManager::HasSelection(), 0);
}

// Everything locked: the prompt, and the clipboard keeps what it held.
TEST_F(ViewClipboard, CopyOfOnlyLockedEntitiesKeepsTheClipboard)
{
    LockLayer(page, 5);
    CCircle* locked = Add(ClCircle(20, 20));
    locked->m_nLayer = 5;
    // One circle is put in beforehand so that a clipboard left alone (count 1) can be told from
    // one that was emptied and then not filled.
    TheViewClipboard().list.AddTail(ClCircle(1, 1));
    ClSelect({locked});
    EXPECT_EQ(view->EditCopy(), 0);
    EXPECT_EQ(view->PromptIds(), std::vector<UINT>{IDS_VIEW_ALL_LOCKED});
    EXPECT_EQ(TheViewClipboard().list.GetCount(), 1);
    // The view's record is cleared before the same selection goes through Cut, which must refuse
    // as Copy did and leave both the page and the clipboard at one entity.
    view->Forget();
    EXPECT_EQ(view->EditCut(), 0);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(TheViewClipboard().list.GetCount(), 1);
}

// Taking the entity off the page and filling the clipboard counts as one undo step. The second
// circle is not selected and must stay.
TEST_F(ViewClipboard, CutTakesTheSelectionOffThePageInOneStep)
{
    CCircle* a = Add(ClCircle(10, 10));
    Add(ClCircle(90, 90));
    const int steps = UndoCount(page);
    ClSelect({a});
    ASSERT_EQ(view->EditCut(), 1);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(UndoCount(page), steps + 1);
    EXPECT_EQ(TheViewClipboard().cut, 1);
    ASSERT_EQ(TheViewClipboard().list.GetCount(), 1);
    // The clipboard holds a different object from the one that was on the page.
    EXPECT_NE(TheViewClipboard().list.GetHead(), a);
}

// One entity at a time is put into the clipboard and the document's kind is switched, so each row
// of the table tests one pair of kind and content.
TEST_F(ViewClipboard, PasteIsAllowedByDocumentKindAndWhatTheClipboardHolds)
{
    enum What { Plain, Connection, Symbol, OrBranch, CableMember, OwnSymbol };
    struct Case {
        int kind;
        What what;
        bool allowed;
    };
    // Kind 1 takes plain figures, symbols and OR branches but neither connection points nor
    // symbols that carry their own definition. Kind 3 takes the plain figure and refuses the
    // connection and the symbol, while kind 4 takes the connection. Cable members are refused in
    // kinds 6 and 7, though kind 6 takes the same circle without the cable mark.
    const Case cases[] = {
        {1, Plain, true},       {1, Connection, false}, {1, Symbol, true},       {1, OrBranch, true},
        {1, OwnSymbol, false},  {3, Plain, true},       {3, Connection, false},  {3, Symbol, false},
        {7, CableMember, false}, {4, Connection, true}, {4, Symbol, false},      {5, OrBranch, false},
        {6, CableMember, false}, {6, Plain, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " what " << k.what);
        // Without this the entity of the row before would still be in the list and could decide
        // the answer.
        KvEmptyViewClipboard();
        CEntity* e = nullptr;
        switch (k.what) {
        case Plain:
            e = ClCircle(0, 0);
            break;
        case Connection:
            e = new CContPoint;
            break;
        case Symbol:
            e = new CSymbol;
            break;
        case OrBranch:
            e = new COR;
            break;
        case CableMember:
            e = ClCircle(0, 0);
            e->m_bCable = 1;
            break;
        case OwnSymbol: {
            auto* s = new CSymbol;
            s->m_bOwn = 1;
            e = s;
            break;
        }
        }
        TheViewClipboard().list.AddTail(e);
        doc->m_nDocKind = k.kind;
        EXPECT_EQ(view->CanPasteClipboard() != FALSE, k.allowed);
    }
    doc->m_nDocKind = 1;
    // With nothing in the clipboard even kind 1 refuses, and the Paste command is disabled to
    // match.
    KvEmptyViewClipboard();
    EXPECT_FALSE(view->CanPasteClipboard());
    EXPECT_EQ(ClUpdate(view, ID_VIEW_EDIT_PASTE), 0);
}

// The page's scale is 0.5. A clipboard from a page at 0.25 leaves the command disabled; at 0.5 it
// is enabled, and the circles land on their old centres with no pointer position involved.
TEST_F(ViewClipboard, PasteToAbsolutePositionKeepsCoordinatesOnlyAtTheSameScale)
{
    KvViewClipboard& clip = TheViewClipboard();
    clip.list.AddTail(ClCircle(300, 400));
    clip.list.AddTail(ClCircle(350, 420));
    clip.sourceScale = 0.25;
    EXPECT_EQ(ClUpdate(view, ID_VIEW_PASTE_ABSOLUTE), 0);
    clip.sourceScale = 0.5;
    EXPECT_EQ(ClUpdate(view, ID_VIEW_PASTE_ABSOLUTE), 1);
    const int steps = UndoCount(page);
    view->SendMessage(WM_COMMAND, ID_VIEW_PASTE_ABSOLUTE, 0);
    std::vector<CEntity*> now = ClEntities(page);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->GetFirstPoint(), CDoublePoint(300, 400));
    EXPECT_EQ(now[1]->GetFirstPoint(), CDoublePoint(350, 420));
    // Two entities were pasted, yet the history grows by one.
    EXPECT_EQ(UndoCount(page), steps + 1);
    // The clipboard keeps its own entities for the next paste.
    EXPECT_EQ(clip.list.GetCount(), 2);
    EXPECT_NE(clip.list.GetHead(), now[0]);
}

// A delete that removes just part of the selection still returns 1. The locked circle stays on the
// page and stays selected; after a full delete no selection is left, and with nothing selected the
// command returns 0.
TEST_F(ViewClipboard, DeleteOfPartlyLockedSelectionKeepsTheLockedOnesSelected)
{
    LockLayer(page, 5);
    CCircle* free = Add(ClCircle(10, 10));
    CCircle* locked = Add(ClCircle(20, 20));
    locked->m_nLayer = 5;
    ClSelect({free, locked});
    EXPECT_EQ(view->EditDelete(), 1);
    EXPECT_EQ(Count(), 1);
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);
    EXPECT_EQ(CPDFuncManager::GetSelectionList()->GetHead(), locked);

    CCircle* other = Add(ClCircle(40, 40));
    ClSelect({other});
    EXPECT_EQ(view->EditDelete(), 1);
    EXPECT_EQ(CPDFuncManager::HasSelection(), 0);
    CPDFuncManager::ClearSelection();
    EXPECT_EQ(view->EditDelete(), 0);
}

// Thirteen entities go in and ten remain. The second circle at (10, 10) and the second single
// segment, a pen and its line, are removed: three entities, but the message counts the segment as
// one element and says 2. The two equal texts stay, and so do the coinciding circles g1 and g2,
// which carry group marks.
TEST_F(ViewClipboard, OverlapDeletionRemovesCopiesAndPutsLineChainsFirst)
{
    CText* text = Add(new CText);
    text->SetText(L"A");
    CText* twin = Add(new CText);
    twin->SetText(L"A");
    CCircle* c1 = Add(ClCircle(10, 10));
    CLine* l1 = AddSegment({0, 0}, {100, 0});
    CCircle* c2 = Add(ClCircle(10, 10));
    CCircle* g1 = Add(ClCircle(70, 70));
    g1->m_nGroup = 1;
    CCircle* g2 = Add(ClCircle(70, 70));
    g2->m_nGroup = 3;
    AddSegment({0, 0}, {100, 0});
    // A chain of two segments keeps both, even where its first matches.
    CLine* chain1 = AddSegment({0, 0}, {100, 0});
    // The test does not set this line's start itself; after the command it must be chain1, so the
    // reordering has to keep the link.
    CLine* chain2 = Add(new CLine(CDoublePoint(100, 100)));
    CEntity* pen1 = static_cast<CLine*>(l1)->m_pStart;
    CEntity* chainPen = chain1->m_pStart;
    // Adding the entities may have marked the page, so the mark is cleared here; a set mark at the
    // end then comes from the command.
    page->SetModified(FALSE);
    CScriptedUser user;
    // The first answer is for the question, the second for the report of how many were deleted.
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    view->SendMessage(WM_COMMAND, ID_VIEW_DELETE_OVERLAPPING, 0);
    EXPECT_EQ(std::wstring(user.LastMessageBoxText().GetString()), L"2 overlapping elements were deleted.");
    // Pens and lines come first, chain by chain, then the rest in their old order. The comparison
    // is by pointer, so of two equal elements the earlier one has to survive: c1 rather than c2.
    const std::vector<CEntity*> expected = {pen1, l1, chainPen, chain1, chain2, text, twin, c1, g1, g2};
    EXPECT_EQ(ClEntities(page), expected);
    (void)c2;
    EXPECT_EQ(chain2->m_pStart, chain1);
    EXPECT_TRUE(page->IsModified());
    // No undo step is left after the command, unlike Delete All Data, which adds one.
    EXPECT_EQ(UndoCount(page), 0);
}

// A single message box proves that after No there is neither a deletion nor a closing report.
TEST_F(ViewClipboard, OverlapDeletionAsksFirstAndDoesNothingOnNo)
{
    Add(ClCircle(10, 10));
    Add(ClCircle(10, 10));
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDNO);
    view->SendMessage(WM_COMMAND, ID_VIEW_DELETE_OVERLAPPING, 0);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

// Marks 1 and 3 are both cleared along with the group number, while the circle with the cable mark
// keeps its group. As with the overlap deletion, no undo step remains.
TEST_F(ViewClipboard, CancelAllGroupsKeepsCablesGrouped)
{
    CCircle* a = Add(ClCircle(1, 1));
    a->m_nGroup = 1;
    a->m_nGroupNo = 4;
    CCircle* b = Add(ClCircle(2, 2));
    b->m_nGroup = 3;
    b->m_nGroupNo = 4;
    CCircle* cable = Add(ClCircle(3, 3));
    cable->m_nGroup = 1;
    cable->m_bCable = 1;
    EXPECT_EQ(ClUpdate(view, ID_VIEW_CANCEL_ALL_GROUPS), 1);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    view->SendMessage(WM_COMMAND, ID_VIEW_CANCEL_ALL_GROUPS, 0);
    EXPECT_EQ(a->m_nGroup, 0);
    EXPECT_EQ(a->m_nGroupNo, 0u);
    EXPECT_EQ(b->m_nGroup, 0);
    EXPECT_EQ(cable->m_nGroup, 1);
    EXPECT_EQ(UndoCount(page), 0);
    EXPECT_EQ(std::wstring(user.LastMessageBoxText().GetString()), L"All the group data were canceled.");
}

// The page holds three entities, the circle plus the pen and line of the segment. No leaves them
// all; Yes removes them in one step, and a single undo brings back all three.
TEST_F(ViewClipboard, DeleteAllDataIsOneUndoStep)
{
    Add(ClCircle(1, 1));
    AddSegment({0, 0}, {10, 10});
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDNO);
    view->SendMessage(WM_COMMAND, ID_VIEW_DELETE_ALL_DATA, 0);
    EXPECT_EQ(Count(), 3);
    const int steps = UndoCount(page);
    user.QueueMessageBoxAnswer(IDYES);
    view->SendMessage(WM_COMMAND, ID_VIEW_DELETE_ALL_DATA, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(UndoCount(page), steps + 1);
    EXPECT_EQ(view->EditUndo(), 1);
    EXPECT_EQ(Count(), 3);
}

// An empty page leaves the command disabled. With two circles it runs as interrupt type 1 and
// selects both.
TEST_F(ViewClipboard, SelectAllDataSelectsThePageWhenItHasEntities)
{
    EXPECT_EQ(ClUpdate(view, ID_VIEW_SELECT_ALL_DATA), 0);
    Add(ClCircle(1, 1));
    Add(ClCircle(50, 50));
    EXPECT_EQ(ClUpdate(view, ID_VIEW_SELECT_ALL_DATA), 1);
    view->SendMessage(WM_COMMAND, ID_VIEW_SELECT_ALL_DATA, 0);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 1);
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 2);
    // The command leaves its interrupt tool running in the static manager, so it is cancelled and
    // ended here before the next test.
    CPDFuncManager::Cancel();
    CPDFuncManager::EndInterruptTool();
}

// The assist line goes without any mark of its own, the circle because of m_nAux. A marked circle
// that belongs to a group stays, as does the plain one, and both removals share one undo step.
TEST_F(ViewClipboard, DeleteAllAuxiliaryDataTakesUngroupedConstructionsOnly)
{
    CAssistLine* assist = Add(new CAssistLine);
    CCircle* auxCircle = Add(ClCircle(5, 5));
    auxCircle->m_nAux = 1;
    CCircle* groupedAux = Add(ClCircle(6, 6));
    groupedAux->m_nAux = 1;
    groupedAux->m_nGroup = 1;
    CCircle* plain = Add(ClCircle(7, 7));
    const int steps = UndoCount(page);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    view->SendMessage(WM_COMMAND, ID_VIEW_DELETE_ALL_AUXILIARY, 0);
    EXPECT_EQ(ClEntities(page), (std::vector<CEntity*>{groupedAux, plain}));
    EXPECT_EQ(UndoCount(page), steps + 1);
    (void)assist;
}

// In a drawing that carries its symbols' definitions, Copy gives the copied
// symbols theirs; Cut leaves them as they were on the page.
TEST_F(ViewClipboard, CopyInAnExpandedDrawingCarriesSymbolDefinitionsAndCutDoesNot)
{
    KvScratchFolder folder;
    const CString library = folder.File("LIB.STL");
    ASSERT_TRUE(symbols_test::MakeLibrary(symbols_test::LibraryTag::Stl, library));
    // Symbol number 3 has to be in the library before Copy runs, as the definition given to the
    // copy is looked up by this number.
    ASSERT_EQ(symbols_test::WriteSymbol(symbols_test::LibraryTag::Stl, library, 3, L"relay"), 1);
    doc->m_nVersion = 9;
    page->m_PageInfo.m_strSymbolLibrary = library;
    auto* symbol = Add(new CSymbol);
    symbol->m_nSymNo = 3;
    symbol->m_ptOrigin = CDoublePoint(100, 100);
    ClSelect({symbol});
    ASSERT_EQ(view->EditCopy(), 1);
    ASSERT_EQ(TheViewClipboard().list.GetCount(), 1);
    auto* copied = static_cast<CSymbol*>(TheViewClipboard().list.GetHead());
    EXPECT_EQ(copied->m_bOwn, 1);
    ASSERT_NE(copied->m_pOwnList, nullptr);
    EXPECT_EQ(copied->m_pOwnList->GetCount(), 3);
    // The definition goes to the clipboard's copy; the symbol on the page stays without one.
    EXPECT_EQ(symbol->m_bOwn, 0);

    // Copy dropped the selection, so the symbol is selected again for Cut.
    ClSelect({symbol});
    ASSERT_EQ(view->EditCut(), 1);
    ASSERT_EQ(TheViewClipboard().list.GetCount(), 1);
    auto* cut = static_cast<CSymbol*>(TheViewClipboard().list.GetHead());
    EXPECT_EQ(cut->m_bOwn, 0);
    EXPECT_EQ(Count(), 0);
}

} // namespace
