/*
 * Checks path splitting, extension changes, name validation, unique and temporary file names, and
 * the fixed data file paths. The pure text functions run from tables, while tests that need real
 * files use FolderFixture, which makes a folder per test under KORVANE_HOME; that variable has to
 * be set beforehand. Tests that change environment variables or install an app shell put the
 * earlier state back themselves, since both are shared by the whole process.
 */
#include "common/AppShell.h"
#include "common/PathNames.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct SplitCase {
    const wchar_t* path;
    const wchar_t* drive;
    const wchar_t* folder;
    const wchar_t* fileName;
    const wchar_t* base;
    const wchar_t* ext;
    const wchar_t* parent;
};

TEST(PathNames, SplitsPathsAsTheRestOfTheProgramExpects)
{
    // Folders come back without a trailing backslash, even for a drive root. A share path has no
    // drive. Folder and parent differ in one row: C:name has the folder C: but an empty parent.
    // The extension is what follows the last dot, so a.b.c splits into a.b and c.
    const SplitCase cases[] = {
        {L"C:\\a\\b.txt", L"C:", L"C:\\a", L"b.txt", L"b", L"txt", L"C:\\a"},
        {L"b.txt", L"", L"", L"b.txt", L"b", L"txt", L""},
        {L"C:\\a\\", L"C:", L"C:\\a", L"", L"", L"", L"C:\\a"},
        {L"C:\\", L"C:", L"C:", L"", L"", L"", L"C:"},
        {L"\\\\server\\share\\x.zmn", L"", L"\\\\server\\share", L"x.zmn", L"x", L"zmn", L"\\\\server\\share"},
        {L"C:name", L"C:", L"C:", L"name", L"name", L"", L""},
        {L"a.b.c", L"", L"", L"a.b.c", L"a.b", L"c", L""},
        {L"a", L"", L"", L"a", L"a", L"", L""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.path).GetString());
        EXPECT_STREQ(GetDriveOfPath(c.path), c.drive);
        EXPECT_STREQ(GetFolderOfPath(c.path), c.folder);
        EXPECT_STREQ(GetFileNameOfPath(c.path), c.fileName);
        EXPECT_STREQ(GetFileBaseName(c.path), c.base);
        EXPECT_STREQ(GetFileExtOfPath(c.path), c.ext);
        EXPECT_STREQ(GetParentFolderOfPath(c.path), c.parent);
    }
}

TEST(PathNames, ChangingTheExtensionReplacesOnlyTheLastOneInPlace)
{
    CString path = L"C:\\a\\b";
    // The function changes its argument and also returns the result, so both are checked. The
    // extension is passed without a dot, and a path that has none gets one appended.
    EXPECT_STREQ(ChangeFileExtension(path, L"PDN"), L"C:\\a\\b.PDN");
    EXPECT_STREQ(path, L"C:\\a\\b.PDN");
    path = L"C:\\a\\b.x.zmn";
    ChangeFileExtension(path, L"ref");
    EXPECT_STREQ(path, L"C:\\a\\b.x.ref");
    path = L"D:\\w\\drawing.zmn";
    EXPECT_STREQ(ChangeExtensionToPdn(path), L"D:\\w\\drawing.PDN");
}

TEST(PathNames, ValidFileNamesAreCheckedWithoutTouchingTheDisk)
{
    const struct {
        const wchar_t* name;
        int valid;
    } cases[] = {
        {L"drawing 1.zmn", 1}, {L"図面.zmn", 1},   {L"a\\b", 0}, {L"a/b", 0},  {L"..", 0},    {L".", 0},
        {L"", 0},              {L"a:b", 0},        {L"a*b", 0},  {L"a?b", 0},  {L"a\"b", 0},  {L"a<b", 0},
        {L"a>b", 0},           {L"a|b", 0},        {L"a\tb", 0}, {L"a\nb", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidFileName(c.name), c.valid) << CStringA(c.name).GetString();
}

// Keeps one folder in two forms: m_root for std::filesystem and m_folder as the CString the tested
// functions take.
class FolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::path(std::getenv("KORVANE_HOME")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(m_root);
        m_folder = KvProgramPath(m_root.string());
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next call looks for it.
    void Touch(const char* name) { std::ofstream(m_root / name) << "x"; }

    std::filesystem::path m_root;
    CString m_folder;
};

TEST_F(FolderFixture, CheckingANameLeavesAFileOfThatNameAlone)
{
    const char* oldTemp = std::getenv("TEMP");
    // Copied now because setenv may invalidate the pointer from getenv. Later oldTemp is tested
    // only for null, which tells an unset variable from an empty one.
    const std::string saved = oldTemp ? oldTemp : "";
    // TEMP points at the folder holding probe.txt, so a check that tried the name out by creating
    // a temporary file would overwrite the text.
    setenv("TEMP", m_root.c_str(), 1);
    std::ofstream(m_root / "probe.txt") << "kept";
    EXPECT_EQ(IsValidFileName(L"probe.txt"), 1);
    oldTemp ? setenv("TEMP", saved.c_str(), 1) : unsetenv("TEMP");
    std::ifstream in(m_root / "probe.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept");
}

TEST_F(FolderFixture, UniqueNamesSkipTakenOnes)
{
    EXPECT_STREQ(MakeUniqueFileBase(m_folder, L"x", L"zmn"), L"x");
    Touch("x.zmn");
    Touch("x1.zmn");
    // x.zmn and x1.zmn are taken, so counting goes on to 2. The base function returns just x2,
    // while the path function adds folder and extension.
    EXPECT_STREQ(MakeUniqueFileBase(m_folder, L"x", L"zmn"), L"x2");
    EXPECT_STREQ(MakeUniqueFilePath(m_folder, L"x", L"zmn"), m_folder + L"\\x2.zmn");
    EXPECT_EQ(FileExists(m_folder + L"\\x.zmn"), 1);
    // A folder counts as existing too, not only a regular file.
    EXPECT_EQ(FileExists(m_folder), 1);
    EXPECT_EQ(FileExists(m_folder + L"\\nothing"), 0);
}

// The work file's folder comes from the shell, so a test can put it anywhere.
class TempShell : public CAppShell {
public:
    explicit TempShell(CString folder) : m_folder(std::move(folder)) {}
    CString GetTemporaryFolder() const override { return m_folder; }
    CString m_folder;
};

TEST_F(FolderFixture, WorkFilesAreNewAndNeverShared)
{
    TempShell shell(m_folder);
    KvSetAppShell(&shell);
    Touch("keep.$$$");
    const CString first = MakeTempWorkFilePath(nullptr);
    const CString second = MakeTempWorkFilePath(L"");
    const CString third = MakeTempWorkFilePath(L"zmn");
    // Reset before the first ASSERT, which returns from the test on failure and would otherwise
    // leave the global pointing at a destroyed local shell.
    KvSetAppShell(nullptr);

    ASSERT_FALSE(first.IsEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(GetFolderOfPath(first), m_folder);
    // A null extension falls back to $$$.
    EXPECT_EQ(GetFileExtOfPath(first), CString(L"$$$"));
    EXPECT_EQ(GetFileExtOfPath(third), CString(L"zmn"));
    EXPECT_EQ(GetFileBaseName(first).Left(9), CString(L"TEMP_KV2_"));
    // The file is already on disk when the path is returned, which keeps the next call from
    // handing out the same name.
    EXPECT_EQ(FileExists(first), 1);
    EXPECT_EQ(FileExists(m_folder + L"\\keep.$$$"), 1);
}

TEST(PathNames, TempFolderComesFromTempThenTmp)
{
    const char* oldTemp = std::getenv("TEMP");
    const char* oldTmp = std::getenv("TMP");
    const std::string savedTemp = oldTemp ? oldTemp : "";
    const std::string savedTmp = oldTmp ? oldTmp : "";
    unsetenv("TEMP");
    unsetenv("TMP");
    // With neither variable set the result is the current folder. The variables are then set in
    // reverse order of priority, so the last check proves that TEMP wins while TMP is still there.
    EXPECT_STREQ(GetTempFolder(), L".\\");
    setenv("TMP", "/tmp/b", 1);
    EXPECT_STREQ(GetTempFolder(), L"/tmp/b");
    setenv("TEMP", "/tmp/a", 1);
    EXPECT_STREQ(GetTempFolder(), L"/tmp/a");
    oldTemp ? setenv("TEMP", savedTemp.c_str(), 1) : unsetenv("TEMP");
    oldTmp ? setenv("TMP", savedTmp.c_str(), 1) : unsetenv("TMP");
}

TEST(PathNames, NamedSetFilesLiveInTheProgramFolder)
{
    const CString folder = KvProgramFolder();
    EXPECT_EQ(GetNumberingSetFilePath(), folder + L"\\nmbs.dat");
    EXPECT_EQ(GetWireNumberSetFilePath(), folder + L"\\awns.dat");
    EXPECT_EQ(GetIoAddressSetFilePath(), folder + L"\\ioadr.dat");
    EXPECT_EQ(GetIoUnitSetFilePath(), folder + L"\\iounit.dat");
}

}  // namespace
