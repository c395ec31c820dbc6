#include "platform/core/files/GlobalMemory.h"

#include "platform/core/LastError.h"

#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
    unsigned char* data = nullptr;
    SIZE_T size = 0;
    int locks = 0;
};

// A handle is a number never given out twice, not the block's address: a
// handle kept after its block was freed (the print dialog frees the blocks it
// replaces) must stay invalid, never come to name a newer block.
// The table outlives every static destructor: a block still on the
// clipboard at exit is reached through it, not lost.
std::mutex g_globalMemoryMutex;
std::unordered_map<std::uintptr_t, Block*>& g_blocks = *new std::unordered_map<std::uintptr_t, Block*>;
std::uintptr_t g_lastHandle = 0x10000;

Block* Find(HGLOBAL mem)
{
    const auto it = g_blocks.find(reinterpret_cast<std::uintptr_t>(mem));
    return it != g_blocks.end() ? it->second : nullptr;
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
    g_lastHandle += 16;
    g_blocks.emplace(g_lastHandle, b);
    return reinterpret_cast<HGLOBAL>(g_lastHandle);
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
    g_blocks.erase(reinterpret_cast<std::uintptr_t>(mem));
    std::free(b->data);
    delete b;
    return nullptr;
}
