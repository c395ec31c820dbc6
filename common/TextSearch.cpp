/*
 * Collects text helpers: matching and replacing, wrapping, evaluating a formula into limited
 * space, byte classes of characters, and font and colour queries to the application shell.
 * Searches work on upper-cased copies when case is ignored, so the caller's text keeps its
 * spelling. Replacement goes through the same position search as a plain find. The functions keep
 * no state of their own between calls.
 */
#include "common/TextSearch.h"

#include "common/AppShell.h"
#include "common/DelimitedText.h"
#include "common/Formula.h"
#include "common/NumberText.h"
#include "platform/core/StringList.h"
#include "platform/core/files/File.h"
#include "uitools/StringEx.h"

#include <algorithm>

// The modes exclude each other in a fixed order: whole beats prefix, and prefix beats words. With
// none of them set the pattern may stand anywhere.
int MatchSearchText(const CString& pattern, const CString& text, BOOL caseSensitive, BOOL whole, BOOL prefix,
                    BOOL words)
{
    CString p = pattern;
    CString t = text;
    if (!caseSensitive) {
        p.MakeUpper();
        t.MakeUpper();
    }
    if (whole)
        return p == t ? 1 : 0;
    if (prefix)
        return t.GetLength() >= p.GetLength() && t.Left(p.GetLength()) == p ? 1 : 0;
    if (words) {
        CStringList parts;
        SplitAtBlanks(p, parts);
        if (parts.GetCount() < 2)
            return t.Find(p) >= 0 ? 1 : 0;
        // Every word has to occur, in any order and also inside longer words: "red box" matches
        // "boxes, red".
        for (POSITION pos = parts.GetHeadPosition(); pos;) {
            const CString& word = parts.GetNext(pos);
            if (!word.IsEmpty() && t.Find(word) < 0)
                return 0;
        }
        return 1;
    }
    return t.Find(p) >= 0 ? 1 : 0;
}

int FindTextPosition(const CString& text, const CString& pattern, BOOL caseSensitive, BOOL, BOOL whole)
{
    CString t = text;
    CString p = pattern;
    if (!caseSensitive) {
        t.MakeUpper();
        p.MakeUpper();
    }
    // A whole match can only begin at 0, so the answer is 0 or -1.
    if (whole)
        return t == p ? 0 : -1;
    return t.Find(p);
}

int ReplaceAllInBuffer(CString& buffer, const CString& pattern, const CString& replacement, BOOL caseSensitive,
                       BOOL whole)
{
    // An empty pattern would give the loop below nothing to consume.
    if (pattern.IsEmpty())
        return 0;
    int count = 0;
    int from = 0;
    for (;;) {
        const CString rest = buffer.Mid(from);
        const int at = FindTextPosition(rest, pattern, caseSensitive, FALSE, whole);
        if (at < 0)
            return count;
        const int length = whole ? rest.GetLength() : pattern.GetLength();
        buffer = buffer.Left(from + at) + replacement + rest.Mid(at + length);
        // The search goes on behind the inserted text, so replacing "a" by "aa" in "aba" ends with
        // "aabaa" and a count of 2.
        from += at + replacement.GetLength();
        ++count;
        if (whole)
            return count;
    }
}

void WrapTextToWidth(CString& text, BOOL wrap, int width, BOOL wordWrap)
{
    if (!wrap || width <= 1)
        return;
    CStringEx body(text);
    // Old line breaks are removed before measuring, so the text changes even when it then fits on
    // one line.
    body.RemoveLfCode();
    text = body;
    if (body.MBGetLength() <= width)
        return;
    CString out;
    // Text with double-width characters is measured and cut in bytes; other text is cut by
    // characters and can also be broken at blanks.
    if (body.ExistZenkaku()) {
        CStringEx rest = body;
        while (!rest.IsEmpty()) {
            if (rest.MBGetLength() < width) {
                out += rest;
                break;
            }
            const CStringEx line = rest.MBLeft(width);
            rest = rest.MBMid(width);
            out += line;
            if (!rest.IsEmpty())
                out += L"\r\n";
        }
    } else {
        CString rest = body;
        while (rest.GetLength() > width) {
            int cut = width;
            if (wordWrap) {
                const int blank = rest.Left(width).ReverseFind(L' ');
                // The blank stays at the end of its line: "ab cde fg" at width 5 gives "ab ", "cde
                // " and "fg". Without a blank the cut falls at the full width.
                if (blank >= 0)
                    cut = blank + 1;
            }
            out += rest.Left(cut) + L"\r\n";
            rest = rest.Mid(cut);
        }
        out += rest;
    }
    text = out;
}

CString EvaluateFormulaText(const CString& expression, int maxLength, BOOL* overflow)
{
    if (overflow)
        *overflow = FALSE;
    CFormula formula;
    const double value = formula.Calculate(expression);
    CString text;
    if (FormatDecimalMinDigits(value, text, 0) == 0)
        return CString(L"0");
    if (text.GetLength() <= maxLength)
        return text;
    const int point = text.Find(L'.');
    CString shorter;
    // The decimals get what is left after the integer part and the point: "12.34567" in 6 places
    // leaves 3. Without a point nothing can be shortened, and the full text goes back with
    // overflow set.
    if (point < 0 || FormatDecimalTrimmed(value, shorter, std::max(0, maxLength - point - 1)) == 0) {
        if (overflow)
            *overflow = TRUE;
        return text;
    }
    // The integer part alone can be too long, as with "12345.6" in 3 places.
    if (overflow && shorter.GetLength() > maxLength)
        *overflow = TRUE;
    return shorter;
}

namespace {
CString ActiveDocFont(int n, const CString& defaultFace, BYTE defaultCharSet, BYTE& charSet)
{
    // The default is set first, so charSet is valid even when the shell has no font to give.
    charSet = defaultCharSet;
    CString face;
    BYTE set = defaultCharSet;
    if (KvAppShell().GetActiveDrawingFont(n, face, set)) {
        charSet = set;
        return face;
    }
    return defaultFace;
}
}  // namespace

CString GetActiveDocFont2(const CString& f, BYTE d, BYTE& c) { return ActiveDocFont(2, f, d, c); }
CString GetActiveDocFont3(const CString& f, BYTE d, BYTE& c) { return ActiveDocFont(3, f, d, c); }
CString GetActiveDocFont4(const CString& f, BYTE d, BYTE& c) { return ActiveDocFont(4, f, d, c); }
CString GetActiveDocFont5(const CString& f, BYTE d, BYTE& c) { return ActiveDocFont(5, f, d, c); }

COLORREF GetInvertedBackColor()
{
    const COLORREF back = KvAppShell().GetBackgroundColor();
    const BYTE red = static_cast<BYTE>(255 - (back & 0xFF));
    // Only the red part, the lowest byte, is inverted while green and blue stay: white gives
    // 0xFFFF00. A result of black is replaced by red.
    COLORREF inverted = (back & 0xFFFF00) | red;
    if (inverted == 0)
        inverted = 255;
    return inverted;
}

// An empty text passes. Signs do not, and with allowPoint the number of points is not checked.
int IsNumericText(const CString& text, BOOL allowPoint)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (!(c >= L'0' && c <= L'9') && !(allowPoint && c == L'.'))
            return 0;
    }
    return 1;
}

int IsUncPath(const CString& path)
{
    return path.GetLength() >= 2 && path[0] == L'\\' && path[1] == L'\\' ? 1 : 0;
}

int FindLastBackslash(const CString& text)
{
    return text.ReverseFind(L'\\');
}

int IsBackslashAt(const CString& text, int index)
{
    return index >= 0 && index < text.GetLength() && text[index] == L'\\' ? 1 : 0;
}

int IsDbcsLeadFirstChar(const CString& text)
{
    char bytes[11] = {};
    if (CStringEx::w2m(text.Left(1), bytes, 11) <= 0)
        return 0;
    const unsigned char b = static_cast<unsigned char>(bytes[0]);
    // The first byte of the converted character is tested against the two ranges of lead bytes.
    return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFE) ? 1 : 0;
}

int GetCharacterByteClass(const wchar_t* ch)
{
    if (ch == nullptr || *ch == 0)
        return 0;
    // The conversion needs a terminated text, so the single character is copied with a zero behind
    // it.
    const wchar_t one[2] = {*ch, 0};
    CStringA bytes;
    if (!CStringEx::w2m(one, bytes))
        return 0;
    return bytes.GetLength() >= 2 ? 1 : 0;
}

// Stops at the first nonzero byte. An empty file, or one that does not open, also answers 1.
int IsFileAllZero(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 1;
    BYTE buffer[4096];
    for (;;) {
        const UINT n = file.Read(buffer, sizeof(buffer));
        if (n == 0)
            return 1;
        for (UINT i = 0; i < n; ++i)
            if (buffer[i] != 0)
                return 0;
    }
}

int ReturnZero(int)
{
    return 0;
}
