#pragma once
// The document's record of one option, kept in its option map under the
// option name: the name, the main and sub comment and whether the option
// is on.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class COptionData : public CObject {
    DECLARE_DYNCREATE(COptionData)
public:
    COptionData();
    ~COptionData() override;

    CString m_strOptionNo;
    CString m_strMainComment;
    CString m_strSubComment;
    int m_bEnable = 1;   // 1 on, 0 off
};
