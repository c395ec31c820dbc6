#pragma once
// One entry of the frame's list of open workspaces: a path and the entries
// below it (the drawing files of the workspace), each owned by the entry.

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CProjectEntry : public CObject {
public:
    CProjectEntry() : m_children(10) {}
    explicit CProjectEntry(const CString& path) : m_strPath(path), m_children(10) {}
    ~CProjectEntry() override
    {
        while (!m_children.IsEmpty())
            delete m_children.RemoveHead();
    }

    CString m_strPath;
    CObList m_children;  // CProjectEntry
    // A workspace listed for reopening whose file was not there.
    int m_bMissing = 0;
};
