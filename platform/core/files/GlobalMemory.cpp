#include "platform/core/files/GlobalMemory.h"

#include "platform/core/LastError.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

struct Block {
    unsigned char* data = nullptr;
    SIZE_T size = 0;
    int locks = 0;
};

std::mutex g_globalMemoryMutex;
std::unordered_set<Block*> g_blocks;

Block* Find(HGLOBAL mem)
{
    auto* b = static_cast<Block*>(mem);
    return g_blocks.count(b) ? b : nullptr;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    auto* b = new Block;
    // Every block is zeroed; nothing relies on garbage.
    b->data = static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1));
    if (b->data == nullptr) {
        delete b;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    b->size = bytes;
    std::lock_guard<std::mutex> lock(g_globalMemoryMutex);
    g_blocks.insert(b);
    return b;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags)
{
    std::lock_guard<std::mutex> lock(g_globalMemoryMutex);
    Block* b = Find(mem);
    if (b == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (flags & GMEM_MODIFY)
        return mem;
    auto* grown = static_cast<unsigned char*>(std::realloc(b->data, bytes ? bytes : 1));
    if (grown == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (bytes > b->size)
        std::memset(grown + b->size, 0, bytes - b->size);
    b->data = grown;
    b->size = bytes;
    return mem;
}

LPVOID GlobalLock(HGLOBAL mem)
{
    std::lock_guard<std::mutex> lock(g_globalMemoryMutex);
    Block* b = Find(mem);
    if (b == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL mem)
{
    std::lock_guard<std::mutex> lock(g_globalMemoryMutex);
    Block* b = Find(mem);
    if (b == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (b->locks > 0)
        --b->locks;
    if (b->locks == 0)
        SetLastError(ERROR_SUCCESS);
    return b->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL mem)
{
    std::lock_guard<std::mutex> lock(g_globalMemoryMutex);
    Block* b = Find(mem);
    return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL mem)
{
    if (mem == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_globalMemoryMutex);
    Block* b = Find(mem);
    if (b == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    g_blocks.erase(b);
    std::free(b->data);
    delete b;
    return nullptr;
}
