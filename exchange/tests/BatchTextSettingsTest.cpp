// Character settings over a drawing: every text-bearing entity takes them
// (texts, dimension texts, arrow comments, texts on a circle), an arrow
// without a comment is no text, and vertical writing keeps proportional
// spacing off.

#include "exchange/BatchTextSettings.h"

#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

TEST(BatchTextSettings, EveryTextBearingEntityTakesThemAndVerticalTextStaysUnproportional)
{
    auto text = [](const wchar_t* s, short vertical) {
        auto* t = new CText;
        t->SetText(s);
        t->SetPoint(CDoublePoint(100, 100));
        t->m_bVertical = vertical;
        return t;
    };
    auto* dimension = new CMeasurement;
    dimension->m_Text.SetText(L"120");
    auto* commented = new CArrow;
    commented->m_bComment = 1;
    commented->m_Text.SetText(L"note");
    auto* bare = new CArrow;
    auto* circle = new CCircumStr;
    KvOpenDrawing d({{KvPageRecord(L"one"), {text(L"H", 0), text(L"V", 1), dimension, commented, bare, circle}}});
    ASSERT_TRUE(d.Open());
    KvBatchTextSettings settings;
    settings.mask = 0x02 | 0x20;
    settings.size = 77;
    settings.proportional = 1;
    KvTextSettingsRun run;
    KvChangeTextSettings(d.doc, settings, run);
    EXPECT_EQ(run.total, 5);
    std::vector<std::pair<double, int>> texts;
    double circleHeight = 0;
    KvReadFilePage(d.path, 1, [&](CEntity* e) {
        if (auto* t = dynamic_cast<CText*>(e))
            texts.emplace_back(t->m_dHeight, t->m_bProportional);
        else if (auto* m = dynamic_cast<CMeasurement*>(e))
            texts.emplace_back(m->m_Text.m_dHeight, m->m_Text.m_bProportional);
        else if (auto* a = dynamic_cast<CArrow*>(e); a != nullptr && a->m_bComment)
            texts.emplace_back(a->m_Text.m_dHeight, a->m_Text.m_bProportional);
        else if (auto* c = dynamic_cast<CCircumStr*>(e))
            circleHeight = c->m_dHeight;
    });
    // The horizontal text, the vertical one, the dimension and the comment.
    EXPECT_EQ(texts, (std::vector<std::pair<double, int>>{{77, 1}, {77, 0}, {77, 1}, {77, 1}}));
    EXPECT_EQ(circleHeight, 77);
}
