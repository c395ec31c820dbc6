#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

}  // namespace

// Codes where Windows' CP932 differs from plain Shift-JIS or JIS X 0208, and
// one code from each extension area.
TEST(CodePageTest, Cp932RoundTrips)
{
    struct Case {
        std::string bytes;
        wchar_t ch;
    };
    const Case cases[] = {
        {"A", L'A'},
        {Bytes({0x5C}), L'\\'},                 // backslash, not the yen sign
        {Bytes({0x7E}), L'~'},                  // tilde, not the overline
        {Bytes({0xB1}), 0xFF71},                // half-width katakana A
        {Bytes({0x81, 0x5F}), 0xFF3C},          // full-width reverse solidus
        {Bytes({0x81, 0x60}), 0xFF5E},          // full-width tilde, not the wave dash
        {Bytes({0x81, 0x61}), 0x2225},          // parallel to
        {Bytes({0x81, 0x7C}), 0xFF0D},          // full-width hyphen-minus
        {Bytes({0x81, 0x91}), 0xFFE0},          // cent
        {Bytes({0x81, 0x92}), 0xFFE1},          // pound
        {Bytes({0x81, 0xCA}), 0xFFE2},          // not
        {Bytes({0x82, 0xA0}), 0x3042},          // hiragana A
        {Bytes({0x88, 0x9F}), 0x4E9C},          // first kanji of level 1
        {Bytes({0x87, 0x40}), 0x2460},          // NEC row 13: circled 1
        {Bytes({0xFA, 0x40}), 0x2170},          // IBM extension: small roman 1
        {Bytes({0xFC, 0x4B}), 0x9ED1},          // last IBM extension
        {Bytes({0xF0, 0x40}), 0xE000},          // first user-defined code
        {Bytes({0xF9, 0xFC}), 0xE757},          // last user-defined code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.ch));
        EXPECT_EQ(Cp932ToWide(c.bytes), std::wstring(1, c.ch));
        bool used = true;
        EXPECT_EQ(WideToCp932(std::wstring(1, c.ch), &used), c.bytes);
        EXPECT_FALSE(used);
    }
}

// A character with several codes encodes to the one Windows picks.
TEST(CodePageTest, DuplicateCodesEncodeAsWindowsDoes)
{
    // NEC-selected IBM extension decodes, but encodes to the IBM extension.
    EXPECT_EQ(Cp932ToWide(Bytes({0xED, 0x40})), L"\x7E8A");
    EXPECT_EQ(WideToCp932(L"\x7E8A"), Bytes({0xFA, 0x5C}));
    // NEC row 13 and IBM duplicates of JIS X 0208 symbols go to the lowest code.
    EXPECT_EQ(Cp932ToWide(Bytes({0x87, 0x9A})), L"\x2235");
    EXPECT_EQ(WideToCp932(L"\x2235"), Bytes({0x81, 0xE6}));
    EXPECT_EQ(WideToCp932(L"\x2160"), Bytes({0x87, 0x54}));   // roman 1: NEC over IBM
    EXPECT_EQ(WideToCp932(L"\xFFE2"), Bytes({0x81, 0xCA}));
}

// Best-fit mappings are never used: each of these is unconvertible.
TEST(CodePageTest, UnmappableCharactersAreReported)
{
    const wchar_t* cases[] = {
        L"\u00C3", L"\u00C7", L"\u00CD",  // Ã Ç Í
        L"\U0001F600",                    // emoji
        L"\u00A5", L"\u203E",             // yen sign, overline
        L"\u2016", L"\u2212", L"\u301C",  // one-way codes of 0x8161, 0x817C, 0x8160
        L"\u00A2", L"\u00A3", L"\u00AC",
        L"\u0100", L"\uE758",             // past the user-defined area
    };
    for (const wchar_t* text : cases) {
        SCOPED_TRACE(static_cast<unsigned>(text[0]));
        bool used = false;
        EXPECT_EQ(WideToCp932(std::wstring(L"a") + text + L"b", &used), "a?b");
        EXPECT_TRUE(used);
        EXPECT_FALSE(Cp932CanEncode(text));
    }
    EXPECT_TRUE(Cp932CanEncode(L"回路図 ABC ｶﾞ ①"));
    EXPECT_TRUE(Cp932CanEncode(L""));
}

TEST(CodePageTest, BadBytesDecodeToMiddleDot)
{
    struct Case {
        std::string bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {Bytes({'A', 0x82}), L"A\x30FB"},                 // lead byte at the end
        {Bytes({0x82}), L"\x30FB"},
        {Bytes({0x81, 0x20, 'B'}), L"\x30FB B"},          // lead without a trail: the next byte stays
        {Bytes({0x85, 0x40, 'C'}), L"\x30FB" L"C"},       // unassigned pair: one character
        {Bytes({0x80, 0xA0, 0xFD}), L"\x0080\xF8F0\xF8F1"},  // single bytes Windows maps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Cp932ToWide(c.bytes), c.text);
    }
}

TEST(CodePageTest, MultiByteToWideCharSizesAndBuffers)
{
    const char* src = "\x83\x4B\x41";  // ガA
    EXPECT_EQ(MultiByteToWideChar(932, 0, src, -1, nullptr, 0), 3);  // terminator counted
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, src, 3, nullptr, 0), 2);

    wchar_t buffer[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, src, -1, buffer, 8), 3);
    EXPECT_STREQ(buffer, L"\x30AC" L"A");

    wchar_t small[2] = {L'x', L'y'};
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(932, 0, src, -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "A\x82", 2, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(MultiByteToWideChar(932, 0, "A\x82", 2, buffer, 8), 2);
    EXPECT_EQ(buffer[1], kUnconvertibleChar);

    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, src, -1, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePageTest, WideCharToMultiByteReportsDefaultUse)
{
    char out[16] = {};
    BOOL used = TRUE;
    EXPECT_EQ(WideCharToMultiByte(932, 0, L"回A", -1, out, 16, nullptr, &used), 4);
    EXPECT_STREQ(out, "\x89\xF1" "A");
    EXPECT_FALSE(used);

    EXPECT_EQ(WideCharToMultiByte(932, 0, L"A\u00C3", 2, out, 16, "*", &used), 2);
    EXPECT_EQ(std::string(out, 2), "A*");
    EXPECT_TRUE(used);

    // A double-byte default character is written whole.
    EXPECT_EQ(WideCharToMultiByte(932, 0, L"\u00C7", 1, out, 16, "\x81\x45", &used), 2);
    EXPECT_EQ(std::string(out, 2), "\x81\x45");

    EXPECT_EQ(WideCharToMultiByte(932, 0, L"回回", -1, nullptr, 0, nullptr, nullptr), 5);
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(932, 0, L"回回", -1, out, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // UTF-8 takes no default character, as on Windows.
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"A", 1, out, 16, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u00C3", -1, out, 16, nullptr, nullptr), 3);
    EXPECT_STREQ(out, "\xC3\x83");
}

TEST(CodePageTest, Utf16SurrogatePairs)
{
    const std::wstring emoji = L"a\U0001F600b";
    const std::u16string units = WideToUtf16(emoji);
    EXPECT_EQ(units, (std::u16string{u'a', 0xD83D, 0xDE00, u'b'}));
    EXPECT_EQ(Utf16Length(emoji), 4);
    EXPECT_EQ(Utf16Length(L"\U0001F600"), 2);
    EXPECT_EQ(Utf16ToWide(units), emoji);
    // Unpaired halves do not survive as surrogates.
    EXPECT_EQ(Utf16ToWide(std::u16string{0xD83D, u'x', 0xDE00}), L"\xFFFDx\xFFFD");
    EXPECT_EQ(WideToUtf16(std::wstring(1, static_cast<wchar_t>(0xD800))), std::u16string(1, 0xFFFD));
}

TEST(CodePageTest, Utf8BothWays)
{
    const std::wstring text = L"A\u00E9\u56DE\U0001F600";
    EXPECT_EQ(WideToUtf8(text), "A\xC3\xA9\xE5\x9B\x9E\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    // Overlong, truncated and surrogate forms each give one replacement.
    EXPECT_EQ(Utf8ToWide("\xC0\xAF" "a"), L"\xFFFD\xFFFD" L"a");
    EXPECT_EQ(Utf8ToWide("a\xE5\x9B"), L"a\xFFFD");
    EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), L"\xFFFD");
}
