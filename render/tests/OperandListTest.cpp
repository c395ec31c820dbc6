// Operand lists of function-block symbols: the symbol's own block, the
// formats and column widths, row wrapping, and when a list is drawn.

#include "render/OperandList.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/RecordingDC.h"

#include <vector>

namespace {

// Keeps the order of the list, which matters because the scan reads attributes front to back and
// stops at "*fo".
void AddAttributes(CSymbol& s, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> atts)
{
    for (const auto& [code, value] : atts)
        s.m_AttList.AddTail(new CSymAttText(code, value));
}

// Drops the positions so that a whole layout can be compared, in order, with one list of expected
// strings.
std::vector<CString> TextsOf(const std::vector<KvOperandItem>& items)
{
    std::vector<CString> out;
    for (const auto& i : items)
        out.push_back(i.text);
    return out;
}

using OperandList = KvRenderTest;

TEST_F(OperandList, EachSymbolReadsItsOwnBlockFromItsAttributes)
{
    struct Case {
        std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> atts;
        BOOL hasOperands;
        int kind, count, sizeCode;
    };
    // In the SUB27 case the first "*fs" gives the size code 4 and the second the count 6, while
    // SUB7 takes its count from the first. An unmatched "*cf" leaves kind and count at 0 even
    // though "*fs" is there. The last case has no "*fo", so the result is FALSE, yet kind and
    // count are still filled in.
    const Case cases[] = {
        {{{L"*cf", L"SUB7"}, {L"*fs", L"12"}, {L"*fo", L"1&2"}}, TRUE, 7, 12, 0},
        {{{L"*cf", L"SUB27"}, {L"*fs", L"4"}, {L"*fs", L"6"}, {L"*fo", L"1"}}, TRUE, 27, 6, 4},
        {{{L"*cf", L"OTHER"}, {L"*fs", L"4"}, {L"*fo", L"1"}}, TRUE, 0, 0, 0},
        // "*fo" ends the scan: what follows it does not count.
        {{{L"*fo", L"1"}, {L"*cf", L"SUB7"}, {L"*fs", L"3"}}, TRUE, 0, 0, 0},
        // Once the count is set further "*fs" leave it.
        {{{L"*cf", L"SUB7"}, {L"*fs", L"3"}, {L"*fs", L"9"}, {L"*fo", L"1"}}, TRUE, 7, 3, 0},
        {{{L"*cf", L"SUB7"}, {L"*fs", L"3"}}, FALSE, 7, 3, 0},
    };
    for (const Case& k : cases) {
        CSymbol s;
        AddAttributes(s, k.atts);
        CString operands;
        KvFunctionBlock b;
        b.kind = 99;  // nothing of an earlier symbol survives
        b.count = 99;
        EXPECT_EQ(COperandList::ScanAttributes(s, operands, b), k.hasOperands);
        EXPECT_EQ(b.kind, k.kind);
        EXPECT_EQ(b.count, k.count);
        EXPECT_EQ(b.sizeCode, k.sizeCode);
    }
}

TEST_F(OperandList, ValuesTakeTheFormatAndColumnWidthOfTheirBlock)
{
    struct Case {
        KvFunctionBlock block;
        const wchar_t* operands;
        int width;
        std::vector<CString> texts;
    };
    // Blocks are written as kind, count, size code. The expected widths equal 20 per character of
    // a value, sign column included, plus 30: " 0005" has 5 characters and gives 130, "-00000005"
    // has 9 and gives 210, "-00005" has 6 and gives 150.
    const Case cases[] = {
        {{7, 3, 0}, L"5&-5&12", 130, {L"000:", L" 0005", L"-0005", L" 0012"}},
        {{27, 2, 4}, L"-5&7", 210, {L"000:", L"-00000005", L" 00000007"}},
        {{27, 2, 1}, L"-5&7", 150, {L"000:", L"-00005", L" 00007"}},
        // The count limits the items, and so does the number of parts.
        {{7, 2, 0}, L"1&2&3", 130, {L"000:", L" 0001", L" 0002"}},
        {{7, 5, 0}, L"1", 130, {L"000:", L" 0001"}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(COperandList::ColumnWidth(k.block), k.width);
        // The limit of 1e9 is far beyond any x reached here, so everything stays in one row with a
        // single label.
        const auto items = COperandList::Layout(k.operands, k.block, CDoublePoint(1000, 2000), 1e9);
        EXPECT_EQ(TextsOf(items), k.texts) << k.operands;
        // Stops the test before items[0] and items[1] are read from a list that is too short.
        ASSERT_GE(items.size(), 2u);
        // Label under the symbol, values after it one column apart.
        EXPECT_DOUBLE_EQ(items[0].point.x, 1000);
        EXPECT_DOUBLE_EQ(items[0].point.y, 1900);
        EXPECT_DOUBLE_EQ(items[1].point.x, 1100);
        // The last case has one operand, so it yields a label and one value and there is no
        // spacing to measure.
        if (items.size() > 2) {
            EXPECT_DOUBLE_EQ(items[2].point.x - items[1].point.x, k.width);
        }
    }
}

TEST_F(OperandList, RowsWrapAtTheGridsRightEndAndEachRowIsLabelled)
{
    CPageInfo page;
    page.gridOriginX = 100;
    page.columnPitch = 100;
    page.columnCount = 8;   // right end 900, limit 900 - 130
    const KvFunctionBlock block{7, 12, 0};
    const double limit = COperandList::RightLimit(page, block);
    EXPECT_DOUBLE_EQ(limit, 770);
    // Twelve operands match the block's count of 12, so neither cuts the list short and only the
    // limit shapes the rows.
    const auto items = COperandList::Layout(L"0&1&2&3&4&5&6&7&8&9&10&11", block, CDoublePoint(200, 1000), limit);
    // From x 300 a value fits while x + 130 - 30 stays below 770: 300, 430,
    // 560 -> three a row, four rows.
    std::vector<CString> labels;
    std::vector<double> rowsY;
    for (const auto& i : items) {
        // Values end in a digit, so a trailing colon is enough to pick out the labels.
        if (i.text.Right(1) == L":") {
            labels.push_back(i.text);
            rowsY.push_back(i.point.y);
            EXPECT_DOUBLE_EQ(i.point.x, 200);
        }
    }
    // A label is the zero-based index of the first value in its row, hence steps of three.
    EXPECT_EQ(labels, (std::vector<CString>{L"000:", L"003:", L"006:", L"009:"}));
    // The first row lies 100 below the origin's y of 1000, and each further row 40 lower.
    EXPECT_EQ(rowsY, (std::vector<double>{900, 860, 820, 780}));
    // Twelve values plus four labels.
    EXPECT_EQ(items.size(), 16u);
}

TEST_F(OperandList, OnlyFunctionBlockPlcDrawingsOfAViewDrawAndTheSymbolIsClearedMeanwhile)
{
    KvRenderTestView view;
    // The grid ends at 0 + 8 * 500 = 4000, wide enough that no list here wraps. The expected
    // number of texts is therefore the item count plus one label.
    view.page.gridOriginX = 0;
    view.page.columnPitch = 500;
    view.page.columnCount = 8;
    CSymbol fb;
    fb.m_ptOrigin = CDoublePoint(200, 1000);
    fb.m_nLayer = 7;
    AddAttributes(fb, {{L"*cf", L"SUB7"}, {L"*fs", L"2"}, {L"*fo", L"1&2"}});
    // Has operands but no "*cf" or "*fs", so its kind and count can come only from the head
    // callback.
    CSymbol headless;
    AddAttributes(headless, {{L"*fo", L"1&2&3"}});

    struct Case {
        CSymbol* symbol;
        int plcClass, documentKind;
        BOOL headFound;
        size_t texts;
    };
    const Case cases[] = {
        {&fb, '#', 1, FALSE, 3},
        {&fb, '$', 1, FALSE, 3},
        {&fb, 5, 1, FALSE, 0},          // not a function-block PLC
        {&fb, '#', 4, FALSE, 0},        // a symbol document
        {&headless, '#', 1, TRUE, 4},   // block from the head above: 3 items
        {&headless, '#', 1, FALSE, 0},  // no head: nothing, never the last symbol's block
    };
    for (const Case& k : cases) {
        view.documentKind = k.documentKind;
        CEntityRenderer r(&view);
        CSymbol outer;
        // A non-null symbol set beforehand lets the test tell clearing during the drawing from
        // restoring after it.
        r.m_pSymbol = &outer;
        std::vector<CText> drawn;
        std::vector<CSymbol*> symbolWhileDrawing;
        int headAsked = 0;
        CRecordingDC dc;
        COperandList::DrawOperandList(
            r, &dc, k.symbol, k.plcClass,
            [&](CSymbol&, KvFunctionBlock& b) {
                // Counted before the early return, so a failed lookup is recorded too.
                ++headAsked;
                if (!k.headFound)
                    return FALSE;
                b.kind = 7;
                b.count = 3;
                return TRUE;
            },
            [&](CDC*, CText& t) {
                drawn.push_back(t);
                // Sampled inside the callback, because the pointer is already restored once
                // DrawOperandList returns.
                symbolWhileDrawing.push_back(r.m_pSymbol);
            });
        EXPECT_EQ(drawn.size(), k.texts) << k.plcClass << " " << k.documentKind;
        EXPECT_EQ(r.m_pSymbol, &outer) << "restored";
        for (CSymbol* s : symbolWhileDrawing)
            EXPECT_EQ(s, nullptr);
        for (const CText& t : drawn) {
            EXPECT_EQ(t.m_nPosiH, 1);
            EXPECT_EQ(t.m_nPosiV, 2);
            EXPECT_DOUBLE_EQ(t.m_dHeight, 40.0);
            EXPECT_EQ(t.m_nLayer, k.symbol->m_nLayer);
        }
        // The head is asked for exactly once, whether or not it is found.
        if (k.symbol == &headless && k.documentKind == 1) {
            EXPECT_EQ(headAsked, 1);
        }
    }
}

}  // namespace
