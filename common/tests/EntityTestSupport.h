#pragma once
// Small fixtures for the entity-list tests: a page made of a list and a
// record, a list that deletes what it holds, and entities that count their
// deletion or refuse to be copied.

#include "common/EntityCopy.h"
#include "common/PageAccess.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageInfo.h"

#include <initializer_list>

// A list that owns its entities.
struct OwnedList {
    CObList list;
    OwnedList() = default;
    OwnedList(std::initializer_list<CEntity*> entities)
    {
        for (CEntity* e : entities)
            list.AddTail(e);
    }
    ~OwnedList() { DeleteEntities(&list); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    CEntity* At(int index) const
    {
        POSITION pos = list.FindIndex(index);
        return pos ? dynamic_cast<CEntity*>(list.GetAt(pos)) : nullptr;
    }
    int Count() const { return static_cast<int>(list.GetCount()); }
};

// A page over a list the test owns.
class FakePage : public CPageAccess {
public:
    explicit FakePage(CObList* list) : m_pList(list) {}
    CObList* GetEntityList() const override { return m_pList; }
    CPageInfo* GetPageInfo() const override { return const_cast<CPageInfo*>(&m_Info); }
    CEntity* GetPrevEntity(CEntity* entity, POSITION* out = nullptr) const override
    {
        if (out)
            *out = nullptr;
        if (!m_pList)
            return nullptr;
        POSITION pos = m_pList->Find(entity);
        if (!pos)
            return nullptr;
        m_pList->GetPrev(pos);
        if (!pos)
            return nullptr;
        if (out)
            *out = pos;
        return dynamic_cast<CEntity*>(m_pList->GetAt(pos));
    }

    CObList* m_pList;
    CPageInfo m_Info;
};

// Counts its deletions.
class CountedEntity : public CEntity {
public:
    explicit CountedEntity(int* deleted, WORD kind = 10) : m_pDeleted(deleted) { m_nType = kind; }
    ~CountedEntity() override { ++*m_pDeleted; }
    CEntity* Duplicate() const override { return new CountedEntity(m_pDeleted, m_nType); }

private:
    int* m_pDeleted;
};

// Can never be copied.
class UncopyableEntity : public CEntity {
public:
    explicit UncopyableEntity(WORD kind = 10) { m_nType = kind; }
    CEntity* Duplicate() const override { return nullptr; }
};
