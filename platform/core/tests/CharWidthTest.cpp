/*
 * Checks the conversion between half-width and full-width Japanese text on two levels: whole wide
 * strings through LCMapString, and single Shift-JIS codes through the Sjis and _mbb functions. The
 * Map helper does the measuring call and the filling call, so that the tests can compare plain
 * strings. One test joins the levels by decoding the byte table's results with Cp932ToWide and
 * comparing them with what Map gives. The rest covers character classes, lead bytes and cutting
 * text without splitting a character. Where an error code is tested, the last error is cleared
 * first, so the code read must come from the call under test.
 */
#include "platform/core/CharWidth.h"
#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Measures with a null buffer, then fills a string of exactly that length. The source length is
// passed explicitly, so no terminator is counted and the result can be compared directly. If
// measuring returns 0 the result is empty, and the caller's comparison shows the failure.
std::wstring Map(DWORD flags, const std::wstring& src)
{
    const int n = LCMapString(LOCALE_SYSTEM_DEFAULT, flags, src.c_str(), static_cast<int>(src.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    EXPECT_EQ(LCMapString(LOCALE_SYSTEM_DEFAULT, flags, src.c_str(), static_cast<int>(src.size()), out.data(), n), n);
    return out;
}

}  // namespace

// Each row is mapped in both directions, so a row may hold only text that survives the round trip.
// The lengths may differ: one full-width ガ becomes the kana and a separate voiced mark, and the
// way back must join the two again.
TEST(CharWidthTest, HalfAndFullWidthReverseEachOther)
{
    struct Case {
        std::wstring full, half;
    };
    const Case cases[] = {
        {L"ガ", L"ｶﾞ"},
        {L"パピ", L"ﾊﾟﾋﾟ"},
        {L"ヴ", L"ｳﾞ"},
        {L"ＡＢｃ１２３　！？", L"ABc123 !?"},
        {L"＼～", L"\\~"},
        {L"。「」、・ー゛゜", L"｡｢｣､･ｰﾞﾟ"},
        {L"ア漢Ω", L"ｱ漢Ω"},  // kanji and Greek have no other width
        {L"￥￠", L"\u00A5\u00A2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.full));
        EXPECT_EQ(Map(LCMAP_HALFWIDTH, c.full), c.half);
        EXPECT_EQ(Map(LCMAP_FULLWIDTH, c.half), c.full);
    }
    // A mark that does not belong to the kana stays a separate character.
    EXPECT_EQ(Map(LCMAP_FULLWIDTH, L"ｱﾞﾏﾟ"), L"ア゛マ゜");
}

// Covers the calling contract: measuring, filling, a buffer that is too small, contradictory flags
// and flags that combine.
TEST(CharWidthTest, LCMapStringBuffersAndFlags)
{
    wchar_t out[8] = {};
    // Terminator counted with -1; the half-width result is longer than its source.
    EXPECT_EQ(LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH, L"ガギ", -1, nullptr, 0), 5);
    // Two kana with a mark each make 4 characters, and the terminator makes 5.
    EXPECT_EQ(LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH, L"ガギ", -1, out, 8), 5);
    EXPECT_STREQ(out, L"ｶﾞｷﾞ");
    SetLastError(0);
    // With an explicit length of 2 no terminator is added, but the result still needs 4 places and
    // only 3 are offered.
    EXPECT_EQ(LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH, L"ガギ", 2, out, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    SetLastError(0);
    // The two widths exclude each other, so the call is refused although the buffer is large
    // enough.
    EXPECT_EQ(LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH | LCMAP_FULLWIDTH, L"a", 1, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));

    // Both flags act on the same character: が becomes ガ, which then splits into ｶ and its mark.
    // The next line takes the same path backwards.
    EXPECT_EQ(Map(LCMAP_HALFWIDTH | LCMAP_KATAKANA, L"がっこう"), L"ｶﾞｯｺｳ");
    EXPECT_EQ(Map(LCMAP_FULLWIDTH | LCMAP_HIRAGANA, L"ｶﾞｯｺｳ"), L"がっこう");
    EXPECT_EQ(Map(LCMAP_UPPERCASE, L"abcａé"), L"ABCＡÉ");
    EXPECT_EQ(Map(LCMAP_LOWERCASE, L"ABCＡ"), L"abcａ");

    EXPECT_EQ(LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH, CString(std::wstring(L"ガ"))).str(), L"ｶﾞ");
}

TEST(CharWidthTest, CharacterTypes)
{
    const std::wstring text = L"Aｱあア漢Ａ　αé";
    WORD types[16] = {};
    // The length -1 includes the terminator, so ten entries are written for the nine characters;
    // the array must have room for both.
    ASSERT_TRUE(GetStringTypeEx(LOCALE_SYSTEM_DEFAULT, CT_CTYPE3, text.c_str(), -1, types));
    const WORD expected[] = {
        C3_ALPHA | C3_HALFWIDTH,
        C3_ALPHA | C3_HALFWIDTH | C3_KATAKANA,
        C3_ALPHA | C3_FULLWIDTH | C3_HIRAGANA,
        C3_ALPHA | C3_FULLWIDTH | C3_KATAKANA,
        C3_ALPHA | C3_FULLWIDTH | C3_IDEOGRAPH,
        C3_ALPHA | C3_FULLWIDTH,
        C3_FULLWIDTH,
        C3_ALPHA,  // neither width: two bytes in Shift-JIS
        C3_ALPHA,
    };
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(i);
        // The mask drops the other type bits, so only the six classes named here are compared.
        EXPECT_EQ(types[i] & (C3_ALPHA | C3_HALFWIDTH | C3_FULLWIDTH | C3_KATAKANA | C3_HIRAGANA | C3_IDEOGRAPH),
                  expected[i]);
    }
    ASSERT_TRUE(GetStringTypeEx(LOCALE_SYSTEM_DEFAULT, CT_CTYPE1, L"a1 ", 3, types));
    // The letter a is also a hexadecimal digit, hence C1_XDIGIT beside the letter bits.
    EXPECT_EQ(types[0], C1_ALPHA | C1_LOWER | C1_XDIGIT | C1_DEFINED);
    EXPECT_EQ(types[1], C1_DIGIT | C1_XDIGIT | C1_DEFINED);
    EXPECT_EQ(types[2], C1_SPACE | C1_BLANK | C1_DEFINED);
}

// The byte-level table agrees with the character-level mapping for every
// half-width katakana, through the codec.
TEST(CharWidthTest, SjisTableMatchesCharacterMapping)
{
    for (int b = 0xA1; b <= 0xDF; ++b) {
        SCOPED_TRACE(b);
        const WORD full = SjisHalfToFull(static_cast<BYTE>(b));
        // Zero means that there is no full-width form; stopping here keeps it from being split
        // into two zero bytes below.
        ASSERT_NE(full, 0);
        // The high byte of the code is the lead byte: 0xB1 gives 0x8341, which is stored as 0x83,
        // 0x41.
        const std::string fullBytes{static_cast<char>(full >> 8), static_cast<char>(full & 0xFF)};
        const std::wstring half = Cp932ToWide(std::string(1, static_cast<char>(b)));
        EXPECT_EQ(Map(LCMAP_FULLWIDTH, half), Cp932ToWide(fullBytes));
        BYTE back[2] = {};
        EXPECT_EQ(SjisFullToHalf(full, back), 1);
        EXPECT_EQ(back[0], b);
    }
    BYTE two[2] = {};
    // The second argument is the mark that follows the kana. A pair with no combined form, such as
    // 0xB1 with the voiced mark, gives 0 rather than the bare kana.
    EXPECT_EQ(SjisHalfToFull(0xB6, kSjisVoicedMark), 0x834B);      // ガ
    EXPECT_EQ(SjisHalfToFull(0xCA, kSjisSemiVoicedMark), 0x8370);  // パ
    EXPECT_EQ(SjisHalfToFull(0xB3, kSjisVoicedMark), 0x8394);      // ヴ
    EXPECT_EQ(SjisHalfToFull(0xB1, kSjisVoicedMark), 0);
    // The return value is the number of bytes written: 2 for a kana with its mark, 1 for a plain
    // one, 0 for no half-width form.
    EXPECT_EQ(SjisFullToHalf(0x8394, two), 2);
    EXPECT_EQ(two[0], 0xB3);
    EXPECT_EQ(two[1], kSjisVoicedMark);
    EXPECT_EQ(SjisFullToHalf(0x889F, two), 0);  // a kanji has no half-width form
}

TEST(CharWidthTest, MultibyteByteFunctions)
{
    EXPECT_EQ(_mbbtombc('A'), 0x8260u);
    EXPECT_EQ(_mbbtombc(' '), 0x8140u);
    // This differs from the character mapping tested above, where the backslash pairs with the
    // full-width backslash.
    EXPECT_EQ(_mbbtombc(0x5C), 0x818Fu);  // JIS X 0201 yen sign
    EXPECT_EQ(_mbbtombc(0xB1), 0x8341u);
    EXPECT_EQ(_mbbtombc(0xDE), 0x814Au);
    // A code without a counterpart comes back unchanged, in both directions; it is not reported as
    // 0 as in the Sjis functions.
    EXPECT_EQ(_mbbtombc(0x0A), 0x0Au);
    EXPECT_EQ(_mbctombb(0x8260), static_cast<unsigned>('A'));
    EXPECT_EQ(_mbctombb(0x834B), 0x834Bu);  // ガ needs two bytes
    EXPECT_EQ(_mbctombb(0x889F), 0x889Fu);

    EXPECT_TRUE(_ismbblead(0x81));
    EXPECT_TRUE(_ismbblead(0xFC));
    EXPECT_FALSE(_ismbblead(0x80));
    EXPECT_FALSE(_ismbblead(0xA0));
    EXPECT_FALSE(_ismbblead(0xB1));
    // This test is wider than _ismbblead: 0x80 and 0xA0 are refused there but count as the start
    // of a double byte here.
    for (int b : {0x00, 0x41, 0x7F, 0xA1, 0xB1, 0xDF})
        EXPECT_FALSE(SjisStartsDoubleByte(static_cast<BYTE>(b))) << b;
    for (int b : {0x80, 0x81, 0x9F, 0xA0, 0xE0, 0xFC, 0xFF})
        EXPECT_TRUE(SjisStartsDoubleByte(static_cast<BYTE>(b))) << b;
}

TEST(CharWidthTest, AFieldCutKeepsWholeCharactersOnly)
{
    // "A", then the two bytes of one double-byte character, then "B".
    const std::string bytes("A\x82\xA0" "B", 4);
    // Room for 2 bytes keeps only 1, since the second byte would be half of the pair; room for 3
    // keeps the whole pair. Room beyond the end is cut to the length of the text.
    const struct {
        std::string_view text;
        size_t room;
        size_t kept;
    } cases[] = {
        {bytes, 0, 0}, {bytes, 1, 1}, {bytes, 2, 1}, {bytes, 3, 3}, {bytes, 4, 4}, {bytes, 99, 4},
        // A lead byte at the end is half a character, even with room to spare.
        {std::string_view(bytes.data(), 2), 9, 1},
        // Half-width katakana (0xA1..0xDF) are single bytes.
        {"\xB1\xB2", 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvWholeCharBytes(c.text, c.room), c.kept) << c.room << " of " << c.text.size();
}
