/*
 * Checks how a symbol library's name and number turn into a file path, a cache entry, a user
 * prompt or an error record. The plain tests drive a loader over a fresh cache. The fixture adds
 * scripted message box answers and an abort callback, so a failed load can be followed from the
 * read through the prompt to its outcome. Configure runs before the loads, since the drawing kind
 * picks the file extension and the folders complete bare names.
 */
#include "batchprint/BatchSymbolLoader.h"
#include "batchprint/tests/BatchTestSupport.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(BatchSymbolLoader, LibraryPathsFollowTheDrawingKind)
{
    CSymbolCache cache;
    CBatchSymbolLoader loader(cache);
    struct Case {
        int kind;
        const wchar_t* symbol;
        // Kind 5 breaks the pattern of the other rows: its symbol and format extensions, SMB and
        // FMT, do not share their last two letters, so one cannot be derived from the other.
        const wchar_t* format;
    } cases[] = {{9, L"SMW", L"FMW"}, {20, L"SMW", L"FMW"}, {14, L"STW", L"FTW"}, {21, L"STW", L"FTW"},
                 {5, L"SMB", L"FMT"}, {1, L"STL", L"FTL"}};
    for (const Case& c : cases) {
        loader.Configure(c.kind, L"S:\\sym", L"F:\\fmt", L"G:\\sign");
        EXPECT_EQ(loader.GetSymbolFilePath(L"CTRL"), CString(L"S:\\sym\\CTRL.") + c.symbol) << c.kind;
        EXPECT_EQ(loader.GetFormatFilePath(L"A4"), CString(L"F:\\fmt\\A4.") + c.format) << c.kind;
    }
    // The loader is still set to kind 1 here, whose extension is STL, so a name that brings its
    // own folder and extension must come back unchanged.
    EXPECT_EQ(loader.GetSymbolFilePath(L"D:\\lib\\CTRL.SMW"), CString(L"D:\\lib\\CTRL.SMW"));
    EXPECT_EQ(loader.GetSignSymbolFilePath(L"MARKS"), CString(L"G:\\sign\\MARKS.SSG"));
    EXPECT_EQ(loader.GetSignSymbolFilePath(L"x\\MARKS.SSW"), CString(L"x\\MARKS.SSW"));
    // An empty name is no error: the lookup finds nothing, and loading an empty format counts as
    // success.
    EXPECT_EQ(loader.FindCachedSymbol(L"", 1), nullptr);
    EXPECT_TRUE(loader.LoadFormat(L""));
}

TEST(BatchSymbolLoader, CacheKeepsTheLast255Loads)
{
    KvScratchFolder folder;
    CSymbolCache cache;
    CBatchSymbolLoader loader(cache);
    loader.Configure(1, CString(folder.path.c_str()), L"", L"");
    // Unread symbols are accepted as empty entries, so no library is needed.
    for (int n = 1; n <= 300; ++n)
        ASSERT_NE(loader.LoadSymbol(L"CTRL", n, TRUE), nullptr);
    EXPECT_EQ(cache.GetSymbolCount(), 255);
    // 300 loads into 255 places push out the oldest 45, so number 45 is gone and 46 is the first
    // one left. The lower-case name in the next check shows that lookup ignores case.
    EXPECT_EQ(loader.FindCachedSymbol(L"CTRL", 45), nullptr);
    EXPECT_NE(loader.FindCachedSymbol(L"ctrl", 46), nullptr);
    EXPECT_NE(loader.FindCachedSymbol(L"CTRL", 300), nullptr);
    // a load always reads afresh: the entry is a new one
    const KvCacheEntry before = loader.FindCachedSymbol(L"CTRL", 300);
    EXPECT_NE(loader.LoadSymbol(L"CTRL", 300, TRUE), before);
    EXPECT_EQ(cache.GetSymbolCount(), 255);
}

// The user at the prompt: before answering, brings the library back when
// asked to.
struct PromptUser : CScriptedUser {
    std::function<void()> beforeAnswer;
    bool AnswerMessageBox(HWND owner, const CString& text, const CString& caption, UINT type, int& answer) override
    {
        // The low four bits of the type hold the button set; the mask drops icon and
        // default-button flags. The hook runs while the load is still waiting for its answer, so a
        // retry sees whatever the hook changed on disk.
        if (beforeAnswer && (type & 0x0F) == MB_ABORTRETRYIGNORE)
            beforeAnswer();
        return CScriptedUser::AnswerMessageBox(owner, text, caption, type, answer);
    }
};

struct LoaderFixture : ::testing::Test {
    KvScratchFolder folder;
    CSymbolCache cache;
    CBatchSymbolLoader loader{cache};
    PromptUser user;
    int aborts = 0;
    void SetUp() override
    {
        // The batch print program's texts, as it runs.
        KvSetApplicationModule(L"KVPTR");
        loader.Configure(14, CString(folder.path.c_str()), L"", L"");
        // The loader fills this in with the library's full path and the symbol number, in that
        // order.
        loader.m_strPromptText = L"%s\nNo.%d";
        loader.m_strAbortText = L"Aborted printing";
        loader.m_strDrawingPath = L"/tmp/x/base-1.PDW";
        loader.m_nPage = 3;
        loader.m_nRetryPause = 1;
        loader.m_onAbort = [this]() { ++aborts; };
    }
    void TearDown() override { KvSetApplicationModule(nullptr); }
    // Counts just the abort/retry/ignore boxes, so the notice shown after an abort is not taken
    // for a prompt.
    size_t Prompts() const
    {
        size_t n = 0;
        for (const auto& box : user.MessageBoxes())
            n += (box.type & 0x0F) == MB_ABORTRETRYIGNORE ? 1 : 0;
        return n;
    }
};

TEST_F(LoaderFixture, RetryAfterTheLibraryCameBackReadsTheSymbolWithoutALogLine)
{
    loader.m_bLogSwitch = TRUE;
    batch_test::MakeLibrary(folder.File("CTRL.STW"), {7});
    // The library is moved away so that the first read fails; the hook puts it back before Retry
    // is answered.
    std::filesystem::rename(folder.Native("CTRL.STW"), folder.Native("away.STW"));
    user.beforeAnswer = [this]() { std::filesystem::rename(folder.Native("away.STW"), folder.Native("CTRL.STW")); };
    user.QueueMessageBoxAnswer(IDRETRY);
    const KvCacheEntry entry = loader.LoadSymbol(L"CTRL", 7);
    ASSERT_NE(entry, nullptr);
    const CString library = CString(folder.path.c_str()) + L"\\CTRL.STW";
    EXPECT_EQ(entry->m_strPath, library);
    EXPECT_EQ(Prompts(), 1u);
    EXPECT_EQ(user.MessageBoxes().front().text, library + L"\nNo.7");
    // Logging is on, yet a failure mended by a retry leaves no record.
    EXPECT_TRUE(loader.m_errors.empty());
    EXPECT_EQ(aborts, 0);
}

TEST_F(LoaderFixture, IgnoreStopsThePromptsAndTheLogFollowsTheSwitch)
{
    batch_test::MakeLibrary(folder.File("CTRL.STW"), {7});
    batch_test::WriteBytes(folder.Native("BAD.STW"), std::string(100, 'z'));
    // One answer serves all the failing loads below: Ignore sets m_bIgnoreAll, and later failures
    // skip the prompt but are still logged while the switch is on.
    user.QueueMessageBoxAnswer(IDIGNORE);
    loader.m_bLogSwitch = TRUE;
    EXPECT_EQ(loader.LoadSymbol(L"CTRL", 8), nullptr);   // a number the library lacks
    EXPECT_EQ(loader.LoadSymbol(L"BAD", 1), nullptr);    // a damaged library
    loader.m_bLogSwitch = FALSE;
    EXPECT_EQ(loader.LoadSymbol(L"CTRL", 9), nullptr);   // not logged
    EXPECT_EQ(Prompts(), 1u);
    EXPECT_TRUE(loader.m_bIgnoreAll);
    ASSERT_EQ(loader.m_errors.size(), 2u);
    const CSymbolReadError& missing = loader.m_errors[0];
    EXPECT_EQ(missing.m_nErrorCode, 93);
    CString missingText;
    ASSERT_TRUE(missingText.LoadString(CBatchSymbolLoader::kMissingSymbolText));
    EXPECT_EQ(missing.m_strErrorText, missingText);
    // The record keeps file names without their folders, for the drawing as well as the library.
    EXPECT_EQ(missing.m_strDrawingFile, CString(L"base-1.PDW"));
    EXPECT_EQ(missing.m_strSymbolFile, CString(L"CTRL.STW"));
    EXPECT_EQ(missing.m_nSymbolNumber, 8);
    EXPECT_EQ(missing.m_nPage, 3);
    EXPECT_EQ(missing.m_strTime.GetLength(), 19);
    const CSymbolReadError& damaged = loader.m_errors[1];
    EXPECT_NE(damaged.m_nErrorCode, 93);
    EXPECT_NE(damaged.m_nErrorCode, 0);
    EXPECT_FALSE(damaged.m_strErrorText.IsEmpty());
    // an accepted unread symbol neither asks nor logs
    loader.m_bIgnoreAll = FALSE;
    loader.m_bLogSwitch = TRUE;
    EXPECT_NE(loader.LoadSymbol(L"CTRL", 10, TRUE), nullptr);
    EXPECT_EQ(Prompts(), 1u);
    EXPECT_EQ(loader.m_errors.size(), 2u);
}

TEST_F(LoaderFixture, AbortShowsItsTextAndHandsOverToTheRun)
{
    loader.m_bLogSwitch = TRUE;
    user.QueueMessageBoxAnswer(IDABORT);
    EXPECT_EQ(loader.LoadSymbol(L"NONE", 1), nullptr);
    EXPECT_EQ(aborts, 1);
    // The first box is the prompt, the second the abort notice. The load then returns null, and
    // ending the run is left to the callback.
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.MessageBoxes()[1].text, CString(L"Aborted printing"));
}

TEST(BatchSymbolLoader, PresenceBitsComeFromTheIndex)
{
    KvScratchFolder folder;
    CSymbolCache cache;
    CBatchSymbolLoader loader(cache);
    loader.Configure(1, CString(folder.path.c_str()), L"", L"");
    const size_t indexAt = 100;
    // The index takes 30000 bytes, 10000 entries of three bytes each. Its offset, 100, is stored
    // low byte first in bytes 12 to 15. A zero first byte marks an entry as present, so the filler
    // of ones means absent.
    std::string bytes(indexAt + 30000, '\x01');
    bytes[12] = static_cast<char>(indexAt);
    bytes[13] = bytes[14] = bytes[15] = 0;
    for (int p : {0, 9, 9998, 9999})
        bytes[indexAt + static_cast<size_t>(p) * 3] = 0;
    batch_test::WriteBytes(folder.Native("LIB.STL"), bytes);
    std::vector<BYTE> bits(1250, 0);
    EXPECT_EQ(loader.GetSymbolPresence(L"LIB", bits.data(), 1250), 0);
    EXPECT_EQ(bits[0], 0x01);
    // Entry 9 falls in byte 9 / 8 = 1 at bit 9 % 8 = 1, giving 0x02. Entry 9998 likewise falls in
    // byte 1249 at bit 6, giving 0x40.
    EXPECT_EQ(bits[1], 0x02);
    EXPECT_EQ(bits[1249], 0x40);  // entry 9998; 9999 is never looked at
    int set = 0;
    for (BYTE b : bits)
        set += __builtin_popcount(b);
    EXPECT_EQ(set, 3);

    // a library shorter than its index leaves the set alone
    batch_test::WriteBytes(folder.Native("SHORT.STL"), bytes.substr(0, 5000));
    // The 0xAA pattern mixes set and clear bits, so a stray write of either kind would show.
    std::vector<BYTE> untouched(1250, 0xAA);
    loader.GetSymbolPresence(L"SHORT", untouched.data(), 1250);
    EXPECT_EQ(untouched, std::vector<BYTE>(1250, 0xAA));
    loader.GetSymbolPresence(L"MISSING", untouched.data(), 1250);
    EXPECT_EQ(untouched, std::vector<BYTE>(1250, 0xAA));
}

} // namespace
