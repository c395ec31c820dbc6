#pragma once
// CArchive: the class library's binary archive over a CFile, with a
// 4096-byte buffer. Numbers are little-endian; strings use the archive
// string form (a UTF-16 tag, then a length prefix of one byte, 0xFF and a
// WORD, or 0xFF 0xFFFF and a DWORD, then the UTF-16LE units). A length
// without the tag means CP932 bytes. Short or malformed data throws
// CArchiveException. Object and class tags are not offered.

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CFile;
class CDocument;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_pos == m_buf.size() && IsLoading(); }
    CFile* GetFile() const { return m_pFile; }

    // Raw bytes; Read answers fewer at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Store: writes the buffer to the file. Load: gives back the bytes read
    // ahead, so the file position follows the last byte taken.
    void Flush();
    // Flushes and detaches; the file stays open.
    void Close();
    // Detaches without flushing or throwing.
    void Abort();

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(LONG v);
    CArchive& operator<<(short v) { return *this << static_cast<WORD>(v); }
    CArchive& operator<<(char v) { return *this << static_cast<BYTE>(v); }
    CArchive& operator<<(bool v) { return *this << static_cast<BYTE>(v ? 1 : 0); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(LONGLONG v);
    CArchive& operator<<(ULONGLONG v);
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const wchar_t* s) { return *this << CString(s); }

    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(LONG& v);
    CArchive& operator>>(short& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(bool& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(LONGLONG& v);
    CArchive& operator>>(ULONGLONG& v);
    CArchive& operator>>(CString& s);

    // The archive string form alone, for classes that write their own.
    void WriteArchiveString(const CString& s);
    CString ReadArchiveString();

    CFile* m_pFile;
    CDocument* m_pDocument = nullptr;
    UINT m_nMode;

private:
    void FillAtLeast(size_t count);
    void Take(void* out, size_t count);
    void Put(const void* data, size_t count);
    void ThrowArchive(int cause);

    std::vector<BYTE> m_buf;
    size_t m_pos = 0;        // load: next byte; store: bytes pending
    size_t m_bufSize;
};
