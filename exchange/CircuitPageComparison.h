#pragma once
// The comparison of a circuit page's ladder with the circuit kept for it,
// as the document's page operations ask it when they write or scan a page:
// 1 when the circuit differs from the kept one, else 0 (also for every
// failure).

#include "outside/entcore/Entity.h"

class CCircuitCompareDisplay;
class CPageInfo;
struct ZbnHeaderED;

// Makes a comparison for the page (the PLC folder of the program), compares
// once and finishes with CompareCircuitBlocks.
int CompareCircuitLists(CEntityList* entities, CEntityList* kept, CPageInfo& page, ZbnHeaderED& header);
// The second half on a comparison that has compared the two circuits once;
// 0 without one.
int CompareCircuitBlocks(CEntityList* entities, CEntityList* kept, CPageInfo& page, CCircuitCompareDisplay* compare);
