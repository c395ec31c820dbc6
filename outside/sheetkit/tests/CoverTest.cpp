/*
 * Checks how index sheets are made from a format, a list of entities in which certain texts mark
 * the page-number and name fields. The tests follow the order the work needs: FmtDataCheck counts
 * the rows and fills the area array, FormatAttSort uses that array to put the fields in order,
 * CoverInfoMake appends one record per page, and PageDataSave writes one sheet from format and
 * records. Small helpers build formats and records with known positions and read a finished sheet
 * back as rows of number and name.
 */
#include "outside/sheetkit/Cover.h"

#include "SheetFixture.h"
#include "outside/entcore/Circle.h"
#include "outside/flatten/PageInfo.h"
#include "outside/sheetkit/CoverInfo.h"

#include <gtest/gtest.h>

using namespace sheet_fixture;

namespace {

// Owns the entities added to it, so a test can leave at a failed ASSERT without leaking them.
struct Format {
    CEntityList list;
    ~Format() { DeleteAll(list); }
    void Field(const wchar_t* code, double x, double y) { AddText(list, code, x, y); }
    // Adds an entity that is not text, which must not be counted as a field but must reach each
    // sheet.
    void Circle()
    {
        auto* c = new CCircle;
        list.AddTail(c);
    }
};

// Owns the records that CoverInfoMake appends.
struct Index {
    CObList list;
    ~Index() { DeleteAll(list); }
};

// A format of rows page number at x 300 and name at x 600, from y 2000
// down by 100; fields added bottom row first, names before numbers, so
// that the order has to be found.
void RowsFormat(Format& f, int rows, double x0 = 300.0)
{
    for (int r = rows - 1; r >= 0; --r)
        f.Field(CCover::kFieldName, x0 + 300, 2000 - 100.0 * r);
    f.Circle();
    for (int r = rows - 1; r >= 0; --r)
        f.Field(CCover::kFieldPage, x0, 2000 - 100.0 * r);
    // With the circle this makes two entities besides the fields, so a format of 3 rows holds 2 *
    // 3 + 2 = 8.
    AddText(f.list, L"Index", 100, 2500);
}

// Expects an empty index: the count that comes back in n is compared with the page number just
// added.
void Pages(CCover& cover, Index& index, int count)
{
    for (int p = 1; p <= count; ++p) {
        CPageInfo info;
        info.m_strPageName.Format(L"Name %d", p);
        int n = 0;
        ASSERT_EQ(cover.CoverInfoMake(&info, &index.list, p, nullptr, n), 1);
        EXPECT_EQ(n, p);
    }
}

// The page-number texts of a sheet, top to bottom, and the name beside each.
std::vector<std::pair<std::wstring, std::wstring>> Rows(const CEntityList& sheet)
{
    std::vector<std::pair<double, std::wstring>> numbers, names;
    for (POSITION pos = sheet.GetHeadPosition(); pos;) {
        const auto* e = sheet.GetNext(pos);
        if (e->m_nType != ENTITY_TEXT)
            continue;
        const auto* t = static_cast<const CText*>(e);
        // The exact comparison works because RowsFormat puts its fields at exactly 300 and 600. y
        // is stored negated, so an ascending sort gives top to bottom: -2000 comes before -1900.
        if (t->m_ptOrigin.x == 300)
            numbers.emplace_back(-t->m_ptOrigin.y, t->m_Text.GetString());
        else if (t->m_ptOrigin.x == 600)
            names.emplace_back(-t->m_ptOrigin.y, t->m_Text.GetString());
    }
    std::sort(numbers.begin(), numbers.end());
    std::sort(names.begin(), names.end());
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    // Numbers and names are paired by their rank from the top, not by their y. A missing name
    // shows as "?" and so fails the comparison.
    for (size_t i = 0; i < numbers.size(); ++i)
        rows.emplace_back(numbers[i].second, i < names.size() ? names[i].second : L"?");
    return rows;
}

}  // namespace

// A field is a text that consists of the code alone: blanks around it are allowed, as in " *IXN ",
// but other words are not. In these cases area holds the row count twice, then 0, then the number
// of columns, so two columns of four give 8, 8, 0, 2.
TEST(Cover, FormatCheckCountsTheIndexRowsOfAFormat)
{
    struct Case {
        const char* name;
        void (*build)(Format&);
        int rows;
        int area[4];
    } cases[] = {
        {"no index fields", [](Format& f) { AddText(f.list, L"*DN", 0, 0); f.Circle(); }, 0, {0, 0, 0, 0}},
        {"three rows", [](Format& f) { RowsFormat(f, 3); }, 3, {3, 3, 0, 1}},
        {"two columns of four", [](Format& f) { RowsFormat(f, 4); RowsFormat(f, 4, 2000); }, 8, {8, 8, 0, 2}},
        {"names only", [](Format& f) { f.Field(CCover::kFieldName, 0, 0); f.Field(L" *IXN ", 0, 100); }, 2,
         {2, 2, 0, 1}},
        {"a field inside other text is no field", [](Format& f) { AddText(f.list, L"No. *IXP", 0, 0); }, 0,
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Format f;
        c.build(f);
        CCover cover(nullptr, nullptr, L"Cover", 0, 1);
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int first = -1;
        int area[4] = {};
        EXPECT_EQ(cover.FmtDataCheck(&f.list, first, area), c.rows);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(std::vector<int>(area, area + 4), std::vector<int>(c.area, c.area + 4));
    }
}

// A name passed to CoverInfoMake wins over the one in the page's record, which is used when the
// argument is null. n returns the number of records in the list.
TEST(Cover, IndexRecordsHoldPageNumbersAndNames)
{
    CCover cover(nullptr, nullptr, L"Cover", 0, 3);
    Index index;
    CPageInfo info;
    info.m_strPageName = L"Own name";
    info.m_strDeviceCode = L"B";
    int n = -1;
    EXPECT_EQ(cover.CoverInfoMake(&info, &index.list, 4, nullptr, n), 1);
    EXPECT_EQ(cover.CoverInfoMake(&info, &index.list, 5, L"Given name", n), 1);
    EXPECT_EQ(n, 2);
    // Out of range: nothing appended.
    EXPECT_EQ(cover.CoverInfoMake(&info, &index.list, 0, nullptr, n), 0);
    EXPECT_EQ(cover.CoverInfoMake(&info, &index.list, 70000, nullptr, n), 0);
    EXPECT_EQ(cover.CoverInfoMake(&info, nullptr, 1, nullptr, n), 0);
    // Still two: the calls with page 0, page 70000 and no list each returned 0 and added nothing.
    ASSERT_EQ(index.list.GetCount(), 2);
    auto* first = dynamic_cast<CCoverInfo*>(index.list.GetHead());
    auto* second = dynamic_cast<CCoverInfo*>(index.list.GetTail());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_nPage, 4);
    EXPECT_EQ(first->m_nEndPage, 4);
    EXPECT_EQ(first->m_strPageName, L"Own name");
    EXPECT_EQ(first->m_strDeviceCode, L"B");
    EXPECT_EQ(second->m_strPageName, L"Given name");
    // A record whose end page was moved on lists the run.
    second->m_nEndPage = 7;
    EXPECT_EQ(second->PageText(), L"5-7");
    EXPECT_EQ(first->PageText(), L"4");
}

// Seven pages on a format of three rows fill sheets of 3, 3 and 1; a fourth sheet gets no rows but
// still the format's other entities.
TEST(Cover, SheetsListThePagesInRowOrderAndCopyTheFormat)
{
    Format f;
    RowsFormat(f, 3);
    CCover cover(nullptr, nullptr, L"Cover", 0, 1);
    Index index;
    Pages(cover, index, 7);
    int first = 0;
    int area[4] = {};
    ASSERT_EQ(cover.FmtDataCheck(&f.list, first, area), 3);
    // Six is the three page-number fields plus the three name fields.
    EXPECT_EQ(cover.FormatAttSort(&f.list, area), 6);
    // The page-number fields now stand top to bottom in the list.
    std::vector<double> ys;
    for (POSITION pos = f.list.GetHeadPosition(); pos;) {
        const CEntity* e = f.list.GetNext(pos);
        if (CCover::FieldOf(e) == CCover::kFieldPage)
            ys.push_back(static_cast<const CText*>(e)->m_ptOrigin.y);
    }
    EXPECT_EQ(ys, (std::vector<double>{2000, 1900, 1800}));
    // Counts that disagree with the format, here 2 in place of 3, are refused with -1.
    int wrong[4] = {2, 3, 0, 1};
    EXPECT_EQ(cover.FormatAttSort(&f.list, wrong), -1);

    struct Case {
        int sheet;
        std::vector<std::pair<std::wstring, std::wstring>> rows;
    } cases[] = {
        {1, {{L"1", L"Name 1"}, {L"2", L"Name 2"}, {L"3", L"Name 3"}}},
        {2, {{L"4", L"Name 4"}, {L"5", L"Name 5"}, {L"6", L"Name 6"}}},
        {3, {{L"7", L"Name 7"}}},   // the rows without a page are left empty
        {4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        CEntityList sheet;
        const int filled = cover.PageDataSave(&f.list, &sheet, &index.list, 0, 0, L"F", c.sheet);
        EXPECT_EQ(filled, static_cast<int>(c.rows.size()));
        EXPECT_EQ(Rows(sheet), c.rows);
        // Every other entity of the format is on the sheet, as a copy.
        const auto texts = TextsOf(sheet);
        EXPECT_TRUE(Holds(texts, L"Index"));
        EXPECT_FALSE(Holds(texts, CCover::kFieldPage));
        // The circle and the "Index" text, plus a number and a name for each filled row: sheet 3
        // holds 2 + 2 * 1 = 4. Fields without a page are not copied.
        EXPECT_EQ(sheet.GetCount(), 2 + 2 * static_cast<int>(c.rows.size()));
        DeleteAll(sheet);
    }
    // The format itself is unchanged by the sheets.
    EXPECT_EQ(f.list.GetCount(), 8);
}

// The first format has 2 rows and the next has 3, so six pages split into 1-2, 3-5 and 6. Sheet 3
// must skip 2 + 3 = 5 records, not the 2 * 3 = 6 that its own row count would suggest.
// PageDataSave is not passed the first format's count, and one cover makes the sheets in order.
TEST(Cover, ContinuationFormatTakesTheRecordsAfterTheFirstSheet)
{
    Format firstFormat, next;
    RowsFormat(firstFormat, 2);
    RowsFormat(next, 3);
    CCover cover(nullptr, nullptr, L"Cover", 0, 1);
    Index index;
    Pages(cover, index, 6);
    int k = 0;
    int a1[4] = {}, a2[4] = {};
    ASSERT_EQ(cover.FmtDataCheck(&firstFormat.list, k, a1), 2);
    ASSERT_EQ(cover.FmtDataCheck(&next.list, k, a2), 3);
    // The continuation format is not sorted: its rows are found all the same.
    cover.FormatAttSort(&firstFormat.list, a1);
    CEntityList sheet;
    cover.PageDataSave(&firstFormat.list, &sheet, &index.list, 0, 0, L"F", 1);
    EXPECT_EQ(Rows(sheet), (std::vector<std::pair<std::wstring, std::wstring>>{{L"1", L"Name 1"}, {L"2", L"Name 2"}}));
    // The same list takes the next sheet, so it has to be emptied or Rows would find the old rows
    // as well.
    DeleteAll(sheet);
    cover.PageDataSave(&next.list, &sheet, &index.list, 0, 0, L"G", 2);
    EXPECT_EQ(Rows(sheet), (std::vector<std::pair<std::wstring, std::wstring>>{
                               {L"3", L"Name 3"}, {L"4", L"Name 4"}, {L"5", L"Name 5"}}));
    DeleteAll(sheet);
    cover.PageDataSave(&next.list, &sheet, &index.list, 0, 0, L"G", 3);
    EXPECT_EQ(Rows(sheet), (std::vector<std::pair<std::wstring, std::wstring>>{{L"6", L"Name 6"}}));
    DeleteAll(sheet);
}

// The cover's fourth constructor argument switches the cut. With 1, both the carriage return and
// the line feed go from the name on the sheet, while the index record stays as it was.
TEST(Cover, LineFeedCutRemovesTheLineFeedsOfTheNamesOnly)
{
    for (int lfCut : {0, 1}) {
        SCOPED_TRACE(lfCut);
        Format f;
        RowsFormat(f, 1);
        CCover cover(nullptr, nullptr, L"Cover", lfCut, 1);
        Index index;
        CPageInfo info;
        int n = 0;
        cover.CoverInfoMake(&info, &index.list, 2, L"Main\r\ncircuit", n);
        int k = 0, area[4] = {};
        cover.FmtDataCheck(&f.list, k, area);
        cover.FormatAttSort(&f.list, area);
        CEntityList sheet;
        cover.PageDataSave(&f.list, &sheet, &index.list, 0, 0, L"F", 1);
        const auto rows = Rows(sheet);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].second, lfCut ? L"Maincircuit" : L"Main\r\ncircuit");
        // The record keeps its name as given.
        EXPECT_EQ(static_cast<CCoverInfo*>(index.list.GetHead())->m_strPageName, L"Main\r\ncircuit");
        DeleteAll(sheet);
    }
}

TEST(Cover, MissingListsAreRefused)
{
    CCover cover(nullptr, nullptr, nullptr, 0, 1);
    // Nonzero start values show that the outputs are reset even when there is no format to check.
    int k = 5, area[4] = {9, 9, 9, 9};
    EXPECT_EQ(cover.FmtDataCheck(nullptr, k, area), 0);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(area[0], 0);
    EXPECT_EQ(cover.FormatAttSort(nullptr, area), -1);
    CEntityList list;
    // A missing format and a missing target sheet both give -1, which differs from the 0 of a
    // sheet without rows.
    EXPECT_EQ(cover.PageDataSave(nullptr, &list, nullptr, 0, 0, L"", 1), -1);
    EXPECT_EQ(cover.PageDataSave(&list, nullptr, nullptr, 0, 0, L"", 1), -1);
}
