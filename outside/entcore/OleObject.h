#pragma once
// Kind 200: the raw bytes of the page's embedded (OLE) items. The entity
// only keeps the bytes; what they are is the document's business.

#include "outside/entcore/Entity.h"

class COleObject : public CEntity {
    DECLARE_DYNCREATE(COleObject)
    KV_ENTITY_COPY_DECLARE(COleObject)
public:
    COleObject();
    ~COleObject() override;

    // Replaces the payload by a copy of size bytes (none for 0 or null).
    void SetData(const BYTE* data, DWORD size);

    bool operator==(const COleObject& other) const;
    bool operator!=(const COleObject& other) const { return !(*this == other); }

    DWORD m_nSize = 0;
    BYTE* m_pData = nullptr;   // owned, new[]
};
