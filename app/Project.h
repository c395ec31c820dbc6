#pragma once
// An open workspace: its name, file, creator and remarks, and the paths of
// its drawing files.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/StringList.h"

class CProject : public CObject {
public:
    CProject() : m_drawings(10) {}
    ~CProject() override { m_drawings.RemoveAll(); }

    CString m_strName;
    CString m_strFile;
    CString m_strCreator;
    CString m_strRemarks;
    CStringList m_drawings;
};
