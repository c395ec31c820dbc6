// The resource-script reader: every script of resources/, menus and tool
// bars, and faults named by script, line and column.
#include <gtest/gtest.h>

#include "platform/core/rc/RcScript.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

#ifndef KV_SOURCE_DIR
#error KV_SOURCE_DIR names the source tree
#endif

// The shape of a menu: what a position holds, without the texts.
std::string Shape(const std::vector<kvrc::MenuItem>& items)
{
    // Each entry ends in a comma and a popup wraps its own entries in brackets: a popup holding
    // command 5 and a separator, followed by a checked command 7, gives "[5,-,],7c,". The flag
    // letters come in the fixed order c, g, i. A popup's own flags and number leave no trace, so
    // tests that care about them must look at the item itself.
    std::string s;
    for (const auto& i : items) {
        if (i.separator)
            s += "-";
        else if (i.popup)
            s += "[" + Shape(i.items) + "]";
        else
            s += std::to_string(i.id) + (i.checked ? "c" : "") + (i.grayed ? "g" : "") + (i.inactive ? "i" : "");
        s += ",";
    }
    return s;
}

TEST(RcScriptTest, EveryScriptOfTheResourcesReads)
{
    // KV_SOURCE_DIR is set by the build, so the test reads the scripts of the source tree and does
    // not depend on the working directory.
    const fs::path root = fs::path(KV_SOURCE_DIR) / "resources";
    const std::vector<fs::path> includes{root, root / "ids"};
    // What one script holds in one language. The shapes are keyed by resource number, so two
    // languages can be compared without regard to the order of the resources in the script.
    struct Found {
        size_t strings = 0, dialogs = 0, menus = 0, toolbars = 0, pictures = 0;
        std::map<std::uint32_t, std::string> menuShapes, barShapes;
    };
    std::map<std::string, std::map<std::string, Found>> byFile;  // file -> lang -> found
    // A module's scripts (<module>.rc, <module>_*.rc) load as one table: a
    // number defined in two of them would keep only one of the texts.
    std::map<std::string, std::map<std::uint32_t, std::string>> stringOwners;  // lang/module -> number -> file
    size_t scripts = 0;
    for (const char* lang : {"ja", "en"}) {
        for (const auto& entry : fs::directory_iterator(root / lang)) {
            if (entry.path().extension() != ".rc")
                continue;
            // The name handed to Expand and Parse carries the language folder, as in "ja/app.rc",
            // because the same file name can occur under both languages and faults must tell them
            // apart.
            const std::string name = std::string(lang) + "/" + entry.path().filename().string();
            std::string text, expandError;
            // Parse works on the text Expand fills in, so a failed expansion ends the test here.
            ASSERT_TRUE(kvrc::Expand(entry.path(), name, includes, text, expandError)) << expandError;
            kvrc::Script script;
            kvrc::Error error;
            ASSERT_TRUE(kvrc::Parse(text, name, script, &error)) << error.Text();
            // File name first and language second puts the two translations of one script side by
            // side for the comparison at the end.
            Found& f = byFile[entry.path().filename().string()][lang];
            f.strings = script.strings.size();
            f.dialogs = script.dialogs.size();
            f.menus = script.menus.size();
            f.toolbars = script.toolbars.size();
            f.pictures = script.pictures.size();
            const std::string stem = entry.path().stem().string();
            // The module is the stem up to the first underscore: "viewer_menus" gives "viewer".
            // Without an underscore find returns npos and substr keeps the whole stem, so
            // "viewer.rc" lands in the same module.
            const std::string module = std::string(lang) + "/" + stem.substr(0, stem.find('_'));
            for (const auto& [number, text] : script.strings) {
                // emplace leaves an existing entry alone, so on a duplicate number fresh is false
                // and at still points to the script that defined it first, which lets the message
                // name both.
                const auto [at, fresh] = stringOwners[module].emplace(number, name);
                EXPECT_TRUE(fresh) << "string " << number << " is defined in " << at->second << " and " << name;
            }
            for (const auto& m : script.menus)
                f.menuShapes[m.id] = Shape(m.items);
            for (const auto& b : script.toolbars) {
                // A bar of 16 by 15 with a button, a separator and another button reads
                // "16x15:57601,0,33001,". Separators count as 0, so a moved separator changes the
                // shape too.
                std::string shape = std::to_string(b.buttonWidth) + "x" + std::to_string(b.buttonHeight) + ":";
                for (auto c : b.buttons)
                    shape += std::to_string(c) + ",";
                f.barShapes[b.id] = shape;
            }
            ++scripts;
        }
    }
    // Without a lower bound, an empty or misplaced folder would let the test pass with nothing
    // read.
    EXPECT_GE(scripts, 10u);
    std::cout << "script                        lang strings dialogs menus toolbars pictures\n";
    size_t menus = 0, toolbars = 0, dialogs = 0;
    for (const auto& [file, langs] : byFile) {
        for (const auto& [lang, f] : langs) {
            std::printf("%-30s %-4s %7zu %7zu %5zu %8zu %8zu\n", file.c_str(), lang.c_str(), f.strings, f.dialogs,
                        f.menus, f.toolbars, f.pictures);
            menus += f.menus;
            toolbars += f.toolbars;
            dialogs += f.dialogs;
        }
        // Code trims menus by position: both languages hold the same items
        // at the same places, and the same tool bars.
        const auto ja = langs.find("ja");
        const auto en = langs.find("en");
        // A script that exists in one language is listed above but has no partner to be compared
        // with.
        if (ja != langs.end() && en != langs.end()) {
            // Equal maps mean the same menu numbers and, for each, the same commands, nesting and
            // initial check, gray and inactive states. Differences in the texts are expected and
            // do not show in a shape.
            EXPECT_EQ(ja->second.menuShapes, en->second.menuShapes) << file;
            EXPECT_EQ(ja->second.barShapes, en->second.barShapes) << file;
            // Dialogs are compared by their number alone, not by their contents.
            EXPECT_EQ(ja->second.dialogs, en->second.dialogs) << file;
        }
    }
    EXPECT_GT(menus, 0u);
    EXPECT_GT(toolbars, 0u);
    EXPECT_GT(dialogs, 0u);
}

TEST(RcScriptTest, MenusAndToolBarsKeepTheirItems)
{
    // A raw string hands escapes such as \t over as two characters, so decoding them is the
    // reader's work. IDR_MAIN numbers both a menu and an accelerator table, which is allowed
    // because the two kinds are kept in separate lists. Sums such as ID_BASE + 1 must come out as
    // 33001.
    const char* script = R"rc(
#define ID_OPEN 57601
#define ID_BASE 33000
#ifdef APSTUDIO_INVOKED
1 TEXTINCLUDE BEGIN "resource.h\0" END
#endif
#if !defined(AFX_RESOURCE_DLL) || defined(AFX_TARG_JPN)
#define IDR_MAIN 128
#else
#define IDR_MAIN 999
#endif
IDR_MAIN MENU DISCARDABLE
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open\tCtrl+O", ID_OPEN
        MENUITEM SEPARATOR
        MENUITEM "&Grid", ID_BASE + 1, CHECKED, GRAYED
        MENUITEM "&Held", ID_BASE + 2, INACTIVE
        POPUP "Deeper", GRAYED
        BEGIN
            MENUITEM "Right\aAligned", ID_BASE + 3, MENUBARBREAK
        END
    END
    MENUITEM "&Help", ID_BASE + 4, HELP
END
129 MENUEX
BEGIN
    POPUP "&Edit", 0, MFT_STRING, MFS_ENABLED
    {
        MENUITEM "&Undo", 200, MFT_STRING, MFS_CHECKED | MFS_DEFAULT
        MENUITEM "", 0, MFT_SEPARATOR
        MENUITEM "Radio", 201, MFT_RADIOCHECK, MFS_GRAYED
    }
END
752 TOOLBAR 16, 15
BEGIN
    BUTTON ID_OPEN
    SEPARATOR
    BUTTON ID_BASE + 1
END
IDR_MAIN ACCELERATORS BEGIN "N", ID_OPEN, VIRTKEY, CONTROL END
)rc";
    kvrc::Script s;
    kvrc::Error error;
    ASSERT_TRUE(kvrc::Parse(script, "menus.rc", s, &error)) << error.Text();
    ASSERT_EQ(s.menus.size(), 2u);
    const kvrc::Menu& m = s.menus[0];
    EXPECT_EQ(m.id, 128u);
    // Number 128 shows that the first branch of the #if was taken. In the shape, "&Grid" is 33001
    // with both flags, "&Held" carries i, and "Deeper" appears as the inner brackets around 33003.
    // Help stands outside the popup as 33004.
    EXPECT_EQ(Shape(m.items), "[57601,-,33001cg,33002i,[33003,],],33004,");
    const auto& file = m.items[0];
    EXPECT_EQ(file.text, "&File");
    EXPECT_EQ(file.items[0].text, "&Open\tCtrl+O");
    // The gray state of a popup is not part of its shape and so gets its own check.
    EXPECT_TRUE(file.items[4].grayed);
    // In a script \a marks right alignment and arrives as character 8, which C++ writes \b; it is
    // not the C++ \a, character 7.
    EXPECT_EQ(file.items[4].items[0].text, "Right\bAligned");
    EXPECT_TRUE(file.items[4].items[0].menuBarBreak);
    EXPECT_TRUE(m.items[1].help);

    const kvrc::Menu& ex = s.menus[1];
    EXPECT_TRUE(ex.extended);
    // In the extended form, type and state are separate fields: MFT_SEPARATOR in the type gives
    // "-", and MFS_CHECKED | MFS_DEFAULT yields the c while the default mark goes to its own
    // member, checked next.
    EXPECT_EQ(Shape(ex.items), "[200c,-,201g,],");
    EXPECT_TRUE(ex.items[0].items[0].defaultItem);
    EXPECT_TRUE(ex.items[0].items[2].radio);

    ASSERT_EQ(s.toolbars.size(), 1u);
    EXPECT_EQ(s.toolbars[0].id, 752u);
    EXPECT_EQ(s.toolbars[0].buttonWidth, 16);
    EXPECT_EQ(s.toolbars[0].buttonHeight, 15);
    // A separator stays in the list as 0, so positions in the bar match the lines of the script.
    EXPECT_EQ(s.toolbars[0].buttons, (std::vector<std::uint32_t>{57601, 0, 33001}));
    ASSERT_EQ(s.accelerators.size(), 1u);
    EXPECT_EQ(s.accelerators[0].keys.size(), 1u);
    EXPECT_EQ(s.skipped.count("TEXTINCLUDE"), 0u);  // its #ifdef was off
}

TEST(RcScriptTest, DamagedScriptsNameScriptLineAndColumn)
{
    struct Case {
        const char* script;
        const char* expected;  // a part of the message
    } cases[] = {
        {"1 MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n    MENUITEM \"Open\", 57601\n  END\n", "x.rc: line 7, column 1: menu without END"},
        {"1 MENU\nBEGIN\n    MENUITEM \"Open\" 57601\nEND\n", "x.rc: line 3, column 21: ',' expected before the command number"},
        {"1 MENU\nBEGIN\n    MENUITEM \"Open\", ID_NOWHERE\nEND\n", "x.rc: line 3, column 22: unknown name ID_NOWHERE"},
        {"1 MENU\nBEGIN\n    ITEM \"Open\", 5\nEND\n", "line 3, column 5: MENUITEM or POPUP expected"},
        {"1 MENU\nBEGIN\n    POPUP \"File\"\n    MENUITEM \"x\", 5\nEND\n", "line 4, column 5: POPUP \"File\" without BEGIN"},
        {"2 TOOLBAR 16 15\nBEGIN\nEND\n", "line 1, column 14: ',' expected"},
        {"2 TOOLBAR 16, 15\nBEGIN\n  BUTTON 5\n  BOX 6\nEND\n", "line 4, column 3: BUTTON or SEPARATOR expected"},
        {"3 DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOWHERE\nBEGIN\nEND\n", "line 2, column 18: unknown name WS_NOWHERE"},
        {"3 DIALOGEX 0, 0, 10, 10\nBEGIN\n    LTEXT \"a\", 1, 2, 3, 4\nEND\n", "line 4, column 1: ',' expected in the control's rectangle"},
        {"3 DIALOGEX 0, 0, 10, 10\nBEGIN\n    WIDGET \"a\", 1, 2, 3, 4, 5\nEND\n", "line 3, column 5: unknown control WIDGET"},
        {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  2 \"b\n", "line 4, column 5: line break inside a string"},
        {"#if 1\nSTRINGTABLE BEGIN 1 \"a\" END\n", "#if without #endif"},
        {"/* never closed\n", "line 1, column 1: comment not closed"},
        {"5 BITMAP\n", "file name expected for BITMAP 5"},
        {"1 MENU\nBEGIN\n  MENUITEM \"x\", 0x1FFFFFFFF\nEND\n", "line 3, column 17: bad number 0x1FFFFFFFF"},
        // A header put in place by the embedding names itself.
        {"#line 1 \"ids/test.h\"\n#define A 1\n#define B (A +)\n#line 3 \"ja/test.rc\"\n\nSTRINGTABLE BEGIN B \"x\" END\n",
         "ja/test.rc: line 4, column 19: number expected before ')'"},
    };
    for (const auto& c : cases) {
        kvrc::Script s;
        kvrc::Error error;
        EXPECT_FALSE(kvrc::Parse(c.script, "x.rc", s, &error)) << c.script;
        // The expected text may leave out the script name or the position, so a search for a part
        // is used and not equality.
        EXPECT_NE(error.Text().find(c.expected), std::string::npos) << c.script << "\n  got: " << error.Text();
    }
}

TEST(RcScriptTest, ExpandPutsHeadersInPlaceWithTheirNames)
{
    // The process number keeps test runs at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("kvrc_expand_" + std::to_string(::getpid()));
    fs::create_directories(dir / "ids");
    {
        // Each stream is a temporary that is closed at the end of its statement, so the files are
        // complete before Expand reads them. IDS_B is left as an unfinished sum on purpose: the
        // definition itself is accepted and the fault arises where the name is used.
        std::ofstream(dir / "ids" / "names.h") << "#define IDS_A 10\n#define IDS_B IDS_A +\n";
        std::ofstream(dir / "x.rc") << "#include \"names.h\"\n#include <winres.h>\n\nSTRINGTABLE\nBEGIN\n"
                                       "  IDS_A \"a\"\n  IDS_B \"b\"\nEND\n";
    }
    std::string text, error;
    std::vector<fs::path> included;
    // The header <winres.h> is not in the include folder, and that alone does not make Expand
    // fail.
    ASSERT_TRUE(kvrc::Expand(dir / "x.rc", "ja/x.rc", {dir / "ids"}, text, error, &included)) << error;
    // What the build is to watch: the header found, not the one left out.
    EXPECT_EQ(included, std::vector<fs::path>{dir / "ids" / "names.h"});
    kvrc::Script s;
    kvrc::Error fault;
    EXPECT_FALSE(kvrc::Parse(text, "ja/x.rc", s, &fault));
    // The use is named where it is, in the script, past the header's lines.
    EXPECT_EQ(fault.script, "ja/x.rc");
    EXPECT_EQ(fault.line, 7);
    // What was read before the fault stays in the script, even though Parse returned false.
    EXPECT_EQ(s.strings[10], "a");
    fs::remove_all(dir);
}

}  // namespace

// A script may include the framework's header of standard numbers: its
// declarations are not resources, and nothing of the script after it may
// be lost to them.
TEST(RcScriptTest, HeadersWithDeclarationsGiveTheirNumbersOnly)
{
    const fs::path dir = fs::temp_directory_path() / ("kvrc-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    // The nested include says "sub/more.h", which exists as seen from the include folder and not
    // from the folder of ids.h itself. The braces and semicolons of the struct and the function
    // must be passed over whole, and ID_LONG takes its value from the continued line.
    std::ofstream(dir / "sub" / "ids.h") << "#pragma once\n#include \"sub/more.h\"\n"
                                          << "typedef unsigned int UINT;\nstruct POINT { long x; long y; };\n"
                                          << "inline int Twice(int v) { return v * 2; }\n"
                                          << "#define ID_FIRST 0xE100\n#define ID_LONG \\\n    0xE101\n";
    std::ofstream(dir / "sub" / "more.h") << "class CWnd;\n#define ID_MORE 0xE102\n";
    std::ofstream(dir / "app.rc") << "#include \"sub/ids.h\"\nSTRINGTABLE\nBEGIN\n    ID_FIRST \"New\\nNew\"\n"
                                  << "    ID_LONG \"Open\"\n    ID_MORE \"More\"\nEND\n"
                                  << "1 ACCELERATORS\nBEGIN\n    \"N\", ID_FIRST, VIRTKEY, CONTROL\n"
                                  << "    VK_F2, ID_LONG, VIRTKEY, SHIFT, ALT\n    \"^O\", ID_MORE\n    \"a\", ID_MORE, ASCII\nEND\n";
    std::string text, error;
    ASSERT_TRUE(kvrc::Expand(dir / "app.rc", "en/app.rc", {dir}, text, error)) << error;
    kvrc::Script script;
    kvrc::Error fault;
    ASSERT_TRUE(kvrc::Parse(text, "en/app.rc", script, &fault)) << fault.Text();
    // Comparing the whole map also proves that no declaration left an extra entry behind.
    EXPECT_EQ(script.strings, (std::map<std::uint32_t, std::string>{{0xE100, "New\nNew"}, {0xE101, "Open"}, {0xE102, "More"}}));
    ASSERT_EQ(script.accelerators.size(), 1u);
    const auto& keys = script.accelerators[0].keys;
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, static_cast<std::uint32_t>('N'));
    // The flags are the ACCEL bits of Windows: 0x01 virtual key, 0x04 Shift, 0x08 Control, 0x10
    // Alt. "N" with VIRTKEY and CONTROL gives 0x09, and the F2 entry adds up to 0x15.
    EXPECT_EQ(keys[0].flags, 0x01 | 0x08);
    EXPECT_EQ(keys[1].key, 0x71u);  // F2
    EXPECT_EQ(keys[1].flags, 0x01 | 0x04 | 0x10);
    // A caret turns the letter into its control character: O is 0x4F, less 0x40 leaves 15. Control
    // is then part of the key code, so the flags stay 0.
    EXPECT_EQ(keys[2].key, 15u);  // Ctrl+O as a character
    EXPECT_EQ(keys[2].flags, 0);
    // A character key keeps its case, so this is 0x61 and not the code of the A key.
    EXPECT_EQ(keys[3].key, static_cast<std::uint32_t>('a'));
    fs::remove_all(dir);
}

// Declarations written into a script itself stop the reader with a clear
// message instead of swallowing the string table that follows.
TEST(RcScriptTest, DeclarationsInAScriptAreRefusedNotSkipped)
{
    // The second script has no semicolon at all, so a reader that skipped a declaration up to the
    // next one would run to the end and lose the table without a word. The third has the form of a
    // numbered resource, but of a kind the reader does not take.
    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {"typedef unsigned int UINT;\nSTRINGTABLE\nBEGIN\n 1 \"one\"\nEND\n", "C declarations"},
        {"class CWnd\nSTRINGTABLE\nBEGIN\n 1 \"one\"\nEND\n", "no resource kind"},
        {"1 FONTDIR\n2 MENU\nBEGIN\nEND\n", "no resource kind"},
    };
    for (const auto& c : cases) {
        kvrc::Script script;
        kvrc::Error fault;
        EXPECT_FALSE(kvrc::Parse(c.script, "en/bad.rc", script, &fault)) << c.script;
        // The bare message is searched here, without the position that Text() adds.
        EXPECT_NE(fault.message.find(c.says), std::string::npos) << fault.Text();
    }
}

// A combo box's kind is a value in its two low bits: the kind the script writes replaces the default
// simple kind, so a drop-down stays editable instead of turning into a drop list.
TEST(RcScriptTest, ComboBoxKindReplacesTheDefault)
{
    // The script defines its own style names, with the L suffix that Windows headers use, so the
    // numbers below can be followed without any header.
    const char* script = R"rc(
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_AUTOHSCROLL 0x0040L
#define WS_VSCROLL 0x00200000L
10 DIALOGEX 0, 0, 100, 60
BEGIN
    COMBOBOX 1, 0, 0, 50, 40
    COMBOBOX 2, 0, 10, 50, 40, CBS_DROPDOWN | CBS_AUTOHSCROLL
    COMBOBOX 3, 0, 20, 50, 40, CBS_DROPDOWNLIST | WS_VSCROLL
    COMBOBOX 4, 0, 30, 50, 40, WS_VSCROLL
    COMBOBOX 5, 0, 40, 50, 40, CBS_SIMPLE
END
)rc";
    kvrc::Script s;
    kvrc::Error error;
    ASSERT_TRUE(kvrc::Parse(script, "combo.rc", s, &error)) << error.Text();
    ASSERT_EQ(s.dialogs.size(), 1u);
    const auto& c = s.dialogs[0].controls;
    ASSERT_EQ(c.size(), 5u);
    // Combos 1 and 4 name no kind and keep the default 1; WS_VSCROLL does not touch the low bits.
    // For combo 2, adding CBS_DROPDOWN to the default would give 1 | 2 = 3, a drop list, so 2 must
    // take the place of 1.
    const std::uint32_t kinds[] = {1, 2, 3, 1, 1};
    for (std::size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ(c[i].style & 0x3u, kinds[i]) << "combo " << c[i].id;
    EXPECT_NE(c[1].style & 0x40u, 0u);       // other flags still add
    EXPECT_NE(c[3].style & 0x00200000u, 0u);
    EXPECT_NE(c[0].style & 0x00010000u, 0u); // WS_TABSTOP kept from the default
}
