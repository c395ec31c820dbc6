/*
 * Works on entity lists by walking positions: it finds group heads, checks groups against the
 * page's layers, repairs group codes, and adds or filters entries. The group functions trust the
 * codes 1, 2, 3 to form whole runs, which is the state RepairGroupCodes establishes. Some
 * functions take objects out without deleting them while others delete them, so ownership has to
 * be checked for each call. Loops that remove entries save the position and step on first, because
 * a removed position can no longer be followed.
 */
#include "common/EntityListHelper.h"

#include "common/EntityCopy.h"
#include "common/GeometryHelpers.h"
#include "common/PageAccess.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/KeptRecord.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/GroupShell.h"

#include <cmath>
#include <numbers>

namespace {

CEntity* AsEntity(CObject* object)
{
    return dynamic_cast<CEntity*>(object);
}

// The own part of a group read from a page, which its members follow: no
// element of the page, so it neither takes a code nor loses its number.
bool IsReadGroupShell(const CEntity& e)
{
    const auto* kept = dynamic_cast<const CKeptRecord*>(&e);
    return kept && kept->m_nGroupNo != 0 && flatten::IsGroupShell(*kept);
}

// 0 and 2pi are one direction: taking 2pi as 0 lets repeated horizontal
// lines at 0 go too, which a test of 2pi alone would keep.
double DirectionOf(const CAssistLine& line)
{
    return IsNearlyEqual(line.m_dAngle, 2.0 * std::numbers::pi) ? 0.0 : line.m_dAngle;
}

// Only horizontal and vertical lines can be duplicates; two equal oblique lines are both kept. The
// angles must agree first, so a line at 0 and one at pi at the same height are not duplicates
// either.
bool AreDuplicates(const CAssistLine& a, const CAssistLine& b)
{
    const double angle = DirectionOf(a);
    if (!IsNearlyEqual(angle, DirectionOf(b)))
        return false;
    const double pi = std::numbers::pi;
    // Vertical lines, at half pi or three halves of pi, coincide when their x agrees; where the
    // point lies along the line does not matter.
    if (IsNearlyEqual(angle, pi / 2.0) || IsNearlyEqual(angle, 4.71238898))
        return IsNearlyEqual(a.m_Point.x, b.m_Point.x);
    if (IsNearlyEqual(angle, pi) || IsNearlyEqual(angle, 0.0))
        return IsNearlyEqual(a.m_Point.y, b.m_Point.y);
    return false;
}

} // namespace

// Answers 1 for a null list too, where DeleteEntityList answers 0.
int DeleteListObjects(CObList* list)
{
    if (list)
        while (!list->IsEmpty())
            delete list->RemoveHead();
    return 1;
}

int ClearObjectList(CObList* list)
{
    return DeleteListObjects(list);
}

POSITION FindGroupHead(const CObList* list, const CEntity* entity)
{
    if (!list || list->IsEmpty() || !entity || entity->m_nGroup == 0)
        return nullptr;
    POSITION pos = list->Find(const_cast<CEntity*>(entity));
    if (!pos)
        return nullptr;
    if (entity->m_nGroup == 1)
        return pos;
    list->GetPrev(pos);
    // Walks back to the nearest code 1: in the run 1 2 2 3, the second 2 passes the first 2 and
    // stops at the 1. Other codes on the way are not checked, so the runs must be whole.
    while (pos) {
        const POSITION here = pos;
        const CEntity* e = AsEntity(list->GetPrev(pos));
        if (e && e->m_nGroup == 1)
            return here;
    }
    return nullptr;
}

int IsGroupOnLayerSet(const CPageAccess* page, const CEntity* entity)
{
    if (!page || !entity || entity->m_nGroup == 0)
        return 0;
    const CObList* list = page->GetEntityList();
    // Starting at the head covers the members in front of the entity as well. Without a head pos
    // is null and the answer is 0.
    POSITION pos = FindGroupHead(list, entity);
    while (pos) {
        const CEntity* e = AsEntity(list->GetNext(pos));
        if (!e)
            continue;
        if (e->m_nGroup == 0)
            return 0;
        if (IsLayerBitSet(page, e->m_nLayer))
            return 1;
        // Tested after the layer, so that the last member's own layer counts too.
        if (e->m_nGroup == 3)
            return 0;
    }
    return 0;
}

int WalkGroupToEnd(const CPageAccess* page, POSITION start, POSITION& end, BOOL stopAtFirst)
{
    const CObList* list = page ? page->GetEntityList() : nullptr;
    if (!list)
        return 0;
    // Remembers a marked layer until the last member is reached, since end can only be set there.
    bool hit = false;
    for (POSITION pos = start; pos;) {
        const CEntity* e = AsEntity(list->GetNext(pos));
        if (!e)
            continue;
        if (IsLayerBitSet(page, e->m_nLayer)) {
            // This early return leaves end untouched.
            if (stopAtFirst)
                return 1;
            hit = true;
        }
        if (e->m_nGroup == 3) {
            if (!hit)
                return 0;
            // GetNext has already moved pos past the last member, so end is null when the group
            // closes the list.
            end = pos;
            return 1;
        }
    }
    return 0;
}

// One pass with head as its state. Codes 2 1 2 0 1 3 lose the leading 2, then the run 1 2 0 as a
// broken group, and keep 1 3; the result is 4. A second 1 inside an open group breaks it as well:
// in 1 2 1 3 the first three are cleared together, then the 3 as a member without head, again 4.
int RepairGroupCodes(CObList* list)
{
    if (!list)
        return 0;
    int cleared = 0;
    POSITION head = nullptr;   // set while inside a group
    const CEntity* last = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CEntity* e = AsEntity(list->GetNext(pos));
        if (!e)
            continue;
        if (IsReadGroupShell(*e)) {
            // It ends a group still open before it, as any element outside
            // that group would, but stays as it is.
            if (head)
                cleared += UngroupRange(list, head, last);
            // UngroupRange has moved head past the cleared run; without the reset the following
            // entities would count as members of an open group.
            head = nullptr;
            continue;
        }
        // Set only after the shell test, so clearing at a shell stops at the element before it and
        // the shell keeps its number.
        last = e;
        const WORD code = e->m_nGroup;
        if (!head) {
            if (code == 2 || code == 3) {
                e->m_nGroup = 0;
                e->m_nGroupNo = 0;
                ++cleared;
            } else if (code == 1) {
                head = here;
            }
        } else if (code == 3) {
            head = nullptr;
        } else if (code != 2) {
            // A broken group: everything from its head to here loses its marks.
            cleared += UngroupRange(list, head, e);
            head = nullptr;
        }
    }
    // The list ended inside a group. No shell can follow head here, as a shell would have closed
    // the group, so clearing to the end of the list touches none.
    if (head)
        cleared += UngroupRange(list, head, nullptr);
    return cleared;
}

void RemoveMovePens(CObList* list)
{
    if (!list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CEntity* e = AsEntity(list->GetNext(pos));
        // The pens stay alive, so whoever owns them must still hold them elsewhere.
        if (e && e->m_nType == ENTITY_MOVEPEN)
            list->RemoveAt(here);
    }
}

int InsertMovePensOfLines(const CPageAccess* page, CObList* list)
{
    const CObList* pageList = page ? page->GetEntityList() : nullptr;
    if (!pageList || pageList->IsEmpty() || !list || list->IsEmpty())
        return 0;
    int inserted = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CEntity* e = AsEntity(list->GetNext(pos));
        if (!e || e->m_nType != ENTITY_LINE)
            continue;
        // The page's own pen goes into the list, not a copy. Page and list then share it, and only
        // one of them may delete it.
        CEntity* pen = page->GetPrevEntity(e, nullptr);
        if (!pen || pen->m_nType != ENTITY_MOVEPEN)
            continue;
        // The list holds the page's own objects: never the same pen twice in a row.
        POSITION before = here;
        // Becomes null when the line is at the head of the list, and there is then no neighbour to
        // compare.
        list->GetPrev(before);
        if (before && list->GetAt(before) == pen)
            continue;
        list->InsertBefore(here, pen);
        ++inserted;
    }
    return inserted;
}

int DeleteImportedCommentTexts(CObList* list)
{
    if (!list)
        return 0;
    int removed = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CText* text = dynamic_cast<const CText*>(list->GetNext(pos));
        if (text && text->m_nType == ENTITY_TEXT && text->m_bImported) {
            // Unlinked first, so the list never refers to a deleted text.
            list->RemoveAt(here);
            delete text;
            ++removed;
        }
    }
    return removed;
}

int ListHasSymbol(const CObList* list)
{
    if (!list)
        return 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CEntity* e = AsEntity(list->GetNext(pos));
        if (e && e->m_nType == ENTITY_SYMBOL)
            return 1;
    }
    return 0;
}

int RemoveDuplicateDirectedPoints(CObList* list)
{
    if (!list)
        return 0;
    int removed = 0;
    for (POSITION outer = list->GetHeadPosition(); outer;) {
        const CAssistLine* a = dynamic_cast<const CAssistLine*>(list->GetNext(outer));
        if (!a || a->m_nType != ENTITY_ASSISTLINE)
            continue;
        // The search starts behind a, so the earlier line of each pair stays.
        for (POSITION inner = outer; inner;) {
            const POSITION here = inner;
            const CAssistLine* b = dynamic_cast<const CAssistLine*>(list->GetNext(inner));
            if (!b || b->m_nType != ENTITY_ASSISTLINE || !AreDuplicates(*a, *b))
                continue;
            // outer already stands on the entry after a. If that entry is the one going, outer
            // must move on before RemoveAt makes it invalid. With three equal lines A B C, outer
            // goes from B to C to null, and 2 are removed.
            if (here == outer)
                outer = inner;
            list->RemoveAt(here);
            ++removed;
        }
    }
    return removed;
}

int IsBitSet256(const DWORD* words, int n)
{
    // IsBitSetInArray rejects only negative numbers, so the upper limit is kept here.
    if (n < 0 || n >= 256)
        return 0;
    return IsBitSetInArray(words, n);
}

void MoveEntities(CObList* list, int dx, int dy)
{
    if (!list)
        return;
    const CDoublePoint offset(dx, dy);
    // The cast is unchecked: the list may hold nothing but entities.
    for (POSITION pos = list->GetHeadPosition(); pos;)
        static_cast<CEntity*>(list->GetNext(pos))->Processing(offset, CDoublePoint(0, 0));
}
