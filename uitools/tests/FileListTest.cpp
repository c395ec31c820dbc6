// Collecting and listing the files of a folder by extension.
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "uitools/CollectFile.h"
#include "uitools/FileSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Owns a new temporary directory for one test and deletes it with all its contents at the end of
// the scope. Do not copy it: the copy's destructor would remove the same directory.
struct Folder {
    fs::path path;
    Folder()
    {
        std::string tmpl = (fs::temp_directory_path() / "uilistsXXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer it is given, so it needs writable
        // storage and not a literal or c_str().
        path = ::mkdtemp(tmpl.data());
    }
    ~Folder() { fs::remove_all(path); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a search starts.
    void Add(const char* name) const { std::ofstream(path / name) << "x"; }
    CString Wide() const { return CString(path.wstring().c_str()); }
};

// GetNext advances pos and leaves it null after the last entry, which ends the loop. The texts are
// sorted so that the tests do not depend on the order in which files were found.
std::vector<std::wstring> Texts(const CCollectFile& files)
{
    std::vector<std::wstring> out;
    POSITION pos = files.GetHeadPosition();
    while (pos != nullptr)
        out.emplace_back(static_cast<const wchar_t*>(files.GetNext(pos)));
    std::sort(out.begin(), out.end());
    return out;
}

// Not sorted, unlike the overload above, because the order of this list is what the tests check.
std::vector<std::wstring> Texts(const CStringList& list)
{
    std::vector<std::wstring> out;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr)
        out.emplace_back(static_cast<const wchar_t*>(list.GetNext(pos)));
    return out;
}

TEST(CollectFile, MatchesTheExtensionWithoutCaseInEveryMode)
{
    Folder dir;
    dir.Add("a.dat");
    dir.Add("b.DAT");
    dir.Add("c.txt");
    const std::wstring root = dir.path.wstring();
    // With both flags 0 the extension is cut off; nameOnly 1 keeps it, and fullPath 1 puts the
    // folder in front.
    struct Case {
        int fullPath;
        int nameOnly;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {0, 0, {L"a", L"b"}},
        {0, 1, {L"a.dat", L"b.DAT"}},
        {1, 1, {root + L"/a.dat", root + L"/b.DAT"}},
    };
    for (const Case& c : cases) {
        CCollectFile files;
        EXPECT_EQ(files.Collect(dir.Wide(), L"dat", c.fullPath, c.nameOnly), 2);
        // Backslashes are turned into slashes below, so that full paths compare with the ones
        // built from std::filesystem.
        std::vector<std::wstring> got = Texts(files);
        for (auto& t : got)
            std::replace(t.begin(), t.end(), L'\\', L'/');
        EXPECT_EQ(got, c.expected) << c.fullPath << c.nameOnly;
    }
}

TEST(CollectFile, ASecondSearchReplacesTheFirstAndAnEmptyListHasNoHead)
{
    Folder dir;
    dir.Add("a.dat");
    dir.Add("b.sym");
    CCollectFile files;
    ASSERT_EQ(files.Collect(dir.Wide(), L"dat", 0, 1), 1);
    // The same object is used again: if Collect added to its list, a.dat would still be there.
    ASSERT_EQ(files.Collect(dir.Wide(), L"sym", 0, 1), 1);
    EXPECT_EQ(Texts(files), std::vector<std::wstring>{L"b.sym"});

    // A null position is an error while the list has entries, but yields an empty string once the
    // list is empty, as checked further down.
    POSITION none = nullptr;
    EXPECT_THROW(
        {
            try {
                files.GetNext(none);
            } catch (CException* e) {
                // The exception arrives as a pointer that the catcher has to release. Throwing a
                // standard type in its place gives EXPECT_THROW something to match.
                e->Delete();
                throw std::runtime_error("invalid argument");
            }
        },
        std::runtime_error);

    // A search without a match still replaces the earlier result, leaving no head position.
    EXPECT_EQ(files.Collect(dir.Wide(), L"zzz", 0, 0), 0);
    EXPECT_EQ(files.GetHeadPosition(), nullptr);
    EXPECT_TRUE(files.GetNext(none).IsEmpty());
    // A folder that does not exist counts as no files and raises no exception.
    EXPECT_EQ(files.Collect((dir.Wide() + L"\\missing"), L"dat", 0, 0), 0);
}

TEST(FileSearch, ListsFilesInAscendingOrderWithoutCaseAndSkipsFolders)
{
    Folder dir;
    dir.Add("B.txt");
    dir.Add("a.txt");
    dir.Add("C.txt");
    // This directory fits the extension, so only a check of the entry's kind keeps the count at 3.
    fs::create_directory(dir.path / "d.txt");
    CStringList list;
    EXPECT_EQ(CFileSearch::DirList(dir.Wide(), L"txt", list, 0), 3);
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"a.txt", L"B.txt", L"C.txt"}));

    // Entries already there take part in the order; nothing is cleared.
    CStringList mixed;
    mixed.AddTail(L"b0.txt");
    mixed.AddTail(L"zz.txt");
    // The return value is the length of the whole list, 2 entries already there plus 3 found.
    // B.txt comes before b0.txt because the full stop sorts before the digit 0.
    EXPECT_EQ(CFileSearch::DirList(dir.Wide(), L"txt", mixed, 0), 5);
    EXPECT_EQ(Texts(mixed), (std::vector<std::wstring>{L"a.txt", L"B.txt", L"b0.txt", L"C.txt", L"zz.txt"}));

    CStringList full;
    CFileSearch::DirList(dir.Wide(), L"txt", full, 1);
    ASSERT_EQ(full.GetCount(), 3);
    EXPECT_EQ(std::wstring(full.GetHead()), dir.path.wstring() + L"\\a.txt");

    CStringList none;
    EXPECT_EQ(CFileSearch::DirList(dir.Wide(), L"dat", none, 0), 0);
}

TEST(FileSearch, WritesTheListToAFileAndAnEmptyFolderGivesAnEmptyFile)
{
    Folder dir;
    // The lists are written to a folder of their own, so the walk at the end meets nothing but the
    // written lists.
    Folder out;
    dir.Add("b.txt");
    dir.Add("A.txt");
    const CString listFile = out.Wide() + L"\\list.lst";
    EXPECT_EQ(CFileSearch::DirList(dir.Wide(), L"txt", listFile, 0), 2);
    // Binary mode keeps the line ends as they are on disk; each name ends in \r\n, the last one
    // included.
    std::ifstream in(out.path / "list.lst", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "A.txt\r\nb.txt\r\n");

    Folder empty;
    const CString emptyFile = out.Wide() + L"\\empty.lst";
    // The file is created even when nothing matches, so 0 alone does not tell this apart from a
    // target that could not be written, as below.
    EXPECT_EQ(CFileSearch::DirList(empty.Wide(), L"txt", emptyFile, 0), 0);
    EXPECT_TRUE(fs::exists(out.path / "empty.lst"));
    EXPECT_EQ(fs::file_size(out.path / "empty.lst"), 0u);

    EXPECT_EQ(CFileSearch::DirList(dir.Wide(), L"txt", out.Wide() + L"\\no\\such\\folder.lst", 0), 0);
    // No temporary file is left beside the target.
    for (const auto& entry : fs::directory_iterator(out.path))
        EXPECT_EQ(entry.path().extension(), ".lst") << entry.path();
}

}  // namespace
