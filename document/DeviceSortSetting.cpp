#include "document/DeviceSortSetting.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"

#include <string>

BOOL CDeviceSortSetting::Read(const CString& path)
{
    // The values are taken as the file has them: one the combos do not
    // list leaves its combo without a selection, and the sort passes it by.
    m_nNullOption = static_cast<int>(GetPrivateProfileInt(L"METHOD", L"NOTDEVICEPAGE", -1, path));
    for (int s = 0; s < kSlots; ++s) {
        CString key;
        key.Format(L"PAGEKIND_%d", s);
        m_Slots[s] = static_cast<int>(GetPrivateProfileInt(L"DATA", key, 0, path));
    }
    return m_nNullOption != -1 ? TRUE : FALSE;
}

BOOL CDeviceSortSetting::Write(const CString& path) const
{
    CString text;
    text.Format(L"[METHOD]\r\nNOTDEVICEPAGE=%d\r\n[DATA]\r\n", m_nNullOption);
    for (int s = 0; s < kSlots; ++s) {
        CString line;
        line.Format(L"PAGEKIND_%d=%d\r\n", s, m_Slots[s]);
        text += line;
    }
    std::string bytes;
    for (int i = 0; i < text.GetLength(); ++i)
        bytes.push_back(static_cast<char>(text[i]));  // digits and ASCII names only
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

void CDeviceSortSetting::ResolveConflict(int s, int previous)
{
    if (s < 0 || s >= kSlots)
        return;
    for (int t = 0; t < kSlots; ++t) {
        if (t != s && m_Slots[t] == m_Slots[s]) {
            m_Slots[t] = previous;
            return;
        }
    }
}
