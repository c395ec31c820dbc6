// The workspace file: the new file's exact bytes, the rewrite of the drawing
// list (block, relative paths, encodings, unlisted entries, unclosed
// blocks), the reader's markers and keys, and failures that keep the file.

#include "document/FileInfomation.h"
#include "document/tests/ResourceScope.h"
#include "files/WorkspaceFile.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Utf16Bytes(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// A workspace entry with children owned by the test.
struct WorkspaceEntry {
    CFileInfomation entry;
    std::vector<std::unique_ptr<CFileInfomation>> children;
    explicit WorkspaceEntry(const CString& path) { entry.m_strPath = path; }
    CFileInfomation& Add(const CString& path, int notListed = 0)
    {
        children.push_back(std::make_unique<CFileInfomation>());
        children.back()->m_strPath = path;
        children.back()->m_bNotListed = notListed;
        entry.m_Children.AddTail(children.back().get());
        return *children.back();
    }
};

std::vector<CString> Items(const CString& path)
{
    CStringArray items;
    EXPECT_TRUE(ReadWorkspaceItems(path, items));
    std::vector<CString> out;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        out.push_back(items[i]);
    return out;
}

const std::string kRule(56, '=');

TEST(WorkspaceFile, NewWorkspaceIsSeventeenCp932LinesWithCrLf)
{
    ResourceScope resources;
    KvScratchFolder folder;
    CWorkspaceFields fields;
    fields.m_strName = L"Plant";
    fields.m_strLocation = folder.File("Plant") + L"\\";
    fields.m_strCreator = L"山田";
    fields.m_strCreateDay = L"2026/12/14";
    fields.m_strRemarks = L"";
    std::filesystem::create_directory(folder.Native("Plant"));
    const CString path = NewWorkspacePath(fields);
    EXPECT_EQ(path, folder.File("Plant") + L"\\Plant.MPW");
    ASSERT_TRUE(WriteNewWorkspaceFile(path, fields));

    const std::string expected = "Pavix Electric Design Workspace File Version 1.0\r\n"
                                 "# Warning : Please do not edit or delete this workspace file!\r\n"
                                 "\r\n"
                                 "Project:Plant\r\n"
                                 "Administration File:.\\Plant.AGP\r\n"
                                 "\r\n" + kRule + "\r\n"
                                 "Creater:\x8E\x52\x93\x63\r\n"
                                 "Creat Day:2026/12/14\r\n"
                                 "Remarks:\r\n" + kRule + "\r\n"
                                 "\r\n\r\n"
                                 "BEGIN_CONTROL_DRAWINGS\r\n"
                                 "\r\n"
                                 "END_CONTROL_DRAWINGS\r\n"
                                 "\r\n";
    EXPECT_EQ(ReadBytes(folder.Native("Plant/Plant.MPW")), expected);
    EXPECT_TRUE(Items(path).empty());
    // Nothing but the workspace is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Native("Plant")),
                            std::filesystem::directory_iterator{}), 1);
}

TEST(WorkspaceFile, NewWorkspaceFailsWithTextWhenItCannotBeWritten)
{
    ResourceScope resources;
    KvScratchFolder folder;
    CWorkspaceFields fields;
    fields.m_strName = L"Plant";
    CString error;
    EXPECT_FALSE(WriteNewWorkspaceFile(folder.File("no/such/Plant.MPW"), fields, &error));
    EXPECT_FALSE(error.IsEmpty());
    fields.m_strRemarks = L"\u00E9\U0001F600";  // not in CP932
    error.Empty();
    EXPECT_FALSE(WriteNewWorkspaceFile(folder.File("Plant.MPW"), fields, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(folder.Native("Plant.MPW")));
}

TEST(WorkspaceFile, RewriteWritesListedChildrenRelativeAndKeepsOtherLines)
{
    ResourceScope resources;
    KvScratchFolder folder;
    std::filesystem::create_directories(folder.Native("w/sub"));
    std::filesystem::create_directories(folder.Native("other"));
    const std::string head = "Pavix Electric Design Workspace File Version 1.0\r\nProject:W\r\nRemarks:keep\r\n";
    WriteBytes(folder.Native("w/W.MPW"), head + "begin_control_drawings\r\n\r\n\tFILE:.\\old.pdn\r\n\r\n"
                                                "End_Control_Drawings\r\nafter the block\r\n");
    WorkspaceEntry ws(folder.File("w/W.MPW"));
    ws.Add(folder.File("w/A.pdn"));
    ws.Add(folder.File("w/sub/B.pdn"));
    ws.Add(folder.File("w/sub/found.txt"), 1);  // found inside a listed folder
    ws.Add(folder.File("other/C.pdn"));
    ASSERT_TRUE(RewriteWorkspaceFile(ws.entry));

    const std::string bytes = ReadBytes(folder.Native("w/W.MPW"));
    EXPECT_EQ(bytes, head + "BEGIN_CONTROL_DRAWINGS\r\n\r\n"
                            "\tFILE:.\\A.pdn\r\n"
                            "\tFILE:.\\sub\\B.pdn\r\n"
                            "\tFILE:..\\other\\C.pdn\r\n"
                            "\r\nEND_CONTROL_DRAWINGS\r\nafter the block\r\n");
    // The reader gives the paths back whole, in order, absolute.
    const std::vector<CString> items = Items(folder.File("w/W.MPW"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].CompareNoCase(folder.File("w/A.pdn").GetString()), 0) << items[0].GetString();
    EXPECT_NE(items[1].Find(L"B.pdn"), -1);
    EXPECT_NE(items[2].Find(L"C.pdn"), -1);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Native("w")),
                            std::filesystem::directory_iterator{}), 2);
}

TEST(WorkspaceFile, RewriteSwitchesToUtf16OnlyWhileAPathNeedsIt)
{
    ResourceScope resources;
    KvScratchFolder folder;
    WriteBytes(folder.Native("W.MPW"), "Project:W\r\nBEGIN_CONTROL_DRAWINGS\r\n\r\nEND_CONTROL_DRAWINGS\r\n");
    WorkspaceEntry ws(folder.File("W.MPW"));
    CFileInfomation& odd = ws.Add(folder.File("") + L"\u00E9t\u00E9.pdn");
    ASSERT_TRUE(RewriteWorkspaceFile(ws.entry));
    EXPECT_EQ(ReadBytes(folder.Native("W.MPW")),
              Utf16Bytes(u"Project:W\nBEGIN_CONTROL_DRAWINGS\n\n\tFILE:.\\\u00E9t\u00E9.pdn\n\nEND_CONTROL_DRAWINGS\n"));
    const std::vector<CString> items = Items(folder.File("W.MPW"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0].Find(L"\u00E9t\u00E9.pdn"), -1);

    // Even an unlisted child with such a name keeps the file UTF-16.
    odd.m_bNotListed = 1;
    ASSERT_TRUE(RewriteWorkspaceFile(ws.entry));
    EXPECT_EQ(ReadBytes(folder.Native("W.MPW")).substr(0, 2), "\xFF\xFE");

    odd.m_strPath = folder.File("plain.pdn");
    odd.m_bNotListed = 0;
    ASSERT_TRUE(RewriteWorkspaceFile(ws.entry));
    EXPECT_EQ(ReadBytes(folder.Native("W.MPW")),
              "Project:W\r\nBEGIN_CONTROL_DRAWINGS\r\n\r\n\tFILE:.\\plain.pdn\r\n\r\nEND_CONTROL_DRAWINGS\r\n");
}

TEST(WorkspaceFile, RewriteKeepsAUtf16HeaderLineThatCp932CannotCarry)
{
    ResourceScope resources;
    KvScratchFolder folder;
    WriteBytes(folder.Native("W.MPW"), Utf16Bytes(u"Remarks:\u00E9\nBEGIN_CONTROL_DRAWINGS\n\nEND_CONTROL_DRAWINGS\n"));
    WorkspaceEntry ws(folder.File("W.MPW"));
    ws.Add(folder.File("a.pdn"));
    ASSERT_TRUE(RewriteWorkspaceFile(ws.entry));
    EXPECT_EQ(ReadBytes(folder.Native("W.MPW")),
              Utf16Bytes(u"Remarks:\u00E9\nBEGIN_CONTROL_DRAWINGS\n\n\tFILE:.\\a.pdn\n\nEND_CONTROL_DRAWINGS\n"));
}

TEST(WorkspaceFile, RewriteOfOddBlocks)
{
    ResourceScope resources;
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const std::string block = "BEGIN_CONTROL_DRAWINGS\r\n\r\n\tFILE:.\\a.pdn\r\n\r\nEND_CONTROL_DRAWINGS\r\n";
    const Case cases[] = {
        {"no block: copied unchanged", "x\r\ny\r\n", "x\r\ny\r\n"},
        {"empty block", "x\r\nBEGIN_CONTROL_DRAWINGS\r\nEND_CONTROL_DRAWINGS\r\ny\r\n", "x\r\n" + block + "y\r\n"},
        {"second block dropped",
         "BEGIN_CONTROL_DRAWINGS\r\nEND_CONTROL_DRAWINGS\r\nmid\r\nBEGIN_CONTROL_DRAWINGS\r\n\tFILE:z\r\nEND_CONTROL_DRAWINGS\r\n",
         block + "mid\r\n"},
        {"unclosed block: the lines after its marker are dropped",
         "x\r\nBEGIN_CONTROL_DRAWINGS\r\n\tFILE:.\\old.pdn\r\nnotes\r\n", "x\r\n" + block},
        {"CR-less lines read alike", "x\nBEGIN_CONTROL_DRAWINGS\nEND_CONTROL_DRAWINGS\n", "x\r\n" + block},
    };
    for (const Case& c : cases) {
        KvScratchFolder folder;
        WriteBytes(folder.Native("W.MPW"), c.before);
        WorkspaceEntry ws(folder.File("W.MPW"));
        ws.Add(folder.File("a.pdn"));
        ASSERT_TRUE(RewriteWorkspaceFile(ws.entry)) << c.name;
        EXPECT_EQ(ReadBytes(folder.Native("W.MPW")), c.after) << c.name;
    }
}

TEST(WorkspaceFile, ReaderMarkersAnyCaseKeyUpperCaseOnly)
{
    ResourceScope resources;
    KvScratchFolder folder;
    std::filesystem::create_directory(folder.Native("dir"));
    WriteBytes(folder.Native("W.MPW"),
               "\tFILE:before.pdn\r\n"
               "Begin_Control_Drawings\r\n"
               "\r\n"
               "\tFILE:.\\a.pdn\r\n"
               "\tfile:.\\lower.pdn\r\n"
               "junk FILE:.\\dir\r\n"
               "\tFILE:" + folder.Native("abs.pdn") + "\r\n"
               "\tFILE:.\\with FILE:twice.pdn\r\n"
               "end_control_drawings\r\n"
               "\tFILE:after.pdn\r\n");
    const std::vector<CString> items = Items(folder.File("W.MPW"));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_NE(items[0].Find(L"a.pdn"), -1);
    EXPECT_NE(items[1].Find(L"dir"), -1);
    EXPECT_EQ(items[2], folder.File("abs.pdn"));
    EXPECT_NE(items[3].Find(L"with FILE:twice.pdn"), -1);
    // The current folder is left alone.
    const auto here = std::filesystem::current_path();
    Items(folder.File("W.MPW"));
    EXPECT_EQ(std::filesystem::current_path(), here);
}

TEST(WorkspaceFile, FailuresChangeNothing)
{
    ResourceScope resources;
    KvScratchFolder folder;
    CStringArray items;
    CString error;
    EXPECT_FALSE(ReadWorkspaceItems(folder.File("gone.MPW"), items, &error));
    EXPECT_FALSE(error.IsEmpty());

    WorkspaceEntry missing(folder.File("gone.MPW"));
    missing.Add(folder.File("a.pdn"));
    EXPECT_FALSE(RewriteWorkspaceFile(missing.entry));
    EXPECT_FALSE(std::filesystem::exists(folder.Native("gone.MPW")));

    // A folder that cannot take the new file keeps the old one as it was.
    std::filesystem::create_directory(folder.Native("ro"));
    const std::string old = "BEGIN_CONTROL_DRAWINGS\r\nEND_CONTROL_DRAWINGS\r\n";
    WriteBytes(folder.Native("ro/W.MPW"), old);
    std::filesystem::permissions(folder.Native("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    WorkspaceEntry ws(folder.File("ro/W.MPW"));
    ws.Add(folder.File("ro/a.pdn"));
    if (::access(folder.Native("ro").c_str(), W_OK) != 0) {  // root writes anyway
        EXPECT_FALSE(RewriteWorkspaceFile(ws.entry));
        EXPECT_EQ(ReadBytes(folder.Native("ro/W.MPW")), old);
    }
    std::filesystem::permissions(folder.Native("ro"), std::filesystem::perms::owner_all);
}

}  // namespace
