#pragma once
// CMapIndex: a value of the document's reference name map: the key and the
// entries of all pages that carry it (not owned; they belong to their
// page's CRefManager).

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CMapIndex : public CObject {
public:
    explicit CMapIndex(const CString& name = CString()) : m_strName(name), m_RefList(10) {}
    ~CMapIndex() override;

    CString m_strName;
    CObList m_RefList;   // CReference, not owned
};
