// A page of the old family keeps the bytes its entities' records were read
// from and codes them only when a save asks. What a
// save writes must be what it wrote when every entity coded its records at
// reading: the page read that way (records made into entities with nothing
// kept aside) is the yardstick, unedited, edited and carried by copies
// that outlive the page's list.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/tests/EntityCases.h"
#include "outside/streamer/tests/LibraryFixture.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace kept_page_records_test {

using library_fixture::DeleteAll;
using library_fixture::Scratch;

struct Entities {
    CObList list;
    Entities() = default;
    Entities(const Entities&) = delete;
    Entities& operator=(const Entities&) = delete;
    ~Entities() { DeleteAll(list); }
    std::vector<CEntity*> Items() const
    {
        std::vector<CEntity*> out;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            out.push_back(static_cast<CEntity*>(list.GetNext(pos)));
        return out;
    }
};

struct Records {
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    Records() = default;
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
    ~Records() { FreeRecordList(head); }
    template <class T>
    T* Add(WORD type, unsigned layer)
    {
        auto* r = static_cast<T*>(NewRecord(type));
        r->layer = layer;
        AppendToList(head, tail, count, r);
        return r;
    }
};

wchar_t* Wide(const wchar_t* text)
{
    const std::size_t n = std::wcslen(text);
    auto* out = new wchar_t[n + 1];
    std::wmemcpy(out, text, n + 1);
    return out;
}

// Records written straight into a page, as another program leaves them.
void WriteRecords(const CString& path, short page, const Records& records)
{
    ZbnHeader header{};
    CDLL_FileRw rw;
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        ASSERT_EQ(rw.OpendZumenHeaderRead(file, &header), 1);
    }
    DataInfo info{};
    DataApl apl{};
    ASSERT_EQ(rw.ZbnDataWrite(path, &header, page, records.count, records.head, records.tail, &info, &apl), 1)
        << CStringA(rw.FileError).GetString();
}

// Runs of segments, a helper line (a pen move and one long segment, both
// marked), non-ASCII and ASCII texts, a circuit line whose circuit number
// lies outside 32 bits (the reader repairs it), a group, a memo-free point.
void WriteHandMadePage(const CString& path, short page)
{
    Records r;
    auto* pen = r.Add<LineRecord>(kRecPenMove, 3);
    pen->x = 10;
    pen->y = 20;
    for (int i = 1; i <= 3; ++i) {
        auto* seg = r.Add<LineRecord>(kRecLine, 3);
        seg->x = 10 + 40 * i;
        seg->y = 20 + (i % 2) * 15;
    }
    auto* assistPen = r.Add<LineRecord>(kRecPenMove, 4);
    assistPen->lineEtc = 1;
    assistPen->x = 0;
    auto* assistSeg = r.Add<LineRecord>(kRecLine, 4);
    assistSeg->lineEtc = 1;
    assistSeg->x = 400;
    assistSeg->y = 300;
    for (const wchar_t* text : {L"制御盤 モータ M1", L"PLAIN 24V", L"ｶﾅ混在 ℃"}) {
        auto* t = r.Add<TextRecord>(kRecText, 5);
        t->x = 50;
        t->y = 60;
        t->height = 35;
        t->angle = 900;
        t->textWidthRatio = 1.0;
        t->textPitchRatio = 1.2;
        t->textLength = static_cast<int>(std::wcslen(text));
        t->text = Wide(text);
    }
    auto* line = r.Add<PlacedItemARecord>(kRecPlacedItemA, 2);
    line->values[2] = 100;
    line->values2[0] = -2.5;
    line->values2[1] = 6;
    line->value5 = 4294967296.0 + 3;
    line->textLength = 3;
    line->text = Wide(L"W12");
    auto* circle = r.Add<CircleRecord>(kRecCircle, 2);
    circle->x = 300;
    circle->radius = 5;
    auto* arc = r.Add<ArcRecord>(kRecArc, 2);
    arc->radius = 12;
    arc->startAngle = 0.25;
    arc->sweepAngle = 2.0;
    auto* group = r.Add<GroupRecord>(kRecGroup, 6);
    group->x = 5;
    for (int i = 0; i < 2; ++i) {
        auto* member = static_cast<CircleRecord*>(NewRecord(kRecCircle));
        member->layer = 6;
        member->x = 70 + 10 * i;
        member->radius = 3;
        AppendToList(group->memberHead, group->memberTail, group->memberCount, member);
    }
    auto* point = r.Add<PointRecord>(kRecPoint, 7);
    point->x = 40;
    WriteRecords(path, page, r);
}

// Every entity kind with every member set, in the records a save of ours
// gives for them.
void WriteEveryKindPage(const CString& path, short page)
{
    Entities kinds;
    int seed = 0;
    for (const entity_cases::KindCase& c : entity_cases::EveryKind()) {
        std::unique_ptr<CEntity> e = c.make();
        entity_cases::SetCommon(*e, ++seed);
        // Loose entities: a page of the old family holds groups as records.
        e->m_nGroup = 0;
        e->m_nGroupNo = 0;
        // Kinds the old family has no record for stay out.
        CObList alone;
        alone.AddTail(e.get());
        CDataMemConv probe;
        UINT n = 0;
        if (entity* records = probe.DataStructConvert(&alone, nullptr, nullptr, nullptr, n, 1, L"", 0)) {
            probe.FreeStructMemory(records, n);
            kinds.list.AddTail(e.release());
        }
    }
    kinds.list.AddTail(entity_cases::MakeSymbol(99).release());
    CDataMemConv conv;
    Records r;
    UINT n = 0;
    r.head = conv.DataStructConvert(&kinds.list, nullptr, nullptr, nullptr, n, 1, L"", 0);
    ASSERT_NE(r.head, nullptr);
    for (r.tail = r.head; r.tail->next; r.tail = r.tail->next)
        ++r.count;
    ++r.count;
    WriteRecords(path, page, r);
}

// The page as the program reads it: the entities keep the page's bytes.
void ReadKeepingRecords(const CString& path, short page, CObList& into)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile raw(&into);
    UINT n = 0;
    ASSERT_EQ(raw.OpenedZbnDataRead(file, nullptr, page, n, nullptr), 1) << raw.GetLastErrorString().GetString();
}

// The same page with every entity's records coded as it is made.
void ReadCodingAtOnce(const CString& path, short page, CObList& into)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_FileRw rw;
    DataInfo info{};
    DataApl apl{};
    ASSERT_EQ(rw.OpendZbnDataRead(file, page, &info, &apl), 1);
    CDataMemConv conv;
    const int ok = conv.DataConv(&into, nullptr, nullptr, nullptr, rw.RecordHead, rw.RecordCount);
    conv.FreeStructMemory(rw.RecordHead, rw.RecordCount);
    rw.RecordHead = rw.RecordTail = nullptr;
    ASSERT_NE(ok, 0);
}

// What a save of the list writes: the page's records in the family's
// coding, then our own coding of the entities, which carries the records
// each was read from.
std::vector<BYTE> Saved(const CObList& list)
{
    CDataMemConv conv;
    UINT n = 0;
    entity* head = conv.DataStructConvert(const_cast<CObList*>(&list), nullptr, nullptr, nullptr, n, 1, L"", 0);
    std::vector<BYTE> out;
    CRecordWriter writer(out);
    DWORD written = 0;
    EXPECT_TRUE(head && writer.DataWriteLoop(head, written)) << CStringA(writer.LastError()).GetString();
    conv.FreeStructMemory(head, n);
    CByteWriter ours;
    CEntityCoder::WriteEntities(ours, list);
    out.insert(out.end(), ours.Data().begin(), ours.Data().end());
    return out;
}

// Moves every entity and writes a new text into every text.
void Edit(CObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        e->Processing(CDoublePoint(25, -10), CDoublePoint(0, 0));
        if (e->m_nType == ENTITY_TEXT)
            static_cast<CText*>(e)->SetText(L"編集 edited");
    }
}

void ExpectSameBytes(const std::vector<BYTE>& expected, const std::vector<BYTE>& actual, const std::string& where)
{
    ASSERT_FALSE(expected.empty()) << where;
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(actual[i], expected[i]) << where << ": first difference at byte " << i;
}

}  // namespace kept_page_records_test

using namespace kept_page_records_test;

TEST(KeptPageRecords, ASaveWritesWhatItWroteWhenEveryRecordWasCodedAtReading)
{
    Scratch folder;
    const CString drawn = folder.File("K.ZMN");
    {
        CDLL_Rawfile raw;
        ZbnHeaderED header;
        CDLL_Rawfile::ZbnHeaderInit(&header);
        ASSERT_EQ(raw.ZbnDataCreate(drawn, &header), 1) << raw.GetLastErrorString().GetString();
    }
    WriteEveryKindPage(drawn, 1);
    WriteHandMadePage(drawn, 2);
    std::filesystem::copy_file(std::string(KV_STREAMER_TEST_DATA) + "/road-z3.zmn", folder.Native("road-z3.zmn"));
    const CString foreign = folder.File("road-z3.zmn");
    struct Page {
        CString path;
        short page;
    };
    const Page pages[] = {{drawn, 1}, {drawn, 2}, {foreign, 1}, {foreign, 2}, {foreign, 3}};
    std::set<BYTE> kindsKeptAsBytes;
    for (const Page& p : pages) {
        const std::string where = CStringA(p.path.Mid(p.path.ReverseFind(L'/') + 1)).GetString() +
                                  std::string(" page ") + std::to_string(p.page);
        Entities kept;
        Entities coded;
        ReadKeepingRecords(p.path, p.page, kept.list);
        ReadCodingAtOnce(p.path, p.page, coded.list);
        ASSERT_EQ(kept.list.GetCount(), coded.list.GetCount()) << where;
        ASSERT_GT(kept.list.GetCount(), 0) << where;
        // The page's bytes are kept, not its records: an entity of a kind
        // that decodes alone names where its record lies in them, and gives
        // the same read and given records as the one that coded them at
        // reading (the lone entity saved below decodes its record there after
        // every other entity of the page is gone); the others coded theirs.
        int fromStore = 0;
        const std::vector<CEntity*> codedItems = coded.Items();
        const std::vector<CEntity*> keptItemsRead = kept.Items();
        for (std::size_t i = 0; i < keptItemsRead.size(); ++i) {
            const CSourceRecord* source = keptItemsRead[i]->m_pSource.get();
            const CSourceRecord* yardstick = codedItems[i]->m_pSource.get();
            ASSERT_EQ(source == nullptr, yardstick == nullptr) << where << " entity " << i;
            if (!source)
                continue;
            const KvSourceBytes read = source->Read();
            ASSERT_FALSE(read.empty()) << where << " entity " << i;
            EXPECT_TRUE(read == yardstick->Read()) << where << " entity " << i;
            EXPECT_TRUE(source->Given(read) == yardstick->Given(yardstick->Read())) << where << " entity " << i;
            const BYTE type = read.size() > 1 ? read[1] : 0xFF;
            if (source->store) {
                ++fromStore;
                EXPECT_TRUE(CRecordReader::DecodesAlone(type)) << where << " entity " << i;
                EXPECT_GT(static_cast<const KvRecordSpan*>(source->first)->length, 0u) << where;
                kindsKeptAsBytes.insert(type);
            } else {
                EXPECT_NE(source->coded, nullptr) << where << " entity " << i;
            }
        }
        EXPECT_GT(fromStore, 0) << where;
        // The source records, and the records the entities gave, are kept by
        // the page's store: every entity read from the store holds a share of
        // that one store, so an entity that holds them holds the whole page.
        int givenInPage = 0;
        const std::shared_ptr<const CSourceRecord>* pageOwner = nullptr;
        for (const CEntity* e : kept.Items()) {
            const CSourceRecord* source = e->m_pSource.get();
            if (!source || !source->store)
                continue;
            if (!pageOwner)
                pageOwner = &e->m_pSource;
            EXPECT_FALSE(pageOwner->owner_before(e->m_pSource) || e->m_pSource.owner_before(*pageOwner)) << where;
            if (source->givenStore)
                ++givenInPage;
        }
        EXPECT_GT(givenInPage, 0) << where;
        // Pen moves, segments, circles, arcs, texts and symbols make what they
        // gave again from their record (a segment from the one before it too)
        // when a save asks: nothing of it is made at reading.
        int remade = 0;
        for (const CEntity* e : kept.Items()) {
            const CSourceRecord* source = e->m_pSource.get();
            if (!source || !source->store || !source->givenFirst)
                continue;
            const auto* first = static_cast<const KvRecordSpan*>(source->givenFirst);
            if (first == source->first || (e->m_nType == ENTITY_LINE && first + 1 == source->first))
                ++remade;
        }
        EXPECT_GT(remade, 0) << where;
        ExpectSameBytes(Saved(coded.list), Saved(kept.list), where + ", unedited");
        {
            // What the constructors take from the current settings does not
            // reach the records made again at the save.
            const CEntityCurrentState settings = CEntity::SaveCurrentState();
            CEntity::SetCurrentLayer(17);
            CEntity::SetCurrentLst(5);
            CEntity::SetCurrentTextFont(L"MS Mincho", 1);
            CEntity::SetCurrentTextSize(9.5);
            CEntity::SetCurrentTextAngle(45);
            CEntity::SetCurrentTextBold(TRUE);
            CEntity::SetCurrentTextPosiH(2);
            CEntity::SetCurrentTextPosiV(1);
            CEntity::SetCurrentScale(3);
            CEntity::SetCurrentSymAngle(90);
            const std::vector<BYTE> later = Saved(kept.list);
            CEntity::RestoreCurrentState(settings);
            ExpectSameBytes(Saved(coded.list), later, where + ", other current settings at the save");
        }
        // One entity that outlives the page and every other entity of it.
        std::size_t lonely = 0;
        const std::vector<CEntity*> keptItems = kept.Items();
        for (std::size_t i = 0; i < keptItems.size(); ++i)
            if (keptItems[i]->m_nType != ENTITY_LINE && keptItems[i]->m_pSource)
                lonely = i;
        Entities lone;
        Entities codedLone;
        lone.list.AddTail(keptItems[lonely]->Duplicate());
        codedLone.list.AddTail(coded.Items()[lonely]->Duplicate());

        // Copies keep the records after the page's list is gone (undo, the
        // clipboard); edits change the entities, never the kept records.
        Entities copies;
        std::map<const CEntity*, std::pair<CEntity*, POSITION>> copyOf;
        for (const CEntity* e : kept.Items()) {
            CEntity* copy = e->Duplicate();
            copyOf[e] = {copy, copies.list.AddTail(copy)};
            // A segment of the copies continues from the copy before it.
            if (e->m_nType == ENTITY_LINE) {
                auto* line = static_cast<CLine*>(copy);
                const auto start = copyOf.find(line->m_pStart);
                ASSERT_NE(start, copyOf.end()) << where;
                line->m_pStart = start->second.first;
                line->m_posStart = start->second.second;
            }
        }
        DeleteAll(kept.list);
        ExpectSameBytes(Saved(coded.list), Saved(copies.list), where + ", copies");
        Edit(coded.list);
        Edit(copies.list);
        ExpectSameBytes(Saved(coded.list), Saved(copies.list), where + ", edited");
        DeleteAll(copies.list);
        ExpectSameBytes(Saved(codedLone.list), Saved(lone.list), where + ", one entity left of the page");
    }
    // The pages hold every kind of record that may be kept as its bytes.
    for (const BYTE kind : {kRecPenMove, kRecLine, kRecCircle, kRecArc, kRecPolyline, kRecValuePair, kRecPoint,
                            kRecText, kRecCircularText, kRecSymbol})
        EXPECT_EQ(kindsKeptAsBytes.count(kind), 1u) << "record kind " << int(kind);
}
