#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/DrawingWatch.h"
#include "fileformats/kvfile/PageBlock.h"
#include "fileformats/kvfile/SaveJournal.h"
#include "DrawingTestFiles.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A page of one byte block whose bytes start at fill; its stream is exactly
// bytes long.
int WritePage(CDLL_FileRw& rw, const CString& path, ZbnHeader& h, short page, int bytes, BYTE fill)
{
    TestList list;
    auto* b = list.Add<ByteBlockRecord>(kRecByteBlock);
    b->byteCount = static_cast<DWORD>(bytes - kPageBlockSize - 1 - 12);
    b->bytes = new BYTE[b->byteCount];
    for (DWORD i = 0; i < b->byteCount; ++i)
        b->bytes[i] = static_cast<BYTE>(fill + i);
    DataInfo info{};
    DataApl apl{};
    return rw.ZbnDataWrite(path, &h, page, list.count, list.head, list.tail, &info, &apl);
}

// The first byte of the page's block, -1 when the page cannot be read.
int FillOf(const CString& path, short page)
{
    CDLL_FileRw reader;
    if (reader.Read(path, page, 0) != 1)
        return -1;
    int fill = -1;
    if (reader.RecordHead && reader.RecordHead->type == kRecByteBlock)
        fill = static_cast<const ByteBlockRecord*>(reader.RecordHead)->bytes[0];
    FreeRecordList(reader.RecordHead);
    return fill;
}

std::string ToNative(const CString& path)
{
    std::string out;
    for (const wchar_t* p = path.GetString(); *p; ++p)
        out.push_back(static_cast<char>(*p));
    return out;
}

// Every cluster in use belongs to exactly one page's chain.
::testing::AssertionResult FatHoldsTogether(const CString& path, int pages, int clusters)
{
    CDrawingFile file;
    if (!file.OpenRead(path))
        return ::testing::AssertionFailure() << "cannot open";
    CDrawingContainer container(file);
    DrawingGeometry g;
    g.fatCount = clusters;
    container.SetGeometry(g);
    if (!container.LoadFat())
        return ::testing::AssertionFailure() << "no FAT";
    std::set<int> owned;
    for (int page = 1; page <= pages; ++page) {
        std::vector<int> chain;
        const long first = container.StartCluster(page);
        if (first < 0)
            continue;
        if (!container.Chain(first, chain))
            return ::testing::AssertionFailure() << "page " << page << " has a broken chain";
        for (int c : chain)
            if (!owned.insert(c).second)
                return ::testing::AssertionFailure() << "cluster " << c << " is shared";
    }
    for (int c = 0; c < clusters; ++c)
        if (container.Fat()[static_cast<std::size_t>(c)] != kFatFree && !owned.count(c))
            return ::testing::AssertionFailure() << "cluster " << c << " is lost";
    return ::testing::AssertionSuccess();
}

class SaveJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A full data area of eight clusters: the rewrite of page 1 takes
        // the two free clusters and one of its own, and touches the FAT, the
        // page table and the header.
        header.clusterCount = 8;
        // The current revision: a read by path leaves such a file as it is.
        header.revision = 2;
        ASSERT_EQ(rw.ZbnDataCreate(path, &header), 1);
        ASSERT_EQ(WritePage(rw, path, header, 2, 3 * 2048, 0x20), 1);
        ASSERT_EQ(WritePage(rw, path, header, 1, 3 * 2048 - 100, 0x10), 1);
        ASSERT_EQ(WritePage(rw, path, header, 3, 2048, 0x30), 1);
        old = FileBytes(native);
    }
    void TearDown() override
    {
        CDrawingFile::SetFaultAfter(-1);
        CDrawingFile::SetFolderSyncFault(false);
    }

    // The rewrite of page 1 from the old file, killed after n bytes (n < 0:
    // not killed); whether it completed.
    bool SaveKilledAfter(long long n)
    {
        PutFileBytes(native, old);
        CDrawingFile::Remove(journal);
        CDrawingFile::SetFaultAfter(n);
        const bool ok = WritePage(rw, path, header, 1, 3 * 2048, 0x70) == 1 && !CDrawingFile::FaultStruck();
        CDrawingFile::SetFaultAfter(-1);
        return ok;
    }
    // The bytes the whole save writes: the least limit it completes under.
    long long BytesOfSave()
    {
        long long lo = 0;
        long long hi = 1 << 20;
        while (lo < hi) {
            const long long mid = (lo + hi) / 2;
            if (SaveKilledAfter(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

    ScratchFolder folder;
    CString path = folder.File("A.ZMN");
    std::string native = folder.Native("A.ZMN");
    CString journal = CSaveJournal::JournalPath(folder.File("A.ZMN"));
    CDLL_FileRw rw;
    ZbnHeader header = NewHeader(rw);
    std::vector<BYTE> old;
};

TEST_F(SaveJournalTest, ASaveKilledAtAnyByteLeavesTheOldPageOrTheNew)
{
    ASSERT_TRUE(SaveKilledAfter(-1));
    const std::vector<BYTE> saved = FileBytes(native);
    EXPECT_EQ(FillOf(path, 1), 0x70);
    EXPECT_FALSE(CDrawingFile::Exists(journal));
    const long long total = BytesOfSave();
    // The page, its tables and the header with their old bytes: far from a
    // copy of the whole drawing.
    ASSERT_GT(total, 3 * 2048);
    ASSERT_LT(total, static_cast<long long>(old.size()) / 3);

    int sawOld = 0;
    int sawNew = 0;
    // Every byte near the ends, a dense sample in between (each save syncs).
    const long long step = std::max<long long>(1, total / 600);
    std::vector<long long> stops;
    for (long long n = 0; n <= total; n += (n < 32 || total - n <= 32 + step) ? 1 : step)
        stops.push_back(n);
    ASSERT_EQ(stops.back(), total);
    for (long long n : stops) {
        SaveKilledAfter(n);
        // Opening rolls an interrupted save back.
        const int fill = FillOf(path, 1);
        ASSERT_TRUE(fill == 0x10 || fill == 0x70) << "killed after " << n << " bytes: page 1 reads " << fill;
        (fill == 0x10 ? sawOld : sawNew) += 1;
        ASSERT_FALSE(CDrawingFile::Exists(journal)) << n;
        ASSERT_EQ(FillOf(path, 2), 0x20) << n;
        ASSERT_EQ(FillOf(path, 3), 0x30) << n;
        ASSERT_TRUE(FatHoldsTogether(path, 3, 8)) << "killed after " << n << " bytes";
        if (fill == 0x10)
            ASSERT_EQ(FileBytes(native), old) << "killed after " << n << " bytes";
        else
            ASSERT_EQ(FileBytes(native), saved) << "killed after " << n << " bytes";
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

// The journal's folder entry must be on the disk before the drawing is
// touched: a save whose folder sync fails stops there and says so.
TEST_F(SaveJournalTest, AFailedFolderSyncFailsTheSaveBeforeTheDrawingIsTouched)
{
    CDrawingFile::SetFolderSyncFault(true);
    EXPECT_NE(WritePage(rw, path, header, 1, 3 * 2048, 0x70), 1);
    EXPECT_FALSE(rw.FileError.IsEmpty());
    CDrawingFile::SetFolderSyncFault(false);
    EXPECT_EQ(FileBytes(native), old);
    EXPECT_FALSE(CDrawingFile::Exists(journal));
    EXPECT_EQ(FillOf(path, 1), 0x10);
    // The same save goes through once the folder syncs again.
    EXPECT_EQ(WritePage(rw, path, header, 1, 3 * 2048, 0x70), 1);
    EXPECT_EQ(FillOf(path, 1), 0x70);
}

TEST_F(SaveJournalTest, AJournalInUseIsLeftAloneAndACutShortOneIsDropped)
{
    // Killed in its last write to the drawing: the journal is whole.
    const long long total = BytesOfSave();
    ASSERT_FALSE(SaveKilledAfter(total - 1));
    ASSERT_TRUE(CDrawingFile::Exists(journal));
    {
        // A save still under way holds its journal; a reader leaves it.
        CFile holder;
        ASSERT_TRUE(holder.Open(journal, CFile::modeRead | CFile::shareExclusive));
        FillOf(path, 2);
        EXPECT_TRUE(CDrawingFile::Exists(journal));
    }
    EXPECT_EQ(FillOf(path, 1), 0x10);
    EXPECT_EQ(FileBytes(native), old);
    EXPECT_FALSE(CDrawingFile::Exists(journal));

    // A journal cut short was never followed by a write to the drawing.
    ASSERT_FALSE(SaveKilledAfter(total - 1));
    std::vector<BYTE> cut = FileBytes(ToNative(journal));
    cut.resize(cut.size() - 1);
    PutFileBytes(ToNative(journal), cut);
    PutFileBytes(native, old);
    EXPECT_EQ(FillOf(path, 1), 0x10);
    EXPECT_FALSE(CDrawingFile::Exists(journal));
    EXPECT_EQ(FileBytes(native), old);
}

// The first byte of the page's block read through a file held open, -1
// when the page cannot be read.
int FillOfOpen(CFile& file, short page)
{
    CDLL_FileRw reader;
    DataInfo info{};
    DataApl apl{};
    if (reader.OpendZbnDataRead(file, page, &info, &apl) != 1)
        return -1;
    int fill = -1;
    if (reader.RecordHead && reader.RecordHead->type == kRecByteBlock)
        fill = static_cast<const ByteBlockRecord*>(reader.RecordHead)->bytes[0];
    FreeRecordList(reader.RecordHead);
    return fill;
}

// Sets the folder's change time back, as for a folder nobody touched lately.
void SettleFolder(const std::string& folder)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 60;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

TEST_F(SaveJournalTest, AJournalLeftWhileTheDrawingIsHeldOpenIsRolledBackAtTheNextRead)
{
    // What a save killed in its last write leaves: a torn drawing and a
    // whole journal.
    ASSERT_FALSE(SaveKilledAfter(BytesOfSave() - 1));
    const std::vector<BYTE> torn = FileBytes(native);
    const std::vector<BYTE> journalBytes = FileBytes(ToNative(journal));
    ASSERT_NE(torn, old);
    CDrawingFile::Remove(journal);

    const std::string folderPath = native.substr(0, native.rfind('/'));
    CFile held;
    ASSERT_TRUE(held.Open(path, CFile::modeRead | CFile::shareDenyNone));
    // Reads of a drawing in a quiet folder with no journal beside it.
    PutFileBytes(native, old);
    SettleFolder(folderPath);
    ASSERT_EQ(FillOfOpen(held, 1), 0x10);
    ASSERT_EQ(FillOfOpen(held, 2), 0x20);
    // Another program's save is killed meanwhile.
    PutFileBytes(native, torn);
    PutFileBytes(ToNative(journal), journalBytes);
    // The next read through the same open file puts the old page back.
    EXPECT_EQ(FillOfOpen(held, 1), 0x10);
    EXPECT_FALSE(CDrawingFile::Exists(journal));
    EXPECT_EQ(FileBytes(native), old);
}

TEST_F(SaveJournalTest, WritesInsideASaveAreReadBackAndReachTheDiskOnlyOnCommit)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CSaveJournal save(file);
        CDrawingFile access(file);
        const BYTE changed[4] = {1, 2, 3, 4};
        const long long end = static_cast<long long>(old.size());
        ASSERT_TRUE(access.WriteAt(end - 2, changed, 4));
        BYTE back[6] = {};
        ASSERT_EQ(access.ReadAt(end - 4, back, 6), 6);
        EXPECT_EQ(back[0], old[old.size() - 4]);
        EXPECT_EQ(back[5], 4);
        EXPECT_EQ(access.Length(), end + 2);
        EXPECT_EQ(FileBytes(native), old);
        // Dropped without a commit: nothing changed.
    }
    EXPECT_EQ(FileBytes(native), old);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CSaveJournal save(file);
        CDrawingFile access(file);
        const BYTE changed[4] = {1, 2, 3, 4};
        ASSERT_TRUE(access.WriteAt(static_cast<long long>(old.size()) - 2, changed, 4));
        ASSERT_TRUE(save.Commit());
    }
    const std::vector<BYTE> now = FileBytes(native);
    ASSERT_EQ(now.size(), old.size() + 2);
    EXPECT_EQ(now.back(), 4);
    EXPECT_FALSE(CDrawingFile::Exists(journal));
}

// A save whose write the disk refuses part way (the file may not grow,
// root included): the old bytes come back at once and no journal stays to
// be mistaken for an interrupted save later.
TEST_F(SaveJournalTest, AWriteTheDiskRefusesIsPutBackAtOnceAndLeavesNoJournal)
{
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    bool committed = true;
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CSaveJournal save(file);
        CDrawingFile access(file);
        const std::vector<BYTE> changed(64, 0xEE);
        ASSERT_TRUE(access.WriteAt(0, changed.data(), 64));
        ASSERT_TRUE(access.WriteAt(static_cast<long long>(old.size()) + 4096, changed.data(), 64));
        struct rlimit limit = before;
        limit.rlim_cur = static_cast<rlim_t>(old.size());
        setrlimit(RLIMIT_FSIZE, &limit);
        committed = save.Commit();
        setrlimit(RLIMIT_FSIZE, &before);
    }
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(committed);
    EXPECT_EQ(FileBytes(native), old);
    EXPECT_FALSE(CDrawingFile::Exists(journal));
    EXPECT_EQ(FillOf(path, 1), 0x10);
}

// Runs change in a process of its own, as another program's change; false
// when it did not complete.
bool InAnotherProcess(const std::function<void()>& change)
{
    const pid_t child = ::fork();
    if (child == 0) {
        change();
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The change watch's queues this process holds.
int WatchQueuesOpen()
{
    int queues = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() == "anon_inode:inotify")
            ++queues;
    }
    return queues;
}

struct CaseOfChange {
    const char* name;
    // What another program does to the drawing held open.
    enum { Rewritten, ReplacedByRename, JournalLeft } change;
    // Page 1 as the next read through the drawing open by its name sees it.
    int fill;
};

TEST_F(SaveJournalTest, AnotherProgramsChangeIsSeenAtTheNextReadOfADrawingHeldOpen)
{
    // The three states: the old drawing, the drawing with page 1 saved
    // again (in other clusters), a save killed in its last write with its
    // journal.
    ASSERT_FALSE(SaveKilledAfter(BytesOfSave() - 1));
    const std::vector<BYTE> torn = FileBytes(native);
    const std::vector<BYTE> journalBytes = FileBytes(ToNative(journal));
    ASSERT_TRUE(SaveKilledAfter(-1));
    const std::vector<BYTE> saved = FileBytes(native);
    ASSERT_NE(saved, old);
    CDrawingFile::Remove(journal);

    const CaseOfChange cases[] = {
        {"rewritten in place", CaseOfChange::Rewritten, 0x70},
        {"replaced by a rename", CaseOfChange::ReplacedByRename, 0x70},
        {"a journal left beside it", CaseOfChange::JournalLeft, 0x10},
    };
    for (const bool watched : {true, false}) {
        CDrawingWatch::SetRefused(!watched);
        // A drawing of each case, settled: what a read finds of them is kept.
        for (const CaseOfChange& c : cases)
            PutFileBytes(folder.Native(c.name), old);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        for (const CaseOfChange& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (watched ? ", watched" : ", not watched"));
            const CString drawing = folder.File(c.name);
            const std::string drawingNative = folder.Native(c.name);
            const std::string journalNative = ToNative(CSaveJournal::JournalPath(drawing));
            auto held = std::make_unique<CFile>();
            ASSERT_TRUE(held->Open(drawing, CFile::modeRead | CFile::shareDenyNone));
            ASSERT_EQ(FillOfOpen(*held, 1), 0x10);
            ASSERT_EQ(FillOfOpen(*held, 2), 0x20);
            // A file system the watch does not trust (a network or layered
            // one) or a kernel out of watches leaves the stat calls: the
            // changes below must be seen either way.
            const bool holds = CDrawingWatch::Held();
            if (!watched) {
                EXPECT_FALSE(holds);
            }
            // Held open and unchanged, the next page is read without a look
            // at the file or its folder while the watch holds.
            const long long looks = CDrawingFile::LooksTaken();
            ASSERT_EQ(FillOfOpen(*held, 3), 0x30);
            if (holds) {
                EXPECT_EQ(CDrawingFile::LooksTaken(), looks);
            } else {
                EXPECT_GT(CDrawingFile::LooksTaken(), looks);
            }

            ASSERT_TRUE(InAnotherProcess([&] {
                switch (c.change) {
                case CaseOfChange::Rewritten: PutFileBytes(drawingNative, saved); break;
                case CaseOfChange::ReplacedByRename:
                    PutFileBytes(drawingNative + ".new", saved);
                    std::filesystem::rename(drawingNative + ".new", drawingNative);
                    break;
                case CaseOfChange::JournalLeft:
                    PutFileBytes(drawingNative, torn);
                    PutFileBytes(journalNative, journalBytes);
                    break;
                }
            }));
            if (c.change == CaseOfChange::ReplacedByRename) {
                // The file held open is still the old one; the drawing of
                // that name, opened again (most likely on the same
                // descriptor), is the new one.
                EXPECT_EQ(FillOfOpen(*held, 1), 0x10);
                held = std::make_unique<CFile>();
                ASSERT_TRUE(held->Open(drawing, CFile::modeRead | CFile::shareDenyNone));
            }
            EXPECT_EQ(FillOfOpen(*held, 1), c.fill);
            EXPECT_EQ(FillOfOpen(*held, 2), 0x20);
            EXPECT_EQ(FillOfOpen(*held, 3), 0x30);
            if (c.change == CaseOfChange::JournalLeft) {
                EXPECT_FALSE(CDrawingFile::Exists(CSaveJournal::JournalPath(drawing)));
                EXPECT_EQ(FileBytes(drawingNative), old);
            }
        }
    }
    CDrawingWatch::SetRefused(false);
}

TEST_F(SaveJournalTest, AReadingThreadLeavesNoWatchBehind)
{
    const int before = WatchQueuesOpen();
    bool held = false;
    std::thread reader([&] {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        EXPECT_EQ(FillOfOpen(file, 1), 0x10);
        EXPECT_EQ(FillOfOpen(file, 2), 0x20);
        // No watch where the file system or the kernel refuses one.
        held = CDrawingWatch::Held();
        EXPECT_EQ(WatchQueuesOpen(), before + (held ? 1 : 0));
    });
    reader.join();
    EXPECT_EQ(WatchQueuesOpen(), before);
    if (!held)
        GTEST_SKIP() << "no change watch can be set on this file system";
}

}  // namespace
