#pragma once
// The symbols a drawing's PLC allows, from the PLC table.

#include "platform/core/Types.h"

#include <vector>

struct ZbnHeaderED;

// The code and the table mode the drawing's PLC looks its symbol tables up
// by: sequential number 17 takes the header's sub-code as the mode, the
// others the header's PLC mode (1, else 0).
void KvPlcTableKey(const ZbnHeaderED& header, WORD& code, int& mode);

// The symbol numbers the drawing's PLC allows, the roles and the further
// symbols, from the table in the program's PLC folder; FALSE (and out
// empty) when the table has none for the PLC.
BOOL KvPlcAllowedSymbols(const ZbnHeaderED& header, std::vector<WORD>& out);
