#include "document/EntityListFunctions.h"

BOOL IsPageKindOne(int kind) { return kind == 1; }

int DuplicateCircuitAsOriginal(const CEntityList* list, CEntityList* out)
{
    if (!list || !out)
        return 0;
    int count = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CEntity* e = list->GetNext(pos);
        if (e->m_nType != ENTITY_SYMBOL && e->m_nType != ENTITY_ELECLINE && e->m_nType != ENTITY_OR)
            continue;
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
    if (!out)
        return 0;
    return TakeMarked(list, [out](CEntity* e) { out->AddTail(e); });
}

int RemoveMarkedObjects(CEntityList* list, BOOL deleteThem)
{
    return TakeMarked(list, [deleteThem](CEntity* e) {
        if (deleteThem)
            delete e;
    });
}
