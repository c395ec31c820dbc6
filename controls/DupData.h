#pragma once
// CDupData: one entry of a duplicate check: a data row and its key text.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CDupData : public CObject {
public:
    CDupData(int nRow, const CString& key) : m_nRow(nRow), m_strKey(key) {}

    int m_nRow;
    CString m_strKey;
};
