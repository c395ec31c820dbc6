#pragma once
// An array of untyped pointers; the array does not delete what they point to.

#include "platform/core/Array.h"

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};
