// Shortcut keys: the defaults, the file, the names and the reservation rule.
#include "app/ShortcutTable.h"
#include "app/tests/AppTestSupport.h"

#include <fstream>
#include <iterator>

namespace {

// Tests the shortcut table without any dialog: looking up, assigning and removing bindings, saving
// and loading them, naming keys and refusing keys that may not be assigned. The table is an
// ordered list in which a command may have several bindings, so the order of the defaults decides
// which one a lookup by command finds. File tests write into a scratch folder and compare raw
// bytes as well as what Load brings back.
std::string ReadShortcutBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ShortcutTable, NineDefaultsInOrderAndFirstBindingWins)
{
    CShortcutTable table;
    table.AddDefaults();
    ASSERT_EQ(table.Count(), 9u);
    // Each row is command, key code and modifiers, where 2 is Ctrl. 33011 and 33012 have two rows
    // each: a letter first, then a keypad key.
    const int expected[9][3] = {{33011, 78, 0}, {33011, 110, 0}, {33012, 66, 0}, {33012, 98, 0}, {33883, 73, 2},
                                {33384, 70, 2}, {33016, 90, 0},  {33886, 75, 2}, {33003, 81, 0}};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(table.At(i).m_nCommand, expected[i][0]) << i;
        EXPECT_EQ(table.At(i).m_wKey, expected[i][1]) << i;
        EXPECT_EQ(table.At(i).m_bModifiers, expected[i][2]) << i;
    }
    EXPECT_EQ(table.FindCommand(98, 0), 33012);   // keypad 2: previous page
    EXPECT_EQ(table.FindCommand(110, 0), 33011);  // keypad point: next page
    // The modifiers must match exactly; 0 means that no command has the key.
    EXPECT_EQ(table.FindCommand(73, 0), 0);       // I needs Ctrl
    EXPECT_EQ(table.Find(33011)->m_wKey, 78);
    EXPECT_EQ(table.Find(12345), nullptr);

    // Assign changes the first binding; Remove drops the first.
    table.Assign(33011, 'E', 2);
    EXPECT_EQ(table.At(0).m_wKey, 'E');
    EXPECT_EQ(table.At(1).m_wKey, 110);
    table.Assign(40000, 'J', 3);
    // Command 40000 had no binding, so Assign appended one instead of changing a row.
    EXPECT_EQ(table.Count(), 10u);
    EXPECT_TRUE(table.Remove(33012));
    // With the B binding (66) gone, the second one (98) is now the first found.
    EXPECT_EQ(table.Find(33012)->m_wKey, 98);
    EXPECT_FALSE(table.Remove(12345));
}

TEST(ShortcutTable, FileHoldsTwelveByteRecordsAndReadsBack)
{
    KvScratchFolder dir;
    CShortcutTable table;
    table.AddDefaults();
    table.Assign(0x12345, 0x1A2, 3);  // a key code above one byte, both modifiers
    ASSERT_TRUE(table.Save(dir.File("shortcut.set")));
    const std::string bytes = ReadShortcutBytes(dir.Native("shortcut.set"));
    // Ten records of 12 bytes and no header: 120 bytes.
    ASSERT_EQ(bytes.size(), 10u * 12u);
    // The new binding was appended, so its record is the tenth and starts at byte 108.
    const auto* last = reinterpret_cast<const unsigned char*>(bytes.data()) + 9 * 12;
    // The command takes bytes 4 to 7, low byte first: 0x12345 is stored as 45 23 01 00. The key
    // follows in bytes 8 and 9, the modifiers in byte 10.
    EXPECT_EQ(last[4], 0x45);
    EXPECT_EQ(last[5], 0x23);
    EXPECT_EQ(last[6], 0x01);
    EXPECT_EQ(last[7], 0x00);
    EXPECT_EQ(last[8], 0xA2);
    EXPECT_EQ(last[9], 0x01);
    EXPECT_EQ(last[10], 3);

    // The user's bindings come back at the next start.
    CShortcutTable again;
    table.Remove(0x12345);
    // This command already has Ctrl+F, so its binding is changed in place; with the tenth removed,
    // nine remain.
    table.Assign(33384, 'E', 2);
    ASSERT_TRUE(table.Save(dir.File("shortcut.set")));
    ASSERT_TRUE(again.Load(dir.File("shortcut.set")));
    ASSERT_EQ(again.Count(), 9u);
    EXPECT_EQ(again.FindCommand('E', 2), 33384);
    EXPECT_EQ(again.FindCommand('F', 2), 0);

    // An empty list writes an empty file, which reads as no bindings.
    CShortcutTable empty;
    ASSERT_TRUE(empty.Save(dir.File("shortcut.set")));
    // The helper also returns no bytes for a missing file. The Load that follows tells the two
    // apart, since it fails on a missing file.
    EXPECT_EQ(ReadShortcutBytes(dir.Native("shortcut.set")).size(), 0u);
    ASSERT_TRUE(again.Load(dir.File("shortcut.set")));
    // The nine bindings held before are gone: Load replaces the list and does not add to it.
    EXPECT_EQ(again.Count(), 0u);
}

TEST(ShortcutTable, DamagedOrMissingFileLeavesTheListAlone)
{
    KvScratchFolder dir;
    CShortcutTable table;
    table.AddDefaults();
    EXPECT_FALSE(table.Load(dir.File("missing.set")));
    // Apart from the first, each case is one whole record with a single bad field. The explicit
    // length 12 is needed because the bytes contain zeros, which would otherwise end the string.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not whole records", std::string(13, '\0')},
        {"modifiers 7", std::string("\0\0\0\0\x10\x81\0\0\x41\0\x07\0", 12)},
        {"key 0", std::string("\0\0\0\0\x10\x81\0\0\0\0\0\0", 12)},
        {"command 0", std::string("\0\0\0\0\0\0\0\0\x41\0\0\0", 12)},
    };
    for (const auto& c : cases) {
        KvWriteTestBytes(dir.Native("bad.set"), c.bytes);
        EXPECT_FALSE(table.Load(dir.File("bad.set"))) << c.what;
        // Still nine: a refused file must not clear or partly replace the bindings in use.
        EXPECT_EQ(table.Count(), 9u) << c.what;
    }
    // A file that cannot be written leaves nothing behind.
    EXPECT_FALSE(table.Save(dir.File("no such folder/shortcut.set")));
}

TEST(ShortcutTable, KeyNamesAndTexts)
{
    // The last four cases have no name. 108 lies among the named keypad keys and 136 just past
    // F24, so both test the edges of the ranges.
    const struct {
        WORD key;
        const wchar_t* name;
    } names[] = {{'0', L"0"}, {'9', L"9"}, {'A', L"A"}, {'Z', L"Z"}, {106, L"*"},  {107, L"+"},  {109, L"-"},
                 {110, L"."}, {111, L"/"}, {112, L"F1"}, {123, L"F12"}, {135, L"F24"}, {108, L""}, {136, L""},
                 {13, L""},   {96, L""}};
    for (const auto& n : names)
        EXPECT_EQ(std::wstring(CShortcutTable::KeyName(n.key).GetString()), n.name) << n.key;
    EXPECT_EQ(std::wstring(CShortcutTable::KeyText('S', 3).GetString()), L"[Shift]+[Ctrl]+'S'");
    EXPECT_EQ(std::wstring(CShortcutTable::KeyText('S', 2).GetString()), L"[Ctrl]+'S'");
    // F1 is 112, so 117 is F6.
    EXPECT_EQ(std::wstring(CShortcutTable::KeyText(117, 1).GetString()), L"[Shift]+'F6'");
    EXPECT_EQ(std::wstring(CShortcutTable::KeyText(110, 0).GetString()), L"'.'");
    EXPECT_TRUE(CShortcutTable::KeyText(13, 0).IsEmpty());
}

TEST(ShortcutTable, ReservedAndTakenKeysCannotBeAssigned)
{
    CShortcutTable table;
    table.AddDefaults();
    // The defaults matter here: N alone and Ctrl+F are refused because commands have them, while
    // Shift+Q is free since Q is bound without Shift. Other refusals are reserved keys, such as
    // the bare digits, and depend on the modifiers: Ctrl+S is refused, Shift+Ctrl+S is not.
    const struct {
        WORD key;
        BYTE modifiers;
        bool assignable;
    } cases[] = {
        {'5', 0, false}, {'0', 0, false}, {112, 0, false}, {117, 0, false}, {121, 0, false}, {113, 0, true},
        {112, 1, false}, {117, 1, false}, {121, 1, true},  {'5', 1, true},   {'C', 2, false}, {'N', 2, false},
        {'O', 2, false}, {'P', 2, false}, {'S', 2, false}, {'V', 2, false}, {'X', 2, false}, {'Z', 2, false},
        {'E', 2, true},  {'S', 3, true},  {'Z', 3, true},  {'N', 0, false}, {'F', 2, false}, {'Q', 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.IsAssignable(c.key, c.modifiers), c.assignable) << c.key << "/" << int(c.modifiers);
}
