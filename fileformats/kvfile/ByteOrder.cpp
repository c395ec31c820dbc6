/*
 * Reverses stored values in place and exchanges pairs of numbers.
 */
#include "fileformats/kvfile/ByteOrder.h"

#include <algorithm>
#include <utility>

namespace {

BYTE* Reverse(void* value, int size)
{
    auto* p = static_cast<BYTE*>(value);
    std::reverse(p, p + size);
    // The end pointer lets a caller go on to the next value; 12 34 56 78 becomes 78 56 34 12.
    return p + size;
}

}  // namespace

BYTE* SwapBytes8(void* value) { return Reverse(value, 8); }
BYTE* SwapBytes4(void* value) { return Reverse(value, 4); }
BYTE* SwapBytes2(void* value) { return Reverse(value, 2); }

void SwapDoubles(double* a, double* b) { std::swap(*a, *b); }
void SwapInts(int* a, int* b) { std::swap(*a, *b); }
void SwapShorts(short* a, short* b) { std::swap(*a, *b); }
