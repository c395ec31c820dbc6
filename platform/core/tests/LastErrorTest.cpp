/*
 * Checks the Windows-style error layer: the mapping from errno, the per-thread last error, and the
 * message texts in Japanese (1041) and English (1033). Most text tests call the local Format
 * helper, which packs its variable arguments for FormatMessage, then compare the buffer, the
 * returned length and, on failure, the last error. The interface language is shared state, so the
 * fixture sets it to Japanese after each test.
 */
#include "platform/core/LastError.h"
#include "platform/core/ResourceTable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cwchar>
#include <string>
#include <thread>

namespace {

class LastErrorTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves a test early, so a switch to English can't carry over into
    // the next test.
    void TearDown() override { KvSetResourceLanguage(1041); }
};

// FormatMessage takes a pointer to a va_list, so the trailing arguments are collected here.
// va_start must name the last fixed parameter, and the list has to stay open until the call
// returns.
DWORD Format(DWORD flags, LPCVOID source, DWORD id, DWORD lang, wchar_t* buffer, DWORD capacity, ...)
{
    va_list args;
    va_start(args, capacity);
    const DWORD n = FormatMessage(flags, source, id, lang, buffer, capacity, &args);
    va_end(args);
    return n;
}

} // namespace

TEST_F(LastErrorTest, ErrnoValuesMapToWindowsCodes)
{
    // The mapping is many to one, for example EACCES, EPERM and EISDIR all give
    // ERROR_ACCESS_DENIED, so an errno can't be recovered from the code.
    const struct {
        int err;
        DWORD code;
    } cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EISDIR, ERROR_ACCESS_DENIED},
        {EBUSY, ERROR_SHARING_VIOLATION},
        {EEXIST, ERROR_FILE_EXISTS},
        {ENOSPC, ERROR_DISK_FULL},
        {EDQUOT, ERROR_DISK_FULL},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EROFS, ERROR_WRITE_PROTECT},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {EBADF, ERROR_INVALID_HANDLE},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {EOPNOTSUPP, ERROR_NOT_SUPPORTED},
        {EHOSTUNREACH, ERROR_GEN_FAILURE}, // nothing closer
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvErrnoToWinError(c.err), c.code) << "errno " << c.err;

    // The call reads errno, returns the mapped code and also stores it as the last error; both
    // results are checked.
    errno = ENOENT;
    EXPECT_EQ(KvSetLastErrorFromErrno(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(LastErrorTest, LastErrorBelongsToTheThread)
{
    SetLastError(ERROR_MORE_DATA);
    // Starts at 1 so that the ERROR_SUCCESS seen later must have come from the new thread.
    DWORD seen = 1;
    // A new thread starts with no error, and what it sets must not reach this one. The join comes
    // before the checks, so reading seen is not a race.
    std::thread([&] {
        seen = GetLastError();
        SetLastError(ERROR_NO_MORE_ITEMS);
    }).join();
    EXPECT_EQ(seen, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
}

TEST_F(LastErrorTest, EveryMappedCodeHasATextInBothLanguages)
{
    // Add a code here when the errno mapping gains a new result. The first loop fails for a mapped
    // code missing from this list, and the second fails for a listed code without a text.
    const DWORD codes[] = {0,   1,   2,   3,   4,   5,   6,    8,    11,   13,   14,   17,   18,   19,
                           21,  25,  31,  32,  33,  38,  50,   80,   87,   109,  112,  120,  122,  123,
                           131, 145, 160, 161, 170, 183, 206,  223,  234,  259,  267,  317,  998,  1004,
                           1113, 1223, 1460, 1813, 1814};
    for (int err = 0; err < 134; ++err) {
        const DWORD code = KvErrnoToWinError(err);
        bool listed = false;
        for (DWORD c : codes)
            listed = listed || c == code;
        EXPECT_TRUE(listed) << "errno " << err << " gives " << code << ", which has no text";
    }
    for (DWORD code : codes) {
        for (DWORD lang : {1041u, 1033u}) {
            wchar_t buf[256];
            const DWORD n = Format(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, lang,
                                   buf, 256);
            // More than 2 means there is text before the line break, and it keeps buf + n - 2
            // inside the buffer.
            ASSERT_GT(n, 2u) << code << " in " << lang;
            EXPECT_EQ(std::wstring(buf + n - 2), L"\r\n") << code;
            // The returned length counts the line break but not the terminator.
            EXPECT_EQ(std::wcslen(buf), n);
        }
    }
}

TEST_F(LastErrorTest, SystemTextsInTheLanguageAskedFor)
{
    wchar_t buf[256];
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    ASSERT_GT(Format(flags, nullptr, ERROR_FILE_NOT_FOUND, 1041, buf, 256), 0u);
    EXPECT_EQ(std::wstring(buf), L"ファイルが見つかりません。\r\n");
    ASSERT_GT(Format(flags, nullptr, ERROR_FILE_NOT_FOUND, 1033, buf, 256), 0u);
    EXPECT_EQ(std::wstring(buf), L"The file cannot be found.\r\n");

    // 0 and 1024 follow the user-interface language.
    KvSetResourceLanguage(1033);
    ASSERT_GT(Format(flags, nullptr, ERROR_ACCESS_DENIED, 1024, buf, 256), 0u);
    EXPECT_EQ(std::wstring(buf), L"Access is denied.\r\n");
    KvSetResourceLanguage(1041);
    ASSERT_GT(Format(flags, nullptr, ERROR_ACCESS_DENIED, 0, buf, 256), 0u);
    EXPECT_EQ(std::wstring(buf), L"アクセスが拒否されました。\r\n");
    EXPECT_EQ(KvFormatSystemMessage(ERROR_ACCESS_DENIED), L"アクセスが拒否されました。\r\n");

    // An unknown code makes FormatMessage return 0, while KvFormatSystemMessage falls back to a
    // general sentence containing the number.
    EXPECT_EQ(Format(flags, nullptr, 4000, 0, buf, 256), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    EXPECT_EQ(KvFormatSystemMessage(4000), L"エラー 4000 が発生しました。\r\n");
    // The code has a text but not in language 1031, so a different error is reported than for an
    // unknown code, and no other language is substituted.
    EXPECT_EQ(Format(flags, nullptr, ERROR_FILE_NOT_FOUND, 1031, buf, 256), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_LANG_NOT_FOUND);
}

TEST_F(LastErrorTest, SmallBuffersAreCutAndTerminated)
{
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    for (DWORD lang : {1041u, 1033u}) {
        // Only 6 of the 8 elements are offered: five characters and the terminator fit, and buf[6]
        // must keep its fill.
        wchar_t buf[8];
        std::wmemset(buf, L'#', 8);
        // Returns 0 although the cut text is left in the buffer, so the result alone doesn't say
        // whether anything was written.
        EXPECT_EQ(Format(flags, nullptr, ERROR_DISK_FULL, lang, buf, 6), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        EXPECT_EQ(std::wcslen(buf), 5u);
        EXPECT_EQ(buf[6], L'#');
    }
    wchar_t buf[8];
    Format(flags, nullptr, ERROR_DISK_FULL, 1033, buf, 6);
    EXPECT_EQ(std::wstring(buf), L"There");
    Format(flags, nullptr, ERROR_DISK_FULL, 1041, buf, 6);
    EXPECT_EQ(std::wstring(buf), L"ディスクに");
}

TEST_F(LastErrorTest, AllocatedBufferIsFreedByLocalFree)
{
    wchar_t* text = nullptr;
    // With the allocate flag the buffer argument is really the address of a pointer, hence the
    // cast. The call stores its own allocation there, and the caller must release it with
    // LocalFree, which returns null on success.
    const DWORD n = Format(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, ERROR_SHARING_VIOLATION, 1033, reinterpret_cast<wchar_t*>(&text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wcslen(text), n);
    EXPECT_EQ(std::wstring(text), L"The file is in use by another process and cannot be accessed.\r\n");
    EXPECT_EQ(LocalFree(text), nullptr);
}

TEST_F(LastErrorTest, InsertsOfAStringPattern)
{
    wchar_t buf[64];
    // Each slot is pointer-sized and holds either a string address or a plain integer; the pattern
    // decides how it is read, so %2!d! prints the second as a number.
    DWORD_PTR array[] = {reinterpret_cast<DWORD_PTR>(L"one"), 42};
    // Calls FormatMessage directly because the helper can only pass a va_list. In the pattern %n
    // becomes a line break, %% one percent sign, and %0 ends the text, keeping the space before
    // it.
    ASSERT_GT(FormatMessage(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, L"%1: %2!d!%n100%% %0 dropped",
                            0, 0, buf, 64, reinterpret_cast<va_list*>(array)),
              0u);
    EXPECT_EQ(std::wstring(buf), L"one: 42\r\n100% ");
    // Inserts are picked by number, not by position in the pattern, so the second argument comes
    // out first.
    ASSERT_GT(Format(FORMAT_MESSAGE_FROM_STRING, L"%2 and %1", 0, 0, buf, 64, L"one", L"two"), 0u);
    EXPECT_EQ(std::wstring(buf), L"two and one");
    ASSERT_GT(Format(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, L"%1 stays", 0, 0, buf, 64), 0u);
    EXPECT_EQ(std::wstring(buf), L"%1 stays");
}
