/*
 * Keeps a file's contents in one heap block, tracking the position, the data length and the
 * allocated size separately. Write and SetLength enlarge the block through GrowFile, which
 * allocates in whole grow steps and makes the file the owner of the result. Attach borrows a
 * caller's block and Detach gives the current one away, so the auto-delete flag decides whether a
 * held block is freed.
 */
#include "platform/core/files/MemFile.h"

#include "platform/core/LastError.h"

#include <cstdlib>
#include <cstring>
#include <limits>

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : m_nGrowBytes(growBytes)
{
    Attach(buffer, size, growBytes);
}

// A virtual call from a destructor does not reach a derived override, so this runs CMemFile's own
// Free.
CMemFile::~CMemFile()
{
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_nGrowBytes = growBytes;
    m_nPosition = 0;
    m_nBufferSize = size;
    // A growable attached block counts as empty; a fixed one is the data.
    m_nFileSize = growBytes == 0 ? size : 0;
    m_lpBuffer = buffer;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* b = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    // The grow size is kept, so a growable file can be written again and starts a new block.
    m_nPosition = 0;
    return b;
}

BOOL CMemFile::Open(const wchar_t*, UINT, CFileException* error)
{
    // A memory file has no name to open.
    SetLastError(ERROR_NOT_SUPPORTED);
    if (error) {
        error->m_cause = CFileException::genericException;
        error->m_lOsError = ERROR_NOT_SUPPORTED;
    }
    return FALSE;
}

// At least one byte is requested, so that null means failure and not an empty block.
BYTE* CMemFile::Alloc(std::size_t bytes) { return static_cast<BYTE*>(std::malloc(bytes ? bytes : 1)); }
BYTE* CMemFile::Realloc(BYTE* block, std::size_t bytes) { return static_cast<BYTE*>(std::realloc(block, bytes ? bytes : 1)); }
void CMemFile::Free(BYTE* block) { std::free(block); }

// With a step of 1024, an empty buffer asked for 2500 bytes gets 3072. A growable attached block
// also goes to Realloc, so it must come from a matching allocator.
void CMemFile::GrowFile(std::size_t newLength)
{
    if (newLength <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0) {
        SetLastError(ERROR_DISK_FULL);
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, nullptr);
    }
    std::size_t size = m_nBufferSize;
    while (size < newLength)
        size += m_nGrowBytes;
    // The result stays in a local until checked, because a failed realloc leaves the old block
    // valid and still held here.
    BYTE* b = m_lpBuffer ? Realloc(m_lpBuffer, size) : Alloc(size);
    if (b == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        AfxThrowFileException(CFileException::diskFull, ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    m_lpBuffer = b;
    m_nBufferSize = size;
    m_bAutoDelete = TRUE;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (count == 0 || m_nPosition >= m_nFileSize)
        return 0;
    const std::size_t n = std::min<std::size_t>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    const std::size_t end = m_nPosition + count;
    // This can throw or move the block, so it comes before the position changes and before the
    // copy address is formed.
    GrowFile(end);
    std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition = end;
    if (end > m_nFileSize)
        m_nFileSize = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == current ? static_cast<LONGLONG>(m_nPosition)
                  : from == end     ? static_cast<LONGLONG>(m_nFileSize)
                                    : 0;
    // A position past the end is accepted without growing the block; Read then answers 0.
    const LONGLONG pos = base + offset;
    if (pos < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, nullptr);
    }
    m_nPosition = static_cast<std::size_t>(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    if (newLength > m_nBufferSize)
        GrowFile(static_cast<std::size_t>(newLength));
    if (newLength > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<std::size_t>(newLength) - m_nFileSize);
    // Shortening pulls the position back to the new end but keeps the allocation.
    if (newLength < m_nPosition)
        m_nPosition = static_cast<std::size_t>(newLength);
    m_nFileSize = static_cast<std::size_t>(newLength);
}

void CMemFile::Close()
{
    // A fixed file becomes growable once closed, since a grow size of 0 would refuse every later
    // write.
    m_nGrowBytes = m_nGrowBytes ? m_nGrowBytes : 1024;
    m_nPosition = 0;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

void CMemFile::Abort() { Close(); }
