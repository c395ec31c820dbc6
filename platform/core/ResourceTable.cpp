#include "platform/core/ResourceTable.h"
#include "platform/core/files/PrivateProfile.h"

#include "platform/core/CodePage.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/String.h"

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

constexpr UINT kLanguageMarkerId = 25532;

struct LangData {
    std::vector<std::string_view> scripts;
    bool parsed = false;
    // Node-based, so pointers to the texts stay valid (LoadString with a
    // capacity of 0 hands them out).
    std::map<UINT, std::wstring> strings;
};

struct Module {
    std::wstring name;
    std::map<std::string, LangData> langs;
};

struct Registry {
    std::mutex mutex;
    // Handle n stands for modules[n - 1]; never shrinks.
    std::vector<std::unique_ptr<Module>> modules;
    std::wstring appModule;
    HINSTANCE resourceHandle = nullptr;
    bool languageApplied = false;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // lives until exit, for late lookups
    return *registry;
}

bool SameModuleName(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z')
            x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z')
            y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y)
            return false;
    }
    return true;
}

HINSTANCE HandleOf(size_t index)
{
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(index + 1));
}

// Caller holds the lock.
size_t ModuleIndexLocked(Registry& r, std::wstring_view name)
{
    for (size_t i = 0; i < r.modules.size(); ++i)
        if (SameModuleName(r.modules[i]->name, name))
            return i;
    auto m = std::make_unique<Module>();
    m->name = std::wstring(name);
    r.modules.push_back(std::move(m));
    return r.modules.size() - 1;
}

Module* ModuleOfLocked(Registry& r, HINSTANCE h)
{
    const auto v = reinterpret_cast<std::uintptr_t>(h);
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
    if (r.appModule.empty())
        r.appModule = ExecutableName();
    return r.appModule;
}

void EnsurePlatformScripts()
{
    kv_rc_register_kvplatform_platform();
}

// Language.ini is applied once, before the first string is read, the way
// the program's start-up sets the thread locale; from then on the thread
// locale (SetThreadLocale) decides. Caller holds the lock.
void ApplyLanguageSettingLocked(Registry& r)
{
    r.languageApplied = true;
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
    return KvThreadLocale() == kLcidJapanese ? 1041 : 1033;
}

const char* LangFolder(LANGID language)
{
    return PRIMARYLANGID(language) == LANG_JAPANESE ? "ja" : "en";
}

// The strings of a module in the current language, parsed on first use.
// Caller holds the lock.
const std::map<UINT, std::wstring>* StringsLocked(Registry& r, Module& m, LANGID language = 0)
{
    if (m.langs.empty())
        return nullptr;
    auto it = m.langs.find(LangFolder(language != 0 ? language : CurrentLanguageLocked(r)));
    if (it == m.langs.end())
        it = m.langs.begin();
    LangData& d = it->second;
    if (!d.parsed) {
        d.parsed = true;
        for (const auto script : d.scripts) {
            std::wstring error;
            if (!KvParseStringTables(script, d.strings, &error))
                std::cerr << "resource script of " << WideToUtf8(m.name) << " (" << it->first
                          << "): " << WideToUtf8(error) << "\n";
        }
    }
    return &d.strings;
}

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

// ---------------------------------------------------------------------------
// The script reader.

class ScriptReader {
public:
    ScriptReader(std::string_view text, std::map<UINT, std::wstring>& strings)
        : m_text(text), m_strings(strings), m_defines(m_ownDefines)
    {
    }
    // Reads a #define value with the names of its parent.
    ScriptReader(std::string_view text, const ScriptReader& parent)
        : m_text(text), m_line(parent.m_line), m_strings(parent.m_strings), m_defines(parent.m_defines)
    {
    }

    bool Run(std::wstring* error)
    {
        try {
            ReadTopLevel();
            return true;
        } catch (const std::runtime_error& e) {
            if (error != nullptr)
                *error = L"line " + std::to_wstring(m_line) + L": " + Utf8ToWide(e.what());
            return false;
        }
    }

private:
    enum class Kind { End, Name, Number, String, Punct, NewLine };
    struct Token {
        Kind kind = Kind::End;
        std::string text;   // name, punctuation, or the UTF-8 of a string
        std::uint32_t number = 0;
    };

    [[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek(size_t ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
    }

    // Skips blanks and comments; stops at a line break when asked to see it.
    void SkipSpace(bool stopAtNewLine)
    {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == '\n') {
                if (stopAtNewLine)
                    return;
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else if (c == '/' && Peek(1) == '/') {
                while (!AtEnd() && Peek() != '\n')
                    ++m_pos;
            } else if (c == '/' && Peek(1) == '*') {
                const size_t end = m_text.find("*/", m_pos + 2);
                if (end == std::string_view::npos)
                    Fail("comment not closed");
                m_line += static_cast<int>(std::count(m_text.begin() + static_cast<long>(m_pos),
                                                      m_text.begin() + static_cast<long>(end), '\n'));
                m_pos = end + 2;
            } else if (c == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
                m_pos += Peek(1) == '\n' ? 2 : 3; // line continuation
                ++m_line;
            } else {
                return;
            }
        }
    }

    static bool IsNameStart(char c)
    {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    }
    static bool IsNameChar(char c)
    {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    }

    void AppendCodePoint(std::string& out, std::uint32_t c)
    {
        const std::wstring w(1, static_cast<wchar_t>(c));
        out += WideToUtf8(w);
    }

    std::string ReadStringBody()
    {
        // At the opening quote.
        ++m_pos;
        std::string out;
        for (;;) {
            if (AtEnd())
                Fail("string not closed");
            const char c = Peek();
            if (c == '\n')
                Fail("line break inside a string");
            if (c == '"') {
                if (Peek(1) == '"') { // "" stands for one quote
                    out += '"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return out;
            }
            if (c != '\\') {
                out += c;
                ++m_pos;
                continue;
            }
            const char e = Peek(1);
            m_pos += 2;
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\b'; break; // right-aligned part of a menu text
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case '\'': out += '\''; break;
            case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                for (int i = 0; i < 2 && Peek() >= '0' && Peek() <= '7'; ++i)
                    v = v * 8 + static_cast<std::uint32_t>(Peek() - '0'), ++m_pos;
                AppendCodePoint(out, v);
                break;
            }
            case 'x': case 'X': {
                std::uint32_t v = 0;
                int digits = 0;
                while (digits < 4 && std::isxdigit(static_cast<unsigned char>(Peek()))) {
                    const char d = Peek();
                    v = v * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(d))
                                                                ? d - '0'
                                                                : (std::tolower(d) - 'a' + 10));
                    ++m_pos;
                    ++digits;
                }
                if (digits == 0)
                    Fail("\\x without digits");
                AppendCodePoint(out, v);
                break;
            }
            default:
                Fail(std::string("unknown escape \\") + e);
            }
        }
    }

    Token Next(bool stopAtNewLine = false)
    {
        SkipSpace(stopAtNewLine);
        Token t;
        if (AtEnd())
            return t;
        const char c = Peek();
        if (c == '\n') {
            t.kind = Kind::NewLine;
            return t;
        }
        if ((c == 'L' || c == 'l') && Peek(1) == '"') {
            ++m_pos;
            t.kind = Kind::String;
            t.text = ReadStringBody();
            return t;
        }
        if (c == '"') {
            t.kind = Kind::String;
            t.text = ReadStringBody();
            return t;
        }
        if (IsNameStart(c)) {
            const size_t start = m_pos;
            while (!AtEnd() && IsNameChar(Peek()))
                ++m_pos;
            t.kind = Kind::Name;
            t.text = std::string(m_text.substr(start, m_pos - start));
            return t;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            const size_t start = m_pos;
            while (!AtEnd() && (IsNameChar(Peek())))
                ++m_pos;
            std::string digits(m_text.substr(start, m_pos - start));
            while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' ||
                                       digits.back() == 'U' || digits.back() == 'u'))
                digits.pop_back();
            size_t used = 0;
            unsigned long v = 0;
            // Decimal unless 0x: a leading zero does not mean octal here.
            const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
            try {
                v = std::stoul(hex ? digits.substr(2) : digits, &used, hex ? 16 : 10);
                if (hex)
                    used += 2;
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != digits.size() || digits.empty())
                Fail("bad number " + std::string(m_text.substr(start, m_pos - start)));
            t.kind = Kind::Number;
            t.number = static_cast<std::uint32_t>(v);
            return t;
        }
        t.kind = Kind::Punct;
        t.text = std::string(1, c);
        ++m_pos;
        return t;
    }

    Token PeekToken()
    {
        const size_t pos = m_pos;
        const int line = m_line;
        Token t = Next();
        m_pos = pos;
        m_line = line;
        return t;
    }

    void SkipLine()
    {
        while (!AtEnd() && Peek() != '\n') {
            if (Peek() == '"') {
                Next(true);
                continue;
            }
            if (Peek() == '/' && (Peek(1) == '*' || Peek(1) == '/')) {
                SkipSpace(true);
                continue;
            }
            ++m_pos;
        }
    }

    static bool IsBegin(const Token& t)
    {
        return (t.kind == Kind::Name && t.text == "BEGIN") || (t.kind == Kind::Punct && t.text == "{");
    }
    static bool IsEnd(const Token& t)
    {
        return (t.kind == Kind::Name && t.text == "END") || (t.kind == Kind::Punct && t.text == "}");
    }

    // ---- #define values: numbers, names and simple sums.
    std::uint32_t EvalDefine(const std::string& name, int depth)
    {
        const auto it = m_defines.find(name);
        if (it == m_defines.end())
            Fail("unknown name " + name);
        if (depth > 32)
            Fail("definition of " + name + " refers to itself");
        ScriptReader sub(it->second, *this);
        const std::uint32_t v = sub.EvalExpr(depth + 1);
        sub.SkipSpace(false);
        if (!sub.AtEnd())
            Fail("definition of " + name + " is not a number");
        return v;
    }

    std::uint32_t EvalTerm(int depth)
    {
        Token t = Next();
        if (t.kind == Kind::Number)
            return t.number;
        if (t.kind == Kind::Name)
            return EvalDefine(t.text, depth);
        if (t.kind == Kind::Punct && t.text == "(") {
            const std::uint32_t v = EvalExpr(depth);
            const Token close = Next();
            if (close.kind != Kind::Punct || close.text != ")")
                Fail("')' expected");
            return v;
        }
        if (t.kind == Kind::Punct && t.text == "-")
            return 0u - EvalTerm(depth);
        if (t.kind == Kind::Punct && t.text == "~")
            return ~EvalTerm(depth);
        Fail("number expected");
    }

    std::uint32_t EvalExpr(int depth)
    {
        std::uint32_t v = EvalTerm(depth);
        for (;;) {
            const Token op = PeekToken();
            if (op.kind != Kind::Punct || (op.text != "+" && op.text != "-" && op.text != "|"))
                return v;
            Next();
            const std::uint32_t r = EvalTerm(depth);
            v = op.text == "+" ? v + r : op.text == "-" ? v - r : (v | r);
        }
    }

    void ReadDirective()
    {
        ++m_pos; // '#'
        SkipSpace(true);
        const Token word = Next(true);
        if (word.kind == Kind::Name && word.text == "define") {
            const Token name = Next(true);
            if (name.kind != Kind::Name)
                Fail("#define without a name");
            SkipSpace(true);
            const size_t start = m_pos;
            SkipLine();
            std::string value(m_text.substr(start, m_pos - start));
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
                value.pop_back();
            m_defines[name.text] = value;
            return;
        }
        if (word.kind == Kind::Name && word.text == "undef") {
            const Token name = Next(true);
            m_defines.erase(name.text);
        }
        // #include was resolved when the script was embedded; conditionals
        // and pragmas do not change what the tables hold here.
        SkipLine();
    }

    void ReadStringTable()
    {
        // Options (LANGUAGE, CHARACTERISTICS, VERSION, memory flags) up to BEGIN.
        for (;;) {
            const Token t = Next();
            if (t.kind == Kind::End)
                Fail("STRINGTABLE without BEGIN");
            if (IsBegin(t))
                break;
        }
        for (;;) {
            SkipSpace(false);
            if (Peek() == '#') {
                ReadDirective();
                continue;
            }
            const Token peek = PeekToken();
            if (peek.kind == Kind::End)
                Fail("STRINGTABLE without END");
            if (IsEnd(peek)) {
                Next();
                return;
            }
            const std::uint32_t id = EvalExpr(0);
            Token t = Next();
            if (t.kind == Kind::Punct && t.text == ",")
                t = Next();
            if (t.kind != Kind::String)
                Fail("text expected after string " + std::to_string(id));
            std::string text = t.text;
            while (PeekToken().kind == Kind::String)
                text += Next().text;
            if (id > 0xFFFF)
                Fail("string number " + std::to_string(id) + " is out of range");
            m_strings[id] = Utf8ToWide(text);
        }
    }

    // Skips a resource of another kind: a one-line resource (a file name)
    // or a header followed by a BEGIN ... END block.
    void SkipResource()
    {
        bool sawString = false;
        for (;;) {
            const Token t = Next(true);
            if (t.kind == Kind::NewLine || t.kind == Kind::End)
                break;
            if (IsBegin(t)) {
                SkipBlock();
                return;
            }
            if (t.kind == Kind::String)
                sawString = true;
        }
        const Token next = PeekToken();
        if (sawString && !IsBegin(next))
            return;
        // Header lines (STYLE, CAPTION, FONT ...) until the block.
        for (;;) {
            const Token t = Next();
            if (t.kind == Kind::End)
                Fail("resource without BEGIN");
            if (IsBegin(t)) {
                SkipBlock();
                return;
            }
        }
    }

    void SkipBlock()
    {
        int depth = 1;
        while (depth > 0) {
            const Token t = Next();
            if (t.kind == Kind::End)
                Fail("BEGIN without END");
            if (IsBegin(t))
                ++depth;
            else if (IsEnd(t))
                --depth;
        }
    }

    void ReadTopLevel()
    {
        for (;;) {
            SkipSpace(false);
            if (AtEnd())
                return;
            if (Peek() == '#') {
                ReadDirective();
                continue;
            }
            const Token t = Next();
            if (t.kind == Kind::Name && t.text == "STRINGTABLE") {
                ReadStringTable();
            } else if (t.kind == Kind::Name && (t.text == "LANGUAGE" || t.text == "CHARACTERISTICS" ||
                                                t.text == "VERSION")) {
                Next();
                if (PeekToken().kind == Kind::Punct && PeekToken().text == ",") {
                    Next();
                    Next();
                }
            } else if (t.kind == Kind::Name || t.kind == Kind::Number || t.kind == Kind::String) {
                SkipResource();
            } else {
                Fail("unexpected '" + t.text + "'");
            }
        }
    }

    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 1;
    std::map<UINT, std::wstring>& m_strings;
    std::map<std::string, std::string> m_ownDefines;
    std::map<std::string, std::string>& m_defines;
};

} // namespace

bool KvParseStringTables(std::string_view script, std::map<UINT, std::wstring>& strings, std::wstring* error)
{
    ScriptReader reader(script, strings);
    return reader.Run(error);
}

// ---------------------------------------------------------------------------

void KvRegisterResourceScript(const wchar_t* module, const char* lang, const unsigned char* data,
                              std::size_t size)
{
    if (module == nullptr || lang == nullptr || data == nullptr)
        return;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Module& m = *r.modules[ModuleIndexLocked(r, module)];
    LangData& d = m.langs[lang];
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Every shared library that links kvplatform registers the platform
    // scripts again; one copy is enough.
    for (const auto s : d.scripts)
        if (s == text)
            return;
    d.scripts.push_back(text);
    d.parsed = false;
    d.strings.clear();
}

HINSTANCE KvModuleHandle(const wchar_t* module)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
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
    r.resourceHandle = module;
}

LANGID KvResourceLanguage()
{
    std::wstring marker;
    if (KvLookupString(kLanguageMarkerId, marker)) {
        std::wstring upper = marker;
        for (auto& c : upper)
            if (c >= L'a' && c <= L'z')
                c = static_cast<wchar_t>(c - L'a' + L'A');
        return upper == L"ENGLISH" ? 1033 : 1041;
    }
    return 1041;
}

void KvSetResourceLanguage(LANGID language)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (language == 0) {
        SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
        ApplyLanguageSettingLocked(r);
        return;
    }
    r.languageApplied = true;
    // Other languages have no tables here; the choice stays.
    if (PRIMARYLANGID(language) == LANG_JAPANESE)
        SetThreadLocale(kLcidJapanese);
    else if (PRIMARYLANGID(language) == LANG_ENGLISH)
        SetThreadLocale(kLcidEnglish);
}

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
        text = *s;
        return true;
    }
    text.clear();
    return false;
}

bool KvPlatformString(UINT id, std::wstring& text, LANGID language)
{
    return KvFindString(KvModuleHandle(L"platform"), id, text, language);
}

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
    for (const auto s : it->second.scripts) {
        out += s;
        if (!out.empty() && out.back() != '\n')
            out += '\n';
    }
    return out;
}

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
    if (capacity == 0) {
        *reinterpret_cast<const wchar_t**>(buffer) = s != nullptr ? s->c_str() : nullptr;
        return s != nullptr ? static_cast<int>(s->size()) : 0;
    }
    const size_t n = s != nullptr ? std::min(s->size(), static_cast<size_t>(capacity - 1)) : 0;
    if (n > 0)
        std::wmemcpy(buffer, s->data(), n);
    buffer[n] = L'\0';
    return static_cast<int>(n);
}
