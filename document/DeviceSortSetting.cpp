#include "document/DeviceSortSetting.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"

#include <string>

BOOL CDeviceSortSetting::Read(const CString& path)
{
    int option = static_cast<int>(GetPrivateProfileInt(L"METHOD", L"NOTDEVICEPAGE", -1, path));
    BOOL ok = TRUE;
    if (option != 0 && option != 1) {
        option = -1;
        ok = FALSE;
    }
    m_nNullOption = option;
    for (int s = 0; s < kSlots; ++s) {
        CString key;
        key.Format(L"PAGEKIND_%d", s);
        int v = static_cast<int>(GetPrivateProfileInt(L"DATA", key, 0, path));
        if (v < 0 || v > kMaxSlotValue)
            v = 0;
        for (int t = 0; t < s && v != 0; ++t)
            if (m_Slots[t] == v)
                v = 0;
        m_Slots[s] = v;
    }
    return ok;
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
