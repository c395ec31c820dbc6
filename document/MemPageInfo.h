#pragma once
// CMemPageInfo: one entry of the document's page table: the page record as
// last read, and whether it was read.

#include "outside/flatten/PageInfo.h"
#include "platform/core/Object.h"

class CMemPageInfo : public CObject {
public:
    CMemPageInfo() = default;
    ~CMemPageInfo() override;

    int m_bValid = 0;
    CPageInfo m_PageInfo;
};
