// The range pick commands: a click toggles the nearest element, a range
// toggles every element in it, the Decision bar follows the selection, and
// the device change keeps only symbols with an external device name.

#include "tools/tests/ToolTestKit.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "tools/AnnotationTools.h"
#include "tools/DimensionToolSupport.h"
#include "tools/PDRangePick.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

class RangePick : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        RegisterAnnotationTools();
    }
    CSymbol* AddSymbol(CDoublePoint at, const wchar_t* code)
    {
        auto* symbol = new CSymbol;
        symbol->m_ptOrigin = at;
        symbol->m_bOwn = 1;
        symbol->m_ptOwnBase = CDoublePoint(0, 0);
        symbol->m_pOwnList = new CEntityList(10);
        auto* c = new CCircle;
        c->m_dRadius = 5;
        symbol->m_pOwnList->AddTail(c);
        if (code != nullptr) {
            auto* att = new CSymAttText;
            att->m_Code = code;
            att->m_Value = L"X1";
            symbol->m_AttList.AddTail(att);
        }
        return AddPageEntity(symbol);
    }
    CObList* Selection() const { return CPDFuncManager::GetActiveTool()->GetSelectionList(); }
    WPARAM LastBar() const
    {
        const KvSentMessage* m = frame.Last(FM_DECISION_BAR);
        return m != nullptr ? m->wParam : 99;
    }
};

TEST_F(RangePick, TheDeviceChangeTakesOnlySymbolsWithAnExternalDeviceName)
{
    CSymbol* kp = AddSymbol(CDoublePoint(100, 100), L"*KP");
    CSymbol* kn = AddSymbol(CDoublePoint(150, 100), L"*KN");
    CSymbol* plain = AddSymbol(CDoublePoint(200, 100), L"*DN");
    Begin(11, 6);
    // A click on the plain symbol starts a range instead.
    Click(200, 100);
    EXPECT_EQ(PointCount(), 1);
    Click(260, 160);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Warnings(24970), 1);
    EXPECT_EQ(plain->m_nSelect, 0);
    EXPECT_EQ(LastBar(), 0u);

    // A range over all three selects the two with *KP and *KN.
    Click(60, 60);
    Click(240, 140);
    ASSERT_NE(Selection(), nullptr);
    EXPECT_EQ(Selection()->GetCount(), 2);
    EXPECT_EQ(kp->m_nSelect, 1);
    EXPECT_EQ(kn->m_nSelect, 1);
    EXPECT_EQ(plain->m_nSelect, 0);
    EXPECT_EQ(LastBar(), 1u);

    // Clicks toggle one at a time; the last one off hides the bar.
    Click(100, 100);
    EXPECT_EQ(kp->m_nSelect, 0);
    EXPECT_EQ(Selection()->GetCount(), 1);
    Click(150, 100);
    EXPECT_EQ(kn->m_nSelect, 0);
    EXPECT_EQ(Selection(), nullptr);
    EXPECT_EQ(LastBar(), 0u);

    // A range over a selected and an unselected symbol turns both over.
    Click(100, 100);
    Click(60, 60);
    Click(180, 140);
    EXPECT_EQ(kp->m_nSelect, 0);
    EXPECT_EQ(kn->m_nSelect, 1);

    // Deciding hands the selection to the view's batch alteration.
    CDoublePoint none;
    CPDFuncManager::OnPoint(&none, nullptr, 1);
    EXPECT_EQ(view.Count(WM_COMMAND, 33617), 1);
    EXPECT_EQ(LastBar(), 0u);
}

// Only an element that leaves the selection is repainted with its second
// display flag; one that joins it is repainted plainly, and the flag is
// down again after each repaint.
TEST_F(RangePick, OnlyAnElementLeavingTheSelectionIsRepaintedWithTheSecondFlag)
{
    CSymbol* a = AddSymbol(CDoublePoint(100, 100), L"*KP");
    CSymbol* b = AddSymbol(CDoublePoint(150, 100), L"*KN");
    Begin(11, 6);
    struct Step {
        double x1, y1, x2, y2;  // a range; x2 < 0: a click at (x1, y1)
        std::vector<std::tuple<const CEntity*, int, int>> repaints;
    };
    const std::vector<Step> steps = {
        {100, 100, -1, 0, {{a, 1, 0}}},                 // the first pick selects
        {60, 60, 180, 140, {{a, 0, 1}, {b, 1, 0}}},     // a range turns both over
        {150, 100, -1, 0, {{b, 0, 1}}},                 // the last one off
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        view.m_repaints.clear();
        if (s.x2 < 0) {
            Click(s.x1, s.y1);
        } else {
            Click(s.x1, s.y1);
            Click(s.x2, s.y2);
        }
        std::vector<std::tuple<const CEntity*, int, int>> got;
        for (const auto& r : view.m_repaints)
            got.emplace_back(r.entity, r.select, r.select2);
        std::sort(got.begin(), got.end());
        auto want = s.repaints;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "step " << i;
        EXPECT_EQ(a->m_nSelect2, 0) << "step " << i;
        EXPECT_EQ(b->m_nSelect2, 0) << "step " << i;
    }
    EXPECT_EQ(Selection(), nullptr);
}

TEST_F(RangePick, BackDropsTheCornerThenTheSelection)
{
    AddSymbol(CDoublePoint(100, 100), L"*KP");
    Begin(11, 6);
    Click(100, 100);
    Click(20, 250);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 0);
    ASSERT_NE(Selection(), nullptr);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(Selection(), nullptr);
    EXPECT_EQ(LastBar(), 0u);
    EXPECT_EQ(BackStep(), 0);
}

} // namespace
