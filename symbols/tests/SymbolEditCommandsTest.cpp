// The symbol page's commands: the order of attribute texts and the range's
// two corners.

#include "symbols/SymbolEditCommands.h"

#include "commands/tests/CommandTestKit.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"

#include <algorithm>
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
