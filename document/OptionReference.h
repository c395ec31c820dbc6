#pragma once
// COptionReference: one option number of a drawing with the places of its
// areas.

#include "document/OptionReferenceAdr.h"
#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "uitools/StringEx.h"

class COptionReference : public CObject {
public:
    COptionReference() : m_AdrList(10) {}
    ~COptionReference() override;
    COptionReference(const COptionReference&) = delete;
    COptionReference& operator=(const COptionReference&) = delete;

    CStringEx m_strOptionNo;
    CObList m_AdrList;   // COptionReferenceAdr, owned
};
