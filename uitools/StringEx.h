#pragma once
// CStringEx: the wide string with what Japanese drafting texts need:
// half-width and full-width classes and conversion, widths counted as
// Shift-JIS bytes (half-width 1, everything else 2), line breaking by the
// physical width of a text size, the line-feed mark "^", tab splitting,
// device-name ordering, text marks, and Shift-JIS fixed fields.
//
// Character classes work one wide character at a time: a control character
// is below 32; a half-width character is 32 or more with the half-width
// character type; everything else is full-width.

#include "platform/core/Point.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDC;
class CStringList;

class CStringEx : public CString {
public:
    CStringEx() = default;
    CStringEx(const wchar_t* s) : CString(s) {}
    CStringEx(wchar_t* s) : CString(static_cast<const wchar_t*>(s)) {}
    CStringEx(const CString& s) : CString(s) {}
    CStringEx(const CStringEx&) = default;
    // The decimal text of the number.
    explicit CStringEx(int value);

    CStringEx& operator=(const CStringEx& s) = default;
    CStringEx& operator=(const CString& s);
    CStringEx& operator=(const wchar_t* s);
    // 8-bit text in the ANSI code page (CP932); null gives an empty text.
    CStringEx& operator=(const char* s);

    // ---- Classification and counting ----
    // 1 when the text holds a control or a half-width character.
    int ExistAscii() const;
    // 1 when the text holds a full-width character.
    int ExistNotAnk() const;
    int ExistZenkaku() const { return ExistNotAnk(); }
    // 1 when every character is '.' or a digit (an empty text too).
    int IsOnlyNumber() const;
    // Number of half-width digits before the first '.'; -1 when another
    // character comes first; 0 for an empty text.
    int CalcIntegral() const;
    // Number of characters; the half-width (control included) and
    // full-width counts go through the pointers that are not null.
    int GetRealLength(int* half, int* full) const;
    // Width in Shift-JIS bytes.
    int MBGetLength() const;
    // 0 when pos is the byte width of a non-empty prefix; else 1.
    int MBIsWideChar2ndByte(int pos) const;
    // 0 for a position that is not negative, else 1.
    int IsWideChar2ndByte(int pos) const;
    // Line feeds + 1.
    int GetRowCount() const;
    // Non-overlapping occurrences, left to right; 0 for an empty sub.
    int GetStrCount(const wchar_t* sub) const;
    // out = the character at pos, pos advanced; 2 full-width, 1 half-width
    // or control, 0 at or past the end (out empty, pos unchanged).
    int GetPosString(CString& out, int& pos) const;

    // ---- Cutting by byte width; full-width characters stay whole ----
    // Up to and including the character at which the width reaches n.
    CStringEx MBLeft(int n) const;
    // From the first character preceded by n bytes or more.
    CStringEx MBMid(int n) const;
    CStringEx MBMid(int n, int count) const;
    // CR LF after the character at which the width reaches n.
    void MBInsertLfCode(int n);

    // ---- Line breaks and marks ----
    void InsertLfCode(int pos);
    void RemoveLfCode();
    void RemoveLfMark();
    // toCode nonzero: "^" becomes code (CR LF when null); 0: code becomes
    // "^". Returns the number replaced.
    int ConvertLfCode(int toCode, const wchar_t* code = nullptr);
    // Removes one trailing CR, or else one trailing CR LF; returns 0.
    int RemoveTailCR();
    // Paragraph index (0-based) of the text split at line feeds, without
    // the character before its line feed; 1 when found, else 0.
    int GetParagraphText(int index, CStringEx& out) const;
    int GetNextParagraphText(int index, CStringEx& out) const;

    // ---- Widths for a text size s, width ratio k and pitch p ----
    // A full-width character is s * k wide, others half that, with a gap
    // of s * k * p between two characters.
    double GetTextWidth(double size, double ratio, double pitch) const;
    // Height of a vertically set text.
    double GetTextHeight(double size, double pitch) const;
    // Rows needed when broken at the width limit; 0 when one character is
    // wider than the limit. The fourth argument is not used.
    int CalcNeedRows(double size, double ratio, double pitch, double unused, double limit) const;
    // Inserts CR LF where CalcNeedRows breaks; returns the rows (0 and no
    // change when one character is wider than the limit).
    int SetLfMarkByWidth(double size, double ratio, double pitch, double unused, double limit);
    // Extent on the device (paragraphs stacked); needs the drawing layer.
    CSize GetTextExtent(CDC* dc) const;
    // 1 when the font is proportional; needs the drawing layer.
    static int IsProportionalFont(const wchar_t* face, BYTE charset);

    // ---- Search, replace and cut ----
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Replace(wchar_t oldCh, wchar_t newCh);
    // ASCII letters compare without case.
    int ReplaceNoCase(const wchar_t* oldText, const wchar_t* newText);
    // Removes the first occurrence; 0 when the text or sub is empty or sub
    // is absent.
    int CutOff(const wchar_t* sub);
    // Removes the first occurrence; 1 when found (an empty sub is found).
    int RemoveFirstFindCharactor(const wchar_t* sub);
    // front/back = the text before/after the first occurrence; 1 when found.
    int ContainCutFrontBack(const wchar_t* sub, CString& front, CString& back) const;
    void RemoveCtrlCharactor();
    // Removes a trailing, then a leading double quote; 1 when one went.
    int RemoveDoubleQuotation();
    // 1 when the text is enclosed in double quotes (two characters at least,
    // a quote at each end); the text is not changed.
    int EncloseDoubleQuotation() const;
    // Appends the TAB-separated fields (every field a TAB ends, even empty;
    // the last one only when not empty); returns the list's count.
    int SplitSeparatedTabString(CStringList& list) const;
    static int SplitSeparatedTabString(const wchar_t* text, CStringList& list);
    // Splits around the first run of digits: returns its value (-1 when
    // there is none), prefix and suffix the texts before and after it.
    int GetStringInnerNumber(CString& prefix, CString& suffix) const;
    // Device-name order: R2 before R10, CR5A before CR5B.
    int CompareDN(const wchar_t* other) const;
    // Removes a leading text mark (U+0001 or one of the 28 marks "!MN " ...);
    // mark (when not null) receives it. 1 when removed.
    int TrimHead(CStringEx* mark);

    // ---- Width conversion ----
    CStringEx ToHankaku() const;
    static CStringEx ToHankaku(const wchar_t* text);
    CStringEx ToZenkaku() const;
    static CStringEx ToZenkaku(const wchar_t* text);

    // ---- Shift-JIS (code page 932) conversions ----
    // Each converts the whole text or fails with 0 and an empty result. The
    // buffer forms take the capacity of dst (terminator included) and cut at
    // a whole character when the text does not fit.
    static int m2w(const char* src, CString& dst);
    static int m2w(const char* src, wchar_t* dst, int capacity);
    static int w2m(const wchar_t* src, CStringA& dst);
    static int w2m(const wchar_t* src, char* dst, int capacity);
    // 8-bit to 8-bit: copied unchanged (cut to capacity); 1.
    static int m2w(const char* src, char* dst, int capacity);
    static int w2m(const char* src, char* dst, int capacity);

    // Fixed fields of n bytes.
    static void mcopy(unsigned char* dst, const char* src, unsigned n);
    static void mcopy(char* dst, const unsigned char* src, unsigned n);
    // Writes the text as exactly n bytes of CP932, zero-padded, cut at the
    // last whole character that fits (no terminator when full). 0 with a
    // zeroed field when the text does not convert.
    static int mcopy(unsigned char* dst, const wchar_t* src, unsigned n);
    // Reads n bytes (up to the first zero byte); a field that does not
    // convert as a whole is read character by character with U+30FB for
    // each character that has no code. dst holds n + 1 characters.
    static wchar_t* mcopy(wchar_t* dst, const unsigned char* src, unsigned n);
    static CString mcopy(const unsigned char* src, unsigned n);
};
