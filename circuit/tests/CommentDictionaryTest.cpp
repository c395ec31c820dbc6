/*
 * Checks the comment dictionary against real files: tests write raw bytes, load them, compare the
 * pairs in memory, save, and compare the bytes written. The dictionary is global state, namely a
 * list of pairs, a file path, a loaded flag and an index by main comment, so the fixture redirects
 * and resets it around each test. A load also settles the form, tab or comma, in which the next
 * save writes. An old dictionary file serves as a fallback while the new one does not exist.
 */
#include "circuit/CommentDictionary.h"
#include "circuit/tests/CommentFixture.h"
#include "document/tests/ResourceScope.h"

#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

// Binary mode keeps CR LF and the zero bytes of UTF-16 as given. The stream is a temporary that
// closes at the end of the statement, so the file is complete when a test loads it.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file gives an empty string here, so tests that care about the difference ask for the
// file's existence separately.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Pairs Entries()
{
    Pairs out;
    for (POSITION pos = g_LangDicList.GetHeadPosition(); pos;) {
        const auto* e = static_cast<const CLangDic*>(g_LangDicList.GetNext(pos));
        out.emplace_back(e->m_strMain.GetString(), e->m_strSub.GetString());
    }
    return out;
}

class CommentDictionaryTest : public ::testing::Test {
protected:
    // The old dictionary is removed before and after a test because a load falls back to it when
    // the new file is absent; a leftover would put its pairs into tests that expect an empty list.
    void SetUp() override
    {
        m_savedPath = g_LangDicPath;
        g_LangDicPath = m_folder.File("unicode_dic.txt");
        m_oldDic = KvNativePath(OldCommentDictionaryPath());
        std::filesystem::remove(m_oldDic);
    }
    // Freeing the list alone is not enough: the loaded flag and the path outlive the test as well
    // and would carry over into the next one.
    void TearDown() override
    {
        std::filesystem::remove(m_oldDic);
        FreeCommentDictionary();
        g_LangDicLoaded = false;
        g_LangDicPath = m_savedPath;
    }
    // Names the same file as g_LangDicPath, as a narrow path for the standard streams.
    std::string DicPath() const { return m_folder.Native("unicode_dic.txt"); }

    // The messages name the file: their texts must load.
    ResourceScope m_resources;
    KvScratchFolder m_folder;
    CString m_savedPath;
    std::string m_oldDic;
};

// Each file loads to the pairs shown and is written back, always as UTF-16,
// in the form it had.
TEST_F(CommentDictionaryTest, LoadsEitherFormAndWritesItBackAsUtf16)
{
    const std::string japanese = WideToCp932(L"主コメント,副");
    struct Case {
        const char* name;
        std::string file;
        Pairs pairs;
        std::string written;
    } cases[] = {
        {"utf16 tab form, empty line and three fields skipped, quotes trimmed",
         Utf16File(L"A\tB\r\n\r\nx\ty\tz\r\n\"Q\"\t\"R\r\nC\t\r\n"),
         {{L"A", L"B"}, {L"Q", L"R"}, {L"C", L""}},
         Utf16File(L"A\tB\r\nQ\tR\r\nC\t\r\n")},
        {"8-bit comma form: quoted comma, doubled quote, empty line, three fields",
         "\"x,y\",\"a\"\"b\"\r\n\nz\na,b,c\n",
         {{L"x,y", L"a\"b"}, {L"", L""}, {L"z", L""}},
         Utf16File(L"\"x,y\",\"a\"\"b\"\n\"\",\"\"\n\"z\",\"\"\n")},
        {"8-bit CP932 text in comma form", japanese + "\r\n",
         {{L"主コメント", L"副"}},
         Utf16File(L"\"主コメント\",\"副\"\n")},
        {"a tab on line 10 makes the tab form", std::string(9, '\n') + "m\ts\n",
         {{L"m", L"s"}},
         Utf16File(L"m\ts\r\n")},
        {"a tab only after line 10 leaves the comma form", std::string(10, '\n') + "m\ts\n",
         {{L"", L""}, {L"", L""}, {L"", L""}, {L"", L""}, {L"", L""}, {L"", L""}, {L"", L""}, {L"", L""},
          {L"", L""}, {L"", L""}, {L"m\ts", L""}},
         Utf16File(std::wstring() + L"\"\",\"\"\n\"\",\"\"\n\"\",\"\"\n\"\",\"\"\n\"\",\"\"\n\"\",\"\"\n\"\",\"\"\n" +
                   L"\"\",\"\"\n\"\",\"\"\n\"\",\"\"\n\"m\ts\",\"\"\n")},
    };
    // The cases share one path and one list, so each load must also drop the pairs of the case
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(DicPath(), c.file);
        EXPECT_EQ(LoadCommentDictionary(nullptr), 0);
        EXPECT_TRUE(g_LangDicLoaded);
        EXPECT_EQ(Entries(), c.pairs);
        EXPECT_EQ(SaveCommentDictionary(), 1);
        EXPECT_EQ(ReadBytes(DicPath()), c.written);
    }
}

TEST_F(CommentDictionaryTest, OldDictionaryIsReadOnlyUntilTheFirstSave)
{
    const std::string longMain(3000, 'M');
    // Trailing blanks are trimmed, a line without a tab is skipped, and a line is split at its
    // first tab only, so "v1, tab, v2" stays one sub comment. The main comment of 3000 characters
    // must come through uncut.
    WriteBytes(m_oldDic, WideToCp932(L"主\t副  \r\nno tab here\r\n") + longMain + "\tlong\r\nk\tv1\tv2\n");
    LoadCommentDictionary(nullptr);
    EXPECT_EQ(Entries(), (Pairs{{L"主", L"副"}, {std::wstring(3000, L'M'), L"long"}, {L"k", L"v1\tv2"}}));

    // The first save makes the UTF-16 file in tab form; the TAB inside a
    // text becomes a blank so that the pair still reads as two fields.
    ASSERT_EQ(SaveCommentDictionary(), 1);
    EXPECT_EQ(ReadBytes(DicPath()),
              Utf16File(L"主\t副\r\n" + std::wstring(3000, L'M') + L"\tlong\r\nk\tv1 v2\r\n"));

    // From here on the new file exists and wins: the changed old dictionary must have no effect,
    // and the three saved pairs come back.
    WriteBytes(m_oldDic, "other\tpair\r\n");
    LoadCommentDictionary(nullptr);
    EXPECT_EQ(Entries().size(), 3u);
    EXPECT_EQ(Entries()[0].first, L"主");
}

TEST_F(CommentDictionaryTest, NothingIsCreatedForAnEmptyListWithoutFile)
{
    LoadCommentDictionary(nullptr);
    EXPECT_TRUE(g_LangDicLoaded);
    EXPECT_TRUE(Entries().empty());
    // Saving counts as a success although no file is made.
    EXPECT_EQ(SaveCommentDictionary(), 1);
    EXPECT_FALSE(std::filesystem::exists(DicPath()));

    // An existing file emptied by the user is written as the mark alone.
    WriteBytes(DicPath(), Utf16File(L"a\tb\r\n"));
    LoadCommentDictionary(nullptr);
    // Emptying the list after a load stands for the user deleting the pairs. Since the file
    // exists, it has to be written, or the deleted pairs would return at the next load.
    FreeCommentDictionary();
    EXPECT_EQ(SaveCommentDictionary(), 1);
    EXPECT_EQ(ReadBytes(DicPath()), "\xFF\xFE");
}

TEST_F(CommentDictionaryTest, LookupsTakeTheFirstMatchAndInsertionKeepsOrder)
{
    EXPECT_EQ(LookupSubComment(L"A"), L"");  // nothing loaded yet
    WriteBytes(DicPath(), Utf16File(L"B\tfirst\r\nB\tsecond\r\nD\td\r\n"));
    LoadCommentDictionary(nullptr);
    EXPECT_EQ(LookupSubComment(L"B"), L"first");
    // Lookups respect case, and a text that is not found gives an empty string.
    EXPECT_EQ(LookupSubComment(L"b"), L"");
    EXPECT_EQ(LookupMainComment(L"second"), L"B");
    EXPECT_EQ(LookupMainComment(L"none"), L"");

    // The insertions cover the places in turn: between B and D, before the head, behind the tail,
    // and behind a run of equal main comments.
    InsertCommentSorted(L"C", L"c");
    InsertCommentSorted(L"A", L"a");
    InsertCommentSorted(L"Z", L"z");
    InsertCommentSorted(L"B", L"third");  // after the equal ones
    EXPECT_EQ(Entries(), (Pairs{{L"A", L"a"},
                                {L"B", L"first"},
                                {L"B", L"second"},
                                {L"B", L"third"},
                                {L"C", L"c"},
                                {L"D", L"d"},
                                {L"Z", L"z"}}));
    // The index is rebuilt after the insertions and before it is read. It points to the entries of
    // the list, so it is good only while they live; of equal main comments it holds the first.
    RebuildCommentMainIndex();
    // This has to stop the test, because the subscript below would yield a null pointer for a key
    // that is absent.
    ASSERT_EQ(g_LangDicMainIndex.count(L"B"), 1u);
    EXPECT_EQ(g_LangDicMainIndex[L"B"]->m_strSub, L"first");
    EXPECT_TRUE(IsCommentDictionaryEntry(g_LangDicMainIndex[L"B"]));
    int local = 0;
    EXPECT_FALSE(IsCommentDictionaryEntry(&local));
}

// A file that cannot be read is reported and never written over; a file
// that cannot be written is reported and keeps what it held.
TEST_F(CommentDictionaryTest, FailuresAreReportedAndLoseNothing)
{
    const std::string damaged = Utf16File(L"a\tb\r\n") + "x";  // cut inside a character
    WriteBytes(DicPath(), damaged);
    {
        CScriptedUser user;
        // Two answers are needed: one for the failed load and one for the refused save.
        user.QueueMessageBoxAnswer(IDOK);
        user.QueueMessageBoxAnswer(IDOK);
        EXPECT_EQ(LoadCommentDictionary(nullptr), -1);
        EXPECT_TRUE(g_LangDicLoaded);
        EXPECT_TRUE(Entries().empty());
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(CString(user.LastMessageBoxText()).Find(g_LangDicPath), -1);
        // Even with a new pair in the list, a save after a failed load must refuse, because it
        // would replace a file whose contents were not read.
        InsertCommentSorted(L"new", L"pair");
        EXPECT_EQ(SaveCommentDictionary(), 0);
        EXPECT_EQ(user.MessageBoxes().size(), 2u);
        EXPECT_EQ(ReadBytes(DicPath()), damaged);
    }

    // The folder is not there, so the file can neither be found by the load nor created by the
    // save.
    g_LangDicPath = m_folder.File("missing/unicode_dic.txt");
    LoadCommentDictionary(nullptr);
    InsertCommentSorted(L"a", L"b");
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(SaveCommentDictionary(), 0);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(CString(user.LastMessageBoxText()).Find(L"missing"), -1);
}

}  // namespace
