// Loading the PLC table, which the program does at start-up: the shipped
// PcTable.txt and a large table near the reader's limits, each beside the
// raw read and line split of the same bytes in the same run. allocs/iter
// counts the allocations of one load, peak_bytes the most heap it held at
// once.
#include "outside/streamer/PcTableData.h"
#include "platform/core/CodePage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

// ---- allocation counting ----

namespace {

std::atomic<long> g_allocs{0};
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void* Counted(std::size_t n)
{
    void* p = std::malloc(n != 0 ? n : 1);
    if (!p)
        throw std::bad_alloc();
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    const long long live = g_live.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                           static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Released(void* p)
{
    if (!p)
        return;
    g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Released(p); }
void operator delete[](void* p) noexcept { Released(p); }
void operator delete(void* p, std::size_t) noexcept { Released(p); }
void operator delete[](void* p, std::size_t) noexcept { Released(p); }

namespace {

std::string ProgramFolder()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

// A table near the reader's limits: 2,000 models, 300 symbol tables of
// 80 roles and 199 further symbols, 99 in/out tables of 100 pairs: 94,600 of
// the 100,000 numbers a file may hold.
std::string LargeTable()
{
    std::string out = "[Models]\n";
    for (int i = 0; i < 2000; ++i)
        out += std::to_string(i) + ", " + std::to_string(i % 40) + ", S" + std::to_string(i % 300) + "/S" +
               std::to_string((i + 1) % 300) + ", IO" + std::to_string(i % 99) + ", Model number " +
               std::to_string(i) + " of the large table\n";
    out += "[Create]\nCodes = ";
    for (int i = 0; i < 2000; i += 2)
        out += std::to_string(i) + (i + 2 < 2000 ? ", " : "\n");
    for (int t = 0; t < 300; ++t) {
        const int base = 1 + (t * 7) % 9800;
        out += "[Symbols S" + std::to_string(t) + "]\nRoles = " + std::to_string(base) + "-" +
               std::to_string(base + 79) + "\nMore = 1-199\n";
    }
    for (int t = 0; t < 99; ++t) {
        out += "[InOut IO" + std::to_string(t) + "]\nPairs = ";
        for (int p = 1; p <= 100; ++p)
            out += std::to_string(p) + ":" + std::to_string(p + 1000) + (p < 100 ? ", " : "\n");
    }
    return out;
}

// The folder of a table: the shipped one, or the large one written once.
std::string TableFolder(int which)
{
    if (which == 0)
        return ProgramFolder() + "/PLC";
    // Removed when the run ends.
    struct Written {
        std::string path;
        Written()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "kvpctableXXXXXX").string();
            if (!mkdtemp(pattern.data()))
                std::abort();
            path = pattern;
            std::ofstream(path + "/PcTable.txt", std::ios::binary) << LargeTable();
        }
        ~Written()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Written written;
    const std::string& folder = written.path;
    return folder;
}

void Report(benchmark::State& state, long allocsBefore, long long size)
{
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs/iter"] = static_cast<double>(g_allocs.load() - allocsBefore) / iterations;
    state.counters["peak_bytes"] = static_cast<double>(g_peak.load());
    state.counters["file_bytes"] = static_cast<double>(size);
}

void BM_PcTableLoad(benchmark::State& state)
{
    const CString folder(Utf8ToWide(TableFolder(static_cast<int>(state.range(0)))).c_str());
    CString error;
    {
        CPcTableData check;
        if (!check.LoadFolder(folder, error)) {
            state.SkipWithError("the table cannot be read");
            return;
        }
    }
    const long before = g_allocs.load();
    g_peak.store(g_live.load());
    const long long base = g_live.load();
    for (auto _ : state) {
        CPcTableData table;
        benchmark::DoNotOptimize(table.LoadFolder(folder, error));
        benchmark::DoNotOptimize(table.GetModelCount());
    }
    Report(state, before, 0);
    state.counters["peak_bytes"] = static_cast<double>(g_peak.load() - base);
}

// The same bytes read with one read() and split into lines.
void BM_PcTableRaw(benchmark::State& state)
{
    const std::string path = TableFolder(static_cast<int>(state.range(0))) + "/PcTable.txt";
    long long size = 0;
    const long before = g_allocs.load();
    g_peak.store(g_live.load());
    const long long base = g_live.load();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::string bytes(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
        size = static_cast<long long>(::pread(fd, bytes.data(), bytes.size(), 0));
        ::close(fd);
        std::size_t lines = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t nl = bytes.find('\n', at);
            ++lines;
            at = nl == std::string::npos ? bytes.size() : nl + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    Report(state, before, size);
    state.counters["peak_bytes"] = static_cast<double>(g_peak.load() - base);
}

// Argument: 0 the shipped table, 1 the large one.
BENCHMARK(BM_PcTableLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PcTableRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
