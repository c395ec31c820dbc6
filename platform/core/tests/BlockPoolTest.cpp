// The block pool's lists: blocks of every size are distinct and aligned,
// freed blocks are used again, and blocks of an ended thread are not lost.
#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

bool Aligned(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

TEST(BlockPoolTest, BlocksOfEverySizeAreDistinctAlignedAndWritable)
{
    const std::size_t sizes[] = {1, 15, 16, 17, 200, 240, 488, 712, 1023, 1024, 1025, 4096};
    std::vector<std::pair<void*, std::size_t>> taken;
    for (std::size_t size : sizes)
        for (int i = 0; i < 300; ++i) {
            void* p = KvBlockPool::PoolTake(size);
            ASSERT_TRUE(Aligned(p)) << size;
            std::memset(p, i & 0xFF, size);
            taken.emplace_back(p, size);
        }
    // No block overlaps another: each still holds its own fill.
    for (std::size_t k = 0; k < taken.size(); ++k) {
        const auto* bytes = static_cast<const unsigned char*>(taken[k].first);
        const unsigned char fill = static_cast<unsigned char>((k % 300) & 0xFF);
        for (std::size_t b = 0; b < taken[k].second; ++b)
            ASSERT_EQ(bytes[b], fill) << "block " << k << " byte " << b;
    }
    for (const auto& [p, size] : taken)
        KvBlockPool::PoolGive(p, size);
}

TEST(BlockPoolTest, AFreedBlockIsTakenAgainForItsSizeOnlyAndCountsAreKept)
{
    const long long before = KvBlockPool::BytesInUseOnThisThread();
    void* a = KvBlockPool::PoolTake(240);
    void* b = KvBlockPool::PoolTake(232);  // the same 16-byte class
    EXPECT_EQ(KvBlockPool::BytesInUseOnThisThread() - before, 480);
    KvBlockPool::PoolGive(a, 240);
    void* other = KvBlockPool::PoolTake(488);
    EXPECT_NE(other, a);
    void* again = KvBlockPool::PoolTake(225);
    EXPECT_EQ(again, a);
    KvBlockPool::PoolGive(again, 225);
    KvBlockPool::PoolGive(b, 232);
    KvBlockPool::PoolGive(other, 488);
    EXPECT_EQ(KvBlockPool::BytesInUseOnThisThread(), before);
    KvBlockPool::PoolGive(nullptr, 240);
}

TEST(BlockPoolTest, BlocksFreedOnAThreadThatEndedServeTheNextThread)
{
    // A size no other case takes on this thread, so that this thread's own
    // lists for it are empty.
    constexpr std::size_t kSize = 1000;
    std::set<void*> freedThere;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            freedThere.insert(KvBlockPool::PoolTake(kSize));
        for (void* p : freedThere)
            KvBlockPool::PoolGive(p, kSize);
    });
    worker.join();
    void* p = KvBlockPool::PoolTake(kSize);
    EXPECT_TRUE(freedThere.count(p)) << "a block of the ended thread is used again";
    KvBlockPool::PoolGive(p, kSize);
}

TEST(BlockPoolTest, BlocksFreedByAThreadThatNeverTookAnyAreNotLost)
{
    // A size no other case takes.
    constexpr std::size_t kSize = 990;
    std::vector<void*> taken;
    std::size_t leftInSlab = 0;
    std::thread taker([&] {
        for (int i = 0; i < 3; ++i)
            taken.push_back(KvBlockPool::PoolTake(kSize));
        leftInSlab = 64 * 1024 / 992 - 3;
    });
    taker.join();
    std::thread freer([&] {
        for (void* p : taken)
            KvBlockPool::PoolGive(p, kSize);
    });
    freer.join();
    // The taker's unused blocks and the freer's three all wait for the next
    // thread that needs the size.
    std::set<void*> seen;
    std::vector<void*> again;
    std::thread next([&] {
        for (std::size_t i = 0; i < leftInSlab + 3; ++i)
            again.push_back(KvBlockPool::PoolTake(kSize));
        for (void* p : again)
            KvBlockPool::PoolGive(p, kSize);
    });
    next.join();
    seen.insert(again.begin(), again.end());
    for (void* p : taken)
        EXPECT_TRUE(seen.count(p)) << "a block freed on a thread that never took one is used again";
}

}  // namespace
