#pragma once
// The records of one page read, made one after another in a few large blocks
// instead of a block each: they are made together, walked in the order they
// were made and freed together with the page. A record made here carries
// its mark (simple::inArena); FreeRecord then releases what it owns but
// leaves its room to the arena, which frees all of it at once. Records made
// anywhere else (an edit, a save, a copy) keep their own blocks.
//
// Not shared between threads: the reading thread makes every record.

#include <cstddef>

class CRecordArena {
public:
    CRecordArena() = default;
    ~CRecordArena() { Release(); }
    CRecordArena(CRecordArena&& other) noexcept;
    CRecordArena& operator=(CRecordArena&& other) noexcept;
    CRecordArena(const CRecordArena&) = delete;
    CRecordArena& operator=(const CRecordArena&) = delete;

    // Room for size bytes aligned to align (at most 16); throws
    // std::bad_alloc when memory runs out.
    void* Take(std::size_t size, std::size_t align)
    {
        const std::size_t at = (m_used + (align - 1)) & ~(align - 1);
        if (m_pBlock && at + size <= m_capacity) {
            m_used = at + size;
            return BytesOf(m_pBlock) + at;
        }
        return TakeInNewBlock(size);
    }
    // The number of records the next read announces: a short page then
    // takes a short first block.
    void Expect(std::size_t records);
    // The room a record left when it was freed alone: the memory checker
    // then still sees it used again.
    static void Forget(void* room, std::size_t size) noexcept;

    // Bytes of blocks held.
    std::size_t BytesHeld() const { return m_held; }

private:
    struct Block;
    static unsigned char* BytesOf(Block* block);
    void* TakeInNewBlock(std::size_t size);
    void Release() noexcept;

    Block* m_pBlock = nullptr;  // the newest, chained to the older ones
    std::size_t m_used = 0;  // bytes used of the newest block
    std::size_t m_capacity = 0;  // its bytes for records
    std::size_t m_held = 0;
    std::size_t m_firstBlock = 0;  // 0: the usual size
};
