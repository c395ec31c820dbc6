/*
 * Turns an inotify descriptor into a waitable object behind a handle. FindFirstChangeNotification
 * opens the descriptor, watches the folder and, if asked, its subfolders, and hands the object to
 * a new handle. WaitForSingleObject then reaches ChangeObject::Wait, which reads events until one
 * matches the filter. The signal stays set until FindNextChangeNotification clears it, and
 * FindCloseChangeNotification gives up the handle.
 */
#include "platform/core/system/ChangeNotification.h"

#include "platform/core/LastError.h"
#include "platform/core/files/Path.h"

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns the descriptor; closing it in the destructor also removes its watches. m_folders is filled
// before the handle exists and afterwards changes only inside Wait, under m_mutex.
class ChangeObject : public CKernelObject {
public:
    ChangeObject(int fd, bool subtree, DWORD filter) : m_fd(fd), m_subtree(subtree), m_filter(filter) {}
    ~ChangeObject() override { ::close(m_fd); }

    // The kernel may be asked for more than the caller wanted, which is why Matches tests each
    // event again. With a size filter and subtree, creations are reported too, but only serve to
    // find new subfolders.
    uint32_t Mask() const
    {
        uint32_t m = IN_ONLYDIR;
        if (m_filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME))
            m |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
        if (m_filter & FILE_NOTIFY_CHANGE_ATTRIBUTES)
            m |= IN_ATTRIB;
        if (m_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE))
            m |= IN_MODIFY | IN_CLOSE_WRITE;
        // Subfolders are always followed, so new ones can be watched.
        if (m_subtree)
            m |= IN_CREATE | IN_MOVED_TO;
        return m;
    }

    void AddWatch(const std::string& folder, int depth = 0)
    {
        // The watch is set before the folder is listed, so a subfolder created meanwhile shows up
        // in the listing or as an event. Adding a folder twice does no harm: inotify returns the
        // same descriptor and the map entry is overwritten. A folder that cannot be watched is
        // left out and the others go on.
        const int wd = ::inotify_add_watch(m_fd, folder.c_str(), Mask());
        if (wd < 0)
            return;
        m_folders[wd] = folder;
        // The start folder has depth 0; a folder at depth 65 is still watched, but its subfolders
        // are not.
        if (!m_subtree || depth > 64)
            return;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name == "." || name == "..")
                    continue;
                const std::string sub = folder + "/" + name;
                struct stat st;
                // lstat does not follow symbolic links, so a link to a parent folder cannot send
                // the recursion in circles.
                if (::lstat(sub.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                    AddWatch(sub, depth + 1);
            }
            ::closedir(d);
        }
    }

    // Creating, deleting and moving are judged by folder or file name filter according to
    // IN_ISDIR. Size and last-write filters are not told apart: either one accepts a write to a
    // file.
    bool Matches(const inotify_event& e) const
    {
        const bool dir = (e.mask & IN_ISDIR) != 0;
        if (e.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
            if (m_filter & (dir ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME))
                return true;
        if ((e.mask & IN_ATTRIB) && (m_filter & FILE_NOTIFY_CHANGE_ATTRIBUTES))
            return true;
        if ((e.mask & (IN_MODIFY | IN_CLOSE_WRITE)) && !dir &&
            (m_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)))
            return true;
        return false;
    }

    // Reads what is pending without blocking; true when a change counts.
    bool Drain()
    {
        bool hit = false;
        alignas(inotify_event) char buf[8192];
        for (;;) {
            // The descriptor is non-blocking, so an empty queue makes read fail and ends the loop.
            // Reading goes on after a hit: a burst of changes becomes one signal, and new
            // subfolders are still picked up.
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t off = 0; off < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
                // Events vary in length, as the name follows the fixed part and e->len includes
                // its padding.
                off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (Matches(*e))
                    hit = true;
                if (m_subtree && (e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len) {
                    auto it = m_folders.find(e->wd);
                    if (it != m_folders.end())
                        AddWatch(it->second + "/" + e->name);
                }
                // The kernel has dropped this watch, for instance because the folder was deleted,
                // so its descriptor no longer names a folder.
                if (e->mask & IN_IGNORED)
                    m_folders.erase(e->wd);
            }
        }
        return hit;
    }

    DWORD Wait(DWORD ms) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_signalled)
            return WAIT_OBJECT_0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
        for (;;) {
            // Draining comes before the time check, so a wait of 0 milliseconds still sees changes
            // already queued.
            if (Drain()) {
                m_signalled = true;
                return WAIT_OBJECT_0;
            }
            int timeout = -1;
            if (ms != INFINITE) {
                // Worked out anew each round, because an event that does not match, or an
                // interrupted poll, also brings the loop back here; the full time would otherwise
                // start over.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
                if (left <= 0)
                    return WAIT_TIMEOUT;
                timeout = static_cast<int>(left);
            }
            pollfd p{m_fd, POLLIN, 0};
            const int rc = ::poll(&p, 1, timeout);
            if (rc < 0 && errno != EINTR) {
                SetLastError(ERROR_INVALID_HANDLE);
                return WAIT_FAILED;
            }
        }
    }

    // The queue is not emptied here: changes that came after the signal are still pending and
    // satisfy the next wait at once.
    void Rearm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = false;
    }

private:
    std::mutex m_mutex;
    int m_fd;
    bool m_subtree;
    DWORD m_filter;
    bool m_signalled = false;
    std::map<int, std::string> m_folders;
};

} // namespace

HANDLE FindFirstChangeNotification(const wchar_t* folder, BOOL watchSubtree, DWORD filter)
{
    const std::string native = KvNativePath(folder);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    auto* object = new ChangeObject(fd, watchSubtree != FALSE, filter);
    // A trailing slash is cut so that joined paths get just one; the root "/" must stay as it is,
    // or the path would be empty.
    object->AddWatch(native.size() > 1 && native.back() == '/' ? native.substr(0, native.size() - 1) : native);
    return CKernelObject::MakeHandle(object);
}

BOOL FindNextChangeNotification(HANDLE change)
{
    // FromHandle adds a reference even when the object is of another kind, so it is released on
    // both paths, and only after Rearm has used it.
    CKernelObject* object = CKernelObject::FromHandle(change);
    auto* c = dynamic_cast<ChangeObject*>(object);
    if (c)
        c->Rearm();
    if (object)
        object->Release();
    if (!c)
        SetLastError(ERROR_INVALID_HANDLE);
    return c != nullptr;
}

BOOL FindCloseChangeNotification(HANDLE change)
{
    CKernelObject* object = CKernelObject::FromHandle(change);
    const bool ok = dynamic_cast<ChangeObject*>(object) != nullptr;
    if (object)
        object->Release();
    if (!ok) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Only the handle's own reference is given up here; a wait still running on another thread
    // holds one too and keeps the descriptor open until it returns.
    return CloseHandle(change);
}
