// The format list: what the collector takes from the format folder, the
// busy flag, and the watcher that asks for a new collection.
#include "app/FormatFolderWatch.h"
#include "app/FormatList.h"
#include "app/ShellFrame.h"
#include "app/tests/AppTestSupport.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Sets the application module for one test. The destructor also runs when an ASSERT leaves the
// test early, so the module does not leak into the next one; it goes back to null, not to an
// earlier value.
struct AppModuleScope {
    AppModuleScope() { KvSetApplicationModule(L"KorvaneG"); }
    ~AppModuleScope() { KvSetApplicationModule(nullptr); }
};

// Gives each entry as file|title|code, sorted, so that the checks do not depend on the order in
// which the folder was read. It does not take the list, so no collection may be running meanwhile.
std::vector<std::wstring> ListedFormats()
{
    std::vector<std::wstring> out;
    for (POSITION pos = g_formatList.GetHeadPosition(); pos != nullptr;) {
        const auto* entry = static_cast<const CFormatTable*>(g_formatList.GetNext(pos));
        out.push_back(std::wstring(entry->file.GetString()) + L"|" + entry->title.GetString() + L"|" +
                      std::to_wstring(entry->code));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FormatList, CodesOfDrawingType5AreRenumbered)
{
    // Only drawing type 5 changes the code: type 2 becomes 3 there but stays 2 with drawing type
    // 1, and type 7 becomes 1 there but stays 7 with drawing type 0.
    const struct {
        int type, drawingType, code;
    } cases[] = {{2, 5, 3}, {7, 5, 1}, {6, 5, 0}, {0, 5, 1}, {2, 1, 2}, {7, 0, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(KvListedFormatCode(c.type, c.drawingType), c.code) << c.type << " " << c.drawingType;
}

TEST(FormatList, CollectsTheFolderFormatFilesAndLeavesTheRestOut)
{
    KvScratchFolder dir;
    KvMakeTestFormat(dir.File("A3.FTW"), L"A3 横", 3, 5);
    KvMakeTestFormat(dir.File("A4.FTW"), L"A4 縦", 2, 7);
    KvMakeTestDrawing(dir, "plan.FTW");                  // a drawing's head
    KvWriteTestBytes(dir.Native("short.FTW"), "#FMT");  // under 96 bytes
    KvMakeTestFormat(dir.File("other.FMT"), L"not FTW", 1, 5);
    // The collector does not go down into subfolders, so deep.FTW must stay out although it is a
    // proper format file.
    std::filesystem::create_directory(dir.Native("sub"));
    KvMakeTestFormat(dir.File("sub/deep.FTW"), L"below", 1, 5);

    // The result 1 means that the collection was done; it is not a count, as two formats are
    // listed.
    ASSERT_EQ(CollectFormatFilesThread(CString(dir.path.c_str())), 1u);
    const std::vector<std::wstring> listed = ListedFormats();
    ASSERT_EQ(listed.size(), 2u);
    // The search starts at index 3, just behind the first bar of "A3|", so it finds the second bar
    // and the code is cut off. This relies on file names of two characters.
    EXPECT_EQ(listed[0].substr(0, listed[0].find(L'|', 3)), L"A3|A3 横");
    EXPECT_EQ(listed[1].substr(0, listed[1].find(L'|', 3)), L"A4|A4 縦");
    EXPECT_EQ(g_bFormatListBusy.load(), 0);

    // A second collection replaces the list.
    std::filesystem::remove(dir.Native("A4.FTW"));
    ASSERT_EQ(CollectFormatFilesThread(CString(dir.path.c_str())), 1u);
    EXPECT_EQ(ListedFormats().size(), 1u);
    ClearFormatList();
}

// New format files are written as FTL: the list takes them too, after the
// FTW files, and a title already listed under FTW once.
TEST(FormatList, NewFormatFilesOfTheFtlKindAreListedOnce)
{
    KvScratchFolder dir;
    KvMakeTestFormat(dir.File("A3.FTW"), L"A3 old", 3, 5);
    // The two A3 files carry different titles, yet only the FTW one is expected: the shared base
    // name is enough to leave the FTL file out.
    KvMakeTestFormat(dir.File("A3.FTL"), L"A3 new", 3, 1);
    KvMakeTestFormat(dir.File("B4.FTL"), L"B4 new", 1, 1);
    KvMakeTestDrawing(dir, "plan.FTL");

    ASSERT_EQ(CollectFormatFilesThread(CString(dir.path.c_str())), 1u);
    std::vector<std::wstring> paths;
    for (POSITION pos = g_formatList.GetHeadPosition(); pos != nullptr;) {
        const auto* entry = static_cast<const CFormatTable*>(g_formatList.GetNext(pos));
        // The full path is used here because the entry's file field has no extension and could not
        // tell FTW from FTL.
        paths.push_back(std::filesystem::path(KvNativePath(entry->path)).filename().wstring() + L"|" +
                        entry->title.GetString());
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::wstring>{L"A3.FTW|A3 old", L"B4.FTL|B4 new"}));
    ClearFormatList();
}

TEST(FormatList, ABusyListIsLeftAloneAndTheCollectorSaysSo)
{
    KvScratchFolder dir;
    KvMakeTestFormat(dir.File("A3.FTW"), L"A3", 3, 5);
    ASSERT_TRUE(KvTakeFormatList());
    // Taking is not counted: a second take fails even for the holder, so each successful take
    // needs one release. Until then the collector returns 0 and leaves the list as it is.
    EXPECT_FALSE(KvTakeFormatList());
    EXPECT_EQ(CollectFormatFilesThread(CString(dir.path.c_str())), 0u);
    EXPECT_TRUE(g_formatList.IsEmpty());
    KvReleaseFormatList();
    EXPECT_EQ(CollectFormatFilesThread(CString(dir.path.c_str())), 1u);
    EXPECT_EQ(ListedFormats().size(), 1u);
    ClearFormatList();
}

TEST(FormatFolderWatch, RestartLeavesOneWatcherAndShutdownStopsIt)
{
    KvScratchFolder dir;
    CFormatFolderWatch watch([&dir] { return CString(dir.path.c_str()); });
    EXPECT_FALSE(watch.IsWatching());
    watch.RestartFolderWatch(nullptr);
    EXPECT_TRUE(watch.IsWatching());
    watch.RestartFolderWatch(nullptr);
    EXPECT_TRUE(watch.IsWatching());
    watch.Shutdown();
    EXPECT_FALSE(watch.IsWatching());
    // The stop request is withdrawn once the watcher has ended, so it does not linger for a later
    // one.
    EXPECT_EQ(g_bWatcherStop.load(), 0);
}

// Pumps the frame's messages until the list has n entries or a generous
// bound passes (the worker and the watcher run on their own).
bool PumpUntilListed(size_t n)
{
    // At most 400 rounds of 25 ms, about ten seconds. The busy flag is looked at before the count,
    // because a worker may still be changing the list.
    for (int i = 0; i < 400; ++i) {
        CScriptedUser::Pump();
        if (g_bFormatListBusy.load() == 0 && static_cast<size_t>(g_formatList.GetCount()) == n)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

TEST(FormatFolderWatch, AnExistingFolderIsCollectedOnceAndWatchedAfterARestart)
{
    AppModuleScope module;
    KvScratchFolder dir;
    KvMakeTestFormat(dir.File("A3.FTW"), L"A3", 3, 5);
    // The folder setting is shared by the whole process, so it is saved here and put back at the
    // end.
    const CString savedFolder = TheAppSettingValues().pathFormat;
    TheAppSettingValues().pathFormat = CString(dir.path.c_str());
    auto* frame = new CShellFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_KORVANE_MAINFRAME, WS_OVERLAPPEDWINDOW));
    // No message has been pumped yet, so loading the frame itself has already collected the
    // folder.
    EXPECT_EQ(g_formatList.GetCount(), 1);
    EXPECT_FALSE(frame->FolderWatch().IsWatching());

    // Without a watcher a new file is not seen.
    KvMakeTestFormat(dir.File("A4.FTW"), L"A4", 2, 5);
    CScriptedUser::Pump();
    EXPECT_EQ(g_formatList.GetCount(), 1);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FORMAT_WATCH_RESTART, 0), 0);
    EXPECT_TRUE(frame->FolderWatch().IsWatching());
    KvMakeTestFormat(dir.File("A5.FTW"), L"A5", 2, 5);
    // Three entries, not two: the new collection reads the whole folder and so also finds A4,
    // which was written before the watcher ran.
    EXPECT_TRUE(PumpUntilListed(3));

    // Destroying the frame stops the watcher and empties the list. As usual for MFC frame windows
    // there is no delete, and the pointer is not used afterwards.
    frame->DestroyWindow();
    EXPECT_FALSE(g_bWatcherRunning.load());
    EXPECT_TRUE(g_formatList.IsEmpty());
    TheAppSettingValues().pathFormat = savedFolder;
}

TEST(FormatFolderWatch, AFolderThatDoesNotExistIsWatchedFromTheStart)
{
    AppModuleScope module;
    KvScratchFolder dir;
    const CString savedFolder = TheAppSettingValues().pathFormat;
    TheAppSettingValues().pathFormat = CString(dir.Native("not yet").c_str());
    auto* frame = new CShellFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_KORVANE_MAINFRAME, WS_OVERLAPPEDWINDOW));
    // No restart command is sent here, unlike with an existing folder: loading the frame is enough
    // to start the watcher.
    EXPECT_TRUE(frame->FolderWatch().IsWatching());
    // With 0 this waits only for the list to be free and empty, which may hold in the first round.
    EXPECT_TRUE(PumpUntilListed(0));
    frame->DestroyWindow();
    EXPECT_FALSE(g_bWatcherRunning.load());
    TheAppSettingValues().pathFormat = savedFolder;
}

}  // namespace
