/*
 * Decides whether an open may coexist with the opens already made, knowing files by device and
 * inode rather than by name. Acquire checks a mutex-guarded list for this process, then
 * marker-byte locks for other processes, and records the open only when both agree. Release drops
 * the list entry; the marker locks belong to the open file description and go when it is closed.
 */
#include "platform/core/files/FileShareTable.h"

#include <fcntl.h>
#include <list>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Entry {
    dev_t dev;
    ino_t ino;
    DWORD access;
    DWORD share;
};

std::mutex g_mutex;
std::list<Entry> g_entries;

// Marker bytes of the cross-process locks: who reads, who writes, who
// refuses readers, who refuses writers.
constexpr off_t kMarkerBase = static_cast<off_t>(0x7FFFFFFF00000000LL);
constexpr off_t kReader = kMarkerBase + 0;
constexpr off_t kWriter = kMarkerBase + 1;
constexpr off_t kDenyRead = kMarkerBase + 2;
constexpr off_t kDenyWrite = kMarkerBase + 3;

// Asks whether a write lock would be blocked, because a write lock clashes even with the shared
// locks that Mark sets. Locks on the same open file description do not count.
bool HeldByOther(int fd, off_t at)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return false; // no lock support: only the in-process table decides
    return fl.l_type != F_UNLCK;
}

void Mark(int fd, off_t at)
{
    struct flock fl {};
    // A read lock is shared, so several handles can hold the same marker at once.
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

// Sharing is tested both ways: the newcomer's access against what the holder shares, then the
// holder's access against what the newcomer shares. A holder that reads and shares only reading
// refuses a writer, but accepts a reader that shares reading.
bool Conflicts(const Entry& a, DWORD access, DWORD share)
{
    if ((access & KV_ACCESS_READ) && !(a.share & FILE_SHARE_READ))
        return true;
    if ((access & KV_ACCESS_WRITE) && !(a.share & FILE_SHARE_WRITE))
        return true;
    if ((a.access & KV_ACCESS_READ) && !(share & FILE_SHARE_READ))
        return true;
    if ((a.access & KV_ACCESS_WRITE) && !(share & FILE_SHARE_WRITE))
        return true;
    return false;
}

} // namespace

void* CFileShareTable::Acquire(int fd, DWORD access, DWORD share)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const Entry& e : g_entries)
        if (e.dev == st.st_dev && e.ino == st.st_ino && Conflicts(e, access, share))
            return nullptr;
    if (S_ISREG(st.st_mode)) {
        if (((access & KV_ACCESS_READ) && HeldByOther(fd, kDenyRead)) ||
            ((access & KV_ACCESS_WRITE) && HeldByOther(fd, kDenyWrite)) ||
            (!(share & FILE_SHARE_READ) && HeldByOther(fd, kReader)) ||
            (!(share & FILE_SHARE_WRITE) && HeldByOther(fd, kWriter)))
            return nullptr;
        // Markers are set only after every check has passed, so a refused open leaves none behind.
        if (access & KV_ACCESS_READ)
            Mark(fd, kReader);
        if (access & KV_ACCESS_WRITE)
            Mark(fd, kWriter);
        if (!(share & FILE_SHARE_READ))
            Mark(fd, kDenyRead);
        if (!(share & FILE_SHARE_WRITE))
            Mark(fd, kDenyWrite);
    }
    g_entries.push_back({st.st_dev, st.st_ino, access, share});
    // List elements keep their address while others come and go, so the pointer can serve as the
    // token until Release.
    return &g_entries.back();
}

void CFileShareTable::Release(void* token)
{
    if (token == nullptr)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto it = g_entries.begin(); it != g_entries.end(); ++it)
        if (&*it == token) {
            g_entries.erase(it);
            return;
        }
}

bool CFileShareTable::IsOpen(const std::string& nativePath)
{
    struct stat st;
    if (::stat(nativePath.c_str(), &st) != 0)
        return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const Entry& e : g_entries)
        if (e.dev == st.st_dev && e.ino == st.st_ino && !(e.share & FILE_SHARE_DELETE))
            return true;
    return false;
}

bool CFileShareTable::WouldConflict(const std::string& nativePath, DWORD access, DWORD share)
{
    struct stat st;
    if (::stat(nativePath.c_str(), &st) != 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const Entry& e : g_entries)
            if (e.dev == st.st_dev && e.ino == st.st_ino && Conflicts(e, access, share))
                return true;
    }
    if (!S_ISREG(st.st_mode))
        return false;
    // Closing this probe leaves the locks of other handles alone, since they belong to their own
    // open file descriptions; classic per-process locks would be dropped here.
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ((access & KV_ACCESS_READ) && HeldByOther(fd, kDenyRead)) ||
                      ((access & KV_ACCESS_WRITE) && HeldByOther(fd, kDenyWrite)) ||
                      (!(share & FILE_SHARE_READ) && HeldByOther(fd, kReader)) ||
                      (!(share & FILE_SHARE_WRITE) && HeldByOther(fd, kWriter));
    ::close(fd);
    return held;
}
