/*
 * Adds text operations to CString that measure in bytes of Japanese double-byte text, plus
 * conversions between wide text and CP932. The cutting and width methods rest on IsFull and
 * ByteWidth: control and half-width characters count 1, others 2. Replacing and line-break
 * conversion share ReplaceAll, and row breaking shares BreakByWidth. The buffer versions of the
 * real conversions call the string versions and then cut to the capacity, while the mcopy
 * overloads move text into and out of fixed-size byte fields. Most lookups report failure through
 * the return value, not an exception.
 */
#include "uitools/StringEx.h"

#include "platform/core/AsciiCase.h"
#include "platform/core/CharWidth.h"
#include "platform/core/CodePage.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

bool IsControl(wchar_t c) { return static_cast<unsigned>(c) < 32; }
bool IsHalf(wchar_t c) { return (CharType3(c) & C3_HALFWIDTH) != 0; }
// What is neither a control character nor flagged as half-width counts as full, so an unclassified
// character takes 2.
bool IsFull(wchar_t c) { return !IsControl(c) && !IsHalf(c); }
int ByteWidth(wchar_t c) { return IsFull(c) ? 2 : 1; }

// The 28 text marks, in the order they are tried.
const wchar_t* const kTextMarks[] = {
    L"!MN ", L"!NJ ", L"!NE ", L"!SC ", L"!RA ", L"!MJ ", L"!ME ", L"!NM ", L"!SP ", L"!PR ",
    L"!SJ ", L"!SE ", L"!RJ ", L"!RE ", L"!PN ", L"!UT ", L"!TS ", L"!TP ", L"!ST ", L"!PT ",
    L"!R1 ", L"!R2 ", L"!R3 ", L"!R4 ", L"!R5 ", L"!R6 ", L"!R7 ", L"!R8 ",
};

wchar_t UpperAscii(wchar_t c) { return KvAsciiUpper(c); }

// Replaces every non-overlapping occurrence, left to right.
int ReplaceAll(std::wstring& s, const wchar_t* oldText, const wchar_t* newText, bool noCase)
{
    // An empty search text would match at every position without advancing.
    if (oldText == nullptr || *oldText == 0)
        return 0;
    const std::wstring from(oldText);
    const std::wstring to(newText ? newText : L"");
    std::wstring out;
    int count = 0;
    size_t i = 0;
    while (i < s.size()) {
        // The length test comes first, so that s[i + k] stays inside the text.
        bool match = i + from.size() <= s.size();
        for (size_t k = 0; match && k < from.size(); ++k)
            match = noCase ? UpperAscii(s[i + k]) == UpperAscii(from[k]) : s[i + k] == from[k];
        if (match) {
            // The replacement goes to a separate output and is not searched again: "aaa" with "aa"
            // replaced by "a" gives "aa" and a count of 1.
            out += to;
            i += from.size();
            ++count;
        } else {
            out += s[i++];
        }
    }
    if (count)
        s.swap(out);
    return count;
}

// The whole text in CP932 with every character exact, or false.
bool ToCp932(const wchar_t* src, std::string& out)
{
    bool usedDefault = false;
    out = WideToCp932(src, &usedDefault);
    // One character without an exact equivalent discards the whole result, so a caller does not
    // receive a partly substituted text.
    if (usedDefault)
        out.clear();
    return !usedDefault;
}

bool FromCp932(std::string_view bytes, std::wstring& out)
{
    out.clear();
    // MultiByteToWideChar reports 0 for an empty input, which would look like a failure below.
    if (bytes.empty())
        return true;
    // The first call measures and the second converts. MB_ERR_INVALID_CHARS makes malformed bytes
    // fail instead of being replaced.
    const int size = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                         nullptr, 0);
    if (size <= 0)
        return false;
    out.resize(static_cast<size_t>(size));
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                            size) != size) {
        out.clear();
        return false;
    }
    return true;
}

// The conversions run under the "Japanese" C locale, as the programs set it.
void UseJapaneseLocale() { _wsetlocale(LC_ALL, L"Japanese"); }

}  // namespace

CStringEx::CStringEx(int value)
{
    Format(L"%d", value);
}

CStringEx& CStringEx::operator=(const CString& s)
{
    CString::operator=(s);
    return *this;
}

CStringEx& CStringEx::operator=(const wchar_t* s)
{
    // Null is taken as an empty text.
    CString::operator=(s ? s : L"");
    return *this;
}

CStringEx& CStringEx::operator=(const char* s)
{
    if (s == nullptr)
        Empty();
    else
        CString::operator=(s);
    return *this;
}

// ---- Classification and counting -------------------------------------------

int CStringEx::ExistAscii() const
{
    // Reports 1 for any control or half-width character, which includes half-width katakana, not
    // just ASCII.
    for (wchar_t c : str())
        if (!IsFull(c))
            return 1;
    return 0;
}

int CStringEx::ExistNotAnk() const
{
    for (wchar_t c : str())
        if (IsFull(c))
            return 1;
    return 0;
}

int CStringEx::IsOnlyNumber() const
{
    // Digits and points in any arrangement pass: "1.2.3" and an empty text give 1, "-1" gives 0.
    for (wchar_t c : str())
        if (c != L'.' && (c < L'0' || c > L'9'))
            return 0;
    return 1;
}

int CStringEx::CalcIntegral() const
{
    int count = 0;
    for (wchar_t c : str()) {
        // Stops at the first point and ignores what follows: "123.45" gives 3 and "12.x" gives 2,
        // but "12x" gives -1. An empty text gives 0.
        if (c == L'.')
            break;
        if (c < L'0' || c > L'9')
            return -1;
        ++count;
    }
    return count;
}

// Either output pointer may be null. The result is the number of characters, the sum of both
// counts, not the byte width.
int CStringEx::GetRealLength(int* half, int* full) const
{
    int h = 0;
    int f = 0;
    for (wchar_t c : str())
        (IsFull(c) ? f : h)++;
    if (half)
        *half = h;
    if (full)
        *full = f;
    return GetLength();
}

int CStringEx::MBGetLength() const
{
    int width = 0;
    for (wchar_t c : str())
        width += ByteWidth(c);
    return width;
}

// Gives 0 when pos is the byte width up to the end of some character. For a half, a full and a
// half character the ends are 1, 3 and 4, so 2 gives 1, as does a position past the end.
int CStringEx::MBIsWideChar2ndByte(int pos) const
{
    int width = 0;
    for (wchar_t c : str()) {
        width += ByteWidth(c);
        if (width == pos)
            return 0;
        if (width > pos)
            break;
    }
    return 1;
}

int CStringEx::IsWideChar2ndByte(int pos) const
{
    // A wide string has no second bytes, so no valid position is reported as one.
    return pos < 0 ? 1 : 0;
}

int CStringEx::GetRowCount() const
{
    // Counts line feeds plus one: an empty text has one row, and a trailing line feed adds an
    // empty last row.
    int rows = 1;
    for (wchar_t c : str())
        if (c == L'\n')
            ++rows;
    return rows;
}

int CStringEx::GetStrCount(const wchar_t* sub) const
{
    if (sub == nullptr || *sub == 0)
        return 0;
    const size_t n = std::wcslen(sub);
    int count = 0;
    // The search resumes behind each hit, so "aaaa" contains "aa" twice, not three times.
    for (size_t i = str().find(sub); i != std::wstring::npos; i = str().find(sub, i + n))
        ++count;
    return count;
}

// Steps through the text: start with pos at 0 and repeat until the result is 0. Each call returns
// the byte width of the character in out and advances pos; at the end pos is left unchanged.
int CStringEx::GetPosString(CString& out, int& pos) const
{
    out.Empty();
    if (pos < 0 || pos >= GetLength())
        return 0;
    const wchar_t c = str()[static_cast<size_t>(pos)];
    out = CString(c);
    ++pos;
    return IsFull(c) ? 2 : 1;
}

// ---- Cutting by byte width -------------------------------------------------

CStringEx CStringEx::MBLeft(int n) const
{
    int width = 0;
    int i = 0;
    while (i < GetLength()) {
        width += ByteWidth(str()[static_cast<size_t>(i)]);
        ++i;
        // Tested after the character is added, so one straddling the limit is kept whole: two full
        // characters with n = 3 return both, 4 bytes. A non-empty text yields at least one
        // character.
        if (width >= n)
            break;
    }
    return CStringEx(Left(i));
}

CStringEx CStringEx::MBMid(int n) const
{
    int width = 0;
    for (int i = 0; i < GetLength(); ++i) {
        // Starts at the first character beginning at or after n. With two full characters and n =
        // 1 the result is the second; for n >= 1 this is the rest that MBLeft(n) leaves.
        if (width >= n)
            return CStringEx(Mid(i));
        width += ByteWidth(str()[static_cast<size_t>(i)]);
    }
    return CStringEx();
}

CStringEx CStringEx::MBMid(int n, int count) const
{
    return MBMid(n).MBLeft(count);
}

void CStringEx::MBInsertLfCode(int n)
{
    int width = 0;
    for (int i = 0; i < GetLength(); ++i) {
        width += ByteWidth(str()[static_cast<size_t>(i)]);
        // Breaks once, behind the character that reaches n; a text narrower than n stays
        // unchanged.
        if (width >= n) {
            Insert(i + 1, L"\r\n");
            return;
        }
    }
}

// ---- Line breaks and marks -------------------------------------------------

void CStringEx::InsertLfCode(int pos)
{
    if (pos < 0)
        pos = 0;
    if (pos > GetLength())
        pos = GetLength();
    Insert(pos, L"\r\n");
}

void CStringEx::RemoveLfCode()
{
    // Removes complete CR LF pairs; a single CR or LF stays.
    ReplaceAll(str(), L"\r\n", L"", false);
}

void CStringEx::RemoveLfMark()
{
    Remove(L'^');
}

int CStringEx::ConvertLfCode(int toCode, const wchar_t* code)
{
    if (code == nullptr)
        code = L"\r\n";
    return toCode ? ReplaceAll(str(), L"^", code, false) : ReplaceAll(str(), code, L"^", false);
}

int CStringEx::RemoveTailCR()
{
    std::wstring& s = str();
    // Drops one final CR or one final CR LF pair; a lone line feed stays. The result is 0 in
    // either case.
    if (!s.empty() && s.back() == L'\r')
        s.pop_back();
    else if (s.size() >= 2 && s.compare(s.size() - 2, 2, L"\r\n") == 0)
        s.resize(s.size() - 2);
    return 0;
}

int CStringEx::GetParagraphText(int index, CStringEx& out) const
{
    out.Empty();
    if (IsEmpty() || index < 0)
        return 0;
    int start = 0;
    // count is the index of the paragraph that begins at start.
    for (int count = 0;; ++count) {
        const int lf = Find(L'\n', start);
        if (lf < 0) {
            // The text behind the last line feed is a paragraph when it is not empty: "a" followed
            // by CR LF has index 0 but no index 1.
            if (count != index || start >= GetLength())
                return 0;
            out = Mid(start);
            return 1;
        }
        if (count == index) {
            // The character before the line feed (the CR of a pair) is not
            // part of the paragraph.
            out = lf > start ? Mid(start, lf - start - 1) : CString();
            return 1;
        }
        start = lf + 1;
    }
}

int CStringEx::GetNextParagraphText(int index, CStringEx& out) const
{
    return GetParagraphText(index + 1, out);
}

// ---- Widths ---------------------------------------------------------------

double CStringEx::GetTextWidth(double size, double ratio, double pitch) const
{
    const double w = size * ratio;
    double total = 0.0;
    for (int i = 0; i < GetLength(); ++i) {
        // A half-width character takes half of w, and every character but the first adds a gap of
        // w * pitch. With size 10, ratio 1 and pitch 0.1, a full and a half character give 10 + 5
        // + 1 = 16.
        total += IsFull(str()[static_cast<size_t>(i)]) ? w : w / 2;
        if (i > 0)
            total += w * pitch;
    }
    return total;
}

double CStringEx::GetTextHeight(double size, double pitch) const
{
    if (IsEmpty())
        return 0.0;
    // Height of the characters stacked one below the other: three of size 10 with pitch 0.1 give
    // 10 + 2 * 11 = 32.
    return size + (GetLength() - 1) * (size + size * pitch);
}

namespace {

// Walks the text as the line breaking does; breaks receive the positions
// before which a new row starts. -1 when one character is too wide.
int BreakByWidth(const std::wstring& s, double size, double ratio, double pitch, double limit, std::wstring* broken)
{
    const double w = size * ratio;
    bool anyFull = false;
    for (wchar_t c : s)
        anyFull = anyFull || IsFull(c);
    // Refused before anything is written. The widest kind of character present decides: w if there
    // is a full one, otherwise w / 2.
    if ((anyFull && w > limit) || (!anyFull && w / 2 > limit))
        return -1;
    int rows = 1;
    double running = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        // The gap stays with the first character of a new row.
        const double advance = (IsFull(s[i]) ? w : w / 2) + (i > 0 ? w * pitch : 0.0);
        // Three full characters of width 10 without gaps and a limit of 25 reach 10, 20 and then
        // 30, so the third opens row 2 with a running width of 10.
        if (running + advance > limit) {
            ++rows;
            if (broken)
                *broken += L"\r\n";
            running = advance;
        } else {
            running += advance;
        }
        if (broken)
            *broken += s[i];
    }
    return rows;
}

}  // namespace

int CStringEx::CalcNeedRows(double size, double ratio, double pitch, double, double limit) const
{
    const int rows = BreakByWidth(str(), size, ratio, pitch, limit, nullptr);
    // 0 means that a character does not fit; an empty text needs one row.
    return rows < 0 ? 0 : rows;
}

int CStringEx::SetLfMarkByWidth(double size, double ratio, double pitch, double, double limit)
{
    std::wstring broken;
    const int rows = BreakByWidth(str(), size, ratio, pitch, limit, &broken);
    // On failure the text keeps its former content, since the broken copy is swapped in after this
    // test.
    if (rows < 0)
        return 0;
    str().swap(broken);
    return rows;
}

// ---- Search, replace and cut -----------------------------------------------

int CStringEx::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    return ReplaceAll(str(), oldText, newText, false);
}

int CStringEx::Replace(wchar_t oldCh, wchar_t newCh)
{
    int count = 0;
    for (wchar_t& c : str()) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CStringEx::ReplaceNoCase(const wchar_t* oldText, const wchar_t* newText)
{
    return ReplaceAll(str(), oldText, newText, true);
}

int CStringEx::CutOff(const wchar_t* sub)
{
    if (IsEmpty() || sub == nullptr || *sub == 0)
        return 0;
    const int at = Find(sub);
    if (at < 0)
        return 0;
    // Removes the first occurrence and leaves later ones.
    Delete(at, static_cast<int>(std::wcslen(sub)));
    return 1;
}

int CStringEx::RemoveFirstFindCharactor(const wchar_t* sub)
{
    if (sub == nullptr)
        return 0;
    // An empty sub is found at 0: nothing is erased, yet the result is 1. CutOff returns 0 for it.
    const size_t at = str().find(sub);
    if (at == std::wstring::npos)
        return 0;
    str().erase(at, std::wcslen(sub));
    return 1;
}

int CStringEx::ContainCutFrontBack(const wchar_t* sub, CString& front, CString& back) const
{
    front.Empty();
    back.Empty();
    if (sub == nullptr)
        return 0;
    const size_t at = str().find(sub);
    if (at == std::wstring::npos)
        return 0;
    // Splits at the first occurrence, which goes into neither part: "key=value" with "=" gives
    // "key" and "value". Without a match both outputs stay empty.
    front = Left(static_cast<int>(at));
    back = Mid(static_cast<int>(at + std::wcslen(sub)));
    return 1;
}

void CStringEx::RemoveCtrlCharactor()
{
    std::wstring& s = str();
    // Tabs, carriage returns and line feeds are below 32 and go as well.
    std::erase_if(s, IsControl);
}

int CStringEx::RemoveDoubleQuotation()
{
    if (IsEmpty())
        return 0;
    std::wstring& s = str();
    int removed = 0;
    // Each end is stripped on its own, so a text with one quote still returns 1. A text that is a
    // single quote is empty after this step, hence the second emptiness test.
    if (!s.empty() && s.back() == L'"') {
        s.pop_back();
        removed = 1;
    }
    if (!s.empty() && s.front() == L'"') {
        s.erase(0, 1);
        removed = 1;
    }
    return removed;
}

int CStringEx::EncloseDoubleQuotation() const
{
    const std::wstring& s = str();
    // The length test keeps a single quote from counting as both ends.
    return s.size() >= 2 && s.front() == L'"' && s.back() == L'"' ? 1 : 0;
}

int CStringEx::SplitSeparatedTabString(CStringList& list) const
{
    return SplitSeparatedTabString(GetString(), list);
}

int CStringEx::SplitSeparatedTabString(const wchar_t* text, CStringList& list)
{
    if (text != nullptr) {
        const wchar_t* start = text;
        for (const wchar_t* p = text;; ++p) {
            if (*p == L'\t') {
                // A tab closes a field even if it is empty, so two tabs in a row add an empty
                // entry.
                list.AddTail(CString(start, static_cast<int>(p - start)));
                start = p + 1;
            } else if (*p == 0) {
                // The last field is added when it has characters: "a", tab, "b" gives two entries,
                // "a", tab gives one.
                if (p > start)
                    list.AddTail(CString(start, static_cast<int>(p - start)));
                break;
            }
        }
    }
    // The list is appended to, not cleared, so the result includes entries it held before.
    return static_cast<int>(list.GetCount());
}

// Splits around the first run of digits: "ab012cd" gives the prefix "ab", 12 and the suffix "cd".
// Without digits the prefix is the whole text and the result -1.
int CStringEx::GetStringInnerNumber(CString& prefix, CString& suffix) const
{
    const std::wstring& s = str();
    const size_t first = s.find_first_of(L"0123456789");
    if (first == std::wstring::npos) {
        prefix = *this;
        suffix.Empty();
        return -1;
    }
    size_t end = first;
    long long value = 0;
    // Once the value exceeds INT_MAX it stops growing, so long digit runs cannot overflow it,
    // while end still passes the remaining digits. The result is capped at INT_MAX.
    for (; end < s.size() && s[end] >= L'0' && s[end] <= L'9'; ++end)
        value = value > INT_MAX ? value : value * 10 + (s[end] - L'0');
    prefix = Left(static_cast<int>(first));
    suffix = Mid(static_cast<int>(end));
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int CStringEx::CompareDN(const wchar_t* other) const
{
    const wchar_t* o = other ? other : L"";
    // Numbers are compared by value when both texts start with the same non-digit and have equal
    // prefixes: "A2" sorts before "A10", which a plain comparison reverses. Equal numbers leave
    // the decision to the suffixes, so "A02" equals "A2". Texts starting with a digit are compared
    // plainly.
    if (!IsEmpty() && *o != 0 && str()[0] == o[0] && !(o[0] >= L'0' && o[0] <= L'9')) {
        CString prefixA, suffixA, prefixB, suffixB;
        const int a = GetStringInnerNumber(prefixA, suffixA);
        const int b = CStringEx(o).GetStringInnerNumber(prefixB, suffixB);
        if (prefixA == prefixB) {
            if (a != b)
                return a < b ? -1 : 1;
            return suffixA.Compare(suffixB);
        }
    }
    return Compare(o);
}

int CStringEx::TrimHead(CStringEx* mark)
{
    if (IsEmpty())
        return 0;
    // The character 1 is a mark of its own, one character long. When no mark is found, both the
    // text and the output are left untouched.
    if (str()[0] == 0x0001) {
        if (mark)
            *mark = CString(wchar_t{0x0001});
        Delete(0, 1);
        return 1;
    }
    // Every mark is '!', two letters and a space.
    if (GetLength() < 4 || str()[0] != L'!' || str()[3] != L' ')
        return 0;
    // Whole marks only: each entry is compared with the first four characters.
    for (const wchar_t* m : kTextMarks) {
        if (str().compare(0, 4, m) == 0) {
            if (mark)
                *mark = m;
            Delete(0, 4);
            return 1;
        }
    }
    return 0;
}

// ---- Width conversion -------------------------------------------------------

CStringEx CStringEx::ToHankaku() const
{
    return ToHankaku(GetString());
}

CStringEx CStringEx::ToHankaku(const wchar_t* text)
{
    // Null is converted as an empty text.
    return CStringEx(LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH, CString(text ? text : L"")));
}

CStringEx CStringEx::ToZenkaku() const
{
    return ToZenkaku(GetString());
}

CStringEx CStringEx::ToZenkaku(const wchar_t* text)
{
    return CStringEx(LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_FULLWIDTH, CString(text ? text : L"")));
}

// ---- Shift-JIS conversions ---------------------------------------------------

int CStringEx::m2w(const char* src, CString& dst)
{
    // Emptied first, so that a failure leaves no earlier text behind.
    dst.Empty();
    if (src == nullptr)
        return 0;
    UseJapaneseLocale();
    std::wstring wide;
    if (!FromCp932(src, wide))
        return 0;
    dst = CString(wide);
    return 1;
}

int CStringEx::m2w(const char* src, wchar_t* dst, int capacity)
{
    if (dst == nullptr || capacity <= 0)
        return 0;
    dst[0] = 0;
    CString wide;
    if (!m2w(src, wide))
        return 0;
    // One element is reserved for the terminator: a capacity of 5 takes at most 4 characters. A
    // shortened text still returns 1.
    const size_t n = std::min(static_cast<size_t>(wide.GetLength()), static_cast<size_t>(capacity - 1));
    std::wmemcpy(dst, wide.GetString(), n);
    dst[n] = 0;
    return 1;
}

int CStringEx::w2m(const wchar_t* src, CStringA& dst)
{
    dst.Empty();
    if (src == nullptr)
        return 0;
    UseJapaneseLocale();
    std::string bytes;
    // A single character that CP932 cannot represent fails the whole conversion and leaves dst
    // empty.
    if (!ToCp932(src, bytes))
        return 0;
    dst = CStringA(bytes);
    return 1;
}

int CStringEx::w2m(const wchar_t* src, char* dst, int capacity)
{
    if (dst == nullptr || capacity <= 0)
        return 0;
    dst[0] = 0;
    CStringA bytes;
    if (!w2m(src, bytes))
        return 0;
    // The cut falls between characters: with a capacity of 4, 3 bytes are usable and two
    // double-byte characters are reduced to one, 2 bytes.
    const size_t n = KvWholeCharBytes(bytes.str(), static_cast<size_t>(capacity - 1));
    std::memcpy(dst, bytes.GetString(), n);
    dst[n] = 0;
    return 1;
}

int CStringEx::m2w(const char* src, char* dst, int capacity)
{
    if (dst == nullptr || capacity <= 0)
        return 0;
    dst[0] = 0;
    // Source and target are both bytes, so nothing is converted; a null source counts as an empty
    // text and succeeds.
    if (src == nullptr)
        return 1;
    const size_t n = std::min(std::strlen(src), static_cast<size_t>(capacity - 1));
    std::memcpy(dst, src, n);
    dst[n] = 0;
    return 1;
}

int CStringEx::w2m(const char* src, char* dst, int capacity)
{
    return m2w(src, dst, capacity);
}

void CStringEx::mcopy(unsigned char* dst, const char* src, unsigned n)
{
    // Copies exactly n bytes and adds no terminator; both buffers must hold n bytes and may not
    // overlap.
    if (dst && src && n)
        std::memcpy(dst, src, n);
}

void CStringEx::mcopy(char* dst, const unsigned char* src, unsigned n)
{
    if (dst && src && n)
        std::memcpy(dst, src, n);
}

int CStringEx::mcopy(unsigned char* dst, const wchar_t* src, unsigned n)
{
    if (dst == nullptr || n == 0)
        return 0;
    // Pads the field with zeros and leaves it blank if the conversion fails. A text that fills all
    // n bytes has no terminator.
    std::memset(dst, 0, n);
    CStringA bytes;
    if (!w2m(src, bytes))
        return 0;
    // A field is cut at whole characters, never inside a double-byte one:
    // half a character left at the end corrupts the text read back.
    const size_t length = KvWholeCharBytes(bytes.str(), n);
    std::memcpy(dst, bytes.GetString(), length);
    return 1;
}

CString CStringEx::mcopy(const unsigned char* src, unsigned n)
{
    CString out;
    if (src == nullptr)
        return out;
    const auto* bytes = reinterpret_cast<const char*>(src);
    // A full field has no terminator, so the length is bounded by n.
    const std::string field(bytes, strnlen(bytes, n));
    // The whole field is tried first; the loop below runs when some bytes in it are malformed.
    if (m2w(field.c_str(), out) || field.empty())
        return out;
    // Character by character: the lead-byte rule of the program's texts,
    // and the middle dot for what has no character.
    out.Empty();
    for (size_t i = 0; i < field.size();) {
        const bool pair = SjisStartsDoubleByte(static_cast<BYTE>(field[i]));
        // A lead byte at the very end has no partner: it yields one replacement character and ends
        // the loop.
        if (pair && i + 1 >= field.size()) {
            out += kUnconvertibleChar;
            break;
        }
        const size_t step = pair ? 2 : 1;
        std::wstring one;
        if (FromCp932(std::string_view(field).substr(i, step), one) && !one.empty())
            out += CString(one);
        else
            out += kUnconvertibleChar;
        // A pair that fails is skipped as a whole, so two bad bytes leave one replacement
        // character.
        i += step;
    }
    return out;
}

wchar_t* CStringEx::mcopy(wchar_t* dst, const unsigned char* src, unsigned n)
{
    if (dst == nullptr)
        return nullptr;
    const CString text = mcopy(src, n);
    // At most one character per byte, so n + 1 always holds it.
    const size_t length = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(n));
    std::wmemcpy(dst, text.GetString(), length);
    dst[length] = 0;
    return dst;
}

// ---- Font metrics --------------------------------------------------------------

CSize CStringEx::GetTextExtent(CDC* dc) const
{
    CSize extent(0, 0);
    if (dc == nullptr)
        return extent;
    // The device context measures on its attribute device, as the class
    // library does.
    if (Find(L'\n') < 0) {
        // Without a line feed one measurement covers the text, empty or not.
        SIZE size{};
        dc->GetTextExtentPoint32(GetString(), GetLength(), &size);
        return CSize(size.cx, size.cy);
    }
    const int paragraphs = GetRowCount();
    for (int i = 0; i < paragraphs; ++i) {
        CStringEx text;
        GetParagraphText(i, text);
        // A blank row is measured as a space, so that it adds its height; this includes the empty
        // row after a trailing line feed.
        if (text.IsEmpty())
            text = L" ";
        SIZE size{};
        dc->GetTextExtentPoint32(text.GetString(), text.GetLength(), &size);
        // The result is the widest row by the sum of the row heights.
        if (size.cx > extent.cx)
            extent.cx = size.cx;
        extent.cy += size.cy;
    }
    return extent;
}

int CStringEx::IsProportionalFont(const wchar_t* face, BYTE charset)
{
    CDC dc;
    if (!dc.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr))
        return 0;
    CFont font;
    // A negative height asks for a character height of 14 units, and 700 is bold. If the face is
    // not installed GDI picks a substitute, and the answer then describes that font.
    if (!font.CreateFont(-14, 0, 0, 0, 700, 0, 0, 0, charset, 0, 0, 0, 0, face)) {
        dc.DeleteDC();
        return 0;
    }
    CFont* old = dc.SelectObject(&font);
    SIZE wide{};
    SIZE narrow{};
    dc.GetTextExtentPoint32(L"WW", 2, &wide);
    dc.GetTextExtentPoint32(L"ii", 2, &narrow);
    // The font must leave the device context before it is deleted.
    dc.SelectObject(old);
    font.DeleteObject();
    dc.DeleteDC();
    // In a fixed-pitch font "WW" and "ii" are equally wide. The failures above return 0 as well,
    // the same as for a fixed-pitch font.
    return wide.cx != narrow.cx ? 1 : 0;
}
