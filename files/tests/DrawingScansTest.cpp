// Drawing-wide searches: the match options, attribute codes and symbol
// numbers of the character search, the complex search's device-name and
// PLC conditions, and the box a hit is shown in.

#include "files/DrawingScans.h"
#include "files/tests/FrameFixture.h"

#include "document/UnnecessarySymAtt.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <memory>

namespace {

// Returns a heap object that the receiver has to own: a page of the test drawing, or the
// definition list of ScanCacheHost, which deletes it itself.
CText* ScanText(const wchar_t* text, double x, double y)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(x, y));
    return t;
}

// Attributes are appended in the order given, so a position in the argument list is the
// m_nAttIndex a hit reports.
CSymbol* ScanSymbol(WORD number, std::vector<std::pair<const wchar_t*, const wchar_t*>> atts, double x = 0,
                    double y = 0)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = number;
    for (auto& [code, value] : atts)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    return s;
}

// Reduces the hits to their found texts, so that one comparison covers number, content and order.
std::vector<CString> Found(const std::vector<CTextSearch>& hits)
{
    std::vector<CString> out;
    for (const CTextSearch& h : hits)
        out.push_back(h.m_strFound);
    return out;
}

} // namespace

// Page one holds a text, an arrow, a flow and a symbol that all contain "motor" in different case,
// so each flag picks its own subset. Hits are expected in page order, and within a symbol in
// attribute order.
TEST(DrawingScans, TextSearchFollowsItsFlags)
{
    auto* arrow = new CArrow;
    arrow->m_bComment = 1;
    arrow->m_Text.SetText(L"motor feed");
    auto* flow = new CFlow;
    flow->m_Text.SetText(L"MOTOR");
    KvOpenDrawing d({{KvPageRecord(L"one"),
                      {ScanText(L"Motor\r\nstart", 1, 2), arrow, flow,
                       ScanSymbol(12, {{L"*GC", L"motor guard"}, {L"*GS", L"motor"}}, 5, 6)}},
                     {KvPageRecord(L"two"), {ScanSymbol(12, {}), ScanText(L"Pump", 0, 0)}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    // Page 2 is loaded before the searches and page 1 is not. The checks at the end rely on this
    // difference.
    ASSERT_TRUE(d.doc.ReadPage(2));
    // Matching ignores case unless SEARCH_MATCH_CASE is set, so "MOTOR" as a prefix finds
    // "Motorstart" and "motor feed" too. SEARCH_WHOLE_TEXT drops those longer texts. A symbol
    // number search finds 12 on both pages with no codes, and nothing once *GC is given.
    struct Case {
        const wchar_t* pattern;
        const wchar_t* codes;
        UINT flags;
        std::vector<CString> found;
    } cases[] = {
        // Symbols only without flag 1.
        {L"motor", L"*GC", 0, {L"motor guard"}},
        {L"motor", L"*GC *GS", SEARCH_TEXTS_TOO, {L"Motorstart", L"motor feed", L"MOTOR", L"motor guard", L"motor"}},
        {L"motor", L"", SEARCH_TEXTS_TOO | SEARCH_MATCH_CASE, {L"motor feed"}},
        {L"motor", L"*GS", SEARCH_TEXTS_TOO | SEARCH_WHOLE_TEXT, {L"MOTOR", L"motor"}},
        {L"MOTOR", L"", SEARCH_TEXTS_TOO | SEARCH_PREFIX, {L"Motorstart", L"motor feed", L"MOTOR"}},
        {L"12", L"", SEARCH_SYMBOL_NUMBER, {L"12", L"12"}},
        {L"12", L"*GC", SEARCH_SYMBOL_NUMBER, {}},
    };
    for (const Case& c : cases) {
        std::vector<CTextSearch> hits;
        EXPECT_TRUE(CDrawingScans::SearchTextInPages(d.doc, c.pattern, c.codes, c.flags, hits));
        EXPECT_EQ(Found(hits), c.found) << CStringA(c.pattern).GetString() << " " << c.flags;
    }
    std::vector<CTextSearch> hits;
    CDrawingScans::SearchTextInPages(d.doc, L"start", L"", SEARCH_TEXTS_TOO, hits);
    ASSERT_EQ(hits.size(), 1u);
    // The line break is handled in two ways: it is dropped from the found text, giving
    // "Motorstart", and shown as ^ in the display text.
    EXPECT_EQ(hits[0].m_strDisplay, L"Motor^start");
    EXPECT_EQ(hits[0].m_ptPos, CDoublePoint(1, 2));
    hits.clear();
    CDrawingScans::SearchTextInPages(d.doc, L"guard", L"*GC", 0, hits);
    ASSERT_EQ(hits.size(), 1u);
    // A hit in an attribute carries the symbol's number along with the attribute's place and code,
    // so the attribute can be found again.
    EXPECT_EQ(hits[0].m_nSymNo, 12);
    EXPECT_EQ(hits[0].m_nAttIndex, 0);
    EXPECT_EQ(hits[0].m_strCode, L"*GC");
    EXPECT_EQ(d.doc.GetPageData(1), nullptr);  // read for the walk only
    // The walk must not unload a page that was already in memory when it began.
    EXPECT_NE(d.doc.GetPageData(2), nullptr);
}

// The part before the colon is compared with the page's device code and the part after it with the
// value, both without regard to case. When address is TRUE, the value may carry the code itself:
// "A1MC1" matches "A1:MC1" even on page B2. A condition without a colon ignores the page code.
TEST(DrawingScans, DeviceConditionsTakeThePageDeviceCode)
{
    struct Case {
        const wchar_t* condition;
        const wchar_t* pageCode;
        const wchar_t* value;
        BOOL address;
        BOOL match;
    } cases[] = {
        {L"A1:MC1", L"A1", L"MC1", FALSE, TRUE},  {L"a1:mc1", L"A1", L"MC1", FALSE, TRUE},
        {L"A1:MC1", L"B2", L"MC1", FALSE, FALSE}, {L"A1:MC1", L"B2", L"A1MC1", TRUE, TRUE},
        {L"A1:MC1", L"B2", L"A1MC1", FALSE, FALSE}, {L"MC1", L"B2", L"mc1", FALSE, TRUE},
        {L"MC1", L"B2", L"MC2", FALSE, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDrawingScans::MatchDeviceCondition(c.condition, c.pageCode, c.value, c.address), c.match)
            << CStringA(c.condition).GetString() << " on " << CStringA(c.pageCode).GetString();
}

// Leading zeros do not count, so X10 equals X0010. A CPU prefix in the value is accepted just on a
// CPU page. A value without one takes the page's CPU, counted from 0: "X10" with pageCpu 1 matches
// "P2-X10".
TEST(DrawingScans, PlcConditionsCompareCpuAndNormalAddress)
{
    struct Case {
        const wchar_t* condition;
        const wchar_t* value;
        int pageCpu;
        BOOL cpuPage;
        BOOL match;
    } cases[] = {
        {L"P2-X10", L"P2-X010", 0, TRUE, TRUE},  {L"P2-X10", L"P2-X010", 0, FALSE, FALSE},
        {L"P2-X10", L"P1-X10", 0, TRUE, FALSE},  {L"P2-X10", L"X10", 1, TRUE, TRUE},
        {L"X10", L"X0010", 0, FALSE, TRUE},      {L"X10", L"P2-X10", 0, TRUE, FALSE},
        {L"X10", L"X11", 0, FALSE, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDrawingScans::MatchPlcCondition(c.condition, c.value, c.pageCpu, c.cpuPage), c.match)
            << CStringA(c.condition).GetString() << " / " << CStringA(c.value).GetString();
}

TEST(DrawingScans, ComplexSearchFillsEachCondition)
{
    KvOpenDrawing d({{KvPageRecord(L"one", 1, L"A1"),
                      {ScanSymbol(3, {{L"*GC", L"Main\r\nPUMP"}, {L"*fw", L"X010"}}),
                       ScanSymbol(4, {{L"*GS", L"pump"}, {L"*FW", L"X10"}})}},
                     {KvPageRecord(L"two", 7), {ScanSymbol(3, {})}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    // Each condition carries its question in and its own hits out, so one pass over the symbols
    // serves all three.
    std::vector<CComplexSearch> conditions(3);
    conditions[0].m_nKind = CComplexSearch::SymbolNumber;
    conditions[0].m_strText = L"3";
    conditions[1].m_nKind = CComplexSearch::Comment;
    // This text spans the line break of "Main\r\nPUMP": joined to "MainPUMP" it contains "nPU",
    // while the plain "pump" of symbol 4 does not match.
    conditions[1].m_strText = L"npu";
    conditions[2].m_nKind = CComplexSearch::PlcAddress;
    conditions[2].m_strText = L"X10";
    // The result is the total over the conditions: 2 symbols with number 3, 1 comment and 2
    // addresses make 5.
    EXPECT_EQ(CDrawingScans::SearchSymbols(d.doc, conditions), 5);
    EXPECT_EQ(conditions[0].m_Hits.size(), 2u);
    EXPECT_EQ(conditions[0].m_Hits[1].m_nPage, 2);
    ASSERT_EQ(conditions[1].m_Hits.size(), 1u);
    EXPECT_EQ(conditions[1].m_Hits[0].m_strFound, L"MainPUMP");
    EXPECT_EQ(conditions[1].m_Hits[0].m_strSearch, L"npu");
    ASSERT_EQ(conditions[2].m_Hits.size(), 2u);
    // The second address hit is symbol 4, whose *FW follows *GS and so has index 1. The first came
    // from a lower-case *fw, so the code's case does not matter.
    EXPECT_EQ(conditions[2].m_Hits[1].m_nAttIndex, 1);
    EXPECT_EQ(conditions[2].m_Hits[0].m_nPageKind, 1);
}

// Y grows upwards, so y1 is the upper edge. Without a kept zoom the box reaches 500 units to each
// side of the hit: x from 100 - 500 = -400 to 600, y from 700 down to -300.
TEST(DrawingScans, AHitIsShownInAThousandUnitBoxUnlessTheZoomIsKept)
{
    const CDoubleRect box = CDrawingScans::HitZoomBox(CDoublePoint(100, 200), FALSE, nullptr);
    EXPECT_EQ(box.x1, -400);
    EXPECT_EQ(box.x2, 600);
    EXPECT_EQ(box.y1, 700);
    EXPECT_EQ(box.y2, -300);
    const CDoubleRect visible(0, 300, 200, 0);
    // The visible area is 200 wide and 300 high. Keeping the zoom moves that size onto the hit:
    // 100 to either side in x, 150 up and down in y.
    const CDoubleRect kept = CDrawingScans::HitZoomBox(CDoublePoint(100, 200), TRUE, &visible);
    EXPECT_EQ(kept.x1, 0);
    EXPECT_EQ(kept.x2, 200);
    EXPECT_EQ(kept.y1, 350);
    EXPECT_EQ(kept.y2, 50);
    // With no visible area there is no zoom to keep, so the thousand-unit box is used after all: 0
    // + 500.
    EXPECT_EQ(CDrawingScans::HitZoomBox(CDoublePoint(0, 0), TRUE, nullptr).x2, 500);
}

namespace {

// A host whose symbol cache holds one definition: symbol 9 shows *DN.
struct ScanCacheHost : CTestFrameHost {
    CObList definition;
    std::vector<std::pair<CString, int>> asked;
    ScanCacheHost() { definition.AddTail(ScanText(L"*DN", 0, 0)); }
    // CObList holds bare pointers and does not delete them, so the entities are freed here.
    ~ScanCacheHost() override
    {
        while (!definition.IsEmpty())
            delete static_cast<CEntity*>(definition.RemoveHead());
    }
    // The returned list still belongs to the host, and a caller must not delete it. Any number but
    // 9 gives null, which stands for a symbol whose definition is not found.
    CObList* FindSymbolDefinition(const CString& file, int number) override
    {
        asked.emplace_back(file, number);
        return number == 9 ? &definition : nullptr;
    }
};

} // namespace

TEST(DrawingScans, UnneededAttributesAreListedOrRemovedButNeverFoAndLc)
{
    // Symbol 9 covers three cases: *DN is in its definition, *GC is not, and *fo and *LC are not
    // but have to stay. Symbol 10 has no definition, so nothing can be judged unneeded there.
    KvTestPage page{KvPageRecord(L"one"),
                    {ScanSymbol(9, {{L"*DN", L"MC1"}, {L"*GC", L"spare"}, {L"*fo", L"1"}, {L"*LC", L"2"}}),
                     ScanSymbol(10, {{L"*GC", L"unknown definition"}})}};
    page.info.m_strSymbolLibrary = L"LIB.STL";
    KvOpenDrawing d({page});
    ASSERT_TRUE(d.Open());
    ScanCacheHost host;
    CObList list;
    EXPECT_EQ(CDrawingScans::FindUnneededSymbolAttributes(d.doc, FALSE, list), 0);
    ASSERT_EQ(list.GetCount(), 1);
    // Takes the item over from the list, which would not delete it, and leaves the list empty for
    // the second run.
    std::unique_ptr<CUnnecessarySymAtt> item(static_cast<CUnnecessarySymAtt*>(list.RemoveHead()));
    EXPECT_EQ(item->m_strAttTag, L"*GC");
    EXPECT_EQ(item->m_strAttText, L"spare");
    EXPECT_EQ(item->m_nSymbolNo, 9);
    EXPECT_EQ(item->m_strSymbolFile, L"LIB.STL");
    EXPECT_EQ(host.progressText, L"Find the symbol attribute is not required.");

    // With TRUE the attribute is removed and counted and nothing is listed; with FALSE it was
    // listed and the result was 0.
    EXPECT_EQ(CDrawingScans::FindUnneededSymbolAttributes(d.doc, TRUE, list), 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(d.doc.GetPageData(1), nullptr);
    std::vector<CTextSearch> hits;
    // An empty pattern matches any text, so this lists the attributes left under these codes. Page
    // 1 is not in memory, so the search also proves that the removal was stored.
    CDrawingScans::SearchTextInPages(d.doc, L"", L"*GC *fo *LC *DN", 0, hits);
    std::vector<CString> codes;
    for (const CTextSearch& h : hits)
        codes.push_back(h.m_strCode);
    // The *GC still present is the one of symbol 10; the one of symbol 9 would have come right
    // after *DN.
    EXPECT_EQ(codes, (std::vector<CString>{L"*DN", L"*fo", L"*LC", L"*GC"}));
}

TEST(DrawingScans, CancelEndsTheAttributeScanAfterThePageInHand)
{
    // Builds new entities on each call, so that no two pages share a pointer.
    auto spare = [] {
        KvTestPage page{KvPageRecord(L"p"), {ScanSymbol(9, {{L"*DN", L"MC1"}, {L"*GC", L"spare"}})}};
        page.info.m_strSymbolLibrary = L"LIB.STL";
        return page;
    };
    KvOpenDrawing d({spare(), spare(), spare()});
    ASSERT_TRUE(d.Open());
    ScanCacheHost host;
    host.cancelAtStep = 3;  // pressed while page 2 was being handled
    CObList list;
    // Pages 1 and 2 each lose one attribute before the scan stops. What was done before the cancel
    // is kept, and page 3 still has its "spare".
    EXPECT_EQ(CDrawingScans::FindUnneededSymbolAttributes(d.doc, TRUE, list), 2);
    std::vector<CTextSearch> hits;
    CDrawingScans::SearchTextInPages(d.doc, L"spare", L"*GC", 0, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].m_nPage, 3);
}
