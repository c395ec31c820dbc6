// Drawings written by another program, opened and saved page by page as the
// program does: every record the user did not edit comes back with its
// values, whatever the entity model holds of it, and an edited page loses
// only what the edit removed. Both families, pages as the other writer left
// them and pages that went through one save of ours already.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/PdnRecordReader.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/RecordFields.h"
#include "outside/flatten/SourceRecord.h"
#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/tests/LibraryFixture.h"
#include "platform/core/files/File.h"
#include "platform/core/files/PrivateProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace library_fixture;
using flatten::CountedText;

namespace {

using RecordBytes = std::vector<std::vector<BYTE>>;

std::string DataFile(const char* name)
{
    // Piece by piece: the release compiler warns wrongly on a temporary + "/".
    std::string path = KV_STREAMER_TEST_DATA;
    path += '/';
    path += name;
    return path;
}

// Each record in the family's own coding, alone.
RecordBytes Encoded(const entity* head, BYTE family)
{
    RecordBytes out;
    for (const entity* r = head; r; r = r->next) {
        const KvSourceBytes encoded = flatten::EncodeRecords({r}, family);
        std::vector<BYTE> bytes(encoded.begin(), encoded.end());
        bytes.insert(bytes.begin(), static_cast<BYTE>(r->type));
        out.push_back(std::move(bytes));
    }
    return out;
}

// A "#PDN" page's records as the family's own record reader gives them,
// whatever we keep behind them.
RecordBytes PdnPageRecords(CFile& file, int page)
{
    CDrawingFile access(file);
    CDrawingContainer container(access);
    container.SetGeometry(DrawingGeometry{8192, 17192, 148258, 3000, 65533, 2048});
    std::vector<int> clusters;
    if (!container.UseFatOnDisk() || !container.Chain(container.StartCluster(page), clusters))
        return {};
    CPageStream stream;
    BYTE block[CPdnRecordReader::kInfoBlockSize];
    if (!stream.OpenChain(access, 148258, 2048, clusters) || !stream.Read(block, sizeof block))
        return {};
    DataInfo info{};
    DataApl apl{};
    CPdnRecordReader::InfoBlockRSet(block, info, apl);
    CPdnRecordReader reader;
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD n = 0;
    if (!reader.ReadRecords(stream, info.recordCount, head, tail, n))
        return {};
    RecordBytes out = Encoded(head, flatten::kSourcePageFamily);
    FreeRecordList(head);
    return out;
}

// The page's records as the format's own reader gives them, each in the
// record codec's bytes, with its type in front.
RecordBytes PageRecords(const CString& path, int page)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return {};
    if (path.Right(4) == L".pdn")
        return PdnPageRecords(file, page);
    CDLL_FileRw rw;
    DataInfo info{};
    DataApl apl{};
    if (!rw.OpendZbnDataRead(file, page, &info, &apl))
        return {};
    RecordBytes out = Encoded(rw.RecordHead, flatten::kSourceFirstFamily);
    FreeRecordList(rw.RecordHead);
    rw.RecordHead = rw.RecordTail = nullptr;
    return out;
}

std::string Describe(const RecordBytes& records, std::size_t i)
{
    return i < records.size() ? "record " + std::to_string(i) + " of type " + std::to_string(records[i].front())
                              : "no record " + std::to_string(i);
}

// Opens the page as the document does, lets edit change the list, saves
// it back into the same file.
template <class Edit>
void OpenAndSave(const CString& path, short page, Edit edit)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CObList list;
    CDLL_Rawfile reader(&list);
    ZbnHeaderED header;
    UINT count = 0;
    CPageInfo info;
    ASSERT_TRUE(reader.OpenedZbnDataRead(file, &header, page, count, &info, 0)) << reader.GetLastErrorString().GetString();
    edit(list);
    CDLL_Rawfile writer(&list);
    EXPECT_TRUE(writer.OpenedZbnDataWrite(file, &header, page, &info, 0)) << writer.GetLastErrorString().GetString();
    DeleteAll(list);
}

// The page's entities replaced by their copies through our own coding, as
// undo and the clipboard carry them: the copies keep the records read.
void CopyThroughOurCoding(CObList& list)
{
    CByteWriter w;
    CEntityCoder::WriteEntities(w, list);
    DeleteAll(list);
    CByteReader r(w.Data().data(), w.Data().size());
    CString error;
    ASSERT_TRUE(CEntityCoder::ReadEntities(r, list, error)) << CStringA(error).GetString();
    ASSERT_TRUE(r.AtEnd());
}

std::string Hex(const RecordBytes& records, std::size_t i)
{
    std::string out = "\n";
    if (i < records.size())
        for (BYTE b : records[i]) {
            char t[4];
            std::snprintf(t, sizeof t, "%02X ", b);
            out += t;
        }
    return out;
}

void ExpectSameRecords(const RecordBytes& before, const RecordBytes& after, const std::string& where)
{
    ASSERT_FALSE(before.empty()) << where;
    EXPECT_EQ(after.size(), before.size()) << where;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i]) {
            ADD_FAILURE() << where << ": " << Describe(before, i) << " comes back as " << Describe(after, i)
                          << Hex(before, i) << Hex(after, i);
            return;
        }
}

const char* const kDrawings[] = {"road-p3.pdn", "road-z3.zmn"};

}  // namespace

TEST(ForeignDrawingSave, UneditedPagesComeBackWithEveryRecordTheSame)
{
    for (const char* name : kDrawings) {
        Scratch folder;
        std::filesystem::copy_file(DataFile(name), folder.Native(name));
        std::filesystem::permissions(folder.Native(name), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        const CString path = folder.File(name);
        for (short page = 1; page <= 3; ++page) {
            const RecordBytes before = PageRecords(path, page);
            // The second save reads the page as the first one wrote it; the
            // third carries the entities through our own coding first.
            for (int round = 1; round <= 3; ++round) {
                OpenAndSave(path, page, [&](CObList& list) {
                    if (round == 3)
                        CopyThroughOurCoding(list);
                });
                ExpectSameRecords(before, PageRecords(path, page),
                                  std::string(name) + " page " + std::to_string(page) + " save " +
                                      std::to_string(round));
            }
        }
    }
}

TEST(ForeignDrawingSave, DeletingOneFigureLeavesEveryOtherRecordAsItWas)
{
    for (const char* name : kDrawings) {
        Scratch folder;
        std::filesystem::copy_file(DataFile(name), folder.Native(name));
        std::filesystem::permissions(folder.Native(name), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        const CString path = folder.File(name);
        const RecordBytes before = PageRecords(path, 1);
        std::size_t removed = 0;
        while (removed < before.size() && before[removed].front() != kRecCircle)
            ++removed;
        ASSERT_LT(removed, before.size()) << name;
        OpenAndSave(path, 1, [](CObList& list) {
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                const POSITION at = pos;
                auto* e = static_cast<CEntity*>(list.GetNext(pos));
                if (e->m_nType == ENTITY_CIRCLE) {
                    delete e;
                    list.RemoveAt(at);
                    return;
                }
            }
            ADD_FAILURE() << "no circle";
        });
        RecordBytes expected = before;
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(removed));
        ExpectSameRecords(expected, PageRecords(path, 1), std::string(name) + " after deleting a circle");
    }
}

// An edited entity: its record takes the edit and keeps every value the
// entity does not hold (a circuit line's text, a text's frame and mode).
TEST(ForeignDrawingSave, AnEditedRecordKeepsWhatTheEditDidNotChange)
{
    struct Case {
        const char* drawing;
        WORD kind;
        WORD recordType;
        void (*edit)(CEntity&);
        void (*check)(const entity& before, const entity& after);
    };
    const Case cases[] = {
        {"road-z3.zmn", ENTITY_ELECLINE, kRecPlacedItemA,
         [](CEntity& e) { static_cast<CElecLine&>(e).m_ptEnd.x += 100.0; },
         [](const entity& b, const entity& a) {
             const auto& before = static_cast<const PlacedItemARecord&>(b);
             const auto& after = static_cast<const PlacedItemARecord&>(a);
             EXPECT_EQ(after.values[2], before.values[2] + 100.0);
             EXPECT_EQ(CountedText(after.text, after.textLength), CountedText(before.text, before.textLength));
             EXPECT_FALSE(CountedText(before.text, before.textLength).IsEmpty());
             EXPECT_EQ(std::memcmp(after.bytes3, before.bytes3, sizeof before.bytes3), 0);
             EXPECT_EQ(after.extra[1], before.extra[1]);
         }},
        {"road-p3.pdn", ENTITY_TEXT, kRecText,
         [](CEntity& e) { static_cast<CText&>(e).SetText(L"edited"); },
         [](const entity& b, const entity& a) {
             const auto& before = static_cast<const TextRecord&>(b);
             const auto& after = static_cast<const TextRecord&>(a);
             EXPECT_EQ(CountedText(after.text, after.textLength), L"edited");
             EXPECT_EQ(after.textMode, before.textMode);
             EXPECT_EQ(after.textFrame, before.textFrame);
             EXPECT_EQ(after.style, before.style);
             EXPECT_EQ(after.height, before.height);
             EXPECT_EQ(after.angle, before.angle);
         }},
    };
    // Each edit also on copies made through our own coding (undo, clipboard).
    for (const bool copied : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(copied ? "copied through our coding" : "as read");
        Scratch folder;
        std::filesystem::copy_file(DataFile(c.drawing), folder.Native(c.drawing));
        std::filesystem::permissions(folder.Native(c.drawing), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        const CString path = folder.File(c.drawing);
        const RecordBytes before = PageRecords(path, 1);
        std::size_t edited = 0;
        while (edited < before.size() && before[edited].front() != c.recordType)
            ++edited;
        ASSERT_LT(edited, before.size()) << c.drawing;
        OpenAndSave(path, 1, [&](CObList& list) {
            if (copied)
                CopyThroughOurCoding(list);
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                auto* e = static_cast<CEntity*>(list.GetNext(pos));
                if (e->m_nType == c.kind) {
                    c.edit(*e);
                    return;
                }
            }
            ADD_FAILURE() << c.drawing << ": nothing of kind " << c.kind;
        });
        const RecordBytes after = PageRecords(path, 1);
        ASSERT_EQ(after.size(), before.size()) << c.drawing;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (i != edited) {
                EXPECT_EQ(after[i], before[i]) << c.drawing << ": " << Describe(before, i);
            }
        }
        EXPECT_NE(after[edited], before[edited]) << c.drawing;
        // The records themselves, decoded from the family's coding.
        std::vector<entity*> b = flatten::DecodeRecords({before[edited].begin() + 1, before[edited].end()});
        std::vector<entity*> a = flatten::DecodeRecords({after[edited].begin() + 1, after[edited].end()});
        ASSERT_EQ(b.size(), 1u);
        ASSERT_EQ(a.size(), 1u);
        c.check(*b[0], *a[0]);
        FreeRecord(b[0]);
        FreeRecord(a[0]);
    }
}

// A header whose page count runs past the page table: the count is damaged,
// the pages are not. Both libraries read the pages the table holds.
TEST(ForeignDrawingSave, APageCountPastThePageTableStillReadsThePages)
{
    struct Case {
        const char* drawing;
        std::streamoff countAt;
        int capacity;
    };
    for (const Case& c : {Case{"road-z3.zmn", 1612, 3000}, Case{"road-p3.pdn", 6, 2999}}) {
        Scratch folder;
        std::filesystem::copy_file(DataFile(c.drawing), folder.Native(c.drawing));
        std::filesystem::permissions(folder.Native(c.drawing), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        {
            std::fstream out(folder.Native(c.drawing), std::ios::in | std::ios::out | std::ios::binary);
            out.seekp(c.countAt);
            const char count[2] = {0x30, 0x75};  // 30000
            out.write(count, 2);
        }
        const CString path = folder.File(c.drawing);
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        CObList list;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header;
        UINT count = 0;
        CPageInfo info;
        EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, &info, 0), 1) << c.drawing;
        EXPECT_GT(count, 0u) << c.drawing;
        EXPECT_EQ(header.pageCount, c.capacity) << c.drawing;
        DeleteAll(list);
        file.Close();
        EXPECT_FALSE(PageRecords(path, 1).empty()) << c.drawing;
    }
}

// A page we write with a marking says so in its information block, and the
// record we keep behind it says the same: the page family's own reader and
// ours read one flag.
TEST(ForeignDrawingSave, APageWithAMarkingReadsAsMarkedThroughEveryReader)
{
    Scratch folder;
    const CString path = folder.File("marked.pdn");
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    CDLL_Rawfile creator;
    creator.m_nDrawingType = kDrawingTypePDN;
    ASSERT_EQ(creator.ZbnDataCreate(path, &header), 1);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CObList list;
        auto* marking = new CMarking;
        marking->m_ptTopLeft = CDoublePoint(100, 200);
        marking->m_ptBottomRight = CDoublePoint(300, 100);
        list.AddTail(marking);
        CDLL_Rawfile writer(&list);
        CPageInfo info;
        info.m_bMarking = 0;
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 2, &info, 0), 1) << writer.GetLastErrorString().GetString();
        DeleteAll(list);
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile reader;
    CPageInfo info;
    ASSERT_EQ(reader.GetPageInfo(file, 2, info), 1);
    EXPECT_EQ(info.m_bMarking, 1);
    // The block as the page family reads it.
    CDrawingFile access(file);
    CDrawingContainer container(access);
    container.SetGeometry(DrawingGeometry{8192, 17192, 148258, 3000, 65533, 2048});
    std::vector<int> clusters;
    ASSERT_TRUE(container.UseFatOnDisk());
    ASSERT_TRUE(container.Chain(container.StartCluster(2), clusters));
    CPageStream stream;
    BYTE block[CPdnRecordReader::kInfoBlockSize];
    ASSERT_TRUE(stream.OpenChain(access, 148258, 2048, clusters));
    ASSERT_TRUE(stream.Read(block, sizeof block));
    DataInfo data{};
    DataApl apl{};
    CPdnRecordReader::InfoBlockRSet(block, data, apl);
    EXPECT_EQ(data.memoFlag, 1);
}

// A text holding a null character is saved whole, the one that starts with
// it too: through the family's own records (what another reader of the
// file sees) and through ours, on the first save and on every later one.
TEST(ForeignDrawingSave, TextsHoldingNullsComeBackWholeThroughEverySave)
{
    const std::wstring texts[] = {std::wstring(L"NULA\0TAIL1", 10), std::wstring(L"END\0", 4),
                                  std::wstring(L"\0LEAD", 5)};
    // The texts of type-10 records that hold one of ours, in their order.
    auto recordTexts = [&](const RecordBytes& records) {
        std::vector<std::wstring> found;
        for (const std::vector<BYTE>& r : records) {
            if (r.front() != kRecText)
                continue;
            std::vector<entity*> decoded = flatten::DecodeRecords({r.begin() + 1, r.end()});
            for (entity* e : decoded) {
                const auto& t = static_cast<const TextRecord&>(*e);
                const std::wstring text(t.text ? t.text : L"", static_cast<std::size_t>(std::max(t.textLength, 0)));
                if (text.find(L"LEAD") != std::wstring::npos || text.find(L"NULA") != std::wstring::npos ||
                    text.find(L"END") != std::wstring::npos)
                    found.push_back(text);
                FreeRecord(e);
            }
        }
        return found;
    };
    // The texts of ours as the page reads back into entities.
    auto entityTexts = [&](const CString& path) {
        std::vector<std::wstring> found;
        CFile file;
        EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        CObList list;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header;
        UINT count = 0;
        EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, nullptr, 0), 1);
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            if (const auto* t = dynamic_cast<const CText*>(static_cast<CEntity*>(list.GetNext(pos)))) {
                const std::wstring text = t->m_Text.str();
                if (text.find(L"LEAD") != std::wstring::npos || text.find(L"NULA") != std::wstring::npos ||
                    text.find(L"END") != std::wstring::npos)
                    found.push_back(text);
            }
        }
        DeleteAll(list);
        return found;
    };
    const std::vector<std::wstring> expected(std::begin(texts), std::end(texts));
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        Scratch folder;
        std::filesystem::copy_file(DataFile(name), folder.Native(name));
        std::filesystem::permissions(folder.Native(name), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        const CString path = folder.File(name);
        const std::size_t recordsBefore = PageRecords(path, 1).size();
        OpenAndSave(path, 1, [&](CObList& list) {
            for (const std::wstring& s : texts) {
                auto* t = new CText;
                t->m_Text.str() = s;
                t->m_ptOrigin = CDoublePoint(500, 500);
                t->m_dHeight = 50;
                list.AddTail(t);
            }
        });
        // The second save reads the page as the first wrote it; the third
        // carries the entities through our own coding first.
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE("save " + std::to_string(round));
            const RecordBytes records = PageRecords(path, 1);
            EXPECT_EQ(records.size(), recordsBefore + std::size(texts));
            EXPECT_EQ(recordTexts(records), expected);
            EXPECT_EQ(entityTexts(path), expected);
            OpenAndSave(path, 1, [&](CObList& list) {
                if (round == 2)
                    CopyThroughOurCoding(list);
            });
        }
    }
}

// Opening a page of another writer and saving it codes every entity's
// records with the installation's text face and layer colours: those
// settings are looked up a few times for the page, never once per entity.
TEST(ForeignDrawingSave, APageIsReadAndSavedWithAFewLooksAtTheSettings)
{
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        Scratch folder;
        std::filesystem::copy_file(DataFile(name), folder.Native(name));
        std::filesystem::permissions(folder.Native(name), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        const CString path = folder.File(name);
        const unsigned long long before = KvPrivateProfileLookups();
        std::size_t entities = 0;
        OpenAndSave(path, 1, [&](CObList& list) {
            entities = static_cast<std::size_t>(list.GetCount());
            // One edit, so that the save merges every entity with its record.
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                if (auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(list.GetNext(pos)))) {
                    t->m_ptOrigin.x += 10.0;
                    break;
                }
            }
        });
        const unsigned long long looks = KvPrivateProfileLookups() - before;
        ASSERT_GE(entities, 30u);
        EXPECT_LE(looks, 16u) << entities << " entities";
    }
}

// A print date stamped into a page another program wrote: the page's own
// block has no place for it, so the file stays byte for byte as it was (in
// both families), where writing the page again would recode every record.
// Any other change of the record is still written.
TEST(ForeignDrawingSave, APrintDateAloneLeavesThePageAsItLies)
{
    for (const char* name : kDrawings) {
        Scratch folder;
        std::filesystem::copy_file(DataFile(name), folder.Native(name));
        std::filesystem::permissions(folder.Native(name), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        const CString path = folder.File(name);
        std::ifstream in(folder.Native(name), std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite));
        CDLL_Rawfile raw;
        for (short page = 1; page <= 3; ++page) {
            CPageInfo info;
            ASSERT_EQ(raw.GetPageInfo(file, page, info), 1) << name << " page " << page;
            info.m_tmPrint = 1700000000;
            EXPECT_EQ(raw.WritePageInfo(file, page, info), 1) << name << " " << raw.GetLastErrorString().GetString();
        }
        file.Close();
        std::ifstream again(folder.Native(name), std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
        again.close();
        EXPECT_TRUE(after == before) << name << ": " << before.size() << " -> " << after.size() << " bytes";

        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite));
        CPageInfo info;
        ASSERT_EQ(raw.GetPageInfo(file, 2, info), 1);
        info.m_strPageName = L"Renamed";
        info.m_tmPrint = 1700000000;
        ASSERT_EQ(raw.WritePageInfo(file, 2, info), 1) << name << " " << raw.GetLastErrorString().GetString();
        CPageInfo back;
        ASSERT_EQ(raw.GetPageInfo(file, 2, back), 1);
        EXPECT_EQ(back.m_strPageName, L"Renamed") << name;
        file.Close();
    }
}
