// A write killed before its rename leaves the file it wrote beside the
// drawing. The next save or open of the drawing removes what a process that
// has ended left there, and nothing else.
#include "fileformats/kvfile/DrawingFile.h"
#include "DrawingTestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A page of one text record.
int WriteFirstPage(const CString& path)
{
    CDLL_FileRw rw;
    ZbnHeader header = NewHeader(rw);
    TestList list;
    auto* text = list.Add<TextRecord>(kRecText);
    text->height = 25;
    text->text = NewText(L"PUMP");
    text->textLength = 4;
    DataInfo info{};
    DataApl apl{};
    return rw.ZbnDataWrite(path, &header, 1, list.count, list.head, list.tail, &info, &apl);
}

std::vector<std::string> NamesIn(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder.Native("x")).parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Starting(const std::vector<std::string>& names, const std::string& head)
{
    std::vector<std::string> out;
    for (const std::string& name : names)
        if (name.rfind(head, 0) == 0)
            out.push_back(name);
    return out;
}

// Runs work in a process of its own that is cut off after bytes reach the
// disk, as by a kill, and ends; that process's id.
pid_t KilledPartWay(const std::function<void()>& work, long long bytes)
{
    const pid_t child = ::fork();
    if (child == 0) {
        CDrawingFile::SetFaultAfter(bytes);
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

TEST(InterruptedWrite, TheNextSaveOrOpenRemovesWhatAKilledWriteLeftBesideTheDrawing)
{
    struct Case {
        const char* what;
        std::function<void(const CString&)> killed;  // on the drawing
        std::function<bool(const CString&)> next;
        bool exists;  // the drawing is there before the kill
    };
    const Case cases[] = {
        {"a new drawing's creation, then its next creation",
         [](const CString& p) {
             CDLL_FileRw rw;
             ZbnHeader h = NewHeader(rw);
             rw.ZbnDataCreate(p, &h);
         },
         [](const CString& p) {
             CDLL_FileRw rw;
             ZbnHeader h = NewHeader(rw);
             return rw.ZbnDataCreate(p, &h) == 1;
         },
         false},
        {"a new drawing's first page, then the page's next save", [](const CString& p) { WriteFirstPage(p); },
         [](const CString& p) { return WriteFirstPage(p) == 1; }, false},
        {"a whole file's replacement, then the next open",
         [](const CString& p) {
             const std::vector<BYTE> bytes(8192, 0x5A);
             CDrawingFile::ReplaceWhole(p, bytes.data(), static_cast<int>(bytes.size()));
         },
         [](const CString& p) {
             CDrawingFile file;
             return file.OpenRead(p);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const CString path = folder.File("A.ZMN");
        if (c.exists)
            PutFileBytes(folder.Native("A.ZMN"), std::vector<BYTE>(4096, 0x11));
        const pid_t ended = KilledPartWay([&] { c.killed(path); }, 3000);
        const std::string leftHead = "A.ZMN.kvtmp-" + std::to_string(static_cast<long>(ended)) + "-";
        ASSERT_FALSE(Starting(NamesIn(folder), leftHead).empty()) << ::testing::PrintToString(NamesIn(folder));
        // What processes still running write beside it stays, whatever its form.
        const std::string running[] = {"A.ZMN.kvtmp-" + std::to_string(static_cast<long>(::getppid())) + "-0",
                                       "A.ZMN.kvtmp-" + std::to_string(static_cast<long>(::getpid())) + "-99"};
        for (const std::string& name : running)
            PutFileBytes(folder.Native(name.c_str()), {1});
        // The name the drawing writers used before is known as well.
        const std::string earlier = "A.ZMN.kvtmp" + std::to_string(static_cast<long>(ended)) + ".kvtmp" +
                                    std::to_string(static_cast<long>(ended));
        PutFileBytes(folder.Native(earlier.c_str()), {2});

        EXPECT_TRUE(c.next(path));
        const std::vector<std::string> after = NamesIn(folder);
        EXPECT_TRUE(Starting(after, leftHead).empty()) << ::testing::PrintToString(after);
        EXPECT_TRUE(Starting(after, earlier).empty()) << ::testing::PrintToString(after);
        for (const std::string& name : running)
            EXPECT_FALSE(Starting(after, name).empty()) << name;
        EXPECT_EQ(after.size(), 3u) << ::testing::PrintToString(after);
    }
}
