#pragma once
// The program's side of the symbol bar and of the symbol property dialog.

#include "platform/core/Types.h"
#include "view/ViewHost.h"

class CSymbolBarHost;

// What the symbol bar asks of the running program.
CSymbolBarHost& KvProgramSymbolBarHost();
// The symbol property dialog (283) on a symbol page's fields; TRUE after OK.
BOOL KvEditSymbolProperties(KvSymbolPageFields& fields);
