/*
 * Provides Windows file calls on top of POSIX ones. Most calls turn the path into a native one,
 * check the file's state, act, and translate errno into the last error. Deleting, moving and
 * copying also ask CFileShareTable first, because POSIX itself would let an open file be replaced
 * or removed. Whole-file writes go to a temporary beside the target and are renamed over it, and
 * later saves clear temporaries whose process is gone. A search is a snapshot taken by
 * FindFirstFile, stepped by FindNextFile and freed by FindClose.
 */
#include "platform/core/files/FileSystem.h"

#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileShareTable.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

constexpr long long kEpochDifference = 116444736000000000LL; // 1601 to 1970 in 100 ns

FILETIME ToFileTime(const struct timespec& ts)
{
    return KvFileTimeFromUnix(static_cast<long long>(ts.tv_sec), ts.tv_nsec);
}

struct timespec FromFileTime(const FILETIME& ft)
{
    long long sec = 0;
    long nsec = 0;
    KvUnixFromFileTime(ft, sec, nsec);
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(sec);
    ts.tv_nsec = nsec;
    return ts;
}

} // namespace

// Counts 100 ns steps from 1601, so finer parts are lost. One second and 500 ns after 1970 gives
// 10000000 + 5 + 116444736000000000, then split into two 32-bit halves.
FILETIME KvFileTimeFromUnix(long long seconds, long nanoseconds)
{
    const long long v = seconds * 10000000LL + nanoseconds / 100 + kEpochDifference;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(v & 0xFFFFFFFF);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(v) >> 32);
    return ft;
}

void KvUnixFromFileTime(const FILETIME& ft, long long& seconds, long& nanoseconds)
{
    const long long v = static_cast<long long>((static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) - kEpochDifference;
    seconds = v / 10000000LL;
    long long rest = v % 10000000LL;
    // Division rounds toward zero, so times before 1970 can leave a negative rest. For v = -5 the
    // seconds are 0 and the rest -5; the correction gives -1 second and 9999995 steps, or
    // 999999500 ns, keeping nanoseconds in the range a timespec needs.
    if (rest < 0) {
        rest += 10000000LL;
        seconds -= 1;
    }
    nanoseconds = static_cast<long>(rest * 100);
}

namespace {

// An empty result means failure with the last error already set: invalid parameter for a null or
// empty path, path not found for one that could not be converted. Callers then just return.
std::string Native(const wchar_t* path)
{
    std::string n = KvNativePath(path);
    if (n.empty())
        SetLastError(path && *path ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return n;
}

// Fills both the usual stat data and a creation time. On failure errno comes from stat, and
// callers may translate it.
bool StatBirth(const std::string& native, struct timespec& birth, struct stat& st)
{
    struct statx sx;
    // The call can succeed without a birth time, so the returned mask must be checked too;
    // otherwise the status change time stands in for it.
    if (::statx(AT_FDCWD, native.c_str(), 0, STATX_BTIME | STATX_BASIC_STATS, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        birth.tv_sec = sx.stx_btime.tv_sec;
        birth.tv_nsec = sx.stx_btime.tv_nsec;
        return ::stat(native.c_str(), &st) == 0;
    }
    if (::stat(native.c_str(), &st) != 0)
        return false;
    birth = st.st_ctim;
    return true;
}

// Read-only follows the owner's write bit, whichever user runs the program. Everything that is not
// a folder counts as an archive file.
DWORD AttributesOf(const struct stat& st)
{
    DWORD a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    else
        a |= FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR))
        a |= FILE_ATTRIBUTE_READONLY;
    return a;
}

// Beside writes this mark and TempOwner looks for it, so both must keep using the same text.
constexpr char kTempMark[] = ".kvtmp";

// Only makes a name; nothing is created. The process id separates running processes and the
// counter separates calls within one, as in "a.txt.kvtmp-1234-0". Staying in the target's folder
// keeps the later rename on one file system.
std::string Beside(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%s-%d-%u", kTempMark, static_cast<int>(::getpid()), counter++);
    return target + suffix;
}

// Digits at name[at...]; their value (0 when none or too large) and the end.
long DigitsAt(const std::string& name, size_t& at)
{
    const size_t from = at;
    long value = 0;
    // The limit is checked at each digit, so a long run of digits stops early instead of
    // overflowing.
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at)
        if ((value = value * 10 + (name[at] - '0')) > 0x3FFFFFFF)
            return 0;
    return at == from ? 0 : value;
}

// A mark "-<pid>-<n>" at name[at] (the form Beside writes) or "<pid>" (the
// form earlier drawing writers used); the pid, or 0.
long MarkAt(const std::string& name, size_t& at)
{
    if (at < name.size() && name[at] == '-') {
        ++at;
        const long pid = DigitsAt(name, at);
        if (pid == 0 || at >= name.size() || name[at] != '-')
            return 0;
        ++at;
        const size_t n = at;
        DigitsAt(name, at);
        // The second number may be 0, so its presence is judged by whether the position moved, not
        // by its value.
        return at == n ? 0 : pid;
    }
    return DigitsAt(name, at);
}

// The process id of a temporary made for base ("<base>.kvtmp-<pid>-<n>"),
// or 0. A temporary may carry more behind its mark: a writer's own
// temporary beside it (".kvtmp-<pid>-<n>" again) or an extension.
long TempOwner(const std::string& name, const std::string& base)
{
    // For base "a.txt", the name "a.txt.kvtmp-12-0.kvtmp-12-1.png" passes the first mark, the
    // second mark and the extension, and gives 12. "a.txt.kvtmp-12-0~" gives 0. Since a match may
    // lead to deletion, any unexpected character rejects the name.
    const std::string head = base + kTempMark;
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0)
        return 0;
    size_t at = head.size();
    const long pid = MarkAt(name, at);
    if (pid == 0)
        return 0;
    while (at < name.size()) {
        // The mark must be tried before the extension: ".kvtmp" would also pass as one, and the
        // "-" after it would then reject the name.
        if (name.compare(at, std::strlen(kTempMark), kTempMark) == 0) {
            at += std::strlen(kTempMark);
            if (MarkAt(name, at) == 0)
                return 0;
            continue;
        }
        if (name[at] != '.' || ++at >= name.size())
            return 0;
        const size_t from = at;
        while (at < name.size() && std::isalnum(static_cast<unsigned char>(name[at])))
            ++at;
        if (at == from)
            return 0;
    }
    return pid;
}

// A save cut off between writing its temporary and the rename leaves the
// temporary behind; once the process that wrote it is gone nobody else
// will ever finish or remove it, so the next save of the same target does.
void RemoveStaleTemporaries(const std::string& target)
{
    const size_t slash = target.rfind('/');
    // A target directly under the root has its slash at 0, and one character is kept so that the
    // folder is "/" and not empty.
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const long self = static_cast<long>(::getpid());
    // Names are collected first and removed after the folder is closed, so the listing is not
    // changed while it is being read.
    std::vector<std::string> stale;
    while (const struct dirent* entry = ::readdir(dir)) {
        const long pid = TempOwner(entry->d_name, base);
        // Signal 0 only tests whether the process exists. ESRCH alone means it is gone; a refusal
        // for lack of permission means it still runs. This process's own temporaries are skipped
        // because another save may be using them.
        if (pid > 0 && pid != self && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            stale.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& path : stale)
        ::unlink(path.c_str());
}

// What a search handle points to: the complete result list and the index of the entry to hand out
// next.
struct FindState {
    std::vector<WIN32_FIND_DATA> entries;
    size_t next = 0;
};

// Returns false when the entry cannot be examined, for instance a link whose destination is
// missing, and FindFirstFile then leaves it out.
bool FillFindData(const std::string& native, const std::string& name, WIN32_FIND_DATA& d)
{
    struct stat st;
    struct timespec birth;
    if (!StatBirth(native, birth, st))
        return false;
    std::memset(&d, 0, sizeof d);
    d.dwFileAttributes = AttributesOf(st);
    d.ftCreationTime = ToFileTime(birth);
    d.ftLastAccessTime = ToFileTime(st.st_atim);
    d.ftLastWriteTime = ToFileTime(st.st_mtim);
    // Folders keep the zero size from the clearing above. A file of 4294967301 bytes is split into
    // high 1 and low 5.
    if (!S_ISDIR(st.st_mode)) {
        d.nFileSizeHigh = static_cast<DWORD>(static_cast<unsigned long long>(st.st_size) >> 32);
        d.nFileSizeLow = static_cast<DWORD>(st.st_size & 0xFFFFFFFF);
    }
    const std::wstring w = Utf8ToWide(name);
    // Longer names are cut so that the terminator still fits in the fixed array.
    const size_t n = std::min<size_t>(w.size(), MAX_PATH - 1);
    std::wmemcpy(d.cFileName, w.c_str(), n);
    d.cFileName[n] = 0;
    return true;
}

// Matches the whole name without regard to case: "?" takes exactly one character and "*" any run,
// even an empty one. For "a*.txt" and "ab.txt" the part after the star is tried at "b.txt", fails,
// then fits at ".txt".
bool MatchFrom(const wchar_t* p, const wchar_t* n)
{
    for (;;) {
        if (*p == 0)
            return *n == 0;
        if (*p == L'*') {
            // A run of stars means the same as one, and skipping it avoids a level of recursion
            // for each.
            while (*p == L'*')
                ++p;
            if (*p == 0)
                return true;
            for (; *n; ++n)
                if (MatchFrom(p, n))
                    return true;
            return MatchFrom(p, n);
        }
        if (*n == 0)
            return false;
        if (*p != L'?' && KvFoldCase(*p) != KvFoldCase(*n))
            return false;
        ++p;
        ++n;
    }
}

} // namespace

void KvSetLastErrorFromErrno(int error)
{
    SetLastError(KvErrnoToWinError(error));
}

// Adds the suffix to the caller's own spelling of the path, which is why Beside gets an empty
// string here. The file is not created, but stale temporaries of the same target are removed on
// the way.
CString KvTempPathBeside(const wchar_t* target)
{
    if (target == nullptr || *target == 0)
        return CString();
    RemoveStaleTemporaries(KvNativePath(target));
    return CString(target) + CString(Utf8ToWide(Beside(std::string())).c_str());
}

void KvRemoveStaleTemporaries(const wchar_t* target)
{
    if (target != nullptr && *target != 0)
        RemoveStaleTemporaries(KvNativePath(target));
}

// Does not set the last error itself. On failure bytes may hold the part read so far, so callers
// must look at the result before using it.
bool KvReadWholeFile(const std::string& nativePath, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal can interrupt a read before any data arrives; that is not an error, so the
            // read is repeated.
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Until the rename the old file stays untouched, and other programs see either the old or the new
// content as a whole. Any failure removes the temporary and sets the last error.
bool KvWriteFileAtomic(const std::string& nativePath, const void* data, size_t size)
{
    RemoveStaleTemporaries(nativePath);
    const std::string tmp = Beside(nativePath);
    struct stat old;
    const bool existed = ::stat(nativePath.c_str(), &old) == 0;
    // The old file's permission bits are asked for again, subject to the process's umask. Even a
    // read-only mode does not stop the writing, since it applies to later opens and not to the
    // descriptor that creates the file.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? (old.st_mode & 07777) : 0644);
    if (fd < 0) {
        KvSetLastErrorFromErrno(errno);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // A write may take fewer bytes than asked, so the loop moves on by what was really
        // written.
        p += n;
        left -= static_cast<size_t>(n);
    }
    int err = errno;
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on a file whose content was not yet stored.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // The descriptor is closed in every case, but a close error counts only if nothing failed
    // earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), nativePath.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        // Uses the saved code because the unlink above may change errno.
        KvSetLastErrorFromErrno(err);
    }
    return ok;
}

// Checks both ends first, then reads the source whole into memory and writes it through a
// temporary, so a failed copy leaves an existing target as it was. Memory use grows with the file
// size.
BOOL CopyFile(const wchar_t* existing, const wchar_t* target, BOOL failIfExists)
{
    const std::string from = Native(existing);
    const std::string to = Native(target);
    if (from.empty() || to.empty())
        return FALSE;
    struct stat src;
    if (::stat(from.c_str(), &src) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (S_ISDIR(src.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    struct stat dst;
    if (::stat(to.c_str(), &dst) == 0) {
        if (failIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        // Rename needs permission on the folder and not on the file it replaces, so a read-only
        // target has to be refused here.
        if (S_ISDIR(dst.st_mode) || !(dst.st_mode & S_IWUSR)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Sharing nothing in the second question makes a reader or writer of the target a conflict
        // too, including one in another process that left its marker.
        if (CFileShareTable::IsOpen(to) || CFileShareTable::WouldConflict(to, KV_ACCESS_WRITE, 0)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
    }
    // Other readers are fine, but a source that someone has open for writing, or closed to
    // readers, is refused, so the copy is not taken from a file being changed.
    if (CFileShareTable::WouldConflict(from, KV_ACCESS_READ, FILE_SHARE_READ)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    std::string bytes;
    if (!KvReadWholeFile(from, bytes)) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    RemoveStaleTemporaries(to);
    const std::string tmp = Beside(to);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    int err = errno;
    // The copy keeps the modification time and the read-only state.
    const struct timespec times[2] = {src.st_atim, src.st_mtim};
    // The times are set after the last write, which would change them again, and before the
    // rename, so the copy appears with them in place. fchmod is not subject to the umask and gives
    // the source's exact bits.
    if (ok && (::futimens(fd, times) != 0 || ::fchmod(fd, src.st_mode & 07777) != 0 || ::fsync(fd) != 0)) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), to.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        KvSetLastErrorFromErrno(err);
        return FALSE;
    }
    return TRUE;
}

// Works on a link itself and not on its destination. The read-only and sharing checks are needed
// because unlink only asks for permission on the folder.
BOOL DeleteFile(const wchar_t* path)
{
    const std::string n = Native(path);
    if (n.empty())
        return FALSE;
    struct stat st;
    if (::lstat(n.c_str(), &st) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (CFileShareTable::IsOpen(n)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (::unlink(n.c_str()) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

// Renames when possible, and copies then deletes only when the two paths lie on different file
// systems and the flags allow it. An existing target needs the replace flag, and a folder is not
// replaced even then.
BOOL MoveFileEx(const wchar_t* existing, const wchar_t* target, DWORD flags)
{
    const std::string from = Native(existing);
    const std::string to = Native(target);
    if (from.empty() || to.empty())
        return FALSE;
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (CFileShareTable::IsOpen(from)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    struct stat dst;
    const bool exists = ::lstat(to.c_str(), &dst) == 0;
    // Renaming to another case of the same name is allowed.
    const bool sameFile = exists && dst.st_ino == st.st_ino && dst.st_dev == st.st_dev;
    if (exists && !sameFile) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING) || S_ISDIR(dst.st_mode)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        if (CFileShareTable::IsOpen(to) || !(dst.st_mode & S_IWUSR)) {
            // For a target that is both read-only and open, read-only wins and access denied is
            // reported.
            SetLastError(exists && !(dst.st_mode & S_IWUSR) ? ERROR_ACCESS_DENIED : ERROR_SHARING_VIOLATION);
            return FALSE;
        }
    }
    if (::rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    // EXDEV means rename cannot cross file systems. Only regular files are copied; folders and
    // links fail with that error. The target was already checked above, so CopyFile may overwrite
    // it, and the source is removed only after the copy succeeded.
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(st.st_mode)) {
        if (!CopyFile(existing, target, FALSE))
            return FALSE;
        ::unlink(from.c_str());
        return TRUE;
    }
    KvSetLastErrorFromErrno(errno);
    return FALSE;
}

// Without the replace flag, an existing target makes this fail.
BOOL MoveFile(const wchar_t* existing, const wchar_t* target)
{
    return MoveFileEx(existing, target, MOVEFILE_COPY_ALLOWED);
}

BOOL CreateDirectory(const wchar_t* path, void*)
{
    const std::string n = Native(path);
    if (n.empty())
        return FALSE;
    if (::mkdir(n.c_str(), 0777) != 0) {
        // From mkdir, ENOENT means that a parent folder is missing, so it is passed on as ENOTDIR
        // to be told apart from a missing file.
        KvSetLastErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
        return FALSE;
    }
    return TRUE;
}

// Makes missing parents too, and a folder that already exists is a success. The extra check
// ensures that success means a folder stands at the path.
BOOL KvCreateFolderPath(const wchar_t* path)
{
    const std::string n = Native(path);
    if (n.empty())
        return FALSE;
    std::error_code ec;
    std::filesystem::create_directories(n, ec);
    if (ec || !std::filesystem::is_directory(n, ec)) {
        KvSetLastErrorFromErrno(ec ? ec.value() : ENOTDIR);
        return FALSE;
    }
    return TRUE;
}

// Removes only an empty folder; KvDeleteFolderTree takes the content with it.
BOOL RemoveDirectory(const wchar_t* path)
{
    const std::string n = Native(path);
    if (n.empty())
        return FALSE;
    if (::rmdir(n.c_str()) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

// A path that does not exist counts as success. Links inside are removed, not followed. An error
// part way leaves what was already deleted gone.
BOOL KvDeleteFolderTree(const wchar_t* path)
{
    const std::string n = Native(path);
    if (n.empty())
        return FALSE;
    std::error_code ec;
    std::filesystem::remove_all(n, ec);
    if (ec) {
        KvSetLastErrorFromErrno(ec.value());
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributes(const wchar_t* path)
{
    const std::string n = Native(path);
    if (n.empty())
        return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (::stat(n.c_str(), &st) != 0) {
        KvSetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st);
}

// Only the read-only bit has an effect. Setting it takes write permission from everyone, clearing
// it gives it back to the owner alone: mode 0664 becomes 0444 and then 0644.
BOOL SetFileAttributes(const wchar_t* path, DWORD attributes)
{
    const std::string n = Native(path);
    if (n.empty())
        return FALSE;
    struct stat st;
    if (::stat(n.c_str(), &st) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (::chmod(n.c_str(), mode) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

// Each output pointer may be null when that time is not wanted.
BOOL KvGetFileTimes(const wchar_t* path, FILETIME* creation, FILETIME* access, FILETIME* write)
{
    const std::string n = Native(path);
    if (n.empty())
        return FALSE;
    struct stat st;
    struct timespec birth;
    if (!StatBirth(n, birth, st)) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (creation)
        *creation = ToFileTime(birth);
    if (access)
        *access = ToFileTime(st.st_atim);
    if (write)
        *write = ToFileTime(st.st_mtim);
    return TRUE;
}

BOOL KvSetFileWriteTime(const wchar_t* path, const FILETIME& write)
{
    const std::string n = Native(path);
    if (n.empty())
        return FALSE;
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Tells the system to leave the access time as it is; the seconds beside it are then ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = FromFileTime(write);
    if (::utimensat(AT_FDCWD, n.c_str(), times, 0) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

// Takes the first of the three variables that is set and not empty, else "/tmp". The result ends
// in a separator, so a file name can be added directly.
CString KvTempPath()
{
    std::string dir;
    for (const char* var : {"TMP", "TEMP", "TMPDIR"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            dir = v;
            break;
        }
    }
    if (dir.empty())
        dir = "/tmp";
    CString w = KvProgramPath(dir);
    if (w.IsEmpty() || (w[w.GetLength() - 1] != L'/' && w[w.GetLength() - 1] != L'\\'))
        w += L'\\';
    return w;
}

// Returns the length without the terminator when the text fits, otherwise the size needed with it.
// For a path of 5 characters, capacity 6 gives 5 and capacity 5 gives 6, so a result below the
// capacity means success.
DWORD GetTempPath(DWORD capacity, wchar_t* buffer)
{
    const CString p = KvTempPath();
    const DWORD n = static_cast<DWORD>(p.GetLength());
    if (buffer == nullptr || n + 1 > capacity)
        return n + 1;
    std::wmemcpy(buffer, p.GetString(), n + 1);
    return n;
}

// With a non-zero unique it only builds the name. With zero it finds a free number and creates the
// file, left empty to reserve the name. The buffer must hold MAX_PATH characters; 0 means failure.
UINT GetTempFileName(const wchar_t* folder, const wchar_t* prefix, UINT unique, wchar_t* tempFile)
{
    if (folder == nullptr || tempFile == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring base(folder);
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/')
        base += L'\\';
    std::wstring pre = prefix ? std::wstring(prefix).substr(0, 3) : std::wstring();
    auto build = [&](UINT n) {
        wchar_t num[16];
        // Only the low 16 bits are used: prefix "abcd" with 0x1234A gives "abc234A.TMP".
        std::swprintf(num, 16, L"%X", n & 0xFFFF);
        return base + pre + num + L".TMP";
    };
    auto put = [&](const std::wstring& name) {
        if (name.size() + 1 > MAX_PATH)
            return false;
        std::wmemcpy(tempFile, name.c_str(), name.size() + 1);
        return true;
    };
    if (unique != 0) {
        if (!put(build(unique))) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        return unique & 0xFFFF;
    }
    const std::string nativeFolder = Native(base.c_str());
    struct stat st;
    if (nativeFolder.empty() || ::stat(nativeFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    // Starting from the process id and the time makes processes begin at different numbers, so
    // they seldom try the same names. The counter is atomic because threads share it.
    static std::atomic<unsigned> counter{static_cast<unsigned>(::getpid()) * 7919u + static_cast<unsigned>(::time(nullptr))};
    for (int tries = 0; tries < 0x10000; ++tries) {
        UINT n = counter++ & 0xFFFF;
        // Zero is skipped because callers would take it for failure.
        if (n == 0)
            continue;
        const std::wstring name = build(n);
        const std::string native = KvNativePath(name.c_str());
        if (native.empty())
            break;
        // O_EXCL makes the name ours even against other processes.
        const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            if (!put(name)) {
                ::unlink(native.c_str());
                SetLastError(ERROR_FILENAME_EXCED_RANGE);
                return 0;
            }
            return n;
        }
        // A name already taken leads to the next number; any other error would recur, so it ends
        // the search.
        if (errno != EEXIST) {
            KvSetLastErrorFromErrno(errno);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

// Also creates the file, since it passes 0 as the number. An empty string means failure.
CString KvTempFileName(const CString& folder, const CString& prefix)
{
    wchar_t buf[MAX_PATH];
    if (GetTempFileName(folder, prefix, 0, buf) == 0)
        return {};
    return CString(buf);
}

// A null folder means the current one, and each output may be null. The space for the caller
// leaves out blocks reserved for privileged users, so it can be less than the total free space.
BOOL GetDiskFreeSpaceEx(const wchar_t* folder, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                        ULARGE_INTEGER* totalFree)
{
    std::string n = folder ? Native(folder) : std::string(".");
    if (n.empty())
        return FALSE;
    struct statvfs sv;
    if (::statvfs(n.c_str(), &sv) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    // The block counts are in fragment units; the block size serves only when that field is zero.
    // The 64-bit unit keeps the products from overflowing 32 bits.
    const ULONGLONG unit = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
    if (freeToCaller)
        freeToCaller->QuadPart = unit * sv.f_bavail;
    if (total)
        total->QuadPart = unit * sv.f_blocks;
    if (totalFree)
        totalFree->QuadPart = unit * sv.f_bfree;
    return TRUE;
}

// Joins the folder from KvProgramFolder with the name of the running executable, so the folder
// part does not come from the link read here.
DWORD GetModuleFileName(HMODULE, wchar_t* buffer, DWORD capacity)
{
    char exe[4096];
    // readlink adds no terminator, so one byte is kept free for it.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string name = "KorvaneG";
    if (n > 0) {
        exe[n] = 0;
        name = std::filesystem::path(exe).filename().string();
    }
    CString full = KvProgramFolder();
    full += L'\\';
    full += CString(Utf8ToWide(name));
    if (buffer == nullptr || capacity == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Cut to the capacity, terminated, as Windows does.
    const DWORD len = static_cast<DWORD>(full.GetLength());
    // The capacity is at least 1 here, so the subtraction cannot wrap. A path of 10 characters
    // with capacity 4 yields 3 characters and a terminator, and the return value 4 signals the
    // cut.
    const DWORD copy = std::min(len, capacity - 1);
    std::wmemcpy(buffer, full.GetString(), copy);
    buffer[copy] = 0;
    if (copy < len) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return capacity;
    }
    return copy;
}

// KORVANE_WINDOWS is used as it stands; the other variables get a subfolder added. The folder is
// created if missing, but the path is returned even when that fails.
CString KvWindowsFolder()
{
    std::string dir;
    if (const char* w = std::getenv("KORVANE_WINDOWS"); w && *w) {
        dir = w;
    } else if (const char* h = std::getenv("KORVANE_HOME"); h && *h) {
        dir = std::string(h) + "/windows";
    } else {
        const char* x = std::getenv("XDG_CONFIG_HOME");
        if (x && *x)
            dir = std::string(x) + "/korvane/windows";
        else if (const char* home = std::getenv("HOME"); home && *home)
            dir = std::string(home) + "/.config/korvane/windows";
        else
            dir = "/tmp/korvane-windows";
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return KvProgramPath(dir);
}

// Follows the same length rule as GetTempPath, and creates the folder through KvWindowsFolder.
UINT GetWindowsDirectory(wchar_t* buffer, UINT capacity)
{
    const CString w = KvWindowsFolder();
    const UINT n = static_cast<UINT>(w.GetLength());
    if (buffer == nullptr || n + 1 > capacity)
        return n + 1;
    std::wmemcpy(buffer, w.GetString(), n + 1);
    return n;
}

bool KvMatchWildcard(const wchar_t* pattern, const wchar_t* name)
{
    if (pattern == nullptr || name == nullptr)
        return false;
    if (MatchFrom(pattern, name))
        return true;
    // "*.*" and "name.*" also take names without an extension.
    const size_t n = std::wcslen(pattern);
    // "*.*" fails on "README" for want of a dot, so ".*" is dropped and "*" is tried. Only names
    // without any dot get this second chance.
    if (n >= 2 && pattern[n - 1] == L'*' && pattern[n - 2] == L'.') {
        const std::wstring shorter(pattern, n - 2);
        return std::wcschr(name, L'.') == nullptr && MatchFrom(shorter.c_str(), name);
    }
    return false;
}

// Reads, filters, sorts and examines the whole folder at once; later changes in it do not show in
// this search. A missing folder gives path not found, a folder without matches gives file not
// found.
HANDLE FindFirstFile(const wchar_t* pattern, WIN32_FIND_DATA* data)
{
    if (pattern == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring p(pattern);
    const size_t sep = p.find_last_of(L"\\/");
    // The separator stays with the folder, so "\*.txt" searches "\" and not an empty path.
    std::wstring folder = sep == std::wstring::npos ? L"." : p.substr(0, sep + 1);
    const std::wstring mask = sep == std::wstring::npos ? p : p.substr(sep + 1);
    std::string nativeFolder = KvNativePath(folder.c_str());
    struct stat st;
    if (nativeFolder.empty() || ::stat(nativeFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (nativeFolder.back() != '/')
        nativeFolder += '/';
    auto state = std::make_unique<FindState>();
    DIR* d = ::opendir(nativeFolder.c_str());
    if (d == nullptr) {
        KvSetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d))
        names.push_back(e->d_name);
    ::closedir(d);
    // A root has no parent to show, so its dot entries are left out, as on Windows.
    const bool isRoot = nativeFolder == "/";
    std::vector<std::pair<std::wstring, std::string>> matched;
    for (const auto& name : names) {
        if ((name == "." || name == "..") && isRoot)
            continue;
        const std::wstring w = Utf8ToWide(name);
        if (KvMatchWildcard(mask.c_str(), w.c_str()))
            matched.emplace_back(w, name);
    }
    // readdir promises no order. The dot entries go first and the rest are sorted without regard
    // to case, so callers get a steady sequence.
    std::sort(matched.begin(), matched.end(), [](const auto& a, const auto& b) {
        const bool ad = a.second == "." || a.second == "..", bd = b.second == "." || b.second == "..";
        if (ad != bd)
            return ad;
        return KvCompareNoCase(a.first.c_str(), b.first.c_str()) < 0;
    });
    for (const auto& m : matched) {
        WIN32_FIND_DATA fd;
        if (FillFindData(nativeFolder + m.second, m.second, fd))
            state->entries.push_back(fd);
    }
    // Tested after the entries are examined, because matches that could not be read have been
    // dropped by then.
    if (state->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = state->entries[0];
    state->next = 1;
    // Ownership passes to the caller with the handle; only FindClose frees it.
    return state.release();
}

// The end of the list and a bad handle both answer FALSE; the last error tells them apart.
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data)
{
    if (find == nullptr || find == INVALID_HANDLE_VALUE || data == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto* state = static_cast<FindState*>(find);
    if (state->next >= state->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = state->entries[state->next++];
    return TRUE;
}

// Frees the results, so the handle must not be used or closed again afterwards.
BOOL FindClose(HANDLE find)
{
    if (find == nullptr || find == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete static_cast<FindState*>(find);
    return TRUE;
}

// This and the calls below follow the C runtime's convention, -1 with the cause in errno, and
// leave the last error to the Windows-style functions.
int _wmkdir(const wchar_t* path)
{
    const std::string n = KvNativePath(path);
    if (n.empty()) {
        errno = ENOENT;
        return -1;
    }
    return ::mkdir(n.c_str(), 0777);
}

int _wrmdir(const wchar_t* path)
{
    const std::string n = KvNativePath(path);
    if (n.empty()) {
        errno = ENOENT;
        return -1;
    }
    return ::rmdir(n.c_str());
}

// Goes through DeleteFile to keep its read-only and sharing checks. Its last error is reduced to
// two causes: ENOENT for something missing, EACCES for the rest.
int _wremove(const wchar_t* path)
{
    if (DeleteFile(path))
        return 0;
    errno = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return -1;
}

// Does not pass the replace flag, so an existing target fails with EACCES.
int _wrename(const wchar_t* oldName, const wchar_t* newName)
{
    if (MoveFileEx(oldName, newName, MOVEFILE_COPY_ALLOWED))
        return 0;
    errno = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return -1;
}

int _waccess(const wchar_t* path, int mode)
{
    const std::string n = KvNativePath(path);
    if (n.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Mode 2 asks for write, 4 for read, 6 for both, 0 for existence.
    int m = F_OK;
    if (mode & 2)
        m |= W_OK;
    if (mode & 4)
        m |= R_OK;
    return ::access(n.c_str(), m);
}

// The exclusive flag makes the test and the creation one step, so of two callers racing for a name
// only one succeeds. An existing file is left untouched and reported as an error.
BOOL KvCreateNewFile(const wchar_t* path)
{
    const std::string native = path ? KvNativePath(path) : std::string();
    if (native.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    ::close(fd);
    return TRUE;
}
