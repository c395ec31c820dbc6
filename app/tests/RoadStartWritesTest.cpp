// The registry through a start and a shut-down of the program on a fresh
// registry: every setting start-up reads into being and every one shut-down
// saves is on disk when the step ends, and the file is replaced a few times
// in all rather than once per key.
#include "app/tests/RoadSupport.h"
#include "platform/core/LastError.h"
#include "platform/core/system/Registry.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

class AppRoadStartWrites : public KvRoadProgramTest {};

// Every key and value under the key, in order, as text.
void StartWritesDump(HKEY key, const std::wstring& path, std::wstring& out)
{
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameChars = 512;
        DWORD type = 0;
        BYTE data[8192];
        DWORD bytes = sizeof data;
        if (RegEnumValue(key, i, name, &nameChars, nullptr, &type, data, &bytes) != LONG(ERROR_SUCCESS))
            break;
        out += path + L" : " + name + L" = " + std::to_wstring(type) + L"/" + std::to_wstring(bytes) + L"/";
        for (DWORD b = 0; b < bytes; ++b) {
            out += L"0123456789ABCDEF"[data[b] >> 4];
            out += L"0123456789ABCDEF"[data[b] & 15];
        }
        out += L"\n";
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        if (RegEnumKey(key, i, name, 512) != LONG(ERROR_SUCCESS))
            break;
        HKEY sub = nullptr;
        if (RegOpenKeyEx(key, name, 0, KEY_READ, &sub) != LONG(ERROR_SUCCESS))
            continue;
        out += path + L"\\" + name + L"\n";
        StartWritesDump(sub, path + L"\\" + name, out);
        RegCloseKey(sub);
    }
}

std::wstring StartWritesRegistryAsHeld()
{
    std::wstring out;
    StartWritesDump(HKEY_CURRENT_USER, L"", out);
    return out;
}

// The registry as the file on disk holds it: what a program killed now
// would find at its next start.
std::wstring StartWritesRegistryOnDisk()
{
    KvRegistryReload();
    return StartWritesRegistryAsHeld();
}

// Counts the replacements of the registry file (each is a rename onto it).
class StartWritesWatch {
public:
    explicit StartWritesWatch(const std::string& folder)
    {
        std::filesystem::create_directories(folder);
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            // Both halves of each rename: the kernel folds a queued event into
            // an identical one before it, and the moves onto the file differ
            // only by their cookies.
            inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~StartWritesWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StartWritesWatch(const StartWritesWatch&) = delete;
    StartWritesWatch& operator=(const StartWritesWatch&) = delete;
    bool Watching() const { return m_fd >= 0; }
    // Replacements since the last call.
    int Replacements()
    {
        int count = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 &&
                    std::strcmp(event->name, "HKEY_CURRENT_USER.txt") == 0)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int m_fd = -1;
};

TEST_P(AppRoadStartWrites, StartAndShutdownLeaveTheRegistryOnDiskAsHeldInAFewReplacements)
{
    StartWritesWatch watch(home.Native("registry"));
    ASSERT_TRUE(watch.Watching()) << std::strerror(errno);

    ASSERT_TRUE(StartProgram());
    const int startReplacements = watch.Replacements();
    const std::wstring held = StartWritesRegistryAsHeld();
    // A first start reads dozens of profile keys into being and writes the
    // program's version: one replacement for each was what it used to cost.
    EXPECT_NE(held.find(L"\\Software\\Pavix\\KVV7"), std::wstring::npos);
    EXPECT_GT(std::count(held.begin(), held.end(), L'\n'), 50);
    EXPECT_EQ(StartWritesRegistryOnDisk(), held);
    EXPECT_GE(startReplacements, 1);
    EXPECT_LE(startReplacements, 4);

    watch.Replacements();
    StopProgram();
    const int stopReplacements = watch.Replacements();
    const std::wstring saved = StartWritesRegistryAsHeld();
    EXPECT_NE(saved.find(L"STYLE : COLOR"), std::wstring::npos);
    EXPECT_EQ(StartWritesRegistryOnDisk(), saved);
    EXPECT_GE(stopReplacements, 1);
    EXPECT_LE(stopReplacements, 3);
}

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadStartWrites);

}  // namespace
