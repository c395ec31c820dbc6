/*
 * Checks the date and time texts by their shape, since their digits change from run to run, and
 * the file list by its exact content. WriteFileList runs twice on one output file, first with
 * matches and then without. The second run shows that an old list is replaced.
 */
#include "fileformats/kvfile/DateTexts.h"
#include "fileformats/kvfile/FileList.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The lengths are compared first, so the loop never reads past the end of shape.
bool Matches(const CString& text, const wchar_t* shape)
{
    // '9' stands for a digit; every other character must match.
    if (text.GetLength() != static_cast<int>(std::wcslen(shape)))
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (shape[i] == L'9' ? !(text[i] >= L'0' && text[i] <= L'9') : text[i] != shape[i])
            return false;
    }
    return true;
}

TEST(KvDateTexts, ShapesOfTheCurrentTime)
{
    CString out;
    TodayText(out);
    EXPECT_TRUE(Matches(out, L"99/99/99")) << out.GetString();
    NowStampText(out);
    EXPECT_TRUE(Matches(out, L"99-99-99 99:99:99")) << out.GetString();
    NowTimeText(out);
    EXPECT_TRUE(Matches(out, L"99:99")) << out.GetString();
    NowLocaleTimeText(out);
    EXPECT_TRUE(Matches(out, L"99:99:99")) << out.GetString();
}

TEST(KvFileList, WritesUpperCaseNames)
{
    namespace fs = std::filesystem;
    // The variable must be set: getenv gives null otherwise, and a path cannot be built from null.
    const fs::path dir = fs::path(std::getenv("KORVANE_HOME")) / "filelist";
    fs::create_directories(dir);
    for (const char* name : {"b1.dat", "a2.DAT", "c3.txt"})
        std::ofstream(dir / name) << "x";
    const CString folder = CString(dir.wstring().c_str()) + L"/";
    const CString list = CString(dir.wstring().c_str()) + L"/list.txt";
    // The extension matches in either case, so a2.DAT counts.
    EXPECT_EQ(WriteFileList(folder, L"dat", list), 2);
    std::ifstream in(dir / "list.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "A2.DAT\nB1.DAT\n");

    // No match still rewrites the list file, leaving it empty.
    EXPECT_EQ(WriteFileList(folder, L"none", list), 0);
    std::ifstream again(dir / "list.txt");
    std::stringstream empty;
    empty << again.rdbuf();
    EXPECT_EQ(empty.str(), "");
    fs::remove_all(dir);
}

}  // namespace
