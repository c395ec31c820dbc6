#pragma once
// Puts a page's placed symbols in the order a reader of the schematic meets
// them: top to bottom on an ordinary page, left to right on a horizontal
// ladder page, half by half on a two-column page. Every entity stays; the
// symbols move behind the other entities. Equal keys keep a defined order.

#include "platform/core/ObList.h"
#include "platform/core/Types.h"

class CPageInfo;
class CSymbol;

// Reorders by the page's grid layout (0, 1 or 2). An empty list, a page of
// kind above 6 and any other layout stay as they are. With grouped set,
// grouped symbols stay among the other entities.
void SortEntitiesByPageDirection(CObList* list, const CPageInfo* page, BOOL grouped);
void SortSymbolsTopDown(CObList* list, BOOL grouped);
void SortSymbolsLeftToRight(CObList* list, BOOL grouped);
void SortSymbolsTwoColumn(CObList* list, const CPageInfo* page, BOOL grouped);
// The lowest y of the symbol's connection points; 99999999 when it has none.
double LowestItemY(const CSymbol* symbol);
