#include "platform/core/files/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// A handle kept after its block was freed never comes to name a newer block,
// however the allocator reuses memory: freeing it again, locking it or asking
// its size touches nothing that lives.
TEST(GlobalMemory, AFreedHandleStaysInvalidWhileNewBlocksAreMade)
{
    HGLOBAL gone = GlobalAlloc(GHND, 64);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(GlobalFree(gone), nullptr);

    std::vector<HGLOBAL> live;
    for (int i = 0; i < 64; ++i) {
        HGLOBAL h = GlobalAlloc(GHND, 64);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(h, gone) << "a handle was given out twice";
        auto* p = static_cast<unsigned char*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        std::memset(p, i, 64);
        GlobalUnlock(h);
        live.push_back(h);
    }
    EXPECT_EQ(GlobalLock(gone), nullptr);
    EXPECT_EQ(GlobalSize(gone), 0u);
    EXPECT_EQ(GlobalFree(gone), gone) << "a stale handle is refused, not freed";
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(GlobalSize(live[i]), 64u);
        const auto* p = static_cast<const unsigned char*>(GlobalLock(live[i]));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[63], static_cast<unsigned char>(i));
        GlobalUnlock(live[i]);
        GlobalFree(live[i]);
    }
}
