#pragma once
// CIOPoint: one input or output address of a drawing as the table library
// takes it from the program's cross-reference list: an entry whose
// attribute code is "*ds" (input) or "*es" (output), with its page.

#include "platform/core/String.h"

#include <vector>

struct CIOPoint {
    int page = 0;
    int pageKind = 0;
    CString deviceCode;   // the page's device code
    CString code;         // "*ds" or "*es"; other entries are passed over
    CString address;      // the address text as drawn
    CString device;       // the device on the address's line (the entry's line device)
    CString comment;
    CString subComment;
};

using CIOPointList = std::vector<CIOPoint>;
