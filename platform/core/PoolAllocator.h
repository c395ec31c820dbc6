#pragma once
// A standard allocator over the block pool (BlockPool.h), for the small
// buffers that live as long as the pooled objects they belong to, such as
// the bytes an entity keeps of the file record it was read from.

#include "platform/core/BlockPool.h"

#include <cstddef>

template <class T>
struct KvPoolAllocator {
    using value_type = T;
    KvPoolAllocator() noexcept = default;
    template <class U>
    KvPoolAllocator(const KvPoolAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(KvBlockPool::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { KvBlockPool::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const KvPoolAllocator<U>&) const noexcept
    {
        return true;
    }
};
