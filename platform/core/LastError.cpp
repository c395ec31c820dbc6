/*
 * Keeps a Windows error code per thread, translates errno values into such codes and builds
 * message texts. FormatMessage first picks a pattern, from the caller's string or through
 * SystemText, then lets ExpandInserts fill in the arguments, and last stores the text in the
 * caller's buffer or in a block from LocalAlloc. KvFormatSystemMessage goes straight from
 * SystemText to a CString and falls back to a general text. FormatMessage and LocalAlloc leave the
 * reason for a failure in t_lastError, so it has to be read before a later call replaces it.
 */
#include "platform/core/LastError.h"

#include "platform/core/ResourceTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

// The platform string table holds the text of code n at this number + n.
constexpr UINT kSystemTextBase = 62000;
// Codes from here up have no text, so table numbers stay within 62000 to 64999.
constexpr DWORD kSystemTextCodes = 3000;
// "Error %1 occurred." for a code without a text of its own.
constexpr UINT kUnknownErrorText = 57343;

struct ErrnoMap {
    int err;
    DWORD code;
};

// Searched from the top, so the first row with a matching errno decides. Several errno values may
// share one code, which means the code cannot be turned back into the errno.
constexpr ErrnoMap kErrnoTable[] = {
    {0, ERROR_SUCCESS},
    {EPERM, ERROR_ACCESS_DENIED},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {EIO, ERROR_GEN_FAILURE},
    {ENXIO, ERROR_NOT_READY},
    {E2BIG, ERROR_BAD_ARGUMENTS},
    {EBADF, ERROR_INVALID_HANDLE},
    {EAGAIN, ERROR_LOCK_VIOLATION}, // a lock held by another process
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EACCES, ERROR_ACCESS_DENIED},
    {EFAULT, ERROR_NOACCESS},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {EEXIST, ERROR_FILE_EXISTS},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {ENODEV, ERROR_NOT_READY},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EISDIR, ERROR_ACCESS_DENIED}, // opening a folder as a file
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EFBIG, ERROR_FILE_TOO_LARGE},
    {ENOSPC, ERROR_DISK_FULL},
    {ESPIPE, ERROR_SEEK},
    {EROFS, ERROR_WRITE_PROTECT},
    {EMLINK, ERROR_TOO_MANY_OPEN_FILES},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ERANGE, ERROR_INSUFFICIENT_BUFFER},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOSYS, ERROR_CALL_NOT_IMPLEMENTED},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EOVERFLOW, ERROR_FILE_TOO_LARGE},
    {EILSEQ, ERROR_NO_UNICODE_TRANSLATION},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
#if EOPNOTSUPP != ENOTSUP
    {EOPNOTSUPP, ERROR_NOT_SUPPORTED},
#endif
    {EDQUOT, ERROR_DISK_FULL},
    {ETIMEDOUT, ERROR_TIMEOUT},
    {ECANCELED, ERROR_CANCELLED},
    {EDEADLK, ERROR_LOCK_VIOLATION},
};

// The language folder a FormatMessage language id asks for; 0 for the
// user-interface language, (LANGID)-1 for one without tables.
LANGID TextLanguage(DWORD languageId)
{
    // 0, 1024 (the user's default), 2048 (the system's default), neutral.
    if (PRIMARYLANGID(languageId) == LANG_NEUTRAL)
        return 0;
    // Only the primary language counts: 2057 (British English) has the same low ten bits as 1033
    // and gets the 1033 texts.
    if (PRIMARYLANGID(languageId) == LANG_JAPANESE)
        return 1041;
    if (PRIMARYLANGID(languageId) == LANG_ENGLISH)
        return 1033;
    return static_cast<LANGID>(-1);
}

// Code 2 is looked up as string 62002. The range test comes before the addition, so a huge code
// cannot wrap round to the number of some other string.
bool SystemText(DWORD code, LANGID language, std::wstring& text)
{
    if (code >= kSystemTextCodes || !KvPlatformString(kSystemTextBase + code, text, language))
        return false;
    // Message texts end with a line break, as the system's do.
    text += L"\r\n";
    return true;
}

// One insert, %n or %n!form!.
class Inserts {
public:
    Inserts(DWORD flags, va_list* args) : m_array((flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) != 0), m_args(args) {}

    // False without arguments or for insert 0. The number of arguments passed is not known here,
    // so the caller has to supply at least as many as the highest insert in the pattern.
    bool Get(int n, DWORD_PTR& value) const
    {
        if (m_args == nullptr || n < 1)
            return false;
        if (m_array) {
            value = reinterpret_cast<const DWORD_PTR*>(m_args)[n - 1];
            return true;
        }
        // Every argument takes one pointer-sized slot.
        va_list ap;
        // Works on a copy, because inserts may come in any order or repeat: each lookup has to
        // count from the first argument again. For n = 3 two slots are skipped and the third is
        // read.
        va_copy(ap, *m_args);
        for (int i = 1; i < n; ++i)
            (void)va_arg(ap, DWORD_PTR);
        value = va_arg(ap, DWORD_PTR);
        va_end(ap);
        return true;
    }

private:
    bool m_array;
    va_list* m_args;
};

// On false, out may hold part of the text, and the caller must not use it.
bool ExpandInserts(const std::wstring& pattern, DWORD flags, va_list* args, std::wstring& out)
{
    const Inserts inserts(flags, args);
    out.clear();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        // A lone % at the very end has nothing to introduce and is copied as it stands.
        if (c != L'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const wchar_t e = pattern[++i];
        // Drops the rest of the pattern, including the line break SystemText appended.
        if (e == L'0')
            return true;
        if (e >= L'1' && e <= L'9') {
            int n = e - L'0';
            // At most two digits belong to the number: %123 is insert 12 followed by the character
            // 3.
            if (i + 1 < pattern.size() && pattern[i + 1] >= L'0' && pattern[i + 1] <= L'9')
                n = n * 10 + (pattern[++i] - L'0');
            std::wstring form = L"s";
            if (i + 1 < pattern.size() && pattern[i + 1] == L'!') {
                // In %1!d! the index stands on the 1; the search starts behind the first
                // exclamation mark, form becomes "d", and the index moves to the closing mark so
                // that the loop goes on after it.
                const size_t close = pattern.find(L'!', i + 2);
                if (close == std::wstring::npos)
                    return false;
                form = pattern.substr(i + 2, close - i - 2);
                i = close;
            }
            DWORD_PTR value = 0;
            if (!inserts.Get(n, value))
                return false;
            if (form == L"s" || form == L"ls" || form == L"ws") {
                // A null string pointer adds nothing instead of being followed.
                if (value != 0)
                    out += reinterpret_cast<const wchar_t*>(value);
            } else if (form == L"d" || form == L"i" || form == L"u" || form == L"x" || form == L"X" ||
                       form == L"ld" || form == L"lu" || form == L"lx" || form == L"lX") {
                wchar_t buf[32];
                // The last letter alone picks the conversion, since an l changes nothing: Windows
                // longs have 32 bits too. The casts keep the low 32 bits of the slot.
                const wchar_t last = form.back();
                if (last == L'd' || last == L'i')
                    std::swprintf(buf, 32, L"%d", static_cast<int>(value));
                else if (last == L'u')
                    std::swprintf(buf, 32, L"%u", static_cast<unsigned>(value));
                else
                    std::swprintf(buf, 32, last == L'x' ? L"%x" : L"%X", static_cast<unsigned>(value));
                out += buf;
            } else {
                return false; // a form this layer does not offer
            }
            continue;
        }
        switch (e) {
        case L'n': out += L"\r\n"; break;
        case L'r': out += L'\r'; break;
        case L't': out += L'\t'; break;
        case L'b': out += L' '; break;
        default: out += e; break; // %% %. %! %space
        }
    }
    return true;
}

} // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
}

DWORD KvErrnoToWinError(int err)
{
    for (const auto& m : kErrnoTable)
        if (m.err == err)
            return m.code;
    return ERROR_GEN_FAILURE;
}

DWORD KvSetLastErrorFromErrno()
{
    // Has to run before any other library call that could change errno.
    const DWORD code = KvErrnoToWinError(errno);
    SetLastError(code);
    return code;
}

HLOCAL LocalAlloc(UINT flags, std::size_t bytes)
{
    // Zero bytes become one, since malloc(0) may return null and that would look like a failure.
    void* p = (flags & LMEM_ZEROINIT) != 0 ? std::calloc(bytes == 0 ? 1 : bytes, 1)
                                           : std::malloc(bytes == 0 ? 1 : bytes);
    if (p == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return p;
}

HLOCAL LocalFree(HLOCAL block)
{
    std::free(block);
    return nullptr;
}

DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, wchar_t* buffer,
                    DWORD capacity, va_list* arguments)
{
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring pattern;
    // A caller's string wins when both source flags are set.
    if ((flags & FORMAT_MESSAGE_FROM_STRING) != 0) {
        if (source == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        pattern = static_cast<const wchar_t*>(source);
    } else if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0) {
        const LANGID language = TextLanguage(languageId);
        if (language == static_cast<LANGID>(-1)) {
            SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
            return 0;
        }
        if (!SystemText(messageId, language, pattern)) {
            SetLastError(ERROR_MR_MID_NOT_FOUND);
            return 0;
        }
    } else {
        // Message tables of modules do not exist here.
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }

    std::wstring text;
    if ((flags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0)
        text = pattern;
    else if (!ExpandInserts(pattern, flags, arguments, text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }

    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        // Here capacity is a minimum size, not a limit: a text of 5 characters with capacity 20
        // gets a block of 20, the rest zeroed by LPTR.
        const size_t chars = std::max<size_t>(text.size() + 1, capacity);
        auto* block = static_cast<wchar_t*>(LocalAlloc(LPTR, chars * sizeof(wchar_t)));
        *reinterpret_cast<wchar_t**>(buffer) = block;
        if (block == nullptr)
            return 0;
        std::wmemcpy(block, text.c_str(), text.size() + 1);
        return static_cast<DWORD>(text.size());
    }
    if (capacity == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The terminator counts: with capacity 5, "Hello" is stored as "Hell" and the call returns 0.
    if (text.size() + 1 > capacity) {
        // Cut and terminated, so a caller that shows the buffer anyway shows
        // the beginning of the text; the call still reports the shortage.
        std::wmemcpy(buffer, text.data(), capacity - 1);
        buffer[capacity - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

CString KvFormatSystemMessage(DWORD code)
{
    std::wstring text;
    if (SystemText(code, 0, text))
        return CString(text);
    // If even the general text is missing, the pattern is the bare insert and the result is just
    // the number with a line break.
    std::wstring pattern;
    if (!KvPlatformString(kUnknownErrorText, pattern))
        pattern = L"%1";
    const std::wstring number = std::to_wstring(code);
    const size_t at = pattern.find(L"%1");
    if (at != std::wstring::npos)
        pattern.replace(at, 2, number);
    return CString(pattern + L"\r\n");
}
