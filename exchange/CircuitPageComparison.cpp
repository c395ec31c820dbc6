/*
 * Wraps the entities, the kept list and the page into one KvComparePage for a
 * CCircuitCompareDisplay. Create runs first, with the header and the PLC folder;
 * UpdateCircuitCompare then gives the result, which both functions return unchanged.
 */
#include "exchange/CircuitPageComparison.h"

#include "render/CircuitCompEngine.h"
#include "render/CircuitCompareDisplay.h"
#include "settings/AppSettingValues.h"

int CompareCircuitLists(CEntityList* entities, CEntityList* kept, CPageInfo& page, ZbnHeaderED& header)
{
    CCircuitCompareDisplay compare(&CCircuitCompEngine::Make);
    compare.Create(KvComparePage{entities, kept, &page}, header, TheAppSettingValues().pathPlc);
    return CompareCircuitBlocks(entities, kept, page, &compare);
}

int CompareCircuitBlocks(CEntityList* entities, CEntityList* kept, CPageInfo& page, CCircuitCompareDisplay* compare)
{
    if (compare == nullptr)
        return 0;
    return compare->UpdateCircuitCompare(KvComparePage{entities, kept, &page});
}
