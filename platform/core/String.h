#pragma once
// CString (wide) and CStringA (8-bit bytes) with the class library's members.
// Held as a growable buffer; GetBuffer/ReleaseBuffer reach it directly, and
// classes may derive from CString without adding data.

#include "platform/core/Types.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CStringA;

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const wchar_t* s);
    CString(const wchar_t* s, int length);
    CString(wchar_t ch, int repeat = 1);
    // 8-bit text is CP932, as the thread code page on Japanese Windows.
    CString(const char* s);
    CString(const char* s, int length);
    CString(const CStringA& s);
    explicit CString(std::wstring_view s) : m_str(s) {}
    explicit CString(const std::wstring& s) : m_str(s) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const wchar_t* s);
    CString& operator=(wchar_t ch);
    CString& operator=(const char* s);
    CString& operator=(const CStringA& s);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    wchar_t GetAt(int i) const;
    void SetAt(int i, wchar_t ch);
    wchar_t operator[](int i) const { return GetAt(i); }
    operator const wchar_t*() const { return m_str.c_str(); }
    const wchar_t* GetString() const { return m_str.c_str(); }
    const std::wstring& str() const { return m_str; }
    std::wstring& str() { return m_str; }

    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(const wchar_t* s);
    CString& operator+=(wchar_t ch) { m_str += ch; return *this; }
    CString& operator+=(const char* s);
    void Append(const wchar_t* s, int length);
    void Append(const CString& s) { m_str += s.m_str; }
    void AppendChar(wchar_t ch) { m_str += ch; }

    // Ordinal comparison; <0, 0, >0.
    int Compare(const wchar_t* s) const;
    // Case-insensitive for ASCII letters only, as the C library does it.
    int CompareNoCase(const wchar_t* s) const;
    // Ordering for display (font names): ordinal by code point, the same on
    // every machine whatever its locale; the NoCase form folds ASCII letters.
    int Collate(const wchar_t* s) const;
    int CollateNoCase(const wchar_t* s) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const wchar_t* set) const;
    CString SpanExcluding(const wchar_t* set) const;

    // -1 when not found.
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* set) const;

    int Replace(wchar_t oldCh, wchar_t newCh);
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Remove(wchar_t ch);
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* s);
    int Delete(int index, int count = 1);

    // Upper- and lower-casing of ASCII letters only.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* set);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* set);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* set);

    // Next token after start, skipping leading delimiters; start becomes -1
    // and the result is empty when no token is left.
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    // Windows wide-printf rules: %s and %ls wide, %S and %hs 8-bit (CP932),
    // %c a wide character, %I64d, flags, width, precision and *.
    void Format(const wchar_t* format, ...);
    void AppendFormat(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormatV(const wchar_t* format, va_list args);
    // Format by string-table number.
    void Format(UINT formatId, ...);

    // From the current module's string table; FALSE and empty when absent.
    BOOL LoadString(UINT id);

    // Direct access: the buffer holds at least minLength characters plus a
    // terminator; ReleaseBuffer(-1) takes the length up to the first NUL.
    wchar_t* GetBuffer(int minLength = 0);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void Preallocate(int length) { m_str.reserve(static_cast<size_t>(length < 0 ? 0 : length)); }
    void Truncate(int length);
    void FreeExtra() { m_str.shrink_to_fit(); }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const wchar_t* b);
    friend CString operator+(const wchar_t* a, const CString& b);
    friend CString operator+(const CString& a, wchar_t b);
    friend CString operator+(wchar_t a, const CString& b);

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator!=(const wchar_t* a, const CString& b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_str > b.m_str; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_str <= b.m_str; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_str >= b.m_str; }
    // With a literal on one side; without these the built-in pointer
    // comparison would make the call ambiguous.
    friend bool operator<(const CString& a, const wchar_t* b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const wchar_t* b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const wchar_t* b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CString& a, const wchar_t* b) { return a.Compare(b) >= 0; }
    friend bool operator<(const wchar_t* a, const CString& b) { return b.Compare(a) > 0; }
    friend bool operator>(const wchar_t* a, const CString& b) { return b.Compare(a) < 0; }
    friend bool operator<=(const wchar_t* a, const CString& b) { return b.Compare(a) >= 0; }
    friend bool operator>=(const wchar_t* a, const CString& b) { return b.Compare(a) <= 0; }

private:
    std::wstring m_str;
};

// 8-bit bytes (CP932 text or raw field contents).
class CStringA {
public:
    CStringA() = default;
    CStringA(const char* s);
    CStringA(const char* s, int length);
    // Converts through CP932; unconvertible characters become '?'.
    explicit CStringA(const wchar_t* s);
    explicit CStringA(const CString& s);
    explicit CStringA(const std::string& s) : m_str(s) {}

    CStringA& operator=(const char* s);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int i) const;
    char operator[](int i) const { return GetAt(i); }
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }
    std::string& str() { return m_str; }

    CStringA& operator+=(const CStringA& s) { m_str += s.m_str; return *this; }
    CStringA& operator+=(const char* s);
    CStringA& operator+=(char ch) { m_str += ch; return *this; }
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;
    CStringA Left(int count) const;
    CStringA Right(int count) const;
    CStringA Mid(int first) const;
    CStringA Mid(int first, int count) const;
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    CStringA& Trim();
    CStringA& MakeUpper();
    CStringA& MakeLower();
    // The C library's printf rules: %s is 8-bit here.
    void Format(const char* format, ...);
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    friend CStringA operator+(const CStringA& a, const CStringA& b);
    friend bool operator==(const CStringA& a, const CStringA& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CStringA& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator!=(const CStringA& a, const CStringA& b) { return !(a == b); }
    friend bool operator!=(const CStringA& a, const char* b) { return !(a == b); }
    friend bool operator<(const CStringA& a, const CStringA& b) { return a.m_str < b.m_str; }

private:
    std::string m_str;
};

using CStringW = CString;

// "%1" ... "%9" substitution of a string-table text.
void AfxFormatString1(CString& result, UINT id, const wchar_t* arg1);
void AfxFormatString2(CString& result, UINT id, const wchar_t* arg1, const wchar_t* arg2);
void AfxFormatStrings(CString& result, const wchar_t* pattern, const wchar_t* const* args, int count);
BOOL AfxLoadString(UINT id, wchar_t* buffer, UINT capacity = 256);
