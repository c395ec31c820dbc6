#pragma once
// The string-table texts of the circuit subsystem.

#include "common/LoadText.h"
#include "platform/core/String.h"
#include "resources/ids/circuit.h"

inline CString CircuitString(UINT id) { return KvLoadText(id); }
