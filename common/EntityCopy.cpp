/*
 * Copies, frees and ungroups entity lists and reads and writes bits in layer sets. Both copies
 * with move pens run through CopyWithMovePens, which walks the selection in its order, looks up
 * each line's start in the page and appends pens and duplicates to the target. An allocation
 * failure inside a copy loop comes back as -1 or null; the copies made until then stay in the
 * target, so the caller still has to free them. UngroupRange also serves the group repair of the
 * entity list helpers.
 */
#include "common/EntityCopy.h"

#include "common/PageAccess.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/flatten/PageInfo.h"

#include <new>

namespace {

CEntity* AsEntity(CObject* object)
{
    // Null for a null pointer and for an object that is not an entity, which lets the loops below
    // skip such list entries.
    return dynamic_cast<CEntity*>(object);
}

bool IsSelectedLine(const CObList* selection, const CEntity* entity)
{
    // Find looks for this very object, not for an equal one; the cast only satisfies its parameter
    // type.
    return entity->m_nType == ENTITY_LINE && selection->Find(const_cast<CEntity*>(entity)) != nullptr;
}

// A move pen standing where from ends, with from's common members.
CMovePen* MakeMovePen(const CEntity& from)
{
    CMovePen* pen = new CMovePen(from);
    pen->m_nType = ENTITY_MOVEPEN;
    static_cast<CEntity&>(*pen) = from;
    // The pen starts unselected even when from is selected.
    pen->m_nSelect = 0;
    return pen;
}

// A line's start: the move pen or line just before it in the page. Its own
// start pointer is only what the last paint left (none for a line never
// painted, maybe an entity freed since), so it serves only for a line the
// page does not hold.
CEntity* LineStartInPage(const CEntity* e, const CPageAccess* page)
{
    CObList* list = page ? page->GetEntityList() : nullptr;
    POSITION at = list ? list->Find(const_cast<CEntity*>(e)) : nullptr;
    if (!at) {
        const CLine* line = dynamic_cast<const CLine*>(e);
        return line ? line->m_pStart : nullptr;
    }
    // For a line at the head of the page, at becomes null here and the line counts as having no
    // start.
    list->GetPrev(at);
    CEntity* before = at ? AsEntity(list->GetAt(at)) : nullptr;
    // Only the direct neighbour counts: with pen, circle, line in the page, the line gets no
    // start, because the circle stands between it and the pen.
    if (before && (before->m_nType == ENTITY_MOVEPEN || before->m_nType == ENTITY_LINE))
        return before;
    return nullptr;
}

int CopyWithMovePens(const CObList* selection, const CPageAccess* page, CObList* target, BOOL skipExcluded,
                     const CEntity* find, CEntity** found)
{
    // Cleared before the first return, so the caller never reads an old pointer.
    if (found)
        *found = nullptr;
    // A null selection gives 0 even without a target; a selection without a target is an error.
    if (!selection || !target)
        return selection ? -1 : 0;
    int skipped = 0;
    try {
        for (POSITION pos = selection->GetHeadPosition(); pos;) {
            const CEntity* e = AsEntity(selection->GetNext(pos));
            if (!e)
                continue;
            // Members of a group pass whatever their layer, so the layer set never splits a group.
            if (skipExcluded && e->m_nGroup == 0 && IsLayerBitSet(page, e->m_nLayer)) {
                ++skipped;
                continue;
            }
            CMovePen* pen = nullptr;
            if (e->m_nType == ENTITY_LINE) {
                CEntity* start = LineStartInPage(e, page);
                // With pen P and lines L1, L2 in the page, selecting only L2 gives a new pen made
                // from L1 and then the copy of L2. Selecting both lines gives a pen from P, then
                // L1 and L2, as L2 can start from the copy of L1.
                if (start && !IsSelectedLine(selection, start)) {
                    pen = MakeMovePen(*start);
                    target->AddTail(pen);
                }
            }
            CEntity* copy = e->Duplicate();
            if (!copy)
                return -1;
            copy->m_nSelect = 0;
            target->AddTail(copy);
            if (CLine* copiedLine = dynamic_cast<CLine*>(copy)) {
                // The copy must not keep a start or position from the source list. It points to
                // its new pen, or to nothing when it follows a copied line.
                copiedLine->m_pStart = pen;
                copiedLine->m_posStart = nullptr;
            }
            if (found && e == find)
                *found = copy;
        }
    } catch (const std::bad_alloc&) {
        // The copy of find may already be in target; it stays there, but a failed run does not
        // report it.
        if (found)
            *found = nullptr;
        return -1;
    }
    return skipped;
}

} // namespace

int DeleteEntityList(CObList* list, BOOL deleteList)
{
    if (!list)
        return 0;
    // Each object leaves the list before it is deleted, so the list never holds a dangling
    // pointer.
    while (!list->IsEmpty())
        delete list->RemoveHead();
    if (deleteList)
        delete list;
    return 1;
}

int DeleteEntities(CObList* list)
{
    return DeleteEntityList(list, FALSE);
}

int DuplicateEntitiesToList(const CObList* source, CObList* target)
{
    if (!target)
        return -1;
    if (source) {
        try {
            for (POSITION pos = source->GetHeadPosition(); pos;) {
                const CEntity* e = AsEntity(source->GetNext(pos));
                if (!e)
                    continue;
                // Unlike in CopyWithMovePens, the selection mark stays as Duplicate gives it.
                CEntity* copy = e->Duplicate();
                if (!copy)
                    return -1;
                target->AddTail(copy);
            }
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
    // Objects that were in target before count too: 3 old ones and 2 copies give 5.
    return static_cast<int>(target->GetCount());
}

int CopyEntitiesWithMovePens(const CObList* selection, const CPageAccess* page, CObList* target,
                             BOOL skipExcluded)
{
    return CopyWithMovePens(selection, page, target, skipExcluded, nullptr, nullptr);
}

CEntity* CopyEntitiesWithMovePensAndFind(const CObList* selection, const CPageAccess* page, CObList* target,
                                         BOOL skipExcluded, const CEntity* find)
{
    CEntity* found = nullptr;
    if (CopyWithMovePens(selection, page, target, skipExcluded, find, &found) < 0)
        return nullptr;
    return found;
}

int DuplicateSymbolsToList(const CObList* source, CObList* target)
{
    if (!source)
        return 0;
    if (!target)
        return -1;
    try {
        for (POSITION pos = source->GetHeadPosition(); pos;) {
            const CEntity* e = AsEntity(source->GetNext(pos));
            if (!e || e->m_nType != ENTITY_SYMBOL)
                continue;
            CEntity* copy = e->Duplicate();
            if (!copy)
                return -1;
            copy->m_nSelect = 0;
            target->AddTail(copy);
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

void SetBitInArray(DWORD* words, int n, BOOL flag)
{
    if (!words || n < 0)
        return;
    // For n = 37 this is bit 5 of word 1. Nothing checks the upper end, so the array must have at
    // least n / 32 + 1 words.
    const DWORD bit = DWORD{1} << (n % 32);
    if (flag)
        words[n / 32] |= bit;
    else
        words[n / 32] &= ~bit;
}

int IsBitSetInArray(const DWORD* words, int n)
{
    if (!words || n < 0)
        return 0;
    return (words[n / 32] >> (n % 32)) & 1u ? 1 : 0;
}

int IsLayerBitSet(const CPageAccess* page, int layer)
{
    // The limit keeps the word index within 0 to 7, which IsBitSetInArray does not check itself.
    if (!page || layer < 0 || layer >= 256)
        return 0;
    const CPageInfo* info = page->GetPageInfo();
    return info ? IsBitSetInArray(info->m_dwLayerLock, layer) : 0;
}

int UngroupRange(CObList* list, POSITION& pos, const CEntity* last)
{
    if (!list)
        return 0;
    int changed = 0;
    // pos belongs to the caller and ends up behind the last cleared entity, or null at the end of
    // the list.
    while (pos) {
        CEntity* e = AsEntity(list->GetNext(pos));
        if (!e)
            continue;
        e->m_nGroup = 0;
        e->m_nGroupNo = 0;
        ++changed;
        // A null last matches no entity, so the walk then runs to the end of the list.
        if (e == last)
            break;
    }
    return changed;
}

int AnyEndPointShared(const CEntity* a, const CEntity* b, const CEntity* c, const CEntity* d)
{
    const CEntity* left[] = {a, b};
    const CEntity* right[] = {c, d};
    for (const CEntity* l : left) {
        if (!l)
            continue;
        const CDoublePoint p = l->GetFirstPoint();
        for (const CEntity* r : right)
            if (r && p.IsSame(r->GetFirstPoint(), 1e-10))
                return 1;
    }
    return 0;
}

int IsLineCircleOrArc(const CEntity* entity)
{
    if (!entity)
        return 0;
    const WORD kind = entity->m_nType;
    if (kind != ENTITY_LINE && kind != ENTITY_CIRCLE && kind != ENTITY_ARC)
        return 0;
    // A line goes through the oval test as well.
    return entity->IsOval() ? 0 : 1;
}

void MarkUnpickedVertices(const CDoublePoint& first, int n, const CDoublePoint* points,
                          const CArray<CDoublePoint>& picked, CArray<CDoublePoint>& result)
{
    // Emptied before picked is read, so result and picked must be different arrays.
    result.RemoveAll();
    auto isPicked = [&picked](const CDoublePoint& p) {
        for (INT_PTR i = 0; i < picked.GetSize(); ++i)
            if (picked[i] == p)
                return true;
        return false;
    };
    if (!isPicked(first))
        result.Add(first);
    // Null points leave first as the only candidate. Points are compared with the picked ones
    // only, so equal unpicked points are all added.
    for (int i = 0; points && i < n; ++i)
        if (!isPicked(points[i]))
            result.Add(points[i]);
}
