/*
 * Creates, links, copies and releases records of many concrete types behind one entity pointer.
 * The type code ties this together: NewRecord stores it once it has chosen the concrete type, and
 * FreeRecord switches on it to find the same type again and the buffers that go with it. Both work
 * through a pair of helpers that remember whether the room came from the arena or the heap. The
 * list functions keep the head, the tail and the links both ways in step, in variables that belong
 * to the caller.
 */
#include "fileformats/kvfile/RecordList.h"

#include "fileformats/kvfile/RecordArena.h"

#include <algorithm>
#include <cstdlib>

namespace {

template <class T>
T* Make(CRecordArena* arena)
{
    if (!arena)
        return new T{};
    // The arena hands out bare bytes of the right size and alignment, so the record is constructed
    // in place. The mark set next tells Drop later that this address must not go to delete.
    T* record = ::new (arena->Take(sizeof(T), alignof(T))) T{};
    record->inArena.set = true;
    return record;
}

// The record's own room: its block, or nothing when the arena holds it
// (some records hold strings of their own, so it is still destroyed).
template <class T>
void Drop(T* record)
{
    // T has to be the concrete type that Make built: the destructor that runs and the size handed
    // to Forget both depend on it. This is why FreeRecord casts before it calls here.
    if (record->inArena.set) {
        record->~T();
        CRecordArena::Forget(record, sizeof(T));
        return;
    }
    delete record;
}

// Serves text records in a list as well as the texts owned by dimensions and raised marks. Null is
// accepted because such an owner may be released before its text was made.
void FreeTextRecord(TextRecord* text)
{
    if (!text)
        return;
    delete[] text->text;
    Drop(text);
}

}  // namespace

entity* NewRecord(WORD type, CRecordArena* arena)
{
    entity* record = nullptr;
    switch (type) {
    case kRecPenMove:
    case kRecLine: record = Make<LineRecord>(arena); break;
    case kRecCircle: record = Make<CircleRecord>(arena); break;
    case kRecArc: record = Make<ArcRecord>(arena); break;
    case kRecPolyline:
    case kRecPaint: record = Make<PolylineRecord>(arena); break;
    case kRecValuePair: record = Make<ValuePairRecord>(arena); break;
    case kRecText: {
        auto* text = Make<TextRecord>(arena);
        text->style = 10;
        record = text;
        break;
    }
    case kRecCircularText: record = Make<CircularTextRecord>(arena); break;
    case kRecDimension2: record = Make<dimension2>(arena); break;
    case kRecDimension: record = Make<DimensionRecord>(arena); break;
    case kRecSymbol: {
        auto* symbol = Make<SymbolRecord>(arena);
        for (double& corner : symbol->area)
            corner = -1.0;
        record = symbol;
        break;
    }
    case kRecPoint: record = Make<PointRecord>(arena); break;
    case kRecTable: record = Make<TableRecord>(arena); break;
    case kRecBlock: record = Make<BlockRecord>(arena); break;
    case kRecPointList: record = Make<PointListRecord>(arena); break;
    case kRecAttributeSheet: record = Make<AttributeSheetRecord>(arena); break;
    case kRecCodePair: record = Make<CodePairRecord>(arena); break;
    case kRecLabelledValue: record = Make<LabelledValueRecord>(arena); break;
    case kRecMemo: record = Make<MemoRecord>(arena); break;
    case kRecPlacedItemA: record = Make<PlacedItemARecord>(arena); break;
    case kRecPlacedItemB: record = Make<PlacedItemBRecord>(arena); break;
    case kRecGroup: record = Make<GroupRecord>(arena); break;
    case kRecRaisedMark: record = Make<RaisedMarkRecord>(arena); break;
    case kRecObjectFrame: record = Make<ObjectFrameRecord>(arena); break;
    case kRecRectangle: record = Make<RectangleRecord>(arena); break;
    case kRecByteBlock: record = Make<ByteBlockRecord>(arena); break;
    default: return nullptr;
    }
    // Stored last and in one place, so the code FreeRecord switches on matches the concrete type
    // chosen above.
    record->type = type;
    return record;
}

// Also releases records that were only partly filled: a new record starts zeroed, and delete[] or
// free on a null pointer does nothing. A new owning pointer in a record type needs its release
// added in the matching case, before Drop ends the record.
void FreeRecord(entity* record)
{
    if (!record)
        return;
    switch (record->type) {
    case kRecPenMove:
    case kRecLine: Drop(static_cast<LineRecord*>(record)); break;
    case kRecCircle: {
        auto* r = static_cast<CircleRecord*>(record);
        delete[] r->points;
        Drop(r);
        break;
    }
    case kRecArc: {
        auto* r = static_cast<ArcRecord*>(record);
        delete[] r->points;
        Drop(r);
        break;
    }
    case kRecPolyline:
    case kRecPaint: {
        auto* r = static_cast<PolylineRecord*>(record);
        delete[] r->points;
        Drop(r);
        break;
    }
    case kRecValuePair: Drop(static_cast<ValuePairRecord*>(record)); break;
    case kRecText: FreeTextRecord(static_cast<TextRecord*>(record)); break;
    case kRecCircularText: {
        auto* r = static_cast<CircularTextRecord*>(record);
        delete[] r->text;
        delete[] r->array;
        Drop(r);
        break;
    }
    case kRecDimension2: {
        auto* r = static_cast<dimension2*>(record);
        delete[] r->points;
        Drop(r);
        break;
    }
    case kRecDimension: {
        auto* r = static_cast<DimensionRecord*>(record);
        delete[] r->points;
        FreeTextRecord(r->text);
        // The definition kept by the first link of a chain is a record of its own, so it goes
        // through the same switch; null is fine for the other dimensions.
        FreeRecord(r->chainDefinition);
        Drop(r);
        break;
    }
    case kRecSymbol: {
        auto* r = static_cast<SymbolRecord*>(record);
        // The reader allocates the name with malloc, so it has to go back through free, unlike the
        // entries below.
        std::free(r->name);
        delete[] r->entries;
        Drop(r);
        break;
    }
    case kRecPoint: Drop(static_cast<PointRecord*>(record)); break;
    case kRecTable: {
        auto* r = static_cast<TableRecord*>(record);
        for (BYTE* list : r->signLists)
            delete[] list;
        Drop(r);
        break;
    }
    case kRecBlock: Drop(static_cast<BlockRecord*>(record)); break;
    case kRecPointList: {
        auto* r = static_cast<PointListRecord*>(record);
        delete[] r->points;
        Drop(r);
        break;
    }
    case kRecAttributeSheet: {
        auto* r = static_cast<AttributeSheetRecord*>(record);
        for (wchar_t* text : r->counted)
            delete[] text;
        Drop(r);
        break;
    }
    case kRecCodePair: Drop(static_cast<CodePairRecord*>(record)); break;
    case kRecLabelledValue: {
        auto* r = static_cast<LabelledValueRecord*>(record);
        delete[] r->text;
        Drop(r);
        break;
    }
    case kRecMemo: {
        auto* r = static_cast<MemoRecord*>(record);
        // The count alone is not trusted to mean there is an array; with no strokes the loop would
        // index a null pointer.
        if (r->strokes) {
            for (DWORD i = 0; i < r->strokeCount; ++i)
                delete[] r->strokes[i].values;
        }
        delete[] r->strokes;
        Drop(r);
        break;
    }
    case kRecPlacedItemA: {
        auto* r = static_cast<PlacedItemARecord*>(record);
        delete[] r->text;
        Drop(r);
        break;
    }
    case kRecPlacedItemB: {
        auto* r = static_cast<PlacedItemBRecord*>(record);
        delete[] r->text;
        Drop(r);
        break;
    }
    case kRecGroup: {
        auto* r = static_cast<GroupRecord*>(record);
        // Members may be groups themselves, so this recurses once for each level of nesting.
        FreeRecordList(r->memberHead);
        for (entity* flagged : r->flagRecords)
            FreeRecord(flagged);
        Drop(r);
        break;
    }
    case kRecRaisedMark: {
        auto* r = static_cast<RaisedMarkRecord*>(record);
        FreeTextRecord(r->text);
        Drop(r);
        break;
    }
    case kRecObjectFrame: Drop(static_cast<ObjectFrameRecord*>(record)); break;
    case kRecRectangle: Drop(static_cast<RectangleRecord*>(record)); break;
    case kRecByteBlock: {
        auto* r = static_cast<ByteBlockRecord*>(record);
        delete[] r->bytes;
        Drop(r);
        break;
    }
    default:
        // Only NewRecord makes records, so an unknown code means a damaged
        // node; leaking it beats releasing it as the wrong size.
        break;
    }
}

void FreeRecordList(entity* head)
{
    while (head && head != ListHeadMark()) {
        // The link has to be read before the record is released, since it lies inside it.
        entity* next = head->next;
        FreeRecord(head);
        head = next;
    }
}

void AppendToList(entity*& head, entity*& tail, DWORD& count, entity* record)
{
    // Emptiness is judged by the count, not by head. After UnlinkFromList the caller has to lower
    // the count itself: if the list became empty while the count stayed at 1, the next append
    // would write through a null tail.
    if (count == 0) {
        head = record;
        record->prev = ListHeadMark();
    } else {
        tail->next = record;
        record->prev = tail;
    }
    record->next = nullptr;
    record->mark = 0;
    ++count;
    tail = record;
}

void UnlinkFromList(entity*& head, entity*& tail, entity* record)
{
    // The head mark is no real address, so it is turned into null here before anything can follow
    // it. Taking A out of A, B, C makes B the head and gives B the mark as its previous pointer;
    // taking out C makes B the tail.
    entity* before = IsListHead(record) ? nullptr : record->prev;
    entity* after = record->next;
    if (before)
        before->next = after;
    else
        head = after;
    if (after)
        after->prev = before ? before : ListHeadMark();
    else
        tail = before;
    record->next = nullptr;
    record->prev = nullptr;
}

dimension2* CopyDefinition(const dimension2& definition)
{
    auto* copy = new dimension2(definition);
    copy->next = nullptr;
    copy->prev = nullptr;
    // The member-wise copy above shares the source's point array. The pointer is cleared before a
    // new array is made, or both records would release the same one. Each point is two doubles, so
    // 3 points copy 6 values.
    copy->points = nullptr;
    if (definition.pointCount > 0 && definition.points) {
        const std::size_t n = 2 * static_cast<std::size_t>(definition.pointCount);
        copy->points = new double[n];
        std::copy(definition.points, definition.points + n, copy->points);
    } else {
        // Keeps the count in agreement with the null pointer when the source has no usable points.
        copy->pointCount = 0;
    }
    return copy;
}
