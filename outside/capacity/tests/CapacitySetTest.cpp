/*
 * Checks the capacity table, its file format, its editor and the setter that works on a page. The
 * helpers build a scratch folder, a page of symbols at chosen rows and a small table of two
 * classes; WriteData saves that table, so the setter reads it back through its normal load. Setter
 * tests compare status, return value and a copied list of change records. Dialog tests register a
 * script with CScriptedUser first, because CapacitySetting returns only when the dialog has
 * closed, and then look at the saved file.
 */
#include "outside/capacity/CapacityChange.h"
#include "outside/capacity/CapacityData.h"
#include "outside/capacity/CapacitySet.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/flatten/PageInfoGrid.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"
#include "resources/ids/capacity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Owns a fresh temporary folder and removes it with its contents at the end of the test. Folder
// only builds a path; nothing is created there.
struct Scratch {
    std::string path;
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "capacityXXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so it needs a string it can
        // change.
        path = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    CString Folder(const char* name) const { return CString((path + "/" + name).c_str()); }
};

// A ladder page on A4 portrait: rows of 100 from y 2770 down, columns of 100 from x 100.
CPageInfo LadderPage()
{
    CPageInfo page;
    page.pageKind = 1;
    page.paperKind = 0;
    page.gridOriginX = 100;
    page.gridOriginY = 200;
    // Twenty rows of 100 reach from y 2770 down to 770; a point at 770 is already past the last
    // row.
    page.rowCount = 20;
    page.columnCount = 10;
    page.rowPitch = 100;
    page.columnPitch = 100;
    return page;
}

// Owns the symbols put on its list; neither the setter nor its change records delete them.
struct Page {
    CObList list;
    ~Page()
    {
        POSITION pos = list.GetHeadPosition();
        while (pos)
            delete static_cast<CEntity*>(list.GetNext(pos));
    }
    CSymbol* Add(int row, int column, std::vector<std::pair<const wchar_t*, const wchar_t*>> atts)
    {
        auto* s = new CSymbol;
        // The point lies on the top left corner of the cell, which belongs to that cell: row 3,
        // column 5 gives x 600, y 2470. The list keeps the order of the calls, and the change
        // records follow it.
        s->m_ptOrigin = CDoublePoint(100.0 + 100.0 * column, 2770.0 - 100.0 * row);
        for (const auto& [code, value] : atts)
            s->m_AttList.AddTail(new CSymAttText(code, value));
        list.AddTail(s);
        return s;
    }
};

void WriteData(const CString& folder, const CCapacityData& data)
{
    std::filesystem::create_directories(KvNativePath(folder));
    // A failed ASSERT leaves only this helper, not the test that called it. The macro also
    // requires the function to return void.
    ASSERT_TRUE(data.Save(folder));
}

CCapacityData MotorTable(BOOL setWire = TRUE)
{
    CCapacityData data;
    data.m_bSetWire = setWire;
    // The classes end at different limits, 7.5 and 3.7, so a reference between them fits one and
    // exceeds the other. The THR entries have no wire size and must therefore never lead to a *FW
    // record.
    data.m_entries = {{L"MCCB", 2.2, L"15A", L"2sq"}, {L"MCCB", 3.7, L"20A", L"3.5sq"}, {L"MCCB", 7.5, L"40A", L"8sq"},
                      {L"THR", 2.2, L"9A", L""}, {L"THR", 3.7, L"15A", L""}};
    data.Sort();
    return data;
}

// A copy of one change record that can be compared, with the symbol matched by identity. It stays
// usable after the setter has cleared its list.
struct Change {
    CSymbol* symbol;
    std::wstring code, value;
    bool operator==(const Change& o) const { return symbol == o.symbol && code == o.code && value == o.value; }
};

std::vector<Change> Changes(CCapacitySet& set)
{
    std::vector<Change> out;
    POSITION pos = set.GetChangeList().GetHeadPosition();
    while (pos) {
        auto* c = static_cast<CCapacityChange*>(set.GetChangeList().GetNext(pos));
        out.push_back({c->m_pSymbol, c->m_strCode.str(), c->m_strValue.str()});
    }
    return out;
}

}  // namespace

TEST(CapacitySet, StatusCodesFromFixturesThatCauseThem)
{
    Scratch scratch;
    const CString data = scratch.Folder("data");
    WriteData(data, MotorTable());
    // A file where the folder should be: the folder cannot be made.
    std::ofstream(scratch.path + "/blocked").put('x');

    // The "no object" case has two near misses: a class that is not registered, and a registered
    // class on a symbol without *FC. In "some exceeded" 5.5 fits the 7.5 entry of MCCB but lies
    // above the 3.7 where THR ends, so the result is TRUE with status 4. "fits" writes the class
    // in small letters to check the case-blind match.
    struct Case {
        const char* name;
        CString folder;
        std::vector<std::vector<std::pair<const wchar_t*, const wchar_t*>>> symbols;  // one per row from 2
        BOOL result;
        int status;
    } cases[] = {
        {"folder", scratch.Folder("blocked/sub"), {{{L"*FD", L"3.7kW"}}, {{L"*FC", L""}, {L"*FN", L"MCCB"}}}, FALSE, 1},
        {"no reference", data, {{{L"*FD", L""}}, {{L"*FC", L""}, {L"*FN", L"MCCB"}}}, FALSE, 2},
        {"no object", data, {{{L"*FD", L"3.7kW"}}, {{L"*FC", L""}, {L"*FN", L"ELB"}}, {{L"*FN", L"MCCB"}}}, FALSE, 3},
        {"all exceeded", data, {{{L"*FD", L"11kW"}}, {{L"*FC", L""}, {L"*FN", L"MCCB"}}}, FALSE, 4},
        {"some exceeded", data,
         {{{L"*FD", L"5.5"}}, {{L"*FC", L""}, {L"*FN", L"MCCB"}}, {{L"*FC", L""}, {L"*FN", L"THR"}}}, TRUE, 4},
        {"fits", data, {{{L"*FD", L"3.7kW"}}, {{L"*FC", L""}, {L"*FN", L"thr"}}}, TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        int row = 2;
        // Symbols go on consecutive rows from 2, so the last row is 2 + size - 1: two symbols fill
        // rows 2 and 3.
        for (const auto& atts : c.symbols)
            page.Add(row++, 1, atts);
        CCapacitySet set(c.folder);
        EXPECT_EQ(set.AutoCapacitySet(page.list, LadderPage(), 2, 2 + static_cast<int>(c.symbols.size()) - 1),
                  c.result);
        EXPECT_EQ(set.GetStatus(), c.status);
        // A FALSE result must leave no records, even in the case where each device was found but
        // exceeded.
        if (!c.result) {
            EXPECT_TRUE(set.GetChangeList().IsEmpty());
        }
    }
}

TEST(CapacitySet, ChangeRecordsForARowRangeWithWireAfterItsDevice)
{
    Scratch scratch;
    const CString data = scratch.Folder("data");
    WriteData(data, MotorTable());
    Page page;
    // Two motors on the range: 1.5 + 2.2 = 3.7 picks the 3.7 row.
    page.Add(3, 5, {{L"*DS", L"M1"}, {L"*FD", L"1.5kW"}});
    // MCCB at 3.7 gives 20A and 3.5sq, and both values differ, so this symbol gets two records.
    CSymbol* breaker = page.Add(2, 1, {{L"*DS", L"MCCB1"}, {L"*FC", L"10A"}, {L"*FN", L"MCCB"}, {L"*FW", L"1.25sq"}});
    // Gets 15A but no wire record, although it has *FW, because its table entry leaves the wire
    // size empty.
    CSymbol* thermal = page.Add(4, 1, {{L"*DS", L"THR1"}, {L"*FC", L"5A"}, {L"*FN", L"THR"}, {L"*FW", L"2sq"}});
    // Already right: no record for its capacity, only for its wire.
    CSymbol* wireOnly = page.Add(5, 2, {{L"*FC", L"20A"}, {L"*FN", L"MCCB"}, {L"*FW", L"2sq"}});
    page.Add(5, 3, {{L"*FD", L"2.2"}});
    // Outside the rows: neither a reference nor changed.
    page.Add(6, 1, {{L"*FD", L"100"}});
    // Only its row keeps this one out: it has *FC and a registered class. The 100 on row 6 would
    // raise the sum to 103.7 and exceed the whole table.
    page.Add(1, 1, {{L"*FC", L"1A"}, {L"*FN", L"MCCB"}});

    CCapacitySet set(data);
    ASSERT_TRUE(set.AutoCapacitySet(page.list, LadderPage(), 5, 2));  // picked bottom-up
    EXPECT_EQ(set.GetStatus(), 0);
    EXPECT_FALSE(set.GetFWFlag());
    // Compared with a few units of tolerance, since a sum of doubles may miss 3.7 in its last
    // bits.
    EXPECT_DOUBLE_EQ(set.GetReference(), 3.7);
    const std::vector<Change> expected = {{breaker, L"*FC", L"20A"},
                                          {breaker, L"*FW", L"3.5sq"},
                                          {thermal, L"*FC", L"15A"},
                                          {wireOnly, L"*FW", L"3.5sq"}};
    EXPECT_EQ(Changes(set), expected);
    // The setter changes nothing itself.
    CString value;
    EXPECT_TRUE(breaker->HaveAttribute(L"*FC", value));
    EXPECT_EQ(value, L"10A");

    // With wire sizes kept the records still tell the table, and the flag says to pass over them.
    WriteData(data, MotorTable(FALSE));
    // A second setter reads the rewritten file. The symbols still hold their old values, so it
    // must find the same changes again.
    CCapacitySet keep(data);
    ASSERT_TRUE(keep.AutoCapacitySet(page.list, LadderPage(), 2, 5));
    EXPECT_TRUE(keep.GetFWFlag());
    EXPECT_EQ(Changes(keep), expected);
}

TEST(CapacitySet, RowsFollowTheGridLayout)
{
    CPageInfo page = LadderPage();
    EXPECT_EQ(KvCircuitRowOfPoint(page, 100, 2770), 0);
    // 350 below the top edge is inside the fourth band of 100, which is row 3 counted from 0.
    EXPECT_EQ(KvCircuitRowOfPoint(page, 150, 2770 - 350), 3);
    EXPECT_EQ(KvCircuitRowOfPoint(page, 99, 2770), -1);           // left of the grid
    EXPECT_EQ(KvCircuitRowOfPoint(page, 100, 2771), -1);          // above it
    EXPECT_EQ(KvCircuitRowOfPoint(page, 100, 2770 - 2000), -1);   // past the last row
    page.gridLayout = 1;                                               // circuits along the columns
    // Here x decides: 400 to the right of the origin, at a pitch of 100, is circuit 4, whatever
    // the row below the top edge.
    EXPECT_EQ(KvCircuitRowOfPoint(page, 100 + 400, 2770 - 100), 4);
    page.gridLayout = 2;                                               // two columns
    page.leftRows = 10;
    page.rightOffset = 500;
    // x 600 is the origin 100 plus the offset 500, so the point is in the right column. 200 down
    // is its row 2, and the 10 rows of the left column come first: 12.
    EXPECT_EQ(KvCircuitRowOfPoint(page, 600, 2770 - 200), 12);
    page.pageKind = 7;                                                 // not a circuit page
    EXPECT_EQ(KvCircuitRowOfPoint(page, 100, 2770), -1);
}

TEST(CapacitySet, EmptyPathMeansTheCapacityFolderOfTheProgram)
{
    // Uses the folder of the program itself, not a scratch one, and the CAPACITY folder that the
    // run makes stays there.
    CCapacitySet set(L"");
    EXPECT_TRUE(KvEqualNoCase(set.GetFolder(), KvPathCombine(KvProgramFolder(), L"CAPACITY")));
    CCapacitySet relative(L"Tables\\Capacity");
    EXPECT_TRUE(KvEqualNoCase(relative.GetFolder(), KvPathCombine(KvProgramFolder(), L"Tables\\Capacity")));
    Page page;
    // The page needs a reference device, or the run would end with status 2 before it looks for
    // object devices.
    page.Add(2, 1, {{L"*FD", L"1"}});
    EXPECT_FALSE(set.AutoCapacitySet(page.list, LadderPage(), 0, 5));
    EXPECT_EQ(set.GetStatus(), 3);  // made the folder, found no object
    EXPECT_TRUE(std::filesystem::is_directory(KvNativePath(set.GetFolder())));
}

TEST(CapacityData, FileRoundTripsQuotedAndWideTexts)
{
    CCapacityData data;
    data.m_bSetWire = FALSE;
    // These texts need each kind of quoting: a comma inside, quotes inside and a blank in front.
    // The second class checks a text outside ASCII, and its characters sort after the Latin
    // letters, which fixes the indexes used below.
    data.m_entries = {{L"MC, 3P", 3.7, L"\"20\" A", L" 2sq"}, {L"遮断器", 0.75, L"5A", L""}};
    data.Sort();
    CCapacityData back;
    ASSERT_EQ(back.Decode(data.Encode(), nullptr), CCapacityData::kLoaded);
    ASSERT_EQ(back.m_entries.size(), 2u);
    EXPECT_FALSE(back.m_bSetWire);
    EXPECT_EQ(back.m_entries[0].m_strClass, L"MC, 3P");
    EXPECT_EQ(back.m_entries[0].m_strRated, L"\"20\" A");
    EXPECT_EQ(back.m_entries[0].m_strWire, L" 2sq");
    EXPECT_EQ(back.m_entries[1].m_strClass, L"遮断器");
    EXPECT_DOUBLE_EQ(back.m_entries[1].m_dLimit, 0.75);
    // The first byte is then the R of the marker rather than the first byte of the UTF-16 mark.
    EXPECT_NE(static_cast<unsigned char>(data.Encode()[0]), 0xFFu);  // Shift-JIS when every text converts

    // A text Shift-JIS cannot hold goes as UTF-16 with its mark.
    data.m_entries[1].m_strClass = L"Ω\x00E9";
    const std::string wide = data.Encode();
    ASSERT_GE(wide.size(), 2u);
    EXPECT_EQ(wide.substr(0, 2), std::string("\xFF\xFE"));
    // back still holds the earlier table; Decode must replace it, not add to it.
    ASSERT_EQ(back.Decode(wide, nullptr), CCapacityData::kLoaded);
    EXPECT_TRUE(back.HasClass(L"Ω\x00E9"));
}

// Every limit the reader takes comes back from a written table exactly: tiny,
// huge, and two that agree to ten digits.
TEST(CapacityData, WrittenLimitsReadBackExactly)
{
    // If 2.0000000001 and 2.00000000012 were rounded to the same text, Decode would refuse the
    // second as a duplicate. The two ends of the range check that FormatNumber has room for
    // hundreds of digits.
    const double limits[] = {1e-5, 0.00012345678901, 1e10, 123456789012345.0, 2.0000000001, 2.00000000012,
                             0.1, 1e-300, 1.7976931348623157e308};
    CCapacityData data;
    for (double limit : limits)
        data.m_entries.push_back({L"MC", limit, L"5A", L"2sq"});
    data.Sort();
    CCapacityData back;
    ASSERT_EQ(back.Decode(data.Encode(), nullptr), CCapacityData::kLoaded);
    ASSERT_EQ(back.m_entries.size(), data.m_entries.size());
    // Compared with EXPECT_EQ, as even a difference in the last bit would make Find miss an entry.
    for (std::size_t i = 0; i < data.m_entries.size(); ++i)
        EXPECT_EQ(back.m_entries[i].m_dLimit, data.m_entries[i].m_dLimit) << i;
}

TEST(CapacityData, DamagedFilesNameTheirLine)
{
    // An empty text counts as one line. The case with an open quote has a blank line before it,
    // which must be counted to arrive at 3. The repeated class differs only in letter case, and
    // the last case lacks the comma for the empty wire size.
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"", 1},
        {"SOMETHING,1\r\n", 1},
        {"RATEDCAPACITY,1\r\nENTRY,MCCB,abc,20A,\r\n", 2},
        {"RATEDCAPACITY,1\r\nENTRY,MCCB,0,20A,\r\n", 2},
        {"RATEDCAPACITY,1\r\nENTRY,MCCB,3.7,,\r\n", 2},
        {"RATEDCAPACITY,1\r\n\r\nENTRY,\"MCCB,3.7,20A,\r\n", 3},
        {"RATEDCAPACITY,1\r\nENTRY,MCCB,3.7,20A,\r\nENTRY,mccb,3.7,30A,\r\n", 3},
        {"RATEDCAPACITY,1\r\nSETWIRE,2\r\n", 2},
        {"RATEDCAPACITY,1\r\nENTRY,MCCB,3.7,20A\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CCapacityData data;
        // Starts at a value no line can have, so a line number that was not set shows up.
        int line = -1;
        EXPECT_EQ(data.Decode(c.text, &line), CCapacityData::kDamaged);
        EXPECT_EQ(line, c.line);
        EXPECT_TRUE(data.m_entries.empty());
    }
    CCapacityData data;
    // These are the UTF-8 bytes of a full-width 3. Without the UTF-16 mark the text is read as
    // code page 932, where they do not make that digit, so the limit is refused. The next check
    // shows that a bare line feed is enough to end a line.
    EXPECT_EQ(data.Decode("RATEDCAPACITY,1\nENTRY,MCCB,\xEF\xBC\x93.7,20A,\n", nullptr), CCapacityData::kDamaged);
    EXPECT_EQ(data.Decode("RATEDCAPACITY,1\nENTRY,MCCB,3.7,20A,\n", nullptr), CCapacityData::kLoaded);
}

TEST(CapacityData, ReferenceNumbers)
{
    double v = 0;
    EXPECT_TRUE(CCapacityData::LeadingNumber(L" 3.7kW", v));
    EXPECT_DOUBLE_EQ(v, 3.7);
    EXPECT_TRUE(CCapacityData::LeadingNumber(L"\xFF11\xFF0E\xFF15ｋＷ", v));  // full-width 1.5
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(CCapacityData::LeadingNumber(L"kW", v));
    EXPECT_FALSE(CCapacityData::LeadingNumber(L"", v));
    // ParseNumber wants the whole text to be the number, so the unit that LeadingNumber passes
    // over makes it fail; a minus is not among the characters it takes.
    EXPECT_FALSE(CCapacityData::ParseNumber(L"3.7kW", v));
    EXPECT_FALSE(CCapacityData::ParseNumber(L"-1", v));
}

TEST(CapacityDialog, EditsAndSavesTheTable)
{
    Scratch scratch;
    // Neither level of this path exists yet; CapacitySetting has to create both before the dialog
    // can save.
    const CString folder = scratch.Folder("new/capacity");
    CScriptedUser user;
    user.OnDialog(IDD_CAPACITY_REGISTER, [](CDialogDriver& d) {
        auto add = [&](const wchar_t* cls, const wchar_t* limit, const wchar_t* rated, const wchar_t* wire) {
            d.SetText(IDC_CAPACITY_CLASS, cls);
            d.SetText(IDC_CAPACITY_LIMIT, limit);
            d.SetText(IDC_CAPACITY_RATED, rated);
            d.SetText(IDC_CAPACITY_WIRE, wire);
            d.Click(IDC_CAPACITY_ADD);
        };
        add(L"MCCB", L"3.7", L"20A", L"3.5sq");
        add(L"MCCB", L"2.2", L"15A", L"2sq");
        add(L"MCCB", L"abc", L"15A", L"2sq");   // refused: not a number
        add(L"mccb", L"3.7", L"30A", L"");      // refused: same class and limit
        add(L"THR", L"3.7", L"15A", L"");
        // Two of the five were refused, which leaves MCCB 2.2, MCCB 3.7 and THR 3.7 in that order.
        // The rows chosen below rely on it.
        EXPECT_EQ(d.Items(IDC_CAPACITY_LIST).size(), 3u);
        // Change the 2.2 row (sorted first), delete the THR row.
        d.Select(IDC_CAPACITY_LIST, 0);
        // Selecting a row fills the fields from its entry, so changing one field and pressing
        // Change keeps the class and limit.
        EXPECT_EQ(d.Text(IDC_CAPACITY_RATED), L"15A");
        d.SetText(IDC_CAPACITY_RATED, L"16A");
        d.Click(IDC_CAPACITY_CHANGE);
        d.Select(IDC_CAPACITY_LIST, 2);
        d.Click(IDC_CAPACITY_DELETE);
        d.Check(IDC_CAPACITY_SETWIRE, BST_UNCHECKED);
        // 1 is IDOK; the 2 in the later answer is IDCANCEL.
        d.Click(1);
    });
    CCapacitySet set(folder);
    EXPECT_TRUE(set.CapacitySetting(1.0));
    // One box for the limit "abc" and one for the duplicate; saving shows none.
    ASSERT_EQ(user.MessageBoxes().size(), 2u);

    CCapacityData saved;
    ASSERT_EQ(saved.Load(set.GetFolder()), CCapacityData::kLoaded);
    EXPECT_FALSE(saved.m_bSetWire);
    ASSERT_EQ(saved.m_entries.size(), 2u);
    EXPECT_EQ(saved.m_entries[0].m_strRated, L"16A");
    EXPECT_EQ(saved.m_entries[1].m_strRated, L"20A");

    // Cancel writes nothing.
    user.AnswerDialog(IDD_CAPACITY_REGISTER, 2);
    EXPECT_FALSE(set.CapacitySetting(1.0));
    ASSERT_EQ(saved.Load(set.GetFolder()), CCapacityData::kLoaded);
    EXPECT_EQ(saved.m_entries.size(), 2u);
}

TEST(CapacityDialog, DamagedDataIsReportedAndKept)
{
    Scratch scratch;
    const CString folder = scratch.Folder("data");
    std::filesystem::create_directories(KvNativePath(folder));
    const std::string damaged = "RATEDCAPACITY,1\r\nENTRY,MCCB\r\n";
    std::ofstream(KvNativePath(CCapacityData::FilePath(folder)), std::ios::binary) << damaged;
    CScriptedUser user;
    CCapacitySet set(folder);
    EXPECT_FALSE(set.CapacitySetting(1.0));
    // The editor must not open, since its OK would write an empty table over the file.
    EXPECT_TRUE(user.DialogsRun().empty());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"line 2"), -1);
    std::string bytes;
    // Read in binary, so that line ends are compared byte for byte.
    std::ifstream in(KvNativePath(CCapacityData::FilePath(folder)), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, damaged);

    Page page;
    page.Add(1, 1, {{L"*FD", L"1"}});
    EXPECT_FALSE(set.AutoCapacitySet(page.list, LadderPage(), 0, 3));
    EXPECT_EQ(set.GetStatus(), CCapacitySet::kDataDamaged);
    // AutoCapacitySet shows its own message for damaged data, which makes the second box.
    EXPECT_EQ(user.MessageBoxes().size(), 2u);  // the caller shows nothing for this code
}
