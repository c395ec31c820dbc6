/*
 * Checks the helpers for texts that hold one Shift-JIS byte in each character, and the helpers
 * that swap blocks, values and byte order. Units builds such texts from byte literals, and many
 * cases place an ASCII-looking trail byte where a plain character search would go wrong. The
 * return values follow no common rule: 0 can mean yes, no or done, so the tests pin them down
 * along with the resulting text.
 */
#include "fileformats/kvfile/ByteOrder.h"
#include "fileformats/kvfile/ByteTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Byte units of an 8-bit text.
CString Units(const std::string& bytes)
{
    CString s;
    // The unsigned type matters: a signed char 0x82 would widen to 0xFF82 instead of 0x0082.
    for (unsigned char b : bytes)
        s += static_cast<wchar_t>(b);
    return s;
}

TEST(KvByteTexts, LeadBytes)
{
    EXPECT_EQ(IsLeadByte(Units("\x82\xa0")), 1);
    EXPECT_EQ(IsLeadByte(Units("\xf0\x40")), 0);  // the module's range ends at 0xEF
    EXPECT_EQ(IsLeadByte(L""), 0);
    const CString text = Units("A\x82\xa0" "B");
    // The number limits the text looked at. Two units end between 0x82 and its trail byte, three
    // take in the whole pair.
    EXPECT_EQ(EndsInLeadByte(text, 2), -1);
    EXPECT_EQ(EndsInLeadByte(text, 3), 0);
    EXPECT_EQ(EndsInLeadByte(text, 1), 0);
    // A trail byte that looks like a lead byte is not one.
    const CString trail = Units("\x81\x81" "A");
    EXPECT_EQ(EndsInLeadByte(trail, 2), 0);
    EXPECT_EQ(EndsInLeadByte(trail, 1), -1);
}

TEST(KvByteTexts, ListsAndCase)
{
    // The null pointer ends the list. The result is 0 for a text that is found, not its index,
    // which would be 1 here.
    EXPECT_EQ(FindTextInList(L"b", L"a", L"b", nullptr), 0);
    EXPECT_EQ(FindTextInList(L"c", L"a", L"b", nullptr), -1);
    // "ab" then the pair 0x83 0x61 (its trail byte is 'a'), then "c".
    CString s = Units("ab\x83" "ac");
    UpperCaseAscii(s);
    EXPECT_EQ(s, Units("AB\x83" "aC"));
}

TEST(KvByteTexts, Brackets)
{
    for (char c : std::string("()-<=>[]{}\xb0"))
        EXPECT_EQ(IsHalfWidthBracket(static_cast<unsigned char>(c)), 0) << c;
    EXPECT_EQ(IsHalfWidthBracket(L'A'), -1);
    EXPECT_EQ(IsFullWidthBracket(Units("\x81\x69")), 0);
    EXPECT_EQ(IsFullWidthBracket(Units("\x81\x74")), 0);
    EXPECT_EQ(IsFullWidthBracket(Units("\x81\x7c")), 0);
    EXPECT_EQ(IsFullWidthBracket(Units("\x81\x75")), -1);
    // A lead byte without a second unit is no bracket.
    EXPECT_EQ(IsFullWidthBracket(Units("\x81")), -1);
}

TEST(KvByteTexts, EditsInPlace)
{
    CString s(L"a-b-c");
    EXPECT_EQ(RemoveFirstHyphen(s), 0);
    EXPECT_EQ(s, L"ab-c");
    EXPECT_EQ(RemoveChar(s, L'-'), 1);
    EXPECT_EQ(s, L"abc");
    EXPECT_EQ(RemoveChar(s, L'-'), 0);
    // Far longer than the old working buffers.
    CString longText(L'x', 1000);
    longText += L"-";
    EXPECT_EQ(RemoveChar(longText, L'-'), 1);
    EXPECT_EQ(longText.GetLength(), 1000);

    CString r(L"ab  \t\x01");
    // Control characters such as 0x01 are trimmed along with spaces and tabs.
    EXPECT_EQ(TrimRightBlanks(r), 0);
    EXPECT_EQ(r, L"ab");
    CString blanks(L" \t ");
    TrimRightBlanks(blanks);
    EXPECT_TRUE(blanks.IsEmpty());

    CString l = Units(" \x81\x40 ab");
    EXPECT_EQ(TrimLeftBlanks(l), 0);
    EXPECT_EQ(l, L"ab");
    CString onlyBlanks = Units("  \x81\x40");
    // A text of nothing but blanks stays as it is and its length comes back, whereas
    // TrimRightBlanks empties such a text.
    EXPECT_EQ(TrimLeftBlanks(onlyBlanks), 4);
    EXPECT_EQ(onlyBlanks.GetLength(), 4);

    // Finds "ab" at a character start only: the "ab" across the pair 0x82 'a' is not.
    CString pair = Units("\x82" "abx");
    ReplaceFirstText(pair, L"ab", L"Z");
    EXPECT_EQ(pair, Units("\x82" "abx"));
    pair = Units("\x82" "abab");
    ReplaceFirstText(pair, L"ab", L"Z");
    // The pair takes the first 'a', so "b" stands alone and the match starts at the fourth unit.
    EXPECT_EQ(pair, Units("\x82" "abZ"));
    CString plain(L"xyzxyz");
    ReplaceFirstText(plain, L"yz", L"--");
    EXPECT_EQ(plain, L"x--xyz");

    CString cut(L"abc.def");
    EXPECT_EQ(CutAtText(cut, L".d"), &cut);
    EXPECT_EQ(cut, L"abc");
    EXPECT_EQ(CutAtText(cut, L"zz"), nullptr);
    CString empty;
    // An empty text returns itself like a successful cut; nullptr is for a non-empty text without
    // the match.
    EXPECT_EQ(CutAtText(empty, L"a"), &empty);
}

TEST(KvByteTexts, Copies)
{
    CString dst;
    const wchar_t* src = L"AB-CD";
    EXPECT_EQ(CopyBeforeHyphen(src, dst), nullptr);
    EXPECT_EQ(dst, L"AB");
    const wchar_t* noHyphen = L"ABC";
    // Without a hyphen the result points past the terminator: three characters and the zero make
    // 4.
    EXPECT_EQ(CopyBeforeHyphen(noHyphen, dst), noHyphen + 4);
    EXPECT_EQ(dst, L"ABC");
    EXPECT_EQ(CopyBeforeSpace(L"ab cd", dst), L"ab");

    EXPECT_EQ(DropControlChars(dst, L"a\tb\x01" L"c"), nullptr);
    EXPECT_EQ(dst, L"abc");
    EXPECT_EQ(DropControlChars(dst, L""), &dst);

    CString text(L"a");
    AppendTexts(text, L"b", L"cd", nullptr);
    EXPECT_EQ(text, L"abcd");
    CString one, two;
    CopyToAll(L"v", &one, &two, static_cast<CString*>(nullptr));
    EXPECT_EQ(one, L"v");
    EXPECT_EQ(two, L"v");

    CStringA bytes;
    // Two letters and a pair need 4 bytes. With a limit of 3 the pair is dropped whole, and the
    // result counts the bytes copied.
    EXPECT_EQ(CopyCharsSafe(bytes, "ab\x82\xa0" "c", 3), 2);  // the pair would not fit
    EXPECT_EQ(bytes, "ab");
    EXPECT_EQ(CopyCharsSafe(bytes, "ab\x82\xa0" "c", 4), 4);
    EXPECT_EQ(CopyCharsSafe(bytes, "ab", 10), 2);
}

TEST(KvByteTexts, BlocksAndByteOrder)
{
    char a[4] = {'a', 'b', 'c', 'd'};
    char b[4] = {'w', 'x', 'y', 'z'};
    char tmp[4];
    SwapBlocks(a, b, tmp, 4);
    EXPECT_EQ(std::memcmp(a, "wxyz", 4), 0);
    EXPECT_EQ(std::memcmp(b, "abcd", 4), 0);

    unsigned char v8[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The result is the address just after the swapped value.
    EXPECT_EQ(SwapBytes8(v8), v8 + 8);
    const unsigned char r8[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(v8, r8, 8), 0);
    std::uint32_t v4 = 0x11223344;
    SwapBytes4(&v4);
    EXPECT_EQ(v4, 0x44332211u);
    std::uint16_t v2 = 0x1122;
    EXPECT_EQ(SwapBytes2(&v2), reinterpret_cast<BYTE*>(&v2) + 2);
    EXPECT_EQ(v2, 0x2211);

    double x = 1, y = 2;
    SwapDoubles(&x, &y);
    EXPECT_EQ(x, 2);
    int i = 1, j = 2;
    SwapInts(&i, &j);
    EXPECT_EQ(i, 2);
    short p = 1, q = 2;
    SwapShorts(&p, &q);
    EXPECT_EQ(q, 1);
}

}  // namespace
