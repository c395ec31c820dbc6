#pragma once
// An array of 32-bit unsigned numbers.

#include "platform/core/Array.h"

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
};
