#pragma once
// CRefManager: the cross-reference record of one page: its entries, owned,
// and a copy of the page's record.

#include "document/Reference.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/ObList.h"
#include "platform/core/Object.h"

class CRefManager : public CObject {
    DECLARE_SERIAL(CRefManager)
public:
    CRefManager();
    ~CRefManager() override;
    CRefManager(const CRefManager&) = delete;
    CRefManager& operator=(const CRefManager&) = delete;

    // Deletes every entry.
    void DeleteReferences();
    // The entries alone: their count (32-bit), then each entry. Loading
    // replaces the entries.
    void Serialize(CArchive& ar) override;

    WORD m_nPage = 0;
    CObList m_RefList;      // CReference, owned
    CPageInfo m_PageInfo;
    int m_bFlag = 0;        // the page's record could not be read
};
