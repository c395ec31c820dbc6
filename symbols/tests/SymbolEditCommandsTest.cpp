// The symbol page's commands: the order of attribute texts and the range's
// two corners.

#include "symbols/SymbolEditCommands.h"

#include "commands/tests/CommandTestKit.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/EntitySerial.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "commands/CommandMessages.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "render/PaintState.h"

#include <algorithm>
#include <memory>
#include <gtest/gtest.h>

namespace {

CText* Att(const wchar_t* text)
{
    auto* t = new CText;
    t->m_Text = text;
    return t;
}

std::vector<CString> TextsOf(const CObList& list)
{
    std::vector<CString> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(list.GetNext(pos))))
            out.emplace_back(t->m_Text);
    }
    return out;
}

// Keeps the range the command hands over.
struct RangeView : CCommandTestView {
    std::vector<CDoubleRect> ranges;
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == 33077)
            ranges.push_back(*reinterpret_cast<const CDoubleRect*>(w));
        return CCommandTestView::WindowProc(message, w, l);
    }
};

}  // namespace

TEST(SymbolEditCommands, AttributesClickedInTheOrderCABComeFirstInThatOrder)
{
    CObList list;
    list.AddTail(new CMovePen(CDoublePoint(0, 0)));
    list.AddTail(new CLine(CDoublePoint(10, 0)));
    CText* a = Att(L"*DN");
    CText* b = Att(L"*GC");
    CText* c = Att(L"*SP");
    list.AddTail(a);
    list.AddTail(Att(L"plain"));
    list.AddTail(b);
    list.AddTail(c);
    int order = 0;
    for (CText* clicked : {c, a, b})
        EXPECT_TRUE(CSymAttOrder::MoveAttributeText(list, clicked, order++));
    EXPECT_EQ(TextsOf(list), (std::vector<CString>{L"*SP", L"*DN", L"*GC", L"plain"}));
    CText stranger;
    EXPECT_FALSE(CSymAttOrder::MoveAttributeText(list, &stranger, 0));
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// One text moved to each place in turn: after the k-th attribute text, to
// the end when there is no k-th one left, to the head or after the last
// construction entity before it for k = 0. Every text loses the order number
// it was read with, so a write-back keeps the list's new order.
TEST(SymbolEditCommands, AnAttributeTextMovesAfterTheKthAttributeTextOrAfterTheLastGuideBeforeIt)
{
    CObList list;
    CText* plain = Att(L"plain");
    CText* ad = Att(L"*AD");
    for (CText* t : {plain, Att(L"*DN"), Att(L"*GC"), ad})
        list.AddTail(t);
    int order = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        static_cast<CText*>(list.GetNext(pos))->m_nOrder = order++;
    struct Case {
        int k;
        std::vector<CString> after;
    } const cases[] = {
        {0, {L"*AD", L"plain", L"*DN", L"*GC"}},
        {2, {L"plain", L"*DN", L"*GC", L"*AD"}},
        {1, {L"plain", L"*DN", L"*AD", L"*GC"}},
        {9, {L"plain", L"*DN", L"*GC", L"*AD"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(CSymAttOrder::MoveAttributeText(list, ad, c.k));
        EXPECT_EQ(TextsOf(list), c.after) << c.k;
        EXPECT_EQ(list.Find(ad), ad->m_Pos) << c.k;
    }
    for (POSITION pos = list.GetHeadPosition(); pos;)
        EXPECT_EQ(static_cast<CText*>(list.GetNext(pos))->m_nOrder, -1);

    // k = 0 puts the text after the last guide before its old place.
    auto* guide = new CAssistLine;
    list.AddHead(guide);
    list.RemoveAt(list.Find(plain));
    list.AddTail(plain);
    EXPECT_TRUE(CSymAttOrder::MoveAttributeText(list, plain, 0));
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), plain);
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// The order command knows the texts it took by their serials: a taken text
// deleted and a new one made in its place (the entity pool hands the same
// block out again) is a text not yet taken; the view's order labels ask the
// same record.
TEST(SymbolEditCommands, ATextMadeWhereATakenOneWasFreedIsNotTaken)
{
    constexpr UINT kAlreadySpecified = 24919;
    CommandResourceScope resources;
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    auto* c = new CDataContainer;
    c->m_nPageNo = 1;
    c->m_pList = new CEntityList(10);
    c->SaveLayerSets();
    CDataContainer* page = doc.AddLoadedPage(c);
    CCommandTestView view;
    doc.AddView(&view);
    auto place = [&](const wchar_t* code, double x) {
        CText* t = Att(code);
        t->SetPoint(CDoublePoint(x, 0));
        t->m_dHeight = 10;
        page->m_pList->AddTail(t);
        return t;
    };
    CText* first = place(L"*DN", 0);
    CText* second = place(L"*GC", 500);
    CSymAttOrder order;
    order.SetView(&view);
    order.SetDataContainer(page);
    order.Activate();
    auto pick = [&](double x) {
        order.m_pickRect = CDoubleRect(x - 2, -2, x + 2, 12);
        CDoublePoint at(x, 0);
        order.OnPoint(&at, nullptr, 0);
    };
    pick(0);
    EXPECT_EQ(KvAttributeOrderTaken().count(KvEntitySerial(first)), 1u);
    pick(0);
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, kAlreadySpecified), 1) << "a text is taken once";

    page->m_pList->RemoveAt(page->m_pList->Find(first));
    delete first;
    CText* again = place(L"*SP", 0);
    pick(0);
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, kAlreadySpecified), 1) << "the new text was taken for the old";
    EXPECT_EQ(KvAttributeOrderTaken().count(KvEntitySerial(again)), 1u);
    EXPECT_EQ(KvAttributeOrderTaken().count(KvFindEntitySerial(second)), 0u);
    // A copy of a taken text is a text of its own.
    std::unique_ptr<CEntity> copy(again->Duplicate());
    EXPECT_NE(KvEntitySerial(copy.get()), KvEntitySerial(again));

    order.Activate();
    EXPECT_TRUE(KvAttributeOrderTaken().empty());
    doc.RemoveView(&view);
}

TEST(SymbolEditCommands, TheRangeStepsBackToItsFirstCornerBeforeItEnds)
{
    CommandResourceScope resources;
    RangeView view;
    CSymArea area;
    area.SetView(&view);
    CDoublePoint first(10, 10);
    area.OnPoint(&first, nullptr, 0);
    EXPECT_EQ(area.Step(), 1);
    // The same point again is refused.
    area.OnPoint(&first, nullptr, 0);
    EXPECT_EQ(area.Step(), 1);
    EXPECT_EQ(area.Back(), 0);
    EXPECT_EQ(area.Step(), 0);
    EXPECT_EQ(area.Back(), 1);

    area.OnPoint(&first, nullptr, 0);
    CDoublePoint second(4, 30);
    area.OnPoint(&second, nullptr, 0);
    EXPECT_EQ(area.Step(), 0);
    ASSERT_EQ(view.ranges.size(), 1u);
    const CDoubleRect& r = view.ranges[0];
    EXPECT_EQ(std::min(r.x1, r.x2), 4);
    EXPECT_EQ(std::max(r.x1, r.x2), 10);
    EXPECT_EQ(std::min(r.y1, r.y2), 10);
    EXPECT_EQ(std::max(r.y1, r.y2), 30);
}

TEST(SymbolEditCommands, EachIsNamedByItsStringInterruptsWithItsTypeAndCancelsAsItStepsBack)
{
    CommandResourceScope resources;
    CSymPoint point;
    CSymPosition position;
    CSymArea area;
    CSymAttOrder order;
    const struct {
        CPDFunc& command;
        int interruptType;
        const wchar_t* name;
    } cases[] = {{point, 7, L"Symbol Connect Wire Point"},
                 {position, 8, L"Symbol Call Position"},
                 {area, 9, L"Symbol Indicate Area"},
                 {order, 10, L"Change Order of Attributes"}};
    for (const auto& c : cases) {
        CString name;
        EXPECT_EQ(c.command.GetName(name), c.name);
        EXPECT_EQ(c.command.GetInterruptType(), c.interruptType) << c.name;
        EXPECT_EQ(c.command.HasInput(), 1) << c.name;
    }

    RangeView view;
    area.SetView(&view);
    CDoublePoint first(10, 10);
    area.OnPoint(&first, nullptr, 0);
    ASSERT_EQ(area.Step(), 1);
    EXPECT_EQ(area.Cancel(), 0) << "back to the first corner, the command stays";
    EXPECT_EQ(area.Step(), 0);
    EXPECT_EQ(area.Cancel(), 1);
}
