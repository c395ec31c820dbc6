// Extract Specified Layer in Symbol: the layer number typed before the
// pick, what is copied from the symbol's definition and how often it is
// placed, the magnification and angle checks, and stepping back.

#include "tools/tests/ToolTestKit.h"

#include "common/AppShell.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/system/AppProfile.h"
#include "tools/AnnotationTools.h"
#include "tools/ArcToolSupport.h"
#include "tools/PDAbsSymLayer.h"

namespace {

// Exercises copying one layer out of a symbol: a layer number is typed, a click on a symbol
// collects its matching elements, and each further click places them again. The layer number is
// kept in the application profile, so it is set to 6 before each test and the earlier value is
// written back afterwards. Typed values go through the fake input bar, and a refusal shows as a
// beep.
class SymbolLayer : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        RegisterAnnotationTools();
        saved = static_cast<int>(KvAppShell().GetProfile().GetProfileInt(L"ABSSYMLAYER", L"NB", 6));
        KvAppShell().GetProfile().WriteProfileInt(L"ABSSYMLAYER", L"NB", 6);
    }
    void TearDown() override
    {
        KvAppShell().GetProfile().WriteProfileInt(L"ABSSYMLAYER", L"NB", saved);
        ToolFixture::TearDown();
    }
    CPDAbsSymLayer* Tool() const { return dynamic_cast<CPDAbsSymLayer*>(CPDFuncManager::GetActiveTool()); }
    // A symbol at (200, 150) carrying its own definition: a circle on
    // layer 6 and one on layer 2, the definition's base at (10, 10).
    CSymbol* AddSymbol(double scale = 0.1)
    {
        auto* symbol = new CSymbol;
        symbol->m_ptOrigin = CDoublePoint(200, 150);
        symbol->m_dScale = scale;
        symbol->m_bOwn = 1;
        symbol->m_ptOwnBase = CDoublePoint(10, 10);
        symbol->m_pOwnList = new CEntityList(10);
        for (int layer : {6, 2}) {
            auto* c = new CCircle;
            // The circles stand 6 and 2 to the right of the base, so a placed copy tells by its
            // position which layer it came from.
            c->m_ptCenter = CDoublePoint(10 + layer, 10);
            c->m_dRadius = 5;
            c->m_nLayer = static_cast<WORD>(layer);
            symbol->m_pOwnList->AddTail(c);
        }
        return AddPageEntity(symbol);
    }
    // Every input mode reads the same first field; the tool's current mode decides whether the
    // number is a layer, a magnification or an angle.
    void Type(double a)
    {
        bar.m_values[0] = a;
        CPDFuncManager::GetActiveTool()->ApplyTypedInput();
    }
    int saved = 6;
};

TEST_F(SymbolLayer, TheLayerNumberIsCheckedBeforeThePick)
{
    Begin(11, 0);
    struct Case {
        double typed;
        bool beeps;
        int stored;
    };
    // 0 and 255 are the outermost accepted numbers; 256 and -1 beep and leave the stored 6 alone.
    const Case cases[] = {{256, true, 6}, {-1, true, 6}, {0, false, 0}, {255, false, 255}, {12, false, 12}};
    for (const Case& c : cases) {
        // The beep counter keeps running, so only the difference across one entry counts.
        const int beeps = kvtools::ToolBeepCount();
        Type(c.typed);
        EXPECT_EQ(kvtools::ToolBeepCount() - beeps, c.beeps ? 1 : 0) << c.typed;
        EXPECT_EQ(CPDAbsSymLayer::ExtractionLayer(), c.stored) << c.typed;
        if (c.beeps) {
            EXPECT_EQ(bar.m_fields[0].text, std::to_wstring(c.stored)) << "the stored number goes back into the field";
        }
        // Each case starts from 6, so the cases don't depend on their order.
        KvAppShell().GetProfile().WriteProfileInt(L"ABSSYMLAYER", L"NB", 6);
    }
}

TEST_F(SymbolLayer, OnlyTheLayerIsCopiedAndPlacedAtEveryClick)
{
    AddSymbol(0.2);
    const INT_PTR before = page->m_pList->GetCount();
    Begin(11, 0);
    Click(200, 150);
    ASSERT_EQ(PointCount(), 1);
    ASSERT_EQ(Tool()->Extracted().GetCount(), 1);
    auto* copy = static_cast<CEntity*>(Tool()->Extracted().GetHead());
    // The copy moves to the current layer instead of keeping layer 6.
    EXPECT_EQ(copy->m_nLayer, CEntity::GetCurrentLayer());
    EXPECT_EQ(Tool()->BasePoint(), CDoublePoint(10, 10));

    Click(100, 100);
    Click(300, 100);
    ASSERT_EQ(page->m_pList->GetCount(), before + 2);
    // Moved by click - base and scaled about the click by the symbol's scale times ten.
    auto* placed = dynamic_cast<CCircle*>(static_cast<CEntity*>(page->m_pList->GetTail()));
    ASSERT_NE(placed, nullptr);
    // Scale 0.2 times ten is 2: the circle's offset of 6 becomes 12, giving x = 312, and its
    // radius grows from 5 to 10. The circle on layer 2 would have landed at 304.
    EXPECT_NEAR(placed->m_ptCenter.x, 300 + 6 * 2.0, 1e-6);
    EXPECT_NEAR(placed->m_ptCenter.y, 100, 1e-6);
    EXPECT_NEAR(placed->m_dRadius, 10, 1e-6);

    // Back drops the preview and the list, not what was placed.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(Tool()->Extracted().GetCount(), 0);
    EXPECT_EQ(page->m_pList->GetCount(), before + 2);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(SymbolLayer, ASymbolWithoutTheLayerOrNoSymbolWarns)
{
    // The symbol has elements on layers 6 and 2 only, so the pick finds it but nothing to copy.
    KvAppShell().GetProfile().WriteProfileInt(L"ABSSYMLAYER", L"NB", 7);
    AddSymbol();
    Begin(11, 0);
    Click(200, 150);
    EXPECT_EQ(Warnings(24564), 1);
    EXPECT_EQ(PointCount(), 0);
    // No symbol lies here, which gives a different warning from the missing layer.
    Click(50, 280);
    EXPECT_EQ(Warnings(24499), 1);
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(SymbolLayer, MagnificationAndAngleAreCheckedAfterThePick)
{
    AddSymbol();
    Begin(11, 0);
    Click(200, 150);
    ASSERT_EQ(PointCount(), 1);
    CPDFunc* tool = CPDFuncManager::GetActiveTool();
    tool->ToggleInputMode();  // magnification
    struct Case {
        int mode;
        double typed;
        bool beeps;
    };
    // A magnification must be above zero. Angles may be negative, but their size must stay below a
    // full turn: 359.99 passes, while -359.995 is already refused.
    const Case cases[] = {{1, 0.0, true}, {1, -2.0, true}, {1, 2.5, false}, {2, 360.0, true},
                          {2, -359.995, true}, {2, 359.99, false}, {2, -90.0, false}};
    for (const Case& c : cases) {
        // Steps through the modes until the wanted one is active, so that mode must be part of the
        // cycle or the loop won't end.
        while (tool->m_inputMode != c.mode)
            tool->ToggleInputMode();
        const int beeps = kvtools::ToolBeepCount();
        Type(c.typed);
        EXPECT_EQ(kvtools::ToolBeepCount() - beeps, c.beeps ? 1 : 0) << c.mode << " " << c.typed;
    }
}

} // namespace
