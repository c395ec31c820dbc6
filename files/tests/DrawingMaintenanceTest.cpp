// Whole-file maintenance: pages copied into a fresh file or one with larger
// clusters, and chains of deleted pages found again.

#include "files/DrawingMaintenance.h"
#include "files/tests/FrameFixture.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <cstring>

namespace {

// Tests of maintenance that rewrites a whole drawing: finding deleted pages again, optimising into
// a fresh file and extending to larger clusters. The helpers make drawings with numbered page
// names, so a page can be recognised after it has moved, and then damage the page table on disk
// the way a test needs. Each operation is judged by its result, the messages, the files left
// beside the drawing and the pages read back. When an operation fails or is cancelled, the tests
// compare the drawing byte for byte with a copy read before.
std::vector<KvTestPage> MtNamedPages(int n)
{
    std::vector<KvTestPage> pages;
    for (int i = 1; i <= n; ++i) {
        CString name;
        name.Format(L"P%d", i);
        pages.push_back({KvPageRecord(name), {}});
    }
    return pages;
}

// The header is read anew from disk at each call, so it shows what an operation really wrote.
ZbnHeaderED MtReadHeader(const CString& path)
{
    CDLL_Rawfile raw;
    EXPECT_TRUE(raw.ZumenHeaderRead(path));
    return raw.m_ZbnHeader;
}

CString MtPageName(const CString& path, int page)
{
    return KvReadFilePage(path, page, [](CEntity*) {}).m_strPageName;
}

// Drops the page-table entries from `from` on and lowers the count, leaving
// their chains in the file as an old deletion did.
void MtForgetPagesFrom(const CString& path, int from)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(file));
    const int count = raw.m_ZbnHeader.pageCount;
    for (int n = from; n <= count; ++n) {
        const BYTE gone[3] = {0xFF, 0xFF, 0xFF};
        // Table entries are three bytes long and page n lies at 3 * n, so page 3 is found 9 bytes
        // after the start of the table.
        file.Seek(raw.m_ZbnHeader.pageTableOffset + 3LL * n, CFile::begin);
        file.Write(gone, 3);
    }
    // With five pages and from = 3 the count drops to 2, while the chains of pages 3 to 5 stay in
    // the file without an owner.
    raw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(from - 1);
    ASSERT_TRUE(raw.ZumenHeaderWrite(file));
}

// Points a page's table entry at a cluster no chain starts at.
void MtBreakPage(const CString& path, int page)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(file));
    const BYTE broken[3] = {0, 0xF0, 0xFF};
    file.Seek(raw.m_ZbnHeader.pageTableOffset + 3LL * page, CFile::begin);
    file.Write(broken, 3);
}

// The log lies in the program folder, not beside the drawing, and holds the latest run only, so it
// has to be read before the next one.
std::string MtOptimizeLog()
{
    return KvReadBytes(CString(KvNativePath(KvProgramFolder() + L"\\optimize.log").c_str()));
}

}  // namespace

TEST(DrawingMaintenance, UnownedChainsAreFoundByTheirLastClusters)
{
    // E ends a chain and F marks a cluster that belongs to none.
    constexpr WORD E = 0xFFFE, F = 0xFFFF;
    struct Case {
        const char* what;
        // The entry at index i names the cluster that follows i. In {1, E, 3, E} cluster 0 leads
        // to 1 and 2 leads to 3, which makes two chains.
        std::vector<WORD> fat;
        // First clusters of the chains that pages already own; their clusters are wiped before the
        // search, so they are not found again.
        std::vector<WORD> owned;
        // The heads expected, ordered by the last cluster of each chain. In {F, 4, E, E, 3, F}
        // head 2 ends at 2 and head 1 runs 1, 4, 3, so 2 comes first.
        std::vector<WORD> chains;
    } cases[] = {
        {"an owned chain is no find", {1, E, F}, {0}, {}},
        {"a lost chain is found by its head", {1, E, 3, E}, {0}, {2}},
        {"found in the order of their last clusters", {F, 4, E, E, 3, F}, {}, {2, 1}},
        {"a loop has no head and ends nowhere", {1, 2, 0, E}, {}, {3}},
        {"a chain joining an owned one is not a page", {F, 2, 3, E}, {2}, {}},
        {"a next cluster outside the table breaks the walk", {9, E, 1}, {}, {2}},
        {"a looping owned chain stops the wipe", {1, 0, E}, {0}, {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindUnownedChains(c.fat, c.owned), c.chains) << c.what;
}

TEST(DrawingMaintenance, PlausiblePageRecords)
{
    struct Case {
        const char* what;
        // Each change touches one field of a default record, which is itself plausible, so a
        // refusal can only come from that field.
        void (*change)(CPageInfo&);
        bool plausible;
    } cases[] = {
        {"a plain record", [](CPageInfo&) {}, true},
        {"page kind 12", [](CPageInfo& i) { i.pageKind = 12; }, false},
        {"paper kind 7", [](CPageInfo& i) { i.paperKind = 7; }, false},
        {"layout 3", [](CPageInfo& i) { i.gridLayout = 3; }, false},
        {"256 rows", [](CPageInfo& i) { i.rowCount = 256; }, false},
        {"255 column pitch", [](CPageInfo& i) { i.columnPitch = 255; }, true},
        {"the header chain's 0xFFFF kind", [](CPageInfo& i) { i.pageKind = 0xFFFF; }, false},
    };
    for (const Case& c : cases) {
        CPageInfo info;
        c.change(info);
        EXPECT_EQ(IsPlausiblePageRecord(info), c.plausible) << c.what;
    }
}

TEST(DrawingMaintenance, RecoveryAppendsLostChainsAsLastPages)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("R.PDW");
    const CString backup = folder.File("R.PD_");
    KvWriteTestDrawing(path, MtNamedPages(5));
    MtForgetPagesFrom(path, 3);
    CScriptedUser user;
    CArray<WORD, WORD> clusters;
    // Pages 3 to 5 were dropped from the table, and each of the three lost chains comes back with
    // its cluster in the array.
    ASSERT_EQ(RecoverDeletedPages(path, backup, clusters), 3);
    EXPECT_EQ(clusters.GetSize(), 3);
    EXPECT_EQ(MtReadHeader(path).pageCount, 5);
    // The chains are found in the order in which the pages were written, so here they regain their
    // former numbers.
    EXPECT_EQ(MtPageName(path, 3), L"P3");
    EXPECT_EQ(MtPageName(path, 5), L"P5");
    // The copy taken first stays: it holds the drawing as it was.
    EXPECT_TRUE(PathFileExists(backup));
    // The copy still counts two pages, which shows that it was taken before anything was appended.
    EXPECT_EQ(MtReadHeader(backup).pageCount, 2);
    EXPECT_TRUE(user.MessageBoxes().empty());

    // Nothing more to find: the drawing stays and the copy goes.
    CArray<WORD, WORD> none;
    EXPECT_EQ(RecoverDeletedPages(path, backup, none), 0);
    EXPECT_FALSE(PathFileExists(backup));
    EXPECT_EQ(MtReadHeader(path).pageCount, 5);
}

TEST(DrawingMaintenance, RecoveryLeavesImplausibleChains)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("R.PDW");
    std::vector<KvTestPage> pages = MtNamedPages(3);
    // This is page 2, given a kind the plausibility check refuses. Pages 2 and 3 are both lost
    // below, but only the third is accepted.
    pages[1].info.pageKind = 12;
    KvWriteTestDrawing(path, std::move(pages));
    MtForgetPagesFrom(path, 2);
    CScriptedUser user;
    CArray<WORD, WORD> clusters;
    ASSERT_EQ(RecoverDeletedPages(path, folder.File("R.PD_"), clusters), 1);
    // The accepted page takes the next free number, so P3 is now page 2 and no gap is left for the
    // refused chain.
    EXPECT_EQ(MtPageName(path, 2), L"P3");
}

TEST(DrawingMaintenance, RecoveryStopsAtTheLastPageOfTheTable)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("R.PDW");
    const CString backup = folder.File("R.PD_");
    KvWriteTestDrawing(path, MtNamedPages(4));
    MtForgetPagesFrom(path, 3);
    const int capacity = MtReadHeader(path).pageCapacity;
    ASSERT_GT(capacity, 4);
    // Changes the count in the header only; no pages are added, so a nearly full table can be had
    // without writing thousands of pages.
    auto setCount = [&](int count) {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(file));
        raw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(count);
        ASSERT_TRUE(raw.ZumenHeaderWrite(file));
    };
    CScriptedUser user;
    // Room for one more page: one of the two lost chains comes back.
    const int last = std::min(kLastDrawingPage, capacity - 1);
    setCount(last - 1);
    CArray<WORD, WORD> clusters;
    EXPECT_EQ(RecoverDeletedPages(path, backup, clusters), 1);
    EXPECT_EQ(MtReadHeader(path).pageCount, last);
    // A full table takes nothing and keeps no copy.
    CArray<WORD, WORD> none;
    // The second lost chain is still in the file, but with no free entry it is left alone and the
    // result is 0, not an error.
    EXPECT_EQ(RecoverDeletedPages(path, backup, none), 0);
    EXPECT_FALSE(PathFileExists(backup));
}

TEST(DrawingMaintenance, RecoveryOfAMissingDrawingFails)
{
    ResourceScope resources;
    KvScratchFolder folder;
    CScriptedUser user;
    CArray<WORD, WORD> clusters;
    // Failure is -1, distinct from 0 for nothing found. No copy may be left behind when there was
    // nothing to copy.
    EXPECT_EQ(RecoverDeletedPages(folder.File("none.PDW"), folder.File("none.PD_"), clusters), -1);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_FALSE(PathFileExists(folder.File("none.PD_")));
}

TEST(DrawingMaintenance, OptimisingKeepsTheFormerFileAndLogsItsSteps)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("O.PDW");
    KvWriteTestDrawing(path, MtNamedPages(3));
    CTestFrameHost host;
    CScriptedUser user;
    ASSERT_TRUE(OptimizeDrawingFile(path));
    // Each step adds one character to the log, so the string shows how far a run came and which
    // branches it took.
    EXPECT_EQ(MtOptimizeLog(), "progress:123c456789\n");
    EXPECT_TRUE(PathFileExists(folder.File("O.pd_")));
    // The temporary file has become the drawing, and the former drawing stays under the .pd_ name,
    // which the message tells the user.
    EXPECT_FALSE(PathFileExists(folder.File("O.$$_")));
    EXPECT_EQ(MtReadHeader(path).pageCount, 3);
    EXPECT_EQ(MtPageName(path, 2), L"P2");
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"O.pd_"), -1);
    EXPECT_EQ(host.progressBegun, 1);

    // The second run finds the former file of the first and replaces it.
    ASSERT_TRUE(OptimizeDrawingFile(path));
    // The extra e, compared with the first run, appears when a former file is already there and
    // has to make way.
    EXPECT_EQ(MtOptimizeLog(), "progress:123c4567e89\n");
    EXPECT_EQ(MtPageName(path, 3), L"P3");
}

TEST(DrawingMaintenance, OptimisingADrawingWithAnUnreadablePageLeavesItWhole)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("O.PDW");
    KvWriteTestDrawing(path, MtNamedPages(3));
    MtBreakPage(path, 2);
    // Taken after the page was broken, because the comparison is with the file as the optimiser
    // finds it.
    const std::string before = KvReadBytes(path);
    CTestFrameHost host;
    CScriptedUser user;
    EXPECT_FALSE(OptimizeDrawingFile(path));
    EXPECT_EQ(KvReadBytes(path), before);
    EXPECT_FALSE(PathFileExists(folder.File("O.$$_")));
    EXPECT_FALSE(PathFileExists(folder.File("O.pd_")));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    // The message ends with the number of the page that could not be read.
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L": 2"), -1);
}

TEST(DrawingMaintenance, OptimisingAFileThatIsNoDrawingSaysSo)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("O.PDW");
    KvWriteBytes(path, std::string(64, 'x'));
    CTestFrameHost host;
    CScriptedUser user;
    EXPECT_FALSE(OptimizeDrawingFile(path));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"Header Read Failed"), -1);
    // The log stops after the first step: the header could not be read, so no page was touched.
    EXPECT_EQ(MtOptimizeLog(), "progress:1\n");
}

TEST(DrawingMaintenance, ExtendingGrowsTheClustersUpToTheMaximum)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("E.PDW");
    KvWriteTestDrawing(path, MtNamedPages(2));
    // The starting size is read and not assumed, so the test holds whatever size new drawings are
    // given.
    const int before = MtReadHeader(path).clusterSize;
    CTestFrameHost host;
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(ExtendDrawingDataArea(path));
    // One run adds 2048 to the cluster size.
    EXPECT_EQ(MtReadHeader(path).clusterSize, before + 2048);
    EXPECT_EQ(MtPageName(path, 2), L"P2");
    EXPECT_TRUE(PathFileExists(folder.File("E.$$$")));
    // The first box is the question and the second the report, which names the E.$$$ file left
    // beside the drawing.
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_NE(user.MessageBoxes()[1].text.Find(L"E.$$$"), -1);

    // Growing on up to the largest cluster; one more is refused as it is.
    for (int size = before + 4096; size <= kMaxClusterSize; size += 2048) {
        user.QueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(ExtendDrawingDataArea(path));
        EXPECT_EQ(MtReadHeader(path).clusterSize, size);
    }
    const std::string atMaximum = KvReadBytes(path);
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDYES);
    // The question is asked even at the maximum; the refusal comes after the Yes as a second
    // message.
    EXPECT_FALSE(ExtendDrawingDataArea(path));
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_NE(user.MessageBoxes()[1].text.Find(L"maximum"), -1);
    EXPECT_EQ(KvReadBytes(path), atMaximum);
    EXPECT_EQ(MtPageName(path, 2), L"P2");
}

TEST(DrawingMaintenance, ExtendingStopsOnNoCancelAndUnreadPages)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("E.PDW");
    KvWriteTestDrawing(path, MtNamedPages(3));
    const std::string before = KvReadBytes(path);
    CTestFrameHost host;
    CScriptedUser user;
    // No: nothing happens.
    user.QueueMessageBoxAnswer(IDNO);
    // The temporary name must be free after a cancel, and the drawing must keep its bytes, so both
    // are checked after the next run.
    EXPECT_FALSE(ExtendDrawingDataArea(path));
    // Cancel at the second page: the temporary file goes, no message.
    host.cancelAtStep = 2;
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDYES);
    EXPECT_FALSE(ExtendDrawingDataArea(path));
    // The one message is the question itself; the user who cancelled is not told so.
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(KvReadBytes(path), before);
    EXPECT_FALSE(PathFileExists(folder.File("E.$$$")));
    // A page that cannot be read keeps the drawing as it is.
    host.cancelAtStep = 0;
    MtBreakPage(path, 3);
    // Breaking the page changed the file, so the earlier bytes no longer serve for comparison.
    const std::string broken = KvReadBytes(path);
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDYES);
    EXPECT_FALSE(ExtendDrawingDataArea(path));
    EXPECT_EQ(KvReadBytes(path), broken);
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_NE(user.MessageBoxes()[1].text.Find(L": 3"), -1);
}

// A drawing of the new family whose header block holds what another writer
// keeps there (drawing-information entries, type, note and mode fields):
// optimising and extending it keep those bytes; the tables are the copy's.
TEST(DrawingMaintenance, RewritingANewFamilyDrawingKeepsItsHeaderBlockEntries)
{
    ResourceScope resources;
    // Both operations copy the drawing into a new file, so both have to carry the header block
    // over; each gets a drawing of its own.
    for (const bool optimise : {true, false}) {
        SCOPED_TRACE(optimise ? "optimise" : "extend");
        KvScratchFolder folder;
        const CString path = folder.File("N.PDN");
        {
            // The block ends before the bytes are read, so the file is closed and its content
            // complete by then.
            CDLL_Rawfile maker;
            maker.m_nDrawingType = kDrawingTypePDN;
            ZbnHeaderED header{};
            ZbnSetText(header.drawingName, L"N");
            ASSERT_TRUE(maker.ZbnDataCreate(path, &header));
            CFile file(path, CFile::modeReadWrite);
            for (short page = 1; page <= 2; ++page) {
                CObList none;
                CDLL_Rawfile writer(&none);
                CPageInfo info;
                ASSERT_TRUE(writer.OpenedZbnDataWrite(file, &header, page, &info, 0));
            }
        }
        std::string bytes = KvReadBytes(path);
        // The offsets used below reach up to 4261, so the file has to be at least that long before
        // it is indexed.
        ASSERT_GE(bytes.size(), 8192u);
        // The letter depends on the offset, so bytes copied to a shifted place show up too: offset
        // 543 gives 543 % 26 = 23, the letter X.
        for (int at = 543; at < 2923; ++at)
            bytes[static_cast<std::size_t>(at)] = static_cast<char>('A' + at % 26);
        // Only each seventh byte is set here, starting with f at 2943. The 20 bytes from 2923 on
        // are neither filled nor compared.
        for (int at = 2943; at < 4100; at += 7)
            bytes[static_cast<std::size_t>(at)] = static_cast<char>('a' + at % 26);
        KvWriteBytes(path, bytes);

        CTestFrameHost host;
        CScriptedUser user;
        if (optimise) {
            ASSERT_TRUE(OptimizeDrawingFile(path));
        } else {
            user.QueueMessageBoxAnswer(IDYES);
            ASSERT_TRUE(ExtendDrawingDataArea(path));
        }
        const std::string after = KvReadBytes(path);
        ASSERT_GE(after.size(), 8192u);
        EXPECT_EQ(after.substr(543, 2923 - 543), bytes.substr(543, 2923 - 543));
        // The comparison runs on to 4261, past the last byte set above, so what the creation wrote
        // there has to survive as well.
        EXPECT_EQ(after.substr(2943, 4261 - 2943), bytes.substr(2943, 4261 - 2943));
        EXPECT_EQ(MtReadHeader(path).pageCount, 2);
    }
}
