#pragma once
// The string-table texts of the circuit subsystem.

#include "platform/core/String.h"
#include "resources/ids/circuit.h"

inline CString CircuitString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}
