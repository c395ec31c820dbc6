#pragma once
// An array of object pointers; the array does not delete the objects.

#include "platform/core/Array.h"

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
};
