#include "fileformats/kvfile/RecordArena.h"

#include "platform/core/BlockPool.h"

#include <algorithm>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KV_ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KV_ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KV_ARENA_POISON(p, n) ((void)(p), (void)(n))
#define KV_ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// Blocks of the block pool (BlockPool.h): freed with the page they stay in
// the pool, and the next page read takes them again while caches still hold
// them, as it took the records' own blocks. The last block of a page leaves
// at most this much unused. A larger record takes a block of its own size.
constexpr std::size_t kBlock = KvBlockPool::kLargestPooled;
// About what a record of a page takes here, to size a short page's block.
constexpr std::size_t kTypicalRecord = 104;
constexpr std::size_t kShortestBlock = 256;

}  // namespace

struct CRecordArena::Block {
    Block* older;
    std::size_t bytes;  // the whole block, head included
};

unsigned char* CRecordArena::BytesOf(Block* block)
{
    // The records begin 16 bytes in, aligned as the heap aligns the block.
    static_assert(sizeof(Block) <= 16);
    return reinterpret_cast<unsigned char*>(block) + 16;
}

CRecordArena::CRecordArena(CRecordArena&& other) noexcept
    : m_pBlock(std::exchange(other.m_pBlock, nullptr)),
      m_used(std::exchange(other.m_used, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_held(std::exchange(other.m_held, 0)),
      m_firstBlock(std::exchange(other.m_firstBlock, 0))
{
}

CRecordArena& CRecordArena::operator=(CRecordArena&& other) noexcept
{
    if (this != &other) {
        Release();
        m_pBlock = std::exchange(other.m_pBlock, nullptr);
        m_used = std::exchange(other.m_used, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_held = std::exchange(other.m_held, 0);
        m_firstBlock = std::exchange(other.m_firstBlock, 0);
    }
    return *this;
}

void* CRecordArena::TakeInNewBlock(std::size_t size)
{
    std::size_t bytes = !m_pBlock && m_firstBlock ? m_firstBlock : kBlock;
    bytes = std::max(bytes, size + 16);
    auto* block = static_cast<Block*>(KvBlockPool::Take(bytes));
    block->older = m_pBlock;
    block->bytes = bytes;
    m_pBlock = block;
    m_capacity = bytes - 16;
    m_used = size;
    m_held += bytes;
    return BytesOf(block);
}

void CRecordArena::Expect(std::size_t records)
{
    m_firstBlock = records < kBlock / kTypicalRecord ? std::max(kShortestBlock, 16 + records * kTypicalRecord) : 0;
}

void CRecordArena::Forget(void* room, std::size_t size) noexcept
{
    KV_ARENA_POISON(room, size);
}

void CRecordArena::Release() noexcept
{
    while (Block* block = m_pBlock) {
        m_pBlock = block->older;
        KV_ARENA_UNPOISON(block, block->bytes);
        KvBlockPool::Give(block, block->bytes);
    }
    m_used = m_capacity = m_held = 0;
}
