/*
 * Checks CPcTable, which reads PLC models, symbol tables and in/out tables from a PcTable.txt,
 * with the shipped table and with small ones written during the run. The loaded table belongs to
 * the class, so the ShippedTable tests load it afresh and others replace it as they need.
 * GetEnableSymbolNb and GetDeviceInOutCepTable look in the folder they are given and return arrays
 * that the tests free. Written tables lie below KORVANE_HOME, which must be set. CPcTableData is
 * used directly only for the limits on a whole file.
 */
#include "outside/streamer/PcTable.h"
#include "outside/streamer/PcTableData.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const wchar_t* ShippedFolder()
{
    // Static, because the returned pointer must stay valid after the call.
    static const std::wstring folder = Utf8ToWide(KV_SOURCE_DATA_DIR) + L"/PLC";
    return folder.c_str();
}

// A PLC folder below the test's program folder holding the given table text.
std::wstring WriteTable(const std::string& sub, const std::string& text)
{
    // KORVANE_HOME has to be set, since a path cannot be made from a null pointer. The stream is a
    // temporary that closes at the end of its statement, so the table is on disk on return. Binary
    // mode keeps line ends and zero bytes as the tests wrote them.
    const fs::path dir = fs::path(std::getenv("KORVANE_HOME")) / sub;
    fs::create_directories(dir);
    std::ofstream(dir / "PcTable.txt", std::ios::binary) << text;
    return Utf8ToWide(dir.string());
}

// Owns the array that the call returns. A count of -1 shows that the call never set it.
struct Symbols {
    std::unique_ptr<WORD[]> nb;
    int count = -1;
};

// The array comes back by raw pointer and is freed with delete[]. It is null when there is no
// table, so tests check nb before they index it.
Symbols Enabled(const wchar_t* folder, WORD code, int mode, int flag)
{
    Symbols s;
    s.nb.reset(CPcTable::GetEnableSymbolNb(folder, code, mode, flag, &s.count));
    return s;
}

// The way the program turns a header's code and sub-code into the code it
// works with, and into the mode of the symbol tables.
WORD Normalize(WORD code, int flag)
{
    // Sequential number 16 stands for two families, and the flag picks one. In the shipped table
    // code 40 becomes 32 with the flag set and 31 without it; other codes pass unchanged.
    if (CPcTable::CodeNbToSequencialNb(code) == 16)
        return CPcTable::SequencialNbToCodeNb(flag != 0 ? 12 : 15);
    return code;
}

bool IsCpuAddressing(WORD code, int subCode)
{
    // Class 3 counts with sub-codes below 5, class 4 with 0 alone: code 25 with sub-code 4 is
    // CPU-addressed, with 5 it is not.
    const int type = CPcTable::GetType(code);
    return (type == 3 && subCode < 5) || (type == 4 && subCode == 0);
}

// Loads the shipped table before each test, because the table is shared by the class and another
// test may have replaced or emptied it. When the load fails, the ASSERT in SetUp keeps the test
// body from running.
class ShippedTable : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CPcTable::Load(ShippedFolder())) << WideToUtf8(CPcTable::GetLoadError().str()); }
};

// Every code the program relies on, with its class and its places in the
// two lists (-1: not offered for new drawings).
TEST_F(ShippedTable, CodesClassesAndListPositions)
{
    // A null name means that the test asks only for some name, not a certain one. A class written
    // as one sign, such as '#', has that character's value as its type.
    struct Case {
        WORD code;
        int type;
        int seq;
        int seq2;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0, 0, 0, 0, L"None"},
        {11, 2, 1, 1, L"TOYOPUC PC2"},      // timers and counters share one range
        {25, 3, 2, 2, L"TOYOPUC PC3J"},     // CPU-addressed with sub-codes 0-4; CPU-mode combo
        {37, 4, 3, 3, L"TOYOPUC PC10"},     // CPU-addressed with sub-code 0; data-area combo
        {38, 38, 4, 4, L"TOYOPUC Plus"},    // CPU suffix in the project tree like class 3
        {5, 5, 5, 5, nullptr},              // unit prefixes PS- and PN-
        {21, 21, 6, 6, L"SYSMAC C"},
        {22, 22, 7, 7, L"SYSMAC CV"},
        {23, 23, 8, 8, L"SYSMAC CS/CJ"},
        {27, 24, 9, 9, nullptr},            // stepped
        {32, 1, 12, -1, L"MELSEC-FX"},
        {34, 34, 13, 12, nullptr},          // ABSLF line breaks
        {18, 28, 14, 13, nullptr},          // address list import
        {31, 18, 15, -1, L"MELSEC-Q"},
        {40, 18, 16, 14, L"MELSEC Q/L/FX"}, // CPU combo "(Q,L) CPU", "FX CPU"
        {43, 18, 17, 15, nullptr},          // CPU combo "(R,Q,L) CPU", "(FX5,FX) CPU"
        {24, '#', 18, 16, nullptr},         // operand lists of function blocks
        {35, '$', 19, 17, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CPcTable::GetType(c.code), c.type);
        EXPECT_EQ(CPcTable::CodeNbToSequencialNb(c.code), c.seq);
        EXPECT_EQ(CPcTable::CodeNbToSequencialNb2(c.code), c.seq2);
        EXPECT_EQ(CPcTable::SequencialNbToCodeNb(c.seq), c.code);
        // -1 is no place in the second list, so there is nothing to map back.
        if (c.seq2 >= 0) {
            EXPECT_EQ(CPcTable::SequencialNbToCodeNb2(c.seq2), c.code);
        }
        if (c.name != nullptr) {
            EXPECT_EQ(CPcTable::GetPcName(c.code), CString(c.name));
        } else {
            EXPECT_FALSE(CPcTable::GetPcName(c.code).IsEmpty());
        }
    }
}

TEST_F(ShippedTable, BothListsMapBackAndForth)
{
    // Number 17 is used as an index by other tests here, so the list needs at least 18 models.
    ASSERT_GT(CPcTable::GetPcNum(), 17);
    ASSERT_GT(CPcTable::GetPcNum2(), 0);
    EXPECT_LT(CPcTable::GetPcNum2(), CPcTable::GetPcNum());
    // Going from place to code and back must give the same place, so no code can stand twice in
    // the list.
    for (int n = 0; n < CPcTable::GetPcNum(); ++n) {
        const WORD code = CPcTable::SequencialNbToCodeNb(n);
        EXPECT_EQ(CPcTable::CodeNbToSequencialNb(code), n);
        EXPECT_FALSE(CPcTable::GetPcName(code).IsEmpty()) << code;
    }
    for (int n = 0; n < CPcTable::GetPcNum2(); ++n) {
        const WORD code = CPcTable::SequencialNbToCodeNb2(n);
        EXPECT_EQ(CPcTable::CodeNbToSequencialNb2(code), n);
        // The second list is a choice from the first: a model offered there must also be known
        // there.
        EXPECT_GE(CPcTable::CodeNbToSequencialNb(code), 0) << code;
    }
}

TEST_F(ShippedTable, SequentialNumberSixteenNormalisesToTwelveOrFifteen)
{
    const WORD combined = CPcTable::SequencialNbToCodeNb(16);
    EXPECT_EQ(Normalize(combined, 1), CPcTable::SequencialNbToCodeNb(12));
    EXPECT_EQ(Normalize(combined, 0), CPcTable::SequencialNbToCodeNb(15));
    // The two it becomes are octal (FX) and hexadecimal (Q) addressed.
    EXPECT_EQ(CPcTable::GetType(Normalize(combined, 1)), 1);
    EXPECT_EQ(CPcTable::GetType(Normalize(combined, 0)), 18);
    // Codes 31 and 32 are the results of the rule for number 16, so applying it twice changes
    // nothing. The unknown 999 passes through as well.
    for (WORD other : {WORD(0), WORD(25), WORD(31), WORD(32), WORD(43), WORD(999)})
        EXPECT_EQ(Normalize(other, 1), other);
}

TEST_F(ShippedTable, CpuAddressingByClassAndSubCode)
{
    struct Case {
        WORD code;
        int subCode;
        bool addressing;
    };
    const Case cases[] = {
        {25, 0, true},  {25, 4, true},  {25, 5, false}, {25, 10, false},
        {37, 0, true},  {37, 1, false}, {11, 0, false}, {38, 0, false},
        {40, 0, false}, {0, 0, false},  {999, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCpuAddressing(c.code, c.subCode), c.addressing) << c.code << "/" << c.subCode;
}

// Sequential number 17 takes the CPU mode as the mode of its symbol table;
// classes 21 and 22 in the header's PLC mode 1 use the class-23 layout.
TEST_F(ShippedTable, ModeSelectsTheSymbolTable)
{
    // Number 17 is code 43 in the shipped table. Its modes 0 and 1 have tables of their own, and
    // mode 7 falls back to the table of mode 0.
    const WORD seq17 = CPcTable::SequencialNbToCodeNb(17);
    const Symbols r = Enabled(ShippedFolder(), seq17, 0, 0);
    const Symbols f = Enabled(ShippedFolder(), seq17, 1, 0);
    const Symbols beyond = Enabled(ShippedFolder(), seq17, 7, 0);
    ASSERT_TRUE(r.nb && f.nb && beyond.nb);
    EXPECT_NE(r.nb[0], f.nb[0]);
    EXPECT_EQ(beyond.nb[0], r.nb[0]) << "a mode without its own table uses mode 0's";

    const Symbols c23 = Enabled(ShippedFolder(), 23, 0, 0);
    for (WORD code : {WORD(21), WORD(22)}) {
        const Symbols plain = Enabled(ShippedFolder(), code, 0, 0);
        const Symbols mode1 = Enabled(ShippedFolder(), code, 1, 0);
        ASSERT_TRUE(plain.nb && mode1.nb && c23.nb);
        // Without mode 1 the codes 21 and 22 differ from class 23 at role 6; with it they agree at
        // role 46, a place taken from the class-23 layout.
        EXPECT_NE(plain.nb[6], c23.nb[6]) << code;
        EXPECT_EQ(mode1.nb[46], c23.nb[46]) << code;
    }
}

TEST_F(ShippedTable, RolesTheRegisterListAndTimerPrefixesRead)
{
    // Group A of the register list reads entries 4, 5, 14 and 15 (with flag 1).
    for (WORD code : {WORD(11), WORD(25), WORD(37), WORD(38)}) {
        const Symbols s = Enabled(ShippedFolder(), code, 0, 1);
        ASSERT_TRUE(s.nb) << code;
        // Zero ends a list and fills the unused slots, so a value other than zero at index 15
        // shows that the list reaches that far.
        EXPECT_NE(s.nb[15], 0) << code;
        for (int k : {4, 5, 14})
            EXPECT_NE(s.nb[k], 0) << code << " role " << k;
        EXPECT_NE(s.nb[4], s.nb[5]);
        EXPECT_NE(s.nb[5], s.nb[14]);
    }
    // The timer and counter roles of the four decimal families exist.
    const struct {
        // The highest index that is read for this family. The count must be greater: index 62
        // needs at least 63 entries.
        WORD code;
        int highest;
    } families[] = {{21, 11}, {22, 62}, {23, 52}, {27, 79}};
    for (const auto& f : families) {
        const Symbols s = Enabled(ShippedFolder(), f.code, 0, 0);
        ASSERT_TRUE(s.nb);
        EXPECT_GT(s.count, f.highest) << f.code;
    }
}

TEST_F(ShippedTable, FlagAddsTheFurtherSymbolsBehindTheRoles)
{
    const Symbols roles = Enabled(ShippedFolder(), 25, 0, 0);
    const Symbols all = Enabled(ShippedFolder(), 25, 0, 1);
    ASSERT_TRUE(roles.nb && all.nb);
    // Roles are found by their index, so the further symbols may only be added behind them. One
    // inserted earlier would shift the roles after it.
    ASSERT_GT(all.count, roles.count);
    for (int k = 0; k < roles.count; ++k)
        ASSERT_EQ(all.nb[k], roles.nb[k]) << k;
    // The list ends at a zero, and short lists are padded to the slot count.
    EXPECT_EQ(all.nb[all.count], 0);
    // The array always has kSymbolSlots entries at least, so a fixed role index can be read from a
    // short list and gives 0.
    EXPECT_EQ(roles.nb[CPcTable::kSymbolSlots - 1], 0);
}

TEST_F(ShippedTable, UnknownCodesGiveTheDocumentedDefaults)
{
    for (WORD code : {WORD(999), WORD(65535)}) {
        EXPECT_EQ(CPcTable::GetType(code), 0);
        EXPECT_TRUE(CPcTable::GetPcName(code).IsEmpty());
        EXPECT_EQ(CPcTable::CodeNbToSequencialNb(code), -1);
        EXPECT_EQ(CPcTable::CodeNbToSequencialNb2(code), -1);
        // Starts at 5 so that the check below proves the call wrote 0 and did not just leave the
        // variable alone.
        int count = 5;
        EXPECT_EQ(CPcTable::GetEnableSymbolNb(ShippedFolder(), code, 0, 1, &count), nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(CPcTable::GetDeviceInOutCepTable(Utf8ToWide(KV_SOURCE_DATA_DIR).c_str(), code, 0), nullptr);
    }
    // The number of models is the first place past the end. Numbers outside the list give code 0,
    // the model named None, and not an error.
    for (int n : {-1, CPcTable::GetPcNum(), 100000})
        EXPECT_EQ(CPcTable::SequencialNbToCodeNb(n), 0);
    EXPECT_EQ(CPcTable::SequencialNbToCodeNb2(CPcTable::GetPcNum2()), 0);
    // No PLC at all has no symbol table: every symbol stays allowed.
    EXPECT_EQ(CPcTable::GetEnableSymbolNb(ShippedFolder(), 0, 0, 1), nullptr);
}

TEST_F(ShippedTable, DeviceInOutTableComesFromBelowTheProgramFolder)
{
    int pairs = 0;
    // This call takes the program folder and finds the PLC folder below it, whereas
    // GetEnableSymbolNb is given the PLC folder itself.
    std::unique_ptr<WORD[]> t(
        CPcTable::GetDeviceInOutCepTable(Utf8ToWide(KV_SOURCE_DATA_DIR).c_str(), 25, 0, &pairs));
    ASSERT_TRUE(t);
    EXPECT_GT(pairs, 0);
    // A pair takes two words, so the closing zero stands at index 2 * pairs; for three pairs that
    // is index 6.
    EXPECT_EQ(t[2 * pairs], 0);
    // Pairs are looked up in one direction: 101 leads to 111, but 111 leads nowhere and gives 0,
    // as does a null table.
    EXPECT_EQ(CPcTable::LookupDeviceInOutSymbol(t.get(), 101), 111);
    EXPECT_EQ(CPcTable::LookupDeviceInOutSymbol(t.get(), 111), 0);
    EXPECT_EQ(CPcTable::LookupDeviceInOutSymbol(nullptr, 101), 0);
}

// A model line holds code, class, symbol tables by mode, in/out table and name. A/- means table A
// for mode 0 and none for mode 1. The table also brings a byte order mark, a comment line, CRLF
// line ends, a name in UTF-8, and table names in another case than their sections: a for A, IO for
// io.
const char kSmallTable[] =
    "\xEF\xBB\xBF; fixture\r\n"
    "[Models]\r\n"
    "0, 0, -, -, None\r\n"
    "7, 3, A/-, IO, \xE4\xB8\x89\xE8\x8F\xB1 Q, one, two\r\n"
    "8, #, a, -, Eight\r\n"
    "[Create]\r\n"
    "Codes = 8, 0\r\n"
    "[Symbols A]\r\n"
    "Roles = 5, 9-11\r\n"
    "more = 2\r\n"
    "[InOut io]\r\n"
    "Pairs = 5:6\r\n";

TEST(PcTableFile, ReadsOurFormatFromTheProgramsPlcFolder)
{
    WriteTable("PLC", kSmallTable);
    // A null folder stands for the PLC folder below the program folder, where the table was just
    // written.
    ASSERT_TRUE(CPcTable::Load(nullptr)) << WideToUtf8(CPcTable::GetLoadError().str());
    EXPECT_TRUE(CPcTable::GetLoadError().IsEmpty());
    EXPECT_EQ(CPcTable::GetPcNum(), 3);
    EXPECT_EQ(CPcTable::GetPcNum2(), 2);
    // The second list keeps the order of the Codes line, 8 before 0, and not that of the models.
    EXPECT_EQ(CPcTable::SequencialNbToCodeNb2(0), 8);
    EXPECT_EQ(CPcTable::GetType(8), '#');
    // The name is the rest of the line, commas included.
    EXPECT_EQ(CPcTable::GetPcName(7), CString(L"\u4E09\u83F1 Q, one, two"));

    // The folder may come in the program's own form, with a trailing separator.
    const std::wstring home = Utf8ToWide(std::getenv("KORVANE_HOME"));
    const Symbols s = Enabled((home + L"\\PLC\\").c_str(), 7, 0, 1);
    ASSERT_TRUE(s.nb);
    ASSERT_EQ(s.count, 5);
    // Roles 5 and 9-11 give 5, 9, 10, 11. The flag adds the 2 from the further line, written here
    // in lower case, and the sixth entry is the closing zero.
    EXPECT_EQ((std::vector<WORD>(s.nb.get(), s.nb.get() + 6)), (std::vector<WORD>{5, 9, 10, 11, 2, 0}));
    // A mode marked with a dash gives null. That differs from a mode the model does not list,
    // which falls back to mode 0.
    EXPECT_EQ(Enabled((home + L"/PLC").c_str(), 7, 1, 1).nb, nullptr) << "mode 1 is listed as having no table";
    std::unique_ptr<WORD[]> io(CPcTable::GetDeviceInOutCepTable(home.c_str(), 7, 0));
    EXPECT_EQ(CPcTable::LookupDeviceInOutSymbol(io.get(), 5), 6);
}

// A folder taken from the settings is a Windows path: a drive letter,
// backslashes, and names in another case than on disk.
TEST(PcTableFile, AWindowsStyleFolderResolvesThroughThePathLayer)
{
    const fs::path home = std::getenv("KORVANE_HOME");
    const fs::path dir = home / "Site Data" / "Plc";
    fs::create_directories(dir);
    std::ofstream(dir / "pctable.TXT", std::ios::binary) << kSmallTable;
    // Maps drive K to the program folder, so K:\Site Data means the folder made above.
    const std::string drives = "K=" + home.string();
    const char* saved = std::getenv("KORVANE_DRIVES");
    // Copies the text, because setenv may make the pointer from getenv invalid. Afterwards only
    // the test for null still uses that pointer.
    const std::string before = saved != nullptr ? saved : "";
    setenv("KORVANE_DRIVES", drives.c_str(), 1);

    EXPECT_TRUE(CPcTable::Load(L"k:\\SITE DATA\\PLC\\")) << WideToUtf8(CPcTable::GetLoadError().str());
    EXPECT_EQ(CPcTable::GetPcNum(), 3);
    const Symbols s = Enabled(L"K:\\site data\\plc", 7, 0, 0);
    ASSERT_TRUE(s.nb);
    EXPECT_EQ(s.nb[0], 5);
    // The program folder form: the table lies in its PLC folder.
    std::unique_ptr<WORD[]> io(CPcTable::GetDeviceInOutCepTable(L"K:\\Site Data", 7, 0));
    EXPECT_EQ(CPcTable::LookupDeviceInOutSymbol(io.get(), 5), 6);
    // A drive outside the table does not resolve, and says so.
    EXPECT_FALSE(CPcTable::Load(L"Q:\\Site Data\\Plc"));
    EXPECT_NE(CPcTable::GetLoadError().Find(L"cannot be opened"), -1);

    // A variable that was unset must be unset again; setting it to an empty text would be a
    // different state for later tests.
    if (saved != nullptr)
        setenv("KORVANE_DRIVES", before.c_str(), 1);
    else
        unsetenv("KORVANE_DRIVES");
}

TEST(PcTableFile, SymbolsComeFromTheFolderTheCallerNames)
{
    // Code 25 is missing from the small table, so its type of 3 at the end can come only from the
    // shipped one. Asking another folder for symbols must not replace the loaded table.
    ASSERT_TRUE(CPcTable::Load(ShippedFolder()));
    const std::wstring other = WriteTable("other", kSmallTable);
    const Symbols s = Enabled(other.c_str(), 7, 0, 0);
    ASSERT_TRUE(s.nb);
    EXPECT_EQ(s.nb[0], 5);
    EXPECT_EQ(CPcTable::GetType(25), 3) << "the class-wide table stays as loaded";
}

TEST(PcTableFile, MissingOrDamagedTablesFailClearly)
{
    const std::string models = "[Models]\n0, 0, -, -, None\n";
    const struct {
        const char* what;
        // A std::string and not a plain pointer, because one table contains a zero byte. The s
        // suffix on that literal keeps the text behind the zero, which would be cut off otherwise.
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "lists no PLC model"},
        {"binary", "[Models]\n1, 1, -, -, A\0B\n"s, "not a text file"},
        {"not UTF-8", "[Models]\n1, 1, -, -, \xFF\xFE\n", "not UTF-8"},
        {"text first", "1, 1, -, -, A\n", "line 1: text before the first section"},
        {"unknown section", models + "[Extra]\n", "line 3: unknown section"},
        {"open section", "[Models\n", "line 1"},
        {"short model", "[Models]\n1, 1, A\n", "line 2: a model needs"},
        {"no name", "[Models]\n1, 1, -, -,  \n", "line 2: a model needs a name"},
        {"bad code", "[Models]\n70000, 1, -, -, A\n", "line 2"},
        {"signed code", "[Models]\n-1, 1, -, -, A\n", "line 2"},
        {"twice", models + "0, 1, -, -, B\n", "line 3: PLC code 0 appears twice"},
        {"bad class", "[Models]\n1, AB, -, -, A\n", "is not a PLC class"},
        {"bad table name", "[Models]\n1, 1, A B, -, A\n", "line 2: table names"},
        {"missing table", "[Models]\n1, 1, NOPE, -, A\n", "missing table [Symbols NOPE]"},
        {"missing in/out", "[Models]\n1, 1, -, NOPE, A\n", "missing table [InOut NOPE]"},
        {"create unknown", models + "[Create]\nCodes = 0, 5\n", "line 4: code 5 is not a model"},
        {"create twice", models + "[Create]\nCodes = 0\nCodes = 0\n", "line 5: code 0 appears twice"},
        {"reversed range", models + "[Symbols A]\nRoles = 20-10\n", "line 4"},
        {"symbol 0", models + "[Symbols A]\nRoles = 0\n", "line 4"},
        {"symbol 10000", models + "[Symbols A]\nRoles = 10000\n", "line 4"},
        {"huge range", models + "[Symbols A]\nRoles = 1-9999\nMore = 1-9999\n", "line 5: too many"},
        {"no roles", models + "[Symbols A]\nMore = 1\n", "[Symbols A] lists no roles"},
        {"unknown key", models + "[Symbols A]\nRole = 1\n", "line 4: unknown key"},
        {"no equals", models + "[Symbols A]\nRoles 1\n", "line 4: expected key = value"},
        {"bad pair", models + "[InOut B]\nPairs = 1-2\n", "line 4"},
        {"section twice", models + "[Symbols A]\nRoles = 1\n[symbols a]\n", "line 5: section"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = WriteTable("damaged", c.text);
        // Loads a good table first. Otherwise the empty state checked below could be left from the
        // case before and prove nothing about this failure.
        ASSERT_TRUE(CPcTable::Load(ShippedFolder()));
        EXPECT_FALSE(CPcTable::Load(folder.c_str()));
        const std::string error = WideToUtf8(CPcTable::GetLoadError().str());
        // Compares a part of the message, so the tests fix the line number and the reason but not
        // the full wording.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Nothing half-read stays behind: the class is empty.
        EXPECT_EQ(CPcTable::GetPcNum(), 0);
        EXPECT_EQ(CPcTable::GetType(25), 0);
        // The folder's own lookup must refuse the damaged table too, and not use the part before
        // the error.
        EXPECT_EQ(CPcTable::GetEnableSymbolNb(folder.c_str(), 1, 0, 1), nullptr);
    }

    const std::wstring nowhere = Utf8ToWide(std::getenv("KORVANE_HOME")) + L"/no-such-folder";
    EXPECT_FALSE(CPcTable::Load(nowhere.c_str()));
    EXPECT_NE(WideToUtf8(CPcTable::GetLoadError().str()).find("cannot be opened"), std::string::npos);
    EXPECT_EQ(CPcTable::GetEnableSymbolNb(nowhere.c_str(), 25, 0, 1), nullptr);
    EXPECT_EQ(CPcTable::GetDeviceInOutCepTable(nowhere.c_str(), 25, 0), nullptr);
}

} // namespace

namespace {

TEST(PcTableFile, TheWholeFileIsBoundedNotOnlyEachTable)
{
    // Names table T0, so each text built on this head must also hold a [Symbols T0] section.
    // Without it a missing table would be a second reason to refuse.
    const std::string head = "[Models]\n1, 1, T0, -, A\n";
    // Each table within its own bound, together far beyond the file's.
    std::string manyTables = head;
    for (int i = 0; i < 40; ++i)
        manyTables += "[Symbols T" + std::to_string(i) + "]\nRoles=1-9999\n";
    std::string manyModels = "[Models]\n";
    for (int i = 0; i < 3000; ++i)
        manyModels += std::to_string(i) + ", 1, -, -, M\n";
    std::string manySections = head + "[Symbols T0]\nRoles=1\n";
    // These tables are empty, so only their number can lead to the refusal, not the numbers in
    // them.
    for (int i = 1; i < 1200; ++i)
        manySections += "[InOut I" + std::to_string(i) + "]\n";
    std::string manyPairs = head + "[Symbols T0]\nRoles=1\n";
    // A line holds 1001 pairs and a table nine lines, which makes 9009 pairs in a table and 108108
    // in the twelve together.
    for (int t = 0; t < 12; ++t) {
        manyPairs += "[InOut P" + std::to_string(t) + "]\n";
        for (int line = 0; line < 9; ++line) {
            manyPairs += "Pairs=";
            for (int i = 0; i < 1000; ++i)
                manyPairs += "1:2,";
            manyPairs += "3:4\n";
        }
    }
    const struct {
        const char* what;
        // Refers to the strings above instead of copying them, so they must live as long as the
        // cases.
        const std::string& text;
        const char* error;
    } cases[] = {
        {"tables of large ranges", manyTables, "line 24: too many numbers in the file"},
        {"models", manyModels, "line 2002: too many PLC models"},
        {"sections", manySections, "too many tables"},
        {"pairs", manyPairs, "too many numbers in the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays below 1048576 bytes, so the refusal has to come from the counts and not from the
        // size of the file.
        ASSERT_LT(c.text.size(), 1u << 20) << "the file bound alone would refuse it";
        CPcTableData table;
        CString error;
        EXPECT_FALSE(table.Parse(c.text, error));
        EXPECT_NE(WideToUtf8(error.str()).find(c.error), std::string::npos) << WideToUtf8(error.str());
        // A failed Parse must leave the table empty, although many good lines came before the one
        // that went too far.
        EXPECT_TRUE(table.IsEmpty());
    }
    // The shipped table is well inside every bound.
    std::ifstream in(fs::path(KV_SOURCE_DATA_DIR) / "PLC" / "PcTable.txt", std::ios::binary);
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of reading the file.
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CPcTableData table;
    CString error;
    EXPECT_TRUE(table.Parse(shipped, error)) << WideToUtf8(error.str());
}

TEST(PcTableFile, ACachedTableFollowsEveryChangeOfItsFile)
{
    // The two texts differ only in their digits. With the same length and nearly the same write
    // time, a cache that compared only size and time could miss the change.
    const std::string first = "[Models]\n7, 1, S, -, A\n[Symbols S]\nRoles = 5, 6\n";
    const std::string second = "[Models]\n7, 1, S, -, A\n[Symbols S]\nRoles = 8, 9\n";  // same size
    const std::wstring folder = WriteTable("cached", first);
    Symbols s = Enabled(folder.c_str(), 7, 0, 0);
    ASSERT_TRUE(s.nb);
    EXPECT_EQ(s.nb[0], 5);
    EXPECT_EQ(Enabled(folder.c_str(), 7, 0, 0).nb[1], 6) << "asked again, same table";

    // Rewritten at once, within one step of the file clock, at the same size.
    WriteTable("cached", second);
    s = Enabled(folder.c_str(), 7, 0, 0);
    ASSERT_TRUE(s.nb);
    EXPECT_EQ(s.nb[0], 8);

    // Damaged, then mended, then gone.
    WriteTable("cached", "[Models]\n7, 1, S, -, A\n");
    // Table S is named but has no section, so the file is refused. The cached good table must not
    // be given out in its place.
    EXPECT_EQ(Enabled(folder.c_str(), 7, 0, 0).nb, nullptr);
    WriteTable("cached", first);
    ASSERT_TRUE(Enabled(folder.c_str(), 7, 0, 0).nb);
    fs::remove(fs::path(WideToUtf8(folder)) / "PcTable.txt");
    // Once the file is gone the answer is null, even though it was read successfully a moment
    // before.
    EXPECT_EQ(Enabled(folder.c_str(), 7, 0, 0).nb, nullptr);

    // The class-wide table follows its own file too.
    WriteTable("cached", first);
    ASSERT_TRUE(CPcTable::Load(folder.c_str()));
    EXPECT_EQ(CPcTable::GetPcName(7), CString(L"A"));
    WriteTable("cached", "[Models]\n7, 1, S, -, B\n[Symbols S]\nRoles = 5, 6\n");
    // Load is not called again: asking for the name is enough to notice the new file and read it.
    EXPECT_EQ(CPcTable::GetPcName(7), CString(L"B"));
    // Puts the shipped table back, as the class would otherwise keep the small one for whatever
    // runs next.
    ASSERT_TRUE(CPcTable::Load(ShippedFolder()));
}

} // namespace
