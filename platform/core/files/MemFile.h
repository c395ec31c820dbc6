#pragma once
// CMemFile: a CFile over a growable memory block (grown in steps of the
// grow size). Detach hands the block to the caller (free it with free()).

#include "platform/core/files/File.h"

#include <cstddef>

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // Over the caller's block; with growBytes 0 it cannot grow.
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    BYTE* Detach();

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;
    BOOL Open(const wchar_t*, UINT, CFileException* error = nullptr) override;

protected:
    virtual BYTE* Alloc(std::size_t bytes);
    virtual BYTE* Realloc(BYTE* block, std::size_t bytes);
    virtual void Free(BYTE* block);
    void GrowFile(std::size_t newLength);

    UINT m_nGrowBytes;
    std::size_t m_nPosition = 0;
    std::size_t m_nBufferSize = 0;
    std::size_t m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    BOOL m_bAutoDelete = TRUE;
};
