#pragma once
// COptionData: the value of the document's option map: an option number,
// its comments and whether it is on.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class COptionData : public CObject {
    DECLARE_SERIAL(COptionData)
public:
    COptionData() = default;
    ~COptionData() override;

    // The three texts in archive string form, then the flag (32-bit).
    void Serialize(CArchive& ar) override;

    CString m_strOptionNo;
    CString m_strMainComment;
    CString m_strSubComment;
    int m_bEnable = 1;
};
