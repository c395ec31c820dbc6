#include "platform/core/ObList.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)

#include <atomic>

unsigned long long KvNewListSerial()
{
    // Lists are made on more than one thread (pages read in the background).
    static std::atomic<unsigned long long> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
