#pragma once
// CProject: an open workspace (project): its name, file, creator, creation
// date, remarks and the paths of its drawings.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/StringList.h"

class CProject : public CObject {
public:
    CProject() : m_Drawings(10) {}
    ~CProject() override { m_Drawings.RemoveAll(); }

    CString m_strName;
    CString m_strFile;
    CString m_strCreator;
    CString m_strCreateDay;
    CString m_strRemarks;
    CStringList m_Drawings;  // absolute paths of its drawing files
};
