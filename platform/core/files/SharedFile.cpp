/*
 * Keeps a memory file's bytes in a global memory block instead of the heap. The block stays locked
 * while the file uses it, so the handle and the base class's buffer pointer must change together.
 * Growth unlocks, resizes and relocks; release goes through the handle, not the pointer.
 */
#include "platform/core/files/SharedFile.h"

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes) : CMemFile(growBytes), m_nAllocFlags(allocFlags) {}

CSharedFile::~CSharedFile()
{
    // The base destructor cannot reach our Free, so release here.
    if (m_lpBuffer) {
        Free(m_lpBuffer);
        m_lpBuffer = nullptr;
    }
}

BYTE* CSharedFile::Alloc(std::size_t bytes)
{
    m_hGlobalMemory = GlobalAlloc(m_nAllocFlags, bytes);
    if (m_hGlobalMemory == nullptr)
        return nullptr;
    return static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
}

BYTE* CSharedFile::Realloc(BYTE* block, std::size_t bytes)
{
    if (!m_bAllowGrow || m_hGlobalMemory == nullptr)
        return nullptr;
    // Unlocked first so the block can move; on failure the old block still exists and is locked
    // again.
    GlobalUnlock(m_hGlobalMemory);
    if (GlobalReAlloc(m_hGlobalMemory, bytes, m_nAllocFlags) == nullptr) {
        GlobalLock(m_hGlobalMemory);
        return nullptr;
    }
    return static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
}

void CSharedFile::Free(BYTE*)
{
    if (m_hGlobalMemory) {
        GlobalUnlock(m_hGlobalMemory);
        GlobalFree(m_hGlobalMemory);
        m_hGlobalMemory = nullptr;
    }
}

HGLOBAL CSharedFile::Detach()
{
    // The caller gets an unlocked handle and now owns it, or null if there was no block.
    HGLOBAL mem = m_hGlobalMemory;
    if (mem)
        GlobalUnlock(mem);
    m_hGlobalMemory = nullptr;
    CMemFile::Detach();
    return mem;
}

void CSharedFile::SetHandle(HGLOBAL mem, BOOL allowGrow)
{
    if (m_lpBuffer)
        Free(m_lpBuffer);
    m_hGlobalMemory = mem;
    m_lpBuffer = static_cast<BYTE*>(GlobalLock(mem));
    m_nBufferSize = GlobalSize(mem);
    m_nFileSize = m_nBufferSize;
    m_nPosition = 0;
    m_bAllowGrow = allowGrow;
    m_bAutoDelete = TRUE;
    // A step of zero, as left by an earlier handle that could not grow, becomes 4096 again.
    if (m_nGrowBytes == 0)
        m_nGrowBytes = 4096;
    if (!allowGrow)
        m_nGrowBytes = 0;
}
