// A page save of the newer layouts killed at any byte: the drawing opens
// with the old page or the new one, the other pages as they were and a FAT
// without lost or shared clusters.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/SaveJournal.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/EntityCoder.h"
#include "platform/core/files/File.h"
#include "outside/streamer/tests/LibraryFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace library_fixture;

namespace {

// A page of n circles and a text that names it.
std::vector<BYTE> MakePage(CObList& list, int n, double radius, const wchar_t* name)
{
    // Page number and radius vary between calls, so the coded bytes tell the pages apart. The
    // entities stay in the list, and the caller has to delete them.
    for (int i = 0; i < n; ++i) {
        auto* c = new CCircle;
        c->m_ptCenter = CDoublePoint(10.0 * i, 20.0 * i);
        c->m_dRadius = radius;
        list.AddTail(c);
    }
    auto* t = new CText;
    t->m_Text = name;
    list.AddTail(t);
    CByteWriter out;
    CEntityCoder::WriteEntities(out, list);
    return out.Data();
}

// The coded entities of the page, empty when it cannot be read.
std::vector<BYTE> PageOf(const CString& path, short page, ZbnHeaderED* header = nullptr)
{
    // Pages are compared as coded bytes: the page is read into a list of its own and written out
    // again by the coder that MakePage uses. A file that does not open and a page that does not
    // read both give an empty vector, which matches none of the expected pages.
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return {};
    CObList list;
    CDLL_Rawfile reader(&list);
    UINT count = 0;
    ZbnHeaderED h;
    std::vector<BYTE> coded;
    if (reader.OpenedZbnDataRead(file, &h, page, count, nullptr)) {
        CByteWriter out;
        CEntityCoder::WriteEntities(out, list);
        coded = out.Data();
    }
    if (header)
        *header = h;
    // Runs after a failed read too, so entities that were already in the list are freed.
    DeleteAll(list);
    return coded;
}

::testing::AssertionResult FatHoldsTogether(const CString& path, const ZbnHeaderED& h)
{
    // Follows the cluster chain of every page table entry and collects the clusters. A cluster met
    // twice is shared; one that is marked as used but was never met is lost.
    CDrawingFile file;
    if (!file.OpenRead(path))
        return ::testing::AssertionFailure() << "cannot open";
    CDrawingContainer container(file);
    DrawingGeometry g;
    g.pageTablePos = static_cast<int>(h.pageTableOffset);
    g.fatPos = static_cast<int>(h.fatOffset);
    g.dataPos = static_cast<int>(h.dataOffset);
    // The container takes the last entry number rather than the count, and the loop below includes
    // it: a header capacity of 100 gives entries 0 to 99.
    g.pageCapacity = h.pageCapacity - 1;
    g.fatCount = static_cast<int>(h.fatCount);
    g.clusterLength = static_cast<int>(h.clusterSize);
    container.SetGeometry(g);
    if (!container.LoadFat())
        return ::testing::AssertionFailure() << "no FAT";
    std::set<int> owned;
    for (int entry = 0; entry <= g.pageCapacity; ++entry) {
        const long first = container.StartCluster(entry);
        // A negative start cluster marks an entry that owns no chain.
        if (first < 0)
            continue;
        std::vector<int> chain;
        if (!container.Chain(first, chain))
            return ::testing::AssertionFailure() << "entry " << entry << " has a broken chain";
        for (int c : chain)
            if (!owned.insert(c).second)
                return ::testing::AssertionFailure() << "cluster " << c << " is shared";
    }
    for (int c = 0; c < g.fatCount; ++c)
        if (container.Fat()[static_cast<std::size_t>(c)] != kFatFree && !owned.count(c))
            return ::testing::AssertionFailure() << "cluster " << c << " is lost";
    return ::testing::AssertionSuccess();
}

TEST(PageSave, ARewriteKilledAtAnyByteOpensWithTheOldPageOrTheNew)
{
    Scratch folder;
    const CString path = folder.File("K.ZMW");
    const CString journal = CSaveJournal::JournalPath(path);
    // The destructor frees the lists even when a failing ASSERT leaves the test early.
    struct Lists {
        CObList one, two, three, fresh;
        ~Lists()
        {
            DeleteAll(one);
            DeleteAll(two);
            DeleteAll(three);
            DeleteAll(fresh);
        }
    } lists;
    CObList& fresh = lists.fresh;
    const std::vector<BYTE> oldOne = MakePage(lists.one, 20, 5, L"one");
    const std::vector<BYTE> pageTwo = MakePage(lists.two, 20, 6, L"two");
    const std::vector<BYTE> pageThree = MakePage(lists.three, 12, 7, L"three");
    // 24 circles against 20 before, with another radius, so the rewrite differs from the old page
    // in length and in content.
    const std::vector<BYTE> newOne = MakePage(fresh, 24, 8, L"one, again");
    // The new page comes with a renamed drawing, so the header changes too.
    auto write = [&](CObList& list, short page) {
        CFile file;
        if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone))
            return 0;
        CDLL_Rawfile writer(&list);
        CPageInfo record;
        ZbnHeaderED copy;
        UINT none = 0;
        // Page 0 is asked for to fetch the header only, since the write below needs the drawing's
        // current header.
        if (!writer.OpenedZbnDataRead(file, &copy, 0, none, nullptr))
            return 0;
        // The list's address tells the rewrite apart from the three first writes, which keep the
        // header's name.
        if (&list == &fresh) {
            record.m_strPageName = L"new";
            ZbnSetText(copy.drawingName, L"renamed");
        }
        return writer.OpenedZbnDataWrite(file, &copy, page, &record, 0);
    };
    // Three pages in a data area of clusters of 1024 with two left free, so
    // that the rewrite also reuses clusters of its own old chain.
    auto make = [&](int clusters) {
        ZbnHeaderED header;
        CDLL_Rawfile::ZbnHeaderInitV70(&header);
        header.fatCount = clusters;
        header.clusterSize = 1024;
        // The FAT takes two bytes for each cluster and the data area follows it directly: 100
        // clusters put the data 200 bytes behind the start of the FAT.
        header.dataOffset = header.fatOffset + 2 * clusters;
        std::filesystem::remove(folder.Native("K.ZMW"));
        CDLL_Rawfile create;
        create.m_nDrawingType = kDrawingTypeV70;
        // The order counts: the file is created first, then pages 1 to 3 are added, and the first
        // failure ends the chain.
        return create.ZbnDataCreate(path, &header) == 1 && write(lists.one, 1) == 1 && write(lists.two, 2) == 1 &&
               write(lists.three, 3) == 1;
    };
    // A roomy trial drawing measures the need. If 88 of its 100 clusters stay free, 12 are used,
    // and the real drawing is made with 14.
    ASSERT_TRUE(make(100));
    ZbnHeaderED made;
    ASSERT_EQ(PageOf(path, 1, &made), oldOne);
    int used = 0;
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        CDLL_Rawfile raw;
        used = 100 - raw.GetBalnkFatCount(file);
    }
    ASSERT_TRUE(make(used + 2));
    const std::vector<BYTE> old = Bytes(folder.Native("K.ZMW"));

    auto killedAfter = [&](long long n) {
        // Each run starts from the same old bytes and without a journal, so nothing of the last
        // run carries over. True means that the save finished and the fault did not strike.
        PutBytes(folder.Native("K.ZMW"), old);
        CDrawingFile::Remove(journal);
        CDrawingFile::SetFaultAfter(n);
        const bool ok = write(fresh, 1) == 1 && !CDrawingFile::FaultStruck();
        // The fault must be off again before the drawing is opened for the checks, or it could
        // strike there as well.
        CDrawingFile::SetFaultAfter(-1);
        return ok;
    };
    ASSERT_TRUE(killedAfter(-1));
    ZbnHeaderED after;
    ASSERT_EQ(PageOf(path, 1, &after), newOne);
    ASSERT_TRUE(FatHoldsTogether(path, after));
    EXPECT_EQ(ZbnText(after.drawingName), CString(L"renamed"));
    const std::vector<BYTE> saved = Bytes(folder.Native("K.ZMW"));
    // Halves the range to find the smallest number of bytes with which the save finishes. This
    // relies on a save that finishes with n bytes also finishing with more, and on 1 << 20 being
    // enough, because that upper end is not tried itself.
    long long lo = 0, hi = 1 << 20;
    while (lo < hi) {
        const long long mid = (lo + hi) / 2;
        if (killedAfter(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    const long long total = lo;
    ASSERT_GT(total, 0);

    int sawOld = 0, sawNew = 0;
    // Keeps the number of runs near 600 for a long save. With a total of 60000 the step is 100.
    const long long step = std::max<long long>(1, total / 600);
    std::vector<long long> stops;
    // Single steps cover the first 32 bytes and the end. A jump is taken only while more than 32 +
    // step bytes remain, so it cannot pass the total. For 60000 the stops are 0 to 32, then 132,
    // 232 and so on to 59932, then each byte up to 60000.
    for (long long n = 0; n <= total; n += (n < 32 || total - n <= 32 + step) ? 1 : step)
        stops.push_back(n);
    ASSERT_EQ(stops.back(), total);
    for (long long n : stops) {
        killedAfter(n);
        ZbnHeaderED h;
        // This is the first opening after the kill, and the header it returns is the one used for
        // the FAT check. The journal must be gone once it is done.
        const std::vector<BYTE> first = PageOf(path, 1, &h);
        ASSERT_TRUE(first == oldOne || first == newOne) << "killed after " << n << " of " << total << " bytes";
        (first == oldOne ? sawOld : sawNew) += 1;
        ASSERT_FALSE(CDrawingFile::Exists(journal)) << n;
        ASSERT_EQ(PageOf(path, 2), pageTwo) << n;
        ASSERT_EQ(PageOf(path, 3), pageThree) << n;
        ASSERT_TRUE(FatHoldsTogether(path, h)) << "killed after " << n << " bytes";
        // The old drawing comes back byte for byte; the new one holds the
        // time it was saved, so only its length is compared.
        if (first == oldOne)
            ASSERT_EQ(Bytes(folder.Native("K.ZMW")), old) << "killed after " << n << " bytes";
        else
            ASSERT_EQ(Bytes(folder.Native("K.ZMW")).size(), saved.size()) << "killed after " << n << " bytes";
    }
    // Both outcomes have to occur; otherwise the kills would all have fallen on one side of the
    // moment when the new page takes over.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace
