/*
 * Keeps a most-recent-first list of names in the application profile and copies registry keys with
 * all their values and subkeys. The name list has no stored count: numbered keys are read until
 * the first empty one, so the writer has to keep the numbers without gaps. The registry copy
 * creates the target key, fills in the values, then calls itself for each subkey, and stops at the
 * first error.
 */
#include "common/DesignerList.h"

#include "common/AppShell.h"
#include "platform/core/StringArray.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/AppProfile.h"

#include <vector>

namespace {
const wchar_t kDesignerSection[] = L"DESIGNER";

CString DesignerKey(int n)
{
    CString key;
    key.Format(L"NAME_%d", n);
    return key;
}
}  // namespace

void GetDesignerNames(CStringArray& names)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    for (int n = 1;; ++n) {
        const CString name = profile.GetProfileString(kDesignerSection, DesignerKey(n), L"");
        if (name.IsEmpty())
            break;
        names.Add(name);
    }
}

// With A, B, C stored, adding B writes B as NAME_1, A as NAME_2 and C as NAME_3. An empty name is
// refused because it would end the list for every later read.
void AddDesignerName(const CString& name)
{
    if (name.IsEmpty())
        return;
    CStringArray old;
    // The old list is read in full before anything is written, since writing NAME_1 overwrites its
    // first entry.
    GetDesignerNames(old);
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileString(kDesignerSection, DesignerKey(1), name);
    int next = 2;
    for (INT_PTR i = 0; i < old.GetSize(); ++i) {
        if (KvEqualNoCase(old[i], name))
            continue;
        profile.WriteProfileString(kDesignerSection, DesignerKey(next++), old[i]);
    }
    // The old list may have held the name more than once: keys past the new
    // end go, so no stale name follows the list.
    for (INT_PTR n = next; n <= old.GetSize() + 1; ++n)
        profile.WriteProfileString(kDesignerSection, DesignerKey(static_cast<int>(n)), nullptr);
}

BOOL WriteProfileInt(const wchar_t* section, const wchar_t* key, int value, const wchar_t* iniFile)
{
    CString text;
    text.Format(L"%d", value);
    return WritePrivateProfileString(section, key, text, iniFile);
}

// A target that already exists is opened and merged into: equal value names are overwritten and
// others stay. After a failure, what was copied so far remains.
LONG CopyRegistryTree(HKEY source, HKEY parent, const wchar_t* name)
{
    HKEY target = nullptr;
    DWORD disposition = 0;
    LONG result = RegCreateKeyEx(parent, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, &disposition);
    if (result != ERROR_SUCCESS)
        return result;

    std::vector<BYTE> data(1024);
    for (DWORD index = 0;;) {
        wchar_t valueName[262] = {};
        // Both sizes are input and output of RegEnumValue, so they are set again before each call.
        DWORD nameChars = 262;
        DWORD type = 0;
        DWORD bytes = static_cast<DWORD>(data.size());
        result = RegEnumValue(source, index, valueName, &nameChars, nullptr, &type, data.data(), &bytes);
        if (result == ERROR_MORE_DATA) {
            // When the data does not fit, bytes holds the size needed. The index is not advanced,
            // so the same value is read again into the larger buffer.
            data.resize(bytes);
            continue;
        }
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS) {
            RegCloseKey(target);
            return result;
        }
        result = RegSetValueEx(target, valueName, 0, type, data.data(), bytes);
        if (result != ERROR_SUCCESS) {
            RegCloseKey(target);
            return result;
        }
        ++index;
    }

    const size_t newNameLength = wcslen(name);
    for (DWORD index = 0;; ++index) {
        wchar_t subName[262] = {};
        DWORD subChars = 262;
        result = RegEnumKeyEx(source, index, subName, &subChars, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS) {
            RegCloseKey(target);
            return result;
        }
        // The target was created below parent before this loop, so it can turn up in its own
        // enumeration. For the new name "Copy2" the subkeys "Copy2" and "Copy" are passed over,
        // while "Copy23" is longer and is copied. The test compares handles, so it applies only
        // when the caller passes the same handle twice.
        if (source == parent && subChars <= newNameLength &&
            KvEqualNoCase(CString(subName), CString(name).Left(static_cast<int>(subChars))))
            continue;
        HKEY sub = nullptr;
        result = RegOpenKeyEx(source, subName, 0, KEY_ALL_ACCESS, &sub);
        if (result != ERROR_SUCCESS) {
            RegCloseKey(target);
            return result;
        }
        result = CopyRegistryTree(sub, target, subName);
        RegCloseKey(sub);
        if (result != ERROR_SUCCESS) {
            RegCloseKey(target);
            return result;
        }
    }
    return RegCloseKey(target);
}

LONG CopyRegistrySubtree(HKEY root, const wchar_t* path, const wchar_t* child, const wchar_t* newName)
{
    CString sourcePath;
    sourcePath.Format(L"%s\\%s", path, child);
    HKEY source = nullptr;
    LONG result = RegOpenKeyEx(root, sourcePath, 0, KEY_READ, &source);
    if (result != ERROR_SUCCESS)
        return result;
    // The copy is created below this key, so it needs write access.
    HKEY parent = nullptr;
    result = RegOpenKeyEx(root, path, 0, KEY_ALL_ACCESS, &parent);
    if (result == ERROR_SUCCESS) {
        result = CopyRegistryTree(source, parent, newName);
        RegCloseKey(parent);
    }
    // The source handle is closed whether or not the parent could be opened, and the first error
    // is what the caller gets.
    RegCloseKey(source);
    return result;
}
