#include "fileformats/kvfile/JisCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CString JisUnits(const std::string& bytes)
{
    CString s;
    for (unsigned char b : bytes)
        s += static_cast<wchar_t>(b);
    return s;
}

// Known codes: JIS X 0208 row-cell, Shift-JIS, EUC-JP.
struct Code {
    WORD jis;
    WORD sjis;
    WORD euc;
};
const Code kCodes[] = {
    {0x2121, 0x8140, 0xA1A1},  // ideographic space
    {0x2160, 0x8180, 0xA1E0},  // division sign: the trail byte skips 0x7F
    {0x2422, 0x82A0, 0xA4A2},  // あ
    {0x2572, 0x8392, 0xA5F2},  // ン
    {0x3021, 0x889F, 0xB0A1},  // 亜
    {0x4F53, 0x9872, 0xCFD3},  // the last kanji of level 1
    {0x5021, 0x989F, 0xD0A1},  // the first of level 2
    {0x5F21, 0xE040, 0xDFA1},  // lead bytes from 0xE0
    {0x7426, 0xEAA4, 0xF4A6},  // the last code of JIS X 0208
};

TEST(KvJisCodes, ConvertsBetweenJisAndShiftJis)
{
    for (const Code& c : kCodes) {
        EXPECT_EQ(JisToSjis(c.jis), c.sjis) << std::hex << c.jis;
        EXPECT_EQ(SjisToJis(c.sjis), c.jis) << std::hex << c.sjis;
        BYTE first = static_cast<BYTE>(c.jis >> 8);
        BYTE second = static_cast<BYTE>(c.jis & 0xFF);
        JisToSjisInPlace(first, second);
        EXPECT_EQ((first << 8) | second, c.sjis);
        BYTE pair[2] = {static_cast<BYTE>(c.sjis >> 8), static_cast<BYTE>(c.sjis & 0xFF)};
        SjisToJisInPlace(pair);
        EXPECT_EQ((pair[0] << 8) | pair[1], c.jis);
        first = static_cast<BYTE>(c.sjis >> 8);
        second = static_cast<BYTE>(c.sjis & 0xFF);
        SjisToJisPair(first, second);
        EXPECT_EQ((first << 8) | second, c.euc);
    }
}

TEST(KvJisCodes, ConvertsTextsBetweenShiftJisAndEuc)
{
    // "A", 亜, half-width ｱ, あ.
    CString text = JisUnits("A\x88\x9f\xb1\x82\xa0");
    SjisToEucText(text);
    EXPECT_EQ(text, JisUnits("A\xb0\xa1\x8e\xb1\xa4\xa2"));
    EucToSjisText(text);
    EXPECT_EQ(text, JisUnits("A\x88\x9f\xb1\x82\xa0"));
}

TEST(KvJisCodes, HalfToFullCharacters)
{
    BYTE out[2] = {};
    ASSERT_EQ(HalfToFullSjis('A', out), 1);
    EXPECT_EQ((out[0] << 8) | out[1], 0x8260);
    ASSERT_EQ(HalfToFullEuc('A', out), 1);
    EXPECT_EQ((out[0] << 8) | out[1], 0xA3C1);
    ASSERT_EQ(HalfToFullSjis(0xB1, out), 1);  // ｱ -> ア
    EXPECT_EQ((out[0] << 8) | out[1], 0x8341);
    ASSERT_EQ(HalfToFullEuc(0xB1, out), 1);
    EXPECT_EQ((out[0] << 8) | out[1], 0xA5A2);
    EXPECT_EQ(HalfToFullSjis(0x01, out), 0);
    EXPECT_EQ(HalfToFullSjis(0x82, out), 0);
}

TEST(KvJisCodes, HalfToFullTexts)
{
    struct Case {
        std::string half;
        std::string full;
    };
    const Case cases[] = {
        {"A1 ", "\x82\x60\x82\x50\x81\x40"},
        {"\xb6\xde", "\x83\x4b"},          // ｶﾞ -> ガ
        {"\xca\xdf", "\x83\x70"},          // ﾊﾟ -> パ
        {"\xb3\xde", "\x83\x94"},          // ｳﾞ -> ヴ
        {"\xb1\xde", "\x83\x41\x81\x4a"},  // ｱ takes no mark: ア and the mark
        {"\x88\x9f" "a", "\x88\x9f\x82\x81"},  // a pair stays
    };
    for (const Case& c : cases) {
        CString text = JisUnits(c.half);
        HalfToFullText(text);
        EXPECT_EQ(text, JisUnits(c.full)) << c.half;
    }
}

TEST(KvJisCodes, FullToHalf)
{
    BYTE out[2] = {};
    EXPECT_EQ(FullToHalfChar(out, 0x8140), 1);
    EXPECT_EQ(out[0], 32);
    EXPECT_EQ(FullToHalfChar(out, 0x8394), 2);  // ヴ -> ｳﾞ
    EXPECT_EQ(out[0], 0xB3);
    EXPECT_EQ(out[1], 0xDE);
    EXPECT_EQ(FullToHalfChar(out, 0x8370), 2);  // パ -> ﾊﾟ
    EXPECT_EQ(out[1], 0xDF);
    EXPECT_EQ(FullToHalfChar(out, 0x889F), 0);  // 亜 has none

    CString text = JisUnits("\x82\x60\x83\x4b\x88\x9f" "b");
    FullToHalfText(text);
    EXPECT_EQ(text, JisUnits("A\xb6\xde\x88\x9f" "b"));
}

}  // namespace
