#pragma once
// A group of circuit check findings sharing one key; the group owns its
// entries (CCircuitCheckTable).

#include "platform/core/ObList.h"

class CCircuitCheckTable;

class CMapTable : public CObject {
public:
    CMapTable() = default;
    ~CMapTable() override;
    CMapTable(const CMapTable&) = delete;
    CMapTable& operator=(const CMapTable&) = delete;

    CObList m_List{10};
};
