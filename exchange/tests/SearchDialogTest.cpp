// The Search Character dialog's request: the code string of the checked
// kinds, the fixed one of All Characters, the option word and the row image.

#include "exchange/SearchDialog.h"

#include <gtest/gtest.h>

TEST(SearchDialog, CodeStringsFollowTheCheckedKindsInTableOrder)
{
    const struct {
        int kinds[8];
        const wchar_t* codes;
    } cases[] = {
        {{1, 0, 0, 0, 0, 0, 0, 0}, L""},
        {{0, 1, 0, 0, 0, 0, 0, 1}, L"*GC*GS*fw"},
        {{0, 0, 0, 0, 1, 0, 1, 0}, L"*CS*CN*CR*CZ*ds*cs*cn*ES*EN*EO*ET*IS*ID"},
        {{1, 0, 1, 1, 0, 0, 0, 0}, L"*GE*GL*LC*ge*gi*gn*DS*DN*DT*DY*DZ*LS*LZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvSearchCodes(c.kinds), c.codes);
    const CString all = KvAllCharacterCodes();
    EXPECT_EQ(all.Left(6), L"*GC*GS");
    EXPECT_EQ(all.Right(30), L"*pa*pb*pd*pe*pf*pi*pj*pm*pn*pu");
    // Every kind of the limited search is inside the fixed string.
    const int every[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(all.Find(KvSearchCodes(every)), 0);
    EXPECT_NE(all.Find(L"*KN*KP"), -1);
}

TEST(SearchDialog, OptionWordAndRowImages)
{
    const struct {
        int target, general, matchCase, whole, head;
        UINT options;
    } cases[] = {
        {0, 0, 0, 0, 0, 0x01}, {1, 0, 0, 0, 0, 0x00}, {1, 1, 1, 0, 0, 0x03},
        {1, 0, 0, 1, 1, 0x0C}, {0, 0, 1, 1, 0, 0x07},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvSearchOptions(c.target, c.general, c.matchCase, c.whole, c.head), c.options);
    const std::pair<int, int> images[] = {{0, 4}, {1, 7}, {5, 19}, {9, 11}, {20, 0}};
    for (const auto& [kind, image] : images)
        EXPECT_EQ(KvSearchPageKindImage(kind), image) << kind;
}
