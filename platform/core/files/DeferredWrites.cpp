/*
 * Counts the living CDeferredWrites objects and keeps a duplicate-free list of flush functions,
 * which runs when the count returns to zero or on Commit.
 */
#include "platform/core/files/DeferredWrites.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::atomic<int> g_depth{0};
std::mutex g_mutex;
std::vector<kvdeferred::FlushFn> g_flushes;

bool FlushAll()
{
    std::vector<kvdeferred::FlushFn> flushes;
    {
        // The list is swapped out under the lock but run outside it, so a flush may call Register
        // without deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        flushes.swap(g_flushes);
    }
    bool ok = true;
    // flush() stands first so that one failure doesn't skip the remaining writers.
    for (kvdeferred::FlushFn flush : flushes)
        ok = flush() && ok;
    return ok;
}

}  // namespace

namespace kvdeferred {

bool Active()
{
    return g_depth.load() > 0;
}

void Register(FlushFn flush)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (FlushFn f : g_flushes)
        if (f == flush)
            return;
    g_flushes.push_back(flush);
}

}  // namespace kvdeferred

CDeferredWrites::CDeferredWrites()
{
    ++g_depth;
}

CDeferredWrites::~CDeferredWrites()
{
    if (--g_depth == 0)
        FlushAll();
}

BOOL CDeferredWrites::Commit()
{
    return FlushAll() ? TRUE : FALSE;
}
