/*
 * Takes WORD keys, so a wider integer is cut to 16 bits: 65537 finds key 1.
 */
#pragma once
// 16-bit numbers to untyped pointers.

#include "platform/core/Map.h"

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap<WORD, WORD, void*, void*>(nBlockSize) {}
};
