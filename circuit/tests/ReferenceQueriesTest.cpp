// What the renderer and the view ask of the cross references: the coil of a
// contact and the order of its sources, the n-th contact, the reference
// list lines, the From/To texts of every reference method and the device
// positions.

#include "circuit/CrossReferenceModel.h"
#include "circuit/ReferenceQueries.h"
#include "circuit/tests/CircuitFixture.h"
#include "common/SpecialReray.h"
#include "document/CoilRef.h"
#include "files/DrawingFileState.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds small circuit pages in memory, collects them through CCrossReferenceModel into a
// document, and checks what CReferenceQueries answers about them. The helpers place symbols by
// grid row and column, so a position text such as 102 can be read back as page 1, row 2. Pages are
// collected before a query is asked, and the answers also depend on state kept in the document:
// the coil cache, the list of missing coils, the header's format texts and the hidden marks on
// entries. Program settings are global, and the fixture puts them back.
constexpr double kPaperHeight = 2970.0;   // paper kind 3

// A circuit page with a numbered grid: rows and columns of 100 from
// (100, 100) below the top of the sheet.
CPageInfo QueryPage(WORD layout = 0, const wchar_t* name = L"")
{
    CPageInfo info = CircuitPage(1, layout, L"");
    info.m_strPageName = name;
    info.paperKind = 3;
    info.gridOriginX = 100;
    info.gridOriginY = 100;
    info.rowCount = 20;
    info.columnCount = 10;
    info.rowPitch = 100;
    info.columnPitch = 100;
    info.labelNumeric[0] = 1;
    info.labelNumeric[1] = 1;
    return info;
}

// Gives the middle of a cell, away from the grid lines, with y growing upwards: row 2 is 2970 -
// 100 - 200 - 50 = 2620. Column 0 is x 150 in the same way.
double QueryRowY(int row) { return kPaperHeight - 100 - row * 100 - 50; }
double QueryColumnX(int column) { return 100 + column * 100 + 50; }

// Members are destroyed in reverse order, so the page lists go before the document and the
// resources outlive both. Keep that order when adding members.
struct QueryFixture {
    ResourceScope resources;
    CLentraxDoc doc;
    std::vector<std::unique_ptr<CircuitList>> pages;
    CProgramSettings saved = TheProgramSettings();

    QueryFixture() { doc.m_bAutoDelete = FALSE; }
    ~QueryFixture()
    {
        DropDrawingFileState(doc);
        TheProgramSettings() = saved;
    }
    // Pages may be collected in any order; several tests take a later page first to show that
    // answers follow the page numbers, not the order of collection.
    void Page(int n, std::vector<CEntity*> symbols, const CPageInfo& info = QueryPage())
    {
        pages.push_back(std::make_unique<CircuitList>(std::move(symbols)));
        CCrossReferenceModel(doc).CollectPageReferences(&pages.back()->list, n, info, FALSE);
    }
    CReferenceQueries Queries() { return CReferenceQueries(doc); }
    CReference* FirstEntry(int page)
    {
        CRefManager* record = CCrossReferenceModel(doc).GetRefManager(page);
        return record != nullptr && !record->m_RefList.IsEmpty() ? static_cast<CReference*>(record->m_RefList.GetHead())
                                                                 : nullptr;
    }
};

CSymbol* Coil(int column, int row, const wchar_t* name, const wchar_t* comment, const wchar_t* sub = L"")
{
    return CircuitSymbol(QueryColumnX(column), QueryRowY(row), {{L"*CS", name}, {L"*GC", comment}, {L"*GS", sub}});
}

CSymbol* Device(int column, int row, const wchar_t* code, const wchar_t* name)
{
    return CircuitSymbol(QueryColumnX(column), QueryRowY(row), {{code, name}});
}

CSymbol* Io(int column, int row, const wchar_t* code, const wchar_t* name, const wchar_t* group = nullptr)
{
    if (group == nullptr)
        return CircuitSymbol(QueryColumnX(column), QueryRowY(row), {{code, name}});
    return CircuitSymbol(QueryColumnX(column), QueryRowY(row), {{code, name}, {L"*IG", group}});
}

struct CoilAnswer {
    BOOL found;
    CString comment, address, position;
};

CoilAnswer Ask(QueryFixture& f, const wchar_t* key)
{
    CoilAnswer a;
    a.found = f.Queries().FindCoilForContact(key, key, a.comment, a.address, &a.position);
    return a;
}

TEST(ReferenceQueries, TheCoilOfAContactComesFromTheFirstVisibleCoil)
{
    QueryFixture f;
    f.Page(3, {Coil(0, 7, L"K1", L"late pump")});
    f.Page(1, {Coil(0, 2, L"K1", L"pump", L"pump sub"), Device(1, 4, L"*es", L"Y1")});

    CoilAnswer a = Ask(f, L"K1");
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.comment, L"pump");
    EXPECT_EQ(a.position, L"102");   // page 1, row 2
    ASSERT_EQ(f.doc.m_CoilRefs.GetCount(), 1);
    EXPECT_EQ(static_cast<CCoilRef*>(f.doc.m_CoilRefs.GetHead())->m_strName, L"K1");

    // The cached coil answers, now with the sub comment.
    TheProgramSettings().concom.subcomment = 1;
    // The lower-case key reaches the same coil, so names are compared without regard to case.
    a = Ask(f, L"k1");
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.comment, L"pump sub");

    // A hidden coil is passed over for the next one; "*es" is never a coil.
    TheProgramSettings().concom.subcomment = 0;
    // The list holds plain pointers, so each is deleted as it is taken out. With the cached K1
    // gone, the next question has to search the entries and meets the hidden mark.
    while (!f.doc.m_CoilRefs.IsEmpty())
        delete static_cast<CCoilRef*>(f.doc.m_CoilRefs.RemoveHead());
    f.FirstEntry(1)->Hidden = 1;
    a = Ask(f, L"K1");
    EXPECT_EQ(a.comment, L"late pump");
    EXPECT_EQ(a.position, L"307");
    EXPECT_FALSE(Ask(f, L"Y1").found);
}

// No working buffer cuts what a contact shows of its coil.
TEST(ReferenceQueries, LongCoilTextsComeBackWhole)
{
    QueryFixture f;
    const std::wstring name(600, L'K'), comment(900, L'c');
    f.Page(1, {Coil(0, 2, name.c_str(), comment.c_str())});
    CoilAnswer a = Ask(f, name.c_str());
    EXPECT_TRUE(a.found);
    EXPECT_EQ(std::wstring(a.comment.GetString()), comment);
    CString text;
    ZbnSetText(f.doc.m_ZbnHeader.formTo, L"%p");
    f.Page(2, {Io(0, 1, L"*ID", name.c_str())});
    EXPECT_TRUE(f.Queries().GetToReferenceText(name.c_str(), CString(), text));
    EXPECT_EQ(text, L"2");
}

TEST(ReferenceQueries, ASourceDrawingRecordOverridesTheCoil)
{
    QueryFixture f;
    f.Page(1, {Coil(0, 2, L"K1", L"pump")});
    // The record is found by either m_T1 or m_T2. Asked by m_T2 it gives m_T1 as the address and
    // m_T3 as the comment. The position stays empty even though K1 also has a coil on page 1.
    auto* row = new CSpecialReray;
    row->m_T1 = L"M100";
    row->m_T2 = L"K1";
    row->m_T3 = L"override";
    row->m_T4 = L"override sub";
    DrawingFileState(f.doc).m_SrcList.AddTail(row);

    CoilAnswer a = Ask(f, L"K1");
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.comment, L"override");
    EXPECT_EQ(a.address, L"M100");
    EXPECT_TRUE(a.position.IsEmpty());
    // By the record's other key the address stays empty.
    a = Ask(f, L"M100");
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.comment, L"override");
    EXPECT_TRUE(a.address.IsEmpty());
}

TEST(ReferenceQueries, MissingCoilsAreRememberedUntilAPageIsCollected)
{
    QueryFixture f;
    f.Page(1, {Coil(0, 2, L"K1", L"pump")});
    EXPECT_FALSE(Ask(f, L"KX").found);
    EXPECT_EQ(f.doc.m_strMissingCoils, L"%KX%");
    EXPECT_FALSE(Ask(f, L"KX").found);
    EXPECT_EQ(f.doc.m_strMissingCoils, L"%KX%");
    // A name inside one already listed is not added, so it is searched again.
    EXPECT_FALSE(Ask(f, L"K").found);
    EXPECT_EQ(f.doc.m_strMissingCoils, L"%KX%");

    // Collecting a page forgets them.
    f.Page(2, {Coil(0, 3, L"KX", L"new")});
    EXPECT_TRUE(f.doc.m_strMissingCoils.IsEmpty());
    EXPECT_EQ(Ask(f, L"KX").comment, L"new");
}

TEST(ReferenceQueries, TheNthContactInPageAndPositionOrder)
{
    QueryFixture f;
    // Kind 0 counts the *AS contacts and kind 1 the *BS ones, each from index 0. For K1 the *AS
    // order is 103, then 201, though page 2 is collected first; K2 on page 1 is not counted.
    f.Page(2, {Device(0, 1, L"*AS", L"K1"), Device(0, 5, L"*BS", L"K1")});
    f.Page(1, {Device(0, 3, L"*AS", L"K1"), Device(0, 4, L"*AS", L"K2")});
    f.FirstEntry(2)->Hidden = 1;  // hidden contacts count too

    struct Case {
        int kind, index;
        BOOL found;
        const wchar_t* text;
    } cases[] = {
        {0, 0, TRUE, L"103"}, {0, 1, TRUE, L"201"}, {0, 2, FALSE, L""},
        {1, 0, TRUE, L"205"}, {1, 1, FALSE, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        CString text = L"stale";
        EXPECT_EQ(f.Queries().GetContactPositionText(L"K1", c.kind, text, c.index), c.found);
        EXPECT_EQ(text, c.text);
    }
    // The coil-reference format of the drawing shapes the text.
    ZbnSetText(f.doc.m_ZbnHeader.formHC, L"%p/%r");
    CString text;
    EXPECT_TRUE(f.Queries().GetContactPositionText(L"K1", 1, text, 0));
    EXPECT_EQ(text, L"2/5");
}

TEST(ReferenceQueries, PositionTextsFallBackToTheBuiltInForms)
{
    CPageInfo numbered = QueryPage();
    CPageInfo named = QueryPage(0, L"P-A");
    CPageInfo lettered = QueryPage();
    lettered.labelNumeric[0] = 0;
    lettered.labelStart[0] = L'A';
    const CDoublePoint inside(QueryColumnX(0), QueryRowY(4));
    // Left of the grid, whose x starts at 100, and below its last row. Compact marks the lost row
    // with two asterisks; the other forms leave the row out.
    const CDoublePoint outside(5, 5);
    struct Case {
        const char* what;
        const CPageInfo* page;
        CDoublePoint point;
        KvPositionForm form;
        const wchar_t* text;
    } cases[] = {
        {"row, number", &numbered, inside, KvPositionForm::Compact, L"704"},
        {"row, name", &named, inside, KvPositionForm::Compact, L"P-A04"},
        {"letter", &lettered, inside, KvPositionForm::Compact, L"7E"},
        {"outside", &numbered, outside, KvPositionForm::Compact, L"7**"},
        {"outside, name", &named, outside, KvPositionForm::Compact, L"P-A**"},
        {"from J", &numbered, inside, KvPositionForm::FromJapanese, L"7-04 より"},
        {"from E", &numbered, inside, KvPositionForm::FromEnglish, L"From 7-04"},
        {"from E outside", &numbered, outside, KvPositionForm::FromEnglish, L"From Page.7"},
        {"from J outside", &numbered, outside, KvPositionForm::FromJapanese, L"7 ページより"},
        {"to J named", &named, inside, KvPositionForm::ToJapanese, L"P-A-04 へ"},
        {"to E letter", &lettered, inside, KvPositionForm::ToEnglish, L"To 7-E"},
        {"to E named outside", &named, outside, KvPositionForm::ToEnglish, L"To P-A"},
        {"device", &numbered, inside, KvPositionForm::Device, L"0007-004"},
        {"device outside", &numbered, outside, KvPositionForm::Device, L"0007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With an empty format the form decides the text. Compact pads the row to two digits and
        // leaves the page number bare (704); Device pads the page to four and the row to three
        // (0007-004).
        EXPECT_EQ(std::wstring(KvMakePositionText(*c.page, 7, c.point, CString(), c.form).GetString()), c.text);
    }
}

TEST(ReferenceQueries, ReferenceListLinesByKindAndPlace)
{
    QueryFixture f;
    f.Page(12, {Coil(0, 3, L"K1", L"pump"), Device(1, 5, L"*BS", L"K1")});
    // Collected second but listed first, because page 4 comes before page 12. Its row 9 contact is
    // then hidden and drops out, which leaves three lines for four entries.
    f.Page(4, {Device(2, 9, L"*AS", L"K1"), Device(2, 10, L"*AS", L"K1")}, QueryPage(0, L"A4"));
    f.FirstEntry(4)->Hidden = 1;
    CReference* formed = f.FirstEntry(12);
    CReference* contactB = static_cast<CReference*>(CCrossReferenceModel(f.doc).GetRefManager(12)->m_RefList.GetTail());
    contactB->ContactForm = 4;

    CString coil, threePhaseB, contactA;
    coil.LoadString(24232);
    threePhaseB.LoadString(24418);
    contactA.LoadString(24230);
    const std::vector<KvReferenceLine> lines = f.Queries().MakeReferenceList(L"K1");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, L"A4-010 " + contactA);
    EXPECT_EQ(lines[1].text, L"0012-003 " + coil);
    EXPECT_EQ(lines[1].entry, formed);
    EXPECT_EQ(lines[2].text, L"0012-005 " + threePhaseB);
    EXPECT_TRUE(f.Queries().MakeReferenceList(L"none").empty());
}

TEST(ReferenceQueries, TheArrowsOfTheEnglishContactKinds)
{
    ResourceScope resources;
    CString up, down;
    up.LoadString(24910);
    down.LoadString(24911);
    // Either table: no stray bytes of another code page.
    for (const CString& text : {up, down}) {
        EXPECT_FALSE(text.IsEmpty());
        EXPECT_EQ(text.Find(static_cast<wchar_t>(0x81)), -1);
    }
    EXPECT_TRUE(up.Find(L'↑') >= 0);
    EXPECT_TRUE(down.Find(L'↓') >= 0);
}

// ---- From and To texts ----

struct IoCase {
    const char* what;
    int method;
    // TRUE asks for the sources that feed a destination, FALSE for the destinations of a source;
    // page, half and point say where the asking symbol stands.
    BOOL from;
    int page;
    // 0 on a page of one column, 1 for the left and 2 for the right column of a two-column page.
    int half;
    CDoublePoint point;
    const wchar_t* text;
};

void CheckIo(QueryFixture& f, const std::vector<IoCase>& cases, const wchar_t* group = L"")
{
    for (const IoCase& c : cases) {
        SCOPED_TRACE(c.what);
        CString text = L"stale";
        const BOOL made = f.Queries().GetReferenceText(c.method, c.from, L"S", group, c.page, c.half, c.point, text);
        EXPECT_EQ(text, c.text);
        // The result must be TRUE exactly when a text is expected, and the stale text has to be
        // cleared on FALSE.
        EXPECT_EQ(made, *c.text != L'\0');
    }
}

TEST(ReferenceQueries, PlainAndOrderedReferences)
{
    QueryFixture f;
    f.Page(5, {Io(0, 1, L"*IS", L"S")});
    f.Page(3, {Io(0, 2, L"*ID", L"S")});
    f.Page(7, {Io(0, 3, L"*ID", L"S")});
    f.Page(2, {Io(0, 4, L"*IS", L"S", L"G")});  // another group
    const CDoublePoint any;
    // Method 0 takes matches on either side, while method 1 wants a source before and a
    // destination after the asking place. So page 3 gets no From text from the source on page 5,
    // and page 5 skips the destination on page 3 and names 7.
    CheckIo(f, {
                   {"plain To: every destination, page order", 0, FALSE, 5, 0, any, L"3-02 へ\r\n7-03 へ"},
                   {"plain From", 0, TRUE, 3, 0, any, L"5-01 より"},
                   {"ordered From, source before", 1, TRUE, 7, 0, any, L"5-01 より"},
                   {"ordered From, no source before", 1, TRUE, 3, 0, any, L""},
                   {"ordered To, destination after", 1, FALSE, 5, 0, any, L"7-03 へ"},
                   {"ordered To, none after", 1, FALSE, 8, 0, any, L""},
               });
    f.doc.m_ZbnHeader.englishFromTo = 1;
    CheckIo(f, {{"English", 0, TRUE, 3, 0, any, L"From 5-01"}});
    CheckIo(f, {{"the group counts", 0, TRUE, 3, 0, any, L"From 2-04"}}, L"G");
}

TEST(ReferenceQueries, OrderedReferencesOnATwoColumnPage)
{
    QueryFixture f;
    CPageInfo two = QueryPage(2);
    two.rightOffset = 500;
    // Column 0 lies at x 150 and column 6 at x 750, on either side of the offset of 500. The left
    // column counts as before the right one, so the ordered method works between the halves as it
    // does between pages.
    f.Page(4, {Io(0, 1, L"*IS", L"S"), Io(6, 2, L"*ID", L"S")}, two);
    const CDoublePoint any;
    CheckIo(f, {
                   {"right column sees the left source", 1, TRUE, 4, 2, any, L"4-01 より"},
                   {"left column does not", 1, TRUE, 4, 1, any, L""},
                   {"left source sees the right destination", 1, FALSE, 4, 1, any, L"4-02 へ"},
               });
}

TEST(ReferenceQueries, PairedReferences)
{
    QueryFixture f;
    f.Page(2, {Io(0, 1, L"*ID", L"S")});
    f.Page(6, {Io(0, 2, L"*IS", L"S")});
    f.Page(8, {Io(0, 3, L"*ID", L"S")});
    f.Page(9, {Io(0, 4, L"*ID", L"S")});
    const CDoublePoint any;
    // Method 2 prefers an earlier source and falls back on a later one: page 9 looks back to 6,
    // page 2 has to look ahead to 6. A lone source lists its destinations on both sides.
    CheckIo(f, {
                   {"no earlier source: the first later one", 2, TRUE, 2, 0, any, L"6-02 より"},
                   {"earlier source", 2, TRUE, 9, 0, any, L"6-02 より"},
                   {"one source, three destinations: all of them", 2, FALSE, 6, 0, any,
                    L"2-01 へ\r\n8-03 へ\r\n9-04 へ"},
               });
    // A second source changes the answer for page 6 from three lines to the next destination
    // alone, 8. From page 10 nothing follows, so it goes back to 9, the nearest one before.
    f.Page(10, {Io(0, 5, L"*IS", L"S")});
    CheckIo(f, {
                   {"two sources: the next destination", 2, FALSE, 6, 0, any, L"8-03 へ"},
                   {"none later: the last one before", 2, FALSE, 10, 0, any, L"9-04 へ"},
               });
}

TEST(ReferenceQueries, ListedReferencesPairUpInMapOrder)
{
    QueryFixture f;
    f.Page(3, {Io(0, 1, L"*IS", L"S"), Io(0, 2, L"*ID", L"S"), Io(0, 3, L"*IS", L"S"), Io(0, 4, L"*ID", L"S")});
    const CDoublePoint d1(QueryColumnX(0), QueryRowY(2)), d2(QueryColumnX(0), QueryRowY(4));
    const CDoublePoint s1(QueryColumnX(0), QueryRowY(1)), s2(QueryColumnX(0), QueryRowY(3));
    // The n-th source goes with the n-th destination: row 1 with row 2, row 3 with row 4. All four
    // share page 3, so the point tells which one is asking. The last case takes the point of s1
    // but page 4, and gets an empty text.
    CheckIo(f, {
                   {"first destination", 3, TRUE, 3, 0, d1, L"3-01 より"},
                   {"second destination", 3, TRUE, 3, 0, d2, L"3-03 より"},
                   {"first source", 3, FALSE, 3, 0, s1, L"3-02 へ"},
                   {"second source", 3, FALSE, 3, 0, s2, L"3-04 へ"},
                   {"a later page sees no source after it", 3, FALSE, 4, 0, s1, L""},
               });
}

TEST(ReferenceQueries, DevicePositionsOfTheOtherAttributes)
{
    QueryFixture f;
    f.Page(1, {Device(0, 2, L"*DS", L"M1"), Device(0, 6, L"*DT", L"M1")});
    f.Page(3, {Device(0, 9, L"*DS", L"M1")});
    CString text;
    // The device at the given page and row is the one asking and is left out: from page 1, row 2
    // the others are row 6 there and row 9 of page 3. *DS and *DT count alike, and the result is
    // the number of positions.
    EXPECT_EQ(f.Queries().GetDeviceReferenceText(L"M1", text, 1, 2, 0), 2);
    EXPECT_EQ(text, L"0001-006\r\n0003-009");
    // Text already there is kept and the positions follow on new lines, while an empty text gets
    // no leading break. The format adds no padding, so page 1, row 2 reads 1.2.
    text = L"before";
    ZbnSetText(f.doc.m_ZbnHeader.formDE, L"%p.%r");
    EXPECT_EQ(f.Queries().GetDeviceReferenceText(L"M1", text, 3, 9, 0), 2);
    EXPECT_EQ(text, L"before\r\n1.2\r\n1.6");
    EXPECT_EQ(f.Queries().GetDeviceReferenceText(L"M9", text, 3, 9, 0), 0);
}

}  // namespace
