/*
 * Adds only run-time class information to CMap; keys are compared by address.
 */
#pragma once
// Untyped pointers to untyped pointers.

#include "platform/core/Map.h"

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap<void*, void*, void*, void*>(nBlockSize) {}
};
