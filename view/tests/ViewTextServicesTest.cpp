// The view's text and cross-reference services: title keywords expanded for
// a page (design-change keywords left to their side file), texts masked
// where Shift-JIS cannot hold them, From and To texts by reference method
// with the page half of the asking point, and a device's reference
// positions without its option character.

#include "view/tests/ViewChangeKit.h"

#include "document/MapIndex.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Text.h"
#include "render/TextResolution.h"
#include "view/ViewServiceMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expands *PG to the page number and *TP to "T<page>"; *DC1 and *DC to
// show that four characters are tried first. Notes what it was asked.
class TsKeywordHost : public CViewServiceHost {
public:
    std::vector<std::wstring> asked;
    std::wstring deviceAsked;
    int devicePage = 0;
    // Returning FALSE tells the view that the keyword is unknown, and its characters then stay in
    // the text; TRUE puts out in their place.
    BOOL ExpandTitleKeyword(CLentraxDoc&, int page, const CString& keyword, CString& out) override
    {
        asked.emplace_back(keyword.GetString());
        if (keyword == L"*PG")
            out.Format(L"%d", page);
        else if (keyword == L"*TP")
            out.Format(L"T%d", page);
        else if (keyword == L"*DC1")
            out = L"four";
        else if (keyword == L"*DC")
            out = L"three";
        else if (keyword == L"*LG")
            out = CString(L'x', 900);
        else
            return FALSE;
        return TRUE;
    }
    // The answer is the same for any name; the tests look at the name and page noted here to see
    // what the view made of the symbol.
    BOOL GetDeviceReferenceText(CLentraxDoc&, const CString& name, CString& out, int page, int, int) override
    {
        deviceAsked = name.GetString();
        devicePage = page;
        out = L"3-05,4-07";
        return TRUE;
    }
};

// Sets the program-wide service host for one scope. Declare it after the host object, so that the
// pointer is cleared before the host goes.
class TsHostScope {
public:
    explicit TsHostScope(CViewServiceHost* host) { SetViewServiceHost(host); }
    ~TsHostScope() { SetViewServiceHost(nullptr); }
    TsHostScope(const TsHostScope&) = delete;
    TsHostScope& operator=(const TsHostScope&) = delete;
};

// Notes the method, direction, half and page of each reference text asked.
class TsReferenceSource : public CTextResolveSource {
public:
    struct Call {
        int method;
        BOOL from;
        std::wstring key, text;
        int half, page;
    };
    std::vector<Call> calls;
    // The key "none" plays a reference that is not found. Any other key gets a text that depends
    // on the direction alone, so a mixed-up From and To shows in the result.
    CString GetReferenceText(int method, BOOL from, const CString& key, const CString& text, int half,
                             int page) override
    {
        calls.push_back({method, from, key.GetString(), text.GetString(), half, page});
        return key == L"none" ? CString() : CString(from ? L"From 3-05" : L"To 4-07");
    }
};

// A page with two halves of 20 rows each, the right one offset by 1000. With the grid starting at
// x 100 and five columns of 100, x 300 falls in the left half and x 1500 in the right.
CDataContainer* TsTwoColumnPage(int number)
{
    CDataContainer* page = MakeEmptyPage(number);
    CPageInfo& info = page->m_PageInfo;
    info.pageKind = 1;
    info.gridLayout = 2;
    info.gridOriginX = 100;
    info.gridOriginY = 200;
    info.rowCount = 40;
    info.columnCount = 5;
    info.rowPitch = 100;
    info.columnPitch = 100;
    info.leftRows = 20;
    info.rightOffset = 1000;
    return page;
}

// Sends a message that takes a source text in WPARAM and an output buffer in LPARAM, and returns
// the output. Use it only for messages that end their output with a null: the buffer is filled
// beforehand and has no terminator of its own.
std::wstring TsSend(CLentraxView* view, UINT message, const wchar_t* source, LRESULT* result = nullptr)
{
    wchar_t out[kViewServiceTextCapacity];
    // The filling keeps an output left unwritten from passing as an empty text.
    std::fill(std::begin(out), std::end(out), L'#');
    const LRESULT r = view->SendMessage(message, reinterpret_cast<WPARAM>(source), reinterpret_cast<LPARAM>(out));
    if (result != nullptr)
        *result = r;
    return out;
}

} // namespace

TEST(ViewTextServices, DesignChangeKeywordsAreLeftToTheirSideFile)
{
    struct Case {
        const wchar_t* text;
        bool keyword;
    };
    // The whole text must match: *SNA counts, *SNA1 does not. Numbers have limits: *CS takes 1 to
    // 255, *CD one or two digits but not 0, and *CN needs a digit. *DC1 is no design-change
    // keyword, so the host gets to expand it in the next test.
    const Case cases[] = {
        {L"*SNA", true},   {L"*SNE", true},   {L"*SNF", false},  {L"*SDC", true},   {L"*SNA1", false},
        {L"*CS1", true},   {L"*CS255", true}, {L"*CS256", false}, {L"*CS0", false},  {L"*CSX", false},
        {L"*CD1", true},   {L"*CD12", true},  {L"*CD0", false},  {L"*CD123", false}, {L"*CN", false},
        {L"*CN1", true},   {L"*NEXT", true},  {L"*DA12", true},  {L"*DE99", true},  {L"*DC1", false},
        {L"*DD12", false}, {L"*PG", false},   {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.text).str().c_str());
        EXPECT_EQ(KvIsDesignChangeKeyword(c.text), c.keyword);
    }
}

TEST(ViewTextServices, TitleKeywordsExpandForTheChosenPage)
{
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {MakeEmptyPage(1)}));
    ASSERT_NE(view, nullptr);
    TsKeywordHost host;
    TsHostScope scope(&host);
    // The document has only page 1, so a 7 in the expanded text can come only from this message
    // and not from the page on view.
    EXPECT_EQ(view->SendMessage(VM_SET_REF_TEXT_PAGE, 7, 0), 0);

    struct Case {
        const wchar_t* source;
        const wchar_t* expected;
    };
    // In "*DC1*DC" the four characters *DC1 are found first; trying three first would give
    // "three1three". In "**PG" no keyword starts at the first star, so it is kept as text and the
    // search goes on at the second, giving "*7". A star too near the end for a keyword stays as
    // well.
    const Case cases[] = {
        {L"Page *PG of *TP end", L"Page 7 of T7 end"},
        {L"*SNA", L""},                    // a design-change keyword: expanded elsewhere
        {L"a *ZZ b", L"a *ZZ b"},          // no such keyword: kept
        {L"ends *", L"ends *"},
        {L"ends *A", L"ends *A"},
        {L"*DC1*DC", L"fourthree"},        // four characters before three
        {L"**PG", L"*7"},
        {L"plain", L"plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.source).str().c_str());
        LRESULT result = 0;
        EXPECT_EQ(TsSend(view, VM_EXPAND_PAGE_TITLE_KEYWORDS, c.source, &result), c.expected);
        // The answer is 1 even for texts in which nothing was replaced, so it does not tell
        // whether a keyword was found.
        EXPECT_EQ(result, 1);
    }
    // A keyword's value is not cut on its own; only the message's buffer
    // bounds the expansion, which is cut to that room instead of running over.
    EXPECT_EQ(TsSend(view, VM_EXPAND_PAGE_TITLE_KEYWORDS, L"*LG").size(),
              static_cast<size_t>(kViewServiceTextCapacity - 1));
    CString whole;
    // Called directly, without a message buffer, the expansion keeps its full length: 900
    // characters and the two brackets make 902. The callback fills value even when it returns
    // false, as for the four characters "*LG>", so a value may be used only after a true answer.
    KvExpandTitleKeywords(L"<*LG>", whole, [](const CString& key, CString& value) {
        value = CString(L'x', 900);
        return key == L"*LG";
    });
    EXPECT_EQ(whole.GetLength(), 902);
    // Three values would need 2700 characters; the cut must also hold when the text grows past the
    // room over several keywords.
    const std::wstring longOut = TsSend(view, VM_EXPAND_PAGE_TITLE_KEYWORDS, L"*LG*LG*LG");
    EXPECT_EQ(longOut.size(), static_cast<size_t>(kViewServiceTextCapacity - 1));
    // The page stays as set when the view changes its own.
    EXPECT_EQ(view->m_nRefTextPage, 7);
}

TEST(ViewTextServices, TextsShiftJisCannotHoldAreMaskedToTheirLength)
{
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {MakeEmptyPage(1)}));
    ASSERT_NE(view, nullptr);
    TsKeywordHost host;
    TsHostScope scope(&host);
    view->SendMessage(VM_SET_REF_TEXT_PAGE, 2, 0);

    // Expansion comes before masking: the six source characters become "P2" and two accented
    // letters, so the mask is four characters long. One letter that Shift-JIS lacks masks the
    // whole text, not just itself.
    EXPECT_EQ(TsSend(view, VM_EXPAND_AND_MASK, L"P*PG\u00e9\u00e8"), L"????");
    EXPECT_EQ(TsSend(view, VM_EXPAND_AND_MASK, L"P*PG \u96fb"), L"P2 \u96fb");  // kanji converts

    // An array and not a pointer to a literal, because the message overwrites the text in place.
    // The answer is 1 when the text was masked and 0 when it was left alone.
    wchar_t bad[] = L"Ab\u00e9c";
    EXPECT_EQ(view->SendMessage(VM_MASK_TEXT, reinterpret_cast<WPARAM>(bad), 0), 1);
    EXPECT_EQ(std::wstring(bad), L"????");
    wchar_t good[] = L"MC1 \u96fb";
    EXPECT_EQ(view->SendMessage(VM_MASK_TEXT, reinterpret_cast<WPARAM>(good), 0), 0);
    EXPECT_EQ(std::wstring(good), L"MC1 \u96fb");

    // A list: texts and symbol attribute values; good ones stay.
    CObList list;
    auto* text = new CText;
    text->m_Text = L"x\u00e9";
    auto* symbol = new CSymbol;
    symbol->m_AttList.AddTail(new CSymAttText(L"*NA", L"\u00c0B"));
    symbol->m_AttList.AddTail(new CSymAttText(L"*CA", L"ok"));
    list.AddTail(text);
    list.AddTail(symbol);
    // The answer is 1 although one of the three texts needed no mask.
    EXPECT_EQ(view->SendMessage(VM_MASK_LIST_TEXTS, reinterpret_cast<WPARAM>(&list), 0), 1);
    EXPECT_EQ(std::wstring(text->m_Text.GetString()), L"??");
    EXPECT_EQ(std::wstring(static_cast<CSymAttText*>(symbol->m_AttList.GetHead())->m_Value.GetString()), L"??");
    EXPECT_EQ(std::wstring(static_cast<CSymAttText*>(symbol->m_AttList.GetTail())->m_Value.GetString()), L"ok");
    // The list holds only pointers and does not delete its elements, so the test has to.
    delete text;
    delete symbol;
}

TEST(ViewTextServices, ReferenceTextsByMethodWithThePageHalfOfThePoint)
{
    ViewChangeHarness k;
    CLentraxDoc* doc = k.NewDocument(1, {TsTwoColumnPage(1)});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    TsReferenceSource source;
    // The source is a local object behind a program-wide pointer; the pointer is cleared at the
    // end of the test, before the object goes.
    KvSetTextResolveSource(&source);
    view->SendMessage(VM_SET_REF_TEXT_PAGE, 4, 0);

    struct Case {
        int method;
        double x;
        UINT message;
        int expectedMethod, expectedHalf, expectedPage;
        BOOL from;
    };
    // Method 0 passes half 0 and page 0 even though page 4 is set and the point lies on the right.
    // Methods 1 and 2 pass page 4 with half 1 for x 300 and half 2 for x 1500. Method 7 reaches
    // the source as 2.
    const Case cases[] = {
        {0, 1500, VM_FROM_REFERENCE_TEXT, 0, 0, 0, TRUE},   // method 0 knows no half
        {1, 300, VM_FROM_REFERENCE_TEXT, 1, 1, 4, TRUE},    // left column
        {1, 1500, VM_TO_REFERENCE_TEXT, 1, 2, 4, FALSE},    // right column
        {2, 1500, VM_FROM_REFERENCE_TEXT, 2, 2, 4, TRUE},
        {7, 300, VM_TO_REFERENCE_TEXT, 2, 1, 4, FALSE},     // any other method: paired
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The method is read from the document's header when a text is asked for, so it can change
        // between cases with the view open.
        doc->m_ZbnHeader.referenceMethod = static_cast<BYTE>(c.method);
        CDoublePoint at(c.x, 1000);
        view->SendMessage(VM_SET_REF_TEXT_POINT, reinterpret_cast<WPARAM>(&at), 0);
        // Drops the calls of the case before, so that the count below stands for this message
        // alone.
        source.calls.clear();
        // The buffer works both ways: it brings the second text in and takes the reference text
        // out. The checks below therefore look for "second" in the recorded call and for the
        // answer in the buffer.
        wchar_t inOut[kViewServiceTextCapacity] = L"second";
        EXPECT_EQ(view->SendMessage(c.message, reinterpret_cast<WPARAM>(L"K1"), reinterpret_cast<LPARAM>(inOut)), 1);
        ASSERT_EQ(source.calls.size(), 1u);
        EXPECT_EQ(source.calls[0].method, c.expectedMethod);
        EXPECT_EQ(source.calls[0].half, c.expectedHalf);
        EXPECT_EQ(source.calls[0].page, c.expectedPage);
        EXPECT_EQ(source.calls[0].from, c.from);
        EXPECT_EQ(source.calls[0].text, L"second");
        EXPECT_EQ(std::wstring(inOut), c.from ? L"From 3-05" : L"To 4-07");
    }
    // Nothing found: 0 and an empty text.
    wchar_t inOut[kViewServiceTextCapacity] = L"second";
    EXPECT_EQ(view->SendMessage(VM_FROM_REFERENCE_TEXT, reinterpret_cast<WPARAM>(L"none"),
                                reinterpret_cast<LPARAM>(inOut)),
              0);
    EXPECT_EQ(std::wstring(inOut), L"");
    KvSetTextResolveSource(nullptr);
}

TEST(ViewTextServices, DeviceReferencePositionsDropTheOptionCharacter)
{
    ViewChangeHarness k;
    CDataContainer* page = TsTwoColumnPage(3);
    // The page is number 3 and the view opens on it. No reference text page is set in this test,
    // yet the host must be asked for page 3.
    CLentraxDoc* doc = k.NewDocument(1, {page}, 3);
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    TsKeywordHost host;
    TsHostScope scope(&host);
    CSymbol symbol;
    symbol.m_ptOrigin = CDoublePoint(300, 2000);
    symbol.m_AttList.AddTail(new CSymAttText(L"*DS", L"-MC1-"));

    struct Case {
        BYTE on;
        wchar_t c;
        const wchar_t* name;
    };
    // The character is dropped only when the switch is on and the name begins with it, and then
    // only once at the front: "-MC1-" becomes "MC1-" and keeps its last dash. With Z as the
    // character the name stays whole.
    const Case cases[] = {{0, L'-', L"-MC1-"}, {1, L'-', L"MC1-"}, {1, L'Z', L"-MC1-"}};
    for (const Case& c : cases) {
        doc->m_ZbnHeader.plcPrefixSwitch = c.on;
        doc->m_ZbnHeader.plcPrefixChar = static_cast<char16_t>(c.c);
        // The old content shows that the answer replaces the buffer and is not added to it.
        wchar_t out[kViewServiceTextCapacity] = L"old";
        EXPECT_EQ(view->SendMessage(VM_DEVICE_REFERENCES, reinterpret_cast<WPARAM>(&symbol),
                                    reinterpret_cast<LPARAM>(out)),
                  1);
        EXPECT_EQ(host.deviceAsked, c.name);
        EXPECT_EQ(host.devicePage, 3);
        EXPECT_EQ(std::wstring(out), L"3-05,4-07");
    }
    // A symbol without a device name: 0, and the output emptied first.
    CSymbol bare;
    wchar_t out[kViewServiceTextCapacity] = L"old";
    EXPECT_EQ(view->SendMessage(VM_DEVICE_REFERENCES, reinterpret_cast<WPARAM>(&bare), reinterpret_cast<LPARAM>(out)),
              0);
    EXPECT_EQ(std::wstring(out), L"");
}

TEST(ViewTextServices, TheDocumentsReferenceRecordsAndTheCoilsSecondComment)
{
    ViewChangeHarness k;
    CLentraxDoc* doc = k.NewDocument(1, {MakeEmptyPage(1)});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    auto* manager = new CRefManager;
    manager->m_nPage = 3;
    doc->m_RefManagers.AddTail(manager);
    auto* coil = new CReference;
    coil->Name = L"K1";
    coil->Code = L"*ds";
    coil->Page = 3;
    // The second text of the coil lookup is the coil's address.
    coil->SubComment = L"sub";
    // 600 characters are more than the message may write, so the copy has to be cut.
    coil->Address = std::wstring(600, L's').c_str();
    manager->m_RefList.AddTail(coil);
    auto* index = new CMapIndex(L"K1");
    // The same coil stands in the page's record list and under its name in the index; the lookup
    // must return this very object, not a copy.
    index->m_RefList.AddTail(coil);
    doc->m_pRefNameMap->SetAt(L"K1", index);

    // The page number is taken as 16 bits.
    EXPECT_EQ(view->SendMessage(VM_REF_MANAGER, 3, 0), reinterpret_cast<LRESULT>(manager));
    // 0x10003 cut to 16 bits is 3, so it finds the same manager as the line before.
    EXPECT_EQ(view->SendMessage(VM_REF_MANAGER, 0x10003, 0), reinterpret_cast<LRESULT>(manager));
    EXPECT_EQ(view->SendMessage(VM_REF_MANAGER, 4, 0), 0);
    EXPECT_EQ(view->SendMessage(VM_COIL_REFERENCE, reinterpret_cast<WPARAM>(L"K1"), 0), reinterpret_cast<LRESULT>(coil));
    EXPECT_EQ(view->SendMessage(VM_COIL_REFERENCE, reinterpret_cast<WPARAM>(L"K2"), 0), 0);

    // Larger than the capacity the view may assume, so that writing too far would land inside the
    // vector and show as a lost mark.
    std::vector<wchar_t> out(700, L'#');
    EXPECT_EQ(view->SendMessage(VM_COIL_SECOND_COMMENT, reinterpret_cast<WPARAM>(L"K1"),
                                reinterpret_cast<LPARAM>(out.data())),
              1);
    EXPECT_EQ(std::wstring(out.data()), std::wstring(kViewServiceTextCapacity - 1, L's'));
    // The text takes capacity - 1 characters and its null the last place, so this is the first
    // element that must stay untouched.
    EXPECT_EQ(out[kViewServiceTextCapacity], L'#');
    std::fill(out.begin(), out.end(), L'#');
    EXPECT_EQ(view->SendMessage(VM_COIL_SECOND_COMMENT, reinterpret_cast<WPARAM>(L"K2"),
                                reinterpret_cast<LPARAM>(out.data())),
              0);
    // An unknown name leaves the buffer as it was, unlike the device references, which empty it. A
    // caller has to check the answer before reading the text.
    EXPECT_EQ(out[0], L'#');
}
