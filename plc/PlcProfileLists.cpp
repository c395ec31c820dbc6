/*
 * Keeps a string list in the profile, with array index 0 stored under NAME_1.
 */
#include "plc/PlcProfileLists.h"

#include "common/AppShell.h"
#include "platform/core/system/AppProfile.h"

namespace {
CString ProfileNameKey(INT_PTR n)
{
    CString key;
    key.Format(L"NAME_%d", static_cast<int>(n));
    return key;
}
}  // namespace

void ReadProfileNameList(const wchar_t* section, CStringArray& names)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    for (int n = 1;; ++n) {
        const CString name = profile.GetProfileString(section, ProfileNameKey(n), L"");
        if (name.IsEmpty())
            break;
        // Appends to what the caller's array already holds.
        names.Add(name);
    }
}

void WriteProfileNameList(const wchar_t* section, const CStringArray& names)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    // Without this, keys of a longer earlier list would be read back after the new last name.
    profile.WriteProfileString(section, nullptr, nullptr);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        profile.WriteProfileString(section, ProfileNameKey(i + 1), names[i]);
}
