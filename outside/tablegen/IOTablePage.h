#pragma once
// One page of an I/O allocation table as CCreateIO::CreateTable hands it
// over: its entities, page name, format name and how it is laid out. The
// page frees whatever entities are still in its list.

#include "outside/entcore/Entity.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CIOTablePage : public CObject {
    DECLARE_DYNAMIC(CIOTablePage)
public:
    CIOTablePage() = default;
    ~CIOTablePage() override;
    CIOTablePage(const CIOTablePage&) = delete;
    CIOTablePage& operator=(const CIOTablePage&) = delete;

    void FreeEntities();

    CEntityList m_List;
    CString m_strPageName;
    CString m_strFormatName;
    int m_bLandscape = 1;   // A3 landscape, else A3 portrait
    int m_bShowFormat = 0;  // the table draws its own frame
};
