// The coil tables of loaded pages: contacts on every page in page and
// layout order, one text per pole, the repaint only on a difference, and
// the upkeep after one page changed.

#include "circuit/CircuitSideData.h"
#include "circuit/CoilContactLists.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/tests/CircuitFixture.h"
#include "common/AppShell.h"
#include "document/Contactor.h"
#include "document/DataContainer.h"
#include "document/RefTable.h"
#include "document/SymbolDefinitions.h"
#include "outside/entcore/ContPoint.h"
#include "outside/streamer/RefArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Top edge of the grid that ListPage describes: the sheet height of 2970 less the origin of 100
// gives 2870. Rows are counted downwards from here, while y grows upwards.
constexpr double kTop = 2970.0 - 100.0;

// Gives a grid of 20 by 20 fields with a pitch of 100. Column 0 covers x 100 to 200 and row 0
// covers y 2870 down to 2770; the numbers in the expected texts follow from these borders, so a
// change here shifts them.
CPageInfo ListPage(WORD layout = 0)
{
    // The page number 1 stays the same whichever page the info is used for. The number that shows
    // up in the contact texts is the one given to Page, or the m_nPage of a record.
    CPageInfo info = CircuitPage(1, layout, L"");
    info.m_strPageName.Empty();
    info.paperKind = 3;
    info.gridOriginX = 100;
    info.gridOriginY = 100;
    info.rowCount = 20;
    info.columnCount = 20;
    info.rowPitch = 100;
    info.columnPitch = 100;
    info.labelNumeric[0] = 1;
    info.labelNumeric[1] = 1;
    info.m_strSymbolLibrary = L"lib";
    return info;
}

// Middle of a row counted from 0, half a pitch away from both borders. Row 3 gives 2870 - 300 - 50
// = 2520, and a contact there on page 1 reads "103": the page, then the row in two digits.
double ListRowY(int row) { return kTop - row * 100 - 50; }

// Holds a document with collected references and loaded pages kept apart: Page feeds the
// references of a page, Load makes a page loaded so that it can carry a coil table. Members are
// destroyed in reverse order, so the symbol lists go first, then the document, and the resources
// last.
struct ListFixture {
    ResourceScope resources;
    CLentraxDoc doc;
    std::vector<std::unique_ptr<CircuitList>> lists;

    ListFixture()
    {
        // The document is a plain member. With the MFC default of TRUE, closing it would make it
        // delete itself.
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
    }
    // Calling this again with the same n stands for an edit of that page: the new symbols take the
    // place of the old ones in the references. The earlier symbol list stays alive in lists until
    // the fixture ends.
    void Page(int n, std::vector<CEntity*> symbols, const CPageInfo& info = ListPage())
    {
        lists.push_back(std::make_unique<CircuitList>(std::move(symbols)));
        CCrossReferenceModel(doc).CollectPageReferences(&lists.back()->list, n, info, FALSE);
    }
    // The container and its entity list are created here and handed to the document; the tests
    // keep the returned pointer for reading the table and do not delete it. The entity list stays
    // empty, since the symbols reach the document through Page.
    CDataContainer* Load(int n, const CPageInfo& info = ListPage())
    {
        auto* c = new CDataContainer;
        c->m_nPageNo = n;
        c->m_pList = new CEntityList(10);
        c->m_PageInfo = info;
        return doc.AddLoadedPage(c);
    }
};

CSymbol* At(double x, double y, const wchar_t* code, const wchar_t* name)
{
    return CircuitSymbol(x, y, {{code, name}});
}

// "coil: text/kind text/kind ..." of each row.
std::vector<std::wstring> Rows(const CDataContainer* page)
{
    std::vector<std::wstring> out;
    for (POSITION pos = page->m_RefTables.GetHeadPosition(); pos;) {
        const auto* row = static_cast<const CRefTable*>(page->m_RefTables.GetNext(pos));
        std::wstring line = static_cast<const wchar_t*>(CString(row->m_pReference->Name));
        line += L":";
        for (POSITION c = row->m_ContactList.GetHeadPosition(); c;) {
            const auto* contact = static_cast<const CContactor*>(row->m_ContactList.GetNext(c));
            // Kind 0 is printed as "a" and any other value as "b", so "103b" is text "103" with a
            // nonzero kind.
            line += L" " + std::wstring(contact->m_strText.GetString()) + (contact->m_nKind ? L"b" : L"a");
        }
        out.push_back(line);
    }
    return out;
}

TEST(CoilContactLists, ContactsOfEveryPageInPageAndLayoutOrder)
{
    ListFixture f;
    f.Page(1, {At(150, ListRowY(2), L"*CS", L"K1"), At(150, ListRowY(5), L"*AS", L"K1"), At(250, ListRowY(3), L"*BS", L"K1")});
    // Page 4 is never loaded, yet its K1 contact must appear in the table of page 1. K2 has a
    // contact but no coil, so it gets no row.
    f.Page(4, {At(150, ListRowY(1), L"*AS", L"K1"), At(150, ListRowY(9), L"*BS", L"K2")});
    CDataContainer* page1 = f.Load(1);
    // One object serves the whole test because PostedPages keeps growing over its lifetime: each
    // repaint of page 1 adds another 1, and an unchanged list proves that no repaint was asked
    // for.
    CCoilContactLists lists(f.doc);
    lists.UpdateAllCoilReferences();
    // Layout 0: larger y (higher on the sheet) first, then the later pages.
    EXPECT_EQ(Rows(page1), std::vector<std::wstring>{L"K1: 103b 105a 401a"});
    EXPECT_EQ(page1->m_nRefTablePage, 1);
    EXPECT_EQ(lists.PostedPages(), std::vector<int>{1});

    // The same table again: no repaint.
    lists.UpdateAllCoilReferences();
    EXPECT_EQ(lists.PostedPages(), std::vector<int>{1});

    // The contact on page 4 is deleted: the list of the loaded page 1 follows.
    f.Page(4, {At(150, ListRowY(9), L"*BS", L"K2")});
    // The argument is the page that changed, not the page whose table is rebuilt.
    lists.RefreshCoilContactLists(4);
    EXPECT_EQ(Rows(page1), std::vector<std::wstring>{L"K1: 103b 105a"});
    EXPECT_EQ(lists.PostedPages(), (std::vector<int>{1, 1}));

    // The coil itself is deleted: the table empties and the page repaints.
    f.Page(1, {At(150, ListRowY(5), L"*AS", L"K1")});
    // The remaining "*AS" contact of K1 does not make a row by itself; a row needs a coil on the
    // loaded page.
    lists.RefreshCoilContactLists(1);
    EXPECT_TRUE(page1->m_RefTables.IsEmpty());
    EXPECT_EQ(lists.PostedPages(), (std::vector<int>{1, 1, 1}));
}

// Runs the same upkeep through CCircuitSideData, which gets the document with each call. Page 2 is
// loaded before its references are collected, so its table can only come from the update that
// follows.
TEST(CoilContactLists, TheSideDataHookKeepsTheListsOfLoadedPages)
{
    ListFixture f;
    CCircuitSideData side;
    CDataContainer* page2 = f.Load(2);
    f.Page(2, {At(150, ListRowY(2), L"*CS", L"K7")});
    f.Page(3, {At(150, ListRowY(6), L"*BS", L"K7")});
    side.UpdateAllCoilReferences(f.doc);
    EXPECT_EQ(Rows(page2), std::vector<std::wstring>{L"K7: 306b"});
    f.Page(3, {At(150, ListRowY(6), L"*BS", L"K7"), At(150, ListRowY(8), L"*AS", L"K7")});
    side.RefreshCoilContactLists(f.doc, 3);
    EXPECT_EQ(Rows(page2), std::vector<std::wstring>{L"K7: 306b 308a"});
}

// A format's reference area (12 numbered columns, 8 lettered rows over an A3
// sheet) that the shell gives only for the pages of one drawing: the lists
// are built for their own document, which need not be the active one (a
// drawing being opened, or printed by the batch printer).
class OwnDrawingAreaShell : public CAppShell {
public:
    // Registers itself as the application's shell for as long as it lives. The destructor sets the
    // shell to null instead of restoring an earlier one, so two of these must not overlap.
    explicit OwnDrawingAreaShell(const CObject* drawing) : m_drawing(drawing) { KvSetAppShell(this); }
    ~OwnDrawingAreaShell() override { KvSetAppShell(nullptr); }
    bool GetPageRefArea(const CPageInfo&, CRefArea& area, const CObject* drawing) const override
    {
        // Drawings are told apart by address. A call that passes no drawing, or another one, gets
        // no area, and the texts would then miss the format's columns and rows.
        if (drawing != m_drawing)
            return false;
        area.areaOnly = 1;
        // Twelve columns over 4200 are 350 wide each, and eight rows over 2970 are 371.25 high
        // each.
        area.rect = CDoubleRect(0, 0, 4200, 2970);
        area.columnsOn = area.rowsOn = 1;
        area.columnCount = 12;
        area.rowCount = 8;
        area.rowLabelKind = 1;
        return true;
    }

private:
    const CObject* m_drawing;
};

TEST(CoilContactLists, PlacesComeFromTheFormatAreaOfTheListsOwnDrawing)
{
    ListFixture f;
    OwnDrawingAreaShell shell(&f.doc);
    CPageInfo info = ListPage();
    info.m_strFormatName = L"A3";
    // Both contacts have x 1000, and 1000 / 350 = 2.86 lies in the third column. Measured from the
    // top, y 1600 is 1370 down, or 3.69 rows, which is D; y 1200 is 1770 down, or 4.77 rows, which
    // is E.
    f.Page(1, {At(2600, 2000, L"*CS", L"K1"), At(1000, 1600, L"*AS", L"K1"), At(1000, 1200, L"*BS", L"K1")}, info);
    CDataContainer* page1 = f.Load(1, info);
    CCoilContactLists(f.doc).UpdateCoilReferences(page1, FALSE);
    // Column 3, rows D and E of page 1, not the grid's rows.
    EXPECT_EQ(Rows(page1), std::vector<std::wstring>{L"K1: 13Da 13Eb"});
}

// Feeds contacts of one page to InsertContactorSorted one by one and reads back the order. An
// expected list of {1, 0} means that the point added second has moved to the front.
TEST(CoilContactLists, ContactsOfOnePageByLayout)
{
    struct Case {
        const char* what;
        WORD layout;
        std::vector<CDoublePoint> points;  // added in this order
        std::vector<int> expected;         // indexes into points
    } cases[] = {
        {"layout 0: larger y first", 0, {{150, 1000}, {150, 2000}}, {1, 0}},
        {"layout 0: equal y, the later first", 0, {{150, 1000}, {250, 1000}}, {1, 0}},
        {"layout 1: smaller x first", 1, {{900, 1000}, {300, 1000}}, {1, 0}},
        {"layout 2: left half before right", 2, {{900, 2000}, {150, 1000}}, {1, 0}},
        {"layout 2: same half, larger y first", 2, {{150, 1000}, {150, 2000}}, {1, 0}},
        {"another layout keeps the order", 5, {{150, 1000}, {150, 2000}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPageInfo info = ListPage(c.layout);
        // Puts x 150 in the left half and x 900 in the right half for layout 2. There the left
        // contact goes first although its y of 1000 is the smaller one.
        info.rightOffset = 500;
        CRefTable row;
        std::vector<CContactor*> made;
        for (const CDoublePoint& p : c.points) {
            auto* contact = new CContactor;
            contact->m_nPage = 2;
            contact->m_Position = p;
            made.push_back(contact);
            CCoilContactLists::InsertContactorSorted(info, row, contact);
        }
        // No position is set on this contact: its higher page number alone has to keep it behind
        // those of page 2, whatever the layout.
        auto* later = new CContactor;
        later->m_nPage = 3;
        CCoilContactLists::InsertContactorSorted(info, row, later);
        std::vector<CContactor*> order;
        for (POSITION pos = row.m_ContactList.GetHeadPosition(); pos;)
            order.push_back(static_cast<CContactor*>(row.m_ContactList.GetNext(pos)));
        ASSERT_EQ(order.size(), c.points.size() + 1);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(order[i], made[static_cast<size_t>(c.expected[i])]);
        EXPECT_EQ(order.back(), later);
        // Taking a pointer off the list does not free the contact, so the test deletes each one it
        // made.
        while (!row.m_ContactList.IsEmpty())
            delete static_cast<CContactor*>(row.m_ContactList.RemoveHead());
    }
}

// A symbol library of one definition with three connection points in
// three columns.
class ThreePointDefinition : public CSymbolDefinitionSource {
public:
    ThreePointDefinition()
    {
        // Seen from a symbol at x 150, the points lie at 150, 350.04 and 550, which are columns 0,
        // 2 and 4 of the ListPage grid.
        for (double x : {0.0, 200.04, 400.0}) {
            auto* point = new CContPoint;
            point->SetPoint(CDoublePoint(x, 0));
            m_List.AddTail(point);
        }
        m_List.AddTail(new CContPoint);  // a fourth, in the first column again
    }
    ~ThreePointDefinition() override
    {
        while (!m_List.IsEmpty())
            delete m_List.RemoveHead();
    }
    // Answers for the library name that ListPage sets and for symbol number 1; anything else has
    // no definition, which the case with symbol 9 relies on. The list stays owned by this object,
    // and the zero origin makes the points plain offsets from the symbol's position.
    CEntityList* FindSymbolDefinition(const CString& file, WORD number, CDoublePoint& origin) override
    {
        if (file != L"lib" || number != 1)
            return nullptr;
        origin = CDoublePoint(0, 0);
        return &m_List;
    }

private:
    CEntityList m_List;
};

TEST(CoilContactLists, OneTextPerPole)
{
    ListFixture f;
    ThreePointDefinition definition;
    // The source is global and points to a local object, so it has to be taken back at the end of
    // the test before that object is gone.
    SetSymbolDefinitionSource(&definition);
    CDataContainer* page = f.Load(1, ListPage(1));
    CPageInfo columns = ListPage(1);
    CRefManager record;
    record.m_nPage = 2;
    record.m_PageInfo = columns;

    // The expected texts show what the forms yield: 2 gives two b-contacts, 3 three a-contacts and
    // 4 three b-contacts. The fourth point of the definition adds no text in the first case,
    // because its column is already there.
    struct Case {
        const char* what;
        int poleRows;
        const wchar_t* code;
        int form;
        WORD symbol;
        const wchar_t* texts;
    } cases[] = {
        // Layout 1 numbers the columns. The poles are made right to left;
        // standing at one place, each goes before the one made before it.
        {"*PA, pole rows: one text per column", 1, L"*XX", 3, 1, L"K: 200a 202a 204a"},
        {"*OB without pole rows: equal texts of kind b", 0, L"*XX", 2, 1, L"K: 200b 200b"},
        {"no definition: the contact's own place", 1, L"*XX", 4, 9, L"K: 200b 200b 200b"},
        {"an a-contact code gives one", 0, L"*AS", 3, 1, L"K: 200a"},
        {"*IS with a form gives nothing", 0, L"*IS", 1, 1, L"K:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pole row setting is read from the drawing's header, so it has to be in place before
        // the contacts are made.
        f.doc.m_ZbnHeader.twoPhaseNormalise = c.poleRows;
        CReference e;
        e.Code = c.code;
        e.ContactForm = c.form;
        e.SymbolNumber = c.symbol;
        e.Page = 2;
        e.Position = CDoublePoint(150, kTop - 50);
        CRefTable row;
        row.m_pReference = new CReference;
        row.m_pReference->Name = L"K";
        CCoilContactLists(f.doc).AddContactorsForReference(page, record, row, e);
        std::wstring line = L"K:";
        for (POSITION pos = row.m_ContactList.GetHeadPosition(); pos;) {
            const auto* contact = static_cast<const CContactor*>(row.m_ContactList.GetNext(pos));
            line += L" " + std::wstring(contact->m_strText.GetString()) + (contact->m_nKind ? L"b" : L"a");
        }
        EXPECT_EQ(line, c.texts);
        while (!row.m_ContactList.IsEmpty())
            delete static_cast<CContactor*>(row.m_ContactList.RemoveHead());
    }
    SetSymbolDefinitionSource(nullptr);
}

TEST(CoilContactLists, TablesDifferInRowsCoilsTextsAndKinds)
{
    auto table = [](std::vector<std::pair<const wchar_t*, std::vector<std::pair<const wchar_t*, int>>>> rows) {
        auto* list = new CObList;
        for (const auto& [coil, contacts] : rows) {
            auto* row = new CRefTable;
            row->m_pReference = new CReference;
            row->m_pReference->Name = coil;
            for (const auto& [text, kind] : contacts) {
                auto* c = new CContactor;
                c->m_strText = text;
                c->m_nKind = kind;
                c->m_nPage = 99;  // the page does not count
                row->m_ContactList.AddTail(c);
            }
            list->AddTail(row);
        }
        // The deleter first releases the rows with DeleteTable, since deleting a CObList does not
        // delete its elements. Being a plain function pointer, it gives all tables the same type,
        // which Case needs for its member.
        return std::unique_ptr<CObList, void (*)(CObList*)>(list, [](CObList* l) {
            CCoilContactLists::DeleteTable(*l);
            delete l;
        });
    };
    auto base = table({{L"K1", {{L"101", 0}, {L"102", 1}}}});
    struct Case {
        const char* what;
        decltype(base) other;
        BOOL differ;
    };
    Case cases[] = {
        {"equal", table({{L"K1", {{L"101", 0}, {L"102", 1}}}}), FALSE},
        {"empty after rows", table({}), TRUE},
        {"a text", table({{L"K1", {{L"101", 0}, {L"103", 1}}}}), TRUE},
        {"a kind", table({{L"K1", {{L"101", 0}, {L"102", 0}}}}), TRUE},
        {"a contact more", table({{L"K1", {{L"101", 0}, {L"102", 1}, {L"102", 1}}}}), TRUE},
        {"another coil", table({{L"K2", {{L"101", 0}, {L"102", 1}}}}), TRUE},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table with one contact more agrees with the base in its first two contacts, so
        // comparing the common part is not enough: the lengths count too. The empty table checks
        // the same for rows.
        EXPECT_EQ(CCoilContactLists::CoilTablesDiffer(*base, *c.other), c.differ);
    }
}

}  // namespace
