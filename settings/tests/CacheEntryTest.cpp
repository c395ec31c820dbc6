// Font and pen cache entries: which requests may reuse an entry's object.
#include <gtest/gtest.h>

#include "settings/UseFont.h"
#include "settings/UsePen.h"

namespace {

TEST(UseFont, MatchesOnEveryValueButFaceCaseAndHighCharSetBits)
{
    // The font pointer is null because IsSame compares values only.
    const CUseFont entry(-120, 0, 900, 900, 1, 128, L"MS Gothic", nullptr, 0);
    // Apart from the three that match, a row changes one value of the entry, so a failure points
    // at the comparison of that value.
    struct Case {
        const char* what;
        int height, width, esc, orient, bold, charSet;
        const wchar_t* face;
        int italic;
        int expected;
    } cases[] = {
        {"same", -120, 0, 900, 900, 1, 128, L"MS Gothic", 0, 1},
        {"face in other case", -120, 0, 900, 900, 1, 128, L"ms GOTHIC", 0, 1},
        {"char set bits above the byte", -120, 0, 900, 900, 1, 0x180, L"MS Gothic", 0, 1},
        {"other face", -120, 0, 900, 900, 1, 128, L"MS Mincho", 0, 0},
        {"other char set", -120, 0, 900, 900, 1, 0, L"MS Gothic", 0, 0},
        {"height", -121, 0, 900, 900, 1, 128, L"MS Gothic", 0, 0},
        {"width", -120, 5, 900, 900, 1, 128, L"MS Gothic", 0, 0},
        {"escapement", -120, 0, 0, 900, 1, 128, L"MS Gothic", 0, 0},
        {"orientation", -120, 0, 900, 0, 1, 128, L"MS Gothic", 0, 0},
        {"bold", -120, 0, 900, 900, 0, 128, L"MS Gothic", 0, 0},
        {"italic", -120, 0, 900, 900, 1, 128, L"MS Gothic", 1, 0},
    };
    // 0x180 has the low byte 0x80, which is 128, the entry's own character set, and so matches; 0
    // has another low byte and does not.
    for (const Case& c : cases)
        EXPECT_EQ(entry.IsSame(c.height, c.width, c.esc, c.orient, c.bold, c.charSet, c.face, c.italic), c.expected)
            << c.what;
}

TEST(UsePen, ExtendedPensCompareAllSixDashesAsBytes)
{
    const LOGBRUSH brush{BS_SOLID, RGB(1, 2, 3), 0};
    const DWORD dashes[6] = {10, 5, 2, 5, 0, 0};
    // Claims four dashes but passes no array, so the six stored lengths are zeros. The next entry
    // differs from it in the array alone.
    const CUsePen plainDash(PS_GEOMETRIC | PS_USERSTYLE, 3, brush, 4, nullptr, nullptr);
    const CUsePen dashed(PS_GEOMETRIC | PS_USERSTYLE, 3, brush, 4, dashes, nullptr);

    // Without a dash array only an entry without one matches, whatever the count says.
    EXPECT_EQ(plainDash.IsSameExtPen(PS_GEOMETRIC | PS_USERSTYLE, 3, brush, 4, nullptr), 1);
    EXPECT_EQ(dashed.IsSameExtPen(PS_GEOMETRIC | PS_USERSTYLE, 3, brush, 4, nullptr), 0);
    // Six zeros given by hand equal what a null array is stored as, so the two requests count as
    // the same.
    const DWORD zeros[6] = {};
    EXPECT_EQ(plainDash.IsSameExtPen(PS_GEOMETRIC | PS_USERSTYLE, 3, brush, 4, zeros), 1);

    EXPECT_EQ(dashed.IsSameExtPen(PS_GEOMETRIC | PS_USERSTYLE, 3, brush, 4, dashes), 1);
    // A difference past the dash count still counts.
    const DWORD tail[6] = {10, 5, 2, 5, 0, 1};
    EXPECT_EQ(dashed.IsSameExtPen(PS_GEOMETRIC | PS_USERSTYLE, 3, brush, 4, tail), 0);

    // From here the dashes stay equal and something else differs: the brush, then the width (2 for
    // 3), then the dash count (3 for 4). Equal dashes are not enough for a match.
    const LOGBRUSH hatched{BS_HATCHED, RGB(1, 2, 3), HS_CROSS};
    EXPECT_EQ(dashed.IsSameExtPen(PS_GEOMETRIC | PS_USERSTYLE, 3, hatched, 4, dashes), 0);
    EXPECT_EQ(dashed.IsSameExtPen(PS_GEOMETRIC | PS_USERSTYLE, 2, brush, 4, dashes), 0);
    EXPECT_EQ(dashed.IsSameExtPen(PS_GEOMETRIC | PS_USERSTYLE, 3, brush, 3, dashes), 0);
}

// Each refused request differs from the pen in a single value. The last one is off by 1 in blue,
// so colours have to be equal, not just close.
TEST(UsePen, PlainPensCompareStyleWidthAndColourOnly)
{
    const CUsePen pen(PS_DASH, 1, RGB(255, 0, 0), nullptr);
    EXPECT_EQ(pen.IsSamePlainPen(PS_DASH, 1, RGB(255, 0, 0)), 1);
    EXPECT_EQ(pen.IsSamePlainPen(PS_SOLID, 1, RGB(255, 0, 0)), 0);
    EXPECT_EQ(pen.IsSamePlainPen(PS_DASH, 2, RGB(255, 0, 0)), 0);
    EXPECT_EQ(pen.IsSamePlainPen(PS_DASH, 1, RGB(255, 0, 1)), 0);
}

}  // namespace
