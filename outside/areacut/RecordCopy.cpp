/*
 * Makes deep copies of single records, so that a copy shares no arrays, texts or nested records
 * with its source and can be freed by itself. AreacutCopyRecord chooses by record type, takes a
 * shallow copy of the body, clears the pointers it owns and then duplicates what they referred to.
 * A RecordOwner holds the unfinished copy throughout, so an allocation that throws releases it.
 * Group members go through the same function again, and texts inside other records go through
 * CopyTextRecord.
 */
#include "outside/areacut/RecordCopy.h"

#include "fileformats/kvfile/RecordList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Frees the record when the scope ends, unless Release has handed it on. This is what cleans up
// when an allocation throws half way.
struct RecordOwner {
    entity* record;
    ~RecordOwner() { FreeRecord(record); }
    entity* Release()
    {
        entity* r = record;
        record = nullptr;
        return r;
    }
};

// Copies bytes, so T must be a plain type that owns nothing; elements with pointers need their own
// loop, as the memo strokes do. A null source or a count of zero gives null.
template <class T>
T* CopyArray(const T* source, std::size_t count)
{
    if (!source || count == 0)
        return nullptr;
    T* copy = new T[count];
    std::memcpy(copy, source, count * sizeof(T));
    return copy;
}

// The extra element is the terminator, so the source must hold length + 1 characters. A length of
// zero or less gives null, even if the source has a buffer.
wchar_t* CopyText(const wchar_t* source, long long length)
{
    return length > 0 ? CopyArray(source, static_cast<std::size_t>(length) + 1) : nullptr;
}

// A shallow copy of the body: owned pointers are cleared first so that a
// failure part way leaves a record FreeRecord can release.
template <class T>
T* Shallow(const entity* source, RecordOwner& owner)
{
    // After the body is copied, the pointers still refer to the source's data. The caller must set
    // each owned pointer to null before its first allocation, or a throw would make the owner free
    // memory of the source. T must be the struct that belongs to the record's type.
    auto* copy = static_cast<T*>(NewRecord(source->type));
    owner.record = copy;
    *copy = *static_cast<const T*>(source);
    return copy;
}

TextRecord* CopyTextRecord(const TextRecord* source)
{
    if (!source)
        return nullptr;
    RecordOwner owner{nullptr};
    auto* t = Shallow<TextRecord>(source, owner);
    t->text = nullptr;
    t->text = CopyText(source->text, source->textLength);
    t->next = t->prev = nullptr;
    return static_cast<TextRecord*>(owner.Release());
}

}  // namespace

// Returns null for a null source and for types without a case. Otherwise the caller gets an
// unlinked record to free or to append; std::bad_alloc passes through to the caller.
entity* AreacutCopyRecord(const entity* source)
{
    if (!source)
        return nullptr;
    RecordOwner owner{nullptr};
    switch (source->type) {
    case kRecPenMove:
    case kRecLine: Shallow<LineRecord>(source, owner); break;
    case kRecCircle: {
        auto* r = Shallow<CircleRecord>(source, owner);
        r->points = nullptr;
        // Two numbers per point. A negative count is raised to 0 before the conversion, since -1
        // as std::size_t would be an enormous size; the result is then a null array.
        r->points = CopyArray(static_cast<const CircleRecord*>(source)->points, 2 * std::size_t(std::max<short>(r->pointCount, 0)));
        break;
    }
    case kRecArc: {
        auto* r = Shallow<ArcRecord>(source, owner);
        r->points = nullptr;
        r->points = CopyArray(static_cast<const ArcRecord*>(source)->points, 2 * std::size_t(std::max<short>(r->pointCount, 0)));
        break;
    }
    case kRecPolyline:
    case kRecPaint: {
        auto* r = Shallow<PolylineRecord>(source, owner);
        r->points = nullptr;
        r->points = CopyArray(static_cast<const PolylineRecord*>(source)->points,
                              2 * std::size_t(std::max<short>(r->pointCount, 0)));
        break;
    }
    case kRecValuePair: Shallow<ValuePairRecord>(source, owner); break;
    case kRecText: owner.record = CopyTextRecord(static_cast<const TextRecord*>(source)); break;
    case kRecCircularText: {
        auto* r = Shallow<CircularTextRecord>(source, owner);
        const auto* s = static_cast<const CircularTextRecord*>(source);
        r->text = nullptr;
        r->array = nullptr;
        r->text = CopyText(s->text, s->textLength);
        r->array = CopyArray(s->array, 2 * std::size_t(std::max<short>(s->arrayCount, 0)));
        break;
    }
    case kRecDimension2: {
        auto* r = Shallow<dimension2>(source, owner);
        r->points = nullptr;
        r->points = CopyArray(static_cast<const dimension2*>(source)->points, 2 * std::size_t(std::max<short>(r->pointCount, 0)));
        break;
    }
    case kRecDimension: {
        auto* r = Shallow<DimensionRecord>(source, owner);
        const auto* s = static_cast<const DimensionRecord*>(source);
        // All three pointers are cleared before the first copy: if copying the points throws, text
        // and chainDefinition must not still refer to the source.
        r->points = nullptr;
        r->text = nullptr;
        r->chainDefinition = nullptr;
        r->points = CopyArray(s->points, 2 * std::size_t(std::max<short>(s->pointCount, 0)));
        r->text = CopyTextRecord(s->text);
        r->chainDefinition = s->chainDefinition ? CopyDefinition(*s->chainDefinition) : nullptr;
        break;
    }
    case kRecSymbol: {
        auto* r = Shallow<SymbolRecord>(source, owner);
        const auto* s = static_cast<const SymbolRecord*>(source);
        r->name = nullptr;
        r->entries = nullptr;
        // An empty name still gets its one terminator byte, unlike CopyText, which gives null.
        if (s->name && s->nameLength >= 0) {
            r->name = static_cast<char*>(std::malloc(std::size_t(s->nameLength) + 1));
            // malloc reports failure by returning null, so the exception is thrown by hand to
            // match what new does elsewhere in this function.
            if (!r->name)
                throw std::bad_alloc();
            std::memcpy(r->name, s->name, std::size_t(s->nameLength) + 1);
        }
        r->entries = CopyArray(s->entries, std::size_t(std::max<short>(s->entryCount, 0)));
        break;
    }
    case kRecPoint: Shallow<PointRecord>(source, owner); break;
    case kRecTable: {
        auto* r = Shallow<TableRecord>(source, owner);
        const auto* s = static_cast<const TableRecord*>(source);
        // All ten are cleared in a loop of their own, because any of the copies below may throw
        // while later entries are still waiting.
        for (BYTE*& list : r->signLists)
            list = nullptr;
        for (int i = 0; i < 10; ++i)
            r->signLists[i] =
                CopyArray(s->signLists[i], std::size_t(std::max<short>(s->signCounts[i], 0)) * kTableRowSize);
        break;
    }
    case kRecBlock: Shallow<BlockRecord>(source, owner); break;
    case kRecPointList: {
        auto* r = Shallow<PointListRecord>(source, owner);
        r->points = nullptr;
        r->points = CopyArray(static_cast<const PointListRecord*>(source)->points, 2 * std::size_t(r->pointCount));
        break;
    }
    case kRecAttributeSheet: {
        auto* r = Shallow<AttributeSheetRecord>(source, owner);
        const auto* s = static_cast<const AttributeSheetRecord*>(source);
        for (wchar_t*& text : r->counted)
            text = nullptr;
        for (int i = 0; i < 6; ++i)
            r->counted[i] = CopyText(s->counted[i], s->textLengths[i]);
        break;
    }
    case kRecCodePair: Shallow<CodePairRecord>(source, owner); break;
    case kRecLabelledValue: {
        auto* r = Shallow<LabelledValueRecord>(source, owner);
        r->text = nullptr;
        r->text = CopyText(static_cast<const LabelledValueRecord*>(source)->text, r->textLength);
        break;
    }
    case kRecMemo: {
        auto* r = Shallow<MemoRecord>(source, owner);
        const auto* s = static_cast<const MemoRecord*>(source);
        r->strokes = nullptr;
        // The count is set again only once the array exists, and the braces zero the strokes. If
        // copying the values of one stroke throws, the strokes after it hold null pointers rather
        // than undefined ones.
        r->strokeCount = 0;
        if (s->strokes && s->strokeCount > 0) {
            r->strokes = new MemoStroke[s->strokeCount]{};
            r->strokeCount = s->strokeCount;
            for (DWORD i = 0; i < s->strokeCount; ++i) {
                r->strokes[i].pointCount = s->strokes[i].pointCount;
                r->strokes[i].value1 = s->strokes[i].value1;
                r->strokes[i].value2 = s->strokes[i].value2;
                r->strokes[i].values = CopyArray(s->strokes[i].values, 2 * std::size_t(s->strokes[i].pointCount));
            }
        }
        break;
    }
    case kRecPlacedItemA: {
        auto* r = Shallow<PlacedItemARecord>(source, owner);
        r->text = nullptr;
        r->text = CopyText(static_cast<const PlacedItemARecord*>(source)->text, r->textLength);
        break;
    }
    case kRecPlacedItemB: {
        auto* r = Shallow<PlacedItemBRecord>(source, owner);
        r->text = nullptr;
        r->text = CopyText(static_cast<const PlacedItemBRecord*>(source)->text, r->textLength);
        break;
    }
    case kRecGroup: {
        auto* r = Shallow<GroupRecord>(source, owner);
        const auto* s = static_cast<const GroupRecord*>(source);
        // The list must be emptied first, or AppendToList would attach the copies to the source's
        // own members.
        r->memberHead = r->memberTail = nullptr;
        r->memberCount = 0;
        for (entity*& flagged : r->flagRecords)
            flagged = nullptr;
        DWORD count = 0;
        for (const entity* m = s->memberHead; m && m != ListHeadMark() && count < s->memberCount; m = m->next, ++count) {
            // The member has its own owner until it is in the list. Members of a type that cannot
            // be copied are passed over, and as memberCount grows with each append it matches the
            // copied list.
            RecordOwner member{AreacutCopyRecord(m)};
            if (!member.record)
                continue;
            AppendToList(r->memberHead, r->memberTail, r->memberCount, member.Release());
        }
        // These become separate copies, not references to the members copied above; a null entry
        // stays null.
        for (int i = 0; i < 4; ++i)
            r->flagRecords[i] = AreacutCopyRecord(s->flagRecords[i]);
        break;
    }
    case kRecRaisedMark: {
        auto* r = Shallow<RaisedMarkRecord>(source, owner);
        r->text = nullptr;
        r->text = CopyTextRecord(static_cast<const RaisedMarkRecord*>(source)->text);
        break;
    }
    case kRecObjectFrame: Shallow<ObjectFrameRecord>(source, owner); break;
    case kRecRectangle: Shallow<RectangleRecord>(source, owner); break;
    case kRecByteBlock: {
        auto* r = Shallow<ByteBlockRecord>(source, owner);
        r->bytes = nullptr;
        r->bytes = CopyArray(static_cast<const ByteBlockRecord*>(source)->bytes, r->byteCount);
        break;
    }
    default: return nullptr;
    }
    if (!owner.record)
        return nullptr;
    // The body copy brought along the source's links, so they are cleared to keep the copy from
    // pointing into the source's list.
    owner.record->next = nullptr;
    owner.record->prev = nullptr;
    return owner.Release();
}
