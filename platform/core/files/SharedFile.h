#pragma once
// CSharedFile: a CMemFile whose block is a global memory handle, for the
// clipboard and data transfer. Detach gives the handle (its size is the
// block size, which may exceed the data written).

#include "platform/core/files/GlobalMemory.h"
#include "platform/core/files/MemFile.h"

class CSharedFile : public CMemFile {
public:
    explicit CSharedFile(UINT allocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT growBytes = 4096);
    ~CSharedFile() override;

    HGLOBAL Detach();
    // Takes over a handle; its whole size is the file's length.
    void SetHandle(HGLOBAL mem, BOOL allowGrow = TRUE);

protected:
    BYTE* Alloc(std::size_t bytes) override;
    BYTE* Realloc(BYTE* block, std::size_t bytes) override;
    void Free(BYTE* block) override;

    UINT m_nAllocFlags;
    HGLOBAL m_hGlobalMemory = nullptr;
    BOOL m_bAllowGrow = TRUE;
};
