/*
 * Gives the array template a concrete, serializable form that holds CString elements.
 */
#pragma once
// An array of strings.

#include "platform/core/Array.h"
#include "platform/core/String.h"

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
};
