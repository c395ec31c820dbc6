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
    // "ii" and "WW" measure the same only in a fixed-pitch face. The Noto CJK
    // faces come with the build's font package, one family of each kind; the
    // program's own face names reach them through the face table.
    struct Case {
        const wchar_t* face;
        int proportional;
    };
    const Case cases[] = {
        {L"Noto Sans Mono CJK JP", 0},
        {L"Noto Sans CJK JP", 1},
        {L"MS Gothic", 0},
        {L"MS PGothic", 1},
        {L"Courier New", 0},
        {L"Arial", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStringEx::IsProportionalFont(c.face, SHIFTJIS_CHARSET), c.proportional)
            << CStringA(c.face).GetString();
}

}  // namespace
