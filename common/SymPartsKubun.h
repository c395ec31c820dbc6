#pragma once
// One parts classification: its name, its code and its parts (CSymParts,
// owned: they go with the record).

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CSymPartsKubun : public CObject {
    DECLARE_DYNCREATE(CSymPartsKubun)
public:
    CSymPartsKubun();
    ~CSymPartsKubun() override;

    // Removes the members from the head, deleting each, until none is left.
    void DeleteMembers();

    CString m_strName;
    CString m_strCode;
    CObList m_Members;   // CSymParts*
};
