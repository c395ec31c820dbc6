#pragma once
// An array of 16-bit unsigned numbers.

#include "platform/core/Array.h"

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
};
