/*
 * Carries messages between running programs of one user over local sockets. Start prepares the
 * folder, the socket and a wake pipe, then runs Listen on a thread of its own; Listen accepts one
 * connection at a time, and Serve reads the message, calls the handler and writes its answer. Send
 * is the other end of the same exchange, and ListPrograms finds names to send to by reading the
 * folder. The handler runs on the channel's thread, and Stop waits for it to return.
 */
#include "app/RelayChannel.h"

#include "platform/core/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kRelayMessageBytes = 4 + kRelayBlockBytes;

bool FillSocketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // Equal length is refused too, because the terminating zero must fit: with the 108 bytes of
    // Linux the longest path is 107.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void SetRelayTimeouts(int fd, int ms)
{
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// The other end belongs to this user.
bool IsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// Repeats one socket call until every byte has crossed; an interrupted call
// is tried again, a closed or failed socket ends it with false.
template <class Byte, class Call>
bool TransferAllBytes(Byte* data, std::size_t size, Call call)
{
    while (size > 0) {
        const ssize_t n = call(data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the other end closed; an elapsed time-out comes as -1 with an errno other
        // than EINTR and ends the transfer as well.
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAllBytes(int fd, const BYTE* data, std::size_t size)
{
    // MSG_NOSIGNAL turns a write to a closed socket into an error return instead of SIGPIPE, which
    // would by default end the program.
    return TransferAllBytes(data, size, [fd](const BYTE* p, std::size_t n) { return ::send(fd, p, n, MSG_NOSIGNAL); });
}

bool ReadAllBytes(int fd, BYTE* data, std::size_t size)
{
    return TransferAllBytes(data, size, [fd](BYTE* p, std::size_t n) { return ::recv(fd, p, n, 0); });
}

void PutLe32(BYTE* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

std::uint32_t GetLe32(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr const char kSocketSuffix[] = ".sock";

}  // namespace

CRelayChannel::CRelayChannel(const CString& programName, const std::string& folder)
    : m_folder(folder.empty() ? DefaultFolder() : folder)
{
    // Process 4711 gets the name KorvaneG-4711 and the socket file KorvaneG-4711.sock.
    // ListPrograms reports only names that begin with Korvane, so another programName would not be
    // found by it.
    m_name.Format(L"%s-%d", programName.GetString(), static_cast<int>(::getpid()));
    m_socketPath = m_folder + "/" + WideToUtf8(m_name.GetString()) + kSocketSuffix;
}

CRelayChannel::~CRelayChannel() { Stop(); }

std::string CRelayChannel::DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime == '/')
        return std::string(runtime) + "/korvane";
    return "/tmp/korvane-" + std::to_string(::geteuid());
}

bool CRelayChannel::MakePrivateFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat does not follow a link, so a link in the folder's place fails the directory test. The
    // mode test refuses any group or other bits: 0750 & 077 leaves 050, while 0700 leaves 0.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool CRelayChannel::Start(Handler handler)
{
    Stop();
    if (!MakePrivateFolder(m_folder))
        return false;
    sockaddr_un address{};
    if (!FillSocketAddress(m_socketPath, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Our own name (pid included): a leftover of a crashed run may go.
    ::unlink(m_socketPath.c_str());
    // A failure of any of the three leaves m_listenFd at -1, so IsListening stays false.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        ::close(fd);
        ::unlink(m_socketPath.c_str());
        return false;
    }
    ::chmod(m_socketPath.c_str(), 0600);
    // Both members are set before the thread starts, because the thread uses them without a lock.
    m_listenFd = fd;
    m_handler = std::move(handler);
    m_thread = std::thread([this] { Listen(); });
    return true;
}

void CRelayChannel::Stop()
{
    // The byte in the pipe ends the unlimited poll in Listen. The descriptors are closed only
    // after the join, so the thread does not poll a closed or reused number. Calling this from the
    // handler would make the thread join itself.
    if (m_thread.joinable()) {
        const char wake = 1;
        [[maybe_unused]] ssize_t n = ::write(m_wakeFds[1], &wake, 1);
        m_thread.join();
    }
    for (int& fd : m_wakeFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        ::unlink(m_socketPath.c_str());
    }
}

void CRelayChannel::Listen()
{
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        Serve(fd);
        ::close(fd);
    }
}

void CRelayChannel::Serve(int fd)
{
    SetRelayTimeouts(fd, m_timeoutMs);
    if (!IsSameUser(fd))
        return;
    BYTE message[kRelayMessageBytes];
    if (!ReadAllBytes(fd, message, sizeof message))
        return;
    // The block always ends with a zero, whatever the sender put there.
    message[kRelayMessageBytes - 2] = message[kRelayMessageBytes - 1] = 0;
    // Bytes 0 to 3 are the message number and the block starts at byte 4. Only the low 32 bits of
    // the result are sent; without a handler the answer is 0.
    const LRESULT result = m_handler ? m_handler(GetLe32(message), message + 4) : 0;
    BYTE answer[4];
    PutLe32(answer, static_cast<std::uint32_t>(result));
    WriteAllBytes(fd, answer, sizeof answer);
}

std::vector<CString> CRelayChannel::ListPrograms()
{
    std::vector<CString> programs;
    DIR* dir = ::opendir(m_folder.c_str());
    if (dir == nullptr)
        return programs;
    const std::string own = WideToUtf8(m_name.GetString());
    const std::size_t suffix = sizeof kSocketSuffix - 1;
    // A socket file left by a crashed program is listed too; Send to it then fails at connect.
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("Korvane", 0) != 0 || name.size() <= suffix ||
            name.compare(name.size() - suffix, suffix, kSocketSuffix) != 0)
            continue;
        const std::string program = name.substr(0, name.size() - suffix);
        if (program != own)
            programs.emplace_back(Utf8ToWide(program).c_str());
    }
    ::closedir(dir);
    return programs;
}

bool CRelayChannel::Send(const CString& program, UINT message, const BYTE* block520, LRESULT& answer)
{
    answer = 0;
    const std::string name = WideToUtf8(program.GetString());
    // The name becomes part of a path, so one with a slash could lead out of the channel folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    sockaddr_un address{};
    if (!FillSocketAddress(m_folder + "/" + name + kSocketSuffix, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Set before connect, because on Linux the send time-out limits the connect as well.
    SetRelayTimeouts(fd, m_timeoutMs);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && IsSameUser(fd);
    if (ok) {
        BYTE out[kRelayMessageBytes];
        PutLe32(out, message);
        std::memcpy(out + 4, block520, kRelayBlockBytes);
        BYTE in[4];
        ok = WriteAllBytes(fd, out, sizeof out) && ReadAllBytes(fd, in, sizeof in);
        // The cast through a signed 32-bit type restores negative results: 0xFFFFFFFF comes back
        // as -1.
        if (ok)
            answer = static_cast<LRESULT>(static_cast<std::int32_t>(GetLe32(in)));
    }
    ::close(fd);
    return ok;
}
