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

// Only the switched-on settings change: the font stays without bit 0x1, the
// line-feed pitch (0x40) is the pitch method, and a text on a circle takes
// bits 0x1 to 0x10 only.
TEST(BatchTextSettings, OnlyTheMaskedSettingsChange)
{
    KvBatchTextSettings settings;
    settings.fontName = L"MS Gothic";
    settings.charSet = 128;
    settings.size = 3.5;
    settings.lineFeedPitch = 2;
    settings.proportional = 1;
    struct Case {
        WORD mask;
        bool font;
        double height;
        int method;
    } cases[] = {
        {0x02, false, 3.5, 0},
        {0x01 | 0x40, true, CText().m_dHeight, 2},
        {0x7F, true, 3.5, 2},
    };
    for (const Case& c : cases) {
        settings.mask = c.mask;
        CText t;
        KvApplyTextSettings(t, settings);
        EXPECT_EQ(t.m_FontName == L"MS Gothic", c.font) << c.mask;
        EXPECT_EQ(t.m_nCharSet == 128, c.font) << c.mask;
        EXPECT_DOUBLE_EQ(t.m_dHeight, c.height) << c.mask;
        EXPECT_EQ(t.m_nLeMethod, c.method) << c.mask;
        EXPECT_EQ(t.m_dLineSpace, CText().m_dLineSpace) << c.mask;
    }
    settings.mask = 0x7F;
    CCircumStr circle;
    KvApplyCircleTextSettings(circle, settings);
    EXPECT_EQ(circle.m_FontName, L"MS Gothic");
    EXPECT_DOUBLE_EQ(circle.m_dHeight, 3.5);
}
