#include "platform/core/ObList.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)

#include <atomic>

namespace {

// Each thread takes serials from a range of its own, so that a page of
// symbols (two lists each) does not pay a locked add per list.
constexpr unsigned long long kSerialRange = 4096;
std::atomic<unsigned long long> g_nextSerialRange{1};

struct SerialRange {
    unsigned long long next;
    unsigned long long end;
};
// The library is linked at start, never loaded later (as the block pool's lists).
#if defined(__GNUC__)
thread_local SerialRange t_serials __attribute__((tls_model("initial-exec")));
#else
thread_local SerialRange t_serials;
#endif

}  // namespace

unsigned long long KvNewListSerial()
{
    // Lists are made on more than one thread (pages read in the background).
    SerialRange& range = t_serials;
    if (range.next == range.end) {
        range.next = g_nextSerialRange.fetch_add(kSerialRange, std::memory_order_relaxed);
        range.end = range.next + kSerialRange;
    }
    return range.next++;
}
