#pragma once
// One line of a tab-separated comment file: five texts and a number.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CExpComment : public CObject {
    DECLARE_DYNCREATE(CExpComment)
public:
    CExpComment();
    ~CExpComment() override;

    CString m_E1;
    CString m_E2;
    CString m_E3;
    CString m_E4;
    CString m_E5;
    int m_nValue = 0;
};
