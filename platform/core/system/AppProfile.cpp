/*
 * Keeps program settings either in registry keys below HKEY_CURRENT_USER or in an INI file. The
 * choice is made anew at each read or write by UsesRegistry(), so SetRegistryKey and
 * SetProfileName belong before the first access; values stored earlier stay where they were
 * written. In registry mode a call opens its section key through GetSectionKey, does one operation
 * and closes the key again, so no key handle is held between calls. The recent-file list is read
 * and written through this same object and so follows the same choice.
 */
#include "platform/core/system/AppProfile.h"

#include "platform/core/LastError.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/RecentFileList.h"
#include "platform/core/system/Registry.h"

#include <cwchar>
#include <vector>

// The profile name is built from m_programName, which works because m_programName is declared
// first in the class and members are initialised in declaration order.
CAppProfile::CAppProfile(const wchar_t* programName)
    : m_programName(programName ? programName : L"KorvaneG"), m_profileName(m_programName + L".INI")
{
}

// Defined here because the header only forward-declares CRecentFileList, and the unique_ptr needs
// the complete type to delete it.
CAppProfile::~CAppProfile() = default;

// For a program "Demo" the profile name changes from "Demo.INI" to "Demo", so the keys lie below
// Software\<company>\Demo. A name set before with SetProfileName is kept unless it ends in ".INI".
void CAppProfile::SetRegistryKey(const wchar_t* company)
{
    m_registryKey = company ? company : L"";
    // With a registry key the profile name is the application's name.
    if (m_profileName.Right(4).CompareNoCase(L".INI") == 0)
        m_profileName = m_programName;
}

BOOL CAppProfile::SetProfileName(const wchar_t* name)
{
    if (name == nullptr || *name == 0 || std::wcspbrk(name, L"\\/") != nullptr) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    m_profileName = name;
    return TRUE;
}

CString CAppProfile::IniName() const { return m_profileName; }

HKEY CAppProfile::GetAppRegistryKey()
{
    if (m_registryKey.IsEmpty())
        return nullptr;
    HKEY app = nullptr;
    const CString path = L"Software\\" + m_registryKey + L"\\" + m_profileName;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                       &app, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return app;
}

// RegCreateKeyEx opens the key or creates it, so even a read leaves an empty section key behind.
// The caller closes the returned key; null means no section, no registry key name or a failed
// call.
HKEY CAppProfile::GetSectionKey(const wchar_t* section)
{
    if (section == nullptr)
        return nullptr;
    HKEY app = GetAppRegistryKey();
    if (app == nullptr)
        return nullptr;
    HKEY key = nullptr;
    // The result code is not needed: key stays null on failure. The parent can be closed straight
    // after, as the section key is a handle of its own.
    RegCreateKeyEx(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegCloseKey(app);
    return key;
}

// Negative numbers survive the unsigned return type: -1 is stored as 0xFFFFFFFF and is -1 again
// when the caller converts the result to int.
UINT CAppProfile::GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue)
{
    if (!UsesRegistry())
        return GetPrivateProfileInt(section, entry, defaultValue, IniName());
    HKEY key = GetSectionKey(section);
    if (key == nullptr)
        return static_cast<UINT>(defaultValue);
    DWORD value = 0;
    const LONG rc = KvRegGetDword(key, entry, value);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? value : static_cast<UINT>(defaultValue);
}

CString CAppProfile::GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue)
{
    if (!UsesRegistry())
        return KvGetPrivateProfileString(section, entry, defaultValue, IniName());
    HKEY key = GetSectionKey(section);
    CString value;
    if (key != nullptr) {
        const LONG rc = KvRegGetString(key, entry, value);
        RegCloseKey(key);
        if (rc == ERROR_SUCCESS)
            return value;
    }
    // Reached when the section cannot be opened or the entry cannot be read; an entry read
    // successfully is returned even when it is empty.
    return defaultValue ? CString(defaultValue) : CString();
}

BOOL CAppProfile::GetProfileBinary(const wchar_t* section, const wchar_t* entry, BYTE** data, UINT* bytes)
{
    if (data == nullptr || bytes == nullptr)
        return FALSE;
    *data = nullptr;
    *bytes = 0;
    if (!UsesRegistry()) {
        // The INI form is hex digits, two per byte.
        const CString hex = KvGetPrivateProfileString(section, entry, L"", IniName());
        // An odd digit count cannot be whole bytes, and an empty text counts as a missing entry.
        if (hex.IsEmpty() || hex.GetLength() % 2)
            return FALSE;
        const UINT n = static_cast<UINT>(hex.GetLength() / 2);
        auto* out = new BYTE[n];
        for (UINT i = 0; i < n; ++i) {
            // For letters the low four bits count from 1, so 'A' (0x41) gives 1 + 9 = 10; lower
            // case works as well, as 'f' (0x66) gives 6 + 9 = 15. "3F" thus becomes 3 << 4 | 15 =
            // 63.
            auto nib = [](wchar_t c) { return c >= L'A' ? (c & 0xF) + 9 : c - L'0'; };
            out[i] = static_cast<BYTE>((nib(hex[2 * i]) << 4) | nib(hex[2 * i + 1]));
        }
        *data = out;
        *bytes = n;
        return TRUE;
    }
    HKEY key = GetSectionKey(section);
    if (key == nullptr)
        return FALSE;
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns type and size; the second fetches the
    // bytes. Should the value grow in between, the second fails and the buffer is freed.
    LONG rc = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size);
    if (rc == ERROR_SUCCESS && type == REG_BINARY) {
        // At least one byte is allocated, so a zero-length value still yields a non-null pointer
        // and is reported as found with *bytes 0.
        auto* out = new BYTE[size ? size : 1];
        rc = RegQueryValueEx(key, entry, nullptr, &type, out, &size);
        if (rc == ERROR_SUCCESS) {
            *data = out;
            *bytes = size;
        } else {
            delete[] out;
        }
    }
    RegCloseKey(key);
    return *data != nullptr;
}

BOOL CAppProfile::WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value)
{
    if (!UsesRegistry()) {
        // The longest text, "-2147483648", takes 11 characters and the terminator.
        wchar_t text[16];
        std::swprintf(text, 16, L"%d", value);
        return WritePrivateProfileString(section, entry, text, IniName());
    }
    HKEY key = GetSectionKey(section);
    if (key == nullptr)
        return FALSE;
    const LONG rc = KvRegSetDword(key, entry, static_cast<DWORD>(value));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

BOOL CAppProfile::WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value)
{
    if (!UsesRegistry())
        return WritePrivateProfileString(section, entry, value, IniName());
    if (section == nullptr)
        return FALSE;
    // The section is deleted through its parent key; GetSectionKey would first create the very key
    // that is to go. A section that does not exist counts as deleted.
    if (entry == nullptr) {
        HKEY app = GetAppRegistryKey();
        if (app == nullptr)
            return FALSE;
        const LONG rc = RegDeleteKey(app, section);
        RegCloseKey(app);
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    }
    HKEY key = GetSectionKey(section);
    if (key == nullptr)
        return FALSE;
    LONG rc;
    if (value == nullptr) {
        rc = RegDeleteValue(key, entry);
        if (rc == ERROR_FILE_NOT_FOUND)
            rc = ERROR_SUCCESS;
    } else {
        rc = KvRegSetString(key, entry, CString(value));
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

BOOL CAppProfile::WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT bytes)
{
    if (!UsesRegistry()) {
        static const wchar_t* digits = L"0123456789ABCDEF";
        CString hex;
        for (UINT i = 0; i < bytes; ++i) {
            hex += digits[data[i] >> 4];
            hex += digits[data[i] & 15];
        }
        return WritePrivateProfileString(section, entry, hex, IniName());
    }
    HKEY key = GetSectionKey(section);
    if (key == nullptr)
        return FALSE;
    const LONG rc = RegSetValueEx(key, entry, 0, REG_BINARY, data, bytes);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

void CAppProfile::LoadStdProfileSettings(UINT maxRecentFiles)
{
    // The old list is dropped first, so a count of 0 leaves no list: GetRecentFileList then
    // returns null and SaveStdProfileSettings does nothing.
    m_recentFiles.reset();
    if (maxRecentFiles == 0)
        return;
    m_recentFiles = std::make_unique<CRecentFileList>(0, L"Recent File List", L"File%d", static_cast<int>(maxRecentFiles));
    m_recentFiles->ReadList(*this);
}

void CAppProfile::SaveStdProfileSettings()
{
    if (m_recentFiles)
        m_recentFiles->WriteList(*this);
}
