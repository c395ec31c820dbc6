/*
 * Gives the list template a concrete, serializable form for strings, with a block size of 10 by
 * default.
 */
#pragma once
// A list of strings.

#include "platform/core/List.h"
#include "platform/core/String.h"

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, const CString&>(nBlockSize) {}
};
