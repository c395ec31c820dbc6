// Drawings of the Ver4.0 layout written and read through CDLL_Rawfile: the
// entities and the page record come back, the page table and FAT stay sound
// across rewrites, and a damaged file fails with a reason.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageBlock.h"
#include "fileformats/kvfile/Entity.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordNumbers.h"
#include "fileformats/kvfile/RecordWriter.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/DataMemConv.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/Time.h"
#include "platform/core/files/File.h"
#include "outside/streamer/tests/LibraryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cwchar>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace library_fixture;

namespace {

// Copies the pointers into a vector so that tests can index them. The list still owns the
// entities, so the result must not be used after DeleteAll on that list.
std::vector<CEntity*> Items(const CObList& list)
{
    std::vector<CEntity*> out;
    POSITION pos = list.GetHeadPosition();
    while (pos)
        out.push_back(static_cast<CEntity*>(list.GetNext(pos)));
    return out;
}

// Reads the file from disk, past any open CFile or CDLL_Rawfile, so the tests judge the stored
// bytes themselves. A file that cannot be opened gives an empty vector.
std::vector<BYTE> FileBytes(const CString& path)
{
    std::ifstream in(std::string(CStringA(path).GetString()), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a little-endian 16-bit value: the bytes FE FF give 0xFFFE. The shift binds tighter than
// the or. Both bytes have to lie inside the vector, since nothing checks the index.
int U16(const std::vector<BYTE>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// A new Ver4.0 drawing at path.
void Create(const CString& path)
{
    CDLL_Rawfile raw;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInit(&header);
    ZbnSetText(header.drawingName, L"制御盤 1");
    // On failure ASSERT_EQ leaves this helper only, not the test that called it, and it needs a
    // function returning void. A test therefore runs on and meets the missing drawing at its next
    // open.
    ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
}

// Writes n circles as page; the header copy comes back through header.
// Page 1 of an old-family drawing written straight from these records,
// which are freed.
testing::AssertionResult WriteOldPage(const CString& path, entity* head, entity* tail, DWORD count)
{
    // Takes over the record chain: it is released whether the header cannot be read, the write
    // fails or the write succeeds. Callers must not touch head or tail afterwards, and have to
    // build new records for a second write.
    ZbnHeader header{};
    CDLL_FileRw rw;
    {
        // The inner block closes the file before ZbnDataWrite, which is given the path and not
        // this open file.
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone) || rw.OpendZumenHeaderRead(file, &header) != 1) {
            FreeRecordList(head);
            return testing::AssertionFailure() << "the header cannot be read";
        }
    }
    DataInfo info{};
    DataApl apl{};
    const int ok = rw.ZbnDataWrite(path, &header, 1, count, head, tail, &info, &apl);
    // Released before the result is looked at, so success and failure share one path. The error
    // text lives in rw and is still there for the message.
    FreeRecordList(head);
    if (ok != 1)
        return testing::AssertionFailure() << CStringA(rw.FileError).GetString();
    return testing::AssertionSuccess();
}

// Gives back the write's own result instead of asserting, so the caller decides what to expect. A
// null header is allowed and means the caller does not want the header copy.
int WriteCircles(CFile& file, short page, int n, ZbnHeaderED* header = nullptr)
{
    CObList list;
    for (int i = 0; i < n; ++i) {
        auto* c = new CCircle;
        // Circle i is centred at (i, i) with both radii 5, so the records differ while n alone
        // decides how many clusters the page needs.
        c->m_ptCenter = CDoublePoint(i, i);
        c->m_dRadius = c->m_dRadius2 = 5;
        list.AddTail(c);
    }
    CDLL_Rawfile raw(&list);
    CPageInfo info;
    const int ok = raw.OpenedZbnDataWrite(file, header, page, &info, 0);
    DeleteAll(list);
    return ok;
}

TEST(Rawfile, APageOfEntitiesComesBackFromAVer40Drawing)
{
    Scratch folder;
    const CString path = folder.File("A.ZMN");
    Create(path);

    CObList page;
    auto* pen = new CMovePen(CDoublePoint(10, 10));
    pen->m_nLayer = 3;
    page.AddTail(pen);
    auto* line = new CLine(CDoublePoint(110, 10));
    // The line holds a pointer to the pen move in front of it, whose point (10, 10) is its start.
    // Both are in the same list and have to live as long as each other.
    line->m_pStart = pen;
    line->m_nLayer = 3;
    page.AddTail(line);
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(50, 60);
    circle->m_dRadius = circle->m_dRadius2 = 25;
    page.AddTail(circle);
    auto* text = new CText;
    text->m_Text = L"制御回路 A";
    text->m_ptOrigin = CDoublePoint(5, 6);
    text->m_dHeight = 35;
    page.AddTail(text);
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(300, 400);
    symbol->m_nSymNo = 77;
    symbol->m_strLibName = L"標準";
    page.AddTail(symbol);
    auto* eline = new CElecLine;
    eline->m_ptEnd = CDoublePoint(0, 500);
    page.AddTail(eline);
    auto* orb = new COR;
    orb->m_nCount = 3;
    page.AddTail(orb);
    auto* point = new CContPoint;
    point->m_Point = CDoublePoint(-1, -2);
    page.AddTail(point);

    // The fields get distinct values so that a swapped or dropped one shows when the record is
    // read back with the page.
    CPageInfo record;
    record.m_strPageName = L"主回路";
    record.m_strDeviceCode = L"M1";
    record.paperKind = 3;
    record.pageKind = 1;
    record.rowCount = 20;
    record.rowPitch = 100;

    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    ZbnHeaderED header;
    {
        CDLL_Rawfile raw(&page);
        UINT none = 0;
        // Page 0 stands for the header alone: the call fills header and leaves the entities in
        // page, which are written further down through the same object.
        ASSERT_EQ(raw.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        EXPECT_EQ(raw.m_nDrawingType, kDrawingTypeZMN);
        EXPECT_EQ(ZbnText(header.drawingName), CString(L"制御盤 1"));
        EXPECT_EQ(header.pageCapacity, 3001);
        ASSERT_EQ(raw.OpenedZbnDataWrite(file, &header, 2, &record, 1), 1) << raw.GetLastErrorString().GetString();
        // Page 2 is the first page written, yet the count is 2: it follows the highest page
        // number, not the number of pages that exist.
        EXPECT_EQ(header.pageCount, 2);
    }

    CObList back;
    CDLL_Rawfile reader(&back);
    UINT count = 0;
    CPageInfo readRecord;
    ZbnHeaderED readHeader;
    ASSERT_EQ(reader.OpenedZbnDataRead(file, &readHeader, 2, count, &readRecord), 1)
        << reader.GetLastErrorString().GetString();
    EXPECT_EQ(readHeader.pageCount, 2);
    EXPECT_EQ(reader.IsPageExist(file, 2), 1);
    EXPECT_EQ(reader.IsPageExist(file, 1), 0);
    // Page 1 lies within the page count but was not written, so reading it has to fail with the
    // code for a missing page and not with the one for damage.
    EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, count, nullptr), 0);
    EXPECT_EQ(reader.GetLastErrorCode(), CDLL_Rawfile::kErrNoPage);

    const auto a = Items(page);
    const auto b = Items(back);
    ASSERT_EQ(b.size(), a.size());
    // The page order fixes which class stands at which index, and the static_casts below rely on
    // it, so the types are compared first.
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(b[i]->m_nType, a[i]->m_nType) << i;
    EXPECT_TRUE(*static_cast<CMovePen*>(b[0]) == *pen);
    EXPECT_TRUE(*static_cast<CLine*>(b[1]) == *line);
    EXPECT_TRUE(*static_cast<CCircle*>(b[2]) == *circle);
    EXPECT_TRUE(*static_cast<CText*>(b[3]) == *text);
    EXPECT_TRUE(*static_cast<CSymbol*>(b[4]) == *symbol);
    EXPECT_TRUE(*static_cast<CElecLine*>(b[5]) == *eline);
    EXPECT_TRUE(*static_cast<COR*>(b[6]) == *orb);
    EXPECT_TRUE(*static_cast<CContPoint*>(b[7]) == *point);

    EXPECT_EQ(readRecord.m_strPageName, record.m_strPageName);
    EXPECT_EQ(readRecord.m_strDeviceCode, record.m_strDeviceCode);
    EXPECT_EQ(readRecord.paperKind, 3);
    EXPECT_EQ(readRecord.pageKind, 1);
    EXPECT_EQ(readRecord.rowCount, 20);
    EXPECT_EQ(readRecord.rowPitch, 100);
    CPageInfo alone;
    // The page record read by itself has to equal the one that came along with the entities.
    ASSERT_EQ(reader.GetPageInfo(file, 2, alone), 1);
    EXPECT_TRUE(alone == readRecord);
    file.Close();
    DeleteAll(page);
    DeleteAll(back);
}

// Every cluster the FAT holds belongs to exactly one page's chain.
void ExpectSoundTables(const std::vector<BYTE>& b, std::vector<std::vector<int>>& chains)
{
    // The table has 3001 entries of three bytes, a presence byte and a 16-bit first cluster: 1792
    // + 3 * 3001 = 10795, where the FAT begins. Its 10000 entries of two bytes end at 30795. Entry
    // 0 belongs to no page, so page 1's entry is at 1795.
    const std::size_t table = 1792, fat = 10795;
    std::set<int> owned;
    // Indexed by page number, with slot 0 left empty. Assigning afresh drops the chains of an
    // earlier call, so callers keep a copy if they want to compare.
    chains.assign(4, {});
    for (int page = 1; page <= 3; ++page) {
        // A presence byte of zero means that the page exists; with another value the page is
        // skipped and its chain stays empty.
        if (b[table + 3 * page] != 0)
            continue;
        int c = U16(b, table + 3 * page + 1);
        // 0xFFFE ends a chain. If cluster 4 is the last one, the FAT entry at 10795 + 8 holds
        // 0xFFFE and the loop stops there.
        while (c != 0xFFFE) {
            // Keeps the next lookup inside the FAT, and also catches a chain that runs into a free
            // entry, which reads as 0xFFFF.
            ASSERT_LT(c, 10000);
            // The insert fails for a cluster of another page and also for one met twice in the
            // same chain, so a chain that loops back cannot keep the walk going.
            ASSERT_TRUE(owned.insert(c).second) << "cluster " << c << " in two chains";
            chains[page].push_back(c);
            c = U16(b, fat + 2 * c);
        }
    }
    for (int k = 0; k < 10000; ++k) {
        // 0xFFFF marks a free cluster. An entry with another value that no chain reached has been
        // lost. Since pages 1 to 3 are walked, a drawing with a higher page would be reported here
        // too.
        if (U16(b, fat + 2 * k) != 0xFFFF) {
            EXPECT_TRUE(owned.count(k)) << "cluster " << k << " used by no page";
        }
    }
}

TEST(Rawfile, ARewriteTakesFreshClustersAndReleasesTheOldChain)
{
    Scratch folder;
    const CString path = folder.File("B.ZMN");
    Create(path);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_EQ(WriteCircles(file, 1, 200), 1);  // several clusters
    ASSERT_EQ(WriteCircles(file, 2, 1), 1);
    std::vector<std::vector<int>> chains;
    ExpectSoundTables(FileBytes(path), chains);
    // A copy is needed because the later calls overwrite chains.
    const std::vector<int> big = chains[1];
    ASSERT_GT(big.size(), 2u);
    EXPECT_EQ(big.front(), 0);
    // Clusters are taken from the lowest free one up. If page 1 fills clusters 0 to 8, page 2 gets
    // 9, and the rewrite of page 1 further down gets 10, as the old nine are still held while it
    // is written.
    EXPECT_EQ(chains[2], std::vector<int>{static_cast<int>(big.size())});

    ZbnHeaderED header{};
    ASSERT_EQ(WriteCircles(file, 1, 3, &header), 1);
    // Rewriting a page that exists leaves the page count at 2.
    EXPECT_EQ(header.pageCount, 2);
    ExpectSoundTables(FileBytes(path), chains);
    // The new chain was taken while the old one still held its clusters.
    EXPECT_EQ(chains[1], std::vector<int>{static_cast<int>(big.size()) + 1});
    // The lowest free cluster is the old chain's first one.
    ASSERT_EQ(WriteCircles(file, 3, 1), 1);
    ExpectSoundTables(FileBytes(path), chains);
    // With the old chain released, cluster 0 is free again and goes to the next page written.
    EXPECT_EQ(chains[3], std::vector<int>{0});

    CObList back;
    CDLL_Rawfile reader(&back);
    UINT count = 0;
    ASSERT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, count, nullptr), 1);
    EXPECT_EQ(count, 3u);
    // The start cluster reported by the library has to agree with the one read from the raw bytes
    // above.
    EXPECT_EQ(reader.GetStartFat(file, 1), static_cast<long>(big.size()) + 1);
    file.Close();
    DeleteAll(back);
}

// A full drawing and a text the file cannot hold are told apart from other
// failures by their kind, not by the reason's words, which follow the
// interface language.
TEST(Rawfile, AFullVer40DrawingAndAnUnconvertibleTextAreToldInEitherLanguage)
{
    for (LANGID language : {LANGID(1033), LANGID(1041)}) {
        SCOPED_TRACE(language);
        // Set before a failure can happen, so that the reasons are made in this language: 1033 is
        // US English and 1041 is Japanese.
        KvSetResourceLanguage(language);
        Scratch folder;
        const CString path = folder.File("F.ZMN");
        Create(path);
        {
            // Every cluster but the first three in use.
            ZbnHeader zmn{};
            CDLL_FileRw rw;
            CFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
            ASSERT_EQ(rw.OpendZumenHeaderRead(file, &zmn), 1);
            // Closed here because the FAT is changed in the raw bytes and the whole file is then
            // written back.
            file.Close();
            std::vector<BYTE> bytes = FileBytes(path);
            for (int k = 3; k < zmn.clusterCount; ++k)
                WriteLe16(bytes.data() + zmn.fatOffset + 2 * k, 0xFFFE);
            PutBytes(std::string(CStringA(path).GetString()), bytes);
        }
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        {
            CObList list;
            // 200 of these circles already take more than two clusters, so 400 cannot go into the
            // three that are left.
            for (int i = 0; i < 400; ++i) {
                auto* c = new CCircle;
                c->m_dRadius = c->m_dRadius2 = 5;
                list.AddTail(c);
            }
            CDLL_Rawfile raw(&list);
            CPageInfo info;
            EXPECT_EQ(raw.OpenedZbnDataWrite(file, nullptr, 1, &info, 0), 0);
            // The flag and the error code have to tell the same story, since a caller may look at
            // either.
            EXPECT_EQ(raw.m_bDataAreaFull, 1);
            EXPECT_EQ(raw.GetLastErrorCode(), CDLL_Rawfile::kErrDataFull);
            DeleteAll(list);
        }
        {
            CObList list;
            auto* text = new CText;
            // The letter is harmless; the character behind it lies beyond the 16-bit range and has
            // no form in the file's text encoding, so the write has to fail as a whole instead of
            // storing a changed text.
            text->m_Text = L"A\U0001F600";
            text->m_dHeight = 35;
            list.AddTail(text);
            CDLL_Rawfile raw(&list);
            CPageInfo info;
            EXPECT_EQ(raw.OpenedZbnDataWrite(file, nullptr, 1, &info, 0), 0);
            // This writer is a new object, and its failure is about the text, so the flag for a
            // full drawing has to stay down.
            EXPECT_EQ(raw.m_bDataAreaFull, 0);
            EXPECT_EQ(raw.GetLastErrorCode(), CDLL_Rawfile::kErrText);
            DeleteAll(list);
        }
        // Neither failed write may have used up the three free clusters: a page small enough for
        // them still goes in afterwards.
        EXPECT_EQ(WriteCircles(file, 1, 3), 1);
        file.Close();
    }
    // The language is shared by the whole process, so it is put back for the tests that run later.
    KvSetResourceLanguage(0);
}

TEST(Rawfile, DamagedFilesFailWithAReason)
{
    Scratch folder;
    const CString path = folder.File("C.ZMN");
    Create(path);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        ASSERT_EQ(WriteCircles(file, 1, 200), 1);
        file.Close();
    }
    // The sound drawing from which the cases are cut. 1000 bytes end before the page table at
    // 1792, 20000 end inside the FAT that runs from 10795 to 30795, and 30795 + 2048 leave one
    // cluster of a page that needs several.
    const std::vector<BYTE> whole = FileBytes(path);
    struct Case {
        const char* what;
        std::size_t keep;  // bytes left of the file
        int code;
    } cases[] = {
        {"inside the header", 1000, CDLL_Rawfile::kErrDamaged},
        {"inside the FAT", 20000, CDLL_Rawfile::kErrDamaged},
        {"inside the page's last cluster", whole.size() - 100, CDLL_Rawfile::kErrDamaged},
        {"after the first cluster", 30795 + 2048, CDLL_Rawfile::kErrDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CString cut = folder.File("cut.ZMN");
        {
            std::ofstream out(std::string(CStringA(cut).GetString()), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(c.keep));
        }
        CFile file;
        ASSERT_TRUE(file.Open(cut, CFile::modeRead | CFile::shareDenyNone));
        CObList back;
        CDLL_Rawfile reader(&back);
        // Starts at 7 so that the 0 expected below shows that the failed read cleared it.
        UINT count = 7;
        EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, count, nullptr), 0);
        EXPECT_EQ(reader.GetLastErrorCode(), c.code);
        EXPECT_FALSE(reader.GetLastErrorString().IsEmpty());
        EXPECT_EQ(count, 0u);
        // A read that fails part of the way must not hand over the entities it had already made.
        EXPECT_TRUE(back.IsEmpty());
        file.Close();
    }

    // A check byte that does not match is no reason to refuse the page:
    // this family's readers never compare it, and its records are sound.
    for (const int at : {30795 + 250, 30795 + 256 + 12}) {
        SCOPED_TRACE(at);
        // Starts from the sound bytes in each round, so a single byte is off. The exclusive or
        // with a value other than zero is sure to change it.
        std::vector<BYTE> bad = whole;
        const CString damaged = folder.File("sum.ZMN");
        // A byte of the page block that no field reads back as an error, and
        // a byte of the first circle's centre.
        bad[static_cast<std::size_t>(at)] ^= 0x5A;
        std::ofstream(std::string(CStringA(damaged).GetString()), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bad.data()), static_cast<std::streamsize>(bad.size()));
        CFile file;
        ASSERT_TRUE(file.Open(damaged, CFile::modeRead | CFile::shareDenyNone));
        CObList back;
        CDLL_Rawfile reader(&back);
        UINT count = 0;
        EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, count, nullptr), 1) << reader.GetLastErrorString().GetString();
        // All 200 circles are expected, even in the round where one centre has been changed.
        EXPECT_EQ(count, 200u);
        file.Close();
        DeleteAll(back);
    }
}

// A page whose first cluster lies inside another page's chain is refused by
// both libraries with the reason; the other pages read as before. Read once
// fresh and once settled, when the tables are kept and the check is answered
// from them.
TEST(Rawfile, APageStartingInsideAnotherChainIsRefusedByBothLibraries)
{
    Scratch folder;
    const CString path = folder.File("X.ZMN");
    Create(path);
    {
        // The block closes the file before the table entry is changed through a separate stream.
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        ASSERT_EQ(WriteCircles(file, 1, 200), 1);  // several clusters
        ASSERT_EQ(WriteCircles(file, 2, 1), 1);
    }
    std::vector<std::vector<int>> chains;
    ExpectSoundTables(FileBytes(path), chains);
    ASSERT_GT(chains[1].size(), 2u);
    {
        // Page 2's entry of the page table (presence byte, u16 first cluster)
        // names page 1's second cluster.
        std::fstream io(std::string(CStringA(path).GetString()), std::ios::in | std::ios::out | std::ios::binary);
        // The second cluster is in use but is not the start of a chain, which is what the check
        // has to notice. The first cluster would make both pages share a start instead.
        const int second = chains[1][1];
        const char entry[2] = {static_cast<char>(second & 0xFF), static_cast<char>(second >> 8)};
        // Page 2's entry begins at 1792 + 6 = 1798. The write starts at 1799, behind the presence
        // byte, so the page still counts as existing. The two bytes go low byte first, as U16
        // reads them.
        io.seekp(1792 + 3 * 2 + 1);
        io.write(entry, 2);
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    for (const bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "settled" : "fresh");
        // The second round uses the same open file, by then more than a second after its last
        // change.
        if (settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        {
            CObList back;
            CDLL_Rawfile reader(&back);
            UINT count = 7;
            EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, 2, count, nullptr), 0);
            EXPECT_EQ(reader.GetLastErrorCode(), CDLL_Rawfile::kErrDamaged);
            // The reason is matched by its words, so this depends on the resource language in
            // force.
            EXPECT_NE(reader.GetLastErrorString().Find(L"inside another chain"), -1);
            EXPECT_TRUE(back.IsEmpty());
            // The same reader goes on to page 1 after the failure, so a refused page must not
            // spoil it for the next read.
            ASSERT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, count, nullptr), 1);
            EXPECT_EQ(count, 200u);
            DeleteAll(back);
        }
        {
            CDLL_FileRw rw;
            DataInfo info{};
            DataApl apl{};
            EXPECT_EQ(rw.OpendZbnDataRead(file, 2, &info, &apl), 0);
            EXPECT_FALSE(rw.FileError.IsEmpty());
            // A refused page leaves no records behind, so there is nothing to release before page
            // 1 is read with the same object.
            EXPECT_EQ(rw.RecordHead, nullptr);
            ASSERT_EQ(rw.OpendZbnDataRead(file, 1, &info, &apl), 1);
            EXPECT_EQ(rw.RecordCount, 200u);
            // The records belong to the caller after a successful read and have to be released
            // here in both rounds.
            FreeRecordList(rw.RecordHead);
        }
    }
    file.Close();
}

TEST(Rawfile, HeaderWriteKeepsTheTablesAndTheirPageCount)
{
    Scratch folder;
    const CString path = folder.File("H.ZMN");
    Create(path);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    // Page 4 is the first page written, so the header's page count becomes 4 while pages 1 to 3 do
    // not exist.
    ASSERT_EQ(WriteCircles(file, 4, 1), 1);
    {
        CDLL_Rawfile raw;
        // A write without a header leaves the file's own.
        EXPECT_EQ(raw.ZumenHeaderWrite(file, 0), 0);
        // Nothing has been read into raw yet, so it has no header of the drawing to write. The
        // call is refused as a wrong argument.
        EXPECT_EQ(raw.GetLastErrorCode(), CDLL_Rawfile::kErrArgument);
        ASSERT_EQ(raw.ZumenHeaderRead(file), 1);
        EXPECT_EQ(raw.m_ZbnHeader.pageCount, 4);
        EXPECT_EQ(ZbnText(raw.m_ZbnHeader.drawingName), CString(L"制御盤 1"));
        ZbnSetText(raw.m_ZbnHeader.drawingName, L"改訂図面");
        raw.m_ZbnHeader.fontCharSet[2] = 128;
        ZbnSetText(raw.m_ZbnHeader.fontName[2], L"MS Gothic");
        ASSERT_EQ(raw.ZumenHeaderWrite(file, 0), 1) << raw.GetLastErrorString().GetString();
        // A page count beyond the table would hand readers pages that are not there.
        raw.m_ZbnHeader.pageCount = 3001;
        // The table has 3001 entries numbered from 0, so 3000 is the highest page number it can
        // hold and 3001 is one too many.
        EXPECT_EQ(raw.ZumenHeaderWrite(file, 0), 0);
        EXPECT_EQ(raw.GetLastErrorCode(), CDLL_Rawfile::kErrArgument);
    }
    // A new object reads the header from the file, as the earlier one still holds the refused page
    // count of 3001. Finding 4 below shows that the refused write left the file alone.
    CDLL_Rawfile raw;
    ASSERT_EQ(raw.ZumenHeaderRead(file), 1);
    EXPECT_EQ(ZbnText(raw.m_ZbnHeader.drawingName), CString(L"改訂図面"));
    EXPECT_EQ(ZbnText(raw.m_ZbnHeader.fontName[2]), CString(L"MS Gothic"));
    EXPECT_EQ(raw.m_ZbnHeader.fontCharSet[2], 128);
    EXPECT_EQ(raw.m_ZbnHeader.pageCount, 4);
    EXPECT_EQ(raw.m_ZbnHeader.fatCount, 10000);
    EXPECT_EQ(raw.IsPageExist(file, 4), 1);
    file.Close();
}

TEST(Rawfile, EveryFieldOfAVer40HeaderReachesTheCopyAndComesBack)
{
    Scratch folder;
    const CString path = folder.File("I.ZMN");
    {
        // Made by the first family's own library, with every field set.
        CDLL_FileRw rw;
        ZbnHeader h{};
        rw.ZbnHeaderInit(&h);
        h.revision = 2;
        // Each entry gets values made from its index, so an entry that lands in the wrong place
        // shows: the flag of entry 19 is 20 and that of entry 3 is 4.
        for (int i = 0; i < kZbnInfoCount; ++i) {
            // The size counts the terminating zero: the longest key, K19, takes four of the five
            // places.
            std::swprintf(h.infoKey[i], 5, L"K%d", i);
            std::swprintf(h.infoName[i], 31, L"名前 %d", i);
            std::swprintf(h.infoText[i], 41, L"値 %d", i);
            h.infoFlag[i] = static_cast<BYTE>(i + 1);
        }
        h.typeCode = 7;
        std::wcscpy(h.typeText, L"TY");
        std::wcscpy(h.noteText, L"備考あり");
        h.modeCode = 2;
        h.modeByte = 3;
        h.modeFlag = 1;
        std::wcscpy(h.modeText, L"モード");
        ASSERT_EQ(rw.ZbnDataCreate(path, &h), 1) << rw.FileError.GetString();
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    {
        CDLL_Rawfile raw;
        ASSERT_EQ(raw.ZumenHeaderRead(file), 1);
        const ZbnHeaderED& ed = raw.m_ZbnHeader;
        // The info arrays of the old header come out as the user entries of the copy: key to key,
        // name to description and text to value. The flags have no place in an entry and stay in
        // an array of their own.
        EXPECT_EQ(ZbnText(ed.userEntry[0].key), CString(L"K0"));
        EXPECT_EQ(ZbnText(ed.userEntry[19].description), CString(L"名前 19"));
        EXPECT_EQ(ZbnText(ed.userEntry[7].value), CString(L"値 7"));
        EXPECT_EQ(ed.zmnInfoFlag[19], 20);
        EXPECT_EQ(ed.zmnTypeCode, 7);
        EXPECT_EQ(ZbnText(ed.zmnTypeText), CString(L"TY"));
        EXPECT_EQ(ZbnText(ed.zmnNoteText), CString(L"備考あり"));
        EXPECT_EQ(ed.zmnModeCode, 2);
        EXPECT_EQ(ed.zmnModeByte, 3);
        EXPECT_EQ(ed.zmnModeFlag, 1);
        EXPECT_EQ(ZbnText(ed.zmnModeText), CString(L"モード"));
        // Changed in the copy, they reach the file.
        ZbnSetText(raw.m_ZbnHeader.userEntry[7].value, L"改訂 B");
        ZbnSetText(raw.m_ZbnHeader.zmnNoteText, L"注記");
        // Entries 7 and 2 are changed and their neighbours 6 and 3 are left, so the checks at the
        // end can tell a targeted change from one that spills over.
        raw.m_ZbnHeader.zmnInfoFlag[2] = 0;
        ASSERT_EQ(raw.ZumenHeaderWrite(file, 0), 1) << raw.GetLastErrorString().GetString();
        // The block keeps days only; the copy says so after a write.
        EXPECT_EQ(raw.m_ZbnHeader.editedTime % 60, 0);
        const CTime edited(raw.m_ZbnHeader.editedTime);
        EXPECT_EQ(edited.GetHour(), 0);
        EXPECT_EQ(edited.GetMinute(), 0);
    }
    file.Close();
    // Read back with the first family's own library, so a field that CDLL_Rawfile put in the wrong
    // place on both ways would still be found.
    CDLL_FileRw rw;
    ZbnHeader back{};
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    ASSERT_EQ(rw.OpendZumenHeaderRead(file, &back), 1) << rw.FileError.GetString();
    file.Close();
    EXPECT_EQ(CString(back.infoText[7]), CString(L"改訂 B"));
    EXPECT_EQ(CString(back.infoText[6]), CString(L"値 6"));
    EXPECT_EQ(CString(back.noteText), CString(L"注記"));
    EXPECT_EQ(back.infoFlag[2], 0);
    EXPECT_EQ(back.infoFlag[3], 4);
    EXPECT_EQ(CString(back.modeText), CString(L"モード"));
    EXPECT_EQ(back.typeCode, 7);
}

TEST(Rawfile, UnknownOrBrokenLayoutsAreRefusedNotGuessed)
{
    Scratch folder;
    struct Case {
        const char* tag;
        int code;
    };
    // An unknown tag is a layout that is not supported. A known tag over contents that make no
    // sense is a damaged file. The caller has to be able to tell these two apart.
    const Case cases[] = {{"#XYZ", CDLL_Rawfile::kErrUnsupported}, {"#PDN", CDLL_Rawfile::kErrDamaged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const CString path = folder.File("D.PDN");
        // Long enough not to fail for its size alone at the tag; behind the four tag bytes each
        // byte is 0xFF.
        std::vector<BYTE> bytes(20000, 0xFF);
        std::memcpy(bytes.data(), c.tag, 4);
        std::ofstream(std::string(CStringA(path).GetString()), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        CDLL_Rawfile raw;
        EXPECT_EQ(raw.SetDrawingType(path), 0);
        EXPECT_EQ(raw.GetLastErrorCode(), c.code);
        EXPECT_FALSE(raw.GetLastErrorString().IsEmpty());
    }
    // The Ver4.0 layout has one geometry; a header asking for another is refused.
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInit(&header);
    // Clusters of this layout are 2048 bytes long, so 4096 asks for something the file could not
    // describe.
    header.clusterSize = 4096;
    CDLL_Rawfile raw;
    EXPECT_EQ(raw.ZbnDataCreate(folder.File("E.ZMN"), &header), 0);
    EXPECT_EQ(raw.GetLastErrorCode(), CDLL_Rawfile::kErrArgument);
    // The geometry is checked before the file is made, so a refused request leaves no empty
    // drawing on the disk.
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/E.ZMN"));
}

}  // namespace

namespace {

// Charts of the old family are flagged on read; the newer families draw them
// as primitives instead.
TEST(Rawfile, AnOldChartOnAPageRaisesTheCycleFlag)
{
    Scratch folder;
    const CString path = folder.File("C.ZMN");
    Create(path);
    struct Case {
        WORD type;
        int flag;
    };
    // The circle is the counter-check: the same page without a chart has to leave the flag at 0.
    // Both rounds write page 1 of the same drawing, the second over the first.
    for (const Case c : {Case{kRecBlock, 1}, Case{kRecCircle, 0}}) {
        SCOPED_TRACE(c.type);
        entity* head = nullptr;
        entity* tail = nullptr;
        DWORD count = 0;
        auto* pen = static_cast<LineRecord*>(NewRecord(kRecPenMove));
        pen->layer = 1;
        AppendToList(head, tail, count, pen);
        entity* other = NewRecord(c.type);
        other->layer = 1;
        AppendToList(head, tail, count, other);
        ASSERT_TRUE(WriteOldPage(path, head, tail, count));

        CObList back;
        CDLL_Rawfile reader(&back);
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        UINT n = 0;
        ASSERT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, n, nullptr), 1) << reader.GetLastErrorString().GetString();
        // The flag is raised while the page is read, so it is asked after the read and from the
        // same reader.
        EXPECT_EQ(reader.Exist40CycleData(), c.flag);
        file.Close();
        DeleteAll(back);
    }
}

}  // namespace

namespace {

// The page's records as the page-file library reads them, encoded.
std::vector<BYTE> StoredRecords(const CString& path, short page)
{
    // Encodes the records again instead of cutting them out of the file, so two pages can be
    // compared with == wherever their clusters lie. Failures are reported with EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    CDLL_FileRw rw;
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    DataInfo info{};
    DataApl apl{};
    EXPECT_EQ(rw.OpendZbnDataRead(file, page, &info, &apl), 1) << rw.FileError.GetString();
    std::vector<BYTE> out;
    CRecordWriter writer(out);
    DWORD n = 0;
    EXPECT_TRUE(writer.DataWriteLoop(rw.RecordHead, n));
    FreeRecordList(rw.RecordHead);
    // The pointers still lead to released records, so they are cleared before rw goes out of
    // scope.
    rw.RecordHead = rw.RecordTail = nullptr;
    return out;
}

// Opening a page of the old family into entities and saving it gives back
// the records no entity kind holds: charts, code pairs, groups, rectangles.
TEST(Rawfile, OpenAndSaveOfAnOldPageKeepsEveryRecord)
{
    Scratch folder;
    const CString path = folder.File("K.ZMN");
    Create(path);
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    // Appends a record to the page's chain and returns it as the base type. The caller casts it to
    // the class that belongs to the type code, and a cast that does not match the code would write
    // into the wrong fields.
    auto add = [&](WORD type) {
        entity* r = NewRecord(type);
        r->layer = 3;
        AppendToList(head, tail, count, r);
        return r;
    };
    static_cast<LineRecord*>(add(kRecPenMove))->x = 10;
    static_cast<LineRecord*>(add(kRecLine))->x = 90;
    auto* block = static_cast<BlockRecord*>(add(kRecBlock));
    // The marks set in the records below (12.5, 0x33, a code text) sit in fields that a lost or
    // rebuilt record would not carry.
    block->x = 12.5;
    block->block[3] = 0x33;
    auto* codes = static_cast<CodePairRecord*>(add(kRecCodePair));
    std::wcscpy(codes->code1, L"K1");
    auto* group = static_cast<GroupRecord*>(add(kRecGroup));
    auto* member = static_cast<PointRecord*>(NewRecord(kRecPoint));
    member->layer = 2;
    member->x = 4;
    // The member goes into the group's own chain and count, not into the page's.
    AppendToList(group->memberHead, group->memberTail, group->memberCount, member);
    static_cast<RectangleRecord*>(add(kRecRectangle))->values[2] = 8;
    static_cast<CircleRecord*>(add(kRecCircle))->radius = 5;
    ASSERT_TRUE(WriteOldPage(path, head, tail, count));
    // Taken from the file, because WriteOldPage has already released the chain.
    const std::vector<BYTE> before = StoredRecords(path, 1);

    CObList page;
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CDLL_Rawfile raw(&page);
        UINT n = 0;
        CPageInfo record;
        ASSERT_EQ(raw.OpenedZbnDataRead(file, nullptr, 1, n, &record), 1) << raw.GetLastErrorString().GetString();
        // Seven is the number of add calls above; the point inside the group is not among them.
        EXPECT_EQ(n, 7u);
        ASSERT_EQ(raw.OpenedZbnDataWrite(file, nullptr, 1, &record, 0), 1) << raw.GetLastErrorString().GetString();
    }
    DeleteAll(page);
    EXPECT_EQ(StoredRecords(path, 1), before);
}

// A circuit line whose cross state lies outside 32 bits (-2.5) costs neither
// the page nor itself: every reader takes the value by the file library's
// rule, and the page's other entities come back.
TEST(Rawfile, ACircuitNumberOutsideThirtyTwoBitsDoesNotCostThePage)
{
    Scratch folder;
    const CString path = folder.File("N.ZMN");
    Create(path);
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    auto add = [&](WORD type) {
        entity* r = NewRecord(type);
        r->layer = 2;
        AppendToList(head, tail, count, r);
        return r;
    };
    static_cast<CircleRecord*>(add(kRecCircle))->radius = 5;
    auto* line = static_cast<PlacedItemARecord*>(add(kRecPlacedItemA));
    line->values[2] = 100;
    // The rule drops the fraction and then wraps to 32 bits: -2.5 becomes -2, and -2 becomes
    // 4294967296 - 2 = 4294967294. The plain 6 beside it stays 6.
    line->values2[0] = -2.5;
    line->values2[1] = 6;
    // One full turn of 32 bits plus 3, which has to come back as 3.
    line->value5 = 4294967296.0 + 3;
    static_cast<PointRecord*>(add(kRecPoint))->x = 40;
    ASSERT_TRUE(WriteOldPage(path, head, tail, count));

    CObList page;
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        CDLL_Rawfile raw(&page);
        UINT n = 0;
        ASSERT_EQ(raw.OpenedZbnDataRead(file, nullptr, 1, n, nullptr), 1) << raw.GetLastErrorString().GetString();
        EXPECT_EQ(n, 3u);
    }
    const std::vector<CEntity*> items = Items(page);
    // Asserted so that the indexes below are valid. Circle, circuit line and point keep the order
    // in which they were added.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(dynamic_cast<CCircle*>(items[0]), nullptr);
    EXPECT_NE(dynamic_cast<CContPoint*>(items[2]), nullptr);
    const auto* elec = dynamic_cast<CElecLine*>(items[1]);
    ASSERT_NE(elec, nullptr);
    EXPECT_EQ(elec->m_nCrossStateStart, 4294967294u);
    EXPECT_EQ(elec->m_nCrossStateEnd, 6u);
    EXPECT_EQ(elec->m_nPatternEnd, 3u);
    DeleteAll(page);

    // The record level (what kvdump lists) holds the value as stored, and the
    // same rule gives the same number.
    CDLL_FileRw rw;
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    DataInfo info{};
    DataApl apl{};
    ASSERT_EQ(rw.OpendZbnDataRead(file, 1, &info, &apl), 1) << rw.FileError.GetString();
    // The circle is the first record, so the circuit line is the one behind it.
    const entity* stored = rw.RecordHead ? rw.RecordHead->next : nullptr;
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->type, kRecPlacedItemA);
    // -2.5 has an exact binary form, so it can be compared without a tolerance.
    EXPECT_EQ(static_cast<const PlacedItemARecord*>(stored)->values2[0], -2.5);
    EXPECT_EQ(PlacedItemWholeNumber(static_cast<const PlacedItemARecord*>(stored)->values2[0]), 4294967294u);
    FreeRecordList(rw.RecordHead);
}

// The type code of the page's first record as the file holds it.
int FirstRecordType(const CString& path, int page)
{
    // Finds the record by position: the page's first cluster gives the place in the data area, and
    // the record follows the page block at the start of that cluster. Gives -1 when a step fails,
    // which no type code can equal, as a code is one byte.
    CDLL_FileRw rw;
    ZbnHeader header{};
    CDrawingFile file;
    if (!file.OpenRead(path) || rw.ZumenHeaderRead(*file.File(), &header) != 1)
        return -1;
    CDrawingContainer container(file);
    // The container needs the header's geometry before it can find the page table and answer
    // StartCluster.
    container.SetGeometry(CDrawingContainer::GeometryOf(header));
    const long first = container.StartCluster(page);
    BYTE type = 0;
    // A negative start cluster ends the test before the read, so no offset is made from it. The
    // cluster number is widened before it is multiplied, which keeps large offsets from
    // overflowing.
    if (first < 0 ||
        file.ReadAt(header.dataOffset + static_cast<long long>(first) * header.clusterLength + kPageBlockSize, &type,
                    1) != 1)
        return -1;
    return type;
}

// A dimension stored as its definition (type 12) is read as a complete
// dimension; opening and saving the page stores the definition again.
TEST(Rawfile, OpenAndSaveOfAnOldPageKeepsADefinitionADefinition)
{
    Scratch folder;
    const CString path = folder.File("D.ZMN");
    Create(path);
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    auto* d = static_cast<dimension2*>(NewRecord(kRecDimension2));
    d->layer = 4;
    d->kind = 1;
    d->scale = 1;
    d->textHeight = 30;
    d->textWidthRatio = 1;
    d->lineOffset = 10;
    d->extGap = 2;
    d->extOver = 3;
    d->decimals = 1;
    d->pointCount = 2;
    // Two points as x, y pairs, so four numbers for a pointCount of 2. They lie 250 apart, which
    // at scale 1 gives the value text 25 checked below.
    d->points = new double[4]{0, 0, 250, 0};
    AppendToList(head, tail, count, d);
    auto* circle = static_cast<CircleRecord*>(NewRecord(kRecCircle));
    circle->layer = 4;
    circle->radius = 5;
    AppendToList(head, tail, count, circle);
    ASSERT_TRUE(WriteOldPage(path, head, tail, count));
    // Makes sure that the page starts out with a definition; otherwise the comparison after saving
    // would prove nothing.
    ASSERT_EQ(FirstRecordType(path, 1), kRecDimension2);
    const std::vector<BYTE> before = StoredRecords(path, 1);

    // Reads page 1 into entities, changes the value text if asked, and saves over the same page. A
    // failed ASSERT leaves the lambda only, so the checks on the file after the call still run.
    auto openAndSave = [&](bool editText) {
        CObList page;
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CDLL_Rawfile raw(&page);
        UINT n = 0;
        CPageInfo record;
        ASSERT_EQ(raw.OpenedZbnDataRead(file, nullptr, 1, n, &record), 1) << raw.GetLastErrorString().GetString();
        ASSERT_EQ(n, 2u);
        // The dimension was the first record on the page, so it is the first entity too.
        auto* m = dynamic_cast<CMeasurement*>(Items(page)[0]);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(CString(m->m_Text.m_Text), CString(L"25"));
        if (editText)
            m->m_Text.m_Text = L"about 25";
        ASSERT_EQ(raw.OpenedZbnDataWrite(file, nullptr, 1, &record, 0), 1) << raw.GetLastErrorString().GetString();
        DeleteAll(page);
    };
    openAndSave(false);
    EXPECT_EQ(FirstRecordType(path, 1), kRecDimension2);
    EXPECT_EQ(StoredRecords(path, 1), before);
    // A value text the definition would not give again keeps the complete form.
    openAndSave(true);
    // The definition holds no room for a text of the user's own, so saving it again would turn
    // \"about 25\" back into 25.
    EXPECT_EQ(FirstRecordType(path, 1), kRecDimension);
}

// A chain stored as its definition (kinds 5 and 6) is one dimension per
// link in the program; opening and saving the page unedited stores the same
// definition, and an edited or deleted link stores the links instead.
TEST(Rawfile, OpenAndSaveOfAnOldPageKeepsAChainADefinition)
{
    struct Case {
        int kind;
        std::vector<double> points;
    };
    // Four points at 0, 100, 150 and 400 make three links of 100, 50 and 250. Kind 5 has them
    // along x and kind 6 along y.
    const Case cases[] = {{5, {0, 0, 100, 0, 150, 0, 400, 0}}, {6, {0, 0, 0, 100, 0, 150, 0, 400}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Scratch folder;
        const CString path = folder.File("C.ZMN");
        Create(path);
        // Builds the records anew on each call, because WriteOldPage releases them. The second use
        // resets the page after the edits of the first.
        auto writeFresh = [&] {
            entity* head = nullptr;
            entity* tail = nullptr;
            DWORD count = 0;
            auto* d = static_cast<dimension2*>(NewRecord(kRecDimension2));
            d->layer = 4;
            d->kind = static_cast<BYTE>(c.kind);
            d->scale = 1;
            d->textHeight = 30;
            d->textWidthRatio = 1;
            d->lineOffset = 10;
            d->extGap = 2;
            d->extOver = 3;
            d->textPos[0] = 60;
            d->textPos[1] = 60;
            // The points are x, y pairs, so the eight numbers of a case are four points.
            d->pointCount = static_cast<short>(c.points.size() / 2);
            d->points = new double[c.points.size()];
            std::copy(c.points.begin(), c.points.end(), d->points);
            AppendToList(head, tail, count, d);
            auto* circle = static_cast<CircleRecord*>(NewRecord(kRecCircle));
            circle->layer = 4;
            circle->radius = 5;
            AppendToList(head, tail, count, circle);
            return WriteOldPage(path, head, tail, count);
        };
        // edit: 0 none, 1 a value text, 2 a link deleted; read: the entities found
        auto openAndSave = [&](int edit, UINT& read) {
            CObList page;
            CFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
            CDLL_Rawfile raw(&page);
            CPageInfo record;
            ASSERT_EQ(raw.OpenedZbnDataRead(file, nullptr, 1, read, &record), 1)
                << raw.GetLastErrorString().GetString();
            // Guarantees that index 1 is a link: with three entities at the least, the circle is
            // at index 2 or later.
            ASSERT_GE(read, 3u);
            auto* link = dynamic_cast<CMeasurement*>(Items(page)[1]);
            ASSERT_NE(link, nullptr);
            if (edit == 1)
                link->m_Text.m_Text = L"about";
            if (edit == 2) {
                // Taken out of the list before it is deleted, since DeleteAll would otherwise
                // release it a second time.
                page.RemoveAt(page.Find(link));
                delete link;
            }
            ASSERT_EQ(raw.OpenedZbnDataWrite(file, nullptr, 1, &record, 0), 1)
                << raw.GetLastErrorString().GetString();
            DeleteAll(page);
        };
        ASSERT_TRUE(writeFresh());
        const std::vector<BYTE> before = StoredRecords(path, 1);
        ASSERT_EQ(FirstRecordType(path, 1), kRecDimension2);
        UINT read = 0;
        openAndSave(0, read);
        EXPECT_EQ(read, 4u);  // three links and the circle
        EXPECT_EQ(StoredRecords(path, 1), before);
        openAndSave(1, read);
        // One changed link is enough: the chain cannot be described by its definition any more, so
        // complete dimensions are stored.
        EXPECT_EQ(FirstRecordType(path, 1), kRecDimension);
        openAndSave(0, read);
        // Stored as links, the chain still reads as three dimensions and the circle.
        EXPECT_EQ(read, 4u);

        // A deleted link stays deleted: the definition would bring it back.
        ASSERT_TRUE(writeFresh());
        openAndSave(2, read);
        EXPECT_EQ(FirstRecordType(path, 1), kRecDimension);
        openAndSave(0, read);
        // Two links and the circle are left. Had the definition been stored, the deleted link
        // would make it four.
        EXPECT_EQ(read, 3u);
    }
}

// A group of an old page is its members in the program; taken into a
// drawing of the new family and back into the old one, it is the same group
// record again.
TEST(Rawfile, AGroupCrossesANewFamilyDrawingAndComesBackAsTheSameRecord)
{
    Scratch folder;
    const CString oldPath = folder.File("G.ZMN");
    Create(oldPath);
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    // Puts a record into the group's own chain and gives it an attr, which shows up again as the
    // m_nGroup of the entity it becomes.
    auto member = [](GroupRecord* g, WORD type, short attr) {
        entity* r = NewRecord(type);
        r->layer = 4;
        r->attr = attr;
        AppendToList(g->memberHead, g->memberTail, g->memberCount, r);
        return r;
    };
    auto* group = static_cast<GroupRecord*>(NewRecord(kRecGroup));
    group->layer = 6;
    group->x = 15;
    static_cast<LineRecord*>(member(group, kRecPenMove, 1))->x = 10;
    static_cast<LineRecord*>(member(group, kRecLine, 2))->y = 90;
    static_cast<CircleRecord*>(member(group, kRecCircle, 2))->radius = 7;
    static_cast<RectangleRecord*>(member(group, kRecRectangle, 3))->values[2] = 8;
    // Bit 1 of the flags goes with flagRecords[1], so both are set together.
    group->flags = 0x02;
    group->flagRecords[1] = NewRecord(kRecRectangle);
    // A circle outside the group stands in front of it, so the test also shows that a free entity
    // is not drawn into the group.
    AppendToList(head, tail, count, NewRecord(kRecCircle));
    AppendToList(head, tail, count, group);
    ASSERT_TRUE(WriteOldPage(oldPath, head, tail, count));
    const std::vector<BYTE> before = StoredRecords(oldPath, 1);

    CObList page;
    CFile oldFile;
    ASSERT_TRUE(oldFile.Open(oldPath, CFile::modeReadWrite | CFile::shareDenyNone));
    // Kept outside the block because the page record from the old drawing is needed again when the
    // page is written back to it.
    CPageInfo record;
    {
        CDLL_Rawfile raw(&page);
        UINT n = 0;
        ASSERT_EQ(raw.OpenedZbnDataRead(oldFile, nullptr, 1, n, &record), 1) << raw.GetLastErrorString().GetString();
    }
    const CString newPath = folder.File("G.PDN");
    {
        ZbnHeaderED header;
        CDLL_Rawfile::ZbnHeaderInitPDN(&header);
        CDLL_Rawfile create;
        // The type has to be set before the drawing is created, to match the header made for the
        // new family.
        create.m_nDrawingType = kDrawingTypePDN;
        ASSERT_EQ(create.ZbnDataCreate(newPath, &header), 1) << create.GetLastErrorString().GetString();
    }
    CObList back;
    {
        CFile newFile;
        ASSERT_TRUE(newFile.Open(newPath, CFile::modeReadWrite | CFile::shareDenyNone));
        CDLL_Rawfile writer(&page);
        ASSERT_EQ(writer.OpenedZbnDataWrite(newFile, nullptr, 1, nullptr, 0), 1)
            << writer.GetLastErrorString().GetString();
        CDLL_Rawfile reader(&back);
        UINT n = 0;
        ASSERT_EQ(reader.OpenedZbnDataRead(newFile, nullptr, 1, n, nullptr), 1)
            << reader.GetLastErrorString().GetString();
    }
    // The members came through as members of one group.
    std::vector<WORD> codes;
    std::set<DWORD> numbers;
    // The free circle has group number 0 and is passed over, which leaves the entities that came
    // from the group.
    for (CEntity* e : Items(back))
        if (e->m_nGroupNo != 0) {
            codes.push_back(e->m_nGroup);
            numbers.insert(e->m_nGroupNo);
        }
    // 0 is the shell, and 1, 2, 2, 3 are the attr values given to the members above, in the same
    // order.
    EXPECT_EQ(codes, (std::vector<WORD>{0, 1, 2, 2, 3}));  // the shell, then the members
    EXPECT_EQ(numbers.size(), 1u);
    {
        CDLL_Rawfile raw(&back);
        // Written to page 2 so that page 1 is left as it was. The entities come from the new
        // family's drawing, not from the first read.
        ASSERT_EQ(raw.OpenedZbnDataWrite(oldFile, nullptr, 2, &record, 0), 1) << raw.GetLastErrorString().GetString();
    }
    oldFile.Close();
    DeleteAll(page);
    DeleteAll(back);
    // The encoded records carry no page number, so page 2 can be compared with what page 1 held at
    // the start.
    EXPECT_EQ(StoredRecords(oldPath, 2), before);
}

}  // namespace
