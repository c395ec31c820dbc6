#pragma once
// The application profile behind CWinApp's GetProfile.../WriteProfile...
// With a registry key ("Pavix") the sections are keys below
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>; without one the
// profile is the INI file "<program>.INI", which as a bare name lives in the
// Windows folder. Integers are REG_DWORD, strings REG_SZ, binary REG_BINARY.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <memory>

class CRecentFileList;

class CAppProfile {
public:
    // programName: the executable's name without folder or extension.
    explicit CAppProfile(const wchar_t* programName = L"KorvaneG");
    ~CAppProfile();

    void SetRegistryKey(const wchar_t* company);
    // The per-user switch ("<title> - <user>"). A name with a backslash or
    // slash would make subkeys (or folders): it is refused with FALSE and
    // the profile stays as it was.
    BOOL SetProfileName(const wchar_t* name);
    const CString& GetRegistryKey() const { return m_registryKey; }
    const CString& GetProfileName() const { return m_profileName; }
    bool UsesRegistry() const { return !m_registryKey.IsEmpty(); }

    UINT GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue);
    CString GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue = nullptr);
    // *data is allocated with new[]; the caller deletes it with delete[].
    BOOL GetProfileBinary(const wchar_t* section, const wchar_t* entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value);
    // A null entry deletes the whole section; a null value deletes the entry.
    BOOL WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value);
    BOOL WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT bytes);

    // "Software\<registry key>\<profile name>", created when missing; the
    // caller closes it. Null without a registry key.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(const wchar_t* section);

    // The recent-file list ("Recent File List", "File1".."FileN").
    void LoadStdProfileSettings(UINT maxRecentFiles = 4);
    CRecentFileList* GetRecentFileList() const { return m_recentFiles.get(); }
    void SaveStdProfileSettings();

private:
    CString IniName() const;

    CString m_programName;
    CString m_registryKey;
    CString m_profileName;
    std::unique_ptr<CRecentFileList> m_recentFiles;
};
