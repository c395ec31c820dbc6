/*
 * Translates between Windows-style program paths and native Linux paths, and supplies the path,
 * drive and current-folder functions built on that. KvNativePath replaces the drive or network
 * root through the drive table, then corrects the case of each existing component by reading its
 * folder. The textual functions mostly go through Canonical, which resolves "." and ".." without
 * touching the disk, and accept both separators. No table is cached: KvDriveTable rebuilds it on
 * each call from the environment or the mounted volumes, so a change shows at the next lookup.
 */
#include "platform/core/files/Path.h"

#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

bool HasDrive(std::wstring_view p)
{
    return p.size() >= 2 && p[1] == L':' && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z'));
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as an existing
// name.
bool Exists(const std::string& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The real name in folder of a component that matches name without regard to
// case; the first in byte order when several do.
bool FindNoCase(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (d == nullptr)
        return false;
    const std::wstring want = Utf8ToWide(name);
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        const std::string candidate = e->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        const std::wstring have = Utf8ToWide(candidate);
        if (have.size() == want.size() && KvCompareNoCase(have.c_str(), want.c_str()) == 0) {
            // readdir gives no fixed order, so the smallest name is kept to make the choice
            // repeatable. With "README" and "Readme" present, "readme" finds "README".
            if (!any || candidate < found)
                found = candidate;
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

// Reads entries of the form root=folder separated by ";". For example "d=/srv/data/" becomes root
// "D:" in the caller's own case, "d:", with folder "/srv/data". An entry without "=" or with an
// empty side is skipped, and the rest are still read.
std::vector<KvDriveMapping> ParseDriveTable(const char* spec)
{
    std::vector<KvDriveMapping> table;
    if (spec == nullptr)
        return table;
    const std::wstring all = Utf8ToWide(spec);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(L';', start);
        if (end == std::wstring::npos)
            end = all.size();
        const std::wstring entry = all.substr(start, end - start);
        const size_t eq = entry.find(L'=');
        if (eq != std::wstring::npos && eq > 0 && eq + 1 < entry.size()) {
            std::wstring root = entry.substr(0, eq);
            for (auto& c : root)
                if (c == L'/')
                    c = L'\\';
            // Trailing separators go first, so that "C:\" and "C:" give the same two-character
            // root that the lookups compare by length.
            while (root.size() > 1 && root.back() == L'\\')
                root.pop_back();
            if (root.size() == 1)
                root += L':';
            std::string folder = WideToUtf8(entry.substr(eq + 1));
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            // Just two root forms get in: a letter with a colon, or a network root starting with
            // two backslashes. Code that uses the table relies on length 2 meaning a drive letter.
            if ((root.size() == 2 && HasDrive(root)) || (root.size() > 2 && root[0] == L'\\' && root[1] == L'\\'))
                table.push_back({CString(root), folder});
        }
        start = end + 1;
    }
    return table;
}

// Splits off the root of a program path (with "/" separators): the mapped
// folder and the rest. False for a root the table does not hold.
bool MapRoot(std::wstring& p, std::string& prefix)
{
    // On success p keeps what follows the root: "D:/a" with D: at "/srv" leaves p as "/a" and
    // prefix as "/srv". The first matching table entry wins.
    if (HasDrive(p)) {
        for (const auto& m : KvDriveTable()) {
            if (m.root.GetLength() == 2 && KvFoldCase(m.root[0]) == KvFoldCase(p[0])) {
                prefix = m.folder == "/" ? std::string() : m.folder;  // the root adds no prefix
                p.erase(0, 2);
                return true;
            }
        }
        return false;
    }
    if (p.size() >= 2 && p[0] == L'/' && p[1] == L'/') {
        for (const auto& m : KvDriveTable()) {
            if (m.root.GetLength() <= 2)
                continue;
            std::wstring root = m.root.str();
            std::replace(root.begin(), root.end(), L'\\', L'/');
            // The root must end at a separator or at the end of the path, so that "//srv/share"
            // does not match "//srv/share2".
            if (p.size() >= root.size() && (p.size() == root.size() || p[root.size()] == L'/') &&
                KvCompareNoCase(p.substr(0, root.size()).c_str(), root.c_str()) == 0) {
                prefix = m.folder == "/" ? std::string() : m.folder;  // the root adds no prefix
                p.erase(0, root.size());
                return true;
            }
        }
        return false;
    }
    // A path without a drive or network root, relative or starting with "/", passes through with
    // an empty prefix.
    return true;
}

// The first separator in the path sets the style of the output, so a native "/a/b" keeps its
// slashes; a path with none gets a backslash.
wchar_t SeparatorOf(std::wstring_view path)
{
    for (wchar_t c : path)
        if (IsSep(c))
            return c;
    return L'\\';
}

std::wstring Canonical(std::wstring_view path)
{
    const wchar_t sepChar = SeparatorOf(path);
    // Collapse "." and ".." the way the shell helpers do, keeping the root.
    std::wstring root;
    size_t i = 0;
    if (HasDrive(path)) {
        root = std::wstring(path.substr(0, 2));
        i = 2;
    } else if (path.size() >= 2 && IsSep(path[0]) && IsSep(path[1])) {
        root = L"\\\\";
        i = 2;
    }
    bool absolute = false;
    // A drive and the separator after it are kept apart: "C:\a" is absolute, while "C:a" is not
    // and gains no separator.
    if (i < path.size() && IsSep(path[i]) && root != L"\\\\") {
        absolute = true;
        ++i;
    }
    std::vector<std::wstring> parts;
    std::wstring cur;
    // Measured after the root was consumed, so the separator in "C:\" is not taken for a trailing
    // one and doubled.
    const bool trailing = !path.empty() && IsSep(path.back()) && path.size() > i;
    auto flush = [&] {
        if (cur == L"." || cur.empty()) {
        } else if (cur == L"..") {
            // ".." removes the previous part. With nothing left to remove it is kept in a rootless
            // relative path, as in "..\a", and dropped below a root, so "C:\..\a" gives "C:\a".
            if (!parts.empty() && parts.back() != L"..")
                parts.pop_back();
            else if (!absolute && root.empty())
                parts.push_back(cur);
        } else {
            parts.push_back(cur);
        }
        cur.clear();
    };
    for (; i < path.size(); ++i) {
        if (IsSep(path[i]))
            flush();
        else
            cur += path[i];
    }
    // The last component has no separator after it and must be flushed here.
    flush();
    std::wstring out = root;
    if (absolute)
        out += sepChar;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k)
            out += sepChar;
        out += parts[k];
    }
    if (trailing && !parts.empty())
        out += sepChar;
    return out;
}

// Copies the whole string or nothing: a result that does not fit leaves dest empty instead of cut
// short. Capacity counts the terminator.
bool CopyOut(const std::wstring& s, wchar_t* dest, size_t capacity)
{
    if (dest == nullptr)
        return false;
    if (s.size() + 1 > capacity) {
        if (capacity)
            dest[0] = 0;
        return false;
    }
    std::wmemcpy(dest, s.c_str(), s.size() + 1);
    return true;
}

// Separators are dropped and a drive counts as a component: "C:\a\b" gives "C:", "a", "b", while a
// network path starts with server and share.
std::vector<std::wstring> Components(const std::wstring& canonical)
{
    std::vector<std::wstring> out;
    std::wstring cur;
    for (wchar_t c : canonical) {
        if (IsSep(c)) {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

} // namespace

// Folds to upper case by fixed ranges, independent of the locale: ASCII, Latin-1, Greek, Cyrillic
// and full-width letters. The division sign 0xF7 and final sigma 0x3C2 lie inside those ranges but
// are left alone. Characters outside the ranges match only themselves.
wchar_t KvFoldCase(wchar_t c)
{
    if (c >= L'a' && c <= L'z')
        return c - 32;
    if (c < 0xE0)
        return c;
    if (c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    // This block lies 80 above its capitals, not 32: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    if (c >= 0xFF41 && c <= 0xFF5A)
        return c - 32;
    return c;
}

// Orders by folded character value, not by language rules. Null sorts before any string, and two
// nulls are equal.
int KvCompareNoCase(const wchar_t* a, const wchar_t* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    for (;; ++a, ++b) {
        const wchar_t x = KvFoldCase(*a), y = KvFoldCase(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

bool KvEqualNoCase(const CString& a, const CString& b)
{
    return a.GetLength() == b.GetLength() && KvCompareNoCase(a, b) == 0;
}

namespace {
// stat follows links, so a link to a folder counts as a folder.
bool IsDirectory(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

// C: is the whole file system and H: the home folder when HOME is an absolute path to a folder.
// Mounted volumes then take letters from D: in the order of the mounts file, so a letter can move
// to another volume when the mounts change.
std::vector<KvDriveMapping> KvMachineDriveTable(const char* mountsFile, const std::vector<std::string>& volumeFolders)
{
    std::vector<KvDriveMapping> table;
    table.push_back({CString(L"C:"), "/"});
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/' && IsDirectory(home))
        table.push_back({CString(L"H:"), home});
    std::ifstream mounts(mountsFile);
    std::string line;
    wchar_t letter = L'D';
    while (std::getline(mounts, line) && letter <= L'Z') {
        std::istringstream fields(line);
        std::string device, dir;
        if (!(fields >> device >> dir))
            continue;
        // /proc/self/mounts writes blanks and backslashes in octal.
        std::string folder;
        for (size_t i = 0; i < dir.size(); ++i) {
            const std::string oct = dir.substr(i + 1, 3);
            // A backslash followed by three octal digits stands for one byte: "\040" turns into a
            // blank. Anything else is copied unchanged.
            if (dir[i] == '\\' && oct.size() == 3 && oct.find_first_not_of("01234567") == std::string::npos) {
                folder += static_cast<char>(std::stoi(oct, nullptr, 8));
                i += 3;
            } else {
                folder += dir[i];
            }
        }
        bool volume = false;
        // The folder must lie below a volume folder, not be one: "/mnt/usb" counts, while "/mnt"
        // and "/mntx" do not.
        for (const std::string& under : volumeFolders)
            volume = volume || (folder.size() > under.size() && folder.rfind(under, 0) == 0 && folder[under.size()] == '/');
        if (!volume || !IsDirectory(folder.c_str()))
            continue;
        // H is skipped even when no home folder was mapped, so it never names a volume.
        if (letter == L'H')
            ++letter;
        if (letter > L'Z')
            break;
        const wchar_t root[3] = {letter++, L':', 0};
        table.push_back({CString(root), folder});
    }
    return table;
}

// A set KORVANE_DRIVES replaces the machine's table completely; the two are not merged.
std::vector<KvDriveMapping> KvDriveTable()
{
    if (const char* spec = std::getenv("KORVANE_DRIVES"))
        return ParseDriveTable(spec);
    return KvMachineDriveTable("/proc/self/mounts", {"/media", "/mnt", "/run/media"});
}

// Answers the native path whether or not the file exists, so the result can also be used to create
// one. An empty string means that the path was null or empty, or that its root is not in the
// table.
std::string KvNativePath(const wchar_t* path)
{
    if (path == nullptr || *path == 0)
        return {};
    std::wstring p(path);
    std::replace(p.begin(), p.end(), L'\\', L'/');
    std::string prefix;
    if (!MapRoot(p, prefix))
        return {};
    std::string native = prefix + WideToUtf8(p);
    if (native.empty())
        return {};
    // An exact match wins before any folder is read, which also avoids the cost of the walk for
    // correctly cased paths.
    if (Exists(native))
        return native;

    // Walk the components, taking the real name of each one that exists
    // under another case.
    std::string out;
    size_t i = 0;
    if (native[0] == '/') {
        out = "/";
        i = 1;
    }
    // Cleared at the first component that has no match; the rest is then copied as given. With
    // "/home/ann" on disk, "/Home/Ann/New/X.txt" gives "/home/ann/New/X.txt".
    bool matching = true;
    while (i <= native.size()) {
        size_t end = native.find('/', i);
        if (end == std::string::npos)
            end = native.size();
        std::string comp = native.substr(i, end - i);
        if (!comp.empty()) {
            if (!out.empty() && out.back() != '/')
                out += '/';
            if (matching && comp != "." && comp != "..") {
                const std::string exact = out + comp;
                std::string found;
                if (!Exists(exact)) {
                    if (FindNoCase(out.empty() ? "." : out, comp, found))
                        comp = found;
                    else
                        matching = false;
                }
            }
            out += comp;
        }
        if (end == native.size())
            break;
        i = end + 1;
    }
    // The walk drops empty components, so a trailing separator has to be put back.
    if (native.size() > 1 && native.back() == '/' && (out.empty() || out.back() != '/'))
        out += '/';
    return out;
}

std::string KvNativePath(const CString& path) { return KvNativePath(path.GetString()); }

CString KvProgramPath(const std::string& nativePath) { return CString(Utf8ToWide(nativePath)); }

// The caller's buffers must have the _MAX_ sizes, since no sizes come with them. A null output is
// passed on with size 0 and skipped.
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext)
{
    _wsplitpath_s(path, drive, drive ? _MAX_DRIVE : 0, dir, dir ? _MAX_DIR : 0, fname,
                  fname ? _MAX_FNAME : 0, ext, ext ? _MAX_EXT : 0);
}

// The last separator ends the folder and the last dot after it starts the extension:
// "C:\a\b.tar.gz" gives "C:", "\a\", "b.tar" and ".gz". Parts keep their separators and dot, so
// joining them restores the path. A part too long for its buffer is cut, and the answer is still
// 0.
int _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveSize, wchar_t* dir, size_t dirSize,
                  wchar_t* fname, size_t fnameSize, wchar_t* ext, size_t extSize)
{
    const std::wstring p = path ? path : L"";
    size_t pos = 0;
    std::wstring d, folder, name, e;
    if (HasDrive(p)) {
        d = p.substr(0, 2);
        pos = 2;
    }
    size_t lastSep = std::wstring::npos;
    for (size_t k = pos; k < p.size(); ++k)
        if (IsSep(p[k]))
            lastSep = k;
    if (lastSep != std::wstring::npos) {
        folder = p.substr(pos, lastSep + 1 - pos);
        pos = lastSep + 1;
    }
    // Searching for the dot after the folder is split off keeps a dot in a folder name from being
    // taken as an extension.
    std::wstring rest = p.substr(pos);
    const size_t dot = rest.rfind(L'.');
    if (dot != std::wstring::npos) {
        name = rest.substr(0, dot);
        e = rest.substr(dot);
    } else {
        name = rest;
    }
    auto put = [](const std::wstring& s, wchar_t* out, size_t size) {
        if (out == nullptr || size == 0)
            return;
        const size_t n = std::min(s.size(), size - 1);
        std::wmemcpy(out, s.c_str(), n);
        out[n] = 0;
    };
    put(d, drive, driveSize);
    put(folder, dir, dirSize);
    put(name, fname, fnameSize);
    put(e, ext, extSize);
    return 0;
}

// Takes just the first character of drive and adds the missing colon, backslash or dot. path needs
// room for _MAX_PATH characters, to which the result is cut.
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                const wchar_t* ext)
{
    std::wstring out;
    if (drive && *drive) {
        out += drive[0];
        out += L':';
    }
    if (dir && *dir) {
        out += dir;
        if (!IsSep(out.back()))
            out += L'\\';
    }
    if (fname)
        out += fname;
    if (ext && *ext) {
        if (*ext != L'.')
            out += L'.';
        out += ext;
    }
    if (out.size() >= _MAX_PATH)
        out.resize(_MAX_PATH - 1);
    std::wmemcpy(path, out.c_str(), out.size() + 1);
}

CString KvCanonicalPath(const CString& path) { return CString(Canonical(path.str())); }

CString KvPathCombine(const CString& dir, const CString& file)
{
    const std::wstring f = file.str();
    // A file with its own drive or leading separator replaces dir instead of being appended. An
    // empty dir likewise leaves file alone.
    if (HasDrive(f) || (!f.empty() && IsSep(f[0])) || dir.IsEmpty())
        return CString(Canonical(f));
    std::wstring joined = dir.str();
    if (!f.empty()) {
        if (!IsSep(joined.back()))
            joined += SeparatorOf(joined + f);
        joined += f;
    }
    return CString(Canonical(joined));
}

// The result is built in its own string before dest is written, so dest may be the same buffer as
// dir; PathAppend depends on this.
wchar_t* PathCombine(wchar_t* dest, const wchar_t* dir, const wchar_t* file)
{
    if (dest == nullptr || (dir == nullptr && file == nullptr))
        return nullptr;
    const CString r = KvPathCombine(dir ? CString(dir) : CString(), file ? CString(file) : CString());
    if (!CopyOut(r.str(), dest, MAX_PATH))
        return nullptr;
    return dest;
}

BOOL PathAppend(wchar_t* path, const wchar_t* more)
{
    if (path == nullptr || more == nullptr)
        return FALSE;
    std::wstring m(more);
    // Without this, a leading separator would make PathCombine replace path instead of extending
    // it.
    while (!m.empty() && IsSep(m[0]))
        m.erase(0, 1);
    return PathCombine(path, path, m.c_str()) != nullptr;
}

BOOL PathCanonicalize(wchar_t* dest, const wchar_t* path)
{
    if (path == nullptr)
        return FALSE;
    return CopyOut(Canonical(path), dest, MAX_PATH);
}

// Answers a pointer into path, not a copy. A separator at the very end starts no name, so
// "C:\dir\" gives "dir\"; "C:\" has no name and gives the whole path.
wchar_t* PathFindFileName(const wchar_t* path)
{
    if (path == nullptr)
        return nullptr;
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if ((IsSep(*p) || *p == L':') && p[1] != 0 && !IsSep(p[1]))
            name = p + 1;
    return const_cast<wchar_t*>(name);
}

// A separator or a blank after a dot cancels it, so "a.b\c" and "a.b c" have no extension. The
// answer is then the terminator, not null, which lets the callers write there directly.
wchar_t* PathFindExtension(const wchar_t* path)
{
    if (path == nullptr)
        return nullptr;
    const wchar_t* dot = nullptr;
    const wchar_t* p = path;
    for (; *p; ++p) {
        if (IsSep(*p) || *p == L' ')
            dot = nullptr;
        else if (*p == L'.')
            dot = p;
    }
    return const_cast<wchar_t*>(dot ? dot : p);
}

void PathRemoveExtension(wchar_t* path)
{
    if (path)
        *PathFindExtension(path) = 0;
}

BOOL PathRenameExtension(wchar_t* path, const wchar_t* ext)
{
    if (path == nullptr || ext == nullptr)
        return FALSE;
    wchar_t* e = PathFindExtension(path);
    // path must be a buffer of MAX_PATH characters; the check counts the terminator and leaves
    // path unchanged when the result would not fit. ext is copied as given and so brings its own
    // dot.
    if (static_cast<size_t>(e - path) + std::wcslen(ext) + 1 > MAX_PATH)
        return FALSE;
    std::wcscpy(e, ext);
    return TRUE;
}

// Answers the address of the terminator, ready for appending. A path already ending in either
// separator is unchanged; null means there was no room within MAX_PATH.
wchar_t* PathAddBackslash(wchar_t* path)
{
    if (path == nullptr)
        return nullptr;
    size_t n = std::wcslen(path);
    if (n > 0 && IsSep(path[n - 1]))
        return path + n;
    if (n + 2 > MAX_PATH)
        return nullptr;
    path[n] = L'\\';
    path[n + 1] = 0;
    return path + n + 1;
}

wchar_t* PathRemoveBackslash(wchar_t* path)
{
    if (path == nullptr)
        return nullptr;
    size_t n = std::wcslen(path);
    // A root keeps its separator ("C:\", "\").
    if (n > 0 && IsSep(path[n - 1]) && !(n == 1) && !(n == 3 && HasDrive(path))) {
        path[n - 1] = 0;
        return path + n - 1;
    }
    // When nothing is removed, the answer points to the last character, or to the terminator of an
    // empty path.
    return n ? path + n - 1 : path;
}

// Cuts in place: "C:\a\b" becomes "C:\a", then "C:\", and a further call answers FALSE. This lets
// a caller climb to the root in a loop.
BOOL PathRemoveFileSpec(wchar_t* path)
{
    if (path == nullptr || *path == 0)
        return FALSE;
    wchar_t* name = PathFindFileName(path);
    if (name == path) {
        // "\name" keeps its root; a bare name becomes empty.
        if (IsSep(path[0]) && path[1] != 0) {
            path[1] = 0;
            return TRUE;
        }
        if (HasDrive(path))
            return FALSE;
        path[0] = 0;
        return TRUE;
    }
    // For "C:\name" the name starts at index 3 and the cut steps back to 2; since that is the root
    // separator, it moves forward again and "C:\" remains. "C:name" has no separator to drop and
    // leaves "C:".
    wchar_t* cut = name;
    if (cut > path && IsSep(cut[-1])) {
        --cut;
        // Keep the root separator of "C:\name" and "\name".
        if ((cut == path) || (cut == path + 2 && HasDrive(path)))
            ++cut;
    }
    const bool changed = *cut != 0;
    *cut = 0;
    return changed;
}

void PathStripPath(wchar_t* path)
{
    if (path == nullptr)
        return;
    wchar_t* name = PathFindFileName(path);
    // Source and target overlap in the same buffer, which wmemmove allows and wmemcpy does not.
    if (name != path)
        std::wmemmove(path, name, std::wcslen(name) + 1);
}

BOOL PathIsRelative(const wchar_t* path)
{
    if (path == nullptr || *path == 0)
        return TRUE;
    // A drive without a separator, as in "C:a", also counts as not relative.
    return !(IsSep(path[0]) || HasDrive(path));
}

BOOL PathFileExists(const wchar_t* path)
{
    return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

BOOL PathIsDirectory(const wchar_t* path)
{
    const DWORD a = GetFileAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An empty answer means that no relative path exists, because fromFolder has no recognised root or
// the roots differ; equal folders give ".".
CString KvRelativePath(const CString& fromFolder, const CString& target)
{
    const std::wstring from = Canonical(fromFolder.str());
    const std::wstring to = Canonical(target.str());
    auto rootOf = [](const std::wstring& s) -> std::wstring {
        if (HasDrive(s))
            return s.substr(0, 2);
        if (s.size() >= 2 && s[0] == L'\\' && s[1] == L'\\')
            return L"\\\\";
        return (!s.empty() && s[0] == L'\\') ? L"\\" : L"";
    };
    if (rootOf(from).empty() || !KvEqualNoCase(CString(rootOf(from)), CString(rootOf(to))))
        return {};
    const auto a = Components(from), b = Components(to);
    size_t common = 0;
    while (common < a.size() && common < b.size() && KvEqualNoCase(CString(a[common]), CString(b[common])))
        ++common;
    // Network paths must share server and share.
    if (rootOf(from) == L"\\\\" && common < 2)
        return {};
    std::wstring out;
    // Each component of from beyond the common part needs one "..". From "C:\a\x\y" to "C:\a\z\f"
    // the common part is "C:" and "a", so two are needed and the result is "..\..\z\f".
    const size_t ups = a.size() - common;
    if (ups == 0) {
        out = L".";
    } else {
        for (size_t k = 0; k < ups; ++k)
            out += (k ? L"\\.." : L"..");
    }
    for (size_t k = common; k < b.size(); ++k) {
        out += L'\\';
        out += b[k];
    }
    return CString(out);
}

BOOL PathRelativePathTo(wchar_t* dest, const wchar_t* from, DWORD attrFrom, const wchar_t* to, DWORD attrTo)
{
    if (dest == nullptr || from == nullptr || to == nullptr)
        return FALSE;
    // dest is cleared before from and to are read, so it must not share a buffer with either.
    dest[0] = 0;
    CString folder(from);
    // Without the directory attribute from is taken as a file and its last component is dropped:
    // "C:\a\f.txt" starts from "C:\a\". The attribute comes from the caller; the disk is not
    // asked.
    if (!(attrFrom & FILE_ATTRIBUTE_DIRECTORY)) {
        std::wstring f = Canonical(folder.str());
        const size_t sep = f.find_last_of(L"\\/");
        f = sep == std::wstring::npos ? L"" : f.substr(0, sep + 1);
        folder = CString(f);
    }
    (void)attrTo;
    const CString rel = KvRelativePath(folder, CString(to));
    if (rel.IsEmpty())
        return FALSE;
    return CopyOut(rel.str(), dest, MAX_PATH);
}

CString KvResolvePath(const CString& baseFolder, const CString& path)
{
    return KvPathCombine(baseFolder, path);
}

// Gives the native folder with its slashes, not a drive path. When the buffer is null or too
// small, the answer is the size with terminator; after a copy it is the length without it, so an
// answer below capacity and above 0 means success.
DWORD GetCurrentDirectory(DWORD capacity, wchar_t* buffer)
{
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    const std::wstring w = Utf8ToWide(buf);
    if (buffer == nullptr || w.size() + 1 > capacity)
        return static_cast<DWORD>(w.size() + 1);
    std::wmemcpy(buffer, w.c_str(), w.size() + 1);
    return static_cast<DWORD>(w.size());
}

DWORD GetFullPathName(const wchar_t* path, DWORD capacity, wchar_t* buffer, wchar_t** filePart)
{
    if (path == nullptr || *path == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring full;
    if (PathIsRelative(path)) {
        char buf[4096];
        if (::getcwd(buf, sizeof buf) == nullptr) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return 0;
        }
        // The native current folder begins with "/", so the combined path uses slashes throughout.
        full = KvPathCombine(KvProgramPath(buf), CString(path)).str();
    } else {
        full = Canonical(path);
    }
    if (buffer == nullptr || full.size() + 1 > capacity)
        return static_cast<DWORD>(full.size() + 1);
    std::wmemcpy(buffer, full.c_str(), full.size() + 1);
    if (filePart) {
        // filePart points into the caller's buffer and is set only after a copy. It becomes null
        // when the path ends in a separator, as a folder then has no file part.
        wchar_t* name = PathFindFileName(buffer);
        *filePart = (*name && !IsSep(buffer[full.size() - 1])) ? name : nullptr;
    }
    return static_cast<DWORD>(full.size());
}

UINT GetDriveType(const wchar_t* rootPath)
{
    if (rootPath == nullptr)
        return DRIVE_NO_ROOT_DIR;
    std::wstring r(rootPath);
    std::replace(r.begin(), r.end(), L'/', L'\\');
    // Stops at two characters, so "D:\" becomes "D:", the form in which the table holds drives.
    while (r.size() > 2 && r.back() == L'\\')
        r.pop_back();
    for (const auto& m : KvDriveTable())
        if (KvEqualNoCase(m.root, CString(r))) {
            struct stat st;
            // A mapped root is reported as fixed while its folder exists, network roots and
            // mounted volumes included.
            return ::stat(m.folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
        }
    return DRIVE_NO_ROOT_DIR;
}

DWORD GetLogicalDrives()
{
    DWORD mask = 0;
    // Bit 0 stands for A:, so C: and H: together give 0x84. Network roots have no letter and are
    // left out.
    for (const auto& m : KvDriveTable())
        if (m.root.GetLength() == 2)
            mask |= 1u << (KvFoldCase(m.root[0]) - L'A');
    return mask;
}

DWORD GetLogicalDriveStrings(DWORD capacity, wchar_t* buffer)
{
    std::wstring all;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
        if (mask & (1u << i)) {
            all += static_cast<wchar_t>(L'A' + i);
            all += L":\\";
            // Each entry carries its own terminator and a further one ends the list. C: and D:
            // take 8 characters, so 8 is answered after a copy and 9 as the size needed.
            all += L'\0';
        }
    // The answer without the final terminator, or the size needed.
    if (buffer == nullptr || all.size() + 1 > capacity)
        return static_cast<DWORD>(all.size() + 1);
    std::wmemcpy(buffer, all.data(), all.size());
    buffer[all.size()] = 0;
    return static_cast<DWORD>(all.size());
}

// No drive is reported as a network connection; a given buffer is emptied so that the caller does
// not read old contents.
DWORD WNetGetConnection(const wchar_t* localName, wchar_t* remoteName, DWORD* length)
{
    if (remoteName && length && *length > 0)
        remoteName[0] = 0;
    return ERROR_NOT_CONNECTED;
}

DWORD WNetConnectionDialog(HWND owner, DWORD type)
{
    return ERROR_NOT_SUPPORTED;
}

// Accepts a single path component: separators, the other characters Windows forbids in names,
// control characters and the names "." and ".." are refused. Length and reserved device names are
// not checked.
bool KvIsSafeFileName(const wchar_t* name)
{
    if (!name || !*name)
        return false;
    if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0)
        return false;
    for (const wchar_t* p = name; *p; ++p) {
        if (*p < 0x20 || *p == 0x7F)
            return false;
        if (wcschr(L"\\/:*?\"<>|", *p))
            return false;
    }
    return true;
}
