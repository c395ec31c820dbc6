// Batch alteration of symbol numbers: the pair table's checks (numbers
// keyed by value, so "012" finds symbol 12), the CSN settings file, and the
// change over a drawing's pages: pairs do not chain, only written pages are
// counted, and a page that cannot be written stops the run.

#include "exchange/BatchSymbolNumbers.h"
#include "exchange/CollectiveChangeSymbolNbDialog.h"
#include "exchange/tests/FailingWriteHost.h"
#include "files/tests/DrawingFixture.h"

#include "outside/entcore/Symbol.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>

namespace {

// The tests call the pair dialog's static functions with rows of text, then run
// KvChangeSymbolNumbers over scratch drawings and compare the pages left in the file. Symbols are
// built with nothing but a number and a fixed origin, since the change is judged by number alone.
// Every run gets its own KvSymbolNumberRun, whose total, written pages, failed page and log are
// checked against the numbers read back. A second run on the same drawing starts from what the
// first one stored.
CSymbol* NewSymbol(int number)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = static_cast<WORD>(number);
    symbol->m_ptOrigin = CDoublePoint(100, 100);
    return symbol;
}

// Reads the page from the file at path, not from the open document, so the result shows what a run
// has stored. Equal numbers are all kept, so a lost or doubled symbol changes the vector's length.
std::vector<int> FileSymbolNumbers(const CString& path, int page)
{
    std::vector<int> numbers;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e))
            numbers.push_back(s->m_nSymNo);
    });
    // The page may be written in another order than it was read.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

TEST(SymbolNumberPairs, NumbersInRangeKeyedByValueTheLaterRowWinning)
{
    using Map = std::map<int, int>;
    // The limits are tried from both sides: 1 and 9999 pass, while 0 and 10000 fail as old numbers
    // and 10000 fails as a new one.
    const struct {
        KvSymbolNumberPairs rows;
        BOOL ok;
        Map map;
    } cases[] = {
        {{{L"12", L"13"}, {L"5", L"6"}}, TRUE, Map{{12, 13}, {5, 6}}},
        {{{L"12", L"13"}, {L"12", L"14"}}, TRUE, Map{{12, 14}}},
        // An old number typed with a leading zero or blank finds no symbol;
        // the new number is the value of its text.
        {{{L"012", L"13"}, {L" 12", L"15"}, {L"7", L"+015"}}, TRUE, Map{{7, 15}}},
        {{{L"12", L"12"}}, TRUE, Map{{12, 12}}},
        {{{L"1", L"9999"}, {L"9999", L"1"}}, TRUE, Map{{1, 9999}, {9999, 1}}},
        {{}, FALSE, Map{}},
        {{{L"3", L"4"}, {L"0", L"5"}}, FALSE, Map{{3, 4}}},
        {{{L"10000", L"5"}}, FALSE, Map{}},
        {{{L"5", L"10000"}}, FALSE, Map{}},
        {{{L"a1", L"5"}}, FALSE, Map{}},
        {{{L"-3", L"5"}}, FALSE, Map{}},
        {{{L"99999999999999", L"5"}}, FALSE, Map{}},
    };
    // The map is compared for refused tables too. Rows {3,4} and {0,5} give FALSE but leave 3 to 4
    // in the map, so a caller must look at the result before using it. The row "012" is different:
    // it adds no entry, yet the table still passes.
    for (const auto& c : cases) {
        Map map;
        EXPECT_EQ(CCollectiveChangeSymbolNbDialog::BuildPairMap(c.rows, map), c.ok);
        EXPECT_EQ(map, c.map);
    }
}

TEST(SymbolNumberPairs, SettingsFileKeepsPairsAndSkipsLinesOfOtherFieldCounts)
{
    KvScratchFolder folder;
    const CString path = folder.File("pairs.CSN");
    const KvSymbolNumberPairs rows = {{L"12", L"13"}, {L"1,5", L"say \"2\""}, {L"", L"7"}};
    ASSERT_TRUE(CCollectiveChangeSymbolNbDialog::WriteSettingsFile(path, rows));
    // A field with a comma or a quote is put in quotes and its inner quotes are doubled; without
    // that "1,5" would come back as two fields. The writer does not check numbers, so an empty old
    // number is stored as nothing before the comma.
    EXPECT_EQ(KvReadBytes(path), "12,13\r\n\"1,5\",\"say \"\"2\"\"\"\r\n,7\r\n");
    KvSymbolNumberPairs read;
    ASSERT_TRUE(CCollectiveChangeSymbolNbDialog::ReadSettingsFile(path, read));
    EXPECT_EQ(read, rows);

    // The lines have three fields, one, two, none and two. Line ends are mixed and the last line
    // has none, yet 7,8 is still read.
    KvWriteBytes(path, "1,2,3\r\n4\r\n5,6\n\r\n\"7\",8");
    ASSERT_TRUE(CCollectiveChangeSymbolNbDialog::ReadSettingsFile(path, read));
    const KvSymbolNumberPairs kept = {{L"5", L"6"}, {L"7", L"8"}};
    // The vector still held the three rows from before, so equality also shows that reading
    // replaces the contents. The missing file below empties it as well.
    EXPECT_EQ(read, kept);
    EXPECT_FALSE(CCollectiveChangeSymbolNbDialog::ReadSettingsFile(folder.File("none.CSN"), read));
    EXPECT_TRUE(read.empty());
}

TEST(SymbolNumberChange, EachSymbolIsLookedUpOnceOnTheChosenPages)
{
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"P1"), {NewSymbol(1), NewSymbol(2), NewSymbol(7)}},
                     KvTestPage{KvPageRecord(L"P2"), {NewSymbol(1)}}});
    ASSERT_TRUE(d.Open());
    FailingWriteHost host;
    const std::map<int, int> pairs = {{1, 2}, {2, 3}};

    KvSymbolNumberRun one;
    // The page argument 2 limits the run to that page; the later call with 0 takes all pages.
    KvChangeSymbolNumbers(d.doc, pairs, 2, one);
    EXPECT_EQ(one.total, 1);
    EXPECT_EQ(one.written, std::vector<int>{2});
    EXPECT_EQ(FileSymbolNumbers(d.path, 1), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(FileSymbolNumbers(d.path, 2), std::vector<int>{2});
    EXPECT_EQ(one.log, L"----- Page.2 -----\nSymbol# 1 -> 2\nTotal.1\n");

    KvSymbolNumberRun all;
    KvChangeSymbolNumbers(d.doc, pairs, 0, all);
    // 1 becomes 2 and 2 becomes 3, not 1 into 3.
    EXPECT_EQ(FileSymbolNumbers(d.path, 1), (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(FileSymbolNumbers(d.path, 2), std::vector<int>{3});
    EXPECT_EQ(all.total, 3);
    EXPECT_NE(all.log.Find(L"Symbol# 1 -> 2\n"), -1);
    EXPECT_EQ(all.log.Find(L"----- Page.1 -----\n"), 0);
    EXPECT_NE(all.log.Find(L"Symbol# 2 -> 3\n"), -1);
    // Each page's Total line counts that page alone: 2 on page 1 and 1 on page 2, while all.total
    // is their sum, 3.
    EXPECT_NE(all.log.Find(L"Total.2\n----- Page.2 -----\nSymbol# 2 -> 3\nTotal.1\n"), -1);
}

TEST(SymbolNumberChange, APageThatCannotBeWrittenStopsTheRunAndOnlyWrittenPagesCount)
{
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"P1"), {NewSymbol(4)}}, KvTestPage{KvPageRecord(L"P2"), {NewSymbol(4)}},
                     KvTestPage{KvPageRecord(L"P3"), {NewSymbol(4)}}});
    ASSERT_TRUE(d.Open());
    FailingWriteHost host;
    host.path = d.path;
    host.failAtStep = 2;
    CScriptedUser user;
    KvSymbolNumberRun run;
    KvChangeSymbolNumbers(d.doc, {{4, 5}}, 0, run);
    ::chmod(std::string(CStringA(d.path)).c_str(), 0644);
    EXPECT_EQ(run.written, std::vector<int>{1});
    EXPECT_EQ(run.failedPage, 2);
    // All three pages hold a symbol 4, but the change on page 2 was not stored, so it does not
    // count.
    EXPECT_EQ(run.total, 1);
    EXPECT_EQ(FileSymbolNumbers(d.path, 1), std::vector<int>{5});
    EXPECT_EQ(FileSymbolNumbers(d.path, 2), std::vector<int>{4});
    EXPECT_EQ(FileSymbolNumbers(d.path, 3), std::vector<int>{4});
    EXPECT_EQ(run.log.Find(L"Page.3"), -1);
    EXPECT_FALSE(user.MessageBoxes().empty());
}
