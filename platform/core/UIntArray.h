#pragma once
// An array of unsigned ints.

#include "platform/core/Array.h"

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    CUIntArray() = default;
};
