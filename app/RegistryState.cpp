/*
 * Reads, writes, copies and deletes small records below HKEY_CURRENT_USER, with KvRegKey closing
 * its handle at the end of the scope. The largest part, RepairBarsLayout, moves the saved bar
 * entries through two scratch keys: one collects the entries worth keeping under new numbers, the
 * other holds each entry found as it was. The live entries are deleted only after both copies are
 * complete, so an early failure leaves them alone and a later one can be rolled back.
 */
#include "app/RegistryState.h"

#include "platform/core/LastError.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/system/Registry.h"

#include <vector>

namespace {

constexpr DWORD kFloatingDockBarId = 59423;

// Owns one key handle. Call Open or Create once per object, as a second call would overwrite the
// handle without closing the first. Copying is barred because two owners would close the same
// handle twice.
class KvRegKey {
public:
    KvRegKey() = default;
    ~KvRegKey()
    {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    KvRegKey(const KvRegKey&) = delete;
    KvRegKey& operator=(const KvRegKey&) = delete;
    bool Open(const CString& path) { return RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &m_key) == ERROR_SUCCESS; }
    bool Create(const CString& path)
    {
        return RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr) ==
               ERROR_SUCCESS;
    }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool KeyExists(const CString& path)
{
    KvRegKey key;
    return key.Open(path);
}

CString BarEntryPath(const CString& base, int n)
{
    CString path;
    path.Format(L"%s\\BarsLayout-Bar%d", base.GetString(), n);
    return path;
}

// GetLength leaves out the terminating zero, so the stored byte count covers the characters alone;
// a reader must go by the size and not look for a zero.
bool WriteUnterminated(HKEY key, const wchar_t* name, const CString& text)
{
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                         static_cast<DWORD>(text.GetLength() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// Deletes "<base>\BarsLayout-Bar0", -Bar1 ... until a deletion fails.
void DeleteBarEntries(const CString& base, int limit)
{
    // Stopping at the first failure also ends the loop at the first gap in the numbers, so limit
    // may be larger than the number of entries present.
    for (int n = 0; n < limit; ++n)
        if (RegDeleteKey(HKEY_CURRENT_USER, BarEntryPath(base, n)) != ERROR_SUCCESS)
            break;
}

// Copies entries 0..count-1 of one base to another; false at the first
// failed copy.
bool CopyBarEntries(const CString& from, const CString& to, int count, KvRegistryKeyCopy copy)
{
    for (int n = 0; n < count; ++n)
        if (!copy(BarEntryPath(from, n), BarEntryPath(to, n)))
            return false;
    return true;
}

}  // namespace

BOOL KvWriteVersionToRegistry(const CString& makerKey, const CString& tag, const CString& version,
                              const CString& revision, const CString& location)
{
    CString path;
    path.Format(L"%s\\%s", makerKey.GetString(), tag.GetString());
    KvRegKey key;
    if (!key.Create(path))
        return FALSE;
    const bool ok = WriteUnterminated(key.Get(), L"Version", version) &&
                    WriteUnterminated(key.Get(), L"Revision", revision) &&
                    WriteUnterminated(key.Get(), L"Location", location);
    return ok ? TRUE : FALSE;
}

DWORD ReadLibraryEditPermission()
{
    KvRegKey key;
    if (!key.Open(L"Software\\Pavix\\AUTHORITY\\Administrator"))
        return 1;
    DWORD type = 0, value = 0, bytes = sizeof value;
    if (RegQueryValueEx(key.Get(), L"Permit", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || bytes != sizeof value)
        return 1;
    return value;
}

BOOL CopyRegistryKey(const CString& source, const CString& target)
{
    // The old target goes first so that values the source lacks do not survive the copy. The
    // result is ignored: a missing target is no error, and one with subkeys stays and is written
    // over.
    RegDeleteKey(HKEY_CURRENT_USER, target);
    KvRegKey to;
    if (!to.Create(target))
        return TRUE;
    KvRegKey from;
    if (!from.Open(source))
        return TRUE;
    std::vector<BYTE> data(4096);
    for (DWORD index = 0;; ++index) {
        wchar_t name[260] = {};
        // RegEnumValue overwrites both sizes with the actual ones, so they are set again for each
        // value. Data above 4096 bytes gives an error status and makes the copy return FALSE.
        DWORD nameChars = 260, type = 0, bytes = static_cast<DWORD>(data.size());
        const LONG status = RegEnumValue(from.Get(), index, name, &nameChars, nullptr, &type, data.data(), &bytes);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS)
            return FALSE;
        if (RegSetValueEx(to.Get(), name, 0, type, data.data(), bytes) != ERROR_SUCCESS)
            return FALSE;
    }
    return TRUE;
}

BOOL RepairBarsLayout(const CString& makerKey, const CString& appName, KvRegistryKeyCopy copy)
{
    // Every value is copied twice and back: the registry file is written
    // once, when the repair is done, rather than once per value.
    CDeferredWrites batch;
    CString base, summaryPath, temp, keep;
    base.Format(L"%s\\%s", makerKey.GetString(), appName.GetString());
    summaryPath.Format(L"%s\\BarsLayout-Summary", base.GetString());
    temp.Format(L"%s\\Temp", makerKey.GetString());
    // A second scratch copy of everything as it was, so a failure while
    // copying back can put the saved state back whole.
    keep.Format(L"%s\\TempKeep", makerKey.GetString());

    // Without a readable Bars count the loop below may run to 999, but it ends at the first
    // missing number.
    int count = 999;
    bool hasSummary = false;
    {
        KvRegKey summary;
        DWORD bars = 0;
        if (summary.Open(summaryPath)) {
            hasSummary = true;
            if (KvRegGetDword(summary.Get(), L"Bars", bars) == ERROR_SUCCESS)
                count = static_cast<int>(bars);
        }
    }

    bool ok = true;
    int kept = 0;   // surviving entries copied to the scratch key
    int found = 0;  // entries that existed
    // With Bar0 and Bar2 complete and Bar1 lacking its BarID, found ends at 3 and kept at 2: Bar2
    // is stored as Bar1 in temp and later in base, and an existing summary gets 2.
    for (int j = 0; j < count; ++j) {
        KvRegKey entry;
        if (!entry.Open(BarEntryPath(base, j)))
            break;
        ++found;
        // Saved before the checks and under its old number j, so an entry dropped below can still
        // be restored.
        if (!CopyRegistryKey(BarEntryPath(base, j), BarEntryPath(keep, j))) {
            ok = false;
            break;
        }
        DWORD barId = 0, bars = 0;
        if (KvRegGetDword(entry.Get(), L"BarID", barId) != ERROR_SUCCESS)
            continue;
        if (barId == kFloatingDockBarId && KvRegGetDword(entry.Get(), L"Bars", bars) != ERROR_SUCCESS)
            continue;
        if (!copy(BarEntryPath(base, j), BarEntryPath(temp, kept))) {
            ok = false;
            break;
        }
        ++kept;
    }

    if (ok) {
        DeleteBarEntries(base, found);
        if (!CopyBarEntries(temp, base, kept, copy)) {
            ok = false;
            // Put back what was there before the repair.
            DeleteBarEntries(base, kept);
            CopyBarEntries(keep, base, found, CopyRegistryKey);
            kept = found;
        }
    }

    // RegDeleteKey does not remove a key that has subkeys, so the entries go before the scratch
    // keys themselves.
    DeleteBarEntries(temp, kept);
    RegDeleteKey(HKEY_CURRENT_USER, temp);
    DeleteBarEntries(keep, found);
    RegDeleteKey(HKEY_CURRENT_USER, keep);

    if (ok && hasSummary && KeyExists(summaryPath)) {
        KvRegKey summary;
        if (summary.Create(summaryPath))
            KvRegSetDword(summary.Get(), L"Bars", static_cast<DWORD>(kept));
    }
    return ok ? TRUE : FALSE;
}

BOOL KvDeleteProfileKey(const CString& makerKey, const CString& appName, const CString& subKey)
{
    CString path;
    // Software is put in front here, so makerKey is the bare name, unlike in
    // KvWriteVersionToRegistry and RepairBarsLayout, which use it as the path from the root.
    path.Format(L"Software\\%s\\%s\\%s", makerKey.GetString(), appName.GetString(), subKey.GetString());
    return RegDeleteKey(HKEY_CURRENT_USER, path) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL KvDeleteProfileValue(const CString& makerKey, const CString& appName, const CString& section,
                          const CString& valueName)
{
    CString path;
    path.Format(L"Software\\%s\\%s\\%s", makerKey.GetString(), appName.GetString(), section.GetString());
    KvRegKey key;
    if (!key.Open(path))
        return FALSE;
    return RegDeleteValue(key.Get(), valueName) == ERROR_SUCCESS ? TRUE : FALSE;
}
