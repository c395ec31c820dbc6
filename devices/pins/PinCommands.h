#pragma once
// The document commands of the pins: Edit > Import > Pin Number Allocation
// (33328) and Edit > Coil Specification Setup (33437).

#include "platform/core/Types.h"

class CLentraxDoc;

// A drawing that may be written.
BOOL KvCanPinAllocation(const CLentraxDoc* doc);
// Opens the pin number allocation dialog on the drawing; coilSpecMode 1
// edits only the coil models. The written pages are shown again.
int KvOnPinAllocation(CLentraxDoc& doc, int coilSpecMode);
