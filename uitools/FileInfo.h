#pragma once
// CFileInfo: one name found by CCollectFile (a full path, a file name or a
// file title, as it was collected).

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CFileInfo : public CObject {
public:
    explicit CFileInfo(const CString& text = CString()) : m_strText(text) {}
    ~CFileInfo() override = default;

    CString m_strText;
};
