// Batch edits of a drawing: counters, the replace of a found text (its
// output never longer than the caller's buffer), attribute-text order,
// text settings, layer deletion, soft addresses, function operands and
// external device names, in loaded pages and in pages read for the walk.

#include "files/DocumentBatchEdits.h"
#include "files/DrawingScans.h"
#include "files/tests/FrameFixture.h"

#include "outside/entcore/Arrow.h"
#include "outside/sheetkit/TerminalPage.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <cwchar>

namespace {

CText* BatchText(const wchar_t* text, double x = 0, double y = 0)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(x, y));
    return t;
}

// The attributes go into the list in the order given, so an attribute index is a position in atts.
// The symbol number 7 is the one PumpToFanHit carries, and the origin has to match its position
// (5, 5).
CSymbol* BatchSymbol(std::vector<std::pair<const wchar_t*, const wchar_t*>> atts, double x = 0, double y = 0)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 7;
    for (auto& [code, value] : atts)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    return s;
}

// The values of the attributes of the code, over every symbol of the
// page, read from the file.
// "pump" replaced by "Fan" in attribute k of symbol 7 at (5, 5) of page 1,
// where "Pump" was found.
CTextSearch PumpToFanHit(int k)
{
    CTextSearch hit;
    hit.m_nPage = 1;
    hit.m_nSymNo = 7;
    hit.m_nAttIndex = k;
    hit.m_ptPos = CDoublePoint(5, 5);
    hit.m_strFound = L"Pump";
    hit.m_strSearch = L"pump";
    hit.m_strReplace = L"Fan";
    return hit;
}

} // namespace

TEST(DocumentBatchEdits, ReplaceIgnoresCaseAndSpansALineBreak)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* found;
        const wchar_t* search;
        const wchar_t* replacement;
        BOOL replaced;
        const wchar_t* result;
    } cases[] = {
        {L"Motor ab AB", L"Motor ab AB", L"aB", L"cd", TRUE, L"Motor cd cd"},
        {L"MO\r\nTOR", L"MOTOR", L"otor", L"X", TRUE, L"MX"},        // spans the break: breaks go
        {L"PUMP\r\nMOTOR", L"PUMPMOTOR", L"motor", L"M", TRUE, L"PUMP\r\nM"},  // within a line: kept
        {L"PUMP", L"PUMP", L"fan", L"x", FALSE, L"PUMP"},
    };
    // The text is edited in place, while the found text is passed without line breaks. In the
    // first row aB is met twice, as ab and AB, and both turn into cd. Without a match the text
    // keeps its value and the result is FALSE.
    for (const Case& c : cases) {
        CString text = c.text;
        EXPECT_EQ(CDocumentBatchEdits::ReplaceInFoundText(text, c.found, c.search, c.replacement), c.replaced);
        EXPECT_EQ(text, CString(c.result));
    }
}

TEST(DocumentBatchEdits, ReplacingAFoundTextIsOneUndoStepAndTheOutputFitsTheBuffer)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {BatchText(L"Motor ab", 10, 20), BatchText(L"other", 0, 0)}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    ASSERT_TRUE(d.doc.ReadPage(1));
    CTextSearch hit;
    hit.m_nPage = 1;
    hit.m_strFound = L"Motor ab";
    hit.m_strSearch = L"AB";
    hit.m_strReplace = L"pump drive";
    hit.m_ptPos = CDoublePoint(10, 20);

    // A buffer of 8: seven characters and the end mark, the guard untouched.
    wchar_t buffer[9];
    // The ninth character lies beyond the size of 8 passed below, so a write just past the limit
    // would wipe out its mark.
    std::wmemset(buffer, L'#', 9);
    ASSERT_TRUE(CDocumentBatchEdits::ReplaceFoundText(d.doc, hit, buffer, 8));
    // The new text, Motor pump drive, has 16 characters; seven fit besides the terminating null.
    // Only this copy is shortened, as the page below holds the full text.
    EXPECT_STREQ(buffer, L"Motor p");
    EXPECT_EQ(buffer[8], L'#');

    CDataContainer* c = d.doc.GetPageData(1);
    // Sorted, because a replaced text may change its place in the list and the order is not
    // checked here. The cast holds as the page has nothing but texts.
    auto texts = [&] {
        std::vector<CString> out;
        for (POSITION p = c->m_pList->GetHeadPosition(); p;)
            out.push_back(CString(static_cast<CText*>(c->m_pList->GetNext(p))->m_Text));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<CString>{L"Motor pump drive", L"other"}));
    ASSERT_TRUE(d.doc.UndoPage(1));
    EXPECT_EQ(texts(), (std::vector<CString>{L"Motor ab", L"other"}));

    // A text that moved since the search is not found.
    hit.m_ptPos = CDoublePoint(11, 20);
    wchar_t out[512];
    // The array has no initial value, so the empty string must be written by the failed call
    // itself.
    EXPECT_FALSE(CDocumentBatchEdits::ReplaceFoundText(d.doc, hit, out, 512));
    EXPECT_STREQ(out, L"");
}

TEST(DocumentBatchEdits, ReplacingInASymbolAttributeReplacesTheSymbol)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {BatchSymbol({{L"*GC", L"old pump"}, {L"*GS", L"Pump"}}, 5, 5)}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    ASSERT_TRUE(d.doc.ReadPage(1));
    // Index 1 is the *GS attribute. The *GC value also contains pump but must stay as it is, so
    // the replacement goes by the index and not by the text alone.
    const CTextSearch hit = PumpToFanHit(1);
    wchar_t out[512];
    ASSERT_TRUE(CDocumentBatchEdits::ReplaceFoundText(d.doc, hit, out, 512));
    EXPECT_STREQ(out, L"Fan\tFan");
    CDataContainer* c = d.doc.GetPageData(1);
    // The count of one shows that the symbol with the new value took the place of the old one
    // instead of being added beside it.
    ASSERT_EQ(c->m_pList->GetCount(), 1);
    auto* s = static_cast<CSymbol*>(c->m_pList->GetHead());
    EXPECT_EQ(CString(static_cast<CSymAttText*>(s->m_AttList.GetHead())->m_Value), L"old pump");
    EXPECT_EQ(CString(static_cast<CSymAttText*>(s->m_AttList.GetTail())->m_Value), L"Fan");
}

TEST(DocumentBatchEdits, ReplacingInAGroupedSymbolKeepsItsGroupTogether)
{
    // The codes 1, 2 and 3 mark the first, middle and last member of group 4, in list order; the
    // ungrouped text has code 0.
    auto grouped = [](CEntity* e, WORD code) {
        e->m_nGroup = code;
        e->m_nGroupNo = 4;
        return e;
    };
    KvOpenDrawing d({{KvPageRecord(L"one"),
                      {grouped(BatchText(L"head"), 1), grouped(BatchSymbol({{L"*GS", L"Pump"}}, 5, 5), 2),
                       grouped(BatchText(L"tail"), 3), BatchText(L"alone")}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    ASSERT_TRUE(d.doc.ReadPage(1));
    const CTextSearch hit = PumpToFanHit(0);
    wchar_t out[512];
    ASSERT_TRUE(CDocumentBatchEdits::ReplaceFoundText(d.doc, hit, out, 512));
    CDataContainer* c = d.doc.GetPageData(1);
    auto texts = [&] {
        std::vector<std::pair<CString, WORD>> seen;
        for (POSITION p = c->m_pList->GetHeadPosition(); p;) {
            CEntity* e = c->m_pList->GetNext(p);
            // The type is checked before the cast: a symbol gives the value of its first
            // attribute, a text its own text.
            seen.emplace_back(e->m_nType == ENTITY_SYMBOL
                                  ? CString(static_cast<CSymAttText*>(static_cast<CSymbol*>(e)->m_AttList.GetHead())->m_Value)
                                  : static_cast<CText*>(e)->m_Text,
                              e->m_nGroup);
        }
        return seen;
    };
    using Seen = std::vector<std::pair<CString, WORD>>;
    // Not sorted here, since the order matters: head, Fan and tail must stay next to each other
    // with their codes. The ungrouped text ends up in front of them.
    EXPECT_EQ(texts(), (Seen{{L"alone", 0}, {L"head", 1}, {L"Fan", 2}, {L"tail", 3}}));
    // One undo step puts the group back as it was.
    ASSERT_TRUE(d.doc.UndoPage(1));
    Seen back = texts();
    // After the undo the list order is left open, so the entries are sorted by group code, which
    // is unique on this page.
    std::sort(back.begin(), back.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(back, (Seen{{L"alone", 0}, {L"head", 1}, {L"Pump", 2}, {L"tail", 3}}));
}

namespace {

// Page name and text start out the same, so the file later shows which of them was kept: a page
// that replaced another has the name one with the text T1.
void GeneratedPages(CObList& pages, std::vector<const wchar_t*> names)
{
    for (const wchar_t* name : names) {
        auto* page = new CTerminalPage;
        page->m_strPageName = name;
        page->m_List.AddTail(BatchText(name));
        pages.AddTail(page);
    }
}

// Page name and first text of every page of the file.
std::vector<std::pair<CString, CString>> GeneratedFilePages(const CString& path)
{
    std::vector<std::pair<CString, CString>> out;
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile head;
    EXPECT_TRUE(head.ZumenHeaderRead(file));
    for (int page = 1; page <= head.m_ZbnHeader.pageCount; ++page) {
        CObList list;
        CDLL_Rawfile raw(&list);
        ZbnHeaderED header;
        UINT count = 0;
        CPageInfo info;
        EXPECT_TRUE(raw.OpenedZbnDataRead(file, &header, static_cast<short>(page), count, &info));
        CString text;
        // The entities have to be deleted here, because a CObList holds bare pointers and does not
        // free its objects. The first non-empty text is kept, and the rest of the list is still
        // drained.
        while (!list.IsEmpty()) {
            auto* e = static_cast<CEntity*>(list.RemoveHead());
            if (text.IsEmpty() && e->m_nType == ENTITY_TEXT)
                text = static_cast<CText*>(e)->m_Text;
            delete e;
        }
        out.emplace_back(info.m_strPageName + (info.pageKind == 7 ? L"/7" : L""), text);
    }
    return out;
}

} // namespace

TEST(DocumentBatchEdits, GeneratedPagesReplaceThePresentPageOrFollowIt)
{
    using Pages = std::vector<std::pair<CString, CString>>;
    {
        KvOpenDrawing d({{KvPageRecord(L"one"), {BatchText(L"a")}}, {KvPageRecord(L"two"), {BatchText(L"b")}}});
        ASSERT_TRUE(d.Open());
        CTestFrameHost host;
        host.docs = {&d.doc};
        ASSERT_TRUE(d.doc.ReadPage(1));
        CObList pages;
        GeneratedPages(pages, {L"T1", L"T2", L"T3"});
        // With 0 as the last argument page 1 is replaced: T1 takes its place, T2 and T3 are put in
        // before two, and all three carry the name one. The call also empties the list.
        EXPECT_EQ(CDocumentBatchEdits::WriteGeneratedPages(d.doc, pages, 1, 0), 3);
        EXPECT_TRUE(pages.IsEmpty());
        EXPECT_EQ(GeneratedFilePages(d.path),
                  (Pages{{L"one", L"T1"}, {L"one", L"T2"}, {L"one", L"T3"}, {L"two", L"b"}}));
        ASSERT_NE(d.doc.GetPageData(1), nullptr);
        EXPECT_EQ(CString(static_cast<CText*>(d.doc.GetPageData(1)->m_pList->GetHead())->m_Text), L"T1");
    }
    {
        KvOpenDrawing d({{KvPageRecord(L"one"), {BatchText(L"a")}}, {KvPageRecord(L"two"), {BatchText(L"b")}}});
        ASSERT_TRUE(d.Open());
        CTestFrameHost host;
        host.docs = {&d.doc};
        ASSERT_TRUE(d.doc.ReadPage(1));
        CObList pages;
        GeneratedPages(pages, {L"T1", L"T2"});
        // With 2 the pages go behind the last page, not directly after page 1. They keep their own
        // names and come out with kind 7, which the helper shows as /7.
        EXPECT_EQ(CDocumentBatchEdits::WriteGeneratedPages(d.doc, pages, 1, 2), 2);
        EXPECT_EQ(GeneratedFilePages(d.path),
                  (Pages{{L"one", L"a"}, {L"two", L"b"}, {L"T1/7", L"T1"}, {L"T2/7", L"T2"}}));
    }
}

TEST(DocumentBatchEdits, AWireListOfADrawingWithoutWireNumbersIsNotWritten)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {BatchText(L"a")}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    const CString out = d.folder.File("wires.csv");
    // The drawing has one text and no wire number, so the call shows its notice, returns FALSE and
    // leaves no file at the given path.
    EXPECT_FALSE(CDocumentBatchEdits::WriteWireNumberList(d.doc, out, 0));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].text, L"A wire number was not found.");
    EXPECT_FALSE(std::filesystem::exists(std::string(CStringA(out))));
}
