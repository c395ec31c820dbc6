/*
 * Exercises CFile, the Windows-style file functions, atomic saving and folder searches against
 * real files. Most tests lay out files through the fixture with native calls, act on them through
 * backslash paths, often in another letter case, and then look at the disk again with native
 * calls. That way the code under test does not vouch for its own results. Failures are checked by
 * their cause or by GetLastError as well as by the return value.
 */
#include "FilesFixture.h"

#include "platform/core/LastError.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/FileSystem.h"

#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using FileTest = FilesTest;

TEST_F(FileTest, ShareExclusiveRefusesASecondOpen)
{
    Put("lib.SSW", "data");
    CFile first;
    ASSERT_TRUE(first.Open(Win("lib.SSW"), CFile::modeReadWrite | CFile::shareExclusive));
    CFile second;
    CFileException e;
    // The other spelling still has to reach the same file, since sharing is judged by the file and
    // not by the name used to open it.
    EXPECT_FALSE(second.Open(Win("LIB.ssw"), CFile::modeRead | CFile::shareDenyNone, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(e.m_lOsError, static_cast<LONG>(ERROR_SHARING_VIOLATION));
    // A refused create must not have emptied the file.
    EXPECT_FALSE(second.Open(Win("lib.SSW"), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(Get("lib.SSW"), "data");
    // Nor may it be deleted or renamed while open.
    EXPECT_FALSE(DeleteFile(Win("lib.SSW")));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    first.Close();
    // The refused opens left the second object unopened, so it can be used again once the first
    // has closed.
    EXPECT_TRUE(second.Open(Win("lib.SSW"), CFile::modeRead | CFile::shareDenyNone));
}

TEST_F(FileTest, ShareModeTable)
{
    // Each open is checked both ways: the second may not ask for access the first denies, nor deny
    // access the first already has. So a reader that denies writing is refused after a writer
    // (fifth case), while a reader that denies nothing gets in beside it (fourth case).
    Put("f.bin", "x");
    struct Case {
        UINT first, second;
        bool secondOpens;
    } cases[] = {
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeReadWrite | CFile::shareDenyWrite, false},
        {CFile::modeReadWrite | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeReadWrite | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, false},
        {CFile::modeRead, CFile::modeRead | CFile::shareDenyNone, false}, // compatibility mode is exclusive
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeRead | CFile::shareExclusive, false},
    };
    for (const auto& c : cases) {
        // Both objects end with each round, so no share mode carries over into the next case.
        CFile a, b;
        ASSERT_TRUE(a.Open(Win("f.bin"), c.first));
        EXPECT_EQ(b.Open(Win("f.bin"), c.second) != FALSE, c.secondOpens) << std::hex << c.first << " then " << c.second;
    }
}

TEST_F(FileTest, OpenErrorsNameTheCause)
{
    CFileException e;
    CFile f;
    EXPECT_FALSE(f.Open(Win("none.txt"), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    // Creating a file does not create its folder: a missing folder is badPath, a missing file in
    // an existing folder is fileNotFound.
    EXPECT_FALSE(f.Open(Win("nodir/none.txt"), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);
    bool thrown = false;
    try {
        // A constructor has no result to return, so the failure that Open reports as FALSE is
        // thrown here, as a pointer the catcher must delete.
        CFile g(Win("none.txt"), CFile::modeRead);
    } catch (CFileException* ex) {
        thrown = ex->m_cause == CFileException::fileNotFound;
        ex->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST_F(FileTest, ReadWriteSeekAndTruncate)
{
    CFile f;
    ASSERT_TRUE(f.Open(Win("t.bin"), CFile::modeCreate | CFile::modeReadWrite));
    f.Write("0123456789", 10);
    EXPECT_EQ(f.GetLength(), 10u);
    // Four back from the end of 10 bytes is 6; reading two gives "67" and leaves the position at
    // 8.
    EXPECT_EQ(f.Seek(-4, CFile::end), 6u);
    char c[3] = {};
    EXPECT_EQ(f.Read(c, 2), 2u);
    EXPECT_STREQ(c, "67");
    // Cutting the file to 5 also moves the position, from 8 to the new end.
    f.SetLength(5);
    EXPECT_EQ(f.GetLength(), 5u);
    EXPECT_EQ(f.GetPosition(), 5u);
    f.SeekToBegin();
    bool thrown = false;
    try {
        f.Seek(-1, CFile::begin);
    } catch (CFileException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // The file is closed before its bytes are read natively, so that nothing is left to be
    // written.
    f.Close();
    EXPECT_EQ(Get("t.bin"), "01234");
    // modeNoTruncate keeps the contents.
    ASSERT_TRUE(f.Open(Win("t.bin"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    EXPECT_EQ(f.GetLength(), 5u);
}

TEST_F(FileTest, StatusTimesAndReadOnly)
{
    Put("s.txt", "12345");
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(Win("S.TXT"), st));
    EXPECT_EQ(st.m_size, 5u);
    EXPECT_EQ(st.m_attribute & CFile::readOnly, 0);
    // 10000 seconds after the epoch is far from the current time, so a time that was not set would
    // show.
    st.m_mtime = CTime(static_cast<__time64_t>(10000));
    st.m_attribute |= CFile::readOnly;
    CFile::SetStatus(Win("s.txt"), st);
    CFileStatus again;
    ASSERT_TRUE(CFile::GetStatus(Win("s.txt"), again));
    EXPECT_EQ(again.m_mtime.GetTime(), 10000);
    EXPECT_NE(again.m_attribute & CFile::readOnly, 0);
    EXPECT_NE(GetFileAttributes(Win("s.txt")) & FILE_ATTRIBUTE_READONLY, 0u);
    // A read-only file refuses deletion until its attributes are set back to normal.
    EXPECT_FALSE(DeleteFile(Win("s.txt")));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(SetFileAttributes(Win("s.txt"), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile(Win("s.txt")));
}

TEST_F(FileTest, CopyMoveAndFolders)
{
    Put("src.txt", "payload");
    // The last argument TRUE means fail if the target exists: the first copy passes, the same call
    // again is refused.
    EXPECT_TRUE(CopyFile(Win("SRC.txt"), Win("dst.txt"), TRUE));
    EXPECT_EQ(Get("dst.txt"), "payload");
    EXPECT_FALSE(CopyFile(Win("src.txt"), Win("dst.txt"), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // New contents in the source let the overwriting copy be told from the earlier one.
    Put("src.txt", "newer");
    EXPECT_TRUE(CopyFile(Win("src.txt"), Win("dst.txt"), FALSE));
    EXPECT_EQ(Get("dst.txt"), "newer");
    EXPECT_FALSE(MoveFile(Win("src.txt"), Win("dst.txt")));
    EXPECT_TRUE(MoveFile(Win("src.txt"), Win("moved.txt")));
    EXPECT_EQ(Get("moved.txt"), "newer");
    EXPECT_TRUE(CreateDirectory(Win("d1"), nullptr));
    // A name that differs only in case counts as already there.
    EXPECT_FALSE(CreateDirectory(Win("D1"), nullptr));
    // The missing folder between d1 and b is made on the way.
    EXPECT_TRUE(KvCreateFolderPath(Win("d1/a/b")));
    Put("d1/a/b/f.txt", "x");
    // RemoveDirectory refuses a folder that still holds something; the tree function deletes the
    // contents too.
    EXPECT_FALSE(RemoveDirectory(Win("d1")));
    EXPECT_TRUE(KvDeleteFolderTree(Win("d1")));
    EXPECT_EQ(GetFileAttributes(Win("d1")), INVALID_FILE_ATTRIBUTES);
}

// The id of a process that has ended.
static long EndedProcessId()
{
    const pid_t child = ::fork();
    // The child leaves by _exit so that it runs none of the test program's exit handlers.
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child stays in the process table and its id would still
    // seem to be in use.
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

// A save cut off before its rename leaves its temporary; the next save of
// the same target removes it once the process that wrote it is gone, and
// leaves every other file alone: the temporaries of a living process
// (this one's), of another target, and names that only look alike. A
// writer's temporary may hold its own temporary beside it, or an extension.
TEST_F(FileTest, ASaveRemovesTheTemporariesOfEarlierCutOffSavesOfItsTarget)
{
    // With an ended process 1234, the plain temporary is dic.txt.kvtmp-1234-3: target, mark,
    // process id, running number.
    const long ended = EndedProcessId();
    const std::string mark = "dic.txt.kvtmp-" + std::to_string(ended);
    const std::string gone = mark + "-3";
    const std::string alsoGone[] = {mark + "-4.kvtmp-" + std::to_string(ended) + "-5",
                                    mark + "-6.ftl.kvtmp-" + std::to_string(ended) + "-7", mark + "-8.ftl",
                                    "dic.txt.kvtmp" + std::to_string(ended) + ".kvtmp" + std::to_string(ended)};
    const std::string living = "dic.txt.kvtmp-" + std::to_string(static_cast<long>(::getpid())) + "-777";
    const std::string otherTarget = "dic.txt.old.kvtmp-" + std::to_string(ended) + "-1";
    // Each of these breaks the pattern somewhere: no running number, a letter in place of one, no
    // process id, a different start, an empty or odd extension, or an incomplete second mark.
    const std::string lookalikes[] = {mark, mark + "-x", "dic.txt.kvtmp--3", "x" + gone, gone + ".", gone + "..ftl",
                                      gone + ".kvtmp-x", gone + ".kvtmp-" + std::to_string(ended), gone + ".f-l"};
    for (const std::string& name : {gone, living, otherTarget})
        Put(name, std::string(1000, 'x'));
    for (const std::string& name : alsoGone)
        Put(name, "z");
    for (const std::string& name : lookalikes)
        Put(name, "y");
    const std::string bytes = "new";
    // This save does the clearing up; the checks after it sort the files into removed and kept.
    ASSERT_TRUE(KvWriteFileAtomic(Native("dic.txt"), bytes.data(), bytes.size()));
    EXPECT_EQ(Get("dic.txt"), "new");
    EXPECT_FALSE(std::filesystem::exists(Native(gone)));
    for (const std::string& name : alsoGone)
        EXPECT_FALSE(std::filesystem::exists(Native(name))) << name;
    EXPECT_EQ(Get(living).size(), 1000u);
    EXPECT_EQ(Get(otherTarget).size(), 1000u);
    for (const std::string& name : lookalikes)
        EXPECT_EQ(Get(name), "y") << name;

    // A copy over a target is a save of it too.
    Put(gone, "z");
    Put("src.txt", "copied");
    ASSERT_TRUE(CopyFile(Win("src.txt"), Win("dic.txt"), FALSE));
    EXPECT_EQ(Get("dic.txt"), "copied");
    EXPECT_FALSE(std::filesystem::exists(Native(gone)));
    EXPECT_EQ(Get(living).size(), 1000u);
}

TEST_F(FileTest, TempNamesAreUniqueAndCreated)
{
    std::set<std::wstring> names;
    for (int i = 0; i < 200; ++i) {
        wchar_t name[MAX_PATH];
        // The prefix is longer than the three characters that are used, so the names hold only
        // "~TC". Passing 0 asks for a free number and creates the file, which keeps the next call
        // from choosing the same name.
        ASSERT_NE(GetTempFileName(Win(""), L"~TCPS", 0, name), 0u);
        EXPECT_TRUE(names.insert(name).second) << "duplicate";
        EXPECT_NE(std::wstring(name).find(L"~TC"), std::wstring::npos);
        EXPECT_EQ(std::wstring(name).substr(std::wcslen(name) - 4), L".TMP");
        EXPECT_NE(GetFileAttributes(name), INVALID_FILE_ATTRIBUTES);
    }
    wchar_t fixed[MAX_PATH];
    // A number other than 0 is used as given: 0x1A2B comes back and appears in the name as 1A2B.
    EXPECT_EQ(GetTempFileName(L"C:\\t", L"~CF", 0x1A2B, fixed), 0x1A2Bu);
    EXPECT_STREQ(fixed, L"C:\\t\\~CF1A2B.TMP");
    wchar_t tmp[MAX_PATH];
    const DWORD n = GetTempPath(MAX_PATH, tmp);
    ASSERT_GT(n, 0u);
    EXPECT_TRUE(tmp[n - 1] == L'\\' || tmp[n - 1] == L'/');
    wchar_t tiny[2];
    // When the buffer is too small, the result is the size needed, here more than 2.
    EXPECT_GT(GetTempPath(2, tiny), 2u);
}

TEST_F(FileTest, FreeSpaceOfTheFolder)
{
    ULARGE_INTEGER avail{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceEx(Win(""), &avail, &total, &free));
    // Only the total must be above zero; a full disk may have nothing available.
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(avail.QuadPart, total.QuadPart);
}

TEST_F(FileTest, FileFindWalksAFolderWithPatterns)
{
    Put("proj/B.SSW", "1");
    Put("proj/a.ssw", "22");
    Put("proj/c.prm", "3");
    Put("proj/sub/x.ssw", "4");
    std::vector<CString> names;
    CFileFind finder;
    // FindFile only tells whether there is a match. Each FindNextFile makes one match current and
    // tells whether another follows, so the body must still handle the entry for which it returns
    // FALSE.
    BOOL more = finder.FindFile(Win("PROJ/*.SSW"));
    while (more) {
        more = finder.FindNextFile();
        names.push_back(finder.GetFileName());
        // The path keeps the folder as the caller spelled it, while the file name has the spelling
        // on disk.
        EXPECT_EQ(finder.GetFilePath(), Win("PROJ/") + finder.GetFileName());
    }
    ASSERT_EQ(names.size(), 2u);
    // The order ignores case; by character code "B" would come before "a".
    EXPECT_EQ(names[0], CString(L"a.ssw"));
    EXPECT_EQ(names[1], CString(L"B.SSW"));

    int dots = 0, dirs = 0, files = 0;
    more = finder.FindFile(Win("proj/*.*"));
    while (more) {
        more = finder.FindNextFile();
        // The dot entries are folders too, so they have to be sorted out first.
        if (finder.IsDots())
            ++dots;
        else if (finder.IsDirectory())
            ++dirs;
        else
            ++files;
    }
    EXPECT_EQ(dots, 2);
    EXPECT_EQ(dirs, 1);
    // Only the folder itself is listed: sub counts as one folder and the file inside it does not
    // appear.
    EXPECT_EQ(files, 3);
    EXPECT_FALSE(finder.FindFile(Win("proj/*.none")));
    EXPECT_FALSE(finder.FindFile(Win("nofolder/*.*")));
}

TEST(FileFunctions, WindowsFolderIsEmulatedUnderTheHome)
{
    const CString w = KvWindowsFolder();
    const char* home = std::getenv("KORVANE_HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(KvNativePath(w), std::string(home) + "/windows");
    wchar_t buf[4096];
    EXPECT_EQ(GetWindowsDirectory(buf, 4096), static_cast<UINT>(w.GetLength()));
    wchar_t module[8];
    // The path is cut to fit: 7 characters and the terminator fill the buffer, and the result
    // equals the buffer size.
    EXPECT_EQ(GetModuleFileName(nullptr, module, 8), 8u);
    EXPECT_EQ(std::wcslen(module), 7u);
}
