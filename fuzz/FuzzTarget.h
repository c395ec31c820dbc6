#pragma once
// One entry function per reader. Built with libFuzzer it is the fuzzer's
// entry; built normally it registers itself, and the replay test feeds it
// every file of the target's corpus, so a fault once found stays mended.

#include <cstddef>
#include <cstdint>
#include <string>

using KvFuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// The registered entries (replay build only).
struct KvFuzzRegistration {
    const char* name;
    KvFuzzEntry entry;
};
int KvFuzzRegister(const char* name, KvFuzzEntry entry);
const KvFuzzRegistration* KvFuzzRegistered(int& count);

// A scratch file that holds the input, for readers that take a path or a
// CFile. It lives in a folder of its own for the whole process.
std::wstring KvFuzzWriteInput(const std::uint8_t* data, std::size_t size, const char* name);
// The scratch folder (a native path).
std::string KvFuzzFolder();
// Sets up what every reader expects of the process once (program folder,
// registry file, unattended message boxes).
void KvFuzzInitialise();

#ifdef KV_FUZZ_LIBFUZZER
#define KV_FUZZ_TARGET(name)                                                                          \
    static int KvFuzzBody_##name(const std::uint8_t* data, std::size_t size);                         \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                 \
    {                                                                                                 \
        KvFuzzInitialise();                                                                           \
        return KvFuzzBody_##name(data, size);                                                         \
    }                                                                                                 \
    static int KvFuzzBody_##name(const std::uint8_t* data, std::size_t size)
#else
#define KV_FUZZ_TARGET(name)                                                                          \
    static int KvFuzzBody_##name(const std::uint8_t* data, std::size_t size);                         \
    static const int kKvFuzzRegistered_##name = KvFuzzRegister(#name, &KvFuzzBody_##name);            \
    static int KvFuzzBody_##name(const std::uint8_t* data, std::size_t size)
#endif
