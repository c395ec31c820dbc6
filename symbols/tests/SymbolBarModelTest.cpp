/*
 * Checks the symbol bar's logic without opening a window: range texts, the layout file beside a
 * library, the choice of numbers for the cells, and the cell grid. A text goes through
 * ParseRangeText into a list of heap objects, may be normalized there, and comes back through
 * FormatRangeText, so comparing two texts checks the whole list. The layout tests share a fixture
 * whose lists go out through WriteSymbolLayoutFile and come back through ReadSymbolLayoutFile. The
 * numbering tests fill a CSymbolBarNumbering by hand and follow its search as it wraps between
 * 9999 and 1.
 */
#include "symbols/SymbolBarModel.h"

#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Takes a text to a list and back without normalizing, so the order and overlaps of the input stay
// visible. The result of the parse goes out through ok when the caller wants it; the list is
// formatted either way. The ranges are heap objects that a CObList does not delete, hence
// FreeRanges before the return.
CString Ranges(const wchar_t* text, BOOL* ok = nullptr)
{
    CObList list;
    const BOOL parsed = ParseRangeText(text, list);
    if (ok != nullptr)
        *ok = parsed;
    const CString out = FormatRangeText(list);
    FreeRanges(list);
    return out;
}

// Same round trip with NormalizeRanges working on the list in place. A text that does not parse
// fails the calling test but still reaches the cleanup, because EXPECT does not return.
CString Normalized(const wchar_t* text)
{
    CObList list;
    EXPECT_TRUE(ParseRangeText(text, list)) << text;
    NormalizeRanges(list);
    const CString out = FormatRangeText(list);
    FreeRanges(list);
    return out;
}

TEST(SymbolRangeText, ParsesValidTextsAndRefusesInvalidOnes)
{
    struct Case {
        const wchar_t* text;
        BOOL ok;
        const wchar_t* formatted;
    };
    // Numbers run from 1 to 9999, and a reversed pair is turned round. 70000 has a row of its own
    // because it does not fit 16 bits: cut down to a WORD it would be 4464, which looks valid.
    // Blanks, empty entries and an empty text are refused.
    const Case cases[] = {
        {L"5-3", TRUE, L"3-5"},        {L"1-20,35,40-45", TRUE, L"1-20,35,40-45"},
        {L"9999", TRUE, L"9999"},      {L"0", FALSE, nullptr},
        {L"10000", FALSE, nullptr},    {L"70000", FALSE, nullptr},
        {L"1,,2", FALSE, nullptr},     {L"1-", FALSE, nullptr},
        {L"1, 2", FALSE, nullptr},     {L" 1", FALSE, nullptr},
        {L"", FALSE, nullptr},         {L"1-a", FALSE, nullptr},
    };
    for (const Case& c : cases) {
        BOOL ok = FALSE;
        const CString out = Ranges(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << static_cast<const wchar_t*>(c.text);
        // Refused rows carry a null formatted text, so there is nothing to compare for them.
        if (c.ok) {
            EXPECT_STREQ(out, c.formatted);
        }
    }
}

TEST(SymbolRangeText, NormalizingSortsAndMergesOverlapsAndNeighbours)
{
    // Sorted, this is 1-5, 4-10, 11, 30-35. The first two overlap and give 1-10, 11 follows 10
    // directly and makes it 1-11, and the gap before 30 keeps the last range apart.
    EXPECT_STREQ(Normalized(L"30-35,1-5,4-10,11"), L"1-11,30-35");
    EXPECT_STREQ(Normalized(L"10-12,11-15"), L"10-15");
    // 3-4 lies inside 1-10, so merging has to keep the larger end, 10, and not take the end of the
    // range merged last. 12 stays alone because 11 is missing.
    EXPECT_STREQ(Normalized(L"1-10,3-4,12"), L"1-10,12");
    EXPECT_STREQ(Normalized(L"7,7,7"), L"7");
}

TEST(SymbolRangeText, RegisteringANumberExtendsOrAppends)
{
    struct Case {
        const wchar_t* before;
        int n;
        const wchar_t* after;
    };
    // An empty text is a valid start here, although ParseRangeText refuses it. Adding 7 to "1-6,8"
    // closes the gap and joins both ranges into 1-8. A number already covered changes nothing and
    // still counts as success, and a new one lands in sorted order, as 20 does between 1-2 and 50.
    const Case cases[] = {
        {L"", 12, L"12"},          {L"1-5,8", 6, L"1-6,8"}, {L"1-6,8", 7, L"1-8"},
        {L"1-5", 3, L"1-5"},       {L"10-20", 9, L"9-20"},  {L"1-5", 40, L"1-5,40"},
        {L"50,1-2", 20, L"1-2,20,50"},
    };
    for (const Case& c : cases) {
        CString text = c.before;
        EXPECT_TRUE(RegisterNumberInRangeText(text, c.n)) << c.before;
        EXPECT_STREQ(text, c.after) << c.before;
    }
    // A text that does not parse gives FALSE and stays exactly as it was, so a caller does not
    // lose what was typed.
    CString bad = L"1-x";
    EXPECT_FALSE(RegisterNumberInRangeText(bad, 4));
    EXPECT_STREQ(bad, L"1-x");
}

// Gives each layout test an empty pair of lists to write from, a second pair to read into, and a
// folder of its own.
class LayoutWriteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // KORVANE_HOME has to be set before the run: a path cannot be built from the null that
        // getenv returns otherwise.
        m_root = std::filesystem::path(std::getenv("KORVANE_HOME")) / "dplw";
        std::filesystem::create_directories(m_root);
    }
    // The lists hold plain pointers, so heads and areas are freed here, also when an ASSERT ended
    // the test early. That is why tests can add objects with new and leave them.
    void TearDown() override
    {
        FreeHeads(m_heads);
        FreeAreaManagers(m_areas);
        FreeHeads(m_readHeads);
        FreeAreaManagers(m_readAreas);
        std::filesystem::remove_all(m_root);
    }
    // No relay.stl is created for these tests. The path just tells the writer and reader where the
    // layout file belongs: same folder, same base name, extension DPL.
    CString Library() const { return KvProgramPath((m_root / "relay.stl").string()); }
    // Binary mode keeps CR LF and zero bytes as they are on disk. A file that does not exist gives
    // an empty string.
    std::string FileBytes() const
    {
        std::ifstream in(m_root / "relay.DPL", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Builds little-endian UTF-16 with its mark in front: "A" becomes FF FE 41 00. Adding a zero
    // high byte is right for ASCII input and nothing beyond it.
    static std::string Utf16(const std::string& ascii)
    {
        std::string out = "\xFF\xFE";
        for (char c : ascii) {
            out.push_back(c);
            out.push_back('\0');
        }
        return out;
    }

    std::filesystem::path m_root;
    CObList m_heads, m_areas, m_readHeads, m_readAreas;
};

TEST_F(LayoutWriteFixture, WritesOnlyNonEmptySectionsAndListsWithRanges)
{
    auto* lamps = new CSymDispAreaManager(L"Lamps");
    lamps->AddRange(1, 20);
    lamps->AddRange(35, 35);
    lamps->AddRange(40, 45);
    m_areas.AddTail(lamps);
    // An area without ranges leaves no line in the file, and with m_heads empty there is no <HEAD>
    // section either.
    m_areas.AddTail(new CSymDispAreaManager(L"Empty"));
    ASSERT_EQ(WriteSymbolLayoutFile(Library(), m_heads, m_areas), 1);
    EXPECT_EQ(FileBytes(), "<AREA>\r\nLamps$$1-20,35,40-45\r\n");

    m_heads.AddTail(new CSymDispHead(120, L"Relays"));
    // Freeing must also empty the list: the next write has to find no areas, and TearDown frees
    // the same list again. The second write replaces the file, so nothing of the <AREA> section
    // remains.
    FreeAreaManagers(m_areas);
    ASSERT_EQ(WriteSymbolLayoutFile(Library(), m_heads, m_areas), 1);
    EXPECT_EQ(FileBytes(), "<HEAD>\r\nRelays$$120\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_root), {}), 1) << "no file left beside";
}

// Names the code page carries are written in it, Japanese ones too; one
// name it cannot carry makes the file UTF-16 with its mark.
TEST_F(LayoutWriteFixture, TheCodePageIsKeptWhileEveryNameFitsIt)
{
    m_heads.AddTail(new CSymDispHead(3, L"\u30EA\u30EC\u30FC"));
    ASSERT_EQ(WriteSymbolLayoutFile(Library(), m_heads, m_areas), 1);
    // Each of the three characters takes two bytes in the code page, and no mark comes first.
    EXPECT_EQ(FileBytes(), "<HEAD>\r\n\x83\x8A\x83\x8C\x81\x5B$$3\r\n");
    ASSERT_EQ(ReadSymbolLayoutFile(Library(), m_readHeads, m_readAreas), 1);
    ASSERT_EQ(m_readHeads.GetCount(), 1);
    EXPECT_STREQ(static_cast<CSymDispHead*>(m_readHeads.GetHead())->m_strName, L"\u30EA\u30EC\u30FC");

    // The first head still fits the code page, but the encoding is chosen for the whole file, so
    // this one name turns all of it to UTF-16.
    m_heads.AddTail(new CSymDispHead(4, L"\u00C5"));
    ASSERT_EQ(WriteSymbolLayoutFile(Library(), m_heads, m_areas), 1);
    EXPECT_EQ(FileBytes().substr(0, 2), "\xFF\xFE");
}

TEST_F(LayoutWriteFixture, NamesOutsideTheOldCodePageReadBackWhole)
{
    m_heads.AddTail(new CSymDispHead(7, L"\u00C5ngstr\u00F6m \u2460 \u30EA\u30EC\u30FC"));
    auto* list = new CSymDispAreaManager(L"\u00E9t\u00E9");
    list->AddRange(10, 12);
    list->AddRange(11, 15);
    m_areas.AddTail(list);
    ASSERT_EQ(WriteSymbolLayoutFile(Library(), m_heads, m_areas), 1);
    ASSERT_EQ(ReadSymbolLayoutFile(Library(), m_readHeads, m_readAreas), 1);
    ASSERT_EQ(m_readHeads.GetCount(), 1);
    const auto* head = static_cast<CSymDispHead*>(m_readHeads.GetHead());
    EXPECT_STREQ(head->m_strName, L"\u00C5ngstr\u00F6m \u2460 \u30EA\u30EC\u30FC");
    EXPECT_EQ(head->m_nNumber, 7);
    ASSERT_EQ(m_readAreas.GetCount(), 1);
    const auto* area = static_cast<CSymDispAreaManager*>(m_readAreas.GetHead());
    EXPECT_STREQ(area->m_strName, L"\u00E9t\u00E9");
    // Neither writing nor reading normalizes: these two ranges overlap and would otherwise come
    // back as 10-15.
    EXPECT_STREQ(FormatRangeText(area->m_AreaList), L"10-12,11-15") << "kept in the file's order";
}

// A NUL inside a name in the file ends the name, as the writer would end
// it: read, written and read again gives the same heads and lists.
TEST_F(LayoutWriteFixture, ANameEndsAtANulAndReadsTheSameAfterASave)
{
    std::string file = Utf16("<HEAD>\r\nRe");
    // The length argument is needed, as a string made from the bare literal would stop at its
    // first NUL. The substr(2) drops the mark Utf16 puts before each piece, leaving just the one
    // at the start of the file.
    file += std::string("\0\0", 2) + Utf16("lays$$120\r\n<AREA>\r\nLa").substr(2);
    file += std::string("\0\0", 2) + Utf16("mps$$3-4\r\n").substr(2);
    std::ofstream(m_root / "relay.DPL", std::ios::binary) << file;
    ASSERT_EQ(ReadSymbolLayoutFile(Library(), m_heads, m_areas), 1);
    ASSERT_EQ(m_heads.GetCount(), 1);
    EXPECT_EQ(static_cast<CSymDispHead*>(m_heads.GetHead())->m_strName, CString(L"Re"));
    // The rest of the name after the NUL is dropped, but the number behind $$ still belongs to the
    // head.
    EXPECT_EQ(static_cast<CSymDispHead*>(m_heads.GetHead())->m_nNumber, 120);
    ASSERT_EQ(m_areas.GetCount(), 1);
    EXPECT_EQ(static_cast<CSymDispAreaManager*>(m_areas.GetHead())->m_strName, CString(L"La"));
    ASSERT_EQ(WriteSymbolLayoutFile(Library(), m_heads, m_areas), 1);
    // The shortened names fit the code page, so the saved file is no longer UTF-16.
    EXPECT_EQ(FileBytes(), "<HEAD>\r\nRe$$120\r\n<AREA>\r\nLa$$3-4\r\n");
    ASSERT_EQ(ReadSymbolLayoutFile(Library(), m_readHeads, m_readAreas), 1);
    ASSERT_EQ(m_readHeads.GetCount(), 1);
    EXPECT_EQ(static_cast<CSymDispHead*>(m_readHeads.GetHead())->m_strName, CString(L"Re"));
}

TEST_F(LayoutWriteFixture, AMissingFolderGivesZero)
{
    m_heads.AddTail(new CSymDispHead(1, L"A"));
    // WriteSymbolLayoutFileAt takes the path of the layout file itself, not that of the library.
    // The folder is not made on demand, and the failure comes back as 0 where a good write gives
    // 1.
    const CString intoMissing = KvProgramPath((m_root / "missing" / "x.DPL").string());
    EXPECT_EQ(WriteSymbolLayoutFileAt(intoMissing, m_heads, m_areas), 0);
}

// Names are kept under the number less one, so symbol 3 goes in under key 2.
CSymbolBarNumbering NumberingOf(std::initializer_list<std::pair<int, const wchar_t*>> symbols)
{
    CSymbolBarNumbering n;
    for (const auto& [number, name] : symbols)
        n.m_Names[static_cast<WORD>(number - 1)] = name;
    return n;
}

TEST(SymbolBarNumbering, NextAndPreviousWrapAndHonourFilters)
{
    CSymbolBarNumbering n = NumberingOf({{3, L"Relay coil"}, {9998, L"Lamp red"}});
    // The forward search begins with the given number itself, so 3 finds 3 below. The backward
    // search begins one below it, so 3 does not find itself and wraps round to 9998.
    EXPECT_EQ(n.FindNextShownNumber(4), 9998);
    EXPECT_EQ(n.FindNextShownNumber(9999), 3) << "wraps from 9999 to 1";
    EXPECT_EQ(n.FindNextShownNumber(3), 3);
    EXPECT_EQ(n.FindPrevShownNumber(3), 9998) << "wraps from 1 to 9999";
    EXPECT_EQ(n.FindPrevShownNumber(1), 9998);
    n.m_strNameFilter = L"coil";
    // "Lamp red" fails the filter, so 9998 is passed over and the search from 4 wraps to 3. When
    // no number qualifies the answer is 0, which is no valid number.
    EXPECT_EQ(n.FindNextShownNumber(4), 3);
    n.m_strNameFilter = L"nothing";
    EXPECT_EQ(n.FindNextShownNumber(4), 0);
    EXPECT_EQ(n.FindPrevShownNumber(4), 0);

    CSymbolBarNumbering empty;
    EXPECT_EQ(empty.FindNextShownNumber(1), 0);
    empty.m_bBlankSkip = FALSE;
    // With blank skipping off, a number without a name counts as shown.
    EXPECT_EQ(empty.FindNextShownNumber(77), 77);
    CSymDispAreaManager area(L"A");
    area.AddRange(40, 42);
    empty.m_pArea = &area;
    // The area still limits the search when blanks are shown: 43 lies past its end and wraps to
    // 40, and going back from 40 wraps to 42.
    EXPECT_EQ(empty.FindNextShownNumber(43), 40);
    EXPECT_EQ(empty.FindPrevShownNumber(40), 42);
}

TEST(SymbolBarNumbering, NameFilterIgnoresCaseWidthAndWordOrder)
{
    struct Case {
        const wchar_t* filter;
        const wchar_t* name;
        BOOL match;
    };
    // Every word of the filter has to occur in the name, in whatever order; "relay lamp" fails for
    // want of the second word. The escaped texts are "Relay" and "relay" in full-width letters,
    // once as filter and once as name.
    const Case cases[] = {
        {L"coil relay", L"Relay Coil 24V", TRUE},
        {L"\uFF32\uFF45\uFF4C\uFF41\uFF59", L"relay", TRUE},
        {L"RELAY", L"\uFF52\uFF45\uFF4C\uFF41\uFF59", TRUE},
        {L"relay lamp", L"Relay coil", FALSE},
        {L"lamp", L"Relay coil", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchSymbolNameFilter(c.filter, c.name), c.match) << c.filter << L" / " << c.name;
}

TEST(SymbolBarNumbering, CellsWrapAndStopWhenTheNumbersComeRound)
{
    CSymbolBarNumbering all;
    all.m_bBlankSkip = FALSE;
    std::vector<int> cells(20);
    int first = 0;
    // The result is the last number shown, and ScrollForwardTop turns it into the next top: ten
    // cells hold 9990 to 9999, the other ten 1 to 10, so the next screen begins at 11.
    EXPECT_EQ(all.NumberCells(9990, cells, &first), 10);
    EXPECT_EQ(cells.front(), 9990);
    EXPECT_EQ(cells[9], 9999);
    EXPECT_EQ(cells[10], 1);
    EXPECT_EQ(cells.back(), 10);
    EXPECT_EQ(ScrollForwardTop(10), 11);
    EXPECT_EQ(ScrollForwardTop(9999), 1);

    CSymbolBarNumbering two = NumberingOf({{5, L"a"}, {9, L"b"}});
    // Filled with -1 so that the zeros expected below must have been written by NumberCells.
    std::vector<int> five(5, -1);
    // From 6 the search finds 9, wraps to 5 and then meets 9 again, where it stops. The result is
    // one less than that number, 8, so scrolling forward from it begins at 9 again.
    EXPECT_EQ(two.NumberCells(6, five, &first), 8) << "came round to 9";
    EXPECT_EQ(five, (std::vector<int>{9, 5, 0, 0, 0}));
    EXPECT_EQ(first, 9);

    CSymbolBarNumbering none;
    EXPECT_EQ(none.NumberCells(300, five, &first), 0);
    EXPECT_EQ(five, (std::vector<int>(5, 0)));
    EXPECT_EQ(ScrollForwardTop(0), 1);
}

TEST(SymbolBarNumbering, ScrollingBackOneScreen)
{
    CSymbolBarNumbering n = NumberingOf({{2, L"a"}, {4, L"b"}, {6, L"c"}, {8, L"d"}});
    // Two shown numbers back from 8 are 6 and 4. From 2 the steps are 8 and 6; with ten asked for,
    // 6, 4 and 2 lead back to 8, where the walk ends.
    EXPECT_EQ(n.ScrollBackTop(8, 2), 4);
    EXPECT_EQ(n.ScrollBackTop(2, 2), 6) << "wraps round";
    EXPECT_EQ(n.ScrollBackTop(8, 10), 8) << "stops when the numbers repeat";
}

TEST(SymbolBarNumbering, PlcListRepeatsFromTheFirstEntryNotBelowTop)
{
    const std::vector<WORD> list = {3, 7, 9};
    std::vector<int> cells(5);
    int top = 8;
    // The first entry not below 8 is 9, so top is moved to 9, and the list then repeats until the
    // cells are full.
    EXPECT_EQ(NumberCellsFromList(list, top, cells), 3);
    EXPECT_EQ(cells, (std::vector<int>{9, 3, 7, 9, 3}));
    EXPECT_EQ(top, 9);
    top = 50;
    NumberCellsFromList(list, top, cells);
    EXPECT_EQ(top, 50) << "no entry qualifies: start at the first, top kept";
    EXPECT_EQ(cells.front(), 3);
    EXPECT_EQ(NumberCellsFromList({}, top, cells), -1);

    int newTop = 0;
    // Steps back through the list by position: 7 and 3 from 9, or 9 and 7 from 3. A top that is
    // not an entry, such as 4, gives FALSE.
    EXPECT_TRUE(ScrollBackInList(list, 9, 2, newTop));
    EXPECT_EQ(newTop, 3);
    EXPECT_TRUE(ScrollBackInList(list, 3, 2, newTop));
    EXPECT_EQ(newTop, 7);
    EXPECT_FALSE(ScrollBackInList(list, 4, 2, newTop));
}

TEST(SymbolBarGeometry, GridColumnsAndRows)
{
    // 300 / 70 leaves 4 whole columns and 150 / 70 leaves 2 rows. A window smaller than one cell
    // still gets one, and 125 by 125 cells are cut to the limit of 256.
    const KvCellGrid grid = ComputeCellGrid(300, 150, 0, 0, 70);
    EXPECT_EQ(grid.columns, 4);
    EXPECT_EQ(grid.rows, 2);
    EXPECT_EQ(grid.count, 8);
    const KvCellGrid tiny = ComputeCellGrid(30, 10, 0, 0, 70);
    EXPECT_EQ(tiny.count, 1);
    EXPECT_EQ(ComputeCellGrid(5000, 5000, 0, 0, 40).count, 256);

}

TEST(SymbolBarGeometry, ScrollRepeatStepsAfterHalfASecond)
{
    CScrollRepeat r;
    r.Press(1000);
    int steps = 1;  // the press itself
    // Tick only reports that a step is due; the caller does the stepping. The tick at 1500,
    // exactly 500 after the press, still waits, so four of the ticks add a step to the first one.
    for (DWORD t = 1100; t <= 2000; t += 100)
        steps += r.Tick(t) ? 1 : 0;
    // Ticks at 1100..1500 wait, 1600 arms, 1700..2000 step.
    EXPECT_EQ(steps, 5);
    r.Stop();
    EXPECT_FALSE(r.IsRepeating());

    int x = 0, y = 0;
    // Half the difference on each side: 10 / 2 gives -5, and 17 / 2 drops its fraction to give -8.
    // Both are negative because the first size is larger than the second.
    CenterSheetOffset(410, 300, 400, 283, x, y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, -8);
}

}  // namespace
