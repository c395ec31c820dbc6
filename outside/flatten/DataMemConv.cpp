#include "outside/flatten/DataMemConv.h"

#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordReader.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/KeptRecord.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/GroupShell.h"
#include "outside/flatten/PageBlockMap.h"
#include "outside/flatten/RecordEntity.h"
#include "outside/flatten/RecordFields.h"
#include "outside/flatten/SourceRecord.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <utility>

using namespace flatten;

namespace {

// Half the length of the line pair an assist line becomes: longer than the
// file writer's limit (39990), so that the pair is stored as one long line.
constexpr double kAssistHalfLength = 20000.0;

template <class R>
R* New(WORD type)
{
    return static_cast<R*>(NewRecord(type));
}

// Frees a record that never reached the list.
struct RecordGuard {
    entity* record;
    ~RecordGuard() { FreeRecord(record); }
    entity* Release()
    {
        entity* r = record;
        record = nullptr;
        return r;
    }
};

// The start point of a line: the point of the entity it starts from.
bool StartPointOf(const CEntity* start, CDoublePoint& point)
{
    if (!start)
        return false;
    if (start->m_nType == ENTITY_MOVEPEN || start->m_nType == ENTITY_LINE) {
        point = start->GetFirstPoint();
        return true;
    }
    return false;
}

void PutOval(double*& points, short& count, double radius, double radius2, double angle)
{
    // An oval keeps its second radius and inclination in the memory-only
    // array of the record: one pair.
    if (radius2 > 0.0 && radius2 != radius) {
        points = new double[2]{radius2, angle};
        count = 1;
    }
}

}  // namespace

CDataMemConv::CDataMemConv() = default;

CDataMemConv::~CDataMemConv()
{
    FreeRecordList(m_pHead);
}

unsigned CDataMemConv::LayerToRecord(WORD layer)
{
    return layer <= 255 ? static_cast<unsigned>(layer) + 1 : 1;
}

WORD CDataMemConv::RecordToLayer(unsigned layer)
{
    return layer >= 1 && layer <= 256 ? static_cast<WORD>(layer - 1) : 0;
}

bool CDataMemConv::Append(entity* record)
{
    if (!record)
        return false;
    AppendToList(m_pHead, m_pTail, m_nCount, record);
    if (record->type == kRecPenMove || record->type == kRecLine) {
        m_pLastLine = static_cast<LineRecord*>(record);
    } else {
        m_pLastLine = nullptr;
        m_pLastLineEntity = nullptr;
    }
    return true;
}

bool CDataMemConv::AppendLine(const CEntity* source, const CDoublePoint& start, bool hasStart)
{
    const auto* line = static_cast<const CLine*>(source);
    // A segment continues the run when the record before it is the pen move
    // or segment it starts from; else a pen move opens a new run.
    const bool continues = m_pLastLine &&
                           (line->m_pStart ? line->m_pStart == m_pLastLineEntity
                                           : (!hasStart || (m_pLastLine->x == start.x && m_pLastLine->y == start.y)));
    if (!continues) {
        if (!hasStart)
            return true;  // nothing to draw from: left out
        auto* pen = New<LineRecord>(kRecPenMove);
        if (!pen)
            return false;
        PutHead(pen, *source, true);
        pen->x = start.x;
        pen->y = start.y;
        pen->lineEtc = static_cast<short>(line->m_nAux ? 1 : 0);
        Append(pen);
    }
    auto* r = New<LineRecord>(kRecLine);
    if (!r)
        return false;
    PutHead(r, *source, true);
    r->x = line->m_Point.x;
    r->y = line->m_Point.y;
    r->lineEtc = static_cast<short>(line->m_nAux ? 1 : 0);
    r->extra[0] = static_cast<short>(line->m_nDivide);
    Append(r);
    m_pLastLineEntity = source;
    return true;
}

bool CDataMemConv::AppendEntity(const CEntity* e, int flag)
{
    entity* before = m_pTail;
    if (!AppendEntityRecords(e, flag))
        return false;
    const CSourceRecord* source = e->m_pSource.get();
    if (!source || source->kind != e->m_nType || !m_pTail || m_pTail == before)
        return true;
    // A record the codec refuses leaves the entity as one that kept none.
    const KvSourceBytes read = source->Read();
    const KvSourceBytes given = read.empty() ? KvSourceBytes() : source->Given(read);
    if (given.empty())
        return true;
    // The entity's records come off the list and go back merged with the
    // record it was read from.
    std::vector<entity*> made;
    for (entity* r = before ? before->next : m_pHead; r; r = r->next)
        made.push_back(r);
    for (entity* r : made) {
        UnlinkFromList(m_pHead, m_pTail, r);
        --m_nCount;
    }
    const LineRecord* lastLine = m_pLastLine;
    flatten::MergeWithSource(read, given, made);
    bool ok = true;
    for (entity* r : made)
        ok = Append(r) && ok;
    // A segment that follows continues from the entity's own record.
    if (lastLine && m_pTail && (m_pTail->type == kRecPenMove || m_pTail->type == kRecLine))
        m_pLastLine = static_cast<LineRecord*>(m_pTail);
    return ok;
}

namespace {

// The records an entity keeps: count from record on; the first link of a
// chain keeps the definition the chain was read from, so that an unedited
// chain is saved as that definition again. Up to two stand in one, more
// in list.
std::span<const entity* const> SourceRecordsOf(const entity* record, int count, const entity* (&one)[2],
                                               std::vector<const entity*>& list)
{
    std::size_t n = 0;
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    for (const entity* r = record; r && r != ListHeadMark() && n < wanted; r = r->next) {
        if (n < 2)
            one[n] = r;
        else {
            if (list.empty())
                list.assign(one, one + 2);
            list.push_back(r);
        }
        ++n;
    }
    if (n == 1 && one[0]->type == kRecDimension) {
        if (const dimension2* definition = static_cast<const DimensionRecord*>(one[0])->chainDefinition)
            one[0] = definition;
    }
    return n > 2 ? std::span<const entity* const>(list) : std::span<const entity* const>(one, n);
}

KvSourceBytes EncodeSource(std::span<const entity* const> read, int family)
{
    KvSourceBytes bytes = flatten::EncodeRecords(read, static_cast<BYTE>(family));
    if (bytes.empty() && family != flatten::kSourceFirstFamily)
        bytes = flatten::EncodeRecords(read, flatten::kSourceFirstFamily);
    return bytes;
}

struct FreedSpanRecords {
    std::vector<entity*> records;
    FreedSpanRecords() = default;
    FreedSpanRecords(const FreedSpanRecords&) = delete;
    FreedSpanRecords& operator=(const FreedSpanRecords&) = delete;
    ~FreedSpanRecords()
    {
        for (entity* r : records)
            FreeRecord(r);
    }
};

// The record a span of the page's bytes holds, decoded alone (the caller
// frees it); null when the span lies outside the bytes or holds none.
entity* DecodeSpan(const std::vector<BYTE>& bytes, const KvRecordSpan& span)
{
    if (span.at > bytes.size() || span.length > bytes.size() - span.at)
        return nullptr;
    return flatten::DecodeRecordBytes(std::span<const BYTE>(bytes.data() + span.at, span.length));
}

// The records entities gave when they were made, owned from then on.
class CGivenRecordStore final : public CSourceRecordStore {
public:
    CGivenRecordStore() = default;
    explicit CGivenRecordStore(entity* head) : m_pHead(head) {}
    ~CGivenRecordStore() override { FreeRecordList(m_pHead); }
    CGivenRecordStore(const CGivenRecordStore&) = delete;
    CGivenRecordStore& operator=(const CGivenRecordStore&) = delete;

    KvSourceBytes Encode(const void* first, int count, int family) const override
    {
        std::vector<const entity*> list;
        for (auto* r = static_cast<const entity*>(first); r && static_cast<int>(list.size()) < count; r = r->next)
            list.push_back(r);
        return EncodeSource(list, family);
    }

    // Takes the records of one more entity behind those it holds; an entity
    // reads its own count of them from its first on.
    void Adopt(entity* head, entity* tail)
    {
        (m_pTail ? m_pTail->next : m_pHead) = head;
        m_pTail = tail;
    }

private:
    entity* m_pHead = nullptr;
    entity* m_pTail = nullptr;
};

// The records an entity gave when it was made, made again from the record
// it was read from when a save asks for them. Only for kinds whose records
// come from the record alone: every member they give is set from the record
// (none from the current settings the constructors take), and a segment's
// start is the point of the pen move or segment record before it. first is
// the span of the entity's record in the page's bytes (kOne), or that of
// the record a segment starts from, the segment's behind it (kAfterStart).
class CRemadeGivenStore final : public CSourceRecordStore {
public:
    static constexpr int kOne = 1;
    static constexpr int kAfterStart = 2;

    explicit CRemadeGivenStore(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}

    KvSourceBytes Encode(const void* first, int count, int family) const override
    {
        const auto* span = static_cast<const KvRecordSpan*>(first);
        if (count != kOne && count != kAfterStart)
            return {};
        FreedSpanRecords records;
        for (int i = 0; i < count; ++i) {
            entity* r = DecodeSpan(m_bytes, span[i]);
            if (!r)
                return {};
            records.records.push_back(r);
        }
        if (records.records.empty())
            return {};
        std::unique_ptr<CEntity> start;
        if (count == kAfterStart)
            start.reset(flatten::MakeEntityOfRecord(records.records.front()));
        const entity* record = records.records.back();
        std::unique_ptr<CEntity> made(flatten::MakeEntityOfRecord(record));
        if (!made)
            return {};
        if (made->m_nType == ENTITY_LINE)
            static_cast<CLine*>(made.get())->m_pStart = start.get();
        // Kept without a store, the entity codes what it was read from and
        // what it gives at once; the latter is the read record when alike.
        CDataMemConv::KeepSource(*made, record, 1, family, {});
        if (!made->m_pSource)
            return {};
        const CSourceRecord& source = *made->m_pSource;
        return source.coded->given.empty() ? source.coded->read : source.coded->given;
    }

    // Whether the records an entity of the kind gives can be made again
    // from its record.
    static bool Remakes(int kind)
    {
        switch (kind) {
        case ENTITY_MOVEPEN:
        case ENTITY_LINE:
        case ENTITY_CIRCLE:
        case ENTITY_ARC:
        case ENTITY_TEXT:
        case ENTITY_SYMBOL:
            return true;
        default:
            return false;
        }
    }

private:
    const std::vector<BYTE>& m_bytes;
};

// A page's bytes as read (#ZMN pages), with where each record of a kind
// that decodes alone lies in them, and the records its entities gave, in
// one store: freed with the last entity that keeps one of them. The
// records read are not kept: a read record is decoded from its bytes and
// coded again when a save asks, which gives what coding it at reading gave.
class CPageRecordStore final : public CSourceRecordStore {
public:
    CPageRecordStore(std::vector<BYTE>&& bytes, std::vector<KvRecordSpan>&& spans)
        : m_bytes(std::move(bytes)), m_spans(std::move(spans)), m_remade(m_bytes)
    {
    }
    ~CPageRecordStore() override { FreeSources(); }
    CPageRecordStore(const CPageRecordStore&) = delete;
    CPageRecordStore& operator=(const CPageRecordStore&) = delete;

    // count spans from first on (one of this store's).
    KvSourceBytes Encode(const void* first, int count, int family) const override
    {
        const auto* span = static_cast<const KvRecordSpan*>(first);
        if (count < 1 || count > 2)
            return {};
        FreedSpanRecords records;
        for (int i = 0; i < count; ++i) {
            entity* r = DecodeSpan(m_bytes, span[i]);
            if (!r)
                return {};
            records.records.push_back(r);
        }
        const entity* list[2] = {records.records[0], count > 1 ? records.records[1] : nullptr};
        return EncodeSource(std::span<const entity* const>(list, records.records.size()), family);
    }

    // The span of record and of the count - 1 records behind it in the
    // page's list (one or two), or null when the page keeps no bytes of
    // them. Asked in list order while the page's records live: the search
    // goes on from the last found, past the few records no entity keeps.
    const KvRecordSpan* SpanOf(const entity* record, int count) const
    {
        if (count < 1 || count > 2)
            return nullptr;
        const std::size_t end = std::min(m_spans.size(), m_nextSpan + kLookAhead);
        for (std::size_t i = m_nextSpan; i < end; ++i) {
            if (m_spans[i].record != record)
                continue;
            if (count == 2 && (i + 1 >= m_spans.size() || m_spans[i + 1].record != record->next))
                return nullptr;
            m_nextSpan = i + static_cast<std::size_t>(count);
            return &m_spans[i];
        }
        return nullptr;
    }

    // The given records of the page's entities. They are added while the
    // page is made into entities, on the reading thread, before any entity
    // leaves it; once read, neither list changes.
    CGivenRecordStore& Given() const { return m_given; }
    const CRemadeGivenStore& Remade() const { return m_remade; }

    // A source record for one of the page's entities, made in blocks the
    // store owns; the entity shares the store's ownership
    // (CDataMemConv::KeepSource), so the record lives as long as any
    // entity or copy that holds it. Made on the reading thread only, as
    // Given's records are.
    CSourceRecord& NewSource() const
    {
        if (!m_pSources || m_pSources->used == SourceBlock::kRecords)
            m_pSources = new SourceBlock(m_pSources);
        return *::new (m_pSources->records[m_pSources->used++].bytes) CSourceRecord;
    }

private:
    // Source records in blocks of the block pool, chained: a page's entities
    // take them one after another. A block stays short of the pool's largest
    // size, which the page's record arena takes (sharing it read slower).
    struct SourceBlock {
        static constexpr int kRecords =
            static_cast<int>((KvBlockPool::kLargestPooled - 64) / sizeof(CSourceRecord));
        explicit SourceBlock(SourceBlock* before) : next(before) {}
        ~SourceBlock()
        {
            for (int i = 0; i < used; ++i)
                std::launder(reinterpret_cast<CSourceRecord*>(records[i].bytes))->~CSourceRecord();
        }
        static void* operator new(std::size_t size) { return KvBlockPool::Take(size); }
        static void operator delete(void* block, std::size_t size) noexcept { KvBlockPool::Give(block, size); }

        SourceBlock* next;
        int used = 0;
        struct Room {
            alignas(CSourceRecord) unsigned char bytes[sizeof(CSourceRecord)];
        } records[kRecords];
    };
    static_assert(sizeof(SourceBlock) <= KvBlockPool::kLargestPooled);

    void FreeSources()
    {
        while (SourceBlock* block = m_pSources) {
            m_pSources = block->next;
            delete block;
        }
    }

    // Records skipped between two entities of the page: segments with
    // nothing to start from.
    static constexpr std::size_t kLookAhead = 16;

    const std::vector<BYTE> m_bytes;
    const std::vector<KvRecordSpan> m_spans;
    mutable std::size_t m_nextSpan = 0;
    mutable CGivenRecordStore m_given;
    CRemadeGivenStore m_remade;
    mutable SourceBlock* m_pSources = nullptr;
};

// A store pointer that does not own the store: for the source records the
// page's store holds itself (an owning one would keep the store alive
// forever).
std::shared_ptr<const CSourceRecordStore> Unowned(const CSourceRecordStore* store)
{
    return std::shared_ptr<const CSourceRecordStore>(std::shared_ptr<const CSourceRecordStore>(), store);
}

// The span a segment read with the page's store starts from: that of the
// pen move or segment before it, made just before it from the record in
// front of its own; null when that cannot be told.
const KvRecordSpan* StartSpanOf(const CEntity& made, const KvRecordSpan* span, const CSourceRecordStore* store)
{
    const CEntity* start = static_cast<const CLine&>(made).m_pStart;
    if (!start || (start->m_nType != ENTITY_MOVEPEN && start->m_nType != ENTITY_LINE) || !start->m_pSource)
        return nullptr;
    const CSourceRecord& source = *start->m_pSource;
    if (source.store.get() != store || source.count != 1 || source.kind != start->m_nType)
        return nullptr;
    const auto* before = static_cast<const KvRecordSpan*>(source.first);
    return before && before + 1 == span && before->record->next == span->record ? before : nullptr;
}

}  // namespace

std::shared_ptr<const CSourceRecordStore> CDataMemConv::KeepPageBytes(std::vector<BYTE>&& bytes,
                                                                    std::vector<KvRecordSpan>&& spans)
{
    try {
        return std::allocate_shared<CPageRecordStore>(KvPoolAllocator<CPageRecordStore>(), std::move(bytes),
                                                      std::move(spans));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CDataMemConv::KeepSource(CEntity& made, const entity* record, int count, int family,
                              const std::shared_ptr<const CSourceRecordStore>& store)
{
    // Every entity read comes here: the record lists live on the stack and in
    // a vector the thread keeps, not on the heap.
    const CPageRecordStore* page =
        store && typeid(*store) == typeid(CPageRecordStore) ? static_cast<const CPageRecordStore*>(store.get()) : nullptr;
    const KvRecordSpan* span = page ? page->SpanOf(record, count) : nullptr;
    if (page && !span) {
        // A record the page keeps no bytes of is coded now, with what the
        // entity gives.
        KeepSource(made, record, count, family, {});
        return;
    }
    // An entity of a page's store keeps its source in the store, which it
    // owns a share of instead of a block and two counted references of its
    // own.
    std::shared_ptr<CSourceRecord> source =
        page ? std::shared_ptr<CSourceRecord>(store, &page->NewSource()) : MakeSourceRecord();
    source->kind = made.m_nType;
    if (store) {
        // Coded when a save asks (CSourceRecord::Read); the codec is the
        // same then as now, and the kept records do not change.
        source->store = page ? Unowned(page) : store;
        source->first = page ? static_cast<const void*>(span) : record;
        source->count = count;
        source->family = family;
    } else {
        std::vector<const entity*> readList;
        const entity* readOne[2] = {};
        source->coded->read = EncodeSource(SourceRecordsOf(record, count, readOne, readList), family);
        if (source->coded->read.empty())
            return;
    }
    made.m_pSource.reset();
    if (page && count == 1 && CRemadeGivenStore::Remakes(made.m_nType)) {
        // The given records are made again from the kept record when a save
        // asks, instead of now for every entity read.
        const KvRecordSpan* first = span;
        int remade = CRemadeGivenStore::kOne;
        if (made.m_nType == ENTITY_LINE) {
            first = StartSpanOf(made, span, store.get());
            remade = CRemadeGivenStore::kAfterStart;
        }
        if (first) {
            source->givenStore = Unowned(&page->Remade());
            source->givenFirst = first;
            source->givenCount = remade;
            made.m_pSource = std::move(source);
            return;
        }
    }
    CDataMemConv conv;
    if (!conv.AppendEntityRecords(&made, 0) || !conv.m_pHead)
        return;
    if (store) {
        // The given records are kept as they are and coded when a save
        // asks, like the read one.
        int n = 0;
        entity* last = nullptr;
        for (entity* r = conv.m_pHead; r; r = r->next) {
            ++n;
            last = r;
        }
        try {
            if (page) {
                // The page's own store keeps them: no store of its own per
                // entity, and they go with the page's records.
                CGivenRecordStore& given = page->Given();
                given.Adopt(conv.m_pHead, last);
                source->givenStore = Unowned(&given);
            } else {
                source->givenStore =
                    std::allocate_shared<CGivenRecordStore>(KvPoolAllocator<CGivenRecordStore>(), conv.m_pHead);
            }
            source->givenFirst = conv.m_pHead;
            source->givenCount = n;
            conv.m_pHead = conv.m_pTail = nullptr;
            conv.m_nCount = 0;
            made.m_pSource = std::move(source);
            return;
        } catch (const std::bad_alloc&) {
            // coded now instead
        }
    }
    thread_local std::vector<const entity*> given;
    given.clear();
    for (const entity* r = conv.m_pHead; r; r = r->next)
        given.push_back(r);
    thread_local std::vector<BYTE> bytes;
    if (!flatten::EncodeRecordsInto(given, static_cast<BYTE>(family), bytes) &&
        !flatten::EncodeRecordsInto(given, flatten::kSourceFirstFamily, bytes))
        return;
    // Most entities give back the very bytes they were read from: those are
    // kept once (CSourceRecord::Given). A read record not coded yet cannot
    // be compared, so the given one is kept whole.
    if (!source->coded) {
        // A record of the page's store has no room for bytes; this one owns
        // a share of the store instead.
        std::shared_ptr<CSourceRecord> coded = MakeSourceRecord();
        coded->kind = source->kind;
        coded->store = store;
        coded->first = source->first;
        coded->count = source->count;
        coded->family = source->family;
        source = std::move(coded);
    }
    KvSourceBytes& read = source->coded->read;
    if (store || !std::equal(bytes.begin(), bytes.end(), read.begin(), read.end()))
        source->coded->given.assign(bytes.begin(), bytes.end());
    made.m_pSource = std::move(source);
}

bool CDataMemConv::AppendEntityRecords(const CEntity* e, int flag)
{
    switch (e->m_nType) {
    case ENTITY_MOVEPEN:
        return AppendMovePen(e);
    case ENTITY_LINE:
        return AppendLineEntity(e);
    case ENTITY_CIRCLE:
        return AppendCircle(e);
    case ENTITY_ARC:
        return AppendArc(e);
    case ENTITY_PLLINE:
        return AppendPolyline(e);
    case ENTITY_IPOINT:
        return AppendIPoint(e);
    case ENTITY_PAINT:
        return AppendPaint(e);
    case ENTITY_TEXT:
        return AppendText(e);
    case ENTITY_CIRCUMSTR:
        return AppendCircumText(e);
    case ENTITY_MEASUREMENT:
        return AppendMeasurement(e);
    case ENTITY_ASSISTLINE:
        return AppendAssistLine(e);
    case ENTITY_SYMBOL:
        return AppendSymbol(e);
    case ENTITY_CONTPOINT:
        return AppendContPoint(e);
    case ENTITY_MARKING:
        return AppendMarking(e);
    case ENTITY_ELECLINE:
        return AppendElecLine(e);
    case ENTITY_OR:
        return AppendOR(e);
    case ENTITY_TACHIAGE:
        return AppendTachiage(e);
    case ENTITY_OLEOBJECT:
        return AppendOleObject(e);
    case ENTITY_KEPTRECORD:
        return AppendKeptRecord(e);
    case ENTITY_SPLINE:
    case ENTITY_ARROW:
    case ENTITY_FLOW:
        return AppendDecomposed(e, flag);
    default:
        // Option areas and the kinds without members have no record.
        return true;
    }
}

bool CDataMemConv::AppendMovePen(const CEntity* e)
{
    const auto* pen = static_cast<const CMovePen*>(e);
    auto* r = New<LineRecord>(kRecPenMove);
    if (!r)
        return false;
    PutHead(r, *e, true);
    r->x = pen->m_Point.x;
    r->y = pen->m_Point.y;
    r->lineEtc = static_cast<short>(pen->m_nAux ? 1 : 0);
    r->extra[0] = static_cast<short>(pen->m_nDivide);
    Append(r);
    m_pLastLineEntity = e;
    return true;
}

bool CDataMemConv::AppendLineEntity(const CEntity* e)
{
    const auto* line = static_cast<const CLine*>(e);
    CDoublePoint start;
    bool hasStart = StartPointOf(line->m_pStart, start);
    if (!hasStart && m_pLastLine) {
        start = CDoublePoint(m_pLastLine->x, m_pLastLine->y);
        hasStart = true;
    }
    return AppendLine(e, start, hasStart);
}

bool CDataMemConv::AppendCircle(const CEntity* e)
{
    const auto* c = static_cast<const CCircle*>(e);
    RecordGuard g{NewRecord(kRecCircle)};
    auto* r = static_cast<CircleRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, true);
    r->x = c->m_ptCenter.x;
    r->y = c->m_ptCenter.y;
    r->radius = c->m_dRadius;
    r->extra[0] = static_cast<short>(c->m_bConnectDot ? 1 : 0);
    r->extra[1] = static_cast<short>(c->m_bPaint ? 1 : 0);
    r->extra[2] = static_cast<short>(c->m_nPaintStyle & 0xFF);
    r->extra[3] = static_cast<short>(c->m_nAux ? 1 : 0);
    PutOval(r->points, r->pointCount, c->m_dRadius, c->m_dRadius2, c->m_dAngle);
    return Append(g.Release());
}

bool CDataMemConv::AppendArc(const CEntity* e)
{
    const auto* a = static_cast<const CArc*>(e);
    RecordGuard g{NewRecord(kRecArc)};
    auto* r = static_cast<ArcRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, true);
    r->x = a->m_ptCenter.x;
    r->y = a->m_ptCenter.y;
    r->radius = a->m_dRadius;
    r->startAngle = a->m_dStartAngle;
    r->sweepAngle = a->m_dSweepAngle;
    r->extra[3] = static_cast<short>(a->m_nAux ? 1 : 0);
    PutOval(r->points, r->pointCount, a->m_dRadius, a->m_dRadius2, a->m_dAngle);
    return Append(g.Release());
}

bool CDataMemConv::AppendPolyline(const CEntity* e)
{
    const auto* p = static_cast<const CPlLine*>(e);
    RecordGuard g{NewRecord(kRecPolyline)};
    auto* r = static_cast<PolylineRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, true);
    r->x = p->m_ptStart.x;
    r->y = p->m_ptStart.y;
    const int n = std::min<int>(p->m_nCount, 0x7FFF);
    r->points = NewPointArray(p->m_pPoints, n);
    r->pointCount = static_cast<short>(r->points ? n : 0);
    r->extra[0] = static_cast<short>(p->m_nState & 0x7F);
    return Append(g.Release());
}

bool CDataMemConv::AppendIPoint(const CEntity* e)
{
    const auto* p = static_cast<const CIPoint*>(e);
    auto* r = New<ValuePairRecord>(kRecValuePair);
    if (!r)
        return false;
    PutHead(r, *e, false);
    r->values[0] = p->m_Point.x;
    r->values[1] = p->m_Point.y;
    r->extra[0] = static_cast<short>(p->m_nFlag & 0x7F);
    return Append(r);
}

bool CDataMemConv::AppendPaint(const CEntity* e)
{
    const auto* p = static_cast<const CPaint*>(e);
    if (p->m_nCount == 0 || !p->m_pPoints)
        return true;  // a paint needs a point
    RecordGuard g{NewRecord(kRecPaint)};
    auto* r = static_cast<PolylineRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, true);
    r->x = p->m_pPoints[0].x;
    r->y = p->m_pPoints[0].y;
    const int n = std::min<int>(p->m_nCount, 0x7FFF);
    r->points = NewPointArray(p->m_pPoints, n);
    r->pointCount = static_cast<short>(n);
    r->extra[0] = static_cast<short>(p->m_bOpaque ? 1 : 0);
    r->extra[1] = static_cast<short>(p->m_bOutline ? 1 : 0);
    r->extra[2] = static_cast<short>(p->m_nHatch & 0x7F);
    return Append(g.Release());
}

bool CDataMemConv::AppendText(const CEntity* e)
{
    RecordGuard g{NewRecord(kRecText)};
    auto* r = static_cast<TextRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, false);
    PutText(*r, *static_cast<const CText*>(e));
    return Append(g.Release());
}

bool CDataMemConv::AppendCircumText(const CEntity* e)
{
    const auto* c = static_cast<const CCircumStr*>(e);
    RecordGuard g{NewRecord(kRecCircularText)};
    auto* r = static_cast<CircularTextRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, false);
    r->x = c->m_ptCenter.x;
    r->y = c->m_ptCenter.y;
    r->height = RoundShort(c->m_dHeight, 1, 1200);
    r->textSlant = RoundInt(c->m_dSlant);
    r->textWidthRatio = c->m_dWratio;
    r->textPitchRatio = c->m_dIntervalRatio;
    r->text = NewCountedText(c->m_Text, r->textLength);
    r->values[0] = c->m_dRadius;
    r->values[1] = c->m_dStartAngle;
    r->values[2] = c->m_dSweepAngle;
    r->values[3] = c->m_dLfInterval;
    r->extra[1] = static_cast<short>(c->m_bBold ? 1 : 0);
    r->extra[2] = static_cast<short>(c->m_bInner ? 1 : 0);
    return Append(g.Release());
}

bool CDataMemConv::AppendMeasurement(const CEntity* e)
{
    const auto* m = static_cast<const CMeasurement*>(e);
    RecordGuard g{NewRecord(kRecDimension)};
    auto* r = static_cast<DimensionRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, true);
    r->kind = static_cast<BYTE>(m->m_nKind);
    r->kind2 = static_cast<BYTE>(m->m_nMark);
    r->keepZeroFraction = static_cast<BYTE>(m->m_bDecimalCut ? 1 : 0);
    r->textPos[0] = m->m_ptPos.x;
    r->textPos[1] = m->m_ptPos.y;
    r->pickPoint[0] = m->m_ptMid.x;
    r->pickPoint[1] = m->m_ptMid.y;
    r->placeMode = static_cast<short>(m->m_bFree ? 1 : 0);
    r->extGap = m->m_dDist;
    r->lineOffset = m->m_dHeight;
    r->extOver = m->m_dAmount;
    r->minInside = m->m_dChgVal;
    r->textHeight = RoundShort(m->m_Text.m_dHeight, 0, 1200);
    r->decimals = static_cast<short>(m->m_nKeta);
    r->arrowLength = m->m_dArrow;
    PutFixedText(r->textA, 10, m->m_strUpper);
    PutFixedText(r->textB, 10, m->m_strLower);
    r->flagA2 = static_cast<BYTE>(m->m_bNoCenterMark ? 1 : 0);
    r->offsetByPick = static_cast<BYTE>(m->m_nRadiusMode & 0xFF);
    r->isometric = static_cast<BYTE>(m->m_bIsometric & 0xFF);
    r->isoFlip = static_cast<BYTE>(m->m_nIsoDirection & 0xFF);
    r->refPoint[0] = m->m_ptCenter.x;
    r->refPoint[1] = m->m_ptCenter.y;
    r->arcRadius = m->m_dRadius;
    r->arcStart = m->m_dStartAngle;
    r->arcSweep = m->m_dSweepAngle;
    r->textSlant = RoundShort(m->m_Text.m_dSlant, -32768, 32767);
    r->textWidthRatio = m->m_Text.m_dWratio;
    r->textPitchRatio = m->m_Text.m_dPitch;
    r->scale = m->m_dScale;
    const int n = std::min<int>(m->m_nPointCount, 0x7FFF);
    r->points = NewPointArray(m->m_pPoints, n);
    r->pointCount = static_cast<short>(r->points ? n : 0);
    r->textGap = m->m_dMimi;
    r->endFlag1 = static_cast<signed char>(m->m_bOuterArrow1);
    r->endFlag2 = static_cast<signed char>(m->m_bOuterArrow2);
    r->fromDefinition = static_cast<BYTE>(m->m_bFromDefinition ? 1 : 0);
    r->chainIndex = static_cast<short>(m->m_nChainIndex);
    r->chainLength = static_cast<short>(m->m_nChainLength);
    r->text = New<TextRecord>(kRecText);
    if (!r->text)
        return false;
    PutHead(r->text, *e, false);
    PutText(*r->text, m->m_Text);
    return Append(g.Release());
}

bool CDataMemConv::AppendAssistLine(const CEntity* e)
{
    // Stored as the long construction line the file writer turns into
    // its point-and-direction record.
    const auto* a = static_cast<const CAssistLine*>(e);
    const double dx = std::cos(a->m_dAngle) * kAssistHalfLength;
    const double dy = std::sin(a->m_dAngle) * kAssistHalfLength;
    auto* pen = New<LineRecord>(kRecPenMove);
    if (!pen)
        return false;
    PutHead(pen, *e, true);
    pen->x = a->m_Point.x - dx;
    pen->y = a->m_Point.y - dy;
    pen->lineEtc = 1;
    Append(pen);
    auto* seg = New<LineRecord>(kRecLine);
    if (!seg)
        return false;
    PutHead(seg, *e, true);
    seg->x = a->m_Point.x + dx;
    seg->y = a->m_Point.y + dy;
    seg->lineEtc = 1;
    Append(seg);
    // A following line must not continue this pair.
    m_pLastLine = nullptr;
    m_pLastLineEntity = nullptr;
    return true;
}

bool CDataMemConv::AppendSymbol(const CEntity* e)
{
    const auto* s = static_cast<const CSymbol*>(e);
    RecordGuard g{NewRecord(kRecSymbol)};
    auto* r = static_cast<SymbolRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, true);
    r->x = s->m_ptOrigin.x;
    r->y = s->m_ptOrigin.y;
    r->symbolValue = static_cast<short>(s->m_nSymNo);
    r->symbolValue2 = static_cast<int>(s->m_nValue);
    r->symbolValue3 = s->m_dAngle;
    r->extra[3] = RoundShort(s->m_dScale * 1000.0, -32768, 32767);
    const std::string name = WideToCp932(std::wstring_view(s->m_strLibName.GetString(),
                                                           static_cast<std::size_t>(s->m_strLibName.GetLength())));
    if (!name.empty()) {
        r->name = static_cast<char*>(std::malloc(name.size() + 1));
        if (!r->name)
            return false;
        std::memcpy(r->name, name.c_str(), name.size() + 1);
        r->nameLength = static_cast<int>(name.size());
    }
    return Append(g.Release());
}

bool CDataMemConv::AppendContPoint(const CEntity* e)
{
    auto* r = New<PointRecord>(kRecPoint);
    if (!r)
        return false;
    PutHead(r, *e, false);
    r->x = static_cast<const CContPoint*>(e)->m_Point.x;
    r->y = static_cast<const CContPoint*>(e)->m_Point.y;
    return Append(r);
}

bool CDataMemConv::AppendMarking(const CEntity* e)
{
    const auto* m = static_cast<const CMarking*>(e);
    RecordGuard g{NewRecord(kRecMemo)};
    auto* r = static_cast<MemoRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, false);
    r->values[0] = m->m_ptTopLeft.x;
    r->values[1] = m->m_ptTopLeft.y;
    r->values[2] = m->m_ptBottomRight.x;
    r->values[3] = m->m_ptBottomRight.y;
    std::wmemcpy(r->text, m->m_szText, CMarking::TEXT_LENGTH + 1);
    r->text[CMarking::TEXT_LENGTH] = L'\0';
    const std::size_t k = std::min<std::size_t>(m->m_Strokes.size(), 1280);
    if (k > 0) {
        r->strokes = new MemoStroke[k]{};
        r->strokeCount = static_cast<DWORD>(k);
        for (std::size_t i = 0; i < k; ++i) {
            const auto& src = m->m_Strokes[i];
            MemoStroke& dst = r->strokes[i];
            dst.value1 = src.value1;
            dst.value2 = src.value2;
            if (!src.points.empty()) {
                dst.values = new std::int32_t[src.points.size() * 2];
                dst.pointCount = static_cast<DWORD>(src.points.size());
                for (std::size_t j = 0; j < src.points.size(); ++j) {
                    dst.values[2 * j] = src.points[j].x;
                    dst.values[2 * j + 1] = src.points[j].y;
                }
            }
        }
    }
    return Append(g.Release());
}

bool CDataMemConv::AppendElecLine(const CEntity* e)
{
    const auto* l = static_cast<const CElecLine*>(e);
    RecordGuard g{NewRecord(kRecPlacedItemA)};
    auto* r = static_cast<PlacedItemARecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, true);
    r->values[0] = l->m_ptStart.x;
    r->values[1] = l->m_ptStart.y;
    r->values[2] = l->m_ptEnd.x;
    r->values[3] = l->m_ptEnd.y;
    r->bytes[0] = static_cast<BYTE>(l->m_nPhaseStart);
    r->bytes[1] = static_cast<BYTE>(l->m_nPhaseEnd);
    r->bytes[2] = static_cast<BYTE>(l->m_nShapeStart);
    r->bytes[3] = r->bytes[2];
    r->bytes2[0] = static_cast<BYTE>(l->m_nShapeEnd);
    r->bytes2[1] = static_cast<BYTE>(l->m_nLineKind);
    r->extra[2] = static_cast<short>(l->m_nMarkSize);
    r->value5 = l->m_nPatternEnd;
    r->bytes3[0] = static_cast<BYTE>(l->m_bHorizontal);
    r->bytes3[1] = static_cast<BYTE>(l->m_bReverse);
    r->bytes3[2] = static_cast<BYTE>(l->m_bConnectStart);
    r->bytes3[3] = static_cast<BYTE>(l->m_bConnectEnd);
    r->bytes3[4] = static_cast<BYTE>(l->m_nStateStart);
    r->bytes3[5] = static_cast<BYTE>(l->m_nStateEnd);
    r->short1 = static_cast<short>(l->m_nPitchX);
    r->values2[0] = l->m_nCrossStateStart;
    r->values2[1] = l->m_nCrossStateEnd;
    r->short2 = static_cast<short>(l->m_nPitchY);
    r->number = l->m_nPatternStart;
    r->byte1 = static_cast<BYTE>(l->m_nPatternGroup);
    r->short3 = static_cast<short>(l->m_nPitchT);
    return Append(g.Release());
}

bool CDataMemConv::AppendOR(const CEntity* e)
{
    const auto* o = static_cast<const COR*>(e);
    RecordGuard g{NewRecord(kRecPlacedItemB)};
    auto* r = static_cast<PlacedItemBRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, true);
    for (int i = 0; i < 4; ++i) {
        r->values[2 * i] = o->m_Points[i].x;
        r->values[2 * i + 1] = o->m_Points[i].y;
    }
    r->bytes[0] = static_cast<BYTE>(o->m_nCount);
    r->bytes[1] = static_cast<BYTE>(o->m_nDir);
    r->bytes[2] = static_cast<BYTE>(o->m_nPhase);
    r->bytes[3] = static_cast<BYTE>(o->m_nShapeStart);
    r->bytes[4] = static_cast<BYTE>(o->m_nShapeEnd);
    r->extra[2] = static_cast<short>(o->m_nMarkSize);
    r->values2[0] = o->m_nCrossStateStart;
    r->values2[1] = o->m_nCrossStateEnd;
    r->bytes3[0] = static_cast<BYTE>(o->m_bConnectStart);
    r->bytes3[1] = static_cast<BYTE>(o->m_bConnectEnd);
    r->bytes3[2] = static_cast<BYTE>(o->m_nEndCount);
    r->bytes3[3] = static_cast<BYTE>(o->m_nPatternGroup);
    r->bytes3[4] = static_cast<BYTE>(o->m_nPickSegment);
    r->bytes3[5] = static_cast<BYTE>(o->m_nPickSide);
    r->short1 = static_cast<short>(o->m_nPitchX);
    r->values3[0] = o->m_nPattern[0];
    r->values3[1] = o->m_nPattern[1];
    r->short2 = static_cast<short>(o->m_nPitchY);
    r->number = o->m_nPattern[2];
    r->short3 = static_cast<short>(o->m_nPitchT);
    // The end point's pattern has no field of its own: it rides in the
    // counted text as digits.
    if (o->m_nPattern[3] != 0) {
        CString digits;
        digits.Format(L"%lu", static_cast<unsigned long>(o->m_nPattern[3]));
        int length = 0;
        r->text = NewCountedText(digits, length);
        r->textLength = static_cast<short>(length);
    }
    return Append(g.Release());
}

bool CDataMemConv::AppendTachiage(const CEntity* e)
{
    const auto* t = static_cast<const CTachiage*>(e);
    RecordGuard g{NewRecord(kRecRaisedMark)};
    auto* r = static_cast<RaisedMarkRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, true);
    r->values[0] = t->m_rcBox.x1;
    r->values[1] = t->m_rcBox.y1;
    r->values[2] = t->m_rcBox.x2;
    r->values[3] = t->m_rcBox.y2;
    r->byte1 = static_cast<BYTE>(t->m_nMarkKind);
    r->text = New<TextRecord>(kRecText);
    if (!r->text)
        return false;
    PutHead(r->text, *e, false);
    r->text->x = t->m_ptLabel.x;
    r->text->y = t->m_ptLabel.y;
    r->text->text = NewCountedText(t->m_strLabel, r->text->textLength);
    r->text->textMode = static_cast<short>(t->m_nLabelPosH & 0x7F);
    r->text->extra[3] = static_cast<short>(t->m_nLabelPosV & 15);
    r->text->textTagValue = static_cast<int>(t->m_nValue2);
    return Append(g.Release());
}

bool CDataMemConv::AppendOleObject(const CEntity* e)
{
    const auto* o = static_cast<const COleObject*>(e);
    RecordGuard g{NewRecord(kRecByteBlock)};
    auto* r = static_cast<ByteBlockRecord*>(g.record);
    if (!r)
        return false;
    PutHead(r, *e, false);
    if (o->m_nSize > 0 && o->m_pData) {
        r->bytes = new BYTE[o->m_nSize];
        std::memcpy(r->bytes, o->m_pData, o->m_nSize);
        r->byteCount = o->m_nSize;
    }
    return Append(g.Release());
}

bool CDataMemConv::AppendKeptRecord(const CEntity* e)
{
    // Decoded afresh from the bytes it was read as; the reader's checks
    // hold for bytes that lay in memory as for bytes from a file.
    const auto* kept = static_cast<const CKeptRecord*>(e);
    // A group's shell is written with its members (DataStructConvert);
    // one left without a group number has no members to hold.
    if (kept->m_Bytes.empty() || IsGroupShell(*kept))
        return true;
    CPageStream stream;
    stream.OpenBytes(kept->m_Bytes.data(), kept->m_Bytes.size());
    CRecordReader reader(stream, 0);
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD n = 0;
    if (!reader.ReadRecords(1, head, tail, n) || !head) {
        FreeRecordList(head);
        return false;
    }
    for (entity* r = head; r;) {
        entity* next = r->next;
        r->next = nullptr;
        r->prev = nullptr;
        Append(r);
        r = next;
    }
    return true;
}

bool CDataMemConv::AppendDecomposed(const CEntity* e, int flag)
{
    if (flag != 1)
        return true;
    CObList parts;
    Decompose(e, parts);
    bool ok = true;
    // The segments point at the parts before them: convert all first,
    // then release them.
    POSITION pos = parts.GetHeadPosition();
    while (ok && pos)
        ok = AppendEntity(static_cast<CEntity*>(parts.GetNext(pos)), flag);
    pos = parts.GetHeadPosition();
    while (pos)
        delete static_cast<CEntity*>(parts.GetNext(pos));
    // The parts are gone: nothing may continue their runs.
    m_pLastLine = nullptr;
    m_pLastLineEntity = nullptr;
    return ok;
}
bool CDataMemConv::AppendGroup(const CKeptRecord* shell, const std::vector<const CEntity*>& members, int flag)
{
    std::vector<short> codes;
    RecordGuard g{DecodeGroupShell(shell->m_Bytes, codes)};
    auto* group = static_cast<GroupRecord*>(g.record);
    if (!group)
        return false;
    // The members go into a list of their own: the page's list and run
    // state are set aside and come back however this ends.
    struct SetAside {
        CDataMemConv& conv;
        entity* head;
        entity* tail;
        DWORD count;
        LineRecord* lastLine;
        const CEntity* lastLineEntity;
        explicit SetAside(CDataMemConv& c)
            : conv(c), head(c.m_pHead), tail(c.m_pTail), count(c.m_nCount), lastLine(c.m_pLastLine),
              lastLineEntity(c.m_pLastLineEntity)
        {
            c.m_pHead = c.m_pTail = nullptr;
            c.m_nCount = 0;
            c.m_pLastLine = nullptr;
            c.m_pLastLineEntity = nullptr;
        }
        ~SetAside()
        {
            FreeRecordList(conv.m_pHead);
            conv.m_pHead = head;
            conv.m_pTail = tail;
            conv.m_nCount = count;
            conv.m_pLastLine = lastLine;
            conv.m_pLastLineEntity = lastLineEntity;
        }
    };
    {
        SetAside aside(*this);
        for (const CEntity* m : members)
            if (!AppendEntity(m, flag))
                return false;
        group->memberHead = m_pHead;
        group->memberTail = m_pTail;
        group->memberCount = m_nCount;
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }
    if (group->memberCount == 0)
        return true;  // every member deleted: no group left
    // An unchanged group keeps the codes its members were read with.
    if (codes.size() == group->memberCount) {
        std::size_t i = 0;
        for (entity* m = group->memberHead; m; m = m->next)
            m->attr = codes[i++];
    }
    return Append(g.Release());
}

entity* CDataMemConv::DataStructConvert(CObList* list, CPageInfo* page, DataInfo* info, DataApl* apl, UINT& count,
                                        int pageNo, const wchar_t* text, int flag)
{
    count = 0;
    FreeRecordList(m_pHead);
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    m_pLastLine = nullptr;
    m_pLastLineEntity = nullptr;
    bool ok = true;
    // The records entities were read from are coded with settings read once
    // for the page.
    const flatten::CSourceCodingScope coding;
    try {
        if (list) {
            // Groups read from records: a shell owns the entities of its
            // number that follow it, up to the next shell of that number (a
            // copied group keeps its number), and those before the first
            // shell of the number; they are written inside its record and
            // not again at their own places.
            auto shellOf = [](const CEntity* e) -> const CKeptRecord* {
                if (!e || e->m_nGroupNo == 0 || e->m_nType != ENTITY_KEPTRECORD)
                    return nullptr;
                const auto* kept = static_cast<const CKeptRecord*>(e);
                return IsGroupShell(*kept) ? kept : nullptr;
            };
            std::unordered_map<DWORD, const CKeptRecord*> firstShell;
            for (POSITION pos = list->GetHeadPosition(); pos;)
                if (const CKeptRecord* shell = shellOf(dynamic_cast<const CEntity*>(list->GetNext(pos))))
                    firstShell.emplace(shell->m_nGroupNo, shell);
            std::unordered_map<const CKeptRecord*, std::vector<const CEntity*>> members;
            if (!firstShell.empty()) {
                std::unordered_map<DWORD, const CKeptRecord*> current;
                for (POSITION pos = list->GetHeadPosition(); pos;) {
                    const auto* e = dynamic_cast<const CEntity*>(list->GetNext(pos));
                    if (const CKeptRecord* shell = shellOf(e)) {
                        current[shell->m_nGroupNo] = shell;
                        members[shell];
                    } else if (e && e->m_nGroupNo != 0 && firstShell.count(e->m_nGroupNo)) {
                        const auto owner = current.find(e->m_nGroupNo);
                        members[owner != current.end() ? owner->second : firstShell[e->m_nGroupNo]].push_back(e);
                    }
                }
            }
            POSITION pos = list->GetHeadPosition();
            while (ok && pos) {
                const auto* e = dynamic_cast<const CEntity*>(list->GetNext(pos));
                if (!e)
                    continue;
                if (const CKeptRecord* shell = shellOf(e))
                    ok = AppendGroup(shell, members[shell], flag);
                else if (e->m_nGroupNo == 0 || !firstShell.count(e->m_nGroupNo))
                    ok = AppendEntity(e, flag);
                // else: a member, written with its group.
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        FreeRecordList(m_pHead);
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
        return nullptr;
    }
    if (page && info && apl) {
        CPageBlockMap::ToBlocks(*page, *info, *apl);
        info->recordCount = m_nCount;
        // A block read from a file keeps its own number there.
        if (info->pageNumbers[0] == 0)
            info->pageNumbers[0] = pageNo;
        if (text && *text)
            PutFixedText(info->pageText1, 41, CString(text));
    }
    // The records now belong to the caller.
    entity* head = m_pHead;
    count = m_nCount;
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    m_pLastLine = nullptr;
    m_pLastLineEntity = nullptr;
    return head;
}

void CDataMemConv::FreeStructMemory(entity* records, UINT /*count*/)
{
    // The whole chain goes, whatever count says: a count that fell out of
    // step must not leak the rest.
    FreeRecordList(records);
}
