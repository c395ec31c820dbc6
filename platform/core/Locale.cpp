/*
 * Keeps a recorded locale for each C run-time category and answers the Windows language, code page
 * and version queries from fixed or environment-derived values. Both setlocale entry points go
 * through SetLocaleName, which parses the name, updates g_locale and builds the reply under one
 * mutex. The language queries lead to GetSystemDefaultLCID, which reads the environment once; its
 * value also decides what an empty locale name means and what the thread locale is until one is
 * set.
 */
#include "platform/core/Locale.h"

#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <optional>
#include <string>

namespace {

// The categories the C run time knows, in the order of its composite name.
struct Category {
    int id;
    const wchar_t* name;
};
constexpr std::array<Category, 5> kCategories = {{
    {LC_COLLATE, L"LC_COLLATE"},
    {LC_CTYPE, L"LC_CTYPE"},
    {LC_MONETARY, L"LC_MONETARY"},
    {LC_NUMERIC, L"LC_NUMERIC"},
    {LC_TIME, L"LC_TIME"},
}};

std::mutex g_localeMutex;
// Slot i belongs to kCategories[i], so the two arrays must keep the same order and length. Guarded
// by g_localeMutex.
std::array<KvLocaleKind, kCategories.size()> g_locale = {KvLocaleKind::C, KvLocaleKind::C, KvLocaleKind::C,
                                                          KvLocaleKind::C, KvLocaleKind::C};

// LC_ALL has no slot and gives -1 like an unknown category, so callers handle it first.
int IndexOf(int category)
{
    for (size_t i = 0; i < kCategories.size(); ++i)
        if (kCategories[i].id == category)
            return static_cast<int>(i);
    return -1;
}

const wchar_t* FullName(KvLocaleKind kind)
{
    switch (kind) {
    case KvLocaleKind::Japanese:
        return L"Japanese_Japan.932";
    case KvLocaleKind::English:
        return L"English_United States.1252";
    case KvLocaleKind::C:
        break;
    }
    return L"C";
}

std::optional<KvLocaleKind> ParseName(std::wstring_view name)
{
    // An empty name is the system's language, so it never yields C.
    if (name.empty())
        return GetSystemDefaultLCID() == kLcidJapanese ? KvLocaleKind::Japanese : KvLocaleKind::English;
    if (name == L"C")
        return KvLocaleKind::C;
    // The language part, before the country or the code page.
    const size_t cut = name.find_first_of(L"_.");
    // Without a separator, cut is npos and the whole name is taken; "ja_JP.UTF-8" is cut to "ja".
    std::wstring lang(name.substr(0, cut));
    for (wchar_t& c : lang)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (lang == L"japanese" || lang == L"jpn" || lang == L"ja")
        return KvLocaleKind::Japanese;
    if (lang == L"english" || lang == L"eng" || lang == L"en")
        return KvLocaleKind::English;
    return std::nullopt;
}

// Name of a category, or the composite of all when they differ; the caller holds the mutex.
std::wstring NameOf(int category)
{
    // IndexOf is not checked here: SetLocaleName has already refused unknown categories.
    if (category != LC_ALL)
        return FullName(g_locale[IndexOf(category)]);
    bool same = true;
    for (KvLocaleKind k : g_locale)
        same = same && k == g_locale[0];
    if (same)
        return FullName(g_locale[0]);
    // With only LC_TIME set to English this gives
    // "LC_COLLATE=C;LC_CTYPE=C;LC_MONETARY=C;LC_NUMERIC=C;LC_TIME=English_United States.1252".
    std::wstring composite;
    for (size_t i = 0; i < kCategories.size(); ++i) {
        if (i > 0)
            composite += L';';
        composite += kCategories[i].name;
        composite += L'=';
        composite += FullName(g_locale[i]);
    }
    return composite;
}

std::optional<std::wstring> SetLocaleName(int category, const wchar_t* locale)
{
    if (category != LC_ALL && IndexOf(category) < 0)
        return std::nullopt;
    // Held until the reply is built, so the returned name matches what this call set even when
    // another thread sets a locale.
    std::lock_guard lock(g_localeMutex);
    if (locale != nullptr) {
        // Parsed before anything is written, so an unknown name leaves every category as it was.
        const std::optional<KvLocaleKind> kind = ParseName(locale);
        if (!kind)
            return std::nullopt;
        if (category == LC_ALL)
            g_locale.fill(*kind);
        else
            g_locale[IndexOf(category)] = *kind;
    }
    return NameOf(category);
}

// 0 means not set yet; GetThreadLocale then falls back to the system's language.
std::atomic<LCID> g_threadLocale{0};

}  // namespace

wchar_t* _wsetlocale(int category, const wchar_t* locale)
{
    // One buffer per thread keeps the returned pointer valid after the mutex is released; a failed
    // call leaves the earlier text in place.
    thread_local std::wstring result;
    const std::optional<std::wstring> name = SetLocaleName(category, locale);
    if (!name)
        return nullptr;
    result = *name;
    return result.data();
}

char* KvSetLocale(int category, const char* locale)
{
    thread_local std::string result;
    std::wstring wide;
    if (locale != nullptr)
        wide = Cp932ToWide(locale);
    // Null must stay null here: an empty string would set the system's language instead of only
    // asking.
    const std::optional<std::wstring> name = SetLocaleName(category, locale ? wide.c_str() : nullptr);
    if (!name)
        return nullptr;
    result = WideToCp932(*name);
    return result.data();
}

KvLocaleKind KvCurrentLocale(int category)
{
    // LC_ALL has no single answer when the categories differ, so LC_CTYPE speaks for it.
    const int i = IndexOf(category == LC_ALL ? LC_CTYPE : category);
    if (i < 0)
        return KvLocaleKind::C;
    std::lock_guard lock(g_localeMutex);
    return g_locale[i];
}

bool IsEnglishTimeLocale() { return KvCurrentLocale(LC_TIME) == KvLocaleKind::English; }

LCID KvLanguageFromEnvironment()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset and the next one is tried.
        if (value != nullptr && *value != '\0')
            return std::strncmp(value, "ja", 2) == 0 ? kLcidJapanese : kLcidEnglish;
    }
    return kLcidEnglish;
}

LCID GetSystemDefaultLCID()
{
    // Initialised once, on first use; later changes to the environment are not seen.
    static const LCID system = KvLanguageFromEnvironment();
    return system;
}

LCID GetUserDefaultLCID() { return GetSystemDefaultLCID(); }
LANGID GetUserDefaultLangID() { return static_cast<LANGID>(GetUserDefaultLCID()); }
LANGID GetSystemDefaultLangID() { return static_cast<LANGID>(GetSystemDefaultLCID()); }
LANGID GetUserDefaultUILanguage() { return static_cast<LANGID>(GetUserDefaultLCID()); }
LANGID GetSystemDefaultUILanguage() { return static_cast<LANGID>(GetSystemDefaultLCID()); }

LCID GetThreadLocale()
{
    const LCID current = g_threadLocale.load();
    return current != 0 ? current : GetSystemDefaultLCID();
}

BOOL SetThreadLocale(LCID locale)
{
    // Resolved before the check, so the stored value is always one of the two concrete languages,
    // never a placeholder.
    if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT)
        locale = GetSystemDefaultLCID();
    if (locale != kLcidJapanese && locale != kLcidEnglish) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    g_threadLocale.store(locale);
    return TRUE;
}

LCID KvThreadLocale() { return GetThreadLocale(); }

UINT GetACP() { return 932; }
UINT GetOEMCP() { return 932; }

namespace {

// Leaves dwOSVersionInfoSize alone; the service pack and product fields are written only for the
// extended form.
void FillVersion(OSVERSIONINFOEX& v, bool extended)
{
    v.dwMajorVersion = kKvWindowsMajor;
    v.dwMinorVersion = kKvWindowsMinor;
    v.dwBuildNumber = kKvWindowsBuild;
    v.dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::wmemset(v.szCSDVersion, 0, std::size(v.szCSDVersion));
    if (extended) {
        v.wServicePackMajor = 0;
        v.wServicePackMinor = 0;
        v.wSuiteMask = 0;
        v.wProductType = VER_NT_WORKSTATION;
        v.wReserved = 0;
    }
}

}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* info)
{
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The size field, not the pointer's type, tells which structure the caller really has, which
    // is what makes the downcast valid. The overloads forward to each other only on the other's
    // size, so they cannot loop.
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEX))
        return GetVersionEx(static_cast<OSVERSIONINFOEX*>(info));
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // Filled in a temporary because FillVersion takes the extended form; copying field by field
    // keeps the caller's size field.
    OSVERSIONINFOEX full{};
    FillVersion(full, false);
    info->dwMajorVersion = full.dwMajorVersion;
    info->dwMinorVersion = full.dwMinorVersion;
    info->dwBuildNumber = full.dwBuildNumber;
    info->dwPlatformId = full.dwPlatformId;
    std::wmemcpy(info->szCSDVersion, full.szCSDVersion, std::size(info->szCSDVersion));
    return TRUE;
}

BOOL GetVersionEx(OSVERSIONINFOEX* info)
{
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFO))
        return GetVersionEx(static_cast<OSVERSIONINFO*>(info));
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    FillVersion(*info, true);
    return TRUE;
}

// 10 | 0 << 8 | 22631 << 16 gives 0x5867000A.
DWORD GetVersion() { return kKvWindowsMajor | (kKvWindowsMinor << 8) | (kKvWindowsBuild << 16); }
