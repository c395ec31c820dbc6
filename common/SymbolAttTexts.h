#pragma once
// A placed symbol's attribute texts built from its definition, the page's
// attribute texts kept in a fixed order across a write, the definition of a
// placed symbol from the symbol cache, and how much of a symbol a rectangle
// sees.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDC;
class CEntity;
class CObList;
class CPageInfo;
class CSymbol;
struct CDoublePoint;
struct CDoubleRect;

// Rebuilds the symbol's attribute texts from the definition's texts; with
// keep, values already typed are kept. The number of attribute texts.
int BuildSymbolAttTexts(CObList* definition, CSymbol& symbol, BOOL keep);
// Moves the page's attribute texts to the end of the list, by order number
// (0, 1, 2 ...), those without an order last.
void SortAttributeTextsByOrder(CObList* list);
// Gives the page's attribute texts the order numbers 0, 1, 2 ...
void NumberAttributeTexts(CObList* list);
// Order number 0 for every text.
void ClearTextOrderNumbers(CObList* list);
// 1 when the definition has both a "*GC" and a "*GS" text.
int HasGcAndGsTexts(CObList* definition);
// The definition's entities (not the caller's) and its 232-byte header;
// null when the definition cannot be had.
CObList* GetSymbolEntityList(const CString& libraryPath, CSymbol& symbol, BYTE* header232);
// The first symbol placed at the point (with the attribute value, when both
// value and code are given).
CSymbol* FindSymbolAtPoint(CObList* list, const CDoublePoint& point, const wchar_t* value, const wchar_t* code);
// 3 wholly inside the rectangle, 0 wholly outside, 2 otherwise; symbols are
// seen through their definitions.
int EntityCanSee(CDC* dc, const CPageInfo& page, CEntity* entity, const CDoubleRect& rect);
