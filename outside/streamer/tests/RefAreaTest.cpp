// Reference areas and page records are plain values: a copy is equal, and a
// change to any member makes it differ.
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/RefArea.h"

#include <gtest/gtest.h>

namespace {

TEST(RefArea, CopiesAreEqualUntilAMemberChanges)
{
    CRefArea a;
    a.rect = CDoubleRect(10, 20, 400, 300);
    a.columnCount = 8;
    a.skipLetters = L"IO";
    CRefArea b(a);
    EXPECT_TRUE(b == a);
    b.rect.y2 = 301;
    EXPECT_TRUE(b != a);
    b = a;
    b.labelFace = L"MS Gothic";
    EXPECT_TRUE(b != a);
}

TEST(PageInfo, LibraryMembersTakePartInEquality)
{
    CPageInfo a;
    a.m_strFormatName = L"A3.FTL";
    CPageInfo b = a;
    EXPECT_TRUE(b == a);
    b.m_dwLayerLock[7] = 0x80000000u;
    EXPECT_FALSE(b == a);
    b = a;
    b.m_tmPrint = 1;
    EXPECT_FALSE(b == a);
    const std::int64_t before = a.m_tmUpdate;
    a.CurrentTimeSet();
    EXPECT_GT(a.m_tmUpdate, before);
}

}  // namespace
