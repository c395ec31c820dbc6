// The registry file.
#include "fuzz/FuzzTarget.h"

#include "platform/core/system/Registry.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Replaces the registry file with the input, then walks the tree under HKEY_CURRENT_USER, listing
// values and opening subkeys recursively. The path comes from the KORVANE_REGISTRY environment
// variable, and the file is closed before the walk so that the bytes have left the stream's
// buffer.
void Walk(HKEY key, int depth)
{
    for (DWORD i = 0; i < 16; ++i) {
        wchar_t name[64];
        DWORD nameChars = 64;
        DWORD type = 0;
        BYTE value[64];
        DWORD bytes = sizeof(value);
        if (RegEnumValue(key, i, name, &nameChars, nullptr, &type, value, &bytes) != 0)
            break;
        DWORD needed = 0;
        RegQueryValueEx(key, name, nullptr, &type, nullptr, &needed);
    }
    // The root is depth 0, so keys at depth 4 have their values listed but open no subkeys. With 8
    // subkeys a level, that is at most 4096 keys at the deepest level.
    if (depth >= 4)
        return;
    for (DWORD i = 0; i < 8; ++i) {
        wchar_t name[64];
        DWORD nameChars = 64;
        if (RegEnumKeyEx(key, i, name, &nameChars, nullptr, nullptr, nullptr, nullptr) != 0)
            break;
        HKEY sub = nullptr;
        if (RegOpenKeyEx(key, name, 0, KEY_READ, &sub) == 0) {
            Walk(sub, depth + 1);
            RegCloseKey(sub);
        }
    }
}

}  // namespace

KV_FUZZ_TARGET(registry)
{
    KvFuzzInitialise();
    const char* path = std::getenv("KORVANE_REGISTRY");
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    Walk(HKEY_CURRENT_USER, 0);
    return 0;
}
