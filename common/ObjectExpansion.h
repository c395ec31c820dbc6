#pragma once
// Geometry of the stretch edit: how far a picked corner moves.

#include "uitools/DoublePoint.h"

// The part of (cursor - base) across the edge direction: the offset that
// stretches along the edge only. (0, 0) when the cursor lies along the edge.
CDoublePoint CalcExpandedCorner(const CDoublePoint& base, double edgeAngle, const CDoublePoint& cursor);

class CObList;
class CDC;

// Copies of the elements of a list of CSlide records with their picked
// points moved by the offset (a line record gives its start entity's copy,
// then the line's). The caller owns the new list and its entities; null
// when there are no records. The elements themselves are not changed.
CObList* BuildExpandedEntities(const CObList* records, const CDoublePoint& offset);
// Appends a copy of every entity to out, each processed in place (drawn
// through the device context when one is given); value goes to the copy's
// mirror switch, which does nothing without a mirror line. Returns 1.
int DuplicateEntitiesProcessed(const CObList* entities, CObList* out, int value, CDC* dc);
