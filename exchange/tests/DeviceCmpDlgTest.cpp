#include "exchange/DeviceCmpDlg.h"

#include <gtest/gtest.h>

TEST(DeviceCmpDlgRows, PagesInterleavedWithTheLongerDrawingsRestAfter)
{
    using Rows = std::vector<std::pair<int, int>>;
    EXPECT_EQ(KvInterleavePages(2, 5), (Rows{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    EXPECT_EQ(KvInterleavePages(3, 1), (Rows{{0, 0}, {1, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(KvInterleavePages(0, 2), (Rows{{1, 0}, {1, 1}}));
    EXPECT_TRUE(KvInterleavePages(0, 0).empty());
}

TEST(DeviceCmpDlgRows, PageKindPicturesAndLogName)
{
    const std::pair<int, int> cases[] = {{0, 4}, {1, 7}, {2, 18}, {3, 5}, {4, 6}, {5, 19}, {6, 8},
                                         {7, 9}, {8, 10}, {9, 11}, {10, 3}, {999, 3}, {-1, 3}};
    for (const auto& [kind, picture] : cases)
        EXPECT_EQ(KvPageKindPicture(kind), picture) << kind;
    EXPECT_EQ(KvDeviceCmpLogFileName(L"/logs", L""), L"/logs");
    EXPECT_EQ(KvDeviceCmpLogFileName(L"/logs", L"/data/plant.v2.zmw"), L"/logs\\plant.v2.xls");
}
