/*
 * Copies, extracts and measures entities in page lists, with m_bOriginal as the mark that
 * separates original-drawing copies from the page's own entities. Duplication sets the mark; the
 * move and remove functions share one loop that selects by it.
 */
#include "document/EntityListFunctions.h"

#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"

#include <algorithm>

BOOL IsPageKindOne(int kind) { return kind == 1; }

int DuplicateCircuitAsOriginal(const CEntityList* list, CEntityList* out)
{
    // The out list must be a different one from list: appended copies would otherwise be visited
    // and duplicated in turn.
    if (!list || !out)
        return 0;
    int count = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CEntity* e = list->GetNext(pos);
        if (e->m_nType != ENTITY_SYMBOL && e->m_nType != ENTITY_ELECLINE && e->m_nType != ENTITY_OR)
            continue;
        // An entity that yields no duplicate is skipped and not counted, so the result can be
        // lower than the number of matching entities.
        CEntity* copy = e->Duplicate();
        if (!copy)
            continue;
        copy->m_bOriginal = 1;
        out->AddTail(copy);
        ++count;
    }
    return count;
}

namespace {
// Takes the marked entities out of list, handing each to take.
template <class Take>
int TakeMarked(CEntityList* list, Take take)
{
    if (!list)
        return 0;
    int count = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // GetNext advances pos before the node is removed, so the walk continues from a position
        // that is still valid.
        const POSITION here = pos;
        CEntity* e = list->GetNext(pos);
        if (!e->m_bOriginal)
            continue;
        list->RemoveAt(here);
        take(e);
        ++count;
    }
    return count;
}
}  // namespace

int MoveMarkedObjects(CEntityList* list, CEntityList* out)
{
    // Checked before anything is taken out, so entities are not unlinked with nowhere to go.
    if (!out)
        return 0;
    return TakeMarked(list, [out](CEntity* e) { out->AddTail(e); });
}

int RemoveMarkedObjects(CEntityList* list, BOOL deleteThem)
{
    // Without deleteThem the entities are only unlinked; the caller must hold other pointers to
    // them or they are lost.
    return TakeMarked(list, [deleteThem](CEntity* e) {
        if (deleteThem)
            delete e;
    });
}

bool IsAuxiliaryPointOrLine(const CEntity* e)
{
    switch (e->m_nType) {
    case ENTITY_IPOINT:
    case ENTITY_ASSISTLINE:
        return true;
    case ENTITY_MOVEPEN:
        return static_cast<const CMovePen*>(e)->m_nAux != 0;
    case ENTITY_LINE:
        return static_cast<const CLine*>(e)->m_nAux != 0;
    default:
        return false;
    }
}

CDoubleRect EntityListExtent(const CEntityList& list)
{
    CDoubleRect area;
    bool first = true;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CEntity* e = list.GetNext(pos);
        if (e == nullptr) {
            continue;
        }
        CDoubleRect r = e->GetArea();
        r.NormalizeRect();
        // The first rectangle replaces the default one, so the origin is not drawn into the area.
        // For example, (10,10)-(20,20) and (5,15)-(12,30) give (5,10)-(20,30).
        if (first) {
            area = r;
            first = false;
        } else {
            area.x1 = std::min(area.x1, r.x1);
            area.y1 = std::min(area.y1, r.y1);
            area.x2 = std::max(area.x2, r.x2);
            area.y2 = std::max(area.y2, r.y2);
        }
    }
    return area;
}
