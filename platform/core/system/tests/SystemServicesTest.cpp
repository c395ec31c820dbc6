/*
 * Exercises folder watching, program start, shared memory blocks, atomics and events against the
 * real file system and real threads. Tests that depend on another thread or process poll or wait
 * for a visible result instead of assuming a fixed delay. Files are created in a temporary folder
 * that is removed with its scope, or in the program folder named by KORVANE_HOME.
 */
#include "platform/core/LastError.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/ChangeNotification.h"
#include "platform/core/system/FileMapping.h"
#include "platform/core/system/Process.h"
#include "platform/core/system/Synchronization.h"
#include "platform/core/system/WinThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct TempFolder {
    TempFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string of its
        // own.
        std::string tmpl = (fs::temp_directory_path() / "kvsys-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempFolder()
    {
        std::error_code ec;
        // The error_code overload doesn't throw on a failed removal, which inside a destructor
        // would end the program.
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Allows up to two seconds for a change to arrive. After a signal it arms the handle again, so the
// caller can wait for the next change straight away.
bool SignalledWithinTwoWaits(HANDLE h)
{
    for (int i = 0; i < 2; ++i)
        if (WaitForSingleObject(h, 1000) == WAIT_OBJECT_0) {
            FindNextChangeNotification(h);
            return true;
        }
    return false;
}

} // namespace

TEST(ChangeNotificationTest, CreateRenameAndWriteAreReported)
{
    TempFolder dir;
    fs::create_directories(dir.path + "/sub");
    HANDLE h = FindFirstChangeNotification(KvProgramPath(dir.path), TRUE,
                                           FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                               FILE_NOTIFY_CHANGE_LAST_WRITE);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Nothing has changed yet, so a fresh watch must not start out signalled.
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);

    std::ofstream(dir.path + "/sub/a.fmt") << "x";
    EXPECT_TRUE(SignalledWithinTwoWaits(h)) << "create";
    // One file operation can cause several notifications, for example creation and then writing.
    // The rest are drained here, or a leftover would pass for the rename tested next.
    while (WaitForSingleObject(h, 0) == WAIT_OBJECT_0)
        FindNextChangeNotification(h);
    fs::rename(dir.path + "/sub/a.fmt", dir.path + "/sub/b.fmt");
    EXPECT_TRUE(SignalledWithinTwoWaits(h)) << "rename";
    while (WaitForSingleObject(h, 0) == WAIT_OBJECT_0)
        FindNextChangeNotification(h);
    std::ofstream(dir.path + "/sub/b.fmt", std::ios::app) << "more";
    EXPECT_TRUE(SignalledWithinTwoWaits(h)) << "write";
    EXPECT_TRUE(FindCloseChangeNotification(h));
}

TEST(ChangeNotificationTest, WatcherThreadEndsOnTheStopFlag)
{
    TempFolder dir;
    // Lives on the test's stack and is used by the watcher, so the test must join the thread
    // before it returns.
    struct Shared {
        std::string folder;
        std::atomic<bool> stop{false};
        std::atomic<int> changes{0};
    } shared;
    shared.folder = dir.path;
    CWinThread* t = AfxBeginThread(
        [](LPVOID p) -> UINT {
            auto* s = static_cast<Shared*>(p);
            HANDLE h = FindFirstChangeNotification(KvProgramPath(s->folder), TRUE, 19);
            while (!s->stop) {
                // The 100 ms limit brings the loop back to the stop flag even when no change
                // arrives.
                if (WaitForSingleObject(h, 100) == WAIT_OBJECT_0) {
                    ++s->changes;
                    FindNextChangeNotification(h);
                }
            }
            FindCloseChangeNotification(h);
            return 5;
        },
        &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(t, nullptr);
    // Must be cleared while the thread is still suspended, because the thread reads the flag as it
    // starts. From here on the test owns the object.
    t->m_bAutoDelete = FALSE;
    t->ResumeThread();
    // The watch may start after a first write: keep writing until it sees one.
    while (shared.changes == 0) {
        std::ofstream(dir.path + "/x.txt", std::ios::app) << "x";
        Sleep(10);
    }
    shared.stop = true;
    // This is the join: after it the thread function has returned and no longer uses shared.
    EXPECT_EQ(WaitForSingleObject(t->m_hThread, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(code, 5u);
    // Closes the thread handle too, so the exit code had to be fetched before.
    delete t;
}

TEST(ChangeNotificationTest, MissingFolderGivesWaitsThatTimeOut)
{
    HANDLE h = FindFirstChangeNotification(L"/no/such/folder", TRUE, 19);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    // Waiting on the failed handle times out and doesn't fail at once, so a watcher loop like the
    // one above keeps its pace even without a folder.
    EXPECT_EQ(WaitForSingleObject(h, 10), WAIT_TIMEOUT);
}

TEST(ProcessTest, MissingProgramIsReported)
{
    EXPECT_FALSE(KvStartProgram(L"C:\\nowhere\\Velumark.EXE", {L"a"}));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(KvStartProgram(L"Search.exe", {L"-KVDUDEVI_Z"}));
    EXPECT_TRUE(KvFindProgram(L"plot.exe").IsEmpty());
    // ShellExecute returns its error code in the form of a handle, so the number has to be cast
    // back out.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, L"open", L"Search.exe", L"-KVDUDEVI_Z", nullptr, SW_SHOW)),
              SE_ERR_FNF);
}

TEST(ProcessTest, ProgramOfTheProgramFolderStartsWithAnArgumentList)
{
    const std::string home = std::getenv("KORVANE_HOME");
    const std::string out = home + "/args.txt";
    const std::string script = home + "/kvptr";
    // The script prints each argument followed by a bar. It writes to a temporary name and renames
    // it at the end, so the output file appears only once it is complete.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"$KV_ARGS_OUT.tmp\"\n"
                             "mv \"$KV_ARGS_OUT.tmp\" \"$KV_ARGS_OUT\"\n";
    fs::permissions(script, fs::perms::owner_all);
    // Must be set before the start, since the script learns its output path from the inherited
    // environment.
    setenv("KV_ARGS_OUT", out.c_str(), 1);
    // The Windows name KVPTR.EXE has to find the file kvptr, in lower case and without extension.
    EXPECT_EQ(KvFindProgram(L"KVPTR.EXE"), KvProgramPath(script));
    // Quotes and shell characters reach the program unchanged.
    ASSERT_TRUE(KvStartProgram(L"KVPTR.EXE", {L"C:\\a \"b\".ssw", L"$(touch x); 1"}));
    // Polls for up to 500 × 10 ms, about five seconds, as the program runs independently of the
    // test.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        Sleep(10);
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    // Two bars mean two arguments: the spaces didn't split them, and no shell expanded the $(...)
    // text.
    EXPECT_EQ(got, "C:\\a \"b\".ssw|$(touch x); 1|");
    unsetenv("KV_ARGS_OUT");
}

TEST(ProcessTest, ShellOpenNeverRunsScriptsAndReportsBadPaths)
{
    TempFolder dir;
    std::ofstream(dir.path + "/coilerr.bat") << "echo x";
    auto code = [](const CString& file) {
        return reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, L"open", file, nullptr, nullptr, SW_SHOW));
    };
    // The file exists, so the code shows that the script type itself is refused.
    EXPECT_EQ(code(KvProgramPath(dir.path + "/coilerr.bat")), SE_ERR_NOASSOC);
    EXPECT_EQ(code(KvProgramPath(dir.path + "/none.txt")), SE_ERR_FNF);
    // A missing folder is reported differently from a missing file in an existing folder.
    EXPECT_EQ(code(KvProgramPath(dir.path + "/nodir/none.txt")), SE_ERR_PNF);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, L"print", L"x.txt", nullptr, nullptr, 0)), SE_ERR_NOASSOC);
}

TEST(ProcessTest, CommandLineSplitting)
{
    // Without the C++ escapes the last two arguments read "say \"hi\"" and a\\b. A backslash
    // before a quote makes the quote literal, while backslashes elsewhere stay as they are, both
    // of them in a\\b.
    const auto args = KvSplitCommandLine(L"\"C:\\My Files\\a.ssw\" 12 -x \"say \\\"hi\\\"\" a\\\\b");
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], CString(L"C:\\My Files\\a.ssw"));
    EXPECT_EQ(args[3], CString(L"say \"hi\""));
    EXPECT_EQ(args[4], CString(L"a\\\\b"));
}

TEST(SharedBlockTest, NamedBlockWithinTheProcess)
{
    // 520 bytes are 260 char16_t units, so index 259 below is the last one; it must read zero in a
    // new block.
    HANDLE h = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 520, L"JH_VLWGQ_LYOU");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    auto* view = static_cast<char16_t*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[259], 0);
    // Eight characters and the terminator, two bytes each, make 18 bytes.
    std::memcpy(view, u"C:\\p.ssw", 18);
    // Opening by the name in lower case must reach the same memory, as the text read through the
    // second view proves.
    HANDLE other = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, L"jh_vlwgq_lyou");
    ASSERT_NE(other, nullptr);
    auto* seen = static_cast<const char16_t*>(MapViewOfFile(other, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    EXPECT_EQ(std::u16string(seen), u"C:\\p.ssw");
    HANDLE again = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 520, L"JH_VLWGQ_LYOU");
    // The second creation still returns a handle; only the last error tells that the block
    // existed, so it must be read before another call.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(UnmapViewOfFile(seen));
    EXPECT_TRUE(UnmapViewOfFile(view));
    CloseHandle(again);
    CloseHandle(other);
    CloseHandle(h);
    // With both views unmapped and all three handles closed, the name must be free again.
    EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, L"JH_VLWGQ_LYOU"), nullptr);
}

TEST(SynchronizationTest, TestAndSetBusyFlag)
{
    volatile LONG busy = 0;
    EXPECT_EQ(InterlockedExchange(&busy, 1), 0);
    // Getting 1 back means that somebody already holds the flag; only the caller that gets 0 has
    // acquired it.
    EXPECT_EQ(InterlockedExchange(&busy, 1), 1);
    EXPECT_EQ(InterlockedCompareExchange(&busy, 5, 1), 1);
    EXPECT_EQ(KvInterlockedRead(&busy), 5);
    // The second argument, FALSE, asks for auto reset: one successful wait uses up the signal.
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    SetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT); // auto reset
    CloseHandle(e);
    // A closed handle gives WAIT_FAILED, distinct from a timeout.
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
}
