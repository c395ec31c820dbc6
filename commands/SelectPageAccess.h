#pragma once
// The command's page as the shared list helpers read it (its entity list,
// its record with the locked layers, the entity a line starts from).

#include "common/PageAccess.h"
#include "document/DataContainer.h"

class CSelectPageAccess : public CPageAccess {
public:
    explicit CSelectPageAccess(CDataContainer* page) : m_pPage(page) {}
    CObList* GetEntityList() const override { return m_pPage ? m_pPage->m_pList : nullptr; }
    CPageInfo* GetPageInfo() const override { return m_pPage ? &m_pPage->m_PageInfo : nullptr; }
    CEntity* GetPrevEntity(CEntity* entity, POSITION* out) const override
    {
        return m_pPage ? m_pPage->GetPrevEntity(entity, out) : nullptr;
    }

private:
    CDataContainer* m_pPage;
};
