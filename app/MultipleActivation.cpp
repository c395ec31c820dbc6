/*
 * Keeps one on/off setting in the current user's registry hive; the getter turns each failure into
 * 0.
 */
#include "app/MultipleActivation.h"

#include "platform/core/LastError.h"
#include "platform/core/system/Registry.h"

namespace {
constexpr const wchar_t* kEnvKey = L"Software\\Pavix\\KorvaneEnv";
constexpr const wchar_t* kDisableValue = L"DisableMultipleActivation";
}  // namespace

int IsMultipleActivationDisabled()
{
    HKEY key = nullptr;
    // Opening with KEY_READ does not create the key, so merely asking leaves the registry
    // unchanged.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kEnvKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD value = 0;
    // Resetting to 0 means a failed read cannot hand on a partly set value.
    if (KvRegGetDword(key, kDisableValue, value) != ERROR_SUCCESS)
        value = 0;
    RegCloseKey(key);
    return static_cast<int>(value);
}

BOOL SetMultipleActivationDisabled(int value)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kEnvKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                       &disposition) != ERROR_SUCCESS)
        return FALSE;
    KvRegSetDword(key, kDisableValue, static_cast<DWORD>(value));
    RegCloseKey(key);
    return TRUE;
}
