#pragma once
// CContainerPageAccess: a document's page container as the shared list
// helpers read a page (its entity list, its record with the locked layers,
// the entity a line starts from). The search, the commands and the view's
// edits all hand their page over through it.

#include "common/PageAccess.h"
#include "document/DataContainer.h"

class CContainerPageAccess : public CPageAccess {
public:
    explicit CContainerPageAccess(CDataContainer* page) : m_pPage(page) {}
    CObList* GetEntityList() const override { return m_pPage ? m_pPage->m_pList : nullptr; }
    CPageInfo* GetPageInfo() const override { return m_pPage ? &m_pPage->m_PageInfo : nullptr; }
    CEntity* GetPrevEntity(CEntity* entity, POSITION* out) const override
    {
        return m_pPage ? m_pPage->GetPrevEntity(entity, out) : nullptr;
    }

private:
    CDataContainer* m_pPage;
};
