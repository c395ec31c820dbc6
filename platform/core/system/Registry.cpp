/*
 * Answers the Windows registry calls for HKEY_CURRENT_USER from a tree of keys and values in
 * memory, backed by one text file. A call takes the lock, turns its handle into a path, lets Load
 * refresh the tree when the file has changed, and then resolves the path to a key. A change edits
 * the tree and goes through CommitRegistry, which rewrites the whole file or, while writes are
 * deferred, leaves that to FlushDeferredSave. Pointers into the tree are good only under the lock
 * and until the tree is dropped, which is why handles carry paths.
 */
#include "platform/core/system/Registry.h"

#include "platform/core/files/DeferredWrites.h"

#include "platform/core/CodePage.h"
#include "platform/core/HexDigit.h"
#include "platform/core/LastError.h"
#include "platform/core/Time.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace {

struct Value {
    std::wstring name;
    DWORD type = REG_NONE;
    std::string data; // as stored: strings in UTF-16LE
};

struct Key {
    std::wstring name;
    // Held by pointer so that a Key keeps its address when a sibling is added and the vector
    // grows.
    std::vector<std::unique_ptr<Key>> subkeys;
    std::vector<Value> values;

    Key* Sub(const std::wstring& n) const
    {
        for (const auto& k : subkeys)
            if (k->name.size() == n.size() && KvCompareNoCase(k->name.c_str(), n.c_str()) == 0)
                return k.get();
        return nullptr;
    }
    Value* Find(const std::wstring& n)
    {
        for (auto& v : values)
            if (v.name.size() == n.size() && KvCompareNoCase(v.name.c_str(), n.c_str()) == 0)
                return &v;
        return nullptr;
    }
};

// Names its key by path, not by pointer, so a handle outlives a reload of the tree. If the path no
// longer resolves, calls through the handle report ERROR_KEY_DELETED.
struct Handle {
    std::vector<std::wstring> path;
};

std::recursive_mutex g_registryMutex;
// Null means that the next Load must read the file. Resolve dereferences it, so Load has to run
// first.
std::unique_ptr<Key> g_root;
// The open handles, owned from NewHandle until RegCloseKey.
std::set<Handle*> g_handles;
// Tells whether the file is still the one last read or written. The inode catches a file put in
// place of another with equal size and time; two stamps of a missing file are equal, so an empty
// tree is kept too.
struct FileStamp {
    bool present = false;
    long long mtime = 0;
    long long size = 0;
    unsigned long long ino = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp g_stamp;
std::string g_loadedFrom;

// Takes the first variable that is set and not empty. With only HOME=/home/u the file is
// /home/u/.config/korvane/registry/HKEY_CURRENT_USER.txt. It is worked out anew on each call, so a
// changed environment leads Load to another file.
std::string RegistryFileNative()
{
    std::string base;
    if (const char* r = std::getenv("KORVANE_REGISTRY"); r && *r) {
        base = r;
    } else if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        base = std::string(x) + "/korvane/registry";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.config/korvane/registry";
    } else {
        base = "/tmp/korvane-registry";
    }
    // A folder holds the file; a path that is a file is the file itself.
    struct stat st;
    if (::stat(base.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return base;
    return base + "/HKEY_CURRENT_USER.txt";
}

FileStamp StampOf(const std::string& path)
{
    FileStamp s;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        s.present = true;
        s.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        s.size = st.st_size;
        s.ino = st.st_ino;
    }
    return s;
}

// Quoted text: backslash, quote and control characters escaped; UTF-8.
std::string Quote(const std::wstring& s)
{
    std::string out = "\"";
    for (wchar_t c : s) {
        if (c == L'\\')
            out += "\\\\";
        else if (c == L'"')
            out += "\\\"";
        else if (c < 0x20 || c == 0x7F) {
            // Load reads line by line, so a newline inside a name must not reach the file as such;
            // it becomes \x0A. Four characters and the terminator fit the buffer.
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", static_cast<unsigned>(c));
            out += b;
        } else
            out += WideToUtf8(std::wstring(1, c));
    }
    return out + "\"";
}

// Reads one quoted text from pos on and leaves pos just behind the closing quote, where Load goes
// on with the type. False when either quote is missing; out is then unchanged.
bool Unquote(const std::string& line, size_t& pos, std::wstring& out)
{
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    // Bytes are gathered first and decoded together, because one character may take several UTF-8
    // bytes.
    std::string raw;
    while (pos < line.size() && line[pos] != '"') {
        if (line[pos] == '\\' && pos + 1 < line.size()) {
            const char e = line[pos + 1];
            // Text that itself reads \x41 was written as \\x41. The doubled backslash is taken as
            // a pair first, so the x41 behind it stays plain text.
            if (e == 'x' && pos + 3 < line.size()) {
                raw += static_cast<char>(std::strtol(line.substr(pos + 2, 2).c_str(), nullptr, 16));
                pos += 4;
                continue;
            }
            raw += e;
            pos += 2;
            continue;
        }
        raw += line[pos++];
    }
    if (pos >= line.size())
        return false;
    ++pos;
    out = Utf8ToWide(raw);
    return true;
}

std::string Hex(const std::string& data)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.size() * 2);
    // Unsigned, so that bytes from 0x80 up give an index of 0 to 15 and not a negative one.
    for (unsigned char c : data) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Turns "4142" into the bytes 65 and 66 (4 * 16 + 1, 4 * 16 + 2). An odd length or a character
// that is no hex digit fails, and out may then hold a part; empty text is valid and gives empty
// data.
bool FromHex(const std::string& hex, std::string& out)
{
    if (hex.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int a = HexDigitValue(hex[i]), b = HexDigitValue(hex[i + 1]);
        if (a < 0 || b < 0)
            return false;
        out += static_cast<char>(a * 16 + b);
    }
    return true;
}

std::vector<std::wstring> SplitPath(const wchar_t* p)
{
    std::vector<std::wstring> parts;
    if (p == nullptr)
        return parts;
    std::wstring cur;
    for (const wchar_t* c = p; *c; ++c) {
        if (*c == L'\\') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += *c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

void WriteKey(const Key& k, std::wstring path, std::string& out)
{
    if (!path.empty()) {
        out += "key " + Quote(path) + "\n";
        for (const Value& v : k.values)
            out += "val " + Quote(v.name) + " " + std::to_string(v.type) + " " + Hex(v.data) + "\n";
    }
    // A parent's line and values come before its sub keys, and siblings keep their order. Load
    // appends in file order, so enumeration indexes are the same after a reload.
    for (const auto& s : k.subkeys)
        WriteKey(*s, path.empty() ? s->name : path + L"\\" + s->name, out);
}

// Walks down from the root; an empty path is the root itself. Without create the first missing
// part gives null. With create each missing part is added, and created is only ever set to true,
// so the caller must start it as false.
Key* Resolve(const std::vector<std::wstring>& path, bool create, bool* created = nullptr)
{
    Key* k = g_root.get();
    for (const auto& part : path) {
        Key* next = k->Sub(part);
        if (next == nullptr) {
            if (!create)
                return nullptr;
            auto fresh = std::make_unique<Key>();
            fresh->name = part;
            next = fresh.get();
            k->subkeys.push_back(std::move(fresh));
            if (created)
                *created = true;
        }
        k = next;
    }
    return k;
}

// While writes are deferred the file is read once: memory then holds what
// this process changed and has not written yet, which a second read of the
// file would drop (and every value read cost two looks at the file).
bool g_heldForDeferral = false;

// Ends the hold, so the next Load compares the file's stamp again.
bool ReleaseHeldRegistry()
{
    std::lock_guard<std::recursive_mutex> lock(g_registryMutex);
    g_heldForDeferral = false;
    return true;
}

// Makes g_root current; the caller holds the lock. Key pointers obtained before this call may be
// dangling after it, as a changed file replaces the whole tree.
void Load()
{
    if (g_root && g_heldForDeferral)
        return;
    if (kvdeferred::Active()) {
        g_heldForDeferral = true;
        kvdeferred::Register(&ReleaseHeldRegistry);
    }
    const std::string file = RegistryFileNative();
    const FileStamp now = StampOf(file);
    if (g_root && file == g_loadedFrom && now == g_stamp)
        return;
    g_root = std::make_unique<Key>();
    g_loadedFrom = file;
    // The stamp was taken before the read. If the file is replaced in between, the next Load sees
    // a different stamp and reads again.
    g_stamp = now;
    std::string bytes;
    if (!now.present || !KvReadWholeFile(file, bytes))
        return;
    // The key that the following val lines belong to. A val line before the first key line has no
    // owner and counts as damage.
    Key* current = nullptr;
    bool damaged = false;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        // Skips the four characters of "key " or "val ".
        size_t pos = 4;
        std::wstring text;
        if (line.rfind("key ", 0) == 0 && Unquote(line, pos, text)) {
            const auto parts = SplitPath(text.c_str());
            current = parts.empty() ? nullptr : Resolve(parts, true);
            continue;
        }
        if (line.rfind("val ", 0) == 0 && current && Unquote(line, pos, text)) {
            // A line such as val "Size" 4 2A000000 gives type 4 and four bytes, which as a
            // little-endian REG_DWORD is 42.
            char* after = nullptr;
            const unsigned long type = std::strtoul(line.c_str() + pos, &after, 10);
            std::string hex = after ? std::string(after) : std::string();
            while (!hex.empty() && hex[0] == ' ')
                hex.erase(0, 1);
            Value v;
            v.name = text;
            v.type = static_cast<DWORD>(type);
            // An unmoved end pointer means there was no type number, which is damage just like bad
            // hex. A name that occurs twice keeps its first position and takes the later data.
            if (after != line.c_str() + pos && FromHex(hex, v.data)) {
                if (Value* old = current->Find(v.name))
                    *old = v;
                else
                    current->values.push_back(v);
                continue;
            }
        }
        damaged = true;
    }
    if (damaged) {
        // Keep the damaged file beside, so nothing of it is lost when the
        // next change rewrites the registry from what could be read.
        const std::string keep = file + ".damaged";
        struct stat st;
        // A copy already kept is left alone, so the first damaged state survives later ones.
        if (::stat(keep.c_str(), &st) != 0)
            KvWriteFileAtomic(keep, bytes.data(), bytes.size());
        std::fprintf(stderr, "registry: damaged lines in %s were skipped; the file was kept as %s\n", file.c_str(),
                     keep.c_str());
    }
}

bool FlushDeferredSave();
// Set when a change waits for the end of the deferral; without it FlushDeferredSave has nothing to
// write and succeeds.
bool g_savePending = false;

LONG WriteRegistryFile();

// While writes are deferred (CDeferredWrites) the file is written once, at the end.
LONG Save()
{
    if (kvdeferred::Active()) {
        g_savePending = true;
        kvdeferred::Register(&FlushDeferredSave);
        return ERROR_SUCCESS;
    }
    return WriteRegistryFile();
}

// Writes the changes collected during a deferral. The calls that made them have already returned
// ERROR_SUCCESS, so a failure can only be reported here; the tree is then dropped and the next
// Load goes back to what the file holds.
bool FlushDeferredSave()
{
    std::lock_guard<std::recursive_mutex> lock(g_registryMutex);
    if (!g_savePending)
        return true;
    g_savePending = false;
    if (WriteRegistryFile() == ERROR_SUCCESS)
        return true;
    g_root.reset();
    return false;
}

// Writes the complete tree, so g_root must be set.
LONG WriteRegistryFile()
{
    std::string out = "# KorvaneG registry: HKEY_CURRENT_USER\n";
    WriteKey(*g_root, L"", out);
    const std::string file = RegistryFileNative();
    std::error_code ec;
    // An error here is not looked at on its own: without the folder the write below fails and
    // gives the error code.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (!KvWriteFileAtomic(file, out.data(), out.size()))
        return static_cast<LONG>(GetLastError());
    // Takes the stamp of the file just written, so the next Load does not read back this process's
    // own change.
    g_stamp = StampOf(file);
    g_loadedFrom = file;
    return ERROR_SUCCESS;
}

const std::uintptr_t kHkcu = 0x80000001u;

// The range of the system's root keys. Only HKEY_CURRENT_USER has content here; PathOf answers
// ERROR_FILE_NOT_FOUND for the others.
bool IsPredefined(HKEY k)
{
    const auto v = reinterpret_cast<std::uintptr_t>(k);
    return v >= 0x80000000u && v <= 0x80000006u;
}

// The path of a key handle; false for an unknown handle or another hive.
bool PathOf(HKEY key, std::vector<std::wstring>& path, LONG& error)
{
    if (reinterpret_cast<std::uintptr_t>(key) == kHkcu) {
        path.clear();
        return true;
    }
    if (IsPredefined(key)) {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    auto* h = reinterpret_cast<Handle*>(key);
    // The pointer is looked up before it is dereferenced, since a caller may pass a value that was
    // never a handle.
    if (g_handles.count(h) == 0) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    path = h->path;
    return true;
}

// Finds the key for a handle, loading first. On null, error tells an unusable handle from a key
// that has gone; on success error is left as it was. The caller holds the lock.
Key* KeyOf(HKEY key, LONG& error)
{
    std::vector<std::wstring> path;
    if (!PathOf(key, path, error))
        return nullptr;
    Load();
    Key* k = Resolve(path, false);
    if (k == nullptr)
        error = ERROR_KEY_DELETED;
    return k;
}

HKEY NewHandle(std::vector<std::wstring> path)
{
    auto* h = new Handle{std::move(path)};
    g_handles.insert(h);
    return reinterpret_cast<HKEY>(h);
}

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Caller's wchar_t bytes to stored UTF-16 bytes and back.
std::string ToStored(DWORD type, const BYTE* data, DWORD bytes)
{
    if (data == nullptr || bytes == 0)
        return {};
    if (!IsString(type))
        return std::string(reinterpret_cast<const char*>(data), bytes);
    // Whole characters only: leftover bytes are dropped. With a four-byte wchar_t, "A" and its
    // terminator come in as 8 bytes and are stored as the 4 bytes 41 00 00 00. A terminator is
    // stored only if the caller counted it.
    std::wstring w(bytes / sizeof(wchar_t), L'\0');
    std::memcpy(w.data(), data, w.size() * sizeof(wchar_t));
    const std::u16string units = WideToUtf16(w);
    std::string out;
    for (char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::wstring StoredToWide(const std::string& stored)
{
    // Low byte first. The casts to unsigned char matter: the stored bytes E9 00 must give 00E9,
    // while a signed E9 would spread its sign into the high byte.
    std::u16string units(stored.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(stored[2 * i]) |
                                         (static_cast<unsigned char>(stored[2 * i + 1]) << 8));
    return Utf16ToWide(units);
}

// Hands out a value by the registry's size protocol. Without a buffer only type and size are
// reported; a buffer that is too small gives ERROR_MORE_DATA with the size needed, so the caller
// can retry. Strings are counted in wchar_t bytes, not in stored bytes.
LONG CopyData(const Value& v, DWORD* type, BYTE* data, DWORD* dataBytes)
{
    if (type)
        *type = v.type;
    std::string out;
    if (IsString(v.type)) {
        const std::wstring w = StoredToWide(v.data);
        out.assign(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(wchar_t));
    } else {
        out = v.data;
    }
    if (dataBytes == nullptr)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    // Read before it is overwritten with the real size. A terminator added below is not included
    // in that size.
    const DWORD capacity = *dataBytes;
    *dataBytes = static_cast<DWORD>(out.size());
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (out.size() > capacity)
        return ERROR_MORE_DATA;
    std::memcpy(data, out.data(), out.size());
    // A string stored without its terminator gets one when there is room,
    // so callers that read it as text find an end.
    if (IsString(v.type) && out.size() + sizeof(wchar_t) <= capacity)
        std::memset(data + out.size(), 0, sizeof(wchar_t));
    return ERROR_SUCCESS;
}

// Runs f on the key of a handle, under the lock; without a key, the reason.
template <class F>
LONG WithKey(HKEY key, F f)
{
    std::lock_guard<std::recursive_mutex> lock(g_registryMutex);
    LONG error = ERROR_SUCCESS;
    Key* k = KeyOf(key, error);
    // The Key passed to f belongs to the tree, so f must not keep it beyond the call.
    return k != nullptr ? f(*k) : error;
}

// Writes the registry after a change; a write that fails forgets the change,
// so the file is read again.
LONG CommitRegistry()
{
    // After a failure the tree is gone and with it any Key the caller still refers to, so callers
    // return the code at once.
    const LONG rc = Save();
    if (rc != ERROR_SUCCESS)
        g_root.reset();
    return rc;
}

// A key's or value's name with its terminator, for the enumerations.
LONG CopyName(const std::wstring& n, wchar_t* name, DWORD* nameChars)
{
    // On entry nameChars is the room including the terminator, on return the length without it: a
    // name of three letters needs 4 and reports 3. When the room is short it stays unchanged.
    if (n.size() + 1 > *nameChars)
        return ERROR_MORE_DATA;
    std::wmemcpy(name, n.c_str(), n.size() + 1);
    *nameChars = static_cast<DWORD>(n.size());
    return ERROR_SUCCESS;
}

bool IsWheelSetting(const std::vector<std::wstring>& path, const wchar_t* name)
{
    return path.size() == 2 && KvEqualNoCase(CString(path[0]), L"Control Panel") &&
           KvEqualNoCase(CString(path[1]), L"Desktop") && name && KvEqualNoCase(CString(name), L"WheelScrollLines");
}

} // namespace

CString KvRegistryFile() { return KvProgramPath(RegistryFileNative()); }

void KvRegistryReload()
{
    // With no tree, Load reads the file even if its stamp is the same or the tree was held for a
    // deferral.
    std::lock_guard<std::recursive_mutex> lock(g_registryMutex);
    g_root.reset();
}

namespace {

// Opens a handle to a path below a key: the key's path is found under the
// lock, then resolve adds to it and checks it. A key that is gone cannot
// take a new sub key (creating).
template <class F>
LONG OpenHandle(HKEY key, HKEY* result, bool creating, F resolve)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_registryMutex);
    std::vector<std::wstring> path;
    LONG error = ERROR_SUCCESS;
    // Another hive is "not found" when opening but "access denied" when creating, since nothing
    // can be added there.
    if (!PathOf(key, path, error))
        return creating && error == ERROR_FILE_NOT_FOUND ? ERROR_ACCESS_DENIED : error;
    Load();
    // resolve extends path in place, so the handle below gets the full path, and only once resolve
    // has accepted it.
    if (const LONG rc = resolve(path); rc != ERROR_SUCCESS)
        return rc;
    *result = NewHandle(std::move(path));
    return ERROR_SUCCESS;
}

// Runs f on the path of a handle's key, found under the lock; without one,
// the reason.
template <class F>
LONG WithPath(HKEY key, F f)
{
    std::lock_guard<std::recursive_mutex> lock(g_registryMutex);
    std::vector<std::wstring> path;
    LONG error = ERROR_SUCCESS;
    if (!PathOf(key, path, error))
        return error;
    Load();
    // Unlike WithKey this does not require the key to exist. RegQueryValueEx needs that for the
    // wheel setting, and RegDeleteKey starts from the parent's path.
    return f(path);
}

void AppendPath(std::vector<std::wstring>& path, const wchar_t* subKey)
{
    for (auto& p : SplitPath(subKey))
        path.push_back(p);
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, const wchar_t* subKey, DWORD, REGSAM, HKEY* result)
{
    return OpenHandle(key, result, false, [&](std::vector<std::wstring>& path) {
        // A null or empty subKey adds nothing, which gives a second handle to the same key.
        AppendPath(path, subKey);
        // The desktop key is the system's; it exists for its wheel setting.
        if (Resolve(path, false) == nullptr &&
            !(path.size() == 2 && KvEqualNoCase(CString(path[0]), L"Control Panel") &&
              KvEqualNoCase(CString(path[1]), L"Desktop")))
            return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

LONG RegOpenKey(HKEY key, const wchar_t* subKey, HKEY* result)
{
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyEx(HKEY key, const wchar_t* subKey, DWORD, wchar_t*, DWORD, REGSAM, void*, HKEY* result,
                    DWORD* disposition)
{
    return OpenHandle(key, result, true, [&](std::vector<std::wstring>& path) {
        if (Resolve(path, false) == nullptr)
            return static_cast<LONG>(ERROR_KEY_DELETED);
        AppendPath(path, subKey);
        bool created = false;
        // Creates every missing part at once: A\B\C on an empty tree makes three keys but commits
        // once. The disposition is "new" if at least one part was.
        Resolve(path, true, &created);
        if (created)
            if (const LONG rc = CommitRegistry(); rc != ERROR_SUCCESS)
                return rc;
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

LONG RegCreateKey(HKEY key, const wchar_t* subKey, HKEY* result)
{
    return RegCreateKeyEx(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegCloseKey(HKEY key)
{
    std::lock_guard<std::recursive_mutex> lock(g_registryMutex);
    // Predefined keys are not allocated, so there is nothing to free.
    if (IsPredefined(key))
        return ERROR_SUCCESS;
    auto* h = reinterpret_cast<Handle*>(key);
    if (g_handles.erase(h) == 0)
        return ERROR_INVALID_HANDLE;
    delete h;
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key)
{
    // Only checks the handle. Changes are committed by the calls that make them, so nothing is
    // left to write here.
    return WithKey(key, [](Key&) { return ERROR_SUCCESS; });
}

LONG RegDeleteKey(HKEY key, const wchar_t* subKey)
{
    return WithPath(key, [&](std::vector<std::wstring>& path) {
        const auto sub = SplitPath(subKey);
        // Without a sub key name the call would aim at the handle's own key, which is refused.
        if (sub.empty())
            return static_cast<LONG>(ERROR_INVALID_PARAMETER);
        path.insert(path.end(), sub.begin(), sub.end());
        const std::wstring leaf = path.back();
        path.pop_back();
        Key* parent = Resolve(path, false);
        Key* k = parent ? parent->Sub(leaf) : nullptr;
        if (k == nullptr)
            return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
        if (!k->subkeys.empty())
            return static_cast<LONG>(ERROR_ACCESS_DENIED);
        for (auto it = parent->subkeys.begin(); it != parent->subkeys.end(); ++it)
            if (it->get() == k) {
                // Erasing frees the key, so k must not be used after this. Open handles to it
                // remain and must still be closed.
                parent->subkeys.erase(it);
                break;
            }
        return CommitRegistry();
    });
}

LONG RegDeleteValue(HKEY key, const wchar_t* valueName)
{
    return WithKey(key, [&](Key& k) {
        const std::wstring name = valueName ? valueName : L"";
        for (auto it = k.values.begin(); it != k.values.end(); ++it)
            if (it->name.size() == name.size() && KvCompareNoCase(it->name.c_str(), name.c_str()) == 0) {
                // Later values move down by one index, so a caller that deletes while enumerating
                // should not advance its index.
                k.values.erase(it);
                return CommitRegistry();
            }
        return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
}

LONG RegQueryValueEx(HKEY key, const wchar_t* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataBytes)
{
    return WithPath(key, [&](std::vector<std::wstring>& path) {
        Key* k = Resolve(path, false);
        Value* v = k ? k->Find(valueName ? valueName : L"") : nullptr;
        // A value stored in the registry wins; the toolkit is asked only when there is none.
        if (v == nullptr && IsWheelSetting(path, valueName)) {
            // The toolkit's wheel setting stands for the system value.
            int lines = 3;
            // Style hints need a GUI application object; without one the answer stays at 3 lines.
            if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                lines = QGuiApplication::styleHints()->wheelScrollLines();
            Value wheel;
            wheel.name = L"WheelScrollLines";
            wheel.type = REG_SZ;
            // The terminator is part of the text, so the value looks like one written by
            // KvRegSetString: "3" counts as two characters.
            const std::wstring text = std::to_wstring(lines) + L'\0';
            wheel.data = ToStored(REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                                  static_cast<DWORD>(text.size() * sizeof(wchar_t)));
            return CopyData(wheel, type, data, dataBytes);
        }
        if (k == nullptr)
            return static_cast<LONG>(ERROR_KEY_DELETED);
        if (v == nullptr)
            return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
        return CopyData(*v, type, data, dataBytes);
    });
}

LONG RegSetValueEx(HKEY key, const wchar_t* valueName, DWORD, DWORD type, const BYTE* data, DWORD dataBytes)
{
    return WithKey(key, [&](Key& k) {
        // Null data is accepted only with a count of zero, which stores an empty value. A
        // REG_DWORD must have exactly 4 bytes, the size KvRegGetDword insists on.
        if ((data == nullptr && dataBytes != 0) || (type == REG_DWORD && dataBytes != 4))
            return static_cast<LONG>(ERROR_INVALID_PARAMETER);
        Value v;
        v.name = valueName ? valueName : L"";
        v.type = type;
        v.data = ToStored(type, data, dataBytes);
        if (Value* old = k.Find(v.name)) {
            // In place: the value keeps its index.
            old->type = v.type;
            old->data = v.data;
        } else {
            k.values.push_back(v);
        }
        return CommitRegistry();
    });
}

LONG RegEnumValue(HKEY key, DWORD index, wchar_t* name, DWORD* nameChars, DWORD*, DWORD* type, BYTE* data,
                  DWORD* dataBytes)
{
    return WithKey(key, [&](Key& k) {
        if (name == nullptr || nameChars == nullptr)
            return static_cast<LONG>(ERROR_INVALID_PARAMETER);
        if (index >= k.values.size())
            return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
        const Value& v = k.values[index];
        // nameChars already holds the name's length when CopyData reports ERROR_MORE_DATA, so a
        // caller must set it back to the room before trying again.
        const LONG rc = CopyName(v.name, name, nameChars);
        return rc != ERROR_SUCCESS ? rc : CopyData(v, type, data, dataBytes);
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, wchar_t* name, DWORD* nameChars, DWORD*, wchar_t* className,
                  DWORD* classChars, FILETIME* lastWrite)
{
    return WithKey(key, [&](Key& k) {
        if (name == nullptr || nameChars == nullptr)
            return static_cast<LONG>(ERROR_INVALID_PARAMETER);
        if (index >= k.subkeys.size())
            return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
        if (const LONG rc = CopyName(k.subkeys[index]->name, name, nameChars); rc != ERROR_SUCCESS)
            return rc;
        if (className && classChars && *classChars > 0)
            className[0] = 0;
        if (classChars)
            *classChars = 0;
        // No time is kept per key; each key reports the file's, with nanoseconds cut to whole
        // seconds.
        if (lastWrite)
            *lastWrite = KvFileTimeFromUnix(g_stamp.mtime / 1000000000LL);
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

LONG RegEnumKey(HKEY key, DWORD index, wchar_t* name, DWORD nameChars)
{
    // The length goes into a local copy, so the caller finds the end of the name by its
    // terminator.
    DWORD n = nameChars;
    return RegEnumKeyEx(key, index, name, &n, nullptr, nullptr, nullptr, nullptr);
}

LONG KvRegGetString(HKEY key, const wchar_t* valueName, CString& value)
{
    DWORD type = 0, bytes = 0;
    // Asks for type and size first. The lock is not held between the two queries, so a value that
    // grows meanwhile can make the second return ERROR_MORE_DATA.
    LONG rc = RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &bytes);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (!IsString(type))
        return ERROR_INVALID_DATA;
    // One character more than needed, which leaves room for the terminator CopyData adds to a
    // string stored without one.
    std::wstring w(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(w.size() * sizeof(wchar_t));
    rc = RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(w.data()), &bytes);
    if (rc != ERROR_SUCCESS)
        return rc;
    w.resize(bytes / sizeof(wchar_t));
    // Drops stored terminators: "abc" comes back as four characters and ends as three. Nulls
    // inside a REG_MULTI_SZ stay.
    while (!w.empty() && w.back() == 0)
        w.pop_back();
    value = CString(w);
    return ERROR_SUCCESS;
}

LONG KvRegSetString(HKEY key, const wchar_t* valueName, const CString& value)
{
    // The + 1 stores the terminator as well, so even an empty string is one character of data.
    return RegSetValueEx(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                         static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t)));
}

LONG KvRegGetDword(HKEY key, const wchar_t* valueName, DWORD& value)
{
    // Reads into a local, so value is unchanged on failure. Data longer than four bytes already
    // fails with ERROR_MORE_DATA, before the type is checked.
    DWORD type = 0, bytes = sizeof(DWORD), v = 0;
    const LONG rc = RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&v), &bytes);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (type != REG_DWORD || bytes != sizeof(DWORD))
        return ERROR_INVALID_DATA;
    value = v;
    return ERROR_SUCCESS;
}

LONG KvRegSetDword(HKEY key, const wchar_t* valueName, DWORD value)
{
    return RegSetValueEx(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}
