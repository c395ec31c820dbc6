#include "uitools/StringEx.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"

#include <gtest/gtest.h>

namespace {

TEST(StringExMetrics, ExtentStacksParagraphs)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont font;
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, L"MS Gothic"));
    CFont* old = dc.SelectObject(&font);

    const CSize one = CStringEx(L"abcd").GetTextExtent(&dc);
    ASSERT_GT(one.cx, 0);
    ASSERT_GT(one.cy, 0);
    const CSize two = CStringEx(L"ab\r\nabcd").GetTextExtent(&dc);
    EXPECT_EQ(two.cx, one.cx);  // the widest paragraph
    EXPECT_EQ(two.cy, 2 * one.cy);
    // An empty paragraph counts as one blank line.
    const CSize gap = CStringEx(L"abcd\r\n\r\nabcd").GetTextExtent(&dc);
    EXPECT_EQ(gap.cy, 3 * one.cy);
    EXPECT_EQ(CStringEx(L"abc").GetTextExtent(nullptr).cx, 0);

    dc.SelectObject(old);
}

TEST(StringExMetrics, ProportionalFonts)
{
    // "ii" and "WW" measure the same only in a fixed-pitch face.
    const int gothic = CStringEx::IsProportionalFont(L"MS Gothic", SHIFTJIS_CHARSET);
    const int pGothic = CStringEx::IsProportionalFont(L"MS PGothic", SHIFTJIS_CHARSET);
    if (gothic == pGothic)
        GTEST_SKIP() << "no fixed-pitch and proportional faces installed to tell apart";
    EXPECT_EQ(gothic, 0);
    EXPECT_EQ(pGothic, 1);
}

}  // namespace
