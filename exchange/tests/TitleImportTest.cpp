// Indexed title pages: the number of cover pages, the shift of the index
// records' page numbers, and runs over a drawing: before the first page,
// over a page with two sheets, a format that cannot be had (nothing
// changes) and runs that stop half way (what was written stays).

#include "exchange/TitleImport.h"

#include "common/AppShell.h"
#include "files/FrameFileHost.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/sheetkit/CoverInfo.h"
#include "platform/core/ObList.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>

#include <gtest/gtest.h>

TEST(TitleImport, CoverPageCountWithAndWithoutASecondFormat)
{
    const struct {
        int entries, rows1, firstRows, rows2;
        bool second;
        int pages;
    } cases[] = {
        {5, 10, 0, 0, false, 1},   // all on one sheet
        {10, 10, 0, 0, false, 1},
        {11, 10, 0, 0, false, 2},
        {25, 10, 0, 0, false, 3},
        {12, 6, 2, 0, false, 3},   // (12 - 2) / 4 leaves 2 over
        {10, 6, 2, 0, false, 2},
        {5, 2, 2, 0, false, 1},    // no row takes a record
        {0, 10, 0, 0, false, 1},
        {5, 10, 0, 20, true, 1},   // the first sheet holds them all
        {30, 10, 0, 20, true, 2},
        {35, 10, 0, 20, true, 3},
        {50, 10, 0, 20, true, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvCoverPageCount(c.entries, c.rows1, c.firstRows, c.rows2, c.second), c.pages)
            << c.entries << " " << c.rows1 << " " << c.firstRows << " " << c.rows2 << " " << c.second;
}

TEST(TitleImport, IndexNumbersShiftByPlacement)
{
    auto run = [](bool overwrite, int shift, int current) {
        CObList records;
        for (WORD page : {1, 2, 3, 4, 5}) {
            auto* record = new CCoverInfo;
            record->m_nPage = page;
            record->m_nEndPage = page;
            records.AddTail(record);
        }
        KvShiftIndexPageNumbers(records, shift, current, overwrite);
        std::vector<std::pair<int, int>> numbers;
        while (!records.IsEmpty()) {
            auto* record = static_cast<CCoverInfo*>(records.RemoveHead());
            numbers.emplace_back(record->m_nPage, record->m_nEndPage);
            delete record;
        }
        return numbers;
    };
    using Numbers = std::vector<std::pair<int, int>>;
    // Before the first page: every page moves.
    EXPECT_EQ(run(false, 1, 3), (Numbers{{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    // Over page 3 with two cover pages: 3 keeps its number and ends one later.
    EXPECT_EQ(run(true, 1, 3), (Numbers{{1, 1}, {2, 2}, {3, 4}, {5, 5}, {6, 6}}));
}

TEST(TitleImport, AFormatThatCannotBeHadChangesNothing)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {}}, {KvPageRecord(L"two"), {}}});
    ASSERT_TRUE(d.Open());
    const std::string before = KvReadBytes(d.path);
    CScriptedUser user;
    KvCoverRequest request;
    request.format = L"NO_SUCH_FORMAT";
    request.pageName = L"Cover";
    EXPECT_EQ(KvImportCoverPages(d.doc, request, nullptr), KvCoverOutcome::Declined);
    EXPECT_EQ(user.LastMessageBoxText(), L"The format NO_SUCH_FORMAT cannot be read. No page was made.");
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 2);
    EXPECT_EQ(KvReadBytes(d.path), before);
}

namespace {

// The program's side of a run: the drawing open for page inserts, and a
// format cache that holds "IDX" with rows of page-number and name fields.
struct CoverHosts : CFrameFileHost, CAppShell {
    CLentraxDoc* doc = nullptr;
    CObList format;
    // "DEEP": the same fields and a symbol nested deeper than a drawing
    // file holds, so a page made from it cannot be written.
    CObList deep;
    explicit CoverHosts(CLentraxDoc& d, int rows) : doc(&d)
    {
        for (CObList* list : {&format, &deep})
            for (int row = 0; row < rows; ++row) {
                for (const wchar_t* field : {L"*IXP", L"*IXN"}) {
                    auto* text = new CText;
                    text->SetText(field);
                    text->SetPoint(CDoublePoint(field[3] == L'P' ? 100 : 300, 2000 - 100 * row));
                    list->AddTail(text);
                }
            }
        auto* outer = new CSymbol;
        CSymbol* inner = outer;
        for (int level = 0; level < 40; ++level) {
            inner->m_pOwnList = new CEntityList;
            auto* next = new CSymbol;
            inner->m_pOwnList->AddTail(next);
            inner = next;
        }
        deep.AddTail(outer);
        SetFrameFileHost(this);
        KvSetAppShell(this);
    }
    ~CoverHosts() override
    {
        KvSetAppShell(nullptr);
        SetFrameFileHost(nullptr);
        for (CObList* list : {&format, &deep})
            while (!list->IsEmpty())
                delete static_cast<CEntity*>(list->RemoveHead());
    }
    void GetOpenDocuments(std::vector<CLentraxDoc*>& docs) override { docs.assign(1, doc); }
    bool FindCachedFormat(const CString& name, KvCachedFormat& entry) override
    {
        if (name == L"IDX")
            entry.entities = &format;
        else if (name == L"DEEP")
            entry.entities = &deep;
        else
            return false;
        return true;
    }
};

std::vector<CString> PageNames(const CString& path, int pages)
{
    std::vector<CString> names;
    for (int page = 1; page <= pages; ++page)
        names.push_back(KvReadFilePage(path, page, [](CEntity*) {}).m_strPageName);
    return names;
}

// The index texts written on a cover page, in list order.
std::vector<CString> CoverTexts(const CString& path, int page)
{
    std::vector<CString> texts;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* t = dynamic_cast<CText*>(e))
            texts.push_back(t->m_Text);
    });
    return texts;
}

}  // namespace

TEST(TitleImport, InsertBeforeTheFirstPageListsTheOldPagesMovedUp)
{
    KvOpenDrawing d({{KvPageRecord(L"A"), {}}, {KvPageRecord(L"B"), {}}, {KvPageRecord(L"C"), {}},
                     {KvPageRecord(L"D"), {}}, {KvPageRecord(L"E"), {}}});
    ASSERT_TRUE(d.Open());
    CoverHosts hosts(d.doc, 10);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    KvCoverRequest request;
    request.format = L"IDX";
    request.pageName = L"Cover";
    request.paperKind = 3;
    EXPECT_EQ(KvImportCoverPages(d.doc, request, nullptr), KvCoverOutcome::Written);
    EXPECT_EQ(user.MessageBoxes().front().text, L"It will be inserted before a top page. Is it all right?");
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 6);
    EXPECT_EQ(PageNames(d.path, 6), (std::vector<CString>{L"Cover", L"A", L"B", L"C", L"D", L"E"}));
    const CPageInfo cover = KvReadFilePage(d.path, 1, [](CEntity*) {});
    EXPECT_EQ(cover.pageKind, 7);
    EXPECT_EQ(cover.paperKind, 3);
    const std::vector<CString> texts = CoverTexts(d.path, 1);
    for (const wchar_t* listed : {L"2", L"6", L"A", L"E"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), CString(listed)), texts.end()) << CStringA(listed).GetString();
}

TEST(TitleImport, OverwriteOnPageThreeWithTwoCoverPages)
{
    KvOpenDrawing d({{KvPageRecord(L"A"), {}}, {KvPageRecord(L"B"), {}}, {KvPageRecord(L"C"), {}},
                     {KvPageRecord(L"D"), {}}, {KvPageRecord(L"E"), {}}});
    ASSERT_TRUE(d.Open());
    CoverHosts hosts(d.doc, 3);  // five records, three rows a sheet: two sheets
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    KvCoverRequest request;
    request.overwrite = true;
    request.currentPage = 3;
    request.format = L"IDX";
    request.pageName = L"Cover";
    EXPECT_EQ(KvImportCoverPages(d.doc, request, nullptr), KvCoverOutcome::Written);
    EXPECT_EQ(user.MessageBoxes().front().text,
              L"All subsequent pages will be shifted because 2 page is needed for developing. Is it all right?");
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 6);
    EXPECT_EQ(PageNames(d.path, 6), (std::vector<CString>{L"A", L"B", L"Cover", L"Cover", L"D", L"E"}));
    // Sheet 2 lists the pages that moved up: D on 5, E on 6.
    const std::vector<CString> second = CoverTexts(d.path, 4);
    for (const wchar_t* listed : {L"5", L"6", L"D", L"E"})
        EXPECT_NE(std::find(second.begin(), second.end(), CString(listed)), second.end()) << CStringA(listed).GetString();
}

// A run that stops half way keeps the cover pages it wrote; a page it
// inserted and could not fill leaves again, and the user is told.
TEST(TitleImport, ARunThatStopsKeepsTheCoverPagesWrittenSoFar)
{
    struct Case {
        const char* name;
        bool overwrite;
        int capacity;          // of the page table; 0: as made
        const wchar_t* second; // the second format
        std::vector<CString> pages;
    };
    const Case cases[] = {
        // Room for one more page only: the second insert is refused.
        {"insert refused", false, 5, L"", {L"Cover", L"A", L"B", L"C"}},
        // The first sheet is written, the second cannot be.
        {"write failed before the first page", false, 0, L"DEEP", {L"Cover", L"A", L"B", L"C"}},
        {"write failed over page 2", true, 0, L"DEEP", {L"A", L"Cover", L"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvOpenDrawing d({{KvPageRecord(L"A"), {}}, {KvPageRecord(L"B"), {}}, {KvPageRecord(L"C"), {}}});
        ASSERT_TRUE(d.Open());
        CoverHosts hosts(d.doc, 1);  // one row a sheet: three cover pages
        if (c.capacity > 0)
            d.doc.m_ZbnHeader.pageCapacity = static_cast<decltype(d.doc.m_ZbnHeader.pageCapacity)>(c.capacity);
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDYES);
        KvCoverRequest request;
        request.overwrite = c.overwrite;
        request.currentPage = 2;
        request.format = L"IDX";
        request.secondFormat = c.second;
        request.pageName = L"Cover";
        EXPECT_EQ(KvImportCoverPages(d.doc, request, nullptr), KvCoverOutcome::Failed);
        EXPECT_EQ(user.LastMessageBoxText(), L"The writing to a file failed.");
        const int count = static_cast<int>(c.pages.size());
        EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, count);
        EXPECT_EQ(PageNames(d.path, count), c.pages);
        CDLL_Rawfile raw;
        CPageInfo none;
        EXPECT_FALSE(raw.GetPageInfo(d.doc.m_File, static_cast<short>(count + 1), none));
        // What was written lists the drawing's pages.
        const std::vector<CString> first = CoverTexts(d.path, c.overwrite ? 2 : 1);
        EXPECT_NE(std::find(first.begin(), first.end(), CString(L"A")), first.end());
    }
}
