/*
 * Checks how the header fields of a workspace file are read and rewritten, and how the path and
 * character helpers answer. Each fixture test writes exact bytes to plant.kws, calls the function
 * under test through m_path, then compares fields or the raw bytes read back. The last test needs
 * no file and so does without the fixture.
 */
#include "common/Project.h"
#include "common/SjisCheck.h"
#include "common/WorkspaceHeader.h"

#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class WorkspaceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // KORVANE_HOME must be set before the tests run, because a path cannot be built from the
        // null pointer getenv returns for an unset variable.
        m_root = std::filesystem::path(std::getenv("KORVANE_HOME")) / "ws";
        std::filesystem::create_directories(m_root);
        m_path = KvProgramPath((m_root / "plant.kws").string());
    }
    // The whole ws directory goes after each test, so nothing else may be kept there and no test
    // sees another's file.
    void TearDown() override { std::filesystem::remove_all(m_root); }
    // Binary mode keeps CR LF and NUL bytes as given; the temporary stream closes at the end of
    // the statement, so the bytes are on file before the next call reads them.
    void Write(const std::string& bytes) { std::ofstream(m_root / "plant.kws", std::ios::binary) << bytes; }
    std::string Read()
    {
        std::ifstream in(m_root / "plant.kws", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path m_root;
    CString m_path;
};

const char kWorkspace[] =
    "KorvaneG workspace\r\nProject:Line 3\r\nAdministration File:adm\r\nCreater:Sato\r\nCreat Day:2026/12/13\r\n"
    "Remarks:first\r\n=====\r\nBEGIN_CONTROL_DRAWINGS\r\n\tFILE:a.zmn\r\nEND_CONTROL_DRAWINGS\r\n";

TEST_F(WorkspaceFixture, HeaderLabelsCountOnlyAtTheStartOfALine)
{
    Write(kWorkspace);
    CProject project;
    EXPECT_EQ(ReadWorkspaceHeaderFields(m_path, project), 1);
    EXPECT_STREQ(project.m_strName, L"Line 3");
    EXPECT_STREQ(project.m_strCreator, L"Sato");
    EXPECT_STREQ(project.m_strCreateDay, L"2026/12/13");
    EXPECT_STREQ(project.m_strRemarks, L"first");

    // The space before "Creat Day" keeps that label from counting. The result is then 0, yet the
    // fields that were found, such as the creator, are still filled in.
    Write("Project:P\r\nCreater:C\r\nRemarks:R\r\n Creat Day:x\r\n");
    CProject partial;
    EXPECT_EQ(ReadWorkspaceHeaderFields(m_path, partial), 0);
    EXPECT_STREQ(partial.m_strCreator, L"C");
    EXPECT_TRUE(partial.m_strCreateDay.IsEmpty());
    // The added x names a file that does not exist, which also gives 0.
    EXPECT_EQ(ReadWorkspaceHeaderFields(m_path + L"x", partial), 0);
}

TEST_F(WorkspaceFixture, RewritingReplacesOnlyCreatorAndRemarks)
{
    Write(kWorkspace);
    CProject project;
    project.m_strCreator = L"Ito";
    project.m_strRemarks = L"second";
    ASSERT_EQ(RewriteWorkspaceCreatorRemarks(m_path, project), 1);
    std::string expected = kWorkspace;
    // The expected text is the original with two replacements, so the comparison also proves that
    // the project name, date and drawing list stay byte for byte the same.
    expected.replace(expected.find("Sato"), 4, "Ito");
    expected.replace(expected.find("first"), 5, "second");
    EXPECT_EQ(Read(), expected);
    // No file named plant.$$$ may be left beside the workspace after a successful rewrite.
    EXPECT_FALSE(std::filesystem::exists(m_root / "plant.$$$"));

    // A workspace without a creator line gets none added.
    Write("Project:P\r\nRemarks:R\r\n");
    ASSERT_EQ(RewriteWorkspaceCreatorRemarks(m_path, project), 1);
    EXPECT_EQ(Read(), "Project:P\r\nRemarks:second\r\n");
}

// A NUL inside a line is a byte like any other: the rewrite keeps it and
// every line after it, in both encodings.
TEST_F(WorkspaceFixture, RewriteKeepsLinesWithNulAndEverythingAfterThem)
{
    CProject project;
    project.m_strCreator = L"Ito";
    project.m_strRemarks = L"R2";
    // The explicit length is needed because a plain literal would end at the NUL. The lines take
    // 11 + 8 + 24 + 22 = 65 bytes; "Ito" in place of "C" makes the expected text 67.
    const std::string eight("Creater:C\r\nnote\0x\r\nBEGIN_CONTROL_DRAWINGS\r\nEND_CONTROL_DRAWINGS\r\n", 65);
    Write(eight);
    ASSERT_EQ(RewriteWorkspaceCreatorRemarks(m_path, project), 1);
    EXPECT_EQ(Read(), std::string("Creater:Ito\r\nnote\0x\r\nBEGIN_CONTROL_DRAWINGS\r\nEND_CONTROL_DRAWINGS\r\n", 67));

    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL, which a pointer to the literal would cut at.
    const std::u16string wide = u"Creater:C\r\nRemarks:x\r\n\tFILE:a\0b\r\nEND_CONTROL_DRAWINGS\r\n"s;
    auto bytesOf = [](const std::u16string& units) {
        // Writes the FF FE mark and then each unit low byte first, so 'C' (0x0043) becomes 43 00.
        std::string out = "\xFF\xFE";
        for (char16_t u : units) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        }
        return out;
    };
    Write(bytesOf(wide));
    ASSERT_EQ(RewriteWorkspaceCreatorRemarks(m_path, project), 1);
    EXPECT_EQ(Read(), bytesOf(u"Creater:Ito\r\nRemarks:R2\r\n\tFILE:a\0b\r\nEND_CONTROL_DRAWINGS\r\n"s));
}

TEST_F(WorkspaceFixture, TextsAn8BitFileCannotHoldMakeItUnicode)
{
    Write("Creater:Sato\r\n");
    CProject project;
    // Ç has no Shift_JIS code, so the rewrite has to turn the 8-bit file into UTF-16 with its
    // mark, and reading it back must return the same name.
    project.m_strCreator = L"Çelik";
    ASSERT_EQ(RewriteWorkspaceCreatorRemarks(m_path, project), 1);
    const std::string bytes = Read();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    CProject back;
    ReadWorkspaceHeaderFields(m_path, back);
    EXPECT_STREQ(back.m_strCreator, L"Çelik");
}

TEST(Workspace, PathsAndBadCharacters)
{
    EXPECT_EQ(HasBadCharacter(L""), 0);
    EXPECT_EQ(HasBadCharacter(L"制御盤 A-1"), 0);
    EXPECT_EQ(HasBadCharacter(L"Ç"), 1);
    // The emoji lies outside the basic plane and takes two UTF-16 units on Windows.
    EXPECT_EQ(HasBadCharacter(L"a😀"), 1);
    EXPECT_STREQ(RepeatCharacter(L'?', 3), L"???");
    EXPECT_STREQ(RepeatCharacter(L'?', 0), L"");

    wchar_t out[MAX_PATH];
    ASSERT_EQ(MakeRelativePath(L"C:\\w", L"C:\\w\\sub\\a.zmn", out, FALSE), 1);
    EXPECT_STREQ(out, L".\\sub\\a.zmn");
    // A drive path and a share have no common root. With FALSE that fails; with TRUE the call
    // succeeds and hands back the full path unchanged.
    EXPECT_EQ(MakeRelativePath(L"C:\\w", L"\\\\server\\share\\a.zmn", out, FALSE), 0);
    ASSERT_EQ(MakeRelativePath(L"C:\\w", L"\\\\server\\share\\a.zmn", out, TRUE), 1);
    EXPECT_STREQ(out, L"\\\\server\\share\\a.zmn");
    ASSERT_EQ(MakeAbsolutePath(L"sub\\a.zmn", L"C:\\w", out), 1);
    EXPECT_STREQ(out, L"C:\\w\\sub\\a.zmn");
    ASSERT_EQ(MakeAbsolutePath(L"D:\\x.zmn", L"C:\\w", out), 1);
    EXPECT_STREQ(out, L"D:\\x.zmn");
}

}  // namespace
