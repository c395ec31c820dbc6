#pragma once
// Memory for the small objects a drawing page is made of (entities, file
// records). A page holds thousands of them in a few sizes, made and freed
// together; taking them from per-thread lists of equal-sized blocks spares
// the general heap's search and its per-block overhead. Blocks are never
// handed back to the system: a freed block waits for the next object of its
// size, on whichever thread frees it.

#include <cstddef>

namespace KvBlockPool {

// The largest size kept in lists; larger objects come from the general heap.
constexpr std::size_t kLargestPooled = 1024;

// A block of at least size bytes, aligned to 16 bytes; throws
// std::bad_alloc when memory runs out. Programs built with the address
// sanitizer take every block from the general heap, so that it still sees
// each object's use after free and every leak.
void* Take(std::size_t size);
// Gives back a block taken with the same size.
void Give(void* block, std::size_t size) noexcept;

// The pool itself, whatever the build; Take and Give use it where it is on.
void* PoolTake(std::size_t size);
void PoolGive(void* block, std::size_t size) noexcept;

// Bytes of blocks taken and not yet given back on this thread (a block given
// back on another thread counts there), by their rounded sizes.
long long BytesInUseOnThisThread();
// Bytes the pool has taken from the general heap, over all threads.
long long BytesReserved();

}  // namespace KvBlockPool
