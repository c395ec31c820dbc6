#pragma once
// CCollectFile: the files of one folder with one extension, kept as a list
// the caller walks by position. Each Collect replaces what the last found.

#include "platform/core/ObList.h"
#include "platform/core/String.h"

class CCollectFile {
public:
    CCollectFile();
    ~CCollectFile();
    CCollectFile(const CCollectFile&) = delete;
    CCollectFile& operator=(const CCollectFile&) = delete;

    // fullPath: the whole path; else nameOnly: name with extension; else the
    // title. The number of entries found.
    int Collect(const wchar_t* folder, const wchar_t* ext, int fullPath, int nameOnly);
    POSITION GetHeadPosition() const;
    // The text at pos, moving pos on; empty for an empty list. A null pos on a
    // list that has entries throws the invalid-argument exception.
    CString GetNext(POSITION& pos) const;
    void Release();

private:
    CObList m_list;
};
