#pragma once
// The selection filter: one bit of SEARCH/FILTER per element kind the
// select command may pick, and the string-only filter that the main frame
// switches on and off (while on, selection takes strings only and the
// filter page leaves the kinds alone).

#include "platform/core/Types.h"

// Bits that every stored filter keeps, whatever the boxes say.
constexpr DWORD kSelectionFilterFixedBits = 0x20000020;
// Every box of the filter page on, with the fixed bits: what each run starts with.
constexpr DWORD kSelectionFilterAllKinds = 0x600F7FFF;

BOOL IsStringOnlyFilter();
void SetStringOnlyFilter(BOOL on);
// The flag itself, for the main frame's switch that flips it (0 or 1).
int& StringOnlyFilterFlag();
