/*
 * Converts text between half-width and full-width forms and classifies characters, both for
 * Shift-JIS bytes and for wide characters. The forward table kSjisHalfToFull is built at compile
 * time, and the reverse tables are derived from it on first use, so both directions agree on the
 * kana. LCMapString checks its arguments and flags, then runs MapText, which applies width, kana
 * and case steps in an order that depends on the flags. GetStringTypeW collects type flags per
 * character from Qt's Unicode data and fixed ranges. The byte routines at the end test and cut
 * Shift-JIS text and reuse the same table.
 */
#include "platform/core/CharWidth.h"

#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"

#include <QChar>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Bytes that no step below fills stay 0, which the readers take as "no full-width form". Digits
// and letters are consecutive in Shift-JIS, so they are computed: 'C' gives 0x8260 + 2 = 0x8262.
constexpr std::array<WORD, 256> MakeHalfToFull()
{
    std::array<WORD, 256> t{};
    constexpr WORD kAsciiSymbols[][2] = {
        {0x20, 0x8140}, {0x21, 0x8149}, {0x22, 0x8168}, {0x23, 0x8194}, {0x24, 0x8190}, {0x25, 0x8193},
        {0x26, 0x8195}, {0x27, 0x8166}, {0x28, 0x8169}, {0x29, 0x816A}, {0x2A, 0x8196}, {0x2B, 0x817B},
        {0x2C, 0x8143}, {0x2D, 0x817C}, {0x2E, 0x8144}, {0x2F, 0x815E}, {0x3A, 0x8146}, {0x3B, 0x8147},
        {0x3C, 0x8183}, {0x3D, 0x8181}, {0x3E, 0x8184}, {0x3F, 0x8148}, {0x40, 0x8197}, {0x5B, 0x816D},
        {0x5C, 0x818F}, {0x5D, 0x816E}, {0x5E, 0x814F}, {0x5F, 0x8151}, {0x60, 0x814D}, {0x7B, 0x816F},
        {0x7C, 0x8162}, {0x7D, 0x8170}, {0x7E, 0x8150},
    };
    for (const auto& p : kAsciiSymbols)
        t[p[0]] = p[1];
    for (int b = '0'; b <= '9'; ++b)
        t[b] = static_cast<WORD>(0x824F + (b - '0'));
    for (int b = 'A'; b <= 'Z'; ++b)
        t[b] = static_cast<WORD>(0x8260 + (b - 'A'));
    for (int b = 'a'; b <= 'z'; ++b)
        t[b] = static_cast<WORD>(0x8281 + (b - 'a'));
    // 0xA1..0xDF: punctuation, small kana, the prolonged sound mark, the
    // kana in order, and the two marks.
    constexpr WORD kKana[63] = {
        0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
        0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
        0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
        0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
        0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
        0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
    };
    // The position in kKana is the byte less 0xA1: 0xB6 (ｶ) takes entry 21, 0x834A (カ).
    for (int i = 0; i < 63; ++i)
        t[0xA1 + i] = kKana[i];
    return t;
}

// ｶ..ﾄ and ﾊ..ﾎ take the voiced mark (full-width code + 1), ﾊ..ﾎ also the
// semi-voiced mark (+ 2); ｳ takes the voiced mark as ヴ.
bool TakesVoiced(BYTE b) { return b == 0xB3 || (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE); }
// Only these five kana have a third form, so the + 2 in SjisHalfToFull must stay behind this test.
bool TakesSemiVoiced(BYTE b) { return b >= 0xCA && b <= 0xCE; }

// The full-width code range that holds every full-width form of a half-width
// kana (、 0x8141 .. ヴ 0x8394).
constexpr WORD kFullKanaFirst = 0x8140;
constexpr WORD kFullKanaLast = 0x839F;

// The way back from full width, filled once by the constructor and only read afterwards. A 0 entry
// means that no such form exists, which is unambiguous because no half-width kana or mark has the
// value 0.
struct ReverseTables {
    // Shift-JIS full-width kana and punctuation to half bytes: base | mark << 8.
    std::array<WORD, kFullKanaLast - kFullKanaFirst + 1> sjisToHalf{};
    // U+3000..U+30FF to half-width characters: base | mark << 16.
    std::array<DWORD, 0x100> wideToHalf{};
    // Half-width katakana U+FF61..U+FF9F to full-width, plain, voiced and semi-voiced.
    std::array<wchar_t, 63> wideFull{}, wideVoiced{}, wideSemiVoiced{};

    // The character for one double-byte code, high byte first as it stands in text. Anything but
    // exactly one resulting character gives 0, so a failed conversion leaves an empty entry.
    static wchar_t Decode(WORD sjis)
    {
        const char bytes[2] = {static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)};
        std::wstring w = Cp932ToWide(std::string_view(bytes, 2));
        return w.size() == 1 ? w[0] : 0;
    }

    // Records one pair in both reverse tables. For ガ (0x834B, half 0xB6, mark 0xDE) the byte table
    // gets 0xDEB6, and U+30AC gets 0xFF9EFF76, the mark above the base. The code must lie within
    // kFullKanaFirst..kFullKanaLast, since the index is not checked here.
    void Add(WORD sjis, BYTE half, BYTE mark)
    {
        sjisToHalf[sjis - kFullKanaFirst] = static_cast<WORD>(half | (mark << 8));
        wchar_t full = Decode(sjis);
        if (full >= 0x3000 && full <= 0x30FF) {
            DWORD halfWide = 0xFF61 + (half - 0xA1);
            DWORD markWide = mark ? 0xFF61 + (mark - 0xA1) : 0;
            wideToHalf[full - 0x3000] = halfWide | (markWide << 16);
        }
    }

    ReverseTables()
    {
        for (int b = 0xA1; b <= 0xDF; ++b) {
            const BYTE half = static_cast<BYTE>(b);
            const WORD full = SjisHalfToFull(half);
            Add(full, half, 0);
            wideFull[b - 0xA1] = Decode(full);
            // The mark tests come first because SjisHalfToFull returns 0 for a pair that does not
            // combine, and Add would then index before its table.
            if (TakesVoiced(half)) {
                const WORD voiced = SjisHalfToFull(half, kSjisVoicedMark);
                Add(voiced, half, kSjisVoicedMark);
                wideVoiced[b - 0xA1] = Decode(voiced);
            }
            if (TakesSemiVoiced(half)) {
                const WORD semi = SjisHalfToFull(half, kSjisSemiVoicedMark);
                Add(semi, half, kSjisSemiVoicedMark);
                wideSemiVoiced[b - 0xA1] = Decode(semi);
            }
        }
    }
};

// The first call builds the tables, and the language makes that safe when several threads arrive
// together. The constructor may use SjisHalfToFull but nothing that calls Reverse, which would
// re-enter the unfinished initialisation.
const ReverseTables& Reverse()
{
    static const auto* tables = new ReverseTables;  // lives until exit, for late conversions
    return *tables;
}

// Latin-1 signs and their full-width forms U+FFE0..U+FFE6.
constexpr wchar_t kFullSigns[][2] = {
    {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x00AF, 0xFFE3},
    {0x00A6, 0xFFE4}, {0x00A5, 0xFFE5}, {0x20A9, 0xFFE6},
};

// The result is never longer than the source, because a kana and its mark can merge into one
// character but nothing expands.
std::wstring ToFullWidth(std::wstring_view s)
{
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        int consumed = 1;
        // The last character gets 0 as its neighbour, which matches no mark.
        out.push_back(WideHalfToFull(s[i], i + 1 < s.size() ? s[i + 1] : 0, &consumed));
        // The loop itself advances by one, so only a merged mark needs the extra step.
        i += consumed - 1;
    }
    return out;
}

// Voiced kana become two characters, so the result can outgrow the reserved size; the string then
// reallocates. Characters without a half-width form are copied as they are.
std::wstring ToHalfWidth(std::wstring_view s)
{
    std::wstring out;
    out.reserve(s.size());
    for (wchar_t ch : s) {
        wchar_t half[2];
        const int n = WideFullToHalf(ch, half);
        if (n == 0)
            out.push_back(ch);
        else
            out.append(half, n);
    }
    return out;
}

// These two ranges mirror each other at a distance of 0x60, which MapText relies on: U+3041 pairs
// with U+30A1 and U+309D with U+30FD. The prolonged sound mark U+30FC is in neither and so
// survives both conversions.
bool IsHiraganaKana(wchar_t c) { return (c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E; }
bool IsKatakanaKana(wchar_t c) { return (c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE; }

constexpr DWORD kSupportedFlags = LCMAP_LOWERCASE | LCMAP_UPPERCASE | LCMAP_HIRAGANA | LCMAP_KATAKANA |
                                  LCMAP_HALFWIDTH | LCMAP_FULLWIDTH | LCMAP_LINGUISTIC_CASING;

// Rejects unknown bits, opposite pairs, and a request without any real mapping.
// LCMAP_LINGUISTIC_CASING is accepted beside another flag but does not count as a mapping, and
// MapText does not consult it.
bool FlagsValid(DWORD flags)
{
    if ((flags & ~kSupportedFlags) != 0 || (flags & ~LCMAP_LINGUISTIC_CASING) == 0)
        return false;
    auto both = [flags](DWORD a, DWORD b) { return (flags & a) && (flags & b); };
    return !both(LCMAP_LOWERCASE, LCMAP_UPPERCASE) && !both(LCMAP_HIRAGANA, LCMAP_KATAKANA) &&
           !both(LCMAP_HALFWIDTH, LCMAP_FULLWIDTH);
}

// Width first when widening, so half-width kana reach hiragana; kana first
// when narrowing, so hiragana reach half-width katakana.
std::wstring MapText(DWORD flags, std::wstring_view src)
{
    std::wstring s(src);
    if (flags & LCMAP_FULLWIDTH)
        s = ToFullWidth(s);
    // With full width and hiragana, ｶﾞ has already become ガ (U+30AC) here and turns into が
    // (U+304C). With half width and katakana, が becomes ガ here and is split into ｶ and ﾞ below.
    for (wchar_t& c : s) {
        if ((flags & LCMAP_KATAKANA) && IsHiraganaKana(c))
            c += 0x60;
        else if ((flags & LCMAP_HIRAGANA) && IsKatakanaKana(c))
            c -= 0x60;
    }
    if (flags & LCMAP_HALFWIDTH)
        s = ToHalfWidth(s);
    if (flags & (LCMAP_UPPERCASE | LCMAP_LOWERCASE)) {
        // Case maps one character to one, so only the width steps can change the length.
        for (wchar_t& c : s) {
            const auto u = static_cast<char32_t>(c);
            c = static_cast<wchar_t>((flags & LCMAP_UPPERCASE) ? QChar::toUpper(u) : QChar::toLower(u));
        }
    }
    return s;
}

// The flags accumulate, so a character can carry several: 'A' is defined, upper, hexadecimal and
// alphabetic, 0x0381. An unassigned code point returns 0, without even C1_DEFINED.
WORD CharType1(wchar_t ch)
{
    const auto u = static_cast<char32_t>(ch);
    WORD t = 0;
    if (QChar::category(u) == QChar::Other_NotAssigned)
        return 0;
    t |= C1_DEFINED;
    if (QChar::isUpper(u))
        t |= C1_UPPER;
    if (QChar::isLower(u))
        t |= C1_LOWER;
    if (QChar::category(u) == QChar::Number_DecimalDigit)
        t |= C1_DIGIT;
    if (QChar::isSpace(u))
        t |= C1_SPACE;
    // Symbols such as '+' count as punctuation here, though Unicode keeps them in separate
    // categories.
    if (QChar::isPunct(u) || QChar::isSymbol(u))
        t |= C1_PUNCT;
    if (QChar::category(u) == QChar::Other_Control)
        t |= C1_CNTRL;
    if (u == 0x20 || u == 0x09 || u == 0x3000)
        t |= C1_BLANK;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f'))
        t |= C1_XDIGIT;
    if (QChar::isLetter(u))
        t |= C1_ALPHA;
    return t;
}

// Both ends of each range are included.
bool InRanges(char32_t u, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    for (const auto& r : ranges)
        if (u >= r.first && u <= r.second)
            return true;
    return false;
}

}  // namespace

// The initialiser is a constant expression, so the table is ready before any constructor of a
// static object can ask for it.
const std::array<WORD, 256> kSjisHalfToFull = MakeHalfToFull();

WORD SjisHalfToFull(BYTE half, BYTE mark)
{
    const WORD base = kSjisHalfToFull[half];
    if (mark == 0 || base == 0)
        return base;
    // Voiced forms follow their plain kana directly: カ 0x834A, ガ 0x834B. ウ is the exception, as
    // 0x8345 + 1 is the small ェ, so ヴ is named outright.
    if (mark == kSjisVoicedMark && TakesVoiced(half))
        return half == 0xB3 ? WORD{0x8394} : static_cast<WORD>(base + 1);
    if (mark == kSjisSemiVoicedMark && TakesSemiVoiced(half))
        return static_cast<WORD>(base + 2);
    // The mark does not belong to this byte, or is no mark at all; the caller has to convert the
    // two separately.
    return 0;
}

int SjisFullToHalf(WORD sjis, BYTE out[2])
{
    // Full-width ASCII forms are searched for here because the reverse table is filled from kana
    // bytes alone, although these codes fall within its range.
    for (int b = 0x20; b <= 0x7E; ++b) {
        if (kSjisHalfToFull[b] == sjis) {
            out[0] = static_cast<BYTE>(b);
            return 1;
        }
    }
    if (sjis < kFullKanaFirst || sjis > kFullKanaLast)
        return 0;
    // For パ (0x8370) the entry is 0xDFCA, so 0xCA and 0xDF are written and 2 is returned. With a
    // result of 1, out[1] is left untouched.
    const WORD v = Reverse().sjisToHalf[sjis - kFullKanaFirst];
    if (v == 0)
        return 0;
    out[0] = static_cast<BYTE>(v & 0xFF);
    if ((v >> 8) == 0)
        return 1;
    out[1] = static_cast<BYTE>(v >> 8);
    return 2;
}

wchar_t WideHalfToFull(wchar_t ch, wchar_t next, int* consumed)
{
    if (consumed)
        *consumed = 1;
    // The space does not follow the 0xFEE0 offset of the other ASCII characters, which takes 'A'
    // (0x41) to U+FF21.
    if (ch == 0x20)
        return 0x3000;
    if (ch >= 0x21 && ch <= 0x7E)
        return static_cast<wchar_t>(ch + 0xFEE0);
    for (const auto& p : kFullSigns)
        if (p[0] == ch)
            return p[1];
    if (ch < 0xFF61 || ch > 0xFF9F)
        return ch;
    const ReverseTables& r = Reverse();
    const int i = ch - 0xFF61;
    // A mark is consumed only if this kana has such a form. Otherwise it stays for the next call,
    // which converts it as a character of its own.
    if (next == 0xFF9E && r.wideVoiced[i] != 0) {
        if (consumed)
            *consumed = 2;
        return r.wideVoiced[i];
    }
    if (next == 0xFF9F && r.wideSemiVoiced[i] != 0) {
        if (consumed)
            *consumed = 2;
        return r.wideSemiVoiced[i];
    }
    return r.wideFull[i] != 0 ? r.wideFull[i] : ch;
}

// Undoes WideHalfToFull, testing the space, the ASCII variants and the signs before the kana
// table. The range check before the lookup keeps the index within its 0x100 entries.
int WideFullToHalf(wchar_t ch, wchar_t out[2])
{
    if (ch == 0x3000) {
        out[0] = 0x20;
        return 1;
    }
    if (ch >= 0xFF01 && ch <= 0xFF5E) {
        out[0] = static_cast<wchar_t>(ch - 0xFEE0);
        return 1;
    }
    for (const auto& p : kFullSigns) {
        if (p[1] == ch) {
            out[0] = p[0];
            return 1;
        }
    }
    if (ch < 0x3000 || ch > 0x30FF)
        return 0;
    const DWORD v = Reverse().wideToHalf[ch - 0x3000];
    if (v == 0)
        return 0;
    out[0] = static_cast<wchar_t>(v & 0xFFFF);
    if ((v >> 16) == 0)
        return 1;
    out[1] = static_cast<wchar_t>(v >> 16);
    return 2;
}

int LCMapString(LCID locale, DWORD flags, const wchar_t* src, int srcLength, wchar_t* dst, int dstCapacity)
{
    (void)locale;  // one mapping for every locale
    // A negative length other than -1 is refused, and so is mapping a buffer onto itself. These
    // checks precede the flag check, so they decide the error code when both fail.
    if (src == nullptr || srcLength == 0 || srcLength < -1 || dstCapacity < 0 ||
        (dst == nullptr && dstCapacity > 0) || (dst != nullptr && dst == src)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!FlagsValid(flags)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // Counting the terminator carries it through the mapping, so the output is terminated too.
    // With an explicit length no terminator is added.
    const size_t length = srcLength == -1 ? std::wcslen(src) + 1 : static_cast<size_t>(srcLength);
    const std::wstring mapped = MapText(flags, std::wstring_view(src, length));
    const int needed = static_cast<int>(mapped.size());
    if (dstCapacity == 0)
        return needed;
    // A buffer that is too small receives nothing, not even a partial result.
    if (needed > dstCapacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, mapped.data(), mapped.size() * sizeof(wchar_t));
    return needed;
}

CString LCMapString(LCID locale, DWORD flags, const CString& text)
{
    (void)locale;
    // Unsupported flags leave the last error alone here, unlike in the buffer version.
    if (text.IsEmpty() || !FlagsValid(flags))
        return text;
    return CString(MapText(flags, text.str()));
}

namespace {

// Declared early because CharType3 calls it before its definition.
WORD CharType3Of(char32_t u);

}  // namespace

WORD CharType3(wchar_t ch)
{
    // Texts are measured and drawn character by character, each asking its
    // type: the types of the basic plane are kept as they are first asked
    // (the flag above the type marks a kept one; every thread works out the
    // same value, so a relaxed store is enough).
    static std::atomic<std::uint32_t> kept[0x10000];
    const auto u = static_cast<char32_t>(ch);
    // Where wchar_t has 32 bits a character can lie beyond the table, so it is worked out each
    // time.
    if (u > 0xFFFF)
        return CharType3Of(u);
    const std::uint32_t k = kept[u].load(std::memory_order_relaxed);
    // 0 means not yet asked. 'A' has type 0x8040 and is kept as 0x18040, and the cast to WORD
    // drops the flag again; a type of 0 is kept as 0x10000.
    if (k != 0)
        return static_cast<WORD>(k);
    const WORD t = CharType3Of(u);
    kept[u].store(0x10000u | t, std::memory_order_relaxed);
    return t;
}

namespace {

// Full and half width exclude each other, while the later flags add up: ｶ (U+FF76) is half-width,
// katakana and alphabetic, 0x8050. The prolonged sound mark U+30FC counts as both katakana and
// hiragana.
WORD CharType3Of(char32_t u)
{
    WORD t = 0;
    // Width by East Asian width: wide and full-width forms are full, narrow
    // and half-width forms half; the ambiguous rest (Greek, Cyrillic, box
    // drawing, ...) is neither, so it counts two bytes as in Shift-JIS.
    if (InRanges(u, {{0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
                     {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
                     {0xFE30, 0xFE4F}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
                     {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}}))
        t |= C3_FULLWIDTH;
    else if (InRanges(u, {{0x0000, 0x007F}, {0x00A2, 0x00A3}, {0x00A5, 0x00A6}, {0x00AC, 0x00AC},
                          {0x00AF, 0x00AF}, {0x20A9, 0x20A9}, {0x27E6, 0x27ED}, {0x2985, 0x2986},
                          {0xFF61, 0xFFDC}, {0xFFE8, 0xFFEE}}))
        t |= C3_HALFWIDTH;
    if (InRanges(u, {{0x30A1, 0x30FA}, {0x30FC, 0x30FF}, {0x31F0, 0x31FF}, {0xFF66, 0xFF9F}}))
        t |= C3_KATAKANA;
    if (InRanges(u, {{0x3041, 0x309F}, {0x30FC, 0x30FC}, {0xFF70, 0xFF70}, {0xFF9E, 0xFF9F}}))
        t |= C3_HIRAGANA;
    if (InRanges(u, {{0x3005, 0x3005}, {0x3007, 0x3007}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
                     {0xF900, 0xFAFF}, {0x20000, 0x3FFFD}}))
        t |= C3_IDEOGRAPH;
    if (QChar::isPunct(u) || QChar::isSymbol(u))
        t |= C3_SYMBOL;
    if (QChar::category(u) == QChar::Mark_NonSpacing)
        t |= C3_NONSPACING;
    if (QChar::isLetter(u))
        t |= C3_ALPHA;
    return t;
}

}  // namespace

BOOL GetStringTypeW(DWORD infoType, const wchar_t* src, int srcLength, WORD* charTypes)
{
    if (src == nullptr || charTypes == nullptr || srcLength == 0 || srcLength < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // CT_CTYPE2 is defined in the header but refused here.
    if (infoType != CT_CTYPE1 && infoType != CT_CTYPE3) {
        SetLastError(ERROR_INVALID_FLAGS);
        return FALSE;
    }
    // The caller's array needs one entry per character, without one for the terminator. An empty
    // terminated string succeeds and writes nothing.
    const size_t length = srcLength == -1 ? std::wcslen(src) : static_cast<size_t>(srcLength);
    for (size_t i = 0; i < length; ++i)
        charTypes[i] = infoType == CT_CTYPE1 ? CharType1(src[i]) : CharType3(src[i]);
    return TRUE;
}

BOOL GetStringTypeEx(LCID locale, DWORD infoType, const wchar_t* src, int srcLength, WORD* charTypes)
{
    (void)locale;
    return GetStringTypeW(infoType, src, srcLength, charTypes);
}

// Only the low byte is tested, so a sign-extended char gives the right answer.
int _ismbblead(unsigned int c)
{
    c &= 0xFF;
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Scans from the start because a byte alone does not tell whether it leads or trails: 0x83 can be
// either. For 41 83 4A with room 2 the pair would end at 3, so the result is 1.
std::size_t KvWholeCharBytes(std::string_view bytes, std::size_t room)
{
    const std::size_t end = std::min(bytes.size(), room);
    std::size_t i = 0;
    while (i < end) {
        const std::size_t step = _ismbblead(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + step > end)
            break;
        i += step;
    }
    return i;
}

// Trail bytes overlap ASCII from 0x40 up, so this test means something only after a known lead
// byte.
int _ismbbtrail(unsigned int c)
{
    c &= 0xFF;
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Wider than _ismbblead: 0x80, 0xA0 and 0xFD to 0xFF also count as starting a pair here.
bool SjisStartsDoubleByte(BYTE b) { return !(b < 0x80 || (b >= 0xA1 && b <= 0xDF)); }

unsigned int _mbbtombc(unsigned int c)
{
    // The bound check comes first, since it protects the table index.
    if (c < 256 && kSjisHalfToFull[c] != 0)
        return kSjisHalfToFull[c];
    return c;
}

unsigned int _mbctombb(unsigned int c)
{
    // Codes above 0xFFFF must leave here, or the cast to WORD would cut them down to a different
    // character.
    if (c < 0x8140 || c > 0xFFFF)
        return c;
    BYTE half[2];
    // Only a one-byte result is used, so ガ (0x834B), which needs a base and a mark, comes back
    // unchanged.
    return SjisFullToHalf(static_cast<WORD>(c), half) == 1 ? half[0] : c;
}
