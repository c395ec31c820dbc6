#pragma once
// What CFile::GetStatus reports of a file.

#include "platform/core/Time.h"
#include "platform/core/Types.h"
#include "platform/core/files/Path.h"

struct CFileStatus {
    CTime m_ctime;          // creation: birth time, else the change time
    CTime m_mtime;          // last modification
    CTime m_atime;          // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;   // CFile::Attribute bits; readOnly from the owner's write permission
    wchar_t m_szFullName[_MAX_PATH] = {};
};
