// Stroke fonts: both loaders on small made-up glyph files.
#include "common/StrokeFonts.h"
#include "app/tests/AppTestSupport.h"

namespace {

// Zero bytes double as empty glyphs, because a count byte of 0 means no segments, so a test fills
// in only the records it examines.
std::string GlyphFile(int records, int recordBytes)
{
    return std::string(static_cast<size_t>(records) * recordBytes, '\0');
}

}  // namespace

TEST(StrokeFonts, PointsConvertOnEachGridAndTheFlagNeedsBoth)
{
    KvScratchFolder dir;
    std::string ank = GlyphFile(kHalfWidthGlyphs, kHalfWidthRecord);
    // A record is one count byte, then two packed points per segment: glyph 5 starts at 5 * 32 =
    // 160 and its segments fill bytes 161 to 164.
    ank[5 * 32 + 0] = 2;  // glyph 5: two segments
    ank[5 * 32 + 1] = static_cast<char>(0xF9);
    ank[5 * 32 + 2] = 0x00;
    ank[5 * 32 + 3] = static_cast<char>(0x1E);
    ank[5 * 32 + 4] = static_cast<char>(0xE0);
    ank[159 * 32 + 0] = 15;  // the last glyph at its full count
    KvWriteTestBytes(dir.Native("ank.vfn"), ank);

    EXPECT_FALSE(LoadStrokeFonts(dir.File("")));  // only ank.vfn: no flag
    EXPECT_EQ(g_nVectorFontLoaded, 0);
    // The table spends two bytes on a point, x then y. Here x is the high nibble, with 15 widened
    // to 16, and y is 9 minus the low nibble, so a negative y such as -5 sits in the BYTE as 251.
    const BYTE* e = g_halfWidthStrokes[5];
    EXPECT_EQ(e[0], 2);
    EXPECT_EQ(e[1], 16);  // 0xF9 -> (16, 0)
    EXPECT_EQ(e[2], 0);
    EXPECT_EQ(e[3], 0);   // 0x00 -> (0, 9)
    EXPECT_EQ(e[4], 9);
    EXPECT_EQ(e[5], 1);   // 0x1E -> (1, 9-14)
    EXPECT_EQ(static_cast<signed char>(e[6]), -5);
    EXPECT_EQ(e[7], 14);  // 0xE0 -> (14, 9)
    EXPECT_EQ(e[8], 9);
    EXPECT_EQ(g_halfWidthStrokes[159][0], 15);

    std::string knj = GlyphFile(kFullWidthGlyphs, kFullWidthRecord);
    knj[7290 * 64 + 0] = 1;
    knj[7290 * 64 + 1] = static_cast<char>(0xF9);
    knj[7290 * 64 + 2] = 0x0F;
    KvWriteTestBytes(dir.Native("knj.vfn"), knj);
    EXPECT_TRUE(LoadStrokeFonts(dir.File("")));
    EXPECT_EQ(g_nVectorFontLoaded, 1);
    // On this grid x stays 15 and y is 15 minus the low nibble: 15 - 9 = 6.
    const BYTE* k = g_fullWidthStrokes[7290];
    EXPECT_EQ(k[0], 1);
    EXPECT_EQ(k[1], 15);  // 0xF9 -> (15, 6)
    EXPECT_EQ(k[2], 6);
    EXPECT_EQ(k[3], 0);   // 0x0F -> (0, 0)
    EXPECT_EQ(k[4], 0);
}

TEST(StrokeFonts, DamagedFilesAndGlyphsAreRefused)
{
    KvScratchFolder dir;
    // Segment counts beyond the record are left empty instead of spilling
    // over the table entry.
    std::string ank = GlyphFile(kHalfWidthGlyphs, kHalfWidthRecord);
    // Sixteen segments would need 1 + 16 * 2 = 33 bytes of a 32-byte record.
    ank[1 * 32] = 16;
    ank[2 * 32] = static_cast<char>(-3);
    ank[3 * 32] = 1;
    ank[3 * 32 + 1] = 0x11;
    KvWriteTestBytes(dir.Native("ank.vfn"), ank);
    std::string knj = GlyphFile(kFullWidthGlyphs, kFullWidthRecord);
    // Likewise 32 segments need 65 of 64 bytes, while 31 need 63 and fit.
    knj[4 * 64] = 32;
    knj[6 * 64] = 31;
    KvWriteTestBytes(dir.Native("knj.vfn"), knj);
    EXPECT_TRUE(LoadStrokeFonts(dir.File("")));
    EXPECT_EQ(g_halfWidthStrokes[1][0], 0);
    EXPECT_EQ(g_halfWidthStrokes[2][0], 0);
    EXPECT_EQ(g_halfWidthStrokes[3][0], 1);
    EXPECT_EQ(g_fullWidthStrokes[4][0], 0);
    EXPECT_EQ(g_fullWidthStrokes[6][0], 31);

    // A short file is not a font.
    KvWriteTestBytes(dir.Native("knj.vfn"), knj.substr(0, knj.size() - 1));
    EXPECT_FALSE(LoadFullWidthStrokeFont(dir.File("")));
    // The half-width file is still whole, yet the flag set by the earlier load must drop to 0.
    EXPECT_FALSE(LoadStrokeFonts(dir.File("")));
    EXPECT_EQ(g_nVectorFontLoaded, 0);
    KvScratchFolder empty;
    EXPECT_FALSE(LoadHalfWidthStrokeFont(empty.File("")));
}
