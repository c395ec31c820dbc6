#include "platform/core/Exceptions.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <new>

namespace {

ExceptionReportHook g_reportHook = nullptr;

// Copies text into a caller's buffer, cut to capacity and terminated.
BOOL CopyMessage(const std::wstring& text, wchar_t* buffer, UINT capacity)
{
    if (buffer == nullptr || capacity == 0)
        return FALSE;
    const size_t n = std::min<size_t>(text.size(), capacity - 1);
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return TRUE;
}

// Puts the file name in place of %1.
std::wstring WithFileName(const wchar_t* pattern, const CString& fileName)
{
    std::wstring text(pattern);
    const std::wstring name = fileName.IsEmpty() ? std::wstring(L"an unnamed file") : fileName.str();
    const size_t at = text.find(L"%1");
    if (at != std::wstring::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace

BOOL CException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    if (helpContext != nullptr)
        *helpContext = 0;
    if (buffer != nullptr && capacity > 0)
        buffer[0] = L'\0';
    return FALSE;
}

int CException::ReportError(UINT type, UINT messageId)
{
    wchar_t text[512];
    UINT helpContext = 0;
    std::wstring message;
    if (GetErrorMessage(text, _countof(text), &helpContext) && text[0] != L'\0')
        message = text;
    else
        message = L"An unexpected error occurred.";
    (void)messageId; // the string tables are the window layer's; it passes the text through the hook
    if (g_reportHook != nullptr)
        return g_reportHook(message.c_str(), type, helpContext);
    const std::string bytes = WideToUtf8(message);
    std::fprintf(stderr, "%s\n", bytes.c_str());
    return 1; // IDOK
}

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

ExceptionReportHook AfxSetExceptionReportHook(ExceptionReportHook hook)
{
    ExceptionReportHook previous = g_reportHook;
    g_reportHook = hook;
    return previous;
}

BOOL CMemoryException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    if (helpContext != nullptr)
        *helpContext = 0;
    return CopyMessage(L"Out of memory.", buffer, capacity);
}

BOOL CNotSupportedException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    if (helpContext != nullptr)
        *helpContext = 0;
    return CopyMessage(L"The operation is not supported.", buffer, capacity);
}

BOOL CInvalidArgException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    if (helpContext != nullptr)
        *helpContext = 0;
    return CopyMessage(L"An invalid argument was given.", buffer, capacity);
}

CFileException::CFileException(int cause, LONG osError, const wchar_t* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

BOOL CFileException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    static const wchar_t* const texts[] = {
        L"No error occurred while accessing %1.",
        L"An unexpected error occurred while accessing %1.",
        L"%1 was not found.",
        L"%1 is not a valid path.",
        L"%1 could not be opened: too many files are open.",
        L"Access to %1 was denied.",
        L"An invalid file handle was used with %1.",
        L"%1 could not be removed: it is the current folder.",
        L"%1 could not be created: the folder is full.",
        L"Seeking failed in %1.",
        L"A hardware error occurred while accessing %1.",
        L"A sharing violation occurred while accessing %1.",
        L"A locking violation occurred while accessing %1.",
        L"The disk is full while writing %1.",
        L"An attempt was made to read past the end of %1.",
    };
    if (helpContext != nullptr)
        *helpContext = 0;
    const int cause = (m_cause >= 0 && m_cause < static_cast<int>(_countof(texts))) ? m_cause : genericException;
    return CopyMessage(WithFileName(texts[cause], m_strFileName), buffer, capacity);
}

int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case 0: return none;
    case 2:   // ERROR_FILE_NOT_FOUND
    case 18:  // ERROR_NO_MORE_FILES
        return fileNotFound;
    case 3:   // ERROR_PATH_NOT_FOUND
    case 15:  // ERROR_INVALID_DRIVE
    case 17:  // ERROR_NOT_SAME_DEVICE
    case 34:  // ERROR_WRONG_DISK
    case 53:  // ERROR_BAD_NETPATH
    case 67:  // ERROR_BAD_NET_NAME
    case 123: // ERROR_INVALID_NAME
    case 161: // ERROR_BAD_PATHNAME
    case 206: // ERROR_FILENAME_EXCED_RANGE
        return badPath;
    case 4:   // ERROR_TOO_MANY_OPEN_FILES
    case 36:  // ERROR_SHARING_BUFFER_EXCEEDED
        return tooManyOpenFiles;
    case 5:   // ERROR_ACCESS_DENIED
    case 19:  // ERROR_WRITE_PROTECT
    case 65:  // ERROR_NETWORK_ACCESS_DENIED
    case 80:  // ERROR_FILE_EXISTS
    case 183: // ERROR_ALREADY_EXISTS
        return accessDenied;
    case 6:   // ERROR_INVALID_HANDLE
        return invalidFile;
    case 16:  // ERROR_CURRENT_DIRECTORY
        return removeCurrentDir;
    case 82:  // ERROR_CANNOT_MAKE
        return directoryFull;
    case 25:  // ERROR_SEEK
    case 131: // ERROR_NEGATIVE_SEEK
    case 132: // ERROR_SEEK_ON_DEVICE
        return badSeek;
    case 20: case 21: case 22: case 23: case 24: case 26: case 27: case 29: case 30: case 31:
        return hardIO; // device, CRC, sector, read and write faults
    case 32:  // ERROR_SHARING_VIOLATION
        return sharingViolation;
    case 33:  // ERROR_LOCK_VIOLATION
        return lockViolation;
    case 39:  // ERROR_HANDLE_DISK_FULL
    case 112: // ERROR_DISK_FULL
        return diskFull;
    case 38:  // ERROR_HANDLE_EOF
        return endOfFile;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, const wchar_t* fileName)
{
    if (osError != 0)
        AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

CArchiveException::CArchiveException(int cause, const wchar_t* fileName)
    : m_cause(cause), m_strFileName(fileName)
{
}

BOOL CArchiveException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    static const wchar_t* const texts[] = {
        L"No error occurred while reading or writing %1.",
        L"An unexpected error occurred while reading or writing %1.",
        L"Tried to write to %1 while reading it.",
        L"Unexpected end of file while reading %1.",
        L"Tried to read from %1 while writing it.",
        L"%1 has an invalid format.",
        L"%1 holds an unexpected object.",
        L"%1 holds an unsupported version of an object.",
    };
    if (helpContext != nullptr)
        *helpContext = 0;
    const int cause = (m_cause >= 0 && m_cause < static_cast<int>(_countof(texts))) ? m_cause : genericException;
    return CopyMessage(WithFileName(texts[cause], m_strFileName), buffer, capacity);
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowFileException(int cause, LONG osError, const wchar_t* fileName)
{
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const wchar_t* fileName)
{
    throw new CArchiveException(cause, fileName);
}

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
