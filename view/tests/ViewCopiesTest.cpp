// Transformed copies on the view's page: duplicates against in-place
// transforms, line chains, quarter and half turns, the anchor, stretching,
// the split at the base point, count-up, symbol decomposition, option
// changes, the single undo step and a failed duplicate; extents, selection
// counts and list order; and the select command's move on a real view
// through the view's command host.

#include "view/tests/ViewChangeKit.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDSelect.h"
#include "commands/RubberBand.h"
#include "common/SymConnect.h"
#include "commands/SelectEditModes.h"
#include "common/PageGrid.h"
#include "common/SymbolServices.h"
#include "fileformats/kvfile/SymHeader.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/testing/ScriptedUser.h"
#include "view/ViewClipboard.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "settings/ProgramSettings.h"
#include "common/LastEnteredComments.h"
#include "view/ViewDialogHost.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewCommandHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Makes a circle on the heap that nobody owns yet. It has to go into a CpSource or a page's list,
// which then takes care of it.
CCircle* CpCircle(double x, double y, double r = 20.0)
{
    auto* c = new CCircle;
    c->m_ptCenter = CDoublePoint(x, y);
    c->m_dRadius = r;
    return c;
}

// Makes a text on the heap under the same ownership rule as CpCircle.
CText* CpText(const wchar_t* text, double x = 0, double y = 0)
{
    auto* t = new CText;
    t->SetText(text);
    t->m_ptOrigin = CDoublePoint(x, y);
    return t;
}

// A circle that cannot be copied.
class CUncopyableCircle : public CCircle {
public:
    // The null result is what makes the copying fail on this entity.
    CEntity* Duplicate() const override { return nullptr; }
};

// The entities of the page after the first n, in order.
std::vector<CEntity*> CpAfter(CDataContainer* page, int n)
{
    // Returns borrowed pointers in list order. With n as the count before a call, the result is
    // just what that call added; n of 0 gives the whole page, and n at or above the count gives an
    // empty vector.
    std::vector<CEntity*> out;
    int i = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos; ++i) {
        CEntity* e = page->m_pList->GetNext(pos);
        if (i >= n)
            out.push_back(e);
    }
    return out;
}

// A source list the test owns.
struct CpSource {
    CObList list;
    // A CObList frees its nodes but not the objects in them, so they are deleted here. An entity
    // that also sits in a page's list must not be added, or it would be deleted twice.
    ~CpSource()
    {
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    // Returns the argument with its own type, so a test can set fields on the entity right after
    // adding it.
    template <class T>
    T* Add(T* e)
    {
        list.AddTail(e);
        return e;
    }
    // Adds two entities, not one. A line holds only its end point, and its start is the pen that
    // m_pStart refers to, so each segment counts as 2 in the copies.
    CLine* Segment(CDoublePoint a, CDoublePoint b)
    {
        auto* pen = Add(new CMovePen(a));
        auto* line = Add(new CLine(b));
        line->m_pStart = pen;
        return line;
    }
};

// Gives each test a fresh document with one empty page, numbered 1, shown in a view that records
// the messages it receives.
class ViewCopies : public testing::Test {
protected:
    void SetUp() override
    {
        page = MakeEmptyPage(1);
        doc = c.NewDocument(1, {page});
        view = c.OpenView(doc);
        ASSERT_NE(view, nullptr);
    }
    // Shortens the usual call: scale 1, an empty mirror line and no extras. Offset and base are
    // taken by value, so what the view writes back into them is lost here. Tests that need the
    // changed offset, or the later arguments, call the view directly.
    POSITION Copy(CObList* list, CDoublePoint offset, double angle = 0.0, int duplicate = 1,
                  CDoublePoint base = CDoublePoint())
    {
        CDoubleLine mirror;
        return view->AddTransformedCopies(list, &offset, &base, 1.0, angle, &mirror, 0, duplicate, 1, 0);
    }
    int Count() const { return static_cast<int>(page->m_pList->GetCount()); }

    ViewChangeHarness c;
    CDataContainer* page = nullptr;
    CLentraxDoc* doc = nullptr;
    CRecordingView* view = nullptr;
};

// The source holds three entities, the pen, the line and the circle, and the copies must come out
// in that order with the offset 10,5 added.
TEST_F(ViewCopies, DuplicatesAreAddedAsOneStepWithTheirLineChainsAndSourcesStay)
{
    CpSource src;
    CLine* line = src.Segment({0, 0}, {0, 100});
    src.Add(CpCircle(50, 50));
    const int steps = UndoCount(page);
    POSITION first = Copy(&src.list, {10, 5});
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Count(), 3);
    // The returned position is that of the first copy, from which a caller can walk on through the
    // rest.
    EXPECT_EQ(page->m_pList->GetAt(first), page->m_pList->GetHead());
    EXPECT_EQ(UndoCount(page), steps + 1);
    std::vector<CEntity*> copies = CpAfter(page, 0);
    EXPECT_EQ(copies[0]->GetFirstPoint(), CDoublePoint(10, 5));
    EXPECT_EQ(copies[1]->GetFirstPoint(), CDoublePoint(10, 105));
    // The copied line must hang on the copied pen. Were it still linked to the source's pen, it
    // would point at a deleted entity once the source list is gone.
    EXPECT_EQ(static_cast<CLine*>(copies[1])->m_pStart, copies[0]);
    EXPECT_EQ(copies[2]->GetFirstPoint(), CDoublePoint(60, 55));
    // The caller's entities are untouched.
    EXPECT_EQ(line->GetFirstPoint(), CDoublePoint(0, 100));
    // The last add alone carried the commit.
    int commits = 0;
    // The low word of lParam marks the add that closes the undo step. Exactly one such add is what
    // makes three entities undo together.
    for (const auto& s : view->seen)
        if (s.message == VM_ADD_ENTITY)
            commits += LOWORD(s.lParam) != 0 ? 1 : 0;
    EXPECT_EQ(commits, 1);
}

// With duplicate 0 the transform is applied to the entities passed in, so 5 + 100 gives 105. Null
// is then the normal result, since there is no first copy to point to.
TEST_F(ViewCopies, WithoutDuplicateTheCallersEntitiesMoveAndNothingIsAdded)
{
    CpSource src;
    CCircle* circle = src.Add(CpCircle(5, 5));
    EXPECT_EQ(Copy(&src.list, {100, 0}, 0.0, 0), nullptr);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(circle->m_ptCenter, CDoublePoint(105, 5));
    // Without a list the call returns null, even though offset, base and mirror are null as well.
    EXPECT_EQ(view->AddTransformedCopies(nullptr, nullptr, nullptr, 1, 0, nullptr, 0, 1, 1, 0), nullptr);
}

// In floating point the cosine of a quarter turn is not exactly 0, so a plain rotation would leave
// the two ends differing in their last digits. The exact comparisons demand that both ends share
// the very same coordinate.
TEST_F(ViewCopies, QuarterAndHalfTurnsKeepAxisParallelSegmentsExact)
{
    struct Case {
        double angle;
        bool vertical;   // the source segment
        bool cleaned;    // the end is set exactly
    };
    // 4.71238898 is three quarters of a turn cut short by about 4e-10. Over the 419.8 long
    // vertical segment that would shift one end by about 1.6e-7, so an angle that is only close to
    // a quarter turn has to be handled too.
    const Case cases[] = {
        {1.5707963267948966, true, true},
        {4.71238898, true, true},
        {3.141592653589793, false, true},
        {1.5707963267948966, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        CpSource src;
        const CDoublePoint a(123.4, 567.8);
        const CDoublePoint b = k.vertical ? CDoublePoint(123.4, 987.6) : CDoublePoint(345.6, 567.8);
        src.Segment(a, b);
        // The page keeps the copies of the earlier cases, so only what lies past this count
        // belongs to the current one.
        const int before = Count();
        ASSERT_NE(Copy(&src.list, {0, 0}, k.angle, 1, CDoublePoint(11.1, 22.2)), nullptr);
        std::vector<CEntity*> copies = CpAfter(page, before);
        ASSERT_EQ(copies.size(), 2u);
        const CDoublePoint p = copies[0]->GetFirstPoint();
        const CDoublePoint q = copies[1]->GetFirstPoint();
        // A half turn keeps the direction and a quarter turn swaps it. A vertical source turned by
        // a quarter gives false == true, so horizontal; a horizontal one gives false == false, so
        // vertical.
        const bool nowVertical = (k.angle == 3.141592653589793) == k.vertical;
        if (nowVertical)
            EXPECT_EQ(p.x, q.x);
        else
            EXPECT_EQ(p.y, q.y);
    }
}

// The anchor overrides the offset passed in. The first circle goes from 50,50 to 500,600, which
// makes the offset 450,550; the second circle takes the same offset, from 80,40 to 530,590.
TEST_F(ViewCopies, AnchorFirstPutsTheFirstDefaultPointOnTheAnchorAndKeepsTheRestsOffsets)
{
    CpSource src;
    src.Add(CpCircle(50, 50));
    src.Add(CpCircle(80, 40));
    CDoublePoint offset(3, 3);
    CDoublePoint base;
    CDoubleLine mirror;
    const double anchor[2] = {500, 600};
    ASSERT_NE(view->AddTransformedCopies(&src.list, &offset, &base, 1.0, 0.0, &mirror, 0, 1, 1, 0, nullptr, 0, 0.0,
                                         nullptr, nullptr, 0, 1, anchor),
              nullptr);
    std::vector<CEntity*> copies = CpAfter(page, 0);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->GetFirstPoint(), CDoublePoint(500, 600));
    EXPECT_EQ(copies[1]->GetFirstPoint(), CDoublePoint(530, 590));
    // The offset in use is written back to the caller, replacing the 3,3 it came with.
    EXPECT_EQ(offset, CDoublePoint(450, 550));
}

// The cut lies at x = 20 and the offset is 5 to the right. A segment from 10 to 30 keeps its start
// and gets its end at 35, whether it is made of pen and line or is a single CElecLine.
TEST_F(ViewCopies, StretchMovesOnlyWhatLiesBeyondTheCut)
{
    CpSource src;
    src.Segment({10, 0}, {30, 0});
    auto* crossing = src.Add(new CElecLine);
    crossing->m_ptStart = CDoublePoint(10, 50);
    crossing->m_ptEnd = CDoublePoint(30, 50);
    // Both ends, 0 and 15, are short of the cut at 20. Such an entity is not stretched but shifted
    // as a whole, to 5 and 20.
    auto* near = src.Add(new CElecLine);
    near->m_ptStart = CDoublePoint(0, 80);
    near->m_ptEnd = CDoublePoint(15, 80);
    CDoublePoint offset(5, 0);
    CDoublePoint base;
    CDoubleLine mirror;
    ASSERT_NE(view->AddTransformedCopies(&src.list, &offset, &base, 1.0, 0.0, &mirror, 0, 1, 1, 0, nullptr, 1, 20.0),
              nullptr);
    std::vector<CEntity*> copies = CpAfter(page, 0);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0]->GetFirstPoint(), CDoublePoint(10, 0));   // start kept
    EXPECT_EQ(copies[1]->GetFirstPoint(), CDoublePoint(35, 0));   // end moved
    auto* c1 = static_cast<CElecLine*>(copies[2]);
    EXPECT_EQ(c1->m_ptStart, CDoublePoint(10, 50));
    EXPECT_EQ(c1->m_ptEnd, CDoublePoint(35, 50));
    auto* c2 = static_cast<CElecLine*>(copies[3]);
    EXPECT_EQ(c2->m_ptStart, CDoublePoint(5, 80));   // wholly on the near side: moves whole
    EXPECT_EQ(c2->m_ptEnd, CDoublePoint(20, 80));
}

// Cutting 0 to 100 at 40 turns two entities into four: pen at 0, line to 40, pen at 40, line to
// 100. The split argument names the segment to cut by its two end points.
TEST_F(ViewCopies, TheSplitLineIsCutAtTheBasePoint)
{
    CpSource src;
    CLine* line = src.Segment({0, 0}, {100, 0});
    line->m_nGroup = 3;
    static_cast<CEntity*>(src.list.GetHead())->m_nGroup = 2;
    CDoublePoint offset;
    CDoublePoint base(40, 0);
    CDoubleLine mirror;
    CDoubleLine split(CDoublePoint(0, 0), CDoublePoint(100, 0));
    ASSERT_NE(view->AddTransformedCopies(&src.list, &offset, &base, 1.0, 0.0, &mirror, 0, 1, 1, 0, nullptr, 0, 0.0,
                                         &split),
              nullptr);
    std::vector<CEntity*> copies = CpAfter(page, 0);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0]->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(copies[0]->GetFirstPoint(), CDoublePoint(0, 0));
    EXPECT_EQ(copies[1]->m_nType, ENTITY_LINE);
    EXPECT_EQ(copies[1]->GetFirstPoint(), CDoublePoint(40, 0));
    EXPECT_EQ(copies[1]->m_nGroup, 2);
    EXPECT_EQ(copies[2]->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(copies[2]->GetFirstPoint(), CDoublePoint(40, 0));
    EXPECT_EQ(copies[2]->m_nGroup, 2);
    EXPECT_EQ(copies[3]->GetFirstPoint(), CDoublePoint(100, 0));
    EXPECT_EQ(copies[3]->m_nGroup, 3);
    // The second piece starts at the inserted pen; linked to the first one it would run from 0
    // again and cover the first piece.
    EXPECT_EQ(static_cast<CLine*>(copies[3])->m_pStart, copies[2]);
}

// With a step of 2, R9 becomes R11 and grows by a digit, K007 becomes K009 and keeps its leading
// zeros, and a text without a number at its end stays as it is.
TEST_F(ViewCopies, CountStepRaisesTheTrailingNumberOfCopiedTexts)
{
    CpSource src;
    src.Add(CpText(L"R9"));
    src.Add(CpText(L"K007"));
    src.Add(CpText(L"none"));
    CDoublePoint offset;
    CDoublePoint base;
    CDoubleLine mirror;
    view->AddTransformedCopies(&src.list, &offset, &base, 1.0, 0.0, &mirror, 0, 1, 1, 0, nullptr, 0, 0.0, nullptr,
                               nullptr, 2);
    std::vector<CEntity*> copies = CpAfter(page, 0);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(std::wstring(static_cast<CText*>(copies[0])->m_Text.GetString()), L"R11");
    EXPECT_EQ(std::wstring(static_cast<CText*>(copies[1])->m_Text.GetString()), L"K009");
    EXPECT_EQ(std::wstring(static_cast<CText*>(copies[2])->m_Text.GetString()), L"none");
}

// The count step reaches past plain texts: a symbol's countable attribute
// texts and an arrow's label count up too; a never-counted code stays.
TEST_F(ViewCopies, CountStepAlsoRaisesSymbolAttributesAndArrowLabels)
{
    CpSource src;
    auto* symbol = src.Add(new CSymbol);
    symbol->m_AttList.AddTail(new CSymAttText(L"*NA", L"MC4"));
    symbol->m_AttList.AddTail(new CSymAttText(L"*SP", L"SPEC4"));
    auto* arrow = src.Add(new CArrow);
    // The arrow is set to carry a label, and the label is a text of its own inside the arrow
    // rather than an entity in the list.
    arrow->m_bComment = 1;
    arrow->m_Text.SetText(L"P-8");
    CDoublePoint offset;
    CDoublePoint base;
    CDoubleLine mirror;
    view->AddTransformedCopies(&src.list, &offset, &base, 1.0, 0.0, &mirror, 0, 1, 1, 0, nullptr, 0, 0.0, nullptr,
                               nullptr, 1);
    std::vector<CEntity*> copies = CpAfter(page, 0);
    ASSERT_EQ(copies.size(), 2u);
    auto* copied = static_cast<CSymbol*>(copies[0]);
    CString value;
    // The same string receives both lookups, so each result is checked for null first; otherwise a
    // failed lookup could be judged by the text left from before.
    ASSERT_NE(copied->GetAttText(L"*NA", value), nullptr);
    EXPECT_STREQ(value.GetString(), L"MC5");
    ASSERT_NE(copied->GetAttText(L"*SP", value), nullptr);
    EXPECT_STREQ(value.GetString(), L"SPEC4");
    EXPECT_STREQ(CString(static_cast<CArrow*>(copies[1])->m_Text.m_Text).GetString(), L"P-9");
    // The sources keep their numbers.
    EXPECT_STREQ(CString(arrow->m_Text.m_Text).GetString(), L"P-8");
}

// Five entities go in and three come out. *NA is replaced by the symbol's MC1, *CA is dropped
// because its value is empty, *HC because the symbol has no such attribute, while the plain text
// and the circle are copied.
TEST_F(ViewCopies, DecomposingASymbolFillsItsAttributeTextsAndDropsEmptyOnesAndMarks)
{
    // The symbol only supplies attribute values and is not copied itself, so it can live on the
    // stack.
    CSymbol symbol;
    symbol.m_AttList.AddTail(new CSymAttText(L"*NA", L"MC1"));
    symbol.m_AttList.AddTail(new CSymAttText(L"*CA", L""));
    CpSource figure;
    figure.Add(CpText(L"*NA"));
    figure.Add(CpText(L"*CA"));
    figure.Add(CpText(L"*HC"));          // a mark the symbol does not have
    figure.Add(CpText(L"plain"));
    figure.Add(CpCircle(0, 0))->m_nGroup = 1;
    CDoublePoint offset;
    CDoublePoint base;
    CDoubleLine mirror;
    view->AddTransformedCopies(&figure.list, &offset, &base, 1.0, 0.0, &mirror, 0, 1, 1, 0, &symbol);
    std::vector<CEntity*> copies = CpAfter(page, 0);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(std::wstring(static_cast<CText*>(copies[0])->m_Text.GetString()), L"MC1");
    EXPECT_EQ(std::wstring(static_cast<CText*>(copies[1])->m_Text.GetString()), L"plain");
    EXPECT_EQ(copies[2]->m_nGroup, 0);   // the figure's copies are not grouped
}

// Copies one option twice. The first copy brings in a name not known before and must not send
// command 33633; the second has the same name and number but another value, and must.
TEST_F(ViewCopies, ANewOptionValueRefreshesTheOptionData)
{
    CpSource src;
    auto* option = src.Add(new COption);
    option->m_strName = L"OPT1";
    option->m_strValue1 = L"first";
    option->m_nOptionNo = 1;
    Copy(&src.list, {0, 0});
    EXPECT_FALSE(view->GotCommand(33633));   // a new entry is no change
    // The source is changed, not the copy already on the page, so the next copy meets an earlier
    // entry that differs only in its value.
    option->m_strValue1 = L"second";
    Copy(&src.list, {0, 0});
    EXPECT_TRUE(view->GotCommand(33633));
}

// A copy that cannot be made ends the call, but what was added is one
// closed undo step and no connection points are left behind.
TEST_F(ViewCopies, AFailedDuplicateClosesTheStepOfWhatWasAdded)
{
    CpSource src;
    src.Add(CpCircle(1, 1));
    // Placed in the middle on purpose: the circle before it is already on the page when the
    // copying fails, and the one after it is never reached, hence the count of 1.
    src.Add(new CUncopyableCircle);
    src.Add(CpCircle(2, 2));
    // A connection point is put in beforehand, so the empty list at the end shows that the failing
    // path clears it too.
    doc->m_ConnectPoints.AddTail(new CSymConnect(CDoublePoint(1, 1)));
    const int steps = UndoCount(page);
    // Null does not mean that nothing was added: here one copy is on the page, which is why the
    // undo step has to be closed even so.
    EXPECT_EQ(Copy(&src.list, {0, 0}), nullptr);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(UndoCount(page), steps + 1);
    EXPECT_TRUE(doc->m_ConnectPoints.IsEmpty());
    // Undo takes the partial copy away again.
    EXPECT_EQ(view->EditUndo(), 1);
    EXPECT_EQ(Count(), 0);
}

// The circle covers 50 to 150 both ways and the segment 300,-20 to 400,10, so together they give
// 50,-20 to 400,150. An empty list and a null list both give zeros.
TEST_F(ViewCopies, ExtentsUniteTheAreasAndAnEmptyListHasNone)
{
    CpSource src;
    src.Add(CpCircle(100, 100, 50));
    src.Segment({300, -20}, {400, 10});
    const CDoubleRect r = view->GetEntitiesExtent(&src.list);
    EXPECT_DOUBLE_EQ(r.x1, 50);
    EXPECT_DOUBLE_EQ(r.y1, -20);
    EXPECT_DOUBLE_EQ(r.x2, 400);
    EXPECT_DOUBLE_EQ(r.y2, 150);
    CObList empty;
    const CDoubleRect none = view->GetEntitiesExtent(&empty);
    EXPECT_EQ(none.x1, 0);
    EXPECT_EQ(none.x2, 0);
    EXPECT_EQ(view->GetEntitiesExtent(nullptr).y2, 0);
}

// A group is counted where its value 3 appears, and m_bCable on that member decides between group
// and cable. The runs 1,2,3 and the final 1,3 are groups, the 1,3 between them is a cable, and the
// two zeros are single entities: 2, 2 and 1.
TEST_F(ViewCopies, CountSelectionCountsEntitiesGroupsAndCablesByTheirLastMember)
{
    CpSource src;
    const WORD groups[] = {0, 0, 1, 2, 3, 1, 3, 1, 3};
    const int cables[] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    auto* sel = new CObList(10);
    for (int i = 0; i < 9; ++i) {
        CCircle* e = src.Add(CpCircle(i, i));
        e->m_nGroup = groups[i];
        e->m_bCable = cables[i];
        sel->AddTail(e);
    }
    // The selection is static, so anything left by an earlier test would be counted as well.
    CPDFuncManager::ClearSelection();
    CPDFuncManager::AddSelectionList(sel);
    // Starting from -1 shows that all three counts are really written, including those that come
    // out as zero.
    int u = -1, g = -1, k = -1;
    view->CountSelection(&u, &g, &k);
    EXPECT_EQ(u, 2);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(k, 1);
    // Also needed before the test ends, because the source list then deletes the circles the
    // selection points to.
    CPDFuncManager::ClearSelection();
    view->CountSelection(&u, &g, &k);
    EXPECT_EQ(u + g + k, 0);
}

TEST_F(ViewCopies, MoveEntityAfterReordersThePageList)
{
    CCircle* a = CpCircle(1, 1);
    CCircle* b = CpCircle(2, 2);
    CCircle* d = CpCircle(3, 3);
    // These circles go straight into the list, so their m_Pos has to be set here from the position
    // AddTail returns.
    for (CEntity* e : {static_cast<CEntity*>(a), static_cast<CEntity*>(b), static_cast<CEntity*>(d)})
        e->m_Pos = page->m_pList->AddTail(e);
    // Puts the first argument behind the second: a, b, d becomes b, d, a.
    EXPECT_EQ(view->MoveEntityAfter(a, d), 1);
    EXPECT_EQ(CpAfter(page, 0), (std::vector<CEntity*>{b, d, a}));
    // With null as the place to follow, the entity goes to the head of the list.
    view->MoveEntityAfter(d, nullptr);
    EXPECT_EQ(CpAfter(page, 0), (std::vector<CEntity*>{d, b, a}));
    // A circle that is in no list must leave the page as it is; being on the stack, it must not be
    // taken in either.
    CCircle stranger;
    view->MoveEntityAfter(&stranger, a);
    EXPECT_EQ(Count(), 3);
}

// ---- the select command's move on the view, through the view's host ----

class CViewMoveProbe : public CPDSelect {
public:
    // Makes the entity the whole selection, as a pick would. Only the old list is deleted, not the
    // entities in it, and the summary is worked out last because it has to see the new selection.
    void Select(CEntity* e)
    {
        e->m_nSelect = 1;
        auto* list = new CObList(10);
        list->AddTail(e);
        delete m_pSelection;
        m_pSelection = list;
        SelectCommandSummary();
    }
    // Sets the state a picked grip leaves behind and then enters the edit mode. The fields come
    // first, since the mode follows from the grip's row together with the column: for grip code 2,
    // columns 0, 1 and 2 give Move, Copy and Rotate.
    void Grip(CEntity* e, int code, CDoublePoint base, int column)
    {
        m_pGripEntity = e;
        m_nGripCode = code;
        m_ptBase = base;
        m_nRow = GetGripContext(code);
        EnterEditMode(column);
    }
    void Point(double x, double y)
    {
        CDoublePoint p(x, y);
        OnPoint(&p, nullptr, 0);
    }
};

// The view's host with the numbers typed into the input bar.
class CTypedViewHost : public CViewCommandHost {
public:
    // Indexes outside 0 to 2 read as 0 instead of running past the array. All values stay at 0 in
    // this test, so only the points given decide the result.
    double GetFieldValue(CWnd*, int n) override { return n >= 0 && n < 3 ? values[n] : 0.0; }
    double values[3] = {0, 0, 0};
};

CPDFunc* MakeViewMoveProbe(int, int)
{
    return new CViewMoveProbe;
}

TEST_F(ViewCopies, TheSelectCommandsMoveCopyAndRotateGoThroughTheViewsHost)
{
    CTypedViewHost host;
    // The host is a local object, so it has to be taken out again before the test returns.
    KvSetCommandHost(&host);
    CPDFuncManager::RegisterDrawTool(12, &MakeViewMoveProbe);
    CPDFuncManager::CreateDrawTool(12, 0);
    auto* probe = static_cast<CViewMoveProbe*>(CPDFuncManager::GetActiveTool());
    ASSERT_NE(probe, nullptr);
    CPDFuncManager::SetView(view);
    CPDFuncManager::SetDataContainer(page);
    TheCommandViewState().unitFactor = 1.0;

    auto* pen = new CMovePen(CDoublePoint(0, 0));
    auto* line = new CLine(CDoublePoint(100, 0));
    doc->AddEntity(1, pen, FALSE, TRUE);
    doc->AddEntity(1, line, TRUE, TRUE);
    // Only the line gets selected below. This link is how the pen belongs to it, and the pen has
    // to move, copy and turn with its line.
    line->m_pStart = pen;
    const int steps = UndoCount(page);

    // Move: the line goes, its moved copy comes, in one step.
    probe->Select(line);
    // Gripped at 50,0 and released at 50,20, so the offset is 0,20. The count stays at 2 because
    // the moved copy replaces the original pair.
    probe->Grip(line, 2, {50, 0}, 0);
    ASSERT_EQ(probe->GetEditMode(), static_cast<int>(SelectEditMode::Move));
    probe->Point(50, 20);
    ASSERT_EQ(Count(), 2);
    std::vector<CEntity*> now = CpAfter(page, 0);
    EXPECT_EQ(now[0]->GetFirstPoint(), CDoublePoint(0, 20));
    EXPECT_EQ(now[1]->GetFirstPoint(), CDoublePoint(100, 20));
    EXPECT_EQ(static_cast<CLine*>(now[1])->m_pStart, now[0]);
    // The removal and the new entities share one step, so one undo brings the line back to its old
    // place.
    EXPECT_EQ(UndoCount(page), steps + 1);
    probe->Cancel();

    // Copy: the copy lands beside the original.
    CLine* moved = static_cast<CLine*>(now[1]);
    probe->Select(moved);
    probe->Grip(moved, 2, {50, 20}, 1);
    ASSERT_EQ(probe->GetEditMode(), static_cast<int>(SelectEditMode::Copy));
    // From 50,20 to 50,70 the offset is 0,50, which puts the end of the copied line at 100,70. The
    // original stays, so the count goes from 2 to 4.
    probe->Point(50, 70);
    EXPECT_EQ(Count(), 4);
    bool copied = false;
    for (CEntity* e : CpAfter(page, 0))
        copied = copied || (e->m_nType == ENTITY_LINE && e->GetFirstPoint() == CDoublePoint(100, 70));
    EXPECT_TRUE(copied);
    probe->Cancel();

    // Rotate a quarter: the line stays exactly vertical.
    probe->Select(moved);
    probe->Grip(moved, 2, {50, 20}, 2);
    ASSERT_EQ(probe->GetEditMode(), static_cast<int>(SelectEditMode::Rotate));
    // The preview band the view does not make yet carries the turn.
    if (probe->m_pRubberBand == nullptr)
        probe->m_pRubberBand = new CRubberBand(46, view, nullptr, nullptr);
    // The pointer stands straight above the base 50,20, which means a quarter turn. The line from
    // 0,20 to 100,20 then lies on x = 50.
    probe->Point(50, 120);
    int vertical = 0;
    CEntity* previous = nullptr;
    for (CEntity* e : CpAfter(page, 0)) {
        // Each line directly follows its pen in the list, so comparing neighbours compares start
        // and end. The comparison is exact: an end that is off in the last digit would not count
        // as vertical.
        if (e->m_nType == ENTITY_LINE && previous != nullptr && previous->GetFirstPoint().x == e->GetFirstPoint().x)
            ++vertical;
        previous = e;
    }
    EXPECT_EQ(vertical, 1);
    probe->Cancel();

    // The probe is replaced as the active tool first; only then are its factory and the host taken
    // away.
    CPDFuncManager::CreateDrawTool(0, 0);
    CPDFuncManager::RegisterDrawTool(12, nullptr);
    KvSetCommandHost(nullptr);
}

// ---- symbol extents, the location mark, visibility and the paste start ----

// Symbol 7 has a stored extent (origin 10,10; -5,-5 to 25,15); symbol 8
// has none; others cannot be had.
class CCpSymbols : public CSymbolServices {
public:
    // Prepares two header images. The six values are the origin, then the left, lower, right and
    // upper limits. A third value of exactly -1 means no stored extent; other negative limits,
    // such as the -5 here, are ordinary. The first image is written out before the header is
    // changed for the second.
    CCpSymbols()
    {
        SymHeader h{};
        CSymHeaderImage::Defaults(h);
        const double with[6] = {10, 10, -5, -5, 25, 15};
        std::copy(with, with + 6, h.symbolValues);
        CSymHeaderImage::Write(h, m_with);
        const double without[6] = {0, 0, -1, 0, 0, 0};
        std::copy(without, without + 6, h.symbolValues);
        CSymHeaderImage::Write(h, m_without);
    }
    // The entry is pointed at this object's own list, so the services must stay alive while an
    // entry is in use. Number 9 fails here and again in LoadSymbol, which makes it a symbol that
    // cannot be had by either route.
    bool FindCachedSymbol(const CString&, WORD number, KvCachedSymbol& entry) override
    {
        if (number != 7 && number != 8)
            return false;
        entry.entities = &m_entities;
        entry.header232 = number == 7 ? m_with : m_without;
        return true;
    }
    bool LoadSymbol(const CString&, WORD, KvCachedSymbol&) override { return false; }

private:
    BYTE m_with[CSymHeaderImage::kSize] = {};
    BYTE m_without[CSymHeaderImage::kSize] = {};
    CObList m_entities;
};

// A scale of 0.1 draws a symbol at the size of its definition, so 0.2 doubles it.
CSymbol* CpSymbol(WORD number, double x, double y, double scale = 0.1)
{
    auto* s = new CSymbol;
    s->m_nSymNo = number;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_dScale = scale;
    return s;
}

// Adds the symbol services to the page, document and view set up by the base class.
class ViewLocations : public ViewCopies {
protected:
    void SetUp() override
    {
        ViewCopies::SetUp();
        KvSetSymbolServices(&symbols);
    }
    // The services are a member of the fixture, so the global pointer to them is cleared before
    // the fixture is destroyed.
    void TearDown() override { KvSetSymbolServices(nullptr); }
    CCpSymbols symbols;
};

// Measured from its origin 10,10, symbol 7 reaches from -15,-15 to 15,5. At twice the size that is
// -30,-30 to 30,10, added to the place 100,200. The two symbols without an extent must not pull
// the result towards 0,0.
TEST_F(ViewLocations, ASymbolsExtentIsItsStoredExtentScaledAboutItsPlace)
{
    CpSource src;
    src.Add(CpSymbol(7, 100, 200, 0.2));   // drawn twice its size
    src.Add(CpSymbol(8, 0, 0));            // no stored extent: nothing
    src.Add(CpSymbol(9, 0, 0));            // not to be had: nothing
    const CDoubleRect r = view->GetEntitiesExtent(&src.list);
    EXPECT_DOUBLE_EQ(r.x1, 100 - 30);
    EXPECT_DOUBLE_EQ(r.y1, 200 - 30);
    EXPECT_DOUBLE_EQ(r.x2, 100 + 30);
    EXPECT_DOUBLE_EQ(r.y2, 200 + 10);

    CDoubleRect w;
    doc->AddEntity(1, CpSymbol(7, 500, 500, 0.1), TRUE, TRUE);
    ASSERT_EQ(view->GetSymbolWorldExtent(CDoublePoint(500, 500), 7, w), 1);
    // At scale 0.1 the reach of 15 to either side is used as it is: 500 - 15 and 500 + 15.
    EXPECT_DOUBLE_EQ(w.x1, 485);
    EXPECT_DOUBLE_EQ(w.x2, 515);
    EXPECT_EQ(view->GetSymbolWorldExtent(CDoublePoint(500, 500), 8, w), 0);
    EXPECT_NE(view->FindSymbolAt(CDoublePoint(500, 500)), nullptr);
    // The place has to match exactly; a point 0.001 away finds no symbol.
    EXPECT_EQ(view->FindSymbolAt(CDoublePoint(500, 500.001)), nullptr);
}

// On a drawing that carries its symbols' definitions, the symbol at the
// point is measured by its own definition, not the library's.
TEST_F(ViewLocations, AnExpandedDrawingsSymbolIsMeasuredByItsOwnDefinition)
{
    CSymbol* placed = CpSymbol(7, 500, 500, 0.1);
    placed->m_bOwn = 1;
    placed->m_pOwnList = new CEntityList(10);
    SymHeader own{};
    CSymHeaderImage::Defaults(own);
    // Chosen to differ clearly from the library's values: -40 to 60 about 0,0 gives 460 to 560,
    // where the library gives 485 to 515.
    const double values[6] = {0, 0, -40, -20, 60, 20};   // origin 0,0
    std::copy(values, values + 6, own.symbolValues);
    CSymHeaderImage::Write(own, placed->m_OwnHeader);
    doc->AddEntity(1, placed, TRUE, TRUE);
    CDoubleRect w;
    struct Case {
        WORD version;
        double x1, x2;
    } cases[] = {{10, 460, 560}, {9, 460, 560}, {7, 485, 515}};   // older drawings: the library's
    for (const Case& c : cases) {
        // The placed symbol stays the same in all cases, so the drawing's version alone decides
        // which definition is measured.
        doc->m_nVersion = c.version;
        ASSERT_EQ(view->GetSymbolWorldExtent(CDoublePoint(500, 500), 7, w), 1) << c.version;
        EXPECT_DOUBLE_EQ(w.x1, c.x1) << c.version;
        EXPECT_DOUBLE_EQ(w.x2, c.x2) << c.version;
        // The location mark rings that same extent on the screen.
        CRect mark;
        ASSERT_EQ(view->GetLocationMarkRect(CDoublePoint(500, 500), 7, mark), 1) << c.version;
        CRect expected = view->WorldRectToDevice(w);
        // The conversion to device coordinates can leave the edges swapped, so they are put in
        // order before the comparison.
        expected.NormalizeRect();
        EXPECT_EQ(mark, expected) << c.version;
    }
    // An own definition without a stored extent falls back to the library's.
    doc->m_nVersion = 10;
    own.symbolValues[2] = -1.0;
    // The symbol holds a byte image and not the structure, so the changed value counts only after
    // it has been written again.
    CSymHeaderImage::Write(own, placed->m_OwnHeader);
    ASSERT_EQ(view->GetSymbolWorldExtent(CDoublePoint(500, 500), 7, w), 1);
    EXPECT_DOUBLE_EQ(w.x1, 485);
}

// A jump to a page that no window shows opens that page of the drawing.
TEST_F(ViewLocations, AJumpToAPageNoViewShowsOpensThatPage)
{
    // Records the request and declines it, so no second window opens during the test.
    struct COpening : CViewDialogHost {
        CString path;
        int page = -1;
        BOOL OpenDrawingAtPage(const CString& p, int n) override
        {
            path = p;
            page = n;
            return FALSE;
        }
    } host;
    SetViewDialogHost(&host);
    doc->SetPathName(L"/tmp/jump-target.PDW", FALSE);
    CLentraxView::LocationHit hit;
    hit.symbolNo = 7;
    hit.point = CDoublePoint(100, 100);
    hit.page = 3;
    view->JumpToLocation(&hit);
    // Reset straight after the call, before the checks, since the host lives only as long as this
    // test.
    SetViewDialogHost(nullptr);
    EXPECT_EQ(host.page, 3);
    EXPECT_NE(host.path.Find(L"jump-target.PDW"), -1);
    // The place lies on page 3, so the view showing page 1 must not draw the mark.
    EXPECT_EQ(view->m_bLocationMark, 0);
}

// Space in the input bar (command 33004): the symbol under the pointer is
// held for placing copies; the prompt names it and the comments it carries
// become the last entered ones.
TEST_F(ViewLocations, PickUpHoldsTheSymbolUnderThePointer)
{
    CSymbol* symbol = CpSymbol(7, 1000, 1000, 0.1);
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-50, 0)));
    symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(50, 0)));
    symbol->m_AttList.AddTail(new CSymAttText(L"*GC", L"PUMP"));
    symbol->m_AttList.AddTail(new CSymAttText(L"*GS", L"RUN"));
    doc->AddEntity(1, symbol, TRUE, TRUE);
    // Takes a world point through device and client to screen coordinates, because that is how the
    // cursor position is reported. The screen point is captured by value, as the function stored
    // here outlives this call.
    auto pointAt = [&](CDoublePoint world) {
        CPoint screen = view->ScrolledToClient(view->WorldToDevice(world));
        view->ClientToScreen(&screen);
        TheFeedbackSources().cursorPos = [screen](POINT* p) {
            *p = screen;
            return TRUE;
        };
    };
    // Saved before pointAt is called for the first time, so this is the real source and not one of
    // the test's.
    const auto savedCursor = TheFeedbackSources().cursorPos;
    CProgramSettings& s = TheProgramSettings();
    const int savedKeep = s.comment.keepLastEntered;
    // The comments are taken over only under this setting. Both remembered comments are emptied so
    // that older text cannot pass for the result.
    s.comment.keepLastEntered = 1;
    KvLastMainComment().Empty();
    KvLastSubComment().Empty();

    pointAt(CDoublePoint(3000, 3000));
    EXPECT_EQ(view->PickUpSymbolAtCursor(), 0);   // nothing under the pointer
    pointAt(CDoublePoint(1000, 1000));
    // The pointer is over the symbol this time, so the panning alone is the reason for the
    // refusal.
    view->m_bPanMode = 1;
    EXPECT_EQ(view->PickUpSymbolAtCursor(), 0);   // panning
    view->m_bPanMode = 0;
    EXPECT_EQ(view->Count(VM_BAND_MOVED), 0);

    view->SendMessage(WM_COMMAND, 33004, 0);
    ASSERT_EQ(view->Count(VM_BAND_MOVED), 1);
    // The band receives the symbol's own list itself, not a copy, so that list must stay alive
    // while the symbol is held.
    EXPECT_EQ(view->Last(VM_BAND_MOVED)->wParam, reinterpret_cast<WPARAM>(symbol->m_pOwnList));
    ASSERT_EQ(view->Count(VM_FLASH_ENTITY), 1);
    EXPECT_EQ(view->Last(VM_FLASH_ENTITY)->lParam, 150);
    EXPECT_EQ(view->infoTexts, std::vector<std::wstring>{L"Symbol data was held. No.7"});
    // The *GC attribute becomes the main comment and *GS the sub comment.
    EXPECT_STREQ(KvLastMainComment().GetString(), L"PUMP");
    EXPECT_STREQ(KvLastSubComment().GetString(), L"RUN");

    // Settings, cursor source and remembered comments are global and are put back for the tests
    // that follow.
    s.comment.keepLastEntered = savedKeep;
    TheFeedbackSources().cursorPos = savedCursor;
    KvLastMainComment().Empty();
    KvLastSubComment().Empty();
}

// The mark needs both a point inside the window and a symbol with an extent. Symbol 8 fails at the
// centre for want of an extent, symbol 7 far outside for want of a visible place.
TEST_F(ViewLocations, TheLocationMarkShowsOnlyWhereItsRectangleCanBeHad)
{
    CDoubleRect visible;
    view->GetVisibleWorldRect(visible);
    visible.NormalizeRect();
    const CDoublePoint centre((visible.x1 + visible.x2) / 2, (visible.y1 + visible.y2) / 2);
    EXPECT_EQ(view->IsPointInClient(centre), 1);
    EXPECT_EQ(view->IsLocationMarkVisible(centre, 7), 1);
    EXPECT_EQ(view->IsLocationMarkVisible(centre, 8), 0);   // no stored extent
    const CDoublePoint far(visible.x2 + 10000, visible.y2 + 10000);
    EXPECT_EQ(view->IsPointInClient(far), 0);
    EXPECT_EQ(view->IsLocationMarkVisible(far, 7), 0);

    CLentraxView::LocationHit hit;
    hit.symbolNo = 7;
    hit.point = centre;
    hit.page = 1;
    // The hit names the page this view shows, so the view marks the place itself and keeps the
    // symbol number as the kind of mark.
    view->JumpToLocation(&hit);
    EXPECT_EQ(view->m_bLocationMark, 1);
    EXPECT_EQ(view->m_nLocationMarkKind, 7);
    EXPECT_EQ(view->m_locationMarkPoint, centre);
    view->HideLocationMark(1);
    EXPECT_EQ(view->m_bLocationMark, 0);
    // A jump to nothing removes nothing and shows nothing.
    view->JumpToLocation(nullptr);
    EXPECT_EQ(view->m_bLocationMark, 0);
}

// Two views show one page each. Both ways of jumping must mark the place in the view of page 2,
// but only JumpToLocation tells the frame to change the active page.
TEST_F(ViewLocations, AJumpToAnotherPageShowsTheMarkInThatPagesView)
{
    CDataContainer* second = MakeEmptyPage(2);
    doc->AddLoadedPage(second);
    CRecordingView* other = c.OpenView(doc, 2);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->m_nPage, 2);
    CDoubleRect visible;
    other->GetVisibleWorldRect(visible);
    visible.NormalizeRect();
    CLentraxView::LocationHit hit;
    hit.symbolNo = 7;
    hit.point = CDoublePoint((visible.x1 + visible.x2) / 2, (visible.y1 + visible.y2) / 2);
    hit.page = 2;
    // Opening the second view may have sent the same message, so the record starts empty.
    c.h.frame->messages.clear();
    view->JumpToPageLocation(2, &hit);
    EXPECT_EQ(other->m_bLocationMark, 1);
    EXPECT_EQ(view->m_bLocationMark, 0);
    EXPECT_EQ(std::count(c.h.frame->messages.begin(), c.h.frame->messages.end(), FM_ACTIVE_PAGE), 0);
    // Without taking the first mark away, the next check would pass even if the second jump did
    // nothing.
    other->HideLocationMark(1);
    view->JumpToLocation(&hit);
    EXPECT_EQ(other->m_bLocationMark, 1);
    EXPECT_EQ(std::count(c.h.frame->messages.begin(), c.h.frame->messages.end(), FM_ACTIVE_PAGE), 1);
}

// In this mode the paper's width fills the window, and the view is scrolled so that the point
// comes a fifth of the window's height below its top.
TEST_F(ViewLocations, ScrollToShowPointInFitWidthModeKeepsThePointBelowTheTopFifth)
{
    CProgramSettings& s = TheProgramSettings();
    const int saved = s.disp.fitWidth;
    s.disp.fitWidth = 1;
    page->m_PageInfo.paperKind = 0;
    CRect client;
    view->GetClientRect(&client);
    int paper[2] = {0, 0};
    GetPaperSize(0, paper);
    const double W = paper[0];
    const double H = paper[1];
    // The window's height in drawing units: the paper width divided by the window's aspect ratio.
    // A window twice as wide as high shows half the paper width. The cast keeps the ratio from
    // being cut to a whole number.
    const double h = W / (static_cast<double>(client.Width()) / client.Height());
    const CDoublePoint low(W / 2, 100);
    EXPECT_EQ(view->ScrollToShowPoint(low), 1);
    CDoubleRect shown;
    view->GetClientWorldRect(shown);
    // The window's top lies a fifth of its height above the point.
    EXPECT_NEAR(shown.y2, low.y + h / 5, h / 50);
    EXPECT_EQ(view->IsPointInClient(low), 1);
    s.disp.fitWidth = 0;
    // Outside that mode a point already in sight causes no scrolling, which the result 0 reports.
    EXPECT_EQ(view->ScrollToShowPoint(low), 0);   // already in sight
    s.disp.fitWidth = saved;
    (void)H;
}

// The paste command as the paste starts it.
struct CpPasteProbe : public CPDFunc {
    // Static because the factory is a plain function and the test has to count the starts without
    // having a tool object at hand.
    static int started;
};
int CpPasteProbe::started = 0;

CPDFunc* MakeCpPasteProbe(int, INT_PTR, INT_PTR, INT_PTR)
{
    ++CpPasteProbe::started;
    return new CpPasteProbe;
}

// Walks through a cancelled warning, an accepted one and a paste that needs none. The warning
// depends on the drawing being old while the copied data is not.
TEST_F(ViewLocations, PrepareCopyWarnsBeforeNewerDataGoesIntoAnOldDrawingAndStartsThePaste)
{
    CPDFuncManager::RegisterInterruptTool(5, &MakeCpPasteProbe);
    // The counter lives as long as the program, so it is set back here.
    CpPasteProbe::started = 0;
    page->m_PageInfo.m_strScale = L"1/4";
    KvViewClipboard& clip = TheViewClipboard();
    clip.sourceScale = 0.5;
    clip.sourceOldVersion = 0;
    // The two base points differ, so the test can see when the saved one is taken over: not after
    // a cancel, but once the paste starts.
    clip.savedBasePoint = CDoublePoint(12, 34);
    clip.basePoint = CDoublePoint(0, 0);
    doc->m_bOldHeader = 1;
    {
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDCANCEL);
        EXPECT_EQ(view->PrepareCopy(TRUE), 0);
        EXPECT_EQ(CpPasteProbe::started, 0);
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(clip.basePoint, CDoublePoint(0, 0));
        // Each paste asks again.
        user.QueueMessageBoxAnswer(IDOK);
        EXPECT_EQ(view->PrepareCopy(TRUE), 1);
        EXPECT_EQ(user.MessageBoxes().size(), 2u);
    }
    ASSERT_EQ(CpPasteProbe::started, 1);
    EXPECT_TRUE(view->GotCommand(ID_VIEW_CONNECT_CLIPBOARD_SYMBOLS));
    EXPECT_EQ(clip.basePoint, CDoublePoint(12, 34));
    EXPECT_EQ(TheSelectSharedState().pasteReference, CDoublePoint(12, 34));
    CPDFunc* paste = CPDFuncManager::GetActiveTool();
    ASSERT_NE(paste, nullptr);
    // The page's scale is 1/4, or 0.25, and the source's is 0.5, so the copies are drawn at 0.25 /
    // 0.5 = 0.5.
    EXPECT_DOUBLE_EQ(paste->m_magnification, 0.5);   // 1/4 over 1/2

    // The same version, unscaled: no question, ratio 1.
    doc->m_bOldHeader = 0;
    // The first scripted user ended with the block above, so this one starts with an empty record
    // and any box would show up in it.
    CScriptedUser quiet;
    EXPECT_EQ(view->PrepareCopy(FALSE), 1);
    EXPECT_TRUE(quiet.MessageBoxes().empty());
    // The page and source scales still differ, so the ratio of 1 comes from passing FALSE.
    EXPECT_DOUBLE_EQ(CPDFuncManager::GetActiveTool()->m_magnification, 1.0);
    // The running tool is ended before its factory is taken away, so no probe stays active after
    // the test.
    CPDFuncManager::EndInterruptTool();
    CPDFuncManager::RegisterInterruptTool(5, nullptr);
}

} // namespace
