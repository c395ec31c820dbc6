#pragma once
// Byte buffers handed from one page read to the next on a thread: a drawing's
// pages are read one after another, each needing a buffer of about the same
// size, and taking a fresh one from the heap for each made the heap merge
// every small block freed since.

#include "platform/core/Types.h"

#include <cstddef>
#include <vector>

// Makes buffer hold at least want bytes, taking the thread's spare buffer
// when it is large enough. Bytes beyond what the caller writes are unspecified.
void GrowFromSpare(std::vector<BYTE>& buffer, std::size_t want);
// Keeps the buffer as the thread's spare when it is larger than the spare
// (up to a few megabytes); buffer is left with the smaller of the two.
void ReturnToSpare(std::vector<BYTE>& buffer);
