#pragma once
// One part of a parts classification: its two numbers and its name.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CSymParts : public CObject {
    DECLARE_DYNCREATE(CSymParts)
public:
    CSymParts();
    ~CSymParts() override;

    WORD m_nNo1 = 0;
    WORD m_nNo2 = 0;
    CString m_strName;
};
