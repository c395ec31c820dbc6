/*
 * Checks how title block keywords such as *SDA or *CN3 turn into signature and design change texts
 * or into drawn seal symbols. Tests write a d.sgn side file next to the drawing d.PDW in a scratch
 * folder, expand keywords through a fake page, and compare the text, the handled flag and the
 * recorded draws. One SignKeywordState lives through all expansions of a fixture, so a test that
 * changes the side file by hand after records were loaded empties lastPath first. The renumbering
 * tests look at both places a page number is kept: the file on disk and the records in that state.
 */
#include "symbols/SignKeyword.h"

#include "platform/testing/ScratchFolder.h"
#include "symbols/tests/LibraryMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace symbols_test;

namespace {

// Binary mode keeps line-end bytes as they are, so sizes and offsets in the returned string match
// the file.
std::string KvReadBytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream truncates the file and closes at the end of the statement, so the bytes are
// on disk before the next call reads them.
void KvWriteBytesTo(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Stands in for the drawing page: tests set its fields to choose the answers and read back the
// draws it recorded. CountChangeMarks returns ten times the change number, so the text also tells
// which change was asked about.
struct FakeSignPage : CSignKeywordPage {
    CString path;
    int page = 1;
    CString library = L"Seals";
    int rows = 3;
    int highest = 0;
    std::vector<std::pair<int, CString>> drawn;  // number, date
    CString DrawingPath() override { return path; }
    int PageNumber() override { return page; }
    CString SignLibraryName() override { return library; }
    int DesignChangeRows() override { return rows; }
    int HighestChangeNumber() override { return highest; }
    void SetHighestChangeNumber(int n) override { highest = n; }
    int CountChangeMarks(int changeNumber) override { return changeNumber * 10; }
    void DrawSignSymbol(const CString&, int number, const CString& date) override { drawn.emplace_back(number, date); }
};

// Fills signer index 1 alone, with SATO and 26/02/02. The signer letter B in a keyword reads that
// index, which is why *DB3 and *NB3 are the ones used for signers.
CSgnRecord Change(int page, int number, const wchar_t* mark, const wchar_t* date, const wchar_t* text)
{
    CSgnRecord r;
    r.SetType(CSgnRecord::kDesignChange);
    r.SetPage(page);
    r.SetChangeNumber(number);
    r.SetCode(mark);
    r.SetDate(date);
    r.SetDescription(text);
    r.SetSignerCode(1, L"SATO");
    r.SetSignerDate(1, L"26/02/02");
    return r;
}

// Slot 0 answers to the letter A and slot 1 to B, as in *SDA and *SDB.
CSgnRecord Signature(int page, int slot, const wchar_t* code, const wchar_t* date)
{
    CSgnRecord r;
    r.SetType(CSgnRecord::kSignature);
    r.SetPage(page);
    r.SetSlot(slot);
    r.SetCode(code);
    r.SetDate(date);
    return r;
}

// Holds the library, the fake page and the state that outlasts a single expansion. The symbol
// numbers 1 TANAKA, 2 MARK and 3 SATO are what the tests expect in the recorded draws.
struct SignFixture {
    KvScratchFolder dir;
    FakeSignPage page;
    SignKeywordState state;
    CString folder;
    SignFixture()
    {
        folder = CString(dir.path.c_str());
        page.path = dir.File("d.PDW");
        const CString lib = folder + L"\\Seals.SSW";
        MakeLibrary(LibraryTag::Ssw, lib);
        WriteSignSymbol(lib, 1, L"TANAKA", 0);
        WriteSignSymbol(lib, 2, L"MARK", 1);
        WriteSignSymbol(lib, 3, L"SATO", 1);
    }
    // A failed ASSERT in this helper returns from the helper alone; the test that called it runs
    // on.
    void Write(const std::vector<CSgnRecord>& records)
    {
        CSgnFile f;
        f.m_records = records;
        ASSERT_TRUE(f.Write(dir.File("d.sgn")));
    }
    CString Expand(const wchar_t* text, int* handled = nullptr)
    {
        // A new expander is built per call, so whatever is remembered between calls is in state,
        // not in the expander.
        CSignKeyword k(page, folder, state);
        // The junk text shows that the output is cleared even when the text is no sign keyword, as
        // PLAIN proves below.
        CString out = L"junk";
        const int r = k.Expand(text, out);
        if (handled)
            *handled = r;
        return out;
    }
};

} // namespace

TEST(SignKeyword, KeywordGrammar)
{
    // The pairs probe the edges of the grammar: *CS takes 1 to 255, *CD one or two digits but not
    // 0, and the signer letter ends at E. Lower case is refused.
    const std::vector<std::pair<const wchar_t*, bool>> cases = {
        {L"*SNA", true}, {L"*SDE", true}, {L"*SNF", false}, {L"*SN", false}, {L"*CS1", true}, {L"*CS255", true},
        {L"*CS0", false}, {L"*CS256", false}, {L"*CD", false}, {L"*CD1", true}, {L"*CD12", true},
        {L"*CD0", false}, {L"*CD123", false}, {L"*DC1", false}, {L"*DC2", false}, {L"*DC3", false},
        {L"*DCC", false}, {L"*DDS", false}, {L"*DC4", true}, {L"*DD4", true}, {L"*CN2", true}, {L"*CR1", true},
        {L"*CC1", true}, {L"*NA1", true}, {L"*NE9", true}, {L"*NF1", false}, {L"*cn1", false}, {L"*XX1", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsSignKeyword(text), expected) << CStringA(text).GetString();
}

TEST(SignKeyword, SignaturesOfThePageAndTheirDates)
{
    SignFixture f;
    // Sits in slot 1 of the page under test, so *SDB would show "old" if deleted records were not
    // skipped.
    CSgnRecord deleted = Signature(1, 1, L"SATO", L"old");
    deleted.MarkDeleted();
    f.Write({Signature(1, 0, L"TANAKA", L"26/01/05"), deleted, Signature(2, 1, L"SATO", L"26/01/09")});
    int handled = 0;
    EXPECT_EQ(f.Expand(L"*SDA", &handled), L"26/01/05");
    EXPECT_EQ(handled, 1);
    // A name keyword leaves no text: it draws the signer's symbol instead, here number 1 for
    // TANAKA, with the date of the signature.
    EXPECT_EQ(f.Expand(L"*SNA"), L"");
    ASSERT_EQ(f.page.drawn.size(), 1u);
    EXPECT_EQ(f.page.drawn[0], std::make_pair(1, CString(L"26/01/05")));
    // The deleted record and another page's signature are not seen.
    EXPECT_EQ(f.Expand(L"*SDB"), L"");
    EXPECT_EQ(f.Expand(L"PLAIN", &handled), L"");
    EXPECT_EQ(handled, 0);

    // No side file: keywords show nothing.
    std::filesystem::remove(f.dir.Native("d.sgn"));
    // Without this the state would still name the drawing as loaded, and the records in memory
    // could answer for the removed file.
    f.state.lastPath.Empty();
    EXPECT_EQ(f.Expand(L"*SDA", &handled), L"");
    EXPECT_EQ(handled, 1);
}

TEST(SignKeyword, DesignChangeRowsFillFromTheBottom)
{
    SignFixture f;
    CString unicode = L"変更 ü";
    // Page 1 gets two changes and page 2 one. With three rows the two belong in rows 2 and 3, and
    // change 7 must not appear.
    f.Write({Change(1, 1, L"MARK", L"26/01/01", L"first"), Change(1, 2, L"MARK", L"26/01/02", unicode),
             Change(2, 7, L"MARK", L"26/01/07", L"other page")});
    f.page.rows = 3;
    EXPECT_EQ(f.Expand(L"*CN3"), L"2");
    EXPECT_EQ(f.Expand(L"*CN2"), L"1");
    EXPECT_EQ(f.Expand(L"*CN1"), L"");
    EXPECT_EQ(f.Expand(L"*CD2"), L"26/01/01");
    EXPECT_EQ(f.Expand(L"*CR3"), unicode);
    // The newest change on the page is number 2, and the fake page counts 2 * 10 = 20 marks for
    // it.
    EXPECT_EQ(f.Expand(L"*CC3"), L"20");
    EXPECT_EQ(f.Expand(L"*DB3"), L"26/02/02");
    f.page.drawn.clear();
    f.Expand(L"*CS3");
    f.Expand(L"*NB3");
    ASSERT_EQ(f.page.drawn.size(), 2u);
    // The change mark is drawn with an empty date, while the signer's symbol below carries the
    // signer's own date.
    EXPECT_EQ(f.page.drawn[0], std::make_pair(2, CString()));
    EXPECT_EQ(f.page.drawn[1], std::make_pair(3, CString(L"26/02/02")));

    // No table rows: empty.
    f.page.rows = 0;
    int handled = 0;
    EXPECT_EQ(f.Expand(L"*CN1", &handled), L"");
    EXPECT_EQ(handled, 1);

    // More changes than rows: the newest fill the table.
    f.page.rows = 1;
    // Two changes compete for one row, so change 1 is the one left out.
    EXPECT_EQ(f.Expand(L"*CN1"), L"2");
}

TEST(SignKeyword, PageNumbersFollowInsertedAndMovedPages)
{
    SignFixture f;
    CSgnRecord gone = Signature(5, 0, L"X", L"d");
    gone.MarkDeleted();
    f.Write({Signature(2, 0, L"A", L"d"), Signature(3, 0, L"B", L"d"), gone});
    CSignKeyword k(f.page, f.folder, f.state);
    // The count of 3 includes the deleted record. Loading here also fills f.state, which the
    // checks on memory below depend on.
    ASSERT_EQ(k.LoadSignRecords(f.dir.File("d.sgn")), 3);

    // Moves pages from 3 upward by 2: page 2 stays, 3 becomes 5 and the deleted record's 5 becomes
    // 7 in the file.
    EXPECT_EQ(ShiftSignPageNumbers(f.page.path, 3, 2, f.state), 0);
    CSgnFile file;
    ASSERT_EQ(file.Read(f.dir.File("d.sgn")), CSgnFile::kRead);
    EXPECT_EQ(file.m_records[0].Page(), 2);
    EXPECT_EQ(file.m_records[1].Page(), 5);
    EXPECT_EQ(file.m_records[2].Page(), 7);  // deleted ones too
    EXPECT_EQ(f.state.records[1].Page(), 5);
    EXPECT_EQ(f.state.records[2].Page(), 5);  // not in memory

    ReplaceSignPageNumber(f.page.path, 2, 9, f.state);
    ASSERT_EQ(file.Read(f.dir.File("d.sgn")), CSgnFile::kRead);
    EXPECT_EQ(file.m_records[0].Page(), 9);
    EXPECT_EQ(f.state.records[0].Page(), 9);

    // Without a side file nothing happens.
    EXPECT_EQ(ShiftSignPageNumbers(f.dir.File("none.PDW"), 1, 1, f.state), 0);
    // A shift from page 1 by 1 would have made this 10, so the 9 shows that records in memory are
    // left alone as well.
    EXPECT_EQ(f.state.records[0].Page(), 9);
}

// A side file cut short inside its last record keeps its whole records for
// the title block; renumbering leaves the header and the cut tail as they
// were. The seal writers still refuse such a file (their own tests).
TEST(SignKeyword, AFileEndingInAPartialRecordKeepsItsWholeRecords)
{
    SignFixture f;
    f.Write({Signature(1, 0, L"TANAKA", L"26/01/05"), Change(1, 4, L"MARK", L"26/03/04", L"fourth")});
    const std::string path = f.dir.Native("d.sgn");
    std::string bytes = KvReadBytesOf(path);
    const std::string tail(100, '\x02');
    // Makes the file end 100 bytes into a record that never gets completed.
    bytes += tail;
    KvWriteBytesTo(path, bytes);

    int handled = 0;
    EXPECT_EQ(f.Expand(L"*SDA", &handled), L"26/01/05");
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(f.state.records.size(), 2u);
    // A single change in the default three rows lands in the bottom one, row 3.
    EXPECT_EQ(f.Expand(L"*CN3"), L"4");
    EXPECT_EQ(f.Expand(L"*CR3"), L"fourth");

    ReplaceSignPageNumber(f.page.path, 1, 6, f.state);
    const std::string after = KvReadBytesOf(path);
    ASSERT_EQ(after.size(), bytes.size());
    EXPECT_EQ(after.substr(0, 256), bytes.substr(0, 256));
    EXPECT_EQ(after.substr(after.size() - tail.size()), tail);
    // The two whole records start at bytes 256 and 512, and the second byte of a record holds its
    // page. Both were written with page 1 and now read 6.
    EXPECT_EQ(static_cast<unsigned char>(after[256 + 1]), 6);
    EXPECT_EQ(static_cast<unsigned char>(after[512 + 1]), 6);
    EXPECT_EQ(f.state.records[1].Page(), 6);

    // Shorter than a header: no records, nothing shown, nothing written.
    KvWriteBytesTo(path, std::string(40, '\x01'));
    f.state.lastPath.Empty();
    EXPECT_EQ(f.Expand(L"*SDA", &handled), L"");
    EXPECT_EQ(handled, 1);
    ShiftSignPageNumbers(f.page.path, 1, 1, f.state);
    EXPECT_EQ(KvReadBytesOf(path), std::string(40, '\x01'));
}
