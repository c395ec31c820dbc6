#pragma once
// The class library's exceptions. They are thrown as pointers and the
// catcher deletes them:
//     try { ... } catch (CException* e) { e->ReportError(); e->Delete(); }

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;
    virtual ~CException() = default;

    // Copies the message, cut to capacity and terminated, into buffer.
    // FALSE (and an empty buffer) when the exception has no message.
    virtual BOOL GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext = nullptr) const;
    // Shows the message (a message box once the window layer is up, standard
    // error before); messageId is the text used when there is none.
    virtual int ReportError(UINT type = 0, UINT messageId = 0);
    // Frees a heap exception; one made on the stack is left alone.
    void Delete();

    BOOL m_bAutoDelete;
};

// Where ReportError sends its text; the window layer installs a message box
// here. Returns the previous hook. With none, the text goes to standard error.
using ExceptionReportHook = int (*)(const wchar_t* text, UINT type, UINT helpContext);
ExceptionReportHook AfxSetExceptionReportHook(ExceptionReportHook hook);

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    using CException::CException;
    BOOL GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext = nullptr) const override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    using CException::CException;
    BOOL GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext = nullptr) const override;
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    using CException::CException;
    BOOL GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext = nullptr) const override;
};

// Raised by a failed validation to keep a dialog open; the user has already
// been told, so it carries no message of its own.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    using CException::CException;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, const wchar_t* fileName = nullptr);

    // The text names the file.
    BOOL GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext = nullptr) const override;

    // The cause for a Windows error code.
    static int OsErrorToException(LONG osError);
    static void ThrowOsError(LONG osError, const wchar_t* fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(int cause = none, const wchar_t* fileName = nullptr);

    BOOL GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const wchar_t* fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const wchar_t* fileName = nullptr);
