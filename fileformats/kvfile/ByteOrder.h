#pragma once
// Byte order reversal of stored values, and small exchanges.

#include "platform/core/Types.h"

// Reverse the bytes of an 8-, 4- or 2-byte value in place; each returns a
// pointer just past the value.
BYTE* SwapBytes8(void* value);
BYTE* SwapBytes4(void* value);
BYTE* SwapBytes2(void* value);

void SwapDoubles(double* a, double* b);
void SwapInts(int* a, int* b);
void SwapShorts(short* a, short* b);
