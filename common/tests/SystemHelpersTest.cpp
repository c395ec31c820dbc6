/*
 * Checks the small helpers for profile files, tab-separated text, folder walks, file names and
 * elapsed time. Tests that touch the disk use a fixture that gives each its own folder and hands
 * the helpers that folder in program path form, while the files themselves are prepared through
 * std::filesystem. The time mark is state kept between calls, so it is set before the seconds are
 * read.
 */
#include "common/DesignerList.h"
#include "common/SystemHelpers.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

class SystemFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name is part of the folder name, so files left by one test cannot change the
        // listings of another.
        m_root = std::filesystem::path(std::getenv("KORVANE_HOME")) /
                 (std::string("sys_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_root);
        m_folder = KvProgramPath(m_root.string());
        m_ini = m_folder + L"\\test.ini";
    }
    void TearDown() override
    {
        // A test may leave a read-only file behind if it fails midway, so access is restored
        // before the removal. The error code overloads keep a failure here from throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ec);
        for (auto& e : std::filesystem::recursive_directory_iterator(m_root, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_root, ec);
    }
    void Write(const std::filesystem::path& p, const std::string& bytes)
    {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    std::filesystem::path m_root;
    CString m_folder;
    CString m_ini;
};

TEST_F(SystemFixture, ProfileDoublesFollowTheirTextForm)
{
    // A missing key gives the default through its six-decimal text.
    EXPECT_DOUBLE_EQ(GetProfileDouble(L"S", L"missing", 1.23456789, m_ini), 1.234568);
    EXPECT_TRUE(WriteProfileDouble(L"S", L"v", 2.5, m_ini));
    EXPECT_EQ(KvGetPrivateProfileString(L"S", L"v", L"", m_ini), CString(L"2.500000"));
    EXPECT_DOUBLE_EQ(GetProfileDouble(L"S", L"v", 9.0, m_ini), 2.5);
    WritePrivateProfileString(L"S", L"text", L"abc", m_ini);
    // Text that is not a number reads as 0, but an empty value counts as missing and gives the
    // default, 9.25 below.
    EXPECT_DOUBLE_EQ(GetProfileDouble(L"S", L"text", 9.0, m_ini), 0.0);
    WritePrivateProfileString(L"S", L"empty", L"", m_ini);
    EXPECT_DOUBLE_EQ(GetProfileDouble(L"S", L"empty", 9.25, m_ini), 9.25);
    EXPECT_TRUE(WriteProfileInt(L"S", L"n", -7, m_ini));
    // GetPrivateProfileInt returns a UINT, so the stored -7 comes back as its unsigned
    // counterpart.
    EXPECT_EQ(GetPrivateProfileInt(L"S", L"n", 0, m_ini), static_cast<UINT>(-7));
}

TEST(SystemHelpers, TabStringsKeepInnerEmptyFieldsButNotATrailingOne)
{
    // A tab closes the field before it, and the rest after the last tab counts only if it is not
    // empty. So a single tab gives one empty field and an empty string gives none.
    const struct {
        const wchar_t* text;
        std::vector<const wchar_t*> fields;
    } cases[] = {
        {L"a\t\tb", {L"a", L"", L"b"}},
        {L"a\t", {L"a"}},
        {L"", {}},
        {L"\t", {L""}},
        {L"a\tb\t", {L"a", L"b"}},
        {L"one", {L"one"}},
    };
    for (const auto& c : cases) {
        CStringList list;
        ASSERT_EQ(SplitTabString(c.text, list), static_cast<int>(c.fields.size())) << CStringA(c.text).GetString();
        POSITION pos = list.GetHeadPosition();
        for (const wchar_t* f : c.fields)
            EXPECT_STREQ(list.GetNext(pos), f);
    }
}

TEST_F(SystemFixture, TextFileKindsAreRecognised)
{
    // The length of 12 is needed because the text contains zero bytes, at which the string would
    // otherwise end: 2 bytes of mark and 5 characters of 2 bytes. The literal is split because the
    // a would be read as another hex digit of \xFE.
    Write(m_root / "u.txt", std::string("\xFF\xFE" "a\0\t\0b\0\r\0\n\0", 12));
    Write(m_root / "plain.txt", "one\r\ntwo\tthree\r\n");
    Write(m_root / "single.txt", "one\r\ntwo\r\n");
    // One byte is too short to hold the two-byte mark, even though it is the first half of it.
    Write(m_root / "tiny.txt", "\xFF");
    EXPECT_EQ(IsUnicodeTextFile(m_folder + L"\\u.txt"), 1);
    EXPECT_EQ(IsUnicodeTextFile(m_folder + L"\\plain.txt"), 0);
    EXPECT_EQ(IsUnicodeTextFile(m_folder + L"\\tiny.txt"), 0);
    EXPECT_EQ(IsUnicodeTextFile(m_folder + L"\\none.txt"), 0);
    EXPECT_EQ(IsTabSeparatedFile(m_folder + L"\\u.txt"), 1);
    // The only tab is in the second line, so looking at the first line alone would not do.
    EXPECT_EQ(IsTabSeparatedFile(m_folder + L"\\plain.txt"), 1);
    EXPECT_EQ(IsTabSeparatedFile(m_folder + L"\\single.txt"), 0);
    EXPECT_EQ(IsTabSeparatedFile(m_folder + L"\\none.txt"), 0);
}

TEST_F(SystemFixture, FolderWalksListFindAndDelete)
{
    Write(m_root / "a.zmn", "1");
    Write(m_root / "~b.zmn", "2");
    Write(m_root / "c.txt", "3");
    std::filesystem::create_directories(m_root / "sub.zmn");
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Moved back an hour so that a.zmn cannot tie with d.zmn where file times are coarse.
    std::filesystem::last_write_time(m_root / "a.zmn", past);
    Write(m_root / "d.zmn", "4");

    CStringList list;
    EXPECT_EQ(ListFolderFiles(m_folder, L"*.zmn", list), 3);  // a, ~b, d; not the folder
    CStringList none;
    EXPECT_EQ(ListFolderFiles(m_folder, L"*.xyz", none), 0);
    EXPECT_EQ(FindNewestFile(m_folder, L"*.zmn"), m_folder + L"\\d.zmn");
    EXPECT_TRUE(FindNewestFile(m_folder, L"*.xyz").IsEmpty());

    // Numbers start at 0 and the first free one is taken; once a0.zmn exists, the answer is
    // a1.zmn. The helper only returns a name, so the test creates the file itself.
    EXPECT_STREQ(MakeNumberedFileName(m_folder, L"a", L"zmn"), m_folder + L"\\a0.zmn");
    Write(m_root / "a0.zmn", "");
    EXPECT_STREQ(MakeNumberedFileName(m_folder, L"a", L"zmn"), m_folder + L"\\a1.zmn");

    Write(m_root / "tree" / "x" / "y.txt", "y");
    Write(m_root / "tree" / "z.txt", "z");
    // A trailing backslash is accepted, and subfolders go together with their files.
    EXPECT_TRUE(DeleteFolderTree(m_folder + L"\\tree\\"));
    EXPECT_FALSE(std::filesystem::exists(m_root / "tree"));

    // A read-only file stays, and so does its folder.
    Write(m_root / "ro" / "keep.txt", "k");
    std::filesystem::permissions(m_root / "ro" / "keep.txt", std::filesystem::perms::owner_read);
    EXPECT_FALSE(DeleteFolderTree(m_folder + L"\\ro"));
    EXPECT_TRUE(std::filesystem::exists(m_root / "ro" / "keep.txt"));
    // Once the read-only mark is cleared, the same call succeeds, which shows that the mark alone
    // had stopped it.
    ClearReadOnly(m_folder + L"\\ro\\keep.txt");
    EXPECT_TRUE(DeleteFolderTree(m_folder + L"\\ro"));
}

TEST(SystemHelpers, SmallTextAndFlagHelpers)
{
    EXPECT_STREQ(ReplaceExtWithRef(L"C:\\w\\a.zmn"), L"C:\\w\\a.ref");
    EXPECT_STREQ(RemoveTrailingBackslashes(L"C:\\w\\\\"), L"C:\\w");
    // A path of nothing but a backslash ends up empty, so the root is not kept.
    EXPECT_STREQ(RemoveTrailingBackslashes(L"\\"), L"");
    EXPECT_EQ(InvertFlag(0), 1);
    // Any nonzero value counts as set, so -3 turns into 0 and not into another nonzero number.
    EXPECT_EQ(InvertFlag(-3), 0);
    // The platform reports a current build, and nothing is run to learn it.
    EXPECT_EQ(IsWindows11Build(), 1);
}

TEST(SystemHelpers, TheTimeMarkGivesTheWholeSpan)
{
    // The seconds are read without passing the mark, so this call has to come first. The limit of
    // 5 leaves room for a slow machine.
    const std::int64_t mark = SetTimeMark();
    EXPECT_GT(mark, 0);
    EXPECT_GE(GetSecondsSinceMark(), 0);
    EXPECT_LT(GetSecondsSinceMark(), 5);
}

}  // namespace
