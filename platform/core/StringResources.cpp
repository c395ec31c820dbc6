// The string-table members of CString and the class library's helpers
// around them; the texts come from the resource table.

#include "platform/core/ResourceTable.h"
#include "platform/core/String.h"

#include <algorithm>
#include <cwchar>

BOOL CString::LoadString(UINT id)
{
    std::wstring text;
    // The lookup fills a local, so m_str is replaced only once the outcome is known; on failure
    // the previous text is dropped, not kept.
    if (!KvLookupString(id, text)) {
        m_str.clear();
        return FALSE;
    }
    m_str = std::move(text);
    return TRUE;
}

void CString::Format(UINT formatId, ...)
{
    CString pattern;
    // The result goes unchecked: LoadString empties pattern when the id is absent.
    pattern.LoadString(formatId);
    va_list args;
    va_start(args, formatId);
    FormatV(pattern.GetString(), args);
    va_end(args);
}

// The text is built in a local and assigned last, so pattern or an argument may point into result.
// With args {"A"} and count 1, "%1-%2" becomes "A-%2"; a null argument is replaced by nothing.
void AfxFormatStrings(CString& result, const wchar_t* pattern, const wchar_t* const* args, int count)
{
    std::wstring out;
    if (pattern != nullptr) {
        for (const wchar_t* p = pattern; *p != L'\0'; ++p) {
            // %1 .. %9 take an argument; any other '%' stays as written.
            if (p[0] == L'%' && p[1] >= L'1' && p[1] <= L'9' && p[1] - L'1' < count) {
                const wchar_t* arg = args != nullptr ? args[p[1] - L'1'] : nullptr;
                if (arg != nullptr)
                    out += arg;
                ++p;
            } else {
                out += *p;
            }
        }
    }
    result = CString(out);
}

void AfxFormatString1(CString& result, UINT id, const wchar_t* arg1)
{
    CString pattern;
    pattern.LoadString(id);
    const wchar_t* args[] = {arg1};
    AfxFormatStrings(result, pattern.GetString(), args, 1);
}

void AfxFormatString2(CString& result, UINT id, const wchar_t* arg1, const wchar_t* arg2)
{
    CString pattern;
    pattern.LoadString(id);
    const wchar_t* args[] = {arg1, arg2};
    AfxFormatStrings(result, pattern.GetString(), args, 2);
}

// Returns the number of characters stored, without the terminator. With capacity 4, "Hello" is
// stored as "Hel" and 3 is returned.
BOOL AfxLoadString(UINT id, wchar_t* buffer, UINT capacity)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    std::wstring text;
    KvLookupString(id, text);
    const size_t n = std::min<size_t>(text.size(), capacity - 1);
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return static_cast<BOOL>(n);
}
