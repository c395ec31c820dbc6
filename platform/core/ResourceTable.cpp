/*
 * Keeps the resource scripts embedded in the binaries and answers lookups of strings, menus, tool
 * bars, accelerators and dialogs by number. Registration just stores a view of the text under its
 * module and language; the first lookup that needs it parses it into tables, and a later
 * registration discards those tables again. A module is known by a small numeric handle, and the
 * thread locale selects the language unless the caller names one. One mutex guards the whole
 * registry, so functions ending in Locked expect it held and must not call the public functions
 * that take it.
 */
#include "platform/core/ResourceTable.h"
#include "platform/core/files/PrivateProfile.h"

#include "platform/core/AsciiCase.h"
#include "platform/core/CodePage.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/String.h"
#include "platform/core/rc/RcScript.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

// Defined by the generated source of the "platform" scripts that
// kvplatform embeds (cmake: kv_embed_resources(kvplatform MODULE platform)).
// Calling it keeps those scripts in every binary that links the library.
void kv_rc_register_kvplatform_platform();

namespace {

// Number of the string whose text tells which language the loaded tables are in; see
// KvResourceLanguage.
constexpr UINT kLanguageMarkerId = 25532;

// One language of one module: the scripts as registered and the tables made from them. The tables
// are filled when parsed is true.
struct LangData {
    struct Source {
        // A view, not a copy: the bytes handed to KvRegisterResourceScript must outlive the
        // registry.
        std::string_view text;
        std::string name;
    };
    std::vector<Source> scripts;
    bool parsed = false;
    // Node-based, so pointers to the texts stay valid (LoadString with a
    // capacity of 0 hands them out).
    std::map<UINT, std::wstring> strings;
    // Menus, tool bars and dialogs of all the scripts, by number.
    std::map<UINT, kvrc::Menu> menus;
    std::map<UINT, kvrc::ToolBar> toolbars;
    std::map<UINT, kvrc::AcceleratorTable> accelerators;
    std::map<UINT, kvrc::Dialog> dialogs;
};

// Languages are keyed by the name given at registration; lookups ask for "ja" or "en".
struct Module {
    std::wstring name;
    std::map<std::string, LangData> langs;
};

// The state shared by all functions here. The mutex is not recursive, so locking it twice on one
// thread would hang.
struct Registry {
    std::mutex mutex;
    // Handle n stands for modules[n - 1]; never shrinks.
    std::vector<std::unique_ptr<Module>> modules;
    // Empty until it is set or first needed; then it is the executable's file name.
    std::wstring appModule;
    // Null stands for the application module.
    HINSTANCE resourceHandle = nullptr;
    bool languageApplied = false;
};

Registry& TheRegistry()
{
    // Built on the first call, so a registration that runs before main() finds it ready.
    static Registry* registry = new Registry; // lives until exit, for late lookups
    return *registry;
}

bool SameModuleName(std::wstring_view a, std::wstring_view b)
{
    return KvEqualAsciiNoCase(a, b);
}

HINSTANCE HandleOf(size_t index)
{
    // Adding 1 keeps null free to mean no module: index 0 becomes handle 1.
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(index + 1));
}

// Caller holds the lock.
size_t ModuleIndexLocked(Registry& r, std::wstring_view name)
{
    for (size_t i = 0; i < r.modules.size(); ++i)
        if (SameModuleName(r.modules[i]->name, name))
            return i;
    // An unknown name gets an empty module at once. A handle can thus be asked for before the
    // module's scripts are registered, and it stays the right one afterwards.
    auto m = std::make_unique<Module>();
    m->name = std::wstring(name);
    r.modules.push_back(std::move(m));
    return r.modules.size() - 1;
}

Module* ModuleOfLocked(Registry& r, HINSTANCE h)
{
    const auto v = reinterpret_cast<std::uintptr_t>(h);
    // With three modules the handles 1 to 3 are accepted; null and anything higher give no module.
    if (v == 0 || v > r.modules.size())
        return nullptr;
    return r.modules[v - 1].get();
}

std::wstring ExecutableName()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return L"";
    return Utf8ToWide(exe.filename().string());
}

// Caller holds the lock.
const std::wstring& AppModuleLocked(Registry& r)
{
    // If the executable's name cannot be read the field stays empty, and the next call tries
    // again.
    if (r.appModule.empty())
        r.appModule = ExecutableName();
    return r.appModule;
}

void EnsurePlatformScripts()
{
    // Call this before taking the lock: KvRegisterResourceScript locks the same mutex.
    kv_rc_register_kvplatform_platform();
}

// Language.ini is applied once, before the first string is read, the way
// the program's start-up sets the thread locale; from then on the thread
// locale (SetThreadLocale) decides. Caller holds the lock.
void ApplyLanguageSettingLocked(Registry& r)
{
    r.languageApplied = true;
    // Other values, including the 0 of a missing entry, leave the thread locale as it is.
    const int setting = KvReadLanguageSetting();
    if (setting == 1)
        SetThreadLocale(kLcidJapanese);
    else if (setting == 2)
        SetThreadLocale(kLcidEnglish);
}

// Caller holds the lock.
LANGID CurrentLanguageLocked(Registry& r)
{
    if (!r.languageApplied)
        ApplyLanguageSettingLocked(r);
    // A thread locale other than Japanese selects English.
    return KvThreadLocale() == kLcidJapanese ? 1041 : 1033;
}

const char* LangFolder(LANGID language)
{
    // Compares the primary language, so regional variants match too; languages other than Japanese
    // map to "en".
    return PRIMARYLANGID(language) == LANG_JAPANESE ? "ja" : "en";
}

// Reads the scripts of one language on first use. Caller holds the lock.
void ParseLocked(const Module& m, const std::string& lang, LangData& d)
{
    if (d.parsed)
        return;
    // Set before parsing, so a faulty script is reported once and not at every lookup.
    d.parsed = true;
    // Scripts are read in the order of registration, and a later one replaces an earlier entry
    // with the same number.
    for (const auto& source : d.scripts) {
        kvrc::Script script;
        kvrc::Error error;
        const bool ok = kvrc::Parse(source.text, source.name, script, &error);
        if (!ok)
            std::cerr << "resource script of " << WideToUtf8(m.name) << " (" << lang << "): " << error.Text()
                      << "\n";
        // What was read before a fault stays usable.
        for (const auto& [id, text] : script.strings)
            d.strings[id] = Utf8ToWide(text);
        // Resources named by words are never asked for here: numbers only.
        for (auto& menu : script.menus)
            if (menu.name.empty())
                d.menus[menu.id] = std::move(menu);
        for (auto& bar : script.toolbars)
            if (bar.name.empty())
                d.toolbars[bar.id] = std::move(bar);
        for (auto& table : script.accelerators)
            if (table.name.empty())
                d.accelerators[table.id] = std::move(table);
        for (auto& dialog : script.dialogs)
            if (dialog.name.empty())
                d.dialogs[dialog.id] = std::move(dialog);
    }
}

// The data of a module in a language (0: the current one), parsed; the
// language it has when it lacks that one. Caller holds the lock.
LangData* LangLocked(Registry& r, Module& m, LANGID language)
{
    if (m.langs.empty())
        return nullptr;
    auto it = m.langs.find(LangFolder(language != 0 ? language : CurrentLanguageLocked(r)));
    // The map is sorted, so "en" is taken before "ja" when both exist but the requested name does
    // not.
    if (it == m.langs.end())
        it = m.langs.begin();
    ParseLocked(m, it->first, it->second);
    return &it->second;
}

// The strings of a module in the current language, parsed on first use.
// Caller holds the lock.
const std::map<UINT, std::wstring>* StringsLocked(Registry& r, Module& m, LANGID language = 0)
{
    LangData* d = LangLocked(r, m, language);
    return d != nullptr ? &d->strings : nullptr;
}

// A menu, tool bar or dialog by number: the module's language first, then
// the other one.
template <typename T>
bool FindResourceLocked(Registry& r, Module* m, UINT id, LANGID language, std::map<UINT, T> LangData::*table,
                        T& out)
{
    if (m == nullptr || m->langs.empty())
        return false;
    const LANGID first = language != 0 ? language : CurrentLanguageLocked(r);
    // Here the other language is tried even when just this one number is absent. Strings differ:
    // LangLocked changes language only when the module lacks the requested one altogether.
    const LANGID second = PRIMARYLANGID(first) == LANG_JAPANESE ? 1033 : 1041;
    for (const LANGID lang : {first, second}) {
        const auto it = m->langs.find(LangFolder(lang));
        if (it == m->langs.end())
            continue;
        ParseLocked(*m, it->first, it->second);
        const auto& entries = it->second.*table;
        const auto found = entries.find(id);
        if (found != entries.end()) {
            // Copied out because the table may be cleared by a registration once the lock is
            // released.
            out = found->second;
            return true;
        }
    }
    return false;
}

template <typename T>
bool FindResource(HINSTANCE module, UINT id, LANGID language, std::map<UINT, T> LangData::*table, T& out)
{
    EnsurePlatformScripts();
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A named module is searched alone. Null means the resource module first and then the
    // application's.
    if (module != nullptr)
        return FindResourceLocked(r, ModuleOfLocked(r, module), id, language, table, out);
    Module* current = ModuleOfLocked(r, r.resourceHandle);
    if (FindResourceLocked(r, current, id, language, table, out))
        return true;
    // Looking up the application may append a module to the vector; current stays valid because
    // each module is held by its own unique_ptr.
    Module* app = r.modules[ModuleIndexLocked(r, AppModuleLocked(r))].get();
    return app != current && FindResourceLocked(r, app, id, language, table, out);
}

// The result points into the table, so use or copy it while the lock is held.
const std::wstring* FindLocked(Registry& r, Module* m, UINT id, LANGID language = 0)
{
    if (m == nullptr)
        return nullptr;
    const auto* strings = StringsLocked(r, *m, language);
    if (strings == nullptr)
        return nullptr;
    const auto it = strings->find(id);
    return it == strings->end() ? nullptr : &it->second;
}

// Search order for strings: the resource module, the application, then the platform's own scripts.
// The comparisons keep a module that fills two of these roles from being searched twice.
const std::wstring* LookupLocked(Registry& r, UINT id)
{
    Module* current = ModuleOfLocked(r, r.resourceHandle);
    if (const auto* s = FindLocked(r, current, id))
        return s;
    Module* app = r.modules[ModuleIndexLocked(r, AppModuleLocked(r))].get();
    if (app != current)
        if (const auto* s = FindLocked(r, app, id))
            return s;
    Module* platform = r.modules[ModuleIndexLocked(r, L"platform")].get();
    if (platform != current && platform != app)
        return FindLocked(r, platform, id);
    return nullptr;
}

} // namespace

bool KvParseStringTables(std::string_view script, std::map<UINT, std::wstring>& strings, std::wstring* error)
{
    kvrc::Script parsed;
    kvrc::Error fault;
    // Entries read before a fault are still merged into strings, replacing those with the same
    // number; error is written on failure alone.
    const bool ok = kvrc::Parse(script, "", parsed, &fault);
    for (const auto& [id, text] : parsed.strings)
        strings[id] = Utf8ToWide(text);
    if (!ok && error != nullptr)
        *error = Utf8ToWide(fault.Text());
    return ok;
}

// This and the next three functions differ in the table they pass as a member pointer. When
// nothing is found, out is left unchanged.
bool KvFindMenuResource(HINSTANCE module, UINT id, kvrc::Menu& out, LANGID language)
{
    return FindResource(module, id, language, &LangData::menus, out);
}

bool KvFindToolBarResource(HINSTANCE module, UINT id, kvrc::ToolBar& out, LANGID language)
{
    return FindResource(module, id, language, &LangData::toolbars, out);
}

bool KvFindAcceleratorResource(HINSTANCE module, UINT id, kvrc::AcceleratorTable& out, LANGID language)
{
    return FindResource(module, id, language, &LangData::accelerators, out);
}

bool KvFindDialogResource(HINSTANCE module, UINT id, kvrc::Dialog& out, LANGID language)
{
    return FindResource(module, id, language, &LangData::dialogs, out);
}

// ---------------------------------------------------------------------------

void KvRegisterResourceScript(const wchar_t* module, const char* lang, const unsigned char* data,
                              std::size_t size, const char* name)
{
    // A call without module, language or data is ignored; a null name is replaced by the language
    // further down.
    if (module == nullptr || lang == nullptr || data == nullptr)
        return;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Module& m = *r.modules[ModuleIndexLocked(r, module)];
    LangData& d = m.langs[lang];
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Every shared library that links kvplatform registers the platform
    // scripts again; one copy is enough.
    for (const auto& s : d.scripts)
        if (s.text == text)
            return;
    d.scripts.push_back({text, name != nullptr ? name : std::string(lang)});
    // Drops what was parsed, so the next lookup reads all scripts of this language again, the new
    // one included. Text pointers that LoadString handed out for this module and language end
    // here.
    d.parsed = false;
    d.strings.clear();
    d.menus.clear();
    d.toolbars.clear();
    d.accelerators.clear();
    d.dialogs.clear();
}

HINSTANCE KvModuleHandle(const wchar_t* module)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The result is never null, since an unknown name is added as an empty module.
    return HandleOf(ModuleIndexLocked(r, module != nullptr ? module : L""));
}

std::wstring KvModuleName(HINSTANCE module)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const Module* m = ModuleOfLocked(r, module);
    return m != nullptr ? m->name : std::wstring();
}

void KvSetApplicationModule(const wchar_t* module)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A null or empty name returns to the executable's file name at the next use.
    r.appModule = module != nullptr ? module : L"";
}

HINSTANCE AfxGetInstanceHandle()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return HandleOf(ModuleIndexLocked(r, AppModuleLocked(r)));
}

HINSTANCE AfxGetResourceHandle()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.resourceHandle != nullptr)
        return r.resourceHandle;
    return HandleOf(ModuleIndexLocked(r, AppModuleLocked(r)));
}

void AfxSetResourceHandle(HINSTANCE module)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The handle is stored unchecked; one that stands for no module makes lookups go on to the
    // application module.
    r.resourceHandle = module;
}

LANGID KvResourceLanguage()
{
    std::wstring marker;
    // Must run without the lock, which KvLookupString takes itself. A missing marker counts as
    // Japanese, as does a marker text other than ENGLISH.
    if (KvLookupString(kLanguageMarkerId, marker)) {
        return KvEqualAsciiNoCase(marker, L"ENGLISH") ? 1033 : 1041;
    }
    return 1041;
}

void KvSetResourceLanguage(LANGID language)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Zero undoes an earlier choice: the system default comes first, then Language.ini may
    // override it.
    if (language == 0) {
        SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
        ApplyLanguageSettingLocked(r);
        return;
    }
    // Marks the setting as applied, so the first lookup does not replace this choice with the one
    // from Language.ini.
    r.languageApplied = true;
    // Other languages have no tables here; the choice stays.
    if (PRIMARYLANGID(language) == LANG_JAPANESE)
        SetThreadLocale(kLcidJapanese);
    else if (PRIMARYLANGID(language) == LANG_ENGLISH)
        SetThreadLocale(kLcidEnglish);
}

// Takes no registry lock itself, which lets ApplyLanguageSettingLocked call it with the lock held.
// The result is 0 when the entry is missing.
int KvReadLanguageSetting()
{
    CString file = KvProgramFolder();
    file += L"\\Language.ini";
    return static_cast<int>(GetPrivateProfileInt(L"KORVANE", L"LANGUAGE", 0, file));
}

bool KvFindString(HINSTANCE module, UINT id, std::wstring& text, LANGID language)
{
    EnsurePlatformScripts();
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A null module finds nothing here, unlike in LoadString, where it means the application.
    if (const auto* s = FindLocked(r, ModuleOfLocked(r, module), id, language)) {
        text = *s;
        return true;
    }
    text.clear();
    return false;
}

bool KvLookupString(UINT id, std::wstring& text)
{
    EnsurePlatformScripts();
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (const auto* s = LookupLocked(r, id)) {
        // The text is copied under the lock, so the caller's string does not depend on the tables.
        text = *s;
        return true;
    }
    text.clear();
    return false;
}

bool KvPlatformString(UINT id, std::wstring& text, LANGID language)
{
    // KvModuleHandle has released the lock by the time KvFindString takes it.
    return KvFindString(KvModuleHandle(L"platform"), id, text, language);
}

// Joins the registered texts as they are, without parsing them. The language must match its
// registered name exactly; an unknown one gives an empty string.
std::string KvResourceScript(const wchar_t* module, const char* lang)
{
    EnsurePlatformScripts();
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Module& m = *r.modules[ModuleIndexLocked(r, module != nullptr ? module : L"")];
    const auto it = m.langs.find(lang != nullptr ? lang : "");
    std::string out;
    if (it == m.langs.end())
        return out;
    for (const auto& s : it->second.scripts) {
        out += s.text;
        // Keeps the last line of one script from running into the first line of the next.
        if (!out.empty() && out.back() != '\n')
            out += '\n';
    }
    return out;
}

// Searches one module, without the fallback to others that KvLookupString has. A missing string
// gives 0 and, for a positive capacity, an empty buffer.
int LoadString(HINSTANCE module, UINT id, wchar_t* buffer, int capacity)
{
    if (buffer == nullptr || capacity < 0)
        return 0;
    EnsurePlatformScripts();
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Module* m = module != nullptr ? ModuleOfLocked(r, module)
                                  : r.modules[ModuleIndexLocked(r, AppModuleLocked(r))].get();
    const std::wstring* s = FindLocked(r, m, id);
    // In this mode buffer is really the address of a pointer, which receives the stored text
    // itself; the result is its full length.
    if (capacity == 0) {
        *reinterpret_cast<const wchar_t**>(buffer) = s != nullptr ? s->c_str() : nullptr;
        return s != nullptr ? static_cast<int>(s->size()) : 0;
    }
    // One place is kept for the terminator: capacity 5 and a text of 8 characters copy 4 and
    // return 4.
    const size_t n = s != nullptr ? std::min(s->size(), static_cast<size_t>(capacity - 1)) : 0;
    if (n > 0)
        std::wmemcpy(buffer, s->data(), n);
    buffer[n] = L'\0';
    return static_cast<int>(n);
}
