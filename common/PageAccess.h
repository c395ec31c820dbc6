#pragma once
// CPageAccess: what the entity-list helpers need of a page in memory: its
// entity list, its page record and the entity before a given one. The
// document's page container implements it.

#include "platform/core/ObList.h"
#include "platform/core/Types.h"

class CEntity;
class CPageInfo;

class CPageAccess {
public:
    virtual ~CPageAccess() = default;

    // The page's entity list; null when the page holds none.
    virtual CObList* GetEntityList() const = 0;
    // The page record; null when there is none.
    virtual CPageInfo* GetPageInfo() const = 0;
    // The entity before the given one in the entity list, with its place
    // when out is given; null when it is the first or not in the list.
    virtual CEntity* GetPrevEntity(CEntity* entity, POSITION* out = nullptr) const = 0;

protected:
    CPageAccess() = default;
    CPageAccess(const CPageAccess&) = default;
    CPageAccess& operator=(const CPageAccess&) = default;
};
