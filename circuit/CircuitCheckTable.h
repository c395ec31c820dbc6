#pragma once
// One finding of a circuit check before it becomes a result row: the key it
// is grouped under, its page and the entry it names.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CReference;
class CPageInfo;

class CCircuitCheckTable : public CObject {
public:
    CCircuitCheckTable() = default;
    CCircuitCheckTable(const CString& key, int page, const CPageInfo* info, const CReference* ref,
                       const CString& second = CString());

    CString m_strKey;
    int m_nPage = 0;
    const CPageInfo* m_pPageInfo = nullptr;   // the page record's copy, not owned; null from the page scan
    const CReference* m_pReference = nullptr;   // not owned
    CString m_strSecond;   // the normalised address (address check only)
};
