/*
 * Checks the sorts on small tables with known results: plain values in ascending order, and
 * fixed-size records ordered by a byte key or a text field that is found by its offset in the
 * record.
 */
#include "fileformats/kvfile/Sorting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace {

TEST(KvSorting, SortsValues)
{
    double d[] = {3, -1, 2.5, 0, 2.5};
    SortDoubles(d, 5);
    EXPECT_EQ(std::vector<double>(d, d + 5), (std::vector<double>{-1, 0, 2.5, 2.5, 3}));
    short s[] = {5, -3, 0, 5, 1};
    SortShorts(s, 5);
    EXPECT_EQ(std::vector<short>(s, s + 5), (std::vector<short>{-3, 0, 1, 5, 5}));
    // An empty range must be accepted too.
    SortShorts(s, 0);
}

struct Record {
    int id;
    char key[4];
};

TEST(KvSorting, SortsRecordsByKeyBytes)
{
    Record table[] = {{1, "cb"}, {2, "ab"}, {3, "\xe0z"}, {4, "ab"}};
    ASSERT_EQ(SortRecordsByKey(table, 4, sizeof(Record), offsetof(Record, key), 2), 0);
    const int order[] = {2, 4, 1, 3};  // stable; 0xE0 sorts after ASCII
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table[i].id, order[i]);
    // The key would span bytes 6 to 9 of an 8-byte record, so the call is refused with -1.
    EXPECT_EQ(SortRecordsByKey(table, 4, sizeof(Record), 6, 4), -1);  // key outside the record
}

struct NamedRow {
    wchar_t name[8];
    int id;
};

TEST(KvSorting, SortsRecordsByText)
{
    NamedRow table[] = {{L"delta", 1}, {L"alpha", 2}, {L"charlie", 3}, {L"bravo", 4}};
    ASSERT_EQ(SortRecordsByText(table, 4, sizeof(NamedRow), 0, 8, 0), 0);
    EXPECT_STREQ(table[0].name, L"alpha");
    EXPECT_STREQ(table[3].name, L"delta");
    // The id moved with its name, so whole rows are exchanged.
    EXPECT_EQ(table[3].id, 1);
    // The last argument picks the direction: 0 ascending, 1 descending.
    ASSERT_EQ(SortRecordsByText(table, 4, sizeof(NamedRow), 0, 8, 1), 0);
    EXPECT_STREQ(table[0].name, L"delta");
    EXPECT_STREQ(table[3].name, L"alpha");

    NamedRow two[] = {{L"b", 1}, {L"a", 2}};
    ASSERT_EQ(SortRecordsByText(two, 2, sizeof(NamedRow), 0, 8, 0), 0);
    EXPECT_EQ(two[0].id, 2);
}

}  // namespace
