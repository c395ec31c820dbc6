/*
 * Reads the user list, the stored user and the start option from an ini file, keeps the current
 * user's name in memory and derives a user's profile name. ResolveStartupUser ties these together
 * and ends by setting the name that GetCurrentUserName returns.
 */
#include "settings/UserSet.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/files/PrivateProfile.h"
#include "settings/NamedSettingSets.h"
#include "settings/SelectUserDialog.h"

namespace {

// Names are read up to 254 characters.
constexpr DWORD kNameCapacity = 255;

// The local static is built on first use, so the name is ready even for a caller that runs during
// static initialisation.
CString& CurrentUser()
{
    static CString name = kDefaultUserName;
    return name;
}

CString ReadName(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue)
{
    wchar_t buffer[kNameCapacity] = {};
    GetPrivateProfileString(section, key, defaultValue, buffer, kNameCapacity, GetUserSetIniPath());
    return CString(buffer);
}

}  // namespace

CString GetUserSetIniPath()
{
    CString path;
    path = KvProgramFolderPath(L"UserSet.ini");
    return path;
}

int ReadUserNames(CStringArray& names)
{
    int count = 0;
    for (int i = 1;; ++i) {
        CString key;
        key.Format(L"NAME_%d", i);
        const CString name = ReadName(L"USER", key, L"");
        // With NAME_1 and NAME_3 stored, only NAME_1 is returned.
        if (name.IsEmpty())
            break;
        names.Add(name);
        ++count;
    }
    return count;
}

int ReadUserStartOption()
{
    return static_cast<int>(GetPrivateProfileInt(L"OPTION", L"RUN", 0, GetUserSetIniPath()));
}

CString ReadStoredCurrentUser() { return ReadName(L"CURRENT USER", L"NAME", kDefaultUserName); }

BOOL IsValidUserName(const wchar_t* name) { return IsValidSetName(name); }

CString GetCurrentUserName() { return CurrentUser(); }

void SetCurrentUserName(const wchar_t* name) { CurrentUser() = name != nullptr ? name : L""; }

CString MakeUserProfileName(const wchar_t* title, const wchar_t* userName)
{
    CString profile = title;
    // Tested before validity and without case: "default user" also gets the bare title.
    if (CString(userName).CompareNoCase(kDefaultUserName) == 0)
        return profile;
    if (!IsValidUserName(userName))
        return CString();
    profile += L" - ";
    profile += userName;
    return profile;
}

CString ResolveStartupUser(CWnd* parent)
{
    CString user = ReadStoredCurrentUser();
    const int option = ReadUserStartOption();
    if (user.CompareNoCase(kDefaultUserName) != 0) {
        BOOL listed = FALSE;
        if (IsValidUserName(user)) {
            CStringArray names;
            ReadUserNames(names);
            for (INT_PTR i = 0; i < names.GetSize() && !listed; ++i)
                listed = names[i].CompareNoCase(user) == 0;
        }
        // This changes the name in memory; without the dialog below, the ini file keeps the
        // unlisted one.
        if (!listed)
            user = kDefaultUserName;
    }
    if (option != 0) {
        CSelectUserDialog dialog(parent);
        dialog.m_strUserName = user;
        // The dialog's result is not tested: m_strUserName, preset with the checked name, is taken
        // and stored as it stands once the dialog closes.
        dialog.DoModal();
        user = dialog.m_strUserName;
        WritePrivateProfileString(L"CURRENT USER", L"NAME", user, GetUserSetIniPath());
    }
    SetCurrentUserName(user);
    return user;
}
