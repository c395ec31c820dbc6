#pragma once
// The most-recently-used file list, newest first, kept in the profile as
// "<section>\File1".."FileN".

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CAppProfile;

class CRecentFileList {
public:
    CRecentFileList(UINT start, const wchar_t* section, const wchar_t* entryFormat, int size, int maxDisplayLength = 30);

    int GetSize() const { return static_cast<int>(m_names.size()); }
    // Empty for an unused slot.
    CString& operator[](int index) { return m_names.at(static_cast<size_t>(index)); }
    // Puts the file first; an entry of the same path (any case) moves up.
    virtual void Add(const wchar_t* path);
    virtual void Remove(int index);
    virtual void ReadList(CAppProfile& profile);
    virtual void WriteList(CAppProfile& profile);
    virtual ~CRecentFileList() = default;

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nMaxDisplayLength;

private:
    CString EntryName(int index) const;
    std::vector<CString> m_names;
};
