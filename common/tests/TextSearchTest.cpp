/*
 * Checks text matching, replacing, wrapping and formula evaluation, along with small tests on
 * characters, paths and files. Most tests are tables of input and expected result, where one
 * changed flag shows what that flag does. The font and background helpers ask the registered
 * CAppShell and fall back to defaults without one, so that test registers a shell and takes it
 * away again.
 */
#include "common/AppShell.h"
#include "common/TextSearch.h"

#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(TextSearch, MatchOptions)
{
    // With words set, the pattern is split at blanks and each word must occur somewhere in the
    // text, in any order: relay coil finds COIL-RELAY but not RELAY alone. With cs set, the same
    // pair fails on case. The prefix flag accepts K10 for K but not XK.
    const struct {
        const wchar_t* pattern;
        const wchar_t* text;
        BOOL cs, whole, prefix, words;
        int match;
    } cases[] = {
        {L"relay coil", L"RELAY COIL K1", FALSE, FALSE, FALSE, TRUE, 1},
        {L"relay coil", L"COIL-RELAY", FALSE, FALSE, FALSE, TRUE, 1},
        {L"relay coil", L"COIL-RELAY", TRUE, FALSE, FALSE, TRUE, 0},
        {L"relay　coil", L"coil relay", FALSE, FALSE, FALSE, TRUE, 1},  // ideographic blank
        {L"relay coil", L"RELAY", FALSE, FALSE, FALSE, TRUE, 0},
        {L"K", L"K10", FALSE, FALSE, TRUE, FALSE, 1},
        {L"K", L"XK", FALSE, FALSE, TRUE, FALSE, 0},
        {L"k10", L"K10", FALSE, TRUE, FALSE, FALSE, 1},
        {L"k10", L"K10", TRUE, TRUE, FALSE, FALSE, 0},
        {L"10", L"K10", FALSE, FALSE, FALSE, FALSE, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchSearchText(c.pattern, c.text, c.cs, c.whole, c.prefix, c.words), c.match)
            << CStringA(c.pattern).GetString() << " / " << CStringA(c.text).GetString();
    // Here the text comes first and the pattern second, the reverse of MatchSearchText. The last
    // flag asks for the whole text, so ab is not found in abc.
    EXPECT_EQ(FindTextPosition(L"abcabc", L"C", FALSE, FALSE, FALSE), 2);
    EXPECT_EQ(FindTextPosition(L"abc", L"ABC", FALSE, FALSE, TRUE), 0);
    EXPECT_EQ(FindTextPosition(L"abc", L"ab", FALSE, FALSE, TRUE), -1);
}

TEST(TextSearch, ReplacementsAreNotSearchedAgain)
{
    CString buffer = L"aaa";
    // Three hits give six letters. If the search went over the inserted aa again, it would find a
    // new a each time and never end.
    EXPECT_EQ(ReplaceAllInBuffer(buffer, L"a", L"aa", TRUE, FALSE), 3);
    EXPECT_STREQ(buffer, L"aaaaaa");
    buffer = L"X1 x1";
    EXPECT_EQ(ReplaceAllInBuffer(buffer, L"x1", L"Y", FALSE, FALSE), 2);
    EXPECT_STREQ(buffer, L"Y Y");
    buffer = L"abc";
    // An empty pattern would match at each position, so it replaces nothing and returns 0.
    EXPECT_EQ(ReplaceAllInBuffer(buffer, L"", L"z", FALSE, FALSE), 0);
}

TEST(TextSearch, WrappingKeepsDoubleByteCharactersWhole)
{
    // Width counts bytes of the double-byte form: あ takes two, so a width of 4 holds two of them.
    // A width of 1 could not hold one such character, and the text stays as it is. Breaks already
    // in the text are dropped first, so ab and cd join to abcd at width 10. Word wrap moves the
    // break back behind the last blank.
    const struct {
        const wchar_t* text;
        int width;
        BOOL wordWrap;
        const wchar_t* result;
    } cases[] = {
        {L"abcdefgh", 3, FALSE, L"abc\r\ndef\r\ngh"},
        {L"ab cdef", 4, TRUE, L"ab \r\ncdef"},
        {L"ab\r\ncd", 10, FALSE, L"abcd"},
        {L"abcdef", 1, FALSE, L"abcdef"},
        {L"あいうえ", 4, FALSE, L"あい\r\nうえ"},
        {L"あいう", 4, FALSE, L"あい\r\nう"},
    };
    for (const auto& c : cases) {
        CString text = c.text;
        WrapTextToWidth(text, TRUE, c.width, c.wordWrap);
        EXPECT_STREQ(text, c.result) << CStringA(c.text).GetString();
    }
    CString untouched = L"ab\r\ncd";
    // With the first flag off, neither the old breaks are removed nor new ones added, even though
    // the width of 3 would call for some.
    WrapTextToWidth(untouched, FALSE, 3, FALSE);
    EXPECT_STREQ(untouched, L"ab\r\ncd");
}

TEST(TextSearch, FormulaTextsNeverBecomeAWrongNumber)
{
    BOOL overflow = TRUE;
    // At most six decimals are given, so 1/3 stays at eight characters although nine would fit.
    EXPECT_STREQ(EvaluateFormulaText(L"1/3", 9, &overflow), L"0.333333");
    EXPECT_FALSE(overflow);
    EXPECT_STREQ(EvaluateFormulaText(L"1234567.125", 9), L"1234567.1");
    EXPECT_STREQ(EvaluateFormulaText(L"2*3", 9), L"6");
    // The limit is nine characters, with the point counted. 123456.789 fits with two decimals;
    // 12345678.9 would need ten, so it is rounded to 12345679. Ten digits before the point cannot
    // be shortened and set the overflow flag. Input that gives no number, such as 1/0 or abc,
    // shows 0 without the flag.
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
        BOOL overflow;
    } cases[] = {
        // Too long for nine: rounded to fewer decimals, not cut.
        {L"123456.789", L"123456.79", FALSE},
        {L"12345678.9", L"12345679", FALSE},
        // A whole part that alone is too long stays whole and is reported.
        {L"12345678901", L"12345678901", TRUE},
        {L"99999*99999", L"9999800001", TRUE},
        {L"1234567890.5", L"1234567891", TRUE},
        {L"1/0", L"0", FALSE},
        {L"abc", L"0", FALSE},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that never writes the flag fails
        // the test.
        overflow = !c.overflow;
        EXPECT_STREQ(EvaluateFormulaText(c.typed, 9, &overflow), c.shown) << c.typed;
        EXPECT_EQ(overflow, c.overflow) << c.typed;
    }
}

// Puts the requested font number into the face name, so the test can tell which font was asked
// for. The character set 128 differs from the default of 1 passed in the calls.
class FontShell : public CAppShell {
public:
    bool GetActiveDrawingFont(int n, CString& face, BYTE& charSet) const override
    {
        face.Format(L"Font%d", n);
        charSet = 128;
        return true;
    }
    COLORREF GetBackgroundColor() const override { return 255; }
};

TEST(TextSearch, ActiveDrawingFontsAndTheInvertedBackground)
{
    BYTE charSet = 0;
    // No shell is registered yet, so the face and the character set given as defaults come back,
    // and charSet changes from 0 to 1.
    EXPECT_STREQ(GetActiveDocFont3(L"MS Gothic", 1, charSet), L"MS Gothic");
    EXPECT_EQ(charSet, 1);
    EXPECT_EQ(GetInvertedBackColor(), static_cast<COLORREF>(15793151 - 255 + 0));  // 0xF0FBFF: red 255 -> 0

    FontShell shell;
    KvSetAppShell(&shell);
    EXPECT_STREQ(GetActiveDocFont5(L"MS Gothic", 1, charSet), L"Font5");
    EXPECT_EQ(charSet, 128);
    EXPECT_EQ(GetInvertedBackColor(), static_cast<COLORREF>(255));  // pure red would give black
    // The shell is a local object, so the global pointer to it must be cleared before the test
    // returns.
    KvSetAppShell(nullptr);
}

TEST(TextSearch, SmallTests)
{
    EXPECT_EQ(IsNumericText(L"0123", FALSE), 1);
    EXPECT_EQ(IsNumericText(L"1.5", FALSE), 0);
    EXPECT_EQ(IsNumericText(L"1.5", TRUE), 1);
    // Empty text contains no character that could fail the check, so it passes as numeric.
    EXPECT_EQ(IsNumericText(L"", FALSE), 1);
    EXPECT_EQ(IsUncPath(L"\\\\server\\x"), 1);
    EXPECT_EQ(IsUncPath(L"C:\\x"), 0);
    EXPECT_EQ(FindLastBackslash(L"a\\b\\c"), 3);
    EXPECT_EQ(FindLastBackslash(L"abc"), -1);
    EXPECT_EQ(IsBackslashAt(L"a\\b", 1), 1);
    // Position 5 lies beyond the three characters; the answer is 0 and not a read past the end.
    EXPECT_EQ(IsBackslashAt(L"a\\b", 5), 0);
    EXPECT_EQ(IsDbcsLeadFirstChar(L"あ"), 1);
    EXPECT_EQ(IsDbcsLeadFirstChar(L"a"), 0);
    EXPECT_EQ(IsDbcsLeadFirstChar(L"ｱ"), 0);  // half-width kana is one byte
    struct ByteClass {
        const wchar_t* text;
        int want;
    };
    // A narrow character in front is enough for class 0, as a漢 shows, while the full-width Ａ
    // counts as double-byte although it is a Latin letter. Empty text, and null below, also give
    // 0.
    for (const ByteClass& c : {ByteClass{L"a", 0}, ByteClass{L"ｱ", 0}, ByteClass{L"あいう", 1}, ByteClass{L"Ａ", 1},
                               ByteClass{L"a漢", 0}, ByteClass{L"", 0}, ByteClass{L"\U0001F600", 0}})
        EXPECT_EQ(GetCharacterByteClass(c.text), c.want) << static_cast<unsigned>(c.text[0]);
    EXPECT_EQ(GetCharacterByteClass(nullptr), 0);
    EXPECT_EQ(ReturnZero(7), 0);

    const auto root = std::filesystem::path(std::getenv("KORVANE_HOME"));
    std::ofstream(root / "zeros.bin", std::ios::binary) << std::string(5000, '\0');
    // The only nonzero byte is the last one, after 4500 zeros, so the file has to be read to its
    // end to get the right answer.
    std::ofstream(root / "data.bin", std::ios::binary) << std::string(4500, '\0') << 'x';
    EXPECT_EQ(IsFileAllZero(KvProgramPath((root / "zeros.bin").string())), 1);
    EXPECT_EQ(IsFileAllZero(KvProgramPath((root / "data.bin").string())), 0);
    // A file that cannot be opened holds no nonzero byte and reports 1, the same as a file full of
    // zeros. A caller that must tell the two apart has to check for existence itself.
    EXPECT_EQ(IsFileAllZero(KvProgramPath((root / "missing.bin").string())), 1);
}

}  // namespace
