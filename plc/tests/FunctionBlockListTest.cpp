// The function-block reference list: references from the symbols of a
// page, the blocks and their heights, the page-number shift, and a whole
// run over a drawing the test writes.

#include "files/tests/FrameFixture.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedUser.h"
#include "plc/FunctionBlockList.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A3 portrait, rows of 100 from 200 below the top, the first row 1: a
// symbol at y 4200 - 200 - 100 (r - 1) - 50 lies in row r.
CPageInfo SoftPage(const wchar_t* name = L"soft")
{
    CPageInfo info;
    info.m_strPageName = name;
    info.pageKind = 1;
    info.paperKind = 2;
    info.gridOriginY = 200;
    info.rowPitch = 100;
    info.labelStart[0] = 1;
    return info;
}

// Subtracting 50 puts the point in the middle of the 100-high row, away from its borders: row 1
// gives 3950, row 12 gives 2850.
double RowY(int row) { return 4200 - 200 - 100.0 * (row - 1) - 50; }

// The caller owns the symbol. An empty "*fb" attribute stands ahead of the one with the name, so a
// block is found here just when an empty first value does not end the search.
CSymbol* Block(const wchar_t* name, const wchar_t* comment, int row)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(300, RowY(row));
    symbol->m_AttList.AddTail(new CSymAttText(L"*fb", L""));
    symbol->m_AttList.AddTail(new CSymAttText(L"*fb", name));
    symbol->m_AttList.AddTail(new CSymAttText(L"*fu", comment));
    return symbol;
}

// A CObList holds bare pointers and does not delete what they point to. The virtual destructor of
// CObject lets the same loop free entities and records.
void FreeRecords(CObList& records)
{
    while (!records.IsEmpty())
        delete static_cast<CObject*>(records.RemoveHead());
}

std::vector<std::string> References(const CFBAddress& record)
{
    std::vector<std::string> out;
    for (POSITION pos = record.m_References.GetHeadPosition(); pos;)
        out.push_back(KvPlcNarrow(record.m_References.GetNext(pos)));
    return out;
}

// A reference is the page number followed by the row in two digits: page 12 with row 5 gives
// "1205". The two blocks named FB_B share one record with both references, and the block with an
// empty name makes none, so four symbols give two records.
TEST(FunctionBlockList, ReferencesArePageAndRowAndTheFirstCommentStays)
{
    CObList entities;
    entities.AddTail(Block(L"FB_B", L"second", 5));
    entities.AddTail(Block(L"FB_A", L"first", 12));
    entities.AddTail(Block(L"FB_B", L"other", 7));
    entities.AddTail(Block(L"", L"no block", 1));
    CObList records;
    KvCollectFBPageReferences(entities, SoftPage(), 12, records);
    // The drawing names FB_B first, but the checks below take FB_A from the head, so they need the
    // records in name order.
    KvSortFBRecords(records);
    ASSERT_EQ(records.GetCount(), 2);
    const auto* a = static_cast<CFBAddress*>(records.GetHead());
    const auto* b = static_cast<CFBAddress*>(records.GetTail());
    EXPECT_EQ(KvPlcNarrow(a->m_strName), "FB_A");
    EXPECT_EQ(References(*a), std::vector<std::string>{"1212"});
    EXPECT_EQ(KvPlcNarrow(b->m_strComment), "second");
    EXPECT_EQ(References(*b), (std::vector<std::string>{"1205", "1207"}));
    FreeRecords(records);
    FreeRecords(entities);
}

// A block is 60 high plus 54 for each started line of fifteen references, and 54 more separate it
// from the next. Sixteen references need two lines, 60 + 108 = 168. From y 834 a block of one line
// ends at 834 - 114 = 720 and still fits; from 800 it would end at 686 and is refused. A thousand
// references take 67 lines and end at 132, yet are accepted from 3810.
TEST(FunctionBlockList, BlocksGrowByReferenceLinesOfFifteenAndBreakBelow720)
{
    struct Case {
        int references;
        double y;
        BOOL fits;
        double next;
    };
    const Case cases[] = {
        {15, 3810, TRUE, 3810 - 114 - 54},
        {16, 3810, TRUE, 3810 - 168 - 54},
        {0, 3810, TRUE, 3810 - 60 - 54},
        {1, 800, FALSE, 0},
        {1, 834, TRUE, 834 - 114 - 54},
        // Taller than a page: still placed at the top.
        {1000, 3810, TRUE, 3810 - 114 - 54.0 * 66 - 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.references);
        CFBAddress record;
        record.m_strName = L"FB";
        for (int i = 0; i < c.references; ++i)
            record.m_References.AddTail(L"101");
        CObList entities;
        double next = 0;
        EXPECT_EQ(KvAddFBReferenceBlock(entities, record, c.y, next), c.fits);
        // A refusal has to leave the list empty: a block is added whole or not at all.
        if (c.fits)
            EXPECT_EQ(next, c.next);
        else
            EXPECT_TRUE(entities.IsEmpty());
        FreeRecords(entities);
    }
}

TEST(FunctionBlockList, TheShiftRaisesReferencesAboveTheCurrentPageOnly)
{
    CObList entities;
    auto text = [&](double x, const wchar_t* value) {
        auto* t = new CText;
        t->m_ptOrigin = CDoublePoint(x, 100);
        t->SetText(value);
        entities.AddTail(t);
        return t;
    };
    const std::vector<double> columns = KvFBColumnPositions();
    CText* above = text(columns[3], L"1205");
    CText* at = text(columns[0], L"505");
    CText* elsewhere = text(200, L"1205");
    // The shift is 2 and the current page 5. 1205 splits into page 12 and row 05, and 12 is above
    // 5, so it becomes 1405; 505 names page 5 itself and stays. The third text has the same digits
    // as the first, but its x is no list column. The result counts the changed texts.
    EXPECT_EQ(KvShiftReferencePageNumbers(entities, columns, 2, 5), 1);
    EXPECT_EQ(KvPlcNarrow(CString(above->m_Text)), "1405");
    EXPECT_EQ(KvPlcNarrow(CString(at->m_Text)), "505");
    EXPECT_EQ(KvPlcNarrow(CString(elsewhere->m_Text)), "1205");
    FreeRecords(entities);
}

// Texts of a file page, in file order.
std::vector<std::string> PageTexts(const CString& path, int page, CPageInfo* info = nullptr)
{
    std::vector<std::string> texts;
    // The page is read back from the file, so the checks see what the run saved and not the
    // document in memory.
    CPageInfo read = KvReadFilePage(path, page, [&](CEntity* e) {
        if (e->m_nType == ENTITY_TEXT)
            texts.push_back(KvPlcNarrow(CString(static_cast<CText*>(e)->m_Text)));
    });
    if (info != nullptr)
        *info = read;
    return texts;
}

struct FBRun : ::testing::Test {
    // Soft pages 1, 3 and 4 name blocks; page 2 is where the list goes.
    KvOpenDrawing d{Pages()};
    CTestFrameHost host;
    CScriptedUser user;
    static std::vector<KvTestPage> Pages()
    {
        std::vector<KvTestPage> pages;
        pages.push_back({SoftPage(L"one"), {Block(L"FB1", L"motor", 3)}});
        pages.push_back({KvPageRecord(L"two", 7), {}});
        pages.push_back({SoftPage(L"three"), {Block(L"FB1", L"", 4), Block(L"FB2", L"", 6)}});
        // One block in each of the rows 1 to 30 gives FB3 the references 401 to 430, two full
        // lines of fifteen.
        std::vector<CEntity*> many;
        for (int i = 0; i < 30; ++i)
            many.push_back(Block(L"FB3", L"", 1 + i % 30));
        pages.push_back({SoftPage(L"four"), many});
        return pages;
    }
    void SetUp() override
    {
        ASSERT_TRUE(d.Open());
        // The host is declared after the drawing and so destroyed before it; this pointer does not
        // outlive the document.
        host.docs.push_back(&d.doc);
        ASSERT_TRUE(d.doc.ReadPage(2));
    }
};

TEST_F(FBRun, OverwritingTheCurrentPageShiftsTheReferencesOfLaterPages)
{
    KvFBListSettings settings;
    // Mode 0 writes the list over the given page, so the page count stays at 4.
    settings.mode = 0;
    settings.pageName = L"FB list";
    EXPECT_EQ(KvMakeFBReferenceList(d.doc, 2, settings), 1);
    // One list page over page 2: nothing moves, and references keep their pages.
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 4);
    CPageInfo info;
    const std::vector<std::string> texts = PageTexts(d.path, 2, &info);
    EXPECT_EQ(info.pageKind, 7);
    EXPECT_EQ(info.paperKind, 2);
    EXPECT_EQ(KvPlcNarrow(info.m_strPageName), "FB list");
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Function block Reference List");
    EXPECT_EQ(texts[1], "motor  (FB1)");
    EXPECT_EQ(texts[2], "103");
    EXPECT_EQ(texts[3], "304");
    // FB2 has no comment, so its heading is the bare name, without the parentheses used for FB1.
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "FB2") != texts.end());
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "430") != texts.end());
}

TEST_F(FBRun, InsertingAfterTheCurrentPageRaisesReferencesByTheInsertedPages)
{
    KvFBListSettings settings;
    // Mode 1 puts the list on a new page after the given one. The references must name the pages
    // as they are afterwards: 304 becomes 404 and 430 becomes 530.
    settings.mode = 1;
    settings.pageName = L"FB list";
    EXPECT_EQ(KvMakeFBReferenceList(d.doc, 2, settings), 1);
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 5);
    const std::vector<std::string> texts = PageTexts(d.path, 3);
    // Page 3 moved to 4, page 4 to 5; page 1 stays.
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "103") != texts.end());
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "404") != texts.end());
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "530") != texts.end());
    EXPECT_EQ(KvPlcNarrow(KvReadFilePage(d.path, 4, [](CEntity*) {}).m_strPageName), "three");
}

TEST_F(FBRun, APageTableThatIsFullLeavesEveryPageAsItWas)
{
    const std::string before = KvReadBytes(d.path);
    // The capacity changes in the open document's header and not in the file, so the bytes read
    // before still serve for the comparison.
    d.doc.m_ZbnHeader.pageCapacity = 5;  // room for 4 pages only
    KvFBListSettings settings;
    settings.mode = 1;
    // A failure gives -1, which keeps it apart from 0 for a drawing without blocks and from the
    // number of list pages on success.
    EXPECT_EQ(KvMakeFBReferenceList(d.doc, 2, settings), -1);
    EXPECT_EQ(KvReadBytes(d.path), before);
}

TEST_F(FBRun, NoBlockTellsAndWritesNothing)
{
    KvOpenDrawing empty{{KvTestPage{SoftPage(), {}}}};
    ASSERT_TRUE(empty.Open());
    const std::string before = KvReadBytes(empty.path);
    EXPECT_EQ(KvMakeFBReferenceList(empty.doc, 1, KvFBListSettings{}), 0);
    ASSERT_FALSE(user.MessageBoxes().empty());
    EXPECT_EQ(KvReadBytes(empty.path), before);
}

}  // namespace
