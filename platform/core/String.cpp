/*
 * Implements two string classes, each over a standard string in m_str: CString holds wide
 * characters and CStringA holds CP932 bytes. Text crosses between them by conversion on
 * construction, assignment and appending, so a CStringA length or index counts bytes, not
 * characters. A null pointer counts as no text. Cutting and inserting clamp positions that are out
 * of range, and searches answer -1, while GetAt, SetAt, Truncate and Tokenize throw for a bad
 * position. Code that writes through GetBuffer has to call ReleaseBuffer afterwards, because the
 * length stays at the enlarged size until then.
 */
#include "platform/core/String.h"

#include "platform/core/AsciiCase.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// Ordinal comparison by code point, folding ASCII letters to lower case as
// the C library's _wcsicmp does (so '_' sorts before letters).
int CompareOrdinal(std::wstring_view a, std::wstring_view b, bool foldCase)
{
    // Only the common part is compared here; when it is equal the shorter text sorts first, so
    // "ab" against "abc" gives -1.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        wchar_t ca = a[i], cb = b[i];
        if (foldCase) {
            ca = KvAsciiLower(ca);
            cb = KvAsciiLower(cb);
        }
        // The unsigned casts keep high values above the ASCII range even where wchar_t is a signed
        // type.
        if (ca != cb)
            return static_cast<std::uint32_t>(ca) < static_cast<std::uint32_t>(cb) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Turns a null pointer into an empty view. The view borrows s and ends at its first NUL, so it
// must not outlive the caller's text or a change to it.
std::wstring_view View(const wchar_t* s)
{
    return s != nullptr ? std::wstring_view(s) : std::wstring_view();
}

// White space as the Windows run-time's iswspace sees it: the ASCII controls
// and the Unicode spaces, among them the ideographic space U+3000.
bool IsWideSpace(wchar_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// The first byte of a two-byte CP932 character.
bool IsLeadByte(char c)
{
    // Where plain char is signed, 0x81 would read as -127 and fail both range tests, hence the
    // cast.
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace

// ---- CString -------------------------------------------------------------

CString::CString(const wchar_t* s) : m_str(View(s))
{
}

// Takes exactly length characters, NULs included, so s must have that many to read. A negative
// length gives an empty string; it does not mean "measure the text".
CString::CString(const wchar_t* s, int length)
{
    if (s != nullptr && length > 0)
        m_str.assign(s, static_cast<size_t>(length));
}

CString::CString(wchar_t ch, int repeat)
{
    if (repeat > 0)
        m_str.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(const char* s)
{
    if (s != nullptr)
        m_str = Cp932ToWide(s);
}

CString::CString(const char* s, int length)
{
    // The length counts CP932 bytes, so a cut between the two bytes of a character hands the
    // conversion a broken one.
    if (s != nullptr && length > 0)
        m_str = Cp932ToWide(std::string_view(s, static_cast<size_t>(length)));
}

CString::CString(const CStringA& s) : m_str(Cp932ToWide(s.str()))
{
}

CString& CString::operator=(const wchar_t* s)
{
    // s may point into this string.
    m_str = std::wstring(View(s));
    return *this;
}

CString& CString::operator=(wchar_t ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator=(const char* s)
{
    m_str = s != nullptr ? Cp932ToWide(s) : std::wstring();
    return *this;
}

CString& CString::operator=(const CStringA& s)
{
    m_str = Cp932ToWide(s.str());
    return *this;
}

wchar_t CString::GetAt(int i) const
{
    // The terminator may be read, as the class library allows.
    if (i < 0 || i > GetLength())
        AfxThrowInvalidArgException();
    return m_str.c_str()[i];
}

// Only existing characters can be replaced. An index equal to the length throws here, though GetAt
// accepts it, because the terminator must stay zero.
void CString::SetAt(int i, wchar_t ch)
{
    if (i < 0 || i >= GetLength())
        AfxThrowInvalidArgException();
    m_str[static_cast<size_t>(i)] = ch;
}

CString& CString::operator+=(const wchar_t* s)
{
    // The temporary copy lets s point into this string: growing m_str may move the buffer that s
    // refers to.
    m_str += std::wstring(View(s));
    return *this;
}

CString& CString::operator+=(const char* s)
{
    if (s != nullptr)
        m_str += Cp932ToWide(s);
    return *this;
}

void CString::Append(const wchar_t* s, int length)
{
    if (s != nullptr && length > 0)
        m_str += std::wstring(s, static_cast<size_t>(length));
}

int CString::Compare(const wchar_t* s) const
{
    // The whole of m_str takes part, including any NUL inside it, while s ends at its first NUL.
    return CompareOrdinal(m_str, View(s), false);
}

int CString::CompareNoCase(const wchar_t* s) const
{
    return CompareOrdinal(m_str, View(s), true);
}

// Gives the same code point order as Compare and consults no locale, so sorted results do not
// depend on the user's settings.
int CString::Collate(const wchar_t* s) const
{
    return CompareOrdinal(m_str, View(s), false);
}

int CString::CollateNoCase(const wchar_t* s) const
{
    return CompareOrdinal(m_str, View(s), true);
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(std::wstring_view(m_str).substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    // The start is counted from the end: Right(2) of "abcde" starts at 5 - 2 = 3 and gives "de".
    return CString(std::wstring_view(m_str).substr(m_str.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const
{
    // The full length serves as a count that is large enough; the other overload cuts it to what
    // remains after first.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    const int length = GetLength();
    // A negative first moves to 0 without shortening count, so Mid(-2, 3) of "abcde" gives "abc".
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= length)
        return CString();
    // Comparing with length - first avoids the sum first + count, which could overflow for a very
    // large count.
    count = std::min(count, length - first);
    return CString(std::wstring_view(m_str).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const wchar_t* set) const
{
    // Finds where the leading run ends: "12ab" with the set "0123456789" stops at 2 and gives
    // "12". With an empty set the run ends at once and the result is empty.
    const size_t n = m_str.find_first_not_of(View(set));
    return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(const wchar_t* set) const
{
    const std::wstring_view chars = View(set);
    // An empty set stops nowhere, so the whole string comes back, the opposite of SpanIncluding.
    const size_t n = chars.empty() ? std::wstring::npos : m_str.find_first_of(chars);
    return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t at = m_str.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* sub, int start) const
{
    // Unlike the search for one character, start may equal the length here, so an empty sub is
    // found at the very end: in "abc" from 3 it gives 3.
    if (sub == nullptr || start < 0 || start > GetLength())
        return -1;
    const size_t at = m_str.find(sub, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    const size_t at = m_str.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const wchar_t* set) const
{
    // The result is the position in this string of the first character that occurs in set, not the
    // position within set.
    const std::wstring_view chars = View(set);
    if (chars.empty())
        return -1;
    const size_t at = m_str.find_first_of(chars);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(wchar_t oldCh, wchar_t newCh)
{
    int count = 0;
    // Replacing a character by itself reports 0, even when the character occurs.
    if (oldCh == newCh)
        return 0;
    for (wchar_t& c : m_str) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    // Copies first: either argument may point into this string.
    const std::wstring from(View(oldText));
    const std::wstring to(View(newText));
    // An empty search text would match at pos without moving it forward, and the loop below would
    // not end.
    if (from.empty())
        return 0;
    int count = 0;
    std::wstring result;
    size_t pos = 0;
    // Each search resumes after the matched text in the unchanged m_str, so inserted text is not
    // searched again and replacing "a" by "aa" ends. Matches do not overlap: "aaa" with "aa"
    // replaced by "b" becomes "ba", count 1.
    for (size_t at; (at = m_str.find(from, pos)) != std::wstring::npos; pos = at + from.size()) {
        result.append(m_str, pos, at - pos);
        result += to;
        ++count;
    }
    // Without a match m_str is left untouched. Otherwise the tail after the last match is still to
    // be copied before the swap.
    if (count > 0) {
        result.append(m_str, pos, std::wstring::npos);
        m_str.swap(result);
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    const size_t before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, wchar_t ch)
{
    // An index below 0 inserts at the front and one past the end appends; the new length is
    // returned.
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const wchar_t* s)
{
    index = std::clamp(index, 0, GetLength());
    // The copy allows s to point into this string, whose characters shift during the insertion.
    m_str.insert(static_cast<size_t>(index), std::wstring(View(s)));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    count = std::max(count, 0);
    if (index < GetLength()) {
        // Limits the count to what follows index: Delete(3, 10) on "abcde" removes two characters,
        // leaves "abc" and returns 3.
        count = std::min(count, GetLength() - index);
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    }
    return GetLength();
}

CString& CString::MakeUpper()
{
    for (wchar_t& c : m_str)
        c = KvAsciiUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (wchar_t& c : m_str)
        c = KvAsciiLower(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::Trim()
{
    // With the trailing end cut first, the erase at the front has fewer characters to shift.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(wchar_t ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const wchar_t* set)
{
    return TrimRight(set).TrimLeft(set);
}

CString& CString::TrimLeft()
{
    const auto it = std::find_if_not(m_str.begin(), m_str.end(), IsWideSpace);
    m_str.erase(m_str.begin(), it);
    return *this;
}

CString& CString::TrimLeft(wchar_t ch)
{
    const size_t n = m_str.find_first_not_of(ch);
    // If the string holds nothing but ch, n is npos and the erase takes everything.
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const wchar_t* set)
{
    // A null or empty set leaves the string as it is; it does not fall back to trimming white
    // space.
    const std::wstring_view chars = View(set);
    if (!chars.empty())
        m_str.erase(0, m_str.find_first_not_of(chars));
    return *this;
}

CString& CString::TrimRight()
{
    const auto it = std::find_if_not(m_str.rbegin(), m_str.rend(), IsWideSpace);
    // base() of a reverse iterator points just after the character it refers to. For "ab" and two
    // spaces the search stops at 'b' and the cut begins at 2; for blanks only it begins at 0.
    m_str.erase(it.base(), m_str.end());
    return *this;
}

CString& CString::TrimRight(wchar_t ch)
{
    const size_t n = m_str.find_last_not_of(ch);
    // n is the last character to keep, so the cut starts at n + 1, or at 0 when there is nothing
    // to keep.
    m_str.erase(n == std::wstring::npos ? 0 : n + 1);
    return *this;
}

CString& CString::TrimRight(const wchar_t* set)
{
    const std::wstring_view chars = View(set);
    if (!chars.empty()) {
        const size_t n = m_str.find_last_not_of(chars);
        m_str.erase(n == std::wstring::npos ? 0 : n + 1);
    }
    return *this;
}

// Returns the next token from start and moves start on; runs of delimiters are skipped, so they
// yield no empty tokens. For "a,,b" with "," the calls give "a" (start 2), "b" (start 5), then an
// empty string with start -1. A loop has to stop at -1, since passing that back in throws.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const
{
    if (start < 0)
        AfxThrowInvalidArgException();
    const int length = GetLength();
    const std::wstring_view delims = View(delimiters);
    if (start < length) {
        if (delims.empty()) {
            // No delimiters: the rest is one token. start moves to the end
            // so that a tokenizing loop ends (the class library leaves it).
            CString rest = Mid(start);
            start = length;
            return rest;
        }
        const size_t from = m_str.find_first_not_of(delims, static_cast<size_t>(start));
        if (from != std::wstring::npos) {
            size_t until = m_str.find_first_of(delims, from);
            if (until == std::wstring::npos)
                until = m_str.size();
            // Steps over the one delimiter that ended the token. After a last token that reaches
            // the end, start is length + 1, which the next call treats as finished.
            start = static_cast<int>(until) + 1;
            return Mid(static_cast<int>(from), static_cast<int>(until - from));
        }
    }
    start = -1;
    return CString();
}

// Gives a writable buffer for at least minLength characters. Growing pads with NULs and changes
// the length at once: "abc" after GetBuffer(10) reports 10 until ReleaseBuffer. The pointer is
// good only until the string is next changed.
wchar_t* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

wchar_t* CString::GetBufferSetLength(int length)
{
    // Sets the exact length, cutting or padding with NULs. A caller that fills all of it needs no
    // ReleaseBuffer.
    m_str.resize(static_cast<size_t>(std::max(length, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first NUL, so the caller must have terminated a text
    // shorter than the old one. The string's own terminator bounds the scan.
    if (newLength < 0)
        newLength = static_cast<int>(std::wcslen(m_str.c_str()));
    // The length can only shrink here; a larger value is held to the current length, so no
    // unwritten characters are added.
    m_str.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

void CString::Truncate(int length)
{
    // Shortens only: a length beyond the current one throws, where GetBufferSetLength would pad.
    if (length < 0 || length > GetLength())
        AfxThrowInvalidArgException();
    m_str.resize(static_cast<size_t>(length));
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const wchar_t* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const wchar_t* a, const CString& b)
{
    // A null a starts the result as an empty string, so the sum is then just b.
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, wchar_t b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(wchar_t a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

// ---- CStringA ------------------------------------------------------------

CStringA::CStringA(const char* s)
{
    if (s != nullptr)
        m_str = s;
}

CStringA::CStringA(const char* s, int length)
{
    // Counts bytes, so a length that ends after a lead byte keeps half a character.
    if (s != nullptr && length > 0)
        m_str.assign(s, static_cast<size_t>(length));
}

CStringA::CStringA(const wchar_t* s)
{
    if (s != nullptr)
        m_str = WideToCp932(s);
}

CStringA::CStringA(const CString& s) : m_str(WideToCp932(s.str()))
{
}

CStringA& CStringA::operator=(const char* s)
{
    // The temporary string is complete before m_str changes, so s may point into this string.
    m_str = s != nullptr ? std::string(s) : std::string();
    return *this;
}

char CStringA::GetAt(int i) const
{
    if (i < 0 || i > GetLength())
        AfxThrowInvalidArgException();
    // Yields one byte, which may be half of a two-byte character; at i equal to the length it is
    // the terminator.
    return m_str.c_str()[i];
}

CStringA& CStringA::operator+=(const char* s)
{
    if (s != nullptr)
        m_str += s;
    return *this;
}

int CStringA::Compare(const char* s) const
{
    // The standard comparison orders bytes as unsigned, so lead bytes sort after ASCII; its result
    // is reduced to -1, 0 or 1.
    const int r = m_str.compare(s != nullptr ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CStringA::CompareNoCase(const char* s) const
{
    // Only single-byte letters fold; a trail byte that happens to be a
    // letter belongs to a two-byte character and is compared as it is.
    const std::string_view b = s != nullptr ? std::string_view(s) : std::string_view();
    const size_t n = std::min(m_str.size(), b.size());
    bool trail = false;
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(m_str[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (!trail) {
            ca = static_cast<unsigned char>(KvAsciiLower(ca));
            cb = static_cast<unsigned char>(KvAsciiLower(cb));
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // A trail byte can itself lie in the lead range, so a lead byte counts only outside a
        // pair. For 83 41 against 83 61 the first byte sets trail, the second is not folded, and
        // the result is -1. Testing m_str alone is enough, as both sides are equal at this point.
        trail = !trail && IsLeadByte(m_str[i]);
    }
    if (m_str.size() == b.size())
        return 0;
    return m_str.size() < b.size() ? -1 : 1;
}

CStringA CStringA::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    // The cut is made by bytes and may split a two-byte character.
    return CStringA(m_str.substr(0, static_cast<size_t>(count)));
}

CStringA CStringA::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CStringA(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

CStringA CStringA::Mid(int first) const
{
    return Mid(first, GetLength());
}

CStringA CStringA::Mid(int first, int count) const
{
    const int length = GetLength();
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= length)
        return CStringA();
    count = std::min(count, length - first);
    return CStringA(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

// The byte searches step over two-byte CP932 characters, so a trail byte
// such as 0x5C (the second byte of many kanji) is never taken for '\'.
int CStringA::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    // The scan runs from 0 even when start is larger, because only from the beginning can a trail
    // byte be told from a lead byte. In the bytes 83 5C 5C a search for 5C gives 2, with start 0
    // or 1.
    for (size_t i = 0; i < m_str.size(); ++i) {
        if (i >= static_cast<size_t>(start) && m_str[i] == ch)
            return static_cast<int>(i);
        // A lead byte at the very end has no partner and is passed as a single byte.
        if (IsLeadByte(m_str[i]) && i + 1 < m_str.size())
            ++i;
    }
    return -1;
}

int CStringA::Find(const char* sub, int start) const
{
    if (sub == nullptr || start < 0 || start > GetLength())
        return -1;
    const std::string_view needle(sub);
    // Matches begin only at character boundaries; if start falls inside a pair, the next character
    // is the first candidate. Running up to i equal to the size lets an empty sub match at the
    // end.
    for (size_t i = 0; i <= m_str.size(); ++i) {
        if (i >= static_cast<size_t>(start) && m_str.compare(i, needle.size(), needle) == 0)
            return static_cast<int>(i);
        if (i < m_str.size() && IsLeadByte(m_str[i]) && i + 1 < m_str.size())
            ++i;
    }
    return -1;
}

CStringA& CStringA::Trim()
{
    // Trail bytes begin at 0x40, above all of these spaces, so trimming byte by byte cannot break
    // a pair. The two-byte ideographic space stays, unlike in CString::Trim.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto last = std::find_if_not(m_str.rbegin(), m_str.rend(), space);
    m_str.erase(last.base(), m_str.end());
    const auto first = std::find_if_not(m_str.begin(), m_str.end(), space);
    m_str.erase(m_str.begin(), first);
    return *this;
}

// Case changes leave two-byte characters alone: their trail bytes can be
// ASCII letters.
CStringA& CStringA::MakeUpper()
{
    for (size_t i = 0; i < m_str.size(); ++i) {
        // This step and the loop's own pass the pair together, so 83 61 keeps its 61. A lone lead
        // byte at the end just finishes the loop.
        if (IsLeadByte(m_str[i]))
            ++i;
        else if (m_str[i] >= 'a' && m_str[i] <= 'z')
            m_str[i] = static_cast<char>(m_str[i] - ('a' - 'A'));
    }
    return *this;
}

CStringA& CStringA::MakeLower()
{
    for (size_t i = 0; i < m_str.size(); ++i) {
        if (IsLeadByte(m_str[i]))
            ++i;
        else if (m_str[i] >= 'A' && m_str[i] <= 'Z')
            m_str[i] = static_cast<char>(m_str[i] + ('a' - 'A'));
    }
    return *this;
}

char* CStringA::GetBuffer(int minLength)
{
    // Same contract as the wide version, but minLength counts bytes, so a kanji needs two.
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

char* CStringA::GetBufferSetLength(int length)
{
    m_str.resize(static_cast<size_t>(std::max(length, 0)));
    return m_str.data();
}

void CStringA::ReleaseBuffer(int newLength)
{
    // Measures to the first zero byte, which is reliable in CP932 because no trail byte is zero.
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_str.c_str()));
    m_str.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

CStringA operator+(const CStringA& a, const CStringA& b)
{
    // Works on a copy, so both operands stay unchanged; the bytes are joined without conversion.
    CStringA r(a);
    r += b;
    return r;
}
