// The document's header and page-record services, device prefixes and
// symbol connection points, on drawings the tests write.

#include "common/SpecialReray.h"
#include "common/SymConnect.h"
#include "document/DocumentFrameLink.h"
#include "document/MemPageInfo.h"
#include "document/RefManager.h"
#include "files/DevicePrefixes.h"
#include "files/DocumentHeaderServices.h"
#include "files/DrawingFileState.h"
#include "files/DrawingSideFiles.h"
#include "files/SideFiles.h"
#include "files/SymbolConnections.h"
#include "files/tests/DrawingFixture.h"
#include "files/tests/FrameFixture.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Copies the list in order, so a test can compare a whole list, repeats included, with one
// EXPECT_EQ. GetNext returns the current text and moves pos on; pos becomes null after the last
// entry, and an empty list gives an empty vector.
std::vector<std::wstring> Listed(const CStringList& list)
{
    std::vector<std::wstring> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(std::wstring(list.GetNext(pos)));
    return out;
}

// A symbol with device attribute texts at (x, y).
CSymbol* DeviceSymbol(double x, double y, const wchar_t* code, const wchar_t* name, const wchar_t* address)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 1;
    // Each text is left out when its own argument is null, so a test can build a one-sided symbol:
    // code "*cs" with name "M" and a null address gives a name and no "*fw" text. A null name with
    // a code still adds the code's text.
    if (code != nullptr)
        s->m_AttList.AddTail(new CSymAttText(code, name));
    if (address != nullptr)
        s->m_AttList.AddTail(new CSymAttText(L"*fw", address));
    return s;
}

// The side data in force for one test, counting the table rebuilds.
struct CountingSideFiles : CDrawingSideFiles {
    int builds = 0;
    int coilUpdates = 0;
    // The object puts itself in force for its lifetime. Declare it before the drawing: it is then
    // in place when the drawing opens, and still there when the drawing is destroyed, since locals
    // go in reverse order.
    CountingSideFiles() { SetDrawingSideData(this); }
    ~CountingSideFiles() override { SetDrawingSideData(nullptr); }
    // The overrides count and do nothing else, so a test sees how often a rebuild was asked for
    // without any table being built.
    void BuildManagedTables(CLentraxDoc&, const CString&, int) override { ++builds; }
    void UpdateAllCoilReferences(CLentraxDoc&) override { ++coilUpdates; }
};

// The six pages give three entries. Page 2 repeats the entry before it, while "-X" and the empty
// code give none. Page 6 gives "A1" again because "B2" now stands between, and its kind 7 does not
// keep it out.
TEST(DevicePrefixes, PagesGiveTheirCodesWithoutRepeatsInARow)
{
    CountingSideFiles side;
    KvOpenDrawing d({{KvPageRecord(L"1", 1, L"A1"), {}},
                     {KvPageRecord(L"2", 1, L"A1"), {}},
                     {KvPageRecord(L"3", 1, L"-X"), {}},
                     {KvPageRecord(L"4", 1, L"B2"), {}},
                     {KvPageRecord(L"5", 1, L""), {}},
                     {KvPageRecord(L"6", 7, L"A1"), {}}});
    ASSERT_TRUE(d.Open());
    // Built when the drawing opened.
    EXPECT_EQ(Listed(PrefixList(d.doc)), (std::vector<std::wstring>{L"A1", L"B2", L"A1"}));
    d.doc.OnCloseDocument();
    EXPECT_EQ(FindDrawingFileState(d.doc), nullptr);
}

// The list is searched in its own order, not for the longest match: "A12-MC" meets "A1" before
// "A12" and leaves "2-MC". The text must go on after the prefix, so "A1" alone is no match, and
// case counts, so "a12" is none either.
TEST(DevicePrefixes, FirstPrefixInListOrderWins)
{
    CStringList prefixes;
    prefixes.AddTail(L"A1");
    prefixes.AddTail(L"A12");
    prefixes.AddTail(L"B");
    struct Case {
        const wchar_t* text;
        int found;
        const wchar_t* prefix;
        const wchar_t* rest;
    } cases[] = {
        {L"A12-MC", 1, L"A1", L"2-MC"}, {L"B5", 1, L"B", L"5"}, {L"A1", 0, L"?", L"?"},
        {L"a12", 0, L"?", L"?"},        {L"C1", 0, L"?", L"?"}, {L"", 0, L"?", L"?"},
    };
    for (const Case& c : cases) {
        // The question marks show whether the outputs were written: on no match both must still
        // hold them.
        CString prefix = L"?", rest = L"?";
        EXPECT_EQ(MatchPrefixInList(prefixes, c.text, prefix, rest), c.found) << CStringA(c.text).GetString();
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(rest, c.rest);
    }
    CLentraxDoc none;
    // The document lives on the stack, so the framework must not delete it when it closes.
    none.m_bAutoDelete = FALSE;
    CString prefix = L"?", rest = L"?";
    // A document that was never opened has no prefixes, so even a text that matched above gives 0
    // and leaves the outputs alone.
    EXPECT_EQ(MatchPrefixList(none, L"A12-MC", prefix, rest), 0);
    EXPECT_EQ(prefix, L"?");
}

// Follows two points of a symbol's own definition into the document's connection points. The point
// (10, 0) turned by 90 degrees becomes (0, 10), and with the origin (100, 200) added gives (100,
// 210); (0, 5) becomes (-5, 0) and gives (95, 200).
TEST(SymbolConnections, PointsArePlacedAsTheSymbolIs)
{
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 1;
    CDataContainer page;
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(100, 200);
    symbol->m_dAngle = 90.0;
    // The scale must not shorten the distances: with 0.1 applied, the first point would land at
    // (100, 201) instead of (100, 210).
    symbol->m_dScale = 0.1;
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    for (const CDoublePoint& p : {CDoublePoint(10, 0), CDoublePoint(0, 5)}) {
        auto* c = new CContPoint;
        c->SetPoint(p);
        symbol->m_pOwnList->AddTail(c);
    }
    // Texts stand both in the definition and in the page list to show that they add no point. The
    // call returns 1 although two points are recorded, so its result is not the number of points.
    symbol->m_pOwnList->AddTail(new CText);
    CEntityList list(10);
    list.AddTail(symbol);
    list.AddTail(new CText);
    EXPECT_EQ(ConnectSymbolsInList(doc, &page, &list), 1);
    ASSERT_EQ(doc.m_ConnectPoints.GetCount(), 2);
    // Turned by 90 degrees about the insertion point, at their distances.
    const CDoublePoint expected[] = {CDoublePoint(100, 210), CDoublePoint(95, 200)};
    int i = 0;
    for (POSITION pos = doc.m_ConnectPoints.GetHeadPosition(); pos; ++i) {
        const auto* p = static_cast<CSymConnect*>(doc.m_ConnectPoints.GetNext(pos));
        EXPECT_NEAR(p->m_Point.x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(p->m_Point.y, expected[i].y, 1e-6) << i;
    }
    // Emptied here so that the IsEmpty check further down proves that none of the refused calls
    // added a point.
    doc.DeleteConnectionPoints();

    // A text, a symbol without a definition, another document kind.
    CText text;
    CSymbol bare;
    EXPECT_EQ(AddSymbolConnections(doc, &page, &text), 0);
    EXPECT_EQ(AddSymbolConnections(doc, &page, &bare), 0);
    CEntityList empty(10);
    EXPECT_EQ(ConnectSymbolsInList(doc, &page, &empty), 0);
    // The same symbol and list gave points under kind 1, so the kind alone makes both calls return
    // 0 now.
    doc.m_nDocKind = 4;
    EXPECT_EQ(AddSymbolConnections(doc, &page, symbol), 0);
    EXPECT_EQ(ConnectSymbolsInList(doc, &page, &list), 0);
    EXPECT_TRUE(doc.m_ConnectPoints.IsEmpty());
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// Page numbers start at 1 and follow the slots' places in the table. With slots 1, 3 and 4 in use,
// the walk forward from 1 skips 2 and gives 3. Going forward from 4 gives -1, as slot 5 is unused;
// going backward from 9, beyond the end, gives 4. An empty table gives -1 both ways.
TEST(PageServices, FindNextPageWalksUsedSlots)
{
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_EQ(FindNextPage(doc, 0, FALSE), -1);
    EXPECT_EQ(FindNextPage(doc, 5, TRUE), -1);
    for (int used : {1, 0, 1, 1, 0}) {
        auto* slot = new CMemPageInfo;
        slot->m_bValid = used;
        doc.m_PageTable.AddTail(slot);
    }
    struct Case {
        int page;
        BOOL backward;
        int next;
    } cases[] = {{0, FALSE, 1}, {1, FALSE, 3}, {3, FALSE, 4}, {4, FALSE, -1}, {5, FALSE, -1},
                 {9, TRUE, 4},  {4, TRUE, 3},  {3, TRUE, 1},  {1, TRUE, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindNextPage(doc, c.page, c.backward), c.next) << c.page << (c.backward ? " back" : " fwd");
    while (!doc.m_PageTable.IsEmpty())
        delete static_cast<CMemPageInfo*>(doc.m_PageTable.RemoveHead());
}

TEST(PageServices, PlcDeviceAddressTexts)
{
    KvInstallPlcTable();
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    // Most rows differ from an accepted one in a single respect: no dash in "D1A3", nothing
    // between letter and dash in "D-13", another first letter in "X1-2", another attribute code,
    // kind 0 or 7, or a type of class 2. Type 37 takes texts starting with "ES" or "EN" where type
    // 25 takes "D".
    struct Case {
        WORD plcType;  // 25 class 3, 37 class 4, 11 class 2
        int kind;
        const wchar_t* text;
        const wchar_t* code;
        BOOL result;
    } cases[] = {
        {25, 1, L"D1A-3", L"*cs", TRUE},  {37, 6, L"ES1F-2", L"*cs", TRUE}, {25, 1, L"D1A3", L"*cs", FALSE},
        {25, 1, L"D-13", L"*cs", FALSE},  {25, 1, L"X1-2", L"*cs", FALSE},  {25, 1, L"D1A-3", L"*LS", FALSE},
        {25, 7, L"D1A-3", L"*cs", FALSE}, {25, 0, L"D1A-3", L"*cs", FALSE}, {11, 1, L"D1A-3", L"*cs", FALSE},
        {37, 1, L"EN2-1", L"*cs", TRUE},  {25, 1, L"D", L"*cs", FALSE},     {25, 1, L"DG-1", L"*cs", FALSE},
    };
    for (const Case& c : cases) {
        doc.m_ZbnHeader.plcType = c.plcType;
        EXPECT_EQ(IsPlcDeviceAddressText(doc, c.kind, c.text, c.code), c.result)
            << c.plcType << " " << c.kind << " " << CStringA(c.text).GetString();
    }
    // Type and sub code decide together: sub code 0 gives TRUE for type 37 but FALSE for type 11,
    // and type 25 changes from TRUE to FALSE between sub codes 4 and 5.
    struct Class {
        WORD plcType;
        WORD sub;
        BOOL classAddressing;
    } classes[] = {{25, 4, TRUE}, {25, 5, FALSE}, {37, 0, TRUE}, {37, 1, FALSE}, {11, 0, FALSE}};
    for (const Class& c : classes) {
        doc.m_ZbnHeader.plcType = c.plcType;
        doc.m_ZbnHeader.plcSubCode = c.sub;
        EXPECT_EQ(IsPlcClassAddressing(doc), c.classAddressing) << c.plcType << "/" << c.sub;
    }
}

TEST(PageServices, HeaderFontsVersionsAndLimits)
{
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    // The header slots sit two below the font number asked for: number 2 reads slot 0 and number 5
    // reads slot 3. Number 1 takes a font from the program settings, and 0 and 6, on either side
    // of the range, fall back to the standard font.
    ZbnSetText(doc.m_ZbnHeader.commentFontFace[0], L"Face GC");
    ZbnSetText(doc.m_ZbnHeader.commentFontFace[3], L"Face MC");
    doc.m_ZbnHeader.commentFontCharSet[0] = 1;
    doc.m_ZbnHeader.commentFontCharSet[3] = 128;
    BYTE charSet = 0;
    EXPECT_EQ(GetHeaderFontName(doc, 2, charSet), L"Face GC");
    EXPECT_EQ(charSet, 1);
    EXPECT_EQ(GetHeaderFontName(doc, 5, charSet), L"Face MC");
    EXPECT_EQ(charSet, 128);
    EXPECT_EQ(GetHeaderFontName(doc, 1, charSet), TheProgramSettings().v40.infomationFont);
    EXPECT_EQ(GetHeaderFontName(doc, 0, charSet), TheProgramSettings().v40.standardFont);
    EXPECT_EQ(GetHeaderFontName(doc, 6, charSet), TheProgramSettings().v40.standardFont);
    // A slot with no face, or no document, leaves what the caller had.
    CString face = L"kept";
    charSet = 7;
    // Number 3 maps to slot 1, which has no face set. The outputs must stay untouched on failure,
    // so a caller can fill in its default first and ignore the result.
    EXPECT_FALSE(FindHeaderFont(&doc, 3, face, charSet));
    EXPECT_FALSE(FindHeaderFont(nullptr, 2, face, charSet));
    EXPECT_EQ(face, L"kept");
    EXPECT_EQ(charSet, 7);
    EXPECT_TRUE(FindHeaderFont(&doc, 5, face, charSet));
    EXPECT_EQ(face, L"Face MC");
    EXPECT_EQ(charSet, 128);

    // The highest page count is one less than the header's capacity, so 3000 gives 2999.
    doc.m_ZbnHeader.pageCapacity = 3000;
    EXPECT_EQ(GetMaxPageCount(doc), 2999);
    // Runs past both ends of the known versions so that the neighbours are checked too: 5 and 6
    // are V70, 9 is VX, and the others up to 10 are neither.
    for (int v = 0; v <= 10; ++v) {
        doc.m_nVersion = v;
        EXPECT_EQ(IsV70Drawing(doc), v == 5 || v == 6) << v;
        EXPECT_EQ(IsVXDrawing(doc), v == 9) << v;
    }
}

TEST(PageServices, ReferencesGiveAddressesTitlesAndCircuitPages)
{
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    // Without any reference manager there is no map at all, so a caller has to test for null
    // before looking anything up.
    EXPECT_EQ(BuildDeviceAddressMap(doc), nullptr);
    EXPECT_FALSE(HasCircuitPages(doc));
    auto* m = new CRefManager;
    m->m_PageInfo.pageKind = 7;
    // Line breaks are dropped when the key is put together: "A\n1" and "MC\r\n1" join to "A1MC1",
    // which leads to "D10". The reference without an address and the one without a name give no
    // entry, so the count is 1.
    m->m_PageInfo.m_strDeviceCode = L"A\n1";
    for (auto [name, address] : {std::pair{L"MC\r\n1", L"D10"}, std::pair{L"MC2", L""}, std::pair{L"", L"D12"}}) {
        auto* r = new CReference;
        r->Name = name;
        r->Address = address;
        m->m_RefList.AddTail(r);
    }
    doc.m_RefManagers.AddTail(m);
    EXPECT_FALSE(HasCircuitPages(doc));
    // The map is handed over to the caller, who must delete it.
    std::unique_ptr<CMapStringToString> map(BuildDeviceAddressMap(doc));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCount(), 1);
    CString address;
    EXPECT_TRUE(map->Lookup(L"A1MC1", address) && address == L"D10");
    // Only the page kind changes between the two checks: kind 7 is no circuit page, kind 6 is one.
    m->m_PageInfo.pageKind = 6;
    EXPECT_TRUE(HasCircuitPages(doc));

    // A title already in the list is not added again, but the comparison respects case, so "Power"
    // and "power" both stay and the count is 2.
    AddPageTitle(doc, L"Power");
    AddPageTitle(doc, L"Power");
    AddPageTitle(doc, L"power");
    EXPECT_EQ(doc.m_PageTitles.GetCount(), 2);
}

TEST(PageServices, SoftAddressModeDecidedByTheFirstCountedSymbols)
{
    // Kind 2 and 7 pages do not count; a "*CS" symbol does not either.
    auto onlyNames = [](int n, double y) {
        std::vector<CEntity*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(DeviceSymbol(100.0 + 50 * i, y, L"*cs", L"M", nullptr));
        return out;
    };
    // The count of one-sided symbols runs on across pages. With 3 + 2 = 5 the answer is FALSE
    // before the last page's complete symbol is reached; with 2 + 2 = 4 the question is still
    // open, and that symbol makes it TRUE. If nothing decides, the answer is FALSE.
    struct Case {
        const char* what;
        int namedFirst;   // one-sided symbols on page 1, then page 3
        int namedSecond;
        bool bothAtEnd;  // a symbol with name and address after them
        BOOL result;
    } cases[] = {
        {"five one-sided across pages decide FALSE", 3, 2, true, FALSE},
        {"four one-sided, then both decide TRUE", 2, 2, true, TRUE},
        {"nothing decides", 0, 0, false, FALSE},
    };
    for (const Case& c : cases) {
        std::vector<KvTestPage> pages;
        pages.push_back({KvPageRecord(L"1", 1), onlyNames(c.namedFirst, 100)});
        // This symbol has both name and address, as has the one on the kind 2 page. If either
        // counted, it would turn the last case, which expects FALSE, into TRUE.
        pages.back().entities.push_back(DeviceSymbol(10, 10, L"*CS", L"K", L"D1"));
        pages.push_back({KvPageRecord(L"2", 2), {DeviceSymbol(10, 10, L"*cs", L"K", L"D1")}});
        pages.push_back({KvPageRecord(L"3", 3), onlyNames(c.namedSecond, 100)});
        // A symbol with neither name nor address must not count as one-sided: it would be the
        // fifth in the second case and make it FALSE.
        pages.back().entities.push_back(DeviceSymbol(10, 10, L"*ds", nullptr, nullptr));
        std::vector<CEntity*> last;
        if (c.bothAtEnd)
            last.push_back(DeviceSymbol(10, 10, L"*es", L"Y1", L"Y10"));
        pages.push_back({KvPageRecord(L"4", 5), last});
        KvOpenDrawing d(std::move(pages));
        ASSERT_TRUE(d.Open()) << c.what;
        // The scan tells the status bar what it does.
        ResourceScope resources;
        // The host must exist before the scan starts, because it records the progress text that
        // the scan sends.
        CTestFrameHost host;
        EXPECT_EQ(DetectSoftAddressMode(d.doc), c.result) << c.what;
        EXPECT_EQ(host.progressBegun, 1) << c.what;
        CString pretreating;
        pretreating.LoadString(24971);
        // Makes sure the resource was really loaded; otherwise two empty strings would compare
        // equal and the next check would prove nothing.
        EXPECT_FALSE(pretreating.IsEmpty());
        EXPECT_EQ(host.progressText, pretreating) << c.what;
        // The scan also stores its answer in the document, where this call reads it without
        // scanning again.
        EXPECT_EQ(GetSoftAddressMode(d.doc), c.result) << c.what;
        d.doc.OnCloseDocument();
    }
}

TEST(PageServices, BatchSetPageInfoCopiesMaskedFieldsAndRebuildsOnce)
{
    CountingSideFiles side;
    KvOpenDrawing d({{KvPageRecord(L"one", 1, L"A1"), {}},
                     {KvPageRecord(L"two", 1, L"A2"), {}},
                     {KvPageRecord(L"three", 1, L"A3"), {}}});
    ASSERT_TRUE(d.Open());
    // Opening the drawing has already built the tables, so the counters restart here and show the
    // batch calls alone.
    side.builds = side.coilUpdates = 0;
    CPageInfo source = KvPageRecord(L"renamed", 5, L"Z9");
    source.m_strDrafter = L"drafter";
    source.m_strComment[2] = L"third comment";
    CWordArray pages;
    pages.Add(1);
    pages.Add(3);
    // Reads the record from the file, not from memory, so the checks see what was really saved. It
    // uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value.
    auto record = [&](int page) {
        CDLL_Rawfile raw;
        CPageInfo info;
        EXPECT_EQ(raw.GetPageInfo(d.doc.m_File, static_cast<short>(page), info), 1);
        return info;
    };
    // The mask chooses the fields: the source also has another kind, device code and drafter, yet
    // the name alone changes. The extra high bit has no effect on these fields. As the device code
    // stays, no table rebuild is due.
    ASSERT_TRUE(BatchSetPageInfo(d.doc, pages, source, kPageInfoName | 0x1000000u, FALSE));
    EXPECT_EQ(record(1).m_strPageName, L"renamed");
    EXPECT_EQ(record(2).m_strPageName, L"two");
    EXPECT_EQ(record(3).m_strPageName, L"renamed");
    EXPECT_EQ(record(1).m_strDeviceCode, L"A1");
    EXPECT_EQ(record(1).pageKind, 1);
    EXPECT_EQ(record(1).m_strDrafter, L"");
    EXPECT_EQ(side.builds, 0);

    // Bit 0x80 carries the third comment. Two pages get a new device code, but the tables and coil
    // references are brought up to date once for the whole batch, not once per page.
    ASSERT_TRUE(BatchSetPageInfo(d.doc, pages, source, kPageInfoDeviceCode | kPageInfoDrafter | 0x80, FALSE));
    EXPECT_EQ(record(3).m_strDeviceCode, L"Z9");
    EXPECT_EQ(record(3).m_strDrafter, L"drafter");
    EXPECT_EQ(record(3).m_strComment[2], L"third comment");
    EXPECT_EQ(record(2).m_strDeviceCode, L"A2");
    EXPECT_EQ(side.builds, 1);
    EXPECT_EQ(side.coilUpdates, 1);

    // A format that cannot be read leaves the page record as it was.
    source.m_strFormatName = d.folder.File("missing.FTW");
    EXPECT_FALSE(BatchSetPageInfo(d.doc, pages, source, kPageInfoFormat | kPageInfoName, FALSE));
    EXPECT_NE(record(1).m_strFormatName, source.m_strFormatName);
    EXPECT_EQ(record(2).m_strPageName, L"two");
    d.doc.OnCloseDocument();

    // A document of kind 3 is refused even for a plain name change.
    CLentraxDoc format;
    format.m_bAutoDelete = FALSE;
    format.m_nDocKind = 3;
    EXPECT_FALSE(BatchSetPageInfo(format, pages, source, kPageInfoName, FALSE));
}

// With the rename flag, contact addresses that name a coil of the changed
// pages by its old device code follow the new one, on every page.
TEST(PageServices, DeviceCodeRenameFollowsIntoContactAddresses)
{
    CountingSideFiles side;
    auto contact = [](const wchar_t* address) {
        auto* s = new CSymbol;
        s->m_nSymNo = 2;
        s->m_AttList.AddTail(new CSymAttText(L"*AD", address));
        return s;
    };
    // The coil's full name is its page's device code followed by its own name, "A1MC1". Page 2
    // also names "B1MC1", the same coil name under another page's code, to show that the whole
    // address has to match and not just its end.
    KvOpenDrawing d({{KvPageRecord(L"coils", 1, L"A1"), {DeviceSymbol(10, 10, L"*CS", L"MC1", nullptr)}},
                     {KvPageRecord(L"contacts", 1, L"B1"), {contact(L"A1MC1"), contact(L"B1MC1")}},
                     {KvPageRecord(L"other", 1, L"C1"), {contact(L"C1MC1")}}});
    ASSERT_TRUE(d.Open());
    CWordArray pages;
    pages.Add(1);
    CPageInfo source = KvPageRecord(L"", 1, L"Z9");
    ASSERT_TRUE(BatchSetPageInfo(d.doc, pages, source, kPageInfoDeviceCode, TRUE));
    auto addresses = [&](int page) {
        CObList list;
        CDLL_Rawfile raw(&list);
        UINT count = 0;
        CPageInfo info;
        // The read gets a copy of the header, so nothing it writes there can reach the open
        // document.
        ZbnHeaderED header = d.doc.m_ZbnHeader;
        EXPECT_EQ(raw.OpenedZbnDataRead(d.doc.m_File, &header, static_cast<short>(page), count, &info), 1);
        std::vector<std::wstring> out;
        // Emptying the list also frees every entity read, those that are not symbols included.
        while (!list.IsEmpty()) {
            auto* e = static_cast<CEntity*>(list.RemoveHead());
            if (e->m_nType == ENTITY_SYMBOL)
                for (POSITION t = static_cast<CSymbol*>(e)->m_AttList.GetHeadPosition(); t;) {
                    auto* text = static_cast<CSymAttText*>(static_cast<CSymbol*>(e)->m_AttList.GetNext(t));
                    if (CString(text->m_Code) == L"*AD")
                        out.push_back(std::wstring(text->m_Value));
                }
            delete e;
        }
        // A saved page may hold its entities in another order.
        std::sort(out.begin(), out.end());
        return out;
    };
    // Page 2 was not in the batch, yet its "A1MC1" has become "Z9MC1" in the file, while "B1MC1"
    // and page 3's "C1MC1" stay as they were.
    EXPECT_EQ(addresses(2), (std::vector<std::wstring>{L"B1MC1", L"Z9MC1"}));
    EXPECT_EQ(addresses(3), (std::vector<std::wstring>{L"C1MC1"}));
    // Pages loaded for the rename are gone again.
    EXPECT_TRUE(d.doc.m_LoadedPages.IsEmpty());
    d.doc.OnCloseDocument();
}

// A clip file keeps stored symbols behind its pages; rewriting a page record
// must not write over them.
TEST(PageServices, BatchSetPageInfoKeepsTheClipAreaOfAClipFile)
{
    KvOpenDrawing d({{KvPageRecord(L"one", 1), {new CText}}, {KvPageRecord(L"two", 1), {new CText}}}, false,
                    "C.CLP");
    {
        // The symbol is added before the drawing is opened, and this handle is closed first, so
        // the document starts from the finished file.
        CFile file;
        ASSERT_TRUE(file.Open(d.path, CFile::modeReadWrite | CFile::shareDenyNone));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(file));
        long position = static_cast<long>(file.GetLength());
        CObList symbol;
        auto* text = new CText;
        text->m_Text = L"TAIL";
        symbol.AddTail(text);
        SymHeader info{};
        // The symbol goes to the end of the file, behind the pages. The header is written after
        // it, because the header holds the offset by which the clip area is found again.
        ASSERT_TRUE(raw.ClipSymbolWrite(file, position, L"LIB", &symbol, &info, 3));
        ASSERT_TRUE(raw.ZumenHeaderWrite(file, 0));
        delete symbol.RemoveHead();
        file.Close();
    }
    ASSERT_TRUE(d.Open());
    d.doc.m_bClipFile = 1;
    CWordArray pages;
    pages.Add(1);
    pages.Add(2);
    ASSERT_TRUE(BatchSetPageInfo(d.doc, pages, KvPageRecord(L"renamed"), kPageInfoName, FALSE));

    CDLL_Rawfile raw;
    // The header is read afresh from the file, so the offset used below is the one in force after
    // the rewrite, wherever the clip area now lies.
    ASSERT_TRUE(raw.ZumenHeaderRead(d.doc.m_File));
    CPageInfo info;
    ASSERT_EQ(raw.GetPageInfo(d.doc.m_File, 2, info), 1);
    EXPECT_EQ(info.m_strPageName, L"renamed");
    CObList entities;
    CDLL_Rawfile reader(&entities);
    CString name;
    UINT count = 0;
    SymHeader symbolInfo{};
    EXPECT_TRUE(reader.ClipSymbolRead(d.doc.m_File, raw.m_ZbnHeader.clipAreaOffset, name, count, &symbolInfo));
    EXPECT_EQ(name, L"LIB");
    ASSERT_EQ(entities.GetCount(), 1);
    EXPECT_EQ(static_cast<CText*>(entities.GetHead())->m_Text, L"TAIL");
    while (!entities.IsEmpty())
        delete static_cast<CEntity*>(entities.RemoveHead());
    EXPECT_TRUE(d.doc.m_LoadedPages.IsEmpty());
    d.doc.OnCloseDocument();
}

TEST(PageServices, ReplacePageFormatPutsTheFormatIntoThePage)
{
    KvOpenDrawing d({{KvPageRecord(L"one", 1), {}}, {KvPageRecord(L"two", 1), {}}}, true);
    // A format of two texts.
    const CString format = d.folder.File("frame.FTW");
    {
        CObList entities;
        entities.AddTail(new CText);
        entities.AddTail(new CText);
        CDLL_Rawfile writer(&entities);
        SymHeader info{};
        // The record count must agree with the two texts in the list being written.
        info.recordCount = 2;
        reference ref{};
        CRefArea area;
        ASSERT_EQ(writer.FmtDataWrite(format, &info, &ref, &area, kDrawingTypeVX0), 1)
            << writer.GetLastErrorString().GetString();
        while (!entities.IsEmpty())
            delete static_cast<CEntity*>(entities.RemoveHead());
    }
    ASSERT_TRUE(d.Open());
    ASSERT_EQ(d.doc.m_nVersion, 9);
    EXPECT_TRUE(ReplacePageFormat(d.doc, 2, format));
    CObList list;
    CDLL_Rawfile raw(&list);
    UINT count = 0;
    CPageInfo info;
    ZbnHeaderED header = d.doc.m_ZbnHeader;
    ASSERT_EQ(raw.OpenedZbnDataRead(d.doc.m_File, &header, 2, count, &info), 1);
    EXPECT_EQ(info.m_strFormatName, format);
    // The format's entities come back in a list of their own, apart from the page's. This has to
    // be an ASSERT, since the next line uses the pointer.
    ASSERT_NE(raw.m_pIncludeFormat, nullptr);
    EXPECT_EQ(raw.m_pIncludeFormat->GetCount(), 2);
    // No view shows the page: the document keeps no stale copy of its format.
    EXPECT_EQ(d.doc.FindExtraPageData(2), nullptr);
    d.doc.OnCloseDocument();
}

TEST(PageServices, ReplacePageFormatFailsWithoutChangingThePage)
{
    KvOpenDrawing d({{KvPageRecord(L"one", 1), {}}});
    ASSERT_TRUE(d.Open());
    EXPECT_FALSE(ReplacePageFormat(d.doc, 1, d.folder.File("missing.FTW")));
    // An unreadable format file: bytes that are no format.
    KvWriteBytes(d.folder.File("junk.FTW"), "not a format at all");
    EXPECT_FALSE(ReplacePageFormat(d.doc, 1, d.folder.File("junk.FTW")));
    // Read after both failed calls, so a format name left behind by either the missing file or the
    // unreadable one would show here.
    CDLL_Rawfile raw;
    CPageInfo info;
    ASSERT_EQ(raw.GetPageInfo(d.doc.m_File, 1, info), 1);
    EXPECT_TRUE(info.m_strFormatName.IsEmpty());
    d.doc.OnCloseDocument();
}

TEST(PageServices, ExtraPageDataOnePerPage)
{
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    SymHeader info{};
    info.formatByte = 3;  // byte 138 of the record's image
    reference ref{};
    CRefArea area;
    auto* list = new CEntityList(10);
    list->AddTail(new CText);
    // The header record has a count of 0, so the count of 1 checked below comes from the list
    // itself, while the paper kind comes from the format byte, 3.
    CDataContainer* c = AddExtraPageData(doc, 4, list, info, ref, area);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_nRecordCount, 1);
    EXPECT_EQ(c->m_PageInfo.paperKind, 3);
    EXPECT_EQ(doc.FindExtraPageData(4), c);
    // A page that already has extra data gets no second set: the call returns null and the first
    // container stays.
    EXPECT_EQ(AddExtraPageData(doc, 4, nullptr, info, ref, area), nullptr);

    CDataContainer edited;
    edited.m_pList = new CEntityList(10);
    edited.m_pList->AddTail(new CText);
    edited.m_pList->AddTail(new CText);
    edited.m_nRecordCount = 2;
    // The edited container carries no page number of its own; the stored one must still say 4
    // afterwards. Page 5 has no extra data to write into, so the same call fails there.
    EXPECT_TRUE(WriteBackEmbeddedFormat(doc, 4, edited));
    EXPECT_EQ(doc.FindExtraPageData(4)->m_pList->GetCount(), 2);
    EXPECT_EQ(doc.FindExtraPageData(4)->m_nPageNo, 4);
    EXPECT_FALSE(WriteBackEmbeddedFormat(doc, 5, edited));
    EXPECT_TRUE(RemoveExtraPageData(doc, 4));
    EXPECT_FALSE(RemoveExtraPageData(doc, 4));
    EXPECT_EQ(doc.FindExtraPageData(4), nullptr);
}

// Notes each page record sent to the frame, in order. It is the frame link for as long as it
// lives, so a test creates it just before the calls it wants to observe.
struct RecordingPageFrame : CDocumentFrameLink {
    std::vector<std::pair<int, std::wstring>> pages;
    RecordingPageFrame() { SetDocumentFrameLink(this); }
    ~RecordingPageFrame() override { SetDocumentFrameLink(nullptr); }
    void UpdatePageInfo(const CString&, int page, const CPageInfo& info) override
    {
        pages.emplace_back(page, std::wstring(info.m_strPageName));
    }
};

TEST(PageServices, RecordsToTheFrameAndLayerColoursToLoadedPages)
{
    KvOpenDrawing d({{KvPageRecord(L"one", 1), {}}, {KvPageRecord(L"two", 1), {}}});
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(DetectDrawingType(d.doc, d.path), kDrawingTypeV70);
    ASSERT_TRUE(d.doc.ReadPage(2));
    CDataContainer* loaded = d.doc.GetPageData(2);
    ASSERT_NE(loaded, nullptr);
    // Changed in memory and not saved, so the file still says "two". The frame must get the loaded
    // record for page 2 and the file's record for page 1, which is not loaded; page 9 does not
    // exist and is passed over.
    loaded->m_PageInfo.m_strPageName = L"two, edited";
    auto* onLayer3 = new CText;
    onLayer3->m_nLayer = 3;
    onLayer3->m_Color = RGB(0, 0, 0);
    loaded->m_pList->AddTail(onLayer3);

    RecordingPageFrame frame;
    CWordArray pages;
    for (WORD p : {1, 9, 2})
        pages.Add(p);
    SendPageInfosToFrame(d.doc, pages);
    EXPECT_EQ(frame.pages, (std::vector<std::pair<int, std::wstring>>{{1, L"one"}, {2, L"two, edited"}}));

    int table[256];
    // Every layer but 3 holds -1, so the expected colour can come from entry 3 alone.
    std::fill(std::begin(table), std::end(table), -1);
    table[3] = static_cast<int>(RGB(10, 20, 30));
    ApplyLayerValuesToLoadedPages(d.doc, table);
    EXPECT_EQ(onLayer3->m_Color, RGB(10, 20, 30));
    d.doc.OnCloseDocument();
}

TEST(PageServices, ModifiedSinceBackupFollowsTheFileTime)
{
    KvOpenDrawing d({{KvPageRecord(L"one", 1), {}}});
    ASSERT_TRUE(d.Open());
    EXPECT_TRUE(IsModifiedSinceBackup(d.doc));
    CFileStatus status;
    ASSERT_TRUE(d.doc.m_File.GetStatus(status));
    // With no backup time set, the drawing counts as modified. A backup time equal to the file's
    // own time is enough to make it unmodified; it need not be later.
    SetBackupTime(d.doc, status.m_mtime);
    EXPECT_FALSE(IsModifiedSinceBackup(d.doc));
    d.doc.OnCloseDocument();
}

// The side data the program installs: lists and comments come in when the
// drawing opens and the lists go out when it closes.
TEST(SideDataHook, OpenReadsAndCloseWritesTheSideFiles)
{
    InstallDrawingSideFiles();
    KvOpenDrawing d({{KvPageRecord(L"one", 1, L"A1"), {}}});
    // The side files must lie beside the drawing before it opens, since opening is what reads
    // them. The comment file is split at tabs: "D100" is the key and "Pump" the comment found for
    // it.
    KvWriteBytes(SideFilePath(d.path, L"SRC"), "\"b\",\"a\",\"c\",\"d\"\r\n");
    KvWriteBytes(SideFilePath(d.path, L"CTB"), "D100\tMC1\tA1\tPump\t\r\n");
    KvWriteBytes(SideFilePath(d.path, L"RGC"), "\"r\",\"g\",\"c\",\"x\"\r\n");
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(SrcList(d.doc).GetCount(), 1);
    EXPECT_EQ(RgcList(d.doc).GetCount(), 1);
    CString comment;
    EXPECT_TRUE(LookupContactComment(d.doc, L"D100", comment));
    EXPECT_EQ(comment, L"Pump");
    EXPECT_EQ(Listed(PrefixList(d.doc)), (std::vector<std::wstring>{L"A1"}));

    // Emptying this list makes the close remove the RGC file instead of leaving an old one behind.
    FreeRgcList(d.doc);
    SrcList(d.doc).AddTail(new CSpecialReray);
    // Only m_T1 is set, and it is written as the second field: the new row comes out as
    // "","new","","" after the row that was read.
    static_cast<CSpecialReray*>(SrcList(d.doc).GetTail())->m_T1 = L"new";
    d.doc.OnCloseDocument();
    EXPECT_EQ(KvReadBytes(SideFilePath(d.path, L"SRC")), "\"b\",\"a\",\"c\",\"d\"\r\n\"\",\"new\",\"\",\"\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(std::string(CStringA(SideFilePath(d.path, L"RGC")))));
    EXPECT_EQ(FindDrawingFileState(d.doc), nullptr);
    EXPECT_FALSE(LookupContactComment(d.doc, L"D100", comment));
    // Takes the program's side data out of force again so that later tests do not run with it; the
    // address comparison confirms it.
    RemoveDrawingSideFiles();
    EXPECT_NE(&DrawingSideData(), &TheDrawingSideFiles());
}

// A document object that goes without being closed (a preview's) takes its
// state with it: a document made later at the same address starts with
// none of it.
TEST(SideDataHook, ADocumentMadeWhereAnotherWentKeepsNoneOfItsState)
{
    InstallDrawingSideFiles();
    // Raw storage with the right alignment lets the second document be built at exactly the first
    // one's address, which two ordinary objects would not guarantee.
    alignas(CLentraxDoc) unsigned char storage[sizeof(CLentraxDoc)];
    auto* gone = new (storage) CLentraxDoc;
    DrawingFileState(*gone).m_bSoftAddressMode = TRUE;
    DrawingFileState(*gone).m_PrefixList.AddTail(L"=A");
    ASSERT_NE(FindDrawingFileState(*gone), nullptr);
    // The destructor is called directly, without OnCloseDocument, so it alone has to drop the
    // state.
    gone->~CLentraxDoc();
    auto* made = new (storage) CLentraxDoc;
    EXPECT_EQ(FindDrawingFileState(*made), nullptr);
    EXPECT_TRUE(PrefixList(*made).IsEmpty());
    made->~CLentraxDoc();
    RemoveDrawingSideFiles();
}

}  // namespace
