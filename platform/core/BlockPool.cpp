#include "platform/core/BlockPool.h"

#include <atomic>
#include <mutex>
#include <new>

namespace KvBlockPool {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargestPooled / kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / kGrain;
}

std::size_t BlockBytes(std::size_t cls)
{
    return (cls + 1) * kGrain;
}

// Blocks of threads that ended, and the slabs' total; both seldom touched.
struct Shared {
    std::mutex lock;
    FreeBlock* orphans[kClasses] = {};
};
Shared& TheShared()
{
    // Never destroyed: objects may be freed while the program ends.
    static Shared* shared = new Shared;
    return *shared;
}
std::atomic<long long> g_reserved{0};

// Trivially destructible, so that it stays usable after the thread's
// exit hook below has run (objects freed by later destructors).
struct ThreadLists {
    FreeBlock* heads[kClasses];
    char* bump[kClasses];
    char* bumpEnd[kClasses];
    long long inUse;
    bool exited;
    bool hooked;  // t_exitHook armed
};
// The library is linked at start, never loaded later: the initial-exec model
// reaches the lists at a fixed offset instead of a lookup call per block.
#if defined(__GNUC__)
thread_local ThreadLists t_lists __attribute__((tls_model("initial-exec")));
#else
thread_local ThreadLists t_lists;
#endif

// Hands this thread's free blocks to the shared lists when the thread ends.
struct ExitHook {
    bool armed = false;
    ~ExitHook()
    {
        Shared& shared = TheShared();
        std::lock_guard<std::mutex> hold(shared.lock);
        for (std::size_t c = 0; c < kClasses; ++c) {
            const std::size_t bytes = BlockBytes(c);
            while (t_lists.bump[c] && t_lists.bump[c] + bytes <= t_lists.bumpEnd[c]) {
                auto* b = reinterpret_cast<FreeBlock*>(t_lists.bump[c]);
                t_lists.bump[c] += bytes;
                b->next = t_lists.heads[c];
                t_lists.heads[c] = b;
            }
            while (FreeBlock* b = t_lists.heads[c]) {
                t_lists.heads[c] = b->next;
                b->next = shared.orphans[c];
                shared.orphans[c] = b;
            }
            t_lists.bump[c] = t_lists.bumpEnd[c] = nullptr;
        }
        t_lists.exited = true;
    }
};
thread_local ExitHook t_exitHook;

// Touching the hook registers its destructor through a call; once per thread.
void ArmExitHook(ThreadLists& lists)
{
    if (!lists.hooked) {
        t_exitHook.armed = true;
        lists.hooked = true;
    }
}

void* TakeShared(std::size_t c)
{
    Shared& shared = TheShared();
    std::lock_guard<std::mutex> hold(shared.lock);
    if (FreeBlock* b = shared.orphans[c]) {
        shared.orphans[c] = b->next;
        return b;
    }
    g_reserved += static_cast<long long>(BlockBytes(c));
    return ::operator new(BlockBytes(c));
}

void* Refill(std::size_t c)
{
    ThreadLists& lists = t_lists;
    if (lists.exited)
        return TakeShared(c);
    ArmExitHook(lists);
    {
        // Blocks of ended threads first.
        Shared& shared = TheShared();
        std::lock_guard<std::mutex> hold(shared.lock);
        if (shared.orphans[c]) {
            lists.heads[c] = shared.orphans[c];
            shared.orphans[c] = nullptr;
        }
    }
    if (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        return b;
    }
    char* slab = static_cast<char*>(::operator new(kSlabBytes));
    g_reserved += static_cast<long long>(kSlabBytes);
    lists.bump[c] = slab + BlockBytes(c);
    lists.bumpEnd[c] = slab + kSlabBytes;
    return slab;
}

}  // namespace

void* PoolTake(std::size_t size)
{
    if (size > kLargestPooled)
        return ::operator new(size);
    const std::size_t c = ClassOf(size);
    ThreadLists& lists = t_lists;
    lists.inUse += static_cast<long long>(BlockBytes(c));
    if (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        return b;
    }
    if (lists.bump[c] && lists.bump[c] + BlockBytes(c) <= lists.bumpEnd[c]) {
        void* b = lists.bump[c];
        lists.bump[c] += BlockBytes(c);
        return b;
    }
    try {
        return Refill(c);
    } catch (...) {
        lists.inUse -= static_cast<long long>(BlockBytes(c));
        throw;
    }
}

void PoolGive(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    ThreadLists& lists = t_lists;
    lists.inUse -= static_cast<long long>(BlockBytes(c));
    auto* b = static_cast<FreeBlock*>(block);
    if (lists.exited) {
        Shared& shared = TheShared();
        std::lock_guard<std::mutex> hold(shared.lock);
        b->next = shared.orphans[c];
        shared.orphans[c] = b;
        return;
    }
    // A thread that only frees must still hand its blocks on when it ends.
    ArmExitHook(lists);
    b->next = lists.heads[c];
    lists.heads[c] = b;
}

#if defined(__SANITIZE_ADDRESS__)
void* Take(std::size_t size)
{
    return ::operator new(size);
}
// Sized, so that the sanitizer still tells a block freed as another type.
void Give(void* block, std::size_t size) noexcept
{
    ::operator delete(block, size);
}
#else
void* Take(std::size_t size)
{
    return PoolTake(size);
}
void Give(void* block, std::size_t size) noexcept
{
    PoolGive(block, size);
}
#endif

long long BytesInUseOnThisThread()
{
    return t_lists.inUse;
}

long long BytesReserved()
{
    return g_reserved.load(std::memory_order_relaxed);
}

}  // namespace KvBlockPool
