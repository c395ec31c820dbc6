#include "fileformats/kvfile/DrawingWatch.h"

#include "platform/core/files/Path.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_watchRefused{false};

// Only a file system that reports every change to the kernel that holds the
// watch: a network or user-space one changes behind it.
bool WatchableFileSystem(int descriptor)
{
    struct statfs fs {};
    if (::fstatfs(descriptor, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF |
                                   IN_DELETE_SELF | IN_ONLYDIR;

struct Watch {
    int queue = -1;
    int fileWatch = -1;
    int descriptor = -1;
    CString path;
    // No watch could be set on this file: not tried again while it is the
    // one asked about.
    bool refused = false;

    Watch() = default;
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch() { Drop(); }

    void Drop()
    {
        if (queue >= 0)
            ::close(queue);
        queue = -1;
        fileWatch = -1;
        descriptor = -1;
        path.Empty();
        refused = false;
    }

    // Sets the watch on the file open on descriptor and on the folder of
    // path; false (and nothing held) when either cannot be set.
    bool Set(int fd, const CString& drawing)
    {
        Drop();
        descriptor = fd;
        path = drawing;
        const std::string native = KvNativePath(drawing);
        const std::size_t slash = native.rfind('/');
        if (g_watchRefused.load(std::memory_order_relaxed) || native.empty() || slash == std::string::npos ||
            !WatchableFileSystem(fd)) {
            refused = true;
            return false;
        }
        queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The descriptor's own file, whatever its name is now.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const std::string folder = slash == 0 ? std::string("/") : native.substr(0, slash);
        if (queue >= 0)
            fileWatch = ::inotify_add_watch(queue, self.c_str(), kFileEvents);
        if (queue < 0 || fileWatch < 0 || ::inotify_add_watch(queue, folder.c_str(), kFolderEvents) < 0) {
            Drop();
            descriptor = fd;
            path = drawing;
            refused = true;
            return false;
        }
        return true;
    }

    enum class Queued { Nothing, Written, Moved };
    // Takes everything queued. Written: only the file's bytes or times
    // changed, the descriptor still names the watched file.
    Queued Take()
    {
        alignas(inotify_event) char events[4096];
        Queued queued = Queued::Nothing;
        for (;;) {
            const ssize_t got = ::read(queue, events, sizeof events);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                // Empty when the queue says so; anything else is no answer.
                return got < 0 && errno == EAGAIN ? queued : Queued::Moved;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                inotify_event event;
                std::memcpy(&event, events + at, sizeof event);
                const bool written = event.wd == fileWatch && (event.mask & ~(IN_MODIFY | IN_ATTRIB)) == 0;
                queued = written && queued != Queued::Moved ? Queued::Written : Queued::Moved;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            }
        }
    }
};

thread_local Watch t_watch;

}  // namespace

CDrawingWatch::State CDrawingWatch::Ask(int descriptor, const CString& path)
{
    if (descriptor < 0 || path.IsEmpty())
        return State::None;
    if (t_watch.descriptor == descriptor && t_watch.path == path) {
        if (t_watch.refused)
            return State::None;
        switch (t_watch.Take()) {
        case Watch::Queued::Nothing:
            return State::Quiet;
        case Watch::Queued::Written:
            return State::Fresh;
        case Watch::Queued::Moved:
            break;
        }
    }
    // Set afresh after a name changed or the file was closed: the descriptor
    // may name another file now.
    return t_watch.Set(descriptor, path) ? State::Fresh : State::None;
}

void CDrawingWatch::SetRefused(bool refused)
{
    g_watchRefused.store(refused, std::memory_order_relaxed);
    t_watch.Drop();
}

bool CDrawingWatch::Held()
{
    return t_watch.queue >= 0;
}
