// The design change list: records of the side file with their seal codes
// named, the contents in lines, the table's size on A4 and A3, and the
// pages a run writes into a drawing the test makes.

#include "files/tests/FrameFixture.h"
#include "formats/DesignChangeList.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "outside/seal/SealPerson.h"
#include "outside/seal/SgnFile.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives gtest a plain string that it can compare and print when a check fails.
std::string Narrow(const CString& s) { return CStringA(s).GetString(); }

// Codes are looked up in list order: S01 is there twice and the first name, Sato, wins over Later.
// A code that nobody holds leaves the name empty, but the date entered beside it is still carried
// over.
TEST(DesignChangeList, ARecordTakesTheNamesOfItsSealCodes)
{
    CSgnRecord record;
    record.SetType(CSgnRecord::kDesignChange);
    record.SetPage(7);
    record.SetChangeNumber(3);
    ASSERT_TRUE(record.SetCode(L"S01"));
    ASSERT_TRUE(record.SetDate(L"2026/12/01"));
    ASSERT_TRUE(record.SetDescription(L"Relay changed"));
    ASSERT_TRUE(record.SetSignerCode(0, L"S02"));
    ASSERT_TRUE(record.SetSignerCode(4, L"NOBODY"));
    ASSERT_TRUE(record.SetSignerDate(4, L"2026/12/02"));
    CObList people;
    people.AddTail(new CSealPerson(L"S01", L"Sato"));
    people.AddTail(new CSealPerson(L"S02", L"Ito"));
    people.AddTail(new CSealPerson(L"S01", L"Later"));
    CSignData data;
    KvFillSignData(record, people, data);
    EXPECT_EQ(data.m_nPage, 7);
    EXPECT_EQ(data.m_nChangeNumber, 3);
    EXPECT_EQ(Narrow(data.m_strChanger), "Sato");
    EXPECT_EQ(Narrow(data.m_strNames[0]), "Ito");
    EXPECT_EQ(Narrow(data.m_strNames[4]), "");
    EXPECT_EQ(Narrow(data.m_strDates[4]), "2026/12/02");
    EXPECT_EQ(Narrow(data.m_strContents), "Relay changed");
    // CObList holds bare pointers and deletes nothing, so the test frees the people itself.
    while (!people.IsEmpty())
        delete static_cast<CObject*>(people.RemoveHead());
}

// A double-byte character counts as two. In the last case the letter and fourteen such characters
// make 1 + 28 = 29 bytes; one more would make 31, so it moves to the second line and byte 30 stays
// unused. Line breaks in the input are dropped, and an empty text still counts as one line.
TEST(DesignChangeList, ContentsBreakIntoLinesOfThirtyBytesWithoutSplittingACharacter)
{
    struct Case {
        const wchar_t* text;
        int lines;
        const wchar_t* joined;
    };
    const Case cases[] = {
        {L"", 1, L""},
        {L"short\r\ntext", 1, L"shorttext"},
        {L"123456789012345678901234567890", 1, L"123456789012345678901234567890"},
        {L"1234567890123456789012345678901", 2, L"123456789012345678901234567890\n1"},
        // Fifteen double-byte characters fill a line; the next starts anew.
        {L"あいうえおかきくけこさしすせそた", 2, L"あいうえおかきくけこさしすせそ\nた"},
        {L"aあいうえおかきくけこさしすせそ", 2, L"aあいうえおかきくけこさしすせ\nそ"},
    };
    for (const Case& c : cases) {
        int lines = 0;
        EXPECT_EQ(KvSplitChangeContents(c.text, lines), CString(c.joined)) << Narrow(c.text);
        EXPECT_EQ(lines, c.lines);
    }
}

// The argument is the paper code. Codes 0 and 1 share the unit 16, codes 2 and 5 the unit 24, so a
// table made for the largest paper here is no bigger than one for A3.
TEST(DesignChangeList, TheTableUnitFollowsThePaper)
{
    const KvChangeTable a4(0), a4Landscape(1), a3(2), a1(5);
    EXPECT_EQ(a4.h, 16);
    EXPECT_EQ(a4.right, 2000);
    EXPECT_EQ(a4Landscape.h, 16);
    EXPECT_EQ(a3.h, 24);
    EXPECT_EQ(a3.top, 4000);
    EXPECT_EQ(a1.h, 24);
}

// The change numbers run from 1 to count, which lets a test see which records landed on which
// page. The content is short enough for one line, so each record takes a single row.
std::vector<CSignData> Records(int count)
{
    std::vector<CSignData> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        records[static_cast<size_t>(i)].m_nChangeNumber = i + 1;
        records[static_cast<size_t>(i)].m_nPage = 1;
        records[static_cast<size_t>(i)].m_strContents = L"change";
    }
    return records;
}

// The change numbers on a file page (right-aligned texts of the first column).
std::vector<std::string> ChangeNumbers(const CString& path, int page, CPageInfo* info = nullptr)
{
    std::vector<std::string> numbers;
    // The page is read back by path, so the checks see what reached the file and not what the
    // document holds in memory. Entities of other types come by as well, hence the type test
    // before the cast.
    const CPageInfo read = KvReadFilePage(path, page, [&](CEntity* e) {
        if (e->m_nType != ENTITY_TEXT)
            return;
        auto* t = static_cast<CText*>(e);
        if (t->m_nPosiH == 2 && t->m_ptOrigin.x < 170)
            numbers.push_back(Narrow(CString(t->m_Text)));
    });
    if (info != nullptr)
        *info = read;
    return numbers;
}

// A drawing of three pages named one, two and three. The paper codes 1 and 5 of the first two
// differ because the paper of the table pages depends on the page a run starts from.
struct DesignChangeRun : ::testing::Test {
    KvOpenDrawing d{Pages()};
    CTestFrameHost host;
    CScriptedUser user;
    static std::vector<KvTestPage> Pages()
    {
        CPageInfo landscape = KvPageRecord(L"one", 0);
        landscape.paperKind = 1;
        CPageInfo big = KvPageRecord(L"two", 0);
        big.paperKind = 5;
        return {KvTestPage{landscape, {}}, KvTestPage{big, {}}, KvTestPage{KvPageRecord(L"three", 0), {}}};
    }
    void SetUp() override
    {
        ASSERT_TRUE(d.Open());
        host.docs.push_back(&d.doc);
        // The runs below start from page 1 or page 2, so both are brought into memory first.
        ASSERT_TRUE(d.doc.ReadPage(1));
        ASSERT_TRUE(d.doc.ReadPage(2));
    }
};

// Of 127 records 126 fill the first new page and the last opens a second, so the run returns 2 and
// the page count goes from 3 to 5. Started from landscape code 1, the table pages get code 0. They
// are placed behind page 1, which moves the page named two to position 4.
TEST_F(DesignChangeRun, AnA4PageTakes126RowsAndTheNextRecordStartsAnotherPage)
{
    EXPECT_EQ(KvMakeDesignChangePages(d.doc, 1, 1, L"Changes", Records(127)), 2);
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 5);
    CPageInfo info;
    const std::vector<std::string> first = ChangeNumbers(d.path, 2, &info);
    ASSERT_EQ(first.size(), 126u);
    EXPECT_EQ(first.back(), "126");
    EXPECT_EQ(info.pageKind, 7);
    EXPECT_EQ(info.paperKind, 0);
    EXPECT_EQ(info.m_bFormatHidden, 1);
    EXPECT_EQ(Narrow(info.m_strPageName), "Changes");
    EXPECT_EQ(ChangeNumbers(d.path, 3), std::vector<std::string>{"127"});
    EXPECT_EQ(Narrow(KvReadFilePage(d.path, 4, [](CEntity*) {}).m_strPageName), "two");
}

// On paper code 2 a page holds 133 rows. Exactly 133 records still bring a second page without
// rows, so the run returns 2. With 0 as the position the new pages take places 2 and 3 and the
// page named three follows at once at 4.
TEST_F(DesignChangeRun, ExactlyOnePageOfRowsEndsWithAnEmptyPageAndA1GivesA3)
{
    EXPECT_EQ(KvMakeDesignChangePages(d.doc, 2, 0, L"Changes", Records(133)), 2);
    CPageInfo info;
    EXPECT_EQ(ChangeNumbers(d.path, 2, &info).size(), 133u);
    EXPECT_EQ(info.paperKind, 2);
    EXPECT_TRUE(ChangeNumbers(d.path, 3).empty());
    EXPECT_EQ(Narrow(KvReadFilePage(d.path, 4, [](CEntity*) {}).m_strPageName), "three");
}

// With 2 as the position the table goes behind the last page, even though the run starts from page
// 1: three pages become four and the new one is page 4.
TEST_F(DesignChangeRun, AppendingLeavesTheExistingPages)
{
    EXPECT_EQ(KvMakeDesignChangePages(d.doc, 1, 2, L"Changes", Records(2)), 1);
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 4);
    EXPECT_EQ(ChangeNumbers(d.path, 4), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Narrow(KvReadFilePage(d.path, 1, [](CEntity*) {}).m_strPageName), "one");
}

TEST_F(DesignChangeRun, AFullPageTableStopsBeforeAnythingIsWrittenOverTheNextPage)
{
    d.doc.m_ZbnHeader.pageCapacity = 4;  // three pages and no room
    // The bytes are compared as a whole, so the check for room has to come before the first write
    // to the file, not just before the first table page.
    const std::string before = KvReadBytes(d.path);
    EXPECT_EQ(KvMakeDesignChangePages(d.doc, 1, 1, L"Changes", Records(2)), 0);
    EXPECT_EQ(KvReadBytes(d.path), before);
}

}  // namespace
