#pragma once
// The name the program shows for a drawing's PLC type code.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// The PLC table's model name; code 0 (no PLC) is the word of the interface's
// language, not a model of the table.
CString KvPlcModelName(WORD code);
