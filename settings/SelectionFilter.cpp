/*
 * Holds the process-wide string-only switch, which starts switched off.
 */
#include "settings/SelectionFilter.h"

namespace {
int g_stringOnly = 0;
}

BOOL IsStringOnlyFilter() { return g_stringOnly != 0 ? TRUE : FALSE; }

void SetStringOnlyFilter(BOOL on) { g_stringOnly = on ? 1 : 0; }

int& StringOnlyFilterFlag() { return g_stringOnly; }
