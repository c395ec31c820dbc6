/*
 * Checks the string tables that stand in for Windows resources: how a number finds its text, how
 * language and module steer the search, and how the scripts behind the tables are parsed. The
 * current language and resource module are shared state, so the fixture sets both before a test
 * and puts them back afterwards. Most lookups pass through that state, while the library functions
 * name their module themselves. The remaining tests parse scripts given as text and read the
 * language from an ini file beside the program.
 */
#include "platform/core/LibraryText.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The test executable stands in for an application whose own table is the
// "platformtest" module; "platformtestlib" stands for a shared library.
class ResourceTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null resource handle makes the application's module the current one, and 1041 is
        // Japanese. Tests that expect Japanese texts without choosing a language rely on this
        // start.
        KvSetApplicationModule(L"platformtest");
        AfxSetResourceHandle(nullptr);
        KvSetResourceLanguage(1041);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(nullptr);
        KvSetResourceLanguage(1041);
    }
};

std::string Utf16Le(const std::string& ascii)
{
    // The two bytes are the little-endian byte order mark. Each character is followed by a zero
    // byte, 'K' becoming 4B 00, which is right for ASCII input alone.
    std::string out("\xFF\xFE");
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

std::wstring Load(UINT id)
{
    // The result of LoadString is not needed: a number that is not found leaves the string empty.
    CString s;
    s.LoadString(id);
    return s.str();
}

} // namespace

TEST_F(ResourceTableTest, BothTablesLoadAndTheMarkerTellsTheLanguage)
{
    EXPECT_EQ(Load(100), L"テスト");
    EXPECT_EQ(KvResourceLanguage(), 1041);
    std::wstring marker;
    ASSERT_TRUE(KvPlatformString(25532, marker));
    EXPECT_EQ(marker, L"JAPANESE");

    KvSetResourceLanguage(1033);
    EXPECT_EQ(Load(100), L"Test");
    EXPECT_EQ(KvResourceLanguage(), 1033);
    ASSERT_TRUE(KvPlatformString(25532, marker));
    EXPECT_EQ(marker, L"ENGLISH");

    // Any English or Japanese variant picks its table; another language
    // leaves the choice as it was.
    KvSetResourceLanguage(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    // MAKELANGID puts the sublanguage above bit 10: 1 * 1024 + 0x11 = 1041.
    EXPECT_EQ(KvResourceLanguage(), 1041);
    KvSetResourceLanguage(1031);
    EXPECT_EQ(KvResourceLanguage(), 1041);
}

TEST_F(ResourceTableTest, LookupGoesToTheResourceModuleThenTheApplicationThenPlatform)
{
    const HINSTANCE lib = KvModuleHandle(L"platformtestlib");
    // Module names are matched without regard to case and give the same handle on repeated calls.
    EXPECT_EQ(KvModuleHandle(L"PLATFORMTESTLIB"), lib);
    EXPECT_NE(lib, KvModuleHandle(L"platformtest"));
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());

    AfxSetResourceHandle(lib);
    EXPECT_EQ(AfxGetResourceHandle(), lib);
    // The library's module has English only and answers in it.
    EXPECT_EQ(Load(200), L"library");
    EXPECT_EQ(Load(201), L"library only");
    // The library does not define 102, so the search moves on to the application; 25532 is found
    // one step later, in the platform's table.
    EXPECT_EQ(Load(102), L"アプリだけ");
    EXPECT_EQ(Load(25532), L"JAPANESE");
    CString missing(L"old");
    // A failed load also clears the old text, so a stale string cannot pass for a loaded one.
    EXPECT_FALSE(missing.LoadString(4711));
    EXPECT_TRUE(missing.IsEmpty());

    AfxSetResourceHandle(AfxGetInstanceHandle());
    EXPECT_EQ(Load(200), L"アプリ");
    // The search does not go from the application to a library: 201 is known to platformtestlib
    // alone and stays empty here.
    EXPECT_EQ(Load(201), L"");
}

TEST_F(ResourceTableTest, LoadStringOfOneModuleCutsToTheBuffer)
{
    const HINSTANCE app = KvModuleHandle(L"platformtest");
    wchar_t buf[4] = {L'x', L'x', L'x', L'x'};
    KvSetResourceLanguage(1033);
    // The capacity counts the terminator, so four places hold three characters, and the returned
    // length leaves the terminator out.
    EXPECT_EQ(LoadString(app, 102, buf, 4), 3);
    EXPECT_EQ(std::wstring(buf), L"app");
    // No fallback to other modules here.
    EXPECT_EQ(LoadString(app, 25532, buf, 4), 0);
    EXPECT_EQ(buf[0], L'\0');
    // Null: the application module.
    EXPECT_EQ(LoadString(nullptr, 100, buf, 4), 3);
    // Capacity 0: a pointer to the text itself.
    const wchar_t* text = nullptr;
    // With capacity 0 the buffer argument is taken as the address of a pointer, hence the cast.
    // The text is then read by the returned length, without relying on a terminator.
    EXPECT_EQ(LoadString(app, 100, reinterpret_cast<wchar_t*>(&text), 0), 4);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text, 4), L"Test");

    wchar_t small[3];
    EXPECT_EQ(AfxLoadString(101, small, 3), 2);
    EXPECT_EQ(std::wstring(small), L"Ca");
}

TEST_F(ResourceTableTest, PercentInsertsComeFromTheTable)
{
    CString s;
    AfxFormatString2(s, 101, L"a.txt", L"/tmp");
    EXPECT_EQ(s, L"ファイル a.txt を /tmp に保存できません。");
    // An argument that holds %2 is not expanded again; missing ones stay.
    AfxFormatString1(s, 101, L"%2");
    EXPECT_EQ(s, L"ファイル %2 を %2 に保存できません。");
    const wchar_t* args[] = {L"x", nullptr, L"z"};
    // %3 gives z, the null argument for %2 gives nothing and %1 gives x. "%%" is not folded into
    // one sign, and the lone % at the end is kept.
    AfxFormatStrings(s, L"%3%2%1%% 100%", args, 3);
    EXPECT_EQ(s, L"zx%% 100%");

    KvSetResourceLanguage(1033);
    // The unsigned argument selects the overload that takes the format from the table; the
    // language set just before decides its wording.
    s.Format(103U, 7);
    EXPECT_EQ(s, L"7 items");
}

TEST_F(ResourceTableTest, LibraryTextsComeFromTheirOwnModuleInTheAskedLanguage)
{
    // Another module being current changes nothing: a library names its own.
    AfxSetResourceHandle(KvModuleHandle(L"platformtestlib"));
    EXPECT_EQ(KvLibraryText(L"platformtest", 100), CString(L"テスト"));
    // The language argument holds for this call and does not change the current language, as the
    // next line shows.
    EXPECT_EQ(KvLibraryText(L"platformtest", 100, 1033), CString(L"Test"));
    EXPECT_EQ(KvLibraryFormat(L"platformtest", 103, 7), CString(L"7 件"));
    KvSetResourceLanguage(1033);
    EXPECT_EQ(KvLibraryText(L"platformtest", 100), CString(L"Test"));
    EXPECT_EQ(KvLibraryFormat(L"platformtest", 103, 7), CString(L"7 items"));
    // No fallback to the application or the platform, and nothing made up.
    EXPECT_TRUE(KvLibraryText(L"platformtestlib", 102).IsEmpty());
    EXPECT_TRUE(KvLibraryText(L"platformtestlib", 25532).IsEmpty());
    EXPECT_TRUE(KvLibraryText(nullptr, 100).IsEmpty());
    // A module with one language answers in it.
    EXPECT_EQ(KvLibraryText(L"platformtestlib", 200, 1041), CString(L"library"));
}

TEST_F(ResourceTableTest, RawScriptsAreKeptPerModuleAndLanguage)
{
    const std::string ja = KvResourceScript(L"platformtest", "ja");
    EXPECT_NE(ja.find("STRINGTABLE"), std::string::npos);
    EXPECT_NE(ja.find("テスト"), std::string::npos);
    EXPECT_TRUE(KvResourceScript(L"platformtestlib", "ja").empty());
    // #include "platform.h" was put in place when the script was embedded.
    EXPECT_NE(KvResourceScript(L"platform", "en").find("#define IDS_KV_SYSTEM_ERROR"), std::string::npos);
}

TEST(ResourceScriptTest, ReadsStringTablesAndSkipsOtherResources)
{
    // Skipping a resource takes more than a search for END: the dialog has the word inside a
    // quoted text, and the menu nests one block in another. Names such as IDOK, which are not
    // defined here, must do no harm in a skipped resource.
    const char* script = R"rc(
// comment "with quotes"
#define IDS_BASE 1000
#define IDS_NEXT (IDS_BASE + 1)
/* block
   comment */
LANGUAGE LANG_JAPANESE, SUBLANG_DEFAULT
IDD_ABOUT DIALOGEX 0, 0, 200, 100
STYLE DS_MODALFRAME | WS_POPUP
CAPTION "About"
FONT 9, "MS UI Gothic", 400, 0, 0x80
BEGIN
    LTEXT "END", -1, 10, 10, 50, 8
    DEFPUSHBUTTON "OK", IDOK, 70, 80, 50, 14
END
IDB_LOGO BITMAP "images\\logo.bmp"
IDR_MENU MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open\tCtrl+O", 57601
    END
END
STRINGTABLE DISCARDABLE
BEGIN
    IDS_BASE "tab\there, line\nbreak"
    IDS_NEXT, "say ""hi"" \"twice\" back\\slash"
    0x10 L"hex id"
    17 "joined " "parts"
    18 "日本語"
END
STRINGTABLE
{
    IDS_BASE "replaced"
}
)rc";
    std::map<UINT, std::wstring> strings;
    std::wstring error;
    ASSERT_TRUE(KvParseStringTables(script, strings, &error)) << std::string(error.begin(), error.end());
    // The numbers are 16, 17, 18, 1000 and 1001. IDS_BASE is defined twice, and the later table
    // wins.
    EXPECT_EQ(strings.size(), 5u);
    EXPECT_EQ(strings[1000], L"replaced");
    // A doubled quote and an escaped one both give a single quote, and the comma after the number
    // is optional.
    EXPECT_EQ(strings[1001], L"say \"hi\" \"twice\" back\\slash");
    EXPECT_EQ(strings[16], L"hex id");
    EXPECT_EQ(strings[17], L"joined parts");
    EXPECT_EQ(strings[18], L"日本語");

    strings.clear();
    // The first text of 1000 was replaced above, so its escapes are checked here on their own. The
    // error argument may be left out.
    ASSERT_TRUE(KvParseStringTables("STRINGTABLE BEGIN 5 \"tab\\there, line\\nbreak\" END", strings));
    EXPECT_EQ(strings[5], L"tab\there, line\nbreak");
}

TEST(ResourceScriptTest, MalformedScriptsNameTheLineAndKeepWhatWasRead)
{
    // Each script reads string 1 first and then meets its fault. 70000 does not fit into 16 bits,
    // and A and B refer to each other, which must end in a message and not in endless expansion.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"STRINGTABLE\nBEGIN\n 1 \"one\"\n 2 \"open\nEND\n", "line 4"},
        {"STRINGTABLE\nBEGIN\n 1 \"one\"\n IDS_UNKNOWN \"x\"\nEND\n", "unknown name IDS_UNKNOWN"},
        {"STRINGTABLE\nBEGIN\n 1 \"one\"\n", "without END"},
        {"STRINGTABLE\nBEGIN\n 1 \"one\"\n 2 \"bad \\q\"\nEND\n", "unknown escape"},
        {"STRINGTABLE\nBEGIN\n 1 \"one\"\n 70000 \"too big\"\nEND\n", "out of range"},
        {"#define A B\n#define B A\nSTRINGTABLE\nBEGIN\n 1 \"one\"\n A \"loop\"\nEND\n", "refers to itself"},
    };
    for (const auto& c : cases) {
        std::map<UINT, std::wstring> strings;
        std::wstring error;
        EXPECT_FALSE(KvParseStringTables(c.script, strings, &error)) << c.script;
        const std::string narrow(error.begin(), error.end());
        EXPECT_NE(narrow.find(c.message), std::string::npos) << narrow;
        // Entries read before the fault remain in the caller's map.
        EXPECT_EQ(strings[1], L"one") << c.script;
    }
}

TEST(LanguageSettingTest, ReadsTheKeyOfLanguageIni)
{
    namespace fs = std::filesystem;
    const fs::path folder(KvProgramFolder().str());
    ASSERT_FALSE(folder.empty());
    const fs::path ini = folder / "language.INI"; // found without regard to case
    // Section and key match without regard to case or surrounding blanks, and a key in another
    // section does not count. "2x" is read up to the first character that is no digit, and a key
    // that is not there gives 0.
    struct Case {
        std::string bytes;
        int expected;
    } cases[] = {
        {"[KORVANE]\r\nLANGUAGE=2\r\n", 2},
        {"[other]\r\nLANGUAGE=2\r\n[ korvane ]\r\n language = 1 \r\n", 1},
        {"[KORVANE]\r\nOTHER=2\r\n", 0},
        {"[KORVANE]\r\nLANGUAGE=2x\r\n", 2},
        {Utf16Le("[KORVANE]\r\nLANGUAGE=2\r\n"), 2},
    };
    for (const auto& c : cases) {
        {
            // The inner block closes the stream, so the bytes are on disk before the setting is
            // read. Binary mode keeps the line ends and the UTF-16 bytes as given.
            std::ofstream out(ini, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        EXPECT_EQ(KvReadLanguageSetting(), c.expected) << c.bytes;
    }

    // Language 0 of the tables goes back to what the file says.
    {
        std::ofstream out(ini, std::ios::binary | std::ios::trunc);
        out << "[KORVANE]\r\nLANGUAGE=2\r\n";
    }
    // Japanese is chosen first, so that the 1033 below can come from nothing but the 2 in the
    // file.
    KvSetResourceLanguage(1041);
    KvSetResourceLanguage(0);
    EXPECT_EQ(KvResourceLanguage(), 1033);

    fs::remove(ini);
    EXPECT_EQ(KvReadLanguageSetting(), 0);
    KvSetResourceLanguage(1041);
}
