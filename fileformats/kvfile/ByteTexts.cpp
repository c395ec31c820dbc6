/*
 * Searches, trims, cuts and copies texts in which a double-byte character may take two units, one
 * byte in each. Functions that walk by character test for a lead byte and step over its trail
 * byte, because a trail byte can have the value of an ASCII letter or sign. Return values follow
 * no common rule: some functions give 0 for a match and -1 for none, others 1 and 0, and some
 * always 0, so check each one before testing its result.
 */
#include "fileformats/kvfile/ByteTexts.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Only the low byte counts. The range differs from LeadForCut, which leaves out 0x80 and goes on
// to 0xFC, so exchanging the two changes results.
bool Lead(wchar_t unit)
{
    const unsigned int b = static_cast<unsigned int>(unit) & 0xFF;
    return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

bool LeadForCut(unsigned int unit)
{
    const unsigned int b = unit & 0xFF;
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

int IsLeadByte(const wchar_t* text)
{
    return text != nullptr && *text != 0 && Lead(*text) ? 1 : 0;
}

int EndsInLeadByte(const wchar_t* text, int length)
{
    if (text == nullptr || length <= 0)
        return 0;
    // Walk from the start so that a trail byte is never taken for a lead.
    for (int i = 0; i < length && text[i] != 0;) {
        if (LeadForCut(static_cast<unsigned int>(text[i]))) {
            // The last unit within length is a lead without its trail. For 82 A0 82, length 3
            // gives -1 and length 2 gives 0.
            if (i == length - 1)
                return -1;
            if (text[i + 1] == 0)
                break;
            i += 2;
        } else {
            ++i;
        }
    }
    return 0;
}

int FindTextInList(const wchar_t* text, ...)
{
    if (text == nullptr)
        return -1;
    va_list args;
    va_start(args, text);
    int result = -1;
    // The caller must end the list with a null wide-text pointer, as nothing else stops the loop.
    for (const wchar_t* s = va_arg(args, const wchar_t*); s; s = va_arg(args, const wchar_t*)) {
        if (std::wcscmp(text, s) == 0) {
            result = 0;
            // Leaves the loop instead of returning, so that va_end runs on a match too.
            break;
        }
    }
    va_end(args);
    return result;
}

void UpperCaseAscii(CString& text)
{
    std::wstring& s = text.str();
    for (size_t i = 0; i < s.size(); ++i) {
        // Skips the trail byte as well: in 83 61 the 61 is half a character, not the letter "a".
        if (Lead(s[i]))
            ++i;
        else if (s[i] >= L'a' && s[i] <= L'z')
            s[i] = static_cast<wchar_t>(s[i] - 32);
    }
}

int IsHalfWidthBracket(wchar_t unit)
{
    switch (static_cast<unsigned int>(unit) & 0xFF) {
    case '(': case ')': case '-': case '<': case '=': case '>':
    case '[': case ']': case '{': case '}': case 0xB0:
        return 0;
    default:
        return -1;
    }
}

int IsFullWidthBracket(const wchar_t* text)
{
    if (text == nullptr || text[0] == 0 || text[1] == 0)
        return -1;
    // Joins the two low bytes with the first on top: 81 and 69 give 0x8169, which the range below
    // accepts.
    const unsigned int code = ((static_cast<unsigned int>(text[0]) & 0xFF) << 8) |
                              (static_cast<unsigned int>(text[1]) & 0xFF);
    switch (code) {
    case 0x8150: case 0x8151: case 0x815B: case 0x815C: case 0x8160:
    case 0x8179: case 0x817A: case 0x817C: case 0x8181: case 0x8183: case 0x8184:
        return 0;
    default:
        return code >= 0x8169 && code <= 0x8174 ? 0 : -1;
    }
}

int RemoveChar(CString& text, wchar_t unit)
{
    return text.Remove(unit) > 0 ? 1 : 0;
}

int RemoveFirstHyphen(CString& text)
{
    const int at = text.Find(L'-');
    if (at >= 0)
        text.Delete(at, 1);
    return 0;
}

// Null means that a hyphen was found: "AB-12" gives "AB" and null. Without one, "AB" is copied
// whole and the result is src + 3, one past the terminator, to be read only if the caller's buffer
// goes on there.
const wchar_t* CopyBeforeHyphen(const wchar_t* src, CString& dst)
{
    if (src == nullptr) {
        dst.Empty();
        return nullptr;
    }
    const wchar_t* hyphen = std::wcschr(src, L'-');
    if (hyphen) {
        dst = CString(src, static_cast<int>(hyphen - src));
        return nullptr;
    }
    const size_t length = std::wcslen(src);
    dst = CString(src, static_cast<int>(length));
    return src + length + 1;
}

CString& CopyBeforeSpace(const wchar_t* src, CString& dst)
{
    if (src == nullptr) {
        dst.Empty();
        return dst;
    }
    const wchar_t* space = std::wcschr(src, L' ');
    dst = space ? CString(src, static_cast<int>(space - src)) : CString(src);
    return dst;
}

int TrimRightBlanks(CString& text)
{
    std::wstring& s = text.str();
    // Removes control characters such as tabs and line ends too; a unit above 0xFF is judged by
    // its low byte.
    while (!s.empty() && (static_cast<unsigned int>(s.back()) & 0xFF) <= 32)
        s.pop_back();
    return 0;
}

int TrimLeftBlanks(CString& text)
{
    const std::wstring& s = text.str();
    size_t i = 0;
    while (i < s.size()) {
        // The pair 81 40 is the full-width space of code page 932.
        if (s[i] == L' ')
            ++i;
        else if (s[i] == 0x81 && i + 1 < s.size() && s[i + 1] == 0x40)
            i += 2;
        else
            break;
    }
    // A text of blanks only is left as it is and its length returned: three spaces stay and give
    // 3, while "  A" becomes "A" and gives 0.
    if (i == s.size())
        return static_cast<int>(s.size());
    text.Delete(0, static_cast<int>(i));
    return 0;
}

CString* DropControlChars(CString& dst, const wchar_t* src)
{
    // dst is emptied before src is read, so src must not point into it. The result is &dst when
    // there was nothing to copy and null after a copy.
    dst.Empty();
    if (src == nullptr || *src == 0)
        return &dst;
    for (const wchar_t* p = src; *p; ++p)
        if (static_cast<unsigned int>(*p) >= 32)
            dst += *p;
    return nullptr;
}

void AppendTexts(CString& text, ...)
{
    va_list args;
    va_start(args, text);
    for (const wchar_t* s = va_arg(args, const wchar_t*); s; s = va_arg(args, const wchar_t*))
        text += s;
    va_end(args);
}

void CopyToAll(const wchar_t* text, ...)
{
    va_list args;
    va_start(args, text);
    for (CString* s = va_arg(args, CString*); s; s = va_arg(args, CString*))
        *s = text ? text : L"";
    va_end(args);
}

int CopyCharsSafe(CStringA& dst, const char* src, int count)
{
    dst.Empty();
    if (src == nullptr || count <= 0)
        return 0;
    int i = 0;
    while (src[i] != 0) {
        // A lead right before the terminator counts as a single byte, so the walk can't jump over
        // the end.
        const bool pair = Lead(static_cast<unsigned char>(src[i])) && src[i + 1] != 0;
        const int step = pair ? 2 : 1;
        // Stops before a pair that would not fit: 41 82 A0 with count 2 copies one byte and
        // returns 1.
        if (i + step > count)
            break;
        i += step;
    }
    dst = CStringA(src, i);
    return i;
}

int ReplaceFirstText(CString& text, const wchar_t* oldText, const wchar_t* newText)
{
    if (oldText == nullptr || *oldText == 0)
        return 0;
    const std::wstring from(oldText);
    std::wstring& s = text.str();
    // Steps by character, so a match can't begin on a trail byte: in 83 5C 5C a search for 5C
    // finds the third unit. A lead at the very end moves i past the size, which also ends the
    // loop.
    for (size_t i = 0; i < s.size(); i += Lead(s[i]) ? 2 : 1) {
        if (s.compare(i, from.size(), from) == 0) {
            s.replace(i, from.size(), newText ? newText : L"");
            break;
        }
    }
    return 0;
}

// An empty text returns &text like a successful cut; null means that part was null or not found.
CString* CutAtText(CString& text, const wchar_t* part)
{
    if (text.IsEmpty())
        return &text;
    if (part == nullptr)
        return nullptr;
    const int at = text.Find(part);
    if (at < 0)
        return nullptr;
    text.Truncate(at);
    return &text;
}

void SwapBlocks(void* a, void* b, void* temporary, std::size_t length)
{
    // Equal pointers need no exchange, and memcpy forbids overlap. The caller must provide length
    // bytes at temporary and keep the three blocks apart.
    if (a == nullptr || b == nullptr || temporary == nullptr || a == b)
        return;
    std::memcpy(temporary, a, length);
    std::memcpy(a, b, length);
    std::memcpy(b, temporary, length);
}
