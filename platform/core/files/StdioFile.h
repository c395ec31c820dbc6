#pragma once
// CStdioFile: line-oriented text over CFile. Text mode (the default) is
// CP932 with CR LF: reading turns each CR LF into a line feed, writing turns
// each line feed into CR LF. Binary mode (typeBinary) reads and writes
// UTF-16LE code units as they are, so a CR before a line feed stays part of
// the line and the byte-order mark is the caller's, as with the C run-time
// wide streams. Reads and writes are buffered; Seek, GetPosition and
// GetLength see the buffered data.

#include "platform/core/files/File.h"

#include <string>

class CStdioFile : public CFile {
public:
    CStdioFile();
    CStdioFile(const wchar_t* fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(const wchar_t* fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;

    // The next line without its line feed; FALSE at the end of the file.
    virtual BOOL ReadString(CString& line);
    // Up to maxChars-1 characters, the line feed kept; null at the end.
    virtual wchar_t* ReadString(wchar_t* buffer, UINT maxChars);
    virtual void WriteString(const wchar_t* text);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    void Flush() override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;

    bool IsTextMode() const { return !(m_openFlags & typeBinary); }

private:
    bool FillBuffer();
    void DropReadBuffer();
    void FlushWrites();
    // Reads up to and including the next line feed (a byte in text mode, a
    // UTF-16 unit in binary mode); false when nothing is left.
    bool ReadRawLine(std::string& bytes);

    std::string m_readBuf;
    size_t m_readPos = 0;
    std::string m_writeBuf;
};
