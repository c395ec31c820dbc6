#pragma once
// Global memory handles: an owned, growable byte block behind an opaque
// handle. GlobalLock gives the bytes; the block moves only on GlobalReAlloc.
// Unknown handles are refused, never dereferenced.

#include "platform/core/Types.h"

#include <cstddef>

using SIZE_T = std::size_t;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DDESHARE 0x2000
#define GMEM_SHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null and the old handle kept when the block cannot grow.
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL mem);
// TRUE while locks remain.
BOOL GlobalUnlock(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
// Null on success, the handle when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL mem);
