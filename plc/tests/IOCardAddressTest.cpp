// An I/O card's addresses: the composed text and the counting of its three
// parts, with and without fixed digits.

#include "plc/IOCardAddress.h"

#include "common/PageGrid.h"
#include "document/tests/ResourceScope.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/ResourceTable.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "plc/CreateIODrawings.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Card {
    const wchar_t* front;
    int frontStep;
    const wchar_t* centre;
    int centreStep;
    const wchar_t* rear;
    int rearStep;
    int fixedDigits;
    const wchar_t* d1 = L"";
    const wchar_t* d2 = L"";
    int lineFeed = 0;
    void Into(CParamIO& card) const
    {
        card.m_strFront = front;
        card.m_nFrontStep = frontStep;
        card.m_strCentre = centre;
        card.m_nCentreStep = centreStep;
        card.m_strRear = rear;
        card.m_nRearStep = rearStep;
        card.m_bFixedDigits = fixedDigits;
        card.m_strDelimiter1 = d1;
        card.m_strDelimiter2 = d2;
        card.m_nLineFeed = lineFeed;
    }
};

CString Text(const Card& c)
{
    CParamIO card;
    c.Into(card);
    return ComposeAddressText(card.m_strFront, card.m_strCentre, card.m_strRear, card.m_strDelimiter1,
                              card.m_strDelimiter2, card.m_nLineFeed);
}

// The first count addresses after skip.
std::vector<std::string> Addresses(const Card& c, int count, int skip = 0)
{
    CParamIO card;
    c.Into(card);
    KvCardAddressCounter counter(card);
    std::vector<std::string> out;
    for (int i = 0; i < skip + count; ++i) {
        CString a;
        counter.Next(a, FALSE);
        if (i >= skip)
            out.push_back(KvPlcNarrow(a));
    }
    return out;
}

TEST(IOCardAddress, TheTextJoinsThePartsWithDelimitersAndLineMarks)
{
    const struct {
        int lineFeed;
        const char* text;
    } cases[] = {{0, "X-1.00"}, {1, "X^-1.00"}, {2, "X-1^.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(KvPlcNarrow(Text({L"X", 0, L"1", 2, L"00", 2, 1, L"-", L".", c.lineFeed})), c.text) << c.lineFeed;
    EXPECT_EQ(KvPlcNarrow(Text({L"X", 0, L"1", 2, L"00", 2, 1, L"-"})), "X-100");
    // The counter converts the marks into line breaks when asked.
    CParamIO card;
    Card{L"X", 0, L"1", 2, L"00", 2, 1, L"-", L"", 1}.Into(card);
    KvCardAddressCounter counter(card);
    CString a;
    counter.Next(a, TRUE);
    EXPECT_EQ(a.Find(L'^'), -1);
    EXPECT_GE(a.Find(L'\n'), 0);
}

TEST(IOCardAddress, PartsCountFromTheRightAndCarryOnRollOver)
{
    const struct {
        const char* what;
        Card card;
        int skip;
        std::vector<std::string> next;
    } cases[] = {
        {"octal rear, fixed digits", Card{L"X", 0, L"0", 2, L"0", 1, 1}, 6, {"X06", "X07", "X10", "X11"}},
        {"octal rear, free digits", Card{L"X", 0, L"0", 2, L"0", 1, 0}, 6, {"X06", "X07", "X110", "X111"}},
        {"an empty rear passes every step", Card{L"Y", 0, L"8", 2, L"", 1, 1}, 0, {"Y8", "Y9", "Y0"}},
        {"a fixed rear steps the centre", Card{L"Y", 0, L"0", 3, L"A", 0, 1}, 14, {"Y" "EA", "YFA", "Y0A"}},
        {"Hex(0-15), fixed digits", Card{L"W", 0, L"1", 2, L"14", 4, 1}, 0, {"W114", "W115", "W200", "W201"}},
        {"Hex(0-15), free digits", Card{L"W", 0, L"", 0, L"14", 4, 0}, 0, {"W14", "W15", "W100", "W101"}},
        {"all fixed", Card{L"X", 0, L"1", 0, L"2", 0, 1}, 0, {"X12", "X12", "X12"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Addresses(c.card, static_cast<int>(c.next.size()), c.skip), c.next) << c.what;
}

TEST(IOCardAddress, FixedDigitsStartAgainAfterTheLastAddress)
{
    // After X97 both parts roll over and the count starts again at X00.
    const std::vector<std::string> last = Addresses(Card{L"X", 0, L"0", 2, L"0", 1, 1}, 3, 78);
    EXPECT_EQ(last, (std::vector<std::string>{"X96", "X97", "X00"}));
    // Without fixed digits the count just grows.
    EXPECT_EQ(Addresses(Card{L"X", 0, L"9", 2, L"7", 1, 0}, 2), (std::vector<std::string>{"X97", "X1010"}));
    // A front part that counts takes the carry instead.
    EXPECT_EQ(Addresses(Card{L"1", 2, L"9", 2, L"7", 1, 1}, 2), (std::vector<std::string>{"197", "200"}));
}

}  // namespace

// A page's address texts: only the page kind's code ("*ds" input, "*es"
// otherwise) takes addresses, in list order; a page without any keeps
// empty ends, and the Prior Check's lines show both.
TEST(IOPageAddresses, OnlyThePageKindsCodeCountsAndThePlanLinesShowTheRange)
{
    ResourceScope resources;
    KvSetResourceLanguage(1033);
    CParamIO card;
    Card{L"X", kIOStepFix, L"", kIOStepFix, L"0", kIOStepOctal, 1}.Into(card);
    struct Case {
        int pageKind;
        std::vector<const wchar_t*> codes;
        const wchar_t* first;
        const wchar_t* last;
        std::vector<CString> values;
    } cases[] = {
        {3, {L"*ds", L"*es", L"*ds", L"*ES"}, L"X0", L"X1", {L"X0", L"", L"X1", L""}},
        {4, {L"*ds", L"*es", L"*es"}, L"X2", L"X3", {L"", L"X2", L"X3"}},
        {1, {L"*ds"}, L"", L"", {L""}},
    };
    KvCardAddressCounter counter(card);
    std::vector<KvIOPagePlan> plans;
    for (const Case& c : cases) {
        CObList list;
        std::vector<CSymAttText*> atts;
        auto* symbol = new CSymbol;
        for (const wchar_t* code : c.codes) {
            atts.push_back(new CSymAttText(code, L""));
            symbol->m_AttList.AddTail(atts.back());
        }
        list.AddTail(symbol);
        KvIOPagePlan plan;
        plan.number = static_cast<int>(plans.size()) + 1;
        plan.pageKind = c.pageKind;
        KvNumberPageAddresses(&list, c.pageKind, counter, FALSE, plan.first, plan.last);
        EXPECT_EQ(plan.first, c.first);
        EXPECT_EQ(plan.last, c.last);
        for (size_t i = 0; i < atts.size(); ++i)
            EXPECT_EQ(CString(atts[i]->m_Value), c.values[i]) << c.pageKind << " " << i;
        plans.push_back(plan);
        delete symbol;
    }
    EXPECT_EQ(KvIOPlanText(plans), "1,Input,X0-X1\r\n2,Output,X2-X3\r\n3,Output,-\r\n");

    // X7 is the last address of a one-digit octal rear part: X0 follows.
    CObList list;
    auto* symbol = new CSymbol;
    for (int i = 0; i < 5; ++i)
        symbol->m_AttList.AddTail(new CSymAttText(L"*es", L""));
    list.AddTail(symbol);
    CString first, last;
    KvNumberPageAddresses(&list, 4, counter, FALSE, first, last);
    EXPECT_EQ(first, L"X4");
    EXPECT_EQ(last, L"X0");
    delete symbol;
}

// Wire numbers take the address of their row: on an input page the symbols
// are visited from the end, so a wire-number symbol listed before the
// address symbol on the same row receives its address; on an output page
// it does not. An address symbol's own wire number follows it either way,
// and a symbol off the grid is passed over.
TEST(IOPageAddresses, WireNumbersTakeTheAddressOfTheirRow)
{
    CPageInfo page;
    page.paperKind = 1;
    page.gridOriginX = 100;
    page.gridOriginY = 150;
    page.rowCount = 10;
    page.rowPitch = 150;
    page.columnCount = 20;
    page.columnPitch = 100;
    auto at = [&](WORD row, WORD column) {
        CDoublePoint p;
        EXPECT_EQ(GetPageCellPoint(page, row, column, p), 1);
        return CDoublePoint(p.x + 10, p.y - 10);
    };
    struct Case {
        WORD kind;
        int set;
        const wchar_t *before, *own, *offGrid;
    } cases[] = {{3, 2, L"X1^A", L"X1^A", L"W"}, {4, 1, L"", L"X1^A", L"W"}};
    for (const Case& c : cases) {
        page.pageKind = c.kind;
        CObList list;
        auto add = [&](CDoublePoint p, std::vector<std::pair<const wchar_t*, const wchar_t*>> atts) {
            auto* s = new CSymbol;
            s->m_ptOrigin = p;
            std::vector<CSymAttText*> out;
            for (auto [code, value] : atts) {
                out.push_back(new CSymAttText(code, value));
                s->m_AttList.AddTail(out.back());
            }
            list.AddTail(s);
            return out;
        };
        auto wire = add(at(2, 1), {{L"*IS", L""}});
        auto address = add(at(2, 5), {{c.kind == 3 ? L"*ds" : L"*es", L"X1^A"}, {L"*EO", L"old"}});
        auto off = add(CDoublePoint(-500, -500), {{L"*ES", L"W"}});
        // The address text keeps its line mark; the wire numbers get it
        // without line feeds, which "^" is not.
        EXPECT_EQ(MatchWireNumbersToAddresses(&list, page, TRUE), c.set) << c.kind;
        EXPECT_EQ(CString(wire[0]->m_Value), c.before) << c.kind;
        EXPECT_EQ(CString(address[1]->m_Value), c.own) << c.kind;
        EXPECT_EQ(CString(off[0]->m_Value), c.offGrid) << c.kind;
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    CObList empty;
    EXPECT_EQ(MatchWireNumbersToAddresses(&empty, page, FALSE), 0);
}
