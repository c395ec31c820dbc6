#pragma once
// One generated terminal list page: its entities and its page name. The
// page owns its entities until the caller takes them (FreeEntities empties
// the list after the page is written).

#include "outside/entcore/Entity.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CTerminalPage : public CObject {
    DECLARE_DYNAMIC(CTerminalPage)
public:
    CTerminalPage() = default;
    ~CTerminalPage() override { FreeEntities(); }
    CTerminalPage(const CTerminalPage&) = delete;
    CTerminalPage& operator=(const CTerminalPage&) = delete;

    void FreeEntities();

    CEntityList m_List;
    CString m_strPageName;
};
