#pragma once
// CFile: an open file with the class library's modes. Share modes are
// enforced between the handles of this process (and, through locks, between
// our own processes); a second open that conflicts fails with a sharing
// violation. Errors throw CFileException, except Open, which fills one.

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/core/files/FileStatus.h"

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    static const HANDLE hFileNull;

    CFile();
    // Opens or throws CFileException.
    CFile(const wchar_t* fileName, UINT openFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *error when given.
    virtual BOOL Open(const wchar_t* fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual void Flush();
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);

    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(const wchar_t* path) { m_strFileName = path; }

    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(const wchar_t* fileName, CFileStatus& status);
    // Sets the modification time and the read-only state; throws on failure.
    static void SetStatus(const wchar_t* fileName, const CFileStatus& status);
    // Throw CFileException on failure.
    static void Rename(const wchar_t* oldName, const wchar_t* newName);
    static void Remove(const wchar_t* fileName);

    operator HANDLE() const { return m_hFile; }
    bool IsOpen() const { return m_fd >= 0; }
    // The file descriptor behind the handle, -1 when closed.
    int KvDescriptor() const { return m_fd; }

    HANDLE m_hFile;

protected:
    [[noreturn]] void ThrowLastError() const;
    void ThrowErrno(int error) const;

    CString m_strFileName;
    int m_fd = -1;
    void* m_shareToken = nullptr;
    UINT m_openFlags = 0;
};

// The Windows calls on a CFile's handle.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access, const FILETIME* write);
DWORD GetFileSize(HANDLE file, DWORD* high);
BOOL FlushFileBuffers(HANDLE file);
