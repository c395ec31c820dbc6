/*
 * Pins down the string helper's results, edge cases included, since callers depend on its return
 * codes as much as on its text. Many calls measure in bytes of the double-byte encoding, where a
 * half-width character counts 1 and a full-width one 2, while the string itself holds wide
 * characters. Most tests build a string, call one operation and compare both the return value and
 * the text left behind. The last tests cover conversion between wide text and bytes, first with
 * terminated strings and buffers, then with fixed-size fields that may have no terminator.
 */
#include "uitools/StringEx.h"

#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(StringEx, ByteWidthsAndClasses)
{
    struct Case {
        const wchar_t* text;
        int bytes;
        int half;
        int full;
    };
    const Case cases[] = {
        {L"ABC", 3, 3, 0},  {L"あいう", 6, 0, 3}, {L"Aあ", 3, 1, 1},     {L"\t", 1, 1, 0},
        {L"ｱｲ", 2, 2, 0},   {L"ＡＢ", 4, 0, 2},   {L"", 0, 0, 0},       {L"α", 2, 0, 1},
    };
    for (const Case& c : cases) {
        const CStringEx s(c.text);
        // Starting from -1 shows that GetRealLength writes both counters, even for the empty
        // string, where both must become 0.
        int half = -1;
        int full = -1;
        EXPECT_EQ(s.MBGetLength(), c.bytes) << c.text;
        EXPECT_EQ(s.GetRealLength(&half, &full), static_cast<int>(std::wcslen(c.text)));
        EXPECT_EQ(half, c.half) << c.text;
        EXPECT_EQ(full, c.full) << c.text;
        EXPECT_EQ(s.ExistAscii(), c.half > 0 ? 1 : 0) << c.text;
        EXPECT_EQ(s.ExistZenkaku(), c.full > 0 ? 1 : 0) << c.text;
    }
}

// Empty text passes IsOnlyNumber and has 0 integral digits, so -1 from CalcIntegral means a
// non-digit before the point. Matches in GetStrCount do not overlap: "aaaa" holds "aa" twice, not
// three times. GetRowCount is the number of line feeds plus one, which makes empty text one row.
TEST(StringEx, NumbersAndCounts)
{
    EXPECT_EQ(CStringEx(L"12.5").IsOnlyNumber(), 1);
    EXPECT_EQ(CStringEx(L"").IsOnlyNumber(), 1);
    EXPECT_EQ(CStringEx(L"1-2").IsOnlyNumber(), 0);
    EXPECT_EQ(CStringEx(L"123.45").CalcIntegral(), 3);
    EXPECT_EQ(CStringEx(L"12").CalcIntegral(), 2);
    EXPECT_EQ(CStringEx(L"1a.5").CalcIntegral(), -1);
    EXPECT_EQ(CStringEx(L"").CalcIntegral(), 0);
    EXPECT_EQ(CStringEx(L"１2").CalcIntegral(), -1);  // a full-width digit is not one
    EXPECT_EQ(CStringEx(L"a\nb\nc").GetRowCount(), 3);
    EXPECT_EQ(CStringEx(L"").GetRowCount(), 1);
    EXPECT_EQ(CStringEx(L"aaaa").GetStrCount(L"aa"), 2);
    EXPECT_EQ(CStringEx(L"abc").GetStrCount(L""), 0);
    EXPECT_EQ(CStringEx(42).Compare(L"42"), 0);
    EXPECT_EQ(CStringEx(-7).Compare(L"-7"), 0);
}

// The text takes four bytes, two for each character. Byte 1 is a second byte and gives 1, byte 2
// starts the next character and gives 0. Position 0 and position 5, past the end, also give 1, so
// a result of 1 alone does not prove a second byte.
TEST(StringEx, PositionsInsideWideCharacters)
{
    const CStringEx s(L"あい");
    EXPECT_EQ(s.MBIsWideChar2ndByte(1), 1);
    EXPECT_EQ(s.MBIsWideChar2ndByte(2), 0);
    EXPECT_EQ(s.MBIsWideChar2ndByte(4), 0);
    EXPECT_EQ(s.MBIsWideChar2ndByte(0), 1);
    EXPECT_EQ(s.MBIsWideChar2ndByte(5), 1);
    EXPECT_EQ(CStringEx(L"").MBIsWideChar2ndByte(0), 1);
    EXPECT_EQ(s.IsWideChar2ndByte(3), 0);
    EXPECT_EQ(s.IsWideChar2ndByte(-1), 1);

    CString out;
    int pos = 0;
    const CStringEx t(L"aあ");
    // GetPosString returns the byte width of the character it read and moves pos on by one
    // character, so a loop can run until it returns 0. At the end it empties out and leaves pos
    // where it was.
    EXPECT_EQ(t.GetPosString(out, pos), 1);
    EXPECT_EQ(out, L"a");
    EXPECT_EQ(t.GetPosString(out, pos), 2);
    EXPECT_EQ(out, L"あ");
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(t.GetPosString(out, pos), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(pos, 2);
}

// A cut that falls inside a character moves forward to its end. MBLeft(3) therefore returns two
// characters, which is four bytes, and MBMid(3) starts at the third character. MBLeft(0) still
// returns one character if there is one, so callers cannot use it to get an empty string.
TEST(StringEx, CutsByByteWidthWithoutSplitting)
{
    const CStringEx s(L"あいう");
    EXPECT_EQ(s.MBLeft(3), L"あい");
    EXPECT_EQ(s.MBLeft(4), L"あい");
    EXPECT_EQ(s.MBLeft(99), L"あいう");
    EXPECT_EQ(CStringEx(L"abc").MBLeft(0), L"a");
    EXPECT_EQ(CStringEx(L"").MBLeft(3), L"");
    EXPECT_EQ(s.MBMid(3), L"う");
    EXPECT_EQ(s.MBMid(2), L"いう");
    EXPECT_EQ(s.MBMid(6), L"");
    EXPECT_EQ(s.MBMid(2, 2), L"い");
    CStringEx t(L"あいう");
    t.MBInsertLfCode(3);
    EXPECT_EQ(t, L"あい\r\nう");
    CStringEx narrow(L"ab");
    narrow.MBInsertLfCode(3);
    EXPECT_EQ(narrow, L"ab");
}

// ConvertLfCode works in both directions: 1 turns each ^ into a CR LF pair, 0 turns the pairs
// back, and the result is the number replaced. RemoveLfCode takes out whole pairs and leaves a
// lone CR or LF in place.
TEST(StringEx, LineFeedsAndMarks)
{
    CStringEx s(L"a^b^c");
    EXPECT_EQ(s.ConvertLfCode(1, nullptr), 2);
    EXPECT_EQ(s, L"a\r\nb\r\nc");
    EXPECT_EQ(s.ConvertLfCode(0, nullptr), 2);
    EXPECT_EQ(s, L"a^b^c");
    EXPECT_EQ(s.ConvertLfCode(0, nullptr), 0);
    s.RemoveLfMark();
    EXPECT_EQ(s, L"abc");
    s.InsertLfCode(1);
    EXPECT_EQ(s, L"a\r\nbc");
    s = L"a\r\nb\rc\nd";
    s.RemoveLfCode();
    EXPECT_EQ(s, L"ab\rc\nd");

    CStringEx tail(L"abc\r\n");
    // The return value is 0 although the tail was removed, so it cannot be used to detect a
    // change. A trailing CR LF or CR goes, a lone LF stays.
    EXPECT_EQ(tail.RemoveTailCR(), 0);
    EXPECT_EQ(tail, L"abc");
    tail = L"abc\r";
    tail.RemoveTailCR();
    EXPECT_EQ(tail, L"abc");
    tail = L"abc\n";
    tail.RemoveTailCR();
    EXPECT_EQ(tail, L"abc\n");
}

// Paragraphs end at the line feed, and the character before it is dropped as well, whatever it is:
// "ab\ncd" gives "a" for index 0. A break at the very end opens no further paragraph. Starting out
// as "old" shows that a failed lookup empties the output.
TEST(StringEx, Paragraphs)
{
    struct Case {
        const wchar_t* text;
        int index;
        int found;
        const wchar_t* paragraph;
    };
    const Case cases[] = {
        {L"ab\r\ncd\r\nef", 0, 1, L"ab"}, {L"ab\r\ncd\r\nef", 1, 1, L"cd"}, {L"ab\r\ncd\r\nef", 2, 1, L"ef"},
        {L"ab\r\ncd\r\nef", 3, 0, L""},   {L"ab\ncd", 0, 1, L"a"},          {L"ab\ncd", 1, 1, L"cd"},
        {L"\nx", 0, 1, L""},              {L"ab\r\n", 1, 0, L""},           {L"", 0, 0, L""},
        {L"abc", 0, 1, L"abc"},
    };
    for (const Case& c : cases) {
        CStringEx out(L"old");
        EXPECT_EQ(CStringEx(c.text).GetParagraphText(c.index, out), c.found) << c.text << " " << c.index;
        EXPECT_EQ(out, c.paragraph) << c.text << " " << c.index;
    }
    CStringEx out;
    EXPECT_EQ(CStringEx(L"ab\r\ncd").GetNextParagraphText(0, out), 1);
    EXPECT_EQ(out, L"cd");
}

// With height 10 and ratio 1 a full-width character is 10 wide and a half-width one 5. The gap is
// a fraction of the height and lies between characters, so the first line is 5 + 1 + 10 = 16.
// GetTextHeight stacks the characters: 10 for the first, then 15 for each of the other two.
TEST(StringEx, WidthsAndRows)
{
    EXPECT_DOUBLE_EQ(CStringEx(L"Aあ").GetTextWidth(10, 1, 0.1), 16.0);
    EXPECT_DOUBLE_EQ(CStringEx(L"").GetTextWidth(10, 1, 0.1), 0.0);
    EXPECT_DOUBLE_EQ(CStringEx(L"abc").GetTextHeight(10, 0.5), 10 + 2 * 15.0);

    CStringEx s(L"あいうえ");
    // Two characters of 10 fit in 25, so four need two rows. A width too small for one character
    // gives 0, and SetLfMarkByWidth then leaves the text as it was.
    EXPECT_EQ(s.CalcNeedRows(10, 1, 0, 0, 25), 2);
    EXPECT_EQ(s.CalcNeedRows(10, 1, 0, 0, 9), 0);
    EXPECT_EQ(s.SetLfMarkByWidth(10, 1, 0, 0, 9), 0);
    EXPECT_EQ(s, L"あいうえ");
    EXPECT_EQ(s.SetLfMarkByWidth(10, 1, 0, 0, 25), 2);
    EXPECT_EQ(s, L"あい\r\nうえ");

    // Half-width only: the pre-check takes the half width.
    CStringEx h(L"abcd");
    EXPECT_EQ(h.CalcNeedRows(10, 1, 0, 0, 9), 4);
    EXPECT_EQ(h.CalcNeedRows(10, 1, 0, 0, 4), 0);
    // The gap stays with the first character of a new row: 5, 5+2, then
    // 5+2 starts row 2 at 7, and 7 + 7 > 12 starts row 3.
    CStringEx g(L"abcd");
    // A row that reaches the limit exactly still fits: a and b take 5 + 7 = 12.
    EXPECT_EQ(g.CalcNeedRows(10, 1, 0.2, 0, 12), 3);
    EXPECT_EQ(g.SetLfMarkByWidth(10, 1, 0.2, 0, 12), 3);
    EXPECT_EQ(g, L"ab\r\nc\r\nd");
    // Existing line breaks count as half-width characters.
    EXPECT_EQ(CStringEx(L"a\r\nb").CalcNeedRows(10, 1, 0, 0, 10), 2);
}

// Replace and ReplaceNoCase return the number of replacements, and an empty search text replaces
// nothing.
TEST(StringEx, ReplaceAndCut)
{
    CStringEx s(L"aXbXc");
    EXPECT_EQ(s.Replace(L"X", L"--"), 2);
    EXPECT_EQ(s, L"a--b--c");
    EXPECT_EQ(s.Replace(L"", L"y"), 0);
    EXPECT_EQ(s.Replace(L'-', L'+'), 4);
    EXPECT_EQ(s, L"a++b++c");
    CStringEx n(L"Abc aBC abx");
    EXPECT_EQ(n.ReplaceNoCase(L"abc", L"#"), 2);
    EXPECT_EQ(n, L"# # abx");
    EXPECT_EQ(n.ReplaceNoCase(L"", L"#"), 0);

    // CutOff removes the first match only. An empty argument is where the two calls differ: CutOff
    // returns 0, RemoveFirstFindCharactor returns 1, and neither changes the text.
    CStringEx c(L"abcabc");
    EXPECT_EQ(c.CutOff(L"bc"), 1);
    EXPECT_EQ(c, L"aabc");
    EXPECT_EQ(c.CutOff(L"zz"), 0);
    EXPECT_EQ(c.CutOff(L""), 0);
    EXPECT_EQ(c.RemoveFirstFindCharactor(L""), 1);
    EXPECT_EQ(c, L"aabc");
    EXPECT_EQ(c.RemoveFirstFindCharactor(L"a"), 1);
    EXPECT_EQ(c, L"abc");
    EXPECT_EQ(c.RemoveFirstFindCharactor(L"q"), 0);

    CString front(L"x"), back(L"y");
    // The split is at the first separator, so later ones stay in the back part. Without a
    // separator both outputs are emptied, not left at their old values.
    EXPECT_EQ(CStringEx(L"key=value=2").ContainCutFrontBack(L"=", front, back), 1);
    EXPECT_EQ(front, L"key");
    EXPECT_EQ(back, L"value=2");
    EXPECT_EQ(CStringEx(L"key").ContainCutFrontBack(L"=", front, back), 0);
    EXPECT_TRUE(front.IsEmpty() && back.IsEmpty());

    // The literal is split because a hex escape takes every hex digit that follows, and the c
    // would become part of it.
    CStringEx ctrl(L"a\tb\x01" L"c\r\n");
    ctrl.RemoveCtrlCharactor();
    EXPECT_EQ(ctrl, L"abc");
}

// EncloseDoubleQuotation is a query: it reports quotes at both ends and adds none, as the unquoted
// case shows when removal then finds nothing. Removal strips a quote from either end by itself. A
// single quote character does not count as enclosed, yet it is removed.
TEST(StringEx, DoubleQuotes)
{
    struct Case {
        const wchar_t* text;
        int removed;
        const wchar_t* after;
        int enclosed;
    };
    const Case cases[] = {
        {L"\"abc\"", 1, L"abc", 1}, {L"\"abc", 1, L"abc", 0}, {L"abc\"", 1, L"abc", 0},
        {L"abc", 0, L"abc", 0},     {L"", 0, L"", 0},          {L"\"", 1, L"", 0},
    };
    for (const Case& c : cases) {
        CStringEx s(c.text);
        EXPECT_EQ(s.EncloseDoubleQuotation(), c.enclosed) << c.text;
        EXPECT_EQ(s.RemoveDoubleQuotation(), c.removed) << c.text;
        EXPECT_EQ(s, c.after) << c.text;
    }
}

// The result is the size of the list after appending, not the number of fields found: "kept" plus
// three fields makes 4, and splitting empty text returns the 2 already there. An empty field
// between tabs is kept, but a trailing tab adds none.
TEST(StringEx, SplitsTabFields)
{
    CStringList list;
    list.AddTail(CString(L"kept"));
    EXPECT_EQ(CStringEx(L"a\t\tb\t").SplitSeparatedTabString(list), 4);
    const wchar_t* expected[] = {L"kept", L"a", L"", L"b"};
    int i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        EXPECT_EQ(list.GetNext(pos), expected[i++]);
    CStringList other;
    EXPECT_EQ(CStringEx::SplitSeparatedTabString(L"x\ty", other), 2);
    EXPECT_EQ(other.GetTail(), L"y");
    EXPECT_EQ(CStringEx::SplitSeparatedTabString(L"", other), 2);
}

// A name splits into prefix, number and suffix, with -1 when it has no digits. CompareDN compares
// the numbers when the prefixes match, so X10 comes after X9, where a plain comparison would put
// it first.
TEST(StringEx, DeviceNames)
{
    CString prefix, suffix;
    EXPECT_EQ(CStringEx(L"CR15A").GetStringInnerNumber(prefix, suffix), 15);
    EXPECT_EQ(prefix, L"CR");
    EXPECT_EQ(suffix, L"A");
    EXPECT_EQ(CStringEx(L"X9").GetStringInnerNumber(prefix, suffix), 9);
    EXPECT_TRUE(suffix.IsEmpty());
    EXPECT_EQ(CStringEx(L"ABC").GetStringInnerNumber(prefix, suffix), -1);

    EXPECT_EQ(CStringEx(L"X10").CompareDN(L"X9"), 1);
    EXPECT_EQ(CStringEx(L"R2").CompareDN(L"R10"), -1);
    EXPECT_LT(CStringEx(L"CR5A").CompareDN(L"CR5B"), 0);
    EXPECT_EQ(CStringEx(L"X5").CompareDN(L"X5"), 0);
    EXPECT_LT(CStringEx(L"X10").CompareDN(L"Y9"), 0);   // different first letters: plain
    EXPECT_LT(CStringEx(L"1A").CompareDN(L"1B"), 0);    // leading digit: plain
    EXPECT_GT(CStringEx(L"10").CompareDN(L"1"), 0);
    EXPECT_LT(CStringEx(L"XA10").CompareDN(L"XB9"), 0);  // prefixes differ: plain
    EXPECT_GT(CStringEx(L"a").CompareDN(L""), 0);
}

// A mark is four characters including its trailing space, and the space is handed back with it.
// Matching is case-sensitive and applies at the start of the text only. A leading \x01 is also
// taken off as a mark, one character long and with no space needed.
TEST(StringEx, TextMarks)
{
    const wchar_t* marks[] = {
        L"!MN ", L"!NJ ", L"!NE ", L"!SC ", L"!RA ", L"!MJ ", L"!ME ", L"!NM ", L"!SP ", L"!PR ",
        L"!SJ ", L"!SE ", L"!RJ ", L"!RE ", L"!PN ", L"!UT ", L"!TS ", L"!TP ", L"!ST ", L"!PT ",
        L"!R1 ", L"!R2 ", L"!R3 ", L"!R4 ", L"!R5 ", L"!R6 ", L"!R7 ", L"!R8 ",
    };
    for (const wchar_t* m : marks) {
        CStringEx s(CString(m) + L"text");
        CStringEx mark;
        EXPECT_EQ(s.TrimHead(&mark), 1) << m;
        EXPECT_EQ(s, L"text");
        EXPECT_EQ(mark, m);
    }
    struct Case {
        const wchar_t* text;
        int result;
        const wchar_t* after;
    };
    const Case cases[] = {
        {L"!mn text", 0, L"!mn text"}, {L"!M", 0, L"!M"},   {L"", 0, L""},
        {L"!R9 x", 0, L"!R9 x"},       {L"N!N x", 0, L"N!N x"},  // a whole mark only
        {L"!MNx", 0, L"!MNx"},         {L"\x01" L"ab", 1, L"ab"},
    };
    for (const Case& c : cases) {
        CStringEx s(c.text);
        EXPECT_EQ(s.TrimHead(nullptr), c.result) << c.text;
        EXPECT_EQ(s, c.after);
    }
    CStringEx ctl(L"\x01");
    CStringEx mark;
    EXPECT_EQ(ctl.TrimHead(&mark), 1);
    EXPECT_EQ(mark, L"\x01");
}

// Voiced kana change the length: one full-width character becomes a half-width base plus a
// separate sound mark, so 6 characters turn into 8, and the way back joins them again. Characters
// without a half-width form pass through unchanged.
TEST(StringEx, WidthConversion)
{
    EXPECT_EQ(CStringEx(L"ＡＢ１ガパ　").ToHankaku(), L"AB1ｶﾞﾊﾟ ");
    EXPECT_EQ(CStringEx::ToZenkaku(L"AB1ｶﾞﾊﾟ "), L"ＡＢ１ガパ　");
    EXPECT_EQ(CStringEx(L"").ToZenkaku(), L"");
    EXPECT_EQ(CStringEx::ToHankaku(L"漢字"), L"漢字");
}

// These return 1 on success and 0 when something cannot be converted or the source is null, and a
// failure empties the output string instead of leaving part of a result.
TEST(StringEx, CodePageConversions)
{
    CString wide;
    EXPECT_EQ(CStringEx::m2w("\x82\xa0" "A", wide), 1);
    EXPECT_EQ(wide, L"あA");
    EXPECT_EQ(CStringEx::m2w("\x82", wide), 0);  // a lead byte alone
    EXPECT_TRUE(wide.IsEmpty());
    EXPECT_EQ(CStringEx::m2w(static_cast<const char*>(nullptr), wide), 0);

    CStringA bytes;
    EXPECT_EQ(CStringEx::w2m(L"あA", bytes), 1);
    EXPECT_EQ(bytes.str(), std::string("\x82\xa0" "A"));
    EXPECT_EQ(CStringEx::w2m(L"a\x20AC", bytes), 0);  // the euro sign has no code
    EXPECT_TRUE(bytes.IsEmpty());

    // Buffer forms never write past the capacity and keep characters whole.
    char small[4];
    std::memset(small, 'Z', sizeof small);
    // The capacity includes the terminator: 1 + 2 bytes of text and the zero fill all 4. Text cut
    // short still returns 1, so the result does not tell the caller that characters were dropped.
    EXPECT_EQ(CStringEx::w2m(L"aあい", small, 4), 1);
    EXPECT_STREQ(small, "a\x82\xa0");
    char tiny[3];
    EXPECT_EQ(CStringEx::w2m(L"aあ", tiny, 3), 1);
    EXPECT_STREQ(tiny, "a");  // the double-byte character would not fit
    wchar_t w[3];
    EXPECT_EQ(CStringEx::m2w("abcdef", w, 3), 1);
    EXPECT_STREQ(w, L"ab");
    char copy[3];
    EXPECT_EQ(CStringEx::m2w("abcdef", copy, 3), 1);
    EXPECT_STREQ(copy, "ab");
}

// Unlike the buffer forms, a fixed field has a terminator only if room is left. The 0xEE fill
// proves that the unused bytes are really overwritten with zeros, and a failed conversion leaves a
// zero in the first byte.
TEST(StringEx, WritesFixedFields)
{
    unsigned char field[6];
    std::memset(field, 0xEE, sizeof field);
    EXPECT_EQ(CStringEx::mcopy(field, L"あA", 6), 1);
    const unsigned char padded[6] = {0x82, 0xA0, 'A', 0, 0, 0};
    EXPECT_EQ(std::memcmp(field, padded, 6), 0);

    unsigned char three[3];
    EXPECT_EQ(CStringEx::mcopy(three, L"Aあい", 3), 1);
    const unsigned char whole[3] = {'A', 0x82, 0xA0};  // full: no terminator
    EXPECT_EQ(std::memcmp(three, whole, 3), 0);

    unsigned char two[2];
    EXPECT_EQ(CStringEx::mcopy(two, L"Aあ", 2), 1);
    EXPECT_EQ(two[0], 'A');
    EXPECT_EQ(two[1], 0);  // never half a character

    std::memset(field, 0xEE, sizeof field);
    EXPECT_EQ(CStringEx::mcopy(field, L"\x20AC", 6), 0);
    EXPECT_EQ(field[0], 0);
}

TEST(StringEx, ReadsFixedFields)
{
    struct Case {
        std::string bytes;
        unsigned n;
        const wchar_t* text;
    };
    // The byte strings carry explicit lengths because one contains a zero byte that would
    // otherwise end it early.
    const Case cases[] = {
        {std::string("\x82\xa0" "AB", 4), 4, L"あAB"},
        {std::string("AB\0CD", 5), 5, L"AB"},                // ends at the first zero byte
        {std::string("ABCD", 4), 2, L"AB"},                  // n bytes only
        {std::string("A\x82", 2), 2, L"A\x30FB"},            // lead byte in the last position
        {std::string("A\x82\x20" "B", 4), 4, L"A\x30FB" L"B"},  // no such pair: one middle dot
        {std::string("\xb1\x82\xa0", 3), 3, L"ｱあ"},
        {std::string("", 0), 0, L""},
    };
    for (const Case& c : cases) {
        const auto* src = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(CStringEx::mcopy(src, c.n), c.text) << c.bytes;
        // One extra element holds the terminator. No byte yields more than one wide character, so
        // n + 1 is enough.
        std::wstring buffer(c.n + 1, L'#');
        EXPECT_EQ(CStringEx::mcopy(buffer.data(), src, c.n), buffer.data());
        EXPECT_STREQ(buffer.c_str(), c.text) << c.bytes;
    }
}

TEST(StringEx, AssignsEightBitText)
{
    CStringEx s;
    s = "\x82\xa0";
    EXPECT_EQ(s, L"あ");
    // Assigning a null pointer clears the earlier text.
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
