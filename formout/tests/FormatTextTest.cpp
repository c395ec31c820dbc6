// Texts and texts on a circle of a format: font sizes, symbol attribute
// texts, fitting into a frame, alignment and line advance, and the angles
// and width ratio of circle texts.

#include "document/DataContainer.h"
#include "formout/FormatPrt.h"
#include "formout/FormatRenderer.h"
#include "formout/tests/FormoutTestSupport.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A3 portrait on a 2970 x 4200 printer: one pixel per world unit, y down.
class FormatTextTest : public testing::Test {
protected:
    KvFormoutDevice device{2970, 4200};
    CFormatPrt prt;
    CDataContainer page;
    SymHeader header{};
    std::unique_ptr<CFormatRenderer> renderer;

    void SetUp() override
    {
        prt.InitialSet(&device.dc, 2, 1.0);
        header.formatByte = 2;
        renderer = std::make_unique<CFormatRenderer>(&prt, &page, &header, 0, 0, 0, 0);
    }
    static std::unique_ptr<CText> Text(const wchar_t* s, double x, double y, double size)
    {
        auto t = std::make_unique<CText>();
        t->SetText(s);
        t->SetPoint(CDoublePoint(x, y));
        t->m_dHeight = size;
        t->m_nPosiH = 1;
        t->m_nPosiV = 0;
        return t;
    }
    std::vector<GdiCall> Draw(CText& t)
    {
        device.dc.ClearCalls();
        renderer->DrawText(&device.dc, &t, FormatPlacement{});
        return device.dc.GetCalls("ExtTextOut");
    }
};

TEST_F(FormatTextTest, FontCellAndSymbolTexts)
{
    auto t = Text(L"*NT", 100, 100, 50);
    auto outs = Draw(*t);
    // 50 / 1.1 on a window of 4200 units over 4200 pixels.
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0].font.lfHeight, -45);
    EXPECT_EQ(outs[0].font.lfWidth, 0);
    EXPECT_EQ(outs[0].text + outs[1].text + outs[2].text, L"*NT");
    EXPECT_EQ(outs[0].textColor, 0u);

    // Inside a symbol "*NT" only names the attribute: nothing prints.
    CSymbol symbol;
    renderer->m_pSymbol = &symbol;
    EXPECT_TRUE(Draw(*t).empty());
    auto other = Text(L"X*NTY", 100, 100, 50);
    outs = Draw(*other);
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(outs[0].text + outs[1].text, L"XY");
    renderer->m_pSymbol = nullptr;

    // Empty texts draw nothing.
    auto empty = Text(L"", 100, 100, 50);
    EXPECT_TRUE(Draw(*empty).empty());
}

TEST_F(FormatTextTest, HorizontalAlignment)
{
    struct Case {
        WORD posiH;
        int firstX;
    } cases[] = {{0, 950}, {1, 1000}, {2, 900}};
    for (const Case& c : cases) {
        auto t = Text(L"AB", 1000, 2000, 100);
        t->m_nPosiH = c.posiH;
        const auto outs = Draw(*t);
        ASSERT_EQ(outs.size(), 2u);
        EXPECT_EQ(outs[0].Arg(0), c.firstX) << c.posiH;
        EXPECT_EQ(outs[1].Arg(0), c.firstX + 50) << c.posiH;
        EXPECT_EQ(outs[0].Arg(1), 2200) << c.posiH;
    }
    // Middle and bottom raise the line by half and all of size / 1.25.
    for (auto [posiV, y] : {std::pair{1, 2200 - 40}, std::pair{2, 2200 - 80}}) {
        auto t = Text(L"AB", 1000, 2000, 100);
        t->m_nPosiV = static_cast<WORD>(posiV);
        const auto outs = Draw(*t);
        ASSERT_FALSE(outs.empty());
        EXPECT_EQ(outs[0].Arg(1), y) << posiV;
    }
}

TEST_F(FormatTextTest, LinesAdvanceByTheNextLinesHeight)
{
    // The full-width line comes a whole size below, the half-width one 0.6.
    auto t = Text(L"ab\r\n\u3042\r\ncd", 1000, 2000, 100);
    t->m_dLineSpace = 10;
    const auto outs = Draw(*t);
    ASSERT_EQ(outs.size(), 5u);
    EXPECT_EQ(outs[0].Arg(1), 2200);
    EXPECT_EQ(outs[2].Arg(1), 2200 + 110);
    EXPECT_EQ(outs[3].Arg(1), 2200 + 110 + 70);
}

TEST_F(FormatTextTest, FramedTextIsSqueezedInsideASymbolOnly)
{
    auto t = Text(L"ABCDEFGH", 0, 0, 100);
    t->m_nAreaKind = 1;
    t->m_rcArea = CDoubleRect(1000, 1000, 1200, 1150);
    t->m_dPitch = 0.2;
    t->m_nPosiH = 1;
    t->m_nPosiV = 0;

    CSymbol symbol;
    renderer->m_pSymbol = &symbol;
    auto outs = Draw(*t);
    renderer->m_pSymbol = nullptr;
    // One row fits: no pitch, and eight half-width cells fill 200 units.
    ASSERT_EQ(outs.size(), 8u);
    EXPECT_EQ(outs[0].font.lfWidth, static_cast<int>(90 * 0.5 * 0.5));
    EXPECT_EQ(outs[0].Arg(0), 1000);
    EXPECT_EQ(outs[0].Arg(1), 4200 - 1150);
    EXPECT_EQ(outs[7].Arg(0), 1000 + 7 * 25);
    // The entity keeps its own values.
    EXPECT_EQ(t->m_dWratio, 1.0);
    EXPECT_EQ(t->m_dPitch, 0.2);
    EXPECT_EQ(t->m_ptOrigin, CDoublePoint(0, 0));

    // Outside a symbol the text prints as stored.
    outs = Draw(*t);
    ASSERT_EQ(outs.size(), 8u);
    EXPECT_EQ(outs[0].font.lfWidth, 0);
    EXPECT_EQ(outs[0].Arg(0), 0);
    EXPECT_EQ(outs[1].Arg(0), 50 + 20);
}

// A frame two sizes high: the width ratio is lowered in hundredths until
// the text needs no more than two rows, the text is broken there, and the
// bottom alignment stands the first row one size above the frame's foot.
TEST_F(FormatTextTest, FramedTextOfTwoRowsIsNarrowedAndBroken)
{
    auto t = Text(L"ABCDEFGH", 0, 0, 100);
    t->m_nAreaKind = 1;
    t->m_rcArea = CDoubleRect(1000, 1000, 1200, 1250);
    t->m_dPitch = 0.2;
    t->m_nPosiH = 1;
    t->m_nPosiV = 2;
    t->m_dLineSpace = 0;

    CSymbol symbol;
    renderer->m_pSymbol = &symbol;
    const auto outs = Draw(*t);
    renderer->m_pSymbol = nullptr;
    // At ratio 0.71 four characters with their gaps take 198.8 of the 200.
    ASSERT_EQ(outs.size(), 8u);
    EXPECT_EQ(outs[0].font.lfWidth, static_cast<int>(90 * 0.5 * 0.71));
    EXPECT_EQ(outs[0].Arg(0), 1000);
    EXPECT_EQ(outs[4].Arg(0), 1000);
    // The foot plus one row, raised by 100 / 1.25; the second row 0.6 of a
    // size lower.
    EXPECT_EQ(outs[0].Arg(1), 4200 - 1180);
    EXPECT_EQ(outs[4].Arg(1), 4200 - 1120);
    EXPECT_NEAR(outs[1].Arg(0) - outs[0].Arg(0), 0.71 * 100 * 0.2 + 0.71 * 50, 1.0);
    EXPECT_EQ(t->m_dWratio, 1.0);
    EXPECT_EQ(CString(t->m_Text), CString(L"ABCDEFGH"));
}

TEST_F(FormatTextTest, CircleTextFirstAngles)
{
    struct Case {
        const wchar_t* text;
        double start;
        double sweep;
        int inner;
        double first;
        double step;
    } cases[] = {
        {L"A", 0.0, 2 * kPi, 0, kPi / 2, 2 * kPi},
        {L"AB", 0.0, 2 * kPi, 0, kPi, kPi},
        // l = pi / 2: int(4.71238898 / (l / 2)) is 5, just short of 6.
        {L"ABCD", 0.0, 2 * kPi, 0, 5 * kPi / 4, kPi / 2},
        {L"ABCDEF", 0.0, 2 * kPi, 0, 4 * kPi / 3, kPi / 3},
        {L"ABC", 0.0, 2 * kPi, 0, 2 * kPi / 3 + kPi / 2, 2 * kPi / 3},
        {L"ABCD", 5.0, 2 * kPi, 0, 5 * kPi / 4 + 5.0 - 2 * kPi, kPi / 2},
        {L"AB", 0.5, 1.0, 1, 0.75, 0.5},
        {L"AB", 0.5, 1.0, 0, 1.25, 0.5},
        // Past a whole turn clockwise: the arc is cut at 0.
        {L"AB", 6.0, 1.0, 0, 1.0 - (2 * kPi - 6.0) - 0.25, 0.5},
    };
    for (const Case& c : cases) {
        CCircumStr s;
        s.SetText(c.text);
        s.m_dStartAngle = c.start;
        s.m_dSweepAngle = c.sweep;
        s.m_bInner = c.inner;
        const auto [first, step] = renderer->GetCircumTextAngles(&s, 0);
        EXPECT_NEAR(first, c.first, 1e-7) << testing::PrintToString(std::wstring(c.text)) << " " << c.start;
        EXPECT_NEAR(step, c.step, 1e-9);
    }
}

TEST_F(FormatTextTest, CircleTextWritesItsWidthRatioBack)
{
    CCircumStr s;
    s.m_ptCenter = CDoublePoint(1500, 2000);
    s.m_dRadius = 100;
    s.m_dHeight = 100;
    s.m_dSweepAngle = 2 * kPi;
    // Twelve full-width characters: one step of the circle is narrower than a cell.
    s.SetText(L"\u3042\u3044\u3046\u3048\u304a\u304b\u304d\u304f\u3051\u3053\u3055\u3057");
    device.dc.ClearCalls();
    renderer->DrawCircumText(&device.dc, &s, FormatPlacement{});
    const double chord = 2 * 110 * std::sin(kPi / 12);
    EXPECT_NEAR(s.m_dWratio, chord / 100, 1e-9);
    auto outs = device.dc.GetCalls("ExtTextOut");
    ASSERT_EQ(outs.size(), 12u);
    EXPECT_EQ(outs[0].font.lfWidth, static_cast<int>(90 * 0.5 * s.m_dWratio));
    // Every character stands within the circle's reach.
    for (const GdiCall& c : outs) {
        EXPECT_LE(std::hypot(c.Arg(0) - 1500, c.Arg(1) - 2200), 200) << c.text.size();
    }

    // Four half-width characters fit: the ratio goes back to 1.
    s.SetText(L"ABCD");
    device.dc.ClearCalls();
    renderer->DrawCircumText(&device.dc, &s, FormatPlacement{});
    EXPECT_EQ(s.m_dWratio, 1.0);
    outs = device.dc.GetCalls("ExtTextOut");
    ASSERT_EQ(outs.size(), 4u);
    EXPECT_EQ(outs[0].font.lfWidth, 0);
}

} // namespace
