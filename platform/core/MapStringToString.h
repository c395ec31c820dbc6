/*
 * Holds keys and values as CString while callers pass LPCTSTR, and can be created by name.
 */
#pragma once
// Strings (case-sensitive) to strings.

#include "platform/core/Map.h"

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap<CString, LPCTSTR, CString, LPCTSTR>(nBlockSize) {}
};
