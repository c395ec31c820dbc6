#include "platform/core/files/PrivateProfile.h"

#include "platform/core/files/DeferredWrites.h"

#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <iterator>
#include <map>
#include <unordered_map>
#include <mutex>
#include <sys/stat.h>

namespace {

std::mutex g_iniMutex;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x3000; }

std::wstring Trim(std::wstring_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return std::wstring(s.substr(a, b - a));
}

bool SameName(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && KvCompareNoCase(a.c_str(), b.c_str()) == 0;
}

struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    std::wstring text; // the line as read or written
    std::wstring name; // section or key name, trimmed
    std::wstring value; // entry value, trimmed, quotes kept
};

struct IniDocument {
    static constexpr size_t kNoHint = static_cast<size_t>(-1);
    bool utf16 = false;
    std::vector<Line> lines;
    mutable size_t sectionHint = kNoHint;
    // Sections per name (case folded), and how many names more than one
    // section carries.
    std::unordered_map<std::wstring, int> sectionCounts;
    int sharedNames = 0;

    static std::wstring Folded(const std::wstring& name)
    {
        std::wstring folded(name);
        for (wchar_t& c : folded)
            c = KvFoldCase(c);
        return folded;
    }
    void CountSection(const std::wstring& name, int change)
    {
        int& n = sectionCounts[Folded(name)];
        if (n > 1)
            --sharedNames;
        n += change;
        if (n > 1)
            ++sharedNames;
    }

    static Line Parse(const std::wstring& text)
    {
        Line l;
        l.text = text;
        // A line ends at a NUL, as for every reader of these files: what a
        // writer puts back of a value read is what was read.
        const std::wstring t = Trim(std::wstring_view(text).substr(0, text.find(L'\0')));
        if (!t.empty() && t[0] == L'[') {
            const size_t close = t.find(L']');
            l.kind = Line::Section;
            l.name = Trim(t.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
            return l;
        }
        if (!t.empty() && t[0] == L';')
            return l;
        const size_t eq = t.find(L'=');
        if (eq != std::wstring::npos) {
            l.kind = Line::Entry;
            l.name = Trim(t.substr(0, eq));
            l.value = Trim(t.substr(eq + 1));
        }
        return l;
    }

    void Load(const std::string& bytes)
    {
        lines.clear();
        sectionHint = kNoHint;
        sectionCounts.clear();
        sharedNames = 0;
        for (const std::wstring& line : SplitTextLines(TextFileToWide(bytes, &utf16))) {
            lines.push_back(Parse(line));
            if (lines.back().kind == Line::Section)
                CountSection(lines.back().name, +1);
        }
    }

    bool Serialize(std::string& out) const
    {
        std::wstring all;
        for (const Line& l : lines) {
            all += l.text;
            all += L"\r\n";
        }
        if (utf16) {
            const std::u16string units = WideToUtf16(all);
            out.assign("\xFF\xFE", 2);
            for (char16_t u : units) {
                out += static_cast<char>(u & 0xFF);
                out += static_cast<char>(u >> 8);
            }
            return true;
        }
        bool lost = false;
        out = WideToCp932(all, &lost);
        return !lost;
    }

    // Index of the section header, or -1: the first section of the name.
    // Readers and writers go through a file section by section, so the
    // search starts at the section found last and goes on from there; while
    // no two sections share a name, the one found is the first, and a name
    // no section has is known without a search. Settings files with hundreds
    // of sections were searched line by line for every value.
    long FindSection(const std::wstring& name) const
    {
        if (sectionHint < lines.size() && lines[sectionHint].kind == Line::Section &&
            SameName(lines[sectionHint].name, name))
            return static_cast<long>(sectionHint);
        size_t from = 0;
        if (sharedNames == 0) {
            const auto known = sectionCounts.find(Folded(name));
            if (known == sectionCounts.end() || known->second == 0)
                return -1;
            if (sectionHint < lines.size())
                from = sectionHint + 1;
        }
        for (size_t n = 0; n < lines.size(); ++n) {
            const size_t i = (from + n) % lines.size();
            if (lines[i].kind == Line::Section && SameName(lines[i].name, name)) {
                sectionHint = i;
                return static_cast<long>(i);
            }
        }
        return -1;
    }

    // Every change of the line list goes through these two, which keep the
    // hint on its section and the count of each section name.
    template <class It>
    void InsertLines(size_t at, It first, It last)
    {
        const size_t count = static_cast<size_t>(std::distance(first, last));
        for (It l = first; l != last; ++l)
            if (l->kind == Line::Section)
                CountSection(l->name, +1);
        if (sectionHint != kNoHint && at <= sectionHint) {
            if (std::any_of(first, last, [](const Line& l) { return l.kind == Line::Section; }))
                sectionHint = kNoHint;  // a section of the same name may now come first
            else
                sectionHint += count;
        }
        lines.insert(lines.begin() + static_cast<long>(at), first, last);
    }
    void InsertLine(size_t at, const Line& line) { InsertLines(at, &line, &line + 1); }
    void AppendLine(const Line& line) { InsertLine(lines.size(), line); }
    void EraseLines(size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i)
            if (lines[i].kind == Line::Section)
                CountSection(lines[i].name, -1);
        if (sectionHint != kNoHint && sectionHint >= from)
            sectionHint = sectionHint < to ? kNoHint : sectionHint - (to - from);
        lines.erase(lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(to));
    }

    // One past the last line of the section that starts at header.
    size_t SectionEnd(size_t header) const
    {
        size_t i = header + 1;
        while (i < lines.size() && lines[i].kind != Line::Section)
            ++i;
        return i;
    }

    long FindKey(long header, const std::wstring& key) const
    {
        if (header < 0)
            return -1;
        const size_t end = SectionEnd(static_cast<size_t>(header));
        for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
            if (lines[i].kind == Line::Entry && SameName(lines[i].name, key))
                return static_cast<long>(i);
        return -1;
    }
};

// While writes are deferred (CDeferredWrites) the documents read or
// written stay here, by native path, and the changed ones are written once
// at the end. Changes made to those files by other means meanwhile are not
// seen.
struct HeldDocument {
    IniDocument doc;
    bool present = false;
    bool dirty = false;
};
std::map<std::string, HeldDocument> g_held;
// The native path of each file named while writes are deferred: finding it
// looks the folder through for another spelling of a missing file (a copy
// not written yet), and a table of 256 layers named its copy 1024 times.
std::map<std::wstring, std::string> g_heldNatives;

std::atomic<unsigned long long> g_lookups{0};

std::string NativeIniPath(const wchar_t* fileName)
{
    g_lookups.fetch_add(1, std::memory_order_relaxed);
    return KvNativePath(KvPrivateProfilePath(fileName));
}

bool FlushHeld();

// Documents as last read, for reads only: programs ask for one key at a
// time, and reading and parsing the whole file for each was most of a page
// save. A document is taken again when its file's identity, size or times
// change. Only settled files are kept (KvSettledProfileStamp).
struct ReadDocument {
    KvProfileStamp stamp;
    IniDocument doc;
};
std::map<std::string, ReadDocument> g_read;
constexpr std::size_t kMostReadDocuments = 64;
constexpr long long kSettledNs = 1000000000LL;

long long Nanoseconds(const timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool StampOf(const std::string& native, KvProfileStamp& stamp)
{
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
             static_cast<long long>(st.st_size), Nanoseconds(st.st_ctim), Nanoseconds(st.st_mtim)};
    return true;
}

bool Settled(const KvProfileStamp& stamp)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now) - std::max(stamp.changed, stamp.modified) > kSettledNs;
}

void ForgetRead(const std::string& native)
{
    g_read.erase(native);
}

// The document of a file for reading: as OpenDocument, from the documents
// kept while the file is unchanged.
IniDocument* OpenDocument(const wchar_t* fileName, IniDocument& local, bool& present, std::string* nativeOut = nullptr);

const IniDocument* OpenForReading(const wchar_t* fileName, IniDocument& local, bool& present)
{
    if (kvdeferred::Active())
        return OpenDocument(fileName, local, present);
    present = false;
    const std::string native = NativeIniPath(fileName);
    if (native.empty())
        return nullptr;
    KvProfileStamp stamp;
    if (!StampOf(native, stamp)) {
        ForgetRead(native);
        return &local;
    }
    if (const auto it = g_read.find(native); it != g_read.end()) {
        if (it->second.stamp == stamp) {
            present = true;
            return &it->second.doc;
        }
        g_read.erase(it);
    }
    std::string bytes;
    if (!KvReadWholeFile(native, bytes))
        return &local;
    local.Load(bytes);
    present = true;
    if (Settled(stamp)) {
        if (g_read.size() >= kMostReadDocuments)
            g_read.clear();
        g_read[native] = ReadDocument{stamp, local};
    }
    return &local;
}

// The document of a file: the held one while writes are deferred, else
// `local` read from the file. *present: the file exists (a missing file is
// an empty document); null only for a name that has no native path.
IniDocument* OpenDocument(const wchar_t* fileName, IniDocument& local, bool& present, std::string* nativeOut)
{
    present = false;
    std::string native;
    if (kvdeferred::Active()) {
        const std::wstring named = KvPrivateProfilePath(fileName).GetString();
        const auto known = g_heldNatives.find(named);
        native = known != g_heldNatives.end() ? known->second : (g_heldNatives[named] = NativeIniPath(fileName));
    } else {
        native = NativeIniPath(fileName);
    }
    if (nativeOut)
        *nativeOut = native;
    if (native.empty())
        return nullptr;
    if (kvdeferred::Active()) {
        const auto it = g_held.find(native);
        if (it != g_held.end()) {
            present = it->second.present;
            return &it->second.doc;
        }
        HeldDocument& held = g_held[native];
        std::string bytes;
        held.present = KvReadWholeFile(native, bytes);
        if (held.present)
            held.doc.Load(bytes);
        kvdeferred::Register(&FlushHeld);
        present = held.present;
        return &held.doc;
    }
    std::string bytes;
    if (!KvReadWholeFile(native, bytes))
        return &local;
    local.Load(bytes);
    present = true;
    return &local;
}

// Whether a CP932 file can take these texts; a UTF-16 one takes any.
bool CanHold(const IniDocument& doc, std::initializer_list<const std::wstring*> texts)
{
    if (doc.utf16)
        return true;
    for (const std::wstring* t : texts)
        if (t != nullptr && !Cp932CanEncode(*t))
            return false;
    return true;
}

bool WriteDocument(const std::string& native, const IniDocument& doc)
{
    ForgetRead(native);
    if (kvdeferred::Active()) {
        const auto it = g_held.find(native);
        if (it != g_held.end() && &it->second.doc == &doc) {
            it->second.dirty = true;
            it->second.present = true;
            return true;
        }
    }
    std::string bytes;
    if (!doc.Serialize(bytes)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return false;
    }
    return KvWriteFileAtomic(native, bytes.data(), bytes.size());
}

bool FlushHeld()
{
    std::lock_guard<std::mutex> lock(g_iniMutex);
    bool ok = true;
    DWORD error = 0;
    for (const auto& [native, held] : g_held) {
        ForgetRead(native);
        if (!held.dirty)
            continue;
        std::string bytes;
        if (!held.doc.Serialize(bytes)) {
            ok = false;
            error = ERROR_NO_UNICODE_TRANSLATION;
        } else if (!KvWriteFileAtomic(native, bytes.data(), bytes.size())) {
            ok = false;
            error = GetLastError();
        }
    }
    g_held.clear();
    g_heldNatives.clear();
    if (!ok)
        SetLastError(error);
    return ok;
}

std::wstring Unquote(const std::wstring& v)
{
    if (v.size() >= 2 && (v[0] == L'"' || v[0] == L'\'') && v.back() == v[0])
        return v.substr(1, v.size() - 2);
    return v;
}

DWORD CopyValue(const std::wstring& v, wchar_t* buffer, DWORD capacity)
{
    const size_t n = std::min<size_t>(v.size(), capacity - 1);
    std::wmemcpy(buffer, v.data(), n);
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

// A list of terminated names ended by a second terminator; cut to the
// buffer, which then answers capacity-2.
DWORD CopyList(const std::vector<std::wstring>& items, wchar_t* buffer, DWORD capacity)
{
    if (capacity < 2) {
        if (capacity)
            buffer[0] = 0;
        return 0;
    }
    DWORD pos = 0;
    for (const auto& item : items) {
        if (pos + item.size() + 1 > capacity - 1) {
            // Cut: fill what fits and end the list.
            const size_t room = capacity - 1 - pos;
            const size_t n = room > 0 ? std::min(item.size(), room - 1) : 0;
            std::wmemcpy(buffer + pos, item.data(), n);
            buffer[pos + n] = 0;
            buffer[capacity - 1] = 0;
            buffer[capacity - 2] = 0;
            return capacity - 2;
        }
        std::wmemcpy(buffer + pos, item.data(), item.size());
        pos += static_cast<DWORD>(item.size());
        buffer[pos++] = 0;
    }
    buffer[pos] = 0;
    return pos;
}

} // namespace

CString KvPrivateProfilePath(const wchar_t* fileName)
{
    if (fileName == nullptr)
        return {};
    const CString name(fileName);
    if (name.FindOneOf(L"\\/") < 0 && !(name.GetLength() >= 2 && name[1] == L':'))
        return KvPathCombine(KvWindowsFolder(), name);
    return name;
}

namespace {

// A file's document as read under the lock; doc is null where the file was
// not read, have false where it is not there.
struct IniReading {
    std::lock_guard<std::mutex> lock{g_iniMutex};
    IniDocument local;
    bool have = false;
    const IniDocument* doc = nullptr;
    explicit IniReading(const wchar_t* fileName, bool read = true)
    {
        if (read)
            doc = OpenForReading(fileName, local, have);
    }
    // The document read, or none; null where the file is not there.
    const IniDocument* Present() const { return have ? doc : nullptr; }
};

// The entries of the section whose header line is at header (none when it
// is negative): their names, or name=value lines.
std::vector<std::wstring> SectionEntries(const IniDocument& doc, long header, bool withValues)
{
    std::vector<std::wstring> out;
    if (header >= 0)
        for (size_t i = header + 1; i < doc.SectionEnd(header); ++i)
            if (doc.lines[i].kind == Line::Entry)
                out.push_back(withValues ? doc.lines[i].name + L"=" + doc.lines[i].value : doc.lines[i].name);
    return out;
}

std::vector<std::wstring> SectionNames(const IniDocument& doc)
{
    std::vector<std::wstring> out;
    for (const Line& l : doc.lines)
        if (l.kind == Line::Section)
            out.push_back(l.name);
    return out;
}

// The default loses trailing blanks, as on Windows.
std::wstring ProfileDefault(const wchar_t* defaultValue)
{
    std::wstring def = defaultValue ? defaultValue : L"";
    while (!def.empty() && IsBlank(def.back()))
        def.pop_back();
    return def;
}

}  // namespace

DWORD GetPrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue,
                              wchar_t* buffer, DWORD capacity, const wchar_t* fileName)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    buffer[0] = 0;
    const IniReading reading(fileName);
    const IniDocument& doc = reading.doc ? *reading.doc : reading.local;
    const bool have = reading.have;
    if (section == nullptr)
        return CopyList(SectionNames(doc), buffer, capacity);
    const long header = have ? doc.FindSection(Trim(section)) : -1;
    if (key == nullptr)
        return CopyList(SectionEntries(doc, header, false), buffer, capacity);
    const long at = doc.FindKey(header, Trim(key));
    if (at >= 0)
        return CopyValue(Unquote(doc.lines[at].value), buffer, capacity);
    if (!have)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyValue(ProfileDefault(defaultValue), buffer, capacity);
}

CString KvGetPrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue,
                                  const wchar_t* fileName)
{
    const IniReading reading(fileName);
    if (const IniDocument* doc = reading.Present(); section && key && doc) {
        const long at = doc->FindKey(doc->FindSection(Trim(section)), Trim(key));
        if (at >= 0)
            return CString(Unquote(doc->lines[at].value));
    }
    return CString(ProfileDefault(defaultValue));
}

std::vector<CString> KvGetPrivateProfileKeys(const wchar_t* section, const wchar_t* fileName)
{
    const IniReading reading(fileName);
    std::vector<CString> out;
    if (const IniDocument* doc = reading.Present(); section != nullptr && doc != nullptr)
        for (const std::wstring& name : SectionEntries(*doc, doc->FindSection(Trim(section)), false))
            out.emplace_back(name);
    return out;
}

std::vector<CString> KvGetPrivateProfileSections(const wchar_t* fileName)
{
    const IniReading reading(fileName);
    std::vector<CString> out;
    if (const IniDocument* doc = reading.Present())
        for (const std::wstring& name : SectionNames(*doc))
            out.emplace_back(name);
    return out;
}

UINT GetPrivateProfileInt(const wchar_t* section, const wchar_t* key, int defaultValue, const wchar_t* fileName)
{
    const IniReading reading(fileName, section && key);
    const IniDocument* doc = reading.Present();
    if (doc == nullptr)
        return static_cast<UINT>(defaultValue);
    const long at = doc->FindKey(doc->FindSection(Trim(section)), Trim(key));
    if (at < 0)
        return static_cast<UINT>(defaultValue);
    const std::wstring v = Unquote(doc->lines[at].value);
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == L'-' || v[i] == L'+'))
        negative = v[i++] == L'-';
    long long n = 0;
    while (i < v.size() && v[i] >= L'0' && v[i] <= L'9') {
        n = n * 10 + (v[i++] - L'0');
        if (n > 0xFFFFFFFFLL)
            n = 0xFFFFFFFFLL;
    }
    if (negative)
        n = -n;
    return static_cast<UINT>(static_cast<long long>(static_cast<int>(static_cast<unsigned int>(n))));
}

DWORD GetPrivateProfileSection(const wchar_t* section, wchar_t* buffer, DWORD capacity, const wchar_t* fileName)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    buffer[0] = 0;
    const IniReading reading(fileName, section != nullptr);
    const IniDocument* doc = reading.Present();
    if (doc == nullptr)
        return CopyList({}, buffer, capacity);
    return CopyList(SectionEntries(*doc, doc->FindSection(Trim(section)), true), buffer, capacity);
}

DWORD GetPrivateProfileSectionNames(wchar_t* buffer, DWORD capacity, const wchar_t* fileName)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, capacity, fileName);
}

namespace {

enum class IniEdit { Unchanged, Changed, Unencodable };

// A change to one section of a file: under the lock, on the held document
// (or one read for the change), written back only when edit changed it.
template <class Edit>
BOOL EditIniFile(const wchar_t* section, const wchar_t* fileName, Edit edit)
{
    if (section == nullptr || fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(g_iniMutex);
    IniDocument local;
    std::string native;
    bool existed = false;
    IniDocument* held = OpenDocument(fileName, local, existed, &native);
    if (held == nullptr) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    switch (edit(*held, Trim(section))) {
    case IniEdit::Unchanged: return TRUE;
    case IniEdit::Changed: return WriteDocument(native, *held) ? TRUE : FALSE;
    case IniEdit::Unencodable: break;
    }
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return FALSE;
}

}  // namespace

BOOL WritePrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                               const wchar_t* fileName)
{
    return EditIniFile(section, fileName, [&](IniDocument& doc, const std::wstring& sec) {
        {
            // A held document is changed in place: refuse what it cannot take first.
            const std::wstring k = key ? std::wstring(key) : std::wstring();
            const std::wstring v = value ? std::wstring(value) : std::wstring();
            if (!CanHold(doc, {&sec, &k, &v}))
                return IniEdit::Unencodable;
        }
        const long header = doc.FindSection(sec);
        if (key == nullptr) {
            if (header < 0)
                return IniEdit::Unchanged;
            doc.EraseLines(static_cast<size_t>(header), doc.SectionEnd(header));
            return IniEdit::Changed;
        }
        const std::wstring k = Trim(key);
        const long at = doc.FindKey(header, k);
        if (value == nullptr) {
            if (at < 0)
                return IniEdit::Unchanged;
            doc.EraseLines(static_cast<size_t>(at), static_cast<size_t>(at) + 1);
            return IniEdit::Changed;
        }
        // A value already written so leaves the file as it is (saving a
        // settings table mostly writes what it read).
        if (at >= 0 && doc.lines[at].text == doc.lines[at].name + L"=" + value)
            return IniEdit::Unchanged;
        if (at >= 0) {
            // In place, keeping the stored spelling of the key.
            doc.lines[at] = IniDocument::Parse(doc.lines[at].name + L"=" + value);
        } else if (header >= 0) {
            // After the section's last entry, before its trailing blank lines.
            size_t insert = doc.SectionEnd(header);
            while (insert > static_cast<size_t>(header) + 1 && Trim(doc.lines[insert - 1].text).empty())
                --insert;
            doc.InsertLine(insert, IniDocument::Parse(k + L"=" + value));
        } else {
            doc.AppendLine(IniDocument::Parse(L"[" + sec + L"]"));
            doc.AppendLine(IniDocument::Parse(k + L"=" + value));
        }
        return IniEdit::Changed;
    });
}

BOOL WritePrivateProfileSection(const wchar_t* section, const wchar_t* entries, const wchar_t* fileName)
{
    return EditIniFile(section, fileName, [&](IniDocument& doc, const std::wstring& sec) {
        if (!doc.utf16 && entries)
            for (const wchar_t* p = entries; *p; p += std::wcslen(p) + 1)
                if (!Cp932CanEncode(p))
                    return IniEdit::Unencodable;
        const long header = doc.FindSection(sec);
        std::vector<Line> body;
        if (entries)
            for (const wchar_t* p = entries; *p; p += std::wcslen(p) + 1)
                body.push_back(IniDocument::Parse(p));
        if (header >= 0) {
            doc.EraseLines(static_cast<size_t>(header) + 1, doc.SectionEnd(header));
            if (entries == nullptr)
                doc.EraseLines(static_cast<size_t>(header), static_cast<size_t>(header) + 1);
            else
                doc.InsertLines(static_cast<size_t>(header) + 1, body.begin(), body.end());
        } else if (entries) {
            doc.AppendLine(IniDocument::Parse(L"[" + sec + L"]"));
            doc.InsertLines(doc.lines.size(), body.begin(), body.end());
        } else {
            return IniEdit::Unchanged;
        }
        return IniEdit::Changed;
    });
}

unsigned long long KvPrivateProfileLookups() { return g_lookups.load(std::memory_order_relaxed); }

bool KvSettledProfileStamp(const wchar_t* fileName, KvProfileStamp& stamp)
{
    const std::string native = NativeIniPath(fileName);
    return !native.empty() && StampOf(native, stamp) && Settled(stamp);
}
