/*
 * Keeps the list of fuzz entries and prepares the process they run in. Entries are appended while
 * static objects initialise, and the replay test later reads them as an array. The first call that
 * needs the scratch folder creates a fresh temporary directory, points environment variables into
 * it and leaves its removal to process exit. Input files go into its work subfolder, where a later
 * input with the same name replaces the earlier one.
 */
#include "fuzz/FuzzTarget.h"

#include "platform/core/CodePage.h"
#include "platform/win/WinApi.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace {

std::vector<KvFuzzRegistration>& Registry()
{
    // Being local, the vector is built on first use, so a registration made by another file's
    // static initialiser never meets an unconstructed one.
    static std::vector<KvFuzzRegistration> entries;
    return entries;
}

std::string g_folder;

void RemoveFolder()
{
    std::error_code ec;
    if (!g_folder.empty())
        std::filesystem::remove_all(g_folder, ec);
}

}  // namespace

int KvFuzzRegister(const char* name, KvFuzzEntry entry)
{
    Registry().push_back({name, entry});
    return static_cast<int>(Registry().size());
}

const KvFuzzRegistration* KvFuzzRegistered(int& count)
{
    count = static_cast<int>(Registry().size());
    // The pointer holds only until the next registration, which may move the vector's storage.
    return Registry().data();
}

void KvFuzzInitialise()
{
    static std::once_flag once;
    std::call_once(once, [] {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "kvfuzz-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        g_folder = tmpl;
        std::atexit(RemoveFolder);
        const fs::path root(g_folder);
        fs::create_directories(root / "home");
        fs::create_directories(root / "work");
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("KORVANE_HOME", (root / "home").c_str(), 1);
        setenv("KORVANE_REGISTRY", (root / "registry").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        KvSetAttendance(KvAttendance::Unattended);
    });
}

std::string KvFuzzFolder()
{
    KvFuzzInitialise();
    return g_folder + "/work";
}

std::wstring KvFuzzWriteInput(const std::uint8_t* data, std::size_t size, const char* name)
{
    const std::string path = KvFuzzFolder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return Utf8ToWide(path);
}
