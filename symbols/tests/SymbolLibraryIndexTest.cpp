/*
 * Checks how symbol names are listed from library files and how a symbol is deleted from one. Each
 * test writes a small library into its own scratch folder, reads it back into a map keyed by
 * symbol number minus one, and compares keys and names. The readers replace what the map held
 * before, so one map can serve several reads in a row. The deletion test compares the file byte by
 * byte, since only the symbol's index entry may change and its data stays in place.
 */
#include "symbols/SymbolLibraryIndex.h"

#include "common/SymParts.h"
#include "common/SymPartsKubun.h"
#include "document/tests/ResourceScope.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinDefs.h"
#include "symbols/tests/LibraryMaker.h"
#include "uitools/StringEx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace symbols_test;

namespace {

// Opened in binary mode so that no line ending is translated and the offsets match the file. A
// file that cannot be opened gives an empty vector.
std::vector<BYTE> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

struct TagCase {
    const char* name;
    LibraryTag tag;
};

} // namespace

TEST(SymbolLibraryIndex, NamesOfEveryTagKeyedByNumberMinusOne)
{
    // The name field's width and encoding follow the tag: a name of 40
    // characters stays whole where the field holds it.
    const CString full40 = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    const TagCase cases[] = {{"stl", LibraryTag::Stl}, {"s70", LibraryTag::S70}, {"smb", LibraryTag::Smb},
                             {"ssw", LibraryTag::Ssw}, {"ssg", LibraryTag::Ssg}};
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        KvScratchFolder dir;
        // The file has the same neutral name for every tag, so the format cannot be told from the
        // extension.
        const CString path = dir.File("lib.lib");
        ASSERT_TRUE(MakeLibrary(c.tag, path));
        ASSERT_EQ(WriteSymbol(c.tag, path, 1, L"RELAY"), 1);
        ASSERT_EQ(WriteSymbol(c.tag, path, 5, L"リレー"), 1);
        ASSERT_EQ(WriteSymbol(c.tag, path, 9999, full40), 1);

        KvSymbolNameMap names;
        // An entry left from earlier must not survive the read. With it the size would be 4
        // instead of 3.
        names[77] = L"stale";
        ASSERT_TRUE(ReadLibrarySymbolNames(path, IsSignTag(c.tag), names, nullptr));
        ASSERT_EQ(names.size(), 3u);
        ASSERT_TRUE(names.count(0) && names.count(4) && names.count(9998));
        if (IsSignTag(c.tag)) {
            // In the sign libraries a half-width name comes back in full width, while a name
            // already in full width stays as it is.
            EXPECT_EQ(names[0], CStringEx::ToZenkaku(L"RELAY"));
            EXPECT_EQ(names[4], L"リレー");
        } else {
            EXPECT_EQ(names[0], L"RELAY");
            EXPECT_EQ(names[4], L"リレー");
            // The 40-character name stays whole in S70. The STL field cuts it to its first 20
            // characters, and the SMB field has room for all 40. The sign libraries are not
            // checked for this name.
            if (c.tag == LibraryTag::S70)
                EXPECT_EQ(names[9998], full40);
            else  // 40 bytes
                EXPECT_EQ(names[9998], full40.Left(c.tag == LibraryTag::Stl ? 20 : 40));
        }
    }
}

TEST(SymbolLibraryIndex, RangesReadOnlyExistingSymbolsInFullWidth)
{
    KvScratchFolder dir;
    const CString path = dir.File("lib.STW");
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, path));
    for (short n : {2, 3, 5, 8})
        ASSERT_EQ(WriteSymbol(LibraryTag::S70, path, n, L"CR"), 1);
    KvSymbolNameMap names;
    // Both ends of a range count. 3 to 5 finds numbers 3 and 5 and skips the missing 4, 8 to 8
    // finds one symbol, and number 2 lies outside both, which leaves the keys 2, 4 and 7.
    std::vector<KvSymbolRange> ranges = {{3, 5}, {8, 8}};
    ASSERT_TRUE(ReadLibrarySymbolNames(path, false, names, &ranges));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], L"ＣＲ");
    EXPECT_EQ(names[4], L"ＣＲ");
    EXPECT_EQ(names[7], L"ＣＲ");

    // An empty range list reads every symbol, unconverted.
    ranges.clear();
    ASSERT_TRUE(ReadLibrarySymbolNames(path, false, names, &ranges));
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], L"CR");
}

TEST(SymbolLibraryIndex, MissingOrShortFiles)
{
    KvScratchFolder dir;
    KvSymbolNameMap names;
    EXPECT_FALSE(ReadLibrarySymbolNames(dir.File("none.STW"), false, names, nullptr));
    EXPECT_FALSE(ReadLibrarySymbolNames(L"", false, names, nullptr));
    // A header without its index lists nothing, but the file was opened.
    std::ofstream(dir.Native("short.STW"), std::ios::binary) << std::string(64, '\0');
    // TRUE therefore does not mean that symbols were found. Callers have to look at the map as
    // well.
    EXPECT_TRUE(ReadLibrarySymbolNames(dir.File("short.STW"), false, names, nullptr));
    EXPECT_TRUE(names.empty());
}

TEST(SymbolLibraryIndex, PartNamesByWhichAndSelection)
{
    KvScratchFolder dir;
    const CString path = dir.File("lib.STW");
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, path));
    for (short n : {1, 2, 3, 4})
        ASSERT_EQ(WriteSymbol(LibraryTag::S70, path, n, L"P"), 1);

    // The first classification has one part with the numbers 1 and 2. The second has two parts,
    // one with only a first number, 3, and one with only a second number, 4. A 0 means the part
    // has no symbol in that position.
    CObList classifications;
    auto* k1 = new CSymPartsKubun;
    auto* p1 = new CSymParts;
    p1->m_nNo1 = 1;
    p1->m_nNo2 = 2;
    k1->m_Members.AddTail(p1);
    auto* k2 = new CSymPartsKubun;
    auto* p2 = new CSymParts;
    p2->m_nNo1 = 3;
    p2->m_nNo2 = 0;
    auto* p3 = new CSymParts;
    p3->m_nNo1 = 0;
    p3->m_nNo2 = 4;
    k2->m_Members.AddTail(p2);
    k2->m_Members.AddTail(p3);
    classifications.AddTail(k1);
    classifications.AddTail(k2);

    // The comparison with a fixed list relies on the map running in ascending key order.
    auto keys = [](const KvSymbolNameMap& m) {
        std::vector<WORD> out;
        for (const auto& [k, v] : m)
            out.push_back(k);
        return out;
    };
    KvSymbolNameMap names;
    ASSERT_TRUE(ReadPartSymbolNames(path, false, names, 0, nullptr, nullptr, &classifications));
    EXPECT_EQ(keys(names), (std::vector<WORD>{0, 1, 2, 3}));
    EXPECT_EQ(names[0], L"Ｐ");
    // Selector 1 takes only the first numbers, 1 and 3, which are the keys 0 and 2. The 0 in the
    // last part adds nothing.
    ASSERT_TRUE(ReadPartSymbolNames(path, false, names, 1, nullptr, nullptr, &classifications));
    EXPECT_EQ(keys(names), (std::vector<WORD>{0, 2}));
    // Selector 2 takes the second numbers, here limited to the classification k2, so only number 4
    // with key 3 is left.
    ASSERT_TRUE(ReadPartSymbolNames(path, false, names, 2, k2, nullptr, &classifications));
    EXPECT_EQ(keys(names), (std::vector<WORD>{3}));
    // A given part decides over a given classification: p1 belongs to k1, yet its numbers 1 and 2
    // are listed although k2 is passed.
    ASSERT_TRUE(ReadPartSymbolNames(path, false, names, 0, k2, p1, &classifications));
    EXPECT_EQ(keys(names), (std::vector<WORD>{0, 1}));
    EXPECT_FALSE(ReadPartSymbolNames(L"", false, names, 0, nullptr, nullptr, &classifications));
    // Open as a sign-symbol document the library lists no parts' symbols,
    // even names a read before left in the map.
    ASSERT_TRUE(ReadPartSymbolNames(path, false, names, 0, nullptr, nullptr, &classifications));
    ASSERT_FALSE(names.empty());
    EXPECT_FALSE(ReadPartSymbolNames(path, true, names, 0, nullptr, nullptr, &classifications));
    EXPECT_TRUE(names.empty());

    // The list does not delete its elements, so each classification is removed and deleted by
    // hand.
    while (!classifications.IsEmpty())
        delete classifications.RemoveHead();
}

TEST(SymbolLibraryIndex, DeleteFreesOnlyTheIndexEntry)
{
    ResourceScope resources;
    KvScratchFolder dir;
    const CString path = dir.File("lib.STW");
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, path));
    for (short n : {6, 7})
        ASSERT_EQ(WriteSymbol(LibraryTag::S70, path, n, L"DEL"), 1);
    const std::vector<BYTE> before = FileBytes(dir.Native("lib.STW"));

    CScriptedUser user;
    int removed = 0;
    // Counts the notifications. It must run once for a real deletion and not at all when the user
    // declines or the call fails.
    auto onRemoved = [&removed] { ++removed; };
    // No (and the default button) leaves the file alone.
    user.QueueMessageBoxAnswer(IDNO);
    EXPECT_FALSE(DeleteLibrarySymbol(path, 7, TRUE, onRemoved));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"[ Symbol No.7 ]"), -1);
    EXPECT_EQ(FileBytes(dir.Native("lib.STW")), before);
    EXPECT_EQ(removed, 0);

    user.QueueMessageBoxAnswer(IDYES);
    EXPECT_TRUE(DeleteLibrarySymbol(path, 7, TRUE, onRemoved));
    EXPECT_EQ(removed, 1);
    const std::vector<BYTE> after = FileBytes(dir.Native("lib.STW"));
    ASSERT_EQ(after.size(), before.size());
    // The index starts after a 64-byte header and has 3 bytes for each number. Number 7 is entry
    // 6, so its first byte is at 64 + 3 * 6 = 82, the one offset allowed to differ.
    for (size_t i = 0; i < after.size(); ++i) {
        if (i != 64 + 3 * 6) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    }
    EXPECT_EQ(after[64 + 3 * 6], 0xFF);

    KvSymbolNameMap names;
    ASSERT_TRUE(ReadLibrarySymbolNames(path, false, names, nullptr));
    EXPECT_EQ(names.size(), 1u);
    // Key 5 is number 6, the neighbour that must survive.
    EXPECT_TRUE(names.count(5));

    // Out-of-range numbers and missing files change nothing.
    EXPECT_FALSE(DeleteLibrarySymbol(path, 0, FALSE, onRemoved));
    // 0 and 10000 are the values just outside the valid numbers 1 to 9999.
    EXPECT_FALSE(DeleteLibrarySymbol(path, 10000, FALSE, onRemoved));
    EXPECT_FALSE(DeleteLibrarySymbol(dir.File("none.STW"), 1, FALSE, onRemoved));
    EXPECT_EQ(removed, 1);
}
