/*
 * Implements Windows-style file objects and handle functions on POSIX descriptors. Open translates
 * the name and flags, opens the descriptor, claims a token from CFileShareTable and then sets
 * m_fd, m_hFile and m_shareToken together; Close and Abort give up all three. The other member
 * operations work on m_fd, and those that throw record a last-error code first, from which
 * ThrowLastError builds the exception. The static functions work by path, while the free functions
 * at the end take a handle and turn it back into a descriptor.
 */
#include "platform/core/files/File.h"

#include "platform/core/LastError.h"
#include "platform/core/files/FileShareTable.h"
#include "platform/core/files/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <cwchar>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// The handle is the descriptor plus one, so descriptor 0 becomes 1 and is not mistaken for a null
// handle. ToFd undoes this.
HANDLE ToHandle(int fd)
{
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd) + 1);
}

int ToFd(HANDLE h)
{
    if (h == nullptr || h == INVALID_HANDLE_VALUE)
        return -1;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(h) - 1);
}

// Reads the last error, so it has to run before another call can change that code. A caller that
// passed no error object gets the code from GetLastError alone.
void FillError(CFileException* error, const wchar_t* name)
{
    if (error == nullptr)
        return;
    const DWORD code = GetLastError();
    error->m_lOsError = static_cast<LONG>(code);
    error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(code));
    error->m_strFileName = name ? name : L"";
}

} // namespace

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE) {}

CFile::CFile(const wchar_t* fileName, UINT openFlags) : m_hFile(INVALID_HANDLE_VALUE)
{
    // Open reports failure through e, which is then rethrown as an exception; an object whose
    // constructor finishes is open.
    CFileException e;
    if (!Open(fileName, openFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    // Abort rather than Close, because Close can throw and a destructor must not.
    if (m_fd >= 0)
        Abort();
}

// Reopening an open object first drops the old file. The members that mark the file as open are
// set at the very end, so each failing path leaves the object closed, with the last error set and
// copied into error if given. The name and flags do change on failure.
BOOL CFile::Open(const wchar_t* fileName, UINT openFlags, CFileException* error)
{
    if (m_fd >= 0)
        Abort();
    m_openFlags = openFlags;
    m_strFileName.Empty();
    if (fileName == nullptr || *fileName == 0) {
        SetLastError(ERROR_INVALID_NAME);
        FillError(error, fileName);
        return FALSE;
    }
    // The full path is kept for messages and GetStatus; if it cannot be formed, the name is kept
    // as given. The open itself uses the native path made from fileName.
    wchar_t full[MAX_PATH * 4];
    if (GetFullPathName(fileName, static_cast<DWORD>(std::size(full)), full, nullptr) == 0)
        m_strFileName = fileName;
    else
        m_strFileName = full;

    const std::string native = KvNativePath(fileName);
    if (native.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        FillError(error, fileName);
        return FALSE;
    }

    // access describes what this handle does, for the share check; flags is what the system call
    // gets. The two differ for modeWrite, which claims write access but first tries O_RDWR.
    DWORD access = 0;
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case modeRead: access = KV_ACCESS_READ; flags |= O_RDONLY; break;
    case modeWrite: access = KV_ACCESS_WRITE; flags |= O_RDWR; break;
    default: access = KV_ACCESS_READ | KV_ACCESS_WRITE; flags |= O_RDWR; break;
    }
    // share lists what other handles may still do, so denying writes leaves FILE_SHARE_READ.
    DWORD share = 0;
    switch (openFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break; // exclusive and compatibility mode
    }
    // Truncation waits until the share check has passed, so a refused open
    // never empties a file another handle holds.
    if (openFlags & modeCreate)
        flags |= O_CREAT;

    struct stat st;
    // Checked ahead of open, because POSIX lets a directory be opened for reading.
    if (::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        FillError(error, fileName);
        return FALSE;
    }
    int fd = ::open(native.c_str(), flags, 0666);
    // A file that may be written but not read refuses O_RDWR, so write mode tries again with
    // O_WRONLY. The creation and close-on-exec flags carry over.
    if (fd < 0 && errno == EACCES && (openFlags & 3) == modeWrite)
        fd = ::open(native.c_str(), (flags & ~O_RDWR) | O_WRONLY, 0666);
    if (fd < 0) {
        // Saved now, since the stat of the parent below can overwrite errno.
        int err = errno;
        if (err == ENOENT) {
            // A missing folder is a bad path, a missing file is not found.
            const size_t slash = native.find_last_of('/');
            struct stat parent;
            // For /a/b/c.txt with /a/b missing, ENOENT becomes ENOTDIR; if /a/b exists it stays
            // ENOENT. A name directly under the root has no parent to check.
            if (slash != std::string::npos && slash > 0 && ::stat(native.substr(0, slash).c_str(), &parent) != 0)
                err = ENOTDIR;
        }
        KvSetLastErrorFromErrno(err);
        FillError(error, fileName);
        return FALSE;
    }
    // A null token means the access or sharing conflicts with another open handle. From here on
    // each failing path has to close fd, and after a successful claim also release the token.
    void* token = CFileShareTable::Acquire(fd, access, share);
    if (token == nullptr) {
        ::close(fd);
        SetLastError(ERROR_SHARING_VIOLATION);
        FillError(error, fileName);
        return FALSE;
    }
    // modeCreate with modeNoTruncate creates a missing file but keeps the contents of an existing
    // one.
    if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate) && ::ftruncate(fd, 0) != 0) {
        // Saved because releasing and closing may change errno before it is translated.
        const int err = errno;
        CFileShareTable::Release(token);
        ::close(fd);
        KvSetLastErrorFromErrno(err);
        FillError(error, fileName);
        return FALSE;
    }
    m_fd = fd;
    m_hFile = ToHandle(fd);
    m_shareToken = token;
    return TRUE;
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    // All members are reset before the error is thrown, so even after a failed close the object
    // counts as closed and the destructor does not close the descriptor a second time.
    CFileShareTable::Release(m_shareToken);
    m_shareToken = nullptr;
    const int rc = ::close(m_fd);
    const int err = errno;
    m_fd = -1;
    m_hFile = INVALID_HANDLE_VALUE;
    if (rc != 0)
        ThrowErrno(err);
}

// Does the same as Close but ignores the result of close, so it can serve in the destructor and
// when Open replaces a file.
void CFile::Abort()
{
    if (m_fd < 0)
        return;
    CFileShareTable::Release(m_shareToken);
    m_shareToken = nullptr;
    ::close(m_fd);
    m_fd = -1;
    m_hFile = INVALID_HANDLE_VALUE;
}

void CFile::ThrowLastError() const
{
    const LONG code = static_cast<LONG>(GetLastError());
    AfxThrowFileException(CFileException::OsErrorToException(code), code, m_strFileName);
    // Callers carry on as if this function never returns; abort holds that promise should the
    // throw helper come back.
    std::abort();
}

void CFile::ThrowErrno(int error) const
{
    KvSetLastErrorFromErrno(error);
    ThrowLastError();
}

// Keeps reading until count bytes have arrived or read reports the end, so a partial result from
// the system does not look like the end of the file. CArchive takes a result of 0 as the end of
// data. Interrupted calls are repeated.
UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        ThrowLastError();
    }
    // Tested before the pointer, so a null buffer is accepted when nothing is asked for.
    if (count == 0)
        return 0;
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        ThrowLastError();
    }
    char* p = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        ThrowLastError();
    }
    if (count == 0)
        return;
    // Refused by the open mode, so the caller gets ERROR_ACCESS_DENIED without a system call.
    if ((m_openFlags & 3) == modeRead) {
        SetLastError(ERROR_ACCESS_DENIED);
        ThrowLastError();
    }
    const char* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        // write may accept only part: if 3000 of 5000 bytes go out, the next round sends the
        // remaining 2000. When a later round fails, the earlier bytes are already in the file.
        const ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        done += static_cast<UINT>(n);
    }
}

void CFile::Flush()
{
    if (m_fd < 0)
        return;
    // Asks the system to bring the data to the device, which CArchive::Flush does not do. EINVAL
    // is ignored because fsync gives it for descriptors that cannot be synced, such as pipes.
    if ((m_openFlags & 3) != modeRead && ::fsync(m_fd) != 0 && errno != EINVAL)
        ThrowErrno(errno);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        ThrowLastError();
    }
    // A value other than current or end counts from the start.
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        // lseek answers EINVAL when the target lies before the start, as with offset -5 from the
        // beginning.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ERROR_SEEK);
        ThrowLastError();
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        ThrowLastError();
    }
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        ThrowLastError();
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        ThrowLastError();
    }
    // Growing the file fills the new part with zero bytes.
    if (::ftruncate(m_fd, static_cast<off_t>(newLength)) != 0)
        ThrowErrno(errno);
    // As SetEndOfFile after a seek: a position past the new end moves to it.
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    // Shrinking to 40 with the position at 70 moves it to 40; a position of 20 stays.
    if (pos > static_cast<off_t>(newLength))
        ::lseek(m_fd, static_cast<off_t>(newLength), SEEK_SET);
}

CString CFile::GetFileName() const
{
    return CString(PathFindFileName(m_strFileName.GetString()));
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    // Cuts at the last dot, so a.tar.gz gives a.tar. A dot in first place is no extension:
    // .profile stays whole, as does a name without a dot.
    return dot > 0 ? name.Left(dot) : name;
}

namespace {

// Times are cut to whole seconds and directories report size 0. Read-only reflects the owner's
// write bit alone, whatever the group and others may do. The birth time comes in separately
// because struct stat has none.
BOOL StatusFromStat(const struct stat& st, const struct timespec& birth, CFileStatus& status)
{
    status.m_ctime = CTime(static_cast<__int64>(birth.tv_sec));
    status.m_mtime = CTime(static_cast<__int64>(st.st_mtim.tv_sec));
    status.m_atime = CTime(static_cast<__int64>(st.st_atim.tv_sec));
    status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    BYTE a = S_ISDIR(st.st_mode) ? CFile::directory : CFile::archive;
    if (!(st.st_mode & S_IWUSR))
        a |= CFile::readOnly;
    status.m_attribute = a;
    return TRUE;
}

// Asks by path if one is given, otherwise by descriptor, for which AT_EMPTY_PATH and the empty
// name are needed.
struct timespec BirthOf(int fd, const char* path, const struct stat& st)
{
    struct statx sx;
    const int rc = path ? ::statx(AT_FDCWD, path, 0, STATX_BTIME, &sx) : ::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx);
    // Not every file system records a birth time, and statx can succeed without it, so the mask
    // decides. The fallback is the time of the last status change.
    if (rc == 0 && (sx.stx_mask & STATX_BTIME)) {
        struct timespec ts;
        ts.tv_sec = sx.stx_btime.tv_sec;
        ts.tv_nsec = sx.stx_btime.tv_nsec;
        return ts;
    }
    return st.st_ctim;
}

void CopyName(const CString& name, CFileStatus& status)
{
    // Longer names are cut to leave room for the terminator, which wmemcpy does not add.
    const int n = std::min(name.GetLength(), _MAX_PATH - 1);
    std::wmemcpy(status.m_szFullName, name.GetString(), static_cast<size_t>(n));
    status.m_szFullName[n] = 0;
}

} // namespace

BOOL CFile::GetStatus(CFileStatus& status) const
{
    // Cleared first, so a closed file or failed fstat leaves an empty name.
    std::memset(status.m_szFullName, 0, sizeof status.m_szFullName);
    if (m_fd < 0)
        return FALSE;
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return FALSE;
    StatusFromStat(st, BirthOf(m_fd, nullptr, st), status);
    CopyName(m_strFileName, status);
    return TRUE;
}

BOOL CFile::GetStatus(const wchar_t* fileName, CFileStatus& status)
{
    const std::string native = KvNativePath(fileName);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0) {
        status.m_szFullName[0] = 0;
        return FALSE;
    }
    StatusFromStat(st, BirthOf(-1, native.c_str(), st), status);
    wchar_t full[MAX_PATH * 4];
    if (GetFullPathName(fileName, static_cast<DWORD>(std::size(full)), full, nullptr) == 0)
        CopyName(CString(fileName), status);
    else
        CopyName(CString(full), status);
    return TRUE;
}

// Applies the modification time and the read-only state; the other fields of status are not used.
// A time of 0 leaves the file's time alone.
void CFile::SetStatus(const wchar_t* fileName, const CFileStatus& status)
{
    const DWORD attributes = GetFileAttributes(fileName);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const LONG code = static_cast<LONG>(GetLastError());
        AfxThrowFileException(CFileException::OsErrorToException(code), code, fileName);
    }
    // A read-only file gets its time first, then keeps its state.
    if (status.m_mtime.GetTime() != 0) {
        if (attributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributes(fileName, attributes & ~FILE_ATTRIBUTE_READONLY);
        const BOOL ok = KvSetFileWriteTime(fileName, KvFileTimeFromUnix(status.m_mtime.GetTime()));
        // Saved before the attributes are restored, as that call may replace the last error.
        const DWORD code = GetLastError();
        if (attributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributes(fileName, attributes);
        if (!ok)
            AfxThrowFileException(CFileException::OsErrorToException(static_cast<LONG>(code)), static_cast<LONG>(code), fileName);
    }
    // Changes just the read-only bit and keeps the others; if nothing differs, no call is made.
    DWORD wanted = (attributes & ~FILE_ATTRIBUTE_READONLY) | ((status.m_attribute & readOnly) ? FILE_ATTRIBUTE_READONLY : 0);
    if (wanted != attributes && !SetFileAttributes(fileName, wanted)) {
        const LONG code = static_cast<LONG>(GetLastError());
        AfxThrowFileException(CFileException::OsErrorToException(code), code, fileName);
    }
}

// A failure is reported under the old name.
void CFile::Rename(const wchar_t* oldName, const wchar_t* newName)
{
    if (!MoveFile(oldName, newName)) {
        const LONG code = static_cast<LONG>(GetLastError());
        AfxThrowFileException(CFileException::OsErrorToException(code), code, oldName);
    }
}

void CFile::Remove(const wchar_t* fileName)
{
    if (!DeleteFile(fileName)) {
        const LONG code = static_cast<LONG>(GetLastError());
        AfxThrowFileException(CFileException::OsErrorToException(code), code, fileName);
    }
}

// Each output pointer may be null, in which case that time is skipped.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write)
{
    const int fd = ToFd(file);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const struct timespec birth = BirthOf(fd, nullptr, st);
    if (creation)
        *creation = KvFileTimeFromUnix(birth.tv_sec, birth.tv_nsec);
    if (access)
        *access = KvFileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    if (write)
        *write = KvFileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access, const FILETIME* write)
{
    const int fd = ToFd(file);
    if (fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The creation time cannot be set here; it is left as it is.
    struct timespec times[2];
    // UTIME_OMIT makes futimens leave a time as it is. Slot 0 is access and slot 1 modification,
    // so a null pointer keeps the matching time, and two nulls change neither.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = times[0];
    long long sec;
    long nsec;
    if (access) {
        KvUnixFromFileTime(*access, sec, nsec);
        times[0].tv_sec = static_cast<time_t>(sec);
        times[0].tv_nsec = nsec;
    }
    if (write) {
        KvUnixFromFileTime(*write, sec, nsec);
        times[1].tv_sec = static_cast<time_t>(sec);
        times[1].tv_nsec = nsec;
    }
    if (::futimens(fd, times) != 0) {
        KvSetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE file, DWORD* high)
{
    const int fd = ToFd(file);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFF;
    }
    // The size is split into halves: 5 GiB is 0x140000000, giving high 1 and a result of
    // 0x40000000. Without high the upper half is lost.
    if (high)
        *high = static_cast<DWORD>(static_cast<unsigned long long>(st.st_size) >> 32);
    return static_cast<DWORD>(st.st_size & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE file)
{
    // Null and INVALID_HANDLE_VALUE come back as -1 and do not reach fsync.
    const int fd = ToFd(file);
    if (fd < 0 || ::fsync(fd) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
