#pragma once
// Small pieces the view's edit commands share: the page seen through the
// copy helpers' page interface, and whether the select command is the one
// taking the input.

#include "commands/PDFuncManager.h"
#include "common/PageAccess.h"
#include "document/DataContainer.h"

class CEditPageAccess : public CPageAccess {
public:
    explicit CEditPageAccess(CDataContainer* page) : m_pPage(page) {}
    CObList* GetEntityList() const override { return m_pPage != nullptr ? m_pPage->m_pList : nullptr; }
    CPageInfo* GetPageInfo() const override { return m_pPage != nullptr ? &m_pPage->m_PageInfo : nullptr; }
    CEntity* GetPrevEntity(CEntity* entity, POSITION* out) const override
    {
        return m_pPage != nullptr ? m_pPage->GetPrevEntity(entity, out) : nullptr;
    }

private:
    CDataContainer* m_pPage;
};

// The select command runs as the current command (type 0) or as the
// interrupt command (type 1).
inline bool KvSelectCommandRuns()
{
    if (CPDFuncManager::IsInterruptActive())
        return CPDFuncManager::GetInterruptType() == 1;
    return CPDFuncManager::GetFuncType() == 0;
}

inline int KvSelectionCount()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    return selection != nullptr ? static_cast<int>(selection->GetCount()) : 0;
}
