/*
 * Takes keys as LPCTSTR and builds a CString from each for every look-up or insertion.
 */
#pragma once
// Strings (case-sensitive) to untyped pointers.

#include "platform/core/Map.h"

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap<CString, LPCTSTR, void*, void*>(nBlockSize) {}
};
