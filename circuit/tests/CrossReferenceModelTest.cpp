// The cross-reference model: keys, order on a page, the name map across
// pages, thinning, the nearest device on a line, and the builds from a
// drawing file the test writes.

#include "circuit/CircuitSideData.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/tests/CircuitFixture.h"
#include "common/PageGrid.h"
#include "document/MemPageInfo.h"

#include "outside/streamer/PcTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

// Every Model() call makes a new model over the same document. A test can file a page through one
// and read it through the next because the records and the name map belong to the document.
struct ModelFixture {
    ResourceScope resources;
    CLentraxDoc doc;
    ModelFixture() { doc.m_bAutoDelete = FALSE; }
    CCrossReferenceModel Model() { return CCrossReferenceModel(doc); }
};

// The drawn texts of one symbol as pairs of code and text, with the key and the entry name
// expected from them.
struct KeyCase {
    const char* what;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> texts;
    const wchar_t* deviceCode;
    const wchar_t* key;
    const wchar_t* name;
};

// A device is filed under the page's device code plus its name, A1 and K1 giving A1K1, unless the
// drawn name holds a comma. An I/O text is filed without the device code; if there is a group,
// "xxxxx" and the group follow the name.
TEST(CrossReferenceModel, EntriesAreFiledUnderTheirKeys)
{
    const KeyCase cases[] = {
        {"coil name behind the page's device code", {{L"*CS", L"K1"}}, L"A1", L"A1K1", L"K1"},
        {"comma of *ds joins the parts, no device code", {{L"*ds", L"X1,Y2"}}, L"A1", L"X1Y2", L"X1Y2"},
        {"*ds without a comma takes the device code", {{L"*ds", L"X1"}}, L"A1", L"A1X1", L"X1"},
        {"comma of *es too", {{L"*es", L"Q,9"}}, L"B", L"Q9", L"Q9"},
        // Any device-name code whose drawn name holds a comma names its own
        // device code; only *ds and *es lose the comma from the name.
        {"comma of a coil: kept, no device code", {{L"*CS", L"M1,K1"}}, L"A1", L"M1,K1", L"M1,K1"},
        {"comma of a contact: kept, no device code", {{L"*as", L"M1,K1"}}, L"A1", L"M1,K1", L"M1,K1"},
        {"I/O source with its group", {{L"*IS", L"SIG"}, {L"*IG", L"G1"}}, L"A1", L"SIGxxxxxG1", L"SIG"},
        {"I/O destination without a group", {{L"*ID", L"SIG"}}, L"A1", L"SIG", L"SIG"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture f;
        CircuitList page({CircuitSymbol(100, 200, c.texts)});
        // CircuitPage takes the page kind, the layout and the device code, in that order.
        f.Model().CollectPageReferences(&page.list, 1, CircuitPage(1, 0, c.deviceCode), FALSE);
        // KeyEntries lists the entries under one key as "page:name", so "1:K1" is K1 on page 1.
        EXPECT_EQ(KeyEntries(f.doc, c.key), std::vector<std::wstring>{std::wstring(L"1:") + c.name});
        // Exactly one key in the map: the entry is not filed under a second spelling as well.
        EXPECT_EQ(f.doc.m_pRefNameMap->GetCount(), 1);
    }
}

// Texts of any length reach the model whole: no working buffer cuts a
// name, an address or a comment at 511 characters.
TEST(CrossReferenceModel, LongTextsAreKeptWhole)
{
    ModelFixture f;
    // At 600, 700 and 900 characters each text is past the limit named above, and the differing
    // lengths and letters would show a mix-up of the fields.
    const std::wstring name(600, L'K'), address(700, L'X'), comment(900, L'c');
    CircuitList page({CircuitSymbol(10, 20, {{L"*CS", name.c_str()}, {L"*fw", address.c_str()},
                                             {L"*GC", comment.c_str()}})});
    f.Model().CollectPageReferences(&page.list, 1, CircuitPage(1, 0, L"A"), FALSE);
    // The key is longer than the name by the device code: "A" and 600 times K make 601 characters.
    EXPECT_EQ(KeyEntries(f.doc, (L"A" + name).c_str()), std::vector<std::wstring>{L"1:" + name});
    const CRefManager* record = f.Model().GetRefManager(1);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->m_RefList.GetCount(), 1);
    const auto* coil = static_cast<const CReference*>(record->m_RefList.GetHead());
    EXPECT_EQ(std::wstring(CString(coil->Address).GetString()), address);
    EXPECT_EQ(std::wstring(CString(coil->MainComment).GetString()), comment);
}

// Five texts on one symbol give three entries. *CS and the two *IS texts each make one, while *GC
// becomes the comment of the coil and *IG the group in the keys of the I/O entries.
TEST(CrossReferenceModel, ASymbolGivesAnEntryPerDeviceAndIoText)
{
    ModelFixture f;
    CircuitList page({CircuitSymbol(10, 20, {{L"*CS", L"K1"}, {L"*GC", L"pump"}, {L"*IS", L"S1"},
                                             {L"*IS", L"S2"}, {L"*IG", L"G"}})});
    f.Model().CollectPageReferences(&page.list, 3, CircuitPage(), FALSE);
    const CRefManager* record = f.Model().GetRefManager(3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(EntryNames(record), (std::vector<std::wstring>{L"K1", L"S1", L"S2"}));
    auto* coil = static_cast<CReference*>(record->m_RefList.GetHead());
    EXPECT_EQ(CString(coil->MainComment), L"pump");
    EXPECT_EQ(coil->Page, 3);
    EXPECT_EQ(f.Model().FindPageOfReference(coil), 3);
    CReference stranger;
    // 0 stands for not found; the pages filed in these tests are numbered from 1.
    EXPECT_EQ(f.Model().FindPageOfReference(&stranger), 0);
    // The single *IG text counts for the second *IS as well, so S2 is also filed with the group G.
    EXPECT_EQ(KeyEntries(f.doc, L"S2xxxxxG"), std::vector<std::wstring>{L"3:S2"});
}

TEST(CrossReferenceModel, EntriesOfAPageAreOrderedByItsLayout)
{
    struct Case {
        const char* what;
        WORD layout;
        std::vector<std::pair<double, double>> points;   // in the order of the list
        std::vector<std::wstring> order;
    };
    // Coordinates that differ by 0.05 count as the same row or column. In the first case entry 2
    // at y 800 leads; 1 at (100, 500.05) and 0 at (300, 500) share a row, so x decides, and 3 at y
    // 100 ends. In the second, 2 and 1 share the column near x 100 and y puts 2 first. In the
    // third, the left half gives 3 and 1, then the right half gives 2 and 0.
    const Case cases[] = {
        // y grows upwards.
        {"rows top to bottom, each left to right", 0, {{300, 500}, {100, 500.05}, {200, 800}, {50, 100}},
         {L"2", L"1", L"0", L"3"}},
        {"columns left to right, each top to bottom", 1, {{300, 500}, {100, 200}, {100.05, 900}, {500, 900}},
         {L"2", L"1", L"0", L"3"}},
        // split at x = 1000: the left column first, then the right one.
        {"two columns", 2, {{1500, 900}, {200, 100}, {1100, 950}, {300, 900}}, {L"3", L"1", L"2", L"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture f;
        CircuitList page;
        for (size_t i = 0; i < c.points.size(); ++i) {
            const std::wstring name = std::to_wstring(i);
            page.list.AddTail(CircuitSymbol(c.points[i].first, c.points[i].second, {{L"*CS", name.c_str()}}));
        }
        CPageInfo info = CircuitPage(1, c.layout);
        // The split between the two columns is the grid origin plus the right offset, 400 + 600 =
        // 1000.
        info.gridOriginX = 400;
        info.rightOffset = 600;
        f.Model().CollectPageReferences(&page.list, 1, info, FALSE);
        // Each entry is named after its index in the list.
        EXPECT_EQ(EntryNames(f.Model().GetRefManager(1)), c.order);
    }
}

// A page with a grid of 10 x 10 cells of 100, and a point inside a cell.
CPageInfo GridPage()
{
    CPageInfo info = CircuitPage();
    info.rowCount = info.columnCount = 10;
    info.rowPitch = info.columnPitch = 100;
    info.gridOriginX = info.gridOriginY = 100;
    return info;
}

// Row and column count from 0. The point found for the cell is moved 10 right and 10 down, since y
// grows upwards, which in cells of 100 keeps it clear of the borders.
CDoublePoint InCell(WORD row, WORD column)
{
    CDoublePoint p;
    // An EXPECT and not an ASSERT, because the ASSERT macros of GoogleTest return without a value
    // and so cannot stand in a function that returns a point.
    EXPECT_EQ(GetPageCellPoint(GridPage(), row, column, p), 1);
    return CDoublePoint(p.x + 10, p.y - 10);
}

// Three symbols on page 1 and one on page 2 share the name K1 and, without a device code, the key
// K1. Filing a page again must replace that page's entries and leave the others under the same key
// alone.
TEST(CrossReferenceModel, PagesKeepTheirOwnEntriesUnderOneKey)
{
    ModelFixture f;
    // By row and then column the cells order as (1, 2), (1, 4), (5, 0), which is c, b, a: the
    // reverse of the order in which the symbols stand in the list.
    const CDoublePoint a = InCell(5, 0), b = InCell(1, 4), c = InCell(1, 2);
    CircuitList page1({CircuitSymbol(a.x, a.y, {{L"*CS", L"K1"}}), CircuitSymbol(b.x, b.y, {{L"*AS", L"K1"}}),
                       CircuitSymbol(c.x, c.y, {{L"*BS", L"K1"}})});
    CircuitList page2({CircuitSymbol(10, 10, {{L"*CS", L"K1"}})});
    CircuitList page2Again({CircuitSymbol(90, 10, {{L"*CS", L"K1"}})});
    auto model = f.Model();
    // Page 2 is filed before page 1, so the order found under the key cannot come from the order
    // of the calls.
    model.CollectPageReferences(&page2.list, 2, GridPage(), FALSE);
    model.CollectPageReferences(&page1.list, 1, GridPage(), FALSE);
    // By page, then by cell (row, then column) on the page.
    std::vector<std::wstring> codes;
    CObject* value = nullptr;
    // Stops the test if the key is missing, as the loop below uses value without a further check.
    ASSERT_TRUE(f.doc.m_pRefNameMap->Lookup(L"K1", value));
    for (POSITION pos = static_cast<CMapIndex*>(value)->m_RefList.GetHeadPosition(); pos;) {
        const auto* r = static_cast<CReference*>(static_cast<CMapIndex*>(value)->m_RefList.GetNext(pos));
        // The names are all K1, so page and code are what tells the entries apart here.
        codes.push_back(std::to_wstring(r->Page) + static_cast<const wchar_t*>(r->Code));
    }
    EXPECT_EQ(codes, (std::vector<std::wstring>{L"1*BS", L"1*AS", L"1*CS", L"2*CS"}));

    // Page 2 again: exactly its entries go, page 1's stay.
    model.CollectPageReferences(&page2Again.list, 2, CircuitPage(), FALSE);
    EXPECT_EQ(KeyEntries(f.doc, L"K1"), (std::vector<std::wstring>{L"1:K1", L"1:K1", L"1:K1", L"2:K1"}));
    // Still two records after three calls: page 2 was replaced, not added again.
    ASSERT_EQ(f.doc.m_RefManagers.GetCount(), 2);
    // The records stand by page number too, although page 2 was filed first.
    EXPECT_EQ(static_cast<CRefManager*>(f.doc.m_RefManagers.GetHead())->m_nPage, 1);

    // A page without symbols has an empty record; a key left without
    // entries leaves the map.
    CircuitList empty;
    model.CollectPageReferences(&empty.list, 1, CircuitPage(), FALSE);
    model.CollectPageReferences(&empty.list, 2, CircuitPage(), FALSE);
    EXPECT_TRUE(KeyEntries(f.doc, L"K1").empty());
    EXPECT_EQ(f.doc.m_pRefNameMap->GetCount(), 0);
    // A page that was filed without symbols keeps a record with an empty list, whereas a page that
    // was never filed, such as 5 below, has no record at all.
    ASSERT_NE(model.GetRefManager(2), nullptr);
    EXPECT_TRUE(model.GetRefManager(2)->m_RefList.IsEmpty());
    EXPECT_EQ(model.GetRefManager(5), nullptr);
}

// Of the three *cf symbols on the row y = 500 only F3, the one furthest right, is left.
TEST(CrossReferenceModel, RepeatedCfEntriesOfARowAreThinned)
{
    ModelFixture f;
    // Row y = 500: three *cf; row y = 0: two *cf (nothing is thinned there).
    CircuitList page({CircuitSymbol(100, 500, {{L"*cf", L"F1"}}), CircuitSymbol(200, 500, {{L"*cf", L"F2"}}),
                      CircuitSymbol(300, 500, {{L"*cf", L"F3"}}), CircuitSymbol(100, 0, {{L"*cf", L"F4"}}),
                      CircuitSymbol(200, 0, {{L"*cf", L"F5"}})});
    f.Model().CollectPageReferences(&page.list, 1, CircuitPage(), FALSE);
    // A function symbol's name carries its (here empty) operand list.
    EXPECT_EQ(EntryNames(f.Model().GetRefManager(1)), (std::vector<std::wstring>{L"F3()", L"F4()", L"F5()"}));
    // A thinned entry is gone from the name map as well as from the record of the page, so the two
    // keep telling the same.
    EXPECT_TRUE(KeyEntries(f.doc, L"F1()").empty());
    EXPECT_EQ(KeyEntries(f.doc, L"F3()"), std::vector<std::wstring>{L"1:F3()"});
}

// The search starts at (100, 100) and runs to the right along the row, or down the column when the
// layout is 1. The distance across that direction may be 2.0 at most: y 98.5 is off by 1.5 and
// counts, y 102.5 is off by 2.5 and does not. Among those that count, the smallest distance along
// the line wins.
TEST(CrossReferenceModel, NearestDeviceFurtherAlongTheLine)
{
    struct Case {
        const char* what;
        WORD layout;
        std::vector<std::tuple<double, double, const wchar_t*>> symbols;   // with a *GC text
        const wchar_t* found;                                             // null: none
    };
    const Case cases[] = {
        {"the nearer of two on the row", 0, {{400, 101, L"far"}, {200, 98.5, L"near"}}, L"near"},
        {"beyond the tolerance of 2.0", 0, {{200, 102.5, L"off"}}, nullptr},
        {"behind the point does not count", 0, {{50, 100, L"behind"}}, nullptr},
        {"equal distance: the first in the list", 0, {{200, 101, L"first"}, {200, 99, L"second"}}, L"first"},
        {"vertical circuits look down the column", 1, {{101, 50, L"below"}, {100, 150, L"above"}}, L"below"},
        {"two columns stay on their side", 2, {{1200, 100, L"right"}, {900, 100, L"left"}}, L"left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CircuitList page;
        for (const auto& [x, y, comment] : c.symbols)
            page.list.AddTail(CircuitSymbol(x, y, {{L"*GC", comment}, {L"*GS", L"sub"}}));
        CPageInfo info = CircuitPage(1, c.layout);
        info.gridOriginX = 0;
        // With the origin at 0 the split lies at x = 1000, so the start point and the symbol at
        // 900 are in the left half and the one at 1200 is in the right.
        info.rightOffset = 1000;
        CString main, sub;
        // The function is static and works on the list alone, so no document or filed page is
        // needed.
        const BOOL found = CCrossReferenceModel::FindNearestDeviceOnLine(&page.list, CDoublePoint(100, 100), info,
                                                                         main, &sub);
        EXPECT_EQ(found != FALSE, c.found != nullptr);
        if (c.found != nullptr) {
            EXPECT_EQ(main, c.found);
            EXPECT_EQ(sub, L"sub");
        }
    }
    // Not on a circuit page.
    CircuitList page({CircuitSymbol(200, 100, {{L"*GC", L"x"}})});
    CString main;
    // The symbol lies exactly on the row and further right, so it is the page kind 8 that rules it
    // out.
    EXPECT_FALSE(CCrossReferenceModel::FindNearestDeviceOnLine(&page.list, CDoublePoint(100, 100), CircuitPage(8),
                                                               main, nullptr));
}

// The coil at x 100 has neither comment text of its own. The device at x 300 on the same row
// supplies both, *GC as the main comment and *GS as the sub comment.
TEST(CrossReferenceModel, ACoilWithoutCommentTakesTheNearestDevicesComment)
{
    ModelFixture f;
    CircuitList page({CircuitSymbol(100, 100, {{L"*CS", L"K1"}}),
                      CircuitSymbol(300, 100, {{L"*GC", L"motor"}, {L"*GS", L"left"}})});
    f.Model().CollectPageReferences(&page.list, 1, CircuitPage(), FALSE);
    auto* coil = static_cast<CReference*>(f.Model().GetRefManager(1)->m_RefList.GetHead());
    EXPECT_EQ(CString(coil->MainComment), L"motor");
    EXPECT_EQ(CString(coil->SubComment), L"left");
}

// ---- builds from a drawing file ----

struct BuiltDrawing : KvOpenDrawing {
    using KvOpenDrawing::KvOpenDrawing;
    // Gives the document what the builds read: the open file, its header and the document kind.
    // Call it before BuildManagedTables, RefreshPageReferences or RewritePage. A failed ASSERT
    // leaves only this function; the calling test runs on.
    void OpenFile()
    {
        // Opened for writing as well, because RewritePage writes its pages through this same file
        // object.
        ASSERT_TRUE(doc.m_File.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(doc.m_File));
        doc.m_ZbnHeader = raw.m_ZbnHeader;
        doc.m_nDocKind = 1;
    }
    // Writes one page of the open file anew while leaving the document's tables as they are, so
    // that file and tables differ afterwards. Takes over the entities and deletes them once they
    // are written.
    void RewritePage(int page, CPageInfo info, std::vector<CEntity*> entities)
    {
        CObList list;
        for (CEntity* e : entities)
            list.AddTail(e);
        CDLL_Rawfile writer(&list);
        // The writer gets a copy, so nothing it does to the header reaches the one in the
        // document.
        ZbnHeaderED header = doc.m_ZbnHeader;
        EXPECT_EQ(writer.OpenedZbnDataWrite(doc.m_File, &header, static_cast<short>(page), &info, 0), 1);
        // A CObList does not delete its elements, so they are freed one by one here.
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
};

// The page without symbols still gets its record and its row in the page table, hence 3 of each.
// The title "Power" stands on two pages and is listed once.
TEST(CrossReferenceModel, TheFullBuildReadsEveryPage)
{
    CPageInfo titled = KvPageRecord(L"1", 1);
    titled.m_strTitle = L"Power";
    CPageInfo sameTitle = KvPageRecord(L"2", 1);
    sameTitle.m_strTitle = L"Power";
    BuiltDrawing d({{titled, {CircuitSymbol(10, 10, {{L"*CS", L"K1"}})}},
                    {sameTitle, {CircuitSymbol(10, 10, {{L"*AS", L"K1"}})}},
                    {KvPageRecord(L"3", 1), {}}});
    d.OpenFile();
    // FALSE asks for the full build; TRUE, as in the next test, for the incremental one.
    CCrossReferenceModel(d.doc).BuildManagedTables(d.path, FALSE);
    EXPECT_EQ(d.doc.m_RefManagers.GetCount(), 3);
    EXPECT_EQ(KeyEntries(d.doc, L"K1"), (std::vector<std::wstring>{L"1:K1", L"2:K1"}));
    EXPECT_EQ(d.doc.m_PageTitles.GetCount(), 1);
    ASSERT_EQ(d.doc.m_PageTable.GetCount(), 3);
    for (POSITION pos = d.doc.m_PageTable.GetHeadPosition(); pos;)
        EXPECT_TRUE(static_cast<CMemPageInfo*>(d.doc.m_PageTable.GetNext(pos))->m_bValid);
}

// The decision rests on m_bUpdate in the page's record on file and not on a comparison of
// contents. Page 1 is rewritten with the flag at 0 and keeps its old entries; page 2 has it at 1
// and is read again.
TEST(CrossReferenceModel, TheIncrementalBuildRereadsOnlyUpdatedPages)
{
    BuiltDrawing d({{KvPageRecord(L"1", 1), {CircuitSymbol(10, 10, {{L"*CS", L"K1"}})}},
                    {KvPageRecord(L"2", 1), {CircuitSymbol(10, 10, {{L"*CS", L"K2"}})}}});
    d.OpenFile();
    // The incremental build needs tables from an earlier one in the same document, as the entries
    // of a page it skips are simply those already there.
    CCrossReferenceModel(d.doc).BuildManagedTables(d.path, FALSE);

    // Both pages change on disk; only page 2 says so.
    CPageInfo quiet = KvPageRecord(L"1", 1);
    quiet.m_bUpdate = 0;
    d.RewritePage(1, quiet, {CircuitSymbol(10, 10, {{L"*CS", L"N1"}})});
    CPageInfo updated = KvPageRecord(L"2", 1);
    updated.m_bUpdate = 1;
    d.RewritePage(2, updated, {CircuitSymbol(10, 10, {{L"*CS", L"N2"}})});

    CCrossReferenceModel(d.doc).BuildManagedTables(d.path, TRUE);
    // The file now has N1 on page 1, yet K1 stays filed, because the page was not read.
    EXPECT_EQ(KeyEntries(d.doc, L"K1"), std::vector<std::wstring>{L"1:K1"});
    // Rereading page 2 also takes away its old key and does not just add N2 beside it.
    EXPECT_TRUE(KeyEntries(d.doc, L"K2").empty());
    EXPECT_EQ(KeyEntries(d.doc, L"N2"), std::vector<std::wstring>{L"2:N2"});
    // Two rows and not four: the second build does not add its pages to those of the first.
    EXPECT_EQ(d.doc.m_PageTable.GetCount(), 2);
}

TEST(CrossReferenceModel, RefreshingAPageFromTheFile)
{
    BuiltDrawing d({{KvPageRecord(L"1", 1), {CircuitSymbol(10, 10, {{L"*CS", L"K1"}})}}});
    d.OpenFile();
    CCrossReferenceModel model(d.doc);
    CircuitList edited({CircuitSymbol(10, 10, {{L"*CS", L"EDITED"}})});
    // Files something for page 1 that the file does not hold, so the refresh has to drop EDITED
    // and bring back K1 from disk.
    model.CollectPageReferences(&edited.list, 1, KvPageRecord(L"1", 1), FALSE);
    EXPECT_TRUE(model.RefreshPageReferences(1));
    EXPECT_EQ(KeyEntries(d.doc, L"K1"), std::vector<std::wstring>{L"1:K1"});
    EXPECT_TRUE(KeyEntries(d.doc, L"EDITED").empty());
    // A page the file does not have changes nothing.
    EXPECT_FALSE(model.RefreshPageReferences(9));
    // The failed refresh of page 9 did not leave an empty record behind either.
    EXPECT_EQ(d.doc.m_RefManagers.GetCount(), 1);
}

TEST(CrossReferenceModel, TheSideDataHookAnswersFromTheModel)
{
    BuiltDrawing d({{KvPageRecord(L"1", 1), {CircuitSymbol(10, 10, {{L"*CS", L"K1"}})}}});
    // Has to come before Open(), because the tables are built during the open itself.
    InstallCircuitSideData();
    ASSERT_TRUE(d.Open());   // an open without a REF file builds the tables
    EXPECT_EQ(KeyEntries(d.doc, L"K1"), std::vector<std::wstring>{L"1:K1"});
    EXPECT_EQ(d.doc.m_PageTable.GetCount(), 1);
    // Closing empties the table, and the check after it still reads the document, which therefore
    // has to outlive its own close.
    d.doc.OnCloseDocument();
    EXPECT_TRUE(d.doc.m_PageTable.IsEmpty());
    // The hook was installed without naming a document, so it does not end with d and is taken out
    // here for the tests that follow.
    RemoveCircuitSideData();
}

// ---- names, keys and addresses ----

// A PLC table whose type 25 addresses CPUs.
struct ModelCpuPlcTable {
    // Holds the table file on disk. The destructor body runs before its members are destroyed, so
    // the folder path can still be used there.
    KvScratchFolder folder;
    ModelCpuPlcTable()
    {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when Load reads it on the next line.
        std::ofstream(folder.Native("PcTable.txt")) << "[Models]\n0, 0, -, -, None\n25, 3, -, -, CPU\n";
        EXPECT_TRUE(CPcTable::Load(CString(folder.path.c_str())));
    }
    // Load is called on the class, so a loaded table is not tied to this object. Loading once more
    // from a subfolder that is not created here keeps type 25 from staying in use.
    ~ModelCpuPlcTable() { CPcTable::Load(CString((folder.path + "/none").c_str())); }
};

// The first entry of page 1: "Name|DisplayName|Address" and its key.
struct FiledEntry {
    std::wstring entry;
    // What the name map holds under the key the case expects; a size of 1 shows that the entry was
    // filed there.
    std::vector<std::wstring> underKey;
};

// Files a single symbol as page 1 and returns its first entry in a form that can be compared in
// one go. Settings in the document header, such as the PLC type or the separator, must be made on
// f before the call.
FiledEntry CollectOne(ModelFixture& f, std::vector<std::pair<const wchar_t*, const wchar_t*>> texts, CPageInfo info,
                      const wchar_t* key)
{
    CircuitList page({CircuitSymbol(100, 200, std::move(texts))});
    f.Model().CollectPageReferences(&page.list, 1, info, FALSE);
    const CRefManager* record = f.Model().GetRefManager(1);
    // With nothing filed the result is empty strings, so the comparison in the test fails instead
    // of reading a missing entry.
    if (record == nullptr || record->m_RefList.IsEmpty())
        return {};
    const auto* r = static_cast<const CReference*>(record->m_RefList.GetHead());
    return {std::wstring(CString(r->Name).GetString()) + L"|" + CString(r->DisplayName).GetString() + L"|" +
                CString(r->Address).GetString(),
            KeyEntries(f.doc, key)};
}

// The cut changes Name and the key but not DisplayName, which keeps the text as drawn: K-1-2
// becomes K1-2 and is still shown as K-1-2. Only the first separator goes. For *ds the comma is
// dropped as well, so X-1,Y turns into X1,Y and then X1Y.
TEST(CrossReferenceModel, TheCutSeparatorLeavesKeysButNotIoTextsOrPlcAddresses)
{
    ModelCpuPlcTable plc;
    struct Case {
        const char* what;
        BYTE cut;
        WORD plcType;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> texts;
        const wchar_t* entry;
        const wchar_t* key;
    };
    const Case cases[] = {
        {"the first separator goes from the key", 1, 0, {{L"*CS", L"K-1-2"}}, L"K1-2|K-1-2|", L"K1-2"},
        {"without the flag it stays", 0, 0, {{L"*CS", L"K-1"}}, L"K-1|K-1|", L"K-1"},
        {"an I/O text keeps it", 1, 0, {{L"*IS", L"S-1"}}, L"S-1|S-1|", L"S-1"},
        {"then the comma of *ds", 1, 0, {{L"*ds", L"X-1,Y"}}, L"X1Y|X-1,Y|", L"X1Y"},
        {"a PLC device address keeps it", 1, 25, {{L"*CS", L"D10-5"}}, L"D10-5|D10-5|", L"D10-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture f;
        // The cut needs both this flag and the separator character below; with the flag at 0, K-1
        // stays K-1 although the separator is set.
        f.doc.m_ZbnHeader.hidePunctuation = c.cut;
        f.doc.m_ZbnHeader.deviceSeparator = u'-';
        f.doc.m_ZbnHeader.plcType = c.plcType;
        // Kind 3: no address is keyed by its CPU there.
        const FiledEntry got = CollectOne(f, c.texts, CircuitPage(3), c.key);
        EXPECT_EQ(got.entry, c.entry);
        EXPECT_EQ(got.underKey.size(), 1u);
    }
}

TEST(CrossReferenceModel, CpuAddressingPlcsPrefixAddressesAndBareAddressNames)
{
    ModelCpuPlcTable plc;
    struct Case {
        const char* what;
        WORD plcType;
        WORD pageKind;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> texts;
        const wchar_t* entry;
        const wchar_t* key;
    };
    // Two separate rules. The address of a *cs gets the CPU prefix while its key stays device code
    // plus name, AK1; the codes are case-sensitive, so *CS gets none. A name that is itself an
    // address, such as M100, takes the prefix in name and key and loses the device code, giving
    // P2-M100 instead of AM100; on kind 3 it is filed like any other name.
    const Case cases[] = {
        {"a soft coil's address gets the page's CPU", 25, 1, {{L"*cs", L"K1"}, {L"*fw", L"M100"}}, L"K1|K1|P2-M100",
         L"AK1"},
        {"not on a page of another kind", 25, 7, {{L"*cs", L"K1"}, {L"*fw", L"M100"}}, L"K1|K1|M100", L"AK1"},
        {"not for a hard coil", 25, 1, {{L"*CS", L"K1"}, {L"*fw", L"M100"}}, L"K1|K1|M100", L"AK1"},
        {"not without a CPU-addressing PLC", 0, 1, {{L"*cs", L"K1"}, {L"*fw", L"M100"}}, L"K1|K1|M100", L"AK1"},
        {"an address as a name is keyed by its CPU", 25, 1, {{L"*AS", L"M100"}}, L"P2-M100|P2-M100|", L"P2-M100"},
        {"also on a page of kind 6", 25, 6, {{L"*AS", L"M100"}}, L"P2-M100|P2-M100|", L"P2-M100"},
        {"on kind 3 it is a device name", 25, 3, {{L"*AS", L"M100"}}, L"M100|M100|", L"AM100"},
        {"a plain name is a device name", 25, 1, {{L"*AS", L"Q9"}}, L"Q9|Q9|", L"AQ9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture f;
        f.doc.m_ZbnHeader.plcType = c.plcType;
        CPageInfo info = CircuitPage(c.pageKind, 0, L"A");
        // The index counts from 0 and the prefix from 1, so index 1 gives P2.
        info.m_nCpuIndex = 1;
        const FiledEntry got = CollectOne(f, c.texts, info, c.key);
        EXPECT_EQ(got.entry, c.entry);
        EXPECT_EQ(got.underKey.size(), 1u);
    }
}

// A *ds takes the first device on its line and an *es the last, each written as its key, device
// code included: AK1 and not K1. K3 sits on another row or column in every case and must not be
// picked.
TEST(CrossReferenceModel, OutputsNameTheDeviceOnTheirLine)
{
    struct Case {
        const char* what;
        WORD layout;
        std::vector<std::pair<double, double>> at;   // *ds X1, K1, K2, *es Y1, K3 (another line)
        const wchar_t* ds;
        const wchar_t* es;
    };
    // In the row case K2 at y 500.05 still belongs to the row y = 500. In the last case the split
    // at 1000 leaves X1 at 100 with K1 alone, and Y1 at 1500 with K2 alone, so neither sees the
    // device in the other half.
    const Case cases[] = {
        {"a row: the first and the last device", 0, {{100, 500}, {300, 500}, {600, 500.05}, {800, 500}, {300, 900}},
         L"AK1", L"AK2"},
        {"a column", 1, {{500, 900}, {500, 700}, {500.05, 400}, {500, 100}, {900, 700}}, L"AK1", L"AK2"},
        {"two columns: only the own half", 2, {{100, 500}, {300, 500}, {1300, 500}, {1500, 500}, {300, 900}},
         L"AK1", L"AK2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture f;
        CircuitList page({CircuitSymbol(c.at[0].first, c.at[0].second, {{L"*ds", L"X1"}}),
                          CircuitSymbol(c.at[1].first, c.at[1].second, {{L"*CS", L"K1"}}),
                          CircuitSymbol(c.at[2].first, c.at[2].second, {{L"*CS", L"K2"}}),
                          CircuitSymbol(c.at[3].first, c.at[3].second, {{L"*es", L"Y1"}}),
                          CircuitSymbol(c.at[4].first, c.at[4].second, {{L"*CS", L"K3"}})});
        CPageInfo info = CircuitPage(1, c.layout, L"A");
        info.gridOriginX = 400;
        info.rightOffset = 600;   // split at x = 1000
        f.Model().CollectPageReferences(&page.list, 1, info, FALSE);
        // Collected by name, which is unique among the five symbols, so the checks do not depend
        // on the order of the entries.
        std::map<std::wstring, std::wstring> lineDevice;
        const CRefManager* record = f.Model().GetRefManager(1);
        ASSERT_NE(record, nullptr);
        for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;) {
            const auto* r = static_cast<const CReference*>(record->m_RefList.GetNext(pos));
            lineDevice[CString(r->Name).GetString()] = CString(r->LineDevice).GetString();
        }
        EXPECT_EQ(lineDevice[L"X1"], c.ds);
        EXPECT_EQ(lineDevice[L"Y1"], c.es);
        // The coil stands on the line itself and gets no line device of its own.
        EXPECT_EQ(lineDevice[L"K1"], L"");
    }
}

} // namespace
