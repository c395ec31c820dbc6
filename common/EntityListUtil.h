#pragma once
// Small sorts, filters and extensions of entity lists the caller owns.

#include "platform/core/ObList.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class COrderedItem;
class CSymbol;

// Where and how a new text stands.
struct CTextPosition {
    CDoublePoint m_Point;
    WORD m_nPosiH = 0;   // horizontal alignment code
    WORD m_nPosiV = 0;   // vertical alignment code
    int m_nHeight = 0;
};

// Texts and leaders that show a text to the front, by their text position:
// order 0 y descending, 1 y ascending, 2 x ascending, 3 x descending (other
// codes keep their order); equal keys keep their order; the rest follows in
// its old order.
void SortTextsByPosition(CObList* list, int order);
// The same with texts only.
void SortPlainTextsByPosition(CObList* list, int order);
// Inserts the item at its place: ascending key, equal keys by descending
// top y.
void InsertOrderedItem(CObList* list, COrderedItem* item);
// 1 when one of the symbol's connection points equals the point within 0.01.
int IsPointInPointList(const CSymbol* owner, const CDoublePoint& point);
// Empties out, then puts the option areas of list into it (still owned by
// list). Returns their number.
int CollectEntitiesOfKind15(const CObList* list, CObList* out);
// A new list of the up/down marks of the list, or null when there are
// none. The caller deletes the list object, not its entities.
CObList* CollectUpDownMarks(const CObList* list);
// Appends a new text at the position. 1 when it was made, 0 when not.
int AddSimpleTextEntity(CObList* list, const wchar_t* text, const CTextPosition& position);

// Scales every entity about the origin; nothing for the factor 1.
void ScaleEntities(CObList* list, double factor);
