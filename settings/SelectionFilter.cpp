#include "settings/SelectionFilter.h"

namespace {
BOOL g_stringOnly = FALSE;
}

BOOL IsStringOnlyFilter() { return g_stringOnly; }

void SetStringOnlyFilter(BOOL on) { g_stringOnly = on ? TRUE : FALSE; }
