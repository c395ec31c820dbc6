/*
 * Checks how a device symbol is prepared for a list cell: its scale, the wires given to its
 * terminals, its attribute values and the figure copied to the page. Terminals are first collected
 * from the figure's texts, then MatchWiresToTerminals writes a terminal index into the wires. That
 * must come before numbers are assigned or attributes rebuilt, because both draw on the matched
 * wires and use them up. The tests build small figures from texts, wires and lines, and compare
 * the results in list order.
 */
#include "devices/ExternalDeviceCells.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/core/ObList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CText* CellText(const wchar_t* s, double x, double y)
{
    auto* t = new CText;
    t->SetText(s);
    t->SetPoint(CDoublePoint(x, y));
    return t;
}

// The page defaults to 1, the page the tests collect their terminals for, so a wire takes part in
// matching unless another page is given.
CSenban* CellWire(const wchar_t* no, double x, double y, int page = 1)
{
    auto* c = new CSenban;
    c->m_strWireNo = no;
    c->m_ptConnect = CDoublePoint(x, y);
    c->m_nPage = page;
    return c;
}

// The lists hold bare pointers. Freeing them in the destructor also covers a test that an ASSERT
// ends early.
struct CellLists {
    CObList figure, terminals, wires, page;
    ~CellLists()
    {
        FreeObjects(figure);
        FreeObjects(terminals);
        FreeObjects(wires);
        FreeObjects(page);
    }
};

// Returns code and value pairs in list order, so one comparison covers the values, the sequence
// and the count.
std::vector<std::pair<CString, CString>> CellAttributes(const CSymbol& s)
{
    std::vector<std::pair<CString, CString>> out;
    for (POSITION pos = s.m_AttList.GetHeadPosition(); pos != nullptr;) {
        const auto* a = static_cast<const CSymAttText*>(s.m_AttList.GetNext(pos));
        out.emplace_back(CString(a->m_Code), CString(a->m_Value));
    }
    return out;
}

} // namespace

TEST(ExternalDeviceCells, ScaleFitsWidthOrHeight)
{
    struct Case {
        double extent[4];
        double scale;
    } cases[] = {
        {{-1, 0, 100, 100}, 0.0},            // no extent
        {{0, 0, 100, 100}, 4.5},             // square: the height decides
        {{0, 0, 200, 100}, 2.5},             // wide: the width decides
        {{100, 90, 0, 0}, 5.0},              // reversed corners, exactly 500:450
        {{0, 0, 1000, 899}, 0.5},            // just wider than the cell
    };
    // The cell is 500 wide and 450 high, and the smaller ratio wins. A square of 100 gives min(5,
    // 4.5) = 4.5. At 1000 by 899 the width gives 0.5 and the height slightly more, so the width
    // decides. A first value of -1 stands for no extent and gives 0.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScaleToListCell(c.extent), c.scale) << c.extent[2] << "x" << c.extent[3];
}

TEST(ExternalDeviceCells, WiresGoToNearestTerminalsOnTheirPage)
{
    CellLists l;
    l.figure.AddTail(CellText(L"*EO", 0, 0));
    l.figure.AddTail(CellText(L"line", 5, 5));
    l.figure.AddTail(CellText(L"*EN", 10, 0));
    l.figure.AddTail(CellText(L"*EB1", 20, 0));
    ASSERT_EQ(CollectSymbolTerminals(&l.figure, CDoublePoint(100, 100), l.terminals, 1, CDoublePoint(1, 1)), 1);
    // The text named line is no terminal, so three of the four texts count. They land at x 100,
    // 110 and 120, from which the distances below follow.
    ASSERT_EQ(l.terminals.GetCount(), 3);
    l.wires.AddTail(CellWire(L"A", 101, 100));     // nearest 0
    l.wires.AddTail(CellWire(L"B", 102, 100));     // nearest 0 too
    l.wires.AddTail(CellWire(L"C", 105, 100));     // tie 0 / 1: the earlier
    l.wires.AddTail(CellWire(L"D", 110, 100, 2));  // another page
    MatchWiresToTerminals(l.wires, l.terminals);
    std::vector<int> index;
    for (POSITION pos = l.wires.GetHeadPosition(); pos != nullptr;)
        index.push_back(static_cast<CSenban*>(l.wires.GetNext(pos))->m_nTerminal);
    // The index is the terminal's place in the list. D keeps -1 because no terminal is on its
    // page, and that also bars it from being handed out later.
    EXPECT_EQ(index, (std::vector<int>{0, 0, 0, -1}));

    // Terminal 0 takes A; 1 and 2 find none of their own and take the
    // next unused matched ones in order; D is never given.
    CString code;
    EXPECT_EQ(AssignWireNumber(l.wires, l.terminals, 0, code), L"A");
    EXPECT_EQ(AssignWireNumber(l.wires, l.terminals, 1, code), L"B");
    EXPECT_EQ(AssignWireNumber(l.wires, l.terminals, 2, code), L"C");
    // A, B and C are used up by now, so a further request gets an empty text.
    EXPECT_EQ(AssignWireNumber(l.wires, l.terminals, 2, code), L"");
    EXPECT_TRUE(CollectSymbolTerminals(&l.page, CDoublePoint(), l.terminals, 1, CDoublePoint()) == 0);
}

TEST(ExternalDeviceCells, AttributesRebuiltByCodeAndMarkFlag)
{
    for (int mark : {0, 1}) {
        CellLists l;
        l.figure.AddTail(CellText(L"*EO", 0, 0));
        l.figure.AddTail(CellText(L"*EO", 10, 0));
        CollectSymbolTerminals(&l.figure, CDoublePoint(), l.terminals, 1, CDoublePoint());
        l.wires.AddTail(CellWire(L"101", 0, 0));
        l.wires.AddTail(CellWire(L"102", 10, 0));
        MatchWiresToTerminals(l.wires, l.terminals);
        CSymbol s;
        // The first terminal already says 102: wire 102 is used up, so
        // the empty second terminal is given 101.
        for (auto [c, v] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
                 {L"*EO", L"102"}, {L"*EO", L""}, {L"*DS", L"CR1"}, {L"*DY", L"X"}, {L"*GL", L"g"},
                 {L"*LS", L"s"}, {L"*GE", L"e"}, {L"*XX", L"x"}})
            s.m_AttList.AddTail(new CSymAttText(c, v));
        // The prefix =A goes before the *DS value in both runs. The mark flag decides about *LS,
        // which gets the prefix or is emptied, and *GE, which is kept or emptied. The unknown code
        // *XX is emptied either way.
        RebuildListSymbolAttributes(l.wires, s, l.terminals, L"=A", mark);
        const std::vector<std::pair<CString, CString>> want = {
            {L"*EO", L"102"}, {L"*EO", L"101"}, {L"*DS", L"=ACR1"}, {L"*DY", L"X"}, {L"*GL", L"g"},
            {L"*LS", mark ? L"=As" : L""}, {L"*GE", mark ? L"e" : L""}, {L"*XX", L""}};
        EXPECT_EQ(CellAttributes(s), want) << "mark " << mark;
        EXPECT_GT(s.m_nAttBufferLen, 0u);
    }
}

TEST(ExternalDeviceCells, FigureCopyKeepsFilledAttributesOnly)
{
    CellLists l;
    l.figure.AddTail(CellText(L"*DS", 0, 0));
    l.figure.AddTail(CellText(L"*EO", 0, 0));     // empty value: dropped
    l.figure.AddTail(CellText(L"%%mark", 0, 0));  // special mark: dropped
    l.figure.AddTail(CellText(L"label", 0, 0));
    l.figure.AddTail(new CLine(CDoublePoint(10, 0)));
    CSymbol s;
    s.m_AttList.AddTail(new CSymAttText(L"*DS", L"=A-CR1"));
    s.m_AttList.AddTail(new CSymAttText(L"*EO", L""));
    CopySymbolFigureToPage(&l.figure, CDoublePoint(100, 0), CDoublePoint(100, 0), 2.0, 0.0, CDoubleLine(), s, l.page,
                           1, L'-');
    // Of the five figure objects the unfilled *EO and the special mark are dropped.
    ASSERT_EQ(l.page.GetCount(), 3);
    POSITION pos = l.page.GetHeadPosition();
    auto* first = static_cast<CText*>(l.page.GetNext(pos));
    auto* label = static_cast<CText*>(l.page.GetNext(pos));
    auto* line = static_cast<CLine*>(l.page.GetNext(pos));
    // The separator passed as the last argument is taken out of the value: =A-CR1 becomes =ACR1.
    EXPECT_EQ(CString(first->m_Text), L"=ACR1");
    EXPECT_EQ(CString(label->m_Text), L"label");
    // The copied line must start from the copied label, the object before it on the page. A
    // pointer into the source figure would dangle once that figure is freed.
    EXPECT_EQ(line->m_pStart, label);
    // The end point is scaled and then moved: 10 * 2 + 100 = 120.
    EXPECT_DOUBLE_EQ(line->m_Point.x, 120.0);
}
