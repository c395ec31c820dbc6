/*
 * Turns failures into exception objects and those objects into messages for the user. The AfxThrow
 * functions throw heap objects by pointer, and ThrowOsError first translates a system error number
 * into a cause. GetErrorMessage picks a string id from the exception's type or cause, fills in the
 * file name where the pattern has a place for it, and copies the text into the caller's buffer.
 * ReportError builds on that virtual call and hands the text to the installed hook, or to stderr
 * when there is none.
 */
#include "platform/core/Exceptions.h"

#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <new>

namespace {

ExceptionReportHook g_reportHook = nullptr;

// Copies text into a caller's buffer, cut to capacity and terminated.
BOOL CopyMessage(const std::wstring& text, wchar_t* buffer, UINT capacity)
{
    // Without room for even the terminator nothing is written, and the caller is told so.
    if (buffer == nullptr || capacity == 0)
        return FALSE;
    // One place is kept for the terminator: with capacity 4, "abcd" is stored as "abc". A cut text
    // still returns TRUE.
    const size_t n = std::min<size_t>(text.size(), capacity - 1);
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return TRUE;
}

// The exception texts are the layer's own strings, in the interface language.
constexpr UINT kUnexpectedText = 57341;
constexpr UINT kMemoryText = 57340;
constexpr UINT kNotSupportedText = 57339;
constexpr UINT kInvalidArgText = 57338;
constexpr UINT kUnnamedFileText = 57337;
// A cause is added to its base to form the string id, so file causes, counted from 57300, must
// stay below 57320.
constexpr UINT kArchiveTextBase = 57320;
constexpr UINT kFileTextBase = 57300;

std::wstring LayerText(UINT id)
{
    std::wstring text;
    KvPlatformString(id, text);
    return text;
}

// Puts the file name in place of %1.
std::wstring WithFileName(UINT patternId, const CString& fileName)
{
    std::wstring text = LayerText(patternId);
    // An exception without a file name still gives a full sentence, because a stock text takes the
    // name's place.
    const std::wstring name = fileName.IsEmpty() ? LayerText(kUnnamedFileText) : fileName.str();
    const size_t at = text.find(L"%1");
    // Only the first %1 is replaced; a pattern without one is returned as it is.
    if (at != std::wstring::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace

BOOL CException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    if (helpContext != nullptr)
        *helpContext = 0;
    // The buffer is emptied before the failure is returned, so a caller that ignores the result
    // still reads a terminated string.
    if (buffer != nullptr && capacity > 0)
        buffer[0] = L'\0';
    return FALSE;
}

int CException::ReportError(UINT type, UINT messageId)
{
    wchar_t text[512];
    UINT helpContext = 0;
    std::wstring message;
    // An empty text counts as a failure too: CopyMessage returns TRUE for an empty string, and the
    // user would otherwise see a blank message. The buffer limits a message to 511 characters.
    if (GetErrorMessage(text, _countof(text), &helpContext) && text[0] != L'\0')
        message = text;
    else
        message = LayerText(kUnexpectedText);
    (void)messageId; // the string tables are the window layer's; it passes the text through the hook
    // The hook's answer becomes the result. The text belongs to this call, so a hook that needs it
    // later must copy it.
    if (g_reportHook != nullptr)
        return g_reportHook(message.c_str(), type, helpContext);
    const std::string bytes = WideToUtf8(message);
    std::fprintf(stderr, "%s\n", bytes.c_str());
    return 1; // IDOK
}

// Handlers release a caught exception through this rather than with delete, so that an object
// whose m_bAutoDelete is off is left alone. The pointer must not be used afterwards.
void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

// Returns the hook that was replaced so that the caller can put it back; passing nullptr brings
// back the output to stderr.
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
    return CopyMessage(LayerText(kMemoryText), buffer, capacity);
}

BOOL CNotSupportedException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    if (helpContext != nullptr)
        *helpContext = 0;
    return CopyMessage(LayerText(kNotSupportedText), buffer, capacity);
}

BOOL CInvalidArgException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    if (helpContext != nullptr)
        *helpContext = 0;
    return CopyMessage(LayerText(kInvalidArgText), buffer, capacity);
}

CFileException::CFileException(int cause, LONG osError, const wchar_t* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

BOOL CFileException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    constexpr int kCauses = endOfFile + 1;
    if (helpContext != nullptr)
        *helpContext = 0;
    // A cause outside the known range falls back to genericException, so the id computed below
    // stays within the block of file texts.
    const int cause = (m_cause >= 0 && m_cause < kCauses) ? m_cause : genericException;
    return CopyMessage(WithFileName(kFileTextBase + cause, m_strFileName), buffer, capacity);
}

// Many system errors share one cause, so the number itself is kept beside it in m_lOsError. For
// example, 80 and 183, where the target already exists, both become accessDenied, and a number not
// listed becomes genericException.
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
    // Zero means success and returns normally, so a result can be passed in unchecked; any other
    // number does not return. Error 2, for instance, throws fileNotFound with 2 as its system
    // error.
    if (osError != 0)
        AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

CArchiveException::CArchiveException(int cause, const wchar_t* fileName)
    : m_cause(cause), m_strFileName(fileName)
{
}

BOOL CArchiveException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    constexpr int kCauses = badSchema + 1;
    if (helpContext != nullptr)
        *helpContext = 0;
    // The limit and the fallback are those of the archive causes, which are numbered separately
    // from the file causes.
    const int cause = (m_cause >= 0 && m_cause < kCauses) ? m_cause : genericException;
    return CopyMessage(WithFileName(kArchiveTextBase + cause, m_strFileName), buffer, capacity);
}

void AfxThrowMemoryException()
{
    // Thrown as a pointer, so a handler must catch CMemoryException* or a pointer to a base;
    // catching by reference would not match.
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

// Each class names its direct base here, which lets a run-time class check on CException also
// accept the derived types.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
