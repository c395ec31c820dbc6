/*
 * Pins down the behaviour of CString, its narrow counterpart CStringA and the ASCII case helpers.
 * Most tests run a table of inputs through one operation and compare exact results, with the
 * stress on indexes out of range, null and empty arguments and text taken from the string's own
 * buffer. Wide strings count in characters; narrow ones hold code page 932 text, where a character
 * can take two bytes and offsets count bytes. Bad indexes are reported by exceptions thrown as
 * pointers, which the catching code has to delete.
 */
#include "platform/core/AsciiCase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

// A string class of the program's kind: derives and adds no data.
class CTaggedString : public CString {
public:
    using CString::CString;
    using CString::operator=;
    // The base operators return CString&; this overload returns the derived type. The qualified
    // call is needed, as a plain assignment would call this function again.
    CTaggedString& operator=(const char* s)
    {
        CString::operator=(s);
        return *this;
    }
    int Width() const { return GetLength() * 2; }
};

void ExpectInvalidArg(const std::function<void()>& call)
{
    // The handler for the derived exception must come first, or the one for CException would take
    // everything. ADD_FAILURE does not throw, so a call that returns normally is recorded and the
    // helper simply ends.
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (CInvalidArgException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        ADD_FAILURE() << "wrong exception kind";
    }
}

} // namespace

TEST(StringTest, SlicesClampLikeTheClassLibrary)
{
    // A negative start moves to 0 without shortening the count: (-3, 2) gives "ab", not an empty
    // string. A count past the end is cut, so (4, 10) gives the two characters left, and a start
    // at or past the end gives nothing.
    struct Case {
        int first, count;
        const wchar_t* mid;
    } const cases[] = {
        {0, 3, L"abc"},   {2, 2, L"cd"},   {4, 10, L"ef"}, {-3, 2, L"ab"},
        {2, -1, L""},     {6, 1, L""},     {99, 1, L""},   {0, 0, L""},
    };
    const CString s(L"abcdef");
    for (const Case& c : cases)
        EXPECT_EQ(s.Mid(c.first, c.count), c.mid) << c.first << "," << c.count;
    EXPECT_EQ(s.Mid(3), L"def");
    EXPECT_EQ(s.Mid(-1), L"abcdef");
    EXPECT_EQ(s.Mid(7), L"");
    EXPECT_EQ(s.Left(-1), L"");
    EXPECT_EQ(s.Left(2), L"ab");
    EXPECT_EQ(s.Left(100), L"abcdef");
    EXPECT_EQ(s.Right(2), L"ef");
    EXPECT_EQ(s.Right(100), L"abcdef");
    EXPECT_EQ(s.Right(-5), L"");
}

TEST(StringTest, GetAtSetAtOutOfRangeThrowInvalidArg)
{
    CString s(L"ab");
    EXPECT_EQ(s.GetAt(1), L'b');
    EXPECT_EQ(s[0], L'a');
    EXPECT_EQ(s.GetAt(2), L'\0'); // the terminator may be read
    ExpectInvalidArg([&] { (void)s.GetAt(3); });
    ExpectInvalidArg([&] { (void)s.GetAt(-1); });
    // Position 2 can be read as the terminator but not written, so reading and writing have
    // different upper limits.
    ExpectInvalidArg([&] { s.SetAt(2, L'x'); });
    ExpectInvalidArg([&] { s.SetAt(-1, L'x'); });
    // The refused calls left the text alone, since just the first letter differs afterwards.
    s.SetAt(0, L'z');
    EXPECT_EQ(s, L"zb");
    // Truncate can shorten a string, not lengthen it.
    ExpectInvalidArg([&] { s.Truncate(3); });
    s.Truncate(1);
    EXPECT_EQ(s, L"z");
}

TEST(StringTest, FindWithEmptyAndAbsentArguments)
{
    // The letters stand at 0, 2 and 4 and the backslashes at 1 and 3. An empty pattern is found at
    // the start position itself up to and including the length, so 5 gives 5 and 6 gives -1.
    const CString s(L"a\\b\\c");
    struct Case {
        const wchar_t* sub;
        int start, found;
    } const cases[] = {
        {L"\\", 0, 1}, {L"\\", 2, 3}, {L"\\", 4, -1}, {L"x", 0, -1}, {L"", 0, 0},
        {L"", 5, 5},   {L"", 6, -1},  {L"b", -1, -1}, {nullptr, 0, -1}, {L"\\c", 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.Find(c.sub, c.start), c.found) << (c.sub ? c.sub : L"(null)") << " from " << c.start;
    EXPECT_EQ(s.Find(L'b'), 2);
    EXPECT_EQ(s.Find(L'a', 1), -1);
    EXPECT_EQ(s.Find(L'c', 5), -1);
    EXPECT_EQ(s.ReverseFind(L'\\'), 3);
    EXPECT_EQ(s.ReverseFind(L'x'), -1);
    EXPECT_EQ(CString().ReverseFind(L'x'), -1);
    // The earliest place in the text wins, not the first letter of the set: b at 2 comes before c
    // at 4.
    EXPECT_EQ(s.FindOneOf(L"cb"), 2);
    EXPECT_EQ(s.FindOneOf(L""), -1);
    EXPECT_EQ(s.FindOneOf(nullptr), -1);
    EXPECT_EQ(CString().Find(L""), 0);
}

TEST(StringTest, ReplaceRemoveInsertDelete)
{
    // The count is the number of matches, and the search goes on behind each one: "aaaa" is taken
    // as two pairs, each becoming "a". In "xax" the inserted x is likewise not matched again.
    struct Case {
        const wchar_t* text;
        const wchar_t* from;
        const wchar_t* to;
        int count;
        const wchar_t* result;
    } const cases[] = {
        {L"a.b.c", L".", L"::", 2, L"a::b::c"},
        {L"aaaa", L"aa", L"a", 2, L"aa"},  // no rescanning of replaced text
        {L"abc", L"x", L"y", 0, L"abc"},
        {L"abc", L"", L"y", 0, L"abc"},    // empty pattern replaces nothing
        {L"abc", nullptr, L"y", 0, L"abc"},
        {L"abc", L"b", L"", 1, L"ac"},
        {L"abc", L"b", nullptr, 1, L"ac"},
        {L"", L"a", L"b", 0, L""},
        {L"xax", L"x", L"xx", 2, L"xxaxx"},
    };
    for (const Case& c : cases) {
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
        EXPECT_EQ(s, c.result) << c.text;
    }
    CString s(L"a-b-c");
    EXPECT_EQ(s.Replace(L'-', L'+'), 2);
    EXPECT_EQ(s, L"a+b+c");
    EXPECT_EQ(s.Remove(L'+'), 2);
    EXPECT_EQ(s, L"abc");
    // Insert returns the new length. A position past the end appends and a negative one goes to
    // the front: "aXbc" is 4, "aXbcYZ" 6 and "<aXbcYZ" 7.
    EXPECT_EQ(s.Insert(1, L'X'), 4);
    EXPECT_EQ(s.Insert(99, L"YZ"), 6);
    EXPECT_EQ(s.Insert(-4, L"<"), 7);
    EXPECT_EQ(s, L"<aXbcYZ");
    // Delete returns what is left: removing "aX" from 7 characters leaves 5. An excessive count
    // stops at the end, a start beyond it removes nothing, and -2 is taken as 0 with a default
    // count of one.
    EXPECT_EQ(s.Delete(1, 2), 5);
    EXPECT_EQ(s, L"<bcYZ");
    EXPECT_EQ(s.Delete(3, 99), 3);
    EXPECT_EQ(s.Delete(9, 1), 3);
    EXPECT_EQ(s.Delete(-2), 2);
    EXPECT_EQ(s, L"bc");

    // The replacement may come from the string itself.
    CString self(L"ab");
    // The pattern points into the buffer being changed, so it must stay usable until the search is
    // over.
    self.Replace(self.GetString(), L"x");
    EXPECT_EQ(self, L"x");
}

TEST(StringTest, TokenizeSequences)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* delims;
        std::vector<std::wstring> tokens;
    } const cases[] = {
        {L"a,b,,c", L",", {L"a", L"b", L"c"}},
        {L",,a, b;c,,", L",;", {L"a", L" b", L"c"}},
        {L"", L",", {}},
        {L",,,", L",", {}},
        {L"one", L",", {L"one"}},
        {L"one two", L"", {L"one two"}},
    };
    for (const Case& c : cases) {
        const CString s(c.text);
        std::vector<std::wstring> got;
        // Tokenize keeps its place in pos and sets it to -1 on the call after the last token. The
        // guard turns a position that does not advance into a failure and not a hang; at most
        // three tokens and one closing call are needed.
        int pos = 0;
        for (int guard = 0; guard < 10; ++guard) {
            CString token = s.Tokenize(c.delims, pos);
            if (pos == -1) {
                EXPECT_TRUE(token.IsEmpty());
                break;
            }
            got.push_back(token.str());
        }
        EXPECT_EQ(pos, -1) << c.text;
        EXPECT_EQ(got, c.tokens) << c.text;
    }
    int bad = -1;
    // The -1 that ends a sequence is not a valid start for another call.
    ExpectInvalidArg([&] { (void)CString(L"a").Tokenize(L",", bad); });
}

TEST(StringTest, TrimVariants)
{
    // The ideographic space U+3000 counts as white space, like blank, tab and line ends. Blanks
    // inside the text stay.
    struct Case {
        const wchar_t* text;
        const wchar_t* both;
        const wchar_t* left;
        const wchar_t* right;
    } const cases[] = {
        {L"  a b \t\r\n", L"a b", L"a b \t\r\n", L"  a b"},
        {L"\x3000全角\x3000", L"全角", L"全角\x3000", L"\x3000全角"},
        {L"   ", L"", L"", L""},
        {L"", L"", L"", L""},
        {L"x", L"x", L"x", L"x"},
    };
    for (const Case& c : cases) {
        // Trimming changes the string it is called on, so each variant starts from a fresh copy.
        EXPECT_EQ(CString(c.text).Trim(), c.both);
        EXPECT_EQ(CString(c.text).TrimLeft(), c.left);
        EXPECT_EQ(CString(c.text).TrimRight(), c.right);
    }
    EXPECT_EQ(CString(L"--a-b--").Trim(L'-'), L"a-b");
    EXPECT_EQ(CString(L"--a--").TrimLeft(L'-'), L"a--");
    EXPECT_EQ(CString(L"--a--").TrimRight(L'-'), L"--a");
    EXPECT_EQ(CString(L"----").TrimRight(L'-'), L"");
    // The argument is a set of characters in no particular order; an empty set, as in the last
    // check, trims nothing.
    EXPECT_EQ(CString(L"<[a]>").Trim(L"<>[]"), L"a");
    EXPECT_EQ(CString(L"<[a]>").TrimLeft(L"<["), L"a]>");
    EXPECT_EQ(CString(L"<[a]>").TrimRight(L"]>"), L"<[a");
    EXPECT_EQ(CString(L" a ").Trim(L""), L" a ");
}

TEST(StringTest, CaseAndComparison)
{
    // The hex escape ends before the x, which is no hex digit, so this is a single character
    // followed by "xyZ".
    CString s(L"Abc\xFF41xyZ"); // a full-width letter is left alone
    EXPECT_EQ(CString(s).MakeUpper(), L"ABC\xFF41XYZ");
    EXPECT_EQ(CString(s).MakeLower(), L"abc\xFF41xyz");
    EXPECT_EQ(CString(L"abc").MakeReverse(), L"cba");

    // The underscore, 0x5F, lies between Z, 0x5A, and a, 0x61. It sorts after "A" in a plain
    // comparison but before it without case, which shows that letters are folded to lower case.
    // Results are exactly -1, 0 or 1.
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int compare, noCase;
    } const cases[] = {
        {L"abc", L"abc", 0, 0},   {L"abc", L"ABC", 1, 0}, {L"ab", L"abc", -1, -1},
        {L"b", L"A", 1, 1},       {L"_", L"a", -1, -1},   {L"_", L"A", 1, -1},
        {L"", L"", 0, 0},         {L"\xFF41", L"\xFF21", 1, 1},
        {L"\x10000", L"\xFFFF", 1, 1}, // code point order, also above the BMP
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.a).Compare(c.b), c.compare) << c.a << " " << c.b;
        EXPECT_EQ(CString(c.a).CompareNoCase(c.b), c.noCase) << c.a << " " << c.b;
        // Collation follows the same order as plain comparison, without a locale's rules.
        EXPECT_EQ(CString(c.a).Collate(c.b), c.compare);
        EXPECT_EQ(CString(c.a).CollateNoCase(c.b), c.noCase);
    }
    EXPECT_EQ(CString(L"x").Compare(nullptr), 1);

    const CString a(L"apple"), b(L"banana");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a < L"b");
    EXPECT_TRUE(L"b" > a);
    EXPECT_TRUE(a <= L"apple");
    EXPECT_TRUE(a >= L"apple");
    EXPECT_TRUE(a == L"apple");
    EXPECT_TRUE(L"apple" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a != L"Apple");
    EXPECT_EQ(a + L"-" + b + L'!', L"apple-banana!");
    EXPECT_EQ(L'<' + a, L"<apple");
}

TEST(StringTest, BufferAccess)
{
    CString s(L"hello");
    // The buffer may be written directly until ReleaseBuffer, which measures the text up to its
    // terminator, here 18 characters.
    wchar_t* p = s.GetBuffer(32);
    std::wcscpy(p, L"a much longer text");
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"a much longer text");
    EXPECT_EQ(s.GetLength(), 18);

    // ReleaseBuffer(-1) cuts at the first NUL.
    p = s.GetBuffer(0);
    // GetBuffer(0) leaves the present text in place, so a terminator at index 3 keeps "a m".
    p[3] = L'\0';
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s, L"a m");

    // An explicit length keeps exactly that many characters.
    p = s.GetBuffer(10);
    std::wcscpy(p, L"0123456789");
    s.ReleaseBuffer(4);
    EXPECT_EQ(s, L"0123");

    // Unlike GetBuffer, this sets the length at once, before anything is written.
    p = s.GetBufferSetLength(6);
    EXPECT_EQ(s.GetLength(), 6);
    for (int i = 0; i < 6; ++i)
        p[i] = static_cast<wchar_t>(L'a' + i);
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"abcdef");

    s.GetBufferSetLength(2);
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"ab");

    CString empty;
    // ReleaseBuffer looks for a terminator, so one has to be written even when no text follows.
    empty.GetBuffer(260)[0] = L'\0';
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(StringTest, ConstructionAndAssignment)
{
    EXPECT_EQ(CString(L'-', 3), L"---");
    EXPECT_EQ(CString(L'-', 0), L"");
    EXPECT_EQ(CString(L"abcdef", 3), L"abc");
    // The casts choose between the wide and the narrow constructor; a bare nullptr would fit both.
    EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());

    CString s(L"abc");
    // The source lies inside the buffer being replaced and must be copied before that buffer is
    // given up or overwritten.
    s = s.GetString() + 1; // assignment from its own buffer
    EXPECT_EQ(s, L"bc");
    s += L"d";
    s += L'e';
    // One character of the three is taken, which leads to "bcdef!".
    s.Append(L"fgh", 1);
    s.AppendChar(L'!');
    EXPECT_EQ(s, L"bcdef!");
    EXPECT_EQ(CString(L"ab12").SpanIncluding(L"ab"), L"ab");
    EXPECT_EQ(CString(L"ab12").SpanExcluding(L"12"), L"ab");
    EXPECT_EQ(CString(L"ab12").SpanExcluding(L""), L"ab12");
}

TEST(StringTest, Cp932Construction)
{
    struct Case {
        const char* bytes;
        const wchar_t* text;
    } const cases[] = {
        {"\x83\x4B", L"ガ"},
        {"abc", L"abc"},
        {"\x95\x5C\x8E\xA6", L"表示"},
        {"\xB1", L"\xFF71"}, // half-width katakana
        {"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.bytes), c.text);
        CString assigned;
        assigned = c.bytes;
        EXPECT_EQ(assigned, c.text);
        // The way back must give the original bytes, so the conversion loses nothing for these
        // texts.
        EXPECT_EQ(CStringA(CString(c.text)), CStringA(c.bytes));
    }
    // The count is in bytes: two of the four make one character.
    EXPECT_EQ(CString("\x83\x4B\x83\x4B", 2), L"ガ");
    CString s(L"x");
    s += "\x83\x4B";
    EXPECT_EQ(s, L"xガ");
    EXPECT_EQ(CString(CStringA("\x83\x4B")), L"ガ");
}

TEST(StringTest, DerivedClassWithoutData)
{
    // Equal size confirms that the derived class has added no data to its base.
    static_assert(sizeof(CTaggedString) == sizeof(CString));
    CTaggedString t(L"abc");
    EXPECT_EQ(t.Width(), 6);
    t = "\x83\x4B";
    EXPECT_EQ(t, L"ガ");
    wchar_t* p = t.GetBuffer(8);
    std::wcscpy(p, L"1234");
    t.ReleaseBuffer();
    // Width is computed from the current length, so the four characters written through the buffer
    // give 8.
    EXPECT_EQ(t.Width(), 8);
    CString& base = t;
    base.MakeUpper();
    base += L"x";
    EXPECT_EQ(t, L"1234x");
    const CString copy = t;
    EXPECT_EQ(copy, L"1234x");
}

TEST(StringTest, NarrowStringStepsOverTwoByteCharacters)
{
    // 0x95 0x5C is one character whose trail byte looks like '\'.
    const CStringA path("\x95\x5C\\x");
    // Offsets count bytes: 0x95, 0x5C, the real backslash at 2 and x at 3. A plain byte search
    // would stop at 1, inside the first character.
    EXPECT_EQ(path.Find('\\'), 2);
    EXPECT_EQ(path.Find("\\"), 2);
    EXPECT_EQ(path.Find("\\x"), 2);
    EXPECT_EQ(path.Find('x', 3), 3);
    EXPECT_EQ(path.Find(""), 0);
    EXPECT_EQ(path.Find('q'), -1);

    // 0x83 0x61 is a katakana whose trail byte is 'a'.
    CStringA mixed("a\x83\x61z");
    mixed.MakeUpper();
    EXPECT_EQ(mixed, "A\x83\x61Z");
    CStringA upper("A\x83\x41Z");
    upper.MakeLower();
    EXPECT_EQ(upper, "a\x83\x41z");
    // The two trail bytes would be equal if folded as letters, but they belong to two different
    // katakana.
    EXPECT_NE(CStringA("\x83\x61").CompareNoCase("\x83\x41"), 0);
    EXPECT_EQ(CStringA("AbC").CompareNoCase("aBc"), 0);
    EXPECT_LT(CStringA("a").Compare("\x83"), 0); // bytes compare unsigned

    CStringA t(" \tabc \r\n");
    EXPECT_EQ(t.Trim(), "abc");
    EXPECT_EQ(t.Left(2), "ab");
    EXPECT_EQ(t.Right(5), "abc");
    EXPECT_EQ(t.Mid(1, 9), "bc");
    EXPECT_EQ(t.Mid(4), "");
    EXPECT_EQ(t + CStringA("d"), "abcd");

    char* p = t.GetBuffer(16);
    std::strcpy(p, "xy");
    t.ReleaseBuffer();
    EXPECT_EQ(t, "xy");
    EXPECT_EQ(t.GetAt(2), '\0');
    try {
        (void)t.GetAt(3);
        ADD_FAILURE();
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
}

TEST(StringTest, AsciiCaseFoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(KvEqualAsciiNoCase(L"KvFile_9", L"kVFILE_9"));
    EXPECT_FALSE(KvEqualAsciiNoCase(L"KVFILE", L"KVFILE "));
    // Letters outside ASCII and the full-width ones keep their case.
    EXPECT_FALSE(KvEqualAsciiNoCase(L"\u00C9", L"\u00E9"));
    EXPECT_FALSE(KvEqualAsciiNoCase(L"\uFF21", L"\uFF41"));
    EXPECT_EQ(KvAsciiUpper(std::wstring(L"plc_a\u00E9\uFF41")), L"PLC_A\u00E9\uFF41");
    // The bracket follows Z directly and the backquote precedes a directly, so these two catch a
    // range that is one too wide.
    EXPECT_EQ(KvAsciiLower(L'['), L'[');
    EXPECT_EQ(KvAsciiUpper(L'`'), L'`');
}
