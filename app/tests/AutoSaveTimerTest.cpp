// The frame timer's auto-save: its interval across the wrap of the tick
// counter, and a tick that comes while the last one still runs.
#include "app/AutoSaveTimer.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoSaveTimer, SavesAfterTheSpanCountedAcrossTheCounterWrap)
{
    DWORD now = 0xFFFFF000u;  // 4096 ms before the counter wraps
    CAutoSaveTimer timer([&now] { return now; });
    int saves = 0, housekeeping = 0;
    auto tick = [&](int enabled, int span) {
        timer.OnTimer(enabled, span, [&] { ++saves; }, [&] { ++housekeeping; });
    };
    now += 59999;
    tick(1, 1);
    EXPECT_EQ(saves, 0);
    now += 1;  // a full minute, past the wrap
    tick(1, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(timer.LastAutoSaveTick(), now);
    // The next minute counts from that save.
    now += 30000;
    tick(1, 1);
    EXPECT_EQ(saves, 1);
    now += 30000;
    tick(1, 1);
    EXPECT_EQ(saves, 2);
    // Switched off: never, however long.
    now += 10 * 60000;
    tick(0, 1);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(housekeeping, 5);
}

TEST(AutoSaveTimer, ATickDuringTheLastOneReturnsAtOnce)
{
    DWORD now = 0;
    CAutoSaveTimer timer([&now] { return now; });
    int saves = 0, housekeeping = 0;
    bool nestedRan = true;
    now = 60000;
    timer.OnTimer(
        1, 1,
        [&] {
            ++saves;
            // A save that shows a message box lets the next tick in.
            nestedRan = timer.OnTimer(1, 1, [&] { ++saves; }, [&] { ++housekeeping; });
        },
        [&] { ++housekeeping; });
    EXPECT_FALSE(nestedRan);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(housekeeping, 1);
    EXPECT_TRUE(timer.OnTimer(1, 1, {}, [&] { ++housekeeping; }));
    EXPECT_EQ(housekeeping, 2);
}

}  // namespace
